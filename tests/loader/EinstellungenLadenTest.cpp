// The settings loader: working databases, first run, settings rows.
#include "Ladertest.h"
#include "tests/support/Arbeitsplaetze.h"

#include "common/Werkzeuge.h"
#include "common/clsMWST.h"
#include "invoices/clsRechnung.h"
#include "lists/Reservierungsliste.h"
#include "common/Einstellungsgrenzen.h"

#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

// Runs EinstellungenLaden against a main database and a sample database and checks what it puts
// into Prog(), which rows it creates and which windows or messages it asks for. Tests write
// settings rows with zeile, load, and then read Prog(), the calls noted in protokoll and the boxes
// noted in antworten. The sample file also holds the workstation's own rows, so one load mixes
// values from both databases. Later tests cover the turning of paid dates into payments, and start
// further processes of this test program to make several workstations load at the same moment.
QStringList saetze(db::Database& d)
{
    QStringList out;
    for (auto rs = d.openRecordset(QStringLiteral("SELECT Satz FROM tblParameter")); !rs.eof(); rs.moveNext())
        out << rs.field(0).toString();
    return out;
}

TEST_F(Ladertest, LeereHauptdatenbankBekommtIhreZeilen)
{
    betriebsbereit();
    ASSERT_TRUE(EinstellungenLaden());

    const QStringList da = saetze(*lokal);
    // Five settings get a row of their own in an empty database. The six in the next loop stay
    // without one, and their defaults exist only in Prog().
    for (const char* s : {"titel", "VorgabeDatum", "Währung", "ReNummer", "BeNummer"})
        EXPECT_TRUE(da.contains(QString::fromUtf8(s))) << s;
    for (const char* s : {"Zahlungsziele", "AnzeigeSuchen", "ErsterTag", "Stammkunden", "AlleFreien",
                          "DruckenHardcopy"})
        EXPECT_FALSE(da.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(wert(*lokal, QStringLiteral("titel"), 1).toString(), "Kalvora");
    EXPECT_EQ(wert(*lokal, QStringLiteral("VorgabeDatum"), 1).toString(), "0");
    EXPECT_EQ(wert(*lokal, QStringLiteral("Währung"), 1).toString(), "€");
    for (const char* s : {"ReNummer", "BeNummer"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(wert(*lokal, QString::fromUtf8(s), 1).toString(), "");
        // The prefix is stored as an empty text and not as NULL; toString() alone would not show
        // the difference.
        EXPECT_FALSE(wert(*lokal, QString::fromUtf8(s), 1).isNull());
        EXPECT_EQ(wert(*lokal, QString::fromUtf8(s), 3).toString(), "-1");
        EXPECT_EQ(wert(*lokal, QString::fromUtf8(s), 4).toString(), "Alle");
    }
    EXPECT_TRUE(wert(*lokal, QStringLiteral("BeNummer"), 5).isNull());
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT Inhalt FROM tblTexte WHERE Textbaustein = 'DruckAnzahl'"))
                  .toString(),
              "2");
    // Sorted by rowid, so the order of insertion is checked too: the row for false, Nein, comes
    // first.
    auto hilfe = lokal->openRecordset(
        QStringLiteral("SELECT WahrNichtWahr, Beschreibung FROM TblHilfeDarstellung ORDER BY rowid"));
    ASSERT_EQ(hilfe.recordCount(), 2);
    EXPECT_FALSE(hilfe.field(0).toBool());
    EXPECT_EQ(hilfe.field(1).toString(), "Nein");

    // Values with their defaults.
    const auto& p = Prog();
    EXPECT_EQ(p.Programmtitel, "Kalvora");
    EXPECT_EQ(protokoll.titel, "Kalvora");
    EXPECT_TRUE(p.HardcopyDrucken);
    EXPECT_EQ(p.AnzahlAusdrucke, 2);
    EXPECT_EQ(p.FarbabstandErsterTag, 60);
    EXPECT_TRUE(p.StammkundenAktiv);
    EXPECT_EQ(p.AnzahlZimmer, 9);
    EXPECT_EQ(p.PlanTage, 35);
    EXPECT_EQ(p.MarkierterWochentag, 2);
    EXPECT_EQ(p.ZimmerSichtbar, 8);
    EXPECT_EQ(p.Kastenhoehe, 300);
    EXPECT_EQ(p.Waehrungstext, "€");
    EXPECT_EQ(p.RechnungGlobal->BezugZahlungsziel, "Reiseantritt");
    EXPECT_EQ(p.RechnungGlobal->FreieFuellenAngebot, "Alle");
    // No booking kind is called Angebot here, and the load then takes 100 as the ID for offers.
    EXPECT_EQ(p.RechnungGlobal->AngebotsID, 100);
    EXPECT_EQ(p.PfadLokalDB, pfade.link);
    EXPECT_EQ(p.AktuelleBelegungsfarbe, 16742405);
    // Without any VAT rate the standard rate is created.
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tbSteuerschluessel "
                                           "WHERE Steuersatz = 16 AND Standard = 1")).toInt(), 1);
    EXPECT_DOUBLE_EQ(p.MwStSatz, 16.0);
    EXPECT_TRUE(protokoll.parameterRegister.isEmpty());
    EXPECT_TRUE(antworten->shown().isEmpty());

    // A second load creates nothing more.
    const int vorher = saetze(*lokal).size();
    ASSERT_TRUE(EinstellungenLaden());
    EXPECT_EQ(saetze(*lokal).size(), vorher);
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM TblHilfeDarstellung")).toInt(), 2);
}

