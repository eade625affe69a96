/*
 * Builds the reservation list window, fills its grid and takes the window down again. Zeigen and
 * AbreiseZeigen each keep a window on the stack and run Form_Load, the modal show and Form_Unload
 * in that order. Form_Load either fills the whole list through Datensuchen or, with
 * AbreisedatumMerken set beforehand, runs the filter for one departure day. AktuelleBelegungID
 * carries the selected reservation across every refill, and AuswahlWiederherstellen finds its row
 * again. m_entladen, set by the first unload, tells a load still running that the window has
 * already closed.
 */
#include "lists/frmSuchen.h"

#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/Colour.h"
#include "platform/MeasuringAids.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/ScreenFit.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {

// Window measures in twips.
constexpr int kBreite = 17400;
constexpr int kHoehe = 9000;
// The header strip starts 60 twips below the menu bar and its buttons are at least 600 high, so
// 660 of these 900 are taken before the grid begins.
constexpr int kRasterOben = 900;   // below the menu bar

// Makes a text field that is never shown and only holds a value as text; the parent widget owns
// and deletes it.
QLineEdit* verborgen(QWidget* eltern, const char* name, const QString& text)
{
    auto* e = new QLineEdit(text, eltern);
    e->setObjectName(QString::fromLatin1(name));
    e->setVisible(false);
    return e;
}

} // namespace

