/*
 * Builds the page design dialog in code, fills it from the shared state that Inet() returns and
 * writes the result back. The constructor creates and wires the controls and then runs Form_Load.
 * The colour, layout and logo handlers change that state directly, while the text fields and check
 * boxes are read when OK is pressed. Command1_Click gathers the values, stores them through
 * GestaltungSpeichern and updates the state once the store has succeeded. A value equal to
 * kDefault stands for "not set" on the way in and out, and an empty Label11 stands for "no logo".
 */
#include "webkurier/inetWeitereEinstellungen.h"

#include "common/Werkzeuge.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "webkurier/Dialogbau.h"
#include "webkurier/Quovis.h"
#include "webkurier/Webkurier.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace kv {

namespace {

// The small pictures of the two layouts: one page, or the frames around the
// table.
QPixmap Layoutbild(bool mehrteilig)
{
    QPixmap bild(80, 80);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 79, 79);
    if (!mehrteilig) {
        p.fillRect(8, 8, 64, 8, QColor(0, 0, 128));
        // x grows by 9, a multiple of 3, so (x + y) % 3 stays the same along a row and a row gets
        // one colour. At y = 22 the first sum is 50, remainder 2, green; at y = 38 it is 66,
        // remainder 0, orange.
        for (int y = 22; y < 72; y += 8) {
            p.fillRect(8, y, 16, 5, Qt::gray);
            for (int x = 28; x < 72; x += 9)
                p.fillRect(x, y, 7, 5, (x + y) % 3 ? QColor(0, 128, 0) : QColor(255, 128, 64));
        }
    } else {
        p.drawLine(20, 0, 20, 79);
        p.drawLine(64, 0, 64, 79);
        p.drawLine(0, 16, 79, 16);
        p.drawLine(0, 66, 79, 66);
        p.fillRect(24, 4, 36, 8, QColor(0, 0, 128));
        for (int y = 22; y < 62; y += 8)
            for (int x = 24; x < 62; x += 9)
                p.fillRect(x, y, 7, 5, (x + y) % 3 ? QColor(0, 128, 0) : QColor(255, 128, 64));
        p.fillRect(3, 24, 14, 6, Qt::lightGray);
        p.fillRect(3, 56, 14, 6, Qt::lightGray);
        p.fillRect(67, 70, 10, 6, Qt::lightGray);
    }
    return bild;
}

} // namespace

std::uint32_t inetWeitereEinstellungen::Farbe(const QLabel* swatch)
{
    return SwatchFarbe(swatch);
}

