/*
 * Runs the master-data windows: a base dialog that tracks unsaved input, guards closing and
 * watches fields, and on top of it an editor with a sorted grid beside its input fields. A save
 * checks the input, writes it and refills the grid at the written key; a row change passes through
 * Auswahl and DatenUebergabe, which settle unsaved input before loading. The unsaved mark and the
 * sort order live as text in hidden line edits, the key of the shown row in txtID. Aufbauen has to
 * run once the input fields exist; it arranges the window and does the first load.
 */
#include "masterdata/Stammdatenfenster.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {

const char* const kHilfetext = "kvHilfetext";

// Only line edits and combo boxes have a text here. Another widget reads as empty, so as a
// Pflichtfeld it would make DatenSpeichern refuse each save.
QString feldText(QWidget* w)
{
    if (auto* t = qobject_cast<QLineEdit*>(w))
        return t->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return QString();
}

// Keys are kept as text in txtID and in grid column 0; both become numbers here, so that they
// compare alike.
qint32 schluessel(const QString& text)
{
    return qint32(Val(text));
}

} // namespace

// ---------------------------------------------------------------------------
// Stammdatenfenster

Stammdatenfenster::Stammdatenfenster(QWidget* parent) : QDialog(parent)
{
    txtID = new QLineEdit(this);
    txtID->setObjectName(QStringLiteral("txtID"));
    txtID->setReadOnly(true);
    txtID->hide();
    // Holds the unsaved mark as text, "0" for nothing to save. Its KE name keeps
    // EingabefelderLeeren from emptying it, and an empty text would count as unsaved.
    txtKESchliessenMeldung = new QLineEdit(QStringLiteral("0"), this);
    txtKESchliessenMeldung->setObjectName(QStringLiteral("txtKESchliessenMeldung"));
    txtKESchliessenMeldung->hide();

    cmdSpeichern = new QPushButton(QStringLiteral("&Speichern"), this);
    cmdSpeichern->setObjectName(QStringLiteral("cmdSpeichern"));
    // Push buttons in a QDialog are auto-default unless told otherwise; switched off, Enter in an
    // input field does not press Speichern.
    cmdSpeichern->setAutoDefault(false);

    Menueleiste = new QMenuBar(this);
    mnuDatei = Menueleiste->addMenu(QStringLiteral("&Datei"));
    mnuDatei->setObjectName(QStringLiteral("mnuDatei"));
    mnuSpeichern = new QAction(QStringLiteral("&Speichern"), this);
    mnuSpeichern->setObjectName(QStringLiteral("mnuSpeichern"));
    mniSchliessen = new QAction(QStringLiteral("Schließ&en"), this);
    mniSchliessen->setObjectName(QStringLiteral("mniSchliessen"));

    connect(cmdSpeichern, &QPushButton::clicked, this, &Stammdatenfenster::cmdSpeichern_Click);
    connect(mnuSpeichern, &QAction::triggered, this, &Stammdatenfenster::cmdSpeichern_Click);
    connect(mniSchliessen, &QAction::triggered, this, &Stammdatenfenster::cmdSchliessen_Click);
}

bool Stammdatenfenster::Ungespeichert() const
{
    return txtKESchliessenMeldung->text() != QLatin1String("0");
}

void Stammdatenfenster::UngespeichertSetzen(bool ungespeichert)
{
    txtKESchliessenMeldung->setText(ungespeichert ? QStringLiteral("1") : QStringLiteral("0"));
}

// Runs an action and shows its exception instead of letting it out into Qt's event handling. The
// result says only that nothing was thrown; callers that must know whether a save took place let
// the action set a variable of their own.
bool Stammdatenfenster::Ausfuehren(const std::function<void()>& aktion)
{
    try {
        aktion();
        return true;
    } catch (const UnexpectedPrompt&) {
        // The first matching handler wins, so this one must stay ahead of the general handler to
        // get out unreported.
        throw;
    } catch (const std::exception& e) {
        FehlerAnzeigen(e);
        return false;
    }
}

void Stammdatenfenster::FehlerAnzeigen(const std::exception& e)
{
    FehlerMelden(e);
}

