#include "common/Start.h"

#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "common/Verknuepfung.h"
#include "common/frmDatenbank.h"
#include "common/frmMaskeAufbauen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>
#include <limits>
#include <stdexcept>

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

// An instance name from the instance-0 name: drop the last letter, append n.
QString instanzName(const QString& name0, int n)
{
    return n == 0 ? name0 : name0.left(name0.size() - 1) + QString::number(n);
}

QString instanzDatei(const QString& datei0, int n)
{
    const QString stamm = datei0.left(datei0.size() - 4);  // without ".mdb"
    return instanzName(stamm, n) + QStringLiteral(".mdb");
}

const QString kReparaturFrage = QStringLiteral(
    "Die Datenbankpfade sind nicht korrekt oder die Verbindung des Netzwerkes steht nicht "
    "mehr zur Verfügung. Möchten Sie die Datenbankpfade zu den Quelldatenbanken neu einrichten?");

} // namespace

int InstanzAusProgrammname(const QString& Programmname)
{
    // The leading number of the name without its extension, as the
    // conversion of a text's leading number reads it: blanks are skipped,
    // a sign and a decimal part are taken, anything else ends the number.
    QString name = QFileInfo(Programmname).fileName();
    const int punkt = name.lastIndexOf(QLatin1Char('.'));
    if (punkt > 0)
        name = name.left(punkt);
    name.remove(QLatin1Char(' '));
    name.remove(QLatin1Char('\t'));
    int i = 0;
    QString zahl;
    if (i < name.size() && (name[i] == QLatin1Char('-') || name[i] == QLatin1Char('+')))
        zahl += name[i++];
    bool ziffern = false;
    while (i < name.size() && name[i].isDigit() && name[i].unicode() < 128) {
        zahl += name[i++];
        ziffern = true;
    }
    if (i < name.size() && name[i] == QLatin1Char('.')) {
        zahl += name[i++];
        while (i < name.size() && name[i].isDigit() && name[i].unicode() < 128) {
            zahl += name[i++];
            ziffern = true;
        }
    }
    if (!ziffern)
        return 0;
    const double wert = std::nearbyint(zahl.toDouble());  // half to even
    if (wert < std::numeric_limits<qint16>::min() || wert > std::numeric_limits<qint16>::max())
        throw std::overflow_error("Überlauf");
    return int(wert);
}

bool InstanzNamenSetzen(int Instanz)
{
    // Negative numbers are refused like numbers above 2: a name formed with
    // a minus sign would address files and settings nobody set up.
    if (Instanz < 0 || Instanz > 2)
        return false;
    auto& p = Prog();
    p.Instanz = Instanz;
    p.DBNameZentral = instanzDatei(QStringLiteral("Zentral.mdb"), Instanz);
    p.DBNameBelegung = instanzDatei(QStringLiteral("Kalvora.mdb"), Instanz);
    p.DBNameBeispiel = instanzDatei(QStringLiteral("Beispiel.mdb"), Instanz);
    p.DBNameLokal = instanzDatei(QStringLiteral("Lokal.mdb"), Instanz);
    p.SchluesselZentral = instanzName(QStringLiteral("Zentral"), Instanz);
    p.SchluesselPfad = instanzName(QStringLiteral("Pfad"), Instanz);
    p.SchluesselBeispielPfad = instanzName(QStringLiteral("BeispielPfad"), Instanz);
    p.SchluesselLokalDB = Instanz == 0 ? QStringLiteral("LokalDB") : instanzName(QStringLiteral("lokalDB"), Instanz);
    p.SchluesselSicherung = instanzName(QStringLiteral("Excel"), Instanz);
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
        Fehlermeldung(e);
        return false;
    }
}

void DatenbankenReparieren()
{
    auto& p = Prog();
    const QString beispiel = StartupWert(p.SchluesselBeispielPfad);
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
    Hinweis(QStringLiteral("Bitte geben Sie zunächst die Pfade für die Datenbanken ein."), Symbol::Keines, true);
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
        const int n = InstanzAusProgrammname(Programmname);
        if (!InstanzNamenSetzen(n)) {
            Hinweis(QStringLiteral("Unzulässiger Dateiname"), Symbol::Keines, true);
            ProgrammBeenden();
            return false;
        }
        p.AdressenAusHaupt = n != 0
            && StartupWert(QStringLiteral("Instanz") + QString::number(n)) == QLatin1String("AdrAusBel");

        const QString zentral = StartupWert(p.SchluesselZentral);
        const QString haupt = StartupWert(p.SchluesselPfad);
        StartupSpeichern(p.SchluesselLokalDB, LokalDBPfad());

        if (ZentralDatenbankGueltig(zentral) && PfadDatenbankGueltig(haupt)) {
            if (VerknuepfungenPruefen()) {
                ProgrammStarten();
                QCoreApplication::processEvents();
                return !p.Programmende;
            }
            if (PfadePruefenUndVerknuepfen(haupt, zentral)) {
                ProgrammStarten();
                return !p.Programmende;
            }
        }

        // Repair road.
        DatenbankenReparieren();
        if (!FrageOkAbbrechen(kReparaturFrage)) {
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
        Fehlermeldung(e);
        ProgrammBeenden();
        return false;
    }

    try {
        if (p.DatenbankMaskeGeladen)
            frmDatenbank::Entladen();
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
