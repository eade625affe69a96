// The invoice editor's billing address: the chooser's type-ahead and check,
// the hand-over with the address program, the assignment to the selected
// rows; the discount lists, the deposit box, the view switches and the
// closing checks; the status check, the statistics start, "Brutto", the
// stay's text and splitting a stay. Real database files, scripted answers.
#include "tests/invoices/Rechnungsfixture.h"

#include "addresses/Adressverwaltung.h"
#include "common/Druckoptionen.h"
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/clsMWST.h"
#include "common/Schluesselmodell.h"
#include "invoices/Aufteilung.h"
#include "invoices/Rabattlisten.h"
#include "invoices/Rechnungsadresse.h"
#include "invoices/Statuspruefung.h"
#include "invoices/frmRechnungPo.h"
#include "platform/Captions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QMouseEvent>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

namespace kv::test {
namespace {

using Art = Tippschritt::Art;

// Checks a single step of the type-ahead without a window. From the box's text, the cursor
// position, whether text is selected behind it and the key, the function decides what to do and
// which text to look up next.
TEST(Tippsuche, KeyCases)
{
    struct Fall {
        const char* t;
        int p;
        bool auswahl;
        const char* taste;
        bool rueck;
        Art art;
        const char* s;
        int n;
    };
    // "Müller" with position 1 and a selection means that only the M was typed and the rest was
    // proposed. The key ü therefore gives "Mü". With position 3 the typed part is "Mül", and
    // Backspace shortens it to "Mü"; with position 1 nothing typed is left, so the box is emptied.
    const Fall faelle[] = {
        {"", 0, false, "m", false, Art::Suchen, "m", 1},
        {"Müller", 1, true, "ü", false, Art::Suchen, "Mü", 2},      // typed part + key
        {"Mx", 1, true, "a", false, Art::Suchen, "Ma", 2},          // the refused letter is replaced
        {"Müller", 3, true, "", true, Art::Suchen, "Mü", 2},       // Backspace shortens the typed part
        {"Müller", 1, true, "", true, Art::Leeren, "", 0},         // on the only typed letter
        {"", 0, false, "", true, Art::Verwerfen, "", 0},           // in an empty box
        {"Mü", 0, false, "", true, Art::Verwerfen, "", 0},         // before the first letter
        {"M", 1, false, "'", false, Art::Verwerfen, "", 0},
        {"M", 1, false, ";", false, Art::Verwerfen, "", 0},
        {"M", 1, false, "~", false, Art::Verwerfen, "", 0},
        {"M", 1, false, "\r", false, Art::Durchlassen, "", 0},     // not a character of a name
        {"M", 1, false, "", false, Art::Durchlassen, "", 0},       // arrows, Delete
    };
    for (const Fall& f : faelle) {
        const Tippschritt s = TippschrittBestimmen(QString::fromUtf8(f.t), f.p, f.auswahl, QString::fromUtf8(f.taste),
                                                   f.rueck, false);
        EXPECT_EQ(s.art, f.art) << f.t << " " << f.taste;
        EXPECT_EQ(s.S, QString::fromUtf8(f.s)) << f.t << " " << f.taste;
        EXPECT_EQ(s.N, f.n) << f.t << " " << f.taste;
    }
    // The last argument is false in the cases above; set to true, it gives Weiter here with an
    // empty key.
    EXPECT_EQ(TippschrittBestimmen(QStringLiteral("M"), 1, false, QString(), false, true).art, Art::Weiter);
}

TEST(Rabattbetrag, TypedText)
{
    struct Fall {
        const char* text;
        // No value means that the text is refused, which is not the same as an amount of 0.
        std::optional<double> wert;
    };
    // Read as the document's discount field reads it: the one number reader;
    // its keys hold no minus sign, so it takes no negative amount.
    const Fall faelle[] = {{"12", 12},         {"12,5", 12.5},       {" 0,30 ", 0.3},  {",5", 0.5},
                           {"12.5", 12.5},     {"1.250", 1250},      {"-3", {}},       {"99999999,99", 99999999.99},
                           {"123456789", {}},  {"", {}},             {",", {}},        {"abc", {}},
                           {"12,5%", {}},      {"1,2,3", {}},        {"12,", {}},      {"1 2", {}},
                           {"١٢", {}}};
    // The digits after a point decide its meaning: "12.5" is a decimal number, "1.250" is 1250.
    // Blanks around the number are ignored, one inside it is not. A comma needs a digit behind it,
    // so ",5" is read and "12," is refused.
    for (const Fall& f : faelle)
        EXPECT_EQ(RabattBetragAusText(QString::fromUtf8(f.text)), f.wert) << f.text;
}

// Keeps the form as a member and not as a local of the test, so that TearDown can destroy it
// before the global hooks are put back.
class Rechnungsadresse : public Rechnungstest {
protected:
    void SetUp() override
    {
        Rechnungstest::SetUp();
        // PlanFenster() is global, and tests put lambdas into it that refer to their own local
        // variables. The copy is restored in TearDown; otherwise a later test could call a lambda
        // whose variables are gone.
        gesichert = PlanFenster();
        Fenster().ZimmerUeberschrift = [] { return QStringLiteral("Zimmer:"); };
        d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, Standard) "
                                   "VALUES (1, 19, 1)"));
        d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '1')"));
        // Müller has the smaller key but comes after Meier by name, so a list sorted by key would
        // be noticed. 40000 lies above 32767, the largest 16-bit number. An empty first name is
        // stored as null.
        for (auto [id, name, vorname] : {std::tuple{1, "Berg", "Bea"}, {2, "Müller", ""}, {3, "Meier", "Max"},
                                         {40000, "Zorn", "Zoe"}})
            d().execute(QStringLiteral("INSERT INTO Address (ID, LastName, FirstName, Address, PostalCode, City) "
                                       "VALUES (?, ?, ?, 'Weg 1', '12345', 'Ort')"),
                        {id, QString::fromUtf8(name), vorname[0] ? QVariant(QString::fromUtf8(vorname)) : QVariant()});
        // The clipboard belongs to the whole process, and a number left in it could be taken for
        // an address handed over.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // The form goes first, while the hooks that it may call are still in place.
        form.reset();
        PlanFenster() = gesichert;
        Fenster().ZimmerUeberschrift = nullptr;
        Rechnungstest::TearDown();
    }

    // A stay of three nights in room 1, 60 a night and 180 in all. The guest is bound twice: the
    // billing address starts out as the guest's own.
    void Aufenthalt(int id, int gast, int abgerechnet = 0)
    {
        d().execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, Belegungsart, "
                                   "IDAdressRechnung, Abgerechnet, AnzahlÜbernachtungen, PreisProNacht, Preis) "
                                   "VALUES (?, 1, ?, ?, ?, ?, 1, ?, ?, 3, 60, 180)"),
                    {id, QDate(2024, 2, 1), QDate(2024, 2, 4), gast, QStringLiteral("K%1").arg(id), gast, abgerechnet});
    }
    // Without the last argument an empty QVariant is bound, which is null in the table: the item
    // has no billing address of its own. The key must be fetched right after the insert, before
    // another one replaces it.
    qint64 Artikel(int belegung, const QString& abgerechnet = QStringLiteral("Nein"), QVariant adresse = {})
    {
        d().execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, "
                                   "IDSteuerschlüssel, DatumPo, AbgerechnetPo, IDAdressePo) "
                                   "VALUES (?, 'Wein', 1, 5, 1, ?, ?, ?)"),
                    {belegung, QDate(2024, 2, 2), abgerechnet, adresse});
        return d().lastInsertId();
    }
    // A pointer from an earlier call is invalid afterwards, because the new form replaces the old
    // one. The new one is built before the old one is destroyed; a test that wants the old one
    // gone first calls form.reset().
    frmRechnungPo* laden(qint32 id)
    {
        form = std::make_unique<frmRechnungPo>();
        form->IDBelegung = id;
        form->Laden();
        return form.get();
    }
    // Focus can only move in an active window, and the click positions need a grid that is laid
    // out. Tests that need neither use laden().
    frmRechnungPo* zeigen(qint32 id)
    {
        laden(id)->show();
        QApplication::setActiveWindow(form.get());
        form->activateWindow();
        return form.get();
    }
    // The key goes to the given widget whether it has the focus or not. Nothing is returned, so a
    // test sees only by the effect whether the key was taken.
    static void taste(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, m, text);
        if (!QCoreApplication::sendEvent(w, &e) || !e.isAccepted())
            return;
    }
    // For ASCII letters the key code is that of the capital, as Qt numbers its keys. A letter such
    // as ü gets Key_unknown, so the box has to go by the text of the event and not by its code.
    static void tippen(QComboBox* c, const QString& text)
    {
        for (QChar ch : text)
            taste(c, ch.unicode() < 128 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown), QString(ch));
    }
    // Sends only the release of the button, which is enough to bring up the question about a
    // default.
    static void rechtsklick(QWidget* w)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // A missing row and an empty value both give an empty string. Where the difference matters, a
    // test asks with isValid() itself.
    QString parameter(const QString& satz)
    {
        return d().scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = ?"), {satz}).toString();
    }
    // von and bis count as TextMatrix does, where 1 is the first row below the heading, hence the
    // minus 1. The current cell is set before the range, because setting it changes the selection
    // and would undo the range.
    void auswaehlen(int von, int bis)
    {
        form->ctrPosten->clearSelection();
        form->ctrPosten->setCurrentCell(von - 1, 3);
        form->ctrPosten->setRangeSelected(
            QTableWidgetSelectionRange(von - 1, 0, bis - 1, form->ctrPosten->columnCount() - 1), true);
    }

    std::unique_ptr<frmRechnungPo> form;
    Planfenster gesichert;
};

