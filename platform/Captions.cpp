/*
 * Measures the captions of a window's widgets against the space they have, and changes text,
 * geometry or font where a caption is cut. FitCaptions first joins broken words, resets text boxes
 * and widens grid columns, then clips and grows the caption widgets one after the other.
 * neededSize is the common measure: CaptionFits compares it with the visible size, and grow and
 * CutCaptions both rely on that answer. An invalid size from it means "nothing to check"
 * throughout. The grid functions measure headers and cells separately, as these are not widgets of
 * their own.
 */
#include "platform/Captions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTextDocument>

namespace kv {

namespace {

constexpr QChar kSoftHyphen(0x00AD);
// Marks a widget the pass has handled.
constexpr const char* kGesehen = "kvCaptionFitted";
// A glyph may reach a pixel or two past a box and still read whole.
constexpr int kSpiel = 2;

// The text as drawn: '&' mnemonics resolved, soft hyphens (invisible
// within a line) left out.
QString shownText(const QString& caption)
{
    // "&Speichern" becomes "Speichern" and "A && B" becomes "A & B": the character after '&' is
    // taken over unread. An '&' at the very end has no successor and stays.
    QString t;
    t.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == u'&' && i + 1 < caption.size()) {
            t += caption.at(++i);
            continue;
        }
        if (c != kSoftHyphen)
            t += c;
    }
    return t;
}

QSize textSize(const QFontMetrics& fm, const QString& caption)
{
    // Line breaks in the caption count: the width is that of the longest line, the height the
    // number of lines times the font height. An empty caption still counts as one line.
    const QStringList zeilen = shownText(caption).split(u'\n');
    int breite = 0;
    for (const QString& z : zeilen)
        breite = qMax(breite, fm.horizontalAdvance(z));
    return {breite, int(zeilen.size()) * fm.height()};
}

// The widest piece a wrapping label cannot break: a word, or the part of a
// word up to a soft hyphen (with the hyphen it then shows).
int widestUnbreakable(const QFontMetrics& fm, const QString& caption)
{
    int breite = 0;
    const QString hyphen = QStringLiteral("-");
    for (const QString& wort : caption.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // "Bestä", soft hyphen, "tigung" is measured as "Bestä-" and "tigung". The last part of a
        // word gets no hyphen, since no break follows it.
        const QStringList teile = wort.split(kSoftHyphen);
        for (qsizetype i = 0; i < teile.size(); ++i)
            breite = qMax(breite, fm.horizontalAdvance(shownText(teile.at(i)) + (i + 1 < teile.size() ? hyphen : QString())));
    }
    return breite;
}

bool isRichText(const QLabel& l)
{
    // Rich text is left out of the measuring, because font metrics would count its tags as visible
    // characters.
    return l.textFormat() == Qt::RichText
           || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()));
}

// The size a caption widget needs for its whole text; an invalid size when
// it has no caption or is not such a widget.
QSize neededSize(const QWidget& w)
{
    // An unset property reads as false, so only widgets marked on purpose are skipped. The empty
    // QSize returned here is invalid, which callers test with isValid().
    if (w.property(kCaptionFixed).toBool())
        return {};
    const QFontMetrics fm = w.fontMetrics();
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        if (l->text().isEmpty() || isRichText(*l))
            return {};
        // Margin and frame count on both sides, the indent once. Qt's default indent is negative
        // and must not make the caption narrower, hence the lower bound of 0.
        const int rand = 2 * (l->margin() + l->frameWidth()) + qMax(0, l->indent());
        if (l->wordWrap()) {
            // A wrapping label needs only the width of its longest unbreakable piece. Its height
            // depends on the width, so it is asked for at the present width, or at that piece's
            // width if the label is narrower.
            const int breite = widestUnbreakable(fm, l->text()) + rand;
            return {breite, l->heightForWidth(qMax(w.width(), breite))};
        }
        return textSize(fm, l->text()) + QSize(rand, 2 * (l->margin() + l->frameWidth()));
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
        if (g->title().isEmpty())
            return {};
        // Eight pixels on each side of the title, plus the check mark and a gap if the box has
        // one. The height of 0 means that only the width can fail the test.
        const int rand = 2 * 8 + (g->isCheckable() ? w.style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4 : 0);
        return {textSize(fm, g->title()).width() + rand, 0};
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) {
        if (b->text().isEmpty())
            return {};
        // The size hint includes the indicator and its spacing. The height is that of the text
        // alone, so a box placed lower than the style would like does not count as cut.
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b))
            return {b->sizeHint().width(), textSize(fm, b->text()).height()};
        if (qobject_cast<const QPushButton*>(b)) {
            // The style's margins around a text (measured on a text wide
            // enough that no minimum button width applies).
            QStyleOptionButton opt;
            opt.initFrom(b);
            const QSize t = textSize(fm, b->text());
            const int probe = 400;
            // If the style returns 424 for a content width of 400, the margins are 24, and a text
            // of 70 pixels needs a button 94 wide.
            const int rand = w.style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(probe, t.height()), b).width()
                             - probe;
            return {t.width() + rand, t.height() + 4};
        }
    }
    // Other widgets, and other kinds of button, have no measure here and therefore always count as
    // fitting.
    return {};
}

