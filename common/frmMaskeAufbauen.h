#pragma once
// The wait form: shown while the main window loads; its loading loads the
// main window, which unloads it when it has finished.
#include <QLabel>
#include <QWidget>

namespace kv {

class frmMaskeAufbauen : public QWidget {
    Q_OBJECT
public:
    // Loads the form (its Form_Load runs) unless it is loaded already.
    static void Laden();
    // Unloads the form when it is loaded.
    static void Entladen();
    static frmMaskeAufbauen* Instanz();

    ~frmMaskeAufbauen() override;

private slots:
    void Form_Load();
    void Form_Unload();

private:
    frmMaskeAufbauen();
    QLabel* lblText = nullptr;
    bool m_entladen = false;
};

} // namespace kv
