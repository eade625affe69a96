// Storing, numbering and cancelling documents, each in one transaction.
#include "tests/invoices/Rechnungsfixture.h"
#include "tests/support/Arbeitsplaetze.h"

#include "invoices/Belegnummern.h"
#include "invoices/Rechnungsposten.h"

#include <QProcess>
#include <QThread>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace kv;
using namespace kv::test;

namespace {

// Fixture for tests that store documents in this process. Each test starts with the same number
// format, gap settings and header, so "R Nr 0001 26" is what the first generated invoice number
// reads: kind, VorNummer, the counter padded to four digits, and the year from NachNummer.
class BelegSpeichern : public Rechnungstest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the lines below change the settings object and the
        // header that a store reads.
        Rechnungstest::SetUp();
        BelegSpeichernHaken() = nullptr;
        clsRechnung& r = RechnungGlobal();
        r.VorNummer = QStringLiteral("Nr");
        r.NachNummer = QStringLiteral("yy");
        // "Alle" hands out free numbers inside the existing run, while "Freilassen" goes on after
        // the highest. FreieFuellen steers the invoice counter and FreieFuellenAngebot the
        // document key.
        r.FreieFuellen = QStringLiteral("Alle");
        r.FreieFuellenAngebot = QStringLiteral("Alle");
        kopfFuellen();
    }
    void TearDown() override
    {
        // The hook outlives a single test. Left in place after an assertion ended a test early, it
        // would throw or block in the next test's store.
        BelegSpeichernHaken() = nullptr;
        Rechnungstest::TearDown();
    }
    // Resets the editor's header to one that a store accepts. Call it before each new document
    // within a test, because a successful store writes the key, the generated number and the
    // totals back into the header, and the next document would otherwise inherit them.
    static void kopfFuellen()
    {
        RechnungsKopf& k = Rechnungskopf();
        k = RechnungsKopf{};
        // "0" asks the store to generate the own number. Any other non-blank text is taken as
        // typed, as the cases in NummernfeldUndRabatt show.
        k.txtReNummer_Eigen = QStringLiteral("0");
        k.txtDatum = QStringLiteral("04.03.2026");
        k.txtDatumRechnung = QStringLiteral("08.03.2026");
        k.cboZahlart = QStringLiteral("Bar");
        // The invoice address, stored as IDAdresseRe. With 0 the store is refused, see
        // FehlerLaesstAllesWieVorher.
        k.cboGastNeu = 1;
        k.opBerechnung = 0;
        k.txtMWST = QStringLiteral("16");
        // Net 100 plus 16 VAT. The three boxes agree with each other, so that a failed store can
        // be seen to leave all of them alone.
        k.txtBrutto = QStringLiteral("116");
        k.txtNetto = QStringLiteral("100");
        k.cboRabatt = QStringLiteral("Betrag");
        k.cboRabattText = QStringLiteral("Rabatt");
    }
    // Adds a 16 % standard rate valid from 2000 with no end, so it covers the dates used here. Its
    // key is also 16, which lets items refer to it by that number. It is not part of SetUp because
    // UebernachtungZumStandardsatzDesRechnungsdatums enters its own rates, a key 16 among them.
    void steuer16()
    {
        d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, GUeltigseit, "
                                   "Standard) VALUES (16, 16, ?, 1)"),
                    {QDate(2000, 1, 1)});
    }
    // Replaces the lines collected in the editor. Each entry is a pair of stay and item with 0 for
    // the part not used: {12, 0} is stay 12, {0, 7} is item 7, and {} is an empty line.
    static void zeilen(std::initializer_list<RechnungsPosition> l) { RechnungsPositionen().assign(l); }
    // Every row of the tables a store or a cancellation writes.
    QString stand()
    {
        // The tables are flattened into one text, so a test can compare the state before and after
        // with a single equality. Each query has a fixed sort order; without it the same rows
        // could come back in another order and look like a change.
        QString s;
        for (const char* sql :
             {"SELECT * FROM tbRechnungen ORDER BY ReNummer", "SELECT * FROM tbRechnungen_zu_Posten ORDER BY Reihenfolge",
              "SELECT IDRePosten, AbgerechnetPo FROM tbRePosten ORDER BY 1",
              "SELECT ID, Abgerechnet, IST_Geteilt FROM tblBelegung ORDER BY 1",
              "SELECT * FROM tbZahlung ORDER BY IDZahlung"}) {
            const db::Recordset rs = d().openRecordset(QString::fromLatin1(sql));
            for (db::Recordset r = rs; !r.eof(); r.moveNext()) {
                for (int i = 0; i < r.fieldCount(); ++i)
                    s += r.field(i).toString() + QLatin1Char('|');
                s += QLatin1Char('\n');
            }
            // Marks the end of a table, so that rows of one table cannot pass for rows of the
            // next.
            s += QStringLiteral("--\n");
        }
        return s;
    }
    // Reads one column of one document. The column name is inserted into the SQL because names
    // cannot be bound as parameters; the key is bound.
    QVariant feld(const QString& spalte, qint32 beleg)
    {
        return d().scalar(QStringLiteral("SELECT %1 FROM tbRechnungen WHERE ReNummer = ?").arg(spalte), {beleg});
    }
    // Stores the given lines and returns the document's key. With id 0 the store creates a
    // document and puts the new key into the local copy of id; with another id it stores that
    // document again. It uses EXPECT rather than ASSERT because ASSERT can only be used in
    // functions returning void, so a caller goes on even after a failed store.
    qint32 rechnung(std::initializer_list<RechnungsPosition> l, bool istRechnung = true, qint32 id = 0)
    {
        zeilen(l);
        EXPECT_TRUE(RechnungGlobal().ReZuordnungen(false, id, !istRechnung, istRechnung));
        return id;
    }
};

// The number is four parts joined by single spaces. An empty part keeps its space, hence the
// double space in "R  0007 26" and the trailing one in "A Nr 0007 ". The counter is padded to at
// least four digits and never cut: 7 becomes 0007 and 12345 stays whole. An invalid date leaves
// the last part empty.
TEST(Belegnummer, Text)
{
    const QDate tag(2026, 3, 4);
    struct Fall {
        const char* art;
        const char* vor;
        qint64 zaehler;
        const char* format;
        QDate datum;
        const char* text;
    } faelle[] = {
        {"R", "Nr", 7, "yy", tag, "R Nr 0007 26"},
        {"R", "", 7, "yy", tag, "R  0007 26"},
        {"A", "Nr", 7, "", tag, "A Nr 0007 "},
        {"B", "Nr", 7, "yy", {}, "B Nr 0007 "},
        {"R", "Nr", 12345, "yy", tag, "R Nr 12345 26"},
        {"R", "", 1, "mmm yyyy", tag, "R  0001 Mär 2026"},
        {"R", "", 1, "dd mm yy", tag, "R  0001 04 03 26"},
        {"R", "", 1, "ww yy", QDate(2026, 1, 3), "R  0001 1 26"},   // Saturday of the first week
        {"R", "", 1, "ww yy", QDate(2026, 1, 4), "R  0001 2 26"},   // weeks start on Sunday
    };
    // The expected text is read as UTF-8 because of the umlaut in "Mär"; the other strings of the
    // table are plain ASCII.
    for (const Fall& f : faelle)
        EXPECT_EQ(DokumentnummerText(QString::fromLatin1(f.art), QString::fromLatin1(f.vor), f.zaehler,
                                  QString::fromLatin1(f.format), f.datum),
                  QString::fromUtf8(f.text));
}