// At the default font every caption and column header of the editor is
// whole, on both tabs; a caption broken with a hyphen shows it only at a
// line end.
TEST_F(Rechnungsadresse, CaptionsAndHeadersAreWhole)
{
    Aufenthalt(10, 1);
    auto* f = zeigen(10);
    // Needs the shown form, as the captions are fitted to the widths of its widgets.
    FitCaptions(*f);
    // The cut captions are joined to one text instead of counted, so that a failure names them.
    EXPECT_EQ(CutCaptions(*f).join(u'|').toStdString(), "");
    f->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(CutCaptions(*f).join(u'|').toStdString(), "");
    EXPECT_EQ(f->cmdEinzelRechnung[2]->text(), QString::fromUtf8("Best&ä\u00ADtigung"));
    EXPECT_EQ(f->chAnzahlung->text(), QString::fromUtf8("An- und Rest\u00ADzahlung ausweisen"));
}

// The steps follow one another in the same box, each going on from the text and selection that the
// one before left.
TEST_F(Rechnungsadresse, TypeAheadFindsAndSelectsTheUntypedRest)
{
    Aufenthalt(10, 1);
    auto* f = zeigen(10);
    QLineEdit* le = f->cboGastNeu->lineEdit();
    // The box opens with the stay's address, so it is emptied before the first letter.
    le->clear();
    tippen(f->cboGastNeu, QStringLiteral("m"));
    EXPECT_EQ(le->text(), "Meier");  // the first by last name
    tippen(f->cboGastNeu, QStringLiteral("ü"));
    EXPECT_EQ(le->text(), "Müller");
    // The typed part is "Mü" and the proposed rest is selected, which is why the next key replaces
    // the rest.
    EXPECT_EQ(le->selectedText(), "ller");
    EXPECT_EQ(f->txtIDadresse->text(), "2");
    EXPECT_EQ(f->txtVorname->text(), "");   // a first name that is empty, after Bea
    EXPECT_EQ(f->fldStadt->text(), "Ort");

    // A letter continuing no name stays selected and is replaced by the next.
    tippen(f->cboGastNeu, QStringLiteral("x"));
    EXPECT_EQ(le->text(), "Müx");
    EXPECT_EQ(le->selectedText(), "x");
    // Without a match the key is "0" and the typed text is held in txtBoundtext only. No entry
    // counts as chosen, so BoundText is empty and the city is cleared.
    EXPECT_EQ(f->txtIDadresse->text(), "0");
    EXPECT_EQ(f->txtBoundtext->text(), "Müx");
    EXPECT_EQ(BoundText(*f->cboGastNeu), "");
    EXPECT_EQ(f->fldStadt->text(), "");
    tippen(f->cboGastNeu, QStringLiteral("l"));
    EXPECT_EQ(le->text(), "Müller");
    EXPECT_EQ(le->selectedText(), "ler");

    // Backspace on the only typed letter empties box, details and choice.
    le->setSelection(1, 5);
    taste(f->cboGastNeu, Qt::Key_Backspace);
    EXPECT_EQ(le->text(), "");
    EXPECT_EQ(f->txtIDadresse->text(), "0");
    EXPECT_EQ(f->fldPLZ->text(), "");

    // Letter case does not matter; an ID above the small-number range.
    tippen(f->cboGastNeu, QStringLiteral("Z"));
    EXPECT_EQ(le->text(), "Zorn");
    EXPECT_EQ(f->txtIDadresse->text(), "40000");
    EXPECT_EQ(f->txtVorname->text(), "Zoe");
    EXPECT_TRUE(f->cboGastNeu_Validate());

    // Leaving with a text that begins no name, or a blank one.
    for (const char* text : {"xyz", "  "}) {
        // setText bypasses the type-ahead, so only the check on leaving can notice the text.
        le->setText(QString::fromUtf8(text));
        EXPECT_FALSE(f->cboGastNeu_Validate());
    }
    // One message for each of the two texts and none for "Zorn", which was checked just before and
    // is an entry.
    EXPECT_EQ(antworten.shownTexts(), QStringList(2, QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste.")));
    // Refused characters change nothing.
    le->setText(QStringLiteral("B"));
    tippen(f->cboGastNeu, QStringLiteral("';~"));
    EXPECT_EQ(le->text(), "B");
}

TEST_F(Rechnungsadresse, LeavingWithANameThatIsNoneKeepsTheFocus)
{
    Aufenthalt(10, 1);
    auto* f = zeigen(10);
    f->cboGastNeu->setFocus();
    // If the box did not have the focus to begin with, the last check would say nothing about the
    // focus coming back.
    ASSERT_TRUE(f->cboGastNeu->lineEdit()->hasFocus());
    f->cboGastNeu->lineEdit()->setText(QStringLiteral("xyz"));
    f->cmdAdressZU->setFocus(Qt::TabFocusReason);
    // Lets the event loop run before the focus is checked, as it may be given back through a
    // queued event. Exactly one message is expected, so moving the focus back must not bring up
    // the check again.
    QCoreApplication::processEvents();
    EXPECT_EQ(antworten.shownTexts(), QStringList{QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste.")});
    EXPECT_TRUE(f->cboGastNeu->lineEdit()->hasFocus());
}

// Plays the other program: starting it is only recorded, and its answer is a key put on the
// clipboard.
TEST_F(Rechnungsadresse, HandOverFromTheAddressProgram)
{
    Aufenthalt(10, 1);
    QStringList starts;
    bool vorhanden = false;
    // The lambda refers to the flag, so turning it to true later makes the program present for the
    // form that is already open.
    PlanFenster().ProgrammVorhanden = [&](const QString&) { return vorhanden; };
    PlanFenster().ProgrammStarten = [&](const QString& programm, const QStringList& argumente, const QString&) {
        starts << programm + u'|' + argumente.join(u'|');
        return Programmstart::Gestartet;
    };
    auto* f = zeigen(10);
    f->cmdADressverw->click();
    EXPECT_EQ(antworten.shownTexts(),
              QStringList{QStringLiteral("Die Adressverwaltung ist als Zusatzmodul erhältlich.")});
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_FALSE(f->AdressUebergabe().wartet());

    // Started with the chosen address; closed with another one while the
    // chooser has the focus: asked, Yes takes it (an address made meanwhile).
    vorhanden = true;
    // Added after the form was loaded, so its list does not hold 77 yet. Taking the address over
    // has to bring the new entry in.
    d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (77, 'Neumann')"));
    f->cboGastNeu->setFocus();
    f->AdressverwaltungStarten();
    // The argument is the key of the chosen address, here 1, the address of the stay's guest.
    EXPECT_EQ(starts, QStringList{QStringLiteral("Kontaktor|1")});
    EXPECT_TRUE(f->AdressUebergabe().wartet());
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    antworten.reply(MsgResult::Yes);
    // Calls the timer's slot by hand, so the test need not wait for it.
    f->AdressUebergabe().timeAdresse_Timer();
    EXPECT_FALSE(f->AdressUebergabe().wartet());
    EXPECT_EQ(antworten.shown().last().text, "Adresse übernehmen?");
    EXPECT_EQ(BoundText(*f->cboGastNeu), "77");
    EXPECT_EQ(f->txtIDadresse->text(), "77");
    // The clipboard is emptied once the key has been read, so the next tick cannot take the same
    // address again.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");

    // Nothing chosen: the argument "0". Header locked, or the focus
    // elsewhere: nothing taken, no question, the clipboard emptied.
    f->cboGastNeu->setCurrentIndex(-1);
    f->AdressverwaltungStarten();
    EXPECT_EQ(starts.last(), "Kontaktor|0");
    // Address 1 is chosen while 2 lies on the clipboard, so a key taken over by mistake would show
    // at once.
    BoundTextSetzen(*f->cboGastNeu, QStringLiteral("1"));
    const int gefragt = int(antworten.shown().size());
    // The disabled invoice date stands for a locked header. It is enabled again before the next
    // try, so that this one is stopped by the focus alone.
    f->txtDatumRechnung->setEnabled(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("2"));
    f->AdressUebergabe().timeAdresse_Timer();
    EXPECT_EQ(BoundText(*f->cboGastNeu), "1");
    f->txtDatumRechnung->setEnabled(true);
    f->cmdAdressZU->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("2"));
    f->AdressUebergabe().timeAdresse_Timer();
    EXPECT_EQ(BoundText(*f->cboGastNeu), "1");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
    EXPECT_EQ(antworten.shown().size(), gefragt);
}

// Four items, settled and open in turn, so the selected range holds both kinds side by side.
TEST_F(Rechnungsadresse, AssignmentToTheSelectedRows)
{
    Aufenthalt(10, 1);
    Artikel(10, QStringLiteral("Ja"));
    Artikel(10);
    Artikel(10, QStringLiteral("Ja"));
    Artikel(10);
    auto* f = laden(10);
    // The heading, the stay and four items.
    ASSERT_EQ(f->Rows(), 6);
    BoundTextSetzen(*f->cboGastNeu, QStringLiteral("3"));
    auswaehlen(1, 5);
    f->cmdAdressZU->click();
    EXPECT_TRUE(antworten.shown().isEmpty());
    EXPECT_EQ(zahl(QStringLiteral("SELECT IDAdressRechnung FROM tblBelegung WHERE ID = 10")), 3);
    // The two open items get address 3. The two settled ones are skipped without a message, since
    // the range also held rows that could be stored.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRePosten WHERE IDAdressePo = 3")), 2);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRePosten WHERE IDAdressePo IS NULL")), 2);
    EXPECT_EQ(f->TextMatrix(1, 4), "Meier");  // refilled
    EXPECT_EQ(f->Row(), 1);

    // One settled row: refused; a blank chooser: asked to choose, nothing
    // changed; a row deleted meanwhile: reported, the others stored.
    int settled = 0;
    // Looks the row up by its state column instead of assuming an order. With two settled items
    // the lower one is taken.
    for (int r = 1; r < f->Rows(); ++r)
        if (f->TextMatrix(r, 5) == "Ja")
            settled = r;
    auswaehlen(settled, settled);
    f->cmdAdressZU->click();
    f->cboGastNeu->setCurrentIndex(-1);
    auswaehlen(1, 1);
    f->cmdAdressZU->click();
    // Neither of the two clicks changed the stay. Their messages are compared further down,
    // together with the third one.
    EXPECT_EQ(zahl(QStringLiteral("SELECT IDAdressRechnung FROM tblBelegung WHERE ID = 10")), 3);
    BoundTextSetzen(*f->cboGastNeu, QStringLiteral("40000"));
    // Deletes the open item with the lowest key behind the grid's back. The grid still shows it,
    // so the assignment runs into a row that is gone.
    d().execute(QStringLiteral("DELETE FROM tbRePosten WHERE AbgerechnetPo = 'Nein' AND IDRePosten = "
                               "(SELECT MIN(IDRePosten) FROM tbRePosten WHERE AbgerechnetPo = 'Nein')"));
    auswaehlen(1, f->Rows() - 1);
    f->cmdAdressZU->click();
    EXPECT_EQ(antworten.shownTexts(),
              (QStringList{QStringLiteral("Dieser Posten wurde bereits abgerechnet. Zum Ändern stornieren Sie "
                                          "zunächst die Rechnung."),
                           QStringLiteral("Wählen Sie zunächst einen Eintrag aus der Liste."),
                           QStringLiteral("Die Zuordnung konnte nicht gespeichert werden.")}));
    EXPECT_EQ(zahl(QStringLiteral("SELECT IDAdressRechnung FROM tblBelegung WHERE ID = 10")), 40000);
    // One open item is left and gets the address although the other failed: what could be stored
    // is kept and not rolled back.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRePosten WHERE IDAdressePo = 40000")), 1);

    // The storing functions on their own.
    EXPECT_FALSE(RechnungsadresseBelegungSpeichern(10, 0));
    // An address key of 0 or below is refused. There is no stay 999, so an update that meets no
    // row also counts as a failure.
    EXPECT_FALSE(RechnungsadressePostenSpeichern(1, -1));
    EXPECT_FALSE(RechnungsadresseBelegungSpeichern(999, 2));
    EXPECT_TRUE(RechnungsadresseBelegungSpeichern(10, 2));
}

// Amounts and labels each live in a table and in a list of the form, so both are checked after
// each kind of change.
TEST_F(Rechnungsadresse, DiscountAmountsAndLabels)
{
    Aufenthalt(10, 1);
    // A value like this comes out of binary arithmetic and is not the number that "0,30" is read
    // as. The list shows it as 0,30, and finding it again works only in whole cents.
    d().execute(QStringLiteral("INSERT INTO tbRabatt_Betrag (Rabatt_Betrag) VALUES (0.30000000000000004)"));
    auto* f = laden(10);
    QComboBox* b = f->cboRabatt_betrag;
    QLineEdit* le = b->lineEdit();
    // Reads the list of the box and not the table; the table is counted separately.
    auto betraege = [&] {
        QStringList l;
        for (int i = 0; i < b->count(); ++i)
            l << b->itemText(i);
        return l;
    };
    EXPECT_EQ(betraege(), QStringList{QStringLiteral("0,30")});

    // Typing: what the number reader reads (a point is a decimal sign);
    // letters and a comma after the decimal point refused.
    le->clear();
    QTest::keyClicks(b, QStringLiteral("1a2.5,x"));
    EXPECT_EQ(le->text(), "12.5");
    taste(b, Qt::Key_Return);
    EXPECT_EQ(betraege(), (QStringList{QStringLiteral("0,30"), QStringLiteral("12,50")}));
    // The amount is in the list by now, so a second Return adds nothing.
    taste(b, Qt::Key_Return);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRabatt_Betrag")), 2);
    le->setText(QStringLiteral("0,3"));   // the stored 0.30000000000000004 in cents
    taste(b, Qt::Key_Return);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRabatt_Betrag")), 2);
    for (const char* eingefuegt : {"abc", "12,5%"}) {
        // Set as a whole, as if pasted, so the key filter has not seen it and the check at Return
        // must refuse it.
        le->setText(QString::fromUtf8(eingefuegt));
        taste(b, Qt::Key_Return);
    }
    EXPECT_EQ(antworten.shownTexts(), QStringList(2, QStringLiteral("Bitte überprüfen Sie die Eingabe.")));

    // F2: asked only for a list entry; Yes removes row and entry.
    le->setText(QStringLiteral("7"));
    taste(b, Qt::Key_F2);
    // Queued only after the F2 on "7", which is no entry and must not ask. A question there would
    // find no reply waiting for it.
    antworten.reply(MsgResult::Yes).reply(MsgResult::Yes);
    le->setText(QStringLiteral("12,50"));
    taste(b, Qt::Key_F2);
    le->setText(QStringLiteral("0,30"));
    taste(b, Qt::Key_F2);
    EXPECT_TRUE(betraege().isEmpty());
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRabatt_Betrag")), 0);
    // Index 2, because the two messages about the pasted texts came first. That also shows that
    // "7" brought up nothing.
    EXPECT_EQ(antworten.shown().at(2).text, "Soll dieser Eintrag aus der Liste entfernt werden?");
    EXPECT_EQ(antworten.shown().at(2).caption, "Listeneinträge löschen");

    // Labels: an apostrophe is stored and removed; a label longer than the
    // column: the database's message, nothing added.
    QComboBox* t = f->cboRabattText;
    // The list may already hold labels, so the counts below are compared with this one and not
    // with 0.
    const int vorher = t->count();
    t->lineEdit()->setText(QStringLiteral("Kunden'rabatt"));
    taste(t, Qt::Key_Return);
    // The second Return finds the label in the list, so it is added once only.
    taste(t, Qt::Key_Return);
    EXPECT_EQ(t->count(), vorher + 1);
    // In an SQL text two apostrophes stand for one, so this looks for the label exactly as typed.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRabatt_text WHERE Rabatt_Text = 'Kunden''rabatt'")), 1);
    antworten.reply(MsgResult::Yes);
    taste(t, Qt::Key_F2);
    EXPECT_EQ(t->count(), vorher);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRabatt_text WHERE Rabatt_Text = 'Kunden''rabatt'")), 0);
    const int gezeigt = int(antworten.shown().size());
    t->lineEdit()->setText(QString(300, u'x'));
    taste(t, Qt::Key_Return);
    EXPECT_EQ(t->count(), vorher);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRabatt_text")), vorher);
    ASSERT_EQ(antworten.shown().size(), gezeigt + 1);
    // The wording comes from the database, so the test asks only that there is a message.
    EXPECT_FALSE(antworten.shown().last().text.isEmpty());
}

// Two separate things: the buttons for the basis follow the tick, and F2 or the right mouse button
// sets the default without touching the tick.
TEST_F(Rechnungsadresse, DepositBoxAndItsDefault)
{
    Aufenthalt(10, 1);
    auto* f = laden(10);
    f->chAnzahlung->setChecked(false);
    for (QRadioButton* o : f->opBerechnung)
        EXPECT_FALSE(o->isEnabled());
    f->chAnzahlung->setChecked(true);
    for (QRadioButton* o : f->opBerechnung)
        EXPECT_TRUE(o->isEnabled());
    // A locked header keeps them disabled when the tick is set from code.
    f->chAnzahlung->setEnabled(false);
    // Unticked and ticked again, because setting a tick that is already there changes nothing and
    // would send no signal.
    f->chAnzahlung->setChecked(false);
    f->chAnzahlung->setChecked(true);
    EXPECT_FALSE(f->opBerechnung[0]->isEnabled());
    f->chAnzahlung->setEnabled(true);

    // One reply for each of the three questions below, in this order.
    antworten.reply(MsgResult::Cancel).reply(MsgResult::Yes).reply(MsgResult::No);
    taste(f->chAnzahlung, Qt::Key_F2);
    // Cancel writes nothing at all. isValid() is used because an empty text could also come from a
    // stored row.
    EXPECT_FALSE(d().scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'RechnungAnzahlung'")).isValid());
    taste(f->chAnzahlung, Qt::Key_F2);
    EXPECT_EQ(parameter(QStringLiteral("RechnungAnzahlung")), "Ja");
    // The new default goes into the cached setting as well as into the table, so it holds without
    // a restart.
    EXPECT_EQ(Prog().RechnungAnzahlungVorgabe, "Ja");
    rechtsklick(f->chAnzahlung);
    // No is an answer of its own and stores "Nein"; only Cancel leaves the default as it is.
    EXPECT_EQ(parameter(QStringLiteral("RechnungAnzahlung")), "Nein");
    EXPECT_EQ(antworten.shown().at(0).caption, "Vorgabe beim Öffnen");
    EXPECT_TRUE(f->chAnzahlung->isChecked());
}

// The form is opened on stay 2, the member of the block and not its master, so rows of stay 1
// appear only when the whole block is shown.
TEST_F(Rechnungsadresse, ViewSwitchesAndTheirDefaults)
{
    Aufenthalt(1, 1);
    Aufenthalt(2, 2);
    d().execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung, Master) "
                               "VALUES (7, 1, 1), (7, 2, 0)"));
    Artikel(1, QStringLiteral("Nein"), 2);
    Artikel(2);
    auto* f = laden(2);
    // The heading, both stays and both items: the view starts with the whole block.
    ASSERT_EQ(f->Rows(), 5);

    // The billing-address filter: the block's rows billed to the chosen
    // address, the view set to the whole block.
    f->opAnzeige[1]->click();
    // Only the opened stay is left: the heading, stay 2 and its item.
    EXPECT_EQ(f->Rows(), 3);
    BoundTextSetzen(*f->cboGastNeu, QStringLiteral("2"));
    f->opRePosten[1]->click();
    // The filter by address looks through the whole block, so it moves the view away from the
    // single stay.
    EXPECT_TRUE(f->opAnzeige[0]->isChecked());
    QStringList ids;
    // Column 1 holds the kind of row: B for a stay, Z for an item.
    for (int r = 1; r < f->Rows(); ++r)
        ids << f->TextMatrix(r, 1) + f->TextMatrix(r, 2);
    // (the master's item billed to 2, the member's stay; an item without an
    // address of its own is left out)
    EXPECT_EQ(ids, (QStringList{QStringLiteral("Z2"), QStringLiteral("B2")}));
    // Another address chosen meanwhile refills for it.
    BoundTextSetzen(*f->cboGastNeu, QStringLiteral("1"));
    // Only the heading and stay 1, which is billed to its guest 1. Choosing the address is enough
    // to refill the grid while the filter is on.
    EXPECT_EQ(f->Rows(), 2);
    f->opRePosten[0]->click();
    EXPECT_EQ(f->Rows(), 5);

    // Defaults: F2 on the view + Yes; the right button on the basis + OK.
    antworten.reply(MsgResult::Yes).reply(MsgResult::OK).reply(MsgResult::Cancel);
    taste(f->opAnzeige[0], Qt::Key_F2);
    EXPECT_EQ(parameter(QStringLiteral("AuchBlock")), "Ja");
    EXPECT_TRUE(f->opAnzeige[0]->isChecked());
    f->chAnzahlung->setChecked(true);
    // The click sets the basis for the open form at once. The default is stored only by the right
    // button and its OK, as the index of the button.
    f->opBerechnung[2]->click();
    EXPECT_EQ(RechnungGlobal().BezugZahlungsziel, "Geteilt");
    rechtsklick(f->opBerechnung[2]);
    EXPECT_EQ(parameter(QStringLiteral("RechnungAnzBerechnung")), "2");
    f->opBerechnung[0]->click();
    rechtsklick(f->opBerechnung[0]);
    // Cancel keeps the stored 2 although another button is chosen by now.
    EXPECT_EQ(parameter(QStringLiteral("RechnungAnzBerechnung")), "2");

    // An empty grid: only the filter goes back to "Alle Posten".
    form.reset();
    // There is no stay 999, so the grid holds nothing but the heading and one empty row, and
    // Rows() is still 2.
    auto* leer = laden(999);
    // setChecked does not send the clicked signal, so the filter is on without its click handling
    // having run.
    leer->opRePosten[1]->setChecked(true);
    leer->opAnzeige[1]->click();
    EXPECT_TRUE(leer->opRePosten[0]->isChecked());
    EXPECT_EQ(leer->Rows(), 2);
}

TEST_F(Rechnungsadresse, TabStopsFollowTheTabAndTheHelpLineTheMouse)
{
    Aufenthalt(10, 1);
    auto* f = laden(10);
    // The focus policy is a set of bits, and StrongFocus contains the one for Tab. A comparison
    // with TabFocus alone would miss it.
    auto tab = [](QWidget* w) { return bool(w->focusPolicy() & Qt::TabFocus); };
    EXPECT_TRUE(tab(f->txtDatumRechnung));
    // The chooser lies on the tab that is not showing, so the Tab key must pass it by until that
    // tab is opened.
    EXPECT_FALSE(tab(f->cboGastNeu));
    f->SSTab1->setCurrentIndex(1);
    EXPECT_FALSE(tab(f->txtDatumRechnung));
    EXPECT_TRUE(tab(f->cboGastNeu));
    EXPECT_TRUE(tab(f->cmdAdressZU));
    EXPECT_TRUE(tab(f->cmdSchliessen));  // untagged: kept

    // Stands for the mouse coming over a widget. The same event object is sent to several widgets
    // in turn.
    QEvent ueber(QEvent::Enter);
    QCoreApplication::sendEvent(f->cmdAktualisieren, &ueber);
    EXPECT_EQ(f->lbHilfe->text(), "Aktualisiert die Liste der Adressen, wenn in der Adressverwaltung Änderungen "
                                  "vorgenommen worden sind.");
    QCoreApplication::sendEvent(f->cmdAdressZU, &ueber);
    EXPECT_TRUE(f->lbHilfe->text().contains(u"Eintra(ä)g(e).Bereits abgerechnete"));
    QCoreApplication::sendEvent(f->txtDatBis, &ueber);
    EXPECT_TRUE(f->lbHilfe->text().startsWith(u"Abreisedatum für aufgeteilte Reservierungen. "));
    QCoreApplication::sendEvent(f->Frame3, &ueber);
    EXPECT_EQ(f->lbHilfe->text(), "Sie können auch mehrere Einträge markieren. Einträge, die bereits abgerechnet "
                                  "sind, werden nicht berücksichtigt.");
}

// A question comes only if two things hold: the marker for pending input is "1" and the save
// button is enabled. The test sets both by hand.
TEST_F(Rechnungsadresse, ClosingAsksAboutPendingInput)
{
    Aufenthalt(10, 1);
    auto* f = zeigen(10);
    f->cboArtikel->setEditText(QStringLiteral("Sekt"));
    f->txtSchliessenMeldung->setText(QStringLiteral("1"));
    f->cmdSpeichern->setEnabled(true);
    antworten.reply(MsgResult::Cancel);
    f->cmdSchliessen->click();
    // After Cancel the window stays open, the global flag says so, and the typed article is still
    // there.
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(Prog().RechnungGeoeffnet);
    EXPECT_EQ(f->cboArtikel->currentText(), "Sekt");
    EXPECT_EQ(antworten.shownTexts(), QStringList{QStringLiteral("Änderungen oder neue Daten speichern?")});

    // Yes saves the item through "Speichern" and closes when that succeeded.
    antworten.reply(MsgResult::Yes);
    f->txtPreis->setText(QStringLiteral("4,50"));
    // Set once more, so that the second closing surely meets pending input whatever the first one
    // did to the marker.
    f->txtSchliessenMeldung->setText(QStringLiteral("1"));
    f->cmdSchliessen->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRePosten WHERE ArtikelPo = 'Sekt'")), 1);
    EXPECT_FALSE(Prog().RechnungGeoeffnet);
    form.reset();
    // The pointer is fetched anew, because the form it pointed to was destroyed in the line
    // before.
    f = zeigen(10);
    f->cboArtikel->setEditText(QStringLiteral("Sekt"));
    f->txtSchliessenMeldung->setText(QStringLiteral("1"));

    // Nothing could be saved: no question.
    f->cmdSpeichern->setEnabled(false);
    MWSTGlobal();
    // Set to true here so that the false after closing shows a reset. The value is global and
    // would otherwise last until the next window.
    DruckIstRechnung() = true;
    f->cmdSchliessen->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(Prog().RechnungGeoeffnet);
    EXPECT_FALSE(DruckIstRechnung());
    EXPECT_FALSE(Prog().MWSTGlobal);
    // Two questions for three closings: the last one found the save button disabled and dropped
    // the input without asking.
    EXPECT_EQ(antworten.shown().size(), 2);
}

TEST_F(Rechnungsadresse, StatusCheckRepairsMarksWithoutDocument)
{
    Aufenthalt(10, 1, 1);                      // settled, no line names it
    // Three marks to tell apart: a "Ja" that no document line names, a "Warten", and a "Ja" that
    // gets a line below.
    const qint64 ja = Artikel(10, QStringLiteral("Ja"));
    const qint64 warten = Artikel(10, QStringLiteral("Warten"));
    const qint64 belegt = Artikel(10, QStringLiteral("Ja"));
    d().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IDAdresseRe, IST_Rechnung) VALUES (5, 1, 'R')"));
    d().execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDPostenRe, IDBelegung) "
                               "VALUES (5, 1, ?, 0)"),
                {belegt});
    auto* f = laden(10);
    ASSERT_EQ(f->Rows(), 5);
    // The states in a fixed order: the stay, then the items ja, warten and belegt.
    auto abgerechnet = [&] {
        return QStringList{d().scalar(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = 10")).toString(),
                           d().scalar(QStringLiteral("SELECT AbgerechnetPo FROM tbRePosten WHERE IDRePosten = ?"), {ja}).toString(),
                           d().scalar(QStringLiteral("SELECT AbgerechnetPo FROM tbRePosten WHERE IDRePosten = ?"), {warten}).toString(),
                           d().scalar(QStringLiteral("SELECT AbgerechnetPo FROM tbRePosten WHERE IDRePosten = ?"), {belegt}).toString()};
    };
    antworten.reply(MsgResult::Cancel).reply(MsgResult::OK);
    f->mnuStatus->trigger();
    EXPECT_EQ(abgerechnet(), (QStringList{"1", "Ja", "Warten", "Ja"}));
    f->mnuStatus->trigger();
    // The two entries concerned are the stay and the first item, the marks without a line.
    // "Warten" is not a settled state and is left alone, and the item on document 5 keeps its
    // "Ja".
    EXPECT_EQ(abgerechnet(), (QStringList{"0", "Nein", "Warten", "Ja"}));
    // Nothing is left to repair, so this run only reports and needs no reply.
    f->mnuStatus->trigger();
    EXPECT_EQ(antworten.shownTexts(),
              (QStringList{QStringLiteral("Es sind 2 Einträge betroffen. Möchten Sie den Status jetzt ändern?"),
                           QStringLiteral("Es sind 2 Einträge betroffen. Möchten Sie den Status jetzt ändern?"),
                           QStringLiteral("Alle Status sind korrekt")}));
    EXPECT_EQ(antworten.shown().at(0).caption, "Datenpflege");
    EXPECT_EQ(StatusFrage(1), "Es ist 1 Eintrag betroffen. Möchten Sie den Status jetzt ändern?");

    // A split stay keeps its mark.
    d().execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1, IST_Geteilt = 'Y' WHERE ID = 10"));
    // The stay has Abgerechnet 1 and no line names it, just like the one counted before. The split
    // makes the difference, because splitting sets this mark itself.
    EXPECT_EQ(StatusFehlerZaehlen({{10, true}}), 0);
}

