// kv-parameter PROGRAMMORDNER [REGISTER] [--bilder ORDNER]
//
// Opens the settings dialog on the databases of a program folder the way
// its opener does: the sample database Beispiel.mdb of the folder as the
// working connection (sample mode) and as the workstation store, the dialog
// loaded and shown modally on the tab REGISTER (0 .. 4, default 0). With
// --bilder the dialog is shown without waiting, each tab is selected in turn
// and saved as ORDNER/frmParameter-<n>.png, then the dialog closes. A driver
// for using and looking at the dialog on a desktop until the plan's menu
// opens it.
#include "common/Programm.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "settings/frmParameter.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kv-parameter PROGRAMMORDNER [REGISTER] [--bilder ORDNER]\n");
        return 2;
    }
    qputenv("KALVORA_HOME", QByteArray(argv[1]));
    QApplication app(argc, argv);
    int tab = 0;
    QString bilder;
    for (int i = 2; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--bilder" && i + 1 < argc)
            bilder = QString::fromLocal8Bit(argv[++i]);
        else
            tab = QByteArray(argv[i]).toInt();
    }
    kv::setDefaultCaption(QStringLiteral("Kalvora"));
    try {
        auto& p = kv::Prog();
        p.Beispielmodus = true;
        p.PfadBeispielDB = kv::programFolder() + QStringLiteral("/") + p.DBNameBeispiel;
        p.DBBelegung = kv::db::Workspace::instance().openDatabase(p.PfadBeispielDB, kv::databasePassword());
        p.DBBeispiel = p.DBBelegung;
        p.Programmtitel = QStringLiteral("Kalvora");
        p.AnzahlZimmer = p.DBBelegung->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Räumlichkeiten'"))
                             .toInt();
        p.ParameterRegister = tab;
        if (bilder.isEmpty()) {
            kv::frmParameter::Zeigen();
        } else {
            QDir().mkpath(bilder);
            kv::frmParameter f;
            f.Form_Load();
            f.show();
            for (int t = 0; t < 5; ++t) {
                f.cmdUebernehmen->setEnabled(false);
                f.tabParameter->setCurrentIndex(t);
                for (int i = 0; i < 5; ++i)
                    QApplication::processEvents();
                f.grab().save(QDir(bilder).filePath(QStringLiteral("frmParameter-%1.png").arg(t)));
            }
            f.cmdUebernehmen->setEnabled(false);
            f.close();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    kv::Prog().DBBelegung.reset();
    kv::Prog().DBBeispiel.reset();
    kv::db::Workspace::instance().closeAll();
    return 0;
}
