// The guest lists of one day (breakfast, lunch, dinner, day and laundry
// lists): their queries on a small database set, the data file allgdat.doc
// read back with the merge data reader, the header records, the prompts and
// messages of a run, the default day dialog, and printing through the
// delivered main documents with a recording output.
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/WordHilfen.h"
#include "lists/Gaestelisten.h"
#include "lists/Listendatei.h"
#include "lists/frmVorgabedatum.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/word/DocumentOutput.h"
#include "platform/word/MergeData.h"
#include "tests/support/Datenbankvorlage.h"
#include "tests/support/TestAnswers.h"
#include "tests/word/RtfText.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kv;

// The reservations below name only the members they set; the rest keep their
// defaults, which GCC's warning about designated initializers overlooks.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// What a reservation of the fixture holds besides its room and stay.
struct Buchung {
    // The internal number, not the name shown on the lists: room 1 appears there as "2".
    int zimmer = 1;
    QDate von;
    QDate bis;
    // A last name from the addresses that SetUp inserts; buchen() looks up the guest's ID by it.
    const char* gast = "Berg";
    bool fruehstueck = true;
    bool mittag = false;
    bool abendessen = false;
    bool geloescht = false;
    int art = 1;          // 1 Privat, 2 Geschäft, 3 Angebot, 9 without a kind row
    // Guests, children and laundry intervals are variants so that a test can store NULL as well as
    // 0.
    QVariant gaeste = 2;
    QVariant kinder;
    QString info;
    // Days between two changes of the first laundry kind, counted from the arrival. With 6, a stay
    // from 1 March has its first change on 7 March.
    QVariant waesche1 = 6;
    QVariant waesche2 = 3;
};

