#pragma once
// The editable VAT-rate combo: the rates of tbSteuerschluessel, highest
// first, bound to the rate's key. Enter adds the typed rate, F2 removes the
// chosen one (refused while it is in use), F3 changes it in place after a
// warning. It is the successor choice of the VAT rate editor and the
// article's rate in the article editor.
#include <QComboBox>
#include <functional>
#include <optional>

namespace kv {

class MwStAuswahl : public QComboBox {
    Q_OBJECT
public:
    explicit MwStAuswahl(QWidget* parent = nullptr);

    // Reads the list anew; the text and the bound key stay.
    void ListeLaden();

    // The bound value: the key of the chosen rate, none when empty. Setting
    // a key shows its rate, or an empty combo when no listed rate has it.
    std::optional<qint32> Schluessel() const { return m_schluessel; }
    void SchluesselSetzen(std::optional<qint32> id);
    void Leeren() { SchluesselSetzen(std::nullopt); }

    // The lookup of the shown text: an empty text empties the bound value
    // (false); a stored rate becomes the bound value and is selected
    // (false); any other text leaves the bound value alone and is a new
    // entry (true). A failure is reported and gives false.
    bool NeuerListeneintrag();
    // The check on leaving: a text that is no stored rate shows "Bitte
    // wählen Sie einen Eintrag aus der Liste." and refuses (false).
    bool Verlassen();

    // Locked: shown light yellow, the text and the list cannot be changed,
    // F2, F3 and Enter do nothing.
    void GesperrtSetzen(bool gesperrt);
    bool Gesperrt() const { return m_gesperrt; }

    // The actions of the keys (public for the window's tests).
    void Hinzufuegen();   // Enter
    void Entfernen();     // F2
    void Aendern();       // F3

signals:
    // The text changed (by typing or by a choice from the list).
    void Geaendert();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void showPopup() override;

private:
    // Runs an action of the combo; a failure is reported and ends it.
    void Ausfuehren(const std::function<void()>& aktion);
    // The key of the shown text when it is a stored rate.
    std::optional<qint32> gefunden();
    void zeigen(std::optional<qint32> id);

    std::optional<qint32> m_schluessel;
    bool m_gesperrt = false;
    bool m_laden = false;
};

} // namespace kv
