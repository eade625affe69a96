#include "common/clsDateien.h"

#include "common/Datensicherung.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kv {

clsDateien& DateienGlobal()
{
    static clsDateien dateien;
    return dateien;
}

QString clsDateien::Ordner(const QString& PfadZielDS, const QString& WordODerDB)
{
    const QString pfad = PfadZielDS + WordODerDB + Jetzt().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
    if (QFileInfo::exists(pfad)) {
        FehlerMelden(QStringLiteral("Der Sicherungsordner '%1' ist bereits vorhanden.").arg(pfad));
        return QString();
    }
    QDir().mkdir(pfad);
    if (!QFileInfo(pfad).isDir()) {
        MsgBox(QStringLiteral("Der Ordner '%1' wurde nicht angelegt.").arg(pfad), MsgButtons::OK);
        return QString();
    }
    return pfad + u'/';
}

bool clsDateien::OrdnerLoeschen(const QString& SOrdner)
{
    if (SOrdner.isEmpty())
        return false;
    QString ordner = SOrdner;
    if (!ordner.endsWith(u'/'))
        ordner += u'/';
    QDir d(ordner);
    if (!d.exists())
        return true;
    for (const QString& f : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        d.remove(f);
    DoEvents();
    return QDir().rmdir(ordner);
}

bool clsDateien::LeereSichOrdnerLoeschen()
{
    QString stamm;
    try {
        stamm = SicherungsStamm();
    } catch (const std::exception&) {
        return false;
    }
    QDir root(stamm);
    if (!root.exists())
        return false;
    static const QRegularExpression name(
        QStringLiteral("^(DB|WO)\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}$"));
    for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!name.match(sub).hasMatch())
            continue;
        QDir d(root.filePath(sub));
        const QStringList alles = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const bool nurSperrdateien = std::all_of(alles.cbegin(), alles.cend(), [&](const QString& f) {
            return f.endsWith(QLatin1String(".ldb"), Qt::CaseInsensitive) && QFileInfo(d.filePath(f)).isFile();
        });
        if (!nurSperrdateien)
            continue;
        for (const QString& f : alles)
            d.remove(f);
        root.rmdir(sub);
    }
    return true;
}

} // namespace kv
