// The settled mark "Abg." and the three commands that change the state of
// old reservations.
#include "Listenfixture.h"

#include "lists/ListenModell.h"
#include "lists/Statuspflege.h"
#include "tests/support/Arbeitsplaetze.h"

#include <cstdio>

using namespace kv;
using kvtest::Listenfixture;

namespace {

// The helpers work straight on the tables, past the code under test, so a test can set up any
// state of a reservation, a wrong mark in Abg_Temp included, and read back what the update made of
// it.
class Statuspflege : public Listenfixture {
protected:
    QString abg(qint32 id)
    {
        // A Null mark comes back as an empty string, so it matches neither "Ja" nor "Nein" and an
        // unset mark fails the comparison.
        return db().scalar(QStringLiteral("SELECT Abg_Temp FROM tblBelegung WHERE ID = ?"), {id}).toString();
    }
    void posten(qint32 belegung, const char* abgerechnet)
    {
        db().execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, AbgerechnetPo) VALUES (?, ?)"),
                     {belegung, QString::fromUtf8(abgerechnet)});
    }
    void setzen(qint32 id, const char* feld, const QVariant& wert)
    {
        // A column name cannot be a bound parameter, so it goes into the statement text, while the
        // value and the ID are bound. The name is read as UTF-8 because of columns such as
        // "Gelöscht".
        db().execute(QStringLiteral("UPDATE tblBelegung SET %1 = ? WHERE ID = ?").arg(QString::fromUtf8(feld)),
                     {wert, id});
    }
    int zahl(const QString& sql) { return db().scalar(sql).toInt(); }
};

} // namespace

TEST_F(Statuspflege, AbgNachDerRegel)
{
    // Only the items added below may count, because a single item whose state is not "Ja" is
    // enough to keep a reservation open.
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
    // Kind 7 has no row in tbBelegArten. Such a reservation counts as settled even with an open
    // item, so the expected mark is "Ja" although its item says "Nein".
    const qint32 ohneArt = reservierung(g, d, d.addDays(1), 1, 7);
    posten(ohneArt, "Nein");

    // The offer (kind 4) and the one with Gelöscht set are settled as long as they have no open
    // item; "Warten" counts as open just like "Nein". An item can also override the reservation's
    // own state: Abgerechnet = 1 with a "Nein" item still gives "Nein".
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
    // The three departures lie 15 days back, one day back and today. With 0 days the limit is
    // today and excludes today itself, so the commands below take the first two and leave heuteAb
    // alone.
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
    // Only heuteAb is still checked in. That is also why the second run with "0" reports 0
    // changes.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Checked <> 0")), 1);
    antworten->replyInput(QStringLiteral("0"));
    f->mnuCheckout_Click();
    EXPECT_EQ(antworten->shownTexts().last(), "Es wurden 0 Reservierungen geändert.");

    // Settling: nothing before the day gives its message.
    antworten->reply(MsgResult::OK).replyInput(QStringLiteral("100"));
    f->mnuAbgerechnet_Click();
    EXPECT_EQ(antworten->shownTexts().last(), "Vor dem angegebenen Datum gab es keine nicht abgerechneten Daten.");
    // Unlike the checkout, this command does not ask again after "abc". It changes the two
    // reservations that departed before today, the same ones that 0 days would pick.
    antworten->reply(MsgResult::OK).replyInput(QStringLiteral("abc"));
    f->mnuAbgerechnet_Click();
    EXPECT_EQ(antworten->shownTexts().last(), " Es wurden 2 Reservierungen geändert.");
    // Row 2 is the first row with data. The test does not reload the list, so the command itself
    // must have brought the new mark to the screen.
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(2, 3), "Ja");

    // The reset reopens what no document names; split and held back stay.
    setzen(heuteAb, "Abgerechnet", 2);
    // Each of the three now stands for one case: alt has state 1 and is reopened to 0, gestern has
    // state 1 but is split and keeps it, heuteAb has state 2 and keeps that. Hence one change, and
    // none on the second run.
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
    // The marks are changed behind the list's back while it shows the open items, so the refresh
    // after the checkout finds no row. The first queued answer is for the number of days, the
    // second for the question about the filters.
    db().execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = 'Ja'"));
    antworten->replyInput(QStringLiteral("0")).reply(MsgResult::Cancel);
    f->mnuCheckout_Click();
    EXPECT_EQ(antworten->shown().last().text,
              "Die Aktualisierung der Übersicht ergibt keine Daten. Möchten Sie stattdessen alle Filter entfernen?");
    EXPECT_EQ(antworten->shown().last().caption, Caption(QStringLiteral("Datenanzeige aktualisieren")));
    EXPECT_EQ(f->adoLokal->rowCount(), vorher);
}

