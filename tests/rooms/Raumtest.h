/*
 * Gives the room tests a common fixture around the global state that the tested functions use.
 * SetUp clears Prog() and Fenster() first and then publishes the new database through Prog(), so
 * derived fixtures call it before adding rows or callbacks. The answerer comes last and records
 * the messages a test then checks.
 */
#pragma once
// A fresh working database (every central and main table in one file) as
// Prog().DBBelegung, a clean program state and answerer for each test.
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "tests/support/TestAnswers.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class Raumtest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ordner.isValid());
        kv::Prog() = kv::Programmzustand{};
        kv::Fenster() = kv::Fensterdienste{};
        kv::Prog().Programmtitel = QStringLiteral("Testhaus");
        pfad = ordner.filePath(QStringLiteral("Beispiel.mdb"));
        db = kv::schema::createDatabaseFile(kv::schema::DbFile::Sample, pfad,
                                                kv::databasePassword());
        kv::Prog().DBBelegung = db;
        kv::Prog().PfadBeispielDB = pfad;
        antworten = std::make_unique<TestAnswers>();
    }

    // The references to the database are dropped before the workspace closes its files. The
    // temporary folder goes later still, when the fixture object is destroyed.
    void TearDown() override
    {
        antworten.reset();
        kv::Prog() = kv::Programmzustand{};
        db.reset();
        kv::db::Workspace::instance().closeAll();
    }

    // Reads any single whole number, not just counts.
    qint64 anzahl(const QString& sql, const kv::db::Params& p = {})
    {
        return db->scalar(sql, p).toLongLong();
    }

    QTemporaryDir ordner;
    QString pfad;
    kv::db::DatabasePtr db;
    std::unique_ptr<TestAnswers> antworten;
};
