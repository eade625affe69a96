#include "plan/PlanMaus.h"

#include "common/Programm.h"
#include "common/Uhr.h"
#include "invoices/clsRechnung.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <cmath>
#include <stdexcept>

namespace kv {

using namespace plan;

namespace {

const QString kBereitsReserviert = QStringLiteral("Hier besteht bereits eine Reservierung.");
const QString kWartepositionZeile = QStringLiteral(
    "Diese Zeile ist für vorläufige Reservierungen vorgesehen. Wählen Sie ein anderes Zimmer und "
    "speichern die Reservierung dann in der Warteposition.");
const QString kAusserhalb = QStringLiteral("Index außerhalb des gültigen Bereichs");

// A failure inside a handler; its text is what the user sees where the
// handler reports failures.
struct MausFehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The date a cell stands for.
QDate Zellendatum(const ZellenEintrag& z)
{
    const QDate d = z.DatumWert.isValid() ? z.DatumWert : parseGermanDate(z.Datum);
    if (!d.isValid())
        throw MausFehler("Typen unverträglich");
    return d;
}

QString Beschreibung(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const db::DbError*>(&e))
        return d->description();
    return QString::fromUtf8(e.what());
}

// The current reservations of a room: arrival or departure within two days
// of today, or the stay spans the present moment. Ordered by arrival.
const QString kAktuelleReservierungen = QStringLiteral(
    "SELECT ID, Von, Bis FROM tblBelegung WHERE Zimmernummer = ? "
    "AND ((datediff_d(?, Von) BETWEEN -2 AND 2) OR (datediff_d(?, Bis) BETWEEN -2 AND 2) "
    "OR (Von <= ? AND Bis >= ?)) ORDER BY Von, ID");

} // namespace