TEST_F(Statuspflege, VierzigtausendZaehlenUeber16Bit)
{
    const qint32 g = adresse(QStringLiteral("Viele"));
    // One recursive statement creates the 40000 rows. The running number in Kürzel gives each its
    // own key, and the departure in 2020 puts them all before today.
    db().execute(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                     "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Belegungsart, Kürzel) "
                     "SELECT 1, '2020-01-01', '2020-01-02', ?, 1, 'V' || i FROM n"),
                 {g});
    // 40000 is above 32767, the largest signed 16-bit value; cut to 16 bits it would come out as
    // -25536. The count therefore has to stay wide from the statement to the message.
    EXPECT_EQ(AlteAbrechnen(db(), heute()), std::make_pair(qint64(40000), qint64(0)));
    EXPECT_EQ(QStringLiteral(" Es wurden %1 Reservierungen geändert.").arg(qint64(40000)),
              " Es wurden 40000 Reservierungen geändert.");
    db().execute(QStringLiteral("DELETE FROM tblBelegung"));
}

// Run by the test below in a process of its own: the upkeep in a loop.
TEST(KindprozessStatuspflege, Pflegen)
{
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    // In an ordinary run of the test program the variable is not set and this test skips itself.
    // It does its work only when a parent test starts it as a second process.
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
    // The parent looks for this line by its key "laeufe". The value 60 shows that every pass ran
    // to its end and no exception broke off the loop.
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
    // The child is picked by suite and test name given as text, so renaming the test above means
    // changing this string too.
    auto kinder = test::ArbeitsplaetzeStarten(QStringLiteral("KindprozessStatuspflege.Pflegen"), pfade.link, {{}}, 0);
    int leer = 0, gelesen = 0;
    for (int i = 0; i < 40 && kinder.front()->state() != QProcess::NotRunning; ++i) {
        // A Null here would mean that the other process had let a half-done update be seen, with
        // marks cleared but not yet set again.
        leer += zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Abg_Temp IS NULL"));
        ++gelesen;
        // This process writes as well, so the two compete for the database instead of one only
        // reading.
        db().execute(QStringLiteral("UPDATE tblBelegung SET Info = ? WHERE GastID = ?"), {QString::number(i), g});
    }
    const QString aus = test::Ausgabe(*kinder.front());
    EXPECT_EQ(test::Wert(aus, QStringLiteral("laeufe")), "60");
    // Without at least one look at the table, the zero in leer would prove nothing.
    EXPECT_GT(gelesen, 0);
    EXPECT_EQ(leer, 0);
}

