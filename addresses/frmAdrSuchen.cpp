// The quick address search "Adressen suchen": its window, the search and
// the buttons that open what belongs to the found address.
#include "addresses/frmAdrSuchen.h"

#include "addresses/AdressTrefferModell.h"
#include "addresses/Adresssuche.h"
#include "addresses/Adressverwaltung.h"
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Spalten.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/Captions.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace kv {

namespace {

// Serves twice: as the window's object name and as the key by which BreitenAnwenden fetches the
// stored column widths. Changing it changes which stored widths are found.
const QString Formularname = QStringLiteral("frmAdrSuchen");
// Width of columns 1 to 4 when none is stored, in twips.
constexpr int Standardbreite = 1000;
// Name of the dynamic property that holds a control's help text. HilfetexteSetzen writes it and
// eventFilter reads it back, so one filter serves all the controls without a lookup table.
const char* const HilfeEigenschaft = "kvHilfe";

// The parent given here owns the button and deletes it.
QPushButton* knopf(const QString& text, const QString& name, QWidget* eltern)
{
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(name);
    // Enter belongs to the search word and the grid (it opens the
    // reservation), never to a default button of the dialog.
    k->setAutoDefault(false);
    k->setDefault(false);
    return k;
}

QCheckBox* kasten(const QString& text, const QString& name, QWidget* eltern)
{
    auto* k = new QCheckBox(text, eltern);
    k->setObjectName(name);
    return k;
}

// Gives a box as the 1 or 0 that Suchoptionen takes; Form_Load ticks a box only when its stored
// value equals 1.
int wert(const QCheckBox* k)
{
    return k->isChecked() ? 1 : 0;
}

} // namespace

// Builds the controls first, then the layout, help texts and connections, which all use the
// finished pointers. Nothing is searched here: the first search runs in Form_Load, after the
// caller has set strSuchwort.
frmAdrSuchen::frmAdrSuchen(QWidget* parent) : QDialog(parent)
{
    setObjectName(Formularname);
    setWindowTitle(QStringLiteral("Adressen suchen"));
    setModal(true);

    lblSuchwort = new QLabel(QStringLiteral("Suchwort"), this);
    lblSuchwort->setObjectName(QStringLiteral("lblSuchwort"));
    txtSuchwort = new QLineEdit(this);
    txtSuchwort->setObjectName(QStringLiteral("txtSuchwort"));
    lblSuchwort->setBuddy(txtSuchwort);

    fraFelder = new QGroupBox(QStringLiteral("Suchen in folgenden Feldern"), this);
    fraFelder->setObjectName(QStringLiteral("fraFelder"));
    chNachname = kasten(QStringLiteral("Nachname"), QStringLiteral("chNachname"), fraFelder);
    chVorname = kasten(QStringLiteral("Vorname"), QStringLiteral("chVorname"), fraFelder);
    chStrasse = kasten(QStringLiteral("Straße"), QStringLiteral("chStrasse"), fraFelder);
    chOrt = kasten(QStringLiteral("Ort"), QStringLiteral("chOrt"), fraFelder);
    cmdVorgabe = knopf(QStringLiteral("&als &Vorgabe speichern"), QStringLiteral("cmdVorgabe"), fraFelder);
    auto* felder = new QVBoxLayout(fraFelder);
    for (QWidget* w : {static_cast<QWidget*>(chNachname), static_cast<QWidget*>(chVorname),
                       static_cast<QWidget*>(chStrasse), static_cast<QWidget*>(chOrt)})
        felder->addWidget(w);
    felder->addStretch(1);
    felder->addWidget(cmdVorgabe);

    TrefferlisteAufbauen();
    KnoepfeAufbauen();
    FensterAnordnen();
    HilfetexteSetzen();
    // Must come after TrefferlisteAufbauen, because the grid's selection model connected here
    // exists only once the model is set. Coming last also keeps the handlers silent while the
    // controls are being built.
    HandlerVerbinden();
    resize(twipsToPixelsX(9600), twipsToPixelsY(5200));
}

// The grid of found addresses: one row each, the ID in a hidden column.
void frmAdrSuchen::TrefferlisteAufbauen()
{
    m_treffer = new AdressTrefferModell(this);
    ctrFlexAdresse = new QTableView(this);
    ctrFlexAdresse->setObjectName(QStringLiteral("ctrFlexAdresse"));
    ctrFlexAdresse->setModel(m_treffer);
    ctrFlexAdresse->setSelectionBehavior(QAbstractItemView::SelectRows);
    ctrFlexAdresse->setSelectionMode(QAbstractItemView::SingleSelection);
    ctrFlexAdresse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ctrFlexAdresse->setAlternatingRowColors(true);
    ctrFlexAdresse->verticalHeader()->hide();
    ctrFlexAdresse->verticalHeader()->setDefaultSectionSize(ctrFlexAdresse->fontMetrics().height() + 6);
    ctrFlexAdresse->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ctrFlexAdresse->horizontalHeader()->setStretchLastSection(false);
    ctrFlexAdresse->horizontalHeader()->setHighlightSections(false);
    ctrFlexAdresse->setWordWrap(false);
    // Column 0 holds the address ID and has width 0.
    ctrFlexAdresse->setColumnHidden(0, true);
    // Starting widths only. The first search with hits replaces them in BreitenAnwenden.
    for (int i = 1; i <= 4; ++i)
        ctrFlexAdresse->setColumnWidth(i, twipsToPixelsX(Standardbreite));
    ctrFlexAdresse->setMinimumSize(twipsToPixelsX(4 * Standardbreite + 400), 220);
}

// The buttons on the right, the hidden ID field and the help line.
void frmAdrSuchen::KnoepfeAufbauen()
{
    // Holds the chosen address for the whole window: the search and the grid selection write it,
    // the buttons read it through gewaehlteAdresse, and its change signal switches cmdResOeffnen.
    // "0" means no address.
    txtIDadresse = new QLineEdit(QStringLiteral("0"), this);
    txtIDadresse->setObjectName(QStringLiteral("txtIDadresse"));
    txtIDadresse->hide();

    cmdResOeffnen = knopf(QStringLiteral("&Reservierung öffnen"), QStringLiteral("cmdResOeffnen"), this);
    cmdNeueRes = knopf(QStringLiteral("&Neue Reservierung"), QStringLiteral("cmdNeueRes"), this);
    cmdUebersicht = knopf(QStringLiteral("&Adressübersicht"), QStringLiteral("cmdUebersicht"), this);
    cmdVErwaltung = knopf(QStringLiteral("Adress&verwaltung"), QStringLiteral("cmdVErwaltung"), this);
    // The window's cancel button carries no caption, only the closing picture.
    Command1 = knopf(QString(), QStringLiteral("Command1"), this);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Command1->setToolTip(QStringLiteral("Schließen"));
    Command1->setAccessibleName(QStringLiteral("Schließen"));
    // Set by hand because the ID field already starts as "0": writing "0" again emits no
    // textChanged, so txtIDadresse_Change would not disable the button for an empty first search.
    cmdResOeffnen->setEnabled(false);

    sspHilfe = new QLabel(this);
    sspHilfe->setObjectName(QStringLiteral("sspHilfe"));
    sspHilfe->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sspHilfe->setWordWrap(true);
    // Room for two lines of text plus a margin, as some of the help texts are long and wrap.
    sspHilfe->setMinimumHeight(2 * sspHilfe->fontMetrics().height() + 8);
    sspHilfe->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Search word on top, the field choice, the grid and the buttons side by
// side, the help line below.
void frmAdrSuchen::FensterAnordnen()
{
    auto* oben = new QHBoxLayout;
    oben->addWidget(lblSuchwort);
    oben->addWidget(txtSuchwort, 1);

    auto* knoepfe = new QVBoxLayout;
    for (QPushButton* k : {cmdResOeffnen, cmdNeueRes, cmdUebersicht, cmdVErwaltung})
        knoepfe->addWidget(k);
    knoepfe->addStretch(1);
    knoepfe->addWidget(Command1, 0, Qt::AlignRight);

    auto* mitte = new QGridLayout;
    mitte->addLayout(oben, 0, 0, 1, 2);
    mitte->addWidget(fraFelder, 1, 0);
    mitte->addWidget(ctrFlexAdresse, 1, 1);
    mitte->addLayout(knoepfe, 1, 2);
    mitte->setColumnStretch(1, 1);
    mitte->setRowStretch(1, 1);

    auto* ganz = new QVBoxLayout(this);
    ganz->addLayout(mitte, 1);
    ganz->addWidget(sspHilfe);
}

// Help texts shown in sspHilfe while the mouse is over the control.
void frmAdrSuchen::HilfetexteSetzen()
{
    const std::pair<QWidget*, const char*> hilfen[] = {
        {chNachname, "Sucht im Feld Nachname der Adressen nach den ersten Buchstaben."},
        {chVorname, "Sucht im Feld Vorname der Adressen nach den ersten Buchstaben."},
        {chStrasse, "Sucht im Feld Straße der Adressen nach den ersten Buchstaben."},
        {chOrt, "Sucht im Feld Ort der Adressen nach den ersten Buchstaben."},
        {cmdResOeffnen, "Sucht nach Reservierungen (Heute + - 1 Monat ), öffnet bei Eindeutigkeit die Reservierung, "
                        "sonst die Adressübersicht."},
        {cmdVorgabe, "Speichert die gewählten Einstellungen auf der linken Seite. Das Formular öffnet sich dann wie "
                     "jetzt eingestellt."},
        {ctrFlexAdresse, "Suchergebnisse in den Adressen für das oben gewählte Suchwort. Die Suche beginnt ab dem "
                         "zweiten Buchstaben."},
        {txtSuchwort, "Geben Sie die Anfangsbuchstaben des Suchwortes ein. Öffnen der Reservierung mit der "
                      "Eingabetaste."}};
    for (const auto& [w, text] : hilfen) {
        // The texts are narrow UTF-8 literals, so the umlauts need fromUtf8 on the way into the
        // property.
        w->setProperty(HilfeEigenschaft, QString::fromUtf8(text));
        w->installEventFilter(this);
    }
    // The grid's cells lie in its viewport: Enter and the mouse arrive there.
    ctrFlexAdresse->viewport()->setProperty(HilfeEigenschaft, ctrFlexAdresse->property(HilfeEigenschaft));
    ctrFlexAdresse->viewport()->installEventFilter(this);
}

void frmAdrSuchen::HandlerVerbinden()
{
    connect(txtSuchwort, &QLineEdit::textChanged, this, &frmAdrSuchen::txtSuchwort_Change);
    connect(txtIDadresse, &QLineEdit::textChanged, this, &frmAdrSuchen::txtIDadresse_Change);
    // The signal's two indexes are dropped; the handler asks the grid for its current row instead.
    connect(ctrFlexAdresse->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmAdrSuchen::ctrFlexAdresse_SelChange);
    connect(cmdResOeffnen, &QPushButton::clicked, this, &frmAdrSuchen::cmdResOeffnen_Click);
    connect(cmdNeueRes, &QPushButton::clicked, this, &frmAdrSuchen::cmdNeueRes_Click);
    connect(cmdUebersicht, &QPushButton::clicked, this, &frmAdrSuchen::cmdUebersicht_Click);
    connect(cmdVErwaltung, &QPushButton::clicked, this, &frmAdrSuchen::cmdVErwaltung_Click);
    connect(cmdVorgabe, &QPushButton::clicked, this, &frmAdrSuchen::cmdVorgabe_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAdrSuchen::Command1_Click);
    // A box ticked or cleared searches again with the fields now chosen (as
    // long as one is left ticked).
    for (QCheckBox* k : {chNachname, chVorname, chStrasse, chOrt})
        connect(k, &QCheckBox::toggled, this, [this] {
            // Clearing the last ticked box starts no search, so the old hits stay in the grid. The
            // next change of the search word then ticks chNachname again in AdressenSuchen.
            if (chNachname->isChecked() || chVorname->isChecked() || chStrasse->isChecked() || chOrt->isChecked())
                AdressenSuchen();
        });
}

frmAdrSuchen::~frmAdrSuchen() = default;

// Runs one complete life of the dialog: a local window is filled, shown modally and destroyed on
// return, so no search state survives into the next call.
void frmAdrSuchen::Zeigen(const QString& strSuchwort)
{
    try {
        frmAdrSuchen fenster;
        // Has to be set before Form_Load, which takes the starting word from it.
        fenster.strSuchwort = strSuchwort;
        fenster.Form_Load();
        ShowModal(fenster);
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler);
    }
}

void frmAdrSuchen::Form_Load()
{
    try {
        Programmzustand& P = Prog();
        // Without the blockers each setChecked below would fire toggled and start a search with
        // half of the options set. They last until the end of the try block, so the only search
        // here is the one run by the word.
        const QSignalBlocker b1(chNachname), b2(chVorname), b3(chStrasse), b4(chOrt);
        chNachname->setChecked(P.Suche.Nachname == 1);
        chVorname->setChecked(P.Suche.Vorname == 1);
        chStrasse->setChecked(P.Suche.Strasse == 1);
        chOrt->setChecked(P.Suche.Ort == 1);
        // A search needs at least one field. When none is stored as 1, the last name is chosen and
        // written both to the program state and to the stored parameters, so the next opening
        // finds it set.
        if (!chNachname->isChecked() && !chVorname->isChecked() && !chStrasse->isChecked() && !chOrt->isChecked()) {
            chNachname->setChecked(true);
            P.Suche.Nachname = 1;
            ParameterJaNeinSpeichern(QStringLiteral("Such_Nachname"), 1);
        }
        // The word runs the search (also when it equals the empty start).
        const QString wort = strSuchwort;
        // setText emits textChanged only for a different text. With an empty starting word the
        // field is already equal, so the handler is called directly. The local copy is needed
        // because AdressenSuchen overwrites strSuchwort while the word is being set.
        if (txtSuchwort->text() == wort)
            txtSuchwort_Change();
        else
            txtSuchwort->setText(wort);
        caretAnsEnde();
        txtSuchwort->setFocus();
        // The window's first activation selects the whole word: the caret
        // goes back behind it once the focus has arrived.
        m_caretNachFokus = true;
        setBusyPointer(false);
    } catch (const std::exception& fehler) {
        MsgBox(FehlerBeschreibung(fehler), MsgButtons::OK, Prog().Programmtitel);
    }
}

void frmAdrSuchen::txtSuchwort_Change()
{
    AdressenSuchen();
}

// Reruns the whole search from the word and the four boxes, then selects the first hit, which also
// sets the address the buttons use. Every way out leaves grid and ID field in step: a short word
// or a failure empties the grid and sets the ID to "0".
void frmAdrSuchen::AdressenSuchen()
{
    // Widths the user changed over the last hits are kept before they go.
    BreitenSpeichernWennGeaendert();
    const QString wort = txtSuchwort->text();
    // With "M" the grid is emptied and no query runs; "Mü" is the shortest word that searches.
    if (wort.size() < 2) {
        m_treffer->Leeren();
        ErsteAdresseWaehlen();
        return;
    }
    // Only the member gets the star: for "Mü" it becomes "Mü*", while the model below is given the
    // plain "Mü".
    strSuchwort = wort + u'*';
    if (!chNachname->isChecked() && !chVorname->isChecked() && !chStrasse->isChecked() && !chOrt->isChecked()) {
        // Ticking the box unblocked would fire toggled and call this function again from within
        // itself.
        const QSignalBlocker b(chNachname);
        chNachname->setChecked(true);
    }
    const Suchoptionen felder{wert(chNachname), wert(chVorname), wert(chStrasse), wert(chOrt)};
    try {
        m_treffer->Suchen(wort, felder);
    } catch (const std::exception& fehler) {
        // Hits of the previous word must not stay beside a new word whose search failed. The grid
        // is emptied before the message, so nothing outdated can be opened afterwards.
        m_treffer->Leeren();
        ErsteAdresseWaehlen();
        FehlerMelden(fehler);
        return;
    }
    // Comes after the model is filled, because BreitenAnwenden does nothing while there are no
    // rows.
    BreitenAnwenden();
    ErsteAdresseWaehlen();
}

void frmAdrSuchen::ErsteAdresseWaehlen()
{
    if (m_treffer->rowCount() > 0) {
        // Uses column 1 because column 0 is hidden.
        ctrFlexAdresse->setCurrentIndex(m_treffer->index(0, 1));
        ctrFlexAdresse->selectRow(0);
        ctrFlexAdresse->scrollToTop();
        // Written here as well as in ctrFlexAdresse_SelChange: the selection signal comes only
        // when the current row changes, while a new search can put another address into the same
        // row 0.
        txtIDadresse->setText(QString::number(m_treffer->AdressID(0)));
    } else {
        ctrFlexAdresse->clearSelection();
        txtIDadresse->setText(QStringLiteral("0"));
    }
}

void frmAdrSuchen::ctrFlexAdresse_SelChange()
{
    // The row is -1 when the grid has no current cell; the ID then becomes "0", as it does for an
    // empty grid.
    const int zeile = ctrFlexAdresse->currentIndex().row();
    txtIDadresse->setText(m_treffer->rowCount() > 0 && zeile >= 0 ? QString::number(m_treffer->AdressID(zeile))
                                                                    : QStringLiteral("0"));
}

void frmAdrSuchen::txtIDadresse_Change()
{
    cmdResOeffnen->setEnabled(gewaehlteAdresse() != 0);
}

qint32 frmAdrSuchen::gewaehlteAdresse() const
{
    return qint32(Val(txtIDadresse->text()));
}

// Also reached with Enter from the search word and the grid. One reservation around today opens
// directly; three open the overview at the first of them; none around today but others stored open
// the overview with reservation 0; none at all asks the user first.
void frmAdrSuchen::cmdResOeffnen_Click()
{
    const qint32 id = gewaehlteAdresse();
    if (id == 0)
        return;
    QList<qint32> gefunden;
    bool vorhanden = false;
    try {
        // The second query runs only when the first finds nothing, as its answer matters in that
        // case alone. A failure of either ends the click with a message and leaves the window
        // open.
        gefunden = ReservierungenUmHeute(id, Heute());
        if (gefunden.isEmpty())
            vorhanden = AdresseHatReservierungen(id);
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler);
        return;
    }
    if (gefunden.size() == 1) {
        ReservierungOeffnen(gefunden.first());
        return;
    }
    if (gefunden.size() > 1) {
        // The overview starts from the reservation that arrives first.
        AdressuebersichtOeffnen(gefunden.first());
        return;
    }
    if (vorhanden) {
        AdressuebersichtOeffnen(0);
        return;
    }
    if (MsgBox(QStringLiteral("Für diese Adresse existieren keine Reservierungen. Möchten Sie Übersicht für die "
                              "Adresse öffnen?"),
               MsgButtons::YesNo, Prog().Programmtitel)
        == MsgResult::Yes)
        AdressuebersichtOeffnen(0);
}

