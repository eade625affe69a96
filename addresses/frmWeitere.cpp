/*
 * Shows and edits the further guests of one reservation in a modal dialog, as a scrolling grid of
 * input rows. Zeigen builds the window and Form_Load fills it; from then on subAktualisieren is
 * the single place where rows are created, removed and refilled, and a successful save or delete
 * ends by calling it. A row is not an object but one index into ten parallel widget lists, two of
 * which hold hidden keys, so these lists must stay equally long. m_geladen keeps the state as
 * loaded and is handed to the saves together with the rows, while m_Geaendert records user edits
 * since the last load. The event filter supplies the help text, the marking by click and the
 * checks on leaving a field.
 */
#include "addresses/frmWeitere.h"

#include "addresses/WeitereGaeste.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {

// Dynamic property with the help text shown while the pointer is over a widget. Not set leaves the
// help label as it is; set but empty clears it.
constexpr const char* kHilfe = "kvHilfe";
// Dynamic property with the row number counted from 1. A widget without it reads as 0, which
// eventFilter takes as "not in a row"; the lists themselves count from 0.
constexpr const char* kZeile = "kvZeile";
// This text in the mark field is the selection state itself: Markiert compares with it exactly, so
// nothing else may write to that field.
const QString kMarke = QStringLiteral("   X");
constexpr int kSichtbar = 10;     // rows visible at a time
// Upper limit for m_AnzahlZeilen: with 120 stored guests only the first 99 get a row.
constexpr int kHoechstens = 99;

// Distance from the top of one row to the next. The fields are 315 twips high, which leaves a gap
// of 45.
int abstand() { return twipsToPixelsY(360); }

// Column widths in twips: mark, salutation, name, first name, street,
// postcode, town, country.
constexpr int kBreiten[] = {300, 1100, 1800, 1500, 1900, 700, 1700, 1500};

} // namespace

