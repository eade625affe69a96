// kv-makefeiertag <postcode file> <Feiertag.mdb>: makes the holiday database
// the installation delivers (no password): the schema's holiday tables, and
// tbPLZ filled from the readable postcode file data/plz.txt (one "PLZ;Ort" a
// line, "#" starts a comment line). An existing file of that name is
// replaced; the file is built beside it and moved into place, so that an
// interrupted run leaves no half-made file behind.
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <stdexcept>

using namespace kv::db;
namespace schema = kv::schema;

namespace {

struct PlzZeile {
    QString plz;
    QString ort;
};

// The entries of the postcode file; a line without a postcode or a town
// stops the build with its line number.
QList<PlzZeile> postleitzahlenLesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("cannot read " + pfad).toStdString());
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QList<PlzZeile> zeilen;
    int nummer = 0;
    while (!in.atEnd()) {
        const QString zeile = in.readLine().trimmed();
        ++nummer;
        if (zeile.isEmpty() || zeile.startsWith(u'#'))
            continue;
        const qsizetype trenner = zeile.indexOf(u';');
        const QString plz = zeile.left(trenner).trimmed();
        const QString ort = trenner < 0 ? QString() : zeile.mid(trenner + 1).trimmed();
        if (plz.isEmpty() || ort.isEmpty())
            throw std::runtime_error(QStringLiteral("%1:%2: expected PLZ;Ort").arg(pfad).arg(nummer).toStdString());
        zeilen.push_back({plz, ort});
    }
    return zeilen;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kv-makefeiertag <postcode file> <Feiertag.mdb>\n");
        return 2;
    }
    const QString quelle = QString::fromLocal8Bit(argv[1]);
    const QString fertig = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    try {
        const QList<PlzZeile> zeilen = postleitzahlenLesen(quelle);
        const QString ordner = QFileInfo(fertig).absolutePath();
        QDir().mkpath(ordner);
        QTemporaryDir arbeit(ordner + QStringLiteral("/.makefeiertag-XXXXXX"));
        if (!arbeit.isValid())
            throw std::runtime_error("cannot create a scratch folder");
        const QString pfad = arbeit.path() + QStringLiteral("/Feiertag.mdb");
        {
            DatabasePtr db = schema::createDatabaseFile(schema::DbFile::Holiday, pfad, QString());
            Transaction t(*db);
            for (const PlzZeile& z : zeilen)
                db->execute(QStringLiteral("INSERT INTO tbPLZ (PLZ, Ort) VALUES (?, ?)"), {z.plz, z.ort});
            t.commit();
            db.reset();
            Workspace::instance().close(pfad);
        }
        QFile::remove(fertig);
        if (!QFile::rename(pfad, fertig))
            throw std::runtime_error(("cannot write " + fertig).toStdString());
    } catch (const DbError& e) {
        std::fprintf(stderr, "kv-makefeiertag: %s\n", qPrintable(e.description()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv-makefeiertag: %s\n", e.what());
        return 1;
    }
    return 0;
}
