// The backup and restore dialog "Datensicherung": its window, the backup
// commands, the restore and the checks on leaving.
#include "settings/frmDatensicherung.h"

#include "common/Arbeitsverbindung.h"
#include "common/Datensicherung.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/Wiederherstellung.h"
#include "common/clsDateien.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "settings/Nummernfenster.h"
#include "settings/Sicherungseinstellungen.h"

#include <QCloseEvent>
#include <QScopeGuard>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {

// Serves as window title and as title of the message boxes about paths and backups. The restore
// messages mostly use the program's own title or a title of their own instead.
const QString kCaption = QStringLiteral("Datensicherung");

// The backup call reports through one string: empty means it failed, the value of
// kZugriffVerweigert means access was denied, and other text is the folder that was written. Both
// failure forms have to be excluded before the string may be used as a path.
bool gesichert(const QString& ergebnis)
{
    return !ergebnis.isEmpty() && ergebnis != QLatin1String(kZugriffVerweigert);
}

// Reports one backup: the folder it went to, or that it failed.
void SicherungMelden(const QString& ergebnis, const QString& erfolg, const QString& fehler)
{
    if (gesichert(ergebnis))
        MsgBox(erfolg + ergebnis + u'.', MsgButtons::OK, kCaption);
    else
        MsgBox(fehler, MsgButtons::OK | MsgIcon::Exclamation, kCaption);
}

// Opens the working connection again when it goes out of scope, whatever
// happened to the backup in between (the engine has released it).
struct Wiederverbinden {
    // A destructor is implicitly noexcept, so an exception leaving it would end the program. A
    // failed reopening is therefore reported here and goes no further. This also covers the case
    // where the scope is left because of another exception.
    ~Wiederverbinden()
    {
        try {
            ArbeitsverbindungOeffnen();
        } catch (const std::exception& e) {
            FehlerMelden(e);
        }
    }
};

// The folder the backup was written to, or the engine's root when there is
// none: the root the pruning works in.
QString SicherungsstammVon(const QString& ergebnis)
{
    if (gesichert(ergebnis)) {
        QString ordner = ergebnis;
        // QFileInfo::path() of a name that ends in a slash gives back the folder itself, not its
        // parent, so trailing slashes go first. For example "/daten/sich/0815/" becomes
        // "/daten/sich/0815", and the function returns "/daten/sich/".
        while (ordner.endsWith(u'/'))
            ordner.chop(1);
        return QFileInfo(ordner).path() + u'/';
    }
    // A failed or refused backup has no folder to derive the root from, and the marker text must
    // not be taken for a path.
    return SicherungsStamm();
}

void name(QObject* o, const QString& n)
{
    o->setObjectName(n);
}

// Stores the index of the tab page a control sits on, as text in the dynamic property "Tag".
// SSTab1_Click passes the current tab index in the same text form to TabStopsSetzen, so the tags
// have to match the page order "0" and "1".
void tag(QWidget* w, const char* t)
{
    w->setProperty("Tag", QString::fromLatin1(t));
}

// Takes the object name as UTF-8, because some names contain umlauts, such as "cmdLöschen". The
// parent given here owns the button.
QPushButton* knopf(const QString& text, const char* n, QWidget* eltern)
{
    auto* b = new QPushButton(text, eltern);
    name(b, QString::fromUtf8(n));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // would then press one of them. With this off, Enter starts no backup, restore or deletion by
    // accident.
    b->setAutoDefault(false);
    return b;
}

// Builds a field that shows a value the user cannot type into. The code can still set its text,
// and doing so still emits textChanged, which matters for the change flag on the path field.
QLineEdit* nurLesen(const char* n, QWidget* eltern)
{
    auto* f = new QLineEdit(eltern);
    name(f, QString::fromUtf8(n));
    f->setReadOnly(true);
    return f;
}

} // namespace

// The order of the steps counts. The pages and the window parts must exist before HandlerVerbinden
// and HilfetexteSetzen use their pointers, and the handlers must be connected before Form_Load,
// because filling the backup list relies on the row signal to show the first backup's content.
frmDatensicherung::frmDatensicherung(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDatensicherung"));
    setWindowTitle(kCaption);

    Menueleiste = new QMenuBar(this);
    QMenu* mnuDatei = Menueleiste->addMenu(QStringLiteral("&Datei"));
    mnuEnde = mnuDatei->addAction(QStringLiteral("Schli&eßen"));
    mnuEnde->setObjectName(QStringLiteral("mnuEnde"));

    lbHilfe = new QLabel(this);
    name(lbHilfe, QStringLiteral("lbHilfe"));
    lbHilfe->setWordWrap(true);
    lbHilfe->setFrameShape(QFrame::Panel);
    lbHilfe->setFrameShadow(QFrame::Sunken);
    lbHilfe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reserves room for three lines of text plus 6 pixels, so shorter and longer help texts fit
    // without moving the controls below. With a line spacing of 17 this gives 17 * 3 + 6 = 57
    // pixels.
    lbHilfe->setMinimumHeight(lbHilfe->fontMetrics().lineSpacing() * 3 + 6);
    m_hilfe = new Hilfezeile(lbHilfe, this);

    auto* lbPfad = new QLabel(QStringLiteral(" Pfad für die Datensicherung"), this);
    txtExcelSicherung = nurLesen("txtExcelSicherung", this);
    cmdAendernExcel = new QToolButton(this);
    name(cmdAendernExcel, QStringLiteral("cmdÄndernExcel"));
    cmdAendernExcel->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdAendernExcel->setToolTip(QStringLiteral("Datenbankpfad wählen"));
    cmdAbbrechen = new QToolButton(this);
    name(cmdAbbrechen, QStringLiteral("cmdAbbrechen"));
    cmdAbbrechen->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdAbbrechen->setToolTip(QStringLiteral("Schließen"));

    SSTab1 = new QTabWidget(this);
    name(SSTab1, QStringLiteral("SSTab1"));

    SichernSeiteAufbauen();
    WiederherstellenSeiteAufbauen();
    FensterAnordnen(lbPfad);
    HandlerVerbinden();
    HilfetexteSetzen();

    Form_Load();
    // Called by hand for the page shown at the start, since the signal is connected on the next
    // line, after the pages were added. From then on each change of page runs it.
    SSTab1_Click();
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmDatensicherung::SSTab1_Click);
}

