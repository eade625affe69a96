#include "settings/Zimmerverschiebung.h"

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
        const bool zimmer = bedingung.contains(u'?');
        datenbank.scalar(QStringLiteral("SELECT COUNT(%1) FROM tblBelegung INDEXED BY \"%2\" WHERE %3")
                             .arg(zimmer ? QStringLiteral("Aufenthaltstage") : QStringLiteral("*"), index, bedingung),
                         zimmer ? db::Params{erstes, letztes} : db::Params{});
    }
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
    datenbank.execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = CASE WHEN Zimmernummer = ? THEN ? "
                                     "ELSE Zimmernummer + ? END WHERE Zimmernummer BETWEEN ? AND ?"),
                      {von, nach, nachVorn ? 1 : -1, std::min(von, nach), std::max(von, nach)});
    pause();
    t.commit();
}

} // namespace kv
