// A new database set made from the schema definition: every file holds what
// the definition names, and the field rules hold on real writes.
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"

#include <QDir>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::db;
using namespace kv::schema;

namespace {

const QString kPassword = QStringLiteral("pw-schema-test");

// Used for trace output, so that a failure inside a loop over the files names the file it belongs
// to.
const char* fileLabel(DbFile f)
{
    switch (f) {
    case DbFile::Central: return "central";
    case DbFile::Main: return "main";
    case DbFile::Link: return "link";
    case DbFile::Sample: return "sample";
    case DbFile::Holiday: return "holiday";
    }
    return "?";
}

// One database set for all tests of this program (creating it is the slow part).
class SchemaSet : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so folder and paths are static. All tests then
    // work on the same files, and a test that inserts rows has to delete them again.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        s_paths = createDatabaseSet(s_dir->path(), kPassword);
    }
    // The files are closed before the folder is deleted, since an open file can keep its folder
    // from being removed on Windows.
    static void TearDownTestSuite()
    {
        Workspace::instance().closeAll();
        delete s_dir;
        s_dir = nullptr;
    }

    static QString pathOf(DbFile f)
    {
        switch (f) {
        case DbFile::Central: return s_paths.central;
        case DbFile::Main: return s_paths.main;
        case DbFile::Link: return s_paths.link;
        case DbFile::Sample: return s_paths.sample;
        case DbFile::Holiday: return s_paths.holiday;
        }
        return {};
    }

    // The link database has an open call of its own. Of the others, just those for which
    // usesPassword says so get the password; the rest are opened with an empty one.
    static DatabasePtr open(DbFile f)
    {
        if (f == DbFile::Link)
            return Workspace::instance().openLinkDatabase(s_paths.link, kPassword);
        return Workspace::instance().openDatabase(pathOf(f), usesPassword(f) ? kPassword : QString());
    }

    // A pointer, so that the folder is created and removed by the suite functions and not at
    // program start and exit.
    static inline QTemporaryDir* s_dir = nullptr;
    static inline DatabaseSetPaths s_paths;
};

const QList<DbFile> kAllFiles{DbFile::Central, DbFile::Main, DbFile::Link, DbFile::Sample,
                              DbFile::Holiday};

// Compares each file with the definition in one direction: what the definition names must exist,
// while extra tables would go unnoticed. Within a table the field count must match exactly, so an
// extra field is found.
TEST_F(SchemaSet, EveryFileHoldsEveryTableFieldAndIndexOfTheDefinition)
{
    for (DbFile f : kAllFiles) {
        SCOPED_TRACE(fileLabel(f));
        DatabasePtr db = open(f);
        for (const TableDef& def : tables(f)) {
            SCOPED_TRACE(def.name.toStdString());
            ASSERT_TRUE(db->tableExists(def.name));
            const QList<FieldInfo> actual = db->fields(def.name);
            // An ASSERT, because the loop below uses the same index for both lists and would read
            // past the end of a shorter one.
            ASSERT_EQ(actual.size(), def.fields.size());
            for (int i = 0; i < def.fields.size(); ++i) {
                const FieldDef& want = def.fields[i];
                const FieldInfo& got = actual[i];
                SCOPED_TRACE(want.name.toStdString());
                EXPECT_EQ(got.name, want.name);  // same order and spelling
                EXPECT_EQ(got.type, want.type);
                // The size reported by the database can differ from the one in the definition, so
                // the defined size is first converted by jetFieldSize.
                EXPECT_EQ(got.size, jetFieldSize(want.type, want.size));
                // The rule for empty text has a meaning for text and memo fields alone.
                if (want.type == FieldType::Text || want.type == FieldType::Memo) {
                    EXPECT_EQ(got.allowZeroLength, want.allowZeroLength);
                }
                EXPECT_EQ(got.autoIncrement, want.autoIncrement);
                // Required is not compared for drawn keys, which the database fills in itself.
                if (!want.autoIncrement) {
                    EXPECT_EQ(got.required, want.required);
                }
            }
            for (const IndexDef& idx : def.indexes)
                EXPECT_TRUE(db->indexExists(def.name, idx.name)) << idx.name.toStdString();
        }
    }
}

