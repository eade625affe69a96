/*
 * Builds, stores and removes the web page that describes one room, along with the copies of its
 * picture. A typed description is brought into its stored form; InfoseiteText later decodes and
 * escapes that form through InfotextHtml, and InfoseiteSchreiben puts the same bytes into both
 * layout folders. The folders come from Inet(), so the settings must be loaded before files are
 * touched. File functions take the room number k, database functions take appnum, which is one
 * less; mixing them up hits the neighbouring room.
 */
#include "webkurier/Infoseite.h"

#include "webkurier/Quovis.h"
#include "webkurier/Seiten.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace kv {

namespace {

// The mask leaves at most six hex digits, and QString::number adds no leading zeros: 255 gives
// "ff". farbeAnpassen gets that bare string, and its result is used as the CSS colour.
QString Farbe(quint32 bgr)
{
    return u'#' + farbeAnpassen(QString::number(bgr & 0xFFFFFF, 16));
}

// Text of the description: escaped, a space "&nbsp;", a line break "<br>"
// and a line feed.
void TextAnhaengen(QString& aus, const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case ' ': aus += QStringLiteral("&nbsp;"); break;
        case '\n': aus += QStringLiteral("<br>\n"); break;
        // Dropped so that a CR LF pair yields one "<br>", from its line feed.
        case '\r': break;
        case '&': aus += QStringLiteral("&amp;"); break;
        case '<': aus += QStringLiteral("&lt;"); break;
        case '>': aus += QStringLiteral("&gt;"); break;
        case '"': aus += QStringLiteral("&quot;"); break;
        case '\'': aus += QStringLiteral("&#39;"); break;
        default:
            aus += c.category() == QChar::Other_Control ? QChar(u' ') : c;
        }
    }
}

} // namespace

QString InfotextSpeicherform(const QString& getippt)
{
    QString t = getippt;
    // The pair goes first: were the lone '\r' replaced before it, one Windows line end would
    // become two breaks. "a b\r\nc" is stored as "a&nbsp;b<br>\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), QStringLiteral("<br>\n"));
    t.replace(QStringLiteral(" "), QStringLiteral("&nbsp;"));
    if (t.isEmpty() || t == kDefault)
        return kDefault;
    return t;
}