// With true the searches hand out a free number inside the run, with false the one after the
// highest. For keys 1, 2 and 4 that gives 3 and 5. An empty table gives 1 in both modes.
TEST_F(BelegSpeichern, SchluesselUndZaehlerSuchen)
{
    // Replaces the documents on file by one row for each value, written to the given column. If
    // the column is the key itself, only the key is set, and the counters stay NULL.
    auto belege = [&](const char* feld, std::initializer_list<int> werte) {
        d().execute(QStringLiteral("DELETE FROM tbRechnungen"));
        // Keys counted up from 1000 stay unique while the tested counter may repeat, as in {1, 2,
        // 2, 4}.
        int key = 1000;
        for (int w : werte) {
            if (QLatin1String(feld) == QLatin1String("ReNummer"))
                d().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer) VALUES (?)"), {w});
            else
                d().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, %1) VALUES (?, ?)")
                                .arg(QLatin1String(feld)),
                            {key++, w});
        }
    };
    belege("ReNummer", {});
    EXPECT_EQ(NaechsterBelegSchluessel(d(), true), 1);
    EXPECT_EQ(NaechsterBelegSchluessel(d(), false), 1);
    EXPECT_EQ(NaechsterReZaehler(d(), true), 1);
    EXPECT_EQ(NaechsterBesZaehler(d(), false), 1);
    belege("ReNummer", {1, 2, 4});
    EXPECT_EQ(NaechsterBelegSchluessel(d(), true), 3);
    EXPECT_EQ(NaechsterReZaehler(d(), true), 1);  // documents without a counter
    EXPECT_EQ(NaechsterBelegSchluessel(d(), false), 5);
    belege("ReNummer", {2, 3});
    EXPECT_EQ(NaechsterBelegSchluessel(d(), true), 1);  // a missing key 1 is the gap
    belege("ReNummer", {0, 1, 2, 3});
    EXPECT_EQ(NaechsterBelegSchluessel(d(), true), 4);  // no gap: after the highest
    belege("ReZaehler", {1, 2, 3, 4, 5, 7});
    // The same six rows in both modes: 6 is the gap below 7, and 8 follows the highest.
    EXPECT_EQ(NaechsterReZaehler(d(), true), 6);
    EXPECT_EQ(NaechsterReZaehler(d(), false), 8);
    belege("ReZaehler", {1, 2, 3, 4, 5, 6, 7, 7});
    // Eight rows, but the highest counter is 7 because it occurs twice. There is no gap from 1 to
    // 7, so the next is 8. A search that compared the number of rows with the highest value would
    // be misled by the second 7.
    EXPECT_EQ(NaechsterReZaehler(d(), true), 8);
    belege("ReZaehler", {1, 2, 2, 4});  // a repeated counter does not hide the gap
    EXPECT_EQ(NaechsterReZaehler(d(), true), 3);
    belege("ReZaehler", {3, 5, 7, 8});  // the highest gap between lowest and highest
    // 4 and 6 are both free, and the invoice counter takes 6. The numbers below the lowest one on
    // file, here 1 and 2, are not offered.
    EXPECT_EQ(NaechsterReZaehler(d(), true), 6);
    belege("BesZaehler", {2, 3});
    // This counter differs from the invoice counter above: a missing 1 does count as a gap and is
    // taken.
    EXPECT_EQ(NaechsterBesZaehler(d(), true), 1);
    EXPECT_EQ(NaechsterBesZaehler(d(), false), 4);
    // Counters beyond 16 bits.
    belege("BesZaehler", {1, 40000});
    EXPECT_EQ(NaechsterBesZaehler(d(), false), 40001);
}

// Follows one invoice through all a store touches: header, totals, line table, the settled marks
// of stays and item, payments, and the line taken away from an earlier confirmation. The key,
// number and totals must also come back into the editor's header.
TEST_F(BelegSpeichern, RechnungMitZeilenWirdAbgerechnet)
{
    Reservierung(12);
    Reservierung(13);
    const qint64 posten = Posten(12, QStringLiteral("Nein"));
    Zahlung({}, 12, 30);  // 12 has an open item when its line is written: stays unassigned
    Zahlung({}, 13, 20);  // 13 has none: joins the invoice
    Beleg(5, 10, QStringLiteral("B"));
    Zeile(5, 13);  // its confirmation gives up the line
    RechnungGlobal().RechnungFinden(0, 0);
    // The totals come from the lines, not from the boxes: 106 + 10 at 16 %.
    steuer16();
    d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '1')"));
    d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (1, 'Gast')"));
    // 26.50 a night for 4 nights makes the 106; stay 13 is set to 0, so that it adds a line but no
    // amount.
    d().execute(QStringLiteral("UPDATE tblBelegung SET Preis = 106, PreisProNacht = 26.5, AnzahlÜbernachtungen = 4 "
                               "WHERE ID = 12"));
    d().execute(QStringLiteral("UPDATE tblBelegung SET Preis = 0, PreisProNacht = 0, AnzahlÜbernachtungen = 4 "
                               "WHERE ID = 13"));
    d().execute(QStringLiteral("UPDATE tbRePosten SET IDSteuerschlüssel = 16"));
    // A wrong total in the box on purpose: 999 must be replaced by the sum of the lines.
    Rechnungskopf().txtBrutto = QStringLiteral("999");
    // The last entry is empty and must not become a row, so three rows are expected for four
    // entries.
    zeilen({{12, 0}, {0, qint32(posten)}, {13, 0}, {}});
    qint32 id = 0;
    ASSERT_TRUE(RechnungGlobal().ReZuordnungen(false, id, false, true)) << antworten.shownTexts().join(u'|').toStdString();
    // Key 5 belongs to the confirmation, and gap filling is on, so the new invoice gets the
    // missing key 1 and not 6.
    EXPECT_EQ(id, 1);
    const RechnungsKopf& k = Rechnungskopf();
    EXPECT_EQ(k.txtReNummer, "1");
    EXPECT_FALSE(k.NichtFuellen);
    EXPECT_EQ(k.txtReNummer_Eigen, "R Nr 0001 26");
    EXPECT_EQ(k.txtBrutto, "116,00");
    // VAT is contained in the gross amount: 116 / 1.16 = 100 net, which leaves 16. The box shows
    // it with a decimal comma and two places.
    EXPECT_EQ(k.txtMWST, "16,00");
    EXPECT_EQ(feld(QStringLiteral("ReNummer_eigen"), 1).toString(), "R Nr 0001 26");
    EXPECT_EQ(feld(QStringLiteral("ReZaehler"), 1).toLongLong(), 1);
    // An invoice draws from ReZaehler only; BesZaehler belongs to offers and confirmations and
    // stays NULL.
    EXPECT_TRUE(feld(QStringLiteral("BesZaehler"), 1).isNull());
    EXPECT_EQ(feld(QStringLiteral("IST_Rechnung"), 1).toString(), "R");
    EXPECT_EQ(feld(QStringLiteral("BetragBrutto"), 1).toDouble(), 116);
    EXPECT_EQ(feld(QStringLiteral("BetragMWST"), 1).toDouble(), 16);
    EXPECT_EQ(feld(QStringLiteral("IDAdresseRe"), 1).toInt(), 1);
    EXPECT_EQ(feld(QStringLiteral("DatumRe"), 1).toDate(), QDate(2026, 3, 8));
    // "N" is what opBerechnung 0 is stored as; DatenSpeichernSchreibtNurKopfUndSummen shows "G"
    // for 2.
    EXPECT_EQ(feld(QStringLiteral("Anz_Vor_Reise"), 1).toString(), "N");
    EXPECT_EQ(feld(QStringLiteral("Anzahlung"), 1).toString(), "N");
    EXPECT_EQ(d().openRecordset(QStringLiteral("SELECT IDBelegung, IDPostenRe, Reihenfolge FROM tbRechnungen_zu_Posten "
                                               "WHERE IDRechnung = 1 ORDER BY Reihenfolge"))
                  .recordCount(),
              3);
    // The confirmation's line (position 1) was taken off first.
    EXPECT_EQ(zahl(QStringLiteral("SELECT MIN(Reihenfolge) FROM tbRechnungen_zu_Posten WHERE IDRechnung = 1")), 1);
    // Positions are numbered through the whole table and not for each document. Once position 1 is
    // freed the table is empty, so the three lines get 1 to 3; had the old line been removed last,
    // they would have got 2 to 4.
    EXPECT_EQ(zahl(QStringLiteral("SELECT MAX(Reihenfolge) FROM tbRechnungen_zu_Posten WHERE IDRechnung = 1")), 3);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten WHERE IDRechnung = 5")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Abgerechnet = 1")), 2);
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT AbgerechnetPo FROM tbRePosten")).toString(), "Ja");
    EXPECT_TRUE(d().scalar(QStringLiteral("SELECT IdRechnung FROM tbZahlung WHERE IdBelegung = 12")).isNull());
    EXPECT_EQ(zahl(QStringLiteral("SELECT IdRechnung FROM tbZahlung WHERE IdBelegung = 13")), 1);
    EXPECT_TRUE(antworten.shown().isEmpty());
}

