#pragma once
// What the extra-charges dialog Rechnungsposten works with besides its
// widgets: the defaults row 'Rechnungsposten' of tblParameter, the rules of
// its boxes, and the record Zusatzposten its OK fills.
#include "common/Zusatzposten.h"
#include "masterdata/Zahleingabe.h"
#include "platform/db/Zeilenstand.h"

#include <QString>
#include <array>
#include <optional>

namespace kv {

namespace db { class Database; }

// The ten boxes in the order of the defaults row (F1 .. F10): label and
// amount of the telephone, minibar, drinks, restaurant and other charge.
using Postentexte = std::array<QString, 10>;

// "Telefon", "0,00", "Mini-Bar", "0,00", "Getränke", "0,00", "Restaurant",
// "0,00", "Sonstiges", "0,00".
Postentexte PostenVorgabenEingebaut();
// The defaults as the dialog showed them: the texts loaded into the boxes
// and the stored row read before them.
struct Postenvorgabenstand {
    Postentexte Gezeigt;
    db::Zeilenstand Zeile;
};
// The defaults row; when it is missing it is added with the built-in
// defaults first. With `stand`, the state a later save compares with.
// Throws db::DbError.
Postentexte PostenVorgabenLaden(db::Database& datenbank, Postenvorgabenstand* stand = nullptr);
// Writes the ten texts into the defaults row; false (nothing written) when
// the row is missing. A refused text (too long) throws db::DbError and
// leaves the row as it was. With `geladen`, one write transaction writes
// only the boxes the user changed against geladen->Gezeigt: a box another
// workstation changed since and the user left alone keeps the stored text,
// one changed on both sides to different texts, or the row deleted since,
// throws a db::DbError (nothing written); after the write *geladen is the
// new state, read inside the transaction.
bool PostenVorgabenSpeichern(db::Database& datenbank, const Postentexte& texte,
                             Postenvorgabenstand* geladen = nullptr);

// A character typed into a label box: all but ';' and '~'.
bool BeschriftungZeichenErlaubt(QChar c);
// The limits of an amount box, named by its charge's label (the box beside
// it; "Betrag" when that is empty), and of the printout box.
Zahlfeld Postenbetragsfeld(const QString& posten);
Zahlfeld Druckanzahlfeld();
// The text of an amount box after it is left: empty stays empty, a number
// the one number reader takes as an amount is written with two decimals and
// no grouping ("12,5" and "12.5" -> "12,50", "1.250,00" -> "1250,00");
// nullopt when the reader refuses the text.
std::optional<QString> BetragNachVerlassen(const QString& text);
// The printout box on OK: empty or 0 gives 1; a whole number from 1 to
// 32767 as it is; nullopt for anything else.
std::optional<int> DruckanzahlAusText(const QString& text);

// What OK reads of the dialog.
struct Posteneingabe {
    Postentexte texte;
    QString Druckanzahl;    // the printout box
    QString Preis;          // the reservation's price box
    double MwStSatz = 0;    // the standard VAT rate in percent (the stay's)
    double MwStSatzZusatz = 0;  // the rate of the extra charges in percent
    QString GastName;       // the name the dialog shows
};

// The record OK makes: labels as typed, amounts "###,##0.00" (empty for an
// amount of 0), the guest's name, the printouts, the total of the price and
// the five amounts (summed in whole cents) with its euro equivalent and the
// VAT contained in both (the price at MwStSatz, the amounts at
// MwStSatzZusatz). `bisher` gives what OK does not set (Waehrung).
// nullopt when the price, an amount or the printout number is not valid.
std::optional<Zusatzposten> PostenUebernehmen(const Posteneingabe& e, const Zusatzposten& bisher);

} // namespace kv
