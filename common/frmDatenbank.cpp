/*
 * Lets the user set the paths of the main database, the central database and the backup folder,
 * and relinks the tables to them. One dialog exists at a time, found through instanz(); Form_Load
 * fills it from the stored settings, and done() or the destructor leads to Form_Unload, which
 * resets the program-wide flags. The choose buttons probe a database file before its path enters a
 * box, and cmdSchliessen_Click probes both again, links, stores the paths and then sees to the
 * main window. The cancel and end buttons may end the program instead.
 */
#include "common/frmDatenbank.h"
#include "common/Werkzeuge.h"

#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "common/Start.h"
#include "common/Startumgebung.h"
#include "common/Verknuepfung.h"
#include "common/frmMaskeAufbauen.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

namespace kv {

namespace {

// A QPointer turns null by itself when the dialog is destroyed, so callers never get a dangling
// pointer. It is returned by reference because the constructor and Form_Unload assign to it.
QPointer<frmDatenbank>& instanz()
{
    static QPointer<frmDatenbank> p;
    return p;
}

const QString kPfadFalsch =
    QStringLiteral("Der Datenbankpfad ist nicht korrekt. Bitte überprüfen Sie die Einstellungen.");

// A file dialog of the three choose buttons: no title of its own, the filter
// for the file name, the name preset.
FileDialogRequest dateidialog(const QString& name, const QString& ordner)
{
    FileDialogRequest vorgabe;
    vorgabe.filter = frmDatenbank::Dateifilter(name);
    vorgabe.fileName = name;
    vorgabe.folder = ordner;
    return vorgabe;
}

// The parent must not be null, as the icon comes from its style. Names are read as UTF-8 because
// some hold umlauts, such as "cmdÄndern".
QToolButton* bildknopf(QWidget* parent, const char* name, QStyle::StandardPixmap bild, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setIcon(parent->style()->standardIcon(bild));
    b->setToolTip(tip);
    b->setAutoRaise(false);
    return b;
}

// The box starts read-only: a path comes in through a choose button, or by typing once F2 has
// unlocked the box in eventFilter.
QLineEdit* pfadfeld(QWidget* parent, const char* name, const QString& tip)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromUtf8(name));
    t->setReadOnly(true);
    t->setToolTip(tip);
    t->setMinimumWidth(380);
    return t;
}

} // namespace

