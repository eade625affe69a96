// "Belegungsdaten" exported from the reservation list window opened on
// "Alle" over the whole set, no filter: every listed reservation with its
// number of children and billing name into allgdat.doc of a program folder
// of its own. Timed from the menu entry to the written file; the question
// above 50 rows is answered OK, the closing message acknowledged.
#include "bench/Bench.h"
#include "common/Programm.h"
#include "lists/Listendatei.h"
#include "lists/frmSuchen.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kListExportRuns = 7;
constexpr int kListExportWarmUp = 1;

// Answers the row-count question with OK and acknowledges the export
// message; anything else is unexpected.
class ExportAnswerer : public Answerer {
public:
    MsgResult message(const Prompt& p) override
    {
        if (p.text.startsWith(QLatin1String("Dieser Vorgang druckt ")))
            return MsgResult::OK;
        if (p.text.startsWith(QLatin1String("Die Daten wurden exportiert nach ")))
            return MsgResult::OK;
        unexpected(p);
    }
    std::optional<QString> input(const Prompt& p) override { unexpected(p); }
    std::optional<QString> file(const Prompt& p) override { unexpected(p); }
    std::optional<std::uint32_t> colour(const Prompt& p) override { unexpected(p); }
    bool printer(const Prompt& p, QPrinter&) override { unexpected(p); }
    int dialog(const Prompt& p, QDialog&) override { unexpected(p); }

private:
    [[noreturn]] static void unexpected(const Prompt& p)
    {
        throw UnexpectedPrompt("Prompt in the list export: " + p.text.toStdString());
    }
};

QList<Figure> listExportFigures(const QString& dir)
{
    const QDir d(dir);
    QTemporaryDir programm;
    const QByteArray altesHome = qgetenv("KALVORA_HOME");
    qputenv("KALVORA_HOME", programm.path().toUtf8());
    ExportAnswerer antworten;
    Answerer* vorher = setAnswerer(&antworten);
    struct Zurueck {
        Answerer* a;
        QByteArray home;
        ~Zurueck()
        {
            setAnswerer(a);
            qputenv("KALVORA_HOME", home);
        }
    } zurueck{vorher, altesHome};

    const DatabasePtr db = Workspace::instance().openLinkDatabase(d.filePath("Lokal.mdb"), databasePassword());
    Programmzustand& P = Prog();
    P.DBBelegung = db;
    P.PfadBeispielDB = d.filePath("Beispiel.mdb");
    P.Programmtitel = QStringLiteral("kalvora-bench");
    P.SuchenAnsicht = 0;
    if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM TblHilfeDarstellung")).toInt() < 2) {
        db->execute(QStringLiteral("DELETE FROM TblHilfeDarstellung"));
        db->execute(QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) VALUES (0, 'Nein')"));
        db->execute(QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) VALUES (1, 'Ja')"));
    }

    Figure f{QStringLiteral("list export 60,000: \"Belegungsdaten\" exported unfiltered"), {}};
    frmSuchen w;
    w.Form_Load();
    const int anzahl = w.adoLokal->Anzahl();
    if (anzahl < 50000)
        throw std::runtime_error("list export: the set's reservations were not listed");
    for (int run = 0; run < kListExportWarmUp + kListExportRuns; ++run) {
        QFile::remove(ListenDateiPfad());
        QElapsedTimer t;
        t.start();
        w.mnuDatenMitFilterExport->trigger();
        if (run >= kListExportWarmUp)
            f.ms << double(t.nsecsElapsed()) / 1e6;
        if (QFileInfo(ListenDateiPfad()).size() < qint64(anzahl) * 50)
            throw std::runtime_error("list export: allgdat.doc was not written whole");
    }
    w.Form_Unload();
    f.name += QStringLiteral(" (%1 rows)").arg(anzahl);
    return {f};
}

// KALVORA_BENCH_ONLY=export measures it alone.
const int registriertListExport = registerFigures("export", &listExportFigures, true);

} // namespace

} // namespace kv::bench
