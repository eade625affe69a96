// Database files, link databases, statements and schema operations.
#include "platform/db/Database.h"
#include "platform/db/Restore.h"
#include "platform/db/SqlFunctions.h"
#include "tests/support/Arbeitsplaetze.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kv::db;

namespace {

// Password for the files made here, apart from the one made with an empty password. The child
// process of the two-process test is this same program, so it uses the same constant and only the
// path and a tag have to go through the environment.
const QString kPw = QStringLiteral("test-kennwort");

// The size counts characters, not bytes: a field of size 5 takes "ÄÖÜäö", which is 10 bytes in
// UTF-8. With zeroLength false an empty text is refused with ErrorKind::ZeroLength; the default
// lets it in, and it then stays distinct from null.
FieldDef text(const QString& name, int size, bool zeroLength = true)
{
    FieldDef f;
    f.name = name;
    f.type = FieldType::Text;
    f.size = size;
    f.allowZeroLength = zeroLength;
    return f;
}

FieldDef field(const QString& name, FieldType type)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    return f;
}

// Keys made this way count up from 1 in a new table. Many tests address rows by a literal ID on
// the strength of that, so the order of the inserts in a test matters.
FieldDef autoKey(const QString& name)
{
    FieldDef f = field(name, FieldType::Long);
    f.autoIncrement = true;
    return f;
}

class DbTest : public ::testing::Test {
protected:
    // The workspace is one object for the whole process and would carry open connections into the
    // next test. This runs before the member dir is destroyed, so the files are closed by the time
    // their folder is removed.
    void TearDown() override { Workspace::instance().closeAll(); }

    // Only joins the path; nothing is created. That is why the same helper can name files that are
    // meant to be missing, and files in a subfolder.
    QString file(const QString& name) const { return dir.filePath(name); }
    Workspace& ws() { return Workspace::instance(); }

    // A central file (reservations, addresses), a main file (rooms) and
    // instance 0's central file with its own addresses.
    void makeDatabaseSet()
    {
        // The three data files come first, then the link file that refers to them by table name,
        // role and path. The two Address tables differ on purpose: ID 1 is "Eigene Adresse" in
        // Zentra1.mdb and "Haupt 0" in Zentral.mdb, so reading that one row tells which file a
        // query reached.
        auto central = ws().createDatabase(file("Zentra1.mdb"), kPw);
        central->createTable({"tblBelegung",
                              {autoKey("ID"), field("Zimmernummer", FieldType::Integer), field("GastID", FieldType::Long),
                               field("Von", FieldType::Date), text("Kürzel", 20)},
                              {}});
        central->createTable({"Address", {autoKey("ID"), text("Lastname", 50)}, {}});
        central->execute("INSERT INTO Address (Lastname) VALUES (?)", {QString("Eigene Adresse")});
        // Both reservations carry GastID 1, so a join with Address yields two rows with the same
        // name, whichever Address file is linked.
        central->execute("INSERT INTO tblBelegung (Zimmernummer, GastID, Von, Kürzel) VALUES (?, ?, ?, ?)",
                         {1, 1, QDate(2024, 5, 1), QString("A")});
        central->execute("INSERT INTO tblBelegung (Zimmernummer, GastID, Von, Kürzel) VALUES (?, ?, ?, ?)",
                         {2, 1, QDate(2024, 5, 2), QString("B")});

        auto main = ws().createDatabase(file("Kalvor1.mdb"), kPw);
        main->createTable({"tbZimmernummern", {field("Zimmernummer", FieldType::Integer), text("NeueNummer", 10)}, {}});
        main->execute("INSERT INTO tbZimmernummern VALUES (?, ?)", {1, QString("101")});
        main->execute("INSERT INTO tbZimmernummern VALUES (?, ?)", {2, QString("102")});

        auto central0 = ws().createDatabase(file("Zentral.mdb"), kPw);
        central0->createTable({"Address", {autoKey("ID"), text("Lastname", 50)}, {}});
        for (int i = 0; i < 5; ++i)  // keys differ from the instance's own Address
            central0->execute("INSERT INTO Address (Lastname) VALUES (?)", {QString("Haupt %1").arg(i)});

        auto link = ws().createLinkDatabase(file("Loka1.mdb"), kPw);
        // The role is the handle by which relink later replaces the path of a link. Address gets a
        // role of its own, Central0, so it can be moved without touching tblBelegung.
        link->addLink({"tblBelegung", LinkRole::Central, file("Zentra1.mdb")});
        link->addLink({"tbZimmernummern", LinkRole::Main, file("Kalvor1.mdb")});
        link->addLink({"Address", LinkRole::Central0, file("Zentral.mdb")});
    }

