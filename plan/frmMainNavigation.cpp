// The plan's navigation and action buttons, the scroll bar, the refresh
// timer, the start date input and the redraw after a handler's step.
#include "plan/frmMain.h"

#include "common/DatumPruefen.h"
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/ReservierungsAufruf.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "plan/PlanDrucken.h"
#include "platform/Busy.h"
#include "platform/Colour.h"
#include "platform/Messages.h"
#include "platform/Settings.h"

namespace kv {

// Redraws the plan and has m_maus forget the payment status it holds, which belongs to the plan as
// drawn before. Calling m_darstellung directly would leave that status standing, so the two calls
// belong together.
void frmMain::subZeigeDatum(const QDateTime& Anfang, int inttage)
{
    m_darstellung->subZeigeDatum(Anfang, inttage);
    m_maus->ZahlstatusVergessen();
}

// Copies what m_maus has worked out for the cell under the pointer into the window's fields. The
// data flow one way: nothing is read back from the controls into m_maus.
void frmMain::MausanzeigeZeigen()
{
    const PlanMaus& m = *m_maus;
    fldDatum->setText(m.fldDatum);
    fldWochentag->setText(m.fldWochentag);
    txtFeiertag->setText(m.txtFeiertag);
    txtZimmerKontrolle->setText(m.txtZimmerKontrolle);
    if (!m.txtFeiertag.isEmpty())
        txtFeiertag->show();
    // Set only if the text differs, because setPlainText throws away the cursor and scroll
    // position even when the text stays the same.
    if (lblHilfe->toPlainText() != m.lblHilfe)
        lblHilfe->setPlainText(m.lblHilfe);
    cmdBezahlt->setText(m.cmdBezahltCaption);
    QPalette pal = cmdBezahlt->palette();
    const qint32 farbe = m.cmdBezahltBackColor;
    // A colour value with its top bit set is no BGR value but names a system colour; it is shown
    // in the palette's disabled text colour. Otherwise the low 24 bits hold blue, green and red
    // with red lowest, so 255 gives pure red. The cast to unsigned keeps the sign out of the bit
    // test.
    pal.setColor(QPalette::Window, (quint32(farbe) & 0x80000000u) ? palette().color(QPalette::Disabled, QPalette::WindowText)
                                                                 : colorFromBgr(std::uint32_t(farbe) & 0xFFFFFFu));
    cmdBezahlt->setPalette(pal);
    cmdBezahlt->setAlignment(Qt::AlignCenter);
}

QString frmMain::FeiertagName(const QDate& Datum) const
{
    return m_darstellung->FeiertagName(Datum);
}

// Frame for handlers that may change the data: runs the step, then brings the plan up to date. The
// step returns false if nothing is to be redrawn. Exceptions derived from std::exception end here
// with a message, so a step may simply throw.
void frmMain::NachSchrittNeuZeichnen(const std::function<bool()>& oeffnen, bool nurGeschriebenes)
{
    try {
        // m_entladen is tested after the step, since the step may open windows during which this
        // one is unloaded; drawing would then be wrong.
        if (!oeffnen() || m_entladen)
            return;
        if (nurGeschriebenes) {
            // The short way: only pending changes are added to the plan, and the dates shown stay
            // as they are. It bypasses subZeigeDatum, so the payment status has to be forgotten
            // here as well.
            m_darstellung->subNachtragen();
            m_maus->ZahlstatusVergessen();
        } else {
            subZeigeDatum(Prog().PlanAnfang, Prog().PlanTage);
        }
        setBusyPointer(false);
    } catch (const std::exception& e) {
        setBusyPointer(false);
        FehlerMelden(e);
    }
}

void frmMain::Schrittknopf(int Monate, int Tage)
{
    const Programmzustand& P = Prog();
    // Months are added before days, though each button uses just one of them. Qt cuts a day the
    // target month lacks to its last one, so forward and back need not meet: 31 March goes back to
    // 28 February, and from there forward to 28 March.
    subZeigeDatum(P.PlanAnfang.addMonths(Monate).addDays(Tage), P.PlanTage);
    setBusyPointer(false);
}

void frmMain::cmdPrev3Months_Click() { Schrittknopf(-3, 0); }
void frmMain::cmdPrevMonth_Click() { Schrittknopf(-1, 0); }
void frmMain::cmdPrevWeek_Click() { Schrittknopf(0, -7); }
void frmMain::cmdPrevDay_Click() { Schrittknopf(0, -1); }
void frmMain::cmdNextDay_Click() { Schrittknopf(0, 1); }
void frmMain::cmdNextWeek_Click() { Schrittknopf(0, 7); }
void frmMain::cmdNextMonth_Click() { Schrittknopf(1, 0); }
void frmMain::cmdNext3Months_Click() { Schrittknopf(3, 0); }

void frmMain::cmdHeute_Click()
{
    try {
        // Starts two days before today, so today stands in the third column: on the 10th the plan
        // begins with the 8th.
        subZeigeDatum(Jetzt().addDays(-2), Prog().PlanTage);
    } catch (const std::exception& e) {
        FehlerMelden(e);
        setBusyPointer(false);
    }
}

void frmMain::Navigation_MouseDown(int Button)
{
    if (Button == plan::TasteRechts)
        subAnfangsdatumEingeben();
}

void frmMain::cmdAktualisieren_Click()
{
    NachSchrittNeuZeichnen([] { return true; });
}

void frmMain::cmdErster_Click()
{
    VScroll1->setValue(0);
}

void frmMain::cmdLetzter_Click()
{
    VScroll1->setValue(VScroll1->maximum());
}

void frmMain::cmdScrollBar_Click()
{
    if (VScroll1->isVisible())
        VScroll1->setFocus();
}

void frmMain::cmdReservierung_Click()
{
    NachSchrittNeuZeichnen([] {
        NeueReservierungOeffnen();
        return true;
    }, true);
}

void frmMain::cmdSchliessen_Click()
{
    close();
}

void frmMain::cmdDrucken_Click()
{
    const QString haupt = GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                                     Prog().SchluesselPfad);
    // Without a Drucker hook, PlanDrucken gets nullptr as the printer.
    PlanDrucken(*this, *m_raster, haupt, PlanFenster().Drucker ? PlanFenster().Drucker() : nullptr,
                m_plan->txtZimmer1);
}

