// The display, colours and texts tabs of the settings dialog and its
// laundry, meal and currency fields: what loading shows and writes, the
// handlers of their controls, and the laundry and currency savers.
#include "common/Ladefunktionen.h"
#include "settings/Tabdaten.h"
#include "tests/settings/Parametertest.h"

#include <QKeyEvent>

using namespace kv;

namespace {

// Sends a key press straight to the widget, whether or not it has the focus. sendEvent delivers
// before it returns, so the handlers have run when the caller checks the result.
void tippe(QWidget* w, QChar c)
{
    // The key code is 0 and the character is carried in the event's text alone. A handler that
    // tests key() would not see it; one that reads text() does.
    QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &druck);
}

// Plays the user leaving a field by sending a FocusOut. The focus itself does not move, so the
// test needs no active window and can leave the same field twice in a row.
void registerVerlassen(QWidget* w)
{
    QFocusEvent aus(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &aus);
}

} // namespace

// ------------------------------------------------------------ display tab

TEST_F(Parametertest, AnzeigeZeigtDieTageDesBildschirmsUndDieVorgaben)
{
    // Set before the dialog opens, because loading derives the largest number of days from the
    // screen size. This size gives 65.
    BildschirmgroesseVorgeben(QSizeF(19200, 14400));
    // 40 days and weekday 0. The saver stores the list index plus one, so 0 matches no entry of
    // the list and Montag is shown.
    kvtest::parameterZeile(*arbeitsplatz, QStringLiteral("Zeitdarstellung"), {QStringLiteral("40"), QStringLiteral("0")});
    Prog().MwStSatz = 19;
    frmParameter& f = oeffnen();
    EXPECT_EQ(f.MaxPlanTage, 65);
    // The list runs from 28 to 64 with both ends included, which makes 37 entries and stops one
    // below the maximum of 65. ASSERT, because the next checks index into the list.
    ASSERT_EQ(f.cboTage->count(), 64 - 28 + 1);
    EXPECT_EQ(f.cboTage->itemText(0), "28");
    EXPECT_EQ(f.cboTage->itemText(f.cboTage->count() - 1), "64");
    EXPECT_EQ(f.cboTage->currentText(), "40");
    EXPECT_EQ(f.cboWochentag->currentText(), "Montag");
    // No workstation row 'Räumlichkeiten': 320 high, 10 shown.
    EXPECT_EQ(f.cboHoehe->currentText(), "320");
    EXPECT_EQ(f.txtDarstellen->text(), "10");
    EXPECT_EQ(f.fldAnzZimmer->text(), "12");
    EXPECT_EQ(f.txtErsterTag->text(), "60");
    EXPECT_EQ(f.txtMWST->text(), "19");
}

TEST_F(Parametertest, KastenhoeheWirdBeimVerlassenBegrenzt)
{
    frmParameter& f = oeffnen();
    // The limits are 290 and 420: 250 is raised, 500 is lowered, 360 lies between them and stays.
    // An empty field becomes the default 320, not the lower limit.
    for (auto [eingabe, danach] : {std::pair{"250", "290"}, std::pair{"500", "420"}, std::pair{"", "320"},
                                   std::pair{"360", "360"}}) {
        f.cboHoehe->setEditText(QString::fromUtf8(eingabe));
        // setEditText sends no focus event, so the correction needs this one. It goes to the line
        // edit inside the combo box, not to the box.
        registerVerlassen(f.cboHoehe->lineEdit());
        EXPECT_EQ(f.cboHoehe->currentText(), QString::fromUtf8(danach)) << eingabe;
    }
    // Only digits are typed.
    f.cboHoehe->setEditText(QStringLiteral("3"));
    // Puts the cursor behind the 3, so that the accepted 4 gives 34 and not 43.
    f.cboHoehe->lineEdit()->setCursorPosition(1);
    tippe(f.cboHoehe->lineEdit(), u'x');
    tippe(f.cboHoehe->lineEdit(), u'4');
    EXPECT_EQ(f.cboHoehe->currentText(), "34");
}

TEST_F(Parametertest, TagesauswahlAusDerListeAendertDasErgebnisNicht)
{
    frmParameter& f = oeffnen();
    f.cboTage->setCurrentIndex(3);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal is
    // sent by hand.
    emit f.cboTage->activated(3);
    EXPECT_EQ(Prog().ParameterErgebnis, 0);
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
    // A typed digit sets the result to 2, while the choice from the list above left it at 0 and
    // only enabled Apply.
    tippe(f.cboTage->lineEdit(), u'3');
    EXPECT_EQ(Prog().ParameterErgebnis, 2);
}

