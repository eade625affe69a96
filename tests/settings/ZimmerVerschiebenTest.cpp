// Moving a room to another position: the questions, the backup, the move of
// rooms and reservations in one transaction, its failures, and a second
// workstation reading the plan while rooms move.
#include "common/Arbeitsverbindung.h"
#include "common/Aufenthaltsdauer.h"
#include "settings/Zimmerverschiebung.h"
#include "tests/settings/Parametertest.h"
#include "tests/support/Arbeitsplaetze.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>

using namespace kv;

namespace {

// Rooms A to E at positions 1 to 5, the waiting position 6; each room has
// two stays and the waiting position one, every stay naming its room in
// Info.
void fuenfZimmer(db::Database& d)
{
    d.execute(QStringLiteral("DELETE FROM tbZimmernummern"));
    d.execute(QStringLiteral("DELETE FROM tblBelegung"));
    const QStringList namen{"A", "B", "C", "D", "E", "Warte"};
    for (int i = 1; i <= 6; ++i) {
        d.execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, Reihenfolge_Hilf) "
                                 "VALUES (?, ?, ?)"),
                  {i, namen[i - 1], i});
        for (int k = 0; k < (i == 6 ? 1 : 2); ++k)
            d.execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Gelöscht, Info) VALUES "
                                     "(?, ?, ?, ?, ?)"),
                      {i, QDate(2027, 3, 1 + 5 * k), QDate(2027, 3, 3 + 5 * k), i == 6, namen[i - 1]});
    }
}

// The rooms in position order, and every stay's room name against its Info,
// read in one statement (one read of both files).
struct Plan {
    QString zimmer;        // "A B C D E Warte"
    int fremd = 0;         // stays whose room is not the one they name
    int ohneZimmer = 0;    // stays at a position no room holds
    int doppelt = 0;       // positions held twice
    int geparkt = 0;       // rooms or stays at 99
    int hilfAnders = 0;    // rows whose Reihenfolge_Hilf differs
};

Plan planLesen(db::Database& d)
{
    Plan p;
    QMap<int, QString> zimmer;
    QList<std::pair<int, QString>> aufenthalte;
    d.forEachRow(QStringLiteral("SELECT 0, Zimmernummer, NeueNummer, Reihenfolge_Hilf FROM tbZimmernummern "
                                "UNION ALL SELECT 1, Zimmernummer, Info, Zimmernummer FROM tblBelegung"),
                 {}, [&](const db::Row& r) {
                     const int pos = int(r.integer(1));
                     p.geparkt += pos == kParkposition ? 1 : 0;
                     if (r.integer(0) == 0) {
                         p.doppelt += zimmer.contains(pos) ? 1 : 0;
                         zimmer.insert(pos, r.text(2));
                         p.hilfAnders += r.integer(3) != pos ? 1 : 0;
                     } else {
                         aufenthalte.append({pos, r.text(2)});
                     }
                 });
    p.zimmer = QStringList(zimmer.values()).join(u' ');
    for (const auto& [pos, name] : aufenthalte) {
        if (!zimmer.contains(pos))
            ++p.ohneZimmer;
        else if (zimmer.value(pos) != name)
            ++p.fremd;
    }
    return p;
}

} // namespace

class Verschiebetest : public Parametertest {
public:
    void SetUp() override
    {
        Parametertest::SetUp();
        fuenfZimmer(*lokal);
        Prog().AnzahlZimmer = 5;
    }
    db::Database& db() { return *Prog().DBBelegung; }
    frmParameter& dialogAuf(const QString& position)
    {
        frmParameter& f = oeffnen(0);
        f.cboPosition->setCurrentIndex(f.cboPosition->findText(position));
        f.cboPosition->setEditText(position);
        return f;
    }
    QString zimmer() { return planLesen(db()).zimmer; }
};

