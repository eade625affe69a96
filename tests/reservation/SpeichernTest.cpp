// Saving a reservation: the own number, the short key, the write with its
// binding tests, and the editor's save in the order of its checks.
#include "reservation/Belegnummer.h"
#include "reservation/Schluesselmodell.h"
#include "reservation/Speichern.h"
#include "reservation/Speicherpruefung.h"
#include "platform/PasteRules.h"
#include "tests/reservation/Editorfixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <sqlite3.h>
#include <functional>

using namespace kv;

namespace {

QDate speicherTag(int t, int m, int j = 2026) { return QDate(j, m, t); }

class Speichern : public Editorfixture {
public:
    qint32 zeile(int zimmer, QDate von, QDate bis, const QString& kuerzel, QVariant zaehler = QVariant(),
                 bool warten = false)
    {
        db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel, BelegNummer, Gelöscht, "
                                   "Belegungsart) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                    {zimmer, von, bis, kuerzel, zaehler, warten});
        return qint32(db->lastInsertId());
    }
    qint64 zahl(const char* sql, const db::Params& p = {})
    {
        return db->scalar(QString::fromUtf8(sql), p).toLongLong();
    }

    // The editor for a new stay of room 103 ("103"), guest Berg, with a country.
    frmReservierung* neu(QDate von, QDate bis, int art = 1)
    {
        Programmzustand& P = Prog();
        P.NeueReservierung = true;
        P.VorgabeVon = von;
        P.VorgabeBis = bis;
        P.AktuelleBelegungsart = art;
        frmReservierung::Aufruf = {};
        frmReservierung::Aufruf.lnIDzimmer = 3;
        frmReservierung::Aufruf.IDAdresseVorgabe = qint32(adresse("Berg"));
        form.reset(frmReservierung::Laden());
        form->cboLand->setEditText(QStringLiteral("Deutschland"));
        return form.get();
    }
    QStringList texte() const { return antworten->shownTexts(); }
    // A fresh answerer (the old one must go first: it restores its own
    // predecessor when it ends).
    void neueAntworten()
    {
        antworten.reset();
        antworten = std::make_unique<TestAnswers>();
    }
};

const QString kSpeichernUeberschneidung = QStringLiteral(
    "Es liegt eine Überschneidung mit anderer Reservierung vor. Bitte korrigieren Sie Zimmernummer oder Zeiten.");
const QString kSpeichernNichtGespeichert = QStringLiteral("Die Reservierung konnte nicht gespeichert werden");

} // namespace

// --- own number ---

TEST(Belegnummer, TextAusVorsatzZaehlerUndDatumsmuster)
{
    struct Fall {
        const char* vorsatz;
        const char* muster;
        QDate datum;
        const char* text;
    };
    const Fall faelle[] = {
        {"R", "yyyy", speicherTag(10, 8), "R 0001 2026"},
        {"R", "mm yy", speicherTag(10, 8), "R 0001 08 26"},
        {"R", "ww yyyy", speicherTag(4, 1), "R 0001 2 2026"},   // 1.1.2026 is a Thursday: week 2 from Sunday 4.1.
        {"R", "ww yy", speicherTag(3, 1), "R 0001 1 26"},
        {"R", "ww yy", speicherTag(31, 12, 2028), "R 0001 54 28"},  // a leap year that starts on a Saturday
        {"R", "dd mm yy", speicherTag(5, 3), "R 0001 05 03 26"},
        {"R", "mmm yyyy", speicherTag(5, 3), "R 0001 Mär 2026"},
        {"", "", speicherTag(5, 3), " 0001 "},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(ReservierungsnummerText(QString::fromUtf8(f.vorsatz), 1, QString::fromUtf8(f.muster), f.datum),
                  QString::fromUtf8(f.text))
            << f.muster;
}

TEST_F(Speichern, NaechsterZaehlerFuelltLueckenOderSetztFort)
{
    EXPECT_EQ(NaechsterBelegZaehler(*db, QStringLiteral("Alle")), 1);
    zeile(1, speicherTag(1, 1), speicherTag(2, 1), QStringLiteral("A111"), 1);
    zeile(1, speicherTag(2, 1), speicherTag(3, 1), QStringLiteral("A222"), 2);
    zeile(1, speicherTag(3, 1), speicherTag(4, 1), QStringLiteral("A444"), 4);
    zeile(1, speicherTag(4, 1), speicherTag(5, 1), QStringLiteral("A000"));  // no counter
    EXPECT_EQ(NaechsterBelegZaehler(*db, QStringLiteral("Alle")), 3);
    EXPECT_EQ(NaechsterBelegZaehler(*db, QStringLiteral("Freilassen")), 5);
    db->execute(QStringLiteral("UPDATE tblBelegung SET BelegNummer = BelegNummer + 1 WHERE BelegNummer IS NOT NULL"));
    EXPECT_EQ(NaechsterBelegZaehler(*db, QStringLiteral("Alle")), 1);  // 2, 3, 5
    // The gap is found through the index, not by reading the rows.
    for (const char* sql : {"SELECT COUNT(*) FROM tblBelegung WHERE BelegNummer > 0",
                            "SELECT COUNT(*) FROM tblBelegung WHERE BelegNummer <= 0",
                            "SELECT COUNT(*) FROM tblBelegung WHERE BelegNummer IS NULL"}) {
        const QString plan =
            db->openRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(sql)).field(3).toString();
        EXPECT_TRUE(plan.contains(QStringLiteral("INDEX"))) << sql << ": " << plan.toStdString();
    }
}

// The next counter with "Alle" after each kind of change, here and by
// another workstation. The search goes on from what it found before where
// no counter can have gone since, so each step also checks that every way a
// counter goes is seen: a deleted reservation, a changed counter, a counter
// a transaction gave and took back, and deletes after the files were
// attached anew.
TEST_F(Speichern, NaechsterZaehlerNachJederArtVonAenderung)
{
    const db::DatabasePtr anderer = db::Workspace::instance().openDatabase(pfade.central, databasePassword());
    int n = 0;
    const auto mitZaehler = [&](db::Database& d, int zaehler) {
        ++n;
        d.execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel, BelegNummer, Gelöscht, "
                                 "Belegungsart) VALUES (1, ?, ?, ?, ?, 0, 1)"),
                  {speicherTag(1, 1).addDays(n), speicherTag(2, 1).addDays(n), QStringLiteral("N%1").arg(n), zaehler});
    };
    const auto naechster = [&] { return NaechsterBelegZaehler(*db, QStringLiteral("Alle")); };
    for (int z : {1, 2, 3, 4})
        mitZaehler(*db, z);
    EXPECT_EQ(naechster(), 5);
    struct Schritt {
        const char* was;
        std::function<void()> tun;
        qint32 danach;
    };
    const Schritt schritte[] = {
        {"a counter given here", [&] { mitZaehler(*db, 5); }, 6},
        {"a counter given by another workstation", [&] { mitZaehler(*anderer, 6); }, 7},
        {"a reservation deleted here", [&] { db->execute(QStringLiteral("DELETE FROM tblBelegung WHERE BelegNummer = 2")); }, 2},
        {"the gap filled", [&] { mitZaehler(*db, 2); }, 7},
        {"a counter taken away here",
         [&] { db->execute(QStringLiteral("UPDATE tblBelegung SET BelegNummer = NULL WHERE BelegNummer = 3")); }, 3},
        {"and given back",
         [&] { db->execute(QStringLiteral("UPDATE tblBelegung SET BelegNummer = 3 WHERE Kürzel = 'N3'")); }, 7},
        {"another field changed here", [&] { db->execute(QStringLiteral("UPDATE tblBelegung SET Info = 'x'")); }, 7},
        {"a reservation deleted by another workstation",
         [&] { anderer->execute(QStringLiteral("DELETE FROM tblBelegung WHERE BelegNummer = 4")); }, 4},
        {"given again there", [&] { mitZaehler(*anderer, 4); }, 7},
        {"a counter a transaction gave and took back",
         [&] {
             db::Transaction t(*db);
             mitZaehler(*db, 7);
             EXPECT_EQ(naechster(), 8);
         },
         7},
        {"the files attached anew", [&] { db->relink(db::LinkRole::Central, pfade.central); }, 7},
        {"then a reservation deleted here",
         [&] { db->execute(QStringLiteral("DELETE FROM tblBelegung WHERE BelegNummer = 1")); }, 1},
    };
    for (const Schritt& s : schritte) {
        s.tun();
        EXPECT_EQ(naechster(), s.danach) << s.was;
    }
}

