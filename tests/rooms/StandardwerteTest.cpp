// The default data of a new database.
#include "Raumtest.h"

#include "common/Standardwerte.h"

#include <QHash>

using namespace kv;

namespace {

class StandardwerteTest : public Raumtest {
protected:
    // A column name cannot be a bound parameter, so the number is written into the SQL while the
    // row key is bound. NULL and empty text both come back as "", so an expected "" means that the
    // field holds no text.
    QString f(const char* satz, int n)
    {
        return db->scalar(QStringLiteral("SELECT F%1 FROM tblParameter WHERE Satz = ?").arg(n),
                          {QString::fromUtf8(satz)})
            .toString();
    }
    // Collects the first column in the order of the query. NULL is written as "<Null>" so that it
    // stays distinct from an empty text in the comparisons.
    QStringList spalte(const QString& sql)
    {
        QStringList out;
        for (auto rs = db->openRecordset(sql); !rs.eof(); rs.moveNext())
            out << (rs.field(0).isNull() ? QStringLiteral("<Null>") : rs.field(0).toString());
        return out;
    }
};

// Runs the defaults three times on one database: first over existing content, then again
// unchanged, then as a reset. Each step builds on the rows the one before it left.
TEST_F(StandardwerteTest, ErsterLaufSchreibtGenauDieVorgaben)
{
    // Some content that must go, and settings rows the house chose already
    // (its name given at the first start, a numbering, its currency), which
    // stay; a row the defaults write is replaced.
    db->execute(QStringLiteral("INSERT INTO tbZusätze (Beschriftung, Farbe) VALUES ('X', 1)"));
    db->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F1) VALUES ('titel', 'Haus')"));
    db->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F1) VALUES ('ReNummer', 'R')"));
    db->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F1) VALUES ('Währung', 'EUR')"));
    db->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F1) VALUES ('ZeitDarstellung', '60')"));
    // Room 77 is not part of the default house, so it has to be gone from the list checked below.
    db->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (77, '777')"));

    StandardwerteEinrichten(false);

    EXPECT_TRUE(antworten->shown().isEmpty());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbZusätze")), 0);
    // Nine rooms plus the waiting position as a tenth row. AnzahlZimmer, checked further down,
    // counts the nine rooms alone.
    EXPECT_EQ(spalte(QStringLiteral("SELECT NeueNummer FROM tbZimmernummern ORDER BY Zimmernummer")),
              QStringList({"101", "102", "103", "104", "201", "202", "203", "204", "301", "Vorläufig"}));
    // The helper reads a stored number here, not a count: room 5 (display number 201) has a
    // default of three guests.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT AnzahlGästeDefault FROM tbZimmernummern WHERE Zimmernummer = 5")), 3);
    EXPECT_EQ(spalte(QStringLiteral("SELECT Textbaustein FROM tblTexte ORDER BY ID")),
              QStringList({"Absender1", "Absender2", "Absender3", "Absender4", "Absender5",
                           "Grußformel", "Brieftext", "Betreff", "Adresse", "Anrede", "PLZ",
                           "EMAIL", "FAX", "Internet", "Telefon", "Bank", "DruckAnzahl",
                           "WordProgramm"}));
    // Nine rows are written even though five of them have a name; the other four hold NULL, not an
    // empty text.
    EXPECT_EQ(spalte(QStringLiteral("SELECT BelegungsArt FROM tbBelegArten ORDER BY BelegungsID")),
              QStringList({"Frei", "Meier", "Schulze", "Tresen", "Angebot", "<Null>", "<Null>",
                           "<Null>", "<Null>"}));
    // The sample house's sender, address, telephone and bank lines are not
    // written: a real house starts with them empty.
    EXPECT_EQ(spalte(QStringLiteral("SELECT Textbaustein FROM tblTexte WHERE Inhalt <> '' ORDER BY ID")),
              QStringList({"Grußformel", "Brieftext", "Betreff", "Adresse", "Anrede", "DruckAnzahl",
                           "WordProgramm"}));
    // The query has no ORDER BY, so both lists are sorted before they are compared. Eleven keys
    // are expected: the three kept rows titel, ReNummer and Währung, and eight written by the
    // defaults.
    QStringList saetze = spalte(QStringLiteral("SELECT Satz FROM tblParameter"));
    saetze.sort();
    QStringList erwartet{"Belegungsarten", "Beschriftungen", "Farben",          "Räumlichkeiten",
                         "ReNummer",       "SpaltenBeschriftung", "Spaltenbreiten", "titel",
                         "Währung",        "ZeitDarstellung",     "ZimVonBis"};
    erwartet.sort();
    EXPECT_EQ(saetze, erwartet);
    EXPECT_EQ(f("titel", 1), "Haus");
    EXPECT_EQ(f("ReNummer", 1), "R");
    // An existing currency row is kept as it is; the reset at the end shows the value written when
    // the row is missing.
    EXPECT_EQ(f("Währung", 1), "EUR");
    // F5 is the last filled colour field, and F6 after it has to stay empty.
    EXPECT_EQ(f("Farben", 5), "16056285");
    EXPECT_EQ(f("Farben", 6), "");
    EXPECT_EQ(f("Räumlichkeiten", 1), "9");
    // The list's captions and widths: one field per list column, the room
    // and booking-kind columns named as the plan's headings.
    EXPECT_EQ(f("SpaltenBeschriftung", 1), "Checked in");
    EXPECT_EQ(f("SpaltenBeschriftung", 6), "Zimmer");
    EXPECT_EQ(f("SpaltenBeschriftung", 8), "Nachname");
    EXPECT_EQ(f("SpaltenBeschriftung", 17), "Reserviert von:");
    EXPECT_EQ(f("SpaltenBeschriftung", 28), "vorläufige Reservierung");
    EXPECT_EQ(f("Spaltenbreiten", 6), "660");
    EXPECT_EQ(f("Spaltenbreiten", 11), "1650");
    EXPECT_EQ(f("Spaltenbreiten", 21), "1200");
    EXPECT_EQ(f("Spaltenbreiten", 22), "");
    // The old value 60 was replaced, unlike the values of the three kept rows.
    EXPECT_EQ(f("ZeitDarstellung", 1), "35");
    // The counts in Prog() have to follow the new rows at once, without another load.
    EXPECT_EQ(Prog().AnzahlZimmer, 9);
    EXPECT_EQ(Prog().AnzahlAusdrucke, 2);

    // A second run gives the same rows.
    StandardwerteEinrichten(false);
    // The 18 text blocks and 11 settings of the first run. Rows added without removing the old
    // ones would show up here as higher counts.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tblTexte")), 18);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tblParameter")), 11);

    // The reset of the settings deletes every other row but keeps the name;
    // the currency row missing then, it is written anew.
    StandardwerteEinrichten(true);
    EXPECT_EQ(f("titel", 1), "Haus");
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = 'ReNummer'")), 0);
    // The kept 'EUR' was deleted with the other settings, so the default sign now takes its place.
    EXPECT_EQ(f("Währung", 1), "€");
    // One row fewer than before: ReNummer is gone and is not written again, leaving titel, Währung
    // and the eight default rows.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tblParameter")), 10);
}

