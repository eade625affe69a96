// Usage marks of shared addresses and the in-use test on a real database set
// (addresses in the central file, reached through the link database).
#include "common/Adressverwendung.h"

#include "tests/backup/Bestand.h"
#include "tests/support/TestAnswers.h"

using namespace kv;

namespace {

// Marks shared addresses as used or unused through the functions under test, then reads the
// Address columns back by SQL on the link connection. Prog().Instanz selects the column pair: 1
// writes BenutztVon3 and Herkunft3, 2 works on BenutztVon4. The inherited SetUp replaces Prog()
// and builds a new database set before each test, so a test sets its instance number or title in
// its own body and leaves nothing for the next. Messages raised by the calls are checked through
// antworten.
class Adressen : public Bestand {
protected:
    QVariant feld(const QString& name, qint32 id)
    {
        // A column name cannot be a bound parameter, so it is pasted into the text and must be a
        // fixed name from the test; the ID is bound.
        return wert(QStringLiteral("SELECT %1 FROM Address WHERE ID = ?").arg(name), {id});
    }
    TestAnswers antworten;
};

} // namespace

TEST_F(Adressen, InstanceWritesOnlyItsOwnFieldsAndKeepsTheOrigin)
{
    const qint32 id = 40000;  // beyond 16 bits
    adresse(id);
    db().execute(QStringLiteral("UPDATE Address SET BenutztVon1 = 'Haus Null', Herkunft1 = 'Haus Null' "
                                "WHERE ID = ?"), {id});
    Prog().Instanz = 1;

    AdresseVerwendungSetzen(id, true);
    EXPECT_EQ(feld("BenutztVon3", id).toString(), QStringLiteral("Pension Test"));
    EXPECT_EQ(feld("Herkunft3", id).toString(), QStringLiteral("Pension Test"));
    EXPECT_EQ(feld("BenutztVon1", id).toString(), QStringLiteral("Haus Null"));
    // adresse() fills only ID and LastName, so a value in one of these columns could only come
    // from the marking call.
    for (const char* f : {"BenutztVon2", "BenutztVon4", "BenutztVon5", "Herkunft2", "Herkunft4", "Herkunft5"})
        EXPECT_TRUE(feld(QString::fromLatin1(f), id).isNull()) << f;

    // A renamed instance marks again: the origin keeps the first title.
    Prog().Programmtitel = QStringLiteral("Neuer Titel");
    AdresseVerwendungSetzen(id, true);
    EXPECT_EQ(feld("BenutztVon3", id).toString(), QStringLiteral("Neuer Titel"));
    EXPECT_EQ(feld("Herkunft3", id).toString(), QStringLiteral("Pension Test"));

    // Unmarking is refused while a reservation (also an old one) has the guest.
    const qint64 res = belegung(id, QDate(2001, 1, 1), QDate(2001, 1, 3));
    AdresseVerwendungSetzen(id, false);
    EXPECT_EQ(feld("BenutztVon3", id).toString(), QStringLiteral("Neuer Titel"));

    // The reservation was the only thing holding the mark, so the same call now sets BenutztVon3
    // to NULL while the origin stays.
    db().execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {res});
    AdresseVerwendungSetzen(id, false);
    EXPECT_TRUE(feld("BenutztVon3", id).isNull());
    EXPECT_EQ(feld("Herkunft3", id).toString(), QStringLiteral("Pension Test"));
    EXPECT_EQ(feld("BenutztVon1", id).toString(), QStringLiteral("Haus Null"));
    // The refused unmarking above is silent: it leaves the mark and shows no message.
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(Adressen, MarkingAnUnknownAddressIsReported)
{
    // This test inserts no address, so there is no row to mark.
    AdresseVerwendungSetzen(40001, true);
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text, QStringLiteral("Kein aktueller Datensatz."));
    EXPECT_EQ(antworten.shown().at(0).caption, Caption(QStringLiteral("Pension Test")));
}

TEST_F(Adressen, InUseTestFindsEachOfTheSevenReferences)
{
    struct Verweis {
        const char* einfuegen;  // one row that refers to the address ?
    };
    // Where a row also fills a second reference column, that one is 0, so only the column under
    // test can match.
    const Verweis verweise[] = {
        {"INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Kürzel) VALUES (1, '2024-01-01', '2024-01-02', ?, 'A')"},
        {"INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, IDAdressRechnung, Kürzel) VALUES (1, '2024-01-01', '2024-01-02', 0, ?, 'B')"},
        {"INSERT INTO tbRechnungen (ReNummer, IDAdresseRe) VALUES (1, ?)"},
        {"INSERT INTO tbAdress_zu_Adress (IDAdresseOber, idAdresseUnter) VALUES (?, 0)"},
        {"INSERT INTO tbAdress_zu_Adress (IDAdresseOber, idAdresseUnter) VALUES (0, ?)"},
        {"INSERT INTO tbRePosten (IDAdressePo, AbgerechnetPo) VALUES (?, 'Nein')"},
        {"INSERT INTO WeitereGäste (ID_Adresse) VALUES (?)"},
    };
    qint32 id = 40000;
    for (const Verweis& v : verweise) {
        // A new address each round (40001 to 40007) keeps the rows of earlier rounds from
        // counting; the checks after the loop rely on this numbering.
        ++id;
        adresse(id);
        // The result is true while nothing refers to the address and false once a row does.
        EXPECT_TRUE(AdresseInGebrauch(id)) << v.einfuegen;
        db().execute(QString::fromUtf8(v.einfuegen), {id});
        EXPECT_FALSE(AdresseInGebrauch(id)) << v.einfuegen;
    }
    EXPECT_TRUE(GastHatBelegung(40001));
    EXPECT_FALSE(GastHatBelegung(40002));  // billing address only
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(Adressen, UnusedAddressesLoseThisInstancesMarkOnly)
{
    Prog().Instanz = 2;
    for (qint32 id : {40000, 40001, 40002})
        adresse(id);
    db().execute(QStringLiteral("UPDATE Address SET BenutztVon4 = 'Pension Test', Herkunft4 = 'Pension Test', "
                                "BenutztVon1 = 'Haus Null'"));
    belegung(40000, QDate(2024, 1, 1), QDate(2024, 1, 5), 40001);  // 40001 bills only

    UnbenutzteAdressenMarkieren();
    EXPECT_EQ(feld("BenutztVon4", 40000).toString(), QStringLiteral("Pension Test"));
    // Being a billing address does not keep the mark here, although AdresseInGebrauch counts that
    // reference.
    EXPECT_TRUE(feld("BenutztVon4", 40001).isNull());
    EXPECT_TRUE(feld("BenutztVon4", 40002).isNull());
    // All three rows must still carry the other instance's mark and their own origin, including
    // the two just cleared.
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Address WHERE BenutztVon1 = 'Haus Null' "
                                  "AND Herkunft4 = 'Pension Test'")).toInt(), 3);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(Adressen, FailedClearingLeavesNoTransactionOpen)
{
    // A failure inside the update (here: no address table in the file any
    // more) is reported and rolled back.
    db::Workspace::instance().openDatabase(pfade.central, databasePassword())
        ->execute(QStringLiteral("ALTER TABLE Address RENAME TO AddressWeg"));
    UnbenutzteAdressenMarkieren();
    EXPECT_EQ(antworten.shown().size(), 1);
    EXPECT_FALSE(db().inTransaction());
}
