#pragma once
// The reservation list window "Daten suchen": every reservation of the chosen
// display range with its guest's address in a grid whose captions, widths
// and visible columns the user sets (kept for all workstations in the
// settings rows 'Spaltenbeschriftung' and 'Spaltenbreiten'), sorted by any
// column, refreshed on demand. Opened modally by the plan window:
//
//   PlanFenster().Suchen = &frmSuchen::Zeigen;   // app/Kalvora.cpp
//
// While it is loaded Prog().txtSuchenIstOffen is "1" (the reservation editor
// reads it when it saves); closing it redraws the plan. The reads and writes
// live in lists/Reservierungsliste.h, the grid in lists/ListenRaster.h.
#include "common/Verknuepfung.h"
#include "lists/ListenModell.h"
#include "lists/Reservierungsliste.h"
#include "lists/ListenRaster.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>

namespace kv {

class frmSuchen : public QDialog {
    Q_OBJECT
public:
    explicit frmSuchen(QWidget* parent = nullptr);
    ~frmSuchen() override;

    // The plan's "Daten suchen": loads the window and shows it modally.
    static void Zeigen();

    // The departure day of the departures mode as typed; empty otherwise.
    QString AbreisedatumMerken;

    // Loading: the window marks itself open, sets up its menus and the
    // display range, and fills the grid. False when the window is not to be
    // shown (it closed itself while loading).
    bool Form_Load();
    // Unloading (once): the open mark back to "0", the plan redrawn.
    void Form_Unload();

    // Fills the grid with the base query of display range ANZEIGE (index of
    // cboAnzeige); Bedingung and spalte are accepted and not used.
    void Datensuchen(const QString& Bedingung = QString(), int spalte = 0, int ANZEIGE = 0);
    // Selects the current reservation again after a fill or sort, in column
    // spalte, and scrolls it into view.
    void AuswahlWiederherstellen(int spalte);
    // The column model: reads the two settings rows and sets up the captions,
    // widths, alignment and the count.
    void SpaltenBeschriftung();
    void Spaltenbreiten();
    void UeberschriftenEinrichten();
    // The count in the grid's top-left cell; empty while the list is still
    // being counted (the model's AnzahlBekannt fills it in).
    void AnzahlZeigen();
    // A width nobody chose (the standard width or the settings' delivered
    // width of the column), widened to show the column's caption and its
    // common longest value whole.
    int Vorgabebreite(int Spalte, int Grundbreite = Standardspaltenbreite) const;
    // The column's width in the settings a new house gets.
    static int Lieferbreite(int Spalte);

    // The reservation list opened on the departures of a day (the plan's
    // "Suche nach Abreisedatum"); false when that day has none: "Keine Daten
    // gefunden" was shown and the window was not.
    static bool AbreiseZeigen(const QString& Abreisedatum);

    // The filter row: one typed key (KeyAscii: 13 Enter, 8 Backspace, 9 Tab,
    // 39 apostrophe, else the character in Zeichen); the apostrophe is
    // discarded (KeyAscii set to 0).
    void FilterzeileTaste(int& KeyAscii, const QString& Zeichen = QString());
    // Applies the filter row, the quick filter and the display range,
    // sorted by column spalte; true when reservations were found and shown.
    // Nothing found: "Keine Daten gefunden", the grid unchanged and the
    // texts of the last successful filter back (in departures mode the
    // window closes).
    bool FilterzeileAnwenden(int spalte);
    // Builds and tests the filtered query and shows it when it finds
    // something; nullopt after a reported error.
    std::optional<bool> FilterAbfrage(const QStringList& Texte, int spalte);
    // Writes Filterbedingungen into the filter row and "Filter" into its corner.
    void FilterEinFuegen();
    // Removes every filter (ends the departures mode); Neu fills the list anew.
    void FilterEntfernen(bool Neu);
    bool AlleImHausAnzeigen();
    bool AnreiseAnzeigen();
    bool AbreiseAnzeigen();
    void KundennummerSuchen();
    void OffeneAnzeigen();
    // Recomputes the settled marks of the reservations.
    void AbgTempAktualisieren();
    // The refresh after a change: the same query again when it still finds
    // something (with the marks recomputed first when MitAbgTemp), else the
    // question whether to remove all filters. True when the same query was
    // run again.
    bool AnzeigeAktualisieren(bool MitAbgTemp);