TEST_F(Rechnungsadresse, StatisticsBruttoAndTheStaysText)
{
    Aufenthalt(10, 1);
    Artikel(10, QStringLiteral("Ja"));
    QStringList starts;
    bool vorhanden = true;
    // Records each start as program and arguments joined by a bar. The flag decides the result, so
    // clearing it later makes the program missing.
    PlanFenster().ProgrammStarten = [&](const QString& programm, const QStringList& argumente, const QString&) {
        starts << programm + u'|' + argumente.join(u'|');
        return vorhanden ? Programmstart::Gestartet : Programmstart::Fehlt;
    };
    // The number of the instance becomes part of the argument, so it is set before the start.
    Prog().Instanz = 2;
    auto* f = laden(10);
    f->mnuReStatistik->trigger();
    EXPECT_EQ(starts, QStringList{QStringLiteral("Zaehlwerk|RechnungInstanz2")});
    vorhanden = false;
    f->mnuReStatistik->trigger();
    EXPECT_EQ(antworten.shownTexts(), QStringList{QStringLiteral("Die Auswertung benötigt das Zusatzmodul 'Statistik'.")});

    // "Brutto": the standard rate taken out, in whole cents.
    struct Fall {
        double satz;
        const char* betrag;
        const char* netto;
    };
    // 116 divided by 1.16 is 100,00. 100 divided by 1.19 is 84.0336, cut to 84,03 in cents.
    for (const Fall& fall : {Fall{16, "116", "100,00"}, Fall{19, "100", "84,03"}}) {
        // The rate is changed in the table while the form stays open, so the button must read it
        // when it is clicked.
        d().execute(QStringLiteral("UPDATE tbSteuerschluessel SET Steuersatz = ? WHERE IDSteuerschluessel = 1"),
                    {fall.satz});
        f->cboRabatt_betrag->setEditText(QString::fromUtf8(fall.betrag));
        f->cmdMWstWeg->click();
        EXPECT_EQ(f->cboRabatt_betrag->currentText(), QString::fromUtf8(fall.netto));
    }
    f->cboRabatt_betrag->setEditText(QString());
    f->cmdMWstWeg->click();
    EXPECT_EQ(antworten.shownTexts().last(), "Füllen Sie zunächst das Feld Betrag.");

    // The stay's text: stored as typed (bound), shown in the article column;
    // not on a settled row, not for an empty answer.
    f->ctrPosten->setCurrentCell(0, 3);
    // The second answer holds only blanks and counts as empty, so the text from the first one
    // stays.
    antworten.replyInput(QStringLiteral("Seminar 'Herbst'")).replyInput(QStringLiteral("  "));
    f->mnuBezAendern->trigger();
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT Re_text FROM tblBelegung WHERE ID = 10")).toString(), "Seminar 'Herbst'");
    EXPECT_EQ(f->TextMatrix(1, 10), "Seminar 'Herbst'");
    f->mnuBezAendern->trigger();
    EXPECT_EQ(f->TextMatrix(1, 10), "Seminar 'Herbst'");
    const int gezeigt = int(antworten.shown().size());
    f->ctrPosten->setCurrentCell(1, 3);  // the settled item
    // Called directly with the stay's key while the settled item is the current row. It must
    // return before it asks, since no input is queued for it.
    f->ReservierungsbezeichnungAendern(10);
    EXPECT_EQ(antworten.shown().size(), gezeigt);
    EXPECT_EQ(f->txtSchliessenMeldung->text(), "0");
}

