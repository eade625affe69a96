#include "common/Aufenthaltsdauer.h"

#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "schema/KalvoraSchema.h"

namespace kv {

namespace {

const QString Tabelle = QStringLiteral("tblBelegung");

} // namespace

namespace {

// The triggers of the reservation table as a new file gets them.
QList<schema::TriggerDef> Ausloeser()
{
    QList<schema::TriggerDef> liste;
    for (const schema::TriggerDef& t : schema::triggers(schema::DbFile::Central))
        if (t.table.compare(Tabelle, Qt::CaseInsensitive) == 0)
            liste << t;
    return liste;
}

// Column, triggers and index in place, asked through any connection that
// reaches the table (a link database answers for the linked file).
bool Vollstaendig(db::Database& d)
{
    if (!d.fieldExists(Tabelle, AufenthaltstageFeld) || !d.indexExists(Tabelle, AufenthaltstageFeld))
        return false;
    for (const schema::TriggerDef& t : Ausloeser())
        if (d.triggerSql(Tabelle, t.name) != t.sql)
            return false;
    return true;
}

} // namespace

void AufenthaltsdauerEinrichten(db::Database& datei)
{
    if (!datei.fieldExists(Tabelle, AufenthaltstageFeld)) {
        db::FieldDef feld;
        feld.name = AufenthaltstageFeld;
        feld.type = db::FieldType::Double;
        datei.addField(Tabelle, feld);
    }
    bool ausloeserVollstaendig = true;
    for (const schema::TriggerDef& t : Ausloeser())
        ausloeserVollstaendig = ausloeserVollstaendig && datei.triggerSql(Tabelle, t.name) == t.sql;
    if (!ausloeserVollstaendig) {
        // Rows written while the triggers were missing get their value.
        db::Transaction t(datei);
        for (const schema::TriggerDef& a : Ausloeser()) {
            QString name = a.name;
            datei.execute(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(name.replace(u'"', QStringLiteral("\"\""))));
            datei.execute(a.sql);
        }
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
    const db::DatabasePtr arbeit = Prog().DBBelegung;
    if (!arbeit)
        return;
    try {
        if (Vollstaendig(*arbeit))
            return;
        // The file that holds the reservations: the linked central file,
        // or the working file itself (sample mode).
        QString pfad = arbeit->path();
        if (arbeit->isLinkDatabase()) {
            pfad.clear();
            for (const db::LinkInfo& l : arbeit->links())
                if (l.name.compare(Tabelle, Qt::CaseInsensitive) == 0)
                    pfad = l.path;
        }
        if (pfad.isEmpty())
            return;
        AufenthaltsdauerEinrichten(*db::Workspace::instance().openDatabase(pfad, Datenbankkennwort()));
    } catch (const db::DbError&) {
        // left as it is (a read-only file): the plan reads the longest stay
        // from the rows
    }
}

} // namespace kv
