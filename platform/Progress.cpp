/*
 * Passes a run's progress to the watcher that is current when the run starts: the installed one,
 * else a dialog or, where none can be shown, a silent one. Progress calls begin when built, step
 * as the work goes on and end when destroyed. It holds a plain pointer to that watcher, which must
 * therefore outlive the run, even if another is installed meanwhile.
 */
#include "platform/Progress.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <algorithm>
#include <memory>

namespace kv {

namespace {

bool noDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// A window-modal progress dialog, shown when the run lasts longer than a
// moment; its button cancels.
class DialogWatcher : public ProgressWatcher {
public:
    void begin(const QString& text, const QString& caption, qint64 total) override
    {
        m_total = std::max<qint64>(total, 1);
        m_dialog = std::make_unique<QProgressDialog>(text, QStringLiteral("Abbrechen"), 0, kSchritte,
                                                     QApplication::activeWindow());
        m_dialog->setWindowTitle(caption);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(400);
        // Reaching the maximum would otherwise reset and hide the dialog while the run may still
        // be going.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setValue(0);
    }
    // Scales to the bar's 1000 steps, so totals beyond the int range fit: 250 of 2000 sets 125.
    bool step(qint64 done) override
    {
        if (!m_dialog)
            return true;
        // A window-modal dialog handles the waiting events in setValue.
        m_dialog->setValue(int(std::clamp<qint64>(done * kSchritte / m_total, 0, kSchritte)));
        return !m_dialog->wasCanceled();
    }
    void end() override { m_dialog.reset(); }

private:
    static constexpr int kSchritte = 1000;
    qint64 m_total = 1;
    std::unique_ptr<QProgressDialog> m_dialog;
};

// Shows nothing and never cancels (no one can click).
class SilentWatcher : public ProgressWatcher {
public:
    void begin(const QString&, const QString&, qint64) override {}
    bool step(qint64) override { return true; }
    void end() override {}
};

ProgressWatcher*& installedWatcher()
{
    static ProgressWatcher* w = nullptr;
    return w;
}

ProgressWatcher& currentWatcher()
{
    if (ProgressWatcher* w = installedWatcher())
        return *w;
    static SilentWatcher silent;
    // A widget dialog needs a QApplication, so a plain core application also gets the silent
    // watcher.
    if (noDisplay() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return silent;
    static DialogWatcher dialog;
    return dialog;
}

} // namespace

ProgressWatcher* setProgressWatcher(ProgressWatcher* watcher)
{
    // The pointer is only stored, never deleted here.
    ProgressWatcher* previous = installedWatcher();
    installedWatcher() = watcher;
    return previous;
}

Progress::Progress(const QString& text, const QString& caption, qint64 total) : m_watcher(&currentWatcher())
{
    m_watcher->begin(text, caption, std::max<qint64>(total, 1));
}

Progress::~Progress()
{
    m_watcher->end();
}

bool Progress::step(qint64 done)
{
    // Once cancelled, the watcher is not asked again, so a later true cannot revive the run.
    if (!m_cancelled && !m_watcher->step(done))
        m_cancelled = true;
    return !m_cancelled;
}

} // namespace kv
