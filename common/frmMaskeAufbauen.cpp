#include "common/frmMaskeAufbauen.h"
#include "common/Werkzeuge.h"

#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Start.h"
#include "common/Startumgebung.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace kv {

namespace {
QPointer<frmMaskeAufbauen>& maskeInstanz()
{
    static QPointer<frmMaskeAufbauen> p;
    return p;
}
} // namespace

frmMaskeAufbauen::frmMaskeAufbauen()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("Daten laden"));
    lblText = new QLabel(QStringLiteral("Bitte haben Sie etwas Geduld. Die Daten werden gelesen."), this);
    lblText->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(lblText);
    setFixedSize(sizeHint().expandedTo(QSize(360, 90)));
}

frmMaskeAufbauen::~frmMaskeAufbauen()
{
    Form_Unload();
}

frmMaskeAufbauen* frmMaskeAufbauen::Instanz()
{
    return maskeInstanz();
}

void frmMaskeAufbauen::Laden()
{
    if (maskeInstanz())
        return;
    maskeInstanz() = new frmMaskeAufbauen();
    maskeInstanz()->Form_Load();
}

void frmMaskeAufbauen::Entladen()
{
    if (frmMaskeAufbauen* f = maskeInstanz()) {
        maskeInstanz() = nullptr;
        f->Form_Unload();
        f->hide();
        f->deleteLater();
    }
}

void frmMaskeAufbauen::Form_Load()
{
    auto& p = Prog();
    p.MaskeImAufbau = true;
    setWindowTitle(QStringLiteral("Initialisierung"));
    show();
    QApplication::processEvents();
    try {
        if (p.HauptfensterGeladen) {
            // A reload: the main window goes and comes back in this process.
            p.HauptfensterNeuLaden = true;
            HauptfensterEntladen();
        }
        HauptfensterLaden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    if (!p.HauptfensterGeladen) {
        // The main window did not load: never leave this form alone on
        // screen. The data paths dialog, when the loader opened it, is the
        // window the user goes on with; otherwise the program ends.
        Entladen();
        if (!p.DatenbankMaskeGeladen) {
            if (Fenster().ProgrammBeenden)
                Fenster().ProgrammBeenden();
            else
                ProgrammBeenden();
        }
    }
}

void frmMaskeAufbauen::Form_Unload()
{
    if (m_entladen)
        return;
    m_entladen = true;
    Prog().MaskeImAufbau = false;
}

} // namespace kv
