// Navigation buttons, the start-date prompt, the quick search key and the
// reservation state helpers, on a loaded main window.
#include "Hauptfenstertest.h"

#include "plan/Reservierungsstatus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPrinter>

using namespace kv;

namespace {

// Drives the main window through its buttons, context menu, scroll bar and synthetic events, and
// compares the plan start, the labels, the database rows and the recorded prompts with fixed
// values. Each test calls betriebsbereit() first; rows the plan has to show go in before laden().
// Scripted answers in antworten have to be queued before the action that asks, and shown() keeps
// growing over a test, so its indexes count from the test's start. The key counter returns false
// from its filter, so a watched widget still receives its keys.
struct Tastenzaehler : QObject {
    int tasten = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++tasten;
        return false;
    }
};

} // namespace

TEST_F(Hauptfenstertest, MonatsschritteLandenAmLetztenTagDesKuerzerenMonats)
{
    struct Fall {
        QDate von;
        // Pointers to the click handlers let one loop run every step without going through a
        // button.
        void (frmMain::*knopf)();
        QDate nach;
    };
    // A day the target month lacks falls back to its last day: 31 January gives 29 February in
    // 2024 but 28 February in 2023. A day that exists is kept, so 29 February goes back to 29
    // January and not to the 31st.
    const Fall faelle[] = {
        {QDate(2024, 1, 31), &frmMain::cmdNextMonth_Click, QDate(2024, 2, 29)},
        {QDate(2023, 1, 31), &frmMain::cmdNextMonth_Click, QDate(2023, 2, 28)},
        {QDate(2024, 2, 29), &frmMain::cmdPrevMonth_Click, QDate(2024, 1, 29)},
        {QDate(2024, 11, 30), &frmMain::cmdNext3Months_Click, QDate(2025, 2, 28)},
        {QDate(2024, 5, 31), &frmMain::cmdPrev3Months_Click, QDate(2024, 2, 29)},
        {QDate(2024, 12, 29), &frmMain::cmdNextWeek_Click, QDate(2025, 1, 5)},
        {QDate(2024, 3, 1), &frmMain::cmdPrevWeek_Click, QDate(2024, 2, 23)},
        {QDate(2024, 12, 31), &frmMain::cmdNextDay_Click, QDate(2025, 1, 1)},
        {QDate(2024, 3, 1), &frmMain::cmdPrevDay_Click, QDate(2024, 2, 29)},
    };
    betriebsbereit();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    for (const Fall& fall : faelle) {
        // Each case sets its own start, so none depends on the one before. The time 9:45 is not
        // midnight, so a step that dropped the time of day would fail.
        f->subZeigeDatum(QDateTime(fall.von, QTime(9, 45)), Prog().PlanTage);
        (f->*fall.knopf)();
        EXPECT_EQ(Prog().PlanAnfang, QDateTime(fall.nach, QTime(9, 45))) << fall.von.toString().toStdString();
        // The first day label has to move along with the stored start; it shows two digits, "05"
        // for 5 January 2025.
        EXPECT_EQ(f->Raster()->lblTagOben[0].Caption, fall.nach.toString(QStringLiteral("dd")));
    }
}

TEST_F(Hauptfenstertest, HeuteBehaeltDieUhrzeit)
{
    betriebsbereit();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    // The start is put at midnight in another year, so the 15:30 expected below can only come from
    // the clock.
    f->subZeigeDatum(QDateTime(QDate(2023, 7, 1), QTime(0, 0)), Prog().PlanTage);
    UhrStellen(QDateTime(QDate(2024, 3, 6), QTime(15, 30)));
    f->Navigation[cmdHeute]->click();
    // The plan begins two days before the clock's date, 4 March for 6 March, and takes the time of
    // day from the clock.
    EXPECT_EQ(Prog().PlanAnfang, QDateTime(QDate(2024, 3, 4), QTime(15, 30)));
    f->Navigation[cmdNextDay]->click();
    EXPECT_EQ(Prog().PlanAnfang, QDateTime(QDate(2024, 3, 5), QTime(15, 30)));
    // A refresh reads the data again but must not move the start, even though it no longer matches
    // what Today would set.
    f->cmdAktualisieren->click();
    EXPECT_EQ(Prog().PlanAnfang, QDateTime(QDate(2024, 3, 5), QTime(15, 30)));
}

