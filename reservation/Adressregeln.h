#pragma once
// The address block of the reservation editor without its widgets: what a
// key typed into the guest combo searches, which address saving the block
// writes and which it loads first, which addresses the block hands over to
// the reservation's write, how the billing combo resolves a typed name, the
// postcode rules and the checks before a save. The form keeps the widgets
// and asks the questions; these functions decide.
#include <QString>
#include <QVariant>
#include <optional>

namespace kv {

struct Adressfelder;
struct Schluesseleintrag;

// The block's mode: a stored address shown (the block locked), a new address
// being typed, or the shown address being edited. The form never holds both
// of its flags at once; the new address wins should it do.
enum class Adressmodus { Anzeigen, NeueAdresse, AdresseAendern };
Adressmodus AdressmodusAus(bool neueAdresse, bool adresseAendern);

// The characters no address field takes (' ~ ;): they separate the values
// of the letter data files.
bool Trennzeichen(int code);

// One key typed into the guest combo (the KeyPress code: the character, 8
// Backspace, 13 Enter), its text being `text` and its selection starting at
// p (the cursor when nothing is selected).
struct Namenstaste {
    enum class Art {
        Durchlassen,  // the combo types the key itself
        Verwerfen,    // the key is dropped, nothing else happens
        Suchen,       // the name begins with S: look it up; N characters count as typed
        Leeren,       // Backspace down to nothing: the block empties, no question
    };
    Art art = Art::Durchlassen;
    QString S;
    int N = 0;
};
// The separators are always dropped; a text shorter than two characters
// takes its keys as typed (the search starts with the third); Enter is
// dropped; a new or edited address takes the keys as typed. Otherwise the
// key replaces the selection and everything after it: the typed part is the
// text before p plus the key, or without its last character for Backspace.
Namenstaste NamenstasteBestimmen(const QString& text, int p, int taste, Adressmodus modus);

// The checks before the block is written; the message, or nullopt when the
// name (at least three characters without the blanks around them) and the
// country (not blank) stand.
std::optional<QString> AdressblockPruefen(const QString& nachname, const QString& land);

// Where saving the block writes.
struct Adressziel {
    qint32 Ziel = 0;            // the row written; 0 inserts a new one
    bool IDNeuSetzen = false;   // the ID box takes Ziel (the combo chose another address)
    bool Laden = false;         // the fields are loaded from Ziel before anything is written
    bool NeuFragen = false;     // nothing chosen: ask before the fields become a new address
};
// A new address is inserted; an edited one is written to the ID of the ID
// box (idFeld). A shown one is the address the guest combo is bound to
// (gebunden, 0 none) when it differs from the ID box, else the ID box's;
// its fields are loaded first unless the block shows them already
// (geladen), so that a name the type-ahead completed is never stored with
// another address's fields.
Adressziel AdressSpeicherziel(Adressmodus modus, qint32 idFeld, qint32 gebunden, qint32 geladen);

// Leaving the guest combo while an address is shown: true when the chosen
// address (gewaehlt, 0 none) is not the one whose fields the block shows.
bool AdresseNachladen(Adressmodus modus, qint32 gewaehlt, qint32 geladen);

// What the block hands over to the reservation's write.
struct Belegungsadressen {
    QVariant GastID;              // Null when the guest combo is bound to nothing
    QVariant IDAdressRechnung;    // Null when the billing combo is bound to nothing
    bool LetzteAnbieten = false;  // offer the billing address of the guest's last reservation
};
// gast, rechnung: the combos' bound values as text ("" none). Only a new
// reservation without a billing address is offered the last one.
Belegungsadressen AdressenUebergeben(const QString& gast, const QString& rechnung, bool neueReservierung);

// The billing combo on leaving it with the text `text` and the bound value
// `gebunden`.
struct Rechnungsadresswahl {
    enum class Art {
        Behalten,   // an empty text, or a bound address that exists
        Binden,     // bind ID: the address whose name begins as the text before its first comma
        Unbekannt,  // no address: the combo refuses
    };
    Art art = Art::Behalten;
    qint32 ID = 0;
};
// Reads the address table (clsADresse); throws db::DbError.
Rechnungsadresswahl RechnungsadresseZuordnen(const QString& text, const QString& gebunden);

// The ID handed to the address program for a combo's bound value: the value
// when it is an address (1 or more), else `ohne`.
QString AdressprogrammID(const QString& gebunden, const QString& ohne);

// The postcode typed: the town is emptied when the postcode is emptied or
// the town's text is not five characters long.
bool OrtLeerenNachPLZ(const QString& plz, const QString& ort);
// Leaving the postcode: its towns are looked up when a postcode stands and
// no town.
bool OrteNachschlagen(const QString& plz, const QString& ort);

// A text whose double quotes are unpaired gets one more at its end.
QString AnfuehrungszeichenSchliessen(const QString& text);

// True when the address list's entry for a saved address reads as the saved
// fields (the last name and "Name, Vorname, PLZ Ort"): the lists need not
// be read again.
bool ListeneintragAktuell(const Schluesseleintrag& eintrag, const Adressfelder& f);

} // namespace kv