// Each test gets a fixed clock, a new database set, the four main documents in the program folder
// and no earlier results. A test books stays with buchen() and then either calls a list builder
// and reads its text with lesen(), or queues answers, runs a list and reads the data file with
// dateiLesen().
class Gaestelisten : public ::testing::Test {
public:
    void SetUp() override
    {
        Prog() = Programmzustand{};
        // The prompts propose their day from this clock, so 01.03.2025 is the expected proposal in
        // the tests below, or 02.03.2025 once tomorrow is chosen.
        UhrStellen(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
        // One directory serves all tests of the run. TearDown closes the databases before the next
        // SetUp builds its set there.
        static QTemporaryDir ordner;
        pfade_ = kvtest::leererDatenbanksatz(ordner.path(), databasePassword());
        db = db::Workspace::instance().openLinkDatabase(pfade_.link, databasePassword());
        Prog().DBBelegung = db;
        Prog().Programmtitel = QStringLiteral("Kalvora");
        // These names appear in the laundry list's caption record, both as column captions and in
        // the text "W1 = Handtücher".
        Prog().Waesche.Waesche1Name = QStringLiteral("Handtücher");
        Prog().Waesche.Waesche2Name = QStringLiteral("Bettwäsche");
        // The lists show yes/no fields as words, such as "Ja" for the breakfast flag; these two
        // rows supply them.
        db->execute(QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) VALUES (0, 'Nein')"));
        db->execute(QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) VALUES (1, 'Ja')"));
        const char* arten[] = {"Privat", "Geschäft", "Angebot"};
        for (int k = 0; k < 3; ++k)
            db->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)"),
                        {k + 1, QString::fromUtf8(arten[k])});
        // Internal numbers and display names in different orders.
        const char* namen[] = {"2", "10", "7", "Warteposition"};
        // Rooms 1 to 4 are shown as "2", "10", "7" and "Warteposition". The names sort differently
        // as text ("10", "2", "7"), as numbers (2, 7, 10) and by internal number, so a test can
        // tell which order a list uses. Only room 1 has a remark; the others store NULL.
        for (int i = 0; i < 4; ++i)
            db->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, Bemerkungen) "
                                       "VALUES (?, ?, ?)"),
                        {i + 1, QString::fromUtf8(namen[i]), i == 0 ? QStringLiteral("Seeblick") : QVariant()});
        for (const char* n : {"Berg", "Adler", "Zorn", "Ufer"})
            db->execute(QStringLiteral("INSERT INTO Address (LastName, FirstName, PostalCode, City, BemerkAdr) "
                                       "VALUES (?, 'Anna', '12345', 'Ort', 'Stammgast')"),
                        {QString::fromUtf8(n)});
        // The window services are global. The old ones are kept for TearDown, and the caption
        // functions are cleared so that a test sees the default captions unless it sets its own.
        alteFenster_ = Fenster();
        Fenster().ZimmerUeberschrift = nullptr;
        Fenster().BelegungsartUeberschrift = nullptr;
        const QDir home(programFolder());
        // Some tests check that no data file was written, which means nothing while one from an
        // earlier test is still there.
        for (const char* n : {"allgdat.doc", "frueherg.doc", "AusdruckErg.doc", "wascherg.doc"})
            QFile::remove(home.filePath(QString::fromUtf8(n)));
        const QDir vorlagen(QStringLiteral(KV_SOURCE_DIR "/data/vorlagen"));
        for (const char* n : {"frühdru.doc", "tages.doc", "waschdru.doc", "allgdru.doc"}) {
            const QString name = QString::fromUtf8(n);
            // QFile::copy fails when the target exists, so the copy of the previous test has to go
            // first.
            QFile::remove(home.filePath(name));
            ASSERT_TRUE(QFile::copy(vorlagen.filePath(name), home.filePath(name)));
        }
        antworten = std::make_unique<TestAnswers>();
    }

    // Takes the global state back. Both handles on the database, the one in Prog() and the
    // fixture's own, are let go before the workspace closes everything.
    void TearDown() override
    {
        antworten.reset();
        Fenster() = alteFenster_;
        UhrStellen(QDateTime());
        Prog() = Programmzustand{};
        db.reset();
        db::Workspace::instance().closeAll();
    }

    // Stores a reservation and returns its ID. Prices, status and way of payment are the same for
    // each booking, so tests can expect fixed texts such as "61,75" and "bar". The nights come
    // from the dates: 1 to 4 March gives 3.
    qint64 buchen(const Buchung& b)
    {
        const QVariant gast = db->scalar(QStringLiteral("SELECT ID FROM Address WHERE LastName = ?"),
                                         {QString::fromUtf8(b.gast)});
        // The values are bound by position, so a new column needs its placeholder and its value at
        // the same place in both lists. A null info is stored as NULL, and the running number
        // gives each booking of a test its own Kürzel.
        db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Info, Kürzel, Preis, "
                                   "PreisProNacht, AnzahlÜbernachtungen, AnzahlGäste, Belegungsart, Gelöscht, "
                                   "Checked, Abg_Temp, Wäsche1, Wäsche2, Frühstück, Mittag, Abendessen, "
                                   "Anz_Kinder, Zahlart) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 1234.5, 61.75, ?, ?, ?, ?, 1, 'offen', ?, ?, ?, ?, "
                                   "?, ?, 'bar')"),
                    {b.zimmer, b.von, b.bis, gast, b.info.isNull() ? QVariant() : QVariant(b.info),
                     QStringLiteral("K%1").arg(++kuerzel_), int(b.von.daysTo(b.bis)), b.gaeste, b.art,
                     b.geloescht, b.waesche1, b.waesche2, b.fruehstueck, b.mittag, b.abendessen, b.kinder});
        return db->lastInsertId();
    }

    // Takes a builder's text, whose records end with "~", through the same kind of parsing as the
    // file but without the disk. The field names become fields, and the caption record is
    // records.at(0).
    static MergeData lesen(const QString& text)
    {
        const MergeDataResult r = parseMergeData(mergeTildeRecords(text, true).toUtf8());
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.data;
    }

    // Reads what the last run left in the data file. A failed read is reported, but the test goes
    // on with the data returned.
    static MergeData dateiLesen()
    {
        const MergeDataResult r = readMergeData(ListenDateiPfad());
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.data;
    }

    // One field of every data record (the caption record left out).
    static QStringList spalte(const MergeData& d, const QString& feld)
    {
        QStringList werte;
        // The column is looked up by name because the layouts place the same field differently:
        // Zimmer is at index 5 in the breakfast list, 18 in the lunch list and 14 in the laundry
        // list.
        const int i = d.fieldIndex(feld);
        for (qsizetype k = 1; k < d.records.size(); ++k)
            werte << d.records.at(k).value(i);
        return werte;
    }

    // The raw text, for checks on quotes and line ends that the reader would hide. It is also
    // empty when the file cannot be opened, so a missing file is checked with QFile::exists
    // instead.
    static QString dateiText()
    {
        QFile f(ListenDateiPfad());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    db::DatabasePtr db;
    std::unique_ptr<TestAnswers> antworten;
    RecordingDocumentOutput ausgabe;
    // Captions handed to the builders when a test calls them directly, without a run through the
    // menu functions.
    PlanUeberschriften u;

private:
    schema::DatabaseSetPaths pfade_;
    Fensterdienste alteFenster_;
    // Starts at 0 for each test, so the first booking has the Kürzel "K1".
    int kuerzel_ = 0;
};

// The 34 field names of the breakfast list in file order. Counted from 0, Zimmer is 5, BelegArt
// 16, WasDrucken 30, VonWann 31 and BisWann 32. The day list adds two names at the end, which
// leaves these positions unchanged.
const QString kNamenA = QStringLiteral(
    "ZimBemerkung;Check;Abgerechnet;Gästezahl;Frühstück;Zimmer;Vorname;Nachname;Firma;Strasse;PLZ;Ort;Land;"
    "EMail;Telefon;Fax;BelegArt;Von;Bis;Z1;Z2;AdressBemerkung;ResBemerkung;Kürzel;Einzelpreis;Gesamtpreis;"
    "TageAnzahl;Vorläufig;Zahlart;ID;WasDrucken;VonWann;BisWann;Anz_Kinder");

} // namespace