void Stammdatenfenster::cmdSpeichern_Click()
{
    Ausfuehren([this] { SpeichernAusfuehren(); });
}

// A refused save leaves the mark alone. After a successful one it is cleared twice, since text
// that NachSpeichern puts into fields watched by Aenderungsfeld raises it again.
void Stammdatenfenster::SpeichernAusfuehren()
{
    if (!DatenSpeichern())
        return;
    UngespeichertSetzen(false);
    NachSpeichern();
    UngespeichertSetzen(false);
}

void Stammdatenfenster::cmdSchliessen_Click()
{
    close();
}

// A raised mark alone asks nothing when there is no input. No closes and drops the input, any
// other answer but Yes keeps the window open, and Yes closes only after a successful save: one
// that refuses or throws leaves gespeichert false.
bool Stammdatenfenster::SchliessenErlaubt()
{
    if (!Ungespeichert() || !EingabenVorhanden())
        return true;
    const MsgResult antwort = MsgBox(QStringLiteral("Änderungen oder neue Daten speichern?"),
                                     MsgButtons::YesNoCancel | MsgIcon::Question, QString());
    if (antwort == MsgResult::No)
        return true;
    if (antwort != MsgResult::Yes)
        return false;
    bool gespeichert = false;
    Ausfuehren([&] { gespeichert = DatenSpeichern(); });
    return gespeichert;
}

// close(), the title bar's close button and Escape arrive here through QDialog's reject, so one
// check covers them. Returning without the base call keeps the window open with its input.
void Stammdatenfenster::done(int r)
{
    if (!SchliessenErlaubt())
        return;
    QDialog::done(r);
}

// textChanged, unlike textEdited, also fires for text set by the program, so whoever fills such a
// field must clear the mark afterwards.
void Stammdatenfenster::Aenderungsfeld(QLineEdit* feld)
{
    connect(feld, &QLineEdit::textChanged, this, [this] { UngespeichertSetzen(true); });
}

void Stammdatenfenster::Tastenfilter(QWidget* feld, const QString& erlaubt)
{
    m_filter << Filter{feld, erlaubt};
    feld->installEventFilter(this);
}

void Stammdatenfenster::Pruefung(QWidget* feld, std::function<bool()> gueltig)
{
    m_pruefungen << std::make_pair(feld, std::move(gueltig));
    feld->installEventFilter(this);
}

void Stammdatenfenster::GanzMarkieren(QLineEdit* feld)
{
    m_markieren << feld;
    feld->installEventFilter(this);
}

// Returning true swallows an event before the widget sees it; here that is done for a key with a
// character outside the field's list. Focus events are only observed and passed on.
bool Stammdatenfenster::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ev);
        for (const Filter& f : m_filter) {
            if (f.feld != obj)
                continue;
            const QString text = taste->text();
            // Keys without a character (arrows, Delete) and the keys that
            // move between controls or answer the window are no typing.
            switch (taste->key()) {
            case Qt::Key_Backspace:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                return false;
            default:
                break;
            }
            if (text.isEmpty())
                return false;
            for (QChar c : text)
                if (!f.erlaubt.contains(c))
                    return true;
            return false;
        }
    } else if (ev->type() == QEvent::FocusIn) {
        // Selecting waits for the event loop, since a mouse press that gave the focus goes on to
        // set the cursor and would undo a selection made at once.
        for (QLineEdit* t : m_markieren)
            if (t == obj)
                QTimer::singleShot(0, t, [t] { t->selectAll(); });
    } else if (ev->type() == QEvent::FocusOut && !m_pruefungLaeuft) {
        // Only moving to another control of the window checks the field,
        // not a message box or another window taking the focus.
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(ev)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason) {
            auto* feld = qobject_cast<QWidget*>(obj);
            for (const auto& pruefung : m_pruefungen) {
                if (pruefung.first != feld)
                    continue;
                // The check may open a message box or move the focus, which sends further events
                // into this filter; the flag keeps them from starting another check.
                m_pruefungLaeuft = true;
                bool gueltig = true;
                Ausfuehren([&] { gueltig = pruefung.second(); });
                m_pruefungLaeuft = false;
                // The focus change is still under way, so the way back waits for the event loop.
                // Bound to feld, the call is dropped if the field is destroyed first.
                if (!gueltig)
                    QTimer::singleShot(0, feld, [feld] { feld->setFocus(Qt::OtherFocusReason); });
                break;
            }
        }
    }
    return QDialog::eventFilter(obj, ev);
}

