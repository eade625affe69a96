#pragma once
// The occupancy plan's operations on the plan widget (PlanRaster): building
// the room rows and extra columns (SUBSetLabels), the day columns and cells
// (subGenTage), resetting the cells (subMarkierenWochenenden), and the
// reservation query and marking of the shown window (subReservierungen,
// subMarkieren). The main window owns one Plan beside its PlanRaster and calls
// these in the order of its loading and redraw.
#include "plan/PlanRaster.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QRegion>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace kv {

// One reservation as the marking draws it.
struct PlanReservierung {
    QDate Von;
    QDate Bis;
    int Zimmernummer = 0;
    int BelegungsID = 0;
    bool Geloescht = false;
    bool Checked = false;
    double Diff = 0;            // room's default guest count minus the guests
    QString Vorname;
    QString Nachname;
    qint32 GastID = 0;
    qint32 ID = 0;
    qint32 IDAdressRechnung = 0;
    qint16 AnzahlGaeste = 0;
    QString Kuerzel;
    bool Angebot = false;       // the booking kind is the offer kind
    QString Ankunft;            // the arrival as stored: the read's order with ID
    // For the next window's read: found as a short stay, and both dates
    // stored as text that orders as the date.
    bool Kurz = false;
    bool Vergleichbar = false;
};

class Plan {
public:
    explicit Plan(PlanRaster& raster);

    PlanRaster& Raster() { return m_raster; }

    // Room rows: one label per room and the waiting-position row below them,
    // the extra-column boxes the mode shows. Returns the Y (twips) where the
    // day lines end when not all rooms fit, else 0.
    int SUBSetLabels(int Zimmerzahl);

    // Day columns and cells (Zimmerzahl + 1 rows of Tage cells). Returns the X
    // (twips) of the grid's right edge.
    int subGenTage(int Zimmerzahl, int Tage, int Unterkante);

    // Resets every cell to the free or weekend colour, a solid border and a
    // cleared record.
    void subMarkierenWochenenden();

    // Fetches the reservations that meet the window Anfang .. Anfang + inttage
    // and marks them.
    void subReservierungen(const QDate& Anfang, int inttage);

    // Marks one reservation. Throws PlanFehler when it cannot be drawn (a
    // booking kind without a colour).
    void subMarkieren(const PlanReservierung& r);

    // Brings the window that subReservierungen read last up to date after
    // writes on the plan's own connection (the reservation editor's save):
    // only the rows of the reservations written since (where they were
    // drawn and where they belong now), and rows whose cells were painted
    // over meanwhile, are read again, reset and marked, and only they are
    // repainted. Returns the part of the widget repainted (empty: nothing
    // changed), or none when the window cannot be brought up to date that
    // way (another window, day or row count, another workstation's commit,
    // a write to the rooms, booking kinds or holidays, writes the
    // connection's log did not keep, a failed read): then the caller
    // redraws the whole window.
    std::optional<QRegion> subReservierungenNachtragen();

    // Remark of the room with a display number ("" when none).
    QString ZimmerBemerkungLesen(const QString& NeueNummer);

    // Which extra columns the rooms use (0 none, 1 first, 2 second, 3 both):
    // the room list's ZusatzspaltenModus unless replaced.
    std::function<int()> ZusatzspaltenModus;

    // Highest cell index of the last build.
    int LetzterZellenIndex = 0;
    // Number of the first room shown (the hidden field txtZimmer1: always 1).
    int txtZimmer1 = 1;

    // The reservation query of a window and its bound parameters, in the
    // form the working file allows: with the stay length kept beside each
    // reservation (common/Aufenthaltsdauer.h) short stays come through the
    // index on Von and long ones through the index on the length; without
    // it the query reaches back the longest stay, read from every row.
    QString ReservierungsAbfrage();
    db::Params ReservierungsParameter(const QDate& Anfang, int inttage);

    // The room rows (1 .. ZimmerSichtbar) whose label begins inside the
    // visible part of the plan: only these are read and marked. Every row
    // shown when the plan is not on the screen (drawn into a picture).
    int ZeilenImBild() const;
    // Rows in view now that the last read did not cover (the window grew):
    // the caller reads the window again.
    bool MehrZeilenImBild() const { return m_zeilenGelesen > 0 && ZeilenImBild() > m_zeilenGelesen; }

