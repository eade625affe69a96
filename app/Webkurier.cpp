// Webkurier: companion program of Kalvora. For now it only opens its window.
#include "platform/Messages.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A message without a caption of its own shows the program's name.
    kv::setDefaultCaption(QStringLiteral("Webkurier"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Webkurier"));
    w.resize(480, 320);
    w.show();
    return app.exec();
}
