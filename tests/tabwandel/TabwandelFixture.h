/*
 * Gives each test a fresh database set and a clean tool: SetUp builds the files, drops the handles
 * left from that, resets the tool's global state, log and step list, and only then reads the paths
 * again. The helpers open the central, link or any other file on demand and return references, so
 * tests can look at a file after the tool has worked on it.
 */
#pragma once
// The companions' database set with "BeispielPfad" and "LokalDB" stored
// (with "Pfad" and "Zentral" the four settings values the update tool
// reads), the tool's paths read, and its printer a PDF file.
#include "tests/support/Begleitprogrammtest.h"
#include "tests/support/TestAnswers.h"

#include "platform/Settings.h"
#include "tabwandel/Tabwandel.h"
#include "tabwandel/Updatelauf.h"
#include "tabwandel/clsTabFelder.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kvtest {

class TabwandelFixture : public Begleitprogrammtest {
protected:
    void SetUp() override
    {
        begleitprogrammEinrichten(true, QStringLiteral("LokalDB"), kv::tabwandel::TabwandelBeenden());
        lokal.reset();
        beispiel.reset();
        // The state is replaced before the paths are read, as the paths are kept in it and would
        // otherwise be wiped.
        kv::tabwandel::Tw() = kv::tabwandel::Zustand{};
        kv::tabwandel::PfadeLesen(0);
        kv::tabwandel::Fortschritt().leeren();
        kv::tabwandel::Schrittliste().clear();
        kv::tabwandel::EigeneSchrittliste() = true;
        kv::tabwandel::Aufrufe().clear();
        kv::tabwandel::clsTabFelder::Haken() = nullptr;
        pdf = druckordner.filePath(QStringLiteral("kontrolle.pdf"));
        QFile::remove(pdf);
        kv::tabwandel::Standarddrucker() = [this]() -> std::unique_ptr<QPrinter> {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        };
    }
    void TearDown() override
    {
        kv::tabwandel::Schrittliste().clear();
        kv::tabwandel::clsTabFelder::Haken() = nullptr;
        Begleitprogrammtest::TearDown();
    }

    static kv::db::Database& datei(const QString& pfad)
    {
        // This one static handle keeps the returned reference alive. The next call replaces it,
        // whatever the path, so fetch the reference anew after opening another file.
        static kv::db::DatabasePtr offen;
        offen = kv::db::Workspace::instance().openDatabase(pfad, kv::databasePassword());
        return *offen;
    }
    kv::db::Database& zentral() { return datei(pfade.central); }
    kv::db::Database& link()
    {
        static kv::db::DatabasePtr offen;
        offen = kv::db::Workspace::instance().openLinkDatabase(pfade.link, kv::databasePassword());
        return *offen;
    }

    // The log as lines, without the empty first one.
    static QStringList logzeilen()
    {
        QStringList z = kv::tabwandel::Fortschritt().text().split(QStringLiteral("\r\n"));
        if (!z.isEmpty() && z.front().isEmpty())
            z.removeFirst();
        return z;
    }

    // Pages of the printed PDF file.
    int pdfSeiten() const
    {
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        const QString inhalt = QString::fromLatin1(f.readAll());
        // The lookahead skips "/Type /Pages", the node of the page tree, which would otherwise
        // count as a page.
        return int(inhalt.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
    }

    QTemporaryDir druckordner;
    QString pdf;
};

} // namespace kvtest