// The counters are counted either directly or as all rows less those
// without one, whichever is fewer: both ways give the same next counter,
// with gaps, doubles, rows without a counter (Null, 0, less than 0) and a
// counter stored as text.
TEST_F(Speichern, NaechsterZaehlerGleichBeiWenigenUndVielenZeilenOhneZaehler)
{
    struct Fall {
        const char* name;
        QList<QVariant> zaehler;
        int ohne;  // further rows without a counter (Null)
        qint32 alle;
        qint32 weiter;
    };
    const QVariant null;
    const QList<Fall> faelle = {
        {"dicht", {1, 2, 3, 4}, 0, 5, 5},
        {"dicht, viele ohne", {1, 2, 3, 4}, 9, 5, 5},
        {"Lücke", {1, 2, 4, 5}, 1, 3, 6},
        {"Lücke, viele ohne", {1, 2, 4, 5}, 9, 3, 6},
        {"doppelt ohne Lücke", {1, 2, 2, 3}, 0, 4, 4},
        {"doppelt ohne Lücke, viele ohne", {1, 2, 2, 3}, 9, 4, 4},
        {"0 und weniger", {0, -3, 1, 2, 3}, 0, 4, 4},
        {"0 und weniger, Lücke", {0, -3, 1, 3, 4}, 1, 2, 5},
        {"ohne 1", {2, 3}, 0, 1, 4},
        {"Text", {1, 2, QStringLiteral("x")}, 0, 1, 1},
    };
    for (const Fall& f : faelle) {
        db->execute(QStringLiteral("DELETE FROM tblBelegung"));
        int n = 0;
        // Each row on its own days, with its own short text.
        auto naechste = [&](const QVariant& z) {
            ++n;
            zeile(1, speicherTag(1, 1).addDays(n), speicherTag(2, 1).addDays(n), QStringLiteral("Z%1").arg(n, 4), z);
        };
        for (const QVariant& z : f.zaehler)
            naechste(z);
        for (int i = 0; i < f.ohne; ++i)
            naechste(null);
        EXPECT_EQ(NaechsterBelegZaehler(*db, QStringLiteral("Alle")), f.alle) << f.name;
        EXPECT_EQ(NaechsterBelegZaehler(*db, QStringLiteral("Freilassen")), f.weiter) << f.name;
    }
}

// --- short key ---

TEST_F(Speichern, KuerzelAusNameUndDatenUndFreiGemacht)
{
    EXPECT_EQ(KuerzelVorschlag(QStringLiteral("Mayer, Hans"), speicherTag(5, 3), speicherTag(9, 3)), QStringLiteral("Mayer05_03-09_03"));
    EXPECT_EQ(KuerzelVorschlag(QStringLiteral("Mayer"), QDate(), speicherTag(9, 3)), QString());
    const QString k = QStringLiteral("Mayer05_03-09_03");
    EXPECT_EQ(KuerzelFreiMachen(*db, k, 0), k);
    const qint32 eigene = zeile(1, speicherTag(5, 3), speicherTag(9, 3), k);
    EXPECT_EQ(KuerzelFreiMachen(*db, k, eigene), k);  // its own key
    EXPECT_EQ(KuerzelFreiMachen(*db, k, 0), k + QStringLiteral("/1"));
    zeile(2, speicherTag(5, 3), speicherTag(9, 3), k.toUpper() + QStringLiteral("/1"));  // letter case does not count
    EXPECT_EQ(KuerzelFreiMachen(*db, k, 0), k + QStringLiteral("/1/2"));
    EXPECT_FALSE(KuerzelPruefen(*db, QStringLiteral("abc"), 0));
    // No free key fits the column: the rounds end without one.
    const QString lang(254, QLatin1Char('x'));
    zeile(3, speicherTag(5, 3), speicherTag(9, 3), lang);
    EXPECT_FALSE(KuerzelFreiMachen(*db, lang, 0).has_value());
}

// --- the write ---

TEST_F(Speichern, UpdateWirdNieEntferntEinfuegenNachEntfernungGehtWieder)
{
    zeile(3, speicherTag(10, 8), speicherTag(14, 8), QStringLiteral("Fest10_08-14_08"));
    Belegungswerte w;
    w.Zimmernummer = 3;
    w.Von = speicherTag(14, 8);
    w.Bis = speicherTag(16, 8);
    w.Kuerzel = QStringLiteral("Neu14_08-16_08");
    // A row written meanwhile inside the transaction: the re-test removes
    // the new row (and only it).
    NachDemEinfuegen() = [](db::Database& d, qint32) {
        d.execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel, Belegungsart) "
                                 "VALUES (3, '2026-08-15', '2026-08-16', 'Dazw15_08', 1)"));
    };
    EXPECT_EQ(BelegungSchreiben(*db, w, true), Schreibergebnis::NachtraeglichEntfernt);
    NachDemEinfuegen() = nullptr;
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung WHERE Kürzel = ?", {w.Kuerzel}), 0);
    db->execute(QStringLiteral("DELETE FROM tblBelegung WHERE Kürzel = 'Dazw15_08'"));
    w.ID = 0;
    EXPECT_EQ(BelegungSchreiben(*db, w, true), Schreibergebnis::Geschrieben);
    EXPECT_EQ(zahl("SELECT Zimmernummer FROM tblBelegung WHERE ID = ?", {w.ID}), 3);

    // An update that now collides is refused and the row stays as it was.
    w.Von = speicherTag(12, 8);
    EXPECT_EQ(BelegungSchreiben(*db, w, false), Schreibergebnis::Ueberschneidung);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Von FROM tblBelegung WHERE ID = ?"), {w.ID}).toString(),
              QStringLiteral("2026-08-14"));
    w.Von = speicherTag(14, 8);
    w.Bis = speicherTag(18, 8);
    EXPECT_EQ(BelegungSchreiben(*db, w, false), Schreibergebnis::Geschrieben);
    db->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {w.ID});
    EXPECT_EQ(BelegungSchreiben(*db, w, false), Schreibergebnis::NichtGefunden);
}

