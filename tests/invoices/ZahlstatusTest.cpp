// Settled and paid states of documents, reservations and addresses.
#include "tests/invoices/Rechnungsfixture.h"

#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

using Aufbau = std::function<void(Rechnungstest&)>;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Zahlstatus : public Rechnungstest {};

// The payments of a document must add up to its gross amount exactly: 60 + 50 on 100 is expected
// as not fully paid, just like too little. The comparison has to be in cents, since 0.1 + 0.1 +
// 0.1 as double is not equal to 0.30.
TEST_F(Zahlstatus, VollstaendigBezahltInGanzenCent)
{
    struct Fall {
        const char* name;
        double brutto;
        QList<double> zahlungen;
        bool bezahlt;
    } faelle[] = {
        {"zwei Raten zu 50 auf 100", 100, {50, 50}, true},
        {"60 und 50 auf 100", 100, {60, 50}, false},
        {"zu wenig", 100, {50}, false},
        {"0 ohne Zahlung", 0, {}, true},
        {"100 ohne Zahlung", 100, {}, false},
        {"drei Raten mit Bruchteilen", 30.60, {10.10, 10.20, 10.30}, true},
        {"Zehntel", 0.30, {0.1, 0.1, 0.1}, true},
        {"ein Cent zu wenig", 89.70, {29.90, 29.90, 29.89}, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case reuses document number 1, so payments left from the case before would be added
        // to its sum.
        d().execute(QStringLiteral("DELETE FROM tbZahlung"));
        d().execute(QStringLiteral("DELETE FROM tbRechnungen"));
        Beleg(1, f.brutto);
        for (double z : f.zahlungen)
            Zahlung(1, QVariant(), z);
        EXPECT_EQ(RechnungGlobal().RechnungIstVollstBezahlt(1), f.bezahlt);
    }
    // An unknown number counts as paid, so true does not prove that the document exists.
    EXPECT_TRUE(RechnungGlobal().RechnungIstVollstBezahlt(99));  // no document
}

// Reservation 10 (guest 1) and what else a case adds.
TEST_F(Zahlstatus, EinzelneReservierung)
{
    // `dazu` adds rows to reservation 10 after it is written, and `offen` is the expected "not yet
    // paid". Of the states in Abgerechnet, 1 is settled while 0 and 2 leave the reservation open,
    // except that an offer in state 0 is not counted.
    struct Fall {
        const char* name;
        QVariant abgerechnet;
        int art;
        Aufbau dazu;
        bool offen;
    } faelle[] = {
        {"abgerechnet, nichts weiter", 1, 1, {}, false},
        {"nicht abgerechnet", 0, 1, {}, true},
        {"zurückgehalten", 2, 1, {}, true},
        {"offenes Angebot", 0, Angebot, {}, false},
        {"Posten ohne Zustand zählt nicht", 1, 1, [](Rechnungstest& t) { t.Posten(10, QVariant()); }, false},
        {"Posten wartet", 1, 1, [](Rechnungstest& t) { t.Posten(10, QStringLiteral("Warten")); }, true},
        {"Rechnung der Reservierung bezahlt", 1, 1,
         [](Rechnungstest& t) {
             t.Beleg(1, 100);
             t.Zeile(1, 10);
             t.Zahlung(1, 10, 100);
         },
         false},
        {"Angebot der Reservierung unbezahlt", 1, 1,
         [](Rechnungstest& t) {
             // An offer document without payment keeps a settled reservation open, although a
             // reservation that is itself an open offer does not count.
             t.Beleg(1, 100, QStringLiteral("A"));
             t.Zeile(1, 10);
         },
         true},
        {"Rechnung über einen Posten unbezahlt", 1, 1,
         [](Rechnungstest& t) {
             t.Beleg(1, 20);
             // The line names the item and has reservation 0, so the way from reservation 10 to
             // this document leads through the item. With 10 paid of 20 it stays open.
             t.Zeile(1, 0, t.Posten(10));
             t.Zahlung(1, QVariant(), 10);
         },
         true},
        {"Teil auf keinem Beleg", 1, 1, [](Rechnungstest& t) { t.Posten(10, QStringLiteral("Ja"), {}, true); }, true},
        {"Teil auf Beleg ohne Zahlung, Beleg über 0", 1, 1,
         [](Rechnungstest& t) {
             // A document over 0 is fully paid without any payment, yet a share on it still needs
             // a payment row to count as paid.
             t.Beleg(1, 0);
             t.Zeile(1, 0, t.Posten(10, QStringLiteral("Ja"), {}, true));
         },
         true},
        {"Teil auf einmal bezahltem Beleg", 1, 1,
         [](Rechnungstest& t) {
             t.Beleg(1, 100);
             t.Zeile(1, 0, t.Posten(10, QStringLiteral("Ja"), {}, true));
             // A single payment equal to the gross amount is what settles a share.
             t.Zahlung(1, 10, 100);
         },
         false},
        // The share test compares each payment alone: two instalments that
        // pay the document in full still leave the share unpaid.
        {"Teil auf Beleg in zwei Raten bezahlt", 1, 1,
         [](Rechnungstest& t) {
             t.Beleg(1, 100);
             t.Zeile(1, 0, t.Posten(10, QStringLiteral("Ja"), {}, true));
             t.Zahlung(1, 10, 50);
             t.Zahlung(1, 10, 50);
         },
         true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // All cases use the same ids, so the five tables are emptied first. Table names cannot be
        // bound as parameters and are put into the text from this fixed list.
        for (const char* t : {"tblBelegung", "tbRePosten", "tbRechnungen", "tbRechnungen_zu_Posten", "tbZahlung"})
            d().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Reservierung(10, 1, {}, f.art, f.abgerechnet);
        // Cases without extra rows carry an empty function, and calling that would throw.
        if (f.dazu)
            f.dazu(*this);
        EXPECT_EQ(RechnungGlobal().NochNichtBezEinzReservierung(10), f.offen);
    }
    // Id 0 is reported as unpaid, the opposite of what an unknown document number gives in the
    // test above.
    EXPECT_TRUE(RechnungGlobal().NochNichtBezEinzReservierung(0));
    EXPECT_TRUE(antworten.shown().isEmpty());
}

// NochNichtBezahlt looks beyond the reservation to the address behind it: reservation 10 is
// settled in every case, and what guest 1 has elsewhere can still make the answer true.
TEST_F(Zahlstatus, AdressenDerReservierung)
{
    struct Fall {
        const char* name;
        Aufbau dazu;
        bool offen;
    } faelle[] = {
        {"offenes Angebot des Gastes zählt nicht",
         [](Rechnungstest& t) { t.Reservierung(11, 1, {}, Angebot, 0); }, false},
        {"zurückgestellte Reservierung des Gastes (Warten)",
         [](Rechnungstest& t) { t.Reservierung(11, 1, {}, 1, 2); }, true},
        {"unbezahlter Angebotsbeleg an den Gast", [](Rechnungstest& t) {
             // Reservation 11 is never written in this case, so the document counts through its
             // address 1 and not through a reservation of the guest.
             t.Beleg(5, 80, QStringLiteral("A"), 1);
             t.Zeile(5, 11);
         }, true},
        {"Teil der Reservierung unbezahlt", [](Rechnungstest& t) { t.Posten(10, QStringLiteral("Ja"), 1, true); },
         true},
        {"Beleg an den Gast in Cent genau bezahlt",
         [](Rechnungstest& t) {
             t.Beleg(5, 123.45, QStringLiteral("R"), 1);
             t.Zeile(5, 10);
             // In cents 407 + 11938 = 12345, exactly the gross amount.
             t.Zahlung(5, 10, 4.07);
             t.Zahlung(5, 10, 119.38);
         },
         false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        for (const char* t : {"tblBelegung", "tbRePosten", "tbRechnungen", "tbRechnungen_zu_Posten", "tbZahlung"})
            d().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Reservierung(10, 1, {}, 1, 1);
        // Called without a check, so each case in this table must bring a function.
        f.dazu(*this);
        EXPECT_EQ(RechnungGlobal().NochNichtBezahlt(10), f.offen);
    }
    EXPECT_TRUE(antworten.shown().isEmpty());
}

// Here an item without a state is open, whereas NochNichtBezEinzReservierung passes over it. The
// state of the reservation itself matters once `zweite` is set or `auslassen` names another
// reservation.
TEST_F(Zahlstatus, OffenePosten)
{
    struct Fall {
        const char* name;
        QVariant abgerechnet;      // of reservation 5
        QList<QVariant> posten;    // states of its items
        // Id of the reservation being settled at the moment, 0 for none. With 9, reservation 5 in
        // state 2 is open; with 5 it is left out, even though its state is 0.
        int auslassen;
        bool zweite;
        bool offen;
    } faelle[] = {
        {"Posten ohne Zustand ist offen", 1, {QVariant()}, 0, false, true},
        {"Posten wartet", 1, {QStringLiteral("Warten")}, 0, false, true},
        {"Posten abgerechnet", 1, {QStringLiteral("Ja")}, 0, false, false},
        {"Reservierung offen, ohne zweite Bedingung", 0, {}, 0, false, false},
        {"Reservierung offen, zweite Bedingung", 0, {}, 0, true, true},
        {"Reservierung zurückgehalten, andere wird abgerechnet", 2, {}, 9, false, true},
        {"Reservierung ohne Zustand", QVariant(), {}, 0, true, false},
        {"die Reservierung wird selbst abgerechnet", 0, {}, 5, true, false},
        {"Reservierung abgerechnet", 1, {}, 0, true, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        d().execute(QStringLiteral("DELETE FROM tblBelegung"));
        d().execute(QStringLiteral("DELETE FROM tbRePosten"));
        Reservierung(5, 1, {}, 1, f.abgerechnet);
        for (const QVariant& p : f.posten)
            Posten(5, p);
        EXPECT_EQ(RechnungGlobal().offenePosten(5, f.auslassen, f.zweite), f.offen);
    }
}

// A list counts as settled when no existing reservation in it lacks an invoice of kind "R" or the
// split mark. Reservation 5 passes with Abgerechnet still 0, so the document decides and not that
// column.
TEST_F(Zahlstatus, BelegungAbgerechnetUndOffeneZusatzposten)
{
    Reservierung(5);
    Reservierung(6);
    // Has no document line at all and still counts as settled.
    Reservierung(7, 1, {}, 1, 1, QStringLiteral("Y"));  // split into shares
    Reservierung(8);
    Beleg(1, 100, QStringLiteral("R"));
    Beleg(2, 100, QStringLiteral("A"));
    Zeile(1, 5);
    Zeile(2, 6);
    Zeile(3, 8);  // a line of a document that is gone
    // In "5,6" the offer for 6 spoils the whole list, while in "5,9" the missing 9 is passed over.
    // "0" is expected as false, unlike the equally missing 9.
    struct Fall {
        const char* liste;
        bool abgerechnet;
    } faelle[] = {
        {"0", false}, {"5", true}, {"6", false}, {"7", true}, {"5, 7", true}, {"5,6", false},
        {"8", false}, {"9", true},  // no such reservation: nothing to consider
        {"5,9", true},
    };
    // The cases share one set of rows, which the steps below build on, so nothing is deleted
    // between them.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.liste);
        EXPECT_EQ(RechnungGlobal().BelegungAbgerechnet(QString::fromLatin1(f.liste)), f.abgerechnet);
    }
    // With kind "Y" the same document no longer settles reservation 5.
    d().execute(QStringLiteral("UPDATE tbRechnungen SET IST_Rechnung = 'Y' WHERE ReNummer = 1"));
    EXPECT_FALSE(RechnungGlobal().BelegungAbgerechnet(QStringLiteral("5")));

    // Items: on an invoice, on an offer, on nothing.
    Beleg(3, 10, QStringLiteral("R"));
    Zeile(3, 0, Posten(5));
    EXPECT_FALSE(RechnungGlobal().ZusatzpostenOffen(QStringLiteral("5")));
    // A share on offer 2 is still open, and one such item is enough for the list although the item
    // of 5 is on an invoice.
    Zeile(2, 0, Posten(6, QStringLiteral("Nein"), {}, true));
    EXPECT_TRUE(RechnungGlobal().ZusatzpostenOffen(QStringLiteral("5,6")));
    // Document 3 exists by now and has a line for reservation 8, but this item has no line of its
    // own and stays open.
    Posten(8);
    EXPECT_TRUE(RechnungGlobal().ZusatzpostenOffen(QStringLiteral("8")));
    EXPECT_FALSE(RechnungGlobal().ZusatzpostenOffen(QStringLiteral("0")));

    // A list reaches SQL only as numbers.
    EXPECT_THROW(RechnungGlobal().BelegungAbgerechnet(QStringLiteral("5) OR (1=1")), std::invalid_argument);
    // An empty list is refused too; a caller with no reservation passes "0".
    EXPECT_THROW(RechnungGlobal().ZusatzpostenOffen(QString()), std::invalid_argument);
}

// A payment is unassigned when its document number is Null. Document 1 is never written here, so
// the number in the payment row is enough.
TEST_F(Zahlstatus, NichtZugeordneteZahlungen)
{
    Zahlung(1, 5, 50);
    EXPECT_FALSE(RechnungGlobal().NochNichtZugeordneteZahlungen(QStringLiteral("5")));
    Zahlung(QVariant(), 6, 20);
    EXPECT_TRUE(RechnungGlobal().NochNichtZugeordneteZahlungen(QStringLiteral("5,6")));
    EXPECT_FALSE(RechnungGlobal().NochNichtZugeordneteZahlungen(QStringLiteral("0")));
}

// The word is compared with its case: "Nein" stores 0, while "nein" stores 2 just as "Warten"
// does. The order of the cases matters, because the last one leaves the 0 that the end of the test
// relies on.
TEST_F(Zahlstatus, WartenNeinSetzen)
{
    Reservierung(7, 1, {}, 1, 1);
    for (const auto& [wort, wert] : {std::pair{"Warten", 2}, {"nein", 2}, {"Nein", 0}}) {
        SCOPED_TRACE(wort);
        RechnungGlobal().WartenNeinSetzen(7, 0, QString::fromLatin1(wort));
        EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = 7")), wert);
    }
    const qint64 posten = Posten(7);
    // Reservation 0 addresses the item alone, and its column takes the word itself instead of a
    // number.
    RechnungGlobal().WartenNeinSetzen(0, qint32(posten), QStringLiteral("Warten"));
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT AbgerechnetPo FROM tbRePosten WHERE IDRePosten = ?"), {posten})
                  .toString(),
              "Warten");
    // Still the 0 from the loop: setting an item to wait does not reach its reservation.
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = 7")), 0);
}

} // namespace
