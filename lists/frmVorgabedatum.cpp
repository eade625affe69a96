/*
 * Lets the user choose between today and tomorrow as the default day and keeps three things in
 * step: the stored setting, Prog().EssenVorgabeDatum and the checked option. Zeigen builds the
 * dialog, calls Laden to check the stored option and then shows it modally. Each click stores its
 * index at once and takes over whatever index the store returns.
 */
#include "lists/frmVorgabedatum.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "lists/Gaestelisten.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kv {

frmVorgabedatum::frmVorgabedatum(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVorgabedatum"));
    setWindowTitle(QStringLiteral("Vorgabedatum"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    auto* spalte = new QVBoxLayout(this);
    lblText = new QLabel(QStringLiteral("Vorgabedatum für Essenslisten"), this);
    lblText->setObjectName(QStringLiteral("lblText"));
    spalte->addWidget(lblText);
    const QString texte[2] = {QStringLiteral("Heute"), QStringLiteral("Morgen")};
    // The loop index is the button's place in opDatum and also the value stored by a click, so the
    // order of the texts matters: 0 is today, 1 tomorrow.
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(texte[i], this);
        o->setObjectName(QStringLiteral("opDatum_%1").arg(i));
        opDatum[std::size_t(i)] = o;
        spalte->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, i] { opDatum_Click(i); });
    }
    auto* zeile = new QHBoxLayout;
    zeile->addStretch();
    cmdAbbrechen = new QPushButton(QStringLiteral("&Schließen"), this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    zeile->addWidget(cmdAbbrechen);
    spalte->addLayout(zeile);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmVorgabedatum::cmdAbbrechen_Click);
}

void frmVorgabedatum::Laden()
{
    try {
        const int i = VorgabeDatumLesen(Arbeitsdatenbank());
        // Both buttons are blocked because checking one unchecks the other, and each would signal
        // its change.
        const QSignalBlocker b0(opDatum[0]), b1(opDatum[1]);
        opDatum[std::size_t(i)]->setChecked(true);
        Prog().EssenVorgabeDatum = i;
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmVorgabedatum::Zeigen(QWidget* parent)
{
    try {
        frmVorgabedatum d(parent);
        d.Laden();
        ShowModal(d);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmVorgabedatum::opDatum_Click(int Index)
{
    try {
        const int i = VorgabeDatumSetzen(Arbeitsdatenbank(), Index);
        Prog().EssenVorgabeDatum = i;
        // The stored value wins: if 1 is clicked but 0 comes back, option 0 is checked again.
        if (i != Index) {
            const QSignalBlocker b(opDatum[std::size_t(i)]);
            opDatum[std::size_t(i)]->setChecked(true);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmVorgabedatum::cmdAbbrechen_Click()
{
    // Undoes nothing, as a click has already been stored.
    reject();
}

} // namespace kv
