// The titled lists of the reservation list window (departures, arrivals,
// guests in the house, filtered data) and its further-documents menu.
#include "common/Planfenster.h"
#include "common/WordHilfen.h"
#include "lists/Listendatei.h"
#include "lists/Titellisten.h"
#include "platform/ProgramFolder.h"
#include "platform/Progress.h"
#include "platform/Settings.h"
#include "platform/word/DocumentOutput.h"
#include "platform/word/MergeData.h"
#include "tests/lists/Listenfixture.h"

#include <QDir>
#include <QFile>

using namespace kv;

namespace {

// Runs the list window's menu commands against a test database and checks the merge data file they
// write, the messages they show and the documents handed to the word processor. A test first
// stores addresses and reservations, then loads the window, queues its answers and triggers a menu
// action; the answers must be queued before the trigger because the action asks while it runs. The
// data file is then read back, with record 0 holding the captions and the rows following from 1. A
// second fixture below replaces the document-opening hook and clears the stored paths, so that the
// further-documents menu can be tested without opening anything.
class Titellisten : public kvtest::Listenfixture {
protected:
    void SetUp() override
    {
        Listenfixture::SetUp();
        const QDir home(programFolder());
        QFile::remove(ListenDateiPfad());
        const QString name = QStringLiteral("allgdru.doc");
        // QFile::copy never overwrites, so a template left by an earlier test has to go first or
        // the copy below fails.
        QFile::remove(home.filePath(name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KV_SOURCE_DIR "/data/vorlagen/") + name, home.filePath(name)));
    }

    static MergeData datei()
    {
        const MergeDataResult r = readMergeData(ListenDateiPfad());
        // EXPECT and not ASSERT: a fatal assertion returns without a value and so compiles only in
        // void functions. After a failed read the test goes on with whatever data the result
        // holds.
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.data;
    }

    RecordingDocumentOutput ausgabe;
};

// The field of a record (0: the caption record) by its merge field name.
QString wert(const MergeData& d, int satz, const QString& name)
{
    const int i = d.fieldIndex(name);
    // value() returns an empty string for a negative index, so without this check a misspelt field
    // name would satisfy every expectation of "". The record number has no such fallback, which is
    // why the tests assert the number of records first.
    EXPECT_GE(i, 0) << name.toStdString();
    return d.records.at(satz).value(i);
}

} // namespace

