// Payment state of a reservation's addresses (the plan's paid/open label and
// its status question).
#include "invoices/clsRechnung.h"

#include "common/Programm.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <stdexcept>

namespace kv {

namespace {

// An invoice counts as fully paid when the payments assigned to it add up to
// its gross amount, to the cent; one without any payment only when its gross
// amount is 0. Each payment is taken in whole cents before summing, so
// 3 x 29,90 is 89,70 and not 89,69999...
bool VollstaendigBezahlt(db::Database& d, qint64 reNummer, double brutto)
{
    db::Recordset zahlungen = d.openRecordset(
        QStringLiteral("SELECT Betrag FROM tbZahlung WHERE IdRechnung = ? AND Betrag IS NOT NULL"),
        {reNummer});
    qint64 cent = 0;
    for (; !zahlungen.eof(); zahlungen.moveNext())
        cent += db::money::cents(zahlungen.field(0).toDouble());
    return cent == db::money::cents(brutto);
}

} // namespace

bool clsRechnung::NochNichtBezahlt(qint32 IDBel)
{
    if (IDBel == 0)
        return true;
    try {
        db::Database& d = Arbeitsdatenbank();

        qint64 g = 0, b = 0;
        const db::Recordset res = d.openRecordset(
            QStringLiteral("SELECT GastID, IDAdressRechnung, Belegungsart, Abgerechnet "
                           "FROM tblBelegung WHERE ID = ?"),
            {IDBel});
        if (!res.eof()) {
            g = res.field(0).toLongLong();
            b = res.field(1).isNull() || res.field(1).toLongLong() == 0 ? g : res.field(1).toLongLong();
        }

        // Items billed to one of the addresses and not yet settled.
        if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM tbRePosten WHERE IDAdressePo IN (?, ?) "
                                    "AND AbgerechnetPo IN ('Nein', 'Warten')"),
                     {g, b})
                .toLongLong()
            > 0)
            return true;

        // The reservation itself is not settled (offers never are).
        if (!res.eof() && res.field(2).toLongLong() != AngebotsID && !res.field(3).isNull()
            && (res.field(3).toLongLong() == 0 || res.field(3).toLongLong() == 2))
            return true;

        // Invoices to one of the addresses that are not fully paid.
        const db::Recordset re = d.openRecordset(
            QStringLiteral("SELECT ReNummer, BetragBrutto FROM tbRechnungen WHERE IDAdresseRe IN (?, ?)"),
            {g, b});
        for (db::Recordset r = re; !r.eof(); r.moveNext())
            if (!VollstaendigBezahlt(d, r.field(0).toLongLong(), r.field(1).toDouble()))
                return true;

        // Another reservation of one of the addresses, as guest or as payer,
        // that is not settled.
        return d.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Belegungsart <> ? "
                                       "AND Abgerechnet IN (0, 2) AND (GastID IN (?, ?) "
                                       "OR IDAdressRechnung IN (?, ?))"),
                        {AngebotsID, g, b, g, b})
                   .toLongLong()
               > 0;
    } catch (const std::exception& e) {
        const auto* fehler = dynamic_cast<const db::DbError*>(&e);
        MsgBox(fehler ? fehler->description() : QString::fromUtf8(e.what()), MsgIcon::Information,
               Prog().Programmtitel);
        return false;
    }
}

} // namespace kv