// Builds only the fixed parts: heading, empty row panel, scroll bar, help label and buttons. The
// rows follow in subAktualisieren, because their number depends on the stored guests.
frmWeitere::frmWeitere(Eingaben e, QWidget* parent) : QDialog(parent), m_e(std::move(e))
{
    setObjectName(QStringLiteral("frmWeitere"));
    setWindowTitle(QStringLiteral("Weitere Personen im Zimmer"));

    auto* oben = new QVBoxLayout(this);
    auto* kopf = new QWidget(this);
    // Adds up the column widths after converting each to pixels, just as ZeileAnlegen does.
    // Converting one twips total instead could round differently and shift the headings against
    // the fields.
    int x = 0;
    const char* titel[] = {"", "Anrede", "Name*", "Vorname", "Straße", "PLZ", "Ort", "Land*"};
    for (int s = 0; s < 8; ++s) {
        auto* l = new QLabel(QString::fromUtf8(titel[s]), kopf);
        l->setGeometry(x, 0, twipsToPixelsX(kBreiten[s]), twipsToPixelsY(300));
        x += twipsToPixelsX(kBreiten[s]);
    }
    kopf->setFixedSize(x, twipsToPixelsY(300));
    auto* mitte = new QHBoxLayout;
    pnlZeilen = new QWidget(this);
    pnlZeilen->setObjectName(QStringLiteral("pnlZeilen"));
    // The fixed height is what makes scrolling work: rows are plain children of this panel, and
    // those moved above or below it are clipped.
    pnlZeilen->setFixedSize(x, kSichtbar * abstand());
    scrColli = new QScrollBar(Qt::Vertical, this);
    scrColli->setObjectName(QStringLiteral("scrColli"));
    scrColli->setFixedHeight(pnlZeilen->height());
    mitte->addWidget(pnlZeilen);
    mitte->addWidget(scrColli);
    mitte->addStretch();

    lbHilfe = new QLabel(this);
    lbHilfe->setObjectName(QStringLiteral("lbHilfe"));
    lbHilfe->setWordWrap(true);
    lbHilfe->setMinimumWidth(twipsToPixelsX(4000));
    auto knopf = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromUtf8(name));
        return b;
    };
    cmdAdressSpeichern = knopf("cmdAdressSpeichern", QStringLiteral("Ausgewählte &Einträge als Adressen speichern"));
    cmdLoeschen = knopf("cmdLöschen", QStringLiteral("Ausgewählte Einträge &löschen"));
    cmdAlleSpeichern = knopf("cmdAlleSpeichern", QStringLiteral("&Alle Einträge als Adressen speichern"));
    cmdReservieren = knopf("cmdReservieren", QStringLiteral("&Speichern "));
    cmdAbbrechen = knopf("cmdAbbrechen", QString());
    cmdAbbrechen->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdAbbrechen->setToolTip(QStringLiteral("Schließen"));

    auto* unten = new QHBoxLayout;
    unten->addWidget(lbHilfe, 1);
    auto* knoepfe = new QVBoxLayout;
    auto* reihe1 = new QHBoxLayout;
    reihe1->addWidget(cmdAdressSpeichern);
    reihe1->addWidget(cmdLoeschen);
    auto* reihe2 = new QHBoxLayout;
    reihe2->addWidget(cmdAlleSpeichern);
    reihe2->addWidget(cmdReservieren);
    reihe2->addWidget(cmdAbbrechen);
    knoepfe->addLayout(reihe1);
    knoepfe->addLayout(reihe2);
    unten->addLayout(knoepfe);
    oben->addWidget(kopf);
    oben->addLayout(mitte);
    oben->addLayout(unten);

    connect(cmdReservieren, &QPushButton::clicked, this, &frmWeitere::cmdReservieren_Click);
    connect(cmdLoeschen, &QPushButton::clicked, this, &frmWeitere::cmdLoeschen_Click);
    connect(cmdAdressSpeichern, &QPushButton::clicked, this, &frmWeitere::cmdAdressSpeichern_Click);
    connect(cmdAlleSpeichern, &QPushButton::clicked, this, &frmWeitere::cmdAlleSpeichern_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmWeitere::cmdAbbrechen_Click);
    connect(scrColli, &QScrollBar::valueChanged, this, &frmWeitere::scrColli_Change);

    Hilfe(cmdReservieren, QStringLiteral("Speichert alle Einträge, die im Feld Namen einen Eintrag haben und löscht "
                                         "vorhandene Einträge, wenn das Feld 'Name' leer ist."));
    Hilfe(cmdAdressSpeichern, QStringLiteral("Markieren Sie die Einträge, die Sie speichern möchten, indem Sie in das "
                                             "linke Feld neben dem Eintrag klicken und betätigen dann diese "
                                             "Schaltfläche."));
    Hilfe(cmdLoeschen, QStringLiteral("Löscht alle ausgewählten Einträge."));
    Hilfe(cmdAbbrechen, QStringLiteral("Schließt dieses Formular und aktualisiert die Einträge in der Adressauswahl."));
    // Empty texts on the panel, the heading and the dialog itself clear the label when the pointer
    // enters them, so the help of a button does not stay behind.
    Hilfe(pnlZeilen, QString());
    Hilfe(kopf, QString());
    Hilfe(this, QString());
}

// Sets the property and installs the filter together; without the filter the dialog would not see
// the widget's Enter event.
void frmWeitere::Hilfe(QWidget* w, const QString& text)
{
    w->setProperty(kHilfe, text);
    w->installEventFilter(this);
}

// The dialog lives on the stack for the length of the modal call. If loading fails, the error is
// reported and the window is not shown at all.
void frmWeitere::Zeigen(Eingaben e, QWidget* parent)
{
    frmWeitere f(std::move(e), parent);
    try {
        f.Form_Load();
    } catch (const std::exception& ex) {
        FehlerMelden(ex);
        return;
    }
    ShowModal(f);
}

// The row count found here is only a minimum; subAktualisieren raises it when more guests are
// stored.
void frmWeitere::Form_Load()
{
    BusyCursor warten;
    m_AnzahlZeilen = WeitereZeilenAnzahl(m_e.Zimmer, m_e.AnzahlGaeste);
    subAktualisieren(true);
}