// A failure after the insert, inside the write, leaves no row; the next
// save goes through.
TEST_F(Speichern, FehlerNachDemEinfuegenLaesstKeineZeile)
{
    Belegungswerte w;
    w.Zimmernummer = 3;
    w.Von = speicherTag(10, 8);
    w.Bis = speicherTag(12, 8);
    w.Kuerzel = QStringLiteral("Neu10_08-12_08");
    w.GastID = qint32(adresse("Berg"));
    const qint64 zeilenVorher = zahl("SELECT COUNT(*) FROM tblBelegung");
    NachDemEinfuegen() = [](db::Database&, qint32) { throw std::runtime_error("Abbruch nach dem Einfügen"); };
    EXPECT_THROW(BelegungSchreiben(*db, w, true), std::runtime_error);
    NachDemEinfuegen() = nullptr;
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung"), zeilenVorher);
    w.ID = 0;
    EXPECT_EQ(BelegungSchreiben(*db, w, true), Schreibergebnis::Geschrieben);
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung WHERE Kürzel = ?", {w.Kuerzel}), 1);
}

TEST_F(Speichern, ZaehlerVergebenInzwischenNimmtDenNaechstenFreien)
{
    zeile(1, speicherTag(1, 1), speicherTag(2, 1), QStringLiteral("A111"), 1);
    zeile(1, speicherTag(2, 1), speicherTag(3, 1), QStringLiteral("A222"), 2);
    Belegungswerte w;
    w.Zimmernummer = 3;
    w.Von = speicherTag(10, 8);
    w.Bis = speicherTag(12, 8);
    w.Kuerzel = QStringLiteral("Neu10_08-12_08");
    w.BelegNummer = 2;  // drawn before the other workstation wrote 2
    w.BelegNummer_eigen = QStringLiteral("R 0002 2026");
    const Nummernregel regel{QStringLiteral("R"), QStringLiteral("mm yy"), QStringLiteral("Alle"), w.Von};
    EXPECT_EQ(BelegungSchreiben(*db, w, true, regel), Schreibergebnis::Geschrieben);
    EXPECT_EQ(w.BelegNummer.toInt(), 3);
    EXPECT_EQ(w.BelegNummer_eigen, QStringLiteral("R 0003 08 26"));
    EXPECT_EQ(zahl("SELECT BelegNummer FROM tblBelegung WHERE ID = ?", {w.ID}), 3);
}

TEST_F(Speichern, FixGiltFuerJedesMitgliedDerBlockbuchung)
{
    const qint32 a = zeile(1, speicherTag(1, 8), speicherTag(3, 8), QStringLiteral("Blk1xxxx"));
    const qint32 b = zeile(2, speicherTag(1, 8), speicherTag(3, 8), QStringLiteral("Blk2xxxx"));
    const qint32 fremd = zeile(3, speicherTag(1, 8), speicherTag(3, 8), QStringLiteral("Frmdxxxx"));
    for (qint32 id : {a, b})
        db->execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung) VALUES (7, ?)"), {id});
    Belegungswerte w;
    w.ID = a;
    w.Zimmernummer = 1;
    w.Von = speicherTag(1, 8);
    w.Bis = speicherTag(3, 8);
    w.Kuerzel = QStringLiteral("Blk1xxxx");
    w.FIX = true;
    EXPECT_EQ(BelegungSchreiben(*db, w, false), Schreibergebnis::Geschrieben);
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung WHERE FIX <> 0"), 2);
    EXPECT_EQ(zahl("SELECT FIX FROM tblBelegung WHERE ID = ?", {fremd}), 0);
}

// A stored stay saved again writes only the columns whose value differs:
// saved as it is, nothing at all (the guest's mark included); a change of
// letter case, a trimmed remark and new dates are written, the stay length
// follows the dates, and an empty room box keeps the stored room.
TEST_F(Speichern, GespeicherteZeileSchreibtNurGeaenderteSpalten)
{
    const qint32 id = zeile(3, speicherTag(10, 8), speicherTag(14, 8), QStringLiteral("Fest10_08-14_08"));
    Belegungswerte w;
    w.ID = id;
    w.Zimmernummer = 3;
    w.Von = speicherTag(10, 8);
    w.Bis = speicherTag(14, 8);
    w.GastID = qint32(adresse("Berg"));
    w.Kuerzel = QStringLiteral("Fest10_08-14_08");
    w.PreisProNacht = 45.5;
    w.WannErstellt = speicherTag(1, 8);
    ASSERT_EQ(BelegungSchreiben(*db, w, false), Schreibergebnis::Geschrieben);
    auto aenderungen = [&] { return sqlite3_total_changes(db->handle()); };

    int vorher = aenderungen();
    EXPECT_EQ(BelegungSchreiben(*db, w, false), Schreibergebnis::Geschrieben);
    EXPECT_EQ(aenderungen(), vorher);
    EXPECT_FALSE(w.GastUnbekannt);
    w.Zimmernummer.reset();
    w.WannErstellt = QDate();
    EXPECT_EQ(BelegungSchreiben(*db, w, false), Schreibergebnis::Geschrieben);
    EXPECT_EQ(aenderungen(), vorher);
    EXPECT_EQ(zahl("SELECT Zimmernummer FROM tblBelegung WHERE ID = ?", {id}), 3);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT WannErstellt FROM tblBelegung WHERE ID = ?"), {id}).toString(),
              QStringLiteral("2026-08-01"));

    w.Kuerzel = QStringLiteral("FEST10_08-14_08");
    w.Info = QStringLiteral(" Spätanreise ");
    w.Bis = speicherTag(16, 8);
    w.PreisProNacht = 45.25;
    EXPECT_EQ(BelegungSchreiben(*db, w, false), Schreibergebnis::Geschrieben);
    EXPECT_GT(aenderungen(), vorher);
    auto gespeichert = [&](const char* spalte) {
        return db->scalar(QStringLiteral("SELECT %1 FROM tblBelegung WHERE ID = ?").arg(QString::fromUtf8(spalte)),
                          {id});
    };
    EXPECT_EQ(gespeichert("Kürzel").toString(), QStringLiteral("FEST10_08-14_08"));
    EXPECT_EQ(gespeichert("Info").toString(), QStringLiteral("Spätanreise"));
    EXPECT_EQ(gespeichert("Bis").toString(), QStringLiteral("2026-08-16"));
    EXPECT_EQ(gespeichert("Aufenthaltstage").toDouble(), 6.0);
    EXPECT_EQ(gespeichert("PreisProNacht").toDouble(), 45.25);
    EXPECT_EQ(gespeichert("Zimmernummer").toInt(), 3);

    // The guest's mark written once, and again when it was taken away.
    vorher = aenderungen();
    EXPECT_EQ(BelegungSchreiben(*db, w, false), Schreibergebnis::Geschrieben);
    EXPECT_EQ(aenderungen(), vorher);
    db->execute(QStringLiteral("UPDATE Address SET BenutztVon1 = NULL WHERE ID = ?"), {w.GastID});
    vorher = aenderungen();
    EXPECT_EQ(BelegungSchreiben(*db, w, false), Schreibergebnis::Geschrieben);
    EXPECT_EQ(aenderungen(), vorher + 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT BenutztVon1 FROM Address WHERE ID = ?"), {w.GastID}).toString(),
              QStringLiteral("Kalvora"));
    // An unknown guest is still reported.
    w.GastID = 999999;
    EXPECT_EQ(BelegungSchreiben(*db, w, false), Schreibergebnis::Geschrieben);
    EXPECT_TRUE(w.GastUnbekannt);
}

