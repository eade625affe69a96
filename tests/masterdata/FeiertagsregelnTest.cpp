// The holidays as rules: Easter Sunday, the text form of the delivered list
// (data/feiertage.txt) and what it refuses.
#include "common/Feiertagsregeln.h"

#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

using namespace kv;

TEST(Feiertagsregeln, OstersonntagGregorianisch)
{
    const struct {
        int jahr;
        QDate ostern;
    } faelle[] = {
        {2024, QDate(2024, 3, 31)}, {2025, QDate(2025, 4, 20)}, {2026, QDate(2026, 4, 5)},
        {2038, QDate(2038, 4, 25)},  // the latest possible day
        {2285, QDate(2285, 3, 22)},  // the earliest possible day
        {1583, QDate(1583, 4, 10)},  {2000, QDate(2000, 4, 23)}, {2100, QDate(2100, 3, 28)},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Ostersonntag(f.jahr), f.ostern) << f.jahr;
}

TEST(Feiertagsregeln, DieGelieferteListeGibtNeunFeiertageJeJahr2026Bis2036)
{
    QFile datei(QStringLiteral(KV_SOURCE_DIR "/data/feiertage.txt"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    QString fehler;
    const auto liste = FeiertagsregelnLesen(QString::fromUtf8(datei.readAll()), &fehler);
    ASSERT_TRUE(liste) << fehler.toStdString();
    EXPECT_EQ(liste->VonJahr, 2026);
    EXPECT_EQ(liste->BisJahr, 2036);

    const QList<Feiertag> tage = FeiertageBerechnen(*liste);
    ASSERT_EQ(tage.size(), 99);
    QHash<QDate, QString> nachDatum;
    for (const Feiertag& t : tage)
        nachDatum.insert(t.Datum, t.Bezeichnung);
    EXPECT_EQ(nachDatum.size(), 99);   // no day twice in these years
    EXPECT_EQ(nachDatum.value(QDate(2027, 3, 26)), "Karfreitag");
    EXPECT_EQ(nachDatum.value(QDate(2027, 5, 17)), "Pfingstmontag");
    EXPECT_EQ(nachDatum.value(QDate(2036, 10, 3)), "Tag der Deutschen Einheit");
    EXPECT_EQ(nachDatum.value(QDate(2026, 1, 1)), "Neujahr");
    EXPECT_EQ(nachDatum.value(QDate(2036, 12, 26)), "2. Weihnachtstag");
    // The same days as the nationwide list the program writes itself.
    EXPECT_EQ(FeiertageBerechnen(BundesweiteFeiertagsregeln(2026, 2036)).size(), 99);
    for (const Feiertag& t : FeiertageBerechnen(BundesweiteFeiertagsregeln(2026, 2036)))
        EXPECT_EQ(nachDatum.value(t.Datum), t.Bezeichnung) << t.Datum.toString().toStdString();
}

TEST(Feiertagsregeln, JahresweiseNachDatumUndFehlendeTageFallenAus)
{
    const struct {
        QString text;
        QStringList tage;
    } faelle[] = {
        // Ascension falls on 30 April when Easter is 22 March (2285): it
        // comes before Labour Day; 29 February only in leap years.
        {"Jahre 2284-2285\nTag der Arbeit; 1.5.\nChristi Himmelfahrt; Ostersonntag + 39\nSchalttag; 29.02.\n",
         {"2284-02-29 Schalttag", "2284-05-01 Tag der Arbeit", "2284-05-15 Christi Himmelfahrt",
          "2285-04-30 Christi Himmelfahrt", "2285-05-01 Tag der Arbeit"}},
        // 100 days before Easter is in the year before (26.12.2025 and
        // 18.12.2026): not a day of that year's list.
        {"Jahre 2026-2027\nFrueh; Ostersonntag - 100\nNeujahr; 1.1.\n", {"2026-01-01 Neujahr", "2027-01-01 Neujahr"}},
    };
    for (const auto& f : faelle) {
        const auto liste = FeiertagsregelnLesen(f.text);
        ASSERT_TRUE(liste) << f.text.toStdString();
        QStringList gelesen;
        for (const Feiertag& t : FeiertageBerechnen(*liste))
            gelesen << t.Datum.toString(Qt::ISODate) + u' ' + t.Bezeichnung;
        EXPECT_EQ(gelesen, f.tage) << f.text.toStdString();
    }
}

TEST(Feiertagsregeln, FehlerhafteListenNennenDieZeile)
{
    const struct {
        const char* text;
        const char* zeile;
    } faelle[] = {
        {"Neujahr; 01.01.\n", "Zeile 2:"},                                     // no years line
        {"Jahre 2026-2036\nJahre 2037-2040\n", "Zeile 2:"},                  // two of them
        {"Jahre 2036-2026\n", "Zeile 1:"},                                     // backwards
        {"Jahre 1500-1600\n", "Zeile 1:"},                                     // before the calendar
        {"Jahre 2026-2300\n", "Zeile 1:"},                                     // too many years
        {"Jahre 2026-2027\n# gut\n\nNeujahr 01.01.\n", "Zeile 4:"},            // no ';'
        {"Jahre 2026-2027\nX; 31.04.\n", "Zeile 2:"},                          // no such day
        {"Jahre 2026-2027\nX; 1.13.\n", "Zeile 2:"},
        {"Jahre 2026-2027\nX; Ostern +1\n", "Zeile 2:"},
        {"Jahre 2026-2027\nX; Ostersonntag +999\n", "Zeile 2:"},
        {"Jahre 2026-2027\n; 01.01.\n", "Zeile 2:"},                           // no name
        {"Jahre 2026-2027\n\"X; 01.01.\n", "Zeile 2:"},
        {"Jahre 2026-2027\nXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX; 01.01.\n", "Zeile 2:"},  // 51
    };
    for (const auto& f : faelle) {
        QString fehler;
        EXPECT_FALSE(FeiertagsregelnLesen(QString::fromUtf8(f.text), &fehler)) << f.text;
        EXPECT_TRUE(fehler.startsWith(QString::fromUtf8(f.zeile))) << f.text << " -> " << fehler.toStdString();
    }
    EXPECT_TRUE(FeiertagsregelnLesen(QStringLiteral(
        "Jahre 2026-2026\nXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX; 01.01.\nY; Ostersonntag\n")));
}
