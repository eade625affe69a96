// Loading the main window: the order of its steps as the user and the data
// see them, sample mode, companion menus, a refused load and a reload.
#include <QApplication>
#include "Hauptfenstertest.h"

#include <QDialog>
#include <QDir>
#include <QLabel>

using namespace kv;

namespace {

int zimVonBisZeilen(db::Database& d)
{
    return d.scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE lower(Satz) = 'zimvonbis'")).toInt();
}

} // namespace

TEST_F(Hauptfenstertest, VollstaendigesLadenZeigtDenPlanUndRaeumtAuf)
{
    betriebsbereit();
    // A room without defaults: no price (0) and one guest.
    lokal->execute(QStringLiteral("UPDATE tbZimmernummern SET PreisDefault = NULL, AnzahlGästeDefault = NULL "
                                  "WHERE Zimmernummer = 10"));
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(Prog().HauptfensterGeladen);
    EXPECT_FALSE(Prog().RasterAufgebaut);
    for (const QString& name : documentFolderNames())
        EXPECT_TRUE(QDir(ordner + QLatin1Char('/') + name).exists()) << name.toStdString();
    EXPECT_EQ(zimVonBisZeilen(*lokal), 1);
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'ZimVonBis'")).toString(), "1");
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT F2 FROM tblParameter WHERE Satz = 'ZimVonBis'")).toString(), "9");
    EXPECT_EQ(startup(QStringLiteral("LokalDB")), QDir::toNativeSeparators(ordner + QStringLiteral("/Lokal.mdb")));
    // Two days before now, time of day included; the date fields show today.
    EXPECT_EQ(Prog().PlanAnfang, QDateTime(QDate(2024, 3, 4), QTime(10, 15)));
    EXPECT_EQ(f->fldDatum->text(), "06.03.24");
    EXPECT_EQ(f->fldWochentag->text(), "Mi");
    EXPECT_EQ(f->Raster()->lblTagOben[0].Caption, "04");
    // Settings and room defaults in the window.
    EXPECT_EQ(Prog().PlanTage, 35);
    EXPECT_EQ(f->txtLetztesZimmer, "10");
    EXPECT_FALSE(f->VScroll1->isVisibleTo(f));
    ASSERT_EQ(Prog().ZimmerVorgaben.size(), 11u);
    EXPECT_EQ(Prog().ZimmerVorgaben[1].PreisDefault, 41);
    EXPECT_EQ(Prog().ZimmerVorgaben[9].AnzahlGaesteDefault, 2);
    EXPECT_EQ(Prog().ZimmerVorgaben[10].PreisDefault, 0);
    EXPECT_EQ(Prog().ZimmerVorgaben[10].AnzahlGaesteDefault, 1);
    EXPECT_TRUE(f->optBelArt[1]->isChecked());
    EXPECT_FALSE(f->lbWarnung->isVisibleTo(f));
    EXPECT_TRUE(f->mnuAuswert->isVisible());
    EXPECT_FALSE(f->mnuBeispiedaten->isChecked());
    EXPECT_EQ(f->windowTitle(), "Kalvora Version 3.62");
    EXPECT_EQ(f->mnuKalvora->text(), "Kalvora");
    EXPECT_EQ(programmBeendet, 0);
    EXPECT_TRUE(antworten->shown().isEmpty());
}

