#pragma once
// The settings dialog "Einstellungen": five tabs (0 "Anzeige", 1 "Farben",
// 2 "Texte", 3 "Bezeichnungen", 4 "Zusatzspalten") in tabParameter, a help
// line, the buttons OK, "&Abbrechen", "&Übernehmen" and "&Standard-
// einstellungen", and the tab shortcuts cmd0 .. cmd4. One tab is saved at a
// time; an enabled "&Übernehmen" is the one mark of unsaved changes on the
// shown tab, and leaving such a tab asks whether to save it.
//
// Split by concern: frmParameter.cpp (opening, lists, help line, closing),
// frmParameterAufbau.cpp (the controls of the five tabs),
// frmParameterWechsel.cpp (tab change, snapshot and restore),
// frmParameterOptionen.cpp (option groups and booking-kind names),
// frmParameterLaden.cpp (the loaders of the display, colours and texts tabs
// and their handlers), frmParameterTasten.cpp (key filters and focus rules),
// frmParameterTabs.cpp (the savers, apply, OK and Cancel),
// frmParameterFelder.cpp (the field rules, the block-booking categories,
// the Word switch and the table link), frmParameterVerschieben.cpp (moving
// a room to another position).
#include "common/clsDoppAnf.h"
#include "settings/Feldregeln.h"
#include "settings/Speichern.h"
#include "settings/Tabdaten.h"
#include "settings/Zimmerdaten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace kv {

struct Zusatzwert;

class frmParameter : public QDialog {
    Q_OBJECT
public:
    explicit frmParameter(QWidget* parent = nullptr);
    ~frmParameter() override;

    // Loads the dialog and shows it modally on Prog().ParameterRegister.
    static void Zeigen();

    // ---- frame ----
    QTabWidget* tabParameter = nullptr;
    QGroupBox* fraHilfe = nullptr;
    QLabel* lbHilfe = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;
    QPushButton* cmdUebernehmen = nullptr;   // "cmdÜbernehmen"
    QPushButton* cmdStandard = nullptr;
    std::array<QPushButton*, 5> cmdTab{};    // cmd0 .. cmd4

    // ---- tab 0 "Anzeige" ----
    QWidget* tab0 = nullptr;
    QGroupBox* fraRaeume = nullptr;          // "fraRäume"
    QLineEdit* fldAnzZimmer = nullptr;
    QLineEdit* txtDarstellen = nullptr;
    QGroupBox* Frame1 = nullptr;             // box height
    QComboBox* cboHoehe = nullptr;           // "cboHöhe"
    QGroupBox* fraZeit = nullptr;
    QGroupBox* Frame4 = nullptr;             // days shown
    QComboBox* cboTage = nullptr;
    QGroupBox* Frame5 = nullptr;             // marked weekday
    QComboBox* cboWochentag = nullptr;
    QGroupBox* Frame3 = nullptr;             // first-day colour difference
    QLineEdit* txtErsterTag = nullptr;
    QCheckBox* chkDatumsAnzeige = nullptr;
    QLineEdit* txtWaehrung = nullptr;        // "txtWährung"
    QLineEdit* txtMWST = nullptr;
    QPushButton* cmdMWSTAendern = nullptr;
    QLineEdit* txtWaesche1_Bez = nullptr;
    QLineEdit* txtWaesche1 = nullptr;        // "txtWäsche1"
    QLineEdit* txtWaesche2_Bez = nullptr;
    QLineEdit* txtWaesche2 = nullptr;        // "txtWäsche2"
    QLabel* Label3 = nullptr;                // the meal presets' heading
    QCheckBox* chFruehstueck = nullptr;      // "chFrühstück"
    QCheckBox* chMittag = nullptr;
    QCheckBox* chAbend = nullptr;
    QGroupBox* fraMaus = nullptr;
    std::array<QRadioButton*, 2> opMaus{};
    QGroupBox* fraZahlung = nullptr;
    std::array<QRadioButton*, 2> opZahlung{};

