/*
 * Turns reservation list texts into bound ids and decides in whole cents whether documents and
 * overnight shares are paid. Platzhalter and Werte have to be fed from the same IDListe result, so
 * that a query gets as many values as it has marks. The two payment checks only read.
 */
#include "invoices/Zahlungspruefung.h"

#include <stdexcept>

namespace kv::zahlung {

QList<qint64> IDListe(const QString& liste)
{
    QList<qint64> ids;
    // An empty text splits into one empty entry, which throws, as does the end of "17,". A
    // returned list therefore has at least one id, as Platzhalter needs.
    for (const QString& teil : liste.split(u',')) {
        bool ok = false;
        const qint64 id = teil.trimmed().toLongLong(&ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("Die Liste der Kennungen enthält einen ungültigen Eintrag: \"%1\"")
                    .arg(teil.trimmed())
                    .toStdString());
        // A repeated id is bound once, in its first place: "17,23,17" gives 17, 23.
        if (!ids.contains(id))
            ids << id;
    }
    return ids;
}

QString Platzhalter(qsizetype n)
{
    QString s = QStringLiteral("?");
    for (qsizetype i = 1; i < n; ++i)
        s += QStringLiteral(", ?");
    return s;
}

db::Params Werte(const QList<qint64>& ids)
{
    db::Params p;
    for (qint64 id : ids)
        p << id;
    return p;
}

bool VollstBezahlt(db::Database& d, qint64 idRechnung)
{
    const QVariant brutto =
        d.scalar(QStringLiteral("SELECT BetragBrutto FROM tbRechnungen WHERE ReNummer = ?"), {idRechnung});
    const qint64 bruttoCent = brutto.isValid() && !brutto.isNull() ? db::money::cents(brutto.toDouble()) : 0;
    qint64 summe = 0;
    int anzahl = 0;
    for (db::Recordset z = d.openRecordset(
             QStringLiteral("SELECT Betrag FROM tbZahlung WHERE IdRechnung = ? AND Betrag IS NOT NULL"), {idRechnung});
         !z.eof(); z.moveNext(), ++anzahl)
        summe += db::money::cents(z.field(0).toDouble());
    // Payments of 60,00 and 40,00 on a gross of 100,00 compare 10000 with 10000 and count as paid;
    // an overpayment makes the two differ and gives false.
    return anzahl > 0 ? summe == bruttoCent : bruttoCent == 0;
}

bool UnbezahlterTeil(db::Database& d, qint64 IDBelegung)
{
    // The left joins keep a share that is on no document as a row with a null first field. A
    // reservation without overnight shares yields no row and gives false.
    for (db::Recordset t = d.openRecordset(
             QStringLiteral("SELECT z.IDRechnung, r.BetragBrutto FROM tbRePosten p "
                            "LEFT JOIN tbRechnungen_zu_Posten z ON z.IDPostenRe = p.IDRePosten "
                            "LEFT JOIN tbRechnungen r ON r.ReNummer = z.IDRechnung "
                            "WHERE p.IDBelegung = ? AND p.IST_Belegung = 'Y'"),
             {IDBelegung});
         !t.eof(); t.moveNext()) {
        if (t.field(0).isNull())
            return true;  // on no document
        const bool bruttoDa = !t.field(1).isNull();
        const qint64 brutto = db::money::cents(t.field(1).toDouble());
        db::Recordset z = d.openRecordset(
            QStringLiteral("SELECT Betrag FROM tbZahlung WHERE IdRechnung = ?"), {t.field(0).toLongLong()});
        if (z.eof())
            return true;  // its document has no payment
        // Part payments of 60,00 and 40,00 on a gross of 100,00 count as unpaid here, since 6000
        // already differs from 10000, while VollstBezahlt accepts them.
        for (; !z.eof(); z.moveNext())
            if (bruttoDa && !z.field(0).isNull() && db::money::cents(z.field(0).toDouble()) != brutto)
                return true;
    }
    return false;
}

} // namespace kv::zahlung
