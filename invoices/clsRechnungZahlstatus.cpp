// Payment state: of a reservation's addresses (the plan's paid/open label and
// its status question), of one reservation (the reservation editor's paid
// button) and of one document.
#include "invoices/clsRechnung.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "invoices/Zahlungspruefung.h"
#include "invoices/clsDatenpflege.h"
#include "platform/db/Database.h"

#include <stdexcept>

namespace kv {

using zahlung::UnbezahlterTeil;
using zahlung::VollstBezahlt;

bool clsRechnung::NochNichtBezahlt(qint32 IDBel)
{
    if (IDBel == 0)
        return true;
    try {
        db::Database& d = Arbeitsdatenbank();

        // G the guest, B the billing address (the guest when empty); 0 and 0
        // for a missing reservation.
        qint64 g = 0, b = 0;
        const db::Recordset res = d.openRecordset(
            QStringLiteral("SELECT GastID, IDAdressRechnung, Belegungsart, Abgerechnet "
                           "FROM tblBelegung WHERE ID = ?"),
            {IDBel});
        if (!res.eof()) {
            g = res.field(0).toLongLong();
            b = res.field(1).isNull() || res.field(1).toLongLong() == 0 ? g : res.field(1).toLongLong();
        }

        // Documents left without lines would count as unpaid below; only the
        // documents of G and B are read, so only those are cleaned up.
        clsDatenpflege().ResteLoeschen(g, b);

        // Items of any reservation billed to G or B and not settled.
        if (d.scalar(QStringLiteral("SELECT 1 FROM tbRePosten WHERE IDAdressePo IN (?, ?) "
                                    "AND AbgerechnetPo IN ('Nein', 'Warten') LIMIT 1"),
                     {g, b})
                .isValid())
            return true;

        // The reservation itself is not settled (offers never count).
        if (!res.eof() && res.field(2).toLongLong() != AngebotsID && !res.field(3).isNull()
            && (res.field(3).toLongLong() == 0 || res.field(3).toLongLong() == 2))
            return true;

        if (UnbezahlterTeil(d, IDBel))
            return true;

        // Documents of any kind to G or B not fully paid.
        for (db::Recordset r = d.openRecordset(
                 QStringLiteral("SELECT ReNummer FROM tbRechnungen WHERE IDAdresseRe IN (?, ?)"), {g, b});
             !r.eof(); r.moveNext())
            if (!VollstBezahlt(d, r.field(0).toLongLong()))
                return true;

        // Another reservation (not an offer) of G or B, as guest or as payer,
        // not settled.
        return d.scalar(QStringLiteral("SELECT 1 FROM tblBelegung WHERE (GastID IN (?, ?) "
                                       "OR IDAdressRechnung IN (?, ?)) AND (Belegungsart IS NULL OR Belegungsart <> ?) "
                                       "AND Abgerechnet IN (0, 2) LIMIT 1"),
                        {g, b, g, b, AngebotsID})
            .isValid();
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

bool clsRechnung::NochNichtBezEinzReservierung(qint32 IDBelegung)
{
    if (IDBelegung == 0)
        return true;
    try {
        db::Database& d = Arbeitsdatenbank();

        // Documents left without lines are cleaned up first. Those of the
        // reservation's guest and billing address are enough: a document
        // without lines is never reached through the lines read below, and
        // the plan's payment state cleans up by address the same way. A pass
        // over every document would cost each save of the editor a read of
        // the whole document table.
        {
            const db::Recordset a = d.openRecordset(
                QStringLiteral("SELECT GastID, IDAdressRechnung FROM tblBelegung WHERE ID = ?"), {IDBelegung});
            if (!a.eof()) {
                const qint64 g = a.field(0).toLongLong();
                const qint64 b = a.field(1).isNull() || a.field(1).toLongLong() == 0 ? g : a.field(1).toLongLong();
                clsDatenpflege().ResteLoeschen(g, b);
            }
        }

        // An item whose state is set and not "Ja" (an empty state does not count).
        if (d.scalar(QStringLiteral("SELECT 1 FROM tbRePosten WHERE IDBelegung = ? AND AbgerechnetPo IS NOT NULL "
                                    "AND AbgerechnetPo NOT IN ('', 'Ja') LIMIT 1"),
                     {IDBelegung})
                .isValid())
            return true;

        // The reservation is not settled and is no offer.
        if (d.scalar(QStringLiteral("SELECT 1 FROM tblBelegung WHERE ID = ? AND Abgerechnet IN (0, 2) "
                                    "AND (Belegungsart IS NULL OR Belegungsart <> ?)"),
                     {IDBelegung, AngebotsID})
                .isValid())
            return true;

        if (UnbezahlterTeil(d, IDBelegung))
            return true;

        // Documents of every kind with a line of the reservation, then those
        // with a line of one of its items.
        for (const char* sql :
             {"SELECT DISTINCT IDRechnung FROM tbRechnungen_zu_Posten WHERE IDBelegung = ?",
              "SELECT DISTINCT z.IDRechnung FROM tbRePosten p JOIN tbRechnungen_zu_Posten z "
              "ON z.IDPostenRe = p.IDRePosten WHERE p.IDBelegung = ?"})
            for (db::Recordset r = d.openRecordset(QString::fromLatin1(sql), {IDBelegung}); !r.eof(); r.moveNext())
                if (!r.field(0).isNull() && !VollstBezahlt(d, r.field(0).toLongLong()))
                    return true;
        return false;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

bool clsRechnung::RechnungIstVollstBezahlt(qint32 idRechnung)
{
    return VollstBezahlt(Arbeitsdatenbank(), idRechnung);
}

} // namespace kv
