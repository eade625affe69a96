#include "lists/Listenleser.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace kv {

// The thread and what it alone touches: the connection. The queue, the
// handle for an interrupt and the end are shared under the mutex.
struct Listenleser::Faden {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::function<void(Faden&)>> auftraege;
    bool ende = false;
    sqlite3* offen = nullptr;   // the open connection's handle (mutex)
    db::DatabasePtr db;         // the thread's alone
    // The larger cache of the files of the reservations and the guests,
    // for as long as the connection is open.
    std::vector<std::unique_ptr<db::WideCache>> caches;
    std::atomic<quint64> oeffnungen{0};  // connections opened so far
    std::thread t;

    Faden() : t([this] { lauf(); }) {}
    ~Faden()
    {
        {
            const std::lock_guard l(m);
            ende = true;
        }
        cv.notify_all();
        t.join();
    }
    void lauf()
    {
        for (;;) {
            std::function<void(Faden&)> a;
            {
                std::unique_lock l(m);
                cv.wait(l, [this] { return ende || !auftraege.empty(); });
                if (auftraege.empty())
                    break;
                a = std::move(auftraege.front());
                auftraege.pop_front();
            }
            a(*this);
        }
        setzen(nullptr);
    }
    void einreihen(std::function<void(Faden&)> a)
    {
        {
            const std::lock_guard l(m);
            auftraege.push_back(std::move(a));
        }
        cv.notify_all();
    }
    // Takes a connection (or none) in place of the one open; the old one is
    // closed on this thread.
    void setzen(db::DatabasePtr neu)
    {
        caches.clear();
        {
            const std::lock_guard l(m);
            offen = neu ? neu->handle() : nullptr;
        }
        if (neu)
            ++oeffnungen;
        db = std::move(neu);
        if (db)
            cachesVergroessern();
    }
    // A filter on a guest field without an index reads every guest, and
    // the list's other reads walk the list's index and the reservations:
    // on forty years more pages than the usual cache holds, so that each
    // read would push out what the next one needs and decrypt it again.
    // The list's connection keeps them, up to kListenCacheKiB for each file
    // (only the pages read take memory). Without it the reads are slower,
    // never wrong.
    void cachesVergroessern()
    {
        for (const QString& tabelle : {QStringLiteral("tblBelegung"), QStringLiteral("Address")}) {
            try {
                caches.push_back(std::make_unique<db::WideCache>(*db, tabelle, kListenCacheKiB));
            } catch (const db::DbError&) {
                // The read that needs the table reports the fault itself.
            }
        }
    }
    static constexpr qint64 kListenCacheKiB = 128 * 1024;
};

Listenleser::Listenleser() : m_faden(std::make_unique<Faden>())
{
    m_schliesshaken = db::Workspace::instance().addCloseHook([this] { Schliessen(); });
}

Listenleser::~Listenleser()
{
    db::Workspace::instance().removeCloseHook(m_schliesshaken);
    m_faden.reset();
}

namespace {
// The reader a closed list left. The workspace is made first, so that it
// outlives the slot at the program's end (the reader's end needs it).
std::unique_ptr<Listenleser>& zurueckgelegt()
{
    db::Workspace::instance();
    static std::unique_ptr<Listenleser> leser;
    return leser;
}
} // namespace

std::unique_ptr<Listenleser> Listenleser::Nehmen()
{
    if (std::unique_ptr<Listenleser> leser = std::move(zurueckgelegt()))
        return leser;
    return std::make_unique<Listenleser>();
}

void Listenleser::Zuruecklegen(std::unique_ptr<Listenleser> Leser)
{
    if (!Leser || Leser->Liest())
        return;
    Leser->setNachDemLesen(nullptr, {});
    zurueckgelegt() = std::move(Leser);
}

quint64 Listenleser::Verbindung() const
{
    return m_faden->oeffnungen.load();
}

void Listenleser::Schliessen()
{
    // The close waits for the thread: a read under way is cut short.
    std::mutex m;
    std::condition_variable cv;
    bool fertig = false;
    {
        const std::lock_guard l(m_faden->m);
        if (m_faden->offen)
            sqlite3_interrupt(m_faden->offen);
    }
    m_faden->einreihen([&](Faden& f) {
        f.setzen(nullptr);
        const std::lock_guard l(m);
        fertig = true;
        cv.notify_all();
    });
    std::unique_lock l(m);
    cv.wait(l, [&] { return fertig; });
    m_fuer = nullptr;
}

void Listenleser::Vorbereiten(const db::DatabasePtr& Datenbank)
{
    if (!Datenbank || !Datenbank->isOpen() || verbunden(*Datenbank))
        return;
    std::function<db::DatabasePtr()> oeffnen = db::Workspace::instance().separateOpener(*Datenbank);
    // The reads come after it in the queue, so they find it open.
    m_faden->einreihen([oeffnen](Faden& f) {
        f.setzen(nullptr);
        try {
            f.setzen(oeffnen());
        } catch (const std::exception&) {
            // None open: the first read opens it again and reports.
        }
    });
    m_fuer = Datenbank.get();
    m_anbindungen = Datenbank->attachCount();
}

namespace {
// What a read and its waiting caller share: the end of the read and the
// loop to wake, which the caller takes back under the mutex before the loop
// goes (a wake after that reaches nothing).
struct Warten {
    std::mutex m;
    bool fertig = false;
    bool geoeffnet = false;   // the connection was opened anew
    QEventLoop* schleife = nullptr;
    std::exception_ptr fehler;
};
} // namespace

void Listenleser::Ausfuehren(const db::DatabasePtr& Datenbank, const std::function<void(db::Database&)>& Lesung,
                             bool Zusammen)
{
    if (!Datenbank || !Datenbank->isOpen())
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Die Datenbank ist geschlossen."), 0, 3420);
    // Another database, or its files attached anew: the reader's connection
    // is opened anew, to what the database has now (and whenever it was
    // closed meanwhile).
    const bool neu = !verbunden(*Datenbank);
    if (neu)
        m_fuer = nullptr;
    std::function<db::DatabasePtr()> oeffnen = db::Workspace::instance().separateOpener(*Datenbank);
    auto w = std::make_shared<Warten>();
    QEventLoop schleife;
    w->schleife = &schleife;
    m_faden->einreihen([w, neu, oeffnen, Zusammen, &Lesung](Faden& f) {
        std::exception_ptr fehler;
        try {
            if (neu || !f.db) {
                f.setzen(nullptr);
                f.setzen(oeffnen());
                const std::lock_guard l(w->m);
                w->geoeffnet = true;
            }
            if (Zusammen)
                f.db->readTogether([&] { Lesung(*f.db); });
            else
                Lesung(*f.db);
        } catch (...) {
            fehler = std::current_exception();
        }
        const std::lock_guard l(w->m);
        w->fehler = fehler;
        w->fertig = true;
        if (w->schleife)
            QMetaObject::invokeMethod(w->schleife, &QEventLoop::quit, Qt::QueuedConnection);
    });
    ++m_wartende;
    for (;;) {
        {
            const std::lock_guard l(w->m);
            if (w->fertig) {
                w->schleife = nullptr;
                break;
            }
        }
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
    }
    --m_wartende;
    if (m_wartende == 0 && m_danach && m_kontext)
        QTimer::singleShot(0, m_kontext, m_danach);
    if (w->geoeffnet) {
        m_fuer = Datenbank.get();
        m_anbindungen = Datenbank->attachCount();
    }
    if (w->fehler)
        std::rethrow_exception(w->fehler);
}

} // namespace kv
