// The invoice editor over a real database set: loading, the item grid of a
// single reservation and of a block booking, the opening defaults, the
// column widths and the article list.
#include "tests/invoices/Rechnungsfixture.h"

#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Werkzeuge.h"
#include "common/clsArtikel.h"
#include "invoices/Rechnungsposten.h"
#include "invoices/frmRechnungPo.h"
#include "platform/Captions.h"
#include "platform/ScreenFit.h"
#include "platform/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>

namespace kv::test {
namespace {

// The fixture builds a small hotel in the test database and opens the real invoice editor over it.
// Each test inserts stays and items first, then loads an editor through laden and compares grid
// cells, fields and stored rows with expected values. The order matters, because the editor reads
// the tables while it loads and writes some values back, such as the billing address. State
// outside the window is shared through Fenster(), Prog() and RechnungGlobal(), so tests that open
// several editors end one before the next begins. Grid row 0 holds the headings, so data starts at
// row 1.
class Rechnungsfenster : public Rechnungstest {
protected:
    void SetUp() override
    {
        Rechnungstest::SetUp();
        // The room heading comes from a hook that the editor's captions and column titles use. Its
        // text "Zimmer:" therefore reappears in the expected strings, for example
        // "Zimmer:/Reservierungsnummer".
        Fenster().ZimmerUeberschrift = [] { return QStringLiteral("Zimmer:"); };
        for (auto [nummer, anzeige] : {std::pair{10, "10"}, {12, "12"}, {14, "14"}})
            d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (?, ?)"),
                        {nummer, QString::fromUtf8(anzeige)});
        for (auto [id, name] : {std::pair{1, "Berg"}, {2, "Adler"}, {3, "Zander"}, {4, "Mohn"}})
            d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (?, ?)"), {id, QString::fromUtf8(name)});
        // Key 1 carries 19 percent and is the standard rate, key 2 carries 7. Items refer to the
        // key and the grid shows the rate, so an item with key 2 is expected to show "7".
        d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, Standard) "
                                   "VALUES (1, 19, 1), (2, 7, 0)"));
    }
    void TearDown() override
    {
        // The hook lives outside the fixture object and would stay set after the test, so it is
        // taken out before the base class tears down.
        Fenster().ZimmerUeberschrift = nullptr;
        Rechnungstest::TearDown();
    }

    // Inserts an unsettled stay from 1 to 4 February 2024: 3 nights at 60 make the price of 180
    // that the grid shows as "180,00". Without zahler the billing address is NULL, which lets a
    // test see what loading fills in. An empty eigen is stored as NULL too, not as an empty text.
    void Aufenthalt(int id, int zimmer, int gast, QVariant zahler = {}, int art = 1, const QString& eigen = {})
    {
        d().execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, Belegungsart, "
                                   "IDAdressRechnung, Abgerechnet, AnzahlÜbernachtungen, PreisProNacht, Preis, "
                                   "BelegNummer_eigen, AnzahlGäste) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 3, 60, 180, ?, 2)"),
                    {id, zimmer, QDate(2024, 2, 1), QDate(2024, 2, 4), gast, QStringLiteral("K%1").arg(id), art, zahler,
                     eigen.isEmpty() ? QVariant() : QVariant(eigen)});
    }
    // Inserts an unsettled item for a stay. With anteil the column IST_Belegung gets "Y" and the
    // grid marks the row "G"; otherwise it stays NULL and the row is marked "Z".
    void Artikel(int belegung, const QString& name, double menge, double preis, int mwst, QDate datum,
                 bool anteil = false)
    {
        d().execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, "
                                   "IDSteuerschlüssel, DatumPo, AbgerechnetPo, IST_Belegung) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 'Nein', ?)"),
                    {belegung, name, menge, preis, mwst, datum, anteil ? QVariant(QStringLiteral("Y")) : QVariant()});
    }
    QString parameter(const QString& satz)
    {
        return d().scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = ?"), {satz}).toString();
    }
    // Counts rows instead of reading F1, so that a row with an empty F1 still counts as stored.
    // The defaults test needs this to show that a default was used without being written.
    bool hatParameter(const QString& satz)
    {
        return zahl(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = ?"), {satz}) > 0;
    }
    // Skips the heading row, so index i of the list is grid row i + 1: at(4) is the cell in row 5.
    // An empty grid still has one blank row and gives a list with one empty text.
    static QStringList spalte(const frmRechnungPo& f, int c)
    {
        QStringList l;
        for (int r = 1; r < f.Rows(); ++r)
            l << f.TextMatrix(r, c);
        return l;
    }
    // Sets the stay and the offer flag before Laden, which reads both. The result of Laden is no
    // success flag: a fresh load answers false, even for an unknown stay, and a call on an editor
    // already loaded answers true. The caller owns the editor, and destroying it clears
    // Prog().RechnungGeoeffnet.
    std::unique_ptr<frmRechnungPo> laden(qint32 id, bool angebot = false, bool* ergebnis = nullptr)
    {
        auto f = std::make_unique<frmRechnungPo>();
        f->IDBelegung = id;
        f->Ist_Angebot = angebot;
        const bool e = f->Laden();
        if (ergebnis)
            *ergebnis = e;
        return f;
    }
};