TEST_F(Hauptfenstertest, NeuLadenImSelbenProzessLegtZimVonBisNichtNochmalAn)
{
    betriebsbereit();
    frmMain* erstes = laden();
    ASSERT_NE(erstes, nullptr);
    lokal->execute(QStringLiteral("UPDATE tblParameter SET F1 = '7' WHERE Satz = 'Räumlichkeiten'"));
    Prog().HauptfensterNeuLaden = true;
    frmMain::Entladen();
    EXPECT_FALSE(Prog().HauptfensterGeladen);
    EXPECT_EQ(programmBeendet, 0);
    frmMain* zweites = laden();
    ASSERT_NE(zweites, nullptr);
    EXPECT_NE(zweites, erstes);
    EXPECT_TRUE(zweites->isVisible());
    EXPECT_EQ(zimVonBisZeilen(*lokal), 1);
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT F2 FROM tblParameter WHERE Satz = 'ZimVonBis'")).toString(), "9");
    EXPECT_EQ(Prog().AnzahlZimmer, 7);
    EXPECT_EQ(zweites->Raster()->lblZimmerNr[8].Caption, "108");  // waiting row takes the 8th room's entry
}

TEST_F(Hauptfenstertest, BeispielmodusWarntUndVerbirgtDieStatistik)
{
    betriebsbereit();
    Prog().Beispielmodus = true;
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->mnuBeispiedaten->isChecked());
    EXPECT_TRUE(f->lbWarnung->isVisibleTo(f));
    EXPECT_EQ(f->lbWarnung->text(), "Sie sehen zur Zeit die Beispieldaten");
    // Hidden even though the statistics program is present.
    EXPECT_FALSE(f->mnuAuswert->isVisible());
    EXPECT_TRUE(f->mnuDatenexport->isVisible());
    EXPECT_TRUE(beispiel->fieldExists(QStringLiteral("Address"), QStringLiteral("BemerkAdr")));
    EXPECT_TRUE(beispiel->fieldExists(QStringLiteral("tblParameter"), QStringLiteral("F28")));
    EXPECT_EQ(zimVonBisZeilen(*beispiel), 1);
}

TEST_F(Hauptfenstertest, FehlendeZusatzprogrammeVerbergenNurIhrenMenuepunkt)
{
    struct Fall {
        const char* fehlt;
        bool auswert, export_, import_;
    };
    const Fall faelle[] = {
        {programs::Zaehlwerk, false, true, true},
        {programs::Auslagerer, true, false, true},
        {programs::Einleser, true, true, false},
    };
    betriebsbereit();
    for (const Fall& fall : faelle) {
        fehlendeProgramme = QStringList{QString::fromLatin1(fall.fehlt)};
        frmMain* f = laden();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->mnuAuswert->isVisible(), fall.auswert) << fall.fehlt;
        EXPECT_EQ(f->mnuDatenexport->isVisible(), fall.export_) << fall.fehlt;
        EXPECT_EQ(f->mnuDatenimport->isVisible(), fall.import_) << fall.fehlt;
        Prog().HauptfensterNeuLaden = true;
        frmMain::Entladen();
    }
}

TEST_F(Hauptfenstertest, EinMenueOhneSichtbareEintraegeIstSelbstVerborgen)
{
    betriebsbereit();
    Prog().Beispielmodus = true;
    fehlendeProgramme = QStringList{QString::fromLatin1(programs::Auslagerer), QString::fromLatin1(programs::Einleser)};
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    // Without the three programs only the address management is left in
    // "Extras" (it tells the user that it is an add-on).
    QStringList sichtbar;
    for (const QAction* a : f->mnuExtras->actions())
        if (!a->isSeparator() && a->isVisible())
            sichtbar << a->objectName();
    EXPECT_EQ(sichtbar, QStringList{QStringLiteral("mnuAdress")});
    EXPECT_TRUE(f->mnuExtras->menuAction()->isVisible());

    // A menu whose entries are all hidden leaves the menu bar.
    f->mnuAdress->setVisible(false);
    f->LeereMenuesAusblenden();
    EXPECT_FALSE(f->mnuExtras->menuAction()->isVisible());
    EXPECT_TRUE(f->mnuDatei->menuAction()->isVisible());
    EXPECT_TRUE(f->mnuDaten->menuAction()->isVisible());
}