    qint64 count(const DatabasePtr& db, const QString& table)
    {
        // A table name cannot be bound as a parameter, so it is joined into the text unquoted.
        // Pass only fixed, plain names.
        return db->scalar("SELECT count(*) FROM " + table).toLongLong();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(DbTest, JoinThroughTheLinkConnectionReadsBothFiles)
{
    makeDatabaseSet();
    // Opening again after closing everything means the links must come from the link file itself
    // and not from the objects that makeDatabaseSet used.
    ws().closeAll();
    auto link = ws().openLinkDatabase(file("Loka1.mdb"), kPw);
    Recordset rs = link->openRecordset(
        "SELECT tblBelegung.ID, tblBelegung.Zimmernummer, tbZimmernummern.NeueNummer FROM tblBelegung "
        "INNER JOIN tbZimmernummern ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer "
        "ORDER BY tblBelegung.ID");
    ASSERT_EQ(rs.recordCount(), 2);
    // The three ways to name a column: qualified with its table, by its bare name, and by position
    // counted from 0, where 2 is NeueNummer.
    EXPECT_EQ(rs.field("tblBelegung.Zimmernummer").toInt(), 1);
    EXPECT_EQ(rs["NeueNummer"].toString(), "101");
    rs.moveNext();
    EXPECT_EQ(rs.field(2).toString(), "102");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // Past the last row, reading a field throws instead of giving a null, so a loop that misses
    // its eof test fails loudly.
    EXPECT_THROW(rs.field(0), DbError);
    // The link list keeps paths and roles, never the password.
    const QList<LinkInfo> links = link->links();
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].role, LinkRole::Central);
    // Reads the raw bytes of the link file, since the link list alone could not show whether the
    // password was stored somewhere else in it.
    QFile raw(file("Loka1.mdb"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains(kPw.toUtf8()));
}

TEST_F(DbTest, TransactionAcrossBothFilesRollsBackAsOne)
{
    makeDatabaseSet();
    auto link = ws().openLinkDatabase(file("Loka1.mdb"), kPw);
    // One transaction on the link connection spans the main file and the central file. The two
    // writes go to different files, so the rollback has to bring back both the number 101 and the
    // two deleted reservations.
    link->beginTrans();
    link->execute("UPDATE tbZimmernummern SET NeueNummer = ? WHERE Zimmernummer = ?", {QString("999"), 1});
    link->execute("DELETE FROM tblBelegung");
    EXPECT_TRUE(link->inTransaction());
    link->rollback();
    EXPECT_EQ(count(link, "tblBelegung"), 2);
    // A connection straight to the main file, separate from the link's, sees what the file holds
    // rather than what the link connection has pending. It stays open and is asked again after the
    // commit below.
    auto main = ws().openDatabase(file("Kalvor1.mdb"), kPw);
    EXPECT_EQ(main->scalar("SELECT NeueNummer FROM tbZimmernummern WHERE Zimmernummer = 1").toString(), "101");

    link->beginTrans();
    link->execute("UPDATE tbZimmernummern SET NeueNummer = ? WHERE Zimmernummer = ?", {QString("111"), 1});
    // execute returns the number of rows the statement changed: one of the two reservations has
    // room 2, so 1 is returned and one reservation is left.
    EXPECT_EQ(link->execute("DELETE FROM tblBelegung WHERE Zimmernummer = ?", {2}), 1);
    link->commitTrans();
    EXPECT_EQ(main->scalar("SELECT NeueNummer FROM tbZimmernummern WHERE Zimmernummer = 1").toString(), "111");
    EXPECT_EQ(ws().openDatabase(file("Zentra1.mdb"), kPw)->scalar("SELECT count(*) FROM tblBelegung").toInt(), 1);
}

TEST_F(DbTest, AddressIsRoutedToInstanceZerosCentralFile)
{
    makeDatabaseSet();
    auto link = ws().openLinkDatabase(file("Loka1.mdb"), kPw);
    EXPECT_EQ(count(link, "Address"), 5);
    EXPECT_EQ(link->scalar("SELECT Lastname FROM address WHERE ID = ?", {1}).toString(), "Haupt 0");

    link->execute("INSERT INTO Address (Lastname) VALUES (?)", {QString("Neu")});
    // The linked table holds keys 1 to 5, so the next is 6. Had the insert gone to the instance's
    // own Address with its single row, the key would be 2. The two counts that follow confirm it
    // in the files: 6 rows there, still 1 here.
    EXPECT_EQ(link->lastInsertId(), 6);
    EXPECT_EQ(ws().openDatabase(file("Zentral.mdb"), kPw)->scalar("SELECT count(*) FROM Address").toInt(), 6);
    EXPECT_EQ(ws().openDatabase(file("Zentra1.mdb"), kPw)->scalar("SELECT count(*) FROM Address").toInt(), 1);

    // A join of a central table with the routed Address.
    Recordset rs = link->openRecordset(
        "SELECT Address.Lastname FROM tblBelegung, Address WHERE tblBelegung.GastID = Address.ID ORDER BY tblBelegung.ID");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs["Address.Lastname"].toString(), "Haupt 0");

    // Relinking the role points Address at the instance's own file.
    link->relink(LinkRole::Central0, file("Zentra1.mdb"));
    EXPECT_EQ(link->scalar("SELECT Lastname FROM Address WHERE ID = 1").toString(), "Eigene Adresse");
}

TEST_F(DbTest, RelinkByRoleAndBrokenLinks)
{
    makeDatabaseSet();
    // A copy of the main file elsewhere, in a folder whose name says "Zentra":
    // the role decides, never the path.
    QDir(dir.path()).mkdir("Zentrale");
    ASSERT_TRUE(QFile::copy(file("Kalvor1.mdb"), file("Zentrale/Kalvor1.mdb")));
    {
        auto copy = ws().openDatabase(file("Zentrale/Kalvor1.mdb"), kPw);
        // Changes every room number in the copy only, so that the "K" read below can come from no
        // other file than the relinked one.
        copy->execute("UPDATE tbZimmernummern SET NeueNummer = 'K'");
    }
    auto link = ws().openLinkDatabase(file("Loka1.mdb"), kPw);
    link->relink(LinkRole::Main, file("Zentrale/Kalvor1.mdb"));
    EXPECT_EQ(link->scalar("SELECT NeueNummer FROM tbZimmernummern WHERE Zimmernummer = 1").toString(), "K");
    // Relinking the main role leaves the links of the other roles alone: the reservations are
    // still read from the central file.
    EXPECT_EQ(count(link, "tblBelegung"), 2);

    // A link to a missing file: the link stays, its use fails quietly for probes.
    link->relink(LinkRole::Central, file("fehlt.mdb"));
    // The link entry alone answers this question, so the table counts as existing although its
    // file is missing. The error comes only with the first use of the table, not from relink.
    EXPECT_TRUE(link->tableExists("tblBelegung"));
    try {
        link->openRecordset("SELECT * FROM tblBelegung");
        FAIL() << "missing source file not reported";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::FileMissing);
    }
    // The same connection works again after another relink; it need not be reopened.
    link->relink(LinkRole::Central, file("Zentra1.mdb"));
    EXPECT_NO_THROW(link->openRecordset("SELECT * FROM tblBelegung"));

    // Link names are compared without regard to case, so this is a second link of the same name
    // and is refused, even though role and file differ.
    EXPECT_THROW(link->addLink({"TBLBELEGUNG", LinkRole::Main, file("Kalvor1.mdb")}), DbError);
    link->createTable({"tblLokal", {text("Wert", 10)}, {}});  // a real table of the link file
    EXPECT_TRUE(link->tableExists("TBLLOKAL"));
    EXPECT_TRUE(link->tableNames().contains("tblBelegung"));
}

