// Schema additions at start: the tables and fields added to older files, the
// links of new tables, a second run that changes nothing, case-blind field
// names, and read-only or missing files.
#include "Bestand.h"

#include "common/Fensterdienste.h"
#include "common/TabellenAnlegen.h"
#include "schema/KalvoraSchema.h"
#include "../support/TestAnswers.h"

#include <QFile>

using namespace kvtest;
using kv::db::FieldType;
using kv::db::LinkRole;

namespace {

// Runs the functions that add tables, fields, links and indexes to files of an older state, and
// checks what changed and what did not. Bestand supplies a set of files per test: main, central,
// sample and the local one that holds the links. The functions are told by a flag whether to work
// on the sample file and find the paths through shared program state. TestAnswers records the
// messages and supplies replies, HakenZaehler counts calls of a main window hook, and checksums
// show whether a file was touched at all.
enum class Datei { Haupt, Zentral, Beispiel };

// Names one field and the file it must turn up in. For a new table, finding its field also proves
// that the table was created.
struct Erwartet {
    Datei datei;
    const char* tabelle;
    const char* feld;
};

// What the start adds to an older main and central database.
const Erwartet Zusaetze[] = {
    {Datei::Haupt, "tbZimmernummern", "katBlockBuchung"},
    {Datei::Haupt, "tbBlockbuchung", "IDBlockbuchung"},
    {Datei::Haupt, "tbBlockbuchung", "IDBelegung"},
    {Datei::Haupt, "tbBlockbuchung", "WannAngelegt"},
    {Datei::Haupt, "tbBlockbuchung", "BlVorname"},
    {Datei::Haupt, "tbBlockbuchung", "BlNachname"},
    {Datei::Haupt, "tbBlockbuchung", "Master"},
    {Datei::Haupt, "tblParameter", "F24"},
    {Datei::Haupt, "tblParameter", "F28"},
    {Datei::Haupt, "tbKategorie", "blKategorie"},
    {Datei::Haupt, "tbZahlart", "Zahlarten"},
    {Datei::Zentral, "tblBelegung", "Zahlart"},
};

// The field as a new database gets it from the schema definition.
kv::db::FieldDef definition(Datei datei, const QString& tabelle, const QString& feld)
{
    // Only the central file has a separate definition here; the sample file would be looked up
    // under the main one.
    const auto* t = kv::schema::findTable(
        datei == Datei::Zentral ? kv::schema::DbFile::Central : kv::schema::DbFile::Main, tabelle);
    if (t)
        for (const auto& f : t->fields)
            if (f.name == feld)
                return f;
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and an empty definition returned.
    ADD_FAILURE() << "not in the schema: " << tabelle.toStdString() << "." << feld.toStdString();
    return {};
}

// The added field has the type, size and empty-text rule of the definition.
void wieDefiniert(kv::db::Database& datenbank, Datei datei, const QString& tabelle, const QString& feld)
{
    SCOPED_TRACE((tabelle + "." + feld).toStdString());
    // Leaves only this helper when the field is missing; the calling loop goes on to the next
    // field.
    ASSERT_TRUE(datenbank.fieldExists(tabelle, feld));
    const auto info = datenbank.fieldInfo(tabelle, feld);
    const auto soll = definition(datei, tabelle, feld);
    EXPECT_EQ(info.name, feld);
    EXPECT_EQ(info.type, soll.type);
    // Expected of each added field, ID fields such as IDBlockbuchung included: none of them
    // numbers itself.
    EXPECT_FALSE(info.autoIncrement);
    // Size and the empty-text rule are compared for text fields only.
    if (soll.type == FieldType::Text) {
        EXPECT_EQ(info.size, soll.size);
        EXPECT_EQ(info.allowZeroLength, soll.allowZeroLength);
    }
}

// Tables that are new to the main file and therefore need a link as well as their fields.
const char* const NeueTabellen[] = {"tbBlockbuchung", "tbKategorie", "tbZahlart"};

QString pfad(const Bestand& b, Datei d)
{
    return d == Datei::Haupt ? b.haupt : d == Datei::Zentral ? b.zentral : b.beispiel;
}

// The main window's load outside sample mode.
void hauptfensterLaden()
{
    // With false the functions work on the main and central files; with true they work on the
    // sample file.
    kv::ParameterFelderAnlegen(false);
    kv::BlockbuchungAnlegen(false);
    kv::KategorieTabelleAnlegen(false);
    kv::ZahlartTabelleAnlegen(false);
    kv::ZahlartFeldAnlegen(false);
    kv::AdressIndizesAnlegen(false);
}

// The main window's load in sample mode.
void hauptfensterLadenBeispielmodus()
{
    // Two passes: first the sample file, then the main and central files. The second pass leaves
    // out the parameter fields and the address indexes.
    kv::BlockbuchungAnlegen(true);
    kv::KategorieTabelleAnlegen(true);
    kv::ZahlartTabelleAnlegen(true);
    kv::ParameterFelderAnlegen(true);
    kv::ZahlartFeldAnlegen(true);
    kv::AdressIndizesAnlegen(true);
    kv::BlockbuchungAnlegen(false);
    kv::KategorieTabelleAnlegen(false);
    kv::ZahlartTabelleAnlegen(false);
    kv::ZahlartFeldAnlegen(false);
}

// Puts a counter into the hook for its own lifetime.
struct HakenZaehler {
    HakenZaehler() { kv::Fenster().BeispielBlockSicherung = [this] { ++aufrufe; }; }
    // The lambda holds this object's address, so the hook has to be emptied before the object is
    // gone.
    ~HakenZaehler() { kv::Fenster().BeispielBlockSicherung = nullptr; }
    int aufrufe = 0;
};

} // namespace

