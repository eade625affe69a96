#pragma once
// The reads and writes of the reservation list window "Daten suchen"
// (frmSuchen): the list's query (31 columns: the reservation with its guest
// address, room, booking kind and the room's extra columns; Yes/No fields as
// "Ja"/"Nein" through the display table), the display range, the sort keys
// of the columns, and the settings rows the window keeps ('AnzeigeSuchen',
// 'Spaltenbeschriftung', 'Spaltenbreiten').
//
// A fill of the list is an Listenabfrage: the condition and its bound
// values. The list model (lists/ListenModell.h) counts the result and reads
// its ordered IDs a block at a time and the rows of a page as the grid
// shows them.
#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

// Grid columns: 1 to 28 visible, 29 the reservation's ID, 30 and 31 arrival
// and departure as sort keys ("yyyymmdd").
inline constexpr int ListenSpalten = 31;
inline constexpr int SichtbareSpalten = 28;
inline constexpr int SpalteID = 29;
inline constexpr int SpalteVon = 18;
inline constexpr int SpalteBis = 19;
inline constexpr int SpalteVonSchluessel = 30;
inline constexpr int SpalteBisSchluessel = 31;
// Default width of a column, in twips.
inline constexpr int Standardspaltenbreite = 1200;

// One entry of the display range box: its text and number of units (weeks
// for the entries below 5, months for the others; 0 for "Alle").
struct AnzeigeEintrag {
    QString Text;
    int Zahl = 0;
};
// The 27 entries, in their order.
const QList<AnzeigeEintrag>& AnzeigeEintraege();
// The first departure day the entry lists (today less its weeks or calendar
// months); none for "Alle" or an index outside the list.
std::optional<QDate> AnzeigeGrenze(int Index, const QDate& Heute);
// The entry whose text equals the typed one, both in lower case (an empty
// text counts as "0"); -1 when there is none.
int AnzeigeFinden(const QString& Text);

// What a fill of the list selects: the condition after the joins (without
// "WHERE"; empty: every reservation) with its bound values, and the order of
// the record source.
// The same selection for reads in which each reservation meets at most one
// room and one row of each display join (their keys unique): the condition
// without its terms "IS NOT NULL" on the fields of those rows (it has the
// same bound values), and which of them it had.
struct Listenabfrage_OhneVerbund {
    QString Bedingung;
    bool NeueNummer = false;        // tbZimmernummern.NeueNummer IS NOT NULL
    bool Geloescht = false;         // TblHilfeDarstellung.Beschreibung IS NOT NULL
    bool Checked = false;           // TblHilfeDarstellung_1.Beschreibung IS NOT NULL
};
struct Listenabfrage {
    QString Bedingung;
    db::Params Werte;
    QString Ordnung = QStringLiteral("tblBelegung.Von, tblBelegung.Bis, tblBelegung.ID");
    // Unset: the condition itself (which may name those rows' fields).
    std::optional<Listenabfrage_OhneVerbund> OhneVerbund;
    // The same result in its own order read as parts one after another
    // (each with its own condition and order), which the engine serves
    // better than the whole; empty: read whole. Counts, searches and reads
    // in another order use the whole query.
    std::vector<Listenabfrage> Teile;
    // The index of the stays a part is read through: empty, the list's (a
    // guest field's part, each guest's stays by guest key); else a field of
    // the stay's own index, or the arrival index for the stays of a room;
    // a name of no index ("*"): the engine's own choice.
    QString Index;
    // That index yields the part's rows in its whole order (Ordnung: the
    // index's terms, then the key), every term after the first never Null:
    // the rows around a reservation are read from its key both ways, a
    // page each, instead of all rows that share its first term.
    bool IndexGeordnet = false;
    // A query in the order of an indexed text field of the guest (the field
    // in the German collation, then arrival): that field (Address.X) and a
    // term of the condition that tests it alone (with its own bound values),
    // which keeps every guest the query can list. Set: its first rows may be
    // read one group of equal values after another (ListenIDsLesen).
    struct Gastfeld {
        QString Feld;
        QString Term;
        db::Params Werte;
    };
    std::optional<Gastfeld> Gruppen;
    // A query of the range "Alle" in the order of a column whose text comes
    // from a short table by a key (the room, its two extra columns, the
    // booking kind, the two Yes/No columns: SortierOrdnung or
    // TextSortierOrdnung of it), or of "Abg.", the breakfast or the remark,
    // fields of the stay with few texts or mostly none, in which no other
    // column selects: that
    // column and the term of the condition its typed text (or its being
    // empty) adds, which tests that text alone (empty: none), with its own
    // bound values. Set: it is read in parts, one for each text
    // (NachKurztextGeordnet).
    struct Kurztextauswahl {
        int Spalte = 0;
        QString Term;
        db::Params Werte;
    };
    std::optional<Kurztextauswahl> Kurztext;
    // A part of the stays of one key or a few (a room, a booking kind): the
    // same part read through an index of the key, taken where the count
    // through it (Zaehlen, bounded by Grenze) stays below Grenze, or always
    // where Zaehlen is empty (an index over the key and arrival, which
    // yields one key's stays in order). Decided each time the part is read,
    // not when the parts are made: a count for every key of many (the
    // rooms) would read as many stretches of the index before the first
    // screen, most of them for parts no read reaches.
    struct Schluesselweg {
        std::shared_ptr<const Listenabfrage> Teil;
        QString Zaehlen;
        db::Params Werte;
        int Grenze = 0;
    };
    std::optional<Schluesselweg> Wenige;
};
// The base query of the display range: departure on or after the range's
// first day, every reservation for "Alle"; ordered by arrival.
Listenabfrage Basisabfrage(int Anzeige, const QDate& Heute);