QString InfotextBearbeitungsform(const QString& gespeichert)
{
    if (gespeichert == kDefault)
        return QString();
    QString t = gespeichert;
    // Longest form first: a bare "<br>" replaced earlier would leave the line feed after it
    // standing, and each stored break would come back as two.
    t.replace(QStringLiteral("<br>\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("<br>\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    t.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return t;
}

// Walks the matched elements from left to right, escapes the text between them and keeps the open
// ones on a stack, so the result is properly nested: "<b>x<i>y</b>z" becomes "<b>x<i>y</i></b>z".
// A tag with attributes does not match the pattern and ends up as escaped text.
QString InfotextHtml(const QString& gespeichert)
{
    const QString text = InfotextBearbeitungsform(gespeichert);
    static const QRegularExpression element(QStringLiteral("<(/?)(b|i|u|em|strong)>"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString aus;
    QStringList offen;
    qsizetype pos = 0;
    QRegularExpressionMatchIterator it = element.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        TextAnhaengen(aus, text.mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();
        const QString name = m.captured(2).toLower();
        if (m.captured(1).isEmpty()) {
            offen.append(name);
            aus += u'<' + name + u'>';
        } else if (offen.contains(name)) {
            // Closes the element and those opened inside it.
            while (!offen.isEmpty()) {
                const QString zu = offen.takeLast();
                aus += QStringLiteral("</") + zu + u'>';
                if (zu == name)
                    break;
            }
        } else {
            TextAnhaengen(aus, m.captured(0));
        }
    }
    TextAnhaengen(aus, text.mid(pos));
    while (!offen.isEmpty())
        aus += QStringLiteral("</") + offen.takeLast() + u'>';
    return aus;
}

QString InfoDateiName(int k)
{
    return QStringLiteral("appinfo%1.html").arg(k);
}

QString InfoBildName(int k, const QString& picturename)
{
    // fileName() drops the folders of the chosen path, and the room prefix keeps equal file names
    // of two rooms apart: room 3 with "bad.jpg" gives "app3_bad.jpg". Appending after arg leaves a
    // '%' in the name alone.
    return QStringLiteral("app%1_").arg(k) + QFileInfo(picturename).fileName();
}

QString InfoseiteText(const Infoseite& s)
{
    // Title, then room name, then "Zimmer" with the number; empty text and "DEFAULT" both count as
    // not given.
    const QString titel = s.titel.isEmpty() || s.titel == kDefault
                              ? (s.raumname.isEmpty() || s.raumname == kDefault ? QStringLiteral("Zimmer %1").arg(s.k)
                                                                              : s.raumname)
                              : s.titel;
    QString t = QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"de\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                               "<title>%1</title>\r\n<style>\r\nbody{background-color:%2;color:%3;"
                               "font-family:Helvetica,Arial,sans-serif;font-size:small}\r\n"
                               "img{max-width:100%}\r\ntd{vertical-align:top}\r\n</style>\r\n</head>\r\n<body>\r\n")
                    .arg(HtmlText(titel), Farbe(s.hintergrund), Farbe(s.text));
    const bool bild = !s.picturename.isEmpty() && s.picturename != kDefault;
    if (bild)
        t += QStringLiteral("<table><tr><td><img src=\"%1\" alt=\"%2\"></td><td>")
                 .arg(HtmlText(UrlName(InfoBildName(s.k, s.picturename))), HtmlText(titel));
    if (!s.info.isEmpty() && s.info != kDefault)
        t += InfotextHtml(s.info);
    if (bild)
        t += QStringLiteral("</td></tr></table>");
    t += QStringLiteral("\r\n</body>\r\n</html>\r\n");
    return t;
}

void InfoseiteSchreiben(const Infoseite& s)
{
    const Webkurierzustand& I = Inet();
    const QByteArray text = InfoseiteText(s).toUtf8();
    const bool bild = !s.picturename.isEmpty() && s.picturename != kDefault;
    for (const QString& ordner : {I.FramedOrdner, I.SingleOrdner}) {
        if (bild) {
            const QString kopie = ordner + InfoBildName(s.k, s.picturename);
            if (!QFile::exists(kopie) && !s.picturepath.isEmpty() && s.picturepath != kDefault
                && QFileInfo(s.picturepath).isFile())
                QFile::copy(s.picturepath, kopie);
        }
        DateiSchreiben(ordner + InfoDateiName(s.k), text);
    }
}

void InfoseiteLoeschen(int k)
{
    const Webkurierzustand& I = Inet();
    QFile::remove(I.FramedOrdner + InfoDateiName(k));
    QFile::remove(I.SingleOrdner + InfoDateiName(k));
}

void InfoBildKopieren(int k, const QString& quelle, const QString& picturename)
{
    const Webkurierzustand& I = Inet();
    for (const QString& ordner : {I.FramedOrdner, I.SingleOrdner}) {
        const QString ziel = ordner + InfoBildName(k, picturename);
        // If the chosen file already is this folder's copy, removing the target would delete the
        // source before it could be copied. Canonical paths also recognise it behind a link.
        if (QFileInfo(ziel).exists() && QFileInfo(ziel).canonicalFilePath() == QFileInfo(quelle).canonicalFilePath())
            continue;
        // QFile::copy does not overwrite, so an older copy has to go first.
        QFile::remove(ziel);
        QFile::copy(quelle, ziel);
    }
}

void InfoBildEntfernen(int k, const QString& picturename)
{
    if (picturename.isEmpty() || picturename == kDefault)
        return;
    const Webkurierzustand& I = Inet();
    QFile::remove(I.FramedOrdner + InfoBildName(k, picturename));
    QFile::remove(I.SingleOrdner + InfoBildName(k, picturename));
}

std::optional<InfoFarben> InfoFarbenLesen(int appnum)
{
    db::Recordset rs = Inet().DBLokal->openRecordset(
        QStringLiteral("SELECT textcolor, backcolor FROM inetApp WHERE appnum = ?"), {appnum});
    if (rs.eof())
        return std::nullopt;
    // A member left empty means Null in that column, which keeps it apart from a stored 0.
    InfoFarben f;
    if (!rs.field(0).isNull())
        f.text = rs.field(0).toLongLong();
    if (!rs.field(1).isNull())
        f.hintergrund = rs.field(1).toLongLong();
    return f;
}

void InfoZeileSpeichern(int appnum, const QString& appname, const QString& link, const QString& picturepath,
                        const QString& picturename, const QString& title, const QString& info, qint64 hintergrund,
                        qint64 text)
{
    // OR REPLACE deletes a row that conflicts on a unique key and inserts a new one, so nothing of
    // the old row survives. AppInfo in Inet() is not touched; AppInfoLaden brings it up to date.
    Inet().DBLokal->execute(QStringLiteral("INSERT OR REPLACE INTO inetApp (appnum, appname, link, picturepath, "
                                           "picturename, title, info, backcolor, textcolor) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {appnum, appname, link, picturepath, picturename, title, info, hintergrund, text});
}

QString Raumwort()
{
    db::Recordset rs = Inet().DBLokal->openRecordset(
        QStringLiteral("SELECT Satz, F2 FROM tblParameter WHERE Satz = 'Beschriftungen'"));
    if (rs.eof())
        return QStringLiteral("Zimmer");
    return rs.field(1).toString();
}

} // namespace kv
