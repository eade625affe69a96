// The printed body of a stored document: its lines, room subtotals, totals,
// discount, payments and payment plan, built from real database files.
#include "tests/invoices/Rechnungsfixture.h"

#include "common/Druckoptionen.h"
#include "common/Planfenster.h"
#include "common/Uhr.h"
#include "common/clsMWST.h"
#include "invoices/clsRechnungDetail.h"

namespace kv::test {
namespace {

const QChar LF(10);

// One reservation row with defaults that give round figures: 116.00 gross at 16 % is 100 net and
// 16 tax. Test cases set fields by designated initializers, which must follow the declaration
// order, so moving a field breaks their compilation.
struct Stay {
    int id = 1;
    int zimmer = 1;
    double preis = 116.00;
    int naechte = 2;
    // Counts adults and children together: gaeste = 3 with kinder = 1 is printed as "2 Erw./ 1
    // Kind".
    int gaeste = 2;
    int kinder = 0;
    // Either empty, the guest's own address 1, or another payer. Only a payer other than the guest
    // puts the guest's name on the printed body.
    QVariant rechnungAn{};         // billing address
    QVariant nummer{};             // BelegNummer_eigen
    QVariant fruehstueck = true, mittag{}, abend{};
    QDate von = QDate(2004, 3, 1);
};

class Koerpertest : public Rechnungstest {
protected:
    // Stops the clock at 01.03.2004, the date dokument() gives the document, so printed due dates
    // can be compared as fixed text.
    void SetUp() override
    {
        Rechnungstest::SetUp();
        UhrStellen(QDateTime(QDate(2004, 3, 1), QTime(9, 0)));
        d().execute(QStringLiteral("INSERT INTO tblParameter (Satz, F2) VALUES ('Beschriftungen', 'Zimmer')"));
        d().execute(QStringLiteral("INSERT INTO tblParameter (Satz, F1, F2) VALUES ('Belegungsarten', 'Reservierung', 'Angebot')"));
        zimmer(1, QStringLiteral("1"));
        zimmer(2, QStringLiteral("2"));
        adresse(1, QStringLiteral("Gast"), QStringLiteral("Anna"));
        adresse(2, QStringLiteral("Zahler"), QStringLiteral("Bert"));
        // The key of each rate equals its percentage, so the number passed to item() serves as
        // both. 16 is the only default rate, and it is the one the tests expect on the room lines.
        steuer(16, 16, true);
        steuer(19, 19, false);
        steuer(7, 7, false);
        Prog().Waehrungstext = QStringLiteral("€");
        // The options are global and tests change them, so they are reset to their defaults before
        // the switches are set. The switches are the texts "Ja" and "Nein", not booleans.
        Druckoptionensatz& o = AktuelleDruckoptionen();
        o = Druckoptionensatz{};
        for (QString* t : {&o.MitGaestezahl, &o.Zimmerbemerkung, &o.Zwischen, &o.Gastname, &o.TextMitFruehstueck,
                           &o.Saisonaufteilung, &o.Artikel_Bemerkung, &o.TextZimmerNummer, &o.Zahlung,
                           &o.DatumZusatzposten})
            *t = QStringLiteral("Ja");
        o.Keine_MWST = o.Blockbez = QStringLiteral("Nein");
        o.WortUebernachtung = QStringLiteral("Übernachtung");
        o.WortUebernachtungen = QStringLiteral("Übernachtungen");
        // Both calls return references to global flags. They start as false so that a body is
        // built without the settle dialog unless a test asks for it.
        DruckIstRechnung() = NachDruckBezahlen() = false;
        AbrechnenAufrufe().clear();
    }
    void TearDown() override
    {
        UhrStellen(QDateTime());
        // Tests install lambdas that capture their own local variables by reference. Left in
        // place, such a lambda would be called by a later test after those variables are gone.
        PlanFenster().Abrechnen = nullptr;
        Rechnungstest::TearDown();
    }

public:
    // The helpers from here on are public because the lambdas in TotalsTable call them through a
    // Koerpertest reference. A test class derived from this one could not reach protected members
    // that way.
    void zimmer(int nr, const QString& neu, QVariant bem = {}, QVariant kat = {})
    {
        d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, Bemerkungen, katBlockBuchung) "
                                   "VALUES (?, ?, ?, ?)"),
                    {nr, neu, bem, kat});
    }
    void adresse(int id, const QString& name, QVariant vorname)
    {
        d().execute(QStringLiteral("INSERT INTO Address (ID, LastName, FirstName, City) VALUES (?, ?, ?, 'Ort')"),
                    {id, name, vorname});
    }
    // A rate valid from 2000 on; `bis` ends it.
    void steuer(int id, double satz, bool standard, QVariant bis = {})
    {
        d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, GUeltigseit, "
                                   "GUeltigBis, Standard) VALUES (?, ?, ?, ?, ?)"),
                    {id, satz, QDate(2000, 1, 1), bis, standard});
    }
    // Writes the reservation for guest 1, with the departure as arrival plus nights and the
    // nightly price as total divided by nights: 116 over 2 nights is stored as 58. The number of
    // nights must therefore not be 0.
    void stay(const Stay& s)
    {
        d().execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, Belegungsart, "
                                   "IDAdressRechnung, Preis, PreisProNacht, AnzahlÜbernachtungen, AnzahlGäste, "
                                   "Anz_Kinder, BelegNummer_eigen, Frühstück, Mittag, Abendessen, Zahlart) "
                                   "VALUES (?, ?, ?, ?, 1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Bar')"),
                    {s.id, s.zimmer, s.von, s.von.addDays(s.naechte), QStringLiteral("K%1").arg(s.id), s.rechnungAn,
                     s.preis, s.preis / s.naechte, s.naechte, s.gaeste, s.kinder, s.nummer, s.fruehstueck, s.mittag,
                     s.abend});
    }
    // Stores an item dated 02.03.2004 and returns its row id, which Zeile() takes as third
    // argument to put the item on the document. An anteil of "Y" marks the item as a share of the
    // overnight stay.
    qint64 item(int belegung, const QString& artikel, double menge, double preis, int schluessel,
                QVariant bemerkung = {}, QVariant anteil = {})
    {
        d().execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, IDSteuerschlüssel, "
                                   "BemerkungPo, DatumPo, IST_Belegung, KeinDatum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                    {belegung, artikel, menge, preis, schluessel, bemerkung, QDate(2004, 3, 2), anteil});
        // Has to follow the insert directly, since a further insert on this connection would
        // change the id.
        return d().lastInsertId();
    }
    // Document 1 dated 01.03.2004 with its header values.
    void dokument(const QString& felder = QString(), const db::Params& werte = {})
    {
        d().execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IDAdresseRe, DatumRe, IST_Rechnung, Anzahlung) "
                                   "VALUES (1, 1, ?, 'R', 'N')"),
                    {QDate(2004, 3, 1)});
        // The update runs after the insert so that a test can also replace a value set above, as
        // PaymentPlan does with Anzahlung. The text goes into the statement as it stands, and its
        // placeholders are filled from werte.
        if (!felder.isEmpty())
            d().execute(QStringLiteral("UPDATE tbRechnungen SET ") + felder + QStringLiteral(" WHERE ReNummer = 1"), werte);
    }
    // An empty belegung books the payment on document 1 as a whole instead of on one reservation.
    void zahlung(QVariant belegung, double betrag, const QString& art = QStringLiteral("Bar"))
    {
        d().execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, IdBelegung, ZahlDatum, Betrag, Zahlart) "
                                   "VALUES (1, ?, ?, ?, ?)"),
                    {belegung, QDate(2004, 3, 2), betrag, art});
    }

    // Returns the joined reservation numbers. The lines themselves are left in DetailZeilen(),
    // where the helpers below read them.
    QString bauen() { return clsRechnungDetail().Reservierungsdetail(1); }

    // The kinds of all lines, "-" for an empty record.
    static QString arten()
    {
        QString s;
        for (const DetailZeile& z : DetailZeilen())
            s += z.Zeilenart.isEmpty() ? QStringLiteral("-") : z.Zeilenart;
        return s;
    }
    // Finds a line by kind, where nach is the number of matching lines to skip: 0 gives the first,
    // 1 the second. The result refers into the global list, so read it before the next build.
    static const DetailZeile& erste(const QString& art, int nach = 0)
    {
        const auto& z = DetailZeilen();
        for (std::size_t i = 0; i < z.size(); ++i)
            if (z[i].Zeilenart == art && nach-- == 0)
                return z[i];
        // A miss is recorded as a failure but still yields an empty line, so the remaining
        // expectations of the test run instead of reading past the list.
        static DetailZeile keine;
        ADD_FAILURE() << "no line " << art.toStdString();
        return keine;
    }
    // The "A" lines as caption | amount text.
    static QStringList zahlzeilen()
    {
        QStringList l;
        for (const DetailZeile& z : DetailZeilen())
            if (z.Zeilenart == QLatin1String("A"))
                l << z.Artikel + QLatin1Char('|') + z.BelegtVon;
        return l;
    }
};

