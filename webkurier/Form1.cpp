/*
 * Runs Webkurier's main window: it opens the local database, writes the occupancy pages and either
 * uploads them or shows them as a preview. Form_Load has to follow construction and succeed before
 * the window is used; when it returns false, the window has already been unloaded. Both run
 * buttons lead into SeitenErstellen, which checks settings and password, has the pages written and
 * then branches by mode. Settings, flags and the progress position live in the shared state behind
 * Inet(). Closing can happen while a run or a modal dialog is still active, so Form_Unload sets
 * m_entladen and SeitenErstellen tests it before touching the window again.
 */
#include "webkurier/Form1.h"

#include "common/Begleitprogramm.h"
#include "common/Werkzeuge.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "webkurier/Dialogbau.h"
#include "webkurier/Form2.h"
#include "webkurier/Quovis.h"
#include "webkurier/Seiten.h"
#include "webkurier/Uebertragung.h"
#include "webkurier/Webkurier.h"
#include "webkurier/inetEinstellungen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QtDebug>

namespace kv {

namespace {

// The window's size at design time, in twips.
constexpr int kBreite = 11000;
constexpr int kHoehe = 8500;
// The progress bar's width, in twips: the end of a whole run.
constexpr int kBalkenBreite = 3000;

} // namespace

// ---------------------------------------------------------------------------
// Progress bar

Fortschrittsbalken::Fortschrittsbalken(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void Fortschrittsbalken::setPosition(double twips)
{
    // The position is stored unclamped; paintEvent limits it to the width of the widget. update()
    // only schedules the painting, and FortschrittZeichnen forces it when it has to appear at
    // once.
    m_position = twips;
    update();
}

void Fortschrittsbalken::paintEvent(QPaintEvent*)
{
    // The frame is drawn first and the band over it, so the band covers the frame as it grows. At
    // 96 dpi a position of 1500 twips gives a band 100 pixels wide.
    QPainter p(this);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The lines one twip apart from the left edge to the position: a black
    // band as wide as the position.
    const int breite = std::min(width(), twipsToPixelsX(int(m_position)));
    if (breite > 0)
        p.fillRect(QRect(0, 0, breite, height()), Qt::black);
}

QRect BrowserGeometrie(const QRect& bisher, int fensterBreite, int fensterHoehe)
{
    // All values are in twips. A window of 11000 by 8500 gives a browser of 10130 by 6500 at (360,
    // 960). A window at most 750 wide or 2000 high keeps the previous width or height, because the
    // subtraction would leave no usable size.
    QRect r(360, 960, bisher.width(), bisher.height());
    if (fensterBreite > 750)
        r.setWidth(fensterBreite - 870);
    if (fensterHoehe > 2000)
        r.setHeight(fensterHoehe - 2000);
    return r;
}

// ---------------------------------------------------------------------------
// The window

Form1::Form1()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Webkurier Version 1.2"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    // The controls are children of this central widget, so their coordinates count from its corner
    // below the menu bar.
    m_flaeche = new QWidget(this);
    setCentralWidget(m_flaeche);

    cmdKhz = new QPushButton(QStringLiteral("&Übertragen"), m_flaeche);
    cmdKhz->setObjectName(QStringLiteral("cmdKhz"));
    cmdKhz->setGeometry(Twips(360, 360, 1455, 375));
    cmdKhz->setToolTip(QStringLiteral("Klicken Sie hier um die Daten ins Internet zu stellen."));
    Command1 = new QPushButton(QStringLiteral("&Vorschau"), m_flaeche);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Twips(1920, 360, 1455, 375));
    Command1->setToolTip(QStringLiteral("Klicken Sie hier um eine Vorschau der Dateien zu erstellen."));
    Label1 = new QLabel(QStringLiteral("Fortschritt:"), m_flaeche);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Twips(3600, 120, 2655, 255));
    Picture1 = new Fortschrittsbalken(m_flaeche);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(Twips(3600, 360, kBalkenBreite, 375));
    SSTab1 = new QTabWidget(m_flaeche);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(Twips(7320, 120, 1845, 615));
    for (const char* t : {"Tab 0", "Tab 1", "Tab 2"})
        SSTab1->addTab(new QWidget, QLatin1String(t));
    // The three captions stay whole at the Linux font.
    SSTab1->tabBar()->setUsesScrollButtons(false);
    SSTab1->resize(std::max(SSTab1->width(), SSTab1->tabBar()->sizeHint().width() + 4), SSTab1->height());
    WebBrowser1 = new QTextBrowser(m_flaeche);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // A click on a link must not replace the displayed page; only Anzeigen sets the source.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setGeometry(Twips(360, 960, kBreite - 870, kHoehe - 2000));

    mnuInternet = menuBar()->addMenu(QStringLiteral("&Internet"));
    mnuInternetEinstellungen = mnuInternet->addAction(QStringLiteral("&Einstellungen"));
    mnuInternetInfoDateien = mnuInternet->addAction(QStringLiteral("&Informationsdateien erstellen"));
    mnuInternet->addSeparator();
    mnuInternetBeenden = mnuInternet->addAction(QStringLiteral("Webkurier &Beenden"));
    mnuInfo = menuBar()->addMenu(QStringLiteral("In&fo"));
    mnuHilfeInfo = mnuInfo->addAction(QStringLiteral("&Hilfe"));
    mnuHandbuch = mnuInfo->addAction(QStringLiteral("&Handbuch"));
    mnuErsteSchritte = mnuInfo->addAction(QStringLiteral("&Erste Schritte"));
    // Stays disabled until Form_Load has got through its steps and enables it.
    mnuInternetInfoDateien->setEnabled(false);

    connect(cmdKhz, &QPushButton::clicked, this, &Form1::cmdKhz_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(mnuInternetEinstellungen, &QAction::triggered, this, &Form1::mnuInternetEinstellungen_Click);
    connect(mnuInternetInfoDateien, &QAction::triggered, this, &Form1::mnuInternetInfoDateien_Click);
    connect(mnuInternetBeenden, &QAction::triggered, this, &Form1::mnuInternetBeenden_Click);
    connect(mnuHilfeInfo, &QAction::triggered, this, &Form1::mnuHilfeInfo_Click);
    connect(mnuHandbuch, &QAction::triggered, this, &Form1::mnuHandbuch_Click);
    connect(mnuErsteSchritte, &QAction::triggered, this, &Form1::mnuErsteSchritte_Click);

    // The resize comes last because resizeEvent rearranges WebBrowser1, which has to exist by
    // then.
    resize(twipsToPixelsX(kBreite), twipsToPixelsY(kHoehe));
}

