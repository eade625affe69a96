#pragma once
// The one key filter of the typed number fields (amounts, prices,
// quantities, percentages): it lets through exactly the characters the one
// number reader reads (masterdata/Zahleingabe.h), so "12.50" typed key by
// key stands in the field as 12.50 and is read as 12,50.
#include <QObject>
#include <QString>
#include <optional>

class QKeyEvent;
class QWidget;

namespace kv {

struct Zahlfeld;

// The text the field would hold after the key: the key's characters in place
// of the selection, or at the cursor. `feld` is a QLineEdit or an editable
// QComboBox; nullopt for anything else.
std::optional<QString> TextNachTaste(QObject* feld, const QKeyEvent& taste);

// True when the key is to be dropped: it types characters after which the
// field's text can no longer become a number the reader reads ("1,2,",
// "12a", "1,5."), or a minus sign into a field that takes no negative value
// (`regeln`). Keys that type nothing (arrows, Delete, Tab, Enter),
// Backspace and shortcuts always pass. The field's other limits are no
// matter here: its reader names them when the field is left or saved.
bool ZahltasteAbweisen(QObject* feld, const QKeyEvent& taste, const Zahlfeld& regeln);

// Names a number field for the messages of its paste (platform/PasteRules.h)
// by its label in `regeln`, and gives its paste the field's key rule as its
// check: a paste with a key ZahltasteAbweisen would drop is refused before
// any key reaches the field's handlers. For every field whose keys go
// through ZahltasteAbweisen with `regeln`.
void ZahlfeldBenennen(QWidget* feld, const Zahlfeld& regeln);

// Puts the filter on a number field with no key rules of its own (a
// QLineEdit or an editable QComboBox), with the field's rules, and names it.
void Zahltasten(QWidget* feld, const Zahlfeld& regeln);

} // namespace kv
