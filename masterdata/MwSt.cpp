/*
 * Reads and saves the VAT rates of tbSteuerschluessel, in which a rate can name its successor
 * through IDNachfolger. MwStSatzSpeichern does the main work in one transaction: it writes the
 * rate, carries its standard mark and the start date over to the successor and refreshes the state
 * the editor compares with. MwStNachfolgerKreis follows the successor links and tells whether a
 * proposed successor leads back to the rate; the save does not ask it, so that question belongs
 * before the save. New rates take the number after MWSTGlobal().LetzteNummer.
 */
#include "masterdata/MwSt.h"

#include "common/clsMWST.h"
#include "masterdata/Schluessel.h"

#include <QHash>
#include <QSet>

namespace kv {

namespace {

template <typename T>
QVariant mwstWert(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

// QDate has its own empty state, so it needs this overload beside the one for optionals: an
// invalid date becomes an empty value.
QVariant mwstWert(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

const QStringList& mwstSpalten()
{
    // GUeltigseit is not among them: a save never writes the start date of the rate itself, only
    // that of its successor.
    static const QStringList spalten{QStringLiteral("Steuersatz"), QStringLiteral("GUeltigBis"),
                                     QStringLiteral("IDNachfolger"), QStringLiteral("Standard")};
    return spalten;
}

// The value each column gets from s, in the order of mwstSpalten().
QVariantList mwstWerte(const MwStSatz& s)
{
    return {mwstWert(s.Steuersatz), mwstWert(s.GueltigBis), mwstWert(s.IDNachfolger), s.Standard};
}

// How the editor labels each column.
QString mwstFeldname(const QString& spalte)
{
    static const QHash<QString, QString> namen{{QStringLiteral("Steuersatz"), QStringLiteral("MwSt-Satz")},
                                               {QStringLiteral("GUeltigBis"), QStringLiteral("Gültig bis")},
                                               {QStringLiteral("IDNachfolger"),
                                                QStringLiteral("Nachfolgender MwSt-Satz")},
                                               {QStringLiteral("Standard"), QStringLiteral("Standard MwSt-Satz")}};
    return namen.value(spalte, spalte);
}

// Null becomes nullopt, so a rate without a successor is not mistaken for one that points to key
// 0.
std::optional<qint32> schluesselFeld(const db::Field& f)
{
    return f.isNull() ? std::nullopt : std::optional<qint32>(qint32(f.toLongLong()));
}

std::optional<double> zahlFeld(const db::Field& f)
{
    return f.isNull() ? std::nullopt : std::optional<double>(f.toDouble());
}

MwStSatz satzLesen(const db::Recordset& rs)
{
    MwStSatz s;
    s.IDSteuerschluessel = schluesselFeld(rs.field(QStringLiteral("IDSteuerschluessel")));
    s.Steuersatz = zahlFeld(rs.field(QStringLiteral("Steuersatz")));
    s.GueltigSeit = rs.field(QStringLiteral("GUeltigseit")).toDate();
    s.GueltigBis = rs.field(QStringLiteral("GUeltigBis")).toDate();
    s.IDNachfolger = schluesselFeld(rs.field(QStringLiteral("IDNachfolger")));
    s.Standard = rs.field(QStringLiteral("Standard")).toBool();
    return s;
}

// The prefix s is needed because MwStZeilenLesen joins the table to itself; each query that uses
// this list must therefore name the table s.
const QString kSpalten = QStringLiteral(
    "s.IDSteuerschluessel, s.Steuersatz, s.GUeltigseit, s.GUeltigBis, s.IDNachfolger, s.Standard");

} // namespace

QList<MwStZeile> MwStZeilenLesen(db::Database& db)
{
    // The second copy n supplies the successor's rate, renamed so that it does not clash with the
    // rate of the row itself. The LEFT JOIN keeps rates that have no successor.
    db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT %1, n.Steuersatz AS NachfolgerSatz FROM tbSteuerschluessel AS s "
                       "LEFT JOIN tbSteuerschluessel AS n ON s.IDNachfolger = n.IDSteuerschluessel "
                       "ORDER BY s.Steuersatz, s.IDSteuerschluessel")
            .arg(kSpalten));
    QList<MwStZeile> zeilen;
    for (; !rs.eof(); rs.moveNext())
        zeilen << MwStZeile{satzLesen(rs), zahlFeld(rs.field(QStringLiteral("NachfolgerSatz")))};
    return zeilen;
}

QList<MwStEintrag> MwStListeLesen(db::Database& db)
{
    // MwStEintrag holds plain numbers, so rows without a key or without a rate are left out here.
    // The highest rate comes first, equal rates follow by key.
    db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT IDSteuerschluessel, Steuersatz FROM tbSteuerschluessel "
                       "WHERE IDSteuerschluessel IS NOT NULL AND Steuersatz IS NOT NULL "
                       "ORDER BY Steuersatz DESC, IDSteuerschluessel"));
    QList<MwStEintrag> liste;
    for (; !rs.eof(); rs.moveNext())
        liste << MwStEintrag{qint32(rs.field(0).toLongLong()), rs.field(1).toDouble()};
    return liste;
}