Form1::~Form1() = default;

int Form1::BreiteTwips() const { return pixelsToTwipsX(width()); }
int Form1::HoeheTwips() const { return pixelsToTwipsY(height()); }

QRect Form1::BrowserTwips() const
{
    // Converts the pixel geometry back to twips, the unit in which BrowserGeometrie calculates.
    const QRect g = WebBrowser1->geometry();
    return QRect(pixelsToTwipsX(g.x()), pixelsToTwipsY(g.y()), pixelsToTwipsX(g.width()),
                 pixelsToTwipsY(g.height()));
}

void Form1::OhneDatenbank()
{
    // Disables the menu and also its entry in the menu bar. The Info menu stays usable, as its
    // pages need no database.
    mnuInternet->setEnabled(false);
    mnuInternet->menuAction()->setEnabled(false);
    cmdKhz->setEnabled(false);
    Command1->setEnabled(false);
}

bool Form1::Form_Load()
{
    // The steps go from indispensable to optional. Without the database or the two page folders
    // the window is unloaded and the result is false; problems with settings or password are only
    // logged, and loading goes on.
    Webkurierzustand& I = Inet();
    hide();
    try {
        I.PfadLokaleDB = GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                                    QStringLiteral("LokalDB"));
        // Releases the reference to an earlier connection before the new one is opened.
        I.DBLokal.reset();
        I.DBLokal = BegleitDatenbankOeffnen(QStringLiteral("LokalDB"), 0, true);
    } catch (const std::exception& e) {
        OhneDatenbank();
        // The window was hidden at the start, so it is shown here to stand behind the message
        // before Form_Unload hides it again.
        show();
        MsgBox(QStringLiteral("Webkurier kann ohne seine Datenbank nicht arbeiten und wird beendet.\n\n")
                   + FehlerBeschreibung(e),
               MsgButtons::OK | MsgIcon::Exclamation);
        Form_Unload();
        return false;
    }

    // A window larger than the screen takes the screen's size.
    if (const QScreen* bildschirm = screen()) {
        // The available size leaves out areas such as a task bar. Width and height are limited
        // separately, and the second call to width() already sees the reduced value.
        const QSize frei = bildschirm->availableSize();
        if (width() > frei.width())
            resize(frei.width(), height());
        if (height() > frei.height())
            resize(width(), frei.height());
    }

    for (const QString& name : {QStringLiteral("framed"), QStringLiteral("single")}) {
        const QString pfad = programFolder() + u'/' + name;
        if (!QFileInfo(pfad).isDir())
            QDir().mkpath(pfad);
        // The second test judges the result instead of the return value of mkpath, and also
        // catches an ordinary file that occupies the name.
        if (!QFileInfo(pfad).isDir()) {
            MsgBox(QStringLiteral("Fehler beim Anlegen des Systemordners ") + programFolder() + u'/' + name
                   + QStringLiteral(". Bitte wenden Sie sich an den Hersteller der Software."));
            Form_Unload();
            return false;
        }
    }

    // From here on a step that fails is skipped; the settings stay
    // incomplete and every run stops at the completeness test.
    try {
        InetEinstellungenLaden();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Webkurier: Einstellungen nicht vollständig geladen:" << FehlerBeschreibung(e);
    }
    try {
        // Each step has its own try block, so a failure while loading does not keep the check or
        // the password step from running.
        InetEinstellungenPruefen();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Webkurier: Einstellungen nicht zurückgesetzt:" << FehlerBeschreibung(e);
    }
    try {
        PasswortAusAblageLaden();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Webkurier: FTP-Passwort nicht übernommen:" << FehlerBeschreibung(e);
    }
    // This is tested only after all three steps, since they work on the same settings. The message
    // is a hint; the window opens anyway.
    if (!I.EinstellungenKomplett)
        MsgBox(QStringLiteral("Bitte überprüfen Sie zunächst die Richtigkeit der Interneteinstellungen im "
                              "entsprechenden Menü."));
    Anzeigen(WebkurierDatei(QStringLiteral("init.html")));
    mnuInternetInfoDateien->setEnabled(true);
    show();
    update();
    return true;
}

