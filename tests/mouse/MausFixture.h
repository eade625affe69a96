#pragma once
// A built plan of three rooms and 35 days from Monday 4 March 2024 with its
// PlanMaus, stand-ins for the windows the mouse opens, and mouse events sent
// to the plan widget at positions in twips.
#include "tests/plan/PlanFixture.h"
#include "tests/support/TestAnswers.h"

#include "plan/PlanMaus.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <vector>

namespace kv::test {

class MausPlan : public testing::Test {
protected:
    static constexpr int Tage = 35;

    void SetUp() override
    {
        ProgrammFuellen(3, Tage, 10, 320);
        Prog().AktuelleBelegungsfarbe = Art2;
        a.Bauen();
        maus = std::make_unique<PlanMaus>(*a.raster);
        maus->frmReservierungZeigen = [this](const ReservierungsAufruf& r) {
            editor.push_back(r);
            ablauf << QStringLiteral("Editor");
        };
        maus->subZeigeDatum = [this](const QDateTime& anfang, int tage) {
            EXPECT_EQ(anfang, Prog().PlanAnfang);
            EXPECT_EQ(tage, Tage);
            ablauf << QStringLiteral("Neuzeichnen");
        };
        maus->NochNichtBezahlt = [](qint32) { return true; };
        maus->subZellenMenue = [this](double, double, int index) {
            ablauf << QStringLiteral("Menue %1").arg(index);
        };
        maus->subZellenReservierungenOeffnen = [this](int index) {
            ablauf << QStringLiteral("Oeffnen %1").arg(index);
        };
    }

    // Cell of a row (from 1) and a column (from 0, the column of PlanAnfang).
    int Zelle(int zeile, int spalte) const { return a.Zelle(zeile, spalte); }
    PlanRaster& R() { return *a.raster; }

    // Draws a reservation into the cells (the nights Von .. Bis - 1).
    void Markieren(int id, int zimmer, QDate von, QDate bis, bool wartend = false)
    {
        PlanReservierung r;
        r.ID = id;
        r.Zimmernummer = zimmer;
        r.Von = von;
        r.Bis = bis;
        r.BelegungsID = 1;
        r.Geloescht = wartend;
        r.GastID = 100 + id;
        r.IDAdressRechnung = 200 + id;
        r.Vorname = QStringLiteral("Anna");
        r.Nachname = QStringLiteral("Berg");
        r.AnzahlGaeste = 2;
        r.Kuerzel = QStringLiteral("K%1").arg(id);
        a.plan.subMarkieren(r);
    }

    // Window position in twips of a point X twips right of a cell's left edge.
    QPointF Punkt(int k, double x) const
    {
        const plan::Rechteck& z = a.raster->Tag1[std::size_t(k)];
        return {z.Left + x, z.Top + 40};
    }

    void Senden(QEvent::Type typ, QPointF twips, Qt::MouseButton taste, Qt::MouseButtons gehalten)
    {
        const double s = a.raster->pixelProTwip();
        const QPointF px(twips.x() * s, twips.y() * s);
        QMouseEvent e(typ, px, a.raster->mapToGlobal(px), taste, gehalten, Qt::NoModifier);
        QApplication::sendEvent(a.raster.get(), &e);
    }
    void Bewegen(QPointF t, Qt::MouseButtons gehalten = Qt::NoButton)
    {
        Senden(QEvent::MouseMove, t, Qt::NoButton, gehalten);
    }
    void Druecken(QPointF t, Qt::MouseButton taste = Qt::LeftButton)
    {
        Senden(QEvent::MouseButtonPress, t, taste, taste);
    }
    void Loslassen(QPointF t, Qt::MouseButton taste = Qt::LeftButton)
    {
        Senden(QEvent::MouseButtonRelease, t, taste, Qt::NoButton);
    }

    TestAnswers antworten;
    PlanAufbau a;
    std::unique_ptr<PlanMaus> maus;
    std::vector<ReservierungsAufruf> editor;
    QStringList ablauf;
};

inline QDate Maerz(int tag) { return QDate(2024, 3, tag); }

} // namespace kv::test
