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
// \* Caps, \* FirstCap, \b "before" and \f "after" are honoured.
// IF fields ({IF {MERGEFIELD X} = "Wahr" "then" "else"}) are evaluated:
// operands are nested fields, words or quoted texts, the operators = <> < >
// <= >=, numbers compare as numbers, = and <> take * and ? as wildcards;
// the chosen text keeps its formatting, paragraphs and merge fields.
#include "platform/word/MergeData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// Merges a main document with data. Fails (nothing produced) when the main
// document is no RTF, the data hold no record or lack a field the main
// document uses.
MergeResult mergeDocument(const QByteArray& mainDocument, const MergeData& data);
// The same from files.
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

} // namespace kv
