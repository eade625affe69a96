// The reservation documents of the editor (offer, confirmation,
// registration form) through the merge layer with the delivered main
// documents and a recording output, the saved copies opened again, and the
// further documents with their set-up.
#include "common/Einstellungswerte.h"
#include "common/Planfenster.h"
#include "common/Verknuepfung.h"
#include "common/WordHilfen.h"
#include "common/Zusatzposten.h"
#include "common/clsMWST.h"
#include "platform/ProgramFolder.h"
#include "platform/word/DocumentOutput.h"
#include "platform/word/MergeData.h"
#include "reservation/Reservierungsdokumente.h"
#include "tests/reservation/Editorfixture.h"
#include "tests/word/RtfText.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace kv;

// gtest finds this printer by argument-dependent lookup, so it has to stand in the global
// namespace beside QString; inside the unnamed namespace below it would be missed and a failed
// comparison would not print readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Gives each test its own program folder, with the main documents and the sample database in it,
// and swaps the window hooks for lambdas that record their calls. Tests drive the editor's click
// handlers and then read back the data file, the saved copies and the recorded lists.
class Dokumente : public Editorfixture {
public:
    void SetUp() override
    {
        // The base goes first: it resets Prog() and sets pfade, db and antworten, which the lines
        // below read or change.
        Editorfixture::SetUp();
        altesHome_ = qgetenv("KALVORA_HOME");
        qputenv("KALVORA_HOME", home_.path().toUtf8());
        const QString vorlagen = QStringLiteral(KV_SOURCE_DIR "/data/vorlagen");
        for (const QString& name : QDir(vorlagen).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(vorlagen + u'/' + name, home_.filePath(name)));
        // mitAdresse() opens this copy, not the booking database behind db.
        ASSERT_TRUE(QFile::copy(pfade.sample, home_.filePath(Prog().DBNameBeispiel)));
        // Brings the table in line with the list in memory, so both give the same kinds for an ID.
        // List slots with ID 0 are unfilled and stay out.
        db->execute(QStringLiteral("DELETE FROM tbBelegArten"));
        for (const auto& a : Prog().BelegArtenListe)
            if (a.BelegungsID != 0)
                db->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)"),
                            {a.BelegungsID, a.Belegungsart});
        // At 19 percent the tests' price of 238,00 splits into 200,00 net and 38,00 tax.
        Prog().MwStSatz = 19;
        DokumentGlobal() = Dokumentwerte{};
        WordGlobal() = WordZustand{};
        WordGlobal().WordProgrammBenutzen = [] { return true; };
        // A full copy of the hooks, put back in TearDown. The lambdas set below capture this
        // fixture and must not outlive it.
        alteFenster_ = PlanFenster();
        // Takes the place of the shell: it notes the path and reports success just when the file
        // exists, so an empty path counts as a failed opening.
        PlanFenster().DokumentOeffnen = [this](const QString& p) {
            geoeffnet.append(p);
            return QFileInfo::exists(p);
        };
        // The earlier hook is copied out before it is replaced. Calling it through PlanFenster()
        // inside the new lambda would make the lambda call itself.
        const auto standIn = alteFenster_.Rechnungsposten;
        // Notes the window title, which tells offer from reservation, and then either plays a
        // cancelled window by setting the global flag or passes the call on.
        PlanFenster().Rechnungsposten = [this, standIn](const RechnungspostenAufruf& a) {
            postenTitel.append(a.Titel);
            if (postenAbbruch)
                DokumentGlobal().ZusatzpostenAbbruch = true;
            else
                standIn(a);
        };
    }

    void TearDown() override
    {
        // The hooks go back while the fixture they captured still exists.
        PlanFenster() = alteFenster_;
        WordGlobal() = WordZustand{};
        Prog().MwStSatz = 0;
        // The base closes the form and the databases while KALVORA_HOME still names the temporary
        // folder; the old value returns after that.
        Editorfixture::TearDown();
        qputenv("KALVORA_HOME", altesHome_);
    }

    // The one record of a merge data file in the program folder, by name.
    QMap<QString, QString> datensatz(const QString& datei)
    {
        // A failed read is reported here. A record count other than one just leaves the map empty,
        // and every field looked up in it then reads as "".
        const MergeDataResult r = readMergeData(home_.filePath(datei));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QMap<QString, QString> m;
        if (!r.ok || r.data.records.size() != 1)
            return m;
        for (int i = 0; i < r.data.fields.size(); ++i)
            m.insert(r.data.fields.at(i), r.data.records.at(0).at(i));
        return m;
    }

    // Sorted by name, so that a result can be compared with a fixed list; a folder that was not
    // created gives an empty list.
    QStringList dokumente(const QString& ordner) const
    {
        return QDir(home_.filePath(ordner)).entryList(QDir::Files, QDir::Name);
    }

    // The plain text of a saved copy. A file that cannot be opened gives an empty string, so a
    // following search for text in it fails.
    QString lesen(const QString& pfad) const
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? rtfToText(f.readAll()) : QString();
    }

    // The workstation's sender setting from the sample database. No value means that the row is
    // missing, which the tests tell apart from a stored "0".
    std::optional<QString> mitAdresse()
    {
        db::DatabasePtr b = db::Workspace::instance().openDatabase(home_.filePath(Prog().DBNameBeispiel),
                                                                   databasePassword());
        const auto z = ParameterZeile(*b, QStringLiteral("mitAdresse"));
        if (!z)
            return std::nullopt;
        return z->field(QStringLiteral("F1")).toString();
    }

    // A fresh answerer (the old one goes first: it restores its predecessor
    // when it ends).
    void neueAntworten()
    {
        antworten.reset();
        antworten = std::make_unique<TestAnswers>();
    }

    // The editor on a stored reservation, its guest given a country (the
    // save asks for one).
    frmReservierung* laden(qint32 id)
    {
        frmReservierung* r = oeffnen(id);
        if (r)
            r->cboLand->setEditText(QStringLiteral("Deutschland"));
        return r;
    }

    QTemporaryDir home_;
    QByteArray altesHome_;
    Planfenster alteFenster_;
    RecordingDocumentOutput ausgabe;
    QStringList geoeffnet;
    QStringList postenTitel;
    // Set by a test to make the next extra charges window end as cancelled.
    bool postenAbbruch = false;
};

} // namespace

