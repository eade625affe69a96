// The quick search window: the word and the boxes, the grid, the buttons and
// the windows they open, the stored defaults and column widths.
#include "Adressfixture.h"

#include "addresses/AdressTrefferModell.h"
#include "addresses/frmAdrSuchen.h"
#include "common/Spalten.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include "platform/Twips.h"
#include "platform/Captions.h"

using namespace kvtest;

namespace {

// Works the real window against the database of Adressfixture: a test opens it with a word, sets
// text or clicks, then reads the widgets, the tblParameter rows or the recorders editor and
// uebersicht. The two addresses share the start "me", so "Me" finds both, "Mei" only meier and
// "Mer" only mertens.
class AdrSuchen : public Adressfixture {
protected:
    void SetUp() override
    {
        // The base must run first: it opens the database that adresse() writes to and empties the
        // Address table.
        Adressfixture::SetUp();
        meier = adresse(QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("Hauptstraße 1"),
                        QStringLiteral("Bonn"));
        mertens = adresse(QStringLiteral("mertens"));
    }

    // The window as the plan opens it, shown (not modal) so that it can be
    // worked and seen to close.
    std::unique_ptr<kv::frmAdrSuchen> oeffnen(const QString& wort)
    {
        // The word has to be set before Form_Load, which the test calls itself. The caller owns
        // the window, so a closed one can still be asked for isVisible() and strSuchwort.
        auto f = std::make_unique<kv::frmAdrSuchen>();
        f->strSuchwort = wort;
        f->Form_Load();
        f->show();
        return f;
    }

    // Sends straight to the widget, whichever has the focus, and returns once the key is handled,
    // so checks can follow at once. The event carries no text, so it suits keys that act by their
    // code, not typed letters.
    static void tippen(QWidget* w, Qt::Key taste)
    {
        QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier);
        QApplication::sendEvent(w, &druck);
    }

    // Gives an empty string when the row does not exist, which is how a test sees that nothing was
    // stored.
    QString parameter(const QString& satz)
    {
        return db().scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = ?"), {satz}).toString();
    }

    qint32 meier = 0, mertens = 0;
};

// At the default font every caption and column header of the window is whole.
TEST_F(AdrSuchen, CaptionsAndHeadersAreWhole)
{
    auto f = oeffnen(QStringLiteral("me"));
    FitCaptions(*f);
    EXPECT_EQ(CutCaptions(*f).join(u'|').toStdString(), "");
}

