// The address block of the reservation editor, worked headless through its
// widgets: type-ahead, the address modes, saving with the letter data file,
// deleting, the billing combo, the fields, postcode and country.
#include "Editorfixture.h"

#include "addresses/Adressblock.h"
#include "addresses/frmWeitere.h"
#include "common/Nachschlagen.h"
#include "invoices/clsADresse.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "platform/word/MergeData.h"
#include "reservation/Adressregeln.h"
#include "reservation/Schluesselmodell.h"
#include "schema/KalvoraSchema.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using kv::MsgResult;

namespace {

// Sends the press and the release straight to the widget, so it needs no focus. sendEvent returns
// once the event is handled, so the caller can check the result in the next line, and the events
// may live on the stack.
void taste(QWidget* w, Qt::Key key, const QString& text = QString())
{
    QKeyEvent drueck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &drueck);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &los);
}

// Qt's key codes for letters are the code points of the capitals, so 'i' becomes Key_I while the
// event text stays "i". Characters without a capital, such as ';', map to themselves.
void tippen(QWidget* w, const QString& text)
{
    for (QChar c : text)
        taste(w, Qt::Key(c.toUpper().unicode()), QString(c));
}

// After type-ahead the selected text is the part the search added and the next key overwrites. The
// combo must be editable, as lineEdit() is null otherwise.
QString auswahl(QComboBox* c) { return c->lineEdit()->selectedText(); }

} // namespace

// Gives each test three kinds of known data: two countries, four addresses and no letter file. The
// ids come from the database and are kept in members, so tests compare with those and not with
// fixed numbers. Editor, database and prepared answers (form, db, antworten) come from the base
// fixture.
class Adressblock : public Editorfixture {
public:
    void SetUp() override
    {
        // Must come first, since the lines below already use db.
        Editorfixture::SetUp();
        // Leaves only the countries added here in the list. They have to exist before the
        // addresses, because adresseAnlegen writes the id in deutschland into each row.
        db->execute(QStringLiteral("DELETE FROM tbLänder"));
        deutschland = land("Deutschland");
        oesterreich = land("Österreich");
        meier = adresseAnlegen("Meier", "Hans", "28195", "Bremen");
        adresseAnlegen("Meyer", "Karl", "80331", "München");
        adresseAnlegen("Müller", "Eva", "20095", "Hamburg");
        schulz = adresseAnlegen("Schulz", "Frank", "01067", "Dresden");
        // A letter file from an earlier run would spoil the checks that a refused or delayed save
        // has written none.
        QFile::remove(kv::programFolder() + QStringLiteral("/adresse.doc"));
    }

    // The id is read directly after the insert on the same connection; another insert in between
    // would change what lastInsertId returns.
    qint32 land(const char* name)
    {
        db->execute(QStringLiteral("INSERT INTO tbLänder (Länder) VALUES (?)"), {QString::fromUtf8(name)});
        return qint32(db->lastInsertId());
    }

    // Writes the country both as text and as IDLand. The change date is not set, so a row whose
    // WannGeändert is still null has not been saved by the editor.
    qint32 adresseAnlegen(const char* name, const char* vorname, const char* plz, const char* ort)
    {
        db->execute(QStringLiteral("INSERT INTO Address (LastName, FirstName, PostalCode, City, Country, IDLand) "
                                   "VALUES (?, ?, ?, ?, 'Deutschland', ?)"),
                    {QString::fromUtf8(name), QString::fromUtf8(vorname), QString::fromUtf8(plz),
                     QString::fromUtf8(ort), deutschland});
        return qint32(db->lastInsertId());
    }

    // A new reservation's editor, shown and active so that focus moves.
    kv::frmReservierung* neu()
    {
        // NeueReservierung and Aufruf are shared state that outlives a single editor, so both are
        // set anew before Laden builds the window.
        kv::Prog().NeueReservierung = true;
        kv::frmReservierung::Aufruf = {};
        // Laden runs before reset gives up the previous editor, so for a moment both would exist.
        // Tests that open a second editor therefore call form.reset() themselves first.
        form.reset(kv::frmReservierung::Laden());
        form->show();
        QApplication::setActiveWindow(form.get());
        form->activateWindow();
        return form.get();
    }

    // Chooses an address from the guest list as a click does.
    void waehlen(qint32 id)
    {
        // Selecting an entry from code does not emit activated; Qt does that only for a choice by
        // the user. The signal is sent by hand so that the editor reacts as it does to a click.
        kv::BoundTextSetzen(*form->cboGastNeu, QString::number(id));
        emit form->cboGastNeu->activated(form->cboGastNeu->currentIndex());
    }

    // Only tells the widget that it lost the focus; the real focus does not move. A test can thus
    // leave the same field twice in a row, but must move the focus properly when it checks
    // focusWidget().
    void verlassen(QWidget* w)
    {
        QFocusEvent raus(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &raus);
    }

    // A column name cannot be bound as a parameter, so it is put into the statement in brackets,
    // while the id is bound. A deleted row gives an invalid value and an empty column a null one;
    // the tests use both.
    QVariant wert(qint32 id, const char* feld)
    {
        return db->scalar(QStringLiteral("SELECT [%1] FROM Address WHERE ID = ?").arg(QString::fromUtf8(feld)), {id});
    }

    qint64 anzahl() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Address")).toLongLong(); }

    qint32 deutschland = 0, oesterreich = 0, meier = 0, schulz = 0;
};

// Follows one name key by key: "Me" stays as typed and binds nothing, "Mei" becomes "Meier" with
// "er" selected, and the next "e" leaves only "r" selected.
TEST_F(Adressblock, TypeAheadCompletesFromTheThirdCharacter)
{
    auto* f = neu();
    // Two addresses start with "Me", yet nothing is completed, because two characters are too few
    // for the search.
    tippen(f->cboGastNeu, QStringLiteral("Me"));
    EXPECT_EQ(f->cboGastNeu->currentText(), QStringLiteral("Me"));
    EXPECT_EQ(kv::BoundText(*f->cboGastNeu), QString());
    tippen(f->cboGastNeu, QStringLiteral("i"));
    EXPECT_EQ(f->cboGastNeu->currentText(), QStringLiteral("Meier"));
    EXPECT_EQ(auswahl(f->cboGastNeu), QStringLiteral("er"));
    EXPECT_EQ(kv::BoundText(*f->cboGastNeu), QString::number(meier));
    // The next letter overwrites the completed rest and searches "meie".
    tippen(f->cboGastNeu, QStringLiteral("e"));
    EXPECT_EQ(f->cboGastNeu->currentText(), QStringLiteral("Meier"));
    EXPECT_EQ(auswahl(f->cboGastNeu), QStringLiteral("r"));
    // Lower case finds it as well; the search never loads the fields.
    f->cboGastNeu->setEditText(QStringLiteral("mü"));
    // The cursor has to stand behind the second letter so that the "l" makes "mül", the third
    // character that starts the search.
    f->cboGastNeu->lineEdit()->setCursorPosition(2);
    tippen(f->cboGastNeu, QStringLiteral("l"));
    EXPECT_EQ(f->cboGastNeu->currentText(), QStringLiteral("Müller"));
    EXPECT_TRUE(antworten->shown().isEmpty());
}

