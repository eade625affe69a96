#pragma once
// A database set in the program folder that loads without questions, the
// settings store pointing at it, a fixed clock, recorders for the windows the
// main window opens, and a scripted answerer.
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Start.h"
#include "common/Uhr.h"
#include "common/frmMaskeAufbauen.h"
#include "plan/frmMain.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "tests/support/Programmordnertest.h"
#include "tests/support/TestAnswers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class Hauptfenstertest : public kvtest::Programmordnertest {
public:
    void SetUp() override
    {
        kv::Prog() = kv::Programmzustand{};
        kv::UhrStellen(QDateTime(QDate(2024, 3, 6), QTime(10, 15)));
        for (const QString& name : kv::documentFolderNames())
            QDir(kv::programFolder() + QLatin1Char('/') + name).removeRecursively();
        datenbanksatzAnlegen(true);

        kv::Fenster() = kv::Fensterdienste{};
        kv::frmMain::FensterdiensteAnmelden();
        kv::Fenster().ProgrammBeenden = [this] { ++programmBeendet; };
        kv::Fenster().WartefensterLaden = &kv::frmMaskeAufbauen::Laden;
        kv::Fenster().WartefensterEntladen = &kv::frmMaskeAufbauen::Entladen;
        kv::HauptfensterAnmelden(&kv::frmMain::Laden, &kv::frmMain::Entladen);
        auto& p = kv::PlanFenster();
        gespeichert = p;
        p.AdressSuche = [this](const QString& wort) { suchwoerter << wort; };
        p.Reservierung = [this](const kv::ReservierungsAufruf& a) { aufrufe << a; };
        p.ProgrammVorhanden = [this](const QString& name) { return !fehlendeProgramme.contains(name); };
        antworten = std::make_unique<TestAnswers>();
    }

    void TearDown() override
    {
        // A test that let the program end (subAnwendungBeenden, the update
        // tool's start) called QCoreApplication::exit() while no event loop
        // ran: Qt keeps that as a "quit now" flag of the thread, and every
        // later nested loop (a context menu's exec(), a modal dialog) would
        // return at once. Running the application's loop once clears it.
        if (kv::Prog().Programmende) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
            QCoreApplication::exec();
        }
        kv::Prog().HauptfensterNeuLaden = true;
        kv::frmMain::Entladen();
        kv::frmMaskeAufbauen::Entladen();
        kv::HauptfensterAnmelden({}, {});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        antworten.reset();
        kv::PlanFenster() = gespeichert;
        kv::Fenster() = kv::Fensterdienste{};
        kv::UhrStellen(QDateTime());
        kv::Prog() = kv::Programmzustand{};
        datenbanksatzSchliessen();
    }

    // Nine rooms, 35 days, ten rows of 300 twips; in the working database
    // and in the sample database (the working database of sample mode).
    void betriebsbereit()
    {
        for (kv::db::Database* d : {lokal.get(), beispiel.get()}) {
            zeile(*d, QStringLiteral("Farben"),
                  {QStringLiteral("9399613"), QStringLiteral("16742405"), QStringLiteral("16762112")});
            d->execute(QStringLiteral("DELETE FROM tbZimmernummern"));
            for (int i = 1; i <= 10; ++i)
                d->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, PreisDefault, "
                                          "AnzahlGästeDefault) VALUES (?, ?, ?, ?)"),
                           {i, i <= 9 ? QString::number(100 + i) : QStringLiteral("Warteposition"), 40 + i, 2});
        }
        zeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("9")});
        zeile(*beispiel, QStringLiteral("ZeitDarstellung"), {QStringLiteral("35"), QStringLiteral("2")});
        zeile(*beispiel, QStringLiteral("Räumlichkeiten"),
              {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("300")});
    }

    kv::frmMain* laden()
    {
        kv::frmMain::Laden();
        return kv::frmMain::Instanz();
    }

    QString startup(const QString& name)
    {
        return kv::GetSetting(QString::fromLatin1(kv::kSettingsApp), QString::fromLatin1(kv::kStartupSection), name);
    }

    std::unique_ptr<TestAnswers> antworten;
    kv::Planfenster gespeichert;
    QStringList suchwoerter;
    QStringList fehlendeProgramme;
    QList<kv::ReservierungsAufruf> aufrufe;
    int programmBeendet = 0;
};
