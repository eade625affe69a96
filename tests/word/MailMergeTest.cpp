// The merge layer: reading merge data files, merging RTF main documents,
// RTF escaping, safe and never-overwriting document names, the word
// processor search.
#include "tests/word/RtfText.h"

#include "platform/word/DocumentOutput.h"
#include "platform/word/MailMerge.h"
#include "platform/word/MergeData.h"
#include "platform/word/Rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// A main document as a word processor writes it: header tables, the
// mail-merge group, fields with formatting in their result.
QByteArray mainDocument(const char* type = "\\mmmaintypeletters")
{
    // The type control word goes unchanged into the mail-merge group, so a caller passes it with
    // its backslash. The fields differ on purpose: one instruction sits in its own group, one name
    // is quoted, one carries \b with text for the front, and one has an umlaut written as \'e4.
    // zimmernummer is in lower case here while the data says Zimmernummer, so each merge with both
    // also checks that letter case is ignored.
    return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                      "{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\r\n"
                      "{\\*\\mailmerge") + type + "\\mmdatatypefile{\\*\\mmdatasource Rechn.doc}}\r\n"
           "\\paperw11906\\paperh16838\r\n"
           "\\sectd\\pard\\plain\\f0\\fs22 Sehr geehrte{\\field{\\*\\fldinst { MERGEFIELD Anrede }}"
           "{\\fldrslt {\\b \\'abAnrede\\'bb}}} {\\field{\\*\\fldinst MERGEFIELD \"Nachname\" "
           "\\\\* MERGEFORMAT}{\\fldrslt \\'abNachname\\'bb}},\\par\r\n"
           "Betrag: {\\field{\\*\\fldinst MERGEFIELD GesamtPreis \\\\b \"EUR \"}{\\fldrslt x}}\\par\r\n"
           "Zimmer {\\field{\\*\\fldinst MERGEFIELD zimmernummer}{\\fldrslt x}}, "
           "G\\'e4ste {\\field{\\*\\fldinst MERGEFIELD AnzahlG\\'e4ste}{\\fldrslt x}}\\par\r\n}";
}

// Each record must give its five values in the order of these fields; the merge finds them by
// position.
MergeData data(const QList<QStringList>& records)
{
    MergeData d;
    d.fields = {"Anrede", "Nachname", "GesamtPreis", "Zimmernummer", "AnzahlGäste"};
    d.records = records;
    return d;
}

} // namespace

// Every case must be read without error. The fine distinctions are that a line of separators alone
// is a record of empty values while an empty line is none, and that a quote counts as a delimiter
// only at the start of a value: 5" stays as it is.
TEST(MergeDataFile, ReadsHeaderRecordsAndQuotedValues)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList fields;
        QList<QStringList> records;
    };
    // A line break inside a quoted value arrives as a single \n, even where the file has CR LF.
    const QList<Case> cases = {
        {"CR LF, two records", "A;B\r\n1;2\r\n3;4\r\n", {"A", "B"}, {{"1", "2"}, {"3", "4"}}},
        {"bare LF", "A;B\n1;2\n", {"A", "B"}, {{"1", "2"}}},
        {"quoted names", "\"A\";B\r\nx;y\r\n", {"A", "B"}, {{"x", "y"}}},
        {"quoted value spans lines", "A;B;C\r\n1;\"zwei\r\nZeilen\";3\r\n", {"A", "B", "C"},
         {{"1", "zwei\nZeilen", "3"}}},
        {"empty quoted value", "A;B\r\n\"\";\"\"\r\n", {"A", "B"}, {{"", ""}}},
        {"separators only", "A;B;C\r\n;;\r\n", {"A", "B", "C"}, {{"", "", ""}}},
        {"doubled quote in a quoted value", "A;B\r\n\"Haus \"\"See\"\"\";x\r\n", {"A", "B"},
         {{"Haus \"See\"", "x"}}},
        {"quote inside an unquoted value", "A;B\r\n5\";x\r\n", {"A", "B"}, {{"5\"", "x"}}},
        {"empty lines skipped", "A;B\r\n\r\n1;2\r\n\r\n", {"A", "B"}, {{"1", "2"}}},
        {"header only", "A;B\r\n", {"A", "B"}, {}},
        {"UTF-8 with BOM", "\xEF\xBB\xBFName\r\n\xC5\x81ukasz M\xC3\xBCller \xE2\x82\xAC\r\n",
         {"Name"}, {{QString::fromUtf8("Łukasz Müller €")}}},
        {"older Windows-1252 file", "GrußformelAbs\r\nM\xFCller \x80\r\n",
         {QString::fromUtf8("GrußformelAbs")}, {{QString::fromUtf8("Müller €")}}},
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.bytes;
        // The literal holds ß as two UTF-8 bytes, which are exchanged here for the one byte DF. It
        // cannot be written as an escape in the table, because the f that follows would be taken
        // as a further hex digit. The bytes are then no valid UTF-8, and the reader has to fall
        // back to Windows-1252, where FC is ü and 80 is €.
        if (QByteArray(c.what) == "older Windows-1252 file")
            bytes.replace("Gru\xC3\x9F", "Gru\xDF");
        const MergeDataResult r = parseMergeData(bytes);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error.toStdString();
        EXPECT_EQ(r.data.fields, c.fields) << c.what;
        EXPECT_EQ(r.data.records, c.records) << c.what;
    }
}

