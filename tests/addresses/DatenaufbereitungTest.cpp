// The address data preparation: parent links, categories from usage marks,
// salutations, orphan deletion at exit and the text clean-up DatenNeu, on
// the working link database of the fixture.
#include "Adressfixture.h"

#include "addresses/clsDatenaufbereitung.h"

#include "tests/support/Arbeitsplaetze.h"

#include <set>

using namespace kvtest;

namespace {

using Paar = std::pair<qint64, qint64>;

// Fixture for these tests. It empties the tables the preparation reads and writes, so a test can
// compare exact counts and whole link sets rather than differences. Address is not in its list,
// yet tests count all its rows, so they rely on the base set-up to hand that table over empty.
class Datenaufbereitung : public Adressfixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the deletions below already go through db().
        Adressfixture::SetUp();
        for (const char* t : {"DELETE FROM tbAnreden", "DELETE FROM tbAdresskategorie",
                              "DELETE FROM tbAdress_zu_Adresskategorie", "DELETE FROM tbAdress_zu_Adress",
                              "DELETE FROM tbAnsprechpartner", "DELETE FROM tbAdress_zu_Ergebnis",
                              "DELETE FROM tbRechnungen"})
            db().execute(QString::fromLatin1(t));
    }

    void TearDown() override
    {
        // The failure triggers live in the central file.
        auto zentral = kv::db::Workspace::instance().openDatabase(pfade.central, kennwort);
        // A test creates one of these triggers at most, and most create none, hence IF EXISTS. One
        // left behind would make later writes to its table fail for no visible reason.
        for (const char* t : {"halt_kategorie", "halt_adresse"})
            zentral->execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(t)));
        // The base tear-down comes last, while the central file can still be opened above.
        Adressfixture::TearDown();
    }

    // A trigger of the central file that fails the write it names.
    void ausloeser(const QString& sql)
    {
        // The statement goes to the central file and not through db(), because a trigger has to be
        // created in the database that holds its table.
        kv::db::Workspace::instance().openDatabase(pfade.central, kennwort)->execute(sql);
    }

    // A column name cannot be a bound value, so feld is put into the SQL text and must be a plain
    // column name. Value and ID are bound, which lets texts with apostrophes through.
    void setze(qint32 id, const QString& feld, const QVariant& wert)
    {
        db().execute(QStringLiteral("UPDATE Address SET %1 = ? WHERE ID = ?").arg(feld), {wert, id});
    }

    // The result keeps NULL apart from empty text. Tests that expect a cleared column must
    // therefore check isNull(), since toInt() and toString() would hide the difference.
    QVariant wert(qint32 id, const QString& feld)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Address WHERE ID = ?").arg(feld), {id});
    }

    // The default remark "eigen" differs from the "importiert" of generated categories, so a test
    // can tell which of the two a row is. The ID is read straight after the insert, before another
    // insert can replace it.
    qint32 kategorie(const QString& name, const QString& bemerkung = QStringLiteral("eigen"))
    {
        db().execute(QStringLiteral("INSERT INTO tbAdresskategorie (AdressKatName, AdressKatBemerkung) VALUES (?, ?)"),
                     {name, bemerkung});
        return qint32(db().lastInsertId());
    }

    // Collects the first two columns of every row. A multiset is used because a doubled link must
    // show as two equal pairs; a set would swallow it. Row order does not matter, and NULL would
    // read as 0.
    std::multiset<Paar> paare(const QString& sql)
    {
        std::multiset<Paar> p;
        for (auto rs = db().openRecordset(sql); !rs.eof(); rs.moveNext())
            p.insert({rs.field(0).toLongLong(), rs.field(1).toLongLong()});
        return p;
    }

    // The pairs hold the address first and the category second, the order in which the expected
    // sets below are written.
    std::multiset<Paar> kategorieLinks()
    {
        return paare(QStringLiteral("SELECT IDAdresse, IDAdressKategorie FROM tbAdress_zu_Adresskategorie"));
    }

    // Despite the counting use, it returns any single number; the exit test also reads IDs with
    // it. NULL would come back as 0.
    qint64 anzahl(const QString& sql) { return db().scalar(sql).toLongLong(); }

    // The test framework builds a new fixture for each test, so this object is shared by the calls
    // within one test but not between tests.
    kv::clsDatenaufbereitung d;
};

