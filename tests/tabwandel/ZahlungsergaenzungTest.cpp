// Tabwandel: the payments of older databases get the reservation of their
// invoice, on the link database and on the sample database.
#include "tests/tabwandel/TabwandelFixture.h"

#include "invoices/clsRechnungAbrechnen.h"
#include "tabwandel/Zahlungsergaenzung.h"

using namespace kv;
using namespace kv::tabwandel;
using namespace kvtest;

namespace {

class Zahlungsergaenzung : public TabwandelFixture {
protected:
    static void rechnung(db::Database& d, qint64 nr) { d.execute("INSERT INTO tbRechnungen (ReNummer) VALUES (?)", {nr}); }
    static void belegungszeile(db::Database& d, qint64 nr, qint64 belegung, int reihe)
    {
        d.execute("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDPostenRe, IDBelegung) "
                  "VALUES (?, ?, 0, ?)",
                  {nr, reihe, belegung});
    }
    static void postenzeile(db::Database& d, qint64 nr, qint64 posten, qint64 belegung, int reihe)
    {
        d.execute("INSERT INTO tbRePosten (IDRePosten, IDBelegung, ArtikelPo) VALUES (?, ?, 'Sauna')",
                  {posten, belegung});
        d.execute("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDPostenRe, IDBelegung) "
                  "VALUES (?, ?, ?, 0)",
                  {nr, reihe, posten});
    }
    static void block(db::Database& d, qint64 block, qint64 belegung, bool master)
    {
        d.execute("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung, Master) VALUES (?, ?, ?)",
                  {block, belegung, master ? 1 : 0});
    }
    static qint64 zahlung(db::Database& d, const QVariant& rechnung, const QVariant& belegung)
    {
        d.execute("INSERT INTO tbZahlung (IdRechnung, IdBelegung, Betrag) VALUES (?, ?, 10)", {rechnung, belegung});
        return d.scalar("SELECT MAX(IDZahlung) FROM tbZahlung").toLongLong();
    }
    static QVariant belegungDer(db::Database& d, qint64 idZahlung)
    {
        return d.scalar("SELECT IdBelegung FROM tbZahlung WHERE IDZahlung = ?", {idZahlung});
    }

    // Invoices of every kind with one payment each (and two on the first);
    // returns payment -> expected reservation (invalid: stays Null).
    static QList<QPair<qint64, QVariant>> faelleAnlegen(db::Database& d)
    {
        QList<QPair<qint64, QVariant>> f;
        // One reservation line of 42: both payments, also the one with 0.
        rechnung(d, 1);
        belegungszeile(d, 1, 42, 1);
        f.append({zahlung(d, 1, QVariant()), 42});
        f.append({zahlung(d, 1, 0), 42});
        // Already 43 on the same invoice: stays 43.
        f.append({zahlung(d, 1, 43), 43});
        // A block booking's invoice: its master (listed last).
        rechnung(d, 2);
        block(d, 7, 50, false);
        block(d, 7, 51, false);
        block(d, 7, 52, true);
        belegungszeile(d, 2, 50, 1);
        belegungszeile(d, 2, 51, 2);
        belegungszeile(d, 2, 52, 3);
        f.append({zahlung(d, 2, QVariant()), 52});
        // Block lines and one line outside: that line's reservation.
        rechnung(d, 3);
        block(d, 8, 60, true);
        block(d, 8, 61, false);
        belegungszeile(d, 3, 60, 1);
        belegungszeile(d, 3, 61, 2);
        belegungszeile(d, 3, 65, 3);
        f.append({zahlung(d, 3, QVariant()), 65});
        // Items only: the first item line's reservation.
        rechnung(d, 4);
        postenzeile(d, 4, 900, 71, 1);
        postenzeile(d, 4, 901, 72, 2);
        f.append({zahlung(d, 4, QVariant()), 71});
        // No line: 0.
        rechnung(d, 5);
        f.append({zahlung(d, 5, QVariant()), 0});
        // No invoice: unchanged.
        f.append({zahlung(d, QVariant(), QVariant()), QVariant()});
        return f;
    }

    void pruefen(db::Database& d, const QList<QPair<qint64, QVariant>>& faelle)
    {
        for (const auto& [id, erwartet] : faelle) {
            SCOPED_TRACE(id);
            const QVariant ist = belegungDer(d, id);
            if (erwartet.isValid())
                EXPECT_EQ(ist.toLongLong(), erwartet.toLongLong());
            else
                EXPECT_TRUE(ist.isNull());
        }
    }
};

TEST_F(Zahlungsergaenzung, JedeArtRechnungAlsTabelle)
{
    db::Database& d = link();
    const auto faelle = faelleAnlegen(d);
    // The one pass agrees with the invoice classes' reading of each invoice.
    const QHash<qint64, qint64> belegungen = ReservierungenDerRechnungen(d);
    for (qint32 nr : {1, 2, 3}) {
        clsRechnungAbrechnen r;
        r.AlleIDBelegungenEinerRechnung(nr, d);
        EXPECT_EQ(belegungen.value(nr), r.MasterID) << nr;
    }
    TestAnswers antworten;
    ZahlungenBelegungErgaenzen(pfade.link);
    EXPECT_TRUE(antworten.shown().isEmpty());
    pruefen(d, faelle);
    // The invoice without a line is taken up again, and found once it has one.
    belegungszeile(d, 5, 80, 1);
    ZahlungenBelegungErgaenzen(pfade.link);
    EXPECT_EQ(belegungDer(d, faelle[6].first).toLongLong(), 80);
}

TEST_F(Zahlungsergaenzung, LinkUndBeispielJedeFuerSich)
{
    Tw().PfadBeispiel = pfade.sample;
    db::Database& l = link();
    db::Database& b = datei(pfade.sample);
    rechnung(l, 1);
    belegungszeile(l, 1, 42, 1);
    const qint64 zl = zahlung(l, 1, QVariant());
    rechnung(b, 1);
    belegungszeile(b, 1, 7, 1);
    const qint64 zb = zahlung(b, 1, QVariant());
    TestAnswers antworten;
    ZahlungenBelegungErgaenzen(pfade.link);
    EXPECT_TRUE(link().scalar("SELECT IdBelegung FROM tbZahlung WHERE IDZahlung = ?", {zl}).toLongLong() == 42);
    EXPECT_TRUE(datei(pfade.sample).scalar("SELECT IdBelegung FROM tbZahlung WHERE IDZahlung = ?", {zb}).isNull());
    ZahlungenBelegungErgaenzen(pfade.sample);
    EXPECT_EQ(datei(pfade.sample).scalar("SELECT IdBelegung FROM tbZahlung WHERE IDZahlung = ?", {zb}).toLongLong(), 7);
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(Zahlungsergaenzung, LeereTabelleUndFehler)
{
    TestAnswers antworten;
    EXPECT_EQ(ZahlungenBelegungErgaenzen(link()), 0);
    ZahlungenBelegungErgaenzen(pfade.link);
    EXPECT_TRUE(antworten.shown().isEmpty());
    // A file that is not there: the information message, the run goes on.
    ZahlungenBelegungErgaenzen(ordner + QStringLiteral("/fehlt.mdb"));
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown()[0].style, MsgStyle(MsgButtons::OK, MsgIcon::Information));
    EXPECT_EQ(antworten.shown()[0].caption.value_or(QString()), "Zahlungen ergänzen");
    EXPECT_TRUE(antworten.shown()[0].text.contains(QStringLiteral(", "))) << antworten.shown()[0].text.toStdString();
}

} // namespace