// Four scenes run one after another on the same databases. The counters in protokoll and the list
// of messages are not reset in between, so later scenes expect running totals.
TEST_F(Ladertest, ErsterLauf)
{
    const QString frage = QStringLiteral(
        "Möchten Sie die Anwendung: 'Kalvora' zunächst mit Beispieldaten ansehen?");
    // The sample's first reservation lies in the past; Yes moves it to today.
    beispiel->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel) "
                                     "VALUES (1, ?, ?, 'B1')"),
                      {QDate(2020, 1, 6), QDate(2020, 1, 9)});
    // With this row in the sample file and the Farben row added further down, the answer No leads
    // to a complete load that does not open the settings.
    zeile(*beispiel, QStringLiteral("ZeitDarstellung"), {QStringLiteral("35"), QStringLiteral("2")});

    {
        SCOPED_TRACE("Abbrechen");
        Prog().MaskeImAufbau = true;
        antworten->reply(MsgResult::Cancel);
        EXPECT_FALSE(EinstellungenLaden());
        ASSERT_EQ(antworten->shown().size(), 1);
        EXPECT_EQ(antworten->shown().at(0).text, frage);
        EXPECT_EQ(antworten->shown().at(0).style.buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(antworten->shown().at(0).style.icon, MsgIcon::Question);
        EXPECT_FALSE(antworten->shown().at(0).caption.has_value());
        EXPECT_EQ(protokoll.wartefensterEntladen, 1);
        EXPECT_EQ(protokoll.programmBeendet, 1);
        EXPECT_EQ(protokoll.hauptfensterEntladen, 0);
        EXPECT_EQ(protokoll.wartefensterLaden, 0);
        EXPECT_FALSE(Prog().Beispielmodus);
        EXPECT_TRUE(saetze(*lokal).contains(QStringLiteral("titel")));
        // The title row is written before the question, but the room row is not. Its absence is
        // what marks a first run, so the question comes again at the next start.
        EXPECT_FALSE(saetze(*lokal).contains(QStringLiteral("Räumlichkeiten")));
    }
    {
        SCOPED_TRACE("Ja");
        antworten->reply(MsgResult::Yes);
        EXPECT_TRUE(EinstellungenLaden());
        EXPECT_TRUE(Prog().Beispielmodus);
        EXPECT_TRUE(Prog().HauptfensterNeuLaden);
        // Still the 1 from the cancelled scene: Yes reloads the main window and does not end the
        // program.
        EXPECT_EQ(protokoll.programmBeendet, 1);
        EXPECT_EQ(protokoll.hauptfensterEntladen, 1);
        EXPECT_EQ(protokoll.wartefensterLaden, 1);
        // The only stay began on 6 January 2020, so its new start is today.
        EXPECT_EQ(db::Field(beispiel->scalar(QStringLiteral("SELECT Von FROM tblBelegung"))).toDate(),
                  QDate::currentDate());
        EXPECT_FALSE(saetze(*lokal).contains(QStringLiteral("Räumlichkeiten")));
    }
    {
        SCOPED_TRACE("Nein");
        // The previous scene left the sample mode on. It has to be off again, or the load would
        // work on the sample database and not on the main one.
        Prog().Beispielmodus = false;
        Prog().MaskeImAufbau = false;
        antworten->reply(MsgResult::No);
        zeile(*lokal, QStringLiteral("Farben"), {QStringLiteral("9399613")});
        // the name the house gave itself in the data paths dialog
        lokal->execute(QStringLiteral("UPDATE tblParameter SET F1 = 'Haus am Hang' WHERE Satz = 'titel'"));
        EXPECT_TRUE(EinstellungenLaden());
        EXPECT_EQ(wert(*lokal, QStringLiteral("titel"), 1).toString(), "Haus am Hang");
        EXPECT_EQ(wert(*lokal, QStringLiteral("Räumlichkeiten"), 1).toString(), "9");
        // Nine rooms give ten rows, one more than AnzahlZimmer counts.
        EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")).toInt(), 10);
        EXPECT_EQ(Prog().AnzahlZimmer, 9);
        EXPECT_EQ(Prog().Belegungsarten[4], "Angebot");
        // The new booking kinds include one named Angebot, so its own ID, 4, replaces the fallback
        // of 100.
        EXPECT_EQ(Prog().RechnungGlobal->AngebotsID, 4);
        EXPECT_EQ(protokoll.knoepfeSichtbar, QList<int>({1, 2, 3, 4}));
        EXPECT_TRUE(protokoll.parameterRegister.isEmpty());
    }
    {
        SCOPED_TRACE("ohne Frage nach dem Beispieldatenmenü");
        // Without the room row the database looks like a first run again. BeispieldatenAnbieten
        // alone now holds back the question, and the row is created as after No.
        lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Räumlichkeiten'"));
        Prog().BeispieldatenAnbieten = true;
        EXPECT_TRUE(EinstellungenLaden());
        EXPECT_EQ(wert(*lokal, QStringLiteral("Räumlichkeiten"), 1).toString(), "9");
        // One question from each of the three scenes before.
        EXPECT_EQ(antworten->shown().size(), 3);  // no further question
        EXPECT_EQ(Prog().Programmtitel, "Haus am Hang");
    }
}

