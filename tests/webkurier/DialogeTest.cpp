// The connection settings dialog, the FTP password in the secret store and
// the page design dialog.
#include "tests/webkurier/WebkurierFixture.h"

#include "platform/Twips.h"
#include "webkurier/inetEinstellungen.h"
#include "webkurier/inetWeitereEinstellungen.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace kv;
using namespace kvtest;

namespace {

// The tests compare both prompts for equality, so a change of wording in the dialog has to be
// repeated here, including the blank at the end of the second one.
const QString kPlatzhalter = QStringLiteral("Bitte hier etwas eintragen.");
const QString kAlleFelder = QStringLiteral(
    "Sie müssen in allen Feldern Einträge machen. Nur das Passwort Feld darf frei bleiben. Ansonsten wählen Sie "
    "bitte Abbrechen. ");

// The dialog's effects show up in three places that these tests check separately: the settings row
// in the local database, the state behind Inet(), and the secret store behind ablage. A refused or
// failed OK must leave the row as it was, so several tests take its text before and after.
class Verbindungsdialog : public WebkurierFixture {
protected:
    // Fills every required field of the dialog.
    static void ausfuellen(inetEinstellungen& d)
    {
        // The password, the two password buttons and the room count stay as the dialog loaded
        // them. A test that turns on one of these sets it itself after this call.
        d.inetText1->setText(QStringLiteral("index.html"));
        d.inetText2->setText(QStringLiteral("ftp.example.org:2121"));
        d.inetText3->setText(QStringLiteral("gast"));
        d.inetText5->setText(QStringLiteral("/pub/x/"));
        d.inetText7->setText(QStringLiteral("11.03.2024"));
        d.inetText8->setText(QStringLiteral("21.04.2024"));
    }
    // Joins the columns of the record with '|'. Comparing two such texts reveals a write to any
    // column, not just to the one a test has in mind. It reads the record the recordset opens on
    // and does not move further.
    QString zeilentext()
    {
        QStringList t;
        db::Recordset rs = lokal->openRecordset(QStringLiteral("SELECT * FROM inetEinstellungen"));
        for (int i = 0; i < rs.fieldCount(); ++i)
            t << rs.field(i).toString();
        return t.join(u'|');
    }
};

// Goes from the untouched default row through two refused OKs to an accepted one on the same
// dialog object, so it also shows that a refusal leaves the dialog usable.
TEST_F(Verbindungsdialog, VorgabezeileZeigtPlatzhalterUndOKVerweigert)
{
    // The row has to be loaded before the dialog is built, because the fields are checked straight
    // after the constructor with no further load in between.
    laden();
    TestAnswers antworten;
    inetEinstellungen d(nullptr);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen für die Internetverbindung"));
    // inetText1 is left out because it has a prompt of its own, and inetText4 because an empty
    // password is allowed and must not be covered by a prompt text.
    for (QLineEdit* f : {d.inetText2, d.inetText3, d.inetText5, d.inetText7, d.inetText8})
        EXPECT_EQ(f->text(), kPlatzhalter) << f->objectName().toStdString();
    EXPECT_EQ(d.inetText1->text(), QStringLiteral("Bitte einen Dateinamen auswählen."));
    EXPECT_TRUE(d.inetText4->text().isEmpty());
    EXPECT_EQ(d.inetText4->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(d.inetOption2->isChecked());
    EXPECT_FALSE(d.inetOption1->isChecked());
    EXPECT_EQ(d.txtWievielZimmer->text(), QStringLiteral("1"));
    // The tooltip is the full path of the page. With nothing chosen yet, the file name in it is
    // the row's DEFAULT, even though the field itself shows a prompt instead.
    EXPECT_EQ(d.inetText1->toolTip(), ordner + QStringLiteral("/single/DEFAULT"));
    EXPECT_EQ(d.inetOption2->toolTip(), QStringLiteral("Passwort für den FTP Serv er NICHT speichern."));

    // The first OK meets prompts in the fields, the second a real server name with the other
    // prompts still there. One good entry is not enough, hence the same message twice and an
    // unchanged row.
    const QString vorher = zeilentext();
    d.OKButton_Click();
    d.inetText2->setText(QStringLiteral("ftp.example.org"));
    d.OKButton_Click();
    EXPECT_EQ(antworten.shownTexts(), (QStringList{kAlleFelder, kAlleFelder}));
    EXPECT_EQ(zeilentext(), vorher);
    // The dialog is not run with exec() here. QDialog keeps its result code anyway, starting as
    // Rejected, so result() tells whether OK got as far as accepting.
    EXPECT_NE(d.result(), QDialog::Accepted);

    ausfuellen(d);
    d.OKButton_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(spalte("FtpServer"), QStringLiteral("ftp.example.org:2121"));
    EXPECT_EQ(spalte("Zielverzeichnis"), QStringLiteral("/pub/x/"));
    // The date is typed day first and stored year first: 11.03.2024 becomes 2024-03-11. In Inet()
    // the end date is a QDate, so 21.04.2024 is compared as QDate(2024, 4, 21).
    EXPECT_EQ(spalte("Anfangsdatum"), QStringLiteral("2024-03-11"));
    EXPECT_EQ(spalte("baseframedir"), ordner + QStringLiteral("/framed/"));
    EXPECT_EQ(spalte("zimmerdarstellen"), QStringLiteral("1"));
    // ausfuellen() does not touch the password buttons, so the preselected inetOption2 decides and
    // the switch is written as 0.
    EXPECT_EQ(spalte("savepasswd"), QStringLiteral("0"));
    EXPECT_TRUE(Inet().EinstellungenKomplett);
    EXPECT_EQ(Inet().InetEnddatum, QDate(2024, 4, 21));
}

// 31.02.2024 has the right shape but is no calendar day, so the check must go beyond the pattern.
// The answer to the message then decides: Cancel brings a default date back, OK empties the field
// for a new entry. Each reply has to be queued before the slot that asks.
TEST_F(Verbindungsdialog, DatumFalschAbbrechenGibtVorgabeOKLeert)
{
    laden();
    TestAnswers antworten;
    inetEinstellungen d(nullptr);
    d.inetText7->setText(QStringLiteral("31.02.2024"));
    antworten.reply(MsgResult::Cancel);
    d.inetText7_LostFocus();
    EXPECT_EQ(d.inetText7->text(), QStringLiteral("08.03.2024"));
    d.inetText8->setText(QStringLiteral("31.02.2024"));
    antworten.reply(MsgResult::Cancel);
    d.inetText8_LostFocus();
    // The two fields have different defaults. The start falls back to 08.03.2024 and the end to
    // 12.04.2024, 35 days later.
    EXPECT_EQ(d.inetText8->text(), QStringLiteral("12.04.2024"));
    d.inetText8->setText(QStringLiteral("31.02.2024"));
    antworten.reply(MsgResult::OK);
    d.inetText8_LostFocus();
    EXPECT_TRUE(d.inetText8->text().isEmpty());
    ASSERT_EQ(antworten.shown().size(), 3);
    EXPECT_EQ(antworten.shown().at(0).text, QStringLiteral("Bitte überprüfen Sie das Datum"));
    EXPECT_EQ(antworten.shown().at(0).style,
              MsgStyle(MsgButtons::OKCancel, MsgIcon::Exclamation));
    // A valid date passes quietly.
    d.inetText7->setText(QStringLiteral("1.4.2024"));
    // Day and month without a leading zero are accepted. The count stays at the three messages of
    // the wrong dates above.
    d.inetText7_LostFocus();
    EXPECT_EQ(antworten.shown().size(), 3);
}

TEST_F(Verbindungsdialog, ZimmerzahlGrenzenUndVerweigerteEingaben)
{
    laden();
    // The row has already been loaded, so the value 20 is put into the row and into Inet() alike.
    // The constructor then reduces it to 12 and says so, which is the first message of this test.
    setzen("zimmerdarstellen", QStringLiteral("20"));
    Inet().InetZimmerdarstellen = 20;
    TestAnswers antworten;
    inetEinstellungen d(nullptr);
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text,
              QStringLiteral("Es werden lediglich 12 Räume verwaltet. Bitte wählen Sie einen kleineren Wert."));
    EXPECT_EQ(antworten.shown().at(0).caption, Caption(QStringLiteral("Einrichten der Zimmeranzahl")));
    EXPECT_EQ(d.txtWievielZimmer->text(), QStringLiteral("12"));
    d.txtWievielZimmer->clear();
    // Leaving the field empty brings 12 back without a message. The count of six further down
    // depends on this being silent.
    d.txtWievielZimmer_LostFocus();
    EXPECT_EQ(d.txtWievielZimmer->text(), QStringLiteral("12"));

    ausfuellen(d);
    const QString vorher = zeilentext();
    // Typed, then OK clicked: the field loses the focus first.
    for (const char* falsch : {"3a", "-2", "0", " 0 "}) {
        d.txtWievielZimmer->setText(QString::fromUtf8(falsch));
        // The dialog is not shown, so no real change of focus can be relied on. sendEvent()
        // delivers the event directly and returns after it has been handled, before OK is clicked.
        QFocusEvent weg(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(d.txtWievielZimmer, &weg);
        // Losing the focus must leave the wrong text standing. If it were replaced by a valid
        // number here, the OK that follows would save a count the user had not typed.
        EXPECT_EQ(d.txtWievielZimmer->text(), QString::fromUtf8(falsch));
        d.OKButton->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
    // With a valid count the later checks are reached, one per OK: first the slash in the server
    // name, then, with the server corrected, the line break in the target directory. FTP ends a
    // command at a line break, so a directory name cannot contain one.
    d.txtWievielZimmer->setText(QStringLiteral("3"));
    d.inetText2->setText(QStringLiteral("a/b"));
    d.OKButton_Click();
    d.inetText2->setText(QStringLiteral("ftp.example.org"));
    d.inetText5->setText(QStringLiteral("BelDaten/\nRETR x"));
    d.OKButton_Click();
    EXPECT_EQ(zeilentext(), vorher);
    // Skips the message from the constructor. What remains is four refused counts, one refused
    // server and one refused directory, which makes six, in that order.
    const QStringList texte = antworten.shownTexts().mid(1);
    ASSERT_EQ(texte.size(), 6);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(texte.at(i), QStringLiteral("Bitte geben Sie als Anzahl der anzuzeigenden Zimmer eine ganze Zahl von "
                                              "1 bis 12 ein."));
    EXPECT_TRUE(texte.at(4).startsWith(QStringLiteral("Bitte geben Sie als FTP Server")));
    EXPECT_TRUE(texte.at(5).contains(QStringLiteral("Steuerzeichen")));
    // The count of 3 and the corrected server are still in their fields, so removing the line
    // break is enough for OK to pass and for row and Inet() to take the 3.
    d.inetText5->setText(QStringLiteral("BelDaten/"));
    d.OKButton_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(spalte("zimmerdarstellen"), QStringLiteral("3"));
    EXPECT_EQ(Inet().InetZimmerdarstellen, 3);
}

// "Durchsuchen" takes a page that does not exist yet.
TEST_F(Verbindungsdialog, DurchsuchenNimmtEinenNeuenSeitennamen)
{
    laden();
    TestAnswers antworten;
    inetEinstellungen d(nullptr);
    const QString neu = ordner + QStringLiteral("/single/belegung-neu.html");
    ASSERT_FALSE(QFile::exists(neu));
    // The answer has to wait in the queue before the click, because the file prompt is answered
    // while click() is still running.
    antworten.replyFile(neu);
    d.Command1->click();
    ASSERT_EQ(antworten.shown().size(), 1);
    const Prompt& p = antworten.shown().at(0);
    EXPECT_EQ(p.kind, PromptKind::FileSave);  // a new name is allowed
    EXPECT_FALSE(p.overwritePrompt);
    EXPECT_EQ(p.folder, ordner + QStringLiteral("/single"));
    EXPECT_EQ(qtNameFilters(p.filter), QStringList{QStringLiteral("HTML (*.html *.htm)")});
    // The prompt returns a full path, but field and state keep the file name alone. Inet() has it
    // right after the choice, without an OK.
    EXPECT_EQ(d.inetText1->text(), QStringLiteral("belegung-neu.html"));
    EXPECT_EQ(Inet().InetLokaleDatei, QStringLiteral("belegung-neu.html"));
    EXPECT_FALSE(QFile::exists(neu));  // nothing written yet
}

TEST_F(Verbindungsdialog, FehlschlagendesSpeichernLaesstDieZeile)
{
    laden();
    TestAnswers antworten;
    inetEinstellungen d(nullptr);
    ausfuellen(d);
    // Taken after the fields are filled, so it also stands for the fact that typing alone writes
    // nothing to the row.
    const QString vorher = zeilentext();
    // A text longer than the column takes: the write fails as a whole.
    d.inetText3->setText(QString(300, u'x'));
    d.OKButton_Click();
    EXPECT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).style.icon, MsgIcon::Information);
    EXPECT_EQ(zeilentext(), vorher);
    // The state in memory keeps the loaded name too, although the field holds 300 characters. Row
    // and running program must agree after a failed write, and the dialog stays unaccepted so that
    // the entry can be corrected.
    EXPECT_EQ(Inet().InetUsername, QStringLiteral("DEFAULT"));
    EXPECT_NE(d.result(), QDialog::Accepted);
}

// The blocks build on one another: the first puts the password into the store, the second starts
// with it, the third and fourth begin from the row, store and Inet() that the block before left
// behind. Their order cannot be changed.
TEST_F(Verbindungsdialog, PasswortJaInDieAblageNeinHeraus)
{
    laden();
    const QString geheim = QStringLiteral("Gehe1m-Wört!");
    {
        TestAnswers antworten;
        inetEinstellungen d(nullptr);
        ausfuellen(d);
        d.inetText4->setText(geheim);
        d.inetOption1->setChecked(true);
        d.OKButton_Click();
        EXPECT_TRUE(antworten.shown().isEmpty());
    }
    EXPECT_EQ(ablage.entries.value(PasswortSchluessel()), geheim);
    // With "Ja" the row records just the switch. Its password column stays DEFAULT, and the search
    // through the whole row makes sure that the text has not landed in another column.
    EXPECT_EQ(spalte("passwort"), QStringLiteral("DEFAULT"));
    EXPECT_EQ(spalte("savepasswd"), QStringLiteral("1"));
    EXPECT_FALSE(zeilentext().contains(geheim));
    {
        QFile einstellungen(settingsFilePath());
        // The file must really open. Otherwise readAll() would give an empty result and the search
        // for the password would pass without having looked at anything.
        ASSERT_TRUE(einstellungen.open(QIODevice::ReadOnly));
        EXPECT_FALSE(einstellungen.readAll().contains(geheim.toUtf8()));
    }
    // The next start takes it from the store, without asking.
    {
        // Resetting the state stands for a new run of the program. Without it the password left in
        // memory would satisfy the check below even if the store were not read.
        Inet() = Webkurierzustand{};
        TestAnswers antworten;
        auto fenster = WebkurierStarten();
        ASSERT_NE(fenster, nullptr);
        EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'|').toStdString();
        EXPECT_EQ(Inet().InetFtpPasswort, geheim);
        EXPECT_TRUE(Inet().InetSavepasswd);
    }
    // An empty field leaves the row's switch; the program follows the buttons.
    {
        TestAnswers antworten;
        inetEinstellungen d(nullptr);
        EXPECT_EQ(d.inetText4->text(), geheim);
        EXPECT_TRUE(d.inetOption1->isChecked());
        d.inetText4->clear();
        d.inetOption2->setChecked(true);
        d.OKButton_Click();
        // Row and store still say that a password is kept, while this run has none and its switch
        // is off. An empty field is therefore no request to delete the stored entry, even with
        // "Nein" selected.
        EXPECT_EQ(spalte("savepasswd"), QStringLiteral("1"));
        EXPECT_FALSE(Inet().InetSavepasswd);
        EXPECT_TRUE(Inet().InetFtpPasswort.isEmpty());
        EXPECT_TRUE(ablage.entries.contains(PasswortSchluessel()));
    }
    // "Nein": out of the store, used for this run only.
    {
        TestAnswers antworten;
        inetEinstellungen d(nullptr);
        d.inetText4->setText(QStringLiteral("nur-heute"));
        d.inetOption2->setChecked(true);
        d.OKButton_Click();
        EXPECT_EQ(spalte("passwort"), QStringLiteral("DEFAULT"));
        EXPECT_EQ(spalte("savepasswd"), QStringLiteral("0"));
        // Here a password was typed, so "Nein" takes effect fully: the older entry leaves the
        // store, the row's switch becomes 0, and the new text lives in Inet() alone.
        EXPECT_FALSE(ablage.entries.contains(PasswortSchluessel()));
        EXPECT_EQ(Inet().InetFtpPasswort, QStringLiteral("nur-heute"));
        EXPECT_FALSE(Inet().InetSavepasswd);
    }
}

