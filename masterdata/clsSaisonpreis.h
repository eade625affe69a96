#pragma once
// The season price of a stay: each night of the stay in one room is priced
// with the room's price for the season that holds the night, and the price
// of the stay is the sum. One calculation also leaves the split by price
// category in SaisonAufteilung() and the number of categories used in
// NurOhneSaison, which the invoice body prints as one line per category.
//
// Every caller (the season button of the reservation editor, its silent
// test whether a typed price is the season price, the invoice body) uses an
// instance of its own and the returned price.
#include <QString>
#include <QtGlobal>
#include <array>

namespace kv {

// One price category of the last calculation.
struct SaisonTeil {
    qint16 Naechte = 0;   // nights of the stay in this category
    QString Saison;       // "Hauptsaison" .. "Sondersaison", "Ohne Saison"
    double Preis = 0;     // the room's price per night in this category
    double Summe = 0;     // Naechte * Preis
};

// The program-wide split of the last calculation, one row per category in
// this order: 0 Hauptsaison, 1 Zwischensaison, 2 Nebensaison,
// 3 Sondersaison, 4 Ohne Saison. Only Saisonpreis_Ausrechnen writes it.
std::array<SaisonTeil, 5>& SaisonAufteilung();

// The category names in the order of SaisonAufteilung().
const std::array<QString, 5>& SaisonKategorien();

class clsSaisonpreis {
public:
    // The categories in which the stay has nights: one per season with a
    // night, and one for "Ohne Saison" when at least one season had nights
    // too. 0 when no night lies in a season and after every shortage.
    qint16 NurOhneSaison = 0;

    // The price of the stay in room `zimmernummer` from `anreise` up to, not
    // including, `abreise` (date texts as DatumPruefen accepts them). 0 when
    // the master data do not give a price: the room has no season price, a
    // category with nights costs 0 (no price, a stored 0, no room row), no
    // night lies in one of the four seasons, or the stay has no night.
    // With `zeigen` the outcome is told in a message box (OK, no icon,
    // caption "Kalvora"). Throws db::DbError for a text that is not a date,
    // more than 32,767 nights in one category, and database failures.
    // Runs on Prog().DBBelegung.
    double Saisonpreis_Ausrechnen(qint32 zimmernummer, const QString& anreise, const QString& abreise, bool zeigen);

    // The text of the last calculation's message (also when none was shown).
    const QString& Meldung() const { return m_meldung; }

private:
    QString m_meldung;
};

// The message texts of the calculation.
extern const QString kSaisonpreisFehlendeStammdaten;
extern const QString kSaisonpreisGefunden;

} // namespace kv