// --- the editor's save ---

TEST_F(Speichern, PruefungenInIhrerReihenfolge)
{
    // A departure before the arrival is refused, with that message only;
    // nothing is stored and the dates stay as typed.
    frmReservierung* f = neu(speicherTag(12, 5), speicherTag(13, 5));
    f->fldVon->setText(QStringLiteral("12.05.2026"));
    f->fldBis->setText(QStringLiteral("10.05.2026"));
    f->cmdReservieren_Click();
    EXPECT_EQ(texte(), QStringList{QStringLiteral("Die Abreise liegt vor der Anreise. Bitte prüfen Sie die Felder "
                                                  "'Anreise' und 'Abreise'.")});
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung", {}), 0);
    EXPECT_EQ(f->fldVon->text(), QStringLiteral("12.05.2026"));
    neueAntworten();
    f->fldBis->setText(QStringLiteral("13.05.2026"));
    f->fldVon->setText(QStringLiteral("10.05.2026"));
    f->fldBis->setText(QStringLiteral("12.05.2026"));
    f->cmdReservieren_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    const qint32 id = f->fldID->text().toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(f->fldVon->text(), QStringLiteral("10.05.2026"));
    EXPECT_EQ(zahl("SELECT AnzahlÜbernachtungen FROM tblBelegung WHERE ID = ?", {id}), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Von || Bis FROM tblBelegung WHERE ID = ?"), {id}).toString(),
              QStringLiteral("2026-05-102026-05-12"));
    EXPECT_FALSE(Prog().NeueReservierung);
    EXPECT_EQ(f->Aenderung->text(), QStringLiteral("Nein"));
    // The guest's usage mark is written with the row.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT BenutztVon1 FROM Address WHERE ID = ?"), {adresse("Berg")}).toString(),
              QStringLiteral("Kalvora"));

    struct Fall {
        const char* was;
        std::function<void(frmReservierung&)> einstellen;
        QString meldung;
    };
    const Fall faelle[] = {
        {"two-letter guest", [](frmReservierung& g) { g.cboGastNeu->setEditText(QStringLiteral("Be")); },
         QStringLiteral("Bitte den Namen des Gastes eingeben oder aus der Liste auswählen. Der Name muss mindestens "
                        "drei Zeichen lang sein.")},
        {"empty departure", [](frmReservierung& g) {
             g.fldKuerzel->setText(QStringLiteral("Eigener Text"));  // else the missing key comes first
             g.fldBis->clear();
         },
         QStringLiteral("Bitte Anfang und Ende der Zimmerbelegung angeben.")},
        {"no country", [](frmReservierung& g) { g.cboLand->setEditText(QString()); },
         QStringLiteral("Bitte wählen Sie ein Land aus.")},
        {"no room", [](frmReservierung& g) { g.fldZimmer->setEditText(QStringLiteral("77")); },
         QStringLiteral("Bitte Zimmernummer eingeben.")},
        {"offer from yesterday", [](frmReservierung& g) {
             g.cboArt->setCurrentIndex(2);
             g.fldVon->setText(QStringLiteral("31.07.2025"));
         },
         QStringLiteral("Ein Angebot kann nicht mit einem Anfangsdatum gespeichert werden, das in der Vergangenheit "
                        "liegt.")},
        {"more children than guests", [](frmReservierung& g) {
             g.fldAnzahlGaeste->setText(QStringLiteral("2"));
             g.txtAnz_Kinder->setText(QStringLiteral("3"));
         },
         QStringLiteral("Im Feld 'davon Kinder' stehen mehr Kinder (3), als die Gästezahl (2) Gäste nennt. Bitte "
                        "prüfen Sie die beiden Felder.")},
        {"a child and no guest count", [](frmReservierung& g) {
             g.fldAnzahlGaeste->clear();
             g.txtAnz_Kinder->setText(QStringLiteral("2"));
         },
         QStringLiteral("Im Feld 'davon Kinder' stehen mehr Kinder (2), als die Gästezahl (1) Gäste nennt. Bitte "
                        "prüfen Sie die beiden Felder.")},
    };
    const qint64 vorher = zahl("SELECT COUNT(*) FROM tblBelegung");
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        neueAntworten();
        f = neu(speicherTag(1, 9, 2025), speicherTag(3, 9, 2025));
        fall.einstellen(*f);
        f->cmdReservieren_Click();
        // The field's message only, no second box.
        EXPECT_EQ(texte(), QStringList{fall.meldung});
        EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung"), vorher);
        EXPECT_TRUE(Prog().NeueReservierung);
        EXPECT_TRUE(f->cmdReservieren->isEnabled());
    }
    // Inside the save the guest is refused before the key is built.
    neueAntworten();
    f = neu(speicherTag(1, 9, 2025), speicherTag(3, 9, 2025));
    f->cboGastNeu->setEditText(QStringLiteral("Be"));
    EXPECT_FALSE(f->Reserv());
    EXPECT_TRUE(f->fldKuerzel->text().isEmpty());
    // An offer that starts today is saved.
    neueAntworten();
    f = neu(heute, heute.addDays(2), 3);
    f->cmdReservieren_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung"), vorher + 1);
}

