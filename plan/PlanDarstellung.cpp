/*
 * Redraws the plan's header for a window of days and colours its day lines. A redraw first clears
 * old markers and month names, then walks the day columns, then stores the window start in the
 * shared program state, because the line colouring reads it from there, and last has the
 * reservations drawn. The colouring also refills the holiday list, and the lookup of a holiday's
 * name answers from that list, so it knows just the window coloured last. Column 0 is filled apart
 * from the rest, since its elements also serve as patterns for those loaded later.
 */
#include "plan/PlanDarstellung.h"

#include "common/Programm.h"
#include "common/Uhr.h"
#include "platform/Busy.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <cmath>

namespace kv {

using namespace plan;

namespace {

constexpr int LinienSpaltenbreite = 270;

// Sets the colour of day line j when it exists.
void linieFaerben(PlanRaster& R, int j, qint32 farbe)
{
    // The range check sits here because callers pass computed columns that can be negative, for
    // example when today lies before the window.
    if (j >= 0 && j < int(R.linTag.size()) && R.linTag[std::size_t(j)].Geladen)
        R.linTag[std::size_t(j)].BorderColor = farbe;
}

// Weekday with Sunday = 1 .. Saturday = 7.
int wochentag(const QDate& d)
{
    // Qt counts Monday = 1 to Sunday = 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return d.dayOfWeek() % 7 + 1;
}

// A day of the month as the header shows it, "01" to "31": made once, every
// column of every redraw takes its text from here.
const QString& Tageszahl(int tag)
{
    // The returned reference points into this static array and so outlives the call. Index 0 holds
    // "00"; it keeps the day usable as the index without an offset.
    static const std::array<QString, 32> zahlen = [] {
        std::array<QString, 32> z;
        for (int i = 0; i < 32; ++i)
            z[std::size_t(i)] = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        return z;
    }();
    return zahlen[std::size_t(std::clamp(tag, 0, 31))];
}

} // namespace

PlanDarstellung::PlanDarstellung(Plan& plan) : m_plan(plan) {}

qint32 PlanDarstellung::Monatsfarbe(int Monat)
{
    // Red is in the low byte, so January's 0xC0C0FF is a light red, not a light blue. A month
    // outside 1 to 12 gives black.
    static constexpr qint32 farben[12] = {0xC0C0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF,
                                          0xD2D200, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF8080, 0xFF00FF};
    return Monat >= 1 && Monat <= 12 ? farben[Monat - 1] : Schwarz;
}

QString PlanDarstellung::Monatsname(int Monat)
{
    static const char* const namen[12] = {"Januar", "Februar", "März", "April", "Mai", "Juni",
                                          "Juli", "August", "September", "Oktober", "November", "Dezember"};
    return Monat >= 1 && Monat <= 12 ? QString::fromUtf8(namen[Monat - 1]) : QString();
}

QString PlanDarstellung::Monatskurz(int Monat)
{
    return Monatsname(Monat).left(3);
}

QString PlanDarstellung::Wochentagkurz(int Wochentag)
{
    static const char* const namen[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    return Wochentag >= 1 && Wochentag <= 7 ? QString::fromLatin1(namen[Wochentag - 1]) : QString();
}

double PlanDarstellung::Textbreite(Schrift Schrift, const QString& Text)
{
    // The metrics of the plan's three fonts, made once: every redraw
    // measures the month names and the marker captions.
    static const auto masse = [] {
        // The order here must match the indexes chosen in the switch below.
        std::array<QFontMetricsF, 3> m{QFontMetricsF(windowsFont(QStringLiteral("MS Sans Serif"), 8.25)),
                                       QFontMetricsF(windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true)),
                                       QFontMetricsF(windowsFont(QStringLiteral("Small Fonts"), 6))};
        return m;
    }();
    std::size_t welche = 0;
    switch (Schrift) {
    case Schrift::Normal: welche = 0; break;
    case Schrift::NormalFett: welche = 1; break;
    case Schrift::Klein: welche = 2; break;
    }
    // A label sized to its caption, with a pixel to spare on either side.
    const double pixel = masse[welche].horizontalAdvance(Text) + 2;
    // Pixels become twips through the screen's resolution: 40 pixels at 96 dpi are 40 * 1440 / 96
    // = 600. Rounding up keeps the last letter from being cut.
    return std::ceil(pixel * kTwipsPerInch / logicalDpiX());
}

void PlanDarstellung::Monatsname(Beschriftung& label, const QDate& d) const
{
    const PlanRaster& R = m_plan.Raster();
    label.Caption = Monatsname(d.month());
    label.Width = Textbreite(label.Font, label.Caption);
    // The width must be set first: the name is shown only if it ends before the right end of
    // Line1. Left must therefore be final before this method is called.
    label.Visible = label.Left + label.Width < R.Line1.X2;
}

// Places marker m at the left line of column i. Markers count from 1, as element 0 supplies the
// line's top and bottom. The window's first column gets a four-digit year, later ones two digits,
// as in "Mo, 05.Jan.26".
void PlanDarstellung::Wochentagsmarke(int m, int i, const QDate& d, bool vierstellig)
{
    PlanRaster& R = m_plan.Raster();
    Linie& linie = PlanRaster::Laden(R.linMonday, std::size_t(m));
    linie.X1 = linie.X2 = R.linTag[0].X1 + double(LinienSpaltenbreite) * i;
    linie.Y1 = R.linMonday[0].Y1;
    linie.Y2 = R.linMonday[0].Y2;
    linie.Visible = true;
    Beschriftung& label = PlanRaster::Laden(R.lblMonday, std::size_t(m));
    const QString jahr = vierstellig ? QString::number(d.year())
                                     : QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
    label.Caption = QStringLiteral("%1, %2.%3.%4")
                        .arg(Wochentagkurz(d.dayOfWeek()))
                        .arg(d.day(), 2, 10, QLatin1Char('0'))
                        .arg(Monatskurz(d.month()), jahr);
    label.Width = Textbreite(label.Font, label.Caption);
    label.Left = linie.X1 + 120;
    label.Top = linie.Y1 + 60;
    // The text is hidden when it would run past the plan's right edge; the line itself stays
    // visible.
    label.Visible = Prog().Bildlauf.PlanRechterRand - label.Left >= label.Width;
}

void PlanDarstellung::subZeigeDatum(const QDateTime& Anfang, int inttage)
{
    setBusyPointer(true);
    Programmzustand& P = Prog();
    PlanRaster& R = m_plan.Raster();
    // The cells' reset, their marking and the captions ask for one repaint.
    const PlanRaster::Sammlung einmal(R);
    const QDate anfang = Anfang.date();
    // With an invalid date or a negative length the old drawing and PlanAnfang stay as they are,
    // and the plan is just repainted.
    if (anfang.isValid() && inttage >= 0) {
        // Markers of the previous drawing.
        const int marken = int(std::nearbyint(inttage / 7.0)) + 1;
        // Columns 0 to inttage hold at most inttage / 7 + 1 days of one weekday, rounded down, so
        // this count covers them: 30 gives 4 + 1 = 5.
        for (int i = 1; i <= marken; ++i) {
            if (PlanRaster::FeldGeladen(R.lblMonday, std::size_t(i)))
                R.lblMonday[std::size_t(i)].Caption.clear();
            if (PlanRaster::FeldGeladen(R.linMonday, std::size_t(i)))
                R.linMonday[std::size_t(i)].Visible = false;
        }
        MonateZuruecksetzen();

        // The loop below writes up to index inttage in these four arrays. If one is too short,
        // just column 0 is filled.
        const bool spaltenDa = R.lblTagOben.size() > std::size_t(inttage) && R.lblTagUnten.size() > std::size_t(inttage)
                               && R.shMonate.size() > std::size_t(inttage) && R.linTag.size() > std::size_t(inttage);
        // m is the number of the last marker set, n the next free month name, and monat the month
        // of the column before, used to notice a change.
        int m = 0;
        int n = 1;
        int monat = anfang.month();
        const QString& tag0 = Tageszahl(anfang.day());
        R.lblTagOben[0].Caption = tag0;
        R.lblTagOben[0].Visible = true;
        R.shMonate[0].FillColor = Monatsfarbe(anfang.month());
        Beschriftung& erster = R.lbMonat[0];
        erster.Top = R.shMonate[0].Top - 40;
        erster.Left = R.shMonate[0].Left;
        erster.Visible = false;
        // From the 24th on, at most eight columns of the month remain, and its name stays hidden.
        if (anfang.day() < 24)
            Monatsname(erster, anfang);
        R.shMonate[0].Visible = true;
        R.shMonate[0].Left = R.lblTagOben[0].Left;
        R.lblTagUnten[0].Caption = tag0;
        R.lblTagUnten[0].Visible = true;
        if (wochentag(anfang) == P.MarkierterWochentag)
            Wochentagsmarke(++m, 0, anfang, true);

        // Column inttage lies just behind the window: its day numbers and month box are filled but
        // hidden, while a marker line can still fall on it.
        for (int i = 1; spaltenDa && i <= inttage; ++i) {
            const QDate d = anfang.addDays(i);
            const std::size_t j = std::size_t(i);
            Beschriftung& oben = R.lblTagOben[j];
            oben.Caption = Tageszahl(d.day());
            oben.Visible = i < inttage;
            if (d.month() != monat) {
                monat = d.month();
                Beschriftung& name = PlanRaster::Laden(R.lbMonat, std::size_t(n));
                name.Left = R.shMonate[j].Left;
                name.Top = R.lbMonat[0].Top;
                Monatsname(name, d);
                ++n;
            }
            R.shMonate[j].FillColor = Monatsfarbe(d.month());
            R.shMonate[j].Visible = i < inttage;
            R.lblTagUnten[j].Caption = oben.Caption;
            R.lblTagUnten[j].Visible = i < inttage;
            if (wochentag(d) == P.MarkierterWochentag)
                Wochentagsmarke(++m, i, d, false);
        }

        // Must come before the colouring, which takes the window start from here and not from a
        // parameter.
        P.PlanAnfang = Anfang;
        TageslinienFaerben();
        try {
            m_plan.subReservierungen(anfang, inttage);
        } catch (const std::exception&) {
            // the reservations of this window stay undrawn
        }
    }
    R.Neuzeichnen();
    setBusyPointer(false);
}

void PlanDarstellung::subNachtragen()
{
    // The full redraw uses the stored window, so the user stays on the same days.
    const Programmzustand& P = Prog();
    if (!m_plan.subReservierungenNachtragen())
        subZeigeDatum(P.PlanAnfang, P.PlanTage);
}

void PlanDarstellung::MonateZuruecksetzen()
{
    PlanRaster& R = m_plan.Raster();
    R.lbMonat[0].Visible = false;
    // Drops the names of the previous window, which may have crossed more months. Element 0 must
    // survive, because later names take their Top from it.
    R.lbMonat.resize(1);
}

void PlanDarstellung::TageslinienZuruecksetzen()
{
    PlanRaster& R = m_plan.Raster();
    // The upper bound is included, since PlanTage columns have PlanTage + 1 lines.
    for (int j = 0; j <= Prog().PlanTage; ++j)
        linieFaerben(R, j, Schwarz);
}

// Column j lies between lines j and j + 1, so a day colours both. Neighbouring days share a line
// and the later pass wins: holidays cover Sundays, and today is painted last over both.
void PlanDarstellung::TageslinienFaerben()
{
    const Programmzustand& P = Prog();
    PlanRaster& R = m_plan.Raster();
    TageslinienZuruecksetzen();
    const QDate anfang = P.PlanAnfang.date();
    const int t = int(anfang.daysTo(Heute()));
    auto heute = [&] {
        for (int j : {t, t + 1})
            if (j <= P.PlanTage)
                linieFaerben(R, j, Weiss);
    };
    heute();

    int s = 7 - wochentag(anfang);
    if (s == 6) {
        linieFaerben(R, 0, Sonntagsfarbe);
        linieFaerben(R, 1, Sonntagsfarbe);
    } else if (s == 5) {
        linieFaerben(R, 0, Sonntagsfarbe);
    }
    for (; s <= P.PlanTage; s += 7) {
        for (int j : {s + 1, s + 2})
            if (j <= P.PlanTage)
                linieFaerben(R, j, Sonntagsfarbe);
    }

    FeiertageLaden(anfang);
    for (const FeiertagEintrag& f : m_feiertage)
        for (int j : {f.Spalte, f.Spalte + 1})
            if (j <= P.PlanTage)
                linieFaerben(R, j, Feiertagsfarbe);
    heute();
}

void PlanDarstellung::FeiertageLaden(const QDate& Anfang)
{
    // Cleared before the database check, so that without a database no holidays of an earlier
    // window remain.
    m_feiertage.clear();
    const Programmzustand& P = Prog();
    if (!P.DBBelegung)
        return;
    try {
        // Both ends belong to the window; a stored time of day does not
        // push the last day out.
        db::Recordset rs = P.DBBelegung->openRecordset(
            QStringLiteral("SELECT FTBezeichnung, FTDatum FROM tbFeiertage "
                           "WHERE FTDatum >= ? AND FTDatum < ?"),
            {Anfang, Anfang.addDays(P.PlanTage + 1)});
        for (; !rs.eof(); rs.moveNext()) {
            const QDate datum = rs.field(1).toDate();
            if (!datum.isValid())
                continue;
            FeiertagEintrag e;
            // FeiertagName compares this text, so both places must use the same date format.
            e.DatumText = datum.toString(QStringLiteral("dd.MM.yyyy"));
            e.Bezeichnung = rs.field(0).toString();
            e.Spalte = int(Anfang.daysTo(datum));
            m_feiertage.push_back(e);
        }
    } catch (const std::exception&) {
        // An error halfway through would otherwise leave a partial list.
        m_feiertage.clear();  // no holiday colours for this window
    }
}

QString PlanDarstellung::FeiertagName(const QDate& Datum) const
{
    if (!Datum.isValid())
        return QString();
    const QString text = Datum.toString(QStringLiteral("dd.MM.yyyy"));
    // If a date is stored twice, the entry read first gives the name.
    for (const FeiertagEintrag& f : m_feiertage)
        if (f.DatumText == text)
            return f.Bezeichnung;
    return QString();
}

} // namespace kv