// A damaged file must give no records at all rather than the ones read so far, and the message has
// to name the file and, where a line is at fault, its number.
TEST(MergeDataFile, RefusesAFileCutShortOrDamagedNamingTheLine)
{
    struct Case {
        QByteArray bytes;
        QString error; // part of the German description; empty: only refused
    };
    const QList<Case> cases = {
        {"A;B\r\n1;2", "nicht abgeschlossen"},
        {"A;B\r\n1;\"offen\r\n", "Anführungszeichen in Zeile 2 wird nicht geschlossen"},
        {"", "keine Feldnamen"},
        {"\r\n", "keine Feldnamen"},
        // One unquoted ';' too many would shift every later field.
        {"A;B;C\r\n1;2;3\r\nPension; Seeblick;2;3\r\n", "Zeile 3 enthält 4 Werte, die Kopfzeile aber 3"},
        {"A;B;C\r\n1\r\n", "Zeile 2 enthält 1 Wert, die Kopfzeile aber 3 Feldnamen."},
        {"A\r\n1;2\r\n", "Zeile 2 enthält 2 Werte, die Kopfzeile aber 1 Feldnamen."},
        // A quote left open in the middle swallows the values after it.
        {"A;B;C\r\n1;\"offen;3\r\n4;\"5\";6\r\n", "In Zeile 2 folgt auf das schließende"},
        {"A;B\r\n\"x\"y;2\r\n", "In Zeile 2"},
        // A quoted value spanning lines counts the lines of the file.
        {"A;B\r\n\"a\r\nb\";1\r\n2\r\n", "Zeile 4 enthält 1 Wert,"},
    };
    for (const Case& c : cases) {
        // The path is only a label for the message here; the bytes are handed over directly.
        const MergeDataResult r = parseMergeData(c.bytes, "/tmp/Best.doc");
        EXPECT_FALSE(r.ok) << c.bytes.toStdString();
        EXPECT_TRUE(r.error.contains(c.error)) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains("/tmp/Best.doc")) << r.error.toStdString();
        EXPECT_TRUE(r.data.records.isEmpty());
    }
}

// The values are those that break a naive writer: quotes, a separator, a lone quote, nothing at
// all and a line break. Both writers have to bring them back unchanged.
TEST(MergeDataFile, QuotedValuesRoundTripThroughTheWriter)
{
    const QStringList values = {"Haus \"Seeblick\"", "a;b", "\"", "", "Zeile 1\nZeile 2"};
    QStringList quoted;
    for (const QString& v : values)
        quoted.append(mergeQuoted(v));
    // Five names for five values, since a record whose count differs from the header is refused.
    const QByteArray bytes = ("A;B;C;D;E\r\n" + quoted.join(u';') + "\r\n").toUtf8();
    const MergeDataResult r = parseMergeData(bytes);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.data.records, QList<QStringList>{values});

    // Fields a writer does not always quote: plain text stays as it is, a
    // value that would end the field or the record is quoted.
    EXPECT_EQ(mergeValue("Haus Seeblick"), "Haus Seeblick");
    // An empty value may stay unquoted, as the reader takes nothing between two separators as an
    // empty value.
    EXPECT_EQ(mergeValue(""), "");
    QStringList unquoted;
    for (const QString& v : values)
        unquoted.append(mergeValue(v));
    const MergeDataResult u = parseMergeData(("A;B;C;D;E\r\n" + unquoted.join(u';') + "\r\n").toUtf8());
    ASSERT_TRUE(u.ok) << u.error.toStdString();
    EXPECT_EQ(u.data.records, QList<QStringList>{values});
}

