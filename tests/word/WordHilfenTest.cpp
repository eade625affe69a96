// The Word routines of the main program on the merge layer, with the
// delivered main documents: kind mapping, merged and saved documents,
// printing and showing through a recording output, the no-word-processor
// road, refused data files.
#include "tests/support/TestAnswers.h"
#include "tests/word/RtfText.h"

#include "common/Programm.h"
#include "common/WordHilfen.h"
#include "platform/word/DocumentOutput.h"
#include "platform/word/MailMerge.h"
#include "platform/word/MergeData.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// The header of the reservation documents' merge data file (64 fields).
const char kKopf[] =
    "Anrede;Zimmernummer;VorName;Nachname;Name2;Firma;Strasse;Ort;PLZ;Land;Telefon;FAX;Email;"
    "Beginn;Ende;Kuerzel;BelegungsArt;Bemerkungen;GesamtPreis;PreisProNacht;"
    "AnzahlUebernachtungen;TEXT5;BAnk;TEXT1;TEXT2;TEXT3;Getraenke;GetraenkeText;MiniBar;"
    "MiniBarTExt;Restaurant;RestaurantText;Sonstiges;SonstigesText;TelefonBetrag;TelefonText;"
    "TelefonAbs;FaxAbs;EmailAbs;InternetAbs;Druckanzahl;GesamtDM;GesamtEuro;MWSTDM;MWSTEuro;"
    "PLZAbs;Waehrung;Einheiten;Vorschau;AnzahlGäste;MitAbsender;AktDatum;Frühstück;"
    "Zimmerbemerkung;NettoBEtragDM;NettobetragEUro;Zahlart;BuchungsNummer;Kinder;Datum;Anz_Erw;"
    "Verpflegung;ZahlDatum;ZahlSumme";

// The names are UTF-8 (AnzahlGäste, Frühstück) and are compared by exact spelling, including odd
// capitals such as "MiniBarTExt". The position in this list is also the position of the value in a
// record.
QStringList kopf()
{
    return QString::fromUtf8(kKopf).split(u';');
}

// The folder of the delivered main documents in the source tree.
QString vorlagenOrdner()
{
    // Read in place only for inspection; the fixture copies these files to its own folder, so a
    // test may overwrite a copy without touching the source tree.
    return QStringLiteral(KV_SOURCE_DIR "/data/vorlagen");
}

// One data record: every field gets "<name>-<n>", a few get real values.
QStringList satz(int n, const QMap<QString, QString>& werte = {})
{
    // The values follow the header order, so satz(1) has "Nachname-1" at the index of "Nachname".
    // A key in werte that is not a header name has no effect.
    QStringList v;
    for (const QString& f : kopf())
        v.append(werte.value(f, QStringLiteral("%1-%2").arg(f).arg(n)));
    return v;
}

// Only the fields named in gequotet pass through mergeQuoted; the others are written as they are.
// A ';' in an unquoted value therefore makes an extra column, which one of the refusal cases
// relies on, and a line break needs a quoted field.
QString zeile(const QStringList& werte, const QSet<QString>& gequotet = {"Bemerkungen", "Zimmerbemerkung", "ZahlDatum", "ZahlSumme"})
{
    const QStringList k = kopf();
    QStringList out;
    for (int i = 0; i < werte.size(); ++i)
        out.append(gequotet.contains(k.at(i)) ? mergeQuoted(werte.at(i)) : werte.at(i));
    return out.join(u';') + "\r\n";
}

