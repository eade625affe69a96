/*
 * Holds one vector for the whole process and fills it with a reservation's payments, one entry per
 * day in date order. A fill starts from the single blank entry and lets the first day overwrite
 * it, so a count of 0 means one day or none; a Betrag of 0 marks the empty case.
 */
#include "invoices/Zahlungsliste.h"

#include "common/Programm.h"
#include "invoices/clsRechnung.h"
#include "platform/db/Database.h"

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

void ZahlungsListeLeeren()
{
    ZahlungsListe().assign(1, ZahlungsListenEintrag{});
}

void clsRechnung::ZahlungenAuflisten_Belegung(qint32 IDBelegung)
{
    ZahlungsListeLeeren();
    db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT ZahlDatum, Sum(Betrag) FROM tbZahlung WHERE IdBelegung = ? "
                       "GROUP BY ZahlDatum ORDER BY ZahlDatum"),
        {IDBelegung});
    std::vector<ZahlungsListenEintrag>& liste = ZahlungsListe();
    bool erster = true;
    for (; !r.eof(); r.moveNext()) {
        const double summe = r.field(1).toDouble();
        // A payment and its refund on the same day cancel out, and such a day gets no entry.
        if (db::money::cents(summe) == 0)
            continue;
        if (!erster)
            liste.emplace_back();
        erster = false;
        liste.back().ZahlDatum = r.field(0).toDate();
        liste.back().Betrag = summe;
    }
}

} // namespace kv
