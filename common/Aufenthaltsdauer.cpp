#include "common/Aufenthaltsdauer.h"

#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "schema/KalvoraSchema.h"

#include <QRegularExpression>

namespace kv {

namespace {

const QString Tabelle = QStringLiteral("tblBelegung");

} // namespace

namespace {

// The triggers and partial indexes of the central file as a new file gets
// them (the triggers keep the stay length, a partial index serves the
// start's payment fix-up).
const QList<schema::SchemaObjectDef>& Objekte()
{
    return schema::schemaObjects(schema::DbFile::Central);
}

bool Vorhanden(db::Database& d, const schema::SchemaObjectDef& o)
{
    return d.schemaObjectSql(o.table, o.kind, o.name) == o.sql;
}

// Whether the file has every field of the table that the object's text names.
bool SpaltenDa(db::Database& d, const schema::SchemaObjectDef& o)
{
    for (const db::TableDef& t : schema::tables(schema::DbFile::Central)) {
        if (t.name.compare(o.table, Qt::CaseInsensitive) != 0)
            continue;
        for (const db::FieldDef& f : t.fields) {
            const QRegularExpression wort(QStringLiteral("(?<!\\w)%1(?!\\w)").arg(QRegularExpression::escape(f.name)),
                                          QRegularExpression::UseUnicodePropertiesOption);
            if (wort.match(o.sql).hasMatch() && !d.fieldExists(o.table, f.name))
                return false;
        }
    }
    return true;
}

// Column, triggers and index in place, asked through any connection that
// reaches the table (a link database answers for the linked file).
bool Vollstaendig(db::Database& d)
{
    if (!d.fieldExists(Tabelle, AufenthaltstageFeld) || !d.indexExists(Tabelle, AufenthaltstageFeld))
        return false;
    for (const schema::SchemaObjectDef& o : Objekte())
        if (!Vorhanden(d, o))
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
    // The object made anew from its statement (true), or only dropped: an
    // index whose field the file does not have yet gets it once the update
    // tool has added the field.
    const auto anlegen = [&](const schema::SchemaObjectDef& o) {
        QString name = o.name;
        datei.execute(QStringLiteral("DROP %1 IF EXISTS \"%2\"")
                          .arg(o.kind == QLatin1String("index") ? QStringLiteral("INDEX") : QStringLiteral("TRIGGER"),
                               name.replace(u'"', QStringLiteral("\"\""))));
        if (o.kind == QLatin1String("index") && !SpaltenDa(datei, o))
            return false;
        datei.execute(o.sql);
        return true;
    };
    const auto fehlt = [&](const schema::SchemaObjectDef& o) { return datei.tableExists(o.table) && !Vorhanden(datei, o); };
    // The triggers, and the rows written while they were missing, which get
    // their value: one state.
    {
        bool triggerFehlten = false;
        db::Transaction t(datei);
        for (const schema::SchemaObjectDef& o : Objekte())
            if (o.kind != QLatin1String("index") && fehlt(o))
                triggerFehlten = anlegen(o) || triggerFehlten;
        if (triggerFehlten)
            datei.execute(QStringLiteral(
                "UPDATE tblBelegung SET Aufenthaltstage = julianday(Bis) - julianday(Von) "
                "WHERE Aufenthaltstage IS NOT julianday(Bis) - julianday(Von)"));
        t.commit();
    }
    // Each index in a transaction of its own: building one over forty years
    // of stays holds the file for most of a second, all of them at once for
    // several seconds, which another workstation's save would wait for.
    for (const schema::SchemaObjectDef& o : Objekte()) {
        if (o.kind != QLatin1String("index") || !fehlt(o))
            continue;
        db::Transaction t(datei);
        anlegen(o);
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