// The window closes only when the call returned without an exception; after a failure it stays
// open with its hits, so the user can choose again.
void frmAdrSuchen::ReservierungOeffnen(qint32 IDBelegung)
{
    try {
        // Shared program state, set before the call so that it already says "existing reservation"
        // while the called handler runs.
        Prog().NeueReservierung = false;
        ReservierungsAufruf aufruf;
        aufruf.IDAdresseVorgabe = 0;
        aufruf.lnIdBelegung = IDBelegung;
        rufe(PlanFenster().Reservierung, aufruf);
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler);
        return;
    }
    done(QDialog::Accepted);
}

void frmAdrSuchen::AdressuebersichtOeffnen(qint32 IDBelegung)
{
    try {
        ZahlungAdrAufruf aufruf;
        aufruf.IDBelegung = IDBelegung;
        // The address is read before DoEvents, because events handled there could change the
        // selection.
        aufruf.IDAdresse = gewaehlteAdresse();
        DoEvents();
        rufe(PlanFenster().ZahlungAdr, aufruf);
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler);
        return;
    }
    done(QDialog::Accepted);
}

void frmAdrSuchen::cmdNeueRes_Click()
{
    try {
        ReservierungsAufruf aufruf;
        // May be 0 when there is no hit: a new reservation can be started without an address, and
        // the value is passed on as it is.
        aufruf.IDAdresseVorgabe = gewaehlteAdresse();
        NeueReservierungOeffnen(aufruf);
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler);
        return;
    }
    done(QDialog::Accepted);
}

