/*
 * Shared helpers that report failures, read and write settings rows, fill the lists and options in
 * Prog() and adjust colours and tab order. Failure texts come from FehlerBeschreibung, whichever
 * message shows them; SuchEinstellungenLaden and LandVorgabeAnlegen show none and let exceptions
 * through to the caller. The database helpers work on Prog().DBBelegung, which must be open before
 * they are called.
 */
#include "common/Werkzeuge.h"

#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "common/clsArtikel.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"

#include <QPartialOrdering>
#include <QWidget>
#include <algorithm>

namespace kv {

QString FehlerBeschreibung(const std::exception& e)
{
    // The cast can find the database layer's type because the exception arrives by reference; a
    // copy made as std::exception would have lost it.
    if (const auto* dbFehler = dynamic_cast<const db::DbError*>(&e))
        return dbFehler->description();
    return QString::fromUtf8(e.what());
}

void FehlerMelden(const QString& beschreibung)
{
    MsgBox(beschreibung, MsgButtons::OK | MsgIcon::Information, Prog().Programmtitel);
}

void FehlerMelden(const std::exception& e)
{
    FehlerMelden(FehlerBeschreibung(e));
}

bool DateiExistiert(const QString& pfad)
{
    try {
        return FileExists(pfad);
    } catch (const std::exception& e) {
        int nummer = 0;
        // Other exceptions carry no such number and show as (0/3).
        if (const auto* dbFehler = dynamic_cast<const db::DbError*>(&e))
            nummer = dbFehler->jetNumber();
        MsgBox(FehlerBeschreibung(e) + QStringLiteral("(%1/3)").arg(nummer), MsgButtons::OK,
               Prog().Programmtitel);
        return false;
    }
}

bool FensterSuchen(bool nurTesten, const QString& titel, QWidget* eigenesFenster)
{
    Q_UNUSED(eigenesFenster);
    if (titel.isEmpty())
        return false;
    Companions& begleiter = Companions::instance();
    if (nurTesten)
        return begleiter.isOpen(titel);
    return begleiter.close(titel) > 0;
}

void ParameterJaNeinSpeichern(const QString& satz, int wert)
{
    const QString text = wert == 1 ? QStringLiteral("Ja") : QStringLiteral("Nein");
    try {
        ParameterZeileSchreiben(*Prog().DBBelegung, satz, {text});
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void ParameterJaNeinSpeichern(const QString& satz, Qt::CheckState zustand)
{
    ParameterJaNeinSpeichern(satz, zustand == Qt::Checked ? 1 : 0);
}

void SuchEinstellungenLaden()
{
    db::Database& datenbank = *Prog().DBBelegung;
    auto laden = [&datenbank](const QString& satz) {
        const db::Recordset rs = datenbank.openRecordset(
            QStringLiteral("SELECT Satz, F1 FROM tblParameter WHERE Satz = ?"), {satz});
        if (rs.eof())
            return 1;
        const db::Field f1 = rs.field(QStringLiteral("F1"));
        // The yes-word compares exactly: "ja" is no.
        return !f1.isNull() && f1.toString() == QStringLiteral("Ja") ? 1 : 0;
    };
    Suchoptionen& suche = Prog().Suche;
    // The options are assigned one by one: if the third read throws, Nachname and Vorname are
    // already new while Strasse and Ort keep their old values.
    suche.Nachname = laden(QStringLiteral("Such_Nachname"));
    suche.Vorname = laden(QStringLiteral("Such_Vorname"));
    suche.Strasse = laden(QStringLiteral("Such_Strasse"));
    suche.Ort = laden(QStringLiteral("Such_Ort"));
}

void ArtKategorienLaden()
{
    std::vector<clsArtikel>& kategorien = Prog().ArtKategorien;
    try {
        db::Recordset rs = Prog().DBBelegung->openRecordset(
            QStringLiteral("SELECT * FROM tbArtKategorie ORDER BY ArtKategorie"));
        // Cleared only after the query has opened, so a failed query keeps the old list. The first
        // row reuses the one empty entry: three rows fill slot 0, then append slots 1 and 2.
        kategorien.assign(1, clsArtikel{});
        for (std::size_t i = 0; !rs.eof(); ++i) {
            if (i >= kategorien.size())
                kategorien.emplace_back();
            kategorien[i].Preis_Bemerkung_emitteln(
                rs.field(QStringLiteral("ArtKategorie")).toString());
            rs.moveNext();
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void LandVorgabeAnlegen()
{
    db::Database& datenbank = *Prog().DBBelegung;
    const QString land = QStringLiteral("Deutschland");
    // Looked up first, so that repeated calls do not add the country again.
    const db::Recordset rs = datenbank.openRecordset(
        QStringLiteral("SELECT * FROM tbLänder WHERE Länder = ?"), {land});
    if (rs.eof()) {
        datenbank.execute(
            QStringLiteral("INSERT INTO tbLänder (Länder, LänderSchlüssel) VALUES (?, ?)"),
            {land, QStringLiteral("13")});
    }
}

qint32 FarbeVerschieben(qint32 farbe, int differenz)
{
    auto teil = [farbe, differenz](int schiebung) {
        // The sum is taken as int, so it can pass either end before it is clamped: 0x0000F0 with
        // 32 gives red 240 + 32 = 272, cut to 255, and 32 for green and blue, together 0x2020FF. A
        // negative differenz darkens and stops at 0.
        const int wert = int((quint32(farbe) >> schiebung) & 0xFF) + differenz;
        return quint32(std::clamp(wert, 0, 255)) << schiebung;
    };
    // Bits 24 to 31 of farbe are not carried over.
    return qint32(teil(0) | teil(8) | teil(16));
}

QVariant Maximum(const QVariant& a, const QVariant& b)
{
    // Values that cannot be ordered also give b, since only Greater picks a.
    return QVariant::compare(a, b) == QPartialOrdering::Greater ? a : b;
}

void TabStopsSetzen(QWidget* form, const QString& tag)
{
    // The focus policy a widget was designed with is kept in a property the
    // first time, so that switching back restores it exactly.
    static const char* const kVorgabe = "kvFokusVorgabe";
    const auto kinder = form->findChildren<QWidget*>();
    for (QWidget* w : kinder) {
        const QString wTag = w->property("Tag").toString();
        if (wTag.isEmpty())
            continue;
        // The stored policy decides, not the current one: a widget dropped by an earlier call has
        // lost TabFocus by now and could otherwise not come back.
        QVariant vorgabe = w->property(kVorgabe);
        if (!vorgabe.isValid()) {
            vorgabe = int(w->focusPolicy());
            w->setProperty(kVorgabe, vorgabe);
        }
        const int policy = vorgabe.toInt();
        if (!(policy & Qt::TabFocus))
            continue;
        // Only the tab bit is removed: StrongFocus, 11, becomes 10, so a click still gives the
        // widget focus.
        w->setFocusPolicy(wTag == tag ? Qt::FocusPolicy(policy)
                                      : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

} // namespace kv