TEST_F(Koerpertest, TwoRoomsGiveSubtotalsAndTheReservationNumbers)
{
    stay({.id = 1, .zimmer = 1, .preis = 100, .nummer = QStringLiteral("B-1")});
    stay({.id = 2, .zimmer = 2, .preis = 16, .nummer = QStringLiteral("B-2")});
    dokument();
    Zeile(1, 1);
    Zeile(1, 2);
    EXPECT_EQ(bauen(), QStringLiteral("B-1, B-2"));
    // Each room gives its heading, its stay and its subtotal, then the totals follow once for the
    // document.
    EXPECT_EQ(arten(), QStringLiteral("UBWUBWINMO"));
    EXPECT_EQ(erste(QStringLiteral("W")).Artikel, QStringLiteral("Summe für Zimmer 1"));
    EXPECT_DOUBLE_EQ(erste(QStringLiteral("W")).Gesamtpreis, 100);
    EXPECT_EQ(erste(QStringLiteral("W"), 1).Artikel, QStringLiteral("Summe für Zimmer 2"));
    EXPECT_DOUBLE_EQ(erste(QStringLiteral("W"), 1).Gesamtpreis, 16);
    const DetailZeile& b = erste(QStringLiteral("B"));
    EXPECT_EQ(b.BelegtVon, QStringLiteral("01.03.2004"));
    EXPECT_EQ(b.BelegtBis, QStringLiteral("03.03.2004"));
    // The price per night: 100 for 2 nights.
    EXPECT_DOUBLE_EQ(b.Einzelpreis, 50);
    EXPECT_DOUBLE_EQ(b.Menge, 2);
    EXPECT_DOUBLE_EQ(b.MwSt, 16);
    EXPECT_EQ(b.Ist_Reservierung, QStringLiteral("Y"));
    EXPECT_EQ(erste(QStringLiteral("U")).Artikel, QStringLiteral("Übernachtungen mit Frühstück"));
    EXPECT_DOUBLE_EQ(erste(QStringLiteral("O")).Gesamtpreis, 116);
}

