// The print data of a stored document: "Rechn.doc" with sender, recipient
// and document, the body files beside it, and nothing left behind when the
// print data cannot be made.
#include "tests/invoices/Rechnungsfixture.h"

#include "addresses/clsDatenaufbereitung.h"
#include "common/Druckoptionen.h"
#include "common/Einstellungswerte.h"
#include "common/Standardwerte.h"
#include "common/WordHilfen.h"
#include "invoices/Belegdokument.h"
#include "invoices/Belegdruck.h"
#include "invoices/ReDetailDateien.h"
#include "invoices/cldWordSchnittstelle.h"
#include "platform/word/DocumentOutput.h"
#include "platform/word/MailMerge.h"
#include "platform/GermanFormat.h"
#include "platform/word/MergeData.h"
#include "platform/word/Rtf.h"
#include "tests/word/RtfText.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace kv::test {
namespace {

// Gives each test a data folder of its own with a copy of the sample database, one address (7) and
// one invoice (1) for it. The tests change single rows by SQL, print through drucken() and read
// the result with felder() or dateien().
class Druckdatentest : public Rechnungstest {
protected:
    void SetUp() override
    {
        // The base class comes first, since d() and pfade are used further down.
        Rechnungstest::SetUp();
        // The old value is kept for TearDown. The variable belongs to the process, so later tests
        // would otherwise work in a folder that is already deleted.
        altesHome_ = qgetenv("KALVORA_HOME");
        qputenv("KALVORA_HOME", home_.path().toUtf8());
        // QFile::copy does not overwrite, so an existing target would make the copy fail.
        QFile::remove(home_.filePath(Prog().DBNameBeispiel));
        ASSERT_TRUE(QFile::copy(pfade.sample, home_.filePath(Prog().DBNameBeispiel)));
        StandardTexteSchreiben(d());
        // The rate is valid from 2000, well before the dates of 2026 used in the tests, and is
        // marked as the standard rate.
        d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, GUeltigseit, "
                                   "Standard) VALUES (19, 19, ?, 1)"),
                    {QDate(2000, 1, 1)});
        d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '1')"));
        // Country is plain text here and no IDLand is set, and the card number is complete. Both
        // matter for the head data: the text is printed for want of a country row, and the number
        // has to come out masked.
        d().execute(QStringLiteral("INSERT INTO Address (ID, LastName, FirstName, City, Country, KKNummer) "
                                   "VALUES (7, 'Nowak', 'Łukasz', 'Kraków', 'Polen', '4111 1111 1111 1234')"));
        d().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IDAdresseRe, DatumRe, Renummer_eigen, "
                                   "Zahlart, IST_Rechnung) VALUES (1, 7, ?, 'R-2026-1', 'Bar', 'R')"),
                    {QDate(2026, 3, 8)});
        // The options are one shared set, reached by reference. Resetting it keeps choices of an
        // earlier test out of this one; the two entries set to "Nein" are the ones that leave out
        // body lines.
        Druckoptionensatz& o = AktuelleDruckoptionen();
        o = Druckoptionensatz{};
        o.Zwischen = o.Keine_MWST = QStringLiteral("Nein");
        DruckIstRechnung() = NachDruckBezahlen() = false;
    }
    // The databases are closed while their folder still exists: home_ deletes it when the test
    // object is destroyed, after this method. The base class is torn down last, the reverse of
    // SetUp.
    void TearDown() override
    {
        db::Workspace::instance().closeAll();
        qputenv("KALVORA_HOME", altesHome_);
        Rechnungstest::TearDown();
    }

