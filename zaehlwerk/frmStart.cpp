/*
 * Builds the fixed-size start menu and hands each button press on to a modal window or to the
 * program's end. The constructor creates, places and connects the buttons and calls Form_Load
 * last, so the work on the reservation data runs before the menu can be shown. Each evaluation
 * window is created anew when its button is pressed and is gone once it closes, so nothing entered
 * there carries over. Closing by button, Esc or title bar takes one common path.
 */
#include "zaehlwerk/frmStart.h"

#include "common/Ausgangsbild.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "zaehlwerk/Zaehlwerk.h"
#include "zaehlwerk/frmAnderes.h"
#include "zaehlwerk/frmRechnungen.h"
#include "zaehlwerk/frmStatistik.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kv {

namespace {

// A button whose caption wraps onto a second line when it is wider than the
// button, as the first menu button's long caption does.
class UmbruchKnopf : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Paints in two passes: the style draws the button with its caption emptied, then the caption
    // is drawn on top with word wrap. An icon stays in the option and is still drawn by the style.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton o;
        initStyleOption(&o);
        o.text.clear();
        p.drawControl(QStyle::CE_PushButton, o);
        const QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &o, this).adjusted(4, 0, -4, 0);
        // The disabled colour has to be chosen by hand, because the style no longer draws the
        // text.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    }
};

} // namespace

frmStart::frmStart()
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(QStringLiteral("Kalvora Auswertungen Version 2.9"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixelsX(5415), twipsToPixelsY(3150));

    auto knopf = [this](const char* name, const QString& text, const QRect& r) {
        QPushButton* k = new UmbruchKnopf(text, this);
        k->setObjectName(QString::fromLatin1(name));
        k->setGeometry(r);
        // In a QDialog push buttons are auto-default unless told otherwise, and Enter would then
        // press one of them.
        k->setAutoDefault(false);
        return k;
    };
    cmdBeherbergung = knopf("cmdBeherbergung", QStringLiteral("&Beherbergungsstatistik für das statistische Landesamt"),
                            Twips(600, 360, 4215, 735));
    cmdAnderes = knopf("cmdAnderes", QStringLiteral("&Allgemeine Statistiken"), Twips(600, 1200, 4215, 495));
    cmdRechnungen = knopf("cmdRechnungen", QStringLiteral("&Rechnungen / Zahlungen"), Twips(600, 1800, 4215, 495));
    cmdSchliessen = knopf("cmdSchliessen", QString(), Twips(4050, 2430, 765, 571));
    cmdSchliessen->setIcon(Ausgangsbild());
    cmdSchliessen->setIconSize(QSize(32, 32));
    cmdSchliessen->setToolTip(QStringLiteral("Beenden"));
    setTabOrder(cmdBeherbergung, cmdAnderes);
    setTabOrder(cmdAnderes, cmdRechnungen);
    setTabOrder(cmdRechnungen, cmdSchliessen);

    connect(cmdBeherbergung, &QPushButton::clicked, this, &frmStart::cmdBeherbergung_Click);
    connect(cmdAnderes, &QPushButton::clicked, this, &frmStart::cmdAnderes_Click);
    connect(cmdRechnungen, &QPushButton::clicked, this, &frmStart::cmdRechnungen_Click);
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmStart::cmdSchliessen_Click);

    Form_Load();
}

void frmStart::Form_Load()
{
    BelegungsdatenErgaenzen();
}

void frmStart::BelegungsdatenErgaenzen()
{
    // A database error is reported and ends here; if it left this method, it would abort the
    // constructor and no menu would appear.
    try {
        BelegungsdatenErgaenzenDaten();
    } catch (const db::DbError& e) {
        ZaehlwerkFehler(e.description());
    }
}

void frmStart::cmdBeherbergung_Click()
{
    // The window lives on the stack, so ShowModal must not return before it is closed.
    frmStatistik fenster(this);
    ShowModal(fenster);
}

void frmStart::cmdAnderes_Click()
{
    frmAnderes fenster(this);
    ShowModal(fenster);
}

void frmStart::cmdRechnungen_Click()
{
    frmRechnungen fenster(this);
    ShowModal(fenster);
}

void frmStart::cmdSchliessen_Click()
{
    // ZaehlwerkBeenden() yields a callable; the second pair of parentheses runs it.
    ZaehlwerkBeenden()();
}

// QDialog sends both Esc and the title bar's close button here. The base method is not called, so
// this override does not hide the menu itself.
void frmStart::reject()
{
    cmdSchliessen_Click();
}

} // namespace kv