// Offers and confirmations are stored like invoices but settle nothing: the stay stays open, the
// item keeps "Nein" and the payment is not assigned. Only an invoice fills IST_Rechnung and
// ReZaehler.
TEST_F(BelegSpeichern, AngebotUndBestaetigungRechnenNichtAb)
{
    Reservierung(12);
    const qint64 posten = Posten(12, QStringLiteral("Nein"));
    Zahlung({}, 12, 30);
    Rechnungskopf().Ist_Angebot = true;
    const qint32 angebot = rechnung({{12, 0}}, false);
    // Needed between the two stores: it clears Ist_Angebot and puts the own number back to "0".
    // Otherwise the second document would again be an offer, carrying the number written back by
    // the first store.
    kopfFuellen();
    const qint32 bestaetigung = rechnung({{0, qint32(posten)}}, false);
    EXPECT_EQ(feld(QStringLiteral("ReNummer_eigen"), angebot).toString(), "A Nr 0001 26");
    // The confirmation gets 0002 because offers and confirmations share one run of numbers; only
    // the leading letter tells them apart.
    EXPECT_EQ(feld(QStringLiteral("ReNummer_eigen"), bestaetigung).toString(), "B Nr 0002 26");
    EXPECT_TRUE(feld(QStringLiteral("IST_Rechnung"), angebot).isNull());
    EXPECT_TRUE(feld(QStringLiteral("ReZaehler"), angebot).isNull());
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = 12")), 0);
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT AbgerechnetPo FROM tbRePosten")).toString(), "Nein");
    EXPECT_TRUE(d().scalar(QStringLiteral("SELECT IdRechnung FROM tbZahlung")).isNull());
}

// Storing an invoice again must keep its counter and must not draw a fresh one. Both gap settings
// are run because they search differently, yet must leave an existing number alone.
TEST_F(BelegSpeichern, ZaehlerBleibtBeimErneutenSpeichern)
{
    for (const char* politik : {"Alle", "Freilassen"}) {
        SCOPED_TRACE(politik);
        d().execute(QStringLiteral("DELETE FROM tbRechnungen"));
        d().execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten"));
        RechnungGlobal().FreieFuellen = QString::fromLatin1(politik);
        // Together with document 3, added next, the counters 1 to 4 are complete. With no gap
        // left, both settings have to give 5 to the new invoice at the end; a counter drawn while
        // storing document 3 again would shift that result.
        d().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, ReZaehler) VALUES (1, 1), (2, 2), (4, 4)"));
        d().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, ReNummer_eigen) VALUES (3, 'R Nr 0003 26')"));
        d().execute(QStringLiteral("UPDATE tbRechnungen SET ReZaehler = 3 WHERE ReNummer = 3"));
        kopfFuellen();
        // The editor of a stored document shows its own number. With "0" from kopfFuellen the
        // store would be asked to generate one.
        Rechnungskopf().txtReNummer_Eigen = QStringLiteral("R Nr 0003 26");
        EXPECT_EQ(rechnung({{12, 0}}, true, 3), 3);
        EXPECT_EQ(feld(QStringLiteral("ReZaehler"), 3).toLongLong(), 3);
        EXPECT_EQ(feld(QStringLiteral("ReNummer_eigen"), 3).toString(), "R Nr 0003 26");
        kopfFuellen();
        const qint32 neu = rechnung({{13, 0}});
        EXPECT_EQ(neu, 5);
        EXPECT_EQ(feld(QStringLiteral("ReZaehler"), neu).toLongLong(), 5);
    }
}

// The invoice counter follows FreieFuellen, the key FreieFuellenAngebot,
// each on its own: invoices 1, 2 and 4 on file. The own number the editor
// proposes (double click) is the key the store then gives.
TEST_F(BelegSpeichern, SchluesselUndZaehlerFolgenJeIhrerEinstellung)
{
    struct Fall {
        const char* zaehlerLuecken;
        const char* schluesselLuecken;
        qint32 schluessel;
        qint64 zaehler;
    } faelle[] = {
        {"Freilassen", "Alle", 3, 5},
        {"Alle", "Freilassen", 5, 3},
    };
    // With 1, 2 and 4 on file the gap is 3 and the number after the highest is 5. The two cases
    // swap the settings, so a store that used one setting for both numbers would give 3 and 3 or 5
    // and 5, and fail.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zaehlerLuecken);
        d().execute(QStringLiteral("DELETE FROM tbRechnungen"));
        d().execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten"));
        d().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, ReZaehler) VALUES (1, 1), (2, 2), (4, 4)"));
        RechnungGlobal().FreieFuellen = QString::fromLatin1(f.zaehlerLuecken);
        RechnungGlobal().FreieFuellenAngebot = QString::fromLatin1(f.schluesselLuecken);
        kopfFuellen();
        // Must be asked before the store, while the key is still free; afterwards it would propose
        // the next one.
        const qint64 vorschlag = NaechsteFreieNummer();
        const qint32 neu = rechnung({{12, 0}});
        EXPECT_EQ(neu, f.schluessel);
        EXPECT_EQ(vorschlag, neu);
        EXPECT_EQ(feld(QStringLiteral("ReZaehler"), neu).toLongLong(), f.zaehler);
    }
}

// A stay's VAT is the standard rate of the invoice date, not of its
// departure: 19 % until 31.03.2026, 16 % from 01.04.2026, a stay of 116,00
// leaving 08.03.2026.
TEST_F(BelegSpeichern, UebernachtungZumStandardsatzDesRechnungsdatums)
{
    // The two standard rates meet without overlap: key 19 ends on 31.03.2026 and key 16 starts the
    // day after, so exactly one applies to either invoice date.
    d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, GUeltigseit, "
                               "GUeltigBis, Standard) VALUES (19, 19, ?, ?, 1), (16, 16, ?, NULL, 1)"),
                {QDate(2000, 1, 1), QDate(2026, 3, 31), QDate(2026, 4, 1)});
    d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '1')"));
    d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (1, 'Gast')"));
    Reservierung(12);
    d().execute(QStringLiteral("UPDATE tblBelegung SET Preis = 116, PreisProNacht = 29, AnzahlÜbernachtungen = 4"));
    struct Fall {
        const char* rechnungsdatum;
        // Gross stays 116 in both cases and only the VAT inside it moves: 116 * 19 / 119 = 18.52
        // after rounding, and 116 * 16 / 116 = 16. The second case is the telling one, since the
        // departure on 08.03.2026 would still give 19 %.
        double mwst;
    } faelle[] = {{"31.03.2026", 18.52}, {"02.04.2026", 16}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.rechnungsdatum);
        d().execute(QStringLiteral("DELETE FROM tbRechnungen"));
        d().execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten"));
        // Takes back the settled mark of the previous pass, so that each pass invoices an open
        // stay.
        d().execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 0"));
        kopfFuellen();
        Rechnungskopf().txtDatumRechnung = QString::fromLatin1(f.rechnungsdatum);
        const qint32 id = rechnung({{12, 0}});
        EXPECT_DOUBLE_EQ(feld(QStringLiteral("BetragBrutto"), id).toDouble(), 116);
        EXPECT_DOUBLE_EQ(feld(QStringLiteral("BetragMWST"), id).toDouble(), f.mwst);
    }
    EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'|').toStdString();
}