TEST_F(Hauptfenstertest, AbreisesucheZeigtDenPlatzhalterDerListe)
{
    betriebsbereit();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    QString text;
    antworten->replyInput(QStringLiteral("1.3.2024")).replyDialog(
        [&](QDialog& d) {
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("lblText")))
                text = l->text();
            return int(QDialog::Accepted);
        },
        QStringLiteral("frmSuchen"));
    f->mnuAbreiseSuche->trigger();
    EXPECT_EQ(text, "Reservierungen mit Abreise am 1.3.2024");
}

TEST_F(Hauptfenstertest, AbgebrochenerErsterLaufLegtNichtsAnUndZeigtNichts)
{
    // No room count yet: the first-run question; Cancel ends the start.
    antworten->reply(MsgResult::Cancel);
    EXPECT_EQ(laden(), nullptr) << "the window that did not load is gone";
    EXPECT_EQ(programmBeendet, 1);
    for (const QString& name : documentFolderNames())
        EXPECT_FALSE(QDir(ordner + QLatin1Char('/') + name).exists()) << name.toStdString();
    EXPECT_TRUE(startup(QStringLiteral("LokalDB")).isEmpty());
    EXPECT_EQ(zimVonBisZeilen(*lokal), 0);
}

// A load that fails after the wait form came (here: the workstation store is
// missing) closes the wait form and ends the program: no process is left
// with only the wait form, or no window at all.
TEST_F(Hauptfenstertest, FehlgeschlagenesLadenSchliesstDasWartefensterUndEndet)
{
    betriebsbereit();
    beispiel.reset();
    db::Workspace::instance().close(pfade.sample);
    ASSERT_TRUE(QFile::remove(pfade.sample));

    frmMaskeAufbauen::Laden();
    EXPECT_EQ(frmMaskeAufbauen::Instanz(), nullptr);
    EXPECT_EQ(frmMain::Instanz(), nullptr);
    EXPECT_FALSE(Prog().HauptfensterGeladen);
    EXPECT_FALSE(Prog().MaskeImAufbau);
    EXPECT_EQ(programmBeendet, 1);
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_TRUE(antworten->shown()[0].text.contains(pfade.sample)) << antworten->shown()[0].text.toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

TEST_F(Hauptfenstertest, ZuGrosseEinstellungenBleibenInIhrenGrenzen)
{
    // 90 rooms become 70, of the highest row the settings take (420
    // twips); 200 days become 121. (A higher row is refused by the loader.)
    betriebsbereit();
    zeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("90")});
    zeile(*beispiel, QStringLiteral("ZeitDarstellung"), {QStringLiteral("200"), QStringLiteral("2")});
    zeile(*beispiel, QStringLiteral("Räumlichkeiten"), {QStringLiteral("90"), QStringLiteral("60"), QStringLiteral("420")});
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Prog().PlanTage, 121);
    EXPECT_EQ(Prog().AnzahlZimmer, 70);
    EXPECT_EQ(Prog().Bildlauf.Maximalwert, 71 * 450);
    EXPECT_EQ(f->VScroll1->maximum(), 71 * 450);
    EXPECT_EQ(Prog().Bildlauf.Schrittweite, 2905);  // 31950 / 11 = 2904.5
    EXPECT_TRUE(antworten->shown().isEmpty());
}

TEST_F(Hauptfenstertest, ErsterLaufMitBeispieldatenErsetztDasFenster)
{
    // The main database has no room count yet; the sample database is ready.
    betriebsbereit();
    lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Räumlichkeiten'"));
    antworten->reply(MsgResult::Yes);
    frmMaskeAufbauen::Laden();
    frmMain* f = frmMain::Instanz();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(Prog().Beispielmodus);
    EXPECT_TRUE(f->lbWarnung->isVisibleTo(f));
    EXPECT_FALSE(Prog().MaskeImAufbau);
    EXPECT_TRUE(Prog().HauptfensterGeladen);
    EXPECT_EQ(antworten->shown().size(), 1);  // the question only: the first window ends silently
    EXPECT_EQ(programmBeendet, 0);
}