std::optional<MwStSatz> MwStSatzLesen(db::Database& db, qint32 id)
{
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT %1 FROM tbSteuerschluessel AS s WHERE s.IDSteuerschluessel = ?").arg(kSpalten),
        {id});
    if (rs.eof())
        return std::nullopt;
    return satzLesen(rs);
}

// A stored 19.0000004 is found for 19, a 19.1 is not. If several rows match, the smallest key
// wins.
std::optional<qint32> MwStSchluesselZuSatz(db::Database& db, double satz)
{
    // Rates are compared as numbers, not as texts ("16,0" is 16); a tiny
    // tolerance keeps rates written by other programs findable.
    const QVariant id = db.scalar(
        QStringLiteral("SELECT IDSteuerschluessel FROM tbSteuerschluessel "
                       "WHERE IDSteuerschluessel IS NOT NULL AND abs(Steuersatz - ?) < 0.000001 "
                       "ORDER BY IDSteuerschluessel LIMIT 1"),
        {satz});
    return id.isValid() ? schluesselFeld(db::Field(id)) : std::nullopt;
}

// Walks from the proposed successor along the stored links. With 2 leading to 3 and 3 to 1, asking
// for rate 1 with successor 2 visits 2 and 3, then meets 1 and returns true. A rate proposed as
// its own successor is found at the first step.
bool MwStNachfolgerKreis(db::Database& db, qint32 id, qint32 nachfolger)
{
    // Bounds the walk: if 4 and 5 point at each other, a search for 1 that starts at 4 stops when
    // 4 comes round again and returns false.
    QSet<qint32> gesehen;
    std::optional<qint32> n = nachfolger;
    // A chain that already runs in a circle of its own ends at its first
    // repetition; it does not lead to `id`.
    while (n && !gesehen.contains(*n)) {
        if (*n == id)
            return true;
        gesehen.insert(*n);
        const QVariant weiter = db.scalar(
            QStringLiteral("SELECT IDNachfolger FROM tbSteuerschluessel WHERE IDSteuerschluessel = ?"), {*n});
        // The chain ends at a rate without a successor and equally at a key whose row does not
        // exist.
        n = weiter.isValid() ? schluesselFeld(db::Field(weiter)) : std::nullopt;
    }
    return false;
}

db::Zeilenstand MwStStandLesen(db::Database& db, qint32 id)
{
    return db::ZeilenstandLesen(db, QStringLiteral("tbSteuerschluessel"), QStringLiteral("IDSteuerschluessel"), id,
                                mwstSpalten());
}

