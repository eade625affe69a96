#pragma once
// kalvora-bench: shared pieces of the generator and the measurements.
#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <functional>

#include <memory>

struct sqlite3_stmt;

namespace kv::db {
class Database;
}

namespace kv::bench {

// The program state a measurement starts from on the set in dir: the link
// database Lokal.mdb as the working database (returned), the title, invoice
// settings when none are set yet.
std::shared_ptr<db::Database> programState(const QString& dir);
// The set's rooms (Prog().ZimmerListe, AnzahlZimmer) and booking kinds
// (BelegArtenListe), as the settings loader reads them.
void roomsAndKinds();
// The rows a generated set's workstation shows (F2 of the "Räumlichkeiten"
// row of its Beispiel.mdb); kRooms while a figure shows every room.
inline constexpr int kRowsShown = 20;
// Runs measure with every room shown on the set in dir, then shows the
// generated rows again, also when measure throws.
void withAllRoomsShown(const QString& dir, const std::function<void()>& measure);
// Shows the generated rows again on each set under dir where a run that was
// killed inside withAllRoomsShown left every room shown: every other figure
// of the set would measure 60 rows. run and xtime call it first.
void rowsShownRestored(const QString& dir);

// Steps through every row of a raw statement and reads every column, as a
// caller of the bare engine would, adding what it read to checksum. Returns
// the row count, or -1 when the statement failed.
int readAllRows(sqlite3_stmt* st, qint64& checksum);

// The generated set: 60 rooms over 10 years; beside it a set over 40 years
// in the subfolder kLongSetFolder and one over a single year in
// kShortSetFolder (measured by the figures that compare with it).
inline constexpr int kRooms = 60;
inline constexpr int kYears = 10;
inline constexpr int kLongYears = 40;
inline constexpr int kShortYears = 1;
inline const char* const kLongSetFolder = "40-years";
inline const char* const kShortSetFolder = "1-year";
// The invoiced stays billed to the one regular payer of a set (the last
// address, "Stammfirma Konto").
inline constexpr int kRegularPayerStays = 50;

// The password the generated files carry: the settings store's database password.
QString databasePassword();

// The first day of a generated period: 1 January so many years back that
// three years lie ahead, so that the period holds past stays (invoiced and
// paid) and future bookings; a period shorter than four years starts on 1
// January of this year.
// Without years: those of the set being measured (setYears()).
QDate periodStart(int years = 0);
QDate periodEnd(int years = 0);  // periodStart(years) + years

// The years of the set the figures of one set are measured on now: kYears,
// or kLongYears (kShortYears) while run() measures them again on the
// forty-year (one-year) set.
int setYears();

// A figure's name on the forty-year set: ", 40 years" before the first
// colon, or at the end ("save" -> "save, 40 years"; "list export 60,000:
// ..." -> "list export 60,000, 40 years: ...").
QString onSet(const QString& name, const QString& suffix);

// The settings location of the benchmark for the sets in dir: its own
// folder there, never the user's settings file. Set before anything reads a
// setting.
void useOwnSettings(const QString& dir);

// Writes the database sets into dir, dir/kLongSetFolder and
// dir/kShortSetFolder (which must not hold the files yet). Returns the
// process exit code.
int generate(const QString& dir);

// Runs every figure against the set in dir and prints one line per figure.
int run(const QString& dir);

// Copies the four database files of the set in dir into target, points the
// copied link database at the copies, and makes the copy old as the update
// figure measures it (bench/UpdateRun.cpp). The verb "old" runs it.
void makeOldCopy(const QString& dir, const QString& target);
int makeOld(const QString& dir, const QString& target);

// One measured figure: its runs in milliseconds (or in unit, for a figure
// that is no time, such as memory in MB).
struct Figure {
    QString name;
    QList<double> ms;
    QString unit = QStringLiteral("ms");
};

// "name: median ms (min … max, n runs)"
QString formatFigure(const Figure& f);
double median(QList<double> values);

// Figures measured in files of their own register a function that returns
// them (a namespace-scope `const int x = registerFigures(&f);`); run() prints
// them after the others.
using FigureSource = QList<Figure> (*)(const QString& dir);
int registerFigures(FigureSource source);
// The same under a name: with KALVORA_BENCH_ONLY set (names separated by
// commas), run() measures only the sources named there ("plan" for
// planFigures), for a quick look at a few figures.
//
// A source registered without a name, or with eachSet, measures one set:
// run() calls it on the ten-year set and again on the forty-year set
// (setYears() tells which), the second's names through onSet. A named
// source without eachSet measures both sets itself.
//
// With oneYear (and eachSet) it is measured on the one-year set as well,
// its names with ", 1 year"; each forty-year figure in ms then gets a line
// of its own with the ratio of the two medians ("name, 40 years ÷ 1 year").
int registerFigures(const char* name, FigureSource source, bool eachSet = false, bool oneYear = false);

// The plan set up on the set in dir as for the redraw figures; then, laeufe
// times, speichern (which writes one stay and returns its arrival) and the
// timed redraw of the 121-day window around that arrival.
Figure redrawNachSpeichern(const QString& dir, int laeufe, const std::function<QDate()>& speichern);
// The same plan, laeufe times: vorbereiten (which saves one stay and
// returns its arrival), the window around that arrival drawn (untimed),
// then ok (the timed close of the editor, its ms) and the plan brought up
// to date as the main window does after the editor, with the paint of
// what it repainted; each figure the sum of both.
Figure redrawNachOk(const QString& dir, int laeufe, const std::function<QDate()>& vorbereiten,
                    const std::function<double()>& ok);

// The figures of the occupancy plan (plan window query through the layer and raw).
QList<Figure> planFigures(const QString& dir);

// The second workstation of the figures after another workstation's commit:
// reads reservation ids from its input, one a line, moves that stay's
// departure by a day on the central file of dir in its own transaction and
// answers "ok" when committed.
int workstation(const QString& dir);

// One start of the main program on the set in dir, offscreen, to the first
// painted plan; then steps of one day through the plan window, each painted
// whole. Prints "start <ms>" and "window <ms> <ms> ...".
int startOnce(const QString& dir, int windowSteps);
// Points instance 0's start settings at the database set in `dir`.
void pointSettingsAtSet(const QString& dir);
// The real program on the sets in dir under the X display of DISPLAY,
// driven by real input events; prints one line per figure (bench/XTime.cpp).
int xtime(const QString& dir);
// Memory of a process in megabytes: resident (VmRSS of /proc/PID/status)
// and proportional (Pss of /proc/PID/smaps_rollup); pid 0 is this process.
// 0 when unreadable.
double residentMB(qint64 pid = 0);
double proportionalMB(qint64 pid = 0);
// Started on entry to main().
QElapsedTimer& startTimer();
// The fsync and fdatasync calls of this process so far (bench/Syncs.cpp).
long long syncCount();

} // namespace kv::bench
