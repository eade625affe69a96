/*
 * Edits one entry of the shared list Inet().AppInfo at a time. Choosing in either combo box sets
 * AppNr, and Laden then fills the form from that entry; the buttons change the form, and for
 * pictures the entry itself. speichern writes the row first, then the entry, then the page.
 * Geaendert carries pending changes between these steps and decides whether OK or a change of name
 * leads to a save. AppNr counts from 0, while the page and picture functions are given AppNr + 1,
 * so entry 0 belongs to page 1.
 */
#include "webkurier/Form2.h"

#include "common/Werkzeuge.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "webkurier/Dialogbau.h"
#include "webkurier/Infoseite.h"
#include "webkurier/Quovis.h"
#include "webkurier/Seiten.h"
#include "webkurier/Webkurier.h"

#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace kv {

namespace {

// Grows the list until nr is a valid index, so callers need no bounds check, but nr must not be
// negative. With 2 entries and nr = 4, three unset ones are appended and the size becomes 5. The
// reference points into the list and may dangle after a later call that appends, so it must not be
// kept across one.
AppInfoEintrag& Eintrag(int nr)
{
    QList<AppInfoEintrag>& a = Inet().AppInfo;
    while (a.size() <= nr) {
        AppInfoEintrag e;
        e.NeueNummer = e.info = e.link = e.picturepath = e.picturename = e.title = kDefault;
        a.append(e);
    }
    return a[nr];
}

// An empty text and kDefault both count as "no value"; new entries start with kDefault in their
// text fields, and so read as unset.
bool Gesetzt(const QString& t)
{
    return !t.isEmpty() && t != kDefault;
}

} // namespace

