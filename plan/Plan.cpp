#include "plan/Plan.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/Zimmer.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <QtMath>
#include <cmath>
#include <optional>
#include <algorithm>

namespace kv {

using namespace plan;

namespace {

// Column pitch of the plan in twips: one day.
constexpr int Spaltenbreite = 270;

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

// A date the query delivers as its Julian day number (julianday()), or as
// stored text "YYYY-MM-DD" with or without a time of day.
QDate DatumAusFeld(const db::Field& feld)
{
    if (feld.isNull())
        return QDate();
    const QVariant wert = feld.value();
    if (wert.typeId() == QMetaType::Double)
        return QDate::fromJulianDay(qint64(std::floor(wert.toDouble() + 0.5)));
    if (wert.typeId() == QMetaType::QString) {
        const QString text = wert.toString();
        if (text.size() >= 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
            auto zahl = [&](int von, int laenge) {
                int n = 0;
                for (int i = von; i < von + laenge; ++i) {
                    const int ziffer = text[i].unicode() - '0';
                    if (ziffer < 0 || ziffer > 9)
                        return -1;
                    n = n * 10 + ziffer;
                }
                return n;
            };
            const int jahr = zahl(0, 4), monat = zahl(5, 2), tag = zahl(8, 2);
            if (jahr >= 0 && monat >= 0 && tag >= 0)
                return QDate(jahr, monat, tag);
        }
    }
    return feld.toDate();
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
        linie.X1 = linie.X2 = R.linTag[0].X1 + double(j) * Spaltenbreite;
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
            zelle.Left = vorlage.Left + double(tag - 1) * Spaltenbreite;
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
    const Programmzustand& P = Prog();
    PlanRaster& R = m_raster;
    const int tage = P.PlanTage;
    if (tage < 1)
        return;
    const QDate anfang = P.PlanAnfang.date();
    const int letzter = std::min(LetzterZellenIndex, int(R.Tag1.size()) - 1);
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
    for (int k = 0; k <= letzter; ++k) {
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
    R.Neuzeichnen();
}

// ---------------------------------------------------------------------------
// Reservation query and marking

quint64 Plan::Datenstand()
{
    // Changes made on this connection, and commits of other connections
    // (other workstations) to each attached file.
    db::Database& db = *Prog().DBBelegung;
    quint64 stand = quint64(db.scalar(QStringLiteral("SELECT total_changes()")).toLongLong());
    const db::Recordset dateien = db.openRecordset(QStringLiteral("PRAGMA database_list"));
    QStringList namen;
    for (db::Recordset rs = dateien; !rs.eof(); rs.moveNext())
        namen << rs.field(1).toString();
    for (const QString& name : namen) {
        if (name.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
            continue;
        QString bezeichner = name;
        bezeichner.replace(QLatin1Char('"'), QLatin1String("\"\""));
        const quint64 version = quint64(db.scalar(
            QStringLiteral("PRAGMA \"%1\".data_version").arg(bezeichner)).toLongLong());
        stand = stand * 1000003u + version;
    }
    return stand;
}

int Plan::LaengsterAufenthalt()
{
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
    const QVariant laengster = Prog().DBBelegung->scalar(QStringLiteral(
        "SELECT MAX(julianday(Bis) - julianday(Von)) FROM tblBelegung"));
    const double tage = laengster.isNull() ? 0.0 : laengster.toDouble();
    m_laengsterAufenthalt = std::max(0, int(qCeil(tage)));
    m_laengsterAufenthaltStand = stand;
    m_laengsterAufenthaltDB = verbindung;
    return m_laengsterAufenthalt;
}

const QString& Plan::ReservierungsAbfrage()
{
    // Every reservation that meets the window: arrival up to its end and
    // departure from five days before its start. The third condition says
    // the same for the index on Von: a reservation that departs on or after
    // that day arrived at most the longest stay before it. The offer test and
    // the dates come as numbers: the plan reads thousands of rows a redraw.
    static const QString abfrage = QStringLiteral(
        "SELECT tbBelegArten.BelegungsID, lower(tbBelegArten.BelegungsArt) = 'angebot' AS Angebot, "
        "tblBelegung.ID, tblBelegung.Zimmernummer, julianday(tblBelegung.Von) AS Von, "
        "julianday(tblBelegung.Bis) AS Bis, tblBelegung.GastID, "
        "tblBelegung.Kürzel, tblBelegung.AnzahlGäste, tblBelegung.Gelöscht, tblBelegung.Checked, "
        "tblBelegung.IDAdressRechnung, Address.Firstname, Address.Lastname, "
        "tbZimmernummern.AnzahlGästeDefault - tblBelegung.AnzahlGäste AS Diff "
        "FROM tblBelegung "
        "INNER JOIN tbZimmernummern ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer "
        "INNER JOIN Address ON tblBelegung.GastID = Address.ID "
        "INNER JOIN tbBelegArten ON tblBelegung.Belegungsart = tbBelegArten.BelegungsID "
        "WHERE tblBelegung.Von <= ? AND tblBelegung.Bis >= ? AND tblBelegung.Von >= ? "
        "ORDER BY tblBelegung.Von, tblBelegung.ID");
    return abfrage;
}

db::Params Plan::ReservierungsParameter(const QDate& Anfang, int inttage)
{
    const QDate ende = Anfang.addDays(inttage);
    const QDate start = Anfang.addDays(-5);
    return {ende, start, start.addDays(-LaengsterAufenthalt())};
}

void Plan::subReservierungen(const QDate& Anfang, int inttage)
{
    if (!Prog().DBBelegung)
        return;
    if (!Anfang.isValid()) {
        Meldung(QStringLiteral("Typen unverträglich"));
        return;
    }
    db::Recordset rs;
    try {
        rs = Prog().DBBelegung->openRecordset(ReservierungsAbfrage(),
                                              ReservierungsParameter(Anfang, inttage));
    } catch (const db::DbError&) {
        return;  // the cells keep the previous drawing
    }

    subMarkierenWochenenden();

    bool gemeldet = false;
    for (; !rs.eof(); rs.moveNext()) {
        PlanReservierung r;
        try {
            r.BelegungsID = rs.field(0).toInt();
            r.Angebot = rs.field(1).toBool();
            r.ID = qint32(rs.field(2).toLongLong());
            r.Zimmernummer = rs.field(3).toInt();
            r.Von = DatumAusFeld(rs.field(4));
            r.Bis = DatumAusFeld(rs.field(5));
            r.GastID = qint32(rs.field(6).toLongLong());
            r.Kuerzel = rs.field(7).toString();
            r.AnzahlGaeste = qint16(rs.field(8).toInt());
            r.Geloescht = rs.field(9).toBool();
            r.Checked = rs.field(10).toBool();
            r.IDAdressRechnung = qint32(rs.field(11).toLongLong());
            r.Vorname = rs.field(12).toString();
            r.Nachname = rs.field(13).toString();
            r.Diff = rs.field(14).toDouble();
        } catch (const db::DbError&) {
            break;  // an error while reading ends the pass quietly
        }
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
    m_raster.Neuzeichnen();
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

    const QString id = QString::number(r.ID);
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
            e.IDListe = id;
        if (e.ID > 0) {
            if (e.IDListe.isEmpty())
                e.IDListe = QString::number(e.ID) + QLatin1Char(',') + id;
            else
                e.IDListe += QLatin1Char(',') + id;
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
