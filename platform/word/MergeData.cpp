/*
 * Turns the text of a semicolon-separated data source into field names and records, and produces
 * such text and files for a later merge. Reading goes from file bytes through decoding to a
 * character-by-character scan, after which the first line read becomes the field names and the
 * others must match it in width. Failures come back as a German message in the result instead of
 * an exception. The writing half is made of small text builders whose quoting mirrors what the
 * scan undoes, plus a file writer that replaces its target whole.
 */
#include "platform/word/MergeData.h"

#include "platform/word/Rtf.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace kv {

int MergeData::fieldIndex(const QString& name) const
{
    // With names that differ only in letter case, the leftmost column wins; the later one cannot
    // be reached by name.
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// Tries UTF-8 first and falls back to Windows-1252 for the whole text on a single invalid
// sequence. The byte E4 before a plain letter, for instance, is invalid UTF-8 and so becomes "ä".
QString decode(const QByteArray& raw)
{
    QByteArray bytes = raw;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder hands back a lazy proxy; assigning it to a QString runs the conversion.
    // hasError() means something only after that, so don't turn the type into auto.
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

MergeDataResult parseMergeData(const QByteArray& bytes, const QString& name)
{
    MergeDataResult r;
    const QString text = decode(bytes);
    const QString quelle = name.isEmpty() ? QStringLiteral("Die Datenquelle")
                                          : QStringLiteral("Die Datenquelle %1").arg(name);
    // Empties the data again, so a failure halfway through the records doesn't hand out the ones
    // already moved in.
    auto fail = [&](const QString& why) {
        r.error = QStringLiteral("%1 ist fehlerhaft: %2").arg(quelle, why);
        r.data = MergeData();
        return r;
    };

    struct Line {
        int number;          // line of the file where the record starts
        QStringList values;
    };
    QList<Line> lines;
    QStringList record;
    QString value;
    int lineNo = 1;          // current line of the file
    int recordLine = 1;      // line where the current record started
    int quoteLine = 0;       // line where the open quoted value started
    bool inQuote = false;
    bool afterQuote = false; // a quoted value just closed: only ';' or a line break may follow
    bool valueStarted = false;
    bool recordOpen = false; // something of the current line was read
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const bool lineBreak = c == u'\r' || c == u'\n';
        // CR LF counts as one break; without this look-ahead line numbers in messages would double
        // and quoted breaks would become two.
        const bool crlf = c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n';
        if (inQuote) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    value += c; // "" inside quotes is one quote
                    ++i;
                } else {
                    inQuote = false;
                    afterQuote = true;
                }
                continue;
            }
            // A break inside quotes belongs to the value and is stored as a single LF, whatever
            // the file used. Only lineNo advances; recordLine stays at the line where the record
            // began.
            if (lineBreak) {
                if (crlf)
                    ++i;
                ++lineNo;
                value += u'\n';
                continue;
            }
            value += c;
            continue;
        }
        if (lineBreak) {
            if (crlf)
                ++i;
            // Blank lines leave recordOpen false and are skipped. The last value has no semicolon
            // after it, so it is appended here: "a;" gives two values, the second empty.
            if (recordOpen) {
                record.append(value);
                lines.append({recordLine, record});
            }
            record.clear();
            value.clear();
            valueStarted = afterQuote = recordOpen = false;
            recordLine = ++lineNo;
            continue;
        }
        recordOpen = true;
        if (c == u';') {
            record.append(value);
            value.clear();
            valueStarted = afterQuote = false;
        } else if (afterQuote) {
            return fail(QStringLiteral("In Zeile %1 folgt auf das schließende Anführungszeichen "
                                       "eines Werts kein Semikolon (ein Anführungszeichen ist "
                                       "nicht richtig gesetzt).")
                            .arg(quoteLine));
        } else if (c == u'"' && !valueStarted) {
            // A quote opens a quoted value only as its first character. Later ones are plain text,
            // so 5" stays as it is, and so does a quote after a leading blank.
            inQuote = true;
            valueStarted = true;
            quoteLine = lineNo;
        } else {
            value += c;
            valueStarted = true;
        }
    }
    if (inQuote) {
        r.error = QStringLiteral("%1 ist unvollständig: das Anführungszeichen in Zeile %2 wird "
                                 "nicht geschlossen.")
                      .arg(quelle)
                      .arg(quoteLine);
        return r;
    }
    // The last record must end with a line break: "A;B" CR LF "1;2" without a final break is
    // refused, which catches a file cut off while being written.
    if (recordOpen) {
        r.error = QStringLiteral("%1 ist unvollständig: der letzte Datensatz ist nicht "
                                 "abgeschlossen.")
                      .arg(quelle);
        return r;
    }
    if (lines.isEmpty()) {
        r.error = QStringLiteral("%1 enthält keine Feldnamen.").arg(quelle);
        return r;
    }
    // A file with only the field names passes and yields zero records, so callers must check for
    // that themselves.
    r.data.fields = lines.takeFirst().values;
    const qsizetype width = r.data.fields.size();
    for (Line& l : lines) {
        if (l.values.size() != width)
            return fail(QStringLiteral("Zeile %1 enthält %2 %3, die Kopfzeile aber %4 "
                                       "Feldnamen.")
                            .arg(l.number)
                            .arg(l.values.size())
                            .arg(l.values.size() == 1 ? QStringLiteral("Wert") : QStringLiteral("Werte"))
                            .arg(width));
        r.data.records.append(std::move(l.values));
    }
    r.ok = true;
    return r;
}