// Form_Load has to come last: it fills the controls and may call Option1_Click or Option2_Click,
// which use Command10 and Command11.
inetWeitereEinstellungen::inetWeitereEinstellungen(QWidget* verbindungsdialog) : QDialog(verbindungsdialog)
{
    DialogEinrichten(*this, "inetWeitereEinstellungen", QStringLiteral("Weitere Einstellungen der HTML-Seiten"), 9300,
                     6900);
    const Dialogbau bau(this);
    int y = 120;
    // Lays out one colour row and moves y on by 450. The three pieces share a centre line: 60 +
    // 255/2, 30 + 315/2 and 375/2 all give 187.5 below y. The pointers come in by reference so
    // that the members are set here. The numbers in the names do not run in step: Picture4 belongs
    // to Command8.
    const auto farbreihe = [&](const char* l, const char* bild, const char* k, const QString& text, QLabel*& lab,
                               QLabel*& swatch, QPushButton*& knopfZeiger) {
        lab = bau.label(l, text, Twips(120, y + 60, 3600, 255));
        swatch = bau.label(bild, QString(), Twips(3780, y + 30, 600, 315));
        swatch->setFrameShape(QFrame::Box);
        knopfZeiger = bau.knopf(k, QStringLiteral("Farbe wählen"), Twips(4500, y, 1500, 375));
        y += 450;
    };
    farbreihe("Label1", "Picture1", "Command4", QStringLiteral("Hintergrundfarbe der HTML-Seite:"), Label1, Picture1,
              Command4);
    farbreihe("Label7", "Picture4", "Command8", QStringLiteral("Textfarbe der HTML-Seite"), Label7, Picture4, Command8);
    farbreihe("Label2", "Picture2", "Command5", QStringLiteral("Farbe eines nicht belegten Zimmers:"), Label2, Picture2,
              Command5);
    farbreihe("Label3", "Picture3", "Command6", QStringLiteral("Farbe eines  belegten Zimmers:"), Label3, Picture3,
              Command6);
    // The fifth row starts at 1920 and leaves y at 2370. The controls below have fixed positions
    // from 2460 on, so a sixth row would need them moved.
    farbreihe("Label9", "Picture7", "Command9", QStringLiteral("Farbe des ersten/letzten Buchungstages:"), Label9,
              Picture7, Command9);

    Label4 = bau.label("Label4", QStringLiteral("Titel der HTML-Seite:"), Twips(120, 2460, 5880, 255));
    Text1 = bau.feld("Text1", Twips(120, 2715, 5880, 315),
                     QStringLiteral("Bitte geben Sie hier den Titel der Seite an, die ins Internet gestellt wird."));
    Label6 = bau.label("Label6", QStringLiteral("Name der DFÜ-Verbindung:"), Twips(120, 3120, 5880, 255));
    Text2 = bau.feld("Text2", Twips(120, 3375, 5880, 315),
                     QStringLiteral("Name Ihrer Internetverbindung zu Ihrem Provider."));
    Check1 = new QCheckBox(QStringLiteral("permanente Verbindung"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(Twips(120, 3750, 5880, 315));
    Label10 = bau.label("Label10", QStringLiteral("E-Mail Kontaktadresse:"), Twips(120, 4140, 5880, 255));
    Text3 = bau.feld("Text3", Twips(120, 4395, 5880, 315), QStringLiteral("Email Adresse für Kundenfeedback."));
    Check2 = new QCheckBox(QStringLiteral("Übertragung inklusive Informations-Dateien"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(Twips(120, 4770, 5880, 315));
    Check2->setToolTip(QStringLiteral("Sollen die Informationsdateien zu den Apartments auch übertragen werden ?"));
    Label5 = bau.label("Label5", QStringLiteral("Link des Logos (gültige URL)"), Twips(120, 5160, 5880, 255));
    Text4 = bau.feld("Text4", Twips(120, 5415, 5880, 315),
                     QStringLiteral("Eine Seite, die beim Klicken auf das Logo angezeigt werden soll, z.B. "
                                    "https://www.beispiel-pension.de/"));

    Label8_0 = bau.label("Label8_0", QStringLiteral("Wahl des Seitenlayouts:"), Twips(6240, 120, 2940, 255));
    Label8_0->setToolTip(QStringLiteral("Wählen Sie unten das Layout der zu erzeugenden HTML-Seite."));
    Picture5 = bau.label("Picture5", QString(), QRect(twipsToPixelsX(6240), twipsToPixelsY(420), 80, 80));
    Picture5->setPixmap(Layoutbild(false));
    Picture6 = bau.label("Picture6", QString(), QRect(twipsToPixelsX(7740), twipsToPixelsY(420), 80, 80));
    Picture6->setPixmap(Layoutbild(true));
    Option1 = new QRadioButton(QStringLiteral("Einteilig"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(Twips(6240, 1740, 1440, 315));
    Option2 = new QRadioButton(QStringLiteral("Mehrteilig"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(Twips(7740, 1740, 1500, 315));
    Label8_1 = bau.label("Label8_1", QStringLiteral("Logo:"), Twips(6240, 2220, 2940, 255));
    Image1 = bau.label("Image1", QString(), Twips(6240, 2500, 1800, 1200));
    Image1->setFrameShape(QFrame::Box);
    // Stretches the logo to the 1800 by 1200 frame whatever its own proportions.
    Image1->setScaledContents(true);
    Label11 = bau.label("Label11", QString(), Twips(6240, 3760, 2940, 255));
    Command10 = bau.knopf("Command10", QStringLiteral("Au&swahl"), Twips(6240, 4100, 1380, 375));
    Command11 = bau.knopf("Command11", QStringLiteral("&Löschen"), Twips(7740, 4100, 1380, 375));
    for (QPushButton* k : {Command10, Command11})
        k->setToolTip(QStringLiteral("Das Einfügen eines Logos ist nur bei der FRAMED Version möglich."));

    Command1 = bau.knopf("Command1", QStringLiteral("&OK"), Twips(120, 6240, 1200, 375));
    Command1->setDefault(true);
    cmdErsteSchritte = bau.knopf("cmdErsteSchritte", QStringLiteral("&Erste Schritte"), Twips(1440, 6240, 1800, 375));
    Command3 = bau.knopf("Command3", QStringLiteral("&Hilfe"), Twips(3360, 6240, 1200, 375));
    Command2 = bau.knopf("Command2", QStringLiteral("&Abbrechen"), Twips(4680, 6240, 1320, 375));

    // setTabOrder links two widgets at a time, so the loop chains this list pair by pair; a new
    // control has to be entered at its place.
    QWidget* reihe[] = {Command4, Command8, Command5, Command6, Command9, Text1, Text2, Check1, Text3, Check2,
                        Text4, Command10, Command11, Option1, Option2, Command1, cmdErsteSchritte, Command3,
                        Command2};
    for (size_t i = 1; i < std::size(reihe); ++i)
        setTabOrder(reihe[i - 1], reihe[i]);

    connect(Command4, &QPushButton::clicked, this, &inetWeitereEinstellungen::Command4_Click);
    connect(Command8, &QPushButton::clicked, this, &inetWeitereEinstellungen::Command8_Click);
    connect(Command5, &QPushButton::clicked, this, &inetWeitereEinstellungen::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &inetWeitereEinstellungen::Command6_Click);
    connect(Command9, &QPushButton::clicked, this, &inetWeitereEinstellungen::Command9_Click);
    // setChecked does not emit clicked, which is why Form_Load calls the option handlers itself
    // after checking a button.
    connect(Option1, &QRadioButton::clicked, this, &inetWeitereEinstellungen::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &inetWeitereEinstellungen::Option2_Click);
    connect(Command10, &QPushButton::clicked, this, &inetWeitereEinstellungen::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &inetWeitereEinstellungen::Command11_Click);
    connect(Command1, &QPushButton::clicked, this, &inetWeitereEinstellungen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &inetWeitereEinstellungen::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &inetWeitereEinstellungen::Command3_Click);
    connect(cmdErsteSchritte, &QPushButton::clicked, this, &inetWeitereEinstellungen::cmdErsteSchritte_Click);

    if (verbindungsdialog)
        move(verbindungsdialog->pos() + QPoint(twipsToPixelsX(600), 0));
    Form_Load();
}

void inetWeitereEinstellungen::Form_Load()
{
    Webkurierzustand& I = Inet();
    Einfaerben(Picture1, FarbeAusText(I.InetBackcolor));
    Einfaerben(Picture4, FarbeAusText(I.InetTextcolor));
    Einfaerben(Picture2, FarbeAusText(I.InetRoomnotreservedcolor));
    Einfaerben(Picture3, FarbeAusText(I.InetRoomreservedcolor));
    Einfaerben(Picture7, FarbeAusText(I.InetRoomlastcolor));
    // kDefault appears as an empty field with a hint as its tooltip. oderDefault in Command1_Click
    // turns the empty field back into kDefault, so an unset value survives opening and OK.
    const auto text = [](QLineEdit* f, const QString& wert) {
        if (wert == kDefault) {
            f->clear();
            f->setToolTip(QStringLiteral("Bitte hier etwas eintragen"));
        } else {
            f->setText(wert);
        }
    };
    text(Text1, I.InetTitle);
    text(Text2, I.InetVerbindung);
    text(Text3, I.InetEmail);
    Check1->setChecked(I.InetPermanentInternet);
    Check2->setChecked(I.InetInclinfo);
    // An unset layout counts as SINGLE, and Option1_Click writes that into the state as soon as
    // the dialog opens. The logo block must stay below this one: Option1_Click sets LogoVorhanden
    // to false, and a readable logo sets it to true again.
    if (I.InetSitelayout == QLatin1String("SINGLE") || I.InetSitelayout == kDefault) {
        Option1->setChecked(true);
        Option1_Click();
    } else if (I.InetSitelayout == QLatin1String("FRAMED")) {
        Option2->setChecked(true);
        Option2_Click();
    } else {
        MsgBox(QStringLiteral("fehler bei den einstellungen"));
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted while both are cleared. An OK with neither button checked stores FRAMED.
        Option1->setAutoExclusive(false);
        Option2->setAutoExclusive(false);
        Option1->setChecked(false);
        Option2->setChecked(false);
        Option1->setAutoExclusive(true);
        Option2->setAutoExclusive(true);
    }
    if (I.InetLogo.isEmpty() || I.InetLogo == kDefault) {
        KeinLogo();
    } else {
        // InetLogo is a bare file name, and the plain concatenation means that FramedOrdner has to
        // end with a separator.
        QImageReader leser(I.FramedOrdner + I.InetLogo);
        const QImage bild = leser.read();
        // A missing or undecodable file is handled like no logo: KeinLogo empties Label11, and a
        // later OK then stores kDefault for logo and link.
        if (bild.isNull()) {
            KeinLogo();
        } else {
            Image1->setPixmap(QPixmap::fromImage(bild));
            Label11->setText(I.InetLogo);
            I.LogoVorhanden = true;
            if (!I.InetLogolink.isEmpty() && I.InetLogolink != kDefault)
                Text4->setText(I.InetLogolink);
        }
    }
}

// Leaves InetLogo itself alone. Command1_Click goes by the emptied Label11, and Text4 stays
// disabled until Command10_Click enables it.
void inetWeitereEinstellungen::KeinLogo()
{
    Inet().LogoVorhanden = false;
    Text4->setEnabled(false);
    Label11->clear();
}

bool inetWeitereEinstellungen::eventFilter(QObject* o, QEvent* e)
{
    // Returning false lets the press go on to the line edit after the check in Text4_Click.
    if (o == Text4 && e->type() == QEvent::MouseButtonPress) {
        Text4_Click();
        return false;
    }
    if (e->type() == QEvent::FocusIn) {
        if (auto* f = qobject_cast<QLineEdit*>(o))
            f->selectAll();
    }
    return QDialog::eventFilter(o, e);
}

// variable refers to a field of the shared state, so a choice takes effect there before OK. The
// colour is kept as decimal text: pure blue, 0xFF0000 with red in the low byte, becomes
// "16711680".
void inetWeitereEinstellungen::FarbeWaehlen(QLabel* swatch, QString& variable)
{
    // The kv:: is needed because the bare name would find this member function, which hides the
    // free one. Without a choice, swatch and state stay as they were.
    const std::optional<std::uint32_t> farbe = kv::FarbeWaehlen(m_dialogfarbe);
    if (!farbe)
        return;
    variable = QString::number(*farbe);
    Einfaerben(swatch, *farbe);
}

// The pairs of swatch and state field have to match those in Form_Load and Command1_Click, or a
// colour would end up under another purpose.
void inetWeitereEinstellungen::Command4_Click() { FarbeWaehlen(Picture1, Inet().InetBackcolor); }
void inetWeitereEinstellungen::Command8_Click() { FarbeWaehlen(Picture4, Inet().InetTextcolor); }
void inetWeitereEinstellungen::Command5_Click() { FarbeWaehlen(Picture2, Inet().InetRoomnotreservedcolor); }
void inetWeitereEinstellungen::Command6_Click() { FarbeWaehlen(Picture3, Inet().InetRoomreservedcolor); }
void inetWeitereEinstellungen::Command9_Click() { FarbeWaehlen(Picture7, Inet().InetRoomlastcolor); }

// InetLogo, Label11 and Image1 are left as they are, so OK still stores the logo name along with
// the single layout.
void inetWeitereEinstellungen::Option1_Click()
{
    Webkurierzustand& I = Inet();
    I.InetSitelayout = QStringLiteral("SINGLE");
    I.LogoVorhanden = false;
    Command10->setEnabled(false);
    Command11->setEnabled(false);
}

void inetWeitereEinstellungen::Option2_Click()
{
    Inet().InetSitelayout = QStringLiteral("FRAMED");
    Command10->setEnabled(true);
    Command11->setEnabled(true);
}

void inetWeitereEinstellungen::Command10_Click()
{
    Webkurierzustand& I = Inet();
    if (I.InetSitelayout == QLatin1String("SINGLE")) {
        MsgBox(QStringLiteral("Das Einfügen eines Logos ist nur bei der FRAMED Version möglich."));
        return;
    }
    FileDialogRequest r;
    r.filter = Bilddateifilter();
    const std::optional<QString> pfad = FileOpenDialog(r);
    if (pfad && !QFileInfo(*pfad).fileName().isEmpty()) {
        const QFileInfo gewaehlt(*pfad);
        I.InetLogo = gewaehlt.fileName();
        // The site shows the chosen picture: copied under its name,
        // replacing an older file of that name, unless it is that file.
        const QString ziel = I.FramedOrdner + I.InetLogo;
        // canonicalFilePath resolves links and relative parts, so the target is recognised by
        // whatever path it was picked. For a missing file it is empty, hence the exists test.
        const QFileInfo zielInfo(ziel);
        if (!(zielInfo.exists() && zielInfo.canonicalFilePath() == gewaehlt.canonicalFilePath())) {
            // The copy is first made as, say, logo.png.neu, so an old logo.png is removed only
            // after the new data has been copied. A leftover must go first because QFile::copy
            // does not overwrite; QFile::rename does not either, so the old target is removed
            // before it.
            const QString neu = ziel + QStringLiteral(".neu");
            QFile::remove(neu);
            if (QFile::copy(*pfad, neu)) {
                // QFile::copy takes over the permissions of the source. Setting them before the
                // rename keeps a read-only picture from becoming a read-only target.
                QFile::setPermissions(neu, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                               | QFile::ReadOther);
                if (!QFile::exists(ziel) || QFile::remove(ziel))
                    QFile::rename(neu, ziel);
            }
            QFile::remove(neu);
        }
        const QImage bild = QImageReader(*pfad).read();
        Image1->setPixmap(QPixmap::fromImage(bild));
        Label11->setText(I.InetLogo);
    }
    I.LogoVorhanden = true;
    Text4->setEnabled(true);
}

// Called by eventFilter on a mouse press in the link field, because a link needs both a logo and
// the FRAMED layout.
void inetWeitereEinstellungen::Text4_Click()
{
    const Webkurierzustand& I = Inet();
    if (I.InetLogo.isEmpty() || I.InetLogo == kDefault || I.InetSitelayout == QLatin1String("SINGLE")) {
        MsgBox(QStringLiteral("Sie müssen erst ein Logo auswählen und das Layout auf FRAMED umstellen."));
        // In the single layout the button is disabled; the focus then stays.
        if (Command10->isEnabled())
            Command10->setFocus();
    }
}

// The removal is written at once through LogoSpeichern, without waiting for OK. The picture file
// in FramedOrdner stays in place.
void inetWeitereEinstellungen::Command11_Click()
{
    Webkurierzustand& I = Inet();
    I.LogoVorhanden = false;
    I.InetLogo = kDefault;
    Text4->setEnabled(false);
    Label11->clear();
    Image1->clear();
    // Exceptions must not leave a slot into Qt's event loop, so a failure ends in a message;
    // dialog and state keep the logo removed.
    try {
        LogoSpeichern(I.InetLogo, I.InetLogolink);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Gathers everything in w, stores it and only then copies it into the state. If the store throws,
// the function returns before the copy, and the dialog stays open with its entries.
void inetWeitereEinstellungen::Command1_Click()
{
    Webkurierzustand& I = Inet();
    const auto oderDefault = [](const QString& t) { return t.isEmpty() ? kDefault : t; };
    Gestaltungswerte w;
    w.backcolor = QString::number(Farbe(Picture1));
    w.textcolor = QString::number(Farbe(Picture4));
    w.roomnotreservedcolor = QString::number(Farbe(Picture2));
    w.roomreservedcolor = QString::number(Farbe(Picture3));
    w.roomlastcolor = QString::number(Farbe(Picture7));
    w.title = oderDefault(Text1->text());
    w.verbindung = oderDefault(Text2->text());
    w.email = oderDefault(Text3->text());
    // Label11 decides whether there is a logo; without one the link is stored as kDefault,
    // whatever Text4 holds.
    if (!Label11->text().isEmpty()) {
        w.logo = Label11->text();
        w.logolink = Text4->text().isEmpty() || Text4->text() == kDefault ? kDefault : Text4->text();
    } else {
        w.logo = kDefault;
        w.logolink = kDefault;
    }
    w.inclinfo = Check2->checkState() == Qt::Checked;
    w.sitelayout = Option1->isChecked() && !Option2->isChecked() ? QStringLiteral("SINGLE") : QStringLiteral("FRAMED");
    w.permanentInternet = Check1->isChecked();
    // The dialog has no control for this value, so the current one is handed through to the store.
    w.javascript = I.InetJavascript;
    try {
        GestaltungSpeichern(w);
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return;
    }
    I.InetBackcolor = w.backcolor;
    I.InetTextcolor = w.textcolor;
    I.InetRoomnotreservedcolor = w.roomnotreservedcolor;
    I.InetRoomreservedcolor = w.roomreservedcolor;
    I.InetRoomlastcolor = w.roomlastcolor;
    I.InetTitle = w.title;
    I.InetVerbindung = w.verbindung;
    I.InetEmail = w.email;
    I.InetLogo = w.logo;
    I.InetLogolink = w.logolink;
    I.InetInclinfo = w.inclinfo;
    I.InetSitelayout = w.sitelayout;
    I.InetPermanentInternet = w.permanentInternet;
    // Reached only after a successful store, with the new values already in the state.
    InetEinstellungenVollstaendig();
    accept();
}

// Does not call GestaltungSpeichern; a logo removal has already been written by Command11_Click.
void inetWeitereEinstellungen::Command2_Click()
{
    reject();
}

void inetWeitereEinstellungen::Command3_Click()
{
    WebkurierSeiteZeigen(QStringLiteral("webkurier-hilfe.html"));
}

void inetWeitereEinstellungen::cmdErsteSchritte_Click()
{
    WebkurierSeiteZeigen(QStringLiteral("index.html"));
}

} // namespace kv