public:
    // Prints document 1 with a new object on each call, so nothing is carried from one print to
    // the next inside the object. False means that the print data could not be made.
    bool drucken() { return cldWordSchnittstelle().DruckenRechnung(false, false, 1); }

    // The one record of Rechn.doc by field name.
    QMap<QString, QString> felder()
    {
        const MergeDataResult r = readMergeData(home_.filePath("Rechn.doc"));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QMap<QString, QString> m;
        if (!r.ok || r.data.records.size() != 1)
            return m;
        for (int i = 0; i < r.data.fields.size(); ++i)
            m.insert(r.data.fields.at(i), r.data.records.at(0).at(i));
        return m;
    }
    // An UPDATE alone: a text block without a row stays missing and no error is raised. The
    // settings test therefore inserts the "Steuernummer" row before it sets it.
    void text(const QString& baustein, const QString& inhalt)
    {
        d().execute(QStringLiteral("UPDATE tblTexte SET Inhalt = ? WHERE Textbaustein = ?"), {inhalt, baustein});
    }
    // The row "mitAdresse" is kept in this second database, while the row "Beschriftungen" is
    // written to d(). A test has to change the right one.
    db::DatabasePtr beispiel()
    {
        return db::Workspace::instance().openDatabase(home_.filePath(Prog().DBNameBeispiel), databasePassword());
    }
    // The order is fixed by the loop, so a test can compare with a literal list; an empty list
    // means that no data file is left.
    QStringList dateien() const
    {
        QStringList l;
        for (const char* n : {"Rechn.doc", "ReDetail.doc", "ReDetail.rtf"})
            if (QFile::exists(home_.filePath(QString::fromUtf8(n))))
                l << QString::fromUtf8(n);
        return l;
    }

    QTemporaryDir home_;
    QByteArray altesHome_;
};

