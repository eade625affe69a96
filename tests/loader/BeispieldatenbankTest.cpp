// The sample database the build delivers works as the workstation store and,
// in sample mode, as the working database.
#include "Ladertest.h"

#include "common/Beispieldaten.h"
#include "common/Zimmer.h"
#include "invoices/clsRechnung.h"

using namespace kv;

namespace {

class Beispieldatenbank : public Ladertest {
protected:
    void SetUp() override
    {
        Ladertest::SetUp();
        const QString geliefert = QStringLiteral(KV_TEST_BIN_DIR "/../share/kalvora/Beispiel.mdb");
        ASSERT_TRUE(QFile::exists(geliefert)) << "the build writes " << geliefert.toStdString();
        beispiel.reset();
        db::Workspace::instance().close(pfade.sample);
        ASSERT_TRUE(QFile::remove(pfade.sample));
        ASSERT_TRUE(QFile::copy(geliefert, pfade.sample));
        QFile::setPermissions(pfade.sample, QFile::ReadOwner | QFile::WriteOwner);
        beispiel = db::Workspace::instance().openDatabase(pfade.sample, databasePassword());
    }
    qint64 zahl(const QString& sql) { return beispiel->scalar(sql).toLongLong(); }
};

TEST_F(Beispieldatenbank, ZeigtWasDasProgrammKann)
{
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")), 13);
    EXPECT_GE(zahl(QStringLiteral("SELECT COUNT(DISTINCT Belegungsart) FROM tblBelegung")), 4);
    EXPECT_GE(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")), 100);
    EXPECT_GE(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Gelöscht = 1")), 3);
    EXPECT_GE(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Belegungsart = 4")), 3);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbBlockbuchung")), 3);
    EXPECT_GE(zahl(QStringLiteral("SELECT COUNT(*) FROM Address WHERE City IS NOT NULL")), 20);
    EXPECT_GE(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen")), 10);
    EXPECT_GE(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung")), 10);
    // No room holds two firm stays on one night.
    EXPECT_EQ(zahl(QStringLiteral(
                  "SELECT COUNT(*) FROM tblBelegung a JOIN tblBelegung b ON a.Zimmernummer = "
                  "b.Zimmernummer AND a.ID < b.ID AND a.Von < b.Bis AND b.Von < a.Bis "
                  "WHERE a.Gelöscht = 0 AND b.Gelöscht = 0")),
              0);
}

TEST_F(Beispieldatenbank, FrischerStartOhneEinstellungsdialog)
{
    // A fresh main database after its default data: only the workstation
    // rows come from the delivered file.
    zeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("9")});
    zeile(*lokal, QStringLiteral("Farben"), {QStringLiteral("9399613")});
    ASSERT_TRUE(EinstellungenLaden());
    EXPECT_TRUE(protokoll.parameterRegister.isEmpty());
    EXPECT_EQ(Prog().PlanTage, 35);
    EXPECT_TRUE(antworten->shown().isEmpty());
}

TEST_F(Beispieldatenbank, Beispielmodus)
{
    Prog().Beispielmodus = true;
    ASSERT_TRUE(EinstellungenLaden());
    EXPECT_TRUE(protokoll.parameterRegister.isEmpty());
    EXPECT_EQ(Prog().AnzahlZimmer, 12);
    EXPECT_EQ(Prog().Belegungsarten[1], "Übernachtung");
    EXPECT_EQ(Prog().Programmtitel, "Kalvora");  // from the main database

    ZimmerLaden();
    EXPECT_EQ(Prog().ZimmerListe[12].NeueNummer, "Vorläufig");
    EXPECT_TRUE(Prog().ZimmerListe[12].IstLetzter);

    BeispieldatenVerschieben(QDate::currentDate());
    EXPECT_EQ(db::Field(beispiel->scalar(QStringLiteral("SELECT Von FROM tblBelegung ORDER BY ID LIMIT 1")))
                  .toDate(),
              QDate::currentDate());
    // Stays lie before and after today.
    EXPECT_GT(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Bis < date('now')")), 10);
    EXPECT_GT(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Von > date('now')")), 10);

    // The first window of the plan (from two days before today, 35 days)
    // shows every state a bar can have: each booking kind, waiting
    // positions, checked in and not, paid and open.
    const QDate heute = QDate::currentDate();
    const QDate anfang = heute.addDays(-2);
    const db::Params fenster{anfang.addDays(35), anfang};
    auto imFenster = [&](const QString& bedingung) {
        return beispiel
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Von <= ? AND Bis >= ? AND ") + bedingung,
                     fenster)
            .toLongLong();
    };
    for (int art = 1; art <= 5; ++art)
        EXPECT_GT(imFenster(QStringLiteral("Belegungsart = %1").arg(art)), 0) << art;
    EXPECT_GT(imFenster(QStringLiteral("Gelöscht = 1")), 0);
    EXPECT_GT(imFenster(QStringLiteral("Checked = 1")), 0);
    EXPECT_GT(imFenster(QStringLiteral("Checked = 0")), 0);
    int bezahlt = 0, offen = 0;
    clsRechnung rechnung;
    db::Recordset rs = beispiel->openRecordset(
        QStringLiteral("SELECT ID FROM tblBelegung WHERE Von <= ? AND Bis >= ? AND Gelöscht = 0"), fenster);
    for (; !rs.eof(); rs.moveNext())
        (rechnung.NochNichtBezahlt(rs.field(0).toInt()) ? offen : bezahlt)++;
    EXPECT_GE(bezahlt, 2);
    EXPECT_GT(offen, 10);
    // Public holidays of this year and the next, at their real dates.
    const db::Params jahre{QDate(heute.year(), 1, 1), QDate(heute.year() + 1, 12, 31)};
    EXPECT_EQ(beispiel->scalar(QStringLiteral("SELECT COUNT(*) FROM tbFeiertage WHERE FTDatum BETWEEN ? AND ?"),
                               jahre).toLongLong(), 18);
    EXPECT_EQ(beispiel->scalar(QStringLiteral("SELECT FTBezeichnung FROM tbFeiertage WHERE FTDatum = ?"),
                               {QDate(heute.year(), 10, 3)}).toString(),
              "Tag der Deutschen Einheit");

    // Nothing is due for the offer clean-up right after the shift.
    EXPECT_FALSE(AngeboteBereinigen(QDate::currentDate()));
    EXPECT_TRUE(antworten->shown().isEmpty());
}

} // namespace
