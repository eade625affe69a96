// Tabwandel's schema operations, each twice on real files: what it changes,
// what it logs, how it fails; the retype killed midway.
#include "tests/tabwandel/TabwandelFixture.h"

#include "tests/support/Arbeitsplaetze.h"

#include <QThread>
#include <cstdio>

using namespace kv;
using namespace kv::tabwandel;
using namespace kvtest;
using kv::test::ArbeitsplaetzeStarten;
using kv::test::NachMarkeAbbrechen;

namespace {

// Runs the operations of clsTabFelder on the fixture's database files and then checks the outcome
// on several sides: the schema and values read back, the progress log, the messages collected by
// TestAnswers, and ErfolgLos. The log and the message list both grow from call to call, so a test
// empties the log before a new step and counts messages cumulatively. The tests around
// KindprozessTabwandel belong together: one is the child process that halts inside the retype, the
// other starts it, kills it and inspects the file.
class TabFelder : public TabwandelFixture {
protected:
    // The base class has to run first, since it sets up the database set and resets the tool's
    // state. The password is kept because the operations under test take it as an argument and
    // open the file themselves.
    void SetUp() override
    {
        TabwandelFixture::SetUp();
        pw = databasePassword();
    }

    // tbX with a Text(50) short text over a value, Null and "", indexed.
    void kuerzeltabelle()
    {
        // The table is built through the engine's own definitions, so that the field carries a
        // declared size of 50 for the retype to find. Neither field sets a zero-length rule here.
        db::Database& z = zentral();
        db::TableDef t;
        t.name = QStringLiteral("tbX");
        db::FieldDef id;
        id.name = QStringLiteral("ID");
        id.type = db::FieldType::Long;
        id.autoIncrement = true;
        db::FieldDef k;
        k.name = QStringLiteral("Kuerzel");
        k.size = 50;
        t.fields << id << k;
        t.indexes << db::IndexDef{QStringLiteral("KuerzelIdx"), {QStringLiteral("Kuerzel")}, false, false};
        z.createTable(t);
        // ID counts up in insertion order, so ORDER BY ID later returns the value, then Null, then
        // the empty text. The row checks of the retype test rely on that order.
        z.execute(QStringLiteral("INSERT INTO tbX (Kuerzel) VALUES ('Meier 3'), (NULL), ('')"));
    }

