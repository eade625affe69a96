// The payment list of a document or a reservation and the invoice lists of
// the payment windows.
#include "invoices/Beleglisten.h"
#include "invoices/clsRechnung.h"

#include "common/Programm.h"
#include "invoices/Zahlungspruefung.h"
#include "platform/db/Database.h"

#include <map>

namespace kv {

std::vector<ZahlungsListenEintrag>& ZahlungsListe()
{
    static std::vector<ZahlungsListenEintrag> liste(1);
    return liste;
}

int ZahlungsListeAnzahl()
{
    return int(ZahlungsListe().size()) - 1;
}

std::vector<RechnungsListenEintrag>& RechnungsListe()
{
    static std::vector<RechnungsListenEintrag> liste(1);
    return liste;
}

int RechnungsListeAnzahl()
{
    return int(RechnungsListe().size()) - 1;
}

namespace {

// The first entry of a build replaces the empty entry 0, every further one
// is appended.
template <typename Liste, typename Eintrag>
void aufnehmen(Liste& liste, bool& erster, Eintrag&& e)
{
    if (erster)
        liste.front() = std::forward<Eintrag>(e);
    else
        liste.push_back(std::forward<Eintrag>(e));
    erster = false;
}

// Adds the document when it is an invoice (kind "R" or "Y") with an
// existing recipient and not yet in the list.
void RechnungInListeAufnehmen(db::Database& d, qint64 id, bool& erster)
{
    std::vector<RechnungsListenEintrag>& liste = RechnungsListe();
    if (!erster) {
        for (const RechnungsListenEintrag& e : liste)
            if (e.ReNummer == id)
                return;
    }
    const db::Recordset rs = d.openRecordset(
        QStringLiteral("SELECT r.ReNummer, a.FirstName, a.LastName, a.City, r.DatumRe, r.BetragBrutto, "
                       "r.Rabatt_Proz, r.Rabatt_Betrag, r.Rabatt_Bezeichnung, r.ReNummer_eigen "
                       "FROM tbRechnungen r JOIN Address a ON a.ID = r.IDAdresseRe "
                       "WHERE r.ReNummer = ? AND r.IST_Rechnung IN ('R', 'Y')"),
        {id});
    if (rs.eof())
        return;
    RechnungsListenEintrag e;
    e.ReNummer = qint32(rs.field(0).toLongLong());
    e.Vorname = rs.field(1).toString();
    e.Nachname = rs.field(2).toString();
    e.Ort = rs.field(3).toString();
    e.DatumRe = rs.field(4).toDate();
    e.BetragBrutto = rs.field(5).toDouble();
    e.RabattProzent = rs.field(6).toDouble();
    e.RabattBetrag = rs.field(7).toDouble();
    e.RabattBezeichnung = rs.field(8).toString();
    e.Renummer_eigen = rs.field(9).toString();
    aufnehmen(liste, erster, std::move(e));
}

QList<qint64> ids(db::Database& d, const QString& sql, const db::Params& p)
{
    QList<qint64> l;
    d.forEachRow(sql, p, [&](const db::Row& r) { l << r.integer(0); });
    return l;
}

} // namespace

void clsRechnung::ZahlungenAuflisten(qint32 idRechnung)
{
    std::vector<ZahlungsListenEintrag>& liste = ZahlungsListe();
    liste.assign(1, ZahlungsListenEintrag{});
    bool erster = true;
    // Payments without reservation, or whose reservation or room is gone,
    // are listed too (with an empty room, after the others): the printed
    // invoice must not ask again for money already paid.
    Arbeitsdatenbank().forEachRow(
        QStringLiteral("SELECT z.IDZahlung, zi.NeueNummer, z.ZahlDatum, z.Betrag, z.Zahlart, z.WasBezahlt "
                       "FROM tbZahlung z LEFT JOIN tblBelegung b ON b.ID = z.IdBelegung "
                       "LEFT JOIN tbZimmernummern zi ON zi.Zimmernummer = b.Zimmernummer "
                       "WHERE z.IdRechnung = ? "
                       "ORDER BY zi.NeueNummer IS NULL, zi.NeueNummer, z.ZahlDatum, z.IDZahlung"),
        {idRechnung}, [&](const db::Row& r) {
            ZahlungsListenEintrag e;
            e.IdZahlung = qint32(r.integer(0));
            e.Neuenummer = r.text(1);
            e.ZahlDatum = r.date(2);
            e.Betrag = r.real(3);
            e.Zahlart = r.text(4);
            e.WasBezahlt = r.text(5);
            aufnehmen(liste, erster, std::move(e));
        });
}

void clsRechnung::ZahlungenAuflisten_Belegung(qint32 IDBelegung)
{
    std::vector<ZahlungsListenEintrag>& liste = ZahlungsListe();
    liste.assign(1, ZahlungsListenEintrag{});
    // Summed per day in whole cents; a day whose payments cancel out is left out.
    std::map<QDate, qint64> tage;
    Arbeitsdatenbank().forEachRow(
        QStringLiteral("SELECT ZahlDatum, Betrag FROM tbZahlung WHERE IdBelegung = ?"), {IDBelegung},
        [&](const db::Row& r) { tage[r.date(0)] += db::money::cents(r.real(1)); });
    bool erster = true;
    for (const auto& [tag, cent] : tage) {
        if (cent == 0)
            continue;
        ZahlungsListenEintrag e;
        e.ZahlDatum = tag;
        e.Betrag = double(cent) / 100.0;
        aufnehmen(liste, erster, std::move(e));
    }
}

QString clsRechnung::AlleRechnungen(const QString& IDBelegung)
{
    RechnungsListe().assign(1, RechnungsListenEintrag{});
    const QList<qint64> belegungen = zahlung::IDListe(IDBelegung);
    const QString in = zahlung::Platzhalter(belegungen.size());
    const db::Params werte = zahlung::Werte(belegungen);
    db::Database& d = Arbeitsdatenbank();
    bool erster = true;
    // Invoices with lines of the reservations first, then those holding only
    // their items; each in date order, each invoice once.
    for (qint64 id : ids(d,
                         QStringLiteral("SELECT r.ReNummer FROM tbRechnungen r WHERE r.IST_Rechnung = 'R' AND "
                                        "EXISTS (SELECT 1 FROM tbRechnungen_zu_Posten z WHERE z.IDRechnung = "
                                        "r.ReNummer AND z.IDBelegung IN (%1)) ORDER BY r.DatumRe, r.ReNummer")
                             .arg(in),
                         werte))
        RechnungInListeAufnehmen(d, id, erster);
    for (qint64 id : ids(d,
                         QStringLiteral("SELECT r.ReNummer FROM tbRechnungen r WHERE r.IST_Rechnung = 'R' AND "
                                        "EXISTS (SELECT 1 FROM tbRechnungen_zu_Posten z JOIN tbRePosten p ON "
                                        "p.IDRePosten = z.IDPostenRe WHERE z.IDRechnung = r.ReNummer AND "
                                        "z.IDPostenRe <> 0 AND p.IDBelegung IN (%1)) ORDER BY r.DatumRe, r.ReNummer")
                             .arg(in),
                         werte))
        RechnungInListeAufnehmen(d, id, erster);
    return QString();
}

QString clsRechnung::AlleRechnungenADR(QString& IDRechnungen)
{
    RechnungsListe().assign(1, RechnungsListenEintrag{});
    if (IDRechnungen.isEmpty())
        IDRechnungen = QStringLiteral("0");
    const QList<qint64> belege = zahlung::IDListe(IDRechnungen);
    db::Database& d = Arbeitsdatenbank();
    bool erster = true;
    for (qint64 id : ids(d,
                         QStringLiteral("SELECT ReNummer FROM tbRechnungen WHERE ReNummer IN (%1) "
                                        "ORDER BY DatumRe DESC, ReNummer DESC")
                             .arg(zahlung::Platzhalter(belege.size())),
                         zahlung::Werte(belege)))
        RechnungInListeAufnehmen(d, id, erster);
    return QString();
}

} // namespace kv
