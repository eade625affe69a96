/*
 * Starts the companion program and, for a caller that wants its result, polls until the program is
 * gone and passes on the number left on the clipboard. Adressuebergabe::starten goes through
 * AdressverwaltungStarten, whose callback arms the timer; the tick that no longer finds the window
 * stops it and has AdressIDAusText read the clipboard. UebernahmeBestimmen stands apart: it
 * decides from its arguments alone.
 */
#include "addresses/Adressverwaltung.h"

#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QClipboard>
#include <QGuiApplication>

#include <exception>
#include <limits>

namespace kv {

namespace {

const QString kFenster = QStringLiteral("Adressverwaltung");

} // namespace

bool AdressverwaltungStarten(const QString& IDText, const std::function<void()>& vorDemStart)
{
    try {
        const QString programm = QString::fromLatin1(programs::Kontaktor);
        const auto& vorhanden = PlanFenster().ProgrammVorhanden;
        if (!vorhanden || !vorhanden(programm)) {
            MsgBox(QStringLiteral("Die Adressverwaltung ist als Zusatzmodul erhältlich."), MsgButtons::OK,
                   Prog().Programmtitel);
            return false;
        }
        FensterSuchen(false, kFenster);
        DoEvents();
        // Reached only once the program is known to be installed, so the "Zusatzmodul" answer
        // above leaves the caller's timer unarmed.
        if (vorDemStart)
            vorDemStart();
        const auto& starten = PlanFenster().ProgrammStarten;
        if (!starten || starten(programm, {IDText}, QString::fromUtf8(AdressverwaltungTitel)) != Programmstart::Gestartet) {
            FehlerMelden(QStringLiteral("Die Adressverwaltung konnte nicht gestartet werden."));
            return false;
        }
        return true;
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler);
    }
    return false;
}

qint32 AdressIDAusText(const QString& text)
{
    const QString kern = text.trimmed();
    // 2147483647 has ten digits, so longer texts cannot fit; the bound also keeps the qint64 sum
    // from overflowing.
    if (kern.isEmpty() || kern.size() > 10)
        return 0;
    qint64 wert = 0;
    for (const QChar c : kern) {
        if (c < u'0' || c > u'9')
            return 0;
        wert = wert * 10 + (c.unicode() - u'0');
    }
    // Ten digits can still be too many: 2147483648 passes the length test and gives 0 here.
    if (wert > std::numeric_limits<qint32>::max())
        return 0;
    return qint32(wert);
}

Uebernahme UebernahmeBestimmen(bool empfaengerHatFokus, qint32 N, qint32 C, bool gesperrt)
{
    if (!empfaengerHatFokus || N == 0)
        return Uebernahme::Nichts;
    if (C == N || gesperrt)
        return Uebernahme::Behalten;
    return Uebernahme::Fragen;
}

Adressuebergabe::Adressuebergabe(QObject* besitzer, Empfaenger empfaenger)
    : timeAdresse(new QTimer(besitzer)), m_empfaenger(std::move(empfaenger))
{
    timeAdresse->setObjectName(QStringLiteral("timeAdresse"));
    timeAdresse->setInterval(300);
    // The lambda holds this, so the object must live as long as its timer can tick.
    QObject::connect(timeAdresse, &QTimer::timeout, timeAdresse, [this] { timeAdresse_Timer(); });
}

bool Adressuebergabe::starten(const QString& IDText)
{
    return AdressverwaltungStarten(IDText, [this] { timeAdresse->start(); });
}

void Adressuebergabe::timeAdresse_Timer()
{
    if (FensterSuchen(true, kFenster))
        return;
    // Stopped before the receiver runs: if that opens a dialog, its event loop would otherwise
    // deliver further ticks and hand over twice.
    timeAdresse->stop();
    try {
        QClipboard* ablage = QGuiApplication::clipboard();
        const qint32 N = AdressIDAusText(ablage->text());
        if (m_empfaenger)
            m_empfaenger(N);
        ablage->clear();
    } catch (const std::exception& fehler) {
        MsgBox(FehlerBeschreibung(fehler), MsgIcon::Information);
    }
}

} // namespace kv
