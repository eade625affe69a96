// The shared date check: a table of typed texts, the trimming of the
// caller's value, and the two-digit year as the clock moves on.
#include "common/DatumPruefen.h"

#include "tests/backup/Uhrtest.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace kv;

namespace {

struct Fall {
    const char16_t* text;
    QDate erwartet;  // invalid: refused
};

const QDate nein;

} // namespace

TEST(DatumPruefen, TableOfTypedTexts)
{
    const FesteUhr uhr(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    const Fall faelle[] = {
        {u"24.12.2023", QDate(2023, 12, 24)},
        {u"  24.12.2023  ", QDate(2023, 12, 24)},
        {u"1.1.31", QDate(1931, 1, 1)},
        {u"1.1.30", QDate(2030, 1, 1)},
        {u"01.01.00", QDate(2000, 1, 1)},
        {u"29.02.2024", QDate(2024, 2, 29)},
        {u"28.02.2023", QDate(2023, 2, 28)},   // the last day of February in a common year
        {u"28.2.23", QDate(2023, 2, 28)},
        {u"31.05.2023", QDate(2023, 5, 31)},
        {u"31.12.2500", QDate(2500, 12, 31)},
        {u"1.1.1930", nein},
        {u"1.1.2501", nein},
        {u"29.02.2023", nein},
        {u"30.02.2024", nein},
        {u"29.02.2100", nein},   // a leap year by the year rule, but no calendar day
        {u"31.04.2024", nein},
        {u"31.06.2024", nein},
        {u"31.09.2024", nein},
        {u"31.11.2024", nein},
        {u"0.1.2024", nein},
        {u"1.0.2024", nein},
        {u"1.13.2024", nein},
        {u"1.1.202", nein},      // three-digit year
        {u"1.1.2024.", nein},    // a third point
        {u"001.1.2024", nein},   // three-digit day
        {u"24-12-2023", nein},
        {u"24/12/2023", nein},
        {u"24.12.2023 10:00", nein},
        {u"..2024", nein},       // empty day and month
        {u"24.12.", nein},
        {u"", nein},
        {u"\t24.12.2023", nein}, // only blanks are trimmed
    };
    for (const Fall& f : faelle) {
        const QString text = QString::fromUtf16(f.text);
        QString wert = text;
        EXPECT_EQ(DatumPruefen(wert), f.erwartet.isValid()) << qPrintable(text);
        EXPECT_EQ(DatumLesen(text), f.erwartet) << qPrintable(text);
    }
}

TEST(DatumPruefen, CallersValueAndTextBoxAreTrimmed)
{
    QString wert = QStringLiteral("  24.12.2023 ");
    EXPECT_TRUE(DatumPruefen(wert));
    EXPECT_EQ(wert, QStringLiteral("24.12.2023"));

    // Trimmed also when refused.
    QLineEdit feld;
    feld.setText(QStringLiteral(" 31.02.2024  "));
    EXPECT_FALSE(DatumPruefen(feld));
    EXPECT_EQ(feld.text(), QStringLiteral("31.02.2024"));
}

TEST(DatumPruefen, TwoDigitYearFollowsTheClock)
{
    struct Jahrfall {
        int heute;
        int zweistellig;
        int jahr;
    };
    const Jahrfall faelle[] = {
        {2024, 30, 2030}, {2024, 31, 1931}, {2025, 31, 1931},
        // Later the window moves: this year and the next five stay in this century.
        {2026, 31, 2031}, {2031, 31, 2031}, {2031, 36, 2036}, {2031, 37, 1937},
        {2031, 99, 1999}, {2031, 0, 2000},
    };
    for (const Jahrfall& f : faelle)
        EXPECT_EQ(JahrErgaenzen(f.zweistellig, QDate(f.heute, 1, 1)), f.jahr)
            << f.heute << " " << f.zweistellig;

    const FesteUhr uhr(QDateTime(QDate(2031, 12, 20), QTime(9, 0)));
    QString naechstesJahr = QStringLiteral("2.1.32");
    EXPECT_TRUE(DatumPruefen(naechstesJahr));
    EXPECT_EQ(DatumLesen(naechstesJahr), QDate(2032, 1, 2));
}