// The sample file stands in for both the central and the main file, so it needs all fields of
// both. The last four checks cover what it has beyond them: IDWieBezahlen is missing from the
// central file, and tbSpaltenbreiten is missing from the main file.
TEST_F(SchemaSet, SampleHoldsEveryCentralAndMainTableAndTheWorkstationTables)
{
    DatabasePtr sample = open(DbFile::Sample);
    for (DbFile f : {DbFile::Central, DbFile::Main}) {
        for (const TableDef& def : tables(f)) {
            SCOPED_TRACE(def.name.toStdString());
            EXPECT_TRUE(sample->tableExists(def.name));
            for (const FieldDef& fd : def.fields)
                EXPECT_TRUE(sample->fieldExists(def.name, fd.name)) << fd.name.toStdString();
        }
    }
    EXPECT_TRUE(sample->fieldExists("tblBelegung", "IDWieBezahlen"));
    EXPECT_TRUE(sample->indexExists("tbSpaltenbreiten", "Formular"));
    EXPECT_FALSE(open(DbFile::Central)->fieldExists("tblBelegung", "IDWieBezahlen"));
    EXPECT_FALSE(open(DbFile::Main)->tableExists("tbSpaltenbreiten"));
}

TEST_F(SchemaSet, LinkDatabaseLinksEveryCentralAndMainTableByRole)
{
    DatabasePtr link = open(DbFile::Link);
    // Keyed by table name, so a name linked twice would count once.
    QMap<QString, LinkInfo> byName;
    for (const LinkInfo& l : link->links())
        byName.insert(l.name, l);

    int expected = 0;
    for (auto [f, role, path] : {std::tuple{DbFile::Central, LinkRole::Central, s_paths.central},
                                 std::tuple{DbFile::Main, LinkRole::Main, s_paths.main}}) {
        for (const TableDef& def : tables(f)) {
            ++expected;
            SCOPED_TRACE(def.name.toStdString());
            ASSERT_TRUE(byName.contains(def.name));
            EXPECT_EQ(byName[def.name].role, role);
            // Both paths are cleaned first, so that doubled separators or "." parts do not make
            // equal paths look different.
            EXPECT_EQ(QDir::cleanPath(byName[def.name].path), QDir::cleanPath(path));
        }
    }
    // Rules out links beyond the defined tables. It would also fail if the central and main files
    // defined a table of the same name, since expected counts both but the map holds one.
    EXPECT_EQ(byName.size(), expected);

    // The link connection reaches both files in one statement.
    EXPECT_NO_THROW(link->openRecordset(
        "SELECT tblBelegung.ID, tbZimmernummern.NeueNummer FROM tblBelegung INNER JOIN "
        "tbZimmernummern ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer"));
}

// Index names that the definition repeats across tables (several
// "Primary key"s, "IDBelegung", "IDLand", ...) live side by side in one file
// and each answers by its logical name on its own table only.
TEST_F(SchemaSet, RepeatedIndexNamesAnswerPerTable)
{
    for (DbFile f : {DbFile::Central, DbFile::Main, DbFile::Sample}) {
        SCOPED_TRACE(fileLabel(f));
        QMap<QString, QStringList> tablesOfIndex;  // lower-cased logical name -> tables
        for (const TableDef& def : tables(f))
            for (const IndexDef& idx : def.indexes)
                tablesOfIndex[idx.name.toLower()] << def.name;

        DatabasePtr db = open(f);
        int repeated = 0;
        for (auto it = tablesOfIndex.cbegin(); it != tablesOfIndex.cend(); ++it) {
            // An index name used by a single table cannot be mixed up with another, so just the
            // repeated ones are of interest.
            if (it.value().size() < 2)
                continue;
            ++repeated;
            // The key is the lower-cased name, so this lookup also relies on letter case being
            // ignored.
            for (const QString& t : it.value())
                EXPECT_TRUE(db->indexExists(t, it.key())) << t.toStdString() << " " << it.key().toStdString();
        }
        // Keeps the test from passing without having checked anything if no name were repeated in
        // a file.
        EXPECT_GT(repeated, 0);
    }
    DatabasePtr central = open(DbFile::Central);
    EXPECT_TRUE(central->indexExists("tbAnreden", "Primary key"));
    EXPECT_TRUE(central->indexExists("tbZahlung", "PRIMARY KEY"));  // letter case ignored
    EXPECT_FALSE(central->indexExists("tbKlasse", "Primary key"));  // no index on this table
    EXPECT_FALSE(central->indexExists("tbAnreden", "IDBelegung"));

    // Each table's unique index refuses a duplicate only within its own table.
    central->execute("INSERT INTO tbAnreden (IDAnrede, Anrede) VALUES (?, ?)", {7, QString("Herr")});
    // The key 7 is already taken in tbAnreden and must still be accepted here. The second 7 in
    // tbStatus, just below, is the one that has to be refused.
    central->execute("INSERT INTO tbStatus (IDStatus, Status) VALUES (?, ?)", {7, QString("aktiv")});
    try {
        central->execute("INSERT INTO tbStatus (IDStatus, Status) VALUES (?, ?)", {7, QString("x")});
        // Reached when the insert did not throw. EXPECT_THROW would not do here, because the kind
        // of the error is checked as well.
        ADD_FAILURE() << "duplicate primary key accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::DuplicateKey);
    }
    central->execute("DELETE FROM tbAnreden");
    central->execute("DELETE FROM tbStatus");
}