    // ---- tab 1 "Farben" ----
    QWidget* tab1 = nullptr;
    QGroupBox* fraHintergrund = nullptr;
    QGroupBox* fraBelegArten = nullptr;
    std::array<QLineEdit*, 11> fldColor{};
    std::array<QPushButton*, 11> cmdFarbeEinstellen{};
    std::array<QRadioButton*, 9> optBelArt{};
    QPushButton* cmdAddTyp = nullptr;
    QPushButton* cmdSubTyp = nullptr;

    // ---- tab 2 "Texte" ----
    QWidget* tab2 = nullptr;
    QLineEdit* fldAbsender1 = nullptr;
    QLineEdit* fldAbsender2 = nullptr;
    QLineEdit* fldAbsender3 = nullptr;
    QLineEdit* fldAbsender4 = nullptr;       // the bank details ("Bank")
    QLineEdit* fldAbsender5 = nullptr;
    QLineEdit* fldPLZ = nullptr;
    QLineEdit* fldTelefon = nullptr;
    QLineEdit* fldFax = nullptr;
    QLineEdit* fldEmail = nullptr;
    QLineEdit* fldInternet = nullptr;
    QLineEdit* txtSteuernummer = nullptr;
    QLineEdit* fldDruckAnzahl = nullptr;
    QLineEdit* fldBrieftext = nullptr;
    QGroupBox* fraAusdruck = nullptr;
    std::array<QRadioButton*, 2> optAbsender{};

    // ---- tab 3 "Bezeichnungen" ----
    QWidget* tab3 = nullptr;
    QGroupBox* Frame6 = nullptr;             // position
    QComboBox* cboPosition = nullptr;
    QLineEdit* txtAlteZimmernummer = nullptr;
    QLineEdit* txtNeueZimmer = nullptr;
    QLineEdit* txtBemerkungen = nullptr;
    QLineEdit* txtAnzahlG = nullptr;
    QLineEdit* txtPreis = nullptr;
    std::array<QRadioButton*, 3> opRaucher{};   // 1 "Raucher", 2 "Nichtraucher"
    QGroupBox* Frame7 = nullptr;             // block-booking summary name
    QLabel* lbBlockbuchung = nullptr;
    QComboBox* txtBlockKat = nullptr;
    QGroupBox* Frame8 = nullptr;             // left extra column
    QLabel* lblSpalte1 = nullptr;
    QComboBox* cboSpalte1 = nullptr;
    QComboBox* cboSpalte1ID = nullptr;       // hidden: the ids of cboSpalte1's list
    QLineEdit* txtFarbe1TEST = nullptr;
    QGroupBox* Frame9 = nullptr;             // right extra column
    QLabel* lblSpalte2 = nullptr;
    QComboBox* cboSpalte2 = nullptr;
    QComboBox* CboSpalte2ID = nullptr;
    QLineEdit* txtFarbe2TEST = nullptr;
    QPushButton* cmdErsterBEZ = nullptr;
    QPushButton* cmdVorigerBEZ = nullptr;
    QPushButton* cmdNaechsterDSBez = nullptr;   // "cmdNächsterDSBez"
    QPushButton* cmdLetzterBez = nullptr;
    QPushButton* cmdSaisonpreise = nullptr;
    QPushButton* cmdNaechster = nullptr;        // "cmdNächster"
    QPushButton* cmdVerschieben = nullptr;

    // ---- tab 4 "Zusatzspalten" ----
    QWidget* tab4 = nullptr;
    QLineEdit* txtBeschriftung = nullptr;
    QLineEdit* txtBedeutung = nullptr;
    QLineEdit* fldColorZusatz = nullptr;
    QPushButton* cmdFarbeSpalten = nullptr;
    QComboBox* cboSpalten = nullptr;
    QLineEdit* txtID = nullptr;
    QPushButton* cmdErster = nullptr;
    QPushButton* cmdVoriger = nullptr;
    QPushButton* cmdNaechsterDS = nullptr;      // "cmdNächsterDS"
    QPushButton* cmdLetzter = nullptr;
    QPushButton* cmdNeu = nullptr;
    QPushButton* cmdNaechsterZusatz = nullptr;  // "cmdNächsterZusatz"
    QPushButton* cmdLoeschen = nullptr;         // "cmdLöschen"

