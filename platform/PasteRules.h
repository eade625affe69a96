#pragma once
// Pasting into one-line text fields (QLineEdit, also the edit part of a
// combo box) follows the field's typing rules. The forms give their fields
// rules on typed keys (no ' or ; in a sender line, digits only in a count);
// a paste, left to Qt, would put the clipboard's text in past them, and with
// it tabs, line breaks and control characters the field does not even show.
//
// Installed once on the application, the rules take over every paste route
// of a one-line field: Ctrl+V and Shift+Ins (QKeySequence::Paste), the
// standard context menu's "Einfügen", the middle button's paste of the
// selection and a drop. The pasted text is first cleaned to what a one-line
// field shows (PastedLineText), then typed into the field one character at a
// time as key presses and releases sent to where typing goes, so every
// filter a form set on its keys takes or refuses each character exactly as
// it does when the user types it, and the field's length limit holds.
//
// A paste goes in whole or not at all: when the field refuses or changes a
// character of it (a key its rules drop, a character beyond its length), the
// field gets back what it held, and one message names the field and what
// did not fit. Only blanks around the pasted text may go, where the field
// takes the text without them.
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace kv {

// The text a one-line field shows for a pasted text: line breaks (CR LF, LF,
// CR, U+2028, U+2029) and tabs inside it become one blank each, those at its
// start and end go (a line copied with its line end); other control
// characters (NUL among them) and halves of a surrogate pair without their
// other half go, and so do the invisible format characters (Unicode class
// Cf: the right-to-left override U+202E, the zero-width space U+200B, the
// soft hyphen), which would turn the shown text round or hide characters in
// a name. At most `limit` characters of the source are read (0: all).
QString PastedLineText(const QString& pasted, int limit = 0);

// Types `text` (cleaned by PastedLineText) into the field as its user would:
// in place of its selection, at its cursor; whole or not at all (see above:
// a refused paste shows its message through MsgBox and leaves the field as
// it was). True when the text went in. The path the paste routes take;
// tests call it to paste without a clipboard.
bool PasteAsTyping(QLineEdit& field, const QString& text);

// The name a paste's message gives a field: the one set here (the number
// fields set their label), else the field's accessible name, else the text
// of the label whose buddy it is or that stands left of it in its layout
// (without '&' and a closing ':'); empty when none is found. For the edit
// part of a combo box the box counts as the field.
void SetFieldLabel(QWidget* field, const QString& label);
QString FieldLabel(const QLineEdit& field);

// A field's own answer, asked before any key of a paste reaches the field:
// called for each pasted character in turn with the character and the text
// the field would show after it (the pasted text's first 1, 2, ...
// characters in place of the selection), true when the field's key rules
// would take that key. At the
// first false the paste is refused whole with no key typed, so the field's
// key handlers, which may change other fields as the user types (a typed
// total sets the rate to 0), never see a part of a refused paste. Fields
// whose key rules are a pure function of the text set it (the number
// fields); a paste it passes is typed as before. An empty check removes it;
// for the edit part of a combo box the box's check counts.
using PasteCheck = std::function<bool(const QString& key, const QString& textAfterKey)>;
void SetPasteCheck(QWidget* field, PasteCheck check);

// Installs the paste rules on the running application (once; later calls do
// nothing).
void InstallPasteRules();

} // namespace kv