// Appends one row to all the lists, so i must equal their present length. Rows have to be created
// in ascending order.
void frmWeitere::ZeileAnlegen(int i)
{
    const int y = (i - m_LetzterWert) * abstand();
    const int h = twipsToPixelsY(315);
    int x = 0;
    int spalte = 0;
    // Places the next widget from left to right. x and spalte advance with each call, so the order
    // of the calls is the column order and must match kBreiten. The show() is needed because a
    // child added to an already visible panel stays hidden otherwise.
    auto setzen = [&](QWidget* w) {
        w->setParent(pnlZeilen);
        w->setGeometry(x, y, twipsToPixelsX(kBreiten[spalte]), h);
        w->setProperty(kZeile, i + 1);
        w->installEventFilter(this);
        x += twipsToPixelsX(kBreiten[spalte]);
        ++spalte;
        w->show();
    };
    auto* marke = new QLineEdit;
    marke->setReadOnly(true);
    // The mark takes no focus, so tabbing passes it by; clicks reach it through eventFilter.
    marke->setFocusPolicy(Qt::NoFocus);
    marke->setProperty(kHilfe, QStringLiteral("Klicken Sie in dieses Feld, um eine Auswahl zu treffen. Anschließend "
                                              "können Sie die gewählten Einträge als Adresse speichern."));
    setzen(marke);
    auto kombi = [&](QComboBox* c) {
        c->setEditable(true);
        // Keeps typed text from being added to the drop-down list when Enter is pressed.
        c->setInsertPolicy(QComboBox::NoInsert);
        setzen(c);
        c->lineEdit()->setProperty(kZeile, i + 1);
        c->lineEdit()->installEventFilter(this);
        // textEdited fires for typing but not for setText or setEditText, so filling a row does
        // not count as a change and the correction below does not call this handler again.
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, c](const QString& t) {
            const QString s = OhneSperrzeichen(t);
            if (s != t) {
                // Computed before setText, which moves the cursor to the end. With one barred
                // character typed as the third of five, the cursor goes from 3 to 2. The lower
                // bound matters when more characters are dropped than stand before the cursor: 1 -
                // 2 gives 0.
                const int pos = c->lineEdit()->cursorPosition() - int(t.size() - s.size());
                c->lineEdit()->setText(s);
                c->lineEdit()->setCursorPosition(std::max(0, pos));
            }
            m_Geaendert = true;
        });
        // activated is sent only for a choice by the user, so setCurrentIndex in ZeileLeeren
        // leaves m_Geaendert alone.
        connect(c, &QComboBox::activated, this, [this] { m_Geaendert = true; });
    };
    // The counterpart of kombi for plain fields, with the same filtering and change flag.
    auto feld = [&](QLineEdit* l) {
        setzen(l);
        connect(l, &QLineEdit::textEdited, this, [this, l](const QString& t) {
            const QString s = OhneSperrzeichen(t);
            if (s != t) {
                const int pos = l->cursorPosition() - int(t.size() - s.size());
                l->setText(s);
                l->setCursorPosition(std::max(0, pos));
            }
            m_Geaendert = true;
        });
    };
    auto* anrede = new QComboBox;
    kombi(anrede);
    auto* name = new QLineEdit;
    feld(name);
    name->setProperty(kHilfe, QStringLiteral("Zum Speichern eines neuen Eintrages muss dieses Feld gefüllt sein. Um "
                                             "einen Eintrag zu Löschen, leeren Sie dieses Feld und klicken auf "
                                             "'Speichern'."));
    // First name, street, postcode and town, in this order. Their empty help text clears the
    // label.
    QLineEdit* weitere[4];
    for (QLineEdit*& l : weitere) {
        l = new QLineEdit;
        feld(l);
        l->setProperty(kHilfe, QString());
    }
    auto* land = new QComboBox;
    kombi(land);
    // Never shown: these two carry the row's keys as text, so that Zeile and ZeileZeigen can treat
    // them like the visible fields. An empty ID_Gast means the row is not yet stored.
    auto* idGast = new QLineEdit(pnlZeilen);
    auto* idAdresse = new QLineEdit(pnlZeilen);
    idGast->hide();
    idAdresse->hide();

    // Every list grows by one here, and subAktualisieren shrinks them together; a list left out
    // would shift the rows against each other.
    txtAuswahl << marke;
    cboAnrede << anrede;
    txtName << name;
    txtVorname << weitere[0];
    txtStrasse << weitere[1];
    txtPLZ << weitere[2];
    txtOrt << weitere[3];
    cboLand << land;
    txtID_Gast << idGast;
    txtID_Adresse << idAdresse;
    // Continues the tab chain from the country of the row above, so Tab runs through a row and on
    // into the next.
    QWidget* vorher = i == 0 ? nullptr : static_cast<QWidget*>(cboLand.at(i - 1));
    for (QWidget* w : {static_cast<QWidget*>(anrede), static_cast<QWidget*>(name), static_cast<QWidget*>(weitere[0]),
                       static_cast<QWidget*>(weitere[1]), static_cast<QWidget*>(weitere[2]),
                       static_cast<QWidget*>(weitere[3]), static_cast<QWidget*>(land)}) {
        if (vorher)
            setTabOrder(vorher, w);
        vorher = w;
    }
}