TEST_F(Hauptfenstertest, RechtsklickAufNavigationsknopfFragtNachDemAnfangsdatum)
{
    betriebsbereit();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    const QDateTime vorher = Prog().PlanAnfang;
    // Only a press is sent, no release. sendEvent() delivers at once, so all prompts have been
    // answered when the lambda returns.
    auto rechtsklick = [&](QWidget* knopf) {
        const QPointF mitte(knopf->width() / 2.0, knopf->height() / 2.0);
        QMouseEvent druck(QEvent::MouseButtonPress, mitte, knopf->mapToGlobal(mitte), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(knopf, &druck);
    };

    // A refused date, OK, then an accepted one.
    antworten->replyInput(QStringLiteral("31.02.2024")).reply(MsgResult::OK).replyInput(QStringLiteral(" 1.5.2024 "));
    // There is no 31 February, so the first answer brings the repeat message, and OK asks again.
    // The second answer is taken in spite of its blanks and the missing leading zeros.
    rechtsklick(f->Navigation[cmdNextMonth]);
    EXPECT_EQ(Prog().PlanAnfang.date(), QDate(2024, 5, 1));
    // Input, repeat message, input again make three. The assertion has to stop the test here
    // because the entries are read by index below.
    ASSERT_EQ(antworten->shown().size(), 3);
    const auto& frage = antworten->shown().at(0);
    EXPECT_EQ(frage.kind, PromptKind::Input);
    EXPECT_EQ(frage.text, "Geben Sie das Anfangsdatum der Darstellung ein:");
    EXPECT_EQ(frage.caption, Caption(QStringLiteral("Zeitleiste verschieben")));
    EXPECT_TRUE(frage.defaultText.isEmpty());
    const auto& wiederholen = antworten->shown().at(1);
    EXPECT_EQ(wiederholen.text, "Bitte wiederholen Sie die Eingabe.");
    EXPECT_EQ(wiederholen.style, MsgStyle(MsgButtons::OKCancel, MsgIcon::Exclamation));

    // An empty answer and Cancel after a refused date leave the window alone.
    f->subZeigeDatum(vorher, Prog().PlanTage);
    // The Today button asks for a date too. An empty answer ends the matter with one prompt, so no
    // further reply is queued.
    antworten->replyInput(QString());
    rechtsklick(f->Navigation[cmdHeute]);
    antworten->replyInput(QStringLiteral("32.1.2024")).reply(MsgResult::Cancel);
    rechtsklick(f->Navigation[cmdPrev3Months]);
    // One comparison covers both rounds: had either of them moved the plan, the start would differ
    // from the one restored above.
    EXPECT_EQ(Prog().PlanAnfang, vorher);
}

TEST_F(Hauptfenstertest, TasteImPlanOeffnetDieSchnellsucheUndGehtWeiter)
{
    betriebsbereit();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    // The search window runs its own event loop: the window gets other
    // events while the key still waits to go on to the parents.
    // The pointer on the window surface writes the date field: what the key
    // may not change is the text the move left.
    QString datum;
    // Stands in for the search window: it records the word it is called with and, before it
    // returns, sends the plan further events, as a nested event loop would.
    PlanFenster().AdressSuche = [&](const QString& wort) {
        suchwoerter << wort;
        QEvent hinein(QEvent::Enter);
        QApplication::sendEvent(f->Raster(), &hinein);
        QMouseEvent maus(QEvent::MouseMove, QPointF(5, 5), f->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f->Raster(), &maus);
        QCoreApplication::processEvents();
        datum = f->fldDatum->text();
    };
    // The filter lives on the stack; Qt takes it off the field when it is destroyed at the end of
    // the test.
    Tastenzaehler feld;
    f->fldDatum->installEventFilter(&feld);
    QKeyEvent m(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
    // The field gets the key first, and an unused key then travels up through its parents. A
    // handler that sees it at several of these stations must still open only one search.
    QApplication::sendEvent(f->fldDatum, &m);
    EXPECT_EQ(suchwoerter, QStringList{QStringLiteral("m")});  // one key, one window
    EXPECT_EQ(feld.tasten, 1);               // the key goes on to the field
    EXPECT_EQ(f->fldDatum->text(), datum);   // which takes no typing
    // The arrow key carries no text. Alt+S does carry an "s", so there it is the modifier that has
    // to keep the search closed.
    QKeyEvent pfeil(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(f->Raster(), &pfeil);
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
    QApplication::sendEvent(f->Raster(), &alt);
    EXPECT_EQ(suchwoerter.size(), 1);  // no character, or a shortcut

    // The same key again (an event at the same address) opens it again.
    QKeyEvent n(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
    // The same object is sent twice on purpose: a guard that knew a handled key only by its
    // address would swallow the second. One search from before plus two make three.
    QApplication::sendEvent(f->fldDatum, &n);
    QApplication::sendEvent(f->fldDatum, &n);
    EXPECT_EQ(suchwoerter.size(), 3);
}

TEST_F(Hauptfenstertest, HilfezeileZeigtDenTextDesKnopfesUnterDerMaus)
{
    betriebsbereit();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    struct Fall {
        QWidget* w;
        const char* text;
    } faelle[] = {
        {f->Navigation[cmdPrev3Months], "Verschiebt das Zeitfenster um 3 Monate zurück"},
        {f->Navigation[cmdHeute], "Setzt Beginn des Zeitfensters auf das heutige Datum."},
        {f->Navigation[cmdNextWeek], "Verschiebt das Zeitfenster um 1 Woche vor"},
        {f->cmdAktualisieren, "Liest die Reservierungsdaten neu ein."},
        {f->cmdReservierung, "Öffnet ein Formular für die Eingabe einer neuen Reservierung"},
        {f->cmdSchliessen, "Beendet das Programm."},
        {f->cmdDrucken, "Druckt den Belegungsplan so, wie er angezeigt wird, mit den Kürzeln der Reservierungen."},
        {f->fldDatum, "Aktuelles Datum an der Mauszeiger-Position"},
        {f->fldWochentag, "Aktueller Wochentag an der Mauszeiger-Position"},
    };
    for (const Fall& fall : faelle) {
        // The enter event goes straight to the widget, so the test does not depend on where the
        // real pointer is. Each case overwrites the help text of the one before.
        QEvent hinein(QEvent::Enter);
        QApplication::sendEvent(fall.w, &hinein);
        EXPECT_EQ(f->lblHilfe->toPlainText(), QString::fromUtf8(fall.text));
    }
    EXPECT_EQ(f->cmdAktualisieren->toolTip(), "Geänderte Daten einlesen (Netzwerk, Blockbuchungen)");
}

TEST_F(Hauptfenstertest, DruckknopfDrucktDenPlanMitDenKuerzeln)
{
    betriebsbereit();
    // The stay is stored before the window loads, so the plan already holds it when it is printed.
    lokal->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Belegungsart, Kürzel) "
                                  "VALUES (2, ?, ?, 0, 1, 'MEIER')"),
                   {QDate(2024, 3, 7), QDate(2024, 3, 10)});
    QTemporaryDir dir;
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(dir.filePath(QStringLiteral("plan.pdf")));
    // The window is handed a pointer to the test's own printer, which writes a PDF into the
    // temporary directory. The printer stays owned by the test.
    PlanFenster().Drucker = [&] { return &drucker; };
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);

    // Below the payment label, in the column of the other buttons, inside
    // the window.
    EXPECT_EQ(f->cmdDrucken->text(), "Kalvora dr&ucken");
    EXPECT_TRUE(f->cmdDrucken->isVisible());
    EXPECT_EQ(f->cmdDrucken->x(), f->cmdBezahlt->x());
    // QRect::bottom() is the last pixel row inside the label, one less than top plus height, so
    // the check lets the button share that row.
    EXPECT_GE(f->cmdDrucken->y(), f->cmdBezahlt->geometry().bottom());
    // The lower edge is mapped to window coordinates because the button's own y counts from its
    // parent widget.
    EXPECT_LE(f->cmdDrucken->mapTo(f, QPoint(0, f->cmdDrucken->height())).y(), f->height());

    antworten->replyPrinter(true);
    f->cmdDrucken->click();
    EXPECT_EQ(antworten->shown().size(), 1);
    // The size shows that a document with some content was written, not what is drawn in it.
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("plan.pdf"))).size(), 1000);
}