    // ---- opening, lists, closing ----
    void Form_Load();
    // Closing: fits the workstation's day count to the screen and copies the
    // booking-kind names into tbBelegArten. Runs once, whichever way the
    // dialog is left.
    void Form_Unload();
    void BlockKategorienLesen();
    void WaehrungLesen();
    void ZusatzListenFuellen();
    void ErstenZusatzZeigen();
    void PositionsListeFuellen();

    // ---- tab change, snapshot, restore ----
    // Selects a tab as code does; the tab change runs also when the tab is
    // the one shown.
    void TabWaehlen(int tab);
    void tabParameter_Click(int PreviousTab);
    void WerteMerken(int tab);
    void WerteZuruecksetzen(int tab);

    // ---- option groups and booking kinds ----
    void optBelArt_Click(int Index);
    void optBelArt_MouseDown(int Index, Qt::MouseButton Button);
    int GewaehlteBelegArt = 0;

    // ---- colours of the colour boxes (red in the low byte) ----
    static qint32 Farbe(const QWidget* feld);
    static void FarbeSetzen(QWidget* feld, qint32 farbe);

    // ---- the tab loaders and savers ----
    void subAnzeige();
    void subFarben();
    void subTexte();
    // The texts tab's blocks as its fields hold them.
    QMap<QString, QString> TexteAusFenster() const;
    void WaescheFruehstueckAuslesen();   // "WäscheFrühstückAuslesen"
    // The laundry row and the currency row as the fields hold them, written
    // inside the caller's transaction (without one, each in its own): only
    // what the user changed; a conflict with another workstation throws.
    // The currency returns what follows the commit (the field and the value
    // kept for the next save).
    void WaescheEinstellungenSpeichern();
    // The nine laundry, meal and option texts as a save writes them.
    std::array<QString, 9> WaescheAusFenster() const;
    std::function<void()> WaehrungSpeichern();

    // ---- handlers of the display tab ----
    // Leaving the box height: 320 when empty, within 290 .. 420, then the
    // rooms-shown check.
    void cboHoehe_Validate();
    // The rooms shown no more than the rooms and no more than fit the screen.
    void txtDarstellen_Validate();
    void fldAnzZimmer_Change();

    // ---- handlers of the colours tab ----
    void cmdAddTyp_Click();
    void cmdSubTyp_Click();
    // The colour dialog for colour box Index (0 .. 10); Cancel keeps it.
    void FarbeAuswaehlen(int Index);
    void cmdFarbeEinstellen_Click(int Index);
    void fldColor_GotFocus(int Index);
    void cmdStandard_Click();
    void subSpeichern(int intTab);
    // Saves the tab shown (the display tab with Anzeige); false when a field
    // was refused or a failure was reported.
    bool EinstellungenUebernehmen(bool Anzeige);
    // The number fields a save of `tab` writes, read by the one number
    // reader with their limits: the first one refused is named in a message
    // and gets the focus, and false is returned (nothing is written). A
    // field read is shown as it will be stored.
    bool ZahlfelderPruefen(int tab);
    void ZimmerAnzeigen();
    void ZimmerzahlAnpassen();
    void ZimmerSpeichern();
    void ZusatzSpeichern();
    // What saving the shown room or extra-column value would write.
    Zimmerwerte ZimmerwerteAusFenster() const;
    Zusatzwert ZusatzwertAusFenster() const;
    // The colours tab's boxes as a save reads them, and its rows as shown
    // now (the loaded state of the next save).
    void FarbenAusFenster(std::array<qint32, 11>& farben, std::array<bool, 9>& gezeigt,
                          std::array<QString, 9>& namen) const;
    void FarbenstandMerken();
    // A kind's name this dialog wrote on its own (renamed by the mouse).
    void BelegungsartNameGespeichert(int art, const QString& name);
    void cmdOK_Click();
    void cmdAbbrechen_Click();
    // The focus back to the first field of the tab shown, when Apply
    // (abbrechen false) or Cancel (true) loses it.
    void FokusZurueck(bool abbrechen);

