#pragma once
// What the two numbering dialogs (frmRenummer, frmBeNummer) share: the help
// line that shows a control's text while the mouse is over it, the key
// filter of boxes that take no typed character (or only digits), the
// controls of the numbering tab, and the save and the "Änderungen
// speichern?" question of a tab with unsaved changes.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTabWidget>

#include <functional>
#include <initializer_list>

namespace kv {

// Writes a control's help text into the label while the mouse is over it;
// a control marked as background clears the line.
class Hilfezeile : public QObject {
public:
    Hilfezeile(QLabel* zeile, QObject* parent) : QObject(parent), m_zeile(zeile) {}
    void Hilfe(QWidget* element, const QString& text);
    void Hintergrund(QWidget* element) { Hilfe(element, QString()); }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QLabel* m_zeile;
};

// Drops typed characters: every one, all but the digits 0 to 9, or all but
// what a typed number holds (digits, ',', '.', '-'; the one number reader
// reads it on saving). Backspace and the editing keys always pass.
class Tastenfilter : public QObject {
public:
    enum class Art { Keine, Ziffern, Zahl };
    Tastenfilter(Art art, QObject* parent) : QObject(parent), m_art(art) {}

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    Art m_art;
};

// The characters dropped from the prefix and the night words: the list
// separators of stored texts and the apostrophe (plus '"' for the night
// words).
inline constexpr const char16_t* kVorsatzVerboten = u"'~;";
inline constexpr const char16_t* kWortVerboten = u"\"'~;";

// The controls of a numbering tab. The sample counter and the date list take
// no typed character; the prefix loses "'", "~" and ";".
struct Nummernfelder {
    QLabel* lbVor = nullptr;
    QLineEdit* txtVor = nullptr;
    QLabel* lbZaehler = nullptr;
    QLineEdit* txtZaehler = nullptr;     // txtRenummer / txtBeNummer
    QLabel* lbDatum = nullptr;
    QComboBox* cboDatum = nullptr;
    QLabel* lbBeispiel = nullptr;
    QLineEdit* txtBeispiel = nullptr;    // txtRenummerBeispiel / txtBeNummerBeispiel
    QGroupBox* fraFreie = nullptr;
    QRadioButton* opFreie[2] = {nullptr, nullptr};
    QGroupBox* fraFreieAngebot = nullptr;  // frmRenummer only
    QRadioButton* opFreieAngebot[2] = {nullptr, nullptr};
    QPushButton* cmdSpeichern = nullptr;
};

struct Nummernbeschriftung {
    QString ZaehlerName;      // "txtRenummer"
    QString Zaehler;          // "0123"
    QString BeispielName;     // "txtRenummerBeispiel"
    QString Beispiel;         // caption of the example
    QString Freie;            // frame of opFreie
    QString FreieAngebot;     // frame of opFreieAngebot; empty: none
};

// The frame both numbering dialogs share: the tab strip (as wide as its
// captions, so every caption shows whole), the sunken three-line help line and
// the close button.
struct Nummernrahmen {
    QTabWidget* SSTab1 = nullptr;
    QLabel* lbHilfe = nullptr;
    QPushButton* cmdSchliessen = nullptr;
};
Nummernrahmen NummernrahmenAufbauen(QWidget* dialog);

// Builds the numbering tab on `seite` and fills the date list.
Nummernfelder NummernfelderAufbauen(QWidget* seite, const Nummernbeschriftung& b);

// The position of the chosen date entry, -1 when none is chosen.
int Datumsposition(const QComboBox* cbo);

// A part of a numbering dialog with its own save: its change flag and the
// save, which is true when it succeeded (and then cleared the flag) and false
// when it failed (its message has been shown).
struct Nummernaenderung {
    bool& Geaendert;
    std::function<bool()> Speichern;
};

// Runs a part's write: true and the flag cleared when it succeeded; a failure
// is reported and leaves the flag set (false).
bool AenderungSpeichern(bool& Geaendert, const std::function<void()>& schreiben);

// A tab with unsaved changes is left: "Änderungen speichern?" with Yes and
// No, Yes saves. The flag is cleared either way (a failed save has shown its
// message).
void BeimVerlassenFragen(const Nummernaenderung& teil);

// The dialog is about to close: without a change nothing is asked;
// otherwise "Änderungen speichern?" with Yes, No and Cancel, and Yes saves
// every changed part in turn. False (the dialog stays open with its input)
// for Cancel or when a save failed; otherwise every flag is cleared.
bool BeimSchliessenFragen(std::initializer_list<Nummernaenderung> teile);

} // namespace kv
