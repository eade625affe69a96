#pragma once
// The mail merge that stands in for the word processor's: an RTF main
// document with MERGEFIELD fields and a merge data file give one merged RTF
// document.
//
// The main document states its type in its mail-merge group the way RTF
// does ({\*\mailmerge\mmmaintypeletters ...} or \mmmaintypecatalog):
// - letters: one copy of the body per data record, each on a new page;
// - catalogue (directory): the body repeated per record without breaks, for
//   lists whose rows are records.
// A document without a mail-merge group counts as letters.
//
// Every field {\field{\*\fldinst MERGEFIELD Name ...}{\fldrslt ...}} is
// replaced by the record's value (escaped for RTF; character formatting of
// the field result is kept). Field names are matched without regard to
// letter case. A main document using a name the data file does not have is
// not merged: the names are listed in MergeResult::unknownFields. The switches \* Upper, \* Lower,
// \* Caps, \* FirstCap, \b "before" and \f "after" are honoured, and the
// number picture \# "#.##0,00" (decimals after the comma, grouping when a
// point stands before it) formats a value that is a German number.
// IF fields ({IF {MERGEFIELD X} = "Wahr" "then" "else"}) are evaluated:
// operands are nested fields, words or quoted texts, the operators = <> < >
// <= >=, numbers compare as numbers, = and <> take * and ? as wildcards;
// the chosen text keeps its formatting, paragraphs and merge fields.
// INCLUDETEXT "name" fields are replaced by the merged body of the named
// document when the caller passes an IncludeResolver (a table document that
// is itself a catalogue over its own data file: the table of a letter
// repeated per record of a second data file). Without one they stay as
// they are.
#include "platform/word/MergeData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

enum class MergeType { Letters, Catalogue };

struct MainDocumentInfo {
    bool ok = false;
    QString error;
    MergeType type = MergeType::Letters;
    QString dataSource;   // {\*\mmdatasource ...} when the document names one
    QStringList fields;   // MERGEFIELD names in the order they appear
};

// What a main document is: type, named data source and fields.
MainDocumentInfo inspectMainDocument(const QByteArray& rtf);

struct MergeResult {
    bool ok = false;
    QString error;        // German description when !ok
    QByteArray rtf;       // the merged document
    int records = 0;
    QStringList unknownFields;
};

// The text an INCLUDETEXT field stands for: RTF body content (no header).
struct IncludedText {
    bool ok = false;
    QByteArray body;
    QString error;
};
using IncludeResolver = std::function<IncludedText(const QString& name)>;

// Merges a main document with data. Fails (nothing produced) when the main
// document is no RTF, the data hold no record or lack a field the main
// document uses, or an included document cannot be merged.
MergeResult mergeDocument(const QByteArray& mainDocument, const MergeData& data,
                          const IncludeResolver& includes = {});
// Only the merged body (every record, without the header and the outer
// braces), for placing into another document.
MergeResult mergeBody(const QByteArray& mainDocument, const MergeData& data);
// Included documents from a folder: the last part of the field's name is a
// file of that folder (never one elsewhere); a document naming a data
// source ({\*\mmdatasource ReDetail.rtf}) is merged with that file of the
// folder, one without fields is taken as it is. Every document of one
// family must share the letter's font and colour tables. A document with
// fields that names no data source (the update tool takes it out) is merged
// with defaultDataSource of the folder when the caller names one.
IncludeResolver includesFromFolder(const QString& folder, const QString& defaultDataSource = QString());
// The same from files; included documents from the main document's folder.
MergeResult mergeFiles(const QString& mainDocumentPath, const QString& dataPath);

// A name that is a valid file name on every system the documents may travel
// to: '/', '\' and the other reserved characters and control characters
// become '_', blanks and dots at the ends are dropped; an empty result is
// "Dokument".
QString safeFileName(const QString& name);

// Saves bytes as a new file in the folder under the safe form of baseName
// with the suffix (".doc"); when that name is taken, " (2)", " (3)" ... are
// added: an earlier document is never replaced. Returns the path, or the
// empty text on failure (with a German description).
QString saveNewDocument(const QString& folder, const QString& baseName, const QString& suffix,
                        const QByteArray& bytes, QString* error = nullptr);

// Saves bytes in the folder under the safe form of baseName with the suffix,
// replacing a document of that name whole (written beside it and renamed
// over it, so a failed save leaves the earlier one as it was; a link of that
// name is replaced, never written through). Returns the path, or the empty
// text on failure (with a German description).
QString replaceDocument(const QString& folder, const QString& baseName, const QString& suffix,
                        const QByteArray& bytes, QString* error = nullptr);

} // namespace kv
