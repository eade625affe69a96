/*
 * Wraps a table widget as a read-only, single-row list whose columns come from a fixed
 * description. Leeren sets up headings and row count, Zeile then fills the rows, and one of the
 * two width methods follows, depending on whether there are rows to measure. Clicks, keys, focus
 * and mouse movement are turned into signals, partly through Qt connections and partly through the
 * event filter, so the owning window reacts without touching the table.
 */
#include "invoices/Kontoliste.h"

#include "common/Spalten.h"
#include "platform/Captions.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <utility>

namespace kv {

// The window is kept as a reference and must outlive this object; its object name is the key for
// fetching column widths. Table and wrapper both belong to the parent widget.
Kontoliste::Kontoliste(QWidget& fenster, QWidget* eltern, const QString& name, QList<Spalte> spalten,
                       QString hilfe)
    : QObject(eltern)
    , m_fenster(fenster)
    , m_spalten(std::move(spalten))
    , m_hilfe(std::move(hilfe))
{
    m_t = new QTableWidget(eltern);
    m_t->setObjectName(name);
    m_t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_t->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_t->setSelectionMode(QAbstractItemView::SingleSelection);
    m_t->verticalHeader()->hide();
    m_t->horizontalHeader()->setSectionsClickable(true);
    m_t->horizontalHeader()->setHighlightSections(false);
    m_t->setMouseTracking(true);
    m_t->viewport()->setMouseTracking(true);
    m_t->setWordWrap(false);
    // The lists' column widths are given in twips for the small grid font.
    m_t->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8));
    m_t->verticalHeader()->setDefaultSectionSize(18);

    // Mouse presses in the cells arrive at the viewport, keys and focus at the table itself, so
    // one filter on the table alone would not see them all.
    for (QObject* o : std::initializer_list<QObject*>{m_t, m_t->viewport(), m_t->horizontalHeader()})
        o->installEventFilter(this);
    QHeaderView* kopf = m_t->horizontalHeader();
    connect(kopf, &QHeaderView::sectionPressed, this, &Kontoliste::KopfGedrueckt);
    connect(kopf, &QHeaderView::sectionClicked, this, [this](int) { emit KopfLosgelassen(); });
    connect(m_t, &QTableWidget::itemSelectionChanged, this, &Kontoliste::AuswahlGeaendert);
    connect(m_t, &QTableWidget::cellDoubleClicked, this, [this](int, int) { emit Oeffnen(); });
}

// clear() drops the headings along with the cells, so they are set again each time. The n rows
// stay without items until Zeile fills them.
void Kontoliste::Leeren(int n)
{
    m_t->clear();
    m_t->setColumnCount(int(m_spalten.size()));
    QStringList koepfe;
    for (const Spalte& s : std::as_const(m_spalten))
        koepfe << s.Kopf;
    m_t->setHorizontalHeaderLabels(koepfe);
    m_t->setRowCount(n);
}

void Kontoliste::Zeile(int i, const QStringList& werte, const QColor& grund)
{
    for (int s = 0; s < werte.size(); ++s) {
        auto* z = new QTableWidgetItem(werte.at(s));
        // The bounds check allows more values than described columns; a surplus value is treated
        // as left-aligned.
        const bool rechts = s < m_spalten.size() && m_spalten.at(s).Rechts;
        z->setTextAlignment(rechts ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        if (grund.isValid())
            z->setBackground(grund);
        // The table takes ownership of the item and deletes the one it replaces.
        m_t->setItem(i, s, z);
    }
}

void Kontoliste::BreitenAnwenden()
{
    clsSpalten& speicher = SpaltenGlobal();
    // Has to come before the list is read: the reference below points into the shared object, not
    // to a copy made for this table.
    speicher.BreitenAbrufen(m_fenster.objectName(), *m_t);
    const QStringList& liste = speicher.SpaltenbreitenListe;
    // The stored list needs more entries than there are columns: with 5 columns, 6 entries are
    // used, while 5 or fewer make every column fall back to its built-in width.
    const bool gespeichert = liste.size() > m_t->columnCount();
    for (int s = 0; s < m_t->columnCount(); ++s) {
        const Spalte& sp = m_spalten.at(s);
        if (sp.Art == Sicht::Verborgen)
            m_t->setColumnWidth(s, 0);
        else
            // A stored width too (kept from rows with shorter texts, or from
            // another font) shows the rows' texts whole, up to three times
            // its size; a column stored as 0 stays hidden.
            m_t->setColumnWidth(s, ColumnWidthAtLeastContent(
                                       *m_t, s, twipsToPixelsX(gespeichert ? liste.at(s).toInt() : sp.Twips)));
    }
}

void Kontoliste::BreitenOhneZeilen()
{
    // Stricter than BreitenAnwenden: every column not marked Sichtbar is hidden here, not just the
    // Verborgen ones. The others keep their current width or grow to fit the heading.
    for (int s = 0; s < m_t->columnCount(); ++s)
        m_t->setColumnWidth(s, m_spalten.at(s).Art != Sicht::Sichtbar
                                   ? 0
                                   : ColumnWidthAtLeastHeader(*m_t, s, m_t->columnWidth(s)));
}

void Kontoliste::BreitenSpeichern()
{
    // An empty list is not saved, so widths fitted to headings alone do not replace those kept
    // from real rows.
    if (m_t->rowCount() > 0)
        SpaltenGlobal().BreitenSpeichern(m_fenster, *m_t);
}

void Kontoliste::Waehlen(int zeile, bool rollen)
{
    m_t->setCurrentCell(zeile, 0);
    m_t->selectRow(zeile);
    // With the bar counting in rows, row 5 gives 4, leaving one row visible above the selection
    // when the list is long enough. Row 0 does not move the bar.
    if (rollen && zeile > 0)
        m_t->verticalScrollBar()->setValue(zeile - 1);
}

bool Kontoliste::eventFilter(QObject* obj, QEvent* ev)
{
    switch (ev->type()) {
    case QEvent::MouseMove: {
        // Viewport positions start below the header, so its height is added: y 10 under a 20 pixel
        // header is reported as 30, converted to twips.
        const int kopf = obj == m_t->horizontalHeader() ? 0 : m_t->horizontalHeader()->height();
        emit MausBewegt(pixelsToTwipsY(static_cast<QMouseEvent*>(ev)->position().toPoint().y() + kopf));
        break;
    }
    case QEvent::MouseButtonPress:
        if (obj == m_t->viewport())
            emit ZeileGedrueckt();
        break;
    case QEvent::FocusIn:
        if (obj == m_t)
            emit Fokus();
        break;
    case QEvent::KeyPress:
        if (obj == m_t) {
            const int taste = static_cast<QKeyEvent*>(ev)->key();
            if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
                emit Oeffnen();
                // Consumes the key so that the table does not handle Return as well; the other
                // cases only observe and pass the event on.
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(obj, ev);
}

} // namespace kv
