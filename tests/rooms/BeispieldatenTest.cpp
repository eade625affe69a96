// The sample data shift, the free-room search and the offer clean-up.
#include "Raumtest.h"

#include "common/Beispieldaten.h"

using namespace kv;

namespace {

class BelegungTest : public Raumtest {
protected:
    // Von and Bis are QVariant so that a test can store a plain date or a date with a time of day.
    // The counter gives each stay of a test its own Kürzel (K1, K2, ...), even after earlier rows
    // were deleted. The new row's ID comes back, since the checks look rows up by it.
    qint64 belegung(int zimmer, const QVariant& von, const QVariant& bis, int art = 1,
                    bool geloescht = false)
    {
        db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Belegungsart, "
                                   "Gelöscht, Kürzel) VALUES (?, ?, ?, ?, ?, ?)"),
                    {zimmer, von, bis, art, geloescht, QStringLiteral("K%1").arg(++kuerzel)});
        return db->lastInsertId();
    }
    // Takes the first value of the first row, so a query over several rows needs an ORDER BY to
    // name the row it means.
    QDate datum(const QString& sql, const kv::db::Params& p = {})
    {
        return db::Field(db->scalar(sql, p)).toDate();
    }
    // GoogleTest builds a new fixture object for each test, so counting starts at 0 each time.
    int kuerzel = 0;
};

// The later of the two arrivals, 1 March, has to land on the target date 11 March. That makes the
// shift 10 days, and every other date is expected to move by the same 10 days, across month and
// year ends too.
TEST_F(BelegungTest, VerschiebungBewegtJedesDatum)
{
    const qint64 erste = belegung(1, QDate(2026, 3, 1), QDate(2026, 3, 4));
    const qint64 zweite = belegung(2, QDate(2026, 2, 20), QDateTime(QDate(2026, 2, 22), QTime(10, 30)));
    db->execute(QStringLiteral("INSERT INTO tbZahlung (ZahlDatum, Betrag) VALUES (?, 10)"), {QDate(2026, 1, 31)});
    db->execute(QStringLiteral("INSERT INTO tbRePosten (DatumPo, DatumPoBis, AbgerechnetPo) VALUES (?, ?, 'Ja')"),
                {QDate(2026, 2, 27), QDate(2026, 3, 1)});
    db->execute(QStringLiteral("INSERT INTO tbRePosten (DatumPo, AbgerechnetPo) VALUES (?, 'Ja')"),
                {QDate(2026, 2, 1)});
    db->execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, DatumRe) VALUES (1, ?)"), {QDate(2025, 12, 28)});

    BeispieldatenVerschieben(QDate(2026, 3, 11));

    EXPECT_TRUE(antworten->shown().isEmpty());
    const auto von = [&](qint64 id) {
        return datum(QStringLiteral("SELECT Von FROM tblBelegung WHERE ID = ?"), {id});
    };
    EXPECT_EQ(von(erste), QDate(2026, 3, 11));
    EXPECT_EQ(datum(QStringLiteral("SELECT Bis FROM tblBelegung WHERE ID = ?"), {erste}), QDate(2026, 3, 14));
    // 20 February plus 10 days is 2 March, because February 2026 has 28 days. The earlier stay
    // keeps its distance to the other one and is not itself put on the target date.
    EXPECT_EQ(von(zweite), QDate(2026, 3, 2));
    EXPECT_EQ(db::Field(db->scalar(QStringLiteral("SELECT Bis FROM tblBelegung WHERE ID = ?"), {zweite}))
                  .toDateTime(),
              QDateTime(QDate(2026, 3, 4), QTime(10, 30)));  // the time of day stays
    EXPECT_EQ(datum(QStringLiteral("SELECT ZahlDatum FROM tbZahlung")), QDate(2026, 2, 10));
    // Two lines exist by now; the lowest IDRePosten is the one inserted first, so 27 February
    // becomes 9 March.
    EXPECT_EQ(datum(QStringLiteral("SELECT DatumPo FROM tbRePosten ORDER BY IDRePosten")), QDate(2026, 3, 9));
    EXPECT_EQ(datum(QStringLiteral("SELECT DatumPoBis FROM tbRePosten ORDER BY IDRePosten")), QDate(2026, 3, 11));
    // The second line had no end date. It is found by its own moved date, 1 February plus 10 days,
    // and its end must still be NULL rather than a date made up from the shift.
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT DatumPoBis FROM tbRePosten WHERE DatumPo = ?"),
                           {QDate(2026, 2, 11)}).isNull());
    // 28 December 2025 plus 10 days crosses into the next year.
    EXPECT_EQ(datum(QStringLiteral("SELECT DatumRe FROM tbRechnungen")), QDate(2026, 1, 7));
}