TEST_F(Datenaufbereitung, ParentAddressesBecomeLinksOnceAndTheOldColumnIsCleared)
{
    const qint32 eltern = adresse(QStringLiteral("Eltern"));
    const qint32 kind = adresse(QStringLiteral("Kind"));
    const qint32 verwaist = adresse(QStringLiteral("Verwaist"));
    const qint32 selbst = adresse(QStringLiteral("Selbst"));
    const qint32 schonDa = adresse(QStringLiteral("SchonDa"));
    // Created and deleted again, so that its ID once belonged to a real address and now points
    // nowhere.
    const qint32 geloescht = adresse(QStringLiteral("Gelöscht"));
    db().execute(QStringLiteral("DELETE FROM Address WHERE ID = ?"), {geloescht});
    setze(kind, QStringLiteral("IDÜberAdresse"), eltern);
    setze(verwaist, QStringLiteral("IDÜberAdresse"), geloescht);
    // An address that is its own parent. The ID exists, so it is not dangling, but it must not end
    // up as a link from the address to itself.
    setze(selbst, QStringLiteral("IDÜberAdresse"), selbst);
    // This child has the old column and, from the insert below, the finished link as well. Filling
    // the links must not add a second one.
    setze(schonDa, QStringLiteral("IDÜberAdresse"), eltern);
    db().execute(QStringLiteral("INSERT INTO tbAdress_zu_Adress (IDAdresseOber, idAdresseUnter) VALUES (?, ?)"),
                 {eltern, schonDa});

    // The dangling parent is cleared, while a parent that still exists stays in the column,
    // because the next step takes its links from there.
    d.UeberAdresseLoeschen();
    EXPECT_TRUE(wert(verwaist, QStringLiteral("IDÜberAdresse")).isNull());
    EXPECT_EQ(wert(kind, QStringLiteral("IDÜberAdresse")).toInt(), eltern);
    // Clearing dangling parents adds no link yet.
    EXPECT_EQ(paare(QStringLiteral("SELECT IDAdresseOber, idAdresseUnter FROM tbAdress_zu_Adress")),
              (std::multiset<Paar>{{eltern, schonDa}}));

    d.AdressZuAdressFuellen();
    // Only kind gains a link. schonDa keeps its single one, and neither selbst nor verwaist
    // appears.
    const std::multiset<Paar> erwartet{{eltern, kind}, {eltern, schonDa}};
    EXPECT_EQ(paare(QStringLiteral("SELECT IDAdresseOber, idAdresseUnter FROM tbAdress_zu_Adress")), erwartet);
    // The column is empty for every address, including those for which no new link was made.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Address WHERE IDÜberAdresse IS NOT NULL")), 0);
    // Six addresses were created and one was deleted by the test, so five shows that the
    // preparation removed none.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Address")), 5);
}

