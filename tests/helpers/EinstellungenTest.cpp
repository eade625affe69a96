// The settings helpers and loaders on a real database file made from the
// schema: yes/no rows, search options, article cache, default country,
// tariffs, reservation window size, laundry settings and print options.
#include "common/Druckoptionen.h"
#include "common/Einstellungswerte.h"
#include "common/Ladefunktionen.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"

#include "tests/support/TestAnswers.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// Each test puts rows into a fresh database file, calls a loader or writer, and checks the values
// in the shared Prog() object, the stored rows or the messages shown. Test and code under test use
// the same open database, so rows written by one are seen by the other at once. Because Prog()
// outlives a test, many tests clear a value or set it to something wrong before loading, which
// proves that the load itself wrote it. The cases keep apart a missing row, a row without a value
// and a row with unusable text, since these often lead to different results.
class Einstellungen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The sample file holds every main and central table and is also the
        // workstation store.
        pfad = dir.filePath(QStringLiteral("Beispiel.mdb"));
        db = schema::createDatabaseFile(schema::DbFile::Sample, pfad, databasePassword());
        // The same shared pointer as db, so both have to be released before the file can be
        // closed.
        Prog().DBBelegung = db;
        Prog().PfadBeispielDB = pfad;
        // The failure test expects this title as the caption of its message.
        Prog().Programmtitel = QStringLiteral("Pension Test");
    }
    void TearDown() override
    {
        // Both references are dropped first, then the workspace closes the file, and the temporary
        // folder is removed afterwards when the fixture is destroyed.
        Prog().DBBelegung.reset();
        db.reset();
        db::Workspace::instance().close(pfad);
    }

    // An empty QVariant as f1 stores a row whose value is NULL, which the loaders treat
    // differently from a missing row.
    void zeile(const QString& satz, const QVariant& f1)
    {
        db->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F1) VALUES (?, ?)"), {satz, f1});
    }
    QVariant f1(const QString& satz)
    {
        return db->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = ?"), {satz});
    }

    // Declared before db and therefore destroyed after it, so the folder is still there as long as
    // the members below exist.
    QTemporaryDir dir;
    QString pfad;
    db::DatabasePtr db;
    TestAnswers antworten;
};

} // namespace

TEST_F(Einstellungen, JaNeinWriterStoresExactWords)
{
    ParameterJaNeinSpeichern(QStringLiteral("MitGästezahlA"), 1);
    EXPECT_EQ(f1(QStringLiteral("MitGästezahlA")).toString(), QStringLiteral("Ja"));
    ParameterJaNeinSpeichern(QStringLiteral("MitGästezahlA"), 0);
    EXPECT_EQ(f1(QStringLiteral("MitGästezahlA")).toString(), QStringLiteral("Nein"));
    // A greyed check box is "Nein"; the key matches without regard to case
    // and the row is not doubled.
    ParameterJaNeinSpeichern(QStringLiteral("Such_Ort"), 1);
    // As a plain number, 2 means the greyed state and is stored as "Nein".
    ParameterJaNeinSpeichern(QStringLiteral("SUCH_ORT"), 2);
    EXPECT_EQ(f1(QStringLiteral("Such_Ort")).toString(), QStringLiteral("Nein"));
    // A Qt check box: Checked (numbered 2 in Qt) is "Ja", partly checked "Nein".
    ParameterJaNeinSpeichern(QStringLiteral("Such_Ort"), Qt::Checked);
    // The enum has to be passed as it is. Converted to int it would be the plain 2 from above, and
    // a checked box would be stored as "Nein".
    EXPECT_EQ(f1(QStringLiteral("Such_Ort")).toString(), QStringLiteral("Ja"));
    ParameterJaNeinSpeichern(QStringLiteral("Such_Ort"), Qt::PartiallyChecked);
    EXPECT_EQ(f1(QStringLiteral("Such_Ort")).toString(), QStringLiteral("Nein"));
    // Six writes under three spellings leave two rows, one for each setting.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter")).toInt(), 2);
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(Einstellungen, JaNeinWriterReportsFailure)
{
    // Without the table the write is bound to fail.
    db->execute(QStringLiteral("DROP TABLE tblParameter"));
    ParameterJaNeinSpeichern(QStringLiteral("Such_Ort"), 1);
    // The writer turns the failure into one message and returns normally, so a caller gets no
    // exception to react to.
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).style.icon, MsgIcon::Information);
    EXPECT_EQ(antworten.shown().at(0).caption, std::optional(QStringLiteral("Pension Test")));
}