bool inLayout(const QWidget& w)
{
    const QWidget* eltern = w.parentWidget();
    // indexOf gives -1 for a widget the layout does not hold; such a widget keeps its own geometry
    // and may be resized.
    return eltern && eltern->layout() && eltern->layout()->indexOf(&w) >= 0;
}

// True when the rectangle stays inside the parent and meets no other shown
// child of it.
bool roomFor(const QWidget& w, const QRect& r)
{
    const QWidget* eltern = w.parentWidget();
    if (!eltern || !eltern->contentsRect().contains(r))
        return false;
    for (const QObject* o : eltern->children()) {
        const auto* s = qobject_cast<const QWidget*>(o);
        // isHidden() asks for the sibling's own state, so siblings count even while their window
        // is not on the screen. isVisible() would be false for all of them then.
        if (!s || s == &w || s->isWindow() || s->isHidden())
            continue;
        // A sibling that already overlaps the widget is no obstacle, otherwise a caption lying on
        // a frame could never grow. With the widget at 0 to 50 and a wish for 120, a sibling
        // starting at 80 blocks, one starting at 40 does not.
        if (s->geometry().intersects(r) && !s->geometry().intersects(w.geometry()))
            return false;
    }
    return true;
}

// The widest the widget may get to the right: up to the first shown
// sibling beside it, or the parent's edge.
int freeRight(const QWidget& w)
{
    const QWidget* eltern = w.parentWidget();
    if (!eltern)
        return w.x() + w.width();
    // The limit is the first x that is no longer free, one past QRect::right(), so that limit
    // minus x() is a width.
    int grenze = eltern->contentsRect().right() + 1;
    const QRect g = w.geometry();
    for (const QObject* o : eltern->children()) {
        const auto* s = qobject_cast<const QWidget*>(o);
        if (!s || s == &w || s->isWindow() || s->isHidden())
            continue;
        const QRect r = s->geometry();
        // Only siblings that share some height with the widget and begin at its right edge or
        // beyond can limit it; overlapping ones are passed over as in roomFor.
        if (r.intersects(g) || r.bottom() < g.top() || r.top() > g.bottom() || r.left() < g.right())
            continue;
        grenze = qMin(grenze, r.left());
    }
    return grenze;
}

// A caption that reaches under a shown sibling to its right is cut there:
// its width ends where that sibling begins, so that the checks below see
// what a user sees.
void clipAtNeighbours(QWidget& w)
{
    const QWidget* eltern = w.parentWidget();
    if (!eltern || inLayout(w) || !neededSize(w).isValid())
        return;
    const QRect g = w.geometry();
    int rechts = g.right() + 1;
    for (const QObject* o : eltern->children()) {
        const auto* s = qobject_cast<const QWidget*>(o);
        if (!s || s == &w || s->isWindow() || s->isHidden())
            continue;
        const QRect r = s->geometry();
        // With the caption at x 10 and 100 wide, a sibling starting at 80 leaves a width of 70.
        // The sibling must start further right than the caption, so at least one pixel remains.
        if (r.intersects(g) && r.left() > g.left())
            rechts = qMin(rechts, r.left());
    }
    if (rechts <= g.right())
        w.resize(rechts - g.left(), g.height());
}

