// Tabwandel's schema step lists on real database sets: an old set brought to
// the definition in one run, a second run that changes nothing, values that
// survive the renames and retypes, a killed run finished by the next one,
// the standard VAT rate and the address categories.
#include "tests/tabwandel/AlterSatz.h"
#include "tests/tabwandel/TabwandelFixture.h"

#include "tests/support/Arbeitsplaetze.h"

#include "tabwandel/Schrittlisten.h"
#include "tabwandel/clsDaten.h"

#include <QProcess>
#include <QThread>
#include <cstdio>

using namespace kv;
using namespace kv::tabwandel;
using namespace kvtest;

namespace {

// Checks the step lists by their outcome: a test prepares a file set, calls
// DatenbankenAktualisieren in this process, then reads rows, fields, indexes and log lines back.
// The usual order is alt(), which rebuilds the set, then the rows, then the run, then werte() and
// unterschiede(). The KindprozessTabwandel tests are the other half of two tests here: started as
// child processes with environment variables, they report through printed marks and skip
// themselves otherwise. The hook in clsTabFelder::Haken() is shared by the whole process and stops
// or observes a run between two steps. The second fixture, StandardMwst, calls clsDaten directly
// without a run.
class Schrittlisten : public TabwandelFixture {
protected:
    void SetUp() override
    {
        TabwandelFixture::SetUp();
        // Set after the base SetUp and put back before the base TearDown, so the base fixture does
        // both its parts around the changed flag. The flag is not a member of the test object, so
        // without the reset the value would stay for the tests that follow in this process.
        EigeneSchrittliste() = false;
    }
    void TearDown() override
    {
        EigeneSchrittliste() = true;
        TabwandelFixture::TearDown();
    }
    QStringList aenderungen() const
    {
        // Picks the log lines that report something created or an error, so an empty list stands
        // for a run that had nothing to do. Lines saying "wurde geändert" are not collected; a
        // test that cares about those has to look for them itself.
        QStringList out;
        for (const QString& z : logzeilen())
            if (z.contains(QStringLiteral("wurde neu angelegt")) || z.contains(QStringLiteral("erstellt"))
                || z.contains(QStringLiteral("Fehler")))
                out << z;
        return out;
    }
    void alt(bool behalten = false)
    {
        // Connections are closed before the files are rebuilt, so this process does not hold the
        // old ones open. Call alt() before inserting rows, because rows put in earlier belong to
        // the set that is being replaced.
        db::Workspace::instance().closeAll();
        AlterSatz::herstellen(pfade, databasePassword(), behalten);
    }
    // Rows whose values the changes must carry.
    void zeilenAlt()
    {
        // The three short texts are the three cases of the copy: a filled one, NULL and an empty
        // string. The empty one matters most, as it is expected as NULL in the new field while the
        // renamed old field keeps the empty string.
        db::Database& z = zentral();
        z.execute(QStringLiteral("INSERT INTO tblBelegung (ID, Von, Bis, Kürzel) VALUES "
                                 "(1, '2020-01-01', '2020-01-03', 'Meier 3'), (2, '2020-01-01', '2020-01-02', NULL), "
                                 "(3, '2020-02-01', '2020-02-05', '')"));
        datei(pfade.main).execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung, Master) "
                                                 "VALUES (7, 1, 1), (7, 2, 0)"));
    }
    // Turns each row into one text with its values joined by "|". NULL is written as "<Null>" so
    // that it differs from an empty string: row 3 with a NULL and an empty text reads "3|<Null>|".
    // Queries that can return several rows need an ORDER BY, since the lists are compared in
    // order.
    QStringList werte(db::Database& d, const QString& sql)
    {
        QStringList out;
        for (db::Recordset rs = d.openRecordset(sql); !rs.eof(); rs.moveNext()) {
            QStringList z;
            for (int i = 0; i < rs.fieldCount(); ++i)
                z << (rs.field(i).isNull() ? QStringLiteral("<Null>") : rs.field(i).toString());
            out << z.join(u'|');
        }
        return out;
    }

    // The file compared with the definition: every difference as a line.
    QStringList unterschiede(const QString& pfad, schema::DbFile art, const QSet<QString>& erlaubt)
    {
        db::Database& d = datei(pfad);
        QStringList out;
        // A difference is dropped only if its whole text is in erlaubt, so the allowed entries
        // must match the wording built below to the letter, trailing blanks included. An allowed
        // entry that does not occur is not reported.
        auto melde = [&](const QString& was) {
            if (!erlaubt.contains(was))
                out << was;
        };
        for (const db::TableDef& t : schema::tables(art)) {
            if (!d.tableExists(t.name)) {
                melde(t.name);
                // A missing table is one line; going on would add a line for each of its fields
                // and indexes.
                continue;
            }
            const QList<db::FieldInfo> ist = d.fields(t.name);
            for (const db::FieldDef& f : t.fields) {
                const QString n = t.name + u'.' + f.name;
                const auto it = std::find_if(ist.begin(), ist.end(), [&](const db::FieldInfo& i) {
                    return i.name.compare(f.name, Qt::CaseInsensitive) == 0;
                });
                if (it == ist.end()) {
                    melde(n);
                    continue;
                }
                const bool text = f.type == db::FieldType::Text || f.type == db::FieldType::Memo;
                // The type and the required flag are not compared for fields the definition
                // numbers automatically; for those the Autowert check below decides.
                if (it->type != f.type && !f.autoIncrement)
                    melde(n + QStringLiteral(" Typ"));
                // The definition's size is first converted to the size the file reports for that
                // type, because the declared number alone need not be comparable, for instance
                // with a number field.
                if (it->size != db::jetFieldSize(f.type, f.size))
                    melde(n + QStringLiteral(" Größe"));
                if (text && it->allowZeroLength != f.allowZeroLength)
                    melde(n + QStringLiteral(" Leer"));
                if (it->required != f.required && !f.autoIncrement)
                    melde(n + QStringLiteral(" Pflicht"));
                if (it->autoIncrement != f.autoIncrement)
                    melde(n + QStringLiteral(" Autowert"));
                // A missing default becomes an empty text on both sides, so none in the file and
                // none in the definition are equal. The line ends with the file's value, which is
                // why a default missing in the file reads "Address.OwnerID Vorgabe " with a blank
                // at the end.
                const QString vorgabeSoll = f.defaultValue.isValid() ? f.defaultValue.toString() : QString();
                const QString vorgabeIst = it->defaultValue.isValid() ? it->defaultValue.toString() : QString();
                // A Yes/No field whose default reads "0" in the file passes, for example when the
                // definition names no default and the comparison would be "" against "0".
                if (vorgabeSoll != vorgabeIst && !(f.type == db::FieldType::YesNo && vorgabeIst == QLatin1String("0")))
                    melde(n + QStringLiteral(" Vorgabe ") + vorgabeIst);
            }
            // The opposite direction: fields of the file that the definition does not have. The
            // renamed "_alt" fields turn up here, so the tests have to allow them by name.
            for (const db::FieldInfo& i : ist)
                if (std::none_of(t.fields.begin(), t.fields.end(), [&](const db::FieldDef& f) {
                        return f.name.compare(i.name, Qt::CaseInsensitive) == 0;
                    }))
                    melde(t.name + u'.' + i.name + QStringLiteral(" zuviel"));
            const QList<db::IndexDef> ixIst = d.indexesOf(t.name);
            for (const db::IndexDef& ix : t.indexes) {
                const auto it = std::find_if(ixIst.begin(), ixIst.end(), [&](const db::IndexDef& i) {
                    return i.name.compare(ix.name, Qt::CaseInsensitive) == 0;
                });
                const QString n = t.name + QStringLiteral(" Index ") + ix.name;
                if (it == ixIst.end()) {
                    melde(n);
                    continue;
                }
                // A primary index is unique by nature, even where the definition sets only its
                // primary flag.
                if (it->unique != (ix.unique || ix.primary))
                    melde(n + QStringLiteral(" eindeutig"));
                // Lower-cased copies make the comparison blind to case but not to order: an index
                // over the same fields in another sequence is a difference.
                QStringList a = it->fields, b = ix.fields;
                for (QString& x : a) x = x.toLower();
                for (QString& x : b) x = x.toLower();
                if (a != b)
                    melde(n + QStringLiteral(" Felder"));
            }
            // Beyond the definition's indexes, the file's own (the list's
            // over plain fields show as indexes of the table).
            qsizetype eigene = 0;
            // Object names in this list have the form "table.index", hence the name put together
            // for the comparison. An object counts only if the file really shows it among the
            // table's indexes, so one that is not shown cannot hide a surplus index.
            for (const schema::SchemaObjectDef& o : schema::schemaObjects(art))
                eigene += o.kind == QLatin1String("index") && o.table == t.name
                          && std::any_of(ixIst.begin(), ixIst.end(), [&](const db::IndexDef& i) {
                                 return t.name + u'.' + i.name == o.name;
                             });
            // Compares numbers, not names. With 3 indexes defined and 1 of the file's own, a fifth
            // index is reported, though the line does not say which one it is.
            if (ixIst.size() > t.indexes.size() + eigene)
                melde(t.name + QStringLiteral(" Indizes zuviel"));
        }
        // Only the presence of the object is tested, by its SQL text not being empty; the text
        // itself is not compared with the definition.
        for (const schema::SchemaObjectDef& o : schema::schemaObjects(art))
            if (d.schemaObjectSql(o.table, o.kind, o.name).isEmpty())
                melde(o.name);
        return out;
    }

    // Handed to each run and asked afterwards for ErfolgLos. The test framework builds a new
    // fixture object per test, so nothing carries over from one test to the next.
    clsTabFelder tf;
};

