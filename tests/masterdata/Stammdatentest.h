#pragma once
// A fresh database set with the link database as the working connection,
// a program title, a fixed clock and a scripted answerer.
#include "common/Programm.h"
#include "common/Uhr.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "tests/support/Datenbankvorlage.h"
#include "tests/support/TestAnswers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class Stammdatentest : public ::testing::Test {
public:
    void SetUp() override
    {
        kv::Prog() = kv::Programmzustand{};
        kv::UhrStellen(QDateTime(QDate(2027, 3, 10), QTime(9, 0)));
        pfade = kvtest::leererDatenbanksatz(kv::programFolder(), kv::databasePassword());
        lokal = kv::db::Workspace::instance().openLinkDatabase(pfade.link, kv::databasePassword());
        kv::Prog().DBBelegung = lokal;
        kv::Prog().Programmtitel = QStringLiteral("Pension Testhaus");
        antworten = std::make_unique<TestAnswers>();
    }

    void TearDown() override
    {
        antworten.reset();
        kv::UhrStellen(QDateTime());
        kv::Prog() = kv::Programmzustand{};
        lokal.reset();
        kv::db::Workspace::instance().closeAll();
    }

    qint64 zahl(const QString& sql) { return lokal->scalar(sql).toLongLong(); }

    // Leaving a field for another control of the window.
    static void verlassen(QWidget* feld)
    {
        QFocusEvent aus(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(feld, &aus);
    }

    // The last prompt shown.
    const kv::ScriptedAnswerer::Shown& letzte() const { return antworten->shown().constLast(); }

    // After a save against the loaded row: saved without a word (meldung
    // empty), or refused with one message that begins with meldung and the
    // window's input still unsaved. vorher: the messages shown before.
    template <class Fenster>
    void GespeichertOderAbgewiesen(Fenster& f, qsizetype vorher, const char* meldung) const
    {
        if (*meldung == 0) {
            EXPECT_EQ(antworten->shown().size(), vorher);
            EXPECT_FALSE(f.Ungespeichert());
            return;
        }
        ASSERT_EQ(antworten->shown().size(), vorher + 1);
        EXPECT_TRUE(letzte().text.startsWith(QString::fromUtf8(meldung))) << letzte().text.toStdString();
        EXPECT_TRUE(f.Ungespeichert());
    }

    kv::schema::DatabaseSetPaths pfade;
    kv::db::DatabasePtr lokal;
    std::unique_ptr<TestAnswers> antworten;
};