TEST_F(Verschiebetest, RaeumeUndReservierungenWandernZusammen)
{
    struct Fall {
        QString von, nach, ergebnis;
    };
    const Fall faelle[] = {{"4", "2", "A D B C E Warte"},
                           {"2", "4", "A B C D E Warte"},
                           {"1", "5", "B C D E A Warte"},
                           {"5", "1", "A B C D E Warte"}};
    for (const Fall& fall : faelle) {
        frmParameter& f = dialogAuf(fall.von);
        f.Aufrufe.clear();
        f.cmdUebernehmen->setEnabled(true);
        antworten->replyInput(fall.nach).reply(MsgResult::No);
        f.cmdVerschieben->click();
        const auto& gezeigt = antworten->shown();
        ASSERT_GE(gezeigt.size(), 3);
        EXPECT_EQ(gezeigt[gezeigt.size() - 3].text, "Bitte geben Sie die neue Position des gewählten Zimmers an.");
        EXPECT_EQ(gezeigt[gezeigt.size() - 3].caption, std::optional<QString>("Zimmer verschieben"));
        EXPECT_EQ(gezeigt[gezeigt.size() - 2].text,
                  "Dieser Vorgang ändert Reservierungsdaten.\rSoll eine Datensicherung durchgeführt werden?");
        EXPECT_EQ(gezeigt[gezeigt.size() - 2].style, MsgButtons::YesNoCancel | MsgIcon::Question);
        EXPECT_EQ(gezeigt.last().text, "Vorgang beendet");
        const Plan p = planLesen(db());
        EXPECT_EQ(p.zimmer, fall.ergebnis) << fall.von.toStdString() << "->" << fall.nach.toStdString();
        EXPECT_EQ(p.fremd + p.ohneZimmer + p.doppelt + p.geparkt + p.hilfAnders, 0);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Zimmernummer = 6 AND "
                                             "Info = 'Warte'"))
                      .toInt(),
                  1);
        // Every index the file has holds the stays as they now are (the
        // list's index over room and arrival is dropped by these moves, each
        // of more than a tenth of the stays, and built by the next start).
        EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        AufenthaltsdauerAnlegen();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung INDEXED BY \"tblBelegung.Liste_Zimmer\" "
                                             "WHERE Zimmernummer BETWEEN 1 AND 6"))
                      .toInt(),
                  11);
        // The tab shows the room now at the old position; Apply is off.
        EXPECT_TRUE(f.Aufrufe.contains("ZimmerAnzeigen"));
        EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    }
}

TEST_F(Verschiebetest, FalscheZieleFragenNachUndAendernNichts)
{
    frmParameter& f = dialogAuf(QStringLiteral("2"));
    for (const QString ziel : {"0", "6", "x", "2,5", "1.5", "-1", "+3", "3 4"}) {
        antworten->replyInput(ziel).reply(MsgResult::No);
        f.ZimmerVerschieben();
        EXPECT_EQ(antworten->shown().last().text,
                  "Geben Sie eine Zahl zwischen 1 und 5 an. Möchten Sie die Eingabe wiederholen?")
            << ziel.toStdString();
        EXPECT_EQ(antworten->shown().last().style, MsgStyle(MsgButtons::YesNo));
    }
    // Yes asks again; the same position then ends without a word.
    const int vorher = antworten->shown().size();
    antworten->replyInput(QStringLiteral("2,5")).reply(MsgResult::Yes).replyInput(QStringLiteral(" 2 "));
    f.ZimmerVerschieben();
    EXPECT_EQ(antworten->shown().size(), vorher + 3);
    // Cancel at the input and at the backup question.
    antworten->cancelInput();
    f.ZimmerVerschieben();
    antworten->replyInput(QStringLiteral("4")).reply(MsgResult::Cancel);
    f.ZimmerVerschieben();
    EXPECT_EQ(antworten->shown().size(), vorher + 6);
    EXPECT_EQ(zimmer(), "A B C D E Warte");
}

TEST_F(Verschiebetest, OhneZimmerOderAufDerWartepositionKeinVerschieben)
{
    frmParameter& f = dialogAuf(QStringLiteral("6"));
    f.ZimmerVerschieben();
    EXPECT_EQ(antworten->shown().last().text, "Die letzte Position kann nicht verschoben werden.");
    f.cboPosition->setEditText(QString());
    f.ZimmerVerschieben();
    EXPECT_EQ(antworten->shown().last().text, "Bitte wählen Sie ein Zimmer aus.");
    EXPECT_EQ(antworten->shown().last().style.icon, MsgIcon::Exclamation);
    EXPECT_EQ(zimmer(), "A B C D E Warte");
}