// Names one text field and what else an INSERT into its table needs. otherSql is a column that
// gets a new value for each row, while the fixed columns repeat the same values and start with a
// comma, because they are appended directly to the statement.
struct TextCase {
    DbFile file;
    const char* table;
    const char* field;
    const char* otherSql;  // a key column a row of this table needs (a distinct value per row)
    const char* fixedColumns = "";  // further required columns, and their values as SQL
    const char* fixedValues = "";
};

// A Text(n) field takes n characters (umlauts count as one) and refuses n+1;
// the empty text is refused exactly where the definition says so.
TEST_F(SchemaSet, TextLimitsAndZeroLengthRulesHoldOnWrite)
{
    // tblBelegung refuses rows without Von and Bis, so its cases carry fixed dates; tblParameter
    // and tbSpaltenbreiten need a key that changes from row to row.
    const QList<TextCase> cases{
        {DbFile::Central, "tbAnreden", "Anrede", ""},
        {DbFile::Central, "tbAdresskategorie", "AdressKatName", ""},
        {DbFile::Central, "tbAdresskategorie", "FeiertagsBezogen", ""},
        {DbFile::Central, "tblBelegung", "Kürzel", "", ", Von, Bis", ", '2024-05-01', '2024-05-04'"},
        {DbFile::Central, "tblBelegung", "Abg_Temp", "", ", Von, Bis", ", '2024-05-01', '2024-05-04'"},
        {DbFile::Central, "tbRePosten", "AbgerechnetPo", ""},
        {DbFile::Central, "WeitereGäste", "Name", ""},
        {DbFile::Main, "tblParameter", "F24", "Satz"},
        {DbFile::Main, "tbZusätze", "Beschriftung", ""},
        {DbFile::Main, "tbFeiertage", "FTBezeichnung", ""},
        {DbFile::Main, "tbZahlart", "Zahlarten", ""},
        {DbFile::Sample, "tbSpaltenbreiten", "Formular", "Steuerelement"},
        {DbFile::Holiday, "tbFeiertage", "FTBezeichnung", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(fileLabel(c.file)) + " " + c.table + "." + c.field);
        const TableDef* def = findTable(c.file, QString::fromUtf8(c.table));
        // The pointer is used right below, so a case with a misspelt table ends the test here
        // instead of crashing it. The same holds for the field check after the loop.
        ASSERT_NE(def, nullptr);
        const FieldDef* fd = nullptr;
        for (const FieldDef& f : def->fields)
            if (f.name == QString::fromUtf8(c.field))
                fd = &f;
        ASSERT_NE(fd, nullptr);
        ASSERT_EQ(fd->type, FieldType::Text);

        DatabasePtr db = open(c.file);
        const QString table = QString::fromUtf8(c.table);
        const QString other = QString::fromUtf8(c.otherSql);
        const QString cols = other.isEmpty() ? QString("[%1]").arg(fd->name)
                                             : QString("[%1], [%2]").arg(fd->name, other);
        // For Kürzel this gives INSERT INTO [tblBelegung] ([Kürzel], Von, Bis) VALUES (?,
        // '2024-05-01', '2024-05-04'). For F24, which needs a key, it gives INSERT INTO
        // [tblParameter] ([F24], [Satz]) VALUES (?, ?).
        const QString sql = QString("INSERT INTO [%1] (%2%3) VALUES (?%4%5)")
                                .arg(table, cols, QString::fromUtf8(c.fixedColumns), other.isEmpty() ? "" : ", ?",
                                     QString::fromUtf8(c.fixedValues));
        // n makes the key of the row, k1 to k3, so a refusal comes from the text under test and
        // not from a repeated key.
        auto insert = [&](const QString& value, int n) {
            Params p{value};
            if (!other.isEmpty())
                p << QString("k%1").arg(n);
            db->execute(sql, p);
        };

        // An "ä" takes two bytes in UTF-8, so a limit counted in bytes would refuse this text at
        // half its length.
        EXPECT_NO_THROW(insert(QString(fd->size, QChar(0x00E4)), 1));  // n times "ä"
        try {
            insert(QString(fd->size + 1, QChar('x')), 2);
            ADD_FAILURE() << "text longer than " << fd->size << " accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::TextTooLong);
        }
        // QString("") is empty but not null, so this is about the empty text and not about a
        // missing value.
        if (fd->allowZeroLength) {
            EXPECT_NO_THROW(insert(QString(""), 3));
        } else {
            try {
                insert(QString(""), 3);
                ADD_FAILURE() << "empty text accepted";
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), ErrorKind::ZeroLength);
            }
        }
        // The next case may use the same table again, as with the two fields of tblBelegung, and
        // would otherwise meet these rows and their keys.
        db->execute(QString("DELETE FROM [%1]").arg(table));
    }
}

