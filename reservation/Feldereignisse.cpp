/*
 * Routes the events of registered widgets to their hooks through one shared event filter. fuer
 * registers a widget, eventFilter finds its hooks by object and passes a real change of control on
 * to Verlassen, which callers may also run directly. One flag, shared by all widgets, marks a
 * running check.
 */
#include "reservation/Feldereignisse.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace kv {

Feldereignisse::Haken& Feldereignisse::fuer(QWidget* w)
{
    // Must be asked before m_haken[w], which creates the entry. Use the returned reference before
    // the next new widget is registered: an insert may move the hash's entries.
    if (!m_haken.contains(w))
        w->installEventFilter(this);
    return m_haken[w];
}

bool Feldereignisse::Verlassen(QWidget* w)
{
    const auto it = m_haken.constFind(w);
    if (it == m_haken.constEnd() || m_pruefungLaeuft)
        return true;
    // A copy, so the hooks stay valid even if one of them registers a widget.
    const Haken h = *it;
    if (h.Pruefen) {
        // A check that moves the focus itself comes back here through FocusOut; the nested call
        // then returns true without running any hook.
        m_pruefungLaeuft = true;
        const bool gueltig = h.Pruefen();
        m_pruefungLaeuft = false;
        if (!gueltig) {
            // Deferred until the running focus change is done; with w as context the call is
            // dropped if w is destroyed first.
            QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
            return false;
        }
    }
    if (h.Verlassen)
        h.Verlassen();
    return true;
}

bool Feldereignisse::eventFilter(QObject* o, QEvent* e)
{
    const auto it = m_haken.constFind(o);
    if (it == m_haken.constEnd())
        return QObject::eventFilter(o, e);
    const Haken& h = *it;
    switch (e->type()) {
    case QEvent::KeyPress:
        if (h.Taste && h.Taste(*static_cast<QKeyEvent*>(e)))
            return true;
        break;
    case QEvent::KeyRelease:
        if (h.TasteLos)
            h.TasteLos(*static_cast<QKeyEvent*>(e));
        break;
    case QEvent::MouseButtonRelease:
        if (h.MausLos)
            h.MausLos(*static_cast<QMouseEvent*>(e));
        break;
    case QEvent::FocusIn:
        if (h.Eintritt)
            h.Eintritt();
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        // The focus widget is already the one taking the focus.
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason
            && !NimmtOhnePruefung(QApplication::focusWidget()))
            Verlassen(static_cast<QWidget*>(o));
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(o, e);
}

} // namespace kv
