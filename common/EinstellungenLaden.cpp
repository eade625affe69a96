// The settings loader: reads the settings into the program's state, one
// step per group of settings.
#include "common/EinstellungenLaden.h"

#include "common/Beispieldaten.h"
#include "common/Einstellungsgrenzen.h"
#include "common/Einstellungswerte.h"
#include "common/Werkzeuge.h"
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Standardwerte.h"
#include "common/Verknuepfung.h"
#include "common/Druckoptionen.h"
#include "common/Ladefunktionen.h"
#include "common/clsMWST.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include <QFileInfo>

#include <functional>

namespace kv {

namespace {

QString imProgrammordner(const QString& datei)
{
    return programFolder() + QLatin1Char('/') + datei;
}

db::Database& arbeit()
{
    return *Prog().DBBelegung;
}

// The field F<n> of a settings row.
db::Field feld(const db::Recordset& rs, int n)
{
    return rs.field(QStringLiteral("F%1").arg(n));
}

bool leer(const db::Field& f)
{
    return f.isNull() || f.toString().isEmpty();
}

bool einstellungenLaden();

// Payment terms: days up to what the Integer column holds.
constexpr int kZahlungszielTageHoechstens = 32767;
// The stored room count as a 16-bit count.
constexpr int kGrenzeZimmerGespeichert = 32767;

// A stored number within the range its window allows, else the default and
// the setting named in the one message of the load.
int imBereich(const Einstellungsgrenze& g, const std::function<int()>& lesen)
{
    return ZahlOderVorgabe(g.Name(), g.Kleinste, g.Groesste, g.Vorgabe, lesen);
}

void zahlungszieleLesen()
{
    RechnungsEinstellungen& r = *Prog().RechnungGlobal;
    const auto z = ParameterZeile(arbeit(), QStringLiteral("Zahlungsziele"));
    if (!z) {
        r.BezugZahlungsziel = QStringLiteral("Reiseantritt");
        r.ZahlungszielvR = r.ZahlungszielSkonto = r.AnzahlungvR = 0;
        r.ZahlungsZielnR = r.AnzahlungnR = 0;
        r.AnzProzentvR = r.AnzProzentnR = 0;
        return;
    }
    r.BezugZahlungsziel = feld(*z, 1).isNull() ? QStringLiteral("0") : feld(*z, 1).toString();
    // Days as the payment-terms dialog takes them, percentages from 0 to 100.
    const QString name = QStringLiteral("Zahlungsziele");
    auto tage = [&](int n, bool nullIstNull) {
        const db::Field f = feld(*z, n);
        if (nullIstNull && f.isNull())
            return 0;
        return ZahlOderVorgabe(name, 0, kZahlungszielTageHoechstens, 0, [&] { return GanzeZahl(f); });
    };
    auto prozent = [&](int n, bool nullIstNull) {
        const db::Field f = feld(*z, n);
        if (nullIstNull && f.isNull())
            return 0.0;
        return DezimalOderVorgabe(name, 0, 100, 0, [&] { return Dezimalzahl(f); });
    };
    r.ZahlungszielvR = tage(2, false);
    r.ZahlungszielSkonto = tage(3, false);
    r.AnzahlungvR = tage(4, false);
    r.AnzProzentvR = prozent(5, false);
    r.ZahlungsZielnR = tage(6, true);
    r.AnzahlungnR = tage(7, true);
    r.AnzProzentnR = prozent(8, true);
}

void hilfeDarstellungAnlegen()
{
    if (arbeit().scalar(QStringLiteral("SELECT COUNT(*) FROM TblHilfeDarstellung")).toLongLong() > 0)
        return;
    // Test and insert in one write transaction: workstations starting
    // together write the two rows once between them.
    db::Transaction t(arbeit());
    if (arbeit().scalar(QStringLiteral("SELECT COUNT(*) FROM TblHilfeDarstellung")).toLongLong() > 0)
        return;
    arbeit().execute(
        QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) VALUES (?, ?)"),
        {false, QStringLiteral("Nein")});
    arbeit().execute(
        QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) VALUES (?, ?)"),
        {true, QStringLiteral("Ja")});
    t.commit();
}

