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
    const QDir d(dir);
    const DatabasePtr db = Workspace::instance().openLinkDatabase(d.filePath("Lokal.mdb"), databasePassword());
    Programmzustand& P = Prog();
    P.DBBelegung = db;
    P.Programmtitel = QStringLiteral("kalvora-bench");
    if (!P.RechnungGlobal)
        P.RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
    P.ResGroesse = QStringLiteral("gross");
    std::size_t i = 0;
    for (Recordset r = db->openRecordset(QStringLiteral(
             "SELECT Zimmernummer, NeueNummer FROM tbZimmernummern ORDER BY Zimmernummer"));
         !r.eof() && i < P.ZimmerListe.size(); r.moveNext(), ++i) {
        P.ZimmerListe[i].Zimmernummer = r.field(0).toInt();
        P.ZimmerListe[i].NeueNummer = r.field(1).toString();
    }
    P.AnzahlZimmer = int(i) - 1;
    std::size_t k = 0;
    for (Recordset r = db->openRecordset(QStringLiteral(
             "SELECT BelegungsID, BelegungsArt FROM tbBelegArten WHERE BelegungsID <> 0 ORDER BY BelegungsID"));
         !r.eof() && k < P.BelegArtenListe.size(); r.moveNext(), ++k)
        P.BelegArtenListe[k] = {r.field(0).toInt(), r.field(1).toString()};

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
