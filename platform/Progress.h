#pragma once
// The progress of a long run that the user may cancel: a progress dialog
// with "Abbrechen". Every run goes through the current ProgressWatcher: in
// the program a Qt progress dialog, in tests one that records the steps and
// may cancel at one; on the headless platforms without a watcher nothing is
// shown and nothing cancels.
//
//   Progress p(QStringLiteral("Daten werden exportiert ..."), caption, total);
//   for (...) { ...; if (!p.step(done)) return; }   // cancelled
#include <QString>
#include <QtGlobal>

namespace kv {

class ProgressWatcher {
public:
    virtual ~ProgressWatcher() = default;
    // A run starts: its text, caption and number of steps (at least 1).
    virtual void begin(const QString& text, const QString& caption, qint64 total) = 0;
    // done of total are finished; false when the user cancelled.
    virtual bool step(qint64 done) = 0;
    // The run is over (finished or cancelled).
    virtual void end() = 0;
};

// Installs a watcher (nullptr: the default) and returns the previous one.
ProgressWatcher* setProgressWatcher(ProgressWatcher* watcher);

// One run's progress, shown for the object's lifetime.
class Progress {
public:
    Progress(const QString& text, const QString& caption, qint64 total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Reports done steps; false once the user has cancelled.
    bool step(qint64 done);
    bool cancelled() const { return m_cancelled; }

private:
    ProgressWatcher* m_watcher;
    bool m_cancelled = false;
};

} // namespace kv