TEST(Aufteilung, NumberOfSharesAndTheirPrices)
{
    struct Fall {
        const char* antwort;
        int n;
    };
    // 0 means no split. Halves go to the even number, so 2.5 gives 2 and 3.5 gives 4. 99 is the
    // largest number of shares taken; 100 is refused and not reduced to 99.
    for (const Fall& f : {Fall{"2", 2}, Fall{"2.5", 2}, Fall{"3.5", 4}, Fall{"2,5", 2}, Fall{" 7", 7}, Fall{"99", 99},
                          Fall{"100", 0}, Fall{"0", 0}, Fall{"-2", 0}, Fall{"", 0}, Fall{"zwei", 0}})
        EXPECT_EQ(TeileAusAntwort(QString::fromUtf8(f.antwort)), f.n) << f.antwort;

    EXPECT_EQ(Anteilspreise(60, 2), (std::vector<double>{30, 30}));
    // The last share takes what rounding leaves over: 250 less 2 times 83,33 is 83,34. The shares
    // therefore add up to the price exactly.
    EXPECT_EQ(Anteilspreise(250, 3), (std::vector<double>{83.33, 83.33, 83.34}));
    const std::vector<double> sieben = Anteilspreise(60, 7);
    // 60 divided by 7 is 8.571, so the first six shares are 8,57. They make 51,42, which leaves
    // 8,58 for the last one.
    EXPECT_EQ(std::vector<double>(sieben.begin(), sieben.end() - 1), std::vector<double>(6, 8.57));
    EXPECT_EQ(sieben.back(), 8.58);
}