void frmAdrSuchen::cmdUebersicht_Click()
{
    // Without hits the click does nothing, since the overview needs an address.
    if (m_treffer->rowCount() > 0)
        AdressuebersichtOeffnen(0);
}

void frmAdrSuchen::cmdVErwaltung_Click()
{
    // Unlike the other openers, this one does not call done, so the search window stays open.
    AdressverwaltungStarten(txtIDadresse->text());
}

void frmAdrSuchen::cmdVorgabe_Click()
{
    // Four zeros can be passed when all boxes are cleared. Form_Load meets such settings by
    // ticking the last name.
    SuchoptionenSpeichern(Suchoptionen{wert(chNachname), wert(chVorname), wert(chStrasse), wert(chOrt)});
}

void frmAdrSuchen::Command1_Click()
{
    // reject ends in done, so the cancel button, too, passes through Form_Unload and keeps changed
    // widths.
    reject();
}

void frmAdrSuchen::caretAnsEnde()
{
    txtSuchwort->deselect();
    txtSuchwort->setCursorPosition(int(txtSuchwort->text().size()));
}

bool frmAdrSuchen::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::FocusIn && obj == txtSuchwort && m_caretNachFokus) {
        m_caretNachFokus = false;
        // Queued because the filter runs before the field handles the focus event itself: a direct
        // call would come before the field selects its text and would be undone by it. The flag is
        // cleared first, so later focus changes keep their normal selection.
        QMetaObject::invokeMethod(this, &frmAdrSuchen::caretAnsEnde, Qt::QueuedConnection);
    } else if (ev->type() == QEvent::Enter) {
        // This event is the mouse entering a control, not the Enter key. Nothing reacts to
        // leaving, so the last help text stays until another control with a text is entered.
        const QVariant hilfe = obj->property(HilfeEigenschaft);
        if (hilfe.isValid())
            sspHilfe->setText(hilfe.toString());
    } else if (ev->type() == QEvent::KeyPress && (obj == txtSuchwort || obj == ctrFlexAdresse)) {
        const auto* taste = static_cast<QKeyEvent*>(ev);
        if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) {
            if (cmdResOeffnen->isEnabled())
                cmdResOeffnen_Click();
            // Enter is consumed even while the button is disabled, so it never travels on to the
            // dialog.
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void frmAdrSuchen::done(int r)
{
    // Runs before the base class hides the window, while the grid still has its hits and widths to
    // save.
    Form_Unload();
    QDialog::done(r);
}

void frmAdrSuchen::Form_Unload()
{
    // Makes a repeated call harmless: widths are saved and the word is cleared once per window.
    if (m_entladen)
        return;
    m_entladen = true;
    BreitenSpeichernWennGeaendert();
    strSuchwort.clear();
}

QList<int> frmAdrSuchen::aktuelleBreiten() const
{
    // Includes the hidden column 0, which counts as width 0, so the lists compared always have one
    // entry per model column.
    QList<int> breiten;
    for (int i = 0; i < m_treffer->columnCount(); ++i)
        breiten << ctrFlexAdresse->horizontalHeader()->sectionSize(i);
    return breiten;
}

void frmAdrSuchen::BreitenSpeichernWennGeaendert()
{
    // Only widths the user has seen with hits can have been changed by him.
    if (!m_breitenGelesen || m_treffer->rowCount() == 0)
        return;
    const QList<int> breiten = aktuelleBreiten();
    if (breiten == m_breitenBekannt)
        return;
    // The known widths move on only when saving reports success; after a refusal the difference
    // remains and the next search or the closing tries again.
    if (SpaltenGlobal().BreitenSpeichern(*this, *ctrFlexAdresse))
        m_breitenBekannt = breiten;
}

void frmAdrSuchen::BreitenAnwenden()
{
    // Stored widths are applied once per window, at the first search with hits. Later searches
    // leave the columns as the user has set them.
    if (m_treffer->rowCount() == 0 || m_breitenGelesen)
        return;
    clsSpalten& spalten = SpaltenGlobal();
    spalten.BreitenAbrufen(Formularname, *ctrFlexAdresse);
    // Entries 1 to 4 are read below, so the list needs at least five. With four entries the whole
    // list is ignored and all columns take the fallback width.
    const bool gespeichert = spalten.SpaltenbreitenListe.size() > 4;
    for (int i = 1; i <= 4; ++i) {
        bool zahl = false;
        // Each column is judged alone: an entry "1500" is converted from twips to pixels, while an
        // empty or non-numeric one leaves zahl false, and that column gets the standard width or
        // more if its header needs it.
        const int twips = gespeichert ? spalten.SpaltenbreitenListe.at(i).toInt(&zahl) : 0;
        ctrFlexAdresse->setColumnWidth(
            i, zahl ? twipsToPixelsX(twips) : ColumnWidthAtLeastHeader(*ctrFlexAdresse, i, twipsToPixelsX(Standardbreite)));
    }
    // Hidden again so that fetching the stored widths cannot leave the ID column visible.
    ctrFlexAdresse->setColumnHidden(0, true);
    m_breitenGelesen = true;
    // Taken after the widths are applied, so that applying them does not itself count as a change
    // by the user.
    m_breitenBekannt = aktuelleBreiten();
}

} // namespace kv