// Each meal is true, false or not set, in the order breakfast, lunch, dinner. The last argument
// picks the registration form's wording, which drops "mit" but keeps the leading blank: " mit
// Halbpension" becomes " Halbpension". The removal respects case, so " Mittag" stays whole.
TEST(Verpflegung, MealRulesAndTheRegistrationForm)
{
    const std::optional<bool> ja = true, nein = false, leer;
    const struct {
        std::optional<bool> f, m, a;
        const char* text;
    } faelle[] = {
        {ja, leer, ja, " mit Frühstück"},  // half board needs lunch to be false
        {ja, nein, ja, " mit Halbpension"},
        {ja, ja, ja, " mit Vollpension"},
        {ja, ja, nein, " mit Frühstück und Mittagessen"},
        {leer, ja, ja, " mit Mittag- und Abendessen"},
        {nein, nein, ja, " mit Abendessen"},
        {nein, ja, nein, " mit Mittagessen"},
        {nein, nein, nein, ""},
        {leer, leer, leer, ""},
    };
    for (const auto& c : faelle) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(Verpflegungstext(c.f, c.m, c.a, false), t) << c.text;
        EXPECT_EQ(Verpflegungstext(c.f, c.m, c.a, true), QString(t).remove(QStringLiteral(" mit"))) << c.text;
    }
}

