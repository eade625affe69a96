#include "settings/Zimmerverschiebung.h"

#include <algorithm>
#include <vector>

namespace kv {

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
