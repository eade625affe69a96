// Test entry point: every test program runs with a headless QApplication so
// that widgets, fonts and the clipboard work without a display.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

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
    // Work a test posted for later (the letter file written after the paint,
    // addressed to the application so that it outlives the editor) is done
    // when the test ends, not inside the next test.
    void OnTestEnd(const ::testing::TestInfo&) override { QCoreApplication::sendPostedEvents(); }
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
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The entry points of child processes (suites named "Kindprozess...")
    // run only in the process a test starts with a filter that names them.
    // Every other run leaves them out, so they are neither run nor listed
    // for CTest, and the suite counts only tests that run.
    const std::string filter = ::testing::GTEST_FLAG(filter);
    if (filter.find("Kindprozess") == std::string::npos)
        ::testing::GTEST_FLAG(filter) = filter + (filter.find('-') == std::string::npos ? "-" : ":") + "Kindprozess*";
    ::testing::UnitTest::GetInstance()->listeners().Append(new ZwischenDenTests);
    return RUN_ALL_TESTS();
}
