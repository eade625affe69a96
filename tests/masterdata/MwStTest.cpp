// The VAT rates: the typed-number reading, the VAT object's in-use test and
// highest key, the editor frmMwSt (successor chain, standard flag, checks,
// delete) and the editable VAT-rate combo (Enter, F2, F3, leaving), and two
// workstations adding a rate at once.
#include "Stammdatentest.h"
#include "tests/support/Arbeitsplaetze.h"

#include "common/clsMWST.h"
#include "masterdata/MwSt.h"
#include "masterdata/Zahleingabe.h"
#include "masterdata/frmMwSt.h"
#include "platform/db/SqlFunctions.h"
#include "platform/Captions.h"

#include <QKeyEvent>
#include <cmath>

using namespace kv;
using namespace kv::test;

namespace {

// Compared as a whole text, so one changed word or space in the editor's message fails the test
// that uses it.
const QString kOhneNachfolger = QStringLiteral(
    "Wenn dieser Mehrwertsteuersatz an einem bestimmten Datum ungültig wird, müssen Sie einen Nachfolgesteuersatz "
    "festlegen. Legen Sie dafür zunächst den neuen Steuersatz an.");

// The point is read by what follows it: "1.250" is 1250 because a full group of three digits
// follows, "16.5" is 16.5 because only one does. "12.5.3" fits neither reading and "16," has no
// digits after the comma, so both give no number.
TEST(Zahleingabe, PunktIstDezimalzeichenAusserVorTausendergruppen)
{
    struct Fall {
        const char* text;
        std::optional<double> zahl;
    } faelle[] = {
        {"16.5", 16.5},         {"12.5", 12.5},      {"16,5", 16.5},   {"16,0", 16.0},
        {"1.250,00", 1250.0},   {"1.250", 1250.0},   {"1.250.000", 1250000.0},
        {" 7,5 ", 7.5},         {"-3", -3.0},        {",5", 0.5},
        {"1,2,3", std::nullopt}, {"16 %", std::nullopt}, {"16,", std::nullopt},
        {"abc", std::nullopt},  {"", std::nullopt},  {"12.5.3", std::nullopt},
    };
    for (const Fall& f : faelle) {
        const std::optional<double> z = ZahlAusEingabe(QString::fromUtf8(f.text));
        EXPECT_EQ(z.has_value(), f.zahl.has_value()) << f.text;
        // A mismatch in has_value is already reported above; reading an empty optional here would
        // be undefined behaviour.
        if (z && f.zahl) {
            EXPECT_DOUBLE_EQ(*z, *f.zahl) << f.text;
            // The same number the SQL function reads from the text.
            EXPECT_DOUBLE_EQ(*z, db::valDe(QString::fromUtf8(f.text).trimmed())) << f.text;
        }
    }
    // The way back from number to text: decimal comma, and no decimals for a whole rate.
    EXPECT_EQ(SatzText(7.5), "7,5");
    EXPECT_EQ(SatzText(19), "19");
}

// The one reader with a field's limits: amounts to 99.999.999,99 (either way
// where the field takes a sign; compared in cents), counts whole from 0 to
// what their column holds; anything beyond is refused, never cut or wrapped.
TEST(Zahleingabe, ZahlLesenHaeltDieGrenzenDesFeldes)
{
    // The two amount fields differ in the sign alone. preis refuses even "-0,001", which would
    // round to 0 cents, so the sign counts on the number as read and not on the rounded one.
    const Zahlfeld betrag = Betragsfeld(QStringLiteral("Betrag"), Vorzeichen::Mit);
    const Zahlfeld preis = Betragsfeld(QStringLiteral("Preis"), Vorzeichen::Ohne);
    const Zahlfeld gaeste = Anzahlfeld16(QStringLiteral("Gästezahl"));
    const Zahlfeld kinder = Anzahlfeld32(QStringLiteral("davon Kinder"));
    // Both numbers lie beyond the 64-bit integer range, so turning them into whole cents before
    // the limit is checked would overflow instead of refusing them.
    const QString zwanzigNeunen(20, QLatin1Char('9'));
    const QString dreissigStellen = QStringLiteral("1") + QString(29, QLatin1Char('0'));
    // The limit is compared in cents but the number comes back unrounded: "99999999,994" rounds to
    // 9999999999 cents, passes and returns 99999999.994, while "99999999,995" rounds to
    // 10000000000 cents and is refused.
    struct Fall {
        const Zahlfeld* feld;
        QString text;
        std::optional<double> zahl;
    } faelle[] = {
        {&betrag, QStringLiteral("99.999.999,99"), 99999999.99},
        {&betrag, QStringLiteral("-99.999.999,99"), -99999999.99},
        {&betrag, QStringLiteral("99999999,994"), 99999999.994},
        {&betrag, QStringLiteral("99999999,995"), std::nullopt},
        {&betrag, QStringLiteral("100.000.000"), std::nullopt},
        {&betrag, zwanzigNeunen, std::nullopt},
        {&betrag, dreissigStellen, std::nullopt},
        {&betrag, QStringLiteral("1e308"), std::nullopt},
        {&betrag, QStringLiteral("inf"), std::nullopt},
        {&betrag, QStringLiteral(""), std::nullopt},
        {&betrag, QStringLiteral("12,5"), 12.5},
        {&preis, QStringLiteral("99.999.999,99"), 99999999.99},
        {&preis, QStringLiteral("0"), 0},
        {&preis, QStringLiteral("-0,01"), std::nullopt},
        {&preis, QStringLiteral("-0,001"), std::nullopt},
        {&gaeste, QStringLiteral("32767"), 32767},
        {&gaeste, QStringLiteral("32768"), std::nullopt},
        {&gaeste, QStringLiteral("99999999999"), std::nullopt},
        {&gaeste, QStringLiteral("-1"), std::nullopt},
        {&gaeste, QStringLiteral("2,5"), std::nullopt},
        {&gaeste, QStringLiteral("3"), 3},
        {&kinder, QStringLiteral("2147483647"), 2147483647.0},
        {&kinder, QStringLiteral("2147483648"), std::nullopt},
        {&kinder, QStringLiteral("99999999999"), std::nullopt},
        {&kinder, QStringLiteral("0"), 0},
    };
    for (const Fall& f : faelle) {
        // The trace needs the field's name as well as the text, because "99999999999" stands in
        // the table for both count fields.
        SCOPED_TRACE(f.feld->Bezeichnung.toStdString() + " '" + f.text.toStdString() + "'");
        // Comparing the optionals covers both outcomes at once: two empty ones are equal, a number
        // against an empty one is not, and two numbers must match exactly.
        EXPECT_EQ(ZahlLesen(f.text, *f.feld), f.zahl);
    }
    // The message is built from the field's own name and limits. A count asks for "eine ganze
    // Zahl", an amount for "eine Zahl", and both write the limits with grouping points.
    EXPECT_EQ(ZahlfeldMeldung(gaeste), "Bitte geben Sie in das Feld 'Gästezahl' eine ganze Zahl von 0 bis 32.767 ein.");
    EXPECT_EQ(ZahlfeldMeldung(betrag),
              "Bitte geben Sie in das Feld 'Betrag' eine Zahl von -99.999.999,99 bis 99.999.999,99 ein.");
}

// Rows are written straight into the table and the window is opened on them afterwards, so a test
// can set up keys and successor chains of its own. Results are read back by SQL as well, which
// keeps the check independent of what the window displays.
class MwSttest : public Stammdatentest {
public:
    // The caller picks the key, so gaps and chains can be laid out freely. A successor or last day
    // left out is stored as NULL, and a successor may be named before its own row exists, as in
    // satz(3, 16, true, 5).
    qint32 satz(qint32 id, double steuersatz, bool standard = false, QVariant nachfolger = {},
                QVariant bis = {})
    {
        lokal->execute(QStringLiteral("INSERT INTO tbSteuerschluessel "
                                      "(IDSteuerschluessel, Steuersatz, Standard, IDNachfolger, GUeltigBis) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {id, steuersatz, standard, nachfolger, bis});
        return id;
    }

    std::unique_ptr<frmMwSt> oeffnen()
    {
        auto f = std::make_unique<frmMwSt>();
        f->show();
        return f;
    }

    // The column name is put into the SQL text because a name cannot be bound as a parameter; the
    // key is bound. A missing row gives an invalid value, so isValid tells whether the rate still
    // exists. isNull is also true for an invalid value and does not prove the row is there.
    QVariant feld(const QString& spalte, qint32 id)
    {
        return lokal->scalar(QStringLiteral("SELECT %1 FROM tbSteuerschluessel WHERE IDSteuerschluessel = ?")
                                 .arg(spalte),
                             {id});
    }

    static QStringList liste(const QComboBox& c)
    {
        QStringList l;
        for (int i = 0; i < c.count(); ++i)
            l << c.itemText(i);
        return l;
    }

    // sendEvent delivers the key before it returns, so a reply has to be queued before the call,
    // and its effects can be checked right after it.
    static void taste(QWidget* w, int key)
    {
        QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &druck);
    }
};

// At the default font every caption and column header of the window is whole.
TEST_F(MwSttest, BeschriftungenSindGanz)
{
    auto f = oeffnen();
    FitCaptions(*f);
    // The cut captions are joined into one text so that a failure prints which ones do not fit.
    EXPECT_EQ(CutCaptions(*f).join(u'|').toStdString(), "");
}

TEST_F(MwSttest, InGebrauchDurchPostenOderAlsNachfolgerNichtDurchArtikel)
{
    // An empty table gives -1, so that adding 1 makes 0 the key of the very first rate.
    EXPECT_EQ(MWSTGlobal().LetzteNummer(), -1);
    satz(3, 16, true, 5);
    satz(5, 19);
    satz(7, 7);
    satz(9, 10);
    lokal->execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, IDSteuerschlüssel) VALUES (1, 'Tee', 7)"));
    lokal->execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie, MWST_SL) VALUES ('Sekt', 9)"));
    EXPECT_EQ(MWSTGlobal().LetzteNummer(), 9);
    EXPECT_FALSE(MWSTGlobal().MWSTInGebrauch(3));
    EXPECT_TRUE(MWSTGlobal().MWSTInGebrauch(5));   // successor of 3
    EXPECT_TRUE(MWSTGlobal().MWSTInGebrauch(7));   // an item stores it
    EXPECT_FALSE(MWSTGlobal().MWSTInGebrauch(9));  // only an article names it

