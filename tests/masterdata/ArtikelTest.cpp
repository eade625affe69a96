// The article editor frmArtikel on a real database: the grid and its order,
// empty price and rate, keys completed at opening, loading on a mouse
// release, the texts it keeps out, the database's refusals, the close rule.
#include "Stammdatentest.h"

#include "masterdata/Artikel.h"
#include "masterdata/frmArtikel.h"
#include "platform/Captions.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QMouseEvent>

using namespace kv;

namespace {

// Opens the article editor on a database, works it through its fields, handlers and mouse events,
// and checks the grid, the recorded messages and the stored rows. Articles are inserted before
// oeffnen(), so the window finds them when it fills its grid. loslassen() plays a whole click
// because a row is loaded on the mouse release, and spalte() reads a column from top to bottom as
// it is shown. Recorded messages pile up within a test, so several checks compare with a count
// taken just before the action.
class Artikeltest : public Stammdatentest {
public:
    // The caller owns the window, which goes away with the pointer. It is shown so that rows have
    // a real position to click on.
    std::unique_ptr<frmArtikel> oeffnen()
    {
        auto f = std::make_unique<frmArtikel>();
        f->show();
        return f;
    }

    // An empty QVariant stores NULL for price or rate. mwst is the key of a tax rate, not its
    // percentage: key 2 shows as 7 where the rate table says so.
    void artikel(const QString& name, QVariant preis, QVariant mwst, const QString& bem = {}, bool keinDatum = false)
    {
        lokal->execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie, Preis, MWST_SL, Bem_ArtKategorie, "
                                      "KeinDatum) VALUES (?, ?, ?, ?, ?)"),
                       {name, preis, mwst, bem, keinDatum});
    }

    static QStringList spalte(const frmArtikel& f, int c)
    {
        QStringList s;
        // The item is used without a check, so every cell needs one, blank cells included.
        for (int r = 0; r < f.ctrflexArtikel->rowCount(); ++r)
            s << f.ctrflexArtikel->item(r, c)->text();
        return s;
    }

    static void loslassen(frmArtikel& f, int zeile)
    {
        // Item views take mouse events on their viewport, and visualRect() counts in its
        // coordinates too.
        QWidget* v = f.ctrflexArtikel->viewport();
        const QPoint p = f.ctrflexArtikel->visualRect(f.ctrflexArtikel->model()->index(zeile, 1)).center();
        QMouseEvent druck(QEvent::MouseButtonPress, p, v->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(v, &druck);
        // On a release the left button is the cause but is no longer held down, hence NoButton in
        // the second place.
        QMouseEvent los(QEvent::MouseButtonRelease, p, v->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
        QApplication::sendEvent(v, &los);
        // Lets work that was queued by the click run before the caller looks at the fields.
        QCoreApplication::processEvents();
    }
};

// At the default font every caption and column header of the window is whole.
TEST_F(Artikeltest, BeschriftungenSindGanz)
{
    auto f = oeffnen();
    FitCaptions(*f);
    // The cut captions are joined into one text, so a failure names them.
    EXPECT_EQ(CutCaptions(*f).join(u'|').toStdString(), "");
}

// The price column shows a price up to 99.999,99 whole at the grid's font.
TEST_F(Artikeltest, PreisspalteZeigtGrossePreiseGanz)
{
    artikel(QStringLiteral("Saalmiete"), 99999.99, QVariant());
    artikel(QStringLiteral("Halbpension"), 1250.5, QVariant());
    auto f = oeffnen();
    const QFontMetrics fm(f->ctrflexArtikel->font());
    for (int r = 0; r < f->ctrflexArtikel->rowCount(); ++r) {
        const QString preis = f->ctrflexArtikel->item(r, 2)->text();
        // The 6 pixels leave some room around the text, so a price that only just fits counts as
        // too wide.
        EXPECT_LE(fm.horizontalAdvance(preis) + 6, f->ctrflexArtikel->columnWidth(2)) << preis.toStdString();
    }
    // The rows come in order of name, Halbpension before Saalmiete, although they were inserted
    // the other way round.
    EXPECT_EQ(spalte(*f, 2), (QStringList{"1.250,50", "99.999,99"}));
}

TEST_F(Artikeltest, OrdnungNachGespeichertenZahlenLeereZellenUndBemerkungOhneWirkung)
{
    lokal->execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz) VALUES (1, 19), (2, 7)"));
    artikel(QStringLiteral("Tee"), 9.5, 2, QStringLiteral("Kanne"));
    artikel(QStringLiteral("Sekt"), 1250.0, 1, QString(), true);
    artikel(QStringLiteral("Brot"), 12.0, 1);
    artikel(QStringLiteral("Zeitung"), QVariant(), QVariant());
    artikel(QStringLiteral("Apfel"), 1.0, 9);   // its rate was deleted
    auto f = oeffnen();
    ASSERT_EQ(f->ctrflexArtikel->columnCount(), 6);
    EXPECT_EQ(spalte(*f, 1), (QStringList{"Apfel", "Brot", "Sekt", "Tee", "Zeitung"}));
    EXPECT_EQ(spalte(*f, 2), (QStringList{"1,00", "12,00", "1.250,00", "9,50", ""}));
    EXPECT_EQ(spalte(*f, 3), (QStringList{"", "19", "19", "7", ""}));
    EXPECT_EQ(spalte(*f, 5), (QStringList{"Nein", "Nein", "Ja", "Nein", "Nein"}));
    EXPECT_TRUE(f->cboMwSt->currentText().isEmpty());   // Apfel's rate is gone

    // The order follows the stored numbers with the empty price first: 1, 9.5, 12, 1250. Sorted as
    // text, "1.250,00" and "12,00" would both come before "9,50".
    f->Kopf_Click(2);
    EXPECT_EQ(spalte(*f, 1), (QStringList{"Zeitung", "Apfel", "Tee", "Brot", "Sekt"}));
    // A second click on the same column reverses the order, which moves the empty price to the
    // end.
    f->Kopf_Click(2);
    EXPECT_EQ(spalte(*f, 1), (QStringList{"Sekt", "Brot", "Tee", "Apfel", "Zeitung"}));
    // The remark column does not sort: the remembered column stays 2 and the direction stays
    // descending.
    f->Kopf_Click(4);
    EXPECT_EQ(f->txtKESortMerken->text(), "2");
    EXPECT_EQ(f->txtKESortDesc->text(), "Ja");
    // A different column starts ascending again. The two blanks are Zeitung, which has no rate,
    // and Apfel, whose key finds none.
    f->Kopf_Click(3);
    EXPECT_EQ(spalte(*f, 3), (QStringList{"", "", "7", "19", "19"}));
    f->Kopf_Click(5);
    EXPECT_EQ(spalte(*f, 5).last(), "Ja");
    EXPECT_EQ(f->txtName->text(), "Apfel");   // the shown row stays selected
    EXPECT_EQ(f->ctrflexArtikel->item(f->ctrflexArtikel->currentRow(), 1)->text(), "Apfel");

    // Moving the grid's current row by the keyboard loads nothing, a mouse
    // release over a row loads it.
    f->Kopf_Click(1);
    f->ctrflexArtikel->setCurrentCell(3, 1);
    EXPECT_EQ(f->txtName->text(), "Apfel");
    // Sorted by name again, row 3 is Tee, after Apfel, Brot and Sekt.
    loslassen(*f, 3);
    EXPECT_EQ(f->txtName->text(), "Tee");
    EXPECT_EQ(f->txtPreis->text(), "9,50");
    EXPECT_EQ(f->cboMwSt->currentText(), "7");
    // The box shows the rate 7 but holds key 2, the value the article row stores.
    EXPECT_EQ(f->cboMwSt->Schluessel(), 2);
    EXPECT_EQ(f->txtBemerkung->toPlainText(), "Kanne");
    EXPECT_EQ(Prog().ArtikelVorgabeID, f->txtID->text().toInt());
    EXPECT_TRUE(antworten->shown().isEmpty());
}

