// kalvora-bench: generates a realistic database set and measures the queries
// the windows depend on.
//   kalvora-bench generate DIR   writes the database set into DIR
//   kalvora-bench run DIR        prints one line per figure:
//                                name: median ms (min … max, n runs)
//   kalvora-bench old DIR TARGET a copy of the set made old, as the update
//                                figure runs on it (to try Tabwandel on)
// Both keep their settings (the database password) in DIR/bench-settings,
// never in the user's settings file. The verbs "workstation" and "start"
// are the second processes run starts itself.
#include "bench/Bench.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kv::bench {

QString databasePassword()
{
    return kv::databasePassword();
}

namespace {
int gemessenerSatz = kYears;
}

int setYears()
{
    return gemessenerSatz;
}

QString onSet(const QString& name, const QString& suffix)
{
    if (suffix.isEmpty())
        return name;
    const qsizetype doppelpunkt = name.indexOf(u':');
    return doppelpunkt < 0 ? name + suffix : name.left(doppelpunkt) + suffix + name.mid(doppelpunkt);
}

QDate periodStart(int years)
{
    if (years <= 0)
        years = setYears();
    return QDate(QDate::currentDate().year() - (years >= 4 ? years - 3 : 0), 1, 1);
}

QDate periodEnd(int years)
{
    if (years <= 0)
        years = setYears();
    return periodStart(years).addYears(years);
}

namespace {

// The value of the line starting with key in a /proc file of pid, in kB.
double procKiloBytes(qint64 pid, const char* file, const char* key)
{
    QFile f(pid > 0 ? QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file))
                    : QStringLiteral("/proc/self/%1").arg(QLatin1String(file)));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k))
            return line.mid(k.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

} // namespace

double residentMB(qint64 pid)
{
    return procKiloBytes(pid, "status", "VmRSS:") / 1024.0;
}

double proportionalMB(qint64 pid)
{
    return procKiloBytes(pid, "smaps_rollup", "Pss:") / 1024.0;
}

QElapsedTimer& startTimer()
{
    static QElapsedTimer t;
    return t;
}

void useOwnSettings(const QString& dir)
{
    // The processes run starts share its folder.
    QString folder = qEnvironmentVariable("KALVORA_BENCH_SETTINGS");
    if (folder.isEmpty()) {
        folder = QDir(dir).filePath(QStringLiteral("bench-settings"));
        qputenv("KALVORA_BENCH_SETTINGS", QFile::encodeName(folder));
    }
    QDir().mkpath(folder);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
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
    return QStringLiteral("%1: %2 %6 (%3 … %4, %5 runs)")
        .arg(f.name)
        .arg(median(f.ms), 0, 'f', 3)
        .arg(*lo, 0, 'f', 3)
        .arg(*hi, 0, 'f', 3)
        .arg(f.ms.size())
        .arg(f.unit);
}

namespace {

struct Quelle {
    QString name;
    FigureSource source;
    bool eachSet;
    bool oneYear;
};

QList<Quelle>& registered()
{
    static QList<Quelle> sources;
    return sources;
}

} // namespace

int registerFigures(FigureSource source)
{
    registered() << Quelle{QString(), source, true, false};
    return int(registered().size());
}

int registerFigures(const char* name, FigureSource source, bool eachSet, bool oneYear)
{
    registered() << Quelle{QString::fromLatin1(name), source, eachSet, oneYear};
    return int(registered().size());
}