// Grows a cut caption widget into free room: wider, else (a label) wrapped
// and taller; what still does not fit gets a smaller font, down to three
// quarters of its own.
void grow(QWidget& w)
{
    if (inLayout(w) || CaptionFits(w))
        return;
    const QSize noetig = neededSize(w);
    if (!noetig.isValid())
        return;
    const QRect alt = w.geometry();
    // Never smaller than now in either direction: a label that is wide enough but too low only
    // gains height.
    const QRect breiter(alt.topLeft(), QSize(qMax(alt.width(), noetig.width()), qMax(alt.height(), noetig.height())));
    if (roomFor(w, breiter)) {
        w.setGeometry(breiter);
        return;
    }
    auto* l = qobject_cast<QLabel*>(&w);
    if (l && !isRichText(*l)) {
        const bool umbruch = l->wordWrap();
        // Wrapping has to be on before heightForWidth is asked, or it would not give the wrapped
        // height. The old setting comes back below if the wrapped form finds no room.
        l->setWordWrap(true);
        const QFontMetrics fm = l->fontMetrics();
        const int rand = 2 * (l->margin() + l->frameWidth()) + qMax(0, l->indent());
        const int wort = widestUnbreakable(fm, l->text()) + rand;
        // Only as wide as the longest piece demands: a label 60 wide with a piece of 90 and a full
        // text of 200 becomes 90 wide and gains lines instead.
        const int breite = qMax(alt.width(), qMin(breiter.width(), wort));
        const QRect umbrochen(alt.topLeft(), QSize(breite, qMax(alt.height(), l->heightForWidth(breite))));
        if (wort <= breite + kSpiel && roomFor(w, umbrochen)) {
            l->setGeometry(umbrochen);
            return;
        }
        l->setWordWrap(umbruch);
    }
    if (qobject_cast<QGroupBox*>(&w))
        return; // its font would pass to every control inside
    // As wide as the free room allows, then a smaller font.
    const int rechts = freeRight(w);
    if (rechts > alt.x() + alt.width())
        w.resize(qMin(rechts - alt.x(), noetig.width()), alt.height());
    QFont f = w.font();
    const double eigen = f.pointSizeF();
    // A font set in pixels reports -1 as its point size and is left as it is.
    if (eigen <= 0)
        return;
    // Half-point steps, ending at the first size that fits: 8 points may go down to 6, 9 points to
    // 7. The 0.01 keeps rounding from losing the last step. If none fits, the smallest size tried
    // remains.
    for (double pt = eigen - 0.5; pt >= eigen * 0.75 - 0.01 && !CaptionFits(w); pt -= 0.5) {
        f.setPointSizeF(pt);
        w.setFont(f);
    }
}

// Text is set only when joining changed it. Rich text is passed over, since the pattern could
// match inside its markup.
void joinCaption(QWidget& w)
{
    if (auto* l = qobject_cast<QLabel*>(&w)) {
        if (!isRichText(*l)) {
            const QString t = JoinBrokenWords(l->text());
            if (t != l->text())
                l->setText(t);
        }
    } else if (auto* g = qobject_cast<QGroupBox*>(&w)) {
        const QString t = JoinBrokenWords(g->title());
        if (t != g->title())
            g->setTitle(t);
    } else if (auto* b = qobject_cast<QAbstractButton*>(&w)) {
        const QString t = JoinBrokenWords(b->text());
        if (t != b->text())
            b->setText(t);
    }
}

// A text box without focus shows the start of its text.
void showFromStart(QLineEdit& e)
{
    if (!e.hasFocus())
        e.setCursorPosition(0);
    // setText moves the cursor to the end, which would scroll a long text to its tail, so each
    // change sets it back. While the user types the box has focus and the cursor is left alone.
    QObject::connect(&e, &QLineEdit::textChanged, &e, [p = QPointer<QLineEdit>(&e)] {
        if (p && !p->hasFocus())
            p->setCursorPosition(0);
    });
}

