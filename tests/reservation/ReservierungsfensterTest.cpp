// The reservation editor opened headless: new from the plan's presets, a
// stored reservation, a waiting-position day, the lock, the size switch and
// the closing questions.
#include "common/Adressnamen.h"
#include "platform/Captions.h"
#include "reservation/Schluesselmodell.h"
#include "tests/reservation/Editorfixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace kv;
using namespace kv::reservierung;

using Editor = Editorfixture;

namespace {

// Collects the entries in list order, so a comparison with an expected list checks order, count
// and spelling at once. A combo box without entries gives an empty list.
QStringList Listeneintraege(const QComboBox& c)
{
    QStringList l;
    for (int i = 0; i < c.count(); ++i)
        l << c.itemText(i);
    return l;
}

// The controls of the edit lock that must all follow it.
QList<QWidget*> Sperrliste(frmReservierung& f)
{
    // These are plain pointers into f and hold only as long as that form lives; after another
    // editor is opened the list has to be built again. A control newly put under the lock must be
    // added here too, or the test for settled reservations does not notice when it stays free.
    return {f.cboGastNeu, f.cboAdrRechnung, f.fldZimmer, f.cboArt, f.fldVon, f.fldBis, f.txtWE, f.txtWG,
            f.fldAnzahlGaeste, f.txtResDatum, f.txtAnz_Kinder, f.chFix, f.chFruehstueck, f.chMittag, f.chAbend,
            f.txtBeNummer_eigen, f.fldWaesche1, f.fldWaesche2, f.fldInfo, f.fldKuerzel, f.cboTarif, f.fldPreis,
            f.cmdAuswahl, f.cmdReservieren, f.cmdZu, f.cmdBestVorschau, f.cmdLoeschen, f.cmdWarten,
            f.cmdSaisonpreis};
}

// The control's own enabled state (a control inside the disabled extra
// frame of the small form keeps its own state).
bool aktiv(const QWidget* w)
{
    // Qt sets this attribute on a widget that was disabled itself, while isEnabled() is also false
    // when only a parent is disabled. With isEnabled() a control in the disabled frame would look
    // locked even when the edit lock had left it free.
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

} // namespace

// The presets travel through the shared program state and the static call record, so both must be
// filled before Laden() builds the form. The checks then compare what the form made of them:
// dates, room, tariff, kind, lists and colours.
TEST_F(Editor, NeueReservierungAusDemPlan)
{
    Programmzustand& P = Prog();
    P.NeueReservierung = true;
    P.VorgabeVon = QDate(2025, 8, 14);
    P.VorgabeBis = QDate(2025, 8, 14);
    P.AktuelleBelegungsart = 2;
    // The call record is static and outlives a form. It is cleared first so that an id or an
    // address left by an earlier opening cannot mix with the room set on the next line.
    frmReservierung::Aufruf = {};
    frmReservierung::Aufruf.lnIDzimmer = 3;
    form.reset(frmReservierung::Laden());
    ASSERT_TRUE(form);
    frmReservierung& f = *form;

    EXPECT_TRUE(P.ReservierungGeoeffnet);
    // Arrival and departure were both preset to 14.08., which would be a stay without a night.
    // Loading moves the departure on by one day and writes the 15th back into the program state,
    // not just into the box.
    EXPECT_EQ(P.VorgabeBis, QDate(2025, 8, 15));
    EXPECT_EQ(f.fldVon->text(), QStringLiteral("14.08.2025"));
    EXPECT_EQ(f.fldBis->text(), QStringLiteral("15.08.2025"));
    EXPECT_EQ(f.fldCheckDatum->text(), QStringLiteral("14.08.2025"));
    // The call names the room by its id, the box shows its number: id 3 appears as 103.
    EXPECT_EQ(f.fldZimmer->currentText(), QStringLiteral("103"));
    EXPECT_EQ(f.fldAnzahlGaeste->text(), QStringLiteral("2"));
    EXPECT_EQ(f.cboTarif->currentText(), QStringLiteral("55,00"));
    EXPECT_EQ(f.fldID->text(), QStringLiteral("0"));
    EXPECT_EQ(f.txtResDatum->text(), QStringLiteral("01.08.25"));
    // The box shows a two-digit year, which cannot tell one century from another. The full date is
    // therefore kept in the property "Datum", and both must agree with the fixture's current day.
    EXPECT_EQ(f.txtResDatum->property("Datum").toDate(), heute);
    EXPECT_EQ(frmReservierung::Farbe(f.fldKuerzel), FarbeHellrot);
    EXPECT_FALSE(f.cmdLoeschen->isEnabled());
    // Booking kinds count from 1 in the order of the list compared further down: 1 Privat, 2
    // Geschäft, 3 Angebot, 4 Gruppe. The preset 2 therefore selects the second entry, which has
    // index 1 in the combo box.
    EXPECT_EQ(f.cboArt->currentText(), QStringLiteral("Geschäft"));
    EXPECT_TRUE(f.chFruehstueck->isChecked());
    EXPECT_EQ(f.fldWaesche2->text(), QStringLiteral("7"));
    EXPECT_EQ(f.lbWaesche1->text(), QStringLiteral("Handtücher"));
    EXPECT_EQ(f.frPreise->title(), QStringLiteral("Preise in €"));
    EXPECT_EQ(f.Aenderung->text(), QStringLiteral("Nein"));
    // The nine rooms only: neither the waiting position nor a stale entry.
    QStringList zimmer;
    // Builds the numbers 101 to 109 in ascending order; the comparison fails on an additional
    // entry as well as on a missing or misplaced one.
    for (int i = 1; i <= 9; ++i)
        zimmer << QString::number(100 + i);
    EXPECT_EQ(Listeneintraege(*f.fldZimmer), zimmer);
    EXPECT_EQ(Listeneintraege(*f.cboTarif), P.TarifListe);
    EXPECT_EQ(Listeneintraege(*f.cboArt),
              (QStringList{QStringLiteral("Privat"), QStringLiteral("Geschäft"), QStringLiteral("Angebot"),
                           QStringLiteral("Gruppe")}));
    // The address combos read no address list at open: each reads a
    // window of the name index when an address is chosen or its list
    // opened.
    ASSERT_NE(qobject_cast<Adressauswahl*>(f.cboGastNeu), nullptr);
    ASSERT_NE(qobject_cast<Adressauswahl*>(f.cboAdrRechnung), nullptr);
    EXPECT_EQ(f.cboGastNeu->count(), 0);
    EXPECT_EQ(f.cboAdrRechnung->count(), 0);
    // Opening the list is what fills it: the count goes from 0 to 3. Nothing is chosen by that, so
    // the bound key must still be empty afterwards.
    f.cboAdrRechnung->showPopup();
    EXPECT_EQ(f.cboAdrRechnung->count(), 3);
    EXPECT_EQ(BoundText(*f.cboAdrRechnung), "");
    f.cboAdrRechnung->hidePopup();
    // Design salutations stay while tbAnreden is empty.
    EXPECT_EQ(Listeneintraege(*f.txtAnrede).size(), 4);
}

// Here the call carries an address but no room. The guest count then stands at 0 and the tariff
// stays empty, where the test above, called with room 3, got 2 and 55,00. Kind 3 is the offer,
// which changes the captions of two buttons.
TEST_F(Editor, NeueReservierungOhneZimmerAlsAngebotMitAdresse)
{
    Programmzustand& P = Prog();
    P.NeueReservierung = true;
    P.VorgabeVon = QDate(2025, 8, 20);
    P.VorgabeBis = QDate(2025, 8, 22);
    P.AktuelleBelegungsart = 3;
    frmReservierung::Aufruf = {};
    frmReservierung::Aufruf.IDAdresseVorgabe = qint32(adresse("Zorn"));
    form.reset(frmReservierung::Laden());
    ASSERT_TRUE(form);
    frmReservierung& f = *form;
    EXPECT_TRUE(f.fldZimmer->currentText().isEmpty());
    EXPECT_EQ(f.fldAnzahlGaeste->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.cboTarif->currentText().isEmpty());
    // The ampersand is Qt's mark for the shortcut letter and is part of what text() returns, so
    // the expected captions have to contain it.
    EXPECT_EQ(f.cmdBestVorschau->text(), QStringLiteral("Angebot (ein&f.)"));
    EXPECT_EQ(f.cmdRechnung->text(), QStringLiteral("&Angebot"));
    EXPECT_EQ(f.cboGastNeu->currentText(), QStringLiteral("Zorn"));
    // The visible name alone does not prove a choice, since the box is editable and can hold typed
    // text. The bound key shows that the address itself was selected.
    EXPECT_EQ(BoundText(*f.cboGastNeu), QString::number(adresse("Zorn")));
}

// Every field of a stored reservation, and the empty values when opening
// and after a move.
TEST_F(Editor, GespeicherteReservierungJedesFeld)
{
    const qint32 voll = speichern(QStringLiteral("Berg01_09-21_09"));
    const qint32 leer = speichernLeer(QStringLiteral("Adler01_10-03_10"));
    // One row per field: how to read it, what the full reservation shows, and what the empty one
    // shows when opened directly or reached by moving. The last two are kept apart because the
    // ways differ: an empty guest count shows 1 on opening but nothing after a move.
    struct Fall {
        const char* feld;
        std::function<QString(frmReservierung&)> lesen;
        const char* voll;
        const char* leerBeimOeffnen;
        const char* leerNachBewegen;
    };
    // Turns a pointer to a member into a reader that takes the form as its argument. No row of the
    // table is tied to one form, so the same table serves the three openings below.
    auto text = [](QLineEdit* frmReservierung::*e) {
        return [e](frmReservierung& f) { return (f.*e)->text(); };
    };
    // Check boxes are read as "1" or "0" so that they fit the same text comparison as the other
    // fields.
    auto kasten = [](QCheckBox* frmReservierung::*c) {
        return [c](frmReservierung& f) { return (f.*c)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    };
    // The texts follow from the stored values: 01.09. to 21.09. gives 20 nights, and a price of
    // 1234.5 appears as 1.234,50. The check date is the departure for the stay that is checked in
    // and the arrival for the other one. The names in the first column label a failure, and
    // fldResTage is also looked up by its name below.
    const std::vector<Fall> faelle = {
        {"fldZimmer", [](frmReservierung& f) { return f.fldZimmer->currentText(); }, "104", "105", "105"},
        {"fldVon", text(&frmReservierung::fldVon), "01.09.2025", "01.10.2025", "01.10.2025"},
        {"fldBis", text(&frmReservierung::fldBis), "21.09.2025", "03.10.2025", "03.10.2025"},
        {"cboArt", [](frmReservierung& f) { return f.cboArt->currentText(); }, "Geschäft", "Privat", "Privat"},
        {"cboGastNeu", [](frmReservierung& f) { return f.cboGastNeu->currentText(); }, "Berg", "Adler", "Adler"},
        {"cboAdrRechnung", [](frmReservierung& f) { return f.cboAdrRechnung->currentText(); },
         "Zorn, Anna, 12345 Ort", "", ""},
        {"cboTarif", [](frmReservierung& f) { return f.cboTarif->currentText(); }, "61,75", "0,00", "0,00"},
        {"fldResTage", text(&frmReservierung::fldResTage), "20", "", "20"},  // Null leaves the box as it was
        {"fldPreis", text(&frmReservierung::fldPreis), "1.234,50", "0,00", "0,00"},
        {"txtWE", text(&frmReservierung::txtWE), "Eva", "", ""},
        {"txtWG", text(&frmReservierung::txtWG), "Max", "", ""},
        {"fldInfo", [](frmReservierung& f) { return f.fldInfo->toPlainText(); }, "Balkon", "", ""},
        {"fldWäsche1", text(&frmReservierung::fldWaesche1), "4", "2", "2"},
        {"fldWäsche2", text(&frmReservierung::fldWaesche2), "8", "5", "5"},
        {"chFrühstück", kasten(&frmReservierung::chFruehstueck), "1", "0", "0"},
        {"chMittag", kasten(&frmReservierung::chMittag), "0", "0", "0"},
        {"chAbend", kasten(&frmReservierung::chAbend), "1", "0", "0"},
        {"txtAlter", text(&frmReservierung::txtAlter), "4, 7", "", ""},
        {"txtBeNummer", text(&frmReservierung::txtBeNummer), "17", "", ""},
        {"txtBeNummer_eigen", text(&frmReservierung::txtBeNummer_eigen), "R-2025-17", "", ""},
        {"fldAnzahlGäste", text(&frmReservierung::fldAnzahlGaeste), "3", "1", ""},
        {"txtResDatum", text(&frmReservierung::txtResDatum), "05.03.25", "", ""},
        {"txtAnz_Kinder", text(&frmReservierung::txtAnz_Kinder), "2", "0", "0"},
        {"chFix", kasten(&frmReservierung::chFix), "1", "0", "0"},
        {"fldKürzel", text(&frmReservierung::fldKuerzel), "Berg01_09-21_09", "Adler01_10-03_10",
         "Adler01_10-03_10"},
        {"lbChecked", [](frmReservierung& f) { return f.lbChecked->text(); }, "&Checked in", "&Checked out",
         "&Checked out"},
        {"fldCheckDatum", text(&frmReservierung::fldCheckDatum), "21.09.2025", "01.10.2025", "01.10.2025"},
    };

    frmReservierung* f = oeffnen(voll);
    ASSERT_TRUE(f);
    for (const Fall& c : faelle)
        EXPECT_EQ(c.lesen(*f), QString::fromUtf8(c.voll)) << c.feld << " gespeichert";
    EXPECT_EQ(f->fldID->text(), QString::number(voll));
    EXPECT_EQ(frmReservierung::Farbe(f->lbChecked), FarbeGruen);
    EXPECT_EQ(frmReservierung::Farbe(f->cmdHeute), FarbeGruen);
    EXPECT_EQ(frmReservierung::Farbe(f->fldKuerzel), FarbeGruen);
    EXPECT_EQ(f->Aenderung->text(), QStringLiteral("Nein"));
    EXPECT_EQ(f->AdressAenderung->text(), QStringLiteral("Nein"));
    EXPECT_EQ(f->cmdBestVorschau->text(), QStringLiteral("Bestätigung (ein&f.)"));

    f = oeffnen(leer);
    ASSERT_TRUE(f);
    for (const Fall& c : faelle) {
        // Null does not touch this box, so its text on opening is not compared. The conversion to
        // std::string makes the test compare the characters; two const char pointers would be
        // compared by address.
        if (std::string(c.feld) == "fldResTage")
            continue;
        EXPECT_EQ(c.lesen(*f), QString::fromUtf8(c.leerBeimOeffnen)) << c.feld << " leer beim Öffnen";
    }
    EXPECT_EQ(frmReservierung::Farbe(f->lbChecked), FarbeHellrot);

    // After a move from the full one to the empty one.
    f = oeffnen(0, QStringLiteral("%1,%2").arg(voll).arg(leer));
    ASSERT_TRUE(f);
    // The form was opened on the full reservation and now shows the empty one in the same boxes.
    // Whatever the move fails to clear would show here as a value of the first row; only the
    // length of stay, 20, is expected to remain.
    f->cmdNaechster_Click();
    for (const Fall& c : faelle)
        EXPECT_EQ(c.lesen(*f), QString::fromUtf8(c.leerNachBewegen)) << c.feld << " leer nach dem Blättern";
    EXPECT_TRUE(antworten->shown().isEmpty());
}

TEST_F(Editor, WartepositionZeigtKeinZimmerUndAngebotsknoepfe)
{
    const qint32 id = speichern(QStringLiteral("Berg01_09-21_09"), 10);
    // In this column 1 marks a reservation as being in the waiting position; the row still exists
    // and opens normally. The stored kind is not an offer, so the offer captions checked below
    // come from the waiting position and not from the kind.
    db->execute(QStringLiteral("UPDATE tblBelegung SET Gelöscht = 1 WHERE ID = ?"), {id});
    frmReservierung* f = oeffnen(id);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->fldZimmer->currentText().isEmpty());
    EXPECT_EQ(f->cmdBestVorschau->text(), QStringLiteral("Angebot (ein&f.)"));
    EXPECT_EQ(f->cmdRechnung->text(), QStringLiteral("&Angebot"));
}

TEST_F(Editor, GeloeschteReservierungKehrtSofortZurueck)
{
    Prog().NeueReservierung = false;
    Prog().LetzteBelegungID = 55;
    ReservierungsAufruf a;
    // No reservation with this id has been stored, so the load finds nothing. Zeigen() must then
    // return by itself, with the open flag down and the call record cleared for the next caller.
    a.lnIdBelegung = 4711;
    // No dialog and no message is scripted: showing either fails the test.
    frmReservierung::Zeigen(a);
    EXPECT_TRUE(antworten->shown().isEmpty());
    EXPECT_FALSE(Prog().ReservierungGeoeffnet);
    EXPECT_EQ(frmReservierung::Aufruf.lnIdBelegung, 0);
}

// One reservation on the waiting position's day: the title counts it in the
// singular.
TEST_F(Editor, WartepositionstagMitEinerReservierung)
{
    const qint32 a = speichern(QStringLiteral("Berg01_09-21_09"), 10);
    // The day in the title comes from this preset and not from the stay, which begins on 01.09.
    // and would give another date.
    Prog().VorgabeVon = Prog().VorgabeBis = QDate(2025, 9, 3);
    frmReservierung* f = oeffnen(a, QString::number(a));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Warteposition für den 03.09.2025 (1 vorläufige Reservierung)"));
}

TEST_F(Editor, WartepositionstagMitDreiReservierungen)
{
    const qint32 a = speichern(QStringLiteral("Berg01_09-21_09"), 10);
    const qint32 b = speichernLeer(QStringLiteral("Adler01_10-03_10"), 10);
    const qint32 c = speichern(QStringLiteral("Zorn01_09-21_09"), 10, 4);
    Prog().VorgabeVon = Prog().VorgabeBis = QDate(2025, 9, 3);
    // The list handed over decides which rows can be paged and counted. Adler's stay in October
    // does not touch 03.09., yet it counts as one of the three.
    frmReservierung* f = oeffnen(a, QStringLiteral("%1,%2,%3").arg(a).arg(b).arg(c));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Warteposition für den 03.09.2025 (3 vorläufige Reservierungen)"));
    EXPECT_TRUE(f->IstGross());  // whatever ResGroesse ("klein") says
    // isHidden() asks whether the button itself was hidden. isVisible() would also be false while
    // the form is not on the screen and would prove nothing here.
    for (QPushButton* k : {f->cmdErster, f->cmdVoriger, f->cmdNaechster, f->cmdLetzter})
        EXPECT_FALSE(k->isHidden());

    auto kuerzel = [f] { return f->fldKuerzel->text(); };
    f->cmdNaechster_Click();
    f->cmdNaechster_Click();
    EXPECT_EQ(kuerzel(), QStringLiteral("Zorn01_09-21_09"));
    EXPECT_EQ(f->cboArt->currentText(), QStringLiteral("Gruppe"));
    // Next on the last row: nothing changes, a typed change still counts.
    f->fldInfo->setPlainText(QStringLiteral("geändert"));
    // This step leaves the last row without loading another, so the boxes keep what they show. The
    // position now stands behind the end, which is why the later Previous arrives at the third row
    // and not at the second.
    f->cmdNaechster_Click();
    EXPECT_EQ(f->fldInfo->toPlainText(), QStringLiteral("geändert"));
    EXPECT_EQ(f->Aenderung->text(), QStringLiteral("Ja"));
    // A second Next resets the marks; Previous shows the third row again.
    f->cmdNaechster_Click();
    EXPECT_EQ(f->Aenderung->text(), QStringLiteral("Nein"));
    f->cmdVoriger_Click();
    EXPECT_EQ(kuerzel(), QStringLiteral("Zorn01_09-21_09"));
    // The row was read again on the way back: the typed text is gone and the stored remark is
    // shown.
    EXPECT_EQ(f->fldInfo->toPlainText(), QStringLiteral("Balkon"));
    f->cmdVoriger_Click();
    f->cmdVoriger_Click();
    EXPECT_EQ(kuerzel(), QStringLiteral("Berg01_09-21_09"));
    // Previous on the first row changes nothing; Next shows the first again.
    f->cmdVoriger_Click();
    EXPECT_EQ(kuerzel(), QStringLiteral("Berg01_09-21_09"));
    // The position may stand one step outside the list. From the first row, position 0, Previous
    // goes to -1 while Berg stays displayed; Next returns to 0 and shows Berg again, and only a
    // second Next reaches Adler.
    EXPECT_EQ(f->Position(), -1);
    f->cmdNaechster_Click();
    EXPECT_EQ(kuerzel(), QStringLiteral("Berg01_09-21_09"));
    f->cmdNaechster_Click();
    EXPECT_EQ(kuerzel(), QStringLiteral("Adler01_10-03_10"));
    f->cmdLetzter_Click();
    EXPECT_EQ(kuerzel(), QStringLiteral("Zorn01_09-21_09"));
    f->cmdErster_Click();
    EXPECT_EQ(kuerzel(), QStringLiteral("Berg01_09-21_09"));
    EXPECT_TRUE(antworten->shown().isEmpty());
}

// A booking kind the list does not have: the display stops there, nothing
// of the reservation shown before stays, and it cannot be saved.
TEST_F(Editor, AbgelehnterWertLeertDenRestUndSperrt)
{
    const qint32 a = speichern(QStringLiteral("Berg01_09-21_09"));
    // Stored for room 6 with kind 12, while the list of kinds ends at 4, so the value cannot be
    // selected when the row is displayed.
    const qint32 b = speichern(QStringLiteral("Zorn01_09-21_09"), 6, 12);
    frmReservierung* f = oeffnen(a, QStringLiteral("%1,%2").arg(a).arg(b));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->cmdReservieren->isEnabled());
    f->cmdNaechster_Click();  // passes without a message
    EXPECT_TRUE(antworten->shown().isEmpty());
    EXPECT_EQ(f->fldID->text(), QString::number(b));
    // The room is set before the kind and so already belongs to the new row. The fields that come
    // after the kind are emptied; otherwise the guest, key and price of Berg would stand under
    // Zorn's id and could be saved there.
    EXPECT_EQ(f->fldZimmer->currentText(), QStringLiteral("106"));
    EXPECT_EQ(f->cboArt->currentIndex(), -1);
    EXPECT_TRUE(f->cboGastNeu->currentText().isEmpty());
    EXPECT_TRUE(f->fldKuerzel->text().isEmpty());
    EXPECT_TRUE(f->fldPreis->text().isEmpty());
    EXPECT_FALSE(f->cmdReservieren->isEnabled());
    EXPECT_FALSE(f->cmdZu->isEnabled());
    // Last reports it.
    f->cmdLetzter_Click();
    // The size is asserted first because at(0) on an empty list would end the whole test program
    // instead of failing this test.
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).text, QStringLiteral("Ungültiger Eigenschaftswert"));
    // Back on a good row the reservation is free again.
    f->cmdErster_Click();
    EXPECT_TRUE(f->cmdReservieren->isEnabled());
    EXPECT_EQ(f->cboArt->currentText(), QStringLiteral("Geschäft"));

    // Opened on it: the loader reports it, the editor opens locked.
    f = oeffnen(b);
    ASSERT_TRUE(f);
    // The answerer keeps its messages across openings, so the second report is at index 1 and the
    // total is 2.
    EXPECT_EQ(antworten->shown().size(), 2);
    EXPECT_EQ(antworten->shown().at(1).text, QStringLiteral("Ungültiger Eigenschaftswert"));
    EXPECT_TRUE(f->fldKuerzel->text().isEmpty());
    EXPECT_FALSE(f->cmdReservieren->isEnabled());
}