// Only builds and connects the controls; the data come with Form_Load. The resize at the end leads
// to Form_Resize, which uses the menu bar, the grid and the help line without checking them, so
// they have to exist by then.
frmSuchen::frmSuchen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSuchen"));
    setWindowTitle(QStringLiteral("Daten suchen"));
    // The window is a local variable of Zeigen and AbreiseZeigen; deleting itself on closing would
    // destroy it twice.
    setAttribute(Qt::WA_DeleteOnClose, false);

    Menueleiste = new QMenuBar(this);
    fraAnzeige = new QGroupBox(QStringLiteral("Anzeige"), this);
    fraAnzeige->setObjectName(QStringLiteral("fraAnzeige"));
    lblAnzeige1 = new QLabel(QStringLiteral("Abreisedatum nicht mehr als:"), fraAnzeige);
    cboAnzeige = new QComboBox(fraAnzeige);
    cboAnzeige->setObjectName(QStringLiteral("cboAnzeige"));
    // Free typing is allowed, but NoInsert keeps typed text from becoming an entry;
    // cboAnzeige_Validate matches it against the list instead.
    cboAnzeige->setEditable(true);
    cboAnzeige->setInsertPolicy(QComboBox::NoInsert);
    cboAnzeige->setMaxVisibleItems(27);
    cboAnzeige->setMinimumWidth(twipsToPixelsX(1500));
    lblAnzeige2 = new QLabel(QStringLiteral(" in der Vergangenheit"), fraAnzeige);
    auto* zeile = new QHBoxLayout(fraAnzeige);
    zeile->addWidget(lblAnzeige1);
    zeile->addWidget(cboAnzeige);
    zeile->addWidget(lblAnzeige2);

    cmdVorgabe = new QPushButton(QStringLiteral("als &Vorgabe speichern"), this);
    cmdVorgabe->setObjectName(QStringLiteral("cmdVorgabe"));
    cmdFilter = new QPushButton(QStringLiteral("&Filter ausführen"), this);
    cmdFilter->setObjectName(QStringLiteral("cmdFilter"));
    cmdFilter->setToolTip(QStringLiteral("Filter ausführen auch mit der Return Taste"));
    cmdAktualisieren = new QPushButton(QStringLiteral("A&ktua-\nlisieren"), this);
    cmdAktualisieren->setObjectName(QStringLiteral("cmdAktualisieren"));
    cmdAbbrechen = new QPushButton(this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    cmdAbbrechen->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdAbbrechen->setToolTip(QStringLiteral("Schließen"));
    cmdAbbrechen->setAccessibleName(QStringLiteral("Schließen"));
    for (QPushButton* b : {cmdVorgabe, cmdFilter, cmdAktualisieren, cmdAbbrechen}) {
        // In a dialog an auto-default button would be pressed by Enter, which here belongs to the
        // filter row.
        b->setAutoDefault(false);
        b->setMinimumHeight(twipsToPixelsY(600));
    }
    cmdAbbrechen->setMinimumWidth(twipsToPixelsX(600));

    auto* oben = new QWidget(this);
    // Form_Resize finds the strip by this name; with another name it would silently keep its first
    // width.
    oben->setObjectName(QStringLiteral("Kopfleiste"));
    auto* leiste = new QHBoxLayout(oben);
    leiste->setContentsMargins(0, 0, 0, 0);
    leiste->addWidget(fraAnzeige);
    leiste->addWidget(cmdVorgabe);
    leiste->addWidget(cmdFilter);
    leiste->addWidget(cmdAktualisieren);
    leiste->addStretch(1);
    leiste->addWidget(cmdAbbrechen);

    adoLokal = new ListenModell(this);
    MSFlexSuchen = new ListenRaster(this);
    MSFlexSuchen->setObjectName(QStringLiteral("MSFlexSuchen"));
    MSFlexSuchen->setModell(adoLokal);
    // For timing from outside: the centre of each shown filter cell with its
    // column's caption ("filtercell x y caption").
    AddMeasuringPoints(this, [this] {
        QStringList zellen;
        const QHeaderView* kopf = MSFlexSuchen->horizontalHeader();
        for (int c = 1; c <= 28; ++c) {
            const int breite = kopf->sectionSize(c - 1);
            if (MSFlexSuchen->ColWidth(c) <= 0 || kopf->isSectionHidden(c - 1) || breite <= 0)
                continue;
            // Three quarters down is the middle of the header's lower half: a header 40 pixels
            // high gives 30. Grid column c is header section c - 1.
            const QPoint mitte(kopf->sectionViewportPosition(c - 1) + breite / 2, kopf->height() * 3 / 4);
            if (!kopf->viewport()->rect().contains(mitte))
                continue;
            const QPoint g = kopf->viewport()->mapToGlobal(mitte);
            zellen << QStringLiteral("filtercell %1 %2 %3").arg(g.x()).arg(g.y()).arg(MSFlexSuchen->TextMatrix(0, c));
        }
        return zellen;
    });
    // A count that arrives while the corner waits for it (another text there,
    // such as "Abreise", stays).
    connect(adoLokal, &ListenModell::AnzahlBekannt, this, [this] {
        if (MSFlexSuchen->TextMatrix(0, 0).isEmpty())
            AnzahlZeigen();
    });
    // The list read anew after a change elsewhere: a count shown is of the
    // old state (another text stays).
    connect(adoLokal, &ListenModell::Nachgelesen, this, [this] {
        // The conversion fails for "Abreise" and for an empty corner alike, so only a number is
        // replaced; the empty corner is left to AnzahlBekannt.
        bool zahl = false;
        MSFlexSuchen->TextMatrix(0, 0).toInt(&zahl);
        if (zahl)
            AnzahlZeigen();
    });
    txtHilfe = new QLineEdit(this);
    txtHilfe->setObjectName(QStringLiteral("txtHilfe"));
    txtHilfe->setReadOnly(true);
    txtHilfe->setFocusPolicy(Qt::NoFocus);
    // Row 0 holds the captions and row 1 the filter texts, so 2 is the first row with a
    // reservation.
    txtRow = verborgen(this, "txtRow", QStringLiteral("2"));
    txtCol = verborgen(this, "txtCol", QStringLiteral("3"));
    txtAllgFilter = verborgen(this, "txtAllgFilter", QStringLiteral("Alle"));
    txtDatumMerken = verborgen(this, "txtDatumMerken", QString());

    MenuesAnlegen();

    connect(cboAnzeige, &QComboBox::currentIndexChanged, this, &frmSuchen::cboAnzeige_Click);
    // In an editable box the keyboard focus sits in the inner line edit, so both are watched;
    // eventFilter accepts either as the source.
    cboAnzeige->installEventFilter(this);
    if (cboAnzeige->lineEdit())
        cboAnzeige->lineEdit()->installEventFilter(this);
    connect(cmdVorgabe, &QPushButton::clicked, this, &frmSuchen::cmdVorgabe_Click);
    connect(cmdAktualisieren, &QPushButton::clicked, this, &frmSuchen::cmdAktualisieren_Click);
    connect(cmdFilter, &QPushButton::clicked, this, &frmSuchen::cmdFilter_Click);
    connect(MSFlexSuchen, &ListenRaster::Taste, this, &frmSuchen::MSFlexSuchen_KeyPress);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmSuchen::cmdAbbrechen_Click);
    connect(MSFlexSuchen, &ListenRaster::SelChange, this, &frmSuchen::MSFlexSuchen_SelChange);
    connect(MSFlexSuchen, &ListenRaster::MausBewegt, this, &frmSuchen::MSFlexSuchen_MouseMove);
    connect(MSFlexSuchen, &ListenRaster::RechteMaustaste, this, &frmSuchen::MSFlexSuchen_MouseDown);

    oben->setGeometry(twipsToPixelsX(100), Menueleiste->sizeHint().height() + twipsToPixelsY(60),
                      twipsToPixelsX(kBreite - 400), oben->sizeHint().height());
    resize(twipsToPixelsX(kBreite), twipsToPixelsY(kHoehe));
    // Whole on a small screen too (1024×600): narrower there, the grid
    // scrolls.
    FitOnScreen(*this);
}

