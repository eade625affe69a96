// Instance selection from the program file's name and the names it forms.
#include "common/Programm.h"
#include "common/Start.h"

#include <gtest/gtest.h>

using namespace kv;

// Sets instances 0, 1 and 2 in turn and compares the file names and settings keys that
// InstanzNamenSetzen leaves in Prog(), then checks that other numbers are refused.
TEST(Instanz, NamenDerInstanz)
{
    // Four file names, then five settings keys. For instances 1 and 2 the digit replaces the last
    // letter: Kalvora becomes Kalvor1.
    const struct {
        int n;
        const char* zentral; const char* belegung; const char* beispiel; const char* lokal;
        const char* sZentral; const char* sPfad; const char* sBeispiel; const char* sLokal; const char* sSich;
    } faelle[] = {
        {0, "Zentral.mdb", "Kalvora.mdb", "Beispiel.mdb", "Lokal.mdb",
         "Zentral", "Pfad", "BeispielPfad", "LokalDB", "Excel"},
        {1, "Zentra1.mdb", "Kalvor1.mdb", "Beispie1.mdb", "Loka1.mdb",
         "Zentra1", "Pfa1", "BeispielPfa1", "lokalD1", "Exce1"},
        {2, "Zentra2.mdb", "Kalvor2.mdb", "Beispie2.mdb", "Loka2.mdb",
         "Zentra2", "Pfa2", "BeispielPfa2", "lokalD2", "Exce2"},
    };
    for (const auto& f : faelle) {
        ASSERT_TRUE(InstanzNamenSetzen(f.n));
        const auto& p = Prog();
        EXPECT_EQ(p.Instanz, f.n);
        EXPECT_EQ(p.DBNameZentral, f.zentral);
        EXPECT_EQ(p.DBNameBelegung, f.belegung);
        EXPECT_EQ(p.DBNameBeispiel, f.beispiel);
        EXPECT_EQ(p.DBNameLokal, f.lokal);
        EXPECT_EQ(p.SchluesselZentral, f.sZentral);
        EXPECT_EQ(p.SchluesselPfad, f.sPfad);
        EXPECT_EQ(p.SchluesselBeispielPfad, f.sBeispiel);
        EXPECT_EQ(p.SchluesselLokalDB, f.sLokal);
        EXPECT_EQ(p.SchluesselSicherung, f.sSich);
        // The same for each instance, so it is no column of the table.
        EXPECT_EQ(p.BlockProgramm, "Gruppler");
    }
    // Numbers outside 0..2 are refused and change nothing.
    for (int n : {3, -1, 7}) {
        EXPECT_FALSE(InstanzNamenSetzen(n));
        // Still 2 from the table's last row, so that row has to stay last.
        EXPECT_EQ(Prog().Instanz, 2);
    }
    // Prog() outlives the test, so later tests in this process would otherwise start with instance
    // 2.
    InstanzNamenSetzen(0);
}
