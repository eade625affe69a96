// Tabwandel: settling old reservations from the menu, with the question,
// the number of days and the four reports.
#include "tests/tabwandel/TabwandelFixture.h"

#include "tabwandel/Altdaten.h"

using namespace kv;
using namespace kv::tabwandel;
using namespace kvtest;

namespace {

// Seeds reservations at day offsets from today, so the cases keep their age whatever the run date,
// and counts settled rows over the whole tables. An expected count thus covers all rows a test has
// seeded.
class Altdaten : public TabwandelFixture {
protected:
    // A reservation from von to bis days from today, with items.
    qint64 belegung(int von, int bis, int posten = 0, int abgerechnet = 0)
    {
        const QDate heute = QDate::currentDate();
        link().execute("INSERT INTO tblBelegung (Von, Bis, Abgerechnet) VALUES (?, ?, ?)",
                       {heute.addDays(von), heute.addDays(bis), abgerechnet});
        const qint64 id = link().scalar("SELECT MAX(ID) FROM tblBelegung").toLongLong();
        for (int i = 0; i < posten; ++i)
            link().execute("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, AbgerechnetPo) VALUES (?, 'Sauna', 'Nein')",
                           {id});
        return id;
    }
    // Only the value 1 counts as settled, so a held-back row with 2 shows up here once it has been
    // changed to 1.
    qint64 abgerechnet() { return link().scalar("SELECT COUNT(*) FROM tblBelegung WHERE Abgerechnet = 1").toLongLong(); }
    qint64 postenJa() { return link().scalar("SELECT COUNT(*) FROM tbRePosten WHERE AbgerechnetPo = 'Ja'").toLongLong(); }

