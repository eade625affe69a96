#pragma once
// Shared test fixtures for database sets.
#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"
#include "schema/KalvoraSchema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace kvtest {

namespace vorlage_detail {

// The temporary folder every test process of a run shares (each one's own
// is private, see the test entry point).
inline QString gemeinsamerTemp()
{
    const QString gemeinsam = qEnvironmentVariable("KV_TEST_GEMEINSAM");
    return gemeinsam.isEmpty() ? QDir::tempPath() : gemeinsam;
}

inline void dateienKopieren(const QDir& von, const QDir& nach, const char* fehler)
{
    for (const QString& f : von.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        if (!QFile::copy(von.filePath(f), nach.filePath(f)))
            throw std::runtime_error(fehler);
        QFile::setPermissions(nach.filePath(f), QFile::ReadOwner | QFile::WriteOwner);
    }
}

// The folder of this test program's template set for `kennwort`, made by
// the first test process that needs it; later processes (ctest runs every
// test in a process of its own) only copy it. The name carries the program
// and its build time, so a rebuilt program with another schema makes its own.
inline QString programmvorlage(const QString& kennwort)
{
    const QFileInfo programm(QCoreApplication::applicationFilePath());
    const auto kurz = [](const QByteArray& daten) {
        return QString::fromLatin1(QCryptographicHash::hash(daten, QCryptographicHash::Sha256).toHex().left(16));
    };
    const QString art = QStringLiteral("kv-testvorlage-")
                        + kurz(programm.absoluteFilePath().toUtf8() + '\n' + kennwort.toUtf8()) + u'-';
    const QString stand = kurz(QByteArray::number(programm.lastModified().toMSecsSinceEpoch()) + '\n'
                               + QByteArray::number(programm.size()));
    const QDir temp(gemeinsamerTemp());
    const QString ziel = temp.filePath(art + stand);
    if (QFileInfo::exists(ziel + QStringLiteral("/fertig")))
        return ziel;
    // Templates of earlier builds of this program go.
    for (const QString& alt : temp.entryList({art + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (alt != art + stand && !alt.contains(QStringLiteral(".neu-")))
            QDir(temp.filePath(alt)).removeRecursively();
    // Made aside and moved into place whole: a process that loses the race
    // to another one throws its own away.
    QTemporaryDir neu(ziel + QStringLiteral(".neu-XXXXXX"));
    neu.setAutoRemove(false);
    kv::schema::createDatabaseSet(neu.path(), kennwort);
    kv::db::Workspace::instance().closeAll();
    // Every copy of a template file carries its salt, so its key is the
    // template's: derived here once, every later test process takes it in
    // instead of deriving it again (the costly part of opening a file).
    {
        const QDir n(neu.path());
        for (const QString& f : n.entryList({QStringLiteral("*.mdb")}, QDir::Files))
            kv::db::derivedKey(n.filePath(f), kennwort.toUtf8());
        QFile schluessel(n.filePath(QStringLiteral("schluessel")));
        if (!schluessel.open(QIODevice::WriteOnly)
            || !schluessel.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
            || schluessel.write(kv::db::derivedKeysExport()) < 0)
            throw std::runtime_error("database template keys could not be kept");
        schluessel.close();
    }
    QFile fertig(neu.path() + QStringLiteral("/fertig"));
    if (!fertig.open(QIODevice::WriteOnly))
        throw std::runtime_error("database template could not be finished");
    fertig.close();
    if (!QDir().rename(neu.path(), ziel))
        QDir(neu.path()).removeRecursively();
    if (!QFileInfo::exists(ziel + QStringLiteral("/fertig")))
        throw std::runtime_error("database template could not be kept");
    return ziel;
}

// The template's keys, taken in once per process and template.
inline void schluesselUebernehmen(const QDir& vorlage)
{
    static QStringList genommen;
    if (genommen.contains(vorlage.path()))
        return;
    genommen.append(vorlage.path());
    QFile schluessel(vorlage.filePath(QStringLiteral("schluessel")));
    if (schluessel.open(QIODevice::ReadOnly))
        kv::db::derivedKeysImport(schluessel.readAll());
}

} // namespace vorlage_detail

// A new, empty database set in `ordner`, made from the schema. Making one
// costs seconds on a busy machine (every file's key is derived when it is
// made), so each test program makes its set once (see programmvorlage) and
// every call copies those files: copies keep the real format, key and
// schema. The link list names its files by absolute path, so a copy in
// another folder gets its links pointed at its own folder (one open of the
// link file); that copy is kept aside for further calls for the same folder
// in this process, which then only copy files.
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
    if (it != vorlagen.end()) {
        vorlage_detail::dateienKopieren(QDir(it->second.first->path()), o, "database template could not be copied");
        return it->second.second;
    }

    const QDir programm(vorlage_detail::programmvorlage(kennwort));
    vorlage_detail::schluesselUebernehmen(programm);
    vorlage_detail::dateienKopieren(programm, o, "database template could not be copied");
    const kv::schema::DatabaseSetNames namen;
    kv::schema::DatabaseSetPaths pfade;
    pfade.central = o.filePath(namen.central);
    pfade.main = o.filePath(namen.main);
    pfade.link = o.filePath(namen.link);
    pfade.sample = o.filePath(namen.sample);
    pfade.holiday = o.filePath(namen.holiday);
    {
        // The links as making the set here would have written them.
        auto link = kv::db::Workspace::instance().openDatabase(pfade.link, kennwort);
        QList<std::pair<qint64, QString>> pfadeAlt;
        for (auto rs = link->openRecordset(QStringLiteral("SELECT rowid, Path FROM main.kvLinks")); !rs.eof();
             rs.moveNext())
            pfadeAlt.append({rs.field(0).toLongLong(), rs.field(1).toString()});
        for (const auto& [zeile, alt] : pfadeAlt)
            link->execute(QStringLiteral("UPDATE main.kvLinks SET Path = ? WHERE rowid = ?"),
                          {QFileInfo(o.filePath(QFileInfo(alt).fileName())).absoluteFilePath(), zeile});
    }
    kv::db::Workspace::instance().closeAll();

    auto kopie = std::make_unique<QTemporaryDir>();
    vorlage_detail::dateienKopieren(o, QDir(kopie->path()), "database template could not be kept");
    vorlagen.emplace(schluessel, std::make_pair(std::move(kopie), pfade));
    return pfade;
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
