// The windows the shared routines reach through the window services, registered
// once for the main program and for the screenshot tool that starts it.
#include "app/Fensterdienste.h"

#include "addresses/clsDatenaufbereitung.h"
#include "addresses/frmAdrSuchen.h"
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "invoices/Belegdruck.h"
#include "invoices/RechnungspostenDialog.h"
#include "invoices/frmAbrechnen.h"
#include "invoices/frmZahlungAdr.h"
#include "lists/frmSuchen.h"
#include "masterdata/frmArtikel.h"
#include "masterdata/frmFeiertag.h"
#include "masterdata/frmMwSt.h"
#include "masterdata/frmSaison.h"
#include "masterdata/frmSaisonpreise.h"
#include "plan/Reorganisation.h"
#include "plan/frmMain.h"
#include "settings/frmBeNummer.h"
#include "settings/frmDatensicherung.h"
#include "settings/frmParameter.h"
#include "settings/frmRenummer.h"
#include "platform/Messages.h"

namespace kv {

// The windows the shared routines reach through the window services.
void FensterdiensteAnmelden()
{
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


} // namespace kv
