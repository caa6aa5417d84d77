#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "tovarix-admin: administration tool of Tovarix\n";
    return 0;
}