TEST_F(Rechnungsfenster, EinzelneReservierungMitPostenUndEigenerNummer)
{
    Aufenthalt(10, 12, 1, {}, 1, QStringLiteral("2025-017"));
    Artikel(10, QStringLiteral("Sekt"), 2, 3.5, 2, QDate(2024, 2, 2));
    Artikel(10, QStringLiteral("Verwaist"), 1, 9, 99, QDate(2024, 2, 2));  // no such VAT key: never listed

    bool ergebnis = true;
    auto f = laden(10, false, &ergebnis);
    EXPECT_FALSE(ergebnis);
    // Three rows are the headings, the stay and one item. The check is an assertion that ends the
    // test, since the cell checks below need both data rows.
    ASSERT_EQ(f->Rows(), 3);
    EXPECT_EQ(f->TextMatrix(1, 1), "B");
    EXPECT_EQ(f->TextMatrix(1, 4), "Berg");
    EXPECT_EQ(f->TextMatrix(1, 5), "Nein");
    EXPECT_EQ(f->TextMatrix(1, 9), "12/2025-017");
    EXPECT_EQ(f->TextMatrix(1, 10), "Übernachtungen");
    EXPECT_EQ(f->TextMatrix(1, 13), "180,00");
    EXPECT_EQ(f->TextMatrix(1, 14), "19");  // the standard rate valid at departure, as items show theirs
    EXPECT_EQ(f->TextMatrix(2, 1), "Z");
    EXPECT_EQ(f->TextMatrix(2, 2), "1");   // no address of its own: the guest
    EXPECT_EQ(f->TextMatrix(2, 3), "Berg");
    EXPECT_EQ(f->TextMatrix(2, 6), "02.02.24");
    // The amount is quantity times price, 2 × 3.50 = 7.00, and is shown with a decimal comma.
    EXPECT_EQ(f->TextMatrix(2, 13), "7,00");
    EXPECT_EQ(f->TextMatrix(2, 14), "7");
    EXPECT_EQ(f->TextMatrix(0, 9), "Zimmer:/Reservierungsnummer");
    // The stay was inserted without a billing address, so the 1 was written by loading: the
    // guest's own address is taken when no other is given.
    EXPECT_EQ(zahl(QStringLiteral("SELECT IDAdressRechnung FROM tblBelegung WHERE ID = 10")), 1);
    // The fill writes the caption; the room field of the current row then
    // writes its room part.
    EXPECT_EQ(f->windowTitle(), "Rechnungen für Zimmer: 12/2025-017");

    // The row of the reservation is current and its state read.
    EXPECT_EQ(f->Row(), 1);
    EXPECT_EQ(f->txtStatus->text(), "B");
    EXPECT_EQ(f->txtZimmer->text(), "12/2025-017");
    EXPECT_EQ(f->txtIDadresse->text(), "1");
    EXPECT_EQ(f->cboGastNeu->currentText(), "Berg");
    EXPECT_EQ(f->txtAlleBelegungen->text(), "10");
    EXPECT_EQ(f->txtRenummer->text(), "0");
    EXPECT_EQ(f->txtSchliessenMeldung->text(), "0");
    EXPECT_TRUE(Prog().RechnungGeoeffnet);

    // Called alone, the fill leaves its own form of the caption, with the own number in brackets
    // after the room. After Laden the slash form stands there instead.
    f->FlexgridFuellenPosten(0, 0, false);
    EXPECT_EQ(f->windowTitle(), "Rechnungen für Zimmer:12 (2025-017)");

    // A second load while loaded does nothing.
    d().execute(QStringLiteral("DELETE FROM tbRePosten"));
    // The items were deleted just before, so a real reload would leave two rows. The unchanged
    // three show that the call returned before it touched the grid.
    EXPECT_TRUE(f->Laden());
    EXPECT_EQ(f->Rows(), 3);

    f.reset();
    EXPECT_FALSE(Prog().RechnungGeoeffnet);
}

