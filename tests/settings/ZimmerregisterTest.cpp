// The rooms tab (one room at a time: showing, choosing, browsing, saving,
// the position check, save-and-next, season prices) and the extra-columns
// tab (browse, new, save, save-and-next, delete, colour).
#include "common/clsMWST.h"
#include "settings/Zimmerdaten.h"
#include "tests/settings/Parametertest.h"

#include <QKeyEvent>

using namespace kv;

namespace {

// Drives the parameter dialog through its widgets and checks the outcome twice, in the widgets and
// in the rows read back through lokal. The room tests go through registerAuf, which selects a
// position and turns Apply off, and mostly save with speichern; the extra-column tests open page 4
// themselves. The enabled state of cmdUebernehmen stands for unsaved changes, so tests set it by
// hand before a step that depends on it. Answers to prompts are queued in antworten before the
// click that raises them, and shown() is read afterwards.
void zimmerTaste(QWidget* w, int key)
{
    // sendEvent delivers synchronously, so the event can live on the stack and its effect is there
    // when the call returns. The event has a key code but no text.
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &druck);
}

// Gives UTF-8, so umlauts compare with the literals and a failed check prints readable text.
std::string s(const QString& t) { return t.toStdString(); }

} // namespace

class Zimmerregistertest : public Parametertest {
public:
    // Two values of the left column and one of the right.
    void zusaetze()
    {
        // ZusatzFeld is the key a room stores in Zusatz1 or Zusatz2. PG2, for example, has key 2
        // and colour 65280, and both numbers come back in the saving test. The tests call this
        // before the dialog opens.
        lokal->execute(QStringLiteral("INSERT INTO tbZusätze (ZusatzFeld, Beschriftung, Bedeutung, Farbe, Spalte) "
                                      "VALUES (1, 'PG1', 'Preisgruppe 1', 255, 1), (2, 'PG2', 'Preisgruppe 2', "
                                      "65280, 1), (3, 'SB', 'Seeblick', 16711680, 2)"));
    }
    QString feld(const QString& spalte, int position)
    {
        // A placeholder cannot stand for a column name, so the name is put into the text and the
        // position alone is bound.
        const QVariant v = lokal->scalar(
            QStringLiteral("SELECT %1 FROM tbZimmernummern WHERE Zimmernummer = ?").arg(spalte), {position});
        // Keeps Null apart from an empty text, which the tests expect in different places. A
        // position without a row reads as "<null>" too.
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    frmParameter& registerAuf(const QString& position)
    {
        frmParameter& f = oeffnen(3);
        f.PositionSetzen(position);
        // Gives each test a start without pending changes, whatever filling the widgets did to the
        // button.
        f.cmdUebernehmen->setEnabled(false);
        return f;
    }
    void speichern(frmParameter& f)
    {
        // click() does nothing on a disabled button, so Apply is switched on first, even where no
        // change has marked it.
        f.cmdUebernehmen->setEnabled(true);
        f.cmdUebernehmen->click();
    }
};

TEST_F(Zimmerregistertest, WartepositionZeigtNurNameBemerkungGaestePreisUndRaucher)
{
    zusaetze();
    // Written before the dialog opens, so that the values are there when position 13 is loaded.
    // Zusatz1 = 2 is the value the later save must not lose while its box is hidden.
    lokal->execute(QStringLiteral("UPDATE tbZimmernummern SET Zusatz1 = 2, Bemerkungen = 'warten', "
                                  "AnzahlGästeDefault = 3, PreisDefault = 1250, Raucher = 1 WHERE Zimmernummer = 13"));
    frmParameter& f = registerAuf(QStringLiteral("13"));
    EXPECT_EQ(s(f.txtAlteZimmernummer->text()), "Vorläufig");
    EXPECT_EQ(s(f.txtBemerkungen->text()), "warten");
    EXPECT_EQ(s(f.txtAnzahlG->text()), "3");
    EXPECT_EQ(s(f.txtPreis->text()), "1.250,00");
    EXPECT_TRUE(f.opRaucher[1]->isChecked());
    // isHidden() asks whether the widget itself was hidden; isVisible() would also be false when
    // just the parent is not shown. The list names its type because the widgets are of different
    // classes.
    for (QWidget* w : std::initializer_list<QWidget*>{f.txtBlockKat, f.lbBlockbuchung, f.cboSpalte1, f.txtFarbe1TEST,
                                                      f.lblSpalte1, f.cboSpalte2, f.txtFarbe2TEST, f.lblSpalte2})
        EXPECT_TRUE(w->isHidden()) << s(w->objectName());
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    // The stored left value stays, the right one stays Null.
    speichern(f);
    // The save ran with both column boxes hidden: a hidden box must neither clear a stored value
    // nor turn Null into 0.
    EXPECT_EQ(s(feld("Zusatz1", 13)), "2");
    EXPECT_EQ(s(feld("Zusatz2", 13)), "<null>");
    // A room of the house shows its block category and the columns.
    f.PositionSetzen(QStringLiteral("3"));
    // The same dialog hid these widgets for position 13, so showing a room has to bring them back.
    EXPECT_FALSE(f.txtBlockKat->isHidden());
    EXPECT_FALSE(f.cboSpalte1->isHidden());
    EXPECT_FALSE(f.cboSpalte2->isHidden());
    EXPECT_EQ(s(f.txtPreis->text()), "0,00");
    EXPECT_EQ(s(f.txtAnzahlG->text()), "1");
    EXPECT_TRUE(f.opRaucher[2]->isChecked());
    // 16777215 is the colour shown when no column value is chosen; the saving test meets it again
    // after an unknown caption.
    EXPECT_EQ(frmParameter::Farbe(f.txtFarbe1TEST), 16777215);
}

TEST_F(Zimmerregistertest, SpeichernSchreibtGaestePreisUndSpaltenwerte)
{
    zusaetze();
    frmParameter& f = registerAuf(QStringLiteral("2"));
    struct Fall {
        QString gaeste, preis;
        QString gaesteDanach, gespeicherteGaeste, gespeicherterPreis;
    };
    // Input, then what the box shows and what the row holds. No guests and 0 guests both become 1,
    // an empty price becomes 0. The point groups thousands and the comma starts the decimals:
    // "1.250,00" is stored as 1250.
    const Fall faelle[] = {{"", "0,50", "1", "1", "0.5"},
                           {"0", "1.250,00", "1", "1", "1250"},
                           {"4", "", "4", "4", "0"},
                           {"2", "12,5", "2", "2", "12.5"}};
    for (const Fall& fall : faelle) {
        f.txtAnzahlG->setText(fall.gaeste);
        f.txtPreis->setText(fall.preis);
        speichern(f);
        EXPECT_EQ(s(f.txtAnzahlG->text()), s(fall.gaesteDanach));
        EXPECT_EQ(s(feld("AnzahlGästeDefault", 2)), s(fall.gespeicherteGaeste));
        EXPECT_EQ(s(feld("PreisDefault", 2)), s(fall.gespeicherterPreis));
        EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    }
    // A value chosen from the list is stored; a typed caption is none.
    f.cboSpalte1->setCurrentIndex(1);
    // cboSpalte1ID runs alongside the visible box and holds the key: the second left entry is PG2,
    // key 2.
    EXPECT_EQ(s(f.cboSpalte1ID->currentText()), "2");
    EXPECT_EQ(frmParameter::Farbe(f.txtFarbe1TEST), 65280);
    // This box lists the right column alone, so its first entry is SB with key 3, not PG1.
    f.cboSpalte2->setCurrentIndex(0);
    speichern(f);
    EXPECT_EQ(s(feld("Zusatz1", 2)), "2");
    EXPECT_EQ(s(feld("Zusatz2", 2)), "3");
    EXPECT_EQ(s(f.cboSpalte1->currentText()), "PG2");
    f.cboSpalte1->setEditText(QStringLiteral("PG9"));
    // A caption that is not in the list sets the key to 0, and a save writes that as Null, not as
    // 0.
    EXPECT_EQ(s(f.cboSpalte1ID->currentText()), "0");
    EXPECT_EQ(frmParameter::Farbe(f.txtFarbe1TEST), 16777215);
    f.cboSpalte2->setEditText(QStringLiteral("X"));
    speichern(f);
    EXPECT_EQ(s(feld("Zusatz1", 2)), "<null>");
    EXPECT_EQ(s(feld("Zusatz2", 2)), "<null>");
}

TEST_F(Zimmerregistertest, NeueBezeichnungLeerBleibtDoppeltWirdAbgewiesen)
{
    frmParameter& f = registerAuf(QStringLiteral("1"));
    // No new name: the name stays.
    f.txtBemerkungen->setText(QStringLiteral("Balkon"));
    speichern(f);
    EXPECT_EQ(s(feld("NeueNummer", 1)), "1");
    EXPECT_EQ(s(feld("Bemerkungen", 1)), "Balkon");
    EXPECT_EQ(s(f.txtAlteZimmernummer->text()), "1");
    // Blanks only: refused, nothing written.
    lokal->execute(QStringLiteral("UPDATE tbZimmernummern SET NeueNummer = '' WHERE Zimmernummer = 1"));
    // Loads the row again, so that the dialog works with the emptied name and not with the "1" it
    // read before.
    f.PositionSetzen(QStringLiteral("1"));
    f.txtNeueZimmer->setText(QStringLiteral("   "));
    f.txtBemerkungen->setText(QStringLiteral("Garten"));
    speichern(f);
    EXPECT_EQ(antworten->shown().last().text, "Das Feld 'Neue Bezeichnung' darf zum speichern nicht leer sein");
    EXPECT_EQ(antworten->shown().last().style.icon, MsgIcon::Exclamation);
    // "Balkon" comes from the first save. A refused name holds back the whole row, the remark
    // included.
    EXPECT_EQ(s(feld("Bemerkungen", 1)), "Balkon");
    // The name of another room: refused, the row and the typed values stay.
    f.txtNeueZimmer->setText(QStringLiteral("2"));
    speichern(f);
    EXPECT_EQ(antworten->shown().last().text, "Die Zimmernummer existiert bereits. Bitte korrigieren Sie den Eintrag.");
    // Empty since the UPDATE above, so neither refused name has reached the row.
    EXPECT_EQ(s(feld("NeueNummer", 1)), "");
    EXPECT_EQ(s(feld("Bemerkungen", 1)), "Balkon");
    EXPECT_EQ(s(f.txtNeueZimmer->text()), "2");
    EXPECT_EQ(s(f.txtBemerkungen->text()), "Garten");
    // A new name is stored as typed.
    f.txtNeueZimmer->setText(QStringLiteral(" Suite "));
    speichern(f);
    // Blanks around a name are kept; a name made of nothing but blanks is what gets refused.
    EXPECT_EQ(s(feld("NeueNummer", 1)), " Suite ");
    EXPECT_EQ(s(f.txtAlteZimmernummer->text()), " Suite ");
    // After a save the new name moves to the old-name box, and the input is empty for the next
    // change.
    EXPECT_EQ(s(f.txtNeueZimmer->text()), "");
}

TEST_F(Zimmerregistertest, BlaetternUndAuswahlFragenNachDenAenderungen)
{
    frmParameter& f = registerAuf(QStringLiteral("13"));
    // Next on the last, previous on the first: no other room.
    f.txtNeueZimmer->setText(QStringLiteral("x"));
    // With Apply off, browsing sees nothing to save and asks nothing. The typed "x" then serves as
    // a marker: once it is gone, the room was loaded again although the position stayed the same.
    f.cmdUebernehmen->setEnabled(false);
    f.cmdNaechsterDSBez->click();
    EXPECT_EQ(s(f.cboPosition->currentText()), "13");
    EXPECT_EQ(s(f.txtNeueZimmer->text()), "");
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    f.cmdErsterBEZ->click();
    EXPECT_EQ(s(f.cboPosition->currentText()), "1");
    f.txtNeueZimmer->setText(QStringLiteral("x"));
    f.cmdUebernehmen->setEnabled(false);
    f.cmdVorigerBEZ->click();
    EXPECT_EQ(s(f.cboPosition->currentText()), "1");
    EXPECT_EQ(s(f.txtNeueZimmer->text()), "");
    f.cmdNaechsterDSBez->click();
    EXPECT_EQ(s(f.txtAlteZimmernummer->text()), "2");
    f.cmdLetzterBez->click();
    EXPECT_EQ(s(f.txtAlteZimmernummer->text()), "Vorläufig");

    // Another position chosen with changes: OK stores them in the room
    // shown before, Cancel drops them.
    f.PositionSetzen(QStringLiteral("4"));
    f.txtBemerkungen->setText(QStringLiteral("Dusche"));
    // Queued first, because the question comes up inside setCurrentIndex.
    antworten->reply(MsgResult::OK);
    f.cboPosition->setCurrentIndex(f.cboPosition->findText(QStringLiteral("5")));
    EXPECT_EQ(antworten->shown().last().text, "Änderungen speichern?");
    EXPECT_EQ(antworten->shown().last().style, MsgButtons::OKCancel | MsgIcon::Question);
    // The box already names room 5 when the question comes, so the save has to go by the room
    // loaded before and not by the box's text.
    EXPECT_EQ(s(feld("Bemerkungen", 4)), "Dusche");
    EXPECT_EQ(s(feld("Bemerkungen", 5)), "<null>");
    EXPECT_EQ(s(f.txtAlteZimmernummer->text()), "5");
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    f.txtBemerkungen->setText(QStringLiteral("Wanne"));
    antworten->reply(MsgResult::Cancel);
    f.cboPosition->setCurrentIndex(f.cboPosition->findText(QStringLiteral("6")));
    // Cancel drops the change but not the move: room 5 stays unwritten and room 6 is shown.
    EXPECT_EQ(s(feld("Bemerkungen", 5)), "<null>");
    EXPECT_EQ(s(f.txtBemerkungen->text()), "");

    // Emptied with Delete: the room stays shown, season prices open nothing,
    // a save names no room.
    bool preise = false;
    Fenster().SaisonpreiseZeigen = [&](const QString&) { preise = true; };
    // Sent to the line edit inside the box, where keys typed into an editable combo box arrive.
    zimmerTaste(f.cboPosition->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(s(f.cboPosition->currentText()), "");
    EXPECT_EQ(s(f.txtAlteZimmernummer->text()), "6");
    f.cmdSaisonpreise->click();
    EXPECT_FALSE(preise);
    speichern(f);
    // With no position chosen the save puts 0 into the box and asks for an entry from the list.
    EXPECT_EQ(s(f.cboPosition->currentText()), "0");
    EXPECT_EQ(antworten->shown().last().text, "Bitte wählen Sie einen Eintrag aus der Liste.");
    // Typing into the position box is refused.
    QKeyEvent sieben(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    // A line edit inserts the text of a key event, so this one carries "7", unlike those from
    // zimmerTaste. An unchanged "0" then shows that the key was refused.
    QApplication::sendEvent(f.cboPosition->lineEdit(), &sieben);
    EXPECT_EQ(s(f.cboPosition->currentText()), "0");
}

TEST_F(Zimmerregistertest, PositionenOhneLueckeMitIhrenReservierungen)
{
    // The room count is set in Prog() and in the stored parameter row before the dialog opens, so
    // the two agree.
    Prog().AnzahlZimmer = 3;
    kvtest::parameterZeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("3")});
    frmParameter& f = registerAuf(QStringLiteral("1"));
    // Another workstation left a gap.
    lokal->execute(QStringLiteral("DELETE FROM tbZimmernummern"));
    for (int p : {1, 2, 4, 5}) {
        // Room and stay both carry their old position in the text, R4 for position 4, which shows
        // after renumbering where each row came from.
        lokal->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (?, ?)"),
                       {p, QStringLiteral("R%1").arg(p)});
        lokal->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Info) VALUES "
                                      "(?, '2027-05-01', '2027-05-03', ?)"),
                       {p, QStringLiteral("R%1").arg(p)});
    }
    f.PositionSetzen(QStringLiteral("1"));
    speichern(f);
    QStringList zimmer, belegung;
    lokal->forEachRow(QStringLiteral("SELECT Zimmernummer, NeueNummer FROM tbZimmernummern ORDER BY 1"), {},
                      [&](const db::Row& r) { zimmer << r.text(0) + u'=' + r.text(1); });
    lokal->forEachRow(QStringLiteral("SELECT Zimmernummer, Info FROM tblBelegung ORDER BY 1"), {},
                      [&](const db::Row& r) { belegung << r.text(0) + u'=' + r.text(1); });
    EXPECT_EQ(s(zimmer.join(u' ')), "1=R1 2=R2 3=R4 4=R5");
    // The save closed the gap: 4 became 3 and 5 became 4, in both tables. Had the rooms moved
    // alone, the stay R4, still numbered 4, would belong to room R5.
    EXPECT_EQ(s(belegung.join(u' ')), "1=R1 2=R2 3=R4 4=R5");

    // Save and next on the last row goes on with position 1.
    f.PositionsListeFuellen();
    // Position 4 is the last one after renumbering; the list was filled anew before because the
    // rows had changed beneath the open dialog.
    f.PositionSetzen(QStringLiteral("4"));
    f.cmdNaechster->click();
    EXPECT_EQ(s(f.cboPosition->currentText()), "1");
    EXPECT_EQ(s(f.txtAlteZimmernummer->text()), "R1");
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    f.cmdNaechster->click();
    EXPECT_EQ(s(f.cboPosition->currentText()), "2");
}