frmDatenbank::frmDatenbank(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDatenbank"));
    setWindowTitle(QStringLiteral("Pfade einstellen"));
    // A second dialog would take over this pointer, so ModalZeigen and Laden look for an open one
    // before they make another.
    instanz() = this;

    lblDatenbankpfad = new QLabel(QStringLiteral("Aktuelle Dateipfade"), this);
    lblDatenbankpfad->setObjectName(QStringLiteral("lblDatenbankpfad"));
    QFont f = lblDatenbankpfad->font();
    f.setBold(true);
    lblDatenbankpfad->setFont(f);

    lbQuelldaten = new QLabel(QStringLiteral("Quelldatenbank"), this);
    lbQuelldaten->setObjectName(QStringLiteral("lbQuelldaten"));
    lbQuelldaten->setToolTip(QStringLiteral(
        "Access Datenbank mit demselben Namen wie das aktuelle Programm und der Endung .mdb."));
    txtDatenbankAktuell = pfadfeld(this, "txtDatenbankAktuell", QStringLiteral("z.B. C:\\Kalvora\\Kalvora.mdb"));
    cmdAendern = bildknopf(this, "cmdÄndern", QStyle::SP_DirOpenIcon, QStringLiteral("Datenbankpfad wählen"));

    lbZentral = new QLabel(QStringLiteral("Gemeinsame Daten (Zentral.mdb)"), this);
    lbZentral->setObjectName(QStringLiteral("lbZentral"));
    lbZentral->setToolTip(QStringLiteral("Zentral.mdb"));
    txtZentrale = pfadfeld(this, "txtZentrale", QStringLiteral("z.B. C:\\Kalvora\\Zentral.mdb"));
    cmdAendernZentral =
        bildknopf(this, "cmdÄndernZentral", QStyle::SP_DirOpenIcon, QStringLiteral("Datenbankpfad wählen"));

    Label1 = new QLabel(QStringLiteral("Datensicherung"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setToolTip(
        QStringLiteral("Wählen Sie ein Verzeichnis, in das die Datenbanken gesichert werden sollen"));
    txtExcelSicherung = pfadfeld(this, "txtExcelSicherung",
                                 QStringLiteral("z.B. C:\\Programme\\Kalvora\\Sicherungen\\Kalvora.mdb"));
    cmdAendernExcel =
        bildknopf(this, "cmdÄndernExcel", QStyle::SP_DirOpenIcon, QStringLiteral("Datenbankpfad wählen"));

    cmdName = new QPushButton(QStringLiteral("&Namen für diese Anwendung vergeben"), this);
    cmdName->setObjectName(QStringLiteral("cmdName"));
    cmdSchliessen = new QPushButton(QStringLiteral("&Speichern und Programm öffnen"), this);
    cmdSchliessen->setObjectName(QStringLiteral("cmdSchliessen"));
    cmdEnde = new QPushButton(QStringLiteral("Programm be&enden"), this);
    cmdEnde->setObjectName(QStringLiteral("cmdEnde"));
    cmdAbbrechen = bildknopf(this, "cmdAbbrechen", QStyle::SP_DialogCancelButton, QString());
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter in a
    // path box could press one of them.
    for (QPushButton* b : {cmdName, cmdSchliessen, cmdEnde})
        b->setAutoDefault(false);

    auto* raster = new QGridLayout;
    raster->setHorizontalSpacing(6);
    raster->addWidget(lbQuelldaten, 0, 0, 1, 2);
    raster->addWidget(txtDatenbankAktuell, 1, 0);
    raster->addWidget(cmdAendern, 1, 1);
    raster->addWidget(lbZentral, 2, 0, 1, 2);
    raster->addWidget(txtZentrale, 3, 0);
    raster->addWidget(cmdAendernZentral, 3, 1);
    raster->addWidget(Label1, 4, 0, 1, 2);
    raster->addWidget(txtExcelSicherung, 5, 0);
    raster->addWidget(cmdAendernExcel, 5, 1);
    // The extra height lies above the two lower captions, and the bottom alignment keeps each
    // caption close to the box it belongs to.
    raster->setRowMinimumHeight(2, 28);
    raster->setRowMinimumHeight(4, 28);
    raster->setAlignment(lbZentral, Qt::AlignBottom);
    raster->setAlignment(Label1, Qt::AlignBottom);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(cmdName);
    knoepfe->addStretch();
    knoepfe->addWidget(cmdSchliessen);
    knoepfe->addWidget(cmdEnde);
    knoepfe->addWidget(cmdAbbrechen);

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lblDatenbankpfad);
    haupt->addLayout(raster);
    haupt->addSpacing(12);
    haupt->addLayout(knoepfe);

    connect(cmdAendern, &QToolButton::clicked, this, &frmDatenbank::cmdAendern_Click);
    connect(cmdAendernZentral, &QToolButton::clicked, this, &frmDatenbank::cmdAendernZentral_Click);
    connect(cmdAendernExcel, &QToolButton::clicked, this, &frmDatenbank::cmdAendernExcel_Click);
    connect(cmdName, &QPushButton::clicked, this, &frmDatenbank::cmdName_Click);
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmDatenbank::cmdSchliessen_Click);
    connect(cmdEnde, &QPushButton::clicked, this, &frmDatenbank::cmdEnde_Click);
    connect(cmdAbbrechen, &QToolButton::clicked, this, &frmDatenbank::cmdAbbrechen_Click);
    // The filter makes the key presses of the three boxes pass through eventFilter first, where F2
    // is caught.
    for (QLineEdit* t : {txtDatenbankAktuell, txtZentrale, txtExcelSicherung})
        t->installEventFilter(this);

    // Comes last because it writes into the boxes and captions made above.
    Form_Load();
}

// Covers a dialog destroyed without done(); after a normal close Form_Unload finds m_entladen set
// and does nothing.
frmDatenbank::~frmDatenbank()
{
    Form_Unload();
}