TEST_F(Datenaufbereitung, UsageMarksMakeOneCategoryEachAndLinkOnceByName)
{
    // A mark with an apostrophe works: it reaches SQL as a bound value.
    const QString haus = QStringLiteral("Gäste-Haus O'Brien");
    const qint32 a = adresse(QStringLiteral("A"));
    const qint32 b = adresse(QStringLiteral("B"));
    const qint32 c = adresse(QStringLiteral("C"));
    const qint32 e = adresse(QStringLiteral("E"));
    // The same mark stands in different columns of two addresses, and must still give one category
    // with a link to each of them.
    setze(a, QStringLiteral("BenutztVon1"), haus);
    setze(b, QStringLiteral("BenutztVon3"), haus);
    setze(c, QStringLiteral("Herkunft2"), QStringLiteral("Altprogramm"));
    // Two columns of one address name the same category in different case. Both match "Kalvora",
    // but the address may be linked to it only once.
    setze(e, QStringLiteral("BenutztVon2"), QStringLiteral("KALVORA"));
    setze(e, QStringLiteral("Herkunft4"), QStringLiteral("Kalvora"));
    // The link of c is expected on this category, the first of its name, and not on the second
    // one.
    const qint32 alt = kategorie(QStringLiteral("Altprogramm"));
    // A second category of the same name: the link test goes by the name.
    kategorie(QStringLiteral("Altprogramm"));
    const qint32 kalvora = kategorie(QStringLiteral("Kalvora"));

    d.VorhandeneKategorienEinrichten();
    // The second run must find the category made by the first and add nothing, which the record
    // count below confirms.
    d.VorhandeneKategorienEinrichten();
    auto rs = db().openRecordset(QStringLiteral(
        "SELECT IDAdresskategorie, AdressKatBemerkung FROM tbAdresskategorie WHERE AdressKatName = ?"), {haus});
    // Fatal on failure, because the fields of the row are read right after it.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(1).toString(), QStringLiteral("importiert"));
    const qint32 hausId = qint32(rs.field(0).toLongLong());
    // Four are the two named "Altprogramm", "Kalvora" and the new one for the shared mark.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbAdresskategorie")), 4);  // no "Altprogramm" from Herkunft

    d.UpdateKategorien();
    // Repeated to show that links already present are recognised; a doubled pair would break the
    // multiset comparison.
    d.UpdateKategorien();
    const std::multiset<Paar> erwartet{{a, hausId}, {b, hausId}, {c, alt}, {e, kalvora}};
    EXPECT_EQ(kategorieLinks(), erwartet);
}

TEST_F(Datenaufbereitung, AFailingCategoryLeavesItsLinksUnwrittenAndEndsTheRun)
{
    // The test relies on this category being handled before "Zweite". In the other order the
    // failure would end the run before the link of a was written.
    const qint32 erste = kategorie(QStringLiteral("Erste"));
    const qint32 zweite = kategorie(QStringLiteral("Zweite"));
    const qint32 a = adresse(QStringLiteral("A")), b = adresse(QStringLiteral("B")), c = adresse(QStringLiteral("C"));
    setze(a, QStringLiteral("BenutztVon1"), QStringLiteral("Erste"));
    // Two addresses are needed so that one link of "Zweite" is accepted before the trigger refuses
    // the next.
    for (qint32 id : {b, c})
        setze(id, QStringLiteral("BenutztVon1"), QStringLiteral("Zweite"));
    // The second link of the category "Zweite" fails.
    ausloeser(QStringLiteral("CREATE TRIGGER halt_kategorie BEFORE INSERT ON tbAdress_zu_Adresskategorie "
                             "WHEN NEW.IDAdressKategorie = %1 AND (SELECT COUNT(*) FROM tbAdress_zu_Adresskategorie "
                             "WHERE IDAdressKategorie = %1) >= 1 BEGIN SELECT RAISE(ABORT, 'halt'); END")
                  .arg(zweite));
    EXPECT_THROW(d.UpdateKategorien(), kv::db::DbError);
    // RAISE(ABORT) takes back only the failing statement. That neither b nor c is linked shows
    // that the links of one category stand or fall together, while those of the finished category
    // stay.
    const std::multiset<Paar> erwartet{{a, erste}};
    EXPECT_EQ(kategorieLinks(), erwartet);
}