TEST_F(Rechnungsfenster, BlockbuchungMeisterZuerstMitgliederErhaltenSeineAdresse)
{
    Aufenthalt(1, 14, 1, 4);      // master, billed to Mohn
    Aufenthalt(2, 12, 2);         // members without billing address
    Aufenthalt(3, 10, 3);
    // The members are linked in the order 2, 1, 3, with the master in the middle. The order
    // expected in the grid can therefore come neither from this sequence nor from the ids.
    Block(7, 2, false);
    Block(7, 1, true);
    Block(7, 3, false);
    // The three items are inserted out of date order, as 3, 1 and 2 February, so that the grid
    // order checked below shows sorting and not insertion.
    Artikel(2, QStringLiteral("Wein"), 1, 12, 1, QDate(2024, 2, 3));
    Artikel(2, QStringLiteral("Anteil"), 1, 60, 1, QDate(2024, 2, 1), true);
    Artikel(2, QStringLiteral("Bier"), 1, 4, 1, QDate(2024, 2, 2));

    auto f = laden(2);
    // The master comes first although its room 14 is the highest. The members follow by room, 10
    // before 12, which puts stay 3 before stay 2.
    EXPECT_EQ(spalte(*f, 0).mid(0, 3), (QStringList{"1", "3", "2"}));
    EXPECT_EQ(spalte(*f, 1), (QStringList{"B", "B", "B", "G", "Z", "Z"}));
    EXPECT_EQ(spalte(*f, 10).mid(3), (QStringList{"Anteil", "Bier", "Wein"}));
    EXPECT_EQ(spalte(*f, 4).mid(0, 3), (QStringList{"Mohn", "Mohn", "Mohn"}));
    EXPECT_EQ(spalte(*f, 6).at(4), "02.02.24");
    // Only the master had address 4 when the stays were inserted. A count of 3 means that loading
    // wrote it to both members as well, not just into the grid.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE IDAdressRechnung = 4")), 3);
    EXPECT_EQ(f->Row(), 3);  // the reservation it was opened for
    // This list runs by id, 1,2,3, while the grid runs 1,3,2. Code that uses one must not assume
    // the order of the other.
    EXPECT_EQ(f->txtAlleBelegungen->text(), "1,2,3");
    EXPECT_TRUE(f->opAnzeige[0]->isChecked());
    f->FlexgridFuellenPosten(0, 0, false);
    EXPECT_EQ(f->windowTitle(), "Rechnungen für Zimmer:14,10,12");
    // The assignment below builds the new editor before it destroys the old one. Without this
    // reset both would exist at once, and the end of the old one would clear RechnungGeoeffnet
    // while the new one is open.
    f.reset();

    // Opening alone: the reservation and its items, every date in the one
    // form of the stay row.
    kvtest::parameterZeile(d(), QStringLiteral("AuchBlock"), {QStringLiteral("Ja")});
    f = laden(2);
    EXPECT_EQ(spalte(*f, 1), (QStringList{"B", "G", "Z", "Z"}));
    EXPECT_EQ(f->TextMatrix(3, 6), "02.02.24");
    // Two digits each for day, month and year. An empty cell passes too, as a row need not have
    // both dates.
    const QRegularExpression tagMonatJahr(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$"));
    for (int r = 1; r < f->Rows(); ++r)
        for (int c : {6, 7})
            EXPECT_TRUE(f->TextMatrix(r, c).isEmpty() || tagMonatJahr.match(f->TextMatrix(r, c)).hasMatch())
                << r << '/' << c << ' ' << f->TextMatrix(r, c).toStdString();
    // With true as third argument the caption names room 12 alone; the same call with false named
    // all rooms of the block, in grid order.
    f->FlexgridFuellenPosten(0, 0, true);
    EXPECT_EQ(f->windowTitle(), "Rechnungen für Zimmer:12");
    EXPECT_TRUE(f->opAnzeige[1]->isChecked());
}

TEST_F(Rechnungsfenster, AngeboteNurBeimAngebotUnbekannteReservierungLeer)
{
    Aufenthalt(5, 12, 1, {}, Angebot);
    Artikel(5, QStringLiteral("Sekt"), 1, 5, 1, QDate(2024, 2, 2));
    auto f = laden(5, true);
    EXPECT_EQ(spalte(*f, 1), (QStringList{"B", "Z"}));
    f.reset();

    // Without an offer the offer's stay is left out; its items show without
    // guest, room or number.
    f = laden(5, false);
    // The load flag decides about the stay row alone. The item is still listed, so code that walks
    // the grid can meet an item row without the row of its stay.
    EXPECT_EQ(spalte(*f, 1), (QStringList{"Z"}));
    EXPECT_EQ(f->TextMatrix(1, 3), "");
    EXPECT_EQ(f->TextMatrix(1, 9), "");
    f.reset();

    bool ergebnis = true;
    f = laden(999, false, &ergebnis);
    EXPECT_FALSE(ergebnis);
    // For an unknown stay the grid keeps the headings and one blank row, so a row count of 2 does
    // not prove that a stay was found. The empty id in column 0 tells the two apart.
    EXPECT_EQ(f->Rows(), 2);
    EXPECT_EQ(f->TextMatrix(1, 0), "");
    EXPECT_EQ(f->windowTitle(), "Rechnungen für Zimmer:");
}

TEST_F(Rechnungsfenster, VorgabenAusDenEinstellungen)
{
    Aufenthalt(10, 12, 1);
    {
        auto f = laden(10);
        // The test stored no such row, so opening wrote the default "Nein". The calculation
        // setting checked below is treated differently: its default is applied but leaves no row.
        EXPECT_EQ(parameter(QStringLiteral("AuchBlock")), "Nein");
        EXPECT_TRUE(f->opBerechnung[1]->isChecked());
        EXPECT_EQ(RechnungGlobal().BezugZahlungsziel, "Reiseantritt");
        EXPECT_FALSE(hatParameter(QStringLiteral("RechnungAnzBerechnung")));
        EXPECT_EQ(f->cboRabattText->count(), 0);
        EXPECT_EQ(f->cboRabatt_betrag->count(), 0);
        // The list is empty and the text is "Rabatt" all the same. It is edit text and no list
        // entry, so it must not be looked up by index.
        EXPECT_EQ(f->cboRabattText->currentText(), "Rabatt");
        EXPECT_TRUE(f->mnuAuswertung->menuAction()->isEnabled());
        EXPECT_EQ(f->txtDatum->text(), QDate::currentDate().toString("dd.MM.yy"));
        EXPECT_EQ(f->txtID->text(), "0");
    }
    kvtest::parameterZeile(d(), QStringLiteral("RechnungAnzBerechnung"), {QStringLiteral("7")});
    kvtest::parameterZeile(d(), QStringLiteral("RechnungAnzahlung"), {QStringLiteral("Ja")});
    Prog().RechnungAnzahlungVorgabe = QStringLiteral("Ja");  // loaded from that row at start
    d().execute(QStringLiteral("INSERT INTO tbZahlart (Zahlarten) VALUES ('Karte'), ('Bar')"));
    d().execute(QStringLiteral("INSERT INTO tbRabatt_text (Rabatt_Text) VALUES ('Skonto'), ('Nachlass')"));
    d().execute(QStringLiteral("INSERT INTO tbRabatt_Betrag (Rabatt_Betrag) VALUES (5), (2.5)"));
    Prog().Beispielmodus = true;
    auto f = laden(10);
    EXPECT_TRUE(f->opBerechnung[2]->isChecked());
    EXPECT_EQ(RechnungGlobal().BezugZahlungsziel, "Geteilt");
    EXPECT_TRUE(f->chAnzahlung->isChecked());
    EXPECT_FALSE(f->mnuAuswertung->menuAction()->isEnabled());
    QStringList arten, texte, betraege;
    for (int i = 0; i < f->cboZahlart->count(); ++i)
        arten << f->cboZahlart->itemText(i);
    for (int i = 0; i < f->cboRabattText->count(); ++i)
        texte << f->cboRabattText->itemText(i);
    for (int i = 0; i < f->cboRabatt_betrag->count(); ++i)
        betraege << f->cboRabatt_betrag->itemText(i);
    // Kinds, texts and amounts were each inserted in reverse, so equal lists show that the editor
    // sorts them. Amounts are also brought to two decimals: 2.5 becomes "2,50".
    EXPECT_EQ(arten, (QStringList{"Bar", "Karte"}));
    EXPECT_EQ(texte, (QStringList{"Nachlass", "Skonto"}));
    EXPECT_EQ(betraege, (QStringList{"2,50", "5,00"}));
    EXPECT_EQ(f->cboRabattText->currentText(), "Rabatt");
}

TEST_F(Rechnungsfenster, Spaltenbreiten)
{
    // A guest's name longer than the column's default width.
    d().execute(QStringLiteral("UPDATE Address SET LastName = 'Hoffmann-Wellershausen' WHERE ID = 1"));
    Aufenthalt(10, 12, 1);
    auto f = laden(10);
    // The first three columns hold keys and are hidden, yet their cells stay readable; the other
    // tests read ids and row kinds from them.
    for (int c : {0, 1, 2})
        EXPECT_TRUE(f->ctrPosten->isColumnHidden(c));
    // The rows' texts are whole at the default font (without stored widths).
    EXPECT_EQ(CutCells(*f->ctrPosten).join(u'|').toStdString(), "");
    // Widths are kept in twips but the grid works in whole pixels. At 96 dpi a pixel is 15 twips,
    // so 2000 becomes 133 pixels and comes back as 1995. The tolerance of 20 covers that loss.
    EXPECT_NEAR(pixelsToTwipsX(f->ctrPosten->columnWidth(10)), 2000, 20);
    // Whole dates and a whole number with prefix and year at the default font.
    const QFontMetrics fm = f->ctrPosten->fontMetrics();
    for (int c : {6, 7})
        EXPECT_GE(f->ctrPosten->columnWidth(c), fm.horizontalAdvance(QStringLiteral("15.12.2025")) + 10) << c;
    EXPECT_GE(f->txtReNummer_Eigen->minimumWidth(),
              f->txtReNummer_Eigen->fontMetrics().horizontalAdvance(QStringLiteral("RE- 0002 2026")) + 10);

    f->ctrPosten->setColumnWidth(10, twipsToPixelsX(3000));
    f->mnuSpalten_Click();
    // Qt reports a width of 0 for a hidden column, and that is what gets stored for column 0.
    EXPECT_EQ(parameter(QStringLiteral("Rechnungsspalten")), "0");
    // Grid column n is stored in field F(n + 1), so column 10 is read from F11. By the same shift
    // F5, spoiled further down, belongs to column 4.
    EXPECT_NEAR(d().scalar(QStringLiteral("SELECT F11 FROM tblParameter WHERE Satz = 'Rechnungsspalten'")).toInt(),
                3000, 20);
    // Stored widths apply; the key columns stay hidden even when stored wide.
    d().execute(QStringLiteral("UPDATE tblParameter SET F1 = '900' WHERE Satz = 'Rechnungsspalten'"));
    f->FlexgridFuellenPosten(0, 0, false);
    EXPECT_NEAR(pixelsToTwipsX(f->ctrPosten->columnWidth(10)), 3000, 20);
    EXPECT_TRUE(f->ctrPosten->isColumnHidden(0));

    // A width that is no number: the message, the grid keeps its empty row.
    d().execute(QStringLiteral("UPDATE tblParameter SET F5 = 'breit' WHERE Satz = 'Rechnungsspalten'"));
    f->FlexgridFuellenPosten(0, 0, false);
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text, "Typen unverträglich");
    // The failed fill leaves no half-built list behind: just the headings and one blank row
    // remain, in the same form as for an unknown stay.
    EXPECT_EQ(f->Rows(), 2);
    EXPECT_EQ(f->TextMatrix(1, 0), "");
}

