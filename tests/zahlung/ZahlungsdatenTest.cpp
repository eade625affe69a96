// The reads behind the payment dialog: rooms, invoices, texts, the payments
// list, the invoices list and the save with a taken rest.
#include "tests/zahlung/Zahlungsfixture.h"

#include "invoices/Zahlarten.h"

#include <QCoreApplication>
#include <functional>
#include <QKeyEvent>
#include <QLineEdit>

using namespace kv;
using namespace kv::zahlungen;

namespace kv::test {
namespace {

// In the calls below Zahlung takes the invoice first, then the reservation, then the amount; {}
// stands for no invoice or no reservation. Zeile ties an invoice to a reservation directly, or
// with 0 in that place to an item made by Posten.
class ZahlungsdatenTest : public Zahlungstest {};

TEST_F(ZahlungsdatenTest, RoomsOfABlockOnceEachInTextOrderWithOwnNumber)
{
    Zimmer(1, QStringLiteral("9"));
    Zimmer(2, QStringLiteral("10"));
    Zimmer(3, QStringLiteral("101"));
    Belegung(2, 1);
    Belegung(1002, 2);
    Belegung(7, 3, 1, QStringLiteral("2025-017"));
    Belegung(8, 99);  // its room is gone
    Zahlung({}, 2, 10);
    Zahlung({}, 2, 20);
    Zahlung({}, 1002, 30);
    // Reservation 2 has two payments but must appear once, and reservation 8 drops out because
    // room 99 does not exist.
    const std::vector<Zimmerwahl> z = ZimmerlisteLesen(d(), QStringLiteral("IDBelegung"), QStringLiteral("2,1002,7,8"));
    // The order is that of text, not of numbers: "10" comes before "101", and "9" comes last. A
    // reservation's own number follows the room in brackets.
    const std::vector<Zimmerwahl> erwartet = {
        {QStringLiteral("10"), 1002}, {QStringLiteral("101 (2025-017)"), 7}, {QStringLiteral("9"), 2}};
    EXPECT_EQ(z, erwartet);
    EXPECT_EQ(ZimmerTextBilden(d(), QStringLiteral("2,1002,7")), QStringLiteral("10, 101 (2025-017), 9"));
    // The ids arrive as one text, so anything other than a list of numbers must be refused with an
    // exception before a query is made from it.
    EXPECT_THROW(ZimmerlisteLesen(d(), QStringLiteral("IDBelegung"), QStringLiteral("2) OR (1=1")),
                 std::invalid_argument);
}

TEST_F(ZahlungsdatenTest, RoomsOfAnInvoiceThroughItsLinesAndItems)
{
    Zimmer(1, QStringLiteral("9"));
    Zimmer(2, QStringLiteral("10"));
    Belegung(12, 1);
    Belegung(112, 2);
    Beleg(12, 100);
    Zeile(12, 12);
    Zeile(12, 0, Posten(112));
    Beleg(112, 50);
    Zeile(112, 112);
    // Invoice 12 reaches room 9 through the line for reservation 12 and room 10 through the item
    // of reservation 112, which makes two rooms.
    EXPECT_EQ(ZimmerlisteLesen(d(), QStringLiteral("IDRechnung"), QStringLiteral("12")).size(), 2u);
    // Invoice 112 has just its own line. The numbers 12 and 112 share digits, so a comparison by
    // part of the text would mix the two invoices.
    EXPECT_EQ(ZimmerlisteLesen(d(), QStringLiteral("IDRechnung"), QStringLiteral("112")),
              (std::vector<Zimmerwahl>{{QStringLiteral("10"), 112}}));
}

TEST_F(ZahlungsdatenTest, InvoicesOfARoomOnceWithTheirBillingName)
{
    Zimmer(1, QStringLiteral("9"));
    Belegung(12, 1);
    Adresse(1, QStringLiteral("Berg"), QStringLiteral("Anna"), QStringLiteral("Kiel"));
    Adresse(2, QStringLiteral("Berg"));
    Adresse(3, QString(), QStringLiteral("Eva"), QStringLiteral("Ulm"));
    // Invoice 30 is tied to the reservation twice, by a line and by an item, and must still be
    // listed once. Invoice 32 is reached through an item alone.
    Beleg(30, 100, QStringLiteral("R"), 1);
    Zeile(30, 12);
    Zeile(30, 0, Posten(12));
    Beleg(31, 80, QStringLiteral("A"), 1);  // an offer is no invoice
    Zeile(31, 0, Posten(12));
    Beleg(32, 10, QStringLiteral("R"), 2);
    Zeile(32, 0, Posten(12));
    EigeneNummer(30, QStringLiteral("2025-030"));
    const std::vector<RechnungsEintrag> r = RechnungenDesZimmers(d(), 12);
    // Invoices 30 and 32 remain. The check has to stop the test on another count, as r[0] and r[1]
    // are read next.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Renummer_eigen, QStringLiteral("2025-030"));
    EXPECT_EQ(RechnungsadresseText(r[0]), QStringLiteral("Anna Berg ,Kiel"));
    EXPECT_EQ(RechnungsadresseText(r[1]), QStringLiteral("Berg"));
    // The blank after the first name and the one before the comma both stay, so a missing last
    // name leaves two blanks in a row.
    EXPECT_EQ(RechnungsadresseText({0, {}, QStringLiteral("Eva"), {}, QStringLiteral("Ulm")}),
              QStringLiteral("Eva  ,Ulm"));
}

TEST_F(ZahlungsdatenTest, InformationTextOfOneReservationAndTheWarnings)
{
    Zimmer(1, QStringLiteral("12"));
    Adresse(5, QStringLiteral("Berg"));
    Belegung(3, 1, 5);
    // A single reservation gives a longer text than a list of several: the room, the period and
    // the guest's name.
    EXPECT_EQ(ZimmerTextBilden(d(), QStringLiteral("3")), QStringLiteral("12,  vom 01.05.25 bis 04.05.25, Berg"));
    // Reservation 4 does not exist; the result is an empty text, not an error.
    EXPECT_EQ(ZimmerTextBilden(d(), QStringLiteral("4")), QString());

    // The first argument is the kind that OffenePostenArt returns, and true as the second chooses
    // the wording for a block booking. An empty kind gives no warning, even for a block.
    EXPECT_EQ(Abrechnungswarnung(QStringLiteral("Reservierung"), false),
              QStringLiteral("Die Reservierung wurde noch nicht abgerechnet."));
    EXPECT_EQ(Abrechnungswarnung(QStringLiteral("ReservierungZusatzposten"), true),
              QStringLiteral("Für die Blockbuchung existieren noch nicht abgerechnete Reservierungen und Zusatzposten."));
    EXPECT_EQ(Abrechnungswarnung(QString(), true), QString());

    // Not invoiced, with an open item: both; invoiced stay and items: nothing.
    Posten(3, QStringLiteral("Nein"));
    EXPECT_EQ(OffenePostenArt(QStringLiteral("3")), QStringLiteral("ReservierungZusatzposten"));
}

TEST_F(ZahlungsdatenTest, PaymentsListShowsUnassignedAndOwnNumbersAndSorts)
{
    Zimmer(1, QStringLiteral("9"));
    Zimmer(2, QStringLiteral("10"));
    Belegung(1, 1);
    Belegung(2, 2, 1, QStringLiteral("2025-017"));
    Beleg(40, 100);
    EigeneNummer(40, QStringLiteral("R-40"));
    Zahlung(40, 1, 30, QDate(2025, 5, 2));
    Zahlung({}, 2, 1250, QDate(2025, 5, 1));
    Zahlung(40, {}, 99);  // without reservation: never listed
    std::vector<QStringList> z = ZahlungslisteLesen(d(), QStringLiteral("1,2"), 1, false);
    ASSERT_EQ(z.size(), 2u);
    // mid(2, 4) cuts out cells 2 to 5: invoice number, room, date and amount. The payment without
    // an invoice shows "nicht zugeordnet" in the place of the number.
    EXPECT_EQ(z[0].mid(2, 4), (QStringList{QStringLiteral("nicht zugeordnet"), QStringLiteral("10 (2025-017)"),
                                           QStringLiteral("01.05.2025"), QStringLiteral("1.250,00")}));
    EXPECT_EQ(z[1][spReNummer], QStringLiteral("R-40"));
    z = ZahlungslisteLesen(d(), QStringLiteral("1,2"), spBetrag, true);
    // The last argument true means descending. 1250 has to come before 30, which holds for numbers
    // only; sorted as text, "30,00" would come first.
    EXPECT_EQ(z[0][spBetrag], QStringLiteral("1.250,00"));
    z = ZahlungslisteLesen(d(), QStringLiteral("1,2"), spDatum, true);
    // Descending by date puts 2 May before 1 May, the reverse of the order by amount, so the two
    // sorts cannot be mistaken for each other.
    EXPECT_EQ(z[0][spDatum], QStringLiteral("02.05.2025"));
}

TEST_F(ZahlungsdatenTest, InvoiceRowsRestsAndColours)
{
    Zimmer(1, QStringLiteral("9"));
    Belegung(1, 1);
    Adresse(1, QStringLiteral("Berg"), QStringLiteral("Anna"), QStringLiteral("Kiel"));
    // rest is the gross amount less the payments, as shown in the third row, and offen says
    // whether that row counts as open.
    struct Fall {
        double brutto;
        QList<double> zahlungen;
        QString rest;
        bool offen;
    };
    // An overpaid invoice, 100 - 110 = -10, still counts as open. In the second and the last row
    // the doubles do not cancel exactly: 0.10 + 0.20 gives 0.30000000000000004. The rest must
    // still read "0,00" and count as settled.
    const QList<Fall> faelle = {
        {500, {200}, QStringLiteral("300,00"), true},
        {0.30, {0.10, 0.20}, QStringLiteral("0,00"), false},
        {100, {110}, QStringLiteral("-10,00"), true},
        {100, {}, QStringLiteral("100,00"), true},
        {0.1 + 0.2, {0.30000000000000004 + 1e-12}, QStringLiteral("0,00"), false},
    };
    for (int i = 0; i < faelle.size(); ++i) {
        Beleg(50 + i, faelle[i].brutto);
        // The invoice is tied to reservation 1 through an item alone, and RechnungenDerBelegungen
        // has to find it by that way.
        Zeile(50 + i, 0, Posten(1));
        for (double z : faelle[i].zahlungen)
            Zahlung(50 + i, 1, z);
    }
    const std::vector<ListenRechnung> liste = RechnungenDerBelegungen(d(), QStringLiteral("1"));
    // The loop below compares by index, so it needs one entry for each case, in the order the
    // cases were stored.
    ASSERT_EQ(liste.size(), size_t(faelle.size()));
    const std::vector<Rechnungszeile> zeilen = RechnungszeilenBilden(d(), liste);
    // Each invoice gives three rows: its head, the sum of the payments and the rest. For invoice i
    // they stand at 3 * i, 3 * i + 1 and 3 * i + 2.
    ASSERT_EQ(zeilen.size(), 3 * liste.size());
    EXPECT_EQ(zeilen[0].Zellen, (QStringList{QStringLiteral("50"), QString(), QStringLiteral("08.03.2026"),
                                             QStringLiteral("500,00"), QStringLiteral("Anna Berg, Kiel")}));
    EXPECT_EQ(zeilen[1].Zellen.mid(2, 2), (QStringList{QStringLiteral("Summe Zahlungen:"), QStringLiteral("200,00")}));
    EXPECT_EQ(zeilen[2].Zellen[2], QStringLiteral("noch zu zahlen:"));
    for (int i = 0; i < faelle.size(); ++i) {
        SCOPED_TRACE(i);
        const Rechnungszeile& rest = zeilen[size_t(3 * i + 2)];
        EXPECT_EQ(rest.Zellen[3], faelle[i].rest);
        EXPECT_EQ(rest.Offen, faelle[i].offen);
        // The bands change from invoice to invoice, yellow for even i. Invoice 1 has rows 3 to 5
        // without colour, and its settled rest row stays that way; an open rest turns Lachs
        // whatever the band.
        const auto band = i % 2 == 0 ? Rechnungszeile::Gelb : Rechnungszeile::Keine;
        EXPECT_EQ(zeilen[size_t(3 * i)].Hintergrund, band);
        EXPECT_EQ(zeilen[size_t(3 * i + 1)].Hintergrund, band);
        EXPECT_EQ(rest.Hintergrund, faelle[i].offen ? Rechnungszeile::Lachs : band);
    }
    // Any of an invoice's three rows leads to its invoice line and rest row.
    for (int r : {4, 5, 6}) {
        // These row numbers start at 1, unlike the index into zeilen. The second invoice therefore
        // has rows 4 to 6, with its head at 4 and its rest at 6.
        EXPECT_EQ(Rechnungskopfzeile(r), 4);
        EXPECT_EQ(Restzeile(r), 6);
    }
}

TEST_F(ZahlungsdatenTest, AmountsTypedTheGermanWay)
{
    // A point can be either mark: in "12.50" it is the decimal point, in "1.250,00" it groups
    // thousands. Text that is no number gives nullopt and not 0, so a caller can tell a typing
    // error from a typed zero. 99.999.999,99 is still accepted, 100.000.000 no longer.
    const QList<std::pair<QString, std::optional<double>>> faelle = {
        {QStringLiteral("12.50"), 12.5}, {QStringLiteral("1.250,00"), 1250}, {QStringLiteral("-0"), 0},
        {QStringLiteral("0,0"), 0},      {QStringLiteral("-12,5"), -12.5},   {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("1,2,3"), std::nullopt}, {QStringLiteral("."), std::nullopt},
        // Beyond the amount limit: refused, not stored as 92233720368547760.
        {QString(20, QLatin1Char('9')), std::nullopt}, {QStringLiteral("1e308"), std::nullopt},
        {QStringLiteral("99.999.999,99"), 99999999.99}, {QStringLiteral("100.000.000"), std::nullopt}};
    for (const auto& [text, wert] : faelle)
        EXPECT_EQ(BetragLesen(text), wert) << text.toStdString();
    // A tiny negative amount rounds to zero and must then lose its minus sign, or the text would
    // read "-0,00".
    EXPECT_EQ(Betragstext(-0.000001), QStringLiteral("0,00"));
}

TEST_F(ZahlungsdatenTest, ATakenRestIsSavedOnlyWhileItIsUnchanged)
{
    Zimmer(1, QStringLiteral("9"));
    Belegung(1, 1);
    Beleg(60, 500);
    Zeile(60, 1);
    Zahlung(60, 1, 200);
    ZahlungsDaten z;
    z.IdBelegung = 1;
    z.IdRechnung = 60;
    z.Betrag = 300;
    z.ZahlDatum = QDate(2025, 5, 3);
    z.Zahlart = QStringLiteral("Bar");
    // The rest is kept in whole cents, 500 - 200 = 300 as 30000, so it can be compared exactly
    // with the rest at the time of the save.
    const GenommenerRest rest{60, RestCent(d(), 60)};
    EXPECT_EQ(rest.Cent, 30000);
    Zahlung(60, 1, 50);  // another workstation paid meanwhile
    // The second payment lowers the rest to 500 - 250 = 250. The 30000 taken earlier no longer
    // fits, so the save returns nullopt and writes no row; the count stays at the two payments
    // made by the test.
    EXPECT_EQ(ZahlungSchreiben(d(), z, Zuordnung::Gewaehlt, rest), std::nullopt);
    EXPECT_EQ(Zahlungen(), 2);
    // With the current rest of 25000 the same payment goes through. Its amount is still 300, so
    // the check compares the rest taken with the rest stored and does not limit the amount.
    const std::optional<qint32> id = ZahlungSchreiben(d(), z, Zuordnung::Gewaehlt, GenommenerRest{60, 25000});
    ASSERT_TRUE(id);
    EXPECT_EQ(zahl(QStringLiteral("SELECT IdRechnung FROM tbZahlung WHERE IDZahlung = ?"), {*id}), 60);
}

TEST_F(ZahlungsdatenTest, AutomaticAssignmentTakesTheReservationsInvoiceOrKeepsTheStoredOne)
{
    Zimmer(1, QStringLiteral("9"));
    Belegung(1, 1);
    Belegung(2, 1);
    Beleg(70, 100);
    Zeile(70, 1);
    // Reservation 2 has no invoice line, yet this payment is stored with invoice 71. That is the
    // value the automatic assignment must keep.
    Zahlung(71, 2, 5);
    // Has to be read before the next insert, which would replace the id.
    const qint32 alt = qint32(d().lastInsertId());
    ZahlungsDaten z;
    z.IdBelegung = 1;
    z.Betrag = 10;
    z.ZahlDatum = QDate(2025, 5, 3);
    // No IDZahlung is set, so this save adds a row. Reservation 1 has a line on invoice 70, and
    // the payment gets that number.
    const qint32 neu = *ZahlungSchreiben(d(), z, Zuordnung::Automatisch);
    EXPECT_EQ(zahl(QStringLiteral("SELECT IdRechnung FROM tbZahlung WHERE IDZahlung = ?"), {neu}), 70);
    // With an IDZahlung the save changes the stored payment. No invoice is found for reservation
    // 2, so 71 stays until Ohne clears the field to Null.
    z.IDZahlung = alt;
    z.IdBelegung = 2;
    ZahlungSchreiben(d(), z, Zuordnung::Automatisch);
    EXPECT_EQ(zahl(QStringLiteral("SELECT IdRechnung FROM tbZahlung WHERE IDZahlung = ?"), {alt}), 71);
    ZahlungSchreiben(d(), z, Zuordnung::Ohne);
    EXPECT_TRUE(d().scalar(QStringLiteral("SELECT IdRechnung FROM tbZahlung WHERE IDZahlung = ?"), {alt}).isNull());
}

// A payment saved against the state the dialog loaded: another
// workstation's change stays where the user changed other fields, and the
// same field changed on both sides refuses the save with its name.
TEST_F(ZahlungsdatenTest, SaveAgainstTheLoadedStateKeepsOtherChangesOrRefuses)
{
    // Each case has two changes to one payment: anderer is written to the table by SQL after the
    // load, eigene is made to the loaded copy. pruefung then looks at the stored row, whether the
    // save went through or was refused.
    struct Fall {
        const char* name;
        const char* anderer;                         // run elsewhere after the load; ? is the payment
        std::function<void(ZahlungsDaten&)> eigene;
        const char* meldung;                         // "" none
        const char* pruefung;                        // 1 when the row is right
        Zuordnung zuordnung = Zuordnung::Automatisch;
    };
    // Three values decide for each field: loaded, stored now and entered. In "same field" Betrag
    // is 5, 7 and 9, so both sides changed it and the save is refused; the remark must not be
    // written either. In "invoice there" the values are 71, 72 and 71, so the user changed nothing
    // and 72 stays, although the invoice was chosen by hand.
    const Fall faelle[] = {
        {"other field", "UPDATE tbZahlung SET Zahlart = 'Karte' WHERE IDZahlung = ?",
         [](ZahlungsDaten& z) { z.Zahlung_Bem = QStringLiteral("Rest"); }, "",
         "SELECT Zahlart = 'Karte' AND Zahlung_Bem = 'Rest' AND Betrag = 5 FROM tbZahlung WHERE IDZahlung = ?"},
        {"nothing own", "UPDATE tbZahlung SET Betrag = 7 WHERE IDZahlung = ?", [](ZahlungsDaten&) {}, "",
         "SELECT Betrag = 7 FROM tbZahlung WHERE IDZahlung = ?"},
        {"same field", "UPDATE tbZahlung SET Betrag = 7 WHERE IDZahlung = ?",
         [](ZahlungsDaten& z) { z.Betrag = 9; z.Zahlung_Bem = QStringLiteral("Rest"); }, ": Betrag.",
         "SELECT Betrag = 7 AND IFNULL(Zahlung_Bem, '') = '' FROM tbZahlung WHERE IDZahlung = ?"},
        // The invoice the dialog shows (loaded 71) is saved with the payment.
        {"invoice there", "UPDATE tbZahlung SET IdRechnung = 72 WHERE IDZahlung = ?",
         [](ZahlungsDaten& z) { z.Zahlung_Bem = QStringLiteral("Rest"); }, "",
         "SELECT IdRechnung = 72 AND Zahlung_Bem = 'Rest' FROM tbZahlung WHERE IDZahlung = ?", Zuordnung::Gewaehlt},
        {"invoice here", "UPDATE tbZahlung SET Zahlart = 'Karte' WHERE IDZahlung = ?",
         [](ZahlungsDaten& z) { z.IdRechnung = 73; }, "",
         "SELECT IdRechnung = 73 AND Zahlart = 'Karte' FROM tbZahlung WHERE IDZahlung = ?", Zuordnung::Gewaehlt},
        {"invoice on both sides", "UPDATE tbZahlung SET IdRechnung = 72 WHERE IDZahlung = ?",
         [](ZahlungsDaten& z) { z.IdRechnung = 73; }, ": Rechnung.",
         "SELECT IdRechnung = 72 FROM tbZahlung WHERE IDZahlung = ?", Zuordnung::Gewaehlt},
    };
    Zimmer(1, QStringLiteral("9"));
    Belegung(1, 1);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case starts from a single fresh payment with invoice 71 and amount 5; these are the
        // loaded values that the cases count on.
        d().execute(QStringLiteral("DELETE FROM tbZahlung"));
        Zahlung(71, 1, 5);
        const qint32 id = qint32(d().lastInsertId());
        // The state must be read before the other change runs, as the save is to meet a row that
        // differs from what was loaded.
        const std::optional<Zahlungsstand> stand = ZahlungsstandLesen(d(), id);
        ASSERT_TRUE(stand);
        d().execute(QString::fromUtf8(f.anderer), {id});
        // A copy, so the user's changes leave stand as it was loaded; the save needs both to see
        // which fields were changed here.
        ZahlungsDaten z = stand->Daten;
        f.eigene(z);
        // An empty meldung starts with the closing zero byte, which makes this false and marks the
        // case as one that must be saved.
        if (*f.meldung) {
            try {
                ZahlungSchreiben(d(), z, f.zuordnung, std::nullopt, &*stand);
                // Reached when no exception came, which would mean that the other workstation's
                // value could have been overwritten unnoticed.
                ADD_FAILURE() << "not refused";
            } catch (const db::DbError& e) {
                // The text runs from the colon to the full stop, so the message must name this one
                // field and no second one beside it.
                EXPECT_TRUE(e.description().contains(QString::fromUtf8(f.meldung))) << e.description().toStdString();
            }
        } else {
            // The state after the write, read inside its transaction, is
            // the next save's: the same input again writes nothing new.
            Zahlungsstand nachher;
            EXPECT_EQ(ZahlungSchreiben(d(), z, f.zuordnung, std::nullopt, &*stand, &nachher), id);
            ASSERT_TRUE(nachher.Zeile.gefunden());
            EXPECT_EQ(nachher.Daten.IDZahlung, id);
            // Sets the same values once more, so the row does not change. In "nothing own" z still
            // holds the loaded amount 5 while the table has 7; saving against nachher must not
            // take that for a change, and the check below still expects 7.
            d().execute(QString::fromUtf8(f.anderer), {id});
            EXPECT_EQ(ZahlungSchreiben(d(), z, f.zuordnung, std::nullopt, &nachher), id);
        }
        // The condition is worked out in SQL and gives 1 when the row is right. A comparison with
        // Null would give Null, hence the IFNULL around a remark that may never have been set.
        EXPECT_EQ(zahl(QString::fromUtf8(f.pruefung), {id}), 1);
    }
}

// ---- payment kinds ----

class ZahlartenTest : public Zahlungstest {
protected:
    // Reads the table anew, so the tests see what was stored and not what the combo box shows.
    QStringList Tabelle() { return ZahlartenLesen(d()); }
};

TEST_F(ZahlartenTest, EnterAddsATrimmedKindOnceIgnoringCaseAndNeverAsAPattern)
{
    ZahlartAnlegen(d(), QStringLiteral("Bar"));
    ZahlartAuswahl c(ZahlartAuswahl::Fenster::Zahlung);
    c.ListeLaden();
    // The cases build on one another, since the table keeps what the earlier ones added; their
    // order matters. "  Karte " is stored without its blanks, while "bar" and the blank text add
    // nothing. In "O'Neil%" the quote and the percent sign must arrive as ordinary characters.
    const QList<std::pair<QString, QStringList>> faelle = {
        {QStringLiteral("Überweisung"), {QStringLiteral("Bar"), QStringLiteral("Überweisung")}},
        {QStringLiteral("  Karte "), {QStringLiteral("Bar"), QStringLiteral("Karte"), QStringLiteral("Überweisung")}},
        {QStringLiteral("bar"), {QStringLiteral("Bar"), QStringLiteral("Karte"), QStringLiteral("Überweisung")}},
        {QStringLiteral("   "), {QStringLiteral("Bar"), QStringLiteral("Karte"), QStringLiteral("Überweisung")}},
        {QStringLiteral("O'Neil%"),
         {QStringLiteral("Bar"), QStringLiteral("Karte"), QStringLiteral("O'Neil%"), QStringLiteral("Überweisung")}},
    };
    for (const auto& [text, tabelle] : faelle) {
        c.setEditText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&c, &enter);
        EXPECT_EQ(Tabelle(), tabelle) << text.toStdString();
    }
    // Bar, Karte, O'Neil% and Überweisung: the box's own list has grown along with the table and
    // holds neither "bar" nor a blank entry.
    EXPECT_EQ(c.count(), 4);
    EXPECT_EQ(c.currentText(), QStringLiteral("O'Neil%"));
}