void Form1::Anzeigen(const QString& pfad)
{
    // fromLocalFile keeps characters such as # as part of the path; parsed as a plain URL, the
    // rest would be taken for a fragment.
    WebBrowser1->setSource(QUrl::fromLocalFile(pfad));
}

void Form1::FortschrittZeichnen()
{
    Picture1->setPosition(Inet().FortschrittPos);
    // repaint() draws immediately, whereas update() would wait for the event loop, which a running
    // job may not reach in time.
    Picture1->repaint();
}

void Form1::DialogMerken(QDialog* d)
{
    // The dialogs are local variables of their callers. A QPointer turns null when its dialog is
    // destroyed, so Form_Unload finds only those still open.
    m_dialoge.append(QPointer<QDialog>(d));
}

bool Form1::event(QEvent* e)
{
    // Activation is only observed here; the event still goes on to the base class, which needs it
    // too.
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QMainWindow::event(e);
}

void Form1::Form_Activate()
{
    update();
}

void Form1::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void Form1::Form_Resize()
{
    // The browser's size goes from pixels to twips, through the layout rule, and back to pixels.
    WebBrowser1->setGeometry(Twips(BrowserGeometrie(BrowserTwips(), BreiteTwips(), HoeheTwips())));
}

void Form1::closeEvent(QCloseEvent* e)
{
    // Closing is accepted in every case, even during a run; Form_Unload then ends whatever is
    // still going on.
    e->accept();
    Form_Unload();
}