// Starts twice on the same files: the first load must add exactly the listed items, the second
// must find them and write nothing.
TEST(TabellenAnlegen, OlderFilesGetTheListedTablesFieldsAndLinksOnce)
{
    Bestand b;
    HakenZaehler haken;
    TestAnswers antworten;  // no prompt may come

    hauptfensterLaden();

    for (const Erwartet& e : Zusaetze)
        wieDefiniert(b.datei(pfad(b, e.datei)), e.datei, e.tabelle, e.feld);
    // Exactly what is listed: no further fields, no keys or indexes.
    EXPECT_EQ(b.datei(b.haupt).fields(QStringLiteral("tbBlockbuchung")).size(), 6);
    // Two fields were there before; katBlockBuchung is the third.
    EXPECT_EQ(b.datei(b.haupt).fields(QStringLiteral("tbZimmernummern")).size(), 3);
    // Satz plus F1 to F28. The list above names only F24 and F28, so this count covers the fields
    // between them.
    EXPECT_EQ(b.datei(b.haupt).fields(QStringLiteral("tblParameter")).size(), 1 + 28);
    EXPECT_EQ(b.datei(b.zentral).fields(QStringLiteral("tblBelegung")).size(), 9);
    // The holiday table is not part of the load; it has a routine of its own.
    EXPECT_FALSE(b.datei(b.haupt).tableExists(QStringLiteral("tbFeiertage")));
    // The link database itself gets links only, no tables.
    for (const char* tabelle : NeueTabellen) {
        SCOPED_TRACE(tabelle);
        const auto link = b.verknuepfung(tabelle);
        // Ends the test if the link is missing, because the optional is dereferenced next.
        ASSERT_TRUE(link.has_value());
        EXPECT_EQ(link->role, LinkRole::Main);
        EXPECT_EQ(link->path, b.haupt);
    }
    // One complete load calls the hook a single time, although it goes through several routines.
    EXPECT_EQ(haken.aufrufe, 1);

    // A second start changes no file.
    const QByteArray haupt = pruefsumme(b.haupt), zentral = pruefsumme(b.zentral), lokal = pruefsumme(b.lokal);
    // The links are counted as well, so a second link for the same table would be noticed.
    const int links = b.verknuepfungen().size();
    hauptfensterLaden();
    // Whole files are compared, so even a write that leaves tables and fields the same would show
    // if it changed a byte.
    EXPECT_EQ(pruefsumme(b.haupt), haupt);
    EXPECT_EQ(pruefsumme(b.zentral), zentral);
    EXPECT_EQ(pruefsumme(b.lokal), lokal);
    EXPECT_EQ(b.verknuepfungen().size(), links);
    EXPECT_TRUE(antworten.shown().isEmpty());
}

