// Record lookups on a small working database and the holiday database.
#include "Bestand.h"

#include "common/Nachschlagen.h"

#include <QDate>

using namespace kvtest;
using kv::db::FieldType;

namespace {

// Runs the lookup functions of kv against a small database that is built anew in a temporary
// directory for each test. SetUp creates the file, fills it and puts the open handle into
// kv::Prog().DBBelegung; the lookups are called without a database argument, so that shared handle
// has to be set first. Tests keep their own copy of the handle to delete rows between two lookups,
// which makes the order of steps inside a test matter. The postal code test works differently: it
// builds a second file in the program folder, and its lookup leaves the result in a list that is
// read separately.
class Nachschlagen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The workspace is one instance for the whole process, so connections left by an earlier
        // test are closed before the new file is made.
        kv::db::Workspace::instance().closeAll();
        const QString kennwort = kv::Datenbankkennwort();
        TableDef laender{QStringLiteral("tbLänder"),
                         {feld(QStringLiteral("ID"), FieldType::Long), textfeld(QStringLiteral("Länder"))},
                         {}};
        TableDef steuer{QStringLiteral("tbSteuerschluessel"),
                        {feld(QStringLiteral("IDSteuerschluessel"), FieldType::Long),
                         feld(QStringLiteral("Steuersatz"), FieldType::Double)},
                        {}};
        TableDef block{QStringLiteral("tbBlockbuchung"),
                       {feld(QStringLiteral("IDBlockbuchung"), FieldType::Long),
                        feld(QStringLiteral("IDBelegung"), FieldType::Long)},
                       {}};
        dateiAnlegen(ordner.filePath(QStringLiteral("Beispiel.mdb")),
                     alteHaupttabellen() + alteZentraltabellen() + QList<TableDef>{laender, steuer, block}, kennwort);
        datenbank = kv::db::Workspace::instance().openDatabase(ordner.filePath(QStringLiteral("Beispiel.mdb")),
                                                               kennwort);
        // The lookups and the test share this one database, so a DELETE through datenbank shows in
        // the next lookup.
        kv::Prog().DBBelegung = datenbank;

        // Dates are set relative to today, so a stay that is past, ends today or is still to come
        // keeps that state on whichever day the test runs.
        const QDate heute = QDate::currentDate();
        // ID, GastID, IDAdressRechnung, Bis, BelegNummer, BelegNummer_eigen
        const QList<QVariantList> belegungen = {
            {1, 5, 7, heute.addDays(-30), 100, "B-100"},
            {2, 5, 8, heute.addDays(-3), 101, "B-101"},   // the latest past stay billed elsewhere
            {3, 5, 5, heute.addDays(-1), 102, "B-102"},   // billed to the guest itself
            {4, 5, QVariant(), heute.addDays(-2), 103, "B-103"},  // no billing address
            {5, 5, 9, heute, 104, "B-104"},               // ends today
            {6, 5, 10, heute.addDays(10), 105, "B-105"},  // still to come
            {7, QVariant(), QVariant(), heute, 106, "O'Neill 1"},
        };
        // Bound values carry the null guest and billing IDs and the apostrophe in O'Neill 1
        // without quoting in the SQL text.
        for (const auto& r : belegungen)
            datenbank->execute(QStringLiteral("INSERT INTO tblBelegung (ID, GastID, IDAdressRechnung, Bis, "
                                              "BelegNummer, BelegNummer_eigen) VALUES (?, ?, ?, ?, ?, ?)"),
                               r);
        // Only reservation 2 belongs to a block, number 3; the others serve as the case without
        // one.
        datenbank->execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung) VALUES (3, 2)"));
        // F1, F2 and F12 are filled and the other F columns stay null, which gives the lookup both
        // a filled and an empty position.
        datenbank->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F1, F2, F12) VALUES (?, ?, ?, ?)"),
                           {"Belegungsarten", "frei", "Urlaub", "Zwölf"});
        for (const auto& [id, land] : QList<QPair<int, QString>>{{13, "Deutschland"}, {14, "Côte d'Ivoire"},
                                                                  {15, "Österreich"}})
            datenbank->execute(QStringLiteral("INSERT INTO tbLänder (ID, Länder) VALUES (?, ?)"), {id, land});
        for (const auto& [id, satz] : QList<QPair<int, double>>{{1, 19.0}, {2, 7.5}})
            datenbank->execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz) "
                                              "VALUES (?, ?)"),
                               {id, satz});
    }

    void TearDown() override
    {
        // The program-wide handle outlives the fixture, so it is dropped together with the test's
        // own before the workspace closes.
        kv::Prog().DBBelegung.reset();
        datenbank.reset();
        kv::db::Workspace::instance().closeAll();
    }

    // Deletes its directory when the fixture is destroyed, which is after TearDown has closed the
    // database in it.
    QTemporaryDir ordner;
    kv::db::DatabasePtr datenbank;
};

} // namespace

