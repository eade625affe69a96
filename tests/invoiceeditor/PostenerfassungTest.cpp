// The invoice editor's item entry on a real database set: the checks before
// saving, the write with its billing-address question, the field rules, the
// line total in cents, deleting, undoing a split and the entry's lists.
#include "tests/invoices/Rechnungsfixture.h"

#include "common/Fensterdienste.h"
#include "common/Schluesselmodell.h"
#include "common/Werkzeuge.h"
#include "invoices/Postenerfassung.h"
#include "invoices/frmRechnungPo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <tuple>

namespace kv::test {
namespace {

// Drives the item entry of frmRechnungPo against database files and compares what the entry shows
// with what the tables hold afterwards. A test writes the reservation and its items first, because
// laden() reads them into a new form; it then fills the fields or sends single keys and mostly
// calls the form's own methods instead of clicking. Questions and messages run through the script
// in antworten: a reply must be queued before the call that asks, and the shown texts are read
// back later. Rows are checked through d(), while datei() opens a second connection that plays
// another workstation.
class Postenerfassung : public Rechnungstest {
protected:
    // The base set-up comes first because the inserts need its database. The keys are fixed, since
    // tests name them: address 2 is the other billing address, VAT key 2 is the 7 percent rate of
    // a template, and key 3 is the 16 percent rate that a typed 16,0 must find.
    void SetUp() override
    {
        Rechnungstest::SetUp();
        d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '12')"));
        d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (1, 'Berg'), (2, 'Adler')"));
        d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, Standard) "
                                   "VALUES (1, 19, 1), (2, 7, 0), (3, 16, 0)"));
    }
    // IDBelegung is set before Laden, which reads the reservation by it. The caller owns the form,
    // so it is gone at the end of the test body, before the fixture is torn down.
    std::unique_ptr<frmRechnungPo> laden(int id = 1)
    {
        auto f = std::make_unique<frmRechnungPo>();
        f->IDBelegung = id;
        f->Laden();
        return f;
    }
    // Fills the entry of a new extra item.
    static void eintragen(frmRechnungPo& f, const QString& artikel, const QString& menge, const QString& preis)
    {
        // The name goes in as free text and need not be an entry of the list. Date, VAT rate and
        // remark are left as they are, so a test that depends on them sets them itself.
        f.cboArtikel->setEditText(artikel);
        f.txtMenge->setText(menge);
        f.txtPreis->setText(preis);
    }
    // Sends one key press straight to the widget, so neither focus nor a visible window is needed.
    // Without a key the code of the first character is taken: '+' gives 43, which is also
    // Qt::Key_Plus. The text must then not be empty, as its first character is read.
    static void taste(QWidget* w, const QString& text, int key = 0)
    {
        QKeyEvent k(QEvent::KeyPress, key ? key : int(text.at(0).unicode()), Qt::NoModifier, text);
        QApplication::sendEvent(w, &k);
    }
    // Counts the rows of the whole table, not those of one reservation, so a 0 shows that nothing
    // was written for another one either.
    qint64 posten() { return zahl(QStringLiteral("SELECT COUNT(*) FROM tbRePosten")); }
    // A connection of its own to the file that holds the table, as another
    // workstation has.
    db::DatabasePtr datei(const QString& tabelle)
    {
        db::DatabasePtr d;
        // The table may lie in either file, so each is opened in turn and its sqlite_master asked
        // for the name; an invalid result means there is no such row. The search stops at the
        // first hit. If neither file has the table, the connection to the last one is returned.
        for (const QString& pfad : {pfade.central, pfade.main}) {
            d = db::Workspace::instance().openDatabase(pfad, databasePassword());
            if (d->scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {tabelle}).isValid())
                break;
        }
        return d;
    }
    // Gives the recorded texts oldest first. A test that wants only the new ones takes the count
    // before the call and cuts the list there with mid().
    QStringList gezeigt() const
    {
        QStringList l;
        for (const auto& m : antworten.shown())
            l << m.text;
        return l;
    }
};

