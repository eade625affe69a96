/*
 * Decides what the address block does with a key, a save or a chosen address, and leaves carrying
 * it out to the caller. The functions keep no state: the mode from AdressmodusAus is passed back
 * in to steer typing, saving and reloading, and the caller also supplies the ID of the address
 * whose fields are loaded. RechnungsadresseZuordnen is the one that searches stored addresses; the
 * others work on their arguments.
 */
#include "reservation/Adressregeln.h"

#include "addresses/Adressblock.h"
#include "common/Adressnamen.h"
#include "common/clsDoppAnf.h"
#include "invoices/clsADresse.h"
#include "platform/GermanFormat.h"

namespace kv {

namespace {

constexpr int kRuecktaste = 8;
constexpr int kEnterTaste = 13;

} // namespace

Adressmodus AdressmodusAus(bool neueAdresse, bool adresseAendern)
{
    if (neueAdresse)
        return Adressmodus::NeueAdresse;
    return adresseAendern ? Adressmodus::AdresseAendern : Adressmodus::Anzeigen;
}

bool Trennzeichen(int code)
{
    return code == u'\'' || code == u'~' || code == u';';
}

Namenstaste NamenstasteBestimmen(const QString& text, int p, int taste, Adressmodus modus)
{
    using Art = Namenstaste::Art;
    Namenstaste n;
    // Tested ahead of length and mode, so that a separator is dropped in an empty combo and while
    // an address is edited too.
    if (Trennzeichen(taste)) {
        n.art = Art::Verwerfen;
        return n;
    }
    // Comes before the Enter test, so Enter passes through while the text is this short.
    if (text.size() < 2)
        return n;
    if (taste == kEnterTaste) {
        n.art = Art::Verwerfen;
        return n;
    }
    if (modus != Adressmodus::Anzeigen)
        return n;

    // With "Maier" and p = 3, the key "x" gives S = "Maix" and N = 4, and Backspace gives S = "Ma"
    // and N = 2. Clamping keeps a position outside the text from reaching left().
    p = qBound(0, p, int(text.size()));
    if (p == 0) {
        if (taste == kRuecktaste) {
            n.art = Art::Leeren;
            return n;
        }
        n.S = QString(QChar(taste));
    } else if (taste != kRuecktaste) {
        n.S = text.left(p) + QChar(taste);
    } else if (p > 1) {
        n.S = text.left(p - 1);
    } else {
        // Backspace after the first character.
        n.art = Art::Leeren;
        return n;
    }
    n.art = Art::Suchen;
    n.N = int(n.S.size());
    return n;
}

std::optional<QString> AdressblockPruefen(const QString& nachname, const QString& land)
{
    if (nachname.trimmed().size() < 3)
        return QStringLiteral("Bitte den Namen des Gastes eingeben. Der Name muss mindestens drei Zeichen lang sein.");
    if (land.trimmed().isEmpty())
        return QStringLiteral("Bitte das Herkunftsland  des Gastes eingeben");
    return std::nullopt;
}

Adressziel AdressSpeicherziel(Adressmodus modus, qint32 idFeld, qint32 gebunden, qint32 geladen)
{
    Adressziel z;
    switch (modus) {
    case Adressmodus::NeueAdresse:
        z.Ziel = 0;
        return z;
    case Adressmodus::AdresseAendern:
        z.Ziel = idFeld;
        return z;
    case Adressmodus::Anzeigen:
        break;
    }
    z.Ziel = idFeld;
    // The combo's choice wins over the ID box. With idFeld 5, gebunden 7 and geladen 5 the target
    // is 7, the box must be set and the fields loaded first; with gebunden 0 it stays 5 and
    // nothing is loaded.
    if (gebunden != 0 && gebunden != idFeld) {
        z.Ziel = gebunden;
        z.IDNeuSetzen = true;
    }
    z.Laden = z.Ziel != 0 && z.Ziel != geladen;
    z.NeuFragen = z.Ziel == 0;
    return z;
}

bool AdresseNachladen(Adressmodus modus, qint32 gewaehlt, qint32 geladen)
{
    return modus == Adressmodus::Anzeigen && gewaehlt != 0 && gewaehlt != geladen;
}

Belegungsadressen AdressenUebergeben(const QString& gast, const QString& rechnung, bool neueReservierung)
{
    Belegungsadressen a;
    if (!gast.isEmpty())
        a.GastID = gast.toInt();
    // An empty bound value leaves the QVariant null instead of turning into the ID 0.
    if (!rechnung.isEmpty())
        a.IDAdressRechnung = rechnung.toInt();
    else
        a.LetzteAnbieten = neueReservierung;
    return a;
}

Rechnungsadresswahl RechnungsadresseZuordnen(const QString& text, const QString& gebunden)
{
    using Art = Rechnungsadresswahl::Art;
    Rechnungsadresswahl w;
    if (text.isEmpty())
        return w;
    clsADresse adresse;
    bool zahl = false;
    const qint32 id = gebunden.toInt(&zahl);
    // A bound ID counts only when it is a number and its address is found; otherwise the typed
    // name decides.
    if (zahl && adresse.AdrSuchenID(id))
        return w;
    // The list shows "Name, Vorname, PLZ Ort": the name is searched.
    w.ID = adresse.AdrSuchen(text.section(u',', 0, 0));
    w.art = w.ID != 0 ? Art::Binden : Art::Unbekannt;
    return w;
}

QString AdressprogrammID(const QString& gebunden, const QString& ohne)
{
    return Val(gebunden) >= 1 ? gebunden : ohne;
}

bool OrtLeerenNachPLZ(const QString& plz, const QString& ort)
{
    return plz.isEmpty() || ort.size() != 5;
}

bool OrteNachschlagen(const QString& plz, const QString& ort)
{
    return !plz.isEmpty() && ort.isEmpty();
}

QString AnfuehrungszeichenSchliessen(const QString& text)
{
    return clsDoppAnf().DoppZeichen(text) ? text + u'"' : text;
}

bool ListeneintragAktuell(const Schluesseleintrag& eintrag, const Adressfelder& f)
{
    // The last name alone would miss a changed first name, postcode or town, so the long text is
    // compared too.
    return eintrag.Text == f.Nachname && eintrag.Langtext == Adresslangtext(f.Nachname, f.Vorname, f.PLZ, f.Ort);
}

} // namespace kv
