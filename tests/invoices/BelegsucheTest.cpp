// Looking up stored documents and loading a document's header.
#include "tests/invoices/Rechnungsfixture.h"

#include <stdexcept>

using namespace kv;
using namespace kv::test;

namespace {

// Checks how a stored document is found and its header loaded into the fields of the shared object
// RechnungGlobal(), and how documents and items lead back to reservations. The tests write rows
// with the fixture helpers, adjust header columns through Kopf, call a lookup and then read the
// fields. RechnungFinden starts from a reservation or an item, RechnungsdatumZahlartFinden from a
// known document number. The fields outlive a call, so the tests also fix which of them a miss
// resets and which it leaves alone.
class Belegsuche : public Rechnungstest {
protected:
    void Kopf(int nummer, const QString& felder, const db::Params& werte)
    {
        db::Params p = werte;
        // The placeholder of the WHERE clause follows those in felder, so the number is bound
        // last. werte needs one value per placeholder in felder, in the same order.
        p << nummer;
        d().execute(QStringLiteral("UPDATE tbRechnungen SET %1 WHERE ReNummer = ?").arg(felder), p);
    }
};

TEST_F(Belegsuche, OhneTrefferWirdDerKopfZurueckgesetzt)
{
    clsRechnung& r = RechnungGlobal();
    // Filled with values that differ from the reset state, so that the checks below show what the
    // miss really changed.
    r.RechZahlart = QStringLiteral("Karte");
    r.RechDatum = QDate(2026, 1, 1);
    r.RechBrutto = 5;
    r.RE_TEXT = QStringLiteral("bleibt");
    // Reservation lines carry item 0: item 0 must not find them.
    Beleg(1, 100);
    Zeile(1, 10);
    EXPECT_EQ(r.RechnungFinden(0, 0), 0);
    EXPECT_EQ(r.Renummer_eigen, "0");
    EXPECT_EQ(r.RechAnzahlung, "N");
    // A miss here clears payment method and date, while RechnungsdatumZahlartFinden keeps both for
    // an unknown number, as KopfLaden checks.
    EXPECT_EQ(r.RechZahlart, "");
    EXPECT_FALSE(r.RechDatum.isValid());
    EXPECT_EQ(r.RechBrutto, 0);
    EXPECT_EQ(r.RE_TEXT, "bleibt");
}

TEST_F(Belegsuche, KopfLaden)
{
    Beleg(1, 116, QStringLiteral("B"));
    Kopf(1, QStringLiteral("ReNummer_eigen = ?, BetragMWST = ?, Anzahlung = ?, Re_TEXT1 = ?, BezahltDatumRe = ?"),
         {QStringLiteral("B Nr 0001 26"), 16.0, QStringLiteral("Y"), QStringLiteral("Danke"), QDate(2026, 3, 9)});
    Zeile(1, 10);
    const qint64 posten = Posten(10);
    Beleg(2, 50);
    // Document 2 hangs on the item alone, with reservation 0. Searching by reservation 10
    // therefore gives document 1, and searching by the item gives document 2.
    Zeile(2, 0, posten);
    clsRechnung& r = RechnungGlobal();
    EXPECT_EQ(r.RechnungFinden(10, 0), 1);
    EXPECT_EQ(r.RechDatum, QDate(2026, 3, 8));
    EXPECT_EQ(r.Renummer_eigen, "B Nr 0001 26");
    EXPECT_FALSE(r.Ist_Rechnung);
    EXPECT_EQ(r.RechBezDatum, QDate(2026, 3, 9));
    EXPECT_EQ(r.RechZahlart, "Bar");
    EXPECT_EQ(r.RechAnzahlung, "Y");
    EXPECT_EQ(r.RechBrutto, 116);
    EXPECT_EQ(r.RechMWST, 16);
    EXPECT_EQ(r.RE_TEXT, "Danke");
    // A paid date alone does not count as fully paid: document 1 has one but no payment row.
    // Document 2 counts once a payment of 50 covers its 50.
    EXPECT_FALSE(r.ReIstVollstBezahlt);

    Zahlung(2, 10, 50);
    EXPECT_EQ(r.RechnungFinden(0, qint32(posten)), 2);
    EXPECT_TRUE(r.Ist_Rechnung);
    EXPECT_TRUE(r.ReIstVollstBezahlt);
    // The paid date of document 1 must not linger when a document without one is loaded next.
    EXPECT_FALSE(r.RechBezDatum.isValid());
    EXPECT_EQ(r.RechAnzahlung, "N");

    // A missing document clears amounts and text, keeps date and number.
    r.RechnungsdatumZahlartFinden(99);
    EXPECT_EQ(r.RechBrutto, 0);
    EXPECT_FALSE(r.Ist_Rechnung);
    EXPECT_FALSE(r.ReIstVollstBezahlt);
    EXPECT_EQ(r.RechDatum, QDate(2026, 3, 8));
    EXPECT_EQ(r.RechZahlart, "Bar");
}

TEST_F(Belegsuche, ZahlungszielUndRabatt)
{
    // One case: the stored columns, the editor's boxes, then the expected fields. A {} leaves the
    // stored column without a value.
    struct Fall {
        const char* name;
        QVariant anzVorReise, skonto, prozent, betrag, bezeichnung;
        QString kopfBetrag, kopfArt, kopfText;  // the editor's boxes
        QString bezug, rabatt, text;
        // Expected precedence: Skonto 2 beats Prozent 5 and brings its own text instead of
        // "Treue", and Prozent 5 beats Betrag 3. With nothing set, the result is a Betrag of 0
        // named "Rabatt".
        double wert;
    } faelle[] = {
        {"Skonto vor Rabatt", "G", 2.0, 5.0, {}, "Treue", "", "", "", "Geteilt", "Prozent", "Skonto", 2},
        {"Prozent mit Bezeichnung", {}, {}, 5.0, 3.0, "Treue", "", "", "", "Reiseantritt", "Prozent", "Treue", 5},
        {"Betrag ohne Bezeichnung", "N", {}, {}, 3.0, {}, "", "", "", "Rechnungsdatum", "Betrag", "Rabatt", 3},
        {"Y zählt ab Reiseantritt", "Y", {}, {}, {}, {}, "", "", "", "Reiseantritt", "Betrag", "Rabatt", 0},
        {"aus dem Editor", {}, {}, {}, {}, {}, "10", "Prozent", "Stammgast", "Reiseantritt", "Prozent",
         "Stammgast", 10},
        {"Editor mit Komma", {}, {}, {}, {}, {}, "12,5", "Betrag", "Nachlass", "Reiseantritt", "Betrag",
         "Nachlass", 12.5},
        {"führende Null im Editor", {}, {}, {}, {}, {}, "0,5", "Prozent", "X", "Reiseantritt", "Betrag",
         "Rabatt", 0},
    };
    // The editor's boxes supply the discount in cases whose stored columns are empty. "12,5" is
    // read as 12.5, but "0,5" gives the same result as an empty box.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case stores its document under number 1 again, so the previous one has to go first.
        d().execute(QStringLiteral("DELETE FROM tbRechnungen"));
        Beleg(1, 100);
        Kopf(1, QStringLiteral("Anz_Vor_Reise = ?, Skonto_Proz = ?, Rabatt_Proz = ?, Rabatt_Betrag = ?, "
                               "Rabatt_Bezeichnung = ?"),
             {f.anzVorReise, f.skonto, f.prozent, f.betrag, f.bezeichnung});
        // All three boxes are set in every case, even to empty text, because they would otherwise
        // keep the values of the case before. They must be filled before the header is loaded.
        Rechnungskopf().cboRabatt_betrag = f.kopfBetrag;
        Rechnungskopf().cboRabatt = f.kopfArt;
        Rechnungskopf().cboRabattText = f.kopfText;
        clsRechnung& r = RechnungGlobal();
        r.RechnungsdatumZahlartFinden(1);
        EXPECT_EQ(r.BezugZahlungsziel, f.bezug);
        EXPECT_EQ(r.Rabatt, f.rabatt);
        EXPECT_EQ(r.Rabatt_Text, f.text);
        EXPECT_EQ(r.Rabatt_betrag, f.wert);
    }
    // A leading number that is not a number as a whole fails to the caller.
    Rechnungskopf().cboRabatt_betrag = QStringLiteral("10 Euro");
    // Document 1 still has the empty discount columns of the last case, so the box is what gets
    // read.
    EXPECT_THROW(RechnungGlobal().RechnungsdatumZahlartFinden(1), std::invalid_argument);
}

