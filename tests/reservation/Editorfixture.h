/*
 * Gives each test a fresh database set, a fixed clock and prepared replies to message boxes, then
 * opens the real editor on rows the test has stored. The usual path is SetUp, speichern() or
 * speichernLeer(), changes by SQL through db, and oeffnen(), after which the test works the form's
 * controls and checks the database. Program state, call parameters, clock and workspace are
 * global, so tests cannot run side by side in one process. A derived fixture calls this SetUp
 * before its own and this TearDown after releasing its hooks.
 */
#pragma once
// A database set with ten rooms (the tenth the waiting position), four
// booking kinds, three addresses and the program state the settings loader
// would leave; the reservation editor is loaded and worked headless.
#include "common/Programm.h"
#include "common/Uhr.h"
#include "invoices/clsRechnung.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "reservation/Reservierung.h"
#include "reservation/frmReservierung.h"
#include "tests/support/Datenbankvorlage.h"
#include "tests/support/TestAnswers.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class Editorfixture : public ::testing::Test {
public:
    static inline const QDate heute{2025, 8, 1};

    void SetUp() override
    {
        kv::Prog() = kv::Programmzustand{};
        kv::frmReservierung::Aufruf = {};
        kv::frmReservierung::ResVerwerfen = false;
        kv::UhrStellen(QDateTime(heute, QTime(9, 0)));
        // One folder for the whole run: the set is made once and copied.
        static QTemporaryDir ordner;
        pfade = kvtest::leererDatenbanksatz(ordner.path(), kv::databasePassword());
        db = kv::db::Workspace::instance().openLinkDatabase(pfade.link, kv::databasePassword());
        kv::Programmzustand& P = kv::Prog();
        // The editor and the tests' own SQL share one connection, so each sees what the other
        // wrote.
        P.DBBelegung = db;
        P.Programmtitel = QStringLiteral("Kalvora");
        P.RechnungGlobal = std::make_shared<kv::RechnungsEinstellungen>();
        // Must match the position of "Angebot" among the kinds below, whose IDs count from 1.
        P.RechnungGlobal->AngebotsID = 3;
        P.AnzahlZimmer = 9;
        P.ResGroesse = QStringLiteral("klein");
        P.TarifListe = {QStringLiteral("45,00"), QStringLiteral("55,00"), QStringLiteral("1.250,00")};
        P.Waesche.Waesche1Name = QStringLiteral("Handtücher");
        P.Waesche.Waesche1Intervall = 3;
        P.Waesche.Waesche2Name = QStringLiteral("Bettwäsche");
        P.Waesche.Waesche2Intervall = 7;
        P.Waesche.FruehstueckVorgabe = 1;
        const char* arten[] = {"Privat", "Geschäft", "Angebot", "Gruppe"};
        for (int k = 0; k < 4; ++k)
            P.BelegArtenListe[std::size_t(k)] = {k + 1, QString::fromUtf8(arten[k])};
        // Indexed by room number with slot 0 unused, hence 11 entries for ten rooms; ZimmerListe
        // starts at 0, so room 4 is entry 3 there.
        P.ZimmerVorgaben.assign(11, kv::ZimmerVorgabe{});
        db->execute(QStringLiteral("DELETE FROM tbZimmernummern"));
        for (int i = 1; i <= 10; ++i) {
            const QString nummer = i <= 9 ? QString::number(100 + i) : QStringLiteral("Warteposition");
            db->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, PreisDefault, "
                                       "AnzahlGästeDefault) VALUES (?, ?, ?, ?)"),
                        {i, nummer, 40 + i, 2});
            P.ZimmerListe[std::size_t(i - 1)].Zimmernummer = i;
            P.ZimmerListe[std::size_t(i - 1)].NeueNummer = nummer;
            P.ZimmerVorgaben[std::size_t(i)] = {double(40 + i), 2};
        }
        // A stale entry after the waiting position must never be offered.
        P.ZimmerListe[10].NeueNummer = QStringLiteral("999");
        // Differs from the 43 stored in the table for room 3, which shows whether a price came
        // from memory or from the database.
        P.ZimmerVorgaben[3] = {55.0, 2};
        for (const char* n : {"Berg", "Adler", "Zorn"})
            db->execute(QStringLiteral("INSERT INTO Address (LastName, FirstName, PostalCode, City) "
                                       "VALUES (?, 'Anna', '12345', 'Ort')"),
                        {QString::fromUtf8(n)});
        antworten = std::make_unique<TestAnswers>();
    }

    void TearDown() override
    {
        // The form goes while answerer, clock and database still exist.
        form.reset();
        antworten.reset();
        // No event loop runs between tests, so objects given to deleteLater() are deleted by hand
        // here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kv::UhrStellen(QDateTime());
        // Drops the second reference to the database before closeAll().
        kv::Prog() = kv::Programmzustand{};
        db.reset();
        kv::db::Workspace::instance().closeAll();
    }

    qint64 adresse(const char* name)
    {
        return db->scalar(QStringLiteral("SELECT ID FROM Address WHERE LastName = ?"), {QString::fromUtf8(name)})
            .toLongLong();
    }

    // A firm reservation with every column filled; returns its ID.
    qint32 speichern(const QString& kuerzel, int zimmer = 4, int art = 2)
    {
        db->execute(QStringLiteral(
                        "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Info, Kürzel, Preis, PreisProNacht, "
                        "AnzahlÜbernachtungen, AnzahlGäste, Belegungsart, Gelöscht, Checked, Abgerechnet, "
                        "WerErstellt, WannErstellt, WerGeändert, Wäsche1, Wäsche2, Frühstück, Mittag, Abendessen, "
                        "Alter_Kinder, BelegNummer, BelegNummer_eigen, Anz_Kinder, FIX, IDAdressRechnung) "
                        "VALUES (?, ?, ?, ?, 'Balkon', ?, 1234.5, 61.75, 20, 3, ?, 0, 1, 0, 'Eva', ?, 'Max', 4, 8, "
                        "1, 0, 1, '4, 7', 17, 'R-2025-17', 2, 1, ?)"),
                    {zimmer, QDate(2025, 9, 1), QDate(2025, 9, 21), adresse("Berg"), kuerzel, art,
                     QDate(2025, 3, 5), adresse("Zorn")});
        return qint32(db->lastInsertId());
    }

    // A reservation whose nullable columns are all Null.
    qint32 speichernLeer(const QString& kuerzel, int zimmer = 5)
    {
        db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Kürzel, Belegungsart, "
                                   "Wäsche1, Wäsche2) VALUES (?, ?, ?, ?, ?, 1, 2, 5)"),
                    {zimmer, QDate(2025, 10, 1), QDate(2025, 10, 3), adresse("Adler"), kuerzel});
        return qint32(db->lastInsertId());
    }

    // Loads the editor for a stored reservation (or a list).
    kv::frmReservierung* oeffnen(qint32 id, const QString& liste = QString())
    {
        kv::Prog().NeueReservierung = false;
        kv::frmReservierung::Aufruf = {};
        kv::frmReservierung::Aufruf.lnIdBelegung = id;
        kv::frmReservierung::Aufruf.sUeberhang = liste;
        form.reset(kv::frmReservierung::Laden());
        return form.get();
    }

    kv::schema::DatabaseSetPaths pfade;
    kv::db::DatabasePtr db;
    std::unique_ptr<TestAnswers> antworten;
    std::unique_ptr<kv::frmReservierung> form;
};
