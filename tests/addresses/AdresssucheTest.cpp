// The quick search's reads: hits per word and ticked fields, exact against
// the plain LIKE, on the fields' indexes, a page at a time.
#include "Adressfixture.h"

#include "addresses/AdressTrefferModell.h"
#include "addresses/Adresssuche.h"

#include <sqlite3.h>

#include <set>

using namespace kvtest;
using kv::Suchoptionen;

namespace {

constexpr Suchoptionen NurNachname{1, 0, 0, 0};
constexpr Suchoptionen Alle{1, 1, 1, 1};

class Adresssuche : public Adressfixture {
protected:
    void SetUp() override
    {
        Adressfixture::SetUp();
        for (const char* n : {"Meier", "MEYER", "mertens", "Maier", "Müller", "Muller", "Mueller", "Omeier", "10%",
                              "10x", "a_b", "axb", "a\\b", "O'Neil", "Ölmann", "Olm"})
            adresse(QString::fromUtf8(n));
        adresse(QStringLiteral("Zander"), QStringLiteral("Meike"), QStringLiteral("Marktweg 3"), QStringLiteral("Bonn"));
        adresse(QStringLiteral("Yilmaz"), QStringLiteral("Ali"), QStringLiteral("Am Markt 1"), QStringLiteral("Meiningen"));
        adresse(QStringLiteral("Xaver"), QString(), QString(), QString());
    }

    QStringList namen(const QString& wort, const Suchoptionen& felder)
    {
        QStringList n;
        for (const kv::AdressTreffer& t : kv::AdressenSuchen(wort, felder, 0, 100))
            n << t.Nachname;
        return n;
    }

