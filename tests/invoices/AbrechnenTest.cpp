// Settling stored documents: the full payment of the rest, the payments so
// far, the reservations of a document, and the clean-up of documents left
// without lines.
#include "tests/invoices/Rechnungsfixture.h"
#include "tests/support/Arbeitsplaetze.h"

#include "common/Uhr.h"
#include "invoices/clsDatenpflege.h"
#include "invoices/clsRechnungAbrechnen.h"
#include "invoices/clsRechnungDetail.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

using namespace kv;
using namespace kv::test;

namespace {

class Abrechnen : public Rechnungstest {};

const QDate kZahltag(2026, 3, 20);

TEST_F(Abrechnen, BezahlenBuchtDenRest)
{
    struct Fall {
        const char* name;
        double brutto;
        QList<double> bisher;
        double betrag;        // passed in
        double gebucht;       // booked and handed back; 0: nothing booked
    } faelle[] = {
        {"Rest von 100 nach 30", 100, {30}, 0, 70},
        {"schon bezahlt", 100, {60, 40}, 0, 0},
        {"überzahlt", 100, {110}, 0, -10},
        {"Betrag vorgegeben", 100, {30}, 45.50, 45.50},
        {"Betrag in Bruchteilen von Cent", 100, {}, 45.504, 45.50},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        d().execute(QStringLiteral("DELETE FROM tbZahlung"));
        d().execute(QStringLiteral("DELETE FROM tbRechnungen"));
        Beleg(1, f.brutto);
        for (double z : f.bisher)
            Zahlung(1, 10, z);
        double betrag = f.betrag;
        clsRechnungAbrechnen().Bezahlen(kZahltag, QStringLiteral("Karte"), 1, 10, betrag);
        const db::Recordset r = d().openRecordset(QStringLiteral(
            "SELECT ZahlDatum, Zahlart, Betrag, IdRechnung, IdBelegung FROM tbZahlung WHERE WasBezahlt = 'Gesamtzahlung'"));
        if (f.gebucht == 0) {
            EXPECT_TRUE(r.eof());
            continue;
        }
        ASSERT_EQ(r.recordCount(), 1);
        EXPECT_EQ(r.field(0).toDate(), kZahltag);
        EXPECT_EQ(r.field(1).toString(), "Karte");
        EXPECT_EQ(r.field(2).toDouble(), f.gebucht);  // whole cents, exactly
        EXPECT_EQ(r.field(3).toLongLong(), 1);
        EXPECT_EQ(r.field(4).toLongLong(), 10);
        if (f.betrag == 0) {
            EXPECT_EQ(betrag, f.gebucht);
        }
    }
    EXPECT_EQ(RechnungGlobal().RechZahlart, "Karte");
    EXPECT_EQ(Rechnungskopf().cboZahlart, "Karte");
    // The program-wide object kept the loaded settings.
    EXPECT_EQ(RechnungGlobal().AngebotsID, Angebot);
    EXPECT_EQ(Prog().RechnungGlobal.get(), &RechnungGlobal());
}

TEST_F(Abrechnen, RestNachTeilzahlungInCentGenauBezahlt)
{
    // In Double, 123.45 - 4.07 leaves a rest whose sum with 4.07 is not
    // 123.45; in cents the invoice is paid in full.
    Reservierung(10, 1, {}, 1, 1);
    Beleg(1, 123.45);
    Zeile(1, 10);
    Zahlung(1, 10, 4.07);
    double betrag = 0;
    clsRechnungAbrechnen().Bezahlen(kZahltag, QStringLiteral("Überweisung 'Sparkasse'"), 1, 10, betrag);
    EXPECT_EQ(betrag, 119.38);
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT Zahlart FROM tbZahlung WHERE WasBezahlt = 'Gesamtzahlung'")).toString(),
              "Überweisung 'Sparkasse'");
    EXPECT_TRUE(RechnungGlobal().RechnungIstVollstBezahlt(1));
    EXPECT_FALSE(RechnungGlobal().NochNichtBezahlt(10));
    EXPECT_FALSE(RechnungGlobal().NochNichtBezEinzReservierung(10));
}

