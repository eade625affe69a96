#pragma once
// Shared set-up of the plan tests: program-wide state for a plan of n rooms,
// the window's template placement as the main window's loading does it, and a
// built grid.
#include "common/Programm.h"
#include "plan/Plan.h"
#include "plan/PlanRaster.h"

#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"
#include "tests/support/Datenbankvorlage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

// The default booking-kind colours (red in the low byte) and the weekend
// colours the settings loader derives from the free colour.
inline constexpr qint32 Frei = 9399613;       // (61, 109, 143)
inline constexpr qint32 Art1 = 16742405;      // (5, 120, 255)
inline constexpr qint32 Art2 = 16762112;      // (0, 197, 255)
inline constexpr qint32 Art4 = 16056285;      // (221, 255, 244)
inline constexpr qint32 Samstag = 0xCBA979;   // free + 60
inline constexpr qint32 Sonntag = 0xAD8B5B;   // free + 30
inline constexpr qint32 Teilbelegt = 0x00A5FF;

// Monday 4 March 2024, in the afternoon: the window start carries the time of
// day, as it does after the main window's first drawing.
inline QDateTime Fensteranfang() { return QDateTime(QDate(2024, 3, 4), QTime(14, 30)); }

inline void ProgrammFuellen(int zimmer, int tage, int sichtbar, int kastenhoehe)
{
    Programmzustand& P = Prog();
    P = Programmzustand{};
    P.Programmtitel = QStringLiteral("Gasthof Test");
    for (int i = 0; i <= zimmer; ++i) {
        ZimmerEintrag& z = P.ZimmerListe[std::size_t(i)];
        z.Zimmernummer = i + 1;
        z.NeueNummer = i < zimmer ? QString::number(100 + i + 1) : QStringLiteral("Warteposition");
        z.IstLetzter = i == zimmer;
    }
    P.AnzahlZimmer = zimmer;
    P.PlanTage = tage;
    P.ZimmerSichtbar = sichtbar;
    P.Kastenhoehe = kastenhoehe;
    P.PlanAnfang = Fensteranfang();
    P.Belegungsfarben = {Frei, Art1, Art2, 16773888, Art4, 0x808080, 0x8080FF, 0x80FF80, 0xFF8080};
    P.Wochenendfarbe1 = Samstag;
    P.Wochenendfarbe2 = Sonntag;
    P.FarbabstandErsterTag = 60;
}

// Template heights and placement of the main window's loading: the cells
// start at 2200 twips, shifted right when extra columns are in use.
inline void VorlagenPlatzieren(PlanRaster& r, int kastenhoehe, int modus = 0)
{
    r.Tag1[0].Height = kastenhoehe - 60;
    r.txtSpalte1[1].Height = r.txtSpalte2[1].Height = kastenhoehe - 60;
    r.Tag1[0].Top = 2200;
    r.lbMonat[0].Top = 2200;
    r.Line1.Y1 = r.Line1.Y2 = 2200 - 340;
    r.linTag[0].Y1 = r.Line1.Y1;
    r.txtSpalte1[1].Top = r.txtSpalte2[1].Top = 2200;
    r.lblZimmerNr[1].Top = 2200 + 30;
    r.lblTagOben[0].Top = 2200 - 280;
    const double d = modus == 3 ? 900 : modus > 0 ? kastenhoehe + 30 : 0;
    r.Line1.X1 += d;
    r.Tag1[0].Left += d;
    r.linTag[0].X1 += d;
    r.linTag[0].X2 += d;
    r.lblTagOben[0].Left += d;
    r.lblTagUnten[0].Left += d;
    r.linMonday[0].X1 += d;
    r.Line3.X1 += d;
    r.Line2.X1 += d;
    if (modus == 2)
        r.txtSpalte2[1].Left = r.txtSpalte1[1].Left;
    r.shMonate[0].Left = r.Tag1[0].Left;
}

struct PlanAufbau {
    std::unique_ptr<PlanRaster> raster = std::make_unique<PlanRaster>();
    Plan plan{*raster};
    int Unterkante = 0;
    int RechterRand = 0;

    // Builds rows and columns of the current program state, as the loading does.
    void Bauen(int modus = 0)
    {
        plan.ZusatzspaltenModus = [modus] { return modus; };
        VorlagenPlatzieren(*raster, Prog().Kastenhoehe, modus);
        Unterkante = plan.SUBSetLabels(Prog().AnzahlZimmer);
        RechterRand = plan.subGenTage(Prog().AnzahlZimmer, Prog().PlanTage, Unterkante);
    }
    int Zelle(int zeile, int spalte) const { return (zeile - 1) * Prog().PlanTage + spalte; }
};

// A new, empty database set, opened through its link database.
struct Datenbanksatz {
    static inline const QString Kennwort = QStringLiteral("test-kennwort");
    schema::DatabaseSetPaths pfade;
    db::DatabasePtr link;

    Datenbanksatz()
    {
        static QTemporaryDir ordner;
        pfade = kvtest::leererDatenbanksatz(ordner.path(), Kennwort);
        link = db::Workspace::instance().openLinkDatabase(pfade.link, Kennwort);
    }
    ~Datenbanksatz()
    {
        Prog().DBBelegung.reset();
        link.reset();
        db::Workspace::instance().closeAll();
    }
};

} // namespace kv::test