// Runs through what the number box and the discount boxes lead to in the row. Each document is
// stored twice: once to create it, then again over a row with planted discount values, which shows
// what a store clears and what it leaves.
TEST_F(BelegSpeichern, NummernfeldUndRabatt)
{
    struct Fall {
        const char* name;
        const char* nummer;
        const char* art;
        // The name of the discount. The apostrophe in the first case must reach the column
        // unchanged, and "SKONTO" shows that upper or lower case does not matter for recognising a
        // cash discount.
        const char* text;
        const char* wert;
        const char* gespeichert;
        // At most one of the three is filled. "Betrag", also as "Betrag (brutto)", goes to betrag
        // and "Prozent" to proz, unless the name is Skonto, which sends the percentage to skonto.
        // Without a kind or a value all three are NULL.
        std::optional<double> betrag, proz, skonto;
        // "vorher" is the planted name. It survives where no discount is given, although the
        // planted percentage is cleared: the name is only written along with a discount.
        const char* bezeichnung;
    } faelle[] = {
        {"Null", "0", "Betrag", "Kunden'rabatt", "5", "R Nr 0001 26", 5, {}, {}, "Kunden'rabatt"},
        {"Leerzeichen", "   ", "Betrag (brutto)", "Rabatt", "5,50", "R Nr 0001 26", 5.5, {}, {}, "Rabatt"},
        {"getippt", "Sonder-7", "Prozent", "Treue", "10", "Sonder-7", {}, 10, {}, "Treue"},
        {"Skonto", "0", "Prozent", "SKONTO", "2", "R Nr 0001 26", {}, {}, 2, "SKONTO"},
        {"ohne Art", "0", "", "Alt", "5", "R Nr 0001 26", {}, {}, {}, "vorher"},
        {"Wert 0", "0", "Prozent", "Alt", "", "R Nr 0001 26", {}, {}, {}, "vorher"},
    };
    // A stay of 116,00: every discount here lies below it.
    steuer16();
    d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '1')"));
    d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (1, 'Gast')"));
    Reservierung(12);
    d().execute(QStringLiteral("UPDATE tblBelegung SET Preis = 116, PreisProNacht = 29, AnzahlÜbernachtungen = 4"));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        d().execute(QStringLiteral("DELETE FROM tbRechnungen"));
        d().execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten"));
        d().execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 0"));
        kopfFuellen();
        RechnungsKopf& k = Rechnungskopf();
        k.txtReNummer_Eigen = QString::fromLatin1(f.nummer);
        k.cboRabatt = QString::fromLatin1(f.art);
        k.cboRabattText = QString::fromLatin1(f.text);
        k.cboRabatt_betrag = QString::fromLatin1(f.wert);
        const qint32 id = rechnung({{12, 0}});
        // A discount of an earlier store of the document, which the editor
        // did not load since: the store writes all it shows.
        d().execute(QStringLiteral("UPDATE tbRechnungen SET Skonto_Proz = 3, Rabatt_Bezeichnung = 'vorher'"));
        // Without a remembered header there is nothing to compare with, so the store writes every
        // field. With one it would write only what the editor changed, and the planted values
        // would count as another workstation's.
        RechnungGlobal().KopfGeladen.reset();
        ASSERT_TRUE(RechnungGlobal().ReDatenSpeichern(id));
        EXPECT_EQ(feld(QStringLiteral("ReNummer_eigen"), id).toString(), QString::fromLatin1(f.gespeichert));
        auto wert = [&](const char* spalte) -> std::optional<double> {
            const QVariant v = feld(QString::fromLatin1(spalte), id);
            return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
        };
        EXPECT_EQ(wert("Rabatt_Betrag"), f.betrag);
        EXPECT_EQ(wert("Rabatt_Proz"), f.proz);
        EXPECT_EQ(wert("Skonto_Proz"), f.skonto);
        EXPECT_EQ(feld(QStringLiteral("Rabatt_Bezeichnung"), id).toString(), QString::fromLatin1(f.bezeichnung));
    }
}

// Storing the header alone has to leave lines and counter as they are, but must recompute the
// totals from the stored lines and apply the discount. The second half checks that a refused store
// changes neither the database nor the boxes.
TEST_F(BelegSpeichern, DatenSpeichernSchreibtNurKopfUndSummen)
{
    const QString leer = stand();
    // Key 0 means no stored document: the call returns false, writes nothing and shows no message.
    // The count of one message further down covers this call too.
    EXPECT_FALSE(RechnungGlobal().ReDatenSpeichern(0));
    EXPECT_EQ(stand(), leer);
    steuer16();
    d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '1')"));
    d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (1, 'Gast')"));
    Reservierung(12);
    d().execute(QStringLiteral("UPDATE tblBelegung SET Preis = 116, PreisProNacht = 29, AnzahlÜbernachtungen = 4"));
    const qint32 id = rechnung({{12, 0}});
    EXPECT_EQ(feld(QStringLiteral("BetragBrutto"), id).toDouble(), 116);
    const QString zeilenVorher = d().openRecordset(QStringLiteral("SELECT * FROM tbRechnungen_zu_Posten")).recordCount() == 1
                                     ? QStringLiteral("1")
                                     : QString();
    RechnungsKopf& k = Rechnungskopf();
    k.txtReNummer_Eigen = QStringLiteral("Neu 1");
    // A blank method of payment is stored as "Ohne".
    k.cboZahlart = QStringLiteral("  ");
    k.chAnzahlung = true;
    k.opBerechnung = 2;
    k.txtBrutto = QStringLiteral("1.234,5");  // typed: the lines decide
    k.cboRabatt = QStringLiteral("Prozent");    // 10 % off, applied to the stored totals
    k.cboRabatt_betrag = QStringLiteral("10");
    k.txtReText = QStringLiteral("Danke");
    // Emptying the editor's list shows that the totals come from the lines on file: the stored
    // line still counts and must not be deleted.
    RechnungsPositionen().clear();
    ASSERT_TRUE(RechnungGlobal().ReDatenSpeichern(id));
    EXPECT_EQ(feld(QStringLiteral("ReNummer_eigen"), id).toString(), "Neu 1");
    EXPECT_EQ(feld(QStringLiteral("Zahlart"), id).toString(), "Ohne");
    EXPECT_EQ(feld(QStringLiteral("Anzahlung"), id).toString(), "Y");
    EXPECT_EQ(feld(QStringLiteral("Anz_Vor_Reise"), id).toString(), "G");
    EXPECT_EQ(feld(QStringLiteral("Re_TEXT1"), id).toString(), "Danke");
    // 10 % off both amounts: 116 * 0.9 = 104.40 and 16 * 0.9 = 14.40. The typed 1.234,5 has no
    // effect.
    EXPECT_DOUBLE_EQ(feld(QStringLiteral("BetragBrutto"), id).toDouble(), 104.4);
    EXPECT_DOUBLE_EQ(feld(QStringLiteral("BetragMWST"), id).toDouble(), 14.4);
    EXPECT_EQ(feld(QStringLiteral("Rabatt_Proz"), id).toDouble(), 10);
    // A typed own number replaces the text only; the counter drawn at the first store stays.
    EXPECT_EQ(feld(QStringLiteral("ReZaehler"), id).toLongLong(), 1);
    EXPECT_EQ(k.txtBrutto, "104,40");
    EXPECT_EQ(k.txtMWST, "14,40");
    EXPECT_EQ(zeilenVorher, "1");
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten")), 1);

    // A failure leaves row and editor as they were.
    k.txtDatumRechnung = QStringLiteral("31.02.2026");
    // A copy and not a reference: k is the live header, so comparing it with itself would prove
    // nothing.
    const RechnungsKopf vorher = k;
    const QString gespeichert = stand();
    EXPECT_FALSE(RechnungGlobal().ReDatenSpeichern(id));
    EXPECT_EQ(stand(), gespeichert);
    EXPECT_EQ(k.txtBrutto, vorher.txtBrutto);
    EXPECT_EQ(antworten.shown().size(), 1);

    // A discount above the total, or beyond 100 %, is refused the same way.
    k.txtDatumRechnung = QStringLiteral("08.03.2026");
    for (const auto& [art, wert] : {std::pair{"Betrag", "5000"}, std::pair{"Prozent", "150"}}) {
        SCOPED_TRACE(art);
        k.cboRabatt = QString::fromLatin1(art);
        k.cboRabatt_betrag = QString::fromLatin1(wert);
        // Messages add up over the test, so each pass compares with the count it started from.
        const auto gezeigt = antworten.shown().size();
        EXPECT_FALSE(RechnungGlobal().ReDatenSpeichern(id));
        EXPECT_EQ(stand(), gespeichert);
        ASSERT_EQ(antworten.shown().size(), gezeigt + 1);
        EXPECT_TRUE(antworten.shown().last().text.contains(QStringLiteral("'Rabatt'")))
            << antworten.shown().last().text.toStdString();
    }
}

