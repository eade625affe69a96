#pragma once
// The list's reads on a thread of their own, over a connection of their own
// to the files of the working database: while a read waits for a slow shared
// folder or for another workstation's lock, the window goes on painting and
// answering. A caller hands a read over and gets its result (Lesen);
// meanwhile its thread runs every event but the user's input: keys and
// clicks wait until the read is done, so that no handler of the window runs
// in the middle of one of the window's own reads.
//
// The connection is opened on the reader's thread at the first read, opened
// anew when the reads are for another database or its files were attached
// anew, and closed when the workspace closes files (a compact, a restore)
// and with the reader. Between reads it keeps its cache as long as the files
// do not change; a closed list leaves its reader, connection and cache, to
// the next list (Nehmen, Zuruecklegen). Its reads see what other connections committed, this
// program's own connection included (PRAGMA data_version tells of it).
// Each read runs in one read transaction: it sees one state of the files,
// and another workstation's commit waits for it as for a single statement.
#include "platform/db/Database.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kv {

class Listenleser {
public:
    Listenleser();
    ~Listenleser();
    // The reader for a new list: the one the list closed last left behind,
    // its connection and cache still open (the next list's first read on a
    // slow shared folder neither opens the files and reads their schema
    // again nor, when nothing changed, the pages it read before), else a
    // new one.
    static std::unique_ptr<Listenleser> Nehmen();
    // Leaves a closed list's reader for the next list: one is kept, the one
    // kept before ends. A reader still reading ends at once.
    static void Zuruecklegen(std::unique_ptr<Listenleser> Leser);
    Listenleser(const Listenleser&) = delete;
    Listenleser& operator=(const Listenleser&) = delete;

    // Runs Lesung(connection) on the reader's thread, over its connection to
    // the files of Datenbank, and returns its result; an exception of Lesung
    // passes on to the caller. Lesung runs on another thread: it uses only
    // the connection it is given and what the caller handed it, never the
    // caller's objects that its events may change meanwhile.
    // Lesung reads only, in one read transaction of the connection
    // (Database::readTogether): all it reads is of one state of the files,
    // and on a slow shared folder each file's header is read once for it,
    // not at each statement.
    template <typename F>
    auto Lesen(const db::DatabasePtr& Datenbank, F&& Lesung)
    {
        return ausfuehren(Datenbank, std::forward<F>(Lesung), true);
    }
    // The same for a Lesung that may write (in transactions of its own):
    // its statements run one by one.
    template <typename F>
    auto LesenUndSchreiben(const db::DatabasePtr& Datenbank, F&& Lesung)
    {
        return ausfuehren(Datenbank, std::forward<F>(Lesung), false);
    }
    // Opens the connection to the files of Datenbank now, on the reader's
    // thread, without waiting: the window's own set-up meanwhile costs the
    // first read nothing. Where the open fails, the first read opens it
    // again and reports the fault.
    void Vorbereiten(const db::DatabasePtr& Datenbank);
    // Whether a read of this reader is under way (its caller waits for it):
    // what the events meanwhile would read waits until it is done.
    bool Liest() const { return m_wartende > 0; }
    // Which of the reader's connections is open: a number that changes
    // each time one is opened (a read may ask it, on the reader's thread).
    quint64 Verbindung() const;
    // Closes the connection now (a read under way is interrupted); the next
    // read opens it again.
    void Schliessen();
    // Posted (queued) each time the outermost read of this reader is done:
    // its owner takes up what came due meanwhile.
    // Kontext: the owner, whose end drops what is posted.
    void setNachDemLesen(QObject* Kontext, std::function<void()> Danach)
    {
        m_kontext = Kontext;
        m_danach = std::move(Danach);
    }

private:
    template <typename F>
    auto ausfuehren(const db::DatabasePtr& Datenbank, F&& Lesung, bool Zusammen)
    {
        using R = std::invoke_result_t<F&, db::Database&>;
        if constexpr (std::is_void_v<R>) {
            Ausfuehren(Datenbank, [&](db::Database& d) { Lesung(d); }, Zusammen);
        } else {
            std::optional<R> ergebnis;
            Ausfuehren(Datenbank, [&](db::Database& d) { ergebnis.emplace(Lesung(d)); }, Zusammen);
            return std::move(*ergebnis);
        }
    }
    void Ausfuehren(const db::DatabasePtr& Datenbank, const std::function<void(db::Database&)>& Lesung,
                    bool Zusammen);
    // Whether the connection is (or is being) opened to what Datenbank has
    // attached now.
    bool verbunden(const db::Database& Datenbank) const
    {
        return &Datenbank == m_fuer && Datenbank.attachCount() == m_anbindungen;
    }
    struct Faden;
    std::unique_ptr<Faden> m_faden;
    // The connection's files: of which database, attached how often.
    const db::Database* m_fuer = nullptr;
    quint64 m_anbindungen = 0;
    int m_wartende = 0;
    int m_schliesshaken = 0;
    QObject* m_kontext = nullptr;
    std::function<void()> m_danach;
};

} // namespace kv