// Each case has one fault and is right otherwise, so the one message that comes must be the one
// for that fault.
TEST_F(Postenerfassung, PruefungenInIhrerReihenfolgeSchreibenNichts)
{
    Reservierung(1);
    auto f = laden();
    // bisAktiv says whether the end-date field is enabled. An empty end date is a fault only then:
    // the last two cases leave it empty and disabled and get the message about article or price.
    struct Fall {
        QString datum, bis;
        bool bisAktiv;
        QString artikel, preis, meldung;
    };
    // In the third case 01.05.2024 and 01.05.24 are the same day written in two ways, so the check
    // has to compare dates. Compared as texts they would differ and the case would pass as a valid
    // span.
    const QList<Fall> faelle = {
        {"", "", false, "Wein", "5", "Das Feld 'Datum' darf zum Speichern nicht leer sein"},
        {"01.05.2024", "", true, "Wein", "5", "Das Feld 'Datum (Bis)' darf zum Speichern nicht leer sein."},
        {"01.05.2024", "01.05.24", true, "Wein", "5",
         "Das Anfangs- und das Enddatum sind gleich. Bitte korrigieren Sie die Einträge."},
        {"03.05.2024", "01.05.2024", true, "Wein", "5",
         "Das Enddatum liegt vor dem Anfangsdatum. Bitte korrigieren Sie die Einträge."},
        {"01.05.2024", "", false, "", "5", "Das Feld 'Artikel' darf zum Speichern nicht leer sein"},
        {"01.05.2024", "", false, "Wein", "", "Das Feld 'Preis' darf zum Speichern nicht leer sein"},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.meldung.toStdString());
        // Removes what the case before left in the entry, so it has to run before the fields are
        // filled.
        f->LeerenPosten();
        eintragen(*f, c.artikel, QStringLiteral("1"), c.preis);
        f->txtDatum->setText(c.datum);
        f->txtDatBis->setEnabled(c.bisAktiv);
        f->txtDatBis->setText(c.bis);
        const int vorher = int(antworten.shown().size());
        EXPECT_FALSE(f->fktPostenSpeichern(false, false, false));
        // Exactly one new message, so that last() below is the message of this case and not one
        // left over from the case before.
        ASSERT_EQ(int(antworten.shown().size()), vorher + 1);
        EXPECT_EQ(antworten.shown().last().text, c.meldung);
        EXPECT_EQ(posten(), 0);
    }
}

// Three parts on one form: new items saved with an empty and a zero quantity, a share taken over
// and saved again, and new items saved while another billing address is chosen.
TEST_F(Postenerfassung, NeuerPostenGeaenderterAnteilUndRechnungsadresse)
{
    Reservierung(1, 1, 1);
    auto f = laden();
    // Quantity empty or 0: stored as 1; a new item is an extra item, "Nein",
    // without end date or guests.
    for (const QString& menge : {QString(), QStringLiteral("0")}) {
        eintragen(*f, QStringLiteral("Wein"), menge, QStringLiteral("5,00"));
        EXPECT_TRUE(f->fktPostenSpeichern(false, false, false));
    }
    // No question came up, since the billing address is still the reservation's. That is why no
    // reply is queued for the first two parts.
    EXPECT_EQ(gezeigt(), QStringList{});
    db::Recordset r = d().openRecordset(QStringLiteral(
        "SELECT MengePo, PreisPo, IST_Belegung, AbgerechnetPo, DatumPoBis, AnzGästePo, IDAdressePo FROM tbRePosten"));
    // The count is asserted first because the loop below would pass without checking anything if
    // the table were empty.
    ASSERT_EQ(r.recordCount(), 2);
    for (; !r.eof(); r.moveNext()) {
        EXPECT_EQ(r.field(0).toDouble(), 1);
        EXPECT_EQ(r.field(1).toDouble(), 5);
        EXPECT_TRUE(r.field(2).isNull());
        EXPECT_EQ(r.field(3).toString(), "Nein");
        EXPECT_TRUE(r.field(4).isNull());
        EXPECT_TRUE(r.field(5).isNull());
        EXPECT_EQ(r.field(6).toInt(), 1);
    }
    EXPECT_EQ(f->txtID->text(), "0");  // cleared for the next item

    // A changed share keeps its kind and gets its guests.
    const qint64 teil = Posten(1, QStringLiteral("Nein"), 1, true);
    // The row gets its dates before it is taken over, because the entry's end-date field depends
    // on them. From 4 to 6 March the end lies after the start, as the save demands.
    d().execute(QStringLiteral("UPDATE tbRePosten SET DatumPo = '2026-03-04', DatumPoBis = '2026-03-06' "
                               "WHERE IDRePosten = ?"),
                {teil});
    f->DatenuebergabeArtikel(teil);
    EXPECT_TRUE(f->txtDatBis->isEnabled());
    EXPECT_FALSE(f->chKeinDatum->isEnabled());
    // Taking an item over fills the same fields that the user types in, but it must not count as
    // pending input, so the marker reads "0".
    EXPECT_EQ(f->txtSchliessenMeldung->text(), "0");
    // An emptied guest field is stored as 1 for a share, while the extra items above keep null in
    // that column.
    f->txtGaeste->clear();
    EXPECT_TRUE(f->fktPostenSpeichern(false, false, false));
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT IST_Belegung FROM tbRePosten WHERE IDRePosten = ?"), {teil}), "Y");
    EXPECT_EQ(zahl(QStringLiteral("SELECT AnzGästePo FROM tbRePosten WHERE IDRePosten = ?"), {teil}), 1);

    // Another billing address than the reservation's: Yes keeps it, No and
    // Cancel save the reservation's.
    const QList<std::pair<MsgResult, int>> antwortAdresse = {
        {MsgResult::Yes, 2}, {MsgResult::No, 1}, {MsgResult::Cancel, 1}};
    for (const auto& [antwort, adresse] : antwortAdresse) {
        // Chosen anew in each round, so that a round does not rest on what the save before left in
        // the box.
        BoundTextSetzen(*f->cboGastNeu, QStringLiteral("2"));
        antworten.reply(antwort);
        eintragen(*f, QStringLiteral("Sekt"), QStringLiteral("1"), QStringLiteral("9"));
        EXPECT_TRUE(f->fktPostenSpeichern(false, false, false));
        // The highest key belongs to the item just saved. The items of the earlier rounds are
        // still in the table and carry other addresses.
        EXPECT_EQ(zahl(QStringLiteral("SELECT IDAdressePo FROM tbRePosten ORDER BY IDRePosten DESC LIMIT 1")),
                  adresse);
    }
    EXPECT_TRUE(antworten.shown().last().text.startsWith("Die Rechnungsadresse dieses Zusatzpostens"));
}

