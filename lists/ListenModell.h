#pragma once
// The reservations of the list window's grid as a table model: grid column k
// (1 to 31) is model column k - 1. A fill (the record source's query in its
// own order: "Alle", a range, a typed filter) reads the IDs of the first
// page only; when the page is full, the model has that page's rows until the
// result is counted: in short steps on a zero timer, started when the grid
// has drawn (ZaehlenAnstossen; each step a read of its own). The rows then
// grow once to the count, and Gezaehlt tells; a new fill or sort drops a
// count under way. Further IDs are read a block at a time as the view
// reaches them. A sort by a column reads every ID at once, since the engine
// sorts the whole result for any read of it (a sort into arrival order
// excepted); so does a fill in such an order of the record source's own
// when the window selects a reservation right after. The shown texts are
// read a page at a time, by ID through the primary key; a page keeps the IDs
// it was read for, so a row's texts and its ID always come from the same
// read. What the model holds after a fill grows with what was shown, not
// with the size of the result.
//
// A reservation far down a query read in parts (a typed filter's indexed
// column, the filter removed again), or in the value sort of a guest column
// no index serves (such a filter removed again), is found by its sort key:
// the rows around it are read along the parts' indexes (or by the keys of
// the guests nearest its guest's), and until the rows before
// them are counted (in the count's steps, before the whole list is
// counted) the model's rows are these alone, numbered from 0; then the rows
// before come in above them (rowsInserted). A fill told which reservation
// is to be shown reads these rows in place of the first page.
//
// The model shows one state of the files: the fill remembers what its read
// saw (ListenStand), and every later read (a block, a page, the export's
// IDs) checks it, the count after its last step (what ListenStand holds
// only grows, so that covers every step). Each read is one read transaction
// of the reader, so what it reads is of the state it saw. When a
// commit of this program or of another workstation moved it, the read is
// not used and the model reads the list anew (Auffrischen); the rows held
// meanwhile still show, each with its own ID. The grid keeps the user's
// place across it (NachlesenBeginnt / Nachgelesen).
//
// Every read runs on the thread of the model's reader (lists/Listenleser.h),
// over a connection of its own, so that the window goes on answering while
// a read waits for a slow shared folder or another workstation's lock; the
// caller waits for the result, the user's input waits with it. A read hands
// the reader copies of what it needs, and its result is taken on the
// window's thread. What comes due meanwhile (a step of the count, a read
// anew, pages the grid asked for) waits until the read is done. The grid's
// paint never reads: data() shows what is held, and a page not held is read
// after the paint and shown through dataChanged. A fill brings the texts of
// the first screen with its IDs, in one read.
#include "lists/Listenleser.h"
#include "lists/Reservierungsliste.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

