#include "tabwandel/frmHaupt.h"

#include "platform/Busy.h"
#include "platform/Messages.h"
#include "tabwandel/Updatelauf.h"
#include "tabwandel/clsTabFelder.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextOption>
#include <QVBoxLayout>

namespace kv::tabwandel {

frmHaupt::frmHaupt()
{
    setObjectName(QStringLiteral("frmHaupt"));
    setWindowTitle(QStringLiteral("Update der Datenbank Version 3.6"));

    mnuDatei = menuBar()->addMenu(QStringLiteral("&Datei"));
    mnuDatei->setObjectName(QStringLiteral("mnuDatei"));
    mnuReservierungen = mnuDatei->addAction(QStringLiteral("&Reservierungen bearbeiten"));
    mnuReservierungen->setObjectName(QStringLiteral("mnuReservierungen"));
    mnuTeilung = mnuDatei->addSeparator();
    mnuTeilung->setObjectName(QStringLiteral("mnuTeilung"));
    mnuEnde = mnuDatei->addAction(QStringLiteral("&Schließen"));
    mnuEnde->setObjectName(QStringLiteral("mnuEnde"));

    auto* mitte = new QWidget(this);
    auto* spalten = new QHBoxLayout(mitte);
    txtFortschritt = new QPlainTextEdit(mitte);
    txtFortschritt->setObjectName(QStringLiteral("txtFortschritt"));
    // A long line (a path, a field with its table) wraps at the box's edge
    // instead of running on behind a scroll bar: every line is read whole
    // at any window width.
    txtFortschritt->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtFortschritt->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtFortschritt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFortschritt->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtFortschritt->setReadOnly(true);
    spalten->addWidget(txtFortschritt, 1);

    auto* rechts = new QVBoxLayout;
    chWord = new QCheckBox(QStringLiteral("Word-Dokumente bearbeiten"), mitte);
    chWord->setObjectName(QStringLiteral("chWord"));
    chWord->setToolTip(QStringLiteral("Kann deaktiviert werden, wenn nicht genügend Speicher vorhanden ist."));
    chWord->setChecked(true);
    cmdStart = new QPushButton(QStringLiteral("&Update der Datenbank starten"), mitte);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdPrint = new QPushButton(QStringLiteral("&Kontrolle drucken"), mitte);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdSchliessen = new QPushButton(QStringLiteral("&Schließen"), mitte);
    cmdSchliessen->setObjectName(QStringLiteral("cmdSchliessen"));
    rechts->addWidget(chWord);
    rechts->addSpacing(12);
    rechts->addWidget(cmdStart);
    rechts->addWidget(cmdPrint);
    rechts->addStretch(1);
    rechts->addWidget(cmdSchliessen);
    spalten->addLayout(rechts);
    setCentralWidget(mitte);
    resize(720, 480);

    connect(cmdStart, &QPushButton::clicked, this, &frmHaupt::cmdStart_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmHaupt::cmdPrint_Click);
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmHaupt::cmdSchliessen_Click);
    connect(mnuEnde, &QAction::triggered, this, &frmHaupt::mnuEnde_Click);
    connect(mnuReservierungen, &QAction::triggered, this, &frmHaupt::mnuReservierungen_Click);

    Fortschritt().geaendert = [this](const QString& text) { logZeigen(text); };
    logZeigen(Fortschritt().text());
    // Between two steps of a run: the window paints, the menu and the close
    // box work; a close asked for meanwhile ends the program there. Painting
    // after every one of the several hundred steps would cost the run more
    // than a second on a large set: the events are handled when a tenth of a
    // second has passed since the last time, often enough for the log to
    // grow visibly and for a click to be answered at once.
    Ereignisverarbeitung() = [this] {
        if (!m_ereignisse.isValid() || m_ereignisse.elapsed() >= kEreignisabstandMs) {
            DoEvents();
            m_ereignisse.start();
        }
        return m_schliessen;
    };
}

