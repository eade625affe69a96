#pragma once
// Brings older address data into the address side tables and keeps those
// tables consistent with Address:
//  - parent addresses of the old column Address.IDÜberAdresse become rows of
//    tbAdress_zu_Adress;
//  - the usage marks BenutztVon1..5 become address categories, and every
//    address is linked to the categories its ten mark columns
//    (BenutztVon1..5, Herkunft1..5) name;
//  - salutation texts of Address.Anrede become rows of tbAnreden, referred to
//    by IDAnrede;
//  - rows of the side tables whose address is gone are deleted;
//  - ";" and "~" (the merge data separators) become "," in every stored
//    text, and an unpaired double quote is removed (DatenNeu).
//
// Every operation takes the database to work on (the working connection by
// default): the database update tool runs the same code on the link
// database it updates. Each operation is set-based (one statement per step,
// not one write per row) and runs in its own transaction (UpdateKategorien:
// one per category; DatenNeu: one per table), so a failure leaves the data of
// that step as it was. Failures are thrown as db::DbError to the caller,
// except in DatenNeu, which reports its own. Nothing here deletes or merges
// Address rows. Values read from the database reach SQL only as bound
// parameters. Salutations and category names compare case-blind and as
// whole texts (never as patterns).
#include "common/Programm.h"
#include "platform/db/Database.h"

namespace kv {

class clsDatenaufbereitung {
public:
    // Clears IDÜberAdresse where it names no existing address.
    void UeberAdresseLoeschen(db::Database& db = Arbeitsdatenbank());
    // Adds a tbAdress_zu_Adress row (parent, address) for every address whose
    // IDÜberAdresse names another address and that pair is not there yet;
    // then clears IDÜberAdresse of every address (self-references included).
    void AdressZuAdressFuellen(db::Database& db = Arbeitsdatenbank());
    // One category (remark "importiert") per distinct non-empty value of
    // BenutztVon1..5 that no category carries as its name yet.
    void VorhandeneKategorienEinrichten(db::Database& db = Arbeitsdatenbank());
    // Links category IDKategorie to every address whose ten mark columns
    // hold Name and that is not yet linked to any category of that name.
    void VerknuepfungenAnpassen(const QString& Name, qint32 IDKategorie, db::Database& db = Arbeitsdatenbank());
    // VerknuepfungenAnpassen for every category, one transaction each; a
    // failure ends the run (categories done before stay linked).
    void UpdateKategorien(db::Database& db = Arbeitsdatenbank());
    // Delete the rows of tbAdress_zu_Adresskategorie, tbAdress_zu_Ergebnis
    // and tbAnsprechpartner whose IDAdresse is Null or names no address.
    void NichtVorhandeneKategorienZuordnungLoeschen(db::Database& db = Arbeitsdatenbank());
    void NichtVorhandeneAuswahlZuordnungLoeschen(db::Database& db = Arbeitsdatenbank());
    void NichtVorhandeneAnsprechpartnerZuordnungLoeschen(db::Database& db = Arbeitsdatenbank());
    // One tbAnreden row per distinct (case-blind) non-empty Address.Anrede
    // that has none yet, in the spelling of the lowest address ID; then
    // UpdateAnreden.
    void VorhandeneAnredenEinrichten(db::Database& db = Arbeitsdatenbank());
    // Gives every address without IDAnrede whose text equals a salutation
    // (case-blind; the lowest IDAnrede when several do) that IDAnrede and
    // clears its text; then clears the text of every address whose IDAnrede
    // names an existing salutation.
    void UpdateAnreden(db::Database& db = Arbeitsdatenbank());
    // Replaces ";" and "~" by "," in every text of every table and removes
    // the first double quote of a text with an odd number of them; tables
    // whose name holds "msys" (any case) are skipped, as are the engine's
    // own tables and the link list. Hourglass while it runs, the window
    // repainted between tables. Ends with "Die Daten wurden überprüft und
    // Fehler wurden behoben." (also when nothing changed); a failure ends
    // the run with its description instead (tables done before stay changed).
    // True when the run finished.
    bool DatenNeu(db::Database& db = Arbeitsdatenbank());
};

// The address clean-up of the main program's exit: UpdateKategorien and the
// three deletions on the working database, each step with its failures
// ignored (a database without the side tables still exits).
void AdressdatenBeimBeendenPflegen();

// The menu item "Daten aufbereiten": DatenNeu on the working database.
void DatenAufbereiten();

} // namespace kv
