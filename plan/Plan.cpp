#include "plan/Plan.h"

#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "common/Zimmer.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <QtMath>
#include <cmath>
#include <QHash>
#include <algorithm>
#include <optional>
#include <vector>

namespace kv {

using namespace plan;

namespace {

// Column pitch of the plan in twips: one day.
constexpr int PlanSpaltenbreite = 270;

const QString IndexFehler = QStringLiteral("Index außerhalb des gültigen Bereichs");

// "dd.MM.yy" or "dd.MM.yyyy"; the marking writes thousands of these per redraw.
QString Datumstext(const QDate& d, bool vierstelligesJahr)
{
    char puffer[10];
    const int tag = d.day(), monat = d.month(), jahr = d.year();
    puffer[0] = char('0' + tag / 10);
    puffer[1] = char('0' + tag % 10);
    puffer[2] = '.';
    puffer[3] = char('0' + monat / 10);
    puffer[4] = char('0' + monat % 10);
    puffer[5] = '.';
    if (vierstelligesJahr) {
        puffer[6] = char('0' + jahr / 1000 % 10);
        puffer[7] = char('0' + jahr / 100 % 10);
        puffer[8] = char('0' + jahr / 10 % 10);
        puffer[9] = char('0' + jahr % 10);
        return QString::fromLatin1(puffer, 10);
    }
    puffer[6] = char('0' + jahr / 10 % 10);
    puffer[7] = char('0' + jahr % 10);
    return QString::fromLatin1(puffer, 8);
}

void Meldung(const QString& text)
{
    MsgBox(text, MsgIcon::Information, Prog().Programmtitel);
}

// The room's tool tip: its remark, with the smoker text in parentheses.
QString ZimmerTipp(const ZimmerEintrag& z)
{
    if (z.Raucher.isEmpty())
        return z.Bemerkungen;
    return z.Bemerkungen + QStringLiteral(" (") + z.Raucher + QStringLiteral(")");
}

void SpalteFuellen(Beschriftung& box, const ZimmerEintrag& z, int spalte)
{
    if (spalte == 1) {
        box.BackColor = z.Zusatz1Farbe;
        box.Caption = z.Zusatz1Beschriftung;
        box.ToolTipText = z.Zusatz1Bedeutung;
    } else {
        box.BackColor = z.Zusatz2Farbe;
        box.Caption = z.Zusatz2Beschriftung;
        box.ToolTipText = z.Zusatz2Bedeutung;
    }
}

} // namespace

Plan::Plan(PlanRaster& raster)
    : ZusatzspaltenModus([] { return Prog().DBBelegung ? kv::ZusatzspaltenModus() : 0; }),
      m_raster(raster)
{
}

// ---------------------------------------------------------------------------
// Room rows and extra columns

int Plan::SUBSetLabels(int Zimmerzahl)
{
    Programmzustand& P = Prog();
    PlanRaster& R = m_raster;
    const int K = P.Kastenhoehe;
    const int sichtbar = P.ZimmerSichtbar;
    // The room list holds 200 entries, the last row is the waiting position.
    if (Zimmerzahl < 1 || Zimmerzahl >= int(P.ZimmerListe.size()) || sichtbar < 1) {
        Meldung(IndexFehler);
        return 0;
    }

    int modus = 0;
    try {
        modus = ZusatzspaltenModus ? ZusatzspaltenModus() : 0;
    } catch (const db::DbError&) {
        modus = 0;  // without the mode no extra column is shown
    }
    const bool spalte1 = modus == 1 || modus == 3;
    const bool spalte2 = modus == 2 || modus == 3;

    // Labels of an earlier build go; the template (row 1) stays.
    R.lblZimmerNr.resize(2);

    Beschriftung& erste = R.lblZimmerNr[1];
    erste.Height = K - 20;
    erste.Caption = P.ZimmerListe[0].NeueNummer;
    erste.ToolTipText = ZimmerTipp(P.ZimmerListe[0]);
    if (spalte1) {
        SpalteFuellen(R.txtSpalte1[1], P.ZimmerListe[0], 1);
        R.txtSpalte1[1].Visible = true;
    }
    if (spalte2) {
        SpalteFuellen(R.txtSpalte2[1], P.ZimmerListe[0], 2);
        R.txtSpalte2[1].Visible = true;
    }

    for (int r = 2; r <= Zimmerzahl; ++r) {
        const ZimmerEintrag& zimmer = P.ZimmerListe[std::size_t(r - 1)];
        Beschriftung& label = PlanRaster::Laden(R.lblZimmerNr, std::size_t(r), 1);
        label.Caption = zimmer.NeueNummer;
        label.ToolTipText = ZimmerTipp(zimmer);
        label.Left = R.lblZimmerNr[1].Left;
        for (int spalte : {1, 2}) {
            if ((spalte == 1 && !spalte1) || (spalte == 2 && !spalte2))
                continue;
            auto& set = spalte == 1 ? R.txtSpalte1 : R.txtSpalte2;
            Beschriftung& box = PlanRaster::Laden(set, std::size_t(r), 1);
            box.Top = set[1].Top + double(r - 1) * K;
            SpalteFuellen(box, zimmer, spalte);
            box.Visible = r <= sichtbar;
        }
        label.Top = R.lblZimmerNr[1].Top + double(r - 1) * K;
        label.Visible = r <= sichtbar;
    }

    int unterkante = 0;
    if (Zimmerzahl > sichtbar)
        unterkante = qRound(R.lblZimmerNr[std::size_t(sichtbar)].Top + K + 240);

    // The waiting-position row directly below the last room; its extra-column
    // boxes exist but stay hidden.
    const std::size_t W = std::size_t(Zimmerzahl + 1);
    PlanRaster::Laden(R.lblZimmerNr, W, 1);
    PlanRaster::Laden(R.txtSpalte1, W, 1).Visible = false;
    PlanRaster::Laden(R.txtSpalte2, W, 1).Visible = false;
    P.RasterAufgebaut = true;
    Beschriftung& warte = R.lblZimmerNr[W];
    warte.Caption = P.ZimmerListe[std::size_t(Zimmerzahl)].NeueNummer;
    warte.ToolTipText = ZimmerBemerkungLesen(warte.Caption);
    warte.Left = R.lblZimmerNr[1].Left;
    warte.Top = R.lblZimmerNr[1].Top + double(Zimmerzahl) * K;
    warte.Visible = Zimmerzahl <= sichtbar;

    P.AnzahlZimmer = Zimmerzahl;

    R.linTag[0].Y2 = warte.Top + K + 240;
    if (Zimmerzahl > sichtbar) {
        R.lblTagUnten[0].Top = unterkante - 220;
        R.Line3.Y1 = R.Line3.Y2 = unterkante;
    } else {
        R.lblTagUnten[0].Top = warte.Top + K;
        R.Line3.Y1 = R.Line3.Y2 = R.linTag[0].Y2;
    }

    P.RasterAufgebaut = true;
    R.Neuzeichnen();
    return unterkante;
}

QString Plan::ZimmerBemerkungLesen(const QString& NeueNummer)
{
    if (!Prog().DBBelegung)
        return QString();
    try {
        const db::Recordset rs = Prog().DBBelegung->openRecordset(
            QStringLiteral("SELECT Bemerkungen FROM tbZimmernummern WHERE NeueNummer = ?"),
            {NeueNummer});
        if (rs.eof())
            return QString();
        return rs.field(0).toString();
    } catch (const db::DbError& e) {
        Meldung(e.description());
        return QString();
    }
}

// ---------------------------------------------------------------------------
// Day columns and cells

int Plan::subGenTage(int Zimmerzahl, int Tage, int Unterkante)
{
    Programmzustand& P = Prog();
    PlanRaster& R = m_raster;
    const int K = P.Kastenhoehe;
    const int sichtbar = P.ZimmerSichtbar;
    if (Tage < 1 || Zimmerzahl < 1 || Zimmerzahl >= int(P.ZimmerListe.size()))
        return qRound(R.linTag[0].X1);

    // Day columns: line, day numbers above and below, month marker.
    R.linTag.resize(1);
    R.lblTagOben.resize(1);
    R.lblTagUnten.resize(1);
    R.shMonate.resize(1);
    const bool alleSichtbar = Zimmerzahl <= sichtbar;
    if (!alleSichtbar)
        R.linTag[0].Y2 = Unterkante;
    for (int j = 1; j <= Tage; ++j) {
        Linie& linie = PlanRaster::Laden(R.linTag, std::size_t(j));
        linie.X1 = linie.X2 = R.linTag[0].X1 + double(j) * PlanSpaltenbreite;
        linie.Y1 = R.linTag[0].Y1;
        linie.Y2 = R.linTag[0].Y2;
        linie.Visible = true;

        Beschriftung& oben = PlanRaster::Laden(R.lblTagOben, std::size_t(j));
        oben.Left = linie.X1 + 30;
        oben.Top = R.lblTagOben[0].Top;
        Rechteck& monat = PlanRaster::Laden(R.shMonate, std::size_t(j));
        monat.Left = oben.Left;
        monat.Top = R.shMonate[0].Top;
        monat.Visible = true;

        Beschriftung& unten = PlanRaster::Laden(R.lblTagUnten, std::size_t(j));
        unten.Left = linie.X1 + 30;
        unten.Top = R.lblTagUnten[0].Top;
    }

    const double rechts = R.linTag[std::size_t(Tage)].X1;
    R.Line1.X2 = R.Line2.X2 = R.Line3.X2 = rechts;

    // Cells: rows 1 .. Zimmerzahl + 1 (the last is the waiting position).
    const int zeilen = Zimmerzahl + 1;
    const std::size_t anzahl = std::size_t(zeilen) * std::size_t(Tage);
    Rechteck vorlage = R.Tag1[0];
    R.Tag1.assign(anzahl, Rechteck{});
    R.lbTagAnzeige.resize(1);
    Ueberlagerung& zielVorlage = R.lbTagAnzeige[0];
    zielVorlage.Left = vorlage.Left;
    zielVorlage.Top = vorlage.Top;
    zielVorlage.Width = vorlage.Width;
    zielVorlage.Height = vorlage.Height;
    const Ueberlagerung ziel0 = zielVorlage;
    R.lbTagAnzeige.assign(anzahl, ziel0);
    R.ZellenListe.assign(anzahl, ZellenEintrag{});

    const QDate anfang = P.PlanAnfang.date();
    const qint32 frei = P.Belegungsfarben[0];
    for (int zeile = 1; zeile <= zeilen; ++zeile) {
        const bool gezeigt = zeile <= sichtbar || (zeile == sichtbar + 1 && Zimmerzahl == sichtbar);
        const ZimmerEintrag& zimmer = P.ZimmerListe[std::size_t(zeile - 1)];
        for (int tag = 1; tag <= Tage; ++tag) {
            const std::size_t k = std::size_t(zeile - 1) * std::size_t(Tage) + std::size_t(tag - 1);
            Rechteck& zelle = R.Tag1[k];
            zelle = vorlage;
            zelle.Geladen = true;
            zelle.Left = vorlage.Left + double(tag - 1) * PlanSpaltenbreite;
            zelle.Top = gezeigt ? vorlage.Top + double(zeile - 1) * K : vorlage.Top;
            zelle.Visible = gezeigt;
            zelle.FillColor = zelle.BorderColor = frei;

            Ueberlagerung& z = R.lbTagAnzeige[k];
            z.Geladen = true;
            z.Left = zelle.Left;
            z.Top = zelle.Top;
            z.Visible = gezeigt;

            ZellenEintrag& e = R.ZellenListe[k];
            e.Zimmernummer = zimmer.Zimmernummer;
            e.NeueNummer = zimmer.NeueNummer;
            e.DatumWert = anfang.addDays(tag - 1);
            e.Datum = Datumstext(e.DatumWert, false);
        }
    }

    P.PlanTage = Tage;
    LetzterZellenIndex = zeilen * Tage - 1;
    subMarkierenWochenenden();
    return qRound(rechts);
}

// ---------------------------------------------------------------------------
// Cell reset

void Plan::subMarkierenWochenenden()
{
    ZellenZuruecksetzen(0, LetzterZellenIndex);
    m_raster.Neuzeichnen();
}

void Plan::ZellenZuruecksetzen(int ersteZelle, int letzteZelle)
{
    const Programmzustand& P = Prog();
    PlanRaster& R = m_raster;
    const int tage = P.PlanTage;
    if (tage < 1)
        return;
    const QDate anfang = P.PlanAnfang.date();
    const int letzter = std::min({letzteZelle, LetzterZellenIndex, int(R.Tag1.size()) - 1,
                                  int(R.ZellenListe.size()) - 1});
    const qint32 frei = P.Belegungsfarben[0];

    // Colour and date per column, then every row alike.
    const auto spalten = static_cast<std::size_t>(tage);
    std::vector<qint32> farbe(spalten);
    std::vector<QDate> datum(spalten);
    std::vector<QString> text(spalten);
    for (int c = 0; c < tage; ++c) {
        const QDate d = anfang.addDays(c);
        datum[std::size_t(c)] = d;
        text[std::size_t(c)] = Datumstext(d, false);
        farbe[std::size_t(c)] = d.dayOfWeek() == 6 ? P.Wochenendfarbe1
                              : d.dayOfWeek() == 7 ? P.Wochenendfarbe2
                                                   : frei;
    }
    for (int k = std::max(0, ersteZelle); k <= letzter; ++k) {
        const std::size_t c = std::size_t(k % tage);
        Rechteck& zelle = R.Tag1[std::size_t(k)];
        zelle.FillColor = farbe[c];
        zelle.BorderStyle = Randstil::Durchgezogen;
        ZellenEintrag& e = R.ZellenListe[std::size_t(k)];
        e.Datum = text[c];
        e.DatumWert = datum[c];
        e.ID = 0;
        e.GastID = 0;
        e.Zimmernummer = 0;
        e.IDAdressRechnung = 0;
        e.Vorname.clear();
        e.Nachname.clear();
        e.Von.clear();
        e.Bis.clear();
        e.IDListe.clear();
        e.Zeile = qint16(k / tage + 1);
    }
}

// ---------------------------------------------------------------------------
// Reservation query and marking

namespace {

// Stays up to this many days are found by their arrival: the window
// query reaches back the longest of them before the window. Longer stays
// are few and found through the index on their length.
constexpr int KurzeAufenthalteBis = 31;

// The columns both forms of the query read, in the order the reader takes
// them. Rooms and booking kinds are not joined per row: the plan reads
// their two small tables once per redraw. No address is read either: each
// guest's row lies on a page of its own, and after another workstation's
// commit every such page would be read and decrypted again; the help line
// reads the one guest's name when the pointer rests on the stay (PlanMaus).
// A stay without a guest is not drawn; one whose guest's address is gone
// (only an outside program deletes an address a stay still names) is drawn,
// as the overlap test counts it. Column 11 is the arrival as the sort key:
// its text, compared as the engine compares texts (ReihenfolgeHerstellen).
// With the length column, column 12 tells the next read what it may take
// over (Plan::VorratNutzen): 1 the departure is stored as text, 2 the stay
// was found as a short one (the first part of the query).
const QString SpaltenListe = QStringLiteral(
    "SELECT tblBelegung.ID, tblBelegung.Zimmernummer, tblBelegung.Von, tblBelegung.Bis, "
    "tblBelegung.GastID, tblBelegung.Kürzel, tblBelegung.AnzahlGäste, tblBelegung.Belegungsart, "
    "tblBelegung.Gelöscht, tblBelegung.Checked, tblBelegung.IDAdressRechnung, "
    "tblBelegung.Von || '' AS Ankunft");
const QString Tabelle = QStringLiteral(" FROM tblBelegung WHERE ");
const QString Spalten = SpaltenListe + Tabelle;
const QString SpaltenMitArt = SpaltenListe
    + QStringLiteral(", (typeof(tblBelegung.Bis) = 'text') + 2 * (IFNULL(tblBelegung.Aufenthaltstage, 0) <= ?4) "
                     "AS Art")
    + Tabelle;

// A date stored as text the way the engine's comparison with a bound date
// ("YYYY-MM-DD") orders it as the date: the date's ten characters, alone
// or followed by a time of day.
bool IsoDatum(QStringView t)
{
    if (t.size() < 10 || (t.size() > 10 && t[10] != u' ' && t[10] != u'T'))
        return false;
    for (int i = 0; i < 10; ++i)
        if (i == 4 || i == 7 ? t[i] != u'-' : (t[i] < u'0' || t[i] > u'9'))
            return false;
    return true;
}

// The condition on the guest as the plan's index (tblBelegung.Plan: every
// column read here, in arrival order, for the stays with a guest) is
// defined, so that the engine reads the short stays from that index alone;
// with the unary + where another index serves, so that the engine never
// ranges over the index on the guest instead.
const QString MitGast = QStringLiteral("tblBelegung.GastID IS NOT NULL AND ");
const QString MitGastAnderswo = QStringLiteral("+tblBelegung.GastID IS NOT NULL AND ");

} // namespace

// The order of the whole window's read: by the arrival's text as the engine
// compares texts (the bytes of their UTF-8, that is by code point; UTF-16
// units from the surrogates up are moved into that order), then by key.
void ReihenfolgeHerstellen(std::vector<PlanReservierung>& liste)
{
    const auto punkt = [](char16_t c) { return c < 0xD800 ? int(c) : c < 0xE000 ? int(c) + 0x2000 : int(c) - 0x800; };
    const auto vor = [&](const PlanReservierung& a, const PlanReservierung& b) {
        const qsizetype n = std::min(a.Ankunft.size(), b.Ankunft.size());
        const QChar* x = a.Ankunft.constData();
        const QChar* y = b.Ankunft.constData();
        for (qsizetype i = 0; i < n; ++i)
            if (x[i] != y[i])
                return punkt(x[i].unicode()) < punkt(y[i].unicode());
        if (a.Ankunft.size() != b.Ankunft.size())
            return a.Ankunft.size() < b.Ankunft.size();
        return a.ID < b.ID;
    };
    // The rows come mostly in arrival order (the plan's index): the moves
    // of a sort are few.
    if (!std::is_sorted(liste.begin(), liste.end(), vor))
        std::sort(liste.begin(), liste.end(), vor);
}

quint64 Plan::Datenstand()
{
    return Datenstand(Dateistaende());
}

quint64 Plan::Datenstand(const std::vector<qint64>& dateien)
{
    // Changes made on this connection, and commits of other connections
    // (other workstations) to each attached file.
    quint64 stand = quint64(Prog().DBBelegung->scalar(QStringLiteral("SELECT total_changes()")).toLongLong());
    for (const qint64 version : dateien)
        stand = stand * 1000003u + quint64(version);
    return stand;
}

bool Plan::MitAufenthaltstagen()
{
    db::Database* verbindung = Prog().DBBelegung.get();
    if (m_mitAufenthaltstagen && verbindung == m_aufenthaltstageDB)
        return *m_mitAufenthaltstagen;
    // Without the column the check is repeated whenever the data changed:
    // another workstation may have brought the file up meanwhile.
    std::optional<quint64> stand;
    if (verbindung == m_aufenthaltstageDB && m_aufenthaltstageStand) {
        try {
            stand = Datenstand();
        } catch (const db::DbError&) {
        }
        if (stand == m_aufenthaltstageStand)
            return false;
    }
    bool vorhanden = false;
    try {
        vorhanden = verbindung->fieldExists(QStringLiteral("tblBelegung"), QStringLiteral("Aufenthaltstage"));
        if (!vorhanden && !stand)
            stand = Datenstand();
    } catch (const db::DbError&) {
        vorhanden = false;
    }
    m_aufenthaltstageDB = verbindung;
    if (vorhanden) {
        m_mitAufenthaltstagen = true;
        m_aufenthaltstageStand.reset();
    } else {
        m_mitAufenthaltstagen.reset();
        m_aufenthaltstageStand = stand;
    }
    return vorhanden;
}

int Plan::LaengsterAufenthalt()
{
    db::Database& db = *Prog().DBBelegung;
    if (MitAufenthaltstagen()) {
        // The index on the length: one lookup, true after any write.
        const QVariant laengster = db.scalar(QStringLiteral("SELECT MAX(Aufenthaltstage) FROM tblBelegung"));
        return laengster.isNull() ? 0 : std::max(0, int(qCeil(laengster.toDouble())));
    }
    std::optional<quint64> stand;
    try {
        stand = Datenstand();
    } catch (const db::DbError&) {
        stand.reset();  // cannot tell: read the value again
    }
    const db::Database* verbindung = Prog().DBBelegung.get();
    if (stand && stand == m_laengsterAufenthaltStand && verbindung == m_laengsterAufenthaltDB
        && m_laengsterAufenthalt >= 0)
        return m_laengsterAufenthalt;
    const QVariant laengster = db.scalar(QStringLiteral(
        "SELECT MAX(julianday(Bis) - julianday(Von)) FROM tblBelegung"));
    const double tage = laengster.isNull() ? 0.0 : laengster.toDouble();
    m_laengsterAufenthalt = std::max(0, int(qCeil(tage)));
    m_laengsterAufenthaltStand = stand;
    m_laengsterAufenthaltDB = verbindung;
    return m_laengsterAufenthalt;
}

QString Plan::ReservierungsAbfrage()
{
    // Every reservation that meets the window: arrival up to its end (?1)
    // and departure from five days before its start (?2).
    if (MitAufenthaltstagen()) {
        // Short stays through their arrival (the plan's index): a stay of at
        // most ?4 days that departs on or after ?2 arrived on or after
        // ?3 = ?2 - ?4.
        // Longer stays through the index on their length (the unary + keeps
        // the engine off the date indexes there): one lookup when there are
        // none, however long the longest is.
        // Only the rooms of the rows shown (?5 .. ?6) and the reservations
        // of the waiting row are read: the marking draws no others.
        static const QString abfrage = SpaltenMitArt + MitGast
            + QStringLiteral("tblBelegung.Von <= ?1 AND tblBelegung.Bis >= ?2 AND tblBelegung.Von >= ?3 "
                             "AND IFNULL(tblBelegung.Aufenthaltstage, 0) <= ?4 "
                             "AND (tblBelegung.Zimmernummer BETWEEN ?5 AND ?6 OR tblBelegung.Gelöscht <> 0) "
                             "UNION ALL ")
            + SpaltenMitArt + MitGastAnderswo
            + QStringLiteral("tblBelegung.Aufenthaltstage > ?4 AND +tblBelegung.Von <= ?1 "
                             "AND +tblBelegung.Bis >= ?2 "
                             "AND (tblBelegung.Zimmernummer BETWEEN ?5 AND ?6 OR tblBelegung.Gelöscht <> 0)");
        // No ORDER BY: the engine's sort of the rows costs as much as
        // finding them; the reader puts them in the order of the arrival's
        // text and the key (ReihenfolgeHerstellen).
        return abfrage;
    }
    // Without the length column: a reservation that departs on or after ?2
    // arrived at most the longest stay before it (?3).
    static const QString abfrage = Spalten + MitGastAnderswo
        + QStringLiteral("tblBelegung.Von <= ?1 AND tblBelegung.Bis >= ?2 AND tblBelegung.Von >= ?3 "
                         "ORDER BY tblBelegung.Von, tblBelegung.ID");
    return abfrage;
}

int Plan::ZeilenImBild() const
{
    const int alle = Prog().ZimmerSichtbar;
    if (!m_raster.isVisible())
        return alle;
    const QRect sicht = m_raster.visibleRegion().boundingRect();
    if (sicht.isEmpty())
        return alle;
    int n = 1;
    for (int r = 2; r <= alle && std::size_t(r) < m_raster.lblZimmerNr.size(); ++r) {
        const plan::Beschriftung& l = m_raster.lblZimmerNr[std::size_t(r)];
        if (m_raster.pixel(l.Left, l.Top, 1, 1).top() > sicht.bottom())
            break;
        n = r;
    }
    return n;
}

db::Params Plan::ReservierungsParameter(const QDate& Anfang, int inttage)
{
    return ReservierungsParameter(Anfang, inttage, KurzeAufenthalteGrenze());
}

int Plan::KurzeAufenthalteGrenze()
{
    if (!MitAufenthaltstagen())
        return 0;
    // The longest of the short stays, through the index on the length.
    const QVariant kurz = Prog().DBBelegung->scalar(
        QStringLiteral("SELECT Aufenthaltstage FROM tblBelegung WHERE Aufenthaltstage <= ? "
                       "ORDER BY Aufenthaltstage DESC LIMIT 1"),
        {KurzeAufenthalteBis});
    return kurz.isValid() && !kurz.isNull() ? std::max(0, int(qCeil(kurz.toDouble()))) : 0;
}

db::Params Plan::ReservierungsParameter(const QDate& Anfang, int inttage, int grenze)
{
    const QDate ende = Anfang.addDays(inttage);
    const QDate start = Anfang.addDays(-5);
    if (MitAufenthaltstagen()) {
        // The rooms the marking draws: the rows in view and the one below
        // them, from the first room shown.
        m_zeilenGelesen = ZeilenImBild();
        return {ende, start, start.addDays(-grenze), grenze, txtZimmer1, txtZimmer1 + m_zeilenGelesen};
    }
    return {ende, start, start.addDays(-LaengsterAufenthalt())};
}

Plan::Lesart Plan::LesartVorbereiten(const QDate& Anfang, int inttage, std::optional<quint64> stand)
{
    db::Database& db = *Prog().DBBelegung;
    // What the data gives the read besides the window is read again only
    // when the data may have changed since (a write on this connection, a
    // commit of another one, another connection).
    const bool bekannt = stand && m_lesartVorlage && m_lesartVorlage->stand == *stand
        && m_lesartVorlage->verbindung.lock() == Prog().DBBelegung;
    if (!bekannt) {
        Lesartvorlage v;
        v.verbindung = Prog().DBBelegung;
        // Room default guest counts and the offer kind, by number; a
        // reservation whose room or kind has no row is not drawn.
        db.forEachRow(QStringLiteral("SELECT Zimmernummer, AnzahlGästeDefault FROM tbZimmernummern"), {},
                      [&](const db::Row& z) {
                          if (!z.isNull(0))
                              v.zimmer.insert(z.integer(0),
                                              z.isNull(1) ? std::nullopt : std::optional(z.integer(1)));
                      });
        db.forEachRow(QStringLiteral("SELECT BelegungsID, lower(BelegungsArt) = 'angebot' FROM tbBelegArten"), {},
                      [&](const db::Row& a) {
                          if (!a.isNull(0))
                              v.arten.insert(a.integer(0), a.boolean(1));
                      });
        v.grenze = KurzeAufenthalteGrenze();
        v.stand = stand.value_or(0);
        m_lesartVorlage = std::move(v);
    }
    Lesart l;
    l.zimmer = m_lesartVorlage->zimmer;
    l.arten = m_lesartVorlage->arten;
    l.abfrage = ReservierungsAbfrage();
    l.ordnen = MitAufenthaltstagen();
    l.parameter = ReservierungsParameter(Anfang, inttage, m_lesartVorlage->grenze);
    // Read without a state to check it against, it serves no later read.
    if (!stand)
        m_lesartVorlage.reset();
    return l;
}

std::vector<PlanReservierung> Plan::ReservierungenLesen(const Lesart& lesart, const QList<qint32>* ids,
                                                       const QDate& nach)
{
    std::vector<PlanReservierung> liste;
    // About as many as the last read of the window: the list grows without
    // moving its entries again and again.
    if (!ids)
        liste.reserve(m_zuletztGelesen + m_zuletztGelesen / 4 + 16);
    db::Database& db = *Prog().DBBelegung;
    const auto& zimmer = lesart.zimmer;
    const auto& arten = lesart.arten;
    QString abfrage = lesart.abfrage;
    db::Params parameter = lesart.parameter;
    if (ids) {
        // The same conditions, for the given keys only: each part of the
        // query looks them up by key.
        if (ids->isEmpty())
            return liste;
        QStringList platz;
        const int erster = int(parameter.size()) + 1;
        for (int i = 0; i < ids->size(); ++i) {
            platz << QStringLiteral("?%1").arg(erster + i);
            parameter << ids->at(i);
        }
        abfrage.replace(Tabelle, Tabelle + QStringLiteral("tblBelegung.ID IN (%1) AND ").arg(platz.join(u',')));
    } else if (nach.isValid()) {
        // Only the stays that arrive after nach: the short ones from the
        // plan's index for that part alone, the long ones as before.
        const int n = int(parameter.size()) + 1;
        parameter << nach;
        abfrage.replace(MitGastAnderswo, QStringLiteral("+tblBelegung.Von > ?%1 AND ").arg(n) + MitGastAnderswo);
        abfrage.replace(Tabelle + MitGast, Tabelle + QStringLiteral("tblBelegung.Von > ?%1 AND ").arg(n) + MitGast);
    }
    db.forEachRow(abfrage, parameter, [&](const db::Row& z) {
        if (z.isNull(1) || z.isNull(7))
            return;
        const auto raum = zimmer.constFind(z.integer(1));
        const auto art = arten.constFind(z.integer(7));
        if (raum == zimmer.cend() || art == arten.cend())
            return;
        PlanReservierung r;
        r.ID = qint32(z.integer(0));
        r.Zimmernummer = int(z.integer(1));
        r.Von = z.date(2);
        r.Bis = z.date(3);
        r.GastID = qint32(z.integer(4));
        r.Kuerzel = z.text(5);
        r.AnzahlGaeste = qint16(z.integer(6));
        r.BelegungsID = int(z.integer(7));
        r.Geloescht = z.boolean(8);
        r.Checked = z.boolean(9);
        r.IDAdressRechnung = qint32(z.integer(10));
        r.Angebot = *art;
        r.Diff = raum->has_value() && !z.isNull(6) ? double(**raum - z.integer(6)) : 0.0;
        r.Ankunft = z.text(11);
        if (lesart.ordnen) {
            const qint64 art = z.integer(12);
            r.Kurz = (art & 2) != 0;
            r.Vergleichbar = (art & 1) != 0 && r.Von.isValid() && r.Bis.isValid() && IsoDatum(r.Ankunft)
                && IsoDatum(z.text(3));
        }
        liste.push_back(std::move(r));
    });
    if (lesart.ordnen)
        ReihenfolgeHerstellen(liste);
    if (!ids && !nach.isValid())
        m_zuletztGelesen = liste.size();
    return liste;
}

std::optional<std::vector<PlanReservierung>> Plan::VorratNutzen(const Lesart& lesart, quint64 stand)
{
    std::optional<Vorrat> v = std::move(m_vorrat);
    m_vorrat.reset();
    if (!v || !lesart.ordnen || v->stand != stand || v->verbindung.lock() != Prog().DBBelegung)
        return std::nullopt;
    // The same rooms and short-stay bound, the window moved forward by at
    // most its length. (The bound dates: ?1 the window's end, ?2 its start
    // five days back, ?3 that less the bound.)
    const db::Params& alt = v->parameter;
    const db::Params& neu = lesart.parameter;
    if (alt.size() != 6 || neu.size() != 6 || alt[3] != neu[3] || alt[4] != neu[4] || alt[5] != neu[5])
        return std::nullopt;
    const QDate altEnde = alt[0].toDate(), neuEnde = neu[0].toDate();
    const QDate altStart = alt[1].toDate(), neuStart = neu[1].toDate(), neuKurz = neu[2].toDate();
    if (!altEnde.isValid() || !neuEnde.isValid() || neuEnde < altEnde || neuStart < altStart
        || altEnde.daysTo(neuEnde) > altStart.daysTo(altEnde))
        return std::nullopt;
    for (const PlanReservierung& r : v->liste)
        if (!r.Vergleichbar)
            return std::nullopt;
    // The stays of the last read that meet the new window: a stay the new
    // window's query finds and that arrived by the old window's end met the
    // old window too (its start lies further back). Their dates are stored
    // as text, so the query's comparisons are the dates' own.
    std::vector<PlanReservierung> liste;
    liste.reserve(v->liste.size() + v->liste.size() / 4 + 16);
    for (PlanReservierung& r : v->liste)
        if (r.Bis >= neuStart && (!r.Kurz || r.Von >= neuKurz))
            liste.push_back(std::move(r));
    // Then those that arrive after the old window's end, all later in the
    // read's order.
    if (neuEnde > altEnde) {
        std::vector<PlanReservierung> dazu = ReservierungenLesen(lesart, nullptr, altEnde);
        liste.insert(liste.end(), std::make_move_iterator(dazu.begin()), std::make_move_iterator(dazu.end()));
    }
    m_zuletztGelesen = liste.size();
    return liste;
}

void Plan::Markieren(const std::vector<PlanReservierung>& liste, const QSet<int>* zeilen)
{
    bool gemeldet = false;
    for (const PlanReservierung& r : liste) {
        if (zeilen && !zeilen->contains(ZeileVon(r)))
            continue;
        try {
            subMarkieren(r);
        } catch (const PlanFehler& f) {
            // One message per redraw, however many reservations cannot be
            // drawn: the redraw runs every few minutes.
            if (!gemeldet)
                Meldung(f.Beschreibung);
            gemeldet = true;
        }
    }
}

void Plan::subReservierungen(const QDate& Anfang, int inttage)
{
    if (!Prog().DBBelegung)
        return;
    m_lesestand.reset();
    if (!Anfang.isValid()) {
        m_vorrat.reset();
        Meldung(QStringLiteral("Typen unverträglich"));
        return;
    }
    // The whole window is read before a cell changes: a failed read leaves
    // the previous drawing. The files' data versions are taken before the
    // read: a commit of another workstation after them, even one the read
    // saw, makes the next bringing up to date read the whole window.
    // While nothing was written since the last read, a window moved forward
    // takes over what that read found and reads only the new part
    // (VorratNutzen).
    std::vector<PlanReservierung> liste;
    std::vector<qint64> dateien;
    Vorrat vorrat;
    try {
        dateien = Dateistaende();
        vorrat.stand = Datenstand(dateien);
        const Lesart lesart = LesartVorbereiten(Anfang, inttage, vorrat.stand);
        std::optional<std::vector<PlanReservierung>> uebernommen = VorratNutzen(lesart, vorrat.stand);
        liste = uebernommen ? std::move(*uebernommen) : ReservierungenLesen(lesart, nullptr);
        vorrat.parameter = lesart.parameter;
    } catch (const db::DbError&) {
        m_vorrat.reset();
        return;  // the cells keep the previous drawing
    }

    subMarkierenWochenenden();
    Markieren(liste, nullptr);
    LesestandMerken(std::move(dateien));
    vorrat.verbindung = Prog().DBBelegung;
    vorrat.liste = std::move(liste);
    m_vorrat = std::move(vorrat);
    m_raster.Neuzeichnen();
}

std::vector<qint64> Plan::Dateistaende()
{
    db::Database& db = *Prog().DBBelegung;
    QStringList namen;
    db.forEachRow(QStringLiteral("PRAGMA database_list"), {}, [&](const db::Row& z) { namen << z.text(1); });
    std::vector<qint64> staende;
    for (const QString& name : std::as_const(namen)) {
        if (name.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
            continue;
        QString bezeichner = name;
        bezeichner.replace(QLatin1Char('"'), QLatin1String("\"\""));
        staende.push_back(db.scalar(QStringLiteral("PRAGMA \"%1\".data_version").arg(bezeichner)).toLongLong());
    }
    return staende;
}

void Plan::LesestandMerken(std::optional<std::vector<qint64>> dateien)
{
    const Programmzustand& P = Prog();
    try {
        Lesestand s;
        s.verbindung = P.DBBelegung;
        s.marke = P.DBBelegung->changeMark();
        s.dateien = dateien ? std::move(*dateien) : Dateistaende();
        s.anfang = P.PlanAnfang.date();
        s.heute = Heute();
        s.tage = P.PlanTage;
        s.zimmer = P.AnzahlZimmer;
        s.sichtbar = P.ZimmerSichtbar;
        s.zimmer1 = txtZimmer1;
        s.zeilen = m_zeilenGelesen;
        s.mitAufenthaltstagen = MitAufenthaltstagen();
        s.zellen.reserve(m_raster.Tag1.size());
        for (std::size_t k = 0; k < m_raster.Tag1.size() && k < m_raster.ZellenListe.size(); ++k)
            s.zellen.emplace_back(m_raster.Tag1[k].FillColor, int(m_raster.Tag1[k].BorderStyle),
                                  m_raster.ZellenListe[k].ID);
        m_lesestand = std::move(s);
    } catch (const db::DbError&) {
        m_lesestand.reset();  // the next redraw reads the whole window
    }
}

int Plan::ZeileVon(const PlanReservierung& r) const
{
    const Programmzustand& P = Prog();
    if (r.Zimmernummer > P.AnzahlZimmer)
        return 0;
    const int zeile = r.Geloescht ? (P.AnzahlZimmer + 1) - txtZimmer1 + 1 : r.Zimmernummer - txtZimmer1 + 1;
    return zeile > P.ZimmerSichtbar + 1 || zeile < 1 ? 0 : zeile;
}

std::optional<QRegion> Plan::subReservierungenNachtragen()
{
    const Programmzustand& P = Prog();
    if (!m_lesestand || !P.DBBelegung)
        return std::nullopt;
    const Lesestand& s = *m_lesestand;
    PlanRaster& R = m_raster;
    const int tage = P.PlanTage;
    if (s.verbindung.lock() != P.DBBelegung || s.anfang != P.PlanAnfang.date() || s.tage != tage || tage < 1
        || s.zimmer != P.AnzahlZimmer || s.sichtbar != P.ZimmerSichtbar || s.zimmer1 != txtZimmer1
        || s.heute != Heute() || s.zellen.size() != R.Tag1.size() || R.Tag1.size() != R.ZellenListe.size())
        return std::nullopt;
    db::Database& db = *P.DBBelegung;
    try {
        if (MitAufenthaltstagen() != s.mitAufenthaltstagen || (s.mitAufenthaltstagen && ZeilenImBild() != s.zeilen)
            || Dateistaende() != s.dateien)
            return std::nullopt;
        const auto geaendert = db.changedRowsSince(s.marke);
        if (!geaendert)
            return std::nullopt;
        // The rooms' guest counts, the booking kinds and the holidays are
        // part of the whole drawing.
        for (const char* tabelle : {"tbzimmernummern", "tbbelegarten", "tbfeiertage"})
            if (geaendert->contains(QString::fromLatin1(tabelle)))
                return std::nullopt;
        const QSet<qint64> ids = geaendert->value(QStringLiteral("tblbelegung"));
        const std::vector<qint64> dateien = s.dateien;

        // Each key a cell holds: the one drawn last and those of its list.
        const auto zellenSchluessel = [](const ZellenEintrag& e, const auto& mit) {
            mit(qint64(e.ID));
            if (!e.IDListe.isEmpty())
                for (QStringView id : QStringView(e.IDListe).split(u','))
                    mit(id.toLongLong());
        };
        // Rows where a written reservation was drawn, or whose cells were
        // painted over since the read.
        const int letzter = std::min(LetzterZellenIndex, int(R.Tag1.size()) - 1);
        QSet<int> zeilen;
        for (int k = 0; k <= letzter; ++k) {
            const ZellenEintrag& e = R.ZellenListe[std::size_t(k)];
            const Rechteck& z = R.Tag1[std::size_t(k)];
            const int zeile = k / tage + 1;
            if (zeilen.contains(zeile))
                continue;
            bool betroffen = s.zellen[std::size_t(k)] != std::tuple(z.FillColor, int(z.BorderStyle), e.ID);
            if (!betroffen)
                zellenSchluessel(e, [&](qint64 id) { betroffen = betroffen || ids.contains(id); });
            if (betroffen)
                zeilen.insert(zeile);
        }
        // The keys of every reservation drawn in some rows.
        QSet<qint32> schluessel;
        auto zeilenSchluessel = [&](const QSet<int>& welche) {
            for (int zeile : welche)
                for (int k = (zeile - 1) * tage; k < zeile * tage && k <= letzter; ++k)
                    zellenSchluessel(R.ZellenListe[std::size_t(k)], [&](qint64 id) {
                        if (const qint32 n = qint32(id); n > 0)
                            schluessel.insert(n);
                    });
        };
        // The written ones and the others of their rows, read again; then
        // the others of the rows the written ones moved to.
        for (qint64 id : ids)
            schluessel.insert(qint32(id));
        zeilenSchluessel(zeilen);
        const Lesart lesart = LesartVorbereiten(s.anfang, tage, std::nullopt);
        std::vector<PlanReservierung> liste;
        QSet<qint32> gelesen;
        for (int runde = 0; runde < 2; ++runde) {
            QList<qint32> neu;
            for (qint32 id : std::as_const(schluessel))
                if (!gelesen.contains(id))
                    neu << id;
            // Within the engine's limit of bound values per statement.
            if (gelesen.size() + neu.size() > 400)
                return std::nullopt;
            std::sort(neu.begin(), neu.end());
            std::vector<PlanReservierung> dazu = ReservierungenLesen(lesart, &neu);
            for (qint32 id : std::as_const(neu))
                gelesen.insert(id);
            QSet<int> neueZeilen;
            for (const PlanReservierung& r : dazu)
                if (const int zeile = ZeileVon(r); zeile > 0 && !zeilen.contains(zeile) && ids.contains(r.ID))
                    neueZeilen.insert(zeile);
            liste.insert(liste.end(), std::make_move_iterator(dazu.begin()), std::make_move_iterator(dazu.end()));
            if (neueZeilen.isEmpty())
                break;
            zeilen.unite(neueZeilen);
            zeilenSchluessel(neueZeilen);
        }
        if (zeilen.isEmpty()) {
            LesestandMerken(dateien);
            return QRegion();
        }
        // In the order of the whole window's read.
        ReihenfolgeHerstellen(liste);

        QRegion neu;
        for (int zeile : std::as_const(zeilen)) {
            const int erste = (zeile - 1) * tage;
            const int letzte = std::min(zeile * tage - 1, letzter);
            ZellenZuruecksetzen(erste, letzte);
            if (erste <= letzte) {
                const Rechteck& a = R.Tag1[std::size_t(erste)];
                const Rechteck& b = R.Tag1[std::size_t(letzte)];
                neu += R.pixel(a.Left, a.Top, b.Left + b.Width - a.Left, a.Height).adjusted(-1, -1, 1, 1);
            }
        }
        Markieren(liste, &zeilen);
        LesestandMerken(dateien);
        R.Neuzeichnen(neu);
        return neu;
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

void Plan::subMarkieren(const PlanReservierung& r)
{
    const Programmzustand& P = Prog();
    PlanRaster& R = m_raster;
    if (r.Zimmernummer > P.AnzahlZimmer)
        return;
    const int erster = txtZimmer1;
    int zeile = r.Zimmernummer - erster + 1;
    if (r.Geloescht)
        zeile = (P.AnzahlZimmer + 1) - erster + 1;
    if (zeile > P.ZimmerSichtbar + 1 || zeile < 1)
        return;
    if (!r.Von.isValid() || !r.Bis.isValid())
        throw PlanFehler{QStringLiteral("Typen unverträglich")};

    const QDate anfang = P.PlanAnfang.date();
    const int tage = P.PlanTage;
    const int zeilenStart = (zeile - 1) * tage;
    const int a = zeilenStart + int(anfang.daysTo(r.Von)) + 1;  // the arrival night
    const int b = r.Bis < anfang.addDays(tage - 1) ? zeilenStart + int(anfang.daysTo(r.Bis))
                                                   : zeilenStart + tage - 1;
    const int erste = Maximum(a, zeilenStart);

    qint32 artfarbe;
    if (P.TeilbelegtVorhanden && r.Diff > 0) {
        artfarbe = P.TeilbelegtFarbe;
    } else {
        if (r.BelegungsID < 0 || r.BelegungsID >= int(P.Belegungsfarben.size()))
            throw PlanFehler{IndexFehler};
        artfarbe = P.Belegungsfarben[std::size_t(r.BelegungsID)];
    }
    const qint32 ersteNacht = FarbeVerschieben(artfarbe, P.FarbabstandErsterTag);
    const bool ankunftImFenster = r.Von >= anfang;

    // The key as text only where a cell lists several stays (or the waiting
    // row's first one).
    QString id;
    const auto idText = [&]() -> const QString& {
        if (id.isNull())
            id = QString::number(r.ID);
        return id;
    };
    if (erste > b)
        return;  // no night of it in the window
    const QString von = Datumstext(r.Von, true);
    const QString bis = Datumstext(r.Bis, true);
    for (int k = erste; k <= b; ++k) {
        if (k < 0 || k >= int(R.Tag1.size()) || k >= int(R.ZellenListe.size()))
            throw PlanFehler{IndexFehler};
        Rechteck& zelle = R.Tag1[std::size_t(k)];
        zelle.FillColor = (k == erste && ankunftImFenster) ? ersteNacht : artfarbe;
        zelle.BorderStyle = r.Checked ? Randstil::Gepunktet : Randstil::Durchgezogen;

        ZellenEintrag& e = R.ZellenListe[std::size_t(k)];
        if (r.Geloescht && e.IDListe.isEmpty())
            e.IDListe = idText();
        if (e.ID > 0) {
            if (e.IDListe.isEmpty())
                e.IDListe = QString::number(e.ID) + QLatin1Char(',') + idText();
            else
                e.IDListe += QLatin1Char(',') + idText();
        }
        e.ID = r.ID;
        e.GastID = r.GastID;
        e.Nachname = r.Nachname;
        e.Vorname = r.Vorname;
        e.IDAdressRechnung = r.IDAdressRechnung;
        e.Von = von;
        e.Bis = bis;
        e.AnzahlGaeste = r.AnzahlGaeste;
        e.Checked = r.Checked;
        e.Kuerzel = r.Kuerzel;
        e.Geloescht = r.Geloescht;
        e.Angebot = r.Geloescht ? true : r.Angebot;
    }
}

} // namespace kv
