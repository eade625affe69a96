// The invoice editor's document road on real database files: the invoice,
// invoice-without-print, cancel, confirmation and offer buttons, the two
// pre-checks, the unassigned-payments stop, the pay and overview buttons;
// the print data and the shown main documents are recorded.
#include "tests/invoices/Rechnungsfixture.h"

#include "common/Druckoptionen.h"
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Schluesselmodell.h"
#include "invoices/Belegdruck.h"
#include "invoices/Rechnungsposten.h"
#include "invoices/frmRechnungPo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace kv::test {
namespace {

// Replaces the windows and the document output by recorders, so the tests can press the editor's
// buttons and then compare what was opened, written and shown. The answers to message boxes come
// from the fixture's queue.
class Belegdruck : public Rechnungstest {
protected:
    void SetUp() override
    {
        Rechnungstest::SetUp();
        d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '12')"));
        d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (1, 'Berg'), (2, 'Adler')"));
        d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, Standard) "
                                   "VALUES (1, 19, 1)"));
        // The window and output hooks are global to the process. They are copied here and put back
        // in TearDown(), because the recorders below capture this fixture and must not be called
        // once it is gone.
        alt = PlanFenster();
        altAusgabe = BelegAusgabe();
        Planfenster& p = PlanFenster();
        p.Abrechnen = [this](const AbrechnenAufruf& a) { abrechnen.push_back(a); };
        // The flag for a new payment is global state and not part of the call, so it is read at
        // the moment the window would open. A missing stay number is recorded as -1.
        p.Zahlung = [this](const ZahlungAufruf& a) {
            zahlung.push_back({a.IDBelegungbeiTeilzahlung.value_or(-1), Prog().ZahlungNeuAnlegen});
        };
        // With adrOffen set, the hook throws as if the window were already open, and then records
        // nothing.
        p.ZahlungAdr = [this](const ZahlungAdrAufruf& a) {
            if (adrOffen)
                throw FensterBereitsGeoeffnet(QStringLiteral("frmZahlungAdr"));
            zahlungAdr.push_back(a);
        };
        Belegausgabeaufrufe().clear();
        // Payments are left out by default, so the stop for unassigned payments does not get in
        // the way. NichtZugeordneteZahlungen sets the option to 'Ja' to reach it.
        Prog().Druckoptionen[QStringLiteral("R")][QStringLiteral("Zahlung")] = QStringLiteral("Nein");
    }
    void TearDown() override
    {
        PlanFenster() = alt;
        BelegAusgabe() = altAusgabe;
        // These flags are global too; a test that ends early could leave one set and change how
        // the next test prints.
        ZeilenauswertungAus() = false;
        DruckIstRechnung() = false;
        NachDruckBezahlen() = false;
        Rechnungstest::TearDown();
    }
    // The stay and the offer flag must be set before Laden(), which reads its rows by them. The
    // text box is filled afterwards.
    std::unique_ptr<frmRechnungPo> laden(qint32 id, bool angebot = false)
    {
        auto f = std::make_unique<frmRechnungPo>();
        f->IDBelegung = id;
        f->Ist_Angebot = angebot;
        f->Laden();
        f->txtIDBelegung->setText(QString::number(id));
        return f;
    }
    // What was written and shown, in order: "Daten 7", "rechnung.doc 7".
    static QStringList ausgabe()
    {
        // Reading the record also empties it, so each call returns only what happened since the
        // one before. An unexpected output therefore shows up in the next comparison.
        QStringList l;
        for (const Belegausgabeaufruf& a : Belegausgabeaufrufe())
            l << QStringLiteral("%1 %2").arg(a.Was).arg(a.idRechnung);
        Belegausgabeaufrufe().clear();
        return l;
    }
    // A stay of 4 nights at 75,00 billed to the address.
    void Aufenthalt(int id, int adresse = 1, int art = 1)
    {
        // The reservation must exist before the update can price it: 4 nights at 75 make the 300
        // that the tests expect as the stay's amount.
        Reservierung(id, 1, adresse, art);
        d().execute(QStringLiteral("UPDATE tblBelegung SET Preis = 300, PreisProNacht = 75, AnzahlÜbernachtungen = 4 "
                                   "WHERE ID = ?"),
                    {id});
    }
    // An extra item of the reservation billed to the address.
    qint64 Wein(int belegung, int adresse = 1, const QString& abgerechnet = QStringLiteral("Nein"))
    {
        // Adds one item of 5,00 at the 19 percent tax key and returns its row number, so that a
        // test can follow this very line through settling and cancelling.
        d().execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, IDSteuerschlüssel, "
                                   "AbgerechnetPo, IDAdressePo, DatumPo) VALUES (?, 'Wein', 1, 5, 1, ?, ?, ?)"),
                    {belegung, abgerechnet, adresse, QDate(2026, 3, 5)});
        return d().lastInsertId();
    }
    qint64 belege() { return zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen")); }
    // Reads a single value as text; a NULL comes back as an empty string, so this helper cannot
    // tell the two apart.
    QString feld(const QString& sql, const db::Params& p = {}) { return d().scalar(sql, p).toString(); }

    Planfenster alt;
    Belegausgabe altAusgabe;
    std::vector<AbrechnenAufruf> abrechnen;
    std::vector<std::pair<qint32, bool>> zahlung;
    std::vector<ZahlungAdrAufruf> zahlungAdr;
    bool adrOffen = false;
};

