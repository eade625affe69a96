// Test entry point: every test program runs with a headless QApplication so
// that widgets, fonts and the clipboard work without a display.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>

// Qt's object hooks (the table debugging tools use): a function called for
// every QObject made and one for every QObject destroyed. The layout of the
// table (version, size, Qt version, then the two hooks) has been the same
// since Qt 5.
QT_BEGIN_NAMESPACE
extern Q_CORE_EXPORT quintptr qtHookData[];
QT_END_NAMESPACE

namespace {

// Every QObject of the main thread alive now, so that the timers still
// registered for one can be found when a test ends (the event dispatcher
// tells the timers of an object, not the objects that have timers).
class Objektliste {
public:
    static Objektliste& instanz()
    {
        static Objektliste* l = new Objektliste;   // outlives every QObject
        return *l;
    }

    // True when Qt's hook table has the two hooks, none of them in use yet.
    bool einhaengen()
    {
        enum { Version = 0, Groesse = 1, Neu = 3, Weg = 4 };
        if (qtHookData[Version] < 1 || qtHookData[Groesse] <= Weg || qtHookData[Neu] || qtHookData[Weg])
            return false;
        m_haupt = std::this_thread::get_id();
        qtHookData[Neu] = reinterpret_cast<quintptr>(&neu);
        qtHookData[Weg] = reinterpret_cast<quintptr>(&weg);
        return true;
    }

    // The timers registered now for the main thread's objects: object and
    // timer id. Left out are those of the application object and of Qt's
    // own process-wide caches (the pixmap cache's cleanup), which serve the
    // whole program and no test.
    std::set<std::pair<QObject*, int>> laufendeTimer()
    {
        std::set<std::pair<QObject*, int>> t;
        QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
        if (!d)
            return t;
        std::lock_guard<std::mutex> sperre(m_mutex);
        for (QObject* o : m_objekte) {
            if (o == QCoreApplication::instance() || qstrcmp(o->metaObject()->className(), "QPMCache") == 0)
                continue;
            for (const QAbstractEventDispatcher::TimerInfo& i : d->registeredTimers(o))
                t.insert({o, i.timerId});
        }
        return t;
    }

    // What names a timer's object in a failure: its class, its name and
    // those of the objects it belongs to; a QTimer's interval.
    static std::string beschreiben(QObject* o)
    {
        QString s = QString::fromLatin1(o->metaObject()->className());
        if (auto* t = qobject_cast<QTimer*>(o))
            s += QStringLiteral(" (%1 ms%2)").arg(t->interval()).arg(t->isSingleShot() ? QStringLiteral(", einmal")
                                                                                        : QString());
        for (QObject* p = o; p; p = p->parent()) {
            s += QLatin1String(p == o ? " " : " in ") + QString::fromLatin1(p->metaObject()->className());
            if (!p->objectName().isEmpty())
                s += QStringLiteral(" \"%1\"").arg(p->objectName());
        }
        return s.toStdString();
    }

private:
    static void neu(QObject* o)
    {
        Objektliste& l = instanz();
        if (std::this_thread::get_id() != l.m_haupt)
            return;
        std::lock_guard<std::mutex> sperre(l.m_mutex);
        l.m_objekte.insert(o);
    }
    static void weg(QObject* o)
    {
        Objektliste& l = instanz();
        std::lock_guard<std::mutex> sperre(l.m_mutex);
        l.m_objekte.erase(o);
    }

    std::mutex m_mutex;
    std::unordered_set<QObject*> m_objekte;
    std::thread::id m_haupt;
};

// What keeps the tests of one process apart when several run in it (see
// tests/CMakeLists.txt, KV_TEST_SHARDS).
class ZwischenDenTests : public ::testing::EmptyTestEventListener {
    // A program run as one of several shards (GTEST_TOTAL_SHARDS and
    // GTEST_SHARD_INDEX) has picked its tests once they start. Its child
    // processes, started with a filter that names their entry point, must run
    // that entry point whatever shard it falls into: the shard settings leave
    // the environment they inherit.
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
        qunsetenv("GTEST_SHARD_STATUS_FILE");
    }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (m_timerPruefen)
            m_vorher = Objektliste::instanz().laufendeTimer();
    }
    // Work a test posted for later (the letter file written after the paint,
    // addressed to the application so that it outlives the editor) is done
    // when the test ends, not inside the next test; so are the objects it
    // handed to deleteLater(). A timer the test started and left running
    // would fire inside a later test of the same process: it fails the test
    // that left it. (Listeners hear of a test's end in reverse order, so
    // this failure is the test's own before its result is printed.)
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (int runde = 0; runde < 3; ++runde) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (!m_timerPruefen)
            return;
        for (const auto& [objekt, id] : Objektliste::instanz().laufendeTimer())
            if (!m_vorher.count({objekt, id}))
                ADD_FAILURE() << "Der Test hinterlässt einen laufenden Timer: " << Objektliste::beschreiben(objekt);
        m_vorher.clear();
    }

public:
    bool m_timerPruefen = false;

private:
    std::set<std::pair<QObject*, int>> m_vorher;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing may touch the real home folder: point the settings and data
    // folders of this run at a private temporary folder.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("KALVORA_HOME", (home.path() + "/programm").toUtf8());
    // The database templates are made once and shared by all test processes
    // of a build, in the machine's temporary folder. Everything else a test
    // puts there (the viewing copies of merged documents, whose folder is
    // tidied before each new copy) is its own: tests run side by side.
    if (qEnvironmentVariableIsEmpty("KV_TEST_GEMEINSAM"))
        qputenv("KV_TEST_GEMEINSAM", QDir::tempPath().toUtf8());
    // Others may pass through (not list) both folders, as through the
    // machine's: a test that runs a part as another user reaches its files.
    QDir(home.path()).mkdir(QStringLiteral("tmp"));
    const auto durchgang = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                           | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(home.path(), durchgang);
    QFile::setPermissions(home.path() + QStringLiteral("/tmp"), durchgang);
    qputenv("TMPDIR", (home.path() + "/tmp").toUtf8());
    const bool timerPruefen = Objektliste::instanz().einhaengen();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The entry points of child processes (suites named "Kindprozess...")
    // run only in the process a test starts with a filter that names them.
    // Every other run leaves them out, so they are neither run nor listed
    // for CTest, and the suite counts only tests that run.
    const std::string filter = ::testing::GTEST_FLAG(filter);
    if (filter.find("Kindprozess") == std::string::npos)
        ::testing::GTEST_FLAG(filter) = filter + (filter.find('-') == std::string::npos ? "-" : ":") + "Kindprozess*";
    auto* zwischen = new ZwischenDenTests;
    zwischen->m_timerPruefen = timerPruefen;
    ::testing::UnitTest::GetInstance()->listeners().Append(zwischen);
    return RUN_ALL_TESTS();
}
