// Zaehlwerk: the statistics add-on of Kalvora. Started by Kalvora with
// "Instanz:" or "RechnungInstanz" followed by the instance digit.
#include "platform/Messages.h"
#include "platform/PasteRules.h"
#include "platform/QtGerman.h"
#include "zaehlwerk/Zaehlwerk.h"
#include "zaehlwerk/frmStart.h"
#include "platform/Captions.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt's own dialogs (the file dialogs) speak German like the program.
    kv::InstallQtGermanTranslations();
    // A message without a caption of its own shows the program's name.
    kv::setDefaultCaption(QStringLiteral("Zaehlwerk"));
    // Captions drawn for Windows fonts stay whole at the Linux font.
    kv::InstallCaptionFitting();
    // A paste into a one-line field is typed into it under the field's rules.
    kv::InstallPasteRules();
    QStringList argumente = app.arguments();
    argumente.removeFirst();
    std::unique_ptr<kv::frmStart> menue = kv::ZaehlwerkStarten(argumente.join(u' '));
    if (!menue || !menue->isVisible())
        return 0;
    return app.exec();
}