// The editor loaded a stored document; another workstation changed its
// header before the editor stores it again (by "Speichern" of the header or
// by the store of the document with its lines). A field only the other
// changed stays as it wrote it, a field only the editor changed is written,
// the same field changed on both sides to different values refuses the
// store naming the field, and the editor keeps its input and its document.
TEST_F(BelegSpeichern, KopfGegenDenGeladenenStand)
{
    steuer16();
    d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '1')"));
    // The second address gives the other workstation something to switch the document to.
    d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (1, 'Gast'), (2, 'Firma')"));
    Reservierung(12);
    d().execute(QStringLiteral("UPDATE tblBelegung SET Preis = 116, PreisProNacht = 29, AnzahlÜbernachtungen = 4"));
    struct Fall {
        const char* name;
        const char* dort;                             // the other workstation's write
        std::function<void(RechnungsKopf&)> hier;     // the editor's input
        // Labels in the order in which the message lists them, joined by a comma and a space.
        const char* abgewiesen;                       // the fields named, or null: stored
        // Columns to check after the attempt, whether it was stored or refused. A null QVariant
        // stands for an expected NULL.
        std::vector<std::pair<const char*, QVariant>> danach;
    };
    // Builds an input step that types the given text. The pointer is captured by value, which is
    // enough because the literals passed in live as long as the program.
    auto text = [](const char* t) { return [t](RechnungsKopf& k) { k.txtReText = QString::fromUtf8(t); }; };
    const std::vector<Fall> faelle{
        {"anderes Feld", "UPDATE tbRechnungen SET Re_TEXT1 = 'von B'",
         [](RechnungsKopf& k) { k.txtDatumRechnung = QStringLiteral("09.03.2026"); }, nullptr,
         {{"Re_TEXT1", QStringLiteral("von B")}, {"DatumRe", QStringLiteral("2026-03-09")}}},
        {"nichts geändert", "UPDATE tbRechnungen SET Zahlart = 'Karte', IDAdresseRe = 2", [](RechnungsKopf&) {},
         nullptr, {{"Zahlart", QStringLiteral("Karte")}, {"IDAdresseRe", 2}}},
        {"gleicher Wert", "UPDATE tbRechnungen SET Re_TEXT1 = 'Danke'", text("Danke"), nullptr,
         {{"Re_TEXT1", QStringLiteral("Danke")}}},
        {"Rabatt dort, Text hier", "UPDATE tbRechnungen SET Rabatt_Proz = 10", text("hier"), nullptr,
         {{"Rabatt_Proz", 10}, {"Re_TEXT1", QStringLiteral("hier")}, {"BetragBrutto", 104.4}}},
        {"gleiches Feld", "UPDATE tbRechnungen SET Zahlart = 'Karte', Re_TEXT1 = 'von B'",
         [](RechnungsKopf& k) {
             k.cboZahlart = QStringLiteral("Überweisung");
             k.txtReText = QStringLiteral("hier");
             // Nobody else touched this field, yet it must stay "N" in the row: a conflict in one
             // field refuses the whole store and not just that field.
             k.chAnzahlung = true;
         },
         "Zahlart, Text", {{"Zahlart", QStringLiteral("Karte")}, {"Re_TEXT1", QStringLiteral("von B")}, {"Anzahlung", QStringLiteral("N")}}},
        {"Rabatt auf beiden Seiten", "UPDATE tbRechnungen SET Rabatt_Betrag = 5",
         [](RechnungsKopf& k) {
             // The two sides write different columns, Rabatt_Betrag there and Rabatt_Proz here. It
             // is still a conflict, because the discount columns are compared as one group;
             // merged, the row would hold two discounts.
             k.cboRabatt = QStringLiteral("Prozent");
             k.cboRabatt_betrag = QStringLiteral("10");
         },
         "Rabatt", {{"Rabatt_Betrag", 5}, {"Rabatt_Proz", QVariant()}}},
        // "Skonto" is one of the discount's kinds: in the same group.
        {"Skonto dort, Rabatt hier", "UPDATE tbRechnungen SET Skonto_Proz = 2",
         [](RechnungsKopf& k) {
             k.cboRabatt = QStringLiteral("Prozent");
             k.cboRabatt_betrag = QStringLiteral("10");
         },
         "Rabatt", {{"Skonto_Proz", 2}, {"Rabatt_Proz", QVariant()}}},
        {"Rabatt dort, Skonto hier", "UPDATE tbRechnungen SET Rabatt_Proz = 10",
         [](RechnungsKopf& k) {
             k.cboRabatt = QStringLiteral("Prozent");
             k.cboRabattText = QStringLiteral("Skonto");
             k.cboRabatt_betrag = QStringLiteral("3");
         },
         "Rabatt", {{"Rabatt_Proz", 10}, {"Skonto_Proz", QVariant()}}},
        {"Adresse auf beiden Seiten", "UPDATE tbRechnungen SET IDAdresseRe = 2",
         [](RechnungsKopf& k) { k.cboGastNeu = 3; }, "Rechnungsadresse", {{"IDAdresseRe", 2}}},
    };
    // Both ways of storing have to follow the same rules, so every case runs once through
    // ReDatenSpeichern and once through ReZuordnungen.
    for (const bool mitZeilen : {false, true}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (mitZeilen ? " / Beleg mit Zeilen" : " / Kopf"));
            for (const char* t : {"tbRechnungen", "tbRechnungen_zu_Posten"})
                d().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
            d().execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 0"));
            kopfFuellen();
            const qint32 id = rechnung({{12, 0}}, false);
            // The editor shows the stored header.
            clsRechnung& r = RechnungGlobal();
            // Drops the header remembered in the previous pass, which belonged to a document that
            // has been deleted.
            r.KopfGeladen.reset();
            r.RechnungsdatumZahlartFinden(id);
            RechnungsKopf& k = Rechnungskopf();
            k.txtReNummer = QString::number(id);
            k.txtReNummer_Eigen = r.Renummer_eigen;
            k.txtReText = r.RE_TEXT;
            // Remembers the header as shown, as the baseline for finding out what the user
            // changes. It has to come after the boxes are filled: a box filled later would count
            // as the user's input.
            r.KopfGezeigt(id, k);
            // Without a baseline the store would overwrite everything and find no conflict, so the
            // rest of the pass would test nothing.
            ASSERT_TRUE(r.KopfGeladen.has_value());

            d().execute(QString::fromUtf8(f.dort));
            f.hier(k);
            const RechnungsKopf eingabe = k;
            // Taken after the other workstation's write, so that a refused store is shown to leave
            // that write in place.
            const QString vorher = stand();
            const qsizetype gezeigt = antworten.shownTexts().size();
            qint32 beleg = id;
            // The comma operator fills the lines first and then yields the result of the store.
            // The flags true, false store it as the confirmation it already is.
            const bool ok = mitZeilen ? (zeilen({{12, 0}}), r.ReZuordnungen(false, beleg, true, false))
                                      : r.ReDatenSpeichern(id);
            const QStringList texte = antworten.shownTexts().mid(gezeigt);
            if (f.abgewiesen) {
                EXPECT_FALSE(ok);
                // Tells a refusal because of changed fields apart from other failures, which also
                // return false.
                EXPECT_TRUE(r.KopfAbgewiesen);
                EXPECT_EQ(stand(), vorher);
                EXPECT_EQ(beleg, id);
                EXPECT_EQ(k.txtReNummer, eingabe.txtReNummer);
                EXPECT_EQ(k.txtReText, eingabe.txtReText);
                EXPECT_EQ(k.cboZahlart, eingabe.cboZahlart);
                ASSERT_EQ(texte.size(), 1);
                EXPECT_TRUE(texte.front().startsWith(
                    QStringLiteral("Der Beleg wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in "
                                   "Feldern, die Sie hier auch geändert haben: %1.\n")
                        .arg(QString::fromUtf8(f.abgewiesen))))
                    << texte.front().toStdString();
            } else {
                EXPECT_TRUE(ok) << texte.join(u'|').toStdString();
                EXPECT_TRUE(texte.isEmpty()) << texte.join(u'|').toStdString();
                EXPECT_EQ(beleg, id);
            }
            for (const auto& [spalte, wert] : f.danach) {
                const QVariant ist = feld(QString::fromLatin1(spalte), id);
                // Expected numbers are compared as numbers, so 2 matches 2.0. All else is compared
                // as text, dates in the form 2026-03-09.
                if (wert.isNull())
                    EXPECT_TRUE(ist.isNull()) << spalte << " " << ist.toString().toStdString();
                else if (wert.typeId() == QMetaType::Double || wert.typeId() == QMetaType::Int)
                    EXPECT_DOUBLE_EQ(ist.toDouble(), wert.toDouble()) << spalte;
                else
                    EXPECT_EQ(ist.toString(), wert.toString()) << spalte;
            }
        }
    }
}