TEST_F(Koerpertest, DescriptionTexts)
{
    // The expected texts are compared with the heading line only: gaeste with AnzahlGaeste,
    // mahlzeit with Fruehstueck, which holds the wording for the other meals too, and raum with
    // ZimBemerkung. Breakfast is on by default, so a case that adds only the evening meal expects
    // "mit Halbpension".
    struct Fall {
        const char* name;
        Stay s;
        // Runs after SetUp(), which would otherwise reset the options changed here, and before the
        // body is built.
        std::function<void()> vorher;
        QString gaeste, gastVorname, mahlzeit, raum;
    } const faelle[] = {
        {"children and a payer", {.gaeste = 3, .kinder = 1, .rechnungAn = 2, .mittag = false, .abend = true}, [] {},
         QString(LF) + "Gästezahl: 2 Erw./ 1 Kind", QString(LF) + "Gast: Anna ", "mit Halbpension", "Zimmer 1"},
        {"two children, the guest pays", {.gaeste = 4, .kinder = 2, .rechnungAn = 1}, [] {},
         QString(LF) + "Gästezahl: 2 Erw./ 2 Kinder", "", "mit Frühstück", "Zimmer 1"},
        {"block category and room remark", {.zimmer = 3}, [] { AktuelleDruckoptionen().Blockbez = "Ja"; },
         QString(LF) + "Gästezahl: 2" + LF + "Gruppe", "", "mit Frühstück", "Zimmer 3 (Seeblick)"},
        {"offer shows the remark alone", {.zimmer = 3, .fruehstueck = false, .mittag = true, .abend = false},
         [] { Rechnungskopf().Ist_Angebot = true; }, QString(LF) + "Gästezahl: 2", "", "mit Mittagessen", "Seeblick"},
        {"options off", {.zimmer = 3, .rechnungAn = 2},
         [] {
             Druckoptionensatz& o = AktuelleDruckoptionen();
             o.MitGaestezahl = o.Gastname = o.TextMitFruehstueck = o.TextZimmerNummer = o.Zimmerbemerkung = "Nein";
         },
         "", "", "", ""},
    };
    bool erster = true;
    for (const Fall& f : faelle) {
        // Each case inserts reservation 1 and document 1 anew and must not see the rows of the
        // case before. The framework itself does the set-up for the first case and the teardown
        // for the last.
        if (!erster) {
            TearDown();
            SetUp();
        }
        erster = false;
        // Room 3 is the one room with a remark and a block category. The other cases stay in room
        // 1, which has neither.
        if (f.s.zimmer == 3)
            zimmer(3, QStringLiteral("3"), QStringLiteral("Seeblick"), QStringLiteral("Gruppe"));
        f.vorher();
        stay(f.s);
        dokument();
        Zeile(1, 1);
        bauen();
        const DetailZeile& u = erste(QStringLiteral("U"));
        EXPECT_EQ(u.AnzahlGaeste, f.gaeste) << f.name;
        EXPECT_EQ(u.GastVorname, f.gastVorname) << f.name;
        EXPECT_EQ(u.Fruehstueck, f.mahlzeit) << f.name;
        EXPECT_EQ(u.ZimBemerkung, f.raum) << f.name;
    }
}

