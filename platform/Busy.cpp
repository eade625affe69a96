/*
 * Shows the wait cursor for a scope or through one switch, and lets waiting events run; without a
 * QApplication the cursor stays untouched.
 */
#include "platform/Busy.h"

#include <QApplication>
#include <QCursor>

namespace kv {

namespace {
bool haveGui() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }
bool g_pointerBusy = false;
} // namespace

BusyCursor::BusyCursor()
{
    if (haveGui())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    if (haveGui())
        QApplication::restoreOverrideCursor();
}

void setBusyPointer(bool busy)
{
    if (busy == g_pointerBusy || !haveGui())
        return;
    // Override cursors stack in Qt, so the flag limits this switch to one entry.
    g_pointerBusy = busy;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace kv
