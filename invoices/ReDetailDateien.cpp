/*
 * Builds the two merge texts in memory in one pass over the rows and then writes them as a pair.
 * Each text is a line of field names, a line of captions and the data lines, which are built once
 * and appended to both. Fields are matched by position, so ReDetailKopf, ReDetailBeschriftung and
 * ReDetailZeile must keep the same 23 places in the same order. Building depends on the passed
 * rows and options alone; the current print state enters through ReDetailOptionenAktuell.
 */
#include "invoices/ReDetailDateien.h"

#include "common/Druckoptionen.h"
#include "common/Programm.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/word/MergeData.h"

#include <QDir>
#include <QFile>

namespace kv {

namespace {

// A quantity or rate as a plain number: 3, 2,5, 16.
QString zahlText(double v)
{
    // Fifteen significant digits hide binary residue, so a sum stored as 0.30000000000000004 comes
    // out as 0,3. The format 'g' drops trailing zeros and sets no thousands separator.
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString betragOderLeer(double v)
{
    // The test is made on cents and not on the double, so a residue such as 0.001 leaves the field
    // empty like an exact zero.
    return db::money::cents(v) == 0 ? QString() : germanNumber(v);
}

QString gequotetWennNichtLeer(const QString& t)
{
    return t.isEmpty() ? QString() : mergeQuoted(t);
}

} // namespace

QString ReDetailKopf(bool rtf)
{
    // The first field is called Steuersatz but receives the row type (Zeilenart); the tax rate
    // travels in the 18th field, MwSt. Renaming or moving a field here also affects the main
    // documents that refer to it.
    if (rtf)
        return QStringLiteral("Steuersatz;AnzahlGäste;BelegtBis;Datum/BelegtVon;Belegungsart;Bemerkung;Einzelpreis;"
                              "Frühstück;GastAdressNr;GastAnrede;GastNachname;GastOrt;GastVorname;Gesamtpreis;"
                              "Ist_Reservierung;Kürzel;Menge;MwSt;Zahlart;Zimmernummer;Währung;Artikel;ZimBemerkung");
    return QStringLiteral("Steuersatz;\"AnzahlGaeste\";BelegtBis;Datum/BelegtVon;Belegungsart;Bemerkung;Einzelpreis;"
                          "\"Fruehstueck\";GastAdressNr;GastAnrede;GastNachname;GastOrt;GastVorname;Gesamtpreis;"
                          "Ist_Reservierung;\"Kuerzel\";Menge;MwSt;Zahlart;Zimmernummer;\"Waehrung\";Artikel;"
                          "ZimBemerkung");
}

QString ReDetailBeschriftung(bool rtf, const QString& raum, const QString& waehrung)
{
    // Columns 2, 10, 11, 13 and 23 have no caption, and their empty places must stay; the closing
    // semicolon is what creates the 23rd. The captions for Menge and Artikel contain a line break
    // and are therefore quoted, otherwise the line would end inside them.
    return QStringLiteral("T;;bis;Datum (von);Reservierung;Bemerkungen;Preis;")
           + (rtf ? QStringLiteral("Frühstück;Adress Nr.;;;") : QStringLiteral("\"Frühstück\";Adress Nr.;;;"))
           + QStringLiteral("Ort;;Gesamt;Reserv.;Kurzinfo;\"Menge/\nNächte\";MwSt in %;Zahlart;")
           + mergeValue(raum) + u';' + mergeValue(waehrung) + QStringLiteral(";\"Artikel/\nÜbernachtungen\";");
}

QString ReDetailZeile(const DetailZeile& z)
{
    const QString& art = z.Zeilenart;
    QString menge;
    // A quantity of 0 leaves the field empty. Rows of type O, M, E and G carry an amount of money
    // in Menge and get the amount format; for the others it is a count, so 2.5 prints as 2,5.
    if (z.Menge != 0) {
        const bool betrag = art == u"O" || art == u"M" || art == u"E" || art == u"G";
        menge = betrag ? germanNumber(z.Menge) : zahlText(z.Menge);
    }
    // The order is that of ReDetailKopf. Prices of zero cents and a tax rate of 0 become empty
    // fields, but their semicolons remain, so the later values keep their places.
    const QStringList werte = {
        mergeValue(z.Zeilenart),
        mergeValue(z.AnzahlGaeste),
        mergeValue(z.BelegtBis),
        mergeValue(z.BelegtVon),
        mergeValue(z.Belegungsart),
        gequotetWennNichtLeer(z.Bemerkung),
        betragOderLeer(z.Einzelpreis),
        mergeValue(z.Fruehstueck),
        mergeValue(z.GastAdressNr),
        mergeValue(z.GastAnrede),
        mergeValue(z.GastNachname),
        mergeValue(z.GastOrt),
        mergeValue(z.GastVorname),
        betragOderLeer(z.Gesamtpreis),
        mergeValue(z.Ist_Reservierung),
        mergeValue(z.Kuerzel),
        menge,
        z.MwSt == 0 ? QString() : zahlText(z.MwSt),
        mergeValue(z.Zahlart),
        mergeValue(z.Zimmernummer),
        mergeValue(z.Waehrung),
        mergeValue(z.Artikel),
        gequotetWennNichtLeer(z.ZimBemerkung),
    };
    return werte.join(u';');
}

ReDetailTexte ReDetailTexteBauen(const std::vector<DetailZeile>& zeilen, const ReDetailOptionen& o)
{
    QStringList doc{ReDetailKopf(false), ReDetailBeschriftung(false, o.raum, o.waehrung)};
    QStringList rtf{ReDetailKopf(true), ReDetailBeschriftung(true, o.raum, o.waehrung)};
    // On an invoice the option has no effect: its net and VAT rows are kept even when keineMwSt is
    // "Ja".
    const bool ohneMwSt = o.keineMwSt == u"Ja" && !o.istRechnung;
    for (const DetailZeile& z : zeilen) {
        const QString& art = z.Zeilenart;
        if (art == u"W" && o.zwischen == u"Nein")
            continue;
        QString zeile;
        if (ohneMwSt) {
            if (art == u"I" || art == u"M" || art == u"N" || art == u"G" || art == u"E")
                continue;
            if (art == u"R") {
                // The records are const here, so the price is cleared in a copy; ReDetailZeile
                // then turns the 0 into an empty field while Gesamtpreis stays.
                DetailZeile r = z;
                r.Einzelpreis = 0;
                zeile = ReDetailZeile(r);
            }
        }
        // Null means that no special line was built above. A built line cannot be null, since it
        // holds at least its 22 separators.
        if (zeile.isNull())
            zeile = ReDetailZeile(z);
        doc.append(zeile);
        rtf.append(zeile);
    }
    return {mergeLines(doc), mergeLines(rtf)};
}

QString ReDetailDocPfad()
{
    return QDir(programFolder()).filePath(QStringLiteral("ReDetail.doc"));
}

QString ReDetailRtfPfad()
{
    return QDir(programFolder()).filePath(QStringLiteral("ReDetail.rtf"));
}

ReDetailOptionen ReDetailOptionenAktuell(const QString& raum)
{
    const Druckoptionensatz& d = AktuelleDruckoptionen();
    ReDetailOptionen o;
    o.zwischen = d.Zwischen;
    o.keineMwSt = d.Keine_MWST;
    o.istRechnung = DruckIstRechnung();
    o.raum = raum;
    o.waehrung = Prog().Waehrungstext;
    return o;
}

bool ReDetailDateienSchreiben(const std::vector<DetailZeile>& zeilen, const ReDetailOptionen& o)
{
    // Built once before the loop, so every retry writes the same content.
    const ReDetailTexte t = ReDetailTexteBauen(zeilen, o);
    for (;;) {
        // The second file is tried only after the first succeeded, and a retry starts again with
        // the first.
        if (writeMergeDataFile(ReDetailDocPfad(), t.doc) && writeMergeDataFile(ReDetailRtfPfad(), t.rtf))
            return true;
        // Never one new file beside the other's old data.
        QFile::remove(ReDetailDocPfad());
        QFile::remove(ReDetailRtfPfad());
        if (MsgBox(QStringLiteral("Warten Sie, bis der Druck beendet ist?"), MsgButtons::OKCancel,
                   Prog().Programmtitel)
            != MsgResult::OK)
            return false;
    }
}

} // namespace kv
