#pragma once
// A file system layer of the engine for files that are only read: the file
// is mapped into memory when it is opened, and every read is a copy out of
// the mapping instead of a system call of its own (the check of a backup
// copy reads each of its hundreds of thousands of pages). Private to
// platform/db.

namespace kv::db {

// The layer's name for sqlite3_open_v2, registered on first use (never as
// the default). Only main database files opened read-only are mapped; any
// other file, and a read beyond the mapped size, goes to the default layer.
// The mapped file must not be shortened while it is open.
const char* mappedReadVfs();

} // namespace kv::db