TEST_F(Hauptfenstertest, NeuOeffnetDieReservierungMitHeutigenVorgaben)
{
    betriebsbereit();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    f->cmdReservierung->click();
    // Exactly one form may open; the entry is read by index below.
    ASSERT_EQ(aufrufe.size(), 1);
    EXPECT_EQ(aufrufe[0].lnIdBelegung, 0);
    EXPECT_EQ(aufrufe[0].lnIDzimmer, 0);
    EXPECT_EQ(aufrufe[0].IDAdresseVorgabe, 0);
    // The defaults span one night, from the fixture's today, 6 March, to the next day.
    EXPECT_EQ(Prog().VorgabeVon, QDate(2024, 3, 6));
    EXPECT_EQ(Prog().VorgabeBis, QDate(2024, 3, 7));
    EXPECT_TRUE(Prog().NeueReservierung);
    EXPECT_EQ(Prog().VorgabeZimmerZeile, 0);
}

TEST_F(Hauptfenstertest, AngebotUndWartepositionErkennen)
{
    betriebsbereit();
    // The kinds are replaced so that only 1 and 3 exist; kind 7 below is then certain to have no
    // row.
    lokal->execute(QStringLiteral("DELETE FROM tbBelegArten"));
    for (const auto& [id, name] : {std::pair{1, "Übernachtung"}, std::pair{3, "ANGEBOT"}})
        lokal->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)"),
                       {id, QString::fromUtf8(name)});
    struct Fall {
        int id, art;
        bool geloescht, angebot;
    };
    // Two ways lead to true: the kind is named as an offer, in any letter case, or the row is
    // marked deleted and its kind exists. Booking 14 is marked deleted as well, but without a kind
    // row it does not count.
    const Fall faelle[] = {
        {11, 1, true, true},    // waiting position
        {12, 3, false, true},   // offer kind in capitals
        {13, 1, false, false},  // firm
        {14, 7, true, false},   // kind without a row: the join finds nothing
    };
    for (const Fall& fall : faelle)
        lokal->execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Belegungsart, "
                                      "Gelöscht, Checked, WerGeändert) VALUES (?, 1, ?, ?, 0, ?, ?, 0, 'anna')"),
                       {fall.id, QDate(2024, 3, 1), QDate(2024, 3, 4), fall.art, fall.geloescht});
    // No window is loaded in this test, so the connection the helpers work on is set by hand.
    Prog().DBBelegung = lokal;
    for (const Fall& fall : faelle)
        EXPECT_EQ(fktIstAngebot(fall.id), fall.angebot) << fall.id;
    EXPECT_FALSE(fktIstAngebot(99));

    // Setting the state twice must leave it set, so it is no toggle. Number 99 has no row and has
    // to pass without effect on the others.
    subCheckedSetzen(true, 13);
    subCheckedSetzen(true, 13);
    subCheckedSetzen(true, 99);
    auto checked = [&](int id) {
        return lokal->scalar(QStringLiteral("SELECT Checked FROM tblBelegung WHERE ID = ?"), {id}).toInt();
    };
    EXPECT_EQ(checked(13), 1);
    EXPECT_EQ(checked(12), 0);
    // Changing the check state leaves the name of the last editor as it was.
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT WerGeändert FROM tblBelegung WHERE ID = 13")).toString(), "anna");
    subCheckedSetzen(false, 13);
    EXPECT_EQ(checked(13), 0);
}

