#pragma once
// The printed body of a stored document (offer, confirmation, invoice): its
// lines turned into one record per printed line, the room subtotals, the
// totals with VAT per rate and the discount, the payments and the payment
// plan.
#include "invoices/Belegsummen.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace kv {

// One printed line of a document body. Texts are held bare; the writer of
// the data files quotes what needs quotes.
struct DetailZeile {
    QString Artikel;           // main text: article, season, nights text, caption
    QString Artikelbemerkung;  // an item's remark, kept for its comment line
    QString Zimmernummer;      // the room's display number
    QString BelegtVon;         // arrival or item date "dd.mm.yyyy"; amount text of payment lines
    QString BelegtBis;         // departure or item end date; caption of total lines
    QString GastAnrede;        // always empty
    QString GastVorname;       // LF "Gast: " first name
    QString GastNachname;
    QString GastOrt;
    QString GastAdressNr;
    QString Belegungsart;      // name of the booking kind
    QString Bemerkung;         // the reservation's Info
    QString Kuerzel;
    double Einzelpreis = 0;
    double Gesamtpreis = 0;
    double Menge = 0;
    QString AnzahlGaeste;      // guest-count text (and block-booking category)
    QString Fruehstueck;       // meal text
    QString Zahlart;
    double MwSt = 0;           // VAT rate in percent
    QString Ist_Reservierung;  // "UE", "Y", "N"
    QString Waehrung;          // always empty
    QString ZimBemerkung;      // room text or an item's remark
    QString Zeilenart;         // line kind letter
};

// The body built last (one empty record until a body was built).
std::vector<DetailZeile>& DetailZeilen();

class clsRechnungDetail {
public:
    // The document's date as German date text; today's when there is no
    // such document. An empty date is a failure for the caller.
    QString DatumVonIDRechnung(qint32 idRechnung);

    // Builds the body of the stored document idRechnung (tbRechnungen.ReNummer)
    // into DetailZeilen(): its lines in their stored order, room subtotals,
    // totals, discount, payments and payment plan, by the print options
    // AktuelleDruckoptionen(). Stores the gross total as BetragBrutto, shows
    // the totals in the editor header Rechnungskopf(), hands them to
    // RechnungGlobal() (RechBrutto, RechMWST), and, when an invoice is
    // printed with NachDruckBezahlen(), opens the settle dialog before the
    // payments are listed. Returns the document's reservation numbers
    // joined by ", ". Its last step writes the body into the data files
    // ReDetail.doc and ReDetail.rtf (ReDetailDateien.h). A failure is shown
    // (its description, information icon, program title) and ends the run;
    // what was built stays. The VAT object MWSTGlobal is released at the
    // end of every run.
    QString Reservierungsdetail(qint32 idRechnung);

    // True after a run of Reservierungsdetail that failed or whose data
    // files were not written (Cancel at the wait question).
    bool Fehlgeschlagen = false;
};

// The total and VAT of the stored document idRechnung exactly as its printed
// body computes them (the same lines, rates and discount), without texts,
// messages, dialogs or writes: the document store calls it in its own
// transaction. Database failures reach the caller.
Belegsummen BelegSummen(qint32 idRechnung);

} // namespace kv
