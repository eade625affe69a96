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
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <QElapsedTimer>
#include <malloc.h>
#include <memory>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kInvoiceEditorOpenRuns = 21;
constexpr int kInvoiceEditorOpenWarmUp = 3;
constexpr int kInvoiceEditorOpenFirstRuns = 7;

double ResidentMB()
{
    return residentMB();
}

// The heap memory in use in megabytes (the allocator's blocks in use and
// its mapped large blocks). Unlike the resident set it does not hide what a
// window takes in memory an earlier window freed, so it tells what the
// window itself holds.
double InUseMB()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1048576.0;
}

// One open to the window shown and painted; with mehr, the memory the open
// window adds.
double RechnungEinmalOeffnen(qint32 id, double* mehr = nullptr)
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

// The set being measured, for the notes on standard error: "" or
// ", 40 years".
QString Satzname()
{
    return setYears() == kYears ? QString() : QStringLiteral(", %1 years").arg(setYears());
}

// The program's state for the editor on dir's stay RE-BENCH, and its end:
// the link database, the room caption the editor asks for, the stay's ID.
struct Rechnungsaufbau {
    QString lokal;
    DatabasePtr db;
    qint32 id = 0;

    Rechnungsaufbau(const QString& dir, const char* zeile)
        : lokal(QDir(dir).filePath("Lokal.mdb")), db(programState(dir))
    {
        Fenster().ZimmerUeberschrift = [] { return QStringLiteral("Zimmer:"); };
        const QVariant v = db->scalar(QStringLiteral("SELECT ID FROM tblBelegung WHERE Kürzel = 'RE-BENCH'"));
        if (!v.isValid())
            throw std::runtime_error(std::string(zeile) + ": the set has no stay RE-BENCH (generate it anew)");
        id = v.toInt();
    }
    ~Rechnungsaufbau()
    {
        Fenster().ZimmerUeberschrift = nullptr;
        Prog() = Programmzustand{};
        db.reset();
        Workspace::instance().closeAll();
    }

    // The link database opened anew, as at a start: no page of any file
    // read yet.
    void neuVerbinden()
    {
        Prog().DBBelegung.reset();
        db.reset();
        Workspace::instance().closeAll();
        db = Workspace::instance().openLinkDatabase(lokal, databasePassword());
        Prog().DBBelegung = db;
    }
};

// The figures of the set in dir; run() gives those of the forty-year set
// their suffix.
QList<Figure> invoiceEditorFigures(const QString& dir)
{
    const QString zusatz = Satzname();
    Rechnungsaufbau a(dir, "invoice editor open");
    Figure erste{QStringLiteral("invoice editor open, first"), {}};
    double speicher = 0;
    for (int run = 0; run < kInvoiceEditorOpenFirstRuns; ++run) {
        a.neuVerbinden();
        erste.ms << RechnungEinmalOeffnen(a.id, run == 0 ? &speicher : nullptr);
    }
    std::fprintf(stderr, "invoice editor open%s: the first open added %.1f MB of resident memory\n",
                 qPrintable(zusatz), speicher);
    Figure f{QStringLiteral("invoice editor open"), {}};
    for (int run = 0; run < kInvoiceEditorOpenWarmUp + kInvoiceEditorOpenRuns; ++run) {
        const double ms = RechnungEinmalOeffnen(a.id);
        if (run >= kInvoiceEditorOpenWarmUp)
            f.ms << ms;
    }
    return {f, erste};
}

constexpr int kMemoryRuns = 5;
constexpr int kCycles = 20;

// The memory the invoice editor adds: the heap in use before its first
// open on a connection opened anew and with the editor shown and painted
// (the pages its reads bring into the engine's page cache count, as they do
// in the program; its backing store too), and again after it is closed;
// then, on one connection, the growth per open and close (a leak shows
// there). One open on a connection of its own goes first, so that what any
// first window loads (fonts, styles) is not counted.
QList<Figure> invoiceMemoryFigures(const QString& dir)
{
    const QString zusatz = Satzname();
    Rechnungsaufbau a(dir, "invoice editor memory");
    const double rssVorAllem = ResidentMB();
    const double vorAllem = InUseMB();
    a.neuVerbinden();
    RechnungEinmalOeffnen(a.id);
    std::fprintf(stderr,
                 "invoice editor memory%s: the first open in the process (Qt's first window too) added %.1f MB "
                 "resident, %.1f MB in use\n",
                 qPrintable(zusatz), ResidentMB() - rssVorAllem, InUseMB() - vorAllem);

    Figure offen{QStringLiteral("invoice editor memory"), {}, QStringLiteral("MB")};
    Figure geschlossen{QStringLiteral("invoice editor memory after close"), {}, QStringLiteral("MB")};
    for (int run = 0; run < kMemoryRuns; ++run) {
        a.neuVerbinden();
        const double rssVorher = ResidentMB();
        const double vorher = InUseMB();
        auto form = std::make_unique<frmRechnungPo>();
        form->IDBelegung = a.id;
        form->Ist_Angebot = false;
        form->Laden();
        form->show();
        form->grab();
        QCoreApplication::processEvents();
        offen.ms << InUseMB() - vorher;
        if (run == 0)
            std::fprintf(stderr, "invoice editor memory%s: resident %.1f MB more with the editor shown\n",
                         qPrintable(zusatz), ResidentMB() - rssVorher);
        form->close();
        form.reset();
        QCoreApplication::processEvents();
        geschlossen.ms << InUseMB() - vorher;
    }

    Figure zyklus{QStringLiteral("invoice editor memory per open and close"), {}, QStringLiteral("MB")};
    a.neuVerbinden();
    for (int i = 0; i < 3; ++i)
        RechnungEinmalOeffnen(a.id);
    for (int i = 0; i < kCycles; ++i) {
        const double vorher = InUseMB();
        RechnungEinmalOeffnen(a.id);
        QCoreApplication::processEvents();
        zyklus.ms << InUseMB() - vorher;
    }
    return {offen, geschlossen, zyklus};
}

} // namespace

const int invoiceMemoryRegistriert = registerFigures("invoicememory", &invoiceMemoryFigures, true);

const int invoiceEditorRegistriert = registerFigures("invoiceeditor", &invoiceEditorFigures, true);

} // namespace kv::bench
