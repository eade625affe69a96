// The helpers that need no database: file test, quote check, colour shift,
// larger value, comma test, tab order switch, companion window search.
#include "common/Werkzeuge.h"
#include "common/clsDoppAnf.h"

#include "platform/Shell.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kv;

// Only the last path component holds wildcards here. '*.doc' and 'R202?-*.doc' both match the
// single file R2024-001.doc, while '*.rtf' matches nothing in the same folder and must give false.
TEST(DateiExistiert, WildcardsFoldersAndEmptyPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder has to exist before the file, because QFile creates a missing file on opening but
    // not a missing directory. The temporary directory removes everything when the test ends.
    QDir(dir.path()).mkdir(QStringLiteral("Rechnungen"));
    QFile datei(dir.filePath(QStringLiteral("Rechnungen/R2024-001.doc")));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();

    const struct {
        QString pfad;
        bool erwartet;
    } faelle[] = {
        {dir.filePath(QStringLiteral("Rechnungen/*.doc")), true},
        {dir.filePath(QStringLiteral("Rechnungen/R202?-*.doc")), true},
        {dir.filePath(QStringLiteral("Rechnungen/*.rtf")), false},
        {dir.filePath(QStringLiteral("Rechnungen")), true},          // a folder
        {dir.filePath(QStringLiteral("Rechnungen/R2024-001.doc")), true},
        {dir.filePath(QStringLiteral("Angebote")), false},
        {QString(), false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(DateiExistiert(f.pfad), f.erwartet) << f.pfad.toStdString();
}

TEST(DoppZeichen, OddNumberOfDoubleQuotes)
{
    const struct {
        QString text;
        bool erwartet;
    } faelle[] = {
        {QString(), false},
        {QStringLiteral("Hotel Post"), false},
        {QStringLiteral("Hotel \"Post"), true},
        {QStringLiteral("Hotel \"Post\""), false},
        {QStringLiteral("\"Hotel\" \"Post"), true},
    };
    // One const object serves all the cases, so the check must not carry a count over from one
    // text to the next. The last text holds three quotes, which is odd and therefore true; no text
    // at all has zero, which is even.
    const clsDoppAnf pruefung;
    for (const auto& f : faelle)
        EXPECT_EQ(pruefung.DoppZeichen(f.text), f.erwartet) << f.text.toStdString();
}

TEST(FarbeVerschieben, LightensEachPartAndStopsAt255)
{
    // Colours: red in the low byte, green in the middle, blue in the high byte.
    auto farbe = [](int rot, int gruen, int blau) { return qint32(rot | gruen << 8 | blau << 16); };
    // Each part is raised by itself and capped without spilling into its neighbour: (200, 100, 50)
    // plus 60 gives 260, 160 and 110, and the 260 becomes 255. A missing cap would carry a bit
    // from red into green.
    const struct {
        qint32 farbe;
        int differenz;
        qint32 erwartet;
    } faelle[] = {
        {farbe(255, 0, 0), 60, farbe(255, 60, 60)},
        {farbe(200, 100, 50), 60, farbe(255, 160, 110)},
        {farbe(255, 255, 255), 30, farbe(255, 255, 255)},
        {farbe(0, 0, 0), 0, farbe(0, 0, 0)},
        {farbe(0x12, 0x34, 0x56), 1, farbe(0x13, 0x35, 0x57)},
    };
    // A failing case prints its input in hex, where the bytes read blue, green, red from left to
    // right.
    for (const auto& f : faelle)
        EXPECT_EQ(FarbeVerschieben(f.farbe, f.differenz), f.erwartet) << std::hex << f.farbe;
}

TEST(KleineHelfer, Maximum)
{
    EXPECT_EQ(Maximum(3, 5), 5);
    EXPECT_EQ(Maximum(QStringLiteral("b"), QStringLiteral("a")), QStringLiteral("b"));
    // The variants hold a double and an int, so the comparison has to be by number across types:
    // 2.5 is larger than 2.
    EXPECT_EQ(Maximum(QVariant(2.5), QVariant(2)), QVariant(2.5));
    // Equal values give the second argument.
    const QVariant vier(4);
    // The int 4 and the double 4.0 compare equal, so comparing values could not tell which
    // argument came back. The stored type can: a double means the second one.
    const QVariant vierKomma(4.0);
    EXPECT_EQ(Maximum(vier, vierKomma).typeId(), QMetaType::Double);
}

TEST(TabStopsSetzen, SwitchesTaggedControlsOnly)
{
    QWidget form;
    // The controls are children of the form, which deletes them when it leaves the scope. They
    // also have to be children so that the switch, which gets only the form, can reach them.
    auto* seite1 = new QLineEdit(&form);
    seite1->setProperty("Tag", QStringLiteral("1"));
    auto* seite2 = new QCheckBox(&form);
    seite2->setProperty("Tag", QStringLiteral("2"));
    auto* ohneTag = new QLineEdit(&form);
    auto* beschriftung = new QLabel(&form);
    // The label carries the matching tag on purpose: the switch must not give tab focus to a
    // control that had none to begin with.
    beschriftung->setProperty("Tag", QStringLiteral("1"));

    TabStopsSetzen(&form, QStringLiteral("1"));
    EXPECT_TRUE(seite1->focusPolicy() & Qt::TabFocus);
    // Only the tab bit is tested here, because the switch takes the control out of the tab order
    // and this test leaves open which other focus bits remain.
    EXPECT_FALSE(seite2->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(ohneTag->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(beschriftung->focusPolicy(), Qt::NoFocus);

    // Switching to the other page must undo the first call, so the focus policy taken away from
    // the check box has to be remembered somewhere between the two calls.
    TabStopsSetzen(&form, QStringLiteral("2"));
    EXPECT_FALSE(seite1->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(seite2->focusPolicy(), Qt::StrongFocus);  // back to its design value
    EXPECT_EQ(ohneTag->focusPolicy(), Qt::StrongFocus);
}

TEST(FensterSuchen, ActsOnlyOnCompanionsStartedHere)
{
    // Nothing was started under these titles: nothing is found or closed.
    EXPECT_FALSE(FensterSuchen(true, QStringLiteral("Adressverwaltung")));
    EXPECT_FALSE(FensterSuchen(false, QStringLiteral("Blockbuchung")));
    EXPECT_FALSE(FensterSuchen(true, QString()));

    // A harmless sleeping process plays the companion program under a title chosen here. It ends
    // by itself after 30 seconds if the test stops before closing it.
    const qint64 pid = Companions::instance().start(QStringLiteral("Kontaktor - Adressverwaltung"),
                                                    QStringLiteral("/bin/sleep"),
                                                    {QStringLiteral("30")});
    ASSERT_NE(pid, 0);
    // Case-blind, anywhere in the title; testing never closes.
    EXPECT_TRUE(FensterSuchen(true, QStringLiteral("ADRESSVERWALTUNG")));
    EXPECT_TRUE(FensterSuchen(true, QStringLiteral("adressverwaltung")));
    EXPECT_FALSE(FensterSuchen(true, QStringLiteral("Blockbuchung")));

    // With false as first argument the call asks the companion to close, and true reports that one
    // was found.
    EXPECT_TRUE(FensterSuchen(false, QStringLiteral("Adressverwaltung")));
    QElapsedTimer uhr;
    uhr.start();
    // The process may need a moment to end after the request, so the test polls every 20 ms for at
    // most 5 seconds. The check after the loop fails if the companion is still found by then.
    while (FensterSuchen(true, QStringLiteral("Adressverwaltung")) && uhr.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_FALSE(FensterSuchen(true, QStringLiteral("Adressverwaltung")));
}
