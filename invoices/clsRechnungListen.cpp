// The payment list of a document or a reservation.
#include "invoices/Beleglisten.h"
#include "invoices/clsRechnung.h"

#include "common/Programm.h"
#include "platform/db/Database.h"

#include <map>

namespace kv {

std::vector<ZahlungsListenEintrag>& ZahlungsListe()
{
    static std::vector<ZahlungsListenEintrag> liste(1);
    return liste;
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

} // namespace kv