TEST_F(Verbindungsdialog, OhneAblageGiltJaNurFuerDiesenLauf)
{
    laden();
    ablage.available = false;
    TestAnswers antworten;
    inetEinstellungen d(nullptr);
    ausfuellen(d);
    d.inetText4->setText(QStringLiteral("geheim"));
    d.inetOption1->setChecked(true);
    d.OKButton_Click();
    // A store that refuses does not block the dialog. The settings are saved and accepted, with
    // one message about how long the password will last.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_TRUE(antworten.shown().at(0).text.contains(QStringLiteral("bis Webkurier beendet wird")));
    EXPECT_FALSE(antworten.shown().at(0).text.contains(QStringLiteral("geheim")));
    EXPECT_EQ(spalte("passwort"), QStringLiteral("DEFAULT"));
    // "Ja" was selected, yet the switch is written as 0. A 1 would tell the next start that a
    // password is stored when there is none.
    EXPECT_EQ(spalte("savepasswd"), QStringLiteral("0"));
    EXPECT_EQ(Inet().InetFtpPasswort, QStringLiteral("geheim"));
    EXPECT_FALSE(Inet().InetSavepasswd);
}

// Starts the program twice on a row that still contains a password, first with the store refusing
// and then with it accepting. The row may be cleared once the store has the password and not
// earlier, or a refusal would lose it.
TEST_F(Verbindungsdialog, KlartextpasswortZiehtNurMitBestaetigungUm)
{
    vollstaendigeZeile();
    setzen("passwort", QStringLiteral("alt-klar"));
    setzen("savepasswd", true);
    // The store refuses: the password stays in the row and in use.
    ablage.available = false;
    {
        TestAnswers antworten;
        auto fenster = WebkurierStarten();
        ASSERT_NE(fenster, nullptr);
        EXPECT_EQ(Inet().InetFtpPasswort, QStringLiteral("alt-klar"));
        EXPECT_EQ(spalte("passwort"), QStringLiteral("alt-klar"));
    }
    // The store confirms: it moves, and the row forgets it.
    ablage.available = true;
    // The first start left the password in Inet(). A fresh state makes the second start obtain it
    // from the row again.
    Inet() = Webkurierzustand{};
    {
        TestAnswers antworten;
        auto fenster = WebkurierStarten();
        ASSERT_NE(fenster, nullptr);
        EXPECT_EQ(Inet().InetFtpPasswort, QStringLiteral("alt-klar"));
        EXPECT_EQ(spalte("passwort"), QStringLiteral("DEFAULT"));
        EXPECT_EQ(spalte("savepasswd"), QStringLiteral("1"));
        EXPECT_EQ(ablage.entries.value(PasswortSchluessel()), QStringLiteral("alt-klar"));
    }
}