void widenColumns(QTableView& t)
{
    QHeaderView* h = t.horizontalHeader();
    if (!h || !t.model())
        return;
    for (int s = 0; s < h->count(); ++s) {
        // A section hidden or set to width 0 is closed on purpose and must not reappear.
        if (h->isSectionHidden(s) || h->sectionSize(s) <= 0)
            continue;
        // In the other modes the header works out the widths itself and would not keep one set
        // here.
        if (h->sectionResizeMode(s) != QHeaderView::Interactive && h->sectionResizeMode(s) != QHeaderView::Fixed)
            continue;
        const int noetig = HeaderTextWidth(*h, s);
        if (h->sectionSize(s) < noetig)
            h->resizeSection(s, noetig);
    }
}

class CaptionFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            // Child widgets get show events too; one pass from the window covers them all.
            if (w->isWindow())
                FitCaptions(*w);
        }
        // The event is only observed: returning true would keep it from the window.
        return false;
    }
};

} // namespace

QString JoinBrokenWords(const QString& caption)
{
    // Matches a letter, hyphen, blank and then a small letter, with or without a mnemonic '&'
    // before it. "Ein- Ausgang" stays because of the capital. The word boundary limits the
    // exceptions to whole words, so a remainder that merely begins with "und" is still joined.
    static const QRegularExpression bruch(
        QStringLiteral("(\\p{L})- (?!(?:und|oder|bis|bzw|sowie)\\b)(&?\\p{Ll})"));
    QString t = caption;
    t.replace(bruch, QStringLiteral("\\1") + kSoftHyphen + QStringLiteral("\\2"));
    return t;
}

int HeaderTextWidth(const QHeaderView& header, int section)
{
    const QString text = header.model()
                             ? header.model()->headerData(section, header.orientation(), Qt::DisplayRole).toString()
                             : QString();
    QStyleOptionHeader opt;
    opt.initFrom(&header);
    opt.section = section;
    opt.text = text;
    // Example: a text of 60 with a header margin of 4 and a sort mark of 12 gives 60 + 8 + (12 +
    // 8) + 4 = 92.
    const int rand = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, &header);
    const int pfeil = header.isSortIndicatorShown()
                          ? header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, &opt, &header) + rand
                          : 0;
    // The header draws the sections of selected cells in bold.
    QFont schrift = header.font();
    // A font from the model replaces the header's own; bold is applied afterwards so that it holds
    // for either.
    const QVariant eigene = header.model() ? header.model()->headerData(section, header.orientation(), Qt::FontRole)
                                           : QVariant();
    if (eigene.canConvert<QFont>())
        schrift = eigene.value<QFont>();
    if (header.highlightSections())
        schrift.setBold(true);
    return QFontMetrics(schrift).horizontalAdvance(text) + rand + pfeil + 4;
}

int ColumnWidthAtLeastHeader(const QTableView& grid, int column, int pixels)
{
    // A default of 0 means a closed column and is handed back unchanged.
    if (pixels <= 0 || !grid.horizontalHeader())
        return pixels;
    return qMax(pixels, HeaderTextWidth(*grid.horizontalHeader(), column));
}

int ColumnContentWidth(const QTableView& grid, int column)
{
    // The view's own measure: the delegate's size of each cell, margins
    // and the item's font included.
    const QAbstractItemView& view = grid;
    // Called through the base class because QTableView declares its override protected; the
    // virtual call still reaches it. Without a model the hint is -1, which becomes 0.
    return qMax(0, view.sizeHintForColumn(column));
}

int ColumnWidthAtLeastContent(const QTableView& grid, int column, int pixels)
{
    if (pixels <= 0)
        return pixels;
    const int kopf = ColumnWidthAtLeastHeader(grid, column, pixels);
    // The limit applies to cell text only. With a default of 80 and a header of 100, cells of 300
    // give 240; a header of 260 would give 260.
    return qMax(kopf, qMin(ColumnContentWidth(grid, column), 3 * pixels));
}

QStringList CutCells(const QTableView& grid)
{
    QStringList cut;
    const QAbstractItemModel* m = grid.model();
    if (!m)
        return cut;
    // The text margin the item views draw on either side of a cell's text.
    const int rand = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grid.isColumnHidden(c) || grid.columnWidth(c) <= 0)
            continue;
        // Every row of the model is measured, including those scrolled out of view, so the cost
        // grows with the size of the model.
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, c);
            const QString text = i.data(Qt::DisplayRole).toString();
            const QVariant eigene = i.data(Qt::FontRole);
            const QFont schrift = eigene.canConvert<QFont>() ? eigene.value<QFont>() : grid.font();
            if (QFontMetrics(schrift).horizontalAdvance(text) + rand > grid.columnWidth(c))
                cut << m->headerData(c, Qt::Horizontal).toString() + QStringLiteral(": ") + text;
        }
    }
    return cut;
}

