// The reservation list window "Daten suchen" opened with the range "Alle"
// on the whole set: loading (captions and widths from the settings rows, the
// first rows), then the first screen of rows painted; apart from it the time
// until the count shows in the list's corner, events handled meanwhile.
#include "bench/Bench.h"
#include "bench/SlowFolder.h"
#include "common/Aufenthaltsdauer.h"
#include "common/Programm.h"
#include "lists/Filterabfrage.h"
#include "lists/ListenModell.h"
#include "lists/Statuspflege.h"
#include "lists/frmSuchen.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kReservationListRuns = 21;
constexpr int kReservationListWarmUp = 3;

// The program's state on the set in dir as the list needs it.
DatabasePtr listeEinrichten(const QString& dir)
{
    const DatabasePtr db = programState(dir);
    Programmzustand& P = Prog();
    P.PfadBeispielDB = QDir(dir).filePath("Beispiel.mdb");
    P.SuchenAnsicht = 0;
    // The list joins the display table's "Ja"/"Nein" rows, which every
    // database of the program holds.
    if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM TblHilfeDarstellung")).toInt() < 2) {
        db->execute(QStringLiteral("DELETE FROM TblHilfeDarstellung"));
        db->execute(QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) VALUES (0, 'Nein')"));
        db->execute(QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) VALUES (1, 'Ja')"));
    }
    return db;
}

// A text typed into the last-name column of the open window w, then Enter
// (the test for rows and the fill of the grid with the filtered query), to
// the grid painted; the filter is taken away afterwards (untimed). The
// number of rows found goes to gefunden when it is not null.
// The text put into the last-name column's filter cell of w and Enter, to
// the grid painted; the number of rows then listed goes to gefunden when it
// is not null.
double filterzelleMessen(frmSuchen& w, const QString& text, const char* fehler, int* gefunden, int spalte = 8)
{
    w.MSFlexSuchen->setTextMatrix(1, spalte, text);
    w.MSFlexSuchen->setZelle(2, spalte);
    QElapsedTimer t;
    t.start();
    const bool ok = w.FilterzeileAnwenden(spalte);
    w.grab();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!ok)
        throw std::runtime_error(fehler);
    if (gefunden)
        *gefunden = w.adoLokal->Anzahl();
    return ms;
}

double filterMessen(frmSuchen& w, const QString& text, int* gefunden = nullptr)
{
    const double ms = filterzelleMessen(w, text, "list filter: nothing found", gefunden);
    w.FilterEntfernen(false);
    return ms;
}

// How long the window does not answer: a timer due every millisecond notes
// the longest time between two of its turns. A read that waits for the
// list's reader thread runs the window's events meanwhile, timers included;
// a read on the window's thread does not. Measured from its making (or
// neu()) to laengste().
class Stockungsprobe {
public:
    Stockungsprobe()
    {
        m_uhr.setTimerType(Qt::PreciseTimer);
        m_uhr.setInterval(1);
        QObject::connect(&m_uhr, &QTimer::timeout, [this] { schlag(); });
        m_letzte.start();
        m_uhr.start();
    }
    void neu()
    {
        m_laengste = 0;
        m_letzte.start();
    }
    double laengste()
    {
        schlag();
        return m_laengste;
    }

private:
    void schlag()
    {
        m_laengste = std::max(m_laengste, double(m_letzte.nsecsElapsed()) / 1e6);
        m_letzte.start();
    }
    QTimer m_uhr;
    QElapsedTimer m_letzte;
    double m_laengste = 0;
};