// Tab 0: settings and backup.
void frmDatensicherung::SichernSeiteAufbauen()
{
    // Created without a parent, because addTab hands the page to the tab widget, which then owns
    // it together with the controls on it. The same holds for the second page.
    auto* seite0 = new QWidget;
    seite0->setObjectName(QStringLiteral("Sichern"));
    SSTab1->addTab(seite0, QStringLiteral("Einstellungen + Datensicherung"));
    cmdDBSicherung = knopf(QStringLiteral("D&atenbanken sichern"), "cmdDBSicherung", seite0);
    cmdWordSicherung = knopf(QStringLiteral("&Word-Dokumente sichern"), "cmdWordSicherung", seite0);
    cmdKomplett = knopf(QStringLiteral("&Komplette Datensicherung"), "cmdKomplett", seite0);
    cmdSchliessen = knopf(QStringLiteral("Pfad für die Datensicherung &Speichern"), "cmdSchliessen", seite0);
    txtAnzDSVorhanden = nurLesen("txtAnzDSVorhanden", seite0);
    txtAnzDS = new QLineEdit(seite0);
    name(txtAnzDS, QStringLiteral("txtAnzDS"));
    txtAnzDS->setMaxLength(4);
    // The filter object is a child of the field, so it is deleted with it. Together with the
    // maximum length of 4 it keeps the typed entry to at most four digits, but an empty field
    // remains possible and is dealt with in txtAnzDS_Validate.
    txtAnzDS->installEventFilter(new Tastenfilter(Tastenfilter::Art::Ziffern, txtAnzDS));
    cmdAnzSpeichern = knopf(QStringLiteral("An&zahl der Datensicherungen speichern"), "cmdAnzSpeichern", seite0);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdDBSicherung, cmdWordSicherung, cmdKomplett, cmdSchliessen,
                                                      cmdAnzSpeichern})
        tag(w, "0");
    for (QLineEdit* f : {txtAnzDSVorhanden, txtAnzDS})
        f->setMaximumWidth(f->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    {
        auto* l = new QGridLayout(seite0);
        l->addWidget(cmdDBSicherung, 0, 0, 1, 2);
        l->addWidget(cmdWordSicherung, 1, 0, 1, 2);
        l->addWidget(cmdKomplett, 2, 0, 1, 2);
        l->addWidget(cmdSchliessen, 3, 0, 1, 2);
        l->setRowMinimumHeight(4, 12);
        l->addWidget(new QLabel(QStringLiteral(" Anzahl der vorhandenen Datensicherungen für Datenbanken"), seite0),
                     5, 0);
        l->addWidget(txtAnzDSVorhanden, 5, 1);
        l->addWidget(new QLabel(QStringLiteral(" Anzahl der zu speichernden Datensicherungen für Datenbanken"), seite0),
                     6, 0);
        l->addWidget(txtAnzDS, 6, 1);
        l->addWidget(cmdAnzSpeichern, 7, 0, 1, 2);
        l->setRowStretch(8, 1);
        l->setColumnStretch(2, 1);
    }
}

// Tab 1: the backups.
void frmDatensicherung::WiederherstellenSeiteAufbauen()
{
    auto* seite1 = new QWidget;
    seite1->setObjectName(QStringLiteral("Wiederherstellen"));
    SSTab1->addTab(seite1, QStringLiteral("Wiederherstellung von Daten"));
    List1 = new QListWidget(seite1);
    name(List1, QStringLiteral("List1"));
    lstFile = new QListWidget(seite1);
    name(lstFile, QStringLiteral("lstFile"));
    // Several files can be marked at once, which cmdEinzWord_Click needs. The restore of the whole
    // folder ignores this selection.
    lstFile->setSelectionMode(QAbstractItemView::ExtendedSelection);
    txtAuswahl = nurLesen("txtAuswahl", seite1);
    txtAuswahl->setToolTip(QStringLiteral("z.B. /home/benutzer/.local/share/Kalvora/Sicherungen/Kalvora.mdb"));
    cmdLoeschen = knopf(QStringLiteral("Ordner &löschen"), "cmdLöschen", seite1);
    fraDB = new QGroupBox(QStringLiteral("Wiederherstellung von"), seite1);
    name(fraDB, QStringLiteral("fraDB"));
    opDB[0] = new QRadioButton(QStringLiteral("Datenbanken"), fraDB);
    opDB[1] = new QRadioButton(QStringLiteral("Word-Dokumenten"), fraDB);
    name(opDB[0], QStringLiteral("opDB0"));
    name(opDB[1], QStringLiteral("opDB1"));
    // Databases are preselected, and the button for single files starts disabled to match. The
    // toggled signal is not connected yet at this point, so the two starting states have to be
    // kept in step by hand.
    opDB[0]->setChecked(true);
    {
        auto* l = new QHBoxLayout(fraDB);
        l->addWidget(opDB[0]);
        l->addWidget(opDB[1]);
    }
    cmdRueckSichern = knopf(QStringLiteral("Wieder&herstellen (Inhalt des gesamten Ordners)"), "cmdRueckSichern",
                            seite1);
    cmdEinzWord = knopf(QStringLiteral("Wiederherstellen ein&zelner Dateien"), "cmdEinzWord", seite1);
    cmdEinzWord->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{List1, lstFile, cmdLoeschen, opDB[0], opDB[1], cmdRueckSichern,
                                                      cmdEinzWord})
        tag(w, "1");
    {
        auto* l = new QGridLayout(seite1);
        l->addWidget(new QLabel(QStringLiteral(" vorhandene Datensicherungen"), seite1), 0, 0);
        l->addWidget(new QLabel(QStringLiteral(" Inhalt des Ordners"), seite1), 0, 1);
        l->addWidget(List1, 1, 0);
        l->addWidget(lstFile, 1, 1);
        l->addWidget(new QLabel(QStringLiteral(" Kontrolle der Auswahl"), seite1), 2, 0, 1, 2);
        l->addWidget(txtAuswahl, 3, 0, 1, 2);
        auto* unten = new QHBoxLayout;
        unten->addWidget(fraDB);
        auto* knoepfe = new QVBoxLayout;
        knoepfe->addWidget(cmdRueckSichern);
        knoepfe->addWidget(cmdEinzWord);
        knoepfe->addWidget(cmdLoeschen);
        unten->addLayout(knoepfe);
        l->addLayout(unten, 4, 0, 1, 2);
        l->setRowStretch(1, 1);
    }
}