frmHaupt::~frmHaupt()
{
    Fortschritt().geaendert = nullptr;
    Ereignisverarbeitung() = nullptr;
}

clsTabFelder& frmHaupt::TabFelder()
{
    if (!m_tabFelder)
        m_tabFelder = std::make_unique<clsTabFelder>();
    return *m_tabFelder;
}

void frmHaupt::logZeigen(const QString& text)
{
    // The log grows at its end: only the new part is added to the box.
    if (m_gezeigt > 0 && text.size() >= m_gezeigt) {
        QString neu = text.mid(m_gezeigt);
        neu.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QTextCursor c(txtFortschritt->document());
        c.movePosition(QTextCursor::End);
        c.insertText(neu);
    } else {
        QString alles = text;
        alles.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        txtFortschritt->setPlainText(alles);
    }
    m_gezeigt = text.size();
    txtFortschritt->verticalScrollBar()->setValue(txtFortschritt->verticalScrollBar()->maximum());
}

void frmHaupt::Form_Load()
{
    switch (Tw().aufruf.art) {
    case Befehlszeile::Art::Install:
        cmdStart_Click();
        break;
    case Befehlszeile::Art::KeinWord:
        chWord->setChecked(false);
        cmdStart_Click();
        DoEvents();
        break;
    default:
        break;
    }
}

void frmHaupt::cmdStart_Click()
{
    if (m_laeuft)
        return;
    m_laeuft = true;
    cmdSchliessen->setEnabled(false);
    cmdStart->setEnabled(false);
    setBusyPointer(true);
    try {
        UpdateLauf(TabFelder(), chWord->isChecked());
    } catch (const ProgrammEnde&) {
        setBusyPointer(false);
        m_laeuft = false;
        m_beendet = true;
        hide();
        return;
    }
    cmdSchliessen->setEnabled(true);
    cmdStart->setEnabled(true);
    setBusyPointer(false);
    m_laeuft = false;
}

void frmHaupt::cmdPrint_Click()
{
    BusyCursor sanduhr;
    KontrolleDrucken();
}

void frmHaupt::cmdSchliessen_Click()
{
    close();
}

void frmHaupt::mnuEnde_Click()
{
    close();
}

void frmHaupt::mnuReservierungen_Click()
{
    ReservierungenBearbeiten();
}

void frmHaupt::closeEvent(QCloseEvent* e)
{
    if (m_laeuft) {
        // The step in hand ends first (done or rolled back); the run then
        // ends the program.
        m_schliessen = true;
        e->ignore();
        return;
    }
    e->accept();
    m_tabFelder.reset();
    if (!m_beendet) {
        m_beendet = true;
        if (TabwandelBeenden())
            TabwandelBeenden()();
    }
}

QRect Fensterplatz(QSize groesse, const QRect& frei)
{
    // The frame a window manager adds around the window: the title bar
    // above, a border at the other sides.
    const QMargins rahmen(8, 40, 8, 8);
    const QSize aussen = (groesse.grownBy(rahmen)).boundedTo(frei.size());
    QRect platz(QPoint(0, 0), aussen);
    platz.moveCenter(frei.center());
    return platz.marginsRemoved(rahmen);
}

std::unique_ptr<frmHaupt> TabwandelStarten(const QString& befehlszeile)
{
    const Befehlszeile b = BefehlszeileLesen(befehlszeile);
    if (b.art == Befehlszeile::Art::Unzulaessig) {
        MsgBox(QStringLiteral("Unzulässiger Dateiname"), MsgButtons::OK, Programmname());
        return nullptr;
    }
    Tw().aufruf = b;
    PfadeLesen(b.instanz);
    auto fenster = std::make_unique<frmHaupt>();
    // Whole on the screen, its bottom edge too.
    if (const QScreen* bildschirm = fenster->screen())
        fenster->setGeometry(Fensterplatz(fenster->size(), bildschirm->availableGeometry()));
    fenster->show();
    fenster->Form_Load();
    return fenster;
}

} // namespace kv::tabwandel