void Form1::Form_Unload()
{
    if (m_entladen)
        return;
    // Set before any other step, because ending the upload or a dialog can lead back here. A
    // second call, for example from closeEvent after a failed Form_Load, then returns at once.
    m_entladen = true;
    // A running upload ends at once; nothing of it is published.
    UploadBeenden();
    // Every dialog opened from here goes with the window; a modal one ends
    // its own loop first.
    for (const QPointer<QDialog>& d : std::as_const(m_dialoge)) {
        if (d) {
            // reject() ends the dialog's modal loop, so the function that opened it can return
            // once control gets back to it.
            d->reject();
            d->hide();
        }
    }
    m_dialoge.clear();
    hide();
    if (const auto& beenden = WebkurierBeenden())
        beenden();
}

// ---------------------------------------------------------------------------
// Run buttons

void Form1::cmdKhz_Click()
{
    Webkurierzustand& I = Inet();
    // A value of 0 leaves the previously published number of rooms as it is.
    if (I.InetZimmerdarstellen != 0)
        I.RaeumeVeroeffentlicht = I.InetZimmerdarstellen;
    // Clears a cancellation left over from an earlier upload attempt; otherwise that flag would
    // end this run right after the password prompt. The preview does not ask for a password and
    // needs no reset.
    I.PasswortAbbruch = false;
    SeitenErstellen(false);
}

void Form1::Command1_Click()
{
    Webkurierzustand& I = Inet();
    if (I.InetZimmerdarstellen != 0)
        I.RaeumeVeroeffentlicht = I.InetZimmerdarstellen;
    SeitenErstellen(true);
}