class ListenModell : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows whose texts are read at a time: a little more than the window
    // shows at its opening size (22 rows), since on a slow shared folder
    // each row costs about three reads of the folder before the first
    // screen (its stay, its guest, the guest's key). A larger window reads
    // its further pages right after the paint.
    static constexpr int Seitengroesse = 25;
    // Rows the grid shows above a reservation it brings into view. The
    // rows read around a reservation are a page and these before it, so
    // that the first screen lies in one page: one read of texts, not two.
    static constexpr int ZeilenDarueber = 3;
    static constexpr int UmgebungDavor = Seitengroesse + ZeilenDarueber;
    static constexpr int UmgebungDanach = 2 * Seitengroesse;
    // IDs read at a time (a multiple of Seitengroesse).
    static constexpr int Blockgroesse = 5000;
    // Reservations the first step of the count covers; each further step
    // covers what fits into Zaehlschrittdauer at the pace of the one before
    // (at most twice as much), so that the window answers between steps on
    // a slow shared folder as on the local disk. A step that still runs at
    // Zaehlschrittgrenze (the folder got slower) is stopped there and taken
    // up again at a quarter of its size: what it read meanwhile stays in
    // the connection's cache.
    static constexpr int Zaehlschrittgroesse = 250;
    static constexpr int Zaehlschrittdauer = 50;   // ms
    static constexpr int Zaehlschrittgrenze = 75;  // ms

    explicit ListenModell(QObject* parent = nullptr);
    // Leaves its reader for the next list (Listenleser::Zuruecklegen).
    ~ListenModell() override;

    // Runs the query (the record source of later refreshes) in its own
    // order; throws db::DbError and leaves the model as it was.
    void Fuellen(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage);
    // The same, but a query that lists no reservation leaves the model as
    // it was and gives false (the first read tells, no test of its own).
    // With Bei, a reservation to be shown (0: none), a query read in parts
    // (or in a guest column's value sort) that lists it reads the rows
    // around it instead of the first page, as ZeileVon would right after
    // (the first page would be dropped unseen); a query in another order no
    // index serves (no parts, not by arrival) reads every ID at once, in the
    // one sort its row needs anyway.
    bool FuellenWennGefunden(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage, qint32 Bei = 0);
    // Runs the record source again; in an order no index serves it reads
    // every ID at once, as the reservation selected again needs.
    void Erneuern();
    // Reads the list anew in the order in force (a sort stays), when the
    // files moved since the fill; NachlesenBeginnt and Nachgelesen frame it.
    void Auffrischen();
    // Orders the rows by grid column Spalte (1 to 31); other columns keep
    // the order. The record source stays.
    void Sortieren(int Spalte, bool Absteigend);

    const Listenabfrage& Abfrage() const { return m_abfrage; }
    // Brings the reservations' "Abg." marks up to date (AbgTempAktualisieren)
    // over the reader's connection, so that neither the look at the marks
    // on a slow shared folder nor a write waiting for another workstation's
    // lock stops the window. Nothing is read when the marks were found right
    // on that connection and nothing was written since. Returns the rows
    // changed; throws db::DbError. A check left due for after the paint
    // (MarkenNachDemZeigenPruefen) is done by it.
    qint64 MarkenAktualisieren(const db::DatabasePtr& Datenbank);
    // The same check, once the grid has drawn the rows of a fill: it runs
    // on the count's timer, which the grid's paint starts, before any step
    // of the count (a write of marks would make a count under way useless).
    // When it wrote marks, the list is read anew, keeping the user's place,
    // and then counted; an error of it is reported once and the count goes
    // on.
    void MarkenNachDemZeigenPruefen(const db::DatabasePtr& Datenbank);
    // Whether that check is due.
    bool MarkenpruefungFaellig() const { return m_markenFaellig != nullptr; }
    // Drops that check when it is due, and a read anew after it when it is
    // under way (the window closes).
    void MarkenpruefungAbsagen();
    // The number of listed reservations; a count still under way is
    // finished now (at once, in one read).
    int Anzahl();
    // Whether the result is counted (rowCount() is then the count).
    bool Gezaehlt() const { return m_anzahl >= 0; }
    // Starts the count in steps when it is due and not under way, and the
    // marks' check when that is due (the grid calls it after each paint).
    void ZaehlenAnstossen();
    // Holds a count under way where it stands (ZaehlenAnstossen goes on).
    void ZaehlenAnhalten() { m_zaehler.stop(); }
    // The reader's connection to Datenbank opened now, while the window
    // sets itself up (Listenleser::Vorbereiten).
    void Vorbereiten(const db::DatabasePtr& Datenbank) { m_leser->Vorbereiten(Datenbank); }
    // Reservations every step of the count covers (set, the step no longer
    // follows the time).
    void setZaehlschritt(int Zeilen)
    {
        m_zaehlschritt = std::max(1, Zeilen);
        m_schrittFest = true;
    }
    // The clock the steps of the count are timed by, in ns from any start
    // (empty: the real one); a test puts in one that its reads move on.
    void setZaehluhr(std::function<qint64()> Uhr) { m_zaehluhr = std::move(Uhr); }
    // Steps of the count stopped at Zaehlschrittgrenze so far.
    int GestoppteZaehlschritte() const { return m_gestoppt; }
    // Every ID of the result in the list's order (read now when the model
    // does not hold them all), of the state the rows show: when the files
    // moved, the list is read anew first.
    QList<qint32> IDs();
    // The reservation of a row (0-based), read now when it is not held; 0
    // outside the rows (and while a read anew is due for a row not held).
    qint32 ID(int Zeile);
    // The reservation the model holds for a row, without any read (0: not
    // held).
    qint32 GehalteneID(int Zeile) const;
    // The row of a reservation, -1 when it is not listed. A reservation of
    // a query read in parts that is not held yet may leave the model with
    // the rows around it alone, numbered from 0, until the rows before them
    // are counted and come in above (rowsInserted).
    int ZeileVon(qint32 ID);
    // The row of a reservation among the rows held, without any read (-1:
    // not held).
    int GehalteneZeile(qint32 ID) const;
    // The shown text of grid column Spalte (1 to 31) in a row, read now when
    // its page is not held.
    QString Text(int Zeile, int Spalte);
    // The same without any read: empty while the row's page is not held,
    // which is then read after the events waiting (the grid's paint asks
    // here) and shown through dataChanged.
    QString GehaltenerText(int Zeile, int Spalte) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The count is known: at once after a fill or sort that read every ID or
    // less than a page, else when the count in steps ends.
    void AnzahlBekannt(int Anzahl);
    // The list is read anew because the files moved: before it (the rows
    // held still readable through GehalteneID) and after it.
    void NachlesenBeginnt();
    void Nachgelesen();

