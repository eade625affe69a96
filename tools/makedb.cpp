// kv-makedb <folder>: makes the empty database set the installation delivers:
// Zentral.mdb and Kalvora.mdb with every table of the schema, and
// the link database Lokal.mdb with one link per central and main table, its
// paths still empty (the start road points them at the files the user
// chooses). Kalvora.mdb holds the nationwide public holidays of the years
// around the build, Zentral.mdb the German VAT rates (19 % and 7 %). Existing files of these names in the folder are replaced.
#include "common/Standardwerte.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace kv::db;
namespace schema = kv::schema;

namespace {
constexpr int kFeiertageVon = 2020;
constexpr int kFeiertageBis = 2045;
} // namespace

int main(int argc, char** argv)
{
    // The password is the settings store's installed default: read it from
    // a private, empty settings store so that no user's settings are
    // touched or used.
    QTemporaryDir einstellungen;
    qputenv("XDG_CONFIG_HOME", einstellungen.path().toUtf8());
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kv-makedb <folder>\n");
        return 2;
    }
    const QString ziel = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    try {
        QDir().mkpath(ziel);
        const QString kennwort = kv::databasePassword();
        // Build in a scratch folder, then move into place, so that an
        // interrupted run leaves no half-made file behind.
        QTemporaryDir arbeit(ziel + QStringLiteral("/.makedb-XXXXXX"));
        if (!arbeit.isValid())
            throw std::runtime_error("cannot create a scratch folder");
        const struct {
            schema::DbFile datei;
            QString name;
        } dateien[] = {
            {schema::DbFile::Central, schema::defaultFileName(schema::DbFile::Central)},
            {schema::DbFile::Main, schema::defaultFileName(schema::DbFile::Main)},
            {schema::DbFile::Link, schema::defaultFileName(schema::DbFile::Link)},
        };
        for (const auto& d : dateien) {
            const QString pfad = arbeit.path() + u'/' + d.name;
            DatabasePtr db = schema::createDatabaseFile(d.datei, pfad, kennwort);
            // The plan marks the public holidays from the first day on.
            if (d.datei == schema::DbFile::Main)
                kv::StandardFeiertageSchreiben(*db, kFeiertageVon, kFeiertageBis);
            // A new house starts with today's VAT rates.
            if (d.datei == schema::DbFile::Central)
                kv::StandardSteuersaetzeSchreiben(*db);
            db.reset();
            Workspace::instance().close(pfad);
        }
        for (const auto& d : dateien) {
            const QString fertig = ziel + u'/' + d.name;
            QFile::remove(fertig);
            if (!QFile::rename(arbeit.path() + u'/' + d.name, fertig))
                throw std::runtime_error(("cannot write " + fertig).toStdString());
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "kv-makedb: %s\n", qPrintable(e.description()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv-makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