qint32 MwStSatzSpeichern(db::Database& db, const MwStSatz& eingabe, bool neu, MwStStand* geladen)
{
    db::Transaction t(db);
    // A copy, because s may be replaced below by the row as stored, while eingabe is still needed
    // unchanged for the new state.
    MwStSatz s = eingabe;
    // The 0 is only a filler for a rate without a key; the insert branch replaces it before
    // anything is written.
    qint32 id = s.IDSteuerschluessel.value_or(0);
    const bool vorhanden =
        !neu && s.IDSteuerschluessel
        && db.scalar(QStringLiteral("SELECT 1 FROM tbSteuerschluessel WHERE IDSteuerschluessel = ?"), {id}).isValid();
    // Tested before `vorhanden`, so a rate that was loaded and has since been deleted ends in an
    // error and is not silently inserted again.
    if (!neu && s.IDSteuerschluessel && geladen && geladen->Zeile.gefunden() && geladen->Zeile.ID.toLongLong() == id) {
        const QVariantList alt = mwstWerte(geladen->Gezeigt);
        const QVariantList jetzt = mwstWerte(s);
        std::vector<db::Spaltenwert> werte;
        // Pairs shown and entered values by index, so mwstSpalten() and mwstWerte() must keep the
        // same order.
        for (qsizetype i = 0; i < mwstSpalten().size(); ++i)
            werte.push_back({mwstSpalten()[i], alt[i], jetzt[i]});
        db::GegenGeladenSchreiben(
            db, geladen->Zeile, werte, mwstFeldname, QStringLiteral("Der MwSt-Satz wurde"),
            QStringLiteral("Wählen Sie den MwSt-Satz erneut aus, um den neuen Stand zu sehen."),
            QStringLiteral("Der MwSt-Satz wurde inzwischen an einem anderen Arbeitsplatz gelöscht."));
        // The successor follows the row as stored now (a kept value of
        // another workstation included).
        if (const std::optional<MwStSatz> gespeichert = MwStSatzLesen(db, id))
            s = *gespeichert;
    } else if (vorhanden) {
        db.execute(QStringLiteral("UPDATE tbSteuerschluessel SET Steuersatz = ?, GUeltigBis = ?, "
                                  "IDNachfolger = ?, Standard = ? WHERE IDSteuerschluessel = ?"),
                   {mwstWert(s.Steuersatz), mwstWert(s.GueltigBis), mwstWert(s.IDNachfolger), s.Standard, id});
    } else {
        // Reached for a new rate, and for one whose row is gone and for which no matching state
        // was passed. In both cases the key that came in is ignored and a new one is taken inside
        // the transaction.
        id = qint32(MWSTGlobal().LetzteNummer(db) + 1);
        db.execute(QStringLiteral("INSERT INTO tbSteuerschluessel "
                                  "(IDSteuerschluessel, Steuersatz, GUeltigBis, IDNachfolger, Standard) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {id, mwstWert(s.Steuersatz), mwstWert(s.GueltigBis), mwstWert(s.IDNachfolger), s.Standard});
    }
    // Only the direct successor is changed, not the rest of the chain. It takes over the standard
    // mark whether set or cleared.
    if (s.IDNachfolger) {
        db.execute(QStringLiteral("UPDATE tbSteuerschluessel SET Standard = ? WHERE IDSteuerschluessel = ?"),
                   {s.Standard, *s.IDNachfolger});
        // The successor starts on the day after this rate ends: valid until 31 December gives a
        // start on 1 January. Without an end date its stored start stays as it is.
        if (s.GueltigBis.isValid())
            db.execute(QStringLiteral("UPDATE tbSteuerschluessel SET GUeltigseit = ? WHERE IDSteuerschluessel = ?"),
                       {s.GueltigBis.addDays(1), *s.IDNachfolger});
    }
    if (geladen) {
        // What was saved is what the next save compares with.
        geladen->Gezeigt = eingabe;
        // Gezeigt takes the user's values and not s, which may hold another workstation's; a field
        // left alone thus still counts as untouched at the next save. The key is set because a new
        // rate came in without its final one.
        geladen->Gezeigt.IDSteuerschluessel = id;
        geladen->Zeile = MwStStandLesen(db, id);
    }
    t.commit();
    return id;
}

qint32 MwStSatzAnfuegen(db::Database& db, double satz)
{
    db::Transaction t(db);
    // Taken inside the transaction together with the insert, so that two workstations do not draw
    // the same number.
    const qint32 id = qint32(MWSTGlobal().LetzteNummer(db) + 1);
    db.execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, Standard) "
                              "VALUES (?, ?, ?)"),
               {id, satz, false});
    t.commit();
    return id;
}

// False means that no row has the key. Articles refer to the rate by key, so their joined rate
// changes along with it.
bool MwStSatzAendern(db::Database& db, qint32 id, double satz)
{
    return db.execute(QStringLiteral("UPDATE tbSteuerschluessel SET Steuersatz = ? WHERE IDSteuerschluessel = ?"),
                      {satz, id})
        > 0;
}

// An article may still hold the deleted key afterwards; the LEFT JOIN of the article query then
// gives it no rate.
void MwStSatzLoeschen(db::Database& db, qint32 id)
{
    db.execute(QStringLiteral("DELETE FROM tbSteuerschluessel WHERE IDSteuerschluessel = ?"), {id});
}

int MwStdatenErgaenzen(db::Database& db)
{
    return SchluesselErgaenzen(db, QStringLiteral("tbSteuerschluessel"), QStringLiteral("IDSteuerschluessel"));
}

} // namespace kv
