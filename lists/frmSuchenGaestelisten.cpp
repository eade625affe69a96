// The reservation list window's entries of the guest lists of one day in the
// menus "Dr&ucken" and "Daten &exportieren (allgdat.doc)": the day,
// breakfast, lunch, dinner and laundry lists (lists/Gaestelisten.h) and the
// default day dialog of the meal lists.
#include "lists/frmSuchen.h"

#include "lists/Gaestelisten.h"
#include "lists/frmVorgabedatum.h"

namespace kv {

namespace {

QAction* eintrag(QMenu* menue, const char* name, const QString& text)
{
    QAction* a = menue->addAction(text);
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

} // namespace

void frmSuchen::GaestelistenMenuesAnlegen()
{
    mnuTagesliste = eintrag(mnuDruckenAllg, "mnuTagesliste", QStringLiteral("&Tagesliste"));
    mnuFruehstueck = eintrag(mnuDruckenAllg, "mnuFrühstück", QStringLiteral("&Frühstücksliste"));
    mnuHalpension = eintrag(mnuDruckenAllg, "mnuHalpension", QStringLiteral("&Liste für Mittagessen"));
    mnuVollpension = eintrag(mnuDruckenAllg, "mnuVollpension", QStringLiteral("Liste für &Abendessen"));
    mnuWaesche1 = eintrag(mnuDruckenAllg, "mnuWäsche1", QStringLiteral("&Wäschelisten"));
    mnuVorgabedatum = eintrag(mnuDruckenAllg, "mnuVorgabedatum", QStringLiteral("&Vorgabedatum für Essenslisten"));
    mnuTageslisteExport = eintrag(mnuExport, "mnuTageslisteExport", QStringLiteral("&Tagesliste"));
    mnuFruehstueckExport = eintrag(mnuExport, "mnuFrühstückExport", QStringLiteral("&Frühstücksliste"));
    mnuWaescheEsport = eintrag(mnuExport, "mnuWäscheEsport", QStringLiteral("&Wäscheliste"));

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
    for (const auto& l : listen)
        connect(l.eintrag, &QAction::triggered, this,
                [liste = l.liste, drucken = l.drucken] { GaestelisteMenue(liste, drucken); });
    connect(mnuVorgabedatum, &QAction::triggered, this, [this] { frmVorgabedatum::Zeigen(this); });
}

} // namespace kv