// ---------------------------------------------------------------------------
// Page design dialog

class Gestaltungsdialog : public WebkurierFixture {};

// Checks that the way from row to dialog and back changes nothing. Fields whose column says
// DEFAULT are shown empty, and an OK has to turn empty back into DEFAULT and not into an empty
// text.
TEST_F(Gestaltungsdialog, VorgabezeileUndOKOhneAenderung)
{
    laden();
    TestAnswers antworten;
    inetWeitereEinstellungen d(nullptr);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Weitere Einstellungen der HTML-Seiten"));
    EXPECT_EQ(inetWeitereEinstellungen::Farbe(d.Picture1), 16777215u);
    EXPECT_EQ(inetWeitereEinstellungen::Farbe(d.Picture4), 0u);
    EXPECT_EQ(inetWeitereEinstellungen::Farbe(d.Picture2), 32768u);
    EXPECT_EQ(inetWeitereEinstellungen::Farbe(d.Picture3), 4227327u);
    EXPECT_EQ(inetWeitereEinstellungen::Farbe(d.Picture7), 0u);
    for (QLineEdit* f : {d.Text1, d.Text2, d.Text3}) {
        EXPECT_TRUE(f->text().isEmpty());
        EXPECT_EQ(f->toolTip(), QStringLiteral("Bitte hier etwas eintragen"));
    }
    // With the single layout selected, the two logo buttons and the logo's link field are disabled
    // together.
    EXPECT_TRUE(d.Option1->isChecked());
    EXPECT_FALSE(d.Command10->isEnabled());
    EXPECT_FALSE(d.Command11->isEnabled());
    EXPECT_FALSE(d.Text4->isEnabled());
    EXPECT_EQ(d.Label3->text(), QStringLiteral("Farbe eines  belegten Zimmers:"));
    d.Command1_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(antworten.shown().isEmpty());
    for (const char* s : {"title", "verbindung", "email", "logo", "logolink"})
        EXPECT_EQ(spalte(s), QStringLiteral("DEFAULT")) << s;
    EXPECT_EQ(spalte("sitelayout"), QStringLiteral("SINGLE"));
    EXPECT_EQ(spalte("backcolor"), QStringLiteral("16777215"));
    EXPECT_EQ(spalte("permanentInternet"), QStringLiteral("False"));
}

