// VAT rates by date: the valid rates, the default rate, the standard rate
// and the rate that replaces or was replaced by an item's rate.
#include "tests/invoices/Rechnungsfixture.h"

#include "common/clsMWST.h"

using namespace kv;
using namespace kv::test;

namespace {

class MwStDatum : public Rechnungstest {
protected:
    // Inserts a rate and returns its generated key. A missing date is stored as NULL, which leaves
    // the period open on that side.
    qint32 Satz(double steuersatz, bool standard, QDate seit = {}, QDate bis = {}, QVariant nachfolger = {})
    {
        d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (Steuersatz, Standard, GUeltigseit, GUeltigBis, "
                                   "IDNachfolger) VALUES (?, ?, ?, ?, ?)"),
                    {steuersatz, standard, seit.isValid() ? QVariant(seit) : QVariant(),
                     bis.isValid() ? QVariant(bis) : QVariant(), nachfolger});
        return qint32(d().lastInsertId());
    }
    // Separate from Satz() because a successor's key exists only after its insert; two rates that
    // name each other could not be built otherwise.
    void Nachfolger(qint32 id, qint32 nachfolger)
    {
        d().execute(QStringLiteral("UPDATE tbSteuerschluessel SET IDNachfolger = ? WHERE IDSteuerschluessel = ?"),
                    {nachfolger, id});
    }
    qint64 anzahl() { return zahl(QStringLiteral("SELECT COUNT(*) FROM tbSteuerschluessel")); }
};

// Stands between the keys in the list that AktuelleMwStErmitteln() returns.
const QChar kTrenner(186);

TEST_F(MwStDatum, LeereTabelleBekommtDenStandardsatz)
{
    clsMWST& m = MWSTGlobal();
    // The value as long as this object has not created a rate. After the lookup it is the key of
    // the new row.
    EXPECT_EQ(m.LetzteNummer(), -1);
    const QString ids = m.AktuelleMwStErmitteln(true, QStringLiteral("15.06.2026"));
    ASSERT_FALSE(ids.isEmpty());
    EXPECT_EQ(ids, QString::number(m.LetzteNummer()));
    EXPECT_EQ(Prog().MwStSatz, 16);
    EXPECT_EQ(anzahl(), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSteuerschluessel WHERE Steuersatz = 16 AND Standard = 1 "
                                  "AND GUeltigseit IS NULL AND GUeltigBis IS NULL AND IDNachfolger IS NULL")),
              1);
    // Valid on every day from now on: nothing more is created.
    m.AktuelleMwStErmitteln(false, QStringLiteral("1.1.1990"));
    EXPECT_EQ(anzahl(), 1);
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(MwStDatum, GueltigAmTagHoechsterZuerst)
{
    const qint32 alt = Satz(16, true, {}, QDate(2006, 12, 31));
    const qint32 neu = Satz(19, true, QDate(2007, 1, 1));
    const qint32 ermaessigt = Satz(7, false);
    const qint32 zweiterStandard = Satz(10, true, QDate(2007, 1, 1));
    clsMWST& m = MWSTGlobal();
    // Cleared so that the 10 expected below can only come from the lookup.
    Prog().MwStSatz = 0;
    // Start day and end day belong to the period.
    EXPECT_EQ(m.AktuelleMwStErmitteln(true, QStringLiteral("01.01.2007")),
              QStringList({QString::number(neu), QString::number(zweiterStandard), QString::number(ermaessigt)})
                  .join(kTrenner));
    // Differs from MwSTSSatztandardVonDatum(), which gives the highest of several default rates,
    // 19 for the same day.
    EXPECT_EQ(Prog().MwStSatz, 10);  // of several standard rates the lowest
    // A year of two digits is accepted, here 06 for 2006. On this last day the 16 % still counts,
    // and the rates starting on 01.01.2007 do not yet.
    EXPECT_EQ(m.AktuelleMwStErmitteln(false, QStringLiteral("31.12.06")),
              QString::number(alt) + kTrenner + QString::number(ermaessigt));
    EXPECT_EQ(Prog().MwStSatz, 10);  // only a lookup for today sets it
    EXPECT_EQ(m.IDMwSTStandardVonDatum(QStringLiteral("1.1.2007")), neu);
    EXPECT_EQ(m.MwSTSSatztandardVonDatum(QStringLiteral("1.1.2007")), 19);
    EXPECT_EQ(m.IDMwSTStandardVonDatum(QStringLiteral("31.12.2006")), alt);
    // the highest valid rate, standard or not
    EXPECT_EQ(m.HoechsterSatzVonDatum(QStringLiteral("1.1.2007")), 19);
    EXPECT_EQ(m.HoechsterSatzVonDatum(QStringLiteral("31.12.2006")), 16);
    EXPECT_EQ(anzahl(), 4);
    // Month 13 raises an exception here, whereas AktuelleMwStErmitteln() shows a message and
    // returns an empty text.
    EXPECT_THROW(m.IDMwSTStandardVonDatum(QStringLiteral("31.13.2006")), std::invalid_argument);

    // Every rate ended before the day: a further 16 % without bounds.
    d().execute(QStringLiteral("UPDATE tbSteuerschluessel SET GUeltigBis = ?"), {QDate(2007, 6, 30)});
    // These three lookups only read and answer 0 when no rate is valid. The missing rate is
    // created by AktuelleMwStErmitteln() alone, which takes the count from 4 to 5.
    EXPECT_EQ(m.IDMwSTStandardVonDatum(QStringLiteral("1.7.2007")), 0);
    EXPECT_EQ(m.MwSTSSatztandardVonDatum(QStringLiteral("1.7.2007")), 0);
    EXPECT_EQ(m.HoechsterSatzVonDatum(QStringLiteral("1.7.2007")), 0);
    const QString angelegt = m.AktuelleMwStErmitteln(false, QStringLiteral("1.7.2007"));
    EXPECT_EQ(angelegt, QString::number(m.LetzteNummer()));
    EXPECT_EQ(anzahl(), 5);
    EXPECT_EQ(m.MwSTSSatztandardVonDatum(QStringLiteral("1.7.2007")), 16);
}

