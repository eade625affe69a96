#pragma once
// A fresh database set in the program folder of the test run (central, main,
// link, sample and holiday database), the settings values that point at it,
// and the working connection on the link database, as the settings loader
// leaves them. Small helpers write the rows the tests need.
#include "common/Programm.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"
#include "tests/support/Datenbankvorlage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

class Bestand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ordner = kv::programFolder();
        aufraeumen();
        pfade = vorlageKopieren(ordner);
        auto& p = kv::Prog();
        p = kv::Programmzustand{};
        p.Programmtitel = QStringLiteral("Pension Test");
        p.PfadBeispielDB = pfade.sample;
        p.PfadLokalDB = pfade.link;
        einstellen(p.SchluesselPfad, pfade.main);
        einstellen(p.SchluesselZentral, pfade.central);
        einstellen(p.SchluesselSicherung, QString());
        p.DBBelegung = kv::db::Workspace::instance().openLinkDatabase(pfade.link, kv::databasePassword());
    }
    void TearDown() override { aufraeumen(); }

    void aufraeumen()
    {
        kv::Prog().DBBelegung.reset();
        kv::db::Workspace::instance().closeAll();
        QDir d(ordner);
        for (const QString& f : d.entryList(QDir::Files))
            d.remove(f);
        QDir(ordner + QStringLiteral("/Sicherungen")).removeRecursively();
    }

    static kv::schema::DatabaseSetPaths vorlageKopieren(const QString& ordner)
    {
        return kvtest::leererDatenbanksatz(ordner, kv::databasePassword());
    }

    static void einstellen(const QString& wert, const QString& text)
    {
        kv::SaveSetting(QString::fromLatin1(kv::kSettingsApp), QString::fromLatin1(kv::kStartupSection),
                        wert, text);
    }

    kv::db::Database& db() { return *kv::Prog().DBBelegung; }

    void adresse(qint32 id)
    {
        db().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (?, ?)"),
                     {id, QStringLiteral("Gast %1").arg(id)});
    }
    // A reservation of room 1 for the guest; returns its ID.
    qint64 belegung(qint32 gast, const QDate& von, const QDate& bis, const QVariant& rechnungAn = {})
    {
        db().execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, "
                                    "IDAdressRechnung, Kürzel) VALUES (1, ?, ?, ?, ?, ?)"),
                     {von, bis, gast, rechnungAn, QStringLiteral("K%1").arg(++kuerzel)});
        return db().lastInsertId();
    }
    qint64 anzahl(const QString& tabelle)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle).toLongLong();
    }
    QVariant wert(const QString& sql, const kv::db::Params& p = {}) { return db().scalar(sql, p); }

    QString ordner;
    kv::schema::DatabaseSetPaths pfade;
    int kuerzel = 0;
};
