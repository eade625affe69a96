// The information pages: the stored forms of the description, the page with
// its allowed markup, the editor Form2 with its rows, pages and pictures.
#include "tests/webkurier/WebkurierFixture.h"

#include "webkurier/Form2.h"
#include "webkurier/Infoseite.h"
#include "webkurier/Seiten.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace kv;
using namespace kvtest;

namespace {

TEST(InfoseitenText, SpeicherformUndErlaubteAuszeichnung)
{
    // Blanks become &nbsp; and a line break becomes <br> with the break kept behind it, so the
    // editing form can be recovered exactly. Empty text is stored as DEFAULT, and for that reason
    // a typed DEFAULT also reads back as empty.
    EXPECT_EQ(InfotextSpeicherform(QStringLiteral("a  b\nc")), QStringLiteral("a&nbsp;&nbsp;b<br>\nc"));
    EXPECT_EQ(InfotextSpeicherform(QString()), QStringLiteral("DEFAULT"));
    EXPECT_EQ(InfotextSpeicherform(QStringLiteral("DEFAULT")), QStringLiteral("DEFAULT"));
    EXPECT_EQ(InfotextBearbeitungsform(QStringLiteral("a&nbsp;&nbsp;b<br>\nc")), QStringLiteral("a  b\nc"));
    EXPECT_EQ(InfotextBearbeitungsform(QStringLiteral("DEFAULT")), QString());

    // Typed text passes through both functions. Bare formatting tags survive in lower case; a tag
    // with an attribute or a closing tag without an opening one is escaped and shown as text. Open
    // tags are closed in nesting order: in "<B><i>x</b>y" the </b> first closes the i, which gives
    // "<b><i>x</i></b>y".
    struct Fall {
        const char* getippt;
        const char* html;
    } faelle[] = {
        {"<b>x</b> & \"y\"", "<b>x</b>&nbsp;&amp;&nbsp;&quot;y&quot;"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"<img onerror=x>", "&lt;img&nbsp;onerror=x&gt;"},
        {"<b class=x>k</b>", "&lt;b&nbsp;class=x&gt;k&lt;/b&gt;"},
        {"<i>offen", "<i>offen</i>"},
        {"<B><i>x</b>y", "<b><i>x</i></b>y"},
        {"</u>z", "&lt;/u&gt;z"},
        {"<strong>a\nb</strong>", "<strong>a<br>\nb</strong>"},
        {"Łukasz", "Łukasz"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(InfotextHtml(InfotextSpeicherform(QString::fromUtf8(f.getippt))), QString::fromUtf8(f.html))
            << f.getippt;
}

class Infoseiten : public WebkurierFixture {
protected:
    // The base class comes first because ordner and lokal are used right after it. The two room
    // names must be in the table before laden(), as the editor's list is checked against them.
    void SetUp() override
    {
        WebkurierFixture::SetUp();
        QDir().mkpath(ordner + QStringLiteral("/framed"));
        QDir().mkpath(ordner + QStringLiteral("/single"));
        lokal->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, 'Fewo Süd'), "
                                      "(2, 'Fewo Nord')"));
        laden();
    }
    // A page that is missing or cannot be opened yields an empty string, so the tests read
    // isEmpty() as "no page". k counts from 1 while appnum counts from 0: page 1 belongs to row 0.
    QString seite(const char* o, int k)
    {
        QFile f(ordner + u'/' + QLatin1String(o) + u'/' + InfoDateiName(k));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Missing row and Null get texts of their own, so a failed comparison shows which it was. The
    // column name is inserted into the SQL text because a placeholder can stand for a value but
    // not for a column.
    QString zeile(int appnum, const char* spalte)
    {
        const QVariant v = lokal->scalar(QStringLiteral("SELECT %1 FROM inetApp WHERE appnum = ?").arg(QLatin1String(spalte)),
                                         {appnum});
        return !v.isValid() ? QStringLiteral("<keine Zeile>") : v.isNull() ? QStringLiteral("<Null>") : v.toString();
    }
    // Setting the index from code does not emit activated(), so the slot is called by hand. As
    // with a real choice, the list already shows the new entry when the slot runs.
    static void waehlen(Form2& f, int index)
    {
        f.Combo2->setCurrentIndex(index);
        f.Combo2_Click(index);
    }
    // Writes PNG data whatever the suffix says. JPEG could shift the colour slightly, and the
    // tests compare the pixel exactly.
    QString bild(const char* name, Qt::GlobalColor farbe)
    {
        const QString pfad = quellen.path() + u'/' + QLatin1String(name);
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        QImage b(4, 4, QImage::Format_RGB32);
        b.fill(farbe);
        b.save(pfad, "PNG");
        return pfad;
    }
    QTemporaryDir quellen;
};

TEST_F(Infoseiten, TitelUndTextErgebenEineSeiteInBeidenOrdnern)
{
    TestAnswers antworten;
    Form2 f;
    EXPECT_EQ(f.lbZimmer->text(), QStringLiteral("Zimmer"));
    // The list has 12 entries although the table names two rooms; an entry without a name shows
    // DEFAULT.
    EXPECT_EQ(f.Combo2->count(), 12);
    EXPECT_EQ(f.Combo2->itemText(0), QStringLiteral("Fewo Süd"));
    EXPECT_EQ(f.Combo2->itemText(2), QStringLiteral("DEFAULT"));
    // "&Speichern" before a choice: refused, nothing written.
    f.cmdSpeichern_Click();
    EXPECT_EQ(zeile(0, "title"), QStringLiteral("<keine Zeile>"));
    waehlen(f, 0);
    f.Text1->setText(QStringLiteral("Süd <i>"));
    f.RichTextBox1->setPlainText(QStringLiteral("a  b\nc"));
    EXPECT_TRUE(f.Geaendert);
    f.cmdSpeichern_Click();
    EXPECT_EQ(antworten.shownTexts(), (QStringList{QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste"),
                                                   QStringLiteral("Info-Datei erfolgreich gespeichert.")}));
    EXPECT_EQ(antworten.shown().at(0).style.icon, MsgIcon::Exclamation);
    EXPECT_EQ(zeile(0, "info"), QStringLiteral("a&nbsp;&nbsp;b<br>\nc"));
    EXPECT_EQ(zeile(0, "appname"), QStringLiteral("Fewo Süd"));
    EXPECT_EQ(zeile(0, "backcolor"), QStringLiteral("16777215"));
    const QString framed = seite("framed", 1);
    // Both folders get the same page. The title is stored as typed and escaped on its way into the
    // page, so "Süd <i>" appears there as "Süd &lt;i&gt;".
    EXPECT_EQ(framed, seite("single", 1));
    EXPECT_TRUE(framed.contains(QStringLiteral("<title>Süd &lt;i&gt;</title>")));
    EXPECT_TRUE(framed.contains(QStringLiteral("background-color:#FFFFFF;color:#000000")));
    EXPECT_TRUE(framed.contains(QStringLiteral("a&nbsp;&nbsp;b<br>\nc")));
    EXPECT_TRUE(Inet().AppInfo.at(0).HatInfo);
    EXPECT_TRUE(f.Combo1->font().bold());

    // A title alone: the page goes from both folders, the row keeps it.
    f.RichTextBox1->clear();
    // A page needs a description. Saving without one also removes the page written earlier, so no
    // outdated page is left in either folder.
    f.cmdSpeichern_Click();
    EXPECT_TRUE(seite("framed", 1).isEmpty());
    EXPECT_TRUE(seite("single", 1).isEmpty());
    EXPECT_EQ(zeile(0, "title"), QStringLiteral("Süd <i>"));
    // A link: no page, the row keeps it.
    f.RichTextBox1->setPlainText(QStringLiteral("Text"));
    f.Text2->setText(QStringLiteral("https://x.example/fewo"));
    f.cmdSpeichern_Click();
    EXPECT_TRUE(seite("framed", 1).isEmpty());
    EXPECT_EQ(zeile(0, "link"), QStringLiteral("https://x.example/fewo"));
    // "&Löschen": everything DEFAULT, the message.
    antworten.reply(MsgResult::OK);
    f.cmdLoeschen_Click();
    for (const char* s : {"link", "picturepath", "picturename", "title", "info"})
        EXPECT_EQ(zeile(0, s), QStringLiteral("DEFAULT")) << s;
    EXPECT_EQ(antworten.shown().last().text, QStringLiteral("Die Informationsdatei wurde gelöscht."));
    // The deletion shows two messages, first the question and then the confirmation, so the
    // question is the last but one.
    const auto& frage = antworten.shown().at(antworten.shown().size() - 2);
    EXPECT_EQ(frage.text, QStringLiteral("Soll die aktuelle Informationsdatei gelöscht werden?"));
    EXPECT_EQ(frage.caption, Caption(QStringLiteral("Informationsdatei löschen")));
    EXPECT_EQ(frage.style, MsgStyle(MsgButtons::OKCancel, MsgIcon::Critical));
}

TEST_F(Infoseiten, BilderGleichenNamensBleibenGetrennt)
{
    const QString rot = bild("a/foto.jpg", Qt::red);
    const QString blau = bild("b/foto.jpg", Qt::blue);
    TestAnswers antworten;
    Form2 f;
    waehlen(f, 0);
    antworten.replyFile(rot);
    f.Command4_Click();
    f.RichTextBox1->setPlainText(QStringLiteral("rot"));
    f.cmdSpeichern_Click();
    waehlen(f, 1);
    antworten.replyFile(blau);
    f.Command4_Click();
    f.RichTextBox1->setPlainText(QStringLiteral("blau"));
    f.cmdSpeichern_Click();
    EXPECT_EQ(zeile(1, "picturename"), QStringLiteral("foto.jpg"));
    // The copies carry the apartment's number in front, list index plus one, so two pictures
    // called foto.jpg do not overwrite each other. The row keeps the name without that prefix.
    EXPECT_TRUE(seite("framed", 1).contains(QStringLiteral("<img src=\"app1_foto.jpg\"")));
    EXPECT_TRUE(seite("single", 2).contains(QStringLiteral("<img src=\"app2_foto.jpg\"")));
    for (const char* o : {"framed", "single"}) {
        EXPECT_EQ(QImage(ordner + u'/' + QLatin1String(o) + QStringLiteral("/app1_foto.jpg")).pixelColor(0, 0),
                  QColor(Qt::red));
        EXPECT_EQ(QImage(ordner + u'/' + QLatin1String(o) + QStringLiteral("/app2_foto.jpg")).pixelColor(0, 0),
                  QColor(Qt::blue));
    }
    // Removing one apartment's picture leaves the other's.
    f.Command2_Click();
    f.cmdSpeichern_Click();
    EXPECT_FALSE(QFile::exists(ordner + QStringLiteral("/framed/app2_foto.jpg")));
    EXPECT_TRUE(QFile::exists(ordner + QStringLiteral("/framed/app1_foto.jpg")));
    EXPECT_FALSE(seite("framed", 2).contains(QStringLiteral("<img")));

    // A copy gone is made again at the next page write.
    QFile::remove(ordner + QStringLiteral("/single/app1_foto.jpg"));
    // Just the copy in "single" is missing. Changing the title causes the page to be written
    // again, and that has to restore the picture as well.
    waehlen(f, 0);
    f.Text1->setText(QStringLiteral("neu"));
    f.cmdSpeichern_Click();
    EXPECT_EQ(QImage(ordner + QStringLiteral("/single/app1_foto.jpg")).pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(Infoseiten, WahlNachNameFragtNachNummerNicht)
{
    // The row is inserted behind the program's back, so the state is reset and loaded again before
    // the editor opens.
    lokal->execute(QStringLiteral("INSERT INTO inetApp (appnum, appname, link, picturepath, picturename, title, info, "
                                  "backcolor, textcolor) VALUES (1, 'Fewo Nord', 'DEFAULT', 'DEFAULT', 'DEFAULT', "
                                  "'Nord', 'DEFAULT', 0, 255)"));
    Inet() = Webkurierzustand{};
    laden();
    TestAnswers antworten;
    Form2 f;
    waehlen(f, 1);
    // A stored colour 0 loads as the settings colour.
    EXPECT_EQ(f.FarbeHintergrund, 16777215u);
    EXPECT_EQ(f.FarbeText, 255u);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("Nord"));
    // Filling the fields while loading must not count as a change, or the next choice by name
    // would ask about text nobody typed.
    EXPECT_FALSE(f.Geaendert);
    f.Text1->setText(QStringLiteral("Nord neu"));
    // By name: the question; Yes saves the apartment shown so far.
    antworten.reply(MsgResult::Yes);
    // When the slot runs, the list already stands on 0 while the edited text belongs to 1. Saving
    // by the list's index would write to the wrong apartment, so row 1 must have the new title and
    // row 0 must still not exist.
    waehlen(f, 0);
    EXPECT_EQ(antworten.shown().at(0).text, QStringLiteral("Änderungen speichern?"));
    EXPECT_EQ(antworten.shown().at(0).caption, Caption(QStringLiteral("Info Datei erstellen")));
    EXPECT_EQ(zeile(1, "title"), QStringLiteral("Nord neu"));
    EXPECT_EQ(zeile(0, "title"), QStringLiteral("<keine Zeile>"));
    // By number: no question, the change is dropped.
    f.Text1->setText(QStringLiteral("verworfen"));
    f.Combo1->setCurrentIndex(2);
    f.Combo1_Click(2);
    // The two are the question and one more from the save it led to. The choice by number added
    // none.
    EXPECT_EQ(antworten.shown().size(), 2);
    EXPECT_EQ(zeile(0, "title"), QStringLiteral("<keine Zeile>"));
    // A room without a row is stored as "DEFAULT".
    f.Text1->setText(QStringLiteral("Drei"));
    f.RichTextBox1->setPlainText(QStringLiteral("x"));
    f.Command5_Click();
    EXPECT_EQ(zeile(2, "appname"), QStringLiteral("DEFAULT"));
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

} // namespace
