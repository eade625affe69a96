// Column widths of the grids in tbSpaltenbreiten of the workstation store.
#include "Bestand.h"

#include "common/Spalten.h"
#include "platform/Twips.h"
#include "../support/TestAnswers.h"

#include <QHeaderView>
#include <QTableWidget>

using namespace kvtest;
using kv::db::FieldType;

namespace {

// Saves column widths of grids through clsSpalten into a temporary workstation file and checks the
// stored rows as well as the widths read back. SetUp points kv::Prog().PfadBeispielDB at a new
// file with an empty tbSpaltenbreiten; saving and reading are not given a path, so this shared
// setting must come first. Reading returns its result in SpaltenbreitenListe, which the next read
// replaces. zeilen() goes around the class and shows the raw table.
class Spalten : public ::testing::Test {
protected:
    void SetUp() override
    {
        kv::db::Workspace::instance().closeAll();
        kennwort = kv::Datenbankkennwort();
        kv::Prog().PfadBeispielDB = ordner.filePath(QStringLiteral("Beispiel.mdb"));
        dateiAnlegen(kv::Prog().PfadBeispielDB,
                     {TableDef{QStringLiteral("tbSpaltenbreiten"),
                               {textfeld(QStringLiteral("Formular"), 255), textfeld(QStringLiteral("Steuerelement"), 255),
                                feld(QStringLiteral("AnzSpalten"), FieldType::Long),
                                feld(QStringLiteral("Breiten"), FieldType::Memo)},
                               {}}},
                     kennwort);
    }

    // Closes the file before the temporary directory is deleted along with the fixture.
    void TearDown() override { kv::db::Workspace::instance().closeAll(); }

    // Queries the table again on each call, so a test has to call it once more after saving to see
    // the new state.
    kv::db::Recordset zeilen()
    {
        return kv::db::Workspace::instance()
            .openDatabase(kv::Prog().PfadBeispielDB, kennwort)
            ->openRecordset(QStringLiteral("SELECT Formular, Steuerelement, AnzSpalten, Breiten FROM tbSpaltenbreiten"));
    }

    QTemporaryDir ordner;
    QString kennwort;
    kv::clsSpalten spalten;
};

} // namespace

TEST_F(Spalten, StoredAsOneRowRestoredAndOverwritten)
{
    const QString fenster = QStringLiteral("frmAdrSuchen"), raster = QStringLiteral("ctrFlexAdresse");
    // The last argument is the number of data rows in the grid, not of columns; the column count
    // comes from the list of widths.
    ASSERT_TRUE(spalten.BreitenSpeichern(fenster, raster, {1200, 800, 2500}, 4));

    auto rs = zeilen();
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("Formular")).toString(), fenster);
    EXPECT_EQ(rs.field(QStringLiteral("Steuerelement")).toString(), raster);
    EXPECT_EQ(rs.field(QStringLiteral("AnzSpalten")).toInt(), 3);
    EXPECT_EQ(rs.field(QStringLiteral("Breiten")).toString(), QStringLiteral("1200º800º2500"));

    // Three columns give four entries: the list ends with one empty entry beyond the last column.
    spalten.BreitenAbrufen(fenster, raster, 3, 4);
    EXPECT_EQ(spalten.SpaltenbreitenListe, (QStringList{"1200", "800", "2500", ""}));

    // Storing again overwrites the one row.
    ASSERT_TRUE(spalten.BreitenSpeichern(fenster, raster, {900, 900, 900}, 1));
    rs = zeilen();
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("Breiten")).toString(), QStringLiteral("900º900º900"));

    // Another grid of the same window has its own row.
    ASSERT_TRUE(spalten.BreitenSpeichern(fenster, QStringLiteral("ctrFlexZwei"), {100}, 1));
    // Window and grid name together identify a row, so the second grid does not overwrite the
    // first.
    EXPECT_EQ(zeilen().recordCount(), 2);
}

// Five widths are stored and six columns asked for. Widths of another layout do not fit, so the
// row is deleted instead of being applied in part.
TEST_F(Spalten, AnotherColumnCountDropsTheRow)
{
    const QString fenster = QStringLiteral("frmZahlung"), raster = QStringLiteral("ctrflexZahlung");
    ASSERT_TRUE(spalten.BreitenSpeichern(fenster, raster, {1, 2, 3, 4, 5}, 2));
    spalten.BreitenAbrufen(fenster, raster, 6, 2);
    // Here the list has a single entry whatever the column count, so its size has to be checked
    // before it is indexed by column.
    EXPECT_EQ(spalten.SpaltenbreitenListe, QStringList{QString()});
    EXPECT_EQ(zeilen().recordCount(), 0);

    // Nothing stored: a single empty entry as well.
    spalten.BreitenAbrufen(fenster, raster, 6, 2);
    EXPECT_EQ(spalten.SpaltenbreitenListe, QStringList{QString()});
}