TEST_F(Ladertest, FehlendeArbeitsplatzUndFarbzeileOeffnenDieEinstellungen)
{
    // The room row keeps the load from taking this for a first run, so the two missing rows are
    // reported and not the question about sample data.
    zeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("9")});
    ASSERT_TRUE(EinstellungenLaden());
    ASSERT_EQ(antworten->shown().size(), 2);
    for (const auto& m : antworten->shown()) {
        EXPECT_EQ(m.text, "Zum Betrieb von Kalvora werden noch einige Angaben benötigt.");
        EXPECT_EQ(m.caption, QStringLiteral("Einstellungen vornehmen"));
        EXPECT_EQ(m.style.icon, MsgIcon::Information);
    }
    // One page of the settings is opened for each missing row, first 0 and then 1.
    EXPECT_EQ(protokoll.parameterRegister, QList<int>({0, 1}));
    EXPECT_EQ(Prog().PlanTage, 0);  // not read in this load
}

TEST_F(Ladertest, DefekteVerknuepfungOeffnetDenDatenpfadDialog)
{
    betriebsbereit();
    // All handles on the databases are given up first; with one still open, the file could not be
    // removed on some platforms, and the load might go on using the old connection.
    lokal.reset();
    beispiel.reset();
    db::Workspace::instance().closeAll();
    ASSERT_TRUE(QFile::remove(pfade.central));

    // The load stops before it reads a settings row. It shows no message of its own but asks for
    // the data paths dialog and for a reload of the main window.
    EXPECT_FALSE(EinstellungenLaden());
    EXPECT_TRUE(Prog().HauptfensterNeuLaden);
    EXPECT_EQ(protokoll.hauptfensterEntladen, 1);
    EXPECT_EQ(protokoll.datenbankDialog, 1);
    EXPECT_FALSE(Prog().DBBelegung);  // no settings row read
    EXPECT_TRUE(antworten->shown().isEmpty());
}

TEST_F(Ladertest, LeererHauptdatenbankpfadWirdVorbelegt)
{
    betriebsbereit();
    DeleteSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                  QStringLiteral("Pfad"));
    ASSERT_TRUE(EinstellungenLaden());
    // The default lies in the program folder. It is written back to the settings store and also
    // shown, so both places are checked.
    const QString erwartet = ordner + QStringLiteral("/Kalvora.mdb");
    EXPECT_EQ(GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                         QStringLiteral("Pfad")),
              erwartet);
    EXPECT_EQ(protokoll.angezeigtePfade, QStringList{erwartet});
}

