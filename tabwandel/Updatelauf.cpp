/*
 * Drives one complete update run over the four database files. UpdateLauf checks that they can be
 * written, runs the schema steps, the follow-up work and the address routines, and lets Ergebnis
 * report. The schema steps and the address routines catch their own failures so that the run can
 * go on; what else escapes ends it in UpdateLauf's last handler. Tw().SpeicherFehler and
 * tf.ErfolgLos carry earlier failures to the closing message, while ProgrammEnde is rethrown at
 * each level.
 */
#include "tabwandel/Updatelauf.h"

#include "addresses/clsDatenaufbereitung.h"
#include "common/Start.h"
#include "tabwandel/Schrittlisten.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <QCoreApplication>

namespace kv::tabwandel {

QList<Schritt>& Schrittliste()
{
    static QList<Schritt> liste;
    return liste;
}

// When true, DatenbankenAktualisieren runs Schrittliste in place of both built-in lists and their
// NachDerListe calls; with an empty Schrittliste no step runs at all.
bool& EigeneSchrittliste()
{
    static bool eigene = false;
    return eigene;
}

QStringList& Aufrufe()
{
    static QStringList a;
    return a;
}

const QStringList& Wordvorlagen()
{
    static const QStringList vorlagen{
        QStringLiteral("Waschdru.doc"), QStringLiteral("frühdru.doc"),   QStringLiteral("allgdru.doc"),
        QStringLiteral("Rechnung.doc"), QStringLiteral("Bestät.doc"),    QStringLiteral("VarAngebot.doc"),
        QStringLiteral("ReTab.doc"),    QStringLiteral("tages.doc")};
    return vorlagen;
}

void BeispieldatenbankAktualisieren(clsTabFelder& tf)
{
    // An empty line between the heading and the first step's line.
    Fortschritt().zeile(QStringLiteral("    Neue Felder für die Beispieldatenbank:\r\n"));
    ListeAusfuehren(tf, BeispielSchritte());
    NachDerListe(tf, Datei::Beispiel);
}

void DatenbankenAktualisieren(clsTabFelder& tf)
{
    try {
        if (EigeneSchrittliste()) {
            for (const Schritt& s : std::as_const(Schrittliste())) {
                s(tf);
                Zwischendurch();
            }
        } else {
            // This one list covers the central and the main database, so the completion of both
            // files waits until it has ended.
            ListeAusfuehren(tf, ZentraleSchritte());
            NachDerListe(tf, Datei::Zentral);
            NachDerListe(tf, Datei::Haupt);
            BeispieldatenbankAktualisieren(tf);
        }
    } catch (const ProgrammEnde&) {
        // Must come before the catch-all, which would report the closing of the window as a failed
        // update.
        throw;
    } catch (...) {
        // The rest of the list is skipped: the run must not report success.
        const Fehler f = AktuellerFehler();
        // Ergebnis reads this flag later. The function returns normally, so UpdateLauf still goes
        // on to the folders and the address data.
        tf.ErfolgLos = true;
        FehlerMelden(f, QStringLiteral("Datenbank-Update"));
        return;
    }
    // Reached only when no exception ended the steps. An Install call leaves here through
    // ProgrammEnde, so the folders, the address routines and the closing message in UpdateLauf do
    // not run for it.
    if (Tw().aufruf.art == Befehlszeile::Art::Install)
        ProgrammBeenden();
}

void AdressdatenAufbereiten(db::Database& lokal)
{
    clsDatenaufbereitung daten;
    // The routines share one object and run in this order. A failure is shown and the next routine
    // still runs; out of memory is also noted by AktuellerFehler, which makes Ergebnis offer the
    // restart hint.
    const QList<std::function<void()>> routinen{
        [&] { daten.UeberAdresseLoeschen(lokal); },
        [&] { daten.AdressZuAdressFuellen(lokal); },
        [&] { daten.VorhandeneKategorienEinrichten(lokal); },
        [&] { daten.VorhandeneAnredenEinrichten(lokal); },
    };
    for (const auto& routine : routinen) {
        try {
            routine();
        } catch (const ProgrammEnde&) {
            throw;
        } catch (...) {
            MsgBox(AktuellerFehler().beschreibung, MsgButtons::OK);
        }
        Zwischendurch();
    }
}

QString Neustarthinweis(bool lang)
{
    QStringList zeilen{
        QStringLiteral("Starten Sie den Computer neu. "),
        QStringLiteral("Öffnen Sie die Datei (") + QCoreApplication::applicationFilePath() + u')',
        QStringLiteral("Entfernen Sie das Häkchen bei 'Word-Dokumente bearbeiten'"),
        QStringLiteral("Klicken Sie auf 'Update der Datenbank starten'."),
    };
    // Ergebnis asks for the long form after a run that reached its end, UpdateLauf for the short
    // one after a run that broke off.
    if (lang)
        zeilen << QStringLiteral("Falls das Datenbank-Update in Zusammenhang mit einem Update des Kalvora benutzt "
                                 "wird, ")
               << QStringLiteral("wird der Rest des Updates zunächst zu Ende geführt.");
    return zeilen.join(QStringLiteral("\r\n"));
}

void NeustarthinweisAnbieten(bool lang)
{
    const QString hinweis = Neustarthinweis(lang);
    if (MsgBox(hinweis + QStringLiteral("\r\n") + QStringLiteral(" Möchten Sie den Hinweis drucken?"),
               MsgButtons::YesNo)
        != MsgResult::Yes)
        return;
    try {
        TextDrucken(hinweis);
    } catch (...) {
        // Handled here because a printer failure during Ergebnis would otherwise reach
        // UpdateLauf's last handler, which would offer the same hint a second time.
        FehlerMelden(AktuellerFehler());
    }
}

void Ergebnis(clsTabFelder& tf)
{
    // Tested first, since running out of memory during the schema steps sets both marks and the
    // restart hint is to win.
    if (Tw().SpeicherFehler == kSpeicherFehler) {
        NeustarthinweisAnbieten(true);
    } else if (tf.ErfolgLos) {
        MsgBox(QStringLiteral("Beim Datenbank-Update sind Fehler aufgetreten. Bitte drucken Sie eine Kontrolle aus."),
               MsgButtons::OK, QStringLiteral("Datenbank-Update"));
        // UpdateLauf does not clear the flag at its start, so without this a later run with the
        // same object would report the old failure again.
        tf.ErfolgLos = false;
    } else {
        MsgBox(QStringLiteral("Alle Tabellen und Felder wurden angelegt."), MsgButtons::OK);
    }
}

namespace {

// The first database file of the run that this user may not write, named:
// the run changes all four, and root would change a read-only one.
QString Schreibschutz()
{
    // An empty result means that SchreibschutzText had nothing to report for any of the four
    // paths.
    const Zustand& z = Tw();
    for (const QString& pfad : {z.PfadZentral, z.PfadHaupt, z.PfadLokal, z.PfadBeispiel}) {
        const QString text = SchreibschutzText(pfad);
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

} // namespace

void UpdateLauf(clsTabFelder& tf, bool word)
{
    Fortschritt().leeren();
    // Has to stay ahead of every step that writes, because the message promises that no file was
    // changed.
    if (const QString text = Schreibschutz(); !text.isEmpty()) {
        MsgBox(text + QStringLiteral("\n\nDas Datenbank-Update wurde nicht gestartet; keine Datei wurde geändert."),
               MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Datenbank-Update"));
        return;
    }
    try {
        if (word)
            WordVorlagenBearbeiten();
        DatenbankenAktualisieren(tf);
        ZahlungenBelegungErgaenzen(Tw().PfadLokal);
        ZahlungenBelegungErgaenzen(Tw().PfadBeispiel);
        Zwischendurch();
        OrdnerWordAusdruckeAnlegen();
        OrdnerDatenQuellenAnlegen();
        Zwischendurch();
        {
            // The inner block releases this pointer before closeAll runs below.
            db::DatabasePtr lokal = db::Workspace::instance().openLinkDatabase(Tw().PfadLokal, Kennwort());
            AdressdatenAufbereiten(*lokal);
        }
        // No file stays open between two runs.
        db::Workspace::instance().closeAll();
        Ergebnis(tf);
    } catch (const ProgrammEnde&) {
        // ProgrammEnde skips the closeAll of the normal path, so the files are closed here before
        // it travels on.
        db::Workspace::instance().closeAll();
        throw;
    } catch (...) {
        db::Workspace::instance().closeAll();
        // Comes before the test below because AktuellerFehler is what notes out of memory. The
        // mark is never reset, so one left by an earlier run also leads to the restart hint.
        FehlerMelden(AktuellerFehler());
        if (Tw().SpeicherFehler == kSpeicherFehler)
            NeustarthinweisAnbieten(false);
        else
            MsgBox(QStringLiteral("Das Datenbank-Update war nicht erfolgreich. Schließen Sie alle Anwendungen und "
                                  "versuchen es dann noch einmal."),
                   MsgButtons::OK);
    }
}

void KontrolleDrucken()
{
    try {
        // The log begins with a line break, so the print starts with an empty line. An empty log
        // still prints one page, as splitting an empty text yields one empty line.
        TextDrucken(Fortschritt().text());
    } catch (...) {
        FehlerMelden(AktuellerFehler());
    }
}

} // namespace kv::tabwandel