// The marks after an update from the reservations that can be out of date
// are those of a recomputation of every reservation, whatever the state,
// booking kind, items and earlier mark.
TEST_F(Statuspflege, AbgWieDieNeuberechnungAllerZeilen)
{
    db().execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (4, 'angebot')"));
    const qint32 g = adresse(QStringLiteral("Vielfalt"));
    const QVariant abgerechnet[] = {0, 1, 2, QVariant()};
    const int arten[] = {1, 4, 7};
    const char* const postenArten[] = {nullptr, "Ja", "Nein", "Warten", "ja"};
    const QVariant marken[] = {QVariant(), QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("ja"),
                               QStringLiteral("x")};
    struct Zeile {
        qint32 id;
        QVariant marke;
    };
    QList<Zeile> zeilen;
    int i = 0;
    db::Transaction anlegen(db());
    // The loops give 4 x 2 x 3 x 5 = 120 states, each with 5 earlier marks, so 600 reservations.
    // The marks must stay the innermost loop: the check further down steps through zeilen by their
    // number to meet each state once.
    for (const QVariant& a : abgerechnet)
        for (int geloescht : {0, 1})
            for (int art : arten)
                for (const char* p : postenArten)
                    for (const QVariant& m : marken) {
                        const QDate d = QDate(2020, 1, 1).addDays(i++);
                        const qint32 id = reservierung(g, d, d.addDays(1), 1, art);
                        setzen(id, "Abgerechnet", a);
                        setzen(id, "Gelöscht", geloescht);
                        if (p)
                            posten(id, p);
                        zeilen.append({id, m});
                    }
    // An item without its state and one of a reservation that is gone.
    db().execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, AbgerechnetPo) VALUES (?, NULL)"),
                 {zeilen.first().id});
    posten(999999, "Nein");
    anlegen.commit();

    // Puts the earlier marks back, so that the full recomputation and the update under test start
    // from the same data.
    auto markenSetzen = [&] {
        db::Transaction t(db());
        for (const Zeile& z : zeilen)
            setzen(z.id, "Abg_Temp", z.marke);
        t.commit();
    };
    auto markenLesen = [&] {
        QStringList m;
        db().forEachRow(QStringLiteral("SELECT ID, Abg_Temp FROM tblBelegung ORDER BY ID"), {},
                        [&](const db::Row& r) {
                            // Null gets a text of its own, so it cannot be mistaken for an empty
                            // mark. The order by ID makes two readings comparable line by line.
                            m << QStringLiteral("%1=%2").arg(r.integer(0)).arg(r.isNull(1) ? QStringLiteral("<Null>")
                                                                                         : r.text(1));
                        });
        return m;
    };
    // Every reservation recomputed in one statement.
    const QString neu = QStringLiteral(
        "(CASE WHEN tblBelegung.Belegungsart IN (SELECT BelegungsID FROM tbBelegArten) "
        "AND ((tblBelegung.Abgerechnet = 0 AND tblBelegung.Gelöscht = 0 "
        "      AND tblBelegung.Belegungsart IN (SELECT BelegungsID FROM tbBelegArten "
        "                                       WHERE NOT BelegungsArt LIKE 'Angebot')) "
        "     OR tblBelegung.ID IN (SELECT IDBelegung FROM tbRePosten WHERE AbgerechnetPo <> 'Ja')) "
        "THEN 'Nein' ELSE 'Ja' END)");
    markenSetzen();
    // IS NOT also treats a Null mark as different; with <> those rows would be left out of both
    // the update and the count.
    const qint64 alleGeaendert =
        db().execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = %1 WHERE Abg_Temp IS NOT %1").arg(neu));
    const QStringList erwartet = markenLesen();

    markenSetzen();
    // Equal counts show that the update writes no row that was already right, and equal marks that
    // it misses none.
    EXPECT_EQ(AbgTempAktualisieren(db()), alleGeaendert);
    EXPECT_EQ(markenLesen(), erwartet);
    EXPECT_GT(alleGeaendert, 100);
    EXPECT_EQ(AbgTempAktualisieren(db()), 0);

    // One reservation of each state alone with a wrong mark (the other one,
    // or none) is found, whichever kind of candidate it is, and only it is
    // set right.
    for (qsizetype k = 0; k < zeilen.size(); k += qsizetype(std::size(marken))) {
        const qint32 id = zeilen.at(k).id;
        const QString soll = abg(id);
        for (const QVariant& falsch :
             {QVariant(soll == QLatin1String("Ja") ? QStringLiteral("Nein") : QStringLiteral("Ja")), QVariant()}) {
            // Each of the 120 states gets two wrong marks in turn, the opposite one and Null, so
            // 240 updates each have exactly one row to find. The comparison after the loop shows
            // that the others did not move.
            setzen(id, "Abg_Temp", falsch);
            EXPECT_EQ(AbgTempAktualisieren(db()), 1) << id << " " << falsch.toString().toStdString();
            EXPECT_EQ(abg(id), soll) << id;
        }
    }
    EXPECT_EQ(markenLesen(), erwartet);

    // A change since then: only what it touches moves.
    db().execute(QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = 'Nein' WHERE IDBelegung = ?"),
                 {zeilen.at(1).id});
    setzen(zeilen.at(2).id, "Abgerechnet", 0);
    db().execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = %1 WHERE Abg_Temp IS NOT %1").arg(neu));
    const QStringList nachAenderung = markenLesen();
    // The expected marks have been read by now. Overwriting these two makes the update work them
    // out again from the data.
    db().execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = 'Ja' WHERE ID IN (?, ?)"),
                 {zeilen.at(1).id, zeilen.at(2).id});
    AbgTempAktualisieren(db());
    EXPECT_EQ(markenLesen(), nachAenderung);
}

