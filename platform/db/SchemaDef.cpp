/*
 * Maps a field type to the size Jet reports for it, for the schema code to store in a field's
 * description; only Text depends on the declared length.
 */
#include "platform/db/SchemaDef.h"

namespace kv::db {

int jetFieldSize(FieldType type, int declaredTextSize)
{
    switch (type) {
    case FieldType::YesNo:
    case FieldType::Byte: return 1;
    case FieldType::Integer: return 2;
    case FieldType::Long:
    case FieldType::Single: return 4;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::Date: return 8;
    case FieldType::Text: return declaredTextSize;
    case FieldType::Memo:
    case FieldType::LongBinary: return 0;
    }
    return 0;
}

} // namespace kv::db
