// A save of a loaded row against another workstation's change: amounts of
// money are compared in whole cents, so the same price reached by two sums
// is neither a change nor a conflict; every other column as stored.
#include "platform/db/Database.h"
#include "platform/db/Zeilenstand.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::db;

namespace {

FieldDef postenFeld(const QString& name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.autoIncrement = name == QLatin1String("ID");
    return f;
}

class Zeilenstandtest : public ::testing::Test {
protected:
    void SetUp() override
    {
        d = Workspace::instance().createDatabase(ordner.filePath(QStringLiteral("Zeilen.mdb")),
                                                 QStringLiteral("test-kennwort"));
        d->createTable({"tbPosten",
                        {postenFeld("ID", FieldType::Long), postenFeld("Preis", FieldType::Double),
                         postenFeld("Menge", FieldType::Double), postenFeld("Name", FieldType::Text, 20)},
                        {}});
    }
    void TearDown() override
    {
        d.reset();
        Workspace::instance().closeAll();
    }

    // A row stored with the price, read as a window reads it.
    Zeilenstand laden(double preis)
    {
        d->execute(QStringLiteral("DELETE FROM tbPosten"));
        d->execute(QStringLiteral("INSERT INTO tbPosten (ID, Preis, Menge, Name) VALUES (1, ?, 1, 'a')"), {preis});
        return ZeilenstandLesen(*d, QStringLiteral("tbPosten"), QStringLiteral("ID"), 1,
                                {QStringLiteral("Preis"), QStringLiteral("Menge"), QStringLiteral("Name")});
    }
    // The save of the window, true when it wrote without a conflict.
    bool speichern(const Zeilenstand& stand, const std::vector<Spaltenwert>& werte)
    {
        Transaction t(*d);
        try {
            GegenGeladenSchreiben(
                *d, stand, werte, [](const QString& s) { return s; }, QStringLiteral("Der Posten wurde"),
                QString(), QStringLiteral("gelöscht"));
        } catch (const DbError& e) {
            meldung = e.description();
            return false;
        }
        t.commit();
        return true;
    }
    double preis() { return d->scalar(QStringLiteral("SELECT Preis FROM tbPosten")).toDouble(); }
    void dort(const char* spalte, const QVariant& wert)
    {
        d->execute(QStringLiteral("UPDATE tbPosten SET %1 = ?").arg(QString::fromLatin1(spalte)), {wert});
    }

    QTemporaryDir ordner;
    DatabasePtr d;
    QString meldung;
};

const double kSumme = 0.1 + 0.2;  // 0.30000000000000004, the price 0,30

TEST_F(Zeilenstandtest, GeldspaltenInCentVerglichen)
{
    // Both sides set the price 0,30, there as a sum, here as typed.
    Zeilenstand s = laden(10);
    dort("Preis", kSumme);
    EXPECT_TRUE(speichern(s, {{QStringLiteral("Preis"), 10.0, 0.3, false, true}})) << meldung.toStdString();
    EXPECT_TRUE(money::equal(preis(), 0.3));
    // Without the money mark the stored doubles differ: a conflict.
    s = laden(10);
    dort("Preis", kSumme);
    EXPECT_FALSE(speichern(s, {{QStringLiteral("Preis"), 10.0, 0.3}}));

    // The other workstation wrote the loaded 0,30 back as 0.3: no change
    // there, so the user's new price is written.
    s = laden(kSumme);
    dort("Preis", 0.3);
    EXPECT_TRUE(speichern(s, {{QStringLiteral("Preis"), kSumme, 5.0, false, true}})) << meldung.toStdString();
    EXPECT_EQ(preis(), 5.0);

    // The window's 0,30 reached by another sum is no change of the user: the
    // other workstation's 7,00 stays.
    s = laden(kSumme);
    dort("Preis", 7.0);
    const Spaltenwert unveraendert{QStringLiteral("Preis"), kSumme, 0.3, false, true};
    EXPECT_FALSE(VomBenutzerGeaendert(unveraendert));
    EXPECT_TRUE(speichern(s, {unveraendert}));
    EXPECT_EQ(preis(), 7.0);

    // Different amounts on both sides stay a conflict, and nothing is written.
    s = laden(10);
    dort("Preis", 7.0);
    EXPECT_FALSE(speichern(s, {{QStringLiteral("Preis"), 10.0, 8.0, false, true},
                               {QStringLiteral("Name"), QStringLiteral("a"), QStringLiteral("b")}}));
    EXPECT_TRUE(meldung.contains(QStringLiteral("Preis"))) << meldung.toStdString();
    EXPECT_EQ(preis(), 7.0);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT Name FROM tbPosten")).toString(), "a");
    // A price emptied there against one set here.
    s = laden(10);
    dort("Preis", QVariant());
    EXPECT_FALSE(speichern(s, {{QStringLiteral("Preis"), 10.0, 8.0, false, true}}));
}

TEST_F(Zeilenstandtest, AndereSpaltenWieGespeichert)
{
    // A quantity is no amount: 0,125 against 0,126 is a conflict.
    Zeilenstand s = laden(10);
    dort("Menge", 0.125);
    EXPECT_FALSE(speichern(s, {{QStringLiteral("Menge"), 1.0, 0.126}}));
    // Texts exactly, letter case included.
    s = laden(10);
    dort("Name", QStringLiteral("A"));
    EXPECT_FALSE(speichern(s, {{QStringLiteral("Name"), QStringLiteral("a"), QStringLiteral("a ")}}));
    s = laden(10);
    dort("Name", QStringLiteral("b"));
    EXPECT_TRUE(speichern(s, {{QStringLiteral("Name"), QStringLiteral("a"), QStringLiteral("b")}}));
}

} // namespace
