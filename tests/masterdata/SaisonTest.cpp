// The season editor on a real database: the grid, new, save with its checks,
// delete, sorting, the questions before unsaved input is left, the
// remembered row, and two workstations saving overlapping periods.
#include "Stammdatentest.h"
#include "tests/support/Arbeitsplaetze.h"

#include "masterdata/Saisonzeiten.h"
#include "masterdata/frmSaison.h"
#include "platform/GermanFormat.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

using namespace kv;
using namespace kv::test;

namespace {

// One constant for the overlap message, since it is expected both from a plain save and from a
// save started by the question about unsaved input.
const QString kUeberschneidung = QStringLiteral(
    "Die Saisonzeiten überschneiden sich mit einer bereits vorhandenen Saison. Bitte überprüfen Sie die Eingabe.");

// The helpers either work through the window's own fields and buttons or write straight to the
// table. The second way passes by the window's checks and is used to set up rows before the window
// opens, or to change them behind its back.
class Saisontest : public Stammdatentest {
public:
    std::unique_ptr<frmSaison> oeffnen()
    {
        auto f = std::make_unique<frmSaison>();
        f->show();
        return f;
    }

    // Setting the texts does not leave the fields, so the checks made on leaving do not run and
    // the save has to judge the input itself.
    static void eingeben(frmSaison& f, const QString& name, const QString& von, const QString& bis)
    {
        f.txtName->setEditText(name);
        f.txtVon->setText(von);
        f.txtBis->setText(bis);
    }

    // A new period through the window: New, the fields, Save.
    static void neuSpeichern(frmSaison& f, const QString& name, const QString& von, const QString& bis)
    {
        // New asks a question when unsaved input is still in the window, so a caller that expects
        // none has to clear the unsaved state first.
        f.CmdNeueDaten_Click();
        eingeben(f, name, von, bis);
        f.cmdSpeichern_Click();
    }

    // The database gives out the key, so tests keep the returned value instead of relying on fixed
    // numbers.
    qint32 periode(const QString& name, QDate von, QDate bis)
    {
        lokal->execute(QStringLiteral("INSERT INTO tbSaisonzeiten (Saisonbezeichnung, Start, Ende) VALUES (?, ?, ?)"),
                       {name, von, bis});
        return qint32(lokal->lastInsertId());
    }

    // The grid row (0-based) that is current and selected.
    static int markiert(const frmSaison& f)
    {
        // The result is -1 when no row or several rows are selected, or when the selected row is
        // not the current one. An expected row number therefore proves that selection and current
        // cell agree.
        const auto zeilen = f.ctrflexzustand->selectionModel()->selectedRows();
        return zeilen.size() == 1 && zeilen.first().row() == f.ctrflexzustand->currentRow() ? zeilen.first().row()
                                                                                             : -1;
    }

