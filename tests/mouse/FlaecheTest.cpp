// The pointer on the window surface between the cells (date display and the
// press that marks a start cell) and the help line over the room rows.
#include "MausFixture.h"

using namespace kv;
using namespace kv::test;

namespace {

// Y in the gap between the first and the second cell row.
double Luecke()
{
    return 2200 + Prog().Kastenhoehe - 30;
}

} // namespace

TEST_F(MausPlan, FlaecheZeigtDenTagDerSpalteAuchAusserhalbDesFensters)
{
    const double x0 = R().linTag[0].X1;
    struct Fall {
        double x;
        const char* tag;
        const char* datum;
        const char* wochentag;
    } faelle[] = {
        {x0 + 3 * 270 + 10, "4", "07.03.24", "Do"},
        {x0 + 10, "1", "04.03.24", "Mo"},
        {x0 - 10, "0", "03.03.24", "So"},
        {x0 - 280, "-1", "02.03.24", "Sa"},
        {x0 + 35 * 270 + 5, "36", "08.04.24", "Mo"},
    };
    // Above the first row: no room label lies there.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.x);
        Bewegen({f.x, R().Tag1[0].Top - 100});
        EXPECT_EQ(maus->fldTag, QString::fromUtf8(f.tag));
        EXPECT_EQ(maus->fldDatum, QString::fromUtf8(f.datum));
        EXPECT_EQ(maus->fldWochentag, QString::fromUtf8(f.wochentag));
    }
}

// Presses that must do nothing: outside the cell area, another button, the
// waiting position, or before any room was reported.
TEST_F(MausPlan, FlaecheDrueckenOhneWirkung)
{
    const double x0 = R().linTag[0].X1;
    const double mitte = x0 + 2 * 270 + 100;   // day 3, a free Wednesday
    struct Fall {
        const char* name;
        QPointF ort;
        Qt::MouseButton taste;
        const char* zimmer;   // fldZimmer before the press; nullptr: hover room 2 first
    } faelle[] = {
        {"rechts vom Raster", {R().linTeilung[1].X2 + 20, Luecke()}, Qt::LeftButton, nullptr},
        {"rechts der letzten Spalte", {x0 + 35 * 270 + 30, Luecke()}, Qt::LeftButton, nullptr},
        {"ueber der ersten Zeile", {mitte, R().Tag1[0].Top - 10}, Qt::LeftButton, nullptr},
        {"untere Tageszahlen", {mitte, R().lblTagUnten[0].Top + 10}, Qt::LeftButton, nullptr},
        {"rechte Taste", {mitte, Luecke()}, Qt::RightButton, nullptr},
        {"mittlere Taste", {mitte, Luecke()}, Qt::MiddleButton, nullptr},
        {"Warteposition", {mitte, Luecke()}, Qt::LeftButton, "4"},
        {"noch kein Zimmer", {mitte, Luecke()}, Qt::LeftButton, "0"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Prog().VorgabeVon = QDate(2000, 1, 1);
        Prog().VorgabeZimmerZeile = 0;
        if (f.zimmer)
            maus->fldZimmer = QString::fromLatin1(f.zimmer);
        else
            Bewegen(Punkt(Zelle(2, 2), 200));
        Druecken(f.ort, f.taste);
        Loslassen(f.ort, f.taste);
        EXPECT_FALSE(Prog().StartzelleMarkiert);
        EXPECT_EQ(Prog().VorgabeVon, QDate(2000, 1, 1));
        EXPECT_EQ(Prog().VorgabeZimmerZeile, 0);
        for (const plan::Rechteck& z : R().Tag1)
            EXPECT_NE(z.FillColor, Art2);
    }
    EXPECT_TRUE(antworten.shown().isEmpty());
    EXPECT_TRUE(ablauf.isEmpty());
}

TEST_F(MausPlan, FlaecheDrueckenMarkiertFreieZelleUndMeldetBelegte)
{
    Markieren(17, 2, Maerz(6), Maerz(8));
    const double x0 = R().linTag[0].X1;
    Bewegen(Punkt(Zelle(2, 1), 200));   // room 102 reported by its cells
    ASSERT_EQ(maus->fldZimmer, "2");

    // Saturday 9 March, a weekend cell: free.
    const QPointF samstag(x0 + 5 * 270 + 100, Luecke());
    Bewegen(samstag);
    Druecken(samstag);
    Loslassen(samstag);
    EXPECT_TRUE(Prog().StartzelleMarkiert);
    EXPECT_EQ(Prog().VorgabeZimmerZeile, 2);
    EXPECT_EQ(Prog().VorgabeVon, Maerz(9));
    EXPECT_EQ(R().Tag1[std::size_t(Zelle(2, 5))].FillColor, Art2);
    EXPECT_EQ(R().Tag1[std::size_t(Zelle(1, 5))].FillColor, Samstag);

    // The night of 6 March (the cell of the 7th) is taken: refused,
    // nothing changes.
    const qint32 vorher = R().Tag1[std::size_t(Zelle(2, 3))].FillColor;
    ASSERT_NE(vorher, Frei);
    Druecken({x0 + 3 * 270 + 100, Luecke()});
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text, "Hier besteht bereits eine Reservierung.");
    EXPECT_EQ(antworten.shown().at(0).caption, Caption(QStringLiteral("Reservierung")));
    EXPECT_EQ(antworten.shown().at(0).style, MsgStyle(MsgIcon::Information));
    EXPECT_EQ(R().Tag1[std::size_t(Zelle(2, 3))].FillColor, vorher);
    EXPECT_EQ(Prog().VorgabeVon, Maerz(9));

    // The start date is the day's value, not its two-digit text: a plan in
    // 2031 must not preset 1931.
    Prog().PlanAnfang = QDateTime(QDate(2031, 3, 3), QTime(0, 0));
    const QPointF spaeter(x0 + 1 * 270 + 100, Luecke());
    Druecken(spaeter);
    EXPECT_EQ(maus->fldDatum, "04.03.31");
    EXPECT_EQ(Prog().VorgabeVon, QDate(2031, 3, 4));
}