frmDatenbank* frmDatenbank::Instanz()
{
    return instanz();
}

// Shows a dialog that is already loaded instead of making a second one; otherwise the dialog lives
// on the stack for this call only. Within this class just the successful save in
// cmdSchliessen_Click closes with Accepted, so True means that the paths were stored.
bool frmDatenbank::ModalZeigen()
{
    if (frmDatenbank* offen = instanz())
        return ShowModal(*offen) == QDialog::Accepted;
    frmDatenbank dlg;
    return ShowModal(dlg) == QDialog::Accepted;
}

frmDatenbank* frmDatenbank::Laden()
{
    frmDatenbank* dlg = instanz();
    if (!dlg) {
        dlg = new frmDatenbank();
        // The dialog frees itself on closing, so callers must not delete it. The attribute is set
        // just on the one made here: a dialog found open may be the stack object of ModalZeigen,
        // which must not be deleted.
        dlg->setAttribute(Qt::WA_DeleteOnClose);
    }
    return dlg;
}

void frmDatenbank::Zeigen()
{
    frmDatenbank* dlg = Laden();
    // Shown while no main window is there (the loader found broken links):
    // saving loads the main window.
    dlg->m_hauptfensterDanach = !Prog().HauptfensterGeladen;
    dlg->show();
    // Brings a dialog that was already open, perhaps behind other windows, to the front.
    dlg->raise();
}

void frmDatenbank::Entladen()
{
    // Closes through done(), so that Form_Unload resets the flags; without an open dialog nothing
    // happens.
    if (frmDatenbank* dlg = instanz())
        dlg->done(QDialog::Rejected);
}

// Builds pairs of caption and pattern separated by "|". For "Zentral.mdb" the result is
// "Zentral.mdb(Zentral.mdb)|Zentral.mdb|Access Datenbanken (*.mdb)|*.mdb".
QString frmDatenbank::Dateifilter(const QString& F)
{
    return F + QStringLiteral("(") + F + QStringLiteral(")|") + F
           + QStringLiteral("|Access Datenbanken (*.mdb)|*.mdb");
}