// Goes through the life of a split on one stay: refused answers, a split, its undoing, a split by
// lump sum and the refusal on a settled stay.
TEST_F(Rechnungsadresse, SplittingAStayAndUndoingIt)
{
    Aufenthalt(10, 1);  // 3 nights at 60,00 to 04.02.2024
    auto* f = laden(10);
    BoundTextSetzen(*f->cboGastNeu, QStringLiteral("3"));
    f->ctrPosten->setCurrentCell(0, 3);
    // One text for each share: quantity x price, share mark, state, VAT key, billing address and
    // guests. Null numbers and texts cannot be told from 0 and empty here.
    auto anteile = [&] {
        QStringList l;
        d().forEachRow(QStringLiteral("SELECT MengePo, PreisPo, IST_Belegung, AbgerechnetPo, IDSteuerschlüssel, "
                                      "IDAdressePo, AnzGästepo FROM tbRePosten ORDER BY IDRePosten"),
                       {}, [&](const db::Row& r) {
                           l << QStringLiteral("%1x%2 %3 %4 %5 %6 %7")
                                    .arg(r.real(0)).arg(r.real(1)).arg(r.text(2), r.text(3))
                                    .arg(r.integer(4)).arg(r.integer(5)).arg(r.integer(6));
                       });
        return l;
    };
    // No split for Cancel, 0 or a negative answer.
    antworten.cancelInput().replyInput(QStringLiteral("0")).replyInput(QStringLiteral("-2"));
    // The three answers are used one per round, and each of them ends with the same message.
    for (int i = 0; i < 3; ++i)
        f->mnuTeilen->trigger();
    EXPECT_EQ(antworten.shownTexts().count(QStringLiteral("Es wurde keine Teilung vorgenommen.")), 3);
    EXPECT_TRUE(anteile().isEmpty());

    antworten.replyInput(QStringLiteral("2"));
    f->mnuTeilen->trigger();
    // The price is divided and not the quantity: each share has all 3 nights at 60 / 2 = 30. The
    // address 3 comes from the chooser and not from the stay.
    EXPECT_EQ(anteile(), (QStringList{QStringLiteral("3x30 Y Nein 1 3 1"), QStringLiteral("3x30 Y Nein 1 3 1")}));
    // The split stay is marked as settled too, so that it is not billed again beside its shares.
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT IST_Geteilt || Abgerechnet FROM tblBelegung WHERE ID = 10")).toString(),
              "Y1");
    // A split stay is refused before any input box, also in the write itself.
    const int gezeigt = int(antworten.shown().size());
    // The stay's row is chosen again, as the grid was changed by the split.
    f->ctrPosten->setCurrentCell(0, 3);
    f->mnuTeilen->trigger();
    ASSERT_EQ(antworten.shown().size(), gezeigt + 1);
    EXPECT_EQ(antworten.shown().last().text,
              "Diese Reservierung ist bereits aufgeteilt. Heben Sie zunächst die Teilung auf.");
    EXPECT_EQ(AufteilungSchreiben(10, 2, 0), Teilungsergebnis::BereitsGeteilt);
    EXPECT_EQ(anteile().size(), 2);

    // Undo: refused while a share is settled; else the shares (also one
    // without a state) are deleted and the stay is billable again.
    d().execute(QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = 'Ja' WHERE IDRePosten = "
                               "(SELECT MIN(IDRePosten) FROM tbRePosten)"));
    f->mnuKeineTeilung_Click();
    EXPECT_EQ(antworten.shown().last().text, "Eine oder mehrere der aufgeteilten Reservierungen wurden bereits "
                                             "abgerechnet. Stornieren Sie zum Ändern zunächst die Rechnung.");
    EXPECT_EQ(anteile().size(), 2);
    // The function refuses on its own as well, not only the menu entry in front of it.
    EXPECT_FALSE(TeilungAufheben(10));
    // In SQL null is neither equal to 'Ja' nor different from it, so a plain comparison would
    // leave this share behind when the split is undone.
    d().execute(QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = NULL WHERE AbgerechnetPo = 'Ja'"));
    EXPECT_TRUE(TeilungAufheben(10));
    EXPECT_TRUE(anteile().isEmpty());
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT IST_Geteilt || Abgerechnet FROM tblBelegung WHERE ID = 10")).toString(),
              "N0");

    // A lump sum: one unit of each share, to the cent.
    d().execute(QStringLiteral("UPDATE tblBelegung SET PreisProNacht = 0, Preis = 250 WHERE ID = 10"));
    // Without a price per night the total of 250 is divided, so the quantity is 1 and the last
    // share gets the extra cent. The 0 passed as address is stored as it is.
    EXPECT_EQ(AufteilungSchreiben(10, 3, 0), Teilungsergebnis::Geteilt);
    EXPECT_EQ(anteile(), (QStringList{QStringLiteral("1x83.33 Y Nein 1 0 1"), QStringLiteral("1x83.33 Y Nein 1 0 1"),
                                      QStringLiteral("1x83.34 Y Nein 1 0 1")}));

    // A settled stay row on a stay not split: refused.
    TeilungAufheben(10);
    d().execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = 10"));
    // Destroys the old form before the next one is built. f is invalid until laden() returns the
    // new one.
    form.reset();
    f = laden(10);
    f->ctrPosten->setCurrentCell(0, 3);
    ASSERT_EQ(f->TextMatrix(1, 5), "Ja");
    f->mnuTeilen->trigger();
    EXPECT_EQ(antworten.shown().last().text, "Diese Reservierung wurde bereits abgerechnet. Stornieren Sie zunächst die "
                                             "Rechnung um fortzufahren.");
    EXPECT_TRUE(anteile().isEmpty());
}

