#include "platform/word/MergeData.h"

#include "platform/word/Rtf.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace kv {

int MergeData::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

QString decode(const QByteArray& raw)
{
    QByteArray bytes = raw;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(bytes.size());
    for (char c : std::as_const(bytes))
        text += rtf::fromCp1252((unsigned char)c);
    return text;
}

} // namespace

MergeDataResult parseMergeData(const QByteArray& bytes)
{
    MergeDataResult r;
    const QString text = decode(bytes);

    QList<QStringList> lines;
    QStringList record;
    QString value;
    bool inQuote = false;
    bool valueStarted = false; // something of the current value was read
    bool recordOpen = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (inQuote) {
            if (c == u'"') {
                inQuote = false;
            } else if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') {
                // CR LF inside a value is one line break
            } else {
                value += c;
            }
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            record.append(value);
            lines.append(record);
            record.clear();
            value.clear();
            valueStarted = false;
            recordOpen = false;
            continue;
        }
        recordOpen = true;
        if (c == u';') {
            record.append(value);
            value.clear();
            valueStarted = false;
        } else if (c == u'"' && !valueStarted) {
            inQuote = true;
            valueStarted = true;
        } else {
            value += c;
            valueStarted = true;
        }
    }
    if (inQuote || recordOpen) {
        r.error = QStringLiteral("Die Datenquelle ist unvollständig: "
                                 "der letzte Datensatz ist nicht abgeschlossen.");
        return r;
    }
    // Lines without any content (a trailing blank line) are no records.
    lines.removeIf([](const QStringList& l) { return l.size() == 1 && l.front().isEmpty(); });
    if (lines.isEmpty()) {
        r.error = QStringLiteral("Die Datenquelle enthält keine Feldnamen.");
        return r;
    }
    r.data.fields = lines.takeFirst();
    const int width = int(r.data.fields.size());
    for (QStringList& l : lines) {
        while (l.size() < width)
            l.append(QString());
        if (l.size() > width)
            l.resize(width);
        r.data.records.append(l);
    }
    r.ok = true;
    return r;
}

MergeDataResult readMergeData(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        MergeDataResult r;
        r.error = QFileInfo::exists(path)
            ? QStringLiteral("Die Datenquelle %1 kann nicht gelesen werden.").arg(path)
            : QStringLiteral("Die Datenquelle %1 wurde nicht gefunden.").arg(path);
        return r;
    }
    return parseMergeData(f.readAll());
}

bool writeMergeDataFile(const QString& path, const QString& text, QString* error)
{
    QSaveFile f(path);
    const QByteArray bytes = text.toUtf8();
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    if (ok)
        return true;
    if (error)
        *error = QStringLiteral("Die Datenquelle %1 konnte nicht geschrieben werden: %2")
                     .arg(path, f.errorString());
    // Never leave the previous run's data where the next merge would take it.
    QFile::remove(path);
    return false;
}

QString mergeQuoted(const QString& value)
{
    return u'"' + value + u'"';
}

} // namespace kv
