// Listwerk: prints the occupancy overview of Kalvora. Started by Kalvora
// with the instance number.
#include "listwerk/Uebersicht.h"
#include "listwerk/frmListwerk.h"
#include "platform/Messages.h"
#include "platform/PasteRules.h"
#include "platform/QtGerman.h"
#include "platform/Captions.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt's own dialogs (the file dialogs) speak German like the program.
    kv::InstallQtGermanTranslations();
    // A message without a caption of its own shows the program's name.
    kv::setDefaultCaption(QStringLiteral("Listwerk"));
    // Captions drawn for Windows fonts stay whole at the Linux font.
    kv::InstallCaptionFitting();
    // A paste into a one-line field is typed into it under the field's rules.
    kv::InstallPasteRules();
    QStringList argumente = app.arguments();
    argumente.removeFirst();
    kv::ListwerkInstanzSetzen(kv::ListwerkInstanzLesen(argumente.join(u' ')));
    kv::frmListwerk fenster;
    fenster.show();
    return app.exec();
}
