// The holiday editor on a real database: new holidays and their keys, the
// duplicate date, the field rules, the list taken over on mouse release,
// delete of the current row, the close rule with the plan's redraw, the
// column widths, the import from the holiday file, and two workstations
// saving at once.
#include "Stammdatentest.h"
#include "tests/support/Arbeitsplaetze.h"

#include "common/Fensterdienste.h"
#include "common/Startumgebung.h"
#include "masterdata/Feiertage.h"
#include "masterdata/frmFeiertag.h"
#include "platform/GermanFormat.h"
#include "platform/Twips.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace kv;
using namespace kv::test;

namespace {

const QString kTitel = QStringLiteral("Pension Testhaus");

class Feiertagtest : public Stammdatentest {
public:
    void SetUp() override
    {
        Stammdatentest::SetUp();
        Prog().PfadBeispielDB = pfade.sample;   // the workstation store of the widths
        Prog().PfadLokalDB = pfade.link;
        StartupSpeichern(Prog().SchluesselPfad, pfade.main);
        StartupSpeichern(Prog().SchluesselBeispielPfad, pfade.sample);
        Fenster().PlanAktualisieren = [this] { ++aktualisiert; };
    }

    void TearDown() override
    {
        Fenster().PlanAktualisieren = nullptr;
        Stammdatentest::TearDown();
    }

    std::unique_ptr<frmFeiertag> oeffnen()
    {
        auto f = std::make_unique<frmFeiertag>();
        f->show();
        QCoreApplication::processEvents();
        return f;
    }

    qint32 feiertag(qint32 id, const QString& name, QDate datum)
    {
        lokal->execute(QStringLiteral("INSERT INTO tbFeiertage (IDFeiertage, FTBezeichnung, FTDatum) VALUES (?, ?, ?)"),
                       {id, name, datum});
        return id;
    }

    static void neuSpeichern(frmFeiertag& f, const QString& name, const QString& datum)
    {
        f.CmdNeueDaten_Click();
        f.txtName->setText(name);
        f.txtKurzbezeichnung->setText(datum);
        f.cmdSpeichern_Click();
    }

    QString gespeichert()
    {
        QStringList s;
        db::Recordset rs = lokal->openRecordset(
            QStringLiteral("SELECT IDFeiertage, FTBezeichnung, FTDatum FROM tbFeiertage ORDER BY IDFeiertage"));
        for (; !rs.eof(); rs.moveNext())
            s << QStringLiteral("%1 %2 %3").arg(rs.field(0).toLongLong()).arg(rs.field(1).toString(),
                                                                              germanDate(rs.field(2).toDate()));
        return s.join(QStringLiteral(" | "));
    }

    static QStringList spalte(const frmFeiertag& f, int c)
    {
        QStringList s;
        for (int r = 0; r < f.ctrflexzustand->rowCount(); ++r)
            s << f.ctrflexzustand->item(r, c)->text();
        return s;
    }