TEST_F(Belegdruck, RechnungAufOffenenZeilenDannNurWiederGezeigt)
{
    Aufenthalt(1);
    const qint64 p = Wein(1);
    auto f = laden(1);
    f->cmdDrucken_Click();

    ASSERT_EQ(belege(), 1);
    const qint32 n = zahl(QStringLiteral("SELECT ReNummer FROM tbRechnungen"));
    EXPECT_EQ(feld(QStringLiteral("SELECT IST_Rechnung FROM tbRechnungen")), "R");
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = 1")), 1);
    EXPECT_EQ(feld(QStringLiteral("SELECT AbgerechnetPo FROM tbRePosten WHERE IDRePosten = ?"), {p}), "Ja");
    // Two links are expected, one for the stay and one for the wine.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten WHERE IDRechnung = ?"), {n}), 2);
    EXPECT_EQ(ausgabe(), QStringList({QStringLiteral("Daten %1").arg(n), QStringLiteral("rechnung.doc %1").arg(n)}));
    // 300 for the stay and 5 for the wine. At 19 percent the VAT inside 305 is 305 * 19 / 119 =
    // 48,70, which leaves 256,30 net.
    EXPECT_DOUBLE_EQ(d().scalar(QStringLiteral("SELECT BetragBrutto FROM tbRechnungen")).toDouble(), 305);
    // The header shows the printed totals, net and VAT adding up to gross.
    EXPECT_EQ(f->txtBrutto->text(), "305,00");
    EXPECT_EQ(f->txtMWST->text(), "48,70");
    EXPECT_EQ(f->txtNetto->text(), "256,30");
    // Printed while open: the settle dialog ran inside the print.
    ASSERT_EQ(abrechnen.size(), 1u);
    EXPECT_EQ(abrechnen[0].idRechnung, n);
    EXPECT_EQ(antworten.shownTexts(), QStringList());

    // The stored invoice is locked: shown again, no new number.
    EXPECT_FALSE(f->txtReNummer_Eigen->isEnabled());
    // The second click must take the path for a stored invoice: the data and the document are
    // produced again under the same number, and the count of documents stays at one.
    f->cmdDrucken_Click();
    EXPECT_EQ(belege(), 1);
    EXPECT_EQ(ausgabe(), QStringList({QStringLiteral("Daten %1").arg(n), QStringLiteral("rechnung.doc %1").arg(n)}));
}

