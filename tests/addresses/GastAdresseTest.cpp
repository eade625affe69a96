// A further guest turned into an address: which address is found, what is
// written into it, and what is left alone.
#include "addresses/GastAdresse.h"
#include "tests/addresses/Adressfixture.h"

#include "platform/db/Database.h"

namespace {

using kvtest::Adressfixture;

// Fixture for GastAdresseFinden, which takes a further guest's row and returns the ID of the
// address that now holds its data.
class GastAdresseTest : public Adressfixture {
protected:
    void SetUp() override
    {
        Adressfixture::SetUp();
        db().execute(QStringLiteral("DELETE FROM tbLänder"));
        // The IDs are fixed because tests check them: 7 is the country of the default row, 1 the
        // fallback.
        db().execute(QStringLiteral("INSERT INTO tbLänder (ID, Länder) VALUES (1, 'Deutschland'), (7, 'Österreich')"));
    }

    // The values follow the member order of the struct: salutation, name, first name, street,
    // postal code, town, country. The last two stay empty, so the row has no linked address unless
    // a test sets ID_Adresse.
    static kv::WeitererGastZeile zeile(const QString& name, const QString& land = QStringLiteral("Österreich"))
    {
        return {QStringLiteral("Frau"), name, QStringLiteral("Anna"), QStringLiteral("Hauptstr. 1"),
                QStringLiteral("5020"), QStringLiteral("Salzburg"), land, QString(), QString()};
    }

    // A full address with the columns this code must leave alone.
    qint32 gespeichert(const QString& name, const QVariant& strasse = QStringLiteral("HAUPTSTR. 1"))
    {
        // The texts differ from zeile() only in letter case. IDLand is not set, and the last four
        // columns hold values whose change a test would notice.
        db().execute(QStringLiteral("INSERT INTO Address (Anrede, LastName, FirstName, Address, PostalCode, City, "
                                    "Country, Phone, OwnerID, WerErstellt) VALUES ('frau', ?, 'anna', ?, '5020', "
                                    "'salzburg', 'AT', '0662 1', 0, 'Empfang')"),
                     {name, strasse});
        return qint32(db().lastInsertId());
    }

