/*
 * Turns one stay into several overnight items that can be billed separately, and turns it back.
 * Splitting picks the nightly price or the lump sum, divides it in whole cents and writes one item
 * per share. The marks on the stay and on its items are the shared state: the split sets them, and
 * the undo relies on them to find the shares.
 */
#include "invoices/Aufteilung.h"

#include "common/Programm.h"
#include "common/clsMWST.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <cmath>

namespace kv {

int TeileAusAntwort(const QString& Antwort)
{
    const double wert = Val(Antwort);
    // Rounding still needs the second test: 0.5 passes here but rounds to 0, and 99.5 rounds to
    // 100. In between, 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(wert) || wert < 0.5 || wert > 99.5)
        return 0;
    const double n = std::nearbyint(wert);  // the default rounding: half to even
    return n >= 1 && n <= 99 ? int(n) : 0;
}

std::vector<double> Anteilspreise(double Betrag, int N)
{
    std::vector<double> l;
    if (N < 1)
        return l;
    const qint64 gesamt = db::money::cents(Betrag);
    // 100.00 in 3 shares gives 33.33, 33.33 and 33.34; 0.05 in 3 gives 0.02, 0.02 and 0.01.
    const qint64 teil = db::money::cents(Betrag / N);
    for (int i = 0; i < N - 1; ++i)
        l.push_back(double(teil) / 100);
    l.push_back(double(gesamt - teil * (N - 1)) / 100);
    return l;
}

std::function<void()>& AufteilungHaken()
{
    static std::function<void()> haken;
    return haken;
}

Teilungsergebnis AufteilungSchreiben(qint32 IDBelegung, int N, qint32 IDAdresse)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    db::Recordset r = d.openRecordset(
        QStringLiteral("SELECT IST_Geteilt, PreisProNacht, Preis, AnzahlÜbernachtungen, Von, Bis "
                       "FROM tblBelegung WHERE ID = ?"),
        {IDBelegung});
    if (r.eof())
        return Teilungsergebnis::Fehlt;
    if (r.field(0).toString() == QStringLiteral("Y"))
        return Teilungsergebnis::BereitsGeteilt;
    const double proNacht = r.field(1).toDouble();
    // A Null price reads as 0 and so also counts as a lump sum.
    const bool pauschal = db::money::cents(proNacht) == 0;
    const QDate von = r.field(4).toDate(), bis = r.field(5).toDate();
    int naechte = r.field(3).toInt();
    // Without a stored count the nights come from the dates: 3 May to 6 May gives 3.
    if (naechte <= 0 && von.isValid() && bis.isValid())
        naechte = int(von.daysTo(bis));
    const double menge = pauschal ? 1 : naechte;
    // Three nights at 80.00 in 2 shares become two items of 3 × 40.00, since the quantity already
    // carries the nights.
    const std::vector<double> preise = Anteilspreise(pauschal ? r.field(2).toDouble() : proNacht, N);
    const qint32 mwst = MWSTGlobal().IDMwSTStandardVonDatum(germanDate(bis));
    d.execute(QStringLiteral("UPDATE tblBelegung SET IST_Geteilt = 'Y', Abgerechnet = 1 WHERE ID = ?"), {IDBelegung});
    for (double preis : preise)
        d.execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, AnzGästepo, "
                                 "IDSteuerschlüssel, IST_Belegung, DatumPo, DatumPoBis, IDAdressePo, AbgerechnetPo) "
                                 "VALUES (?, 'Übernachtungen', ?, ?, 1, ?, 'Y', ?, ?, ?, 'Nein')"),
                  {IDBelegung, menge, preis, mwst == 0 ? QVariant() : QVariant(mwst), von, bis,
                   IDAdresse > 0 ? QVariant(IDAdresse) : QVariant()});
    if (AufteilungHaken())
        AufteilungHaken()();
    t.commit();
    return Teilungsergebnis::Geteilt;
}

bool TeilungAufheben(qint32 IDBelegung)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    if (d.scalar(QStringLiteral("SELECT 1 FROM tbRePosten WHERE IDBelegung = ? AND IST_Belegung = 'Y' "
                                "AND AbgerechnetPo = 'Ja' LIMIT 1"),
                 {IDBelegung})
            .isValid())
        return false;
    // The IST_Belegung condition keeps the other items of the stay, which did not come from the
    // split.
    d.execute(QStringLiteral("DELETE FROM tbRePosten WHERE IDBelegung = ? AND IST_Belegung = 'Y'"), {IDBelegung});
    d.execute(QStringLiteral("UPDATE tblBelegung SET IST_Geteilt = 'N', Abgerechnet = 0 WHERE ID = ?"), {IDBelegung});
    t.commit();
    return true;
}

} // namespace kv