// Uses the fixture's set as it comes, without alt(): a current set must pass through the lists
// with no creation, no error and no message.
TEST_F(Schrittlisten, NeuerSatzBleibtWieErIst)
{
    TestAnswers antworten;
    DatenbankenAktualisieren(tf);
    EXPECT_EQ(aenderungen(), QStringList());
    EXPECT_FALSE(tf.ErfolgLos);
    EXPECT_TRUE(antworten.shown().isEmpty());
    // The sample heading stands between empty lines.
    EXPECT_TRUE(Fortschritt().text().contains(
        QStringLiteral("\r\n    Neue Felder für die Beispieldatenbank:\r\n\r\n    Tabelle tbAdresskategorie")));
}

TEST_F(Schrittlisten, AlterSatzWirdInEinemLaufZurDefinition)
{
    alt();
    zeilenAlt();
    {
        // The inner block ends these answers before the second run sets up its own, so messages of
        // the two runs are counted apart.
        TestAnswers antworten;
        DatenbankenAktualisieren(tf);
        EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'\n').toStdString();
        EXPECT_FALSE(tf.ErfolgLos);
    }
    // The lists are joined to one string and compared with an empty one, so a failure prints the
    // differences themselves. Kuerzel_alt is the old short text field, which stays in the table
    // after its values were copied.
    EXPECT_EQ(unterschiede(pfade.central, schema::DbFile::Central, {QStringLiteral("tblBelegung.Kuerzel_alt zuviel")})
                  .join(QStringLiteral("; "))
                  .toStdString(),
              "");
    EXPECT_EQ(unterschiede(pfade.main, schema::DbFile::Main,
                           {QStringLiteral("tbBlockbuchung.IDBlockbuchung_alt zuviel"),
                            QStringLiteral("tbBlockbuchung.IDBelegung_alt zuviel")})
                  .join(QStringLiteral("; "))
                  .toStdString(),
              "");
    // The sample keeps what its own list does not have.
    QSet<QString> beispielErlaubt{QStringLiteral("tblBelegung.Kürzel_alt zuviel"), QStringLiteral("Address.Inaktiv"),
                                  QStringLiteral("tbZimmernummern.Raucher"),
                                  QStringLiteral("Address.OwnerID Vorgabe "),
                                  QStringLiteral("tbBlockbuchung.IDBlockbuchung Typ"),
                                  QStringLiteral("tbBlockbuchung.IDBlockbuchung Größe"),
                                  QStringLiteral("tbBlockbuchung.IDBelegung Typ"),
                                  QStringLiteral("tbBlockbuchung.IDBelegung Größe"),
                                  // the key fields of the two primary indexes the sample list leaves out
                                  QStringLiteral("tbArtKategorie.ArtKategorie Pflicht"),
                                  QStringLiteral("tbRechnungen_zu_Posten.IDPostenRe Pflicht"),
                                  QStringLiteral("tbRechnungen_zu_Posten.IDBelegung Pflicht")};
    // These indexes may be missing in the sample. The entries are the full texts unterschiede()
    // reports for a missing index, so an index that exists with other fields would still fail the
    // test.
    for (const char* ix : {"tbAdress_zu_Adresskategorie Index Adress_Kategorie", "tbFeiertage Index fDatum",
                           "Address Index AdressNummer", "Address Index Matchcode", "Address Index IDKategorie",
                           "tblBelegung Index GastID", "tblBelegung Index Belegungsart",
                           "tblBelegung Index IDAdressRechnung", "tbAnreden Index Primary key",
                           "tbBewertung Index Primary key", "tbStatus Index Primary key",
                           "tbKreditkarte Index Primary key", "tbErgebnisse Index Primary key",
                           "tbArtKategorie Index ArtKategorie", "tbRechnungen_zu_Posten Index IDPOSTEN_Belegung",
                           "tblBelegung Index KUERZEL"})
        beispielErlaubt.insert(QString::fromUtf8(ix));
    EXPECT_EQ(unterschiede(pfade.sample, schema::DbFile::Sample, beispielErlaubt).join(QStringLiteral("; ")).toStdString(), "");
    // The link list is the definition's, every table by its role.
    QStringList links, soll;
    // Name and role form one text ("z" for central, "h" for the rest), lower-cased and later
    // sorted, so neither spelling nor the order of the links matters, but a table linked to the
    // wrong file does.
    for (const db::LinkInfo& l : link().links())
        links << l.name.toLower() + (l.role == db::LinkRole::Central ? QStringLiteral(" z") : QStringLiteral(" h"));
    for (const db::LinkInfo& l : schema::linksFor(pfade.central, pfade.main))
        soll << l.name.toLower() + (l.role == db::LinkRole::Central ? QStringLiteral(" z") : QStringLiteral(" h"));
    links.sort();
    soll.sort();
    EXPECT_EQ(links, soll);
    // The values went along.
    EXPECT_EQ(werte(zentral(), QStringLiteral("SELECT ID, Kürzel, Kuerzel_alt FROM tblBelegung ORDER BY ID")),
              QStringList({"1|Meier 3|Meier 3", "2|<Null>|<Null>", "3|<Null>|"}));
    // Both rows share block booking 7 and differ in IDBelegung, so the query sorts by that field.
    // Equal values in IDBelegung and IDBelegung_alt show that the retype carried them over.
    EXPECT_EQ(werte(datei(pfade.main),
                    QStringLiteral("SELECT IDBlockbuchung, IDBelegung, IDBelegung_alt FROM tbBlockbuchung ORDER BY IDBelegung")),
              QStringList({"7|1|1", "7|2|2"}));
    // The insert in zeilenAlt() gives no stay length, so the value has to come from the dates: 1
    // to 5 February is 4 days.
    EXPECT_EQ(zentral().scalar(QStringLiteral("SELECT Aufenthaltstage FROM tblBelegung WHERE ID = 3")).toInt(), 4);
    // A payment table made by the run reads through the link database.
    link().execute(QStringLiteral("INSERT INTO tbZahlung (Betrag) VALUES (10)"));
    EXPECT_EQ(link().scalar(QStringLiteral("SELECT COUNT(*) FROM tbZahlung")).toInt(), 1);

    // The second run changes nothing.
    Fortschritt().leeren();
    TestAnswers antworten;
    DatenbankenAktualisieren(tf);
    EXPECT_EQ(aenderungen(), QStringList());
    EXPECT_TRUE(antworten.shown().isEmpty());
    // Asked for separately because aenderungen() does not collect lines of this wording.
    EXPECT_FALSE(Fortschritt().text().contains(QStringLiteral("BemerkungPo wurde geändert")));
}

