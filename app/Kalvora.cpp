// Kalvora: the main program. Its instance comes from its own file name.
#include "addresses/AdressSucheVorwaermen.h"
#include "app/Fensterdienste.h"
#include "common/Fensterdienste.h"
#include "common/Start.h"
#include "common/frmDatenbank.h"
#include "common/frmMaskeAufbauen.h"
#include "plan/frmMain.h"
#include "platform/Busy.h"
#include "platform/Captions.h"
#include "platform/MeasuringAids.h"
#include "platform/Messages.h"
#include "platform/PasteRules.h"
#include "platform/QtGerman.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt's own dialogs (the file dialogs) speak German like the program.
    kv::InstallQtGermanTranslations();
    // The program ends when the main window unloads or the start road ends
    // it, not when a dialog happens to be the last window.
    app.setQuitOnLastWindowClosed(false);
    // A message without a caption of its own shows the program's name.
    kv::setDefaultCaption(QStringLiteral("Kalvora"));
    // Captions drawn for Windows fonts stay whole at the Linux font.
    kv::InstallCaptionFitting();
    // A paste into a one-line field is typed into it under the field's rules.
    kv::InstallPasteRules();
    // Only when a driver times the program from outside (KALVORA_XTIME).
    kv::InstallMeasuringAids();
    kv::HauptfensterAnmelden(&kv::frmMain::Laden, &kv::frmMain::Entladen);
    kv::FensterdiensteAnmelden();
    const QString name = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "Kalvora")).fileName();
    if (!kv::Main(name))
        return 0;
    // The quick search's pages read ahead in idle time after the plan's
    // first paint.
    kv::AdressSucheVorwaermenStarten(kv::frmMain::Instanz());
    return app.exec();
}
