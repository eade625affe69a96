// Opening the reservation editor on a stored stay: the editor's reads (the
// reservation, the windows of the address list around its guest and billing
// address, countries, salutations, settled and paid state), the building of
// its window and its first paint, as the plan's click does. Repeated opens
// on one connection, and first opens on a connection opened anew; on ten
// and forty years.
#include "bench/Bench.h"
#include "common/Programm.h"
#include "common/Schluesselmodell.h"
#include "invoices/clsRechnung.h"
#include "platform/db/Database.h"
#include "reservation/frmReservierung.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <memory>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kEditorOpenRuns = 21;
constexpr int kEditorOpenWarmUp = 3;
constexpr int kFirstRuns = 7;

// One open of the editor on the stay, as the plan's click does it, to the
// window shown and painted; the window closed again (untimed).
double EinmalOeffnen(qint32 id)
{
    Prog().NeueReservierung = false;
    ReservierungsAufruf a;
    a.lnIdBelegung = id;
    frmReservierung::Aufruf = a;
    QElapsedTimer t;
    t.start();
    std::unique_ptr<frmReservierung> form(frmReservierung::Laden());
    if (!form)
        throw std::runtime_error("editor open: the editor did not load");
    form->show();
    form->grab();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (BoundText(*form->cboGastNeu).isEmpty() || form->cboAdrRechnung->currentIndex() < 0)
        throw std::runtime_error("editor open: the stay or its addresses did not load");
    form->hide();
    return ms;
}

// Repeated opens on one connection, and first opens: each on a connection
// opened anew (the engine's page cache empty), as the first open after the
// program's start meets it.
QList<Figure> EditorMessen(const QString& dir, const QString& zusatz)
{
    const QDir d(dir);
    const QString lokal = d.filePath("Lokal.mdb");
    DatabasePtr db = programState(dir);
    roomsAndKinds();
    Prog().ResGroesse = QStringLiteral("gross");
    // A firm stay in the middle of the set with a billing address.
    const qint32 id = db->scalar(QStringLiteral(
        "SELECT ID FROM tblBelegung WHERE Gelöscht = 0 AND IDAdressRechnung IS NOT NULL "
        "ORDER BY ID LIMIT 1 OFFSET (SELECT COUNT(*) / 2 FROM tblBelegung)")).toInt();
    if (id <= 0)
        throw std::runtime_error("editor open: no stored stay in the set");

    Figure erste{QStringLiteral("reservation editor open, first") + zusatz, {}};
    for (int run = 0; run < kFirstRuns; ++run) {
        Prog().DBBelegung.reset();
        db.reset();
        Workspace::instance().closeAll();
        db = Workspace::instance().openLinkDatabase(lokal, databasePassword());
        Prog().DBBelegung = db;
        erste.ms << EinmalOeffnen(id);
    }
    Figure f{QStringLiteral("editor open") + zusatz, {}};
    for (int run = 0; run < kEditorOpenWarmUp + kEditorOpenRuns; ++run) {
        const double ms = EinmalOeffnen(id);
        if (run >= kEditorOpenWarmUp)
            f.ms << ms;
    }
    Prog() = Programmzustand{};
    db.reset();
    Workspace::instance().closeAll();
    return {f, erste};
}

QList<Figure> editorFigures(const QString& dir)
{
    QList<Figure> figures = EditorMessen(dir, QString());
    const QString lang = QDir(dir).filePath(QString::fromLatin1(kLongSetFolder));
    if (QFile::exists(QDir(lang).filePath(QStringLiteral("Lokal.mdb"))))
        figures += EditorMessen(lang, QStringLiteral(", %1 years").arg(kLongYears));
    return figures;
}

} // namespace

const int editorRegistriert = registerFigures("editor", &editorFigures);

} // namespace kv::bench
