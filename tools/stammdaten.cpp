// kv-stammdaten LINKDATENBANK mwst|artikel
//
// Opens the VAT rate editor or the article editor on a working database (the
// link database of a program folder, opened with the settings store's
// database password) the way their openers do: through the window services
// the settings dialog's "Ändern" and the invoice editor's article button
// call, the article editor with ArtikelVorgabeID set to 0 first. A driver
// for using and looking at both windows on a desktop until those openers
// exist.
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "masterdata/frmArtikel.h"
#include "masterdata/frmMwSt.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool mwst = argc == 3 && std::strcmp(argv[2], "mwst") == 0;
    const bool artikel = argc == 3 && std::strcmp(argv[2], "artikel") == 0;
    if (!mwst && !artikel) {
        std::fprintf(stderr, "usage: kv-stammdaten LINKDATENBANK mwst|artikel\n");
        return 2;
    }
    kv::setDefaultCaption(QStringLiteral("Kalvora"));
    kv::Fenster().MwStSaetzeZeigen = &kv::frmMwSt::Zeigen;
    kv::Fenster().ArtikelZeigen = &kv::frmArtikel::Zeigen;
    try {
        auto& p = kv::Prog();
        p.DBBelegung = kv::db::Workspace::instance().openLinkDatabase(QString::fromLocal8Bit(argv[1]),
                                                                      kv::databasePassword());
        p.Programmtitel = QStringLiteral("Kalvora");
        if (mwst) {
            kv::rufe(kv::Fenster().MwStSaetzeZeigen);
        } else {
            p.ArtikelVorgabeID = 0;
            kv::rufe(kv::Fenster().ArtikelZeigen);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    kv::Prog().DBBelegung.reset();
    kv::db::Workspace::instance().closeAll();
    return 0;
}