// With no stay there is no arrival to measure the shift from, so the payment date has to stay even
// though the target is years away.
TEST_F(BelegungTest, LeereBelegungVerschiebtNichts)
{
    db->execute(QStringLiteral("INSERT INTO tbZahlung (ZahlDatum, Betrag) VALUES (?, 10)"), {QDate(2026, 1, 31)});
    BeispieldatenVerschieben(QDate(2030, 1, 1));
    EXPECT_EQ(datum(QStringLiteral("SELECT ZahlDatum FROM tbZahlung")), QDate(2026, 1, 31));
}

class FreieZimmerTest : public BelegungTest {
protected:
    void SetUp() override
    {
        // The base has to run first: it replaces Prog() as a whole and creates the database, so
        // anything set earlier would be lost.
        BelegungTest::SetUp();
        for (int z = 1; z <= 4; ++z)
            db->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (?, ?)"),
                        {z, z == 4 ? QStringLiteral("Vorläufig") : QString::number(100 + z)});
        // Three real rooms, while the list below holds a fourth entry for the waiting position.
        // Entry i of the list belongs to room number i + 1, so room 1 is entry 0 with the display
        // number 101.
        Prog().AnzahlZimmer = 3;
        for (int i = 0; i < 4; ++i)
            Prog().ZimmerListe[i].NeueNummer = i == 3 ? QStringLiteral("Vorläufig") : QString::number(101 + i);
        belegung(1, QDate(2026, 5, 10), QDate(2026, 5, 12));
        belegung(2, QDate(2026, 5, 1), QDate(2026, 5, 30), 1, true);  // waiting position: blocks nothing
    }
    // Results are read from index 1 up to the first empty entry, which marks the end of the list.
    // The size check stops the loop if every entry is filled.
    QStringList frei()
    {
        QStringList out;
        for (int i = 1; i < int(Prog().FreieZimmer.size()) && !Prog().FreieZimmer[i].isEmpty(); ++i)
            out << Prog().FreieZimmer[i];
        return out;
    }
};

TEST_F(FreieZimmerTest, ZeitraeumeUmEinenAufenthalt)
{
    // von and bis are days in May 2026, set against the stay of 10 to 12 May in room 101.
    struct Fall {
        int von, bis;
        bool zimmer101Frei;
    };
    // The departure day is free again for a new arrival. A period collides when it starts before
    // the 12th and ends after the 10th: 12-14 and 8-10 only touch the stay and leave the room
    // free, while 11-13 overlaps by the night of the 11th and blocks it.
    for (const Fall& f : {Fall{12, 14, true}, Fall{8, 10, true}, Fall{11, 13, false},
                          Fall{9, 11, false}, Fall{10, 11, false}, Fall{9, 13, false},
                          Fall{10, 12, false}, Fall{11, 12, false}}) {
        SCOPED_TRACE(testing::Message() << f.von << "-" << f.bis);
        FreieZimmerSuchen(QDate(2026, 5, f.von), QDate(2026, 5, f.bis));
        const QStringList erwartet = f.zimmer101Frei ? QStringList{"101", "102", "103"}
                                                     : QStringList{"102", "103"};
        EXPECT_EQ(frei(), erwartet);  // never the waiting position
        // Because the list starts at 1, the entry after the last result has the index size + 1:
        // entry 4 with three free rooms, entry 3 with two.
        EXPECT_TRUE(Prog().FreieZimmer[erwartet.size() + 1].isEmpty());
    }
    EXPECT_TRUE(antworten->shown().isEmpty());
}