// A stored database path that fails its check is shown as an empty box, so the user has to choose
// a file before saving can succeed. The backup path is shown as stored, without a check.
void frmDatenbank::Form_Load()
{
    auto& p = Prog();
    // Set ahead of the reads that may fail, since the dialog counts as loaded even when its boxes
    // stay empty.
    p.DatenbankMaskeGeladen = true;
    try {
        const QString haupt = StartupWert(p.SchluesselPfad);
        txtDatenbankAktuell->setText(PfadDatenbankGueltig(haupt) ? haupt : QString());
        const QString zentral = StartupWert(p.SchluesselZentral);
        txtZentrale->setText(ZentralDatenbankGueltig(zentral) ? zentral : QString());
        txtExcelSicherung->setText(StartupWert(p.SchluesselSicherung));
        lbQuelldaten->setText(QStringLiteral("Quelldaten (") + p.DBNameBelegung + QLatin1Char(')'));
        lbZentral->setText(QStringLiteral("Gemeinsame Daten (") + p.DBNameZentral + QLatin1Char(')'));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmDatenbank::Form_Unload()
{
    if (m_entladen)
        return;
    // Both done() and the destructor come here. When a closed dialog is destroyed later, a new one
    // may already be loaded; a second run would clear the flag and the sample mode that now belong
    // to that one.
    m_entladen = true;
    if (instanz() == this)
        instanz() = nullptr;
    Prog().DatenbankMaskeGeladen = false;
    // Sample mode belongs to the loaded dialog: it ends with it.
    Prog().Beispielmodus = false;
}

// The flags are reset before QDialog::done closes the dialog and sends its signals, so whatever
// runs in answer to the close already sees the dialog as unloaded.
void frmDatenbank::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

QString frmDatenbank::startordner() const
{
    const QString haupt = txtDatenbankAktuell->text();
    // absolutePath drops the file name: "C:/Daten/Haupt.mdb" gives "C:/Daten". The main database's
    // folder is the start for the central file too.
    return haupt.isEmpty() ? programFolder() : QFileInfo(haupt).absolutePath();
}

// The common part of both database buttons, with the fitting check passed in as Probe. Cancel
// leaves the box as it was, a usable file replaces its text, and a refused file empties it, so the
// old path does not survive a failed choice.
void frmDatenbank::dateiUebernehmen(const QString& Datei, QLineEdit* Feld, db::OpenStatus (*Probe)(const QString&))
{
    if (Datei.isEmpty())
        return;  // Cancel in the file dialog
    // The link database holds the links to the two files and cannot be one of them. The test
    // covers the whole path text and minds letter case.
    if (Datei.contains(Prog().DBNameLokal, Qt::CaseSensitive)) {
        MsgBox(kPfadFalsch, MsgIcon::Exclamation);
        Feld->clear();
        return;
    }
    m_letzteDatei = Datei;
    const db::OpenStatus status = Probe(Datei);
    if (status == db::OpenStatus::Ok) {
        Feld->setText(Datei);
    } else {
        // A file that is there but cannot be used is named with the cause.
        MsgBox(DateiVorhandenAberUnbrauchbar(status) ? DatenbankFehlertext(Datei, status) : kPfadFalsch,
               MsgIcon::Exclamation);
        Feld->clear();
    }
}

void frmDatenbank::cmdAendern_Click()
{
    try {
        const QString& name = Prog().DBNameBelegung;
        // A cancelled file dialog gives no value; value_or turns that into the empty text that
        // dateiUebernehmen ignores.
        dateiUebernehmen(FileOpenDialog(dateidialog(name, startordner())).value_or(QString()), txtDatenbankAktuell,
                         &PfadDatenbankStatus);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmDatenbank::cmdAendernZentral_Click()
{
    try {
        const QString& name = Prog().DBNameZentral;
        dateiUebernehmen(FileOpenDialog(dateidialog(name, startordner())).value_or(QString()), txtZentrale,
                         &ZentralDatenbankStatus);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmDatenbank::cmdAendernExcel_Click()
{
    try {
        // The backup path names the backup folder: a folder is chosen, and
        // stored with a final "/" (its folder part is the folder itself, as
        // the backup dialog stores it).
        const QString sicherung = txtExcelSicherung->text();
        FileDialogRequest anfrage;
        // The final slash of the stored path matters here: absolutePath of "D:/Sicherungen/" is
        // "D:/Sicherungen", while without the slash it would be the parent "D:/".
        anfrage.folder = sicherung.isEmpty() ? ImProgrammordner(QStringLiteral("Sicherungen"))
                                             : QFileInfo(sicherung).absolutePath();
        const QString ordner = FolderDialog(anfrage).value_or(QString());
        if (!ordner.isEmpty())
            txtExcelSicherung->setText(ordner.endsWith(u'/') ? ordner : ordner + u'/');
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmDatenbank::cmdName_Click()
{
    auto& p = Prog();
    const QString nummer = QString::number(p.Instanz);
    // The preset carries the instance number, for example "2. Instanz"; an empty answer is
    // replaced by a default name ending in the same number.
    QString name = InputBox(QStringLiteral("Bitte wählen Sie einem Namen für diese Anwendung:"),
                            QStringLiteral("Namen vergeben"), nummer + QStringLiteral(". Instanz"));
    if (name.isEmpty())
        name = QStringLiteral("Kalvora ") + nummer;
    p.Programmtitel = name;
    // At the first start the links do not lead to the settings table yet:
    // the name is written when the paths are saved.
    m_neuerName = name;
    if (VerknuepfungenPruefen())
        NamenSchreiben();
}

// A text in m_neuerName marks a name still to be written. It is cleared only after the write, so a
// failed one is tried again at the next call. Failures are caught here, so that
// cmdSchliessen_Click still goes on to store the paths.
void frmDatenbank::NamenSchreiben()
{
    if (m_neuerName.isEmpty())
        return;
    try {
        auto db = db::Workspace::instance().openLinkDatabase(LokalDBPfad(), Datenbankkennwort());
        ParameterZeileSchreiben(*db, QStringLiteral("titel"), {m_neuerName});
        m_neuerName.clear();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmDatenbank::cmdSchliessen_Click()
{
    auto& p = Prog();
    try {
        BusyCursor sanduhr;
        const QString haupt = txtDatenbankAktuell->text();
        const QString zentral = txtZentrale->text();
        // Probed again although the choose buttons did so before: a path may have been typed after
        // F2, and a file may have gone or been locked since.
        const db::OpenStatus hauptStatus = PfadDatenbankStatus(haupt);
        const db::OpenStatus zentralStatus = ZentralDatenbankStatus(zentral);
        const bool gueltig = !haupt.contains(p.DBNameLokal) && !zentral.contains(p.DBNameLokal)
                             && zentralStatus == db::OpenStatus::Ok && hauptStatus == db::OpenStatus::Ok;
        if (!gueltig) {
            // Files that are there but cannot be used (password, no
            // database, read-only) are named with the cause.
            QStringList gruende;
            if (!haupt.contains(p.DBNameLokal) && DateiVorhandenAberUnbrauchbar(hauptStatus))
                gruende << DatenbankFehlertext(haupt, hauptStatus);
            if (!zentral.contains(p.DBNameLokal) && DateiVorhandenAberUnbrauchbar(zentralStatus))
                gruende << DatenbankFehlertext(zentral, zentralStatus);
            // Added in each case, so the message has a text even when no cause was named, as with
            // an empty box or a missing file.
            gruende << QStringLiteral("Bitte überprüfen Sie die Datenbankpfade.");
            MsgBox(gruende.join(QStringLiteral("\n\n")), MsgIcon::Exclamation);
            // Both boxes are emptied even if just one path was refused, so both files have to be
            // chosen again.
            txtDatenbankAktuell->clear();
            txtZentrale->clear();
            txtDatenbankAktuell->setFocus();
            return;
        }
        // Linking comes before the saving: if it throws, the stored paths keep their old values
        // and the dialog stays open. The name needs the links in place, so it is written after
        // them.
        AlleTabellenVerknuepfen(haupt, zentral);
        NamenSchreiben();
        StartupSpeichern(p.SchluesselPfad, haupt);
        StartupSpeichern(p.SchluesselSicherung, txtExcelSicherung->text());
        StartupSpeichern(p.SchluesselZentral, zentral);
        if (!p.HauptfensterGeladen) {
            // The start road goes on when the dialog has closed; a dialog
            // the loader opened in place of the main window loads it again.
            const bool laden = m_hauptfensterDanach;
            done(QDialog::Accepted);
            if (laden)
                frmMaskeAufbauen::Laden();
            return;
        }
        // Opened from the menu: the main window comes back with the new data.
        p.HauptfensterNeuLaden = true;
        HauptfensterEntladen();
        done(QDialog::Accepted);
        frmMaskeAufbauen::Laden();
        p.HauptfensterNeuLaden = false;
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmDatenbank::cmdEnde_Click()
{
    ProgrammBeenden();
    // Closes with Rejected, so ModalZeigen returns False to a caller waiting for the paths.
    done(QDialog::Rejected);
}

void frmDatenbank::cmdAbbrechen_Click()
{
    // Closing alone is enough when the links work or a main window is open to return to; unsaved
    // changes in the boxes are dropped.
    if (VerknuepfungenPruefen() || Prog().HauptfensterGeladen) {
        done(QDialog::Rejected);
        return;
    }
    // At start without working links there is nothing to go on with.
    ProgrammBeenden();
    done(QDialog::Rejected);
}

bool frmDatenbank::eventFilter(QObject* obj, QEvent* ev)
{
    // The type is tested first because the cast to QKeyEvent is valid for key events only.
    if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_F2) {
        if (auto* feld = qobject_cast<QLineEdit*>(obj)) {
            feld->setReadOnly(false);  // F2 unlocks the box for typing
            // True swallows the key, so the box itself does not see F2. The box stays unlocked
            // afterwards, and what is typed is not checked before saving.
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

// cmdAbbrechen_Click must close through done(): a call of reject() there would lead straight back
// here.
void frmDatenbank::reject()
{
    // Closing the window or Escape acts as the cancel button.
    cmdAbbrechen_Click();
}

} // namespace kv
