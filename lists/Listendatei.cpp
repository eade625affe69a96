/*
 * Builds the two header records of a guest list, writes the list's records to the data file and
 * ends the run by export or by a merged document. A run needs this order: the word-processor test
 * for printing, the date prompt where the list has a day, the header records with the list's own
 * records after them, DatenquelleSchreiben, and ListeAusgeben once that returned true. The steps
 * share no variable; they meet in the file named by ListenDateiPfad. Functions that can fail
 * report to the user themselves, so a caller only has to stop on false.
 */
#include "lists/Listendatei.h"

#include "common/DatumPruefen.h"
#include "common/Fensterdienste.h"
#include "common/WordHilfen.h"
#include "common/Werkzeuge.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "platform/word/DocumentOutput.h"
#include "platform/word/MailMerge.h"
#include "platform/word/MergeData.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace kv {

namespace {

// The field names of the general layout and of the breakfast list; the day
// list adds the lunch and dinner columns.
const QString kFeldnamenA = QStringLiteral(
    "ZimBemerkung;Check;Abgerechnet;Gästezahl;Frühstück;Zimmer;Vorname;Nachname;Firma;Strasse;"
    "PLZ;Ort;Land;EMail;Telefon;Fax;BelegArt;Von;Bis;Z1;Z2;AdressBemerkung;ResBemerkung;Kürzel;"
    "Einzelpreis;Gesamtpreis;TageAnzahl;Vorläufig;Zahlart;ID;WasDrucken;VonWann;BisWann;Anz_Kinder");
// The meal lists: the room after the departure.
const QString kFeldnamenD = QStringLiteral(
    "ZimBemerkung;Check;Abgerechnet;Gästezahl;Frühstück;Vorname;Nachname;Firma;Strasse;PLZ;Ort;"
    "Land;EMail;Telefon;Fax;BelegArt;Von;Bis;Zimmer;Z1;Z2;AdressBemerkung;ResBemerkung;Kürzel;"
    "Einzelpreis;Gesamtpreis;TageAnzahl;Vorläufig;Zahlart;ID;WasDrucken;VonWann;BisWann;Anz_Kinder");

// The captions from the address columns to the list's own columns.
const QString kAdressUeberschriften =
    QStringLiteral(";Vorname;Nachname;Name 2;Straße;PLZ;Ort;Land;e-Mail;Telefon;Fax;");
// Begins and ends with ';', as the address captions do, so the pieces around it are joined without
// a separator of their own.
const QString kMittelteil = QStringLiteral(
    ";Z1;Z2;Adressbemerkung;Reservierungsbem.;Kurzinfo;Einzelpreis;Gesamtpreis;Tage;Vorläufig;Zahlart;ID;");

} // namespace

// Each caption keeps its default from PlanUeberschriften unless the plan window supplies a text
// that is not empty. A service that is not set, or one that answers "", thus leaves "Einheiten" or
// "Belegungsart".
PlanUeberschriften PlanUeberschriftenLesen()
{
    PlanUeberschriften u;
    const Fensterdienste& f = Fenster();
    if (f.ZimmerUeberschrift) {
        const QString t = f.ZimmerUeberschrift();
        if (!t.isEmpty())
            u.zimmer = t;
    }
    if (f.BelegungsartUeberschrift) {
        const QString t = f.BelegungsartUeberschrift();
        if (!t.isEmpty())
            u.belegart = t;
    }
    return u;
}

