// Tabwandel: companion program of Kalvora. For now it only opens its window.
#include "platform/Messages.h"
#include "platform/Captions.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A message without a caption of its own shows the program's name.
    kv::setDefaultCaption(QStringLiteral("Tabwandel"));
    // Captions drawn for Windows fonts stay whole at the Linux font.
    kv::InstallCaptionFitting();
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Tabwandel"));
    w.resize(480, 320);
    w.show();
    return app.exec();
}