TEST_F(Dokumente, RegistrationFormFieldsTotalsAndPayments)
{
    const qint32 id = speichern(QStringLiteral("Anm1"));
    db->execute(QStringLiteral("UPDATE tblBelegung SET Checked = 0 WHERE ID = ?"), {id});
    // 100 on one day, 0 in sum on another: only the first date is printed.
    for (const auto& [tag, betrag] : {std::pair{QDate(2025, 7, 2), 100.0}, std::pair{QDate(2025, 7, 9), 40.0},
                                      std::pair{QDate(2025, 7, 9), -40.0}})
        db->execute(QStringLiteral("INSERT INTO tbZahlung (IdBelegung, ZahlDatum, Betrag) VALUES (?, ?, ?)"),
                    {id, tag, betrag});
    ASSERT_FALSE(mitAdresse().has_value());

    // The title of the price frame decides the currency. In the first round the euro fields stay
    // empty; in the second they carry the converted amounts, while the DM fields hold the same
    // figures in both.
    for (const bool dm : {false, true}) {
        // The check-in below is written at once: each round starts checked out.
        db->execute(QStringLiteral("UPDATE tblBelegung SET Checked = 0 WHERE ID = ?"), {id});
        frmReservierung* r = laden(id);
        ASSERT_NE(r, nullptr);
        r->fldPreis->setText(QStringLiteral("238,00"));
        r->frPreise->setTitle(dm ? QStringLiteral("Preise in DM") : QStringLiteral("Preise"));
        int einchecken = 0;
        // The counter is captured by reference and the connection lasts as long as the button, so
        // form.reset() at the end of the round has to come before the counter goes out of scope.
        QObject::connect(r->lbChecked, &QPushButton::clicked, [&einchecken] { ++einchecken; });
        // Queued before the click, because the question is asked and answered inside the handler.
        antworten->reply(MsgResult::Yes);   // "Gast einchecken?"
        r->cmdAnmeldung_Click();
        EXPECT_EQ(antworten->shownTexts(), QStringList{QStringLiteral("Gast einchecken?")});
        EXPECT_EQ(einchecken, 1);
        EXPECT_TRUE(postenTitel.isEmpty()) << "the registration form asks no extra charges";

        const MergeDataResult roh = readMergeData(home_.filePath("Best.doc"));
        ASSERT_TRUE(roh.ok);
        EXPECT_EQ(roh.data.fields.size(), 64);
        // Compares names and order with the header the program defines. The lookups below are
        // case-sensitive, so odd spellings such as "NettoBEtragDM" must stay exactly as they are.
        EXPECT_EQ(roh.data.fields.join(u';'), DatenquellenKopf());
        const auto f = datensatz("Best.doc");
        EXPECT_EQ(f["MitAbsender"], "Wahr");
        EXPECT_EQ(f["Vorschau"], "Wahr");
        EXPECT_EQ(f["GesamtDM"], "238,00");
        EXPECT_EQ(f["MWSTDM"], "38,00");
        EXPECT_EQ(f["NettoBEtragDM"], "200,00");
        // At 1.95583 DM to the euro, 238,00 gives 121,69, the tax of 38,00 gives 19,43 and the net
        // 200,00 gives 102,26; the rounded parts still add up to the total.
        EXPECT_EQ(f["GesamtEuro"], dm ? "121,69" : "");
        EXPECT_EQ(f["MWSTEuro"], dm ? "19,43" : "");
        EXPECT_EQ(f["NettobetragEUro"], dm ? "102,26" : "");
        for (const char* leer : {"Getraenke", "GetraenkeText", "MiniBar", "MiniBarTExt", "Restaurant",
                                 "RestaurantText", "Sonstiges", "SonstigesText", "TelefonBetrag", "TelefonText"})
            EXPECT_EQ(f[leer], "") << leer;
        EXPECT_EQ(f["Druckanzahl"], "1");
        EXPECT_EQ(f["Beginn"], "01.09.2025");
        EXPECT_EQ(f["Ende"], "21.09.2025");
        EXPECT_EQ(f["AktDatum"], "01.08.2025");
        // Room 4 is printed under its displayed number from the fixture, not under its key.
        EXPECT_EQ(f["Zimmernummer"], "104");
        EXPECT_EQ(f["Nachname"], "Berg");
        EXPECT_EQ(f["BelegungsArt"], QString::fromUtf8("Geschäft"));
        EXPECT_EQ(f["GesamtPreis"], "238,00");
        EXPECT_EQ(f["Frühstück"], "Wahr");
        // speichern() stores breakfast 1, lunch 0 and dinner 1, which is half board in the wording
        // without "mit".
        EXPECT_EQ(f["Verpflegung"], " Halbpension");
        // Three guests less two children leave one adult.
        EXPECT_EQ(f["Anz_Erw"], "1");
        EXPECT_EQ(f["ZahlDatum"], "02.07.2025");
        EXPECT_EQ(f["ZahlSumme"], "100,00");
        // The copy is saved under the short key (the second round replaces it) and shown.
        EXPECT_EQ(dokumente("Anmeldungen").size(), 1);
        ASSERT_FALSE(ausgabe.shown().isEmpty());
        EXPECT_TRUE(lesen(ausgabe.shown().last()).contains("Berg"));
        form.reset();
        // The list of shown texts starts empty again, since each round expects exactly one
        // question.
        neueAntworten();
    }
    // The row was missing before the rounds and now holds 0, the value that goes with "Wahr"
    // above; the 1 written below turns the field to "Falsch".
    EXPECT_EQ(mitAdresse(), QStringLiteral("0"));

    // Without payments the line ends in two pairs of empty quotes; a
    // workstation set to print without sender gives "Falsch".
    db->execute(QStringLiteral("DELETE FROM tbZahlung"));
    db::DatabasePtr b = db::Workspace::instance().openDatabase(home_.filePath(Prog().DBNameBeispiel),
                                                               databasePassword());
    ParameterZeileSchreiben(*b, QStringLiteral("mitAdresse"), {1});
    db->execute(QStringLiteral("UPDATE tblBelegung SET Checked = 0 WHERE ID = ?"), {id});
    frmReservierung* r = laden(id);
    ASSERT_NE(r, nullptr);
    // Declining the check-in does not stop the print: the "Falsch" expected below can come just
    // from this run, as the earlier rounds wrote "Wahr".
    antworten->reply(MsgResult::No);
    r->cmdAnmeldung_Click();
    // Read as raw bytes, because the parsed record no longer shows whether an empty field was
    // written with quotes.
    QFile datei(home_.filePath("Best.doc"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_TRUE(datei.readAll().endsWith(";\"\";\"\"\r\n"));
    EXPECT_EQ(datensatz("Best.doc")["MitAbsender"], "Falsch");
}

TEST_F(Dokumente, OfferWithoutRoomGoesToTheWaitingPositionAndOpensAgain)
{
    const qint32 id = speichern(QStringLiteral("AB/1"));
    frmReservierung* r = laden(id);
    ASSERT_NE(r, nullptr);
    // With neither a selection nor a text the editor has no room, and the handler then switches it
    // to offer mode, as the button's caption shows.
    r->fldZimmer->setCurrentIndex(-1);
    r->fldZimmer->setEditText(QString());
    r->fldZimmer_Click();
    ASSERT_EQ(r->cmdBestVorschau->text(), QStringLiteral("Angebot (ein&f.)"));
    r->cmdBestVorschau_Click();
    EXPECT_EQ(antworten->shownTexts(), QStringList());
    EXPECT_EQ(postenTitel, QStringList{QStringLiteral("Weitere Posten für das Angebot")});
    // speichern() stored Gelöscht as 0, so it was the save before the print that set it.
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Gelöscht FROM tblBelegung WHERE ID = ?"), {id}).toBool());
    EXPECT_FALSE(QFile::exists(home_.filePath("Best.doc")));
    // The data file keeps the short key as typed, but in the file name the slash becomes an
    // underscore, since it would otherwise separate folders.
    EXPECT_EQ(datensatz("angeb.doc")["Kuerzel"], "AB/1");
    EXPECT_EQ(dokumente("Angebote"), QStringList{"AB_1.doc"});
    ASSERT_EQ(ausgabe.shown().size(), 1);
    EXPECT_TRUE(r->cmdBestVorschau->isEnabled());

    // Ctrl+A opens the saved offer; a short key without a copy names the kind.
    r->mnuvorhAngebot->trigger();
    EXPECT_EQ(geoeffnet, QStringList{home_.filePath("Angebote/AB_1.doc")});
    // The same short key has an offer but no confirmation: each menu entry looks for its own kind
    // of document. value(0) gives an empty string when no message came, so the check fails instead
    // of the run aborting.
    r->mnuVorhBest->trigger();
    EXPECT_EQ(antworten->shownTexts().value(0),
              QStringLiteral("Auf diesem Computer ist keine Reservierung mit dieser Kurzinfo gespeichert."));
    // Nothing happens without a short key.
    r->fldKuerzel->clear();
    r->mnuVorhRechnung->trigger();
    EXPECT_EQ(antworten->shownTexts().size(), 1);
    EXPECT_EQ(geoeffnet.size(), 1);

    // The registration form is refused in offer mode.
    r->cmdAnmeldung_Click();
    EXPECT_EQ(antworten->shownTexts().value(1), QStringLiteral("Für ein Angebot kann keine Anmeldung gedruckt werden."));
}

TEST_F(Dokumente, SettledCancelledOrWithoutWordProcessor)
{
    // A settled confirmation: nothing saved, no document.
    const qint32 id = speichern(QStringLiteral("Abg"));
    db->execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = ?"), {id});
    frmReservierung* r = laden(id);
    ASSERT_NE(r, nullptr);
    // A changed price makes a save visible: the row must keep the 1234.5 from speichern(), and the
    // charges window must not have been reached either.
    r->fldPreis->setText(QStringLiteral("99,00"));
    r->cmdBestVorschau_Click();
    EXPECT_EQ(antworten->shownTexts(), QStringList{QStringLiteral("Diese Reservierung wurde bereits abgerechnet.")});
    EXPECT_DOUBLE_EQ(db->scalar(QStringLiteral("SELECT Preis FROM tblBelegung WHERE ID = ?"), {id}).toDouble(), 1234.5);
    EXPECT_TRUE(postenTitel.isEmpty());

    // The extra charges cancelled: saved, but no data file and no document.
    const qint32 zweite = speichern(QStringLiteral("Abbruch"), 5);
    r = laden(zweite);
    ASSERT_NE(r, nullptr);
    neueAntworten();
    postenAbbruch = true;
    r->fldPreis->setText(QStringLiteral("99,00"));
    r->cmdBestVorschau_Click();
    EXPECT_EQ(postenTitel, QStringList{QStringLiteral("Weitere Posten für die Reservierung")});
    // The flag is global, so it has to be cleared once it has been read, or it would cancel the
    // next document as well.
    EXPECT_FALSE(DokumentGlobal().ZusatzpostenAbbruch);
    // The new price is stored although the charges were cancelled: the save comes before the
    // window.
    EXPECT_DOUBLE_EQ(db->scalar(QStringLiteral("SELECT Preis FROM tblBelegung WHERE ID = ?"), {zweite}).toDouble(), 99.0);
    EXPECT_FALSE(QFile::exists(home_.filePath("Best.doc")));
    EXPECT_TRUE(ausgabe.shown().isEmpty());

    // No word processor: the confirmation says so after the save, the offer
    // ends silently; no data file either way.
    ausgabe.setAvailable(false);
    postenAbbruch = false;
    r->cmdBestVorschau_Click();
    ASSERT_EQ(antworten->shownTexts().size(), 1);
    EXPECT_TRUE(antworten->shownTexts().at(0).contains("Textverarbeitungsprogramm"));
    EXPECT_FALSE(antworten->shownTexts().at(0).contains("Microsoft"));
    // The other way into offer mode: the booking kind "Angebot" while the room stays set.
    r->cboArt->setCurrentText(QStringLiteral("Angebot"));
    r->cboArt_Click();
    ASSERT_EQ(r->cmdBestVorschau->text(), QStringLiteral("Angebot (ein&f.)"));
    r->cmdBestVorschau_Click();
    // Still the one message from the confirmation, so the offer added none.
    EXPECT_EQ(antworten->shownTexts().size(), 1);
    EXPECT_FALSE(QFile::exists(home_.filePath("Best.doc")));
    EXPECT_FALSE(QFile::exists(home_.filePath("angeb.doc")));
}

TEST_F(Dokumente, QuotesAndSemicolonsRoundTripIntoTheDocument)
{
    // The blank, the semicolon and the quotes are the characters that could break a record of
    // quoted fields parted by semicolons. The values are checked twice, in the data file read back
    // and in the text of the finished document.
    const QString bemerkung = QStringLiteral("Hund; \"Bello\" kommt mit");
    const QString firma = QStringLiteral("\"Zur Post\" GmbH");
    const qint32 id = speichern(QStringLiteral("Post"));
    db->execute(QStringLiteral("UPDATE tblBelegung SET Info = ? WHERE ID = ?"), {bemerkung, id});
    db->execute(QStringLiteral("UPDATE Address SET CompanyName = ?, City = 'Bad; Ort' WHERE LastName = 'Berg'"),
                {firma});
    frmReservierung* r = laden(id);
    ASSERT_NE(r, nullptr);
    r->cmdBestVorschau_Click();
    const auto f = datensatz("Best.doc");
    EXPECT_EQ(f["Bemerkungen"], bemerkung);
    EXPECT_EQ(f["Firma"], firma);
    EXPECT_EQ(f["Name2"], firma);
    EXPECT_EQ(f["Ort"], "Bad; Ort");
    EXPECT_EQ(f["Kuerzel"], "Post");   // the fields after them keep their place
    ASSERT_EQ(dokumente(QString::fromUtf8("Bestätigungen")), QStringList{"Post.doc"});
    ASSERT_EQ(ausgabe.shown().size(), 1);
    const QString text = lesen(ausgabe.shown().at(0));
    EXPECT_TRUE(text.contains(firma)) << text.toStdString();
    EXPECT_TRUE(text.contains(bemerkung)) << text.toStdString();
}

// A stay priced as a whole (the season price leaves the rate at 0) prints
// no "Preis pro Nacht: 0,00" beside its price; a stay with a rate prints it.
// A reprint under the same short key replaces the saved copy.
TEST_F(Dokumente, RateLineOnlyWithARateAndAReprintReplacesTheCopy)
{
    const qint32 id = speichern(QStringLiteral("Saison"));
    db->execute(QStringLiteral("UPDATE tblBelegung SET PreisProNacht = 0, Preis = 268.5 WHERE ID = ?"), {id});
    frmReservierung* r = laden(id);
    ASSERT_NE(r, nullptr);
    r->cmdBestVorschau_Click();
    EXPECT_EQ(antworten->shownTexts(), QStringList());
    auto f = datensatz("Best.doc");
    EXPECT_EQ(f["PreisProNacht"], "");
    EXPECT_EQ(f["GesamtPreis"], "268,50");
    ASSERT_EQ(ausgabe.shown().size(), 1);
    QString text = lesen(ausgabe.shown().at(0));
    EXPECT_TRUE(text.contains(QStringLiteral("Preis des Aufenthalts:\t268,50"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Preis pro Nacht"))) << text.toStdString();

    // The old editor goes before the row is changed, and laden() then reads the new prices.
    form.reset();
    // 20 nights at 61.75 make 1235.
    db->execute(QStringLiteral("UPDATE tblBelegung SET PreisProNacht = 61.75, Preis = 1235 WHERE ID = ?"), {id});
    r = laden(id);
    ASSERT_NE(r, nullptr);
    r->cmdBestVorschau_Click();
    EXPECT_EQ(datensatz("Best.doc")["PreisProNacht"], "61,75");
    ASSERT_EQ(ausgabe.shown().size(), 2);
    // Both prints name the same path, so the text read below is that of the second one.
    EXPECT_EQ(ausgabe.shown().at(1), ausgabe.shown().at(0));
    EXPECT_EQ(dokumente(QString::fromUtf8("Bestätigungen")), QStringList{"Saison.doc"});
    text = lesen(ausgabe.shown().at(1));
    EXPECT_TRUE(text.contains(QStringLiteral("Preis pro Nacht:\t61,75"))) << text.toStdString();
}

TEST_F(Dokumente, FurtherDocumentsAreSetUpExportedAndOpened)
{
    PfadeGlobal.Pfadfinden();
    const qint32 id = speichern(QStringLiteral("Weit"));
    frmReservierung* r = laden(id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mnuDok[0]->text(), QStringLiteral("Dokument 1"));

    // Answers that name no entry change nothing: whole numbers 1 to 5 only,
    // so that no fraction lands on entry 10 or on the list window's entry 5.
    neueAntworten();
    for (const QString& a : {QStringLiteral("0"), QStringLiteral("6"), QStringLiteral("0.5"), QStringLiteral("5.5"),
                             QStringLiteral("Wort"), QString()}) {
        antworten->replyInput(a);
        r->mnuPfade_Click();
    }
    // Six clicks, six prompts: a refused number ends the set-up before it asks for a caption or a
    // file.
    EXPECT_EQ(antworten->shown().size(), 6);
    for (int k = 1; k <= 10; ++k)
        EXPECT_TRUE(PfadeGlobal.Dokumentpfade[std::size_t(k)].isEmpty()) << k;

    const QString brief = home_.filePath("Briefe/Willkommen.rtf");
    QDir().mkpath(home_.filePath("Briefe"));
    // Creates an empty file; it has to exist for the opening hook to report success.
    QFile(brief).open(QIODevice::WriteOnly);
    // The replies are used in the order of the questions: entry, caption, file, export of the
    // address. Entry 3 is the third menu item, mnuDok[2], and slot 8 of PfadeGlobal, since the
    // editor's five entries follow the five of the list window.
    antworten->replyInput("3").replyInput("Willkommen").replyFile(brief).reply(MsgResult::Yes);
    r->mnuPfade_Click();
    EXPECT_EQ(r->mnuDok[2]->text(), QStringLiteral("Willkommen"));
    EXPECT_EQ(PfadeGlobal.Dokumentpfade[8], brief);
    EXPECT_EQ(PfadeGlobal.MenueExport[8], QStringLiteral("Ja"));

    // The guest is exported beside the letter, then the letter opens.
    neueAntworten();
    // Changed after the editor was loaded, so the company name in the export shows that the
    // address was read from the database later than that.
    db->execute(QStringLiteral("UPDATE Address SET CompanyName = ? WHERE LastName = 'Berg'"),
                {QStringLiteral("\"Zur Post\" GmbH")});
    r->txtIDadresse->setText(QString::number(adresse("Berg")));
    r->mnuDok[2]->trigger();
    EXPECT_EQ(antworten->shownTexts(), QStringList{QStringLiteral("Adressdaten wurden exportiert nach ")
                                                   + home_.filePath("Briefe/adresse.doc") + u'.'});
    EXPECT_EQ(geoeffnet, QStringList{brief});
    const MergeDataResult adr = readMergeData(home_.filePath("Briefe/adresse.doc"));
    ASSERT_TRUE(adr.ok) << adr.error.toStdString();
    EXPECT_EQ(adr.data.fields.size(), 12);
    EXPECT_EQ(adr.data.records.value(0).value(0), "Berg");
    EXPECT_EQ(adr.data.records.value(0).value(11), QStringLiteral("\"Zur Post\" GmbH"));

    // An entry never set: the shell cannot open it.
    neueAntworten();
    // The path of this entry is empty, so the hook reports failure and the editor answers with its
    // message; no export is announced before it.
    r->mnuDok[0]->trigger();
    EXPECT_EQ(antworten->shownTexts(),
              QStringList{QStringLiteral("Die gewünschte Datei konnte nicht geöffnet werden. Bitte richten Sie den "
                                         "Pfad neu ein.")});
}
