#pragma once
// The published pages: the period aligned to whole weeks, the occupancy of
// the published rooms in it, the page grid of 10 rooms by 5 weeks, the room
// labels, the colours, and the writers of the single page, the table pages
// and the frame pages of the frame layout.
//
// Every page is HTML5 in UTF-8, every value from the settings and the
// database escaped, and written under a temporary name and renamed, so that
// a preview or an upload never reads half a page.
#include "platform/db/Database.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <stdexcept>

namespace kv {

// A page or a script that could not be written; the message names the file.
class SeitenFehler : public std::runtime_error {
public:
    explicit SeitenFehler(const QString& meldung);
    QString meldung() const { return m_meldung; }

private:
    QString m_meldung;
};

// ---- period and occupancy ----

// The period aligned to whole weeks: the start to the Monday of its week (a
// Sunday to the next Monday), the end to the Sunday of its week.
QDate WochenanfangAusrichten(const QDate& anfang);
QDate WochenendeAusrichten(const QDate& ende);

// How one day of one room is shown.
enum class Tagesart { Frei, Belegt, AnAbreise };

struct Belegung {
    QDate anfang, ende;   // the aligned period
    int zeitraumWochen = 0; // whole weeks between start and end (weeks − 1)
    // (room, day) -> arrival or departure day; the first stay in ID order
    // that covers a day decides.
    QHash<quint64, bool> tage;
    Tagesart art(int zimmer, const QDate& tag) const;
};

// Aligns Inet()'s period (it stays aligned for the run) and reads the
// occupancy of the stays that meet it and are not in the waiting position.
// A stay without both dates or ending before it starts is left out. Throws
// db::DbError when the reservations cannot be read.
Belegung calcHtmlDate();

// ---- colours ----

// The hexadecimal text of a colour number (blue, green, red) as six digits
// red, green, blue: "4080FF" -> "FF8040".
QString farbeAnpassen(const QString& hex);
// The colour setting (a decimal number as text) as "#RRGGBB"; numbers above
// 16777215 keep their low 24 bits. Throws SeitenFehler when it is no number.
QString HtmlFarbe(const QString& dezimal);

// ---- page grid ----

struct Seitenraster {
    int raeume = 0;              // rooms published
    int letzteZimmerSeite = 0;
    int zimmerRest = 0;
    int letzteWochenSeite = 0;
    int wochenRest = 0;
    int zeilen(int zimmerseite) const;  // rows of a room page
    int spalten(int wochenseite) const; // week columns of a week page
    int zeitraumWochen = 0;
};
Seitenraster RasterBerechnen(int raeume, int zeitraumWochen);

// ---- texts ----

// Text for HTML content and attribute values.
QString HtmlText(const QString& text);
// A file name as part of a URL.
QString UrlName(const QString& name);

// The room label of position k (1-based): its name, linked to its address or
// information page as the settings say. `ziel` is the link's target frame
// ("" for none).
QString ZimmerBeschriftung(int k, const QString& ziel);

// ---- writers ----

// Writes a file whole: under a temporary name beside it, then renamed.
void DateiSchreiben(const QString& pfad, const QByteArray& inhalt);

// The table pages: the single page, or the frame layout's inner frames.
// `fortschritt` is told the progress bar's position (0 .. 2200). Returns the
// files written.
QStringList genTable(const Belegung& b, const std::function<void(double)>& fortschritt = {});
// The frame pages; each returns the files written.
QStringList genMainFrame();
QStringList genTopFrame(const Belegung& b);
QStringList genTopLeftFrame();
QStringList genLeftFrame();
QStringList genBottomLeftFrame();
QStringList genRightFrame();
QStringList genBottomFrame();
QStringList genBottomRightFrame();

// Writes the pages of the chosen layout; the progress position goes to
// Inet().FortschrittPos (2200 after the tables, +101 per frame page) and
// to `fortschritt`. The frame layout copies "link.js" and "link2.js" of the
// program folder beside its pages. Returns the start page's path. Throws
// SeitenFehler or db::DbError; then no page of this run is left half
// written.
QString SeitenSchreiben(const std::function<void()>& fortschritt = {});

} // namespace kv
