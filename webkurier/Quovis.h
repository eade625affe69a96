#pragma once
// Webkurier's settings: the one row of `inetEinstellungen` in the link
// database, loaded into the program-wide state `Inet()`, its default row, the
// reset, the emptiness check, the per-room information of the information
// pages (`AppInfo`) and the completeness rule every page build and upload
// passes first.
//
// The row is read and written by column name. A text setting that is not set
// holds "DEFAULT", a date that is not set is 1 January 1111.
#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kv {

// One published room: its display name and the data of its information page.
struct AppInfoEintrag {
    QString NeueNummer;  // tbZimmernummern.NeueNummer, "DEFAULT" without a row
    bool HatInfo = false;
    QString info, link, picturepath, picturename, title;
};

struct Webkurierzustand {
    QString PfadLokaleDB;
    db::DatabasePtr DBLokal;

    // The settings row.
    QString InetFtpServer, InetLokaleDatei, InetZielverzeichnis;
    QDate InetAnfangsdatum, InetEnddatum;
    QString InetBackcolor, InetRoomnotreservedcolor, InetRoomreservedcolor;
    QString InetTitle, InetVerbindung, InetUsername, InetFtpPasswort;
    bool InetSavepasswd = false;
    QString InetTextcolor, InetSitelayout, InetBaseFrame;
    bool InetJavascript = false;
    QString InetRoomlastcolor, InetEmail;
    bool InetInclinfo = false;
    QString InetLogo, InetLogolink;
    bool InetPermanentInternet = false;
    int InetZimmerdarstellen = 0;

    // Output folders, each with a final '/'.
    QString FramedOrdner, SingleOrdner;
    // Base names of the frame pages.
    QString NameTopFrame, NameTopLeftFrame, NameLeftFrame, NameBottomFrame, NameBottomRightFrame,
        NameRightFrame, NameBottomLeftFrame, NameInnerFrame;

    int RaeumeVerwaltet = 0;
    double RaeumeVeroeffentlicht = 0;
    int WochenProSeite = 5;
    double FortschrittPos = 0;
    bool LogoVorhanden = false;
    bool EinstellungenKomplett = false;
    QList<AppInfoEintrag> AppInfo;
    bool PasswortAbbruch = false;
    // The user answered the password prompt (and the question about an
    // empty password) in this run: later uploads ask no more.
    bool PasswortBestaetigt = false;
    bool UebertragungAbbruch = false;
};

// The program-wide state.
Webkurierzustand& Inet();

// The word of a text setting that is not set, and the date of a date that is
// not set.
inline const QString kDefault = QStringLiteral("DEFAULT");
QDate NichtGesetztDatum();

// ---- readers of stored values (each throws db::DbError on what it cannot read) ----

// A truth value stored as text: "True"/"False" in any letter case, or a
// number (not 0 is true; German or plain form). Anything else is a type
// mismatch; Null is an invalid use of Null.
bool InetWahrheitswert(const db::Field& f);
bool InetWahrheitswert(const QString& text);
// A date column: the stored date, or a day-first text "1.1.1111" (day, month,
// year) as older rows hold it.
QDate InetDatum(const db::Field& f);
// A whole number stored as text ("12", "12,0"; rounded half to even).
int InetGanzeZahl(const QString& text);

// ---- the settings routines ----

// Loads the row (inserting the default row when there is none), the frame
// names, the room counts, AppInfo; FortschrittPos 0. A failure ends the load
// at the value that failed; the values read before it are kept. Throws
// db::DbError.
void InetEinstellungenLaden();
// Inserts the default row and loads it.
void InetEinstellungenAnlegen();
// Writes the default values into every row, `zimmerdarstellen` left as it
// is; one statement.
void InetEinstellungenZuruecksetzen();
// Resets the table when a text setting of the loaded values is empty.
void InetEinstellungenPruefen();
// Fills AppInfo for the published rooms, then InetEinstellungenVollstaendig.
void AppInfoLaden();
// EinstellungenKomplett from the loaded values.
void InetEinstellungenVollstaendig();

// ---- the writes of the two settings dialogs (each one statement) ----

struct Verbindungswerte {
    QString FtpServer, LokaleDatei, Zielverzeichnis, username;
    QDate Anfangsdatum, Enddatum;
    std::optional<bool> savepasswd;  // nullopt: not written
    QString baseframedir, basesingledir;
    QString zimmerdarstellen;
};
// `passwort` is always written "DEFAULT": a stored password lives in the
// desktop's secret store.
void VerbindungSpeichern(const Verbindungswerte& w);

struct Gestaltungswerte {
    QString backcolor, roomnotreservedcolor, roomreservedcolor, roomlastcolor, textcolor;
    QString title, verbindung, sitelayout, email, logo, logolink;
    bool javascript = false, inclinfo = false, permanentInternet = false;
};
void GestaltungSpeichern(const Gestaltungswerte& w);
// The logo columns alone (the logo removal saves at once).
void LogoSpeichern(const QString& logo, const QString& logolink);

// ---- the FTP password ----

// The key of the password in the secret store: one per link database.
QString PasswortSchluessel();
// After loading: a password the row holds in the clear moves into the secret
// store; the row drops it only once the store confirmed (until then it stays
// in use from the row). A password kept in the store is read into
// InetFtpPasswort. Nothing is shown.
void PasswortAusAblageLaden();

// ---- checks of typed fields ----

// A host name or address with an optional ":port" (1..65535): letters,
// digits, '-' and '.' (labels of 1..63 characters, not beginning or ending
// with '-'), or an IPv4 address, or an IPv6 address in brackets.
bool ServerGueltig(const QString& text);
// True when the text holds a control character (line break, tab, ...).
bool HatSteuerzeichen(const QString& text);
// The rooms field at OK: a whole number 1..hoechstens, nothing else.
std::optional<int> ZimmerzahlLesen(const QString& text, int hoechstens);

// A colour number as text ("16777215") as a number; 0 for what is none.
quint32 FarbeAusText(const QString& text);

} // namespace kv