TEST_F(Koerpertest, SeasonParts)
{
    // The two seasons share 1 August as end and start, and that night counts for the later one.
    // Only the default price of 50 and the main season price of 80 are set, so nights in the
    // Nebensaison cost 50.
    const auto saisonen = [this] {
        d().execute(QStringLiteral("INSERT INTO tbSaisonzeiten (Saisonbezeichnung, Start, Ende) VALUES "
                                   "('Hauptsaison', ?, ?), ('Nebensaison', ?, ?)"),
                    {QDate(2026, 7, 1), QDate(2026, 8, 1), QDate(2026, 8, 1), QDate(2026, 9, 1)});
        d().execute(QStringLiteral("UPDATE tbZimmernummern SET PreisDefault = 50, PreisHauptsaison = 80 "
                                   "WHERE Zimmernummer = 1"));
    };
    // Four nights from 30 July are 2 x 80 + 2 x 50 = 260. A stored price of 260 is therefore split
    // into two season lines and their sum, while 250 counts as set by hand and stays one line of
    // 250 / 4 = 62.50 without a season name.
    struct Fall {
        const char* name;
        Stay s;
        QString option;
        QString arten;
        QString artikelB;
        double einzelB;
    } const faelle[] = {
        {"two seasons at the computed price", {.preis = 260, .naechte = 4, .von = QDate(2026, 7, 30)}, "Ja", "UBBK",
         "Hauptsaison", 80},
        {"priced by hand", {.preis = 250, .naechte = 4, .von = QDate(2026, 7, 30)}, "Ja", "UB", "", 62.5},
        {"one season", {.preis = 160, .naechte = 2, .von = QDate(2026, 7, 10)}, "Ja", "UB", "Hauptsaison", 80},
        {"split not printed", {.preis = 160, .naechte = 2, .von = QDate(2026, 7, 10)}, "Nein", "UB", "", 80},
    };
    bool erster = true;
    for (const Fall& f : faelle) {
        if (!erster) {
            TearDown();
            SetUp();
        }
        erster = false;
        // Comes after the repeated set-up, because the prices are written to the room row that
        // SetUp() inserts.
        saisonen();
        AktuelleDruckoptionen().Saisonaufteilung = f.option;
        stay(f.s);
        dokument();
        Zeile(1, 1);
        bauen();
        // Taking one character more than expected proves that the first total follows at once,
        // with no further stay line and no room subtotal for a single room.
        EXPECT_EQ(arten().left(f.arten.size() + 1), f.arten + QStringLiteral("I")) << f.name;
        EXPECT_EQ(erste(QStringLiteral("B")).Artikel, f.artikelB) << f.name;
        EXPECT_DOUBLE_EQ(erste(QStringLiteral("B")).Einzelpreis, f.einzelB) << f.name;
        // The split changes only the presentation: the amount due is the stored price of the stay
        // in all cases.
        EXPECT_DOUBLE_EQ(erste(QStringLiteral("O")).Gesamtpreis, f.s.preis) << f.name;
        if (f.arten == QLatin1String("UBBK")) {
            const DetailZeile& neben = erste(QStringLiteral("B"), 1);
            EXPECT_EQ(neben.Artikel, QStringLiteral("Nebensaison"));
            EXPECT_DOUBLE_EQ(neben.Menge, 2);
            EXPECT_DOUBLE_EQ(neben.Gesamtpreis, 100);
            EXPECT_EQ(erste(QStringLiteral("K")).Artikel, QStringLiteral("Gesamtsumme Übernachtungen"));
        }
    }
}

TEST_F(Koerpertest, ItemLines)
{
    stay({.id = 1, .preis = 100});
    steuer(15, 15, false, QDate(2003, 12, 31));  // expired, no successor
    dokument();
    Zeile(1, 1);
    // The remark gets a line of its own after the item. Its leading blanks are kept, while
    // trailing blanks and the line break are dropped.
    Zeile(1, 0, item(1, QStringLiteral("Getränke"), 2, 4.5, 19, QStringLiteral("  Cola  \r\n")));
    Zeile(1, 0, item(1, QStringLiteral("Gratis"), 3, 0, 19));
    Zeile(1, 0, item(1, QStringLiteral("Alt"), 1, 10, 15));
    // A remark of blanks only gives no remark line, so this item adds a single "Z".
    Zeile(1, 0, item(1, QStringLiteral("Altwein"), 1, 20, 15, QStringLiteral("   ")));
    // As a share of the stay, this item is printed like one: a heading followed by a line without
    // article text, which makes "UZ" in the expected kinds.
    Zeile(1, 0, item(1, QStringLiteral("Übernachtungen"), 1, 30, 16, {}, QStringLiteral("Y")));
    bauen();
    // one warning for each item whose rate has expired
    EXPECT_EQ(antworten.shownTexts(),
              QStringList(2, QStringLiteral("Achtung!! Es wurde kein gültiger Steuersatz gefunden. Bitte überprüfen "
                                            "Sie die Einstellungen der Mehrwertsteuer.")));
    EXPECT_EQ(arten().left(10), QStringLiteral("UBZCZZZUZI"));
    const DetailZeile& getraenke = erste(QStringLiteral("Z"));
    EXPECT_EQ(getraenke.BelegtVon, QStringLiteral("02.03.2004"));
    EXPECT_DOUBLE_EQ(getraenke.Gesamtpreis, 9);
    EXPECT_DOUBLE_EQ(getraenke.MwSt, 19);
    EXPECT_EQ(getraenke.Ist_Reservierung, QStringLiteral("N"));
    EXPECT_EQ(erste(QStringLiteral("C")).ZimBemerkung, QStringLiteral("  Cola"));
    const DetailZeile& gratis = erste(QStringLiteral("Z"), 1);
    // An item with price 0 is printed without quantity, rate and date, although 3 pieces and a
    // date are stored.
    EXPECT_EQ(gratis.Menge, 0);
    EXPECT_EQ(gratis.MwSt, 0);
    EXPECT_TRUE(gratis.BelegtVon.isEmpty());
    EXPECT_DOUBLE_EQ(erste(QStringLiteral("Z"), 2).MwSt, 15);  // the stored rate
    const DetailZeile& anteil = erste(QStringLiteral("Z"), 4);
    EXPECT_TRUE(anteil.Artikel.isEmpty());
    EXPECT_EQ(anteil.BelegtVon, QStringLiteral("01.03.2004"));  // the document's first arrival
    EXPECT_EQ(anteil.Ist_Reservierung, QStringLiteral("Y"));
    // Quantity 1 gives the singular word, even though the item is stored under the plural.
    EXPECT_EQ(erste(QStringLiteral("U"), 1).Artikel, QStringLiteral("Übernachtung mit Frühstück"));
    // The quantity is included, as in 2 x 4.50 = 9 for the drinks. The free item adds nothing, and
    // the items with an expired rate still count in full.
    EXPECT_EQ(erste(QStringLiteral("I")).Gesamtpreis, 100 + 9 + 10 + 20 + 30);
}