    QString pw;
    clsTabFelder tf;
};

TEST_F(TabFelder, AnfuegenZweimalUndAufFehlenderTabelle)
{
    TestAnswers antworten;
    // The second call differs in the case of both names and asks for another type. It has to count
    // as the same field and leave it alone, so Foo keeps the Text(20) of the first call. The third
    // passes a size of 20 with a Long.
    tf.Anfuegen(pfade.central, QStringLiteral("tblBelegung"), QStringLiteral("Foo"), typ::Text, 20, false, pw);
    tf.Anfuegen(pfade.central, QStringLiteral("TBLBELEGUNG"), QStringLiteral("FOO"), typ::Memo, 0, true, pw);
    tf.Anfuegen(pfade.central, QStringLiteral("tblBelegung"), QStringLiteral("Bar"), typ::Long, 20, false, pw);
    // A step that finishes without failing logs two lines, its message and the file's path. The
    // message repeats the caller's spelling, hence FOO. The blank after "angelegt." is part of the
    // text, while "vorhanden." has none, and the comparison is exact.
    EXPECT_EQ(logzeilen(), QStringList({"    Feld Foo wurde neu angelegt. ", pfade.central,
                                        "    Feld FOO war schon vorhanden.", pfade.central,
                                        "    Feld Bar wurde neu angelegt. ", pfade.central}));
    const db::FieldInfo foo = zentral().fieldInfo(QStringLiteral("tblBelegung"), QStringLiteral("Foo"));
    EXPECT_EQ(foo.type, db::FieldType::Text);
    EXPECT_EQ(foo.size, 20);
    EXPECT_FALSE(foo.allowZeroLength);
    // A long field takes neither size nor zero-length rule.
    EXPECT_EQ(zentral().fieldInfo(QStringLiteral("tblBelegung"), QStringLiteral("Bar")).type, db::FieldType::Long);
    EXPECT_TRUE(antworten.shown().isEmpty());
    EXPECT_FALSE(tf.ErfolgLos);

    // The log is emptied so that the next comparison sees the failure alone. ErfolgLos is still
    // false at this point, so the check further down shows that this one call set it.
    Fortschritt().leeren();
    // The call returns true although the step fails. The failure shows in ErfolgLos, in the log
    // and in the message, so the return value must not be read as success.
    EXPECT_TRUE(
        tf.Anfuegen(pfade.central, QStringLiteral("tbFehlt"), QStringLiteral("Foo"), typ::Long, 0, true, pw));
    // A failed step logs a line of dots under "Fehler" and then its message, without the file's
    // path that follows the other outcomes.
    EXPECT_EQ(logzeilen(),
              QStringList({"    Fehler .......................", "    Feld Foo konnte nicht angelegt werden."}));
    EXPECT_TRUE(tf.ErfolgLos);
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_TRUE(antworten.shown()[0].text.contains(QStringLiteral("tbFehlt")));
    // The message closes with a comma and the error number, here the one for a table that does not
    // exist. Checking only the ending leaves the wording before it free to change.
    EXPECT_TRUE(antworten.shown()[0].text.endsWith(QStringLiteral(", 3078")));
    EXPECT_EQ(antworten.shown()[0].style, MsgStyle(MsgButtons::OK));
}

// A missing file and a wrong password name the file; a read-only file
// (opened for reading only, also for root, whom the system would let write
// it) refuses the step with the engine's message and stays as it was.
TEST_F(TabFelder, FehlendeDateiFalschesKennwortUndSchreibschutz)
{
    TestAnswers antworten;
    tf.Anfuegen(ordner + QStringLiteral("/Weg.mdb"), QStringLiteral("tblBelegung"), QStringLiteral("Foo"), typ::Long,
                0, true, pw);
    tf.Anfuegen(pfade.central, QStringLiteral("tblBelegung"), QStringLiteral("Foo"), typ::Long, 0, true,
                QStringLiteral("falsch"));
    // Each of the two failed calls shows exactly one message, in call order: index 0 is the
    // missing file, index 1 the wrong password. An ASSERT is needed here because the lines below
    // index into the list.
    ASSERT_EQ(antworten.shown().size(), 2);
    EXPECT_TRUE(antworten.shown()[0].text.contains(QStringLiteral("Weg.mdb")));
    EXPECT_TRUE(antworten.shown()[0].text.endsWith(QStringLiteral(", 3024")));
    EXPECT_TRUE(antworten.shown()[1].text.contains(QStringLiteral("Zentral.mdb")));
    EXPECT_FALSE(zentral().fieldExists(QStringLiteral("tblBelegung"), QStringLiteral("Foo")));

    // The connections are closed before the bytes are read and the rights taken away. A file
    // handle that is already open keeps its write access on Unix whatever the permissions become,
    // so the step has to open the file afresh to meet the protection.
    db::Workspace::instance().closeAll();
    QFile datei(pfade.central);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray vorher = datei.readAll();
    datei.close();
    // The former rights are remembered so that they can be put back at the end of the test, before
    // the file is opened again for the last check.
    const QFileDevice::Permissions rechte = datei.permissions();
    ASSERT_TRUE(datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    Fortschritt().leeren();
    EXPECT_TRUE(
        tf.Anfuegen(pfade.central, QStringLiteral("tblBelegung"), QStringLiteral("Foo"), typ::Long, 0, true, pw));
    EXPECT_TRUE(tf.ErfolgLos);
    // The collector still holds the two messages from the start of the test, so the refused write
    // is the third one and is found at index 2.
    ASSERT_EQ(antworten.shown().size(), 3);
    EXPECT_TRUE(antworten.shown()[2].text.startsWith(
        QStringLiteral("Auf die Datenbankdatei kann nicht geschrieben werden: Die Datei ist schreibgeschützt")))
        << antworten.shown()[2].text.toStdString();
    EXPECT_EQ(logzeilen(),
              QStringList({"    Fehler .......................", "    Feld Foo konnte nicht angelegt werden."}));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // The whole file is compared byte by byte, which is stricter than asking for the field: even a
    // changed header or an extra page would show.
    EXPECT_EQ(datei.readAll(), vorher);
    datei.close();
    ASSERT_TRUE(datei.setPermissions(rechte));
    EXPECT_FALSE(zentral().fieldExists(QStringLiteral("tblBelegung"), QStringLiteral("Foo")));
}

TEST_F(TabFelder, FeldNameAendern)
{
    TestAnswers antworten;
    const QString tab = QStringLiteral("tbRePosten");
    // Both names there (a current file), neither, then only the source.
    EXPECT_FALSE(tf.FeldNameAendern(pfade.central, tab, QStringLiteral("BemerkungPo"),
                                    QStringLiteral("BemerkungPo1"), pw));
    EXPECT_FALSE(tf.FeldNameAendern(pfade.central, tab, QStringLiteral("Gibts"), QStringLiteral("Gibts1"), pw));
    // The source name is given in capitals while the field is called ArtikelPo, so the lookup has
    // to ignore case. The log again shows the name as it was passed in.
    EXPECT_TRUE(tf.FeldNameAendern(pfade.central, tab, QStringLiteral("ARTIKELPO"), QStringLiteral("Artikel2"), pw));
    EXPECT_EQ(logzeilen(), QStringList({"    Feld BemerkungPo wurde bereits geändert.", pfade.central,
                                        "    Feld Gibts wurde bereits geändert.", pfade.central,
                                        "    Feld ARTIKELPO wurde geändert. ", pfade.central}));
    EXPECT_TRUE(zentral().fieldExists(tab, QStringLiteral("Artikel2")));
    EXPECT_FALSE(zentral().fieldExists(tab, QStringLiteral("ArtikelPo")));
    EXPECT_FALSE(tf.ErfolgLos);
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(TabFelder, FeldGroesseAendernBehaeltWerteIndexUndTrigger)
{
    kuerzeltabelle();
    TestAnswers antworten;
    // The arguments name the size before and after, 50 and 255, and the name under which the old
    // field stays behind. The retype is a rename followed by a new field under the old name, into
    // which the values are copied.
    tf.FeldGroesseAendern(pfade.central, QStringLiteral("tbX"), QStringLiteral("Kuerzel"), 50, 255, pw,
                          QStringLiteral("Kuerzel_alt"), typ::Text);
    // The order of the log entries mirrors the steps: first the old field is moved out of the way,
    // then the new one is created. Both entries belong to the one call.
    EXPECT_EQ(logzeilen(), QStringList({"    Feld Kuerzel wurde geändert. ", pfade.central,
                                        "    Feld Kuerzel wurde neu angelegt. ", pfade.central}));
    db::Database& z = zentral();
    const db::FieldInfo neu = z.fieldInfo(QStringLiteral("tbX"), QStringLiteral("Kuerzel"));
    EXPECT_EQ(neu.size, 255);
    EXPECT_FALSE(neu.allowZeroLength);
    // Both fields are read side by side, the new one as column 0 and the one kept under
    // Kuerzel_alt as column 1, so each row shows what was copied and what the original still
    // holds.
    db::Recordset rs = z.openRecordset(QStringLiteral("SELECT Kuerzel, Kuerzel_alt FROM tbX ORDER BY ID"));
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.field(0).toString(), "Meier 3");
    EXPECT_EQ(rs.field(1).toString(), "Meier 3");
    rs.moveNext();
    EXPECT_TRUE(rs.field(0).isNull());
    EXPECT_TRUE(rs.field(1).isNull());
    rs.moveNext();
    EXPECT_TRUE(rs.field(0).isNull());  // "" is no value of the new field
    EXPECT_EQ(rs.field(1).value(), QVariant(QString()));
    // The index went with the values.
    const QList<db::IndexDef> ix = z.indexesOf(QStringLiteral("tbX"));
    // Exactly one index may be left, under its old name and on the new field. A rename that
    // carried the index along would leave it pointing to Kuerzel_alt instead.
    ASSERT_EQ(ix.size(), 1);
    EXPECT_EQ(ix[0].name, "KuerzelIdx");
    EXPECT_EQ(ix[0].fields, QStringList{QStringLiteral("Kuerzel")});
    EXPECT_FALSE(tf.ErfolgLos);

    // A second call finds the size and does nothing.
    Fortschritt().leeren();
    // Kuerzel_alt still exists from the first call. A run that did not stop at the size already
    // reached would try to rename onto a name that is taken.
    tf.FeldGroesseAendern(pfade.central, QStringLiteral("tbX"), QStringLiteral("Kuerzel"), 50, 255, pw,
                          QStringLiteral("Kuerzel_alt"), typ::Text);
    EXPECT_EQ(Fortschritt().text(), "");
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(TabFelder, NeubauDerReservierungenBehaeltTriggerUndTeilindex)
{
    db::Database& z = zentral();
    // The short text of an old file: Text(50) without its unique index.
    z.dropIndex(QStringLiteral("tblBelegung"), QStringLiteral("KUERZEL"));
    db::FieldDef alt;
    alt.name = QStringLiteral("Kürzel");
    alt.size = 50;
    z.changeField(QStringLiteral("tblBelegung"), QStringLiteral("Kürzel"), alt);
    TestAnswers antworten;
    tf.FeldGroesseAendern(pfade.central, QStringLiteral("tblBelegung"), QStringLiteral("Kürzel"), 50, 255, pw,
                          QStringLiteral("Kuerzel_alt"), typ::Text);
    // This rename works on a second table on purpose: it is the one with the partial index checked
    // below, while the retype above concerns the table with the triggers.
    tf.FeldNameAendern(pfade.central, QStringLiteral("tbRechnungen"), QStringLiteral("Zahlart"),
                       QStringLiteral("Zahlart2"), pw);
    db::Database& d = zentral();
    EXPECT_EQ(d.fieldInfo(QStringLiteral("tblBelegung"), QStringLiteral("Kürzel")).size, 255);
    // Both triggers are looked up by name in the stored schema. A rebuild that recreates only
    // fields and indexes would lose them without any error, so their absence has to be asked for
    // explicitly.
    for (const char* trigger : {"tblBelegung_Aufenthaltstage_neu", "tblBelegung_Aufenthaltstage_geaendert"})
        EXPECT_FALSE(d.schemaObjectSql(QStringLiteral("tblBelegung"), QStringLiteral("trigger"),
                                       QString::fromLatin1(trigger))
                         .isEmpty())
            << trigger;
    // The condition is looked for in the index's SQL text, because an index recreated from its
    // field list alone would exist under the same name but cover the rows without a date as well.
    EXPECT_TRUE(d.schemaObjectSql(QStringLiteral("tbRechnungen"), QStringLiteral("index"),
                                  QStringLiteral("tbRechnungen.BezahltDatumRe"))
                    .contains(QStringLiteral("WHERE BezahltDatumRe IS NOT NULL")));
    // The trigger still works.
    d.execute(QStringLiteral("INSERT INTO tblBelegung (Von, Bis, Kürzel) VALUES ('2026-01-01', '2026-01-04', 'A')"));
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT Aufenthaltstage FROM tblBelegung")).toInt(), 3);
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(TabFelder, FeldGroesseAendernFehlerRolltZurueck)
{
    kuerzeltabelle();
    // A value of 40 characters fits the present size of 50 but not the 10 asked for below, so the
    // retype fails on the data and not on its arguments.
    zentral().execute(QStringLiteral("INSERT INTO tbX (Kuerzel) VALUES (?)"), {QString(40, u'x')});
    TestAnswers antworten;
    // Too short for a value: nothing changes, the failure is logged.
    tf.FeldGroesseAendern(pfade.central, QStringLiteral("tbX"), QStringLiteral("Kuerzel"), 50, 10, pw,
                          QStringLiteral("Kuerzel_alt"), typ::Text);
    EXPECT_TRUE(tf.ErfolgLos);
    EXPECT_EQ(logzeilen(),
              QStringList({"    Fehler .......................", "    Feld Kuerzel konnte nicht geändert werden."}));
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_TRUE(antworten.shown()[0].text.endsWith(QStringLiteral(", 3163")));
    // The size, the absence of Kuerzel_alt and the surviving value together show that the rename
    // was undone too. A rollback of the copy alone would leave the table with the old field under
    // its other name.
    EXPECT_EQ(zentral().fieldInfo(QStringLiteral("tbX"), QStringLiteral("Kuerzel")).size, 50);
    EXPECT_FALSE(zentral().fieldExists(QStringLiteral("tbX"), QStringLiteral("Kuerzel_alt")));
    EXPECT_EQ(zentral().scalar(QStringLiteral("SELECT COUNT(*) FROM tbX WHERE Kuerzel = 'Meier 3'")).toInt(), 1);
}

TEST_F(TabFelder, GetUniqueAendern)
{
    TestAnswers antworten;
    // Nummer is a plain number field with values that do not start at 1 and have a gap, 7 and 9,
    // so that kept values and newly drawn ones can be told apart.
    zentral().execute(QStringLiteral("CREATE TABLE tbY (Name VARCHAR(20), Nummer INTEGER)"));
    zentral().execute(QStringLiteral("INSERT INTO tbY VALUES ('a', 7), ('b', 9)"));
    // The three calls are a change with another spelling, a repeat on the field already changed,
    // and a missing field. All return true. The repeat logs the same success text as the first,
    // and the missing field logs its own text with the path but does not set ErfolgLos.
    EXPECT_TRUE(tf.GetUniqueAendern(pfade.central, QStringLiteral("tbY"), QStringLiteral("NUMMER"), pw));
    EXPECT_TRUE(tf.GetUniqueAendern(pfade.central, QStringLiteral("tbY"), QStringLiteral("Nummer"), pw));
    EXPECT_TRUE(tf.GetUniqueAendern(pfade.central, QStringLiteral("tbY"), QStringLiteral("Fehlt"), pw));
    EXPECT_EQ(logzeilen(), QStringList({"    Feld NUMMER wurde geändert. ", pfade.central,
                                        "    Feld Nummer wurde geändert. ", pfade.central,
                                        "    Feld Fehlt konnte nicht geändert werden.", pfade.central}));
    EXPECT_FALSE(tf.ErfolgLos);
    db::Database& z = zentral();
    EXPECT_TRUE(z.fieldInfo(QStringLiteral("tbY"), QStringLiteral("Nummer")).autoIncrement);
    z.execute(QStringLiteral("INSERT INTO tbY (Name) VALUES ('c')"));
    // The counter continues after the largest value present, 9, so the new row gets 10. The next
    // check makes sure that the old rows kept their numbers.
    EXPECT_EQ(z.scalar(QStringLiteral("SELECT Nummer FROM tbY WHERE Name = 'c'")).toInt(), 10);
    EXPECT_EQ(z.scalar(QStringLiteral("SELECT Nummer FROM tbY WHERE Name = 'a'")).toInt(), 7);
}

TEST_F(TabFelder, NeueTabelleWirdAngelegtUndVerknuepft)
{
    TestAnswers antworten;
    // The second pass finds the table and its key and only says so, but it links the table again.
    // Each pass therefore logs three lines, six in all.
    for (int i = 0; i < 2; ++i)
        tf.NeueTabelle(pfade.central, QStringLiteral("tbNeu"), pw, typ::Long, QStringLiteral("IDNeu"), true);
    EXPECT_EQ(logzeilen(), QStringList({"    Tabelle tbNeu wurde neu angelegt.", "    Feld IDNeu wurde angefügt.",
                                        "    Tabelle tbNeu wurde neu verknüpft.",
                                        "    Tabelle tbNeu war schon vorhanden.", "    Feld IDNeu war schon vorhanden.",
                                        "    Tabelle tbNeu wurde neu verknüpft."}));
    EXPECT_TRUE(zentral().fieldInfo(QStringLiteral("tbNeu"), QStringLiteral("IDNeu")).autoIncrement);
    // Usable through the link database at once, linked to the central file.
    db::Database& l = link();
    // No value is given for any field, so the key has to come from the counter. It also shows that
    // the new link can be written through, not only read.
    l.execute(QStringLiteral("INSERT INTO tbNeu DEFAULT VALUES"));
    EXPECT_EQ(l.scalar(QStringLiteral("SELECT IDNeu FROM tbNeu")).toInt(), 1);
    bool gefunden = false;
    for (const db::LinkInfo& li : l.links())
        if (li.name == QLatin1String("tbNeu")) {
            gefunden = true;
            EXPECT_EQ(li.role, db::LinkRole::Central);
        }
    EXPECT_TRUE(gefunden);

    // A table of the main file is a main link; a text key is Text(50).
    Fortschritt().leeren();
    // The last argument is false this time, which leaves the key without a counter, as the check
    // of autoIncrement below confirms.
    tf.NeueTabelle(pfade.main, QStringLiteral("tbText"), pw, typ::Text, QStringLiteral("Art"), false);
    const db::FieldInfo art = datei(pfade.main).fieldInfo(QStringLiteral("tbText"), QStringLiteral("Art"));
    EXPECT_EQ(art.size, kStandardTextgroesse);
    EXPECT_FALSE(art.allowZeroLength);
    EXPECT_FALSE(art.autoIncrement);
    for (const db::LinkInfo& li : link().links()) {
        if (li.name == QLatin1String("tbText")) {
            EXPECT_EQ(li.role, db::LinkRole::Main);
        }
    }
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(TabFelder, NeueTabelleDerBeispieldatenbankBleibtUnverknuepft)
{
    TestAnswers antworten;
    tf.NeueTabelle(pfade.sample, QStringLiteral("tbSp"), pw, typ::Long, QStringLiteral("IDSp"), true);
    // The sample file of instance 1.
    const QString beispie1 = ordner + QStringLiteral("/Beispie1.mdb");
    // QFile::copy does not overwrite an existing file and returns false, so a leftover copy has to
    // go first.
    QFile::remove(beispie1);
    ASSERT_TRUE(QFile::copy(pfade.sample, beispie1));
    // The tool's state is pointed at the copy before the call, as it would be for an instance that
    // works with a sample file of its own.
    Tw().PfadBeispiel = beispie1;
    tf.NeueTabelle(beispie1, QStringLiteral("tbSp2"), pw, typ::Long, QStringLiteral("IDSp"), true);
    // The log has not been emptied since the start, so this one check covers both calls. The loop
    // over the links then confirms it in the link database itself.
    EXPECT_FALSE(Fortschritt().text().contains(QStringLiteral("verknüpft")));
    for (const db::LinkInfo& li : link().links())
        EXPECT_TRUE(li.name != QLatin1String("tbSp") && li.name != QLatin1String("tbSp2")) << li.name.toStdString();
    // The name is compared without regard to case, and the folder does not matter.
    EXPECT_TRUE(IstBeispieldatenbank(QStringLiteral("/x/BEISPIEL.MDB")));
    EXPECT_FALSE(IstBeispieldatenbank(QStringLiteral("/x/Zentral.mdb")));
}

TEST_F(TabFelder, CreateIndexX)
{
    TestAnswers antworten;
    // The first pass creates both indexes, the second finds them. The log therefore holds two
    // lines of creation followed by two that report them as present, and these are indented by one
    // blank more and have two blanks before the index name.
    for (int i = 0; i < 2; ++i) {
        tf.CreateIndexX(pfade.central, QStringLiteral("tbErgebnisMarker"), QStringLiteral("Primary key"),
                        QStringLiteral("IDErgebnisMarker"), QString(), pw, true, true);
        tf.CreateIndexX(pfade.central, QStringLiteral("tbKlasse"), QStringLiteral("Primary key"),
                        QStringLiteral("IDKlasse"), QString(), pw, true, true);
    }
    EXPECT_EQ(logzeilen(), QStringList({"    Für die Tabelle tbErgebnisMarker wurde der Index Primary key erstellt.",
                                        "    Für die Tabelle tbKlasse wurde der Index Primary key erstellt.",
                                        "     Der Index  Primary key für die Tabelle tbErgebnisMarker war schon vorhanden.",
                                        "     Der Index  Primary key für die Tabelle tbKlasse war schon vorhanden."}));
    EXPECT_FALSE(tf.ErfolgLos);
    EXPECT_TRUE(antworten.shown().isEmpty());

    // Duplicate values: the unique index is missing, which is a failure.
    Fortschritt().leeren();
    // The two values differ only in case. They still count as duplicates, so the comparison behind
    // the unique index ignores case.
    zentral().execute(QStringLiteral("INSERT INTO tbKlasse (Klasse) VALUES ('A'), ('a')"));
    tf.CreateIndexX(pfade.central, QStringLiteral("tbKlasse"), QStringLiteral("Klasse"), QStringLiteral("Klasse"),
                    QString(), pw, false, true);
    EXPECT_EQ(logzeilen(),
              QStringList({"     Fehler...................................",
                           "     Der Index  Klasse für die Tabelle tbKlasse konnte nicht angelegt werden."}));
    EXPECT_TRUE(tf.ErfolgLos);
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_TRUE(antworten.shown()[0].text.endsWith(QStringLiteral(", 3022")));
    // A failed creation must leave no index behind, otherwise a later call would report it as
    // already present.
    EXPECT_FALSE(zentral().indexExists(QStringLiteral("tbKlasse"), QStringLiteral("Klasse")));
    // Two fields.
    Fortschritt().leeren();
    // The duplicates are still in the table, but this index is not asked to be unique and so is
    // created. The fields must come back in the order in which they were passed.
    tf.CreateIndexX(pfade.central, QStringLiteral("tbKlasse"), QStringLiteral("Zwei"), QStringLiteral("Klasse"),
                    QStringLiteral("KlasseBemerkung"), pw, false, false);
    QStringList felder;
    for (const db::IndexDef& ix : zentral().indexesOf(QStringLiteral("tbKlasse")))
        if (ix.name == QLatin1String("Zwei"))
            felder = ix.fields;
    EXPECT_EQ(felder, QStringList({QStringLiteral("Klasse"), QStringLiteral("KlasseBemerkung")}));
}

TEST_F(TabFelder, DatenKopierenUndFreieNummern)
{
    db::Database& z = zentral();
    // Templates without a drawn number, as an old file has them.
    z.execute(QStringLiteral("DROP TABLE tbArtKategorie"));
    z.execute(QStringLiteral("CREATE TABLE tbArtKategorie (ArtKategorie VARCHAR(50), IDArtKategorie INTEGER, "
                             "Bem_ArtKategorie1 VARCHAR(255), Bem_ArtKategorie LONGTEXT)"));
    // Numbers 1 and 3 are taken and three rows have none. The remarks cover a text, Null and an
    // empty text, so the copying is tried on each kind of content.
    z.execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie, IDArtKategorie, Bem_ArtKategorie1) VALUES "
                             "('a', 1, 'eins'), ('b', NULL, 'zwei'), ('c', 3, NULL), ('d', NULL, ''), ('e', NULL, 'x')"));
    z.execute(QStringLiteral("INSERT INTO tbRePosten (ArtikelPo, BemerkungPo1) VALUES ('a', 'Bemerkung')"));
    TestAnswers antworten;
    tf.DatenKopieren();
    tf.DatenKopieren1();
    db::Database& d = zentral();
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT BemerkungPo FROM tbRePosten")).toString(), "Bemerkung");
    QStringList nummern;
    for (db::Recordset rs = d.openRecordset(QStringLiteral(
             "SELECT ArtKategorie, IDArtKategorie, Bem_ArtKategorie FROM tbArtKategorie ORDER BY ArtKategorie"));
         !rs.eof(); rs.moveNext())
        nummern << rs.field(0).toString() + u'=' + rs.field(1).toString() + u'/' + rs.field(2).toString();
    // Rows without a number take the free ones in turn: b fills the gap with 2, d gets 4 because 3
    // is taken, and e gets 5. The remarks of c and d both read as empty text here, since toString
    // turns Null into an empty string.
    EXPECT_EQ(nummern, QStringList({"a=1/eins", "b=2/zwei", "c=3/", "d=4/", "e=5/x"}));
    EXPECT_TRUE(antworten.shown().isEmpty());
    EXPECT_TRUE(Fortschritt().text().isEmpty());

    // A failure is shown only.
    d.execute(QStringLiteral("DROP TABLE tbRePosten"));
    // With its table gone DatenKopieren cannot succeed. Unlike the field operations it neither
    // sets ErfolgLos nor writes to the log, so the message is the only sign of the failure.
    tf.DatenKopieren();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_FALSE(tf.ErfolgLos);
    EXPECT_TRUE(Fortschritt().text().isEmpty());
}

TEST_F(TabFelder, BestaetigungsNummern)
{
    db::Database& z = zentral();
    // The rows differ in IST_Rechnung, and one has Null there. All counters start at 0, so a
    // counter that stays 0 marks an invoice that was passed over.
    z.execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IST_Rechnung, BesZaehler) VALUES "
                             "(1, 'R', 0), (2, 'B', 0), (3, NULL, 0), (4, 'Y', 0), (5, 'A', 0)"));
    tf.BestaetigungsNummernErgaenzen(pfade.central);
    QStringList z2;
    for (db::Recordset rs = zentral().openRecordset(QStringLiteral("SELECT BesZaehler FROM tbRechnungen ORDER BY ReNummer"));
         !rs.eof(); rs.moveNext())
        z2 << rs.field(0).toString();
    // R and Y keep 0, while B, A and the Null row receive their own ReNummer. Null needs care in
    // such a selection: in SQL a comparison with Null is not true, so a plain "not equal" would
    // skip row 3.
    EXPECT_EQ(z2, QStringList({"0", "2", "3", "0", "5"}));
}