TEST_F(Ladertest, BeispielmodusArbeitetAufDerBeispieldatenbank)
{
    betriebsbereit();
    zeile(*lokal, QStringLiteral("titel"), {QStringLiteral("Haus am See")});
    zeile(*beispiel, QStringLiteral("Räumlichkeiten"), {QStringLiteral("12"), QStringLiteral("10")});
    zeile(*beispiel, QStringLiteral("Farben"), {QStringLiteral("255")});
    Prog().Beispielmodus = true;
    // An empty path would be filled in by a normal load, as the test above shows. That it is still
    // empty afterwards proves that the sample mode leaves it alone.
    DeleteSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                  QStringLiteral("Pfad"));
    ASSERT_TRUE(EinstellungenLaden());
    EXPECT_EQ(Prog().Programmtitel, "Haus am See");  // from the main database
    EXPECT_EQ(Prog().PfadLokalDB, pfade.sample);
    EXPECT_EQ(Prog().AnzahlZimmer, 12);
    EXPECT_EQ(Prog().ZimmerSichtbar, 10);
    EXPECT_EQ(Prog().Belegungsfarben[0], 255);
    // The main path of the settings store is neither read nor written.
    EXPECT_TRUE(GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                           QStringLiteral("Pfad"))
                    .isEmpty());
    EXPECT_TRUE(protokoll.angezeigtePfade.isEmpty());
}