// The FROM part with the joins of the list: reservations whose guest
// address, room or display-table row is missing are not listed; booking kind
// and extra columns may be missing. Those two are joined by their keys, so
// they never add or remove a row: a read that names neither may leave them
// out (MitZusatztabellen false).
QString ListenQuelle(bool MitZusatztabellen = true);

// A term of a condition that tests a field of the guest, keeps few guests
// and has no index stretch of theirs (a typed beginning of the postcode, of
// a name not beginning with a letter), marked so: reads of the query then
// test the guests first, once each, and read the reservations of those it
// keeps through the list's index by their guest key, instead of looking up
// the guest of every reservation.
QString Gasttest(const QString& Term);

// The number of reservations the query lists.
int ListenAnzahl(db::Database& Datenbank, const Listenabfrage& Abfrage);
// The same count in steps, each a short read of its own: a step counts the
// listed reservations whose guest key lies from Ab (invalid: from the
// first) up to the key about Zeilen reservations further on. Weiter is
// where the next step starts, invalid after the last. The steps' sum is the
// count as long as nothing changed between them (ListenStand tells).
struct Zaehlschritt {
    int Anzahl = 0;
    QVariant Weiter;
};
Zaehlschritt ListenAnzahlSchritt(db::Database& Datenbank, const Listenabfrage& Abfrage, const QVariant& Ab, int Zeilen);
// What the reads of this connection see: the rows it changed, its files
// attached anew and their data versions (another workstation's commit
// changes them).
std::vector<qint64> ListenStand(db::Database& Datenbank);
// The IDs of the result in the given order ("ORDER BY" text without the
// keyword; empty: the record source's own order): from row Von (0-based)
// on, at most Anzahl of them (every one with a negative Anzahl). In the
// query's own order a query with parts reads a limited number of them part
// after part; every one at once it reads whole.
// The statement (with the query's bound values) that reads them all.
QString ListenIDsAnweisung(db::Database& Datenbank, const Listenabfrage& Abfrage, const QString& Ordnung = QString());
QList<qint32> ListenIDsLesen(db::Database& Datenbank, const Listenabfrage& Abfrage,
                             const QString& Ordnung = QString(), int Von = 0, int Anzahl = -1);
