/*
 * Works on reservations in bulk through SQL: shifts all dates of the sample file by one common
 * number of days, lists the rooms free in a period, and clears out offers whose arrival has come.
 * The shift opens the sample file itself, while the other two use the working database. The free
 * rooms are left in the shared list Prog().FreieZimmer, and the clean-up has the plan redrawn
 * after each committed change. Database errors end in a message at the outer catch of each public
 * function and do not reach the caller.
 */
#include "common/Beispieldaten.h"

#include "common/Werkzeuge.h"
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "platform/Messages.h"
#include "platform/Settings.h"

namespace kv {

namespace {

// Adds the shift to a stored date, keeping a time of day where there is one.
void datumsfeldVerschieben(db::Database& d, const QString& tabelle, const QString& feld,
                           const QString& modifikator)
{
    // A bare date has 10 characters and goes through date(); a longer text carries a time and goes
    // through datetime(), since date() would cut the time off. With "+12 days" the 5th at 14:30
    // becomes the 17th at 14:30. The modifier is bound twice because each branch has its own
    // placeholder.
    d.execute(QStringLiteral("UPDATE %1 SET %2 = CASE WHEN length(%2) > 10 "
                             "THEN datetime(%2, ?) ELSE date(%2, ?) END WHERE %2 IS NOT NULL")
                  .arg(tabelle, feld),
              {modifikator, modifikator});
}

// Offers that arrived on or before the day. The booking kind comes first
// (the index on Belegungsart holds few offers), and the stored arrival is
// compared as it is: canonical date text orders like time, so "arrived on or
// before the day" is "stored before the next day", which the index on Von
// could serve too, where date(Von) would read every reservation.
const QString kAngebotsabfrage = QStringLiteral(
    "SELECT DISTINCT tblBelegung.ID FROM tblBelegung "
    "LEFT JOIN tbBlockbuchung ON tblBelegung.ID = tbBlockbuchung.IDBelegung "
    "WHERE tblBelegung.Belegungsart IN (SELECT BelegungsID FROM tbBelegArten WHERE BelegungsArt = ?) "
    "AND tblBelegung.Von < ? AND tblBelegung.Gelöscht = 0 "
    "AND tbBlockbuchung.IDBelegung IS %1 NULL");

// The query's last condition becomes IS NOT NULL for offers with a block-booking row and IS NULL
// for those without, so the two calls split the offers with no overlap. DISTINCT keeps an offer
// with several block-booking rows from being listed, and counted, more than once.
QList<qint64> angebote(db::Database& d, const QDate& stichtag, bool block)
{
    // The bound is the following day: for the 5th it is the 6th, so an arrival stored as the 5th
    // at 14:00 still counts.
    db::Recordset rs = d.openRecordset(kAngebotsabfrage.arg(block ? QStringLiteral("NOT")
                                                                  : QString()),
                                       {QStringLiteral("Angebot"), stichtag.addDays(1)});
    QList<qint64> ids;
    for (; !rs.eof(); rs.moveNext())
        ids << rs.field(0).toLongLong();
    return ids;
}

} // namespace

void BeispieldatenVerschieben(const QDate& ziel)
{
    try {
        db::DatabasePtr d =
            db::Workspace::instance().openDatabase(Prog().PfadBeispielDB, databasePassword());
        d->beginTrans();
        try {
            // The row with the lowest ID is the anchor, not the earliest arrival. After the shift
            // its arrival falls on the target day and all other dates keep their distance to it.
            const QVariant erster = d->scalar(
                QStringLiteral("SELECT Von FROM tblBelegung ORDER BY ID LIMIT 1"));
            qint64 tage = 0;
            // With no reservation, or no arrival in the first one, the shift stays 0 and nothing
            // is written.
            if (erster.isValid() && !erster.isNull())
                tage = db::Field(erster).toDate().daysTo(ziel);
            if (tage != 0) {
                // SQLite takes the shift as text. A negative number brings its own sign, so the
                // plus is added for positive ones alone: 12 gives "+12 days", -3 gives "-3 days".
                const QString mod = QStringLiteral("%1%2 days").arg(tage > 0 ? "+" : "").arg(tage);
                datumsfeldVerschieben(*d, QStringLiteral("tblBelegung"), QStringLiteral("Von"), mod);
                datumsfeldVerschieben(*d, QStringLiteral("tblBelegung"), QStringLiteral("Bis"), mod);
                datumsfeldVerschieben(*d, QStringLiteral("tbZahlung"), QStringLiteral("ZahlDatum"), mod);
                datumsfeldVerschieben(*d, QStringLiteral("tbRePosten"), QStringLiteral("DatumPo"), mod);
                datumsfeldVerschieben(*d, QStringLiteral("tbRePosten"), QStringLiteral("DatumPoBis"), mod);
                datumsfeldVerschieben(*d, QStringLiteral("tbRechnungen"), QStringLiteral("DatumRe"), mod);
            }
            d->commitTrans();
        } catch (...) {
            // Undoes the tables already shifted, as a half-moved file would have payments and
            // invoices that no longer fit their stays; the outer catch then shows the error.
            d->rollback();
            throw;
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// For a request from the 5th to the 8th, a stay from the 1st to the 5th and one from the 8th to
// the 10th both leave the room free, while any arrival on the 5th occupies it. The subquery must
// leave out NULL room numbers: NOT IN against a list holding a NULL is never true, and no room
// would be found.
void FreieZimmerSuchen(const QDate& anreise, const QDate& abreise)
{
    auto& frei = Prog().FreieZimmer;
    // The entries are emptied but the list keeps its size, which is the limit for the filling
    // below. After a failure the old result is therefore gone.
    for (QString& s : frei)
        s.clear();
    try {
        // The room count serves as an index here: the entry just behind the last room is the
        // waiting position. Its display number is what the loop leaves out.
        const int warte = Prog().AnzahlZimmer;
        const QString warteposition =
            warte >= 0 && warte < int(Prog().ZimmerListe.size()) ? Prog().ZimmerListe[warte].NeueNummer
                                                                  : QString();
        // A reservation meets the period unless it leaves on the arrival day
        // or arrives on the departure day (or lies wholly outside).
        db::Recordset rs = Arbeitsdatenbank().openRecordset(
            QStringLiteral(
                "SELECT Zimmernummer, NeueNummer FROM tbZimmernummern WHERE Zimmernummer NOT IN "
                "(SELECT Zimmernummer FROM tblBelegung WHERE Gelöscht = 0 AND Zimmernummer IS NOT NULL "
                "AND (date(Von) = ?1 OR (date(Von) > ?1 AND date(Von) < ?2) "
                "OR (date(Von) <= ?1 AND date(Bis) >= ?2) OR date(Bis) = ?2 "
                "OR (date(Bis) > ?1 AND date(Bis) < ?2))) "
                "ORDER BY Zimmernummer"),
            {anreise, abreise});
        int index = 1;
        for (; !rs.eof(); rs.moveNext()) {
            const db::Field neue = rs.field(QStringLiteral("NeueNummer"));
            if (neue.isNull() || neue.toString() == warteposition)
                continue;
            // Index 0 stays unused, so a list of 71 entries takes 70 rooms; one more ends the
            // search with an error, and the rooms entered so far remain.
            if (index >= int(frei.size()))
                throw db::DbError(db::ErrorKind::Other,
                                  QStringLiteral("Index außerhalb des gültigen Bereichs"));
            frei[index++] = neue.toString();
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

bool AngeboteBereinigen(const QDate& stichtag)
{
    bool ergebnis = false;
    try {
        db::Database& d = Arbeitsdatenbank();
        // The message says "vor dem", so it names the day after the key date, the same bound the
        // query uses: for the 5th it shows the 6th.
        const QString s = stichtag.addDays(1).toString(QStringLiteral("dd.MM.yyyy"));
        const QString titel = QStringLiteral("Angebotskonflikte");

        const QList<qint64> einzeln = angebote(d, stichtag, false);
        if (!einzeln.isEmpty()) {
            const MsgResult a = MsgBox(
                QStringLiteral("Es gibt noch Angebote, deren Anfangsdatum vor dem %1 beginnen. "
                               "Wählen Sie 'Ja', wenn diese Angebote in die Warteposition geschoben "
                               "werden sollen, wählen Sie 'Nein', wenn die Angebote per Hand "
                               "bearbeitet werden sollen.")
                    .arg(s),
                MsgButtons::YesNo, titel);
            if (a == MsgResult::Yes) {
                // One transaction for all offers, so a failure at one of them does not commit the
                // others. Setting Gelöscht also takes the offers out of the next search, which
                // asks for Gelöscht = 0.
                db::Transaction t(d);
                for (qint64 id : einzeln)
                    d.execute(QStringLiteral("UPDATE tblBelegung SET Gelöscht = ? WHERE ID = ?"),
                              {true, id});
                t.commit();
                rufe(Fenster().PlanAktualisieren);
            } else {
                ergebnis = true;
            }
        }

        const QList<qint64> block = angebote(d, stichtag, true);
        // This question comes whatever the answer to the first one was. The result is true as soon
        // as one of the two was answered No.
        if (!block.isEmpty()) {
            const MsgResult a = MsgBox(
                QStringLiteral("Es gibt noch Angebote, deren Anfangsdatum vor dem %1 beginnen und zu "
                               "einer Blockbuchung gehören. Wählen Sie 'Ja', wenn diese Angebote "
                               "endgültig gelöscht werden sollen, wählen Sie 'Nein', wenn die "
                               "Angebote per Hand bearbeitet werden sollen.")
                    .arg(s),
                MsgButtons::YesNo | MsgIcon::Critical, titel);
            if (a == MsgResult::Yes) {
                // These rows are really deleted, not marked, hence a second question with the
                // number of offers. Cancel leaves them in place and the result as it was.
                const MsgResult ok = MsgBox(
                    QStringLiteral("Achtung. Dieser Vorgang löscht %1 Angebote, die zu einer "
                                   "Blockbuchung gehören. Möchten Sie fortfahren?")
                        .arg(block.size()),
                    MsgButtons::OKCancel | MsgIcon::Critical, titel);
                if (ok == MsgResult::OK) {
                    // Each offer goes with its block-booking row, by key.
                    db::Transaction t(d);
                    for (qint64 id : block) {
                        d.execute(QStringLiteral("DELETE FROM tbBlockbuchung WHERE IDBelegung = ?"),
                                  {id});
                        d.execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {id});
                    }
                    t.commit();
                    rufe(Fenster().PlanAktualisieren);
                }
            } else {
                ergebnis = true;
            }
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    // After an error this can still be true, when the first question was answered No before the
    // second part failed.
    return ergebnis;
}

} // namespace kv