// A stored item saved against the item as the entry took it over: what
// another workstation wrote since stays, the user's own fields are written,
// the same field changed on both sides refuses the save naming it, and an
// item settled or put on an invoice since is refused; a refused save writes
// nothing and leaves the input in the entry.
TEST_F(Postenerfassung, GegenDenUebernommenenPosten)
{
    // A case plays one sequence: the item is taken over, dort is written elsewhere, hier is typed,
    // then the save is tried. The last query looks at the stored row, where the writes of both
    // sides can be seen.
    struct Fall {
        const char* name;
        // The other workstation's writes, each on its own connection to the
        // file of the table named: {table, SQL with ? for the item}.
        std::vector<std::pair<const char*, const char*>> dort;
        std::function<void(frmRechnungPo&)> hier;   // the user's input
        const char* meldung;                        // the refusal's beginning; null: stored
        const char* pruefung;                       // SELECT ... WHERE IDRePosten = ?: 1 when right
    };
    // Typing 2 over the stored 1 makes the entry differ from the item as it was taken over, so
    // there is something to save.
    const auto menge = [](frmRechnungPo& f) { f.txtMenge->setText(QStringLiteral("2")); };
    // The 1 and the 10 are the quantity and price the item has before the case starts. The remark
    // is tested with IS NULL, because an SQL comparison with null yields null and not 1.
    const char* unveraendert = "SELECT MengePo = 1 AND PreisPo = 10 AND BemerkungPo IS NULL FROM tbRePosten "
                               "WHERE IDRePosten = ?";
    // Both sides may change the same field if they agree: in "same value" 2 meets 2 and the save
    // goes through without a message. "invoiced" and "settled" both find the state 'Ja'; the line
    // in tbRechnungen_zu_Posten makes the difference, and the message then speaks of an invoice.
    const std::vector<Fall> faelle{
        {"other field", {{"tbRePosten", "UPDATE tbRePosten SET MengePo = 3 WHERE IDRePosten = ?"}},
         [](frmRechnungPo& f) { f.txtBemerkung->setText(QStringLiteral("hier")); }, nullptr,
         "SELECT MengePo = 3 AND BemerkungPo = 'hier' AND PreisPo = 10 FROM tbRePosten WHERE IDRePosten = ?"},
        {"same value", {{"tbRePosten", "UPDATE tbRePosten SET MengePo = 2 WHERE IDRePosten = ?"}}, menge, nullptr,
         "SELECT MengePo = 2 FROM tbRePosten WHERE IDRePosten = ?"},
        {"same field", {{"tbRePosten", "UPDATE tbRePosten SET PreisPo = 12 WHERE IDRePosten = ?"}},
         [](frmRechnungPo& f) {
             // The price went from 10 to 12 there and to 15 here, which is the conflict. The
             // quantity is changed on this side only, and the check for MengePo = 1 shows that it
             // is not written on its own when the price is refused.
             f.txtPreis->setText(QStringLiteral("15,00"));
             f.txtMenge->setText(QStringLiteral("2"));
         },
         "Der Posten wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die Sie hier "
         "auch geändert haben: Einzelpreis.\n",
         "SELECT PreisPo = 12 AND MengePo = 1 FROM tbRePosten WHERE IDRePosten = ?"},
        {"invoiced",
         {{"tbRechnungen_zu_Posten", "INSERT INTO tbRechnungen_zu_Posten (IDRechnung, IDPostenRe) VALUES (5, ?)"},
          {"tbRePosten", "UPDATE tbRePosten SET AbgerechnetPo = 'Ja' WHERE IDRePosten = ?"}},
         menge,
         "Der Posten wurde inzwischen an einem anderen Arbeitsplatz in eine Rechnung übernommen. Ihre Änderungen "
         "wurden nicht gespeichert.",
         "SELECT AbgerechnetPo = 'Ja' AND MengePo = 1 FROM tbRePosten WHERE IDRePosten = ?"},
        {"settled", {{"tbRePosten", "UPDATE tbRePosten SET AbgerechnetPo = 'Ja' WHERE IDRePosten = ?"}}, menge,
         "Der Posten wurde inzwischen an einem anderen Arbeitsplatz abgerechnet.", unveraendert},
        {"deleted", {{"tbRePosten", "DELETE FROM tbRePosten WHERE IDRePosten = ?"}}, menge, "Der Posten wurde inzwischen gelöscht.",
         "SELECT COUNT(*) = 0 FROM tbRePosten WHERE IDRePosten = ?"},
    };
    Reservierung(1, 1, 1);
    // The document whose number 5 the "invoiced" case uses for its line.
    Beleg(5, 10);
    auto f = laden();
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Both tables are emptied so that each case starts with a single item and no line. The
        // UPDATE below can therefore do without a WHERE.
        for (const char* t : {"tbRePosten", "tbRechnungen_zu_Posten"})
            d().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        const qint64 p = Posten(1, QStringLiteral("Nein"), 1);
        d().execute(QStringLiteral("UPDATE tbRePosten SET DatumPo = '2026-03-05', IDSteuerschlüssel = 1"));
        // From here on the values read count as the original. The preparing UPDATE has to be done
        // before, or it would itself look like a change made elsewhere.
        f->DatenuebergabeArtikel(p);
        ASSERT_EQ(f->txtID->text(), QString::number(p));
        // Run in the order listed and behind the form's back: it is not refreshed, so it can learn
        // of these writes only while saving.
        for (const auto& [tabelle, sql] : fall.dort)
            datei(QString::fromUtf8(tabelle))->execute(QString::fromUtf8(sql), {p});
        fall.hier(*f);
        // Read after the user's input and before the save, so the comparison below is with what
        // was typed. Inside this loop menge is the text and hides the lambda of the same name.
        const QString preis = f->txtPreis->text(), menge = f->txtMenge->text();
        const qsizetype vorher = antworten.shown().size();
        EXPECT_EQ(f->fktPostenSpeichern(false, false, false), fall.meldung == nullptr);
        const QStringList texte = gezeigt().mid(vorher);
        if (fall.meldung) {
            ASSERT_EQ(texte.size(), 1);
            EXPECT_TRUE(texte.front().startsWith(QString::fromUtf8(fall.meldung))) << texte.front().toStdString();
            // The input stays in the entry.
            EXPECT_EQ(f->txtID->text(), QString::number(p));
            EXPECT_EQ(f->txtPreis->text(), preis);
            EXPECT_EQ(f->txtMenge->text(), menge);
            // A refused item stays loaded, so the entry is cleared by hand before the next case.
            f->LeerenPosten();
        } else {
            EXPECT_TRUE(texte.isEmpty()) << texte.join(u'|').toStdString();
        }
        // Asked after a refusal too, where it shows that the row is just as the other workstation
        // left it.
        EXPECT_EQ(zahl(QString::fromUtf8(fall.pruefung), {p}), 1);
    }
}