// The events of the open list w handled until its rows are counted (how
// long the window did not answer meanwhile: Stockungsprobe).
void bisGezaehlt(frmSuchen& w)
{
    while (!w.adoLokal->Gezaehlt())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The list window opened: the time to its first screen painted, and to the
// count in its corner (events handled meanwhile). pruefen looks at the open
// window before it closes (untimed).
std::pair<double, double> listeOeffnen(const std::function<void(frmSuchen&)>& pruefen = {})
{
    QElapsedTimer t;
    t.start();
    frmSuchen w;
    w.Form_Load();
    w.grab();
    const double erster = double(t.nsecsElapsed()) / 1e6;
    // The count follows the first screen, in steps between events.
    while (w.MSFlexSuchen->TextMatrix(0, 0).isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double gezaehlt = double(t.nsecsElapsed()) / 1e6;
    if (pruefen)
        pruefen(w);
    w.Form_Unload();
    return {erster, gezaehlt};
}

QList<Figure> reservationListFigures(const QString& dir)
{
    const QDir d(dir);
    const DatabasePtr db = listeEinrichten(dir);
    Programmzustand& P = Prog();

    // The partial indexes the program's start adds to an existing file (on
    // the first start after an index changed, the time to build it anew).
    {
        QElapsedTimer t;
        t.start();
        AufenthaltsdauerEinrichten(*Workspace::instance().openDatabase(d.filePath("Zentral.mdb"), databasePassword()));
        std::fprintf(stderr, "reservation list, %d years: indexes checked at start %.3f ms\n", setYears(),
                     double(t.nsecsElapsed()) / 1e6);
    }

    // The parts of an open, once each, and the count's query plan (stderr).
    {
        const Listenabfrage alle = Basisabfrage(0, QDate::currentDate());
        auto zeit = [](const char* was, const std::function<void()>& tun) {
            QElapsedTimer t;
            t.start();
            tun();
            std::fprintf(stderr, "reservation list, %d years: %s %.3f ms\n", setYears(), was,
                         double(t.nsecsElapsed()) / 1e6);
        };
        zeit("marks brought up to date", [&] { AbgTempAktualisieren(*db); });
        zeit("marks checked again", [&] { AbgTempAktualisieren(*db); });
        zeit("first block of IDs", [&] { ListenIDsLesen(*db, alle, QString(), 0, ListenModell::Blockgroesse); });
        zeit("first page of IDs", [&] { ListenIDsLesen(*db, alle, QString(), 0, ListenModell::Seitengroesse); });
        zeit("count", [&] { ListenAnzahl(*db, alle); });
        zeit("count again", [&] { ListenAnzahl(*db, alle); });
        int schritte = 0;
        QElapsedTimer laengster;
        double hoechstens = 0;
        zeit("count in steps", [&] {
            QVariant ab;
            do {
                laengster.start();
                ab = ListenAnzahlSchritt(*db, alle, ab, ListenModell::Zaehlschrittgroesse).Weiter;
                hoechstens = std::max(hoechstens, double(laengster.nsecsElapsed()) / 1e6);
                ++schritte;
            } while (ab.isValid());
        });
        std::fprintf(stderr, "  count steps: %d, longest %.3f ms\n", schritte, hoechstens);
        db->forEachRow(QStringLiteral("EXPLAIN QUERY PLAN SELECT COUNT(*) FROM ") + ListenQuelle(false), {},
                       [](const Row& r) { std::fprintf(stderr, "  count plan: %s\n", qPrintable(r.text(3))); });
        Filterangaben a;
        a.Texte = QStringList(SichtbareSpalten, QString());
        a.Texte[7] = QStringLiteral("Mü");
        a.Spalte = 8;
        const Listenabfrage mue = FilterAbfrageBauen(a, QDate::currentDate());
        zeit("filter \"Mü\": first block", [&] { ListenIDsLesen(*db, mue, QString(), 0, ListenModell::Blockgroesse); });
        zeit("filter \"Mü\": first block again", [&] { ListenIDsLesen(*db, mue, QString(), 0, ListenModell::Blockgroesse); });
        {
            // Every ID of the filter's result, as the grid reads them in its
            // order: the median of 21 reads.
            std::vector<double> ms;
            for (int i = 0; i < 21; ++i) {
                QElapsedTimer t;
                t.start();
                ListenIDsLesen(*db, mue);
                ms.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            std::nth_element(ms.begin(), ms.begin() + 10, ms.end());
            std::fprintf(stderr, "reservation list, %d years: filter \"Mü\": every ID, median %.3f ms\n", setYears(),
                         ms[10]);
        }
        zeit("filter \"Mü\": first page of IDs", [&] { ListenIDsLesen(*db, mue, QString(), 0, ListenModell::Seitengroesse); });
        zeit("filter \"Mü\": first page of IDs again", [&] { ListenIDsLesen(*db, mue, QString(), 0, ListenModell::Seitengroesse); });
        {
            Listenabfrage ganz = mue;
            ganz.Teile.clear();
            zeit("filter \"Mü\": first page of IDs, one read", [&] { ListenIDsLesen(*db, ganz, QString(), 0, ListenModell::Seitengroesse); });
        }
        zeit("filter \"Mü\": count", [&] { ListenAnzahl(*db, mue); });
        for (const Listenabfrage& teil : mue.Teile)
            db->forEachRow(QStringLiteral("EXPLAIN QUERY PLAN ") + ListenIDsAnweisung(*db, teil) + QStringLiteral(" LIMIT 100"), teil.Werte,
                           [](const Row& r) { std::fprintf(stderr, "  filter part plan: %s\n", qPrintable(r.text(3))); });
        zeit("filter \"Mü\": first page of rows", [&] {
            ListenZeilenLesen(*db, ListenIDsLesen(*db, mue, QString(), 0, ListenModell::Seitengroesse));
        });
        db->forEachRow(QStringLiteral("EXPLAIN QUERY PLAN ") + ListenIDsAnweisung(*db, mue), mue.Werte,
                       [](const Row& r) { std::fprintf(stderr, "  filter plan: %s\n", qPrintable(r.text(3))); });
    }

    Figure f{QStringLiteral("reservation list: \"Alle\" opened, count, captions, first screen of rows"), {}};
    // What the open window adds to the process: resident memory with the
    // window open and its first screen painted against right before, on the
    // first open of this set (the one that reads its pages first).
    Figure speicher{QStringLiteral("list memory: resident memory added by the open list, first open"), {},
                    QStringLiteral("MB")};
    Figure gezaehlt{QStringLiteral("list count shown: \"Alle\" opened to the count in the list's corner"), {}};
    int anzahl = 0;
    for (int run = 0; run < kReservationListWarmUp + kReservationListRuns; ++run) {
        const double vorher = run == 0 ? residentMB() : 0;
        const auto [erster, gezaehltMs] = listeOeffnen([&](frmSuchen& w) {
            if (run == 0)
                speicher.ms << residentMB() - vorher;
            anzahl = w.MSFlexSuchen->TextMatrix(0, 0).toInt();
            if (anzahl != w.adoLokal->rowCount())
                throw std::runtime_error("reservation list: the count shown is not the rows listed");
            if (w.MSFlexSuchen->TextMatrix(2, 8).isEmpty())
                throw std::runtime_error("reservation list: the first row was not read");
        });
        if (run >= kReservationListWarmUp) {
            f.ms << erster;
            gezaehlt.ms << gezaehltMs;
        }
    }
    if (anzahl < 4000 * setYears())
        throw std::runtime_error("reservation list: the set's reservations were not listed");
    f.name += QStringLiteral(" (%1 reservations)").arg(anzahl);

    // The same open right after another workstation's commit to the
    // reservation file (an unchanged remark written back by a connection of
    // its own), as with several workstations at work: the open then checks
    // the settled marks again.
    Figure nachCommit{QStringLiteral("reservation list after another workstation's commit: \"Alle\" opened to the "
                                     "first screen of rows"),
                      {}};
    {
        const DatabasePtr anderer = Workspace::instance().openDatabase(d.filePath("Zentral.mdb"), databasePassword());
        const qint64 zeile = anderer->scalar(QStringLiteral("SELECT MIN(ID) FROM tblBelegung")).toLongLong();
        for (int run = 0; run < kReservationListWarmUp + kReservationListRuns; ++run) {
            {
                Transaction tr(*anderer);
                anderer->execute(QStringLiteral("UPDATE tblBelegung SET Info = Info WHERE ID = ?"), {zeile});
                tr.commit();
            }
            const double erster = listeOeffnen().first;
            if (run >= kReservationListWarmUp)
                nachCommit.ms << erster;
        }
    }

    // The filter row: a text typed into the last-name column, then Enter
    // (the test for rows and the fill of the grid with the filtered query):
    // a beginning of a few names, a beginning of many ("Sch", "K"), a whole
    // common name; and the filter removed again (the cell emptied, Enter).
    QList<Figure> filter;
    {
        frmSuchen w;
        w.Form_Load();
        struct Text {
            const char* kopf;
            QString text;
        };
        const Text texte[] = {{"list filter", QStringLiteral("Mü")},
                              {"list filter \"Sch\"", QStringLiteral("Sch")},
                              {"list filter \"K\"", QStringLiteral("K")},
                              {"list filter \"Schmidt\"", QStringLiteral("Schmidt")}};
        for (const Text& t : texte) {
            Figure g{QStringLiteral("%1: \"%2\" in column 8, test and fill").arg(QString::fromUtf8(t.kopf), t.text), {}};
            int gefunden = 0;
            for (int run = 0; run < kReservationListWarmUp + kReservationListRuns; ++run) {
                const double ms = filterMessen(w, t.text, run + 1 == kReservationListWarmUp + kReservationListRuns ? &gefunden : nullptr);
                if (run >= kReservationListWarmUp)
                    g.ms << ms;
            }
            g.name += QStringLiteral(" (%1 rows)").arg(gefunden);
            filter << g;
        }
        Figure g{QStringLiteral("list filter removed: column 8 emptied after \"Mü\", Enter, test and fill"), {}};
        // After the first screen the rows before the selected reservation
        // are counted, then the list: to its row and the count known, and
        // the longest turn of the event loop meanwhile.
        Figure platz{QStringLiteral("list filter removed, counted: from Enter to the selected reservation's row and "
                                    "the count known (events handled)"),
                     {}};
        Figure stockt{QStringLiteral("list filter removed, longest freeze: the longest time the window did not "
                                     "answer, from Enter until then"),
                      {}};
        int gefunden = 0;
        for (int run = 0; run < kReservationListWarmUp + kReservationListRuns; ++run) {
            // The filter removed as users remove it: after "Mü" in the
            // last-name column (untimed), the cell emptied and Enter, to the
            // grid painted (the list comes back in last-name order, the
            // reservation selected under the filter in view).
            filterMessen(w, QStringLiteral("Mü"));
            Stockungsprobe probe;
            const double ms = filterzelleMessen(w, QString(), "list filter removed: nothing found", nullptr);
            QElapsedTimer t;
            t.start();
            bisGezaehlt(w);
            const double laengste = probe.laengste();
            if (run >= kReservationListWarmUp) {
                g.ms << ms;
                platz.ms << ms + double(t.nsecsElapsed()) / 1e6;
                stockt.ms << laengste;
            }
            gefunden = w.adoLokal->Anzahl();
        }
        g.name += QStringLiteral(" (%1 rows)").arg(gefunden);
        filter << g << platz << stockt;
        w.Form_Unload();
    }
    P = Programmzustand{};
    return QList<Figure>{f, nachCommit} + filter + QList<Figure>{speicher, gezaehlt};
}

// The filter on the forty-year set against the one-year set, pair by pair:
// the list is open on both sets, each window with its own program state,
// switched in for its runs; each run filters one and then the other (which
// one first changes from run to run), and the pair's ratio is taken right
// away. The ratio of the two medians above, measured a minute apart, also
// holds how the machine's speed changed meanwhile, which on a shared
// machine can be more than the difference between the sets.
QList<Figure> filterpaareMessen(const QString& dir)
{
    const std::array<QString, 2> saetze{QDir(dir).filePath(QString::fromLatin1(kLongSetFolder)),
                                        QDir(dir).filePath(QString::fromLatin1(kShortSetFolder))};
    for (const QString& satz : saetze)
        if (!QFile::exists(QDir(satz).filePath(QStringLiteral("Lokal.mdb"))))
            return {};
    Figure filtern{QStringLiteral("list filter, 40 years \u00f7 1 year, pair by pair: \"Mü\" in column 8, test and "
                                  "fill, each run's ratio"),
                   {},
                   QStringLiteral("\u00d7")};
    // The state of the set not measured waits here.
    std::array<Programmzustand, 2> zustand;
    std::array<std::unique_ptr<frmSuchen>, 2> fenster;
    int aktiv = -1;
    const auto wechseln = [&](int satz) {
        if (aktiv >= 0)
            std::swap(Prog(), zustand[std::size_t(aktiv)]);
        std::swap(Prog(), zustand[std::size_t(satz)]);
        aktiv = satz;
    };
    const auto aufraeumen = qScopeGuard([&] {
        for (int satz : {0, 1}) {
            wechseln(satz);
            if (fenster[std::size_t(satz)])
                fenster[std::size_t(satz)]->Form_Unload();
            fenster[std::size_t(satz)].reset();
        }
        Prog() = Programmzustand{};
    });
    for (int satz : {0, 1}) {
        wechseln(satz);
        Prog() = Programmzustand{};
        listeEinrichten(saetze[std::size_t(satz)]);
        fenster[std::size_t(satz)] = std::make_unique<frmSuchen>();
        fenster[std::size_t(satz)]->Form_Load();
        // The count of the whole list waits while the other set runs.
        fenster[std::size_t(satz)]->adoLokal->ZaehlenAnhalten();
    }
    for (int run = 0; run < kReservationListWarmUp + kReservationListRuns; ++run) {
        std::array<double, 2> ms{};
        for (int k : {0, 1}) {
            const int satz = (run + k) % 2;
            wechseln(satz);
            ms[std::size_t(satz)] = filterMessen(*fenster[std::size_t(satz)], QStringLiteral("Mü"));
            fenster[std::size_t(satz)]->adoLokal->ZaehlenAnhalten();
        }
        if (run >= kReservationListWarmUp)
            filtern.ms << ms[0] / ms[1];
    }
    return {filtern};
}

// The list opened on a folder whose reads come 1 ms late, as on a slow
// network share, each run with connections of its own (nothing of the set
// in their caches): the first screen, the count in the list's corner, and
// the longest time the window did not answer meanwhile (the longest turn of
// the event loop while counting).
QList<Figure> langsamerOrdnerFigures(const QString& dir)
{
    constexpr int laeufe = 3;
    const QString je = QStringLiteral(" (every read 1 ms late)");
    Figure offen{QStringLiteral("list open, slow folder: \"Alle\" opened to the first screen of rows") + je, {}};
    Figure gezaehlt{QStringLiteral("list count, slow folder: \"Alle\" opened to the count in the list's corner") + je,
                    {}};
    Figure offenStockt{QStringLiteral("list open, slow folder, longest freeze: the longest time the window did not "
                                      "answer from the open to the first screen (the marks' check after it)") + je,
                       {}};
    Figure stockt{QStringLiteral("list count, slow folder, longest freeze: the longest time the window did not "
                                 "answer while counting") + je,
                  {}};
    // Then, in the same window, "Mü" typed into the last-name column and
    // Enter: to the grid painted, and the longest time the window did not
    // answer from Enter until the filter's rows are counted.
    Figure filter{QStringLiteral("list filter \"Mü\", slow folder: \"Mü\" in column 8 after the count, test and "
                                 "fill") + je,
                  {}};
    Figure filterStockt{QStringLiteral("list filter \"Mü\", slow folder, longest freeze: the longest time the "
                                       "window did not answer from Enter until the filter's rows are counted") + je,
                        {}};
    // Then the window closed and opened again at once, nothing changed
    // meanwhile: the new list reads over the connection the closed one left.
    Figure wieder{QStringLiteral("list open again, slow folder: \"Alle\" opened again right after the list was "
                                 "closed, to the first screen of rows") + je,
                  {}};
    long long lesungen = 0;
    int gestoppt = 0;
    // The start's indexes and the marks brought up to date on the local
    // disk first (on a new set, a once-only write of every mark).
    {
        const DatabasePtr db = listeEinrichten(dir);
        AufenthaltsdauerEinrichten(
            *Workspace::instance().openDatabase(QDir(dir).filePath("Zentral.mdb"), databasePassword()));
        AbgTempAktualisieren(*db);
    }
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        Prog() = Programmzustand{};
        // No page of the set in any connection's cache.
        Workspace::instance().closeAll();
        {
            SlowFolder langsam(dir, std::chrono::milliseconds(1));
            const long long vorher = SlowFolder::reads();
            listeEinrichten(dir);
            QElapsedTimer t;
            t.start();
            Stockungsprobe probe;
            // Ended before the list is opened again, as the window ends when
            // the user closes it.
            auto fenster = std::make_unique<frmSuchen>();
            frmSuchen& w = *fenster;
            w.Form_Load();
            w.grab();
            offen.ms << double(t.nsecsElapsed()) / 1e6;
            offenStockt.ms << probe.laengste();
            probe.neu();
            while (w.MSFlexSuchen->TextMatrix(0, 0).isEmpty())
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            gezaehlt.ms << double(t.nsecsElapsed()) / 1e6;
            stockt.ms << probe.laengste();
            if (w.MSFlexSuchen->TextMatrix(0, 0).toInt() != w.adoLokal->rowCount())
                throw std::runtime_error("list on a slow folder: the count shown is not the rows listed");
            gestoppt = w.adoLokal->GestoppteZaehlschritte();
            probe.neu();
            const double fuellen = filterzelleMessen(w, QStringLiteral("Mü"), "list filter on a slow folder: nothing found",
                                                     nullptr);
            filter.ms << fuellen;
            bisGezaehlt(w);
            filterStockt.ms << probe.laengste();
            w.Form_Unload();
            fenster.reset();
            lesungen = SlowFolder::reads() - vorher;
            {
                QElapsedTimer t2;
                t2.start();
                frmSuchen w2;
                w2.Form_Load();
                w2.grab();
                wieder.ms << double(t2.nsecsElapsed()) / 1e6;
                w2.Form_Unload();
            }
        }
        // Its connections closed before the next run opens its own.
        Prog() = Programmzustand{};
        Workspace::instance().closeAll();
    }
    std::fprintf(stderr, "list on a slow folder, %d years: %lld delayed reads, %d count steps stopped at their limit "
                 "in the last run\n",
                 setYears(), lesungen, gestoppt);
    return {offen, offenStockt, gezaehlt, stockt, filter, filterStockt, wieder};
}

// The filters the open list meets less often: the first of a session, each
// run with connections of their own (the list opened and counted, so only
// what the filter reads itself is cold), a column no index serves ("80" in
// the postcode column, then the cell emptied again), and the count while
// another connection holds the central file for 2 s (as another
// workstation's commit on a slow share), each with the longest time the
// window did not answer.
QList<Figure> listenfilterFigures(const QString& dir)
{
    constexpr int laeufe = 7;
    Figure erster{QStringLiteral("list filter, first of a session: \"Mü\" in column 8 right after the list opened "
                                 "and counted, test and fill (connections opened anew)"),
                  {}};
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        Prog() = Programmzustand{};
        Workspace::instance().closeAll();
        listeEinrichten(dir);
        frmSuchen w;
        w.Form_Load();
        w.grab();
        bisGezaehlt(w);
        erster.ms << filterzelleMessen(w, QStringLiteral("Mü"), "list filter, first of a session: nothing found",
                                       nullptr);
        bisGezaehlt(w);
        w.Form_Unload();
    }
    Prog() = Programmzustand{};
    Workspace::instance().closeAll();

    constexpr int plzSpalte = 11;
    Figure plz{QStringLiteral("list filter \"PLZ 80\": \"80\" in column 11 (no index), test and fill"), {}};
    Figure plzWeg{QStringLiteral("list filter \"PLZ 80\" removed: the cell emptied again, the whole list in the "
                                 "column's order around the selected reservation, to its first screen"),
                  {}};
    Figure plzStockt{QStringLiteral("list filter \"PLZ 80\", longest freeze: from Enter until counted, the filter "
                                    "and its removal"),
                     {}};
    Figure sperre{QStringLiteral("list count, lock held 2 s, longest freeze: the longest time the window did not "
                                 "answer while another connection holds Zentral.mdb for 2 s during the count"),
                  {}};
    listeEinrichten(dir);
    {
        frmSuchen w;
        w.Form_Load();
        w.grab();
        bisGezaehlt(w);
        int gefunden = 0;
        for (int run = 0; run < kReservationListWarmUp + 11; ++run) {
            Stockungsprobe probe;
            const double ms = filterzelleMessen(w, QStringLiteral("80"), "list filter \"PLZ 80\": nothing found",
                                                &gefunden, plzSpalte);
            bisGezaehlt(w);
            const double weg =
                filterzelleMessen(w, QString(), "list filter \"PLZ 80\" removed: nothing found", nullptr, plzSpalte);
            bisGezaehlt(w);
            const double laengste = probe.laengste();
            if (run >= kReservationListWarmUp) {
                plz.ms << ms;
                plzWeg.ms << weg;
                plzStockt.ms << laengste;
            }
        }
        plz.name += QStringLiteral(" (%1 rows)").arg(gefunden);
        w.Form_Unload();
    }
    {
        const QByteArray pfad = QFile::encodeName(QDir(dir).filePath(QStringLiteral("Zentral.mdb")));
        const QByteArray pw = databasePassword().toUtf8();
        for (int run = 0; run < 3; ++run) {
            frmSuchen w;
            w.Form_Load();
            w.grab();
            // The count is due; the other connection takes the file first.
            std::atomic<int> stand{0};
            std::thread halter([&] {
                sqlite3* h = nullptr;
                sqlite3_open_v2(pfad.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
                sqlite3_key(h, pw.constData(), int(pw.size()));
                sqlite3_busy_timeout(h, 10000);
                const bool gehalten = sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
                stand = gehalten ? 1 : 3;
                if (gehalten) {
                    std::this_thread::sleep_for(std::chrono::seconds(2));
                    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
                }
                sqlite3_close_v2(h);
                if (gehalten)
                    stand = 2;
            });
            while (stand == 0)
                std::this_thread::yield();
            if (stand == 3) {
                halter.join();
                throw std::runtime_error("list count, lock held: the other connection got no lock");
            }
            QElapsedTimer t;
            t.start();
            Stockungsprobe probe;
            bisGezaehlt(w);
            const double gezaehlt = double(t.nsecsElapsed()) / 1e6;
            // Until the other connection let go, when the count ended first.
            while (stand != 2)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            halter.join();
            sperre.ms << probe.laengste();
            std::fprintf(stderr, "list count, lock held 2 s, %d years: counted after %.0f ms\n", setYears(), gezaehlt);
            w.Form_Unload();
        }
    }
    Prog() = Programmzustand{};
    return {erster, plz, plzWeg, plzStockt, sperre};
}

// KALVORA_BENCH_ONLY=list measures it alone; =listpairs the pairs alone;
// =listslow the list on a slow folder.
const int registriertReservationList = registerFigures("list", &reservationListFigures, true, true);
const int paare = registerFigures("listpairs", &filterpaareMessen);
const int langsam = registerFigures("listslow", &langsamerOrdnerFigures, true, true);
// =listfilter the first filter of a session, the postcode filter and the
// count while another connection holds the lock.
const int listenfilter = registerFigures("listfilter", &listenfilterFigures, true, true);

} // namespace

} // namespace kv::bench