TEST_F(Druckdatentest, HeadDataOfSenderRecipientAndDocument)
{
    // Separator, quotes and line break in one text. The CR LF comes back as a single line feed,
    // which is why the expected value below has only "\n".
    text(QStringLiteral("Brieftext"), QStringLiteral("Wir sagen \"Danke\"; bis bald\r\nIhr Team"));
    d().execute(QStringLiteral("UPDATE Address SET BemerkAdr = 'Stammgast; \"ruhig\"' WHERE ID = 7"));
    Prog().RechnungGlobal->ZahlungsZielnR = 14;
    ASSERT_TRUE(drucken());
    EXPECT_TRUE(antworten.shown().isEmpty());

    QFile f(home_.filePath("Rechn.doc"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray roh = f.readAll();
    // The head is compared byte by byte because felder() sorts by name and would hide a changed
    // column order.
    EXPECT_TRUE(roh.startsWith(
        QString("AnredeAbs;NameAbs;StrasseAbs;PLZAbs;OrtAbs;TelefonAbs;FaxAbs;EmailAbs;InternetAbs;BrieftextAbs;"
                "GrußformelAbs;BetreffAbs;BankverbindungAbs;Steuernummer;Druckanzahl;MitAbsender;Adressnummer;"
                "Anrede;Adressbemerkung;EMail;FAX;KKGültigBis;KKNummer;Freditkarte;Land;Nachname;Name2;Ort;PLZ;"
                "PLZPostfach;Postfach;Strasse;Vorname;Rechnungsdatum;Rechnungsnummer;Zahlart;Zahlungsziel;"
                "Rechungstext;BezahltAm;BelNummern\r\n")
            .toUtf8()));

    const auto m = felder();
    // A map keeps one entry per name, so 40 entries also show that no field name occurs twice.
    ASSERT_EQ(m.size(), 40);
    EXPECT_EQ(m["AnredeAbs"], "Hotel und Restaurant");
    EXPECT_EQ(m["NameAbs"], "Pension Lindenhof");
    EXPECT_EQ(m["BrieftextAbs"], "Wir sagen \"Danke\"; bis bald\nIhr Team");  // back unchanged
    EXPECT_EQ(m["Steuernummer"], "");
    // Label and value are stored together in this field, as in "Zahlungsziel", so the label is
    // part of what is compared.
    EXPECT_EQ(m["Druckanzahl"], "Druckanzahl=2");
    EXPECT_EQ(m["MitAbsender"], "Wahr");
    EXPECT_EQ(m["Adressnummer"], "7");                 // no own number: the ID
    EXPECT_EQ(m["Adressbemerkung"], "Stammgast; \"ruhig\"");
    EXPECT_EQ(m["KKNummer"], "**** 1234");             // never the whole card number
    EXPECT_EQ(m["Land"], "Polen");                     // no country row: the text
    EXPECT_EQ(m["Nachname"], "Nowak");
    EXPECT_EQ(m["Vorname"], "Łukasz");
    EXPECT_EQ(m["Rechnungsdatum"], "08.03.2026");
    EXPECT_EQ(m["Rechnungsnummer"], "R-2026-1");
    EXPECT_EQ(m["Zahlungsziel"], "Zahlungsziel: 14 Tage ohne Abzug");
    EXPECT_EQ(m["Rechungstext"], "");
    EXPECT_EQ(m["BelNummern"], "");
    // an empty remark or text is an empty field, not two quotes
    EXPECT_TRUE(roh.endsWith(";Bar;Zahlungsziel: 14 Tage ohne Abzug;;;\"\"\r\n")) << roh.right(60).constData();
    // the tax number row made; the sender row of the workstation made with 0
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblTexte WHERE Textbaustein = 'Steuernummer'")), 1);
    // The stored value works the other way round from the printed one: 0 gives "Wahr" in
    // MitAbsender, as does a missing row, and 1 gives "Falsch".
    EXPECT_EQ(ParameterZeile(*beispiel(), QStringLiteral("mitAdresse"))->field(QStringLiteral("F1")).toString(), "0");
    // the body beside it
    EXPECT_EQ(dateien(), QStringList({"Rechn.doc", "ReDetail.doc", "ReDetail.rtf"}));
}

// Four settings are varied together, and the four printed fields are joined with "|" so that each
// case is one comparison.
TEST_F(Druckdatentest, SettingsAndAddressFieldsAsTheDocumentPrintsThem)
{
    struct Fall {
        const char* druckanzahl;
        const char* steuer;
        int mitAdresse;        // -1: no row
        int zahlungsziel;
        const char* erwartet;  // Druckanzahl | Steuernummer | MitAbsender | Zahlungsziel
    };
    // Zero, empty and non-numeric counts fall back to one copy. 12 gives 2 while 3 gives 3, so the
    // value is not simply capped at two. A term of 0 days prints "sofort", and an empty tax number
    // prints no label.
    const Fall faelle[] = {
        {"0", "", 1, 0, "Druckanzahl=1||Falsch|Zahlungsziel: sofort ohne Abzug"},
        {"", "12/345/67890", 0, 0, "Druckanzahl=1|Steuernummer: 12/345/67890|Wahr|Zahlungsziel: sofort ohne Abzug"},
        {"abc", "", 1, 30, "Druckanzahl=1||Falsch|Zahlungsziel: 30 Tage ohne Abzug"},
        {"12", "", 0, 0, "Druckanzahl=2||Wahr|Zahlungsziel: sofort ohne Abzug"},
        {"3", "", -1, 0, "Druckanzahl=3||Wahr|Zahlungsziel: sofort ohne Abzug"},
    };
    for (const Fall& f : faelle) {
        text(QStringLiteral("DruckAnzahl"), QString::fromUtf8(f.druckanzahl));
        // The first print creates this row, so it is inserted only while it is missing; a second
        // row of the same name would make the lookup ambiguous.
        if (!TextbausteinZeile(d(), QStringLiteral("Steuernummer")))
            d().execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES ('Steuernummer', '')"));
        text(QStringLiteral("Steuernummer"), QString::fromUtf8(f.steuer));
        db::DatabasePtr b = beispiel();
        // Printing creates the row when it is absent, so it is deleted in each round. Otherwise
        // the case with -1 would find the row of the round before.
        b->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'mitAdresse'"));
        if (f.mitAdresse >= 0)
            ParameterZeileAnlegen(*b, QStringLiteral("mitAdresse"), {f.mitAdresse});
        Prog().RechnungGlobal->ZahlungsZielnR = f.zahlungsziel;
        // each round a first print (a reprint keeps its term)
        d().execute(QStringLiteral("UPDATE tbRechnungen SET Re_TEXT2 = NULL"));
        ASSERT_TRUE(drucken());
        auto m = felder();
        EXPECT_EQ(QStringList({m["Druckanzahl"], m["Steuernummer"], m["MitAbsender"], m["Zahlungsziel"]}).join(u'|'),
                  QString::fromUtf8(f.erwartet));
    }

    // The address's own number, its country row, a remark and a document
    // text are printed as they are.
    d().execute(QStringLiteral("INSERT INTO tbLänder (ID, Länder) VALUES (3, 'Polska')"));
    // The country row now wins over the text "Polen" still stored in the address, and the own
    // number 4711 over the ID 7. Without a card number the field is empty, with no asterisks.
    d().execute(QStringLiteral("UPDATE Address SET AdressNummer = 4711, IDLand = 3, KKNummer = NULL WHERE ID = 7"));
    d().execute(QStringLiteral("UPDATE tbRechnungen SET Re_TEXT1 = 'Danke; bis bald', BezahltDatumRe = ? "
                               "WHERE ReNummer = 1"),
                {QDate(2026, 3, 9)});
    ASSERT_TRUE(drucken());
    const auto m = felder();
    EXPECT_EQ(m["Adressnummer"], "4711");
    EXPECT_EQ(m["Land"], "Polska");
    EXPECT_EQ(m["KKNummer"], "");
    EXPECT_EQ(m["Rechungstext"], "Danke; bis bald");
    EXPECT_EQ(m["BezahltAm"], "09.03.2026");
}

// The data update moves the salutation text of an address into tbAnreden and
// empties the text: the printed invoice still greets "Herr", and an address
// the update has not reached yet keeps printing its text.
TEST_F(Druckdatentest, TheSalutationIsPrintedAfterTheDataUpdate)
{
    d().execute(QStringLiteral("UPDATE Address SET Anrede = 'Herr' WHERE ID = 7"));
    ASSERT_TRUE(drucken());
    EXPECT_EQ(felder()["Anrede"], "Herr");

    clsDatenaufbereitung().VorhandeneAnredenEinrichten(d());
    // With the text gone from the address, the next "Herr" can only come from the row in
    // tbAnreden.
    ASSERT_TRUE(d().scalar(QStringLiteral("SELECT Anrede FROM Address WHERE ID = 7")).isNull());
    ASSERT_TRUE(drucken());
    EXPECT_EQ(felder()["Anrede"], "Herr");

    // the salutation row renamed: the invoice follows it
    d().execute(QStringLiteral("UPDATE tbAnreden SET Anrede = 'Herrn' WHERE Anrede = 'Herr'"));
    ASSERT_TRUE(drucken());
    EXPECT_EQ(felder()["Anrede"], "Herrn");

    // a salutation row without text, or one that is gone: the address's text
    d().execute(QStringLiteral("UPDATE Address SET Anrede = 'Familie' WHERE ID = 7"));
    for (const char* schritt : {"UPDATE tbAnreden SET Anrede = ''", "DELETE FROM tbAnreden"}) {
        d().execute(QString::fromUtf8(schritt));
        ASSERT_TRUE(drucken());
        EXPECT_EQ(felder()["Anrede"], "Familie") << schritt;
    }
}

// A reprinted invoice shows the payment term it was first printed with, not
// the setting of the day; offers and confirmations follow the setting.
TEST_F(Druckdatentest, AReprintedInvoiceKeepsItsPaymentTerm)
{
    // A reference to the shared object, so a changed term takes effect at the next print.
    clsRechnung& r = RechnungGlobal();
    r.ZahlungsZielnR = 14;
    ASSERT_TRUE(drucken());
    EXPECT_EQ(felder()["Zahlungsziel"], "Zahlungsziel: 14 Tage ohne Abzug");
    d().execute(QStringLiteral("UPDATE tbRechnungen SET BezahltDatumRe = ? WHERE ReNummer = 1"), {QDate(2026, 3, 9)});
    // Read from the setting, this would print "sofort ohne Abzug". The 14 days must come from what
    // the first print stored with the invoice, and the payment entered in between must still show.
    r.ZahlungsZielnR = 0;
    ASSERT_TRUE(drucken());
    EXPECT_EQ(felder()["Zahlungsziel"], "Zahlungsziel: 14 Tage ohne Abzug");
    EXPECT_EQ(felder()["BezahltAm"], "09.03.2026");

    for (const char* art : {"A", "B"}) {
        // Re_TEXT2 is cleared once per kind and not between the two prints. If the term were kept
        // for offers too, the second print would show 30 days instead of 7.
        d().execute(QStringLiteral("UPDATE tbRechnungen SET IST_Rechnung = ?, Re_TEXT2 = NULL"), {QString::fromLatin1(art)});
        for (int tage : {30, 7}) {
            r.ZahlungsZielnR = tage;
            ASSERT_TRUE(drucken());
            EXPECT_EQ(felder()["Zahlungsziel"], QStringLiteral("Zahlungsziel: %1 Tage ohne Abzug").arg(tage)) << art;
        }
    }
    // a failed print keeps nothing: the next print takes the setting
    d().execute(QStringLiteral("UPDATE tbRechnungen SET IST_Rechnung = 'R', Re_TEXT2 = NULL"));
    // Without a last name the print stops. The empty Re_TEXT2 afterwards shows that the term is
    // not stored for a print that failed.
    d().execute(QStringLiteral("UPDATE Address SET LastName = NULL WHERE ID = 7"));
    EXPECT_FALSE(drucken());
    EXPECT_TRUE(d().scalar(QStringLiteral("SELECT Re_TEXT2 FROM tbRechnungen WHERE ReNummer = 1")).isNull());
}

TEST_F(Druckdatentest, TheBodyFollowsTheHeaderLinesAndNamesTheReservations)
{
    d().execute(QStringLiteral("INSERT INTO tblParameter (Satz, F2) VALUES ('Beschriftungen', 'Zimmer')"));
    // Two nights at 119 make 238. The number B-1 is the reservation's own one, and it is this
    // number, not the ID, that the head data must list.
    d().execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, Belegungsart, "
                               "Preis, PreisProNacht, AnzahlÜbernachtungen, AnzahlGäste, BelegNummer_eigen) "
                               "VALUES (1, 1, ?, ?, 7, 'NOW', 1, 238, 119, 2, 1, 'B-1')"),
                {QDate(2026, 3, 4), QDate(2026, 3, 6)});
    Zeile(1, 1);
    ASSERT_TRUE(drucken());
    EXPECT_EQ(felder()["BelNummern"], "B-1");
    for (const char* datei : {"ReDetail.doc", "ReDetail.rtf"}) {
        const MergeDataResult r = readMergeData(home_.filePath(QString::fromUtf8(datei)));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // One more than the body lines, because the caption line is read as the first record.
        ASSERT_EQ(r.data.records.size(), int(DetailZeilen().size()) + 1);
        EXPECT_EQ(r.data.records.at(0).at(19), "Zimmer");                    // the caption line
        // Compared with the lines the print left in DetailZeilen(), so files and memory must agree
        // on the order.
        EXPECT_EQ(r.data.records.at(1).at(0), DetailZeilen().at(0).Zeilenart);  // then the first body line
    }
}

