/*
 * Runs two user dialogs of the reservation program: one asks for a day and hands it to a
 * replaceable service that shows that day's departures, the other deletes reservations whose
 * departure lies a given number of months back. The deletion passes through a chain of questions
 * (months, backup, confirmation, confirmation with the record count) before loeschen() removes the
 * rows in one transaction. Both entry points catch standard exceptions and report them, so the
 * helpers simply throw.
 */
#include "plan/Reorganisation.h"

#include "common/Adressverwendung.h"
#include "common/Datensicherung.h"
#include "common/DatumPruefen.h"
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <stdexcept>

namespace kv {

namespace {

// The reservations old enough to go: month boundaries from departure to now.
const QString kAlt = QStringLiteral("datediff_m(Bis, ?) >= ?");

// Yields the point a quarter of the way across and down the primary screen, in twips; the division
// is in whole pixels, so a width of 1366 gives 341. Without a screen there is no position.
std::optional<QPoint> viertelDesBildschirms()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return std::nullopt;
    const QRect r = s->geometry();
    return QPoint(pixelsToTwipsX(r.width() / 4), pixelsToTwipsY(r.height() / 4));
}

// The number of months typed: the leading number, rounded to a whole number
// (halves to even), at most what a 16-bit number holds.
int monateAus(const QString& antwort)
{
    const double wert = std::nearbyint(Val(antwort));
    // The range is tested before the cast because converting a double that does not fit into int
    // is undefined. The exception ends up in Reorganisation()'s handler, before anything was asked
    // or deleted.
    if (wert > 32767 || wert < -32768)
        throw std::overflow_error("Überlauf");
    return int(wert);
}

// Dependent rows go first: both subqueries find their reservations through tblBelegung, so
// deleting that table's rows earlier would leave nothing to match and strand the dependents. Since
// month boundaries count rather than full months, a departure on 31 January is already 6 months
// old on 1 July.
void loeschen(db::Database& db, int monate)
{
    // The order matches the two placeholders in kAlt. Taking the time once makes all three
    // statements select the same reservations even if the month turns in between.
    const db::Params alt{Jetzt(), monate};
    db::Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM WeitereGäste WHERE ID_Belegung IN "
                              "(SELECT ID FROM tblBelegung WHERE ") + kAlt + u')', alt);
    db.execute(QStringLiteral("DELETE FROM tbBlockbuchung WHERE IDBelegung IN "
                              "(SELECT ID FROM tblBelegung WHERE ") + kAlt + u')', alt);
    db.execute(QStringLiteral("DELETE FROM tblBelegung WHERE ") + kAlt, alt);
    t.commit();
}

} // namespace

void AbreiselistePlatzhalter(const QString& AbreisedatumMerken)
{
    Platzhalterfenster(QStringLiteral("frmSuchen"), QStringLiteral("Reservierungen"),
                       QStringLiteral("Reservierungen mit Abreise am ") + AbreisedatumMerken);
}

// Hands out a reference to one shared object, created on the first call, so a service set through
// it is the one AbreiseSuche() later calls.
Reorganisationsdienste& ReorganisationsDienste()
{
    static Reorganisationsdienste dienste;
    return dienste;
}

void AbreiseSuche()
{
    try {
        // Repeats until a date passes the check, the input is empty or the retry message is
        // cancelled. Each round offers today's date again, not the rejected text.
        for (;;) {
            QString antwort =
                InputBox(QStringLiteral("Für welchen Tag sollen die Abreisedaten angezeigt bzw. gedruckt werden?"),
                         QStringLiteral("Alle Reservierungen, die an einem bestimmten Tag enden."),
                         germanDate(Heute()));
            if (antwort.isEmpty())
                return;
            if (DatumPruefen(antwort)) {
                rufe(ReorganisationsDienste().AbreiselisteZeigen, antwort);
                return;
            }
            if (MsgBox(QStringLiteral("Bitte wiederholen Sie die Eingabe."),
                       MsgButtons::OKCancel | MsgIcon::Exclamation)
                == MsgResult::Cancel)
                return;
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void Reorganisation()
{
    try {
        const int monate = monateAus(InputBox(
            QStringLiteral("Welche Reservierungen sollen gelöscht werden?\n(Älter als x Monate):"),
            QStringLiteral("Löschen von alten Reservierungen"), QStringLiteral("6"), viertelDesBildschirms()));
        // Zero must stop here: the condition would become "at least 0 boundaries" and also match
        // departures later in the current month. An entry of 0.5 rounds to 0 and ends here too.
        if (monate <= 0)
            return;

        bool weiter = true;
        const MsgResult sichern = MsgBox(QStringLiteral("Dieser Vorgang ändert Reservierungsdaten.\n"
                                                        "Soll eine Datensicherung durchgeführt werden?"),
                                         MsgButtons::YesNoCancel | MsgIcon::Question);
        if (sichern == MsgResult::Yes) {
            QString ergebnis;
            {
                // The inner block ends the busy cursor before the result message opens.
                const BusyCursor sanduhr;
                ergebnis = DatenSichern(QStringLiteral("Datenbank"), false);
                // The engine released the connection; it is needed again
                // whether the backup worked or not.
                ArbeitsverbindungOeffnen();
            }
            // Three outcomes share one string: empty and kZugriffVerweigert mean failure, anything
            // else is shown as the backup folder.
            if (!ergebnis.isEmpty() && ergebnis != QLatin1String(kZugriffVerweigert)) {
                MsgBox(QStringLiteral("Die Daten wurden in folgendes Verzeichnis gesichert: ") + ergebnis);
            } else if (MsgBox(QStringLiteral("Die Datensicherung konnte nicht durchgeführt werden. Möchten Sie "
                                             "den Vorgang trotzdem fortsetzen?"),
                              MsgButtons::YesNo | MsgIcon::Question, QStringLiteral("Datenpflege"))
                       == MsgResult::No) {
                weiter = false;
            }
        } else if (sichern == MsgResult::Cancel) {
            weiter = false;
        }

        // The second button is the default, so confirming by reflex does not start the deletion.
        if (weiter
            && MsgBox(QStringLiteral("Es werden nun alle Reservierungen und dazugehörige Daten gelöscht, die "
                                     "älter als %1 Monate sind. Fortfahren?")
                          .arg(monate),
                      MsgStyle(MsgButtons::YesNo, MsgIcon::Question, MsgDefault::Button2), Prog().Programmtitel)
                   == MsgResult::Yes) {
            // Fetched only now, after a backup may have closed and reopened the connection.
            db::Database& db = Arbeitsdatenbank();
            // Counted and asked before the delete begins: no question is
            // ever open while a transaction holds the shared files.
            const qint64 anzahl =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE ") + kAlt, {Jetzt(), monate})
                    .toLongLong();
            if (MsgBox(QStringLiteral("Es werden %1 Datensätze gelöscht. Vorgang fortsetzen?").arg(anzahl),
                       MsgStyle(MsgButtons::OKCancel, MsgIcon::Question, MsgDefault::Button2),
                       QStringLiteral("Datenpflege"))
                == MsgResult::OK) {
                loeschen(db, monate);
                // Runs after loeschen() has committed, so the deleted reservations no longer count
                // as users of an address.
                UnbenutzteAdressenMarkieren();
                MsgBox(QStringLiteral("Vorgang abgeschlossen"), MsgIcon::Information, Prog().Programmtitel);
            }
        }
        // Also reached when the user declined along the way, but not after an exception or the
        // early return.
        rufe(Fenster().PlanAktualisieren);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