    // Row actions (lists/frmSuchenZeilen.cpp). Each acts on the reservation
    // of the current row (row 2 or below); the caption and filter rows and
    // an empty list do nothing. Afterwards the list is refreshed and shows
    // the filter texts of before with the reservation selected.
    // The reservation in the reservation editor (double click, menus).
    void ReservierungOeffnen();
    // The account overview of the reservation's guest.
    void AdressuebersichtOeffnen();
    // "A&dressverwaltung": the address program with the guest's ID.
    void mnuAdressverwaltung_Click();
    void AdressprogrammStarten(const QString& IDText);
    // "Sichtbaren Bereich des Bildschirms &drucken": the grid's picture on
    // one landscape page of the default printer (PlanFenster().Drucker when
    // set); every failure, a missing printer too, is passed over silently.
    void mnuDrucken_Click();

    // The titled lists (lists/frmSuchenTitellisten.cpp): the grid's rows, in
    // its order, into allgdat.doc under Titel, then printed through
    // allgdru.doc (Drucken) or only exported. Summe gets the filter summary
    // (left empty for "Alle Gäste im Haus").
    void GaesteImHausDrucken(const QString& Titel, const QString& DatumText, QString& Summe, bool Drucken);
    void mnuAbreisedruck_Click();
    void mnuAbreiseExport_Click();
    void mnuAnreiseDruck_Click();
    void mnuAnreiseExport_Click();
    void mnuAlleGaesteImHausDruck_Click();
    void mnuGaesteInHausExport_Click();
    void mnuUebersDrucken_Click();
    void mnuDatenMitFilterExport_Click();

    // "&Weitere Dokumente" (lists/frmSuchenDokumente.cpp): opens entry Index
    // (1 to 5), first exporting the guest of the current row beside it when
    // its export flag is "Ja".
    void mnuDok_Click(int Index);
    // "&Pfade festlegen": defines an entry (number, name, file, export flag).
    void mnuPfade_Click();

    QStringList Filterbedingungen = QStringList(28, QString());
    QStringList LetzteFilterbedingungen = QStringList(28, QString());
    // The further-documents menu: reloads the window's entries and sets the
    // captions of the five menu entries.
    void DokumentMenueLaden();
    // The window's own copy of the further-documents entries.
    clsPfade Pfade;

    qint32 AktuelleBelegungID = 0;
    QStringList Titelliste;     // captions of columns 1 to 28
    QList<int> Breitenliste;    // widths of columns 1 to 28, twips

    // Controls.
    QMenuBar* Menueleiste = nullptr;
    ListenRaster* MSFlexSuchen = nullptr;
    ListenModell* adoLokal = nullptr;
    QGroupBox* fraAnzeige = nullptr;
    QLabel* lblAnzeige1 = nullptr;
    QLabel* lblAnzeige2 = nullptr;
    QComboBox* cboAnzeige = nullptr;
    QPushButton* cmdVorgabe = nullptr;
    QPushButton* cmdFilter = nullptr;
    QPushButton* cmdAktualisieren = nullptr;
    QPushButton* cmdAbbrechen = nullptr;
    QLineEdit* txtHilfe = nullptr;
    QLineEdit* txtRow = nullptr;
    QLineEdit* txtCol = nullptr;
    QLineEdit* txtAllgFilter = nullptr;
    QLineEdit* txtDatumMerken = nullptr;

