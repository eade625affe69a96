// The booking-kind buttons (colour, caption, choice) and the renaming of the
// booking-kind frame and the room header.
#include "plan/frmMain.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/Captions.h"
#include "platform/Colour.h"
#include "platform/Messages.h"

#include <QFontMetrics>
#include <QStyle>

namespace kv {

void frmMain::optBelArt_Click(int Index)
{
    // The colour of the button itself: the plan fills a new stay's start
    // cell with it.
    Programmzustand& P = Prog();
    if (Index < 1 || Index > 8)
        return;
    P.AktuelleBelegungsfarbe = qint32(bgrFromColor(optBelArt[std::size_t(Index)]->palette().color(QPalette::Window)));
    P.AktuelleBelegungsart = Index;
}

void frmMain::fraBelegungsart_MouseDown(int Button)
{
    if (Button == plan::TasteRechts)
        BeschriftungAendern(BelegungsartRahmen);
}

void frmMain::lbZimmerUeberschrift_MouseDown(int Button)
{
    if (Button == plan::TasteRechts)
        BeschriftungAendern(ZimmerUeberschrift);
}

void frmMain::BeschriftungAendern(const Beschriftungsfelder& Felder)
{
    // The settings rows are written before the caption changes: a failed
    // write leaves the caption as it was.
    try {
        const std::optional<QString> text = NeueBezeichnungErfragen();
        if (!text)
            return;
        BeschriftungSpeichern(Felder, *text);
        if (qstrcmp(Felder.Feld, BelegungsartRahmen.Feld) == 0) {
            fraBelegungsart->setTitle(*text);
            Hilfe(fraBelegungsart, BelegungsartHilfetext(*text));
        } else {
            lbZimmerUeberschrift->setText(*text);
            // A caption wider than the room column: the window is built
            // again with the column widened for it.
            if (!CaptionFits(*lbZimmerUeberschrift))
                Neuladen();
        }
    } catch (const UnexpectedPrompt&) {
        // an unanswered prompt in a test run: already recorded as a failure
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmMain::BelegArtKnopfSetzen(int k, qint32 Farbe, const QString& Text, bool Sichtbar)
{
    if (k < 1 || k > 8)
        return;
    QRadioButton* b = optBelArt[std::size_t(k)];
    QPalette pal = b->palette();
    pal.setColor(QPalette::Window, colorFromBgr(std::uint32_t(Farbe) & 0xFFFFFFu));
    pal.setColor(QPalette::Button, colorFromBgr(std::uint32_t(Farbe) & 0xFFFFFFu));
    b->setPalette(pal);
    // The window's font at its size; a long name goes onto two lines (the
    // button is two lines high) rather than into a smaller or narrower font.
    const int platz = m_raster->pixel(0, 0, m_layout.optBelArt[std::size_t(k)].Width, 1).width()
                      - b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b)
                      - b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b) - 4;
    b->setFont(font());
    b->setText(KnopfBeschriftung(Text, QFontMetrics(font()), platz));
    b->setToolTip(Text);
    b->setVisible(Sichtbar);
}

void frmMain::BelegArtKnopfWaehlen(int k)
{
    if (k >= 1 && k <= 8)
        optBelArt[std::size_t(k)]->setChecked(true);
}

} // namespace kv