// Guest 5 has later past stays than row 2, but row 3 is billed to the guest and row 4 has no
// billing address. Row 5 ends today and so is not past yet. That leaves row 2, three days ago,
// with address 8.
TEST_F(Nachschlagen, LastBillingAddressIsTheLatestPastStayBilledToSomeoneElse)
{
    EXPECT_EQ(kv::LetzteRechnungsadresse(5), 8);
    // With the winner gone, the stay of 30 days ago is the next that qualifies, so the answer
    // falls back to address 7.
    datenbank->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = 2"));
    EXPECT_EQ(kv::LetzteRechnungsadresse(5), 7);
    // A guest without stays gives 0, not an error.
    EXPECT_EQ(kv::LetzteRechnungsadresse(99), 0);
}

TEST_F(Nachschlagen, ReservationLookups)
{
    // The second argument is the reservation to leave out. B-101 belongs to reservation 2, so it
    // counts as taken when asked for 3 and as free when asked for 2 itself.
    EXPECT_TRUE(kv::BelegNummerEigenVorhanden(QStringLiteral("b-101"), 3));  // letter case ignored
    EXPECT_FALSE(kv::BelegNummerEigenVorhanden(QStringLiteral("B-101"), 2));
    EXPECT_TRUE(kv::BelegNummerEigenVorhanden(QStringLiteral("O'Neill 1"), 1));
    // The quotes have to stay part of the searched text. Read as SQL, the condition would hold for
    // other rows and the result would be true.
    EXPECT_FALSE(kv::BelegNummerEigenVorhanden(QStringLiteral("x' OR '1'='1"), 1));

    EXPECT_EQ(kv::GastIDVonBelegung(2), 5);
    EXPECT_EQ(kv::GastIDVonBelegung(7), 0);   // a reservation without guest
    EXPECT_EQ(kv::GastIDVonBelegung(99), 0);
    // Reservation 2 leads to block 3 through tbBlockbuchung; a reservation with no row there gives
    // 0.
    EXPECT_EQ(kv::BlockbuchungVonBelegung(2), 3);
    EXPECT_EQ(kv::BlockbuchungVonBelegung(1), 0);

    // The index counts from 0 while the columns count from 1: 0 reads F1, 1 reads F2 and 11 reads
    // F12.
    EXPECT_EQ(kv::BelegungsartenLesen(0), QStringLiteral("frei"));
    EXPECT_EQ(kv::BelegungsartenLesen(1), QStringLiteral("Urlaub"));
    EXPECT_EQ(kv::BelegungsartenLesen(11), QStringLiteral("Zwölf"));
    // Index 5 reads F6, which is null in the row. Qt treats a null and an empty QString as equal,
    // so this check accepts either.
    EXPECT_EQ(kv::BelegungsartenLesen(5), QString());
    datenbank->execute(QStringLiteral("DELETE FROM tblParameter"));
    EXPECT_EQ(kv::BelegungsartenLesen(0), QString());

    // Letter case is ignored for the umlaut too: ÖSTERREICH finds the stored Österreich.
    EXPECT_EQ(kv::LandIDVonName(QStringLiteral("ÖSTERREICH")), 15);
    EXPECT_EQ(kv::LandIDVonName(QStringLiteral("Côte d'Ivoire")), 14);
    EXPECT_EQ(kv::LandIDVonName(QStringLiteral("Atlantis")), 0);
}