// A stay whose arrival is its departure has no night and no cell in the
// plan: every road that saves refuses it with the message the dates gave,
// the waiting position's and an offer's without a room too, and nothing is
// stored.
TEST_F(Speichern, AufenthaltOhneNachtWirdAufJedemWegVerweigert)
{
    struct Weg {
        const char* was;
        std::function<void(frmReservierung&)> vorher;
        std::function<void(frmReservierung&)> speichern;
    };
    const auto nichts = [](frmReservierung&) {};
    const Weg wege[] = {
        {"Speichern", nichts, [](frmReservierung& g) { g.cmdReservieren_Click(); }},
        {"OK", nichts, [](frmReservierung& g) { g.cmdZu_Click(); }},
        {"In Warteposition", nichts, [](frmReservierung& g) { g.cmdWarten_Click(); }},
        {"Bestätigung", nichts, [](frmReservierung& g) { g.cmdBestVorschau_Click(); }},
        {"offer without a room",
         [](frmReservierung& g) {
             g.cboArt->setCurrentIndex(2);
             g.fldZimmer->setCurrentIndex(-1);
             g.fldZimmer->setEditText(QString());
         },
         [](frmReservierung& g) { g.cmdBestVorschau_Click(); }},
        {"closing question",
         [this](frmReservierung&) { antworten->reply(MsgResult::Yes); },
         [](frmReservierung& g) {
             g.Aenderung->setText(QStringLiteral("Ja"));
             EXPECT_FALSE(g.Entladen());
         }},
        {"the same day typed otherwise",
         [](frmReservierung& g) { g.fldBis->setText(QStringLiteral("10.8.26")); },
         [](frmReservierung& g) { g.cmdReservieren_Click(); }},
    };
    for (const Weg& weg : wege) {
        SCOPED_TRACE(weg.was);
        frmReservierung* f = neu(speicherTag(10, 8), speicherTag(12, 8));
        f->fldBis->setText(QStringLiteral("10.08.2026"));
        neueAntworten();
        weg.vorher(*f);
        weg.speichern(*f);
        EXPECT_TRUE(texte().contains(GleicheDatenText())) << texte().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung"), 0);
        EXPECT_EQ(f->fldID->text(), QStringLiteral("0"));
        EXPECT_FALSE(f->IstEntladen());
    }

    // A stored stay moved onto one day: refused, the stored dates stay.
    const qint32 id = zeile(3, speicherTag(10, 8), speicherTag(12, 8), QStringLiteral("Fest10_08-12_08"));
    form.reset();
    neueAntworten();
    Prog().NeueReservierung = false;
    frmReservierung::Aufruf = {};
    frmReservierung::Aufruf.lnIdBelegung = id;
    form.reset(frmReservierung::Laden());
    form->cboLand->setEditText(QStringLiteral("Deutschland"));
    form->fldVon->setText(QStringLiteral("12.08.2026"));
    neueAntworten();
    form->cmdZu_Click();
    EXPECT_EQ(texte().value(0), GleicheDatenText());
    EXPECT_FALSE(form->IstEntladen());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Von || Bis FROM tblBelegung WHERE ID = ?"), {id}).toString(),
              QStringLiteral("2026-08-102026-08-12"));
}

TEST_F(Speichern, UeberschneidungVerhindertDasSchreiben)
{
    const qint32 fest = zeile(3, speicherTag(10, 8), speicherTag(14, 8), QStringLiteral("Fest10_08-14_08"));
    int dialoge = 0;
    // The correction dialog closed by its close box: the answer stays False.
    auto schliessen = [&](QDialog& d) {
        ++dialoge;
        EXPECT_EQ(d.objectName(), QStringLiteral("frmCollision"));
        EXPECT_EQ(Prog().Ueberschneidungen.size(), 1u);
        EXPECT_EQ(Prog().Ueberschneidungen.at(0).ID, fest);
        return int(QDialog::Rejected);
    };
    // One night inside the other stay, and a stay around its end.
    for (const auto& [von, bis] : {std::pair{12, 13}, std::pair{11, 16}}) {
        neueAntworten();
        antworten->replyDialog(schliessen);
        frmReservierung* f = neu(speicherTag(von, 8), speicherTag(bis, 8));
        f->cmdReservieren_Click();
        EXPECT_TRUE(texte().contains(kSpeichernUeberschneidung)) << texte().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(texte().last(), kSpeichernNichtGespeichert);
        EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung"), 1);
        EXPECT_FALSE(f->cmdLoeschen->isEnabled());
    }
    EXPECT_EQ(dialoge, 2);

    // The other reservation moved into the waiting position: the same save goes through.
    db->execute(QStringLiteral("UPDATE tblBelegung SET Gelöscht = 1 WHERE ID = ?"), {fest});
    neueAntworten();
    frmReservierung* f = neu(speicherTag(11, 8), speicherTag(16, 8));
    f->cmdReservieren_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung"), 2);
}

TEST_F(Speichern, AdresseUndReservierungInEinemCommit)
{
    int commits = 0;
    sqlite3_commit_hook(db->handle(), [](void* n) { return ++*static_cast<int*>(n), 0; }, &commits);
    const qint64 berg = adresse("Berg");
    // The guest's address changed in the block and the new stay: one commit.
    frmReservierung* f = neu(speicherTag(10, 8), speicherTag(12, 8));
    f->cmdEditAdress->click();
    ASSERT_TRUE(f->AdresseAendern());
    f->txtVorname->setText(QStringLiteral("Erika"));
    f->cmdReservieren_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT FirstName FROM Address WHERE ID = ?"), {berg}).toString(),
              QStringLiteral("Erika"));
    EXPECT_EQ(zahl("SELECT GastID FROM tblBelegung WHERE ID = ?", {f->fldID->text().toInt()}), berg);
    EXPECT_FALSE(f->AdresseAendern());
    EXPECT_EQ(f->AdressAenderung->text(), QStringLiteral("Nein"));

    // A new address: written with the stay, which gets its key.
    commits = 0;
    neueAntworten();
    f = neu(speicherTag(20, 8), speicherTag(22, 8));
    f->cmdNeuAdress->click();
    f->cboGastNeu->setEditText(QStringLiteral("Neumann"));
    f->txtVorname->setText(QStringLiteral("Jana"));
    f->cboLand->setEditText(QStringLiteral("Deutschland"));
    f->cmdReservieren_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(commits, 1);
    const qint64 neumann = adresse("Neumann");
    ASSERT_GT(neumann, 0);
    EXPECT_EQ(zahl("SELECT GastID FROM tblBelegung WHERE ID = ?", {f->fldID->text().toInt()}), neumann);
    EXPECT_EQ(BoundText(*f->cboGastNeu), QString::number(neumann));

    // The room taken meanwhile by another workstation: the stay is not
    // written, the changed address is, as a save of the address alone.
    neueAntworten();
    f = neu(speicherTag(1, 9), speicherTag(3, 9));
    f->cmdEditAdress->click();
    f->txtVorname->setText(QStringLiteral("Eva"));
    const qint64 vorher = zahl("SELECT COUNT(*) FROM tblBelegung");
    antworten->replyDialog([](QDialog&) { return int(QDialog::Rejected); });
    zeile(3, speicherTag(1, 9), speicherTag(4, 9), QStringLiteral("Fremd01_09-04_09"));
    commits = 0;
    f->cmdReservieren_Click();
    EXPECT_TRUE(texte().contains(kSpeichernUeberschneidung)) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung"), vorher + 1);  // the other workstation's row only
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT FirstName FROM Address WHERE ID = ?"), {berg}).toString(),
              QStringLiteral("Eva"));
    EXPECT_EQ(f->AdressAenderung->text(), QStringLiteral("Nein"));
    sqlite3_commit_hook(db->handle(), nullptr, nullptr);
}

TEST_F(Speichern, EntfernteNeueZeileWirdBeimNaechstenSpeichernEingefuegt)
{
    frmReservierung* f = neu(speicherTag(10, 8), speicherTag(12, 8));
    NachDemEinfuegen() = [](db::Database& d, qint32) {
        d.execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel, Belegungsart) "
                                 "VALUES (3, '2026-08-11', '2026-08-12', 'Dazw11_08', 1)"));
    };
    f->cmdReservieren_Click();
    NachDemEinfuegen() = nullptr;
    ASSERT_EQ(texte().size(), 2) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texte().at(0), QStringLiteral("Es sind Konflikte im Netzwerkbetrieb aufgetreten: Folgende Reservierung "
                                            "konnte nicht angelegt werden.\r\nReservierung vom 10.08.2026bis "
                                            "12.08.2026,Zimmer Nr.:103"));
    EXPECT_EQ(f->fldID->text(), QStringLiteral("0"));
    EXPECT_TRUE(Prog().NeueReservierung);
    db->execute(QStringLiteral("DELETE FROM tblBelegung WHERE Kürzel = 'Dazw11_08'"));
    neueAntworten();
    f->cmdReservieren_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung WHERE ID = ?", {f->fldID->text().toInt()}), 1);
}