// Run by the test below in a process of its own: settles document 1.
TEST(KindprozessAbrechnen, Bezahlen)
{
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    Prog().DBBelegung = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(lokal), databasePassword());
    GemeinsamerStart();
    // Both were shown the rest of 70 and book it as it stands.
    double betrag = 70, rest = 70;
    if (clsRechnungAbrechnen().Bezahlen(kZahltag, QStringLiteral("Bar"), 1, 10, betrag, &rest))
        std::printf("gebucht=%.2f\n", betrag);
    else
        std::printf("geaendert=%.2f\n", rest);
    Prog() = Programmzustand{};
    db::Workspace::instance().closeAll();
}

TEST_F(Abrechnen, ZweiArbeitsplaetzeBezahlenDenRestEinmal)
{
    Beleg(1, 100);
    Zahlung(1, 10, 30);
    link.reset();
    Prog().DBBelegung.reset();
    db::Workspace::instance().closeAll();

    QStringList gebucht;
    for (const auto& p : ArbeitsplaetzeStarten(QStringLiteral("KindprozessAbrechnen.Bezahlen"), pfade.link, {{}, {}})) {
        const QString aus = Ausgabe(*p);
        for (const QString& name : {QStringLiteral("gebucht"), QStringLiteral("geaendert")})
            if (const QString wert = Wert(aus, name); !wert.isNull())
                gebucht << name + u'=' + wert;
    }
    gebucht.sort();
    // The second finds the rest changed to 0 and books nothing.
    EXPECT_EQ(gebucht, QStringList({QStringLiteral("geaendert=0.00"), QStringLiteral("gebucht=70.00")}));

    link = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE WasBezahlt = 'Gesamtzahlung'")), 1);
}

TEST_F(Abrechnen, ZahlungenBisher)
{
    Reservierung(10);
    Beleg(1, 100);
    Zeile(1, 10);
    Zahlung(1, 10, 20, QDate(2026, 3, 2));
    Zahlung(1, QVariant(), 15.5, QDate(2026, 3, 1));  // on the document, no reservation of its own
    Zahlung(1, QVariant(), 15.5, QDate(2026, 3, 1));  // the same again: counted once
    Zahlung(QVariant(), 10, 5, QDate(2026, 3, 3));    // on the reservation, not assigned
    clsRechnungAbrechnen a;
    a.BisHerigeZahlungenProRechnung(1);
    EXPECT_EQ(a.sDatums, "02.03.2026, 01.03.2026, 01.03.2026");
    EXPECT_DOUBLE_EQ(a.dblSumme, 51);
    a.BisHerigeZahlungenProRechnung(99);
    EXPECT_EQ(a.sDatums, "");
    EXPECT_EQ(a.dblSumme, 0);
}

TEST_F(Abrechnen, ReservierungenEinesBelegs)
{
    Beleg(1, 100);
    Zeile(1, 5);
    Zeile(1, 7);
    Block(3, 5, false);
    Block(3, 7, true);
    clsRechnungAbrechnen a;
    EXPECT_EQ(a.AlleIDBelegungenEinerRechnung(1), "7,5");
    EXPECT_EQ(a.MasterID, 7);
    Zeile(1, 9);  // outside every block booking
    EXPECT_EQ(a.AlleIDBelegungenEinerRechnung(1), "9,7,5");
    EXPECT_EQ(a.MasterID, 9);

    // Item lines only: the reservations of the overnight shares.
    Beleg(2, 50);
    Zeile(2, 0, Posten(12, QStringLiteral("Ja"), {}, true));
    Zeile(2, 0, Posten(11, QStringLiteral("Ja"), {}, true));
    Zeile(2, 0, Posten(11, QStringLiteral("Ja"), {}, true));
    Zeile(2, 0, Posten(13));
    EXPECT_EQ(a.AlleIDBelegungenEinerRechnung(2), "11,12");
    EXPECT_EQ(a.MasterID, 0);
    EXPECT_EQ(a.AlleIDBelegungenEinerRechnung(99), "");
}

