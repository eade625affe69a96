// Closing the main window: the backup question, the exit in its order and
// the address clean-up; "Daten aufbereiten" runs the text clean-up.
#include "Hauptfenstertest.h"

#include "addresses/clsDatenaufbereitung.h"
#include "common/Programm.h"

#include <QMenu>

using kv::frmMain;
using kv::MsgResult;
using kv::Prog;

namespace {

// Compared character for character with the recorded message text, so a change of wording in the
// window needs the same change here.
const QString Sicherungsfrage = QStringLiteral("Möchten Sie die Datenbanken jetzt sichern?");
const QString Fehlschlagfrage = QStringLiteral("Die automatische Datensicherung konnte nicht durchgeführt "
                                               "werden. Möchten Sie das Programm trotzdem schließen?");

// The exit's address clean-up, recording what it found: a working
// connection, the empty backup folder still there, the program ended.
struct Pflegeprotokoll {
    // Read when the hook runs, not when it is registered, so it has to be set before the window
    // closes.
    QString leererOrdner;
    // Gets one entry per call, so comparing the whole list also proves that the clean-up ran
    // exactly once.
    QStringList eintraege;
    // Registers a hook that captures this object by pointer: the object must stay alive and in
    // place until the window has closed.
    void anmelden()
    {
        kv::PlanFenster().AdressdatenPflegen = [this] {
            // The three bools are written as 1 or 0. "Verbindung 1, Ordner 0, Ende 0" means
            // connection open, folder gone, program not yet ended.
            eintraege << QStringLiteral("Verbindung %1, Ordner %2, Ende %3")
                             .arg(Prog().DBBelegung != nullptr)
                             .arg(QDir(leererOrdner).exists())
                             .arg(Prog().Programmende);
        };
    }
};

} // namespace

TEST_F(Hauptfenstertest, SchliessenOhneSicherungBeendetSchrittFuerSchritt)
{
    betriebsbereit();
    Pflegeprotokoll pflege;
    pflege.leererOrdner = kv::programFolder() + QStringLiteral("/Sicherungen/DB2024_03_01_09_00_00");
    // The folder has to exist before the close; otherwise "Ordner 0" would hold without anything
    // having been removed.
    QDir().mkpath(pflege.leererOrdner);
    pflege.anmelden();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    // The answer is queued first because the question is asked and answered inside close().
    antworten->reply(MsgResult::No);
    f->close();
    ASSERT_EQ(antworten->shown().size(), 1);
    const auto& frage = antworten->shown().at(0);
    EXPECT_EQ(frage.text, Sicherungsfrage);
    EXPECT_EQ(frage.style.buttons, kv::MsgButtons::YesNoCancel);
    EXPECT_EQ(frage.style.icon, kv::MsgIcon::None);
    EXPECT_EQ(frage.caption, Prog().Programmtitel);
    // Empty backup folders went first, the clean-up ran on the connection,
    // then the connection was released and the program ended.
    EXPECT_EQ(pflege.eintraege, QStringList{QStringLiteral("Verbindung 1, Ordner 0, Ende 0")});
    EXPECT_EQ(Prog().DBBelegung, nullptr);
    EXPECT_TRUE(Prog().Programmende);
    EXPECT_FALSE(Prog().HauptfensterGeladen);
    EXPECT_EQ(frmMain::Instanz(), nullptr);
}

TEST_F(Hauptfenstertest, AbbrechenLaesstDasFensterOffen)
{
    betriebsbereit();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    antworten->reply(MsgResult::Cancel);
    f->close();
    EXPECT_TRUE(f->isVisible());
    // The same pointer shows that the old window survived, rather than a new one having been
    // loaded.
    EXPECT_EQ(frmMain::Instanz(), f);
    EXPECT_TRUE(Prog().HauptfensterGeladen);
    EXPECT_FALSE(Prog().Programmende);
    EXPECT_FALSE(f->IstEntladen());
}

