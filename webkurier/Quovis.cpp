/*
 * Holds the web settings in one shared state object and moves them between that object, the link
 * database and the secret store. InetEinstellungenLaden fills the state from the settings row,
 * reads the room count and calls AppInfoLaden, which ends by working out EinstellungenKomplett.
 * PasswortAusAblageLaden belongs after it, since each load sets the password from the row again.
 * The dialogs' saving functions write the database and leave the state as it was, so a new load is
 * needed to see their values there. The last functions check typed input without touching the
 * state.
 */
#include "webkurier/Quovis.h"

#include "common/Einstellungswerte.h"
#include "platform/GermanFormat.h"
#include "platform/ProgramFolder.h"
#include "platform/SecretStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QtDebug>

#include <cmath>
#include <limits>

namespace kv {

Webkurierzustand& Inet()
{
    static Webkurierzustand z;
    return z;
}

QDate NichtGesetztDatum()
{
    return QDate(1111, 1, 1);
}

// ---------------------------------------------------------------------------
// Readers

bool InetWahrheitswert(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> zahl = parseGermanNumber(t);
    // Infinity and NaN are refused here, since both would otherwise compare as not 0 and count as
    // true.
    if (!zahl || !std::isfinite(*zahl))
        TypenUnvertraeglich();
    return *zahl != 0;
}

bool InetWahrheitswert(const db::Field& f)
{
    if (f.isNull())
        NullUnzulaessig();
    return InetWahrheitswert(f.toString());
}

QDate InetDatum(const db::Field& f)
{
    if (f.isNull())
        NullUnzulaessig();
    const QDate d = f.toDate();
    if (d.isValid())
        return d;
    // Day, month, year: the form the default row was once written in.
    static const QRegularExpression muster(QStringLiteral("\\A\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{1,4})\\s*\\z"));
    // The captures are day, month, year, while QDate wants the year first: "1.1.1111" gives the
    // not-set date. "31.2.2020" fits the pattern but is no valid date and falls through to the
    // type error. "1.1.99" is taken literally as the year 99.
    const QRegularExpressionMatch m = muster.match(f.toString());
    if (m.hasMatch()) {
        const QDate t(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (t.isValid())
            return t;
    }
    TypenUnvertraeglich();
}

int InetGanzeZahl(const QString& text)
{
    return GanzeZahl(db::Field(QVariant(text)));
}

quint32 FarbeAusText(const QString& text)
{
    bool ok = false;
    // Reads decimal numbers, with blanks around them allowed: " 255 " gives 255, "#ff" gives 0. A
    // number beyond 32 bits keeps its low 32 bits, so 4294967296 gives 0.
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return 0;
    return quint32(n & 0xFFFFFFFF);
}

// ---------------------------------------------------------------------------
// Loading

namespace {

// InetEinstellungenAnlegen binds its 26 values by position in this list, so a column added or
// moved here needs the same change there. The loader reads by name and does not depend on the
// order.
const QString kSpalten = QStringLiteral(
    "FtpServer, LokaleDatei, Zielverzeichnis, Anfangsdatum, Enddatum, backcolor, roomnotreservedcolor, "
    "roomreservedcolor, title, verbindung, username, passwort, savepasswd, textcolor, sitelayout, baseFrame, "
    "baseframedir, basesingledir, javascript, roomlastcolor, email, inclinfo, logo, logolink, "
    "permanentInternet, zimmerdarstellen");

db::Database& DB()
{
    if (!Inet().DBLokal)
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Die Datenbank ist nicht geöffnet."));
    return *Inet().DBLokal;
}

// A text column of the row; "DEFAULT" when the column holds Null would hide
// a broken row, so Null fails as the loader expects.
QString Text(const db::Recordset& rs, const char* spalte)
{
    return TextWert(rs.field(QLatin1String(spalte)));
}

QString Ordner(const QString& name)
{
    return programFolder() + u'/' + name + u'/';
}

} // namespace

void InetEinstellungenLaden()
{
    Webkurierzustand& I = Inet();
    // One row is read, while the UPDATE statements below carry no WHERE and change all rows.
    db::Recordset rs = DB().openRecordset(QStringLiteral("SELECT %1 FROM inetEinstellungen LIMIT 1").arg(kSpalten));
    if (rs.eof()) {
        // Inserts the default row and loads it completely.
        InetEinstellungenAnlegen();
        return;
    }
    I.InetFtpServer = Text(rs, "FtpServer");
    I.InetLokaleDatei = Text(rs, "LokaleDatei");
    I.InetZielverzeichnis = Text(rs, "Zielverzeichnis");
    I.InetAnfangsdatum = InetDatum(rs.field(QStringLiteral("Anfangsdatum")));
    I.InetEnddatum = InetDatum(rs.field(QStringLiteral("Enddatum")));
    I.InetTitle = Text(rs, "title");
    I.InetVerbindung = Text(rs, "verbindung");
    I.InetUsername = Text(rs, "username");
    I.InetFtpPasswort = Text(rs, "passwort");
    I.InetSavepasswd = rs.field(QStringLiteral("savepasswd")).toBool();
    I.InetSitelayout = Text(rs, "sitelayout");
    I.InetBaseFrame = Text(rs, "baseFrame");
    I.FramedOrdner = Ordner(QStringLiteral("framed"));
    I.SingleOrdner = Ordner(QStringLiteral("single"));
    I.InetJavascript = InetWahrheitswert(rs.field(QStringLiteral("javascript")));
    I.InetEmail = Text(rs, "email");
    I.InetInclinfo = InetWahrheitswert(rs.field(QStringLiteral("inclinfo")));
    I.InetLogo = Text(rs, "logo");
    I.InetLogolink = Text(rs, "logolink");
    I.LogoVorhanden = !I.InetLogo.isEmpty() && I.InetLogo != kDefault;
    I.InetPermanentInternet = InetWahrheitswert(rs.field(QStringLiteral("permanentInternet")));
    const db::Field zimmer = rs.field(QStringLiteral("zimmerdarstellen"));
    if (!zimmer.isNull())
        I.InetZimmerdarstellen = InetGanzeZahl(zimmer.toString());
    I.InetBackcolor = Text(rs, "backcolor");
    I.InetRoomnotreservedcolor = Text(rs, "roomnotreservedcolor");
    I.InetRoomreservedcolor = Text(rs, "roomreservedcolor");
    I.InetTextcolor = Text(rs, "textcolor");
    I.InetRoomlastcolor = Text(rs, "roomlastcolor");

    I.NameTopFrame = QStringLiteral("top_frame");
    I.NameTopLeftFrame = QStringLiteral("top_left_frame");
    I.NameLeftFrame = QStringLiteral("left_frame");
    I.NameBottomFrame = QStringLiteral("bottom_frame");
    I.NameBottomRightFrame = QStringLiteral("bottom_right_frame");
    I.NameRightFrame = QStringLiteral("right_frame");
    I.NameBottomLeftFrame = QStringLiteral("bottom_left_frame");
    I.NameInnerFrame = QStringLiteral("inner_frame");

    db::Recordset raeume = DB().openRecordset(
        QStringLiteral("SELECT Satz, F1 FROM tblParameter WHERE Satz = 'Räumlichkeiten'"));
    if (raeume.eof())
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."));
    const double anzahl = Dezimalzahl(raeume.field(1));
    // Written as a negated range so that NaN fails too, as every such comparison with it is false.
    // Outside -32768 to 32767 the load ends with an overflow error.
    if (!(anzahl >= std::numeric_limits<qint16>::min() && anzahl <= std::numeric_limits<qint16>::max()))
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Überlauf"));
    // The raw count is kept next to a rounded one: under the default rounding mode 2.5 gives
    // RaeumeVerwaltet 2, whereas AppInfoLaden rounds the same 2.5 up and lists 3 rooms.
    I.RaeumeVeroeffentlicht = anzahl;
    I.RaeumeVerwaltet = int(std::nearbyint(anzahl));
    I.WochenProSeite = 5;
    // Needs RaeumeVeroeffentlicht for its queries and the settings above for the completeness
    // check it ends with, so it cannot move up.
    AppInfoLaden();
    I.FortschrittPos = 0;
}

void InetEinstellungenAnlegen()
{
    const QDate leer = NichtGesetztDatum();
    // The values follow kSpalten one by one. With red in the low byte, the colour 4227327 is
    // 0x4080FF, that is red 255, green 128, blue 64.
    DB().execute(QStringLiteral("INSERT INTO inetEinstellungen (%1) VALUES "
                                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(kSpalten),
                 {kDefault, kDefault, kDefault, leer, leer, 16777215, 32768, 4227327, kDefault, kDefault, kDefault,
                  kDefault, false, 0, QStringLiteral("SINGLE"), kDefault, kDefault, kDefault, false, 0, kDefault,
                  false, kDefault, kDefault, QStringLiteral("FALSE"), QStringLiteral("1")});
    // This function and InetEinstellungenLaden call each other; it ends after one round, because
    // the second load finds the row just inserted.
    InetEinstellungenLaden();
}

// Changes the table alone: the state keeps its old values until InetEinstellungenLaden runs again.
// The SET list is written out here and not taken from kSpalten, so the values must match it
// position by position.
void InetEinstellungenZuruecksetzen()
{
    const QDate leer = NichtGesetztDatum();
    DB().execute(QStringLiteral(
                     "UPDATE inetEinstellungen SET FtpServer = ?, LokaleDatei = ?, Zielverzeichnis = ?, "
                     "Anfangsdatum = ?, Enddatum = ?, backcolor = ?, roomnotreservedcolor = ?, "
                     "roomreservedcolor = ?, title = ?, verbindung = ?, username = ?, passwort = ?, "
                     "savepasswd = ?, textcolor = ?, sitelayout = ?, baseFrame = ?, baseframedir = ?, "
                     "basesingledir = ?, javascript = ?, roomlastcolor = ?, email = ?, inclinfo = ?, logo = ?, "
                     "logolink = ?, permanentInternet = ?"),
                 {kDefault, kDefault, kDefault, leer, leer, 16777215, 32768, 4227327, kDefault, kDefault, kDefault,
                  kDefault, false, 0, QStringLiteral("SINGLE"), kDefault, kDefault, kDefault, false, 0, kDefault,
                  false, kDefault, kDefault, QStringLiteral("FALSE")});
}

// One empty text is enough to reset the table. "DEFAULT" is not empty and passes, and the password
// is left out of the test. Run it after a load: in a fresh state these texts are all empty, and
// the call would overwrite the stored settings with defaults.
void InetEinstellungenPruefen()
{
    const Webkurierzustand& I = Inet();
    for (const QString* wert :
         {&I.InetFtpServer, &I.InetLokaleDatei, &I.InetZielverzeichnis, &I.InetTitle, &I.InetVerbindung,
          &I.InetUsername, &I.InetSitelayout, &I.InetBaseFrame, &I.InetEmail, &I.InetLogo, &I.InetLogolink,
          &I.InetBackcolor, &I.InetRoomnotreservedcolor, &I.InetRoomreservedcolor, &I.InetTextcolor,
          &I.InetRoomlastcolor}) {
        if (wert->isEmpty()) {
            InetEinstellungenZuruecksetzen();
            return;
        }
    }
}

void AppInfoLaden()
{
    Webkurierzustand& I = Inet();
    // Rounds up, so a fraction still counts as a room, and a negative count becomes 0. With 0
    // rooms both BETWEEN ranges below are empty, and so is the list.
    const int anzahl = std::max(0, int(std::ceil(I.RaeumeVeroeffentlicht)));
    // Two reads for all rooms instead of two per room.
    QHash<int, QString> namen;
    DB().forEachRow(QStringLiteral("SELECT Zimmernummer, NeueNummer FROM tbZimmernummern "
                                   "WHERE Zimmernummer BETWEEN 1 AND ?"),
                    {anzahl}, [&](const db::Row& r) {
                        namen.insert(int(r.integer(0)), r.isNull(1) ? QString() : r.text(1));
                    });
    struct Info {
        QString link, picturepath, picturename, title, info;
    };
    QHash<int, Info> infos;
    // A column holding Null counts as not set.
    const auto wert = [](const db::Row& r, int i) { return r.isNull(i) ? kDefault : r.text(i); };
    DB().forEachRow(QStringLiteral("SELECT appnum, link, picturepath, picturename, title, info FROM inetApp "
                                   "WHERE appnum BETWEEN 0 AND ?"),
                    {anzahl - 1}, [&](const db::Row& r) {
                        // Info is filled by position, so its members must stay in the order of the
                        // selected columns 1 to 5.
                        infos.insert(int(r.integer(0)),
                                     Info{wert(r, 1), wert(r, 2), wert(r, 3), wert(r, 4), wert(r, 5)});
                    });
    QList<AppInfoEintrag> liste;
    liste.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        AppInfoEintrag e;
        // Room numbers start at 1 in tbZimmernummern and at 0 in `inetApp`: list entry 0 takes the
        // name of room 1 and the row with appnum 0.
        e.NeueNummer = namen.contains(i + 1) ? namen.value(i + 1) : kDefault;
        const auto it = infos.constFind(i);
        e.HatInfo = it != infos.cend();
        if (e.HatInfo) {
            e.link = it->link;
            e.picturepath = it->picturepath;
            e.picturename = it->picturename;
            e.title = it->title;
            e.info = it->info;
        } else {
            e.link = e.picturepath = e.picturename = e.title = e.info = kDefault;
        }
        liste.append(e);
    }
    // Assigned only when both queries have succeeded, so a database error leaves the previous list
    // in place.
    I.AppInfo = liste;
    InetEinstellungenVollstaendig();
}

// Compares with the not-set marks alone, so an empty text counts as set; InetEinstellungenPruefen
// deals with empty ones. The result is a snapshot and has to be worked out again after one of
// these seven values changes.
void InetEinstellungenVollstaendig()
{
    Webkurierzustand& I = Inet();
    I.EinstellungenKomplett = I.InetLokaleDatei != kDefault && I.InetFtpServer != kDefault
                              && I.InetZielverzeichnis != kDefault && I.InetUsername != kDefault
                              && I.InetSitelayout != kDefault && I.InetAnfangsdatum != NichtGesetztDatum()
                              && I.InetEnddatum != NichtGesetztDatum();
}

// ---------------------------------------------------------------------------
// Writes of the dialogs

void VerbindungSpeichern(const Verbindungswerte& w)
{
    QString sql = QStringLiteral("UPDATE inetEinstellungen SET FtpServer = ?, LokaleDatei = ?, Zielverzeichnis = ?, "
                                 "Anfangsdatum = ?, Enddatum = ?, username = ?, passwort = ?");
    db::Params p{w.FtpServer, w.LokaleDatei, w.Zielverzeichnis, w.Anfangsdatum, w.Enddatum, w.username, kDefault};
    // Statement and parameters grow in step, since the marks are bound by position: 10 values
    // without savepasswd, 11 with it.
    if (w.savepasswd) {
        sql += QStringLiteral(", savepasswd = ?");
        p << *w.savepasswd;
    }
    sql += QStringLiteral(", baseframedir = ?, basesingledir = ?, zimmerdarstellen = ?");
    p << w.baseframedir << w.basesingledir << w.zimmerdarstellen;
    DB().execute(sql, p);
}

void GestaltungSpeichern(const Gestaltungswerte& w)
{
    const auto zahl = [](const QString& t) { return QVariant(qlonglong(FarbeAusText(t))); };
    DB().execute(QStringLiteral("UPDATE inetEinstellungen SET backcolor = ?, roomnotreservedcolor = ?, "
                                "roomreservedcolor = ?, roomlastcolor = ?, title = ?, verbindung = ?, textcolor = ?, "
                                "sitelayout = ?, javascript = ?, email = ?, inclinfo = ?, logo = ?, logolink = ?, "
                                "permanentInternet = ?"),
                 {zahl(w.backcolor), zahl(w.roomnotreservedcolor), zahl(w.roomreservedcolor), zahl(w.roomlastcolor),
                  w.title, w.verbindung, zahl(w.textcolor), w.sitelayout, w.javascript, w.email, w.inclinfo, w.logo,
                  w.logolink, w.permanentInternet ? QStringLiteral("True") : QStringLiteral("False")});
}

// Neither InetLogo nor LogoVorhanden in the state changes here.
void LogoSpeichern(const QString& logo, const QString& logolink)
{
    DB().execute(QStringLiteral("UPDATE inetEinstellungen SET logo = ?, logolink = ?"), {logo, logolink});
}

// ---------------------------------------------------------------------------
// The FTP password

QString PasswortSchluessel()
{
    const QFileInfo datei(Inet().PfadLokaleDB);
    // The canonical path gives one key for a database reached directly or through a link; it is
    // empty for a file that does not exist, hence the absolute path then. Moving the database
    // changes the key, and a password stored under the old one is no longer found.
    const QString pfad = datei.exists() ? datei.canonicalFilePath() : datei.absoluteFilePath();
    return QStringLiteral("Webkurier FTP ") + pfad;
}

void PasswortAusAblageLaden()
{
    Webkurierzustand& I = Inet();
    const QString imKlartext = I.InetFtpPasswort;
    if (!imKlartext.isEmpty() && imKlartext != kDefault) {
        // A password the row holds in the clear stays in use; it leaves the
        // row only once the store has it.
        if (secretStore().write(PasswortSchluessel(), imKlartext) == SecretResult::Ok) {
            // savepasswd is set in the same statement that clears the password; without it the
            // next run would stop at the check below and not ask the store.
            DB().execute(QStringLiteral("UPDATE inetEinstellungen SET passwort = ?, savepasswd = ?"),
                         {kDefault, true});
            I.InetSavepasswd = true;
        } else {
            qWarning("Webkurier: das FTP-Passwort bleibt in der Datenbank, da kein Schlüsselbund erreichbar ist");
        }
        return;
    }
    if (!I.InetSavepasswd)
        return;
    if (const std::optional<QString> gespeichert = secretStore().read(PasswortSchluessel()))
        I.InetFtpPasswort = *gespeichert;
}

// ---------------------------------------------------------------------------
// Checks of typed fields

bool HatSteuerzeichen(const QString& text)
{
    for (const QChar c : text) {
        // The Unicode line and paragraph separators have categories of their own and would slip
        // past the control test.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

bool ServerGueltig(const QString& text)
{
    if (text.isEmpty() || text.size() > 300)
        return false;
    QString host = text;
    QString port;
    if (host.startsWith(u'[')) {
        const int ende = host.indexOf(u']');
        if (ende < 0)
            return false;
        // "[::1]:21" splits into host "::1" and port "21"; the brackets tell the colons of the
        // address from the one before the port.
        const QString rest = host.mid(ende + 1);
        host = host.mid(1, ende - 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return false;
            port = rest.mid(1);
            if (port.isEmpty())
                return false;
        }
        static const QRegularExpression ipv6(QStringLiteral("\\A[0-9A-Fa-f:.]+\\z"));
        if (!ipv6.match(host).hasMatch() || host.count(u':') < 2)
            return false;
    } else {
        // An IPv6 address without brackets ends up refused: "::1" splits into host ":" and port
        // "1", and ":" is no valid label.
        const int doppelpunkt = host.lastIndexOf(u':');
        if (doppelpunkt >= 0) {
            port = host.mid(doppelpunkt + 1);
            host = host.left(doppelpunkt);
            if (port.isEmpty())
                return false;
        }
        if (host.isEmpty() || host.size() > 253)
            return false;
        static const QRegularExpression label(QStringLiteral("\\A[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\z"));
        QString name = host;
        if (name.endsWith(u'.'))
            name.chop(1);
        const QStringList teile = name.split(u'.');
        for (const QString& t : teile)
            if (!label.match(t).hasMatch())
                return false;
        // A name of digits and points only must be a whole IPv4 address.
        static const QRegularExpression ziffern(QStringLiteral("\\A[0-9.]+\\z"));
        if (ziffern.match(name).hasMatch()) {
            if (teile.size() != 4)
                return false;
            // The length test comes first because toInt returns 0 for a number too large for int,
            // which would pass as an octet.
            for (const QString& t : teile)
                if (t.size() > 3 || t.toInt() > 255)
                    return false;
        }
    }
    // An empty port here means none was given, as "host:" was already refused. At most five digits
    // keep toInt within range before the limits are checked.
    if (!port.isEmpty()) {
        static const QRegularExpression portMuster(QStringLiteral("\\A[0-9]{1,5}\\z"));
        if (!portMuster.match(port).hasMatch())
            return false;
        const int n = port.toInt();
        if (n < 1 || n > 65535)
            return false;
    }
    return true;
}

std::optional<int> ZimmerzahlLesen(const QString& text, int hoechstens)
{
    // At most six digits, so toInt cannot overflow. Signs and decimals such as "12,0" are refused,
    // and with hoechstens below 1 nothing is accepted.
    static const QRegularExpression ganz(QStringLiteral("\\A\\s*[0-9]{1,6}\\s*\\z"));
    if (!ganz.match(text).hasMatch())
        return std::nullopt;
    const int n = text.trimmed().toInt();
    if (n < 1 || n > hoechstens)
        return std::nullopt;
    return n;
}

} // namespace kv