TEST_F(DbTest, CaseBlindCompareAndPrefixSearchWithUmlauts)
{
    auto db = ws().createDatabase(file("t.mdb"), kPw);
    // The two flags of an index stand for unique and primary. This key on Satz is what the
    // duplicate at the end of the test runs into.
    db->createTable({"tblParameter", {text("Satz", 50), text("F1", 50)}, {{"PrimaryKey", {"Satz"}, true, true}}});
    for (const char* s : {"Räumlichkeiten", "Müller", "Muller", "Ärger", "Zeit", "abend"})
        db->execute("INSERT INTO tblParameter (Satz) VALUES (?)", {QString::fromUtf8(s)});

    // SQLite's built-in NOCASE folds ASCII letters only and would not match "Ä" with "ä", so this
    // comparison needs a rule of its own.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tblParameter WHERE Satz = ?", {QString("RÄUMLICHKEITEN")}).toInt(), 1);
    // Case is ignored but the umlaut is not: "müller" finds Müller and leaves Muller out. The
    // prefix searches follow the same rule, "mü%" finding one row and "M%" both.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tblParameter WHERE Satz = ?", {QString("müller")}).toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tblParameter WHERE Satz LIKE ?", {QString("mü%")}).toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tblParameter WHERE Satz LIKE ?", {QString("M%")}).toInt(), 2);

    QStringList order;
    for (Recordset rs = db->openRecordset("SELECT Satz FROM tblParameter ORDER BY Satz"); !rs.eof(); rs.moveNext())
        order << rs["Satz"].toString();
    // An umlaut sorts beside its base letter: Ärger follows abend, and Muller comes just before
    // Müller. Plain byte order would put abend behind Zeit and Ärger last.
    EXPECT_EQ(order, QString::fromUtf8("abend,Ärger,Muller,Müller,Räumlichkeiten,Zeit").split(','));

    // The unique key is case-blind too, as Jet's.
    try {
        db->execute("INSERT INTO tblParameter (Satz) VALUES (?)", {QString("ZEIT")});
        FAIL() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::DuplicateKey);
        EXPECT_EQ(e.jetNumber(), 3022);
    }
}

