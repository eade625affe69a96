// Opening the invoice editor on the stay whose invoice has ten lines (the
// stay and nine items at two VAT rates): its load (payment kinds, discount
// lists, VAT rates, articles, the
// item grid and the row of the stay, the window of the address list around
// the billing address), the window shown and painted. Repeated opens, and
// first opens on a connection opened anew (with the memory the first adds);
// on ten and forty years.
#include "bench/Bench.h"
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Schluesselmodell.h"
#include "invoices/frmRechnungPo.h"
#include "platform/db/Database.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <QElapsedTimer>
#include <memory>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kRuns = 21;
constexpr int kWarmUp = 3;
constexpr int kFirstRuns = 7;

// Resident memory of the process in megabytes.
double ResidentMB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> teile = f.readAll().split(' ');
    return teile.size() > 1 ? teile[1].toDouble() * 4096.0 / 1048576.0 : 0;
}

// One open to the window shown and painted; with mehr, the memory the open
// window adds.
double EinmalOeffnen(qint32 id, double* mehr = nullptr)
{
    const double vorher = ResidentMB();
    QElapsedTimer t;
    t.start();
    auto form = std::make_unique<frmRechnungPo>();
    form->IDBelegung = id;
    form->Ist_Angebot = false;
    form->Laden();
    form->show();
    form->grab();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (mehr)
        *mehr = ResidentMB() - vorher;
    if (form->Rows() != 11 || BoundText(*form->cboGastNeu).isEmpty())
        throw std::runtime_error("invoice editor open: the stay, its items or its address did not load");
    form->hide();
    form.reset();
    return ms;
}

QList<Figure> RechnungseditorMessen(const QString& dir, const QString& zusatz)
{
    const QString lokal = QDir(dir).filePath("Lokal.mdb");
    DatabasePtr db = programState(dir);
    Programmzustand& P = Prog();
    Fenster().ZimmerUeberschrift = [] { return QStringLiteral("Zimmer:"); };
    const QVariant id = db->scalar(QStringLiteral("SELECT ID FROM tblBelegung WHERE Kürzel = 'RE-BENCH'"));
    if (!id.isValid())
        throw std::runtime_error("invoice editor open: the set has no stay RE-BENCH (generate it anew)");

    Figure erste{QStringLiteral("invoice editor open, first") + zusatz, {}};
    double speicher = 0;
    for (int run = 0; run < kFirstRuns; ++run) {
        Prog().DBBelegung.reset();
        db.reset();
        Workspace::instance().closeAll();
        db = Workspace::instance().openLinkDatabase(lokal, databasePassword());
        Prog().DBBelegung = db;
        erste.ms << EinmalOeffnen(id.toInt(), run == 0 ? &speicher : nullptr);
    }
    std::fprintf(stderr, "invoice editor open%s: the first open added %.1f MB of resident memory\n",
                 qPrintable(zusatz), speicher);
    Figure f{QStringLiteral("invoice editor open") + zusatz, {}};
    for (int run = 0; run < kWarmUp + kRuns; ++run) {
        const double ms = EinmalOeffnen(id.toInt());
        if (run >= kWarmUp)
            f.ms << ms;
    }
    Fenster().ZimmerUeberschrift = nullptr;
    P = Programmzustand{};
    db.reset();
    Workspace::instance().closeAll();
    return {f, erste};
}

QList<Figure> invoiceEditorFigures(const QString& dir)
{
    QList<Figure> figures = RechnungseditorMessen(dir, QString());
    const QString lang = QDir(dir).filePath(QString::fromLatin1(kLongSetFolder));
    if (QFile::exists(QDir(lang).filePath(QStringLiteral("Lokal.mdb"))))
        figures += RechnungseditorMessen(lang, QStringLiteral(", %1 years").arg(kLongYears));
    return figures;
}

} // namespace

const int invoiceEditorRegistriert = registerFigures("invoiceeditor", &invoiceEditorFigures);

} // namespace kv::bench