// The help line and the path on top, the tabs, the status line below.
void frmDatensicherung::FensterAnordnen(QLabel* lbPfad)
{
    // The field is never shown by this code. It carries the date of the selected backup from
    // List1_Click to the confirmation text in cmdRueckSichern_Click, and it is emptied when no
    // backup is found.
    txtDatum = new QLineEdit(this);
    name(txtDatum, QStringLiteral("txtDatum"));
    txtDatum->hide();
    lblStatus = new QLabel(this);
    name(lblStatus, QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setFrameShape(QFrame::Panel);
    lblStatus->setFrameShadow(QFrame::Sunken);
    // Stays hidden in normal use; DatenbankupdateAbwarten shows it while the update program runs.
    lblStatus->hide();

    auto* pfadZeile = new QHBoxLayout;
    pfadZeile->addWidget(txtExcelSicherung, 1);
    pfadZeile->addWidget(cmdAendernExcel);
    pfadZeile->addWidget(cmdAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(Menueleiste);
    layout->addWidget(lbHilfe);
    layout->addWidget(lbPfad);
    layout->addLayout(pfadZeile);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(lblStatus);
    resize(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 110, fontMetrics().lineSpacing() * 30);
}

// Connects before any value is loaded, so the text handlers below also fire for texts set by code.
// Whoever sets the path or the number from the program has to reset the matching flag afterwards
// if the value counts as saved.
void frmDatensicherung::HandlerVerbinden()
{
    connect(mnuEnde, &QAction::triggered, this, &frmDatensicherung::close);
    connect(cmdAbbrechen, &QToolButton::clicked, this, &frmDatensicherung::close);
    connect(cmdAendernExcel, &QToolButton::clicked, this, &frmDatensicherung::cmdAendernExcel_Click);
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmDatensicherung::cmdSchliessen_Click);
    connect(cmdDBSicherung, &QPushButton::clicked, this, &frmDatensicherung::cmdDBSicherung_Click);
    connect(cmdWordSicherung, &QPushButton::clicked, this, &frmDatensicherung::cmdWordSicherung_Click);
    connect(cmdKomplett, &QPushButton::clicked, this, &frmDatensicherung::cmdKomplett_Click);
    connect(cmdAnzSpeichern, &QPushButton::clicked, this, &frmDatensicherung::cmdAnzSpeichern_Click);
    connect(cmdLoeschen, &QPushButton::clicked, this, &frmDatensicherung::cmdLoeschen_Click);
    connect(cmdRueckSichern, &QPushButton::clicked, this, &frmDatensicherung::cmdRueckSichern_Click);
    connect(cmdEinzWord, &QPushButton::clicked, this, &frmDatensicherung::cmdEinzWord_Click);
    // Reacts to the current row rather than to a mouse click, so moving with the arrow keys and
    // setCurrentRow work too. Row -1 means there is no current row, and there is no backup to show
    // for it.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int zeile) {
        if (zeile >= 0)
            List1_Click();
    });
    // Single files can be restored for Word documents but not for databases, so the button follows
    // the state of that option in both directions.
    connect(opDB[1], &QRadioButton::toggled, cmdEinzWord, &QPushButton::setEnabled);
    connect(txtExcelSicherung, &QLineEdit::textChanged, this, [this] { PfadGeaendert = true; });
    connect(txtAnzDS, &QLineEdit::textChanged, this, [this] { AnzahlGeaendert = true; });
    // The dialog filters the events of these two fields itself, for the F2 key in the path and for
    // the focus changes of the number; see eventFilter.
    txtExcelSicherung->installEventFilter(this);
    txtAnzDS->installEventFilter(this);
}

