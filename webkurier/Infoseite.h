#pragma once
// The information page of one apartment (room k): its entry in `inetApp`,
// the stored forms of its description, the page text and the page files in
// both layout folders, and the copies of its picture.
//
// The description keeps a little markup: the attribute-free elements b, i,
// u, em and strong; everything else is shown as text, and an element left
// open is closed by the writer. Line breaks become "<br>", spaces "&nbsp;".
#include <QString>
#include <optional>

namespace kv {

// The typed description in its stored form: every line break "<br>" followed
// by the line feed, every space "&nbsp;"; "DEFAULT" when nothing (or the
// word DEFAULT) remains.
QString InfotextSpeicherform(const QString& getippt);
// The stored form back as typed text.
QString InfotextBearbeitungsform(const QString& gespeichert);
// The stored description as page markup: decoded, escaped, the allowed
// elements kept and closed, "<br>" per line break and "&nbsp;" per space.
QString InfotextHtml(const QString& gespeichert);

// File names of the page and of the picture copy of room k.
QString InfoDateiName(int k);
QString InfoBildName(int k, const QString& picturename);

struct Infoseite {
    int k = 0;                 // room number (appnum + 1)
    QString titel;             // "DEFAULT": none
    QString raumname;          // the room's name, the page title when there is none
    quint32 hintergrund = 0;   // colours, red in the low byte
    quint32 text = 0;
    QString picturename;       // "DEFAULT": no picture
    QString picturepath;       // the chosen file, copied again when the copy is gone
    QString info;              // stored form; "DEFAULT": none
};
// The page text (HTML5, UTF-8).
QString InfoseiteText(const Infoseite& s);
// Writes the page into both layout folders (the picture copied again from
// its source when its copy is missing there). Throws SeitenFehler.
void InfoseiteSchreiben(const Infoseite& s);
// Deletes the page of room k in both layout folders; failures are ignored.
void InfoseiteLoeschen(int k);

// Copies the chosen picture into both layout folders as the copy of room k
// (replacing an older copy of the same name). Failures are ignored.
void InfoBildKopieren(int k, const QString& quelle, const QString& picturename);
// Deletes the copies of room k's picture in both folders (only that room's).
void InfoBildEntfernen(int k, const QString& picturename);

// ---- inetApp ----

struct InfoFarben {
    std::optional<qint64> hintergrund, text;  // nullopt: Null
};
// The colours of row appnum, or nullopt when there is no row.
std::optional<InfoFarben> InfoFarbenLesen(int appnum);
// Writes the row appnum with its nine columns in one statement.
void InfoZeileSpeichern(int appnum, const QString& appname, const QString& link, const QString& picturepath,
                        const QString& picturename, const QString& title, const QString& info, qint64 hintergrund,
                        qint64 text);
// The user's word for a room: 'Beschriftungen' F2, "Zimmer" without the row.
QString Raumwort();

} // namespace kv