TEST_F(Koerpertest, ItemOfAnotherRoomGetsASubtotalWithoutCaption)
{
    stay({.id = 1, .zimmer = 1, .preis = 100});
    stay({.id = 2, .zimmer = 2, .preis = 50});
    dokument();
    Zeile(1, 1);
    // Reservation 2 has no line of its own on this document, only this item. The change of room
    // closes room 1 with a subtotal.
    Zeile(1, 0, item(2, QStringLiteral("Getränke"), 1, 5, 19));
    bauen();
    EXPECT_EQ(erste(QStringLiteral("W")).Artikel, QStringLiteral("Summe für 1"));
    EXPECT_EQ(erste(QStringLiteral("W"), 1).Artikel, QStringLiteral("Summe für Zimmer 2"));
    // Only the item counts here. The 50 of reservation 2 is not on the document.
    EXPECT_DOUBLE_EQ(erste(QStringLiteral("W"), 1).Gesamtpreis, 5);
}

TEST_F(Koerpertest, LineAmountsAreWholeCents)
{
    stay({.id = 1});
    dokument();
    Zeile(1, 0, item(1, QStringLiteral("a"), 3, 0.095, 19));
    Zeile(1, 0, item(1, QStringLiteral("b"), -3, 0.095, 19));
    bauen();
    // 3 x 0.095 is 0.285 and becomes 0.29. The negative line below must give the same amount with
    // a minus sign, so halves are rounded away from zero and a credit cancels its charge exactly.
    EXPECT_DOUBLE_EQ(erste(QStringLiteral("Z")).Gesamtpreis, 0.29);
    EXPECT_DOUBLE_EQ(erste(QStringLiteral("Z"), 1).Gesamtpreis, -0.29);
}

