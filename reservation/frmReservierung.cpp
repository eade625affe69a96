// The reservation editor's opening, its event filter (help line, key filters, dragging by a free spot), colours.
#include "reservation/frmReservierung.h"
#include "reservation/frmReservierungIntern.h"

#include "addresses/Adressblock.h"
#include "addresses/Adressverwaltung.h"
#include "addresses/frmWeitere.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "platform/word/DocumentOutput.h"
#include "common/Zimmer.h"
#include "invoices/clsRechnung.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "masterdata/clsSaisonpreis.h"
#include "platform/db/Database.h"
#include "platform/word/MergeData.h"
#include "reservation/Entfernen.h"
#include "reservation/frmCollision.h"
#include "reservation/Feldereignisse.h"
#include "reservation/Speichern.h"
#include "reservation/frmZimmerauswahl.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <stdexcept>

namespace kv {

using namespace reservierung;
using namespace reservierungsfenster;

ReservierungsAufruf frmReservierung::Aufruf;
bool frmReservierung::ResVerwerfen = false;

// ---------------------------------------------------------------------------
// Opening

namespace {
// How long a closed editor waits for its deletion.
constexpr int kAbbauNachMs = 200;
} // namespace

void frmReservierung::Zeigen(const ReservierungsAufruf& aufruf)
{
    Aufruf = aufruf;
    std::unique_ptr<frmReservierung> f(Laden());
    if (!f)
        return;
    ShowModal(*f);
    // The window is off the screen before the caller redraws the plan:
    // what it covered is shown again now, from the main window's picture,
    // not after the redraw (the window system's answer to the closing
    // would otherwise come only then, and its repaint after the plan's).
    if (f->isHidden() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QGuiApplication::sync();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (!f->m_entladen) {
        // The dialog ended without a close of its own (a test script, the
        // end of the program): the unload still resets the variables.
        f->Form_Unload();
        f->m_entladen = true;
    }
    // The closed window (hundreds of widgets) is taken down once the
    // caller's redraw of the plan is on the screen, not before it: a moment
    // later, from the event loop (the next round of the loop may come
    // before the paint). Called outside any event loop (no round need
    // follow), it goes at once.
    if (QThread::currentThread()->loopLevel() > 0) {
        frmReservierung* geschlossen = f.release();
        QTimer::singleShot(kAbbauNachMs, geschlossen, [geschlossen] { delete geschlossen; });
    }
}

frmReservierung* frmReservierung::Laden()
{
    auto* f = new frmReservierung;
    f->Form_Load();
    if (f->m_entladen) {
        delete f;
        return nullptr;
    }
    return f;
}

frmReservierung::frmReservierung(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReservierung"));
    setWindowTitle(QStringLiteral("Reservierung"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    Aufbauen();
    AufenthaltVerbinden();
}

frmReservierung::~frmReservierung() = default;

// ---------------------------------------------------------------------------
// The help line

void frmReservierung::Hilfe(QWidget* w, const QString& text)
{
    w->setProperty(kHilfe, text);
    w->setMouseTracking(true);
    w->installEventFilter(this);
}

namespace {

// Characters the key filters refuse (typed text; control keys pass).
bool Verweigert(QObject* o, const QString& t, const QWidget* kuerzel, const QWidget* nummer, const QWidget* info,
                const QWidget* we, const QWidget* wg, const QString& text)
{
    if (o == nummer)
        return true;
    if (t.isEmpty())
        return false;
    const QChar c = t.at(0);
    if (o == kuerzel) {
        if (c == QLatin1Char(' ') && text.trimmed().isEmpty())
            return true;
        return c.unicode() == 22 || QStringLiteral("':$;@><(){}[]^=*/!\\%~?,\".").contains(c);
    }
    if (o == info)
        return QStringLiteral("\"~;'").contains(c);
    if (o == we)
        return QStringLiteral("'~;").contains(c);
    if (o == wg)
        return QStringLiteral(";~").contains(c);
    return false;
}

} // namespace

bool frmReservierung::eventFilter(QObject* o, QEvent* e)
{
    if (AdressEreignis(o, e))
        return true;
    if (e->type() == QEvent::KeyPress
        && (o == fldKuerzel || o == txtBeNummer_eigen || o == fldInfo || o == txtWE || o == txtWG)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == txtBeNummer_eigen)
            return true;  // the number is given by a double click or the save
        if (o == fldInfo && fldInfo->toPlainText().size() >= 255)
            return true;  // full: no key, Backspace included
        if (o == fldKuerzel && k->matches(QKeySequence::Paste))
            return true;
        const QString text = o == fldKuerzel ? fldKuerzel->text() : QString();
        if (Verweigert(o, k->text(), fldKuerzel, txtBeNummer_eigen, fldInfo, txtWE, txtWG, text))
            return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick && o == txtBeNummer_eigen) {
        txtBeNummer_eigen_DblClick();
        return true;
    }
    if (e->type() == QEvent::FocusIn) {
        if (o == fldKuerzel) {
            KuerzelBilden();
            QTimer::singleShot(0, fldKuerzel, [this] { fldKuerzel->selectAll(); });
        } else if (o == fldInfo) {
            QTimer::singleShot(0, fldInfo, [this] { fldInfo->selectAll(); });
        } else if (o == txtBeNummer_eigen || o == txtResDatum || o == txtWE || o == txtWG) {
            auto* le = static_cast<QLineEdit*>(o);
            QTimer::singleShot(0, le, [le] { le->selectAll(); });
        }
    }
    if (e->type() == QEvent::FocusOut && !m_anzeigeLaeuft && !m_entladen) {
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason
            && !(m_felder && m_felder->NimmtOhnePruefung(QApplication::focusWidget()))) {
            bool gut = true;
            if (o == fldInfo)
                gut = fldInfo_Validate();
            else if (o == txtBeNummer_eigen)
                gut = txtBeNummer_eigen_Validate();
            else if (o == txtResDatum)
                gut = txtResDatum_Validate();
            if (!gut)
                QTimer::singleShot(0, static_cast<QWidget*>(o), [w = static_cast<QWidget*>(o)] { w->setFocus(); });
        }
    }
    if (o == flaeche) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            m_ziehStart = m->globalPosition().toPoint() - pos();
        } else if (e->type() == QEvent::MouseMove) {
            // Form_MouseMove: the bare form empties the help line; with the
            // left button alone held the window follows the pointer, so it
            // can be dragged by any free spot.
            auto* m = static_cast<QMouseEvent*>(e);
            sspHilfe->clear();
            if (m->buttons() == Qt::LeftButton) {
                if (!(windowHandle() && windowHandle()->startSystemMove()))
                    move(m->globalPosition().toPoint() - m_ziehStart);
            }
        }
        return false;
    }
    if (e->type() == QEvent::MouseButtonPress && o == cmdWarten) {
        sspHilfe->setText(QStringLiteral("Verschiebt die aktuelle Reservierung in die Warteposition."));
        return QDialog::eventFilter(o, e);
    }
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
        if (o == cmdBestVorschau)   // its text follows the button's mode
            cmdBestVorschau->setProperty(kHilfe, BestVorschauHilfe());
        if (auto* w = qobject_cast<QWidget*>(o); w && w->property(kHilfe).isValid())
            sspHilfe->setText(w->property(kHilfe).toString());
    }
    return QDialog::eventFilter(o, e);
}

void frmReservierung::Faerben(QWidget* w, qint32 bgr)
{
    FarbeSetzen(w, bgr);
}

qint32 frmReservierung::Farbe(const QWidget* w)
{
    const QVariant v = w->property("BackColor");
    return v.isValid() ? v.toInt() : Schaltflaechenfarbe;
}

bool frmReservierung::IstGross() const
{
    return !cmdGroesser[0]->isEnabled();
}

void frmReservierung::Geaendert()
{
    Aenderung->setText(QStringLiteral("Ja"));
}

} // namespace kv