// Checks for each title that the record of names and the record of captions have the same length
// and that their columns match. A caption in the wrong column would stand over other data in the
// printed list.
TEST_F(Gaestelisten, HeaderLayoutsFollowTheTitleAndThePlanCaptions)
{
    Fenster().ZimmerUeberschrift = [] { return QStringLiteral("Zimmer"); };
    Fenster().BelegungsartUeberschrift = [] { return QStringLiteral("Reserviert als:"); };
    struct Fall {
        const char* titel;
        int felder;
        int zimmerFeld;   // 1-based caption field of the room heading
        int belegFeld;
        const char* beginn;
    } faelle[] = {
        {"Frühstücksliste", 34, 6, 17, "Zimmerbemerkung;Status;Abgerechnet;G;Frühstück;Zimmer;"},
        {"Tagesliste", 36, 6, 17, "Zimmerbemerkung;Status;Abgerechnet;G;F;Zimmer;"},
        {"Mittagessen", 34, 19, 16, "Reservierungsnummer;Status;Abgerechnet;G;Frühstück;Vorname;"},
        {"Abendessen", 34, 19, 16, "Reservierungsnummer;Status;Abgerechnet;G;Frühstück;Vorname;"},
        {"Anreisen", 34, 6, 17, "Reservierungsnummer;Status;Abgerechnet;G;Frühstück;Zimmer;"},
    };
    for (const Fall& f : faelle) {
        const QString titel = QString::fromUtf8(f.titel);
        SCOPED_TRACE(f.titel);
        const QString kopf = ListenKopfBilden(titel, QStringLiteral("für den 02.03.2025"), QStringLiteral("S"));
        // The header is "names~captions~". The closing "~" gives an empty third part, and because
        // of it the data records can be appended directly.
        const QStringList saetze = kopf.split(u'~');
        ASSERT_EQ(saetze.size(), 3);
        EXPECT_TRUE(saetze.at(2).isEmpty());
        const QStringList namen = saetze.at(0).split(u';');
        const QStringList titelzeile = saetze.at(1).split(u';');
        EXPECT_EQ(namen.size(), f.felder);
        EXPECT_EQ(titelzeile.size(), f.felder);
        EXPECT_TRUE(saetze.at(1).startsWith(QString::fromUtf8(f.beginn))) << saetze.at(1).toStdString();
        // The table counts from 1 and the list from 0: for "Mittagessen" field 19 is index 18.
        EXPECT_EQ(titelzeile.at(f.zimmerFeld - 1), u"Zimmer");
        EXPECT_EQ(namen.at(f.zimmerFeld - 1), u"Zimmer");
        EXPECT_EQ(titelzeile.at(f.belegFeld - 1), u"Reserviert als:");
        // The caption record also carries the texts that hold for the whole list: title, day and
        // summary stand in the columns WasDrucken, VonWann and BisWann.
        EXPECT_EQ(titelzeile.at(namen.indexOf(u"WasDrucken")), titel);
        EXPECT_EQ(titelzeile.at(namen.indexOf(u"VonWann")), u"für den 02.03.2025");
        EXPECT_EQ(titelzeile.at(namen.indexOf(u"BisWann")), u"S");
    }
    EXPECT_EQ(ListenKopfBilden(QStringLiteral("Frühstücksliste"), {}, {}).section(u'~', 0, 0), kNamenA);
    EXPECT_EQ(ListenKopfBilden(QStringLiteral("Tagesliste"), {}, {}).section(u'~', 0, 0),
              kNamenA + QStringLiteral(";Mittag;Abendessen"));
    // Without a plan window the lists name the default captions.
    Fenster().ZimmerUeberschrift = nullptr;
    Fenster().BelegungsartUeberschrift = nullptr;
    // An unknown title such as "x" still gets a header, with the room sixth and the booking kind
    // seventeenth as for "Anreisen".
    const QStringList standard = ListenKopfBilden(QStringLiteral("x"), {}, {}).section(u'~', 1, 1).split(u';');
    EXPECT_EQ(standard.at(5), u"Einheiten");
    EXPECT_EQ(standard.at(16), u"Belegungsart");
}

TEST_F(Gaestelisten, TheDataFileDropsBlankRecordsAndIsReplacedByTheNextList)
{
    // The third record holds only blanks and is dropped, while the leading blanks of "  3;4" stay.
    // Each "~" becomes a CR LF line end.
    ASSERT_TRUE(DatenquelleSchreiben(QStringLiteral("A;B~1;2~   ~  3;4~")));
    EXPECT_EQ(dateiText(), QStringLiteral("A;B\r\n1;2\r\n  3;4\r\n"));
    // The shorter second list must leave nothing of the first behind, or its last lines would be
    // read as guests.
    ASSERT_TRUE(DatenquelleSchreiben(QStringLiteral("C~5~")));
    EXPECT_EQ(dateiText(), QStringLiteral("C\r\n5\r\n"));
}

