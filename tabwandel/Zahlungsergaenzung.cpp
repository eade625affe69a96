/*
 * Fills in the reservation of payments that name only their invoice. The overload with a path
 * opens the database and reports failures; the one with a database collects the open invoices,
 * gets a map from invoice to reservation and writes it in one transaction. kOffeneRechnungen
 * defines which payments are open and the UPDATE repeats that condition, so the two have to be
 * changed together.
 */
#include "tabwandel/Zahlungsergaenzung.h"

#include "tabwandel/Tabwandel.h"
#include "tabwandel/Updatelauf.h"

#include "platform/Messages.h"

namespace kv::tabwandel {

namespace {

// The invoices that have a payment naming no reservation.
const QString kOffeneRechnungen = QStringLiteral(
    "SELECT IdRechnung FROM tbZahlung WHERE IdRechnung IS NOT NULL AND (IdBelegung IS NULL OR IdBelegung = 0)");

} // namespace

// The comparisons in the first ORDER BY give 0 or 1, and 0 sorts first. A line without a block row
// gets 0 and leads; a block line with Master 1 gets 1 and 0, one with Master 0 gets 1 and 1, so
// the master comes before the others. Reihenfolge settles ties.
QHash<qint64, qint64> ReservierungenDerRechnungen(db::Database& d)
{
    QHash<qint64, qint64> ergebnis;
    // The reservation lines in the order AlleIDBelegungenEinerRechnung reads
    // them; the first line of each invoice wins.
    d.forEachRow(QStringLiteral("SELECT z.IDRechnung, z.IDBelegung FROM tbRechnungen r "
                                "JOIN tbRechnungen_zu_Posten z ON r.ReNummer = z.IDRechnung "
                                "LEFT JOIN tbBlockbuchung bb ON z.IDBelegung = bb.IDBelegung "
                                "WHERE z.IDBelegung <> 0 AND z.IDRechnung IN (")
                     + kOffeneRechnungen
                     + QStringLiteral(") ORDER BY z.IDRechnung, bb.Master IS NOT NULL, bb.Master = 0, z.Reihenfolge"),
                 {}, [&](const db::Row& r) {
                     const qint64 rechnung = r.integer(0);
                     if (!ergebnis.contains(rechnung))
                         ergebnis.insert(rechnung, r.integer(1));
                 });
    // Invoices without a reservation line: the reservation of the first
    // item line (an item without one gives 0).
    d.forEachRow(QStringLiteral("SELECT z.IDRechnung, p.IDBelegung FROM tbRechnungen_zu_Posten z "
                                "JOIN tbRePosten p ON z.IDPostenRe = p.IDRePosten "
                                "WHERE z.IDRechnung IN (")
                     + kOffeneRechnungen + QStringLiteral(") ORDER BY z.IDRechnung, z.Reihenfolge"),
                 {}, [&](const db::Row& r) {
                     const qint64 rechnung = r.integer(0);
                     // Leaves the results of the first query alone. A first item line without a
                     // reservation is stored as 0, so a later item line of that invoice cannot
                     // take its place.
                     if (!ergebnis.contains(rechnung))
                         ergebnis.insert(rechnung, r.isNull(1) ? 0 : r.integer(1));
                 });
    return ergebnis;
}

qint64 ZahlungenBelegungErgaenzen(db::Database& d)
{
    QList<qint64> rechnungen;
    d.forEachRow(QStringLiteral("SELECT DISTINCT IdRechnung FROM (") + kOffeneRechnungen
                     + QStringLiteral(") ORDER BY IdRechnung"),
                 {}, [&](const db::Row& r) { rechnungen.append(r.integer(0)); });
    if (rechnungen.isEmpty())
        return 0;
    // Worked out before the writing starts, because the updates can take invoices out of the set
    // that kOffeneRechnungen selects.
    const QHash<qint64, qint64> belegungen = ReservierungenDerRechnungen(d);
    qint64 geschrieben = 0;
    db::Transaction t(d);
    // An invoice missing from the map gets 0, and its payments are counted as written too.
    for (const qint64 rechnung : std::as_const(rechnungen))
        geschrieben += d.execute(QStringLiteral("UPDATE tbZahlung SET IdBelegung = ? WHERE IdRechnung = ? "
                                                "AND (IdBelegung IS NULL OR IdBelegung = 0)"),
                                 {belegungen.value(rechnung, 0), rechnung});
    t.commit();
    return geschrieben;
}

void ZahlungenBelegungErgaenzen(const QString& pfad)
{
    try {
        // The link database reaches the central tables through its links.
        db::DatabasePtr d = pfad == Tw().PfadLokal
                                ? db::Workspace::instance().openLinkDatabase(pfad, Kennwort())
                                : db::Workspace::instance().openDatabase(pfad, Kennwort());
        // The argument is a db::Database, so this picks the overload above and does not call
        // itself.
        ZahlungenBelegungErgaenzen(*d);
    } catch (const ProgrammEnde&) {
        throw;
    } catch (...) {
        const Fehler f = AktuellerFehler();
        MsgBox(FehlerText(f), MsgButtons::OK | MsgIcon::Information, QStringLiteral("Zahlungen ergänzen"));
    }
}

} // namespace kv::tabwandel
