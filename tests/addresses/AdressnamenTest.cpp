// The address chooser of the editors: a window of the address list in name
// order, read through the last-name index a page at a time.
#include "Adressfixture.h"

#include "common/Adressnamen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <sqlite3.h>

using namespace kvtest;
using kv::Adressauswahl;
using kv::Adressnamenmodell;
using kv::Adresstext;

namespace {

class Adressnamen : public Adressfixture {
protected:
    void SetUp() override
    {
        Adressfixture::SetUp();
        // 150 addresses: groups of equal names, letter case and accents
        // mixed, a few without a last name.
        db().execute(QStringLiteral("DELETE FROM Address"));
        kv::db::Transaction t(db());
        static const char* const namen[] = {"Müller", "muller", "Meier", "Zorn", "Abel", "Ähren", "berg", "Berg"};
        for (int i = 0; i < 300; ++i) {
            if (i % 37 == 5)
                adresse(QString());
            else
                adresse(QString::fromUtf8(namen[i % 8]) + (i % 3 ? QString() : QString::number(i % 11)),
                        QStringLiteral("V%1").arg(i), QString(), QStringLiteral("Ort"));
        }
        t.commit();
    }

    // The IDs in the order the chooser shows: Null names first, then by
    // name and ID.
    QList<qint32> ordnung()
    {
        QList<qint32> ids;
        for (kv::db::Recordset r = db().openRecordset(QStringLiteral("SELECT ID FROM Address ORDER BY LastName, ID"));
             !r.eof(); r.moveNext())
            ids << r.field(0).toInt();
        return ids;
    }
    static QList<qint32> zeilen(const Adressnamenmodell& m)
    {
        QList<qint32> ids;
        for (int i = 0; i < m.rowCount(); ++i)
            ids << m.eintrag(i).ID;
        return ids;
    }
    // The query plan of a statement through the working connection's routing.
    QString plan(const QString& sql)
    {
        QString p;
        for (kv::db::Recordset r = db().openRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql); !r.eof();
             r.moveNext())
            p += r.field(3).toString() + u'\n';
        return p;
    }
};

// Paging down from the start and up from the end both give the whole list
// in name order, every address once, across equal names and Null names.
TEST_F(Adressnamen, PagesInBothDirectionsGiveTheWholeOrder)
{
    const QList<qint32> alle = ordnung();
    ASSERT_EQ(alle.size(), 300);

    Adressnamenmodell runter;
    runter.anfangLaden();
    EXPECT_EQ(runter.rowCount(), Adressnamenmodell::Seite);
    EXPECT_TRUE(runter.amAnfang());
    while (runter.canFetchMore({}))
        runter.fetchMore({});
    EXPECT_EQ(zeilen(runter), alle);
    EXPECT_TRUE(runter.amEnde());

    for (const qint32 start : {alle.front(), alle.at(3), alle.at(150), alle.back()}) {
        Adressnamenmodell hoch;
        const int z = hoch.zeigen(start);
        ASSERT_GE(z, 0) << start;
        EXPECT_LE(hoch.rowCount(), Adressnamenmodell::Seite + 1);
        while (hoch.vorneNachladen()) {
        }
        while (hoch.canFetchMore({}))
            hoch.fetchMore({});
        EXPECT_EQ(zeilen(hoch), alle) << start;
    }
    Adressnamenmodell m;
    EXPECT_EQ(m.zeigen(999999), -1);
    EXPECT_EQ(m.rowCount(), 0);
}

// Every read of the chooser, the type-ahead included, ranges over the
// last-name index: no scan of the table and no sort of the whole list.
TEST_F(Adressnamen, ReadsGoThroughTheNameIndex)
{
    for (const char* sql :
         {"SELECT ID, LastName FROM Address WHERE LastName >= 'M' AND (LastName > 'M' OR ID > 5) "
          "ORDER BY LastName, ID LIMIT 30",
          "SELECT ID, LastName, FirstName, PostalCode, City FROM Address WHERE LastName <= 'M' "
          "AND (LastName < 'M' OR ID < 5) ORDER BY LastName DESC, ID DESC LIMIT 30",
          "SELECT ID, LastName FROM Address WHERE LastName IS NULL AND ID > 3 ORDER BY ID LIMIT 30",
          "SELECT ID, LastName FROM Address WHERE LastName >= 'mü' AND LastName < 'mü\xEF\xBF\xBF' "
          "AND LastName LIKE 'mü%' ESCAPE '\\' ORDER BY LastName, ID LIMIT 1"}) {
        const QString p = plan(QString::fromUtf8(sql));
        EXPECT_TRUE(p.contains(QStringLiteral("INDEX"))) << sql << "\n" << p.toStdString();
        EXPECT_FALSE(p.contains(QStringLiteral("TEMP B-TREE"))) << sql << "\n" << p.toStdString();
        EXPECT_FALSE(p.contains(QStringLiteral("SCAN TABLE Address\n"))) << p.toStdString();
    }
}