// ---------------------------------------------------------------------------
// Stammdatenraster

void Stammdatenraster::updateGeometries()
{
    // The base call comes first because it computes the range anew and would overwrite the one set
    // below.
    QTableWidget::updateGeometries();
    // Lets the grid scroll until its last row is the top row: 20 rows of which 13 fit would end at
    // 7, here they end at 19. ZeileMarkieren needs this to bring a late row up. When all rows fit,
    // the range stays 0 and no scroll bar is needed.
    if (rowCount() > 0 && verticalScrollBar()->maximum() > 0)
        verticalScrollBar()->setRange(0, rowCount() - 1);
}

// ---------------------------------------------------------------------------
// Stammdateneditor

Stammdateneditor::Stammdateneditor(QWidget* parent) : Stammdatenfenster(parent)
{
    lbCaption = new QLabel(this);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    QFont gross = lbCaption->font();
    gross.setPointSizeF(gross.pointSizeF() * 1.4);
    gross.setBold(true);
    lbCaption->setFont(gross);

    Raster = new Stammdatenraster(this);
    Raster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Raster->setSelectionBehavior(QAbstractItemView::SelectRows);
    Raster->setSelectionMode(QAbstractItemView::SingleSelection);
    Raster->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Raster->verticalHeader()->hide();
    Raster->verticalHeader()->setDefaultSectionSize(twipsToPixelsY(240));
    Raster->horizontalHeader()->setSectionsClickable(true);
    Raster->horizontalHeader()->setHighlightSections(false);
    Raster->setAlternatingRowColors(true);
    Raster->setWordWrap(false);
    // Both need the filter: focus events arrive at the table itself, mouse events at its viewport.
    Raster->installEventFilter(this);
    Raster->viewport()->installEventFilter(this);

    txtKESortMerken = new QLineEdit(this);
    txtKESortMerken->setObjectName(QStringLiteral("txtKESortMerken"));
    txtKESortMerken->hide();
    txtKESortDesc = new QLineEdit(QStringLiteral("Nein"), this);
    txtKESortDesc->setObjectName(QStringLiteral("txtKESortDesc"));
    txtKESortDesc->hide();

    FramDaten = new QGroupBox(this);
    FramDaten->setObjectName(QStringLiteral("FramDaten"));

    CmdNeueDaten = new QPushButton(QStringLiteral("&Neu"), this);
    CmdNeueDaten->setObjectName(QStringLiteral("CmdNeueDaten"));
    cmdLoeschen = new QPushButton(QStringLiteral("&Löschen"), this);
    cmdLoeschen->setObjectName(QStringLiteral("cmdLöschen"));
    cmdSchliessen = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                    QStringLiteral("Schließen"), this);
    cmdSchliessen->setObjectName(QStringLiteral("cmdSchliessen"));
    for (QPushButton* b : {CmdNeueDaten, cmdLoeschen, cmdSchliessen})
        b->setAutoDefault(false);

    mnuNeu = new QAction(QStringLiteral("&Neu"), this);
    mnuNeu->setObjectName(QStringLiteral("mnuNeu"));
    mnuDatei->addAction(mnuNeu);
    mnuDatei->addAction(mnuSpeichern);
    mnuDatei->addSeparator();
    mnuDatei->addAction(mniSchliessen);
    mnuBearbeiten = Menueleiste->addMenu(QStringLiteral("&Bearbeiten"));
    mnuBearbeiten->setObjectName(QStringLiteral("mnuBearbeiten"));
    mnuLoeschen = mnuBearbeiten->addAction(QStringLiteral("&Löschen"));
    mnuLoeschen->setObjectName(QStringLiteral("mnuLoeschen"));

    FramHilfe = new QGroupBox(QStringLiteral("Hilfe"), this);
    FramHilfe->setObjectName(QStringLiteral("FramHilfe"));
    lbHilfe = new QLabel(FramHilfe);
    lbHilfe->setObjectName(QStringLiteral("lbHilfe"));
    lbHilfe->setWordWrap(true);
    lbHilfe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the longest help text, so the window keeps its size.
    lbHilfe->setFixedHeight(lbHilfe->fontMetrics().lineSpacing() * 4 + 4);
    auto* hilfeLayout = new QVBoxLayout(FramHilfe);
    hilfeLayout->addWidget(lbHilfe);

    connect(CmdNeueDaten, &QPushButton::clicked, this, &Stammdateneditor::CmdNeueDaten_Click);
    connect(mnuNeu, &QAction::triggered, this, &Stammdateneditor::CmdNeueDaten_Click);
    connect(cmdLoeschen, &QPushButton::clicked, this, &Stammdateneditor::cmdLoeschen_Click);
    connect(mnuLoeschen, &QAction::triggered, this, &Stammdateneditor::cmdLoeschen_Click);
    connect(cmdSchliessen, &QPushButton::clicked, this, &Stammdatenfenster::cmdSchliessen_Click);
    connect(Raster->horizontalHeader(), &QHeaderView::sectionClicked, this, &Stammdateneditor::Kopf_Click);
    // Loads a row when the current row moves, while cellClicked below covers a click that leaves
    // it in place. Where AuswahlBeimLoslassen is true, both stand back and the mouse release in
    // eventFilter loads instead.
    connect(Raster, &QTableWidget::currentCellChanged, this, [this] {
        if (AuswahlBeimLoslassen())
            return;
        m_klickBehandelt = true;
        Auswahl();
    });
    // A click that did not move the current row (a grid of one row, the row
    // of the fields after New); one that moved it was handled above, also
    // when the question sent it back to the old row.
    connect(Raster, &QTableWidget::cellClicked, this, [this] {
        if (!m_klickBehandelt && !AuswahlBeimLoslassen())
            Auswahl();
    });

    const QString window = QStringLiteral("Hilfe erhalten Sie, wenn Sie die Maus über die Elemente bewegen.");
    setProperty(kHilfetext, window);
    installEventFilter(this);
    lbHilfe->setText(window);
    Hilfe(FramDaten, QStringLiteral(
        "Hilfe erhalten Sie, wenn Sie die Maus über die Elemente des Formulars bewegen."));
    Hilfe(CmdNeueDaten, QStringLiteral(
        "Leert die Eingabefelder, damit neue Daten gespeichert werden können. "
        "Betätigen Sie diese Schaltfläche, bevor Sie neue Daten eingeben."));
    Hilfe(cmdSpeichern, QStringLiteral("Speichert Änderungen bzw. neue Daten."));
    Hilfe(cmdLoeschen, QStringLiteral("Löscht den gewählten Eintrag."));
    Hilfe(cmdSchliessen, QStringLiteral("Schließt dieses Formular."));
    Hilfe(Raster, QStringLiteral(
        "Durch Klicken in eine Zeile werden die Daten zur Bearbeitung in die Eingabefelder gefüllt.\n"
        "Durch Klicken in die Spaltenüberschrift werden die Daten abwechselnd aufsteigend und "
        "absteigend sortiert."));
}