TEST_F(Editor, AbgerechnetSperrtOffenMitRechnungAuch)
{
    const qint32 id = speichern(QStringLiteral("Berg01_09-21_09"));
    db->execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = ?"), {id});
    frmReservierung* f = oeffnen(id);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cmdAbgerechnet->text(), QStringLiteral("Abgerechnet"));
    EXPECT_EQ(frmReservierung::Farbe(f->cmdAbgerechnet), FarbeGruen);
    // aktiv() is needed here because the form opens small: its disabled extra frame would make
    // isEnabled() false for the controls inside it, whatever the lock did.
    for (QWidget* w : Sperrliste(*f))
        EXPECT_FALSE(aktiv(w)) << w->objectName().toStdString();
    EXPECT_EQ(f->cmdBezahlt->text(), QStringLiteral("Bezahlt"));
    // The large form enables the tagged controls again.
    f->cmdGroesser_Click(0);
    // The casts give the braces one common element type; without them the line edits and the
    // buttons do not form a list that the loop can deduce.
    for (QWidget* w : {static_cast<QWidget*>(f->txtWE), static_cast<QWidget*>(f->txtResDatum),
                       static_cast<QWidget*>(f->fldWaesche1), static_cast<QWidget*>(f->cmdBestVorschau),
                       static_cast<QWidget*>(f->cmdWarten)})
        EXPECT_TRUE(aktiv(w)) << w->objectName().toStdString();
    EXPECT_FALSE(aktiv(f->cmdZu));

    // Open items, but an invoice of kind "R": "&Offen", locked all the same.
    db->execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, AbgerechnetPo) VALUES (?, 'Nein')"), {id});
    db->execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IST_Rechnung, BetragBrutto) VALUES (3, 'R', 10)"));
    // This row ties the reservation to the invoice. Deleting it further down is enough to lift the
    // lock, although the invoice itself stays stored.
    db->execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, IDPostenRe, IDBelegung) "
                               "VALUES (3, 0, ?)"),
                {id});
    // The form is opened anew after each change made directly in the database, because the checks
    // are about the state found on loading.
    f = oeffnen(id);
    // The settled mark set above is still 1 in the row. The caption says open nevertheless,
    // because the reservation now has an item that is not settled.
    EXPECT_EQ(f->cmdAbgerechnet->text(), QStringLiteral("&Offen"));
    EXPECT_EQ(frmReservierung::Farbe(f->cmdAbgerechnet), FarbeHellrot);
    EXPECT_FALSE(aktiv(f->cmdZu));
    EXPECT_EQ(f->cmdBezahlt->text(), QStringLiteral("Nicht bezahlt"));

    // Without the invoice it is free, the waiting button too (not in a block).
    db->execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten"));
    f = oeffnen(id);
    EXPECT_TRUE(aktiv(f->cmdZu));
    EXPECT_TRUE(aktiv(f->cmdWarten));
    // A block member keeps the waiting button disabled.
    db->execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung) VALUES (1, ?)"), {id});
    f = oeffnen(id);
    EXPECT_EQ(frmReservierung::Farbe(f->cmdBlockbuchung), FarbeGruen);
    EXPECT_TRUE(aktiv(f->cmdZu));
    EXPECT_FALSE(aktiv(f->cmdWarten));
}