TEST_F(Rechnungsadresse, HoldingLinesBackInTheStateColumn)
{
    Aufenthalt(17, 1);
    // SQLite keeps the last number given out for automatic keys in this table. Without the row,
    // counting goes on from the largest key present, so the items made after the loop come after
    // 17.
    d().execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'tbRePosten'"));
    for (int id = 1; id <= 17; ++id)   // item 17 has the key of the stay
        d().execute(QStringLiteral("INSERT INTO tbRePosten (IDRePosten, IDBelegung, ArtikelPo, MengePo, PreisPo, "
                                   "IDSteuerschlüssel, DatumPo, AbgerechnetPo) VALUES (?, ?, 'Wein', 1, 5, 1, ?, ?)"),
                    {id, id == 17 ? 17 : 999, QDate(2024, 2, 2), id == 17 ? "Nein" : "Ja"});
    const qint64 warten = Artikel(17, QStringLiteral("Warten"));
    const qint64 ja = Artikel(17, QStringLiteral("Ja"));
    const qint64 aufBeleg = Artikel(17, QStringLiteral("Nein"));
    // A line names either an item or a stay and has 0 in the other column. Looking for 17 without
    // minding the column would mix up the stay with the item of the same key.
    d().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IDAdresseRe, IST_Rechnung) VALUES (5, 1, 'R')"));
    // The stay is on a document; its key 17 must not hold back item 17.
    d().execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDPostenRe, IDBelegung) "
                               "VALUES (5, 1, 0, 17), (5, 2, ?, 0)"),
                {aufBeleg});
    auto* f = laden(17);
    auto zustand = [&](int r) { return f->TextMatrix(r, 5); };
    // The key in column 0 is not enough, since stay 17 and item 17 share it, so rows of kind "B"
    // are skipped. -1 means that the item is not in the grid.
    auto zeileVon = [&](qint64 id) {
        for (int r = 1; r < f->Rows(); ++r)
            if (f->TextMatrix(r, 0).toLongLong() == id && f->TextMatrix(r, 1) != "B")
                return r;
        return -1;
    };
    // Reads the state from the table, so that it can be compared with what the grid shows.
    auto gespeichert = [&](qint64 id) {
        return d().scalar(QStringLiteral("SELECT AbgerechnetPo FROM tbRePosten WHERE IDRePosten = ?"), {id}).toString();
    };
    const int r17 = zeileVon(17);
    ASSERT_GT(r17, 0);
    // A click in another column changes nothing; in "Abger." it toggles.
    f->ctrPosten->setCurrentCell(r17 - 1, 4);
    // The current cell is in column 4, next to the state column, so nothing may change.
    f->ctrPosten_StatusMarkieren();
    EXPECT_EQ(zustand(r17), "Nein");
    f->ctrPosten->setCurrentCell(r17 - 1, 5);
    f->ctrPosten_StatusMarkieren();
    EXPECT_EQ(zustand(r17), "Warten");
    EXPECT_EQ(gespeichert(17), "Warten");
    // The same cell once more: the state goes back from "Warten" to "Nein".
    f->ctrPosten_StatusMarkieren();
    EXPECT_EQ(gespeichert(17), "Nein");

    // A drag over Nein, Warten, Ja and a line on a document.
    const std::vector<int> zeilen{r17, zeileVon(warten), zeileVon(ja), zeileVon(aufBeleg)};
    // The order of the rows in the grid is not assumed: the range runs from the smallest to the
    // largest of the four rows.
    const auto [von, bis] = std::minmax_element(zeilen.begin(), zeilen.end());
    f->ctrPosten->setCurrentCell(*von - 1, 5);
    f->ctrPosten->setRangeSelected(QTableWidgetSelectionRange(*von - 1, 0, *bis - 1, 15), true);
    f->ctrPosten_StatusMarkieren();
    // Each row is switched by its own state: "Nein" becomes "Warten" and "Warten" becomes "Nein".
    // A settled item is left alone, and so is the last one, which still says "Nein" but already
    // has a line on the document.
    EXPECT_EQ((QStringList{gespeichert(17), gespeichert(warten), gespeichert(ja), gespeichert(aufBeleg)}),
              (QStringList{"Warten", "Nein", "Ja", "Nein"}));
    EXPECT_EQ(zustand(zeileVon(warten)), "Nein");

    // A stay not on a document: Abgerechnet 2.
    d().execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten WHERE IDBelegung = 17"));
    // Without this the range from before would still be selected and its rows switched along with
    // the stay.
    f->ctrPosten->clearSelection();
    f->ctrPosten->setCurrentCell(0, 5);
    ASSERT_EQ(f->TextMatrix(1, 1), "B");
    f->ctrPosten_StatusMarkieren();
    // A stay stores its state as a number, and 2 is what the grid shows as "Warten".
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = 17")), 2);
    EXPECT_EQ(zustand(1), "Warten");
}