TEST_F(Belegdruck, NichtZugeordneteZahlungen)
{
    Prog().Druckoptionen[QStringLiteral("R")][QStringLiteral("Zahlung")] = QStringLiteral("Ja");
    Aufenthalt(1);
    // The payment of 50 belongs to the stay but carries no invoice number, which is what makes it
    // unassigned.
    Zahlung(QVariant(), 1, 50);

    // An open line: the question; No writes nothing.
    auto f = laden(1);
    // Answers are queued before the click, because the message box is opened and answered inside
    // it.
    antworten.reply(MsgResult::No);
    f->cmdDrucken_Click();
    EXPECT_EQ(belege(), 0);
    EXPECT_EQ(antworten.shown().last().caption, "Konflikte mit Zahlungen");
    EXPECT_TRUE(antworten.shown().last().text.endsWith(
        "Möchten Sie jetzt die Rechnung ohne Druck erstellen und die Zahlungen danach in der Zahlungsübersicht "
        "dieser Rechnung zuordnen? Anschließend können Sie die Rechnung drucken."));
    EXPECT_TRUE(zahlung.empty());

    // Yes: stored and its data written, nothing shown, no settle dialog; then
    // the payments open for the assignment.
    antworten.reply(MsgResult::Yes);
    f->cmdDrucken_Click();
    ASSERT_EQ(belege(), 1);
    const qint32 n = zahl(QStringLiteral("SELECT ReNummer FROM tbRechnungen"));
    EXPECT_EQ(ausgabe(), QStringList{QStringLiteral("Daten %1").arg(n)});
    EXPECT_TRUE(abrechnen.empty());
    ASSERT_EQ(zahlung.size(), 1u);
    // The payments window opens for stay 1, with the flag for a new payment off: the user is to
    // assign the existing payment, not to enter another.
    EXPECT_EQ(zahlung[0], std::make_pair(1, false));
    zahlung.clear();

    // A settled current row with a payment not on the document: only the
    // message and the payments window, without a new payment.
    Zahlung(QVariant(), 1, 20);
    // The first form is destroyed before the next one loads, so the second starts from what is
    // stored and shows the line as settled.
    f.reset();
    auto g = laden(1);
    ASSERT_EQ(g->TextMatrix(g->Row(), 5), "Ja");
    g->cmdDrucken_Click();
    EXPECT_EQ(antworten.shownTexts().last(),
              "Die Rechnung kann noch nicht gedruckt werden, weil es noch nicht zugeordnete Zahlungen gibt. Ordnen "
              "Sie zunächst die Zahlungen zu.");
    ASSERT_EQ(zahlung.size(), 1u);
    EXPECT_EQ(zahlung[0], std::make_pair(1, false));
    EXPECT_EQ(ausgabe(), QStringList());
}

TEST_F(Belegdruck, AngebotWirdBestaetigungDannRechnung)
{
    Aufenthalt(1);
    // Document 3 is an offer over 300 with the stay as its line. The form must pick it up, so the
    // later clicks change this document instead of adding one.
    Beleg(3, 300, QStringLiteral("A"));
    d().execute(QStringLiteral("UPDATE tbRechnungen SET ReNummer_eigen = 'A Nr 0003 26' WHERE ReNummer = 3"));
    Zeile(3, 1);
    auto f = laden(1);
    ASSERT_EQ(f->txtRenummer->text(), "3");

    // the confirmation shows no deposit: the box says so afterwards
    f->chAnzahlung->setChecked(true);
    // The index selects the kind of action: 0 stores an invoice without print, 1 cancels, 2 makes
    // a confirmation.
    f->cmdEinzelRechnung_Click(2);
    EXPECT_EQ(belege(), 1);
    EXPECT_EQ(feld(QStringLiteral("SELECT Anzahlung FROM tbRechnungen WHERE ReNummer = 3")), "N");
    EXPECT_FALSE(f->chAnzahlung->isChecked());
    // Only the leading letter of the number changes from A to B; the rest is kept. The document
    // keeps its row, and the stay stays open because a confirmation settles nothing.
    EXPECT_EQ(feld(QStringLiteral("SELECT ReNummer_eigen FROM tbRechnungen WHERE ReNummer = 3")), "B Nr 0003 26");
    EXPECT_EQ(feld(QStringLiteral("SELECT IST_Rechnung FROM tbRechnungen WHERE ReNummer = 3")), "B");
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = 1")), 0);
    EXPECT_EQ(ausgabe(), QStringList({"Daten 3", "Daten 3", "Bestät.doc 3"}));
    // Both switches have to be off again after the click. Left on, they would carry over into the
    // invoice made next.
    EXPECT_FALSE(ZeilenauswertungAus());
    EXPECT_FALSE(f->OhneAbrechnung);

    f->cmdDrucken_Click();
    EXPECT_EQ(belege(), 1);
    EXPECT_EQ(feld(QStringLiteral("SELECT IST_Rechnung FROM tbRechnungen WHERE ReNummer = 3")), "R");
    const QString eigen = feld(QStringLiteral("SELECT ReNummer_eigen FROM tbRechnungen WHERE ReNummer = 3"));
    EXPECT_TRUE(eigen.startsWith(u'R')) << eigen.toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = 1")), 1);
    EXPECT_EQ(ausgabe(), QStringList({"Daten 3", "rechnung.doc 3"}));
}