// On a small screen (1024×600, frame and title bar included) the editor
// fits: it opens whole on the screen's free area and can be that small; the
// items and the two frames then scroll, while the document buttons with
// "Schließen" stay in sight.
TEST_F(Rechnungsfenster, PasstAufEinenKleinenBildschirm)
{
    Aufenthalt(10, 12, 1);
    for (int i = 0; i < 14; ++i)
        Artikel(10, QStringLiteral("Getränk %1").arg(i + 1), 2, 3.5, 1, QDate(2024, 2, 1 + i % 3));
    auto f = laden(10);
    // A widget's size does not include the window frame, so the frame is taken off the screen size
    // first. The same margins are added back below before the geometry is compared with the free
    // screen area.
    const QSize klein = QSize(1024, 600).shrunkBy(kWindowFrame);
    EXPECT_LE(f->minimumSizeHint().width(), klein.width());
    EXPECT_LE(f->minimumSizeHint().height(), klein.height());
    const QRect frei = f->screen()->availableGeometry();
    EXPECT_TRUE(frei.contains(f->geometry().marginsAdded(kWindowFrame)))
        << f->geometry().width() << "x" << f->geometry().height();

    f->resize(klein);
    f->show();
    // Showing and resizing take effect through events. Without this call the positions checked
    // below could still be those of the earlier layout.
    QCoreApplication::processEvents();
    // A layout whose minimum is larger would have pushed the window beyond the requested size, so
    // equality shows that the small size was accepted.
    EXPECT_EQ(f->size(), klein);
    for (QWidget* w : {static_cast<QWidget*>(f->cmdSchliessen), static_cast<QWidget*>(f->cmdZahlDetails),
                       static_cast<QWidget*>(f->lbHilfe)}) {
        // The widgets may sit in nested containers, so their corner is mapped into the editor's
        // coordinates before it is compared with the editor's rectangle.
        const QRect platz(w->mapTo(f.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(f->rect().contains(platz)) << w->objectName().toStdString();
    }
    // The item entry's buttons are reached by scrolling.
    auto* flaeche = f->findChild<QScrollArea*>();
    ASSERT_NE(flaeche, nullptr);
    flaeche->ensureWidgetVisible(f->cmdArtikel);
    QCoreApplication::processEvents();
    // Mapped to the viewport and not to the editor: a button scrolled out of view would still have
    // a position, but outside this rectangle.
    const QRect artikel(f->cmdArtikel->mapTo(flaeche->viewport(), QPoint(0, 0)), f->cmdArtikel->size());
    EXPECT_TRUE(flaeche->viewport()->rect().contains(artikel));
    f->hide();
}

TEST_F(Rechnungsfenster, Artikelliste)
{
    Aufenthalt(10, 12, 1);
    ArtKategorienLaden();
    {
        auto f = laden(10);
        EXPECT_EQ(f->cboArtikel->count(), 0);
    }
    d().execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie) VALUES ('Wein')"));
    d().execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie, Preis, Bem_ArtKategorie, MWST_SL, KeinDatum) "
                               "VALUES ('Bier', 3.5, 'vom Fass', 2, 1), ('Müller''s Sekt', 20, 'Flasche', 1, 0)"));
    // The categories are loaded again after the inserts and before the editor opens, so that its
    // list shows the new rows.
    ArtKategorienLaden();
    auto f = laden(10);
    ASSERT_EQ(f->cboArtikel->count(), 3);
    EXPECT_EQ(f->cboArtikel->itemText(0), "Bier");
    // The entry's data is its place in the sorted list, 0 for "Bier" and 2 for "Wein", although
    // "Wein" was inserted first. It is not a database key.
    EXPECT_EQ(f->cboArtikel->itemData(0).toInt(), 0);
    EXPECT_EQ(f->cboArtikel->itemText(2), "Wein");
    EXPECT_EQ(f->cboArtikel->itemData(2).toInt(), 2);

    clsArtikel a;
    // "Wein" was stored with a name alone. Its NULL price, remark, VAT key and date flag must
    // arrive as 0, empty text, 0 and false.
    a.Preis_Bemerkung_emitteln(QStringLiteral("Wein"));
    EXPECT_EQ(a.dblPreis, 0);
    EXPECT_EQ(a.Art_Bem, "");
    EXPECT_EQ(a.MWST_SL, 0);
    EXPECT_FALSE(a.Kein_Datum);
    // The same object is used again, so the lookup has to overwrite the earlier values. The
    // apostrophe shows that the name is not broken when it reaches the query.
    a.Preis_Bemerkung_emitteln(QStringLiteral("Müller's Sekt"));
    EXPECT_EQ(a.dblPreis, 20);
    EXPECT_EQ(a.Art_Bem, "Flasche");
    EXPECT_EQ(a.Art_Bez, "Müller's Sekt");
}