// Indexes are added to a table that already holds data; the second call has to recognise them.
TEST(TabellenAnlegen, AddressGetsTheIndexesOfItsSearchedFieldsOnce)
{
    Bestand b;
    TestAnswers antworten;
    const QStringList felder{"LastName", "FirstName", "Address", "City"};
    // The table is built here with its key and the four searched fields, and without indexes on
    // those four.
    TableDef adressen{QStringLiteral("Address"), {schluessel(QStringLiteral("ID"))}, {}};
    for (const QString& f : felder)
        adressen.fields << textfeld(f, 255);
    b.datei(b.zentral).createTable(adressen);
    // One row, so that the indexes are built over existing data and the count at the end shows
    // that it survived.
    b.datei(b.zentral).execute(QStringLiteral("INSERT INTO Address (LastName, City) VALUES ('Meier', 'Bonn')"));

    kv::AdressIndizesAnlegen(false);
    // Each index carries the name of its field, which is why the field name is passed as the index
    // name.
    for (const QString& f : felder)
        EXPECT_TRUE(b.datei(b.zentral).indexExists(QStringLiteral("Address"), f)) << f.toStdString();
    kv::AdressIndizesAnlegen(false);
    EXPECT_TRUE(antworten.shown().isEmpty());
    EXPECT_EQ(b.datei(b.zentral).scalar(QStringLiteral("SELECT COUNT(*) FROM Address")).toInt(), 1);
}

// One routine serves two tables: the counter fields of tblBelegung and the invoices' own number in
// tbRechnungen.
TEST(TabellenAnlegen, ReservationsGetTheIndexOfTheirCounterOnce)
{
    Bestand b;
    TestAnswers antworten;
    kv::db::Database& z = b.datei(b.zentral);
    // Adds the two fields only where the table lacks them, since adding an existing field would
    // fail.
    for (const auto& [name, typ] : {std::pair{"BelegNummer", FieldType::Long}, std::pair{"BelegNummer_eigen", FieldType::Text}}) {
        if (z.fieldExists(QStringLiteral("tblBelegung"), QString::fromUtf8(name)))
            continue;
        kv::db::FieldDef f;
        f.name = QString::fromUtf8(name);
        f.type = typ;
        // Only text needs a length; the Long field passes 0.
        f.size = typ == FieldType::Text ? 255 : 0;
        z.addField(QStringLiteral("tblBelegung"), f);
    }
    z.execute(QStringLiteral("INSERT INTO tblBelegung (BelegNummer, BelegNummer_eigen) VALUES (4, 'R 0004')"));
    // A file from before the index on the invoices' own numbers.
    if (!z.tableExists(QStringLiteral("tbRechnungen")))
        z.execute(QStringLiteral("CREATE TABLE tbRechnungen (ReNummer INTEGER PRIMARY KEY, "
                                 "Renummer_eigen VARCHAR(255) COLLATE DE)"));
    // In SQL the index is named table.index, while indexExists takes the two parts separately. IF
    // EXISTS covers the table just created, which has no such index.
    z.execute(QStringLiteral("DROP INDEX IF EXISTS \"tbRechnungen.Renummer_eigen\""));
    // Makes sure that the index found later was made by the call and was not there before.
    ASSERT_FALSE(z.indexExists(QStringLiteral("tbRechnungen"), QStringLiteral("Renummer_eigen")));

    kv::BelegungIndizesAnlegen(false);
    EXPECT_TRUE(z.indexExists(QStringLiteral("tblBelegung"), QStringLiteral("BelegNummer")));
    EXPECT_TRUE(z.indexExists(QStringLiteral("tblBelegung"), QStringLiteral("BelegNummer_eigen")));
    EXPECT_TRUE(z.indexExists(QStringLiteral("tbRechnungen"), QStringLiteral("Renummer_eigen")));
    kv::BelegungIndizesAnlegen(false);
    EXPECT_TRUE(antworten.shown().isEmpty());
    EXPECT_EQ(z.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toInt(), 1);
}