// Every test gets its own program folder through KALVORA_HOME, filled with copies of the main
// documents. home_ is declared first and so destroyed last, after the members that may still be in
// use. answers_ gathers the messages of the whole test, so its counts add up over several calls.
class WordHilfenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        altesHome_ = qgetenv("KALVORA_HOME");
        qputenv("KALVORA_HOME", home_.path().toUtf8());
        // A failed copy is a fatal failure in SetUp, and GoogleTest then skips the test body.
        for (const QString& name : QDir(vorlagenOrdner()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(vorlagenOrdner() + "/" + name, home_.filePath(name)));
        Prog().Programmtitel = "Haus Seeblick";
        Prog().AnzahlKopien = 2;
        // The Word state is global: without this reset, LetztesDokument or a callback from an
        // earlier test would still be there.
        WordGlobal() = WordZustand();
        // The slash is deliberate test input, as it cannot stand in a file name; the saved
        // document is expected as AB_1.doc.
        WordGlobal().DokumentKuerzel = "AB/1";
        // Returning true makes the program attach its own data file; with false the data source
        // named in the main document is used, as the last test shows.
        WordGlobal().WordProgrammBenutzen = [] { return true; }; // no database here
        for (QPushButton* b : {&cmdBestVorschau_, &cmdRechnung_})
            b->setEnabled(true);
    }
    void TearDown() override { qputenv("KALVORA_HOME", altesHome_); }

    // Must stay a void function, since ASSERT_TRUE returns without a value. A failure here ends
    // only the helper, not the calling test.
    void datenSchreiben(const QString& datei, const QList<QStringList>& saetze)
    {
        QString text = QString::fromUtf8(kKopf) + "\r\n";
        for (const QStringList& s : saetze)
            text += zeile(s);
        ASSERT_TRUE(writeMergeDataFile(home_.filePath(datei), text));
    }

    // A folder that does not exist gives an empty list too, so an isEmpty() check holds whether or
    // not the folder was created.
    QStringList dokumente(const QString& ordner) const
    {
        return QDir(home_.filePath(ordner)).entryList(QDir::Files, QDir::Name);
    }

    // A file that cannot be opened reads as empty text, so a check that something is absent needs
    // a second one that finds expected text.
    QString lesen(const QString& pfad) const
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? rtfToText(f.readAll()) : QString();
    }

    QList<QWidget*> knoepfe() { return {&cmdBestVorschau_, &cmdRechnung_}; }
    bool knoepfeAn() const { return cmdBestVorschau_.isEnabled() && cmdRechnung_.isEnabled(); }

    QTemporaryDir home_;
    QByteArray altesHome_;
    QPushButton cmdBestVorschau_;
    QPushButton cmdRechnung_;
    TestAnswers answers_;
};

// Records whether the editor's buttons were disabled while the document
// went out.
class Ausgabe : public RecordingDocumentOutput {
public:
    // Has to be set before the first document goes out, because calling an empty std::function
    // throws.
    std::function<bool()> knoepfeAn;
    // Starts as true so that the test fails if neither print nor show is reached.
    bool warAn = true;
    bool print(const QString& p, int c) override
    {
        // The state is taken before the base class records the call, that is, while
        // WordDokumentErstellen is still at work.
        warAn = knoepfeAn();
        return RecordingDocumentOutput::print(p, c);
    }
    bool show(const QString& p) override
    {
        warAn = knoepfeAn();
        return RecordingDocumentOutput::show(p);
    }
};

} // namespace

// The match is exact, including the leading backslash and the case: "\Rechnung.doc" gives the
// invoice, while "\rechnung.doc" and an empty kind both fall back to the reservation confirmation.
// Several kinds share a data file or a folder.
TEST(WordDokumentArten, KindMapping)
{
    struct Fall {
        QString art, vorlage, daten, ordner;
    };
    const QList<Fall> faelle = {
        {"\\Rechnung.doc", "rechnung.doc", "Rechn.doc", "Rechnungen"},
        {"\\Bestät.doc", "Bestät.doc", "Rechn.doc", "Bestätigungen"},
        {"\\VarAngebot.doc", "VarAngebot.doc", "Rechn.doc", "Angebote"},
        {"\\Angebot.doc", "angebot.doc", "angeb.doc", "Angebote"},
        {"\\Anmeldung.doc", "Anmeldung.doc", "Best.doc", "Anmeldungen"},
        {"\\ResBestätigung.doc", "resbestätigung.doc", "Best.doc", "Bestätigungen"},
        {"", "resbestätigung.doc", "Best.doc", "Bestätigungen"},
        {"\\rechnung.doc", "resbestätigung.doc", "Best.doc", "Bestätigungen"},
    };
    for (const Fall& f : faelle) {
        const WordDokumentArt a = WordArtZuordnung(f.art);
        EXPECT_EQ(a.vorlage, f.vorlage) << f.art.toStdString();
        EXPECT_EQ(a.datenquelle, f.daten) << f.art.toStdString();
        EXPECT_EQ(a.ordner, f.ordner) << f.art.toStdString();
    }
}

