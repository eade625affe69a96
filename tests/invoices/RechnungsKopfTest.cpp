// The invoice editor's stand-in hands its public variables to the invoice
// store through the one header record.
#include "tests/support/TestAnswers.h"

#include "common/RechnungsKopf.h"
#include "common/Planfenster.h"

#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>

using namespace kv;

TEST(RechnungsKopf, PlatzhalterDesRechnungsfenstersSchreibtInDenKopf)
{
    TestAnswers antworten;
    Rechnungskopf() = RechnungsKopf{};
    QString text;
    antworten.replyDialog(
        [&](QDialog& d) {
            // While the window is open, the store sees its public variables.
            EXPECT_EQ(Rechnungskopf().txtIDBelegung, "17");
            EXPECT_TRUE(Rechnungskopf().Ist_Angebot);
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("lblText")))
                text = l->text();
            return int(QDialog::Accepted);
        },
        QStringLiteral("frmRechnungPo"));
    PlanFenster().Rechnung(17, true);
    EXPECT_EQ(text, "Rechnung zur Reservierung 17");
    Rechnungskopf() = RechnungsKopf{};
}
