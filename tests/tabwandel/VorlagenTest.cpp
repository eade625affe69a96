// Tabwandel: the Word main documents lose the data source they name and
// still merge as before; the two output folders.
#include "tests/tabwandel/TabwandelFixture.h"

#include "platform/word/MailMerge.h"
#include "platform/word/MergeData.h"
#include "tabwandel/Vorlagen.h"

#include <QDir>

using namespace kv;
using namespace kv::tabwandel;
using namespace kvtest;

namespace {

// A catalogue document with one table row of two merge fields. It names its data source by a full
// path and has connection words with PWD, so both have to disappear when it is processed.
const QByteArray kReTab = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                          "{\\*\\mailmerge\\mmmaintypecatalog\\mmdatatypefile{\\*\\mmdatasource C:\\\\Kalvora\\\\ReDetail.rtf}"
                          "{\\*\\mmconnectstr ;PWD=}}\r\n"
                          "\\trowd\\cellx3000\\cellx6000\\pard\\intbl {\\field{\\*\\fldinst MERGEFIELD Artikel}"
                          "{\\fldrslt x}}\\cell {\\field{\\*\\fldinst MERGEFIELD Gesamtpreis}{\\fldrslt x}}\\cell\\row\r\n}";
// A letter with a data source but no connection words. Its INCLUDETEXT field pulls in ReTab.doc,
// so a merge of the letter exercises both templates.
const QByteArray kRechnung = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                             "{\\*\\mailmerge\\mmmaintypeletters \\mmdatatypefile{\\*\\mmdatasource Rechn.doc}}\r\n"
                             "\\pard Herr {\\field{\\*\\fldinst MERGEFIELD Nachname}{\\fldrslt x}}\\par\r\n"
                             "{\\field{\\*\\fldinst INCLUDETEXT \"ReTab.doc\"}{\\fldrslt alt}}\\pard Ende\\par\r\n}";

// Puts templates into the database folder and clears them away again. The folder is known only
// after the base SetUp, so cleaning follows it there, while TearDown cleans before the base class
// finishes.
class Vorlagen : public TabwandelFixture {
protected:
    void SetUp() override
    {
        TabwandelFixture::SetUp();
        aufraeumen();
    }
    void TearDown() override
    {
        aufraeumen();
        TabwandelFixture::TearDown();
    }
    void aufraeumen()
    {
        QDir d(ordner);
        for (const QString& n : d.entryList(QDir::Files))
            if (n.endsWith(QStringLiteral(".doc"), Qt::CaseInsensitive) || n == u"ReDetail.rtf")
                d.remove(n);
        // Each name is removed both as a folder and as a file, because one test places a plain
        // file where the folder belongs. Whichever attempt does not fit simply has no effect.
        for (const char* n : {"WordAusdrucke", "DatenQuellen", "wordausdrucke"}) {
            QDir(d.filePath(QString::fromLatin1(n))).removeRecursively();
            d.remove(QString::fromLatin1(n));
        }
    }
    void schreiben(const QString& name, const QByteArray& inhalt)
    {
        QFile f(QDir(ordner).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    // A file that cannot be opened gives an empty array, so a missing template shows up as a
    // failed comparison or merge in the calling test.
    QByteArray lesen(const QString& name)
    {
        QFile f(QDir(ordner).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The letter merged with one guest, its table from ReDetail.rtf.
    MergeResult rechnungDrucken()
    {
        MergeData daten;
        daten.fields = {QStringLiteral("Nachname")};
        daten.records.append({QStringLiteral("Nowak")});
        return mergeDocument(lesen(QStringLiteral("Rechnung.doc")), daten,
                             includesFromFolder(ordner, QStringLiteral("ReDetail.rtf")));
    }
};

TEST_F(Vorlagen, DreiVonAchtInDerReihenfolgeUndMergenWieVorher)
{
    // The name is in capitals while the tool's list spells it Waschdru.doc. The file has to be
    // found all the same, and the log uses the spelling of the list.
    schreiben(QStringLiteral("WASCHDRU.DOC"), kRechnung);
    schreiben(QStringLiteral("Rechnung.doc"), kRechnung);
    schreiben(QStringLiteral("ReTab.doc"), kReTab);
    schreiben(QStringLiteral("ReDetail.rtf"),
              QString::fromUtf8("Artikel;Gesamtpreis\r\nFrühstück;12,00\r\nSauna;8,50\r\n").toUtf8());
    // The merge result is recorded before the templates are touched. Finding "Sauna" in it proves
    // that the detail rows really arrive through the included table, so the later comparison means
    // something.
    const MergeResult vorher = rechnungDrucken();
    ASSERT_TRUE(vorher.ok) << vorher.error.toStdString();
    ASSERT_TRUE(vorher.rtf.contains("Sauna"));

    TestAnswers antworten;
    WordVorlagenBearbeiten();
    EXPECT_TRUE(antworten.shown().isEmpty());
    const auto zeile = [](const char* name, bool ja) {
        return QStringLiteral("    Word-Dokument ") + QString::fromUtf8(name)
               + (ja ? QStringLiteral(" wurde bearbeitet. ") : QStringLiteral(" konnte nicht bearbeitet werden. "));
    };
    // The eight names come in a fixed order, one line each, whether the file exists or not. A
    // missing template is logged as not processed but shows no message.
    EXPECT_EQ(logzeilen(), QStringList({zeile("Waschdru.doc", true), zeile("frühdru.doc", false),
                                        zeile("allgdru.doc", false), zeile("Rechnung.doc", true),
                                        zeile("Bestät.doc", false), zeile("VarAngebot.doc", false),
                                        zeile("ReTab.doc", true), zeile("tages.doc", false)}));
    // The file keeps its name; no data source, no connection words; type and fields stay.
    EXPECT_TRUE(QFileInfo::exists(QDir(ordner).filePath(QStringLiteral("WASCHDRU.DOC"))));
    for (const char* name : {"WASCHDRU.DOC", "Rechnung.doc", "ReTab.doc"}) {
        SCOPED_TRACE(name);
        const QByteArray neu = lesen(QString::fromLatin1(name));
        const MainDocumentInfo info = inspectMainDocument(neu);
        ASSERT_TRUE(info.ok);
        EXPECT_TRUE(info.dataSource.isEmpty());
        EXPECT_FALSE(neu.contains("mmdatatype") || neu.contains("mmconnectstr") || neu.contains("PWD"));
        EXPECT_TRUE(neu.contains("\\mmmaintype"));
        EXPECT_FALSE(info.fields.isEmpty());
    }
    EXPECT_EQ(inspectMainDocument(lesen(QStringLiteral("ReTab.doc"))).type, MergeType::Catalogue);
    const MergeResult nachher = rechnungDrucken();
    ASSERT_TRUE(nachher.ok) << nachher.error.toStdString();
    // The merged output must be identical to the byte, so removing the data source may not alter
    // anything that the merge passes on.
    EXPECT_EQ(nachher.rtf, vorher.rtf);
    // A second run finds them again and changes nothing further.
    Fortschritt().leeren();
    WordVorlagenBearbeiten();
    EXPECT_EQ(logzeilen()[6], zeile("ReTab.doc", true));
    // The file has been processed twice by now, yet equals the original text processed once.
    // Removing the data source again therefore changes nothing.
    EXPECT_EQ(lesen(QStringLiteral("ReTab.doc")), DatenquelleEntfernen(kReTab));
}

TEST_F(Vorlagen, BeschaedigteVorlageUndLeererPfad)
{
    schreiben(QStringLiteral("allgdru.doc"), "kein RTF, nur Text");
    TestAnswers antworten;
    WordVorlagenBearbeiten();
    // Seven of the eight templates are missing here and stay silent. Only the file that exists but
    // is not RTF raises a message, and it is left as it was.
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown()[0].text, "Das Dokument ist kein RTF-Dokument.(5/4)");
    EXPECT_EQ(antworten.shown()[0].style, MsgStyle(MsgButtons::OK));
    EXPECT_EQ(logzeilen()[2], "    Word-Dokument allgdru.doc konnte nicht bearbeitet werden. ");
    EXPECT_EQ(lesen(QStringLiteral("allgdru.doc")), "kein RTF, nur Text");

    // Without the link database's path every template fails, and so does each folder.
    Tw().PfadLokal.clear();
    TestAnswers ohnePfad;
    Fortschritt().leeren();
    WordVorlagenBearbeiten();
    OrdnerWordAusdruckeAnlegen();
    OrdnerDatenQuellenAnlegen();
    // Eight templates and two folders give ten messages, so index 8 belongs to the first folder.
    // The log has only eight lines because the folder steps do not write to it.
    ASSERT_EQ(ohnePfad.shown().size(), 10);
    EXPECT_TRUE(ohnePfad.shown()[0].text.endsWith(QStringLiteral("(5/4)")));
    EXPECT_EQ(ohnePfad.shown()[8].text, "Ungültiger Prozeduraufruf oder ungültiges Argument");
    EXPECT_EQ(logzeilen().size(), 8);
}

TEST_F(Vorlagen, OrdnerAnlegen)
{
    TestAnswers antworten;
    OrdnerWordAusdruckeAnlegen();
    OrdnerDatenQuellenAnlegen();
    EXPECT_TRUE(QFileInfo(QDir(ordner).filePath(QStringLiteral("WordAusdrucke"))).isDir());
    EXPECT_TRUE(QFileInfo(QDir(ordner).filePath(QStringLiteral("DatenQuellen"))).isDir());
    // The second round finds the folders in place and has to accept that without a message.
    OrdnerWordAusdruckeAnlegen();
    OrdnerDatenQuellenAnlegen();
    EXPECT_TRUE(antworten.shown().isEmpty());
    // A file in the folder's place: it cannot be made.
    QDir(QDir(ordner).filePath(QStringLiteral("DatenQuellen"))).removeRecursively();
    schreiben(QStringLiteral("DatenQuellen"), "x");
    OrdnerDatenQuellenAnlegen();
    ASSERT_EQ(antworten.shown().size(), 1);
    // The path appears with the platform's own separators, so the expected text is built the same
    // way.
    EXPECT_EQ(antworten.shown()[0].text, QStringLiteral("Fehler beim Anlegen des Systemordners ")
                                             + QDir::toNativeSeparators(QDir(ordner).filePath("DatenQuellen"))
                                             + QStringLiteral(". Bitte wenden Sie sich an den Hersteller der Software."));
}

} // namespace

// A data source group left out between the merge type's control word and a
// letter must not join them into another word: the type stays a catalogue.
TEST(VorlagenText, LueckeVerbindetKeinSteuerwortMitDemTextDanach)
{
    // The group is followed directly by the letter x. If the control word and the group were cut
    // out with nothing in between, the text would read \mmmaintypecatalogx, which is a different
    // control word, and the type would be lost.
    const QByteArray vorher = QByteArrayLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\mailmerge\\mmmaintypecatalog\\mmdatatypefile"
        "{\\*\\mmdatasource ReDetail.rtf}x}\\cell\\row}");
    const QByteArray nachher = kv::tabwandel::DatenquelleEntfernen(vorher);
    const kv::MainDocumentInfo info = kv::inspectMainDocument(nachher);
    ASSERT_TRUE(info.ok);
    EXPECT_TRUE(info.dataSource.isEmpty());
    EXPECT_EQ(info.type, kv::inspectMainDocument(vorher).type);
    // Applied to its own result the function changes nothing, so whatever it puts into the gap
    // does not pile up on repeated runs.
    EXPECT_EQ(kv::tabwandel::DatenquelleEntfernen(nachher), nachher);
}