TEST_F(Verschiebetest, MisslungeneSicherungUndNeinAendertNichts)
{
    SaveSetting(QStringLiteral("Quovis"), QStringLiteral("Startup"), QStringLiteral("Excel"),
                QStringLiteral("/proc/keinordner/Kalvora.mdb"));
    frmParameter& f = dialogAuf(QStringLiteral("4"));
    antworten->replyInput(QStringLiteral("2")).reply(MsgResult::Yes).reply(MsgResult::No);
    f.ZimmerVerschieben();
    SaveSetting(QStringLiteral("Quovis"), QStringLiteral("Startup"), QStringLiteral("Excel"), QString());
    const auto& frage = antworten->shown().last();
    EXPECT_EQ(frage.text, "Die Datensicherung konnte nicht durchgeführt werden. Soll der Vorgang trotzdem "
                          "durchgeführt werden?");
    EXPECT_EQ(frage.style, MsgButtons::YesNo | MsgIcon::Critical | MsgDefault::Button2);
    EXPECT_EQ(frage.caption, std::optional<QString>("Pension Testhaus"));
    ASSERT_TRUE(Prog().DBBelegung && Prog().DBBelegung->isOpen());
    EXPECT_EQ(zimmer(), "A B C D E Warte");
}

TEST_F(Verschiebetest, EinFehlerUnterwegsLaesstBeideTabellenWieSieWaren)
{
    auto alles = [&] {
        QStringList l;
        db().forEachRow(QStringLiteral("SELECT 'Z', Zimmernummer, NeueNummer, Reihenfolge_Hilf FROM tbZimmernummern "
                                       "UNION ALL SELECT 'B', ID, Zimmernummer, Info FROM tblBelegung ORDER BY 1, 2"),
                        {}, [&](const db::Row& r) {
                            l << r.text(0) + r.text(1) + u'/' + r.text(2) + u'/' + r.text(3);
                        });
        return l;
    };
    const QStringList vorher = alles();
    frmParameter& f = dialogAuf(QStringLiteral("4"));
    // The second pause lies in the shift of the rooms between.
    int pausen = 0;
    f.VerschiebenPause = [&] {
        if (++pausen == 2)
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Datenträger entfernt"));
    };
    antworten->replyInput(QStringLiteral("1")).reply(MsgResult::No);
    f.ZimmerVerschieben();
    const auto& gezeigt = antworten->shown();
    ASSERT_GE(gezeigt.size(), 2);
    EXPECT_EQ(gezeigt[gezeigt.size() - 2].text, "Datenträger entfernt");
    EXPECT_EQ(gezeigt[gezeigt.size() - 2].style.icon, MsgIcon::Information);
    EXPECT_EQ(gezeigt.last().text, "Es wurden keine Daten geändert.");
    EXPECT_EQ(alles(), vorher);
    EXPECT_FALSE(db().inTransaction());

    // A room already parked at 99: the key is taken.
    f.VerschiebenPause = nullptr;
    db().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (99, 'X')"));
    const QStringList mitParkplatz = alles();
    antworten->replyInput(QStringLiteral("1")).reply(MsgResult::No);
    f.ZimmerVerschieben();
    EXPECT_EQ(gezeigt[gezeigt.size() - 2].text,
              "Die Zimmernummer existiert bereits. Bitte korrigieren Sie den Eintrag.");
    EXPECT_EQ(gezeigt[gezeigt.size() - 2].style.icon, MsgIcon::Exclamation);
    EXPECT_EQ(gezeigt.last().text, "Es wurden keine Daten geändert.");
    EXPECT_EQ(alles(), mitParkplatz);
}

