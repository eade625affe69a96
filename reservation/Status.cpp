/*
 * Works out what a press of the check-in toggle does to three date texts, and reads or writes
 * single reservation values through the passed Database. CheckUmschalten touches no database; its
 * result carries the new state, which CheckedSpeichern can store. No state is kept between calls.
 */
#include "reservation/Status.h"

#include "common/DatumPruefen.h"
#include "platform/db/Database.h"

namespace kv {

Checkwechsel CheckUmschalten(bool eingecheckt, const QString& CheckDatum, const QString& Von, const QString& Bis)
{
    QString v = Von, b = Bis, c = CheckDatum;
    const bool datumsangaben = DatumPruefen(v) && DatumPruefen(b) && DatumPruefen(c);
    const QDate von = datumsangaben ? DatumLesen(v) : QDate();
    const QDate bis = datumsangaben ? DatumLesen(b) : QDate();
    const QDate check = datumsangaben ? DatumLesen(c) : QDate();

    Checkwechsel w;
    w.Von = Von;
    w.Bis = Bis;
    // With a stay 01.05. to 05.05. and CheckDatum 02.05., checking in gives Von 02.05. and
    // CheckDatum 05.05.; checking out on 04.05. then gives Bis 04.05. and CheckDatum 02.05.
    if (!eingecheckt) {
        if (datumsangaben && check >= bis) {
            w.Verweigert = true;
            w.CheckDatum = Von;
            return w;
        }
        w.Eingecheckt = true;
        w.Von = CheckDatum;
        w.CheckDatum = Bis;
    } else {
        if (datumsangaben && check <= von) {
            w.Verweigert = true;
            w.Eingecheckt = true;
            w.CheckDatum = Bis;
            return w;
        }
        w.Eingecheckt = false;
        w.Bis = CheckDatum;
        w.CheckDatum = Von;
    }
    return w;
}

void CheckedSpeichern(db::Database& d, qint32 IDBelegung, bool Checked)
{
    if (IDBelegung == 0)
        return;
    d.execute(QStringLiteral("UPDATE tblBelegung SET Checked = ? WHERE ID = ?"), {Checked, IDBelegung});
}

bool RechnungszeilenVorhanden(db::Database& d, qint32 IDBelegung)
{
    return d.scalar(QStringLiteral("SELECT IDRechnung FROM tbRechnungen_zu_Posten WHERE IDBelegung = ? LIMIT 1"),
                    {IDBelegung})
        .isValid();
}

std::optional<qint32> RechnungsadresseLesen(db::Database& d, qint32 IDBelegung)
{
    const QVariant v =
        d.scalar(QStringLiteral("SELECT IDAdressRechnung FROM tblBelegung WHERE ID = ?"), {IDBelegung});
    // Both forms are caught here because toLongLong would turn either into 0, which would pass for
    // an address ID.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return qint32(v.toLongLong());
}

} // namespace kv