TEST_F(DbTest, QuietProbeResults)
{
    auto db = ws().createDatabase(file("Zentral.mdb"), kPw);
    db->createTable({"tblBelegung", {autoKey("ID")}, {}});
    // A file that exists but is no database: one run of the same byte, long enough not to pass for
    // an empty file.
    QFile junk(file("kaputt.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    ws().closeAll();

    // The checks form a sequence: an empty path counts as a missing file, then the file has to
    // open, and only then is the table looked up, without regard to case. A wrong password, a
    // missing one and a damaged file all give CannotOpen; the result does not tell them apart.
    const struct {
        QString path;
        QString password;
        QString table;
        OpenStatus expected;
    } cases[] = {
        {file("Zentral.mdb"), kPw, "tblBelegung", OpenStatus::Ok},
        {file("Zentral.mdb"), kPw, "TBLBELEGUNG", OpenStatus::Ok},
        {file("fehlt.mdb"), kPw, "tblBelegung", OpenStatus::FileMissing},
        {QString(), kPw, "tblBelegung", OpenStatus::FileMissing},
        {file("Zentral.mdb"), "falsch", "tblBelegung", OpenStatus::CannotOpen},
        {file("Zentral.mdb"), QString(), "tblBelegung", OpenStatus::CannotOpen},
        {file("kaputt.mdb"), kPw, "tblBelegung", OpenStatus::CannotOpen},
        {file("Zentral.mdb"), kPw, "tbZimmernummern", OpenStatus::TableMissing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ws().probe(c.path, c.password, c.table), c.expected) << c.path.toStdString() << " " << c.table.toStdString();
    // A restore can take hold of a file only while nobody has it open, so whatever the probes may
    // have left open is closed first.
    ws().closeAll();
    {
        // Held by a restore: neither a wrong nor a right password is told.
        const RestoreHold hold({file("Zentral.mdb")}, kPw);
        // Held takes precedence over the password check. With the wrong password the answer would
        // otherwise be CannotOpen, and the difference would reveal which password fits. The hold
        // ends with this block, after which the probe succeeds again.
        for (const QString& kennwort : {QString(kPw), QStringLiteral("falsch")})
            EXPECT_EQ(ws().probe(file("Zentral.mdb"), kennwort, "tblBelegung"), OpenStatus::Held);
    }
    EXPECT_EQ(ws().probe(file("Zentral.mdb"), kPw, "tblBelegung"), OpenStatus::Ok);
    ws().closeAll();

    // The same kinds as exceptions, with their Jet numbers.
    try {
        ws().openDatabase(file("fehlt.mdb"), kPw);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::FileMissing);
        EXPECT_EQ(e.jetNumber(), 3024);
        EXPECT_FALSE(QFile::exists(file("fehlt.mdb")));  // never created by the attempt
    }
    try {
        ws().openDatabase(file("Zentral.mdb"), kPw)->openRecordset("SELECT * FROM tbNichtDa");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::TableMissing);
        // The description names the table as the statement wrote it and is shown to the user as it
        // stands, so the wording is compared in full.
        EXPECT_EQ(e.description(), QString::fromUtf8("Die Tabelle 'tbNichtDa' wurde nicht gefunden."));
    }
    // A file without password (the holiday database) opens with the empty one.
    auto plain = ws().createDatabase(file("Feiertag.mdb"), QString());
    plain->createTable({"Feiertage", {text("Name", 50)}, {}});
    ws().closeAll();
    EXPECT_EQ(ws().probe(file("Feiertag.mdb"), QString(), "Feiertage"), OpenStatus::Ok);
    EXPECT_TRUE(ws().repair(file("Feiertag.mdb"), QString()));
    // repair reports a file it cannot open, or cannot find, by returning false; it does not throw.
    EXPECT_FALSE(ws().repair(file("kaputt.mdb"), kPw));
    EXPECT_FALSE(ws().repair(file("fehlt.mdb"), kPw));
}

TEST_F(DbTest, ValuesRoundTripAndNullStaysApartFromEmptyText)
{
    auto db = ws().createDatabase(file("t.mdb"), kPw);
    db->createTable({"t",
                     {autoKey("ID"), text("Name", 20), field("Betrag", FieldType::Double), field("Tag", FieldType::Date),
                      field("Ja", FieldType::YesNo), field("Notiz", FieldType::Memo)},
                     {}});
    // The first row holds an empty text and a null side by side; the second turns this round with
    // a null name and leaves Ja out, so that the field's default shows.
    db->execute("INSERT INTO t (Name, Betrag, Tag, Ja, Notiz) VALUES (?, ?, ?, ?, ?)",
                {QString(""), 120.5, QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7)), true, QVariant()});
    db->execute("INSERT INTO t (Name, Tag) VALUES (?, ?)", {QVariant(), QDate(2024, 3, 1)});
    Recordset rs = db->openRecordset("SELECT * FROM t ORDER BY ID");
    EXPECT_FALSE(rs["Name"].isNull());
    EXPECT_EQ(rs["Name"].toString(), "");
    EXPECT_DOUBLE_EQ(rs["Betrag"].toDouble(), 120.5);
    // Dates are stored as text, year first. A QDateTime keeps its time of day, while a plain
    // QDate, as in the second row, is stored without one: "2024-03-01". Code that compares these
    // values as text has to expect both forms.
    EXPECT_EQ(rs["Tag"].value().toString(), "2024-02-29 13:05:07");
    EXPECT_EQ(rs["Tag"].toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7)));
    EXPECT_EQ(rs["Ja"].value().toInt(), 1);
    EXPECT_TRUE(rs["Ja"].toBool());
    EXPECT_TRUE(rs["Notiz"].isNull());
    rs.moveNext();
    EXPECT_TRUE(rs["Name"].isNull());
    EXPECT_EQ(rs["Tag"].value().toString(), "2024-03-01");
    EXPECT_EQ(rs["Tag"].toDate(), QDate(2024, 3, 1));
    EXPECT_FALSE(rs["Ja"].toBool());  // YesNo defaults to 0
    // No matching row gives an invalid value, while a row that holds a null gives a null one.
    // isNull is true for an invalid QVariant as well, so only isValid can tell that a row is
    // missing.
    EXPECT_FALSE(db->scalar("SELECT ID FROM t WHERE ID = 99").isValid());
    EXPECT_TRUE(db->scalar("SELECT Notiz FROM t WHERE ID = 1").isNull());
    // Jet writes True as -1, whereas a bool bound here is stored as 1; both have to read as true.
    EXPECT_EQ(Field(QVariant(qint64(-1))).toBool(), true);
    // Statements carry one statement only and exactly their parameters.
    EXPECT_THROW(db->execute("DELETE FROM t; DELETE FROM t"), DbError);
    // A missing parameter is an error and is not silently bound as null. The count that follows
    // shows that neither call deleted anything, not even the first of the two joined statements.
    EXPECT_THROW(db->execute("DELETE FROM t WHERE ID = ?"), DbError);
    EXPECT_EQ(count(db, "t"), 2);
}

TEST_F(DbTest, AutoIncrementKeysAreNotReused)
{
    auto db = ws().createDatabase(file("t.mdb"), kPw);
    db->createTable({"tblTexte", {autoKey("ID"), text("Textbaustein", 50)}, {}});
    for (int i = 0; i < 3; ++i) db->execute("INSERT INTO tblTexte (Textbaustein) VALUES (?)", {QString::number(i)});
    EXPECT_EQ(db->lastInsertId(), 3);
    // Removes keys 2 and 3, so the highest key left is 1. A plain SQLite rowid would now hand out
    // 2 again; the counter goes on with 4, and it goes on with 5 even after the table has been
    // emptied.
    EXPECT_EQ(db->execute("DELETE FROM tblTexte WHERE ID >= ?", {2}), 2);
    db->execute("INSERT INTO tblTexte (Textbaustein) VALUES (?)", {QString("x")});
    EXPECT_EQ(db->lastInsertId(), 4);
    EXPECT_EQ(db->execute("DELETE FROM tblTexte"), 2);
    db->execute("INSERT INTO tblTexte (Textbaustein) VALUES (?)", {QString("y")});
    EXPECT_EQ(db->lastInsertId(), 5);
    // ... also after a table rebuild.
    db->renameField("tblTexte", "Textbaustein", "Baustein");
    // renameField rebuilds the table. The counter has to be carried over with the rows, otherwise
    // this insert would get a key derived from the one row left, which has 5, or start afresh.
    db->execute("INSERT INTO tblTexte (Baustein) VALUES (?)", {QString("z")});
    EXPECT_EQ(db->lastInsertId(), 6);
    EXPECT_TRUE(db->fieldInfo("tblTexte", "id").autoIncrement);
}