// Goes through the fields one after another on the same form, so the values set for one rule are
// still there for the next. The total checked with quantity 0, for instance, uses the price set
// just before.
TEST_F(Postenerfassung, Feldregeln)
{
    Reservierung(1);
    auto f = laden();
    f->txtDatum->setText(QStringLiteral("28.02.2024"));
    // 2024 is a leap year, so the day after 28 February is the 29th and not 1 March.
    taste(f->txtDatum, QStringLiteral("+"));
    EXPECT_EQ(f->txtDatum->text(), "29.02.2024");
    f->txtDatum->setText(QStringLiteral("31.02.2024"));
    // There is no 31 February to count on from, so the key leaves the text alone. The message
    // comes only when the field is left.
    taste(f->txtDatum, QStringLiteral("+"));
    EXPECT_EQ(f->txtDatum->text(), "31.02.2024");
    EXPECT_FALSE(f->PostenfeldVerlassen(f->txtDatum));
    EXPECT_EQ(antworten.shown().last().text, "Bitte überprüfen Sie das Datum.");
    // Both dates: the quantity becomes the nights between them.
    f->txtDatum->setText(QStringLiteral("01.05.2024"));
    // From the 1st to the 4th there are three nights, the day of departure not counted. The year
    // may have two digits here as well.
    f->txtDatBis->setText(QStringLiteral("04.05.24"));
    EXPECT_TRUE(f->PostenfeldVerlassen(f->txtDatBis));
    EXPECT_EQ(f->txtMenge->text(), "3");

    // Leaving the field writes the price with two decimals, so 12,5 becomes 12,50. 0,285 is half a
    // cent and goes up to 0,29, although the nearest binary number lies slightly below 0.285 and
    // would give 0,28 if rounded exactly.
    const QList<std::pair<QString, QString>> preise = {
        {"1.250,00", "1.250,00"}, {"12,5", "12,50"}, {"-5", "-5,00"}, {"0,285", "0,29"}};
    for (const auto& [getippt, anzeige] : preise) {
        f->txtPreis->setText(getippt);
        EXPECT_TRUE(f->PostenfeldVerlassen(f->txtPreis));
        EXPECT_EQ(f->txtPreis->text(), anzeige);
    }
    const int vorher = int(antworten.shown().size());
    // Text that is no number and an amount one cent above the largest one allowed get the same
    // message.
    for (const QString& falsch : {QStringLiteral("abc"), QStringLiteral("100.000.000,00")}) {
        f->txtPreis->setText(falsch);
        EXPECT_FALSE(f->PostenfeldVerlassen(f->txtPreis));
        EXPECT_EQ(antworten.shown().last().text,
                  "Bitte geben Sie in das Feld 'Einzelpreis' eine Zahl von -99.999.999,99 bis 99.999.999,99 ein.");
    }
    EXPECT_EQ(int(antworten.shown().size()), vorher + 2);
    // A quantity of 0 is shown as the 1 it is stored as, with its total.
    f->txtPreis->setText(QStringLiteral("5,00"));
    // The three spellings show that the value decides and not the text. The total is then 1 times
    // 5,00.
    for (const char* null : {"0", "-0", "0,00"}) {
        f->txtMenge->setText(QString::fromLatin1(null));
        EXPECT_TRUE(f->PostenfeldVerlassen(f->txtMenge));
        EXPECT_EQ(f->txtMenge->text(), "1") << null;
        EXPECT_EQ(f->txtPreisGesamt->text(), "5,00") << null;
    }

    // Refused keys: the minus sign and a second comma in the quantity.
    f->txtMenge->setText(QStringLiteral("2,5"));
    // The 1 is typed last to show that keys do reach the field: 2,5 becomes 2,51, while the two
    // keys before it left no trace.
    taste(f->txtMenge, QStringLiteral("-"));
    taste(f->txtMenge, QStringLiteral(","));
    taste(f->txtMenge, QStringLiteral("1"));
    EXPECT_EQ(f->txtMenge->text(), "2,51");
    // A quotation mark left open is closed at the end of the text when the field is left.
    f->txtBemerkung->setText(QStringLiteral("Zimmer \"Blau"));
    f->PostenfeldVerlassen(f->txtBemerkung);
    EXPECT_EQ(f->txtBemerkung->text(), "Zimmer \"Blau\"");
    f->txtGaeste->clear();
    f->PostenfeldVerlassen(f->txtGaeste);
    EXPECT_EQ(f->txtGaeste->text(), "1");

    // A name longer than the field: the message names the field's label (not
    // its column), nothing written, the entry kept.
    eintragen(*f, QString(60, u'x'), QStringLiteral("1"), QStringLiteral("5,00"));
    // A valid date and an empty end date, so that the length of the name is the only thing left to
    // refuse.
    f->txtDatum->setText(QStringLiteral("01.05.2024"));
    f->txtDatBis->clear();
    EXPECT_FALSE(f->fktPostenSpeichern(true, true, false));
    EXPECT_EQ(antworten.shown().last().text,
              "Der Text ist zu lang für das Feld 'Artikel' (höchstens 50 Zeichen).");
    EXPECT_EQ(posten(), 0);
    EXPECT_EQ(f->cboArtikel->currentText(), QString(60, u'x'));

    // A quantity or price beyond the limit (pasted, the key filter never saw
    // it): the field's message before anything is asked or written.
    for (const auto& [menge, preis, feld] :
         {std::tuple{QString(20, u'9'), QStringLiteral("5,00"), "Menge"},
          std::tuple{QStringLiteral("1"), QStringLiteral("1e308"), "Einzelpreis"}}) {
        eintragen(*f, QStringLiteral("Wasser"), menge, preis);
        EXPECT_FALSE(f->fktPostenSpeichern(true, true, false));
        EXPECT_TRUE(antworten.shown().last().text.startsWith(
            QStringLiteral("Bitte geben Sie in das Feld '%1' ").arg(QString::fromUtf8(feld))))
            << antworten.shown().last().text.toStdString();
        EXPECT_EQ(posten(), 0);
    }
}