TEST_F(Gestaltungsdialog, FarbeUndAbbrechenAendertNurDieVariable)
{
    laden();
    TestAnswers antworten;
    inetWeitereEinstellungen d(nullptr);
    // The prompts take these answers in the order of the three clicks: 255 for the background, a
    // cancel for the text colour, 65280 for a reserved room.
    antworten.replyColour(255).cancelColour().replyColour(65280);
    d.Command4_Click();
    d.Command8_Click();  // cancelled: nothing changes
    d.Command6_Click();
    EXPECT_EQ(antworten.shown().at(0).colour, 0u);   // the first choice starts from black
    // The cancelled prompt at index 1 must not count as a last choice, so the third one still
    // opens with 255.
    EXPECT_EQ(antworten.shown().at(2).colour, 255u); // later ones from the last choice
    EXPECT_EQ(Inet().InetBackcolor, QStringLiteral("255"));
    EXPECT_EQ(Inet().InetTextcolor, QStringLiteral("0"));
    EXPECT_EQ(Inet().InetRoomreservedcolor, QStringLiteral("65280"));
    EXPECT_EQ(inetWeitereEinstellungen::Farbe(d.Picture1), 255u);
    d.Command2_Click();
    // The choice reached Inet() and the picture box, but the row keeps its old colour, because the
    // dialog was left by cancelling.
    EXPECT_EQ(spalte("backcolor"), QStringLiteral("16777215"));
}

