// The account overview of one address: heading, documents, reservations
// with option, sort and sum, invoices with their rows and colours, and the
// dialogs it opens, on real database files through the window.
#include "tests/invoices/Rechnungsfixture.h"

#include "common/Planfenster.h"
#include "invoices/Adressuebersicht.h"
#include "invoices/frmZahlungAdr.h"
#include "platform/Captions.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>

using namespace kv;

namespace {

// Fixture for the address window. SetUp seeds rooms and kinds of stay and replaces the editor
// callbacks in PlanFenster() with recorders, so opening an editor only adds an id to a list. The
// helpers write rows straight into the database, Oeffnen loads a window for one address, and the
// tests then call its handlers and read its widgets and hidden id boxes. Rows have to be in place
// before the window is opened or the list is filled again, because the lists show what was read at
// that moment.
class Uebersicht : public test::Rechnungstest {
protected:
    void SetUp() override
    {
        Rechnungstest::SetUp();
        Prog().PfadBeispielDB = pfade.sample;
        // Prog() is shared by the whole process, and one test below leaves RechnungGeoeffnet set
        // to true. Without clearing both flags here, the result of a test would depend on which
        // one ran before it.
        Prog().RechnungGeoeffnet = false;
        Prog().ReservierungGeoeffnet = false;
        // The reservation list shows NeueNummer and not the key, so a stay in room 1 is expected
        // as "101". A payments test deletes room 2 again to see what happens to payments on its
        // stay.
        d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '101'), "
                                   "(2, '102')"));
        d().execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (1, 'Belegt'), "
                                   "(4, 'Angebot')"));
        // The copy has to be taken before the callbacks are replaced. The new ones capture this,
        // so leaving them in the shared PlanFenster() would let later calls reach a destroyed
        // fixture.
        gesichert = PlanFenster();
        PlanFenster().Reservierung = [this](const ReservierungsAufruf& a) {
            reservierungen << a.lnIdBelegung;
            Prog().ReservierungGeoeffnet = false;  // as the editor's unload does
        };
        // The id handed over is that of the reservation, not of the invoice. These tests ask only
        // for invoices, hence the check on angebot. An empty std::function throws when called, so
        // nachRechnung is tested first.
        PlanFenster().Rechnung = [this](qint32 id, bool angebot) {
            rechnungen << id;
            EXPECT_FALSE(angebot);
            if (nachRechnung)
                nachRechnung();
        };
    }
    void TearDown() override
    {
        PlanFenster() = gesichert;
        Rechnungstest::TearDown();
    }

    qint32 Adresse(const QString& nachname, const QVariant& vorname = {}, const QVariant& ort = {})
    {
        // A default QVariant is bound as NULL, so leaving out vorname or ort gives an address
        // where that field is missing rather than empty.
        d().execute(QStringLiteral("INSERT INTO Address (LastName, FirstName, City) VALUES (?, ?, ?)"),
                    {nachname, vorname, ort});
        // The id has to be read directly after the insert, since a further insert on the same
        // connection would replace it.
        return qint32(d().lastInsertId());
    }
    // A stay in room 1 (or 2) from `von`, four nights, for `preis`.
    void Stay(int id, int gast, QVariant zahler, const QDate& von, QVariant preis = 100.0, int art = 1,
              const QString& geteilt = QString(), bool warten = false, int zimmer = 1)
    {
        // Abgerechnet starts at 0, so a test that needs a settled or held back stay updates the
        // row afterwards. The waiting position is stored in Gelöscht, and an empty geteilt becomes
        // NULL. The short name follows the id: stay 7 gets "K7".
        d().execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, "
                                   "Belegungsart, IDAdressRechnung, Abgerechnet, IST_Geteilt, Preis, Gelöscht) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                    {id, zimmer, von, von.addDays(4), gast, QStringLiteral("K%1").arg(id), art, zahler,
                     geteilt.isEmpty() ? QVariant() : QVariant(geteilt), preis, warten});
    }
    void Dokument(int nummer, int adresse, double brutto, const QString& art, const QDate& datum)
    {
        // The own number is built from the internal one, so document 31 appears as "2026-31".
        // IST_Rechnung holds a letter for the kind: the invoice list takes "R" and "Y" and leaves
        // out "A", while the heading's number list also takes "A" and "B".
        d().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, ReNummer_eigen, IDAdresseRe, DatumRe, "
                                   "BetragBrutto, IST_Rechnung) VALUES (?, ?, ?, ?, ?, ?)"),
                    {nummer, QStringLiteral("2026-%1").arg(nummer), adresse, datum, brutto, art});
    }

    std::unique_ptr<frmZahlungAdr> Oeffnen(qint32 adresse, qint32 belegung = 0)
    {
        // Both ids are set before Form_Load because loading fills the lists and picks the
        // preselected row from them. The window isn't shown here; tests that need real geometry or
        // mouse events call show() themselves.
        auto f = std::make_unique<frmZahlungAdr>();
        f->IDAdresse = adresse;
        f->IDBelegung = belegung;
        f->Form_Load();
        return f;
    }
    // Reads one column from top to bottom as displayed text. Each cell must hold an item, as
    // QTableWidget::item returns null for an unset cell. Columns of width 0 can be read too, which
    // is how the tests get at the hidden ids.
    static QStringList Spalte(QTableWidget* t, int s)
    {
        QStringList werte;
        for (int i = 0; i < t->rowCount(); ++i)
            werte << t->item(i, s)->text();
        return werte;
    }

    Planfenster gesichert;
    QList<qint32> reservierungen;
    QList<qint32> rechnungen;
    // Runs inside the invoice callback, while the window is still waiting for the editor to
    // return. Database changes made here therefore act like the user's work in the editor and must
    // show up when the window reads its lists again.
    std::function<void()> nachRechnung;
};

// At the default font every caption and column header of the window is
// whole, on every tab, with rows and empty.
TEST_F(Uebersicht, CaptionsAndHeadersAreWhole)
{
    const qint32 a = Adresse(QStringLiteral("Berg"), QStringLiteral("Anna"), QStringLiteral("Kiel"));
    Stay(1, a, {}, QDate(2026, 3, 1));
    Dokument(21, a, 1234.56, QStringLiteral("R"), QDate(2026, 3, 5));
    // A longer own number with blanks replaces "2026-21", so the column has to be wide enough for
    // more than the helper's usual text.
    d().execute(QStringLiteral("UPDATE tbRechnungen SET ReNummer_eigen = 'RE- 0002 2026' WHERE ReNummer = 21"));
    Zeile(21, 1);
    for (qint32 adresse : {a, Adresse(QStringLiteral("Leer"))}) {
        auto f = Oeffnen(adresse);
        f->show();
        // The tab is switched first because only the tables on the current page are examined. The
        // cut texts are joined with "|", so a failure names them, and an empty string means that
        // nothing is cut.
        for (int tab = 0; tab < f->SSTab1->count(); ++tab) {
            f->SSTab1->setCurrentIndex(tab);
            FitCaptions(*f);
            EXPECT_EQ(CutCaptions(*f).join(u'|').toStdString(), "") << tab;
            // The lists' texts are whole too ("RE- 0002 2026", "noch zu zahlen:").
            for (QTableWidget* t : f->SSTab1->currentWidget()->findChildren<QTableWidget*>())
                EXPECT_EQ(CutCells(*t).join(u'|').toStdString(), "") << tab;
        }
    }
}