// Goes through a real file, so encoding and decoding are checked together: Ł does not exist in
// Windows-1252 and survives only as UTF-8.
TEST(MergeDataFile, WritesUtf8AndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Best.doc");
    const QString text = QString::fromUtf8("Nachname;Bemerkungen\r\nŁukasz;\"Zeile 1\r\nZeile 2\"\r\n");
    ASSERT_TRUE(writeMergeDataFile(path, text));
    const MergeDataResult r = readMergeData(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.data.records.at(0), (QStringList{QString::fromUtf8("Łukasz"), "Zeile 1\nZeile 2"}));

    // A path that cannot be written fails and reports why.
    QString error;
    // The folder "fehlt" does not exist and the writer does not create it, so the file cannot be
    // opened.
    EXPECT_FALSE(writeMergeDataFile(dir.filePath("fehlt/Best.doc"), text, &error));
    EXPECT_FALSE(error.isEmpty());
}

// In the tilde style '~' ends a record and becomes CR LF. "A;B~1;2~~;~" splits into "A;B", "1;2",
// an empty element, ";" and another empty one; the empty ones go and three lines remain.
TEST(MergeDataFile, WritingStylesGiveTheirLines)
{
    struct Fall {
        QString text;
        bool dropBlank;
        QString file;
    };
    const Fall faelle[] = {
        // empty elements (and the one after the last '~') dropped, a record of separators kept
        {"A;B~1;2~~;~", false, "A;B\r\n1;2\r\n;\r\n"},
        // blank-only elements: dropped only where asked, written unchanged otherwise
        {"A~  ~ x ~", true, "A\r\n x \r\n"},
        {"A~  ~ x ~", false, "A\r\n  \r\n x \r\n"},
        // no final '~': the last record is still written; a header alone is one line
        {"A~1", false, "A\r\n1\r\n"},
        {"A~", true, "A\r\n"},
        {"A", true, "A\r\n"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(mergeTildeRecords(f.text, f.dropBlank), f.file) << f.text.toStdString();
    // The last line gets its CR LF too, without which the reader would refuse the file as
    // unfinished.
    EXPECT_EQ(mergeLines({"A;B", ";"}), "A;B\r\n;\r\n");
    // This style keeps its tildes: header and record stay on one line, with a single line break at
    // the end.
    EXPECT_EQ(mergeOneLine("A;B", "1;2"), "A;B~1;2~\r\n");
    // Truth values are written as German words, and whole numbers without a thousands separator.
    EXPECT_EQ(mergeBool(true) + mergeBool(false) + mergeWhole(1234567), "WahrFalsch1234567");
}

// Checks the finished text and also that no field or mail-merge group is left in the RTF, so the
// letter no longer depends on a data file.
TEST(MailMerge, OneRecordPutsEveryValueInPlace)
{
    const MergeResult r = mergeDocument(mainDocument(), data({{"Herr", "Müller", "238,00", "12", "3"}}));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.records, 1);
    EXPECT_TRUE(r.unknownFields.isEmpty()) << r.unknownFields.join(',').toStdString();
    EXPECT_FALSE(r.rtf.contains("MERGEFIELD"));
    EXPECT_FALSE(r.rtf.contains("\\field"));
    EXPECT_FALSE(r.rtf.contains("mailmerge"));
    const QString text = rtfToText(r.rtf);
    // "geehrteHerr" is right, as the document has no blank before the field and the merge adds
    // none. "EUR " comes from the \b switch and appears because the price is not empty.
    EXPECT_EQ(text, QString::fromUtf8("Sehr geehrteHerr Müller,\nBetrag: EUR 238,00\n"
                                      "Zimmer 12, Gäste 3\n"));
    // The bold of the field result stays with the value.
    EXPECT_TRUE(r.rtf.contains("{\\b\\uc1 Herr}")) << r.rtf.toStdString();
}

TEST(MailMerge, LettersGiveOneCopyPerRecordOnItsOwnPage)
{
    // The price is empty in all three records, so the text of its \b switch must be missing as
    // well.
    const MergeData d = data({{"Herr", "Eins", "", "1", "1"},
                              {"Frau", "Zwei", "", "2", "2"},
                              {"Herr", "Drei", "", "3", "3"}});
    const MergeResult letters = mergeDocument(mainDocument(), d);
    ASSERT_TRUE(letters.ok);
    // A page break reads as \f. Three parts mean two breaks, so none follows the last letter and
    // no blank page is printed.
    const QStringList pages = rtfToText(letters.rtf).split(u'\f');
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages.at(i).contains(d.records.at(i).at(1))) << pages.at(i).toStdString();
    // An empty value leaves out the text before it (\b "EUR ").
    EXPECT_TRUE(pages.at(0).contains("Betrag: \n"));

    // The same document and data as a catalogue: the copies follow each other in record order
    // without a page break.
    const MergeResult list = mergeDocument(mainDocument("\\mmmaintypecatalog"), d);
    ASSERT_TRUE(list.ok);
    const QString text = rtfToText(list.rtf);
    EXPECT_FALSE(text.contains(u'\f'));
    EXPECT_EQ(text.count("Sehr geehrte"), 3);
    EXPECT_LT(text.indexOf("Eins"), text.indexOf("Zwei"));
    EXPECT_LT(text.indexOf("Zwei"), text.indexOf("Drei"));
}