    // The hits of the plain LIKE over the whole table, without any range.
    std::set<qint32> einfacheSuche(const QString& wort, const Suchoptionen& felder)
    {
        QStringList teile;
        kv::db::Params werte;
        const std::pair<int, const char*> f[] = {
            {felder.Nachname, "LastName"}, {felder.Vorname, "FirstName"}, {felder.Strasse, "Address"}, {felder.Ort, "City"}};
        for (const auto& [an, name] : f)
            if (an) {
                teile << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(QString::fromLatin1(name));
                werte << kv::SuchwortMuster(wort);
            }
        std::set<qint32> ids;
        for (auto rs = db().openRecordset(QStringLiteral("SELECT ID FROM Address WHERE ") + teile.join(" OR "), werte);
             !rs.eof(); rs.moveNext())
            ids.insert(rs.field(0).toInt());
        return ids;
    }
};

TEST(Suchwort, PatternAndPrefix)
{
    const struct {
        const char* wort;
        const char* muster;
        const char* anfang;
    } faelle[] = {{"me", "me%", "me"},     {"M?ier", "M_ier%", "M"}, {"*tens", "%tens%", ""},
                  {"10%", "10\\%%", "10%"}, {"a_b", "a\\_b%", "a_b"}, {"a\\b", "a\\\\b%", "a\\b"},
                  {"O'Neil", "O'Neil%", "O'Neil"}};
    for (const auto& f : faelle) {
        EXPECT_EQ(kv::SuchwortMuster(QString::fromUtf8(f.wort)), QString::fromUtf8(f.muster)) << f.wort;
        EXPECT_EQ(kv::SuchwortAnfang(QString::fromUtf8(f.wort)), QString::fromUtf8(f.anfang)) << f.wort;
    }
}

TEST_F(Adresssuche, HitsOfTypedWords)
{
    const struct {
        const char* wort;
        Suchoptionen felder;
        QStringList erwartet;   // in last-name order
    } faelle[] = {
        {"me", NurNachname, {"Meier", "mertens", "MEYER"}},
        {"ME", NurNachname, {"Meier", "mertens", "MEYER"}},
        {"mü", NurNachname, {"Müller"}},
        {"mu", NurNachname, {"Mueller", "Muller"}},
        {"ö", NurNachname, {"Ölmann"}},
        {"o", NurNachname, {"O'Neil", "Olm", "Omeier"}},
        {"10%", NurNachname, {"10%"}},
        {"a_b", NurNachname, {"a_b"}},
        {"a\\", NurNachname, {"a\\b"}},
        {"M?ier", NurNachname, {"Maier", "Meier"}},
        {"*eier", NurNachname, {"Meier", "Omeier"}},
        {"O'N", NurNachname, {"O'Neil"}},
        {"me", Alle, {"Meier", "mertens", "MEYER", "Yilmaz", "Zander"}},
        {"mar", Suchoptionen{0, 0, 1, 0}, {"Zander"}},
        {"Am M", Suchoptionen{0, 0, 1, 0}, {"Yilmaz"}},
        {"bo", Suchoptionen{0, 0, 0, 1}, {"Zander"}},
        {"me", Suchoptionen{0, 0, 0, 0}, {}},
    };
    for (const auto& f : faelle) {
        const QString wort = QString::fromUtf8(f.wort);
        EXPECT_EQ(namen(wort, f.felder), f.erwartet) << f.wort;
        std::set<qint32> ids;
        for (const kv::AdressTreffer& t : kv::AdressenSuchen(wort, f.felder, 0, 100))
            ids.insert(t.ID);
        if (f.felder.Nachname || f.felder.Vorname || f.felder.Strasse || f.felder.Ort) {
            EXPECT_EQ(ids, einfacheSuche(wort, f.felder)) << f.wort;
        }
    }
}

// Every prefix of every stored text in any field: the ranged search finds
// exactly what the plain LIKE finds.
TEST_F(Adresssuche, RangeGivesExactlyTheLikeHits)
{
    std::set<QString> woerter;
    for (auto rs = db().openRecordset(QStringLiteral("SELECT LastName, FirstName, Address, City FROM Address"));
         !rs.eof(); rs.moveNext())
        for (int i = 0; i < 4; ++i) {
            const QString t = rs.field(i).toString();
            for (int n = 1; n <= std::min<int>(4, int(t.size())); ++n) {
                woerter.insert(t.left(n));
                woerter.insert(t.left(n).toUpper());
            }
        }
    for (const QString& w : woerter) {
        std::set<qint32> ids;
        for (const kv::AdressTreffer& t : kv::AdressenSuchen(w, Alle, 0, 100))
            ids.insert(t.ID);
        EXPECT_EQ(ids, einfacheSuche(w, Alle)) << w.toStdString();
    }
}

// The engine reads each ticked field as a range of its index, never the
// whole table.
TEST_F(Adresssuche, EachFieldIsReadThroughItsIndex)
{
    const kv::AdressSucheAbfrage a = kv::AdressSucheBauen(QStringLiteral("me"), Alle);
    sqlite3* h = db().handle();
    QString sql = a.sql;
    sql.replace(QStringLiteral("FROM Address"), QStringLiteral("FROM kv_central.Address"));
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(h);
    QString plan;
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + u'\n';
    sqlite3_finalize(st);
    EXPECT_FALSE(plan.contains(QStringLiteral("SCAN TABLE"))) << plan.toStdString();
    for (const char* feld : {"LastName", "FirstName", "Address", "City"})
        EXPECT_TRUE(plan.contains(QStringLiteral("(%1>? AND %1<?)").arg(QString::fromLatin1(feld))))
            << feld << "\n" << plan.toStdString();
}

TEST_F(Adresssuche, PagesReachEveryHitInOrder)
{
    kv::db::Transaction t(db());
    for (int i = 0; i < 450; ++i)
        adresse(QStringLiteral("Schmidt"), QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0')));
    t.commit();
    adresse(QStringLiteral("Schäfer"));
    adresse(QStringLiteral("Scholz"));
    kv::AdressTrefferModell m;
    m.Suchen(QStringLiteral("sch"), NurNachname);
    EXPECT_EQ(m.rowCount(), kv::AdressTrefferModell::Seitengroesse);
    while (m.canFetchMore(QModelIndex()))
        m.fetchMore(QModelIndex());
    ASSERT_EQ(m.rowCount(), 452);
    EXPECT_EQ(m.index(0, 1).data().toString(), QStringLiteral("Schäfer"));
    EXPECT_EQ(m.index(451, 1).data().toString(), QStringLiteral("Scholz"));
    std::set<qint32> ids;
    for (int r = 0; r < m.rowCount(); ++r)
        ids.insert(m.AdressID(r));
    EXPECT_EQ(ids.size(), 452u);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nachname"));
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QString());
}

} // namespace