// A reset deletes the settings row that holds the number of rooms, so its value has to be carried
// over to the new row. The cases cover where the number comes from when the old row is missing or
// useless.
TEST_F(StandardwerteTest, ZuruecksetzenBehaeltDieZimmerzahl)
{
    struct Fall {
        const char* satz;       // key of the old row, nullptr: no row
        // QVariant, so that a case can also store NULL.
        QVariant f1;
        int aktuell;            // AnzahlZimmer before
        const char* erwartet;
    };
    // A row with a usable number wins: "12" stays 12 although 9 is in memory. A row holding "0",
    // text or NULL leads to the default 9, not to the 7 in memory. Without a row the count in
    // memory is used if it is above 0, so 14 stays 14 and 0 becomes 9.
    const Fall faelle[] = {
        {"Räumlichkeiten", QStringLiteral("12"), 9, "12"},
        {"RÄUMLICHKEITEN", QStringLiteral("12"), 9, "12"},  // key compared case-blind
        {"Räumlichkeiten", QStringLiteral("0"), 7, "9"},
        {"Räumlichkeiten", QStringLiteral("viele"), 7, "9"},
        {"Räumlichkeiten", QVariant(), 7, "9"},
        {nullptr, {}, 14, "14"},  // no row: the current count, never 0
        {nullptr, {}, 0, "9"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.satz ? fall.satz : "keine Zeile");
        // Also removes the row that the reset of the previous case wrote, which would otherwise be
        // taken for the old row of this one.
        db->execute(QStringLiteral("DELETE FROM tblParameter"));
        if (fall.satz)
            db->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F1) VALUES (?, ?)"),
                        {QString::fromUtf8(fall.satz), fall.f1});
        // Set again for every case, because each reset leaves its own result here.
        Prog().AnzahlZimmer = fall.aktuell;
        StandardwerteEinrichten(true);
        EXPECT_EQ(f("Räumlichkeiten", 1), fall.erwartet);
        // The stored text and the count in memory must agree after the reset.
        EXPECT_EQ(Prog().AnzahlZimmer, QString::fromUtf8(fall.erwartet).toInt());
    }
}

