/*
 * Asks the primary screen for its DPI afresh on each call, so nothing is cached between
 * conversions.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace kv {

namespace {
constexpr double kFallbackDpi = 96.0;

const QScreen* screen()
{
    // The cast yields null without a GUI application object, and primaryScreen() is then not
    // called.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
}
} // namespace

double logicalDpiX()
{
    const QScreen* s = screen();
    return s && s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : kFallbackDpi;
}

double logicalDpiY()
{
    const QScreen* s = screen();
    return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : kFallbackDpi;
}

} // namespace kv