// Each row: the body's total lines, the stored total, and the totals function
// agreeing with the body.
TEST_F(Koerpertest, TotalsTable)
{
    struct Fall {
        const char* name;
        std::function<void(Koerpertest&)> anlegen;
        QString felder;
        db::Params werte;
        QString arten;  // kinds from the first total line on
        double I, N;
        // Net and tax for each rate, highest rate first. Both are taken after the discount,
        // whereas N is the net before it.
        std::vector<std::pair<double, double>> M;
        // G is the tax over all rates and is printed only when there is more than one; 0 means
        // that no such line is expected. O is the amount to pay.
        double G, O;
    };
    const auto posten = [](std::vector<std::pair<double, int>> p) {
        // The list is captured by value because the returned function is called long after
        // posten() has ended.
        return [p](Koerpertest& t) {
            for (auto [betrag, satz] : p)
                t.Zeile(1, 0, t.item(1, QStringLiteral("x"), 1, betrag, satz));
        };
    };
    // A fixed discount is taken from the net: 100 - 10 = 90, plus 14.40 tax, is 104.40. For the
    // first percentage case, 181.25 net less 18.13 leaves 163.12 = 142.94 + 20.18, and with 28.57
    // tax the total is 191.69, not the 191.70 that 90 % of 213 would give. Skonto leaves the total
    // at 116, since it is only an offer for early payment.
    const std::vector<Fall> faelle = {
        {"one rate", [](Koerpertest& t) { t.Zeile(1, 1); }, {}, {}, "INMO", 116, 100, {{100, 16}}, 0, 116},
        {"hundred small lines",
         [](Koerpertest& t) {
             // Shows that tax is taken from the sum of a rate: 10.00 / 1.19 is 8.40. Rounding each
             // line first would give 100 x 0.08 = 8.00 net.
             for (int i = 0; i < 100; ++i)
                 t.Zeile(1, 0, t.item(1, QStringLiteral("x"), 1, 0.10, 19));
         },
         {}, {}, "INMO", 10, 8.40, {{8.40, 1.60}}, 0, 10},
        {"two rates", posten({{10.00, 19}, {10.03, 7}}), {}, {}, "INMMGO", 20.03, 17.77, {{8.40, 1.60}, {9.37, 0.66}},
         2.26, 20.03},
        {"credit item", posten({{100, 19}, {-20, 19}}), {}, {}, "INMO", 80, 67.23, {{67.23, 12.77}}, 0, 80},
        {"percentage", posten({{189, 19}, {24, 7}}), "Rabatt_Proz = 10, Rabatt_Bezeichnung = 'Rabatt'", {},
         "WINREMMGO", 213, 181.25, {{142.94, 27.16}, {20.18, 1.41}}, 28.57, 191.69},
        {"amount", [](Koerpertest& t) { t.Zeile(1, 1); }, "Rabatt_Betrag = 10, Rabatt_Bezeichnung = 'Nachlass'", {},
         "WINREMO", 116, 100, {{90, 14.40}}, 0, 104.40},
        // one rounding per printed amount (worked out by hand in BelegsummenTest)
        {"percentage mixed rates", posten({{144, 19}, {28.50, 7}}), "Rabatt_Proz = 10, Rabatt_Bezeichnung = 'Rabatt'",
         {}, "WINREMMGO", 172.50, 147.64, {{108.91, 20.69}, {23.97, 1.68}}, 22.37, 155.25},
        {"amount mixed rates", posten({{480, 19}, {142.50, 7}}),
         "Rabatt_Betrag = 20, Rabatt_Bezeichnung = 'Nachlass'", {}, "WINREMMGO", 622.50, 536.54,
         {{388.33, 73.78}, {128.21, 8.98}}, 82.76, 599.30},
        {"skonto", [](Koerpertest& t) { t.Zeile(1, 1); }, "Skonto_Proz = 2", {}, "WINMO--SX", 116, 100, {{100, 16}}, 0,
         116},
        {"no priced line", [](Koerpertest&) {}, {}, {}, "INO-", 0, 0, {}, 0, 0},
    };
    bool erster = true;
    for (const Fall& f : faelle) {
        if (!erster) {
            TearDown();
            SetUp();
        }
        erster = false;
        // The reservation exists in each case but counts only if the case adds a line for it, so
        // "no priced line" expects a total of 0.
        stay({.id = 1});
        dokument(f.felder, f.werte);
        f.anlegen(*this);
        // printed as an invoice with the payment booked after printing: the
        // settle dialog is offered the same total
        std::vector<double> angeboten;
        // Only records the offered amount and books nothing, so no payment lines get into the
        // expected kinds.
        PlanFenster().Abrechnen = [&](const AbrechnenAufruf& a) { angeboten.push_back(a.dblSummeVergl); };
        DruckIstRechnung() = NachDruckBezahlen() = true;
        bauen();
        // Also proves that the dialog is offered exactly once per build.
        EXPECT_EQ(angeboten, std::vector<double>({f.O})) << f.name;
        const auto& z = DetailZeilen();
        std::size_t i = 0;
        // Stops at the first total line. With a discount or Skonto a subtotal stands directly
        // before it, and the search then stops at that subtotal, so those cases begin with "W".
        while (i < z.size() && z[i].Zeilenart != QLatin1String("I") &&
               !(z[i].Zeilenart == QLatin1String("W") && i + 1 < z.size() && z[i + 1].Zeilenart == QLatin1String("I")))
            ++i;
        EXPECT_EQ(arten().mid(int(i)), f.arten) << f.name;
        EXPECT_DOUBLE_EQ(erste(QStringLiteral("I")).Gesamtpreis, f.I) << f.name;
        EXPECT_DOUBLE_EQ(erste(QStringLiteral("N")).Einzelpreis, f.N) << f.name;
        for (std::size_t j = 0; j < f.M.size(); ++j) {
            EXPECT_DOUBLE_EQ(erste(QStringLiteral("M"), int(j)).Menge, f.M[j].first) << f.name;
            EXPECT_DOUBLE_EQ(erste(QStringLiteral("M"), int(j)).Einzelpreis, f.M[j].second) << f.name;
        }
        // Looking for the line in a case with one rate would itself be reported as a failure.
        if (f.G != 0) {
            EXPECT_DOUBLE_EQ(erste(QStringLiteral("G")).Einzelpreis, f.G) << f.name;
        }
        EXPECT_DOUBLE_EQ(erste(QStringLiteral("O")).Gesamtpreis, f.O) << f.name;
        // Read in cents and divided afterwards, so that 104.40 comes through a whole number as
        // 10440 without losing its fraction.
        EXPECT_DOUBLE_EQ(zahl(QStringLiteral("SELECT BetragBrutto * 100 FROM tbRechnungen WHERE ReNummer = 1")) / 100.0,
                         f.O)
            << f.name;
        EXPECT_DOUBLE_EQ(RechnungGlobal().RechBrutto, f.O) << f.name;
        // a run releases the VAT object
        EXPECT_EQ(Prog().MWSTGlobal, nullptr) << f.name;
        // BelegSummen() is called with the document number alone and must reach the same total and
        // tax as the printed body. A change to the rounding in one of them shows up here.
        const Belegsummen s = BelegSummen(1);
        EXPECT_DOUBLE_EQ(s.Gesamt, f.O) << f.name;
        EXPECT_DOUBLE_EQ(s.MwStGesamt, RechnungGlobal().RechMWST) << f.name;
    }
}

