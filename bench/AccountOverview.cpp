// The account overview of the regular payer (the billing address of 50
// invoiced stays): loading the window (heading, documents, reservations),
// then bringing the tabs "Rechnungen", "Zahlungen" and "nicht abgerechnete
// Posten" to the front once each, as a user looking through the account does.
#include "bench/Bench.h"
#include "common/Programm.h"
#include "invoices/frmZahlungAdr.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <memory>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kAccountOverviewRuns = 21;
constexpr int kAccountOverviewWarmUp = 3;

QList<Figure> accountFigures(const QString& dir)
{
    const QDir d(dir);
    const DatabasePtr db = programState(dir);
    Programmzustand& P = Prog();
    P.PfadBeispielDB = d.filePath("Beispiel.mdb");
    const qint32 payer = db->scalar(QStringLiteral("SELECT ID FROM Address WHERE LastName = 'Stammfirma Konto'")).toInt();
    if (payer == 0)
        throw std::runtime_error("account overview: no regular payer in the set (generate it anew)");

    Figure f{QStringLiteral("account overview: load for the payer of %1 invoiced stays, then its other tabs")
                 .arg(kRegularPayerStays),
             {}};
    int zeilen = 0;
    for (int run = 0; run < kAccountOverviewWarmUp + kAccountOverviewRuns; ++run) {
        QElapsedTimer t;
        t.start();
        frmZahlungAdr w;
        w.IDAdresse = payer;
        w.Form_Load();
        w.SSTab1->setCurrentIndex(1);
        w.SSTab1->setCurrentIndex(2);
        w.SSTab1->setCurrentIndex(3);
        if (run >= kAccountOverviewWarmUp)
            f.ms << double(t.nsecsElapsed()) / 1e6;
        zeilen = w.ctrFlexRechnungen->rowCount();
        if (w.ctrflexZahlung->rowCount() < kRegularPayerStays)
            throw std::runtime_error("account overview: the payer's payments were not listed");
        w.Form_Unload();
    }
    if (zeilen < 3 * kRegularPayerStays)
        throw std::runtime_error("account overview: the payer's invoices were not listed");
    P = Programmzustand{};
    return {f};
}

const int registriertAccountOverview = registerFigures(&accountFigures);

} // namespace

} // namespace kv::bench
