// The settings dialog's field rules: the key filters and limits (typed and
// pasted), leaving a field, the rooms-shown check, the block-booking
// categories, clearing an extra-column value, and the print-count keys.
#include "settings/Feldregeln.h"
#include "tests/settings/Parametertest.h"

#include <QClipboard>
#include <QKeyEvent>

using namespace kv;

namespace {

// Sends one key press per character with key code 0 and the character as the event's text, so a
// rule that looks at the text sees what a keyboard would deliver. sendEvent is synchronous: the
// field's text is final on return, and neither focus nor a visible window is needed.
void tippe(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &druck);
    }
}

// For keys that carry no text, such as Backspace, F2 or Return: only the key code is set, so a
// filter on characters gets an empty text here.
void taste(QWidget* w, int key)
{
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &druck);
}

// Delivers only the FocusOut event; the real focus does not move. That is enough for the rules
// that rewrite a text on leaving, but not for those that hold the focus, which the test with
// Wäsche and Preis checks with real focus changes.
void verlassen(QWidget* w)
{
    QFocusEvent aus(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &aus);
}

// Goes through the system clipboard and replaces what it held. paste() inserts at the cursor, so
// the caller places the cursor first.
void einfuegen(QLineEdit* feld, const QString& text)
{
    QApplication::clipboard()->setText(text);
    feld->paste();
}

} // namespace

TEST_F(Parametertest, FelderNehmenNurWasIhreRegelErlaubt)
{
    frmParameter& f = oeffnen(2);
    // vorher is put in with setText, then getippt is typed and eingefuegt pasted behind it, in
    // that order.
    struct Fall {
        QLineEdit* feld;
        QString vorher, getippt, eingefuegt, nachher;
    };
    // The last row shows that the filter works before the length limit: of "678;90xyz" the
    // semicolon goes first, then five characters fit behind "12345", giving "1234567890". Cut
    // first, the paste would be "678;9" and the field would end with nine characters. In the row
    // above it "A" is the tenth character and "B" is refused.
    const Fall faelle[] = {
        // Filter A: ' ~ ; dropped, typed or pasted; a double quote is taken.
        {f.fldPLZ, "", "1';~2\"", "", "12\""},
        {f.fldTelefon, "0", "", "8'9;1~", "0891"},
        {f.txtSteuernummer, "", "a;b", "", "ab"},
        {f.txtBemerkungen, "", "Bad~'", "", "Bad"},
        // Filter D: digits only.
        {f.fldDruckAnzahl, "", "3a,.-4", "", "34"},
        {f.txtAnzahlG, "", "", "1 2x", "12"},
        // What an amount holds: digits, comma, point, minus.
        {f.txtPreis, "", "12a.5x0", "", "12.50"},
        // Only ; and ~ dropped, the apostrophe taken; at most 10 characters.
        {f.txtNeueZimmer, "", "Zi'mmer;~ 1", "", "Zi'mmer 1"},
        {f.txtNeueZimmer, "123456789", "AB", "", "123456789A"},
        {f.txtNeueZimmer, "12345", "", "678;90xyz", "1234567890"},
    };
    for (const Fall& fall : faelle) {
        fall.feld->setText(fall.vorher);
        // Cursor to the end without a selection, so that keys and paste append instead of
        // replacing vorher.
        fall.feld->end(false);
        tippe(fall.feld, fall.getippt);
        if (!fall.eingefuegt.isEmpty())
            einfuegen(fall.feld, fall.eingefuegt);
        // Compared as std::string so that a failure prints readable text; the object name tells
        // which field's row failed.
        EXPECT_EQ(fall.feld->text().toStdString(), fall.nachher.toStdString())
            << fall.feld->objectName().toStdString();
    }
    // Backspace works in a number field.
    f.fldDruckAnzahl->setText(QStringLiteral("34"));
    f.fldDruckAnzahl->end(false);
    // Backspace arrives without a text, so a digits-only filter must let it through by its key and
    // not refuse it as a non-digit.
    taste(f.fldDruckAnzahl, Qt::Key_Backspace);
    EXPECT_EQ(f.fldDruckAnzahl->text(), "3");

    // A refused key changes nothing, so Apply stays off.
    f.cmdUebernehmen->setEnabled(false);
    tippe(f.fldEmail, QStringLiteral("';~"));
    EXPECT_FALSE(f.cmdUebernehmen->isEnabled());
    tippe(f.fldEmail, QStringLiteral("x"));
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());

    // The caption of an extra-column value: three characters, a fourth only
    // in place of all of them.
    f.txtBeschriftung->setText(QStringLiteral("PG1"));
    f.txtBeschriftung->end(false);
    // "PG1" already fills the three characters, so the X is refused and does not push out or
    // overwrite a character.
    tippe(f.txtBeschriftung, QStringLiteral("X"));
    EXPECT_EQ(f.txtBeschriftung->text(), "PG1");
    taste(f.txtBeschriftung, Qt::Key_Backspace);
    EXPECT_EQ(f.txtBeschriftung->text(), "PG");
    f.txtBeschriftung->setText(QStringLiteral("PG1"));
    // With everything selected the X replaces three characters, so the result is one character
    // long and within the limit.
    f.txtBeschriftung->selectAll();
    tippe(f.txtBeschriftung, QStringLiteral("X"));
    EXPECT_EQ(f.txtBeschriftung->text(), "X");
}

