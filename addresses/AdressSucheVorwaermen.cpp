#include "addresses/AdressSucheVorwaermen.h"

#include "addresses/AdressTrefferModell.h"
#include "addresses/Adresssuche.h"
#include "common/Programm.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <exception>

namespace kv {

AdressSucheVorwaermer::AdressSucheVorwaermer(QObject* parent) : QObject(parent)
{
    m_takt.setSingleShot(true);
    connect(&m_takt, &QTimer::timeout, this, &AdressSucheVorwaermer::Takt);
}

AdressSucheVorwaermer::~AdressSucheVorwaermer()
{
    Beenden();
}

void AdressSucheVorwaermer::Starten(QWidget* fenster)
{
    if (QCoreApplication* app = QCoreApplication::instance(); app && !m_horcht) {
        app->installEventFilter(this);
        m_horcht = true;
    }
    m_schritt = Schritt::Namen;
    m_rest = -1;
    m_feld = 1;
    m_stelle = Indexstelle();
    m_db = Prog().DBBelegung.get();
    m_fenster = fenster;
    m_takt.start(fenster ? SpaetestensMs : AnfangMs);
}

void AdressSucheVorwaermer::Beenden()
{
    m_schritt = Schritt::Fertig;
    m_fenster.clear();
    m_takt.stop();
    if (QCoreApplication* app = QCoreApplication::instance(); app && m_horcht)
        app->removeEventFilter(this);
    m_horcht = false;
}

bool AdressSucheVorwaermer::eventFilter(QObject* obj, QEvent* ev)
{
    switch (ev->type()) {
    case QEvent::Paint:
        // The window's first paint: the steps follow it. The timer runs
        // from the event loop, after the paint has ended.
        if (m_fenster && obj->isWidgetType() && static_cast<QWidget*>(obj)->window() == m_fenster) {
            m_fenster.clear();
            m_takt.start(AnfangMs);
        }
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // The user is at work: the next step waits until he pauses.
        m_takt.start(RuheMs);
        break;
    default:
        break;
    }
    return QObject::eventFilter(obj, ev);
}

void AdressSucheVorwaermer::Takt()
{
    // A dialog in front (the search itself among them) reads for itself:
    // the reads wait until it is closed.
    if (QApplication::activeModalWidget()) {
        m_takt.start(RuheMs);
        return;
    }
    if (Weiter())
        m_takt.start(0);
}

bool AdressSucheVorwaermer::Weiter()
{
    if (!Laeuft())
        return false;
    // Another working database: its pages are not the ones read so far.
    if (!m_db || Prog().DBBelegung.get() != m_db) {
        Beenden();
        return false;
    }
    try {
        switch (m_schritt) {
        case Schritt::Namen:
            // The start of the last-name order with its rows, as far as a
            // search walks it.
            if (m_rest < 0)
                m_rest = AdressSucheWeglaenge(AdressTrefferModell::Seitengroesse);
            if (const int n = AdressindexVorlesen(0, m_stelle, std::min(m_rest, ZeilenJeSchritt), true);
                n == 0 || (m_rest -= n) <= 0) {
                m_stelle = Indexstelle();
                m_schritt = Schritt::Felder;
            }
            break;
        case Schritt::Felder:
            // The indexes of first name, street and town, which the search
            // reads in ranges and counts.
            if (AdressindexVorlesen(m_feld, m_stelle, EintraegeJeSchritt) == 0) {
                m_stelle = Indexstelle();
                if (++m_feld > 3)
                    m_schritt = Schritt::Fertig;
            }
            break;
        case Schritt::Fertig:
            break;
        }
    } catch (const std::exception&) {
        // Only an ahead read: the search reads for itself.
        Beenden();
        return false;
    }
    if (m_schritt == Schritt::Fertig) {
        Beenden();
        return false;
    }
    return true;
}

void AdressSucheVorwaermenStarten(QWidget* hauptfenster)
{
    static AdressSucheVorwaermer* leser = new AdressSucheVorwaermer(QCoreApplication::instance());
    leser->Starten(hauptfenster);
}

} // namespace kv