// Resets row i to a blank entry, mark and hidden keys included. The lists are refilled too, since
// they are read again on each load.
void frmWeitere::ZeileLeeren(int i, const QStringList& anreden, const QStringList& laender)
{
    MarkeSetzen(i + 1, false);
    for (QLineEdit* l : {txtName[i], txtVorname[i], txtStrasse[i], txtPLZ[i], txtOrt[i], txtID_Gast[i],
                         txtID_Adresse[i]})
        l->clear();
    cboAnrede[i]->clear();
    cboAnrede[i]->addItems(anreden);
    // Adding items to an empty combo box selects the first one; this undoes that before the text
    // is set.
    cboAnrede[i]->setCurrentIndex(-1);
    cboAnrede[i]->setEditText(QString());
    cboLand[i]->clear();
    cboLand[i]->addItems(laender);
    cboLand[i]->setCurrentIndex(-1);
    // A blank row therefore already has a country, and only the name tells whether it is filled.
    cboLand[i]->setEditText(QStringLiteral("Deutschland"));
}

// Reloads the guests and brings the rows into line with them; texts not yet saved are replaced.
// The row count is at least its former value, so it does not drop after a deletion: 4 rows and 6
// guests give 6, and with 2 guests left it stays 6. The minimum of 1 guarantees the row that
// GaesteLaden fills. Fragen allows the offer to take over the reservation's guest.
void frmWeitere::subAktualisieren(bool Fragen)
{
    // Switches off the checks in eventFilter for fields that lose the focus while rows are deleted
    // and refilled.
    m_laden = true;
    const QList<WeitererGastZeile> gaeste = WeitereGaesteLaden(m_e.IDBelegung, m_geladen);
    // Every stored guest gets a row, up to the most the dialog holds.
    m_AnzahlZeilen = std::clamp(std::max(m_AnzahlZeilen, int(gaeste.size())), 1, kHoechstens);
    // Must precede ZeileAnlegen, which derives a new row's position from it.
    m_LetzterWert = 0;
    // Removes only surplus rows from the end; the others are reused, so their signal connections
    // and tab order remain.
    while (txtName.size() > m_AnzahlZeilen) {
        for (QWidget* w : {static_cast<QWidget*>(txtAuswahl.takeLast()), static_cast<QWidget*>(cboAnrede.takeLast()),
                           static_cast<QWidget*>(txtName.takeLast()), static_cast<QWidget*>(txtVorname.takeLast()),
                           static_cast<QWidget*>(txtStrasse.takeLast()), static_cast<QWidget*>(txtPLZ.takeLast()),
                           static_cast<QWidget*>(txtOrt.takeLast()), static_cast<QWidget*>(cboLand.takeLast()),
                           static_cast<QWidget*>(txtID_Gast.takeLast()),
                           static_cast<QWidget*>(txtID_Adresse.takeLast())})
            delete w;
    }
    while (txtName.size() < m_AnzahlZeilen)
        ZeileAnlegen(int(txtName.size()));
    const QStringList anreden = WeitereAnreden();
    // Kept as a member because Feld_LostFocus checks the typed country against the same list.
    m_laender = WeitereLaender();
    for (int i = 0; i < m_AnzahlZeilen; ++i)
        ZeileLeeren(i, anreden, m_laender);

    // Keeps the new range and value from calling scrColli_Change; ZeilenSetzen is called once
    // below instead.
    const QSignalBlocker sperre(scrColli);
    // The value is the index of the top row. With 14 rows it runs from 0 to 4, and at 4 the rows 5
    // to 14 are visible.
    scrColli->setRange(0, std::max(0, m_AnzahlZeilen - kSichtbar));
    scrColli->setSingleStep(1);
    scrColli->setPageStep(2);
    scrColli->setValue(0);
    scrColli->setVisible(m_AnzahlZeilen >= kSichtbar);
    ZeilenSetzen();

    for (int i = 0; i < std::min<int>(m_AnzahlZeilen, int(gaeste.size())); ++i)
        ZeileZeigen(i, gaeste.at(i));
    m_laden = false;
    // Reached only when the load went through. cmdAbbrechen_Click relies on this to tell a
    // successful save from a refused one.
    m_Geaendert = false;
    // Only the opening passes true; after a save or delete that leaves no guests the question does
    // not come up again.
    if (gaeste.isEmpty() && Fragen)
        GaesteLaden(true);
}