    // The editor refuses before any question; the article's rate may go.
    auto f = oeffnen();
    for (const qint32 id : {5, 7}) {
        f->DatenuebergabeMwSt(id);
        f->cmdLoeschen_Click();
        EXPECT_EQ(letzte().text, "Der MwSt-Satz ist in Gebrauch und kann deshalb nicht gelöscht werden");
        // A valid value means the row is still there after the refused delete.
        EXPECT_TRUE(feld(QStringLiteral("Steuersatz"), id).isValid());
    }
    // One message for each of the two refusals and nothing else, which proves that no question
    // came before them.
    EXPECT_EQ(antworten->shown().size(), 2);
    // Filling the grid with a key also loads that rate, so the menu's delete below acts on rate 9.
    f->FlexgridFuellenMwSt(9);
    antworten->reply(MsgResult::Yes);
    f->mnuLoeschen->trigger();
    EXPECT_EQ(letzte().text, "Soll dieser Datensatz endgültig gelöscht werden??");
    EXPECT_FALSE(feld(QStringLiteral("Steuersatz"), 9).isValid());
}

// Saving rate 1 with a last day and a successor writes two rows. With 31.12.2026 as the last day
// of rate 1, rate 2 becomes valid from 01.01.2027 and takes over the standard flag of rate 1, here
// false, although its own was true.
TEST_F(MwSttest, NachfolgerBekommtErstenTagUndStandardDesAltenSatzes)
{
    satz(1, 16, false);
    satz(2, 19, true);
    auto f = oeffnen();
    // Lowest rate first; the rate of a loaded row is locked.
    ASSERT_EQ(f->ctrflexMwSt->rowCount(), 2);
    EXPECT_EQ(f->ctrflexMwSt->item(0, 1)->text(), "16");
    EXPECT_EQ(f->txtID->text(), "1");
    EXPECT_TRUE(f->txtName->isReadOnly());
    // The successor can be chosen only once a valid last day stands in the field.
    EXPECT_TRUE(f->cboMwStNachfolger->Gesperrt());

    f->txtGueltigBis->setText(QStringLiteral("31.12.26"));
    // Leaving the field does two things: it writes the year out in full, "31.12.26" becoming
    // "31.12.2026", and it unlocks the successor combo. Setting the text alone does neither.
    verlassen(f->txtGueltigBis);
    EXPECT_EQ(f->txtGueltigBis->text(), "31.12.2026");
    EXPECT_FALSE(f->cboMwStNachfolger->Gesperrt());
    f->cboMwStNachfolger->setEditText(QStringLiteral("19"));
    f->cmdSpeichern_Click();
    // The save is silent when it succeeds, so any message here would be a refusal.
    EXPECT_TRUE(antworten->shown().isEmpty());

    EXPECT_EQ(db::Field(feld(QStringLiteral("GUeltigBis"), 1)).toDate(), QDate(2026, 12, 31));
    EXPECT_EQ(feld(QStringLiteral("IDNachfolger"), 1).toInt(), 2);
    EXPECT_EQ(db::Field(feld(QStringLiteral("GUeltigseit"), 2)).toDate(), QDate(2027, 1, 1));
    EXPECT_FALSE(db::Field(feld(QStringLiteral("Standard"), 2)).toBool());   // A's flag, B's cleared
    // The grid names the successor by its rate, 19, not by its key 2.
    EXPECT_EQ(f->ctrflexMwSt->item(0, 4)->text(), "19");
    EXPECT_EQ(f->ctrflexMwSt->item(0, 2)->text(), "31.12.2026");
    EXPECT_FALSE(f->Ungespeichert());

    // Reopened in the same run, the editor shows the rate chosen last.
    f->ctrflexMwSt->setCurrentCell(1, 1);
    EXPECT_EQ(f->txtID->text(), "2");
    // The second window is a new object, so the key 2 it shows must have been kept outside the
    // first one.
    f->close();
    EXPECT_EQ(oeffnen()->txtID->text(), "2");
}

