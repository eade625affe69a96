// Kalvora: the main program. Its instance comes from its own file name.
#include "addresses/AdressSucheVorwaermen.h"
#include "addresses/clsDatenaufbereitung.h"
#include "addresses/frmAdrSuchen.h"
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Start.h"
#include "common/frmDatenbank.h"
#include "common/frmMaskeAufbauen.h"
#include "invoices/Belegdruck.h"
#include "invoices/RechnungspostenDialog.h"
#include "invoices/frmAbrechnen.h"
#include "invoices/frmZahlungAdr.h"
#include "lists/frmSuchen.h"
#include "masterdata/frmArtikel.h"
#include "masterdata/frmMwSt.h"
#include "masterdata/frmFeiertag.h"
#include "masterdata/frmSaison.h"
#include "masterdata/frmSaisonpreise.h"
#include "plan/Reorganisation.h"
#include "plan/frmMain.h"
#include "settings/frmBeNummer.h"
#include "settings/frmDatensicherung.h"
#include "settings/frmParameter.h"
#include "settings/frmRenummer.h"
#include "platform/Busy.h"
#include "platform/Captions.h"
#include "platform/MeasuringAids.h"
#include "platform/Messages.h"
#include "platform/QtGerman.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// The windows the shared routines reach through the window services.
void fensterdiensteAnmelden()
{
    using namespace kv;
    frmMain::StartdiensteAnmelden();
    // The windows the plan opens that live in other subsystems.
    PlanFenster().AdressSuche = &frmAdrSuchen::Zeigen;
    PlanFenster().Saisonzeiten = &frmSaison::Zeigen;
    PlanFenster().Feiertage = &frmFeiertag::Zeigen;
    PlanFenster().ZahlungAdr = &frmZahlungAdr::Zeigen;
    // The reservation list "Daten suchen".
    PlanFenster().Suchen = &frmSuchen::Zeigen;
    // "Suche nach Abreisedatum": the list on that day's departures.
    ReorganisationsDienste().AbreiselisteZeigen = [](const QString& Tag) { frmSuchen::AbreiseZeigen(Tag); };
    PlanFenster().DatenAufbereiten = &DatenAufbereiten;
    PlanFenster().AdressdatenPflegen = &AdressdatenBeimBeendenPflegen;
    // The extra charges the reservation editor asks for before a document.
    PlanFenster().Rechnungsposten = &Rechnungsposten::Zeigen;
    // The settle dialog of the invoice editor and the printed invoice.
    PlanFenster().Abrechnen = &frmAbrechnen::Zeigen;
    // The numbering dialogs of the invoice and the reservation editor.
    PlanFenster().Renummer = &frmRenummer::Zeigen;
    PlanFenster().BeNummer = &frmBeNummer::Zeigen;
    // The backup dialog of the main window's menu.
    PlanFenster().Datensicherung = &frmDatensicherung::Zeigen;
    // The invoice editor's print data and documents.
    BelegausgabeEinrichten();
    // The master-data windows the settings dialog and the invoice editor open.
    Fenster().MwStSaetzeZeigen = &frmMwSt::Zeigen;
    Fenster().SaisonpreiseZeigen = [](const QString& ueberschrift) {
        frmSaisonpreise f;
        f.lbZimmer->setText(ueberschrift);
        ShowModal(f);
    };
    Fenster().ArtikelZeigen = &frmArtikel::Zeigen;
    // The settings dialog: the plan's menu and the first start.
    Fenster().ParameterDialogZeigen = &frmParameter::Zeigen;
}

} // namespace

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
    // Only when a driver times the program from outside (KALVORA_XTIME).
    kv::InstallMeasuringAids();
    kv::HauptfensterAnmelden(&kv::frmMain::Laden, &kv::frmMain::Entladen);
    fensterdiensteAnmelden();
    const QString name = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "Kalvora")).fileName();
    if (!kv::Main(name))
        return 0;
    // The quick search's pages read ahead in idle time after the plan's
    // first paint.
    kv::AdressSucheVorwaermenStarten(kv::frmMain::Instanz());
    return app.exec();
}