// A name no address starts with empties the block at once; the question
// comes when the name is finished (leaving the combo or Enter), so every
// key typed stays in the name.
TEST_F(Adressblock, UnknownNameEmptiesTheBlockAndAsksWhenTheNameIsFinished)
{
    // Each case pairs one answer with one way of finishing the name, so that leaving and Enter are
    // seen to lead to the same question.
    struct Fall {
        const char* name;
        MsgResult antwort;
        bool enter;   // Enter instead of leaving
    };
    for (const Fall c : {Fall{"OK beim Verlassen", MsgResult::OK, false},
                         Fall{"Abbrechen beim Verlassen", MsgResult::Cancel, false},
                         Fall{"OK mit Enter", MsgResult::OK, true}}) {
        SCOPED_TRACE(c.name);
        auto* f = neu();
        waehlen(schulz);
        ASSERT_EQ(f->txtVorname->text(), QStringLiteral("Frank"));
        // Without this the typed letters would meet the text "Schulz" still in the combo. The
        // fields of Schulz stay loaded, which is what lets the checks below see them emptied.
        f->cboGastNeu->setEditText(QString());
        f->cboGastNeu->setFocus();
        QTest::keyClicks(f->cboGastNeu, QStringLiteral("Zimmermann"));
        // All ten letters are typed by now, and from the third on no address fits, yet no question
        // has come up.
        EXPECT_TRUE(antworten->shown().isEmpty());
        EXPECT_EQ(f->cboGastNeu->currentText(), QStringLiteral("Zimmermann"));
        EXPECT_EQ(f->txtVorname->text(), QString());
        EXPECT_EQ(f->fldPLZ->text(), QString());
        // The country does not go blank with the other fields but returns to the default.
        EXPECT_EQ(f->cboLand->currentText(), QStringLiteral("Deutschland"));

        // The answer has to be queued before the key or the focus event, because the question is
        // asked and answered while that event is being handled.
        antworten->reply(c.antwort);
        if (c.enter)
            QTest::keyClick(f->cboGastNeu, Qt::Key_Return);
        else
            verlassen(f->cboGastNeu);
        ASSERT_EQ(antworten->shown().size(), 1);
        EXPECT_EQ(antworten->shown().at(0).text, QStringLiteral("Neue Adresse anlegen?"));
        EXPECT_EQ(antworten->shown().at(0).style.buttons, kv::MsgButtons::OKCancel);
        EXPECT_EQ(antworten->shown().at(0).caption, QStringLiteral("Kalvora"));
        EXPECT_EQ(f->cboGastNeu->currentText(), QStringLiteral("Zimmermann"));
        // Both answers keep the typed name; only OK switches to the mode for a new address and so
        // opens the fields, which then show the colour 0xFFFFFF.
        EXPECT_EQ(f->NeueAdresse(), c.antwort == MsgResult::OK);
        if (c.antwort == MsgResult::OK) {
            EXPECT_EQ(kv::frmReservierung::Farbe(f->txtVorname), 0xFFFFFF);
        }
        // Asked once: leaving again asks nothing.
        verlassen(f->cboGastNeu);
        EXPECT_EQ(antworten->shown().size(), 1);
        form.reset();
        // The old object goes before the new one is built. A plain assignment would construct the
        // second TestAnswers while the first still exists. The editor is closed before either.
        antworten.reset();
        antworten = std::make_unique<TestAnswers>();
    }
}

// A click into the locked block takes the focus there, so no key typed
// after it lands in the name. For a typed name no address has, the click
// asks "Neue Adresse anlegen?" (again after an earlier Cancel): OK opens the
// block with the keys in the field clicked; Cancel, or a chosen address,
// leaves the field locked and the help line names the button to press.
TEST_F(Adressblock, ClickIntoTheLockedBlockNeverTypesIntoTheName)
{
    const QString neuHinweis =
        QStringLiteral("Für eine neue Adresse klicken Sie zuerst auf die Schaltfläche 'Neue Adresse'.");
    auto* f = neu();
    f->cboGastNeu->setFocus();
    QTest::keyClicks(f->cboGastNeu, QStringLiteral("Zimmermann"));
    antworten->reply(MsgResult::Cancel);
    // Enter finishes the name and brings the first question. Its Cancel leaves the block locked,
    // which is the starting point for the clicks below.
    QTest::keyClick(f->cboGastNeu, Qt::Key_Return);
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_FALSE(f->NeueAdresse());

    // After Cancel: a click into "Vorname" asks again; Cancel once more,
    // and the street typed goes nowhere.
    antworten->reply(MsgResult::Cancel);
    // A real mouse click is needed here, since the test is about where the focus goes; verlassen
    // would leave it in the combo.
    QTest::mouseClick(f->txtVorname, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), f->txtVorname);
    ASSERT_EQ(antworten->shown().size(), 2);
    EXPECT_EQ(antworten->shown().at(1).text, QStringLiteral("Neue Adresse anlegen?"));
    // With no widget given, QTest sends the keys to whichever widget has the focus, as a keyboard
    // would. Text that landed in the name by mistake would therefore show up in the combo.
    QTest::keyClicks(nullptr, QStringLiteral("Hauptstr. 1"));
    EXPECT_EQ(f->cboGastNeu->currentText(), QStringLiteral("Zimmermann"));
    EXPECT_EQ(f->txtVorname->text(), QString());
    EXPECT_EQ(f->sspHilfe->text(), neuHinweis);
    // OK on a click into the postcode: the block opens, the keys go there.
    antworten->reply(MsgResult::OK);
    QTest::mouseClick(f->fldPLZ, Qt::LeftButton);
    // The count includes the two questions cancelled above, so exactly one more was asked for this
    // click.
    EXPECT_EQ(antworten->shown().size(), 3);
    EXPECT_TRUE(f->NeueAdresse());
    EXPECT_EQ(QApplication::focusWidget(), f->fldPLZ);
    QTest::keyClicks(nullptr, QStringLiteral("28195"));
    EXPECT_EQ(f->fldPLZ->text(), QStringLiteral("28195"));
    EXPECT_EQ(f->cboGastNeu->currentText(), QStringLiteral("Zimmermann"));

    // The name typed, then a click straight into "Vorname": one question.
    form.reset();
    antworten.reset();
    antworten = std::make_unique<TestAnswers>();
    f = neu();
    f->cboGastNeu->setFocus();
    QTest::keyClicks(f->cboGastNeu, QStringLiteral("Zimmermann"));
    antworten->reply(MsgResult::OK);
    QTest::mouseClick(f->txtVorname, Qt::LeftButton);
    // Leaving the name and clicking the locked field could each raise the question. Comparing the
    // whole list makes a second one fail the test.
    EXPECT_EQ(antworten->shownTexts(), QStringList{QStringLiteral("Neue Adresse anlegen?")});
    EXPECT_TRUE(f->NeueAdresse());
    EXPECT_EQ(QApplication::focusWidget(), f->txtVorname);
    QTest::keyClicks(nullptr, QStringLiteral("Jana"));
    EXPECT_EQ(f->txtVorname->text(), QStringLiteral("Jana"));
    EXPECT_EQ(f->cboGastNeu->currentText(), QStringLiteral("Zimmermann"));

    // A chosen address: the click asks nothing, the field keeps its text,
    // and the help line names "Adresse ändern".
    form.reset();
    antworten.reset();
    antworten = std::make_unique<TestAnswers>();
    f = neu();
    waehlen(schulz);
    // The combo gets the focus first, so the click really leaves a name, but one that belongs to
    // an address on file.
    f->cboGastNeu->setFocus();
    QTest::mouseClick(f->fldPLZ, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), f->fldPLZ);
    QTest::keyClicks(nullptr, QStringLiteral("99"));
    EXPECT_TRUE(antworten->shown().isEmpty());
    // The field took the focus but not the keys "99", so the stored postcode is unchanged.
    EXPECT_EQ(f->fldPLZ->text(), QStringLiteral("01067"));
    EXPECT_EQ(f->cboGastNeu->currentText(), QStringLiteral("Schulz"));
    EXPECT_EQ(f->sspHilfe->text(),
              QStringLiteral("Zum Ändern der Adresse klicken Sie zuerst auf die Schaltfläche 'Adresse ändern'."));
}

