// The plan's menu item for the season periods opens the season editor.
#include "Hauptfenstertest.h"

#include "masterdata/frmSaison.h"

using namespace kv;

// Triggers the season item, which has to stand directly after the parameter item in the menu, and
// reads the first season from inside the dialog that opens.
TEST_F(Hauptfenstertest, SaisonzeitenImMenueDateiOeffnenDenSaisoneditor)
{
    betriebsbereit();
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    const QList<QAction*> eintraege = f->mnuDatei->actions();
    const qsizetype nach = eintraege.indexOf(f->mnuDateiParameter);
    ASSERT_GE(nach, 0);
    ASSERT_EQ(eintraege.value(nach + 1), f->mnuSaisonzeiten);
    EXPECT_EQ(f->mnuSaisonzeiten->text(), "Saison&zeiten festlegen");

    // The row is stored before the item is triggered, so the editor finds it on opening.
    lokal->execute(QStringLiteral("INSERT INTO tbSaisonzeiten (Saisonbezeichnung, Start, Ende) VALUES (?, ?, ?)"),
                   {QStringLiteral("Hauptsaison"), QDate(2024, 7, 1), QDate(2024, 8, 1)});
    PlanFenster().Saisonzeiten = &frmSaison::Zeigen;
    QString gezeigt;
    antworten->replyDialog(
        [&](QDialog& d) {
            // This runs while the dialog is open. The cast to a reference throws if some other
            // dialog came up.
            auto& s = dynamic_cast<frmSaison&>(d);
            gezeigt = s.txtName->currentText() + u' ' + s.txtVon->text();
            return int(QDialog::Rejected);
        },
        QStringLiteral("frmSaison"));
    f->mnuSaisonzeiten->trigger();
    EXPECT_EQ(gezeigt, "Hauptsaison 01.07.2024");
}
