// The save's checks that need no window: the date order, children against
// guests, and the creation date stored for what the date box shows.
#include "reservation/Speicherpruefung.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(Speicherpruefung, DatumsfolgeRefusesOnlyTwoDatesInTheWrongOrder)
{
    EXPECT_FALSE(DatumsfolgeMeldung(QStringLiteral("10.08.2025"), QStringLiteral("09.08.2025")).isEmpty());
    EXPECT_FALSE(DatumsfolgeMeldung(QStringLiteral("1.1.26"), QStringLiteral("31.12.25")).isEmpty());
    // One day is no wrong order; a text that is no date is left to the
    // save's own check of the dates.
    EXPECT_TRUE(DatumsfolgeMeldung(QStringLiteral("10.08.2025"), QStringLiteral("10.08.2025")).isEmpty());
    EXPECT_TRUE(DatumsfolgeMeldung(QStringLiteral("10.08.2025"), QString()).isEmpty());
    EXPECT_TRUE(DatumsfolgeMeldung(QStringLiteral("32.08.2025"), QStringLiteral("01.08.2025")).isEmpty());
}

TEST(Speicherpruefung, KinderAgainstTheGuestCountAsStored)
{
    struct Fall {
        const char* gaeste;
        const char* kinder;
        bool abgewiesen;
    };
    const Fall faelle[] = {
        {"2", "2", false}, {"2", "3", true}, {"", "1", false}, {"0", "1", false},
        {"", "2", true},   {"4", "", false}, {"x", "1", false}, {"2", "x", false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(!KinderMeldung(QString::fromUtf8(f.gaeste), QString::fromUtf8(f.kinder)).isEmpty(), f.abgewiesen)
            << f.gaeste << " / " << f.kinder;
    // The message names the counts as the save reads them (empty: 1 guest).
    EXPECT_EQ(KinderMeldung(QString(), QStringLiteral("2")),
              QStringLiteral("Im Feld 'davon Kinder' stehen mehr Kinder (2), als die Gästezahl (1) Gäste nennt. "
                             "Bitte prüfen Sie die beiden Felder."));
}

TEST(Speicherpruefung, ErstelldatumKeepsTheFilledDateTakesATypedOne)
{
    const QDate heute(2026, 12, 16);
    // A date whose two-digit year lies outside the window of typed years.
    const QDate alt(1948, 3, 5);
    struct Fall {
        const char* text;
        QDate behalten;
        bool neu;
        QDate erwartet;
    };
    const Fall faelle[] = {
        {"05.03.48", alt, false, alt},
        {" 05.03.48 ", alt, false, alt},
        {"06.03.2025", alt, false, QDate(2025, 3, 6)},
        {"Unsinn", alt, false, alt},
        {"Unsinn", QDate(), true, heute},
        {"Unsinn", QDate(), false, QDate()},
        {"", alt, true, heute},
        {"", alt, false, QDate()},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Erstelldatum(QString::fromUtf8(f.text), f.behalten, f.neu, heute), f.erwartet)
            << f.text << " neu=" << f.neu;
}
