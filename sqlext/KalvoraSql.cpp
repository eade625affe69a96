// Entry of the loadable SQL extension: the collation DE and the functions
// the program registers on its own connections, for the sqlcipher shell
// (".load kalvorasql"), so that other tools can check, query and compact the
// program's files.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace kv::db {
void registerFunctions(sqlite3* db);
}

extern "C" {

// The shell derives this name from the file name kalvorasql.so.
__attribute__((visibility("default"))) int sqlite3_kalvorasql_init(sqlite3* db, char**,
                                                                    const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    kv::db::registerFunctions(db);
    return SQLITE_OK;
}

// The name the shell tries when it is given an entry point of its own choice.
__attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** err,
                                                                   const sqlite3_api_routines* api)
{
    return sqlite3_kalvorasql_init(db, err, api);
}
}