TEST_F(Schrittlisten, BemerkungenUndNummernDerAltenTabellen)
{
    alt(true);
    db::Database& z = zentral();
    z.execute(QStringLiteral("INSERT INTO tbRePosten (IDRePosten, ArtikelPo, BemerkungPo) VALUES (1, 'a', 'Lang'), "
                             "(2, 'b', NULL)"));
    // Numbers 1 and 3 are given and three rows have none. The given ones must stay, and the others
    // are expected as 2, 4 and 5, so no number occurs twice when the field becomes an automatic
    // one.
    z.execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie, IDArtKategorie, Bem_ArtKategorie) VALUES "
                             "('a', 1, 'eins'), ('b', NULL, 'zwei'), ('c', 3, NULL), ('d', NULL, NULL), ('e', NULL, 'x')"));
    TestAnswers antworten;
    DatenbankenAktualisieren(tf);
    EXPECT_TRUE(antworten.shown().isEmpty());
    EXPECT_EQ(werte(zentral(), QStringLiteral("SELECT IDRePosten, BemerkungPo, BemerkungPo1 FROM tbRePosten ORDER BY 1")),
              QStringList({"1|Lang|Lang", "2|<Null>|<Null>"}));
    EXPECT_EQ(werte(zentral(), QStringLiteral(
                                   "SELECT ArtKategorie, IDArtKategorie, Bem_ArtKategorie FROM tbArtKategorie ORDER BY 1")),
              QStringList({"a|1|eins", "b|2|zwei", "c|3|<Null>", "d|4|<Null>", "e|5|x"}));
    EXPECT_TRUE(zentral().fieldInfo(QStringLiteral("tbArtKategorie"), QStringLiteral("IDArtKategorie")).autoIncrement);
    EXPECT_TRUE(logzeilen().contains(QStringLiteral("    Feld BemerkungPo wurde geändert. ")));
    EXPECT_FALSE(tf.ErfolgLos);
}