TEST_F(Parametertest, VerlassenSchliesstAnfuehrungszeichenUndSetztVorgaben)
{
    frmParameter& f = oeffnen(2);
    struct Fall {
        QLineEdit* feld;
        QString text, nachher;
    };
    // A text with a single double quote gets a second one at its end, while a text that already
    // holds a pair stays as it is: a"b becomes a"b", and "a" is unchanged. Empty fields differ:
    // the print count falls back to 2 and the tax field to 0, but txtErsterTag stays empty and is
    // only cut down to 255.
    const Fall faelle[] = {
        {f.fldEmail, "a\"b", "a\"b\""},
        {f.fldEmail, "\"a\"", "\"a\""},
        {f.fldInternet, "", ""},
        {f.txtBedeutung, "Zoll\"", "Zoll\"\""},
        // No room for the quote: the text stays as typed.
        {f.txtBeschriftung, "ab\"", "ab\""},
        {f.fldDruckAnzahl, "", "2"},
        {f.fldDruckAnzahl, "5", "5"},
        {f.txtErsterTag, "300", "255"},
        {f.txtErsterTag, "255", "255"},
        {f.txtErsterTag, "", ""},
        {f.txtMWST, "", "0"},
    };
    for (const Fall& fall : faelle) {
        fall.feld->setText(fall.text);
        verlassen(fall.feld);
        EXPECT_EQ(fall.feld->text().toStdString(), fall.nachher.toStdString())
            << fall.feld->objectName().toStdString();
    }
}

TEST_F(Parametertest, WaescheUndPreisHaltenDenFokusBeiFalscherEingabe)
{
    // The fields are member pointers because the table is built before a dialog exists; each case
    // opens its own and applies the pointers to it. danach is the field that takes the focus when
    // leaving passes.
    struct Fall {
        int tab;
        QLineEdit* frmParameter::*feld;
        QLineEdit* frmParameter::*danach;
        QString text;
        QString meldung;   // empty: leaving passes
    };
    const QString waesche =
        QStringLiteral("Bitte geben Sie in das Feld 'Wechsel: alle … Tage' eine ganze Zahl von 1 bis 365 ein.");
    const QString pruefen =
        QStringLiteral("Bitte geben Sie in das Feld 'Preis' eine Zahl von 0 bis 99.999.999,99 ein.");
    // Wäsche needs a whole number, so empty and 0 are both refused and 1 is the lowest that
    // passes. Preis may be empty and takes comma or point as decimal sign, but refuses two commas,
    // a comma without digits and a minus.
    const Fall faelle[] = {
        {0, &frmParameter::txtWaesche1, &frmParameter::txtDarstellen, "0", waesche},
        {0, &frmParameter::txtWaesche2, &frmParameter::txtDarstellen, "", waesche},
        {0, &frmParameter::txtWaesche1, &frmParameter::txtDarstellen, "1", ""},
        {3, &frmParameter::txtPreis, &frmParameter::txtBemerkungen, "12,50", ""},
        {3, &frmParameter::txtPreis, &frmParameter::txtBemerkungen, "12.50", ""},
        {3, &frmParameter::txtPreis, &frmParameter::txtBemerkungen, "", ""},
        {3, &frmParameter::txtPreis, &frmParameter::txtBemerkungen, "1,2,3", pruefen},
        {3, &frmParameter::txtPreis, &frmParameter::txtBemerkungen, ",", pruefen},
        // A room's price takes no sign.
        {3, &frmParameter::txtPreis, &frmParameter::txtBemerkungen, "-12,50", pruefen},
    };
    for (const Fall& fall : faelle) {
        frmParameter& f = oeffnen(fall.tab);
        // A field has the focus only in the active window, so the window is activated and the
        // pending events run before setFocus.
        f.activateWindow();
        QApplication::processEvents();
        QLineEdit* feld = f.*fall.feld;
        feld->setText(fall.text);
        feld->setFocus();
        QApplication::processEvents();
        // Without this the case could pass for the wrong reason: a field that never had the focus
        // is never left, so no rule would run.
        ASSERT_TRUE(feld->hasFocus());
        // The recorded messages add up over the cases, so each case compares with the count from
        // before its own focus change.
        const int vorher = antworten->shown().size();
        (f.*fall.danach)->setFocus();
        QApplication::processEvents();
        const bool gemeldet = antworten->shown().size() > vorher;
        EXPECT_EQ(gemeldet, !fall.meldung.isEmpty()) << fall.text.toStdString();
        if (gemeldet) {
            const auto& m = antworten->shown().last();
            EXPECT_EQ(m.text, fall.meldung);
            EXPECT_EQ(m.style.icon, MsgIcon::Exclamation);
            // Only the linen message has a caption of its own; the price message is shown without
            // one, which is recorded as an empty optional.
            EXPECT_EQ(m.caption, fall.tab == 3 ? std::optional<QString>() : std::optional<QString>("Wäsche"));
        }
        // A refused text brings the focus back to its field, an accepted one leaves it on danach,
        // so focus and message must agree.
        EXPECT_EQ(feld->hasFocus(), gemeldet) << fall.text.toStdString();
        f.cmdUebernehmen->setEnabled(false);
    }
}

