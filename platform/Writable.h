#pragma once
// Whether a file or folder can be written, judged by trying instead of the
// access check (GetFileAttributes' read-only flag, access(W_OK)): root
// passes every access check, so a file marked read-only would be written
// anyway and a folder nobody may write would be filled.
#include <QString>

namespace kv {

// True when the file or folder exists, its mode grants someone the right to
// write (a file or folder nobody may write counts as read-only, also for
// root), and writing is tried successfully: a file is opened for writing
// (nothing in it changes), in a folder a probe file is created and removed.
bool Writable(const QString& path);

} // namespace kv