// One character is too few to search: the ID stays 0, and opening a reservation is disabled, while
// a new one needs no address. The second character starts the search, appends "*" to strSuchwort
// and selects the first hit.
TEST_F(AdrSuchen, OneCharacterShowsOnlyTheHeading)
{
    auto f = oeffnen(QStringLiteral("M"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Adressen suchen"));
    EXPECT_EQ(f->txtSuchwort->text(), QStringLiteral("M"));
    EXPECT_EQ(f->txtSuchwort->cursorPosition(), 1);
    EXPECT_EQ(f->Treffer()->rowCount(), 0);
    EXPECT_EQ(f->txtIDadresse->text(), QStringLiteral("0"));
    EXPECT_FALSE(f->cmdResOeffnen->isEnabled());
    EXPECT_TRUE(f->cmdNeueRes->isEnabled());

    f->txtSuchwort->setText(QStringLiteral("Me"));
    ASSERT_EQ(f->Treffer()->rowCount(), 2);
    EXPECT_EQ(f->strSuchwort, QStringLiteral("Me*"));
    EXPECT_EQ(f->txtIDadresse->text(), QString::number(meier));
    EXPECT_TRUE(f->cmdResOeffnen->isEnabled());
    EXPECT_TRUE(f->ctrFlexAdresse->isColumnHidden(0));
    // The default width, at least as wide as the header.
    EXPECT_EQ(f->ctrFlexAdresse->horizontalHeader()->sectionSize(1),
              kv::ColumnWidthAtLeastHeader(*f->ctrFlexAdresse, 1, kv::twipsToPixelsX(1000)));

    // Letter case does not count in the order, so mertens stands in row 1 behind Meier; moving the
    // current row must carry the ID field along.
    f->ctrFlexAdresse->setCurrentIndex(f->Treffer()->index(1, 1));
    EXPECT_EQ(f->txtIDadresse->text(), QString::number(mertens));
}

// The character handed over by the plan stays when the window takes the
// focus: the next key goes on behind it.
TEST_F(AdrSuchen, TypingGoesOnBehindTheHandedCharacter)
{
    auto f = oeffnen(QStringLiteral("M"));
    f->activateWindow();
    // The focus has to arrive before the key is sent. If taking it selected the text, "e" would
    // replace "M" instead of giving "Me".
    QApplication::setActiveWindow(f.get());
    QApplication::processEvents();
    // A line edit inserts the event's text, so this key carries "e", which tippen() would not.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    QApplication::sendEvent(f->txtSuchwort, &e);
    EXPECT_EQ(f->txtSuchwort->text(), QStringLiteral("Me"));
    EXPECT_EQ(f->Treffer()->rowCount(), 2);
}

TEST_F(AdrSuchen, NoBoxTickedFallsBackToTheLastName)
{
    // The four values stand for last name, first name, street and town. With all at 0 the window
    // ticks the last name while opening, and both the program state and tblParameter take that
    // over.
    kv::Prog().Suche = kv::Suchoptionen{0, 0, 0, 0};
    auto f = oeffnen(QStringLiteral("bo"));
    EXPECT_TRUE(f->chNachname->isChecked());
    EXPECT_EQ(kv::Prog().Suche.Nachname, 1);
    EXPECT_EQ(parameter(QStringLiteral("Such_Nachname")), QStringLiteral("Ja"));
    EXPECT_EQ(f->Treffer()->rowCount(), 0);   // "bo" is a town, not a last name

    // Cleared while the window is open: the next word ticks it again, unstored.
    db().execute(QStringLiteral("DELETE FROM tblParameter"));
    // The table was emptied just before, so a row found after the next search could only come from
    // the fallback of that search.
    f->chNachname->setChecked(false);
    f->txtSuchwort->setText(QStringLiteral("mer"));
    EXPECT_TRUE(f->chNachname->isChecked());
    EXPECT_EQ(f->Treffer()->rowCount(), 1);
    EXPECT_EQ(parameter(QStringLiteral("Such_Nachname")), QString());

    // Last name and town are now both ticked, and a hit in either is enough: "bo" finds Meier
    // through Bonn.
    f->chOrt->setChecked(true);
    f->txtSuchwort->setText(QStringLiteral("bo"));
    EXPECT_EQ(f->Treffer()->rowCount(), 1);
}

TEST_F(AdrSuchen, ReservationOfTheMonthOrOverview)
{
    // Each case gives arrivals and the window they should lead to. 20 days back and 31 days ahead
    // count as within the month, 40 back and 32 ahead do not. Of 10, -5 and 90 the expected one is
    // index 1, the arrival five days ago.
    const struct {
        const char* fall;
        QList<int> tage;          // arrivals relative to today; negative IDs: as billing address
        bool rechnung;            // the address is the billing address only
        bool editor;              // else the overview
        int vonIndex;             // reservation expected (index into tage), -1 for 0
    } faelle[] = {
        {"arrived 20 days ago", {-20}, false, true, 0},
        {"billing address, in 31 days", {31}, true, true, 0},
        {"arrived 40 days ago", {-40}, false, false, -1},
        {"32 days ahead", {32}, false, false, -1},
        {"two in the month", {10, -5, 90}, false, false, 1},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        // The cases share one database and one pair of recorders, since SetUp runs once per test,
        // so each case clears what the one before left.
        db().execute(QStringLiteral("DELETE FROM tblBelegung"));
        editor.clear();
        uebersicht.clear();
        // The guest of the billing case. Meier then appears only in IDAdressRechnung, so the hit
        // proves that this field is searched too.
        const qint32 anderer = adresse(QStringLiteral("Zeller"));
        QList<qint32> ids;
        for (int t : fall.tage)
            ids << (fall.rechnung ? reservierung(anderer, heute().addDays(t), meier)
                                  : reservierung(meier, heute().addDays(t)));
        TestAnswers antworten;
        auto f = oeffnen(QStringLiteral("Meier"));
        f->cmdResOeffnen->click();
        const qint32 erwartet = fall.vonIndex < 0 ? 0 : ids.at(fall.vonIndex);
        if (fall.editor) {
            // ASSERT rather than EXPECT, because first() must not be called on an empty list.
            ASSERT_EQ(editor.size(), 1);
            EXPECT_EQ(editor.first().lnIdBelegung, erwartet);
            // An existing reservation is opened by its own ID; an address is handed over only for
            // a new one.
            EXPECT_EQ(editor.first().IDAdresseVorgabe, 0);
            EXPECT_FALSE(kv::Prog().NeueReservierung);
            EXPECT_TRUE(uebersicht.isEmpty());
        } else {
            ASSERT_EQ(uebersicht.size(), 1);
            EXPECT_EQ(uebersicht.first().IDBelegung, erwartet);
            EXPECT_EQ(uebersicht.first().IDAdresse, meier);
            EXPECT_TRUE(editor.isEmpty());
        }
        // Reservations outside the month lead to the overview without a question; it is asked only
        // when the address has none at all.
        EXPECT_TRUE(antworten.shown().isEmpty());
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->strSuchwort, QString());
    }
}

TEST_F(AdrSuchen, NoReservationAsksFirst)
{
    {
        // The reply is queued before the click that needs it. The block ends this object before
        // the second half sets up its own with the other answer.
        TestAnswers antworten;
        antworten.reply(kv::MsgResult::No);
        auto f = oeffnen(QStringLiteral("Meier"));
        f->cmdResOeffnen->click();
        ASSERT_EQ(antworten.shown().size(), 1);
        EXPECT_EQ(antworten.shown().first().text,
                  QStringLiteral("Für diese Adresse existieren keine Reservierungen. Möchten Sie Übersicht für die "
                                 "Adresse öffnen?"));
        EXPECT_EQ(antworten.shown().first().caption.value_or(QString()), QStringLiteral("Pension Test"));
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(uebersicht.isEmpty());
    }
    TestAnswers antworten;
    antworten.reply(kv::MsgResult::Yes);
    auto f = oeffnen(QStringLiteral("Meier"));
    f->cmdResOeffnen->click();
    ASSERT_EQ(uebersicht.size(), 1);
    EXPECT_EQ(uebersicht.first().IDBelegung, 0);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(AdrSuchen, EnterOpensOnlyWithAHit)
{
    // Gives Enter something to open: without a reservation the address would lead to the question
    // instead of the editor.
    reservierung(meier, heute());
    auto f = oeffnen(QStringLiteral("Xy"));
    tippen(f->txtSuchwort, Qt::Key_Return);
    EXPECT_TRUE(editor.isEmpty());
    EXPECT_TRUE(f->isVisible());

    f->txtSuchwort->setText(QStringLiteral("Mei"));
    // Return and the keypad's Enter are different key codes; between them the test covers both
    // keys, and both the word field and the grid.
    tippen(f->ctrFlexAdresse, Qt::Key_Enter);
    ASSERT_EQ(editor.size(), 1);
    EXPECT_FALSE(f->isVisible());

    auto g = oeffnen(QStringLiteral("Mei"));
    tippen(g->txtSuchwort, Qt::Key_Return);
    // The recorder still holds the call of the first window, hence two.
    EXPECT_EQ(editor.size(), 2);
}

TEST_F(AdrSuchen, NewReservationForTheChosenAddress)
{
    // A leftover row from an earlier choice; the click has to set it back to 0. The stay proposed
    // runs one night from the fixed clock, 15 to 16 June 2024.
    kv::Prog().VorgabeZimmerZeile = 7;
    auto f = oeffnen(QStringLiteral("Meier"));
    f->cmdNeueRes->click();
    ASSERT_EQ(editor.size(), 1);
    EXPECT_EQ(editor.first().lnIdBelegung, 0);
    EXPECT_EQ(editor.first().IDAdresseVorgabe, meier);
    const kv::Programmzustand& P = kv::Prog();
    EXPECT_TRUE(P.NeueReservierung);
    EXPECT_EQ(P.VorgabeVon, heute());
    EXPECT_EQ(P.VorgabeBis, heute().addDays(1));
    EXPECT_EQ(P.VorgabeZimmerZeile, 0);
    EXPECT_FALSE(f->isVisible());

    // A single letter finds nothing, so the new reservation starts with address 0.
    auto g = oeffnen(QStringLiteral("Q"));
    g->cmdNeueRes->click();
    EXPECT_EQ(editor.at(1).IDAdresseVorgabe, 0);
}

TEST_F(AdrSuchen, OverviewAndAddressManagement)
{
    auto f = oeffnen(QStringLiteral("Qu"));
    // Without a hit the click does nothing. Later, with mertens chosen, it opens the overview at
    // once, although that address has no reservations either.
    f->cmdUebersicht->click();
    EXPECT_TRUE(uebersicht.isEmpty());
    f->txtSuchwort->setText(QStringLiteral("mer"));
    {
        TestAnswers antworten;
        // The fixture answers false for ProgrammVorhanden; the click shows a notice and leaves the
        // window open.
        f->cmdVErwaltung->click();
        ASSERT_EQ(antworten.shown().size(), 1);
        EXPECT_EQ(antworten.shown().first().text, QStringLiteral("Die Adressverwaltung ist als Zusatzmodul erhältlich."));
        EXPECT_TRUE(f->isVisible());
    }
    f->cmdUebersicht->click();
    ASSERT_EQ(uebersicht.size(), 1);
    EXPECT_EQ(uebersicht.first().IDAdresse, mertens);
    EXPECT_EQ(uebersicht.first().IDBelegung, 0);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(AdrSuchen, DefaultsStoredAndEscapeCloses)
{
    auto f = oeffnen(QString());
    f->chNachname->setChecked(false);
    f->chStrasse->setChecked(true);
    f->chOrt->setChecked(true);
    // Ticking alone is not what is tested here: this click writes the four boxes to tblParameter
    // as Ja or Nein and to the program state as 1 or 0, and a window opened later starts with
    // them.
    f->cmdVorgabe->click();
    EXPECT_EQ(parameter(QStringLiteral("Such_Nachname")), QStringLiteral("Nein"));
    EXPECT_EQ(parameter(QStringLiteral("Such_Vorname")), QStringLiteral("Nein"));
    EXPECT_EQ(parameter(QStringLiteral("Such_Strasse")), QStringLiteral("Ja"));
    EXPECT_EQ(parameter(QStringLiteral("Such_Ort")), QStringLiteral("Ja"));
    EXPECT_EQ(kv::Prog().Suche.Nachname, 0);
    EXPECT_EQ(kv::Prog().Suche.Ort, 1);
    EXPECT_TRUE(f->isVisible());

    auto g = oeffnen(QString());
    EXPECT_FALSE(g->chNachname->isChecked());
    EXPECT_TRUE(g->chStrasse->isChecked());
    tippen(g.get(), Qt::Key_Escape);
    EXPECT_FALSE(g->isVisible());
}

TEST_F(AdrSuchen, ChangedWidthsSurviveSearchesAndOpenings)
{
    // The widths are kept in the sample database, not in the one db() returns, so the count opens
    // that file.
    const auto breitenzeilen = [] {
        return kv::db::Workspace::instance()
            .openDatabase(pfade.sample, kennwort)
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM tbSpaltenbreiten"))
            .toInt();
    };
    auto f = oeffnen(QStringLiteral("Me"));
    f->txtSuchwort->setText(QStringLiteral("Mei"));
    f->txtSuchwort->setText(QStringLiteral("Me"));
    EXPECT_EQ(breitenzeilen(), 0);   // nothing changed, nothing written

    const int breit = kv::twipsToPixelsX(2500);
    f->ctrFlexAdresse->horizontalHeader()->resizeSection(2, breit);
    // The next search writes the changed width, and the new hits must not reset the column.
    f->txtSuchwort->setText(QStringLiteral("Mer"));
    EXPECT_EQ(breitenzeilen(), 1);
    EXPECT_EQ(f->ctrFlexAdresse->horizontalHeader()->sectionSize(2), breit);
    f->Command1->click();
    EXPECT_FALSE(f->isVisible());

    auto g = oeffnen(QStringLiteral("Me"));
    // The width read back may differ by one pixel. Column 1 was never resized, so it must still
    // open at its default.
    EXPECT_NEAR(g->ctrFlexAdresse->horizontalHeader()->sectionSize(2), breit, 1);
    // The default width, at least as wide as the header.
    EXPECT_EQ(g->ctrFlexAdresse->horizontalHeader()->sectionSize(1),
              kv::ColumnWidthAtLeastHeader(*g->ctrFlexAdresse, 1, kv::twipsToPixelsX(1000)));
    EXPECT_TRUE(g->ctrFlexAdresse->isColumnHidden(0));
}

TEST_F(AdrSuchen, HelpLineFollowsTheMouse)
{
    auto f = oeffnen(QString());
    QEvent hinein(QEvent::Enter);
    QApplication::sendEvent(f->chOrt, &hinein);
    EXPECT_EQ(f->sspHilfe->text(), QStringLiteral("Sucht im Feld Ort der Adressen nach den ersten Buchstaben."));
    // The mouse enters the viewport of a scroll area, not the grid around it, so the event goes
    // there.
    QApplication::sendEvent(f->ctrFlexAdresse->viewport(), &hinein);
    EXPECT_EQ(f->sspHilfe->text(), QStringLiteral("Suchergebnisse in den Adressen für das oben gewählte Suchwort. Die "
                                                  "Suche beginnt ab dem zweiten Buchstaben."));
}

} // namespace