    // ---- field rules (frmParameterFelder.cpp) ----
    // Leaving a field; true: leaving is refused and the focus goes back.
    bool txtErsterTag_Validate();
    bool txtWaesche_Validate(QLineEdit* feld);   // txtWäsche1, txtWäsche2
    bool txtPreis_Validate();
    void txtMWST_Validate();
    void fldDruckAnzahl_LostFocus();
    // F2 switches the Word connection, F3 links a table.
    void fldDruckAnzahl_KeyDown(int KeyCode);
    // Enter adds the typed category, F2 deletes the one shown.
    void txtBlockKat_KeyDown(int KeyCode);
    // F2 empties the room's value of extra column 1 or 2.
    void txtFarbeTEST_KeyDown(int Spalte, int KeyCode);
    // Writes the text block 'WordProgramm': "Ja" for true, else "Nein".
    void WordSetzen(bool Wie);

    // ---- rooms tab (frmParameterZimmer.cpp) ----
    // Sets the position as code does: the room there is shown, no question.
    void PositionSetzen(const QString& position);
    // The position box's text changed: by code (shows the room), emptied by
    // the user (nothing), or chosen by the user (asks about pending changes,
    // saving them into the room shown before, then shows the chosen room).
    void cboPosition_Change();
    void cboPosition_LostFocus();
    void cmdErsterBEZ_Click();
    void cmdVorigerBEZ_Click();
    void cmdNaechsterDSBez_Click();
    void cmdLetzterBez_Click();
    void cmdSaisonpreise_Click();
    void cmdNaechster_Click();
    void cmdMWSTAendern_Click();
    // A value typed or chosen in extra column 1 or 2.
    void cboSpalte_Change(int Spalte);

    // ---- extra-columns tab (frmParameterZusatz.cpp) ----
    void cmdErster_Click();
    void cmdVoriger_Click();
    void cmdNaechsterDS_Click();
    void cmdLetzter_Click();
    void cmdNeu_Click();
    void cmdNaechsterZusatz_Click();
    void cmdLoeschen_Click();
    void cmdFarbeSpalten_Click();

    // ---- moving a room (frmParameterVerschieben.cpp) ----
    void ZimmerVerschieben();
    void cmdVerschieben_Click();
    // Runs where the move yields inside its transaction (a repaint, nothing
    // else); tests put a failure there.
    std::function<void()> VerschiebenPause;

    // The largest day count of this screen (set by the display loader and
    // on closing).
    int MaxPlanTage = 0;
    // Calls of the routines that later work fills in, as "name(argument)":
    // tests read them.
    QStringList Aufrufe;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void done(int r) override;

private:
    // Construction of each tab (frmParameterAufbau.cpp).
    void RahmenAufbauen();
    void AnzeigeAufbauen();
    void RaeumeUndZeitleisteAufbauen();
    void FarbenAufbauen();
    void TexteAufbauen();
    void BezeichnungenAufbauen();
    void ZusatzspaltenAufbauen();
    void AenderungenVerbinden();
    void HilfeAllgemeinSetzen();
    void HilfeRegisterSetzen();
    // Registers the help text a widget writes into the help line when the
    // mouse moves over it.
    void Hilfe(QWidget* w, const QString& text);
    void ApplyAn() { cmdUebernehmen->setEnabled(true); }
    // Shows or hides booking kind k: its option button, colour box and
    // colour button together.
    void ArtZeigen(int k, bool sichtbar);
    int GezeigteArten() const;
    // Key filters and focus rules (frmParameterTasten.cpp); true: the event
    // is consumed.
    void TastenRegeln();
    bool TasteOderFokus(QObject* obj, QEvent* e);
    void OptionWaehlen(const std::array<QRadioButton*, 2>& gruppe, int index);
    // The rules of the fields (frmParameterFelder.cpp): filters, limits,
    // focus selection, closing quotes; and what leaving or a key does.
    void FeldregelnSetzen();
    bool FeldTaste(QObject* obj, int taste);
    void FeldVerlassen(QObject* obj);
    Feldregeln* m_feldregeln = nullptr;
    // Rooms tab: the visibility of the block and extra-column controls for
    // position p, the browse buttons' walk, the room last shown, whether the
    // position is being set by code, the position a save writes into when
    // not the box's, and whether the last save wrote the room.
    void ZimmerSichtbarkeit(int p);
    enum class Richtung { Erster, Voriger, Naechster, Letzter };
    void ZimmerBlaettern(Richtung r);
    int m_gezeigtePosition = 0;
    bool m_positionDurchCode = false;
    std::optional<QString> m_speicherPosition;
    bool m_zimmerGespeichert = false;
    // Extra-columns tab: the value shown, the question before leaving it
    // (Yes saves), a new empty value, the save-and-next flag, whether the
    // last save wrote the value.
    void ZusatzZeigen(const Zusatzwert& z);
    void ZusatzFrage();
    void ZusatzNeu();
    bool m_speichernUndWeiter = false;
    bool m_zusatzGespeichert = false;