TEST_F(Speichern, WartepositionOhneZimmerpruefungUndOhneTest)
{
    zeile(3, speicherTag(10, 8), speicherTag(14, 8), QStringLiteral("Fest10_08-14_08"));
    frmReservierung* f = neu(speicherTag(10, 8), speicherTag(12, 8));
    Prog().InWarteposition = true;
    EXPECT_TRUE(f->Reserv());
    const qint32 id = f->fldID->text().toInt();
    EXPECT_EQ(zahl("SELECT Gelöscht FROM tblBelegung WHERE ID = ?", {id}), 1);
    EXPECT_EQ(zahl("SELECT Checked FROM tblBelegung WHERE ID = ?", {id}), 0);
    EXPECT_TRUE(f->fldZimmer->currentText().isEmpty());
    // the emptied room box is the saved state: closing has nothing to ask
    EXPECT_EQ(f->Aenderung->text(), QStringLiteral("Nein"));
    EXPECT_TRUE(Prog().InWarteposition);  // the save leaves the flag to its caller
}

// A stay in the waiting position has no room by design: "OK" and
// "Speichern" save it there again, or close it when nothing changed, like
// any other stay; a room chosen takes it out of the waiting position.
TEST_F(Speichern, WartepositionMitOkUndSpeichernOhneZimmer)
{
    db->execute(QStringLiteral("UPDATE Address SET Country = 'Deutschland'"));
    frmReservierung* f = neu(speicherTag(10, 8), speicherTag(12, 8));
    f->cmdWarten_Click();
    ASSERT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    const qint32 id = f->fldID->text().toInt();
    ASSERT_GT(id, 0);
    const auto spalten = [&] {
        return db->scalar(QStringLiteral("SELECT Gelöscht || '|' || IFNULL(Info, '') || '|' || Zimmernummer FROM "
                                         "tblBelegung WHERE ID = ?"),
                          {id})
            .toString();
    };
    // Changed, then "Speichern", then "OK": saved there, the window closed.
    f->fldInfo->setPlainText(QStringLiteral("Spät"));
    f->cmdReservieren_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(spalten(), QStringLiteral("1|Spät|3"));
    f->fldInfo->setPlainText(QStringLiteral("Spätanreise"));
    f->cmdZu_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(f->IstEntladen());
    EXPECT_EQ(spalten(), QStringLiteral("1|Spätanreise|3"));

    // Opened from the plan's waiting row and left unchanged: "OK" closes it.
    for (const QString& liste : {QString::number(id), QString()}) {
        SCOPED_TRACE(liste.toStdString());
        neueAntworten();
        f = oeffnen(id, liste);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->fldZimmer->currentText().isEmpty());
        f->cmdZu_Click();
        EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(f->IstEntladen());
        EXPECT_EQ(spalten(), QStringLiteral("1|Spätanreise|3"));
    }

    // A room chosen: "OK" books it there, out of the waiting position.
    neueAntworten();
    f = oeffnen(id);
    f->fldZimmer->setEditText(QStringLiteral("105"));
    f->cmdZu_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(spalten(), QStringLiteral("0|Spätanreise|5"));
    EXPECT_FALSE(Prog().InWarteposition);

    // A new stay without a room is still asked for one.
    neueAntworten();
    f = neu(speicherTag(20, 8), speicherTag(22, 8));
    f->fldZimmer->setCurrentIndex(-1);
    f->fldZimmer->setEditText(QString());
    f->cmdZu_Click();
    EXPECT_EQ(texte(), QStringList{QStringLiteral("Bitte Zimmernummer eingeben.")});
}

// A new reservation's key, as the program built it, follows the name and
// the dates until the first save, and leaves out what no file name may
// hold; a key the user typed, and the key of a saved reservation, stay.
TEST_F(Speichern, GebildetesKuerzelFolgtNameUndDatenBisZumErstenSpeichern)
{
    frmReservierung* f = neu(speicherTag(17, 12), speicherTag(18, 12));
    const auto nameVerlassen = [&](const QString& name) {
        f->cboGastNeu->setEditText(name);
        QFocusEvent raus(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f->cboGastNeu, &raus);
    };
    const auto daten = [&](const char* von, const char* bis) {
        f->fldBis->setText(QString::fromUtf8(bis));
        EXPECT_TRUE(f->FeldVerlassen(f->fldBis));
        f->fldVon->setText(QString::fromUtf8(von));
        EXPECT_TRUE(f->FeldVerlassen(f->fldVon));
    };
    nameVerlassen(QStringLiteral("Schaltjahr"));
    EXPECT_EQ(f->fldKuerzel->text(), QStringLiteral("Schalt17_12-18_12"));
    daten("28.02.2028", "01.03.2028");
    EXPECT_EQ(f->fldKuerzel->text(), QStringLiteral("Schalt28_02-01_03"));
    nameVerlassen(QStringLiteral("Schulze"));
    EXPECT_EQ(f->fldKuerzel->text(), QStringLiteral("Schulz28_02-01_03"));
    // A pasted name: what no file name may hold is left out.
    nameVerlassen(QStringLiteral("<Ma\"i:e/r>\\|?*\tx"));
    EXPECT_EQ(f->fldKuerzel->text(), QStringLiteral("Maierx28_02-01_03"));
    // Another reservation holds the key: the free key follows as well.
    zeile(5, speicherTag(3, 3, 2028), speicherTag(4, 3, 2028), QStringLiteral("Maierx03_03-04_03"));
    daten("03.03.2028", "04.03.2028");
    EXPECT_EQ(f->fldKuerzel->text(), QStringLiteral("Maierx03_03-04_03/1"));
    daten("02.03.2028", "04.03.2028");
    EXPECT_EQ(f->fldKuerzel->text(), QStringLiteral("Maierx02_03-04_03"));

    // Saved with a name corrected last: the key of the name saved.
    f->cboGastNeu->setEditText(QStringLiteral("Maier, Hans"));
    antworten->reply(MsgResult::OK);  // the new address
    f->cmdReservieren_Click();
    EXPECT_EQ(texte(), QStringList{QStringLiteral("Möchten Sie eine neue Adresse mit diesen Daten anlegen?")});
    const qint32 id = f->fldID->text().toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Kürzel FROM tblBelegung WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Maier02_03-04_03"));
    // After the first save it stays.
    daten("05.03.2028", "07.03.2028");
    nameVerlassen(QStringLiteral("Meier"));
    EXPECT_EQ(f->fldKuerzel->text(), QStringLiteral("Maier02_03-04_03"));

    // A key the user typed stays as typed.
    neueAntworten();
    f = neu(speicherTag(17, 12), speicherTag(18, 12));
    f->fldKuerzel->setText(QStringLiteral("Weihnachten"));
    nameVerlassen(QStringLiteral("Schulze"));
    daten("20.12.2026", "27.12.2026");
    EXPECT_EQ(f->fldKuerzel->text(), QStringLiteral("Weihnachten"));
}

