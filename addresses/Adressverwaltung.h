#pragma once
// The address-management program Kontaktor, a companion of the same family
// that works on the same Address table, shows a window whose title contains
// "Adressverwaltung" and, when the user has chosen an address and closes it,
// leaves that address's ID as text on the clipboard.
//
// Starting it (AdressverwaltungStarten) serves the quick search, which does
// not wait; the reservation editor and the invoice editor wait for its end
// with an Adressuebergabe and then take the address it left behind.
#include <QString>
#include <QTimer>

#include <functional>

namespace kv {

// The title the program's process is registered under.
inline constexpr char AdressverwaltungTitel[] = "Kontaktor - Adressverwaltung";

// Starts the program for an address (its ID as text, also "0" or empty).
// When the program is not installed beside this one: only the message "Die
// Adressverwaltung ist als Zusatzmodul erhältlich.". Otherwise a copy still
// open from an earlier start is asked to close, pending window events are
// processed, vorDemStart runs (the waiting side arms its timer there) and the
// program is started with the ID text as its one argument. A failure is
// reported. True when started.
bool AdressverwaltungStarten(const QString& IDText, const std::function<void()>& vorDemStart = {});

// The address ID in the text the program left on the clipboard: digits, with
// blanks around them, giving a whole number from 1 to 2147483647. Anything
// else (a sign, a fraction, letters, an empty text, a number too large)
// gives 0: no address.
qint32 AdressIDAusText(const QString& text);

// What a receiving address list does with the ID N handed back, its own
// bound address being C (0 none):
// - Nichts: N is 0 or the list does not have the focus; nothing is taken;
// - Behalten: the same address was chosen again, or the record may not be
//   changed (gesperrt); the list keeps its address, the data are re-read;
// - Fragen: "Adresse übernehmen?" decides.
enum class Uebernahme { Nichts, Behalten, Fragen };
Uebernahme UebernahmeBestimmen(bool empfaengerHatFokus, qint32 N, qint32 C, bool gesperrt);

// The wait for the program's end. Its timer ticks every 300 ms while a
// hand-over is pending; the first tick that finds the program no longer
// running reads the clipboard's text once, hands the ID in it (0 when there
// is none) to the receiver, then empties the clipboard. The process counts as
// running from its start, so a program whose window is slow to appear cannot
// end the wait early. An error of the receiver is shown; the clipboard is
// then left as it is. The window stays usable all the while.
class Adressuebergabe {
public:
    using Empfaenger = std::function<void(qint32 N)>;
    Adressuebergabe(QObject* besitzer, Empfaenger empfaenger);

    // AdressverwaltungStarten with the timer armed just before the program
    // starts. When the start fails after that, the next tick ends the wait.
    bool starten(const QString& IDText);
    // True while a hand-over is pending.
    bool wartet() const { return timeAdresse->isActive(); }
    // One tick of the timer (tests call it directly).
    void timeAdresse_Timer();

    QTimer* timeAdresse;

private:
    Empfaenger m_empfaenger;
};

} // namespace kv