// Defaults and keys a new row relies on: the regular-customer mark starts at
// 1, a reservation starts open and its Yes/No fields False, keys are drawn.
TEST_F(SchemaSet, NewRowsGetTheDefinedDefaultsAndDrawnKeys)
{
    DatabasePtr central = open(DbFile::Central);
    central->execute("INSERT INTO Address (LastName) VALUES (?)", {QString("Meier")});
    const qint64 first = central->lastInsertId();
    central->execute("INSERT INTO Address (LastName) VALUES (?)", {QString("Schulze")});
    // The second key has to be greater than the first, not just different from it.
    EXPECT_GT(central->lastInsertId(), first);
    Recordset a = central->openRecordset("SELECT OwnerID FROM Address WHERE ID = ?", {first});
    ASSERT_FALSE(a.eof());
    // OwnerID was not named in the INSERT, so the 1 comes from the default of the field.
    EXPECT_EQ(a["OwnerID"].toInt(), 1);

    central->execute("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Kürzel) "
                     "VALUES (?, ?, ?, ?, ?)",
                     {1, QDate(2024, 5, 1), QDate(2024, 5, 4), first, QString("MEI1")});
    Recordset r = central->openRecordset(
        "SELECT Abgerechnet, Gelöscht, Checked, Frühstück FROM tblBelegung WHERE Kürzel = ?",
        {QString("mei1")});  // Jet compares text case-blind
    ASSERT_FALSE(r.eof());
    // Checked for NULL first, because a missing default could otherwise pass as the number 0. The
    // Yes/No fields below are treated the same way.
    EXPECT_FALSE(r["Abgerechnet"].isNull());
    EXPECT_EQ(r["Abgerechnet"].toInt(), 0);
    for (const char* yn : {"Gelöscht", "Checked", "Frühstück"}) {
        EXPECT_FALSE(r[yn].isNull()) << yn;
        EXPECT_FALSE(r[yn].toBool()) << yn;
    }

    // The unique short key is case-blind.
    try {
        // The room differs from the first stay, so the Kürzel is the value that collides: "Mei1"
        // against the stored "MEI1".
        central->execute("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Kürzel) "
                         "VALUES (?, ?, ?, ?, ?)",
                         {2, QDate(2024, 5, 1), QDate(2024, 5, 4), first, QString("Mei1")});
        ADD_FAILURE() << "a second Kürzel differing only in case was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::DuplicateKey);
    }

    // A document line belongs to one document only.
    central->execute("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDPostenRe, "
                     "IDBelegung) VALUES (1, 1, 0, 5)");
    // Document 2 and position 2 are both new. The line is refused because the pair IDPostenRe 0
    // and IDBelegung 5 already belongs to document 1.
    EXPECT_THROW(central->execute("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, "
                                  "IDPostenRe, IDBelegung) VALUES (2, 2, 0, 5)"),
                 DbError);

    // The files are shared by the whole suite, so the rows have to go before the next test.
    for (const char* t : {"Address", "tblBelegung", "tbRechnungen_zu_Posten"})
        central->execute(QString("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
}

// Each of the first three inserts lacks one of the two dates: no Von, no Bis, and a Von given as
// NULL. The second half covers the two keys of a document line, one of which is left out.
TEST_F(SchemaSet, StaysHaveTheirDatesAndDocumentLinesTheirKeys)
{
    DatabasePtr central = open(DbFile::Central);
    // A reservation without arrival or departure is refused.
    for (const char* sql : {"INSERT INTO tblBelegung (Zimmernummer, Bis, Kürzel) VALUES (1, '2024-05-04', 'A')",
                            "INSERT INTO tblBelegung (Zimmernummer, Von, Kürzel) VALUES (1, '2024-05-01', 'B')",
                            "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel) VALUES (1, NULL, "
                            "'2024-05-04', 'C')"})
        EXPECT_THROW(central->execute(QString::fromUtf8(sql)), DbError) << sql;

    // A document line names the other key as 0, never as NULL (a NULL would
    // slip past the primary key: two NULL lines count as different).
    central->execute("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDBelegung) VALUES (1, 1, 7)");
    // The first line leaves out IDPostenRe and the second IDBelegung. Read back in the order of
    // Reihenfolge, each line must show 0 for the key it left out.
    central->execute("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDPostenRe) VALUES (1, 2, 9)");
    Recordset r = central->openRecordset(
        "SELECT IDPostenRe, IDBelegung FROM tbRechnungen_zu_Posten ORDER BY Reihenfolge");
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r["IDPostenRe"].toInt(), 0);
    r.moveNext();
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r["IDBelegung"].toInt(), 0);
    // A default applies when a column is left out, not when NULL is written to it. So this
    // explicit NULL has to be refused by the field itself.
    EXPECT_THROW(central->execute("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDPostenRe, "
                                  "IDBelegung) VALUES (2, 1, NULL, 7)"),
                 DbError);
    central->execute("DELETE FROM tbRechnungen_zu_Posten");

    // The numbering and the invoice bodies read by index.
    EXPECT_TRUE(central->indexExists("tbRechnungen", "ReZaehler"));
    EXPECT_TRUE(central->indexExists("tbRechnungen", "BesZaehler"));
    EXPECT_TRUE(central->indexExists("tbRechnungen", "Renummer_eigen"));
    EXPECT_TRUE(central->indexExists("tbRechnungen_zu_Posten", "Reihenfolge"));
}