// The offer to take over the reservation's guest when it has no further
// guests yet; row 1 is then stored at once.
void frmWeitere::GaesteLaden(bool Fragen)
{
    if (!Fragen)
        return;
    if (MsgBox(QStringLiteral("Sollen die Adressdaten der Reservierung übernommen werden?"), MsgButtons::YesNo,
               Prog().Programmtitel)
        != MsgResult::Yes)
        return;
    ZeileZeigen(0, m_e.Gast);
    // The row must go into the save without a guest key, whatever key m_e.Gast brought along.
    txtID_Gast[0]->clear();
    QList<WeitererGastZeile> zeile{Zeile(0)};
    WeitereGaesteSpeichern(m_e.IDBelegung, zeile);
    // The save puts the new key into the list passed to it. The row has to take it over, or a
    // later save would see an unstored guest again.
    txtID_Gast[0]->setText(zeile.at(0).ID_Gast);
    // Adds the row to the loaded state, which was read before this guest existed.
    WeitereGeladenErgaenzen(m_geladen, zeile.at(0));
}

// Moves every row vertically according to the top row; x stays. With m_LetzterWert at 3, row index
// 3 lies at y = 0 and index 2 one row height above the panel, where it is clipped. The hidden key
// fields need no place.
void frmWeitere::ZeilenSetzen()
{
    for (int i = 0; i < txtName.size(); ++i) {
        const int y = (i - m_LetzterWert) * abstand();
        for (QWidget* w : {static_cast<QWidget*>(txtAuswahl[i]), static_cast<QWidget*>(cboAnrede[i]),
                           static_cast<QWidget*>(txtName[i]), static_cast<QWidget*>(txtVorname[i]),
                           static_cast<QWidget*>(txtStrasse[i]), static_cast<QWidget*>(txtPLZ[i]),
                           static_cast<QWidget*>(txtOrt[i]), static_cast<QWidget*>(cboLand[i])})
            w->move(w->x(), y);
    }
}

void frmWeitere::scrColli_Change(int v)
{
    m_LetzterWert = v;
    ZeilenSetzen();
}

// Reads a row as it stands on screen, untrimmed. For the editable combo boxes currentText is the
// typed text, whether or not it is in the list.
WeitererGastZeile frmWeitere::Zeile(int i) const
{
    WeitererGastZeile z;
    z.Anrede = cboAnrede[i]->currentText();
    z.Name = txtName[i]->text();
    z.Vorname = txtVorname[i]->text();
    z.Strasse = txtStrasse[i]->text();
    z.PLZ = txtPLZ[i]->text();
    z.Ort = txtOrt[i]->text();
    z.Land = cboLand[i]->currentText();
    z.ID_Adresse = txtID_Adresse[i]->text();
    z.ID_Gast = txtID_Gast[i]->text();
    return z;
}

// Writes through setEditText, so a stored salutation or country that is missing from the list
// still appears. The mark is left untouched.
void frmWeitere::ZeileZeigen(int i, const WeitererGastZeile& z)
{
    cboAnrede[i]->setEditText(z.Anrede);
    txtName[i]->setText(z.Name);
    txtVorname[i]->setText(z.Vorname);
    txtStrasse[i]->setText(z.Strasse);
    txtPLZ[i]->setText(z.PLZ);
    txtOrt[i]->setText(z.Ort);
    cboLand[i]->setEditText(z.Land);
    txtID_Adresse[i]->setText(z.ID_Adresse);
    txtID_Gast[i]->setText(z.ID_Gast);
}

// Takes the row number from 1, like MarkeSetzen and txtAuswahl_Click; callers with a list index
// add 1.
bool frmWeitere::Markiert(int zeile) const
{
    return txtAuswahl[zeile - 1]->text() == kMarke;
}

void frmWeitere::MarkeSetzen(int zeile, bool an)
{
    QLineEdit* m = txtAuswahl[zeile - 1];
    m->setText(an ? kMarke : QString());
    m->setStyleSheet(an ? QStringLiteral("background-color: rgb(149, 255, 173);")
                        : QStringLiteral("background-color: white;"));
}

void frmWeitere::txtAuswahl_Click(int zeile)
{
    MarkeSetzen(zeile, !Markiert(zeile));
}