TEST_F(Belegsuche, ReservierungenEinesBelegsUndEinerBlockbuchung)
{
    clsRechnung& r = RechnungGlobal();
    // Reservation 12's line and an item of 12: 12 once; an item of 13 and a
    // line whose item is gone follow.
    Beleg(1, 100);
    Zeile(1, 12);
    Zeile(1, 0, Posten(12));
    Zeile(1, 0, Posten(13));
    Zeile(1, 0, 999);
    // A line counts with its own reservation, or through its item when it carries reservation 0.
    // The missing item 999 adds nothing to the list.
    EXPECT_EQ(r.AlleBelegungenFindenFuerRechnung(1), "12,13");
    EXPECT_EQ(r.AlleBelegungenFindenFuerRechnung(2), "");

    Block(7, 21, true);
    Block(7, 22, false);
    Block(7, 23, false);
    const qint64 posten = Posten(22);
    qint32 belegung = 5;
    // The item overrides the reservation passed in: 5 is replaced by 22 through the reference, and
    // the list then names all of block 7.
    EXPECT_EQ(r.AlleBelegungenAufListen(belegung, qint32(posten)), "21,22,23");
    EXPECT_EQ(belegung, 22);
    belegung = 30;
    // A reservation outside any block is listed by itself.
    EXPECT_EQ(r.AlleBelegungenAufListen(belegung, 0), "30");
    EXPECT_EQ(r.AlleBelegungenAufListen(belegung, 9999), "30");  // missing item: kept
    EXPECT_EQ(belegung, 30);
    EXPECT_EQ(r.IDBelegungFinden(qint32(posten)), 22);
    // For a missing item this lookup returns 0, whereas AlleBelegungenAufListen keeps the caller's
    // reservation.
    EXPECT_EQ(r.IDBelegungFinden(9999), 0);
}

