#pragma once
// Captions sized for Windows fonts must stay whole at the Linux default font.
// The forms place their controls in twips for the fonts they were drawn with;
// here one pass over a window, run when it is first shown, makes what the
// form's geometry cuts readable:
//
// - a word the form broke with a hyphen and a blank ("Bestä- tigung") is
//   joined with a soft hyphen, which shows its hyphen only at a line end;
// - a label, button, check box or option that is too small for its caption
//   grows to the right or downwards into free room of its parent (a label may
//   also wrap onto a second line there);
// - a text box shows its text from the start while it has no focus;
// - a grid column narrower than its header grows to the header's width.
//
// Widgets placed by a layout are left to it. The checks are plain functions,
// so tests can walk a window and name every caption that is still cut.
#include <QString>
#include <QStringList>

class QHeaderView;
class QTableView;
class QWidget;

namespace kv {

// A widget with this property set draws its caption its own way: the pass
// and the checks leave it alone.
inline constexpr char kCaptionFixed[] = "kvCaptionFixed";

// The caption with every break "Wort- teil" inside a word joined by a soft
// hyphen ("Wort\u00ADteil"). A hyphen before "und", "oder", "bis", "bzw." or
// "sowie" stays as it is ("An- und Abreise").
QString JoinBrokenWords(const QString& caption);

// Width in pixels that shows a column's header text whole (text, sort mark
// room and the header's margins).
int HeaderTextWidth(const QHeaderView& header, int section);
// A column's width from a default: at least the header's text width.
int ColumnWidthAtLeastHeader(const QTableView& grid, int column, int pixels);
// Width in pixels that shows the widest cell text of a column whole (as the
// view draws it, with its font and margins); 0 for a column without rows.
int ColumnContentWidth(const QTableView& grid, int column);
// A column's width from a default: at least its header's and its cells'
// text width, but never more than three times the default (a long remark
// does not push the other columns out of sight). A default of 0 stays 0.
int ColumnWidthAtLeastContent(const QTableView& grid, int column, int pixels);

// True when the widget shows its caption whole at its current size (labels,
// buttons, check boxes, options, group box titles; true for other widgets).
bool CaptionFits(const QWidget& w);
// The captions of a window (its visible labels, buttons and group boxes, and
// the headers of its grid columns wider than 0) that are cut, each as
// "objectName: text".
QStringList CutCaptions(const QWidget& window);

// The cell texts of a grid's shown columns (wider than 0) that do not fit
// their column, each as "header: text".
QStringList CutCells(const QTableView& grid);

// Runs the pass over a window and its children once (later calls do
// nothing for widgets already seen).
void FitCaptions(QWidget& window);
// Installs an application-wide filter that runs FitCaptions on every window
// when it is shown.
void InstallCaptionFitting();

} // namespace kv
