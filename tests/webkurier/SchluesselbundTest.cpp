// The desktop's secret store for real: a private session bus with a GNOME
// keyring unlocked for the test, this test program started again inside it.
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// Runs inside the private session only.
TEST(Schluesselbund, ImKeyringAblegenLesenEntfernen)
{
    if (qEnvironmentVariable("KV_SCHLUESSELBUND_KIND") != QLatin1String("1"))
        GTEST_SKIP() << "runs only inside the session of SchluesselbundEcht";
    DesktopSecretStore ablage(QStringLiteral("Kalvora Test"), 20000);
    const QString schluessel = QStringLiteral("Webkurier FTP /tmp/Lokal.mdb");
    ASSERT_EQ(ablage.write(schluessel, QStringLiteral("Gehe1m-Wört!")), SecretResult::Ok);
    SecretResult r = SecretResult::Unavailable;
    EXPECT_EQ(ablage.read(schluessel, &r), QStringLiteral("Gehe1m-Wört!"));
    EXPECT_EQ(r, SecretResult::Ok);
    EXPECT_EQ(ablage.remove(schluessel), SecretResult::Ok);
    EXPECT_EQ(ablage.read(schluessel, &r), std::nullopt);
    EXPECT_EQ(r, SecretResult::NotFound);
}

TEST(Schluesselbund, SchluesselbundEcht)
{
    const QString session = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (session.isEmpty() || keyring.isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon missing (scripts/deps.sh installs them)";
    QTemporaryDir heim;
    QProcess p;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("KV_SCHLUESSELBUND_KIND"), QStringLiteral("1"));
    umgebung.insert(QStringLiteral("XDG_DATA_HOME"), heim.path() + QStringLiteral("/data"));
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), heim.path() + QStringLiteral("/config"));
    umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), heim.path());
    umgebung.insert(QStringLiteral("HOME"), heim.path());
    p.setProcessEnvironment(umgebung);
    // The keyring daemon reads the login password from its input; the
    // program path and the filter reach the shell as arguments, not as text
    // of the script.
    p.start(session, {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("printf kv-test | \"$1\" --unlock --components=secrets >/dev/null && "
                                     "exec \"$2\" --gtest_filter=Schluesselbund.ImKeyringAblegenLesenEntfernen"),
                      QStringLiteral("sh"), keyring, QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(p.waitForFinished(60000)) << "the session did not end";
    const QString ausgabe = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << ausgabe.toStdString();
    EXPECT_TRUE(ausgabe.contains(QStringLiteral("[       OK ] Schluesselbund.ImKeyringAblegenLesenEntfernen")))
        << ausgabe.toStdString();
}

} // namespace
