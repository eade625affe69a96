// The stay-length set-up at start on a central file older than a field one
// of its indexes names: the start makes everything else and leaves out only
// that index.
#include "common/Aufenthaltsdauer.h"
#include "common/Programm.h"
#include "platform/Settings.h"
#include "schema/KalvoraSchema.h"
#include "tests/support/Datenbankvorlage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

TEST(AufenthaltsdauerAltdatei, OhneDasFeldEinesIndexesStartetOhneDiesenIndex)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString kennwort = databasePassword();
    const schema::DatabaseSetPaths pfade = kvtest::leererDatenbanksatz(ordner.path(), kennwort);
    // An old central file: no stay length (field, index, triggers), no
    // partial indexes, and no field Abg_Temp, which two of them name.
    {
        db::DatabasePtr z = db::Workspace::instance().openDatabase(pfade.central, kennwort);
        for (const schema::SchemaObjectDef& o : schema::schemaObjects(schema::DbFile::Central)) {
            QString name = o.name;
            z->execute(QStringLiteral("DROP %1 IF EXISTS \"%2\"")
                           .arg(o.kind.toUpper(), name.replace(u'"', QStringLiteral("\"\""))));
        }
        z->dropField(QStringLiteral("tblBelegung"), AufenthaltstageFeld);
        z->dropField(QStringLiteral("tblBelegung"), QStringLiteral("Abg_Temp"));
        z->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel) VALUES (1, ?, ?, 'alt')"),
                   {QDate(2024, 5, 1), QDate(2024, 5, 4)});
    }
    db::Workspace::instance().closeAll();

    Prog() = Programmzustand{};
    Prog().DBBelegung = db::Workspace::instance().openLinkDatabase(pfade.link, kennwort);
    AufenthaltsdauerAnlegen();
    AufenthaltsdauerAnlegen();  // the next start: nothing left to do, nothing fails

    db::DatabasePtr z = db::Workspace::instance().openDatabase(pfade.central, kennwort);
    EXPECT_TRUE(z->fieldExists(QStringLiteral("tblBelegung"), AufenthaltstageFeld));
    EXPECT_TRUE(z->indexExists(QStringLiteral("tblBelegung"), AufenthaltstageFeld));
    EXPECT_DOUBLE_EQ(z->scalar(QStringLiteral("SELECT Aufenthaltstage FROM tblBelegung WHERE Kürzel = 'alt'")).toDouble(),
                     3.0);
    for (const schema::SchemaObjectDef& o : schema::schemaObjects(schema::DbFile::Central)) {
        const bool ohneFeld = o.sql.contains(QLatin1String("Abg_Temp"));
        EXPECT_EQ(z->schemaObjectSql(o.table, o.kind, o.name) == o.sql, !ohneFeld) << o.name.toStdString();
    }
    // A stay written now gets its length from the triggers.
    Prog().DBBelegung->execute(
        QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel) VALUES (2, ?, ?, 'neu')"),
        {QDate(2024, 6, 1), QDate(2024, 6, 8)});
    EXPECT_DOUBLE_EQ(z->scalar(QStringLiteral("SELECT Aufenthaltstage FROM tblBelegung WHERE Kürzel = 'neu'")).toDouble(),
                     7.0);
    Prog() = Programmzustand{};
    db::Workspace::instance().closeAll();
}