TEST_F(Koerpertest, DiscountLinesAndEditorTotals)
{
    stay({.id = 1});
    dokument(QStringLiteral("Rabatt_Proz = 10, Rabatt_Bezeichnung = 'Rabatt'"));
    Zeile(1, 1);
    bauen();
    const DetailZeile& r = erste(QStringLiteral("R"));
    EXPECT_EQ(r.BelegtVon, QStringLiteral("10,00 % Rabatt"));
    EXPECT_DOUBLE_EQ(r.Einzelpreis, -10);
    // The discount of 10 on the net of 100 together with its 16 % tax: 11.60, which is also 116 -
    // 104.40.
    EXPECT_DOUBLE_EQ(r.Gesamtpreis, -11.60);
    EXPECT_DOUBLE_EQ(erste(QStringLiteral("E")).Einzelpreis, 90);
    EXPECT_EQ(erste(QStringLiteral("M")).BelegtVon, QStringLiteral("16% MwSt"));
    EXPECT_EQ(Rechnungskopf().txtMWST, QStringLiteral("14,40"));
    EXPECT_EQ(Rechnungskopf().txtBrutto, QStringLiteral("104,40"));
    EXPECT_EQ(Rechnungskopf().txtNetto, QStringLiteral("90,00"));

    TearDown();
    SetUp();
    // Set after the second SetUp(). Ten days from 01.03.2004 give the 11.03.2004 expected below.
    RechnungGlobal().ZahlungszielSkonto = 10;
    stay({.id = 1});
    dokument(QStringLiteral("Skonto_Proz = 2"));
    Zeile(1, 1);
    bauen();
    const DetailZeile& s = erste(QStringLiteral("S"));
    EXPECT_EQ(s.Artikel, QStringLiteral("Bei Zahlung bis zum 11.03.2004"));
    EXPECT_EQ(s.BelegtVon, QStringLiteral("2,0% Skonto"));
    // 2 % of the gross 116 is 2.32, which leaves 113.68. The header total checked below stays at
    // 116,00.
    EXPECT_DOUBLE_EQ(s.Einzelpreis, -2.32);
    EXPECT_DOUBLE_EQ(erste(QStringLiteral("X")).Einzelpreis, 113.68);
    EXPECT_EQ(Rechnungskopf().txtBrutto, QStringLiteral("116,00"));
}

TEST_F(Koerpertest, PaymentLines)
{
    stay({.id = 1, .zimmer = 1, .preis = 116});
    dokument();
    Zeile(1, 1);
    zahlung(1, 50);
    bauen();
    // A single payment on a one-room document names neither the room nor a sum of payments; the
    // rest is 116 - 50 = 66.
    EXPECT_EQ(zahlzeilen(), QStringList({"Zahlungen:|", "Bar|€ 50,00 am 02.03.2004", "noch zu zahlen:|€ 66,00"}));
    const auto& z = DetailZeilen();
    const auto kopf = std::find_if(z.begin(), z.end(), [](const DetailZeile& l) { return l.Artikel == "Zahlungen:"; });
    // Guards the step back to the preceding line, which would leave the list if the payments stood
    // first.
    ASSERT_NE(kopf, z.begin());
    EXPECT_TRUE((kopf - 1)->Zeilenart.isEmpty());  // a blank line before them

    TearDown();
    SetUp();
    stay({.id = 1, .zimmer = 1, .preis = 100});
    stay({.id = 2, .zimmer = 2, .preis = 16});
    dokument();
    Zeile(1, 1);
    Zeile(1, 2);
    zahlung(2, 50);
    zahlung({}, 20);  // booked on the document without a reservation
    bauen();
    // With two rooms a payment names the room of its reservation, and one without a reservation
    // shows just its method. Two payments also bring the sum line: 50 + 20 = 70, leaving 116 - 70
    // = 46.
    EXPECT_EQ(zahlzeilen(), QStringList({"Zahlungen:|", "Zimmer: 2 (Bar)|€ 50,00 am 02.03.2004", "Bar|€ 20,00 am 02.03.2004",
                                         "Summe Zahlungen:|€ 70,00", "noch zu zahlen:|€ 46,00"}));

    TearDown();
    SetUp();
    AktuelleDruckoptionen().Zahlung = QStringLiteral("Nein");
    stay({.id = 1});
    dokument();
    Zeile(1, 1);
    zahlung(1, 50);
    bauen();
    EXPECT_TRUE(zahlzeilen().isEmpty());
}