// Each case breaks one value, expects one message and no file, and then repairs the value so that
// the next case starts from a printable document.
TEST_F(Druckdatentest, AFailureLeavesNoDataFileOfThisOrAnEarlierRun)
{
    struct Fall {
        const char* name;
        const char* sql;
        const char* zurueck;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"no last name", "UPDATE Address SET LastName = NULL WHERE ID = 7",
         "UPDATE Address SET LastName = 'Nowak' WHERE ID = 7", "Der Nachname der Rechnungsadresse des Belegs 1 fehlt."},
        {"billing address gone", "UPDATE tbRechnungen SET IDAdresseRe = 99", "UPDATE tbRechnungen SET IDAdresseRe = 7",
         "Der Beleg 1 hat keine Rechnungsadresse mit Nachnamen."},
        {"no printed number", "UPDATE tbRechnungen SET Renummer_eigen = NULL",
         "UPDATE tbRechnungen SET Renummer_eigen = 'R-2026-1'", "Die Belegnummer des Belegs 1 fehlt."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A good print first puts all three files in place. That they are gone after the failure
        // shows that the files of the earlier run are removed as well.
        ASSERT_TRUE(drucken());
        d().execute(QString::fromUtf8(f.sql));
        // Messages add up over the cases, so the number before the call is noted and exactly one
        // more is expected.
        const auto vorher = antworten.shown().size();
        EXPECT_FALSE(drucken());
        ASSERT_EQ(antworten.shown().size(), vorher + 1);
        EXPECT_TRUE(antworten.shown().last().text.startsWith(QString::fromUtf8(f.meldung)))
            << antworten.shown().last().text.toStdString();
        EXPECT_EQ(dateien(), QStringList());
        d().execute(QString::fromUtf8(f.zurueck));
    }

    // Cancel at the wait question: the body files cannot be written.
    ASSERT_TRUE(drucken());
    QFile::remove(home_.filePath("ReDetail.rtf"));
    // A folder with the name of the file makes writing fail on any platform, without touching
    // permissions.
    ASSERT_TRUE(QDir().mkpath(home_.filePath("ReDetail.rtf")));
    antworten.reply(MsgResult::Cancel);
    EXPECT_FALSE(drucken());
    EXPECT_EQ(antworten.shown().last().text, QStringLiteral("Warten Sie, bis der Druck beendet ist?"));
    // QFile::exists is also true for a folder, so dateien() would count this one as a leftover
    // file.
    QDir(home_.filePath("ReDetail.rtf")).removeRecursively();
    EXPECT_EQ(dateien(), QStringList());
}