TEST_F(Einstellungen, SuchoptionenDefaultAndExactJa)
{
    Prog().Suche = Suchoptionen{};
    SuchEinstellungenLaden();
    // With no rows stored, all four options are on, and the count below shows that loading writes
    // nothing.
    EXPECT_EQ(Prog().Suche.Nachname, 1);
    EXPECT_EQ(Prog().Suche.Vorname, 1);
    EXPECT_EQ(Prog().Suche.Strasse, 1);
    EXPECT_EQ(Prog().Suche.Ort, 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter")).toInt(), 0);

    zeile(QStringLiteral("Such_Nachname"), QStringLiteral("Ja"));
    zeile(QStringLiteral("Such_Vorname"), QStringLiteral("ja"));
    zeile(QStringLiteral("Such_Strasse"), QStringLiteral("Nein"));
    // A row without a value switches the option off, although a missing row leaves it on.
    zeile(QStringLiteral("Such_Ort"), QVariant());
    SuchEinstellungenLaden();
    EXPECT_EQ(Prog().Suche.Nachname, 1);
    // The comparison is exact: the stored "ja" in small letters counts as off.
    EXPECT_EQ(Prog().Suche.Vorname, 0);
    EXPECT_EQ(Prog().Suche.Strasse, 0);
    EXPECT_EQ(Prog().Suche.Ort, 0);
}

TEST_F(Einstellungen, ArtKategorienInNameOrder)
{
    ArtKategorienLaden();
    // An empty table still gives one entry with a blank name, so code using the list cannot take a
    // size of one as proof of a real category.
    ASSERT_EQ(Prog().ArtKategorien.size(), 1u);
    EXPECT_TRUE(Prog().ArtKategorien[0].Art_Bez.isEmpty());

    const QString einfuegen = QStringLiteral(
        "INSERT INTO tbArtKategorie (ArtKategorie, Preis, Bem_ArtKategorie, MWST_SL, KeinDatum) "
        "VALUES (?, ?, ?, ?, ?)");
    // Sauna is inserted first but expected second, which shows that the order comes from the name.
    // Its remark is NULL.
    db->execute(einfuegen, {QStringLiteral("Sauna"), 12.5, QVariant(), 2, true});
    db->execute(einfuegen, {QStringLiteral("Fahrrad \"Mia's\""), 8.0, QStringLiteral("pro Tag"),
                            1, false});
    ArtKategorienLaden();
    const auto& k = Prog().ArtKategorien;
    // Two and not three: the second load replaces the list, and the blank entry is gone.
    ASSERT_EQ(k.size(), 2u);
    // A name with quotes is looked up like any other.
    EXPECT_EQ(k[0].Art_Bez, QStringLiteral("Fahrrad \"Mia's\""));
    EXPECT_EQ(k[0].Art_Bem, QStringLiteral("pro Tag"));
    EXPECT_DOUBLE_EQ(k[0].dblPreis, 8.0);
    EXPECT_EQ(k[0].MWST_SL, 1);
    EXPECT_FALSE(k[0].Kein_Datum);
    EXPECT_EQ(k[1].Art_Bez, QStringLiteral("Sauna"));
    // The NULL remark arrives as an empty text.
    EXPECT_TRUE(k[1].Art_Bem.isEmpty());
    EXPECT_TRUE(k[1].Kein_Datum);
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(Einstellungen, LandVorgabeOnlyOnce)
{
    LandVorgabeAnlegen();
    LandVorgabeAnlegen();
    const db::Recordset rs = db->openRecordset(QStringLiteral("SELECT * FROM tbLänder"));
    // The second call found the country and added no further row.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("Länder")).toString(), QStringLiteral("Deutschland"));
    EXPECT_EQ(rs.field(QStringLiteral("LänderSchlüssel")).toString(), QStringLiteral("13"));
}

TEST_F(Einstellungen, TarifeSortedFormattedZeroLeavesEmptyEnd)
{
    TarifeLaden();
    // Even without tariffs the list holds one empty entry.
    EXPECT_EQ(Prog().TarifListe, QStringList{QString()});

    // German notation, with a comma for decimals and a point for thousands, so "1.234,5" is
    // 1234.5.
    for (const char* t : {"120,5", "45", "0", "1.234,5"})
        db->execute(QStringLiteral("INSERT INTO tblTarife (Tarif) VALUES (?)"),
                    {QString::fromUtf8(t)});
    TarifeLaden();
    // Sorted by number: as text, "1.234,5" and "120,5" would come before "45". The zero does not
    // appear as "0,00", and the list ends with the empty entry.
    EXPECT_EQ(Prog().TarifListe,
              (QStringList{QStringLiteral("45,00"), QStringLiteral("120,50"),
                           QStringLiteral("1.234,50"), QString()}));

    db->execute(QStringLiteral("INSERT INTO tblTarife (Tarif) VALUES (?)"), {QStringLiteral("abc")});
    // A text that is no number is neither skipped nor shown as a message; the exception reaches
    // the caller.
    EXPECT_THROW(TarifeLaden(), db::DbError);
}

TEST_F(Einstellungen, ResGroesseFromWorkstationStore)
{
    // A value other than the default, so that "gross" below must have been set by the load and not
    // left over.
    Prog().ResGroesse = QStringLiteral("klein");
    ResGroesseLesen();
    EXPECT_EQ(Prog().ResGroesse, QStringLiteral("gross"));
    zeile(QStringLiteral("Res_Groesse"), QStringLiteral("mittel"));
    ResGroesseLesen();
    EXPECT_EQ(Prog().ResGroesse, QStringLiteral("mittel"));
    // The one row is the one this test wrote, so the earlier read without a row stored nothing.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter")).toInt(), 1);
}

TEST_F(Einstellungen, WaescheFirstRunThenStoredValues)
{
    Prog().Waesche = Waescheeinstellungen{};
    WaescheEinstellungenLaden();
    // A reference into Prog(), so later loads and the resets made through w are seen in the same
    // object.
    Waescheeinstellungen& w = Prog().Waesche;
    // The first start shows the names it stored, as later starts do.
    EXPECT_EQ(w.Waesche1Name, QStringLiteral("Wäsche 1"));
    EXPECT_EQ(w.Waesche2Name, QStringLiteral("Wäsche 2"));
    EXPECT_EQ(w.Waesche1Intervall, 7);
    EXPECT_EQ(w.Waesche2Intervall, 3);

    const db::Recordset rs = db->openRecordset(
        QStringLiteral("SELECT * FROM tblParameter WHERE Satz = ?"), {QStringLiteral("Wäsche")});
    // The first load on an empty table writes the row itself, and a single one.
    ASSERT_EQ(rs.recordCount(), 1);
    // In the order F1 to F5: first name and interval, second name and interval, then the breakfast
    // default.
    const char* gespeichert[] = {"Wäsche 1", "7", "Wäsche 2", "3", "1"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rs.field(QStringLiteral("F%1").arg(i + 1)).toString(),
                  QString::fromUtf8(gespeichert[i]));
    // The remaining four fields stay NULL, so the next load has to supply their defaults itself.
    for (int i = 6; i <= 9; ++i)
        EXPECT_TRUE(rs.field(QStringLiteral("F%1").arg(i)).isNull());

    // Cleared so that the names and intervals checked below can only come from the stored row.
    w = Waescheeinstellungen{};
    // This and the next value are the opposite of what is expected, so they show that a NULL field
    // sets its default and does not leave the old value.
    w.ZahlstatusAnzeigen = false;
    w.MittagVorgabe = 5;
    WaescheEinstellungenLaden();
    EXPECT_EQ(w.Waesche1Name, QStringLiteral("Wäsche 1"));
    EXPECT_EQ(w.Waesche2Name, QStringLiteral("Wäsche 2"));
    EXPECT_EQ(w.Waesche1Intervall, 7);
    EXPECT_EQ(w.Waesche2Intervall, 3);
    EXPECT_EQ(w.FruehstueckVorgabe, 1);
    EXPECT_EQ(w.MittagVorgabe, 0);
    EXPECT_EQ(w.AbendessenVorgabe, 0);
    EXPECT_EQ(w.RechteMaustaste, QStringLiteral("false"));
    EXPECT_TRUE(w.ZahlstatusAnzeigen);
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(Einstellungen, WaescheStoredFieldsAndFailures)
{
    // Deletes every parameter row before inserting, so one laundry row exists at a time. The list
    // must hold nine values, for F1 to F9 in that order.
    auto setzen = [this](const QVariantList& felder) {
        db->execute(QStringLiteral("DELETE FROM tblParameter"));
        db->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F1, F2, F3, F4, F5, F6, F7, "
                                   "F8, F9) VALUES ('Wäsche', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    felder);
    };
    Waescheeinstellungen& w = Prog().Waesche;

    setzen({QStringLiteral("Laken"), QStringLiteral("14"), QStringLiteral("Decken"),
            QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0"),
            QStringLiteral("true"), QStringLiteral("FALSE")});
    WaescheEinstellungenLaden();
    EXPECT_EQ(w.Waesche1Name, QStringLiteral("Laken"));
    EXPECT_EQ(w.Waesche2Intervall, 30);
    EXPECT_EQ(w.FruehstueckVorgabe, 2);
    EXPECT_EQ(w.MittagVorgabe, 1);
    EXPECT_EQ(w.RechteMaustaste, QStringLiteral("true"));
    // "FALSE" in capitals is understood as well, unlike the yes/no rows, where the spelling has to
    // match exactly.
    EXPECT_FALSE(w.ZahlstatusAnzeigen);
    EXPECT_TRUE(antworten.shown().isEmpty());

    // Unusable values take their defaults and the rest is read on; the
    // settings are named once, at the end of the settings load.
    UnbrauchbareEinstellungenNehmen();
    // The first name is NULL here, and "x" is an ordinary second name, not an error.
    setzen({QVariant(), QStringLiteral("5"), QStringLiteral("x"), QStringLiteral("5"),
            QStringLiteral("5"), QVariant(), QVariant(), QVariant(), QVariant()});
    WaescheEinstellungenLaden();
    // A NULL name becomes an empty text and does not fall back to "Wäsche 1".
    EXPECT_EQ(w.Waesche1Name, QString());
    EXPECT_EQ(w.Waesche1Intervall, 5);
    EXPECT_EQ(w.FruehstueckVorgabe, 5);
    // Three fields are unusable: "sieben" is no number, 400 is too large an interval, and
    // "vielleicht" is neither true nor false.
    setzen({QStringLiteral("Neu"), QStringLiteral("sieben"), QStringLiteral("x"),
            QStringLiteral("400"), QStringLiteral("5"), QVariant(), QVariant(), QVariant(),
            QStringLiteral("vielleicht")});
    WaescheEinstellungenLaden();
    EXPECT_EQ(w.Waesche1Name, QStringLiteral("Neu"));
    EXPECT_EQ(w.Waesche1Intervall, 7);
    // 400 is a number but gives way to the default 3, while 30 was accepted above, so the
    // intervals have an upper limit.
    EXPECT_EQ(w.Waesche2Intervall, 3);
    EXPECT_TRUE(w.ZahlstatusAnzeigen);
    // Taking the list covers both loads since it was last emptied. The interval label stands in it
    // once, although both intervals fell back to their defaults.
    EXPECT_EQ(UnbrauchbareEinstellungenNehmen(),
              (QStringList{QStringLiteral("Wäsche"), QStringLiteral("Wechsel: alle … Tage"),
                           QStringLiteral("Anzeige der Zahlungskontrolle")}));
    // Unusable values are collected without a message, so whoever loads these settings has to take
    // the list and report it.
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(Einstellungen, DruckoptionenDefaultsOnEmptyDatabase)
{
    Prog().Druckoptionen.clear();
    Prog().RechnungAnzahlungVorgabe.clear();
    DokumentEinstellungenLaden();

    int zeilen = 0;
    for (const DruckoptionVorgabe& o : DruckoptionenListe()) {
        // The letter is the ending of the stored row name: "GastnameB" holds the option Gastname
        // for B.
        for (const QChar art : QStringLiteral("ABR")) {
            const QString wert = Prog().Druckoptionen.value(art).value(o.option);
            // An option that is not offered for this letter must read as off, whatever the
            // defaults say.
            if (!o.arten.contains(art)) {
                EXPECT_FALSE(DruckoptionAn(art, o.option)) << o.option.toStdString();
                continue;
            }
            ++zeilen;
            // Blockbez is the one option that starts as "Nein".
            const QString erwartet = o.option == QLatin1String("Blockbez") ? QStringLiteral("Nein")
                                                                           : QStringLiteral("Ja");
            EXPECT_EQ(wert, erwartet) << (o.option + art).toStdString();
        }
    }
    // Guards against a loop that checks nothing, and has to be adjusted when an option is added or
    // offered for another letter.
    EXPECT_EQ(zeilen, 33);
    EXPECT_TRUE(DruckoptionAn(QStringLiteral("A"), QStringLiteral("Keine_MWST")));
    EXPECT_TRUE(DruckoptionAn(QStringLiteral("B"), QStringLiteral("Keine_MWST")));
    // Off for R because the option is not offered there: with no rows stored, an offered option
    // other than Blockbez would be "Ja".
    EXPECT_FALSE(DruckoptionAn(QStringLiteral("R"), QStringLiteral("Keine_MWST")));
    EXPECT_EQ(Prog().WortUebernachtung, QStringLiteral("Übernachtung"));
    EXPECT_EQ(Prog().WortUebernachtungen, QStringLiteral("Übernachtungen"));
    EXPECT_TRUE(Prog().RechnungAnzahlungVorgabe.isEmpty());
    // Nothing is stored.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter")).toInt(), 0);
}

TEST_F(Einstellungen, DruckoptionenStoredTextsAsTheyAre)
{
    // Written in small letters on purpose; the load still finds it as MitGästezahl for A.
    zeile(QStringLiteral("mitgästezahla"), QStringLiteral("Nein"));
    zeile(QStringLiteral("GastnameB"), QStringLiteral("X"));
    zeile(QStringLiteral("ZahlungR"), QStringLiteral("nein"));
    zeile(QStringLiteral("TextÜbernachtung"), QStringLiteral("Nacht"));
    zeile(QStringLiteral("TextÜbernachtungMZ"), QStringLiteral("Nächte"));
    zeile(QStringLiteral("RechnungAnzahlung"), QStringLiteral("ja"));
    // Set to "Ja" beforehand, so the "Nein" expected below must come from the load, which does not
    // accept the stored "ja".
    Prog().RechnungAnzahlungVorgabe = QStringLiteral("Ja");
    DokumentEinstellungenLaden();

    EXPECT_EQ(Prog().Druckoptionen.value("A").value(QStringLiteral("MitGästezahl")),
              QStringLiteral("Nein"));
    EXPECT_EQ(Prog().Druckoptionen.value("B").value(QStringLiteral("Gastname")),
              QStringLiteral("X"));
    // The unknown text "X" is kept unchanged in the map but counts as off, so the map should not
    // be read as if it held just "Ja" and "Nein".
    EXPECT_FALSE(DruckoptionAn(QStringLiteral("B"), QStringLiteral("Gastname")));
    EXPECT_EQ(Prog().Druckoptionen.value("R").value(QStringLiteral("Zahlung")),
              QStringLiteral("nein"));
    EXPECT_EQ(Prog().WortUebernachtung, QStringLiteral("Nacht"));
    EXPECT_EQ(Prog().WortUebernachtungen, QStringLiteral("Nächte"));
    // Only "Ja" exactly switches the deposit option on.
    EXPECT_EQ(Prog().RechnungAnzahlungVorgabe, QStringLiteral("Nein"));

    // An option row without a value fails the load; earlier options keep
    // their new texts.
    db->execute(QStringLiteral("UPDATE tblParameter SET F1 = ? WHERE Satz = ?"),
                {QStringLiteral("Ja"), QStringLiteral("MitGästezahlA")});
    // For print options a NULL is an error, whereas a search option without a value is simply off.
    zeile(QStringLiteral("ZwischenA"), QVariant());
    EXPECT_THROW(DokumentEinstellungenLaden(), db::DbError);
    // The load is not undone when it throws: this option was read before the failing one and
    // already has its new text. A caller that catches the exception is left with a mix of new and
    // old options.
    EXPECT_EQ(Prog().Druckoptionen.value("A").value(QStringLiteral("MitGästezahl")),
              QStringLiteral("Ja"));
}

TEST(Einstellungswerte, FuehrendeZahlTakesTheWholePartOfTheLeadingNumber)
{
    // Leading blanks are skipped and decimals cut off, so "12.7" gives 12. Text without a leading
    // number gives 0, and 2147483647 is the largest value a 32-bit int can hold.
    const struct {
        const char* text;
        int wert;
    } faelle[] = {
        {"35", 35}, {"  9 Zimmer", 9}, {"12.7", 12}, {"abc", 0}, {"", 0}, {"2147483647", 2147483647},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(FuehrendeZahl(QString::fromUtf8(f.text)), f.wert) << f.text;
    // Beyond the whole-number range the value cannot be converted.
    EXPECT_THROW(FuehrendeZahl(QStringLiteral("2147483648")), db::DbError);
}
