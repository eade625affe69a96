#pragma once
// The reads and writes of the settings dialog frmParameter that need no
// widget: the lists it fills, the currency row, the renaming of a booking
// kind, and what closing the dialog writes. Every function works on the
// database it is given (the working connection or the workstation store);
// database failures are thrown as db::DbError for the dialog to report.
#include "platform/db/Database.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

// The largest number of days the plan can show on a screen `breiteTwips`
// wide, by the extra-column mode (ZusatzspaltenModus: 0 none, 1 or 2 one
// column, 3 both): (width − 960 − reserve) / 270 to the nearest whole number
// (a half to the even one), the reserve 1250 for one extra column, 1700 for
// both (and then one day less), 800 otherwise.
int TageMaximal(double breiteTwips, int modus);

// The screen size in twips the dialog computes with: the primary screen's,
// or the size given to BildschirmgroesseVorgeben (tests, a driver);
// std::nullopt goes back to the real screen.
double BildschirmbreiteTwips();
double BildschirmhoeheTwips();
void BildschirmgroesseVorgeben(std::optional<QSizeF> twips);

// The block-booking categories of tbKategorie, sorted by name.
QStringList BlockKategorienLesen(db::Database& datenbank);

// The block-booking categories by name: equal when the texts are equal
// without regard to upper and lower case (bound values, no pattern).
bool KategorieVorhanden(db::Database& datenbank, const QString& name);
void KategorieAnlegen(db::Database& datenbank, const QString& name);
// Deletes one category equal to `name` (as KategorieVorhanden compares; one
// written exactly so first); false when there is none.
bool KategorieLoeschen(db::Database& datenbank, const QString& name);

// The currency text of the settings row 'Währung' (F1, "" when empty), or
// std::nullopt when the row is missing.
std::optional<QString> WaehrungLesen(db::Database& datenbank);
// Adds the row 'Währung' with F1 = text.
void WaehrungAnlegen(db::Database& datenbank, const QString& text);

// One value of an extra column (tbZusätze).
struct Zusatzwert {
    qint32 ZusatzFeld = 0;
    QString Beschriftung;
    QString Bedeutung;
    qint32 Farbe = 0;
    int Spalte = 0;   // 1 the left column, any other value the right one
};
// Every extra-column value in caption order.
std::vector<Zusatzwert> ZusatzwerteLesen(db::Database& datenbank);

// The number of rows of tbZimmernummern (the waiting position included).
int ZimmerzeilenZaehlen(db::Database& datenbank);

// Writes the name of booking kind `art` (0..8) into field F(art+1) of the
// settings row 'Belegungsarten'; throws when the row is missing.
void BelegungsartNameSchreiben(db::Database& datenbank, int art, const QString& name);

// Lowers the workstation's day count ('Zeitdarstellung' F1) to `maxTage`
// when it is larger; a missing row stays missing.
void ZeitdarstellungBegrenzen(db::Database& arbeitsplatz, int maxTage);

// Copies the kind names 'Belegungsarten' F1..F9 (trimmed) into tbBelegArten,
// row k getting F(k+1) by its BelegungsID and missing rows added; without a
// 'Belegungsarten' row the names are the numbers "0" .. "8". One transaction.
void BelegArtenUebertragen(db::Database& datenbank);

} // namespace kv