void frmMain::TimerAktualisieren_Timer()
{
    // The counter is program-wide: a rebuilt window goes on counting, so the
    // first refresh comes on the sixth tick after the start, then every fifth.
    Programmzustand& P = Prog();
    // No refresh while a backup or restore has the working connection closed.
    if (!P.DBBelegung || !P.DBBelegung->isOpen())
        return;
    try {
        // At 5 the refresh runs and the counter goes back to 1, not 0. Four ticks then lift it to
        // 5 again and the fifth refreshes. It is reset before the click, so a failed refresh is
        // not repeated on the very next tick.
        if (P.AktualisierenZaehler == 5) {
            P.AktualisierenZaehler = 1;
            cmdAktualisieren->click();
        } else {
            ++P.AktualisierenZaehler;
        }
    } catch (...) {
        // a failed refresh waits for the next one
    }
}

void frmMain::VScroll1_Change()
{
    // The room rows follow the scroll bar; the plan is redrawn once when
    // they moved.
    NachSchrittNeuZeichnen([this] { return m_bildlauf->Aendern(VScroll1->value(), VScroll1->maximum()); });
}

void frmMain::subAnfangsdatumEingeben()
{
    // Asks until a valid date is given or the user gives up. Empty input, which is also what
    // Cancel yields, ends it without touching the plan.
    for (;;) {
        QString wert = InputBox(QStringLiteral("Geben Sie das Anfangsdatum der Darstellung ein:"),
                                QStringLiteral("Zeitleiste verschieben"));
        if (wert.isEmpty())
            return;
        // DatumLesen is called only on text that has passed this check. The plan then starts at
        // midnight of that day and keeps its number of days.
        if (DatumPruefen(wert)) {
            subZeigeDatum(QDateTime(DatumLesen(wert), QTime(0, 0)), Prog().PlanTage);
            setBusyPointer(false);
            return;
        }
        if (MsgBox(QStringLiteral("Bitte wiederholen Sie die Eingabe."),
                   MsgButtons::OKCancel | MsgIcon::Exclamation, Prog().Programmtitel)
            != MsgResult::OK)
            return;
    }
}

} // namespace kv