TEST_F(Speichern, KuerzelUndEigeneNummerImEditor)
{
    Prog().BeNummerVorsatz = QStringLiteral("R");
    Prog().BeNummerDatumsformat = QStringLiteral("yyyy");
    Prog().BeNummerLuecken = QStringLiteral("Alle");
    zeile(5, speicherTag(5, 3), speicherTag(9, 3), QStringLiteral("Mayer05_03-09_03"), 1);
    frmReservierung* f = neu(speicherTag(10, 8), speicherTag(12, 8));
    f->cboGastNeu->setEditText(QStringLiteral("Mayer, Hans"));
    f->fldVon->setText(QStringLiteral("05.03.2026"));
    f->fldBis->setText(QStringLiteral("09.03.2026"));
    // A typed name that no address has: the address save offers a new one.
    antworten->reply(MsgResult::OK);
    f->cmdReservieren_Click();
    EXPECT_EQ(texte(), QStringList{QStringLiteral("Möchten Sie eine neue Adresse mit diesen Daten anlegen?")});
    EXPECT_EQ(f->fldKuerzel->text(), QStringLiteral("Mayer05_03-09_03/1"));
    EXPECT_EQ(f->txtBeNummer_eigen->text(), QStringLiteral("R 0002 2026"));
    const qint32 id = f->fldID->text().toInt();
    EXPECT_EQ(zahl("SELECT BelegNummer FROM tblBelegung WHERE ID = ?", {id}), 2);

    // A typed key another reservation has: light red, and the save refuses it.
    f->fldKuerzel->setText(QStringLiteral("Mayer05_03-09_03"));
    EXPECT_EQ(frmReservierung::Farbe(f->fldKuerzel), reservierung::FarbeHellrot);
    neueAntworten();
    f->cmdReservieren_Click();
    EXPECT_EQ(texte().at(0), QStringLiteral("Bitte geben Sie eine eindeutige Kurzinfo ein."));
    f->fldKuerzel->setText(QStringLiteral("Mayer05_03-09_03/1"));  // its own key
    EXPECT_EQ(frmReservierung::Farbe(f->fldKuerzel), reservierung::FarbeGruen);

    // A pasted number of another reservation: the message, the field emptied.
    db->execute(QStringLiteral("UPDATE tblBelegung SET BelegNummer_eigen = 'R 0001 2026' WHERE BelegNummer = 1"));
    neueAntworten();
    f->txtBeNummer_eigen->setText(QStringLiteral("R 0001 2026"));
    EXPECT_EQ(frmReservierung::Farbe(f->txtBeNummer_eigen), reservierung::FarbeHellrot);
    QMetaObject::invokeMethod(f, [f] { QFocusEvent aus(QEvent::FocusOut, Qt::TabFocusReason);
                                       QCoreApplication::sendEvent(f->txtBeNummer_eigen, &aus); });
    ASSERT_EQ(texte().size(), 1);
    EXPECT_TRUE(texte().at(0).startsWith(QStringLiteral("Diese Belegnummer ist bereits vorhanden.")));
    EXPECT_TRUE(f->txtBeNummer_eigen->text().isEmpty());
    // A double click keeps the reservation's own free counter; the date
    // part follows the arrival.
    f->fldVon->setText(QStringLiteral("05.03.2027"));
    f->txtBeNummer_eigen_DblClick();
    EXPECT_EQ(f->txtBeNummer_eigen->text(), QStringLiteral("R 0002 2027"));
}

TEST_F(Speichern, GespeicherteReservierungMitApostrophImNamen)
{
    db->execute(QStringLiteral("INSERT INTO Address (LastName, FirstName) VALUES ('O''Brien', 'Sean')"));
    const qint32 id = zeile(4, speicherTag(1, 9, 2025), speicherTag(5, 9, 2025), QStringLiteral("O'Brie01_09-05_09"));
    db->execute(QStringLiteral("UPDATE tblBelegung SET GastID = ? WHERE ID = ?"), {adresse("O'Brien"), id});
    frmReservierung* f = oeffnen(id);
    ASSERT_TRUE(f);
    f->cboLand->setEditText(QStringLiteral("Irland"));
    f->fldBis->setText(QStringLiteral("06.09.2025"));
    f->cmdReservieren_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Bis FROM tblBelegung WHERE ID = ?"), {id}).toString(),
              QStringLiteral("2025-09-06"));
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM tblBelegung"), 1);
}

TEST_F(Speichern, BemerkungErstellungsdatumUndTastenfilter)
{
    frmReservierung* f = neu(speicherTag(10, 8), speicherTag(12, 8));
    auto verlassen = [](QWidget* w) {
        QFocusEvent aus(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &aus);
    };
    // A remark of 260 characters: the question; No keeps it, Yes cuts it.
    f->fldInfo->setPlainText(QString(260, QLatin1Char('a')));
    antworten->reply(MsgResult::No).reply(MsgResult::Yes);
    verlassen(f->fldInfo);
    EXPECT_EQ(f->fldInfo->toPlainText().size(), 260);
    verlassen(f->fldInfo);
    EXPECT_EQ(f->fldInfo->toPlainText().size(), 250);
    EXPECT_EQ(texte().at(0), QStringLiteral("Die Datenmenge dieses Feldes ist zu groß. Soll die Information "
                                            "abgeschnitten werden?"));
    // Month 13: the date message; an empty creation date passes.
    neueAntworten();
    f->txtResDatum->setText(QStringLiteral("12.13.2026"));
    verlassen(f->txtResDatum);
    f->txtResDatum->clear();
    verlassen(f->txtResDatum);
    EXPECT_EQ(texte(), QStringList{QStringLiteral("Bitte überprüfen Sie das Datum")});

    // Key filters: a blank into an empty key, a point, a paste; the number
    // field takes no key at all.
    auto taste = [](QWidget* w, Qt::Key k, const QString& text, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, m, text);
        QCoreApplication::sendEvent(w, &e);
    };
    f->fldKuerzel->clear();
    f->fldKuerzel->setFocus();
    taste(f->fldKuerzel, Qt::Key_Space, QStringLiteral(" "));
    taste(f->fldKuerzel, Qt::Key_A, QStringLiteral("A"));
    taste(f->fldKuerzel, Qt::Key_Period, QStringLiteral("."));
    taste(f->fldKuerzel, Qt::Key_Space, QStringLiteral(" "));
    // The pasted point is refused, and with it the whole paste.
    InstallPasteRules();
    QGuiApplication::clipboard()->setText(QStringLiteral("B."));
    taste(f->fldKuerzel, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(f->fldKuerzel->text(), QStringLiteral("A "));
    taste(f->txtBeNummer_eigen, Qt::Key_1, QStringLiteral("1"));
    EXPECT_TRUE(f->txtBeNummer_eigen->text().isEmpty());

    // The creation date: typed text is read as typed, an untouched box keeps
    // its date (a year the two-digit text cannot say).
    neueAntworten();
    f->fldKuerzel->clear();
    f->txtResDatum->setText(QStringLiteral("1.7.25"));
    f->cmdReservieren_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    const qint32 id = f->fldID->text().toInt();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT WannErstellt FROM tblBelegung WHERE ID = ?"), {id}).toString(),
              QStringLiteral("2025-07-01"));
    db->execute(QStringLiteral("UPDATE tblBelegung SET WannErstellt = '1925-03-05' WHERE ID = ?"), {id});
    f = oeffnen(id);
    f->cboLand->setEditText(QStringLiteral("Deutschland"));
    f->txtWG->setText(QStringLiteral("Eva"));
    f->cmdReservieren_Click();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT WannErstellt || WerGeändert FROM tblBelegung WHERE ID = ?"), {id})
                  .toString(),
              QStringLiteral("1925-03-05Eva"));
}

