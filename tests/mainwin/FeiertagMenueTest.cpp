// The plan's menu item for the holidays opens the holiday editor; holidays
// imported there are on the plan once the editor has closed.
#include "Hauptfenstertest.h"

#include "masterdata/frmFeiertag.h"

#include <QFile>

using namespace kv;

// Runs the import end to end: the delivered file takes the place of the fixture's holiday
// database, the menu item opens the real editor, and the scripted dialog reply presses its import
// button. FeiertagName is read before the import, during it and after the editor has closed.
TEST_F(Hauptfenstertest, FeiertageImMenueDateiImportierenUndDerPlanZeigtSie)
{
    // The holiday file the build delivers: the nine nationwide holidays of
    // 2026 to 2036, beside its postcodes.
    const QString geliefert = QStringLiteral(KV_TEST_BIN_DIR "/../share/kalvora/Feiertag.mdb");
    ASSERT_TRUE(QFile::exists(geliefert)) << "the build writes " << geliefert.toStdString();
    // Closed before the swap, so that openDatabase below reads the copied file and not a handle to
    // the old one.
    db::Workspace::instance().close(pfade.holiday);
    ASSERT_TRUE(QFile::remove(pfade.holiday));
    ASSERT_TRUE(QFile::copy(geliefert, pfade.holiday));
    // QFile::copy takes over the source's permissions; a write-protected delivery would otherwise
    // give a write-protected copy.
    QFile::setPermissions(pfade.holiday, QFile::ReadOwner | QFile::WriteOwner);
    {
        auto quelle = db::Workspace::instance().openDatabase(pfade.holiday, QString());
        // Nine holidays for eleven years, 2026 to 2036 inclusive: 9 * 11 = 99.
        EXPECT_EQ(quelle->scalar(QStringLiteral("SELECT COUNT(*) FROM tbFeiertage")).toLongLong(), 99);
        EXPECT_GT(quelle->scalar(QStringLiteral("SELECT COUNT(*) FROM tbPLZ")).toLongLong(), 0);
        const struct {
            QDate datum;
            const char* name;
        } stichproben[] = {{QDate(2027, 3, 26), "Karfreitag"},
                           {QDate(2027, 5, 17), "Pfingstmontag"},
                           {QDate(2036, 10, 3), "Tag der Deutschen Einheit"},
                           {QDate(2026, 1, 1), "Neujahr"}};
        for (const auto& s : stichproben)
            EXPECT_EQ(quelle->scalar(QStringLiteral("SELECT FTBezeichnung FROM tbFeiertage WHERE FTDatum = ?"),
                                     {s.datum})
                          .toString(),
                      QString::fromUtf8(s.name));
        EXPECT_EQ(quelle->scalar(QStringLiteral("SELECT MIN(IDFeiertage) || '-' || MAX(IDFeiertage) FROM tbFeiertage"))
                      .toString(),
                  "1-99");
    }
    db::Workspace::instance().close(pfade.holiday);

    // 3 October 2027 lies 13 days after this date, inside the 35 days that betriebsbereit() sets
    // up.
    UhrStellen(QDateTime(QDate(2027, 9, 20), QTime(10, 15)));
    betriebsbereit();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    const QList<QAction*> eintraege = f->mnuDatei->actions();
    ASSERT_EQ(eintraege.indexOf(f->mnuFeiertage) + 1, eintraege.indexOf(f->mnuDateiBeenden));
    EXPECT_EQ(f->mnuFeiertage->text(), "&Feiertage");
    // Empty before the import, so the name found at the end can come only from the imported rows.
    EXPECT_EQ(f->FeiertagName(QDate(2027, 10, 3)), "");

    PlanFenster().Feiertage = &frmFeiertag::Zeigen;
    QString nachImport;
    // Runs while the editor is open. The reference cast throws if another kind of dialog appears.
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
