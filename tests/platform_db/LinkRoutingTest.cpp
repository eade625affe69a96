// Qualifying linked table names on the link connection.
#include "platform/db/LinkRouting.h"

#include <gtest/gtest.h>

using namespace kv::db;

TEST(LinkRouting, QualifiesTableNamesOnlyInTablePosition)
{
    const QHash<QString, LinkTarget> links{
        {"tblbelegung", {"kv_central", "tblBelegung"}},
        {"address", {"kv_central0", "Address"}},
        {"tbzimmernummern", {"kv_main", "tbZimmernummern"}},
    };
    const QString B = R"(kv_central."tblBelegung")";
    const QString A = R"(kv_central0."Address")";
    const QString Z = R"(kv_main."tbZimmernummern")";
    const struct {
        QString in;
        QString out;
    } cases[] = {
        // join of both files; column references keep the table's name
        {"SELECT tblBelegung.ID, tbZimmernummern.NeueNummer FROM tblBelegung INNER JOIN tbZimmernummern "
         "ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer",
         "SELECT tblBelegung.ID, tbZimmernummern.NeueNummer FROM " + B + " INNER JOIN " + Z +
             " ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer"},
        // comma FROM list with aliases
        {"SELECT a.ID FROM Address a, tblBelegung AS b WHERE a.ID = b.GastID",
         "SELECT a.ID FROM " + A + " a, " + B + " AS b WHERE a.ID = b.GastID"},
        // subquery, letter case of the name, name inside a string literal
        {"SELECT * FROM tblBelegung WHERE GastID IN (SELECT ID FROM address WHERE Lastname = 'tblBelegung')",
         "SELECT * FROM " + B + " WHERE GastID IN (SELECT ID FROM " + A + " WHERE Lastname = 'tblBelegung')"},
        {"INSERT INTO Address (Lastname) VALUES (?)", "INSERT INTO " + A + " (Lastname) VALUES (?)"},
        {"INSERT INTO tblBelegung (GastID) SELECT ID FROM Address",
         "INSERT INTO " + B + " (GastID) SELECT ID FROM " + A},
        {"UPDATE tblBelegung SET Checked = ? WHERE ID = ?", "UPDATE " + B + " SET Checked = ? WHERE ID = ?"},
        {"DELETE FROM tblBelegung WHERE ID = ?", "DELETE FROM " + B + " WHERE ID = ?"},
        // quoted names
        {R"(SELECT "Address".ID FROM "Address")", R"(SELECT "Address".ID FROM )" + A},
        {"SELECT [Address].ID FROM [address]", "SELECT [Address].ID FROM " + A},
        // Jet-style nested join in parentheses
        {"SELECT * FROM (tblBelegung INNER JOIN Address ON tblBelegung.GastID = Address.ID) "
         "LEFT JOIN tbZimmernummern z ON z.Zimmernummer = tblBelegung.Zimmernummer",
         "SELECT * FROM (" + B + " INNER JOIN " + A + " ON tblBelegung.GastID = Address.ID) LEFT JOIN " + Z +
             " z ON z.Zimmernummer = tblBelegung.Zimmernummer"},
        // commas of the select list and of function calls are no FROM list
        {"SELECT count(*), max(ID) FROM tblBelegung, tbZimmernummern",
         "SELECT count(*), max(ID) FROM " + B + ", " + Z},
        {"SELECT * FROM tblBelegung t JOIN tbZimmernummern z USING (Zimmernummer), Address WHERE x = 'a, Address'",
         "SELECT * FROM " + B + " t JOIN " + Z + " z USING (Zimmernummer), " + A + " WHERE x = 'a, Address'"},
        // untouched: schema-qualified, column named like a link, comments, literals
        {"SELECT * FROM main.tblBelegung", "SELECT * FROM main.tblBelegung"},
        {"SELECT Address FROM tblLokal ORDER BY Address", "SELECT Address FROM tblLokal ORDER BY Address"},
        {"SELECT * FROM tblLokal -- FROM Address\n", "SELECT * FROM tblLokal -- FROM Address\n"},
        {"SELECT * FROM tblLokal /* JOIN Address */", "SELECT * FROM tblLokal /* JOIN Address */"},
        {"SELECT 'FROM Address' AS x", "SELECT 'FROM Address' AS x"},
        // found by fuzzing: the token after OR is passed over whatever its kind,
        // so that a later table name is not the one skipped
        {"FROM OR[address]FROM address", "FROM OR[address]FROM " + A},
    };
    for (const auto& c : cases) EXPECT_EQ(routeLinkedTables(c.in, links).toStdString(), c.out.toStdString());
}