frmSuchen::~frmSuchen() = default;

void frmSuchen::Zeigen()
{
    try {
        frmSuchen fenster;
        if (fenster.Form_Load())
            ShowModal(fenster);
        // Also covers a window that was never shown; after a normal close done has already
        // unloaded it and this call does nothing.
        fenster.Form_Unload();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// The result says only whether the window closed itself or the departure day had no reservations.
// An error caught here is reported and the window is still shown.
bool frmSuchen::Form_Load()
{
    Programmzustand& P = Prog();
    try {
        // The list's own connection opens while the window sets itself up.
        adoLokal->Vorbereiten(P.DBBelegung);
        if (!AbreisedatumMerken.isEmpty()) {
            txtAllgFilter->setText(QStringLiteral("Abreise"));
            txtDatumMerken->setText(AbreisedatumMerken);
        }
        P.txtSuchenIstOffen = QStringLiteral("1");
        DokumentMenueLaden();
        {
            // Clearing and refilling change the current index, which would start a filter run for
            // each change.
            const QSignalBlocker sperre(cboAnzeige);
            cboAnzeige->clear();
            for (const AnzeigeEintrag& e : AnzeigeEintraege())
                cboAnzeige->addItem(e.Text, e.Zahl);
        }
        // The signal is let through here, but cboAnzeige_Click returns while the flag is set. The
        // clamp brings a stored index into range: with 10 entries, 12 becomes 9 and -1 becomes 0.
        // It needs at least one entry.
        AnzeigeWirdGeladen = true;
        cboAnzeige->setCurrentIndex(std::clamp(P.SuchenAnsicht, 0, int(AnzeigeEintraege().size()) - 1));
        AnzeigeWirdGeladen = false;
        if (!AbreisedatumMerken.isEmpty()) {
            txtAllgFilter->setText(QStringLiteral("Abreise"));
            // False means the day has no departures; AbreiseZeigen then skips the modal show and
            // passes the false on.
            if (!FilterzeileAnwenden(MSFlexSuchen->Col()))
                return false;
            // A corner text that is neither empty nor a number is left alone by both count
            // handlers, so the mode stays visible.
            MSFlexSuchen->setTextMatrix(0, 0, QStringLiteral("Abreise"));
            MSFlexSuchen->setTextMatrix(1, 0, AbreisedatumMerken);
        } else {
            Datensuchen(QString(), 0, cboAnzeige->currentIndex());
            // A hidden current column: the next visible one to the right
            // (after 28 again from 1); all hidden keeps the column.
            int c = MSFlexSuchen->Col();
            if (MSFlexSuchen->ColWidth(c) == 0) {
                int k = c;
                for (int n = 0; n < SichtbareSpalten; ++n) {
                    // From column 27 the search goes 28, 1, 2 and so on; the loop's limit ends it
                    // after one full round.
                    k = k >= SichtbareSpalten ? 1 : k + 1;
                    if (MSFlexSuchen->ColWidth(k) > 0) {
                        c = k;
                        break;
                    }
                }
                MSFlexSuchen->setZelle(MSFlexSuchen->Row(), c);
            }
            MSFlexSuchen->setCellBackColor(colorFromBgr(ListenRaster::Markierungsfarbe));
        }
        // The "Abg." marks are looked at once the first screen shows, on the
        // list's reader before its count; a mark written reads the rows anew.
        if (!m_entladen)
            adoLokal->MarkenNachDemZeigenPruefen(P.DBBelegung);
        if (P.Beispielmodus) {
            mnuDruckenAllg->menuAction()->setVisible(false);
            mnuExport->menuAction()->setVisible(false);
        }
    } catch (const std::exception& e) {
        // An exception between setting and clearing the flag would otherwise leave the range box
        // without effect for the rest of the window's life.
        AnzeigeWirdGeladen = false;
        FehlerMelden(e);
    }
    return !m_entladen;
}

bool frmSuchen::AbreiseZeigen(const QString& Abreisedatum)
{
    try {
        frmSuchen fenster;
        // Has to be set before Form_Load, which chooses the departures mode by this text being
        // filled.
        fenster.AbreisedatumMerken = Abreisedatum;
        const bool gezeigt = fenster.Form_Load();
        if (gezeigt)
            ShowModal(fenster);
        fenster.Form_Unload();
        return gezeigt;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

// Both close commands arrive here, as do Escape and the title bar's button through QDialog's
// reject. The unload therefore runs before the modal loop ends.
void frmSuchen::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

void frmSuchen::Form_Unload()
{
    if (m_entladen)
        return;
    // Set before anything else, so that a call arriving during the plan's redraw returns at once
    // and the redraw runs only once.
    m_entladen = true;
    // Nothing is checked or read anew for a window that is gone.
    adoLokal->MarkenpruefungAbsagen();
    try {
        Prog().txtSuchenIstOffen = QStringLiteral("0");
        AbreisedatumMerken.clear();
        rufe(Fenster().PlanAktualisieren);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Shows the display range without any filter text. The range is counted from today's date, so the
// same ANZEIGE can give other rows on another day.
void frmSuchen::Datensuchen(const QString& Bedingung, int spalte, int ANZEIGE)
{
    Q_UNUSED(Bedingung);
    Q_UNUSED(spalte);
    try {
        // Remembered before the fill so that the selection can return to the same column
        // afterwards.
        const int c = MSFlexSuchen->Col();
        const Listenabfrage abfrage = Basisabfrage(ANZEIGE, Heute());
        Programmzustand& P = Prog();
        P.PfadLokalDB = P.Beispielmodus ? P.PfadBeispielDB : programFolder() + u'/' + P.DBNameLokal;
        Arbeitsdatenbank();
        // The settings rows first: a row they create is a write, which the
        // fill would take for a change after it.
        UeberschriftenEinrichten();
        adoLokal->Fuellen(P.DBBelegung, abfrage);
        AnzahlZeigen();
        AuswahlWiederherstellen(c);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Looks the reservation up by its ID, since a fill or sort can move it to another row. When it is
// gone, the first reservation is selected, and in an empty list the row stays as it is.
void frmSuchen::AuswahlWiederherstellen(int spalte)
{
    ListenRaster* g = MSFlexSuchen;
    int r = g->Row();
    bool gefunden = false;
    if (AktuelleBelegungID != 0) {
        const int zeile = adoLokal->ZeileVon(AktuelleBelegungID);
        if (zeile >= 0) {
            // Model row 0 is grid row 2, below captions and filter texts; model row 5 is grid row
            // 7.
            r = zeile + 2;
            gefunden = true;
        }
    }
    if (!gefunden) {
        AktuelleBelegungID = 0;
        if (g->Rows() > 2)
            r = 2;
    }
    g->setZelle(r, spalte);
    g->setCellBackColor(colorFromBgr(ListenRaster::Markierungsfarbe));
    DoEvents();
    // Further down, three rows stay visible above the selection: row 10 puts row 7 on top. Up to
    // row 5 the selected row itself becomes the top one.
    if (adoLokal->rowCount() >= 1)
        g->setTopRow(g->Row() > 5 ? g->Row() - 3 : g->Row());
    if (AktuelleBelegungID == 0 && g->Rows() >= 3)
        g->setTopRow(2);
}

void frmSuchen::DokumentMenueLaden()
{
    Pfade.Pfadfinden();
    // The menu actions count from 0 and the names from 1, so the first action takes Menuenamen[1].
    for (int i = 0; i < mnuDok.size(); ++i)
        mnuDok.at(i)->setText(Pfade.Menuenamen[std::size_t(i + 1)]);
}

// Runs for a choice by the user and for an index set by cboAnzeige_Validate. The filter texts stay
// in force, so the new range is combined with them.
void frmSuchen::cboAnzeige_Click()
{
    if (AnzeigeWirdGeladen)
        return;
    try {
        // The filter run shows the hourglass while its query runs.
        FilterzeileAnwenden(MSFlexSuchen->Col());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

bool frmSuchen::cboAnzeige_Validate()
{
    try {
        // An emptied box is looked up as "0", as if that had been typed.
        if (cboAnzeige->currentText().isEmpty())
            cboAnzeige->setEditText(QStringLiteral("0"));
        const int i = AnzeigeFinden(cboAnzeige->currentText());
        if (i >= 0) {
            // A changed index starts the filter run through cboAnzeige_Click; the same index
            // starts nothing. The text is then set explicitly, so that a short input is replaced
            // by the entry's full wording in both cases.
            cboAnzeige->setCurrentIndex(i);
            cboAnzeige->setEditText(cboAnzeige->itemText(i));
            return true;
        }
        MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK,
               Prog().Programmtitel);
        cboAnzeige->setFocus();
        return false;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        // True after an error too: false would send the focus back into the box, and leaving it
        // would bring up the same error again.
        return true;
    }
}

void frmSuchen::cmdVorgabe_Click()
{
    try {
        const int i = cboAnzeige->currentIndex();
        // Stored first: when the write fails, the running program keeps its former default as
        // well.
        AnzeigeVorgabeSpeichern(Arbeitsdatenbank(), i);
        Prog().SuchenAnsicht = i;
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmSuchen::cmdAktualisieren_Click()
{
    ListenRaster* g = MSFlexSuchen;
    try {
        const int c = g->Col();
        const int r = g->Row();
        // An ID cell that is empty or not a number converts to 0, so without a reservation in the
        // current row nothing is refreshed.
        if (r == 0 || g->TextMatrix(r, SpalteID).toLongLong() == 0)
            return;
        // Taken before the refresh, because the texts are written back into the filter row after
        // it.
        const QStringList filter = g->Filtertexte();
        // The settled marks are recomputed before the rows are read anew, so that the list shows
        // the new marks.
        AbgTempAktualisieren();
        UeberschriftenEinrichten();
        adoLokal->Erneuern();
        AnzahlZeigen();
        DoEvents();
        Filterbedingungen = filter;
        FilterEinFuegen();
        AuswahlWiederherstellen(c);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    // Stands after the handler so that the pointer is reset after a failure too.
    setBusyPointer(false);
}

void frmSuchen::cmdAbbrechen_Click()
{
    done(QDialog::Rejected);
}

void frmSuchen::mnuFormSchliessen_Click()
{
    done(QDialog::Rejected);
}

void frmSuchen::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}

void frmSuchen::Form_Resize()
{
    // Measured in the client area below the menu bar: the grid 100 twips
    // from the left, 300 from the right, the help line 30 below it.
    const int menue = Menueleiste->sizeHint().height();
    Menueleiste->setGeometry(0, 0, width(), menue);
    const int links = twipsToPixelsX(100);
    const int oben = menue + twipsToPixelsY(kRasterOben);
    // 400 is the 100 on the left plus the 300 on the right: a window of 17400 twips gives a grid
    // of 17000.
    const int breite = width() - twipsToPixelsX(400);
    const int hilfe = txtHilfe->sizeHint().height();
    // Below the grid come the gap of 30, the help line and a margin of 200. The lower limit of 10
    // pixels keeps the sizes positive in a very small window.
    const int hoehe = height() - oben - hilfe - twipsToPixelsY(30 + 200);
    MSFlexSuchen->setGeometry(links, oben, std::max(breite, 10), std::max(hoehe, 10));
    txtHilfe->setGeometry(links, oben + std::max(hoehe, 10) + twipsToPixelsY(30), std::max(breite, 10), hilfe);
    if (QWidget* leiste = findChild<QWidget*>(QStringLiteral("Kopfleiste")))
        leiste->setGeometry(links, menue + twipsToPixelsY(60), std::max(breite, 10), leiste->sizeHint().height());
}

bool frmSuchen::eventFilter(QObject* obj, QEvent* ev)
{
    // The message box of a failed check takes the focus itself; m_pruefend keeps that from
    // starting a second check inside the first.
    if (ev->type() == QEvent::FocusOut && (obj == cboAnzeige || obj == cboAnzeige->lineEdit()) && !m_pruefend) {
        const auto* f = static_cast<QFocusEvent*>(ev);
        QWidget* neu = QApplication::focusWidget();
        // Moving between the box, its line edit and its drop-down list does not count as leaving.
        // With no focus widget at all, as when another program comes to the front, the text is
        // checked.
        const bool innerhalb = neu && (neu == cboAnzeige || cboAnzeige->isAncestorOf(neu)
                                       || (cboAnzeige->view() && cboAnzeige->view()->isAncestorOf(neu)));
        if (f->reason() != Qt::PopupFocusReason && !innerhalb) {
            m_pruefend = true;
            const bool gut = cboAnzeige_Validate();
            m_pruefend = false;
            // The focus change is still under way here, so the focus is fetched back from the
            // event loop afterwards. With the box as context, the call lapses if the box is gone
            // by then.
            if (!gut)
                QTimer::singleShot(0, cboAnzeige, [this] { cboAnzeige->setFocus(); });
        }
    }
    return QDialog::eventFilter(obj, ev);
}

// Gives a right click beside the grid the same handling as one in it; the grid reports its own
// clicks through RechteMaustaste. The handler takes screen coordinates.
void frmSuchen::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton)
        MSFlexSuchen_MouseDown(e->globalPosition().toPoint());
    QDialog::mousePressEvent(e);
}

} // namespace kv