TEST_F(Hauptfenstertest, BildlaufZeigtDieLetztenZimmerUndDieWarteposition)
{
    betriebsbereit();
    zeile(*beispiel, QStringLiteral("Räumlichkeiten"), {QStringLiteral("9"), QStringLiteral("6"), QStringLiteral("300")});
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    // Without a scroll bar the steps below would have nothing to move, so the test ends here if
    // all rows fit.
    ASSERT_TRUE(f->VScroll1->isVisibleTo(f));
    // Z refers to the live labels and shows their state after each scroll, while oben is a copy of
    // the first row's position before any scrolling.
    const auto& Z = f->Raster()->lblZimmerNr;
    const double oben = Z[1].Top;
    EXPECT_EQ(f->txtLetztesZimmer, "6");
    f->cmdLetzter->click();
    EXPECT_EQ(f->VScroll1->value(), f->VScroll1->maximum());
    EXPECT_EQ(f->txtLetztesZimmer, "10");  // the waiting position is the last row shown
    // Six rows are shown at a time: 1 to 6 at the top, 5 to 10 at the end.
    EXPECT_EQ(f->PlanOperationen().txtZimmer1, 5);
    EXPECT_FALSE(Z[4].Visible);
    EXPECT_TRUE(Z[5].Visible);
    EXPECT_EQ(Z[5].Top, oben);
    EXPECT_TRUE(Z[10].Visible);
    EXPECT_EQ(Z[10].Caption, "Warteposition");
    // Row 10 is the fifth below row 5 and each row is 300 high, so it lies 1500 below the top
    // position.
    EXPECT_EQ(Z[10].Top, oben + 5 * 300);
    // The scroll value counts from 0 in steps of Schrittweite, so one step puts row 2 first and
    // row 7 last.
    f->VScroll1->setValue(Prog().Bildlauf.Schrittweite);  // one row down
    EXPECT_EQ(f->PlanOperationen().txtZimmer1, 2);
    EXPECT_EQ(f->txtLetztesZimmer, "7");
    f->cmdErster->click();
    EXPECT_EQ(f->PlanOperationen().txtZimmer1, 1);
    EXPECT_TRUE(Z[1].Visible);
    EXPECT_EQ(Z[1].Top, oben);
    EXPECT_FALSE(Z[7].Visible);
}

