/*
 * Supplies the building blocks from which Webkurier's dialogs are assembled. DialogEinrichten
 * prepares the frame, and a Dialogbau bound to the same dialog then adds named controls as its
 * children, so Qt deletes them with it. A colour swatch carries its own value: Einfaerben stores
 * it on the label and SwatchFarbe reads it back, with no separate variable to keep in step. The
 * remaining functions turn exceptions from the colour dialog or from opening a page into message
 * boxes.
 */
#include "webkurier/Dialogbau.h"

#include "common/Werkzeuge.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "webkurier/Webkurier.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv {

void DialogEinrichten(QDialog& dialog, const char* name, const QString& titel, int breite, int hoehe)
{
    dialog.setObjectName(QLatin1String(name));
    dialog.setWindowTitle(titel);
    // This replaces the whole set of window flags, so a button not listed here, such as maximise,
    // is not requested.
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint);
    dialog.setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    dialog.setFixedSize(twipsToPixelsX(breite), twipsToPixelsY(hoehe));
}

QLabel* Dialogbau::label(const char* name, const QString& text, const QRect& r, const QString& hilfe) const
{
    auto* l = new QLabel(text, m_dialog);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    if (!hilfe.isEmpty())
        l->setToolTip(hilfe);
    return l;
}

QLineEdit* Dialogbau::feld(const char* name, const QRect& r, const QString& hilfe) const
{
    auto* f = new QLineEdit(m_dialog);
    f->setObjectName(QLatin1String(name));
    f->setGeometry(r);
    if (!hilfe.isEmpty())
        f->setToolTip(hilfe);
    f->installEventFilter(m_dialog);
    return f;
}

QPushButton* Dialogbau::knopf(const char* name, const QString& text, const QRect& r) const
{
    auto* k = new QPushButton(text, m_dialog);
    k->setObjectName(QLatin1String(name));
    k->setGeometry(r);
    // Push buttons in a QDialog are auto-default from the start; without this, Enter in a text
    // field could press one of them.
    k->setAutoDefault(false);
    return k;
}

void Einfaerben(QLabel* swatch, std::uint32_t bgr)
{
    // The property keeps the full value while the palette below gets only the lower 24 bits, so
    // reading it back returns exactly what was passed in.
    swatch->setProperty("farbe", qulonglong(bgr));
    swatch->setAutoFillBackground(true);
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, colorFromBgr(bgr & 0xFFFFFF));
    swatch->setPalette(p);
}

std::uint32_t SwatchFarbe(const QLabel* swatch)
{
    // A label that was never coloured has no such property and yields 0.
    return std::uint32_t(swatch->property("farbe").toULongLong());
}

std::optional<std::uint32_t> FarbeWaehlen(std::uint32_t& letzteWahl)
{
    try {
        // Cancelling leaves letzteWahl unchanged, so the next call starts from the same colour
        // again.
        const std::optional<std::uint32_t> farbe = ColourDialog(letzteWahl);
        if (farbe)
            letzteWahl = *farbe;
        return farbe;
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e));
        return std::nullopt;
    }
}

QString Bilddateifilter()
{
    return QStringLiteral(
        "GIF (*.gif;*.GIF)|*.gif;*.GIF|JPEG (*.jpg;*.JPG;*.jpeg;*.JPEG)|*.jpg;*.JPG;*.jpeg;*.JPEG");
}

void WebkurierSeiteZeigen(const QString& datei)
{
    try {
        WebkurierDokumentOeffnen()(WebkurierDatei(datei));
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e));
    }
}

} // namespace kv
