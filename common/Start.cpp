#include "common/Start.h"
#include "common/Werkzeuge.h"

#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "common/Verknuepfung.h"
#include "common/frmDatenbank.h"
#include "common/frmMaskeAufbauen.h"
#include "platform/Busy.h"
#include "platform/Instance.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Writable.h"
#include "platform/db/FileLock.h"
#include "platform/db/KeyCache.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QThread>

#include <optional>

namespace kv {

namespace {

std::function<void()>& hauptfensterLaden()
{
    static std::function<void()> f;
    return f;
}

std::function<void()>& hauptfensterEntladen()
{
    static std::function<void()> f;
    return f;
}

const QString kReparaturFrage = QStringLiteral(
    "Die Datenbankpfade sind nicht korrekt oder die Verbindung des Netzwerkes steht nicht "
    "mehr zur Verfügung. Möchten Sie die Datenbankpfade zu den Quelldatenbanken neu einrichten?");

// Instances 1 and 2 get their own link database and workstation store,
// copies of the delivered ones, the first time they start.
void instanzDateienBereitstellen()
{
    const auto& p = Prog();
    if (p.Instanz == 0)
        return;
    const QList<QPair<QString, QString>> dateien{
        {QStringLiteral("Lokal.mdb"), LokalDBPfad()},
        {QStringLiteral("Beispiel.mdb"), ImProgrammordner(p.DBNameBeispiel)},
    };
    for (const auto& [name, ziel] : dateien) {
        const QString geliefert = deliveryFolder() + u'/' + name;
        if (QFile::exists(ziel) || !QFile::exists(geliefert))
            continue;
        if (QFile::copy(geliefert, ziel))
            QFile(ziel).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// The program folder and the files this workstation writes there (link
// database, workstation store) must be writable; otherwise the start ends
// with a message naming the folder or file.
bool ProgrammordnerBeschreibbar()
{
    const QString ordner = programFolder();
    QString fehler;
    if (!Writable(ordner)) {
        fehler = QStringLiteral("Der Ordner '%1' kann nicht beschrieben werden.").arg(ordner);
    } else {
        for (const QString& name : {Prog().DBNameLokal, Prog().DBNameBeispiel}) {
            const QFileInfo datei(ImProgrammordner(name));
            if (datei.exists() && !Writable(datei.filePath())) {
                fehler = QStringLiteral("Die Datei '%1' ist schreibgeschützt und kann nicht beschrieben werden.")
                             .arg(datei.filePath());
                break;
            }
        }
    }
    if (fehler.isEmpty())
        return true;
    MsgBox(fehler + QStringLiteral("\n\nKalvora legt im Programmordner die Verbindungsdatenbank und die "
                                   "Einstellungen dieses Arbeitsplatzes ab und muss dort schreiben dürfen. "
                                   "Bitte geben Sie den Ordner zum Schreiben frei."),
           MsgButtons::OK | MsgIcon::Critical, Prog().Programmtitel);
    return false;
}

} // namespace

bool InstanzNamenSetzen(int Instanz)
{
    // Negative numbers are refused like numbers above 2: a name formed with
    // a minus sign would address files and settings nobody set up.
    if (Instanz < 0 || Instanz > 2)
        return false;
    const InstanceNames n = InstanceNames::forInstance(Instanz);
    auto& p = Prog();
    p.Instanz = Instanz;
    p.DBNameZentral = n.DBNameZentral;
    p.DBNameBelegung = n.DBNameBelegung;
    p.DBNameBeispiel = n.DBNameBeispiel;
    p.DBNameLokal = n.DBNameLokal;
    p.SchluesselZentral = n.SchluesselZentral;
    p.SchluesselPfad = n.SchluesselPfad;
    p.SchluesselBeispielPfad = n.SchluesselBeispielPfad;
    p.SchluesselLokalDB = n.SchluesselLokalDB;
    p.SchluesselSicherung = n.SchluesselSicherung;
    return true;
}

db::OpenStatus ZentralDatenbankStatus(const QString& Pfad)
{
    try {
        return db::Workspace::instance().probe(Pfad, Datenbankkennwort(), QStringLiteral("tblBelegung"));
    } catch (...) {
        return db::OpenStatus::CannotOpen;
    }
}

db::OpenStatus PfadDatenbankStatus(const QString& Pfad)
{
    try {
        return db::Workspace::instance().probe(Pfad, Datenbankkennwort(), QStringLiteral("tblTarife"));
    } catch (...) {
        return db::OpenStatus::CannotOpen;
    }
}

bool ZentralDatenbankGueltig(const QString& Pfad)
{
    return ZentralDatenbankStatus(Pfad) == db::OpenStatus::Ok;
}

bool PfadDatenbankGueltig(const QString& Pfad)
{
    return PfadDatenbankStatus(Pfad) == db::OpenStatus::Ok;
}

QString DatenbankFehlertext(const QString& Pfad, db::OpenStatus Status)
{
    switch (Status) {
    case db::OpenStatus::Ok:
        return QString();
    case db::OpenStatus::FileMissing:
        return QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(Pfad);
    case db::OpenStatus::Held:
        // Held by a restore or another program: that is no wrong password.
        return DateiGehaltenText(Pfad);
    case db::OpenStatus::CannotOpen:
        if (QFileInfo(Pfad).isFile() && QFileInfo(Pfad).size() == 0)
            return QStringLiteral("Die Datei '%1' lässt sich nicht öffnen: Sie ist leer (0 Byte) und damit keine "
                                  "Datenbank.")
                .arg(Pfad);
        return QStringLiteral("Die Datei '%1' lässt sich nicht öffnen: Das Datenbankkennwort in den "
                              "Einstellungen passt nicht zu ihr, oder sie ist keine Datenbank.")
            .arg(Pfad);
    case db::OpenStatus::TableMissing:
        return QStringLiteral("Die Datei '%1' ist nicht die gesuchte Datenbank: Ihr fehlen die Tabellen "
                              "dieses Programms.")
            .arg(Pfad);
    case db::OpenStatus::FileReadOnly:
        return QStringLiteral("Die Datei '%1' ist schreibgeschützt und kann nicht beschrieben werden.").arg(Pfad);
    case db::OpenStatus::FolderReadOnly:
        return QStringLiteral("Der Ordner '%1' kann nicht beschrieben werden (die Datenbank '%2' braucht dort "
                              "Schreibrechte).")
            .arg(QFileInfo(Pfad).absolutePath(), QFileInfo(Pfad).fileName());
    }
    return QString();
}

QString DateiGehaltenText(const QString& Pfad)
{
    return QStringLiteral("Die Datei '%1' wird gerade von einer Wiederherstellung oder einem anderen Programm "
                          "gehalten (zum Beispiel beim Komprimieren). Bitte warten Sie, bis der Vorgang beendet ist, "
                          "und starten Sie den Kalvora dann erneut.")
        .arg(Pfad);
}

QString GehalteneDatei(const QStringList& Pfade, int WartezeitMs)
{
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        QString gehalten;
        for (const QString& pfad : Pfade)
            if (!pfad.isEmpty() && gehalten.isEmpty() && db::FileLock::heldExclusively(pfad))
                gehalten = pfad;
        if (gehalten.isEmpty() || uhr.hasExpired(WartezeitMs))
            return gehalten;
        QThread::msleep(100);
    }
}

QString SchreibschutzText(const QString& Pfad)
{
    const QFileInfo datei(Pfad);
    if (Pfad.isEmpty() || !datei.isFile())
        return QString();
    if (!Writable(datei.absoluteFilePath()))
        return DatenbankFehlertext(Pfad, db::OpenStatus::FileReadOnly);
    if (!Writable(datei.absolutePath()))
        return DatenbankFehlertext(Pfad, db::OpenStatus::FolderReadOnly);
    return QString();
}

bool DateiVorhandenAberUnbrauchbar(db::OpenStatus Status)
{
    return Status == db::OpenStatus::CannotOpen || Status == db::OpenStatus::FileReadOnly
           || Status == db::OpenStatus::FolderReadOnly || Status == db::OpenStatus::Held;
}

namespace {

// The paths the relink road stores: the main and the central database and
// the backup copy of this instance.
void PfadeSpeichern(const QString& Hauptpfad, const QString& Zentralpfad)
{
    auto& p = Prog();
    StartupSpeichern(p.SchluesselPfad, Hauptpfad);
    StartupSpeichern(p.SchluesselSicherung, ImProgrammordner(QStringLiteral("Sicherungen/") + p.DBNameBelegung));
    StartupSpeichern(p.SchluesselZentral, Zentralpfad);
}

struct Pruefung {
    db::OpenStatus haupt = db::OpenStatus::FileMissing;
    db::OpenStatus zentral = db::OpenStatus::FileMissing;
    // The links were pointed at the files for the probes and stay so.
    bool umgelegt = false;
    bool ok() const { return haupt == db::OpenStatus::Ok && zentral == db::OpenStatus::Ok; }
};

// Probes both files. Where the links do not answer and point elsewhere
// (the files were moved), they are pointed at the files first, so that the
// probes go through the link database's attach and each file is opened
// once; when a probe fails they are set back exactly as they were.
Pruefung DateienPruefen(const QString& Hauptpfad, const QString& Zentralpfad, bool Umlegen)
{
    Pruefung r;
    std::optional<QList<db::LinkInfo>> vorher;
    if (Umlegen && !VerknuepfungenPruefen())
        vorher = VerknuepfungenUmlegen(Hauptpfad, Zentralpfad);
    r.zentral = ZentralDatenbankStatus(Zentralpfad);
    r.haupt = PfadDatenbankStatus(Hauptpfad);
    if (vorher && !r.ok())
        VerknuepfungenZuruecksetzen(*vorher);
    r.umgelegt = vorher && r.ok();
    return r;
}

} // namespace

bool PfadePruefenUndVerknuepfen(const QString& Hauptpfad, const QString& Zentralpfad)
{
    try {
        if (VerknuepfungenPruefen())
            return false;
        const Pruefung pruefung = DateienPruefen(Hauptpfad, Zentralpfad, true);
        if (!pruefung.ok())
            return false;
        if (!pruefung.umgelegt)
            AlleTabellenVerknuepfen(Hauptpfad, Zentralpfad);
        PfadeSpeichern(Hauptpfad, Zentralpfad);
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

void DatenbankenReparieren()
{
    auto& p = Prog();
    const QString beispiel = BeispielDBPfad();
    // The sample file name has 12 characters in every instance.
    const QString lokal = beispiel.size() < 12 ? QString() : beispiel.left(beispiel.size() - 12) + p.DBNameLokal;
    const QString haupt = StartupWert(p.SchluesselPfad);
    const QString zentral = StartupWert(p.SchluesselZentral);
    for (const QString& pfad : {haupt, zentral, beispiel, lokal}) {
        if (pfad.isEmpty())
            continue;
        try {
            auto& ws = db::Workspace::instance();
            ws.close(pfad);
            ws.repair(pfad, Datenbankkennwort());
        } catch (...) {
            // a file that cannot be repaired is skipped
        }
    }
}

void DatenbankpfadeAbfragen()
{
    MsgBox(QStringLiteral("Bitte geben Sie zunächst die Pfade für die Datenbanken ein."), MsgButtons::OK,
           Prog().Programmtitel);
    frmDatenbank::ModalZeigen();
}

void ProgrammStarten()
{
    try {
        frmMaskeAufbauen::Laden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void ProgrammBeenden()
{
    Prog().Programmende = true;
    QCoreApplication::exit(0);
}

void HauptfensterAnmelden(std::function<void()> Laden, std::function<void()> Entladen)
{
    hauptfensterLaden() = std::move(Laden);
    hauptfensterEntladen() = std::move(Entladen);
}

void HauptfensterLaden()
{
    if (hauptfensterLaden())
        hauptfensterLaden()();
}

void HauptfensterEntladen()
{
    if (hauptfensterEntladen())
        hauptfensterEntladen()();
}

namespace {

// The data paths dialog of the start road, then the main window. After a
// file was named that cannot be used as it is (read-only, damaged, another
// password), a dialog closed without saving ends the start like "Programm
// beenden": the stored links still point at that file.
bool DatenbankDialogUndStart(bool OhneSpeichernBeenden)
{
    auto& p = Prog();
    try {
        if (p.DatenbankMaskeGeladen) {
            frmDatenbank::Entladen();
            setBusyPointer(false);
        }
        const bool gespeichert = frmDatenbank::ModalZeigen();
        if (!gespeichert && OhneSpeichernBeenden && !p.Programmende)
            ProgrammBeenden();
        if (p.Programmende)
            return false;
        if (p.MaskeImAufbau)
            frmMaskeAufbauen::Entladen();
        ProgrammStarten();
    } catch (const std::exception& e) {
        FehlerMelden(e);
        ProgrammBeenden();
    }
    return !p.Programmende;
}

// The instance the program name chooses, its settings names, and the
// program folder's delivered files and document folders. false: the start
// ends (the reason was said).
bool InstanzEinrichten(const QString& Programmname)
{
    auto& p = Prog();
    const InstanceChoice wahl = instanceFromProgramName(Programmname);
    if (wahl.outcome == InstanceChoice::Outcome::Overflow) {
        FehlerMelden(wahl.message);
        ProgrammBeenden();
        return false;
    }
    const int n = wahl.number;
    if (!InstanzNamenSetzen(n)) {
        MsgBox(QStringLiteral("Unzulässiger Dateiname"), MsgButtons::OK, p.Programmtitel);
        ProgrammBeenden();
        return false;
    }
    p.AdressenAusHaupt = n != 0
        && StartupWert(instanceModeValueName(n)) == QLatin1String("AdrAusBel");

    // Files the installation delivers (the empty database set, the link
    // database, the sample database ...) come into the program folder
    // when missing there; the document folders are made.
    copyDeliveredFiles();
    createDocumentFolders();
    instanzDateienBereitstellen();
    if (!ProgrammordnerBeschreibbar()) {
        ProgrammBeenden();
        return false;
    }
    return true;
}

// A file a restore (or compacting) holds is no reason to choose others: the
// start ends with the reason and the stored paths stay. Returns false.
bool GehaltenBeenden(const QString& pfad)
{
    MsgBox(DateiGehaltenText(pfad), MsgButtons::OK | MsgIcon::Exclamation, Prog().Programmtitel);
    ProgrammBeenden();
    return false;
}

// The link database first: the files it attaches are then probed through
// its connection, so that each file is opened once per start; after a move
// of the files the links are pointed at them for the probes
// (DateienPruefen). Where it cannot be opened, the probes open the files
// themselves and tell why.
Pruefung DateienOeffnenUndPruefen(const QString& haupt, const QString& zentral)
{
    bool verbindungOffen = false;
    try {
        if (QFileInfo(LokalDBPfad()).isFile()) {
            db::Workspace::instance().openLinkDatabase(LokalDBPfad(), Datenbankkennwort());
            verbindungOffen = true;
        }
    } catch (...) {
    }
    const Pruefung pruefung = DateienPruefen(haupt, zentral, verbindungOffen);
    if (verbindungOffen && !pruefung.ok())
        // The roads for files that do not answer find it closed, as ever.
        db::Workspace::instance().close(LokalDBPfad());
    return pruefung;
}

// The roads the probe decides: a held file ends the start, an unusable one
// leads to the data paths dialog, moved or linked files start the program.
// The start's result, or nullopt for the repair road.
std::optional<bool> GeprueftStarten(const Pruefung& pruefung, const QString& haupt, const QString& zentral)
{
    auto& p = Prog();
    const db::OpenStatus zentralStatus = pruefung.zentral;
    const db::OpenStatus hauptStatus = pruefung.haupt;
    // Taken by a restore since the wait before: no reason to choose other
    // files either.
    for (const auto& [pfad, status] : {std::pair{zentral, zentralStatus}, std::pair{haupt, hauptStatus}}) {
        if (status == db::OpenStatus::Held)
            return GehaltenBeenden(pfad);
    }
    if (DateiVorhandenAberUnbrauchbar(zentralStatus) || DateiVorhandenAberUnbrauchbar(hauptStatus)) {
        // The files are there but cannot be used as they are: say why,
        // keep the stored paths and let the user choose in the dialog.
        QStringList gruende;
        if (DateiVorhandenAberUnbrauchbar(hauptStatus))
            gruende << DatenbankFehlertext(haupt, hauptStatus);
        if (DateiVorhandenAberUnbrauchbar(zentralStatus))
            gruende << DatenbankFehlertext(zentral, zentralStatus);
        MsgBox(gruende.join(QStringLiteral("\n\n")), MsgButtons::OK | MsgIcon::Exclamation, p.Programmtitel);
        return DatenbankDialogUndStart(true);
    }
    if (pruefung.umgelegt) {
        // The relink road: the links point at the stored files now.
        PfadeSpeichern(haupt, zentral);
        ProgrammStarten();
        return !p.Programmende;
    }
    if (pruefung.ok()) {
        if (VerknuepfungenPruefen()) {
            ProgrammStarten();
            DoEvents();
            return !p.Programmende;
        }
        if (PfadePruefenUndVerknuepfen(haupt, zentral)) {
            ProgrammStarten();
            return !p.Programmende;
        }
    }
    return std::nullopt;
}

// The repair road up to the data paths dialog. false: the user declined,
// the start ends.
bool ReparaturVorbereiten()
{
    auto& p = Prog();
    DatenbankenReparieren();
    if (MsgBox(kReparaturFrage, MsgButtons::OKCancel | MsgIcon::Question | MsgDefault::Button1, p.Programmtitel)
        != MsgResult::OK) {
        ProgrammBeenden();
        return false;
    }
    // Only this instance's database paths are cleared: the other
    // instances, the further-documents entries, Webkurier's command line,
    // the address mode, the database password and the link database path
    // just written stay.
    for (const QString& name : {p.SchluesselZentral, p.SchluesselPfad, p.SchluesselBeispielPfad,
                                p.SchluesselSicherung})
        StartupLoeschen(name);
    StartupSpeichern(p.SchluesselBeispielPfad, ImProgrammordner(p.DBNameBeispiel));
    return true;
}

} // namespace

bool Main(const QString& Programmname)
{
    auto& p = Prog();
    p.Programmende = false;
    try {
        if (!InstanzEinrichten(Programmname))
            return false;

        const QString zentral = StartupWert(p.SchluesselZentral);
        const QString haupt = StartupWert(p.SchluesselPfad);
        // Written only when it changed: every write of the settings file
        // waits for the disk.
        if (StartupWert(p.SchluesselLokalDB) != LokalDBPfad())
            StartupSpeichern(p.SchluesselLokalDB, LokalDBPfad());

        // The keys of the files the start opens (link database, central and
        // main database, the workstation store) are derived side by side
        // first: the opens below then find them ready.
        db::deriveKeysAhead(
            {LokalDBPfad(), zentral, haupt, ImProgrammordner(p.DBNameBeispiel)}, Datenbankkennwort());

        // Files a restore (or compacting) holds are waited for as an open
        // would; still held, the start ends (GehaltenBeenden).
        if (const QString gehalten = GehalteneDatei({zentral, haupt}, kDateiWartezeitMs); !gehalten.isEmpty())
            return GehaltenBeenden(gehalten);

        const Pruefung pruefung = DateienOeffnenUndPruefen(haupt, zentral);
        if (const std::optional<bool> gestartet = GeprueftStarten(pruefung, haupt, zentral))
            return *gestartet;
        if (!ReparaturVorbereiten())
            return false;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        ProgrammBeenden();
        return false;
    }

    return DatenbankDialogUndStart(false);
}

} // namespace kv