TEST_F(Editor, GroesseUndWarnung)
{
    const qint32 id = speichern(QStringLiteral("Berg01_09-21_09"));
    frmReservierung* f = oeffnen(id);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->IstGross());
    EXPECT_EQ(f->property("Breite").toInt(), 8280);
    EXPECT_EQ(f->lbWarnungSchrift->text(), QStringLiteral(" Ü b e r s c h n e i d u n g s w a r n u n g "));
    EXPECT_FALSE(f->frZusatz->isEnabled());
    EXPECT_FALSE(f->cmdAbbrechen[0]->isHidden());
    // Nothing disabled this box itself: it follows its frame, and is usable again as soon as the
    // large form enables the frame.
    EXPECT_FALSE(f->txtWE->isEnabled());
    EXPECT_FALSE(f->cmdKleiner[1]->isEnabled());
    f->cmdGroesser_Click(1);
    EXPECT_TRUE(f->IstGross());
    // The width of the large form is a sum, 6840 + 4455 + 120 = 11415, against 8280 for the small
    // one. The way back must give exactly 8280 again, so the size is set and not added to.
    EXPECT_EQ(f->property("Breite").toInt(), 6840 + 4455 + 120);
    EXPECT_EQ(f->lbWarnungSchrift->text(), QStringLiteral(" Ü b e r s c h n e i d u n g "));
    EXPECT_TRUE(f->frZusatz->isEnabled());
    EXPECT_TRUE(f->cmdAbbrechen[0]->isHidden());
    EXPECT_TRUE(f->txtWE->isEnabled());
    f->cmdKleiner_Click(0);
    EXPECT_FALSE(f->IstGross());
    EXPECT_EQ(f->property("Breite").toInt(), 8280);
    EXPECT_FALSE(f->cmdWarten->isEnabled());
}

