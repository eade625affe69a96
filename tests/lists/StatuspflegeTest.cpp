// The settled mark "Abg." and the three commands that change the state of
// old reservations.
#include "Listenfixture.h"

#include "lists/Statuspflege.h"
#include "tests/support/Arbeitsplaetze.h"

#include <cstdio>

using namespace kv;
using kvtest::Listenfixture;

namespace {

class Statuspflege : public Listenfixture {
protected:
    QString abg(qint32 id)
    {
        return db().scalar(QStringLiteral("SELECT Abg_Temp FROM tblBelegung WHERE ID = ?"), {id}).toString();
    }
    void posten(qint32 belegung, const char* abgerechnet)
    {
        db().execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, AbgerechnetPo) VALUES (?, ?)"),
                     {belegung, QString::fromUtf8(abgerechnet)});
    }
    void setzen(qint32 id, const char* feld, const QVariant& wert)
    {
        db().execute(QStringLiteral("UPDATE tblBelegung SET %1 = ? WHERE ID = ?").arg(QString::fromUtf8(feld)),
                     {wert, id});
    }
    int zahl(const QString& sql) { return db().scalar(sql).toInt(); }
};

} // namespace

TEST_F(Statuspflege, AbgNachDerRegel)
{
    db().execute(QStringLiteral("DELETE FROM tbRePosten"));
    db().execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (4, 'Angebot')"));
    const qint32 g = adresse(QStringLiteral("Status"));
    const QDate d(2025, 1, 1);
    const qint32 angebot = reservierung(g, d, d.addDays(1), 1, 4);
    const qint32 angebotWarten = reservierung(g, d, d.addDays(1), 1, 4);
    posten(angebotWarten, "Warten");
    const qint32 warte = reservierung(g, d, d.addDays(1));
    setzen(warte, "Gelöscht", 1);
    const qint32 warteOffen = reservierung(g, d, d.addDays(1));
    setzen(warteOffen, "Gelöscht", 1);
    posten(warteOffen, "Nein");
    const qint32 abgerechnet = reservierung(g, d, d.addDays(1));
    setzen(abgerechnet, "Abgerechnet", 1);
    posten(abgerechnet, "Ja");
    const qint32 abgerechnetNein = reservierung(g, d, d.addDays(1));
    setzen(abgerechnetNein, "Abgerechnet", 1);
    posten(abgerechnetNein, "Nein");
    const qint32 offen = reservierung(g, d, d.addDays(1));
    const qint32 ohneArt = reservierung(g, d, d.addDays(1), 1, 7);
    posten(ohneArt, "Nein");

    AbgTempAktualisieren(db());
    EXPECT_EQ(abg(angebot), "Ja");
    EXPECT_EQ(abg(angebotWarten), "Nein");
    EXPECT_EQ(abg(warte), "Ja");
    EXPECT_EQ(abg(warteOffen), "Nein");
    EXPECT_EQ(abg(abgerechnet), "Ja");
    EXPECT_EQ(abg(abgerechnetNein), "Nein");
    EXPECT_EQ(abg(offen), "Nein");
    EXPECT_EQ(abg(ohneArt), "Ja");
    // Nothing to change: nothing written.
    EXPECT_EQ(AbgTempAktualisieren(db()), 0);
}

