// The main program's start on a benchmark set, in a process of its own: the
// start road to the first painted plan, then the plan window stepped a day
// at a time and painted whole (day labels, holidays, cells), as the user
// sees it after a click.
#include "bench/Bench.h"
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Start.h"
#include "common/frmDatenbank.h"
#include "common/frmMaskeAufbauen.h"
#include "plan/frmMain.h"
#include "platform/Busy.h"
#include "platform/Instance.h"
#include "platform/Messages.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QProcess>
#include "platform/db/Database.h"
#include <cstdio>

namespace kv::bench {

namespace {

// The window services the program registers at start (app/Kalvora.cpp).
void windowServices()
{
    frmMain::StartdiensteAnmelden();
}

// The start asks what to do with offers that begin before tomorrow (a
// generated set has them, and a set grows old). The benchmark answers "No"
// (the offers stay as they are, so every run starts on the same data); any
// other prompt is unexpected, as in a headless run without an answerer.
class StartAnswerer : public Answerer {
public:
    MsgResult message(const Prompt& p) override
    {
        if (p.text.startsWith(QLatin1String("Es gibt noch Angebote")))
            return MsgResult::No;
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
        throw UnexpectedPrompt("Prompt in the benchmark's start: " + p.text.toStdString());
    }
};

double startMsSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

void pointSettingsAtSet(const QString& dir)
{
    const InstanceNames n = InstanceNames::forInstance(0);
    const QDir d(dir);
    const QString app = QString::fromLatin1(kSettingsApp);
    const QString section = QString::fromLatin1(kStartupSection);
    // Each written only when it differs: a write of the settings file waits
    // for the disk, and the start measured would count it.
    for (const auto& [name, datei] : {std::pair{n.SchluesselZentral, n.DBNameZentral},
                                      std::pair{n.SchluesselPfad, n.DBNameBelegung},
                                      std::pair{n.SchluesselBeispielPfad, n.DBNameBeispiel}})
        if (GetSetting(app, section, name) != d.filePath(datei))
            SaveSetting(app, section, name, d.filePath(datei));
}

int startOnce(const QString& dir, int windowSteps)
{
    // The settings of instance 0 point at the set (this process's own
    // settings location, see useOwnSettings).
    pointSettingsAtSet(dir);

    HauptfensterAnmelden(&frmMain::Laden, &frmMain::Entladen);
    windowServices();
    StartAnswerer antworten;
    Answerer* vorher = setAnswerer(&antworten);
    struct Zurueck {
        Answerer* a;
        ~Zurueck() { setAnswerer(a); }
    } zurueck{vorher};
    if (!Main(QStringLiteral("Kalvora"))) {
        std::fputs("kalvora-bench start: the start road ended before the plan\n", stderr);
        return 1;
    }
    frmMain* w = frmMain::Instanz();
    if (!w || !w->isVisible()) {
        std::fputs("kalvora-bench start: no main window\n", stderr);
        return 1;
    }
    // The first painted plan: the whole window drawn once.
    QPixmap bild = w->grab();
    const double start = startMsSince(startTimer());
    std::printf("start %.3f\n", start);
    std::printf("size %d %d days %d\n", bild.width(), bild.height(), Prog().PlanTage);
    // A picture of the window for a look at it, when one is asked for.
    if (const QString bildDatei = qEnvironmentVariable("KALVORA_BENCH_SHOT"); !bildDatei.isEmpty())
        bild.save(bildDatei);

    std::printf("window");
    for (int i = 0; i < windowSteps; ++i) {
        QElapsedTimer t;
        t.start();
        w->cmdNextDay_Click();
        bild = w->grab();
        std::printf(" %.3f", startMsSince(t));
    }
    std::printf("\n");
    // The plan window after another workstation's commit: a stay in the
    // window moved by a second process (the engine's page cache of this one
    // is void then), "Aktualisieren" clicked, the window painted.
    if (const int commits = qEnvironmentVariableIntValue("KALVORA_BENCH_COMMITS"); commits > 0) {
        QProcess zweite;
        zweite.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        zweite.start(QCoreApplication::applicationFilePath(), {QStringLiteral("workstation"), dir});
        if (!zweite.waitForStarted(10000))
            return 1;
        auto schreiben = [&](qint64 id) {
            zweite.write(QByteArray::number(id) + '\n');
            while (!zweite.canReadLine())
                if (!zweite.waitForReadyRead(30000))
                    return false;
            zweite.readLine();
            return true;
        };
        std::printf("commit");
        for (int i = 0; i < commits; ++i) {
            const qint64 id = Prog().DBBelegung
                                  ->scalar(QStringLiteral("SELECT ID FROM tblBelegung WHERE Von >= ? AND Gelöscht = 0 "
                                                          "AND Zimmernummer <= 10 ORDER BY Von LIMIT 1"),
                                           {Prog().PlanAnfang.date().addDays(10 + i)})
                                  .toLongLong();
            if (id <= 0 || !schreiben(id))
                break;
            QElapsedTimer t;
            t.start();
            w->cmdAktualisieren_Click();
            bild = w->grab();
            std::printf(" %.3f", startMsSince(t));
            schreiben(id);  // the stay back to its length
        }
        std::printf("\n");
        zweite.write("0\n");
        zweite.closeWriteChannel();
        zweite.waitForFinished(10000);
    }
    std::fflush(stdout);
    Prog().HauptfensterNeuLaden = true;  // no end-of-program road on the way out
    frmMain::Entladen();
    return 0;
}

} // namespace kv::bench
