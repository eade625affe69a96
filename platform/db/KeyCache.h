#pragma once
// The keys of the database files, derived ahead of their opens.
#include <QString>
#include <QStringList>

namespace kv::db {

// Derives the keys of the files side by side, each on a thread of its own
// (a key costs tens of milliseconds of the processor), and keeps them, so
// that the opens of the files later in this run find them ready; returns
// when every key is kept. Nothing is opened but to read a file's salt;
// missing files, files too short to carry a salt and keys kept already are
// left out, as is everything when the password is empty.
void deriveKeysAhead(const QStringList& paths, const QString& password);

} // namespace kv::db
