/*
 * Extends the invoice fixture with the rows around a payment, each helper being a single SQL
 * statement through d() with bound values. SetUp runs the base first and then puts the payment
 * fields of Prog() back to neutral, because those are shared and would carry a reservation list or
 * payment ID into the next test. Rows refer to one another by plain numbers, so the test itself
 * has to choose IDs that match.
 */
#pragma once
// Reservations in named rooms with guests, documents and payments, for the
// payment dialog and its reads.
#include "tests/invoices/Rechnungsfixture.h"

#include "invoices/Zahlungsdaten.h"

namespace kv::test {

class Zahlungstest : public Rechnungstest {
protected:
    void SetUp() override
    {
        Rechnungstest::SetUp();
        Prog().PfadBeispielDB = pfade.sample;  // the column widths
        Prog().ZahlungBelegungsListe.clear();
        Prog().ZahlungBezugsfeld = QStringLiteral("IDBelegung");
        Prog().ZahlungNeuAnlegen = false;
        Prog().ZahlungVorgabeID = 0;
    }

public:
    void Zimmer(int nummer, const QString& anzeige)
    {
        d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (?, ?)"),
                    {nummer, anzeige});
    }
    void Adresse(int id, const QString& nachname, const QString& vorname = {}, const QString& ort = {})
    {
        // An empty first name or city is stored as NULL, not as an empty string.
        d().execute(QStringLiteral("INSERT INTO Address (ID, LastName, FirstName, City) VALUES (?, ?, ?, ?)"),
                    {id, nachname, vorname.isEmpty() ? QVariant() : QVariant(vorname),
                     ort.isEmpty() ? QVariant() : QVariant(ort)});
    }
    // A settled or open reservation in a room, with its guest and own number.
    void Belegung(int id, int zimmer, int gast = 1, const QString& eigen = {}, int abgerechnet = 0,
                  QDate von = QDate(2025, 5, 1), QDate bis = QDate(2025, 5, 4))
    {
        d().execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, "
                                   "Belegungsart, Abgerechnet, BelegNummer_eigen) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                    {id, zimmer, von, bis, gast, QStringLiteral("K%1").arg(id), abgerechnet,
                     eigen.isEmpty() ? QVariant() : QVariant(eigen)});
    }
    void EigeneNummer(int beleg, const QString& eigen)
    {
        // The document must exist already, as an UPDATE that matches no row passes silently.
        d().execute(QStringLiteral("UPDATE tbRechnungen SET ReNummer_eigen = ? WHERE ReNummer = ?"), {eigen, beleg});
    }
    qint64 Zahlungen() { return zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung")); }
};

} // namespace kv::test