TEST_F(ZahlartenTest, F2DeletesTheShownKindAfterTheQuestionAndKeepsStoredCopies)
{
    ZahlartAnlegen(d(), QStringLiteral("Bar"));
    ZahlartAnlegen(d(), QStringLiteral("Karte"));
    Zahlung({}, 1, 10);
    d().execute(QStringLiteral("UPDATE tbZahlung SET Zahlart = 'Bar'"));
    ZahlartAuswahl c(ZahlartAuswahl::Fenster::Zahlung);
    c.ListeLaden();
    c.setEditText(QStringLiteral("Scheck"));  // in no list entry: no question
    c.Entfernen();
    c.setEditText(QStringLiteral("Bar"));
    // The first question is answered No and the second Yes. After the No both kinds are still
    // there and the box still shows Bar, so the second call asks about the same entry.
    antworten.reply(MsgResult::No).reply(MsgResult::Yes);
    c.Entfernen();
    EXPECT_EQ(Tabelle().size(), 2);
    c.Entfernen();
    EXPECT_EQ(Tabelle(), QStringList{QStringLiteral("Karte")});
    EXPECT_EQ(c.findText(QStringLiteral("Bar")), -1);
    // The first message is the question about Bar, because Scheck raised none.
    EXPECT_EQ(antworten.shown().at(0).caption, QStringLiteral("Listeneinträge löschen"));
    // The payment holds the kind as text of its own, so deleting the list entry leaves it
    // unchanged.
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT Zahlart FROM tbZahlung")).toString(), QStringLiteral("Bar"));
}