// Run by the test below in a process of its own: a workstation that holds
// its write transaction open until it is ended.
TEST(KindprozessStatuspflege, SchreibtUndHaelt)
{
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    auto d = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(lokal), Datenbankkennwort());
    test::GemeinsamerStart();
    db::Transaction t(*d);
    // The first write takes the lock, and the transaction keeps it because nothing commits.
    d->execute(QStringLiteral("UPDATE tblBelegung SET Info = 'gesperrt'"));
    std::fputs("halte\n", stdout);
    // Output to a pipe is buffered. Without the flush the parent would wait for "halte" while this
    // process already sits in getchar.
    std::fflush(stdout);
    std::getchar();
}

// Marks that are right make the list's open a read: it does not wait for a
// workstation that is writing.
TEST_F(Statuspflege, RichtigeMarkenOhneSchreibzugriff)
{
    const qint32 g = adresse(QStringLiteral("Lesend"));
    for (int i = 0; i < 20; ++i)
        posten(reservierung(g, QDate(2024, 1, 1).addDays(i), QDate(2024, 1, 2).addDays(i)), i % 2 ? "Ja" : "Nein");
    // The marks have to be right before the other process takes the lock, so that the later call
    // finds nothing to write.
    AbgTempAktualisieren(db());
    auto kinder = test::ArbeitsplaetzeStarten(QStringLiteral("KindprozessStatuspflege.SchreibtUndHaelt"), pfade.link,
                                              {{}}, 0);
    QProcess& kind = *kinder.front();
    QByteArray aus;
    // Waits up to 600 x 100 ms, about a minute, and collects the output because the word may
    // arrive in pieces. It stops early if the child ends.
    for (int i = 0; i < 600 && !aus.contains("halte") && kind.state() != QProcess::NotRunning; ++i) {
        kind.waitForReadyRead(100);
        aus += kind.readAllStandardOutput();
    }
    ASSERT_TRUE(aus.contains("halte")) << kind.readAllStandardError().toStdString();
    // The child still holds its write transaction here, so an attempt to write would run into the
    // lock. Returning 0 without an exception shows that the check only read.
    EXPECT_NO_THROW(EXPECT_EQ(AbgTempAktualisieren(db()), 0));
    // The child would wait for input without end, so it is killed. Its uncommitted change to Info
    // is lost, and the wait makes sure the process is gone before the test ends.
    kind.kill();
    kind.waitForFinished(30000);
}

// The list window looks at the marks over its reader's connection, and
// again only after a write, here or by another workstation.
TEST_F(Statuspflege, AbgBeimOeffnenNachJedemSchreibenNeuGeprueft)
{
    const qint32 r = reservierung(adresse(QStringLiteral("Offen")), QDate(2025, 1, 1), QDate(2025, 1, 3));
    const db::DatabasePtr liste = Prog().DBBelegung;
    // One model serves all the calls, since whether a later call looks again depends on what an
    // earlier one saw. Each result is the number of marks changed.
    ListenModell modell;
    const auto pruefen = [&modell](const db::DatabasePtr& d) { return modell.MarkenAktualisieren(d); };
    EXPECT_EQ(pruefen(liste), 1);
    EXPECT_EQ(pruefen(liste), 0);
    EXPECT_EQ(abg(r), "Nein");

    setzen(r, "Abgerechnet", 1);
    EXPECT_EQ(pruefen(liste), 1);
    EXPECT_EQ(abg(r), "Ja");
    EXPECT_EQ(pruefen(liste), 0);

    // The files attached anew (their data versions start again) while
    // another workstation writes.
    const db::DatabasePtr anderer = db::Workspace::instance().openDatabase(pfade.central, kennwort);
    // The relink comes before the foreign write, so the model meets a freshly attached file and a
    // change at once and must not take the restarted version for the one it already knows.
    liste->relink(db::LinkRole::Central, pfade.central);
    anderer->execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, AbgerechnetPo) VALUES (?, 'Nein')"), {r});
    EXPECT_EQ(pruefen(liste), 1);
    EXPECT_EQ(abg(r), "Nein");
    EXPECT_EQ(pruefen(liste), 0);

    // This time there is no relink: the write through the other connection alone must trigger the
    // new check. With Abgerechnet at 1 and its only item now "Ja", the reservation is settled
    // again.
    anderer->execute(QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = 'Ja' WHERE IDBelegung = ?"), {r});
    EXPECT_EQ(pruefen(liste), 1);
    EXPECT_EQ(abg(r), "Ja");
}