TEST_F(Gaestelisten, BreakfastListOfADay)
{
    Buchung b;
    b.von = QDate(2025, 3, 1);
    b.bis = QDate(2025, 3, 4);
    b.info = QStringLiteral("Allergie: Nüsse");
    b.kinder = 1;
    const qint64 id = buchen(b);
    antworten->replyInput(QStringLiteral("02.03.2025"));
    // False means export: the run asks for the day, writes the file and reports its path, but
    // shows no document.
    ASSERT_TRUE(FruehstueckslisteDrucken(false));
    EXPECT_EQ(antworten->shown().at(0).text, u"Datum:");
    EXPECT_EQ(antworten->shown().at(0).caption, QStringLiteral("Frühstücksliste"));
    EXPECT_EQ(antworten->shown().at(0).defaultText, u"01.03.2025");
    EXPECT_EQ(antworten->shown().at(1).text,
              QStringLiteral("Die Daten wurden exportiert nach ") + ListenDateiPfad() + u'.');
    // The message is given without a caption of its own, unlike the prompt before it.
    EXPECT_FALSE(antworten->shown().at(1).caption.has_value());

    // Splitting at CR LF keeps the caption record in one piece: the line break inside its quoted
    // BisWann is a plain LF. Index 0 is therefore the names, 1 the captions and 2 the guest.
    const QStringList zeilen = dateiText().split(QStringLiteral("\r\n"));
    EXPECT_EQ(zeilen.at(0), kNamenA);
    EXPECT_TRUE(zeilen.at(2).startsWith(u"\"Allergie: Nüsse\";Ja;offen;2;Ja;2;Anna;Berg;"))
        << zeilen.at(2).toStdString();
    const MergeData d = dateiLesen();
    ASSERT_EQ(d.records.size(), 2);
    const QStringList& kopf = d.records.at(0);
    EXPECT_EQ(kopf.at(d.fieldIndex(QStringLiteral("WasDrucken"))), u"Frühstücksliste");
    EXPECT_EQ(kopf.at(d.fieldIndex(QStringLiteral("VonWann"))), u"für den 02.03.2025");
    // Children are part of the guests and not added to them: a party of 2 with 1 child counts 2.
    // The builder separates the two lines with CR, which the reader returns as LF.
    EXPECT_EQ(kopf.at(d.fieldIndex(QStringLiteral("BisWann"))),
              QStringLiteral("Gäste insgesamt: 2 (davon 1 Kind(er))\n1 x 2 Personen (davon 1 Kind(er))"));
    QMap<QString, QString> satz;
    for (int i = 0; i < d.fields.size(); ++i)
        satz.insert(d.fields.at(i), d.records.at(1).at(i));
    // In this list the column carries the reservation's info and not the room's remark: room 1 has
    // "Seeblick", yet "Allergie: Nüsse" is expected.
    EXPECT_EQ(satz.value(QStringLiteral("ZimBemerkung")), u"Allergie: Nüsse");
    EXPECT_EQ(satz.value(QStringLiteral("ResBemerkung")), u"Allergie: Nüsse");
    EXPECT_EQ(satz.value(QStringLiteral("AdressBemerkung")), u"Stammgast");
    // The file holds finished text: years with two digits, prices with a decimal comma, two places
    // and no thousands separator, so 1234.5 becomes "1234,50".
    EXPECT_EQ(satz.value(QStringLiteral("Von")), u"01.03.25");
    EXPECT_EQ(satz.value(QStringLiteral("Bis")), u"04.03.25");
    EXPECT_EQ(satz.value(QStringLiteral("Einzelpreis")), u"61,75");
    EXPECT_EQ(satz.value(QStringLiteral("Gesamtpreis")), u"1234,50");
    EXPECT_EQ(satz.value(QStringLiteral("TageAnzahl")), u"3");
    EXPECT_EQ(satz.value(QStringLiteral("Vorläufig")), u"Nein");
    EXPECT_EQ(satz.value(QStringLiteral("BelegArt")), u"Privat");
    EXPECT_EQ(satz.value(QStringLiteral("ID")), QString::number(id));
    EXPECT_EQ(satz.value(QStringLiteral("Anz_Kinder")), u"1");
    EXPECT_EQ(satz.value(QStringLiteral("Zahlart")), u"bar");
    // The list-wide texts stand only in the caption record; the guest's own record leaves this
    // column empty.
    EXPECT_EQ(satz.value(QStringLiteral("WasDrucken")), u"");
}

// A guest has breakfast after a night, so from the day after arrival up to the departure day.
// Lunch and dinner run from the arrival day to the day before departure. For 1 to 4 March that is
// 2 to 4 March and 1 to 3 March.
TEST_F(Gaestelisten, WhichDaysAStayIsOnTheMealLists)
{
    Buchung b;
    b.von = QDate(2025, 3, 1);
    b.bis = QDate(2025, 3, 4);
    b.mittag = b.abendessen = true;
    buchen(b);
    for (int tag = 28; tag <= 36; ++tag) {
        // Counts on from 1 February: 28 is 28 February, 29 is 1 March and 36 is 8 March, so days
        // before and after the stay are covered too.
        const QDate d = QDate(2025, 2, 1).addDays(tag - 1);
        SCOPED_TRACE(d.toString().toStdString());
        const bool fruehstueck = d >= QDate(2025, 3, 2) && d <= QDate(2025, 3, 4);
        const bool essen = d >= QDate(2025, 3, 1) && d <= QDate(2025, 3, 3);
        // A builder returns no value when nobody is on the list, which is how a run knows that
        // there is nothing to write.
        EXPECT_EQ(FruehstueckslisteBilden(*db, d, u).has_value(), fruehstueck);
        EXPECT_EQ(MahlzeitenlisteBilden(*db, Mahlzeit::Mittag, d, u).has_value(), essen);
        EXPECT_EQ(MahlzeitenlisteBilden(*db, Mahlzeit::Abendessen, d, u).has_value(), essen);
    }
    // The lunch list has layout D: the room behind the departure.
    const MergeData d = lesen(*MahlzeitenlisteBilden(*db, Mahlzeit::Mittag, QDate(2025, 3, 2), u));
    EXPECT_EQ(d.fields.indexOf(u"Zimmer"), 18);
    EXPECT_EQ(d.records.at(1).at(18), u"2");
    EXPECT_EQ(d.records.at(0).at(d.fieldIndex(QStringLiteral("WasDrucken"))), u"Mittagessen");
    // The meal lists put a blank before "für den"; the breakfast list has none.
    EXPECT_EQ(d.records.at(0).at(d.fieldIndex(QStringLiteral("VonWann"))), u" für den 02.03.2025");
}