TEST_F(Zimmerregistertest, SaisonpreiseUndMehrwertsteuer)
{
    QString ueberschrift;
    Fenster().SaisonpreiseZeigen = [&](const QString& u) { ueberschrift = u; };
    frmParameter& f = registerAuf(QStringLiteral("12"));
    f.cmdSaisonpreise->click();
    EXPECT_EQ(Prog().PreisZimmerNummer, 12);
    EXPECT_EQ(s(ueberschrift), "Preise für Zimmer '12'");
    // The VAT editor, then today's standard rate.
    lokal->execute(QStringLiteral("DELETE FROM tbSteuerschluessel"));
    // The hook stands in for the editor and creates the rates during the click. As the table was
    // emptied before, the 16 shows that the box is read again after the editor returns.
    Fenster().MwStSaetzeZeigen = [&] { MWSTGlobal().MwStAnlegen(); };
    f.cmdMWSTAendern->click();
    EXPECT_EQ(s(f.txtMWST->text()), "16");
}

// ------------------------------------------------------------ extra columns

TEST_F(Zimmerregistertest, ZusatzspaltenBlaetternNeuUndSpeichernUndWeiter)
{
    frmParameter& f = oeffnen(4);
    // An empty table: nothing shown, Apply off.
    for (QPushButton* b : {f.cmdErster, f.cmdVoriger, f.cmdLetzter}) {
        f.cmdUebernehmen->setEnabled(false);
        b->click();
        // The three buttons differ on an empty table: First leaves the ID empty, Previous and Last
        // show 0.
        EXPECT_EQ(s(f.txtID->text()), b == f.cmdErster ? "" : "0");
        EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    }
    // A new value in each column.
    f.cmdNeu->click();
    f.txtBeschriftung->setText(QStringLiteral("PG1"));
    f.txtBedeutung->setText(QStringLiteral("Preisgruppe 1"));
    // Apply is not switched on by hand here, so storing PG1 depends on New or the typing having
    // done it.
    f.cmdUebernehmen->click();
    f.cmdNeu->click();
    f.txtBeschriftung->setText(QStringLiteral("SB"));
    // The second entry is the right column, stored as Spalte 2. PG1 left the box alone and got 1.
    f.cboSpalten->setCurrentIndex(1);
    f.cmdUebernehmen->setEnabled(true);
    f.cmdUebernehmen->click();
    QStringList werte;
    lokal->forEachRow(QStringLiteral("SELECT Beschriftung, Spalte, Farbe FROM tbZusätze ORDER BY ZusatzFeld"), {},
                      [&](const db::Row& r) { werte << r.text(0) + u'/' + r.text(1) + u'/' + r.text(2); });
    EXPECT_EQ(s(werte.join(u' ')), "PG1/1/16777215 SB/2/16777215");
    EXPECT_TRUE(Prog().EinstellungenGespeichert);

    // Next on the last: the question; No keeps it.
    antworten->reply(MsgResult::No);
    f.cmdNaechsterDS->click();
    EXPECT_EQ(antworten->shown().last().text, "Einen neuen Datensatz anlegen?");
    EXPECT_EQ(s(f.txtBeschriftung->text()), "SB");
    // Save and next there: an empty new value, no question.
    const int fragen = antworten->shown().size();
    f.cmdNaechsterZusatz->click();
    EXPECT_EQ(antworten->shown().size(), fragen);
    EXPECT_EQ(s(f.txtID->text()), "");
    EXPECT_EQ(s(f.txtBeschriftung->text()), "");
    EXPECT_EQ(s(f.cboSpalten->currentText()), "Spalte links");
    // Previous from the new value shows the last one; first by caption.
    f.cmdVoriger->click();
    // From an unsaved value Previous goes to the last stored one, not to the one before it.
    EXPECT_EQ(s(f.txtBeschriftung->text()), "SB");
    f.cmdVoriger->click();
    EXPECT_EQ(s(f.txtBeschriftung->text()), "PG1");
    f.cmdLetzter->click();
    f.cmdErster->click();
    EXPECT_EQ(s(f.txtBeschriftung->text()), "PG1");

    // The same colour, column and caption again: refused, nothing written.
    f.cmdNeu->click();
    // The caption alone makes the duplicate: a new value already starts with colour 16777215 and
    // the left column, just as PG1 was stored.
    f.txtBeschriftung->setText(QStringLiteral("PG1"));
    f.cmdUebernehmen->click();
    EXPECT_EQ(antworten->shown().last().text,
              "Es gibt bereits einen entsprechenden Eintrag.\r Ändern Sie die Farbe, die Spalte oder die Beschriftung.");
    EXPECT_EQ(antworten->shown().last().style.icon, MsgIcon::Exclamation);
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tbZusätze")).toInt(), 2);
    EXPECT_EQ(s(f.txtBeschriftung->text()), "PG1");

    // The colour dialog: Cancel changes nothing, a colour marks the change.
    f.cmdUebernehmen->setEnabled(false);
    antworten->cancelColour();
    f.cmdFarbeSpalten->click();
    EXPECT_EQ(frmParameter::Farbe(f.fldColorZusatz), 16777215);
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    antworten->replyColour(255);
    f.cmdFarbeSpalten->click();
    EXPECT_EQ(frmParameter::Farbe(f.fldColorZusatz), 255);
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
}