QString WochentagKurz(const QDate& d)
{
    static const char* const namen[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    if (!d.isValid())
        throw MausFehler("Typen unverträglich");
    return QString::fromLatin1(namen[d.dayOfWeek() - 1]);
}

PlanMaus::PlanMaus(PlanRaster& raster, QObject* parent)
    : QObject(parent), m_raster(raster)
{
    connect(&raster, &PlanRaster::lbTagAnzeige_MouseDown, this, &PlanMaus::lbTagAnzeige_MouseDown);
    connect(&raster, &PlanRaster::lbTagAnzeige_MouseMove, this, &PlanMaus::lbTagAnzeige_MouseMove);
    connect(&raster, &PlanRaster::lbTagAnzeige_MouseUp, this, &PlanMaus::lbTagAnzeige_MouseUp);
    connect(&raster, &PlanRaster::lblZimmerNr_Click, this, &PlanMaus::lblZimmerNr_Click);
    connect(&raster, &PlanRaster::Form_MouseMove, this, &PlanMaus::Form_MouseMove);
    connect(&raster, &PlanRaster::Form_MouseDown, this, &PlanMaus::Form_MouseDown);
    connect(&raster, &PlanRaster::lblZimmerNr_MouseMove, this, &PlanMaus::lblZimmerNr_MouseMove);
    connect(&raster, &PlanRaster::txtSpalte1_MouseMove, this, &PlanMaus::txtSpalte1_MouseMove);
    connect(&raster, &PlanRaster::txtSpalte2_MouseMove, this, &PlanMaus::txtSpalte2_MouseMove);
}

// ---------------------------------------------------------------------------
// Pointer movement

// The row under the pointer and its room. False ends the movement: a row of
// -1, or one that names no room.
bool PlanMaus::ZeileFinden(int Index)
{
    const Programmzustand& P = Prog();
    if (Index < 0 || std::size_t(Index) >= m_raster.ZellenListe.size())
        return false;
    const ZellenEintrag& c = m_raster.ZellenListe[std::size_t(Index)];
    int zeile = c.Zeile;
    if (VScroll1Sichtbar && VScroll1Sichtbar()) {
        const QString letztes = txtLetztesZimmer ? txtLetztesZimmer() : QString();
        zeile = int(std::nearbyint(Val(letztes) - P.ZimmerSichtbar + c.Zeile));
    }
    if (zeile < 1 || zeile > int(P.ZimmerListe.size()))
        return false;
    const ZimmerEintrag& z = P.ZimmerListe[std::size_t(zeile - 1)];
    txtZimmerKontrolle = z.NeueNummer;
    txtIDZimmer = QString::number(z.Zimmernummer);
    fldZimmer = txtIDZimmer;
    return true;
}

void PlanMaus::DatumZeigen(const QDate& d, const QString& text)
{
    fldDatum = text;
    m_fldDatumText = text;
    m_fldDatumWert = d;
    fldWochentag = WochentagKurz(d);
    txtFeiertag = FeiertagName ? FeiertagName(d) : QString();
}

bool PlanMaus::Offen(qint32 id)
{
    const auto gemerkt = m_zahlstatus.constFind(id);
    if (gemerkt != m_zahlstatus.constEnd())
        return *gemerkt;
    bool offen;
    if (NochNichtBezahlt) {
        offen = NochNichtBezahlt(id);
    } else {
        Programmzustand& P = Prog();
        if (!P.RechnungGlobal)
            P.RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
        offen = clsRechnung(*P.RechnungGlobal).NochNichtBezahlt(id);
    }
    m_zahlstatus.insert(id, offen);
    return offen;
}

void PlanMaus::Zahlstatus(qint32 id)
{
    if (!Prog().Waesche.ZahlstatusAnzeigen) {
        cmdBezahltBackColor = SystemfarbeGrauText;
        cmdBezahltCaption = QStringLiteral("inaktiv");
    } else if (id == 0 || Offen(id)) {
        cmdBezahltBackColor = FarbeOffen;
        cmdBezahltCaption = QStringLiteral("Offen");
    } else {
        cmdBezahltBackColor = FarbeBezahlt;
        cmdBezahltCaption = QStringLiteral("Bezahlt");
    }
}

std::pair<QString, QString> PlanMaus::Gastname(const ZellenEintrag& c)
{
    // The plan's window query reads no names (see Plan.cpp): the guest's
    // name is read here, once per guest until the next redraw.
    if (!c.Vorname.isEmpty() || !c.Nachname.isEmpty() || c.GastID == 0 || !Prog().DBBelegung)
        return {c.Vorname, c.Nachname};
    if (m_gastnameFuer == c.GastID)
        return m_gastname;
    std::pair<QString, QString> name;
    try {
        Prog().DBBelegung->forEachRow(QStringLiteral("SELECT FirstName, LastName FROM Address WHERE ID = ?"),
                                      {c.GastID}, [&](const db::Row& r) { name = {r.text(0), r.text(1)}; });
    } catch (const db::DbError&) {
        return {};  // the help line without a name
    }
    m_gastnameFuer = c.GastID;
    m_gastname = name;
    return name;
}

void PlanMaus::Schweben(int Index, double X)
{
    const Programmzustand& P = Prog();
    const ZellenEintrag& c = m_raster.ZellenListe[std::size_t(Index)];

    // The left part of a cell belongs to the day before.
    const QDate tag = Zellendatum(c);
    if (X >= LinkerZellenteil) {
        DatumZeigen(tag, c.Datum);
    } else {
        // The same short form as the cell's own date: the field shows eight
        // characters, the value behind it keeps the century.
        const QDate vorher = tag.addDays(-1);
        DatumZeigen(vorher, vorher.toString(QStringLiteral("dd.MM.yy")));
    }

    txtIDAdrReservierung = QString::number(c.GastID);
    txtIdAdrRechnung = QString::number(c.IDAdressRechnung);
    txtIDBelegung = QString::number(c.ID);
    txtAktIndex = QString::number(Index);

    Beschriftung& kuerzel = m_raster.lblKuerzel;
    if (c.ID != 0) {
        const auto [vorname, nachname] = Gastname(c);
        lblHilfe = QStringLiteral("Reservierung vom: ") + c.Von + QStringLiteral(" bis: ") + c.Bis
                   + QStringLiteral("  von ") + vorname + QLatin1Char(' ') + nachname
                   + QStringLiteral("\r\nSie können die Reservierung mit der rechten Maustaste öffnen.");
        if (std::size_t(Index) >= m_raster.Tag1.size())
            throw MausFehler(kAusserhalb.toStdString());
        const Rechteck& zelle = m_raster.Tag1[std::size_t(Index)];
        kuerzel.Left = zelle.Left;
        kuerzel.Top = zelle.Top + zelle.Height / 2;
        txtPosition = QString::number(kuerzel.Top);
        kuerzel.Caption = QString::number(c.AnzahlGaeste)
                          + (c.Checked ? QStringLiteral("/CH/") : QStringLiteral("/")) + c.Kuerzel;
        kuerzel.Height = P.Kastenhoehe;
        kuerzel.Geladen = true;
        kuerzel.Visible = true;
        Zahlstatus(c.ID);
        ZeigerZuruecksetzen();
    } else {
        lblHilfe.clear();
        kuerzel.Visible = false;
        Zahlstatus(0);
    }
    m_raster.Neuzeichnen();
}

void PlanMaus::Ziehen(int Index, double X)
{
    // The day column under the pointer, counted from the pressed cell; the
    // cells of a row have consecutive indices. Left of the pressed cell the
    // offset rounds down too, so that the cell taken is the one under the
    // pointer in both directions.
    const double spalten = std::nearbyint(X / Spaltenbreite * 100) / 100;
    const qint64 k = qint64(Index) + qint64(std::floor(spalten));
    if (k < 0 || k > 32767 || std::size_t(k) >= m_raster.ZellenListe.size()
        || std::size_t(k) >= m_raster.Tag1.size())
        return;
    const ZellenEintrag& z = m_raster.ZellenListe[std::size_t(k)];

    DatumZeigen(Zellendatum(z), z.Datum);
    txtIDAdrReservierung = QString::number(z.GastID);
    txtIdAdrRechnung = QString::number(z.IDAdressRechnung);
    txtIDBelegung = QString::number(z.ID);
    txtAktIndex = QString::number(k);

    cmdBezahltBackColor = FarbeOffen;
    cmdBezahltCaption = QStringLiteral("Offen");
    // Painted drag cells stay until the next redraw.
    m_raster.Tag1[std::size_t(k)].FillColor = Prog().AktuelleBelegungsfarbe;
    lblHilfe.clear();
    m_raster.Neuzeichnen();
}

void PlanMaus::lbTagAnzeige_MouseMove(int Index, int Button, int /*Shift*/, double X, double /*Y*/)
{
    try {
        if (!ZeileFinden(Index)) {
            ZeigerZuruecksetzen();
            return;
        }
        if (Button == 0)
            Schweben(Index, X);
        else if (Button == TasteLinks)
            Ziehen(Index, X);
    } catch (const UnexpectedPrompt&) {
        // an unanswered prompt in a test run: already recorded as a failure
    } catch (const std::exception&) {
        ZeigerZuruecksetzen();
    }
    emit Anzeige();
}

// ---------------------------------------------------------------------------
// Press and release

void PlanMaus::lbTagAnzeige_MouseDown(int Index, int /*Button*/, int /*Shift*/, double X, double /*Y*/)
{
    // The press takes the date of the last hover. A press that comes without
    // a movement over its cell first (a window that gained the pointer by
    // the press) reads the cell under it as a hover would.
    if (txtAktIndex != QString::number(Index)) {
        try {
            if (ZeileFinden(Index))
                Schweben(Index, X);
        } catch (const std::exception&) {
            ZeigerZuruecksetzen();
        }
    }
    // fldDatum may have been written by the window's own pointer handling.
    Prog().VorgabeVon = fldDatum == m_fldDatumText && m_fldDatumWert.isValid() ? m_fldDatumWert
                                                                              : parseGermanDate(fldDatum);
    emit Anzeige();
}

bool PlanMaus::Warteposition() const
{
    bool ok = false;
    const int zimmer = txtIDZimmer.toInt(&ok);
    if (!ok || zimmer < 1 || zimmer > int(Prog().ZimmerListe.size()))
        throw MausFehler(kAusserhalb.toStdString());
    return Prog().ZimmerListe[std::size_t(zimmer - 1)].IstLetzter;
}

void PlanMaus::lbTagAnzeige_MouseUp(int Index, int Button, int /*Shift*/, double X, double Y)
{
    Programmzustand& P = Prog();
    try {
        if (Button == TasteLinks) {
            bool ok = false;
            const int k = txtAktIndex.toInt(&ok);
            if (!ok || k < 0 || std::size_t(k) >= m_raster.ZellenListe.size())
                throw MausFehler(kAusserhalb.toStdString());
            const ZellenEintrag& zelle = m_raster.ZellenListe[std::size_t(k)];
            if (zelle.ID != 0) {
                MsgBox(kBereitsReserviert, MsgIcon::Information, QStringLiteral("Reservierung"));
                Neuzeichnen();
                ZeigerZuruecksetzen();
            } else if (Warteposition()) {
                MsgBox(kWartepositionZeile);
                Neuzeichnen();
            } else {
                P.VorgabeBis = Zellendatum(zelle);
                P.NeueReservierung = true;
                ReservierungsAufruf aufruf;
                aufruf.IDAdresseVorgabe = 0;
                aufruf.lnIdBelegung = 0;
                aufruf.lnIDzimmer = txtIDZimmer.toInt();
                DoEvents();
                if (frmReservierungZeigen)
                    frmReservierungZeigen(aufruf);
                if (subNachtragen) {
                    ZahlstatusVergessen();
                    subNachtragen();
                } else {
                    Neuzeichnen();
                }
            }
        } else {
            // Only an occupied pressed cell answers the other buttons.
            if (Index < 0 || std::size_t(Index) >= m_raster.ZellenListe.size()
                || m_raster.ZellenListe[std::size_t(Index)].ID == 0) {
                emit Anzeige();
                return;
            }
            // A reservation in the waiting position opens at once, as the
            // help line over it promises.
            if (Warteposition()) {
                if (subZellenReservierungenOeffnen)
                    subZellenReservierungenOeffnen(Index);
            } else if (subZellenMenue) {
                subZellenMenue(X, Y, Index);
            }
        }
    } catch (const UnexpectedPrompt&) {
        // an unanswered prompt in a test run: already recorded as a failure
    } catch (const std::exception& e) {
        MsgBox(Beschreibung(e), MsgButtons::OK, P.Programmtitel);
        ZeigerZuruecksetzen();
    }
    emit Anzeige();
}

// ---------------------------------------------------------------------------
// Room label

void PlanMaus::lblZimmerNr_Click(int Index)
{
    Programmzustand& P = Prog();
    try {
        if (Index < 1 || Index > int(P.ZimmerListe.size()))
            throw MausFehler(kAusserhalb.toStdString());
        if (!P.DBBelegung)
            throw MausFehler("Die Datenbank ist nicht geöffnet.");
        const ZimmerEintrag& zimmer = P.ZimmerListe[std::size_t(Index - 1)];
        const QDateTime jetzt = Jetzt();
        const QDate heute = jetzt.date();

        db::Recordset rs = P.DBBelegung->openRecordset(
            kAktuelleReservierungen, {zimmer.Zimmernummer, jetzt, jetzt, jetzt, jetzt});
        if (rs.eof()) {
            MsgBox(QStringLiteral("Es gibt keine aktuelle Reservierung zwischen dem ")
                   + germanDate(heute.addDays(-2)) + QStringLiteral(" und dem ")
                   + germanDate(heute.addDays(2)) + QStringLiteral(" für das Zimmer ")
                   + zimmer.NeueNummer);
            emit Anzeige();
            return;
        }

        if (rs.recordCount() > 1) {
            // Before noon the guest leaving today is still the current one;
            // from noon on the one arriving.
            const bool vormittag = jetzt.time().hour() < 12;
            while (!rs.eof()) {
                const QDate bis = rs.field(2).toDate();
                if (vormittag ? bis < heute : bis <= heute)
                    rs.moveNext();
                else
                    break;
            }
            if (rs.eof()) {
                rs.moveFirst();
                for (int i = 1; i < rs.recordCount(); ++i)
                    rs.moveNext();
            }
        }

        const qint32 id = qint32(rs.field(0).toLongLong());
        txtIDBelegung = QString::number(id);
        ReservierungsAufruf aufruf;
        aufruf.IDAdresseVorgabe = 0;
        aufruf.lnIdBelegung = id;
        P.NeueReservierung = false;
        if (frmReservierungZeigen)
            frmReservierungZeigen(aufruf);
        // The editor may have changed the reservation: show the plan as it is now.
        Neuzeichnen();
    } catch (const UnexpectedPrompt&) {
        // an unanswered prompt in a test run: already recorded as a failure
    } catch (const std::exception& e) {
        MsgBox(Beschreibung(e), MsgIcon::Information, P.Programmtitel);
    }
    emit Anzeige();
}

// ---------------------------------------------------------------------------
// The window surface between the cells

void PlanMaus::Form_MouseMove(int /*Button*/, int /*Shift*/, double X, double /*Y*/)
{
    // The day column under the pointer, without clamping: left of the
    // first column day 0 and earlier, right of the last the days after.
    const Programmzustand& P = Prog();
    if (m_raster.linTag.empty() || !P.PlanAnfang.isValid())
        return;
    const double spalten = std::floor((X - m_raster.linTag[0].X1) / Spaltenbreite);
    if (!std::isfinite(spalten) || std::abs(spalten) > 100000)
        return;
    const int tag = int(spalten) + 1;
    fldTag = QString::number(tag);
    const QDate d = P.PlanAnfang.date().addDays(tag - 1);
    try {
        DatumZeigen(d, d.toString(QStringLiteral("dd.MM.yy")));
    } catch (const std::exception&) {
        return;
    }
    emit Anzeige();
}

void PlanMaus::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    // Only inside the cell area: above the lower day labels, right of the
    // frame line's start and of the first cell, below the first cell's top,
    // left of the grid's right edge.
    const PlanRaster& R = m_raster;
    if (R.lblTagUnten.empty() || R.Tag1.empty() || R.linTeilung.size() < 2 || R.linTag.empty())
        return;
    if (Y > R.lblTagUnten[0].Top || X < R.Line1.X1 || X < R.Tag1[0].Left || Y < R.Tag1[0].Top
        || X > R.linTeilung[1].X2)
        return;

    Programmzustand& P = Prog();
    // The room is the one the cells reported last; the waiting position,
    // the rows below it and "no room yet" take no press.
    bool ok = false;
    const int zimmer = fldZimmer.toInt(&ok);
    if (Button != TasteLinks || !ok || zimmer < 1 || zimmer > P.AnzahlZimmer)
        return;
    try {
        // The date fields show the pressed column, and the start date is
        // that column's day.
        Form_MouseMove(0, Shift, X, Y);
        const int tag = fldTag.toInt();
        int planzeile = 0;
        for (int i = 0; i < P.AnzahlZimmer && i < int(P.ZimmerListe.size()); ++i)
            if (P.ZimmerListe[std::size_t(i)].Zimmernummer == zimmer) {
                planzeile = i + 1;
                break;
            }
        int verschoben = 0;
        if (VScroll1Sichtbar && VScroll1Sichtbar())
            verschoben = int(std::nearbyint(Val(txtLetztesZimmer ? txtLetztesZimmer() : QString()) - P.ZimmerSichtbar));
        const int zeile = planzeile - verschoben;
        if (planzeile < 1 || zeile < 1 || tag < 1 || tag > P.PlanTage)
            return;
        const std::size_t k = std::size_t(zeile - 1) * std::size_t(P.PlanTage) + std::size_t(tag - 1);
        if (k >= m_raster.Tag1.size() || !m_raster.Tag1[k].Visible)
            return;
        Rechteck& zelle = m_raster.Tag1[k];

        // Free is what is painted in the free or a weekend colour.
        const qint32 farbe = zelle.FillColor;
        if (farbe != P.Belegungsfarben[0] && farbe != P.Wochenendfarbe1 && farbe != P.Wochenendfarbe2) {
            MsgBox(kBereitsReserviert, MsgIcon::Information, QStringLiteral("Reservierung"));
            emit Anzeige();
            return;
        }
        if (!m_fldDatumWert.isValid())
            return;
        P.StartzelleMarkiert = true;
        P.VorgabeZimmerZeile = zimmer;
        zelle.FillColor = P.AktuelleBelegungsfarbe;
        P.VorgabeVon = m_fldDatumWert;
        m_raster.Neuzeichnen();
    } catch (const UnexpectedPrompt&) {
        // an unanswered prompt in a test run: already recorded as a failure
    } catch (const std::exception&) {
        // a press on something without a cell ends quietly
    }
    emit Anzeige();
}