TEST_F(Parametertest, ZimmerzahlPrueftDieGrenzeUndSetztDasLetzteZimmer)
{
    QString letztes;
    // Set before the dialog opens, since loading already calls it. The lambda writes into a local
    // of this test, so the local must outlive every call.
    Fenster().LetztesZimmerSetzen = [&](const QString& t) { letztes = t; };
    frmParameter& f = oeffnen();
    ASSERT_EQ(Prog().ZimmerSichtbar, 10);
    EXPECT_EQ(letztes, "10");   // the loaded count of 12 is more than the 10 shown
    // Emptied so that the check after the refused inputs can tell that the callback did not run
    // for them.
    letztes.clear();

    // 75 is over the limit of 70. The message comes while the text changes, the text stays as
    // typed and Apply is not enabled.
    f.fldAnzZimmer->setText(QStringLiteral("75"));
    EXPECT_EQ(antworten->shown().last().text, "Die maximale Einstellung an dieser Stelle beträgt 70.");
    EXPECT_EQ(antworten->shown().last().style.icon, MsgIcon::Exclamation);
    EXPECT_FALSE(antworten->shown().last().caption.has_value());
    EXPECT_EQ(f.fldAnzZimmer->text(), "75");
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    // An empty field is not a count: Apply stays off and the last room is not set.
    f.fldAnzZimmer->clear();
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    EXPECT_TRUE(letztes.isEmpty());

    // With 10 rooms shown, a count above 10 gives 10 as the last one; otherwise it is the count
    // plus one. So 12 gives 10, 10 gives 11 and 5 gives 6.
    for (auto [zahl, erwartet] : {std::pair{"12", "10"}, std::pair{"10", "11"}, std::pair{"5", "6"}}) {
        f.fldAnzZimmer->setText(QString::fromUtf8(zahl));
        EXPECT_EQ(letztes, QString::fromUtf8(erwartet)) << zahl;
    }
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
}

// ------------------------------------------------------------ colours tab

TEST_F(Parametertest, FarbenFuellenDieWochenendfarbenUndZeigenArtenNachDemNamen)
{
    // Three colours and nothing in F10 and F11: loading has to fill in the two weekend colours and
    // write them to the row, as the next queries check.
    kvtest::parameterZeile(*lokal, QStringLiteral("Farben"),
                           {QStringLiteral("8388613"), QStringLiteral("16742405"), QStringLiteral("0")});
    frmParameter& f = oeffnen(1);
    EXPECT_EQ(text(QStringLiteral("SELECT F10 FROM tblParameter WHERE Satz = 'Farben'")), "12336193");
    EXPECT_EQ(text(QStringLiteral("SELECT F11 FROM tblParameter WHERE Satz = 'Farben'")), "10362403");
    // The index of a colour field is its column number less one, so fields 9 and 10 show F10 and
    // F11.
    EXPECT_EQ(frmParameter::Farbe(f.fldColor[9]), 12336193);
    EXPECT_EQ(frmParameter::Farbe(f.fldColor[10]), 10362403);
    // Kind 2 has colour 0 but a name: shown.
    EXPECT_FALSE(f.optBelArt[2]->isHidden());
    EXPECT_EQ(f.optBelArt[2]->text(), "Doppel");
    EXPECT_TRUE(f.optBelArt[3]->isHidden());
    EXPECT_TRUE(f.optBelArt[0]->isChecked());
    EXPECT_EQ(Prog().Belegungsarten[1], "Einzel");

    // Without names the colour decides.
    lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Belegungsarten'"));
    frmParameter& g = oeffnen(1);
    EXPECT_TRUE(g.optBelArt[2]->isHidden());
    EXPECT_FALSE(g.optBelArt[1]->isHidden());
}