// Quantity, price and VAT rate take typed keys as the number reader
// reads them: 12.50 typed is 12,50, saved and billed as such.
TEST_F(Postenerfassung, GetippteZahlenMitPunkt)
{
    Reservierung(1);
    auto f = laden();
    // Quantity and price start empty, because the keys below are added to whatever the fields
    // hold.
    eintragen(*f, QStringLiteral("Wein"), QString(), QString());
    f->txtDatum->setText(QStringLiteral("01.05.2024"));
    // keyClicks sends each character through the field's key handling, which setText would bypass.
    QTest::keyClicks(f->txtMenge, QStringLiteral("2"));
    QTest::keyClicks(f->txtPreis, QStringLiteral("12.50"));
    EXPECT_EQ(f->txtPreis->text(), "12.50");
    // The total already reads the unfinished text: 2 times 12.50 is 25,00. Only leaving the field
    // turns the point into a comma.
    EXPECT_EQ(f->txtPreisGesamt->text(), "25,00");
    EXPECT_TRUE(f->PostenfeldVerlassen(f->txtPreis));
    EXPECT_EQ(f->txtPreis->text(), "12,50");
    ASSERT_TRUE(f->fktPostenSpeichern(false, false, false));
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT PreisPo FROM tbRePosten WHERE ArtikelPo = 'Wein'")).toDouble(), 12.5);

    struct Fall {
        QWidget* feld;
        const char* getippt;
        const char* steht;
    };
    // Keys that cannot belong to a number are dropped one by one: "1,5," loses its second comma
    // and "9x.9" its x. A point before a comma stays, as in 1.250,00, and the price takes a minus
    // sign, which the quantity refuses.
    const Fall faelle[] = {{f->txtMenge, "1.5", "1.5"},      {f->txtMenge, "1,5,", "1,5"},
                           {f->txtPreis, "-3.75", "-3.75"},  {f->txtPreis, "1.250,00", "1.250,00"},
                           {f->txtPreis, "9x.9", "9.9"},     {f->cboMwSt, "7.5", "7.5"}};
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.feld->objectName().toStdString() + " " + c.getippt);
        // One of the two casts gives null: the VAT rate is a combo box, the other fields are line
        // edits. Another kind of widget in the table would leave both null.
        auto* box = qobject_cast<QLineEdit*>(c.feld);
        auto* liste = qobject_cast<QComboBox*>(c.feld);
        if (box)
            box->clear();
        else
            liste->setEditText(QString());
        QTest::keyClicks(c.feld, QString::fromUtf8(c.getippt));
        EXPECT_EQ(box ? box->text() : liste->currentText(), QString::fromUtf8(c.steht));
    }
}

