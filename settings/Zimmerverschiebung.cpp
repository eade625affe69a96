#include "settings/Zimmerverschiebung.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace kv {

namespace {

// Reads the pages the move's statement on the stays changes, before the
// move takes any write lock: the stays of the rooms that move (through the
// index over the room, read with them), and whole the indexes the engine
// rewrites for each changed stay (those holding the room, and those over
// part of the stays, which it rewrites for every changed row). Other
// workstations may write meanwhile: nothing read here decides anything, it
// only spares the move reading and decrypting these pages while it holds
// the files (a commit of another workstation in between has the engine read
// them again there). Each read holds the file for reading alone, a moment
// each. An index the file does not have (an older file) is left out.
void StaysVorausLesen(db::Database& datenbank, int erstes, int letztes)
{
    struct Lesen {
        const char* index;
        const char* bedingung;  // what the index holds
    };
    const Lesen lesen[] = {{"tblBelegung.Zimmernummer", "Zimmernummer BETWEEN ? AND ?"},
                           {"tblBelegung.Liste_Zimmer", "Zimmernummer BETWEEN ? AND ?"},
                           {"tblBelegung.Liste", "GastID IS NOT NULL"},
                           {"tblBelegung.Zaehlung", "GastID IS NOT NULL"},
                           {"tblBelegung.Plan", "GastID IS NOT NULL"},
                           {"tblBelegung.Abg_offen", "Abgerechnet = 0"},
                           {"tblBelegung.Abg_nicht_Ja", "Abg_Temp IS NOT 'Ja'"}};
    const QString tabelle = QStringLiteral("tblBelegung");
    for (const Lesen& l : lesen) {
        const QString index = QString::fromLatin1(l.index);
        if (datenbank.schemaObjectSql(tabelle, QStringLiteral("index"), index).isEmpty())
            continue;
        const QString bedingung = QString::fromLatin1(l.bedingung);
        // The stays themselves with the first index: a column of each row
        // reads its page of the table.
        const bool zimmer = index == QLatin1String("tblBelegung.Zimmernummer");
        datenbank.scalar(QStringLiteral("SELECT COUNT(%1) FROM tblBelegung INDEXED BY \"%2\" WHERE %3")
                             .arg(zimmer ? QStringLiteral("Aufenthaltstage") : QStringLiteral("*"), index, bedingung),
                         bedingung.contains(u'?') ? db::Params{erstes, letztes} : db::Params{});
    }
}

// The indexes a move of many stays builds anew: the two over the room,
// and those over part of the stays or over an expression (the list's
// departure day), which the engine rewrites for every stay a statement
// changes, also where the change touches none of their columns: a delete
// and an insert per index and stay, all over each index.
// A move that changes most of the stays drops them inside its transaction
// (the statement on the stays then walks the table in its own order) and
// builds them again from their stored statements once the stays have
// moved, one sorted pass each. No other connection ever sees them missing
// (the transaction hides the gap, and a failure rolls the drop back with
// the rest; the list's index over room and arrival aside, below); another
// workstation's statements are prepared again once, as after any change of
// the files' schema.
const char* const kNeuAufgebaut[] = {"tblBelegung.Zimmernummer", "tblBelegung.Liste_Zimmer", "tblBelegung.Liste",
                                     "tblBelegung.Zaehlung",     "tblBelegung.Plan",         "tblBelegung.Abg_offen",
                                     "tblBelegung.Abg_nicht_Ja", "tblBelegung.Liste_Abreisetag"};
// Of those, the list's index over room and arrival is dropped with the move
// and left to the next start, which builds the indexes a file lacks: it only
// spares the list a walk (a read without it takes another road), and its
// build would hold the files a further half second on forty years, also in
// a transaction of its own right after the move's (another workstation
// waiting for the files does not get in between).
const char* const kSpaeterAufgebaut = "tblBelegung.Liste_Zimmer";

// From this share of the stays on, the rebuild is the cheaper way: on forty
// years it takes about as long as the rows' index rewrites of two thirds of
// the stays, whatever the share.
constexpr double kNeuAufbauenAb = 2.0 / 3.0;
// The index left to the next start (kSpaeterAufgebaut) is dropped from this
// share on: its rows' rewrites would hold the files longer than its drop.
constexpr double kSpaeterAufbauenAb = 0.1;

// An index to build again: its drop and its stored statement, both naming
// the file that holds it.
struct Neubau {
    QString entfernen;
    QString anlegen;
    bool spaeter = false;   // dropped, built by the next start
};

// The indexes of kNeuAufgebaut the file has, each with its statement to
// build it again in the same file; only those for which the move changes
// enough stays (kNeuAufbauenAb, kSpaeterAufbauenAb) for the rebuild to pay.
// An index whose statement is not of the form the program writes ("CREATE
// INDEX name ON ...", where the file's name is put before the index's) is
// left to the rows' rewrites.
std::vector<Neubau> neuZuBauen(db::Database& datenbank, int erstes, int letztes)
{
    const double alle = datenbank.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toDouble();
    const double ziehen = datenbank
                              .scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Zimmernummer BETWEEN ? AND ?"),
                                      {erstes, letztes})
                              .toDouble();
    if (alle <= 0 || ziehen < alle * kSpaeterAufbauenAb)
        return {};
    const bool alleNeu = ziehen >= alle * kNeuAufbauenAb;
    const QString schema = datenbank.schemaOf(QStringLiteral("tblBelegung"));
    if (schema.isEmpty())
        return {};
    static const QRegularExpression kopf(QStringLiteral("^CREATE\\s+INDEX\\s+(\"[^\"]+\")\\s+ON\\s"),
                                         QRegularExpression::CaseInsensitiveOption);
    std::vector<Neubau> neu;
    for (const char* name : kNeuAufgebaut) {
        const bool spaeter = qstrcmp(name, kSpaeterAufgebaut) == 0;
        if (!alleNeu && !spaeter)
            continue;
        const QString sql =
            datenbank.schemaObjectSql(QStringLiteral("tblBelegung"), QStringLiteral("index"), QString::fromLatin1(name));
        const QRegularExpressionMatch m = kopf.match(sql);
        if (!m.hasMatch())
            continue;
        const QString index = schema + u'.' + m.captured(1);
        neu.push_back({QStringLiteral("DROP INDEX %1").arg(index),
                       QString(sql).replace(m.capturedStart(1), m.capturedLength(1), index),
                       spaeter});
    }
    return neu;
}

} // namespace