// ---------------------------------------------------------------------------
// Help line over the room rows

QString ZimmerHilfetext(int Index)
{
    const Programmzustand& P = Prog();
    if (Index == P.AnzahlZimmer + 1)
        return QStringLiteral("In dieser Zeile finden Sie alle noch nicht endgültigen Reservierungen.");
    if (Index < 1 || Index > P.AnzahlZimmer || std::size_t(Index) > P.ZimmerListe.size())
        return QString();
    const ZimmerEintrag& z = P.ZimmerListe[std::size_t(Index - 1)];
    QString text = z.Bemerkungen + QStringLiteral(" (") + QString::number(z.AnzahlGaesteDefault) + QLatin1Char(')');
    if (!z.Raucher.isEmpty())
        text += QStringLiteral(" (") + z.Raucher + QLatin1Char(')');
    return text + QStringLiteral("\r\nDie können per Mausklick die aktuelle Reservierung öffnen.");
}

void PlanMaus::Hilfezeile(const QString& text)
{
    // Shown on every move: a button under the pointer may have written the
    // window's help line meanwhile.
    lblHilfe = text;
    emit Anzeige();
}

void PlanMaus::lblZimmerNr_MouseMove(int Index, int, int, double, double)
{
    Hilfezeile(ZimmerHilfetext(Index));
}

void PlanMaus::txtSpalte1_MouseMove(int Index, int, int, double, double)
{
    const Programmzustand& P = Prog();
    if (Index >= 1 && Index <= P.AnzahlZimmer)
        Hilfezeile(P.ZimmerListe[std::size_t(Index - 1)].Zusatz1Bedeutung);
}

void PlanMaus::txtSpalte2_MouseMove(int Index, int, int, double, double)
{
    const Programmzustand& P = Prog();
    if (Index >= 1 && Index <= P.AnzahlZimmer)
        Hilfezeile(P.ZimmerListe[std::size_t(Index - 1)].Zusatz2Bedeutung);
}

// ---------------------------------------------------------------------------

void PlanMaus::Neuzeichnen()
{
    ZahlstatusVergessen();
    if (subZeigeDatum)
        subZeigeDatum(Prog().PlanAnfang, Prog().PlanTage);
}

void PlanMaus::ZeigerZuruecksetzen()
{
    setBusyPointer(false);
    m_raster.unsetCursor();
}

} // namespace kv
