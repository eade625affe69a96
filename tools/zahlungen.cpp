// kv-zahlungen LINKDATENBANK RESERVIERUNGEN [RESERVIERUNG]
//
// Opens the payment dialog "Zahlungen und Rechnungen" on a working database
// (the link database of a program folder or the sample database, opened with the settings store's
// database password) the way its openers hand over: the reservation list
// ("17" or "17,23,40" for a block booking), a new payment, no payment
// preselected, and the reservation whose room is preselected (the first of
// the list unless given). A driver for using and looking at the window on a
// desktop until every opener exists.
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "invoices/frmZahlung.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: kv-zahlungen LINKDATENBANK RESERVIERUNGEN [RESERVIERUNG]\n");
        return 2;
    }
    kv::setDefaultCaption(QStringLiteral("Kalvora"));
    kv::PlanFenster().Zahlung = &kv::ZahlungsdialogZeigen;
    try {
        auto& p = kv::Prog();
        // A link database, or the sample database (a full copy of the tables).
        const QString datei = QString::fromLocal8Bit(argv[1]);
        auto& ws = kv::db::Workspace::instance();
        try {
            p.DBBelegung = ws.openLinkDatabase(datei, kv::databasePassword());
        } catch (const kv::db::DbError&) {
            p.DBBelegung = ws.openDatabase(datei, kv::databasePassword());
        }
        p.PfadBeispielDB = QFileInfo(datei).dir().filePath(QStringLiteral("Beispiel.mdb"));
        p.Programmtitel = QStringLiteral("Kalvora");
        const QString liste = QString::fromLocal8Bit(argv[2]);
        p.ZahlungBezugsfeld = QStringLiteral("IDBelegung");
        p.ZahlungBelegungsListe = liste;
        p.ZahlungNeuAnlegen = true;
        p.ZahlungVorgabeID = 0;
        const qint32 zimmer =
            argc == 4 ? QString::fromLocal8Bit(argv[3]).toInt() : liste.section(QLatin1Char(','), 0, 0).toInt();
        kv::PlanFenster().Zahlung(kv::ZahlungAufruf{zimmer, std::nullopt});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    kv::Prog().DBBelegung.reset();
    kv::db::Workspace::instance().closeAll();
    return 0;
}