TEST_F(Schrittlisten, OhneOwnerIdEndetDieListeBei218)
{
    alt();
    // Takes away a field the central list depends on, so the run has to give up partway.
    zentral().dropField(QStringLiteral("Address"), QStringLiteral("OwnerID"));
    TestAnswers antworten;
    // In this mode a complete run leaves by throwing ProgrammEnde, as the next test shows. Here
    // the call must return normally, with ErfolgLos set and beendet still 0.
    Tw().aufruf.art = Befehlszeile::Art::Install;
    DatenbankenAktualisieren(tf);
    EXPECT_EQ(beendet, 0);
    EXPECT_TRUE(tf.ErfolgLos);
    // An ASSERT, because the next lines read element 0 and must not run on an empty list.
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown()[0].caption.value_or(QString()), "Datenbank-Update");
    EXPECT_TRUE(antworten.shown()[0].text.endsWith(QStringLiteral(", 3265")));
    EXPECT_FALSE(Fortschritt().text().contains(QStringLiteral("Beispieldatenbank")));
    // Size 50 shows that the short text was not retyped before the list stopped; a finished run
    // leaves 255.
    EXPECT_EQ(zentral().fieldInfo(QStringLiteral("tblBelegung"), QStringLiteral("Kürzel")).size, 50);
}

