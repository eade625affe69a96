// The reservation list window's menu "&Weitere Dokumente": five files of the
// user's choice (entries 1 to 5 of the further-documents entries, whose
// entries 6 to 10 belong to the reservation editor), each opened with the
// desktop's program, after the guest of the current row was written beside
// it as adresse.doc when its export flag is "Ja".
#include "lists/frmSuchen.h"

#include "common/Nachschlagen.h"
#include "common/Werkzeuge.h"
#include "invoices/WeitereDokumente.h"

namespace kv {

void frmSuchen::mnuDok_Click(int Index)
{
    try {
        if (Index < 1 || Index > 5)
            return;
        // The guest of the current row; none on the caption and filter rows
        // or in an empty list.
        WeiteresDokumentOeffnen(Pfade, Index, [this] {
            if (adoLokal->rowCount() < 1 || MSFlexSuchen->Row() < 2)
                return qint32(0);
            return GastIDVonBelegung(qint32(MSFlexSuchen->TextMatrix(MSFlexSuchen->Row(), SpalteID).toLongLong()));
        });
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmSuchen::mnuPfade_Click()
{
    try {
        if (WeiteresDokumentEinrichten(Pfade, 0))
            DokumentMenueLaden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
