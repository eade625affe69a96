// Kalvora: the main program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Kalvora Version 3.62"));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
