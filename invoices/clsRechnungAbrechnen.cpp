/*
 * Answers whether a document is settled, books payments on it, and lists its payments and
 * reservations. Amounts are added and compared in whole cents and turned back into a double only
 * for storing or returning. The reading methods leave results in the object: the payment reader
 * fills dblSumme and sDatums, the reservation list sets MasterID, and each new call overwrites
 * them.
 */
#include "invoices/clsRechnungAbrechnen.h"

#include "common/Programm.h"
#include "common/RechnungsKopf.h"
#include "invoices/clsRechnung.h"
#include "platform/db/Database.h"

#include <QStringList>
#include <stdexcept>

namespace kv {

// Only the first line in Reihenfolge order decides; the other lines are not looked at, and a
// document without lines counts as not settled. A line points to an item or to a reservation,
// hence the two outer joins.
bool clsRechnungAbrechnen::RechnungIstAbgerechnet(qint32 idRechnung)
{
    const db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT p.AbgerechnetPo, b.Abgerechnet FROM tbRechnungen_zu_Posten z "
                       "LEFT JOIN tbRePosten p ON z.IDPostenRe = p.IDRePosten "
                       "LEFT JOIN tblBelegung b ON z.IDBelegung = b.ID "
                       "WHERE z.IDRechnung = ? ORDER BY z.Reihenfolge LIMIT 1"),
        {idRechnung});
    if (r.eof())
        return false;
    // Only the value 1 counts as settled here; the 2 that a waiting reservation carries does not.
    if (!r.field(1).isNull() && r.field(1).toLongLong() == 1)
        return true;
    return r.field(0).toString() == QLatin1String("Ja");
}

QString clsRechnungAbrechnen::RechnungZahlart(qint32 idRechnung)
{
    return Arbeitsdatenbank()
        .scalar(QStringLiteral("SELECT Zahlart FROM tbRechnungen WHERE ReNummer = ?"), {idRechnung})
        .toString();
}

double clsRechnungAbrechnen::RechnungBrutto(qint32 idRechnung)
{
    return Arbeitsdatenbank()
        .scalar(QStringLiteral("SELECT BetragBrutto FROM tbRechnungen WHERE ReNummer = ?"), {idRechnung})
        .toDouble();
}

// Betrag 0 means "pay what is left", and the amount found is written back to it. With
// GezeigterRest given, the payment is booked only if that figure still equals the current rest.
bool clsRechnungAbrechnen::Bezahlen(const QDate& Zahldatum, const QString& Zahlart, qint32 idRechnung,
                                    qint32 IDBelegung, double& Betrag, double* GezeigterRest)
{
    if (!Zahldatum.isValid())
        throw std::invalid_argument("Bitte geben Sie ein gültiges Zahldatum ein.");
    db::Database& d = Arbeitsdatenbank();
    {
        // The rest is read inside the write transaction: a second
        // workstation settling the same invoice waits for this one and then
        // finds nothing left to pay.
        db::Transaction t(d);
        qint64 cent = db::money::cents(Betrag);
        if (cent == 0 || GezeigterRest) {
            // A separate object does the summing, so dblSumme and sDatums of this one keep their
            // values.
            clsRechnungAbrechnen bisher;
            bisher.BisHerigeZahlungenProRechnung(idRechnung);
            // Gross 120.00 with 50.00 already paid leaves 7000 cents, so Betrag 0 becomes 70.00.
            // Had the caller shown 90.00, GezeigterRest would be set to 70.00 and nothing booked.
            const qint64 rest = db::money::cents(RechnungBrutto(idRechnung)) - db::money::cents(bisher.dblSumme);
            if (GezeigterRest && db::money::cents(*GezeigterRest) != rest) {
                *GezeigterRest = double(rest) / 100.0;
                return false;
            }
            if (cent == 0) {
                cent = rest;
                Betrag = double(cent) / 100.0;
            }
        }
        // With nothing left to pay no row is written, yet the call still returns true. A
        // reservation of 0 is stored as Null.
        if (cent != 0)
            d.execute(QStringLiteral("INSERT INTO tbZahlung (ZahlDatum, Zahlart, Betrag, IdRechnung, WasBezahlt, "
                                     "IdBelegung) VALUES (?, ?, ?, ?, 'Gesamtzahlung', ?)"),
                      {Zahldatum, Zahlart, double(cent) / 100.0, idRechnung,
                       IDBelegung != 0 ? QVariant(IDBelegung) : QVariant()});
        t.commit();
    }
    // Set only after the commit, so a failed or refused payment does not change the payment kind
    // held program-wide.
    RechnungGlobal().RechZahlart = Zahlart;
    Rechnungskopf().cboZahlart = Zahlart;
    return true;
}

