/*
 * Prepares the merge data of a document to be printed: a heading line and a value line, both
 * separated by semicolons, in a file in the program folder. DruckenRechnung removes the files of
 * the earlier run, collects sender, address and payment term, has the body built, and then writes
 * the data file. Values and headings match by position only, so a column must be added or moved in
 * both places. The payment term is stored in the invoice's row last, after the data file has been
 * written.
 */
#include "invoices/cldWordSchnittstelle.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "invoices/ReDetailDateien.h"
#include "invoices/clsADresse.h"
#include "invoices/clsAbsender.h"
#include "invoices/clsRechnung.h"
#include "invoices/clsRechnungDetail.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "platform/word/MergeData.h"

#include <QDir>
#include <QFile>

namespace kv {

namespace {

// A file that does not exist only makes remove return false, so this can be called at any stage of
// a run.
void DruckdatenEntfernen()
{
    QFile::remove(RechnungsdatenPfad());
    QFile::remove(ReDetailDocPfad());
    QFile::remove(ReDetailRtfPfad());
}

// An invoice keeps the payment term it was first printed with in its row
// (Re_TEXT2, the document's second text, which nothing else writes), so that
// a later print shows that term and not the setting of the day. Offers and
// confirmations always take the setting. Empty when none is kept.
QString festgehaltenesZahlungsziel(qint32 idRechnung)
{
    return Arbeitsdatenbank()
        .scalar(QStringLiteral("SELECT Re_TEXT2 FROM tbRechnungen WHERE ReNummer = ? AND IST_Rechnung IN ('R', 'Y')"),
                {idRechnung})
        .toString();
}

void zahlungszielFesthalten(qint32 idRechnung, const QString& text)
{
    // The condition on Re_TEXT2 is checked again in the write itself, so a term that another print
    // stored in the meantime stays. For a document of another kind no row matches and nothing is
    // stored.
    Arbeitsdatenbank().execute(QStringLiteral("UPDATE tbRechnungen SET Re_TEXT2 = ? WHERE ReNummer = ? "
                                              "AND IST_Rechnung IN ('R', 'Y') AND (Re_TEXT2 IS NULL OR Re_TEXT2 = '')"),
                               {text, idRechnung});
}

// A failure of the print data: its description and its number apart.
void Melden(const QString& text, int nummer)
{
    MsgBox(QStringLiteral("%1\n\n(Fehler %2/2)").arg(text).arg(nummer), MsgButtons::OK, Prog().Programmtitel);
}

} // namespace

// The 40 names stand in the order in which DruckenRechnung adds its values: 16 up to MitAbsender,
// 23 for the address and the document, and BelNummern from the body builder.
QString RechnungsdatenKopf()
{
    return QStringLiteral("AnredeAbs;NameAbs;StrasseAbs;PLZAbs;OrtAbs;TelefonAbs;FaxAbs;EmailAbs;InternetAbs;"
                          "BrieftextAbs;GrußformelAbs;BetreffAbs;BankverbindungAbs;Steuernummer;Druckanzahl;"
                          "MitAbsender;Adressnummer;Anrede;Adressbemerkung;EMail;FAX;KKGültigBis;KKNummer;"
                          "Freditkarte;Land;Nachname;Name2;Ort;PLZ;PLZPostfach;Postfach;Strasse;Vorname;"
                          "Rechnungsdatum;Rechnungsnummer;Zahlart;Zahlungsziel;Rechungstext;BezahltAm;BelNummern");
}

// 14 gives "Zahlungsziel: 14 Tage ohne Abzug"; 0 days has its own wording. This whole text, not
// the number of days, is what gets stored with an invoice.
QString ZahlungszielText(int tage)
{
    if (tage == 0)
        return QStringLiteral("Zahlungsziel: sofort ohne Abzug");
    return QStringLiteral("Zahlungsziel: %1 Tage ohne Abzug").arg(tage);
}

// Despite its ending the file holds the two merge lines, not the document's body.
QString RechnungsdatenPfad()
{
    return QDir(programFolder()).filePath(QStringLiteral("Rechn.doc"));
}

bool cldWordSchnittstelle::DruckenRechnung(bool KeineRechnung, bool Angebot, qint32 idRechnung)
{
    Q_UNUSED(KeineRechnung);
    Q_UNUSED(Angebot);
    // The data of an earlier run never stays for this document.
    DruckdatenEntfernen();
    QStringList werte;
    QString zahlungsziel;
    bool festhalten = false;
    // Nothing is written inside this block, so its failure returns need no second removal of
    // files.
    try {
        const bool mitAbsender = MitAbsenderLesen();
        const clsAbsender a;
        werte = {mergeValue(a.Anrede),   mergeValue(a.Name),     mergeValue(a.Strasse),
                 mergeValue(a.PLZ),      mergeValue(a.Ort),      mergeValue(a.Telefon),
                 mergeValue(a.FAX),      mergeValue(a.EMAIL),    mergeValue(a.Internet),
                 mergeQuoted(a.Brieftext), mergeValue(a.Grussformael), mergeValue(a.Betreff),
                 mergeValue(a.Bankverbindung), mergeValue(a.StNummer),
                 QStringLiteral("Druckanzahl=") + mergeWhole(a.Druckanzahl), mergeBool(mitAbsender)};

        clsADresse e;
        if (!e.Adressdaten(idRechnung) || e.Nachname.trimmed().isEmpty()) {
            Melden(QStringLiteral("Der Beleg %1 hat keine Rechnungsadresse mit Nachnamen.").arg(idRechnung), 94);
            return false;
        }
        auto gequotetWennNichtLeer = [](const QString& t) { return t.isEmpty() ? QString() : mergeQuoted(t); };
        zahlungsziel = festgehaltenesZahlungsziel(idRechnung);
        // Empty means that this print sets the term. That is also the case for an offer or
        // confirmation, where the later update then finds no row to change.
        festhalten = zahlungsziel.isEmpty();
        if (festhalten)
            zahlungsziel = ZahlungszielText(RechnungGlobal().ZahlungsZielnR);
        werte << mergeValue(e.AdressNummer) << mergeValue(e.Anrede) << gequotetWennNichtLeer(e.Bemerkungen)
              << mergeValue(e.EMAIL) << mergeValue(e.FAX) << mergeValue(e.GueltigBIS) << mergeValue(e.KKNummer)
              << mergeValue(e.Kreditkarte) << mergeValue(e.Land) << mergeValue(e.Nachname) << mergeValue(e.Name2)
              << mergeValue(e.Ort) << mergeValue(e.PLZ) << mergeValue(e.PLZPostfach) << mergeValue(e.Postfach)
              << mergeValue(e.Strasse) << mergeValue(e.Vorname) << mergeValue(e.RechnungsDatum)
              << mergeValue(e.Renummer_eigen) << mergeValue(e.Zahlart)
              << mergeValue(zahlungsziel) << gequotetWennNichtLeer(e.RE_TEXT1)
              << mergeValue(e.BezahltAm);
    } catch (const db::DbError& e) {
        Melden(e.description(), e.jetNumber());
        return false;
    } catch (const std::exception& e) {
        Melden(FehlerBeschreibung(e), 5);
        return false;
    }

    // The body: its failure or Cancel has been shown by the body builder.
    clsRechnungDetail detail;
    const QString nummern = detail.Reservierungsdetail(idRechnung);
    // The returned text does not tell a failure, so the flag must be checked before it is used.
    // Body files the builder may already have written are removed with the rest.
    if (detail.Fehlgeschlagen) {
        DruckdatenEntfernen();
        return false;
    }
    // This has to be the last value added, as BelNummern is the last heading.
    werte << mergeQuoted(nummern);

    QString fehler;
    // When this write fails, the body files go too, so that no body is left without its data.
    if (!writeMergeDataFile(RechnungsdatenPfad(), mergeLines({RechnungsdatenKopf(), werte.join(u';')}), &fehler)) {
        DruckdatenEntfernen();
        Melden(fehler, 75);
        return false;
    }
    // With a setting of 14 days the first print stores that text; if the setting is 30 later, a
    // reprint still shows 14. A failure to store is reported, but the method returns true because
    // the document can be printed.
    if (festhalten) {
        try {
            zahlungszielFesthalten(idRechnung, zahlungsziel);
        } catch (const db::DbError& e) {
            // The print data are written; the term is kept at the next print.
            Melden(e.description(), e.jetNumber());
        }
    }
    return true;
}

} // namespace kv
