// Plan printing: which reservations get a short text, where the texts go,
// the picture of the window with the texts, the printer dialog.
#include "tests/support/TestAnswers.h"

#include "common/Programm.h"
#include "plan/PlanDrucken.h"
#include "plan/PlanRaster.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

constexpr int kTage = 10;
constexpr int kZimmer = 3;
// Measured in plan units, which PlanRaster::pixel turns into pixels. A label 225 units high is
// expected centred in a row of this height; the integer division (320 - 225) / 2 gives 47, so the
// text in row 1 starts at 400 + 47 = 447.
constexpr int kKasten = 320;
constexpr qint32 kGruen = 0x90EE90; // cells (red in the low byte)

// A window with a plan of three rooms and ten days: cell k of row r, column c
// at Left 600 + c * 270, Top 400 + (r - 1) * Kastenhoehe.
struct Fenster {
    QWidget fenster;
    PlanRaster* raster;
    Fenster()
    {
        fenster.resize(900, 300);
        // The window is passed as parent, so the raster goes away with it and needs no delete
        // here.
        raster = new PlanRaster(&fenster);
        raster->setGeometry(0, 0, 900, 300);
        raster->Tag1.resize(kZimmer * kTage);
        for (int r = 1; r <= kZimmer; ++r)
            for (int c = 0; c < kTage; ++c) {
                // Rows count from 1 and columns from 0 in one flat list: row 2, column 3 is index
                // 13, at Left 1410 and Top 720.
                plan::Rechteck& z = raster->Tag1[std::size_t((r - 1) * kTage + c)];
                z.Geladen = z.Visible = true;
                z.Left = 600 + c * 270;
                z.Top = 400 + (r - 1) * kKasten;
                z.Width = 270;
                z.Height = kKasten;
                // The border has the fill colour, so the picture tests, which count dark pixels,
                // do not take a cell border for text.
                z.FillColor = z.BorderColor = kGruen;
            }
    }
};

const QDateTime kAnfang(QDate(2026, 3, 1), QTime(10, 30)); // after "Heute": with a time of day

} // namespace

// Column 0 stands for the night before the first day, so an arrival on 1 March belongs in column 1
// and one on 6 March in column 6, at Left 600 + 6 * 270 = 2220. Earlier arrivals are held at
// column 0. With ten columns the last one is 9, which makes 9 March the last arrival with a label.
TEST(PlanDrucken, ShortTextsGoIntoTheComputedCells)
{
    Fenster f;
    struct Fall {
        const char* was;
        QDate von;
        int zimmer;
        int spalte; // -1: no label
    };
    const QList<Fall> faelle = {
        {"arrives on the first day", QDate(2026, 3, 1), 1, 1},
        {"arrives the day before", QDate(2026, 2, 28), 2, 0},
        {"arrived long before", QDate(2026, 2, 20), 3, 0},
        {"arrives on day 5", QDate(2026, 3, 6), 2, 6},
        {"first night on the last column", QDate(2026, 3, 9), 1, 9},
        {"first night after the window", QDate(2026, 3, 10), 1, -1},
        {"room without a row", QDate(2026, 3, 2), kZimmer + 1, -1},
        {"room 0", QDate(2026, 3, 2), 0, -1},
    };
    for (const Fall& fall : faelle) {
        // The arrival is at midnight while kAnfang is at 10:30, so the column has to come from the
        // dates; the time of day must not move it. The departure is left empty, and a label is
        // still expected.
        const std::vector<PlanDruckZeile> zeilen{{"K1", fall.zimmer, QDateTime(fall.von, QTime(0, 0)), {}}};
        const auto b = PlanBeschriftungen(*f.raster, zeilen, kAnfang, kTage, kKasten);
        if (fall.spalte < 0) {
            EXPECT_TRUE(b.empty()) << fall.was;
            continue;
        }
        // An ASSERT, because the lines after it read b[0].
        ASSERT_EQ(b.size(), 1u) << fall.was;
        EXPECT_EQ(b[0].Caption, "K1");
        EXPECT_EQ(b[0].Zelle, fall.spalte) << fall.was;
        EXPECT_EQ(b[0].Left, 600 + fall.spalte * 270) << fall.was;
        EXPECT_EQ(b[0].Top, 400 + (fall.zimmer - 1) * kKasten + (kKasten - 225) / 2) << fall.was;
    }
}

