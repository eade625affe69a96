#pragma once
// The reads and writes behind the display, colours and texts tabs of the
// settings dialog and its laundry, meal and currency fields. Database
// failures are thrown as db::DbError for the dialog to report.
#include "platform/db/Database.h"
#include "settings/Speichern.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kv {

// ---- display tab ----
struct Anzeigewerte {
    std::optional<int> AnzahlZimmer;        // 'Räumlichkeiten' F1 (working store)
    std::optional<int> ErsterTag;           // 'ErsterTag' F1; none: the dialog shows 60
    std::optional<int> PlanTage;            // 'Zeitdarstellung' F1 (workstation)
    std::optional<int> MarkierterWochentag; // 'Zeitdarstellung' F2
    int Kastenhoehe = 320;                  // 'Räumlichkeiten' F3 (workstation), 320 when empty
    int ZimmerSichtbar = 10;                // 'Räumlichkeiten' F2 (workstation), 10 when empty
};
Anzeigewerte AnzeigeLesen(db::Database& arbeit, db::Database& arbeitsplatz);

// ---- colours tab ----
// The colour row 'Farben' and the names 'Belegungsarten'. Loading fills an
// empty F10 (F11) with F1 lightened by 60 (30) and stores it at once.
struct Farbwerte {
    bool FarbenVorhanden = false;
    std::array<std::optional<qint32>, 9> Farbe;   // F1..F9; nullopt: Null
    qint32 Wochenende1 = 0, Wochenende2 = 0;      // F10, F11
    bool NamenVorhanden = false;
    std::array<std::optional<QString>, 9> Name;   // F1..F9 of 'Belegungsarten'
};
Farbwerte FarbenLesen(db::Database& arbeit);
bool BelegungsartenVorhanden(db::Database& arbeit);
// Adds 'Belegungsarten' and 'Farben' with their defaults, each only when
// missing; one transaction.
void StandardZeilenAnlegen(db::Database& arbeit);

// ---- texts tab ----
// The thirteen text blocks of the tab by their exact key; the later row of
// a key wins; an empty (Null) content reads as "".
QStringList TextbausteineDesRegisters();
QMap<QString, QString> TexteLesen(db::Database& arbeit);
// Writes the text block 'WordProgramm' ("Ja" when on, else "Nein") into its
// first row, or adds the row when there is none.
void WordProgrammSchreiben(db::Database& arbeit, bool an);
// The workstation's 'mitAdresse' F1 is 0 ("mit Absender"); a missing row is
// created with "0".
bool MitAdresseLesen(db::Database& arbeitsplatz);

// ---- laundry, meals, currency ----
// The fields F1..F9 of 'Wäsche' as texts; a missing row is created with its
// defaults and nullopt is returned (the dialog keeps its own contents).
std::optional<std::array<QString, 9>> WaescheLesen(db::Database& arbeit);
// 'Wäsche' F1..F9 and the currency as the dialog showed them: the rows as
// read before the fields were filled (see Zeilengezeigt).
struct Waeschestand {
    Zeilengezeigt Waesche, Waehrung;
};
// The fields of 'Wäsche' as a save writes them from the nine texts.
QMap<QString, QVariant> WaescheFelder(const std::array<QString, 9>& felder);
// Writes the fields of 'Wäsche' the user changed against `geladen` (one
// another workstation changed since is kept, one changed on both sides
// throws a DbError naming it; nothing written then); `geladen` is the new
// state afterwards. One transaction.
void WaescheSchreiben(db::Database& arbeit, const std::array<QString, 9>& felder, Zeilengezeigt& geladen);
// Writes the currency into an existing 'Währung' row against `geladen` as
// WaescheSchreiben does; nullopt (nothing written) when the row is missing,
// else the currency stored afterwards (another workstation's when kept).
std::optional<QString> WaehrungSchreiben(db::Database& arbeit, const QString& text, Zeilengezeigt& geladen);

} // namespace kv
