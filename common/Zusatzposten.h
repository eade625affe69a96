#pragma once
// The hand-over values of the reservation documents (offer, confirmation,
// registration form): the extra charges, copies and totals of the document
// being made, filled by the extra-charges dialog or by the reservation
// editor itself, and the flags of the document run. One program-wide set,
// empty at start, living until the program ends.
#include <QString>

namespace kv {

struct Zusatzposten {
    // Amount ("###,##0.00", empty for 0) and text of the five extra charges.
    QString TelefonBetrag, Telefon;
    QString GetraenkeBetrag, Getraenke;
    QString RestaurantBetrag, Restaurant;
    QString MiniBarBetrag, MiniBar;
    QString SonstigesBetrag, Sonstiges;
    // The guest's name the dialog showed ("Vorname Nachname").
    QString GastName;
    // Copies to print.
    int AnzahlAusdruck = 0;
    // Gross total in the currency the prices are held in (the "DM" fields
    // of the documents), its euro equivalent (× 0.51129) and the VAT of
    // each, formatted "###,##0.00"; the euro values are empty unless the
    // prices are held in DM.
    QString GesamtDM, GesamtEuro, MWSTDM, MWSTEuro;
    QString Waehrung;
};

struct Dokumentwerte {
    Zusatzposten Posten;
    // Set by the extra-charges dialog's Cancel; the caller sets it back.
    bool ZusatzpostenAbbruch = false;
    // The document is shown, never printed directly (always set by the
    // document buttons).
    bool DruckVorschau = false;
    // Set at the start of every document run of the reservation editor.
    bool DruckBestaetigung = false;
    // The documents print the sender block (workstation row 'mitAdresse').
    bool AbsenderDrucken = false;
};

// The program-wide set.
Dokumentwerte& DokumentGlobal();

// DM to euro, the fixed conversion rate of the documents.
inline constexpr double kEuroFaktor = 0.51129;

// Fills the four totals from the gross price of the stay at the standard VAT
// rate (percent) and the gross extra charges at their own rate: the total,
// its euro equivalent, and the VAT contained in each, formatted
// "###,##0.00". The stay is billed at the standard rate; telephone, drinks,
// restaurant, minibar and other charges are not lodging and take the rate
// given for them.
void ZusatzpostenSummen(Zusatzposten& z, double aufenthalt, double mwstSatz, double zusatz = 0,
                        double mwstSatzZusatz = 0);

// Empties the ten amount and text fields and the guest's name: a document
// without extra charges.
void ZusatzpostenLeeren(Zusatzposten& z);

} // namespace kv
