/*
 * Answers which VAT rates of tbSteuerschluessel hold on a given day. Most questions take one road:
 * tagLesen turns the text into a day, gueltigeSaetze returns the matching rates with the highest
 * first, and the caller takes the first or lists them all. GueltigerMwstSatzFinden instead follows
 * the IDNachfolger links from one rate to another and leaves its answer in GueltSteuerSatz.
 * AktuelleMwStErmitteln also writes to the table when no rate fits, and can set Prog().MwStSatz.
 */
#include "common/clsMWST.h"

#include "common/DatumPruefen.h"
#include "common/Programm.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QStringList>
#include <set>
#include <stdexcept>

namespace kv {

namespace {

// The rates valid on the day, in the given order (bound as a date; stored
// dates may carry a time of day).
const QString kGueltigAm = QStringLiteral(
    "(GUeltigseit IS NULL OR date(GUeltigseit) <= ?) AND (GUeltigBis IS NULL OR date(GUeltigBis) >= ?)");

// Stops a text that is no date before it is bound to a query. AktuelleMwStErmitteln turns the
// exception into a message; the other date questions pass it on to their caller.
QDate tagLesen(const QString& SDatum)
{
    const QDate tag = DatumLesen(SDatum);
    if (!tag.isValid())
        throw std::invalid_argument("Kein gültiges Datum: " + SDatum.toStdString());
    return tag;
}

struct Satz {
    qint32 id = 0;
    double steuersatz = 0;
    bool standard = false;
};

// The day is bound twice, once for each bound in kGueltigAm. The falling order is relied on:
// callers take first() as the highest rate, and the key settles ties so that the result is the
// same each time.
QList<Satz> gueltigeSaetze(db::Database& d, const QDate& tag, bool nurStandard)
{
    QList<Satz> saetze;
    d.forEachRow(QStringLiteral("SELECT IDSteuerschluessel, Steuersatz, Standard FROM tbSteuerschluessel "
                                "WHERE %1%2 ORDER BY Steuersatz DESC, IDSteuerschluessel")
                     .arg(kGueltigAm, nurStandard ? QStringLiteral(" AND Standard <> 0") : QString()),
                 {tag, tag}, [&](const db::Row& r) {
                     saetze << Satz{qint32(r.integer(0)), r.real(1), r.boolean(2)};
                 });
    return saetze;
}

} // namespace

QString clsMWST::AktuelleMwStErmitteln(bool HeutigesDatum, const QString& SDatum)
{
    // Declared outside the try so that the handler can return the keys joined before the failure.
    QString ergebnis;
    try {
        db::Database& d = Arbeitsdatenbank();
        const QDate tag = tagLesen(SDatum);
        QList<Satz> saetze = gueltigeSaetze(d, tag, false);
        if (saetze.isEmpty()) {
            // Test and insert in one write transaction: a second workstation
            // waits and then finds the rate the first one created.
            try {
                db::Transaction t(d);
                if (gueltigeSaetze(d, tag, false).isEmpty())
                    MwStAnlegen();
                t.commit();
            } catch (const db::DbError&) {
                // Reported below when no rate came of it.
            }
            // Read again instead of building the result from the insert, since the rate may have
            // come from another workstation and its key is not known here.
            saetze = gueltigeSaetze(d, tag, false);
            if (saetze.isEmpty()) {
                MsgBox(QStringLiteral("Der Standardmehrwertsteuersatz konnte nicht angelegt werden."));
                return QString();
            }
        }
        QStringList ids;
        for (const Satz& s : saetze) {
            ids << QString::number(s.id);
            ergebnis = ids.join(QChar(186));
            // Rates come in falling order and a later one overwrites an earlier one: with standard
            // rates of 19 and 16 percent, 16 remains. Without a standard rate among them MwStSatz
            // keeps its value.
            if (HeutigesDatum && s.standard)
                Prog().MwStSatz = s.steuersatz;
        }
        return ergebnis;
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()));
        return ergebnis;
    }
}

// Opens no transaction itself; AktuelleMwStErmitteln puts one around the test and this insert. The
// insert names no dates, and a rate with both bounds NULL fits any day, so the following read
// finds it.
void clsMWST::MwStAnlegen()
{
    Arbeitsdatenbank().execute(
        QStringLiteral("INSERT INTO tbSteuerschluessel (Steuersatz, Standard) VALUES (?, ?)"), {16.0, true});
}

bool clsMWST::MWSTInGebrauch(qint64 idSteuer)
{
    return MWSTInGebrauch(idSteuer, Arbeitsdatenbank());
}

