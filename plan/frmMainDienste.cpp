// The main window's services for the rest of the program: the window
// services it registers, the document folders it creates and the menu items
// of the companion programs.
#include "plan/frmMain.h"

#include "common/Beispieldaten.h"
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Start.h"
#include "common/TabellenAnlegen.h"
#include "common/Werkzeuge.h"
#include "common/frmDatenbank.h"
#include "common/frmMaskeAufbauen.h"
#include "invoices/frmRechnungPo.h"
#include "invoices/frmZahlung.h"
#include "reservation/frmReservierung.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <algorithm>

namespace kv {

// Fills the shared tables Fenster() and PlanFenster(), through which other code opens windows
// without knowing their classes. Registering only stores the functions; nothing is opened here.
void frmMain::StartdiensteAnmelden()
{
    Fensterdienste& f = Fenster();
    f.DatenbankDialogZeigen = &frmDatenbank::Zeigen;
    // The dialog is fetched when the service is called, not when it is registered.
    f.DatenbankPfadAnzeigen = [](const QString& pfad) { frmDatenbank::Laden()->txtDatenbankAktuell->setText(pfad); };
    f.WartefensterLaden = &frmMaskeAufbauen::Laden;
    f.WartefensterEntladen = &frmMaskeAufbauen::Entladen;
    f.ProgrammBeenden = &ProgrammBeenden;
    f.EreignisseVerarbeiten = &DoEvents;
    PlanFenster().Reservierung = &frmReservierung::Zeigen;
    PlanFenster().Zahlung = &ZahlungsdialogZeigen;
    PlanFenster().Rechnung = &frmRechnungPo::Oeffnen;
    FensterdiensteAnmelden();
}

// The lambdas ask Instanz() at each call instead of capturing this, so they hold no dangling
// pointer once the window is unloaded. Without a window, actions do nothing and queries return an
// empty string or 0.
void frmMain::FensterdiensteAnmelden()
{
    Fensterdienste& f = Fenster();
    f.HauptfensterEntladen = &frmMain::Entladen;
    f.HauptfensterTitelSetzen = &frmMain::TitelSetzen;
    f.PlanAktualisieren = [] {
        if (frmMain* m = Instanz())
            m->cmdAktualisieren_Click();
    };
    f.BelegArtKnopfSetzen = [](int k, qint32 farbe, const QString& text, bool sichtbar) {
        if (frmMain* m = Instanz())
            m->BelegArtKnopfSetzen(k, farbe, text, sichtbar);
    };
    f.BelegArtKnopfWaehlen = [](int k) {
        if (frmMain* m = Instanz())
            m->BelegArtKnopfWaehlen(k);
    };
    // The window is only a condition here and is not used itself. The prefix kv:: selects the free
    // function.
    f.BeispielBlockSicherung = [] {
        if (Instanz())
            kv::BeispielBlockSicherung();
    };
    f.ZimmerUeberschrift = [] {
        frmMain* m = Instanz();
        return m ? m->lbZimmerUeberschrift->text() : QString();
    };
    f.BelegungsartUeberschrift = [] {
        frmMain* m = Instanz();
        return m ? m->fraBelegungsart->title() : QString();
    };
    // Tag1 may still be empty, so this is checked before its first element is read. The caller
    // gets 0 in that case as well as without a window.
    f.Tag1Oben = [] {
        frmMain* m = Instanz();
        return m && !m->Raster()->Tag1.empty() ? qRound(m->Raster()->Tag1[0].Top) : 0;
    };
    f.LetztesZimmerSetzen = [](const QString& text) {
        if (frmMain* m = Instanz())
            m->txtLetztesZimmer = text;
    };
    f.ErstesZimmerSetzen = [](int zimmer) {
        if (frmMain* m = Instanz())
            m->m_plan->txtZimmer1 = zimmer;
    };
    f.PlanBildlaufSetzen = [](bool sichtbar) {
        frmMain* m = Instanz();
        if (!m)
            return;
        // The limits and steps come from Prog().Bildlauf, so they must be set there before this
        // service is called.
        const Bildlaufwerte& B = Prog().Bildlauf;
        if (sichtbar) {
            // Lowering the maximum can already move the bar: at value 40 a new maximum of 25 runs
            // VScroll1_Change with 25, and setValue(0) then runs it again with 0. When the bar is
            // being hidden, range and value stay as they were.
            m->VScroll1->setMinimum(0);
            m->VScroll1->setMaximum(B.Maximalwert);
            m->VScroll1->setSingleStep(B.KleineAenderung);
            m->VScroll1->setPageStep(B.GrosseAenderung);
            m->VScroll1->setValue(0);
        }
        m->VScroll1->setVisible(sichtbar);
        m->cmdErster->setVisible(sichtbar);
        m->cmdLetzter->setVisible(sichtbar);
    };
    // Returns the height from the layout, rounded, and not the widget's height in pixels.
    f.HilfezeileHoehe = [] {
        frmMain* m = Instanz();
        return m ? qRound(m->Layout().lblHilfe.Height) : 0;
    };
}

// Creates a folder below the program folder if it is missing, including missing parents. A failure
// is reported to the user but does not stop the caller.
void frmMain::Ordner(const QString& name)
{
    const QString pfad = programFolder() + QLatin1Char('/') + name;
    try {
        if (!QDir(pfad).exists())
            QDir().mkpath(pfad);
        // Success is judged by looking again rather than by the result of mkpath. A plain file of
        // the same name does not count as a folder, so it leads to the message too.
        if (!QDir(pfad).exists())
            MsgBox(QStringLiteral("Fehler beim Anlegen des Systemordners ") + QDir::toNativeSeparators(pfad)
                       + QStringLiteral(". Bitte wenden Sie sich an den Hersteller der Software."),
                   MsgButtons::OK, Prog().Programmtitel);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// These names are the folders on disk: after a change here, a new folder would be created beside
// the existing one.
void frmMain::RechnungsordnerAnlegen() { Ordner(QStringLiteral("Rechnungen")); }
void frmMain::AnmeldungsordnerAnlegen() { Ordner(QStringLiteral("Anmeldungen")); }
void frmMain::BestaetigungsordnerAnlegen() { Ordner(QStringLiteral("Bestätigungen")); }
void frmMain::AngebotsordnerAnlegen() { Ordner(QStringLiteral("Angebote")); }
void frmMain::SicherungsordnerAnlegen() { Ordner(QStringLiteral("Sicherungen")); }

// Hides the menu items whose companion program is not found. Items are only hidden here, not shown
// again.
void frmMain::ZusatzprogrammeMenues()
{
    try {
        const auto& vorhanden = PlanFenster().ProgrammVorhanden;
        // With no check registered, the menu items stay as they are.
        if (!vorhanden)
            return;
        if (!vorhanden(QString::fromLatin1(programs::Einleser)))
            mnuDatenimport->setVisible(false);
        if (!vorhanden(QString::fromLatin1(programs::Auslagerer)))
            mnuDatenexport->setVisible(false);
        if (!vorhanden(QString::fromLatin1(programs::Zaehlwerk)))
            mnuAuswert->setVisible(false);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Counts visible entries, so it belongs after steps that hide items, such as
// ZusatzprogrammeMenues.
void frmMain::LeereMenuesAusblenden()
{
    // A menu with nothing to choose is left out of the menu bar.
    for (QMenu* menu : {mnuDatei, mnuBearbeiten, mnuInternet, mnuExtras, mnuDaten, mnuHilfe}) {
        const auto eintraege = menu->actions();
        // Separators do not count: a menu with one separator and one hidden item is left out.
        const bool etwas = std::any_of(eintraege.begin(), eintraege.end(),
                                       [](const QAction* a) { return !a->isSeparator() && a->isVisible(); });
        // The result is set in both directions, so a later call brings a menu back once it has a
        // visible entry.
        menu->menuAction()->setVisible(etwas);
    }
}

} // namespace kv
