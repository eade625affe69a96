/*
 * Finds reservations and extra items that are marked as billed although no row in
 * tbRechnungen_zu_Posten links them, and takes the mark back. Counting and correcting share the
 * same two conditions, so the question shown to the user and the update follow one rule. The
 * remaining functions are small helpers for link checks, status changes, message texts, net
 * amounts and the reservation text.
 */
#include "invoices/Statuspruefung.h"

#include "common/Programm.h"
#include "platform/db/Database.h"

namespace kv {

namespace {

// The condition of a stale mark, for one row, as a WHERE clause on its table.
const QString kBelegungOhneZeile = QStringLiteral(
    "ID = ? AND Abgerechnet = 1 AND COALESCE(IST_Geteilt, '') <> 'Y' "
    "AND NOT EXISTS (SELECT 1 FROM tbRechnungen_zu_Posten z WHERE z.IDBelegung = tblBelegung.ID)");
// The subquery refers to tbRePosten by name, so this clause fits only statements on that table.
const QString kPostenOhneZeile = QStringLiteral(
    "IDRePosten = ? AND AbgerechnetPo = 'Ja' "
    "AND NOT EXISTS (SELECT 1 FROM tbRechnungen_zu_Posten z WHERE z.IDPostenRe = tbRePosten.IDRePosten)");

} // namespace

// Entries with ID 0 are skipped. An entry listed twice counts twice here, while StatusKorrigieren
// counts it once, as its second update no longer matches.
int StatusFehlerZaehlen(const std::vector<Statuszeile>& Zeilen)
{
    db::Database& d = Arbeitsdatenbank();
    int n = 0;
    for (const Statuszeile& z : Zeilen) {
        if (z.ID == 0)
            continue;
        // COALESCE in the reservation condition matters: a Null IST_Geteilt compared directly
        // would drop the row.
        const QString sql = z.Reservierung ? QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE ") + kBelegungOhneZeile
                                           : QStringLiteral("SELECT COUNT(*) FROM tbRePosten WHERE ") + kPostenOhneZeile;
        n += int(d.scalar(sql, {z.ID}).toLongLong());
    }
    return n;
}

// Each update tests the condition again, so a row linked since the count keeps its mark. All
// changes are committed together.
int StatusKorrigieren(const std::vector<Statuszeile>& Zeilen)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    qint64 n = 0;
    for (const Statuszeile& z : Zeilen) {
        if (z.ID == 0)
            continue;
        n += z.Reservierung
                 ? d.execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 0 WHERE ") + kBelegungOhneZeile, {z.ID})
                 : d.execute(QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = 'Nein' WHERE ") + kPostenOhneZeile,
                             {z.ID});
    }
    t.commit();
    return int(n);
}

QString StatusFrage(int Anzahl)
{
    return QStringLiteral("Es ") + (Anzahl == 1 ? QStringLiteral("ist ") : QStringLiteral("sind "))
        + QString::number(Anzahl) + u' ' + (Anzahl == 1 ? QStringLiteral("Eintrag") : QStringLiteral("Einträge"))
        + QStringLiteral(" betroffen. Möchten Sie den Status jetzt ändern?");
}

// Only existence matters: one row gives a valid value, no row an invalid one.
bool RechnungsverknuepfungVorhanden(qint64 ID, bool Reservierung)
{
    return Arbeitsdatenbank()
        .scalar(Reservierung ? QStringLiteral("SELECT 1 FROM tbRechnungen_zu_Posten WHERE IDBelegung = ? LIMIT 1")
                             : QStringLiteral("SELECT 1 FROM tbRechnungen_zu_Posten WHERE IDPostenRe = ? LIMIT 1"),
                {ID})
        .isValid();
}

QString InzwischenAbgerechnetText(const QString& betreff, bool rechnung)
{
    return betreff
           + (rechnung ? QStringLiteral(" inzwischen an einem anderen Arbeitsplatz in eine Rechnung übernommen.")
                       : QStringLiteral(" inzwischen an einem anderen Arbeitsplatz abgerechnet."))
           + QStringLiteral(" Ihre Änderungen wurden nicht gespeichert. Wenn Sie trotzdem noch etwas ändern möchten, "
                            "stornieren Sie zunächst die Rechnung.");
}

// "Ja" is fixed; "Nein" and "Warten" alternate, and any other text becomes "Nein".
QString StatusUmschalten(const QString& Status)
{
    if (Status == QStringLiteral("Ja"))
        return Status;
    return Status == QStringLiteral("Nein") ? QStringLiteral("Warten") : QStringLiteral("Nein");
}

// Satz is in percent: 50 at 19 gives 50 / 119 * 100, rounded to 42.02.
double BetragOhneMwSt(double Betrag, double Satz)
{
    return db::money::round2(Betrag / (Satz + 100) * 100);
}

// False means that no reservation has this ID.
bool ReservierungstextSpeichern(qint32 IDBelegung, const QString& Text)
{
    return Arbeitsdatenbank().execute(QStringLiteral("UPDATE tblBelegung SET Re_text = ? WHERE ID = ?"),
                                      {Text, IDBelegung})
        > 0;
}

} // namespace kv