bool CaptionFits(const QWidget& w)
{
    const QSize noetig = neededSize(w);
    if (!noetig.isValid())
        return true;
    // A shown sibling over the right part of the caption hides that part.
    int breite = w.width();
    // Group boxes are exempt: siblings lying on the box's area would otherwise count as covering
    // its title.
    if (const QWidget* eltern = w.parentWidget(); eltern && !qobject_cast<const QGroupBox*>(&w)) {
        const QRect g = w.geometry();
        for (const QObject* o : eltern->children()) {
            const auto* s = qobject_cast<const QWidget*>(o);
            if (s && s != &w && !s->isWindow() && !s->isHidden() && s->geometry().intersects(g)
                && s->geometry().left() > g.left())
                breite = qMin(breite, s->geometry().left() - g.left());
        }
    }
    // neededSize took the height at the full width. If a sibling covers part of the label, fewer
    // letters fit on a line, so the height is asked for again at the visible width.
    if (const auto* l = qobject_cast<const QLabel*>(&w); l && l->wordWrap())
        return noetig.width() <= breite + kSpiel && l->heightForWidth(breite) <= w.height() + kSpiel;
    // With two pixels of tolerance, a caption of 102 fits a width of 100 and one of 103 does not.
    return noetig.width() <= breite + kSpiel && noetig.height() <= w.height() + kSpiel;
}

QStringList CutCaptions(const QWidget& window)
{
    QStringList cut;
    auto name = [](const QWidget& w, const QString& text) {
        return (w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName())
               + QStringLiteral(": ") + shownText(text);
    };
    const QList<QWidget*> alle = window.findChildren<QWidget*>();
    for (const QWidget* w : alle) {
        // isVisibleTo asks whether the widget would show if the window did, so a window can be
        // checked without being on the screen.
        if (!w->isVisibleTo(&window) || w->width() <= 0)
            continue;
        if (!CaptionFits(*w)) {
            QString text;
            if (const auto* l = qobject_cast<const QLabel*>(w))
                text = l->text();
            else if (const auto* g = qobject_cast<const QGroupBox*>(w))
                text = g->title();
            else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
                text = b->text();
            cut << name(*w, text);
        }
        if (const auto* t = qobject_cast<const QTableView*>(w); t && t->model()) {
            const QHeaderView* h = t->horizontalHeader();
            for (int s = 0; h && s < h->count(); ++s)
                if (!h->isSectionHidden(s) && h->sectionSize(s) > 0
                    && h->sectionSize(s) + kSpiel < HeaderTextWidth(*h, s))
                    cut << name(*w, t->model()->headerData(s, Qt::Horizontal).toString());
        }
    }
    return cut;
}

void FitCaptions(QWidget& window)
{
    QList<QWidget*> alle = window.findChildren<QWidget*>();
    alle.prepend(&window);
    for (QWidget* w : alle) {
        // Being set at all is the mark, whatever the value. It keeps a second show from connecting
        // the text boxes again.
        if (w->property(kGesehen).isValid())
            continue;
        w->setProperty(kGesehen, true);
        joinCaption(*w);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            showFromStart(*e);
        if (auto* t = qobject_cast<QTableView*>(w))
            widenColumns(*t);
    }
    for (QWidget* w : alle) {
        if (w == &window || !neededSize(*w).isValid())
            continue;
        // Clipping comes before growing: afterwards the covering sibling no longer overlaps and
        // counts as an obstacle in roomFor. A group box is not clipped, as that would shrink its
        // frame. Widgets grow in list order, so an earlier one takes the room first.
        if (!qobject_cast<QGroupBox*>(w))
            clipAtNeighbours(*w);
        grow(*w);
    }
}

void InstallCaptionFitting()
{
    static CaptionFilter* filter = nullptr;
    // A second call changes nothing. A call before the application exists leaves the pointer null,
    // so a later one can still install the filter.
    if (filter || !qApp)
        return;
    filter = new CaptionFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace kv