Form2::Form2(QWidget* parent) : QDialog(parent)
{
    DialogEinrichten(*this, "Form2", QStringLiteral("Assistent für Informationsdateien-Erstellung"), 9000, 6900);
    const Dialogbau bau(this);
    // The four numbers are left, top, width and height. The left column ends at 120 + 4920 = 5040
    // and the right one runs from 5400 to 8800, inside the dialog's width of 9000; a moved control
    // should keep to these edges.
    lbZimmer = bau.label("lbZimmer", QStringLiteral("Bezeichnung"), Twips(120, 120, 3000, 255));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(Twips(120, 400, 900, 315));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setGeometry(Twips(1140, 400, 3900, 315));
    Combo2->setToolTip(QStringLiteral("Änderungen der Zimmernamen sind nur im Hauptprogramm möglich."));
    Combo2->installEventFilter(this);
    Label1 = bau.label("Label1", QStringLiteral("Titel der Informationsdatei:"), Twips(120, 860, 4920, 255));
    Text1 = bau.feld("Text1", Twips(120, 1115, 4920, 315));
    Label2 = bau.label("Label2", QStringLiteral("Link zu einer vorhandenen Seite (URL)"), Twips(120, 1520, 4920, 255));
    Text2 = bau.feld("Text2", Twips(120, 1775, 4920, 315),
                     QStringLiteral("z.B. https://www.beispiel-pension.de/ferienwohnung.html"));
    Label3 = bau.label("Label3", QStringLiteral("Text einfügen"), Twips(120, 2180, 4920, 255));
    RichTextBox1 = new QPlainTextEdit(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setGeometry(Twips(120, 2435, 4920, 3300));
    Label4 = bau.label("Label4", QStringLiteral("Bild:"), Twips(5400, 120, 3400, 255));
    Picture1 = bau.label("Picture1", QString(), Twips(5400, 400, 3400, 2400));
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setScaledContents(true);
    Picture1->setToolTip(QStringLiteral("Beachten Sie bitte, dass Bilder fürs Internet das Format GIF haben sollten."));
    Label5 = bau.label("Label5", QString(), Twips(5400, 2860, 3400, 255));
    Command4 = bau.knopf("Command4", QStringLiteral("aus&wählen"), Twips(5400, 3200, 1600, 375));
    Command2 = bau.knopf("Command2", QStringLiteral("L&öschen"), Twips(7200, 3200, 1600, 375));
    Label6 = bau.label("Label6", QStringLiteral("Hintergrundfarbe der Seite:"), Twips(5400, 3800, 3400, 255));
    Label8 = bau.label("Label8", QString(), Twips(5400, 4080, 600, 315));
    Label8->setFrameShape(QFrame::Box);
    Command6 = bau.knopf("Command6", QStringLiteral("a&uswählen"), Twips(6120, 4050, 1600, 375));
    Label7 = bau.label("Label7", QStringLiteral("Textfarbe der Seite:"), Twips(5400, 4560, 3400, 255));
    Label9 = bau.label("Label9", QString(), Twips(5400, 4840, 600, 315));
    Label9->setFrameShape(QFrame::Box);
    Command7 = bau.knopf("Command7", QStringLiteral("ausw&ählen"), Twips(6120, 4810, 1600, 375));
    cmdSpeichern = bau.knopf("cmdSpeichern", QStringLiteral("&Speichern"), Twips(120, 6120, 1500, 375));
    cmdLoeschen = bau.knopf("cmdLoeschen", QStringLiteral("&Löschen"), Twips(1740, 6120, 1500, 375));
    Command5 = bau.knopf("Command5", QStringLiteral("&OK"), Twips(3960, 6120, 1500, 375));
    Command1 = bau.knopf("Command1", QStringLiteral("&Abbrechen"), Twips(5580, 6120, 1500, 375));
    Command3 = bau.knopf("Command3", QStringLiteral("&Hilfe"), Twips(7200, 6120, 1600, 375));

    // activated comes only from a choice by the user, not from setCurrentIndex. That is why each
    // combo box can move the other to the same entry without the two handlers calling each other.
    connect(Combo1, &QComboBox::activated, this, &Form2::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &Form2::Combo2_Click);
    connect(Command4, &QPushButton::clicked, this, &Form2::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &Form2::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form2::Command7_Click);
    connect(cmdSpeichern, &QPushButton::clicked, this, &Form2::cmdSpeichern_Click);
    connect(cmdLoeschen, &QPushButton::clicked, this, &Form2::cmdLoeschen_Click);
    connect(Command5, &QPushButton::clicked, this, &Form2::Command5_Click);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
    // textChanged also fires when the program sets a text, so m_fuellen separates Laden's filling
    // from real input.
    const auto geaendert = [this] {
        if (!m_fuellen)
            Geaendert = true;
    };
    connect(Text1, &QLineEdit::textChanged, this, geaendert);
    connect(Text2, &QLineEdit::textChanged, this, geaendert);
    connect(RichTextBox1, &QPlainTextEdit::textChanged, this, geaendert);
    // Comes last because it fills the controls created above.
    Form_Load();
}

void Form2::Form_Load()
{
    // Has its own try block so that a failure to get the label's word still lets the lists and
    // colours below be filled.
    try {
        lbZimmer->setText(Raumwort());
    } catch (const std::exception& e) {
        lbZimmer->clear();
        MsgBox(FehlerBeschreibung(e));
    }
    try {
        const Webkurierzustand& I = Inet();
        AppNr = 0;
        const AppInfoEintrag& e = Eintrag(0);
        BildVorhanden = Gesetzt(e.picturename);
        BildName = BildVorhanden ? e.picturename : kDefault;
        BildPfad = BildVorhanden ? e.picturepath : kDefault;
        FarbeHintergrund = FarbeAusText(I.InetBackcolor);
        FarbeText = FarbeAusText(I.InetTextcolor);
        Einfaerben(Label8, FarbeHintergrund);
        Einfaerben(Label9, FarbeText);
        // Fractions are dropped: 3.7 gives the numbers 1 to 3, and a value below 1 leaves both
        // lists empty. Index i means the same entry in both boxes, so they must be filled in step.
        const int anzahl = int(std::floor(I.RaeumeVeroeffentlicht));
        for (int i = 0; i < anzahl; ++i) {
            Combo1->addItem(QString::number(i + 1));
            Combo2->addItem(Eintrag(i).NeueNummer);
        }
        // Adding the first item to an empty combo box selects it. Resetting to -1 makes the dialog
        // open without a choice, which speichern recognises by Combo2's empty text.
        Combo1->setCurrentIndex(-1);
        Combo2->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e));
    }
    Geaendert = false;
}

bool Form2::eventFilter(QObject* o, QEvent* e)
{
    if (o == Combo2 && e->type() == QEvent::KeyPress) {
        // Arrow keys carry no text and pass through, so the list can still be moved with them.
        const auto* k = static_cast<QKeyEvent*>(e);
        // Typing is refused; the list is chosen with the mouse or the arrows.
        if (!k->text().isEmpty())
            return true;
    }
    if ((o == Text1 || o == Text2) && e->type() == QEvent::FocusIn) {
        auto* f = static_cast<QLineEdit*>(o);
        // Selecting waits for the event loop, because the handling of the focus change and of a
        // mouse click that caused it could undo a selection made now. The field is the timer's
        // context, so nothing runs if it has been destroyed by then.
        QTimer::singleShot(0, f, [f] { f->selectAll(); });
    }
    if (o == Text1 && e->type() == QEvent::MouseButtonRelease)
        Text1->selectAll();
    return QDialog::eventFilter(o, e);
}

