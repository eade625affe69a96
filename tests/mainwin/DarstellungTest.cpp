// The plan redraw for a window of days: day lines (today, Sundays,
// holidays), month markers and names, marked-weekday labels, holiday names.
#include "common/Programm.h"
#include "common/Uhr.h"
#include "plan/Hauptfensterlayout.h"
#include "plan/Plan.h"
#include "plan/PlanDarstellung.h"
#include "plan/PlanRaster.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

constexpr qint32 Gelb = PlanDarstellung::Sonntagsfarbe;
constexpr qint32 Rot = PlanDarstellung::Feiertagsfarbe;
constexpr qint32 Weiss = PlanDarstellung::Weiss;
constexpr qint32 Schwarz = PlanDarstellung::Schwarz;

class Darstellungstest : public ::testing::Test {
public:
    void SetUp() override
    {
        Programmzustand& P = Prog();
        P = Programmzustand{};
        for (int i = 0; i <= 5; ++i)
            P.ZimmerListe[std::size_t(i)].NeueNummer = QString::number(101 + i);
        P.AnzahlZimmer = 5;
        P.ZimmerSichtbar = 10;
        P.Kastenhoehe = 320;
        P.PlanTage = 21;
        P.MarkierterWochentag = 2;
        UhrStellen(QDateTime(QDate(2020, 1, 1), QTime(12, 0)));  // far from every window below
        Fensterlayout L;
        VorlagenHoehen(*raster, P.Kastenhoehe);
        VorlagenPlatzieren(*raster, L, P.Kastenhoehe, 0);
        plan.ZusatzspaltenModus = [] { return 0; };
        const int unten = plan.SUBSetLabels(P.AnzahlZimmer);
        P.Bildlauf.PlanRechterRand = plan.subGenTage(P.AnzahlZimmer, P.PlanTage, unten);
    }
    void TearDown() override
    {
        UhrStellen(QDateTime());
        Prog() = Programmzustand{};
        feiertage.reset();
        db::Workspace::instance().closeAll();
    }

    void zeichnen(const QDate& anfang) { darstellung.subZeigeDatum(QDateTime(anfang, QTime(14, 30)), Prog().PlanTage); }
    qint32 linie(int j) const { return raster->linTag[std::size_t(j)].BorderColor; }

    // A working database holding only the holiday table.
    void feiertageAnlegen(const QList<std::pair<QDate, QString>>& tage)
    {
        feiertage = db::Workspace::instance().createDatabase(ordner.filePath(QStringLiteral("f.mdb")),
                                                             QStringLiteral("kennwort"));
        db::TableDef t;
        t.name = QStringLiteral("tbFeiertage");
        db::FieldDef name;
        name.name = QStringLiteral("FTBezeichnung");
        name.size = 50;
        db::FieldDef datum;
        datum.name = QStringLiteral("FTDatum");
        datum.type = db::FieldType::Date;
        t.fields = {name, datum};
        feiertage->createTable(t);
        for (const auto& [tag, bezeichnung] : tage)
            feiertage->execute(QStringLiteral("INSERT INTO tbFeiertage (FTBezeichnung, FTDatum) VALUES (?, ?)"),
                               {bezeichnung, tag});
        Prog().DBBelegung = feiertage;
    }

    std::unique_ptr<PlanRaster> raster = std::make_unique<PlanRaster>();
    Plan plan{*raster};
    PlanDarstellung darstellung{plan};
    QTemporaryDir ordner;
    db::DatabasePtr feiertage;
};

} // namespace

TEST_F(Darstellungstest, SonntagsliniennachWochentagDesAnfangs)
{
    struct Fall {
        QDate anfang;
        QList<int> gelb;
    };
    const Fall faelle[] = {
        {QDate(2024, 3, 3), {0, 1, 7, 8, 14, 15, 21}},   // Sunday
        {QDate(2024, 3, 4), {0, 6, 7, 13, 14, 20, 21}},  // Monday: the Sunday before ends at line 0
        {QDate(2024, 3, 6), {4, 5, 11, 12, 18, 19}},     // Wednesday
    };
    for (const Fall& fall : faelle) {
        zeichnen(fall.anfang);
        for (int j = 0; j <= Prog().PlanTage; ++j)
            EXPECT_EQ(linie(j), fall.gelb.contains(j) ? Gelb : Schwarz)
                << fall.anfang.toString().toStdString() << " Linie " << j;
        EXPECT_EQ(Prog().PlanAnfang, QDateTime(fall.anfang, QTime(14, 30)));
    }
}

TEST_F(Darstellungstest, HeuteWeissAuchAnFeiertagUndSonntagFeiertagRot)
{
    // Monday 1 April 2024 (Easter Monday) is today; Sunday 31 March
    // (Easter Sunday) a holiday on a Sunday.
    feiertageAnlegen({{QDate(2024, 3, 31), QStringLiteral("Ostersonntag")},
                      {QDate(2024, 4, 1), QStringLiteral("Ostermontag")},
                      {QDate(2024, 5, 1), QStringLiteral("Maifeiertag")}});
    UhrStellen(QDateTime(QDate(2024, 4, 1), QTime(8, 0)));
    zeichnen(QDate(2024, 3, 28));
    EXPECT_EQ(linie(3), Rot);    // left edge of Easter Sunday
    EXPECT_EQ(linie(4), Weiss);  // today wins over the holiday
    EXPECT_EQ(linie(5), Weiss);
    EXPECT_EQ(linie(10), Gelb);  // the next Sunday, 7 April
    EXPECT_EQ(linie(2), Schwarz);
    EXPECT_EQ(darstellung.FeiertagName(QDate(2024, 4, 1)), "Ostermontag");
    EXPECT_EQ(darstellung.FeiertagName(QDate(2024, 3, 31)), "Ostersonntag");
    EXPECT_EQ(darstellung.FeiertagName(QDate(2024, 5, 1)), "");  // outside the window
    EXPECT_EQ(darstellung.FeiertagName(QDate(2024, 4, 2)), "");

    // A window without holidays after one with holidays: no red left.
    zeichnen(QDate(2024, 6, 3));
    for (int j = 0; j <= Prog().PlanTage; ++j)
        EXPECT_NE(linie(j), Rot) << j;
    EXPECT_EQ(darstellung.FeiertagName(QDate(2024, 4, 1)), "");
}