void frmDatensicherung::HilfetexteSetzen()
{
    m_hilfe->Hilfe(cmdAendernExcel, QStringLiteral("Öffnet den Dialog zum Ändern des Pfades."));
    m_hilfe->Hilfe(cmdDBSicherung, QStringLiteral("Sichert die Datenbanken in einen neu zu erstellenden Ordner unterhalb "
                                                  "des oben gewählten Ordners für die Datensicherung."));
    m_hilfe->Hilfe(cmdWordSicherung,
                   QStringLiteral("Sichert alle Word-Dokumente des Ordners 'Kalvora' in einen neu zu erstellenden "
                                  "Ordner unterhalb des oben gewählten Ordners für die Datensicherung. Die "
                                  "Word-Dokumente dienen als Vorlagen für die Ausdrucke (Rechnungen, Listen etc.)"));
    m_hilfe->Hilfe(cmdKomplett, QStringLiteral("Sichert sowohl die Datenbanken als auch die Word-Dokumente."));
    m_hilfe->Hilfe(cmdLoeschen, QStringLiteral("Löscht den ausgewählten Ordner vollständig."));
    m_hilfe->Hilfe(cmdRueckSichern,
                   QStringLiteral("Startet den Prozess der Wiederherstellung. Zunächst wird eine Datensicherung "
                                  "durchgeführt, danach werden die ausgewählten Daten wiederhergestellt."));
    m_hilfe->Hilfe(cmdEinzWord, QStringLiteral("Stellt die in der rechten Liste ausgewählten Dateien (nur "
                                               "Word-Dokumente) wieder her."));
    m_hilfe->Hilfe(List1, QStringLiteral("Wählen Sie hier aus, welche Datensicherung wiederhergestellt werden soll. "
                                         "Die Daten sind absteigend nach Datum sortiert (neueste Datensicherung "
                                         "steht oben)."));
    m_hilfe->Hilfe(lstFile, QStringLiteral("Auswahl von mehreren Dateien mit gedrückter 'Strg' Taste."));
    const QString opHilfe = QStringLiteral(
        "Wählen Sie hier aus, ob Sie die Datenbanken oder die Word-Dokumente wiederherstellen möchten.");
    m_hilfe->Hilfe(opDB[0], opHilfe);
    m_hilfe->Hilfe(opDB[1], opHilfe);
    m_hilfe->Hilfe(txtAnzDS,
                   QStringLiteral("Anzahl der Datensicherungen für Datenbanken, die Sie aufbewahren möchten."));
    m_hilfe->Hilfe(txtAnzDSVorhanden,
                   QStringLiteral("Anzahl der tatsächlich vorhandenen kompletten Datensicherungen der Datenbanken in "
                                  "dem oben gewählten Verzeichnis."));
    m_hilfe->Hilfe(txtAuswahl,
                   QStringLiteral("Anzeige des Ordners, in dem sich die Daten der Datensicherung befinden."));
    m_hilfe->Hilfe(txtExcelSicherung,
                   QStringLiteral("Zeigt den Pfad für die Datensicherung an. Sie können mit der Schaltfläche rechts "
                                  "einen anderen Pfad wählen, damit die Unterordner für die Rücksicherung angezeigt "
                                  "werden, falls sich die Datensicherungen nicht in dem Sicherungsordner befinden."));
}

// Creates a new dialog for each call, so settings and folder list are read afresh and unsaved
// state of an earlier call cannot remain.
void frmDatensicherung::Zeigen()
{
    frmDatensicherung dlg;
    ShowModal(dlg);
}

