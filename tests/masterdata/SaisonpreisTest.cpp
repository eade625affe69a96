// The season price of a stay, night by night across season boundaries: the
// price, the split left for the invoice body, and the message texts.
#include "Stammdatentest.h"

#include "masterdata/clsSaisonpreis.h"

using namespace kv;

namespace {

// Checks the season price calculation against a few seasons and rooms written to the database
// before each test. The nights of a stay are sorted into categories and priced from the room's
// season price or its default; the tests then read the return value, NurOhneSaison, Meldung() and
// the split from SaisonAufteilung(). That split is fetched without naming a calculation object, so
// it has to be read before the next calculation replaces it. The rooms differ in which prices are
// empty, 0 or set, because each leads to a different result.
class Saisonrechnungstest : public Stammdatentest {
public:
    void SetUp() override
    {
        Stammdatentest::SetUp();
        // Hauptsaison July, Nebensaison August (chained at 1 August), a
        // Sondersaison written in another letter case in October.
        periode("Hauptsaison", QDate(2026, 7, 1), QDate(2026, 8, 1));
        periode("Nebensaison", QDate(2026, 8, 1), QDate(2026, 9, 1));
        periode("sondersaison", QDate(2026, 10, 1), QDate(2026, 11, 1));
        // Room 1: Hauptsaison 80, Nebensaison empty, default 50.
        zimmer(1, 50, 80, QVariant(), QVariant());
        // Room 2: Nebensaison stored as 0.
        zimmer(2, 50, 80, 0, QVariant());
        // Room 3: no season price at all.
        zimmer(3, 50, QVariant(), QVariant(), QVariant());
        // Room 4: Hauptsaison 33,30, no default.
        zimmer(4, QVariant(), 33.3, QVariant(), QVariant());
    }

    // ende is the first night outside the season: with 1 August as the end, the night of 31 July
    // still counts and the night of 1 August does not.
    void periode(const char* name, QDate start, QDate ende)
    {
        lokal->execute(QStringLiteral("INSERT INTO tbSaisonzeiten (Saisonbezeichnung, Start, Ende) VALUES (?, ?, ?)"),
                       {QString::fromLatin1(name), start, ende});
    }

