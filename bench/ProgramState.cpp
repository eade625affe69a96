// The program state the measurements start from, as the settings loader
// would leave it for the set.
#include "bench/Bench.h"
#include "common/Programm.h"
#include "platform/db/Database.h"

#include <QDir>
#include <memory>

namespace kv::bench {

using namespace kv::db;

DatabasePtr programState(const QString& dir)
{
    const DatabasePtr db =
        Workspace::instance().openLinkDatabase(QDir(dir).filePath("Lokal.mdb"), databasePassword());
    Programmzustand& P = Prog();
    P.DBBelegung = db;
    P.Programmtitel = QStringLiteral("kalvora-bench");
    if (!P.RechnungGlobal)
        P.RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
    return db;
}

void roomsAndKinds()
{
    Programmzustand& P = Prog();
    Database& db = *P.DBBelegung;
    std::size_t i = 0;
    for (Recordset r = db.openRecordset(QStringLiteral(
             "SELECT Zimmernummer, NeueNummer FROM tbZimmernummern ORDER BY Zimmernummer"));
         !r.eof() && i < P.ZimmerListe.size(); r.moveNext(), ++i) {
        P.ZimmerListe[i].Zimmernummer = r.field(0).toInt();
        P.ZimmerListe[i].NeueNummer = r.field(1).toString();
    }
    P.AnzahlZimmer = int(i) - 1;
    std::size_t k = 0;
    for (Recordset r = db.openRecordset(QStringLiteral(
             "SELECT BelegungsID, BelegungsArt FROM tbBelegArten WHERE BelegungsID <> 0 ORDER BY BelegungsID"));
         !r.eof() && k < P.BelegArtenListe.size(); r.moveNext(), ++k)
        P.BelegArtenListe[k] = {r.field(0).toInt(), r.field(1).toString()};
}

} // namespace kv::bench