void Stammdateneditor::Hilfe(QWidget* element, const QString& text)
{
    element->setProperty(kHilfetext, text);
    element->installEventFilter(this);
}

// Takes the input fields as a layout, so they must exist by now. The steps build on each other:
// setLayout makes the fields children of FramDaten, the tab chain is made from those children, and
// only then does Laden fill them.
void Stammdateneditor::Aufbauen(QLayout* felder)
{
    FramDaten->setLayout(felder);

    auto* mitte = new QHBoxLayout;
    mitte->addWidget(Raster, 1);
    mitte->addWidget(FramDaten);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(CmdNeueDaten);
    knoepfe->addWidget(cmdSpeichern);
    knoepfe->addWidget(cmdLoeschen);
    knoepfe->addStretch();
    knoepfe->addWidget(cmdSchliessen);

    auto* haupt = new QVBoxLayout(this);
    haupt->setMenuBar(Menueleiste);
    haupt->addWidget(lbCaption);
    haupt->addLayout(mitte, 1);
    haupt->addLayout(knoepfe);
    haupt->addWidget(FramHilfe);

    // The grid is as wide as its columns.
    int breite = 0;
    for (int b : Spaltenbreiten())
        breite += twipsToPixelsX(b);
    Raster->setMinimumWidth(breite + Raster->verticalScrollBar()->sizeHint().width() + 2 * Raster->frameWidth() + 4);
    Raster->setMinimumHeight(Raster->verticalHeader()->defaultSectionSize() * 13);

    // Fields first, then the grid and the buttons.
    QWidget* vorher = nullptr;
    for (QWidget* w : FramDaten->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (vorher)
            setTabOrder(vorher, w);
        vorher = w;
    }
    for (QWidget* w : {static_cast<QWidget*>(Raster), static_cast<QWidget*>(CmdNeueDaten),
                       static_cast<QWidget*>(cmdSpeichern), static_cast<QWidget*>(cmdLoeschen),
                       static_cast<QWidget*>(cmdSchliessen)}) {
        if (vorher)
            setTabOrder(vorher, w);
        vorher = w;
    }

    Laden();
    if (QWidget* erstes = ErstesFeld())
        erstes->setFocus(Qt::OtherFocusReason);
}