// A delivered link database points nowhere yet: its links carry empty paths
// until the program relinks them.
TEST_F(SchemaSet, LinkDatabaseWithoutPathsHoldsTheLinkListAndLocalTables)
{
    // Placed in the folder of the suite, so it is removed together with the shared files.
    const QString path = QDir(s_dir->path()).filePath("Ausgeliefert.mdb");
    // No paths are passed in this call, unlike the shared set, whose links point to real files.
    DatabasePtr link = createDatabaseFile(DbFile::Link, path, kPassword);
    const QList<LinkInfo> links = link->links();
    // One link for each central and main table, the same number as in the linked database of the
    // set.
    EXPECT_EQ(links.size(), tables(DbFile::Central).size() + tables(DbFile::Main).size());
    for (const LinkInfo& l : links)
        EXPECT_TRUE(l.path.isEmpty()) << l.name.toStdString();
    // These two tables belong to the link file itself and are usable before any link has a path.
    EXPECT_TRUE(link->tableExists("inetEinstellungen"));
    EXPECT_TRUE(link->tableExists("inetApp"));
    // Closes just this file; closeAll would also close the shared files that other tests use.
    Workspace::instance().close(path);
}

// Creating a file a second time fails and leaves the existing file alone.
TEST_F(SchemaSet, CreatingOverAnExistingFileFails)
{
    EXPECT_THROW(createDatabaseFile(DbFile::Main, s_paths.main, kPassword), DbError);
    // The failed call must not have removed or emptied the file, so it still opens and still has
    // its tables.
    EXPECT_TRUE(open(DbFile::Main)->tableExists("tblParameter"));
}

} // namespace
