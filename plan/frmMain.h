#pragma once
// The main window: the occupancy plan with its date fields, booking-kind
// buttons, navigation buttons, scroll bar, help line and action buttons.
//
// The grid (lines, cells, day numbers, room labels) is the custom-painted
// PlanRaster, which covers the client area; the window's other controls are
// child widgets on top of it, placed in twips like the grid. Loading the
// window (Form_Load) loads the settings, builds and draws the plan, lays the
// window out, shows it, unloads the wait form and runs the housekeeping of
// the data. Its unloading ends the program unless it is unloaded only to be
// loaded again (HauptfensterNeuLaden).
#include "plan/Beschriftungen.h"
#include "plan/Hauptfensterlayout.h"
#include "plan/Plan.h"
#include "plan/PlanBildlauf.h"
#include "plan/PlanDarstellung.h"
#include "plan/PlanMaus.h"
#include "plan/PlanRaster.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace kv {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // Loads the window (Form_Load runs) unless it is loaded already.
    static void Laden();
    // Unloads the loaded window (Form_Unload runs).
    static void Entladen();
    static frmMain* Instanz();
    // Caption of the loaded window: the title followed by the version.
    static void TitelSetzen(const QString& Titel);
    // Points the window services that reach the main window at the loaded
    // window (booking-kind buttons, refresh, the sample database's category
    // field, caption, unloading).
    static void FensterdiensteAnmelden();
    // The start road's windows (data paths dialog, wait form, program end)
    // and then the main window's own services: what a real start registers.
    static void StartdiensteAnmelden();

    ~frmMain() override;

    // --- the plan ---
    PlanRaster* Raster() const { return m_raster; }
    Plan& PlanOperationen() { return *m_plan; }
    PlanDarstellung& Darstellung() { return *m_darstellung; }
    PlanBildlauf& Bildlauf() { return *m_bildlauf; }
    const Fensterlayout& Layout() const { return m_layout; }
    PlanMaus& Maus() { return *m_maus; }
    // Redraws the plan from Anfang for inttage days (sets PlanAnfang).
    void subZeigeDatum(const QDateTime& Anfang, int inttage);
    // Name of the holiday on a date of the shown window, "" otherwise.
    QString FeiertagName(const QDate& Datum) const;
    // True when the window was unloaded (also while a handler still runs).
    bool IstEntladen() const { return m_entladen; }

    // --- services of the window for the rest of the program ---
    void RechnungsordnerAnlegen();
    void AnmeldungsordnerAnlegen();
    void BestaetigungsordnerAnlegen();
    void AngebotsordnerAnlegen();
    void SicherungsordnerAnlegen();
    void ZusatzprogrammeMenues();
    // Hides a menu of the menu bar whose items are all hidden.
    void LeereMenuesAusblenden();
    void SchnellsucheOeffnen(const QString& strSuchwort = QString());
    void subAnfangsdatumEingeben();
    void BelegArtKnopfSetzen(int k, qint32 Farbe, const QString& Text, bool Sichtbar);
    void BelegArtKnopfWaehlen(int k);
    // The right-button action on an occupied cell or on the short-text
    // label: the reservation context menu of the cell record Index, or
    // opening the reservation at once (setting RechteMaustaste). Nothing
    // while the reservation editor is loaded.
    void subZellenMenue(double X, double Y, int Index);
    // Opens the reservation under the pointer in the editor and redraws the
    // plan; in the last row shown the cell's reservations are handed over
    // to browse, with the cell's day as both preset dates.
    void subZellenReservierungenOeffnen(int Index);
    void mnuKontCheckIn_Click();
    void mnuKontCheck_aus_Click();
    void mnuKontRechnung_Click();
    void mnuKontZahlungen_Click();
    void mnuKontResAdresse_Click();
    void mnuKontAdrRechnung_Click();
    void mnuKontStatus_Click();
    // MouseDown of the floating short-text label (Button 2 = right button).
    void lblKuerzel_MouseDown(int Button, int Shift, double X, double Y);

    // --- controls ---
    QGroupBox* sspAktDatum = nullptr;
    QLineEdit* fldWochentag = nullptr;
    QLineEdit* fldDatum = nullptr;
    QLineEdit* txtFeiertag = nullptr;
    QLineEdit* txtZimmerKontrolle = nullptr;
    QGroupBox* fraBelegungsart = nullptr;
    std::array<QRadioButton*, 9> optBelArt{};   // 1..8
    std::array<QPushButton*, AnzahlNavigationsknoepfe> Navigation{};
    QLabel* lbZimmerUeberschrift = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QToolButton* cmdErster = nullptr;
    QToolButton* cmdLetzter = nullptr;
    QPushButton* cmdScrollBar = nullptr;
    QPushButton* cmdAktualisieren = nullptr;
    QPushButton* cmdReservierung = nullptr;
    QLabel* cmdBezahlt = nullptr;
    QPushButton* cmdSchliessen = nullptr;
    QPushButton* cmdDrucken = nullptr;
    QPlainTextEdit* lblHilfe = nullptr;
    QLabel* lbWarnung = nullptr;
    QTimer* TimerAktualisieren = nullptr;
    QString txtLetztesZimmer;

    // --- menus ---
    QMenu* mnuDatei = nullptr;
    QMenu* mnuBearbeiten = nullptr;
    QMenu* mnuInternet = nullptr;
    QMenu* mnuExtras = nullptr;
    QMenu* mnuDaten = nullptr;
    QMenu* mnuHilfe = nullptr;
    QAction* mnuDateiParameter = nullptr;
    QAction* mnuSaisonzeiten = nullptr;
    QAction* mnuBeispiedaten = nullptr;
    QAction* mnuDateiDrucken = nullptr;
    QAction* mnuDatenbank = nullptr;
    QAction* mnuSicherPfad = nullptr;
    QAction* mnuFeiertage = nullptr;
    QAction* mnuDateiBeenden = nullptr;
    QAction* mnuBearbeitenReservierung = nullptr;
    QAction* mnuDatenAB = nullptr;
    QAction* mnuDateiReorganisation = nullptr;
    QAction* mnuAufbereiten = nullptr;
    QAction* mnuDBUpdate = nullptr;
    QAction* MnuInternetUeT = nullptr;   // "MnuInternetÜT"
    QAction* mnuAdress = nullptr;
    QAction* mnuAuswert = nullptr;
    QAction* mnuDatenexport = nullptr;
    QAction* mnuDatenimport = nullptr;
    QAction* mnuSuchen = nullptr;
    QAction* mnuSchnellsuche = nullptr;
    QAction* mnurechnungsNummern = nullptr;
    QAction* mnuAbreiseSuche = nullptr;
    QAction* mnuLetzte = nullptr;
    QAction* mnuHandbuch = nullptr;
    QAction* mnuInternetHilfe = nullptr;
    QAction* mnuKalvora = nullptr;
    QMenu* mnuKontRes = nullptr;
    QAction* mnKontuRes_Oeffnen = nullptr;
    QAction* mnuKontCheckIn = nullptr;
    QAction* mnuKontCheck_aus = nullptr;
    QAction* mnuKontRechnung = nullptr;
    QAction* mnuKontZahlungen = nullptr;
    QAction* mnuKontResAdresse = nullptr;
    QAction* mnuKontAdrRechnung = nullptr;
    QAction* mnuKontStatus = nullptr;
    QAction* mnuAbbrechenKont = nullptr;
    // Where the context menu last popped up (window coordinates), for tests.
    QPoint KontextmenueOrt;