TEST_F(Uebersicht, HeadingNamesTheAddressAndTheDocumentsOfEveryKind)
{
    // Each case creates a new address with the last name "Berg" and leaves out at most one part. A
    // missing first name must not leave a leading blank, and a missing town must not leave a
    // trailing comma.
    struct Fall {
        QVariant vorname, ort;
        QString text;
    };
    for (const Fall& f : {Fall{QStringLiteral("Anna"), QStringLiteral("Kiel"), QStringLiteral("Anna Berg, Kiel")},
                          Fall{{}, QStringLiteral("Kiel"), QStringLiteral("Berg, Kiel")},
                          Fall{QStringLiteral("Anna"), {}, QStringLiteral("Anna Berg")}})
        EXPECT_EQ(fktAdressText(Adresse(QStringLiteral("Berg"), f.vorname, f.ort)), f.text);

    const qint32 anna = Adresse(QStringLiteral("Berg"), QStringLiteral("Anna"), QStringLiteral("Kiel"));
    const qint32 andere = Adresse(QStringLiteral("Sund"));
    // The documents are inserted as 9, 3, 7 and expected as "3, 7, 9", so plain insertion order
    // would fail. The three kinds all count, while document 5 belongs to another address and must
    // stay out.
    Dokument(9, anna, 10, QStringLiteral("R"), QDate(2026, 1, 3));
    Dokument(3, anna, 10, QStringLiteral("A"), QDate(2026, 1, 1));
    Dokument(7, anna, 10, QStringLiteral("B"), QDate(2026, 1, 2));
    Dokument(5, andere, 10, QStringLiteral("R"), QDate(2026, 1, 2));
    EXPECT_EQ(fktRechnungenDerAdresse(anna), QStringLiteral("3, 7, 9"));

    auto f = Oeffnen(anna);
    const QString kopf = QStringLiteral("Reservierungen, Rechnungen, Zahlungen, nicht abgerechnete Posten für: \n\r");
    EXPECT_EQ(f->lbCaption->text(), kopf + QStringLiteral("Anna Berg, Kiel"));
    EXPECT_EQ(f->txtIDRechnung->text(), QStringLiteral("3, 7, 9"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Reservierungen, Rechnungen, Zahlungen, nicht abgerechnete Posten"));

    // With address 0 the heading keeps its fixed part and line break and simply has no name after
    // it. The sum is still the formatted "0,00", not an empty text.
    auto leer = Oeffnen(0);
    EXPECT_EQ(leer->lbCaption->text(), kopf);
    EXPECT_EQ(leer->txtIDRechnung->text(), QString());
    EXPECT_EQ(leer->ctrFlexBelegung->rowCount(), 0);
    EXPECT_EQ(leer->txtSumBelegungen->text(), QStringLiteral("0,00"));
}

TEST_F(Uebersicht, ReservationsOfTheAddressEachOnceWithOffersMarkedAndLeftOutOfTheSum)
{
    const qint32 a = Adresse(QStringLiteral("Berg"), QStringLiteral("Anna"));
    const qint32 b = Adresse(QStringLiteral("Sund"), QStringLiteral("Ole"));
    // This stay matches the address in three ways, so a search that simply put the matches
    // together would list it three times. It must appear once and count once in the sum.
    Stay(1, a, a, QDate(2026, 3, 1), 100.10);               // guest and billing address, and an item
    Posten(1, QStringLiteral("Nein"), a);
    Stay(2, b, a, QDate(2026, 3, 2), 50.05);                // billing address only
    Stay(3, b, {}, QDate(2026, 3, 3), 20.0);                // an item billed to it
    Posten(3, QStringLiteral("Nein"), a);
    Stay(4, a, {}, QDate(2026, 3, 4), 30.0, 4);             // an offer
    Stay(5, a, {}, QDate(2026, 3, 5), 40.0, 1, {}, true);   // in the waiting position
    // The address is the guest here, yet the stay must be missing from the list because none of
    // its shares is billed to the address. Stay 7 is the opposite: its guest is someone else, but
    // a share brings it in.
    Stay(6, a, {}, QDate(2026, 3, 6), 60.0, 1, QStringLiteral("Y"));  // split: only through its shares
    Stay(7, b, {}, QDate(2026, 3, 7), 70.0, 1, QStringLiteral("Y"));
    Posten(7, QStringLiteral("Nein"), a, true);
    Stay(8, b, {}, QDate(2026, 3, 8), 80.0);                // a further guest
    // The same address is entered twice as a further guest of stay 8, so a plain join would return
    // the stay twice once the option is on.
    d().execute(QStringLiteral("INSERT INTO WeitereGäste (ID_Belegung, ID_Adresse) VALUES (8, ?), (8, ?)"), {a, a});
    Stay(9, b, {}, QDate(2026, 3, 9), 90.0);                // another's

    auto f = Oeffnen(a, 4);
    // Newest arrival first.
    EXPECT_EQ(Spalte(f->ctrFlexBelegung, 0),
              (QStringList{QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                           QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(Spalte(f->ctrFlexBelegung, 1),
              (QStringList{QStringLiteral("Nein"), QStringLiteral("Ja"), QStringLiteral("Ja"), QStringLiteral("Nein"),
                           QStringLiteral("Nein"), QStringLiteral("Nein")}));
    // Rows marked "Ja" in column 1 don't count, and the waiting stay 5 is marked like the offer 4.
    // What remains is 70,00 + 20,00 + 50,05 + 100,10 = 240,15.
    EXPECT_EQ(f->txtSumBelegungen->text(), QStringLiteral("240,15"));
    EXPECT_EQ(f->ctrFlexBelegung->item(0, 2)->text(), QStringLiteral("101"));
    EXPECT_EQ(f->ctrFlexBelegung->item(5, 5)->text(), QStringLiteral("01.03.26"));
    EXPECT_EQ(f->ctrFlexBelegung->item(4, 8)->text(), QStringLiteral("Anna Berg"));
    // Stay 3 has no billing address. The cell then holds a single blank, not an empty text, while
    // stay 2 in the next row shows the name.
    EXPECT_EQ(f->ctrFlexBelegung->item(3, 8)->text(), QStringLiteral(" "));
    EXPECT_EQ(f->ctrFlexBelegung->item(5, 12)->text(), QStringLiteral("100,10"));
    // Stay 4 was asked for on opening. In the order 7, 5, 4, 3, 2, 1 it stands in row 2, counted
    // from 0, and the id box follows that row.
    EXPECT_EQ(f->ctrFlexBelegung->currentRow(), 2);
    EXPECT_EQ(f->txtIDBelegungEinz->text(), QStringLiteral("4"));
    // Columns 0 and 14 are hidden by width 0 rather than removed, so their texts stay readable
    // through item().
    EXPECT_EQ(f->ctrFlexBelegung->columnWidth(0), 0);
    EXPECT_EQ(f->ctrFlexBelegung->columnWidth(14), 0);

    // With the further guests: stay 8 once more.
    f->chWeitere->setChecked(true);
    // Qt doesn't emit clicked() when setChecked is called from code, so the handler is called by
    // hand. The list then gains stay 8 at 80,00, which takes the sum from 240,15 to 320,15.
    f->chWeitere_Click();
    EXPECT_EQ(Spalte(f->ctrFlexBelegung, 0).count(QStringLiteral("8")), 1);
    EXPECT_EQ(f->ctrFlexBelegung->rowCount(), 7);
    EXPECT_EQ(f->txtSumBelegungen->text(), QStringLiteral("320,15"));

    // Preselection: not listed -> the last row, 0 -> the first.
    EXPECT_EQ(Oeffnen(a, 9)->txtIDBelegungEinz->text(), QStringLiteral("1"));
    EXPECT_EQ(Oeffnen(a, 0)->txtIDBelegungEinz->text(), QStringLiteral("7"));

    // None: only the header; the selection keeps what it held.
    auto leer = Oeffnen(Adresse(QStringLiteral("Leer")), 3);
    // The window was opened with reservation 3 for an address that has none. The id box still says
    // 3 afterwards, so a number in that box does not prove that a row is selected.
    EXPECT_EQ(leer->ctrFlexBelegung->rowCount(), 0);
    EXPECT_EQ(leer->txtSumBelegungen->text(), QStringLiteral("0,00"));
    EXPECT_EQ(leer->txtIDBelegungEinz->text(), QStringLiteral("3"));
    EXPECT_EQ(leer->ctrFlexBelegung->columnWidth(1), 0);
}

TEST_F(Uebersicht, HeaderClicksSortUpThenDownAndKeepTheReservation)
{
    const qint32 a = Adresse(QStringLiteral("Berg"), QStringLiteral("Anna"));
    const qint32 c = Adresse(QStringLiteral("Carl"), QStringLiteral("Bea"));
    const qint32 z = Adresse(QStringLiteral("Zorn"), QStringLiteral("Ada"));
    Stay(1, c, a, QDate(2026, 3, 3));
    Stay(2, a, {}, QDate(2026, 3, 1));
    Stay(3, z, a, QDate(2026, 3, 2));
    auto f = Oeffnen(a, 3);
    // A header click is a press followed by a release, and the order matters: the press notes the
    // column and the selected record, the release ends the sort. The height 100 counts as inside
    // the header, while 400 further down counts as below it.
    auto klick = [&](int spalte) {
        f->ctrFlexBelegung_MouseDown(spalte, 100);
        f->ctrFlexBelegung_MouseUp();
    };
    klick(7);
    // The displayed text decides, with the first name in front: "Ada Zorn", "Anna Berg", "Bea
    // Carl". Sorting by last name would put Anna first.
    EXPECT_EQ(Spalte(f->ctrFlexBelegung, 7),
              (QStringList{QStringLiteral("Ada Zorn"), QStringLiteral("Anna Berg"), QStringLiteral("Bea Carl")}));
    klick(7);
    EXPECT_EQ(Spalte(f->ctrFlexBelegung, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    klick(5);
    // A new column starts ascending again even though the last sort was descending. By arrival the
    // order is 1, 2 and 3 March, which is stays 2, 3, 1, and the selection follows stay 3 into row
    // 1.
    EXPECT_EQ(Spalte(f->ctrFlexBelegung, 0), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_EQ(f->txtIDBelegungEinz->text(), QStringLiteral("3"));
    EXPECT_EQ(f->ctrFlexBelegung->currentRow(), 1);

    // A press below the header sorts nothing.
    f->ctrFlexBelegung_MouseDown(7, 400);
    f->ctrFlexBelegung_MouseUp();
    EXPECT_EQ(f->txtKESortMerken->text(), QStringLiteral("5"));
}

TEST_F(Uebersicht, OptionKeepsTheFirstTabAndIsStoredAsDefault)
{
    const qint32 a = Adresse(QStringLiteral("Berg"));
    auto f = Oeffnen(a);
    // The missing default row is created "Nein".
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Vorgabe_Weitere'")).toString(),
              QStringLiteral("Nein"));
    EXPECT_FALSE(f->chWeitere->isChecked());
    // On the first tab with the option off, only the invoice entry is available. Switching the
    // option on swaps it with the reservation entry.
    EXPECT_FALSE(f->mnuReservierung->isEnabled());
    EXPECT_FALSE(f->mnuZahlung->isEnabled());
    EXPECT_TRUE(f->mnuRechnung->isEnabled());
    EXPECT_FALSE(f->mnuAlteRes->isEnabled());

    f->chWeitere->setChecked(true);
    f->chWeitere_Click();
    EXPECT_TRUE(f->mnuReservierung->isEnabled());
    EXPECT_FALSE(f->mnuRechnung->isEnabled());
    // All four attempts end on tab 0 again, but the log checked below holds only two messages. The
    // message therefore does not come with each attempt.
    for (int tab : {1, 2, 3, 1}) {
        f->SSTab1->setCurrentIndex(tab);
        EXPECT_EQ(f->SSTab1->currentIndex(), 0);
    }
    const QString meldung = QStringLiteral("Wenn auch weitere Personen angezeigt werden, können keine weiteren "
                                           "Registerkarten angezeigt werden.");
    EXPECT_EQ(antworten.shownTexts(), (QStringList{meldung, meldung}));

    // The button stores the present state of the check box, and a newly opened window proves it by
    // reading the stored default. Both directions are tried, so a default stuck at "Ja" would be
    // noticed.
    f->cmdVorgabe_Click();
    EXPECT_TRUE(Oeffnen(a)->chWeitere->isChecked());
    f->chWeitere->setChecked(false);
    f->cmdVorgabe_Click();
    EXPECT_FALSE(Oeffnen(a)->chWeitere->isChecked());
    // With the box unchecked the tab change goes through, and the payment entry becomes available
    // on the payments tab.
    f->SSTab1->setCurrentIndex(2);
    EXPECT_EQ(f->SSTab1->currentIndex(), 2);
    EXPECT_TRUE(f->mnuZahlung->isEnabled());
}

TEST_F(Uebersicht, InvoicesInThreeRowsWithBandsRestsAndTotals)
{
    const qint32 a = Adresse(QStringLiteral("Berg"), QStringLiteral("Anna"), QStringLiteral("Kiel"));
    const qint32 b = Adresse(QStringLiteral("Sund"));
    Stay(1, a, {}, QDate(2026, 3, 1));
    Stay(2, a, {}, QDate(2026, 3, 2));
    Stay(3, a, {}, QDate(2026, 3, 3));
    // As binary numbers 0.10 + 0.20 gives slightly more than 0.30. The rest must still come out as
    // "0,00" and the row must not get the warning colour, so amounts can't be compared unrounded.
    Dokument(11, a, 0.30, QStringLiteral("R"), QDate(2026, 3, 10));   // paid as 0,10 + 0,20
    Zeile(11, 1);
    Zahlung(11, 1, 0.10);
    Zahlung(11, 1, 0.20);
    Dokument(12, a, 1500.00, QStringLiteral("Y"), QDate(2026, 3, 12));  // part paid
    Zeile(12, 2);
    Zahlung(12, 2, 200.00);
    Dokument(13, a, 80.00, QStringLiteral("R"), QDate(2026, 3, 5));     // overpaid
    Zeile(13, 3);
    Zahlung(13, 3, 90.00);
    Dokument(14, a, 99.00, QStringLiteral("A"), QDate(2026, 3, 20));    // an offer: not listed
    Dokument(15, b, 99.00, QStringLiteral("R"), QDate(2026, 3, 20));    // another's

    auto f = Oeffnen(a);
    f->SSTab1->setCurrentIndex(1);
    QTableWidget* t = f->ctrFlexRechnungen;
    // Three invoices with three rows each: the amount, the sum of payments and the rest. The
    // newest date comes first, so the order is 12, 11, 13. Document 14 is left out for its kind
    // and 15 for its address.
    ASSERT_EQ(t->rowCount(), 9);
    EXPECT_EQ(Spalte(t, 0).mid(0, 4), (QStringList{QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("12"),
                                                  QStringLiteral("11")}));
    EXPECT_EQ(Spalte(t, 2).mid(0, 3), (QStringList{QStringLiteral("12.03.26"), QStringLiteral("Summe Zahlungen:"),
                                                  QStringLiteral("noch zu zahlen:")}));
    EXPECT_EQ(Spalte(t, 3), (QStringList{QStringLiteral("1.500,00"), QStringLiteral("200,00"),
                                        QStringLiteral("1.300,00"), QStringLiteral("0,30"), QStringLiteral("0,30"),
                                        QStringLiteral("0,00"), QStringLiteral("80,00"), QStringLiteral("90,00"),
                                        QStringLiteral("-10,00")}));
    EXPECT_EQ(t->item(0, 4)->text(), QStringLiteral("Anna Berg, Kiel"));
    // The band changes per invoice, not per row: yellow, none, yellow. The third row takes the
    // warning colour when the rest isn't zero, which applies to 1.300,00 still due as well as to
    // 10,00 paid too much.
    const QColor gelb = Bandfarbe(), lachs = Warnfarbe(), keine = QColor();
    const QList<QColor> farben{gelb, gelb, lachs, keine, keine, keine, gelb, gelb, lachs};
    for (int i = 0; i < 9; ++i) {
        // An unset background can't be recognised by its colour, because a default QBrush reports
        // black. Its style is checked instead.
        const QBrush b = t->item(i, 1)->background();
        if (farben[i].isValid())
            EXPECT_EQ(b.color(), farben[i]) << i;
        else
            EXPECT_EQ(b.style(), Qt::NoBrush) << i;
    }
    EXPECT_EQ(f->txtSumRechnung->text(), QStringLiteral("1.580,30"));
    EXPECT_EQ(f->txtSumZahlRechnung->text(), QStringLiteral("290,30"));
    // The totals are netted, so the 10,00 overpaid on invoice 13 reduces what is due on invoice
    // 12: 1.300,00 + 0,00 - 10,00 = 1.290,00, the same as 1.580,30 - 290,30.
    EXPECT_EQ(f->txtDiffRechZahl->text(), QStringLiteral("1.290,00"));
    EXPECT_EQ(f->txtIdrechnungEinz->text(), QStringLiteral("12"));
    EXPECT_EQ(f->txtIDBelegungEinz->text(), QStringLiteral("2"));

    // Any row of an invoice selects it.
    for (int zeile : {3, 4, 5}) {
        // The three rows repeat the invoice number in column 0, so any of them leads to invoice
        // 11, and through its document line to reservation 1.
        f->ctrFlexRechnungen->setCurrentCell(zeile, 1);
        EXPECT_EQ(f->txtIdrechnungEinz->text(), QStringLiteral("11")) << zeile;
        EXPECT_EQ(f->txtIDBelegungEinz->text(), QStringLiteral("1"));
    }
    // The editor opens for it and the invoice is selected again afterwards.
    nachRechnung = [&] { Zahlung(11, 1, 5.0); };
    f->ctrFlexRechnungen_DblClick();
    EXPECT_EQ(rechnungen, QList<qint32>{1});
    EXPECT_EQ(f->txtIdrechnungEinz->text(), QStringLiteral("11"));
    EXPECT_EQ(f->ctrFlexRechnungen->currentRow(), 3);
    EXPECT_EQ(f->ctrFlexRechnungen->item(5, 3)->text(), QStringLiteral("-5,00"));
}

TEST_F(Uebersicht, FullyPaidTwoInvoicesLeaveNoRestAndNoWarning)
{
    const qint32 a = Adresse(QStringLiteral("Berg"));
    Dokument(1, a, 0.10, QStringLiteral("R"), QDate(2026, 3, 1));
    Dokument(2, a, 0.20, QStringLiteral("R"), QDate(2026, 3, 2));
    Zahlung(1, {}, 0.10);
    Zahlung(2, {}, 0.20);
    auto f = Oeffnen(a);
    f->SSTab1->setCurrentIndex(1);
    // The text is compared exactly, so a tiny binary remainder shown as "-0,00" or "0,01" would
    // fail. The payments carry no reservation and must still count for their invoices.
    EXPECT_EQ(f->txtDiffRechZahl->text(), QStringLiteral("0,00"));
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(f->ctrFlexRechnungen->item(i, 0)->background().color(), Warnfarbe()) << i;

    auto leer = Oeffnen(Adresse(QStringLiteral("Leer")));
    leer->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(leer->ctrFlexRechnungen->rowCount(), 0);
    EXPECT_EQ(leer->txtIdrechnungEinz->text(), QStringLiteral("0"));
    EXPECT_EQ(leer->txtIDBelegungEinz->text(), QStringLiteral("0"));
    EXPECT_EQ(leer->txtSumRechnung->text(), QStringLiteral("0,00"));
}

TEST_F(Uebersicht, DialogsOpenForTheSelectionAndKeepWhatIsOpen)
{
    const qint32 a = Adresse(QStringLiteral("Berg"));
    Stay(1, a, {}, QDate(2026, 3, 1));
    Stay(2, a, {}, QDate(2026, 3, 2));
    Dokument(21, a, 10.0, QStringLiteral("R"), QDate(2026, 3, 1));
    Zeile(21, 1);

    auto f = Oeffnen(a, 2);
    // Right after loading no document is selected: the editor stays shut.
    f->mnuRechnung_Click();
    EXPECT_TRUE(rechnungen.isEmpty());

    // From an open reservation editor: a second one, the first still open.
    Prog().ReservierungGeoeffnet = true;
    f->mnuReservierung_Click();
    EXPECT_EQ(reservierungen, QList<qint32>{2});
    // The recorder cleared the flag, as a closing editor would. It can only be true again because
    // the window remembers the earlier value and puts it back after the call.
    EXPECT_TRUE(Prog().ReservierungGeoeffnet);

    // On "Rechnungen" with no reservation: the document's reservation.
    f->SSTab1->setCurrentIndex(1);
    // Opening the tab has already filled this box from document 21, so it is set to 0 by hand. The
    // menu must then find reservation 1 through the document itself.
    f->txtIDBelegungEinz->setText(QStringLiteral("0"));
    f->mnuRechnung_Click();
    EXPECT_EQ(rechnungen, QList<qint32>{1});

    // Opened from the invoice editor: refused, nothing handed over.
    Prog().RechnungGeoeffnet = true;
    f->ctrFlexRechnungen_DblClick();
    EXPECT_EQ(rechnungen, QList<qint32>{1});
    // value(0) gives an empty string when nothing was shown, so a missing message fails the
    // comparison without an index error. It also shows that no other message came earlier in this
    // test.
    EXPECT_EQ(antworten.shownTexts().value(0), QStringLiteral("Das Rechnungsformular ist bereits geöffnet."));
}

// What the user does in a list reaches the list's own handler: the help line
// names the list under the mouse, a press and release on a header sorts and
// keeps the record, a press into the rows ends a pending sort, Return and a
// double click open the selected record, the focus clears the sort column.
TEST_F(Uebersicht, ListsAnswerTheMouseAndTheKeys)
{
    const qint32 a = Adresse(QStringLiteral("Berg"));
    Stay(1, a, {}, QDate(2026, 3, 1));
    Stay(2, a, {}, QDate(2026, 3, 2));
    Dokument(21, a, 10.0, QStringLiteral("R"), QDate(2026, 3, 1));
    Zeile(21, 1);
    auto f = Oeffnen(a, 2);
    f->show();
    // The events are built by hand because Qt distinguishes the button that caused an event from
    // those held down. A move has no causing button, and neither a move nor a release has one
    // held. sendEvent delivers at once, so the event can live on the stack and its effect can be
    // checked on the next line.
    auto maus = [](QWidget* w, QEvent::Type art, QPoint p) {
        QMouseEvent e(art, p, w->mapToGlobal(p), art == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      art == QEvent::MouseMove || art == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    auto klick = [&](QWidget* w, QPoint p) {
        maus(w, QEvent::MouseButtonPress, p);
        maus(w, QEvent::MouseButtonRelease, p);
    };

    struct Fall {
        QTableWidget* t;
        int tab;
        const char* hilfe;
    };
    for (const Fall& fall : {Fall{f->ctrFlexBelegung, 0, "als Reservierungsadresse oder als Rechnungsadresse"},
                             Fall{f->ctrFlexRechnungen, 1, "bisher erstellten Rechnungen"},
                             Fall{f->ctrflexZahlung, 2, "Rechnungsanschrift gehören"},
                             Fall{f->ctrFlexZahlungOhne, 2, "nicht zu einer Rechnung zugeordnet"},
                             Fall{f->flexOffene, 3, "alle offenen Posten"}}) {
        f->SSTab1->setCurrentIndex(fall.tab);
        // Resetting the value keeps a result from the previous list from passing for this one. A
        // point 4 pixels into the viewport must still give 240 or more, because the viewport
        // begins below the header and the handler has to account for that.
        f->LetzteMausY = 0;
        maus(fall.t->viewport(), QEvent::MouseMove, QPoint(4, 4));
        EXPECT_TRUE(f->lbHilfe->text().contains(QString::fromUtf8(fall.hilfe))) << fall.tab;
        EXPECT_GE(f->LetzteMausY, 240) << fall.tab;   // below the header row
    }

    // Header of "Zimmer": ascending, then descending, the stay kept.
    f->SSTab1->setCurrentIndex(0);
    QHeaderView* kopf = f->ctrFlexBelegung->horizontalHeader();
    // The middle of the section is computed from the live header, so the click still hits column 2
    // when widths or scroll position change. It lies well away from the edges, where a press would
    // start a resize.
    const QPoint zimmer(kopf->sectionViewportPosition(2) + kopf->sectionSize(2) / 2, kopf->height() / 2);
    const QString gewaehlt = f->txtIDBelegungEinz->text();
    klick(kopf->viewport(), zimmer);
    EXPECT_EQ(f->txtKESortMerken->text(), QString::number(BelegungSortwert(2)));
    EXPECT_EQ(f->txtKESortDesc->text(), QStringLiteral("Nein"));
    EXPECT_EQ(f->txtIDBelegungEinz->text(), gewaehlt);
    // Only the press is sent. IDNachSortieren holds the chosen reservation between press and
    // release, so it is set now and must return to 0 when the next press lands in the rows. The
    // direction has already turned to "Ja", as this is the second press on the same column.
    maus(kopf->viewport(), QEvent::MouseButtonPress, zimmer);
    EXPECT_EQ(QString::number(f->IDNachSortieren), gewaehlt);
    maus(f->ctrFlexBelegung->viewport(), QEvent::MouseButtonPress, QPoint(4, 4));
    EXPECT_EQ(f->IDNachSortieren, 0);
    EXPECT_EQ(f->txtKESortDesc->text(), QStringLiteral("Ja"));

    QKeyEvent eingabe(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Key events go to the table itself, mouse events to its viewport. The expected id is read
    // from the window because the press into the rows just before may have changed the selection.
    QCoreApplication::sendEvent(f->ctrFlexBelegung, &eingabe);
    EXPECT_EQ(reservierungen, QList<qint32>{f->txtIDBelegungEinz->text().toInt()});

    // A double click into the invoice's rows opens its reservation's editor.
    f->SSTab1->setCurrentIndex(1);
    QWidget* zeilen = f->ctrFlexRechnungen->viewport();
    const QPoint erste(f->ctrFlexRechnungen->columnViewportPosition(1) + 3,
                       f->ctrFlexRechnungen->rowViewportPosition(0) + 3);
    klick(zeilen, erste);
    maus(zeilen, QEvent::MouseButtonDblClick, erste);
    EXPECT_EQ(rechnungen, QList<qint32>{1});

    f->SSTab1->setCurrentIndex(2);
    // The box is given a value first, so the 0 below can only come from the focus handler. The
    // event is sent directly because setFocus would depend on the window being active.
    f->txtKESortMerken->setText(QStringLiteral("5"));
    QFocusEvent fokus(QEvent::FocusIn);
    QCoreApplication::sendEvent(f->ctrFlexZahlungOhne, &fokus);
    EXPECT_EQ(f->txtKESortMerken->text(), QStringLiteral("0"));
}

TEST_F(Uebersicht, ShowingTheWindowWhileItIsShownIsRefused)
{
    const qint32 a = Adresse(QStringLiteral("Berg"));
    bool abgelehnt = false;
    antworten.replyDialog(
        [&](QDialog&) {
            // This runs while the outer Zeigen is still showing its dialog, so the inner call
            // meets an open window. The exception is caught here because it must not travel
            // through Qt's event loop.
            try {
                frmZahlungAdr::Zeigen(ZahlungAdrAufruf{a, 0});
            } catch (const FensterBereitsGeoeffnet&) {
                abgelehnt = true;
            }
            return int(QDialog::Accepted);
        },
        QStringLiteral("frmZahlungAdr"));
    frmZahlungAdr::Zeigen(ZahlungAdrAufruf{a, 0});
    EXPECT_TRUE(abgelehnt);
    // Once closed, the window may be shown again.
    antworten.replyDialog([](QDialog&) { return int(QDialog::Accepted); }, QStringLiteral("frmZahlungAdr"));
    // A reply is registered anew for this second dialog. No exception here means that the mark for
    // an open window is taken back when the window closes, not only set when it opens.
    EXPECT_NO_THROW(frmZahlungAdr::Zeigen(ZahlungAdrAufruf{a, 0}));
}

} // namespace

namespace {

// Adds payments and billable items for the lists on the later tabs. It derives from Uebersicht, so
// the seeded rooms, the recorders and the restoring of the callbacks apply to these tests too.
class Kontolisten : public Uebersicht {
protected:
    // An empty beleg is stored as NULL and makes a payment without invoice, which decides the list
    // it appears in. The caller chooses the id, so expectations can name payments directly, and an
    // id may be used again only after its row is deleted.
    void ZahlungMit(int id, QVariant beleg, QVariant belegung, double betrag, const QDate& datum,
                    const QString& bemerkung = QString())
    {
        d().execute(QStringLiteral("INSERT INTO tbZahlung (IDZahlung, IdRechnung, IdBelegung, ZahlDatum, Betrag, "
                                   "Zahlart, WasBezahlt, Zahlung_Bem) VALUES (?, ?, ?, ?, ?, 'Bar', 'Teilzahlung', ?)"),
                    {id, beleg, belegung, datum, betrag, bemerkung});
    }
    // An item of the reservation with quantity and price; returns its id.
    qint64 Artikel(int belegung, QVariant adresse, double menge, double preis, bool teil = false)
    {
        // With teil the row is marked "Y" in IST_Belegung and stands for one share of a split
        // stay; otherwise the mark is NULL. The price is per unit: quantity 3 at 0.095 is an item
        // of 0.285. The returned id lets a test link the item to a document.
        d().execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, IDAdressePo, "
                                   "IST_Belegung) VALUES (?, ?, ?, ?, ?, ?)"),
                    {belegung, teil ? QStringLiteral("Übernachtungen") : QStringLiteral("Getränke"), menge, preis,
                     adresse, teil ? QVariant(QStringLiteral("Y")) : QVariant()});
        return d().lastInsertId();
    }
    // Sends press and release to the handlers that belong to the given list, at a height inside
    // the header. Whatever isn't one of the two payment lists ends in the last branch, so the
    // reservation and invoice lists must not be passed here.
    static void Klick(frmZahlungAdr& f, QTableWidget* t, int spalte)
    {
        if (t == f.ctrflexZahlung) {
            f.ctrflexZahlung_MouseDown(spalte, 100);
            f.ctrflexZahlung_MouseUp();
        } else if (t == f.ctrFlexZahlungOhne) {
            f.ctrFlexZahlungOhne_MouseDown(spalte, 100);
            f.ctrFlexZahlungOhne_MouseUp();
        } else {
            f.flexOffene_MouseDown(spalte, 100);
            f.flexOffene_MouseUp();
        }
    }
};

// Widths stored from rows with shorter texts (or drawn for another font)
// still show the rows' texts whole ("Teilzahlung", a long remark).
TEST_F(Kontolisten, StoredWidthsStillShowTheTextsWhole)
{
    const qint32 a = Adresse(QStringLiteral("Berg"));
    Stay(1, a, {}, QDate(2026, 3, 1));
    ZahlungMit(7, {}, 1, 1234.5, QDate(2026, 3, 9), QStringLiteral("nicht abgerechnet, Rest folgt"));
    {
        auto f = Oeffnen(a);
        // Only columns that are shown are halved; those of width 0 stay hidden. The block ends
        // before the second window opens, so the narrow widths can reach it only through what was
        // stored.
        for (QTableWidget* t : {f->ctrflexZahlung, f->ctrFlexZahlungOhne})
            for (int s = 0; s < t->columnCount(); ++s)
                if (t->columnWidth(s) > 0)
                    t->setColumnWidth(s, t->columnWidth(s) / 2);
        f->SpaltenbreitenSpeichern();
    }
    auto f = Oeffnen(a);
    for (QTableWidget* t : {f->ctrflexZahlung, f->ctrFlexZahlungOhne})
        EXPECT_EQ(CutCells(*t).join(u'|').toStdString(), "") << t->objectName().toStdString();
}

TEST_F(Kontolisten, PaymentsWithInvoiceOnlyOnTheAddressesInvoices)
{
    const qint32 a = Adresse(QStringLiteral("Berg"));
    const qint32 b = Adresse(QStringLiteral("Sund"));
    Stay(1, a, {}, QDate(2026, 3, 1));
    Stay(2, a, {}, QDate(2026, 3, 2), 100.0, 1, {}, false, 2);
    Stay(3, a, {}, QDate(2026, 3, 3));
    Dokument(31, a, 10.0, QStringLiteral("R"), QDate(2026, 3, 5));
    Dokument(32, b, 10.0, QStringLiteral("R"), QDate(2026, 3, 5));   // another's invoice
    // Each payment is shown as 0,33 and the sum is 0,99, although 3 * 0.333 would round to 1,00.
    // The sum has to be built from the rounded amounts so that it agrees with the rows the user
    // sees.
    ZahlungMit(1, 31, 1, 0.333, QDate(2026, 3, 6));
    ZahlungMit(2, 31, 1, 0.333, QDate(2026, 3, 8));
    ZahlungMit(3, 31, 1, 0.333, QDate(2026, 3, 7));
    ZahlungMit(4, 32, 1, 5.0, QDate(2026, 3, 9));    // the reservation is the address's, the invoice not
    ZahlungMit(5, 31, 99, 5.0, QDate(2026, 3, 9));   // reservation gone
    ZahlungMit(6, 31, 2, 5.0, QDate(2026, 3, 9));    // room gone
    ZahlungMit(7, {}, 3, 5.0, QDate(2026, 3, 9));    // without invoice
    // The room is removed after its stay and payment exist. Payment 6 must then drop out, just
    // like payment 5, whose reservation 99 was not created.
    d().execute(QStringLiteral("DELETE FROM tbZimmernummern WHERE Zimmernummer = 2"));

    auto f = Oeffnen(a);
    f->SSTab1->setCurrentIndex(2);
    QTableWidget* t = f->ctrflexZahlung;
    EXPECT_EQ(Spalte(t, 0), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_EQ(Spalte(t, 6).value(0), QStringLiteral("0,33"));
    EXPECT_EQ(Spalte(t, 2).value(0), QStringLiteral("2026-31"));
    EXPECT_EQ(f->txtSumZahlungRechnung->text(), QStringLiteral("0,99"));
    EXPECT_EQ(f->txtIDZahlungMit->text(), QStringLiteral("2"));
    EXPECT_EQ(f->txtIdrechnungEinz->text(), QStringLiteral("31"));
    for (int s : {0, 1, 10, 11})
        EXPECT_EQ(t->columnWidth(s), 0) << s;

    // A payment that isn't listed selects the last row, as in the reservation list. By date the
    // order is 2, 3, 1, so payment 1 is chosen.
    f->FlexgridFuellenZahlung(77);
    EXPECT_EQ(f->txtIDZahlungMit->text(), QStringLiteral("1"));
    // The user's choice here clears the other list's payment.
    f->txtIDZahlungOhne->setText(QStringLiteral("7"));
    // A position below the header makes the change of row count as made in the rows. The two
    // payment boxes exclude each other: choosing payment 3 here must set the other box back to 0.
    f->LetzteMausY = 500;
    t->setCurrentCell(1, 2);
    EXPECT_EQ(f->txtIDZahlungMit->text(), QStringLiteral("3"));
    EXPECT_EQ(f->txtIDZahlungOhne->text(), QStringLiteral("0"));

    // No invoices: empty list, the hidden boxes keep their values.
    auto leer = Oeffnen(b);
    leer->txtIDRechnung->setText(QString());
    leer->txtIDZahlungMit->setText(QStringLiteral("9"));
    // The empty number list is replaced by "0" during the fill, but the payment box keeps 9. As
    // with reservations, an empty list does not reset the chosen id.
    leer->FlexgridFuellenZahlung(0);
    EXPECT_EQ(leer->ctrflexZahlung->rowCount(), 0);
    EXPECT_EQ(leer->txtIDRechnung->text(), QStringLiteral("0"));
    EXPECT_EQ(leer->txtIDZahlungMit->text(), QStringLiteral("9"));
}

TEST_F(Kontolisten, PaymentsWithoutInvoiceAtTheBillingAddressSortedByAmountAndRemark)
{
    const qint32 a = Adresse(QStringLiteral("Berg"));
    const qint32 b = Adresse(QStringLiteral("Sund"));
    Stay(1, a, {}, QDate(2026, 3, 1));   // guest, no billing address
    Stay(2, b, a, QDate(2026, 3, 2));    // billed to a
    Stay(3, a, b, QDate(2026, 3, 3));    // a's stay billed to b
    // Payment 1 counts for the guest because stay 1 has no billing address. Where there is one, it
    // decides alone: payment 4 on stay 3 belongs to b, although a is the guest.
    Dokument(41, a, 10.0, QStringLiteral("R"), QDate(2026, 3, 5));
    ZahlungMit(1, {}, 1, 20.0, QDate(2026, 3, 6), QStringLiteral("c"));
    ZahlungMit(2, {}, 2, 100.0, QDate(2026, 3, 8), QStringLiteral("a"));
    ZahlungMit(3, {}, 2, 3.5, QDate(2026, 3, 7), QStringLiteral("b"));
    ZahlungMit(4, {}, 3, 7.0, QDate(2026, 3, 9));   // at b, not at its guest a
    ZahlungMit(5, 41, 1, 9.0, QDate(2026, 3, 9));   // assigned: never here

    auto f = Oeffnen(a);
    f->SSTab1->setCurrentIndex(2);
    QTableWidget* t = f->ctrFlexZahlungOhne;
    EXPECT_EQ(Spalte(t, 0), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_EQ(f->txtSumZahlungOhne->text(), QStringLiteral("123,50"));
    EXPECT_EQ(t->item(0, 4)->text(), QStringLiteral("100,00"));

    // Choosing a payment also sets its reservation, 2 for payment 3, and clears the box for
    // payments with invoice.
    f->ZahlungOhneAuswaehlen(3);
    EXPECT_EQ(f->txtIDZahlungOhne->text(), QStringLiteral("3"));
    EXPECT_EQ(f->txtIDBelegungEinz->text(), QStringLiteral("2"));
    EXPECT_EQ(f->txtIDZahlungMit->text(), QStringLiteral("0"));
    Klick(*f, t, 4);
    // The amounts are sorted as numbers: 3,50, 20,00, 100,00. As text, "100,00" would come before
    // "20,00" and "3,50", which would give 2, 1, 3 on the first click.
    EXPECT_EQ(Spalte(t, 0), (QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")}));
    Klick(*f, t, 4);
    EXPECT_EQ(Spalte(t, 0), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
    Klick(*f, t, 9);  // right of the last visible column: the remark
    EXPECT_EQ(Spalte(t, 7), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(f->txtIDZahlungOhne->text(), QStringLiteral("3"));
    // The remarks a, b, c belong to payments 2, 3, 1. Payment 3 was chosen before the first sort
    // and is still the selected one after three of them, now in row 1.
    EXPECT_EQ(t->currentRow(), 1);

    auto bf = Oeffnen(b);
    bf->SSTab1->setCurrentIndex(2);
    EXPECT_EQ(Spalte(bf->ctrFlexZahlungOhne, 0), QStringList{QStringLiteral("4")});

    auto leer = Oeffnen(Adresse(QStringLiteral("Leer")));
    leer->SSTab1->setCurrentIndex(2);
    EXPECT_EQ(leer->ctrFlexZahlungOhne->rowCount(), 0);
    EXPECT_EQ(leer->txtSumZahlungOhne->text(), QStringLiteral("0,00"));
}

TEST_F(Kontolisten, OpenItemsAreTheStaysAndItemsNoDocumentHolds)
{
    const qint32 a = Adresse(QStringLiteral("Berg"));
    const qint32 b = Adresse(QStringLiteral("Sund"));
    Stay(1, a, {}, QDate(2026, 3, 1), 50.0);                        // open
    Stay(2, a, {}, QDate(2026, 3, 2), 60.0);                        // settled
    d().execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = 2"));
    Stay(3, a, {}, QDate(2026, 3, 3), 70.0);                        // held back
    // The value 1 takes a stay off the list, but 2 does not: stay 3 must still appear with 70,00.
    // A check for merely not being 0 would lose it.
    d().execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 2 WHERE ID = 3"));
    Stay(4, a, {}, QDate(2026, 3, 4), 80.0, 4);                     // offer
    Artikel(4, a, 1, 5.0);
    Stay(5, a, {}, QDate(2026, 3, 5), 90.0, 1, {}, true);           // waiting
    Artikel(5, a, 1, 5.0);
    Stay(6, a, {}, QDate(2026, 3, 6), 100.0, 1, QStringLiteral("Y"));  // split into shares
    Artikel(6, a, 1, 33.33, true);
    Artikel(6, a, 1, 33.33, true);
    Artikel(6, a, 1, 33.34, true);
    // The product 0.285 has no exact binary form, so the result depends on how it is rounded. It
    // must go up to 0,29 in the row and enter the sum as 0,29.
    Artikel(1, a, 3, 0.095);                                        // 0,285 -> 0,29
    const qint64 belegt = Artikel(1, a, 1, 1000.0);                 // on a document
    Dokument(51, a, 1000.0, QStringLiteral("A"), QDate(2026, 3, 9));
    // The link between item and document is what closes the item, and the kind of document doesn't
    // matter: number 51 has the kind "A", and its item is still not open.
    Zeile(51, 0, belegt);
    Stay(7, b, {}, QDate(2026, 3, 7), 40.0);                        // another guest's stay
    Artikel(7, a, 2, 2.5);                                          // with an item billed to a

    auto f = Oeffnen(a);
    f->SSTab1->setCurrentIndex(3);
    QTableWidget* t = f->flexOffene;
    QStringList gefunden;
    for (int i = 0; i < t->rowCount(); ++i)
        gefunden << t->item(i, 1)->text().left(1) + t->item(i, 3)->text() + QLatin1Char(':') + t->item(i, 12)->text();
    gefunden.sort();
    EXPECT_EQ(gefunden, (QStringList{QStringLiteral("R:50,00"), QStringLiteral("R:70,00"), QStringLiteral("Z:0,29"),
                                     QStringLiteral("Z:33,33"), QStringLiteral("Z:33,33"), QStringLiteral("Z:33,34"),
                                     QStringLiteral("Z:5,00")}));
    // 50,00 + 70,00 + 0,29 + 33,33 + 33,33 + 33,34 + 5,00 = 225,29. The split stay counts through
    // its three shares and not again with its own 100,00, and the items on the offer and the
    // waiting stay don't count.
    EXPECT_EQ(f->txtSumOffenPosten->text(), QStringLiteral("225,29"));
    EXPECT_EQ(t->columnWidth(1), 0);

    // The document's link goes: the item is open again.
    d().execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten WHERE IDPostenRe = ?"), {belegt});
    f->FlexgridFuellenOffene(0, true);
    EXPECT_EQ(f->txtSumOffenPosten->text(), QStringLiteral("1.225,29"));

    // "Gesamtpreis" sorts by the number.
    Klick(*f, t, 12);
    QStringList preise = Spalte(t, 12);
    EXPECT_EQ(preise.first(), QStringLiteral("0,29"));
    // As text "1000,00" would come before "33,33", so the last place proves a numeric sort. The
    // cell has no thousands point, unlike the sum box with "1.225,29".
    EXPECT_EQ(preise.last(), QStringLiteral("1000,00"));

    auto leer = Oeffnen(Adresse(QStringLiteral("Leer")), 5);
    leer->SSTab1->setCurrentIndex(3);
    EXPECT_EQ(leer->flexOffene->rowCount(), 0);
    EXPECT_EQ(leer->txtSumOffenPosten->text(), QStringLiteral("0,00"));
    // The window was opened with reservation 5, but this tab sets the box to 0 when it has no
    // rows. The reservation tab behaves differently and keeps the number.
    EXPECT_EQ(leer->txtIDBelegungEinz->text(), QStringLiteral("0"));
}

TEST_F(Kontolisten, OpenItemsKeepTheChosenStayAcrossSortAndBilling)
{
    const qint32 a = Adresse(QStringLiteral("Berg"));
    Stay(1, a, {}, QDate(2026, 3, 1), 10.0);
    Stay(5, a, {}, QDate(2026, 3, 5), 50.0);
    // An item of stay 1 whose own number is 5, and an item of stay 5.
    d().execute(QStringLiteral("INSERT INTO tbRePosten (IDRePosten, IDBelegung, ArtikelPo, MengePo, PreisPo, "
                               "IDAdressePo) VALUES (5, 1, 'Aaa', 1, 1, ?), (6, 5, 'Zzz', 1, 2, ?)"),
                {a, a});
    auto f = Oeffnen(a);
    f->SSTab1->setCurrentIndex(3);
    QTableWidget* t = f->flexOffene;
    // The item of stay 5 chosen; sorting by the item text puts item 5 first.
    for (int i = 0; i < t->rowCount(); ++i)
        if (t->item(i, 4)->text() == QStringLiteral("Zzz"))
            t->setCurrentCell(i, 2);
    // Choosing an item puts the number of its stay into the box, not its own number 6.
    EXPECT_EQ(f->txtIDBelegungEinz->text(), QStringLiteral("5"));
    Klick(*f, t, 4);
    EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("5"));
    // Column 0 holds either an item number or a stay number, so 5 occurs twice, and the item with
    // that number now stands in front. Finding the row again needs the kind in column 1 as well;
    // the selection ends on the line of stay 5 itself, not on the item chosen before.
    const int zeile = t->currentRow();
    EXPECT_EQ(t->item(zeile, 1)->text(), QStringLiteral("Reservierung"));
    EXPECT_EQ(t->item(zeile, 0)->text(), QStringLiteral("5"));

    // The invoice editor bills the stay: its line goes, the last line is selected.
    nachRechnung = [&] { d().execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = 5")); };
    f->OffenenPostenBearbeiten();
    EXPECT_EQ(rechnungen, QList<qint32>{5});
    // Two stays and two items make four lines, and billing stay 5 removes only its own. The chosen
    // line no longer exists, so the last of the remaining three, row 2, is selected.
    EXPECT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->currentRow(), 2);
}

} // namespace

namespace {

// The payment dialog gets the block of the chosen reservation and the chosen
// payment, the one with invoice before the one without; both lists are read
// again afterwards.
TEST_F(Kontolisten, PaymentDialogGetsTheBlockAndThePaymentWithInvoiceFirst)
{
    const qint32 a = Adresse(QStringLiteral("Berg"));
    Stay(1, a, {}, QDate(2026, 3, 1));
    Stay(2, a, {}, QDate(2026, 3, 2), 100.0, 1, {}, false, 2);
    // The block lists stay 2 before stay 1, while the dialog is expected to get "1,2", so the list
    // must not depend on the order of insertion.
    d().execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung) VALUES (4, 2), (4, 1)"));
    Dokument(31, a, 10.0, QStringLiteral("R"), QDate(2026, 3, 5));
    ZahlungMit(5, 31, 1, 4.0, QDate(2026, 3, 6));
    ZahlungMit(7, {}, 1, 3.0, QDate(2026, 3, 7));

    struct Aufruf {
        QString liste, bezug;
        qint32 vorgabe;
        bool neu;
    };
    QList<Aufruf> aufrufe;
    // The dialog takes most of its input from Prog(), so the values are copied during the call,
    // before the window can change them again. The lambda refers to locals of this test; TearDown
    // removes it from PlanFenster().
    PlanFenster().Zahlung = [&](const ZahlungAufruf& z) {
        EXPECT_FALSE(z.IDBelegungbeiTeilzahlung.has_value());
        const Programmzustand& P = Prog();
        aufrufe << Aufruf{P.ZahlungBelegungsListe, P.ZahlungBezugsfeld, P.ZahlungVorgabeID, P.ZahlungNeuAnlegen};
        // A payment booked meanwhile shows after the dialog.
        ZahlungMit(8, {}, 2, 2.0, QDate(2026, 3, 8));
    };

    auto f = Oeffnen(a);
    f->SSTab1->setCurrentIndex(2);
    // In the first case both payments are set and the one with invoice wins; in the second, 0
    // means none and the other is used. The boxes are filled anew in each pass because reading the
    // lists again may change them.
    const struct {
        const char* mit;
        const char* ohne;
        qint32 vorgabe;
    } faelle[] = {{"5", "7", 5}, {"0", "7", 7}};
    for (const auto& c : faelle) {
        f->txtIDBelegungEinz->setText(QStringLiteral("1"));
        f->txtIDZahlungMit->setText(QString::fromLatin1(c.mit));
        f->txtIDZahlungOhne->setText(QString::fromLatin1(c.ohne));
        f->ZahlungsformularOeffnen();
        // A hard stop is needed here, as last() must not be called on an empty list.
        ASSERT_FALSE(aufrufe.isEmpty());
        EXPECT_EQ(aufrufe.last().liste, QStringLiteral("1,2"));
        EXPECT_EQ(aufrufe.last().bezug, QStringLiteral("IDBelegung"));
        EXPECT_EQ(aufrufe.last().vorgabe, c.vorgabe);
        EXPECT_TRUE(aufrufe.last().neu);
        EXPECT_EQ(f->ctrFlexZahlungOhne->rowCount(), 2);
        // The callback books payment 8 in each pass, so it is deleted before the next one uses the
        // same number again. Rows 7 and 8 are the two counted just above.
        d().execute(QStringLiteral("DELETE FROM tbZahlung WHERE IDZahlung = 8"));
    }
    EXPECT_EQ(aufrufe.size(), 2);

    // No reservation chosen: no dialog.
    f->txtIDBelegungEinz->setText(QString());
    f->ZahlungsformularOeffnen();
    EXPECT_EQ(aufrufe.size(), 2);
}

} // namespace

namespace {

// The columns of a list a user sees: header texts of the columns wider than 0.
QStringList SichtbareKoepfe(QTableWidget* t)
{
    QStringList koepfe;
    for (int s = 0; s < t->columnCount(); ++s)
        if (t->columnWidth(s) > 0 && !t->isColumnHidden(s))
            koepfe << t->horizontalHeaderItem(s)->text();
    return koepfe;
}

TEST_F(Kontolisten, EmptyListsKeepTheirInnerColumnsHidden)
{
    const qint32 a = Adresse(QStringLiteral("Berg"));
    const qint32 b = Adresse(QStringLiteral("Sund"));
    Stay(1, a, {}, QDate(2026, 3, 1));
    ZahlungMit(7, {}, 1, 5.0, QDate(2026, 3, 9));
    Artikel(1, a, 2, 3.5);

    // Filled first, then empty in the same window: what was hidden stays so.
    auto f = Oeffnen(a);
    struct Liste {
        QTableWidget* t;
        std::function<void()> fuellen;
    };
    // The lambdas hold the window by reference and may run only while f exists. They read its
    // fields at the time of the call, so changing f->IDAdresse further down changes what the same
    // lambdas load.
    const QList<Liste> listen = {
        {f->ctrflexZahlung, [&] { f->FlexgridFuellenZahlung(0); }},
        {f->ctrFlexZahlungOhne, [&] { f->FlexgridFuellenZahlungOhne(0); }},
        {f->flexOffene, [&] { f->FlexgridFuellenOffene(0, true); }},
    };
    // Shares its index with listen: entry 1 is the list of payments without invoice.
    QList<QStringList> gefuellt;
    for (const Liste& l : listen) {
        l.fuellen();
        gefuellt << SichtbareKoepfe(l.t);
    }
    // Confirms that two of the lists really had rows, otherwise the comparison with the empty
    // state would prove nothing. The list of payments with invoice has none even now, as the only
    // payment carries no invoice.
    EXPECT_GT(f->ctrFlexZahlungOhne->rowCount(), 0);
    EXPECT_GT(f->flexOffene->rowCount(), 0);
    for (const char* innen : {"IDBelegung", "ZahlDatum"})
        EXPECT_FALSE(gefuellt.at(1).contains(QString::fromUtf8(innen))) << innen;

    d().execute(QStringLiteral("DELETE FROM tbZahlung"));
    d().execute(QStringLiteral("DELETE FROM tbRePosten"));
    // Deleting payments and items isn't enough, because stay 1 would still be an open entry of the
    // first address. Moving the window to an address without stays empties that list too.
    f->IDAdresse = b;
    auto leer = Oeffnen(b);
    for (int i = 0; i < listen.size(); ++i) {
        listen.at(i).fuellen();
        EXPECT_EQ(listen.at(i).t->rowCount(), 0) << i;
        EXPECT_EQ(SichtbareKoepfe(listen.at(i).t), gefuellt.at(i)) << i;
    }
    // A window that never had rows shows the same columns.
    leer->FlexgridFuellenZahlungOhne(0);
    leer->FlexgridFuellenOffene(0, true);
    for (QTableWidget* t : {leer->ctrFlexZahlungOhne, leer->flexOffene})
        for (const char* innen : {"IDBelegung", "ZahlDatum", "PreisProNacht", "Preis", "Von", "Expr1001"})
            EXPECT_FALSE(SichtbareKoepfe(t).contains(QString::fromUtf8(innen))) << innen;
    // "Von" belongs to the hidden columns checked above, but "Bis" must remain visible, and
    // exactly once, so hiding too much or showing the column twice is noticed as well.
    EXPECT_EQ(SichtbareKoepfe(leer->flexOffene).count(QStringLiteral("Bis")), 1);
}

} // namespace