    static QStringList spalte(const frmSaison& f, int c)
    {
        // Needs an item in each row of the column, because item() returns null for an empty cell.
        QStringList s;
        for (int r = 0; r < f.ctrflexzustand->rowCount(); ++r)
            s << f.ctrflexzustand->item(r, c)->text();
        return s;
    }
};

TEST(Saisonzeiten, UeberschneidungNurWennSichZeitraeumeWirklichDecken)
{
    // Stored: 01.07.–01.08. Touching periods pass; every real overlap not.
    struct Fall {
        // The cases follow one rule: a period overlaps when it starts before the stored end and
        // ends after the stored start. Starting on 01.08. is not before 01.08. and passes; 31.07.
        // to 01.09. meets both conditions and does not.
        QDate von, bis;
        bool ueberschneidet;
    } faelle[] = {
        {QDate(2027, 8, 1), QDate(2027, 9, 1), false},   // starts on its end
        {QDate(2027, 6, 1), QDate(2027, 7, 1), false},   // ends on its start
        {QDate(2027, 7, 31), QDate(2027, 9, 1), true},   // starts inside
        {QDate(2027, 6, 1), QDate(2027, 7, 2), true},    // ends inside
        {QDate(2027, 7, 1), QDate(2027, 8, 1), true},    // equal
        {QDate(2027, 7, 10), QDate(2027, 7, 11), true},  // lies inside
        {QDate(2027, 6, 1), QDate(2027, 9, 1), true},    // encloses it
    };
    // This test has no fixture and makes its own database in a temporary folder, which is removed
    // when the object goes out of scope.
    QTemporaryDir ordner;
    const auto pfade = kvtest::leererDatenbanksatz(ordner.path(), QStringLiteral("k"));
    auto db = db::Workspace::instance().openLinkDatabase(pfade.link, QStringLiteral("k"));
    db->execute(QStringLiteral("INSERT INTO tbSaisonzeiten (Saisonbezeichnung, Start, Ende) VALUES (?, ?, ?)"),
                {QStringLiteral("Hauptsaison"), QDate(2027, 7, 1), QDate(2027, 8, 1)});
    const qint32 id = qint32(db->lastInsertId());
    for (const Fall& f : faelle) {
        // Key 0 stands for a period not stored yet, so no row is left out of the comparison. With
        // the real key in the second call the stored row is skipped, even for equal dates.
        EXPECT_EQ(SaisonzeitUeberschneidet(*db, f.von, f.bis, 0), f.ueberschneidet)
            << f.von.toString().toStdString() << " - " << f.bis.toString().toStdString();
        // The edited period itself is never an overlap.
        EXPECT_FALSE(SaisonzeitUeberschneidet(*db, f.von, f.bis, id));
    }
    // The handle is released and the databases are closed before the temporary folder is deleted
    // at the end of the scope; Windows does not delete files that are still open.
    db.reset();
    db::Workspace::instance().closeAll();
}

TEST_F(Saisontest, LeereTabelleNeueSaisonzeitenUndIhrePruefungen)
{
    auto f = oeffnen();
    EXPECT_EQ(f->windowTitle(), "Saisonzeiten");
    EXPECT_EQ(f->ctrflexzustand->rowCount(), 0);
    // ASSERT and not EXPECT, because the header items read next would be null if the columns were
    // missing.
    ASSERT_EQ(f->ctrflexzustand->columnCount(), 4);
    EXPECT_EQ(f->ctrflexzustand->horizontalHeaderItem(1)->text(), "Saison-Beginn");
    EXPECT_EQ(f->ctrflexzustand->horizontalHeaderItem(2)->text(), "Saison-Ende");
    // Column 0 holds the key. It is hidden from the user, but the window and the tests find the
    // row's period by it.
    EXPECT_TRUE(f->ctrflexzustand->isColumnHidden(0));
    EXPECT_TRUE(f->txtVon->text().isEmpty());
    f->cmdLoeschen_Click();   // nothing to delete: no question
    EXPECT_TRUE(antworten->shown().isEmpty());

    f->CmdNeueDaten_Click();
    // With no period stored, New proposes the current day. The fixed text holds only while the
    // program's today is set to this date for the test.
    EXPECT_EQ(f->txtVon->text(), "10.03.2027");   // today
    // New is pressed a second time here without a question, so the proposed start date alone does
    // not count as unsaved input.
    neuSpeichern(*f, QStringLiteral("Hauptsaison"), QStringLiteral("01.07.2027"), QStringLiteral("01.08.2027"));
    EXPECT_TRUE(antworten->shown().isEmpty());
    ASSERT_EQ(f->ctrflexzustand->rowCount(), 1);
    EXPECT_EQ(spalte(*f, 3), QStringList{"Hauptsaison"});
    EXPECT_EQ(f->txtID->text(), f->ctrflexzustand->item(0, 0)->text());
    EXPECT_FALSE(f->Ungespeichert());

    f->CmdNeueDaten_Click();
    EXPECT_EQ(f->txtVon->text(), "01.08.2027");   // where the last one ends
    EXPECT_TRUE(f->txtBis->text().isEmpty());
    EXPECT_TRUE(f->txtName->currentText().isEmpty());
    f->txtName->setEditText(QStringLiteral("Nebensaison"));
    f->txtBis->setText(QStringLiteral("01.09.2027"));
    // Saves through the menu this time, so both ways into the save are covered. The start date is
    // the one New proposed, 01.08.2027, which touches the first period without overlapping it.
    f->mnuSpeichern->trigger();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSaisonzeiten")), 2);

    // Stored by now are 01.07. to 01.08. and 01.08. to 01.09. The equal and the reversed dates lie
    // in October and November, clear of both, so only their own check can refuse them and not the
    // overlap.
    struct Abgelehnt {
        const char* von;
        const char* bis;
        QString meldung;
    } abgelehnt[] = {
        {"31.07.2027", "01.09.2027", kUeberschneidung},
        {"01.07.2027", "01.08.2027", kUeberschneidung},
        {"01.10.2027", "01.10.2027",
         QStringLiteral("Das Anfangs- und das Enddatum sind gleich. Bitte überprüfen Sie die Eingabe.")},
        {"01.11.2027", "01.10.2027", QStringLiteral("Bitte überprüfen Sie das Anfangs- und Enddatum.")},
    };
    for (const Abgelehnt& a : abgelehnt) {
        // One more message per round shows that the save stops at its first objection and that New
        // asked nothing beforehand.
        const int vorher = int(antworten->shown().size());
        neuSpeichern(*f, QStringLiteral("Sondersaison"), QString::fromLatin1(a.von), QString::fromLatin1(a.bis));
        ASSERT_EQ(antworten->shown().size(), vorher + 1) << a.von;
        EXPECT_EQ(letzte().text, a.meldung);
        EXPECT_EQ(letzte().style, MsgStyle(MsgButtons::OK));
        EXPECT_EQ(letzte().caption, QStringLiteral("Kalvora"));
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSaisonzeiten")), 2) << a.von;
        // The refused input stays, unsaved.
        EXPECT_EQ(f->txtVon->text(), QString::fromLatin1(a.von));
        EXPECT_TRUE(f->Ungespeichert());
        // Resets the unsaved state. Without it the next round's New would ask about the refused
        // input, and the count of one message per round would not hold.
        f->txtKESchliessenMeldung->setText(QStringLiteral("0"));
    }

    // A period edited without changing its dates is no overlap with itself.
    f->ctrflexzustand->setCurrentCell(0, 1);
    EXPECT_EQ(f->txtName->currentText(), "Hauptsaison");
    f->txtName->setEditText(QStringLiteral("Zwischensaison"));
    f->cmdSpeichern_Click();
    // The row is looked up by its start date, which the edit left alone, so this also shows that
    // the new name went into the old row.
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT Saisonbezeichnung FROM tbSaisonzeiten WHERE Start = ?"),
                            {QDate(2027, 7, 1)})
                  .toString(),
              "Zwischensaison");
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSaisonzeiten")), 2);
    // These are the four refusals of the loop; selecting the row, editing the name and saving
    // added no message.
    EXPECT_EQ(antworten->shown().size(), 4);
}