TEST(MailMerge, TextRoundTripsThroughRtf)
{
    const QString value = QString::fromUtf8(
        "Müller, € 5, Łukasz Żółć, Straße; {Klammer} \\Pfad\\ «Zitat» 가 😀\nzweite\tZeile");
    const MergeResult r = mergeDocument(mainDocument(), data({{"", value, "", "", ""}}));
    ASSERT_TRUE(r.ok);
    // Pure 7-bit RTF, readable by every RTF reader.
    for (char c : r.rtf)
        ASSERT_LT((unsigned char)c, 0x80);
    // The value stands in the middle of the letter, so it is searched for; the reading side must
    // join the escapes again exactly.
    EXPECT_TRUE(rtfToText(r.rtf).contains(value)) << rtfToText(r.rtf).toStdString();
}

// Inspecting needs no data. It gives the fields in document order and in the document's own
// spelling, hence zimmernummer in lower case, and a document without a mail-merge group counts as
// letters.
TEST(MailMerge, DescribesTheMainDocument)
{
    const MainDocumentInfo letters = inspectMainDocument(mainDocument());
    ASSERT_TRUE(letters.ok);
    EXPECT_EQ(letters.type, MergeType::Letters);
    EXPECT_EQ(letters.dataSource, "Rechn.doc");
    EXPECT_EQ(letters.fields,
              (QStringList{"Anrede", "Nachname", "GesamtPreis", "zimmernummer",
                           QString::fromUtf8("AnzahlGäste")}));
    EXPECT_EQ(inspectMainDocument(mainDocument("\\mmmaintypecatalog")).type, MergeType::Catalogue);
    EXPECT_EQ(inspectMainDocument("{\\rtf1 Hallo\\par}").type, MergeType::Letters);

    // Not RTF, or broken: nothing is merged.
    for (const QByteArray& bad : {QByteArray("Hallo"), QByteArray("{\\rtf1 {offen\\par}")}) {
        // The first text does not begin as RTF, the second opens a group that is never closed.
        // Both must fail with an empty result, so no half-made document can be saved.
        const MergeResult r = mergeDocument(bad, data({{"a", "b", "c", "d", "e"}}));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.rtf.isEmpty());
    }
    // No record: nothing is merged.
    EXPECT_FALSE(mergeDocument(mainDocument(), data({})).ok);
}

