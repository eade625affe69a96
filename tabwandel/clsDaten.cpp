/*
 * Repairs data in two places: it marks standard VAT rates and makes address categories out of
 * marks found in the addresses. StandardMwstSetzen reads a start rate and follows the successors
 * in tbSteuerschluessel, all in one transaction, and shows a failure. KategorienEinrichten works
 * value by value with a transaction for each, so a database error costs one value or one field
 * only.
 */
#include "tabwandel/clsDaten.h"

#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "tabwandel/Tabwandel.h"
#include "tabwandel/clsTabFelder.h"

#include <QFileInfo>
#include <QSet>

namespace kv::tabwandel {

namespace {

// Both paths are made absolute before the comparison, so a relative spelling of PfadLokal still
// opens the link database with its links.
db::DatabasePtr oeffnen(const QString& pfad)
{
    auto& ws = db::Workspace::instance();
    const bool lokal = !pfad.isEmpty() && QFileInfo(pfad).absoluteFilePath() == QFileInfo(Tw().PfadLokal).absoluteFilePath();
    return lokal ? ws.openLinkDatabase(pfad, Kennwort()) : ws.openDatabase(pfad, Kennwort());
}

} // namespace

void clsDaten::StandardMwstSetzen(const QString& Datenbank)
{
    try {
        db::DatabasePtr db = oeffnen(Datenbank);
        const QVariant f1 = db->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'MWST'"));
        const QString satzText = f1.isValid() && !f1.isNull() ? f1.toString() : QString();
        if (satzText.isEmpty())
            return;
        std::optional<double> satz = parseGermanNumber(satzText.trimmed());
        if (!satz)
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"), 0, 13);
        db::Transaction t(*db);
        QSet<qint64> markiert;
        // Example: F1 is 16, its row names the row with 19 as successor, and that one names none.
        // The first pass marks 16 and goes on with 19, the second marks 19 and ends at the Null.
        while (*satz > 0) {
            db::Recordset rs = db->openRecordset(
                QStringLiteral("SELECT a.IDSteuerschluessel, b.Steuersatz FROM tbSteuerschluessel a "
                               "LEFT JOIN tbSteuerschluessel b ON a.IDNachfolger = b.IDSteuerschluessel "
                               "WHERE a.Steuersatz = ? ORDER BY a.IDSteuerschluessel"),
                {*satz});
            // A rate without a row ends the walk; the rows marked so far are kept, since each
            // break leads to the commit.
            if (rs.eof())
                break;
            const qint64 id = rs.field(0).toLongLong();
            // A chain that returns to a rate of this walk ends there.
            if (markiert.contains(id))
                break;
            db->execute(QStringLiteral("UPDATE tbSteuerschluessel SET Standard = 1 WHERE IDSteuerschluessel = ?"),
                        {id});
            markiert.insert(id);
            if (rs.field(1).isNull())
                break;
            const double nachfolger = rs.field(1).toDouble();
            // A successor with the same rate would only find the same row again.
            if (nachfolger == *satz)
                break;
            satz = nachfolger;
        }
        t.commit();
    } catch (const ProgrammEnde&) {
        throw;
    } catch (...) {
        MsgBox(AktuellerFehler().beschreibung, MsgButtons::OK);
    }
}

bool clsDaten::Eintragvorhanden(db::Database& db, const QString& Eintrag)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM tbAdresskategorie WHERE AdressKatName = ? LIMIT 1"), {Eintrag})
        .isValid();
}

void clsDaten::KategorienEinrichten()
{
    db::DatabasePtr db;
    try {
        db = db::Workspace::instance().openLinkDatabase(Tw().PfadLokal, Kennwort());
    } catch (const db::DbError&) {
        return;
    }
    // Field names cannot be bound as parameters; they go into the SQL text from this fixed list.
    static const char* const felder[] = {"Herkunft1",   "Herkunft2",   "Herkunft3",   "Herkunft4",   "Herkunft5",
                                         "BenutztVon1", "BenutztVon2", "BenutztVon3", "BenutztVon4", "BenutztVon5"};
    for (const char* feld : felder) {
        QStringList werte;
        try {
            const QString f = QString::fromLatin1(feld);
            db->forEachRow(QStringLiteral("SELECT DISTINCT %1 FROM Address WHERE %1 IS NOT NULL").arg(f), {},
                           [&](const db::Row& r) { werte << r.text(0); });
        } catch (const db::DbError&) {
            continue;
        }
        // The values are read completely before the first insert. The check runs again for each
        // one, so a value found in both Herkunft1 and BenutztVon3 gives one category.
        for (const QString& wert : std::as_const(werte)) {
            try {
                db::Transaction t(*db);
                if (!Eintragvorhanden(*db, wert))
                    db->execute(QStringLiteral("INSERT INTO tbAdresskategorie (AdressKatName) VALUES (?)"), {wert});
                t.commit();
            } catch (const db::DbError&) {
                // This value is skipped.
            }
        }
    }
}

} // namespace kv::tabwandel
