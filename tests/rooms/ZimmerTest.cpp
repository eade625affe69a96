// The room list and the room and extra-column lookups.
#include "Raumtest.h"

#include "common/Zimmer.h"

using namespace kv;

namespace {

class ZimmerTest : public Raumtest {
protected:
    // A parameter left out is an invalid QVariant and ends up as NULL, which the tests use for
    // rooms without a smoking mark, extras or a guest default.
    void zimmer(int nummer, const QVariant& neue, const QVariant& raucher,
                const QVariant& zusatz1 = {}, const QVariant& zusatz2 = {},
                const QVariant& gaeste = {})
    {
        db->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, Raucher, "
                                   "Zusatz1, Zusatz2, AnzahlGästeDefault, Bemerkungen) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {nummer, neue, raucher, zusatz1, zusatz2, gaeste,
                     QStringLiteral("Zimmer %1").arg(nummer)});
    }
    // Returns the drawn key, which a room stores in Zusatz1 or Zusatz2 to refer to this extra.
    qint64 zusatz(const char* beschriftung, const char* bedeutung, const QVariant& farbe)
    {
        db->execute(QStringLiteral("INSERT INTO tbZusätze (Beschriftung, Bedeutung, Farbe) "
                                   "VALUES (?, ?, ?)"),
                    {QString::fromUtf8(beschriftung), QString::fromUtf8(bedeutung), farbe});
        return db->lastInsertId();
    }
};

TEST_F(ZimmerTest, LaedtInZimmerfolgeUndMarktNurDenLetzten)
{
    const qint64 balkon = zusatz("B", "Balkon", 0x00FF00);
    const qint64 see = zusatz("S", "Seeblick", 0xFF0000);
    // Inserted as 3, 1, 2, so the expected order has to come from the load and not from the order
    // of the inserts.
    zimmer(3, "103", QVariant(), QVariant(), QVariant());
    zimmer(1, "101", 1, balkon, see, 2);
    zimmer(2, "102", 0, 999 /* no such value */);
    // An earlier, longer load left a fourth entry.
    Prog().ZimmerListe[3].NeueNummer = QStringLiteral("alt");
    Prog().ZimmerListe[3].IstLetzter = true;

    ZimmerLaden();

    const auto& l = Prog().ZimmerListe;
    EXPECT_EQ(l[0].Zimmernummer, 1);
    EXPECT_EQ(l[1].Zimmernummer, 2);
    EXPECT_EQ(l[2].Zimmernummer, 3);
    EXPECT_EQ(l[2].NeueNummer, "103");
    EXPECT_FALSE(l[0].IstLetzter);
    EXPECT_FALSE(l[1].IstLetzter);
    EXPECT_TRUE(l[2].IstLetzter);
    // Entries behind the last room keep their old content, even an old IstLetzter mark. Code that
    // walks the list therefore has to stop at the first entry marked as last.
    EXPECT_EQ(l[3].NeueNummer, "alt");  // not cleared

    // Three states: 1 is smoking, 0 is non-smoking, and NULL gives an empty text, not
    // "Nichtraucher".
    EXPECT_EQ(l[0].Raucher, "Raucher");
    EXPECT_EQ(l[1].Raucher, "Nichtraucher");
    EXPECT_EQ(l[2].Raucher, "");

    EXPECT_EQ(l[0].Zusatz1Farbe, 0x00FF00);
    EXPECT_EQ(l[0].Zusatz1Beschriftung, "B");
    EXPECT_EQ(l[0].Zusatz1Bedeutung, "Balkon");
    EXPECT_EQ(l[0].Zusatz2Farbe, 0xFF0000);
    EXPECT_EQ(l[0].Zusatz2Bedeutung, "Seeblick");
    EXPECT_EQ(l[0].AnzahlGaesteDefault, 2);
    // A key without a matching extra (room 2) and no key at all (room 3) both give the menu
    // colour, and neither causes a message.
    EXPECT_EQ(l[1].Zusatz1Farbe, kSystemfarbeMenue);
    EXPECT_EQ(l[1].Zusatz1Beschriftung, "");
    EXPECT_EQ(l[2].Zusatz2Farbe, kSystemfarbeMenue);
    EXPECT_EQ(l[2].AnzahlGaesteDefault, 0);
    EXPECT_TRUE(antworten->shown().isEmpty());
}