bool clsMWST::MWSTInGebrauch(qint64 idSteuer, db::Database& d)
{
    if (d.scalar(QStringLiteral("SELECT IDRePosten FROM tbRePosten WHERE IDSteuerschlüssel = ? LIMIT 1"),
                 {idSteuer})
            .isValid())
        return true;
    return d.scalar(QStringLiteral("SELECT IDSteuerschluessel FROM tbSteuerschluessel WHERE IDNachfolger = ? LIMIT 1"),
                    {idSteuer})
        .isValid();
}

qint64 clsMWST::LetzteNummer()
{
    return LetzteNummer(Arbeitsdatenbank());
}

qint64 clsMWST::LetzteNummer(db::Database& d)
{
    const db::Field letzte(d.scalar(QStringLiteral("SELECT Max(IDSteuerschluessel) FROM tbSteuerschluessel")));
    // Max over an empty table still yields a row, holding NULL, so the test is for null and not
    // for a missing row.
    return letzte.isNull() ? -1 : letzte.toLongLong();
}

qint32 clsMWST::IDMwSTStandardVonDatum(const QString& SDatum)
{
    const QList<Satz> s = gueltigeSaetze(Arbeitsdatenbank(), tagLesen(SDatum), true);
    return s.isEmpty() ? 0 : s.first().id;
}

double clsMWST::MwSTSSatztandardVonDatum(const QString& SDatum)
{
    const QList<Satz> s = gueltigeSaetze(Arbeitsdatenbank(), tagLesen(SDatum), true);
    // A result of 0 can also be a standard rate of 0 percent.
    return s.isEmpty() ? 0 : s.first().steuersatz;
}

double clsMWST::HoechsterSatzVonDatum(const QString& SDatum)
{
    const QList<Satz> s = gueltigeSaetze(Arbeitsdatenbank(), tagLesen(SDatum), false);
    return s.isEmpty() ? 0 : s.first().steuersatz;
}

bool clsMWST::GueltigerMwstSatzFinden(qint32 idSteuerschluessel, const QString& SDatum)
{
    db::Database& d = Arbeitsdatenbank();
    const QDate tag = tagLesen(SDatum);
    // The keys already looked at. Each pass either returns or adds a new key, so the walk ends
    // even when the links form a ring.
    std::set<qint32> besucht;
    qint32 id = idSteuerschluessel;
    for (bool erster = true;; erster = false) {
        const db::Recordset rs = d.openRecordset(
            QStringLiteral("SELECT Steuersatz, date(GUeltigseit), date(GUeltigBis), IDNachfolger "
                           "FROM tbSteuerschluessel WHERE IDSteuerschluessel = ?"),
            {id});
        if (rs.eof()) {
            // Only the starting rate keeps the earlier answer; a successor
            // named but gone ends the walk without a rate.
            if (!erster)
                GueltSteuerSatz.reset();
            return false;
        }
        // Example: rate 1 ends on 31.12.2006, its successor 2 starts on 01.02.2007, and the day is
        // 15.01.2007. The walk goes from 1 forward to 2, back to 1, finds that key already noted
        // and gives up.
        if (!besucht.insert(id).second) {
            GueltSteuerSatz.reset();
            return false;
        }
        // A NULL bound becomes an invalid QDate, which the tests below treat as open.
        const QDate seit = rs.field(1).toDate(), bis = rs.field(2).toDate();
        if (seit.isValid() && seit > tag) {
            const std::optional<qint32> vorgaenger = VorgaengerSuchen(id);
            if (!vorgaenger) {
                GueltSteuerSatz.reset();
                return false;
            }
            id = *vorgaenger;
            continue;
        }
        if (!bis.isValid() || bis >= tag) {
            GueltSteuerSatz = rs.field(0).toDouble();
            return true;
        }
        // Cleared before the next step, so that an answer from an earlier call cannot outlive a
        // walk that ends without a rate.
        GueltSteuerSatz.reset();
        if (rs.field(3).isNull())
            return false;
        id = qint32(rs.field(3).toLongLong());
    }
}

// Several rates may name the same successor; the order by key makes the choice the same each time.
std::optional<qint32> clsMWST::VorgaengerSuchen(qint32 idSteuer)
{
    const QVariant v = Arbeitsdatenbank().scalar(
        QStringLiteral("SELECT IDSteuerschluessel FROM tbSteuerschluessel WHERE IDNachfolger = ? "
                       "ORDER BY IDSteuerschluessel LIMIT 1"),
        {idSteuer});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return qint32(v.toLongLong());
}

clsMWST& MWSTGlobal()
{
    auto& p = Prog();
    if (!p.MWSTGlobal)
        p.MWSTGlobal = std::make_shared<clsMWST>();
    return *p.MWSTGlobal;
}

void MWSTGlobalFreigeben()
{
    // References handed out by MWSTGlobal() point into this object and must not be used after the
    // release.
    Prog().MWSTGlobal.reset();
}

} // namespace kv