TEST_F(Artikeltest, ZeilenOhneSchluesselBekommenBeimOeffnenEinsZweiUsw)
{
    // A catalogue of an older file: the key is a plain number column.
    {
        // The table is rebuilt in the central file itself. The inner block lets go of this
        // connection before the window opens.
        auto zentral = db::Workspace::instance().openDatabase(pfade.central, databasePassword());
        zentral->execute(QStringLiteral("DROP TABLE tbArtKategorie"));
        zentral->execute(QStringLiteral(
            "CREATE TABLE tbArtKategorie (ArtKategorie VARCHAR(50) COLLATE DE NOT NULL PRIMARY KEY, "
            "IDArtKategorie INTEGER, Bem_ArtKategorie1 VARCHAR(255), Preis DOUBLE, MWST_SL SMALLINT, "
            "KeinDatum YESNO, Bem_ArtKategorie LONGTEXT COLLATE DE)"));
        zentral->execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie, IDArtKategorie) VALUES "
                                        "('Apfel', NULL), ('Brot', 2), ('Chips', NULL), ('Dose', NULL)"));
    }
    auto f = oeffnen();
    // Brot already had 2, and the three rows without a key get 1, 3 and 4, so no number occurs
    // twice.
    EXPECT_EQ(spalte(*f, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(f->txtName->text(), "Apfel");
    EXPECT_EQ(f->txtID->text(), "1");

    // A new row the database gives no key is not kept.
    f->CmdNeueDaten_Click();
    f->txtName->setText(QStringLiteral("Eis"));
    f->cmdSpeichern_Click();
    EXPECT_EQ(letzte().text, "Kein aktueller Datensatz.");
    // The count is still 4, so the new row is gone again, while the input stays in the window as
    // unsaved.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbArtKategorie")), 4);
    EXPECT_TRUE(f->Ungespeichert());
}

TEST_F(Artikeltest, TexteWieGetipptTrennzeichenDraussenUndDieAblehnungenDerDatenbank)
{
    lokal->execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz) VALUES (1, 19)"));
    artikel(QStringLiteral("Tee"), 2.5, 1);
    auto f = oeffnen();

    f->CmdNeueDaten_Click();
    f->txtName->setFocus();
    // insert() works like typing at the cursor, so the field's filter applies: both quotes and the
    // semicolon are dropped, the percent sign and the blank stay.
    f->txtName->insert(QStringLiteral("10% \"Rabatt\";"));
    QApplication::clipboard()->setText(QStringLiteral("a;b\"c"));
    f->txtBemerkung->setPlainText(QStringLiteral("Kinder's Bett"));
    f->txtBemerkung->moveCursor(QTextCursor::End);
    // Pasting is filtered in the same way, a;b"c arrives as abc, while the apostrophe already in
    // the text is kept.
    f->txtBemerkung->paste();
    EXPECT_EQ(f->txtName->text(), "10% Rabatt");
    EXPECT_EQ(f->txtBemerkung->toPlainText(), "Kinder's Bettabc");
    f->txtPreis->setText(QStringLiteral("12.5"));
    // Leaving the field rewrites the price: the point is read as the decimal sign and 12.5 becomes
    // 12,50.
    verlassen(f->txtPreis);
    EXPECT_EQ(f->txtPreis->text(), "12,50");
    // The typed rate is matched by its value, so "19,0" finds the rate 19 and key 1 is stored.
    f->cboMwSt->setEditText(QStringLiteral("19,0"));
    f->cmdSpeichern_Click();
    EXPECT_TRUE(antworten->shown().isEmpty());
    db::Recordset rs = lokal->openRecordset(QStringLiteral(
        "SELECT Preis, MWST_SL, Bem_ArtKategorie FROM tbArtKategorie WHERE ArtKategorie = '10% Rabatt'"));
    ASSERT_FALSE(rs.eof());
    EXPECT_DOUBLE_EQ(rs.field(0).toDouble(), 12.5);
    EXPECT_EQ(rs.field(1).toInt(), 1);
    EXPECT_EQ(rs.field(2).toString(), "Kinder's Bettabc");

    struct Fall {
        QString name, preis;
        QString meldungBeginn;
    } faelle[] = {
        {QString(51, u'x'), QString(), QStringLiteral("Der Text ist zu lang")},
        {QStringLiteral("TEE"), QString(), QString()},          // the key ignores letter case
        // A price that is no number or lies beyond the limit: the field's message.
        {QStringLiteral("Kaffee"), QStringLiteral("1,2,3"), QStringLiteral("Bitte geben Sie in das Feld 'Preis' ")},
        {QStringLiteral("Kaffee"), QString(20, u'9'), QStringLiteral("Bitte geben Sie in das Feld 'Preis' ")},
        // The price takes no sign.
        {QStringLiteral("Kaffee"), QStringLiteral("-2,50"),
         QStringLiteral("Bitte geben Sie in das Feld 'Preis' eine Zahl von 0 bis ")},
        {QString(), QString(), QStringLiteral("Das Feld 'Bezeichnung' darf zum Speichern nicht leer sein")},
    };
    for (const Fall& fall : faelle) {
        // After a refused save the input is still there, so New asks before dropping it. The
        // answer has to be queued before that click; the first pass follows a successful save and
        // needs none.
        if (f->Ungespeichert() && !f->txtName->text().isEmpty())
            antworten->reply(MsgResult::No);   // New asks about the kept input
        f->CmdNeueDaten_Click();
        f->txtName->setText(fall.name);
        f->txtPreis->setText(fall.preis);
        f->txtBemerkung->setPlainText(QStringLiteral("x"));
        // Counted after New has had its question, so only the message from saving is expected on
        // top.
        const qsizetype vorher = antworten->shown().size();
        f->cmdSpeichern_Click();
        ASSERT_EQ(antworten->shown().size(), vorher + 1) << fall.name.toStdString();
        // An empty text means that a message has to come but its wording is not checked.
        if (!fall.meldungBeginn.isEmpty()) {
            EXPECT_TRUE(letzte().text.startsWith(fall.meldungBeginn)) << letzte().text.toStdString();
        }
        // Tee and the article saved above make two; no refused case may add a row.
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbArtKategorie")), 2) << fall.name.toStdString();
        EXPECT_TRUE(f->Ungespeichert());
    }
    // The refused TEE must not have overwritten the article Tee, whose name differs only in letter
    // case.
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT Preis FROM tbArtKategorie WHERE ArtKategorie = 'Tee'")).toDouble(),
              2.5);
}

