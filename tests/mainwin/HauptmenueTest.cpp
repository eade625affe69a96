// The items of the main menu: program starts with their argument lists,
// the invoice search, the rebuild after the settings and backup dialogs,
// the manual and the about box.
#include "Hauptfenstertest.h"

#include "common/WordHilfen.h"
#include "plan/frmAdresse.h"
#include "platform/Shell.h"
#include "platform/word/DocumentOutput.h"

#include <QApplication>
#include <QLabel>

using namespace kv;

namespace {

// One recorded program start. The defaulted comparison covers the title as well, so an expected
// entry with {} as its third value also requires that no title was passed.
struct Start {
    QString programm;
    QStringList argumente;
    QString titel;
    bool operator==(const Start&) const = default;
};

// Lets gtest print a Start when a comparison fails. The bar between the arguments shows where one
// ends: a single argument 'a b' prints as [a b], two arguments as [a|b].
std::ostream& operator<<(std::ostream& o, const Start& s)
{
    return o << s.programm.toStdString() << " [" << s.argumente.join(u'|').toStdString() << "] "
             << s.titel.toStdString();
}

// Replaces the two ways out of the program, starting a program and opening a document, with
// recorders, then loads a ready main window. A test triggers a menu item and compares starts,
// geoeffnet and the prompts kept by antworten. Nothing is really launched, so the tests need none
// of the other programs installed.
class Hauptmenuetest : public Hauptfenstertest {
public:
    void SetUp() override
    {
        // Has to come first: the base saves PlanFenster() in gespeichert here and puts it back in
        // TearDown, which also undoes the replacements made below.
        Hauptfenstertest::SetUp();
        // A program beside the executable is there unless the test says it
        // is missing; any other path must name a file.
        PlanFenster().ProgrammStarten = [this](const QString& p, const QStringList& a, const QString& t) {
            const QFileInfo datei(p);
            const bool daneben = !QDir::isAbsolutePath(p) || datei.absolutePath() == QDir(executableFolder()).absolutePath();
            // The name is compared without its folder, so an entry in fehlendeProgramme matches
            // both a bare 'Tabwandel' and a full path beside the executable. A refused start
            // returns before the recording line, so starts holds successful starts only.
            if (daneben ? fehlendeProgramme.contains(datei.fileName()) : !datei.isFile())
                return Programmstart::Fehlt;
            starts << Start{p, a, t};
            return Programmstart::Gestartet;
        };
        // The path is noted before the answer is given, so a document that could not be opened is
        // listed too.
        PlanFenster().DokumentOeffnen = [this](const QString& pfad) {
            geoeffnet << pfad;
            return dokumentOeffnet;
        };
        betriebsbereit();
        fenster = laden();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use fenster
        // without checking it again. TearDown still runs.
        ASSERT_NE(fenster, nullptr);
        // This number comes back in the expected argument lists, as '2' or 'Instanz:2' depending
        // on the program.
        Prog().Instanz = 2;
    }

    void TearDown() override
    {
        Prog().Instanz = 0;
        Hauptfenstertest::TearDown();
    }

    QString internetWert()
    {
        return startup(QStringLiteral("Internet"));
    }
    void internetWertSetzen(const QString& wert)
    {
        SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), QStringLiteral("Internet"),
                    wert);
    }
    // Gives the next case an empty record, so that shown().at(0) is that case's first prompt. The
    // old answerer is destroyed before the new one is built; a plain assignment of make_unique
    // would build the new one while the old one still exists.
    void neueAntworten()
    {
        antworten.reset();
        antworten = std::make_unique<TestAnswers>();
    }

    // Not owned. After a rebuild or the end of the program it still points to the unloaded window;
    // frmMain::Instanz() gives the current one.
    frmMain* fenster = nullptr;
    QList<Start> starts;
    QStringList geoeffnet;
    // What the document recorder answers; false plays a system without a program for the file.
    bool dokumentOeffnet = true;
};

} // namespace

