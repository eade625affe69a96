// The reservation editor's way out: OK, the waiting position, deleting, the block booking hand-over, closing.
#include "reservation/frmReservierung.h"
#include "reservation/frmReservierungIntern.h"

#include "addresses/frmWeitere.h"
#include "common/Adressverwendung.h"
#include "common/DatumPruefen.h"
#include "common/Nachschlagen.h"
#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "common/Planfenster.h"
#include "common/clsMWST.h"
#include "platform/ProgramFolder.h"
#include "platform/word/DocumentOutput.h"
#include "common/Zimmer.h"
#include "invoices/clsRechnung.h"
#include "platform/Busy.h"
#include "platform/Colour.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "masterdata/clsSaisonpreis.h"
#include "reservation/Adressregeln.h"
#include "reservation/Aufenthalt.h"
#include "platform/db/Database.h"
#include "reservation/Belegnummer.h"
#include "reservation/Entfernen.h"
#include "reservation/frmCollision.h"
#include "reservation/Speichern.h"
#include "reservation/Speicherpruefung.h"
#include "reservation/Ueberschneidung.h"
#include "reservation/Zeitraumbelegung.h"
#include "reservation/frmZimmerauswahl.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <stdexcept>
#include <utility>

namespace kv {

using namespace reservierung;
using namespace reservierungsfenster;

// Saves and closes the window. After a successful save it normally leaves through
// cmdAbbrechen_Click; it stays open if AendernGewaehlt or m_UeberschneidungGemeldet is set, if the
// save fails, or if the closing is cancelled. The buttons are locked meanwhile, because DoEvents
// and the save may let further clicks through.
void frmReservierung::cmdZu_Click()
{
    Programmzustand& P = Prog();
    // Restores pointer and buttons for the paths on which the window stays. The colours are read
    // when it runs, not when it is defined, so a state changed by the save counts: cmdLoeschen and
    // cmdWarten come back unless the reservation belongs to a block booking or cmdAbgerechnet is
    // no longer light red.
    auto knoepfeFrei = [&] {
        setBusyPointer(false);
        if (Farbe(cmdBlockbuchung) != FarbeGruen && Farbe(cmdAbgerechnet) == FarbeHellrot) {
            cmdLoeschen->setEnabled(true);
            cmdWarten->setEnabled(true);
        }
        cmdZu->setEnabled(true);
        for (QPushButton* b : cmdAbbrechen)
            b->setEnabled(true);
    };
    try {
        cmdZu->setEnabled(false);
        if (Farbe(cmdAbgerechnet) == FarbeGruen)
            MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet. Wenn Sie trotzdem noch etwas "
                                  "ändern möchten, stornieren Sie zunächst die Rechnung."),
                   MsgButtons::OK, P.Programmtitel);
        setBusyPointer(true);
        cmdLoeschen->setEnabled(false);
        for (QPushButton* b : cmdAbbrechen)
            b->setEnabled(false);
        cmdWarten->setEnabled(false);
        // A stay in the waiting position has no room: saved without one, it
        // stays there and the window closes.
        P.InWarteposition = BleibtInWarteposition();
        KuerzelBilden();
        const bool gespeichert = Reserv();
        // The flag is program-wide and meant for this one save, so it is cleared straight after
        // it, whatever the result.
        P.InWarteposition = false;
        if (gespeichert) {
            // The window closes now: it is not painted again on its way
            // out (the plan behind it is what the user waits for). Should
            // it stay open after all, it is painted whole again.
            setUpdatesEnabled(false);
            // The guard also runs on the early return below and when an exception leaves the
            // block. Once m_entladen is set it leaves the window alone.
            const auto zeichnen = qScopeGuard([this] {
                if (!m_entladen)
                    setUpdatesEnabled(true);
            });
            DoEvents();
            // Either flag keeps the window open although the save succeeded. Both are cleared
            // afterwards, so that they do not hold back the next attempt.
            if (!P.AendernGewaehlt && !m_UeberschneidungGemeldet) {
                // Pointer and buttons are freed before the close, because Form_QueryUnload may
                // still ask a question and the user may cancel, which leaves this window in use.
                setBusyPointer(false);
                for (QPushButton* b : cmdAbbrechen)
                    b->setEnabled(true);
                cmdZu->setEnabled(true);
                cmdAbbrechen_Click(0);
                return;
            }
            P.AendernGewaehlt = false;
            m_UeberschneidungGemeldet = false;
        } else {
            // The window can be closed while Reserv runs; then there is no message to show and no
            // button to restore.
            if (m_entladen)
                return;
            setBusyPointer(false);
            // The exchange reads the mark and clears it in one step, so a refusal that was already
            // reported suppresses this message once. With the mark set, the condition is false at
            // once and the mark is false for the next save. m_FeldGemeldet is merely read here.
            if (!std::exchange(m_AbweisungGemeldet, false) && !m_FeldGemeldet)
                MsgBox(QStringLiteral("Die Reservierung konnte nicht gespeichert werden."), MsgButtons::OK,
                       QStringLiteral("Speicherkontrolle"));
            P.AendernGewaehlt = false;
            m_UeberschneidungGemeldet = false;
        }
        knoepfeFrei();
    } catch (const std::exception& e) {
        FehlerMelden(e);
        knoepfeFrei();
    }
}