TEST_F(ZahlartenTest, LeavingDiffersByWindow)
{
    // An empty or blank text becomes "Ohne" in the Rechnung and Abrechnen windows but stays empty
    // in Zahlung. A quotation mark without a partner gets a closing one at the end in Rechnung,
    // while Abrechnen leaves the text as typed.
    const QList<std::tuple<ZahlartAuswahl::Fenster, QString, QString>> faelle = {
        {ZahlartAuswahl::Fenster::Rechnung, QString(), QStringLiteral("Ohne")},
        {ZahlartAuswahl::Fenster::Rechnung, QStringLiteral("Karte \"Gold"), QStringLiteral("Karte \"Gold\"")},
        {ZahlartAuswahl::Fenster::Abrechnen, QStringLiteral("  "), QStringLiteral("Ohne")},
        {ZahlartAuswahl::Fenster::Abrechnen, QStringLiteral("a\"b"), QStringLiteral("a\"b")},
        {ZahlartAuswahl::Fenster::Zahlung, QString(), QString()},
    };
    for (const auto& [fenster, text, danach] : faelle) {
        // A new box for each case, so no text or state carries over from the window before.
        ZahlartAuswahl c(fenster);
        c.setEditText(text);
        c.Verlassen();
        EXPECT_EQ(c.currentText(), danach);
    }
}

} // namespace
} // namespace kv::test