// A save against the row as the editor loaded it: what another connection
// wrote since stays, the user's own columns are written, the same column
// changed on both sides refuses the save, and the overlap test takes the
// row as it will be (the other's dates with the user's room).
TEST_F(Speichern, GegenDenGeladenenStandNurEigeneSpalten)
{
    struct Fall {
        const char* name;
        const char* anderer;                      // SQL run "elsewhere" after the load; ? is the row
        std::function<void(Belegungswerte&)> eigene;
        Schreibergebnis ergebnis;
        const char* pruefung;                     // SELECT ... WHERE ID = ?: 1 when right
        QStringList konflikte;
        bool aufRechnung = false;                 // on an invoice, settled mark 0, before the load
    };
    const auto gaeste = [](Belegungswerte& w) { w.AnzahlGaeste = 4; };
    const Fall faelle[] = {
        {"other column", "UPDATE tblBelegung SET Info = 'B' WHERE ID = ?", gaeste, Schreibergebnis::Geschrieben,
         "SELECT Info = 'B' AND AnzahlGäste = 4 FROM tblBelegung WHERE ID = ?", {}},
        {"nothing own", "UPDATE tblBelegung SET Info = 'B', Checked = 0 WHERE ID = ?", [](Belegungswerte&) {},
         Schreibergebnis::Geschrieben, "SELECT Info = 'B' AND Checked = 0 AND AnzahlGäste = 3 FROM tblBelegung "
                                       "WHERE ID = ?", {}},
        {"same value", "UPDATE tblBelegung SET Info = 'B' WHERE ID = ?",
         [](Belegungswerte& w) { w.Info = QStringLiteral("B"); }, Schreibergebnis::Geschrieben,
         "SELECT Info = 'B' FROM tblBelegung WHERE ID = ?", {}},
        {"both", "UPDATE tblBelegung SET Info = 'B', Preis = 1 WHERE ID = ?",
         [](Belegungswerte& w) { w.Info = QStringLiteral("A"); w.Preis = 2; w.AnzahlGaeste = 4; },
         Schreibergebnis::Veraendert, "SELECT Info = 'B' AND Preis = 1 AND AnzahlGäste = 3 FROM tblBelegung "
                                      "WHERE ID = ?", {QStringLiteral("Info"), QStringLiteral("Preis")}},
        {"letter case", "UPDATE tblBelegung SET Kürzel = 'STAY' WHERE ID = ?",
         [](Belegungswerte& w) { w.Kuerzel = QStringLiteral("stay"); }, Schreibergebnis::Veraendert,
         "SELECT Kürzel = 'STAY' FROM tblBelegung WHERE ID = ?", {QStringLiteral("Kürzel")}},
        {"settled", "UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = ?", gaeste, Schreibergebnis::Abgerechnet,
         "SELECT AnzahlGäste = 3 FROM tblBelegung WHERE ID = ?", {}},
        {"settled again on its invoice", "UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = ?", gaeste,
         Schreibergebnis::Abgerechnet, "SELECT AnzahlGäste = 3 FROM tblBelegung WHERE ID = ?", {}, true},
        {"on its invoice, other column", "UPDATE tblBelegung SET Info = 'B' WHERE ID = ?", gaeste,
         Schreibergebnis::Geschrieben, "SELECT AnzahlGäste = 4 FROM tblBelegung WHERE ID = ?", {}, true},
        {"put on an invoice", "INSERT INTO tbRechnungen_zu_Posten (IDRechnung, IDBelegung) VALUES (7, ?)", gaeste,
         Schreibergebnis::Berechnet, "SELECT AnzahlGäste = 3 FROM tblBelegung WHERE ID = ?", {}},
        {"moved into a stay of the user's room", "UPDATE tblBelegung SET Bis = '2025-09-25' WHERE ID = ?",
         [](Belegungswerte& w) { w.Zimmernummer = 5; }, Schreibergebnis::Ueberschneidung,
         "SELECT Zimmernummer = 4 AND Bis = '2025-09-25' FROM tblBelegung WHERE ID = ?", {}},
        {"deleted", "DELETE FROM tblBelegung WHERE ID = ?", gaeste, Schreibergebnis::NichtGefunden,
         "SELECT COUNT(*) = 0 FROM tblBelegung WHERE ID = ?", {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        for (const char* t : {"tblBelegung", "tbRechnungen", "tbRechnungen_zu_Posten"})
            db->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        const qint32 id = speichern(QStringLiteral("Stay"));
        zeile(5, speicherTag(22, 9, 2025), speicherTag(24, 9, 2025), QStringLiteral("Nachbar"));
        db->execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IST_Rechnung) VALUES (7, 'R')"));
        if (f.aufRechnung)
            db->execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, IDBelegung) VALUES (7, ?)"),
                        {id});
        Belegungsstand stand = BelegungsstandLesen(*db, id);
        ASSERT_TRUE(stand.Zeile.gefunden());
        Belegungswerte& geladen = stand.Werte;
        geladen.ID = id;
        geladen.Zimmernummer = 4;
        geladen.Von = speicherTag(1, 9, 2025);
        geladen.Bis = speicherTag(21, 9, 2025);
        geladen.AnzahlGaeste = 3;
        geladen.Info = QStringLiteral("Balkon");
        geladen.Kuerzel = QStringLiteral("Stay");
        geladen.Preis = 1234.5;
        db->execute(QString::fromUtf8(f.anderer), {id});
        Belegungswerte w = geladen;
        f.eigene(w);
        EXPECT_EQ(BelegungSchreiben(*db, w, false, std::nullopt, {}, &stand), f.ergebnis);
        EXPECT_EQ(w.Konflikte, f.konflikte);
        EXPECT_EQ(zahl(f.pruefung, {id}), 1);
    }
}

// After a write the state is the new one: a second save of the same editor
// is not refused by its own first one.
TEST_F(Speichern, ZweitesSpeichernGegenDenNeuenStand)
{
    const qint32 id = speichern(QStringLiteral("Stay"));
    frmReservierung* f = oeffnen(id);
    ASSERT_TRUE(f);
    f->cboLand->setEditText(QStringLiteral("Deutschland"));
    f->fldInfo->setPlainText(QStringLiteral("Erstens"));
    f->cmdReservieren_Click();
    f->fldInfo->setPlainText(QStringLiteral("Zweitens"));
    f->fldAnzahlGaeste->setText(QStringLiteral("2"));
    f->cmdReservieren_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(u'|').toStdString();
    EXPECT_EQ(zahl("SELECT Info = 'Zweitens' AND AnzahlGäste = 2 FROM tblBelegung WHERE ID = ?", {id}), 1);
}