// An end date without a successor is not kept as unsaved input: after the message the fields are
// emptied as for a new rate, and rate 1 stays as it was stored.
TEST_F(MwSttest, GueltigBisOhneNachfolgerBeginntNeueZeileOhneZuSpeichern)
{
    satz(1, 16, true);
    auto f = oeffnen();
    f->txtGueltigBis->setText(QStringLiteral("31.12.2026"));
    f->cmdSpeichern_Click();
    EXPECT_EQ(letzte().text, kOhneNachfolger);
    EXPECT_TRUE(f->txtID->text().isEmpty());
    EXPECT_TRUE(f->txtGueltigBis->text().isEmpty());
    // The rate field is writable again and the key is empty, so what is typed next belongs to a
    // new rate and not to rate 1.
    EXPECT_FALSE(f->txtName->isReadOnly());
    EXPECT_FALSE(f->chStandard->isChecked());
    EXPECT_FALSE(f->Ungespeichert());
    EXPECT_TRUE(feld(QStringLiteral("GUeltigBis"), 1).isNull());
}

// The stored chain is 1 to 2 to 3. Choosing "16" for rate 3 would close the ring 3, 1, 2, 3, and
// choosing "20" would make it its own successor; both get the same message. "17" is no stored
// rate, and 31.02. is no day.
TEST_F(MwSttest, NachfolgerBrauchtLetztenTagUndDarfKeinenKreisSchliessen)
{
    satz(1, 16, false, 2, QDate(2026, 12, 31));
    satz(2, 19, false, 3, QDate(2030, 12, 31));
    satz(3, 20);
    struct Fall {
        qint32 id;
        const char* bis;
        const char* nachfolger;
        QString meldung;
    } faelle[] = {
        {3, "", "16", QStringLiteral("Bitte geben Sie den letzten gültigen Tag des alten MwSt-Satzes ein.")},
        {3, "31.12.2040", "20",
         QStringLiteral("Ein MwSt-Satz kann nicht sein eigener Nachfolger sein, auch nicht über andere Nachfolger.")},
        {3, "31.12.2040", "16",
         QStringLiteral("Ein MwSt-Satz kann nicht sein eigener Nachfolger sein, auch nicht über andere Nachfolger.")},
        {3, "31.12.2040", "17", QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste.")},
        {3, "31.02.2041", "16", QStringLiteral("Bitte überprüfen Sie das Datum.")},
    };
    auto f = oeffnen();
    for (const Fall& fall : faelle) {
        // A refused save keeps its input, so from the second round on loading a row asks first. In
        // the first round nothing is unsaved and no reply is needed.
        if (f->Ungespeichert())
            antworten->reply(MsgResult::No);   // the question before the next row
        f->DatenuebergabeMwSt(fall.id);
        // The text is set without leaving the field, so an impossible day gets as far as the check
        // in the save itself.
        f->txtGueltigBis->setText(QString::fromUtf8(fall.bis));
        f->cboMwStNachfolger->setEditText(QString::fromUtf8(fall.nachfolger));
        f->cmdSpeichern_Click();
        EXPECT_EQ(letzte().text, fall.meldung) << fall.bis << " " << fall.nachfolger;
        EXPECT_TRUE(f->Ungespeichert());
        EXPECT_TRUE(feld(QStringLiteral("IDNachfolger"), 3).isNull());
    }

    // Leaving the field with an impossible day refuses it at once.
    auto g = oeffnen();
    g->DatenuebergabeMwSt(3);
    g->txtGueltigBis->setText(QStringLiteral("31.02.2027"));
    verlassen(g->txtGueltigBis);
    EXPECT_EQ(letzte().text, "Bitte überprüfen Sie das Datum.");
    // The refused day counts as no last day, so the successor stays locked.
    EXPECT_TRUE(g->cboMwStNachfolger->Gesperrt());
}

TEST_F(MwSttest, NeueSaetzeLeereTabelleSchluesselNullDannHoechsterPlusEins)
{
    auto f = oeffnen();
    EXPECT_EQ(f->ctrflexMwSt->rowCount(), 0);
    // With no rate loaded, delete ends without a question or a message.
    f->cmdLoeschen_Click();
    EXPECT_TRUE(antworten->shown().isEmpty());

    f->CmdNeueDaten_Click();
    f->txtName->setText(QStringLiteral("16.5"));
    f->chStandard->setChecked(true);
    f->cmdSpeichern_Click();
    EXPECT_TRUE(antworten->shown().isEmpty());
    // The first key is -1 + 1 = 0. Zero is therefore a real key, and a new rate is recognised by
    // an empty txtID, not by 0.
    EXPECT_DOUBLE_EQ(feld(QStringLiteral("Steuersatz"), 0).toDouble(), 16.5);
    EXPECT_TRUE(db::Field(feld(QStringLiteral("Standard"), 0)).toBool());
    EXPECT_TRUE(feld(QStringLiteral("GUeltigseit"), 0).isNull());
    EXPECT_EQ(f->txtID->text(), "0");
    EXPECT_TRUE(f->txtName->isReadOnly());

    // A text the rate cannot be: the German refusal, nothing stored, the
    // input kept; the next new rate still gets the next key.
    f->CmdNeueDaten_Click();
    f->txtName->setText(QStringLiteral("1,2,3"));
    f->cmdSpeichern_Click();
    EXPECT_EQ(letzte().text, "Bitte geben Sie in das Feld 'MwSt-Satz' eine Zahl von 0 bis 100 ein.");
    EXPECT_TRUE(f->Ungespeichert());
    EXPECT_TRUE(f->txtID->text().isEmpty());
    f->txtName->setText(QStringLiteral("7"));
    f->cmdSpeichern_Click();
    // The refused attempt used up no key: the second stored rate gets 0 + 1 = 1.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSteuerschluessel")), 2);
    EXPECT_DOUBLE_EQ(feld(QStringLiteral("Steuersatz"), 1).toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(feld(QStringLiteral("Steuersatz"), 0).toDouble(), 16.5);

    // A typed rate alone counts as a change: closing asks.
    f->CmdNeueDaten_Click();
    f->txtName->setText(QStringLiteral("5"));
    antworten->reply(MsgResult::Cancel);
    f->close();
    EXPECT_EQ(letzte().text, "Änderungen oder neue Daten speichern?");
    EXPECT_TRUE(f->isVisible());
    f->txtName->clear();
    f->close();   // all fields blank: no question
    EXPECT_FALSE(f->isVisible());
}

// Keys 1 and 4 leave a gap on purpose: a new rate takes the highest key plus one, 5, and does not
// fill in 2. The item makes rate 4 one that is in use.
TEST_F(MwSttest, KombiEnterEntfernenAendernVerlassen)
{
    satz(1, 16);
    satz(4, 19);
    lokal->execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, IDSteuerschlüssel) VALUES (1, 'Tee', 4)"));
    auto f = oeffnen();
    MwStAuswahl* c = f->cboMwStNachfolger;
    // The combo is locked while no last day is entered, so it is unlocked directly here to test it
    // alone.
    c->GesperrtSetzen(false);
    // The combo lists the highest rate first, while the grid starts with the lowest.
    EXPECT_EQ(liste(*c), (QStringList{"19", "16"}));

    // The cases build on each other, so their order matters: "17" stores key 5, and only then does
    // "16.5" get key 6. "16,0" is matched by its number, not its text, and so finds the stored 16.
    struct Fall {
        const char* text;
        std::optional<qint32> neu;   // the key of an added row
        std::optional<qint32> gebunden;
    } faelle[] = {
        {"17", 5, 5},                 // LetzteNummer + 1
        {"16,0", std::nullopt, 1},    // a stored rate: only selected
        {"16.5", 6, 6},
        {"", std::nullopt, std::nullopt},
    };
    for (const Fall& fall : faelle) {
        const qint64 vorher = zahl(QStringLiteral("SELECT COUNT(*) FROM tbSteuerschluessel"));
        c->setEditText(QString::fromUtf8(fall.text));
        taste(c, Qt::Key_Return);
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSteuerschluessel")), vorher + (fall.neu ? 1 : 0))
            << fall.text;
        EXPECT_EQ(c->Schluessel(), fall.gebunden) << fall.text;
    }
    EXPECT_DOUBLE_EQ(feld(QStringLiteral("Steuersatz"), 5).toDouble(), 17.0);
    EXPECT_DOUBLE_EQ(feld(QStringLiteral("Steuersatz"), 6).toDouble(), 16.5);
    EXPECT_EQ(liste(*c), (QStringList{"19", "17", "16,5", "16"}));
    EXPECT_EQ(f->ctrflexMwSt->rowCount(), 2);   // the grid is not read again
    EXPECT_TRUE(antworten->shown().isEmpty());

    // F3: a leading number of 0 changes nothing; "7,5" changes the rate in place.
    c->setEditText(QStringLiteral("17"));
    antworten->replyInput(QStringLiteral("0,5"));
    taste(c, Qt::Key_F3);
    EXPECT_EQ(letzte().caption, "Steuersatz ändern");
    EXPECT_DOUBLE_EQ(feld(QStringLiteral("Steuersatz"), 5).toDouble(), 17.0);
    antworten->replyInput(QStringLiteral("7,5"));
    taste(c, Qt::Key_F3);
    EXPECT_DOUBLE_EQ(feld(QStringLiteral("Steuersatz"), 5).toDouble(), 7.5);
    EXPECT_EQ(c->currentText(), "7,5");
    // The change is made in the same row, so the key stays 5 and whatever names the rate by its
    // key now means 7,5.
    EXPECT_EQ(c->Schluessel(), 5);

    // F2: refused while an item stores the rate, else removed after the question.
    c->setEditText(QStringLiteral("19"));
    antworten->reply(MsgResult::Yes);
    taste(c, Qt::Key_F2);
    EXPECT_EQ(letzte().text, "Der Eintrag kann nicht entfernt werden. Er ist noch in Gebrauch.");
    // Even with Yes as the reply the row stays, because the item inserted at the start stores key
    // 4.
    EXPECT_TRUE(feld(QStringLiteral("Steuersatz"), 4).isValid());
    c->setEditText(QStringLiteral("7,5"));
    antworten->reply(MsgResult::Yes);
    taste(c, Qt::Key_F2);
    EXPECT_EQ(letzte().caption, "Listeneinträge löschen");
    EXPECT_FALSE(feld(QStringLiteral("Steuersatz"), 5).isValid());
    EXPECT_EQ(liste(*c), (QStringList{"19", "16,5", "16"}));

    // Leaving: a text that is no stored rate keeps the focus; empty is allowed.
    c->setEditText(QStringLiteral("17"));
    EXPECT_FALSE(c->Verlassen());
    EXPECT_EQ(letzte().text, "Bitte wählen Sie einen Eintrag aus der Liste.");
    c->setEditText(QString());
    // Counting the messages before the call shows that leaving with an empty text raises none.
    const auto gezeigt = antworten->shown().size();
    EXPECT_TRUE(c->Verlassen());
    EXPECT_EQ(c->Schluessel(), std::nullopt);
    EXPECT_EQ(antworten->shown().size(), gezeigt);

    // A locked combo adds nothing.
    c->GesperrtSetzen(true);
    c->setEditText(QStringLiteral("33"));
    taste(c, Qt::Key_Return);
    // The lookup by rate finds no key, so 33 was not stored.
    EXPECT_FALSE(MwStSchluesselZuSatz(*lokal, 33).has_value());
}

// Run by the test below in a process of its own: adds one rate.
TEST(KindprozessMwSt, Anfuegen)
{
    // Without this variable the test skips itself, so an ordinary run of all tests adds no rate
    // here.
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    auto db = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(lokal), databasePassword());
    // The wait stands after the opening of the database and directly before the insert, so
    // differences in opening time do not pull the two inserts apart.
    GemeinsamerStart();
    // The test that starts this process looks for the name "schluessel" in the output. If the two
    // names differ, it finds no value and fails.
    std::printf("schluessel=%d\n", MwStSatzAnfuegen(*db, qEnvironmentVariable("KV_TEST_SATZ").toDouble()));
    // The handle is given up before the workspace closes its databases.
    db.reset();
    db::Workspace::instance().closeAll();
}

