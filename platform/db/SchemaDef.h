#pragma once
// Declarative description of tables, fields and indexes, in the terms of the
// Jet data types the program's schema is written in. The database layer turns
// these into SQLite tables (see Database::createTable / addField / addIndex).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kv::db {

// Jet field type codes (DAO's DataTypeEnum) that the schema uses.
enum class FieldType : int {
    YesNo = 1,      // stored as 1/0
    Byte = 2,
    Integer = 3,    // 16-bit
    Long = 4,       // 32-bit
    Currency = 5,   // stored as REAL like Double
    Single = 6,
    Double = 7,
    Date = 8,       // canonical text "YYYY-MM-DD[ HH:MM:SS]"
    Text = 10,      // Text(size), size 1..255
    LongBinary = 11,
    Memo = 12,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;                 // Text only: the declared length (1..255)
    bool allowZeroLength = true;  // Text/Memo: the empty text may be stored
    bool required = false;        // NOT NULL
    bool autoIncrement = false;   // Long key drawn by the engine, never reused
    QVariant defaultValue;        // invalid QVariant: no default
};

struct IndexDef {
    QString name;        // the logical name (as Jet knew it, e.g. "PrimaryKey")
    QStringList fields;  // one or two fields
    bool unique = false;
    bool primary = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
};

// Field sizes as Jet reports them: Text its declared length, YesNo 1,
// Integer 2, Long 4, Double and Date 8, Memo 0.
int jetFieldSize(FieldType type, int declaredTextSize);

} // namespace kv::db
