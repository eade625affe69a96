#pragma once
// Windows the shared routines open or close but do not own: the settings
// dialog, the data paths dialog, the main window and the wait window. The
// application sets these when it starts; tests set recording stand-ins.
// An unset member does nothing (a routine never fails for a missing window).
#include <QString>
#include <functional>

namespace kv {

struct Fensterdienste {
    // Shows the settings dialog frmParameter modally on the tab
    // Prog().ParameterRegister (0 display, 1 colours).
    std::function<void()> ParameterDialogZeigen;
    // Shows the data paths dialog frmDatenbank, not modal.
    std::function<void()> DatenbankDialogZeigen;
    // Writes a path into the dialog's main database box txtDatenbankAktuell.
    std::function<void(const QString&)> DatenbankPfadAnzeigen;
    // Unloads the main window (callers set HauptfensterNeuLaden first).
    std::function<void()> HauptfensterEntladen;
    // Sets the main window's caption.
    std::function<void(const QString&)> HauptfensterTitelSetzen;
    // Loads the wait window, which builds a new main window.
    std::function<void()> WartefensterLaden;
    std::function<void()> WartefensterEntladen;
    // Presses the plan's refresh button cmdAktualisieren.
    std::function<void()> PlanAktualisieren;
    // Booking-kind option button k (1..8) of the main window: back colour,
    // caption, visible.
    std::function<void(int, qint32, const QString&, bool)> BelegArtKnopfSetzen;
    // Selects option button k of the main window.
    std::function<void(int)> BelegArtKnopfWaehlen;
    // Ends the program in an orderly way (first-run Cancel: no window opens).
    std::function<void()> ProgrammBeenden;
    // Processes pending window messages.
    std::function<void()> EreignisseVerarbeiten;
    // frmMain::BeispielBlockSicherung: gives tbKategorie of the sample
    // database its field blKategorie (end of KategorieTabelleAnlegen).
    std::function<void()> BeispielBlockSicherung;
    // The VAT rate editor frmMwSt, modal (the settings dialog's "Ändern"
    // beside its VAT field); hands nothing over, reloads nothing.
    std::function<void()> MwStSaetzeZeigen;
    // The season prices frmSaisonpreise of the room Prog().PreisZimmerNummer,
    // modal, its heading lbZimmer set to the text given (the settings
    // dialog's "Sais&onpreise").
    std::function<void(const QString& ueberschrift)> SaisonpreiseZeigen;
    // The article editor frmArtikel, modal (the invoice editor's article
    // button, which sets Prog().ArtikelVorgabeID to 0 first and reads its
    // article and VAT lists anew afterwards).
    std::function<void()> ArtikelZeigen;
    // The caption of the plan's room header label lbZimmerÜberschrift (the
    // invoice editor's room column and window caption use it); unset: "".
    std::function<QString()> ZimmerUeberschrift;
    // The caption of the plan's booking-kind frame fraBelegungsart (the
    // settings dialog names the booking kinds with it); unset: "".
    std::function<QString()> BelegungsartUeberschrift;
    // The top of the plan's first day box Tag1(0) and the height of its help
    // line lblHilfe, in twips (the settings dialog's rooms-shown check);
    // unset: 0.
    std::function<int()> Tag1Oben;
    std::function<int()> HilfezeileHoehe;
    // Sets the plan's hidden field of the last room row shown,
    // txtLetztesZimmer (the settings dialog's room count).
    std::function<void(const QString&)> LetztesZimmerSetzen;
    // Sets the plan's first room row shown, txtZimmer1.
    std::function<void(int)> ErstesZimmerSetzen;
    // Shows the plan's scroll bar VScroll1 with cmdErster and cmdLetzter, set
    // from Prog().Bildlauf at value 0 (true), or hides the three (false).
    std::function<void(bool)> PlanBildlaufSetzen;
};

// The one set of window services of the running program.
Fensterdienste& Fenster();

// Calls a service when it is set.
template <typename F, typename... A>
void rufe(const F& f, A&&... a)
{
    if (f)
        f(std::forward<A>(a)...);
}

} // namespace kv