// The message and the settings dialog on a tab, for a missing essential row.
void einstellungenFehlen(int register_)
{
    MsgBox(QStringLiteral("Zum Betrieb von %1 werden noch einige Angaben benötigt.")
               .arg(Prog().Programmtitel),
           MsgIcon::Information, QStringLiteral("Einstellungen vornehmen"));
    Prog().ParameterRegister = register_;
    rufe(Fenster().ParameterDialogZeigen);
}

void farbenLesen()
{
    const auto z = ParameterZeile(arbeit(), QStringLiteral("Farben"));
    if (!z) {
        einstellungenFehlen(1);
        return;
    }
    auto& p = Prog();
    // A colour is a value from black to white (0 .. 0xFFFFFF); one that is
    // not keeps what the kind had.
    const QString name = QStringLiteral("Farben");
    auto farbe = [&](const db::Field& f, qint32 vorgabe, bool ganz) {
        return ZahlOderVorgabe(name, 0, 0xFFFFFF, vorgabe,
                               [&] { return ganz ? GanzeZahl(f) : FuehrendeZahl(f); });
    };
    for (int k = 0; k <= 8; ++k) {
        const db::Field f = feld(*z, k + 1);
        if (!leer(f))
            p.Belegungsfarben[k] = farbe(f, p.Belegungsfarben[k], false);
    }
    const db::Field f10 = feld(*z, 10);
    const db::Field f11 = feld(*z, 11);
    const qint32 grund = farbe(feld(*z, 1), 0xFFFFFF, true);
    p.Wochenendfarbe1 = leer(f10) ? FarbeVerschieben(grund, 60) : farbe(f10, FarbeVerschieben(grund, 60), true);
    p.Wochenendfarbe2 = leer(f11) ? FarbeVerschieben(grund, 30) : farbe(f11, FarbeVerschieben(grund, 30), true);
}

void belegungsartenLesen()
{
    auto& p = Prog();
    p.TeilbelegtVorhanden = false;
    if (const auto z = ParameterZeile(arbeit(), QStringLiteral("Belegungsarten"))) {
        for (int k = 0; k <= 8; ++k) {
            const db::Field f = feld(*z, k + 1);
            const QString name = f.isNull() ? QString() : f.toString().trimmed().left(15);
            p.Belegungsarten[k] = name;
            if (name.contains(QLatin1String("teilbelegt"), Qt::CaseInsensitive)) {
                p.TeilbelegtVorhanden = true;
                p.TeilbelegtFarbe = p.Belegungsfarben[k];
            }
        }
    }

    // The booking-kind list of the reservation editor, without gaps.
    p.RechnungGlobal->AngebotsID = 100;
    p.BelegArtenListe = {};
    db::Recordset rs = arbeit().openRecordset(QStringLiteral(
        "SELECT BelegungsID, BelegungsArt FROM tbBelegArten WHERE BelegungsID <> 0 "
        "ORDER BY BelegungsID"));
    int zaehler = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (zaehler >= int(p.BelegArtenListe.size()))
            throw db::DbError(db::ErrorKind::Other,
                              QStringLiteral("Index außerhalb des gültigen Bereichs"));
        const db::Field name = rs.field(1);
        if (!leer(name)) {
            const qint32 id = qint32(rs.field(0).toLongLong());
            p.BelegArtenListe[zaehler] = {id, name.toString()};
            if (name.toString().toLower() == QLatin1String("angebot"))
                p.RechnungGlobal->AngebotsID = id;
        }
        ++zaehler;
    }

    const auto w = ParameterZeile(arbeit(), QStringLiteral("Währung"));
    p.Waehrungstext = w ? TextOderLeer(QStringLiteral("aktuelle Währung"), feld(*w, 1)) : QStringLiteral("€");
}