// FeldWertSuchen returns the key it found as text and can rewrite the name and key variables
// passed to it. Each case therefore lists the result and what both variables hold afterwards.
TEST_F(Nachschlagen, FeldWertSuchen)
{
    struct Fall {
        const char* tabelle;
        const char* name;
        const char* schluesselfeld;
        QString namenswert;
        QString schluesselwert;
        // True makes the name count as a number: 7,5 becomes 7.5, matches the rate 7.5 and returns
        // key 2.
        bool numerisch;
        QString ergebnis;
        QString namenswertDanach;
        QString schluesselwertDanach;
    };
    const Fall faelle[] = {
        // country field: the key text wins without looking at the name
        {"tbLänder", "Länder", "ID", "Atlantis", "13", false, "13", "Atlantis", "13"},
        {"tbLänder", "Länder", "ID", "Atlantis", "13 (DE)", false, "13", "Atlantis", "13"},
        // an empty key, or a key that finds nothing, looks the name up
        {"tbLänder", "Länder", "ID", "österreich", "", false, "15", "österreich", ""},
        {"tbLänder", "Länder", "ID", "Côte d'Ivoire", "77", false, "14", "Côte d'Ivoire", "77"},
        {"tbLänder", "Länder", "ID", "Atlantis", "", false, "", "Atlantis", ""},
        // VAT rate: a German decimal comma is searched as a point
        {"tbSteuerschluessel", "Steuersatz", "IDSteuerschluessel", "7,5", "", true, "2", "7.5", ""},
        {"tbSteuerschluessel", "Steuersatz", "IDSteuerschluessel", "19", "", true, "1", "19", ""},
        {"tbSteuerschluessel", "Steuersatz", "IDSteuerschluessel", "8", "", true, "", "8", ""},
        // not a number: "" at once, without a query (the table does not exist)
        {"tbGibtEsNicht", "Steuersatz", "IDSteuerschluessel", "sieben", "", true, "", "sieben", ""},
        {"tbGibtEsNicht", "Steuersatz", "IDSteuerschluessel", ",5", "", true, "", ",5", ""},
        {"tbGibtEsNicht", "Steuersatz", "IDSteuerschluessel", "7' OR 1=1", "", true, "", "7' OR 1=1", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE((f.namenswert + " / " + f.schluesselwert).toStdString());
        // Copies are needed because the case is const while the call may change both arguments.
        QString name = f.namenswert;
        QString schluessel = f.schluesselwert;
        EXPECT_EQ(kv::FeldWertSuchen(QString::fromUtf8(f.tabelle), QString::fromUtf8(f.name),
                                     QString::fromUtf8(f.schluesselfeld), name, schluessel, f.numerisch),
                  f.ergebnis);
        EXPECT_EQ(name, f.namenswertDanach);
        // The key is rewritten when it is used: "13 (DE)" comes back as 13, whereas 77, which
        // finds no country, stays as it was.
        EXPECT_EQ(schluessel, f.schluesselwertDanach);
    }
    // A database error reaches the caller; a name that is not a plain name is refused.
    QString name = QStringLiteral("7"), schluessel;
    // "7" passes the number check, so this time the query does run against the missing table and
    // fails, unlike "sieben" in the cases above.
    EXPECT_THROW(kv::FeldWertSuchen(QStringLiteral("tbGibtEsNicht"), QStringLiteral("Steuersatz"),
                                    QStringLiteral("IDSteuerschluessel"), name, schluessel, true),
                 kv::db::DbError);
    // Table and field names cannot be bound as values the way search texts can, so they need a
    // check of their own.
    EXPECT_THROW(kv::FeldWertSuchen(QStringLiteral("tbLänder; DROP TABLE tbLänder"), QStringLiteral("Länder"),
                                    QStringLiteral("ID"), name, schluessel, false),
                 kv::db::DbError);
}

TEST_F(Nachschlagen, TownsOfAPostalCodeBeginning)
{
    // This file lies in the program folder and not in the temporary directory, so the test has to
    // remove it itself, before and after.
    const QString feiertag = kv::ImProgrammordner(QStringLiteral("Feiertag.mdb"));
    QFile::remove(feiertag);
    {
        dateiAnlegen(feiertag,
                     {TableDef{QStringLiteral("tbPLZ"), {textfeld(QStringLiteral("PLZ")), textfeld(QStringLiteral("Ort"))},
                               {}}},
                     QString());
        // The handle lives only inside this block and is released before the lookups start.
        auto plz = kv::db::Workspace::instance().openDatabase(feiertag, QString());
        const QList<QPair<QString, QString>> zeilen = {
            {"28195", "Bremen"}, {"28832", "Achim"}, {"28790", "Schwanewede"}, {"38100", "Braunschweig"},
            {"2%00", "Prozentdorf"}, {"2_80", "Strichstadt"}, {"28'1", "Hochkomma"}, {"28199", "Ötzingen"},
        };
        for (const auto& [code, ort] : zeilen)
            plz->execute(QStringLiteral("INSERT INTO tbPLZ (PLZ, Ort) VALUES (?, ?)"), {code, ort});
    }
    // Joins town and code of each entry, so one list comparison checks the pairs and their order
    // together.
    const auto orte = [] {
        QStringList o;
        for (const auto& e : kv::OrteListe())
            o << e.Ort + "/" + e.PLZ;
        return o;
    };
    struct Fall {
        QString anfang;
        QStringList erwartet;
    };
    // Towns come in German alphabetical order, with Ötzingen between Hochkomma and Schwanewede.
    // The characters % and _ match only themselves: "2%" finds 2%00 but not 28195. No match leaves
    // one entry with both parts empty, which orte() shows as "/".
    const Fall faelle[] = {
        {"28", {"Achim/28832", "Bremen/28195", "Hochkomma/28'1", "Ötzingen/28199", "Schwanewede/28790"}},
        {"2819", {"Bremen/28195", "Ötzingen/28199"}},
        {"28'", {"Hochkomma/28'1"}},
        {"2%", {"Prozentdorf/2%00"}},
        {"2_", {"Strichstadt/2_80"}},
        {"99", {"/"}},
        {"' OR ''='", {"/"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.anfang.toStdString());
        // Each call replaces the list; entries kept from the case before would break the
        // comparison.
        kv::OrteZurPLZ(f.anfang);
        EXPECT_EQ(orte(), f.erwartet);
    }
    // Closed first, because Windows does not delete a file that is still open.
    kv::db::Workspace::instance().close(feiertag);
    QFile::remove(feiertag);
}
