#pragma once
// The two schema step lists of the update tool as data: the central and main
// databases (steps 1 to 228) and the sample database (S1 to S218). Each
// record is one call of a schema operation with its arguments; the records
// that wait for a rename run only when that rename changed the name in this
// run, and together with it as one unit. SchrittlistenAusfuehren runs both
// lists; the database set keeps no schema version, every step tests itself.
#include "tabwandel/clsTabFelder.h"

#include <QList>
#include <QString>
#include <optional>

namespace kv::tabwandel {

// The file a step works on.
enum class Datei { Zentral, Haupt, Lokal, Beispiel };

struct Schrittdaten {
    enum class Art {
        Anfuegen,
        NeueTabelle,
        CreateIndexX,
        FeldNameAendern,
        FeldGroesseAendern,
        GetUniqueAendern,
        BestaetigungsNummernErgaenzen,
        DatenKopieren,          // the items' remark into the Memo field
        DatenKopieren1,         // the templates' remark, and numbers for templates without one
        DatenKopierenBeispiel,  // the remark only (sample database)
        OwnerIdVorgabe,         // Address.OwnerID gets the default 1
        KategorienEinrichten,
        StandardMwstSetzen,
    };
    const char* nr = "";
    Art art = Art::Anfuegen;
    Datei datei = Datei::Zentral;
    const char* tabelle = "";
    const char* feld = "";        // field, key field, index name or rename source
    int typ = 0;                  // field type code
    int groesse = 0;              // Text size; FeldGroesseAendern: the new size
    bool leer = true;             // zero-length text allowed
    bool autowert = false;        // NeueTabelle: a key drawn by the engine
    const char* indexfeld1 = "";
    const char* indexfeld2 = "";
    bool primaer = false;
    bool eindeutig = false;
    const char* ziel = "";        // rename target, or the temporary field of a retype
    int groesseAlt = 0;
    const char* wartetAuf = "";   // the rename this step depends on
    std::optional<int> vorgabe = std::nullopt;  // Anfuegen: the new field's default value
};
using Art = Schrittdaten::Art;

const QList<Schrittdaten>& ZentraleSchritte();
const QList<Schrittdaten>& BeispielSchritte();

// The path of a step's file (Tw()).
QString PfadFuer(Datei d);

// Runs one list: every step in order, the window's events handled after
// each; a rename with the steps that wait for it as one unit. Failures that
// an operation reports stay with it; others end the list (thrown).
void ListeAusfuehren(clsTabFelder& tf, const QList<Schrittdaten>& liste);

// What no step names, after a file's list: the stay length of the
// reservations (central and sample file), then the definition's non-unique
// indexes that are missing (for the sample file not those the central list
// creates by name), each logged as CreateIndexX logs it.
void NachDerListe(clsTabFelder& tf, Datei datei);

} // namespace kv::tabwandel
