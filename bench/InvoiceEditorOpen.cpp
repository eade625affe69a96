// Opening the invoice editor on the stay whose invoice has ten lines (the
// stay and nine items at two VAT rates): its load (payment kinds, discount
// lists, the 25,000 addresses of the billing combo, VAT rates, articles, the
// item grid and the row of the stay) and one offscreen paint of the window.
#include "bench/Bench.h"
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "invoices/frmRechnungPo.h"
#include "platform/db/Database.h"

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

QList<Figure> invoiceEditorFigures(const QString& dir)
{
    const DatabasePtr db = programState(dir);
    Programmzustand& P = Prog();
    Fenster().ZimmerUeberschrift = [] { return QStringLiteral("Zimmer:"); };
    const QVariant id = db->scalar(QStringLiteral("SELECT ID FROM tblBelegung WHERE Kürzel = 'RE-BENCH'"));
    if (!id.isValid())
        throw std::runtime_error("invoice editor open: the set has no stay RE-BENCH (generate it anew)");

    Figure f{QStringLiteral("invoice editor open"), {}};
    for (int run = 0; run < kWarmUp + kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        auto form = std::make_unique<frmRechnungPo>();
        form->IDBelegung = id.toInt();
        form->Ist_Angebot = false;
        form->Laden();
        form->grab();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (form->Rows() != 11 || form->cboGastNeu->count() < 25000)
            throw std::runtime_error("invoice editor open: the stay, its items or the addresses did not load");
        form.reset();
        if (run >= kWarmUp)
            f.ms << ms;
    }
    Fenster().ZimmerUeberschrift = nullptr;
    P = Programmzustand{};
    return {f};
}

} // namespace

const int invoiceEditorRegistriert = registerFigures(&invoiceEditorFigures);

} // namespace kv::bench