public slots:
    void cmdPrev3Months_Click();
    void cmdPrevMonth_Click();
    void cmdPrevWeek_Click();
    void cmdPrevDay_Click();
    void cmdHeute_Click();
    void cmdNextDay_Click();
    void cmdNextWeek_Click();
    void cmdNextMonth_Click();
    void cmdNext3Months_Click();
    // MouseDown of a navigation button (Button 2 = right button).
    void Navigation_MouseDown(int Button);
    void cmdAktualisieren_Click();
    void cmdErster_Click();
    void cmdLetzter_Click();
    void cmdScrollBar_Click();
    void cmdReservierung_Click();
    void cmdSchliessen_Click();
    void cmdDrucken_Click();
    void optBelArt_Click(int Index);
    // MouseDown of the booking-kind frame and of the room header: the right
    // button (Button 2) renames them.
    void fraBelegungsart_MouseDown(int Button);
    void lbZimmerUeberschrift_MouseDown(int Button);
    void TimerAktualisieren_Timer();
    void VScroll1_Change();
    void mnuSchnellsuche_Click();
    // The items of the main menu (frmMainMenue.cpp).
    void mnuBeispiedaten_Click();
    void mnuDateiParameter_Click();
    void mnuDatenbank_Click();
    void mnuDateiDrucken_Click();
    void mnuAufbereiten_Click();
    void mnuSicherPfad_Click();
    void mnuDBUpdate_Click();
    void MnuInternetUeT_Click();
    void mnuAdress_Click();
    void mnuAuswert_Click();
    void mnuDatenexport_Click();
    void mnuDatenimport_Click();
    void mnuSuchen_Click();
    void mnurechnungsNummern_Click();
    void mnuLetzte_Click();
    void mnuHandbuch_Click();
    void mnuInternetHilfe_Click();
    void mnuKalvora_Click();
    // Shows the pointer state of the plan (date fields, help line, payment label).
    void MausanzeigeZeigen();

