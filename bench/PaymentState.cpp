// The payment state of a reservation as the plan's hover asks for it
// (clsRechnung::NochNichtBezahlt: the clean-up of the documents of the
// guest and billing address, then up to six queries and one payment test per
// document of those addresses), on reservations spread over the whole set;
// and, for comparison, one clean-up pass over all documents, as the
// reservation editor's paid state runs it.
#include "bench/Bench.h"
#include "common/Programm.h"
#include "invoices/clsDatenpflege.h"
#include "invoices/clsRechnung.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kReservations = 60;
constexpr int kRounds = 3;  // the first one warms up
constexpr int kPasses = 15;

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

QList<Figure> paymentStateFigures(const QString& dir)
{
    const QDir d(dir);
    const DatabasePtr db = Workspace::instance().openLinkDatabase(d.filePath("Lokal.mdb"), databasePassword());
    Programmzustand& P = Prog();
    P.DBBelegung = db;
    P.Programmtitel = QStringLiteral("kalvora-bench");
    P.RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
    clsRechnung& rechnung = RechnungGlobal();

    const qint64 anzahl = db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toLongLong();
    QList<qint32> ids;
    for (int i = 0; i < kReservations; ++i)
        ids << db->scalar(QStringLiteral("SELECT ID FROM tblBelegung ORDER BY ID LIMIT 1 OFFSET ?"),
                          {anzahl * i / kReservations})
                   .toInt();
    if (ids.contains(0))
        throw std::runtime_error("payment state: no reservations in the set");

    Figure hover{QStringLiteral("payment state: NochNichtBezahlt of one reservation (the plan's hover)"), {}};
    int offen = 0;
    for (int runde = 0; runde < kRounds; ++runde)
        for (qint32 id : ids) {
            QElapsedTimer t;
            t.start();
            const bool o = rechnung.NochNichtBezahlt(id);
            if (runde > 0) {
                hover.ms << ms(t);
                offen += o ? 1 : 0;
            }
        }
    std::fprintf(stderr, "payment state: %d of %lld answers open\n", offen, qint64(hover.ms.size()));

    const qint64 belege = db->scalar(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen")).toLongLong();
    Figure pass{QStringLiteral("payment state: clean-up pass over all %1 documents").arg(belege), {}};
    for (int i = 0; i < kPasses; ++i) {
        QElapsedTimer t;
        t.start();
        clsDatenpflege().ResteLoeschen();
        pass.ms << ms(t);
    }
    P = Programmzustand{};
    return {hover, pass};
}

const int registriertPaymentState = registerFigures(&paymentStateFigures);

} // namespace

} // namespace kv::bench
