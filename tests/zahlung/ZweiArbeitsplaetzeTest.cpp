// Two workstations take the same rest of an invoice into a payment and save
// it at the same moment: one payment is written, the other finds the rest
// changed.
#include "tests/zahlung/Zahlungsfixture.h"
#include "tests/support/Arbeitsplaetze.h"

#include <cstdio>

using namespace kv;
using namespace kv::zahlungen;

namespace kv::test {
namespace {

// Run by the test below in a process of its own: saves the rest of
// invoice 60 as read before the common start.
TEST(KindprozessZahlung, RestSpeichern)
{
    const QByteArray lokal = qgetenv("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    db::DatabasePtr d = db::Workspace::instance().openLinkDatabase(QString::fromUtf8(lokal), databasePassword());
    const GenommenerRest rest{60, RestCent(*d, 60)};
    GemeinsamerStart();
    ZahlungsDaten z;
    z.IdBelegung = 1;
    z.IdRechnung = 60;
    z.Betrag = rest.Cent / 100.0;
    z.ZahlDatum = QDate(2025, 5, 3);
    z.Zahlart = QStringLiteral("Bar");
    std::printf("ergebnis=%s\n", ZahlungSchreiben(*d, z, Zuordnung::Gewaehlt, rest) ? "gespeichert" : "geaendert");
    d.reset();
    db::Workspace::instance().closeAll();
}

class ZweiArbeitsplaetze : public Zahlungstest {};

TEST_F(ZweiArbeitsplaetze, EinGenommenerRestWirdEinmalGespeichert)
{
    Zimmer(1, QStringLiteral("9"));
    Belegung(1, 1);
    Beleg(60, 500);
    Zeile(60, 1);
    Zahlung(60, 1, 200);
    link.reset();
    Prog().DBBelegung.reset();
    db::Workspace::instance().closeAll();

    QStringList ergebnisse;
    for (const auto& p : ArbeitsplaetzeStarten(QStringLiteral("KindprozessZahlung.RestSpeichern"), pfade.link, {{}, {}}))
        ergebnisse << Wert(Ausgabe(*p), QStringLiteral("ergebnis"));
    ergebnisse.sort();
    EXPECT_EQ(ergebnisse, (QStringList{QStringLiteral("geaendert"), QStringLiteral("gespeichert")}));

    link = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
    EXPECT_EQ(Zahlungen(), 2);
    EXPECT_EQ(RestCent(d(), 60), 0);
}

} // namespace
} // namespace kv::test
