#pragma once
// Merge data files: the ';'-separated text files the programs write for the
// main documents. Line 1 holds the field names, every further line one data
// record; lines end in CR LF (a single LF is taken too); a value that starts
// with a double quote runs to the next double quote and may span lines (its
// line breaks are kept as "\n"). Files are UTF-8 (a byte-order mark is
// skipped; a file that is not valid UTF-8 is read as Windows-1252, the code
// page of files written by older versions).
//
// A file is complete only when its last line ends with a line break and no
// quoted value is left open: a file cut short while it was written is
// refused, so that no document is ever made from half a record.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

struct MergeData {
    QStringList fields;          // names as written, quotes removed
    QList<QStringList> records;  // each padded or cut to the number of fields

    // Index of a field, letter case ignored (as the word processor matches
    // merge fields); -1 when there is none.
    int fieldIndex(const QString& name) const;
};

struct MergeDataResult {
    bool ok = false;
    QString error;   // German description when !ok
    MergeData data;
};

MergeDataResult parseMergeData(const QByteArray& bytes);
MergeDataResult readMergeData(const QString& path);

// Writes a merge data file (text as built by the caller: header line, data
// lines, each ending in CR LF) as UTF-8. The file is replaced as a whole or
// not at all; when writing fails, an older file of that name is deleted too,
// so that it cannot be merged in place of the new data. False on failure,
// with a German description.
bool writeMergeDataFile(const QString& path, const QString& text, QString* error = nullptr);

// A value in double quotes, as the writers enclose free texts.
QString mergeQuoted(const QString& value);

} // namespace kv