    static void klicken(frmFeiertag& f, int zeile)
    {
        QWidget* vp = f.ctrflexzustand->viewport();
        const QPoint p = f.ctrflexzustand->visualRect(f.ctrflexzustand->model()->index(zeile, 1)).center();
        QMouseEvent druck(QEvent::MouseButtonPress, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(vp, &druck);
        QMouseEvent los(QEvent::MouseButtonRelease, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
        QApplication::sendEvent(vp, &los);
    }

    static void taste(QWidget* w, Qt::Key k, const QString& text = QString())
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }

    // The holiday file of the program folder with these rows (key, name,
    // date; a null date as an invalid QDate).
    void quelle(const QList<FeiertagZeile>& zeilen)
    {
        auto q = db::Workspace::instance().openDatabase(pfade.holiday, QString());
        q->execute(QStringLiteral("DELETE FROM tbFeiertage"));
        for (const FeiertagZeile& z : zeilen)
            q->execute(QStringLiteral("INSERT INTO tbFeiertage (IDFeiertage, FTBezeichnung, FTDatum) VALUES (?, ?, ?)"),
                       {z.IDFeiertage, z.FTBezeichnung, z.FTDatum.isValid() ? QVariant(z.FTDatum) : QVariant()});
    }

    int aktualisiert = 0;
};

TEST_F(Feiertagtest, NeueFeiertageSchluesselUndDoppeltesDatum)
{
    auto f = oeffnen();
    EXPECT_EQ(f->windowTitle(), "Feiertage");
    EXPECT_EQ(f->lbCaption->text(), "Feiertage");
    EXPECT_EQ(f->ctrflexzustand->rowCount(), 0);
    f->cmdLoeschen_Click();   // nothing to delete: no question
    EXPECT_TRUE(antworten->shown().isEmpty());

    // Empty table: the first key is 1.
    neuSpeichern(*f, QStringLiteral("Neujahr"), QStringLiteral("1.1.2027"));
    EXPECT_TRUE(antworten->shown().isEmpty());
    EXPECT_EQ(gespeichert(), "1 Neujahr 01.01.2027");
    EXPECT_EQ(f->txtID->text(), "1");
    EXPECT_EQ(f->txtKurzbezeichnung->text(), "01.01.2027");
    EXPECT_FALSE(f->Ungespeichert());

    // A new holiday on a present date: refused, nothing written, the input
    // stays.
    neuSpeichern(*f, QStringLiteral("Zweites Neujahr"), QStringLiteral("01.01.2027"));
    EXPECT_EQ(letzte().text, "Das Datum ist bereits vorhanden.");
    EXPECT_EQ(letzte().style, MsgStyle(MsgButtons::OK));
    EXPECT_EQ(letzte().caption, kTitel);
    EXPECT_EQ(gespeichert(), "1 Neujahr 01.01.2027");
    EXPECT_EQ(f->txtName->text(), "Zweites Neujahr");

    // The next key is the largest + 1, also past a gap.
    feiertag(7, QStringLiteral("Tag der Arbeit"), QDate(2027, 5, 1));
    f->txtKurzbezeichnung->setText(QStringLiteral("03.10.2027"));
    f->cmdSpeichern_Click();
    EXPECT_EQ(gespeichert(), "1 Neujahr 01.01.2027 | 7 Tag der Arbeit 01.05.2027 | 8 Zweites Neujahr 03.10.2027");

    // An existing holiday moved onto a present date is accepted.
    f->txtKurzbezeichnung->setText(QStringLiteral("01.05.2027"));
    f->mnuSpeichern->trigger();
    EXPECT_EQ(gespeichert(), "1 Neujahr 01.01.2027 | 7 Tag der Arbeit 01.05.2027 | 8 Zweites Neujahr 01.05.2027");
    EXPECT_EQ(antworten->shown().size(), 1);
    // The list: by date, earliest first, the saved row selected.
    EXPECT_EQ(spalte(*f, 2), (QStringList{"01.01.2027", "01.05.2027", "01.05.2027"}));
    EXPECT_EQ(f->RasterSchluessel(f->ctrflexzustand->currentRow()), 8);
    EXPECT_EQ(Prog().FeiertagVorgabeID, 8);
}

TEST_F(Feiertagtest, PflichtfelderTastenUndDatumspruefung)
{
    auto f = oeffnen();
    f->CmdNeueDaten_Click();
    f->cmdSpeichern_Click();
    EXPECT_EQ(letzte().text, "Das Feld 'Bezeichnung' darf zum Speichern nicht leer sein");
    EXPECT_EQ(letzte().style, MsgStyle(MsgButtons::OK));
    EXPECT_EQ(letzte().caption, kTitel);
    f->txtName->setText(QStringLiteral("Heiligabend"));
    f->cmdSpeichern_Click();
    EXPECT_EQ(letzte().text, "Das Feld 'Datum' darf zum Speichern nicht leer sein");

    // 50 characters, typed or pasted; '"' and ';' never enter either field,
    // any other key does (also '+', '-' and letters in the date field).
    f->txtName->setText(QString(49, u'x'));
    f->txtName->end(false);
    taste(f->txtName, Qt::Key_QuoteDbl, QStringLiteral("\""));
    taste(f->txtName, Qt::Key_Semicolon, QStringLiteral(";"));
    taste(f->txtName, Qt::Key_Y, QStringLiteral("y"));
    taste(f->txtName, Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(f->txtName->text(), QString(49, u'x') + u'y');
    f->txtName->setText(QStringLiteral("Heilig"));
    f->txtName->end(false);
    f->txtName->insert(QStringLiteral("a;b\"end") + QString(60, u'!'));   // a paste
    EXPECT_TRUE(f->txtName->text().startsWith(QStringLiteral("Heiligabend!!!"))) << f->txtName->text().toStdString();
    EXPECT_LE(f->txtName->text().size(), 50);
    f->txtKurzbezeichnung->clear();
    for (const QString& t : {QStringLiteral("2"), QStringLiteral("+"), QStringLiteral(";"), QStringLiteral("-"),
                             QStringLiteral("\""), QStringLiteral("a")})
        taste(f->txtKurzbezeichnung, Qt::Key_unknown, t);
    EXPECT_EQ(f->txtKurzbezeichnung->text(), "2+-a");
    EXPECT_TRUE(antworten->shown().size() == 2);

    // Leaving the date field: a blank passes, a bad date is named.
    for (const QString& schlecht : {QStringLiteral("24.12.2027'"), QStringLiteral("31.02.2027")}) {
        f->txtKurzbezeichnung->setText(schlecht);
        verlassen(f->txtKurzbezeichnung);
        EXPECT_EQ(letzte().text, "Bitte überprüfen Sie das Datum");
        EXPECT_EQ(letzte().style, MsgStyle(MsgIcon::Exclamation));
        EXPECT_EQ(letzte().caption, kTitel);
    }
    const qsizetype gezeigt = antworten->shown().size();
    f->txtKurzbezeichnung->setText(QStringLiteral("  "));
    verlassen(f->txtKurzbezeichnung);
    EXPECT_EQ(antworten->shown().size(), gezeigt);

    // Through the menu's save a bad date ends the save with the standard
    // message under the program's name; nothing is written.
    for (const QString& schlecht : {QStringLiteral("24.12.2027'"), QStringLiteral("31.02.2027")}) {
        f->txtKurzbezeichnung->setText(schlecht);
        f->mnuSpeichern->trigger();
        EXPECT_EQ(letzte().text, "Typen unverträglich");
        EXPECT_EQ(letzte().style, MsgStyle(MsgButtons::OK));
        EXPECT_EQ(letzte().caption, QStringLiteral("Kalvora"));
        EXPECT_TRUE(f->Ungespeichert());
    }
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbFeiertage")), 0);
}

TEST_F(Feiertagtest, ListeUebernimmtBeimLoslassenUndLoeschtDieAktuelleZeile)
{
    feiertag(1, QStringLiteral("Tag der Arbeit"), QDate(2027, 5, 1));
    feiertag(2, QStringLiteral("Neujahr"), QDate(2027, 1, 1));
    feiertag(3, QStringLiteral("Heiligabend"), QDate(2027, 12, 24));
    auto f = oeffnen();
    EXPECT_EQ(spalte(*f, 1), (QStringList{"Neujahr", "Tag der Arbeit", "Heiligabend"}));
    EXPECT_EQ(f->txtName->text(), "Neujahr");
    EXPECT_EQ(f->ctrflexzustand->columnWidth(1), twipsToPixelsX(2000));

    // The keyboard moves the current row without showing it ...
    f->ctrflexzustand->setFocus();
    taste(f->ctrflexzustand, Qt::Key_Down);
    taste(f->ctrflexzustand, Qt::Key_Down);
    EXPECT_EQ(f->ctrflexzustand->currentRow(), 2);
    EXPECT_EQ(f->txtName->text(), "Neujahr");
    // ... and delete takes that row, not the shown one.
    antworten->reply(MsgResult::Yes);
    f->cmdLoeschen_Click();
    EXPECT_EQ(gespeichert(), "1 Tag der Arbeit 01.05.2027 | 2 Neujahr 01.01.2027");
    EXPECT_EQ(f->txtName->text(), "Neujahr");

    // A mouse release over a row shows it; a heading sorts by name.
    klicken(*f, 1);
    EXPECT_EQ(f->txtName->text(), "Tag der Arbeit");
    EXPECT_EQ(Prog().FeiertagVorgabeID, 1);
    emit f->ctrflexzustand->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(spalte(*f, 1), (QStringList{"Neujahr", "Tag der Arbeit"}));
    EXPECT_EQ(f->RasterSchluessel(f->ctrflexzustand->currentRow()), 1);
    EXPECT_EQ(f->txtName->text(), "Tag der Arbeit");

    // Typed input, then a click on another row: the question first.
    f->txtName->setText(QStringLiteral("1. Mai"));
    antworten->reply(MsgResult::Cancel);
    klicken(*f, 0);
    EXPECT_EQ(letzte().text, "Änderung bzw. neue Daten speichern?");
    EXPECT_EQ(f->txtName->text(), "1. Mai");
    EXPECT_TRUE(f->Ungespeichert());
}

TEST_F(Feiertagtest, SchliessenFragtNurMitNamenUndZeichnetDenPlanImmerNeu)
{
    feiertag(1, QStringLiteral("Neujahr"), QDate(2027, 1, 1));
    auto f = oeffnen();

    // Only a date typed: closes without a question.
    f->CmdNeueDaten_Click();
    f->txtKurzbezeichnung->setText(QStringLiteral("24.12.2027"));
    EXPECT_TRUE(f->Ungespeichert());
    f->cmdSchliessen_Click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(antworten->shown().isEmpty());
    EXPECT_EQ(aktualisiert, 1);

    // A name typed: the question; Cancel keeps the dialog, the plan is
    // redrawn all the same; No closes (Esc, too).
    f = oeffnen();
    f->txtName->setText(QStringLiteral("Neujahrstag"));
    antworten->reply(MsgResult::Cancel);
    f->mniSchliessen->trigger();
    EXPECT_EQ(letzte().text, "Änderungen oder neue Daten speichern?");
    EXPECT_EQ(letzte().style, MsgStyle(MsgButtons::YesNoCancel | MsgIcon::Question));
    EXPECT_EQ(letzte().caption, kTitel);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(aktualisiert, 2);
    antworten->reply(MsgResult::No);
    taste(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(aktualisiert, 3);
    EXPECT_EQ(gespeichert(), "1 Neujahr 01.01.2027");

    // Yes saves and closes.
    f = oeffnen();
    f->txtName->setText(QStringLiteral("Neujahrstag"));
    antworten->reply(MsgResult::Yes);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(gespeichert(), "1 Neujahrstag 01.01.2027");
}

// Without widths of the user's the longest name and the dates show whole;
// the widths the user gives the columns stay with the workstation.
TEST_F(Feiertagtest, SpaltenbreitenBleibenJeArbeitsplatz)
{
    feiertag(1, QStringLiteral("Neujahr"), QDate(2027, 1, 1));
    feiertag(2, QStringLiteral("Tag der Deutschen Einheit"), QDate(2027, 10, 3));
    auto f = oeffnen();
    const QFontMetrics fm = f->ctrflexzustand->fontMetrics();
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("Tag der Deutschen Einheit")) + 6,
              f->ctrflexzustand->columnWidth(1));
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("03.10.2027")) + 6, f->ctrflexzustand->columnWidth(2));
    f->ctrflexzustand->setColumnWidth(1, twipsToPixelsX(3000));
    f->cmdSchliessen_Click();
    auto speicher = db::Workspace::instance().openDatabase(pfade.sample, databasePassword());
    const db::Recordset rs = speicher->openRecordset(
        QStringLiteral("SELECT AnzSpalten FROM tbSpaltenbreiten WHERE Formular = ? AND Steuerelement = ?"),
        {QStringLiteral("frmFeiertag"), QStringLiteral("ctrflexzustand")});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0).toLongLong(), 3);
    f = oeffnen();
    EXPECT_NEAR(f->ctrflexzustand->columnWidth(1), twipsToPixelsX(3000), 1);
}