TEST_F(MausPlan, HilfezeileDerZimmerzeilenUndZusatzspalten)
{
    Programmzustand& P = Prog();
    P.ZimmerListe[0].Bemerkungen = QStringLiteral("Balkon");
    P.ZimmerListe[0].AnzahlGaesteDefault = 2;
    P.ZimmerListe[0].Raucher = QStringLiteral("Nichtraucher");
    P.ZimmerListe[1].Bemerkungen = QStringLiteral("Hofseite");
    P.ZimmerListe[1].AnzahlGaesteDefault = 3;
    P.ZimmerListe[1].Zusatz1Bedeutung = QStringLiteral("Hund erlaubt");
    P.ZimmerListe[1].Zusatz2Bedeutung = QStringLiteral("Babybett");
    const QString klick = QStringLiteral("\r\nDie können per Mausklick die aktuelle Reservierung öffnen.");
    struct Fall {
        int zeile;
        QString text;
    } faelle[] = {
        {1, QStringLiteral("Balkon (2) (Nichtraucher)") + klick},
        {2, QStringLiteral("Hofseite (3)") + klick},
        {4, QStringLiteral("In dieser Zeile finden Sie alle noch nicht endgültigen Reservierungen.")},
    };
    R().lblZimmerNr[4].Visible = true;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        const plan::Beschriftung& label = R().lblZimmerNr[std::size_t(f.zeile)];
        Bewegen({label.Left + 50, label.Top + 50});
        EXPECT_EQ(maus->lblHilfe, f.text);
    }
    // The waiting position's text whatever the room list holds there.
    P.ZimmerListe[3].Bemerkungen = QStringLiteral("Sonderzimmer");
    maus->lblZimmerNr_MouseMove(4, 0, 0, 10, 10);
    EXPECT_EQ(maus->lblHilfe, faelle[2].text);

    maus->txtSpalte1_MouseMove(2, 0, 0, 10, 10);
    EXPECT_EQ(maus->lblHilfe, "Hund erlaubt");
    maus->txtSpalte2_MouseMove(2, 0, 0, 10, 10);
    EXPECT_EQ(maus->lblHilfe, "Babybett");
}
