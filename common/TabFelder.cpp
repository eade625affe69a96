#include "common/TabFelder.h"
#include "common/Werkzeuge.h"

#include "common/Startumgebung.h"

#include "platform/Writable.h"

#include <QFileInfo>

namespace kv {

namespace {

// A file whose mode forbids this user to write it counts as read-only, also
// for root, whom the operating system would let write anyway: a schema
// change must not alter a file that was marked read-only.
bool schreibgeschuetzt(const QString& pfad)
{
    const QFileInfo info(pfad);
    if (!info.exists())
        return false;  // the open reports the missing file
    return !Writable(info.absoluteFilePath());
}

} // namespace

clsTabFelder::~clsTabFelder()
{
    schliessen();
}

db::Database& clsTabFelder::oeffnen()
{
    if (schreibgeschuetzt(strDB))
        throw db::DbError(db::ErrorKind::DiskOrPermission,
                          QStringLiteral("Aktualisieren nicht möglich. Die Datenbank '%1' ist schreibgeschützt.")
                              .arg(strDB));
    m_db = db::Workspace::instance().openDatabase(strDB, strPasswort);
    return *m_db;
}

void clsTabFelder::schliessen()
{
    // The workspace keeps the file open for the rest of the run; this object
    // only gives up its handle.
    m_db.reset();
}

db::FieldDef clsTabFelder::feld() const
{
    db::FieldDef f;
    f.name = strNeuername;
    f.type = static_cast<db::FieldType>(intTyp);
    if (f.type == db::FieldType::Text) {
        f.size = intFeldgroesse;
        f.allowZeroLength = boolLeereZeichen;
    }
    f.defaultValue = varVorgabe;
    return f;
}

bool clsTabFelder::vorhanden(const QString& feld) const
{
    // Seen through the link connection that has the file attached, a part
    // the file has already needs no connection of its own: the start then
    // opens each file once. A write-protected file takes the road below,
    // which says so.
    if (schreibgeschuetzt(strDB))
        return false;
    const std::optional<bool> da = db::Workspace::instance().attachedHas(strDB, strPasswort, strWelcheTab, feld);
    return da && *da;
}

bool clsTabFelder::Anfuegen()
{
    try {
        if (vorhanden(strNeuername))
            return true;
        db::Database& datenbank = oeffnen();
        if (!datenbank.tableExists(strWelcheTab))
            throw db::DbError(db::ErrorKind::TableMissing,
                              QStringLiteral("Die Tabelle '%1' ist nicht vorhanden.").arg(strWelcheTab));
        if (!datenbank.fieldExists(strWelcheTab, strNeuername))
            datenbank.addField(strWelcheTab, feld());
        schliessen();
        return true;
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler);  // a database error shows its own description
    }
    return false;
}

bool clsTabFelder::NeueTabelle()
{
    try {
        if (vorhanden(QString()))
            return true;
        db::Database& datenbank = oeffnen();
        if (!datenbank.tableExists(strWelcheTab)) {
            const auto typ = static_cast<db::FieldType>(intTyp);
            if (typ == db::FieldType::Integer || typ == db::FieldType::Long)
                strNeuername = QStringLiteral("ID") + strWelcheTab.mid(2);
            db::TableDef tabelle;
            tabelle.name = strWelcheTab;
            tabelle.fields.append(feld());
            datenbank.createTable(tabelle);
        }
        schliessen();
        return true;
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler);  // a database error shows its own description
    }
    return false;
}

} // namespace kv
