#pragma once
// Merge data files: the ';'-separated text files the programs write for the
// main documents. Line 1 holds the field names, every further line one data
// record; lines end in CR LF (a single LF is taken too); a value that starts
// with a double quote runs to the next lone double quote and may span lines
// (its line breaks are kept as "\n"; "" inside it is one quote). Files are
// UTF-8 (a byte-order mark is skipped; a file that is not valid UTF-8 is read
// as Windows-1252, the code page of files written by older versions). Empty
// lines are skipped.
//
// The reader is strict, so that a damaged file never becomes a letter with
// shifted or missing values: every record has exactly as many values as the
// header has names, a closing quote is followed by ';' or the line break,
// and a file is complete only when its last line ends with a line break and
// no quoted value is left open (a file cut short while it was written). Any
// other file is refused with a German description naming the line.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

struct MergeData {
    QStringList fields;          // names as written, quotes removed
    QList<QStringList> records;  // each with exactly fields.size() values

    // Index of a field, letter case ignored (as the word processor matches
    // merge fields); -1 when there is none.
    int fieldIndex(const QString& name) const;
};

struct MergeDataResult {
    bool ok = false;
    QString error;   // German description when !ok
    MergeData data;
};

// name (the file's path) is named in the description of a refused file.
MergeDataResult parseMergeData(const QByteArray& bytes, const QString& name = QString());
MergeDataResult readMergeData(const QString& path);

// Writes a merge data file (text as built by the caller: header line, data
// lines, each ending in CR LF) as UTF-8. The file is replaced as a whole or
// not at all; when writing fails, an older file of that name is deleted too,
// so that it cannot be merged in place of the new data. A file that holds
// exactly this text already is left untouched. False on failure, with a
// German description.
bool writeMergeDataFile(const QString& path, const QString& text, QString* error = nullptr);

// A value in double quotes, as the writers enclose free texts; a quote in the
// value is doubled.
QString mergeQuoted(const QString& value);

// A value of a field the writer does not always quote: as it is, or quoted
// (mergeQuoted) when it holds ';', a line break or a double quote, which
// would otherwise end it or shift every later field.
QString mergeValue(const QString& value);

// The value forms every writer uses: the yes/no words the main documents
// test ("Wahr"/"Falsch"), whole numbers as plain digits.
QString mergeBool(bool value);
QString mergeWhole(qint64 value);

// The file text of the writing styles, each line ended by CR LF:
// - mergeLines: the header and the records one per line (the header and a
//   record written line by line or as one text give the same file);
// - mergeTildeRecords: one text of records, each ended by '~': the header
//   (element 0) always, every further element only when it is not empty
//   (dropBlank: nor made only of blanks); elements are written unchanged, a
//   text without a final '~' still gives its last record;
// - mergeOneLine: the header and one record on a single line, each ended
//   by '~'.
QString mergeLines(const QStringList& lines);
QString mergeTildeRecords(const QString& text, bool dropBlank);
QString mergeOneLine(const QString& header, const QString& record);

} // namespace kv