TEST_F(Zimmerregistertest, LoeschenNurUnbenutztUndOhneNachfrage)
{
    zusaetze();
    // Value 1 belongs to the left column but is stored in Zusatz2, so a check of Zusatz1 alone
    // would miss this use.
    lokal->execute(QStringLiteral("UPDATE tbZimmernummern SET Zusatz2 = 1 WHERE Zimmernummer = 4"));
    frmParameter& f = oeffnen(4);
    EXPECT_EQ(s(f.txtID->text()), "1");
    // Used by a room, in the other column even.
    f.cmdUebernehmen->setEnabled(true);
    f.cmdLoeschen->click();
    EXPECT_EQ(antworten->shown().last().text, "Der Datensatz kann nicht gelöscht werden. Er wird noch verwendet.");
    // A refused deletion leaves pending changes pending.
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
    // Free, with pending changes: deleted, the first shown, nothing stored
    // again and nothing asked after it.
    antworten->reply(MsgResult::No);
    f.cmdNaechsterDS->click();
    f.cmdUebernehmen->setEnabled(false);
    EXPECT_EQ(s(f.txtID->text()), "2");
    f.txtBedeutung->setText(QStringLiteral("geändert"));
    const int vorher = antworten->shown().size();
    antworten->reply(MsgResult::Yes);
    f.cmdLoeschen->click();
    // Exactly one more prompt, the deletion question: a second one would ask to save the value
    // just deleted.
    EXPECT_EQ(antworten->shown().size(), vorher + 1);
    EXPECT_EQ(antworten->shown().last().text, "Diesen Datensatz Löschen?");
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tbZusätze")).toInt(), 2);
    // An invalid variant means that no row was found, so it was value 2 that went and not another.
    EXPECT_FALSE(lokal->scalar(QStringLiteral("SELECT 1 FROM tbZusätze WHERE ZusatzFeld = 2")).isValid());
    EXPECT_EQ(s(f.txtBeschriftung->text()), "PG1");
    // If Apply stayed on, the next step could write the deleted value's text back.
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
}