TEST_F(Hauptmenuetest, DatenbankUpdateStartetTabwandelUndBeendetOhneSicherungsfrage)
{
    // Compared character for character with the text shown, so a change of wording has to be made
    // in the window and here together.
    const QString frage = QStringLiteral(
        "Damit das Datenbankupdate ausgeführt werden kann, muss der Kalvora geschlossen werden. Der Kalvora muss "
        "ebenfalls auf alen Computern im Netzwerk geschlossen werden. Möchten Sie den Vorgang fortsetzen?");
    // Cancel: nothing happens.
    antworten->reply(MsgResult::Cancel);
    fenster->mnuDBUpdate->trigger();
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_FALSE(Prog().Programmende);
    // The update tool is missing: said so, the program goes on.
    fehlendeProgramme << QString::fromLatin1(programs::Tabwandel);
    antworten->reply(MsgResult::OK);
    fenster->mnuDBUpdate->trigger();
    EXPECT_EQ(antworten->shownTexts().last(), QStringLiteral("Die Datei 'Tabwandel' wurde nicht gefunden."));
    EXPECT_FALSE(Prog().Programmende);
    // The missing tool must be noticed before anything is unloaded: the same window is still the
    // current one.
    EXPECT_EQ(frmMain::Instanz(), fenster);
    // OK: started with the instance number, the program ends at once.
    fehlendeProgramme.clear();
    antworten->reply(MsgResult::OK);
    fenster->mnuDBUpdate->trigger();
    EXPECT_EQ(starts, (QList<Start>{Start{QStringLiteral("Tabwandel"), {QStringLiteral("2")}, {}}}));
    EXPECT_TRUE(Prog().Programmende);
    EXPECT_FALSE(Prog().HauptfensterGeladen);
    const auto& gezeigt = antworten->shown();
    // Three questions, one per attempt, and the message about the missing tool make four. The last
    // one is therefore the third question, whose text and style are checked next.
    ASSERT_EQ(gezeigt.size(), 4);
    EXPECT_EQ(gezeigt.last().text, frage);
    EXPECT_EQ(gezeigt.last().style.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(gezeigt.last().style.icon, MsgIcon::None);
}

// The stored value holds a program path, optionally followed by a blank and an argument:
// '.../Webkurier 2' starts Webkurier with '2'. The cases cover no value, a plain file and a
// program that is gone, and check what is stored afterwards.
TEST_F(Hauptmenuetest, WebkurierMitDemGespeichertenAufruf)
{
    QTemporaryDir ordner;
    // The blank in the folder name is deliberate: the part after it must not be split off as an
    // argument when the stored value is a chosen file.
    ASSERT_TRUE(QDir(ordner.path()).mkpath(QStringLiteral("Mein Ordner")));
    const QString gewaehlt = ordner.path() + QStringLiteral("/Mein Ordner/Webkurier");
    // An empty file is enough, because the recorder asks only whether the path names a file.
    QFile datei(gewaehlt);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    const QString daneben = programPath(QString::fromLatin1(programs::Webkurier));
    // Neither relative nor in the executable's folder, so the recorder looks for a real file,
    // finds none and answers Fehlt.
    const QString fehlt = QStringLiteral("/gibt/es/nicht/Webkurier 0");
    const QString suchfrage =
        QStringLiteral("Die Datei 'Webkurier.exe' konnte nicht gefunden werden. Möchten Sie selber nach ihr suchen?");

    struct Fall {
        const char* name;
        QString gespeichert;
        // Shares its name with the fixture's answerer: in the loop f.antworten is this list,
        // antworten-> the answerer.
        QList<MsgResult> antworten;  // the search question
        bool dateiWaehlen;
        QList<Start> gestartet;
        // Changes only along with a successful start. After No or Cancel the old value stays,
        // although its program was not found.
        QString danach;              // the stored value afterwards
        // Empty when the case shows no prompt at all.
        QString letzteMeldung;
    };
    // Yes leads to the file choice, and the chosen file is both started and stored without an
    // argument. No and Cancel both start nothing, but No adds a closing message while Cancel ends
    // with the question itself.
    const Fall faelle[] = {
        {"kein Wert: Webkurier daneben mit der Instanz", {}, {}, false,
         {Start{daneben, {QStringLiteral("2")}, {}}}, daneben + QStringLiteral(" 2"), {}},
        {"eine gewählte Datei: ohne Argument", gewaehlt, {}, false, {Start{gewaehlt, {}, {}}}, gewaehlt, {}},
        {"fehlt, selber suchen", fehlt, {MsgResult::Yes}, true, {Start{gewaehlt, {}, {}}}, gewaehlt, suchfrage},
        {"fehlt, nicht suchen", fehlt, {MsgResult::No}, false, {}, fehlt,
         QStringLiteral("Die Internetanwendung konnte nicht gestartet werden.")},
        {"fehlt, abbrechen", fehlt, {MsgResult::Cancel}, false, {}, fehlt, suchfrage},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        starts.clear();
        internetWertSetzen(f.gespeichert);
        for (MsgResult a : f.antworten)
            antworten->reply(a);
        if (f.dateiWaehlen)
            antworten->replyFile(gewaehlt);
        fenster->MnuInternetUeT->trigger();
        EXPECT_EQ(starts, f.gestartet);
        EXPECT_EQ(internetWert(), f.danach);
        // value() returns an empty string for index -1, so a case without prompts compares equal
        // to its empty letzteMeldung instead of reading past the list.
        EXPECT_EQ(antworten->shownTexts().value(antworten->shownTexts().size() - 1), f.letzteMeldung);
        if (!f.antworten.isEmpty()) {
            EXPECT_EQ(antworten->shown().at(0).caption, QStringLiteral("Webkurier.exe suchen"));
        }
        neueAntworten();
    }
}

// The user types the running counter (ReZaehler), not the invoice number (ReNummer). The search
// goes from the counter to the invoice, from there to its line, and hands the reservation's id to
// the Rechnung hook.
TEST_F(Hauptmenuetest, RechnungssucheOeffnetDieRechnungIhrerReservierung)
{
    // Invoice counter 7 has a reservation line; counter 8 only an item line.
    lokal->execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, ReZaehler) VALUES (10, 7), (11, 8)"));
    // Inserted before the link rows, because the second of them needs this item's id.
    lokal->execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung) VALUES (55)"));
    // Read at once; the next INSERT would change the value.
    const qint64 posten = lokal->lastInsertId();
    lokal->execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDPostenRe, "
                                  "IDBelegung) VALUES (10, 1, 0, 42), (11, 2, ?, 0)"),
                   {posten});
    // Hides the fixture's list of the same name in this test. Each pair is the reservation id and
    // the offer flag, which is expected to be false for an invoice.
    QList<QPair<qint32, bool>> geoeffnet;
    PlanFenster().Rechnung = [&](qint32 id, bool angebot) { geoeffnet << qMakePair(id, angebot); };
    const QString nurZiffern = QStringLiteral("Bitte geben Sie nur Ziffern ein. Möchten Sie die Eingabe wiederholen?");
    const QString gibtsNicht = QStringLiteral("Diese Rechnungsnummer existiert nicht.");

    struct Fall {
        const char* name;
        QStringList eingaben;
        QList<MsgResult> antworten;
        // The reservation id expected in the hook: 42 stands directly in the line of invoice 10,
        // while 55 is reached through the item, since the line of invoice 11 has 0 there.
        qint32 rechnungZu;  // 0: nothing opened
        QString letzteMeldung;
    };
    // Blanks around the number and leading zeros are accepted: ' 7 ' and '007' both find counter
    // 7. A comma counts as a non-digit. The very long number passes the digit check but exceeds a
    // 64-bit integer, and must end as an unknown invoice, not as a wrong entry. An empty input
    // ends the search without a message.
    const Fall faelle[] = {
        {"Buchstaben, nicht wiederholen", {QStringLiteral("abc")}, {MsgResult::No}, 0, nurZiffern},
        {"Buchstaben, wiederholt", {QStringLiteral("abc"), QStringLiteral(" 7 ")}, {MsgResult::Yes}, 42, nurZiffern},
        {"Komma", {QStringLiteral("7,5")}, {MsgResult::No}, 0, nurZiffern},
        {"unbekannt", {QStringLiteral("99")}, {}, 0, gibtsNicht},
        {"über jeden Zähler hinaus", {QStringLiteral("99999999999999999999999")}, {}, 0, gibtsNicht},
        {"Zeile der Reservierung", {QStringLiteral("007")}, {}, 42, {}},
        {"nur ein Posten", {QStringLiteral("8")}, {}, 55, {}},
        {"leer", {QString()}, {}, 0, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        geoeffnet.clear();
        // Queues the answers in the order the prompts come: 'abc', then Yes to the repeat
        // question, then ' 7 '.
        for (qsizetype i = 0; i < f.eingaben.size(); ++i) {
            antworten->replyInput(f.eingaben[i]);
            if (i < f.antworten.size())
                antworten->reply(f.antworten[i]);
        }
        fenster->mnurechnungsNummern->trigger();
        if (f.rechnungZu == 0)
            EXPECT_TRUE(geoeffnet.isEmpty());
        else
            EXPECT_EQ(geoeffnet, (QList<QPair<qint32, bool>>{qMakePair(f.rechnungZu, false)}));
        const auto& gezeigt = antworten->shown();
        ASSERT_FALSE(gezeigt.isEmpty());
        EXPECT_EQ(gezeigt.at(0).text, QStringLiteral("Bitte geben Sie die laufende Rechnungsnummer an?"));
        EXPECT_EQ(gezeigt.at(0).caption, QStringLiteral("Rechnungen suchen"));
        // shown() also contains the input prompts, so only entries of kind Message are counted. A
        // case without letzteMeldung must have none.
        const auto meldungen = std::count_if(gezeigt.begin(), gezeigt.end(),
                                             [](const auto& p) { return p.kind == PromptKind::Message; });
        if (f.letzteMeldung.isEmpty())
            EXPECT_EQ(meldungen, 0);
        else
            EXPECT_TRUE(antworten->shownTexts().contains(f.letzteMeldung));
        neueAntworten();
    }
}