TEST_F(Datenaufbereitung, SalutationsMatchAsWholeTextsIgnoringCase)
{
    // Read as a wildcard pattern, this entry would cover "Herr". Since it must not, "Herr" has to
    // get an entry of its own.
    db().execute(QStringLiteral("INSERT INTO tbAnreden (Anrede) VALUES ('H*')"));
    const qint32 herr = adresse(QStringLiteral("A")), herrKlein = adresse(QStringLiteral("B")),
                 muster = adresse(QStringLiteral("C")), frau = adresse(QStringLiteral("D")),
                 ohne = adresse(QStringLiteral("E"));
    setze(herr, QStringLiteral("Anrede"), QStringLiteral("Herr"));
    setze(herrKlein, QStringLiteral("Anrede"), QStringLiteral("herr"));
    // The underscore stands for any one character in LIKE, so a pattern comparison would give
    // "Frau" the ID of "Fr_u".
    setze(muster, QStringLiteral("Anrede"), QStringLiteral("Fr_u"));
    setze(frau, QStringLiteral("Anrede"), QStringLiteral("Frau"));
    // QString("") is empty but not null, so an empty text is stored here and not NULL. It must not
    // produce a salutation.
    setze(ohne, QStringLiteral("Anrede"), QString(""));

    d.VorhandeneAnredenEinrichten();

    // Looks up the ID of a text and checks that the text occurs once. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value; -1 then makes the caller's
    // comparison fail instead of reading a missing row.
    auto id = [&](const QString& text) {
        auto rs = db().openRecordset(QStringLiteral("SELECT IDAnrede FROM tbAnreden WHERE Anrede = ?"), {text});
        EXPECT_EQ(rs.recordCount(), 1) << text.toStdString();
        return rs.eof() ? -1 : rs.field(0).toLongLong();
    };
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbAnreden")), 4);  // H*, Herr, Fr_u, Frau
    // Both "Herr" and "herr" lead to the entry spelled "Herr", which is the spelling of the
    // address created first.
    for (auto [adr, text] : {std::pair{herr, "Herr"}, {herrKlein, "Herr"}, {muster, "Fr_u"}, {frau, "Frau"}}) {
        EXPECT_EQ(wert(adr, QStringLiteral("IDAnrede")).toLongLong(), id(QString::fromLatin1(text))) << text;
        // Once the ID is set, the old text is removed from the address.
        EXPECT_TRUE(wert(adr, QStringLiteral("Anrede")).isNull()) << text;
    }
    EXPECT_TRUE(wert(ohne, QStringLiteral("IDAnrede")).isNull());
}

TEST_F(Datenaufbereitung, ExitCleanUpDeletesOrphansKeepsAddressesAndRunsPastAFailingStep)
{
    const qint32 bleibt = adresse(QStringLiteral("Bleibt"));
    const qint32 weg = adresse(QStringLiteral("Weg"));
    const qint32 rechnung = adresse(QStringLiteral("Rechnungsadresse"));
    // The mark and the matching category give the category step a link to write, without which the
    // trigger below would never fire.
    setze(rechnung, QStringLiteral("BenutztVon1"), QStringLiteral("Kalvora"));
    kategorie(QStringLiteral("Kalvora"));
    db().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IDAdresseRe) VALUES ('R1', ?)"), {rechnung});
    db().execute(QStringLiteral("DELETE FROM Address WHERE ID = ?"), {weg});
    // An existing, a deleted and a missing address ID in each table; only the row with the first
    // may survive. The rows go in before the trigger is created, which would refuse the first of
    // these inserts.
    for (const QVariant& id : {QVariant(bleibt), QVariant(weg), QVariant()}) {
        db().execute(QStringLiteral("INSERT INTO tbAdress_zu_Adresskategorie (IDAdresse, IDAdressKategorie) "
                                    "VALUES (?, 7)"), {id});
        db().execute(QStringLiteral("INSERT INTO tbAdress_zu_Ergebnis (IDErgebnis, IDAdresse) VALUES (1, ?)"), {id});
        db().execute(QStringLiteral("INSERT INTO tbAnsprechpartner (IDAdresse, Nachname) VALUES (?, 'x')"), {id});
    }
    db().execute(QStringLiteral("INSERT INTO tbAdress_zu_Adress (IDAdresseOber, idAdresseUnter) VALUES (?, ?)"),
                 {weg, bleibt});
    // The category step fails at its first write; the deletions still run.
    ausloeser(QStringLiteral("CREATE TRIGGER halt_kategorie BEFORE INSERT ON tbAdress_zu_Adresskategorie "
                             "BEGIN SELECT RAISE(ABORT, 'halt'); END"));

    // An exception would fail the test here, so the failed category step has to be handled inside
    // the call, unlike in UpdateKategorien, which passes it on.
    kv::AdressdatenBeimBeendenPflegen();

    for (const char* t : {"tbAdress_zu_Adresskategorie", "tbAdress_zu_Ergebnis", "tbAnsprechpartner"}) {
        const QString tabelle = QLatin1String(t);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabelle)), 1) << t;
        // With the count of one already checked, the single value read here is the ID of the
        // surviving row.
        EXPECT_EQ(anzahl(QStringLiteral("SELECT IDAdresse FROM %1").arg(tabelle)), bleibt) << t;
    }
    // The link between two addresses stays although its upper address is gone; this clean-up does
    // not touch that table.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbAdress_zu_Adress")), 1);
    // bleibt and rechnung remain. An address used by nothing but an invoice is no orphan.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Address")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT IDAdresseRe FROM tbRechnungen")), rechnung);
}