// Passes all rows on, blank ones included, because an emptied name is how the user asks for a
// stored guest to be removed.
void frmWeitere::cmdReservieren_Click()
{
    QList<WeitererGastZeile> zeilen;
    for (int i = 0; i < m_AnzahlZeilen; ++i) {
        WeitererGastZeile z = Zeile(i);
        // A row linked to an address shows that address; what the user typed
        // over it is kept as this row's own texts, no longer linked.
        const auto vorher = m_geladen.Zeilen.constFind(z.ID_Gast.trimmed());
        // Cuts the link only for a row that was loaded with this same address and now differs from
        // it. New rows, rows with an emptied name and rows linked to another address since loading
        // keep their ID_Adresse. Only the copy z is changed, so after a refused save the row still
        // has its link.
        if (vorher != m_geladen.Zeilen.cend() && !vorher->ID_Adresse.isEmpty() && z.ID_Adresse == vorher->ID_Adresse
            && !z.Name.isEmpty() && !GleicheAngaben(*vorher, z))
            z.ID_Adresse.clear();
        zeilen << z;
    }
    try {
        // The reload must come after the save: it fetches the keys of new guests and resets
        // m_Geaendert.
        WeitereGaesteSpeichern(m_e.IDBelegung, zeilen, &m_geladen);
        subAktualisieren(false);
    } catch (const std::exception& e) {
        // Nothing of this save was stored; the rows keep what was typed.
        FehlerMelden(e);
    }
}