TEST_F(DbTest, TextLimitsFailWithTheirErrorAndLeaveTheRow)
{
    auto db = ws().createDatabase(file("t.mdb"), kPw);
    db->createTable({"tblBelegung", {autoKey("ID"), text("Kürzel", 5, false), text("Bemerkung", 5)}, {}});
    db->execute("INSERT INTO tblBelegung (Kürzel) VALUES (?)", {QString("ÄÖÜäö")});  // 5 characters, 10 bytes

    // Both limits are tried by update and by insert, since each has to be guarded separately.
    // "abcdef" and "sechs!" are six characters, one more than the field takes.
    const struct {
        QString sql;
        QVariant value;
        ErrorKind kind;
    } cases[] = {
        {"UPDATE tblBelegung SET Kürzel = ? WHERE ID = 1", QString("abcdef"), ErrorKind::TextTooLong},
        {"UPDATE tblBelegung SET Kürzel = ? WHERE ID = 1", QString(""), ErrorKind::ZeroLength},
        {"INSERT INTO tblBelegung (Kürzel) VALUES (?)", QString("sechs!"), ErrorKind::TextTooLong},
        {"INSERT INTO tblBelegung (Kürzel) VALUES (?)", QString(""), ErrorKind::ZeroLength},
    };
    for (const auto& c : cases) {
        try {
            db->execute(c.sql, {c.value});
            ADD_FAILURE() << c.sql.toStdString() << " accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.description().toStdString();
            // The message has to name the field, so that the user knows which entry to shorten or
            // fill in.
            EXPECT_TRUE(e.description().contains(QString::fromUtf8("'Kürzel'"))) << e.description().toStdString();
        }
    }
    // One row means that neither refused insert left anything behind; the text compared next shows
    // that the refused updates did not cut or empty the old value.
    EXPECT_EQ(count(db, "tblBelegung"), 1);
    EXPECT_EQ(db->scalar("SELECT Kürzel FROM tblBelegung").toString(), QString::fromUtf8("ÄÖÜäö"));
    db->execute("UPDATE tblBelegung SET Bemerkung = ?", {QString("")});  // allowed there

    // Table and field names are found without regard to case, umlauts included: "KÜRZEL" finds
    // Kürzel.
    const FieldInfo k = db->fieldInfo("tblbelegung", "KÜRZEL");
    EXPECT_EQ(k.type, FieldType::Text);
    EXPECT_EQ(k.size, 5);
    EXPECT_FALSE(k.allowZeroLength);
    EXPECT_TRUE(db->fieldInfo("tblBelegung", "Bemerkung").allowZeroLength);
}

// Failures of the engine reach the user as German sentences only; the
// engine's own English text stays in the log.
TEST_F(DbTest, EngineFailuresAreDescribedInGermanOnly)
{
    auto db = ws().createDatabase(file("t.mdb"), kPw);
    db->createTable({"tblBelegung", {autoKey("ID"), text("Kürzel", 5)}, {}});
    const struct {
        const char* sql;
        ErrorKind kind;
        const char* german;
    } cases[] = {
        {"CREATE TABLE tblBelegung (x)", ErrorKind::ObjectExists, "bereits vorhanden"},
        {"SELEKT 1", ErrorKind::Other, "Datenbankfehler"},
        // last: the connection stays read-only
        {"PRAGMA query_only = 1; INSERT INTO tblBelegung (Kürzel) VALUES ('a')", ErrorKind::DiskOrPermission,
         "schreibgeschützt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            for (const QString& sql : QString::fromUtf8(c.sql).split(u';'))
                db->execute(sql.trimmed());
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.german))) << e.description().toStdString();
            // Fragments of SQLite's own messages, such as "attempt to write a readonly database".
            // Finding one of them means that the engine's text was passed on to the user.
            for (const char* englisch : {"attempt", "readonly", "already exists", "syntax error", "near"})
                EXPECT_FALSE(e.description().contains(QLatin1String(englisch))) << e.description().toStdString();
        }
    }
}