TEST_F(Artikeltest, HaekchenAlleinIstKeineAenderungLoeschfrageUndSchliessen)
{
    artikel(QStringLiteral("Tee"), 2.5, QVariant());
    artikel(QStringLiteral("Sekt"), 20.0, QVariant());
    auto f = oeffnen();
    f->chKeinDatum->setChecked(true);
    EXPECT_FALSE(f->Ungespeichert());
    // By name Sekt is row 0 and Tee row 1.
    loslassen(*f, 1);   // no question: the tick is lost
    EXPECT_EQ(f->txtName->text(), "Tee");
    EXPECT_TRUE(antworten->shown().isEmpty());

    antworten->reply(MsgResult::No);
    f->cmdLoeschen_Click();
    EXPECT_EQ(letzte().text, "Soll dieser Datensatz endgültig gelöscht werden??");
    // The No keeps both rows.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbArtKategorie")), 2);

    // Unsaved but all four fields blank: closes without asking.
    f->CmdNeueDaten_Click();
    // A single blank is enough to count as unsaved, yet it is no input worth a question on
    // closing.
    f->txtName->setText(QStringLiteral(" "));
    EXPECT_TRUE(f->Ungespeichert());
    const qsizetype vorher = antworten->shown().size();
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(antworten->shown().size(), vorher);
}

} // namespace

