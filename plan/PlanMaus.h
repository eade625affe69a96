#pragma once
// The mouse on the occupancy plan: hovering over a cell shows its date, room
// and reservation (help line, floating short-text label, payment state);
// pressing on a day, dragging along the row and releasing on another day
// opens the reservation editor for a new stay; the right button opens the
// context menu of the reservation under it; a click on a room label opens the
// room's current reservation.
//
// PlanMaus connects itself to the mouse signals of the plan widget
// (PlanRaster) and keeps the main window's pointer state: the state fields
// the context menu reads (txtAktIndex, txtIDBelegung, ...) and the texts and
// colours of the help line, the date fields and the paid/open label. After
// every handler it emits Anzeige() so the window can show them.
//
// What lies outside the plan is reached through the members below that hold
// functions: the main window sets them when it creates its PlanMaus.
//
//   auto* maus = new PlanMaus(*raster, this);
//   maus->subZeigeDatum = [this](const QDateTime& a, int t) { subZeigeDatum(a, t); };
//   maus->subZellenMenue = [this](double x, double y, int i) { subZellenMenue(x, y, i); };
//   maus->VScroll1Sichtbar = [this] { return VScroll1->isVisible(); };
//   maus->txtLetztesZimmer = [this] { return txtLetztesZimmer; };
//   connect(maus, &PlanMaus::Anzeige, this, &frmMain::MausanzeigeZeigen);
//   // and in subZeigeDatum, after the reservations are drawn:
//   maus->ZahlstatusVergessen();
#include "plan/PlanRaster.h"
#include "common/ReservierungsAufruf.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

namespace kv {

namespace plan {
// Back colours of the paid/open label cmdBezahlt (red in the low byte).
inline constexpr qint32 FarbeOffen = 10796031;     // A4BBFF
inline constexpr qint32 FarbeBezahlt = 11403157;   // ADFF95
// Width of a day column in twips.
inline constexpr int Spaltenbreite = 270;
// A press in the left part of a cell (X below this many twips) belongs to
// the day before: the cell stands for the night that ends on its day.
inline constexpr int LinkerZellenteil = 125;
} // namespace plan

class PlanMaus : public QObject {
    Q_OBJECT
public:
    explicit PlanMaus(PlanRaster& raster, QObject* parent = nullptr);

    // --- pointer state of the window, as text (what the last movement found) ---
    QString fldDatum;             // date under the pointer
    QString fldWochentag;         // its weekday, "Mo" .. "So"
    QString txtFeiertag;          // its holiday, "" when none
    QString fldZimmer = QStringLiteral("0"); // Zimmernummer of the row under the pointer; "0" before any
    QString fldTag;               // day column under the pointer on the window surface, 1 = PlanAnfang
    QString txtIDZimmer;          // the same, read by the context menu
    QString txtZimmerKontrolle;   // NeueNummer of that row
    QString txtIDBelegung;        // reservation ID of the cell, "0" when free
    QString txtIDAdrReservierung; // guest address of the cell's reservation
    QString txtIdAdrRechnung;     // billing address of the cell's reservation
    QString txtAktIndex;          // current target cell
    QString txtPosition;          // Top of the floating short-text label

    // --- displays ---
    QString lblHilfe;             // help line (two lines over a reservation)
    QString cmdBezahltCaption;    // "inaktiv", "Offen" or "Bezahlt"
    qint32 cmdBezahltBackColor = plan::SystemfarbeGrauText;
    // The floating short-text label is the plan widget's lblKuerzel.

    // --- what lies outside the plan ---
    // Shows the reservation editor modally with these variables set.
    std::function<void(const ReservierungsAufruf&)> frmReservierungZeigen;
    // Redraws the plan from a first day for a number of days.
    std::function<void(const QDateTime& Anfang, int Tage)> subZeigeDatum;
    // Brings the plan up to date after the reservation editor; unset: the
    // whole window through subZeigeDatum.
    std::function<void()> subNachtragen;
    // The right-button action on an occupied cell (context menu or opening).
    std::function<void(double X, double Y, int Index)> subZellenMenue;
    // Opens the reservation of an occupied cell of the waiting-position row,
    // which has no context menu.
    std::function<void(int Index)> subZellenReservierungenOeffnen;
    // Holiday name of a day, "" when none (none is asked when unset).
    std::function<QString(const QDate&)> FeiertagName;
    // Whether the window's vertical scroll bar is shown, and the position of
    // the last room row shown (txtLetztesZimmer); unset: no scroll bar.
    std::function<bool()> VScroll1Sichtbar;
    std::function<QString()> txtLetztesZimmer;
    // Whether a reservation's addresses still have something open; unset:
    // clsRechnung::NochNichtBezahlt with the settings of Prog().RechnungGlobal.
    std::function<bool(qint32 IDBelegung)> NochNichtBezahlt;

    // Forgets the payment states looked up since the last redraw. The hover
    // asks for a reservation's state once per drawing of the plan; the
    // window's redraw calls this (the redraws started here call it too).
    void ZahlstatusVergessen()
    {
        m_zahlstatus.clear();
        m_gastnameFuer = 0;
    }

public slots:
    void lbTagAnzeige_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void lbTagAnzeige_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void lbTagAnzeige_MouseUp(int Index, int Button, int Shift, double X, double Y);
    void lblZimmerNr_Click(int Index);
    // The pointer on the window surface between the cells: the date fields
    // follow the day column under it; a left press there marks the free
    // cell of that day in the room last hovered as the start of a new stay.
    void Form_MouseMove(int Button, int Shift, double X, double Y);
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    // Help line over a room label (its remark, guests and smoker text) and
    // over an extra-column box (the column's meaning for that room).
    void lblZimmerNr_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void txtSpalte1_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void txtSpalte2_MouseMove(int Index, int Button, int Shift, double X, double Y);

signals:
    // The state fields or displays changed.
    void Anzeige();

private:
    bool ZeileFinden(int Index);
    void Schweben(int Index, double X);
    void Ziehen(int Index, double X);
    void Zahlstatus(qint32 id);
    void DatumZeigen(const QDate& d, const QString& text);
    bool Offen(qint32 id);
    std::pair<QString, QString> Gastname(const ZellenEintrag& c);
    bool Warteposition() const;
    void Neuzeichnen();
    void ZeigerZuruecksetzen();
    void Hilfezeile(const QString& text);

    PlanRaster& m_raster;
    QHash<qint32, bool> m_zahlstatus;
    // The name of the guest last looked up (first, last), by address ID.
    qint32 m_gastnameFuer = 0;
    std::pair<QString, QString> m_gastname;
    // The date last written into fldDatum as a date (the text has a
    // two-digit year), valid while fldDatum still holds m_fldDatumText.
    QDate m_fldDatumWert;
    QString m_fldDatumText;
};

// Help line of a room label: row Index from 1; the row below the last room
// is the waiting position.
QString ZimmerHilfetext(int Index);

// Weekday abbreviation of a date: "Mo", "Di", "Mi", "Do", "Fr", "Sa", "So".
QString WochentagKurz(const QDate& d);

} // namespace kv
