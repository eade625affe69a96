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

#include <QCoreApplication>
#include <QFile>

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

// Instances 1 and 2 get their own link database, a copy of the delivered
// one, the first time they start.
void linkDatenbankBereitstellen()
{
    const QString lokal = LokalDBPfad();
    const QString geliefert = deliveryFolder() + QStringLiteral("/Lokal.mdb");
    if (QFile::exists(lokal) || !QFile::exists(geliefert))
        return;
    if (QFile::copy(geliefert, lokal))
        QFile(lokal).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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

bool ZentralDatenbankGueltig(const QString& Pfad)
{
    try {
        return db::Workspace::instance().probe(Pfad, Datenbankkennwort(), QStringLiteral("tblBelegung"))
               == db::OpenStatus::Ok;
    } catch (...) {
        return false;
    }
}

bool PfadDatenbankGueltig(const QString& Pfad)
{
    try {
        return db::Workspace::instance().probe(Pfad, Datenbankkennwort(), QStringLiteral("tblTarife"))
               == db::OpenStatus::Ok;
    } catch (...) {
        return false;
    }
}

bool PfadePruefenUndVerknuepfen(const QString& Hauptpfad, const QString& Zentralpfad)
{
    try {
        if (VerknuepfungenPruefen())
            return false;
        if (!PfadDatenbankGueltig(Hauptpfad) || !ZentralDatenbankGueltig(Zentralpfad))
            return false;
        auto& p = Prog();
        AlleTabellenVerknuepfen(Hauptpfad, Zentralpfad);
        StartupSpeichern(p.SchluesselPfad, Hauptpfad);
        StartupSpeichern(p.SchluesselSicherung,
                         ImProgrammordner(QStringLiteral("Sicherungen/") + p.DBNameBelegung));
        StartupSpeichern(p.SchluesselZentral, Zentralpfad);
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
    } catch (...) {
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

bool Main(const QString& Programmname)
{
    auto& p = Prog();
    p.Programmende = false;
    try {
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
        linkDatenbankBereitstellen();

        const QString zentral = StartupWert(p.SchluesselZentral);
        const QString haupt = StartupWert(p.SchluesselPfad);
        StartupSpeichern(p.SchluesselLokalDB, LokalDBPfad());

        if (ZentralDatenbankGueltig(zentral) && PfadDatenbankGueltig(haupt)) {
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

        // Repair road.
        DatenbankenReparieren();
        if (MsgBox(kReparaturFrage, MsgButtons::OKCancel | MsgIcon::Question | MsgDefault::Button1,
                   p.Programmtitel)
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
    } catch (const std::exception& e) {
        FehlerMelden(e);
        ProgrammBeenden();
        return false;
    }

    try {
        if (p.DatenbankMaskeGeladen) {
            frmDatenbank::Entladen();
            setBusyPointer(false);
        }
        frmDatenbank::ModalZeigen();
        if (p.Programmende)
            return false;
        if (p.MaskeImAufbau)
            frmMaskeAufbauen::Entladen();
        ProgrammStarten();
    } catch (...) {
    }
    return !p.Programmende;
}

} // namespace kv