// Guards the agreement between three sides: the fields in the main documents, the header the
// program writes, and the data file name that WordArtZuordnung gives.
TEST(WordDokumentArten, DeliveredMainDocumentsUseOnlyTheDataFileFields)
{
    const QStringList felder = kopf();
    for (const char* art : {"\\Angebot.doc", "\\Anmeldung.doc", "\\ResBestätigung.doc"}) {
        const WordDokumentArt a = WordArtZuordnung(QString::fromUtf8(art));
        QFile f(vorlagenOrdner() + "/" + a.vorlage);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << a.vorlage.toStdString();
        const MainDocumentInfo info = inspectMainDocument(f.readAll());
        ASSERT_TRUE(info.ok) << a.vorlage.toStdString();
        EXPECT_EQ(info.type, MergeType::Letters);
        EXPECT_EQ(info.dataSource, a.datenquelle);
        // Without a lower bound, a document in which no fields were recognised would pass the loop
        // below without a single check.
        EXPECT_GT(info.fields.size(), 10);
        for (const QString& name : info.fields)
            EXPECT_TRUE(felder.contains(name)) << a.vorlage.toStdString() << ": " << name.toStdString();
    }
}

// Passing false prints and true shows on screen. The output object is never handed over; it takes
// effect by existing, so it has to be created before the call.
TEST_F(WordHilfenTest, OneRecordIsMergedSavedAndPrinted)
{
    Ausgabe ausgabe;
    ausgabe.knoepfeAn = [this] { return knoepfeAn(); };
    // Three values that are easily damaged on the way: a letter outside Windows-1252, the euro
    // sign, and a line break inside a quoted field.
    datenSchreiben("Best.doc", {satz(1, {{"Nachname", QString::fromUtf8("Łukasz Müller")},
                                          {"Waehrung", QString::fromUtf8("€")},
                                          {"ZahlDatum", "01.03.2026\r\n15.03.2026"}})});

    ASSERT_TRUE(WordDokumentErstellen(false, "\\ResBestätigung.doc", knoepfe()));

    EXPECT_EQ(dokumente("Bestätigungen"), QStringList{"AB_1.doc"});
    const QString pfad = home_.filePath("Bestätigungen/AB_1.doc");
    ASSERT_EQ(ausgabe.printed().size(), 1);
    EXPECT_EQ(ausgabe.printed().at(0).path, pfad);
    // The number of copies comes from Prog().AnzahlKopien, set to 2 in SetUp.
    EXPECT_EQ(ausgabe.printed().at(0).copies, 2);
    EXPECT_TRUE(ausgabe.shown().isEmpty());
    EXPECT_FALSE(ausgabe.warAn) << "buttons stay disabled while the document is made";
    EXPECT_TRUE(knoepfeAn());
    EXPECT_EQ(WordGlobal().LetztesDokument, pfad);

    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    // The saved copy must hold plain results: a field or data source left in it would tie the
    // document to a data file that the next run overwrites.
    EXPECT_FALSE(rtf.contains("MERGEFIELD"));
    EXPECT_FALSE(rtf.contains("mailmerge"));
    const QString text = rtfToText(rtf);
    // Word shows unfilled merge fields in these marks, so none may be left in the text.
    EXPECT_FALSE(text.contains(u'«') || text.contains(u'»')) << text.toStdString();
    // One record needs no break; a form feed here would mean an extra page or section.
    EXPECT_FALSE(text.contains(u'\f'));
    // Every field the main document uses shows its value.
    QFile vorlage(home_.filePath("resbestätigung.doc"));
    ASSERT_TRUE(vorlage.open(QIODevice::ReadOnly));
    const QStringList werte = satz(1);
    // fields is a data member of the temporary, which therefore lives as long as the loop. The
    // three fields skipped below had other values than satz(1) and are checked separately. indexOf
    // finds the rest because the test of the delivered documents requires their names in the
    // header.
    for (const QString& feld : inspectMainDocument(vorlage.readAll()).fields) {
        if (feld == "Nachname" || feld == "Waehrung" || feld == "ZahlDatum")
            continue;
        EXPECT_TRUE(text.contains(werte.at(kopf().indexOf(feld)))) << feld.toStdString();
    }
    EXPECT_TRUE(text.contains(QString::fromUtf8("Łukasz Müller")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("€")));
    // The CR LF inside the value must arrive as a single paragraph or line break, which rtfToText
    // reads as one '\n'.
    EXPECT_TRUE(text.contains("01.03.2026\n15.03.2026"));
    EXPECT_TRUE(answers_.shown().isEmpty());
}