TEST_F(Statuspflege, AuscheckenAbrechnenZuruecksetzen)
{
    const qint32 g = adresse(QStringLiteral("Pflege"));
    const qint32 alt = reservierung(g, heute().addDays(-20), heute().addDays(-15));
    const qint32 gestern = reservierung(g, heute().addDays(-3), heute().addDays(-1));
    const qint32 heuteAb = reservierung(g, heute().addDays(-3), heute());
    for (qint32 id : {alt, gestern, heuteAb})
        setzen(id, "Checked", 1);
    auto f = laden();
    ASSERT_EQ(f->adoLokal->Anzahl(), 3);

    // "abc" asks again; "0" checks out what departed before today.
    antworten->replyInput(QStringLiteral("abc")).reply(MsgResult::OK).replyInput(QStringLiteral("0"));
    f->mnuCheckout_Click();
    EXPECT_EQ(antworten->shown().at(0).caption, Caption(QStringLiteral("Datenpflege")));
    EXPECT_EQ(antworten->shown().at(0).defaultText, "10");
    EXPECT_EQ(antworten->shown().at(1).text, "Bitte wiederholen Sie die Eingabe.");
    EXPECT_EQ(antworten->shownTexts().last(), "Es wurden 2 Reservierungen geändert.");
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Checked <> 0")), 1);
    antworten->replyInput(QStringLiteral("0"));
    f->mnuCheckout_Click();
    EXPECT_EQ(antworten->shownTexts().last(), "Es wurden 0 Reservierungen geändert.");

    // Settling: nothing before the day gives its message.
    antworten->reply(MsgResult::OK).replyInput(QStringLiteral("100"));
    f->mnuAbgerechnet_Click();
    EXPECT_EQ(antworten->shownTexts().last(), "Vor dem angegbenen Datum gab es keine nicht abgerechneten Daten.");
    antworten->reply(MsgResult::OK).replyInput(QStringLiteral("abc"));
    f->mnuAbgerechnet_Click();
    EXPECT_EQ(antworten->shownTexts().last(), " Es wurden 2 Reservierungen geändert.");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(2, 3), "Ja");

    // The reset reopens what no document names; split and held back stay.
    setzen(heuteAb, "Abgerechnet", 2);
    setzen(gestern, "IST_Geteilt", QStringLiteral("Y"));
    antworten->reply(MsgResult::OK);
    f->mnuUrsprung_Click();
    EXPECT_EQ(antworten->shownTexts().last(), " Es wurden 1 Reservierungen geändert.");
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = %1").arg(alt)), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = %1").arg(gestern)), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = %1").arg(heuteAb)), 2);
    antworten->reply(MsgResult::OK);
    f->mnuUrsprung_Click();
    EXPECT_EQ(antworten->shownTexts().last(), "Alle Daten haben den richtigen Status.");

    // A list left empty: the question; Cancel keeps the rows on screen.
    antworten->reply(MsgResult::OK);
    f->mnuOffenPosten_Click();
    const int vorher = f->adoLokal->Anzahl();
    ASSERT_GT(vorher, 0);
    db().execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = 'Ja'"));
    antworten->replyInput(QStringLiteral("0")).reply(MsgResult::Cancel);
    f->mnuCheckout_Click();
    EXPECT_EQ(antworten->shown().last().text,
              "Die Aktualisierung der Übersicht ergibt keine Daten. Möchten Sie stattdessen alle Filter entfernen?");
    EXPECT_EQ(antworten->shown().last().caption, Caption(QStringLiteral("Datenanzeige aktualisieren")));
    EXPECT_EQ(f->adoLokal->Anzahl(), vorher);
}

TEST_F(Statuspflege, VierzigtausendZaehlenUeber16Bit)
{
    const qint32 g = adresse(QStringLiteral("Viele"));
    db().execute(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                     "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Belegungsart, Kürzel) "
                     "SELECT 1, '2020-01-01', '2020-01-02', ?, 1, 'V' || i FROM n"),
                 {g});
    EXPECT_EQ(AlteAbrechnen(db(), heute()), std::make_pair(qint64(40000), qint64(0)));
    EXPECT_EQ(QStringLiteral(" Es wurden %1 Reservierungen geändert.").arg(qint64(40000)),
              " Es wurden 40000 Reservierungen geändert.");
    db().execute(QStringLiteral("DELETE FROM tblBelegung"));
}

// Run by the test below in a process of its own: the upkeep in a loop.
TEST(KindprozessStatuspflege, Pflegen)
{
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    auto d = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(lokal), Datenbankkennwort());
    test::GemeinsamerStart();
    int laeufe = 0;
    for (; laeufe < 60; ++laeufe) {
        d->execute(QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = CASE AbgerechnetPo WHEN 'Ja' THEN 'Nein' "
                                  "ELSE 'Ja' END"));
        AbgTempAktualisieren(*d);
    }
    std::printf("laeufe=%d\n", laeufe);
    d.reset();
    db::Workspace::instance().closeAll();
}

TEST_F(Statuspflege, ZweiterArbeitsplatzLiestNieEineLeereMarke)
{
    const qint32 g = adresse(QStringLiteral("Parallel"));
    db().execute(QStringLiteral("DELETE FROM tbRePosten"));
    for (int i = 0; i < 200; ++i) {
        const qint32 id = reservierung(g, QDate(2024, 1, 1).addDays(i), QDate(2024, 1, 2).addDays(i));
        posten(id, "Ja");
    }
    AbgTempAktualisieren(db());
    auto kinder = test::ArbeitsplaetzeStarten(QStringLiteral("KindprozessStatuspflege.Pflegen"), pfade.link, {{}}, 0);
    int leer = 0, gelesen = 0;
    for (int i = 0; i < 40 && kinder.front()->state() != QProcess::NotRunning; ++i) {
        leer += zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Abg_Temp IS NULL"));
        ++gelesen;
        db().execute(QStringLiteral("UPDATE tblBelegung SET Info = ? WHERE GastID = ?"), {QString::number(i), g});
    }
    const QString aus = test::Ausgabe(*kinder.front());
    EXPECT_EQ(test::Wert(aus, QStringLiteral("laeufe")), "60");
    EXPECT_GT(gelesen, 0);
    EXPECT_EQ(leer, 0);
}