// A file without the index over the stays' room (an older one, or one a
// companion program changed): the stays still follow their rooms, every one.
TEST_F(Verschiebetest, OhneIndexUeberDasZimmerWandernDieAufenthalteMit)
{
    db().dropIndex(QStringLiteral("tblBelegung"), QStringLiteral("Zimmernummer"));
    ZimmerVerschiebenSchreiben(db(), 1, 5, 5);
    const Plan p = planLesen(db());
    EXPECT_EQ(p.zimmer, "B C D E A Warte");
    EXPECT_EQ(p.fremd + p.ohneZimmer + p.doppelt + p.geparkt + p.hilfAnders, 0);
    EXPECT_FALSE(db().inTransaction());
}

namespace {

// The stays' indexes as the file holds them: name, statement and first
// page (a rebuilt index has another one).
QStringList staysIndizes(db::Database& d)
{
    QStringList schemas;
    d.forEachRow(QStringLiteral("PRAGMA database_list"), {}, [&](const db::Row& r) {
        if (r.text(1) != QLatin1String("temp"))
            schemas << r.text(1);
    });
    QStringList l;
    for (const QString& s : std::as_const(schemas))
        d.forEachRow(QStringLiteral("SELECT name, sql, rootpage FROM \"%1\".sqlite_master WHERE type = 'index' "
                                    "AND tbl_name = 'tblBelegung' ORDER BY name")
                         .arg(s),
                     {}, [&](const db::Row& r) { l << r.text(0) + u'|' + r.text(1) + u'|' + r.text(2); });
    return l;
}

} // namespace

// A move of most stays builds the indexes over part of them anew inside its
// transaction: afterwards the file has the same indexes with the same
// statements, holding every stay as it now is; a failure after the stays
// moved leaves them exactly as they were.
TEST_F(Verschiebetest, GrosserZugBautDieTeilindizesImSelbenSchrittNeu)
{
    // Guests, open, not marked "Ja", some checked in: every partial index
    // holds stays (the checked-in stays' index is kept up row by row).
    db().execute(
        QStringLiteral("UPDATE tblBelegung SET GastID = ID, Abgerechnet = 0, Abg_Temp = 'Nein', Checked = ID % 2"));
    auto teilweise = [](const QStringList& l) {
        QStringList t;
        for (const QString& z : l)
            if (z.contains(QLatin1String(" WHERE ")))
                t << z.section(u'|', 0, 1);
        return t;
    };
    auto stimmt = [&] {
        return db().scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QStringLiteral("ok")
               && db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung INDEXED BY \"tblBelegung.Plan\" "
                                             "WHERE GastID IS NOT NULL AND Zimmernummer = 5"))
                          .toInt()
                      == 2;
    };
    const QStringList vorher = staysIndizes(db());
    ASSERT_EQ(teilweise(vorher).size(), 7);
    ZimmerVerschiebenSchreiben(db(), 1, 5, 5);
    const Plan p = planLesen(db());
    EXPECT_EQ(p.zimmer, "B C D E A Warte");
    EXPECT_EQ(p.fremd + p.ohneZimmer + p.doppelt + p.geparkt + p.hilfAnders, 0);
    const QStringList nachher = staysIndizes(db());
    EXPECT_EQ(teilweise(nachher), teilweise(vorher));
    EXPECT_NE(nachher, vorher);   // built anew: other first pages
    EXPECT_TRUE(stimmt());

    int pausen = 0;
    EXPECT_THROW(ZimmerVerschiebenSchreiben(db(), 5, 1, 5,
                                            [&] {
                                                if (++pausen == 3)
                                                    throw db::DbError(db::ErrorKind::Other, QStringLiteral("weg"));
                                            }),
                 db::DbError);
    EXPECT_EQ(staysIndizes(db()), nachher);
    EXPECT_EQ(planLesen(db()).zimmer, "B C D E A Warte");
    EXPECT_TRUE(stimmt());
    EXPECT_FALSE(db().inTransaction());
    // The list's index over room and arrival, dropped by the move, is built
    // by the next start, over the stays as they now are.
    EXPECT_TRUE(nachher.filter(QStringLiteral("tblBelegung.Liste_Zimmer|")).isEmpty());
    AufenthaltsdauerAnlegen();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung INDEXED BY \"tblBelegung.Liste_Zimmer\" "
                                         "WHERE Zimmernummer = 5"))
                  .toInt(),
              2);
    EXPECT_TRUE(stimmt());
}