// An ID of 0 means that no address was found. As a pattern, "Me_er" would fit Meier and Meyer, and
// "%er" would fit Müller too, so a 0 shows that the signs were compared literally.
TEST_F(Adressblock, WildcardsInTypedNamesMatchOnlyThemselves)
{
    EXPECT_EQ(kv::NachnameSuchen(QStringLiteral("mei")).ID, meier);
    EXPECT_EQ(kv::NachnameSuchen(QStringLiteral("Me_er")).ID, 0);
    EXPECT_EQ(kv::NachnameSuchen(QStringLiteral("%er")).ID, 0);
    kv::clsADresse a;
    EXPECT_EQ(a.AdrSuchen(QStringLiteral("Me_er")), 0);
    // A name of blanks only finds nothing, rather than the first address in the table.
    EXPECT_EQ(a.AdrSuchen(QStringLiteral("  ")), 0);
    // "MEY" differs from Meyer in case and from Meier in its third letter. Suchname then holds the
    // name as stored, not as typed.
    EXPECT_EQ(a.AdrSuchen(QStringLiteral("MEY")), qint32(adresse("Meyer")));
    EXPECT_EQ(a.Suchname, QStringLiteral("Meyer"));
    EXPECT_TRUE(a.AdrSuchenID(meier));
    EXPECT_FALSE(a.AdrSuchenID(99999));
}

// Runs each reason for not saving in a fresh editor and checks three things: the one message
// shown, the unchanged number of addresses and that no letter file was written.
TEST_F(Adressblock, SaveRefusesShortNameAndEmptyCountryAndAsksWithoutAnAddress)
{
    // The name of three blanks is long enough by count but is refused like "Al", so blanks do not
    // count towards the three characters. A country of one blank counts as empty in the same way.
    struct Fall {
        const char* name;
        const char* land;
        const char* meldung;
        const char* titel;
    } faelle[] = {
        {"Al", "Deutschland", "Bitte den Namen des Gastes eingeben. Der Name muss mindestens drei Zeichen lang sein.",
         "Adresse speichern"},
        {"   ", "Deutschland", "Bitte den Namen des Gastes eingeben. Der Name muss mindestens drei Zeichen lang sein.",
         "Adresse speichern"},
        {"Albers", " ", "Bitte das Herkunftsland  des Gastes eingeben", "Adresse speichern"},
        {"Albers", "Deutschland", "Möchten Sie eine neue Adresse mit diesen Daten anlegen?", "Kalvora"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.meldung);
        auto* f = neu();
        const qint64 vorher = anzahl();
        f->cboGastNeu->setEditText(QString::fromUtf8(fall.name));
        f->cboLand->setEditText(QString::fromUtf8(fall.land));
        // Only the last case asks a question, and its caption marks it. The other messages need no
        // prepared answer, and a queued one would be left over.
        if (QString::fromUtf8(fall.titel) == QLatin1String("Kalvora"))
            antworten->reply(MsgResult::Cancel);
        EXPECT_FALSE(f->AdressSpeichern());
        ASSERT_EQ(antworten->shown().size(), 1);
        EXPECT_EQ(antworten->shown().at(0).text, QString::fromUtf8(fall.meldung));
        EXPECT_EQ(antworten->shown().at(0).caption, QString::fromUtf8(fall.titel));
        EXPECT_EQ(anzahl(), vorher);
        EXPECT_FALSE(QFile::exists(kv::programFolder() + QStringLiteral("/adresse.doc")));
        form.reset();
        antworten.reset();
        antworten = std::make_unique<TestAnswers>();
    }
}