// The same offer serves the first two runs: No leaves it in place, so the second run asks again,
// and only Yes clears the way for the start. The order of the three parts therefore matters.
TEST_F(Hauptmenuetest, StatistikNurOhneOffeneAngebote)
{
    // Kind 9 is named 'Angebot', and the reservation below refers to it by that number. Its stay,
    // 5 to 8 March 2024, includes the fixture's current date of 6 March.
    lokal->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (9, 'Angebot')"));
    lokal->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Belegungsart, Gelöscht, Kürzel) "
                                  "VALUES (1, ?, ?, 9, 0, 'A1')"),
                   {QDate(2024, 3, 5), QDate(2024, 3, 8)});
    // The offer is kept for handling by hand: Zaehlwerk does not start.
    antworten->reply(MsgResult::No);
    fenster->mnuAuswert->trigger();
    EXPECT_TRUE(starts.isEmpty());
    neueAntworten();
    // Moved to the waiting position: Zaehlwerk starts with its instance word.
    antworten->reply(MsgResult::Yes);
    fenster->mnuAuswert->trigger();
    EXPECT_EQ(starts, (QList<Start>{Start{QStringLiteral("Zaehlwerk"), {QStringLiteral("Instanz:2")}, {}}}));
    neueAntworten();
    // Not installed: the add-on message.
    fehlendeProgramme << QString::fromLatin1(programs::Zaehlwerk);
    fenster->mnuAuswert->trigger();
    // A single prompt shows two things: no offer is left to ask about, and the missing program
    // leads straight to the message.
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).text,
              QStringLiteral("Die Auswertung für das statistische Landesamt ist als Zusatzmodul erhältlich."));
    EXPECT_EQ(antworten->shown().at(0).caption, QStringLiteral("Zusatzmodule"));
    EXPECT_EQ(antworten->shown().at(0).style.icon, MsgIcon::Exclamation);
}

