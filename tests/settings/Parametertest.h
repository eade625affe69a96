#pragma once
// A fresh database set for the settings dialog: the link database as the
// working connection, the sample database of the program folder as the
// workstation store, a program title, a fixed screen size and a scripted
// answerer. Rows the dialog reads on opening are written by the tests.
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "settings/Parameterdaten.h"
#include "settings/frmParameter.h"
#include "tests/support/Datenbankvorlage.h"
#include "tests/support/TestAnswers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

class Parametertest : public ::testing::Test {
public:
    void SetUp() override
    {
        kv::Prog() = kv::Programmzustand{};
        QDir().mkpath(kv::programFolder());
        QFile::remove(kv::programFolder() + QStringLiteral("/Gruppler"));
        pfade = kvtest::leererDatenbanksatz(kv::programFolder(), kv::databasePassword());
        lokal = kv::db::Workspace::instance().openLinkDatabase(pfade.link, kv::databasePassword());
        arbeitsplatz = kv::db::Workspace::instance().openDatabase(pfade.sample, kv::databasePassword());
        kv::Prog().DBBelegung = lokal;
        kv::Prog().Programmtitel = QStringLiteral("Pension Testhaus");
        kv::Prog().AnzahlZimmer = 12;
        kv::BildschirmgroesseVorgeben(QSizeF(15360, 11520));
        kvtest::parameterZeile(*lokal, QStringLiteral("Währung"), {QStringLiteral("EUR")});
        kvtest::parameterZeile(*lokal, QStringLiteral("Belegungsarten"),
                               {QStringLiteral("Nicht belegt"), QStringLiteral("Einzel"), QStringLiteral("Doppel")});
        for (int i = 1; i <= 13; ++i)
            lokal->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (?, ?)"),
                           {i, i == 13 ? QStringLiteral("Vorläufig") : QString::number(i)});
        antworten = std::make_unique<TestAnswers>();
    }

    void TearDown() override
    {
        dialog.reset();
        antworten.reset();
        kv::Fenster() = kv::Fensterdienste{};
        kv::BildschirmgroesseVorgeben(std::nullopt);
        kv::Prog() = kv::Programmzustand{};
        lokal.reset();
        arbeitsplatz.reset();
        kv::db::Workspace::instance().closeAll();
    }

    // Opens the dialog as its callers do, on the preset tab.
    kv::frmParameter& oeffnen(int tab = 0)
    {
        kv::Prog().ParameterRegister = tab;
        dialog = std::make_unique<kv::frmParameter>();
        dialog->Form_Load();
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }

    // A click of the mouse button on a control (press, then release).
    static void klick(QWidget* w, Qt::MouseButton taste = Qt::LeftButton)
    {
        // Near the left edge: on an option button's indicator.
        const QPointF mitte(8, w->height() / 2.0);
        const QPointF global = w->mapToGlobal(mitte);
        QMouseEvent druck(QEvent::MouseButtonPress, mitte, global, taste, taste, Qt::NoModifier);
        QApplication::sendEvent(w, &druck);
        QMouseEvent los(QEvent::MouseButtonRelease, mitte, global, taste, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &los);
    }

    // The mouse moving over a control, no button pressed.
    static void ueber(QWidget* w)
    {
        const QPointF punkt(1, 1);
        QMouseEvent e(QEvent::MouseMove, punkt, w->mapToGlobal(punkt), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    QString text(const QString& sql, const kv::db::Params& p = {}) { return lokal->scalar(sql, p).toString(); }

    kv::schema::DatabaseSetPaths pfade;
    kv::db::DatabasePtr lokal;
    kv::db::DatabasePtr arbeitsplatz;
    std::unique_ptr<TestAnswers> antworten;
    std::unique_ptr<kv::frmParameter> dialog;
};