// The type-ahead's lookup: the first name in order that begins with the
// text, letter case ignored, accents kept, % and _ plain.
TEST_F(Adressnamen, FirstNameThatBeginsWithTheText)
{
    QString name;
    const qint32 id = kv::AdresseMitNamensanfang(QStringLiteral("MÜ"), &name);
    EXPECT_EQ(name, QStringLiteral("Müller"));
    EXPECT_EQ(id, db().scalar(QStringLiteral("SELECT ID FROM Address WHERE LastName LIKE 'mü%' "
                                             "ORDER BY LastName, ID LIMIT 1"))
                      .toInt());
    EXPECT_EQ(kv::AdresseMitNamensanfang(QStringLiteral("mu"), &name),
              db().scalar(QStringLiteral("SELECT MIN(ID) FROM Address WHERE LastName = 'muller'")).toInt());
    EXPECT_EQ(name, QStringLiteral("muller"));
    for (const char* keins : {"", "  ", "%", "_", "x", "Zorn1x"})
        EXPECT_EQ(kv::AdresseMitNamensanfang(QString::fromUtf8(keins)), 0) << keins;
    const qint32 prozent = adresse(QStringLiteral("50%-Firma"));
    EXPECT_EQ(kv::AdresseMitNamensanfang(QStringLiteral("50%")), prozent);
}

// The combo: choosing an address outside the window moves the window with
// one change signal; the pop-up and the arrow keys read more at the ends;
// reading anew keeps the choice.
TEST_F(Adressnamen, ChooserMovesItsWindowAndReadsAtTheEnds)
{
    const QList<qint32> alle = ordnung();
    Adressauswahl c(Adresstext::NameAnschrift);
    c.setEditable(true);
    EXPECT_EQ(c.count(), 0);
    int wechsel = 0;
    QObject::connect(&c, &QComboBox::currentIndexChanged, [&] { ++wechsel; });

    const qint32 mitte = alle.at(150);
    kv::BoundTextSetzen(c, QString::number(mitte));
    EXPECT_EQ(kv::BoundText(c), QString::number(mitte));
    EXPECT_EQ(wechsel, 1);
    EXPECT_LT(c.count(), 150);  // a window, not the list
    EXPECT_TRUE(c.modell()->eintrag(c.currentIndex()).Langtext.startsWith(c.currentText() + QStringLiteral(", V")));

    // The first address of the list, far from the window: one change.
    kv::BoundTextSetzen(c, QString::number(alle.front()));
    EXPECT_EQ(kv::BoundText(c), QString::number(alle.front()));
    EXPECT_EQ(wechsel, 2);

    // An unknown key clears the choice.
    kv::BoundTextSetzen(c, QStringLiteral("999999"));
    EXPECT_EQ(kv::BoundText(c), "");
    EXPECT_EQ(c.currentText(), "");

    // Arrow up from the window's first row reads the rows above it.
    kv::BoundTextSetzen(c, QString::number(mitte));
    const int vorher = c.count();
    c.setCurrentIndex(0);
    const qint32 erste = kv::BoundText(c).toInt();
    QKeyEvent hoch(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&c, &hoch);
    EXPECT_GT(c.count(), vorher);
    EXPECT_EQ(kv::BoundText(c).toInt(), alle.at(alle.indexOf(erste) - 1));
    // Arrow down past the last row reads on.
    c.setCurrentIndex(c.count() - 1);
    const qint32 letzte = kv::BoundText(c).toInt();
    QKeyEvent runter(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&c, &runter);
    EXPECT_EQ(kv::BoundText(c).toInt(), alle.at(alle.indexOf(letzte) + 1));

    // Reading anew keeps the chosen address; a deleted one leaves none.
    const qint32 gewaehlt = kv::BoundText(c).toInt();
    c.neuLaden();
    EXPECT_EQ(kv::BoundText(c).toInt(), gewaehlt);
    db().execute(QStringLiteral("DELETE FROM Address WHERE ID = ?"), {gewaehlt});
    wechsel = 0;
    c.neuLaden();
    EXPECT_EQ(kv::BoundText(c), "");
    EXPECT_EQ(wechsel, 1);
    EXPECT_GT(c.count(), 0);
}

// Scrolled to the top of its pop-up, the list reads the rows above and
// keeps the rows shown in place.
TEST_F(Adressnamen, PopupScrolledToTheTopReadsTheRowsAbove)
{
    const QList<qint32> alle = ordnung();
    Adressauswahl c(Adresstext::Name);
    c.resize(200, 25);
    kv::BoundTextSetzen(c, QString::number(alle.at(200)));
    c.showPopup();
    const int vorher = c.count();
    c.view()->verticalScrollBar()->setValue(c.view()->verticalScrollBar()->minimum());
    EXPECT_GT(c.count(), vorher);
    EXPECT_NE(c.view()->verticalScrollBar()->value(), c.view()->verticalScrollBar()->minimum());
    c.hidePopup();
    EXPECT_EQ(kv::BoundText(c).toInt(), alle.at(200));

    // Opened with no choice: the start of the list, still no choice, the
    // typed text kept.
    Adressauswahl leer(Adresstext::Name);
    leer.setEditable(true);
    leer.setEditText(QStringLiteral("Qu"));
    leer.showPopup();
    EXPECT_GT(leer.count(), 0);
    EXPECT_EQ(kv::BoundText(leer), "");
    EXPECT_EQ(leer.currentText(), "Qu");
    leer.hidePopup();
}

} // namespace