int run(const QString& dir)
{
    const QStringList nur = qEnvironmentVariable("KALVORA_BENCH_ONLY").split(u',', Qt::SkipEmptyParts);
    auto gewaehlt = [&](const QString& name) { return nur.isEmpty() || nur.contains(name); };
    rowsShownRestored(dir);
    const QString lang = QDir(dir).filePath(QString::fromLatin1(kLongSetFolder));
    const bool langDa = QFile::exists(QDir(lang).filePath(QStringLiteral("Lokal.mdb")));
    const QString zusatz = QStringLiteral(", %1 years").arg(kLongYears);
    const QString kurz = QDir(dir).filePath(QString::fromLatin1(kShortSetFolder));
    const bool kurzDa = QFile::exists(QDir(kurz).filePath(QStringLiteral("Lokal.mdb")));
    const QString zusatzKurz = QStringLiteral(", %1 year").arg(kShortYears);
    // A source of one set on the ten-year set, then on the forty-year set
    // (and on the one-year set, with the ratios of forty years to one).
    auto jederSatz = [&](FigureSource source, bool einJahr) {
        gemessenerSatz = kYears;
        QList<Figure> f = source(dir);
        QList<Figure> lange, kurze;
        if (langDa) {
            gemessenerSatz = kLongYears;
            for (Figure g : source(lang)) {
                g.name = onSet(g.name, zusatz);
                lange << g;
            }
        }
        if (einJahr && kurzDa) {
            gemessenerSatz = kShortYears;
            for (Figure g : source(kurz)) {
                g.name = onSet(g.name, zusatzKurz);
                kurze << g;
            }
        }
        gemessenerSatz = kYears;
        f += kurze;
        f += lange;
        // The ratio of each forty-year time to the same figure on one year,
        // matched by the name before the colon.
        auto kopf = [](const QString& name) { return name.left(name.indexOf(u':')); };
        for (const Figure& l : std::as_const(lange)) {
            if (l.unit != QStringLiteral("ms"))
                continue;
            for (const Figure& k : std::as_const(kurze)) {
                if (kopf(k.name) != onSet(kopf(l.name).left(kopf(l.name).size() - zusatz.size()), zusatzKurz)
                    || median(k.ms) <= 0)
                    continue;
                f << Figure{kopf(l.name) + QStringLiteral(" \u00f7 1 year: ratio of the medians"),
                            {median(l.ms) / median(k.ms)},
                            QStringLiteral("\u00d7")};
            }
        }
        return f;
    };
    QList<Figure> figures;
    if (gewaehlt(QStringLiteral("plan")))
        figures = jederSatz(&planFigures, false);
    for (const Quelle& q : registered())
        if (gewaehlt(q.name))
            figures += q.eachSet ? jederSatz(q.source, q.oneYear) : q.source(dir);
    for (const Figure& f : figures)
        std::printf("%s\n", qPrintable(formatFigure(f)));
    return 0;
}

} // namespace kv::bench

int main(int argc, char** argv)
{
    // The start figure counts from here, as a program's start would.
    QElapsedTimer sinceMain;
    sinceMain.start();
    // Some figures paint widgets: offscreen unless a platform is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString verb = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString dir = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() : QString();
    const bool known =
        verb == "generate" || verb == "run" || verb == "workstation" || verb == "start" || verb == "old" || verb == "xtime";
    const int arguments = verb == "old" ? 4 : 3;
    if (!known || (argc != arguments && !(verb == "start" && argc == 4))) {
        std::fputs("usage: kalvora-bench generate DIR | run DIR | old DIR TARGET | xtime DIR\n", stderr);
        return 2;
    }
    // The settings location is fixed before the application reads any.
    kv::bench::useOwnSettings(dir);
    if (verb == "start")
        qputenv("KALVORA_HOME", QFile::encodeName(dir));
    QApplication app(argc, argv);
    try {
        if (verb == "generate")
            return kv::bench::generate(dir);
        if (verb == "workstation")
            return kv::bench::workstation(dir);
        if (verb == "xtime")
            return kv::bench::xtime(dir);
        if (verb == "old")
            return kv::bench::makeOld(dir, QDir(QString::fromLocal8Bit(argv[3])).absolutePath());
        if (verb == "start") {
            kv::bench::startTimer() = sinceMain;
            return kv::bench::startOnce(dir, argc == 4 ? std::atoi(argv[3]) : 0);
        }
        return kv::bench::run(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalvora-bench: %s\n", e.what());
        return 1;
    }
}
