#pragma once
// Shared test fixtures for database sets.
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace kvtest {

// A new, empty database set in `ordner`, made from the schema. Making one
// costs seconds (key derivation per file), so the first set of a run for a
// folder is kept aside and copied over that folder's files for every further
// call; the link list names the files in `ordner`, so the copies must go
// back into the same folder.
inline kv::schema::DatabaseSetPaths leererDatenbanksatz(const QString& ordner,
                                                           const QString& kennwort)
{
    static std::map<QString, std::pair<std::unique_ptr<QTemporaryDir>, kv::schema::DatabaseSetPaths>>
        vorlagen;
    kv::db::Workspace::instance().closeAll();
    const QDir o(ordner);
    for (const QString& f : o.entryList({QStringLiteral("*.mdb")}, QDir::Files))
        QFile::remove(o.filePath(f));
    const QString schluessel = o.absolutePath() + u'\n' + kennwort;
    auto it = vorlagen.find(schluessel);
    if (it == vorlagen.end()) {
        const auto pfade = kv::schema::createDatabaseSet(ordner, kennwort);
        kv::db::Workspace::instance().closeAll();
        auto vorlage = std::make_unique<QTemporaryDir>();
        const QDir v(vorlage->path());
        for (const QString& f : o.entryList({QStringLiteral("*.mdb")}, QDir::Files))
            if (!QFile::copy(o.filePath(f), v.filePath(f)))
                throw std::runtime_error("database template could not be kept");
        vorlagen.emplace(schluessel, std::make_pair(std::move(vorlage), pfade));
        return pfade;
    }
    const QDir v(it->second.first->path());
    for (const QString& f : v.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        if (!QFile::copy(v.filePath(f), o.filePath(f)))
            throw std::runtime_error("database template could not be copied");
        QFile::setPermissions(o.filePath(f), QFile::ReadOwner | QFile::WriteOwner);
    }
    return it->second.second;
}

// Writes the settings row `satz` anew with F1, F2, ... from `felder`.
inline void parameterZeile(kv::db::Database& d, const QString& satz, const QList<QVariant>& felder)
{
    d.execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = ?"), {satz});
    QString spalten = QStringLiteral("Satz"), platz = QStringLiteral("?");
    kv::db::Params werte{satz};
    for (int i = 0; i < felder.size(); ++i) {
        spalten += QStringLiteral(", F%1").arg(i + 1);
        platz += QStringLiteral(", ?");
        werte << felder.at(i);
    }
    d.execute(QStringLiteral("INSERT INTO tblParameter (%1) VALUES (%2)").arg(spalten, platz), werte);
}

} // namespace kvtest
