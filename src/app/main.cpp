#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    app.setApplicationName(QStringLiteral("KLEVOR - Розничная торговля"));
    QMainWindow w;
    w.setWindowTitle(app.applicationName());
    w.showMaximized();
    return app.exec();
}
