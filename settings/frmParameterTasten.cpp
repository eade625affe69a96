// The settings dialog's key filters and focus rules of the display and texts
// tabs: which characters a field takes, what leaving it does, and what
// entering it selects.
#include "settings/frmParameter.h"

#include <QKeyEvent>
#include <QTimer>

namespace kv {

namespace {

// A typed character (not a control key such as Backspace or an arrow).
QChar getippt(const QKeyEvent* k)
{
    const QString t = k->text();
    if (t.size() != 1 || !t.at(0).isPrint())
        return QChar();
    return t.at(0);
}

} // namespace

void frmParameter::TastenRegeln()
{
    for (QWidget* w : std::initializer_list<QWidget*>{fldAnzZimmer, cboHoehe->lineEdit(), fldAbsender1, fldAbsender2,
                                                      fldAbsender3, fldAbsender4, fldAbsender5, fldBrieftext})
        w->installEventFilter(this);
    for (std::size_t i = 0; i <= 10; ++i)
        fldColor[i]->installEventFilter(this);
    cmdUebernehmen->installEventFilter(this);
    cmdAbbrechen->installEventFilter(this);
    FeldregelnSetzen();
}

bool frmParameter::TasteOderFokus(QObject* obj, QEvent* e)
{
    const bool absender = obj == fldAbsender1 || obj == fldAbsender2 || obj == fldAbsender3 || obj == fldAbsender4
                          || obj == fldAbsender5;
    if (e->type() == QEvent::KeyPress && FeldTaste(obj, static_cast<QKeyEvent*>(e)->key()))
        return true;
    if (e->type() == QEvent::KeyPress) {
        const QChar c = getippt(static_cast<QKeyEvent*>(e));
        if (c.isNull())
            return false;
        if (obj == fldAnzZimmer || obj == cboHoehe->lineEdit())
            return !c.isDigit();
        if (absender || obj == fldBrieftext)
            return c == u'\'' || c == u'~' || c == u';' || (obj == fldBrieftext && c == u'"');
        return false;
    }
    if (e->type() == QEvent::FocusIn) {
        if (obj == fldAnzZimmer || absender || obj == fldBrieftext)
            static_cast<QLineEdit*>(obj)->selectAll();
        else if (obj == cboHoehe->lineEdit())
            cboHoehe->lineEdit()->selectAll();
        for (int i = 0; i <= 10; ++i)
            if (obj == fldColor[std::size_t(i)])
                fldColor_GotFocus(i);
        return false;
    }
    if (e->type() == QEvent::FocusOut && (obj == cmdUebernehmen || obj == cmdAbbrechen)) {
        // Leaving Apply or Cancel goes back to the first field of the tab,
        // unless the window itself lost the focus.
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason) {
            const bool abbrechen = obj == cmdAbbrechen;
            QTimer::singleShot(0, this, [this, abbrechen] { FokusZurueck(abbrechen); });
        }
        return false;
    }
    if (e->type() == QEvent::FocusOut) {
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
            FeldVerlassen(obj);
        if (obj == cboHoehe->lineEdit())
            cboHoehe_Validate();
        if (absender) {
            auto* f = static_cast<QLineEdit*>(obj);
            if (!m_doppAnf)
                m_doppAnf = std::make_unique<clsDoppAnf>();
            if (m_doppAnf->DoppZeichen(f->text()))
                f->setText(f->text() + u'"');
        }
    }
    return false;
}

} // namespace kv