// Each case prepares a database through vorher, loads, and checks the result through pruefen. The
// lambdas capture nothing and get the fixture as an argument, so the table can be built before any
// case has its databases.
TEST_F(Ladertest, Umwandlungen)
{
    struct Fall {
        const char* name;
        std::function<void(Ladertest&)> vorher;
        std::function<void(const Programmzustand&, Ladertest&)> pruefen;
    };
    const QList<Fall> faelle = {
        {"ErsterTag mit Buchstaben",
         [](Ladertest& t) { zeile(*t.lokal, QStringLiteral("ErsterTag"), {QStringLiteral("75abc")}); },
         [](const Programmzustand& p, Ladertest&) { EXPECT_EQ(p.FarbabstandErsterTag, 75); }},
        {"ErsterTag ohne Ziffern",
         [](Ladertest& t) { zeile(*t.lokal, QStringLiteral("ErsterTag"), {QStringLiteral("abc")}); },
         [](const Programmzustand& p, Ladertest&) { EXPECT_EQ(p.FarbabstandErsterTag, 0); }},
        {"mehr Zimmer sichtbar als vorhanden",
         [](Ladertest& t) {
             // The number of rooms comes from the main database and the number visible from the
             // sample file, whose first field therefore stays NULL. Eight visible of six rooms
             // cannot be, and the load takes 10.
             zeile(*t.lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("6")});
             zeile(*t.beispiel, QStringLiteral("Räumlichkeiten"), {QVariant(), QStringLiteral("8")});
         },
         [](const Programmzustand& p, Ladertest&) { EXPECT_EQ(p.ZimmerSichtbar, 10); }},
        {"Wochenendfarben aus der Hintergrundfarbe",
         [](Ladertest& t) {
             // Three colour parts in one number, the lowest byte 200, then 100 and 50: 200 + 25600
             // + 3276800 = 3302600.
             zeile(*t.lokal, QStringLiteral("Farben"), {QString::number(200 + 100 * 256 + 50 * 65536)});
         },
         [](const Programmzustand& p, Ladertest&) {
             const qint32 f1 = 200 + 100 * 256 + 50 * 65536;
             // No weekend colours are stored, so both are derived from the background colour,
             // shifted by 60 and by 30.
             EXPECT_EQ(p.Wochenendfarbe1, FarbeVerschieben(f1, 60));
             EXPECT_EQ(p.Wochenendfarbe2, FarbeVerschieben(f1, 30));
             EXPECT_EQ(p.Belegungsfarben[0], f1);
         }},
        {"Wochenendfarben gespeichert",
         [](Ladertest& t) {
             // The first value and eight NULLs fill F1 to F9, so 777 and 888 land in F10 and F11,
             // where the stored weekend colours are read. Stored values win over derived ones.
             QList<QVariant> f{QStringLiteral("1")};
             for (int i = 2; i <= 9; ++i)
                 f << QVariant();
             f << QStringLiteral("777") << QStringLiteral("888");
             zeile(*t.lokal, QStringLiteral("Farben"), f);
         },
         [](const Programmzustand& p, Ladertest&) {
             EXPECT_EQ(p.Wochenendfarbe1, 777);
             EXPECT_EQ(p.Wochenendfarbe2, 888);
         }},
        {"teilbelegt in beliebiger Schreibung",
         [](Ladertest& t) {
             zeile(*t.lokal, QStringLiteral("Farben"),
                   {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
             zeile(*t.lokal, QStringLiteral("Belegungsarten"),
                   {QStringLiteral("frei"), QStringLiteral("  Pension  "), QStringLiteral("Teilbelegt"),
                    QStringLiteral("Ein sehr langer Name")});
         },
         [](const Programmzustand& p, Ladertest&) {
             EXPECT_TRUE(p.TeilbelegtVorhanden);
             // Teilbelegt is the third kind in the row, so it takes the third colour.
             EXPECT_EQ(p.TeilbelegtFarbe, 3);
             // Blanks around a name are removed.
             EXPECT_EQ(p.Belegungsarten[1], "Pension");
             EXPECT_EQ(p.Belegungsarten[3], "Ein sehr langer");  // 15 characters
         }},
        {"Zahlungsziele mit leerem Bezug",
         [](Ladertest& t) {
             // F1 is NULL although the row exists. That gives "0" and not the default
             // Reiseantritt, which applies when the whole row is missing. The percentage in F5 has
             // a decimal comma and must be read as 20.5.
             zeile(*t.lokal, QStringLiteral("Zahlungsziele"),
                   {QVariant(), QStringLiteral("14"), QStringLiteral("7"), QStringLiteral("30"),
                    QStringLiteral("20,5")});
         },
         [](const Programmzustand& p, Ladertest&) {
             EXPECT_EQ(p.RechnungGlobal->BezugZahlungsziel, "0");
             EXPECT_EQ(p.RechnungGlobal->ZahlungszielvR, 14);
             EXPECT_DOUBLE_EQ(p.RechnungGlobal->AnzProzentvR, 20.5);
             EXPECT_EQ(p.RechnungGlobal->ZahlungsZielnR, 0);
         }},
        {"Belegungsarten ohne Lücke, Angebot mit Leerzeichen",
         [](Ladertest& t) {
             // ID 3 is left out on purpose. The list is filled without a gap, so index 2 holds ID
             // 4 and index 4 holds ID 6, and an index must not be taken for an ID.
             for (auto [id, name] : {std::pair{1, "Pension"}, std::pair{2, "Gruppe"},
                                     std::pair{4, "Angebot "}, std::pair{5, ""}, std::pair{6, "Tresen"}})
                 t.lokal->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) "
                                                 "VALUES (?, ?)"),
                                  {id, QString::fromUtf8(name)});
         },
         [](const Programmzustand& p, Ladertest&) {
             EXPECT_EQ(p.BelegArtenListe[0].BelegungsID, 1);
             EXPECT_EQ(p.BelegArtenListe[2].Belegungsart, "Angebot ");
             EXPECT_EQ(p.BelegArtenListe[3].Belegungsart, "");  // empty name, empty entry
             EXPECT_EQ(p.BelegArtenListe[4].BelegungsID, 6);
             // The name ends in a blank, so it does not equal Angebot and the fallback of 100
             // stays.
             EXPECT_EQ(p.RechnungGlobal->AngebotsID, 100);
         }},
        {"ReNummer ohne F5",
         [](Ladertest& t) {
             zeile(*t.lokal, QStringLiteral("ReNummer"),
                   {QStringLiteral("RE-"), QStringLiteral("yy"), QStringLiteral("5"), QStringLiteral("Freilassen")});
         },
         [](const Programmzustand& p, Ladertest& t) {
             // The load writes the missing F5 back into the row; the four values already there are
             // kept, Freilassen among them.
             EXPECT_EQ(t.wert(*t.lokal, QStringLiteral("ReNummer"), 5).toString(), "Alle");
             EXPECT_EQ(p.RechnungGlobal->VorNummer, "RE-");
             EXPECT_EQ(p.RechnungGlobal->FreieFuellen, "Freilassen");
             EXPECT_EQ(p.RechnungGlobal->FreieFuellenAngebot, "Alle");
         }},
        {"Ja-Wörter",
         [](Ladertest& t) {
             zeile(*t.lokal, QStringLiteral("Stammkunden"), {QStringLiteral("ja")});
             zeile(*t.lokal, QStringLiteral("AlleFreien"), {QStringLiteral("Ja")});
             zeile(*t.lokal, QStringLiteral("DruckenHardcopy"), {QStringLiteral("Falsch")});
         },
         [](const Programmzustand& p, Ladertest&) {
             // Without a row this setting is on, as the first test shows; the stored "ja" in lower
             // case turns it off.
             EXPECT_FALSE(p.StammkundenAktiv);
             EXPECT_TRUE(p.ZimmerAusAllen);
             EXPECT_FALSE(p.HardcopyDrucken);
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The framework has already run SetUp once, so each case first clears that state and then
        // builds its own. The last SetUp is matched by the framework's closing TearDown.
        TearDown();
        SetUp();
        betriebsbereit();
        f.vorher(*this);
        ASSERT_TRUE(EinstellungenLaden());
        f.pruefen(Prog(), *this);
    }
}