TEST_F(Spalten, AGridWithOnlyItsHeading)
{
    const QString fenster = QStringLiteral("frmZahlung");
    // With no data rows nothing is stored and the result is false; the same widths with three rows
    // are accepted below.
    EXPECT_FALSE(spalten.BreitenSpeichern(fenster, QStringLiteral("ctrflexZahlung"), {100, 200}, 0));
    EXPECT_EQ(zeilen().recordCount(), 0);

    ASSERT_TRUE(spalten.BreitenSpeichern(fenster, QStringLiteral("ctrflexZahlung"), {100, 200}, 3));
    ASSERT_TRUE(spalten.BreitenSpeichern(fenster, QStringLiteral("ctrFlexRechnungen"), {300, 400}, 3));
    // Restored without data rows: only the invoices grid gets its widths.
    spalten.BreitenAbrufen(fenster, QStringLiteral("ctrflexZahlung"), 2, 0);
    // Two columns still give three entries, but they stay empty although 100 and 200 are stored.
    // The row itself is kept, as the count of 2 at the end shows.
    EXPECT_EQ(spalten.SpaltenbreitenListe, (QStringList{"", "", ""}));
    spalten.BreitenAbrufen(fenster, QStringLiteral("ctrFlexRechnungen"), 2, 0);
    EXPECT_EQ(spalten.SpaltenbreitenListe, (QStringList{"300", "400", ""}));
    EXPECT_EQ(zeilen().recordCount(), 2);
}

// The stored count of 3 equals the count asked for, so the row is accepted; the failure comes only
// when the third width is missing from the text.
TEST_F(Spalten, FailuresAreShownWithoutCaption)
{
    // A stored text with fewer widths than columns.
    kv::db::Workspace::instance()
        .openDatabase(kv::Prog().PfadBeispielDB, kennwort)
        ->execute(QStringLiteral("INSERT INTO tbSpaltenbreiten (Formular, Steuerelement, AnzSpalten, Breiten) "
                                 "VALUES ('frmA', 'ctrB', 3, '10º20')"));
    {
        // Records the messages shown while it exists; the block ends it before the second recorder
        // below starts counting from zero.
        TestAnswers antworten;
        spalten.BreitenAbrufen(QStringLiteral("frmA"), QStringLiteral("ctrB"), 3, 1);
        ASSERT_EQ(antworten.shown().size(), 1);
        EXPECT_EQ(antworten.shown()[0].style.icon, kv::MsgIcon::None);
        EXPECT_EQ(antworten.shown()[0].caption, kv::Caption());
        // Widths read before the failure are kept, and the list still has its full length of
        // columns plus one.
        EXPECT_EQ(spalten.SpaltenbreitenListe, (QStringList{"10", "20", "", ""}));
    }
    // A missing workstation store.
    kv::db::Workspace::instance().closeAll();
    QFile::remove(kv::Prog().PfadBeispielDB);
    TestAnswers antworten;
    EXPECT_FALSE(spalten.BreitenSpeichern(QStringLiteral("frmA"), QStringLiteral("ctrB"), {1}, 1));
    EXPECT_EQ(antworten.shown().size(), 1);
    // A failed save must not leave a new, empty file in place of the missing one.
    EXPECT_FALSE(QFile::exists(kv::Prog().PfadBeispielDB));
}

TEST_F(Spalten, TableWidgetRoundTrip)
{
    // The object names of window and grid serve as the key of the row. The window is also the
    // parent and deletes both grids.
    QWidget fenster;
    fenster.setObjectName(QStringLiteral("frmFeiertag"));
    const auto neuesRaster = [&] {
        auto* t = new QTableWidget(2, 3, &fenster);
        t->setObjectName(QStringLiteral("ctrflexzustand"));
        return t;
    };
    QTableWidget* raster = neuesRaster();
    // Three different widths, so that swapped columns would be noticed.
    const int pixel[] = {80, 60, 150};
    for (int i = 0; i < 3; ++i)
        raster->setColumnWidth(i, pixel[i]);
    // This form takes widths and counts from the widget; the stored text holds twips, not pixels.
    // At 96 dpi a pixel is 15 twips, so 80 pixels are stored as 1200.
    ASSERT_TRUE(spalten.BreitenSpeichern(fenster, *raster));
    EXPECT_EQ(zeilen().field(QStringLiteral("Breiten")).toString(),
              QStringLiteral("%1º%2º%3")
                  .arg(kv::pixelsToTwipsX(80))
                  .arg(kv::pixelsToTwipsX(60))
                  .arg(kv::pixelsToTwipsX(150)));

    // Read back for a new grid of the same layout, each width gives the
    // column its pixels again.
    QTableWidget* wieder = neuesRaster();
    spalten.BreitenAbrufen(fenster.objectName(), *wieder);
    // Stops before at(i) could go past the end if the single empty entry came back.
    ASSERT_GE(spalten.SpaltenbreitenListe.size(), 3);
    // Converting to twips and back must not lose a pixel to rounding, or columns would shrink or
    // grow with each save.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(kv::twipsToPixelsX(spalten.SpaltenbreitenListe.at(i).toInt()), pixel[i]) << i;
}
