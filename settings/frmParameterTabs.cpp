// The settings dialog's tab savers, the apply routine and the OK and Cancel
// buttons. Until they are built out, each records its call in Aufrufe; the
// savers and the apply routine end, as they will, with Apply disabled.
#include "settings/frmParameter.h"

#include "common/Programm.h"

namespace kv {

void frmParameter::subSpeichern(int intTab)
{
    Aufrufe << QStringLiteral("subSpeichern(%1)").arg(intTab);
    cmdUebernehmen->setEnabled(false);
}

void frmParameter::EinstellungenUebernehmen(bool Anzeige)
{
    Aufrufe << QStringLiteral("EinstellungenUebernehmen(%1)").arg(Anzeige ? u"True" : u"False");
    cmdUebernehmen->setEnabled(false);
}

void frmParameter::ZimmerAnzeigen() { Aufrufe << QStringLiteral("ZimmerAnzeigen"); }

void frmParameter::ZimmerzahlAnpassen()
{
    Aufrufe << QStringLiteral("ZimmerzahlAnpassen(%1)").arg(Prog().AnzahlZimmer);
}

void frmParameter::cmdOK_Click() { accept(); }

void frmParameter::cmdAbbrechen_Click()
{
    Prog().ParameterErgebnis = 1;
    reject();
}

} // namespace kv