// The search starts from an item's rate and follows the successor links in both directions until
// it meets a rate valid on the day. It must also end when there is none, including on a circular
// chain.
TEST_F(MwStDatum, GueltigerSatzUeberVorgaengerUndNachfolger)
{
    const qint32 s16 = Satz(16, true, {}, QDate(2006, 12, 31));
    const qint32 s19 = Satz(19, true, QDate(2007, 1, 1));
    Nachfolger(s16, s19);
    const qint32 abgelaufen = Satz(7, false, {}, QDate(2005, 1, 1));
    // A gap: 5 % ends before its successor 6 % starts.
    const qint32 s5 = Satz(5, false, {}, QDate(2006, 12, 31));
    const qint32 s6 = Satz(6, false, QDate(2008, 1, 1));
    Nachfolger(s5, s6);
    // A chain back on itself: 8 % and 9 % both ended, each the other's successor.
    const qint32 s8 = Satz(8, false, {}, QDate(2006, 1, 1));
    const qint32 s9 = Satz(9, false, {}, QDate(2006, 1, 1));
    Nachfolger(s8, s9);
    Nachfolger(s9, s8);

    struct Fall {
        const char* name;
        qint32 start;
        const char* datum;
        bool gefunden;
        std::optional<double> satz;
    } faelle[] = {
        {"vom neuen Satz zurück", s19, "15.6.2006", true, 16},
        {"vom alten Satz vorwärts", s16, "15.6.2007", true, 19},
        {"selbst gültig", s19, "15.6.2007", true, 19},
        {"abgelaufen ohne Nachfolger", abgelaufen, "15.6.2006", false, std::nullopt},
        {"Lücke vom alten Satz", s5, "15.6.2007", false, std::nullopt},
        {"Lücke vom neuen Satz", s6, "15.6.2007", false, std::nullopt},
        {"Kreis", s8, "15.6.2007", false, std::nullopt},
    };
    clsMWST& m = MWSTGlobal();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A value that no rate here has. Where the search fails, satz is empty, so the test also
        // proves that the old answer was cleared and not just left alone.
        m.GueltSteuerSatz = 99;
        EXPECT_EQ(m.GueltigerMwstSatzFinden(f.start, QString::fromLatin1(f.datum)), f.gefunden);
        EXPECT_EQ(m.GueltSteuerSatz, f.satz);
    }
    // An unknown rate: False, the earlier answer stays.
    m.GueltSteuerSatz = 19;
    EXPECT_FALSE(m.GueltigerMwstSatzFinden(999, QStringLiteral("15.6.2007")));
    EXPECT_EQ(m.GueltSteuerSatz, 19);
    // Named only as a successor: in use.
    EXPECT_TRUE(m.MWSTInGebrauch(s19));
    // Having a successor does not count as being in use; no row names this rate.
    EXPECT_FALSE(m.MWSTInGebrauch(s16));
}

TEST_F(MwStDatum, FreigabeGibtEinNeuesObjekt)
{
    Satz(19, true);
    MWSTGlobal().AktuelleMwStErmitteln(true, QStringLiteral("1.1.2026"));
    MWSTGlobal().GueltSteuerSatz = 5;
    MWSTGlobalFreigeben();
    // The answer 5 belonged to the released object, so the new one starts empty. The default rate
    // is kept in Prog() and outlasts the release.
    EXPECT_FALSE(MWSTGlobal().GueltSteuerSatz.has_value());
    EXPECT_EQ(Prog().MwStSatz, 19);
}

TEST_F(MwStDatum, KeinDatumWirdGemeldet)
{
    EXPECT_EQ(MWSTGlobal().AktuelleMwStErmitteln(false, QStringLiteral("kein Datum")), "");
    ASSERT_EQ(antworten.shown().size(), 1);
    // The table is empty, yet no default rate is created when the date cannot be read.
    EXPECT_EQ(anzahl(), 0);
}

} // namespace
