#pragma once
// Listwerk's occupancy overview: every room over 31 days in 62 half-day
// cells, written as the merge data file "USicht.doc" of the program folder,
// which the main document "KVDaten.doc" merges.
//
// Day k of the period (k = 0 the start date) owns the half-day positions
// 2k+1 (morning) and 2k+2 (afternoon and night). An arrival is marked "/" in
// the second half of its day, the occupied half-days "X", the departure "\"
// in the first half of its day; a stay of the kind named exactly "Angebot"
// is marked "[", "A", "]".
#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

// The instance from the command line: its leading number, 0 when there is
// none (or when it is negative or no whole number).
int ListwerkInstanzLesen(const QString& befehlszeile);

int ListwerkInstanz();
void ListwerkInstanzSetzen(int instanz);

// The link database of the instance ("LokalDB", or "LokalD" and the
// number). Throws db::DbError naming the file or the settings value.
db::DatabasePtr UebersichtDatenbank();

// The number of real rooms: the highest room number less one (the highest
// is the waiting position). Throws db::DbError, also when there is no room.
int ZimmeranzahlLesen(db::Database& d);

// The most rooms an overview lists.
inline constexpr int UebersichtMaxZimmer = 70;
// The days an overview shows (two half-day cells each).
inline constexpr int UebersichtTage = 31;
// Half-day positions kept per room: 62 go into the file, 63 to 65 stay inside.
inline constexpr int UebersichtPositionen = 65;

struct ZimmerBeschriftung {
    QString NeueNummer;
    QString Zusatz1;
    QString Zusatz2;
};

// The captions of rooms 1 to anzahl in room-number order. Throws db::DbError.
QList<ZimmerBeschriftung> ZimmerBeschriftungenLaden(db::Database& d, int anzahl);

// Marks one stay into the positions of a room (index 0 is position 1): V
// arrival, B departure, L the half-day limit of stays that begin in the
// period: 2 × its days, the last day included, at most 62.
void UebersichtMarkieren(QStringList& felder, const QDate& von, const QDate& bis, const QDate& anfang, int L,
                         bool angebot);

// The caption record ended by "~": start, start + 30, today, "Name;Z1; Z2;",
// then for each of the 31 days two fields: its number, then an empty one.
QString UebersichtZeileBilden(const QDate& anfang, const QDate& heute);

// The header line's 68 names, each followed by ";".
QString UebersichtKopf();

// The whole file text (CR LF lines) for the period and the rooms 1 to
// anzahl. Throws db::DbError (also for more than 70 rooms).
QString UebersichtText(db::Database& d, const QDate& anfang, const QDate& ende, int anzahl, const QDate& heute);

QString UebersichtDateipfad();

// Reads, builds and writes "USicht.doc". Any failure shows its message and
// removes an earlier file, so that no older overview is shown as this one.
// True when the file was written.
bool UebersichtErstellen(int anzahl, const QDate& anfang, const QDate& ende);

// The failure report: the description, OK only, no icon, the program's title.
void ListwerkFehler(const QString& beschreibung);

// Ends the program (tests record it).
std::function<void()>& ListwerkBeenden();

} // namespace kv