TEST_F(DbTest, SchemaOperationsKeepRows)
{
    auto db = ws().createDatabase(file("t.mdb"), kPw);
    db->createTable({"tbRePosten", {autoKey("IDPosten"), text("Kuerzel", 10), field("Preis", FieldType::Double)}, {}});
    db->addIndex("tbRePosten", {"Kürzel", {"Kuerzel"}, true, false});
    // Gives keys 1 to 4 the texts K0 to K3, so the text is always one behind the key: further
    // down, IDPosten 3 has to read "K2".
    for (int i = 0; i < 4; ++i)
        db->execute("INSERT INTO tbRePosten (Kuerzel, Preis) VALUES (?, ?)", {QString("K%1").arg(i), 1.5 * i});

    // add field (case-blind tests, defaults, zero-length rule)
    FieldDef zahlart = text("Zahlart", 50);
    zahlart.defaultValue = QString("bar");
    db->addField("tbRePosten", zahlart);
    EXPECT_TRUE(db->fieldExists("TBREPOSTEN", "ZAHLART"));
    EXPECT_THROW(db->addField("tbRePosten", text("zahlart", 10)), DbError);
    // Row 1 was there before the field was added, so the default also fills existing rows and not
    // only those inserted later.
    EXPECT_EQ(db->scalar("SELECT Zahlart FROM tbRePosten WHERE IDPosten = 1").toString(), "bar");
    FieldDef master = field("Master", FieldType::YesNo);
    db->addField("tbRePosten", master);
    EXPECT_EQ(db->fieldInfo("tbRePosten", "Master").size, 1);

    // add index by logical name; duplicates and existing index
    EXPECT_TRUE(db->indexExists("tbreposten", "KÜRZEL"));
    EXPECT_FALSE(db->indexExists("tbRePosten", "Preis"));
    // Makes all four prices equal, so that the unique index tried next has to fail on the rows
    // already present.
    db->execute("UPDATE tbRePosten SET Preis = 0");
    try {
        db->addIndex("tbRePosten", {"Preis", {"Preis"}, true, false});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::DuplicateKey);
    }
    try {
        // The index is refused for its name alone, compared without regard to case; that it covers
        // another column makes no difference.
        db->addIndex("tbRePosten", {"kürzel", {"Preis"}, false, false});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::ObjectExists);
        EXPECT_EQ(e.jetNumber(), 3284);
    }
    // the same logical name on another table is another index
    db->createTable({"tbAndere", {text("Kuerzel", 10)}, {}});
    // SQLite keeps index names unique across the whole database file. Two tables can each have an
    // index "Kürzel" only because the logical name is looked up per table.
    db->addIndex("tbAndere", {"Kürzel", {"Kuerzel"}, false, false});
    EXPECT_TRUE(db->indexExists("tbAndere", "Kürzel"));

    // rename and retype through a rebuild: rows, index and values stay;
    // a partial index on the renamed column is left out, another one stays
    db->execute("CREATE INDEX \"tbRePosten.mitKuerzel\" ON tbRePosten (Zahlart, Kuerzel) WHERE Zahlart IS NOT NULL");
    db->execute("CREATE INDEX \"tbRePosten.ohneKuerzel\" ON tbRePosten (Zahlart) WHERE Zahlart IS NOT NULL");
    db->renameField("tbRePosten", "Kuerzel", "Kuerzel_alt");
    EXPECT_FALSE(db->fieldExists("tbRePosten", "Kuerzel"));
    // The index keeps its logical name although the column it covers is now called Kuerzel_alt;
    // the name is not derived from the column.
    EXPECT_TRUE(db->indexExists("tbRePosten", "Kürzel"));
    EXPECT_TRUE(db->schemaObjectSql("tbRePosten", "index", "tbRePosten.mitKuerzel").isEmpty());
    EXPECT_FALSE(db->schemaObjectSql("tbRePosten", "index", "tbRePosten.ohneKuerzel").isEmpty());
    FieldDef memo = field("Kuerzel_alt", FieldType::Memo);
    db->changeField("tbRePosten", "kuerzel_alt", memo);
    EXPECT_EQ(db->fieldInfo("tbRePosten", "Kuerzel_alt").type, FieldType::Memo);
    EXPECT_EQ(db->fieldInfo("tbRePosten", "Kuerzel_alt").size, 0);
    db->changeField("tbRePosten", "Preis", text("Preis", 20));
    EXPECT_EQ(db->fieldInfo("tbRePosten", "Preis").size, 20);
    EXPECT_EQ(count(db, "tbRePosten"), 4);
    EXPECT_EQ(db->scalar("SELECT Kuerzel_alt FROM tbRePosten WHERE IDPosten = 3").toString(), "K2");
    EXPECT_EQ(db->scalar("SELECT Zahlart FROM tbRePosten WHERE IDPosten = 4").toString(), "bar");
    try {  // the unique index survived the rebuilds
        // "k1" meets the existing "K1", so the index is still unique and still blind to case after
        // the column was renamed and then turned into a memo.
        db->execute("INSERT INTO tbRePosten (Kuerzel_alt) VALUES (?)", {QString("k1")});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::DuplicateKey);
    }
    // a retype that would cut a text fails and leaves the table as it was
    EXPECT_THROW(db->changeField("tbRePosten", "Zahlart", text("Zahlart", 2)), DbError);
    EXPECT_EQ(db->fieldInfo("tbRePosten", "Zahlart").size, 50);
    EXPECT_EQ(count(db, "tbRePosten"), 4);

    db->setFieldDefault("tbRePosten", "Zahlart", QString("Karte"));
    EXPECT_EQ(db->fieldInfo("tbRePosten", "Zahlart").defaultValue.toString(), "Karte");
    // On a missing table a change throws, while the question whether a field exists simply answers
    // no. Callers can therefore ask without testing for the table first.
    EXPECT_THROW(db->addField("tbFehlt", text("x", 5)), DbError);
    EXPECT_FALSE(db->fieldExists("tbFehlt", "x"));
}

TEST_F(DbTest, CompactIsRefusedWhileTheFileIsOpen)
{
    auto db = ws().createDatabase(file("Kalvora.mdb"), kPw);
    db->createTable({"t", {text("x", 10)}, {}});
    db->execute("INSERT INTO t VALUES (?)", {QString("a")});
    try {
        ws().compact(file("Kalvora.mdb"), kPw);
        FAIL() << "compacted an open file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Locked);
    }
    // also when only a link connection has it attached
    auto link = ws().createLinkDatabase(file("Lokal.mdb"), kPw);
    link->addLink({"t", LinkRole::Main, file("Kalvora.mdb")});
    ws().close(file("Kalvora.mdb"));
    // Closing through the workspace also ends the connection behind a pointer still held
    // elsewhere. The pointer itself stays valid and can be asked whether it is open.
    EXPECT_FALSE(db->isOpen());
    // The file has no connection of its own any more, but the link connection still has it
    // attached, and that is enough to refuse. Only closing the link file as well lets the next
    // compact through.
    EXPECT_THROW(ws().compact(file("Kalvora.mdb"), kPw), DbError);

    ws().close(file("Lokal.mdb"));
    ws().compact(file("Kalvora.mdb"), kPw);
    EXPECT_EQ(ws().openDatabase(file("Kalvora.mdb"), kPw)->scalar("SELECT x FROM t").toString(), "a");
}