// A cancellation, the first argument true, deletes the document and its lines, reopens stay and
// item, and moves the payments from the invoice to a stay so that none is lost. Stay 13 is split
// and keeps its settled mark.
TEST_F(BelegSpeichern, StornoGibtZeilenUndZahlungenFrei)
{
    Reservierung(12);
    Reservierung(13, 1, {}, 1, 0, QStringLiteral("Y"));
    const qint64 posten = Posten(12, QStringLiteral("Ja"));
    const qint32 id = rechnung({{12, 0}, {13, 0}, {0, qint32(posten)}});
    Zahlung(id, 12, 50);
    // Has no stay of its own, so after the cancellation it has to be found on stay 12, the
    // invoice's first line.
    Zahlung(id, {}, 20);
    Zahlung(id, {}, -20);  // sums to 0 with the one before: still moved to the stay
    // Belongs to another stay and to no invoice; it has to stay where it is.
    Zahlung({}, 14, 5);
    ASSERT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Abgerechnet = 1")), 2);
    qint32 k = id;
    ASSERT_TRUE(RechnungGlobal().ReZuordnungen(true, k, false, true));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = 12")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = 13")), 1);  // split: kept
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT AbgerechnetPo FROM tbRePosten")).toString(), "Nein");
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE IdRechnung IS NOT NULL")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE IdBelegung IS NULL")), 0);
    // The payments of 50, 20 and -20. The one of stay 14 is not among them.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE IdBelegung = 12")), 3);
}

