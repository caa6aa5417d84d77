#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

#include "cli/AdminTool.h"

namespace {

// A command that writes a PDF needs fonts, which only a GUI application has.
bool writesPdf(int argc, char* argv[]) {
    // The printed documents, price tags and the price list need the report engine's fonts.
    if (argc > 1 && (QByteArray(argv[1]) == "print" || QByteArray(argv[1]) == "tags" ||
                     QByteArray(argv[1]) == "pricelist"))
        return true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--pdf" || arg.startsWith("--pdf=")) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::unique_ptr<QCoreApplication> app;
    if (writesPdf(argc, argv)) {
        // The admin tool shows no window: without a platform chosen it draws offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    return cli::AdminTool(out, err).run(app->arguments().mid(1));
}