TEST_F(Rechnungsfenster, GeoeffnetUeberDasPlanfenster)
{
    Aufenthalt(10, 12, 1);
    // The plan window opens the editor through a function pointer, which the test sets itself. The
    // call below thus takes the same route as the plan window does.
    PlanFenster().Rechnung = &frmRechnungPo::Oeffnen;
    QString titel;
    int zeilen = 0;
    antworten.replyDialog(
        [&](QDialog& dlg) {
            // The cast is unchecked and relies on the object name given to replyDialog. Title and
            // row count are copied out because the dialog is gone once the call returns.
            auto& f = static_cast<frmRechnungPo&>(dlg);
            titel = f.windowTitle();
            zeilen = f.Rows();
            EXPECT_TRUE(Prog().RechnungGeoeffnet);
            EXPECT_EQ(f.txtIDBelegung->text(), "10");
            return int(QDialog::Rejected);
        },
        QStringLiteral("frmRechnungPo"));
    PlanFenster().Rechnung(10, false);
    EXPECT_EQ(titel, "Rechnungen für Zimmer: 12/");
    EXPECT_EQ(zeilen, 2);
    EXPECT_FALSE(Prog().RechnungGeoeffnet);

    // While an editor is loaded no second one opens.
    Prog().RechnungGeoeffnet = true;
    PlanFenster().Rechnung(10, false);
    // The flag was set by hand and no editor exists whose end would clear it, so it is reset here
    // for the tests that follow.
    Prog().RechnungGeoeffnet = false;
}