void Stammdateneditor::Laden()
{
    Ausfuehren([this] {
        txtKESortMerken->setText(QString::number(StandardSortierung()));
        const qint32 vorgabe = VorgabeID();
        if (vorgabe != 0) {
            FlexgridFuellen(vorgabe);
            DatenUebergabe(vorgabe);
        } else {
            FlexgridFuellen(0);
            // Keys are completed once: a completion that cannot give the
            // first row its key does not hold the window up.
            if (Raster->rowCount() > 0 && Raster->item(0, 0) && Raster->item(0, 0)->text().isEmpty()
                && SchluesselErgaenzenBeimOeffnen())
                FlexgridFuellen(0);
            MarkierteZeileLaden();
        }
    });
    // Stands outside the action so that the mark is down after a failed load too; filling watched
    // fields raises it.
    UngespeichertSetzen(false);
}

// 0 stands for a missing item, an empty key and a real key 0 alike; where the difference matters,
// callers look at the cell's text.
qint32 Stammdateneditor::RasterSchluessel(int zeile) const
{
    const QTableWidgetItem* item = Raster->item(zeile, 0);
    return item ? schluessel(item->text()) : 0;
}

// Refills the grid in the stored sort order and marks the row with the key. The rows are read
// before the grid is touched, so a read that throws leaves the old contents. The input fields are
// not filled here, which lets Kopf_Click sort while input is unsaved.
void Stammdateneditor::FlexgridFuellen(qint32 key)
{
    const QList<QStringList> zeilen =
        RasterZeilen(txtKESortMerken->text().toInt(), txtKESortDesc->text() == QLatin1String("Ja"));
    const QStringList kopf = RasterKopf();
    {
        // Emptying and refilling can move the current row; blocked signals and m_markieren keep
        // that from reaching Auswahl, which would load a row in the middle of the fill.
        const QSignalBlocker sperre(Raster);
        m_markieren = true;
        Raster->clearSelection();
        Raster->setRowCount(0);
        Raster->setColumnCount(int(kopf.size()));
        Raster->setHorizontalHeaderLabels(kopf);
        Raster->setRowCount(int(zeilen.size()));
        QList<Qt::Alignment> ausrichtung;
        for (int c = 0; c < kopf.size(); ++c)
            ausrichtung << Spaltenausrichtung(c);
        for (int r = 0; r < zeilen.size(); ++r)
            for (int c = 0; c < kopf.size(); ++c) {
                auto* item = new QTableWidgetItem(zeilen.at(r).value(c));
                item->setTextAlignment(ausrichtung.at(c));
                Raster->setItem(r, c, item);
            }
        // Each column at least as wide as its heading and its common longest
        // value, so neither is cut.
        const QList<int> breiten = Spaltenbreiten();
        const QFontMetrics kopfSchrift(Raster->horizontalHeader()->font());
        const QFontMetrics zellSchrift(Raster->font());
        int gesamt = 0;
        // Column 0 holds the key and is hidden below, so it adds no width. A declared width of 100
        // pixels, a heading 95 pixels wide and no pattern give max(100, 95 + 12, 0) = 107.
        for (int c = 1; c < kopf.size(); ++c) {
            const QString muster = Spaltenmuster(c);
            const int breite = std::max({twipsToPixelsX(breiten.value(c)), kopfSchrift.horizontalAdvance(kopf.at(c)) + 12,
                                         muster.isEmpty() ? 0 : zellSchrift.horizontalAdvance(muster) + 12});
            Raster->setColumnWidth(c, breite);
            gesamt += breite;
        }
        const int noetig = gesamt + Raster->verticalScrollBar()->sizeHint().width() + 2 * Raster->frameWidth() + 4;
        if (Raster->minimumWidth() < noetig)
            Raster->setMinimumWidth(noetig);
        Raster->setColumnHidden(0, true);
        Raster->horizontalHeader()->setStretchLastSection(true);
        m_markieren = false;
    }
    if (!zeilen.isEmpty())
        ZeileMarkieren(key);
}

