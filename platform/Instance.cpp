/*
 * Finds the instance number in the program file's name and builds the database and settings names
 * that belong to it. A caller first checks the outcome of instanceFromProgramName, then passes the
 * number to forInstance, which sends file names through instanceFileName and settings names
 * through instanceName. Nothing is stored between calls.
 */
#include "platform/Instance.h"

#include "platform/GermanFormat.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

namespace kv {

InstanceChoice instanceFromProgramName(const QString& argv0)
{
    QString name = QFileInfo(argv0).fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    // The default rounding mode rounds halves to the even neighbour.
    const double rounded = std::nearbyint(Val(name));
    InstanceChoice c;
    // The range is tested on the double, since converting one that does not fit an int is
    // undefined. 2.5Kalvora rounds to 2 and passes, 40000Kalvora ends here.
    if (!(rounded >= std::numeric_limits<qint16>::min()
          && rounded <= std::numeric_limits<qint16>::max())) {
        c.outcome = InstanceChoice::Outcome::Overflow;
        c.message = QStringLiteral("Überlauf");
        return c;
    }
    c.number = int(rounded);
    // Only the upper end is refused: -1Kalvora stays Ok with number -1. A refused choice still
    // carries its number.
    if (c.number >= 3) {
        c.outcome = InstanceChoice::Outcome::Refused;
        c.message = QStringLiteral("Unzulässiger Dateiname");
    }
    return c;
}

QString instanceName(const QString& base, int n)
{
    if (n == 0 || base.isEmpty())
        return base;
    return base.left(base.size() - 1) + QString::number(n);
}

QString instanceFileName(const QString& fileName, int n)
{
    // Without a dot, or with only a leading one, the whole text counts as the name and there is no
    // extension to spare.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return instanceName(fileName, n);
    return instanceName(fileName.left(dot), n) + fileName.mid(dot);
}

QString instanceModeValueName(int n)
{
    return QStringLiteral("Instanz") + QString::number(n);
}

InstanceNames InstanceNames::forInstance(int n)
{
    InstanceNames r;
    r.instance = n;
    r.DBNameZentral = instanceFileName(QStringLiteral("Zentral.mdb"), n);
    r.DBNameBelegung = instanceFileName(QStringLiteral("Kalvora.mdb"), n);
    r.DBNameBeispiel = instanceFileName(QStringLiteral("Beispiel.mdb"), n);
    r.DBNameLokal = instanceFileName(QStringLiteral("Lokal.mdb"), n);
    r.SchluesselZentral = instanceName(QStringLiteral("Zentral"), n);
    r.SchluesselPfad = instanceName(QStringLiteral("Pfad"), n);
    r.SchluesselBeispielPfad = instanceName(QStringLiteral("BeispielPfad"), n);
    // The link database value is written with a small initial letter in
    // every instance but 0 (the settings store ignores letter case anyway).
    r.SchluesselLokalDB = n == 0 ? QStringLiteral("LokalDB") : instanceName(QStringLiteral("lokalDB"), n);
    r.SchluesselSicherung = instanceName(QStringLiteral("Excel"), n);
    return r;
}

} // namespace kv
