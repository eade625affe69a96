#include "lists/Statuspflege.h"

namespace kv {

namespace {

// The mark a reservation should carry. The kinds and the unsettled items
// are each read once (uncorrelated IN lists).
const QString kAbgNeu = QStringLiteral(
    "(CASE WHEN tblBelegung.Belegungsart IN (SELECT BelegungsID FROM tbBelegArten) "
    "AND ((tblBelegung.Abgerechnet = 0 AND tblBelegung.Gelöscht = 0 "
    "      AND tblBelegung.Belegungsart IN (SELECT BelegungsID FROM tbBelegArten "
    "                                       WHERE NOT BelegungsArt LIKE 'Angebot')) "
    "     OR tblBelegung.ID IN (SELECT IDBelegung FROM tbRePosten WHERE AbgerechnetPo <> 'Ja')) "
    "THEN 'Nein' ELSE 'Ja' END)");

// The reservations whose mark can differ from kAbgNeu: the open ones
// (kOffen), those not marked "Ja" (kNichtJa) and those with an unsettled
// item (kOffenePosten, their keys). Any other reservation is settled, has
// no unsettled item (so it should carry "Ja") and carries "Ja" already.
// Each kind is read through a partial index of its own.
const QString kOffen = QStringLiteral("tblBelegung.Abgerechnet = 0");
const QString kNichtJa = QStringLiteral("tblBelegung.Abg_Temp IS NOT 'Ja'");
const QString kOffenePosten = QStringLiteral("SELECT IDBelegung FROM tbRePosten WHERE AbgerechnetPo <> 'Ja'");
const QString kAbgKandidaten =
    QStringLiteral("SELECT ID FROM tblBelegung WHERE %1 UNION SELECT ID FROM tblBelegung WHERE %2 UNION %3")
        .arg(kOffen, kNichtJa, kOffenePosten);
// A reservation whose mark is not the one it should carry.
const QString kAbgFalsch = QStringLiteral("tblBelegung.Abg_Temp IS NOT %1").arg(kAbgNeu);

} // namespace

qint64 AbgTempAktualisieren(db::Database& Datenbank)
{
    const QString veraltet = QStringLiteral("tblBelegung.ID IN (%1) AND %2").arg(kAbgKandidaten, kAbgFalsch);
    // Looked at first, so that an open of the list whose marks are right
    // does not write (and makes no other workstation wait). The candidates
    // are taken one kind after another, each from its own index, instead of
    // as one set of keys: the open ones; those not marked "Ja" that are not
    // open (the open ones are looked at already; "IS NOT 0" is exactly "not
    // open", Null included); those with an unsettled item. The first two
    // indexes hold every column the mark is computed from.
    const QString pruefen =
        QStringLiteral("SELECT 1 FROM tblBelegung WHERE %1 AND %4 "
                       "UNION ALL SELECT 1 FROM tblBelegung WHERE %2 AND tblBelegung.Abgerechnet IS NOT 0 AND %4 "
                       "UNION ALL SELECT 1 FROM tblBelegung WHERE tblBelegung.ID IN (%3) AND %4 LIMIT 1")
            .arg(kOffen, kNichtJa, kOffenePosten, kAbgFalsch);
    bool noetig = false;
    Datenbank.forEachRow(pruefen, {}, [&](const db::Row&) { noetig = true; });
    if (!noetig)
        return 0;
    db::Transaction t(Datenbank);
    const qint64 n = Datenbank.execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = %1 WHERE %2").arg(kAbgNeu, veraltet));
    t.commit();
    return n;
}

qint64 GaesteAuschecken(db::Database& Datenbank, const QDate& Stichtag)
{
    db::Transaction t(Datenbank);
    const qint64 n = Datenbank.execute(
        QStringLiteral("UPDATE tblBelegung SET Checked = 0 WHERE Checked <> 0 AND Bis < ?"), {Stichtag});
    t.commit();
    return n;
}

std::pair<qint64, qint64> AlteAbrechnen(db::Database& Datenbank, const QDate& Stichtag)
{
    db::Transaction t(Datenbank);
    const qint64 r = Datenbank.execute(
        QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE Bis < ? AND Abgerechnet = 0"), {Stichtag});
    const qint64 p = Datenbank.execute(
        QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = 'Ja' WHERE AbgerechnetPo = 'Nein' AND IDBelegung IN "
                       "(SELECT ID FROM tblBelegung WHERE Von < ?)"),
        {Stichtag});
    t.commit();
    return {r, p};
}

qint64 StatusAusRechnungen(db::Database& Datenbank)
{
    db::Transaction t(Datenbank);
    const qint64 posten = Datenbank.execute(QStringLiteral(
        "UPDATE tbRePosten SET AbgerechnetPo = 'Nein' WHERE AbgerechnetPo = 'Ja' AND NOT EXISTS "
        "(SELECT 1 FROM tbRechnungen_zu_Posten z WHERE z.IDPostenRe = tbRePosten.IDRePosten)"));
    const qint64 stays = Datenbank.execute(QStringLiteral(
        "UPDATE tblBelegung SET Abgerechnet = 0 WHERE Abgerechnet = 1 "
        "AND (IST_Geteilt IS NULL OR IST_Geteilt <> 'Y') AND NOT EXISTS "
        "(SELECT 1 FROM tbRechnungen_zu_Posten z WHERE z.IDBelegung = tblBelegung.ID AND z.IDRechnung IS NOT NULL)"));
    t.commit();
    return posten + stays;
}

} // namespace kv
