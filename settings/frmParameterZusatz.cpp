// The settings dialog's extra-columns tab ("Zusatzspalten"): the values of
// the plan's two extra columns one at a time: browse, new, save,
// save-and-next, delete while no room uses the value, colour.
#include "settings/frmParameter.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/Zimmer.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "settings/Zimmerdaten.h"

namespace kv {

// Fills the window from one value and keeps in m_zusatzstand what the row and the fields held at
// that moment, for ZusatzSpeichern to hand to the write. The browse handlers switch cmdUebernehmen
// off afterwards, because filling the fields is not an edit by the user.
void frmParameter::ZusatzZeigen(const Zusatzwert& z)
{
    cboSpalten->setCurrentIndex(z.Spalte == 1 ? 0 : 1);
    txtBedeutung->setText(z.Bedeutung);
    txtBeschriftung->setText(z.Beschriftung);
    FarbeSetzen(fldColorZusatz, z.Farbe);
    txtID->setText(QString::number(z.ZusatzFeld));
    // Emptied before the read: if the read throws, no state of an older value is left behind and
    // ZusatzSpeichern passes a null pointer instead.
    m_zusatzstand.reset();
    try {
        // The second half is built from the window, not from z, so that it has the form in which a
        // save would read the fields back.
        m_zusatzstand = Zeilengezeigt{ZusatzstandLesen(Arbeitsdatenbank(), z.ZusatzFeld),
                                      Zusatzfelder(ZusatzwertAusFenster())};
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

Zusatzwert frmParameter::ZusatzwertAusFenster() const
{
    // The key is not filled in here; ZusatzSpeichern takes it from txtID and passes it separately.
    Zusatzwert w;
    w.Bedeutung = txtBedeutung->text();
    w.Beschriftung = txtBeschriftung->text();
    w.Farbe = Farbe(fldColorZusatz);
    // Goes by the ending of the entry's text rather than by its index; an entry that does not end
    // in "ks" counts as column 2.
    w.Spalte = cboSpalten->currentText().endsWith(QLatin1String("ks")) ? 1 : 2;
    return w;
}

void frmParameter::ZusatzFrage()
{
    if (cmdUebernehmen->isEnabled()
        && MsgBox(QStringLiteral("Änderungen speichern?"), MsgButtons::YesNo | MsgIcon::Question) == MsgResult::Yes)
        ZusatzSpeichern();
}

void frmParameter::cmdErster_Click()
{
    ZusatzFrage();
    ErstenZusatzZeigen();
    cmdUebernehmen->setEnabled(false);
}

void frmParameter::cmdLetzter_Click()
{
    try {
        ZusatzFrage();
        const std::vector<Zusatzwert> alle = ZusatzwerteNachSchluessel(Arbeitsdatenbank());
        if (!alle.empty())
            ZusatzZeigen(alle.back());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    cmdUebernehmen->setEnabled(false);
}

void frmParameter::cmdNaechsterDS_Click()
{
    try {
        ZusatzFrage();
        // Read after ZusatzFrage, since saving a new value there puts its key into txtID. The list
        // is fetched later still and so holds the value just stored.
        const qint32 id = qint32(Val(txtID->text()));
        // A new value has no next one.
        if (id == 0)
            return;
        const std::vector<Zusatzwert> alle = ZusatzwerteNachSchluessel(Arbeitsdatenbank());
        // With keys 3, 5 and 9, standing on 5 gives i = 1 and shows 9; on 9, i = 2 is the end and
        // a new value is offered. A key missing from the list gives i = 3, and nothing happens.
        std::size_t i = 0;
        while (i < alle.size() && alle[i].ZusatzFeld != id)
            ++i;
        if (i + 1 < alle.size()) {
            ZusatzZeigen(alle[i + 1]);
        } else if (i < alle.size()) {
            // Past the last value: a new one, asked for unless saving and
            // going on.
            if (m_speichernUndWeiter
                || MsgBox(QStringLiteral("Einen neuen Datensatz anlegen?"), MsgButtons::YesNo | MsgIcon::Question)
                       == MsgResult::Yes)
                ZusatzNeu();
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    m_speichernUndWeiter = false;
    cmdUebernehmen->setEnabled(false);
}

void frmParameter::cmdVoriger_Click()
{
    try {
        ZusatzFrage();
        if (txtID->text().isEmpty())
            txtID->setText(QStringLiteral("0"));
        const qint32 id = qint32(Val(txtID->text()));
        const std::vector<Zusatzwert> alle = ZusatzwerteNachSchluessel(Arbeitsdatenbank());
        // With three values, an unlisted key ends at i = 3 and shows alle[2]. On the first value,
        // or with an empty list, i stays 0 and the display is left alone.
        std::size_t i = 0;
        while (i < alle.size() && alle[i].ZusatzFeld != id)
            ++i;
        // From a new value (found nowhere) the last one.
        if (i > 0)
            ZusatzZeigen(alle[i - 1]);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    cmdUebernehmen->setEnabled(false);
}

void frmParameter::ZusatzNeu()
{
    // Emptying the fields can raise the change mark by itself, so the state from before is kept
    // and put back at the end.
    const bool aenderungen = cmdUebernehmen->isEnabled();
    cboSpalten->setCurrentIndex(0);
    FarbeSetzen(fldColorZusatz, kWeiss);
    txtID->clear();
    txtBedeutung->clear();
    txtBeschriftung->clear();
    cmdUebernehmen->setEnabled(aenderungen);
}

void frmParameter::cmdNeu_Click()
{
    ZusatzFrage();
    ZusatzNeu();
}

void frmParameter::cmdNaechsterZusatz_Click()
{
    // Switched off first so that ZusatzFrage, reached through cmdNaechsterDS_Click, does not ask
    // about the value being saved here.
    cmdUebernehmen->setEnabled(false);
    m_speichernUndWeiter = true;
    ZusatzSpeichern();
    if (!m_zusatzGespeichert) {
        // A refused save keeps the value and what was typed, still marked
        // as changed.
        m_speichernUndWeiter = false;
        cmdUebernehmen->setEnabled(true);
        return;
    }
    cmdNaechsterDS_Click();
}

void frmParameter::ZusatzSpeichern()
{
    Aufrufe << QStringLiteral("ZusatzSpeichern");
    // Becomes true after both the write and the re-read have gone through, so an exception in
    // either leaves it false for cmdNaechsterZusatz_Click to see.
    m_zusatzGespeichert = false;
    Prog().EinstellungenGespeichert = true;
    try {
        if (txtID->text().isEmpty())
            txtID->setText(QStringLiteral("0"));
        const Zusatzwert w = ZusatzwertAusFenster();
        const qint32 schluessel = ZusatzSchreiben(Arbeitsdatenbank(), qint32(Val(txtID->text())), w,
                                                  m_zusatzstand ? &*m_zusatzstand : nullptr);
        // The key goes into the window before the re-read, which can still fail, so that the next
        // save addresses the row just written.
        txtID->setText(QString::number(schluessel));
        // What was saved is what the next save compares with.
        m_zusatzstand = Zeilengezeigt{ZusatzstandLesen(Arbeitsdatenbank(), schluessel), Zusatzfelder(w)};
        m_zusatzGespeichert = true;
        // The rooms tab offers the column from now on.
        if (w.Spalte == 1) {
            cboSpalte1->setVisible(true);
            txtFarbe1TEST->setVisible(true);
        } else {
            cboSpalte2->setVisible(true);
            txtFarbe2TEST->setVisible(true);
        }
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::DuplicateKey)
            MsgBox(QStringLiteral("Es gibt bereits einen entsprechenden Eintrag.") + u'\r'
                       + QStringLiteral(" Ändern Sie die Farbe, die Spalte oder die Beschriftung."),
                   MsgIcon::Exclamation);
        else
            FehlerMelden(e);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmParameter::cmdLoeschen_Click()
{
    const bool aenderungen = cmdUebernehmen->isEnabled();
    if (txtID->text().isEmpty())
        return;
    // Stays false when the value is in use, the user declines or the deletion throws; the button
    // then gets its earlier state back below.
    bool geloescht = false;
    try {
        db::Database& d = Arbeitsdatenbank();
        const qint32 id = qint32(Val(txtID->text()));
        if (!ZusatzUnbenutzt(d, id)) {
            MsgBox(QStringLiteral("Der Datensatz kann nicht gelöscht werden. Er wird noch verwendet."),
                   MsgIcon::Exclamation);
        } else if (MsgBox(QStringLiteral("Diesen Datensatz Löschen?"), MsgButtons::YesNo | MsgIcon::Question)
                   == MsgResult::Yes) {
            ZusatzLoeschen(d, id);
            geloescht = true;
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    if (geloescht) {
        // What was pending belonged to the deleted value: it goes with it,
        // and nothing is asked or stored again.
        cmdUebernehmen->setEnabled(false);
        ErstenZusatzZeigen();
        cmdUebernehmen->setEnabled(false);
    } else {
        cmdUebernehmen->setEnabled(aenderungen);
    }
}

void frmParameter::cmdFarbeSpalten_Click()
{
    try {
        // The test is whether a colour came back, not its number, so black (0) counts as a choice
        // while a cancelled dialog changes nothing.
        if (const auto farbe = ColourDialog(std::uint32_t(Farbe(fldColorZusatz)))) {
            FarbeSetzen(fldColorZusatz, qint32(*farbe));
            ApplyAn();
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
