// The settings dialog's frame: opening, lists, help line, closing, the tab
// change with its snapshot, and the option groups with the renaming of a
// booking kind.
#include "platform/Captions.h"
#include "platform/ScreenFit.h"
#include "tests/settings/Parametertest.h"

#include <QScreen>
#include <QTabBar>

using namespace kv;

namespace {

// Gives the item texts in list order, so comparing the result checks order and number as well as
// content. An empty box gives an empty list.
QStringList eintraege(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

} // namespace

// ------------------------------------------------------------------ opening

// At the default font every caption and column header of the dialog is
// whole, on every tab.
TEST_F(Parametertest, BeschriftungenSindGanz)
{
    kv::frmParameter& f = oeffnen();
    for (int tab = 0; tab < f.tabParameter->count(); ++tab) {
        // The tab is made current before its captions are fitted and checked. The cut captions are
        // joined into one string, so a failure prints them all, followed by the tab index.
        f.tabParameter->setCurrentIndex(tab);
        kv::FitCaptions(f);
        EXPECT_EQ(kv::CutCaptions(f).join(u'|').toStdString(), "") << tab;
    }
}

// A new house's empty sender lines say in grey what each prints as (the
// second line, not the first, is the house's name), each whole in its field.
TEST_F(Parametertest, AbsenderzeilenSagenWasSieDrucken)
{
    // Tab 2 holds the sender lines. It is preset so that the fields belong to the shown page when
    // their widths are compared below.
    kv::frmParameter& f = oeffnen(2);
    EXPECT_TRUE(f.fldAbsender1->placeholderText().startsWith(QStringLiteral("Zusatz im Briefkopf")));
    EXPECT_TRUE(f.fldAbsender2->placeholderText().startsWith(QStringLiteral("Name des Hauses")));
    EXPECT_TRUE(f.fldAbsender3->placeholderText().startsWith(QStringLiteral("Straße und Hausnummer")));
    for (QLineEdit* e : {f.fldAbsender1, f.fldAbsender2, f.fldAbsender3, f.fldPLZ, f.fldAbsender5}) {
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        EXPECT_FALSE(e->placeholderText().isEmpty()) << e->objectName().toStdString();
        // The 10 pixels are room beyond the bare text: a hint 150 pixels wide needs a field of at
        // least 160.
        EXPECT_LE(e->fontMetrics().horizontalAdvance(e->placeholderText()) + 10, e->width())
            << e->objectName().toStdString();
    }
}

// The dialog opens whole on the screen and can be as small as a 1024×600
// screen's free area (frame and title bar included): its tabs then scroll,
// the help line and the buttons stay in sight.
TEST_F(Parametertest, PasstAufEinenKleinenBildschirm)
{
    kv::frmParameter& f = oeffnen(2);
    // Qt's size() and geometry() leave out the window frame. The frame is therefore taken off the
    // screen size here, and added to the dialog's geometry where the whole window must fit on the
    // screen.
    const QSize klein = QSize(1024, 600).shrunkBy(kv::kWindowFrame);
    EXPECT_LE(f.minimumSizeHint().width(), klein.width());
    EXPECT_LE(f.minimumSizeHint().height(), klein.height());
    EXPECT_TRUE(f.screen()->availableGeometry().contains(f.geometry().marginsAdded(kv::kWindowFrame)));
    // As large as its content asks, where the screen allows.
    EXPECT_EQ(f.size(), f.sizeHint().boundedTo(f.screen()->availableGeometry().size().shrunkBy(kv::kWindowFrame)));
    // The comparison with the size hint would also hold if the hint itself had collapsed; this
    // floor catches that.
    EXPECT_GE(f.height(), 500);
    f.resize(klein);
    // Lets pending layout work finish, so that the positions read below belong to the small size.
    QApplication::processEvents();
    for (QWidget* w : {static_cast<QWidget*>(f.cmdOK), static_cast<QWidget*>(f.cmdAbbrechen),
                       static_cast<QWidget*>(f.lbHilfe)}) {
        // A control's own position is relative to its direct parent, so its corner is mapped to
        // the dialog before the two rectangles are compared.
        const QRect platz(w->mapTo(&f, QPoint(0, 0)), w->size());
        EXPECT_TRUE(f.rect().contains(platz)) << w->objectName().toStdString();
    }
}

// All rows are written before the dialog opens, because loading is what fills the lists. Both sets
// go in unsorted, so the sorted lists expected below cannot come from the order of insertion.
TEST_F(Parametertest, OeffnetAufDemVorgewaehltenRegisterMitGefuelltenListen)
{
    lokal->execute(QStringLiteral("INSERT INTO tbKategorie (blKategorie) VALUES ('Suite'), ('Appartement'), "
                                  "('Doppelzimmer')"));
    // Only right-column values: the left column's controls are hidden.
    lokal->execute(QStringLiteral("INSERT INTO tbZusätze (Beschriftung, Bedeutung, Farbe, Spalte) VALUES "
                                  "('PG2', 'Preisgruppe 2', 255, 2), ('PG1', 'Preisgruppe 1', 65280, 2)"));
    frmParameter& f = oeffnen(2);

    EXPECT_EQ(f.tabParameter->currentIndex(), 2);
    // Filling the fields while loading must not count as an edit, so Apply is still off.
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    // No heading service is set in this test, so the default words appear. The single quotes are
    // part of the title.
    EXPECT_EQ(f.fraRaeume->title(), "'Einheiten'");
    EXPECT_EQ(f.tabParameter->tabText(3), "'Einheiten'");
    EXPECT_EQ(f.tabParameter->tabText(1), "'Belegungsart'");
    // The list follows the rows of tbZimmernummern, not the room count: SetUp sets 12 rooms but
    // writes 13 rows, the last one named 'Vorläufig'.
    QStringList positionen;
    for (int i = 1; i <= 13; ++i)
        positionen << QString::number(i);
    EXPECT_EQ(eintraege(f.cboPosition), positionen);
    EXPECT_EQ(f.cboPosition->currentText(), "1");
    EXPECT_EQ(eintraege(f.txtBlockKat), (QStringList{"Appartement", "Doppelzimmer", "Suite"}));
    // SetUp removes the file Gruppler from the program folder. Without it the category list is
    // still filled, but it stays disabled along with its label and takes the button colour as its
    // background.
    EXPECT_FALSE(f.txtBlockKat->isEnabled());
    EXPECT_FALSE(f.lbBlockbuchung->isEnabled());
    EXPECT_EQ(f.txtBlockKat->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
    // isHidden() reads the control's own state. isVisible() would also be false for a control that
    // merely sits on a tab not shown at the moment.
    EXPECT_TRUE(f.cboSpalte1->isHidden());
    EXPECT_TRUE(f.txtFarbe1TEST->isHidden());
    EXPECT_TRUE(f.lblSpalte1->isHidden());
    EXPECT_FALSE(f.cboSpalte2->isHidden());
    EXPECT_EQ(eintraege(f.cboSpalte2), (QStringList{"PG1", "PG2"}));
    EXPECT_EQ(eintraege(f.CboSpalte2ID).size(), 2);
    // The first value in caption order on the extra-columns tab.
    EXPECT_EQ(f.txtBeschriftung->text(), "PG1");
    EXPECT_EQ(f.cboSpalten->currentText(), "Spalte rechts");
    // 65280 is the colour stored with PG1, which was inserted second, so colour and caption must
    // come from the same row. PG2 would give 255.
    EXPECT_EQ(frmParameter::Farbe(f.fldColorZusatz), 65280);
    EXPECT_EQ(f.txtWaehrung->text(), "EUR");
}

// The heading services and the file must be in place before the dialog opens, since the titles and
// the state of the category list are set on loading. TearDown resets the services, and the next
// SetUp removes the file.
TEST_F(Parametertest, NenntZimmerUndBelegungsartenWieDerPlanUndKenntDasBlockprogramm)
{
    Fenster().ZimmerUeberschrift = [] { return QStringLiteral("Zimmer"); };
    Fenster().BelegungsartUeberschrift = [] { return QStringLiteral("Reservierungsart"); };
    // An empty file is enough to enable the category list; nothing is written to it.
    QFile block(programFolder() + QStringLiteral("/Gruppler"));
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    frmParameter& f = oeffnen(0);

    EXPECT_EQ(f.fraRaeume->title(), "'Zimmer'");
    EXPECT_EQ(f.tabParameter->tabText(3), "'Zimmer'");
    EXPECT_EQ(f.tabParameter->tabText(1), "'Reservierungsart'");
    EXPECT_TRUE(f.txtBlockKat->isEnabled());
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
}

TEST_F(Parametertest, LeereZimmertabelleLaesstDiePositionslisteLeer)
{
    // Removes the 13 rows SetUp wrote; the room count in Prog() stays at 12.
    lokal->execute(QStringLiteral("DELETE FROM tbZimmernummern"));
    frmParameter& f = oeffnen(0);
    EXPECT_EQ(f.cboPosition->count(), 0);
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
}

TEST_F(Parametertest, FragtOhneWaehrungszeileEinmalNachDerWaehrung)
{
    // One way of answering the question: no value in antwort stands for Cancel, which is expected
    // to store an empty currency.
    struct Fall {
        std::optional<QString> antwort;
        QString gespeichert;
    };
    for (const Fall& fall : {Fall{QStringLiteral("CHF"), QStringLiteral("CHF")}, Fall{std::nullopt, QString()}}) {
        // Both cases share one database, so the row from SetUp or from the previous pass has to go
        // first.
        lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Währung'"));
        if (fall.antwort)
            antworten->replyInput(*fall.antwort);
        else
            antworten->cancelInput();
        // The list of shown messages grows across the passes, so the count is taken relative to
        // this point: 0 in the first pass, 1 in the second.
        const int vorher = antworten->shown().size();
        oeffnen();
        // Stops the test here if nothing was asked, because last() on an empty list is not
        // allowed.
        ASSERT_EQ(antworten->shown().size(), vorher + 1);
        EXPECT_EQ(antworten->shown().last().text, "Wie lautet die aktuelle Währung?");
        EXPECT_EQ(antworten->shown().last().caption, std::optional<QString>("Pension Testhaus"));
        EXPECT_EQ(antworten->shown().last().defaultText, "");
        EXPECT_EQ(text(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Währung'")), fall.gespeichert);
        EXPECT_EQ(dialog->txtWaehrung->text(), fall.gespeichert);
        // The next opening asks nothing.
        oeffnen();
        EXPECT_EQ(antworten->shown().size(), vorher + 1);
        // An empty F1 alone would not show that a row exists. The count shows that Cancel leaves
        // one too, and that the second opening adds no other.
        EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = 'Währung'")).toInt(),
                  1);
    }
}

// ------------------------------------------------------------------ closing

TEST(TageMaximal, NachBildschirmbreiteUndZusatzspalten)
{
    // breite is the screen width, modus the setting for the extra columns, tage the expected
    // maximum number of days.
    struct Fall {
        double breite;
        int modus;
        int tage;
    };
    // The values for mode 0 fit (width - 1760) / 270, rounded: 15360 gives 50.37 and so 50, 19200
    // gives 64.59 and so 65. The other modes leave fewer days, 46 in mode 3 at width 15360.
    for (const Fall& f : {Fall{15360, 0, 50}, Fall{15360, 1, 49}, Fall{15360, 2, 49}, Fall{15360, 3, 46},
                          Fall{19200, 0, 65}, Fall{19200, 3, 60},
                          // 12.5 and 13.5 days: a half goes to the even neighbour.
                          Fall{12.5 * 270 + 1760, 0, 12}, Fall{13.5 * 270 + 1760, 0, 14}})
        EXPECT_EQ(TageMaximal(f.breite, f.modus), f.tage) << f.breite << " " << f.modus;
}

// SetUp fixes the screen width at 15360, which allows 50 days. A stored 60 is therefore cut to 50
// on closing, while 40 is below the limit and stays.
TEST_F(Parametertest, SchliessenPasstDieTageAnUndSchreibtDieBelegungsarten)
{
    struct Fall {
        QString tage;
        QString danach;
    };
    for (const Fall& fall : {Fall{"60", "50"}, Fall{"40", "40"}}) {
        kvtest::parameterZeile(*arbeitsplatz, QStringLiteral("Zeitdarstellung"), {fall.tage, QStringLiteral("2")});
        // Emptied in each pass, so closing has to create the rows rather than update them.
        lokal->execute(QStringLiteral("DELETE FROM tbBelegArten"));
        oeffnen();
        dialog->close();
        EXPECT_EQ(dialog->MaxPlanTage, 50);
        EXPECT_EQ(arbeitsplatz->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Zeitdarstellung'"))
                      .toString(),
                  fall.danach);
    }
    // The empty table got rows 0 .. 8 from the settings row.
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tbBelegArten")).toInt(), 9);
    // SetUp's settings row names three kinds, with kind k in field F(k+1): kind 2 gets 'Doppel'
    // from F3. Kinds without a name, such as 5, get an empty text.
    EXPECT_EQ(text(QStringLiteral("SELECT BelegungsArt FROM tbBelegArten WHERE BelegungsID = 2")), "Doppel");
    EXPECT_EQ(text(QStringLiteral("SELECT BelegungsArt FROM tbBelegArten WHERE BelegungsID = 5")), "");
}

TEST_F(Parametertest, SchliessenSchreibtJedenNamenAufSeineBelegungsart)
{
    // The names are padded with blanks here and are expected in tbBelegArten without them.
    kvtest::parameterZeile(*lokal, QStringLiteral("Belegungsarten"),
                           {QStringLiteral("Frei           "), QStringLiteral("Einzel         "),
                            QStringLiteral("Doppel         "), QStringLiteral("Angebot        "), QString(),
                            QString(), QString(), QString(), QString()});
    // Stored out of order, and kind 4 missing.
    for (int k : {8, 3, 0, 7, 1, 6, 2, 5})
        lokal->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, 'alt')"), {k});
    oeffnen();
    dialog->cmdOK->click();
    // Indexed by BelegungsID. If names were handed out in row order instead, 'Frei' would land on
    // kind 8, which was inserted first.
    const QStringList erwartet{"Frei", "Einzel", "Doppel", "Angebot", "", "", "", "", ""};
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(text(QStringLiteral("SELECT BelegungsArt FROM tbBelegArten WHERE BelegungsID = ?"), {k}),
                  erwartet.at(k))
            << k;
    // Eight rows were updated and the one for kind 4 was added; a second row for any kind would
    // raise the count above 9.
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tbBelegArten")).toInt(), 9);
}

TEST_F(Parametertest, SchliessenOhneNamenzeileNummeriertDieArten)
{
    // Without the names row each kind is expected to get its own number as its name, '0' to '8'.
    // Leaving by Cancel writes the kinds as well.
    lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Belegungsarten'"));
    oeffnen();
    dialog->cmdAbbrechen->click();
    EXPECT_EQ(Prog().ParameterErgebnis, 1);
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(text(QStringLiteral("SELECT BelegungsArt FROM tbBelegArten WHERE BelegungsID = ?"), {k}),
                  QString::number(k));
}

TEST_F(Parametertest, FehlerBeimSchliessenFragtObDieAnwendungEndet)
{
    // The service only records the call, so the test can tell whether the program would have
    // ended.
    bool beendet = false;
    Fenster().ProgrammBeenden = [&] { beendet = true; };
    oeffnen();
    // The workstation store is gone: closing cannot fit the day count.
    kv::db::Workspace::instance().close(pfade.sample);
    // The test's own handle is released before the file is removed, since some platforms refuse to
    // delete an open file. The link database stays open.
    arbeitsplatz.reset();
    QFile::remove(pfade.sample);
    // The answer has to be queued before close(), because the question comes up during that call.
    antworten->reply(MsgResult::Cancel);
    dialog->close();
    EXPECT_FALSE(beendet);
    ASSERT_GE(antworten->shown().size(), 2);
    // The question is the last message but one; an information message follows the Cancel. The
    // dialog closes in spite of the error.
    EXPECT_EQ(antworten->shown().at(antworten->shown().size() - 2).text, "Anwendung beenden?");
    EXPECT_EQ(antworten->shown().last().style.icon, MsgIcon::Information);
    EXPECT_FALSE(dialog->isVisible());
}

// ---------------------------------------------------------------- help line

TEST_F(Parametertest, HilfezeileZeigtDenTextDesBereichs)
{
    frmParameter& f = oeffnen();
    ueber(f.Frame4);
    EXPECT_EQ(f.lbHilfe->text(), "Stellt die Breite der Zeitleiste ein (Anzahl der Tage auf der Übersicht).");
    ueber(&f);
    EXPECT_EQ(f.lbHilfe->text(),
              "Hilfe erhalten Sie, wenn Sie die Maus über die Elemente des Formulars bewegen.");
    // An area without a help text of its own clears the line, while the bare form brings back the
    // general hint.
    ueber(f.Frame3);
    EXPECT_EQ(f.lbHilfe->text(), "");
    ueber(f.opMaus[1]);
    EXPECT_TRUE(f.lbHilfe->text().startsWith("Wählen Sie diese Option, wenn Sie mit der rechten Maustaste ein Menü"));
    // The kind buttons are on tab 1, so it is shown before the mouse moves over one of them.
    f.tabParameter->setCurrentIndex(1);
    ueber(f.optBelArt[3]);
    EXPECT_EQ(f.lbHilfe->text(), "Bezeichnung ändern mit der rechten Maustaste");
}

// --------------------------------------------------------------- tab change

TEST_F(Parametertest, VerlassenesRegisterWirdGespeichertOderZurueckgesetzt)
{
    lokal->execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES ('Absender2', 'alt')"));
    frmParameter& f = oeffnen(0);
    // No edit: no question.
    f.tabParameter->setCurrentIndex(2);
    f.tabParameter->setCurrentIndex(0);
    EXPECT_TRUE(antworten->shown().isEmpty());

    // Currency changed, No: the old text comes back.
    f.txtWaehrung->setText(QStringLiteral("DM"));
    // Changing the text is enough to enable Apply, and an enabled Apply is what makes leaving the
    // tab ask. The answer is queued first because the question comes up inside setCurrentIndex().
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
    antworten->reply(MsgResult::No);
    f.tabParameter->setCurrentIndex(2);
    EXPECT_EQ(antworten->shown().last().text, "Änderungen speichern");
    EXPECT_EQ(antworten->shown().last().style, MsgButtons::YesNo | MsgIcon::Question);
    EXPECT_FALSE(antworten->shown().last().caption.has_value());
    EXPECT_EQ(f.txtWaehrung->text(), "EUR");
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    EXPECT_FALSE(Prog().EinstellungenGespeichert);

    // Yes: the display tab goes through the apply routine.
    f.tabParameter->setCurrentIndex(0);
    f.txtWaehrung->setText(QStringLiteral("DM"));
    antworten->reply(MsgResult::Yes);
    f.tabParameter->setCurrentIndex(2);
    EXPECT_TRUE(Prog().EinstellungenGespeichert);
    EXPECT_EQ(f.txtWaehrung->text(), "DM");
    EXPECT_EQ(text(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Währung'")), "DM");
    // The room count was not edited. Its row, with the 12 from SetUp, shows that the whole apply
    // routine ran and not just the saving of the currency.
    EXPECT_EQ(text(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Räumlichkeiten'")), "12");

    // A sender line changed, Yes: the texts tab is saved by itself.
    f.fldAbsender2->setText(QStringLiteral("Am See"));
    f.txtWaehrung->setText(QStringLiteral("CHF"));   // not on the tab saved
    f.cmdUebernehmen->setEnabled(true);
    antworten->reply(MsgResult::Yes);
    f.tabParameter->setCurrentIndex(1);
    EXPECT_EQ(text(QStringLiteral("SELECT Inhalt FROM tblTexte WHERE Textbaustein = 'Absender2'")), "Am See");
    // 'CHF' stands in the field but was not stored: leaving the texts tab saves that tab's values
    // only.
    EXPECT_EQ(text(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Währung'")), "DM");
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
}

// A snapshot is taken when a tab is entered. The starting values are therefore set while tab 1 is
// shown, and tabs 0 and 2 are visited afterwards. With Apply off, these changes of tab ask
// nothing.
TEST_F(Parametertest, NeinStelltZahlenHaekchenUndOptionenWiederHer)
{
    frmParameter& f = oeffnen(1);
    f.txtWaesche1->setText(QStringLiteral("07"));
    f.chFruehstueck->setChecked(true);
    f.opMaus[1]->setChecked(true);
    f.optAbsender[0]->setChecked(true);
    f.cmdUebernehmen->setEnabled(false);   // as the loaders leave it
    f.tabParameter->setCurrentIndex(0);   // the snapshot of tab 0
    f.tabParameter->setCurrentIndex(2);   // and of tab 2
    f.tabParameter->setCurrentIndex(0);

    f.txtWaesche1->setText(QStringLiteral("9"));
    f.chFruehstueck->click();
    f.opMaus[0]->click();
    antworten->reply(MsgResult::No);
    f.tabParameter->setCurrentIndex(2);
    // The number is remembered, not the typed text, so '07' comes back as '7'.
    EXPECT_EQ(f.txtWaesche1->text(), "7");
    EXPECT_TRUE(f.chFruehstueck->isChecked());
    // Both buttons are checked: restoring one must also clear the other.
    EXPECT_TRUE(f.opMaus[1]->isChecked());
    EXPECT_FALSE(f.opMaus[0]->isChecked());

    // Tab 2 is current since the last change, so this edit is measured against its own snapshot.
    f.optAbsender[1]->click();
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
    antworten->reply(MsgResult::No);
    f.tabParameter->setCurrentIndex(0);
    EXPECT_TRUE(f.optAbsender[0]->isChecked());
    EXPECT_FALSE(f.optAbsender[1]->isChecked());
}

TEST_F(Parametertest, ZimmerregisterFolgtNurDerGespeichertenZimmerzahl)
{
    frmParameter& f = oeffnen(0);
    f.fldAnzZimmer->setText(QStringLiteral("12"));
    // The count was typed after tab 0 had been entered, so the snapshot is taken again by hand.
    // Without this, No would bring back the value from before the 12.
    f.WerteMerken(0);
    f.cmdUebernehmen->setEnabled(false);
    f.fldAnzZimmer->setText(QStringLiteral("8"));
    antworten->reply(MsgResult::No);
    f.tabParameter->setCurrentIndex(3);
    // The 12 rooms and the 'Vorläufig' row make 13 entries. The rejected 8 must reach neither the
    // room count nor the table nor the position list.
    EXPECT_EQ(Prog().AnzahlZimmer, 12);
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")).toInt(), 13);
    EXPECT_EQ(f.cboPosition->count(), 13);
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    // No puts back the remembered count.
    EXPECT_EQ(f.fldAnzZimmer->text(), "12");
}

// ------------------------------------------------------- option groups

TEST_F(Parametertest, KlickInJederOptionsgruppeMarktDasRegister)
{
    frmParameter& f = oeffnen();
    for (QRadioButton* b : {f.opMaus[0], f.opZahlung[1], f.optAbsender[1], f.opRaucher[1]}) {
        // Apply is switched off before each click, so every group has to enable it by itself.
        f.cmdUebernehmen->setEnabled(false);
        b->click();
        EXPECT_TRUE(f.cmdUebernehmen->isEnabled()) << b->objectName().toStdString();
    }
}

TEST_F(Parametertest, RechtsklickBenenntEineBelegungsartUm)
{
    frmParameter& f = oeffnen(1);
    QRadioButton* art2 = f.optBelArt[2];

    antworten->replyInput(QStringLiteral("Doppelzimmer mit Balkon"));
    klick(art2, Qt::RightButton);
    const auto& frage = antworten->shown().last();
    EXPECT_EQ(frage.caption, std::optional<QString>("Neuer Belegungstyp"));
    // Lines the box breaks: line feeds, no carriage returns.
    EXPECT_TRUE(frage.text.startsWith("Bitte geben Sie eine Bezeichnung an:\nDie Bezeichnungen 'eins'"));
    // Three line feeds make four lines.
    EXPECT_EQ(frage.text.count(u'\n'), 3);
    EXPECT_EQ(frage.text.count(u'\r'), 0);
    ASSERT_TRUE(frage.position.has_value());
    // The name is cut to 12 characters: 'Doppelzimmer mit Balkon' leaves 'Doppelzimmer'. It is
    // stored at once, without Apply, and kind 2 goes to F3 because kind 0 is in F1.
    EXPECT_EQ(art2->text(), "Doppelzimmer");
    EXPECT_EQ(text(QStringLiteral("SELECT F3 FROM tblParameter WHERE Satz = 'Belegungsarten'")), "Doppelzimmer");
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());

    antworten->replyInput(QStringLiteral("  Ferienwohnung"));
    klick(art2, Qt::RightButton);
    // Cutting comes before trimming: the first 12 characters are two blanks and 'Ferienwohn', and
    // then the blanks go. Trimming first would have left 'Ferienwohnun'.
    EXPECT_EQ(art2->text(), "Ferienwohn");

    // A semicolon, a tilde, an apostrophe: the message, and the question again.
    antworten->replyInput(QStringLiteral("a;b")).replyInput(QStringLiteral("a~b")).replyInput(QStringLiteral("a'b"));
    // The fourth answer is valid and ends the questions; a single right click uses up all four.
    antworten->replyInput(QStringLiteral("Suite"));
    klick(art2, Qt::RightButton);
    const QStringList texte = antworten->shownTexts();
    EXPECT_TRUE(texte.contains("Bitte verwenden Sie in der Bezeichnung kein Semikolon ';'."));
    EXPECT_TRUE(texte.contains("Bitte verwenden Sie in der Bezeichnung keine Tilde '~'."));
    EXPECT_TRUE(texte.contains("Bitte verwenden Sie in der Bezeichnung kein Hochkomma '''."));
    // The last entry is the repeated question, so the one before it is the message about the
    // apostrophe, shown in the default style.
    EXPECT_EQ(antworten->shown().at(antworten->shown().size() - 2).style, MsgStyle());
    EXPECT_EQ(art2->text(), "Suite");

    // A name another kind has (in any letter case): refused, and asked again.
    antworten->replyInput(QStringLiteral(" EINZEL ")).replyInput(QStringLiteral("Suite"));
    // The blanks are dropped before the comparison, which ignores case: ' EINZEL ' meets 'Einzel'
    // of kind 1. The message quotes the trimmed name as it was typed.
    klick(art2, Qt::RightButton);
    EXPECT_TRUE(antworten->shownTexts().contains(QStringLiteral(
        "Die Bezeichnung 'EINZEL' trägt schon eine andere Belegungsart. Bitte wählen Sie eine andere Bezeichnung.")));
    EXPECT_EQ(art2->text(), "Suite");
    EXPECT_EQ(f.optBelArt[1]->text(), "Einzel");

    // Cancel: nothing changes, Apply is enabled all the same.
    f.cmdUebernehmen->setEnabled(false);
    antworten->cancelInput();
    klick(art2, Qt::RightButton);
    EXPECT_EQ(art2->text(), "Suite");
    EXPECT_EQ(text(QStringLiteral("SELECT F3 FROM tblParameter WHERE Satz = 'Belegungsarten'")), "Suite");
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
}

TEST_F(Parametertest, LinksklickWaehltEineArtUndMarkt)
{
    frmParameter& f = oeffnen(1);
    // Selecting kind 0 by code gives a known start, so the click on kind 2 has a selection to
    // replace.
    f.optBelArt_Click(0);
    klick(f.optBelArt[2]);
    // All nine buttons are checked, since selecting one kind must clear the one chosen before.
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(f.optBelArt[std::size_t(k)]->isChecked(), k == 2) << k;
    EXPECT_EQ(f.GewaehlteBelegArt, 2);
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
    // Selected by code: Apply stays as it was.
    f.cmdUebernehmen->setEnabled(false);
    // The direct call moves the selection just as a click does; only the mouse click counts as an
    // edit.
    f.optBelArt_Click(1);
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    EXPECT_TRUE(f.optBelArt[1]->isChecked());
    EXPECT_FALSE(f.optBelArt[2]->isChecked());
}