TEST_F(Hauptfenstertest, ErsterLaufOhneGespeichertenBeispielpfadNimmtDieBeispieldatenbankDesProgrammordners)
{
    // A fresh install stores no sample path: the schema steps on the sample
    // database reach the one of the program folder, without a message.
    betriebsbereit();
    lokal->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Räumlichkeiten'"));
    DeleteSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                  QStringLiteral("BeispielPfad"));
    ASSERT_EQ(pfade.sample, ordner + QStringLiteral("/Beispiel.mdb"));
    beispiel->execute(QStringLiteral("DROP TABLE tbZahlart"));
    antworten->reply(MsgResult::Yes);
    frmMaskeAufbauen::Laden();
    frmMain* f = frmMain::Instanz();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(Prog().Beispielmodus);
    // The first-run question only: no failed step, no Retry/Cancel question.
    EXPECT_EQ(antworten->shownTexts().size(), 1) << antworten->shownTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(beispiel->tableExists(QStringLiteral("tbZahlart")));
    EXPECT_EQ(programmBeendet, 0);
}

TEST_F(Hauptfenstertest, BeispieldatenSchalterLaedtDasFensterNeu)
{
    betriebsbereit();
    frmMain* normal = laden();
    ASSERT_NE(normal, nullptr);
    normal->mnuBeispiedaten->trigger();
    frmMain* beispielfenster = frmMain::Instanz();
    ASSERT_NE(beispielfenster, nullptr);
    EXPECT_NE(beispielfenster, normal);
    EXPECT_TRUE(normal->IstEntladen());
    EXPECT_TRUE(Prog().Beispielmodus);
    EXPECT_TRUE(Prog().BeispieldatenAnbieten);
    EXPECT_TRUE(beispielfenster->mnuBeispiedaten->isChecked());
    EXPECT_TRUE(beispielfenster->lbWarnung->isVisibleTo(beispielfenster));
    EXPECT_EQ(Prog().PfadLokalDB, pfade.sample);

    beispielfenster->mnuBeispiedaten->trigger();
    frmMain* wieder = frmMain::Instanz();
    ASSERT_NE(wieder, nullptr);
    EXPECT_FALSE(Prog().Beispielmodus);
    EXPECT_FALSE(wieder->lbWarnung->isVisibleTo(wieder));
    EXPECT_TRUE(wieder->mnuAuswert->isVisible());
    EXPECT_EQ(programmBeendet, 0);
    EXPECT_FALSE(Prog().Programmende);
    EXPECT_FALSE(Prog().MaskeImAufbau);

    // Closing the window (not a reload) ends the program.
    antworten->reply(MsgResult::No);
    wieder->cmdSchliessen->click();
    EXPECT_TRUE(Prog().Programmende);
    EXPECT_FALSE(Prog().HauptfensterGeladen);
}

TEST_F(Hauptfenstertest, FeiertagVonHeuteImDatumsrahmen)
{
    betriebsbereit();
    lokal->execute(QStringLiteral("INSERT INTO tbFeiertage (FTBezeichnung, FTDatum) VALUES (?, ?)"),
                   {QStringLiteral("Gründungstag"), QDate(2024, 3, 6)});
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtFeiertag->text(), "Gründungstag");
    EXPECT_TRUE(f->txtFeiertag->isVisibleTo(f));
    EXPECT_EQ(f->Raster()->linTag[2].BorderColor, 0xFFFFFF);  // today's edges stay white
    EXPECT_EQ(f->FeiertagName(QDate(2024, 3, 6)), "Gründungstag");

    lokal->execute(QStringLiteral("DELETE FROM tbFeiertage"));
    Prog().HauptfensterNeuLaden = true;
    frmMain::Entladen();
    f = laden();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->txtFeiertag->text().isEmpty());
    EXPECT_FALSE(f->txtFeiertag->isVisibleTo(f));
}
