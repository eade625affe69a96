// Tabwandel: the database update tool of Kalvora. Started by Kalvora with the
// instance number (or "KeinWord" after a restore), by the installer with
// "Install".
#include "platform/Captions.h"
#include "platform/Messages.h"
#include "platform/PasteRules.h"
#include "platform/QtGerman.h"
#include "tabwandel/frmHaupt.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt's own dialogs (the file dialogs) speak German like the program.
    kv::InstallQtGermanTranslations();
    // A message without a caption of its own shows the program's name.
    kv::setDefaultCaption(QStringLiteral("Tabwandel"));
    // Captions drawn for Windows fonts stay whole at the Linux font.
    kv::InstallCaptionFitting();
    // A paste into a one-line field is typed into it under the field's rules.
    kv::InstallPasteRules();
    QStringList argumente = app.arguments();
    argumente.removeFirst();
    std::unique_ptr<kv::tabwandel::frmHaupt> fenster = kv::tabwandel::TabwandelStarten(argumente.join(u' '));
    if (!fenster || fenster->beendet())
        return 0;
    return app.exec();
}
