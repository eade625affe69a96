#pragma once
// The two data files of a document body, "ReDetail.doc" and "ReDetail.rtf"
// in the program folder, from which the table main documents take the body
// of an invoice, offer or confirmation. Both carry the same data lines and
// differ only in their field names (plain letters, some names quoted; or
// umlauts, no quotes) and in one quote of their caption line.
#include "invoices/clsRechnungDetail.h"

#include <QString>
#include <vector>

namespace kv {

// Line 1 of a file (no line break): the 23 field names.
QString ReDetailKopf(bool rtf);
// Line 2 of a file (no line break): the column captions; raum is the plan's
// room caption, waehrung the currency text.
QString ReDetailBeschriftung(bool rtf, const QString& raum, const QString& waehrung);
// A data line (no line break): the record's 23 values. The remark and the
// room remark are quoted when not empty, any other value when it holds ';',
// a line break or a quote, so no value ever shifts another.
QString ReDetailZeile(const DetailZeile& z);

// Which records are printed and how: room subtotals (W) only when zwischen
// is "Ja"; an offer or confirmation (not istRechnung) with keineMwSt "Ja"
// leaves out the net and VAT lines (I, M, N, G, E) and shows only the gross
// amount of the discount (R without its single price).
struct ReDetailOptionen {
    QString zwischen = QStringLiteral("Ja");
    QString keineMwSt = QStringLiteral("Nein");
    bool istRechnung = false;
    QString raum;
    QString waehrung;
};

// The texts of both files, each line ended by CR LF.
struct ReDetailTexte {
    QString doc;
    QString rtf;
};
ReDetailTexte ReDetailTexteBauen(const std::vector<DetailZeile>& zeilen, const ReDetailOptionen& o);

// Paths of the two files in the program folder.
QString ReDetailDocPfad();
QString ReDetailRtfPfad();

// The options of the document being printed (AktuelleDruckoptionen,
// DruckIstRechnung, the currency text) with the room caption.
ReDetailOptionen ReDetailOptionenAktuell(const QString& raum);

// Writes both files. While a file cannot be written, asks "Warten Sie, bis
// der Druck beendet ist?" (OK, Cancel): OK writes both again, Cancel
// removes both and returns false. Never leaves one new file beside an old
// one.
bool ReDetailDateienSchreiben(const std::vector<DetailZeile>& zeilen, const ReDetailOptionen& o);

} // namespace kv