MergeDataResult readMergeData(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        MergeDataResult r;
        // The existence check only picks the message; the failed open has already decided the
        // outcome.
        r.error = QFileInfo::exists(path)
            ? QStringLiteral("Die Datenquelle %1 kann nicht gelesen werden.").arg(path)
            : QStringLiteral("Die Datenquelle %1 wurde nicht gefunden.").arg(path);
        return r;
    }
    return parseMergeData(f.readAll(), path);
}

bool writeMergeDataFile(const QString& path, const QString& text, QString* error)
{
    const QByteArray bytes = text.toUtf8();
    // A file that holds these very bytes already is left as it is: writing
    // it again would cost a sync to disk and change nothing.
    const QFileInfo vorhanden(path);
    // Comparing sizes first avoids reading a file that cannot be equal.
    if (vorhanden.isFile() && vorhanden.size() == bytes.size()) {
        QFile alt(path);
        if (alt.open(QIODevice::ReadOnly) && alt.readAll() == bytes)
            return true;
    }
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and renames it over the target in commit(). If opening
    // or writing fails, commit() is never reached and the temporary file is discarded.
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
    QString v = value;
    v.replace(u'"', QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

// Quotes only values the parser would otherwise split or misread: a;b becomes "a;b", while plain
// text passes unchanged.
QString mergeValue(const QString& value)
{
    for (const QChar c : value)
        if (c == u';' || c == u'\r' || c == u'\n' || c == u'"')
            return mergeQuoted(value);
    return value;
}

QString mergeBool(bool value)
{
    return value ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
}

// Gives plain digits without grouping in any locale, such as 1234567; grouping is left to a number
// picture in the main document.
QString mergeWhole(qint64 value)
{
    return QString::number(value);
}

// Each line gets its break, the last one too, because parseMergeData refuses a final record
// without one.
QString mergeLines(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return text;
}

// Splits at each ~ without regard to quotes, so no value may contain one. "A;B~1;2~~3;4~" gives
// the lines A;B, 1;2 and 3;4.
QString mergeTildeRecords(const QString& text, bool dropBlank)
{
    const QStringList teile = text.split(u'~');
    // The first part is kept even when empty or blank, since it holds the place of the field
    // names; dropping it would turn the first record into the header.
    QStringList zeilen{teile.first()};
    for (qsizetype i = 1; i < teile.size(); ++i) {
        const QString& t = teile.at(i);
        if (t.isEmpty() || (dropBlank && t.count(u' ') == t.size()))
            continue;
        zeilen.append(t);
    }
    return mergeLines(zeilen);
}

// Header and record share one physical line here, each closed by ~: "A;B" and "1;2" give A;B~1;2~
// and a line break. parseMergeData does not treat ~ as a separator.
QString mergeOneLine(const QString& header, const QString& record)
{
    return header + u'~' + record + QStringLiteral("~\r\n");
}

} // namespace kv