// The last argument of PlanBeschriftungen changes which row a room gets, while the column still
// follows from the dates: all four stays begin on 2 March, hence column 2.
TEST(PlanDrucken, ShortTextsFollowTheRowsThePlanDraws)
{
    Fenster f;
    const QDateTime von(QDate(2026, 3, 2), QTime(0, 0)), bis(QDate(2026, 3, 4), QTime(0, 0));
    // The fifth value marks a waiting position. "W" carries room number 1 but must not land on the
    // row of room 1.
    const std::vector<PlanDruckZeile> zeilen{{"R1", 1, von, bis, false},
                                             {"R2", 2, von, bis, false},
                                             {"W", 1, von, bis, true},
                                             {"R3", 3, von, bis, false}};
    // Expected label tops for rows 1, 2 and 3: 447, 767 and 1087.
    auto oben = [](int reihe) { return 400 + (reihe - 1) * kKasten + (kKasten - 225) / 2; };

    // Two rooms: the waiting positions on the row after them; a third room
    // has no row.
    auto b = PlanBeschriftungen(*f.raster, zeilen, kAnfang, kTage, kKasten, PlanZeilen{1, 2, 2});
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].Top, oben(1));
    EXPECT_EQ(b[1].Top, oben(2));
    EXPECT_EQ(b[2].Caption, "W");
    EXPECT_EQ(b[2].Top, oben(3));

    // Scrolled by one room: room 2 on the first row, room 1 out of view; a
    // row the plan does not show gets nothing.
    f.raster->Tag1[std::size_t(kTage + 2)].Visible = false;  // row 2, first night
    b = PlanBeschriftungen(*f.raster, zeilen, kAnfang, kTage, kKasten, PlanZeilen{2, 2, 1});
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Caption, "R2");
    EXPECT_EQ(b[0].Top, oben(1));
}

// A stay counts when its arrival or its departure lies in the period that starts on 1 March at
// 10:30. "AbLetztemTag" leaves on 11 March at 00:00 and is still taken; "Ueberspannt" runs from 28
// February to 12 March with neither end inside and is left out.
TEST(PlanDrucken, QueryTakesArrivalsAndDeparturesInThePeriod)
{
    QTemporaryDir dir;
    auto db = db::Workspace::instance().createDatabase(dir.filePath("Zentral.mdb"), databasePassword());
    db->execute("CREATE TABLE tblBelegung (ID INTEGER PRIMARY KEY, Kürzel TEXT, Zimmernummer INTEGER, "
                "Von DATETIME, Bis DATETIME, Gelöscht INTEGER DEFAULT 0)");
    const QDate d0 = kAnfang.date();
    struct Zeile {
        const char* kuerzel;
        QDate von, bis;
    };
    const QList<Zeile> zeilen = {
        {"AnErstemTag", d0, d0.addDays(kTage + 2)},    // 00:00 is before 10:30: not taken
        {"AbErstemTag", d0.addDays(-4), d0},           // likewise
        {"AnZweitemTag", d0.addDays(1), d0.addDays(3)},
        {"AbLetztemTag", d0.addDays(-3), d0.addDays(kTage)},
        {"Ueberspannt", d0.addDays(-1), d0.addDays(kTage + 1)},
        {"Danach", d0.addDays(kTage + 1), d0.addDays(kTage + 3)},
    };
    for (const Zeile& z : zeilen)
        db->execute("INSERT INTO tblBelegung (Kürzel, Zimmernummer, Von, Bis) VALUES (?, 1, ?, ?)",
                    {QString(z.kuerzel), z.von, z.bis});
    QStringList gefunden;
    for (const PlanDruckZeile& z : PlanDruckAbfrage(*db, kAnfang, kTage))
        gefunden.append(z.Kuerzel);
    // The comparison covers the order too: the rows are expected in the order they were inserted.
    EXPECT_EQ(gefunden, (QStringList{"AnZweitemTag", "AbLetztemTag"}));
    // The workspace is shared beyond this test, so the database is closed by its path before the
    // temporary folder is removed.
    db::Workspace::instance().close(dir.filePath("Zentral.mdb"));
}