    qint64 anzahl() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Address")).toLongLong(); }
    QVariant spalte(qint32 id, const char* s)
    {
        // The column name becomes part of the SQL text, so only literal names may be passed.
        return db().scalar(QStringLiteral("SELECT %1 FROM Address WHERE ID = ?").arg(QLatin1String(s)), {id});
    }
};

TEST_F(GastAdresseTest, EqualButForLetterCaseUpdatesThatAddressAndOnlyTheSevenColumns)
{
    const qint32 alt = gespeichert(QStringLiteral("huber"));
    // The call both searches and writes. The stored country plays no part in the match: this
    // address has no IDLand and is found all the same.
    EXPECT_EQ(kv::GastAdresseFinden(zeile(QStringLiteral("Huber"))), alt);
    EXPECT_EQ(anzahl(), 1);
    EXPECT_EQ(spalte(alt, "LastName").toString(), QStringLiteral("Huber"));
    EXPECT_EQ(spalte(alt, "Address").toString(), QStringLiteral("Hauptstr. 1"));
    EXPECT_EQ(spalte(alt, "Anrede").toString(), QStringLiteral("Frau"));
    // The country is written as an ID, while the old text column Country keeps "AT" below.
    EXPECT_EQ(spalte(alt, "IDLand").toInt(), 7);
    // Left as they were.
    EXPECT_EQ(spalte(alt, "Country").toString(), QStringLiteral("AT"));
    EXPECT_EQ(spalte(alt, "Phone").toString(), QStringLiteral("0662 1"));
    EXPECT_EQ(spalte(alt, "OwnerID").toInt(), 0);
    EXPECT_EQ(spalte(alt, "WerErstellt").toString(), QStringLiteral("Empfang"));
}

TEST_F(GastAdresseTest, AStoredNullNeverEqualsAnEmptyTextSoANewAddressIsMade)
{
    // Equal to the row in everything but the street, which is NULL here and empty in the row.
    const qint32 alt = gespeichert(QStringLiteral("Huber"), QVariant());
    kv::WeitererGastZeile z = zeile(QStringLiteral("Huber"));
    z.Strasse = QString();
    const qint32 neu = kv::GastAdresseFinden(z);
    EXPECT_NE(neu, alt);
    EXPECT_EQ(anzahl(), 2);
    // The empty street is stored as text; the new address has the defaults.
    EXPECT_FALSE(spalte(neu, "Address").isNull());
    EXPECT_EQ(spalte(neu, "Address").toString(), QString());
    // The stored address above has 0 here, so 1 shows that a new record was created and not a
    // copy.
    EXPECT_EQ(spalte(neu, "OwnerID").toInt(), 1);
    EXPECT_TRUE(spalte(neu, "WerErstellt").isNull());
    EXPECT_TRUE(spalte(alt, "Address").isNull());
    // The same row again finds the address it made.
    EXPECT_EQ(kv::GastAdresseFinden(z), neu);
    EXPECT_EQ(anzahl(), 2);
}

TEST_F(GastAdresseTest, ALinkedRowRewritesItsAddressOrMakesANewOneWhenItWasDeleted)
{
    // This address equals the row but for letter case and would be found by a search. The link
    // must win over it.
    const qint32 gleich = gespeichert(QStringLiteral("O'Neil"));
    const qint32 verknuepft = gespeichert(QStringLiteral("Anders"));
    kv::WeitererGastZeile z = zeile(QStringLiteral("O'Neil"));
    z.ID_Adresse = QString::number(verknuepft);
    EXPECT_EQ(kv::GastAdresseFinden(z), verknuepft);
    EXPECT_EQ(spalte(verknuepft, "LastName").toString(), QStringLiteral("O'Neil"));
    // Still in lower case, so the equal address was not written to.
    EXPECT_EQ(spalte(gleich, "FirstName").toString(), QStringLiteral("anna"));

    // With the linked address gone, the equal one is still not used: a new address is made, which
    // brings the count back to two.
    db().execute(QStringLiteral("DELETE FROM Address WHERE ID = ?"), {verknuepft});
    const qint32 neu = kv::GastAdresseFinden(z);
    EXPECT_NE(neu, verknuepft);
    EXPECT_NE(neu, gleich);
    EXPECT_EQ(anzahl(), 2);
}

TEST_F(GastAdresseTest, CountryNameGivesItsIDElseThatOfDeutschlandElseNull)
{
    struct Fall {
        const char* land;
        bool mitDeutschland;
        QVariant erwartet;
    };
    // The case without Deutschland must stand last, because its deletion is not undone within the
    // test.
    const Fall faelle[] = {
        {"österreich", true, 7},
        {"Atlantis", true, 1},
        {"", true, 1},
        {"Atlantis", false, QVariant()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.land);
        if (!f.mitDeutschland)
            db().execute(QStringLiteral("DELETE FROM tbLänder WHERE Länder = 'Deutschland'"));
        // The name is the same in every round, so later rounds rewrite the address made in the
        // first one. Its IDLand goes from 7 to 1, and in the last round from 1 back to NULL.
        const qint32 id = kv::GastAdresseFinden(zeile(QStringLiteral("Land"), QString::fromUtf8(f.land)));
        // NULL is compared first, since toInt() would report it as 0.
        EXPECT_EQ(spalte(id, "IDLand").isNull(), f.erwartet.isNull());
        if (!f.erwartet.isNull()) {
            EXPECT_EQ(spalte(id, "IDLand").toInt(), f.erwartet.toInt());
        }
    }
}

TEST_F(GastAdresseTest, ARefusedWriteLeavesTheAddressAsItWas)
{
    const qint32 alt = gespeichert(QStringLiteral("Huber"));
    kv::WeitererGastZeile z = zeile(QStringLiteral("Neu"));
    z.ID_Adresse = QString::number(alt);
    // Only the town is too long. The new last name would be acceptable by itself, so finding
    // "Huber" afterwards shows that the columns are written together or not at all.
    z.Ort = QString(256, u'x');
    EXPECT_THROW(kv::GastAdresseFinden(z), kv::db::DbError);
    EXPECT_EQ(spalte(alt, "LastName").toString(), QStringLiteral("Huber"));
    EXPECT_EQ(spalte(alt, "City").toString(), QStringLiteral("salzburg"));
    EXPECT_EQ(anzahl(), 1);
}

} // namespace
