#pragma once
// Webkurier's main window: the two run buttons, the progress bar, the
// browser that shows the start page, and the menus of the settings dialogs,
// the information pages, help, manual and first steps.
#include <QMainWindow>
#include <QPointer>
#include <QRect>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QDialog;

namespace kv {

// The progress bar: black from the left edge to the position reached, in
// twips (the box is 3000 twips wide).
class Fortschrittsbalken : public QWidget {
    Q_OBJECT
public:
    explicit Fortschrittsbalken(QWidget* parent = nullptr);
    void setPosition(double twips);
    double position() const { return m_position; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_position = 0;
};

// The browser's place for a window of the given size (all in twips): left
// 360, top 960; wider than 750: the window's width less 870; higher than
// 2000: the window's height less 2000; otherwise the old width or height.
QRect BrowserGeometrie(const QRect& bisher, int fensterBreite, int fensterHoehe);

// Form1: Webkurier's main window ("Webkurier Version 1.2").
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    QPushButton* cmdKhz = nullptr;    // "&Übertragen"
    QPushButton* Command1 = nullptr;  // "&Vorschau"
    QLabel* Label1 = nullptr;
    Fortschrittsbalken* Picture1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;

    QMenu* mnuInternet = nullptr;
    QAction* mnuInternetEinstellungen = nullptr;
    QAction* mnuInternetInfoDateien = nullptr;
    QAction* mnuInternetBeenden = nullptr;
    QMenu* mnuInfo = nullptr;
    QAction* mnuHilfeInfo = nullptr;
    QAction* mnuHandbuch = nullptr;
    QAction* mnuErsteSchritte = nullptr;

    // The start (hidden until it is done); false when the program ends.
    bool Form_Load();
    // The browser's place in twips.
    QRect BrowserTwips() const;
    // The window's size in twips.
    int BreiteTwips() const;
    int HoeheTwips() const;

    // Shows a local file in the browser.
    void Anzeigen(const QString& pfad);
    // Redraws the progress bar at Inet().FortschrittPos.
    void FortschrittZeichnen();

    // The status texts of the last upload.
    QStringList UebertragungsVerlauf;

    // Dialogs opened from here, closed with the window.
    void DialogMerken(QDialog* d);

public slots:
    void cmdKhz_Click();    // writes the pages and uploads them
    void Command1_Click();  // writes the pages and shows them (preview)
    void Form_Activate();
    void Form_Resize();
    void Form_Unload();
    void mnuInternetEinstellungen_Click();
    void mnuInternetInfoDateien_Click();
    void mnuInternetBeenden_Click();
    void mnuHilfeInfo_Click();
    void mnuHandbuch_Click();
    void mnuErsteSchritte_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The page build and publish run (preview or upload).
    void SeitenErstellen(bool Vorschau);
    // Disables what needs the database (it could not be opened).
    void OhneDatenbank();

    QWidget* m_flaeche = nullptr;
    QList<QPointer<QDialog>> m_dialoge;
    bool m_entladen = false;
};

} // namespace kv