TEST_F(WordHilfenTest, ThreeRecordsGiveThreeCopiesAndAReprintReplacesThem)
{
    RecordingDocumentOutput ausgabe;
    datenSchreiben("Best.doc", {satz(1), satz(2), satz(3)});
    ASSERT_TRUE(WordDokumentErstellen(false, "\\ResBestätigung.doc"));
    // Breaks stand between the records, not after the last: three records give two form feeds and
    // so three parts.
    const QStringList seiten = lesen(home_.filePath("Bestätigungen/AB_1.doc")).split(u'\f');
    ASSERT_EQ(seiten.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(seiten.at(i).contains(QStringLiteral("Nachname-%1").arg(i + 1)));

    // The same short key again, on screen: the copy is replaced, not joined
    // by an "AB_1 (2).doc".
    datenSchreiben("Best.doc", {satz(4)});
    ASSERT_TRUE(WordDokumentErstellen(true, "\\ResBestätigung.doc"));
    EXPECT_EQ(dokumente("Bestätigungen"), QStringList{"AB_1.doc"});
    EXPECT_EQ(ausgabe.shown(), QStringList{home_.filePath("Bestätigungen/AB_1.doc")});
    // Still the one from the first call; showing the reprint must not print it as well.
    EXPECT_EQ(ausgabe.printed().size(), 1);
    const QString neu = lesen(home_.filePath("Bestätigungen/AB_1.doc"));
    EXPECT_EQ(neu.count(u'\f'), 0);
    // Needed beside the count above, which would also be 0 for a document that could not be read.
    EXPECT_TRUE(neu.contains(QStringLiteral("Nachname-4")));

    // The entries that open a saved document find the copy written last,
    // also beside numbered copies an earlier version left.
    QFile alt(home_.filePath("Bestätigungen/AB_1 (2).doc"));
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write("{\\rtf1 alt}");
    // Written out before the time is set, since a write left for close() would renew the
    // modification time and make this copy the newest.
    ASSERT_TRUE(alt.flush());
    ASSERT_TRUE(alt.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    alt.close();
    EXPECT_EQ(GespeichertesDokument("Bestätigungen", "AB/1"), home_.filePath("Bestätigungen/AB_1.doc"));
    // The short key has to match as a whole: "AB" is only the beginning of AB_1 and finds nothing.
    EXPECT_EQ(GespeichertesDokument("Bestätigungen", "AB"), QString());
    EXPECT_EQ(GespeichertesDokument("Angebote", "AB/1"), QString());
}

// The data file is written once and used twice, so making the first document must leave it in
// place. Both copies get the same name and are kept apart by their folders.
TEST_F(WordHilfenTest, RegistrationFormAndConfirmationUseBestDoc)
{
    RecordingDocumentOutput ausgabe;
    datenSchreiben("Best.doc", {satz(7)});
    WordGlobal().DokumentKuerzel = QString::fromUtf8("Müller");
    ASSERT_TRUE(WordDokumentErstellen(true, "\\Anmeldung.doc"));
    ASSERT_TRUE(WordDokumentErstellen(true, "\\ResBestätigung.doc"));
    EXPECT_EQ(dokumente("Anmeldungen"), QStringList{QString::fromUtf8("Müller.doc")});
    EXPECT_EQ(dokumente(QString::fromUtf8("Bestätigungen")), QStringList{QString::fromUtf8("Müller.doc")});
    // No value of the record contains this word, so it can only come from the text of the main
    // document.
    EXPECT_TRUE(lesen(home_.filePath("Anmeldungen/Müller.doc")).contains(QString::fromUtf8("Gästeanmeldung")));
    EXPECT_TRUE(lesen(home_.filePath(QString::fromUtf8("Bestätigungen/Müller.doc"))).contains("Nachname-7"));
}

TEST_F(WordHilfenTest, WithoutAViewerTheDocumentIsKeptAndItsPlaceNamedOnce)
{
    RecordingDocumentOutput ausgabe;
    // The attempt to show is still recorded, but it fails; the copy was saved before that and has
    // to stay.
    ausgabe.setCanShow(false);
    datenSchreiben("Best.doc", {satz(1)});
    WordDokumentErstellen(true, "\\ResBestätigung.doc", knoepfe());

    const QString pfad = home_.filePath(QString::fromUtf8("Bestätigungen/AB_1.doc"));
    EXPECT_TRUE(QFile::exists(pfad));
    EXPECT_EQ(ausgabe.shown(), QStringList{pfad});
    ASSERT_EQ(answers_.shown().size(), 1);
    EXPECT_EQ(answers_.shown().at(0).text,
              QString::fromUtf8("Das Dokument wurde gespeichert unter %1; es ist kein Programm zum Anzeigen "
                                "eingerichtet.")
                  .arg(pfad));
    EXPECT_TRUE(knoepfeAn());
}

TEST_F(WordHilfenTest, WithoutWordProcessorTheMessageComesAndButtonsStayUsable)
{
    RecordingDocumentOutput ausgabe;
    ausgabe.setAvailable(false);
    datenSchreiben("Best.doc", {satz(1)});
    // Its message counts in the total below: the two calls together give two messages, first an
    // information, then the exclamation with the program title as caption.
    EXPECT_FALSE(WordVorhanden());

    EXPECT_FALSE(WordDokumentErstellen(true, "\\ResBestätigung.doc", knoepfe()));

    ASSERT_EQ(answers_.shown().size(), 2);
    EXPECT_EQ(answers_.shown().at(0).style.icon, MsgIcon::Information);
    const auto& meldung = answers_.shown().at(1);
    EXPECT_EQ(meldung.text, "Das Programm 'Word' konnte nicht geöffnet werden.");
    EXPECT_EQ(meldung.style.icon, MsgIcon::Exclamation);
    EXPECT_EQ(meldung.caption, std::optional<QString>("Haus Seeblick"));
    EXPECT_TRUE(knoepfeAn());
    EXPECT_TRUE(dokumente(QString::fromUtf8("Bestätigungen")).isEmpty());
    EXPECT_TRUE(ausgabe.printed().isEmpty());
    EXPECT_TRUE(ausgabe.shown().isEmpty());
}

// A data file is taken whole or not at all: each case must give one message, no saved copy and no
// output, and leave the buttons usable.
TEST_F(WordHilfenTest, AMissingOrIncompleteDataFileMakesNoDocument)
{
    struct Fall {
        const char* was;
        QByteArray inhalt; // empty: no file
    };
    const QByteArray kopfZeile = QByteArray(kKopf) + "\r\n";
    // The case with one ';' too many turns 64 values into 65. In the case after it the first
    // record is complete, yet the short second one must stop the whole document. The last file is
    // sound in itself but lacks fields that the main document uses.
    const QList<Fall> faelle = {
        {"no data file", {}},
        {"cut short in the record", kopfZeile + "Frau;12;Anna"},
        {"cut short in a quoted value", kopfZeile + zeile(satz(1)).left(300).toUtf8()},
        {"header only", kopfZeile},
        {"one ';' too many", kopfZeile + zeile(satz(1, {{"Nachname", "Pension; Seeblick"}})).toUtf8()},
        {"a record short of values", kopfZeile + zeile(satz(1)).toUtf8() + "Frau;12;Anna\r\n"},
        {"main document field missing from the header",
         QByteArray("Anrede;Nachname\r\nFrau;Meier\r\n")},
    };
    for (const Fall& f : faelle) {
        RecordingDocumentOutput ausgabe;
        // Clears the file of the previous case, so that "no file" does not depend on the order of
        // the list.
        QFile::remove(home_.filePath("Best.doc"));
        if (!f.inhalt.isEmpty()) {
            // Closed at the end of this block, so the content is on disk before
            // WordDokumentErstellen reads it.
            QFile d(home_.filePath("Best.doc"));
            ASSERT_TRUE(d.open(QIODevice::WriteOnly));
            d.write(f.inhalt);
        }
        // answers_ lives through all the cases, so each one checks the growth by one and not the
        // total.
        const int vorher = int(answers_.shown().size());
        EXPECT_FALSE(WordDokumentErstellen(false, "\\ResBestätigung.doc", knoepfe())) << f.was;
        ASSERT_EQ(answers_.shown().size(), vorher + 1) << f.was;
        // The error number stands apart from the sentence.
        EXPECT_TRUE(answers_.shown().back().text.contains(QRegularExpression("\\.\n\n\\(Fehler \\d+/4\\)$")))
            << answers_.shown().back().text.toStdString();
        EXPECT_TRUE(dokumente("Bestätigungen").isEmpty()) << f.was;
        EXPECT_TRUE(ausgabe.printed().isEmpty()) << f.was;
        EXPECT_TRUE(ausgabe.shown().isEmpty()) << f.was;
        EXPECT_TRUE(knoepfeAn()) << f.was;
    }
}

// Both data files exist during both calls, so the choice depends on WordProgrammBenutzen alone and
// not on which file is found.
TEST_F(WordHilfenTest, MainDocumentsOwnDataSourceWhenTheProgramAttachesNone)
{
    RecordingDocumentOutput ausgabe;
    QFile doc(home_.filePath("angebot.doc"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A minimal main document that replaces the copy made in SetUp: it names eigene.txt as its
    // source and has one field, whose old result "x" must give way to the value.
    doc.write("{\\rtf1\\ansi{\\*\\mailmerge\\mmmaintypeletters{\\*\\mmdatasource eigene.txt}}"
              "\\pard {\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt x}}\\par}");
    doc.close();
    ASSERT_TRUE(writeMergeDataFile(home_.filePath("eigene.txt"), "Name\r\naus eigener Quelle\r\n"));
    datenSchreiben("angeb.doc", {satz(1)});

    WordGlobal().WordProgrammBenutzen = [] { return false; };
    ASSERT_TRUE(WordDokumentErstellen(true, "\\Angebot.doc"));
    // Compared as a whole: the value from eigene.txt and the '\n' of the closing \par, with
    // nothing left of "x".
    EXPECT_EQ(lesen(ausgabe.shown().at(0)), "aus eigener Quelle\n");

    // The attached angeb.doc has no field "Name": nothing is made.
    WordGlobal().WordProgrammBenutzen = [] { return true; };
    // The header has VorName, Nachname and Name2, but a field must match a complete name, so
    // "Name" counts as missing.
    EXPECT_FALSE(WordDokumentErstellen(true, "\\Angebot.doc"));
    // Still the document of the first call.
    EXPECT_EQ(ausgabe.shown().size(), 1);
    EXPECT_TRUE(answers_.shown().back().text.contains("es fehlen: Name."))
        << answers_.shown().back().text.toStdString();
}
