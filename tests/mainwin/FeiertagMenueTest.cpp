// The plan's menu item for the holidays opens the holiday editor; holidays
// imported there are on the plan once the editor has closed.
#include "Hauptfenstertest.h"

#include "common/Feiertagsregeln.h"
#include "common/Standardwerte.h"
#include "masterdata/frmFeiertag.h"

#include <QFile>

using namespace kv;

TEST_F(Hauptfenstertest, FeiertageImMenueDateiImportierenUndDerPlanZeigtSie)
{
    // The holiday file as the build makes it.
    QFile regeln(QStringLiteral(KV_SOURCE_DIR "/data/feiertage.txt"));
    ASSERT_TRUE(regeln.open(QIODevice::ReadOnly));
    const auto liste = FeiertagsregelnLesen(QString::fromUtf8(regeln.readAll()));
    ASSERT_TRUE(liste);
    {
        auto quelle = db::Workspace::instance().openDatabase(pfade.holiday, QString());
        FeiertageSchreiben(*quelle, FeiertageBerechnen(*liste));
    }

    UhrStellen(QDateTime(QDate(2027, 9, 20), QTime(10, 15)));
    betriebsbereit();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    const QList<QAction*> eintraege = f->mnuDatei->actions();
    ASSERT_EQ(eintraege.indexOf(f->mnuFeiertage) + 1, eintraege.indexOf(f->mnuDateiBeenden));
    EXPECT_EQ(f->mnuFeiertage->text(), "&Feiertage");
    EXPECT_EQ(f->FeiertagName(QDate(2027, 10, 3)), "");

    PlanFenster().Feiertage = &frmFeiertag::Zeigen;
    QString nachImport;
    antworten->replyDialog(
        [&](QDialog& d) {
            auto& fe = dynamic_cast<frmFeiertag&>(d);
            fe.cmdImport_Click();
            nachImport = f->FeiertagName(QDate(2027, 10, 3));
            fe.reject();   // Esc
            return int(QDialog::Rejected);
        },
        QStringLiteral("frmFeiertag"));
    f->mnuFeiertage->trigger();
    EXPECT_EQ(antworten->shownTexts(), QStringList{"Es wurden 99 Feiertage importiert."});
    EXPECT_EQ(nachImport, "");   // the plan is redrawn when the editor closes
    EXPECT_EQ(f->FeiertagName(QDate(2027, 10, 3)), "Tag der Deutschen Einheit");
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tbFeiertage")).toLongLong(), 99);
}