// Parties are grouped by size from 1 to 10, with one shared group above that, and listed by size
// whatever the order they came in. With 3, 11 and 10 guests the total is 24, and the groups follow
// as 3, 10 and more than 10. Children are named in the total and again at the group they belong
// to.
TEST_F(Gaestelisten, HeadCountByPartySize)
{
    struct Fall {
        std::vector<std::pair<int, int>> parteien;
        const char* summe;
    } faelle[] = {
        {{{2, 0}, {2, 1}, {1, 0}},
         "Gäste insgesamt: 5 (davon 1 Kind(er))\r1 x 1 Person, 2 x 2 Personen (davon 1 Kind(er))"},
        {{{12, 3}}, "Gäste insgesamt: 12 (davon 3 Kind(er))\r1 x mehr als 10 Personen (davon 3 Kind(er))"},
        {{{3, 0}, {11, 0}, {10, 2}},
         "Gäste insgesamt: 24 (davon 2 Kind(er))\r1 x 3 Personen, 1 x 10 Personen (davon 2 Kind(er)), "
         "1 x mehr als 10 Personen"},
        // A party of no guests counts its children and takes no slot.
        {{{0, 1}, {1, 0}}, "Gäste insgesamt: 1 (davon 1 Kind(er))\r1 x 1 Person"},
        // The last party ends the line: no comma after it.
        {{{2, 0}, {2, 0}}, "Gäste insgesamt: 4 (davon 0 Kind(er))\r2 x 2 Personen"},
    };
    for (const Fall& f : faelle) {
        // A new count for each case, since the sums grow with each party added.
        Gaestezaehlung z;
        for (const auto& [g, k] : f.parteien)
            z.hinzufuegen(g, k);
        EXPECT_EQ(z.zusammenfassung(), QString::fromUtf8(f.summe));
    }
}

// The breakfast list leaves out the offer, the deleted booking and the one whose kind has no row.
// The lunch list leaves out only the deleted one, so an offer with lunch is on it.
TEST_F(Gaestelisten, WhoIsOnWhichMealListAndInWhichOrder)
{
    const QDate von(2025, 3, 1), bis(2025, 3, 5), tag(2025, 3, 3);
    Buchung angebot{.zimmer = 3, .von = von, .bis = bis, .gast = "Adler", .mittag = true, .art = 3};
    Buchung wartend{.zimmer = 4, .von = von, .bis = bis, .gast = "Zorn", .mittag = true, .geloescht = true};
    Buchung ohneArt{.zimmer = 3, .von = von, .bis = bis, .gast = "Ufer", .mittag = true, .art = 9};
    // Twelve guests fall into the group above 10.
    Buchung zehn{.zimmer = 2, .von = von, .bis = bis, .gast = "Berg", .mittag = true, .gaeste = 12, .kinder = 3};
    // Without guests the stay is still listed, with "0", but takes no place in the summary.
    Buchung zwei{.zimmer = 1, .von = von, .bis = bis, .gast = "Berg", .mittag = true, .gaeste = 0};
    for (const Buchung& b : {angebot, wartend, ohneArt, zehn, zwei})
        buchen(b);
    const MergeData f = lesen(*FruehstueckslisteBilden(*db, tag, u));
    EXPECT_EQ(spalte(f, QStringLiteral("Zimmer")), (QStringList{"10", "2"}));
    const MergeData m = lesen(*MahlzeitenlisteBilden(*db, Mahlzeit::Mittag, tag, u));
    // The order follows the shown room names as text: "10", "2", then "7" twice, where Adler comes
    // before Ufer. By internal number room 1 would come first, and by value "2" would.
    EXPECT_EQ(spalte(m, QStringLiteral("Nachname")), (QStringList{"Berg", "Berg", "Adler", "Ufer"}));
    EXPECT_EQ(spalte(m, QStringLiteral("Gästezahl")), (QStringList{"12", "0", "2", "2"}));
    // 12 + 0 + 2 + 2 gives 16. The two parties of 2 are the offer and the booking without a kind,
    // both with the default number of guests.
    EXPECT_EQ(m.records.at(0).at(m.fieldIndex(QStringLiteral("BisWann"))),
              QStringLiteral("Gäste insgesamt: 16 (davon 3 Kind(er))\n2 x 2 Personen, "
                             "1 x mehr als 10 Personen (davon 3 Kind(er))"));
    // No booking of this test includes dinner, so there is no list at all rather than one with
    // only a header.
    EXPECT_FALSE(MahlzeitenlisteBilden(*db, Mahlzeit::Abendessen, tag, u));
}

TEST_F(Gaestelisten, AnEmptyListSaysSoAndKeepsTheOldFile)
{
    // A known content, to show below that a run without guests does not touch the file.
    ASSERT_TRUE(DatenquelleSchreiben(QStringLiteral("alt~")));
    // Two runs, two prompts: the answers are used up in the order they are queued.
    antworten->replyInput(QStringLiteral("02.03.2025")).replyInput(QStringLiteral("02.03.2025"));
    EXPECT_FALSE(FruehstueckslisteDrucken(true));
    MahlzeitenlisteDrucken(Mahlzeit::Mittag);
    EXPECT_EQ(antworten->shownTexts(), (QStringList{"Datum:", "Keine Gäste zum Frühstück.", "Datum:",
                                                    "Keine Gäste zum Mittag."}));
    EXPECT_EQ(antworten->shown().at(2).caption, QStringLiteral("Mittag"));
    // The file is written only once there are guests. Otherwise the previous list would be lost
    // for an answer that produced nothing.
    EXPECT_EQ(dateiText(), u"alt\r\n");
    // Nothing is handed over either, although the breakfast run was asked to print.
    EXPECT_TRUE(ausgabe.shown().isEmpty());
}