// Both files must end up with the new tables, yet the links must lead to the main file, even
// though the sample is the working database at that time.
TEST(TabellenAnlegen, SampleModeLinksNewTablesToTheMainFileNotTheSample)
{
    Bestand b;
    TestAnswers antworten;
    // Mode and working path are program-wide state and have to be set before the load, which takes
    // its paths from there.
    kv::Prog().Beispielmodus = true;
    kv::Prog().PfadLokalDB = b.beispiel;

    hauptfensterLadenBeispielmodus();

    for (const char* tabelle : NeueTabellen) {
        SCOPED_TRACE(tabelle);
        EXPECT_TRUE(b.datei(b.beispiel).tableExists(tabelle));
        EXPECT_TRUE(b.datei(b.haupt).tableExists(tabelle));
        const auto link = b.verknuepfung(tabelle);
        ASSERT_TRUE(link.has_value());
        EXPECT_EQ(link->role, LinkRole::Main);
        EXPECT_EQ(link->path, b.haupt);
    }
    // Zahlart belongs to the central file outside sample mode; in sample mode the one sample file
    // has to carry it too.
    EXPECT_TRUE(b.datei(b.beispiel).fieldExists(QStringLiteral("tblBelegung"), QStringLiteral("Zahlart")));
    EXPECT_TRUE(b.datei(b.beispiel).fieldExists(QStringLiteral("tblParameter"), QStringLiteral("F28")));
    // The working database is still the sample file.
    EXPECT_EQ(kv::Prog().PfadLokalDB, b.beispiel);
    // The flag outlives this test, so it is switched off again for the tests that follow.
    kv::Prog().Beispielmodus = false;
}

// Field names in the database ignore letter case, so adding katBlockBuchung next to
// KATBLOCKBUCHUNG would be an attempt at a duplicate.
TEST(TabellenAnlegen, AFieldInAnotherLetterCaseCountsAsPresent)
{
    // The arguments are the names under which the older files already hold the two fields.
    Bestand b(QStringLiteral("KATBLOCKBUCHUNG"), QStringLiteral("ZAHLART"));
    TestAnswers antworten;

    kv::BlockbuchungAnlegen(false);
    kv::ZahlartFeldAnlegen(false);

    // Returns the names in stored order and spelling, so a rename would show as well as an extra
    // field.
    const auto namen = [&](const QString& datei, const QString& tabelle) {
        QStringList n;
        for (const auto& f : b.datei(datei).fields(tabelle))
            n << f.name;
        return n;
    };
    EXPECT_EQ(namen(b.haupt, QStringLiteral("tbZimmernummern")),
              (QStringList{"Zimmernummer", "NeueNummer", "KATBLOCKBUCHUNG"}));
    // The filter keeps each spelling of the name; a second field Zahlart would appear as another
    // entry.
    EXPECT_EQ(namen(b.zentral, QStringLiteral("tblBelegung")).filter(QStringLiteral("zahlart"), Qt::CaseInsensitive),
              QStringList{"ZAHLART"});
}

