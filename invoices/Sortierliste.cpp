/*
 * Shows records in a table and turns mouse presses on the heading into sort requests. The event
 * filter on heading and viewport records the mouse height, sends heading presses to KopfDruecken
 * and releases to Loslassen. The list never reorders its rows itself; it updates the sort boxes
 * and asks the window to refill. KopfzeileGeklickt mutes Auswahl while rows change by program.
 */
#include "invoices/Sortierliste.h"

#include "platform/Twips.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>

namespace kv {

namespace {
constexpr int Kopfbereich = 240;  // twips
}

Sortierliste::Sortierliste(const QString& name, QWidget* parent)
    : QTableWidget(parent)
{
    setObjectName(name);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(twipsToPixelsY(240));
    horizontalHeader()->setFixedHeight(twipsToPixelsY(Kopfbereich));
    // Qt's own heading clicks stay off; the event filter handles the presses.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    // Without tracking, Qt reports moves only while a button is held, and LetzteMausY would go
    // stale.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    horizontalHeader()->setMouseTracking(true);
    viewport()->installEventFilter(this);
    horizontalHeader()->installEventFilter(this);
    // A move from row 3 to 5 with the mouse at 1200 signals; a change of column within one row
    // does not.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int zeile, int, int vorher, int) {
        if (zeile == vorher || KopfzeileGeklickt || LetzteMausY < Kopfbereich)
            return;
        emit Auswahl();
    });
}

void Sortierliste::SortierfelderSetzen(QLineEdit* merken, QLineEdit* absteigend)
{
    m_merken = merken;
    m_absteigend = absteigend;
}

int Sortierliste::Sortierspalte() const
{
    return m_merken ? m_merken->text().trimmed().toInt() : 0;
}

bool Sortierliste::Absteigend() const
{
    return m_absteigend && m_absteigend->text() == QLatin1String("Ja");
}

// The flag is restored and not cleared, because a refill may run inside Loslassen while it is
// still set. Rows shorter than the heading get empty cells.
void Sortierliste::Fuellen(const QStringList& kopf, const std::vector<QStringList>& zeilen)
{
    const bool vorher = KopfzeileGeklickt;
    KopfzeileGeklickt = true;
    clearContents();
    setRowCount(0);
    setColumnCount(int(kopf.size()));
    setHorizontalHeaderLabels(kopf);
    setRowCount(int(zeilen.size()));
    for (int r = 0; r < int(zeilen.size()); ++r)
        for (int c = 0; c < kopf.size(); ++c)
            setItem(r, c, new QTableWidgetItem(zeilen[size_t(r)].value(c)));
    KopfzeileGeklickt = vorher;
}

qint32 Sortierliste::ID(int zeile) const
{
    const QTableWidgetItem* i = zeile >= 0 && zeile < rowCount() ? item(zeile, 0) : nullptr;
    return i ? i->text().trimmed().toInt() : 0;
}

void Sortierliste::ZeileMarkieren(qint32 id, int BisSpalte)
{
    KopfzeileGeklickt = true;
    clearSelection();
    if (rowCount() > 0) {
        // The loop stops at the last row at the latest: with keys 5, 8, 9 and id 7 it ends on row
        // 2.
        int zeile = 0;
        if (id != 0)
            for (zeile = 0; zeile < rowCount() - 1 && ID(zeile) != id; ++zeile) {
            }
        setCurrentCell(zeile, 0, QItemSelectionModel::NoUpdate);
        setRangeSelected(QTableWidgetSelectionRange(zeile, 0, zeile, qMin(BisSpalte, columnCount() - 1)), true);
        // With 12 rows or more, the row above the marked one moves to the top, so row 7 shows
        // below row 6.
        if (rowCount() >= 12 && zeile > 0)
            scrollTo(model()->index(zeile - 1, 0), QAbstractItemView::PositionAtTop);
    }
    KopfzeileGeklickt = false;
}

// With left edges 0, 50 and 120, x = 70 gives column 1 and x = 120 gives 2. Left of the first edge
// the result is -1.
int Sortierliste::KopfSpalte(int x) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (columnViewportPosition(c) > x)
            return c - 1;
    return columnCount() - 1;
}

void Sortierliste::KopfDruecken(int x)
{
    const qint32 angezeigt = AngezeigteID();
    KopfzeileGeklickt = true;
    const int spalte = KopfSpalte(x);
    if (!Sortierbar(spalte)) {
        IDNachSortieren = 0;
        return;
    }
    if (m_merken && m_absteigend) {
        // A new column starts ascending: from "2"/"Ja", a press on 4 gives "4"/"Nein".
        if (spalte != Sortierspalte()) {
            m_merken->setText(QString::number(spalte));
            m_absteigend->setText(QStringLiteral("Nein"));
        } else {
            m_absteigend->setText(Absteigend() ? QStringLiteral("Nein") : QStringLiteral("Ja"));
        }
    }
    IDNachSortieren = angezeigt;
}

void Sortierliste::Loslassen()
{
    // Emitted before the flag is cleared, so row changes during the refill stay silent.
    if (IDNachSortieren != 0)
        emit Neusortieren(IDNachSortieren);
    KopfzeileGeklickt = false;
}

bool Sortierliste::eventFilter(QObject* obj, QEvent* ev)
{
    const bool kopf = obj == horizontalHeader();
    if (kopf || obj == viewport()) {
        // Viewport positions start below the heading, so its height is added. At 15 twips per
        // pixel the heading has 16 pixels, and viewport y = 0 gives exactly 240, which already
        // counts as a row.
        const int oben = kopf ? 0 : horizontalHeader()->height();
        switch (ev->type()) {
        case QEvent::MouseMove: {
            const auto* m = static_cast<QMouseEvent*>(ev);
            LetzteMausY = pixelsToTwipsY(int(m->position().y()) + oben);
            emit MausBewegt();
            break;
        }
        // A press outside the heading clears the pending id, or its release would sort again.
        case QEvent::MouseButtonPress: {
            const auto* m = static_cast<QMouseEvent*>(ev);
            if (kopf && int(m->position().y()) + oben < twipsToPixelsY(Kopfbereich) + 1)
                KopfDruecken(int(m->position().x()));
            else
                IDNachSortieren = 0;
            break;
        }
        case QEvent::MouseButtonRelease:
            Loslassen();
            break;
        default:
            break;
        }
    }
    return QTableWidget::eventFilter(obj, ev);
}

void Sortierliste::focusInEvent(QFocusEvent* e)
{
    // Set before the base call, which may itself make a first cell current.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
        LetzteMausY = 500;
    QTableWidget::focusInEvent(e);
}

} // namespace kv