TEST_F(Hauptfenstertest, FehlgeschlageneSicherung)
{
    // The backup folder setting names a folder that does not exist: the
    // engine says so (OK) and returns no folder.
    struct Fall {
        const char* name;
        // Answer to the second question, whether to close although the backup failed.
        MsgResult trotzdem;
        // Expected outcome: visibility and HauptfensterGeladen equal it, Programmende is its
        // opposite.
        bool offen;
    };
    for (const Fall& fall : {Fall{"Nein: das Fenster bleibt", MsgResult::No, true},
                             Fall{"Ja: Ende mit Verbindung", MsgResult::Yes, false}}) {
        SCOPED_TRACE(fall.name);
        // Both cases run within one SetUp, so state left by the previous round has to be reset by
        // hand.
        Prog().Programmende = false;
        betriebsbereit();
        kv::SaveSetting(QString::fromLatin1(kv::kSettingsApp), QString::fromLatin1(kv::kStartupSection),
                        Prog().SchluesselSicherung, QStringLiteral("/gibt/es/nicht/sicherung.xls"));
        // This folder never exists, so "Ordner 0" below says nothing about removal; here the entry
        // matters for the connection and the end flag.
        Pflegeprotokoll pflege{QStringLiteral("/gibt/es/nicht"), {}};
        pflege.anmelden();
        frmMain* f = laden();
        ASSERT_NE(f, nullptr);
        // Two replies for three messages: the first answers the backup question, the second the
        // question at index 2. The engine's OK message in between gets no entry.
        antworten->reply(MsgResult::Yes).reply(fall.trotzdem);
        f->close();
        const auto& gezeigt = antworten->shown();
        ASSERT_EQ(gezeigt.size(), 3);
        EXPECT_EQ(gezeigt.at(2).text, Fehlschlagfrage);
        EXPECT_EQ(gezeigt.at(2).caption, QStringLiteral("Datensicherung"));
        EXPECT_EQ(gezeigt.at(2).style.defaultButton, kv::MsgDefault::Button2);
        EXPECT_EQ(f->isVisible(), fall.offen);
        EXPECT_EQ(Prog().HauptfensterGeladen, fall.offen);
        EXPECT_EQ(Prog().Programmende, !fall.offen);
        if (fall.offen) {
            // The engine released the connection; it works again.
            ASSERT_NE(Prog().DBBelegung, nullptr);
            // A real query shows that the reopened connection is usable, which a non-null pointer
            // alone would not. The table has no rows yet, hence 0.
            EXPECT_EQ(kv::Arbeitsdatenbank().scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toInt(), 0);
            EXPECT_TRUE(pflege.eintraege.isEmpty());
            // The window kept open by "Nein" has to go before the next round calls laden(). The
            // flag is set only around this unload, so the next case starts without it.
            Prog().HauptfensterNeuLaden = true;
            frmMain::Entladen();
            Prog().HauptfensterNeuLaden = false;
        } else {
            EXPECT_EQ(pflege.eintraege, QStringList{QStringLiteral("Verbindung 1, Ordner 0, Ende 0")});
        }
        // Destroy the old answerer first: with the assignment alone, the new one would be
        // constructed while the old one still exists, and the old destructor would run last. The
        // new object also starts with an empty record, which the count of 3 relies on.
        antworten.reset();
        antworten = std::make_unique<TestAnswers>();
    }
}

TEST_F(Hauptfenstertest, GelungeneSicherungZeigtIhrenOrdnerUndBeendet)
{
    betriebsbereit();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    antworten->reply(MsgResult::Yes);
    f->close();
    const auto& gezeigt = antworten->shown();
    ASSERT_EQ(gezeigt.size(), 2);
    const QString vorsatz = QStringLiteral("Die Daten wurden in folgendes Verzeichnis gesichert: ");
    ASSERT_TRUE(gezeigt.at(1).text.startsWith(vorsatz)) << gezeigt.at(1).text.toStdString();
    EXPECT_EQ(gezeigt.at(1).style.icon, kv::MsgIcon::Information);
    // What follows the prefix is the folder. The file name is appended without a slash, so the
    // message must end in a separator.
    const QString ordner = gezeigt.at(1).text.mid(vorsatz.size());
    EXPECT_TRUE(QFileInfo::exists(ordner + QFileInfo(pfade.main).fileName()));
    EXPECT_TRUE(Prog().Programmende);
}

TEST_F(Hauptfenstertest, SchliessenPflegtDieAdressdaten)
{
    betriebsbereit();
    // The real clean-up runs here instead of the recorder.
    kv::PlanFenster().AdressdatenPflegen = &kv::AdressdatenBeimBeendenPflegen;
    // The address and the category below share the name 'Kalvora'; closing is expected to link the
    // two.
    lokal->execute(QStringLiteral("INSERT INTO Address (LastName, BenutztVon1) VALUES ('Gast', 'Kalvora')"));
    const qint64 gast = lokal->lastInsertId();
    lokal->execute(QStringLiteral("INSERT INTO tbAdresskategorie (AdressKatName) VALUES ('Kalvora')"));
    const qint64 kategorie = lokal->lastInsertId();
    // An orphan: with gast = 1 the contact points to address 1001, which does not exist, so the
    // clean-up has to delete it.
    lokal->execute(QStringLiteral("INSERT INTO tbAnsprechpartner (IDAdresse, Nachname) VALUES (?, 'weg')"),
                   {gast + 1000});
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    antworten->reply(MsgResult::No);
    f->close();
    // Checked through the fixture's own handle, which stays usable after the window has released
    // its connection.
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tbAnsprechpartner")).toInt(), 0);
    auto rs = lokal->openRecordset(QStringLiteral("SELECT IDAdresse, IDAdressKategorie FROM tbAdress_zu_Adresskategorie"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(0).toLongLong(), gast);
    EXPECT_EQ(rs.field(1).toLongLong(), kategorie);
}

TEST_F(Hauptfenstertest, DatenAufbereitenImMenueBearbeiten)
{
    betriebsbereit();
    kv::PlanFenster().DatenAufbereiten = &kv::DatenAufbereiten;
    // Contains both characters to be replaced; ';' and '~' each become a comma. As the only
    // address, it lets the query below do without a condition.
    lokal->execute(QStringLiteral("INSERT INTO Address (LastName) VALUES ('a;b~c')"));
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->mnuBearbeiten->actions().contains(f->mnuAufbereiten));
    EXPECT_EQ(f->mnuAufbereiten->text(), QStringLiteral("Daten &aufbereiten"));
    f->mnuAufbereiten->trigger();
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT LastName FROM Address")).toString(), QStringLiteral("a,b,c"));
    // Comparing the full list also rules out any further message while loading.
    EXPECT_EQ(antworten->shownTexts(), QStringList{QStringLiteral("Die Daten wurden überprüft und Fehler wurden behoben.")});
}