TEST_F(Feiertagtest, ImportAusDerFeiertagsdatei)
{
    feiertag(1, QStringLiteral("Neujahr"), QDate(2027, 1, 1));
    // Three rows: one date present, one date twice; key 1 is taken.
    quelle({{1, QStringLiteral("Neujahr"), QDate(2027, 1, 1)},
            {1, QStringLiteral("Heiligabend"), QDate(2027, 12, 24)},
            {5, QStringLiteral("Weihnachtsabend"), QDate(2027, 12, 24)}});
    auto f = oeffnen();
    f->txtName->setText(QStringLiteral("Getippt"));
    f->cmdImport_Click();
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(letzte().text, "Es wurden 1 Feiertage importiert.");
    EXPECT_EQ(letzte().style, MsgStyle(MsgButtons::OK));
    EXPECT_EQ(letzte().caption, QStringLiteral("Kalvora"));
    EXPECT_EQ(gespeichert(), "1 Neujahr 01.01.2027 | 2 Heiligabend 24.12.2027");
    EXPECT_EQ(spalte(*f, 1), (QStringList{"Neujahr", "Heiligabend"}));
    // The button leaves the flag at "0"; the typed text stays.
    EXPECT_FALSE(f->Ungespeichert());
    EXPECT_EQ(f->txtName->text(), "Getippt");

    // Again, through the menu: all present; pending input stays marked.
    f->txtName->setText(QStringLiteral("Getippt 2"));
    f->mnuImport->trigger();
    EXPECT_EQ(letzte().text, "Alle Feiertage waren bereits vorhanden.");
    EXPECT_EQ(letzte().style, MsgStyle(MsgIcon::Information));
    EXPECT_EQ(letzte().caption, kTitel);
    EXPECT_TRUE(f->Ungespeichert());

    // A free source key is kept.
    quelle({{5, QStringLiteral("Silvester"), QDate(2027, 12, 31)}});
    f->cmdImport_Click();
    EXPECT_EQ(gespeichert(), "1 Neujahr 01.01.2027 | 2 Heiligabend 24.12.2027 | 5 Silvester 31.12.2027");

    // An empty source: no message.
    quelle({});
    const qsizetype gezeigt = antworten->shown().size();
    f->cmdImport_Click();
    EXPECT_EQ(antworten->shown().size(), gezeigt);

    // A row without a date ends the import; the rows before it stay.
    quelle({{9, QStringLiteral("Ostersonntag"), QDate(2027, 3, 28)}, {10, QStringLiteral("Ohne"), QDate()},
            {11, QStringLiteral("Danach"), QDate(2027, 4, 1)}});
    f->cmdImport_Click();
    EXPECT_EQ(letzte().text, "Unzulässige Verwendung von Null");
    EXPECT_EQ(letzte().style, MsgStyle(MsgIcon::Information));
    EXPECT_EQ(letzte().caption, kTitel);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbFeiertage")), 4);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(Feiertagtest, ImportLegtDieTabelleAnUndVermisstDieDatei)
{
    lokal.reset();
    db::Workspace::instance().closeAll();
    db::Workspace::instance().openDatabase(pfade.main, databasePassword())->execute(QStringLiteral("DROP TABLE tbFeiertage"));
    db::Workspace::instance().closeAll();
    lokal = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
    Prog().DBBelegung = lokal;
    quelle({{3, QStringLiteral("Neujahr"), QDate(2028, 1, 1)}});
    FeiertageImportieren();
    EXPECT_EQ(letzte().text, "Es wurden 1 Feiertage importiert.");
    EXPECT_EQ(gespeichert(), "3 Neujahr 01.01.2028");

    db::Workspace::instance().close(pfade.holiday);
    ASSERT_TRUE(QFile::remove(pfade.holiday));
    FeiertageImportieren();
    EXPECT_EQ(letzte().text, "Die Datenbank mit den Feiertagen (Feiertag.mdb) ist nicht im aktuellen Verzeichnis "
                             "des Kalvora vorhanden.");
    EXPECT_EQ(letzte().style, MsgStyle(MsgIcon::Exclamation));
    EXPECT_EQ(letzte().caption, QStringLiteral("Feiertage importieren"));
    EXPECT_EQ(gespeichert(), "3 Neujahr 01.01.2028");
}

// Run by the test below in a process of its own: saves one new holiday.
TEST(KindprozessFeiertag, Speichern)
{
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    auto db = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(lokal), databasePassword());
    FeiertagZeile f;
    f.FTBezeichnung = qEnvironmentVariable("KV_TEST_NAME");
    f.FTDatum = QDate::fromString(qEnvironmentVariable("KV_TEST_DATUM"), Qt::ISODate);
    GemeinsamerStart();
    const std::optional<qint32> id = FeiertagSpeichern(*db, f);
    std::printf("id=%d\n", id ? *id : 0);
    db.reset();
    db::Workspace::instance().closeAll();
}