TEST_F(Darstellungstest, HeuteAmRandDesFensters)
{
    struct Fall {
        QDate heute;
        QList<int> weiss;
    };
    const Fall faelle[] = {
        {QDate(2024, 3, 5), {0}},        // the day before the window: its right edge
        {QDate(2024, 3, 27), {21}},      // offset PlanTage: the last line only
        {QDate(2024, 3, 30), {}},        // further away
        {QDate(2024, 3, 12), {6, 7}},    // inside
    };
    for (const Fall& fall : faelle) {
        UhrStellen(QDateTime(fall.heute, QTime(23, 0)));
        zeichnen(QDate(2024, 3, 6));
        for (int j = 0; j <= Prog().PlanTage; ++j)
            EXPECT_EQ(linie(j) == Weiss, fall.weiss.contains(j)) << fall.heute.toString().toStdString() << " " << j;
    }
}

TEST_F(Darstellungstest, MonatsnamenUndTagesnummern)
{
    zeichnen(QDate(2024, 3, 1));
    const PlanRaster& R = *raster;
    EXPECT_TRUE(R.lbMonat[0].Visible);
    EXPECT_EQ(R.lbMonat[0].Caption, "März");
    EXPECT_EQ(R.lbMonat.size(), 1u);
    EXPECT_EQ(R.shMonate[0].FillColor, 0xC0FFC0);
    EXPECT_EQ(R.lblTagOben[0].Caption, "01");
    EXPECT_EQ(R.lblTagOben[20].Caption, "21");
    EXPECT_FALSE(R.lblTagOben[21].Visible);  // the last line has no column
    EXPECT_FALSE(R.shMonate[21].Visible);
    EXPECT_EQ(R.lblTagUnten[5].Caption, "06");

    // From the 24th on the first month has no name; its markers are drawn.
    zeichnen(QDate(2024, 3, 24));
    EXPECT_FALSE(R.lbMonat[0].Visible);
    EXPECT_EQ(R.shMonate[0].FillColor, 0xC0FFC0);
    ASSERT_EQ(R.lbMonat.size(), 2u);
    EXPECT_EQ(R.lbMonat[1].Caption, "April");
    EXPECT_EQ(R.lbMonat[1].Left, R.shMonate[8].Left);
    EXPECT_TRUE(R.lbMonat[1].Visible);
    EXPECT_EQ(R.shMonate[8].FillColor, 0xFFFFC0);

    // A month beginning at the last column: its name would end past Line1.
    zeichnen(QDate(2024, 3, 11));
    ASSERT_EQ(R.lbMonat.size(), 2u);
    EXPECT_EQ(R.lbMonat[1].Caption, "April");
    EXPECT_FALSE(R.lbMonat[1].Visible);
}

TEST_F(Darstellungstest, WochentagsmarkenUeberDenJahreswechsel)
{
    zeichnen(QDate(2024, 12, 30));  // a Monday; Mondays are marked
    const PlanRaster& R = *raster;
    ASSERT_GE(R.lblMonday.size(), 4u);
    EXPECT_EQ(R.lblMonday[1].Caption, "Mo, 30.Dez.2024");
    EXPECT_EQ(R.lblMonday[2].Caption, "Mo, 06.Jan.25");
    EXPECT_EQ(R.lblMonday[3].Caption, "Mo, 13.Jan.25");
    EXPECT_TRUE(R.lblMonday[1].Visible);
    EXPECT_EQ(R.linMonday[2].X1, R.linTag[7].X1);
    EXPECT_FALSE(R.lbMonat[0].Visible);  // the 30th
    EXPECT_EQ(R.lbMonat[1].Caption, "Januar");
    EXPECT_EQ(R.shMonate[0].FillColor, 0xFF00FF);
    EXPECT_EQ(R.shMonate[2].FillColor, 0xC0C0FF);

    // A Monday at offset 20: its line is shown, its label would pass the
    // right edge of the grid and stays hidden.
    zeichnen(QDate(2024, 12, 10));
    ASSERT_GE(R.linMonday.size(), 4u);
    EXPECT_EQ(R.lblMonday[3].Caption, "Mo, 30.Dez.24");
    EXPECT_TRUE(R.linMonday[3].Visible);
    EXPECT_FALSE(R.lblMonday[3].Visible);
    EXPECT_TRUE(R.lblMonday[2].Visible);
    // Four Mondays, then a window with three: the fourth marker goes.
    zeichnen(QDate(2024, 12, 30));
    ASSERT_GE(R.linMonday.size(), 5u);
    EXPECT_TRUE(R.linMonday[4].Visible);
    zeichnen(QDate(2024, 12, 24));
    EXPECT_FALSE(R.linMonday[4].Visible);
    EXPECT_TRUE(R.lblMonday[4].Caption.isEmpty());
    EXPECT_EQ(R.lblMonday[3].Caption, "Mo, 13.Jan.25");
}