TEST_F(Belegsuche, ArtDesBelegs)
{
    clsRechnung& r = RechnungGlobal();
    const char* arten[] = {"R", "Y", "A", "B", ""};
    // Numbers start at 1, so document 3 is kind "A" and document 5 has an empty kind. Only "R" and
    // "Y" count as Rechnung.
    for (int i = 0; i < 5; ++i)
        Beleg(i + 1, 10, QString::fromLatin1(arten[i]));
    EXPECT_TRUE(r.IST_RechnungDB(1));
    EXPECT_TRUE(r.IST_RechnungDB(2));
    EXPECT_FALSE(r.IST_RechnungDB(3));
    EXPECT_FALSE(r.IST_RechnungDB(4));
    EXPECT_FALSE(r.IST_RechnungDB(5));
    EXPECT_FALSE(r.IST_RechnungDB(99));
    r.IST_Rechnung_Sezten(QStringLiteral("R"), 3);
    r.IST_Rechnung_Sezten(QStringLiteral("R"), 99);
    EXPECT_TRUE(r.IST_RechnungDB(3));
    // Setting the kind of the missing document 99 neither throws nor adds a row, so five documents
    // remain.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen")), 5);
}

TEST_F(Belegsuche, IstGeteilt)
{
    Reservierung(10);
    Reservierung(11, 1, {}, 1, 0, QStringLiteral("Y"));
    clsRechnung& r = RechnungGlobal();
    EXPECT_EQ(r.IstGeteilt(10), "N");
    EXPECT_EQ(r.IstGeteilt(11), "Y");
    EXPECT_EQ(r.IstGeteilt(QStringLiteral(" 11 ")), "Y");
    // An unknown reservation gives empty text, which callers can tell apart from the "N" of an
    // existing one.
    EXPECT_EQ(r.IstGeteilt(12), "");
    // The text overload tolerates blanks around the number, but text that is not a number as a
    // whole throws.
    EXPECT_THROW(r.IstGeteilt(QStringLiteral("11 OR 1=1")), std::invalid_argument);
}

} // namespace