// Points into the source tree, not the test folder: the main documents are checked as they are
// delivered. KV_SOURCE_DIR has to be a string literal, since it is joined with the path at compile
// time.
QString vorlagen()
{
    return QStringLiteral(KV_SOURCE_DIR "/data/vorlagen");
}

// Needs no database, hence no fixture. A main document that asks for a field its data file does
// not have would fail at the merge; here the names are compared beforehand.
TEST(Rechnungsdokumente, DeliveredMainDocumentsUseOnlyTheirDataFields)
{
    // The heads are split at each semicolon and quotes are not removed, so a quoted name would
    // match no field of a document.
    const QStringList kopf = RechnungsdatenKopf().split(u';');
    const QStringList tabelle = ReDetailKopf(true).split(u';');
    struct Fall {
        const char* datei;
        MergeType typ;
        const char* quelle;
        // A reference to one of the two lists above, which must outlive the table of cases.
        const QStringList& felder;
    };
    // The letters take the single record of Rechn.doc; the catalogues put the many records of the
    // body file one below the other without a new page for each.
    const Fall faelle[] = {
        {"rechnung.doc", MergeType::Letters, "Rechn.doc", kopf},
        {"Bestät.doc", MergeType::Letters, "Rechn.doc", kopf},
        {"VarAngebot.doc", MergeType::Letters, "Rechn.doc", kopf},
        {"retab.doc", MergeType::Catalogue, "ReDetail.rtf", tabelle},
        {"bestab.doc", MergeType::Catalogue, "ReDetail.rtf", tabelle},
    };
    for (const Fall& f : faelle) {
        QFile d(vorlagen() + u'/' + QString::fromUtf8(f.datei));
        ASSERT_TRUE(d.open(QIODevice::ReadOnly)) << f.datei;
        const MainDocumentInfo info = inspectMainDocument(d.readAll());
        ASSERT_TRUE(info.ok) << f.datei;
        EXPECT_EQ(info.type, f.typ) << f.datei;
        EXPECT_EQ(info.dataSource, QString::fromUtf8(f.quelle)) << f.datei;
        // Without a lower bound a document in which no field was recognised would pass, as the
        // loop below would have nothing to check.
        EXPECT_GE(info.fields.size(), 7) << f.datei;
        for (const QString& name : info.fields)
            EXPECT_TRUE(f.felder.contains(name)) << f.datei << ": " << name.toStdString();
    }
}

