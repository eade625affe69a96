#pragma once
// The grid of the reservation list window: a table view over the list model
// with the layout of the list's fixed rows and column. Row 0 holds the
// captions and row 1 the filter row, both drawn by the view's two-line
// heading so that they stay on top while the reservations (rows 2 on)
// scroll; column 0 is the fixed column (800 twips), whose two top cells show
// the count and "Filter". Rows and columns are counted as the list counts
// them: grid row r >= 2 is model row r - 2, grid column k is model column
// k - 1. Widths are kept in twips; 0 hides a column.
#include <QColor>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

namespace kv {

class ListenModell;
class ListenRaster;

// The two-line heading: captions (row 0) over the filter texts (row 1).
class ListenKopf : public QHeaderView {
    Q_OBJECT
public:
    explicit ListenKopf(ListenRaster* raster);
    QSize sizeHint() const override;

protected:
    // A caption cut by its column's width shows whole as tool tip.
    bool event(QEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    ListenRaster* m_raster;
};

class ListenRaster : public QTableView {
    Q_OBJECT
public:
    // The mark of the current data cell (a light green).
    static constexpr unsigned Markierungsfarbe = 0xADFF95;

    explicit ListenRaster(QWidget* parent = nullptr);
    void setModell(ListenModell* modell);

    // The current cell.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    // Moves the current cell (any row 0 .. Rows() - 1, column 0 .. 31); a
    // data cell is selected, a cell of the fixed rows only remembered.
    void setZelle(int r, int c);
    // Rows of the grid: the two fixed rows and the reservations.
    int Rows() const;
    // The first data row shown (2 when the list is empty); setting scrolls.
    int TopRow() const;
    void setTopRow(int r);

    // Texts of the cells: rows 0 and 1 are the grid's own, the others come
    // from the model (read only).
    QString TextMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);
    // Filter texts of columns 1 to 28.
    QStringList Filtertexte() const { return m_filter.mid(1, 28); }

    // Column widths in twips (0: hidden).
    int ColWidth(int c) const { return c >= 0 && c < m_breiten.size() ? m_breiten.at(c) : 0; }
    void setColWidth(int c, int twips);

    // Back colour of the current data cell (the mark, or white).
    QColor CellBackColor() const { return m_farbe; }
    void setCellBackColor(const QColor& farbe);

signals:
    // The current cell changed (by the user or by setZelle).
    void SelChange();
    // The right button went down over the grid (the current cell stays).
    void RechteMaustaste(const QPoint& global);
    void MausBewegt();
    void DblClick();
    // A typed character, Enter, Backspace or Tab: the grid itself never
    // takes them (they go to the filter row). The handler accepts the event.
    void Taste(QKeyEvent* e);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The view makes its first cell current when it gets the focus without
    // a current index; a current cell of the fixed rows stays current.
    void focusInEvent(QFocusEvent* e) override;
    void updateGeometries() override;
    // After the rows are drawn, the model may count the rest.
    void paintEvent(QPaintEvent* e) override;

private:
    friend class ListenKopf;
    void breiteAnwenden(int c);
    void kopfGedrueckt(int r, int c);

    ListenModell* m_modell = nullptr;
    ListenKopf* m_kopf = nullptr;
    QWidget* m_ecke = nullptr;
    QStringList m_titel;    // row 0, columns 0..31
    QStringList m_filter;   // row 1, columns 0..31
    QList<int> m_breiten;   // twips, columns 0..31
    // Where the user was when the model began to read the list anew: the
    // reservations of the current row and the top row, the rows between
    // them, and the current row.
    struct Platz {
        qint32 Aktuell = 0;
        qint32 Oben = 0;
        int Abstand = 0;
        int Zeile = 0;
    };
    Platz m_platz;
    int m_row = 2;
    int m_col = 1;
    bool m_setzend = false;
    QColor m_farbe = Qt::white;
};

} // namespace kv
