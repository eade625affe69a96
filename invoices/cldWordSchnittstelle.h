#pragma once
// The print data of an invoice, offer or confirmation the invoice editor
// has just stored: the head data (sender, recipient, document, payment term,
// reservation numbers) in "Rechn.doc" and the body in "ReDetail.doc" and
// "ReDetail.rtf", all in the program folder, which the kind's main document
// merges.
#include <QString>

namespace kv {

// The header line of "Rechn.doc" (40 names, no line break).
QString RechnungsdatenKopf();

// The payment-term text of field "Zahlungsziel" for the days after the
// invoice date: "Zahlungsziel: sofort ohne Abzug" for 0, else
// "Zahlungsziel: 14 Tage ohne Abzug".
QString ZahlungszielText(int tage);

// Paths of the print data files in the program folder.
QString RechnungsdatenPfad();

class cldWordSchnittstelle {
public:
    // Writes the three data files of the stored document idRechnung
    // (tbRechnungen.ReNummer). The flags say which kind is printed (for an
    // offer or confirmation KeineRechnung, for an offer also Angebot); the
    // files are the same for every kind. True when all three were written.
    // On any failure (no document or billing address, no last name, no date
    // or number, a failure of the body, Cancel at the wait question, a file
    // that cannot be written) the reason is shown, none of the three files
    // is left (neither of this run nor of an earlier one, so no earlier
    // customer's data can print under the new document) and the result is
    // false: the caller opens no document.
    bool DruckenRechnung(bool KeineRechnung, bool Angebot, qint32 idRechnung);
};

} // namespace kv
