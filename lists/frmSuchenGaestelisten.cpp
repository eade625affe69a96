// The reservation list window's entries of the guest lists of one day in the
// menus "Dr&ucken" and "Daten &exportieren (allgdat.doc)": the day,
// breakfast, lunch, dinner and laundry lists (lists/Gaestelisten.h) and the
// default day dialog of the meal lists.
#include "lists/frmSuchen.h"

#include "lists/Gaestelisten.h"
#include "lists/frmVorgabedatum.h"

namespace kv {

// Fills the print and export menus with the guest lists and ties each list entry to
// GaestelisteMenue, which receives the kind of list and whether to print or export it. Both menus
// must exist beforehand, and the entries appear in the order of their creation. The default day
// entry stands apart: it opens its own dialog.
void frmSuchen::GaestelistenMenuesAnlegen()
{
    mnuTagesliste = ListenMenueEintrag(mnuDruckenAllg, "mnuTagesliste", QStringLiteral("&Tagesliste"));
    mnuFruehstueck = ListenMenueEintrag(mnuDruckenAllg, "mnuFrühstück", QStringLiteral("&Frühstücksliste"));
    mnuHalpension = ListenMenueEintrag(mnuDruckenAllg, "mnuHalpension", QStringLiteral("&Liste für Mittagessen"));
    mnuVollpension = ListenMenueEintrag(mnuDruckenAllg, "mnuVollpension", QStringLiteral("Liste für &Abendessen"));
    mnuWaesche1 = ListenMenueEintrag(mnuDruckenAllg, "mnuWäsche1", QStringLiteral("&Wäschelisten"));
    mnuVorgabedatum = ListenMenueEintrag(mnuDruckenAllg, "mnuVorgabedatum", QStringLiteral("&Vorgabedatum für Essenslisten"));
    mnuTageslisteExport = ListenMenueEintrag(mnuExport, "mnuTageslisteExport", QStringLiteral("&Tagesliste"));
    mnuFruehstueckExport = ListenMenueEintrag(mnuExport, "mnuFrühstückExport", QStringLiteral("&Frühstücksliste"));
    mnuWaescheEsport = ListenMenueEintrag(mnuExport, "mnuWäscheEsport", QStringLiteral("&Wäscheliste"));

    // One row for each list entry; true prints, false exports. The table copies the action
    // pointers, so it has to come after the entries are created.
    const struct {
        QAction* eintrag;
        Gaesteliste liste;
        bool drucken;
    } listen[] = {
        {mnuTagesliste, Gaesteliste::Tagesliste, true},
        {mnuFruehstueck, Gaesteliste::Fruehstueck, true},
        {mnuHalpension, Gaesteliste::Mittagessen, true},
        {mnuVollpension, Gaesteliste::Abendessen, true},
        {mnuWaesche1, Gaesteliste::Waesche, true},
        {mnuTageslisteExport, Gaesteliste::Tagesliste, false},
        {mnuFruehstueckExport, Gaesteliste::Fruehstueck, false},
        {mnuWaescheEsport, Gaesteliste::Waesche, false},
    };
    // The lambda copies the list and the flag, because the table is gone when the entry is
    // clicked.
    for (const auto& l : listen)
        connect(l.eintrag, &QAction::triggered, this,
                [liste = l.liste, drucken = l.drucken] { GaestelisteMenue(liste, drucken); });
    connect(mnuVorgabedatum, &QAction::triggered, this, [this] { frmVorgabedatum::Zeigen(this); });
}

} // namespace kv