protected:
    void closeEvent(QCloseEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    frmMain();
    // The plan grid with its drawing, scroll and mouse parts.
    void PlanAnlegen();
    // The controls on the plan (frmMainAufbau.cpp), in the order of the Tab
    // key.
    void SteuerelementeAnlegen();
    void DatumsfelderAnlegen(QWidget* f);
    void BelegungsartAnlegen(QWidget* f);
    void NavigationAnlegen(QWidget* f);
    void BildlaufAnlegen(QWidget* f);
    void KnoepfeAnlegen(QWidget* f);
    void HilfezeileAnlegen(QWidget* f);
    // The reservation context menu of a cell (frmMainZellenmenue.cpp).
    void ZellenmenueAnlegen();
    void Form_Load();
    // Form_Load's steps: row templates, rooms, day columns, the first
    // drawing and the captions; the booking-kind buttons shown; the final
    // arrangement on the screen; the schema additions on the sample
    // database; the housekeeping of the data (holiday, folders, companion
    // menus, schema additions on the main database, expired offers); the
    // link database's path for the companions.
    void PlanAufbauen(const QDate& heute);
    std::array<bool, 9> BelegArtGezeigt() const;
    void Schlussanordnen(const std::array<bool, 9>& gezeigt);
    void BeispielschemaErgaenzen();
    void Haushalten(const QDate& heute);
    void LinkpfadSpeichern();
    // A load that did not finish: the window unloads without ending the
    // program (unless it is unloaded already).
    void LadenAbgebrochen();
    // The unload: asks nothing when the window is rebuilt; otherwise the
    // backup question, then the exit. False when the window stays open.
    bool Form_Unload();
    // Marks the window unloaded without asking anything.
    void Abmelden();
    // The exit of the main program, step by step with every failure
    // ignored: empty backup folders removed, the address clean-up, the
    // working connection and the shared objects released, the end.
    void subAnwendungBeenden();
    // The menu bar and its handlers' connections (frmMainMenue.cpp).
    void MenuesAnlegen();
    // Opens the invoice editor for a reservation (nothing for 0).
    void subRechnungOeffnen(qint32 IDBelegung);
    // Asks where Webkurier is; the chosen path, or empty.
    QString InternetProgrammSuchen();
    // Starts a companion program with the arguments; reports a failure.
    bool ProgrammStarten(const char* Programm, const QStringList& Argumente);
    // Key preview: a key with a character opens the quick search.
    void Form_KeyPress(const QString& Zeichen);
    void Schrittknopf(int Monate, int Tage);
    void BeschriftungAendern(const Beschriftungsfelder& Felder);
    void Hilfe(QWidget* w, const QString& text);
    void Anordnen();
    void Platzieren(QWidget* w, const Mass& m);
    void Ordner(const QString& name);
    void Neuladen();
    // Check in (true) or out of the reservation under the pointer; refused
    // for offers.
    void CheckInOderAus(bool einchecken);
    // A handler's step (mostly opening a window through the registry;
    // false: it stopped, nothing to redraw); then, unless this window was
    // unloaded meanwhile, the plan is redrawn on its period and the busy
    // pointer reset. An error resets the pointer and is reported.
    // With nurGeschriebenes (after the reservation editor) only the rows
    // its writes touched are read again when that suffices.
    void NachSchrittNeuZeichnen(const std::function<bool()>& oeffnen, bool nurGeschriebenes = false);
    // The account overview of the address in `adresse` for the reservation
    // under the pointer; nothing without one.
    void Kontouebersicht(const QString& adresse, bool ereignisse);
    int m_kontextIndex = 0;   // the cell record the context menu was shown for
    double Bildschirmhoehe() const;
    double Bildschirmbreite() const;

    PlanRaster* m_raster = nullptr;
    std::unique_ptr<Plan> m_plan;
    std::unique_ptr<PlanDarstellung> m_darstellung;
    PlanMaus* m_maus = nullptr;
    Fensterlayout m_layout;
    bool m_entladen = false;
    bool m_imEntladen = false;   // the closing question and backup are running
    const QEvent* m_letzteTaste = nullptr;
    QPointer<QWidget> m_letzterEmpfaenger;
    std::unique_ptr<PlanBildlauf> m_bildlauf;
};

} // namespace kv
