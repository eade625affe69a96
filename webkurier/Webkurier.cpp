/*
 * Keeps the actions for ending the program and opening documents in function-local statics,
 * returned by reference so a caller can swap them, and starts the main window once the delivered
 * pages are in place.
 */
#include "webkurier/Webkurier.h"

#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "webkurier/Form1.h"

#include <QCoreApplication>

namespace kv {

std::function<void()>& WebkurierBeenden()
{
    static std::function<void()> beenden = [] { QCoreApplication::exit(0); };
    return beenden;
}

std::function<bool(const QString&)>& WebkurierDokumentOeffnen()
{
    static std::function<bool(const QString&)> oeffnen = [](const QString& pfad) { return OpenDocument(pfad); };
    return oeffnen;
}

QString WebkurierDatei(const QString& name)
{
    return programFolder() + u'/' + name;
}

std::unique_ptr<Form1> WebkurierStarten()
{
    // The delivered pages (start page, help) when missing in the program
    // folder.
    copyDeliveredFiles();
    auto fenster = std::make_unique<Form1>();
    // On false, returning nullptr also destroys the window.
    if (!fenster->Form_Load())
        return nullptr;
    return fenster;
}

} // namespace kv