TEST_F(Koerpertest, PaymentPlan)
{
    // Sets a deposit of 30 % due after 7 days and lets the caller choose the days for the full
    // amount. The terms are set before the build, which reads them for the plan lines.
    const auto plan = [this](int zielTage) {
        RechnungGlobal().AnzProzentnR = 30;
        RechnungGlobal().AnzahlungnR = 7;
        RechnungGlobal().ZahlungsZielnR = zielTage;
        stay({.id = 1, .preis = 1000});
        dokument(QStringLiteral("Anzahlung = 'Y', Anz_Vor_Reise = 'N'"));
        Zeile(1, 1);
        bauen();
        return zahlzeilen();
    };
    // 30 % of 1000 is 300, due on 01.03. plus 7 days; the remaining 700 is due 30 days after
    // 01.03.
    EXPECT_EQ(plan(30), QStringList({"Bitte zahlen Sie die Rechnungssumme wie folgt:|",
                                     "Anzahlung:   |€  300,00 bis zum 08.03.2004",
                                     "Restzahlung: |€  700,00 bis zum 31.03.2004"}));
    TearDown();
    SetUp();
    // Five days for the full amount end before the 7 days of the deposit, so one payment of the
    // whole sum is asked for at once.
    EXPECT_EQ(plan(5), QStringList({"Bitte zahlen Sie die Rechnungssumme wie folgt:|", "Gesamtzahlung|€  1.000,00 sofort"}));
    EXPECT_TRUE(DetailZeilen().back().Zeilenart.isEmpty());  // the rest line emptied
}

TEST_F(Koerpertest, AFailureIsShownAndKeepsTheStoredTotal)
{
    stay({.id = 1, .nummer = QStringLiteral("B-1")});
    stay({.id = 2, .zimmer = 2});
    // stay() takes a number and cannot store an empty price, so it is removed afterwards. The
    // build gets through reservation 1 and fails at reservation 2.
    d().execute(QStringLiteral("UPDATE tblBelegung SET Preis = NULL WHERE ID = 2"));
    dokument(QStringLiteral("BetragBrutto = 55"));
    Zeile(1, 1);
    Zeile(1, 2);
    // Creates the VAT object beforehand, so that the null check at the end proves a release on the
    // failure path too.
    MWSTGlobal();
    EXPECT_EQ(bauen(), QStringLiteral("B-1"));
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text, QStringLiteral("Unzulässige Verwendung von Null (Preis)"));
    EXPECT_EQ(antworten.shown().at(0).style.icon, MsgIcon::Information);
    EXPECT_EQ(antworten.shown().at(0).caption, std::optional<QString>(QStringLiteral("Gasthof Test")));
    // The new total must not be written after a failure; 55 matches none of the amounts here, so
    // an overwrite would be noticed.
    EXPECT_EQ(zahl(QStringLiteral("SELECT BetragBrutto FROM tbRechnungen WHERE ReNummer = 1")), 55);
    EXPECT_EQ(arten().left(2), QStringLiteral("UB"));  // what was built stays
    EXPECT_EQ(Prog().MWSTGlobal, nullptr);
}

TEST_F(Koerpertest, SettleDialogOnlyWhileAnInvoiceIsPrintedWithItsFlag)
{
    std::vector<AbrechnenAufruf> aufrufe;
    // Books the payment while the build is still running, as a user would in the dialog. The last
    // check depends on the payments being read after this call.
    PlanFenster().Abrechnen = [&](const AbrechnenAufruf& a) {
        aufrufe.push_back(a);
        zahlung(1, 116, QStringLiteral("EC"));
    };
    stay({.id = 1});
    dokument();
    Zeile(1, 1);
    // The reservation handed to the dialog comes from this header text, checked below as
    // IDBelegung.
    Rechnungskopf().txtIDBelegung = QStringLiteral("1");
    // Tries each flag without the other. Neither alone may open the dialog, and as no payment is
    // booked here, the last build starts with the full 116 open.
    for (auto [rechnung, bezahlen] : {std::pair{false, true}, std::pair{true, false}}) {
        DruckIstRechnung() = rechnung;
        NachDruckBezahlen() = bezahlen;
        bauen();
    }
    EXPECT_TRUE(aufrufe.empty());
    DruckIstRechnung() = NachDruckBezahlen() = true;
    bauen();
    // Must be fatal, since the lines below read the first entry.
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe[0].idRechnung, 1);
    EXPECT_EQ(aufrufe[0].IDBelegung, 1);
    EXPECT_DOUBLE_EQ(aufrufe[0].dblSummeVergl, 116);
    // the payment booked in the dialog is on the same body, nothing open
    EXPECT_EQ(zahlzeilen(), QStringList({"Zahlungen:|", "EC|€ 116,00 am 02.03.2004"}));
}

} // namespace
} // namespace kv::test