TEST_F(Hauptmenuetest, WeitereProgrammstarts)
{
    // Without an available Word the print item shows a message and starts nothing; once it is
    // available the same item starts Listwerk.
    RecordingDocumentOutput word;
    word.setAvailable(false);
    fenster->mnuDateiDrucken->trigger();
    EXPECT_EQ(antworten->shownTexts(), QStringList{KeinWordMeldung()});
    word.setAvailable(true);
    fenster->mnuDateiDrucken->trigger();
    fenster->mnuDatenexport->trigger();
    fenster->mnuDatenimport->trigger();
    fenster->mnuAdress->trigger();
    // In the order of the triggers. The refused first print attempt has no entry. Listwerk gets
    // the instance number, and only Kontaktor is passed a title.
    const QList<Start> erwartet = {
        Start{QStringLiteral("Listwerk"), {QStringLiteral("2")}, {}},
        Start{QStringLiteral("Auslagerer"), {}, {}},
        Start{QStringLiteral("Einleser"), {}, {}},
        Start{QStringLiteral("Kontaktor"), {}, QStringLiteral("Adressverwaltung")},
    };
    EXPECT_EQ(starts, erwartet);

    fehlendeProgramme << QString::fromLatin1(programs::Kontaktor) << QString::fromLatin1(programs::Einleser);
    fenster->mnuAdress->trigger();
    fenster->mnuDatenimport->trigger();
    // Skips the Word message from the beginning of the test. The two missing programs are reported
    // differently: Kontaktor as an add-on that can be obtained, Einleser as a file that was not
    // found.
    EXPECT_EQ(antworten->shownTexts().mid(1),
              (QStringList{QStringLiteral("Die Adressverwaltung ist als Zusatzmodul erhältlich."),
                           QStringLiteral("Die Datei 'Einleser' wurde nicht gefunden.")}));
    EXPECT_EQ(starts.size(), erwartet.size());
}