TEST_F(Belegdruck, DruckdatenFehlgeschlagenZeigtNichts)
{
    Aufenthalt(1);
    auto f = laden(1);
    // The replacement records the attempt and then reports failure. It covers only the print data;
    // showing the main document still goes to the usual recorder, so a wrongly shown document
    // would appear in the list.
    BelegAusgabe().DruckenRechnung = [](bool, bool, qint32 id) {
        Belegausgabeaufrufe().push_back({QStringLiteral("Daten"), id});
        return false;
    };
    // The offer is stored with its kind and the totals of its lines, but no
    // document is shown.
    f->cmdAngebot_Click();
    ASSERT_EQ(belege(), 1);
    const qint32 n = zahl(QStringLiteral("SELECT ReNummer FROM tbRechnungen"));
    EXPECT_EQ(ausgabe(), QStringList{QStringLiteral("Daten %1").arg(n)});
    EXPECT_DOUBLE_EQ(d().scalar(QStringLiteral("SELECT BetragBrutto FROM tbRechnungen")).toDouble(), 300);
    EXPECT_EQ(feld(QStringLiteral("SELECT IST_Rechnung FROM tbRechnungen")), "A");
    EXPECT_FALSE(f->cmdAngebot->isHidden());
    EXPECT_FALSE(ZeilenauswertungAus());

    // The invoice: stored and settled, nothing shown.
    f->cmdDrucken_Click();
    EXPECT_EQ(ausgabe(), QStringList{QStringLiteral("Daten %1").arg(n)});
}