TEST(ZimmerDarstellen, HoechstensDieZimmerUndWasDerBildschirmFasst)
{
    struct Fall {
        const char *darstellen, *anzahl;
        double schirm, oben, hilfe, hoehe;
        const char* ergebnis;
    };
    // (schirm − 1000) / (hoehe + 30) rows fit when every room is shown.
    const Fall faelle[] = {
        {"20", "12", 20000, 0, 0, 320, "12"},
        {"12", "12", 20000, 0, 0, 320, "12"},
        {"40", "40", 10275, 0, 0, 320, "26"},        // 26.5 rows
        {"40", "40", 10625, 0, 0, 320, "28"},        // 27.5 rows
        {"40", "40", 10975, 500, 200, 320, "26"},    // the plan's top and help line count
        {"30", "40", 10625 + 320, 0, 0, 320, "28"},  // not every room: one box less
        {"", "12", 20000, 0, 0, 320, ""},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(ZimmerDarstellenPruefen(QString::fromUtf8(f.darstellen), QString::fromUtf8(f.anzahl), f.schirm,
                                          f.oben, f.hilfe, f.hoehe),
                  f.ergebnis)
            << f.darstellen << " " << f.schirm;
}

TEST_F(Parametertest, HoehererKastenSenktDieDargestelltenZimmer)
{
    BildschirmgroesseVorgeben(QSizeF(15360, 5000));
    // With both heights at 0 only the fixed 1000 is taken off the screen height, which leaves the
    // 4000 used below.
    Fenster().Tag1Oben = [] { return 0; };
    Fenster().HilfezeileHoehe = [] { return 0; };
    frmParameter& f = oeffnen(0);
    f.cboHoehe->setEditText(QStringLiteral("290"));
    f.txtDarstellen->setText(QStringLiteral("20"));
    verlassen(f.txtDarstellen);
    // 12.5 is a half and goes to the even 12.
    EXPECT_EQ(f.txtDarstellen->text(), "12");   // 4000 / 320 = 12.5 rows
    f.cboHoehe->setEditText(QStringLiteral("420"));
    // Called directly, with no event sent to txtDarstellen: a new box height must itself recompute
    // the rooms shown. 4000 / 450 is 8.9 and rounds up to 9, so the result is rounded and not cut
    // off.
    f.cboHoehe_Validate();
    EXPECT_EQ(f.txtDarstellen->text(), "9");    // 4000 / 450
}

// ------------------------------------------------- block-booking categories

TEST_F(Parametertest, KategorienMitEnterUndF2)
{
    // The file is closed empty, so only its presence can count, and it has to be there before the
    // dialog opens.
    QFile block(programFolder() + QStringLiteral("/Gruppler"));
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    lokal->execute(QStringLiteral("INSERT INTO tbKategorie (blKategorie) VALUES ('Gruppe'), ('Suite')"));
    frmParameter& f = oeffnen(3);
    QLineEdit* k = f.txtBlockKat->lineEdit();
    // Reads the table sorted by name, whereas liste below keeps the order of the box. A new entry
    // therefore shows up in its sorted place here and at the end there.
    auto tabelle = [&] {
        QStringList l;
        lokal->forEachRow(QStringLiteral("SELECT blKategorie FROM tbKategorie ORDER BY blKategorie"), {},
                          [&](const db::Row& r) { l << r.text(0); });
        return l.join(u'|');
    };
    auto liste = [&] {
        QStringList l;
        for (int i = 0; i < f.txtBlockKat->count(); ++i)
            l << f.txtBlockKat->itemText(i);
        return l.join(u'|');
    };
    // An empty antwort means that no question may appear for this key.
    struct Fall {
        QString text;
        int taste;
        std::optional<MsgResult> antwort;
        QString tabelle, liste;
    };
    // The rows build on each other. "gruppe" adds nothing because Gruppe is there in other case,
    // and "  Neu " is stored without its blanks. "Gr*" is plain text and no pattern: it is added
    // although Gruppe would match it, and F2 on it removes neither Gr nor Gruppe. The apostrophe
    // of "Gr'" is dropped while typing. F2 on the unknown Villa does not even ask.
    const Fall faelle[] = {
        {"gruppe", Qt::Key_Return, {}, "Gruppe|Suite", "Gruppe|Suite"},
        {"  Neu ", Qt::Key_Return, {}, "Gruppe|Neu|Suite", "Gruppe|Suite|Neu"},
        {"Gr*", Qt::Key_Enter, {}, "Gr*|Gruppe|Neu|Suite", "Gruppe|Suite|Neu|Gr*"},
        {"Gr'", Qt::Key_Return, {}, "Gr|Gr*|Gruppe|Neu|Suite", "Gruppe|Suite|Neu|Gr*|Gr"},
        {"Gr*", Qt::Key_F2, MsgResult::Yes, "Gr|Gruppe|Neu|Suite", "Gruppe|Suite|Neu|Gr"},
        {"Gr", Qt::Key_F2, MsgResult::No, "Gr|Gruppe|Neu|Suite", "Gruppe|Suite|Neu|Gr"},
        {"Gruppe", Qt::Key_F2, MsgResult::Yes, "Gr|Neu|Suite", "Suite|Neu|Gr"},
        {"Villa", Qt::Key_F2, {}, "Gr|Neu|Suite", "Suite|Neu|Gr"},
        {"   ", Qt::Key_Return, {}, "Gr|Neu|Suite", "Suite|Neu|Gr"},
    };
    for (const Fall& fall : faelle) {
        k->clear();
        tippe(k, fall.text);
        const int vorher = antworten->shown().size();
        // An answer is queued only where a question is expected, so none is left over for a later
        // case.
        if (fall.antwort)
            antworten->reply(*fall.antwort);
        taste(k, fall.taste);
        EXPECT_EQ(tabelle(), fall.tabelle) << fall.text.toStdString();
        EXPECT_EQ(liste(), fall.liste) << fall.text.toStdString();
        ASSERT_EQ(antworten->shown().size(), vorher + (fall.antwort ? 1 : 0)) << fall.text.toStdString();
        if (fall.antwort) {
            EXPECT_EQ(antworten->shown().last().text, "Soll dieser Eintrag aus der Liste entfernt werden?");
            EXPECT_EQ(antworten->shown().last().caption, std::optional<QString>("Listeneinträge löschen"));
        }
    }
    // Deleted meanwhile by another workstation: the list keeps the entry.
    lokal->execute(QStringLiteral("DELETE FROM tbKategorie WHERE blKategorie = 'Neu'"));
    k->setText(QStringLiteral("Neu"));
    antworten->reply(MsgResult::Yes);
    taste(k, Qt::Key_F2);
    // The question was answered with Yes, yet the entry stays: its row was already gone, so the
    // delete removed nothing and the list is left alone.
    EXPECT_EQ(liste(), "Suite|Neu|Gr");
}

TEST_F(Parametertest, F2AufDerFarbprobeLeertDenSpaltenwert)
{
    lokal->execute(QStringLiteral("INSERT INTO tbZusätze (Beschriftung, Bedeutung, Farbe, Spalte) VALUES "
                                  "('PG1', 'Preisgruppe 1', 255, 1)"));
    frmParameter& f = oeffnen(3);
    f.cboSpalte1->setEditText(QStringLiteral("PG1"));
    f.cboSpalte1ID->setEditText(QStringLiteral("1"));
    frmParameter::FarbeSetzen(f.txtFarbe1TEST, 255);
    // Switched off so that the last check proves that F2 itself counts as a change. The emptied
    // value is ID 0, no caption and colour 16777215, which is white (0xFFFFFF).
    f.cmdUebernehmen->setEnabled(false);
    taste(f.txtFarbe1TEST, Qt::Key_F2);
    EXPECT_EQ(f.cboSpalte1ID->currentText(), "0");
    EXPECT_EQ(f.cboSpalte1->currentText(), "");
    EXPECT_EQ(frmParameter::Farbe(f.txtFarbe1TEST), 16777215);
    EXPECT_TRUE(f.cmdUebernehmen->isEnabled());
}

// ------------------------------------------------------ print-count keys

TEST_F(Parametertest, F2SchaltetDieWordverbindungUeberDenDialogHinaus)
{
    frmParameter& f = oeffnen(2);
    // Reads the row with the highest ID; "<keine>" keeps a missing row apart from one with an
    // empty text.
    auto wert = [&] {
        const QVariant v = lokal->scalar(
            QStringLiteral("SELECT Inhalt FROM tblTexte WHERE Textbaustein = 'WordProgramm' ORDER BY ID DESC"));
        return v.isValid() ? v.toString() : QStringLiteral("<keine>");
    };
    const QString aus = QStringLiteral("Wollen Sie die Programmierung des Worddokumentes deaktivieren. Die Verbindung "
                                       "zur Datenquelle wird dann nicht mehr bei jedem Aufruf durchgeführt.");
    const QString an = QStringLiteral("Wollen Sie die Programmierung des Worddokumentes aktivieren. Die "
                                      "Programmierung verbindet das Worddokument mit der Datenquelle.");
    // The state carries over from case to case: Cancel leaves it, OK flips it, and the next
    // question names the opposite action. After the first OK the value is "Nein", so the following
    // question offers to switch on.
    struct Fall {
        MsgResult antwort;
        QString frage, danach;
    };
    // No row counts as on.
    const Fall faelle[] = {{MsgResult::Cancel, aus, "<keine>"},
                           {MsgResult::OK, aus, "Nein"},
                           {MsgResult::Cancel, an, "Nein"},
                           {MsgResult::OK, an, "Ja"},
                           {MsgResult::OK, aus, "Nein"}};
    for (const Fall& fall : faelle) {
        antworten->reply(fall.antwort);
        taste(f.fldDruckAnzahl, Qt::Key_F2);
        EXPECT_EQ(antworten->shown().last().text, fall.frage);
        EXPECT_EQ(antworten->shown().last().style, MsgButtons::OKCancel | MsgIcon::Critical);
        EXPECT_EQ(wert(), fall.danach);
    }
    // Three confirmed changes still leave one row: the first creates it and the later ones update
    // it.
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tblTexte WHERE Textbaustein = 'WordProgramm'"))
                  .toInt(),
              1);
    EXPECT_EQ(f.fldDruckAnzahl->text(), "");
    // F2 writes at once and outside the dialog's own saving, so leaving with Cancel does not take
    // the value back.
    f.cmdAbbrechen->click();
    EXPECT_EQ(wert(), "Nein");
}

TEST_F(Parametertest, F3MitAbbruchVerknuepftNichts)
{
    frmParameter& f = oeffnen(2);
    const int links = lokal->links().size();
    const int vorher = antworten->shown().size();
    // The first run is cancelled at the table name, so the path is never asked. The second gives a
    // name and cancels at the path, which makes three prompts in all and still no new link.
    antworten->cancelInput();
    taste(f.fldDruckAnzahl, Qt::Key_F3);
    EXPECT_EQ(antworten->shown().last().text, "Tabellenname:");
    EXPECT_EQ(antworten->shown().last().caption, std::optional<QString>("Pension Testhaus"));
    antworten->replyInput(QStringLiteral("tbNeu")).cancelInput();
    taste(f.fldDruckAnzahl, Qt::Key_F3);
    EXPECT_EQ(antworten->shown().last().text, "Pfad:");
    EXPECT_EQ(antworten->shown().last().caption, std::optional<QString>("Pfad oder Zentral"));
    EXPECT_EQ(antworten->shown().last().defaultText, "Pfad");
    EXPECT_EQ(antworten->shown().size(), vorher + 3);
    EXPECT_EQ(lokal->links().size(), links);
}