TEST(PlanDrucken, ThePictureShowsTheShortTextInItsCell)
{
    Fenster f;
    // QDateTime turns the empty QTime into midnight. Room 2 and 3 March give column 3, so the
    // label sits at Left 1410, Top 767.
    const std::vector<PlanDruckZeile> zeilen{{"MÜL", 2, QDateTime(QDate(2026, 3, 3), QTime()), {}}};
    const auto b = PlanBeschriftungen(*f.raster, zeilen, kAnfang, kTage, kKasten);
    ASSERT_EQ(b.size(), 1u);
    const QImage bild = PlanBild(f.fenster, *f.raster, b);
    ASSERT_FALSE(bild.isNull());

    // Dark text pixels in the label's cell, none in the same column of the
    // row above.
    auto dunkel = [&](double top) {
        // The same field is measured at any height: Top 767 for the label, 447 for the row above.
        // QRect::right() and bottom() are the last pixels inside, hence the <= in the loops.
        const QRect feld = f.raster->pixel(b[0].Left, top, 270, 225);
        int n = 0;
        for (int x = feld.left(); x <= feld.right(); ++x)
            for (int y = feld.top(); y <= feld.bottom(); ++y)
                n += qGray(bild.pixel(x, y)) < 100;
        return n;
    };
    EXPECT_GT(dunkel(b[0].Top), 5);
    EXPECT_EQ(dunkel(b[0].Top - kKasten), 0);
    // The cell keeps its colour beside the text.
    const QRect feld = f.raster->pixel(b[0].Left, b[0].Top, 270, 225);
    EXPECT_EQ(bild.pixelColor(feld.left() + 1, feld.top() + 1), QColor(0x90, 0xEE, 0x90));
}

// The width runs from the first visible night to the last one. A stay from 7 to 20 March has 13
// nights but only columns 7, 8 and 9 are left; one from 20 February to 3 March fills columns 0, 1
// and 2. A stay without a night gets no label at all.
TEST(PlanDrucken, AShortTextIsCutAtTheEndOfItsStay)
{
    Fenster f;
    const QTime mitternacht(0, 0);
    struct Fall {
        const char* was;
        QDate von, bis;
        int zellen; // label width in cells; 0: no label
    };
    const QList<Fall> faelle = {
        {"one night", QDate(2026, 3, 2), QDate(2026, 3, 3), 1},
        {"three nights", QDate(2026, 3, 2), QDate(2026, 3, 5), 3},
        {"runs past the window", QDate(2026, 3, 7), QDate(2026, 3, 20), 3},
        {"arrived before, leaves on day 2", QDate(2026, 2, 20), QDate(2026, 3, 3), 3},
        {"arrives and leaves the same day", QDate(2026, 3, 4), QDate(2026, 3, 4), 0},
    };
    for (const Fall& fall : faelle) {
        const std::vector<PlanDruckZeile> z{
            {"K", 1, QDateTime(fall.von, mitternacht), QDateTime(fall.bis, mitternacht)}};
        const auto b = PlanBeschriftungen(*f.raster, z, kAnfang, kTage, kKasten);
        if (fall.zellen == 0) {
            EXPECT_TRUE(b.empty()) << fall.was;
            continue;
        }
        ASSERT_EQ(b.size(), 1u) << fall.was;
        EXPECT_EQ(b[0].Width, fall.zellen * 270) << fall.was;
    }

    // Two one-night stays side by side: the first one's long text stops
    // where the second stay begins, which shows its own text.
    const std::vector<PlanDruckZeile> zeilen{
        {"WWWWWWWWWW", 2, QDateTime(QDate(2026, 3, 3), mitternacht), QDateTime(QDate(2026, 3, 4), mitternacht)},
        {"", 2, QDateTime(QDate(2026, 3, 4), mitternacht), QDateTime(QDate(2026, 3, 6), mitternacht)}};
    // The first stay has column 3 alone and the second starts in column 4, so the labels begin at
    // Left 1410 and 1680. The results are read in the order of the input.
    const auto b = PlanBeschriftungen(*f.raster, zeilen, kAnfang, kTage, kKasten);
    ASSERT_EQ(b.size(), 2u);
    const QImage bild = PlanBild(f.fenster, *f.raster, b);
    auto dunkel = [&](double left) {
        const QRect feld = f.raster->pixel(left, b[0].Top, 270, 225);
        int n = 0;
        for (int x = feld.left(); x <= feld.right(); ++x)
            for (int y = feld.top(); y <= feld.bottom(); ++y)
                n += qGray(bild.pixel(x, y)) < 100;
        return n;
    };
    // The first count proves that the long text was drawn at all; without it the 0 in the next
    // cell would also hold for a blank picture.
    EXPECT_GT(dunkel(b[0].Left), 5);
    EXPECT_EQ(dunkel(b[1].Left), 0);
}

