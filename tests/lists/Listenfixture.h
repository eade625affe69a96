#pragma once
// One database set for the suite as the working database, a fixed clock
// (Monday 10 March 2025), the display table's two rows, rooms, and recorders
// in place of the plan's redraw and headings.
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "common/Uhr.h"
#include "lists/frmSuchen.h"
#include "platform/db/Database.h"
#include "tests/support/Suitedatenbank.h"
#include "tests/support/TestAnswers.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kvtest {

class Listenfixture : public Suitedatenbank {
protected:
    static QDate heute() { return QDate(2025, 3, 10); }

    void SetUp() override
    {
        ArbeitsdatenbankOeffnen();
        for (const char* t : {"DELETE FROM Address", "DELETE FROM tblBelegung", "DELETE FROM tblParameter",
                              "DELETE FROM TblHilfeDarstellung", "DELETE FROM tbZimmernummern",
                              "DELETE FROM tbBelegArten", "DELETE FROM tbZusätze",
                              "DELETE FROM tbRePosten", "DELETE FROM tbRechnungen_zu_Posten"})
            db().execute(QString::fromUtf8(t));
        db().execute(QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) VALUES (0, 'Nein')"));
        db().execute(QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) VALUES (1, 'Ja')"));
        for (int i = 1; i <= 4; ++i)
            zimmer(i, QString::number(100 + i));
        db().execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (1, 'Meier')"));
        kv::UhrStellen(QDateTime(heute(), QTime(9, 30)));
        gesichertFenster = kv::Fenster();
        kv::Fenster().PlanAktualisieren = [this] { ++planNeu; };
        kv::Fenster().ZimmerUeberschrift = [] { return QStringLiteral("Zimmer"); };
        kv::Fenster().BelegungsartUeberschrift = [] { return QStringLiteral("Reserviert von:"); };
        antworten = std::make_unique<TestAnswers>();
    }

    void TearDown() override
    {
        antworten.reset();
        kv::Fenster() = gesichertFenster;
        kv::UhrStellen(QDateTime());
    }

    kv::db::Database& db() { return *kv::Prog().DBBelegung; }

    void zimmer(int nummer, const QString& name, QVariant zusatz1 = {})
    {
        db().execute(QStringLiteral("DELETE FROM tbZimmernummern WHERE Zimmernummer = ?"), {nummer});
        db().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, Zusatz1) VALUES (?, ?, ?)"),
                     {nummer, name, zusatz1});
    }

    qint32 adresse(const QString& nachname, const QString& vorname = QStringLiteral("Anna"))
    {
        db().execute(QStringLiteral("INSERT INTO Address (LastName, FirstName) VALUES (?, ?)"), {nachname, vorname});
        return qint32(db().lastInsertId());
    }

    // A reservation of the guest in a room from von to bis.
    qint32 reservierung(qint32 gast, const QDate& von, const QDate& bis, int zimmer = 1, QVariant art = 1)
    {
        db().execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Belegungsart, Kürzel, "
                                    "AnzahlGäste, Preis, PreisProNacht, AnzahlÜbernachtungen) "
                                    "VALUES (?, ?, ?, ?, ?, ?, 2, 240.5, 120.25, ?)"),
                     {zimmer, von, bis, gast, art, QStringLiteral("K%1").arg(++m_kuerzel), int(von.daysTo(bis))});
        return qint32(db().lastInsertId());
    }

    QVariant feld(const QString& satz, int k)
    {
        return db().scalar(QStringLiteral("SELECT F%1 FROM tblParameter WHERE Satz = ?").arg(k), {satz});
    }

    // A loaded window (not shown).
    std::unique_ptr<kv::frmSuchen> laden()
    {
        auto f = std::make_unique<kv::frmSuchen>();
        f->Form_Load();
        return f;
    }

    // A loaded window as the user gets it: its first screen drawn and the
    // check of the "Abg." marks that follows it done.
    std::unique_ptr<kv::frmSuchen> oeffnen()
    {
        auto f = laden();
        ersterBildschirm(*f);
        return f;
    }
    static void ersterBildschirm(kv::frmSuchen& f)
    {
        f.MSFlexSuchen->grab();
        for (int i = 0; i < 10000 && f.adoLokal->MarkenpruefungFaellig(); ++i)
            QCoreApplication::processEvents();
    }

    // Types the text into column k of the filter row key by key, as the
    // grid hands keys over, then Enter (unless told not to).
    static void filterTippen(kv::frmSuchen& f, int k, const QString& text, bool enter = true)
    {
        f.MSFlexSuchen->setZelle(f.MSFlexSuchen->Row(), k);
        for (const QChar c : text) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(f.MSFlexSuchen, &e);
        }
        if (enter) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(f.MSFlexSuchen, &e);
        }
    }

    // The texts of a grid column from row 2 on.
    static QStringList spalte(const kv::frmSuchen& f, int k)
    {
        QStringList out;
        for (int r = 2; r < f.MSFlexSuchen->Rows(); ++r)
            out << f.MSFlexSuchen->TextMatrix(r, k);
        return out;
    }

    kv::Fensterdienste gesichertFenster;
    std::unique_ptr<TestAnswers> antworten;
    int planNeu = 0;

private:
    int m_kuerzel = 0;
};

} // namespace kvtest