TEST_F(Postenerfassung, GesamtpreisInCent)
{
    Reservierung(1);
    // 3 times 0,095 is 0,285, which goes up to 0,29. The unit price is not rounded first, since 3
    // times 0,10 would give 0,30.
    EXPECT_EQ(Gesamtpreis("3", "0,095"), "0,29");
    // An empty quantity and a lone minus sign count as 0, so a half-typed entry shows 0,00. In the
    // last line the points group thousands: 1000 times 1250.
    EXPECT_EQ(Gesamtpreis("", "5"), "0,00");
    EXPECT_EQ(Gesamtpreis("2", "-"), "0,00");
    EXPECT_EQ(Gesamtpreis("1.000", "1.250,00"), "1.250.000,00");

    auto f = laden();
    eintragen(*f, QStringLiteral("Wasser"), QStringLiteral("3"), QStringLiteral("0,095"));
    EXPECT_EQ(f->txtPreisGesamt->text(), "0,29");
    ASSERT_TRUE(f->fktPostenSpeichern(false, false, false));
    // Rows() counts the heading as well: heading, stay and the new item make 3. The item is
    // therefore row 2 for TextMatrix.
    ASSERT_EQ(f->Rows(), 3);
    EXPECT_EQ(f->TextMatrix(2, 13), "0,29");

    // A template's price is proposed; the typed price is shown, saved, billed.
    Prog().ArtKategorien = {clsArtikel{12.5, QStringLiteral("aus dem Keller"), QStringLiteral("Wein"), 2, false}};
    // Refills the list from the cache that was just replaced, so it has to run before an entry is
    // chosen.
    f->ArtKategorie();
    f->cboArtikel->setCurrentIndex(0);
    f->cboArtikel_Click();
    EXPECT_EQ(f->txtPreis->text(), "12,50");
    // The 2 in the template is a VAT key and not a rate; key 2 has the rate 7.
    EXPECT_EQ(f->cboMwSt->currentText(), "7");
    EXPECT_EQ(f->txtBemerkung->text(), "aus dem Keller");
    f->txtMenge->setText(QStringLiteral("2"));
    f->txtPreis->setText(QStringLiteral("14,00"));
    EXPECT_EQ(f->txtPreisGesamt->text(), "28,00");
    ASSERT_TRUE(f->fktPostenSpeichern(false, false, false));
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT PreisPo FROM tbRePosten WHERE ArtikelPo = 'Wein'")).toDouble(), 14);
}

