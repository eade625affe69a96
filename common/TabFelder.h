#pragma once
// Adds one field to a table, or creates a table with its first field, in one
// database file. The schema additions at start (TabellenAnlegen.h) use one
// short-lived object per routine: they set the public variables and call
// Anfuegen or NeueTabelle, each of which tests first and so can run any
// number of times.
#include "platform/db/Database.h"

#include <QString>

namespace kv {

// The engine's default size of a text field.
constexpr qint16 StandardTextgroesse = 50;

class clsTabFelder {
public:
    clsTabFelder() = default;
    ~clsTabFelder();
    clsTabFelder(const clsTabFelder&) = delete;
    clsTabFelder& operator=(const clsTabFelder&) = delete;

    // Adds field strNeuername to table strWelcheTab of strDB unless a field
    // of that name (letter case ignored) is there. True when the field exists
    // afterwards; a failure is shown and gives False.
    bool Anfuegen();

    // Creates table strWelcheTab in strDB with one field (strNeuername, made
    // like Anfuegen makes it) unless a table of that name (letter case
    // ignored) is there. For the integer types 3 and 4 the field is named
    // "ID" + the table name without its first two letters (tbBlockbuchung ->
    // IDBlockbuchung). No key, no index. True when the table exists
    // afterwards; a failure is shown and gives False.
    bool NeueTabelle();

    QString strDB;          // full path of the database file to change
    QString strWelcheTab;   // table name
    QString strPasswort;    // database password
    QString strNeuername;   // field to add
    qint16 intTyp = 10;     // field type code: 1 Yes/No, 3 Integer, 4 Long, 8 Date, 10 Text
    qint16 intFeldgroesse = StandardTextgroesse;  // size of a text field
    bool boolLeereZeichen = true;  // a text field accepts the empty text
    QVariant varVorgabe;    // default value of the new field (none when invalid)

private:
    // The table (feld empty) or its field is in the file already, seen
    // without opening the file.
    bool vorhanden(const QString& feld) const;
    db::Database& oeffnen();
    void schliessen();
    db::FieldDef feld() const;

    db::DatabasePtr m_db;
};

} // namespace kv