TEST_F(Schrittlisten, InstallEndetNachDerBeispielliste)
{
    TestAnswers antworten;
    Tw().aufruf.art = Befehlszeile::Art::Install;
    // The exception is the expected way out. The progress text checked below proves that the
    // sample's list had begun before it was thrown.
    EXPECT_THROW(DatenbankenAktualisieren(tf), ProgrammEnde);
    EXPECT_EQ(beendet, 1);
    EXPECT_TRUE(Fortschritt().text().contains(QStringLiteral("Beispieldatenbank")));
}

// Run in a process of its own: the whole lists, stopped at a mark inside
// the retype of the short text or between a rename and its copy.
TEST(KindprozessTabwandel, Listen)
{
    const QByteArray lokalPfad = qgetenv("KV_TEST_LOKALDB");
    const QByteArray marke = qgetenv("KV_TEST_LISTENMARKE");
    // In an ordinary test run the variables are not set and the test skips itself, so it cannot
    // touch any files or wait at a mark.
    if (lokalPfad.isEmpty() || marke.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    // Only the path of the link database is handed over; the other three files are expected under
    // fixed names in the same folder.
    const QString ordner = QFileInfo(QString::fromUtf8(lokalPfad)).absolutePath();
    Tw() = Zustand{};
    Tw().PfadLokal = QString::fromUtf8(lokalPfad);
    Tw().PfadZentral = ordner + QStringLiteral("/Zentral.mdb");
    Tw().PfadHaupt = ordner + QStringLiteral("/Kalvora.mdb");
    Tw().PfadBeispiel = ordner + QStringLiteral("/Beispiel.mdb");
    // Stops at the first step whose name equals the mark and never returns, so the files stay as
    // they are at that moment until the parent ends the process. The mark is captured by value,
    // and the flush is needed because output into a pipe is buffered and "halte" would otherwise
    // not arrive.
    clsTabFelder::Haken() = [marke](const char* stelle) {
        if (marke != stelle)
            return;
        std::printf("halte\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    kv::test::GemeinsamerStart();
    ScriptedAnswerer stumm;
    // Nobody sits at the child process, so messages are acknowledged automatically instead of
    // holding up the run before it reaches the mark.
    stumm.setAutoAcknowledge(true);
    clsTabFelder tf;
    DatenbankenAktualisieren(tf);
}

TEST_F(Schrittlisten, AbgebrochenerLaufWirdVomNaechstenBeendet)
{
    alt(true);
    zeilenAlt();
    zentral().execute(QStringLiteral("INSERT INTO tbRePosten (IDRePosten, ArtikelPo, BemerkungPo) VALUES (1, 'a', 'Lang')"));
    // The two interruptions build on each other: the second child starts with the files as the
    // first one left them, and alt() is not called in between. The run after the loop therefore
    // has to cope with the remains of both.
    for (const char* marke : {"umbenannt", "angelegt"}) {
        SCOPED_TRACE(marke);
        // This process lets go of the files before the child starts, so that its own connections
        // do not get in the child's way.
        db::Workspace::instance().closeAll();
        const auto kinder = kv::test::ArbeitsplaetzeStarten(
            QStringLiteral("KindprozessTabwandel.Listen"), pfade.link,
            {{{QStringLiteral("KV_TEST_LISTENMARKE"), QString::fromLatin1(marke)}}});
        ASSERT_TRUE(kv::test::NachMarkeAbbrechen(*kinder.front()));
    }
    TestAnswers antworten;
    DatenbankenAktualisieren(tf);
    EXPECT_FALSE(tf.ErfolgLos);
    EXPECT_EQ(werte(zentral(), QStringLiteral("SELECT ID, Kürzel, Kuerzel_alt FROM tblBelegung ORDER BY ID")),
              QStringList({"1|Meier 3|Meier 3", "2|<Null>|<Null>", "3|<Null>|"}));
    EXPECT_EQ(werte(zentral(), QStringLiteral("SELECT BemerkungPo, BemerkungPo1 FROM tbRePosten")),
              QStringList({"Lang|Lang"}));
    // Right values alone would not show that the retypes were finished, so the new sizes are
    // checked too: 255 for the short text and 4 for the number.
    EXPECT_EQ(zentral().fieldInfo(QStringLiteral("tblBelegung"), QStringLiteral("Kürzel")).size, 255);
    EXPECT_EQ(datei(pfade.main).fieldInfo(QStringLiteral("tbBlockbuchung"), QStringLiteral("IDBelegung")).size, 4);
}

// Run in a process of its own: a workstation that writes reservations
// through the link database, one transaction each ("vor <n>" before the
// n-th), until it has written three more after the update run made the
// short text anew. It writes at a workstation's pace, a pause after each,
// not in a loop that would keep the files locked between the run's steps;
// where the two meet is settled by the mark, not by the pause.
TEST(KindprozessTabwandel, Reservierungen)
{
    const QString lokalPfad = qEnvironmentVariable("KV_TEST_LOKALDB");
    const QString zentralPfad = qEnvironmentVariable("KV_TEST_ZENTRAL");
    if (lokalPfad.isEmpty() || zentralPfad.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    auto& ws = db::Workspace::instance();
    db::DatabasePtr link = ws.openLinkDatabase(lokalPfad, databasePassword());
    // A second connection straight to the central file, used only to ask for the field size; the
    // rows themselves go through the link database.
    db::DatabasePtr zentral = ws.openDatabase(zentralPfad, databasePassword());
    kv::test::GemeinsamerStart();
    const QDate anfang(2030, 1, 1);
    int n = 0;
    for (int danach = 0; danach < 3 && n < 200000;) {
        ++n;
        // Printed before the transaction opens. A reader who sees "vor 5" therefore knows that
        // rows 1 to 4 are committed, and the flush makes sure the line is seen even while the
        // write is waiting.
        std::printf("vor %d\n", n);
        std::fflush(stdout);
        db::Transaction t(*link);
        // The values follow from n, so the parent can check them without a list. Rooms run from 1
        // to 7 and stays from 1 to 4 days; n = 5 gives room 6, 6 to 8 January 2030 and "K-5". The
        // short text is different for each n, which the parent's COUNT(DISTINCT) relies on.
        link->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel) VALUES (?, ?, ?, ?)"),
                      {n % 7 + 1, anfang.addDays(n), anfang.addDays(n + 1 + n % 4), QStringLiteral("K-%1").arg(n)});
        t.commit();
        // The write after which size 255 is first seen counts as the first of the three. If that
        // is row 5, rows 6 and 7 follow and the child reports geschrieben=7. The limit of 200000
        // ends the loop if the new size never appears.
        if (danach > 0 || zentral->fieldInfo(QStringLiteral("tblBelegung"), QStringLiteral("Kürzel")).size == 255)
            ++danach;
        QThread::msleep(500);
    }
    std::printf("geschrieben=%d\n", n);
    ws.closeAll();
}

TEST_F(Schrittlisten, ZweiterArbeitsplatzSchreibtWaehrendDesLaufs)
{
    alt();
    db::Workspace::instance().closeAll();
    const auto kinder = kv::test::ArbeitsplaetzeStarten(QStringLiteral("KindprozessTabwandel.Reservierungen"), pfade.link,
                                                        {{{QStringLiteral("KV_TEST_ZENTRAL"), pfade.central}}});
    QProcess& kind = *kinder.front();
    // Inside the retype of the short text (renamed, not yet made anew) no
    // other write can commit: the child's next write has begun or will
    // begin, and has to wait for the retype.
    qint64 wartend = 0;
    clsTabFelder::Haken() = [&](const char* stelle) {
        db::Database& z = zentral();
        // Other retypes can report "umbenannt" as well, so the fields decide: Kuerzel_alt is there
        // and Kürzel is not. The check on wartend lets the body run only once.
        if (wartend != 0 || qstrcmp(stelle, "umbenannt") != 0
            || !z.fieldExists(QStringLiteral("tblBelegung"), QStringLiteral("Kuerzel_alt"))
            || z.fieldExists(QStringLiteral("tblBelegung"), QStringLiteral("Kürzel")))
            return;
        // The rows counted here are committed, so the child's next one has this number plus one.
        // With 4 rows in the table it is row 5 that has to wait.
        wartend = z.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toLongLong() + 1;
        // The line breaks on both sides keep "vor 1" from matching "vor 12". The collected output
        // starts with a line break of its own so that the very first line can match too.
        const QByteArray marke = "\nvor " + QByteArray::number(wartend) + '\n';
        QByteArray ausgabe = "\n";
        // Waits at most 600 times 100 ms, about a minute, and stops early if the child has ended,
        // so a failing child cannot hang the test.
        for (int i = 0; i < 600 && !ausgabe.contains(marke) && kind.state() == QProcess::Running; ++i) {
            kind.waitForReadyRead(100);
            ausgabe += kind.readAllStandardOutput();
        }
        EXPECT_TRUE(ausgabe.contains(marke)) << ausgabe.right(200).toStdString();
    };
    TestAnswers antworten;
    DatenbankenAktualisieren(tf);
    // The hook refers to local variables of this test, so it has to be removed before they go out
    // of scope, and before an ASSERT below could leave the function.
    clsTabFelder::Haken() = nullptr;
    EXPECT_FALSE(tf.ErfolgLos);
    EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'\n').toStdString();
    const int geschrieben = kv::test::Wert(kv::test::Ausgabe(kind), QStringLiteral("geschrieben")).toInt();
    // Proves that the hook met the retype at all; with wartend still 0 the counts below would say
    // nothing.
    ASSERT_GT(wartend, 0);
    ASSERT_GT(geschrieben, wartend);

    // Every reservation is there, with its short text and its stay length.
    db::Database& z = zentral();
    EXPECT_EQ(z.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toInt(), geschrieben);
    // One number covers two conditions: a row counts only if its stay length equals the days
    // between its dates, and only once per short text. A lost, doubled or wrongly computed row
    // makes it smaller than geschrieben.
    EXPECT_EQ(z.scalar(QStringLiteral("SELECT COUNT(DISTINCT Kürzel) FROM tblBelegung "
                                      "WHERE Aufenthaltstage = julianday(Bis) - julianday(Von)"))
                  .toInt(),
              geschrieben);
    // Those written before the retype took their text along; the one that
    // waited, and all after it, were written into the new field.
    EXPECT_EQ(z.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Kuerzel_alt = Kürzel")).toLongLong(),
              wartend - 1);
    EXPECT_EQ(z.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Kuerzel_alt IS NULL")).toLongLong(),
              geschrieben - wartend + 1);
    EXPECT_TRUE(z.scalar(QStringLiteral("SELECT Kuerzel_alt IS NULL FROM tblBelegung WHERE Kürzel = ?"),
                         {QStringLiteral("K-%1").arg(wartend)})
                    .toBool());
    EXPECT_EQ(unterschiede(pfade.central, schema::DbFile::Central, {QStringLiteral("tblBelegung.Kuerzel_alt zuviel")})
                  .join(QStringLiteral("; "))
                  .toStdString(),
              "");
}

// Works through the link database: satz() writes tax rates with an optional successor, mwst()
// writes the parameter that names the standard rate, and standard() reads back which rows are
// flagged after StandardMwstSetzen().
class StandardMwst : public TabwandelFixture {
protected:
    void satz(qint64 id, double prozent, const QVariant& nachfolger, bool standard = false)
    {
        link().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, IDNachfolger, "
                                      "Standard) VALUES (?, ?, ?, ?)"),
                       {id, prozent, nachfolger, standard});
    }
    void mwst(const QVariant& f1)
    {
        // The rate is passed as text, in the form a user would type it, because reading that text
        // is part of what is tested.
        parameterZeile(link(), QStringLiteral("MWST"), {f1});
    }
    QStringList standard()
    {
        QStringList out;
        for (db::Recordset rs = link().openRecordset(QStringLiteral(
                 "SELECT IDSteuerschluessel FROM tbSteuerschluessel WHERE Standard <> 0 ORDER BY 1"));
             !rs.eof(); rs.moveNext())
            out << rs.field(0).toString();
        return out;
    }
};