// The order of the steps matters: the item must still be there for the failing delete, and it is
// gone before the split is dealt with.
TEST_F(Postenerfassung, LoeschenUndTeilungAufheben)
{
    Reservierung(1, 1, 1, Angebot);
    const qint64 p = Posten(1, QStringLiteral("Nein"), 1);
    d().execute(QStringLiteral("UPDATE tbRePosten SET IDSteuerschlüssel = 1"));
    Beleg(5, 10, QStringLiteral("A"));
    Zeile(5, 0, p);
    Zahlung(5, 1, 3);
    // Built here and not through laden(), so that Ist_Angebot is set before Laden runs.
    auto f = std::make_unique<frmRechnungPo>();
    f->IDBelegung = 1;
    f->Ist_Angebot = true;
    f->Laden();
    ASSERT_EQ(f->Rows(), 3);

    // setCurrentCell counts from 0 without the heading, unlike Rows() and TextMatrix. Row 0 is the
    // stay and row 1 the item.
    f->ctrPosten->setCurrentCell(0, 3);
    f->cmdLoeschen_Click();
    EXPECT_EQ(antworten.shown().last().text, "Eine Übernachtung kann an dieser Stelle nicht gelöscht werden.");

    // A failure in the middle (the document refuses to go) changes nothing.
    db::DatabasePtr datei;
    // The local variable hides the fixture's method datei(), so the search for the right file is
    // written out here.
    for (const QString& pfad : {pfade.central, pfade.main}) {
        datei = db::Workspace::instance().openDatabase(pfad, databasePassword());
        if (datei->scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'tbRechnungen'")).isValid())
            break;
    }
    // The trigger makes each delete on tbRechnungen fail with an error. Item and line must then
    // still be there too, wherever the document comes in the order of the deletes, so the three
    // have to stand or fall together.
    datei->execute(QStringLiteral("CREATE TRIGGER sperre BEFORE DELETE ON tbRechnungen BEGIN "
                                  "SELECT RAISE(ABORT, 'gesperrt'); END"));
    antworten.reply(MsgResult::Yes);
    f->ctrPosten->setCurrentCell(1, 3);
    f->cmdLoeschen_Click();
    EXPECT_EQ(posten(), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten")), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen")), 1);
    // The second try would fail in the same way with the trigger in place, and its name is used
    // again further down.
    datei->execute(QStringLiteral("DROP TRIGGER sperre"));

    // The only item of the stored offer: item, line and document go; the
    // payment stays without a document.
    antworten.reply(MsgResult::Yes);
    f->ctrPosten->setCurrentCell(1, 3);
    f->cmdLoeschen_Click();
    EXPECT_EQ(antworten.shown().last().text, "Soll dieser Datensatz endgültig gelöscht werden");
    EXPECT_EQ(posten(), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen")), 0);
    EXPECT_TRUE(d().scalar(QStringLiteral("SELECT IdRechnung FROM tbZahlung")).isNull());
    EXPECT_EQ(f->Rows(), 2);

    f->mnuKeineTeilung_Click();
    EXPECT_EQ(antworten.shown().last().text, "Diese Reservierung ist nicht aufgeteilt.");
    // Only the mark is set, and there are no shares in the table. The mark alone decides whether
    // there is a split to undo.
    d().execute(QStringLiteral("UPDATE tblBelegung SET IST_Geteilt = 'Y'"));
    // A step that fails says so, and the split stays as it was.
    for (const QString& pfad : {pfade.central, pfade.main}) {
        datei = db::Workspace::instance().openDatabase(pfad, databasePassword());
        if (datei->scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'tblBelegung'")).isValid())
            break;
    }
    datei->execute(QStringLiteral("CREATE TRIGGER sperre BEFORE UPDATE ON tblBelegung BEGIN "
                                  "SELECT RAISE(ABORT, 'gesperrt'); END"));
    const qsizetype vorher = antworten.shown().size();
    f->mnuKeineTeilung_Click();
    ASSERT_EQ(antworten.shown().size(), vorher + 1);
    EXPECT_EQ(antworten.shown().last().text, "Der Vorgang konnte nicht ausgeführt werden.");
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT IST_Geteilt FROM tblBelegung")).toString(), "Y");
    datei->execute(QStringLiteral("DROP TRIGGER sperre"));
    // The same call now succeeds, so the failed one left nothing behind that stands in its way.
    f->mnuKeineTeilung_Click();
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT IST_Geteilt FROM tblBelegung")).toString(), "N");
}

TEST_F(Postenerfassung, Listen)
{
    Reservierung(1);
    d().execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie, Preis, MWST_SL) VALUES "
                               "('Wein', 12.5, 2), ('Sauna', 8, 1)"));
    // The templates have to be in the cache before the form is loaded. "Kaffee", inserted further
    // down, comes too late for that and is in the table only.
    ArtKategorienLaden();
    auto f = laden();

    // VAT: a typed rate is taken when it is in the list.
    f->cboMwSt->setEditText(QStringLiteral("16,0"));
    // The typed text is compared as a number: 16,0 finds the rate 16, whose key is 3. There is no
    // rate of 15, so that text is refused.
    EXPECT_TRUE(f->PostenfeldVerlassen(f->cboMwSt));
    EXPECT_EQ(f->cboMwSt->currentData().toInt(), 3);
    f->cboMwSt->setEditText(QStringLiteral("15"));
    EXPECT_FALSE(f->PostenfeldVerlassen(f->cboMwSt));
    EXPECT_EQ(antworten.shown().last().text, "Bitte wählen Sie einen Eintrag aus der Liste.");

    // Free text: no price, the first rate.
    f->cboMwSt->setCurrentIndex(2);
    f->cboArtikel->setEditText(QStringLiteral("Blumen"));
    f->cboArtikel_Click();
    EXPECT_EQ(f->txtPreis->text(), "0,00");
    // The box stood on index 2 before, so the 0 shows that it was set back and did not just stay
    // where it was.
    EXPECT_EQ(f->cboMwSt->currentIndex(), 0);

    // F2 + Yes: the template goes from table, list and cache; items keep it.
    const qint64 p = Posten(1, QStringLiteral("Nein"));
    d().execute(QStringLiteral("UPDATE tbRePosten SET ArtikelPo = 'Wein'"));
    const int vorher = int(antworten.shown().size());
    f->cboArtikel->setEditText(QStringLiteral("Schnaps"));  // in no entry: no question
    f->cboArtikel_F2();
    EXPECT_EQ(int(antworten.shown().size()), vorher);
    antworten.reply(MsgResult::Yes);
    f->cboArtikel->setEditText(QStringLiteral("Wein"));
    f->cboArtikel_F2();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbArtKategorie WHERE ArtKategorie = 'Wein'")), 0);
    EXPECT_EQ(f->cboArtikel->findText(QStringLiteral("Wein")), -1);
    // The item holds the article's name as a text of its own, so it does not lose it with the
    // template.
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT ArtikelPo FROM tbRePosten WHERE IDRePosten = ?"), {p}), "Wein");
    // The list is built again from the cache. Had the entry been removed from the list only, the
    // name would come back here.
    f->ArtKategorie();
    EXPECT_EQ(f->cboArtikel->findText(QStringLiteral("Wein")), -1);

    // A name only in the table: its row is updated and a list entry appended.
    d().execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie, Preis, MWST_SL) VALUES ('Kaffee', 2, 1)"));
    const int eintraege = f->cboArtikel->count();
    f->cboArtikel->setEditText(QStringLiteral("Kaffee"));
    f->txtPreis->setText(QStringLiteral("3,20"));
    f->cboMwSt->setCurrentIndex(1);
    f->cmdArtikelSpeichern_Click();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbArtKategorie WHERE ArtKategorie = 'Kaffee'")), 1);
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT Preis FROM tbArtKategorie WHERE ArtKategorie = 'Kaffee'")).toDouble(),
              3.2);
    ASSERT_EQ(f->cboArtikel->count(), eintraege + 1);
    // The data of a list entry is its index in the cache, so the position in the list and the one
    // in the cache need not agree.
    const int k = f->cboArtikel->itemData(eintraege).toInt();
    EXPECT_EQ(Prog().ArtKategorien.at(std::size_t(k)).Art_Bez, "Kaffee");
    EXPECT_EQ(Prog().ArtKategorien.at(std::size_t(k)).dblPreis, 3.2);
    // A name made of blanks only counts as empty.
    f->cboArtikel->setEditText(QStringLiteral("   "));
    f->cmdArtikelSpeichern_Click();
    EXPECT_EQ(antworten.shown().last().text, "Bitte geben Sei eine Bezeichnung für den Artikel ein.");

    // Settled state: "Nein" on a settled row asks; Cancel puts "Ja" back.
    d().execute(QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = 'Ja'"));
    // The state was changed directly in the table, so the grid has to be filled again before it
    // shows "Ja".
    f->FlexgridFuellenPosten(1, 0, false);
    f->ctrPosten->setCurrentCell(1, 3);
    antworten.reply(MsgResult::Cancel);
    f->cboAbgerechnet->setCurrentIndex(0);
    f->cboAbgerechnet_Click();
    EXPECT_EQ(antworten.shown().last().caption, "Rechnungen verwalten");
    EXPECT_EQ(f->cboAbgerechnet->currentText(), "Ja");
    // The state must match an entry exactly: "ja" in small letters is refused although "Ja" is in
    // the list.
    f->cboAbgerechnet->setEditText(QStringLiteral("ja"));
    EXPECT_FALSE(f->PostenfeldVerlassen(f->cboAbgerechnet));
    EXPECT_EQ(antworten.shown().last().text, "Bitte wählen Sie einen Eintrag aus der Liste.");
}

} // namespace
} // namespace kv::test