// A restore record beside a file, as a killed restore leaves it: the next
// open finishes a decided group's renames, removes an undecided group's
// copies, and refuses a record that names anything but the group's copies.
TEST_F(DbTest, RestoreRecordIsSettledOrRefusedOnOpen)
{
    // Creates a file whose single value tells later which file ended up under a name, and closes
    // it again. The path is taken last because canonicalFilePath returns an empty text for a file
    // that does not exist yet.
    const auto make = [this](const QString& name, const QString& value) {
        auto db = ws().createDatabase(file(name), kPw);
        db->createTable({"t", {text("x", 10)}, {}});
        db->execute("INSERT INTO t VALUES (?)", {value});
        ws().close(file(name));
        return QFileInfo(file(name)).canonicalFilePath();
    };
    // Puts the record down directly, as if a restore had stopped there. The QFile closes when the
    // lambda returns, so the record is complete on disk before the next open looks for it.
    const auto write = [](const QString& path, const RestoreRecord& r) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(restoreRecordText(r));
    };
    // Opens and closes on each call, because a record is settled on opening. A connection kept
    // open would also get in the way of the next steps on the same file.
    const auto value = [this](const QString& path) {
        const QString v = ws().openDatabase(path, kPw)->scalar("SELECT x FROM t").toString();
        ws().close(path);
        return v;
    };
    // "umbenennen" stands for a group already decided: the copies take the place of the files and
    // "neu" is read. With "kopieren" nothing was decided yet, so the copies are dropped and "alt"
    // stays.
    struct Case {
        const char* state;
        const char* expected;
    } const cases[] = {{"umbenennen", "neu"}, {"kopieren", "alt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const QString a = make("A.mdb", "alt"), b = make("B.mdb", "alt");
        make("A.mdb-kopie", "neu");
        make("B.mdb-kopie", "neu");
        // One record lists both files with their copies, and the same text is put beside each of
        // them. Whichever file is opened first can therefore find the whole group.
        RestoreRecord r{restoreRecordPath(a), QString::fromLatin1(c.state),
                        {{a, restoreCopyPath(a)}, {b, restoreCopyPath(b)}}};
        write(restoreRecordPath(a), r);
        write(restoreRecordPath(b), r);
        // Opening either file settles both.
        EXPECT_EQ(value(b), c.expected);
        EXPECT_EQ(value(a), c.expected);
        // Neither copies nor records may remain, in both cases; a record left behind would be
        // looked at again on the next open.
        EXPECT_EQ(QDir(dir.path()).entryList({"*-kopie", "*-wiederherstellung*"}, QDir::Files), QStringList());
        QFile::remove(a);
        QFile::remove(b);
    }

    // A record that would rename another file over the opened one.
    const QString a = make("A.mdb", "alt");
    const QString fremd = make("Fremd.mdb", "fremd");
    // The record pairs A.mdb with a file that is not its copy. Carrying out the rename would
    // overwrite A.mdb and make Fremd.mdb disappear, so the open fails and both stay in place.
    write(restoreRecordPath(a), {restoreRecordPath(a), "umbenennen", {{a, fremd}}});
    try {
        ws().openDatabase(a, kPw);
        FAIL() << "opened beside a foreign record";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::CannotOpen);
    }
    EXPECT_TRUE(QFileInfo::exists(fremd));
    // The refused record is not cleared away by the failed open, so it has to go before the file
    // can be opened for the next check.
    QFile::remove(restoreRecordPath(a));

    // The restore's hold is refused while the file is open anywhere.
    auto offen = ws().openDatabase(a, kPw);
    EXPECT_THROW({ RestoreHold hold({a}, kPw); }, DbError);
    ws().close(a);
    EXPECT_NO_THROW({ RestoreHold hold({a}, kPw); });
}

// Child mode of the two-process test: started by the test below with the
// environment set; skipped in a normal run.
TEST(KindprozessDb, Writer)
{
    const QString path = qEnvironmentVariable("KV_DB_CHILD_FILE");
    if (path.isEmpty()) GTEST_SKIP() << "only run as child process";
    const QString tag = qEnvironmentVariable("KV_DB_CHILD_TAG");
    auto db = Workspace::instance().openDatabase(path, kPw);
    kv::test::GemeinsamerStart();
    for (int i = 0; i < 25; ++i) {
        db->beginTrans();
        // The tag keeps the two writers' rows apart, "a-0" to "a-24" and "b-0" to "b-24", so the
        // update below touches only the row just inserted.
        db->execute("INSERT INTO tblBelegung (Kürzel) VALUES (?)", {QString("%1-%2").arg(tag).arg(i)});
        QThread::msleep(5);  // hold the write lock a while so that the writers meet
        db->commitTrans();
        // This write runs outside the transaction, so a lone statement has to wait for the other
        // writer as well. It adds 1 to a null taken as 0: run once it leaves 1, a lost update
        // leaves null, and one run twice leaves 2.
        db->execute("UPDATE tblBelegung SET Zimmernummer = coalesce(Zimmernummer, 0) + 1 WHERE Kürzel = ?",
                    {QString("%1-%2").arg(tag).arg(i)});
    }
    Workspace::instance().closeAll();
}

TEST_F(DbTest, TwoProcessesWritingTheSameFileBothSucceed)
{
    auto db = ws().createDatabase(file("Zentral.mdb"), kPw);
    db->createTable({"tblBelegung", {autoKey("ID"), field("Zimmernummer", FieldType::Integer), text("Kürzel", 20)}, {}});
    // The parent gives up its own connection before the children start, so only the two writers
    // compete for the file.
    ws().closeAll();

    QList<kv::test::Umgebung> children;
    for (const char* tag : {"a", "b"})
        children.append({{"KV_DB_CHILD_FILE", file("Zentral.mdb")}, {"KV_DB_CHILD_TAG", tag}});
    for (const auto& p : kv::test::ArbeitsplaetzeStarten("KindprozessDb.Writer", file("Zentral.mdb"), children))
        kv::test::Ausgabe(*p);
    db = ws().openDatabase(file("Zentral.mdb"), kPw);
    // Two children with 25 rounds each make 50 rows. All of them having room number 1 shows that
    // each update ran exactly once, and the highest key 50 shows that no key was skipped on the
    // way.
    EXPECT_EQ(count(db, "tblBelegung"), 50);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tblBelegung WHERE Zimmernummer = 1").toInt(), 50);
    EXPECT_EQ(db->scalar("SELECT max(ID) FROM tblBelegung").toInt(), 50);
}

