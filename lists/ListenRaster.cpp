/*
 * Shows a ListenModell as a table view addressed like a grid: rows 0 and 1 are the caption and
 * filter cells, kept here as strings and painted by the header and a corner widget, and grid row r
 * from 2 on is model row r - 2. Grid column 0 is the fixed column, column c is model column c - 1.
 * The current cell lives in m_row and m_col, since a header cell has no model index; setZelle
 * moves the view after them, and currentChanged moves them after the view. m_setzend marks changes
 * made by the grid itself, so that their signals are not taken for the user's.
 */
#include "lists/ListenRaster.h"

#include "lists/ListenModell.h"
#include "platform/Colour.h"
#include "platform/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <utility>

namespace kv {

namespace {

constexpr int kSpalten = 32;   // column 0 and the 31 columns of the query
constexpr int kFesteSpalte = 800;   // twips

// The two top cells of the fixed column: the count and "Filter".
class Ecke : public QWidget {
public:
    // The corner takes no mouse events; they go to what lies beneath it.
    Ecke(ListenRaster* r) : QWidget(r), m_raster(r) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect oben(0, 0, width(), height() / 2);
        // The lower cell takes the odd pixel: a height of 41 is split into 20 and 21.
        const QRect unten(0, height() / 2, width(), height() - height() / 2);
        for (const auto& [zelle, zeile] : {std::pair{oben, 0}, std::pair{unten, 1}}) {
            p.fillRect(zelle, palette().button());
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(zelle.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(zelle.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       m_raster->TextMatrix(zeile, 0));
        }
    }

private:
    ListenRaster* m_raster;
};

} // namespace

ListenKopf::ListenKopf(ListenRaster* raster) : QHeaderView(Qt::Horizontal, raster), m_raster(raster)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    // breiteAnwenden goes down to one pixel for a narrow column; a larger minimum would widen it.
    setMinimumSectionSize(1);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize ListenKopf::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // Two cells, each a line of text and 6 pixels, as the rows below have: a font 15 pixels high
    // gives 42.
    s.setHeight(2 * (fontMetrics().height() + 6));
    return s;
}

void ListenKopf::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const int spalte = logicalIndex + 1;
    const QRect oben(rect.left(), rect.top(), rect.width(), rect.height() / 2);
    // QRect::bottom() is the last row of pixels inside, so + 1 makes the two cells meet without a
    // gap.
    const QRect unten(rect.left(), oben.bottom() + 1, rect.width(), rect.height() - oben.height());
    painter->save();
    for (const auto& [zelle, zeile] : {std::pair{oben, 0}, std::pair{unten, 1}}) {
        // True only while a header cell is current, that is with m_row at 0 or 1; whoever changes
        // m_row or m_col has to repaint the header.
        const bool aktuell = m_raster->Row() == zeile && m_raster->Col() == spalte;
        painter->fillRect(zelle, aktuell ? QBrush(Qt::white) : palette().button());
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawRect(zelle.adjusted(0, 0, -1, -1));
        painter->setPen(palette().color(QPalette::ButtonText));
        const Qt::Alignment a = Qt::AlignVCenter | (zeile == 0 && (spalte == 25 || spalte == 26) ? Qt::AlignRight
                                                                                                  : Qt::AlignLeft);
        painter->drawText(zelle.adjusted(3, 0, -3, 0), a, m_raster->TextMatrix(zeile, spalte));
        if (aktuell) {
            painter->setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(zelle.adjusted(1, 1, -2, -2));
        }
    }
    painter->restore();
}

bool ListenKopf::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto* h = static_cast<QHelpEvent*>(e);
        // Beyond the last column the index is -1; the text is then empty, which hides a tip still
        // showing.
        const int index = logicalIndexAt(h->pos().x());
        const int zeile = h->pos().y() < height() / 2 ? 0 : 1;
        const QString text = index >= 0 ? m_raster->TextMatrix(zeile, index + 1) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(h->globalPos(), text, this);
        return true;
    }
    return QHeaderView::event(e);
}