TEST_F(Belegdruck, StornoUndSeineMeldungen)
{
    Aufenthalt(1);
    const qint64 p = Wein(1);
    auto f = laden(1);

    // A "Nein" line without document: only the message.
    antworten.reply(MsgResult::Yes);
    f->cmdEinzelRechnung_Click(1);
    EXPECT_EQ(antworten.shownTexts(),
              QStringList({"Möchten Sie das Angebot stornieren?", "Dieser Posten wurde noch nicht abgerechnet."}));

    // Without print: stored, data written, nothing shown.
    f->cmdEinzelRechnung_Click(0);
    ASSERT_EQ(belege(), 1);
    const qint32 n = zahl(QStringLiteral("SELECT ReNummer FROM tbRechnungen"));
    EXPECT_EQ(ausgabe(), QStringList{QStringLiteral("Daten %1").arg(n)});
    EXPECT_TRUE(abrechnen.empty());

    // No: nothing changes, the deposit box keeps its value.
    f->chAnzahlung->setChecked(true);
    antworten.reply(MsgResult::No);
    f->cmdEinzelRechnung_Click(1);
    EXPECT_EQ(antworten.shownTexts().last(), "Möchten Sie die Rechnung stornieren?");
    EXPECT_EQ(belege(), 1);
    EXPECT_TRUE(f->chAnzahlung->isChecked());

    // Yes: the document is gone, its lines open, the header back to its defaults.
    f->cboRabatt->setEditText(QStringLiteral("Prozent"));
    antworten.reply(MsgResult::Yes);
    f->cmdEinzelRechnung_Click(1);
    EXPECT_EQ(belege(), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = 1")), 0);
    EXPECT_EQ(feld(QStringLiteral("SELECT AbgerechnetPo FROM tbRePosten WHERE IDRePosten = ?"), {p}), "Nein");
    EXPECT_EQ(f->cboRabatt->currentText(), "Betrag");
    EXPECT_EQ(f->cboRabattText->currentText(), "Rabatt");
    EXPECT_EQ(f->cboZahlart->currentText(), "Bar");
    EXPECT_EQ(f->txtRenummer->text(), "0");
    EXPECT_EQ(ausgabe(), QStringList());
}

TEST_F(Belegdruck, NichtsAbzurechnenOderSpeicherfehler)
{
    // Only "Warten" lines: the message, nothing stored or written.
    Aufenthalt(1);
    // The settled column has three states that the form shows as words: 0 is 'Nein', 1 is 'Ja' and
    // 2 is 'Warten'. Only the open line can be put on an invoice.
    d().execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 2 WHERE ID = 1"));
    auto f = laden(1);
    // The stay is the only line of the form, found in row 1; column 5 holds its settled state.
    ASSERT_EQ(f->TextMatrix(1, 5), "Warten");
    f->cmdDrucken_Click();
    EXPECT_EQ(antworten.shownTexts(),
              QStringList{"Es wurden keine Einträge gefunden, die abgerechnet werden können. Überprüfen Sie bitte "
                          "die Einträge 'warten'."});
    EXPECT_EQ(belege(), 0);
    EXPECT_EQ(ausgabe(), QStringList());

    // A store that fails: its lines stay on their offer, nothing is shown.
    d().execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 0 WHERE ID = 1"));
    Beleg(3, 300, QStringLiteral("A"));
    Zeile(3, 1);
    db::DatabasePtr datei;
    // SQLite wants a trigger in the same database file as its table, so the two files are searched
    // for the one that holds the link table. A valid scalar means that the name was found there.
    for (const QString& pfad : {pfade.central, pfade.main}) {
        datei = db::Workspace::instance().openDatabase(pfad, databasePassword());
        if (datei->scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'tbRechnungen_zu_Posten'")).isValid())
            break;
    }
    // Every insert of a document line now fails, which breaks the store after the offer has
    // already been found. That forces the rollback which the checks below look for.
    datei->execute(QStringLiteral("CREATE TRIGGER kaputt BEFORE INSERT ON tbRechnungen_zu_Posten "
                                  "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"));
    f.reset();
    auto g = laden(1);
    g->cmdDrucken_Click();
    // The store's own message, and no second box after it.
    ASSERT_EQ(antworten.shownTexts().size(), 2);
    // 1811 is SQLite's extended code for a constraint raised by a trigger: 19 + 7 * 256.
    EXPECT_EQ(antworten.shownTexts()[1], "Datenbankfehler (Code 1811).");
    // The old link of the stay to offer 3 must survive. If the store removed the lines outside its
    // transaction, the failed insert would leave the offer empty.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten WHERE IDRechnung = 3")), 1);
    EXPECT_EQ(feld(QStringLiteral("SELECT IST_Rechnung FROM tbRechnungen WHERE ReNummer = 3")), "A");
    EXPECT_EQ(ausgabe(), QStringList());
    EXPECT_TRUE(abrechnen.empty());
}

// A percentage above 100 refused by the store: one message naming the
// limits, the kind and the typed value kept; the corrected value is stored
// as a percentage.
TEST_F(Belegdruck, AbgewiesenerRabattBehaeltSeineArt)
{
    Aufenthalt(1);
    auto f = laden(1);
    f->cboRabatt->setEditText(QStringLiteral("Prozent"));
    // The box is emptied and the value then typed key by key, so it passes through the same input
    // handling as a user's entry.
    f->cboRabatt_betrag->setEditText(QString());
    QTest::keyClicks(f->cboRabatt_betrag, QStringLiteral("150"));
    f->cmdDrucken_Click();
    EXPECT_EQ(antworten.shownTexts(),
              QStringList{QStringLiteral("Bitte geben Sie in das Feld 'Rabatt' eine Zahl von 0 bis 100 ein.")});
    EXPECT_EQ(belege(), 0);
    EXPECT_EQ(f->cboRabatt->currentText(), "Prozent");
    EXPECT_EQ(f->cboRabatt_betrag->currentText(), "150");
    EXPECT_EQ(ausgabe(), QStringList());

    // Selecting the old text makes the typing replace it; without this the new digits would be
    // added to '150'. The value uses a decimal point and must be stored as 12.5.
    f->cboRabatt_betrag->lineEdit()->selectAll();
    QTest::keyClicks(f->cboRabatt_betrag, QStringLiteral("12.5"));
    f->cmdDrucken_Click();
    ASSERT_EQ(belege(), 1);
    EXPECT_DOUBLE_EQ(d().scalar(QStringLiteral("SELECT Rabatt_Proz FROM tbRechnungen")).toDouble(), 12.5);
    // Percentage and amount have columns of their own, and only the one that matches the chosen
    // kind may be filled.
    EXPECT_TRUE(d().scalar(QStringLiteral("SELECT Rabatt_Betrag FROM tbRechnungen")).isNull());
    EXPECT_EQ(antworten.shownTexts().size(), 1);
}

// A refused discount leaves the three totals as they were before, all
// alike: never a net total beside empty VAT and gross boxes.
TEST_F(Belegdruck, AbgewiesenerRabattLaesstDieSummenWieVorher)
{
    Aufenthalt(1);
    auto f = laden(1);
    const auto summen = [&f] { return QStringList{f->txtNetto->text(), f->txtMWST->text(), f->txtBrutto->text()}; };
    const QStringList vorher = summen();
    // Each case breaks a different limit: 150 is above 100 percent, and 5000 is more than the 300
    // of the stay. The totals must be unchanged after either.
    for (const auto& [art, wert] : {std::pair{"Prozent", "150"}, std::pair{"Betrag", "5000"}}) {
        SCOPED_TRACE(art);
        f->cboRabatt->setEditText(QString::fromLatin1(art));
        f->cboRabatt_betrag->setEditText(QString::fromLatin1(wert));
        f->cmdDrucken_Click();
        EXPECT_EQ(belege(), 0);
        ASSERT_FALSE(antworten.shownTexts().isEmpty());
        EXPECT_EQ(summen(), vorher);
    }
    // The amount is the last case, so the last message has to be the one about a discount higher
    // than the total.
    EXPECT_TRUE(antworten.shownTexts().last().startsWith(QStringLiteral("Der Rabatt ist höher als der Betrag")))
        << antworten.shownTexts().last().toStdString();
}

TEST_F(Belegdruck, VorpruefungenMitAbbrechen)
{
    Aufenthalt(1);
    Wein(1);
    auto f = laden(1);
    // A changed billing address of the second row.
    f->ctrPosten->setCurrentCell(1, 3);
    // Address 2 is only chosen in the box and not saved, while the stored row still belongs to
    // address 1. That difference is what triggers the question.
    BoundTextSetzen(*f->cboGastNeu, QStringLiteral("2"));
    antworten.reply(MsgResult::Cancel);
    f->cmdDrucken_Click();
    EXPECT_EQ(antworten.shown().last().text, "Geänderte Rechnungsadresse speichern?");
    EXPECT_EQ(antworten.shown().last().caption, "Rechnungsadresse zuordnen");
    // No puts the row's address back.
    antworten.reply(MsgResult::No);
    antworten.reply(MsgResult::Cancel);
    // The article text, the enabled save button and the '1' together stage an entry that has not
    // been saved.
    f->cboArtikel->setEditText(QStringLiteral("Wein"));
    f->cmdSpeichern->setEnabled(true);
    f->txtSchliessenMeldung->setText(QStringLiteral("1"));
    f->cmdDrucken_Click();
    EXPECT_EQ(BoundText(*f->cboGastNeu), "1");
    EXPECT_EQ(antworten.shown().last().text, "Änderungen oder neue Daten speichern?");
    EXPECT_EQ(antworten.shown().last().caption, "Änderungen speichern");
    EXPECT_EQ(belege(), 0);
    EXPECT_EQ(ausgabe(), QStringList());
}

TEST_F(Belegdruck, BezahlenUndAdressuebersicht)
{
    Aufenthalt(1);
    auto f = laden(1);
    // No document: nothing.
    f->cmdBezahlen_Click();
    EXPECT_TRUE(abrechnen.empty());

    // Storing without print opens no settle dialog, so the single entry found below comes from the
    // pay button alone.
    f->cmdEinzelRechnung_Click(0);
    const qint32 n = zahl(QStringLiteral("SELECT ReNummer FROM tbRechnungen"));
    f->cmdBezahlen_Click();
    ASSERT_EQ(abrechnen.size(), 1u);
    EXPECT_EQ(abrechnen[0].idRechnung, n);
    EXPECT_EQ(abrechnen[0].IDBelegung, 1);
    EXPECT_EQ(abrechnen[0].dblSummeVergl, 0);
    // Paid: nothing.
    Zahlung(n, 1, 300);
    f->cmdBezahlen_Click();
    EXPECT_EQ(abrechnen.size(), 1u);

    f->cmdZahlDetails_Click();
    ASSERT_EQ(zahlung.size(), 1u);
    // Opened from this button, the same window gets the flag for a new payment switched on, unlike
    // after the stop for unassigned payments.
    EXPECT_EQ(zahlung[0], std::make_pair(1, true));

    f->cmdUeebersicht_Click();
    ASSERT_EQ(zahlungAdr.size(), 1u);
    EXPECT_EQ(zahlungAdr[0].IDAdresse, 1);
    EXPECT_EQ(zahlungAdr[0].IDBelegung, 1);
    // The first click now meets the window that is already open. Clearing the address then makes
    // the second click stop with the other message. Both texts are compared together at the end.
    adrOffen = true;
    f->cmdUeebersicht_Click();
    BoundTextSetzen(*f->cboGastNeu, QString());
    f->cmdUeebersicht_Click();
    EXPECT_EQ(antworten.shownTexts(), QStringList({"Das Adressübersichtsformular ist bereits geöffnet.",
                                                   "Wählen Sie einen Eintrag im Feld 'Nachname'."}));
}

TEST_F(Belegdruck, ZeilenDesBelegs)
{
    // The fields are the row's number, its kind, its document and its settled state. For document
    // 5, rows 1 and 8 remain: 7 waits, 9 is settled, 2 is on document 6, and 'x' is no number.
    const std::vector<Belegzeile> z{{"1", "B", "5", "Nein"}, {"7", "Z", "5", "Warten"}, {"8", "G", "5", "Nein"},
                                    {"2", "B", "6", "Nein"},  {"9", "Z", "5", "Ja"},     {"x", "Z", "5", "Nein"}};
    // A stay fills the first field of a position and an item the second, with 0 in the field that
    // does not apply.
    EXPECT_EQ(PositionenSammeln(z, "5"), (std::vector<RechnungsPosition>{{1, 0}, {0, 8}}));
    EXPECT_EQ(PositionenSammeln(z, "7"), std::vector<RechnungsPosition>{});
    // A stay line gives its own number, while an item has to be looked up through the function: 8
    // * 10 = 80. With no usable line the result is '0' and not an empty text.
    EXPECT_EQ(BelegungenAusZeilen(z, [](qint32 p) { return p * 10; }), "1,80");
    EXPECT_EQ(BelegungenAusZeilen({{"1", "B", "5", "Ja"}}, [](qint32) { return 0; }), "0");
}

TEST_F(Belegdruck, SummenUndRabattGebunden)
{
    Beleg(3, 0);
    d().execute(QStringLiteral("UPDATE tbRechnungen SET Rabatt_Proz = 3 WHERE ReNummer = 3"));
    struct Fall {
        Belegsummentexte t;
        const char* feld;
        double wert;
    };
    // The cases cover the thousands point, the decimal comma and a quote inside the label, which
    // must reach the database as a bound value. A label of 'Skonto' in either spelling goes to
    // Skonto_Proz, even when the kind is 'Betrag'.
    const Fall faelle[] = {
        {{"19,00", "1.119,00", "Betrag", "10", "Kunden'rabatt"}, "Rabatt_Betrag", 10},
        {{"19,00", "119,00", "Prozent", "5,5", "Rabatt"}, "Rabatt_Proz", 5.5},
        {{"19,00", "119,00", "Prozent", "2", "Skonto"}, "Skonto_Proz", 2},
        {{"19,00", "119,00", "Betrag", "3", "skonto"}, "Skonto_Proz", 3},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.feld);
        BelegsummenSpeichern(3, c.t);
        // A column name cannot be bound as a parameter, so it is put into the text; it comes from
        // the fixed table above.
        EXPECT_DOUBLE_EQ(d().scalar(QStringLiteral("SELECT %1 FROM tbRechnungen").arg(c.feld)).toDouble(), c.wert);
        EXPECT_EQ(feld(QStringLiteral("SELECT Rabatt_Bezeichnung FROM tbRechnungen")), c.t.RabattText);
        EXPECT_DOUBLE_EQ(d().scalar(QStringLiteral("SELECT BetragMWST FROM tbRechnungen")).toDouble(), 19);
    }
    EXPECT_DOUBLE_EQ(d().scalar(QStringLiteral("SELECT BetragBrutto FROM tbRechnungen")).toDouble(), 119);
    // No discount: the totals alone; a total that is no number writes nothing.
    BelegsummenSpeichern(3, {"7,00", "107,00", "Betrag", " ", "Rabatt"});
    EXPECT_DOUBLE_EQ(d().scalar(QStringLiteral("SELECT BetragBrutto FROM tbRechnungen")).toDouble(), 107);
    // The unreadable total has to be noticed before anything is written: the gross amount stays at
    // 107 and does not become 1.
    EXPECT_THROW(BelegsummenSpeichern(3, {"x", "1,00", "", "", ""}), std::invalid_argument);
    EXPECT_DOUBLE_EQ(d().scalar(QStringLiteral("SELECT BetragBrutto FROM tbRechnungen")).toDouble(), 107);
}

} // namespace
} // namespace kv::test
