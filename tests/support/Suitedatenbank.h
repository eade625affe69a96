#pragma once
// One empty database set for a whole test suite: opening a set costs the key
// derivation of every file, so each test only opens it as the working
// database and empties the tables it uses.
#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "platform/db/Database.h"
#include "tests/support/Datenbankvorlage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kvtest {

class Suitedatenbank : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ordner = new QTemporaryDir;
        kennwort = kv::Datenbankkennwort();
        pfade = leererDatenbanksatz(ordner->path(), kennwort);
    }

    static void TearDownTestSuite()
    {
        kv::Prog() = kv::Programmzustand{};
        kv::db::Workspace::instance().closeAll();
        delete ordner;
        ordner = nullptr;
    }

    // A fresh program state with the suite's set as the working database.
    static void ArbeitsdatenbankOeffnen()
    {
        kv::Programmzustand& P = kv::Prog();
        P = kv::Programmzustand{};
        P.Programmtitel = QStringLiteral("Pension Test");
        P.DBBelegung = kv::db::Workspace::instance().openLinkDatabase(pfade.link, kennwort);
        P.PfadBeispielDB = pfade.sample;
    }

    static inline QTemporaryDir* ordner = nullptr;
    static inline QString kennwort;
    static inline kv::schema::DatabaseSetPaths pfade;
};

} // namespace kvtest