// A store that fails, whether midway or on bad input, has to leave tables, key and boxes as they
// were and return false with a message. The store at the end then proves that no number was used
// up.
TEST_F(BelegSpeichern, FehlerLaesstAllesWieVorher)
{
    Reservierung(12);
    Reservierung(13);
    Zahlung({}, 12, 30);
    // An offer holding the same two lines that the failing stores are about to take. Its rows are
    // part of stand(), so a line lost to a half-done store would show.
    Beleg(5, 10, QStringLiteral("A"));
    d().execute(QStringLiteral("UPDATE tbRechnungen SET BesZaehler = 1 WHERE ReNummer = 5"));
    Zeile(5, 12);
    Zeile(5, 13);
    const QString vorher = stand();

    struct Fall {
        const char* name;
        std::function<void()> vorbereiten;
    } faelle[] = {
        {"nach der ersten Zeile",
         [] {
             // The store has to catch this exception, roll back and report it; if it came through,
             // the test itself would end with an error.
             BelegSpeichernHaken() = [](const char*) { throw std::runtime_error("Platte voll"); };
         }},
        {"ohne Rechnungsadresse", [] { Rechnungskopf().cboGastNeu = 0; }},
        {"Datum ist keins", [] { Rechnungskopf().txtDatumRechnung = QStringLiteral("8.3.26x"); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        kopfFuellen();
        // Runs after kopfFuellen, which would otherwise overwrite the broken value with a valid
        // one.
        f.vorbereiten();
        zeilen({{12, 0}, {13, 0}});
        qint32 id = 0;
        EXPECT_FALSE(RechnungGlobal().ReZuordnungen(false, id, false, true));
        // Removed at once, or the following cases and the final store would fail because of the
        // hook and not for their own reason.
        BelegSpeichernHaken() = nullptr;
        EXPECT_EQ(id, 0);
        EXPECT_EQ(stand(), vorher);
        const RechnungsKopf& k = Rechnungskopf();
        EXPECT_EQ(k.txtReNummer, "0");
        EXPECT_EQ(k.txtReNummer_Eigen, "0");
        // The totals as before the store, all three alike.
        EXPECT_EQ(k.txtNetto, "100");
        EXPECT_EQ(k.txtMWST, "16");
        EXPECT_EQ(k.txtBrutto, "116");
        ASSERT_FALSE(antworten.shown().isEmpty());
        EXPECT_EQ(antworten.shown().last().caption.value_or(QString()), "Gasthof Test");
    }
    // The next store takes the key and counter the failed ones would have had.
    kopfFuellen();
    // Key 5 is taken by the offer and 1 is still free. The three failed attempts have left no gap
    // and no reserved number.
    EXPECT_EQ(rechnung({{12, 0}, {13, 0}}), 1);
    EXPECT_EQ(feld(QStringLiteral("ReZaehler"), 1).toLongLong(), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten WHERE IDRechnung = 1")), 2);
}

// Run by the tests below in a process of their own.
TEST(KindprozessBelegSpeichern, Speichern)
{
    // In a normal run the variable is not set and the test is skipped. Only the parent test sets
    // it, to the database the child is to work on.
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    // There is no fixture in this process, so the database link and the settings are put in place
    // by hand before anything uses them.
    Prog().DBBelegung = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(lokal), databasePassword());
    Prog().RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
    clsRechnung& r = RechnungGlobal();
    r.FreieFuellen = QStringLiteral("Alle");
    r.FreieFuellenAngebot = QStringLiteral("Alle");
    // First stay of the batch, 0 for none. An unset variable also reads as 0.
    const int erste = qgetenv("KV_TEST_ERSTE").toInt();
    const int anzahl = qgetenv("KV_TEST_ANZAHL").toInt();
    if (qEnvironmentVariableIsSet("KV_TEST_HALTEN"))
        BelegSpeichernHaken() = [](const char*) {
            // The marker tells the parent that the store has reached the hook. It must be flushed,
            // since output to a pipe is buffered and this process never gets to a normal exit.
            std::printf("halte\n");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        };
    // Waits for the other children after the slow opening of the database, so that the stores
    // really run against each other.
    GemeinsamerStart();
    int fehler = 0;
    for (int i = 0; i < anzahl; ++i) {
        RechnungsKopf& k = Rechnungskopf();
        k = RechnungsKopf{};
        k.txtReNummer_Eigen = QStringLiteral("0");
        k.txtDatumRechnung = QStringLiteral("08.03.2026");
        k.cboGastNeu = 1;
        RechnungsPositionen().clear();
        // Each document gets its own stay: a batch starting at 1001 uses 1001, 1002 and so on, and
        // no two documents compete for a line.
        if (erste != 0)
            RechnungsPositionen().push_back({erste + i, 0});
        if (const int posten = qgetenv("KV_TEST_POSTEN").toInt())
            RechnungsPositionen().push_back({0, posten});
        qint32 id = 0;
        // Failures are counted and printed instead of asserted, because the parent reads the
        // result from the output.
        if (!RechnungGlobal().ReZuordnungen(false, id, false, true))
            ++fehler;
    }
    std::printf("fehler=%d\n", fehler);
    // Lets go of the program's hold on the database before the workspace closes it.
    Prog() = Programmzustand{};
    db::Workspace::instance().closeAll();
}

// Run by KopfEinesAnderenArbeitsplatzes: a second editor loads the stored
// document's header, then (released together with the others) stores it
// with its own text.
TEST(KindprozessBelegSpeichern, Kopf)
{
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    Prog().DBBelegung = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(lokal), databasePassword());
    Prog().RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
    clsRechnung& r = RechnungGlobal();
    const qint32 id = qgetenv("KV_TEST_BELEG").toInt();
    // Loads the header before the common start, so that this editor works on the state as it was
    // before any of the others stored.
    r.RechnungsdatumZahlartFinden(id);
    RechnungsKopf& k = Rechnungskopf();
    k = RechnungsKopf{};
    k.txtReNummer = QString::number(id);
    k.txtReNummer_Eigen = r.Renummer_eigen;
    k.txtDatumRechnung = r.RechDatum.toString(QStringLiteral("dd.MM.yyyy"));
    k.cboZahlart = r.RechZahlart;
    // The address the parent stored with the document, so it does not count as a change here.
    k.cboGastNeu = 1;
    k.opBerechnung = 0;
    k.txtReText = r.RE_TEXT;
    k.cboRabatt = r.Rabatt;
    k.cboRabattText = r.Rabatt_Text;
    r.KopfGezeigt(id, k);
    GemeinsamerStart();
    // Set after KopfGezeigt, which makes the text the only difference from the loaded header and
    // thus this editor's only change.
    k.txtReText = qEnvironmentVariable("KV_TEST_TEXT");
    std::printf("ok=%d\n", r.ReDatenSpeichern(id) ? 1 : 0);
    Prog() = Programmzustand{};
    db::Workspace::instance().closeAll();
}

// For tests in which other processes store into the same database file. The order is fixed:
// prepare the data, schliessen(), start the children and read their output, oeffnen(), then check.
class BelegSpeichernZweiProzesse : public BelegSpeichern {
protected:
    // Builds the environment of one child: the first stay, the number of documents, and optionally
    // the halt and an item. An item is passed only if it is not 0; the child reads a missing one
    // as 0 and adds no line for it.
    static Umgebung stapel(int erste, int anzahl, bool halten = false, qint64 posten = 0)
    {
        Umgebung u{{QStringLiteral("KV_TEST_ERSTE"), QString::number(erste)},
                   {QStringLiteral("KV_TEST_ANZAHL"), QString::number(anzahl)}};
        // The child only asks whether the variable exists, so a value of "0" would make it halt as
        // well. It must be left out altogether.
        if (halten)
            u.append({QStringLiteral("KV_TEST_HALTEN"), QStringLiteral("1")});
        if (posten != 0)
            u.append({QStringLiteral("KV_TEST_POSTEN"), QString::number(posten)});
        return u;
    }
    // Starts one child for each environment. The text names the test the child is to run and has
    // to be changed along with that test's name.
    std::vector<std::unique_ptr<QProcess>> starten(const QList<Umgebung>& stapel, qint64 start = -1)
    {
        return ArbeitsplaetzeStarten(QStringLiteral("KindprozessBelegSpeichern.Speichern"), pfade.link, stapel, start);
    }
    // Both the fixture and the program state hold the link, so both have to let go before the
    // workspace is closed.
    void schliessen()
    {
        link.reset();
        Prog().DBBelegung.reset();
        db::Workspace::instance().closeAll();
    }
    // Puts the same link back in both places, so that the checks and the stores in this process
    // work on one connection again.
    void oeffnen()
    {
        link = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
        Prog().DBBelegung = link;
    }
};

// Two processes store 200 invoices each at the same time. Looking up the next number and writing
// the row must be one step for both, otherwise two of them would find the same number free.
TEST_F(BelegSpeichernZweiProzesse, NummernOhneLueckeUndDoppel)
{
    // The batches use stays 1 to 200 and 1001 to 1200. As they do not overlap, no store can be
    // refused because of a line that is already invoiced.
    constexpr int kJe = 200;
    schliessen();
    // Both children are started before the first output is read, and they live until the loop
    // ends, so they do run side by side.
    for (const auto& p : starten({stapel(1, kJe), stapel(1001, kJe)}))
        EXPECT_EQ(Wert(Ausgabe(*p, 300000), QStringLiteral("fehler")), QStringLiteral("0"));
    oeffnen();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen")), 2 * kJe);
    // 400 rows and 400 different keys between 1 and 400 mean that each key occurs exactly once,
    // which rules out gaps and duplicates together. The counter is checked the same way.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(DISTINCT ReNummer) FROM tbRechnungen WHERE ReNummer BETWEEN 1 AND 400")),
              2 * kJe);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(DISTINCT ReZaehler) FROM tbRechnungen WHERE ReZaehler BETWEEN 1 AND 400")),
              2 * kJe);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten")), 2 * kJe);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(DISTINCT Reihenfolge) FROM tbRechnungen_zu_Posten")), 2 * kJe);
}

// Kills a process in the middle of its store. Its open transaction must vanish with it, including
// the key and counter it had drawn.
TEST_F(BelegSpeichernZweiProzesse, AbgebrochenerProzessHinterlaesstNichts)
{
    Reservierung(12);
    Posten(12, QStringLiteral("Nein"));
    const QString vorher = stand();
    schliessen();
    const auto prozesse = starten({stapel(12, 1, true)}, 0);
    // If the marker never came, the child was not inside a store, and an unchanged database would
    // prove nothing.
    ASSERT_TRUE(NachMarkeAbbrechen(*prozesse.front()));
    oeffnen();
    EXPECT_EQ(stand(), vorher);
    EXPECT_EQ(rechnung({{12, 0}}), 1);
    EXPECT_EQ(feld(QStringLiteral("ReZaehler"), 1).toLongLong(), 1);
}