// Run in a process of its own by the test below: FeldGroesseAendern that
// stops at its mark inside the transaction.
TEST(KindprozessTabwandel, FeldGroesseAendern)
{
    const QByteArray zentralPfad = qgetenv("KV_TEST_ZENTRAL");
    if (zentralPfad.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    const QByteArray marke = qgetenv("KV_TEST_MARKE");
    // The hook receives the name of the place reached and returns at once unless it is the one
    // asked for. The mark is captured by value because the hook is stored outside this test's
    // body.
    clsTabFelder::Haken() = [marke](const char* stelle) {
        if (marke != stelle)
            return;
        std::printf("halte\n");
        // Output to a pipe is buffered, and the process never gets to a normal end. Without the
        // flush the line would stay in the buffer and not reach the parent.
        std::fflush(stdout);
        // The endless wait keeps the transaction open until the process is killed, so neither a
        // commit nor an orderly rollback can happen.
        for (;;)
            QThread::sleep(1);
    };
    kv::test::GemeinsamerStart();
    clsTabFelder tf;
    tf.FeldGroesseAendern(QString::fromUtf8(zentralPfad), QStringLiteral("tbX"), QStringLiteral("Kuerzel"), 50, 255,
                          databasePassword(), QStringLiteral("Kuerzel_alt"), typ::Text);
}

TEST_F(TabFelder, AbgebrochenesFeldGroesseAendernLaesstDasFeldWieVorher)
{
    kuerzeltabelle();
    // The two marks stand for two states inside the transaction: the old field already renamed,
    // and the new field already created as well. Each pass starts from the untouched table, which
    // the checks of the pass before have confirmed.
    for (const char* marke : {"umbenannt", "angelegt"}) {
        SCOPED_TRACE(marke);
        // The parent gives up its own connections first, so that the child works on the file alone
        // and the checks afterwards open it anew.
        db::Workspace::instance().closeAll();
        const auto kinder = ArbeitsplaetzeStarten(
            QStringLiteral("KindprozessTabwandel.FeldGroesseAendern"), pfade.link,
            {{{QStringLiteral("KV_TEST_ZENTRAL"), pfade.central}, {QStringLiteral("KV_TEST_MARKE"), QString::fromLatin1(marke)}}});
        ASSERT_TRUE(NachMarkeAbbrechen(*kinder.front()));
        db::Database& z = zentral();
        // Opening the file after the kill has to bring back the state before the transaction: the
        // old size, no Kuerzel_alt, the value in place and still one index.
        EXPECT_EQ(z.fieldInfo(QStringLiteral("tbX"), QStringLiteral("Kuerzel")).size, 50);
        EXPECT_FALSE(z.fieldExists(QStringLiteral("tbX"), QStringLiteral("Kuerzel_alt")));
        EXPECT_EQ(z.scalar(QStringLiteral("SELECT COUNT(*) FROM tbX WHERE Kuerzel = 'Meier 3'")).toInt(), 1);
        EXPECT_EQ(z.indexesOf(QStringLiteral("tbX")).size(), 1);
    }
    // The next run does it whole.
    TestAnswers antworten;
    // The hook is empty in this process, so the call runs through. It can only succeed if the
    // killed runs left nothing in its way, such as a field called Kuerzel_alt.
    tf.FeldGroesseAendern(pfade.central, QStringLiteral("tbX"), QStringLiteral("Kuerzel"), 50, 255, pw,
                          QStringLiteral("Kuerzel_alt"), typ::Text);
    EXPECT_EQ(zentral().fieldInfo(QStringLiteral("tbX"), QStringLiteral("Kuerzel")).size, 255);
    EXPECT_EQ(zentral().scalar(QStringLiteral("SELECT COUNT(*) FROM tbX WHERE Kuerzel = 'Meier 3'")).toInt(), 1);
}

} // namespace