TEST_F(Parametertest, ArtHinzufuegenUndEntfernen)
{
    // Five names fill kinds 0 to 4, so the next kind added is number 5 and its proposed name is
    // Bezeichnung5.
    kvtest::parameterZeile(*lokal, QStringLiteral("Belegungsarten"),
                           {QStringLiteral("Frei"), QStringLiteral("Einzel"), QStringLiteral("Doppel"),
                            QStringLiteral("Drei"), QStringLiteral("Vier")});
    frmParameter& f = oeffnen(1);
    antworten->replyInput(QStringLiteral("Ferienwohnung Nord;x"));   // ';' after the 15th character
    f.cmdAddTyp->click();
    const auto& frage = antworten->shown().last();
    EXPECT_EQ(frage.defaultText, "Bezeichnung5");
    EXPECT_EQ(frage.caption, std::optional<QString>("Neuer Belegungstyp"));
    EXPECT_FALSE(f.optBelArt[5]->isHidden());
    // The name is cut to 15 characters, which also drops the semicolon of the input. The button
    // shows only the first 12 of them.
    EXPECT_EQ(Prog().Belegungsarten[5], "Ferienwohnung N");
    EXPECT_EQ(f.optBelArt[5]->text(), "Ferienwohnun");
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());

    // ';' within the first 15: the message, and the question again.
    antworten->replyInput(QStringLiteral("a;b")).replyInput(QStringLiteral("Suite"));
    f.cmdAddTyp->click();
    EXPECT_TRUE(antworten->shownTexts().contains("Bitte verwenden Sie in der Bezeichnung kein Semikolon ';'."));
    EXPECT_EQ(f.optBelArt[6]->text(), "Suite");

    // Cancel: the kind is hidden again, Apply as it was.
    f.cmdUebernehmen->setEnabled(false);
    antworten->cancelInput();
    f.cmdAddTyp->click();
    EXPECT_TRUE(f.optBelArt[7]->isHidden());
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());

    // Kinds 7 and 8 are the last two. With kind 8 in use there is no room for another, so the add
    // button goes off.
    antworten->replyInput(QStringLiteral("Sieben")).replyInput(QStringLiteral("Acht"));
    f.cmdAddTyp->click();
    f.cmdAddTyp->click();
    EXPECT_FALSE(f.cmdAddTyp->isEnabled());

    // Eight clicks take away kinds 8 down to 1; k only counts them. Kind 0 is still there and goes
    // with the click after the loop.
    for (int k = 8; k >= 1; --k)
        f.cmdSubTyp->click();
    EXPECT_TRUE(f.cmdAddTyp->isEnabled());
    EXPECT_FALSE(f.optBelArt[0]->isHidden());
    f.cmdSubTyp->click();
    EXPECT_TRUE(f.optBelArt[0]->isHidden());
    EXPECT_TRUE(Prog().Belegungsarten[0].isEmpty());
    // Apply is switched off first to show that a click with no kind left to remove still enables
    // it.
    f.cmdUebernehmen->setEnabled(false);
    f.cmdSubTyp->click();
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
}

TEST_F(Parametertest, FarbwahlAbgebrochenBehaeltDieFarbe)
{
    kvtest::parameterZeile(*lokal, QStringLiteral("Farben"),
                           {QStringLiteral("8388613"), QStringLiteral("16742405"), QStringLiteral("16762112")});
    frmParameter& f = oeffnen(1);
    // A cancelled colour dialog keeps the old colour but enables Apply all the same. The dialog
    // had been opened with the field's current colour.
    antworten->cancelColour();
    f.cmdFarbeEinstellen[1]->click();
    EXPECT_EQ(frmParameter::Farbe(f.fldColor[1]), 16742405);
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
    EXPECT_EQ(antworten->shown().last().colour, 16742405u);
    antworten->replyColour(255);
    f.cmdFarbeEinstellen[1]->click();
    EXPECT_EQ(frmParameter::Farbe(f.fldColor[1]), 255);
}