TEST_F(Titellisten, FilteredDataCarryTheSummaryTheBillingNameAndTheChildren)
{
    const qint32 a = adresse(QStringLiteral("Müller"));
    const qint32 b = adresse(QStringLiteral("Mühlberg"));
    const qint32 zahler = adresse(QStringLiteral("Firma Zahl"));
    // Both guests get a postal code starting with 8, so they pass the two filters below; Berg
    // fails the name filter "Mü".
    db().execute(QStringLiteral("UPDATE Address SET PostalCode = '80331' WHERE ID IN (?, ?)"), {a, b});
    const qint32 r1 = reservierung(a, heute(), heute().addDays(2));
    const qint32 r2 = reservierung(b, heute().addDays(1), heute().addDays(3), 2);
    reservierung(adresse(QStringLiteral("Berg")), heute(), heute().addDays(1), 3);
    // Gives the first reservation a payer other than its guest. The semicolon in the remark is
    // also the character that separates the fields of a caption record, so the value shows that it
    // survives writing and reading.
    db().execute(QStringLiteral("UPDATE tblBelegung SET IDAdressRechnung = ?, Anz_Kinder = 2, Zahlart = 'Bar', "
                                "Info = 'Balkon; ruhig' WHERE ID = ?"),
                 {zahler, r1});

    auto f = laden();
    // Column 8 is typed but not applied (false); typing into column 11 then applies both texts
    // together, which leaves two of the three reservations.
    filterTippen(*f, 8, QStringLiteral("Mü"), false);
    filterTippen(*f, 11, QStringLiteral("8"));
    ASSERT_EQ(f->adoLokal->Anzahl(), 2);
    f->mnuDatenMitFilterExport->trigger();
    EXPECT_EQ(antworten->shownTexts(),
              QStringList{QStringLiteral("Die Daten wurden exportiert nach ") + ListenDateiPfad() + u'.'});
    EXPECT_TRUE(ausgabe.shown().isEmpty());

    const MergeData d = datei();
    // The caption record plus the two filtered rows.
    ASSERT_EQ(d.records.size(), 3);
    EXPECT_EQ(d.fields.size(), 34);
    EXPECT_EQ(wert(d, 0, "WasDrucken"), "Belegungsdaten");
    EXPECT_EQ(wert(d, 0, "VonWann"), "");
    EXPECT_EQ(wert(d, 0, "BisWann"), "Gesetzte Filter: Nachname: Mü, PLZ: 8");
    EXPECT_EQ(wert(d, 1, "ID"), QString::number(r1));
    EXPECT_EQ(wert(d, 1, "Nachname"), "Müller");
    // The company comes from the billing address, while the surname above is still the guest's.
    // The second reservation has no billing address and its company stays empty.
    EXPECT_EQ(wert(d, 1, "Firma"), "Firma Zahl");
    EXPECT_EQ(wert(d, 1, "Anz_Kinder"), "2");
    // Stays empty although 'Bar' was stored for this reservation.
    EXPECT_EQ(wert(d, 1, "Zahlart"), "");
    // The one stored remark fills both remark fields.
    EXPECT_EQ(wert(d, 1, "ZimBemerkung"), "Balkon; ruhig");
    EXPECT_EQ(wert(d, 1, "ResBemerkung"), "Balkon; ruhig");
    EXPECT_EQ(wert(d, 1, "Von"), "10.03.25");
    EXPECT_EQ(wert(d, 1, "Gesamtpreis"), "240,50");
    EXPECT_EQ(wert(d, 2, "ID"), QString::number(r2));
    EXPECT_EQ(wert(d, 2, "Firma"), "");
    EXPECT_EQ(wert(d, 2, "Anz_Kinder"), "0");
    // The list's title stands in the caption record only; a data row leaves the field empty.
    EXPECT_EQ(wert(d, 2, "WasDrucken"), "");
    // The grid and its filters stay as they were.
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(1, 8), "Mü");
    EXPECT_EQ(f->adoLokal->Anzahl(), 2);
}

TEST_F(Titellisten, MoreThanFiftyRowsAskFirst)
{
    const qint32 gast = adresse(QStringLiteral("Viel"));
    // Fifty one-night stays end to end, exactly the largest number that is exported without a
    // question.
    for (int i = 0; i < 50; ++i)
        reservierung(gast, heute().addDays(i), heute().addDays(i + 1));
    auto f = laden();
    f->mnuDatenMitFilterExport->trigger();   // 50: no question
    // The single message is the notice that the export is done.
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(datei().records.size(), 51);
    // Keeps the bytes of the first export, to compare after the cancelled one. The file object
    // closes when the lambda returns.
    const QByteArray vorher = [] {
        QFile d(ListenDateiPfad());
        return d.open(QIODevice::ReadOnly) ? d.readAll() : QByteArray();
    }();

    reservierung(gast, heute().addDays(60), heute().addDays(61));
    // The loaded list does not know the new reservation until it is refreshed; without this the
    // export would still see 50 rows and not ask.
    f->cmdAktualisieren_Click();
    ASSERT_EQ(f->adoLokal->Anzahl(), 51);
    antworten->reply(MsgResult::Cancel);
    f->mnuDatenMitFilterExport->trigger();
    // The first export's notice and the question. A cancelled export adds no notice of its own.
    ASSERT_EQ(antworten->shown().size(), 2);
    EXPECT_EQ(antworten->shown().at(1).text, "Dieser Vorgang druckt 51 Datensätze. Vorgang fortsetzen?");
    EXPECT_EQ(antworten->shown().at(1).caption, QStringLiteral("Daten drucken"));
    EXPECT_EQ(antworten->shown().at(1).style.buttons, MsgButtons::OKCancel);
    QFile d(ListenDateiPfad());
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    EXPECT_EQ(d.readAll(), vorher);
}

