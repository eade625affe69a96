#pragma once
// Tabwandel, the database update tool: its command line, the paths of the
// instance's four database files, the progress log, the failure reports and
// the printing of the log. Everything here is program-wide state of the one
// update tool process, reached through Tw() and Fortschritt().
#include "platform/Messages.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

class QPrinter;

namespace kv::tabwandel {

// The platform's out-of-memory code as the update tool reports it: every
// failure handler that meets std::bad_alloc stores it in SpeicherFehler.
inline constexpr qint64 kSpeicherFehler = -2147024882LL;

// The command line as the tool reads it. The arguments are joined by one
// blank; "Install" and "KeinWord" count only when the whole line equals them
// with their letter case. Otherwise the instance is the leading number of
// the line (Val), rounded to the nearest whole number (halves to the even
// one); 3 and more, or a number beyond 16 bits, are refused.
struct Befehlszeile {
    enum class Art { Warten, Install, KeinWord, Unzulaessig };
    Art art = Art::Warten;
    int instanz = 0;
};
Befehlszeile BefehlszeileLesen(const QString& zeile);
Befehlszeile BefehlszeileLesen(const QStringList& argumente);

// Program-wide state of the tool.
struct Zustand {
    Befehlszeile aufruf;
    QString PfadZentral;   // settings value "Zentral" / "Zentra"n, then its path
    QString PfadHaupt;     // "Pfad" / "Pfa"n
    QString PfadBeispiel;  // "BeispielPfad" / "BeispielPfa"n
    QString PfadLokal;     // "LokalDB" / "lokalD"n
    qint64 SpeicherFehler = 0;  // kSpeicherFehler once memory ran out; never reset
};
Zustand& Tw();

// Sets the four paths of an instance: first the value names, then the
// stored paths (section "Startup", names case-blind, a missing value gives
// the empty path, the sample path then the sample database of the program
// folder), read in the order sample, central, link, main.
void PfadeLesen(int instanz);

// The database password of the settings store.
QString Kennwort();

// The progress log: every line is appended after a carriage return and line
// feed, so the log of a run begins with an empty line. The window shows it;
// it is printed, never saved.
class Protokoll {
public:
    void zeile(const QString& text);
    void leeren();
    const QString& text() const { return m_text; }
    // Called after every change (the window shows the text).
    std::function<void(const QString&)> geaendert;

private:
    QString m_text;
};
Protokoll& Fortschritt();

// A failure as the tool reports it: description and number.
struct Fehler {
    QString beschreibung;
    qint64 nummer = 0;
    bool speicher() const { return nummer == kSpeicherFehler; }
};
// The failure of an exception (db::DbError: its German text and Jet number;
// std::bad_alloc: out of memory).
Fehler FehlerAus(std::exception_ptr e);
// Inside a catch block: the failure being handled. Out of memory is noted
// in SpeicherFehler.
Fehler AktuellerFehler();
// "<Beschreibung>, <Nummer>"
QString FehlerText(const Fehler& f);
// The tool's failure message: FehlerText, OK only, no icon.
void FehlerMelden(const Fehler& f, const Caption& caption = std::nullopt);

// The program's own file name without its extension (the caption of
// "Unzulässiger Dateiname" and of failed links).
QString Programmname();

// Between two steps of a run the window handles its events (the log
// grows visibly). When the user closed the window meanwhile, the program
// ends here: after the step in hand, never inside it.
void Zwischendurch();
// The window sets this: handles pending events; true when the program
// is to end.
std::function<bool()>& Ereignisverarbeitung();

// Thrown by Zwischendurch and ProgrammBeenden to leave the run when the
// program ends; the window's start handler lets it pass.
struct ProgrammEnde {};

// Ends the program ("Install" after the schema lists, closing mid-run).
// Tests replace it with a recorder.
std::function<void()>& TabwandelBeenden();
// TabwandelBeenden, then ProgrammEnde is thrown.
[[noreturn]] void ProgrammBeenden();

// The printer of "Kontrolle drucken" and the restart hint: the system's
// default printer, or nullptr when there is none. Tests give a PDF printer.
std::function<std::unique_ptr<QPrinter>()>& Standarddrucker();

// Where the lines of a printed text stand, in twips from the page's top
// left corner: the first at 1000/1000, one line below the other, a new page
// (again from 1000 down) when the next line would pass the page's height
// less 1000 twips.
struct Druckzeile {
    int seite = 0;
    int links = 1000;
    int oben = 1000;
    QString text;
};
QList<Druckzeile> Drucklayout(const QString& text, int seitenhoeheTwips, int zeilenhoeheTwips);

// Prints a text (the log or the restart hint) on the default printer as
// Drucklayout places it. Throws std::runtime_error with a German text when
// there is no printer; other failures as they come.
void TextDrucken(const QString& text);

// The error of a missing printer.
struct DruckerFehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};
inline constexpr qint64 kDruckerFehlerNummer = 482;

} // namespace kv::tabwandel