// A numbering row (ReNummer, BeNummer), created when missing with no prefix,
// no date format, the counter -1 and every gap filled.
db::Recordset nummernZeile(const QString& satz)
{
    if (!ParameterZeile(arbeit(), satz))
        ParameterZeileSicherstellen(arbeit(), satz,
                                    {QString(""), QString(""), QStringLiteral("-1"), QStringLiteral("Alle")});
    return *ParameterZeile(arbeit(), satz);
}

void nummernLesen()
{
    auto& p = Prog();
    RechnungsEinstellungen& r = *p.RechnungGlobal;
    // An invoice numbering row older than the offer gap policy gets it.
    if (const auto z = ParameterZeile(arbeit(), QStringLiteral("ReNummer")); z && feld(*z, 5).isNull())
        arbeit().execute(QStringLiteral("UPDATE tblParameter SET F5 = ? WHERE Satz = ?"),
                         {QStringLiteral("Alle"), QStringLiteral("ReNummer")});
    const db::Recordset re = nummernZeile(QStringLiteral("ReNummer"));
    const QString reName = QStringLiteral("Belegnummern");
    r.VorNummer = TextOderLeer(reName, feld(re, 1));
    r.NachNummer = TextOderLeer(reName, feld(re, 2));
    r.FreieFuellen = TextOderLeer(reName, feld(re, 4));
    r.FreieFuellenAngebot = leer(feld(re, 5)) ? QStringLiteral("Alle") : feld(re, 5).toString();

    const db::Recordset be = nummernZeile(QStringLiteral("BeNummer"));
    const QString beName = QStringLiteral("Reservierungsnummern");
    p.BeNummerVorsatz = TextOderLeer(beName, feld(be, 1));
    p.BeNummerDatumsformat = TextOderLeer(beName, feld(be, 2));
    p.BeNummerLuecken = TextOderLeer(beName, feld(be, 4));
}

enum class Erstlauf { Weiter, Beispiel, Abbruch };

Erstlauf ersterLauf()
{
    auto& p = Prog();
    MsgResult antwort = MsgResult::No;
    if (!p.BeispieldatenAnbieten)
        antwort = MsgBox(QStringLiteral("Möchten Sie die Anwendung: '%1' zunächst mit "
                                        "Beispieldaten ansehen?")
                             .arg(p.Programmtitel),
                         MsgButtons::YesNoCancel | MsgIcon::Question);
    if (antwort == MsgResult::Yes) {
        try {
            BeispieldatenVerschieben(QDate::currentDate());
            p.Beispielmodus = true;
            if (p.MaskeImAufbau)
                rufe(Fenster().WartefensterEntladen);
            p.HauptfensterNeuLaden = true;
            rufe(Fenster().HauptfensterEntladen);
            rufe(Fenster().WartefensterLaden);
        } catch (const std::exception& e) {
            FehlerMelden(e);
        }
        return Erstlauf::Beispiel;
    }
    if (antwort == MsgResult::Cancel) {
        rufe(Fenster().EreignisseVerarbeiten);
        if (p.MaskeImAufbau)
            rufe(Fenster().WartefensterEntladen);
        rufe(Fenster().ProgrammBeenden);
        return Erstlauf::Abbruch;
    }
    StandardwerteEinrichten(false);
    return Erstlauf::Weiter;
}

} // namespace