// Moves the mark in the grid without loading anything: m_markieren makes Auswahl ignore the row
// changes made here. Afterwards VorgabeID holds the key asked for, even if a different row was
// marked.
void Stammdateneditor::ZeileMarkieren(qint32 key)
{
    const int zeilen = Raster->rowCount();
    m_markieren = true;
    // Key 0 is a row's key only where a row shows it (the first VAT rate
    // of an empty table gets it); otherwise it means the first row.
    int r0 = -1;
    if (key == 0)
        for (int r = 0; r < zeilen && r0 < 0; ++r)
            if (Raster->item(r, 0) && Raster->item(r, 0)->text() == QLatin1String("0"))
                r0 = r;
    if ((key != 0 || r0 >= 0) && zeilen > 0) {
        // The search stops at the last row without comparing it, so a key that no row holds marks
        // the last row. A key 0 was looked up by its text above, because an empty key also reads
        // as 0.
        int r = 0;
        while (r < zeilen - 1 && RasterSchluessel(r) != key)
            ++r;
        if (r0 >= 0)
            r = r0;
        Raster->setCurrentCell(r, 1);
        Raster->selectRow(r);
        // From 13 grid rows (heading included) the row above it is the top row.
        if (zeilen + 1 >= 13 && r != 0)
            Raster->scrollTo(Raster->model()->index(r - 1, 1), QAbstractItemView::PositionAtTop);
        else
            Raster->scrollTo(Raster->model()->index(r, 1));
    } else if (zeilen > 0) {
        Raster->setCurrentCell(0, 1);
        Raster->selectRow(0);
        Raster->scrollToTop();
    } else {
        Raster->clearSelection();
    }
    m_markieren = false;
    VorgabeID() = key;
}

// Loads the row the user has moved to. The running flag is needed because a question, a save or a
// new marking on the way can move the current row and would enter here a second time.
void Stammdateneditor::Auswahl()
{
    if (m_auswahlLaeuft || m_markieren)
        return;
    m_auswahlLaeuft = true;
    Ausfuehren([this] {
        if (Raster->rowCount() > 0 && Raster->currentRow() >= 0) {
            const qint32 key = RasterSchluessel(Raster->currentRow());
            VorgabeID() = key;
            // The row already in the fields is only marked again, so its unsaved input is neither
            // asked about nor overwritten. After New, txtID is empty and reads as 0, hence the
            // extra text test: a row whose key is 0 must still load then.
            if (key == schluessel(txtID->text()) && !txtID->text().isEmpty())
                ZeileMarkieren(key);
            else
                DatenUebergabe(key);
        } else {
            VorgabeID() = 0;
        }
    });
    m_auswahlLaeuft = false;
}

