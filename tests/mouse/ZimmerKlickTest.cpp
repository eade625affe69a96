// A click on a room label opens the room's current reservation: before noon
// the guest leaving today, from noon on the one arriving.
#include "MausFixture.h"

#include "common/Uhr.h"

using namespace kv;
using namespace kv::test;

namespace {

// Each test runs on a fresh database set holding the stays of rooms 1 to 3. It then sets the
// clock, clicks a label with real move, press and release steps, and reads what the fixture
// recorded: editor calls, their order and messages shown.
class ZimmerKlick : public MausPlan {
protected:
    void SetUp() override
    {
        MausPlan::SetUp();
        Prog().DBBelegung = satz.link;
        struct Zeile {
            int id, zimmer;
            QDate von, bis;
        } zeilen[] = {
            {2, 1, QDate(2024, 1, 1), QDate(2024, 1, 5)},   // long gone
            {3, 1, Maerz(1), Maerz(10)},
            {5, 1, Maerz(8), Maerz(12)},                    // leaves on the 12th
            {6, 1, Maerz(12), Maerz(15)},                   // arrives on the 12th
            {7, 2, QDate(2024, 4, 1), QDate(2024, 4, 5)},   // far ahead
            {8, 3, Maerz(5), Maerz(11)},
            {9, 3, Maerz(11), Maerz(12)},
        };
        for (const Zeile& z : zeilen)
            satz.link->execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, "
                                              "GastID, Kürzel, Belegungsart) VALUES (?, ?, ?, ?, 1, ?, 1)"),
                               {z.id, z.zimmer, z.von, z.bis, QStringLiteral("K%1").arg(z.id)});
    }
    // Runs even when an ASSERT ended the test body early, so a time set by one test does not stay
    // set for the next.
    void TearDown() override { UhrStellen(QDateTime()); }

    void Klicken(int zeile)
    {
        const plan::Beschriftung& l = R().lblZimmerNr[std::size_t(zeile)];
        // A failure here leaves only this helper; the calling test runs on and stops at its own
        // ASSERT on the recorded calls.
        ASSERT_TRUE(l.Visible);
        const QPointF mitte(l.Left + l.Width / 2, l.Top + l.Height / 2);
        Bewegen(mitte);
        Druecken(mitte);
        Loslassen(mitte);
    }

    Datenbanksatz satz;
};

} // namespace

TEST_F(ZimmerKlick, OeffnetDieAktuelleReservierung)
{
    struct Fall {
        const char* name;
        int zeile;
        QDateTime jetzt;
        int id;
    } faelle[] = {
        {"11:59 der abreisende Gast", 1, QDateTime(Maerz(12), QTime(11, 59)), 5},
        {"12:00 der ankommende Gast", 1, QDateTime(Maerz(12), QTime(12, 0)), 6},
        {"nur eine Reservierung", 1, QDateTime(Maerz(16), QTime(13, 0)), 6},
        {"alle schon abgereist: die letzte", 3, QDateTime(Maerz(13), QTime(12, 0)), 9},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        UhrStellen(f.jetzt);
        // The records add up over clicks, so they are emptied for each case to count its own click
        // alone.
        editor.clear();
        ablauf.clear();
        // Set beforehand so that the check below proves the click cleared it.
        Prog().NeueReservierung = true;
        Klicken(f.zeile);
        ASSERT_EQ(editor.size(), 1u);
        EXPECT_EQ(editor[0].lnIdBelegung, f.id);
        EXPECT_EQ(editor[0].IDAdresseVorgabe, 0);
        EXPECT_EQ(maus->txtIDBelegung, QString::number(f.id));
        EXPECT_FALSE(Prog().NeueReservierung);
        // The order matters: the editor comes first, then a single redraw.
        EXPECT_EQ(ablauf, (QStringList{"Editor", "Neuzeichnen"}));
    }
    // Never emptied in the loop, so this covers all four clicks.
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(ZimmerKlick, OhneAktuelleReservierungEineMeldung)
{
    UhrStellen(QDateTime(Maerz(12), QTime(11, 59)));
    // Room 2 has only stay 7, in April. The message names 10 to 14 March, two days either side of
    // the clock's 12 March.
    Klicken(2);
    ASSERT_EQ(antworten.shown().size(), 1);
    const auto& m = antworten.shown().at(0);
    EXPECT_EQ(m.text, "Es gibt keine aktuelle Reservierung zwischen dem 10.03.2024 und dem 14.03.2024 "
                      "für das Zimmer 102");
    EXPECT_EQ(m.style, MsgStyle(MsgButtons::OK, MsgIcon::None));
    EXPECT_EQ(m.caption, std::nullopt);
    EXPECT_TRUE(editor.empty());
    EXPECT_TRUE(ablauf.isEmpty());
}
