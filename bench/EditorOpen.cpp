// Opening the reservation editor on a stored stay: the editor's reads (the
// reservation, the 25,000 addresses behind the guest and billing combos,
// countries, salutations, settled and paid state) and the building of its
// window, as the plan's click does before the window is shown.
#include "bench/Bench.h"
#include "common/Programm.h"
#include "invoices/clsRechnung.h"
#include "platform/db/Database.h"
#include "reservation/frmReservierung.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <memory>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kRuns = 21;
constexpr int kWarmUp = 3;

QList<Figure> editorFigures(const QString& dir)
{
    const DatabasePtr db = programState(dir);
    roomsAndKinds();
    Programmzustand& P = Prog();
    P.ResGroesse = QStringLiteral("gross");

    // A firm stay in the middle of the set with a billing address.
    const QVariant id = db->scalar(QStringLiteral(
        "SELECT ID FROM tblBelegung WHERE Gelöscht = 0 AND IDAdressRechnung IS NOT NULL "
        "ORDER BY ID LIMIT 1 OFFSET (SELECT COUNT(*) / 2 FROM tblBelegung)"));
    if (!id.isValid())
        throw std::runtime_error("editor open: no stored stay in the set");

    Figure f{QStringLiteral("editor open"), {}};
    for (int run = 0; run < kWarmUp + kRuns; ++run) {
        P.NeueReservierung = false;
        ReservierungsAufruf a;
        a.lnIdBelegung = id.toInt();
        frmReservierung::Aufruf = a;
        QElapsedTimer t;
        t.start();
        std::unique_ptr<frmReservierung> form(frmReservierung::Laden());
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!form || form->cboGastNeu->count() < 25000 || form->cboAdrRechnung->currentIndex() < 0)
            throw std::runtime_error("editor open: the stay or the addresses did not load");
        if (run >= kWarmUp)
            f.ms << ms;
    }
    P = Programmzustand{};
    return {f};
}

} // namespace

const int editorRegistriert = registerFigures(&editorFigures);

} // namespace kv::bench