// Loads a row into the fields after settling unsaved input: Yes saves first, No drops the input,
// and any other answer calls the move off and marks the row of the fields again. Without a row
// loaded by ZeileLaden the mark stays as it is.
void Stammdateneditor::DatenUebergabe(qint32 key)
{
    if (Ungespeichert()) {
        const MsgResult antwort = MsgBox(QStringLiteral("Änderung bzw. neue Daten speichern?"),
                                         MsgButtons::YesNoCancel, QStringLiteral("Kalvora"));
        if (antwort == MsgResult::Yes) {
            bool gespeichert = false;
            Ausfuehren([&] { gespeichert = DatenSpeichern(); });
            if (!gespeichert) {
                // The input stays in the fields, and the grid shows its row.
                ZeileMarkieren(schluessel(txtID->text()));
                UngespeichertSetzen(true);
                return;
            }
            // The save has refilled the grid and marked the saved row, so the row the user asked
            // for has to be marked again.
            ZeileMarkieren(key);
            UngespeichertSetzen(false);
        } else if (antwort != MsgResult::No) {
            UngespeichertSetzen(false);
            ZeileMarkieren(schluessel(txtID->text()));
            UngespeichertSetzen(true);
            return;
        }
    }
    if (ZeileLaden(key))
        UngespeichertSetzen(false);
}

// Call it only without unsaved input: the mark is cleared at the end even if DatenUebergabe asked
// and the move was called off. With no current row the first one is loaded.
void Stammdateneditor::MarkierteZeileLaden()
{
    if (Raster->rowCount() > 0) {
        const qint32 key = RasterSchluessel(Raster->currentRow() < 0 ? 0 : Raster->currentRow());
        VorgabeID() = key;
        DatenUebergabe(key);
    } else {
        VorgabeID() = 0;
    }
    UngespeichertSetzen(false);
}

// Empties txtID as well, whose fourth and fifth letters are "ID", so DatenSpeichern starts with
// key 0 next time; txtKESortMerken keeps the sort column. Emptying watched fields raises the mark,
// which the callers clear afterwards.
void Stammdateneditor::EingabefelderLeeren()
{
    // Text boxes only; plain combo boxes keep their text, and the boxes whose
    // names carry "KE" as their fourth and fifth letters keep theirs too.
    for (QLineEdit* t : findChildren<QLineEdit*>()) {
        if (qobject_cast<QComboBox*>(t->parentWidget()))
            continue;
        if (t->objectName().mid(3, 2) == QLatin1String("KE"))
            continue;
        t->clear();
    }
    WeitereFelderLeeren();
}

void Stammdateneditor::CmdNeueDaten_Click()
{
    Ausfuehren([this] { NeueDatenVorbereiten(); });
}

// Asks only when the first field has text and input is unsaved; No goes on and drops the input. If
// the save throws, the exception leaves before a field is emptied, and CmdNeueDaten_Click reports
// it. Defaults go in before the mark is cleared, so they do not count as input.
void Stammdateneditor::NeueDatenVorbereiten()
{
    if (!ErstesFeldText().isEmpty() && Ungespeichert()) {
        if (MsgBox(QStringLiteral("Änderungen oder neue Daten speichern?"), MsgButtons::YesNo,
                   QStringLiteral("Änderungen speichern")) == MsgResult::Yes) {
            // A failed save keeps the input: the new entry waits.
            if (!DatenSpeichern())
                return;
        }
    }
    txtID->setReadOnly(true);
    EingabefelderLeeren();
    NeuVorgaben();
    ErstesFeldLeeren();
    UngespeichertSetzen(false);
    if (QWidget* erstes = ErstesFeld())
        erstes->setFocus(Qt::OtherFocusReason);
}

// Checks, writes and refills in that order, and returns true only once the row is written and
// shown. The first mandatory field that is empty or holds only blanks ends the save with a
// message.
bool Stammdateneditor::DatenSpeichern()
{
    for (const Pflichtfeld& p : Pflichtfelder()) {
        if (feldText(p.feld).trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Das Feld '") + p.name + QStringLiteral("' darf zum Speichern nicht leer sein"),
                   MsgButtons::OK, Prog().Programmtitel);
            return false;
        }
    }
    if (txtID->text().isEmpty())
        txtID->setText(QStringLiteral("0"));
    if (!Pruefen())
        return false;
    const std::optional<qint32> key = Schreiben();
    if (!key)
        return false;
    // With the written key in txtID, a second save carries that key and not 0 again.
    txtID->setText(QString::number(*key));
    UngespeichertSetzen(false);
    FlexgridFuellen(*key);
    return true;
}