namespace {

// Both forms of the statement (the other fields read through their ranges,
// or by walking the last-name index) give the same pages in name order,
// hits in the last name and in the other fields merged, each address once.
TEST_F(Adresssuche, BothFormsGiveTheSamePagesInNameOrder)
{
    kv::db::Transaction t(db());
    for (int i = 0; i < 120; ++i)
        adresse(i % 2 ? QStringLiteral("Mahler%1").arg(i) : QStringLiteral("Abt%1").arg(i),
                i % 3 ? QStringLiteral("Magda") : QStringLiteral("Ute"), QStringLiteral("Mühlweg %1").arg(i),
                i % 5 ? QStringLiteral("Mainz") : QStringLiteral("Köln"));
    t.commit();
    QList<qint32> erwartet;
    for (auto rs = db().openRecordset(QStringLiteral(
             "SELECT ID FROM Address WHERE LastName LIKE 'ma%' OR FirstName LIKE 'ma%' OR Address LIKE 'ma%' "
             "OR City LIKE 'ma%' ORDER BY LastName, ID"));
         !rs.eof(); rs.moveNext())
        erwartet << rs.field(0).toInt();
    ASSERT_GT(erwartet.size(), 100);
    for (const bool folge : {false, true}) {
        QList<qint32> gelesen;
        for (int ab = 0; ab < erwartet.size() + 20; ab += 30) {
            kv::AdressSucheAbfrage a = kv::AdressSucheBauen(QStringLiteral("ma"), Alle, folge);
            for (QVariant& w : a.werte)
                if (!w.isValid())
                    w = ab + 30;
            a.werte << 30 << ab;
            for (auto rs = db().openRecordset(a.sql, a.werte); !rs.eof(); rs.moveNext())
                gelesen << rs.field(0).toInt();
        }
        EXPECT_EQ(gelesen, erwartet) << folge;
    }
    // The search itself, whichever form it takes.
    QList<qint32> gesucht;
    for (const kv::AdressTreffer& h : kv::AdressenSuchen(QStringLiteral("ma"), Alle, 0, 500))
        gesucht << h.ID;
    EXPECT_EQ(gesucht, erwartet);
}

} // namespace

#include "addresses/AdressSucheVorwaermen.h"

#include <QApplication>
#include <QWidget>

namespace {

// The reads ahead of the first search: each field's index in steps to its
// end; a new working database ends them.
TEST_F(Adresssuche, ReadsAheadStepThroughEachIndexAndEnd)
{
    // Each field's index in steps, every entry with a value once, equal
    // values (in any letter case) among them.
    adresse(QStringLiteral("Nagel"), QStringLiteral("ute"), QStringLiteral("Marktweg 3"), QStringLiteral("BONN"));
    adresse(QStringLiteral("Nagel"), QStringLiteral("Ute"), QString(), QStringLiteral("Bonn"));
    for (int feld = 0; feld <= 3; ++feld) {
        const char* name = feld == 0 ? "LastName" : feld == 1 ? "FirstName" : feld == 2 ? "Address" : "City";
        const int mitWert =
            db().scalar(QStringLiteral("SELECT COUNT(%1) FROM Address").arg(QString::fromLatin1(name))).toInt();
        ASSERT_GT(mitWert, 2) << name;
        kv::Indexstelle stelle;
        int schritte = 0;
        while (kv::AdressindexVorlesen(feld, stelle, 1, feld == 0) == 1)
            ++schritte;
        EXPECT_EQ(schritte, mitWert) << name;
        kv::Indexstelle ganz;
        EXPECT_EQ(kv::AdressindexVorlesen(feld, ganz, 1000), mitWert) << name;
        EXPECT_EQ(kv::AdressindexVorlesen(feld, ganz, 1000), 0) << name;
    }

    kv::AdressSucheVorwaermer leser;
    EXPECT_FALSE(leser.Laeuft());
    leser.Starten();
    int schritte = 0;
    while (leser.Weiter())
        ++schritte;
    // One step for the name order (shorter than a search's walk), one
    // finding none left, two for each field's index (the last finding none
    // ends the reads).
    EXPECT_EQ(schritte, 7);
    EXPECT_FALSE(leser.Laeuft());

    // Started with the main window, the reads wait for its first paint.
    {
        QWidget fenster;
        fenster.resize(200, 100);
        leser.Starten(&fenster);
        EXPECT_TRUE(leser.WartetAufBild());
        QApplication::processEvents();
        EXPECT_TRUE(leser.WartetAufBild());
        fenster.show();
        // Shown, the window is painted from the event loop.
        for (int runde = 0; runde < 50 && leser.WartetAufBild(); ++runde)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(leser.WartetAufBild());
        while (leser.Weiter())
            ;
    }

    leser.Starten();
    const auto vorher = kv::Prog().DBBelegung;
    kv::Prog().DBBelegung.reset();
    EXPECT_FALSE(leser.Weiter());
    EXPECT_FALSE(leser.Laeuft());
    kv::Prog().DBBelegung = vorher;
}

} // namespace
