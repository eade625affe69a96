#pragma once
// The master-data editor pattern, the base of the windows that keep the
// house's master data (season periods, season prices of a room, and later
// articles, holidays and VAT rates).
//
// Stammdatenfenster is the part every such window has: the hidden key box
// txtID, the unsaved flag txtKESchliessenMeldung ("1" while the fields hold
// unsaved input), the save button and menu items, the close question, the
// standard failure report of every user action, and the field helpers (key
// filters, checks when a field is left, whole text selected on entering).
//
// Stammdateneditor adds the grid over one table: one row per table row with
// the key in the hidden column 0, the sort order in txtKESortMerken and
// txtKESortDesc, new, delete, the help line and the editor's program-wide
// remembered key. Each editor names its table, fields, checks and texts by
// overriding the hooks; the reads and writes live in plain functions of its
// subsystem, never in the window.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QGroupBox>
#include <functional>
#include <optional>
#include <utility>

namespace kv {

class Stammdatenfenster : public QDialog {
    Q_OBJECT
public:
    explicit Stammdatenfenster(QWidget* parent = nullptr);

    // Hidden boxes of the pattern.
    QLineEdit* txtID = nullptr;
    QLineEdit* txtKESchliessenMeldung = nullptr;
    QPushButton* cmdSpeichern = nullptr;
    QMenuBar* Menueleiste = nullptr;
    QMenu* mnuDatei = nullptr;
    QAction* mnuSpeichern = nullptr;
    QAction* mniSchliessen = nullptr;

    // True while the fields hold unsaved input (the flag is not "0").
    bool Ungespeichert() const;

public slots:
    void cmdSpeichern_Click();
    void cmdSchliessen_Click();

protected:
    // Writes the fields; false when a check refused them (its message has
    // been shown). May throw: the calling action reports the failure.
    virtual bool DatenSpeichern() = 0;
    // What the save action does after a successful save (reload the row).
    virtual void NachSpeichern() {}
    // Whether unsaved input is worth the close question (some editors close
    // without asking while their fields are blank).
    virtual bool EingabenVorhanden() const { return true; }

    // The save action of the button and the menu item.
    void SpeichernAusfuehren();
    // The close question; true when the window may close.
    bool SchliessenErlaubt();
    void done(int r) override;

    void UngespeichertSetzen(bool ungespeichert);

    // Runs a user action under the standard failure report (the error's
    // description, information icon, program title, unless the editor reports
    // otherwise); false when it failed.
    bool Ausfuehren(const std::function<void()>& aktion);
    // The failure report of Ausfuehren; an editor whose reports differ
    // overrides it.
    virtual void FehlerAnzeigen(const std::exception& e);

    // Field helpers. A change of the field sets the unsaved flag.
    void Aenderungsfeld(QLineEdit* feld);
    // Typed characters outside `erlaubt` (control characters included) are
    // dropped; Backspace is always taken.
    void Tastenfilter(QWidget* feld, const QString& erlaubt);
    // Leaving the field runs the check; when it refuses (it shows its own
    // message) the focus goes back into the field.
    void Pruefung(QWidget* feld, std::function<bool()> gueltig);
    // Entering the field selects its whole text.
    void GanzMarkieren(QLineEdit* feld);

    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    struct Filter {
        QWidget* feld;
        QString erlaubt;
    };
    QList<Filter> m_filter;
    QList<std::pair<QWidget*, std::function<bool()>>> m_pruefungen;
    QList<QLineEdit*> m_markieren;
    bool m_pruefungLaeuft = false;
};

// The grid of an editor: a table of whole rows that may scroll until its
// last row is the top row, so that any row can be put on top.
class Stammdatenraster : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;

protected:
    void updateGeometries() override;
};

// A required field: its control and the name the save's message gives it.
struct Pflichtfeld {
    QWidget* feld;
    QString name;
};