TEST_F(Saisontest, PflichtfelderNamensfeldUndDatumsfelder)
{
    auto f = oeffnen();
    f->CmdNeueDaten_Click();
    // New has filled in a start date, which must go so that the begin can be reported as missing.
    f->txtVon->clear();
    const char* felder[] = {"Saisonbezeichnung", "Saisonbeginn", "Saisonende"};
    // The save reports one missing field at a time, in the order name, begin, end. Each round
    // fills the field just reported, so the next save stops at the following one; the end stays
    // empty and nothing is stored.
    for (int i = 0; i < 3; ++i) {
        f->cmdSpeichern_Click();
        EXPECT_EQ(letzte().text,
                  QStringLiteral("Das Feld '%1' darf zum Speichern nicht leer sein").arg(QString::fromLatin1(felder[i])));
        EXPECT_EQ(letzte().style, MsgStyle(MsgButtons::OK));
        EXPECT_EQ(letzte().caption, QStringLiteral("Pension Testhaus"));
        if (i == 0)
            f->txtName->setEditText(QStringLiteral("Hauptsaison"));
        else if (i == 1)
            f->txtVon->setText(QStringLiteral("01.07.2027"));
    }
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSaisonzeiten")), 0);

    // The name: only the four names, letter case counting; '"' and ';'
    // never enter it, typed or pasted.
    f->txtName->setEditText(QStringLiteral("hauptsaison"));
    verlassen(f->txtName);
    EXPECT_EQ(letzte().text, "Bitte wählen Sie einen Eintrag aus der Liste.");
    EXPECT_EQ(letzte().style, MsgStyle(MsgIcon::Information));
    EXPECT_EQ(letzte().caption, QStringLiteral("Saisonzeiten"));
    // Taken after the refusal of "hauptsaison", so the comparison further down covers the empty
    // name as well as the completed one.
    const int gezeigt = int(antworten->shown().size());
    f->txtName->setEditText(QString());
    verlassen(f->txtName);   // empty passes: the save asks for it
    f->txtName->setEditText(QStringLiteral("Haupt"));
    // The cursor goes to the end so that the key and the paste are added behind "Haupt".
    f->txtName->lineEdit()->end(false);
    // The typed quote mark and the paste reach the field by different routes, a key event and an
    // insert into the line edit, and both must be filtered. From "Haupt" and the pasted text only
    // "Hauptsaison" remains, which is then one of the allowed names.
    QKeyEvent anf(QEvent::KeyPress, Qt::Key_QuoteDbl, Qt::ShiftModifier, QStringLiteral("\""));
    QApplication::sendEvent(f->txtName, &anf);
    f->txtName->lineEdit()->insert(QStringLiteral("sai;so\"n"));   // a paste
    EXPECT_EQ(f->txtName->currentText(), "Hauptsaison");
    verlassen(f->txtName);
    EXPECT_EQ(antworten->shown().size(), gezeigt);

    // Date fields: digits, '.' and Backspace only; a bad date is refused on
    // leaving and, reaching the save through the menu, ends it.
    f->txtBis->clear();
    // The events carry no key code, only their text, so the filter has to go by the character. Of
    // the six characters "a" and "-" are dropped, which leaves "01.8".
    for (QString t : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("."),
                      QStringLiteral("-"), QStringLiteral("8")}) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(f->txtBis, &k);
    }
    EXPECT_EQ(f->txtBis->text(), "01.8");
    f->txtBis->setText(QStringLiteral("31.02.2027"));
    verlassen(f->txtBis);
    EXPECT_EQ(letzte().text, "Bitte überprüfen Sie das Datum");
    EXPECT_EQ(letzte().style, MsgStyle(MsgIcon::Exclamation));
    EXPECT_EQ(letzte().caption, QStringLiteral("Pension Testhaus"));
    // Name and start are filled in and valid by now, so the impossible end date is the only thing
    // that can stop this save.
    f->mnuSpeichern->trigger();
    EXPECT_EQ(letzte().text, "Typen unverträglich");
    EXPECT_EQ(letzte().style, MsgStyle(MsgIcon::Information));
    EXPECT_EQ(letzte().caption, QStringLiteral("Pension Testhaus"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSaisonzeiten")), 0);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(Saisontest, KopfSortiertAufUndAbUndDieZeileBleibtMarkiert)
{
    // The rows are in order of their dates, but the middle one comes first by name. Sorting by
    // name therefore really changes the order.
    periode(QStringLiteral("Nebensaison"), QDate(2027, 1, 1), QDate(2027, 4, 1));
    const qint32 mitte = periode(QStringLiteral("Hauptsaison"), QDate(2027, 4, 1), QDate(2027, 9, 1));
    periode(QStringLiteral("Zwischensaison"), QDate(2027, 9, 1), QDate(2027, 11, 1));
    // The remembered key has to be set before the window is built, since that is when the window
    // picks its first row.
    Prog().SaisonVorgabeID = mitte;
    auto f = oeffnen();
    // The window starts sorted by column 2, the end of the season.
    EXPECT_EQ(f->txtKESortMerken->text(), "2");
    EXPECT_EQ(spalte(*f, 2), (QStringList{"01.04.2027", "01.09.2027", "01.11.2027"}));
    EXPECT_EQ(f->txtID->text(), QString::number(mitte));

    // The marked period is first in one order and last in the other, so its row changes with each
    // click. A mark that kept the row number instead of the key would be caught.
    const QStringList auf{"Hauptsaison", "Nebensaison", "Zwischensaison"};
    QStringList ab = auf;
    std::reverse(ab.begin(), ab.end());
    const QStringList erwartet[] = {auf, ab, auf};
    const char* richtung[] = {"Nein", "Ja", "Nein"};
    // The first click on a new column sorts upwards, and each further click on it turns the order
    // round. txtKESortDesc says whether the order is descending.
    for (int i = 0; i < 3; ++i) {
        f->Kopf_Click(3);
        EXPECT_EQ(spalte(*f, 3), erwartet[i]) << i;
        EXPECT_EQ(f->txtKESortDesc->text(), QString::fromLatin1(richtung[i]));
        ASSERT_GE(markiert(*f), 0);
        EXPECT_EQ(f->RasterSchluessel(markiert(*f)), mitte) << i;
    }
    EXPECT_TRUE(antworten->shown().isEmpty());
}

TEST_F(Saisontest, ZeilenwechselFragtUndVerliertKeineEingabe)
{
    const qint32 erste = periode(QStringLiteral("Hauptsaison"), QDate(2027, 7, 1), QDate(2027, 8, 1));
    const qint32 zweite = periode(QStringLiteral("Nebensaison"), QDate(2027, 8, 1), QDate(2027, 9, 1));
    auto f = oeffnen();
    ASSERT_EQ(f->txtID->text(), QString::number(erste));

    // Cancel: input and old row stay.
    f->txtBis->setText(QStringLiteral("15.08.2027"));
    // The new end, 15.08., lies inside the Nebensaison that starts on 01.08., so any later save of
    // this input must be refused. The reply is queued first because the question comes up inside
    // setCurrentCell.
    antworten->reply(MsgResult::Cancel);
    f->ctrflexzustand->setCurrentCell(1, 1);
    EXPECT_EQ(letzte().text, "Änderung bzw. neue Daten speichern?");
    EXPECT_EQ(letzte().style, MsgStyle(MsgButtons::YesNoCancel));
    EXPECT_EQ(letzte().caption, QStringLiteral("Kalvora"));
    EXPECT_EQ(f->txtBis->text(), "15.08.2027");
    EXPECT_EQ(f->txtID->text(), QString::number(erste));
    // The grid has already moved to the other row when the question is answered, so Cancel has to
    // put the mark back on row 0 to match the fields.
    EXPECT_EQ(markiert(*f), 0);
    EXPECT_TRUE(f->Ungespeichert());

    // Yes with an overlapping period: the overlap message, nothing saved,
    // input and old row kept, the requested row not loaded.
    antworten->reply(MsgResult::Yes);
    f->ctrflexzustand->setCurrentCell(1, 1);
    EXPECT_EQ(letzte().text, kUeberschneidung);
    EXPECT_EQ(f->txtBis->text(), "15.08.2027");
    EXPECT_EQ(f->txtID->text(), QString::number(erste));
    EXPECT_EQ(markiert(*f), 0);
    EXPECT_TRUE(f->Ungespeichert());
    // The second period ends on 01.09., so only the first can match: its stored end is unchanged.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSaisonzeiten WHERE Ende = '2027-08-01'")), 1);

    // New after Yes with a failing save: the input stays too.
    antworten->reply(MsgResult::Yes);
    f->CmdNeueDaten_Click();
    // New shows two messages, the question and then the refusal of the save it started, so the
    // question is the last but one. Its wording and caption differ from those at a change of row.
    EXPECT_EQ(antworten->shown().at(antworten->shown().size() - 2).text, "Änderungen oder neue Daten speichern?");
    EXPECT_EQ(antworten->shown().at(antworten->shown().size() - 2).caption, QStringLiteral("Änderungen speichern"));
    EXPECT_EQ(letzte().text, kUeberschneidung);
    EXPECT_EQ(f->txtBis->text(), "15.08.2027");
    EXPECT_EQ(f->txtID->text(), QString::number(erste));

    // No: the other row is loaded.
    antworten->reply(MsgResult::No);
    f->ctrflexzustand->setCurrentCell(1, 1);
    // After No the typed end date is dropped for good: the second row loads with its stored end
    // and nothing is unsaved.
    EXPECT_EQ(f->txtID->text(), QString::number(zweite));
    EXPECT_EQ(f->txtBis->text(), "01.09.2027");
    EXPECT_FALSE(f->Ungespeichert());

    // Close: asks while input is unsaved; Cancel keeps the window open.
    f->txtName->setEditText(QStringLiteral("Sondersaison"));
    antworten->reply(MsgResult::Cancel);
    f->cmdSchliessen->click();
    EXPECT_EQ(letzte().text, "Änderungen oder neue Daten speichern?");
    EXPECT_EQ(letzte().style, MsgStyle(MsgButtons::YesNoCancel | MsgIcon::Question));
    EXPECT_EQ(letzte().caption, QString());
    EXPECT_TRUE(f->isVisible());
    // Yes saves before the window closes. Only the name of the second period was changed, so its
    // own dates cause no overlap and the window may go.
    antworten->reply(MsgResult::Yes);
    f->mniSchliessen->trigger();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT Saisonbezeichnung FROM tbSaisonzeiten WHERE IDSaisonzeiten = ?"),
                            {zweite})
                  .toString(),
              "Sondersaison");
}

