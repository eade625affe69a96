// Settled and paid states of one reservation, as the reservation editor
// shows them on its two status buttons.
#include "invoices/clsRechnung.h"

#include "common/Programm.h"
#include "platform/db/Database.h"

namespace kv {

namespace {

// Payments assigned to the invoice add up to its gross amount (an invoice
// of 0 without payments counts as paid).
bool RechnungBezahlt(db::Database& d, qint64 reNummer)
{
    const QVariant brutto =
        d.scalar(QStringLiteral("SELECT BetragBrutto FROM tbRechnungen WHERE ReNummer = ?"), {reNummer});
    const double b = brutto.isValid() ? brutto.toDouble() : 0.0;
    const QVariant summe =
        d.scalar(QStringLiteral("SELECT SUM(Betrag) FROM tbZahlung WHERE IdRechnung = ?"), {reNummer});
    if (!summe.isValid() || summe.isNull())
        return db::money::equal(b, 0);
    return db::money::equal(summe.toDouble(), b);
}

bool gibtEs(db::Database& d, const QString& sql, const db::Params& p)
{
    return d.scalar(sql, p).isValid();
}

} // namespace

bool clsRechnung::offenePosten(qint32 IDBelegung, qint32 auslassen, bool mitBelegung)
{
    db::Database& d = Arbeitsdatenbank();
    if (gibtEs(d, QStringLiteral("SELECT 1 FROM tbRePosten WHERE IDBelegung = ? AND (AbgerechnetPo IS NULL "
                                 "OR AbgerechnetPo IN ('', 'Nein', 'Warten')) LIMIT 1"),
               {IDBelegung}))
        return true;
    if (!mitBelegung)
        return false;
    return gibtEs(d, QStringLiteral("SELECT 1 FROM tblBelegung WHERE ID = ? AND ID <> ? "
                                    "AND (Abgerechnet IS NULL OR Abgerechnet <> 1)"),
                  {IDBelegung, auslassen});
}

bool clsRechnung::BelegungAbgerechnet(const QString& IDListe)
{
    db::Database& d = Arbeitsdatenbank();
    bool irgendeine = false;
    for (const QString& teil : IDListe.split(u',')) {
        bool ok = false;
        const qint64 id = teil.trimmed().toLongLong(&ok);
        if (!ok || id == 0)
            continue;
        irgendeine = true;
        if (gibtEs(d, QStringLiteral("SELECT 1 FROM tblBelegung WHERE ID = ? AND IST_Geteilt = 'Y'"), {id}))
            continue;
        if (!gibtEs(d, QStringLiteral("SELECT 1 FROM tbRechnungen_zu_Posten z JOIN tbRechnungen r "
                                      "ON r.ReNummer = z.IDRechnung WHERE z.IDBelegung = ? "
                                      "AND r.IST_Rechnung = 'R' LIMIT 1"),
                    {id}))
            return false;
    }
    return irgendeine;
}

bool clsRechnung::NochNichtBezEinzReservierung(qint32 IDBelegung)
{
    db::Database& d = Arbeitsdatenbank();
    if (gibtEs(d, QStringLiteral("SELECT 1 FROM tbRePosten WHERE IDBelegung = ? "
                                 "AND (AbgerechnetPo IS NULL OR AbgerechnetPo <> 'Ja') LIMIT 1"),
               {IDBelegung}))
        return true;
    if (gibtEs(d, QStringLiteral("SELECT 1 FROM tblBelegung WHERE ID = ? AND Abgerechnet IN (0, 2) "
                                 "AND (Belegungsart IS NULL OR Belegungsart <> ?)"),
               {IDBelegung, AngebotsID}))
        return true;

    // Overnight items: each needs a payment matching its invoice.
    for (db::Recordset p = d.openRecordset(
             QStringLiteral("SELECT p.IDRePosten, z.IDRechnung FROM tbRePosten p LEFT JOIN "
                            "tbRechnungen_zu_Posten z ON z.IDPostenRe = p.IDRePosten "
                            "WHERE p.IDBelegung = ? AND p.IST_Belegung = 'Y'"),
             {IDBelegung});
         !p.eof(); p.moveNext()) {
        if (p.field(1).isNull())
            return true;
        const qint64 re = p.field(1).toLongLong();
        if (!gibtEs(d, QStringLiteral("SELECT 1 FROM tbZahlung WHERE IdRechnung = ? LIMIT 1"), {re})
            || !RechnungBezahlt(d, re))
            return true;
    }

    // Invoices of the reservation, directly or through its items.
    for (db::Recordset r = d.openRecordset(
             QStringLiteral("SELECT DISTINCT IDRechnung FROM tbRechnungen_zu_Posten WHERE IDBelegung = ? "
                            "OR IDPostenRe IN (SELECT IDRePosten FROM tbRePosten WHERE IDBelegung = ?)"),
             {IDBelegung, IDBelegung});
         !r.eof(); r.moveNext())
        if (!r.field(0).isNull() && !RechnungBezahlt(d, r.field(0).toLongLong()))
            return true;
    return false;
}

} // namespace kv