namespace {

// Records the runs' progress; cancels at the step abbrechenBei (0: never).
class Fortschrittsschreiber : public ProgressWatcher {
public:
    // Installs itself as the progress watcher and keeps the one it replaces, which the destructor
    // puts back. The object therefore has to live for as long as the runs it is to observe.
    Fortschrittsschreiber() : m_vorher(setProgressWatcher(this)) {}
    ~Fortschrittsschreiber() override { setProgressWatcher(m_vorher); }
    void begin(const QString& text, const QString& caption, qint64 total) override
    {
        anfang << QStringLiteral("%1|%2|%3").arg(text, caption).arg(total);
    }
    bool step(qint64 done) override
    {
        schritte << done;
        // Counts calls, not rows. With abbrechenBei = 2 the first call sees one entry (1 < 2, go
        // on) and the second sees two (2 < 2 is false, cancel).
        return abbrechenBei == 0 || int(schritte.size()) < abbrechenBei;
    }
    void end() override { ++enden; }

    QStringList anfang;
    QList<qint64> schritte;
    int enden = 0;
    int abbrechenBei = 0;

private:
    ProgressWatcher* m_vorher;
};

} // namespace

// The export of many rows shows its progress and stops when the user
// cancels: no file then, and no message.
TEST_F(Titellisten, ExportZeigtFortschrittUndLaesstSichAbbrechen)
{
    const qint32 gast = adresse(QStringLiteral("Fortschritt"));
    // Inserts 900 one-night stays in one statement: i = 1 gives 2 to 3 January 2025 with the code
    // F1, and i = 900 is the last.
    db().execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 900) "
                                "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Belegungsart, Kürzel) "
                                "SELECT 1, date('2025-01-01', '+' || i || ' days'), "
                                "date('2025-01-02', '+' || i || ' days'), ?, 1, 'F' || i FROM n"),
                 {gast});
    auto f = laden();
    Fortschrittsschreiber fortschritt;
    // Answers the question that more than 50 rows bring up.
    antworten->reply(MsgResult::OK);
    f->mnuDatenMitFilterExport->trigger();
    EXPECT_EQ(fortschritt.anfang, QStringList{QStringLiteral("Die Daten werden exportiert ...|Belegungsdaten|900")});
    // Progress is reported after every 400 rows and once more at the end, so the last step equals
    // the total.
    EXPECT_EQ(fortschritt.schritte, QList<qint64>({400, 800, 900}));
    EXPECT_EQ(fortschritt.enden, 1);
    EXPECT_EQ(datei().records.size(), 901);
    ASSERT_EQ(antworten->shown().size(), 2);

    // Without the old file, its existence after the second run can only mean that the cancelled
    // export wrote one.
    QFile::remove(ListenDateiPfad());
    // The cancel test counts the entries of this list. With the three old ones left in, the first
    // new step would be the fourth and cancel at once.
    fortschritt.schritte.clear();
    fortschritt.abbrechenBei = 2;
    antworten->reply(MsgResult::OK);
    f->mnuDatenMitFilterExport->trigger();
    EXPECT_EQ(fortschritt.schritte, QList<qint64>({400, 800}));
    // Not reset between the runs: one end for the finished export and one for the cancelled one,
    // so cancelling closes the progress too.
    EXPECT_EQ(fortschritt.enden, 2);
    EXPECT_FALSE(QFile::exists(ListenDateiPfad()));
    // Only the question was added; the cancelled export reports nothing.
    EXPECT_EQ(antworten->shown().size(), 3);
}