// Runs the whole way from the database rows through both data files and the merge to the finished
// document, and then searches its text. Two VAT rates, a discount, a payment and breakfast are
// present so that many kinds of body line occur at once.
TEST_F(Druckdatentest, TheMergedInvoiceHoldsEveryItemItsVatAndTotal)
{
    // The merge works in the data folder, so the main documents have to lie beside the data files.
    for (const QString& name : QDir(vorlagen()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(vorlagen() + u'/' + name, home_.filePath(name)));
    d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, GUeltigseit, "
                               "Standard) VALUES (7, 7, ?, 0)"),
                {QDate(2000, 1, 1)});
    d().execute(QStringLiteral("INSERT INTO tblParameter (Satz, F2) VALUES ('Beschriftungen', 'Zimmer')"));
    // Two nights at 107 make 214, for two guests with breakfast. The short name NOW reappears as
    // the name of the finished file.
    d().execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, Belegungsart, "
                               "Preis, PreisProNacht, AnzahlÜbernachtungen, AnzahlGäste, BelegNummer_eigen, Frühstück) "
                               "VALUES (1, 1, ?, ?, 7, 'NOW', 1, 214, 107, 2, 2, 'B-1', 1)"),
                {QDate(2026, 3, 4), QDate(2026, 3, 6)});
    Zeile(1, 1);
    QStringList artikel;
    for (int i = 1; i <= 11; ++i) {
        // Two digits keep the names apart: "Posten 1" would also be found inside "Posten 10", and
        // a missing first item would go unnoticed.
        artikel << QStringLiteral("Posten %1").arg(i, 2, 10, QLatin1Char('0'));
        // Prices run from 2,50 to 27,50. Odd items take 19 %, even ones 7 %, so both rates get a
        // VAT line.
        d().execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, IDSteuerschlüssel, "
                                   "DatumPo, KeinDatum) VALUES (1, ?, 1, ?, ?, ?, 0)"),
                    {artikel.last(), 2.5 * i, i % 2 ? 19 : 7, QDate(2026, 3, 5)});
        Zeile(1, 0, d().lastInsertId());
    }
    d().execute(QStringLiteral("UPDATE tbRechnungen SET Rabatt_Proz = 10, Rabatt_Bezeichnung = 'Stammgast' "
                               "WHERE ReNummer = 1"));
    d().execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, IdBelegung, ZahlDatum, Betrag, Zahlart) "
                               "VALUES (1, 1, ?, 100, 'Bar')"),
                {QDate(2026, 3, 6)});
    Druckoptionensatz& o = AktuelleDruckoptionen();
    for (QString* t : {&o.MitGaestezahl, &o.Zwischen, &o.TextMitFruehstueck, &o.Zahlung})
        *t = QStringLiteral("Ja");
    o.WortUebernachtungen = QStringLiteral("Übernachtungen");
    o.TextZimmerNummer = QStringLiteral("Ja");
    DruckIstRechnung() = true;
    // A new state replaces what an earlier test left, and the question whether to use the word
    // processor is answered with yes. RecordingDocumentOutput notes the path of a shown document
    // for the check below.
    WordGlobal() = WordZustand();
    WordGlobal().WordProgrammBenutzen = [] { return true; };
    RecordingDocumentOutput ausgabe;

    // Through the outputs the invoice editor calls in the running program.
    const Belegausgabe vorher = BelegAusgabe();
    BelegausgabeEinrichten();
    const bool gedruckt = BelegAusgabe().DruckenRechnung(false, false, 1);
    if (gedruckt)
        BelegAusgabe().Zeigen(kRechnungDoc, 1, 1);
    BelegAusgabe() = vorher;
    ASSERT_TRUE(gedruckt);
    const QString pfad = home_.filePath("Rechnungen/NOW.doc");
    ASSERT_EQ(ausgabe.shown(), QStringList{pfad});
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString text = rtfToText(bytes);
    // Set this variable to a path to keep a copy of the invoice and look at it; the data folder is
    // deleted after the test. An existing file is not overwritten.
    if (const QByteArray ziel = qgetenv("KV_RECHNUNG_KOPIE"); !ziel.isEmpty())
        QFile::copy(pfad, QString::fromUtf8(ziel));

    for (const QString& a : artikel)
        EXPECT_TRUE(text.contains(a)) << a.toStdString();
    // Finds a body line by kind, skipping the first "nach" matches. The counter goes down only on
    // a match, as && stops before it otherwise. If there is none, an empty line comes back, which
    // the comparison of the two VAT labels would reveal.
    auto betrag = [](const char* art, int nach = 0) {
        for (const DetailZeile& z : DetailZeilen())
            if (z.Zeilenart == QLatin1String(art) && nach-- == 0)
                return z;
        return DetailZeile{};
    };
    const DetailZeile m1 = betrag("M"), m2 = betrag("M", 1), gesamt = betrag("O");
    EXPECT_EQ(m1.BelegtVon + m2.BelegtVon, QStringLiteral("19% MwSt7% MwSt"));
    // (the text reader puts the cells of a row side by side: rate, net base, VAT)
    for (const DetailZeile& m : {m1, m2})
        EXPECT_TRUE(text.contains(m.BelegtVon + germanNumber(m.Menge) + germanNumber(m.Einzelpreis)))
            << m.BelegtVon.toStdString();
    // The space after the amount ends the number, so a longer figure that merely begins with the
    // same digits does not match.
    EXPECT_TRUE(text.contains(QStringLiteral("Gesamtbetrag:") + germanNumber(gesamt.Gesamtpreis) + u' '))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Stammgast")));
    EXPECT_TRUE(text.contains(QStringLiteral("Łukasz Nowak")));
    EXPECT_TRUE(text.contains(QStringLiteral("€")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pension Lindenhof")));  // the sender block
    // Quotes in the text would be quoting carried over from the data files, and "«" the mark of a
    // merge field that was not filled. The test data itself contains neither.
    EXPECT_FALSE(text.contains(u'"')) << text.toStdString();
    EXPECT_FALSE(text.contains(u'«')) << text.toStdString();
    // The stay's line names the room and the guest count the print data holds.
    DetailZeile ue;
    for (const DetailZeile& z : DetailZeilen())
        if (z.Ist_Reservierung == QLatin1String("UE"))
            ue = z;
    // An empty string is contained in any text, so the next check would pass without a remark to
    // look for.
    ASSERT_FALSE(ue.ZimBemerkung.isEmpty());
    EXPECT_TRUE(text.contains(ue.ZimBemerkung)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gästezahl: 2"))) << text.toStdString();
    // No separator without a value after it, no line with a label only.
    for (const QString& zeile : text.split(u'\n'))
        EXPECT_FALSE(zeile.trimmed().endsWith(u'·') || zeile.trimmed() == QStringLiteral("Reservierung:"))
            << zeile.toStdString();
    std::vector<rtf::Node> knoten;
    // The file is named .doc but holds RTF, and it has to parse as a whole; the text search above
    // would not notice a broken structure.
    EXPECT_TRUE(rtf::parse(bytes, knoten));
}

} // namespace
} // namespace kv::test