void Form2::Fett()
{
    // Starts from the dialog's own font, not Combo1's current one, so bold from the previous entry
    // does not stick.
    QFont f = font();
    f.setBold(Eintrag(AppNr).HatInfo);
    Combo1->setFont(f);
}

void Form2::Combo2_Click(int index)
{
    // Must run before AppNr changes: Combo2 already shows the new name, but the form still holds
    // the old entry, and speichern stores under AppNr. Going from entry 0 to 2, a Yes saves entry
    // 0.
    if (Geaendert) {
        if (MsgBox(QStringLiteral("Änderungen speichern?"), MsgButtons::YesNo, QStringLiteral("Info Datei erstellen"))
            == MsgResult::Yes)
            speichern();
    }
    if (index < 0)
        return;
    AppNr = index;
    Eintrag(AppNr).NeueNummer = Combo2->itemText(index);
    Combo1->setCurrentIndex(index);
    Laden();
    Fett();
    Combo2->setFont(Combo1->font());
}

void Form2::Combo1_Click(int index)
{
    if (index < 0)
        return;
    AppNr = index;
    Combo2->setCurrentIndex(index);
    Laden();
    Fett();
    Combo2->setFont(font());
}

void Form2::Laden()
{
    const Webkurierzustand& I = Inet();
    const AppInfoEintrag& e = Eintrag(AppNr);
    // Without this flag, setting the texts would mark the entry as changed as soon as it is shown.
    m_fuellen = true;
    inetinfoseite = InfotextBearbeitungsform(e.info);
    const auto zeigen = [](const QString& w) { return Gesetzt(w) ? w : QString(); };
    Text1->setText(zeigen(e.title));
    Text2->setText(zeigen(e.link));
    RichTextBox1->setPlainText(inetinfoseite);
    m_fuellen = false;
    BildVorhanden = Gesetzt(e.picturename);
    BildName = BildVorhanden ? e.picturename : kDefault;
    BildPfad = BildVorhanden ? e.picturepath : kDefault;
    Picture1->clear();
    Label5->clear();
    // The picture is shown only if the file exists and its path ends in the stored name, ignoring
    // case: "Bad.gif" matches "bad.gif". Otherwise the box stays empty, though BildVorhanden
    // remains true.
    if (BildVorhanden && QFileInfo(BildPfad).isFile()
        && QFileInfo(BildPfad).fileName().compare(BildName, Qt::CaseInsensitive) == 0) {
        const QImage bild = QImageReader(BildPfad).read();
        if (!bild.isNull())
            Picture1->setPixmap(QPixmap::fromImage(bild));
    }
    // The general colours come first as defaults; the entry's own colours then replace them one by
    // one. A stored 0 counts as not set, so a row with text 0 and background 255 changes only the
    // background. If reading fails, the defaults remain.
    FarbeText = FarbeAusText(I.InetTextcolor);
    FarbeHintergrund = FarbeAusText(I.InetBackcolor);
    try {
        if (const std::optional<InfoFarben> f = InfoFarbenLesen(AppNr)) {
            if (f->text && *f->text != 0)
                FarbeText = std::uint32_t(*f->text);
            if (f->hintergrund && *f->hintergrund != 0)
                FarbeHintergrund = std::uint32_t(*f->hintergrund);
        }
    } catch (const std::exception& ex) {
        MsgBox(FehlerBeschreibung(ex));
    }
    Einfaerben(Label8, FarbeHintergrund);
    Einfaerben(Label9, FarbeText);
    Geaendert = false;
}

void Form2::Command4_Click()
{
    Geaendert = true;
    FileDialogRequest r;
    r.filter = Bilddateifilter();
    const std::optional<QString> pfad = FileOpenDialog(r);
    if (!pfad || QFileInfo(*pfad).fileName().isEmpty())
        return;
    AppInfoEintrag& e = Eintrag(AppNr);
    if (BildVorhanden) {
        // Needs the old name, so it runs before the entry is reset and the new picture is entered.
        InfoBildEntfernen(AppNr + 1, e.picturename);
        e.picturename = e.picturepath = kDefault;
        Picture1->clear();
        BildVorhanden = false;
    }
    BildPfad = QFileInfo(*pfad).absoluteFilePath();
    BildName = QFileInfo(*pfad).fileName();
    Label5->setText(BildName);
    // The entry takes the new picture at once, without waiting for speichern, which later reads
    // name and path from the entry and not from the form.
    e.HatInfo = true;
    e.picturename = BildName;
    e.picturepath = BildPfad;
    InfoBildKopieren(AppNr + 1, BildPfad, BildName);
    const QImage bild = QImageReader(BildPfad).read();
    // A file that cannot be read as an image leaves the box empty but is still kept as the entry's
    // picture.
    if (!bild.isNull())
        Picture1->setPixmap(QPixmap::fromImage(bild));
    BildVorhanden = true;
}