void Stammdateneditor::cmdLoeschen_Click()
{
    Ausfuehren([this] { DatensatzLoeschen(); });
}

void Stammdateneditor::DatensatzLoeschen()
{
    if (Raster->rowCount() == 0)
        return;
    const qint32 key = RasterSchluessel(Raster->currentRow() < 0 ? 0 : Raster->currentRow());
    if (!LoeschenErlaubt(key))
        return;
    if (MsgBox(Loeschfrage(), MsgButtons::YesNo | MsgIcon::Question, Prog().Programmtitel) != MsgResult::Yes)
        return;
    Loeschen(key);
    FlexgridFuellen(0);
    txtID->setReadOnly(true);
    EingabefelderLeeren();
    // Emptying watched fields raises the mark; left up, it would make the load below ask whether
    // to save the empty fields.
    UngespeichertSetzen(false);
    MarkierteZeileLaden();
    if (Raster->rowCount() == 0)
        ZeileMarkieren(0);
}

Qt::Alignment Stammdateneditor::Spaltenausrichtung(int) const
{
    return Qt::AlignLeft | Qt::AlignVCenter;
}

bool Stammdateneditor::Sortierbar(int) const
{
    return true;
}

// Asked before the confirmation, so false ends the deletion without a question.
bool Stammdateneditor::LoeschenErlaubt(qint32)
{
    return true;
}

QString Stammdateneditor::Loeschfrage() const
{
    return QStringLiteral("Soll dieser Datensatz endgültig gelöscht werden?");
}

// A newly chosen column starts ascending, the same one flips: with column 1 active, three clicks
// on column 2 give ascending, descending, ascending. The refill marks the row of the fields at its
// new place.
void Stammdateneditor::Kopf_Click(int spalte)
{
    if (!Sortierbar(spalte))
        return;
    Ausfuehren([this, spalte] {
        const qint32 sortierID = schluessel(txtID->text());
        if (QString::number(spalte) != txtKESortMerken->text()) {
            txtKESortMerken->setText(QString::number(spalte));
            txtKESortDesc->setText(QStringLiteral("Nein"));
        } else {
            txtKESortDesc->setText(txtKESortDesc->text() == QLatin1String("Nein") ? QStringLiteral("Ja")
                                                                                 : QStringLiteral("Nein"));
        }
        // With no row in the fields the order waits for the next fill.
        if (sortierID != 0)
            FlexgridFuellen(sortierID);
    });
}

// Handles help texts, grid clicks and grid focus, then passes the event to the base class; its key
// filters, field checks and selection on focus depend on that call.
bool Stammdateneditor::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::Enter) {
        const QVariant text = obj->property(kHilfetext);
        if (text.isValid())
            lbHilfe->setText(text.toString());
    } else if (obj == Raster->viewport() && ev->type() == QEvent::MouseButtonPress) {
        // The filter sees the press before the view does, so the flag is down before
        // currentCellChanged can raise it and cellClicked can read it.
        m_klickBehandelt = false;
    } else if (obj == Raster->viewport() && ev->type() == QEvent::MouseButtonRelease && AuswahlBeimLoslassen()) {
        // The view makes the pressed row current on the press; the release
        // loads it (after the view has seen the release).
        QTimer::singleShot(0, this, [this] { Auswahl(); });
    } else if (obj == Raster && ev->type() == QEvent::FocusIn) {
        // Entering the grid after New loads its current row, also when a
        // click does not change the row (a grid of one row).
        if (!Ungespeichert() && schluessel(txtID->text()) == 0 && Raster->rowCount() > 0 && !m_auswahlLaeuft)
            Ausfuehren([this] { MarkierteZeileLaden(); });
    }
    return Stammdatenfenster::eventFilter(obj, ev);
}

} // namespace kv