// Whether the query lists the reservation (one lookup by its key).
bool ListenEnthaelt(db::Database& Datenbank, const Listenabfrage& Abfrage, qint32 ID);
// The row (0-based) of a reservation in the result in the given order
// (empty: the record source's own); -1 when the query does not list it.
int ListenZeileSuchen(db::Database& Datenbank, const Listenabfrage& Abfrage, const QString& Ordnung, qint32 ID);
// The reservations around one in the query's own order, read by the sort
// key of the part that lists it instead of by their place: at most Davor of
// them before it, itself, at most Danach after it, each stretch through the
// parts' own orders (which their indexes serve) without sorting the whole
// result. A query without parts in the ascending value sort of a guest
// field (SortierOrdnung of a guest column), which no index serves, is read
// by its guests' keys instead: each guest's key once, the guests nearest the
// reservation's on either side, and their reservations through the list's
// index. One in the order of a column whose text comes from a short table
// (NachKurztextGeordnet) is read in parts, one for each text in that order,
// each by arrival. Stelle is
// its index in IDs; AmAnfang and AmEnde tell that IDs
// reach the first and the last row of the result; Vorher selects every row
// before it, so that its count is the reservation's row. None when the query
// is read neither way (ListenUmgebungLesbar false, or it joins more than the
// guest) or a part's order is not made of ascending terms; Stelle -1 when
// the query does not list the reservation.
struct Listenumgebung {
    QList<qint32> IDs;
    int Stelle = -1;
    bool AmAnfang = false;
    bool AmEnde = false;
    Listenabfrage Vorher;
};
std::optional<Listenumgebung> ListenUmgebungLesen(db::Database& Datenbank, const Listenabfrage& Abfrage, qint32 ID,
                                                  int Davor, int Danach);
// Whether ListenUmgebungLesen may read the query so (by its text alone).
bool ListenUmgebungLesbar(const Listenabfrage& Abfrage);
// Whether the query is in the value or text order of a column whose text
// comes from a short table and says so (Listenabfrage::Kurztext): read by
// ListenIDsLesen and ListenUmgebungLesen in parts of one text each.
bool NachKurztextGeordnet(const Listenabfrage& Abfrage);
// The number of stays (2000) below which such a part of one text is read
// through its key's own index and sorted, instead of walking the arrival
// index; returns the number before. Tests set it to take either road.
int WenigeBelegungenSetzen(int Anzahl);
// The shown texts of grid columns 1 to 31 (index 0 = column 1) of the given
// reservations, by ID; a reservation that no longer meets the joins is left out.
struct Listenzeile {
    qint32 ID = 0;
    QStringList Texte;
};
QList<Listenzeile> ListenZeilenLesen(db::Database& Datenbank, const QList<qint32>& IDs);

// The ORDER BY text that sorts by grid column Spalte (1 to 31): 18 and 19 by
// their dates, numbers as numbers before other texts (empty values first),
// texts in the database's order; ties keep arrival order. Empty for a
// column outside 1 to 31.
QString SortierOrdnung(int Spalte, bool Absteigend);

// The test SortierOrdnung uses for a text that sorts as a number (digits
// with decimal commas, beginning with a digit), on the expression Ausdruck.
QString Zahltextbedingung(const QString& Ausdruck);

// The expression behind grid column k (1..31), as the sort sees it (empty
// for any other k).
QString SpaltenAusdruck(int k);

// The same order as SortierOrdnung(Spalte, false) for a result in which
// every value of column Spalte is Null or a text that begins with a letter:
// by the text alone. Empty for a column sorted by value or outside 1 to 28.
QString TextSortierOrdnung(int Spalte);

// The default captions of columns 1 to 28 (index 0 = column 1), with the
// plan's two headings for columns 6 and 17.
QStringList StandardUeberschriften(const QString& Zimmerueberschrift, const QString& Belegungsartueberschrift);

// 'Spaltenbeschriftung': the captions of columns 1 to 28 (Null -> ""). An
// outdated row (F5 or F6 containing "name", any case) is replaced, a missing
// one created with the defaults; the two headings are asked for only then.
QStringList SpaltenBeschriftungLesen(db::Database& Datenbank, const std::function<QString()>& Zimmerueberschrift,
                                     const std::function<QString()>& Belegungsartueberschrift);
// 'Spaltenbreiten': the widths of columns 1 to 28 in twips (Null -> 1200); a
// missing row is created with 1200 for every column.
QList<int> SpaltenbreitenLesen(db::Database& Datenbank);
// Stores the caption of column Spalte (1 to 28) as typed; a column outside
// them or a text too long for the field fails with a DbError, nothing stored.
void SpaltenUeberschriftSpeichern(db::Database& Datenbank, int Spalte, const QString& Text);
// Stores the widths of columns 1 to 28 (twips) into the existing widths row,
// in one write; without the row it fails and stores nothing.
void SpaltenbreitenSpeichern(db::Database& Datenbank, const QList<int>& Breiten);
// Stores the default display range in 'AnzeigeSuchen' F1 (creating the row).
void AnzeigeVorgabeSpeichern(db::Database& Datenbank, int Index);

} // namespace kv