TEST(TabellenAnlegen, ReadOnlyFileShowsTheErrorAsksAndStaysUnchanged)
{
    Bestand b;
    HakenZaehler haken;
    // Without write permission each attempt to add something to the main file fails.
    QFile::setPermissions(b.haupt, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray vorher = pruefsumme(b.haupt);
    const QByteArray lokalVorher = pruefsumme(b.lokal);

    TestAnswers antworten;
    // Replies are used in order: the first question is answered with Retry, which runs the table
    // step again, and the second with Cancel, which ends it.
    antworten.reply(kv::MsgResult::Retry).reply(kv::MsgResult::Cancel);
    kv::BlockbuchungAnlegen(false);

    // katBlockBuchung (result not looked at), then the table twice: each time
    // the error, then the question.
    const auto& gezeigt = antworten.shown();
    // One error for the field, then error and question for each of two attempts at the table: 1 +
    // 2 + 2 = 5. The test stops here on another count, because the loops below index up to 4.
    ASSERT_EQ(gezeigt.size(), 5);
    // Positions 0, 1 and 3 are the errors; 2 and 4 are the questions.
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(gezeigt[i].style.icon, kv::MsgIcon::Information) << i;
        EXPECT_EQ(gezeigt[i].caption, kv::Caption(QStringLiteral("Pension Test"))) << i;
        EXPECT_FALSE(gezeigt[i].text.isEmpty()) << i;
    }
    for (int i : {2, 4}) {
        EXPECT_EQ(gezeigt[i].text, QStringLiteral("Das Anfügen von Tabellenfeldern ist fehlgeschlagen."));
        EXPECT_EQ(gezeigt[i].caption, kv::Caption(QStringLiteral("neue Tabellenfelder anlegen")));
        EXPECT_EQ(gezeigt[i].style.buttons, kv::MsgButtons::RetryCancel);
    }
    EXPECT_EQ(pruefsumme(b.haupt), vorher);
    // The links live in the local file. It could be written, but a link to a table that was not
    // created must not be left there.
    EXPECT_EQ(pruefsumme(b.lokal), lokalVorher);
    EXPECT_FALSE(b.verknuepfung(QStringLiteral("tbBlockbuchung")).has_value());
}

// Every routine with a question: a read-only or missing main file gives the
// error and the question; Cancel ends it with the file as it was, no link and
// no call into the main window.
TEST(TabellenAnlegen, CancelAfterAFailedStepChangesNothing)
{
    struct Fall {
        const char* routine;
        std::function<void()> aufruf;
        // Null for the routine that only adds fields to an existing table, where there is no link
        // to check.
        const char* tabelle;
    };
    // The holiday routine is the only one here whose result is looked at; its lambda captures this
    // variable by reference.
    bool feiertagErgebnis = true;
    const Fall faelle[] = {
        {"ParameterFelderAnlegen", [] { kv::ParameterFelderAnlegen(false); }, nullptr},
        {"KategorieTabelleAnlegen", [] { kv::KategorieTabelleAnlegen(false); }, "tbKategorie"},
        {"ZahlartTabelleAnlegen", [] { kv::ZahlartTabelleAnlegen(false); }, "tbZahlart"},
        {"FeiertagTabelleAnlegen", [&] { feiertagErgebnis = kv::FeiertagTabelleAnlegen(false); }, "tbFeiertage"},
    };
    // Two kinds of failure times four routines give eight runs, each with its own set of files.
    for (const bool fehlt : {false, true}) {
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(fall.routine) + (fehlt ? " missing file" : " read-only file"));
            Bestand b;
            HakenZaehler haken;
            if (fehlt)
                QFile::remove(b.haupt);
            else
                QFile::setPermissions(b.haupt, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            const QByteArray vorher = pruefsumme(b.haupt);

            TestAnswers antworten;
            // One reply is enough: Cancel at the first question must end the routine without
            // another attempt.
            antworten.reply(kv::MsgResult::Cancel);
            fall.aufruf();

            const QStringList texte = antworten.shownTexts();
            // At least an error and the question. The number is left open because the holiday
            // routine adds a message of its own; the question is still the last one.
            ASSERT_GE(texte.size(), 2);
            EXPECT_EQ(texte.last(), QStringLiteral("Das Anfügen von Tabellenfeldern ist fehlgeschlagen."));
            EXPECT_EQ(antworten.shown().first().style.icon, kv::MsgIcon::Information);
            EXPECT_EQ(pruefsumme(b.haupt), vorher);
            // A missing main file must stay missing; a new, empty one would hide the loss of the
            // data.
            EXPECT_EQ(QFile::exists(b.haupt), !fehlt);
            if (fall.tabelle) {
                EXPECT_FALSE(b.verknuepfung(fall.tabelle).has_value());
            }
            EXPECT_EQ(haken.aufrufe, 0);
            // Wrapped in QByteArray to compare the characters; two plain char pointers would be
            // compared by address.
            if (QByteArray(fall.routine) == "FeiertagTabelleAnlegen") {
                EXPECT_FALSE(feiertagErgebnis);
                EXPECT_TRUE(texte.contains(QStringLiteral("Die Tabelle 'tbFeiertage' konnte nicht angelegt werden.")));
            }
        }
    }
}