// The editor shows a stored confirmation; another workstation changes its
// text and billing address meanwhile. Storing the editor's own text is
// refused with the field's label and the editor keeps its input; a store of
// another field keeps the other's text and address (the address the editor
// took from the chosen row is no change of the user's).
TEST_F(Rechnungsfenster, KopfEinesAnderenArbeitsplatzesBleibt)
{
    Aufenthalt(10, 12, 1);
    Beleg(5, 180, QStringLiteral("B"));
    d().execute(QStringLiteral("UPDATE tbRechnungen SET ReNummer_eigen = 'B Nr 0001 24', BesZaehler = 1, "
                               "Re_TEXT1 = 'alt', IDAdresseRe = 3 WHERE ReNummer = 5"));
    Zeile(5, 10);
    auto f = laden(10);
    ASSERT_EQ(f->txtRenummer->text(), "5");
    ASSERT_EQ(f->txtReText->text(), "alt");
    // Storing compares three states of a field: the value loaded, the one now in the table and the
    // one in the window. Without the loaded header there would be nothing to tell the user's
    // change from another's.
    ASSERT_TRUE(RechnungGlobal().KopfGeladen.has_value());

    d().execute(QStringLiteral("UPDATE tbRechnungen SET Re_TEXT1 = 'von B', IDAdresseRe = 4 WHERE ReNummer = 5"));
    f->txtReText->setText(QStringLiteral("hier"));
    // The window's fields must be carried into the shared document object before it is stored.
    // Here the text was "alt" when loaded, is "von B" in the table and "hier" in the window:
    // changed on both sides, so the store is refused.
    f->KopfUebertragen();
    EXPECT_FALSE(RechnungGlobal().ReDatenSpeichern(5));
    f->KopfAnzeigen();
    ASSERT_FALSE(antworten.shownTexts().isEmpty());
    EXPECT_TRUE(antworten.shownTexts().last().startsWith(
        QStringLiteral("Der Beleg wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die "
                       "Sie hier auch geändert haben: Text.\n")))
        << antworten.shownTexts().last().toStdString();
    EXPECT_EQ(f->txtReText->text(), "hier");
    EXPECT_EQ(f->txtRenummer->text(), "5");
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT Re_TEXT1 FROM tbRechnungen WHERE ReNummer = 5")).toString(), "von B");

    // Back at the loaded value, the text no longer counts as changed here and "von B" survives.
    // The payment kind was changed in this window alone, so it is written.
    f->txtReText->setText(QStringLiteral("alt"));
    f->cboZahlart->setEditText(QStringLiteral("Karte"));
    f->KopfUebertragen();
    EXPECT_TRUE(RechnungGlobal().ReDatenSpeichern(5));
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT Re_TEXT1 FROM tbRechnungen WHERE ReNummer = 5")).toString(), "von B");
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT Zahlart FROM tbRechnungen WHERE ReNummer = 5")).toString(), "Karte");
    EXPECT_EQ(zahl(QStringLiteral("SELECT IDAdresseRe FROM tbRechnungen WHERE ReNummer = 5")), 4);
}

} // namespace
} // namespace kv::test