// The dropped table makes the defaults fail. The run has to be all or nothing: the setting and
// room 77 are still there, and no text block was written. The user gets exactly one message.
TEST_F(StandardwerteTest, FehlerLaesstAllesWieEsWar)
{
    db->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F1) VALUES ('titel', 'Haus')"));
    db->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (77, '777')"));
    db->execute(QStringLiteral("DROP TABLE tbBelegArten"));
    StandardwerteEinrichten(false);
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).style.icon, MsgIcon::Information);
    EXPECT_EQ(f("titel", 1), "Haus");
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tblTexte")), 0);
}

// A missing row means yes. With a row, just the exact text "Ja" counts: "ja" in small letters and
// an empty text both mean no.
TEST_F(StandardwerteTest, WordProgrammBenutzen)
{
    EXPECT_TRUE(WordProgrammBenutzen());  // no row
    for (auto [inhalt, erwartet] : {std::pair{QVariant(QStringLiteral("Ja")), true},
                                    std::pair{QVariant(QStringLiteral("Nein")), false},
                                    std::pair{QVariant(QStringLiteral("ja")), false},
                                    std::pair{QVariant(QString("")), false}}) {
        db->execute(QStringLiteral("DELETE FROM tblTexte"));
        db->execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES (?, ?)"),
                    {QStringLiteral("WordProgramm"), inhalt});
        EXPECT_EQ(WordProgrammBenutzen(), erwartet) << inhalt.toString().toStdString();
    }
}

} // namespace

// The movable days follow Easter Sunday: Good Friday two days before it, Ascension Day 39 days and
// Whit Monday 50 days after it. From Good Friday that makes 41 and 52 days, so 29 March 2024 leads
// to 9 May and 20 May.
TEST(Feiertage, BundesweiteFeiertageMitDemOsterdatum)
{
    struct Fall {
        int jahr;
        QDate karfreitag, himmelfahrt, pfingstmontag;
    } faelle[] = {
        {2024, QDate(2024, 3, 29), QDate(2024, 5, 9), QDate(2024, 5, 20)},
        {2025, QDate(2025, 4, 18), QDate(2025, 5, 29), QDate(2025, 6, 9)},
        {2038, QDate(2038, 4, 23), QDate(2038, 6, 3), QDate(2038, 6, 14)},  // the latest Easter
        {2035, QDate(2035, 3, 23), QDate(2035, 5, 3), QDate(2035, 5, 14)},  // an early one
    };
    for (const Fall& f : faelle) {
        QHash<QString, QDate> tage;
        // The same year as start and end gives the holidays of that one year.
        for (const Feiertag& t : BundesweiteFeiertage(f.jahr, f.jahr))
            tage.insert(t.Bezeichnung, t.Datum);
        // The table is keyed by name, so two entries with the same name would collapse and the
        // size would fall below nine.
        EXPECT_EQ(tage.size(), 9) << f.jahr;
        EXPECT_EQ(tage.value(QStringLiteral("Karfreitag")), f.karfreitag) << f.jahr;
        EXPECT_EQ(tage.value(QStringLiteral("Ostermontag")), f.karfreitag.addDays(3)) << f.jahr;
        EXPECT_EQ(tage.value(QStringLiteral("Christi Himmelfahrt")), f.himmelfahrt) << f.jahr;
        EXPECT_EQ(tage.value(QStringLiteral("Pfingstmontag")), f.pfingstmontag) << f.jahr;
        EXPECT_EQ(tage.value(QStringLiteral("Tag der Deutschen Einheit")), QDate(f.jahr, 10, 3));
    }
    // Both end years are included: three years with nine holidays each.
    EXPECT_EQ(BundesweiteFeiertage(2024, 2026).size(), 27);
}