TEST_F(Gaestelisten, TheDefaultDayDialogChoosesTomorrowForThePrompt)
{
    frmVorgabedatum d;
    // After loading, the first option is checked and the parameter reads "0", so the proposal is
    // the current day.
    d.Laden();
    EXPECT_TRUE(d.opDatum[0]->isChecked());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'VorgabeDatum'")).toString(),
              u"0");
    // The click stores the choice at once, in the parameter table and in Prog(); the dialog has no
    // further step that could be forgotten.
    d.opDatum[1]->click();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'VorgabeDatum'")).toString(),
              u"1");
    EXPECT_EQ(Prog().EssenVorgabeDatum, 1);

    // A refused date brings the prompt back with the proposal; an empty
    // answer ends without a file.
    antworten->replyInput(QStringLiteral("31.02.2025")).replyInput(QString());
    // 31 February does not exist, so the prompt comes a second time. The empty answer then ends
    // the run with false.
    EXPECT_FALSE(FruehstueckslisteDrucken(false));
    ASSERT_EQ(antworten->shown().size(), 2);
    // Both prompts propose the clock's day plus one; the refused text is not offered again.
    for (const auto& p : antworten->shown())
        EXPECT_EQ(p.defaultText, u"02.03.2025");
    EXPECT_FALSE(QFile::exists(ListenDateiPfad()));

    // A stored value that is no option is reported; the dialog stays usable.
    db->execute(QStringLiteral("UPDATE tblParameter SET F1 = 'x' WHERE Satz = 'VorgabeDatum'"));
    frmVorgabedatum kaputt;
    // "x" is neither 0 nor 1. Loading reports it with an information message instead of failing.
    kaputt.Laden();
    EXPECT_EQ(antworten->shown().back().style.icon, MsgIcon::Information);
}

// The day list takes whoever is in the house on that day, arrivals and departures included. Of the
// five bookings three remain: one staying over, one arriving and one departing. The deleted
// booking and the stay that ended the day before are left out.
TEST_F(Gaestelisten, DayList)
{
    const QDate tag(2024, 2, 1);
    Buchung ueber{.zimmer = 2, .von = tag.addDays(-2), .bis = tag.addDays(1), .gast = "Adler"};
    Buchung an{.zimmer = 1, .von = tag, .bis = tag.addDays(3), .gast = "Berg", .abendessen = true,
               .info = QStringLiteral("Er sagt \"bitte\"; spät\nund leise")};
    Buchung ab{.zimmer = 3, .von = tag.addDays(-3), .bis = tag, .gast = "Ufer"};
    Buchung wartend{.zimmer = 4, .von = tag.addDays(-1), .bis = tag.addDays(1), .gast = "Zorn", .geloescht = true};
    Buchung vorher{.zimmer = 3, .von = tag.addDays(-5), .bis = tag.addDays(-1), .gast = "Zorn"};
    for (const Buchung& b : {ueber, an, ab, wartend, vorher})
        buchen(b);
    // A date without leading zeros is accepted; the header writes it in full as 01.02.2024.
    antworten->replyInput(QStringLiteral("1.2.2024"));
    TageslisteDrucken(false);
    EXPECT_EQ(antworten->shown().at(0).caption, QStringLiteral("Tagesliste"));
    // The proposal comes from the clock and not from the booked stays, which lie a year earlier.
    EXPECT_EQ(antworten->shown().at(0).defaultText, u"01.03.2025");
    const MergeData d = dateiLesen();
    EXPECT_EQ(d.fields.size(), 36);
    // The caption record and three guests.
    ASSERT_EQ(d.records.size(), 4);
    EXPECT_EQ(d.records.at(0).at(d.fieldIndex(QStringLiteral("VonWann"))), u"für den 01.02.2024");
    // This list has no head count, so the summary column stays empty.
    EXPECT_EQ(d.records.at(0).at(d.fieldIndex(QStringLiteral("BisWann"))), u"");
    // By internal room number, not by the shown name.
    EXPECT_EQ(spalte(d, QStringLiteral("Nachname")), (QStringList{"Berg", "Adler", "Ufer"}));
    // Here the column holds the room's own remark, while the breakfast and laundry lists put the
    // reservation's info there.
    EXPECT_EQ(spalte(d, QStringLiteral("ZimBemerkung")), (QStringList{"Seeblick", "", ""}));
    // Quotes, the separator and a line break inside a value must come back unchanged; without
    // quoting, the semicolon would shift the fields behind it.
    EXPECT_EQ(spalte(d, QStringLiteral("ResBemerkung")).at(0), u"Er sagt \"bitte\"; spät\nund leise");
    EXPECT_EQ(spalte(d, QStringLiteral("Abendessen")), (QStringList{"Ja", "Nein", "Nein"}));
    // The column shows the booking's flag, not whether breakfast is served that day: Berg arrives
    // on this day and still has "Ja".
    EXPECT_EQ(spalte(d, QStringLiteral("Frühstück")), (QStringList{"Ja", "Ja", "Ja"}));
    EXPECT_EQ(spalte(d, QStringLiteral("EMail")), (QStringList{"", "", ""}));

    antworten->replyInput(QStringLiteral("1.2.2020"));
    TageslisteDrucken(false);
    EXPECT_EQ(antworten->shownTexts().back(), u"Keine Daten gefunden");
}

