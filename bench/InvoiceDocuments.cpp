// Storing an invoice and writing its print data: ten items are added to a
// stay of the set that has no document yet (not timed: the editor saves
// them one by one while the user enters them); timed are the invoice with
// the stay and the items stored (key, counter, number text, lines, settled
// states in one transaction) and its three data files ("Rechn.doc",
// "ReDetail.doc", "ReDetail.rtf") written into a program folder of its own,
// the body built on the way. No merge. The documents, items and states are
// taken back afterwards.
#include "bench/Bench.h"
#include "common/Druckoptionen.h"
#include "common/Programm.h"
#include "common/RechnungsKopf.h"
#include "invoices/cldWordSchnittstelle.h"
#include "invoices/clsRechnung.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kInvoiceDocumentsRuns = 21;
constexpr int kInvoiceDocumentsWarmUp = 3;

QList<Figure> invoiceDocumentFigures(const QString& dir)
{
    const QDir d(dir);
    // Connections of earlier figures may still hold a read of the files:
    // this figure writes, so it starts on connections of its own.
    Workspace::instance().closeAll();
    QTemporaryDir programm;
    const QByteArray altesHome = qgetenv("KALVORA_HOME");
    qputenv("KALVORA_HOME", programm.path().toUtf8());
    schema::createDatabaseFile(schema::DbFile::Sample, QDir(programm.path()).filePath(Prog().DBNameBeispiel),
                               databasePassword());

    const DatabasePtr db = Workspace::instance().openLinkDatabase(d.filePath("Lokal.mdb"), databasePassword());
    Database& dbr = *db;
    Programmzustand& P = Prog();
    P.DBBelegung = db;
    P.Programmtitel = QStringLiteral("kalvora-bench");
    P.RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
    clsRechnung& r = RechnungGlobal();
    r.VorNummer = QStringLiteral("RB");
    r.NachNummer = QStringLiteral("yy");
    r.FreieFuellen = r.FreieFuellenAngebot = QStringLiteral("Alle");
    Druckoptionensatz& o = AktuelleDruckoptionen();
    o = Druckoptionensatz{};
    for (QString* t : {&o.MitGaestezahl, &o.Zimmerbemerkung, &o.Zwischen, &o.Gastname, &o.TextMitFruehstueck,
                       &o.Saisonaufteilung, &o.Artikel_Bemerkung, &o.TextZimmerNummer, &o.Zahlung,
                       &o.DatumZusatzposten})
        *t = QStringLiteral("Ja");
    o.Keine_MWST = o.Blockbez = QStringLiteral("Nein");
    o.WortUebernachtung = QStringLiteral("Übernachtung");
    o.WortUebernachtungen = QStringLiteral("Übernachtungen");
    DruckIstRechnung() = true;
    NachDruckBezahlen() = false;

    const qint64 letzterBeleg = dbr.scalar(QStringLiteral("SELECT COALESCE(MAX(ReNummer), 0) FROM tbRechnungen")).toLongLong();
    const qint64 letzterPosten = dbr.scalar(QStringLiteral("SELECT COALESCE(MAX(IDRePosten), 0) FROM tbRePosten")).toLongLong();
    // Stays without a document whose guest has a last name.
    struct Stay {
        qint32 id;
        qint32 gast;
        QVariant abgerechnet;
    };
    QList<Stay> stays;
    for (Recordset s = dbr.openRecordset(
             QStringLiteral("SELECT tblBelegung.ID, tblBelegung.GastID, tblBelegung.Abgerechnet FROM tblBelegung "
                            "INNER JOIN Address ON tblBelegung.GastID = Address.ID "
                            "WHERE Address.LastName <> '' AND tblBelegung.Preis > 0 AND tblBelegung.ID NOT IN "
                            "(SELECT IDBelegung FROM tbRechnungen_zu_Posten WHERE IDBelegung IS NOT NULL) "
                            "ORDER BY tblBelegung.ID LIMIT ?"),
             {kInvoiceDocumentsWarmUp + kInvoiceDocumentsRuns});
         !s.eof(); s.moveNext())
        stays.append({qint32(s.field(0).toLongLong()), qint32(s.field(1).toLongLong()), s.field(2).value()});
    if (stays.size() < kInvoiceDocumentsWarmUp + kInvoiceDocumentsRuns)
        throw std::runtime_error("invoice: the set has too few stays without a document");
    const QVariant steuer = dbr.scalar(QStringLiteral("SELECT IDSteuerschluessel FROM tbSteuerschluessel ORDER BY 1"));

    Figure f{QStringLiteral("invoice"), {}};
    // The syncs of the timed part (commit and data files).
    Figure syncs{QStringLiteral("invoice syncs"), {}, QStringLiteral("syncs")};
    // The share of the print data alone (body, sender, recipient, files).
    Figure druck{QStringLiteral("invoice print data"), {}};
    for (int run = 0; run < kInvoiceDocumentsWarmUp + kInvoiceDocumentsRuns; ++run) {
        const Stay& s = stays.at(run);
        // The items as the editor saved them one by one before the print.
        RechnungsPositionen().assign({RechnungsPosition{s.id, 0}});
        for (int i = 1; i <= 10; ++i) {
            dbr.execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, "
                                       "IDSteuerschlüssel, AbgerechnetPo, DatumPo, KeinDatum) "
                                       "VALUES (?, ?, 1, ?, ?, 'Nein', ?, 0)"),
                        {s.id, QStringLiteral("Posten %1").arg(i), 2.5 * i, steuer, periodStart().addDays(run)});
            RechnungsPositionen().push_back({0, qint32(dbr.lastInsertId())});
        }
        const long long syncsVorher = syncCount();
        QElapsedTimer t;
        t.start();
        RechnungsKopf& k = Rechnungskopf();
        k = RechnungsKopf{};
        k.txtReNummer_Eigen = QStringLiteral("0");
        k.txtDatum = k.txtDatumRechnung = germanDate(periodStart().addDays(run));
        k.cboZahlart = QStringLiteral("Bar");
        k.cboGastNeu = s.gast;
        k.txtIDBelegung = QString::number(s.id);
        qint32 id = 0;
        if (!r.ReZuordnungen(false, id, false, true) || id == 0)
            throw std::runtime_error("invoice: the invoice was not stored");
        const double gespeichert = double(t.nsecsElapsed()) / 1e6;
        if (!cldWordSchnittstelle().DruckenRechnung(false, false, id))
            throw std::runtime_error("invoice: the print data were not written");
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const long long syncsJetzt = syncCount();
        if (run >= kInvoiceDocumentsWarmUp) {
            f.ms << ms;
            syncs.ms << double(syncsJetzt - syncsVorher);
            druck.ms << ms - gespeichert;
        }
    }

    {
        Transaction tr(dbr);
        dbr.execute(QStringLiteral("UPDATE tbZahlung SET IdRechnung = NULL WHERE IdRechnung > ?"), {letzterBeleg});
        dbr.execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten WHERE IDRechnung > ?"), {letzterBeleg});
        dbr.execute(QStringLiteral("DELETE FROM tbRechnungen WHERE ReNummer > ?"), {letzterBeleg});
        dbr.execute(QStringLiteral("DELETE FROM tbRePosten WHERE IDRePosten > ?"), {letzterPosten});
        for (const Stay& s : stays)
            dbr.execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = ? WHERE ID = ?"), {s.abgerechnet, s.id});
        tr.commit();
    }
    RechnungsPositionen().clear();
    P = Programmzustand{};
    Workspace::instance().closeAll();
    qputenv("KALVORA_HOME", altesHome);
    return {f, druck, syncs};
}

// KALVORA_BENCH_ONLY=invoice measures it alone.
const int rechnungRegistriert = registerFigures("invoice", &invoiceDocumentFigures, true);

} // namespace

} // namespace kv::bench