// A save writes only what its user changed against the loaded article:
// another workstation's change to another field stays, one to the same field
// or a deletion since refuses the save, and nothing is written then.
TEST_F(Artikeltest, SpeichernGegenDenGeladenenArtikel)
{
    lokal->execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz) VALUES (1, 19)"));
    // A second connection plays the other workstation, so its writes do not pass through the
    // window.
    const db::DatabasePtr dort = db::Workspace::instance().openLinkDatabase(pfade.link, kv::databasePassword());
    struct Fall {
        const char* name;
        const char* dortSql;      // the other workstation's write after the load
        const char* meldung;      // begin of the message, empty: saved
        QString preis, bemerkung; // stored afterwards (the price as text)
    };
    // The loaded article has price 2.5 and remark "alt", and the user enters 3,5 in each case. A
    // foreign remark is kept beside the new price, whereas a foreign price of 4 stands and the
    // save is refused.
    const Fall faelle[] = {
        {"anderes Feld", "UPDATE tbArtKategorie SET Bem_ArtKategorie = 'dort' WHERE ArtKategorie = 'Tee'", "",
         "3.5", "dort"},
        {"gleiches Feld", "UPDATE tbArtKategorie SET Preis = 4 WHERE ArtKategorie = 'Tee'",
         "Der Artikel wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die Sie hier "
         "auch geändert haben: Preis.",
         "4", "alt"},
        {"gelöscht", "DELETE FROM tbArtKategorie WHERE ArtKategorie = 'Tee'",
         "Der Artikel wurde inzwischen an einem anderen Arbeitsplatz gelöscht.", "", ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        lokal->execute(QStringLiteral("DELETE FROM tbArtKategorie"));
        artikel(QStringLiteral("Tee"), 2.5, 1, QStringLiteral("alt"));
        // The window of the pass before left its article's number here, and that row has just been
        // deleted.
        Prog().ArtikelVorgabeID = 0;
        auto f = oeffnen();
        ASSERT_EQ(f->txtName->text(), "Tee");
        // The foreign write has to come after the load. Before it, the change would be part of
        // what the window compares against, and there would be no conflict.
        dort->execute(QString::fromUtf8(fall.dortSql));
        const qsizetype vorher = antworten->shown().size();
        f->txtPreis->setText(QStringLiteral("3,5"));
        f->cmdSpeichern_Click();
        const db::Recordset rs = lokal->openRecordset(
            QStringLiteral("SELECT Preis, Bem_ArtKategorie, MWST_SL FROM tbArtKategorie WHERE ArtKategorie = 'Tee'"));
        // Takes the message count from before the save and the expected beginning; an empty
        // beginning stands for a save that went through.
        GespeichertOderAbgewiesen(*f, vorher, fall.meldung);
        // An empty price marks the deletion case, where no row is left to compare.
        if (fall.preis.isEmpty()) {
            // Not brought back by the save.
            EXPECT_TRUE(rs.eof());
            continue;
        }
        ASSERT_FALSE(rs.eof());
        // QString::number() writes a decimal point whatever the locale, hence "3.5" in the table
        // although the user typed a comma.
        EXPECT_EQ(QString::number(rs.field(0).toDouble()), fall.preis);
        EXPECT_EQ(rs.field(1).toString(), fall.bemerkung);
        // The rate was changed by neither side and has to keep its key.
        EXPECT_EQ(rs.field(2).toLongLong(), 1);
    }
}
