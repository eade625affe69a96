#pragma once
// The data repairs the step lists call between their schema steps: the
// standard VAT rate carried over from the old settings row 'MWST', and the
// address categories made from the addresses' origin and usage marks.
// Values reach SQL only as bound parameters.
#include "platform/db/Database.h"

#include <QString>

namespace kv::tabwandel {

class clsDaten {
public:
    // Marks the rate of the row 'MWST' (F1, German number text) and every
    // rate on its chain of successors as standard rates; a chain that comes
    // back to a row marked in this walk ends there. Nothing when the row or
    // its value is missing or the value is 0 or less; a value that is no
    // number is shown (its description, OK, no icon) and nothing is marked.
    // The link database (through its links) or the sample file.
    void StandardMwstSetzen(const QString& Datenbank);

    // One category per distinct value of Herkunft1..5 and BenutztVon1..5
    // that no category carries as its name (case-blind), on the link
    // database. Failures of a value or a field are skipped quietly.
    void KategorienEinrichten();

    // A category of that name exists (case-blind).
    bool Eintragvorhanden(db::Database& db, const QString& Eintrag);
};

} // namespace kv::tabwandel