int BezahltdatenUebernehmen()
{
    db::Database& d = arbeit();
    db::Recordset offen = d.openRecordset(
        QStringLiteral("SELECT ReNummer FROM tbRechnungen WHERE BezahltDatumRe IS NOT NULL"));
    QList<qint64> nummern;
    for (; !offen.eof(); offen.moveNext())
        nummern << offen.field(0).toLongLong();

    int angelegt = 0;
    for (qint64 nummer : nummern) {
        db::Transaction t(d);
        // Read again inside the transaction: another workstation may have
        // converted the invoice meanwhile.
        db::Recordset re = d.openRecordset(
            QStringLiteral("SELECT BezahltDatumRe, BetragBrutto, Zahlart FROM tbRechnungen "
                           "WHERE ReNummer = ? AND BezahltDatumRe IS NOT NULL"),
            {nummer});
        if (!re.eof()) {
            const QVariant datum = re.field(0).value();
            const QVariant betrag = re.field(1).value();
            const QVariant zahlart = re.field(2).value();
            const qint64 geaendert = d.execute(
                QStringLiteral("UPDATE tbRechnungen SET BezahltDatumRe = NULL "
                               "WHERE ReNummer = ? AND BezahltDatumRe IS NOT NULL"),
                {nummer});
            if (geaendert == 1) {
                d.execute(QStringLiteral("INSERT INTO tbZahlung "
                                         "(IdRechnung, ZahlDatum, Betrag, Zahlart, WasBezahlt) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                          {nummer, datum, betrag, zahlart, QStringLiteral("Gesamtzahlung")});
                ++angelegt;
            }
        }
        t.commit();
    }
    return angelegt;
}

bool EinstellungenLaden()
{
    // The settings an earlier load noted were named then.
    UnbrauchbareEinstellungenNehmen();
    const bool geladen = einstellungenLaden();
    // The program opens with the defaults of what it could not use.
    UnbrauchbareEinstellungenMelden();
    return geladen;
}

namespace {

// The main database path (the stored one, or the program folder's main
// database) and the link probe; a failure is shown here.
bool datenbankpfadPruefen()
{
    auto& p = Prog();
    try {
        p.PfadBeispielDB = imProgrammordner(p.DBNameBeispiel);
        QString pfad = p.Beispielmodus
                           ? p.PfadBeispielDB
                           : GetSetting(QString::fromLatin1(kSettingsApp),
                                        QString::fromLatin1(kStartupSection), p.SchluesselPfad);
        if (pfad.isEmpty()) {
            pfad = imProgrammordner(p.DBNameBelegung);
            SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                        p.SchluesselPfad, pfad);
            rufe(Fenster().DatenbankPfadAnzeigen, pfad);
        }
        if (!VerknuepfungenPruefen()) {
            p.HauptfensterNeuLaden = true;
            rufe(Fenster().HauptfensterEntladen);
            rufe(Fenster().DatenbankDialogZeigen);
            return false;
        }
        // The workstation store is read by several steps below: a missing
        // one is reported here, once.
        const QString arbeitsplatz = imProgrammordner(p.DBNameBeispiel);
        if (!QFileInfo(arbeitsplatz).isFile()) {
            FehlerMelden(QStringLiteral("Die Datei '%1' mit den Einstellungen dieses Arbeitsplatzes wurde "
                                        "nicht gefunden.")
                             .arg(arbeitsplatz));
            return false;
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
    return true;
}

// Hardcopy switch, help table, print count, default date, payment terms.
void druckvorgabenLesen()
{
    auto& p = Prog();
    if (const auto z = ParameterZeile(arbeit(), QStringLiteral("DruckenHardcopy")))
        p.HardcopyDrucken = feld(*z, 1).toString() == QLatin1String("Wahr");
    else
        p.HardcopyDrucken = true;
    hilfeDarstellungAnlegen();
    if (!TextbausteinZeile(arbeit(), QStringLiteral("DruckAnzahl")))
        TextbausteinSicherstellen(arbeit(), QStringLiteral("DruckAnzahl"),
                                  QString::number(kGrenzeDruckAnzahl.Vorgabe));
    {
        const db::Field f =
            TextbausteinZeile(arbeit(), QStringLiteral("DruckAnzahl"))->field(QStringLiteral("Inhalt"));
        p.AnzahlAusdrucke = imBereich(kGrenzeDruckAnzahl, [&] { return GanzeZahl(f); });
    }
    if (!ParameterZeile(arbeit(), QStringLiteral("VorgabeDatum")))
        ParameterZeileSicherstellen(arbeit(), QStringLiteral("VorgabeDatum"), {QStringLiteral("0")});
    {
        // 0 today, 1 tomorrow.
        const db::Field f = feld(*ParameterZeile(arbeit(), QStringLiteral("VorgabeDatum")), 1);
        p.EssenVorgabeDatum =
            ZahlOderVorgabe(QStringLiteral("Vorgabedatum"), 0, 1, 0, [&] { return GanzeZahl(f); });
    }
    zahlungszieleLesen();
}

// Print and search options, the search view and the first day's colour gap.
void anzeigevorgabenLesen()
{
    auto& p = Prog();
    DokumentEinstellungenLaden();
    SuchEinstellungenLaden();
    if (const auto z = ParameterZeile(arbeit(), QStringLiteral("AnzeigeSuchen")))
        p.SuchenAnsicht = imBereich(kGrenzeSuchenAnsicht, [&] { return GanzeZahl(feld(*z, 1)); });
    else
        p.SuchenAnsicht = kGrenzeSuchenAnsicht.Vorgabe;
    if (const auto z = ParameterZeile(arbeit(), QStringLiteral("ErsterTag")))
        p.FarbabstandErsterTag = imBereich(kGrenzeErsterTag, [&] { return FuehrendeZahl(feld(*z, 1)); });
    else
        p.FarbabstandErsterTag = kGrenzeErsterTag.Vorgabe;
}

// Currency row, tariffs, regular customers, today's VAT rates, the room
// choice and the reservation window size.
void preisvorgabenLesen()
{
    auto& p = Prog();
    if (!ParameterZeile(arbeit(), QStringLiteral("Währung")))
        ParameterZeileSicherstellen(arbeit(), QStringLiteral("Währung"), {QStringLiteral("€")});
    TarifeLaden();
    if (const auto z = ParameterZeile(arbeit(), QStringLiteral("Stammkunden")))
        p.StammkundenAktiv = JaWort(feld(*z, 1));
    else
        p.StammkundenAktiv = true;
    MWSTGlobal().AktuelleMwStErmitteln(true, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    if (const auto z = ParameterZeile(arbeit(), QStringLiteral("AlleFreien")))
        p.ZimmerAusAllen = JaWort(feld(*z, 1));
    ResGroesseLesen();
}

// The workstation store: days shown, marked weekday, rooms in view and
// row height.
void arbeitsplatzLesen(const QString& kennwort)
{
    auto& p = Prog();
    auto& ws = db::Workspace::instance();
    p.DBBeispiel = ws.openDatabase(imProgrammordner(p.DBNameBeispiel), kennwort);
    if (const auto z = ParameterZeile(*p.DBBeispiel, QStringLiteral("ZeitDarstellung"))) {
        p.PlanTage = imBereich(kGrenzePlanTage, [&] { return FuehrendeZahl(feld(*z, 1)); });
        p.MarkierterWochentag = imBereich(kGrenzeWochentag, [&] { return FuehrendeZahl(feld(*z, 2)); });
    } else {
        einstellungenFehlen(0);
    }
    // The rooms shown and the row height as the settings dialog takes them:
    // a larger height overflows the plan's layout.
    p.ZimmerSichtbar = kGrenzeDarstellen.Vorgabe;
    p.Kastenhoehe = kGrenzeHoehe.Vorgabe;
    if (const auto z = ParameterZeile(*p.DBBeispiel, QStringLiteral("Räumlichkeiten"))) {
        if (!leer(feld(*z, 2)))
            p.ZimmerSichtbar = imBereich(kGrenzeDarstellen, [&] { return FuehrendeZahl(feld(*z, 2)); });
        if (!leer(feld(*z, 3)))
            p.Kastenhoehe = imBereich(kGrenzeHoehe, [&] { return FuehrendeZahl(feld(*z, 3)); });
    }
    if (p.ZimmerSichtbar > p.AnzahlZimmer)
        p.ZimmerSichtbar = 10;
}

// The booking-kind buttons (trailing blanks cut), the block-booking
// program, the article cache; the first booking kind is chosen.
void belegungsartenZeigen()
{
    auto& p = Prog();
    for (int k = 1; k <= 8; ++k) {
        const QString name = p.Belegungsarten[k];
        QString ohneEnde = name;
        while (ohneEnde.endsWith(QLatin1Char(' ')))
            ohneEnde.chop(1);
        rufe(Fenster().BelegArtKnopfSetzen, k, p.Belegungsfarben[k], ohneEnde, !name.isEmpty());
    }
    p.BlockProgrammVorhanden = DateiExistiert(imProgrammordner(p.BlockProgramm));
    ArtKategorienLaden();
    rufe(Fenster().BelegArtKnopfWaehlen, 1);
    p.AktuelleBelegungsfarbe = p.Belegungsfarben[1];
    p.AktuelleBelegungsart = 1;
}

bool einstellungenLaden()
{
    auto& p = Prog();
    auto& ws = db::Workspace::instance();
    if (!p.RechnungGlobal)
        p.RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
    if (!datenbankpfadPruefen())
        return false;

    // The connection of an earlier load is given up (a failure of closing it
    // does not matter).
    p.DBBelegung.reset();

    // From here on a failure ends the loader and reaches the caller.
    const QString kennwort = databasePassword();
    const QString lokal = imProgrammordner(p.DBNameLokal);
    p.DBBelegung = ws.openLinkDatabase(lokal, kennwort);

    // The title always comes from the main database, also in sample mode.
    if (!ParameterZeile(arbeit(), QStringLiteral("titel")))
        ParameterZeileSicherstellen(arbeit(), QStringLiteral("titel"), {QStringLiteral("Kalvora")});
    p.Programmtitel = TextOderLeer(QStringLiteral("Titel"), feld(*ParameterZeile(arbeit(), QStringLiteral("titel")), 1));
    rufe(Fenster().HauptfensterTitelSetzen, p.Programmtitel);

    p.PfadLokalDB = p.Beispielmodus ? p.PfadBeispielDB : lokal;
    if (p.Beispielmodus)
        p.DBBelegung = ws.openDatabase(p.PfadLokalDB, kennwort);

    druckvorgabenLesen();
    anzeigevorgabenLesen();

    // Paid dates recorded in invoices become payments.
    BezahltdatenUebernehmen();

    preisvorgabenLesen();

    // No room count yet is the first run of this database.
    if (const auto z = ParameterZeile(arbeit(), QStringLiteral("Räumlichkeiten"))) {
        // A 16-bit count: more rooms than the plan shows are cut back to
        // them by the main window before anything is laid out.
        p.AnzahlZimmer = ZahlOderVorgabe(kGrenzeZimmer.Name(), kGrenzeZimmer.Kleinste, kGrenzeZimmerGespeichert,
                                         kGrenzeZimmer.Vorgabe, [&] { return FuehrendeZahl(feld(*z, 1)); });
    } else {
        switch (ersterLauf()) {
        case Erstlauf::Beispiel:
            return true;
        case Erstlauf::Abbruch:
            return false;
        case Erstlauf::Weiter:
            break;
        }
    }

    arbeitsplatzLesen(kennwort);

    // Laundry settings, data paths, colours, booking kinds and numbering.
    WaescheEinstellungenLaden();
    PfadeGlobal.Pfadfinden();
    farbenLesen();
    belegungsartenLesen();
    nummernLesen();

    belegungsartenZeigen();
    return true;
}

} // namespace

} // namespace kv