TEST(MailMerge, UnknownFieldsAndSwitches)
{
    // The brackets keep the four results apart in the text. \* Upper and \* Caps change the letter
    // case, \f adds text after a value that is not empty, and PAGE is no merge field and has to
    // stay.
    const QByteArray doc =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard "
        "[{\\field{\\*\\fldinst MERGEFIELD Nachname \\\\* Upper}{\\fldrslt x}}]"
        "[{\\field{\\*\\fldinst MERGEFIELD Vorname \\\\* Caps \\\\f \"!\"}{\\fldrslt x}}]"
        "[{\\field{\\*\\fldinst MERGEFIELD Fehlt}{\\fldrslt x}}]"
        "[{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}]\\par}";
    MergeData d;
    d.fields = {"Nachname", "Vorname"};
    d.records = {{QString::fromUtf8("müller"), "anna-lena maria"}};
    // One unknown field stops the whole merge, and its name is reported both in the list and in
    // the message.
    const MergeResult refused = mergeDocument(doc, d);
    EXPECT_FALSE(refused.ok) << "a field missing from the data is no gap in the letter";
    EXPECT_TRUE(refused.rtf.isEmpty());
    EXPECT_EQ(refused.unknownFields, QStringList{"Fehlt"});
    EXPECT_TRUE(refused.error.contains("Fehlt")) << refused.error.toStdString();

    d.fields.append("FEHLT"); // letter case does not matter
    // The new field needs its value in the record as well; it is empty, which is allowed, unlike a
    // missing field.
    d.records[0].append("");
    const MergeResult r = mergeDocument(doc, d);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // "müller" becomes MÜLLER, umlaut included. Caps raises the letter after a hyphen too, and the
    // "!" of \f follows. The empty field leaves "[]", and PAGE keeps its old result 1.
    EXPECT_EQ(rtfToText(r.rtf), QString::fromUtf8("[MÜLLER][Anna-Lena Maria!][][1]\n"));
}

TEST(MailMerge, BinaryGarbageMakesNoLetters)
{
    // Garbage ending in a line break reads as a file of one-value records;
    // its "field" is none the main document uses.
    QByteArray garbage;
    // 73 is odd, so the sequence runs through all 256 byte values before it repeats. The 2000
    // bytes therefore hold every value several times, line breaks and zero among them, and are the
    // same in each run.
    for (int i = 0; i < 2000; ++i)
        garbage += char((i * 73 + 11) % 256);
    // Without separators every line has one value, and without quotes none can stay open. The
    // reader thus has no reason to refuse, and the merge itself must notice the mistake.
    garbage.replace(';', "x").replace('"', "q");
    garbage += "\n";
    const MergeDataResult data = parseMergeData(garbage);
    ASSERT_TRUE(data.ok) << data.error.toStdString();
    ASSERT_FALSE(data.data.records.isEmpty());
    const MergeResult r = mergeDocument(mainDocument(), data.data);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.rtf.isEmpty());
    // All five fields of the main document are missing from the data, each reported once.
    EXPECT_EQ(r.unknownFields.size(), 5);
}

// The result must be usable as a single file name. In "../../etc/passwd" each slash becomes "_"
// and the leading dots are dropped, giving "_.._etc_passwd". Blanks at the ends go, letters such
// as Ł stay, and where nothing is left the name is "Dokument".
TEST(DocumentNames, SafeNamesNeverLeaveTheFolder)
{
    const QList<std::pair<QString, QString>> cases = {
        {"AB/1", "AB_1"},
        {"..", "Dokument"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"", "Dokument"},
        {" Meier: \"Sommer\" ", "Meier_ _Sommer_"},
        {QString::fromUtf8("Łukasz*?"), QString::fromUtf8("Łukasz__")},
        {"a\\b|c<d>", "a_b_c_d_"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(safeFileName(in), out) << in.toStdString();
}

// The folder does not exist beforehand and is created by the first save. The second save finds
// AB_1.doc taken and moves on to " (2)".
TEST(DocumentNames, AnEarlierDocumentIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Rechnungen");
    const QString first = saveNewDocument(folder, "AB/1", ".doc", "eins");
    const QString second = saveNewDocument(folder, "AB/1", ".doc", "zwei");
    EXPECT_EQ(first, folder + "/AB_1.doc");
    EXPECT_EQ(second, folder + "/AB_1 (2).doc");
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "eins");
    // Exactly two files also means that no temporary file is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

// A reprint replaces the copy of its name; a link of that name is replaced
// itself, its target stays as it was.
TEST(DocumentNames, AReprintReplacesTheCopyNeverALinksTarget)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Bestätigungen");
    EXPECT_EQ(replaceDocument(folder, "AB/1", ".doc", "eins"), folder + "/AB_1.doc");
    EXPECT_EQ(replaceDocument(folder, "AB/1", ".doc", "zwei"), folder + "/AB_1.doc");
    // The second save kept the name and left neither a numbered copy nor a temporary file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"AB_1.doc"});
    QFile f(folder + "/AB_1.doc");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "zwei");

    const QString ziel = dir.filePath("fremd.txt");
    QFile fremd(ziel);
    ASSERT_TRUE(fremd.open(QIODevice::WriteOnly));
    fremd.write("fremd");
    fremd.close();
    // The target lies outside the document folder; writing through the link would overwrite it.
    ASSERT_TRUE(QFile::link(ziel, folder + "/Link.doc"));
    EXPECT_EQ(replaceDocument(folder, "Link", ".doc", "drei"), folder + "/Link.doc");
    EXPECT_FALSE(QFileInfo(folder + "/Link.doc").isSymLink());
    ASSERT_TRUE(fremd.open(QIODevice::ReadOnly));
    EXPECT_EQ(fremd.readAll(), "fremd");

    QString fehler;
    // AB_1.doc is a file, so no folder can be made below it. The failure shows as an empty path
    // together with a reason.
    EXPECT_EQ(replaceDocument(folder + "/AB_1.doc/unter", "X", ".doc", "vier", &fehler), QString());
    EXPECT_FALSE(fehler.isEmpty());
}