// Field names and captions must agree in number and order, since a column is matched by its place:
// 34 in each record, 36 for the day list. A column added to one record belongs at the same place
// in the other, and in the list's data records.
QString ListenKopfBilden(const QString& titel, const QString& datumText, const QString& summe,
                         const PlanUeberschriften& u)
{
    // The free texts pass through mergeValue before they join a text in which ';' parts the
    // columns and '~' ends the record.
    const QString R = mergeValue(u.zimmer);
    const QString B = mergeValue(u.belegart);
    const QString ende = mergeValue(titel) + u';' + mergeValue(datumText) + u';' + mergeValue(summe);
    // The titles are compared exactly, case included; one that differs in a single letter gets the
    // general layout at the end.
    if (titel == u"Frühstücksliste") {
        return kFeldnamenA + u'~' + QStringLiteral("Zimmerbemerkung;Status;Abgerechnet;G;Frühstück;") + R
            + kAdressUeberschriften + B + QStringLiteral(";Von;Bis") + kMittelteil + ende
            + QStringLiteral(";K~");
    }
    if (titel == u"Tagesliste") {
        return kFeldnamenA + QStringLiteral(";Mittag;Abendessen~")
            + QStringLiteral("Zimmerbemerkung;Status;Abgerechnet;G;F;") + R + kAdressUeberschriften + B
            + QStringLiteral(";Von;Bis") + kMittelteil + ende + QStringLiteral(";K;M;A~");
    }
    // Here the room caption stands after "Bis" as column 19, where kFeldnamenD has "Zimmer"; in
    // the other layouts it is column 6.
    if (titel == u"Abendessen" || titel == u"Mittagessen") {
        return kFeldnamenD + u'~'
            + QStringLiteral("Reservierungsnummer;Status;Abgerechnet;G;Frühstück;Vorname;Nachname;"
                             "Rechnungsanschrift;Straße;PLZ;Ort;Land;e-Mail;Telefon;Fax;")
            + B + QStringLiteral(";Von;Bis;") + R + kMittelteil + ende + QStringLiteral(";K~");
    }
    return kFeldnamenA + u'~' + QStringLiteral("Reservierungsnummer;Status;Abgerechnet;G;Frühstück;") + R
        + QStringLiteral(";Vorname;Nachname;Rechnungsanschrift;Straße;PLZ;Ort;Land;e-Mail;Telefon;Fax;") + B
        + QStringLiteral(";Von;Bis") + kMittelteil + ende + QStringLiteral(";K~");
}

QString ListenKopfBilden(const QString& titel, const QString& datumText, const QString& summe)
{
    return ListenKopfBilden(titel, datumText, summe, PlanUeberschriftenLesen());
}

QString ListenDateiPfad()
{
    return QDir(programFolder()).filePath(QStringLiteral("allgdat.doc"));
}

bool DatenquelleSchreiben(const QString& text)
{
    QString fehler;
    if (writeMergeDataFile(ListenDateiPfad(), mergeTildeRecords(text, true), &fehler))
        return true;
    FehlerMelden(fehler);
    return false;
}

std::optional<QDate> ListenDatumFragen(const QString& titel, const QDate& vorschlag)
{
    const QString vorgabe = vorschlag.toString(QStringLiteral("dd.MM.yyyy"));
    for (;;) {
        QString antwort = InputBox(QStringLiteral("Datum:"), titel, vorgabe);
        if (antwort.trimmed().isEmpty())
            return std::nullopt;
        // Only an answer that passes the check is parsed; otherwise the loop asks again.
        if (DatumPruefen(antwort))
            return DatumLesen(antwort);
    }
}

bool ListenWordPruefen()
{
    if (WordVorhanden())
        return true;
    MsgBox(KeinWordMeldung(), MsgButtons::OK);
    return false;
}

bool ListeAusgeben(bool drucken, const QString& vorlage, const QString& ergebnis)
{
    const QString daten = ListenDateiPfad();
    // Exporting uses neither `vorlage` nor `ergebnis` and does not look at the data file, so the
    // message is true only after a successful write.
    if (!drucken) {
        MsgBox(QStringLiteral("Die Daten wurden exportiert nach ") + QDir::toNativeSeparators(daten)
                   + u'.',
               MsgButtons::OK);
        return true;
    }
    const QDir ordner(programFolder());
    const MergeResult r = mergeFiles(ordner.filePath(vorlage), daten);
    if (!r.ok) {
        FehlerMelden(QStringLiteral("Die Liste konnte nicht gedruckt werden.\n") + r.error);
        return false;
    }
    const QString pfad = ordner.filePath(ergebnis);
    QSaveFile f(pfad);
    // The size comparison catches a short write, and the target is replaced only by commit; until
    // then the older document is still there.
    if (!(f.open(QIODevice::WriteOnly) && f.write(r.rtf) == r.rtf.size() && f.commit())) {
        const QString grund = f.errorString();
        // An older result must not be shown as if it were this list.
        QFile::remove(pfad);
        FehlerMelden(QStringLiteral("Das Dokument %1 konnte nicht geschrieben werden: %2").arg(pfad, grund));
        return false;
    }
    // The document is already saved, so a failure to show it brings only a notice and the run
    // still counts as done.
    if (!documentOutput().show(pfad))
        MsgBox(DokumentNichtAngezeigtText(pfad), MsgIcon::Information);
    return true;
}

QString ListenDatum(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yy")) : QString();
}

QString ListenBetrag(const std::optional<double>& betrag)
{
    // Only a missing value gives the empty text; 0 is printed as an amount, and 12.5 becomes
    // "12,50".
    return betrag ? germanNumber(db::money::round2(*betrag), 2, false) : QString();
}

} // namespace kv