TEST_F(DbTest, ChangedRowsAreLoggedByTableFromTheMarkOn)
{
    makeDatabaseSet();
    ws().closeAll();
    auto link = ws().openLinkDatabase(file("Loka1.mdb"), kPw);
    // A mark is a position in this connection's log, so it has to be taken before the writes one
    // wants to hear about.
    const Database::ChangeMark mark = link->changeMark();
    {
        Transaction t(*link);
        link->execute("UPDATE tblBelegung SET Kürzel = 'C' WHERE ID = 2");
        link->execute("INSERT INTO tblBelegung (Zimmernummer, GastID, Von) VALUES (1, 1, ?)", {QDate(2024, 6, 1)});
        link->execute("DELETE FROM tblBelegung WHERE ID = 1");
        link->execute("UPDATE tbZimmernummern SET NeueNummer = '201' WHERE Zimmernummer = 2");
        t.commit();
    }
    auto changed = link->changedRowsSince(mark);
    ASSERT_TRUE(changed.has_value());
    // Tables are listed under their lower-case names. Updated, inserted and deleted rows share one
    // set without telling which is which: 2 was updated, 3 inserted and 1 deleted. A caller has to
    // read the rows again to learn what became of them.
    EXPECT_EQ(changed->value("tblbelegung"), (QSet<qint64>{1, 2, 3}));
    EXPECT_EQ(changed->size(), 2);
    // A later mark sees only what came after it; another connection's
    // commit is none of this connection's changes.
    const Database::ChangeMark later = link->changeMark();
    auto other = ws().openDatabase(file("Zentra1.mdb"), kPw);
    other->execute("UPDATE tblBelegung SET Kürzel = 'D' WHERE ID = 2");
    changed = link->changedRowsSince(later);
    ASSERT_TRUE(changed.has_value());
    EXPECT_TRUE(changed->isEmpty());
    // A statement that failed half-way: the log cannot tell what stayed.
    EXPECT_THROW(link->execute("UPDATE tblBelegung SET Kürzel = CASE WHEN ID = 3 THEN ? ELSE 'E' END",
                               {QString(30, QLatin1Char('x'))}),
                 DbError);
    EXPECT_FALSE(link->changedRowsSince(later).has_value());
    // Nor does it reach back beyond the few thousand changes it keeps.
    const Database::ChangeMark old = link->changeMark();
    {
        Transaction t(*link);
        // All 9000 changes hit the same row. The limit therefore counts changes and not distinct
        // rows, and a long run of writes to one reservation is enough to pass it.
        for (int i = 0; i < 9000; ++i)
            link->execute("UPDATE tblBelegung SET Zimmernummer = ? WHERE ID = 3", {i % 5});
        t.commit();
    }
    EXPECT_FALSE(link->changedRowsSince(old).has_value());
    // The overflow spoils only marks taken before it; one taken now works again at once.
    EXPECT_TRUE(link->changedRowsSince(link->changeMark()).has_value());
}

// A read under a deadline is stopped at the first question after its time
// is up (here: the third question), fails and leaves the connection as it
// was; a deadline whose time never runs out, or one that ended, lets the
// same read run to its end. The time is the questions asked, not the clock.
TEST_F(DbTest, DeadlineStopsALongReadAndLeavesTheConnectionUsable)
{
    makeDatabaseSet();
    auto link = ws().openLinkDatabase(file("Loka1.mdb"), kPw);
    // Counts 200000 generated numbers against 2 reservations, so a full run returns 400000. It is
    // long enough for the deadline to be asked more than three times, which the stop at the third
    // question relies on.
    const QString lang = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                                        "SELECT COUNT(*) FROM n, tblBelegung");
    int fragen = 0;
    {
        StatementDeadline frist(*link, [&] { return ++fragen >= 3; });
        EXPECT_THROW(link->scalar(lang), DbError);
        EXPECT_TRUE(frist.stopped());
        EXPECT_EQ(fragen, 3);
        // Once stopped, every further statement under it stops too.
        EXPECT_THROW(link->scalar(lang), DbError);
        // The count stays at 3 because the deadline remembers that it has stopped and does not ask
        // again. A time source that later said "go on" could not revive it.
        EXPECT_EQ(fragen, 3);
    }
    // No transaction was left open, nothing changed.
    EXPECT_NO_THROW(Transaction(*link).commit());
    EXPECT_EQ(link->scalar(lang).toLongLong(), 400000);
    {
        int gefragt = 0;
        // The counter only grows, so this never reports the time as up; it merely counts how often
        // it was asked.
        StatementDeadline frist(*link, [&] { return ++gefragt < 0; });
        EXPECT_EQ(link->scalar(lang).toLongLong(), 400000);
        EXPECT_GT(gefragt, 3);
        EXPECT_FALSE(frist.stopped());
    }
    EXPECT_EQ(count(link, "tblBelegung"), 2);
}

// A read under a deadline while another workstation holds the file: the
// wait for its lock asks the deadline too and is given up once the time is
// up (here: the third question), the read fails as busy; once the deadline
// ended, the connection waits as usual again and reads when the file is free.
TEST_F(DbTest, DeadlineEndsTheWaitForAnotherWorkstationsLock)
{
    makeDatabaseSet();
    auto link = ws().openLinkDatabase(file("Loka1.mdb"), kPw);
    // A bare SQLite handle outside the workspace plays the other workstation, since the test needs
    // a lock that the workspace knows nothing about.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file("Zentra1.mdb")).constData(), &h, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const QByteArray pw = QString(kPw).toUtf8();
    // The key has to be set before the first access to the file; without it, beginning the
    // transaction below could not read the encrypted pages.
    sqlite3_key(h, pw.constData(), int(pw.size()));
    ASSERT_EQ(sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    int fragen = 0;
    {
        StatementDeadline frist(*link, [&] { return ++fragen >= 3; });
        try {
            link->scalar("SELECT COUNT(*) FROM tblBelegung");
            ADD_FAILURE() << "read past another workstation's lock";
        } catch (const DbError& e) {
            // The wait that was given up is reported as Locked, the kind for a busy file, although
            // it was the deadline that ended it; stopped() tells the two apart.
            EXPECT_EQ(e.kind(), ErrorKind::Locked);
        }
        EXPECT_TRUE(frist.stopped());
        EXPECT_EQ(fragen, 3);
    }
    // The usual wait again: another workstation's commit is waited for.
    QThread* frei = QThread::create([h] {
        QThread::msleep(50);
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    frei->start();
    EXPECT_EQ(count(link, "tblBelegung"), 2);
    // The thread still uses the handle, and a QThread must not be deleted while it runs, so
    // waiting comes before both the delete and the close.
    frei->wait();
    delete frei;
    sqlite3_close_v2(h);
}