// The query must deliver the payment date in column 1 and the amount in column 2. Both results are
// cleared first and filled only after the last row, so an exception on the way leaves them empty
// and 0.
void clsRechnungAbrechnen::zahlungenLesen(const QString& sql, const QList<QVariant>& werte)
{
    sDatums.clear();
    dblSumme = 0;
    qint64 cent = 0;
    QStringList daten;
    for (db::Recordset r = Arbeitsdatenbank().openRecordset(sql, werte); !r.eof(); r.moveNext()) {
        const QDate datum = r.field(1).toDate();
        // Skipping such a row would make the sum too low and the rest in Bezahlen too high, so the
        // whole reading stops instead.
        if (!datum.isValid() || r.field(2).isNull())
            throw std::invalid_argument("Eine Zahlung ohne Datum oder Betrag kann nicht berechnet werden.");
        daten << datum.toString(QStringLiteral("dd.MM.yyyy"));
        cent += db::money::cents(r.field(2).toDouble());
    }
    sDatums = daten.join(QStringLiteral(", "));
    dblSumme = double(cent) / 100.0;
}

void clsRechnungAbrechnen::BisHerigeZahlungenProRechnung(qint32 idRechnung)
{
    zahlungenLesen(QStringLiteral("SELECT IdRechnung, ZahlDatum, Betrag, IdBelegung FROM tbZahlung "
                                  "WHERE IdRechnung = ? ORDER BY IDZahlung"),
                   {idRechnung});
}

QString clsRechnungAbrechnen::AlleIDBelegungenEinerRechnung(qint32 idRechnung)
{
    return AlleIDBelegungenEinerRechnung(idRechnung, Arbeitsdatenbank());
}

// Takes the database as a parameter so that a caller can run it on the connection it is already
// working with.
QString clsRechnungAbrechnen::AlleIDBelegungenEinerRechnung(qint32 idRechnung, db::Database& d)
{
    MasterID = 0;
    QStringList ids;
    // Lines outside block bookings first, then the master, then the members.
    for (db::Recordset r = d.openRecordset(
             QStringLiteral("SELECT z.IDBelegung FROM tbRechnungen r "
                            "JOIN tbRechnungen_zu_Posten z ON r.ReNummer = z.IDRechnung "
                            "LEFT JOIN tbBlockbuchung bb ON z.IDBelegung = bb.IDBelegung "
                            "WHERE r.ReNummer = ? AND z.IDBelegung <> 0 "
                            "ORDER BY bb.Master IS NOT NULL, bb.Master = 0, z.Reihenfolge"),
             {idRechnung});
         !r.eof(); r.moveNext()) {
        // The first id in the sort order becomes MasterID. With reservation 7 outside a block,
        // master 4 and member 5, the list starts "7,4,5" and MasterID is 7; without 7 it would be
        // 4. A document holding only items leaves it 0.
        if (ids.isEmpty())
            MasterID = qint32(r.field(0).toLongLong());
        ids << QString::number(r.field(0).toLongLong());
    }
    // The reservations of the overnight shares on the document.
    for (db::Recordset r = d.openRecordset(
             QStringLiteral("SELECT DISTINCT p.IDBelegung FROM tbRechnungen_zu_Posten z "
                            "JOIN tbRePosten p ON z.IDPostenRe = p.IDRePosten "
                            "WHERE z.IDRechnung = ? AND p.IST_Belegung = 'Y' ORDER BY p.IDBelegung"),
             {idRechnung});
         !r.eof(); r.moveNext())
        ids << QString::number(r.field(0).toLongLong());
    // DISTINCT works only within the second query, so a reservation with its own line and an
    // overnight share appears twice. No hits give an empty text.
    return ids.join(u',');
}

} // namespace kv