TEST_F(Titellisten, GuestsInTheHouseAndDeparturesOfADay)
{
    // Today is 10.03.2025. This guest stays from the 9th to the 12th and is marked as checked in,
    // which puts him in the house; the next one's stay also covers today but lacks the mark, so
    // the export leaves him out.
    const qint32 da = reservierung(adresse(QStringLiteral("Da")), heute().addDays(-1), heute().addDays(2));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Checked = 1 WHERE ID = ?"), {da});
    const qint32 weg = reservierung(adresse(QStringLiteral("Weg")), heute().addDays(-3), heute().addDays(1), 2);
    reservierung(adresse(QStringLiteral("Noch")), heute().addDays(5), heute().addDays(7), 3);
    auto f = laden();

    // Guests in the house, exported: the day, no summary even with a filter
    // text typed; afterwards every reservation again.
    filterTippen(*f, 8, QStringLiteral("D"), false);
    f->mnuGaesteInHausExport->trigger();
    MergeData d = datei();
    ASSERT_EQ(d.records.size(), 2);
    EXPECT_EQ(wert(d, 0, "WasDrucken"), "Alle Gäste im Haus");
    EXPECT_EQ(wert(d, 0, "VonWann"), "Datum: 10.03.2025");
    EXPECT_EQ(wert(d, 0, "BisWann"), "");
    EXPECT_EQ(wert(d, 1, "ID"), QString::number(da));
    EXPECT_EQ(f->adoLokal->Anzahl(), 3);

    // Departures printed: Cancel at the day writes nothing.
    QFile::remove(ListenDateiPfad());
    // Prompts for a value use up queued replies as well, so the cancel is set before the menu
    // action asks for the day.
    antworten->cancelInput();
    f->mnuAbreisedruck->trigger();
    EXPECT_FALSE(QFile::exists(ListenDateiPfad()));
    EXPECT_TRUE(ausgabe.shown().isEmpty());

    // A day with a departure: written and printed, then the filters removed
    // and the list filled anew.
    antworten->replyInput(QStringLiteral("11.03.2025"));
    f->mnuAbreisedruck->trigger();
    d = datei();
    ASSERT_EQ(d.records.size(), 2);
    EXPECT_EQ(wert(d, 0, "WasDrucken"), "Abreise");
    EXPECT_EQ(wert(d, 0, "VonWann"), "am 11.03.2025");
    // His stay runs from 07.03. to 11.03., so he is the only one leaving on the day entered.
    EXPECT_EQ(wert(d, 1, "ID"), QString::number(weg));
    ASSERT_EQ(ausgabe.shown().size(), 1);
    EXPECT_EQ(ausgabe.shown().at(0), QDir(programFolder()).filePath(QStringLiteral("AusdruckErg.doc")));
    EXPECT_EQ(f->txtAllgFilter->text(), "Alle");
    EXPECT_EQ(f->adoLokal->Anzahl(), 3);

    // Printing without a word processor: only its message.
    ausgabe.setAvailable(false);
    f->mnuAlleGaesteImHausDruck->trigger();
    // The three before it are the export notice and the two questions for the day, the cancelled
    // one and the answered one.
    ASSERT_EQ(antworten->shown().size(), 4);
    EXPECT_EQ(antworten->shown().at(3).text, KeinWordMeldung());
    EXPECT_EQ(ausgabe.shown().size(), 1);
}

TEST_F(Titellisten, TheFilterSummaryNamesEveryFilteredColumn)
{
    // Starts with 28 empty filters, one per title at the same index. Empty ones are skipped, and
    // setting the first and the last shows that both ends of the range are covered.
    QStringList titel, filter(28);
    for (int k = 1; k <= 28; ++k)
        titel << QStringLiteral("S%1").arg(k);
    EXPECT_EQ(FilterZusammenfassung(titel, filter), "");
    filter[0] = QStringLiteral("Ja");
    EXPECT_EQ(FilterZusammenfassung(titel, filter), "Gesetzte Filter: S1: Ja");
    filter[27] = QStringLiteral("N");
    EXPECT_EQ(FilterZusammenfassung(titel, filter), "Gesetzte Filter: S1: Ja, S28: N");
}

// ---------------------------------------------------------------------------
// Further documents