void ListenKopf::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const int index = logicalIndexAt(p.x());
    if (e->button() == Qt::RightButton) {
        // The menu's column commands (sorting, hiding) act on the column
        // whose header was clicked.
        if (index >= 0)
            m_raster->kopfGedrueckt(p.y() < height() / 2 ? 0 : 1, index + 1);
        // Sent after the clicked cell became current, so that a receiver asking Row() and Col()
        // gets the clicked column. A click beyond the last column leaves the current cell as it
        // is.
        emit m_raster->RechteMaustaste(e->globalPosition().toPoint());
        return;
    }
    // Near a border the press resizes the column.
    bool amRand = false;
    if (index >= 0) {
        const int links = sectionViewportPosition(index);
        const int rechts = links + sectionSize(index);
        // For a column 60 pixels wide from x = 100, presses at 100 to 103 and 157 to 159 count as
        // border and leave the current cell alone.
        amRand = p.x() - links < 4 || rechts - p.x() < 4;
    }
    QHeaderView::mousePressEvent(e);
    if (!amRand && index >= 0 && e->button() == Qt::LeftButton)
        m_raster->kopfGedrueckt(p.y() < height() / 2 ? 0 : 1, index + 1);
}

void ListenKopf::mouseDoubleClickEvent(QMouseEvent* e)
{
    // No automatic fit of the column to its contents.
    e->accept();
}

ListenRaster::ListenRaster(QWidget* parent) : QTableView(parent)
{
    for (int c = 0; c < kSpalten; ++c) {
        m_titel << QString();
        m_filter << QString();
        // Width 0 means hidden: a column shows only once setColWidth has given it a width.
        m_breiten << (c == 0 ? kFesteSpalte : 0);
    }
    m_filter[0] = QStringLiteral("Filter");
    m_kopf = new ListenKopf(this);
    setHorizontalHeader(m_kopf);
    setCornerButtonEnabled(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(twipsToPixelsX(kFesteSpalte));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by item makes the scroll bar's value the model row on top; TopRow and setTopRow
    // rely on it.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    // MausBewegt is wanted for moves without a button held too.
    setMouseTracking(true);
    m_ecke = new Ecke(this);
    setCellBackColor(Qt::white);
    connect(m_kopf, &QHeaderView::sectionResized, this, [this](int index, int, int neu) {
        // A width the user dragged; widths set here are kept in twips as set.
        const int c = index + 1;
        if (m_setzend || c >= m_breiten.size())
            return;
        // Only a real change in pixels is written back, since the way back loses twips: at 15
        // twips a pixel, 800 twips show as 53 pixels, which would come back as 795.
        if (neu != twipsToPixelsX(m_breiten.at(c)))
            m_breiten[c] = neu <= 0 ? 0 : pixelsToTwipsX(neu);
    });
}

void ListenRaster::setModell(ListenModell* modell)
{
    m_modell = modell;
    setModel(modell);
    // Widths set before there was a model were only stored; the header has sections to apply them
    // to from here on.
    for (int c = 1; c < kSpalten; ++c)
        breiteAnwenden(c);
    // Connected after setModel, so the view's own slot for the reset runs first and the widths are
    // put on the header it leaves. The current row is then held to the list: with 10 reservations
    // Rows() is 12, and row 20 becomes 11; with none it becomes 2, a row without a reservation.
    // Header rows stay.
    connect(modell, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 1; c < kSpalten; ++c)
            breiteAnwenden(c);
        // The current cell stays where it was; its row may be gone.
        if (m_row >= Rows())
            m_row = Rows() > 2 ? Rows() - 1 : (m_row >= 2 ? 2 : m_row);
        m_ecke->update();
    });
    // The list read anew since the files moved: the current reservation
    // and the one on top stay where the user had them (the row stays when
    // its reservation is gone).
    connect(modell, &ListenModell::NachlesenBeginnt, this, [this] {
        m_platz.Aktuell = m_row >= 2 ? m_modell->GehalteneID(m_row - 2) : 0;
        m_platz.Oben = m_modell->GehalteneID(TopRow() - 2);
        // Used when the top reservation is not found again: current row 40 under top row 31 gives
        // 9, and if the current reservation comes back at row 60, the top row becomes 51.
        m_platz.Abstand = m_row - TopRow();
        m_platz.Zeile = m_row;
    });
    connect(modell, &ListenModell::Nachgelesen, this, [this] {
        const Platz p = std::exchange(m_platz, Platz{});
        const int aktuell = p.Aktuell != 0 ? m_modell->ZeileVon(p.Aktuell) : -1;
        // Once the current reservation is found, the top one is looked for
        // among the rows held only: a read for it could replace the rows
        // read around the current one.
        const int oben = p.Oben == 0 ? -1
                         : aktuell >= 0 ? m_modell->GehalteneZeile(p.Oben)
                                        : m_modell->ZeileVon(p.Oben);
        // The cell is set before the top row, because making a cell current can scroll the view.
        // With its reservation gone, row 50 of a list now ending at row 39 becomes 39. A current
        // header cell needs no new place.
        if (p.Zeile >= 2)
            setZelle(aktuell >= 0 ? aktuell + 2 : std::min(p.Zeile, std::max(2, Rows() - 1)), m_col);
        if (oben >= 0)
            setTopRow(oben + 2);
        else if (aktuell >= 0)
            setTopRow(std::max(2, aktuell + 2 - p.Abstand));
    });
    // The rows before those read around a reservation came in above them
    // (their place is counted): the current row and the top row move with
    // their reservations.
    connect(modell, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        const int n = last - first + 1;
        // Rows added at the end move nothing, and rows coming into an empty list have none below
        // them to move. With 300 rows inserted above 78, rowCount() is already 378 here, and row
        // 30 becomes 330.
        if (first != 0 || n >= m_modell->rowCount())
            return;
        const int oben = TopRow();
        // Set directly and without SelChange: the reservation is the same, and the view's current
        // index moves with the insertion by itself.
        if (m_row >= 2)
            m_row += n;
        setTopRow(oben + n);
    });
    // A count that came out below the first page read.
    connect(modell, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (m_row >= Rows())
            m_row = Rows() > 2 ? Rows() - 1 : (m_row >= 2 ? 2 : m_row);
    });
}

