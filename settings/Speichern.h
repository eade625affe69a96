#pragma once
// What saving a tab of the settings dialog writes, and the room count
// change: the rows of the working store and of the workstation store, the
// room table brought to the room count, and the reservations of rooms that
// go. No function here opens a transaction unless it says so: the dialog
// writes each store's part of a save in one.
#include "platform/db/Database.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <array>

#include "platform/db/Zeilenstand.h"

namespace kv {

// ---- rows a tab loaded ----
// A row as a tab showed it: the stored row as read right before the tab's
// fields were filled, and the value the tab would write into each column as
// filled.
struct Zeilengezeigt {
    db::Zeilenstand Zeile;
    QMap<QString, QVariant> Gezeigt;
};
// The settings row `satz` of tblParameter, fields F1..F`felder`, as stored
// now.
db::Zeilenstand ParameterstandLesen(db::Database& d, const QString& satz, int felder);
// Inside a save's write transaction: takes out of `werte` (column → value to
// write) each column another workstation changed since `geladen` was read
// and the user left as shown. A column both changed to different values
// throws a DbError naming the fields by `namen` (the labels the user sees),
// its message beginning with `betreff` ("Das Zimmer wurde"); nothing is
// written then. A row missing at the load that another workstation added
// since counts as changed there in each field it holds; a row missing now
// changes nothing. The columns `geld` hold amounts (compared in cents).
void GegenGeladenAbgleichen(db::Database& d, const Zeilengezeigt& geladen, QMap<QString, QVariant>& werte,
                            const QHash<QString, QString>& namen, const QString& betreff,
                            const QStringList& geld = {});
// One write transaction on the settings row `satz`: the fields of `werte`
// (column → value as the window holds it now) are compared with `geladen`
// as GegenGeladenAbgleichen does, the user's own changes written (the row
// added with them when missing), and `geladen` becomes the new state, read
// inside the transaction with `werte` as shown. Returns the fields of
// `werte` as stored afterwards (another workstation's value where kept).
QMap<QString, QVariant> ZeileGegenGeladenSchreiben(db::Database& d, const QString& satz,
                                                   const QMap<QString, QVariant>& werte, Zeilengezeigt& geladen,
                                                   const QHash<QString, QString>& namen, const QString& betreff);

// ---- display tab ----
// The working store's rows of the tab as shown: 'Räumlichkeiten' (F1 the
// room count as typed) and 'ErsterTag' (F1).
struct Anzeigestand {
    Zeilengezeigt Raeume, ErsterTag;
};
// Reads the two rows as stored now (before the tab shows them); `Gezeigt`
// is left for the caller.
Anzeigestand AnzeigestandLesen(db::Database& arbeit);
// The values the tab writes into them.
QMap<QString, QVariant> RaeumeFelder(const QString& anzahlZimmer);
QMap<QString, QVariant> ErsterTagFelder(int ersterTag);
// Working store: 'Räumlichkeiten' F1 (the room count as typed) and
// 'ErsterTag' F1. With `geladen`, a value another workstation changed since
// and the user left alone is kept, and one changed on both sides throws a
// DbError naming the field (nothing written). Returns the room count text
// stored afterwards (another workstation's when kept).
QString AnzeigeArbeitSchreiben(db::Database& arbeit, const QString& anzahlZimmer, int ersterTag,
                               const Anzeigestand* geladen = nullptr);
// Workstation store, one transaction: 'Räumlichkeiten' F2, F3 (a new row
// gets only these) and 'ZeitDarstellung' F1 (days), F2 (weekday 1..7).
void AnzeigeArbeitsplatzSchreiben(db::Database& arbeitsplatz, const QString& darstellen, const QString& hoehe,
                                  const QString& tage, int wochentag);

// ---- room count ----
// Deletes the firm reservations (not in the waiting position) of the rooms
// above `zimmer`.
void ReservierungenUeberZimmerLoeschen(db::Database& arbeit, int zimmer);
// The display name of the last row of tbZimmernummern (the waiting
// position); "Vorläufig" when the table is empty.
QString WartepositionName(db::Database& arbeit);
// Makes tbZimmernummern hold the rows 1 .. anzahl + 1: missing positions are
// added (named by their number; one whose name is taken is left out),
// surplus rows go from the end; the former waiting position is named by the
// former row count and the new last row takes the waiting position's name.
void ZimmerzeilenAnpassen(db::Database& arbeit, int anzahl);

// ---- colours tab ----
// Makes the colours of the shown kinds and of the two weekend boxes (9, 10)
// differ: a box that equals one of them is lowered by one (black is raised
// to 1). Writes 'Farben' F1..F9 for the shown kinds (hidden kinds keep their
// stored colours), F10, F11, and 'Belegungsarten' F1..F9 (a shown kind's
// name padded to 15 characters, a hidden kind ""); one transaction. Returns
// the colours of all eleven boxes after the adjustment.
// The fields of 'Farben' and 'Belegungsarten' a save of the tab writes, and
// the colours after the adjustment, as FarbenSchreiben computes them.
struct Farbfelder {
    QMap<QString, QVariant> Farben, Namen;
    std::array<qint32, 11> Angepasst{};
};
Farbfelder FarbfelderBerechnen(std::array<qint32, 11> farben, const std::array<bool, 9>& gezeigt,
                               const std::array<QString, 9>& namen);
// The two rows as the tab showed them.
struct Farbenstand {
    Zeilengezeigt Farben, Namen;
};
// The two rows as stored now; `Gezeigt` is left for the caller.
Farbenstand FarbenstandLesen(db::Database& arbeit);
// With `geladen`, a colour or name another workstation changed since and
// the user left alone is kept (the returned colour is then the stored one),
// and one changed on both sides throws a DbError naming the field (nothing
// written). After the write *geladen is the new state, read inside the
// transaction.
std::array<qint32, 11> FarbenSchreiben(db::Database& arbeit, std::array<qint32, 11> farben,
                                       const std::array<bool, 9>& gezeigt, const std::array<QString, 9>& namen,
                                       Farbenstand* geladen = nullptr);
// A kind's name as stored: cut or padded with blanks to 15 characters.
QString Namensfeld(const QString& name);

// ---- texts tab ----
// The text blocks as the tab loaded them: the fields' texts as shown, and
// the stored blocks as read (a missing block is absent).
struct Textstand {
    QMap<QString, QString> Gezeigt;
    QMap<QString, QString> Gespeichert;
};
// Writes the text blocks of the tab by their exact key (other blocks stay as
// they are; of the missing ones only 'Steuernummer' is created); one
// transaction. With `geladen`, only the blocks the user changed against it
// are written; a block another workstation changed since is kept, and one
// changed on both sides (to different texts) throws a DbError whose message
// names the fields (nothing written). After the write *geladen is the new
// state, read inside the transaction.
void TexteSchreiben(db::Database& arbeit, const QMap<QString, QString>& texte, Textstand* geladen = nullptr);
// Workstation row 'mitAdresse' F1: "0" with the sender, "1" without.
void MitAdresseSchreiben(db::Database& arbeitsplatz, bool mitAbsender);

} // namespace kv
