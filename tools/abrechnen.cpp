// kv-abrechnen DATENBANK BELEG [RESERVIERUNG]
//
// Opens the settle dialog "Abrechnen" for a stored invoice on a working
// database (the link database of a program folder or the sample database,
// opened with the settings store's database password) the way the invoice
// editor's pay button hands over: the invoice, its reservation (the first of
// its lines unless given) and no printed total. "&Teilzahlung" opens the
// real payment dialog. A driver for using and looking at the window on a
// desktop until the invoice editor's pay button exists.
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "invoices/clsRechnungAbrechnen.h"
#include "invoices/frmAbrechnen.h"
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
        std::fprintf(stderr, "usage: kv-abrechnen DATENBANK BELEG [RESERVIERUNG]\n");
        return 2;
    }
    kv::setDefaultCaption(QStringLiteral("Kalvora"));
    kv::PlanFenster().Zahlung = &kv::ZahlungsdialogZeigen;
    try {
        auto& p = kv::Prog();
        const QString datei = QString::fromLocal8Bit(argv[1]);
        auto& ws = kv::db::Workspace::instance();
        try {
            p.DBBelegung = ws.openLinkDatabase(datei, kv::databasePassword());
        } catch (const kv::db::DbError&) {
            p.DBBelegung = ws.openDatabase(datei, kv::databasePassword());
        }
        p.PfadBeispielDB = QFileInfo(datei).dir().filePath(QStringLiteral("Beispiel.mdb"));
        p.Programmtitel = QStringLiteral("Kalvora");
        kv::AbrechnenAufruf aufruf;
        aufruf.idRechnung = QString::fromLocal8Bit(argv[2]).toInt();
        if (argc == 4) {
            aufruf.IDBelegung = QString::fromLocal8Bit(argv[3]).toInt();
        } else {
            kv::clsRechnungAbrechnen a;
            aufruf.IDBelegung = a.AlleIDBelegungenEinerRechnung(aufruf.idRechnung).section(u',', 0, 0).toInt();
        }
        kv::frmAbrechnen::Zeigen(aufruf);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    kv::Prog().DBBelegung.reset();
    kv::db::Workspace::instance().closeAll();
    return 0;
}