namespace {

// Gives each test an empty document, no stored paths and a hook that records what would be opened.
class WeitereDokumente : public kvtest::Listenfixture {
protected:
    void SetUp() override
    {
        Listenfixture::SetUp();
        // Paths are kept in the settings, outside the test database, so those of an earlier test
        // would otherwise show up here.
        DeleteSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection));
        // Has to be saved before the hook is replaced, since TearDown puts this copy back.
        gesichertPlan = PlanFenster();
        PlanFenster().DokumentOeffnen = [this](const QString& p) {
            geoeffnet << p;
            // Reports success only for a file that exists, so a missing document takes the
            // window's error path.
            return QFile::exists(p);
        };
        ordner.reset(new QTemporaryDir);
        brief = ordner->filePath(QStringLiteral("Brief.odt"));
        QFile b(brief);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    }

    void TearDown() override
    {
        // The hook captures this fixture, so it must not stay installed once the fixture is gone.
        PlanFenster() = gesichertPlan;
        // One test switches to instance 1, and the instance number is part of the key a path is
        // stored under.
        Prog().Instanz = 0;
        Listenfixture::TearDown();
    }

    static QString pfadWert(const QString& name)
    {
        return GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), name);
    }

    static QStringList texte(const frmSuchen& f)
    {
        QStringList t;
        for (QAction* a : f.mnuDok)
            t << a->text();
        return t;
    }

    Planfenster gesichertPlan;
    QStringList geoeffnet;
    std::unique_ptr<QTemporaryDir> ordner;
    QString brief;
};

} // namespace

TEST_F(WeitereDokumente, EntriesAreDefinedPerInstanceAndWholeNumbersOnly)
{
    auto f = laden();
    EXPECT_EQ(texte(*f), (QStringList{"Dokument 1", "Dokument 2", "Dokument 3", "Dokument 4", "Dokument 5"}));

    // Answers that name no entry change nothing and ask nothing further.
    for (const char* a : {"0", "6", "5.5", "0.7", "Brief", ""}) {
        antworten->replyInput(a);
        f->mnuPfade_Click();
    }
    EXPECT_EQ(antworten->shown().size(), 6);
    EXPECT_FALSE(feld(QStringLiteral("Menünamen"), 2).isValid());

    // Queued in the order of the questions: entry number, menu name, file, and whether the guest
    // is exported, which is stored as "Ja".
    antworten->replyInput("2").replyInput("Brief").replyFile(brief).reply(MsgResult::Yes);
    f->mnuPfade_Click();
    // The last prompt is the yes/no question, so the file dialog is the one before it.
    const auto& dialog = antworten->shown().at(antworten->shown().size() - 2);
    EXPECT_EQ(dialog.kind, PromptKind::FileOpen);
    EXPECT_EQ(dialog.folder, programFolder());
    EXPECT_EQ(dialog.filter, "");
    EXPECT_EQ(texte(*f), (QStringList{"Dokument 1", "Brief", "Dokument 3", "Dokument 4", "Dokument 5"}));
    EXPECT_EQ(feld(QStringLiteral("Menünamen"), 2).toString(), "Brief");
    EXPECT_EQ(feld(QStringLiteral("Menü_Export"), 2).toString(), "Ja");
    for (int k : {1, 3, 10}) {
        // An entry without a name of its own stays null in the table; its "Dokument n" title is a
        // default and is not stored.
        EXPECT_TRUE(feld(QStringLiteral("Menünamen"), k).isNull()) << k;
        EXPECT_TRUE(feld(QStringLiteral("Menü_Export"), k).isNull()) << k;
    }
    // The key starts with the instance number; the plain key of the next line is not written.
    EXPECT_EQ(pfadWert(QStringLiteral("0strpfad2")), brief);
    EXPECT_EQ(pfadWert(QStringLiteral("strpfad2")), "");

    // Instance 1 keeps its own path, which instance 0 does not see.
    Prog().Instanz = 1;
    clsPfade eins;
    eins.Pfadfinden();
    EXPECT_EQ(eins.Dokumentpfade[2], "");
    eins.Pfadsetzen(2, QStringLiteral("Brief"), QStringLiteral("/eins/brief.odt"), QStringLiteral("Nein"));
    EXPECT_EQ(pfadWert(QStringLiteral("1strpfad2")), "/eins/brief.odt");
    Prog().Instanz = 0;
    clsPfade null;
    null.Pfadfinden();
    EXPECT_EQ(null.Dokumentpfade[2], brief);

    // A path stored by an earlier version under "strpfad3" still serves
    // the main instance, and the reservation editor's entries 6 to 10 follow
    // the same names.
    SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                QStringLiteral("strpfad3"), QStringLiteral("/alt/brief.odt"));
    // The object read its paths before the old key was saved, so finding entry 3 below also shows
    // that setting one path reads the others again.
    null.Pfadsetzen(7, QStringLiteral("Rechnungsbrief"), QStringLiteral("/neu/r.odt"), QStringLiteral("Nein"));
    EXPECT_EQ(null.Dokumentpfade[3], "/alt/brief.odt");
    EXPECT_EQ(pfadWert(QStringLiteral("0strpfad7")), "/neu/r.odt");
    // Entry 8 has no name of its own and takes the default of entry 3, five places lower.
    EXPECT_EQ(null.Menuenamen[8], "Dokument 3");
}

