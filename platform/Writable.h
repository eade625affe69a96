#pragma once
// Whether a file or folder may be written, judged by its mode bits instead of
// by whether a write would succeed: root passes every access check, so a
// file or folder marked read-only would be written anyway.
#include <QString>

namespace kv {

// True when the mode of the existing file or folder grants this user the
// right to write it: the owner's bit for the owner, the group's bit for a
// member of the group, the others' bit for everyone else. Root is refused
// where nobody may write (no write bit at all).
bool ModeAllowsWriting(const QString& path);

// True when the file or folder exists, its mode lets this user write it
// (ModeAllowsWriting) and writing is not refused either (a read-only mount):
// a file is opened for writing (nothing in it changes), in a folder a probe
// file is created and removed.
bool Writable(const QString& path);

} // namespace kv