    static QString meldung(const TestAnswers& a) { return a.shown().isEmpty() ? QString() : a.shown().back().text; }
};

TEST_F(Altdaten, DreissigTageMitFrageUndEingabe)
{
    // With 30 days the limit is today minus 30. Reservations go by their end: -50, -40 and -31 lie
    // before it, which makes 3. Items go by the start of their reservation: those from -60, -45
    // and -31 bring 2 + 3 + 4 = 9, while the one from -5 keeps its item open.
    belegung(-60, -50, 2);
    belegung(-45, -40, 3, 2);  // held back: settled all the same
    belegung(-35, -31, 0, 1);  // already settled: counts again
    belegung(-31, -20, 4);     // began before, ended after: items only
    belegung(-5, 3, 1);
    TestAnswers antworten;
    antworten.reply(MsgResult::OK).replyInput(QStringLiteral("30"));
    ReservierungenBearbeiten();
    // Three prompts for two scripted answers: the closing report has only an OK button and is
    // acknowledged by itself.
    ASSERT_EQ(antworten.shown().size(), 3);
    const auto& frage = antworten.shown()[0];
    EXPECT_EQ(frage.style, MsgStyle(MsgButtons::OKCancel));
    EXPECT_EQ(frage.caption.value_or(QString()), "Datenpflege");
    EXPECT_TRUE(frage.text.contains(QStringLiteral("Kontrollanzeigen einwandfrei funktionieren. \rMöchten Sie")));
    EXPECT_EQ(antworten.shown()[1].text,
              "Vorgang fortsetzen für Reservierungen, die älter sind als (Angabe in Tagen):");
    EXPECT_EQ(antworten.shown()[1].defaultText, "30");
    EXPECT_EQ(antworten.shown()[1].caption.value_or(QString()), "Datenpflege");
    EXPECT_EQ(meldung(antworten), " Es wurden 3 Reservierungen und 9 Zusatzposten geändert.");
    EXPECT_EQ(antworten.shown()[2].style, MsgStyle(MsgButtons::OK, MsgIcon::Information));
    EXPECT_EQ(abgerechnet(), 3);
    EXPECT_EQ(postenJa(), 9);
}

TEST_F(Altdaten, AbbruchLeerUndUngueltigeEingaben)
{
    // Old enough to be settled at 30 days, so the zero counts below show that stopping changes
    // nothing.
    belegung(-60, -50, 5);
    {
        TestAnswers antworten;
        antworten.reply(MsgResult::Cancel);
        ReservierungenBearbeiten();
        EXPECT_EQ(antworten.shown().size(), 1);
    }
    // A cancelled input and a confirmed empty one both end the run after the question and the
    // input, with no message.
    for (const std::optional<QString>& eingabe : {std::optional<QString>(), std::optional<QString>(QString())}) {
        TestAnswers antworten;
        antworten.reply(MsgResult::OK);
        if (eingabe)
            antworten.replyInput(*eingabe);
        else
            antworten.cancelInput();
        ReservierungenBearbeiten();
        EXPECT_EQ(antworten.shown().size(), 2);
    }
    EXPECT_EQ(abgerechnet(), 0);
    EXPECT_EQ(postenJa(), 0);
    // "abc" and "-5" are asked again; then 400 days finds nothing.
    TestAnswers antworten;
    antworten.reply(MsgResult::OK)
        .replyInput(QStringLiteral("abc"))
        .replyInput(QStringLiteral("-5"))
        .replyInput(QStringLiteral("4.5"))
        .replyInput(QStringLiteral("400"));
    ReservierungenBearbeiten();
    // One question, four inputs, three refusals (4.5 is refused too) and the closing report make
    // 9; index 2 is the refusal of "abc". The reservation ended 50 days ago, so 400 days leaves it
    // out.
    ASSERT_EQ(antworten.shown().size(), 9);
    EXPECT_EQ(antworten.shown()[2].text, ZahlfeldMeldung(Tagefeld()));
    EXPECT_EQ(antworten.shown()[2].caption.value_or(QString()), "Datenpflege");
    EXPECT_EQ(meldung(antworten), "Vor dem angegebenen Datum gab es keine nicht abgerechneten Daten.");
    EXPECT_EQ(abgerechnet(), 0);
}

TEST_F(Altdaten, MeldungenUndTageLesen)
{
    EXPECT_EQ(AbrechnungsMeldung({2, 0}), " Es wurden 2 Reservierungen geändert.");
    EXPECT_EQ(AbrechnungsMeldung({0, 4}), " Es wurden 4 Zusatzposten geändert.");
    EXPECT_EQ(AbrechnungsMeldung({40000, 70000}), " Es wurden 40000 Reservierungen und 70000 Zusatzposten geändert.");
    EXPECT_EQ(TageLesen(QStringLiteral(" 0 ")), 0);
    EXPECT_EQ(TageLesen(QStringLiteral("45")), 45);
    // 36501 and 9999999 are whole numbers and still refused, so there is an upper limit; 0 above
    // is valid.
    for (const char* falsch : {"", "abc", "-5", "45 Tage", "4,5", "36501", "9999999"})
        EXPECT_FALSE(TageLesen(QString::fromLatin1(falsch))) << falsch;
}

TEST_F(Altdaten, VierzigtausendZeilen)
{
    const QDate alt = QDate::currentDate().addDays(-100);
    // One recursive query makes the rows for 1 to 40000. They ended 98 days ago and have no items,
    // so the message names reservations only.
    zentral().execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                      "INSERT INTO tblBelegung (Von, Bis) SELECT ?, ? FROM n",
                      {alt, alt.addDays(2)});
    db::Database& d = link();
    const Abrechnungsstand s = AlteReservierungenAbrechnen(d, QDate::currentDate().addDays(-30));
    EXPECT_EQ(s.reservierungen, 40000);
    EXPECT_EQ(AbrechnungsMeldung(s), " Es wurden 40000 Reservierungen geändert.");
}

TEST_F(Altdaten, FehlerImZweitenSchrittNimmtDenErstenZurueck)
{
    belegung(-60, -50, 2);
    // The trigger fires for each item row about to be updated, so the reservation needs its items
    // for the second step to fail. It is stored in the database and still holds after the
    // connections are closed.
    zentral().execute("CREATE TRIGGER tbRePosten_gesperrt BEFORE UPDATE ON tbRePosten "
                      "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    db::Workspace::instance().closeAll();
    TestAnswers antworten;
    antworten.reply(MsgResult::OK).replyInput(QStringLiteral("30"));
    ReservierungenBearbeiten();
    ASSERT_EQ(antworten.shown().size(), 3);
    // The failure arrives as a plain OK message, without the information icon of the success
    // report.
    EXPECT_EQ(antworten.shown()[2].style, MsgStyle(MsgButtons::OK));
    // Zero here shows the rollback: the reservation was due, and its own table has no trigger that
    // blocks it.
    EXPECT_EQ(abgerechnet(), 0);
    EXPECT_EQ(postenJa(), 0);
}

} // namespace
