/*
 * Gives each test an empty address book and replaces the window hooks in PlanFenster() with
 * functions that only note their arguments. SetUp opens the database, clears the tables, stops the
 * clock and then swaps the hooks; TearDown puts the hooks back. Tests fill the tables with
 * adresse() and reservierung() and compare the returned IDs with the calls noted.
 */
#pragma once
// A new database set opened as the working database, a fixed clock, and
// recorders in place of the windows the quick search opens.
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "common/Uhr.h"
#include "platform/db/Database.h"
#include "tests/support/Suitedatenbank.h"
#include "tests/support/TestAnswers.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kvtest {

class Adressfixture : public Suitedatenbank {
protected:
    // Saturday 15 June 2024, in the morning.
    static QDate heute() { return QDate(2024, 6, 15); }

    void SetUp() override
    {
        ArbeitsdatenbankOeffnen();
        kv::Programmzustand& P = kv::Prog();
        P.Suche = kv::Suchoptionen{1, 0, 0, 0};
        for (const char* t : {"DELETE FROM Address", "DELETE FROM tblBelegung", "DELETE FROM tblParameter"})
            db().execute(QString::fromLatin1(t));
        kv::db::Workspace::instance()
            .openDatabase(pfade.sample, kennwort)
            ->execute(QStringLiteral("DELETE FROM tbSpaltenbreiten"));
        kv::UhrStellen(QDateTime(heute(), QTime(9, 30)));
        // Copied before the hooks are replaced. The new ones capture this fixture, so TearDown
        // must restore the old ones before the object goes.
        gesichert = kv::PlanFenster();
        kv::Planfenster& f = kv::PlanFenster();
        f.Reservierung = [this](const kv::ReservierungsAufruf& a) { editor << a; };
        f.ZahlungAdr = [this](const kv::ZahlungAdrAufruf& a) { uebersicht << a; };
        f.ProgrammVorhanden = [](const QString&) { return false; };
    }

    void TearDown() override
    {
        kv::PlanFenster() = gesichert;
        kv::UhrStellen(QDateTime());
    }

    // Valid only while DBBelegung is set, so not before ArbeitsdatenbankOeffnen().
    kv::db::Database& db() { return *kv::Prog().DBBelegung; }

    qint32 adresse(const QString& nachname, const QString& vorname = QString(), const QString& strasse = QString(),
                   const QString& ort = QString())
    {
        // A null string is stored as Null, an empty one as empty text.
        auto wert = [](const QString& s) { return s.isNull() ? QVariant() : QVariant(s); };
        db().execute(QStringLiteral("INSERT INTO Address (LastName, FirstName, Address, City) VALUES (?, ?, ?, ?)"),
                     {wert(nachname), wert(vorname), wert(strasse), wert(ort)});
        return qint32(db().lastInsertId());
    }

    // Arrival is at 14:00 and departure two days later, always in room 1. A rechnung of 0 stores
    // Null, meaning no separate billing address.
    qint32 reservierung(qint32 gast, const QDate& von, qint32 rechnung = 0)
    {
        db().execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, IDAdressRechnung, "
                                    "Kürzel) VALUES (?, ?, ?, ?, ?, ?)"),
                     {1, QDateTime(von, QTime(14, 0)), von.addDays(2), gast, rechnung ? QVariant(rechnung) : QVariant(),
                      QStringLiteral("R%1").arg(++m_kuerzel)});
        return qint32(db().lastInsertId());
    }

    kv::Planfenster gesichert;
    QList<kv::ReservierungsAufruf> editor;
    QList<kv::ZahlungAdrAufruf> uebersicht;

private:
    // Makes the short names R1, R2 and so on, starting anew in each test because googletest builds
    // a new fixture object.
    int m_kuerzel = 0;
};

} // namespace kvtest