// Saves the same new customer twice, first with no name in txtWE and then with "Anna", and follows
// the values into the table, back into the block and into the letter file.
TEST_F(Adressblock, NewRegularCustomerWithAuditColumnsAndLetterFile)
{
    for (const QString& erstellt : {QString(), QStringLiteral("Anna")}) {
        SCOPED_TRACE(erstellt.toStdString());
        auto* f = neu();
        f->txtWE->setText(erstellt);
        f->cmdNeuAdress->click();
        ASSERT_TRUE(f->NeueAdresse());
        const qint64 vorher = anzahl();
        f->cboGastNeu->setEditText(QStringLiteral("Neumann"));
        f->txtVorname->setText(QStringLiteral("Jana"));
        // The company has double quotes and the remark further down a semicolon, the two
        // characters that need special treatment in the letter file.
        f->fldFirma->setText(QStringLiteral("\"Zur Post\" GmbH"));
        f->fldPLZ->setText(QStringLiteral("28195"));
        f->fldStadt->setEditText(QStringLiteral("Bremen"));
        f->txtBemerkAdr->setText(QStringLiteral("Zimmer; ruhig"));
        f->chStammkunde->setChecked(true);
        ASSERT_EQ(f->cboLand->currentText(), QStringLiteral("Deutschland"));
        ASSERT_TRUE(f->AdressSpeichern());
        ASSERT_EQ(anzahl(), vorher + 1);
        const qint32 id = qint32(adresse("Neumann"));
        // The login name stands in only when txtWE is empty. A new row carries the same person and
        // the same day as creator and as last editor.
        const QString wer = erstellt.isEmpty() ? kv::loginName() : erstellt;
        EXPECT_EQ(wert(id, "OwnerID").toInt(), 0);
        EXPECT_EQ(wert(id, "WerErstellt").toString(), wer);
        EXPECT_EQ(wert(id, "WerGeändert").toString(), wer);
        EXPECT_EQ(wert(id, "WannErstellt").toString(), QStringLiteral("2025-08-01"));
        EXPECT_EQ(wert(id, "WannGeändert").toString(), QStringLiteral("2025-08-01"));
        EXPECT_EQ(wert(id, "IDLand").toInt(), deutschland);
        EXPECT_EQ(wert(id, "Country").toString(), QStringLiteral("Deutschland"));
        // Shown, chosen and locked.
        EXPECT_FALSE(f->NeueAdresse());
        EXPECT_EQ(kv::BoundText(*f->cboGastNeu), QString::number(id));
        EXPECT_EQ(f->txtIDadresse->text(), QString::number(id));
        EXPECT_NE(kv::frmReservierung::Farbe(f->txtVorname), 0xFFFFFF);
        EXPECT_EQ(f->AdressAenderung->text(), QStringLiteral("Nein"));

        QFile datei(kv::programFolder() + QStringLiteral("/adresse.doc"));
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        const QString zeile = QString::fromUtf8(datei.readAll());
        // Header and record each end in "~", and a line break follows only the record. Phone, fax
        // and street are empty, hence the four semicolons after "Jana". A value with a semicolon
        // or quote is put in quotes and its own quotes are doubled, so "Zur Post" GmbH starts with
        // three.
        EXPECT_EQ(zeile, QStringLiteral("Name;Vorname;Telefon;Fax;Strasse;PLZ;Ort;Land;Bemerkungen;Email;Anrede;Firma~"
                                        "Neumann;Jana;;;;28195;Bremen;Deutschland;\"Zimmer; ruhig\";;;"
                                        "\"\"\"Zur Post\"\" GmbH\"~\r\n"));
        // The reader takes the values back unshifted.
        const qsizetype kopf = zeile.indexOf(u'~');
        // The reader is given line breaks in place of "~". The header is everything up to the
        // first "~"; chopped(3) takes the final "~", "\r" and "\n" off the record before a new
        // line end is added.
        const kv::MergeDataResult r = kv::parseMergeData(
            (zeile.left(kopf) + QStringLiteral("\r\n") + zeile.mid(kopf + 1).chopped(3) + QStringLiteral("\r\n"))
                .toUtf8());
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(r.data.records.size(), 1);
        // Counted from 0, field 8 is the remark and field 11 the company. Had the semicolon in the
        // remark split it, "ruhig" would be field 9 and the company field 12.
        EXPECT_EQ(r.data.records[0].at(8), QStringLiteral("Zimmer; ruhig"));
        EXPECT_EQ(r.data.records[0].at(11), QStringLiteral("\"Zur Post\" GmbH"));
        // The next pass looks the row up by the name "Neumann" again, so the first one must be
        // gone for the result to be the new row.
        db->execute(QStringLiteral("DELETE FROM Address WHERE ID = ?"), {id});
        form.reset();
    }
}

// Type-ahead changes the name and the bound address but not the other fields, which still show
// Schulz when the combo already says Meier. A save at that point must not carry Frank or Dresden
// into the row of Meier.
TEST_F(Adressblock, CompletedNameIsSavedWithItsOwnFields)
{
    auto* f = neu();
    waehlen(schulz);
    ASSERT_EQ(f->txtVorname->text(), QStringLiteral("Frank"));
    f->cboGastNeu->setEditText(QStringLiteral("Me"));
    // Puts the cursor after "Me", so the next "i" is the third character and completes the name to
    // Meier.
    f->cboGastNeu->lineEdit()->setCursorPosition(2);
    tippen(f->cboGastNeu, QStringLiteral("i"));
    ASSERT_EQ(f->cboGastNeu->currentText(), QStringLiteral("Meier"));
    ASSERT_TRUE(f->AdressSpeichern());
    EXPECT_EQ(wert(meier, "LastName").toString(), QStringLiteral("Meier"));
    EXPECT_EQ(wert(meier, "FirstName").toString(), QStringLiteral("Hans"));
    EXPECT_EQ(wert(meier, "City").toString(), QStringLiteral("Bremen"));
    EXPECT_EQ(wert(schulz, "LastName").toString(), QStringLiteral("Schulz"));
    EXPECT_EQ(wert(schulz, "FirstName").toString(), QStringLiteral("Frank"));
    // A null change date shows that the row of Schulz was not written at all, not even with equal
    // values.
    EXPECT_TRUE(wert(schulz, "WannGeändert").isNull());
    EXPECT_EQ(f->txtVorname->text(), QStringLiteral("Hans"));
}

// Covers three outcomes of a save in order: nothing changed and nothing written, a change of case
// only that is written, and a row that no longer exists.
TEST_F(Adressblock, SavingAgainWritesOnlyWhatChanged)
{
    auto* f = neu();
    waehlen(meier);
    f->cmdEditAdress->click();
    f->fldTelefon->setText(QStringLiteral("0421 1"));
    ASSERT_TRUE(f->AdressSpeichern());
    ASSERT_FALSE(wert(meier, "WannGeändert").isNull());
    // Saved again unchanged, the row is not written at all: a refusing
    // trigger on the central file stays silent.
    kv::db::DatabasePtr zentral = kv::db::Workspace::instance().openDatabase(pfade.central, kv::databasePassword());
    // The trigger aborts every UPDATE of an address row, even one that sets the same values. A
    // save that succeeds without a message therefore cannot have sent one.
    zentral->execute(QStringLiteral("CREATE TRIGGER kv_test_sperre BEFORE UPDATE ON Address "
                                    "BEGIN SELECT RAISE(ABORT, 'database is locked'); END"));
    EXPECT_TRUE(f->AdressSpeichern());
    EXPECT_TRUE(antworten->shown().isEmpty());
    // The next save has a real change to write and would be stopped by the trigger.
    zentral->execute(QStringLiteral("DROP TRIGGER kv_test_sperre"));
    // A change of letter case alone is a change (texts compare without case
    // elsewhere).
    f->cmdEditAdress->click();
    f->txtVorname->setText(QStringLiteral("HANS"));
    ASSERT_TRUE(f->AdressSpeichern());
    EXPECT_EQ(wert(meier, "FirstName").toString(), QStringLiteral("HANS"));
    // A row gone meanwhile is still reported.
    kv::Adressfelder felder;
    felder.Nachname = QStringLiteral("Weg");
    EXPECT_THROW(kv::AdresseSchreiben(99999, felder, QStringLiteral("x"), QDate(2026, 5, 1)), kv::db::DbError);
}