TEST_F(Datenaufbereitung, ExitCleanUpLinksCategories)
{
    const qint32 a = adresse(QStringLiteral("A"));
    setze(a, QStringLiteral("BenutztVon1"), QStringLiteral("Kalvora"));
    const qint32 k = kategorie(QStringLiteral("Kalvora"));
    kv::AdressdatenBeimBeendenPflegen();
    // The exit step runs at the end of each session, so a repeat must not double the link.
    kv::AdressdatenBeimBeendenPflegen();
    const std::multiset<Paar> erwartet{{a, k}};
    EXPECT_EQ(kategorieLinks(), erwartet);
}

// Environment variable that carries the path of the link database to the child processes. In a
// normal run it is unset, and the child test skips itself.
constexpr const char* kLinkPfad = "KV_AUFBEREITUNG_LINK";

TEST_F(Datenaufbereitung, TwoProcessesLinkingAtOnceLeaveNoDoubledLink)
{
    for (int i = 0; i < 400; ++i)
        setze(adresse(QStringLiteral("G%1").arg(i)), QStringLiteral("BenutztVon1"), QStringLiteral("Kalvora"));
    // Four categories share the name, so every address matches four times. As links are tested by
    // name, one link per address is still the right result.
    for (int i = 0; i < 4; ++i)
        kategorie(QStringLiteral("Kalvora"));
    // The same environment is passed twice below, which starts two processes on the same database.
    const kv::test::Umgebung umgebung{{QString::fromLatin1(kLinkPfad), pfade.link}};
    for (const auto& p : kv::test::ArbeitsplaetzeStarten(QStringLiteral("KindprozessAufbereitung.Beenden"), pfade.link,
                                                         {umgebung, umgebung}))
        kv::test::Ausgabe(*p, 60000);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbAdress_zu_Adresskategorie")), 400);
    // The two counts only prove the point together. The total alone would also be 400 if one
    // address were doubled and another missed, and the distinct count alone would not notice
    // doubled links.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(DISTINCT IDAdresse) FROM tbAdress_zu_Adresskategorie")), 400);
}

// The work of one child process. It is a plain TEST, so the fixture's set-up, which empties the
// link tables, does not run in it.
TEST(KindprozessAufbereitung, Beenden)
{
    const QString pfad = qEnvironmentVariable(kLinkPfad);
    if (pfad.isEmpty())
        GTEST_SKIP() << "runs only as a child process of another test";
    auto link = kv::db::Workspace::instance().openLinkDatabase(pfad, kv::Datenbankkennwort());
    kv::clsDatenaufbereitung d;
    // The database is opened before this call, so that only the linking itself follows the common
    // start.
    kv::test::GemeinsamerStart();
    // The repeated rounds also run over links that the other process may have written in the
    // meantime.
    for (int i = 0; i < 3; ++i)
        d.UpdateKategorien(*link);
}