// At the default font every caption of the editor is whole, in both form
// sizes, and a box shows its text from the start.
TEST_F(Editor, BeschriftungenSindGanz)
{
    const qint32 id = speichern(QStringLiteral("Berg01_09-21_09"));
    frmReservierung* f = oeffnen(id);
    ASSERT_TRUE(f);
    f->show();
    // The fitting has to run before the captions are measured, and again after the change of size,
    // which brings the controls of the extra frame into use.
    FitCaptions(*f);
    // Joining the cut captions makes a failure print which ones they are, where a count would only
    // say how many.
    EXPECT_EQ(CutCaptions(*f).join(u'|').toStdString(), "");
    f->cmdGroesser_Click(1);
    FitCaptions(*f);
    EXPECT_EQ(CutCaptions(*f).join(u'|').toStdString(), "");
    f->cboAdrRechnung->setEditText(QStringLiteral("Feldmann-Rosenscheidt, Jürgen, 28199 Bremen"));
    // Qt puts the cursor at the end when a text is set, and a text longer than the box then
    // scrolls so that its beginning is out of sight. Position 0 keeps the name readable.
    EXPECT_EQ(f->cboAdrRechnung->lineEdit()->cursorPosition(), 0);
}

TEST_F(Editor, SchliessenFragtNachAenderungen)
{
    const qint32 id = speichern(QStringLiteral("Berg01_09-21_09"));
    frmReservierung* f = oeffnen(id);
    ASSERT_TRUE(f);
    f->fldInfo->setPlainText(QStringLiteral("neu"));
    f->AdressAenderung->setText(QStringLiteral("Ja"));
    // Cancel keeps the window and asks nothing about the address.
    antworten->reply(MsgResult::Cancel);
    // Entladen() reports whether the form may go. The answer has to be queued before the call,
    // because the question is put and answered inside it.
    EXPECT_FALSE(f->Entladen());
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).text, QStringLiteral("Änderungen der Reservierung speichern?"));
    EXPECT_EQ(antworten->shown().at(0).caption, QStringLiteral("Kalvora"));
    EXPECT_TRUE(Prog().ReservierungGeoeffnet);
    // Yes runs the save, which refuses a guest without a country: the
    // window stays.
    antworten->reply(MsgResult::Yes);
    EXPECT_FALSE(f->Entladen());
    // The field's message is the only one: no second box.
    EXPECT_EQ(antworten->shown().at(2).text, QStringLiteral("Bitte wählen Sie ein Land aus."));
    // Counted from the start of the test: the question answered with Cancel, the question answered
    // with Yes, and the message about the country. A general failure message after the field's own
    // would make it four.
    EXPECT_EQ(antworten->shown().size(), 3);
    // No closes (the address block is locked, so no address question).
    antworten->reply(MsgResult::No);
    EXPECT_TRUE(f->Entladen());
    EXPECT_EQ(antworten->shown().size(), 4);
    EXPECT_FALSE(Prog().ReservierungGeoeffnet);
    EXPECT_EQ(Prog().LetzteBelegungID, id);

    // Discarded: closes silently, and the next opening starts without it.
    f = oeffnen(id);
    f->fldInfo->setPlainText(QStringLiteral("neu"));
    frmReservierung::ResVerwerfen = true;
    // The discard mark suppresses the question although the remark was changed, so the count stays
    // at 4. It is static, so closing must also reset it, or the next editor would lose its changes
    // without asking.
    EXPECT_TRUE(f->Entladen());
    EXPECT_EQ(antworten->shown().size(), 4);
    EXPECT_FALSE(frmReservierung::ResVerwerfen);
}

