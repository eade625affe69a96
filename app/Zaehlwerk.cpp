// Zaehlwerk: companion program of Kalvora. For now it only opens its window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Zaehlwerk"));
    w.resize(480, 320);
    w.show();
    return app.exec();
}