TEST_F(Ladertest, UnbrauchbarerWertNimmtDieVorgabeUndNenntDieEinstellungEinmal)
{
    betriebsbereit();
    // Larger than 2147483647, the largest 32-bit integer, so it consists of digits only and still
    // cannot be taken as an int.
    const QString riesig = QStringLiteral("99999999999");
    // Every value the settings dialog once took without a word, and texts
    // no number at all.
    lokal->execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES (?, ?)"),
                   {QStringLiteral("DruckAnzahl"), riesig});
    zeile(*lokal, QStringLiteral("VorgabeDatum"), {QStringLiteral("morgen")});
    zeile(*lokal, QStringLiteral("ErsterTag"), {riesig});
    // Two intervals are bad here, one too large and one zero. They fall back to 7 and 3 days, each
    // to its own default.
    zeile(*lokal, QStringLiteral("Wäsche"), {QStringLiteral("Handtücher"), riesig, QStringLiteral("Bettwäsche"),
                                             QStringLiteral("0"), QStringLiteral("1")});
    // F2 is good and must be kept as 14. F4 does not fit an int and F5 is above 100 percent, so
    // both become 0. A bad field does not spoil the others in its row.
    zeile(*lokal, QStringLiteral("Zahlungsziele"),
          {QStringLiteral("Reiseantritt"), QStringLiteral("14"), QStringLiteral("7"), riesig, QStringLiteral("150")});
    lokal->execute(QStringLiteral("UPDATE tblParameter SET F1 = ? WHERE Satz = ?"),
                   {QStringLiteral("0"), QStringLiteral("Räumlichkeiten")});
    // The second value is no weekday; the load takes 2 for it.
    beispiel->execute(QStringLiteral("UPDATE tblParameter SET F1 = ?, F2 = ? WHERE Satz = ?"),
                      {riesig, QStringLiteral("9"), QStringLiteral("ZeitDarstellung")});
    // A row height the plan's layout overflows with 20 rooms (it ended every
    // start), and a display range the list does not have.
    beispiel->execute(QStringLiteral("UPDATE tblParameter SET F2 = ?, F3 = ? WHERE Satz = ?"),
                      {QStringLiteral("0"), QStringLiteral("2147483647"), QStringLiteral("Räumlichkeiten")});
    zeile(*lokal, QStringLiteral("AnzeigeSuchen"), {QStringLiteral("27")});

    ASSERT_TRUE(EinstellungenLaden());
    const Programmzustand& p = Prog();
    EXPECT_EQ(p.AnzahlAusdrucke, 2);
    EXPECT_EQ(p.EssenVorgabeDatum, 0);
    EXPECT_EQ(p.FarbabstandErsterTag, 60);
    EXPECT_EQ(p.Waesche.Waesche1Intervall, 7);
    EXPECT_EQ(p.Waesche.Waesche2Intervall, 3);
    EXPECT_EQ(p.RechnungGlobal->ZahlungszielvR, 14);
    EXPECT_EQ(p.RechnungGlobal->AnzahlungvR, 0);
    EXPECT_DOUBLE_EQ(p.RechnungGlobal->AnzProzentvR, 0);
    EXPECT_EQ(p.AnzahlZimmer, 9);
    EXPECT_EQ(p.PlanTage, 0);   // the plan then shows what fits (a large count it cuts back itself)
    EXPECT_EQ(p.MarkierterWochentag, 2);
    EXPECT_EQ(p.Kastenhoehe, 320);
    EXPECT_EQ(p.ZimmerSichtbar, 10);
    EXPECT_EQ(p.SuchenAnsicht, 0);

    // One message, each setting named once; nothing is rewritten.
    const QStringList texte = antworten->shownTexts();
    ASSERT_EQ(texte.size(), 1) << texte.join(u'|').toStdString();
    const QString m = texte.first();
    for (const char* name : {"Anz. Ausdrucke", "Vorgabedatum", "Farbunterschied für den 1. Tag",
                             "Wechsel: alle … Tage", "Zahlungsziele", "Anzahl (Räumlichkeiten)", "Tage darstellen",
                             "Jeden … markieren", "Darstellen", "Höhe", "Anzeige der Suche"})
        EXPECT_EQ(m.count(QString::fromUtf8(name)), 1) << name;
    // The bad text stays in the database; the default applies only in memory, so the user can
    // still see and correct what was stored.
    EXPECT_EQ(wert(*lokal, QStringLiteral("ErsterTag"), 1).toString(), riesig);

    // The next load of good values says nothing.
    lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz IN ('ErsterTag', 'VorgabeDatum', "
                                  "'Wäsche', 'Zahlungsziele', 'AnzeigeSuchen')"));
    beispiel->execute(QStringLiteral("UPDATE tblParameter SET F2 = '8', F3 = '420' WHERE Satz = 'Räumlichkeiten'"));
    lokal->execute(QStringLiteral("UPDATE tblTexte SET Inhalt = '3' WHERE Textbaustein = 'DruckAnzahl'"));
    lokal->execute(QStringLiteral("UPDATE tblParameter SET F1 = '12' WHERE Satz = 'Räumlichkeiten'"));
    beispiel->execute(QStringLiteral("UPDATE tblParameter SET F1 = '35', F2 = '2' WHERE Satz = 'ZeitDarstellung'"));
    ASSERT_TRUE(EinstellungenLaden());
    // The list still holds the message of the first load; a second one would make it 2.
    EXPECT_EQ(antworten->shownTexts().size(), 1);
    EXPECT_EQ(Prog().AnzahlAusdrucke, 3);
    EXPECT_EQ(Prog().AnzahlZimmer, 12);
    EXPECT_EQ(Prog().Kastenhoehe, 420);
}