void ListenRaster::paintEvent(QPaintEvent* e)
{
    QTableView::paintEvent(e);
    if (m_modell)
        m_modell->ZaehlenAnstossen();
}

int ListenRaster::Rows() const
{
    return (m_modell ? m_modell->rowCount() : 0) + 2;
}

void ListenRaster::setZelle(int r, int c)
{
    // Not limited upwards: a row past the end is kept in m_row, only without a cell selected in
    // the view.
    m_row = std::max(0, r);
    m_col = std::clamp(c, 0, kSpalten - 1);
    // Keeps currentChanged from setting the cell again and sending a second SelChange; the one
    // below is sent even when the cell did not change.
    m_setzend = true;
    if (m_modell && m_row >= 2 && m_row < Rows() && m_col >= 1) {
        const QModelIndex i = m_modell->index(m_row - 2, m_col - 1);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    } else if (selectionModel()) {
        // A header cell, column 0 or a row past the end has no model index, so the view holds no
        // current cell and m_row and m_col alone tell it.
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_setzend = false;
    m_kopf->viewport()->update();
    emit SelChange();
}

void ListenRaster::kopfGedrueckt(int r, int c)
{
    // The cell comes before the focus: focusInEvent looks at m_row to decide whether the view may
    // choose a cell of its own.
    setZelle(r, c);
    setFocus();
}

void ListenRaster::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base class is called for the grid's own changes too, as it does the scrolling and
    // repainting; only the taking over into m_row and m_col is left out.
    QTableView::currentChanged(current, previous);
    if (m_setzend || !current.isValid())
        return;
    m_row = current.row() + 2;
    m_col = current.column() + 1;
    m_kopf->viewport()->update();
    emit SelChange();
}

int ListenRaster::TopRow() const
{
    return verticalScrollBar()->value() + 2;
}

void ListenRaster::setTopRow(int r)
{
    // Brings the scroll bar's range up to the present number of rows first; setValue would
    // otherwise cut the row off at the old range, for instance right after rows came in above.
    const_cast<ListenRaster*>(this)->updateGeometries();
    verticalScrollBar()->setValue(std::max(0, r - 2));
}