TEST_F(Gestaltungsdialog, LogoAuswahlKopiertLoeschenSpeichertSofort)
{
    laden();
    QDir().mkpath(Inet().FramedOrdner);
    const QString quelle = ordner + QStringLiteral("/bilder");
    QDir().mkpath(quelle);
    QImage rot(4, 4, QImage::Format_RGB32), blau(4, 4, QImage::Format_RGB32);
    rot.fill(Qt::red);
    blau.fill(Qt::blue);
    // The format is named because QImage would otherwise derive it from the suffix, and Qt does
    // not write GIF. PNG is also lossless, so a single pixel can be compared exactly.
    ASSERT_TRUE(rot.save(Inet().FramedOrdner + QStringLiteral("logo.gif"), "PNG"));
    ASSERT_TRUE(blau.save(quelle + QStringLiteral("/logo.gif"), "PNG"));

    TestAnswers antworten;
    inetWeitereEinstellungen d(nullptr);
    // The button is disabled in this layout. Calling the slot directly reaches the check inside
    // it, which answers with a message and opens no file prompt.
    d.Command10_Click();  // single layout: refused
    EXPECT_EQ(antworten.shownTexts(),
              QStringList{QStringLiteral("Das Einfügen eines Logos ist nur bei der FRAMED Version möglich.")});
    d.Option2->setChecked(true);
    // setChecked() does not emit clicked(), so the slot is called by hand after the button is set.
    d.Option2_Click();
    EXPECT_EQ(Inet().InetSitelayout, QStringLiteral("FRAMED"));
    antworten.replyFile(quelle + QStringLiteral("/logo.gif"));
    d.Command10_Click();
    EXPECT_EQ(Inet().InetLogo, QStringLiteral("logo.gif"));
    EXPECT_EQ(d.Label11->text(), QStringLiteral("logo.gif"));
    EXPECT_TRUE(d.Text4->isEnabled());
    // The site gets the chosen picture, not the older one of that name.
    EXPECT_EQ(QImage(Inet().FramedOrdner + QStringLiteral("logo.gif")).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(QFile::exists(Inet().FramedOrdner + QStringLiteral("logo.gif.neu")));
    // Choosing the copy itself leaves it as it is.
    antworten.replyFile(Inet().FramedOrdner + QStringLiteral("logo.gif"));
    // Source and target are now one file. Removing the target before copying would destroy the
    // picture, so the blue pixel is checked again.
    d.Command10_Click();
    EXPECT_EQ(QImage(Inet().FramedOrdner + QStringLiteral("logo.gif")).pixelColor(0, 0), QColor(Qt::blue));

    d.Text4->setText(QStringLiteral("https://pension.example/"));
    d.Command1_Click();
    EXPECT_EQ(spalte("logo"), QStringLiteral("logo.gif"));
    EXPECT_EQ(spalte("logolink"), QStringLiteral("https://pension.example/"));
    EXPECT_EQ(spalte("sitelayout"), QStringLiteral("FRAMED"));

    // Loaded again: the logo shows; "&Löschen" writes at once, also when
    // the dialog is then cancelled.
    inetWeitereEinstellungen zweiter(nullptr);
    EXPECT_EQ(zweiter.Label11->text(), QStringLiteral("logo.gif"));
    EXPECT_EQ(zweiter.Text4->text(), QStringLiteral("https://pension.example/"));
    EXPECT_TRUE(Inet().LogoVorhanden);
    zweiter.Command11_Click();
    // Read before the cancel, which shows that the deletion did not wait for an OK. The second
    // reading after the cancel shows that nothing brings the name back, while the picture file
    // itself stays in the folder.
    EXPECT_EQ(spalte("logo"), QStringLiteral("DEFAULT"));
    EXPECT_FALSE(zweiter.Text4->isEnabled());
    zweiter.Command2_Click();
    EXPECT_EQ(spalte("logo"), QStringLiteral("DEFAULT"));
    EXPECT_TRUE(QFile::exists(Inet().FramedOrdner + QStringLiteral("logo.gif")));
}

TEST_F(Gestaltungsdialog, UnbekanntesLayoutMeldetUndOKSpeichertFramed)
{
    laden();
    setzen("sitelayout", QStringLiteral("XYZ"));
    // The first laden() took in the old layout. The state is reset so that the second one starts
    // fresh and picks up the changed row, which the ASSERT confirms before the dialog is built.
    Inet() = Webkurierzustand{};
    laden();
    ASSERT_EQ(Inet().InetSitelayout, QStringLiteral("XYZ"));
    TestAnswers antworten;
    inetWeitereEinstellungen d(nullptr);
    EXPECT_EQ(antworten.shownTexts(), QStringList{QStringLiteral("fehler bei den einstellungen")});
    EXPECT_FALSE(d.Option1->isChecked());
    EXPECT_FALSE(d.Option2->isChecked());
    d.Command1_Click();
    // With neither button checked, OK still writes a layout the program knows, and the unknown XYZ
    // is gone from the row.
    EXPECT_EQ(spalte("sitelayout"), QStringLiteral("FRAMED"));
}

TEST_F(Gestaltungsdialog, AusDemVerbindungsdialogUndMitDemHauptfensterGeschlossen)
{
    TestAnswers antworten;
    auto fenster = WebkurierStarten();
    ASSERT_NE(fenster, nullptr);
    // Set in the inner handler. Without it, a design dialog that did not open would go unnoticed.
    bool gestaltungGesehen = false;
    antworten.replyDialog(
        [&](QDialog& verbindung) {
            // Queued while the connection dialog is already open and before Command2_Click(),
            // since that call opens the design dialog and returns after it has been closed.
            antworten.replyDialog(
                [&](QDialog& gestaltung) {
                    gestaltungGesehen = gestaltung.isModal() || true;
                    // Closing the main window closes both dialogs.
                    fenster->close();
                    return int(QDialog::Rejected);
                },
                QStringLiteral("inetWeitereEinstellungen"));
            // The handler receives a plain QDialog. The cast relies on the name given with the
            // reply, which ties this handler to the connection dialog.
            static_cast<inetEinstellungen&>(verbindung).Command2_Click();
            return verbindung.result();
        },
        QStringLiteral("inetEinstellungen"));
    fenster->mnuInternetEinstellungen->trigger();
    EXPECT_TRUE(gestaltungGesehen);
    // The window was closed from inside two nested dialogs, and the end of the program must still
    // be counted once.
    EXPECT_EQ(beendet, 1);
    EXPECT_FALSE(fenster->isVisible());
}

} // namespace
