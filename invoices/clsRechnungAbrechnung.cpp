// Settled states of reservations and items: open items, reservations on
// invoices, unassigned payments, and the waiting state.
#include "invoices/clsRechnung.h"

#include "common/Programm.h"
#include "invoices/Zahlungspruefung.h"
#include "platform/Busy.h"
#include "platform/db/Database.h"

namespace kv {

using namespace zahlung;

namespace {

// The callers select the constant 1, so an invalid scalar can only mean that no row matched, and
// no stored Null can be mistaken for a missing row.
bool gibtEs(db::Database& d, const QString& sql, const db::Params& p)
{
    return d.scalar(sql, p).isValid();
}

} // namespace

// An open item answers True at once, whatever the flags say. The reservation's own state is looked
// at only after that.
bool clsRechnung::offenePosten(qint32 IDBelegung, qint32 AbzuRechnendeBelegung, bool ZweiteBedingung)
{
    db::Database& d = Arbeitsdatenbank();
    if (gibtEs(d, QStringLiteral("SELECT 1 FROM tbRePosten WHERE IDBelegung = ? AND (AbgerechnetPo IS NULL "
                                 "OR AbgerechnetPo IN ('', 'Nein', 'Warten')) LIMIT 1"),
               {IDBelegung}))
        return true;
    // Without ZweiteBedingung and without a reservation to settle, the items alone decide.
    if (!ZweiteBedingung && AbzuRechnendeBelegung == 0)
        return false;
    // The reservation being settled does not count as open against itself. Null in Abgerechnet is
    // not open here, although Null in AbgerechnetPo is open above; the 0 and 2 that
    // WartenNeinSetzen writes both count as open.
    return IDBelegung != AbzuRechnendeBelegung
           && gibtEs(d, QStringLiteral("SELECT 1 FROM tblBelegung WHERE ID = ? AND Abgerechnet IS NOT NULL "
                                       "AND Abgerechnet <> 1"),
                     {IDBelegung});
}

bool clsRechnung::BelegungAbgerechnet(const QString& IDListe)
{
    QList<qint64> ids = zahlung::IDListe(IDListe);
    // Zeros go before the test for emptiness: the query looks for a counterexample, so a list of
    // "0" alone would find none and be answered with True.
    ids.removeAll(0);
    if (ids.isEmpty())
        return false;
    // A reservation considered (existing, not split) that has no line, or a
    // line on anything but an invoice (an offer, a confirmation, a document
    // of kind "Y" or a missing one), makes the answer no.
    return !gibtEs(Arbeitsdatenbank(), QStringLiteral(
                            "SELECT 1 FROM tblBelegung b WHERE b.ID IN (%1) "
                            "AND (b.IST_Geteilt IS NULL OR b.IST_Geteilt <> 'Y') "
                            "AND (NOT EXISTS (SELECT 1 FROM tbRechnungen_zu_Posten z WHERE z.IDBelegung = b.ID) "
                            "OR EXISTS (SELECT 1 FROM tbRechnungen_zu_Posten z LEFT JOIN tbRechnungen r "
                            "ON r.ReNummer = z.IDRechnung WHERE z.IDBelegung = b.ID "
                            "AND (r.IST_Rechnung IS NULL OR r.IST_Rechnung <> 'R'))) LIMIT 1")
                            .arg(Platzhalter(ids.size())),
                   Werte(ids));
}

// One invoice line is enough to close an item here, even if it also stands on an offer.
// BelegungAbgerechnet is stricter, as there a single line on another kind of document decides
// against the reservation.
bool clsRechnung::ZusatzpostenOffen(const QString& IDListe)
{
    const QList<qint64> ids = zahlung::IDListe(IDListe);
    return gibtEs(Arbeitsdatenbank(), QStringLiteral("SELECT 1 FROM tbRePosten p WHERE p.IDBelegung IN (%1) AND NOT EXISTS "
                                      "(SELECT 1 FROM tbRechnungen_zu_Posten z JOIN tbRechnungen r "
                                      "ON r.ReNummer = z.IDRechnung WHERE z.IDPostenRe = p.IDRePosten "
                                      "AND r.IST_Rechnung = 'R') LIMIT 1")
                           .arg(Platzhalter(ids.size())),
                  Werte(ids));
}

// A payment counts as unassigned while its IdRechnung is Null, and one such payment on one of the
// reservations is enough.
bool clsRechnung::NochNichtZugeordneteZahlungen(const QString& strIDBelegungen)
{
    const QList<qint64> ids = zahlung::IDListe(strIDBelegungen);
    return gibtEs(Arbeitsdatenbank(), QStringLiteral("SELECT 1 FROM tbZahlung WHERE IdBelegung IN (%1) AND IdRechnung IS NULL LIMIT 1")
                           .arg(Platzhalter(ids.size())),
                  Werte(ids));
}

void clsRechnung::WartenNeinSetzen(qint32 IDBelegung, qint32 IDPosten, const QString& WartenOderNein)
{
    db::Database& d = Arbeitsdatenbank();
    // A reservation number takes precedence and IDPosten is then ignored. The reservation stores a
    // number, 0 for "Nein" and 2 for other texts, while the item stores the text itself.
    if (IDBelegung != 0)
        d.execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = ? WHERE ID = ?"),
                  {WartenOderNein == QLatin1String("Nein") ? 0 : 2, IDBelegung});
    else
        d.execute(QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = ? WHERE IDRePosten = ?"),
                  {WartenOderNein, IDPosten});
    DoEvents();
}

} // namespace kv