// "Speichern" writes the letter file right after the editor's paint, even
// when the editor is gone by then; a save of the address on its own, written
// at once, replaces a line that still waits.
TEST_F(Adressblock, SpeichernWritesTheLetterFileAfterThePaint)
{
    const QString datei = kv::programFolder() + QStringLiteral("/adresse.doc");
    // Opens the file anew on each call and gives an empty text when there is none, so a check for
    // a name then simply fails.
    auto lesen = [&] {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // Hides the fixture's method of the same name inside this test. The two calls book room 103
    // for 10 to 12 and 20 to 22 August, so the stays do not overlap. It uses EXPECT because ASSERT
    // returns without a value and does not compile in a function that returns one.
    auto speichern = [&](const char* von, const char* bis) {
        auto* f = neu();
        waehlen(meier);
        f->fldZimmer->setEditText(QStringLiteral("103"));
        f->fldVon->setText(QString::fromUtf8(von));
        f->fldBis->setText(QString::fromUtf8(bis));
        f->cmdReservieren_Click();
        EXPECT_TRUE(antworten->shown().isEmpty()) << antworten->shownTexts().join(u'|').toStdString();
        EXPECT_GT(f->fldID->text().toInt(), 0);
        return f;
    };
    speichern("10.08.2025", "12.08.2025");
    // The reservation is stored by now, but the file is written only when the event loop runs.
    EXPECT_FALSE(QFile::exists(datei));
    // The editor is destroyed before the waiting write runs, so that write has to work from its
    // own copy of the address and not from the fields.
    form.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(lesen().contains(QStringLiteral("~Meier;Hans;"))) << lesen().toStdString();

    // Removes the line for Meier from the first part; otherwise the checks could not tell old
    // content from new.
    QFile::remove(datei);
    auto* f = speichern("20.08.2025", "22.08.2025");
    waehlen(schulz);
    ASSERT_TRUE(f->AdressSpeichern());
    EXPECT_TRUE(lesen().contains(QStringLiteral("~Schulz;Frank;"))) << lesen().toStdString();
    // Runs whatever is still waiting from the reservation's save. If the line for Meier were not
    // dropped, it would now overwrite the one for Schulz.
    QCoreApplication::processEvents();
    EXPECT_TRUE(lesen().contains(QStringLiteral("~Schulz;Frank;"))) << lesen().toStdString();
}

// A write refused by the database must lose nothing: the row keeps "Hans", while the block stays
// open in edit mode with "Johann" in it, so the user can try again.
TEST_F(Adressblock, FailedWriteKeepsBlockAndMode)
{
    auto* f = neu();
    waehlen(meier);
    f->cmdEditAdress->click();
    ASSERT_TRUE(f->AdresseAendern());
    f->txtVorname->setText(QStringLiteral("Johann"));
    // The central file refuses every change of an address.
    kv::db::DatabasePtr zentral = kv::db::Workspace::instance().openDatabase(pfade.central, kv::databasePassword());
    zentral->execute(QStringLiteral("CREATE TRIGGER kv_test_sperre BEFORE UPDATE ON Address "
                                    "BEGIN SELECT RAISE(ABORT, 'database is locked'); END"));
    f->cmdAdresseSpeichern->click();
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).style.icon, kv::MsgIcon::Information);
    EXPECT_EQ(wert(meier, "FirstName").toString(), QStringLiteral("Hans"));
    EXPECT_TRUE(f->AdresseAendern());
    EXPECT_EQ(f->txtVorname->text(), QStringLiteral("Johann"));
    EXPECT_EQ(kv::frmReservierung::Farbe(f->txtVorname), 0xFFFFFF);
    // The letter file has to match a stored address, so it is not written when the save fails.
    EXPECT_FALSE(QFile::exists(kv::programFolder() + QStringLiteral("/adresse.doc")));
}

// Takes F2 through both results. A row in WeitereGäste alone is enough to keep an address, even if
// no reservation names it.
TEST_F(Adressblock, F2DeletesOnlyAnUnusedAddress)
{
    // Used only by a further guest: refused, the address stays.
    auto* f = neu();
    db->execute(QStringLiteral("INSERT INTO WeitereGäste (ID_Belegung, Name, ID_Adresse) VALUES (1, 'X', ?)"),
                {schulz});
    waehlen(schulz);
    // One answer is enough for two messages: it goes to the question, and the refusal that follows
    // is only a notice.
    antworten->reply(MsgResult::OK);
    taste(f->cboGastNeu, Qt::Key_F2);
    ASSERT_EQ(antworten->shown().size(), 2);
    EXPECT_EQ(antworten->shown().at(0).text, QStringLiteral("Soll die ausgewählte Adresse gelöscht werden?"));
    EXPECT_EQ(antworten->shown().at(1).text,
              QStringLiteral("Die ausgewählte Adresse wird noch  benutzt und kann deswegen nicht gelöscht werden."));
    EXPECT_TRUE(wert(schulz, "ID").isValid());
    EXPECT_EQ(f->txtVorname->text(), QStringLiteral("Frank"));

    // An unused address above 32767: deleted, both combos empty.
    db->execute(QStringLiteral("INSERT INTO Address (ID, LastName, FirstName) VALUES (40000, 'Weit', 'Ute')"));
    form.reset();
    antworten.reset();
    antworten = std::make_unique<TestAnswers>();
    f = neu();
    waehlen(40000);
    // The billing combo holds Meier, a different address that is not deleted. It is emptied all
    // the same, since the whole block is reset.
    kv::BoundTextSetzen(*f->cboAdrRechnung, QString::number(meier));
    antworten->reply(MsgResult::OK);
    taste(f->cboGastNeu, Qt::Key_F2);
    EXPECT_FALSE(wert(40000, "ID").isValid());
    EXPECT_EQ(kv::BoundText(*f->cboGastNeu), QString());
    EXPECT_EQ(kv::BoundText(*f->cboAdrRechnung), QString());
    EXPECT_EQ(f->txtVorname->text(), QString());
    EXPECT_EQ(f->cboLand->currentText(), QStringLiteral("Deutschland"));
}

// Moves the real focus instead of using verlassen, because the second half checks that the focus
// returns to the combo after an unknown name.
TEST_F(Adressblock, BillingComboResolvesTypedNamesOrStays)
{
    auto* f = neu();
    f->cmdGroesser[0]->click();
    f->cboAdrRechnung->setFocus(Qt::OtherFocusReason);
    // If the combo never had the focus, moving on would not count as leaving it, and the checks
    // below would say nothing.
    ASSERT_EQ(QApplication::focusWidget(), f->cboAdrRechnung);
    // Only the part before the comma is searched, so "Mei" finds Meier.
    f->cboAdrRechnung->setEditText(QStringLiteral("Mei, Hans"));
    f->fldWaesche1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(kv::BoundText(*f->cboAdrRechnung), QString::number(meier));
    EXPECT_TRUE(antworten->shown().isEmpty());

    f->cboAdrRechnung->setFocus(Qt::OtherFocusReason);
    // Drops the address bound in the first half. While one on file is bound, it would be kept and
    // "Zzz" never looked up.
    f->cboAdrRechnung->setCurrentIndex(-1);
    f->cboAdrRechnung->setEditText(QStringLiteral("Zzz"));
    f->fldWaesche1->setFocus(Qt::TabFocusReason);
    // Lets anything queued by the focus change run before message and focus are checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).text, QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."));
    EXPECT_EQ(QApplication::focusWidget(), f->cboAdrRechnung);
    EXPECT_EQ(f->cboAdrRechnung->currentText(), QStringLiteral("Zzz"));
}