TEST_F(Editor, ZeigenModalUndHilfezeile)
{
    const qint32 id = speichern(QStringLiteral("Berg01_09-21_09"));
    Prog().NeueReservierung = false;
    ReservierungsAufruf a;
    a.lnIdBelegung = id;
    // The function takes the place of the user while the modal form is open; Zeigen() does not
    // return until it has run, so the checks inside it see the living form.
    antworten->replyDialog(
        [](QDialog& d) {
            auto& f = static_cast<frmReservierung&>(d);
            QEvent rein(QEvent::Enter);
            // Headless there is no mouse to enter the frame, so the event is sent by hand.
            // sendEvent() delivers it before returning, and the help line can be read at once.
            QCoreApplication::sendEvent(f.Frame3, &rein);
            EXPECT_TRUE(f.sspHilfe->text().startsWith(QStringLiteral("Drücken Sie die Taste 'F2'")));
            f.cmdAbbrechen_Click(0);
            return int(QDialog::Rejected);
        },
        QStringLiteral("frmReservierung"));
    frmReservierung::Zeigen(a);
    EXPECT_EQ(Prog().LetzteBelegungID, id);
    EXPECT_FALSE(Prog().ReservierungGeoeffnet);
}

// "OK" saves and closes; the closed window is taken down after the caller's
// redraw: later from the event loop when one runs, at once without one.
TEST_F(Editor, OkSpeichertUndBautDasGeschlosseneFensterNachDemNeuzeichnenAb)
{
    const qint32 id = speichern(QStringLiteral("Berg01_09-21_09"));
    ReservierungsAufruf a;
    a.lnIdBelegung = id;
    // A QPointer becomes null when its object is destroyed. That lets the test ask whether the
    // window still exists without touching freed memory.
    QPointer<frmReservierung> fenster;
    auto okKlicken = [&](QDialog& d) {
        auto& f = static_cast<frmReservierung&>(d);
        fenster = &f;
        // The save refuses a guest without a country, and the window would then stay open; the
        // country is filled in so that OK can get through.
        f.cboLand->setEditText(QStringLiteral("Deutschland"));
        f.fldInfo->setPlainText(QStringLiteral("Spätanreise"));
        f.cmdZu_Click();
        // Closed and destroyed are two steps: here the form already counts as unloaded, but the
        // object must still exist because this function and Zeigen() are still working with it.
        EXPECT_TRUE(f.IstEntladen());
        return int(QDialog::Rejected);
    };

    antworten->replyDialog(okKlicken, QStringLiteral("frmReservierung"));
    Prog().NeueReservierung = false;
    frmReservierung::Zeigen(a);
    EXPECT_TRUE(fenster.isNull());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Info FROM tblBelegung WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Spätanreise"));

    antworten->replyDialog(okKlicken, QStringLiteral("frmReservierung"));
    Prog().NeueReservierung = false;
    QEventLoop schleife;
    bool nachZeigenDa = false;
    // The timer fires only once the loop runs, so Zeigen() is called from inside an event loop,
    // which is the case where the window is to be taken down later.
    QTimer::singleShot(0, &schleife, [&] {
        frmReservierung::Zeigen(a);
        // Taken directly after Zeigen() returns and before the loop goes on: the window must still
        // exist but no longer be visible. Checked after the loop, the result would depend on
        // whether the removal had already run.
        nachZeigenDa = !fenster.isNull() && !fenster->isVisible();
        schleife.quit();
    });
    schleife.exec();
    EXPECT_TRUE(nachZeigenDa);
    QElapsedTimer frist;
    frist.start();
    // The removal needs events to be processed, so the loop keeps handling them for up to 50 ms a
    // round. The limit of 10 seconds makes a window that is never removed fail the next check
    // instead of hanging the test.
    while (!fenster.isNull() && frist.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(fenster.isNull());
    EXPECT_TRUE(antworten->shown().size() == 2) << antworten->shownTexts().join(u'|').toStdString();  // the two editors, no message
}