// Old values are put in all 100 entries first. A search that wrote just its two hits would leave
// "alt" behind them, and frei() would read on into the old results.
TEST_F(FreieZimmerTest, ZweiteSucheLaesstKeineReste)
{
    for (int i = 1; i <= 100; ++i)
        Prog().FreieZimmer[i] = QStringLiteral("alt");
    FreieZimmerSuchen(QDate(2026, 5, 10), QDate(2026, 5, 11));
    EXPECT_EQ(frei(), QStringList({"102", "103"}));
    EXPECT_TRUE(Prog().FreieZimmer[100].isEmpty());
}

class AngeboteTest : public BelegungTest {
protected:
    void SetUp() override
    {
        BelegungTest::SetUp();
        db->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (1, 'Pension')"));
        db->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (4, 'Angebot')"));
        // Assigned after the base SetUp, which replaces Fenster() and would drop the callback. It
        // counts the plan refreshes instead of drawing anything.
        Fenster().PlanAktualisieren = [this] { ++aktualisiert; };
    }
    // Creates a two-night offer (kind 4) and ties it to block booking 7. All offers made here
    // share that number, so a due one and a later one belong to the same block.
    qint64 blockAngebot(const QDate& von)
    {
        const qint64 id = belegung(2, von, von.addDays(2), 4);
        db->execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung) VALUES (7, ?)"), {id});
        return id;
    }
    // Being moved to the waiting position is seen in this flag alone; the row itself stays in the
    // table.
    bool geloescht(qint64 id)
    {
        return db->scalar(QStringLiteral("SELECT Gelöscht FROM tblBelegung WHERE ID = ?"), {id}).toBool();
    }
    // Tells whether the row still exists at all, which is how deleted block offers differ from
    // single offers that just get the flag.
    bool vorhanden(qint64 id)
    {
        return anzahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE ID = ?"), {id}) == 1;
    }
    // A fixed day handed to AngeboteBereinigen, so the results do not depend on when the tests
    // run.
    const QDate heute{2026, 6, 15};
    int aktualisiert = 0;
};

// Neither row is due: one offer starts tomorrow, and the past stay is of kind 1. So no question
// may appear and the result is false.
TEST_F(AngeboteTest, NichtsFaelligFragtNichts)
{
    belegung(1, heute.addDays(1), heute.addDays(3), 4);  // offer still ahead
    belegung(1, heute.addDays(-5), heute.addDays(-3), 1); // not an offer
    EXPECT_FALSE(AngeboteBereinigen(heute));
    EXPECT_TRUE(antworten->shown().isEmpty());
}

TEST_F(AngeboteTest, EinzelneAngeboteInDieWarteposition)
{
    const qint64 faellig = belegung(1, heute, heute.addDays(2), 4);
    // arriving today late in the day counts, tomorrow at midnight does not
    const qint64 abends = belegung(3, QDateTime(heute, QTime(23, 30)), heute.addDays(2), 4);
    const qint64 morgen = belegung(3, QDateTime(heute.addDays(1), QTime(0, 0)), heute.addDays(3), 4);
    const qint64 spaeter = belegung(1, heute.addDays(5), heute.addDays(7), 4);
    antworten->reply(MsgResult::Yes);
    EXPECT_FALSE(AngeboteBereinigen(heute));
    ASSERT_EQ(antworten->shown().size(), 1);
    const auto& frage = antworten->shown().at(0);
    // The date in the text is the day after heute, which matches the limit checked here: 23:30 on
    // the 15th is due, midnight at the start of the 16th is not.
    EXPECT_EQ(frage.text, "Es gibt noch Angebote, deren Anfangsdatum vor dem 16.06.2026 beginnen. "
                          "Wählen Sie 'Ja', wenn diese Angebote in die Warteposition geschoben "
                          "werden sollen, wählen Sie 'Nein', wenn die Angebote per Hand bearbeitet "
                          "werden sollen.");
    EXPECT_EQ(frage.caption, QStringLiteral("Angebotskonflikte"));
    EXPECT_EQ(frage.style.buttons, MsgButtons::YesNo);
    EXPECT_TRUE(geloescht(faellig));
    EXPECT_TRUE(geloescht(abends));
    EXPECT_FALSE(geloescht(morgen));
    EXPECT_FALSE(geloescht(spaeter));
    // One refresh for the whole move, although two offers were changed.
    EXPECT_EQ(aktualisiert, 1);
}