TEST(Zielposition, NurGanzeZahlenVonEinsBisZurZimmerzahl)
{
    struct Fall {
        const char* text;
        std::optional<int> ziel;
    };
    const Fall faelle[] = {{"1", 1},  {"5", 5},      {" 3 ", 3},     {"05", 5},   {"0", {}},   {"6", {}},
                           {"", {}},  {"x", {}},     {"2,5", {}},    {"1.5", {}}, {"-1", {}},  {"+2", {}},
                           {"1e0", {}}, {"99999999999", {}}, {"２", {}}};
    for (const Fall& f : faelle)
        EXPECT_EQ(ZielpositionLesen(QString::fromUtf8(f.text), 5), f.ziel) << f.text;
}

// Run by the test below in a process of its own: fifty moves.
TEST(KindprozessZimmerverschiebung, Verschieben)
{
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    auto d = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(lokal), databasePassword());
    test::GemeinsamerStart();
    auto warten = [&d](const char* satz) {
        QDeadlineTimer frist(120000);
        while (!d->scalar(QStringLiteral("SELECT 1 FROM tblParameter WHERE Satz = ?"), {QString::fromLatin1(satz)})
                    .isValid()
               && !frist.hasExpired())
            QThread::msleep(1);
    };
    int zuege = 0;
    for (; zuege < 50; ++zuege) {
        // Wait until the other workstation has read the plan once before the
        // second half, and a second time within it, so that its reads meet
        // the moves however the two processes are scheduled.
        if (zuege == 25)
            warten("EinmalGelesen");
        if (zuege == 37)
            warten("ZweimalGelesen");
        const int von = 1 + zuege % 5;
        ZimmerVerschiebenSchreiben(*d, von, 1 + (von + 1) % 5, 5);
    }
    // The other workstation reads until it sees this row.
    d->execute(QStringLiteral("INSERT INTO tblParameter (Satz) VALUES ('ZuegeFertig')"));
    std::printf("zuege=%d\n", zuege);
    d.reset();
    db::Workspace::instance().closeAll();
}

TEST_F(Verschiebetest, ZweiterArbeitsplatzSiehtNieEinenHalbenZug)
{
    auto kinder = test::ArbeitsplaetzeStarten(QStringLiteral("KindprozessZimmerverschiebung.Verschieben"), pfade.link,
                                              {{}});
    int gelesen = 0;
    Plan fehler;
    auto fertig = [&] {
        return lokal->scalar(QStringLiteral("SELECT 1 FROM tblParameter WHERE Satz = 'ZuegeFertig'")).isValid();
    };
    do {
        const Plan p = planLesen(*lokal);
        ++gelesen;
        fehler.fremd += p.fremd;
        fehler.ohneZimmer += p.ohneZimmer;
        fehler.doppelt += p.doppelt;
        fehler.geparkt += p.geparkt;
        fehler.hilfAnders += p.hilfAnders;
        if (gelesen == 1)
            lokal->execute(QStringLiteral("INSERT INTO tblParameter (Satz) VALUES ('EinmalGelesen')"));
        else if (gelesen == 2)
            lokal->execute(QStringLiteral("INSERT INTO tblParameter (Satz) VALUES ('ZweimalGelesen')"));
    } while (!fertig() && gelesen < 1000000);
    const QString aus = test::Ausgabe(*kinder.front());
    EXPECT_EQ(test::Wert(aus, QStringLiteral("zuege")), "50");
    EXPECT_GT(gelesen, 1);
    EXPECT_EQ(fehler.fremd, 0);
    EXPECT_EQ(fehler.ohneZimmer, 0);
    EXPECT_EQ(fehler.doppelt, 0);
    EXPECT_EQ(fehler.geparkt, 0);
    EXPECT_EQ(fehler.hilfAnders, 0);
    EXPECT_EQ(planLesen(*lokal).zimmer.split(u' ').size(), 6);
}