// Every display range the reservation list offers, stored as the list
// stores it, loads as itself without a word: a house that chose the last
// one ("10 Jahre") gets no message at each start.
TEST_F(Ladertest, JedeAnzeigeDerSucheDerListeLaedtOhneMeldung)
{
    betriebsbereit();
    // Ties the upper limit of the loader to the last index of the list. An entry added to the list
    // without raising the limit fails here.
    ASSERT_EQ(AnzeigeEintraege().size() - 1, kGrenzeSuchenAnsicht.Groesste);
    for (const int index : {0, AnzeigeFinden(QStringLiteral("1 Jahr")), AnzeigeFinden(QStringLiteral("10 Jahre"))}) {
        SCOPED_TRACE(index);
        // Stored by the list's own function, so a change in how it writes the value is tested
        // together with how the loader reads it.
        AnzeigeVorgabeSpeichern(*lokal, index);
        ASSERT_TRUE(EinstellungenLaden());
        EXPECT_TRUE(antworten->shownTexts().isEmpty()) << antworten->shownTexts().join(u'|').toStdString();
        EXPECT_EQ(Prog().SuchenAnsicht, index);
    }
}

// ---------------------------------------------------------------------------
// Paid dates of invoices become payments.

class Zahlungen : public Ladertest {
protected:
    // A NULL in bezahlt makes an open invoice. The method of payment is fixed at Bar, which the
    // payment must take over.
    void rechnung(qint64 nummer, const QVariant& bezahlt, double brutto = 120.5)
    {
        lokal->execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, BezahltDatumRe, BetragBrutto, "
                                      "Zahlart) VALUES (?, ?, ?, ?)"),
                       {nummer, bezahlt, brutto, QStringLiteral("Bar")});
    }
    qint64 zahl(const QString& sql) { return lokal->scalar(sql).toLongLong(); }
};

// The paid date is moved, not copied: the load creates the payment and clears the date on the
// invoice. The cleared date is what keeps the second load from creating the payment again. Invoice
// 2 has no date and gets no payment.
TEST_F(Zahlungen, BezahltdatumWirdGenauEinmalEineZahlung)
{
    betriebsbereit();
    rechnung(1, QDate(2026, 4, 3));
    rechnung(2, QVariant());
    ASSERT_TRUE(EinstellungenLaden());
    auto rs = lokal->openRecordset(QStringLiteral("SELECT * FROM tbZahlung"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("IdRechnung")).toLongLong(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("ZahlDatum")).toDate(), QDate(2026, 4, 3));
    EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("Betrag")).toDouble(), 120.5);
    EXPECT_EQ(rs.field(QStringLiteral("Zahlart")).toString(), "Bar");
    EXPECT_EQ(rs.field(QStringLiteral("WasBezahlt")).toString(), "Gesamtzahlung");
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen WHERE BezahltDatumRe IS NOT NULL")), 0);

    ASSERT_TRUE(EinstellungenLaden());
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung")), 1);
}

// Run by the test below in a process of its own.
TEST(KindprozessLader, ZahlungenUebernehmenKind)
{
    // The parent test sets this variable. In a normal run of the whole program it is missing and
    // the test skips itself.
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    Prog().DBBelegung = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(lokal),
                                                                    databasePassword());
    // Both processes begin at the same moment.
    GemeinsamerStart();
    // The parent reads this line from the output and adds up the counts, so its form must match
    // the name it looks for.
    std::printf("angelegt=%d\n", BezahltdatenUebernehmen());
    // The global reference goes first, so that closeAll finds no user left on the database.
    Prog().DBBelegung.reset();
    db::Workspace::instance().closeAll();
}

