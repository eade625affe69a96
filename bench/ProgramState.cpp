// The program state the measurements start from, as the settings loader
// would leave it for the set.
#include "bench/Bench.h"
#include "common/Programm.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <memory>

namespace kv::bench {

using namespace kv::db;

// Opens the set's link connection and publishes it in Prog(), where roomsAndKinds picks it up, so
// this has to run first. The invoice settings are created only when none exist yet; a second call
// keeps those already there.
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

// Fills the room and kind lists through Prog().DBBelegung, which must already be set. Both loops
// stop at the end of the rows or of the list, whichever comes first; entries past the last row
// read keep their earlier contents.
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
    // One less than the rows copied: 60 rows give 59, an empty table gives -1.
    P.AnzahlZimmer = int(i) - 1;
    std::size_t k = 0;
    // Kinds are stored by position in ID order, not by ID: with ID 0 left out, the lowest
    // remaining ID lands at index 0.
    for (Recordset r = db.openRecordset(QStringLiteral(
             "SELECT BelegungsID, BelegungsArt FROM tbBelegArten WHERE BelegungsID <> 0 ORDER BY BelegungsID"));
         !r.eof() && k < P.BelegArtenListe.size(); r.moveNext(), ++k)
        P.BelegArtenListe[k] = {r.field(0).toInt(), r.field(1).toString()};
}

namespace {

const QString kRaeume = QStringLiteral("Räumlichkeiten");

QString beispiel(const QString& dir)
{
    return QDir(dir).filePath(QStringLiteral("Beispiel.mdb"));
}

// Each statement commits on its own; the files are closed again, so that
// the program measured next opens them as at its start.
QString zeilenLesen(const QString& dir)
{
    const QString zeilen = Workspace::instance()
                               .openDatabase(beispiel(dir), databasePassword())
                               ->scalar(QStringLiteral("SELECT F2 FROM tblParameter WHERE Satz = ?"), {kRaeume})
                               .toString();
    Workspace::instance().closeAll();
    return zeilen;
}

void zeilenSetzen(const QString& dir, int zeilen)
{
    Workspace::instance()
        .openDatabase(beispiel(dir), databasePassword())
        ->execute(QStringLiteral("UPDATE tblParameter SET F2 = ? WHERE Satz = ?"), {QString::number(zeilen), kRaeume});
    Workspace::instance().closeAll();
}

} // namespace

// Puts kRowsShown back whether measure returns or throws. It writes that constant, not the value
// found before, and a killed process skips it, which rowsShownRestored makes up for at a later
// call.
void withAllRoomsShown(const QString& dir, const std::function<void()>& measure)
{
    zeilenSetzen(dir, kRooms);
    try {
        measure();
    } catch (...) {
        zeilenSetzen(dir, kRowsShown);
        throw;
    }
    zeilenSetzen(dir, kRowsShown);
}

void rowsShownRestored(const QString& dir)
{
    for (const QString& set : {dir, QDir(dir).filePath(QString::fromLatin1(kLongSetFolder)),
                               QDir(dir).filePath(QString::fromLatin1(kShortSetFolder))}) {
        // The file check comes first, so a set that was not generated is never opened. Only a
        // count equal to kRooms is taken as left over; other values stay.
        if (!QFile::exists(beispiel(set)) || zeilenLesen(set) != QString::number(kRooms))
            continue;
        zeilenSetzen(set, kRowsShown);
        std::fprintf(stderr, "kalvora-bench: %s showed every room (a run killed meanwhile); %d rows shown again\n",
                     qPrintable(set), kRowsShown);
    }
}

} // namespace kv::bench