TEST_F(StandardMwst, KetteUndSonderfaelle)
{
    // Each case holds the parameter text, the rows as number, rate and successor, the numbers
    // expected to be flagged, and the count of messages. "16" with 1 pointing to a 19 % row flags
    // both, and two rows pointing at each other must still come to an end. A successor with the
    // same rate, with rate 0 or without a row is not flagged. "7,5" has to match 7.5, "16%" brings
    // one message, while "0" and an empty text do nothing and stay silent.
    const struct {
        const char* f1;
        QList<std::tuple<int, double, QVariant>> saetze;
        QStringList erwartet;
        int meldungen;
    } faelle[] = {
        {"16", {{1, 16, 2}, {2, 19, QVariant()}, {3, 7, QVariant()}}, {"1", "2"}, 0},
        {"7,5", {{1, 7.5, QVariant()}, {2, 16, QVariant()}}, {"1"}, 0},
        {"16", {{1, 16, 2}, {2, 19, 1}}, {"1", "2"}, 0},
        {"16", {{1, 16, 2}, {2, 16, QVariant()}}, {"1"}, 0},
        {"16", {{1, 16, 2}, {2, 0, QVariant()}}, {"1"}, 0},
        {"16", {{1, 16, 99}}, {"1"}, 0},
        {"16%", {{1, 16, QVariant()}}, {}, 1},
        {"0", {{1, 0, QVariant()}}, {}, 0},
        {"", {{1, 16, QVariant()}}, {}, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.f1);
        // The flags of one case would distort the next, so each starts with an empty table and
        // with answers of its own.
        link().execute(QStringLiteral("DELETE FROM tbSteuerschluessel"));
        for (const auto& [id, p, n] : f.saetze)
            satz(id, p, n);
        mwst(QString::fromUtf8(f.f1));
        TestAnswers antworten;
        clsDaten().StandardMwstSetzen(pfade.link);
        EXPECT_EQ(standard(), f.erwartet);
        EXPECT_EQ(antworten.shown().size(), f.meldungen);
    }
    // A 7 % row keeps its flag; no row 'MWST': nothing.
    link().execute(QStringLiteral("DELETE FROM tbSteuerschluessel"));
    link().execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'MWST'"));
    // Row 1 is flagged beforehand and row 2 is not, so the expected result shows both that an
    // existing flag stays and that no new one is set.
    satz(1, 7, QVariant(), true);
    satz(2, 16, QVariant());
    TestAnswers antworten;
    clsDaten().StandardMwstSetzen(pfade.link);
    EXPECT_EQ(standard(), QStringList({"1"}));
}