TEST_F(Datenaufbereitung, DatenNeuClearsSeparatorsAndUnpairedQuotes)
{
    // Each case gives a text before and after. Semicolon and tilde become commas. With an odd
    // number of quotes the first one is dropped: a"b"c"d has three, loses the first and becomes
    // ab"c"d, while the pair in "a" b stays.
    struct Fall {
        const char* vorher;
        const char* nachher;
    } const faelle[] = {
        {"a;b~c", "a,b,c"},       {";;~", ",,,"},          {"x\"y", "xy"},
        {"\"a\" b", "\"a\" b"},   {"a\"b\"c\"d", "ab\"c\"d"}, {"ruhig", "ruhig"},
        {"", ""},                 {"\"x;y", "x,y"},
    };
    QList<qint32> ids;
    for (const Fall& f : faelle) {
        ids << adresse(QStringLiteral("N"));
        setze(ids.last(), QStringLiteral("BemerkAdr"), QString::fromUtf8(f.vorher));
    }
    // Its remark is never set, so it is NULL and must not turn into an empty text.
    const qint32 leer = adresse(QStringLiteral("Leer"));
    // A failed ASSERT would leave the test before the drops at its end, so a leftover table is
    // removed first. The semicolon in this table must survive, as tables of this name are passed
    // over.
    db().execute(QStringLiteral("DROP TABLE IF EXISTS xMSysY"));
    db().execute(QStringLiteral("CREATE TABLE xMSysY (t TEXT)"));
    db().execute(QStringLiteral("INSERT INTO xMSysY VALUES ('a;b')"));
    // A table of the link file itself is cleaned like the linked ones.
    db().execute(QStringLiteral("DROP TABLE IF EXISTS Notizen"));
    // The number column beside the text shows that cleaning a row leaves its other values alone.
    db().execute(QStringLiteral("CREATE TABLE Notizen (t TEXT, n INTEGER)"));
    db().execute(QStringLiteral("INSERT INTO Notizen VALUES ('x~y', 3)"));

    TestAnswers antworten;
    EXPECT_TRUE(d.DatenNeu());
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(wert(ids[i], QStringLiteral("BemerkAdr")).toString(), QString::fromUtf8(faelle[i].nachher))
            << faelle[i].vorher;
    EXPECT_TRUE(wert(leer, QStringLiteral("BemerkAdr")).isNull());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT t FROM xMSysY")).toString(), QStringLiteral("a;b"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT t || '|' || n FROM Notizen")).toString(), QStringLiteral("x,y|3"));
    // Exactly one message for the whole run, however many tables were changed. The check is fatal
    // because first() needs an entry.
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().first().text, QStringLiteral("Die Daten wurden überprüft und Fehler wurden behoben."));
    EXPECT_EQ(antworten.shown().first().style, kv::MsgStyle(kv::MsgButtons::OK));
    // The caption is optional; value_or turns a missing one into an empty text, which then fails
    // the comparison.
    EXPECT_EQ(antworten.shown().first().caption.value_or(QString()), QStringLiteral("Pension Test"));

    // Nothing left to change: the same message.
    EXPECT_TRUE(d.DatenNeu());
    EXPECT_EQ(antworten.shown().size(), 2);
    db().execute(QStringLiteral("DROP TABLE xMSysY"));
    db().execute(QStringLiteral("DROP TABLE Notizen"));
}

TEST_F(Datenaufbereitung, DatenNeuLeavesAFailedTableUnchangedAndReportsTheFailure)
{
    // Both columns of this row need cleaning and neither is refused by the trigger. It shows
    // whether changes already made to the table are taken back.
    const qint32 a = adresse(QStringLiteral("a;b"), QStringLiteral("x~y"));
    const qint32 b = adresse(QStringLiteral("c;d"));
    // The condition looks at the new value, so it fires only when "c;d" is written in its cleaned
    // form.
    ausloeser(QStringLiteral("CREATE TRIGGER halt_adresse BEFORE UPDATE ON Address WHEN NEW.LastName = 'c,d' "
                             "BEGIN SELECT RAISE(ABORT, 'Abbruch beim Schreiben'); END"));
    TestAnswers antworten;
    // The failure comes back as false together with a message, not as an exception.
    EXPECT_FALSE(d.DatenNeu());
    EXPECT_EQ(wert(a, QStringLiteral("LastName")).toString(), QStringLiteral("a;b"));
    EXPECT_EQ(wert(a, QStringLiteral("FirstName")).toString(), QStringLiteral("x~y"));
    EXPECT_EQ(wert(b, QStringLiteral("LastName")).toString(), QStringLiteral("c;d"));
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_NE(antworten.shown().first().text, QStringLiteral("Die Daten wurden überprüft und Fehler wurden behoben."));
    EXPECT_EQ(antworten.shown().first().style.icon, kv::MsgIcon::Information);
}

} // namespace
