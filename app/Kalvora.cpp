// Kalvora: the main program. Its instance comes from its own file name.
#include "common/Start.h"
#include "plan/frmMain.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program ends when the main window unloads or the start road ends
    // it, not when a dialog happens to be the last window.
    app.setQuitOnLastWindowClosed(false);
    kv::HauptfensterAnmelden(&kv::frmMain::Laden, &kv::frmMain::Entladen);
    const QString name = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "Kalvora")).fileName();
    if (!kv::Main(name))
        return 0;
    return app.exec();
}