TEST_F(WeitereDokumente, TheGuestIsExportedOnlyForTheFlagJa)
{
    const qint32 gast = adresse(QStringLiteral("Berg"));
    reservierung(gast, heute(), heute().addDays(2));
    clsPfade p;
    // The flag is compared with its case, so "ja" counts as no. The three entries are stored
    // before the window is loaded and appear as its menu items 0 to 2.
    p.Pfadsetzen(1, QStringLiteral("Klein"), brief, QStringLiteral("ja"));
    p.Pfadsetzen(2, QStringLiteral("Gross"), brief, QStringLiteral("Ja"));
    p.Pfadsetzen(3, QStringLiteral("Fehlt"), ordner->filePath(QStringLiteral("weg.odt")), QStringLiteral("Nein"));
    const QString adressdatei = ordner->filePath(QStringLiteral("adresse.doc"));
    auto f = laden();

    // "ja": no export, the file opens.
    f->MSFlexSuchen->setZelle(2, 8);
    f->mnuDok.at(0)->trigger();
    EXPECT_FALSE(QFile::exists(adressdatei));
    EXPECT_EQ(geoeffnet, QStringList{brief});
    EXPECT_TRUE(antworten->shown().isEmpty());

    // "Ja" on the filter row: no guest, the export fails, the file opens.
    f->MSFlexSuchen->setZelle(1, 8);
    f->mnuDok.at(1)->trigger();
    EXPECT_EQ(antworten->shownTexts(), QStringList{"Datenexport gescheitert"});
    // The document is opened even though the export before it failed.
    EXPECT_EQ(geoeffnet.size(), 2);
    EXPECT_FALSE(QFile::exists(adressdatei));

    // "Ja" on the guest's row: written beside the document.
    f->MSFlexSuchen->setZelle(2, 8);
    f->mnuDok.at(1)->trigger();
    EXPECT_EQ(antworten->shownTexts().last(),
              QStringLiteral("Adressdaten wurden exportiert nach ") + adressdatei + u'.');
    const MergeDataResult adr = readMergeData(adressdatei);
    ASSERT_TRUE(adr.ok);
    // Unlike the list's data file, this one has no caption record: record 0 is the guest.
    EXPECT_EQ(adr.data.records.at(0).at(0), "Berg");

    // A file that is gone.
    f->mnuDok.at(2)->trigger();
    EXPECT_EQ(antworten->shown().last().text,
              "Die gewünschte Datei konnte nicht geöffnet werden. Bitte richten Sie den Pfad neu ein.");
    EXPECT_EQ(antworten->shown().last().caption, QStringLiteral("Pension Test"));
}