TEST_F(Parametertest, StandardeinstellungenNurNachJa)
{
    frmParameter& f = oeffnen();
    // No leaves the dialog open and the rows as they are. Yes, further down, closes it.
    antworten->reply(MsgResult::No);
    f.cmdStandard->click();
    EXPECT_EQ(antworten->shown().last().text, "Sollen die aktuellen Einstellungen gelöscht werden?");
    EXPECT_EQ(antworten->shown().last().style, MsgButtons::YesNo | MsgIcon::Critical);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(text(QStringLiteral("SELECT F3 FROM tblParameter WHERE Satz = 'Belegungsarten'")), "Doppel");

    // Added to show that the reset leaves the room count in its row, while the colours row is
    // there again or still there after it.
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("12")});
    antworten->reply(MsgResult::Yes);
    f.cmdStandard->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(text(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Räumlichkeiten'")), "12");
    EXPECT_GT(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = 'Farben'")).toInt(), 0);
}

TEST_F(Parametertest, StandardzeilenNurWennSieFehlen)
{
    lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz IN ('Farben', 'Belegungsarten')"));
    EXPECT_FALSE(BelegungsartenVorhanden(*lokal));
    StandardZeilenAnlegen(*lokal);
    EXPECT_TRUE(BelegungsartenVorhanden(*lokal));
    EXPECT_EQ(text(QStringLiteral("SELECT F1 || '/' || F2 || '/' || F3 FROM tblParameter WHERE Satz = 'Farben'")),
              "8388613/16742405/16762112");
    // A colour differing from the defaults, so that a second call which overwrote the row would
    // show. The count below checks that it adds no second row of names either.
    kvtest::parameterZeile(*lokal, QStringLiteral("Farben"), {QStringLiteral("1")});
    StandardZeilenAnlegen(*lokal);
    EXPECT_EQ(text(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Farben'")), "1");
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = 'Belegungsarten'")).toInt(),
              1);
}

// -------------------------------------------------------------- texts tab

TEST_F(Parametertest, TexteLadenNachGenauemSchluessel)
{
    // This lambda hides the fixture's text() within the test, so the query further down goes
    // through scalar().
    auto text = [&](const QString& k, const QVariant& v) {
        lokal->execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES (?, ?)"), {k, v});
    };
    text(QStringLiteral("Absender1"), QStringLiteral("Pension Sonne"));
    // A null text is shown as an empty field.
    text(QStringLiteral("Absender2"), QVariant());
    text(QStringLiteral("Absender3"), QStringLiteral("Seeweg 1"));
    // Differs from Absender1 only in its case and is inserted later. The field must still show
    // Pension Sonne, so keys are compared with their case.
    text(QStringLiteral("absender1"), QStringLiteral("klein"));
    // The fourth sender line shows the block Bank, not this one, which is why the check below
    // expects Sparkasse.
    text(QStringLiteral("Absender4"), QStringLiteral("alt"));
    text(QStringLiteral("Bank"), QStringLiteral("Sparkasse"));
    // Two rows with the same key: the field shows the text of the later one.
    text(QStringLiteral("Internet"), QStringLiteral("erst"));
    text(QStringLiteral("Internet"), QStringLiteral("www.sonne.de"));
    frmParameter& f = oeffnen(2);
    EXPECT_EQ(f.fldAbsender1->text(), "Pension Sonne");
    EXPECT_EQ(f.fldAbsender2->text(), "");
    EXPECT_EQ(f.fldAbsender3->text(), "Seeweg 1");
    EXPECT_EQ(f.fldAbsender4->text(), "Sparkasse");
    EXPECT_EQ(f.fldInternet->text(), "www.sonne.de");
    // No row 'mitAdresse': created with "0", "mit Absender".
    EXPECT_TRUE(f.optAbsender[0]->isChecked());
    EXPECT_EQ(arbeitsplatz->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'mitAdresse'")).toString(),
              "0");

    // Both a 1 and a blank value choose the second button. The first one was chosen above for the
    // 0 written in place of a missing row.
    for (const QString& wert : {QStringLiteral("1"), QString()}) {
        kvtest::parameterZeile(*arbeitsplatz, QStringLiteral("mitAdresse"), {wert});
        frmParameter& g = oeffnen(2);
        EXPECT_TRUE(g.optAbsender[1]->isChecked()) << wert.toStdString();
        EXPECT_FALSE(g.optAbsender[0]->isChecked());
    }
}

TEST_F(Parametertest, AbsenderzeilenNehmenKeineTrennzeichen)
{
    frmParameter& f = oeffnen(2);
    f.fldAbsender3->setText(QStringLiteral("Weg"));
    for (QChar c : {u'\'', u'~', u';'})
        tippe(f.fldAbsender3, c);
    EXPECT_EQ(f.fldAbsender3->text(), "Weg");
    f.fldBrieftext->setText(QStringLiteral("Gute Reise"));
    // The letter text also refuses the double quote, which a sender line takes.
    tippe(f.fldBrieftext, u'"');
    EXPECT_EQ(f.fldBrieftext->text(), "Gute Reise");
    f.fldAbsender1->setText(QStringLiteral("Haus \"Sonne"));
    // Leaving the line closes an open quotation mark: one mark gets a second at the end. With two
    // marks the next leaving adds nothing.
    registerVerlassen(f.fldAbsender1);
    EXPECT_EQ(f.fldAbsender1->text(), "Haus \"Sonne\"");
    registerVerlassen(f.fldAbsender1);
    EXPECT_EQ(f.fldAbsender1->text(), "Haus \"Sonne\"");
}

// ------------------------------------------------ laundry, meals, currency

TEST_F(Parametertest, WaescheZeileWirdAngelegtUndGelesen)
{
    frmParameter& f = oeffnen();
    // In SQL a null makes the whole || expression null. F9 is null in a new row, so it is left out
    // here and checked on its own.
    EXPECT_EQ(text(QStringLiteral("SELECT F1 || '|' || F2 || '|' || F3 || '|' || F4 || '|' || F5 || '|' || F6 || "
                                  "'|' || F7 || '|' || F8 FROM tblParameter WHERE Satz = 'Wäsche'")),
              "Handtücher|3|Bettwäsche|5|1|0|0|true");
    EXPECT_TRUE(lokal->scalar(QStringLiteral("SELECT F9 FROM tblParameter WHERE Satz = 'Wäsche'")).isNull());
    EXPECT_EQ(f.txtWaesche1->text(), "7");
    EXPECT_EQ(f.txtWaesche2->text(), "3");

    struct Fall {
        QString f6, f8;
        bool mittag;
        int maus;
    };
    // First case: an empty F6 means no lunch, and WAHR chooses the first mouse button option
    // whatever its case. Second case: 1 means lunch, and false chooses the other option.
    for (const Fall& fall : {Fall{"", "WAHR", false, 0}, Fall{"1", "false", true, 1}}) {
        kvtest::parameterZeile(*lokal, QStringLiteral("Wäsche"),
                               {QStringLiteral("Laken"), QStringLiteral("4"), QStringLiteral("Decken"),
                                QStringLiteral("9"), QStringLiteral("0"), fall.f6, QStringLiteral("1"), fall.f8,
                                QString()});
        frmParameter& g = oeffnen();
        EXPECT_EQ(g.txtWaesche1_Bez->text(), "Laken");
        EXPECT_EQ(g.txtWaesche2->text(), "9");
        EXPECT_FALSE(g.chFruehstueck->isChecked());
        EXPECT_EQ(g.chMittag->isChecked(), fall.mittag);
        EXPECT_TRUE(g.chAbend->isChecked());
        EXPECT_TRUE(g.opMaus[std::size_t(fall.maus)]->isChecked());
        EXPECT_FALSE(g.opMaus[std::size_t(1 - fall.maus)]->isChecked());
        // An empty F9 leaves the design's choice.
        EXPECT_TRUE(g.opZahlung[0]->isChecked());
    }
}

TEST_F(Parametertest, WaescheSpeichernSetztVorgabenEin)
{
    frmParameter& f = oeffnen();
    // The saver is called directly below, past the number check that Apply makes, so a 0 and an
    // empty field reach it. It puts in 3 and 5 and shows them.
    f.txtWaesche1->setText(QStringLiteral("0"));
    f.txtWaesche2->clear();
    // Emptied names stay empty in the dialog, but the row gets the default names.
    f.txtWaesche1_Bez->clear();
    f.txtWaesche2_Bez->clear();
    f.chMittag->setChecked(false);
    f.opMaus[0]->setChecked(true);
    f.WaescheEinstellungenSpeichern();
    EXPECT_EQ(f.txtWaesche1->text(), "3");
    EXPECT_EQ(f.txtWaesche2->text(), "5");
    EXPECT_EQ(f.txtWaesche1_Bez->text(), "");
    EXPECT_EQ(text(QStringLiteral("SELECT F1 || '|' || F2 || '|' || F3 || '|' || F4 || '|' || F5 || '|' || F6 || "
                                  "'|' || F7 || '|' || F8 || '|' || F9 FROM tblParameter WHERE Satz = 'Wäsche'")),
              "Handtücher|3|Bettwäsche|5|1|0|1|Wahr|Wahr");
    // The start-up loader reads the words back.
    const int gezeigt = antworten->shown().size();
    WaescheEinstellungenLaden();
    EXPECT_EQ(antworten->shown().size(), gezeigt);
    EXPECT_TRUE(Prog().Waesche.ZahlstatusAnzeigen);
    EXPECT_EQ(Prog().Waesche.RechteMaustaste, "Wahr");
    // The second payment option must come back as false, so that the true above is not just what
    // the loader gives for any row.
    f.opZahlung[1]->setChecked(true);
    f.WaescheEinstellungenSpeichern();
    WaescheEinstellungenLaden();
    EXPECT_FALSE(Prog().Waesche.ZahlstatusAnzeigen);
}

// The saver updates the currency row and inserts none: after the DELETE the second save leaves no
// row at all.
TEST_F(Parametertest, WaehrungNurInDieVorhandeneZeile)
{
    frmParameter& f = oeffnen();
    f.txtWaehrung->setText(QStringLiteral("CHF"));
    f.WaehrungSpeichern();
    EXPECT_EQ(text(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Währung'")), "CHF");
    lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Währung'"));
    f.txtWaehrung->setText(QStringLiteral("DM"));
    f.WaehrungSpeichern();
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = 'Währung'")).toInt(), 0);
}