// A left click on a grid row, pressed and released as the mouse does it.
void klicken(frmSaison& f, int zeile)
{
    // An item view receives mouse events on its viewport, and visualRect gives its positions in
    // the viewport's coordinates.
    QWidget* vp = f.ctrflexzustand->viewport();
    // Column 1 is clicked because the key column 0 is hidden and has no area to hit.
    const QPoint p = f.ctrflexzustand->visualRect(f.ctrflexzustand->model()->index(zeile, 1)).center();
    QMouseEvent druck(QEvent::MouseButtonPress, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(vp, &druck);
    // The button set is empty at the release, since the left button is no longer held; at the
    // press it contains the left button.
    QMouseEvent los(QEvent::MouseButtonRelease, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier);
    QApplication::sendEvent(vp, &los);
}

TEST_F(Saisontest, KlickInsRasterFragtEinmalUndLaedtAuchDieEinzigeZeile)
{
    const qint32 erste = periode(QStringLiteral("Hauptsaison"), QDate(2027, 7, 1), QDate(2027, 8, 1));
    auto f = oeffnen();
    // Lets the pending layout finish, so that the row rectangles used for the click are the real
    // ones.
    QCoreApplication::processEvents();
    // One row: after New a click into it loads it.
    f->CmdNeueDaten_Click();
    klicken(*f, 0);
    EXPECT_EQ(f->txtID->text(), QString::number(erste));
    // New has put in only its proposed start date, which is no unsaved input, so the click loads
    // the row without asking.
    EXPECT_TRUE(antworten->shown().isEmpty());

    // Two rows, a new entry typed, a click on the other row: one question;
    // Cancel keeps the entry.
    periode(QStringLiteral("Nebensaison"), QDate(2027, 8, 1), QDate(2027, 9, 1));
    // The second period was written past the window, so the grid must be filled again before its
    // row can be clicked.
    f->FlexgridFuellenZustand(erste);
    f->CmdNeueDaten_Click();
    f->txtName->setEditText(QStringLiteral("Sondersaison"));
    antworten->reply(MsgResult::Cancel);
    klicken(*f, 1);
    // Press and release both reach the grid and the row changes as well, yet the user must be
    // asked just once.
    EXPECT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(f->txtName->currentText(), "Sondersaison");
    // An empty key shows that the entry is still a new period and that the clicked row was not
    // loaded over it.
    EXPECT_TRUE(f->txtID->text().isEmpty());
    EXPECT_TRUE(f->Ungespeichert());
}

TEST_F(Saisontest, LoeschenUndVerschwundeneZeile)
{
    const qint32 erste = periode(QStringLiteral("Hauptsaison"), QDate(2027, 7, 1), QDate(2027, 8, 1));
    const qint32 zweite = periode(QStringLiteral("Nebensaison"), QDate(2027, 8, 1), QDate(2027, 9, 1));
    auto f = oeffnen();
    // Deleted on another workstation: the grid ends on its last row, the
    // fields stay.
    lokal->execute(QStringLiteral("DELETE FROM tbSaisonzeiten WHERE IDSaisonzeiten = ?"), {erste});
    // The requested key is no longer in the table. The grid then marks its last row instead of
    // ending with no mark.
    f->FlexgridFuellenZustand(erste);
    EXPECT_EQ(markiert(*f), 0);   // one row left: the last
    // Loading a key that is gone leaves the fields as they are and shows no error.
    f->DatenuebergabeZustand(erste);
    EXPECT_EQ(f->txtID->text(), QString::number(erste));
    EXPECT_EQ(f->txtName->currentText(), "Hauptsaison");

    // The only row left is the second period. No keeps it, Yes removes it.
    antworten->reply(MsgResult::No);
    f->cmdLoeschen_Click();
    EXPECT_EQ(letzte().text, "Soll dieser Datensatz endgültig gelöscht werden?");
    EXPECT_EQ(letzte().style, MsgStyle(MsgButtons::YesNo | MsgIcon::Question));
    EXPECT_EQ(letzte().caption, QStringLiteral("Pension Testhaus"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSaisonzeiten")), 1);
    antworten->reply(MsgResult::Yes);
    f->mnuLoeschen->trigger();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSaisonzeiten")), 0);
    EXPECT_EQ(f->ctrflexzustand->rowCount(), 0);
    EXPECT_TRUE(f->txtVon->text().isEmpty());
    // With the table empty there is nothing to come back to, so the remembered key is reset to 0.
    EXPECT_EQ(Prog().SaisonVorgabeID, 0);
    (void)zweite;
}

TEST_F(Saisontest, ZwanzigZeitenDieGespeicherteStehtUnterIhrerVorgaengerinUndKommtWieder)
{
    // 20 weeks in the order of their ends; the 15th is saved through the window.
    for (int i = 0; i < 20; ++i)
        if (i != 14)
            periode(Saisonnamen().at(i % 4), QDate(2027, 1, 1).addDays(7 * i), QDate(2027, 1, 8).addDays(7 * i));
    // The 19 stored weeks follow each other without a break except at index 14, so the gap takes
    // exactly one week.
    auto f = oeffnen();
    // Without a finished layout the grid has no true height, and the scroll position checked below
    // would mean nothing.
    QCoreApplication::processEvents();
    // The week runs from 09.04.2027 to 16.04.2027. It touches its neighbours on both sides, which
    // is allowed.
    neuSpeichern(*f, QStringLiteral("Sondersaison"), germanDate(QDate(2027, 1, 1).addDays(7 * 14)),
                 germanDate(QDate(2027, 1, 8).addDays(7 * 14)));
    ASSERT_TRUE(antworten->shown().isEmpty());
    ASSERT_EQ(f->ctrflexzustand->rowCount(), 20);
    EXPECT_EQ(markiert(*f), 14);
    // The top visible row is the one before the saved period, so the list is scrolled to show its
    // predecessor above it.
    EXPECT_EQ(f->ctrflexzustand->rowAt(0), 13);
    EXPECT_EQ(f->txtName->currentText(), "Sondersaison");
    const qint32 gespeichert = f->RasterSchluessel(14);
    EXPECT_EQ(Prog().SaisonVorgabeID, gespeichert);
    f->close();

    // A new window reads the remembered key and marks the same row again without any input.
    auto wieder = oeffnen();
    EXPECT_EQ(wieder->txtID->text(), QString::number(gespeichert));
    EXPECT_EQ(markiert(*wieder), 14);
    EXPECT_FALSE(wieder->Ungespeichert());
}

// Run by the test below in a process of its own: saves one period.
TEST(KindprozessSaison, Speichern)
{
    // The variable is not set in an ordinary run of all tests, where this one skips itself and
    // saves nothing.
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    auto db = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(lokal), databasePassword());
    Saisonzeit s;
    s.Saisonbezeichnung = QStringLiteral("Hauptsaison");
    // The dates travel as ISO text; a missing or malformed one would give an invalid date.
    s.Start = QDate::fromString(qEnvironmentVariable("KV_TEST_VON"), Qt::ISODate);
    s.Ende = QDate::fromString(qEnvironmentVariable("KV_TEST_BIS"), Qt::ISODate);
    // The wait comes when the database is open and the period is ready, so that nothing but the
    // save itself is left to do.
    GemeinsamerStart();
    // The save returns an empty result when it refuses. That is printed as 0 and a stored period
    // as 1, so the starting test can add them up.
    std::printf("gespeichert=%d\n", SaisonzeitSpeichern(*db, s).has_value() ? 1 : 0);
    db.reset();
    db::Workspace::instance().closeAll();
}

TEST_F(Saisontest, ZweiArbeitsplaetzeSpeichernUeberschneidendeZeitenNurEineBleibt)
{
    // The periods 01.07. to 01.08. and 15.07. to 15.08. share the second half of July. Each could
    // be stored alone, so a refusal can only come from the other one.
    const auto zeit = [](const char* von, const char* bis) {
        return Umgebung{{QStringLiteral("KV_TEST_VON"), QString::fromLatin1(von)},
                        {QStringLiteral("KV_TEST_BIS"), QString::fromLatin1(bis)}};
    };
    int gespeichert = 0;
    for (const auto& p : ArbeitsplaetzeStarten(QStringLiteral("KindprozessSaison.Speichern"), pfade.link,
                                               {zeit("2027-07-01", "2027-08-01"), zeit("2027-07-15", "2027-08-15")})) {
        const QString wert = Wert(Ausgabe(*p), QStringLiteral("gespeichert"));
        // A process that failed before printing gives no value and must not be counted as a
        // refused save.
        ASSERT_FALSE(wert.isNull());
        gespeichert += wert.toInt();
    }
    // Either process may win; the test asks only that one does. A sum of 2 would mean that both
    // checked for overlaps before either had written.
    EXPECT_EQ(gespeichert, 1);
    // The row count confirms that the refused process really wrote nothing.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSaisonzeiten")), 1);
}

} // namespace

// A save writes only the fields its user changed against the loaded period:
// another workstation's change to another field stays, one to the same
// field or the period deleted since refuses the save, and nothing is
// written then.
TEST_F(Saisontest, SpeichernGegenDieGeladeneSaisonzeit)
{
    // This second handle on the same database stands for the other workstation; the open window
    // learns nothing of its writes.
    const db::DatabasePtr dort = db::Workspace::instance().openLinkDatabase(pfade.link, kv::databasePassword());
    struct Fall {
        const char* name;
        const char* dortSql;   // the other workstation's write after the load
        db::Params dortWerte;
        const char* meldung;   // begin of the message, empty: saved
        const char* bezeichnung;
        QDate ende;            // invalid: the period is gone
    };
    // The user moves the end to 15.08. in each case. A name changed elsewhere is kept beside the
    // new end, an end changed elsewhere to 10.08. stays and refuses the save, and a deleted period
    // is not stored again.
    const Fall faelle[] = {
        {"anderes Feld", "UPDATE tbSaisonzeiten SET Saisonbezeichnung = 'Sondersaison'", {}, "", "Sondersaison",
         QDate(2027, 8, 15)},
        {"gleiches Feld", "UPDATE tbSaisonzeiten SET Ende = ?", {QDate(2027, 8, 10)},
         "Die Saisonzeit wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die Sie hier "
         "auch geändert haben: Saisonende.",
         "Hauptsaison", QDate(2027, 8, 10)},
        {"gelöscht", "DELETE FROM tbSaisonzeiten", {},
         "Die Saisonzeit wurde inzwischen an einem anderen Arbeitsplatz gelöscht.", "", {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        lokal->execute(QStringLiteral("DELETE FROM tbSaisonzeiten"));
        // The key can differ from round to round, so it is remembered anew below for the window to
        // open on this row.
        const qint32 id = periode(QStringLiteral("Hauptsaison"), QDate(2027, 7, 1), QDate(2027, 8, 1));
        Prog().SaisonVorgabeID = id;
        auto f = oeffnen();
        ASSERT_EQ(f->txtID->text(), QString::number(id));
        // The statements need no key because the table holds this one row. They must run after the
        // window has loaded it, otherwise there would be no difference to find.
        dort->execute(QString::fromUtf8(fall.dortSql), fall.dortWerte);
        // The message list runs on through all rounds, so only what comes after this count belongs
        // to the save below.
        const qsizetype vorher = antworten->shown().size();
        f->txtBis->setText(QStringLiteral("15.08.2027"));
        f->cmdSpeichern_Click();
        GespeichertOderAbgewiesen(*f, vorher, fall.meldung);
        const std::optional<Saisonzeit> s = SaisonzeitLesen(*lokal, id);
        // An invalid end marks the case of the deleted period, where there is no row left to
        // compare.
        if (!fall.ende.isValid()) {
            // Not brought back by the save.
            EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbSaisonzeiten")), 0);
            continue;
        }
        // Stops here when the row is missing, before the empty optional is read.
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Saisonbezeichnung, QString::fromUtf8(fall.bezeichnung));
        // The start was changed by neither side and must come through the save untouched.
        EXPECT_EQ(s->Start, QDate(2027, 7, 1));
        EXPECT_EQ(s->Ende, fall.ende);
    }
}