// With no rooms the load changes nothing: the old first entry stays and is not marked as last.
TEST_F(ZimmerTest, LeereZimmertabelleLaesstDieListe)
{
    Prog().ZimmerListe[0].NeueNummer = QStringLiteral("alt");
    ZimmerLaden();
    EXPECT_EQ(Prog().ZimmerListe[0].NeueNummer, "alt");
    EXPECT_FALSE(Prog().ZimmerListe[0].IstLetzter);
}

TEST_F(ZimmerTest, ZimmerOhneAnzeigenummerWirdGemeldet)
{
    zimmer(1, "101", 0);
    zimmer(2, QVariant(), 0);
    ZimmerLaden();
    // The message carries the program title from SetUp as its caption. Room 1 was read before the
    // failure, so its entry is already filled.
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).caption, QStringLiteral("Testhaus"));
    EXPECT_EQ(Prog().ZimmerListe[0].NeueNummer, "101");
    EXPECT_FALSE(Prog().ZimmerListe[0].IstLetzter);  // the load did not finish
}

TEST_F(ZimmerTest, Nachschlagen)
{
    const qint64 balkon = zusatz("B", "Balkon", 0x00FF00);
    zimmer(4, "O'Brien 1", 0, QVariant(), balkon, 3);
    zimmer(5, "105", 0, QVariant(), QVariant(), QVariant());

    // A quote in the display number is only data.
    EXPECT_EQ(ZimmernummerVonNeueNummer(QStringLiteral("O'Brien 1")), 4);
    // 0 stands for "no such room", so it is not usable as a room number.
    EXPECT_EQ(ZimmernummerVonNeueNummer(QStringLiteral("999")), 0);
    EXPECT_EQ(GaesteVorgabeVonNeueNummer(QStringLiteral("O'Brien 1")), 3);
    // A room without a stored default gives 1 guest here, whereas ZimmerLaden puts 0 in the list
    // for such a room. An unknown room gives 0.
    EXPECT_EQ(GaesteVorgabeVonNeueNummer(QStringLiteral("105")), 1);  // none stored
    EXPECT_EQ(GaesteVorgabeVonNeueNummer(QStringLiteral("999")), 0);
    EXPECT_EQ(ZusatzFarbe(qint32(balkon)), 0x00FF00);
    // The single lookup falls back to white for an unknown extra; the loaded list uses the menu
    // colour instead.
    EXPECT_EQ(ZusatzFarbe(4711), kWeiss);
    EXPECT_EQ(ZusatzBeschriftung(qint32(balkon)), "B");
    EXPECT_EQ(ZusatzBeschriftung(4711), "");
    // Just Zusatz2 is in use, by room 4, which gives 2. With Zusatz1 set on room 5 as well the
    // result is 3, so the columns are looked at across all rooms and not room by room. With both
    // cleared it is 0.
    EXPECT_EQ(ZusatzspaltenModus(), 2);
    db->execute(QStringLiteral("UPDATE tbZimmernummern SET Zusatz1 = ? WHERE Zimmernummer = 5"), {balkon});
    EXPECT_EQ(ZusatzspaltenModus(), 3);
    db->execute(QStringLiteral("UPDATE tbZimmernummern SET Zusatz1 = NULL, Zusatz2 = NULL"));
    EXPECT_EQ(ZusatzspaltenModus(), 0);
}

TEST_F(ZimmerTest, BeschriftungLesen)
{
    // Without a row the built-in caption is returned. Further down the row exists but its F2 is
    // NULL, and the result is the same.
    EXPECT_EQ(BeschriftungLesen(QStringLiteral("F2")), "Bezeichnung");
    db->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F1) VALUES (?, ?)"),
                {QStringLiteral("Beschriftungen"), QStringLiteral("Reserviert von:")});
    EXPECT_EQ(BeschriftungLesen(QStringLiteral("F1")), "Reserviert von:");
    EXPECT_EQ(BeschriftungLesen(QStringLiteral("F2")), "Bezeichnung");
    // A field name that is not one of the row's is a failure, not SQL.
    EXPECT_EQ(BeschriftungLesen(QStringLiteral("F1 FROM tblParameter; --")), "");
    // One message in total, so the earlier fallbacks to a built-in caption were silent.
    EXPECT_EQ(antworten->shown().size(), 1);
}

} // namespace
