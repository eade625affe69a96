// The main window's key preview and mouse routing: a typed key opens the
// quick search, the right button renames captions or asks for the start
// date, and the help line shows the text of the control under the pointer.
#include "plan/frmMain.h"

#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Werkzeuge.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace kv {

namespace {

const char* const HilfeEigenschaft = "Hilfetext";

} // namespace

void frmMain::Form_KeyPress(const QString& Zeichen)
{
    SchnellsucheOeffnen(Zeichen);
}

void frmMain::SchnellsucheOeffnen(const QString& strSuchwort)
{
    try {
        rufe(PlanFenster().AdressSuche, strSuchwort);
    } catch (...) {
        // the search window's failures do not reach the plan
    }
}

void frmMain::mnuSchnellsuche_Click()
{
    SchnellsucheOeffnen();
}

bool frmMain::eventFilter(QObject* obj, QEvent* ev)
{
    // A key the focused control does not take goes on to its parents, each
    // time through this filter, and the search window it opens runs its own
    // event loop in between: the search opens at the first delivery only.
    // Later deliveries of the same event go to an ancestor of the previous
    // receiver; a new key (even at a reused address) starts further down.
    switch (ev->type()) {
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || w->window() != this || m_entladen)
            break;
        const bool weitergereicht = ev == m_letzteTaste && m_letzterEmpfaenger && w->isAncestorOf(m_letzterEmpfaenger);
        m_letzteTaste = ev;
        m_letzterEmpfaenger = w;
        if (weitergereicht)
            break;
        const auto* k = static_cast<QKeyEvent*>(ev);
        // Shortcut keys (Alt, Ctrl) belong to menus and buttons.
        if (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            break;
        const QString text = k->text();
        if (!text.isEmpty() && !k->isAutoRepeat())
            Form_KeyPress(text);
        break;  // the key goes on to the control that has the focus
    }
    case QEvent::MouseButtonPress: {
        if ((obj == fraBelegungsart || obj == lbZimmerUeberschrift)
            && static_cast<QMouseEvent*>(ev)->button() == Qt::RightButton) {
            if (obj == fraBelegungsart)
                fraBelegungsart_MouseDown(plan::TasteRechts);
            else
                lbZimmerUeberschrift_MouseDown(plan::TasteRechts);
            return true;
        }
        auto* b = qobject_cast<QPushButton*>(obj);
        if (b && std::find(Navigation.begin(), Navigation.end(), b) != Navigation.end()
            && static_cast<QMouseEvent*>(ev)->button() == Qt::RightButton) {
            Navigation_MouseDown(plan::TasteRechts);
            return true;
        }
        break;
    }
    case QEvent::Enter:
    case QEvent::MouseMove: {
        auto* w = qobject_cast<QWidget*>(obj);
        if (w && w->window() == this) {
            const QVariant text = w->property(HilfeEigenschaft);
            if (text.isValid() && lblHilfe->toPlainText() != text.toString())
                lblHilfe->setPlainText(text.toString());
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(obj, ev);
}

void frmMain::Hilfe(QWidget* w, const QString& text)
{
    w->setProperty(HilfeEigenschaft, text);
}

} // namespace kv
