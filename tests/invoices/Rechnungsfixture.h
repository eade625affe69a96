/*
 * Gives invoice tests an empty database set and points the program-wide state at it, so the code
 * under test and the helpers work on the same link database. SetUp publishes the handle and
 * settings before a test body runs, and TearDown withdraws them before the database is closed. In
 * between, a test lays down rows with plain SQL and then asks the invoice store about them. A
 * derived fixture that overrides SetUp or TearDown has to call these as well.
 */
#pragma once
// A database set with helpers that write reservations, items, documents,
// their lines and payments, as the invoice store finds them.
#include "tests/support/Datenbankvorlage.h"
#include "tests/support/TestAnswers.h"

#include "common/Programm.h"
#include "common/RechnungsKopf.h"
#include "invoices/clsRechnung.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

// The row helpers are public because case tables call them from lambdas through a Rechnungstest&,
// where protected members are out of reach even inside a derived test.
class Rechnungstest : public ::testing::Test {
public:
    static constexpr int Angebot = 4;  // booking kind of offers in these tests

protected:
    void SetUp() override
    {
        // One folder serves the whole test process and is removed at its end; the database set in
        // it is requested again for each test.
        static QTemporaryDir ordner;
        pfade = kvtest::leererDatenbanksatz(ordner.path(), databasePassword());
        link = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
        Programmzustand& P = Prog();
        P.DBBelegung = link;
        P.Programmtitel = QStringLiteral("Gasthof Test");
        auto einstellungen = std::make_shared<RechnungsEinstellungen>();
        // Makes booking kind 4 an offer for the code under test; the default kind 1 of
        // Reservierung has to stay different from it.
        einstellungen->AngebotsID = Angebot;
        P.RechnungGlobal = einstellungen;
        // Header and positions are process-wide and TearDown leaves them alone, so leftovers of an
        // earlier test are dropped here.
        Rechnungskopf() = RechnungsKopf{};
        RechnungsPositionen().clear();
    }
    void TearDown() override
    {
        // The program state holds the same database handle as link; both let go before closeAll.
        Prog() = Programmzustand{};
        link.reset();
        db::Workspace::instance().closeAll();
    }

public:
    db::Database& d() { return *link; }
    // Null or text that is no number also comes back as 0.
    qint64 zahl(const QString& sql, const db::Params& p = {}) { return d().scalar(sql, p).toLongLong(); }

    // Reservation id of guest `gast`, billed to `zahler` (Null: the guest).
    void Reservierung(int id, int gast = 1, QVariant zahler = {}, int art = 1, QVariant abgerechnet = 0,
                      const QString& geteilt = QString())
    {
        // Room and dates are fixed, so several reservations overlap on purpose-neutral values; an
        // empty `geteilt` is stored as Null, not as empty text.
        d().execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, "
                                   "Belegungsart, IDAdressRechnung, Abgerechnet, IST_Geteilt) "
                                   "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, QDate(2026, 3, 4), QDate(2026, 3, 8), gast, QStringLiteral("K%1").arg(id), art, zahler,
                     abgerechnet, geteilt.isEmpty() ? QVariant() : QVariant(geteilt)});
    }
    // An item of the reservation; an overnight share when `teil`. Returns its id.
    qint64 Posten(int belegung, QVariant abgerechnet = QStringLiteral("Ja"), QVariant adresse = {}, bool teil = false)
    {
        d().execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, "
                                   "AbgerechnetPo, IDAdressePo, IST_Belegung) VALUES (?, ?, 1, 10, ?, ?, ?)"),
                    {belegung, teil ? QStringLiteral("Übernachtungen") : QStringLiteral("Getränke"), abgerechnet,
                     adresse, teil ? QVariant(QStringLiteral("Y")) : QVariant()});
        // Read directly after the insert, before another one changes it; tests hand this id to
        // Zeile.
        return d().lastInsertId();
    }
    // A document of kind `art` ("R", "A", "B", "Y" or empty) to `adresse`.
    void Beleg(int nummer, double brutto, const QString& art = QStringLiteral("R"), int adresse = 1)
    {
        d().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IDAdresseRe, DatumRe, BetragBrutto, "
                                   "Zahlart, IST_Rechnung) VALUES (?, ?, ?, ?, 'Bar', ?)"),
                    {nummer, adresse, QDate(2026, 3, 8), brutto, art.isEmpty() ? QVariant() : QVariant(art)});
    }
    // A line of the document: a reservation (posten 0) or an item (belegung 0).
    void Zeile(int beleg, qint64 belegung, qint64 posten = 0)
    {
        // Reihenfolge runs on across all documents: the first line gets 1, the next 2, even on
        // another document. The values are bound as document, item, reservation, unlike the
        // parameter order.
        d().execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDPostenRe, "
                                   "IDBelegung) VALUES (?, (SELECT COALESCE(MAX(Reihenfolge), 0) + 1 FROM "
                                   "tbRechnungen_zu_Posten), ?, ?)"),
                    {beleg, posten, belegung});
    }
    // Pass QVariant() for a payment without document or reservation; it is stored as Null.
    void Zahlung(QVariant beleg, QVariant belegung, double betrag, QDate datum = QDate(2026, 3, 9))
    {
        d().execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, IdBelegung, ZahlDatum, Betrag, WasBezahlt) "
                                   "VALUES (?, ?, ?, ?, 'Teilzahlung')"),
                    {beleg, belegung, datum, betrag});
    }
    void Block(int block, int belegung, bool master)
    {
        d().execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung, Master) VALUES (?, ?, ?)"),
                    {block, belegung, master});
    }

protected:
    // Kept so that a test can open a second connection to the same database, as another
    // workstation would.
    schema::DatabaseSetPaths pfade;
    db::DatabasePtr link;
    TestAnswers antworten;
};

} // namespace kv::test
