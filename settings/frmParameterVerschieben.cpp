// The settings dialog's room move: the room shown on the rooms tab goes to
// another position, with the questions, the offered backup and the move
// itself in one transaction (settings/Zimmerverschiebung.h).
#include "settings/frmParameter.h"

#include "common/Arbeitsverbindung.h"
#include "common/Datensicherung.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "settings/Zimmerverschiebung.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace kv {

namespace {

// While the move's transaction is open the windows may repaint, and nothing
// else: no key, click or timer of the user's reaches the program there.
void nurNeuzeichnen()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

} // namespace

void frmParameter::cmdVerschieben_Click()
{
    ZimmerVerschieben();
    cmdUebernehmen->setEnabled(false);
}

void frmParameter::ZimmerVerschieben()
{
    Programmzustand& P = Prog();
    const auto zeigerNormal = qScopeGuard([] { setBusyPointer(false); });
    const int anzahl = P.AnzahlZimmer;
    const int warteposition = anzahl + 1;
    try {
        // The room shown: a position of the list (the waiting position
        // never moves).
        const QString position = cboPosition->currentText().trimmed();
        const int von = int(Val(position));
        if (position.isEmpty() || von < 1 || von > warteposition) {
            MsgBox(QStringLiteral("Bitte wählen Sie ein Zimmer aus."), MsgIcon::Exclamation);
            cboPosition->setFocus();
            return;
        }
        if (von == warteposition) {
            MsgBox(QStringLiteral("Die letzte Position kann nicht verschoben werden."));
            return;
        }
        int nach = 0;
        for (;;) {
            const QString eingabe = InputBox(QStringLiteral("Bitte geben Sie die neue Position des gewählten Zimmers "
                                                            "an."),
                                             QStringLiteral("Zimmer verschieben"));
            if (eingabe.isEmpty())
                return;
            if (const auto ziel = ZielpositionLesen(eingabe, anzahl)) {
                nach = *ziel;
                break;
            }
            if (MsgBox(QStringLiteral("Geben Sie eine Zahl zwischen 1 und %1 an. Möchten Sie die Eingabe "
                                      "wiederholen?")
                           .arg(anzahl),
                       MsgButtons::YesNo)
                != MsgResult::Yes)
                return;
        }
        if (nach == von)
            return;
        const MsgResult sichern = MsgBox(QStringLiteral("Dieser Vorgang ändert Reservierungsdaten.") + u'\r'
                                             + QStringLiteral("Soll eine Datensicherung durchgeführt werden?"),
                                         MsgButtons::YesNoCancel | MsgIcon::Question);
        if (sichern == MsgResult::Cancel)
            return;
        if (sichern == MsgResult::Yes) {
            setBusyPointer(true);
            QString ergebnis;
            {
                // The backup closes the working connection; it is opened
                // again whatever the backup's result.
                const auto wiederOeffnen = qScopeGuard([] { ArbeitsverbindungOeffnen(); });
                ergebnis = DatenSichern(QStringLiteral("Datenbank"), false);
            }
            if (ergebnis.isEmpty() || ergebnis == QLatin1String(kZugriffVerweigert)) {
                setBusyPointer(false);
                if (MsgBox(QStringLiteral("Die Datensicherung konnte nicht durchgeführt werden. Soll der Vorgang "
                                          "trotzdem durchgeführt werden?"),
                           MsgButtons::YesNo | MsgIcon::Critical | MsgDefault::Button2, P.Programmtitel)
                    != MsgResult::Yes)
                    return;
            }
        }
        setBusyPointer(true);
        ZimmerVerschiebenSchreiben(Arbeitsdatenbank(), von, nach, anzahl,
                                   VerschiebenPause ? VerschiebenPause : std::function<void()>(nurNeuzeichnen));
    } catch (const std::exception& e) {
        setBusyPointer(false);
        const auto* dbFehler = dynamic_cast<const db::DbError*>(&e);
        if (dbFehler && dbFehler->kind() == db::ErrorKind::DuplicateKey)
            MsgBox(QStringLiteral("Die Zimmernummer existiert bereits. Bitte korrigieren Sie den Eintrag."),
                   MsgIcon::Exclamation);
        else
            FehlerMelden(e);
        MsgBox(QStringLiteral("Es wurden keine Daten geändert."));
        return;
    }
    // The position list still holds the old position: the tab shows the
    // room that took it.
    setBusyPointer(false);
    ZimmerAnzeigen();
    MsgBox(QStringLiteral("Vorgang beendet"));
}

} // namespace kv
