// The reservation editor's captions stand whole at the default font, in the
// small and in the large form.
#include "tests/reservation/Editorfixture.h"

#include <QLabel>

using namespace kv;

using Editor = Editorfixture;

namespace {

// The captions cut off: one on a single line whose letters (a trailing blank
// aside) are wider than its room, a wrapped one taller than its room.
QStringList abgeschnitten(QWidget& fenster)
{
    QStringList namen;
    for (QLabel* l : fenster.findChildren<QLabel*>()) {
        if (l->text().isEmpty() || !l->isVisibleTo(&fenster))
            continue;
        const QRect r = l->contentsRect();
        const int noetig = l->wordWrap() ? l->heightForWidth(r.width())
                                         : l->fontMetrics().horizontalAdvance(l->text().trimmed());
        const int da = l->wordWrap() ? r.height() : r.width();
        if (noetig > da)
            namen << QStringLiteral("%1 \"%2\": %3 > %4 px").arg(l->objectName(), l->text()).arg(noetig).arg(da);
    }
    return namen;
}

} // namespace

TEST_F(Editor, BeschriftungenStehenGanz)
{
    frmReservierung* f = oeffnen(speichern(QStringLiteral("Berg01_09-21_09")));
    ASSERT_TRUE(f);
    EXPECT_EQ(abgeschnitten(*f).join(u'\n').toStdString(), "") << "klein";
    f->cmdGroesser_Click(0);
    EXPECT_EQ(abgeschnitten(*f).join(u'\n').toStdString(), "") << "gross";
}