TEST(DocumentOutput, FindsTheWordProcessorOnThePath)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin);
    // The search path is a list separated by colons. "leer" is never created, so a folder that
    // does not exist must be passed over without harm.
    EXPECT_TRUE(findRtfProgram(bin + ":" + dir.filePath("leer")).isEmpty());

    // An empty script is enough, because the search looks only at name and permission and does not
    // start the program.
    QFile exe(bin + "/libreoffice");
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("#!/bin/sh\n");
    exe.close();
    EXPECT_TRUE(findRtfProgram(bin).isEmpty()) << "not executable yet";
    exe.setPermissions(exe.permissions() | QFile::ExeOwner);
    // The missing folder comes first, so the search has to go on to the next entry.
    EXPECT_EQ(findRtfProgram(dir.filePath("leer") + ":" + bin), bin + "/libreoffice");

    // Each argument is an element of its own, so the blanks in the path need no quoting.
    EXPECT_EQ(printArguments("/a b/R 1.doc"), (QStringList{"--headless", "-p", "/a b/R 1.doc"}));
    // A named printer changes -p to --pt, which expects the printer before the file.
    EXPECT_EQ(printArguments("/x.doc", "Büro; Drucker"),
              (QStringList{"--headless", "--pt", "Büro; Drucker", "/x.doc"}));
}

// The four conditions cover a wildcard, a comparison of numbers, a text with an umlaut and a test
// for an empty value. "F*" matches both Falsch and False, so either spelling leaves out the
// sender.
TEST(MailMerge, IfFieldsChooseTheirText)
{
    // As Word writes them: nested merge fields, run groups around the parts,
    // formatting and paragraphs inside the texts.
    const QByteArray doc =
        "{\\rtf1\\ansi\\pard "
        "[{\\field{\\*\\fldinst {IF }{\\field{\\*\\fldinst MERGEFIELD MitAbsender}{\\fldrslt x}}"
        "{ = \"F*\" \"\" \"}{\\b Haus Seeblick}{\\par Uferweg 7\"}}{\\fldrslt y}}]"
        "[{\\field{\\*\\fldinst IF {\\field{\\*\\fldinst MERGEFIELD Betrag}{\\fldrslt x}} > 100 "
        "\"hoch: {\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt x}}\" niedrig}{\\fldrslt y}}]"
        "[{\\field{\\*\\fldinst IF \"{\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt x}}\"=\"M\\'fcller\" "
        "ja nein}{\\fldrslt y}}]"
        "[{\\field{\\*\\fldinst IF {\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt x}} <> \"\" \"mit Name\" \"\"}"
        "{\\fldrslt y}}]\\par}";
    MergeData d;
    d.fields = {"MitAbsender", "Betrag", "Name"};
    struct Fall {
        QStringList satz;
        QString text;
    };
    // The amounts are chosen so that a comparison as text would show: "99,5" sorts after "100" but
    // is the smaller number, and so gives "niedrig". 100 itself is not greater than 100. The comma
    // in 238,00 is read as the decimal sign.
    const QList<Fall> faelle = {
        {{"Wahr", "238,00", QString::fromUtf8("Müller")},
         QString::fromUtf8("[Haus Seeblick\nUferweg 7][hoch: Müller][ja][mit Name]\n")},
        {{"Falsch", "99,5", "Meier"}, "[][niedrig][nein][mit Name]\n"},
        {{"False", "100", ""}, "[][niedrig][nein][]\n"},
    };
    for (const Fall& f : faelle) {
        d.records = {f.satz};
        const MergeResult r = mergeDocument(doc, d);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(rtfToText(r.rtf), f.text) << f.satz.join(';').toStdString();
        EXPECT_FALSE(r.rtf.contains("fldinst"));
        // The sender's text begins in one run group and ends in another, so cutting it out could
        // leave a brace without its partner; parsing the result again shows that none is.
        std::vector<rtf::Node> nodes;
        EXPECT_TRUE(rtf::parse(r.rtf, nodes)) << "braces balance";
    }
}

