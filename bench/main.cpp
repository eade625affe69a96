// kalvora-bench: generates a realistic database set and measures the queries
// the windows depend on.
//   kalvora-bench generate DIR   writes the database set into DIR
//   kalvora-bench run DIR        prints one line per figure:
//                                name: median ms (min … max, n runs)
#include "bench/Bench.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace kv::bench {

QString databasePassword()
{
    return kv::databasePassword();
}

QDate periodStart()
{
    return QDate(QDate::currentDate().year() - 7, 1, 1);
}

QDate periodEnd()
{
    return periodStart().addYears(kYears);
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString formatFigure(const Figure& f)
{
    if (f.ms.isEmpty())
        return QStringLiteral("%1: no runs").arg(f.name);
    const auto [lo, hi] = std::minmax_element(f.ms.cbegin(), f.ms.cend());
    return QStringLiteral("%1: %2 ms (%3 … %4, %5 runs)")
        .arg(f.name)
        .arg(median(f.ms), 0, 'f', 3)
        .arg(*lo, 0, 'f', 3)
        .arg(*hi, 0, 'f', 3)
        .arg(f.ms.size());
}

static QList<FigureSource>& registered()
{
    static QList<FigureSource> sources;
    return sources;
}

int registerFigures(FigureSource source)
{
    registered() << source;
    return int(registered().size());
}

int run(const QString& dir)
{
    QList<Figure> figures = planFigures(dir);
    for (FigureSource source : registered())
        figures += source(dir);
    for (const Figure& f : figures)
        std::printf("%s\n", qPrintable(formatFigure(f)));
    return 0;
}

} // namespace kv::bench

int main(int argc, char** argv)
{
    // Some figures paint widgets: offscreen unless a platform is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != "generate" && args[1] != "run")) {
        std::fputs("usage: kalvora-bench generate DIR | run DIR\n", stderr);
        return 2;
    }
    const QString dir = QDir(args[2]).absolutePath();
    try {
        return args[1] == "generate" ? kv::bench::generate(dir) : kv::bench::run(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalvora-bench: %s\n", e.what());
        return 1;
    }
}