// Each part starts from the row on which the one before ended, so the clicks cannot be reordered.
TEST_F(Rechnungsadresse, MovingThroughTheGridAsksBeforeInputIsLost)
{
    Aufenthalt(10, 1);
    const qint64 wein = Artikel(10);
    auto* f = zeigen(10);
    // zeile counts the heading, as TextMatrix does. Press and release go to the viewport, because
    // that is where a Qt item view receives the mouse. The position comes from the cell's
    // rectangle, so the grid must be laid out.
    auto klick = [&](int zeile) {
        const QRect z = f->ctrPosten->visualRect(f->ctrPosten->model()->index(zeile - 1, 10));
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent m(t, QPointF(z.center()), f->ctrPosten->viewport()->mapToGlobal(QPointF(z.center())),
                          Qt::LeftButton, t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(f->ctrPosten->viewport(), &m);
        }
    };
    ASSERT_EQ(f->Rows(), 3);
    // An item row loads the item into the entry fields.
    klick(2);
    EXPECT_EQ(f->txtID->text(), QString::number(wein));
    EXPECT_EQ(f->cboArtikel->currentText(), "Wein");
    EXPECT_TRUE(antworten.shown().isEmpty());

    // No: the input is dropped, the fields emptied, the grid refilled.
    f->txtBemerkung->setText(QStringLiteral("geändert"));
    f->txtSchliessenMeldung->setText(QStringLiteral("1"));
    f->cmdSpeichern->setEnabled(true);
    antworten.reply(MsgResult::No);
    // Goes to the stay's row, and the question has to come before the entry is filled from it.
    klick(1);
    EXPECT_EQ(antworten.shownTexts(), QStringList{QStringLiteral("Änderungen oder neue Daten speichern?")});
    EXPECT_EQ(f->txtID->text(), "0");
    EXPECT_EQ(f->cboArtikel->currentText(), "");
    // The move went on after No: the entry belongs to the reservation again and holds no item.
    EXPECT_EQ(f->txtIDBelegung->text(), "10");
    EXPECT_TRUE(d().scalar(QStringLiteral("SELECT BemerkungPo FROM tbRePosten")).toString().isEmpty());

    // Yes: the item is saved, then the move goes on.
    klick(2);
    // The item was loaded again by the click before, since the answer No had emptied the entry.
    f->txtPreis->setText(QStringLiteral("6,00"));
    f->txtSchliessenMeldung->setText(QStringLiteral("1"));
    antworten.reply(MsgResult::Yes);
    klick(1);
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT PreisPo FROM tbRePosten WHERE IDRePosten = ?"), {wein}).toDouble(), 6.0);
    EXPECT_EQ(f->txtSchliessenMeldung->text(), "0");

    // Nothing could be saved: no question.
    const int gezeigt = int(antworten.shown().size());
    klick(2);
    f->txtSchliessenMeldung->setText(QStringLiteral("1"));
    f->cmdSpeichern->setEnabled(false);
    klick(1);
    EXPECT_EQ(antworten.shown().size(), gezeigt);
    // The input is dropped without a word here, because it could not have been saved anyway.
    EXPECT_EQ(f->txtID->text(), "0");

    // The keyboard: the row below is read in as well.
    f->ctrPosten->setFocus();
    // The last click left the grid on row 1, so one step down reaches the item in row 2.
    QKeyEvent runter(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(f->ctrPosten, &runter);
    // The entry may be filled only after the key event itself, so the event loop runs once before
    // the fields are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Row(), 2);
    EXPECT_EQ(f->txtID->text(), QString::number(wein));
    EXPECT_EQ(f->cboArtikel->currentText(), "Wein");
}

} // namespace
} // namespace kv::test
