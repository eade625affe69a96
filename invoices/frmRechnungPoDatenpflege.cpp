// The invoice editor's status check ("&Status kontrollieren"), the start of
// the statistics program ("&Rechnungsstatistik"), the "Brutto" button and the
// renaming of the reservation's text from the grid's pop-up menu. The reads
// and writes are the plain functions of invoices/Statuspruefung.h.
#include "invoices/frmRechnungPo.h"

#include "addresses/Adressverwaltung.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/Schluesselmodell.h"
#include "common/clsMWST.h"
#include "invoices/Aufteilung.h"
#include "invoices/Rabattlisten.h"
#include "invoices/clsRechnung.h"
#include "invoices/Statuspruefung.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace kv {

namespace {

// An event filter whose reaction is a function handed in at construction. The function's result is
// the filter's answer to Qt: true swallows the event, false lets it travel on to the watched
// object.
class Mausfilter : public QObject {
public:
    // The parent given here owns the filter in Qt's sense, so it lives no longer than the form it
    // serves.
    Mausfilter(QObject* eltern, std::function<bool(QObject*, QEvent*)> f) : QObject(eltern), m_f(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override { return m_f(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> m_f;
};

} // namespace

// Wires the menus, the "Brutto" button and the grid's mouse handling. It is meant to run once,
// after the widgets and actions exist: a second call would connect the slots again, and one click
// would then run them twice.
void frmRechnungPo::DatenpflegeAufbauen()
{
    connect(mnuAdress, &QAction::triggered, this, &frmRechnungPo::mnuAdress_Click);
    connect(mnuEinstellungen, &QAction::triggered, this, &frmRechnungPo::mnuEinstellungen_Click);
    // The first activation puts the focus into the article box. Later ones
    // are left alone: Qt activates the window again whenever a message box
    // closes, and resetting the unsaved mark then would lose pending input.
    auto* filter = new Mausfilter(this, [this, erste = true](QObject* o, QEvent* e) mutable {
        // A table delivers its mouse events to the viewport and not to itself, so the filter sits
        // on both: the viewport for the release of the left button, the form for its activation.
        if (o == ctrPosten->viewport() && e->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            // After the view has handled the release (selection complete).
            QTimer::singleShot(0, this, [this] { ctrPosten_StatusMarkieren(); });
        else if (o == this && e->type() == QEvent::WindowActivate && erste) {
            // The flag lives inside the mutable lambda and is cleared before the focus moves, so a
            // further activation finds it already used up.
            erste = false;
            cboArtikel->setFocus();
            txtSchliessenMeldung->setText(QStringLiteral("0"));
        }
        // Both events are only observed. Returning true here would keep the grid from finishing
        // its selection and the form from being activated.
        return false;
    });
    m_filter.emplace_back(filter);
    ctrPosten->viewport()->installEventFilter(filter);
    installEventFilter(filter);
    Hilfe(ctrPosten,
          QStringLiteral("Markieren mehrerer Einträge durch Ziehen mit der Maus. Achten Sie auf die gewählten Ansichten "
                         "('nur Einzelreservierung', 'auch Blockbuchungen', 'alle Posten' , 'Posten für diese "
                         "Rechnungsadresse'). ")
              + QStringLiteral("Ändern der Bezeichnung 'Übernachtung' für die Rechnung mit der rechten Maustaste."));

    connect(mnuStatus, &QAction::triggered, this, &frmRechnungPo::mnuStatus_Click);
    connect(mnuReStatistik, &QAction::triggered, this, &frmRechnungPo::mnuReStatistik_Click);
    connect(cmdMWstWeg, &QPushButton::clicked, this, &frmRechnungPo::cmdMWstWeg_Click);
    connect(mnuBezAendern, &QAction::triggered, this, &frmRechnungPo::mnuBezAendern_Click);
    connect(mnuTeilen, &QAction::triggered, this, &frmRechnungPo::mnuTeilen_Click);
    // The pop-up menu serves only an unsettled stay row: the row under the
    // pointer becomes current first.
    disconnect(ctrPosten, &QWidget::customContextMenuRequested, this, nullptr);
    // For a scroll area this signal gives the point in viewport coordinates, so it suits rowAt
    // directly and is mapped to the screen through the viewport. A point below the last row gives
    // -1 and opens no menu.
    connect(ctrPosten, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const int r = ctrPosten->rowAt(p.y());
        if (r < 0)
            return;
        // The column is kept as it was. Without a current cell it is -1, which qMax turns into
        // column 0.
        if (ctrPosten->currentRow() != r)
            ctrPosten->setCurrentCell(r, qMax(0, ctrPosten->currentColumn()));
        // The widget counts its lines from 0, TextMatrix from 1 with the heading as row 0, so
        // widget row 0 is read as row 1. Column 1 holds the kind of the line ("B" is a stay) and
        // column 5 its status.
        if (TextMatrix(r + 1, 1) == QStringLiteral("B") && TextMatrix(r + 1, 5) != QStringLiteral("Ja"))
            mnuKontext->popup(ctrPosten->viewport()->mapToGlobal(p));
    });
    Hilfe(cmdMWstWeg, QStringLiteral("Dieser Vorgang rechnet die Standardmehrwertsteuer aus dem Rabattbetrag heraus."));
    RasterAufbauen();
}

// Counts the stale marks of the grid's rows in a read, asks, and resets them
// in one transaction afterwards: no question waits inside a transaction.
void frmRechnungPo::mnuStatus_Click()
{
    const QString titel = QStringLiteral("Datenpflege");
    try {
        // The lines are collected once, as key and stay flag, and the same list goes into the
        // count and into the correction, so exactly the lines that were counted are handed on to
        // be reset.
        std::vector<Statuszeile> zeilen;
        for (int r = 1; r < Rows(); ++r)
            zeilen.push_back({TextMatrix(r, 0).toLongLong(), TextMatrix(r, 1) == QStringLiteral("B")});
        const int n = StatusFehlerZaehlen(zeilen);
        if (n == 0) {
            MsgBox(QStringLiteral("Alle Status sind korrekt"), MsgButtons::OK);
            return;
        }
        if (MsgBox(StatusFrage(n), MsgButtons::OKCancel, titel) != MsgResult::OK)
            return;
        StatusKorrigieren(zeilen);
        // The grid still shows the old marks after the correction, so it is filled again with the
        // view the user has chosen: the address goes along only when the address view is checked,
        // otherwise 0. Then the stay is evaluated anew.
        const qint32 belegung = txtIDBelegung->text().toInt();
        const qint32 adresse = opRePosten[1]->isChecked() ? BoundText(*cboGastNeu).toInt() : 0;
        FlexgridFuellenPosten(belegung, adresse, opAnzeige[1]->isChecked());
        ZeileAuswerten(belegung, Zeilenart::Aufenthalt);
        SteuerelementeSetzen();
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e), MsgIcon::Information, titel);
    }
}

// Starts the program through the function registered in PlanFenster. If none is registered, the
// result counts as Fehlt, so the user gets the same message as for a module that is not installed;
// a failed start is reported separately.
void frmRechnungPo::mnuReStatistik_Click()
{
    try {
        const auto& starten = PlanFenster().ProgrammStarten;
        const QString name = QString::fromLatin1(programs::Zaehlwerk);
        // The instance number is appended to the word without a space, so instance 2 is passed as
        // "RechnungInstanz2".
        const Programmstart s = starten ? starten(name, {QStringLiteral("RechnungInstanz") + QString::number(Prog().Instanz)},
                                                  QString())
                                        : Programmstart::Fehlt;
        if (s == Programmstart::Fehlt)
            MsgBox(QStringLiteral("Die Auswertung benötigt das Zusatzmodul 'Statistik'."), MsgButtons::OK,
                   Prog().Programmtitel);
        else if (s == Programmstart::Fehler)
            FehlerMelden(QStringLiteral("Das Programm '%1' konnte nicht gestartet werden.").arg(name));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Takes the standard VAT of today out of the discount amount, in whole cents.
void frmRechnungPo::cmdMWstWeg_Click()
{
    try {
        // An empty box and an unreadable entry are told apart: blank text asks for an amount,
        // while text that RabattBetragAusText returns no value for asks the user to check the
        // entry.
        const QString text = cboRabatt_betrag->currentText();
        if (text.trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Füllen Sie zunächst das Feld Betrag."), MsgButtons::OK, Prog().Programmtitel);
            return;
        }
        const std::optional<double> betrag = RabattBetragAusText(text);
        if (!betrag) {
            MsgBox(QStringLiteral("Bitte überprüfen Sie die Eingabe."), MsgButtons::OK, Prog().Programmtitel);
            return;
        }
        const double satz =
            MWSTGlobal().MwSTSSatztandardVonDatum(germanDate(QDate::currentDate()));
        // The result replaces the entry in the box, so another click starts from the amount
        // already reduced.
        cboRabatt_betrag->setEditText(germanNumber(BetragOhneMwSt(*betrag, satz), 2, false));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// A line that is not a stay hands over 0, which ReservierungsbezeichnungAendern takes as nothing
// to rename.
void frmRechnungPo::mnuBezAendern_Click()
{
    const int r = Row();
    ReservierungsbezeichnungAendern(TextMatrix(r, 1) == QStringLiteral("B") ? TextMatrix(r, 0).toInt() : 0);
}

// The key comes from the caller, but the status and the cell to change are those of the current
// row, so both must belong to the same line. A key of 0 or a settled line skips the question.
void frmRechnungPo::ReservierungsbezeichnungAendern(qint32 IDBelegung)
{
    try {
        const int r = Row();
        if (IDBelegung != 0 && TextMatrix(r, 5) != QStringLiteral("Ja")) {
            const QString text = InputBox(QStringLiteral("Bitte geben Sie die neue Bezeichnung der Reservierung ein."),
                                          QStringLiteral("Bezeichnung der Reservierung in der Rechnung"),
                                          QStringLiteral("Seminaraufenthalt"))
                                     .trimmed();
            // An empty or cancelled input writes nothing. The cell in the grid changes only after
            // the store has reported success, so it does not run ahead of the database.
            if (!text.isEmpty() && ReservierungstextSpeichern(IDBelegung, text))
                if (QTableWidgetItem* i = ctrPosten->item(r - 1, 10))
                    i->setText(text);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    // Stands behind the try block so that the unsaved mark is cleared after an error as well.
    txtSchliessenMeldung->setText(QStringLiteral("0"));
}

// A split stay is refused before the input box (and again inside the
// write, for a split made meanwhile elsewhere); the number is asked with no
// transaction open.
void frmRechnungPo::mnuTeilen_Click()
{
    const QString titel = Prog().Programmtitel;
    try {
        const int r = Row();
        // The split itself works on the stay named in txtIDBelegung; the current row supplies the
        // status that is tested and the line to return to afterwards.
        const qint32 belegung = txtIDBelegung->text().toInt();
        const QString bereitsGeteilt =
            QStringLiteral("Diese Reservierung ist bereits aufgeteilt. Heben Sie zunächst die Teilung auf.");
        if (RechnungGlobal().IstGeteilt(belegung) == QStringLiteral("Y")) {
            MsgBox(bereitsGeteilt, MsgButtons::OK, titel);
        } else if (TextMatrix(r, 5) == QStringLiteral("Ja")) {
            MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet. Stornieren Sie zunächst die Rechnung "
                                  "um fortzufahren."),
                   MsgButtons::OK, titel);
        } else {
            // Key and kind are noted before the grid is refilled, because the row numbers may mean
            // other lines afterwards.
            const qint32 id = TextMatrix(r, 0).toInt();
            const Zeilenart art =
                TextMatrix(r, 1) == QStringLiteral("B") ? Zeilenart::Aufenthalt : Zeilenart::Posten;
            const int n = TeileAusAntwort(
                InputBox(QStringLiteral("Wie viele Einzelreservierungen sollen erstellt werden?\r\nHinweis: Ändern Sie "
                                        "nach der Aufteilung die Rechnungsadressen der aufgeteilten Reservierungen."),
                         QStringLiteral("Reservierung teilen"), QStringLiteral("2")));
            // TeileAusAntwort turns the answer into a number of parts, and 0 stands for no split:
            // nothing is written and the grid stays as it is.
            if (n == 0) {
                MsgBox(QStringLiteral("Es wurde keine Teilung vorgenommen."), MsgButtons::OK, titel);
            } else {
                // Even when the write finds the stay already split, the steps below still refill
                // the grid, so the parts made elsewhere come into view.
                if (AufteilungSchreiben(belegung, n, txtIDadresse->text().toInt()) == Teilungsergebnis::BereitsGeteilt)
                    MsgBox(bereitsGeteilt, MsgButtons::OK, titel);
                const qint32 adresse = opRePosten[1]->isChecked() ? BoundText(*cboGastNeu).toInt() : 0;
                FlexgridFuellenPosten(belegung, adresse, opAnzeige[1]->isChecked());
                ZeileAuswerten(id, art);
            }
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    SteuerelementeSetzen();
    txtSchliessenMeldung->setText(QStringLiteral("0"));
}

// Switches the status of the lines the user clicked or dragged over, and writes each change at
// once. It runs after a left release on the grid and acts only if the current cell is in the
// status column 5.
void frmRechnungPo::ctrPosten_StatusMarkieren()
{
    if (ctrPosten->currentColumn() != 5)
        return;
    try {
        // The span begins as the current row alone and is widened by the selected ranges, whose
        // rows count from 0. With row 4 current and a range from 1 to 3, von becomes 2 and bis
        // stays 4.
        int von = Row(), bis = Row();
        for (const QTableWidgetSelectionRange& b : ctrPosten->selectedRanges()) {
            von = qMin(von, b.topRow() + 1);
            bis = qMax(bis, b.bottomRow() + 1);
        }
        for (int i = qMax(1, von); i <= bis && i < Rows(); ++i) {
            const qint64 k = TextMatrix(i, 0).toLongLong();
            if (k == 0)
                continue;  // the empty row of an empty grid
            // Here a stay is found by exclusion: a kind other than "G" and "Z" counts as one. The
            // flag decides below which key field and which argument the key goes into.
            const bool aufenthalt = TextMatrix(i, 1) != QStringLiteral("G") && TextMatrix(i, 1) != QStringLiteral("Z");
            // A line that is tied to an invoice keeps its status; it is skipped before buttons,
            // cell or database are touched.
            if (RechnungsverknuepfungVorhanden(k, aufenthalt))
                continue;
            const QString alt = TextMatrix(i, 5);
            const QString neu = StatusUmschalten(alt);
            // The buttons follow the old status of the line. Leaving "Nein" blocks the document
            // buttons, and coming back from another status than "Ja" opens them again. In a
            // selection of several lines the last one handled decides.
            if (alt == QStringLiteral("Nein")) {
                cmdEinzelRechnung[0]->setEnabled(false);
                if (!Ist_Angebot) {
                    cmdDrucken->setEnabled(false);
                    cmdEinzelRechnung[2]->setVisible(false);
                } else {
                    cmdAngebot->setVisible(false);
                }
            } else if (alt == QStringLiteral("Ja")) {
                cmdDrucken->setEnabled(true);
                cmdEinzelRechnung[2]->setVisible(false);
                // A line marked "Ja" without an invoice link only sets the buttons; neither its
                // text nor its stored status is switched here.
                continue;
            } else {
                cmdDrucken->setEnabled(!Ist_Angebot);
                cmdEinzelRechnung[2]->setVisible(!Ist_Angebot);
                if (!Ist_Angebot)
                    cmdEinzelRechnung[0]->setEnabled(true);
                else
                    cmdAngebot->setVisible(true);
            }
            if (QTableWidgetItem* z = ctrPosten->item(i - 1, 5))
                z->setText(neu);
            // WartenNeinSetzen takes the key of a stay first and that of an item second, with 0
            // for the one not meant. The matching key field moves along, so it names the last line
            // changed.
            if (aufenthalt) {
                txtIDBelegung->setText(QString::number(k));
                RechnungGlobal().WartenNeinSetzen(qint32(k), 0, neu);
            } else {
                txtID->setText(QString::number(k));
                RechnungGlobal().WartenNeinSetzen(0, qint32(k), neu);
            }
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    txtSchliessenMeldung->setText(QStringLiteral("0"));
}

// The address program for the chosen address, without waiting for it.
void frmRechnungPo::mnuAdress_Click()
{
    // An empty box or a key below 1 starts the address program with a null string in place of a
    // key.
    const QString id = BoundText(*cboGastNeu);
    kv::AdressverwaltungStarten(id.toInt() >= 1 ? id : QString());
}

// Stand-in until the numbering and print settings dialog exists.
void frmRechnungPo::mnuEinstellungen_Click()
{
    try {
        // The dialog is an optional function in PlanFenster; while none is registered, the menu
        // item does nothing.
        if (PlanFenster().Renummer)
            PlanFenster().Renummer();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