void frmWeitere::cmdLoeschen_Click()
{
    try {
        if (MsgBox(QStringLiteral("Möchten Sie die ausgewählten Einträge löschen?"), MsgButtons::OKCancel)
            != MsgResult::OK)
            return;
        QList<qint32> ids;
        // Marked rows without a guest key have nothing stored to delete and are passed over. If no
        // others are marked, the user gets the same message as with no mark at all.
        for (int i = 0; i < m_AnzahlZeilen; ++i)
            if (Markiert(i + 1) && !txtID_Gast[i]->text().isEmpty())
                ids << txtID_Gast[i]->text().toInt();
        if (ids.isEmpty()) {
            MsgBox(QStringLiteral("Es wurden keine Einträge ausgewählt."), MsgButtons::OK);
            return;
        }
        WeitereGaesteLoeschen(ids);
        subAktualisieren(false);
        MsgBox(QStringLiteral("Die Daten wurden gelöscht"), MsgButtons::OK);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Saves the marked rows, or all of them, as addresses and returns whether there was one to save.
// Rows without a name are skipped in both cases. Errors pass through to the two click handlers,
// which report them.
bool frmWeitere::AdressenSpeichern(bool nurMarkierte)
{
    // Remembers which row each entry of zeilen came from, since skipped rows shift the positions:
    // with rows 0 and 2 saved, zeilen[1] belongs to row 2.
    QList<int> nummern;
    QList<WeitererGastZeile> zeilen;
    for (int i = 0; i < m_AnzahlZeilen; ++i) {
        if (nurMarkierte && !Markiert(i + 1))
            continue;
        if (txtName[i]->text().trimmed().isEmpty())
            continue;
        nummern << i;
        zeilen << Zeile(i);
    }
    // All rows in one go: a refusal leaves every row and mark as it was.
    if (!zeilen.isEmpty())
        WeitereAdressenSpeichern(zeilen, m_geladen);
    // Runs only after the save succeeded, and takes the address keys from the list that was passed
    // to it.
    for (qsizetype n = 0; n < nummern.size(); ++n) {
        txtID_Adresse[nummern.at(n)]->setText(zeilen.at(n).ID_Adresse);
        MarkeSetzen(nummern.at(n) + 1, false);
    }
    // The callback is optional and also runs when there was no row to save.
    if (m_e.AdresslisteAktualisieren)
        m_e.AdresslisteAktualisieren();
    return !zeilen.isEmpty();
}

void frmWeitere::cmdAdressSpeichern_Click()
{
    try {
        const bool etwas = AdressenSpeichern(true);
        MsgBox(etwas ? QStringLiteral("Die Adressdaten wurden gespeichert.")
                     : QStringLiteral("Es wurden keine Einträge ausgewählt."),
               MsgButtons::OK);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmWeitere::cmdAlleSpeichern_Click()
{
    try {
        AdressenSpeichern(false);
        MsgBox(QStringLiteral("Die Adressdaten wurden gespeichert."), MsgButtons::OK);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Asks only after an edit by the user. No closes the dialog and drops the changes.
void frmWeitere::cmdAbbrechen_Click()
{
    if (m_Geaendert) {
        if (MsgBox(QStringLiteral("Änderungen speichern?"), MsgButtons::YesNo, Prog().Programmtitel)
            == MsgResult::Yes) {
            // The handler reports its own errors and returns nothing, so m_Geaendert is the only
            // sign of the outcome: false after the reload, still true after a failure.
            cmdReservieren_Click();
            // A refused save keeps the dialog open with the rows as typed.
            if (m_Geaendert)
                return;
        }
    }
    accept();
}

// Tidies and checks a field being left; false means the focus should go back to it. Accepts a line
// edit or a combo box, and answers true for anything outside the present rows.
bool frmWeitere::Feld_LostFocus(QWidget* feld, int zeile)
{
    const int i = zeile - 1;
    QLineEdit* l = qobject_cast<QLineEdit*>(feld);
    if (auto* c = qobject_cast<QComboBox*>(feld))
        l = c->lineEdit();
    if (!l || i < 0 || i >= txtName.size())
        return true;
    QString t = l->text();
    if (m_dopp.DoppZeichen(t))
        t += u'"';
    // A name of blanks only becomes truly empty, because cmdReservieren_Click tests it without
    // trimming.
    if (l == txtName[i] && t.trimmed().isEmpty())
        t.clear();
    // Written back only when different, as setText would also move the cursor.
    if (t != l->text())
        l->setText(t);
    if (feld == cboLand[i] || l == cboLand[i]->lineEdit()) {
        // An empty result means the country is not in the list. Otherwise the list's own entry
        // replaces the typed text where the two differ.
        const QString eintrag = LandAusListe(m_laender, t);
        if (eintrag.isEmpty()) {
            MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK);
            return false;
        }
        if (eintrag != t)
            cboLand[i]->setEditText(eintrag);
    }
    return true;
}

// Serves the dialog, the buttons and the row fields alike, telling them apart by their properties.
// Only a click on a mark is consumed; other events go on to the widget.
bool frmWeitere::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return QDialog::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::Enter: {
        const QVariant h = w->property(kHilfe);
        if (h.isValid())
            lbHilfe->setText(h.toString());
        break;
    }
    case QEvent::MouseButtonPress: {
        const int zeile = w->property(kZeile).toInt();
        // The other fields of a row carry the same number, so the widget itself must be compared
        // as well.
        if (zeile > 0 && zeile <= txtAuswahl.size() && w == txtAuswahl[zeile - 1]) {
            txtAuswahl_Click(zeile);
            return true;
        }
        break;
    }
    case QEvent::FocusIn: {
        if (auto* l = qobject_cast<QLineEdit*>(w)) {
            const int zeile = w->property(kZeile).toInt();
            // value() yields null for a row number out of range, so this is simply false then.
            const bool ganz = zeile > 0 && l->parentWidget() == cboAnrede.value(zeile - 1);
            // Delayed until the current event is done, because Qt's own focus and mouse handling
            // would otherwise change the selection afterwards. The salutation is selected whole,
            // other fields from the cursor to the end: cursor at 2 in a text of 6 selects 4
            // characters. With l as context the call is dropped if the row is deleted first.
            QTimer::singleShot(0, l, [l, ganz] {
                if (ganz)
                    l->selectAll();
                else
                    l->setSelection(l->cursorPosition(), int(l->text().size()) - l->cursorPosition());
            });
        }
        break;
    }
    case QEvent::FocusOut: {
        const int zeile = w->property(kZeile).toInt();
        if (zeile > 0 && !m_laden && qobject_cast<QLineEdit*>(w)) {
            // For the inner line edit of a combo box the combo box itself is checked and focused
            // again.
            QWidget* feld = qobject_cast<QComboBox*>(w->parentWidget()) ? w->parentWidget() : w;
            // Exceptions must not leave an event handler in Qt, so they are reported here.
            try {
                // The focus change is still under way at this point; setting the focus back has to
                // wait for the event loop.
                if (!Feld_LostFocus(feld, zeile))
                    QTimer::singleShot(0, feld, [feld] { feld->setFocus(); });
            } catch (const std::exception& ex) {
                FehlerMelden(ex);
            }
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace kv