// A change falls due when the days since arrival are a multiple of the interval. With arrival on 1
// March, 7 March is day 6, which fits both 6 and 3, while 4 March is day 3 and fits only 3. The
// arrival day itself never counts, and an interval of 0 means no changes during the stay. The
// departure day is marked "XX" whatever the interval.
TEST_F(Gaestelisten, LaundryChangesOfAStay)
{
    const QDate von(2025, 3, 1), bis(2025, 3, 20);
    struct Fall {
        int tag;
        int i1, i2;
        const char* w1;   // "-": not changed
        const char* w2;
    } faelle[] = {
        {4, 6, 3, "-", "X"},  {7, 6, 3, "X", "X"},  {10, 6, 3, "-", "X"}, {13, 6, 3, "X", "X"},
        {20, 6, 3, "XX", "XX"}, {2, 6, 3, "-", "-"}, {1, 6, 3, "-", "-"},  {7, 0, 3, "-", "X"},
        {20, 0, 0, "XX", "XX"}, {6, 0, 0, "-", "-"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tag);
        const QDate tag(2025, 3, f.tag);
        // No value means no change; the tests write it as "-" to tell it from a mark.
        const auto w1 = Waeschewechsel(von, bis, f.i1, tag);
        const auto w2 = Waeschewechsel(von, bis, f.i2, tag);
        EXPECT_EQ(w1.value_or(QStringLiteral("-")), QString::fromUtf8(f.w1));
        EXPECT_EQ(w2.value_or(QStringLiteral("-")), QString::fromUtf8(f.w2));
    }
}

// On 7 March Berg has stayed 6 days, so both default intervals, 6 and 3, are due and give "X".
// Adler departs and gets "XX" although no interval is set. Ufer stays on without intervals and is
// therefore left out.
TEST_F(Gaestelisten, LaundryList)
{
    const QDate von(2025, 3, 1), bis(2025, 3, 20);
    buchen({.zimmer = 1, .von = von, .bis = bis, .gast = "Berg", .info = QStringLiteral("Hund")});
    // Older stays without intervals, one departing that day.
    buchen({.zimmer = 2, .von = von, .bis = QDate(2025, 3, 7), .gast = "Adler", .waesche1 = 0,
            .waesche2 = QVariant()});
    buchen({.zimmer = 3, .von = von, .bis = bis, .gast = "Ufer", .waesche1 = QVariant(), .waesche2 = 0});
    // Arriving that day, an offer, waiting: never.
    buchen({.zimmer = 3, .von = QDate(2025, 3, 7), .bis = bis, .gast = "Zorn", .waesche1 = 1, .waesche2 = 1});
    // The default intervals would make both of these due on 7 March, so only their kind and their
    // deletion keep them off the list.
    buchen({.zimmer = 4, .von = von, .bis = bis, .gast = "Zorn", .art = 3});
    buchen({.zimmer = 4, .von = von, .bis = bis, .gast = "Zorn", .geloescht = true});
    // Only the room caption comes from the plan here; the booking kind keeps its default,
    // "Belegungsart", at index 11.
    Fenster().ZimmerUeberschrift = [] { return QStringLiteral("Zimmer"); };

    antworten->replyInput(QStringLiteral("07.03.2025"));
    WaeschelisteDrucken(false);
    EXPECT_EQ(antworten->shown().at(0).caption, QStringLiteral("Wäscheliste"));
    const MergeData d = dateiLesen();
    // The laundry list has a layout of its own with 32 fields. Its main document relies on these
    // names, such as Wäsche1 and Wäsche2 near the end.
    EXPECT_EQ(d.fields.join(u';'),
              QStringLiteral("ZimBemerkung;Check;Vorname;Nachname;Firma;Strasse;Ort;Land;EMail;Telefon;Fax;"
                             "BelegArt;Von;Bis;Zimmer;Z1;Z2;ResBemerkung;Kürzel;Einzelpreis;Gesamtpreis;"
                             "TageAnzahl;Vorläufig;ID;Adressbemerkung;Gästezahl;WasDrucken;VonWann;BisWann;"
                             "Wäsche1;Wäsche2;Frühstück"));
    const QStringList& kopf = d.records.at(0);
    EXPECT_EQ(kopf.size(), 32);
    EXPECT_EQ(kopf.at(11), u"Belegungsart");
    EXPECT_EQ(kopf.at(14), u"Zimmer");
    // From index 26 on come the list-wide texts: title, day and the key to W1 and W2, then the
    // captions of the last three columns.
    EXPECT_EQ(kopf.mid(26), (QStringList{"Wäschewechsel: am 07.03.2025", "07.03.2025",
                                         "W1 = Handtücher\nW2 = Bettwäsche", "Handtücher", "Bettwäsche", "F"}));
    // Checked in the raw text: the value with the line break is in quotes, so its second line is
    // not taken for a new record.
    EXPECT_TRUE(dateiText().contains(u";\"W1 = Handtücher\nW2 = Bettwäsche\";"));
    EXPECT_EQ(spalte(d, QStringLiteral("Nachname")), (QStringList{"Adler", "Berg"}));
    EXPECT_EQ(spalte(d, QStringLiteral("Wäsche1")), (QStringList{"XX", "X"}));
    EXPECT_EQ(spalte(d, QStringLiteral("Wäsche2")), (QStringList{"XX", "X"}));
    EXPECT_EQ(spalte(d, QStringLiteral("ZimBemerkung")), (QStringList{"", "Hund"}));
    // Unlike the other lists, this one writes the flag as "Wahr" and not as "Ja".
    EXPECT_EQ(spalte(d, QStringLiteral("Frühstück")), (QStringList{"Wahr", "Wahr"}));

    // Stays found, none with a change; no stay at all.
    antworten->replyInput(QStringLiteral("02.03.2025")).replyInput(QStringLiteral("01.01.2026"));
    WaeschelisteDrucken(false);
    WaeschelisteDrucken(false);
    const auto& s = antworten->shown();
    // The two runs leave prompt, message, prompt, message, so the first message is third from the
    // end. The two cases differ in their text: without a full stop when stays were found, with one
    // when there were none.
    EXPECT_EQ(s.at(s.size() - 3).text, u"Kein Wäschewechsel");
    EXPECT_EQ(s.at(s.size() - 3).caption, QStringLiteral("Wäsche"));
    EXPECT_EQ(s.back().text, u"Kein Wäschewechsel.");
    // Still the list of 7 March, the caption record and two guests: neither empty run has replaced
    // it.
    EXPECT_EQ(dateiLesen().records.size(), 3);
}