TEST_F(Feiertagtest, ZweiArbeitsplaetzeSpeichernZugleichZweiSchluessel)
{
    const auto tag = [](const char* name, const char* datum) {
        return Umgebung{{QStringLiteral("KV_TEST_NAME"), QString::fromLatin1(name)},
                        {QStringLiteral("KV_TEST_DATUM"), QString::fromLatin1(datum)}};
    };
    QList<int> ids;
    for (const auto& p : ArbeitsplaetzeStarten(QStringLiteral("KindprozessFeiertag.Speichern"), pfade.link,
                                               {tag("Heiligabend", "2027-12-24"), tag("Silvester", "2027-12-31")})) {
        const QString wert = Wert(Ausgabe(*p), QStringLiteral("id"));
        ASSERT_FALSE(wert.isNull());
        ids << wert.toInt();
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{1, 2}));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(DISTINCT IDFeiertage) FROM tbFeiertage")), 2);
}

} // namespace

// A save writes only the fields its user changed against the loaded holiday:
// another workstation's change to another field stays, one to the same
// field or the holiday deleted since refuses the save, and nothing is
// written then.
TEST_F(Feiertagtest, SpeichernGegenDenGeladenenFeiertag)
{
    const db::DatabasePtr dort = db::Workspace::instance().openLinkDatabase(pfade.link, kv::databasePassword());
    struct Fall {
        const char* name;
        const char* dortSql;   // the other workstation's write after the load
        db::Params dortWerte;
        const char* meldung;   // begin of the message, empty: saved
        const char* bezeichnung;
        QDate datum;           // invalid: the holiday is gone
    };
    const Fall faelle[] = {
        {"anderes Feld", "UPDATE tbFeiertage SET FTDatum = ?", {QDate(2027, 5, 2)}, "", "Maifeiertag",
         QDate(2027, 5, 2)},
        {"gleiches Feld", "UPDATE tbFeiertage SET FTBezeichnung = 'Erster Mai'", {},
         "Der Feiertag wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die Sie hier "
         "auch geändert haben: Bezeichnung.",
         "Erster Mai", QDate(2027, 5, 1)},
        {"gelöscht", "DELETE FROM tbFeiertage", {},
         "Der Feiertag wurde inzwischen an einem anderen Arbeitsplatz gelöscht.", "", {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        lokal->execute(QStringLiteral("DELETE FROM tbFeiertage"));
        feiertag(1, QStringLiteral("Tag der Arbeit"), QDate(2027, 5, 1));
        Prog().FeiertagVorgabeID = 1;
        auto f = oeffnen();
        ASSERT_EQ(f->txtID->text(), "1");
        dort->execute(QString::fromUtf8(fall.dortSql), fall.dortWerte);
        const qsizetype vorher = antworten->shown().size();
        f->txtName->setText(QStringLiteral("Maifeiertag"));
        f->cmdSpeichern_Click();
        GespeichertOderAbgewiesen(*f, vorher, fall.meldung);
        const std::optional<FeiertagZeile> z = FeiertagLesen(*lokal, 1);
        if (!fall.datum.isValid()) {
            // Not brought back by the save.
            EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbFeiertage")), 0);
            continue;
        }
        ASSERT_TRUE(z);
        EXPECT_EQ(z->FTBezeichnung, QString::fromUtf8(fall.bezeichnung));
        EXPECT_EQ(z->FTDatum, fall.datum);
    }
}
