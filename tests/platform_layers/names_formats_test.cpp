/*
 * Checks conversions with fixed results: program file name to instance number and names, German
 * texts to dates and numbers and back, and twips, colours and font names to what Qt uses. Most
 * tests run a table of inputs through a loop and print the input when a row fails. The folder
 * tests need KALVORA_HOME in the environment and otherwise copy between two temporary directories,
 * so no real program folder is written to. The font and screen checks depend on the fonts and the
 * display of the running application.
 */
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/GermanFormat.h"
#include "platform/Instance.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

using namespace kv;
using Outcome = InstanceChoice::Outcome;

namespace {

TEST(Instance, NumberFromTheProgramFileName)
{
    // A file name without a number means instance 0. Rounding comes before the range check: 2.5
    // goes to the even 2 and is accepted, 2.6 becomes 3 and is refused. A refused name still
    // reports its number, while 40000 with either sign is an outcome of its own, Overflow.
    const struct {
        const char* argv0;
        Outcome outcome;
        int number;
    } cases[] = {
        {"Kalvora", Outcome::Ok, 0},
        {"/opt/kalvora/bin/Kalvora", Outcome::Ok, 0},
        {"/home/2x/Kalvora", Outcome::Ok, 0},   // only the file name counts
        {"1Kalvora", Outcome::Ok, 1},
        {"./2Kalvora", Outcome::Ok, 2},
        {" 1 Kalvora", Outcome::Ok, 1},         // blanks ignored
        {"1Kalvora.exe", Outcome::Ok, 1},
        {"1.5Kalvora", Outcome::Ok, 2},         // halves to the even number
        {"2.5Kalvora", Outcome::Ok, 2},
        {"0.5Kalvora", Outcome::Ok, 0},
        {"-1Kalvora", Outcome::Ok, -1},
        {"3Kalvora", Outcome::Refused, 3},
        {"2.6Kalvora", Outcome::Refused, 3},
        {"40000Kalvora", Outcome::Overflow, 0},
        {"-40000Kalvora", Outcome::Overflow, 0},
    };
    for (const auto& c : cases) {
        const InstanceChoice r = instanceFromProgramName(QString::fromUtf8(c.argv0));
        EXPECT_EQ(r.outcome, c.outcome) << c.argv0;
        // After an overflow there is no number to rely on, so the 0 in those rows only fills the
        // field.
        if (r.outcome != Outcome::Overflow) {
            EXPECT_EQ(r.number, c.number) << c.argv0;
        }
    }
    EXPECT_EQ(instanceFromProgramName(QStringLiteral("3Kalvora")).message, "Unzulässiger Dateiname");
}

TEST(Instance, NamesOfAnInstance)
{
    using N = InstanceNames;
    // Instance 0 has the plain names. For another instance the number replaces the last letter, in
    // file names the one before .mdb: Zentral.mdb becomes Zentra1.mdb, and with -1 Zentra-1.mdb.
    // LokalDB also changes its first letter, to lokalD1; the comparison is exact, so the small l
    // counts.
    const struct {
        int n;
        QStringList names; // files, then value names
    } cases[] = {
        {0, {"Zentral.mdb", "Kalvora.mdb", "Beispiel.mdb", "Lokal.mdb", "Zentral", "Pfad",
             "BeispielPfad", "LokalDB", "Excel"}},
        {1, {"Zentra1.mdb", "Kalvor1.mdb", "Beispie1.mdb", "Loka1.mdb", "Zentra1", "Pfa1",
             "BeispielPfa1", "lokalD1", "Exce1"}},
        {2, {"Zentra2.mdb", "Kalvor2.mdb", "Beispie2.mdb", "Loka2.mdb", "Zentra2", "Pfa2",
             "BeispielPfa2", "lokalD2", "Exce2"}},
        {-1, {"Zentra-1.mdb", "Kalvor-1.mdb", "Beispie-1.mdb", "Loka-1.mdb", "Zentra-1", "Pfa-1",
              "BeispielPfa-1", "lokalD-1", "Exce-1"}},
    };
    for (const auto& c : cases) {
        const N n = N::forInstance(c.n);
        // The order of the members must match the order of the names in the table.
        EXPECT_EQ(QStringList({n.DBNameZentral, n.DBNameBelegung, n.DBNameBeispiel, n.DBNameLokal,
                               n.SchluesselZentral, n.SchluesselPfad, n.SchluesselBeispielPfad,
                               n.SchluesselLokalDB, n.SchluesselSicherung}),
                  c.names)
            << c.n;
    }
    EXPECT_EQ(instanceModeValueName(2), "Instanz2");
}

TEST(GermanFormat, DatesAndNumbersRoundTrip)
{
    const QDate xmas(2024, 12, 24);
    EXPECT_EQ(germanDate(xmas), "24.12.2024");
    EXPECT_EQ(germanDate(QDate(2024, 1, 5)), "05.01.2024");
    EXPECT_EQ(parseGermanDate(germanDate(xmas)), xmas);

    // Dots, slashes and hyphens all separate, and blanks around the date are ignored. Two-digit
    // years fall into two centuries: 24 is read as 2024, 30 as 1930. An impossible day, month and
    // day swapped, a missing year or the year in front gives an invalid QDate, which equals the
    // empty one in the table.
    const struct {
        QString text;
        QDate date;
    } dates[] = {
        {"1.2.2024", {2024, 2, 1}}, {" 24/12/24 ", {2024, 12, 24}}, {"1-2-30", {1930, 2, 1}},
        {"29.02.2023", {}}, {"12.24.2024", {}}, {"24.12.", {}}, {"", {}}, {"2024-12-24", {}},
    };
    for (const auto& d : dates)
        EXPECT_EQ(parseGermanDate(d.text), d.date) << d.text.toStdString();

    // Halves are rounded away from zero, so 0.5 without decimals is 1. A negative value that
    // rounds to zero loses its minus sign: -0.001 becomes 0,00.
    const struct {
        double value;
        int decimals;
        bool grouping;
        QString text;
    } numbers[] = {
        {1250, 2, true, "1.250,00"}, {1250, 2, false, "1250,00"}, {-1234567.891, 2, true, "-1.234.567,89"},
        {0.5, 0, true, "1"}, {-0.001, 2, true, "0,00"}, {19.5, 1, true, "19,5"},
    };
    for (const auto& n : numbers) {
        EXPECT_EQ(germanNumber(n.value, n.decimals, n.grouping), n.text);
        // Reading the text back gives the rounded value, not the original: -1234567.891 returns as
        // -1234567.89. A text that cannot be parsed becomes NAN, which is near no number and so
        // fails the check.
        EXPECT_NEAR(parseGermanNumber(n.text).value_or(NAN),
                    std::round(n.value * std::pow(10, n.decimals)) / std::pow(10, n.decimals), 1e-9)
            << n.text.toStdString();
    }
    // Unlike Val below, the whole text must be a number. Grouping dots, outer blanks, an exponent
    // and a comma at the end are accepted; a second comma, letters, a lone comma or an empty text
    // give nullopt, which callers can tell from 0.
    const struct {
        QString text;
        std::optional<double> value;
    } parsed[] = {
        {" 1.250,5 ", 1250.5}, {"-3", -3.0}, {"2,5E3", 2500.0}, {"7,", 7.0},
        {"1,2,3", std::nullopt}, {"12a", std::nullopt}, {"", std::nullopt}, {",", std::nullopt},
    };
    for (const auto& p : parsed)
        EXPECT_EQ(parseGermanNumber(p.text), p.value) << p.text.toStdString();
}

TEST(GermanFormat, ValTakesTheLeadingNumber)
{
    // Val stops at the first character that does not fit and gives 0 if nothing was read. Blanks
    // between digits are skipped, so 1 2 3 is 123, but a comma ends the number: 1,5 is 1. D works
    // as an exponent like E. &HFFFF is taken as a signed 16-bit value, 65535 - 65536 = -1, and
    // &O17 is octal, 8 + 7 = 15.
    const struct {
        QString text;
        double value;
    } cases[] = {
        {"12abc", 12}, {" 1 2 3", 123}, {"1.5e2x", 150}, {"-3.7", -3.7}, {"abc", 0}, {"", 0},
        {"1,5", 1}, {"&H10", 16}, {"&HFFFF", -1}, {"&O17", 15}, {"2D2", 200}, {"5e", 5}, {".5", 0.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text.toStdString();
}

TEST(ProgramFolder, DeliveredFilesAreCopiedOnlyWhenMissing)
{
    const QString home = qEnvironmentVariable("KALVORA_HOME");
    // Both sides are cleaned paths, so a slash at the end of the variable makes no difference.
    EXPECT_EQ(programFolder(), QDir::cleanPath(home));
    EXPECT_TRUE(QFileInfo(programFolder()).isDir());
    EXPECT_EQ(deliveryFolder(), QDir::cleanPath(executableFolder() + "/../share/kalvora"));

    QTemporaryDir from, to;
    // Opening a file for writing does not create its folder, so html has to exist first.
    QDir(from.path()).mkdir(QStringLiteral("html"));
    for (const char* name : {"Lokal.mdb", "rechnung.doc", "html/index.html"}) {
        QFile f(from.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("geliefert");
        f.close();
        // The delivered files are made read-only on purpose: the copies must be writable all the
        // same, which is checked below for rechnung.doc.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    // A file of the user with the same name as a delivered one, written before the copying. It
    // must keep its content and be listed neither as copied nor as failed.
    QFile own(to.filePath(QStringLiteral("Lokal.mdb")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("eigene Daten");
    own.close();

    const DeliveryResult r = copyDeliveredFiles(from.path(), to.path());
    QStringList copied = r.copied;
    copied.sort();
    EXPECT_EQ(copied, QStringList({"html/index.html", "rechnung.doc"}));
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), "eigene Daten");
    EXPECT_TRUE(QFileInfo(to.filePath(QStringLiteral("rechnung.doc"))).isWritable());
    // A second run finds all files in place and copies nothing, so the call may be repeated.
    EXPECT_TRUE(copyDeliveredFiles(from.path(), to.path()).copied.isEmpty());

    EXPECT_TRUE(createDocumentFolders(to.path()));
    for (const QString& name : documentFolderNames())
        EXPECT_TRUE(QFileInfo(to.filePath(name)).isDir()) << name.toStdString();
    EXPECT_EQ(documentFolderNames().size(), 5);
}

TEST(ProgramFolder, CompanionProgramsAreLookedForBesideTheExecutable)
{
    EXPECT_FALSE(programPresent(QString::fromLatin1(programs::Archivar)));
    // The test's own executable surely lies in the folder that is searched, which makes it the
    // example of a program that is present.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(programPresent(self));
}

TEST(Screen, TwipsColoursAndFonts)
{
    // An inch has 1440 twips, so at 96 dpi 270 twips are 270 × 96 / 1440 = 18 pixels, and the way
    // back gives 270 again.
    EXPECT_EQ(twipsToPixels(1440, 96), 96);
    EXPECT_EQ(twipsToPixels(270, 96), 18);
    EXPECT_EQ(pixelsToTwips(18, 96), 270);
    EXPECT_EQ(twipsToPixels(1440, 120), 120);
    EXPECT_GT(logicalDpiX(), 0);

    // The lowest byte is red and the highest of the three is blue: 0xC0C0FF has red FF, and red
    // 12, green 34, blue 56 become 0x563412.
    const QColor c = colorFromBgr(0xC0C0FF);
    EXPECT_EQ(c, QColor(0xFF, 0xC0, 0xC0));
    EXPECT_EQ(bgrFromColor(QColor(0x12, 0x34, 0x56)), 0x563412u);

    // The Windows font names need not exist on this machine, but the family chosen for each must
    // be installed, or Qt would substitute one of its own choice.
    const QStringList installed = QFontDatabase::families();
    for (const char* win : {"MS Sans Serif", "Small Fonts", "Arial", "Times New Roman", "Courier New"})
        EXPECT_TRUE(installed.contains(fontFamilyFor(QLatin1String(win)))) << win;
    EXPECT_NE(fontFamilyFor(QStringLiteral("Courier New")), fontFamilyFor(QStringLiteral("Arial")));
    // The name is given in small letters, and the fractional size must survive; pointSizeF() is
    // read because pointSize() holds whole points only.
    EXPECT_EQ(windowsFont(QStringLiteral("ms sans serif"), 8.25, true).pointSizeF(), 8.25);
}

} // namespace
