#pragma once
// kalvora-bench: shared pieces of the generator and the measurements.
#include <QDate>
#include <QList>
#include <QString>

struct sqlite3_stmt;

namespace kv::bench {

// Steps through every row of a raw statement and reads every column, as a
// caller of the bare engine would, adding what it read to checksum. Returns
// the row count, or -1 when the statement failed.
int readAllRows(sqlite3_stmt* st, qint64& checksum);

// The generated set: 60 rooms over 10 years.
inline constexpr int kRooms = 60;
inline constexpr int kYears = 10;

// The password the generated files carry: the settings store's database password.
QString databasePassword();

// The first day of the generated period: 1 January seven years back, so that
// the period holds past stays (invoiced and paid) and future bookings.
QDate periodStart();
QDate periodEnd();  // periodStart() + kYears years

// Writes the database set into dir (which must not hold the files yet).
// Returns the process exit code.
int generate(const QString& dir);

// Runs every figure against the set in dir and prints one line per figure.
int run(const QString& dir);

// One measured figure: its runs in milliseconds.
struct Figure {
    QString name;
    QList<double> ms;
};

// "name: median ms (min … max, n runs)"
QString formatFigure(const Figure& f);
double median(QList<double> values);

// Figures measured in files of their own register a function that returns
// them (a namespace-scope `const int x = registerFigures(&f);`); run() prints
// them after the others.
using FigureSource = QList<Figure> (*)(const QString& dir);
int registerFigures(FigureSource source);

// The figures of the occupancy plan (plan window query through the layer and raw).
QList<Figure> planFigures(const QString& dir);

} // namespace kv::bench