QString ListenRaster::TextMatrix(int r, int c) const
{
    if (c < 0 || c >= kSpalten)
        return QString();
    if (r == 0)
        return m_titel.at(c);
    if (r == 1)
        return m_filter.at(c);
    if (!m_modell || c == 0)
        return QString();
    // May wait for a read when the row's page is not held, so it is not for painting rows; the
    // header and the corner ask only for rows 0 and 1.
    return m_modell->Text(r - 2, c);
}

void ListenRaster::setTextMatrix(int r, int c, const QString& text)
{
    // Only the captions and filters can be set; texts of reservations come from the model.
    if (c < 0 || c >= kSpalten || r < 0 || r > 1)
        return;
    (r == 0 ? m_titel : m_filter)[c] = text;
    if (c == 0)
        m_ecke->update();
    else
        m_kopf->viewport()->update();
}

void ListenRaster::setColWidth(int c, int twips)
{
    if (c < 0 || c >= kSpalten)
        return;
    m_breiten[c] = std::max(0, twips);
    if (c == 0)
        verticalHeader()->setFixedWidth(twipsToPixelsX(m_breiten[0]));
    else
        breiteAnwenden(c);
}

void ListenRaster::breiteAnwenden(int c)
{
    if (!m_modell || c < 1 || c >= kSpalten)
        return;
    m_setzend = true;
    const int tw = m_breiten.at(c);
    // 0 hides the column, while a width above 0 but below a pixel still shows as one pixel.
    if (tw <= 0) {
        m_kopf->hideSection(c - 1);
    } else {
        m_kopf->showSection(c - 1);
        // Comes after showSection, which brings back the size the section had before it was
        // hidden.
        m_kopf->resizeSection(c - 1, std::max(1, twipsToPixelsX(tw)));
    }
    m_setzend = false;
}

void ListenRaster::setCellBackColor(const QColor& farbe)
{
    m_farbe = farbe;
    QPalette p = palette();
    // The view paints its selected cell in the highlight colour, so this is the current cell's
    // background; setting both groups keeps it when the window is not active.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, farbe);
        p.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    setPalette(p);
}

void ListenRaster::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        // The base class does not see the press, so a right click on the rows leaves the current
        // cell where it is, unlike one on the header.
        emit RechteMaustaste(e->globalPosition().toPoint());
        return;
    }
    QTableView::mousePressEvent(e);
}

void ListenRaster::mouseMoveEvent(QMouseEvent* e)
{
    emit MausBewegt();
    QTableView::mouseMoveEvent(e);
}

void ListenRaster::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

void ListenRaster::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    const bool steuer = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool zeichen = !steuer && !e->text().isEmpty() && e->text().at(0).isPrint();
    // Return, Enter, Backspace and Tab have no printable text and are named by key. Arrows and the
    // other keys stay with the view.
    if (zeichen || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Backspace || k == Qt::Key_Tab) {
        // The event is passed by pointer and lives only during this call, so a receiver has to
        // handle it at once.
        emit Taste(e);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void ListenRaster::focusInEvent(QFocusEvent* e)
{
    if (m_row >= 2 || !selectionModel()) {
        QTableView::focusInEvent(e);
        return;
    }
    // A header's caption or filter cell is current (a right click on the
    // header makes it so, for the menu's column commands): the view's own
    // choice of a cell is taken back.
    m_setzend = true;
    // Without m_setzend, currentChanged would put the cell chosen here into m_row and lose the
    // header cell.
    QTableView::focusInEvent(e);
    if (currentIndex().isValid()) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_setzend = false;
}

void ListenRaster::updateGeometries()
{
    QTableView::updateGeometries();
    // The base class can call this while the constructor is still setting up the headers, before
    // the corner exists.
    if (m_ecke) {
        const int f = frameWidth();
        // Fills the place where the two headers meet and follows their sizes, so a new width of
        // column 0 moves it along.
        m_ecke->setGeometry(f, f, verticalHeader()->width(), horizontalHeader()->height());
        m_ecke->raise();
    }
}

} // namespace kv