class Stammdateneditor : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit Stammdateneditor(QWidget* parent = nullptr);

    QLabel* lbCaption = nullptr;
    QTableWidget* Raster = nullptr;     // the grid; each editor names it
    QLineEdit* txtKESortMerken = nullptr;
    QLineEdit* txtKESortDesc = nullptr;
    QGroupBox* FramDaten = nullptr;     // frame of the edit fields
    QPushButton* CmdNeueDaten = nullptr;
    QPushButton* cmdLoeschen = nullptr;  // objectName "cmdLöschen"
    QPushButton* cmdSchliessen = nullptr;
    QAction* mnuNeu = nullptr;
    QMenu* mnuBearbeiten = nullptr;
    QAction* mnuLoeschen = nullptr;
    QGroupBox* FramHilfe = nullptr;
    QLabel* lbHilfe = nullptr;

    // Load row: shows the row of the key in the fields (asking first when
    // the fields hold unsaved input).
    void DatenUebergabe(qint32 key);
    // Fill grid: reads the rows in the current order and selects the key
    // (0: the first row).
    void FlexgridFuellen(qint32 key);
    // The key in column 0 of a grid row (0-based), 0 when there is none.
    qint32 RasterSchluessel(int zeile) const;

public slots:
    void CmdNeueDaten_Click();
    void cmdLoeschen_Click();
    // A press on a column heading: sorts by it, again: the other way round.
    void Kopf_Click(int spalte);

protected:
    // ---- hooks of each editor ----
    // Headings of the grid columns, column 0 (the key) first.
    virtual QStringList RasterKopf() const = 0;
    // The grid's rows in the order of the sort column: key text first.
    virtual QList<QStringList> RasterZeilen(int sortSpalte, bool absteigend) = 0;
    // Column widths in twips, column 0 first (it stays hidden).
    virtual QList<int> Spaltenbreiten() const = 0;
    // The longest value a column commonly holds (empty: none given); the
    // column is at least wide enough to show it whole at the grid's font.
    virtual QString Spaltenmuster(int) const { return QString(); }
    // Reads the row into the fields (txtID included); false when it is gone.
    virtual bool ZeileLaden(qint32 key) = 0;
    virtual QList<Pflichtfeld> Pflichtfelder() const = 0;
    // The editor's checks before writing (they show their own messages).
    virtual bool Pruefen() { return true; }
    // Writes the fields as the row of txtID (0: a new row); the key written,
    // or nullopt when the write was refused (its message has been shown).
    virtual std::optional<qint32> Schreiben() = 0;
    virtual void Loeschen(qint32 key) = 0;
    // Presets of a new row (after the fields were emptied).
    virtual void NeuVorgaben() {}
    virtual QWidget* ErstesFeld() const = 0;
    virtual QString ErstesFeldText() const = 0;
    virtual void ErstesFeldLeeren() = 0;
    // The editor's program-wide remembered key.
    virtual qint32& VorgabeID() = 0;
    virtual int StandardSortierung() const = 0;
    // Alignment of a grid column (left by default).
    virtual Qt::Alignment Spaltenausrichtung(int spalte) const;
    // Whether a press on the column's heading sorts by it.
    virtual bool Sortierbar(int spalte) const;
    // The test before the delete question (it shows its own message when it
    // refuses), and the question.
    virtual bool LoeschenErlaubt(qint32 key);
    virtual QString Loeschfrage() const;
    // Empties the editor's fields that are no plain text boxes (check
    // boxes, memo fields, combos bound to a key).
    virtual void WeitereFelderLeeren() {}
    // Editors whose keys the program assigns: gives rows without key their
    // keys when the grid opens with such a row first; true when it ran.
    virtual bool SchluesselErgaenzenBeimOeffnen() { return false; }
    // True: a row is loaded only by a mouse release over the grid (or by the
    // grid's focus rule), not by moving the current row with the keyboard.
    virtual bool AuswahlBeimLoslassen() const { return false; }

    // Builds the window around the editor's own frame of fields and opens
    // it (the subclass calls this at the end of its constructor).
    void Aufbauen(QLayout* felder);
    void Laden();

    bool DatenSpeichern() override;
    void NachSpeichern() override { MarkierteZeileLaden(); }

    void ZeileMarkieren(qint32 key);
    void MarkierteZeileLaden();
    void EingabefelderLeeren();
    void NeueDatenVorbereiten();
    void DatensatzLoeschen();
    // The row selection of the grid (a changed current row, a click).
    void Auswahl();

    // The help text shown in lbHilfe when the mouse is over the element.
    void Hilfe(QWidget* element, const QString& text);

    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    bool m_auswahlLaeuft = false;
    bool m_markieren = false;
    bool m_klickBehandelt = false;   // the press of this click changed the row
};

} // namespace kv
