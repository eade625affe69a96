#pragma once
// The field events of the reservation editor as hooks per widget: a typed
// key (the hook may drop it), a released key or mouse button, entering the
// field, the check when the field is left for another control (a refusal
// keeps the focus there), and leaving after a passed check. A message box
// or another window taking the focus is no leaving: only moving to another
// control of the window checks the field.
#include <QHash>
#include <QSet>
#include <QObject>
#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace kv {

class Feldereignisse : public QObject {
public:
    struct Haken {
        std::function<bool(QKeyEvent&)> Taste;         // key press; true drops the key
        std::function<void(QKeyEvent&)> TasteLos;      // key release
        std::function<void(QMouseEvent&)> MausLos;     // mouse button release
        std::function<void()> Eintritt;                // the field got the focus
        std::function<bool()> Pruefen;                 // leaving: false keeps the focus
        std::function<void()> Verlassen;               // left, after the check passed
    };

    explicit Feldereignisse(QObject* eltern) : QObject(eltern) {}

    // The hooks of a widget (the filter is installed with the first call).
    Haken& fuer(QWidget* w);

    // Leaving a field for another control: the check, then the leave hook;
    // false when the check refused (the focus goes back to the field).
    bool Verlassen(QWidget* w);

    // A control that cancels: the focus going to it runs no check and no
    // leave hook of the field left (a cancel never checks a field).
    void OhnePruefung(QWidget* w) { m_ohnePruefung.insert(w); }
    bool NimmtOhnePruefung(const QWidget* w) const { return w && m_ohnePruefung.contains(w); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QHash<QObject*, Haken> m_haken;
    bool m_pruefungLaeuft = false;
    QSet<const QWidget*> m_ohnePruefung;
};

} // namespace kv
