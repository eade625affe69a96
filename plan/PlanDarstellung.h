#pragma once
// The redraw of the occupancy plan for a window of days (subZeigeDatum): day
// numbers above and below the grid, month markers and month names, marker
// lines of the marked weekday with their date labels, the colours of the day
// lines (today, Sundays, holidays), then the reservations of the window.
// It also keeps the holidays of the shown window and answers their names.
#include "plan/Plan.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace kv {

struct FeiertagEintrag {
    QString DatumText;   // "dd.MM.yyyy"
    QString Bezeichnung;
    int Spalte = 0;      // day offset from the window's first day
};

class PlanDarstellung {
public:
    explicit PlanDarstellung(Plan& plan);

    // Redraws the plan from Anfang for inttage days and sets PlanAnfang.
    // Never reports a failure: a step that fails is skipped.
    void subZeigeDatum(const QDateTime& Anfang, int inttage);
    // After the reservation editor: the shown window brought up to date by
    // reading again only the rows its writes touched
    // (Plan::subReservierungenNachtragen), else redrawn whole.
    void subNachtragen();

    // Name of the holiday on a date of the shown window; "" for any other.
    QString FeiertagName(const QDate& Datum) const;

    // Colours of the plan's markers (red in the low byte).
    static constexpr qint32 Schwarz = 0x000000;
    static constexpr qint32 Weiss = 0xFFFFFF;
    static constexpr qint32 Sonntagsfarbe = 0x80FFFF;
    static constexpr qint32 Feiertagsfarbe = 0xC0C0FF;
    // Colour of the month markers for month 1..12.
    static qint32 Monatsfarbe(int Monat);

    // German month names "Januar" and "Jan", weekday "Mo" (Sunday = 7).
    static QString Monatsname(int Monat);
    static QString Monatskurz(int Monat);
    static QString Wochentagkurz(int Wochentag);

    // Width in twips a label needs for its caption in its font.
    static double Textbreite(plan::Schrift Schrift, const QString& Text);

    const std::vector<FeiertagEintrag>& Feiertagsliste() const { return m_feiertage; }

private:
    void MonateZuruecksetzen();
    void TageslinienZuruecksetzen();
    void TageslinienFaerben();
    void FeiertageLaden(const QDate& Anfang);
    void Monatsname(plan::Beschriftung& label, const QDate& d) const;
    void Wochentagsmarke(int m, int i, const QDate& d, bool vierstellig);

    Plan& m_plan;
    std::vector<FeiertagEintrag> m_feiertage;
};

} // namespace kv