    // Menus.
    QMenu* mnuDatei = nullptr;
    QAction* mnuFormSchliessen = nullptr;
    QMenu* mnuBearbeiten = nullptr;
    QAction* mnuFilterEntfernen = nullptr;
    QAction* mnuCheckout = nullptr;
    QAction* mnuAbgerechnet = nullptr;
    QAction* mnuUrsprung = nullptr;
    QAction* mnuAlleChecked = nullptr;
    QAction* mnuAnreise = nullptr;
    QAction* mnuAbreise = nullptr;
    QAction* mnuKundennummer = nullptr;
    QAction* mnuOffenPosten = nullptr;
    QAction* mnuFilterWegKont = nullptr;
    QAction* mnuUeberschriften = nullptr;
    QAction* mnuSpaltenAusblenden = nullptr;
    QAction* mnuSpaltenEinblenden = nullptr;
    QAction* mnuLayout = nullptr;
    QMenu* mnuDatenAnzeigen = nullptr;
    QMenu* mnuDruckenAllg = nullptr;
    QMenu* mnuExport = nullptr;
    QMenu* mnuWeitereDokumente = nullptr;
    QList<QAction*> mnuDok;
    QAction* mnuPfade = nullptr;
    QAction* mnuReservierungN = nullptr;
    QAction* mnuAdrUebersichtRes = nullptr;
    QAction* mnuAdressverwaltung = nullptr;
    QAction* mnuDrucken = nullptr;
    QAction* mnuAbreisedruck = nullptr;
    QAction* mnuAnreiseDruck = nullptr;
    QAction* mnuAlleGaesteImHausDruck = nullptr;   // mnuAlleGästeImHausDruck
    QAction* mnuUebersDrucken = nullptr;           // mnuÜbersDrucken
    QAction* mnuAbreiseExport = nullptr;
    QAction* mnuAnreiseExport = nullptr;
    QAction* mnuGaesteInHausExport = nullptr;      // mnuGästeInHausExport
    QAction* mnuDatenMitFilterExport = nullptr;
    QMenu* mnuKontext1 = nullptr;
    QAction* mnuABISZ = nullptr;
    QAction* mnuZBISA = nullptr;
    QAction* mnuReservierung = nullptr;
    QAction* mnuKontResAdresse = nullptr;
    QAction* mnuSpalteausblendenKontext = nullptr;
    QAction* mnuSpaltenEinblendenKontext = nullptr;
    QAction* mnuUeberschriftenKontext = nullptr;
    QAction* mnuLayoutKon = nullptr;
    QAction* mnuSchliessenKont = nullptr;
    // The guest lists of one day (lists/frmSuchenGaestelisten.cpp).
    QAction* mnuTagesliste = nullptr;
    QAction* mnuFruehstueck = nullptr;         // mnuFrühstück
    QAction* mnuHalpension = nullptr;          // lunch
    QAction* mnuVollpension = nullptr;         // dinner
    QAction* mnuWaesche1 = nullptr;            // mnuWäsche1
    QAction* mnuVorgabedatum = nullptr;
    QAction* mnuTageslisteExport = nullptr;
    QAction* mnuFruehstueckExport = nullptr;   // mnuFrühstückExport
    QAction* mnuWaescheEsport = nullptr;       // mnuWäscheEsport

    // True while loading sets the display range.
    bool AnzeigeWirdGeladen = false;

public slots:
    void cboAnzeige_Click();
    // Leaving the range box: the typed text must name an entry; false (with
    // the message, the focus kept) when it does not.
    bool cboAnzeige_Validate();
    void cmdVorgabe_Click();
    void cmdAktualisieren_Click();
    void cmdAbbrechen_Click();
    void mnuFormSchliessen_Click();
    void MSFlexSuchen_SelChange();
    void MSFlexSuchen_MouseMove();
    void MSFlexSuchen_MouseDown(const QPoint& global);
    void mnuABISZ_Click() { Sortieren(false); }
    void mnuZBISA_Click() { Sortieren(true); }
    void cmdFilter_Click();
    void MSFlexSuchen_KeyPress(QKeyEvent* e);
    void mnuFilterEntfernen_Click();
    void mnuAlleChecked_Click();
    void mnuAnreise_Click();
    void mnuAbreise_Click();
    void mnuKundennummer_Click();
    void mnuOffenPosten_Click();
    void mnuCheckout_Click();
    void mnuAbgerechnet_Click();
    void mnuUrsprung_Click();
    void SpalteUmbenennen();
    void SpalteAusblenden();
    void AlleSpaltenEinblenden();
    void LayoutSpeichern();

protected:
    void done(int r) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void MenuesAnlegen();
    void GaestelistenMenuesAnlegen();
    void TitellistenMenuesAnlegen();
    // A row action on the reservation of the current row (nothing on the
    // caption and filter rows): Aktion with its ID, then NachZeilenaktion; a
    // failure is reported. OeffnetFenster: the action opens a window of the
    // reservation, which then counts as a stored one.
    void Zeilenaktion(bool OeffnetFenster, const std::function<void(qint32 id)>& Aktion);
    // After a row action on reservation id: the refresh, then the filter
    // texts and the selection of id in column spalte back.
    void NachZeilenaktion(qint32 id, int spalte, const QStringList& Filtertexte);
    // The reservation of the current row; 0 for the caption and filter rows
    // and an empty list.
    qint32 ZeilenBelegung() const;
    // A titled list's run: the quick filter (false: nothing to list), then
    // the list; Abschluss removes the filters and fills the list anew.
    void TitellisteAusgeben(const std::function<bool()>& Zeilen, const QString& Titel,
                            const std::function<QString()>& DatumText, bool Drucken, bool Abschluss);
    void Sortieren(bool Absteigend);
    void Form_Resize();
    void ZellMarkieren();
    bool TagesfilterAnzeigen(bool Anreise);

    bool m_entladen = false;
    bool m_pruefend = false;
};

// A menu entry of the list window with its object name (the menus are built
// in several files of the window).
QAction* ListenMenueEintrag(QMenu* menue, const char* name, const QString& text);

} // namespace kv