// The call is made twice: once to create the table, once to find it present. Both count as
// success.
TEST(TabellenAnlegen, HolidayTableWithItsFieldsAndLink)
{
    Bestand b;
    TestAnswers antworten;

    EXPECT_TRUE(kv::FeiertagTabelleAnlegen(false));
    EXPECT_TRUE(kv::FeiertagTabelleAnlegen(false));

    auto& haupt = b.datei(b.haupt);
    QStringList namen;
    for (const auto& f : haupt.fields(QStringLiteral("tbFeiertage")))
        namen << f.name;
    // The comparison includes the order of the fields, and a fourth field would fail it.
    EXPECT_EQ(namen, (QStringList{"IDFeiertage", "FTBezeichnung", "FTDatum"}));
    for (const QString& feld : namen)
        wieDefiniert(haupt, Datei::Haupt, QStringLiteral("tbFeiertage"), feld);
    const auto link = b.verknuepfung(QStringLiteral("tbFeiertage"));
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->path, b.haupt);
    EXPECT_TRUE(antworten.shown().isEmpty());
}

// First the case without the table, which must be passed over silently, then two runs with the
// tables in place.
TEST(TabellenAnlegen, SampleRemarkAndCategoryNameFieldsComeOnce)
{
    Bestand b;
    TestAnswers antworten;
    // No tbKategorie in the sample database: nothing changes, nothing is said.
    const QByteArray vorher = pruefsumme(b.beispiel);
    kv::BeispielBlockSicherung();
    // Connections are closed so that the checksum is taken from a file that is no longer open.
    kv::db::Workspace::instance().closeAll();
    EXPECT_EQ(pruefsumme(b.beispiel), vorher);

    // Both tables start with nothing but their key, so the text fields found later come from the
    // two routines.
    b.datei(b.beispiel).createTable({QStringLiteral("Address"), {schluessel(QStringLiteral("ID"))}, {}});
    b.datei(b.beispiel).createTable({QStringLiteral("tbKategorie"), {schluessel(QStringLiteral("IDKategorie"))}, {}});
    // The second run meets the fields of the first and must neither add them again nor report an
    // error.
    for (int lauf = 0; lauf < 2; ++lauf) {
        kv::BemerkAdrAnlegen();
        kv::BeispielBlockSicherung();
    }
    struct Fall {
        const char* tabelle;
        const char* feld;
        int groesse;
    };
    for (const Fall& f : {Fall{"Address", "BemerkAdr", 255}, Fall{"tbKategorie", "blKategorie", 50}}) {
        SCOPED_TRACE(f.feld);
        const auto felder = b.datei(b.beispiel).fields(QString::fromLatin1(f.tabelle));
        // Counts matches regardless of letter case, so a duplicate in another spelling is not
        // overlooked.
        const auto treffer = std::count_if(felder.begin(), felder.end(), [&](const kv::db::FieldInfo& d) {
            return d.name.compare(QString::fromLatin1(f.feld), Qt::CaseInsensitive) == 0;
        });
        EXPECT_EQ(treffer, 1);
        const kv::db::FieldInfo d = b.datei(b.beispiel).fieldInfo(QString::fromLatin1(f.tabelle), QString::fromLatin1(f.feld));
        EXPECT_EQ(d.type, FieldType::Text);
        EXPECT_EQ(d.size, f.groesse);
        // Empty text has to be allowed, so that a remark or name can be stored blank.
        EXPECT_TRUE(d.allowZeroLength);
    }
    EXPECT_TRUE(antworten.shown().isEmpty());
}