TEST_F(Hauptmenuetest, EinstellungenUndDatensicherungBauenDasFensterNeuAuf)
{
    int dialoge = 0;
    int ergebnis = 0;
    // Plays the settings dialog: it counts its calls and leaves the current value of ergebnis,
    // captured by reference. Setting the variable before a trigger thus decides how the dialog
    // ends.
    Fenster().ParameterDialogZeigen = [&] {
        ++dialoge;
        Prog().ParameterErgebnis = ergebnis;
    };
    const QString warnung = QStringLiteral("Wenn die Standardeinstellungen geändert werden, muss das Programm ")
                            + Prog().Programmtitel
                            + QStringLiteral(" auf allen Computern im Netzwerkbetrieb neu gestartet werden.");
    // Cancelled at the warning: no dialog.
    antworten->reply(MsgResult::Cancel);
    fenster->mnuDateiParameter->trigger();
    EXPECT_EQ(dialoge, 0);
    EXPECT_EQ(antworten->shownTexts(), QStringList{warnung});
    // The dialog cancelled (1): the same window, the result set back.
    ergebnis = 1;
    antworten->reply(MsgResult::OK);
    fenster->mnuDateiParameter->trigger();
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(frmMain::Instanz(), fenster);
    EXPECT_EQ(Prog().ParameterErgebnis, 0);
    // Left otherwise: a new window.
    ergebnis = 0;
    antworten->reply(MsgResult::OK);
    fenster->mnuDateiParameter->trigger();
    // Fetched anew, because the rebuild has replaced the window; the following steps have to use
    // the menu of neu.
    frmMain* neu = frmMain::Instanz();
    ASSERT_NE(neu, nullptr);
    EXPECT_NE(neu, fenster);
    // Reads the unloaded object, so it must stay ahead of anything that processes deferred
    // deletions.
    EXPECT_TRUE(fenster->IstEntladen());
    // Unloading for a rebuild must not count as the end of the program.
    EXPECT_FALSE(Prog().Programmende);

    // The backup dialog: a rebuild only when it asks for one.
    bool neustart = false;
    // Writes the flag in both directions: the first call leaves false and the window stays, the
    // second leaves true and a new window must appear.
    PlanFenster().Datensicherung = [&] { Prog().ProgNeuStarten = neustart; };
    neu->mnuSicherPfad->trigger();
    EXPECT_EQ(frmMain::Instanz(), neu);
    neustart = true;
    neu->mnuSicherPfad->trigger();
    ASSERT_NE(frmMain::Instanz(), nullptr);
    EXPECT_NE(frmMain::Instanz(), neu);
    // The request is used up by the rebuild; left set, it would still be standing at the next use
    // of the dialog.
    EXPECT_FALSE(Prog().ProgNeuStarten);
    EXPECT_FALSE(Prog().Programmende);
}