TEST_F(Abrechnen, AbgerechnetZahlartDatum)
{
    UhrStellen(QDateTime(QDate(2026, 5, 17), QTime(9, 0)));
    Reservierung(10, 1, {}, 1, 1);
    Reservierung(11, 1, {}, 1, 0);
    Beleg(1, 100);
    clsRechnungAbrechnen a;
    EXPECT_FALSE(a.RechnungIstAbgerechnet(1));  // no lines
    Zeile(1, 10);
    Zeile(1, 11);
    EXPECT_TRUE(a.RechnungIstAbgerechnet(1));   // the first line is settled
    Beleg(2, 100);
    Zeile(2, 0, Posten(11, QStringLiteral("Nein")));
    EXPECT_FALSE(a.RechnungIstAbgerechnet(2));

    EXPECT_EQ(a.RechnungZahlart(1), "Bar");
    EXPECT_EQ(a.RechnungZahlart(99), "");
    EXPECT_EQ(clsRechnungDetail().DatumVonIDRechnung(1), "08.03.2026");
    EXPECT_EQ(clsRechnungDetail().DatumVonIDRechnung(99), "17.05.2026");
    UhrStellen(QDateTime());
}

TEST_F(Abrechnen, ResteLoeschenEntferntBelegeOhneZeilen)
{
    Beleg(1, 100);
    Zeile(1, 10);
    Zahlung(1, 10, 40);
    Beleg(2, 50);          // without lines
    Zahlung(2, 10, 50);
    Zahlung(2, QVariant(), 5);
    clsDatenpflege().ResteLoeschen();
    EXPECT_EQ(zahl(QStringLiteral("SELECT group_concat(ReNummer) FROM tbRechnungen")), 1);
    // The payments stay, without a document, as after cancelling it.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung")), 3);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE IdRechnung IS NULL")), 2);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE IdRechnung = 1")), 1);

    // A new document given the freed key starts without payments.
    Beleg(2, 50);
    Zeile(2, 11);
    EXPECT_FALSE(RechnungGlobal().RechnungIstVollstBezahlt(2));

    // Nothing to clean up: nothing changes, nothing is shown.
    clsDatenpflege().ResteLoeschen();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen")), 2);
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(Abrechnen, ZahlstatusRaeumtNurBelegeDerAdressenAuf)
{
    Reservierung(10, 1, 2, 1, 1);
    Beleg(1, 100, QStringLiteral("R"), 2);  // to the billing address, without lines
    Beleg(2, 100, QStringLiteral("R"), 7);  // to another address, without lines
    Zahlung(1, QVariant(), 100);
    EXPECT_FALSE(RechnungGlobal().NochNichtBezahlt(10));
    EXPECT_EQ(zahl(QStringLiteral("SELECT group_concat(ReNummer) FROM tbRechnungen")), 2);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE IdRechnung IS NULL")), 1);

    // The editor's paid state of one reservation cleans up the same way.
    Beleg(1, 100, QStringLiteral("R"), 1);  // to the guest, without lines
    Zahlung(1, QVariant(), 100);
    EXPECT_FALSE(RechnungGlobal().NochNichtBezEinzReservierung(10));
    EXPECT_EQ(zahl(QStringLiteral("SELECT group_concat(ReNummer) FROM tbRechnungen")), 2);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE IdRechnung IS NULL")), 2);
}

// Run by the test below in a process of its own: holds the write lock of
// the files until its input closes.
TEST(KindprozessAbrechnen, Sperren)
{
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    auto link = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(lokal), databasePassword());
    {
        db::Transaction t(*link);
        link->execute(QStringLiteral("UPDATE tblBelegung SET Info = 'gesperrt'"));
        std::printf("gesperrt\n");
        std::fflush(stdout);
        char zeile[8];
        while (std::fgets(zeile, sizeof zeile, stdin))
            ;
        t.commit();
    }
    link.reset();
    db::Workspace::instance().closeAll();
}

TEST_F(Abrechnen, ZahlstatusAntwortetWaehrendAndererSchreibt)
{
    Reservierung(10, 1, {}, 1, 0);
    Beleg(1, 100);
    Zeile(1, 10);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_TEST_LOKALDB"), pfade.link);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KindprozessAbrechnen.Sperren")});
    while (!p.readAllStandardOutput().contains("gesperrt"))
        ASSERT_TRUE(p.waitForReadyRead(60000)) << p.readAllStandardError().toStdString();

    EXPECT_TRUE(RechnungGlobal().NochNichtBezahlt(10));
    EXPECT_TRUE(RechnungGlobal().NochNichtBezEinzReservierung(10));
    EXPECT_TRUE(antworten.shown().isEmpty());
    EXPECT_EQ(p.state(), QProcess::Running);  // the lock was held all along

    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT Info FROM tblBelegung WHERE ID = 10")).toString(), "gesperrt");
}

} // namespace