// The lookup behind the billing combo, without the window: a bound address
// that exists stays, else the name before the first comma is searched.
TEST_F(Adressblock, BillingLookupDecides)
{
    using Art = kv::Rechnungsadresswahl::Art;
    // gebunden is a text, as the combo delivers it, and so may also hold something that is no
    // number. id is 0 in every case that binds no new address.
    struct Fall {
        const char* text;
        QString gebunden;
        Art art;
        qint32 id;
    };
    // The empty text comes first: it keeps the state even though no address has the id 999. With a
    // text, a useless binding such as "999" or "abc" leads to the search. "M%" would find Meier if
    // the sign were a wildcard.
    const Fall faelle[] = {
        {"", QStringLiteral("999"), Art::Behalten, 0},                       // nothing typed
        {"Schulz, Frank", QString::number(schulz), Art::Behalten, 0},       // bound and on file
        {"Mei, Hans, 28195 Bremen", QString(), Art::Binden, meier},          // the name part only
        {"Schu", QStringLiteral("999"), Art::Binden, schulz},                // a bound address deleted meanwhile
        {"Schulz", QStringLiteral("abc"), Art::Binden, schulz},
        {"Zzz", QString(), Art::Unbekannt, 0},
        {"M%", QString(), Art::Unbekannt, 0},                                // % is no wildcard
    };
    for (const Fall& f : faelle) {
        const kv::Rechnungsadresswahl w = kv::RechnungsadresseZuordnen(QString::fromUtf8(f.text), f.gebunden);
        EXPECT_EQ(w.art, f.art) << f.text;
        EXPECT_EQ(w.ID, f.id) << f.text;
    }
}

// Types the same five characters into each field of the block and expects only "ab" to remain. Of
// the three dropped, ";" and "~" are the signs that divide the letter file.
TEST_F(Adressblock, FieldsRefuseSeparatorsAndCloseQuotes)
{
    auto* f = neu();
    f->cmdGroesser[0]->click();
    f->cmdNeuAdress->click();
    const QList<QWidget*> felder = {f->txtVorname,  f->fldFirma, f->fldStrasse, f->fldPLZ,
                                    f->fldTelefon,  f->fldFax,   f->fldEmail,   f->txtBemerkAdr,
                                    f->txtAnrede,   f->fldStadt, f->cboLand,    f->cboGastNeu};
    for (QWidget* w : felder) {
        SCOPED_TRACE(w->objectName().toStdString());
        auto text = [w] {
            if (auto* c = qobject_cast<QComboBox*>(w))
                return c->currentText();
            // Holds only while each widget in the list that is no combo is a QLineEdit; another
            // kind added there needs its own branch.
            return static_cast<QLineEdit*>(w)->text();
        };
        // A new address starts with a country already filled in, so the combos are emptied before
        // typing.
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
        tippen(w, QStringLiteral("a'~;b"));
        EXPECT_EQ(text(), QStringLiteral("ab"));
    }
    // One double quote gets its partner on leaving; two stay.
    tippen(f->fldFirma, QStringLiteral("\"x"));
    verlassen(f->fldFirma);
    // The field still holds "ab" from the loop. Typing adds one quote and an x, and leaving adds
    // the closing quote. The second time the quotes are already paired and nothing is added.
    EXPECT_EQ(f->fldFirma->text(), QStringLiteral("ab\"x\""));
    verlassen(f->fldFirma);
    EXPECT_EQ(f->fldFirma->text(), QStringLiteral("ab\"x\""));
    // The remark takes no double quote.
    tippen(f->txtBemerkAdr, QStringLiteral("\""));
    EXPECT_EQ(f->txtBemerkAdr->text(), QStringLiteral("ab"));
}

TEST_F(Adressblock, PostcodeListsTownsAndTheChoiceCompletesIt)
{
    // A small postcode table in the program folder.
    const QString feiertag = kv::programFolder() + QStringLiteral("/Feiertag.mdb");
    // The connection may still be open from earlier use, so it is closed before the file beneath
    // it is deleted and built again.
    kv::db::Workspace::instance().close(feiertag);
    QFile::remove(feiertag);
    QDir().mkpath(kv::programFolder());
    {
        // The connection d ends with this block, before the editor looks up its first postcode.
        // Four of the five rows start with "28"; Celle is there to be left out.
        kv::db::DatabasePtr d = kv::schema::createDatabaseFile(kv::schema::DbFile::Holiday, feiertag, QString());
        for (const auto& [plz, ort] : {std::pair{"28832", "Achim"}, {"28195", "Bremen"}, {"28844", "Weyhe"},
                                       {"29221", "Celle"}, {"2800", "Zwei_Ort"}})
            d->execute(QStringLiteral("INSERT INTO tbPLZ (PLZ, Ort) VALUES (?, ?)"),
                       {QString::fromUtf8(plz), QString::fromUtf8(ort)});
    }
    auto* f = neu();
    f->cmdNeuAdress->click();
    tippen(f->fldPLZ, QStringLiteral("28"));
    EXPECT_EQ(f->AdressAenderung->text(), QStringLiteral("Ja"));
    verlassen(f->fldPLZ);
    QStringList orte;
    for (int i = 0; i < f->fldStadt->count(); ++i)
        orte << f->fldStadt->itemText(i);
    // The order is by town and not by postcode, as Achim with 28832 comes before Bremen with
    // 28195.
    EXPECT_EQ(orte, (QStringList{QStringLiteral("Achim"), QStringLiteral("Bremen"), QStringLiteral("Weyhe"),
                                 QStringLiteral("Zwei_Ort")}));
    EXPECT_EQ(f->fldStadt->currentText(), QStringLiteral("Achim"));
    // The first town is shown as a suggestion only; the typed "28" is completed once the user
    // picks a town.
    EXPECT_EQ(f->fldPLZ->text(), QStringLiteral("28"));
    f->fldStadt->setCurrentIndex(1);
    emit f->fldStadt->activated(1);
    EXPECT_EQ(f->fldPLZ->text(), QStringLiteral("28195"));
    EXPECT_EQ(f->fldStadt->currentText(), QStringLiteral("Bremen"));

    // Leaving with a town: no new lookup. A postcode without towns: empty.
    verlassen(f->fldPLZ);
    EXPECT_EQ(f->fldStadt->currentText(), QStringLiteral("Bremen"));
    // A fresh lookup for 28195 would leave one town. The four entries show that the list was not
    // read again.
    EXPECT_EQ(f->fldStadt->count(), 4);
    f->fldPLZ->clear();
    tippen(f->fldPLZ, QStringLiteral("9"));
    // Typing into the postcode clears the town at once, while the list itself is read again only
    // on leaving. No row starts with "9", so it is then empty.
    EXPECT_EQ(f->fldStadt->currentText(), QString());
    verlassen(f->fldPLZ);
    EXPECT_EQ(f->fldStadt->count(), 0);
    EXPECT_TRUE(antworten->shown().isEmpty());
    // Closed again so that a later test can replace the file.
    kv::db::Workspace::instance().close(feiertag);
}

