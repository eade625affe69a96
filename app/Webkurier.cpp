// Webkurier: publishes the free and occupied rooms of Kalvora as HTML pages.
// Started by Kalvora; it reads no command line and always works on the link
// database of instance 0.
#include "platform/Captions.h"
#include "platform/Messages.h"
#include "platform/PasteRules.h"
#include "platform/QtGerman.h"
#include "webkurier/Form1.h"
#include "webkurier/Webkurier.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt's own dialogs (the file dialogs) speak German like the program.
    kv::InstallQtGermanTranslations();
    // A message without a caption of its own shows the program's name.
    kv::setDefaultCaption(QStringLiteral("Webkurier"));
    // Captions drawn for Windows fonts stay whole at the Linux font.
    kv::InstallCaptionFitting();
    // A paste into a one-line field is typed into it under the field's rules.
    kv::InstallPasteRules();
    std::unique_ptr<kv::Form1> fenster = kv::WebkurierStarten();
    if (!fenster)
        return 0;
    return app.exec();
}
