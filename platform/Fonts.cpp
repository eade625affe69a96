/*
 * Turns a Windows font name into a QFont: a table sorts the name into sans, serif or mono, and the
 * first installed family listed for that kind is used.
 */
#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace kv {

namespace {

enum class Kind { Sans, Serif, Mono };

Kind kindOf(const QString& windowsName)
{
    static const QHash<QString, Kind> kinds = {
        {QStringLiteral("ms sans serif"), Kind::Sans},
        {QStringLiteral("microsoft sans serif"), Kind::Sans},
        {QStringLiteral("small fonts"), Kind::Sans},
        {QStringLiteral("system"), Kind::Sans},
        {QStringLiteral("arial"), Kind::Sans},
        {QStringLiteral("tahoma"), Kind::Sans},
        {QStringLiteral("verdana"), Kind::Sans},
        {QStringLiteral("ms serif"), Kind::Serif},
        {QStringLiteral("times new roman"), Kind::Serif},
        {QStringLiteral("times"), Kind::Serif},
        {QStringLiteral("courier new"), Kind::Mono},
        {QStringLiteral("courier"), Kind::Mono},
        {QStringLiteral("fixedsys"), Kind::Mono},
    };
    // The keys are lower case, so the name is trimmed and lowered before the lookup.
    return kinds.value(windowsName.trimmed().toLower(), Kind::Sans);
}

QString firstInstalled(const QStringList& candidates)
{
    // Needs a running QGuiApplication, as Qt's font database does.
    const QStringList installed = QFontDatabase::families();
    for (const QString& c : candidates)
        if (installed.contains(c, Qt::CaseInsensitive))
            return c;
    // With none installed the last name is returned all the same, and Qt substitutes a font for
    // it. The list must not be empty.
    return candidates.last();
}

} // namespace

QString fontFamilyFor(const QString& windowsName)
{
    switch (kindOf(windowsName)) {
    case Kind::Serif:
        return firstInstalled({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    case Kind::Mono:
        return firstInstalled({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    case Kind::Sans:
        break;
    }
    return firstInstalled({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont windowsFont(const QString& windowsName, double pointSize, bool bold, bool italic)
{
    QFont f(fontFamilyFor(windowsName));
    // Qt accepts only sizes above 0; otherwise the font keeps its default size.
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace kv