TEST_F(Adressblock, DeliveredHolidayFileListsTheTownsOfASamplePostcode)
{
    const QString geliefert = QStringLiteral(KV_TEST_BIN_DIR "/../share/kalvora/Feiertag.mdb");
    ASSERT_TRUE(QFile::exists(geliefert));
    const QString ziel = kv::programFolder() + QStringLiteral("/Feiertag.mdb");
    kv::db::Workspace::instance().close(ziel);
    // QFile::copy does not overwrite an existing target, so the old file has to go first.
    QFile::remove(ziel);
    QDir().mkpath(kv::programFolder());
    ASSERT_TRUE(QFile::copy(geliefert, ziel));
    // Each call fills the one shared list that OrteListe returns and replaces the previous result.
    // The loop below would find leftovers of 83646, as these do not start with "28".
    kv::OrteZurPLZ(QStringLiteral("83646"));
    ASSERT_EQ(kv::OrteListe().size(), 2u);
    EXPECT_EQ(kv::OrteListe()[0].Ort, QStringLiteral("Bad Tölz"));
    EXPECT_EQ(kv::OrteListe()[1].Ort, QStringLiteral("Wackersberg"));
    kv::OrteZurPLZ(QStringLiteral("28"));
    // A lower bound, so more towns in the delivered table do not break the test.
    EXPECT_GE(kv::OrteListe().size(), 5u);
    for (const kv::OrtEintrag& o : kv::OrteListe())
        EXPECT_TRUE(o.PLZ.startsWith(QStringLiteral("28"))) << o.PLZ.toStdString();
    kv::db::Workspace::instance().close(ziel);
}

TEST_F(Adressblock, CountryInUseByAnyReferenceIsKept)
{
    const qint32 schweiz = land("Schweiz");
    const qint32 frei = land("Italien");
    // Each country gets a single kind of reference: only the text for Österreich, only the id for
    // Schweiz and only a further guest for Italien. If one of the three lookups were dropped,
    // exactly one check below would fail.
    db->execute(QStringLiteral("UPDATE Address SET Country = 'ÖSTERREICH', IDLand = NULL WHERE ID = ?"), {meier});
    db->execute(QStringLiteral("UPDATE Address SET Country = NULL, IDLand = ? WHERE ID = ?"), {schweiz, schulz});
    db->execute(QStringLiteral("INSERT INTO WeitereGäste (ID_Belegung, Name, Land) VALUES (1, 'X', 'italien')"));
    EXPECT_TRUE(kv::LandInGebrauch(oesterreich, QStringLiteral("Österreich")));  // Country, case-blind
    EXPECT_TRUE(kv::LandInGebrauch(schweiz, QStringLiteral("Schweiz")));         // IDLand only
    EXPECT_TRUE(kv::LandInGebrauch(frei, QStringLiteral("Italien")));            // a further guest
    // Nothing refers to Spanien; it serves as the counterexample here and as the entry that can be
    // deleted below.
    const qint32 leer = land("Spanien");
    EXPECT_FALSE(kv::LandInGebrauch(leer, QStringLiteral("Spanien")));

    // F2 in the combo on the country named only by IDLand: refused.
    auto* f = neu();
    f->cmdNeuAdress->click();
    kv::BoundTextSetzen(*f->cboLand, QString::number(schweiz));
    antworten->reply(MsgResult::Yes);
    taste(f->cboLand, Qt::Key_F2);
    ASSERT_EQ(antworten->shown().size(), 2);
    EXPECT_EQ(antworten->shown().at(0).text, QStringLiteral("Soll dieser Eintrag aus der Liste entfernt werden?"));
    EXPECT_EQ(antworten->shown().at(1).text,
              QStringLiteral("Der Eintrag wird noch benutzt, und kann deshalb nicht entfernt werden."));
    EXPECT_EQ(antworten->shown().at(1).caption, QStringLiteral("Ländereinträge löschen"));
    // The row is still there, so the refusal came before any delete.
    EXPECT_EQ(kv::LandName(schweiz), QStringLiteral("Schweiz"));

    // An unused one goes; a typed name that is not in the list is added by Enter.
    kv::BoundTextSetzen(*f->cboLand, QString::number(leer));
    antworten->reply(MsgResult::Yes);
    taste(f->cboLand, Qt::Key_F2);
    // An empty name means that no row has this id any more.
    EXPECT_EQ(kv::LandName(leer), QString());
    // Takes the combo off any list entry, so that Enter meets a plain typed name.
    f->cboLand->setCurrentIndex(-1);
    f->cboLand->setEditText(QStringLiteral("Portugal"));
    taste(f->cboLand, Qt::Key_Return);
    const qint32 portugal = kv::LandIDVonName(QStringLiteral("Portugal"));
    EXPECT_NE(portugal, 0);
    // The new country is bound at once, so a save would store its id and not just the text.
    EXPECT_EQ(kv::BoundText(*f->cboLand), QString::number(portugal));
}

// Walks one editor through the locked, open and edit states. isReadOnly and the colour show the
// lock, AdresseAendern the mode; the two can differ, as the edit button without a guest shows.
TEST_F(Adressblock, ModesAndLock)
{
    auto* f = neu();
    // A new reservation opens with an empty, locked block.
    EXPECT_EQ(f->cboGastNeu->currentText(), QString());
    EXPECT_EQ(f->txtVorname->text(), QString());
    EXPECT_EQ(f->fldStrasse->text(), QString());
    EXPECT_EQ(kv::BoundText(*f->cboAdrRechnung), QString());
    EXPECT_NE(kv::frmReservierung::Farbe(f->txtVorname), 0xFFFFFF);
    EXPECT_TRUE(f->txtVorname->isReadOnly());
    EXPECT_FALSE(f->chStammkunde->isEnabled());
    // Edit without a chosen guest: the message, the block open, no mode.
    f->cmdEditAdress->click();
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).text, QStringLiteral("Es ist keine Adresse zum Ändern ausgewählt."));
    EXPECT_FALSE(f->AdresseAendern());
    EXPECT_FALSE(f->txtVorname->isReadOnly());
    // With a guest: edit mode; a changed last name marks the block.
    waehlen(meier);
    f->cmdEditAdress->click();
    EXPECT_TRUE(f->AdresseAendern());
    // In edit mode a new text in the combo renames the address instead of searching for another.
    // The id stays that of Meier although no address is called "Meiers".
    f->cboGastNeu->setEditText(QStringLiteral("Meiers"));
    EXPECT_EQ(f->AdressAenderung->text(), QStringLiteral("Ja"));
    EXPECT_EQ(f->txtIDadresse->text(), QString::number(meier));
    // Choose: locked again, fields kept.
    f->cmdAuswahl->click();
    EXPECT_FALSE(f->AdresseAendern());
    EXPECT_TRUE(f->txtVorname->isReadOnly());
    EXPECT_EQ(f->txtVorname->text(), QStringLiteral("Hans"));
    // A double click without the address management installed: only its message.
    antworten.reset();
    antworten = std::make_unique<TestAnswers>();
    waehlen(schulz);
    // The event goes to the line edit inside the combo, since that is the widget a double click on
    // the text hits.
    QMouseEvent doppel(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(f->cboGastNeu->lineEdit(), &doppel);
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).text, QStringLiteral("Die Adressverwaltung ist als Zusatzmodul erhältlich."));
}