TEST_F(AngeboteTest, AntwortenUndWasSieBewirken)
{
    struct Fall {
        const char* name;
        QList<MsgResult> antworten;  // single offers, block offers, confirmation
        // In these cases the result is true when one of the two offer questions was answered No,
        // so that offers are left for editing by hand. Cancelling the confirmation does not count
        // as a No.
        bool ergebnis;
        bool einzelnGeloescht;  // moved to the waiting position
        bool blockBleibt;
    };
    // In the first case No leaves the single offer alone, and Yes with OK deletes the due block
    // offers. In the second the single offer moves, but Cancel keeps the block. In the third No to
    // the block question ends the dialogue after two questions.
    const Fall faelle[] = {
        {"Nein, Ja/OK", {MsgResult::No, MsgResult::Yes, MsgResult::OK}, true, false, false},
        {"Ja, Ja/Abbrechen", {MsgResult::Yes, MsgResult::Yes, MsgResult::Cancel}, false, true, true},
        {"Ja, Nein", {MsgResult::Yes, MsgResult::No}, true, true, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // All cases run in one test on one database, so rows left by the previous case would
        // change both the questions and the counts.
        db->execute(QStringLiteral("DELETE FROM tblBelegung"));
        db->execute(QStringLiteral("DELETE FROM tbBlockbuchung"));
        const qint64 einzeln = belegung(1, heute.addDays(-1), heute.addDays(2), 4);
        // Two block offers are due, the one from three days ago and the one from today. The third
        // starts in ten days and must survive every answer.
        const qint64 block1 = blockAngebot(heute.addDays(-3));
        const qint64 block2 = blockAngebot(heute);
        const qint64 blockSpaeter = blockAngebot(heute.addDays(10));
        // A new answerer for each case, so its list of shown questions starts at index 0 again.
        TestAnswers skript;
        for (MsgResult a : f.antworten)
            skript.reply(a);

        EXPECT_EQ(AngeboteBereinigen(heute), f.ergebnis);

        EXPECT_EQ(geloescht(einzeln), f.einzelnGeloescht);
        EXPECT_EQ(vorhanden(block1), f.blockBleibt);
        EXPECT_EQ(vorhanden(block2), f.blockBleibt);
        EXPECT_TRUE(vorhanden(blockSpaeter));
        // Deleted offers leave no block-booking rows behind.
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBlockbuchung")), f.blockBleibt ? 3 : 1);
        ASSERT_GE(skript.shown().size(), 2);
        EXPECT_EQ(skript.shown().at(1).style.icon, MsgIcon::Critical);
        // The confirmation appears after a Yes to the block question. Its text gives the number of
        // offers to be deleted, here 2, without the later one.
        if (skript.shown().size() == 3) {
            EXPECT_EQ(skript.shown().at(2).text,
                      "Achtung. Dieser Vorgang löscht 2 Angebote, die zu einer Blockbuchung "
                      "gehören. Möchten Sie fortfahren?");
            EXPECT_EQ(skript.shown().at(2).style.buttons, MsgButtons::OKCancel);
        }
    }
}

} // namespace
