/*
 * Builds a small fixed-size dialog whose two radio buttons mirror the room choice of the
 * reservation editor. The constructor places the controls, presets the choice and then connects
 * the clicks. From there control runs one way: a click is passed to the editor at once, so closing
 * the window neither applies nor discards anything.
 */
#include "reservation/frmZimmerauswahl.h"

#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "reservation/frmReservierung.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace kv {

frmZimmerauswahl::frmZimmerauswahl(frmReservierung* editor) : QDialog(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("frmZimmerauswahl"));
    setWindowTitle(QStringLiteral("Zimmerauswahl"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    auto platz = [](QWidget* w, int l, int t, int b, int h) {
        w->setGeometry(Twips(l, t, b, h));
    };
    Frame1 = new QGroupBox(QStringLiteral("Zimmerauswahl aus"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    platz(Frame1, 120, 60, 2400, 600);
    const char* texte[] = {"allen", "freien"};
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(texte[i]), Frame1);
        o->setObjectName(QStringLiteral("OptZiAuswahl1_%1").arg(i));
        platz(o, 120 + i * 1140, 270, 1080, 255);
        OptZiAuswahl1[std::size_t(i)] = o;
    }
    cmdAbbrechen = new QPushButton(QStringLiteral("Schließen"), this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    // Otherwise Enter would press this button and close the dialog.
    cmdAbbrechen->setAutoDefault(false);
    platz(cmdAbbrechen, 1320, 780, 1200, 375);
    setFixedSize(twipsToPixelsX(2640), twipsToPixelsY(1290));

    // Preset from the editor before the handlers are connected.
    const bool frei = m_editor && !m_editor->OptZiAuswahl1[0]->isChecked();
    // Without an editor, "allen" is preset.
    OptZiAuswahl1[frei ? 1 : 0]->setChecked(true);
    for (int i = 0; i < 2; ++i)
        connect(OptZiAuswahl1[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { OptZiAuswahl1_Click(i); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::accept);
}

// Index must be 0 or 1, as the array access is unchecked. setChecked does not emit clicked, so
// this slot does not call itself again.
void frmZimmerauswahl::OptZiAuswahl1_Click(int Index)
{
    OptZiAuswahl1[std::size_t(Index)]->setChecked(true);
    // Setting the editor's option runs its click (the room list anew).
    if (m_editor)
        m_editor->OptZiAuswahl1[std::size_t(Index)]->setChecked(true);
}

} // namespace kv
