#pragma once
// The billing address of the invoice editor's rows and the address chooser
// beside the grid: storing the chosen address into a reservation's overnight
// line or into an item, and the type-ahead rule of the chooser (a plain
// function, so that every key case is reachable without a window). The
// details shown beside the chooser are the address block's reader
// AdresseLesen (addresses/Adressblock.h). Writes run on the working database
// and throw db::DbError.
#include <QString>

namespace kv {

// Writes the billing address of the reservation's overnight line
// (tblBelegung.IDAdressRechnung). False, and nothing written, for the
// address 0 or below (none chosen) and when no row was changed (the
// reservation was deleted meanwhile, for instance on another workstation).
bool RechnungsadresseBelegungSpeichern(qint32 IDBelegung, qint32 IDAdresse);
// The same for an item or an overnight share (tbRePosten.IDAdressePo).
bool RechnungsadressePostenSpeichern(qint32 IDRePosten, qint32 IDAdresse);

// One key typed into the chooser while its edit text is t, its selection
// starting at p (the cursor when nothing is selected).
struct Tippschritt {
    enum class Art {
        Durchlassen,  // not a key of the search: the box handles it
        Verwerfen,    // swallowed, nothing happens
        Weiter,       // Enter: swallowed, the focus moves on
        Leeren,       // the only typed letter removed: box, details and choice emptied
        Suchen,       // search for S; N characters count as typed
    };
    Art art = Art::Durchlassen;
    QString S;
    int N = 0;
};
// taste: the typed text of the key (one character) or empty;
// ruecktaste / eingabe: Backspace or Enter. The characters ~ ' ; are
// refused. A found name then shows with its untyped rest selected; a text
// that begins no name stays with its last character selected, so that the
// next key replaces it.
Tippschritt TippschrittBestimmen(const QString& t, int p, bool auswahl, const QString& taste, bool ruecktaste,
                                 bool eingabe);

} // namespace kv