// Moves the stay into the waiting position by saving it with InWarteposition set. Both refusals
// return before the flag is touched. Unlike cmdZu_Click, the window stays open after the save.
void frmReservierung::cmdWarten_Click()
{
    Programmzustand& P = Prog();
    try {
        cmdWarten->setEnabled(false);
        if (Farbe(cmdAbgerechnet) == FarbeGruen) {
            MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet."), MsgButtons::OK, P.Programmtitel);
            cmdWarten->setEnabled(true);
            return;
        }
        // A guest in the house cannot wait for a room: the save would write
        // Gelöscht and Checked together.
        if (Farbe(lbChecked) == FarbeGruen) {
            MsgBox(QStringLiteral("Der Gast ist bereits eingecheckt. Die Reservierung kann deswegen nicht in die "
                                  "Warteposition verschoben werden."),
                   MsgButtons::OK, P.Programmtitel);
            cmdWarten->setEnabled(true);
            return;
        }
        P.InWarteposition = true;
        if (Reserv()) {
            DoEvents();
            // Everything is saved, so both marks go back and Form_QueryUnload will not ask about
            // it. This follows DoEvents, so a mark set by an event handled there is overwritten
            // too.
            Aenderung->setText(QStringLiteral("Nein"));
            AdressAenderung->setText(QStringLiteral("Nein"));
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    // Stands after the catch, so that a failed save cannot leave the program-wide flag set for the
    // next one.
    P.InWarteposition = false;
    if (!m_entladen)
        cmdWarten->setEnabled(true);
}

// Works in a fixed order: refuse a settled reservation, take it out of its block booking, ask,
// delete the row, update the guest's mark, close. Each refusal leaves the stored reservation in
// place.
void frmReservierung::cmdLoeschen_Click()
{
    Programmzustand& P = Prog();
    try {
        cmdLoeschen->setEnabled(false);
        if (Farbe(cmdAbgerechnet) == FarbeGruen) {
            MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet."), MsgButtons::OK, P.Programmtitel);
            Aenderung->setText(QStringLiteral("Nein"));
            cmdLoeschen->setEnabled(true);
            return;
        }
        const qint32 id = qint32(Val(fldID->text()));
        if (id == 0)
            return;
        db::Database& d = Arbeitsdatenbank();
        if (Farbe(cmdBlockbuchung) == FarbeGruen) {
            if (MsgBox(QStringLiteral("Diese Reservierung gehört zu einer Blockbuchung. Soll sie aus der "
                                      "Blockbuchung herausgenommen werden?"),
                       MsgButtons::OKCancel, P.Programmtitel)
                != MsgResult::OK) {
                Aenderung->setText(QStringLiteral("Nein"));
                cmdLoeschen->setEnabled(true);
                return;
            }
            // This takes effect before the deletion is confirmed. Whoever answers the next
            // question with No keeps the reservation, but outside the block booking, which is why
            // the button loses its green at once.
            AusBlockbuchungNehmen(d, id);
            FarbeSetzen(cmdBlockbuchung, Schaltflaechenfarbe);
        }
        if (MsgBox(QStringLiteral("Soll die aktuelle Reservierung gelöscht werden?"),
                   MsgButtons::YesNo | MsgIcon::Question, QStringLiteral("Reservierung"))
            != MsgResult::Yes) {
            cmdLoeschen->setEnabled(true);
            return;
        }
        BelegungLoeschen(d, id);
        DoEvents();
        // After the deletion, so that the mark stays only while another
        // reservation still names the guest.
        const qint32 gast = qint32(Val(BoundText(*cboGastNeu)));
        if (gast != 0)
            AdresseVerwendungSetzen(gast, false);
        // Without this, Entladen would offer to save changes to a row that has just been deleted.
        Aenderung->setText(QStringLiteral("Nein"));
        Entladen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
        cmdLoeschen->setEnabled(true);
    }
}

namespace {
// The title part by which the block-booking program is known while it runs.
const QString kBlockTitel = QStringLiteral("Blockbuchung");
} // namespace

// Saves the reservation, closes an earlier block-booking program and starts a new one with the
// reservation's id. From then on timeBlock calls BelegungNeuLaden to bring that program's changes
// into this window. A save that fails stops the hand-over, except for a settled reservation.
void frmReservierung::cmdBlockbuchung_Click()
{
    Programmzustand& P = Prog();
    try {
        cmdBlockbuchung->setEnabled(false);
        P.InWarteposition = false;
        KuerzelBilden();
        if (Reserv()) {
            P.NeueReservierung = false;
        } else if (m_entladen) {
            // The window was closed during the save, so its buttons are left alone and nothing is
            // started.
            return;
        } else if (cmdAbgerechnet->text() == QLatin1String("Abgerechnet")) {
            // A settled reservation is handed over all the same.
            P.NeueReservierung = false;
        } else {
            if (!std::exchange(m_AbweisungGemeldet, false) && !m_FeldGemeldet)
                MsgBox(QStringLiteral("Die Reservierung konnte nicht gespeichert werden"), MsgButtons::OK,
                       QStringLiteral("Speicherkontrolle"));
            cmdBlockbuchung->setEnabled(true);
            return;
        }
        // Written before the start, so that the row is in place when the program comes up.
        BlockParameterSetzen();
        // An earlier block-booking program still running is closed first.
        FensterSuchen(false, kBlockTitel, this);
        DoEvents();
        timeBlock->start();
        DoEvents();
        const QString id = QString::number(qint32(Val(fldID->text())));
        // A result of 0 means the program did not start; the polling begun above is then stopped,
        // as there are no changes to wait for.
        if (Companions::instance().start(kBlockTitel, programPath(P.BlockProgramm), {id}) == 0) {
            timeBlock->stop();
            MsgBox(QStringLiteral("Das Programm ") + P.BlockProgramm
                       + QStringLiteral(" konnte nicht gestartet werden."),
                   MsgButtons::OK | MsgIcon::Information, P.Programmtitel);
        }
        cmdBlockbuchung->setEnabled(true);
    } catch (const std::exception& e) {
        FehlerMelden(e);
        if (!m_entladen)
            cmdBlockbuchung->setEnabled(true);
    }
}

// The catch of its own lets a failed write return normally. Passed on, the exception would end
// cmdBlockbuchung_Click before the program is started.
void frmReservierung::BlockParameterSetzen()
{
    try {
        ParameterZeileSchreiben(Arbeitsdatenbank(), QStringLiteral("BlockBuchung"), {fldID->text()});
    } catch (const std::exception& e) {
        // The program still gets the reservation on its command line.
        FehlerMelden(e);
    }
}

// Reads the row again and shows the values the block-booking program may have changed. timeBlock
// calls it with Abschluss false while that program's window exists; once it is gone,
// timerKontrolle makes one more call with true, which arms no timer.
void frmReservierung::BelegungNeuLaden(bool Abschluss)
{
    try {
        DoEvents();
        // DoEvents may have closed the window, and then no field may be filled any more.
        if (m_entladen)
            return;
        const qint32 id = qint32(Val(fldID->text()));
        if (id != 0) {
            FarbeSetzen(cmdBlockbuchung, IstBlockmitglied(id) ? FarbeGruen : Schaltflaechenfarbe);
            // The state before the row: what the block-booking program
            // wrote counts as loaded in the fields shown anew below.
            std::optional<Belegungsstand> stand;
            if (m_stand)
                stand = BelegungsstandLesen(Arbeitsdatenbank(), id);
            const std::vector<Reservierung> rs = ReservierungenLesen(Arbeitsdatenbank(), {id});
            if (rs.empty()) {
                // Deleted by the block-booking program: nothing is left to show or save.
                timeBlock->stop();
                timerKontrolle->stop();
                // With both marks at "Nein", Entladen closes without a question, so no save can be
                // offered for the missing row.
                Aenderung->setText(QStringLiteral("Nein"));
                AdressAenderung->setText(QStringLiteral("Nein"));
                Entladen();
                return;
            }
            const Reservierung& b = rs.front();
            if (b.Checked) {
                lbChecked->setText(QStringLiteral("&Checked in"));
                FarbeSetzen(lbChecked, FarbeGruen);
                FarbeSetzen(cmdHeute, FarbeGruen);
            } else {
                lbChecked->setText(QStringLiteral("&Checked out"));
                FarbeSetzen(lbChecked, FarbeHellrot);
                FarbeSetzen(cmdHeute, FarbeHellrot);
            }
            // A price missing in the row is shown as zero rather than left at its old value.
            cboTarif->setEditText(Betrag(b.PreisProNacht.value_or(0)));
            fldPreis->setText(Betrag(b.Preis.value_or(0)));
            chFix->setChecked(b.FIX);
            // Reset after the fields are filled, so that a mark caused by filling them does not
            // count as the user's change.
            Aenderung->setText(QStringLiteral("Nein"));
            if (stand && stand->Zeile.gefunden()) {
                if (const std::optional<Belegungswerte> f = FensterWerte(false, b.Geloescht)) {
                    // The new state takes the row as just read, but keeps the earlier loaded
                    // values except for the four shown anew. If the price went from 80 to 95, 95
                    // now counts as loaded, while an unsaved edit in another field still differs
                    // from its loaded value. If FensterWerte yields nothing, m_stand stays as it
                    // was.
                    stand->Werte = m_stand->Werte;
                    stand->Werte.Checked = f->Checked;
                    stand->Werte.PreisProNacht = f->PreisProNacht;
                    stand->Werte.Preis = f->Preis;
                    stand->Werte.FIX = f->FIX;
                    m_stand = std::move(stand);
                }
            }
        }
        // A vanished window ends the polling, and timerKontrolle takes over for a last read, so
        // that what the program wrote just before it closed is still picked up.
        if (!Abschluss && !FensterSuchen(true, kBlockTitel, this)) {
            timeBlock->stop();
            timerKontrolle->start();
        }
    } catch (const std::exception& e) {
        // Stopped before the message, or a lasting error would be reported again at each tick.
        timeBlock->stop();
        FehlerMelden(e);
    }
}

void frmReservierung::timeBlock_Timer()
{
    BelegungNeuLaden(false);
}

void frmReservierung::timerKontrolle_Timer()
{
    // Stopped first, so the closing read happens once per start of the timer.
    timerKontrolle->stop();
    BelegungNeuLaden(true);
}

// The button number is ignored: all the cancel buttons act alike, and cmdZu_Click passes 0 to
// close after its save.
void frmReservierung::cmdAbbrechen_Click(int)
{
    Entladen();
}

void frmReservierung::mnuEnde_Click()
{
    Entladen();
}

// Qt calls this for the Escape key. The override sends it through Entladen, since the inherited
// version would close the dialog without the questions and the cleanup.
void frmReservierung::reject()
{
    Entladen();
}

// The window's own close button arrives here. Ignoring the event keeps the window open when the
// user cancels or a save fails.
void frmReservierung::closeEvent(QCloseEvent* e)
{
    if (m_entladen || Entladen())
        e->accept();
    else
        e->ignore();
}

// The common way out for the cancel buttons, the menu, Escape, the close button and deletion. It
// returns false when Form_QueryUnload refuses, in which case nothing has been cleaned up; a
// repeated call after closing returns true and does nothing.
bool frmReservierung::Entladen()
{
    if (m_entladen)
        return true;
    if (!Form_QueryUnload())
        return false;
    Form_Unload();
    // Set before done, so that a close event or another call arriving while it runs passes
    // straight through and the questions are not asked again.
    m_entladen = true;
    QDialog::done(QDialog::Rejected);
    return true;
}

// True means the window may close. ResVerwerfen skips all questions. Otherwise the reservation is
// asked about first and the address second; No drops the changes and goes on, while Cancel or a
// failed save keeps the window open.
bool frmReservierung::Form_QueryUnload()
{
    try {
        if (ResVerwerfen)
            return true;
        const QString titel = Prog().Programmtitel;
        // A question is asked over a window that paints itself.
        const auto frage = [&](const QString& text) {
            setUpdatesEnabled(true);
            return MsgBox(text, MsgButtons::YesNoCancel, titel);
        };
        if (Aenderung->text() == QLatin1String("Ja")) {
            switch (frage(QStringLiteral("Änderungen der Reservierung speichern?"))) {
            case MsgResult::Yes:
                if (!ReservierungSpeichern())
                    return false;
                break;
            case MsgResult::Cancel:
                return false;
            default:
                break;
            }
        }
        // Read after the first save, so the address is asked about only if its mark is still set
        // by then. The white field means the address block is open for editing; a locked block is
        // light yellow and brings no question.
        if (AdressAenderung->text() == QLatin1String("Ja") && Farbe(txtVorname) == kWeissBgr) {
            switch (frage(QStringLiteral("Änderungen der Adresse speichern?"))) {
            case MsgResult::Yes:
                return ReservierungSpeichern();
            case MsgResult::Cancel:
                return false;
            default:
                break;
            }
        }
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        // After an error the window stays open, so that unsaved entries are not lost.
        return false;
    }
}

// Clears what the editor leaves in its own members, in the call parameters and in the program
// state, so that the next opening does not start with leftovers. The id is the exception: it is
// kept in LetzteBelegungID beyond the closing.
void frmReservierung::Form_Unload()
{
    Programmzustand& P = Prog();
    try {
        // Both timers stop before the DoEvents below, which could otherwise let a due tick reload
        // a window that is being taken down.
        timeBlock->stop();
        timerKontrolle->stop();
        m_belegungen.clear();
        P.LetzteBelegungID = qint32(qRound64(Val(fldID->text())));
        m_NeueAdresse = false;
        m_AdresseAendern = false;
        m_SucheLaeuft = false;
        m_AdressprogrammGestartet = false;
        P.NeueReservierung = false;
        // The order to discard holds for one closing; left set, it would suppress the questions
        // the next time.
        ResVerwerfen = false;
        Aufruf.sUeberhang.clear();
        DoEvents();
        Aufruf.lnIdBelegung = 0;
        Aufruf.lnIDzimmer = 0;
        Aufruf.IDAdresseVorgabe = 0;
        P.ReservierungGeoeffnet = false;
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