TEST(MailMerge, IncludedTableRepeatsPerRecordOfItsOwnDataFile)
{
    QTemporaryDir dir;
    // A failed ASSERT leaves only this lambda, not the test. The file is closed at its end, so the
    // content is on disk before the merge reads it.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The table is a main document of its own, a catalogue that names ReDetail.rtf as its data;
    // one table row is repeated for each record there.
    write("tab.doc", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                     "{\\*\\mailmerge\\mmmaintypecatalog{\\*\\mmdatasource ReDetail.rtf}}\r\n"
                     "\\trowd\\cellx3000\\cellx6000\\pard\\intbl {\\field{\\*\\fldinst MERGEFIELD Artikel}"
                     "{\\fldrslt x}}\\cell {\\field{\\*\\fldinst MERGEFIELD Gesamtpreis}{\\fldrslt x}}\\cell\\row\r\n}");
    // The first record is the caption row, with a line break inside its quoted value.
    write("ReDetail.rtf", QString::fromUtf8("Artikel;Gesamtpreis\r\n\"Artikel/\nÜbernachtungen\";Gesamt\r\n"
                                            "Frühstück;12,00\r\nSauna;8,50\r\n").toUtf8());
    // The path is a Windows one with its backslashes escaped for both RTF and the field. Only the
    // name tab.doc counts, and it is looked up in the folder of the main document.
    write("brief.doc", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                       "{\\*\\mailmerge\\mmmaintypeletters{\\*\\mmdatasource Rechn.doc}}\r\n"
                       "\\pard Herr {\\field{\\*\\fldinst MERGEFIELD Nachname}{\\fldrslt x}}\\par\r\n"
                       "{\\field{\\*\\fldinst INCLUDETEXT \"C:\\\\\\\\Kalvora\\\\\\\\tab.doc\"}{\\fldrslt alt}}"
                       "\\pard Ende\\par\r\n}");
    write("Rechn.doc", QString::fromUtf8("Nachname\r\nNowak\r\nMüller\r\n").toUtf8());

    // Only the letter's own data file is passed in; the table finds its data through its
    // mail-merge group.
    const MergeResult r = mergeFiles(dir.filePath("brief.doc"), dir.filePath("Rechn.doc"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString text = rtfToText(r.rtf);
    // every letter holds the whole table: caption row, then one row per record
    for (const QString& name : {QStringLiteral("Nowak"), QStringLiteral("Müller")})
        EXPECT_TRUE(text.contains(QStringLiteral("Herr ") + name + QStringLiteral("\nArtikel/\nÜbernachtungen")))
            << text.toStdString();
    // Two letters with one row each for breakfast and sauna give two of both; more would mean that
    // the table was multiplied by the letter's records.
    EXPECT_EQ(text.count(QStringLiteral("Frühstück")), 2);
    EXPECT_EQ(text.count(QStringLiteral("8,50")), 2);
    // "alt" was the field's stored result, which the table has to replace.
    EXPECT_FALSE(text.contains(QStringLiteral("alt")));
    std::vector<rtf::Node> nodes;
    EXPECT_TRUE(rtf::parse(r.rtf, nodes));

    // A missing included document (a name never leaves the folder) fails the merge.
    write("brief2.doc", "{\\rtf1\\ansi{\\*\\mailmerge\\mmmaintypeletters}\\pard "
                        "{\\field{\\*\\fldinst INCLUDETEXT \"../tab.doc/../../etc/passwd\"}{\\fldrslt x}}\\par\r\n}");
    // Only the last part of the included path is used, so the message names "passwd" inside the
    // temporary folder, where no such file exists.
    const MergeResult fehlt = mergeFiles(dir.filePath("brief2.doc"), dir.filePath("Rechn.doc"));
    EXPECT_FALSE(fehlt.ok);
    EXPECT_TRUE(fehlt.error.contains(dir.filePath("passwd"))) << fehlt.error.toStdString();
}