std::optional<int> ZielpositionLesen(const QString& eingabe, int anzahlZimmer)
{
    const QString t = eingabe.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int n = t.toInt();
    if (n < 1 || n > anzahlZimmer)
        return std::nullopt;
    return n;
}

void ZimmerVerschiebenSchreiben(db::Database& datenbank, int von, int nach, int anzahlZimmer,
                                const std::function<void()>& zwischendurch)
{
    const int warteposition = anzahlZimmer + 1;
    const bool nachVorn = nach < von;
    auto pause = [&] {
        if (zwischendurch)
            zwischendurch();
    };
    // The stays' statement changes pages all over the stays' file: they stay
    // in the cache until the commit, none is written out and read again
    // while the move holds the files.
    db::WideCache cache(datenbank, QStringLiteral("tblBelegung"));
    StaysVorausLesen(datenbank, std::min(von, nach), std::max(von, nach));
    const std::vector<Neubau> neubau = neuZuBauen(datenbank, std::min(von, nach), std::max(von, nach));
    // The write locks of the two files it changes.
    db::Transaction t(datenbank, {QStringLiteral("tbZimmernummern"), QStringLiteral("tblBelegung")});
    // Every row's target is its own position, the moving room's the new one.
    datenbank.execute(QStringLiteral("UPDATE tbZimmernummern SET Reihenfolge_Hilf = Zimmernummer"));
    datenbank.execute(QStringLiteral("UPDATE tbZimmernummern SET Reihenfolge_Hilf = ? WHERE Zimmernummer = ?"),
                      {nach, von});
    pause();
    datenbank.execute(QStringLiteral("UPDATE tbZimmernummern SET Zimmernummer = ? WHERE Zimmernummer = ?"),
                      {kParkposition, von});
    // The rooms between the two positions go one towards the old position.
    if (nachVorn)
        datenbank.execute(QStringLiteral("UPDATE tbZimmernummern SET Reihenfolge_Hilf = Zimmernummer + 1 "
                                         "WHERE Zimmernummer >= ? AND Zimmernummer < ?"),
                          {nach, von});
    else
        datenbank.execute(QStringLiteral("UPDATE tbZimmernummern SET Reihenfolge_Hilf = Zimmernummer - 1 "
                                         "WHERE Zimmernummer > ? AND Zimmernummer <= ?"),
                          {von, nach});
    datenbank.execute(QStringLiteral("UPDATE tbZimmernummern SET Reihenfolge_Hilf = ? WHERE Zimmernummer = ?"),
                      {warteposition, warteposition});
    // Each room goes to a position already free: from the room next to the
    // old position outwards.
    std::vector<std::pair<int, int>> zeilen;   // Zimmernummer, Reihenfolge_Hilf
    const QString auswahl =
        nachVorn ? QStringLiteral("SELECT Zimmernummer, Reihenfolge_Hilf FROM tbZimmernummern "
                                  "WHERE Zimmernummer >= ? AND Zimmernummer < ? ORDER BY Zimmernummer DESC")
                 : QStringLiteral("SELECT Zimmernummer, Reihenfolge_Hilf FROM tbZimmernummern "
                                  "WHERE Zimmernummer > ? AND Zimmernummer <= ? ORDER BY Zimmernummer");
    datenbank.forEachRow(auswahl, nachVorn ? db::Params{nach, von} : db::Params{von, nach}, [&](const db::Row& r) {
        zeilen.emplace_back(int(r.integer(0)), int(r.integer(1)));
    });
    for (const auto& [zimmer, ziel] : zeilen)
        datenbank.execute(QStringLiteral("UPDATE tbZimmernummern SET Zimmernummer = ? WHERE Zimmernummer = ?"),
                          {ziel, zimmer});
    datenbank.execute(QStringLiteral("UPDATE tbZimmernummern SET Zimmernummer = ? WHERE Zimmernummer = ?"),
                      {nach, kParkposition});
    pause();
    // Every stay follows its room, in one statement: each page of the
    // stays and of their indexes is changed once, where a statement per room
    // changed every page of the table once per room (a room's stays lie all
    // over the file), and wrote the pages out again and again while the
    // transaction held the files.
    for (const Neubau& n : neubau)
        datenbank.execute(n.entfernen);
    datenbank.execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = CASE WHEN Zimmernummer = ? THEN ? "
                                     "ELSE Zimmernummer + ? END WHERE Zimmernummer BETWEEN ? AND ?"),
                      {von, nach, nachVorn ? 1 : -1, std::min(von, nach), std::max(von, nach)});
    for (const Neubau& n : neubau)
        if (!n.spaeter)
            datenbank.execute(n.anlegen);
    pause();
    t.commit();
}

} // namespace kv