TEST_F(StandardMwst, KategorienAusDenMarken)
{
    // The category 'a' exists already, so the mark 'A' in the first address must not create a
    // second one that differs only in case.
    link().execute(QStringLiteral("INSERT INTO tbAdresskategorie (AdressKatName) VALUES ('a')"));
    // The doubled quote is SQL for the name O'Brien, which checks that an apostrophe in a mark
    // survives the creation of its category. 'Pension' appears here and in another field of the
    // third address, yet must become a single category.
    link().execute(QStringLiteral("INSERT INTO Address (ID, LastName, Herkunft1, BenutztVon2) VALUES "
                                  "(1, 'x', 'A', 'O''Brien'), (2, 'y', 'Pension', NULL)"));
    link().execute(QStringLiteral("INSERT INTO Address (ID, LastName, BenutztVon3) VALUES (3, 'z', 'Pension')"));
    // The second pass meets the categories made by the first and must not add them again.
    for (int i = 0; i < 2; ++i)
        clsDaten().KategorienEinrichten();
    QStringList namen;
    for (db::Recordset rs = link().openRecordset(
             QStringLiteral("SELECT AdressKatName FROM tbAdresskategorie ORDER BY AdressKatName"));
         !rs.eof(); rs.moveNext())
        namen << rs.field(0).toString();
    // The expected order has "a" before "O'Brien", so the column has to sort without regard to
    // case; by character codes the capitals would come first.
    EXPECT_EQ(namen, QStringList({"a", "O'Brien", "Pension"}));
}

} // namespace