// Asks for the default three times on one editor. The box itself must not follow the answers,
// because the default applies to the next new address and not to the one shown.
TEST_F(Adressblock, RegularCustomerDefaultByF2OrRightClick)
{
    auto* f = neu();
    f->cmdNeuAdress->click();
    ASSERT_TRUE(f->chStammkunde->isChecked());   // no row: a regular customer
    const bool vorher = f->chStammkunde->isChecked();
    // The order matters. No sets the default to false, so that Cancel has something other than the
    // starting value to keep, and Yes then turns it back.
    for (const MsgResult antwort : {MsgResult::No, MsgResult::Cancel, MsgResult::Yes}) {
        antworten->reply(antwort);
        if (antwort == MsgResult::Cancel) {
            // On a release the button is named as the cause but is no longer held, hence NoButton
            // for the buttons. Cancel is the one answer given by way of the right click.
            QMouseEvent rechts(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
                               Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f->chStammkunde, &rechts);
        } else {
            taste(f->chStammkunde, Qt::Key_F2);
        }
        const bool ja = antwort == MsgResult::Yes;
        if (antwort != MsgResult::Cancel) {
            EXPECT_EQ(kv::StammkundenVorgabe(), ja);
            // The default exists twice, in the table and in the running program, and an answer has
            // to reach both.
            EXPECT_EQ(kv::Prog().StammkundenAktiv, ja);
        } else {
            EXPECT_FALSE(kv::StammkundenVorgabe());   // Cancel keeps the No
        }
        EXPECT_EQ(f->chStammkunde->isChecked(), vorher);   // the box keeps its value
    }
    ASSERT_EQ(antworten->shown().size(), 3);
    EXPECT_EQ(antworten->shown().at(0).caption, QStringLiteral("Vorgabe beim Öffnen"));
    EXPECT_EQ(antworten->shown().at(0).style.buttons, kv::MsgButtons::YesNoCancel);
    // The next new address takes the default.
    db->execute(QStringLiteral("UPDATE tblParameter SET F1 = 'Nein' WHERE Satz = 'Stammkunden'"));
    f->cmdNeuAdress->click();
    EXPECT_FALSE(f->chStammkunde->isChecked());
}

// The menu entry keeps the fields of Meier but detaches them from the row. The save then adds a
// second Meier in Bremen, and the first keeps "Hans".
TEST_F(Adressblock, SimilarAddressSavedAsASecondOne)
{
    auto* f = neu();
    waehlen(meier);
    const qint64 vorher = anzahl();
    f->mnuAehnlich->trigger();
    EXPECT_EQ(f->cboGastNeu->currentText(), QStringLiteral("Meier"));
    f->txtVorname->setText(QStringLiteral("Hanna"));
    f->cmdAdresseSpeichern->click();
    EXPECT_EQ(anzahl(), vorher + 1);
    EXPECT_EQ(wert(meier, "FirstName").toString(), QStringLiteral("Hans"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Address WHERE LastName = 'Meier' AND City = 'Bremen' "
                                        "AND FirstName = 'Hanna'"))
                  .toInt(),
              1);
}

// Further guests hang on a stored reservation, so the menu first offers to save. With No it stops
// there and no dialog opens.
TEST_F(Adressblock, FurtherGuestsOnlyForASavedReservation)
{
    auto* f = neu();
    antworten->reply(MsgResult::No);
    f->mnuWeiterePersonen->trigger();
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).text,
              QStringLiteral("Die Änderungen müssen zunächst gespeichert werden. Jetzt speichern?"));

    // A saved one opens the dialog with its room and guest count.
    oeffnen(speichern(QStringLiteral("WP")));
    int zeilen = 0;
    antworten->reply(MsgResult::No);   // no take-over of the guest
    antworten->replyDialog(
        [&](QDialog& d) {
            // Counts the name fields while the dialog exists, as they are gone afterwards. The
            // cast relies on the name given below, which ties this answer to frmWeitere. If the
            // dialog never opened, zeilen would stay 0.
            zeilen = int(static_cast<kv::frmWeitere&>(d).txtName.size());
            return 0;
        },
        QStringLiteral("frmWeitere"));
    form->mnuWeiterePersonen->trigger();
    EXPECT_EQ(zeilen, 3);
    // No answer is left over, so both the question and the dialog really appeared.
    EXPECT_EQ(antworten->pendingReplies(), 0);
}

// Another workstation changed the address while the block showed it: a save
// writes only the fields changed here and keeps the other's; a field changed
// on both sides refuses the save with the field's name, writing nothing.
TEST_F(Adressblock, ChangedElsewhereIsKeptOrTheSaveRefused)
{
    auto* f = neu();
    waehlen(meier);
    // Written past the editor, which goes on showing Bremen. The save must compare with the values
    // it loaded, or it would put Bremen back.
    db->execute(QStringLiteral("UPDATE Address SET City = 'Anderswo' WHERE ID = ?"), {meier});
    f->cmdEditAdress->click();
    f->fldStrasse->setText(QStringLiteral("Hafen 1"));
    ASSERT_TRUE(f->AdressSpeichern());
    EXPECT_EQ(wert(meier, "Address").toString(), QStringLiteral("Hafen 1"));
    EXPECT_EQ(wert(meier, "City").toString(), QStringLiteral("Anderswo"));
    EXPECT_FALSE(wert(meier, "WannGeändert").isNull());

    // The saved block is the new state: the other workstation's next change
    // to the postcode, then the same field here.
    db->execute(QStringLiteral("UPDATE Address SET PostalCode = '99999' WHERE ID = ?"), {meier});
    f->cmdEditAdress->click();
    f->fldPLZ->setText(QStringLiteral("28000"));
    // The first name changed only here and would be no conflict by itself. It must still not be
    // written, because the postcode refuses the save as a whole.
    f->txtVorname->setText(QStringLiteral("Jan"));
    f->cmdAdresseSpeichern_Click();
    ASSERT_EQ(antworten->shownTexts().size(), 1);
    EXPECT_TRUE(antworten->shownTexts().front().startsWith(
        QStringLiteral("Die Adresse wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, "
                       "die Sie hier auch geändert haben: PLZ.")))
        << antworten->shownTexts().front().toStdString();
    EXPECT_EQ(wert(meier, "PostalCode").toString(), QStringLiteral("99999"));
    EXPECT_EQ(wert(meier, "FirstName").toString(), QStringLiteral("Hans"));
    // The typed values stay in the block, so the user does not have to enter them again.
    EXPECT_EQ(f->fldPLZ->text(), QStringLiteral("28000"));
}
