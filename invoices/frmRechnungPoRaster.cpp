// Moving through the invoice editor's item grid by mouse or keyboard: the
// question about pending input before a cell is left, the current cell's
// colour, the selected row read into the state fields (an item into the
// entry fields) and, after a click, the control states. Only the user's
// moves run these: the program's own row changes (refills, the row
// evaluation) go through ZeileAuswerten and stay quiet.
#include "invoices/frmRechnungPo.h"

#include "common/Programm.h"
#include "common/Schluesselmodell.h"
#include "common/Werkzeuge.h"
#include "invoices/Rechnungsposten.h"
#include "invoices/clsRechnung.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace kv {

namespace {

// The trailing hex value is the same colour with blue first, so 95 and AD change places against
// the qRgb arguments.
constexpr QRgb kAktuelleZelle = qRgb(0x95, 0xFF, 0xAD);  // &HADFF95

// Lets a lambda serve as an event filter. Its return value goes back to Qt unchanged: true would
// swallow the event, false lets the watched widget handle it.
class Rasterfilter : public QObject {
public:
    Rasterfilter(QObject* eltern, std::function<bool(QObject*, QEvent*)> f) : QObject(eltern), m_f(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override { return m_f(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> m_f;
};

// Keys outside this list, such as Tab, raise no question and no row change in the grid's filter.
bool Bewegungstaste(int k)
{
    switch (k) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

// Wires the order in which a move runs: ctrPosten_LeaveCell on the press, before the table moves
// its current cell, then ctrPosten_SelChange if the row differs, and after a mouse click
// ctrPosten_Click as well.
void frmRechnungPo::RasterAufbauen()
{
    // The row a mouse press found current: a click that ends on another row
    // changed the selection.
    auto vorher = std::make_shared<int>(-1);
    // One filter serves two objects, because mouse presses arrive at the viewport while key
    // presses arrive at the table itself.
    auto* filter = new Rasterfilter(this, [this, vorher](QObject* o, QEvent* e) {
        if (o == ctrPosten->viewport() && e->type() == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(e);
            const int r = ctrPosten->rowAt(int(m->position().y()));
            const int c = ctrPosten->columnAt(int(m->position().x()));
            *vorher = ctrPosten->currentRow();
            // rowAt gives -1 below the last row, so a press on the empty area asks nothing, and
            // neither does a press on the cell that is already current.
            if (r >= 0 && (r != ctrPosten->currentRow() || c != ctrPosten->currentColumn()))
                ctrPosten_LeaveCell();
        } else if (o == ctrPosten && e->type() == QEvent::KeyPress
                   && Bewegungstaste(static_cast<QKeyEvent*>(e)->key())) {
            ctrPosten_LeaveCell();
            // Read after ctrPosten_LeaveCell, since its refill can move the current row; the
            // comparison below should see just the step made by the key.
            const int alt = ctrPosten->currentRow();
            // The table handles the key after this filter has returned, so the new row is known on
            // the next pass of the event loop. Key_Up on the top row leaves the row unchanged and
            // reads nothing.
            QTimer::singleShot(0, this, [this, alt] {
                if (ctrPosten->currentRow() != alt)
                    ctrPosten_SelChange();
            });
        }
        // The event goes on to the table in each case, even after the question, so the move itself
        // still takes place.
        return false;
    });
    m_filter.emplace_back(filter);
    ctrPosten->viewport()->installEventFilter(filter);
    ctrPosten->installEventFilter(filter);
    // With row 2 current, a click on row 5 finds 2 in vorher and runs both methods; a second click
    // on row 5 finds 5 and runs just ctrPosten_Click.
    connect(ctrPosten, &QTableWidget::cellClicked, this, [this, vorher](int zeile, int) {
        if (zeile != *vorher)
            ctrPosten_SelChange();
        ctrPosten_Click();
    });
    // This signal also comes when the program moves the current cell, so the handler is limited to
    // colours. Column 0 is left out, and a cell without an item is skipped.
    connect(ctrPosten, &QTableWidget::currentCellChanged, this, [this](int zeile, int spalte, int alteZeile,
                                                                      int alteSpalte) {
        if (alteZeile >= 0 && alteSpalte > 0)
            if (QTableWidgetItem* i = ctrPosten->item(alteZeile, alteSpalte))
                i->setBackground(Qt::white);
        if (zeile >= 0 && spalte > 0)
            if (QTableWidgetItem* i = ctrPosten->item(zeile, spalte))
                i->setBackground(QColor(kAktuelleZelle));
    });
}

// The text "1" in txtSchliessenMeldung stands for pending input. Yes presses the save button, No
// discards the input by rebuilding the view from the stay in txtIDBelegung.
void frmRechnungPo::ctrPosten_LeaveCell()
{
    try {
        // With the save button disabled the input could not be saved, so the mark is dropped
        // without a question. This also ensures that the click below reaches an enabled button.
        if (txtSchliessenMeldung->text() == QStringLiteral("1") && !cmdSpeichern->isEnabled())
            txtSchliessenMeldung->setText(QStringLiteral("0"));
        if (txtSchliessenMeldung->text() != QStringLiteral("1"))
            return;
        if (MsgBox(QStringLiteral("Änderungen oder neue Daten speichern?"), MsgButtons::YesNo, Prog().Programmtitel)
            == MsgResult::Yes) {
            cmdSpeichern->click();
            return;
        }
        LeerenPosten();
        AnsichtNeuFuellen();
        ZeileAuswerten(txtIDBelegung->text().toInt(), Zeilenart::Aufenthalt);
        // Comes last, so the mark ends at "0" whatever the three calls before it did to the
        // fields.
        txtSchliessenMeldung->setText(QStringLiteral("0"));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Rows of kind "G" or "Z" are items and put their id into txtID; other rows are stays, put theirs
// into txtIDBelegung and set txtID to "0". Row 0 and rows without a numeric id change no field but
// the mark.
void frmRechnungPo::ctrPosten_SelChange()
{
    try {
        const int r = Row();
        const qint64 id = TextMatrix(r, 0).toLongLong();
        if (r >= 1 && id != 0) {
            clsRechnung& R = RechnungGlobal();
            const QString art = TextMatrix(r, 1);
            if (art != QStringLiteral("G") && art != QStringLiteral("Z")) {
                txtIDBelegung->setText(TextMatrix(r, 0));
                LeerenPosten();
                txtID->setText(QStringLiteral("0"));
                txtRenummer->setText(QString::number(R.RechnungFinden(qint32(id), 0)));
            } else {
                txtID->setText(TextMatrix(r, 0));
                DatenuebergabeArtikel(id);
                txtRenummer->setText(QString::number(R.RechnungFinden(0, qint32(id))));
            }
            // With no invoice found ("0") and "Ja" in column 5 the status is "BG"; with invoice 17
            // and "Ja" it is the row's own kind.
            txtStatus->setText(txtRenummer->text() == QStringLiteral("0") && TextMatrix(r, 5) == QStringLiteral("Ja")
                                   ? QStringLiteral("BG")
                                   : art);
            txtZimmer->setText(TextMatrix(r, 9));
            BoundTextSetzen(*cboGastNeu, TextMatrix(r, 2));
            txtBoundtext->setText(TextMatrix(r, 2));
            RechnungGlobal().KopfAdresseGezeigt(BoundText(*cboGastNeu).toInt());
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    // Stands outside the try block, so the mark is cleared even when reading the row failed.
    txtSchliessenMeldung->setText(QStringLiteral("0"));
}

// Unlike ctrPosten_SelChange, a row without an id resets the stay here. For an item the entry
// fields are not reloaded: a click on a new row has already done that through ctrPosten_SelChange.
void frmRechnungPo::ctrPosten_Click()
{
    try {
        const int r = Row();
        const qint64 id = TextMatrix(r, 0).toLongLong();
        if (r < 1 || id == 0) {
            txtIDBelegung->setText(QStringLiteral("0"));
            txtAlleBelegungen->clear();
        } else {
            clsRechnung& R = RechnungGlobal();
            const QString art = TextMatrix(r, 1);
            if (art != QStringLiteral("G") && art != QStringLiteral("Z")) {
                txtIDBelegung->setText(TextMatrix(r, 0));
                qint32 belegung = qint32(id);
                txtAlleBelegungen->setText(R.AlleBelegungenAufListen(belegung, 0));
                LeerenPosten();
                txtID->setText(QStringLiteral("0"));
                txtRenummer->setText(QString::number(R.RechnungFinden(qint32(id), 0)));
                txtStatus->setText(txtRenummer->text() == QStringLiteral("0") && TextMatrix(r, 5) == QStringLiteral("Ja")
                                       ? QStringLiteral("BG")
                                       : art);
            } else {
                txtID->setText(TextMatrix(r, 0));
                qint32 keine = 0;
                txtAlleBelegungen->setText(R.AlleBelegungenAufListen(keine, qint32(id)));
            }
            txtZimmer->setText(TextMatrix(r, 9));
            BoundTextSetzen(*cboGastNeu, TextMatrix(r, 2));
            txtBoundtext->setText(TextMatrix(r, 2));
            RechnungGlobal().KopfAdresseGezeigt(BoundText(*cboGastNeu).toInt());
        }
        // Cleared before the control states are set, so SteuerelementeSetzen finds no pending
        // input from filling the fields above.
        txtSchliessenMeldung->setText(QStringLiteral("0"));
        SteuerelementeSetzen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