    // Saves a tab; false when a failure was reported (Apply stays enabled).
    bool TabSpeichern(int intTab);
    // The first three tabs' save (the tab's rows when Apply is enabled):
    // with mitAllem (Apply, OK) also the room table, the currency and the
    // laundry row. What goes into the working
    // file is one transaction, all of it or nothing; then follow the
    // program's values, the fields and the workstation's own rows. A refusal
    // throws, and the rows as loaded stay what the next save compares with.
    void TabUndEinstellungenSchreiben(int intTab, bool mitAllem);
    // The rows of tab intTab (0 .. 2) inside the caller's transaction; returns
    // what follows the commit.
    std::function<void()> TabSchreiben(int intTab);
    std::function<void()> AnzeigeSchreiben();
    // The room count check before the display tab is saved: a lowered count
    // asks, offers a backup, and marks the reservations above the new count
    // for deletion with the save.
    enum class Zimmerzahlentscheid { Weiter, Loeschen, Aufgeben };
    Zimmerzahlentscheid ZimmerzahlPruefen();
    std::optional<int> m_loeschenUeber;

    QHash<QWidget*, QString> m_hilfe;
    int m_gezeigterTab = 0;
    bool m_entladen = false;
    // The texts tab as loaded (or last saved): its save writes only what the
    // user changed.
    std::optional<Textstand> m_textstand;
    // The room and the extra-column value as shown when they were loaded.
    std::optional<Zeilengezeigt> m_zimmerstand, m_zusatzstand;
    // The display tab's working rows as shown when loaded.
    std::optional<Anzeigestand> m_anzeigestand;
    std::optional<Farbenstand> m_farbenstand;
    // The laundry, meal and currency fields as loaded (or last saved).
    Waeschestand m_waeschestand;
    std::unique_ptr<clsDoppAnf> m_doppAnf;

    // The snapshot, one group per tab.
    struct Merker0 {
        int AnzZimmer = 0, Darstellen = 0, Hoehe = 0;
        QString Wochentag, Waehrung;
        double MWST = 0;
        int Tage = 0, Waesche1 = 0, Waesche2 = 0;
        QString Waesche1Bez, Waesche2Bez;
        Qt::CheckState Mittag = Qt::Unchecked, Abend = Qt::Unchecked;
        int Maus = -1, Zahlung = -1;
        int ErsterTag = 0;
        Qt::CheckState Fruehstueck = Qt::Unchecked;
    } m0;
    struct Merker1 {
        std::array<qint32, 11> Farbe{};
        std::array<bool, 11> FarbeSichtbar{};
        std::array<QString, 9> Name;
        std::array<bool, 9> NameSichtbar{};
    } m1;
    struct Merker2 {
        QString Absender1, Absender2, Absender3, Absender4, Steuernummer;
        int DruckAnzahl = 0;
        QString Absender5, PLZ, Telefon, Fax, Email, Internet, Brieftext;
        int Absender = -1;
    } m2;
    struct Merker3 {
        int Position = 0;
        QString AlteZimmernummer, NeueZimmer;
        int AnzahlG = 0;
        int Raucher = 0;
        double Preis = 0;
        QString Bemerkungen, BlockKat, Spalte1, Spalte2;
        int Spalte1ID = 0, Spalte2ID = 0;
        qint32 Farbe1 = 0, Farbe2 = 0;
    } m3;
    struct Merker4 {
        qint32 FarbeZusatz = 0;
        QString Beschriftung, Spalten, Bedeutung;
        int ID = 0;
    } m4;
};

} // namespace kv