private:
    // Reads the first page (Seitenweise) or every ID (throws, the model
    // unchanged), then takes the new result; an empty one only unless
    // LeerAblehnen (then false, the model unchanged).
    bool Lesen(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage, const QString& Ordnung,
               bool Seitenweise, bool LeerAblehnen = false);
    // Every read of the model runs on the reader's thread, over its own
    // connection (the window answers meanwhile): a read hands over copies
    // of what it needs.
    template <typename F>
    auto lesen(F&& Lesung) const
    {
        return m_leser->Lesen(m_db, std::forward<F>(Lesung));
    }
    // A read after a look at the state of the files, when that is the
    // fill's state; else none, and a read anew is posted. The look comes
    // first: it takes every file's shared lock, which the read transaction
    // holds to its end, so nothing commits between it and the read.
    template <typename F>
    auto imStandLesen(F Lesung) const -> std::optional<std::invoke_result_t<F&, db::Database&>>
    {
        using R = std::invoke_result_t<F&, db::Database&>;
        struct Gelesen {
            std::vector<qint64> stand;
            std::optional<R> r;
        };
        Gelesen g = lesen([&Lesung](db::Database& d) {
            Gelesen g;
            g.stand = ListenStand(d);
            g.r.emplace(Lesung(d));
            return g;
        });
        if (m_stand.empty() || g.stand != m_stand) {
            NachlesenVormerken();
            return std::nullopt;
        }
        return std::move(g.r);
    }
    // Reads the rows around reservation ID of a query read in parts (or
    // in a guest column's value sort: ListenUmgebungLesbar), in its own
    // order, and takes them as the new result (false: the query
    // does not list it or the files moved meanwhile, the model unchanged).
    bool UmgebungFuellen(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage, qint32 ID);
    // The block of IDs holding index Bis (0-based within the block).
    const QList<qint32>* Block(int block, int Bis) const;
    // One step of the count, on the timer.
    void Zaehlschritt();
    // The count is known: the rows grow (or shrink) to it.
    void AnzahlSetzen(int Anzahl);
    void FehlerEinmalMelden(const std::exception& e) const;
    // Whether the files still are in the state of the fill (throws).
    bool standGleich() const;
    // A read anew, posted once; it waits while a read of the model does.
    void NachlesenVormerken() const;
    void NachlesenFaellig();
    // Reads the pages the grid asked for (GehaltenerText).
    void SeitenLaden();
    // Drops the pages held and those the grid asked for: the rows are new,
    // and a read of pages or a count step under way is dropped with them
    // (the fills so far count on).
    void SeitenVerwerfen();
    // Takes a page's IDs and the texts read for them.
    void SeiteNehmen(int seite, const QList<qint32>& IDs, const QList<Listenzeile>& Zeilen) const;
    // Reads anew now when the files moved (throws); false when they still
    // are not in the state read (a read anew under way: one is posted).
    bool Angleichen();

    std::unique_ptr<Listenleser> m_leser;
    db::DatabasePtr m_db;
    Listenabfrage m_abfrage;
    QString m_ordnung;   // the order in force: the record source's or a sort's
    int m_anzahl = 0;    // the count, -1 while it is not known
    int m_zeilen = 0;     // the rows the view has: the count, or the first page
    mutable bool m_ersteSeite = false;  // block 0 holds the first page only
    // What the fill's read saw (empty: not known, the next read reads anew).
    std::vector<qint64> m_stand;
    // The reader's connection and its files' state when the marks were last
    // found right on it (none: not yet).
    quint64 m_markenVerbindung = 0;
    std::vector<qint64> m_markenStand;
    // The marks' check due after the next paint (its database), and how
    // often one was called off (a check under way then reads nothing anew).
    db::DatabasePtr m_markenFaellig;
    int m_markenAbsagen = 0;
    // Runs the marks' check that is due (on the count's timer).
    void MarkenpruefungAusfuehren();
    mutable bool m_nachlesenVorgemerkt = false;
    bool m_frischt = false;   // a read anew under way
    // The count under way: where its next step starts and its sum so far.
    QTimer m_zaehler;
    int m_zaehlschritt = Zaehlschrittgroesse;
    bool m_schrittFest = false;
    std::function<qint64()> m_zaehluhr;
    int m_gestoppt = 0;
    int m_grenzeMal = 1;   // the next step's time limit, in Zaehlschrittgrenze
    QVariant m_zaehlAb;
    int m_zaehlSumme = 0;
    bool m_zaehlFertig = false;   // every step counted, the check of the state due
    // A page: the IDs it was read for and their texts (empty when the
    // reservation no longer met the joins).
    struct Seite {
        QList<qint32> IDs;
        QList<QStringList> Texte;
    };
    mutable QHash<int, QList<qint32>> m_bloecke;
    mutable QHash<int, Seite> m_seiten;
    // Pages the grid asked for that are not held, and whether their read is
    // posted; the fills so far (a read of pages stops when a new one came).
    mutable QSet<int> m_offeneSeiten;
    mutable bool m_ladenVorgemerkt = false;
    int m_fuellung = 0;
    // What came due while a read of the model's own waited (taken up when
    // it is done).
    enum { AufgeschobenZaehlen = 1, AufgeschobenNachlesen = 2, AufgeschobenLaden = 4 };
    int m_aufgeschoben = 0;
    // The page holding a row, read now when it is not held (nullptr: not
    // readable now).
    const Seite* SeiteVon(int zeile) const;
    mutable bool m_fehlerGemeldet = false;
    bool m_alleGelesen = false;   // every block held (an order no index serves)

    // The rows read around a reservation by its key (ZeileVon, a query
    // read in parts): their IDs and the row of the first. While that row is
    // not known yet (m_vorherOffen), the model's rows are these alone,
    // numbered from 0, and the count first counts the rows before the
    // reservation (m_vorher); then the rows before them come in above
    // (rowsInserted) and the count of the whole list follows.
    mutable QList<qint32> m_fenster;
    mutable int m_fensterAnfang = 0;
    int m_fensterStelle = 0;     // the reservation's index in m_fenster
    bool m_fensterAmEnde = false;  // m_fenster reaches the last row
    bool m_vorherOffen = false;
    Listenabfrage m_vorher;
    // Takes the rows read around a reservation.
    void FensterSetzen(Listenumgebung Umgebung);
    // The rows before the reservation are counted: they come in above.
    void VorherSetzen(int Anzahl);
    // The query the count counts now, and its result taken.
    const Listenabfrage& Zaehlabfrage() const { return m_vorherOffen ? m_vorher : m_abfrage; }
    void SummeSetzen(int Summe);
    // The IDs of rows Von to Bis from the rows read around a reservation
    // and the blocks (false: not readable now).
    bool ZeilenIDs(int Von, int Bis, QList<qint32>& IDs) const;
    // Reads the rows up to Zeile by key onto those read around a
    // reservation, when it lies within a block before or after them and its
    // block is not held (false: nothing read).
    bool FensterErweitern(int Zeile) const;
};

} // namespace kv