TEST_F(Hauptfenstertest, CheckInUndOutAusDemKontextmenue)
{
    betriebsbereit();
    lokal->execute(QStringLiteral("DELETE FROM tbBelegArten"));
    for (const auto& [id, name] : {std::pair{1, "Übernachtung"}, std::pair{3, "Angebot"}})
        lokal->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)"),
                       {id, QString::fromUtf8(name)});
    // Booking 21 is a normal stay and 22 an offer; apart from the kind the two rows are alike.
    for (const auto& [id, art] : {std::pair{21, 1}, std::pair{22, 3}})
        lokal->execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Belegungsart, "
                                      "Gelöscht, Checked) VALUES (?, 1, ?, ?, 0, ?, 0, 0)"),
                       {id, QDate(2024, 3, 5), QDate(2024, 3, 8), art});
    // The offer began before today: the loading offers it for clean-up.
    antworten->reply(MsgResult::No);
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).caption, Caption(QStringLiteral("Angebotskonflikte")));
    auto checked = [&](int id) {
        return lokal->scalar(QStringLiteral("SELECT Checked FROM tblBelegung WHERE ID = ?"), {id}).toInt();
    };
    // The menu items act on the booking number held here, so setting it replaces pointing at a
    // booking.
    f->Maus().txtIDBelegung = QStringLiteral("21");
    f->mnuKontCheckIn->trigger();
    EXPECT_EQ(checked(21), 1);
    // Check-out writes the state first, then offers the invoice: No opens none.
    int rechnungen = 0;
    // Counts the calls instead of opening an invoice.
    PlanFenster().Rechnung = [&](qint32, bool) { ++rechnungen; };
    antworten->reply(MsgResult::No);
    f->mnuKontCheck_aus->trigger();
    EXPECT_EQ(checked(21), 0);
    EXPECT_EQ(rechnungen, 0);
    // The first prompt came while loading and the second is the invoice question, so the check-in
    // itself asked nothing.
    ASSERT_EQ(antworten->shown().size(), 2);
    EXPECT_EQ(antworten->shown().at(1).text, "Rechnung schreiben?");
    EXPECT_EQ(antworten->shown().at(1).style, MsgStyle(MsgButtons::YesNo));

    f->Maus().txtIDBelegung = QStringLiteral("22");
    f->mnuKontCheckIn->trigger();
    f->mnuKontCheck_aus->trigger();
    // The state was 0 from the start, so this shows only that the check-in was refused; the
    // refused check-out shows in its message below.
    EXPECT_EQ(checked(22), 0);
    ASSERT_EQ(antworten->shown().size(), 4);
    EXPECT_EQ(antworten->shown().at(2).text,
              "Die Reservierung ist als Angebot gekennzeichnet, deshalb ist ein 'Check in' nicht möglich.");
    EXPECT_EQ(antworten->shown().at(3).text,
              "Die Reservierung ist als Angebot gekennzeichnet, deshalb ist ein 'Check out' nicht möglich.");
    EXPECT_EQ(antworten->shown().at(3).style, MsgStyle(MsgIcon::Information));
}
