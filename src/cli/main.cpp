#include <QCoreApplication>
#include <QTextStream>

#include "cli/AdminTool.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return cli::AdminTool(out, err).run(app.arguments().mid(1));
}