    // QVariant() stores NULL, while 0 is stored as a number, and the two must stay apart: in
    // August room 1 with NULL falls back to its default 50, room 2 with 0 gets no price.
    void zimmer(int nr, QVariant standard, QVariant haupt, QVariant neben, QVariant sonder)
    {
        lokal->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, PreisDefault, "
                                      "PreisHauptsaison, PreisNebensaison, PreisSondersaison) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {nr, QString::number(100 + nr), standard, haupt, neben, sonder});
    }
};

struct Fall {
    const char* was;
    int zimmer;
    const char* von;
    const char* bis;
    double preis;
    // Expects the number of categories that received nights, not the number of nights: 30.7.26 to
    // 1.8.26 is two nights, both Hauptsaison, and gives 1. Stays without a price expect 0.
    int nurOhneSaison;
    const char* meldung;   // after the heading, or nullptr for the shortage text
};

TEST_F(Saisonrechnungstest, PreisAufteilungUndMeldungJeFall)
{
    // The departure day is not a night, so 30.07. to 03.08. gives 30 and 31 July at 80 plus 1 and
    // 2 August at 50, together 260. Room 3 shows that a default of 50 alone does not price a stay
    // in the Hauptsaison.
    const Fall faelle[] = {
        {"5 nights Hauptsaison at 80, 2 Nebensaison at the default 50", 1, "27.07.2026", "03.08.2026", 500, 2,
         "5 Nächte Hauptsaison, Preis: 80,00 pro Nacht\n2 Nächte Nebensaison, Preis: 50,00 pro Nacht"},
        {"across the end of the Hauptsaison", 1, "30.07.2026", "03.08.2026", 260, 2,
         "2 Nächte Hauptsaison, Preis: 80,00 pro Nacht\n2 Nächte Nebensaison, Preis: 50,00 pro Nacht"},
        {"one night, no Hauptsaison: empty first line, own label, default price", 1, "10.08.2026", "11.08.2026",
         50, 1, "\n1 Nacht Nebensaison, Preis: 50,00 pro Nacht"},
        {"wholly outside every season", 1, "01.01.2027", "04.01.2027", 0, 0, nullptr},
        {"a season name in another letter case counts as outside", 1, "05.10.2026", "07.10.2026", 0, 0, nullptr},
        {"a stored 0 is a shortage", 2, "10.08.2026", "12.08.2026", 0, 0, nullptr},
        {"a room without season prices", 3, "10.07.2026", "12.07.2026", 0, 0, nullptr},
        {"a room without a row", 9, "10.07.2026", "12.07.2026", 0, 0, nullptr},
        {"arrival equal to departure", 1, "10.07.2026", "10.07.2026", 0, 0, nullptr},
        {"departure before arrival", 1, "12.07.2026", "10.07.2026", 0, 0, nullptr},
        {"two-digit years", 1, "30.7.26", "1.8.26", 160, 1, "2 Nächte Hauptsaison, Preis: 80,00 pro Nacht"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        clsSaisonpreis s;
        const double preis = s.Saisonpreis_Ausrechnen(f.zimmer, QString::fromLatin1(f.von), QString::fromLatin1(f.bis),
                                                      false);
        EXPECT_DOUBLE_EQ(preis, f.preis);
        EXPECT_EQ(s.NurOhneSaison, f.nurOhneSaison);
        // The expected text needs fromUtf8 because of the umlaut in "Nächte"; the dates are plain
        // ASCII, so fromLatin1 is enough for them.
        const QString erwartet = f.meldung ? kSaisonpreisGefunden + "\n" + QString::fromUtf8(f.meldung)
                                           : kSaisonpreisFehlendeStammdaten;
        EXPECT_EQ(s.Meldung(), erwartet);
    }
    EXPECT_TRUE(antworten->shown().isEmpty());
}

TEST_F(Saisonrechnungstest, BeispielMitMeldungUndAufteilung)
{
    // Hauptsaison 1..5 July only, so 5 nights inside and 2 outside.
    lokal->execute(QStringLiteral("DELETE FROM tbSaisonzeiten"));
    periode("Hauptsaison", QDate(2026, 7, 1), QDate(2026, 7, 6));
    clsSaisonpreis s;
    EXPECT_DOUBLE_EQ(s.Saisonpreis_Ausrechnen(1, QStringLiteral("01.07.2026"), QStringLiteral("08.07.2026"), true), 500);
    EXPECT_EQ(s.NurOhneSaison, 2);
    ASSERT_EQ(antworten->shown().size(), 1);
    const auto& m = antworten->shown().front();
    // Nights outside the seasons get the label "ohne Saison, Standardpreis", whereas Nebensaison
    // nights charged at the default keep their season name.
    EXPECT_EQ(m.text, QStringLiteral("Folgende Saisonzeiten und Preise wurden gefunden:\n"
                                     "5 Nächte Hauptsaison, Preis: 80,00 pro Nacht\n"
                                     "2 Nächte ohne Saison, Standardpreis: 50,00 pro Nacht"));
    EXPECT_EQ(m.caption, QStringLiteral("Kalvora"));
    EXPECT_EQ(m.style, MsgStyle(MsgButtons::OK, MsgIcon::None));

    // Entry 0 is the Hauptsaison and entry 4 the nights outside: 5 * 80 = 400 and 2 * 50 = 100 add
    // up to the 500 returned.
    const auto& a = SaisonAufteilung();
    EXPECT_EQ(a[0].Naechte, 5);
    EXPECT_EQ(a[0].Saison, "Hauptsaison");
    EXPECT_DOUBLE_EQ(a[0].Summe, 400);
    EXPECT_EQ(a[4].Naechte, 2);
    EXPECT_EQ(a[4].Saison, "Ohne Saison");
    EXPECT_DOUBLE_EQ(a[4].Preis, 50);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(a[std::size_t(k)].Naechte, 0) << k;

    // The shortage text, two blanks after "vor.", and the split of the
    // earlier stay gone.
    EXPECT_DOUBLE_EQ(s.Saisonpreis_Ausrechnen(3, QStringLiteral("01.07.2026"), QStringLiteral("08.07.2026"), true), 0);
    EXPECT_EQ(antworten->shown().constLast().text,
              QStringLiteral("Für die Berechnung der Saisonpreise liegen nicht genug Stammdaten vor.  Kontrollieren "
                             "Sie in den Einstellungen die Preise für die Zimmer und legen Sie Saisonzeiten fest."));
    EXPECT_EQ(antworten->shown().constLast().caption, QStringLiteral("Kalvora"));
    for (const SaisonTeil& t : SaisonAufteilung())
        EXPECT_EQ(t.Naechte, 0);
    EXPECT_EQ(s.NurOhneSaison, 0);
}

// Three nights at the default 50 put 150 into the outside entry, yet the price returned is 0. A
// filled split is therefore no sign that a price was found.
TEST_F(Saisonrechnungstest, AussenAufteilungGefuelltAberKeinPreis)
{
    clsSaisonpreis s;
    EXPECT_EQ(s.Saisonpreis_Ausrechnen(1, QStringLiteral("01.01.2027"), QStringLiteral("04.01.2027"), false), 0);
    EXPECT_EQ(SaisonAufteilung()[4].Naechte, 3);
    EXPECT_DOUBLE_EQ(SaisonAufteilung()[4].Summe, 150);
    EXPECT_EQ(s.NurOhneSaison, 0);
}

// Unreadable dates and too many nights throw, whereas a departure before arrival just yields 0.
// From 01.01.1931 to 01.01.2026 there are 34,699 nights, all before the first season, so they fall
// into one category.
TEST_F(Saisonrechnungstest, SummeUngerundetUndFehler)
{
    // 3 nights at 33,30: the sum is not rounded (99.8999...), the cent
    // comparison still finds it equal to 99,90.
    clsSaisonpreis s;
    const double preis = s.Saisonpreis_Ausrechnen(4, QStringLiteral("01.07.2026"), QStringLiteral("04.07.2026"), false);
    // Has to be an exact comparison: EXPECT_DOUBLE_EQ tolerates 4 units in the last place and
    // would not notice if the sum were rounded to 99.9.
    EXPECT_NE(preis, 99.9);
    EXPECT_TRUE(db::money::equal(preis, 99.9));

    EXPECT_THROW(s.Saisonpreis_Ausrechnen(1, QStringLiteral("31.02.2027"), QStringLiteral("04.03.2027"), false),
                 db::DbError);
    EXPECT_THROW(s.Saisonpreis_Ausrechnen(1, QStringLiteral("01.07.2026"), QStringLiteral("x"), false), db::DbError);
    // More than 32,767 nights in one category.
    EXPECT_THROW(s.Saisonpreis_Ausrechnen(1, QStringLiteral("01.01.1931"), QStringLiteral("01.01.2026"), false),
                 db::DbError);
}

} // namespace
