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
    Rechnungskopf().Ist_Angebot = true;
    QString text;
    antworten.replyDialog(
        [&](QDialog& d) {
            // While the window is open, the store sees its reservation.
            EXPECT_EQ(Rechnungskopf().txtIDBelegung, "17");
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("lblText")))
                text = l->text();
            return int(QDialog::Accepted);
        },
        QStringLiteral("frmRechnungPo"));
    PlanFenster().RechnungPo(17);
    EXPECT_EQ(text, "Angebot für die Reservierung 17");
    Rechnungskopf() = RechnungsKopf{};
}
