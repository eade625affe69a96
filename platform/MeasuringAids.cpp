/*
 * Reports the screen positions of windows, named widgets and added points to a file, for a program
 * that watches from outside. InstallMeasuringAids puts a single event filter on the application;
 * window events start a short timer, and when it runs out the whole file is written anew.
 * AddMeasuringPoints feeds further lines into the same object, so it has an effect only after the
 * installation.
 */
#include "platform/MeasuringAids.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <utility>
#include <vector>

namespace kv {

namespace {

const char* const kVariable = "KALVORA_XTIME";

// The guarded pointer turns null when the owner is destroyed; that is how write() finds dead
// sources without anyone signing them off.
struct PointSource {
    QPointer<const QObject> owner;
    std::function<QStringList()> points;
};

class Aids : public QObject {
public:
    explicit Aids(QString file) : m_file(std::move(file))
    {
        // Written a moment after the last change of a window, when its
        // layout has settled and its paints are done.
        m_timer.setSingleShot(true);
        m_timer.setInterval(150);
        connect(&m_timer, &QTimer::timeout, this, &Aids::write);
    }

    std::vector<PointSource> sources;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ToolTip:
            return true;  // no tool tips while the screen is timed
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            // Starting a running timer begins its 150 ms again, so a burst of moves or resizes
            // ends in one write. Changes of child widgets alone do not count.
            if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                m_timer.start();
            break;
        default:
            break;
        }
        return false;
    }

    void write()
    {
        // The number rises even if the file then cannot be opened, so a reader may see gaps but no
        // repeats.
        QStringList lines{QStringLiteral("seq %1").arg(++m_seq)};
        auto rect = [](const QWidget* w) {
            const QPoint g = w->mapToGlobal(QPoint(0, 0));
            return QStringLiteral("%1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(w->width()).arg(w->height());
        };
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            // All values go into one arg() call, so a "%1" inside a title is not filled in again.
            // The title comes last because it may contain blanks.
            lines << QStringLiteral("window %1 %2 %3 %4")
                         .arg(QString::fromLatin1(top->metaObject()->className()),
                              top->objectName().isEmpty() ? QStringLiteral("-") : top->objectName(), rect(top),
                              top->windowTitle());
            if (const auto* box = qobject_cast<const QMessageBox*>(top))
                lines << QStringLiteral("message %1").arg(box->text().simplified());
            for (QWidget* w : top->findChildren<QWidget*>()) {
                // Blanks separate the fields of a line, so a name that contains one would shift
                // the fields after it.
                if (w->objectName().isEmpty() || !w->isVisible() || w->objectName().contains(u' '))
                    continue;
                lines << QStringLiteral("widget %1 %2 %3")
                             .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), rect(w));
            }
        }
        // Dead sources are dropped on the way. A points function must not add a source itself, as
        // that would invalidate the iterator.
        for (auto it = sources.begin(); it != sources.end();) {
            if (!it->owner) {
                it = sources.erase(it);
                continue;
            }
            lines += it->points();
            ++it;
        }
        // QSaveFile replaces the target only on commit, so a reader meets the old version or the
        // new one, not half a file.
        QSaveFile f(m_file);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write((lines.join(u'\n') + u'\n').toUtf8());
        f.commit();
    }

    void later() { m_timer.start(); }

private:
    QString m_file;
    QTimer m_timer;
    int m_seq = 0;
};

// Null while the aids are off; the application owns the object through its parent link.
Aids* aids = nullptr;

} // namespace

bool MeasuringAidsOn()
{
    return !qEnvironmentVariableIsEmpty(kVariable);
}

void InstallMeasuringAids()
{
    if (!MeasuringAidsOn() || aids || !qApp)
        return;
    aids = new Aids(qEnvironmentVariable(kVariable));
    aids->setParent(qApp);
    qApp->installEventFilter(aids);
    // A text cursor that blinks changes the screen on its own.
    QApplication::setCursorFlashTime(0);
}

void AddMeasuringPoints(const QObject* owner, std::function<QStringList()> points)
{
    if (!aids)
        return;
    aids->sources.push_back({QPointer<const QObject>(owner), std::move(points)});
    // Asks for a write at once, as new points need not come with a window event.
    aids->later();
}

} // namespace kv
