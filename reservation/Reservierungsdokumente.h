#pragma once
// The reservation documents (offer, confirmation, registration form) and the
// further documents of the reservation editor, without widgets: the merge
// data file of 64 fields, the meal text, the totals of a document made
// without the extra-charges dialog, the workstation's sender setting, and
// the paths of the saved copies. The editor's handlers (frmReservierung)
// read their controls and call these.
#include "common/Zusatzposten.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kv {

// The kinds of reservation documents.
enum class Reservierungsdokument { Angebot, Bestaetigung, Anmeldung };

// The kind text the shared Word routines take ("\Angebot.doc", ...).
QString DokumentArtText(Reservierungsdokument art);
// The merge data file of the kind in the program folder: angeb.doc for the
// offer, Best.doc for the confirmation and the registration form.
QString DatenquellenPfad(Reservierungsdokument art);

// The header line of the merge data file (64 names, no line break).
QString DatenquellenKopf();

// The meal text of the documents from the reservation's meal fields
// (nullopt: the field has no value, which fails every rule testing it):
// " mit Frühstück", " mit Halbpension", ... or empty. For the registration
// form every " mit" is dropped.
QString Verpflegungstext(std::optional<bool> Fruehstueck, std::optional<bool> Mittag,
                         std::optional<bool> Abendessen, bool Anmeldung);

// Whether the documents print the sender block: the settings row
// 'mitAdresse' of the sample database in the program folder, F1 0 = yes.
// A missing row is created with F1 0 (yes). Throws db::DbError.
bool AbsenderDruckenLesen();

// A document made without the extra-charges dialog: no charges, the
// sender's copies, the totals from the editor's price text (0 when it is
// no number).
void PostenOhneDialog(Zusatzposten& z, const QString& Preis, double MwStSatz, int Druckanzahl);
// Euro equivalents are printed only when the prices are held in DM (the
// price frame's caption holds "DM", any letter case); otherwise they are
// emptied. Sets the currency text.
void WaehrungSetzen(Zusatzposten& z, const QString& Preisrahmen, const QString& Waehrungstext);

// Everything of the data line that does not come from the database.
struct DokumentAngaben {
    Reservierungsdokument art = Reservierungsdokument::Bestaetigung;
    bool Vorschau = true;        // DruckVorschau
    bool MitAbsender = true;     // AbsenderDrucken
    QString Einheiten;           // the plan's room header caption
    QDate heute;
};

// The file text (header, CR LF, data line, CR LF) for the reservation.
// Values are written as bare text; the remark, the room remark and the two
// payment fields are always quoted, any other value when it holds ';', a
// line break or a double quote. Fills the payment list of the reservation.
// Throws db::DbError (3021) when the reservation, its guest, room or
// booking kind is missing.
QString ReservierungsDatenquelle(qint32 IDBelegung, const Zusatzposten& z, const DokumentAngaben& a);

// The folder (under the program folder) of the saved copies the three
// reopen entries look in, and their messages when there is none.
struct VorhandenesDokument {
    QString ordner;
    QString meldung;
};
VorhandenesDokument VorhandenesAngebot();
VorhandenesDokument VorhandeneBestaetigung();
VorhandenesDokument VorhandeneRechnung();

} // namespace kv
