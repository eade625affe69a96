// Handing a reservation over to the block-booking program and reloading it
// while and after the program runs. A copy of this test program stands in
// for the block-booking program (KindprozessGruppler.StehtEin).
#include "common/Programm.h"
#include "tests/reservation/Editorfixture.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

using namespace kv;

namespace {

constexpr char kLink[] = "KV_GRUPPLER_LINK";
constexpr char kAuftrag[] = "KV_GRUPPLER_AUFTRAG";
constexpr char kID[] = "KV_GRUPPLER_ID";

class Blockuebergabe : public Editorfixture {
public:
    // A program file that runs this test program as the stand-in with its
    // first argument.
    QString standIn()
    {
        const QString pfad = ordner.filePath(QStringLiteral("Gruppler"));
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\n%1=\"$1\" exec \"%2\" --gtest_filter=KindprozessGruppler.StehtEin\n")
                    .arg(QString::fromLatin1(kID), QCoreApplication::applicationFilePath())
                    .toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return pfad;
    }
    // Lets the editor watch until its last reload is done.
    void warten(frmReservierung* r)
    {
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < 60000 && !r->IstEntladen()
               && (r->timeBlock->isActive() || r->timerKontrolle->isActive())) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
    }
    QTemporaryDir ordner;
};

} // namespace

TEST_F(Blockuebergabe, ProgrammBekommtDieIDUndDerEditorLaedtNeu)
{
    const qint32 id = speichern(QStringLiteral("Block01_09"));
    Prog().BlockProgramm = standIn();
    qputenv(kLink, pfade.link.toUtf8());

    // The program raises the price: it shows after the program ended.
    qputenv(kAuftrag, "preis");
    frmReservierung* r = oeffnen(id);
    ASSERT_TRUE(r);
    r->cboLand->setEditText(QStringLiteral("Deutschland"));
    r->cmdBlockbuchung_Click();
    EXPECT_TRUE(r->timeBlock->isActive());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'BlockBuchung'")).toString(),
              QString::number(id));
    warten(r);
    EXPECT_FALSE(r->timeBlock->isActive());
    EXPECT_EQ(r->fldPreis->text(), QStringLiteral("777,00"));
    EXPECT_EQ(r->Aenderung->text(), QStringLiteral("Nein"));
    EXPECT_FALSE(r->IstEntladen());

    // The program deletes the reservation: the editor closes.
    qputenv(kAuftrag, "loeschen");
    r->cmdBlockbuchung_Click();
    warten(r);
    EXPECT_TRUE(r->IstEntladen());
    EXPECT_TRUE(antworten->shownTexts().isEmpty()) << antworten->shownTexts().join(QLatin1Char('|')).toStdString();
    qunsetenv(kAuftrag);
    qunsetenv(kLink);
}

TEST_F(Blockuebergabe, KnopfOhneProgrammUndImBeispielmodusGesperrt)
{
    const qint32 id = speichern(QStringLiteral("Block01_09"));
    const struct {
        bool vorhanden;
        bool beispiel;
        bool frei;
    } faelle[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (const auto& f : faelle) {
        Prog().BlockProgrammVorhanden = f.vorhanden;
        Prog().Beispielmodus = f.beispiel;
        frmReservierung* r = oeffnen(id);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->cmdBlockbuchung->isEnabledTo(r), f.frei) << f.vorhanden << f.beispiel;
    }
}

// The stand-in for the block-booking program: runs only when started by the
// test above, with the reservation's ID as its argument.
TEST(KindprozessGruppler, StehtEin)
{
    const QString link = qEnvironmentVariable(kLink);
    if (link.isEmpty() || !qEnvironmentVariableIsSet(kID))
        GTEST_SKIP() << "runs only as the block-booking program of another test";
    QThread::msleep(400);  // the editor watches a while
    db::DatabasePtr d = db::Workspace::instance().openLinkDatabase(link, databasePassword());
    const qint32 id = qEnvironmentVariable(kID).toInt();
    if (qEnvironmentVariable(kAuftrag) == QLatin1String("loeschen"))
        d->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {id});
    else
        d->execute(QStringLiteral("UPDATE tblBelegung SET Preis = 777 WHERE ID = ?"), {id});
}