TEST_F(Hauptmenuetest, FensterAndererTeile)
{
    QStringList gerufen;
    // These hooks capture a local list by reference. That holds because the base TearDown restores
    // the saved PlanFenster().
    PlanFenster().Feiertage = [&] { gerufen << QStringLiteral("frmFeiertag"); };
    PlanFenster().Suchen = [&] { gerufen << QStringLiteral("frmSuchen"); };
    fenster->mnuFeiertage->trigger();
    fenster->mnuSuchen->trigger();
    EXPECT_EQ(gerufen, (QStringList{QStringLiteral("frmFeiertag"), QStringLiteral("frmSuchen")}));
    EXPECT_EQ(fenster->mnuSuchen->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(fenster->mnuFeiertage->text(), QStringLiteral("&Feiertage"));

    // The last reservation: none yet, then the one the editor showed last.
    fenster->mnuLetzte->trigger();
    EXPECT_EQ(antworten->shownTexts(), QStringList{QStringLiteral("Es wurde noch keine Reservierung geöffnet.")});
    // Set directly in place of an editor that has shown reservation 17. The call then arrives in
    // the fixture's Reservierung recorder.
    Prog().LetzteBelegungID = 17;
    fenster->mnuLetzte->trigger();
    // Exactly one call after two triggers: the first one, without a last reservation, opened
    // nothing.
    ASSERT_EQ(aufrufe.size(), 1);
    EXPECT_EQ(aufrufe.at(0).lnIdBelegung, 17);
}

TEST_F(Hauptmenuetest, DatenAnzeigenAbFragtBeiEinemUnmoeglichenTagNochmal)
{
    const QDateTime vorher = Prog().PlanAnfang;
    // The three replies serve one trigger: an impossible date, the confirmation of the repeat
    // message, and an empty input that ends the loop.
    antworten->replyInput(QStringLiteral("31.02.2027")).reply(MsgResult::OK).replyInput(QString());
    fenster->mnuDatenAB->trigger();
    EXPECT_EQ(antworten->shownTexts(),
              (QStringList{QStringLiteral("Geben Sie das Anfangsdatum der Darstellung ein:"),
                           QStringLiteral("Bitte wiederholen Sie die Eingabe."),
                           QStringLiteral("Geben Sie das Anfangsdatum der Darstellung ein:")}));
    // Neither the refused date nor the empty input may move the start of the plan.
    EXPECT_EQ(Prog().PlanAnfang, vorher);
}

// Four triggers with two messages: the manual is missing, it exists but cannot be opened, it
// opens, and finally the help page opens.
TEST_F(Hauptmenuetest, HandbuchUndHilfeseite)
{
    const QString handbuch = programFolder() + QStringLiteral("/KVHandbuch.pdf");
    // Removed first, so that the first trigger is sure to meet a missing file.
    QFile::remove(handbuch);
    fenster->mnuHandbuch->trigger();
    QFile datei(handbuch);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    dokumentOeffnet = false;
    fenster->mnuHandbuch->trigger();
    dokumentOeffnet = true;
    fenster->mnuHandbuch->trigger();
    fenster->mnuInternetHilfe->trigger();
    EXPECT_EQ(antworten->shownTexts(),
              (QStringList{QStringLiteral("Die Datei 'KVHandbuch.pdf' wurde nicht gefunden."),
                           QStringLiteral("Das Handbuch benötigt ein Programm zum Anzeigen von PDF-Dateien. Es "
                                          "liegt unter %1.")
                               .arg(handbuch)}));
    // The manual appears twice, for the failed and the successful opening. The first trigger left
    // no entry, since the missing file was reported without asking the hook.
    EXPECT_EQ(geoeffnet, (QStringList{handbuch, handbuch, programFolder() + QStringLiteral("/index.html")}));
    QFile::remove(handbuch);
}

TEST_F(Hauptmenuetest, InfoZeigtTitelVersionUndOrdner)
{
    EXPECT_EQ(fenster->mnuKalvora->text(), Prog().Programmtitel);
    fenster->mnuKalvora->trigger();
    frmAdresse* info = nullptr;
    // The box opens without blocking, so the trigger returns no pointer to it and it has to be
    // looked for among the visible top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<frmAdresse*>(w); a && a->isVisible())
            info = a;
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->isModal());
    EXPECT_EQ(info->windowTitle(), QStringLiteral("'") + Prog().Programmtitel + QStringLiteral("' Info"));
    EXPECT_EQ(info->Label1->text(), QStringLiteral("Mehrplatz - Version 3.62\nmit Internet - Auftritt"));
    EXPECT_EQ(info->lbPfad->text(), QDir::toNativeSeparators(programFolder()));
    // A second choice of the item shows the same box.
    fenster->mnuKalvora->trigger();
    // Zeigen() returns the box it shows; the same address means that the second choice built no
    // other one.
    EXPECT_EQ(frmAdresse::Zeigen(), info);
    info->cmdSchliessen->click();
    // The pointer is still used after the click, so closing has to hide the box and not delete it
    // at once.
    EXPECT_FALSE(info->isVisible());
}