TEST(PlanDrucken, PrinterDialogDecides)
{
    Fenster f;
    QTemporaryDir dir;
    const auto b = PlanBeschriftungen(*f.raster, {{"AB1", 1, QDateTime(QDate(2026, 3, 2), QTime()), {}}},
                                      kAnfang, kTage, kKasten);
    // Each round has its own TestAnswers, so the count of one dialog belongs to that round, and
    // its own file name, so a file from one round cannot decide the other.
    for (bool ok : {false, true}) {
        TestAnswers answers;
        answers.replyPrinter(ok);
        const QString pdf = dir.filePath(ok ? "plan.pdf" : "abgebrochen.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        EXPECT_EQ(PlanFensterDrucken(f.fenster, *f.raster, b, printer), ok);
        // QPrinter writes the PDF itself once painting starts, so a file after a refused dialog
        // would mean that printing had begun anyway.
        EXPECT_EQ(QFileInfo(pdf).exists(), ok);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().at(0).kind, PromptKind::Printer);
    }
    EXPECT_GT(QFileInfo(dir.filePath("plan.pdf")).size(), 1000);
}

TEST(PlanDrucken, TheButtonsRoad)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath("Lokal.mdb");
    auto db = db::Workspace::instance().createDatabase(pfad, databasePassword());
    db->execute("CREATE TABLE tblBelegung (ID INTEGER PRIMARY KEY, Kürzel TEXT, Zimmernummer INTEGER, "
                "Von DATETIME, Bis DATETIME, Gelöscht INTEGER DEFAULT 0)");
    db->execute("INSERT INTO tblBelegung (Kürzel, Zimmernummer, Von, Bis) VALUES ('X', 1, ?, ?)",
                {QDate(2026, 3, 3), QDate(2026, 3, 5)});
    Programmzustand& p = Prog();
    // Prog() is shared by the whole program, so the full state is copied here and put back at the
    // end. The checks below are EXPECTs, which do not leave the test early; an ASSERT would skip
    // the restoring.
    const Programmzustand vorher = p;
    p.DBBelegung = db;
    p.PlanAnfang = kAnfang;
    p.PlanTage = kTage;
    p.Kastenhoehe = kKasten;
    Fenster f;

    // Window print: the printer dialog, then the page.
    p.HardcopyDrucken = true;
    {
        TestAnswers answers;
        answers.replyPrinter(true);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("plan.pdf"));
        // The printer is handed in so that the page goes to a PDF; the second call leaves this
        // argument out.
        PlanDrucken(f.fenster, *f.raster, pfad, &printer);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("plan.pdf")));
    }
    // Hand-over of the database file: no printer dialog, nothing printed
    // (the file is missing here, so nothing is opened either).
    p.HardcopyDrucken = false;
    {
        // A new TestAnswers starts with an empty list, so the dialog of the window print does not
        // count here.
        TestAnswers answers;
        PlanDrucken(f.fenster, *f.raster, dir.filePath("fehlt.mdb"));
        EXPECT_TRUE(answers.shown().isEmpty());
    }
    // Restored before the close, so the global state no longer refers to this test's database.
    p = vorher;
    db::Workspace::instance().close(pfad);
}
