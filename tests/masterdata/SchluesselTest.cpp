// Key completion: rows without a key get the lowest free numbers.
#include "masterdata/Schluessel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

// Fills the empty keys of a small table and reads them back in storage order. Keys 2 and 4 are
// taken, so a, c, e and f receive 1, 3, 5 and 6, and the call returns 4, the number of rows
// filled. A second call finds nothing empty and returns 0; a table name carrying a second
// statement must throw.
TEST(Schluessel, LueckenVonEinsAnInSpeicherreihenfolge)
{
    QTemporaryDir ordner;
    auto db = db::Workspace::instance().createDatabase(ordner.filePath(QStringLiteral("t.mdb")), QString());
    db->execute(QStringLiteral("CREATE TABLE tbArt (Name TEXT, IDArt INTEGER)"));
    const QList<std::pair<const char*, QVariant>> zeilen = {
        {"a", QVariant()}, {"b", 2}, {"c", QVariant()}, {"d", 4}, {"e", QVariant()}, {"f", QVariant()}};
    for (const auto& [name, id] : zeilen)
        db->execute(QStringLiteral("INSERT INTO tbArt (Name, IDArt) VALUES (?, ?)"), {QString::fromLatin1(name), id});

    EXPECT_EQ(SchluesselErgaenzen(*db, QStringLiteral("tbArt"), QStringLiteral("IDArt")), 4);
    db::Recordset rs = db->openRecordset(QStringLiteral("SELECT Name, IDArt FROM tbArt ORDER BY rowid"));
    QStringList ergebnis;
    for (; !rs.eof(); rs.moveNext())
        ergebnis << rs.field(0).toString() + QString::number(rs.field(1).toInt());
    EXPECT_EQ(ergebnis, (QStringList{"a1", "b2", "c3", "d4", "e5", "f6"}));
    EXPECT_EQ(SchluesselErgaenzen(*db, QStringLiteral("tbArt"), QStringLiteral("IDArt")), 0);
    EXPECT_THROW(SchluesselErgaenzen(*db, QStringLiteral("tbArt; DROP TABLE tbArt"), QStringLiteral("IDArt")),
                 db::DbError);
    // Release the handle and close the databases before ordner goes out of scope, since its
    // destructor deletes the directory and Windows does not remove files that are still open.
    db.reset();
    db::Workspace::instance().closeAll();
}