void Form2::Command2_Click()
{
    AppInfoEintrag& e = Eintrag(AppNr);
    InfoBildEntfernen(AppNr + 1, e.picturename);
    e.picturename = e.picturepath = kDefault;
    Picture1->clear();
    Label5->clear();
    BildVorhanden = false;
    Geaendert = true;
}

void Form2::Command6_Click()
{
    if (const std::optional<std::uint32_t> f = FarbeWaehlen(m_dialogfarbe)) {
        FarbeHintergrund = *f;
        Einfaerben(Label8, *f);
        Geaendert = true;
    }
}

void Form2::Command7_Click()
{
    if (const std::optional<std::uint32_t> f = FarbeWaehlen(m_dialogfarbe)) {
        FarbeText = *f;
        Einfaerben(Label9, *f);
        Geaendert = true;
    }
}

void Form2::speichern()
{
    if (Combo2->currentText().isEmpty()) {
        MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste"), MsgButtons::OK | MsgIcon::Exclamation);
        Combo2->setFocus();
        Geaendert = false;
        return;
    }
    AppInfoEintrag& e = Eintrag(AppNr);
    const QString link = Text2->text();
    const QString titel = Text1->text().isEmpty() ? kDefault : Text1->text();
    const QString info = InfotextSpeicherform(RichTextBox1->toPlainText());
    try {
        const bool mitLink = Gesetzt(link);
        // The row is written before the entry is touched, so if this throws, the entry in memory
        // keeps its old title, text and link.
        InfoZeileSpeichern(AppNr, e.NeueNummer, mitLink ? link : kDefault, e.picturepath, e.picturename, titel, info,
                           FarbeHintergrund, FarbeText);
        e.HatInfo = true;
        e.title = titel;
        e.info = info;
        e.link = mitLink ? link : kDefault;
        // A link takes the place of an own page, so with one set no page is written or removed
        // here.
        if (!mitLink) {
            // Picture and text decide whether there is a page; a title alone does not. With only
            // the title "Seeblick" filled in, the page is removed.
            if (e.picturename == kDefault && e.info == kDefault) {
                InfoseiteLoeschen(AppNr + 1);
            } else {
                Infoseite s;
                s.k = AppNr + 1;
                s.titel = e.title;
                s.raumname = e.NeueNummer;
                s.hintergrund = FarbeHintergrund;
                s.text = FarbeText;
                s.picturename = BildVorhanden ? e.picturename : kDefault;
                s.picturepath = e.picturepath;
                s.info = e.info;
                // From here inetinfoseite holds the whole page's text, whereas after Laden it
                // holds only the description for editing.
                inetinfoseite = InfoseiteText(s);
                InfoseiteSchreiben(s);
            }
        }
    } catch (const SeitenFehler& f) {
        // Both failure branches return before Geaendert is cleared, so pending changes still count
        // as unsaved.
        MsgBox(f.meldung());
        return;
    } catch (const std::exception& f) {
        MsgBox(FehlerBeschreibung(f));
        return;
    }
    MsgBox(WirdGeloescht ? QStringLiteral("Die Informationsdatei wurde gelöscht.")
                         : QStringLiteral("Info-Datei erfolgreich gespeichert."));
    Geaendert = false;
    Fett();
}

void Form2::cmdSpeichern_Click()
{
    speichern();
}

void Form2::cmdLoeschen_Click()
{
    if (MsgBox(QStringLiteral("Soll die aktuelle Informationsdatei gelöscht werden?"),
               MsgButtons::OKCancel | MsgIcon::Critical, QStringLiteral("Informationsdatei löschen"))
        != MsgResult::OK)
        return;
    // Deleting is saving an emptied form; the flag only selects the closing message.
    // Command2_Click has to come before speichern, which would otherwise still find the picture in
    // the entry and write a page. speichern catches its errors itself, so the flag is reset after
    // a failure too.
    WirdGeloescht = true;
    Text1->clear();
    Text2->clear();
    Command2_Click();
    RichTextBox1->clear();
    speichern();
    WirdGeloescht = false;
}

void Form2::Command5_Click()
{
    // Without pending changes nothing is written again.
    if (Geaendert)
        speichern();
    accept();
}

void Form2::Command1_Click()
{
    // Texts and colours not yet saved are dropped without a question.
    reject();
}

void Form2::Command3_Click()
{
    WebkurierSeiteZeigen(QStringLiteral("webkurier-hilfe.html"));
}

} // namespace kv