// Both stays are on all five lists for the days chosen below, so each result must name both
// guests.
TEST_F(Gaestelisten, PrintingMergesTheMainDocumentAndShowsIt)
{
    const QDate von(2025, 3, 1), bis(2025, 3, 4);
    buchen({.zimmer = 1, .von = von, .bis = bis, .gast = "Berg", .mittag = true, .abendessen = true});
    buchen({.zimmer = 2, .von = von, .bis = bis, .gast = "Adler", .mittag = true, .abendessen = true,
            .gaeste = 1});
    const QDir home(programFolder());

    // Without a word processor the print entries say so and write nothing.
    ausgabe.setAvailable(false);
    // No answer is queued for these three runs: the check for a word processor comes before the
    // question for the day, and the message is the only thing shown.
    GaestelisteMenue(Gaesteliste::Fruehstueck, true);
    GaestelisteMenue(Gaesteliste::Tagesliste, true);
    GaestelisteMenue(Gaesteliste::Waesche, true);
    EXPECT_EQ(antworten->shownTexts(), QStringList(3, KeinWordMeldung()));
    EXPECT_FALSE(QFile::exists(ListenDateiPfad()));
    // Exporting asks for none.
    antworten->replyInput(QStringLiteral("02.03.2025"));
    GaestelisteMenue(Gaesteliste::Fruehstueck, false);
    EXPECT_TRUE(antworten->shownTexts().back().startsWith(u"Die Daten wurden exportiert nach "));
    EXPECT_TRUE(ausgabe.shown().isEmpty());

    ausgabe.setAvailable(true);
    struct Fall {
        Gaesteliste liste;
        const char* datum;
        const char* ergebnis;
        const char* titel;
    } faelle[] = {
        {Gaesteliste::Fruehstueck, "02.03.2025", "frueherg.doc", "Frühstücksliste"},
        {Gaesteliste::Abendessen, "02.03.2025", "frueherg.doc", "Abendessen"},
        {Gaesteliste::Mittagessen, "01.03.2025", "frueherg.doc", "Mittagessen"},
        {Gaesteliste::Tagesliste, "04.03.2025", "AusdruckErg.doc", "Tagesliste"},
        {Gaesteliste::Waesche, "04.03.2025", "wascherg.doc", "Wäschewechsel: am 04.03.2025"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel);
        antworten->replyInput(QString::fromUtf8(f.datum));
        GaestelisteMenue(f.liste, true);
        ASSERT_FALSE(ausgabe.shown().isEmpty());
        EXPECT_EQ(ausgabe.shown().back(), home.filePath(QString::fromUtf8(f.ergebnis)));
        // Read at once, since the next meal list writes to the same file name.
        QFile datei(ausgabe.shown().back());
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        // The merged document is RTF; only its plain text is searched, because formatting codes
        // could split or encode the words.
        const QString text = rtfToText(datei.readAll());
        EXPECT_TRUE(text.contains(QString::fromUtf8(f.titel))) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Berg"));
        EXPECT_TRUE(text.contains(u"Adler"));
    }
    // One document for each row of the table. The refused runs and the export have added none.
    EXPECT_EQ(ausgabe.shown().size(), 5);
    // The documents are only shown; nothing goes straight to the printer.
    EXPECT_TRUE(ausgabe.printed().isEmpty());

    // The titled lists' main document takes the general layout.
    ASSERT_TRUE(DatenquelleSchreiben(ListenKopfBilden(QStringLiteral("Anreisen"), QStringLiteral("am 01.03.2025"),
                                                      QString())
                                     + FruehstueckslisteBilden(*db, QDate(2025, 3, 2), u)->section(u'~', 2)));
    // The data come from the breakfast list without its first two records, names and captions, and
    // are put behind the "Anreisen" header. That works because both have 34 columns with the room
    // sixth and the booking kind seventeenth.
    EXPECT_TRUE(ListeAusgeben(true, QStringLiteral("allgdru.doc"), QStringLiteral("AusdruckErg.doc")));
}