void frmDatensicherung::Form_Load()
{
    try {
        const QString anzahl = AnzSicherungLesen();
        txtAnzDS->setText(anzahl);
        // Passes the stored number on to the shared file object, so that the pruning after a
        // database backup in this session works with it even if the user never touches the field.
        DateienGlobal().AnzahlSicherungen = AnzahlZuBehalten(anzahl);
        txtExcelSicherung->setText(SicherungsstammLesen());
        VerzeichnisEinFuellen(txtExcelSicherung->text());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    // Setting the two fields above fired textChanged and raised the flags. They are cleared last,
    // and outside the try block, so that even after a failed load the dialog does not ask about
    // changes the user never made.
    PfadGeaendert = AnzahlGeaendert = false;
}

// Shows the plain files of one folder, without subfolders, sorted by name without regard to case.
// A missing folder is raised as an exception, which List1_Click and VerzeichnisEinFuellen each
// catch and report.
void frmDatensicherung::DateilisteZeigen(const QString& ordner)
{
    lstFilePfad = ordner;
    // Removes trailing slashes but leaves a lone "/" standing, since the root folder would
    // otherwise become an empty path. "/a/b//" becomes "/a/b".
    while (lstFilePfad.endsWith(u'/') && lstFilePfad.size() > 1)
        lstFilePfad.chop(1);
    lstFile->clear();
    const QDir d(lstFilePfad);
    if (!d.exists())
        throw std::runtime_error("Pfad nicht gefunden");
    lstFile->addItems(d.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

// Reads the backups below the given root and rebuilds everything shown about them: the count, the
// list, the selected folder and its files. It is called after each action that may have changed
// the folders. Exceptions are reported here and do not reach the caller.
void frmDatensicherung::VerzeichnisEinFuellen(const QString& Sicherpfad)
{
    try {
        BusyCursor busy;
        clsDateien& dateien = DateienGlobal();
        dateien.VerzeichnisseEinlesen(Sicherpfad);
        txtAnzDSVorhanden->setText(QString::number(dateien.AnzahlKomplettSicherungen));
        {
            // Clearing moves the current row, and without the blocker the row signal would go out
            // while the list is being emptied. The blocker ends with this small block, because
            // setCurrentRow further down needs the signal.
            const QSignalBlocker still(List1);
            List1->clear();
        }
        // value(0) gives a default entry when the list is empty, so no separate size check is
        // needed. An empty folder name means there is nothing to restore; the selection is then
        // emptied, which makes deleting and restoring stop at their own checks.
        if (dateien.Sicherungsliste.value(0).Ordnername.isEmpty()) {
            txtAuswahl->clear();
            txtDatum->clear();
            lstFile->clear();
            if (QDir(txtExcelSicherung->text()).exists())
                DateilisteZeigen(txtExcelSicherung->text());
            return;
        }
        // Fills the list from the highest index down, so row and index run in opposite directions.
        // With a last index of 4, row 0 holds entry 4 and row 4 holds entry 0. That is why each
        // row keeps its index as user data, and List1_Click must read that instead of the row
        // number.
        for (int i = dateien.LetzterSicherungsIndex; i >= 0; --i) {
            auto* zeile = new QListWidgetItem(dateien.Sicherungsliste.at(i).Anzeige, List1);
            zeile->setData(Qt::UserRole, i);
        }
        // Emits the row signal, and List1_Click then fills the date, the file list and the
        // selected folder for the first row.
        List1->setCurrentRow(0);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmDatensicherung::List1_Click()
{
    try {
        const QListWidgetItem* zeile = List1->currentItem();
        if (!zeile)
            return;
        const SicherungsEintrag e = DateienGlobal().Sicherungsliste.value(zeile->data(Qt::UserRole).toInt());
        txtDatum->setText(e.DatumZeit);
        // The folder name is appended without a separator, so this relies on the path field ending
        // in a slash. cmdAendernExcel_Click adds one for that reason.
        DateilisteZeigen(txtExcelSicherung->text() + e.Ordnername);
        // Set after the file list, so the selected folder changes only once the folder was found.
        // The text ends in exactly one slash here, and cmdLoeschen_Click counts on it when it cuts
        // off one character.
        txtAuswahl->setText(lstFilePfad + u'/');
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e));
    }
}

// Choosing a folder changes the shown path and lists the backups found there, but stores nothing.
// The path field's change flag is raised by its text signal, and saving is left to the button or
// to the question before a backup or on leaving.
void frmDatensicherung::cmdAendernExcel_Click()
{
    try {
        FileDialogRequest r;
        r.folder = txtExcelSicherung->text().isEmpty() ? programFolder() + QStringLiteral("/Sicherungen")
                                                       : txtExcelSicherung->text();
        r.fileName = QStringLiteral("Nicht ausfüllen");
        const std::optional<QString> gewaehlt = FolderDialog(r);
        if (!gewaehlt || gewaehlt->isEmpty())
            return;
        QString pfad = *gewaehlt;
        // The slash is added before the comparison, otherwise choosing "/daten/sich" while
        // "/daten/sich/" is shown would count as a change and raise the flag.
        if (!pfad.endsWith(u'/'))
            pfad += u'/';
        if (pfad != txtExcelSicherung->text()) {
            txtExcelSicherung->setText(pfad);
            VerzeichnisEinFuellen(pfad);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Checks and stores the shown path. Returns false when the check gave a message, and then nothing
// is stored and the change flag stays up. Exceptions are passed on, so each caller has its own try
// block.
bool frmDatensicherung::PfadSpeichern()
{
    QString stamm;
    const QString meldung = SicherungsstammPruefen(txtExcelSicherung->text(), stamm);
    if (!meldung.isEmpty()) {
        MsgBox(meldung, MsgButtons::OK | MsgIcon::Exclamation, kCaption);
        if (txtExcelSicherung->isVisible())
            txtExcelSicherung->setFocus();
        return false;
    }
    SicherungsstammSpeichern(stamm);
    // Reads the setting back, because the check may have handed on the path in another form than
    // it was typed. The field and the list are renewed only if the stored text differs from the
    // shown one.
    const QString gezeigt = SicherungsstammLesen();
    if (gezeigt != txtExcelSicherung->text()) {
        txtExcelSicherung->setText(gezeigt);
        VerzeichnisEinFuellen(gezeigt);
    }
    // Has to come after the field was set, since setText above raises the flag again.
    PfadGeaendert = false;
    return true;
}

// Stores the path and leaves the dialog open, whatever its name suggests. The result is not
// needed, because PfadSpeichern has already told the user about a refused path.
void frmDatensicherung::cmdSchliessen_Click()
{
    try {
        PfadSpeichern();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Settles an unsaved path before a backup starts. True means go on, either because nothing was
// changed, the path was saved, or the user answered No. Cancel and a refused path return false,
// and the caller then stops without a backup.
bool frmDatensicherung::PfadSpeichernFragen()
{
    if (!PfadGeaendert)
        return true;
    const MsgResult antwort =
        MsgBox(QStringLiteral("Möchten Sie den geänderten Pfad für die Datensicherung speichern?"),
               MsgButtons::YesNoCancel | MsgIcon::Question, kCaption);
    if (antwort == MsgResult::Cancel)
        return false;
    if (antwort == MsgResult::Yes && !PfadSpeichern())
        return false;
    // After No the field keeps the unsaved path, but the flag is lowered, so neither the next
    // backup nor closing asks again until the text changes.
    PfadGeaendert = false;
    return true;
}

// Saves the databases, reports the result, renews the list and then prunes old backups below the
// root that was used.
void frmDatensicherung::cmdDBSicherung_Click()
{
    try {
        if (!PfadSpeichernFragen())
            return;
        BusyCursor busy;
        // Declared outside the block below, because the pruning needs the folder after the working
        // connection is open again.
        QString ergebnis;
        {
            // The connection is reopened at the end of this block, so before the folder list is
            // read and the pruning begins, and also when the backup throws.
            Wiederverbinden nachher;
            ergebnis = DatenSichern(QStringLiteral("Datenbank"), false);
            SicherungMelden(ergebnis, QStringLiteral("Die Daten wurden erfolgreich gesichert nach "),
                            QStringLiteral("Die Datensicherung konnte nicht durchgeführt werden."));
            DoEvents();
        }
        VerzeichnisEinFuellen(txtExcelSicherung->text());
        DateienGlobal().DS_Loeschen(SicherungsstammVon(ergebnis));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Runs like the database backup, with the Word documents instead and without the pruning step, as
// the number to keep concerns database backups.
void frmDatensicherung::cmdWordSicherung_Click()
{
    try {
        BusyCursor busy;
        if (!PfadSpeichernFragen())
            return;
        {
            Wiederverbinden nachher;
            const QString ergebnis = DatenSichern(QStringLiteral("Word"), false);
            SicherungMelden(ergebnis, QStringLiteral("Die Word-Dokumente wurden erfolgreich gesichert nach "),
                            QStringLiteral("Die Datensicherung konnte nicht durchgeführt werden."));
            DoEvents();
        }
        VerzeichnisEinFuellen(txtExcelSicherung->text());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmDatensicherung::cmdKomplett_Click()
{
    try {
        BusyCursor busy;
        if (MsgBox(QStringLiteral("Datensicherung jetzt durchführen?"), MsgButtons::YesNo | MsgIcon::Question,
                   kCaption)
            != MsgResult::Yes)
            return;
        if (!PfadSpeichernFragen())
            return;
        {
            // One guard spans both backups, so the connection is reopened once, after the second.
            // The result of the first is reported but not used as a condition: the databases are
            // saved even if the Word documents could not be.
            Wiederverbinden nachher;
            const QString word = DatenSichern(QStringLiteral("Word"), false);
            SicherungMelden(word, QStringLiteral("Die Word-Dokumente wurden erfolgreich gesichert nach "),
                            QStringLiteral("Die Datensicherung der Word-Dokumente konnte nicht durchgeführt werden."));
            const QString datenbank = DatenSichern(QStringLiteral("Datenbank"), false);
            SicherungMelden(datenbank, QStringLiteral("Die Datenbanken wurden erfolgreich gesichert nach "),
                            QStringLiteral("Die Datensicherung der Datenbanken konnte nicht durchgeführt werden."));
            DoEvents();
        }
        VerzeichnisEinFuellen(txtExcelSicherung->text());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Turns the entry into a number with the same function as Form_Load, then stores it. The flag is
// lowered last, so it stays up if the writing throws and the user is asked again on leaving.
void frmDatensicherung::AnzSicherungSpeichern()
{
    const int anzahl = AnzahlZuBehalten(txtAnzDS->text());
    AnzSicherungSchreiben(anzahl);
    // The stored number holds at once for the pruning.
    DateienGlobal().AnzahlSicherungen = anzahl;
    AnzahlGeaendert = false;
}

void frmDatensicherung::cmdAnzSpeichern_Click()
{
    try {
        AnzSicherungSpeichern();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Makes sure that the field holds a usable number when it is left. OK in the message returns false
// and the caller puts the focus back; Cancel sets 10. An entry of "0" or "0000" also becomes 10,
// while "007" reads as 7 and is left as typed.
bool frmDatensicherung::txtAnzDS_Validate()
{
    bool ok = false;
    txtAnzDS->text().trimmed().toInt(&ok);
    if (!ok) {
        if (MsgBox(QStringLiteral("Bitte geben Sie die Anzahl der zu speichernden Datensicherungen an"),
                   MsgButtons::OKCancel)
            == MsgResult::OK)
            return false;
        txtAnzDS->setText(QStringLiteral("10"));
    }
    if (txtAnzDS->text().trimmed().toInt() == 0)
        txtAnzDS->setText(QStringLiteral("10"));
    return true;
}

void frmDatensicherung::cmdLoeschen_Click()
{
    try {
        if (txtAuswahl->text().isEmpty())
            return;
        // The second button, No, is the default, so pressing Enter without reading does not delete
        // the folder.
        if (MsgBox(QStringLiteral("Möchten Sie diesen Ordner löschen?"),
                   MsgStyle(MsgButtons::YesNo, MsgIcon::Critical, MsgDefault::Button2),
                   QStringLiteral("Datensicherungen löschen"))
            != MsgResult::Yes)
            return;
        // Cuts off the slash that List1_Click appended, so "/daten/sich/0815/" is passed as
        // "/daten/sich/0815". The check for an empty text above must come first, since there would
        // be nothing to cut.
        const QString ordner = txtAuswahl->text().chopped(1);
        // The shown root can be any folder the user picked, so the selected one may hold the
        // databases in use. This has to be asked before deleting.
        if (DateienGlobal().EnthaeltLiveDatenbank(ordner)) {
            MsgBox(QStringLiteral("Der Ordner enthält eine Datenbank, mit der das Programm arbeitet. Er wird nicht "
                                  "gelöscht."),
                   MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Datensicherungen löschen"));
            return;
        }
        DateienGlobal().OrdnerLoeschen(ordner);
        VerzeichnisEinFuellen(txtExcelSicherung->text());
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e));
    }
}

// ---- restoring a backup ----

QString frmDatensicherung::SicherungVorWiederherstellung(const QString& art)
{
    try {
        QString ergebnis;
        {
            BusyCursor busy;
            ergebnis = DatenSichern(art, true);
        }
        if (ergebnis == QLatin1String(kZugriffVerweigert))
            return ergebnis;
        if (ergebnis.isEmpty())
            return QStringLiteral("False");
        MsgBox(QStringLiteral("Die Daten wurden erfolgreich gesichert nach ") + ergebnis + u'.', MsgButtons::OK,
               kCaption);
        return QStringLiteral("True");
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return QString();
    }
}

// Turns the result of the backup into a decision. Success goes on without a question, denied
// access stops without one, and the other two results, "False" and empty, leave the choice to the
// user, with No as the default because the current data would be lost.
bool frmDatensicherung::TrotzFehlerFortsetzen(const QString& ergebnis)
{
    if (ergebnis == QLatin1String("True"))
        return true;
    if (ergebnis == QLatin1String(kZugriffVerweigert)) {
        MsgBox(ZugriffsproblemText(), MsgButtons::OK | MsgIcon::Information, Prog().Programmtitel);
        return false;
    }
    return MsgBox(QStringLiteral("Die Datensicherung konnte nicht durchgeführt werden. Möchten Sie die "
                                 "Wiederherstellung trotzdem durchführen?")
                      + u'\r' + QStringLiteral("Die aktuellen Daten gehen bei diesem Vorgang verloren."),
                  MsgStyle(MsgButtons::YesNo, MsgIcon::Critical, MsgDefault::Button2),
                  QStringLiteral("Wiederherstellung eines alten Datenbestandes"))
           == MsgResult::Yes;
}

void frmDatensicherung::DatenbankupdateAbwarten()
{
    // The dialog waits, painting, until the update program's window is
    // closed; meanwhile it takes no command and does not close.
    m_updateLaeuft = true;
    // Everything the user could operate is locked, while the status line is left out of the list
    // so that it stays readable.
    const QList<QWidget*> gesperrt{SSTab1, cmdAbbrechen, cmdAendernExcel, Menueleiste, txtExcelSicherung};
    for (QWidget* w : gesperrt)
        w->setEnabled(false);
    lblStatus->setText(QStringLiteral("Das Datenbankupdate läuft. Bitte schließen Sie sein Fenster, sobald es "
                                      "fertig ist; danach geht es hier weiter."));
    lblStatus->show();
    // Runs on normal return and on an exception alike. Without it a failing update would leave the
    // dialog locked, and m_updateLaeuft would keep closeEvent and reject from ever closing it.
    const auto zurueck = qScopeGuard([&] {
        lblStatus->hide();
        lblStatus->clear();
        for (QWidget* w : gesperrt)
            w->setEnabled(true);
        m_updateLaeuft = false;
    });
    DatenbankupdateAusfuehren();
}

// Restores a whole backup, databases or Word documents depending on the option. Both ways check
// the folder, ask the user, save the current data and only then copy. The steps that can refuse
// come first, so a refusal leaves the current data untouched.
void frmDatensicherung::cmdRueckSichern_Click()
{
    Programmzustand& P = Prog();
    BusyCursor busy;
    if (txtAuswahl->text().isEmpty()) {
        MsgBox(QStringLiteral("Wählen Sie zunächst die Datensicherung aus, die wiederhergestellt werden soll."),
               MsgButtons::OK | MsgIcon::Information, P.Programmtitel);
        return;
    }
    // Takes the folder before the messages and the backup run, so the restore works with the
    // folder that was checked even if the list changes in the meantime.
    const QString ordner = txtAuswahl->text();
    const QString vom = txtDatum->text().isEmpty() ? QString() : QStringLiteral("vom ") + txtDatum->text();
    // Every path from here, an unexpected error too, ends with the working
    // connection open again.
    Wiederverbinden nachher;
    try {
        if (opDB[0]->isChecked()) {
            const Sicherungsdateien dateien = SicherungsdateienSuchen(ordner);
            // The main and the central database must both be there, otherwise the restore stops.
            // The third one, Beispiel, may be missing; whether it was found is passed on as a flag
            // to the check for open files and to the restore.
            for (const auto& [pfad, name] : {std::pair{dateien.Haupt, P.DBNameBelegung},
                                             std::pair{dateien.Zentral, P.DBNameZentral}}) {
                if (pfad.isEmpty()) {
                    MsgBox(QStringLiteral("Die Datenbank '%1' konnte nicht gefunden werden. Eine Wiederherstellung "
                                          "ist nicht möglich.")
                               .arg(name),
                           MsgButtons::OK);
                    return;
                }
            }
            // A backup that would not open afterwards is refused before
            // anything is done.
            const QString fehler = SicherungsdateienPruefen(dateien);
            if (!fehler.isEmpty()) {
                MsgBox(fehler, MsgButtons::OK | MsgIcon::Exclamation, P.Programmtitel);
                return;
            }
            const QString hinweis = SatzHinweis(dateien);
            if (MsgBox(QStringLiteral("Dieser Vorgang führt eine Datensicherung der aktuellen Daten durch und stellt "
                                      "danach den gewünschten alten Datenbestand ")
                           + vom + QStringLiteral(" wieder her.") + u'\r'
                           + (hinweis.isEmpty() ? QString() : hinweis + u'\r')
                           + QStringLiteral("Möchten Sie den Vorgang fortsetzen?"),
                       MsgButtons::YesNo | MsgIcon::Question, QStringLiteral("Datenwiederherstellung"))
                != MsgResult::Yes)
                return;
            // Files another workstation has open cannot be replaced: said
            // before this program's own backup, which would be in vain.
            if (DatenbankenGehalten(!dateien.Beispiel.isEmpty())) {
                MsgBox(ZugriffsproblemText(), MsgButtons::OK | MsgIcon::Information, P.Programmtitel);
                return;
            }
            const bool weiter = TrotzFehlerFortsetzen(SicherungVorWiederherstellung(QStringLiteral("Datenbank")));
            if (weiter) {
                // Reached only after the backup succeeded or the user chose to go on without it.
                // The first argument picks databases, as opposed to false for Word documents
                // further down.
                if (DatenWiederherstellen(true, ordner, !dateien.Beispiel.isEmpty())) {
                    MsgBox(QStringLiteral("Die Daten wurden wiederhergestellt. Das Datenbankupdate wird gestartet."),
                           MsgButtons::OK);
                    // At this point the databases are already replaced, so the restart mark must
                    // be set whether the update succeeds or not. The exception is then thrown on,
                    // and the outer handler reports it.
                    try {
                        DatenbankupdateAbwarten();
                    } catch (...) {
                        // The main window is rebuilt all the same.
                        P.ProgNeuStarten = true;
                        throw;
                    }
                    P.ProgNeuStarten = true;
                } else {
                    MsgBox(QStringLiteral("Die Wiederherstellung ist fehlgeschlagen."), MsgButtons::OK);
                }
            }
            // Runs after a failed or declined restore as well, because the backup made beforehand
            // may have added a folder to the list.
            VerzeichnisEinFuellen(txtExcelSicherung->text());
        } else {
            if (WordDateienIn(ordner).isEmpty()) {
                MsgBox(QStringLiteral("Dieser Ordner enthält keine Word-Dokumente."),
                       MsgButtons::OK | MsgIcon::Information, P.Programmtitel);
                return;
            }
            if (MsgBox(QStringLiteral("Dieser Vorgang führt eine Datensicherung der aktuellen Word-Dateien durch und "
                                      "kopiert danach die Word-Dateien der Datensicherung ")
                           + vom + QStringLiteral(" in den Ordner des Kalvora.") + u'\r'
                           + QStringLiteral("Möchten Sie den Vorgang fortsetzen?"),
                       MsgButtons::YesNo | MsgIcon::Question, QStringLiteral("Wiederherstellung von Word-Vorlagen"))
                != MsgResult::Yes)
                return;
            // The Word documents get the same backup and the same decision as the databases, but
            // no update and no restart follow.
            if (TrotzFehlerFortsetzen(SicherungVorWiederherstellung(QStringLiteral("Word")))) {
                if (DatenWiederherstellen(false, ordner, false))
                    MsgBox(QStringLiteral("Die Daten wurden wiederhergestellt."), MsgButtons::OK);
                else
                    MsgBox(QStringLiteral("Die Wiederherstellung ist fehlgeschlagen."), MsgButtons::OK);
            }
            VerzeichnisEinFuellen(txtExcelSicherung->text());
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Copies the marked files out of the selected folder after one question. Unlike the restore of a
// whole folder, it makes no backup first.
void frmDatensicherung::cmdEinzWord_Click()
{
    const Programmzustand& P = Prog();
    try {
        if (MsgBox(QStringLiteral("Möchten Sie die gewählten Dateien wiederherstellen?"),
                   MsgButtons::OKCancel | MsgIcon::Question, P.Programmtitel)
            != MsgResult::OK)
            return;
        QStringList namen;
        for (int i = 0; i < lstFile->count(); ++i) {
            const QListWidgetItem* zeile = lstFile->item(i);
            // Compares the last four characters without regard to case: "Rechnung.DOC" is taken,
            // while "Rechnung.docx" ends in "docx" and is skipped. Marked files of other kinds are
            // left out without a message, unless nothing remains.
            if (zeile->isSelected() && zeile->text().right(4).toLower() == QLatin1String(".doc"))
                namen << zeile->text();
        }
        if (namen.isEmpty()) {
            MsgBox(QStringLiteral("Es wurden keine Word-Dateien gewählt."), MsgButtons::OK | MsgIcon::Information,
                   P.Programmtitel);
            return;
        }
        BusyCursor busy;
        WordDateienKopieren(txtAuswahl->text(), namen);
        MsgBox(QStringLiteral("Die Dateien wurden wiederhergestellt."), MsgButtons::OK | MsgIcon::Information,
               P.Programmtitel);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Adjusts the tab stops and the help text to the page in front. The tab index has to be turned
// into text, because the controls carry their page as a text tag.
void frmDatensicherung::SSTab1_Click()
{
    const int tab = SSTab1->currentIndex();
    TabStopsSetzen(this, QString::number(tab));
    // The tab control's text, over its tab strip and the background of its pages.
    const QString text = tab == 1 ? QStringLiteral("Hier können Sie vorhandene Datensicherungen der Datenbanken "
                                                     "und der Word-Vorlagen wiederherstellen.Es erfolgt vor dem "
                                                     "Wiederherstellen eine Datensicherung. Beachten Sie bitte, dass "
                                                     "bei der Wiederherstellung der alten Datenbanken neuere Daten "
                                                     "nicht mehr angezeigt werden.")
                                    : QStringLiteral("Hier können Sie die Reservierungsdaten des Kalvora und die "
                                                     "Wordvorlagen sichern.");
    // The same text goes to the tab strip and to both pages, so the help is right wherever the
    // pointer or focus is outside a single control. It is set anew on each change because it
    // depends on the page.
    for (QWidget* w : {static_cast<QWidget*>(SSTab1->tabBar()), SSTab1->widget(0), SSTab1->widget(1)})
        m_hilfe->Hilfe(w, text);
}

// Decides whether the dialog may close and saves on request. Cancel, a refused path or an
// exception while saving keep it open. The path is saved before the number, so a refused path
// leaves the number unsaved too.
bool frmDatensicherung::SchliessenErlaubt()
{
    if (!PfadGeaendert && !AnzahlGeaendert)
        return true;
    const MsgResult antwort = MsgBox(QStringLiteral("Änderungen speichern?"),
                                     MsgButtons::YesNoCancel | MsgIcon::Question, QStringLiteral("Kontrolle"));
    if (antwort == MsgResult::Cancel)
        return false;
    if (antwort == MsgResult::Yes) {
        try {
            if (!PfadSpeichern())
                return false;
            AnzSicherungSpeichern();
        } catch (const std::exception& e) {
            FehlerMelden(e);
            return false;
        }
    }
    // Also needed after No: QDialog::closeEvent calls reject(), which asks this method a second
    // time. With the flags lowered, that second call returns true at once and the user sees the
    // question a single time.
    PfadGeaendert = AnzahlGeaendert = false;
    return true;
}

// Covers the close box, the menu item and the close button, which all go through close(). While
// the update runs, the event is ignored without a question.
void frmDatensicherung::closeEvent(QCloseEvent* ev)
{
    if (!m_updateLaeuft && SchliessenErlaubt()) {
        ev->accept();
        QDialog::closeEvent(ev);
    } else {
        ev->ignore();
    }
}

// The Escape key comes here directly, without a close event, so the same conditions have to be
// checked again.
void frmDatensicherung::reject()
{
    if (!m_updateLaeuft && SchliessenErlaubt())
        QDialog::reject();
}

bool frmDatensicherung::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == txtExcelSicherung && ev->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_F2) {
        // F2 unlocks the path for typing, and this code does not lock it again while the dialog
        // lives. A typed path raises the change flag but does not renew the list of backups until
        // it is saved or another folder is chosen.
        txtExcelSicherung->setReadOnly(false);
        return true;
    }
    // The selection waits for the next turn of the event loop, because a mouse click that gives
    // the focus would otherwise set the cursor afterwards and undo it.
    if (obj == txtAnzDS && ev->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtAnzDS, [f = txtAnzDS] { f->selectAll(); });
    // The message box in txtAnzDS_Validate can itself cause focus changes. The flag keeps a
    // FocusOut that arrives during the check from starting a second check and a second message.
    if (obj == txtAnzDS && ev->type() == QEvent::FocusOut && !m_pruefungLaeuft) {
        m_pruefungLaeuft = true;
        if (!txtAnzDS_Validate())
            QTimer::singleShot(0, txtAnzDS, [f = txtAnzDS] { f->setFocus(); });
        m_pruefungLaeuft = false;
    }
    // The focus events are passed on and not swallowed, since the field needs them itself to draw
    // its cursor and frame. Only the F2 key press is consumed above.
    return QDialog::eventFilter(obj, ev);
}

} // namespace kv
