#include "plan/frmMain.h"

#include "common/Programm.h"
#include "common/Start.h"
#include "common/frmMaskeAufbauen.h"

#include <QCloseEvent>
#include <QPointer>

namespace kv {

namespace {
QPointer<frmMain>& instanz()
{
    static QPointer<frmMain> p;
    return p;
}
} // namespace

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    resize(1024, 700);
}

frmMain::~frmMain()
{
    Form_Unload();
}

frmMain* frmMain::Instanz()
{
    return instanz();
}

void frmMain::Laden()
{
    if (instanz())
        return;
    instanz() = new frmMain();
    instanz()->Form_Load();
}

void frmMain::Entladen()
{
    if (frmMain* f = instanz()) {
        f->Form_Unload();
        f->hide();
        f->deleteLater();
    }
}

void frmMain::TitelSetzen(const QString& Titel)
{
    if (frmMain* f = instanz())
        f->setWindowTitle((Titel.isEmpty() ? QStringLiteral("Kalvora") : Titel) + QStringLiteral(" Version 3.62"));
}

void frmMain::Form_Load()
{
    auto& p = Prog();
    p.HauptfensterNeuLaden = false;
    p.HauptfensterGeladen = true;
    TitelSetzen(p.Programmtitel);
    show();
    if (p.MaskeImAufbau)
        frmMaskeAufbauen::Entladen();
}

void frmMain::Form_Unload()
{
    if (m_entladen)
        return;
    m_entladen = true;
    if (instanz() == this)
        instanz() = nullptr;
    auto& p = Prog();
    p.HauptfensterGeladen = false;
    if (!p.HauptfensterNeuLaden)
        ProgrammBeenden();
}

void frmMain::closeEvent(QCloseEvent* ev)
{
    Form_Unload();
    ev->accept();
    deleteLater();
}

} // namespace kv