TEST_F(MwSttest, ZweiArbeitsplaetzeFuegenGleichzeitigSaetzeAn)
{
    satz(1, 16);
    // Each process gets its own rate through the environment, while both work on the same
    // database.
    const auto satzUmgebung = [](const char* s) { return Umgebung{{QStringLiteral("KV_TEST_SATZ"), QString::fromLatin1(s)}}; };
    QList<int> schluessel;
    for (const auto& p : ArbeitsplaetzeStarten(QStringLiteral("KindprozessMwSt.Anfuegen"), pfade.link,
                                               {satzUmgebung("17"), satzUmgebung("18")})) {
        const QString wert = Wert(Ausgabe(*p), QStringLiteral("schluessel"));
        ASSERT_FALSE(wert.isNull());
        schluessel << wert.toInt();
    }
    // Either process may come first, so the keys are sorted before they are compared.
    std::sort(schluessel.begin(), schluessel.end());
    // The highest stored key is 1, so the two inserts must get 2 and 3. Had both read the same
    // highest key, they would both have tried 2.
    EXPECT_EQ(schluessel, (QList<int>{2, 3}));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSteuerschluessel")), 3);
}

} // namespace

// A save writes only the fields its user changed against the loaded rate:
// another workstation's change to another field stays (and the successor
// follows it), one to the same field or the rate deleted since refuses the
// save, and nothing is written then.
TEST_F(MwSttest, SpeichernGegenDenGeladenenSatz)
{
    // A second handle on the same database plays the other workstation, so its writes reach the
    // table without the open window knowing.
    const db::DatabasePtr dort = db::Workspace::instance().openLinkDatabase(pfade.link, kv::databasePassword());
    struct Fall {
        const char* name;
        const char* dortSql;   // the other workstation's write to rate 1 after the load
        const char* meldung;   // begin of the message, empty: saved
        int nachfolger;        // rate 1's successor afterwards, -1: rate 1 is gone
        bool standard1, standard2;
    };
    // In the first case the window was loaded with the standard flag off and the other workstation
    // then sets it. Rate 1 keeps it and rate 2 receives it too, so the successor follows the
    // stored row and not the loaded one. In the second case both sides changed the successor, and
    // the 3 written first remains.
    const Fall faelle[] = {
        {"anderes Feld", "UPDATE tbSteuerschluessel SET Standard = 1 WHERE IDSteuerschluessel = 1", "", 2, true,
         true},
        {"gleiches Feld", "UPDATE tbSteuerschluessel SET IDNachfolger = 3 WHERE IDSteuerschluessel = 1",
         "Der MwSt-Satz wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die Sie hier "
         "auch geändert haben: Nachfolgender MwSt-Satz.",
         3, false, false},
        {"gelöscht", "DELETE FROM tbSteuerschluessel WHERE IDSteuerschluessel = 1",
         "Der MwSt-Satz wurde inzwischen an einem anderen Arbeitsplatz gelöscht.", -1, false, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Each round changes or deletes rate 1, so the table is built anew for the next.
        lokal->execute(QStringLiteral("DELETE FROM tbSteuerschluessel"));
        satz(1, 16);
        satz(2, 19);
        satz(3, 20);
        // The remembered key is cleared so that the window opens on the first grid row, rate 1,
        // and not on a rate remembered from an earlier window.
        Prog().MwStVorgabeID = 0;
        auto f = oeffnen();
        ASSERT_EQ(f->txtID->text(), "1");
        // This write must come after the window has loaded rate 1 and before the save; earlier,
        // the window would simply load the new state and there would be no conflict.
        dort->execute(QString::fromUtf8(fall.dortSql));
        // Messages of earlier rounds stay in the list, so the check needs the count from before
        // this save.
        const qsizetype vorher = antworten->shown().size();
        f->txtGueltigBis->setText(QStringLiteral("31.12.2026"));
        verlassen(f->txtGueltigBis);
        f->cboMwStNachfolger->setEditText(QStringLiteral("19"));
        f->cmdSpeichern_Click();
        GespeichertOderAbgewiesen(*f, vorher, fall.meldung);
        if (fall.nachfolger < 0) {
            // Not brought back as a new rate by the save.
            EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSteuerschluessel")), 2);
            continue;
        }
        EXPECT_EQ(feld(QStringLiteral("IDNachfolger"), 1).toInt(), fall.nachfolger);
        EXPECT_EQ(db::Field(feld(QStringLiteral("Standard"), 1)).toBool(), fall.standard1);
        EXPECT_EQ(db::Field(feld(QStringLiteral("Standard"), 2)).toBool(), fall.standard2);
    }
}