// Workstation A collected a stay and its open item; workstation B invoices
// lines of them in between. A's store leaves B's lines where they are: with
// a line left, A's invoice holds only that and A is told which line is not
// on it; with none left, nothing is stored and A is told.
TEST_F(BelegSpeichernZweiProzesse, RechnungBehaeltSeineZeilen)
{
    steuer16();
    d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '1')"));
    d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (1, 'Gast')"));
    // In the first pass B takes only the item and leaves the stay for A; in the second B takes
    // both and leaves nothing.
    for (const bool auchAufenthalt : {false, true}) {
        SCOPED_TRACE(auchAufenthalt ? "B nahm beide Zeilen" : "B nahm den Posten");
        for (const char* tabelle : {"tbRechnungen", "tbRechnungen_zu_Posten", "tbRePosten", "tblBelegung"})
            d().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabelle)));
        Reservierung(12);
        // A free stay adds nothing to the total, so B's invoice comes to 10, the price of the
        // item, in both passes.
        d().execute(QStringLiteral("UPDATE tblBelegung SET Preis = 0, PreisProNacht = 0, AnzahlÜbernachtungen = 4"));
        const qint64 posten = Posten(12, QStringLiteral("Nein"));
        d().execute(QStringLiteral("UPDATE tbRePosten SET IDSteuerschlüssel = 16"));
        // A's editor collected both lines before B stored.
        zeilen({{12, 0}, {0, qint32(posten)}});

        schliessen();
        // A first stay of 0 gives B's document no line for the stay, only the one for the item.
        for (const auto& p : starten({stapel(auchAufenthalt ? 12 : 0, 1, false, posten)}, 0))
            EXPECT_EQ(Wert(Ausgabe(*p), QStringLiteral("fehler")), QStringLiteral("0"));
        oeffnen();
        ASSERT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen")), 1);
        const qint32 b = qint32(zahl(QStringLiteral("SELECT ReNummer FROM tbRechnungen")));
        const double brutto = feld(QStringLiteral("BetragBrutto"), b).toDouble();
        EXPECT_EQ(brutto, 10);
        const qint64 zeilenVonB = auchAufenthalt ? 2 : 1;
        const QString vorher = stand();

        // Resets the header only. The lines A collected before B stored stay in the list, and it
        // is this outdated list that the store has to cope with.
        kopfFuellen();
        qint32 a = 0;
        const qsizetype gezeigt = antworten.shownTexts().size();
        const bool ok = RechnungGlobal().ReZuordnungen(false, a, false, true);
        const QStringList texte = antworten.shownTexts().mid(gezeigt);
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten WHERE IDRechnung = ?"), {b}),
                  zeilenVonB);
        EXPECT_EQ(feld(QStringLiteral("BetragBrutto"), b).toDouble(), brutto);
        EXPECT_EQ(zahl(QStringLiteral("SELECT IDRechnung FROM tbRechnungen_zu_Posten WHERE IDPostenRe = ?"),
                       {posten}),
                  b);
        // Nothing is left to invoice: the store is refused, the key stays 0 and the flag gives the
        // reason.
        if (auchAufenthalt) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(RechnungGlobal().ZeilenBereitsAbgerechnet);
            EXPECT_EQ(a, 0);
            EXPECT_EQ(stand(), vorher);
            ASSERT_EQ(texte.size(), 1);
            EXPECT_TRUE(texte.front().startsWith(QStringLiteral("Posten dieser Rechnung wurden bereits abgerechnet.")));
        } else {
            ASSERT_TRUE(ok) << texte.join(u'|').toStdString();
            EXPECT_FALSE(RechnungGlobal().ZeilenBereitsAbgerechnet);
            EXPECT_NE(a, b);
            EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten WHERE IDRechnung = ?"), {a}), 1);
            EXPECT_EQ(zahl(QStringLiteral("SELECT IDRechnung FROM tbRechnungen_zu_Posten WHERE IDBelegung = 12")), a);
            // The editor's list is cut down to what was stored, so A goes on working with the real
            // content of the invoice.
            EXPECT_EQ(RechnungsPositionen(), (std::vector<RechnungsPosition>{{12, 0}}));
            // The line left out is named, after the store, before any print.
            ASSERT_EQ(texte.size(), 1);
            EXPECT_TRUE(texte.front().startsWith(
                QStringLiteral("Folgende Posten wurden inzwischen an einem anderen Arbeitsplatz abgerechnet und "
                               "stehen deshalb nicht in diesem Beleg:\nPosten ")))
                << texte.front().toStdString();
        }
    }
}

// Two editors on one document: B stores its text while A's editor is open
// on the header as loaded before. A's store of another field keeps B's
// text; A's own text refuses the store with the field's label, and A's
// input stays in the editor.
TEST_F(BelegSpeichernZweiProzesse, KopfEinesAnderenArbeitsplatzes)
{
    steuer16();
    d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (1, 'Gast')"));
    Reservierung(12);
    const qint32 id = rechnung({{12, 0}}, false);
    clsRechnung& r = RechnungGlobal();
    r.RechnungsdatumZahlartFinden(id);
    RechnungsKopf& k = Rechnungskopf();
    k.txtReNummer = QString::number(id);
    k.txtReNummer_Eigen = r.Renummer_eigen;
    // A's baseline: the header as stored, with an empty text. B's change comes after it.
    r.KopfGezeigt(id, k);

    schliessen();
    for (const auto& p : ArbeitsplaetzeStarten(QStringLiteral("KindprozessBelegSpeichern.Kopf"), pfade.link,
                                               {{{QStringLiteral("KV_TEST_BELEG"), QString::number(id)},
                                                 {QStringLiteral("KV_TEST_TEXT"), QStringLiteral("Text von B")}}}))
        EXPECT_EQ(Wert(Ausgabe(*p), QStringLiteral("ok")), QStringLiteral("1"));
    oeffnen();
    ASSERT_EQ(feld(QStringLiteral("Re_TEXT1"), id).toString(), "Text von B");

    // Only A changes the date, so it is no conflict by itself. It is held back all the same, as
    // the text refuses the whole store, and the message names the text alone.
    k.txtDatumRechnung = QStringLiteral("10.03.2026");
    k.txtReText = QStringLiteral("Text von A");
    const QString vorher = stand();
    EXPECT_FALSE(r.ReDatenSpeichern(id));
    EXPECT_EQ(stand(), vorher);
    ASSERT_FALSE(antworten.shownTexts().isEmpty());
    EXPECT_TRUE(antworten.shownTexts().last().contains(QStringLiteral("die Sie hier auch geändert haben: Text.")))
        << antworten.shownTexts().last().toStdString();
    EXPECT_EQ(k.txtReText, "Text von A");
    EXPECT_EQ(k.txtDatumRechnung, "10.03.2026");

    // The empty text matches A's baseline again and no longer counts as A's change, so B's text is
    // kept and the date goes through. This works only because the refused store left the baseline
    // as it was; measured against B's text, the empty box would delete it.
    k.txtReText.clear();   // back to the text A loaded
    EXPECT_TRUE(r.ReDatenSpeichern(id));
    EXPECT_EQ(feld(QStringLiteral("Re_TEXT1"), id).toString(), "Text von B");
    EXPECT_EQ(feld(QStringLiteral("DatumRe"), id).toString(), "2026-03-10");
}

} // namespace