void Form1::SeitenErstellen(bool Vorschau)
{
    // Shared path of upload and preview. The checks up to the password return early while the
    // buttons are still enabled; after that the pages are written, and only then do the two modes
    // part.
    Webkurierzustand& I = Inet();
    if (!I.EinstellungenKomplett) {
        MsgBox(QStringLiteral("Sie haben nicht alle erforderlichen Daten für die Internetverbindung angegeben. Sie "
                              "können die Daten im Menu Internet unter dem Punkt Einstellungen eingeben."));
        return;
    }
    if (!Vorschau) {
        // Kept as a lambda because it is evaluated twice: the prompt in between may have changed
        // the password.
        const auto keinPasswort = [&] { return I.InetFtpPasswort.isEmpty() || I.InetFtpPasswort == kDefault; };
        if (keinPasswort() && !I.PasswortBestaetigt) {
            inetPasswort prompt(this);
            DialogMerken(&prompt);
            ShowModal(prompt);
            if (I.PasswortAbbruch)
                return;
            repaint();
            if (keinPasswort()) {
                if (MsgBox(QStringLiteral("Achtung, Sie haben kein Passwort angegeben."), MsgButtons::OKCancel)
                    == MsgResult::Cancel) {
                    I.PasswortAbbruch = true;
                    return;
                }
            }
            // Reached with a password entered or with its absence confirmed by OK. While this flag
            // stays set, later uploads ask neither question again.
            I.PasswortBestaetigt = true;
        }
    }
    // One run at a time: both buttons wait until it is done.
    cmdKhz->setEnabled(false);
    // Disabled only after the early returns above, so none of them has to enable the buttons
    // again.
    Command1->setEnabled(false);
    QString startseite;
    try {
        // Returns the path of the start page. An empty path means there is nothing to upload or
        // preview, and both handlers below set it so after reporting the error.
        startseite = SeitenSchreiben([this] { FortschrittZeichnen(); });
    } catch (const SeitenFehler& e) {
        startseite.clear();
        MsgBox(e.meldung(), MsgButtons::OK | MsgIcon::Exclamation);
    } catch (const db::DbError& e) {
        startseite.clear();
        MsgBox(QStringLiteral("Die Belegung konnte nicht gelesen werden; es wurden keine Seiten geschrieben.\n\n")
                   + e.description(),
               MsgButtons::OK | MsgIcon::Exclamation);
    }
    bool veroeffentlicht = false;
    // The window may have been closed while the pages were being written; in that case no upload
    // is started.
    if (!startseite.isEmpty() && !Vorschau && !m_entladen)
        veroeffentlicht = Hochladen(this, &UebertragungsVerlauf) == Hochladeergebnis::Gesendet;
    // After unloading, the buttons, the progress bar and the messages are left alone.
    if (m_entladen)
        return;
    cmdKhz->setEnabled(true);
    Command1->setEnabled(true);
    // A successful upload fills the bar completely, and max keeps it from moving back: 2400
    // becomes 3000, while 3200 stays.
    if (veroeffentlicht)
        I.FortschrittPos = std::max(I.FortschrittPos, double(kBalkenBreite));
    FortschrittZeichnen();
    if (veroeffentlicht) {
        MsgBox(QStringLiteral("Die Seiten wurden übertragen und sind jetzt im Internet veröffentlicht."),
               MsgButtons::OK | MsgIcon::Information);
        return;
    }
    // From here on only a preview with pages continues. An upload that did not end as sent stops
    // here without the success message.
    if (startseite.isEmpty() || !Vorschau)
        return;
    // A false result means that no program opened the page, so the message names the folder where
    // the finished files can be found.
    if (!WebkurierDokumentOeffnen()(startseite))
        MsgBox(QStringLiteral("Die Vorschau konnte nicht geöffnet werden. Bitte richten Sie einen Webbrowser als "
                              "Standardprogramm für HTML-Seiten ein.\n\nDie Seiten liegen im Ordner ")
                   + QDir::toNativeSeparators(QFileInfo(startseite).absolutePath()) + u'.',
               MsgButtons::OK | MsgIcon::Exclamation);
}

// ---------------------------------------------------------------------------
// Menus

void Form1::mnuInternetEinstellungen_Click()
{
    try {
        inetEinstellungen dialog(this);
        // Registered before the modal loop starts, so that closing the main window meanwhile can
        // end this dialog as well.
        DialogMerken(&dialog);
        ShowModal(dialog);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void Form1::mnuInternetInfoDateien_Click()
{
    try {
        Form2 editor(this);
        DialogMerken(&editor);
        ShowModal(editor);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void Form1::mnuInternetBeenden_Click()
{
    // Goes through closeEvent, so the menu item and the window's close button share the same way
    // out.
    close();
}

void Form1::mnuHilfeInfo_Click()
{
    WebkurierSeiteZeigen(QStringLiteral("webkurier-hilfe.html"));
}

void Form1::mnuHandbuch_Click()
{
    try {
        const QString handbuch = WebkurierDatei(QStringLiteral("KVHandbuch.pdf"));
        // If opening fails, the path is added only when the file really exists, so the user is not
        // sent to a place where there is no manual.
        if (!WebkurierDokumentOeffnen()(handbuch))
            MsgBox(QStringLiteral("Das Handbuch benötigt ein Programm zum Anzeigen von PDF-Dateien.")
                       + (QFileInfo(handbuch).isFile()
                              ? QStringLiteral(" Es liegt unter %1.").arg(QDir::toNativeSeparators(handbuch))
                              : QString()),
                   MsgButtons::OK | MsgIcon::Exclamation);
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e));
    }
}

void Form1::mnuErsteSchritte_Click()
{
    WebkurierSeiteZeigen(QStringLiteral("index.html"));
}

} // namespace kv
