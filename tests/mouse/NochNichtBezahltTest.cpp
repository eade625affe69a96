// Whether a reservation's guest or billing address still has something open.
#include "tests/plan/PlanFixture.h"
#include "tests/support/TestAnswers.h"

#include "invoices/clsRechnung.h"

#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

constexpr int Angebot = 4;

// Room 1 and the nights from 4 to 8 March are fixed, so cases differ only in guest, payer, kind
// and settled state. An invalid QVariant as zahler stores NULL, a reservation without a billing
// address of its own.
void Reservierung(db::Database& d, int id, int gast, QVariant zahler, int art, QVariant abgerechnet)
{
    d.execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, "
                             "Belegungsart, IDAdressRechnung, Abgerechnet) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?)"),
              {id, QDate(2024, 3, 4), QDate(2024, 3, 8), gast, QStringLiteral("K%1").arg(id), art, zahler,
               abgerechnet});
}
// The reservation number need not exist: the cases pass 11 and 12 while only reservation 10 is
// stored, so an item can be found only through its address.
void Posten(db::Database& d, int belegung, int adresse, const QString& abgerechnet)
{
    d.execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, IDAdressePo, AbgerechnetPo) VALUES (?, ?, ?)"),
              {belegung, adresse, abgerechnet});
}
// Each entry of zahlungen becomes its own payment row, and an empty list leaves the invoice
// without any. The sum must be compared to the cent: 0.1 three times adds up to slightly more than
// 0.30 in doubles yet counts as paid, while 29.90 + 29.90 + 29.89 = 89.69 against 89.70 stays
// open. Overpaying, 110 against 100, is open too.
void Rechnung(db::Database& d, int nummer, int adresse, double brutto, QList<double> zahlungen)
{
    d.execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IDAdresseRe, BetragBrutto) VALUES (?, ?, ?)"),
              {nummer, adresse, brutto});
    // Its line: a document without lines is cleaned up before the answer.
    d.execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDPostenRe, IDBelegung) "
                             "VALUES (?, 1, 0, 10)"),
              {nummer});
    for (double z : zahlungen)
        d.execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, Betrag) VALUES (?, ?)"), {nummer, z});
}

} // namespace

// Reservation 10: guest 1, billed to address 2 unless a case says otherwise.
TEST(NochNichtBezahlt, OffenesDerAdressen)
{
    struct Fall {
        const char* name;
        QVariant abgerechnet;
        int art;
        // Extra rows for the case; left empty when reservation 10 alone decides.
        std::function<void(db::Database&)> dazu;
        bool offen;
    } faelle[] = {
        {"alles abgerechnet", 1, 1, {}, false},
        {"Reservierung offen", 0, 1, {}, true},
        {"Reservierung zurückgehalten", 2, 1, {}, true},
        {"Angebot zählt nicht", 0, Angebot, {}, false},
        {"Posten des Gastes nicht abgerechnet", 1, 1, [](db::Database& d) { Posten(d, 11, 1, "Nein"); }, true},
        {"Posten der Rechnungsadresse wartet", 1, 1, [](db::Database& d) { Posten(d, 12, 2, "Warten"); }, true},
        {"Posten abgerechnet", 1, 1, [](db::Database& d) { Posten(d, 11, 1, "Ja"); }, false},
        {"Posten einer fremden Adresse", 1, 1, [](db::Database& d) { Posten(d, 11, 7, "Nein"); }, false},
        {"Rechnung genau bezahlt", 1, 1, [](db::Database& d) { Rechnung(d, 500, 2, 100, {50, 50}); }, false},
        {"Rechnung in drei Raten zu 29,90", 1, 1,
         [](db::Database& d) { Rechnung(d, 500, 2, 89.70, {29.90, 29.90, 29.90}); }, false},
        {"Rechnung in Raten mit Cent-Bruchteilen", 1, 1,
         [](db::Database& d) { Rechnung(d, 500, 2, 0.30, {0.1, 0.1, 0.1}); }, false},
        {"Rechnung um einen Cent unterbezahlt", 1, 1,
         [](db::Database& d) { Rechnung(d, 500, 2, 89.70, {29.90, 29.90, 29.89}); }, true},
        {"Rechnung überzahlt", 1, 1, [](db::Database& d) { Rechnung(d, 500, 2, 100, {60, 50}); }, true},
        {"Rechnung ohne Zahlung", 1, 1, [](db::Database& d) { Rechnung(d, 500, 1, 100, {}); }, true},
        {"Rechnung über 0 ohne Zahlung", 1, 1, [](db::Database& d) { Rechnung(d, 500, 1, 0, {}); }, false},
        {"andere Reservierung zahlt die Adresse", 1, 1,
         [](db::Database& d) { Reservierung(d, 11, 3, 1, 1, 0); }, true},
        {"anderes Angebot der Adresse", 1, 1,
         [](db::Database& d) { Reservierung(d, 11, 2, QVariant(), Angebot, 0); }, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TestAnswers antworten;
        Datenbanksatz satz;
        Prog().DBBelegung = satz.link;
        // Guest 1 and payer 2 differ so that a case can hit either address on its own; address 7
        // belongs to neither.
        Reservierung(*satz.link, 10, 1, 2, f.art, f.abgerechnet);
        // Calling an empty std::function would throw, so cases without extra rows skip it.
        if (f.dazu)
            f.dazu(*satz.link);
        clsRechnung r;
        // Must be set before the question: it tells the class which Belegungsart is an offer, and
        // offers never count as open.
        r.AngebotsID = Angebot;
        EXPECT_EQ(r.NochNichtBezahlt(10), f.offen);
        EXPECT_TRUE(antworten.shown().isEmpty());
    }
}

// The two answers without a reservation to look at differ: id 0 counts as open, a failed lookup as
// not open.
TEST(NochNichtBezahlt, OhneReservierungOffenUndFehlerGemeldet)
{
    TestAnswers antworten;
    clsRechnung r;
    EXPECT_TRUE(r.NochNichtBezahlt(0));

    Prog().Programmtitel = QStringLiteral("Gasthof Test");
    // Without a working connection the lookup for reservation 10 fails.
    Prog().DBBelegung.reset();
    EXPECT_FALSE(r.NochNichtBezahlt(10));
    // Counted after both calls, so this also proves that id 0 was answered without a message.
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).style, MsgStyle(MsgButtons::OK, MsgIcon::Information));
    EXPECT_EQ(antworten.shown().at(0).caption, Caption(QStringLiteral("Gasthof Test")));
}