    // The longest stay in the reservation table, in days: one index lookup
    // with the length column; without it a read of every row, repeated
    // whenever the data may have changed (a write on this connection, a
    // commit by another one, or another connection).
    int LaengsterAufenthalt();

private:
    // The data state: changes on this connection and the files' data
    // versions (Dateistaende).
    quint64 Datenstand();
    quint64 Datenstand(const std::vector<qint64>& dateien);
    // The longest stay up to the bound the query reads by arrival (0
    // without the length column).
    int KurzeAufenthalteGrenze();
    db::Params ReservierungsParameter(const QDate& Anfang, int inttage, int grenze);
    bool MitAufenthaltstagen();
    // The data versions of the connection's files (other connections'
    // commits change them).
    std::vector<qint64> Dateistaende();
    // Resets the cells first .. last (subMarkierenWochenenden).
    void ZellenZuruecksetzen(int erste, int letzte);
    // What a read of the window needs besides the keys: the rooms' guest
    // counts, the offer kinds, the query and its values.
    struct Lesart {
        QHash<qint64, std::optional<qint64>> zimmer;
        QHash<qint64, bool> arten;
        QString abfrage;
        bool ordnen = false;  // the query leaves the order to the reader
        db::Params parameter;
    };
    // stand: the data state now (Datenstand), when known: what the data
    // gives besides the window is kept for the next read in that state.
    Lesart LesartVorbereiten(const QDate& Anfang, int inttage, std::optional<quint64> stand);
    // (The connections as weak pointers: a connection opened later at the
    // same address is another one.)
    struct Lesartvorlage {
        std::weak_ptr<db::Database> verbindung;
        quint64 stand = 0;
        QHash<qint64, std::optional<qint64>> zimmer;
        QHash<qint64, bool> arten;
        int grenze = 0;
    };
    std::optional<Lesartvorlage> m_lesartVorlage;
    // Reads the window's reservations with the query's conditions;
    // with ids, only those reservations.
    // with nach, only the reservations that arrive after it.
    std::vector<PlanReservierung> ReservierungenLesen(const Lesart& lesart, const QList<qint32>* ids,
                                                      const QDate& nach = QDate());
    // What the last read of the window found, for the next one.
    struct Vorrat {
        std::weak_ptr<db::Database> verbindung;
        quint64 stand = 0;       // Datenstand() of that read
        db::Params parameter;    // its query's values
        std::vector<PlanReservierung> liste;
    };
    std::optional<Vorrat> m_vorrat;
    // The window's reservations from the last read and a read of the
    // arrivals after its end, when that gives what the whole read gives:
    // nothing written since (stand), the window moved forward by at most
    // its length with the same rows and short-stay bound, every stay of the
    // last read with its dates stored as text. None otherwise.
    std::optional<std::vector<PlanReservierung>> VorratNutzen(const Lesart& lesart, quint64 stand);
    // Marks a list, one message for those that cannot be drawn; only rows
    // (from 1) in zeilen when given.
    void Markieren(const std::vector<PlanReservierung>& liste, const QSet<int>* zeilen);
    // The row (from 1) a reservation is drawn in; 0 when none.
    int ZeileVon(const PlanReservierung& r) const;
    // Records what the window's read saw, for subReservierungenNachtragen.
    void LesestandMerken(std::optional<std::vector<qint64>> dateien = std::nullopt);

    // What the last read of the window saw.
    struct Lesestand {
        std::weak_ptr<db::Database> verbindung;
        db::Database::ChangeMark marke;
        std::vector<qint64> dateien;
        QDate anfang;
        QDate heute;
        int tage = 0;
        int zimmer = 0;
        int sichtbar = 0;
        int zimmer1 = 0;
        int zeilen = 0;
        bool mitAufenthaltstagen = false;
        // Per cell: fill colour, border style and the reservation drawn last.
        std::vector<std::tuple<qint32, int, qint32>> zellen;
    };
    std::optional<Lesestand> m_lesestand;

    PlanRaster& m_raster;
    int m_zeilenGelesen = 0;   // rows covered by the last read
    std::size_t m_zuletztGelesen = 0;  // reservations the last read of the window found
    int m_laengsterAufenthalt = -1;
    std::optional<quint64> m_laengsterAufenthaltStand;
    const db::Database* m_laengsterAufenthaltDB = nullptr;  // the connection it was read on
    // Whether the working file has the length column, for the connection
    // last asked; without it, the data state of that answer.
    std::optional<bool> m_mitAufenthaltstagen;
    std::optional<quint64> m_aufenthaltstageStand;
    const db::Database* m_aufenthaltstageDB = nullptr;
};

// Puts reservations in the order the window's read hands them to the
// marking (the one drawn last shows in a cell): by the arrival's text as
// the engine orders texts, then by key.
void ReihenfolgeHerstellen(std::vector<PlanReservierung>& liste);

// An error that ends the drawing of one reservation.
struct PlanFehler {
    QString Beschreibung;
};

} // namespace kv
