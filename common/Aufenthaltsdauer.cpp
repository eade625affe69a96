#include "common/Aufenthaltsdauer.h"

#include "common/Programm.h"
#include "common/Startumgebung.h"

namespace kv {

namespace {

const QString Tabelle = QStringLiteral("tblBelegung");
const QString NachEinfuegen = QStringLiteral("tblBelegung_Aufenthaltstage_neu");
const QString NachAendern = QStringLiteral("tblBelegung_Aufenthaltstage_geaendert");

} // namespace

void AufenthaltsdauerEinrichten(db::Database& datei)
{
    if (!datei.fieldExists(Tabelle, AufenthaltstageFeld)) {
        db::FieldDef feld;
        feld.name = AufenthaltstageFeld;
        feld.type = db::FieldType::Double;
        datei.addField(Tabelle, feld);
    }
    const qint64 vorhanden = datei.scalar(QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (?, ?)"),
        {NachEinfuegen, NachAendern}).toLongLong();
    if (vorhanden != 2) {
        db::Transaction t(datei);
        datei.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(NachEinfuegen));
        datei.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(NachAendern));
        datei.execute(QStringLiteral(
            "CREATE TRIGGER %1 AFTER INSERT ON tblBelegung FOR EACH ROW BEGIN "
            "UPDATE tblBelegung SET Aufenthaltstage = julianday(NEW.Bis) - julianday(NEW.Von) "
            "WHERE ID = NEW.ID; END").arg(NachEinfuegen));
        datei.execute(QStringLiteral(
            "CREATE TRIGGER %1 AFTER UPDATE OF Von, Bis, Aufenthaltstage ON tblBelegung FOR EACH ROW "
            "WHEN NEW.Aufenthaltstage IS NOT julianday(NEW.Bis) - julianday(NEW.Von) BEGIN "
            "UPDATE tblBelegung SET Aufenthaltstage = julianday(NEW.Bis) - julianday(NEW.Von) "
            "WHERE ID = NEW.ID; END").arg(NachAendern));
        datei.execute(QStringLiteral(
            "UPDATE tblBelegung SET Aufenthaltstage = julianday(Bis) - julianday(Von) "
            "WHERE Aufenthaltstage IS NOT julianday(Bis) - julianday(Von)"));
        t.commit();
    }
    if (!datei.indexExists(Tabelle, AufenthaltstageFeld)) {
        db::IndexDef index;
        index.name = AufenthaltstageFeld;
        index.fields = {AufenthaltstageFeld};
        datei.addIndex(Tabelle, index);
    }
}

void AufenthaltsdauerAnlegen()
{
    const Programmzustand& P = Prog();
    for (const QString& schluessel : {P.SchluesselZentral, P.SchluesselBeispielPfad}) {
        const QString pfad = StartupWert(schluessel);
        if (pfad.isEmpty())
            continue;
        try {
            AufenthaltsdauerEinrichten(*db::Workspace::instance().openDatabase(pfad, Datenbankkennwort()));
        } catch (const db::DbError&) {
            // left as it is: the plan reads the longest stay from the rows
        }
    }
}

} // namespace kv
