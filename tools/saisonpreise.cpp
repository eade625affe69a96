// kv-saisonpreise LINKDATENBANK ZIMMERNUMMER
//
// Opens the season prices dialog of one room on a working database (the
// link database of a program folder, opened with the settings store's
// database password), the way the settings dialog's "Saisonpreise" button
// opens it: PreisZimmerNummer set before loading, lbZimmer after. A driver
// for looking at the dialog on a desktop until that button exists.
#include "common/Programm.h"
#include "masterdata/frmSaisonpreise.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kv-saisonpreise LINKDATENBANK ZIMMERNUMMER\n");
        return 2;
    }
    kv::setDefaultCaption(QStringLiteral("Kalvora"));
    try {
        auto& p = kv::Prog();
        p.DBBelegung = kv::db::Workspace::instance().openLinkDatabase(QString::fromLocal8Bit(argv[1]),
                                                                      kv::databasePassword());
        p.Programmtitel = QStringLiteral("Kalvora");
        p.PreisZimmerNummer = QString::fromLocal8Bit(argv[2]).toInt();
        const QString nummer = p.DBBelegung
                                   ->scalar(QStringLiteral("SELECT NeueNummer FROM tbZimmernummern "
                                                           "WHERE Zimmernummer = ?"),
                                            {p.PreisZimmerNummer})
                                   .toString();
        kv::frmSaisonpreise dlg;
        dlg.lbZimmer->setText(QStringLiteral("Preise für Zimmer '") + nummer + QStringLiteral("'"));
        kv::ShowModal(dlg);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    kv::Prog().DBBelegung.reset();
    kv::db::Workspace::instance().closeAll();
    return 0;
}