TEST_F(Zahlungen, ZweiProzesseGleichzeitigLegenJedeZahlungEinmalAn)
{
    constexpr int kRechnungen = 300;
    // One transaction for all 300 inserts, so the database does not have to commit each row by
    // itself.
    lokal->beginTrans();
    for (int i = 1; i <= kRechnungen; ++i)
        rechnung(i, QDate(2026, 1, 1).addDays(i % 60), i);
    lokal->commitTrans();

    int summe = 0;
    // The two empty environments start two processes without extra variables.
    for (const auto& p : ArbeitsplaetzeStarten(QStringLiteral("KindprozessLader.ZahlungenUebernehmenKind"), pfade.link, {{}, {}})) {
        const QString wert = Wert(Ausgabe(*p), QStringLiteral("angelegt"));
        // A missing line means that the child never got as far as printing; without this check it
        // would count as 0 and hide the reason.
        ASSERT_FALSE(wert.isNull());
        summe += wert.toInt();
    }
    // How the work is split does not matter, 180 and 120 would do, but together the processes must
    // report each payment once.
    EXPECT_EQ(summe, kRechnungen);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung")), kRechnungen);
    // The total alone could still be right with one payment doubled and another lost, so doubled
    // invoice numbers are looked for separately.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM (SELECT IdRechnung FROM tbZahlung "
                                  "GROUP BY IdRechnung HAVING COUNT(*) > 1)")),
              0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen WHERE BezahltDatumRe IS NOT NULL")), 0);
}

// A workstation's start, run by the test below in a process of its own: the
// settings load on the parent's program folder and settings file.
TEST(KindprozessLader, StartKind)
{
    if (qgetenv("KV_TEST_LOKALDB").isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    // Both variables have to be set before the load, as they decide which program folder and
    // settings file it uses.
    qputenv("KALVORA_HOME", qgetenv("KV_TEST_HOME"));
    qputenv("XDG_CONFIG_HOME", qgetenv("KV_TEST_CONFIG"));
    Prog() = Programmzustand{};
    // Takes the place of a user, so that a message is counted and does not leave the process
    // waiting.
    ScriptedAnswerer antworten;
    // Everything before this point is preparation; waiting here makes the loads themselves
    // overlap.
    GemeinsamerStart();
    bool geladen = false;
    try {
        // If the load throws, geladen stays false. The parent then sees geladen=0 and prints the
        // output with the text of the error.
        geladen = EinstellungenLaden();
    } catch (const std::exception& e) {
        std::printf("fehler=%s\n", e.what());
    }
    std::printf("geladen=%d\nmeldungen=%d\n", int(geladen), int(antworten.shown().size()));
    Prog() = Programmzustand{};
    db::Workspace::instance().closeAll();
}

// Four workstations starting at the same moment on a database without its
// settings rows: every start loads, and each row is created once.
TEST_F(Ladertest, VierGleichzeitigeStartsLegenJedeZeileEinmalAn)
{
    betriebsbereit();
    // The parent gives up its own connections, so only the four children work on the database. It
    // is opened again below for the counts.
    datenbanksatzSchliessen();
    // The same two values go to each child, so that all four start as workstations of one
    // installation.
    const Umgebung umgebung{{QStringLiteral("KV_TEST_HOME"), programFolder()},
                            {QStringLiteral("KV_TEST_CONFIG"), qEnvironmentVariable("XDG_CONFIG_HOME")}};
    for (const auto& p : ArbeitsplaetzeStarten(QStringLiteral("KindprozessLader.StartKind"), pfade.link,
                                               {umgebung, umgebung, umgebung, umgebung})) {
        const QString aus = Ausgabe(*p);
        EXPECT_EQ(Wert(aus, QStringLiteral("geladen")), QStringLiteral("1")) << aus.toStdString();
        // A message would mean that a start met a half-created set of rows or a locked database
        // and told the user about it.
        EXPECT_EQ(Wert(aus, QStringLiteral("meldungen")), QStringLiteral("0")) << aus.toStdString();
    }
    lokal = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
    // Exactly one row each: 0 would mean that none of the four created it, 2 or more that two of
    // them saw it missing at the same time.
    for (const char* satz : {"titel", "VorgabeDatum", "Währung", "ReNummer", "BeNummer", "Wäsche"})
        EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = ?"),
                                {QString::fromUtf8(satz)})
                      .toInt(),
                  1)
            << satz;
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tblTexte WHERE Textbaustein = 'DruckAnzahl'")).toInt(),
              1);
    // Two rows are the full set, Nein and its counterpart, and the tax table gets its single
    // standard rate, just as after one start alone.
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM TblHilfeDarstellung")).toInt(), 2);
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tbSteuerschluessel")).toInt(), 1);
}

} // namespace
