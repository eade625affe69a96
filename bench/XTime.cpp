// kalvora-bench xtime DIR: the real program timed as its user meets it. The
// program (Kalvora beside kalvora-bench) runs on the X display of DISPLAY
// (an Xvfb: xvfb-run) on the set in DIR and on the forty-year set beside
// it; this process sends real input events through the XTEST extension and
// watches the screen through the DAMAGE extension. A figure is the time
// from the input (a click: the press and the release sent together; a key:
// its press) to the last change of the screen that follows it, taken when
// the screen has not changed and the program has used no processor for
// kQuietMs. The program tells where its controls are through the measuring
// aids (platform/MeasuringAids.h, KALVORA_XTIME).
//
// Both extensions are spoken through libxcb's request interface, so the
// tool needs no X development files beyond libxcb's.
//
// Settings (environment): KALVORA_XTIME_RUNS (runs of each figure, 15),
// KALVORA_XTIME_STARTS (starts for the first opens, 3), KALVORA_XTIME_ONLY
// (parts: first, firstsearch (the first quick search only), commit, editor,
// invoice, search, month, allrooms, list),
// KALVORA_XTIME_YEARS (10 or 40: one set only), KALVORA_XTIME_PROGRAM
// (another build of the program, to compare), KALVORA_XTIME_PAUSE (ms
// before each timed input, with the program's id, for a profiler),
// KALVORA_XTIME_SHOT (a picture of the screen when a step fails),
// KALVORA_XTIME_TRACE (each change of the screen after a timed input: its
// time and rectangle, on stderr), KALVORA_XTIME_SHOTS (a folder: the
// screen after each timed input as NNNN.png, to compare two builds'
// pictures byte for byte).
#include "bench/Bench.h"
#include "platform/Instance.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>

#ifdef KV_XTIME
#include <poll.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#endif

namespace kv::bench {

#ifndef KV_XTIME

int xtime(const QString&)
{
    std::fputs("kalvora-bench xtime: built without libxcb (install libxcb1-dev and build again)\n", stderr);
    return 2;
}

#else

namespace {

using namespace kv::db;

// The screen unchanged and the program idle this long ends a figure.
constexpr int kQuietMs = 300;
// An input whose effects have not ended after this long is reported.
constexpr int kLongestMs = 60000;

[[noreturn]] void fail(const QString& what)
{
    // A picture of the screen as it was, when asked for (ImageMagick's import).
    if (const QString bild = qEnvironmentVariable("KALVORA_XTIME_SHOT"); !bild.isEmpty())
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), bild});
    throw std::runtime_error("xtime: " + what.toStdString());
}

// ---- the X side ------------------------------------------------------------

xcb_extension_t xtestExtension = {"XTEST", 0};
xcb_extension_t damageExtension = {"DAMAGE", 0};

class XSeite {
public:
    XSeite()
    {
        int bildschirm = 0;
        m_c = xcb_connect(nullptr, &bildschirm);
        if (!m_c || xcb_connection_has_error(m_c))
            fail(QStringLiteral("no X display (run under xvfb-run)"));
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < bildschirm; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
        m_breite = it.data->width_in_pixels;
        m_hoehe = it.data->height_in_pixels;
        erweiterung("XTEST", nullptr);
        erweiterung("DAMAGE", &m_damageEreignis);
        // The version first, as the extension asks; then every change of
        // the screen (drawing into the root window or any window on it) as
        // its own event.
        quint8 version[12] = {};
        const quint32 eins = 1;
        std::memcpy(version + 4, &eins, 4);
        std::memcpy(version + 8, &eins, 4);
        const unsigned seq = senden(&damageExtension, 0, version, sizeof version, false);
        xcb_generic_error_t* fehler = nullptr;
        free(xcb_wait_for_reply(m_c, seq, &fehler));
        if (fehler) {
            free(fehler);
            fail(QStringLiteral("DAMAGE refused its version"));
        }
        quint8 anlegen[16] = {};
        const quint32 id = xcb_generate_id(m_c);
        std::memcpy(anlegen + 4, &id, 4);
        std::memcpy(anlegen + 8, &m_root, 4);
        anlegen[12] = 0;  // raw rectangles: one event per drawing
        senden(&damageExtension, 1, anlegen, sizeof anlegen, true);
        tastenLesen();
        xcb_flush(m_c);
    }
    ~XSeite() { xcb_disconnect(m_c); }
    XSeite(const XSeite&) = delete;
    XSeite& operator=(const XSeite&) = delete;

    void bewegen(QPoint p) { eingabe(6, 0, p); }
    void taste(quint32 keysym, bool druecken)
    {
        const auto code = m_tasten.constFind(keysym);
        if (code == m_tasten.cend())
            fail(QStringLiteral("no key for keysym %1").arg(keysym, 0, 16));
        eingabe(druecken ? 2 : 3, *code, {});
    }
    void knopf(int nummer, bool druecken) { eingabe(druecken ? 4 : 5, quint8(nummer), {}); }
    // The keyboard focus to the top-level window at p, as a window manager
    // gives it to a window it maps (Xvfb has none, and keys typed before
    // any click would otherwise reach no active window).
    void fokussieren(QPoint p)
    {
        xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
            m_c, xcb_translate_coordinates(m_c, m_root, m_root, qint16(p.x()), qint16(p.y())), nullptr);
        if (!r || r->child == XCB_NONE)
            fail(QStringLiteral("no window at %1,%2").arg(p.x()).arg(p.y()));
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, r->child, XCB_CURRENT_TIME);
        free(r);
        xcb_flush(m_c);
    }
    void senden() { xcb_flush(m_c); }
    // Drops the events waiting: changes of the screen before an input.
    void verwerfen()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c))
            free(e);
    }

    // Collects the changes of the screen until it and the program (pid)
    // have been quiet for kQuietMs; returns the time of the last change in
    // milliseconds of uhr, or -1 when nothing changed.
    // erste: the time of the first change (-1: none).
    double letzteAenderung(const QElapsedTimer& uhr, qint64 pid, int* anzahl = nullptr, bool verfolgen = false,
                           double* erste = nullptr)
    {
        double letzte = -1;
        if (erste)
            *erste = -1;
        qint64 ruhigSeit = uhr.nsecsElapsed();
        quint64 cpu = prozessorzeit(pid);
        int n = 0;
        pollfd pfd{xcb_get_file_descriptor(m_c), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
                if ((e->response_type & 0x7f) == m_damageEreignis) {
                    letzte = double(uhr.nsecsElapsed()) / 1e6;
                    if (erste && *erste < 0)
                        *erste = letzte;
                    if (verfolgen)
                        aenderungMelden(letzte, e);
                    ruhigSeit = uhr.nsecsElapsed();
                    ++n;
                } else if (e->response_type == 0) {
                    std::fprintf(stderr, "xtime: X error %d\n", reinterpret_cast<xcb_generic_error_t*>(e)->error_code);
                }
                free(e);
            }
            if (xcb_connection_has_error(m_c))
                fail(QStringLiteral("the X connection broke"));
            const quint64 jetztCpu = prozessorzeit(pid);
            if (jetztCpu != cpu) {
                cpu = jetztCpu;
                ruhigSeit = uhr.nsecsElapsed();
            }
            const qint64 ruhig = (uhr.nsecsElapsed() - ruhigSeit) / 1000000;
            if (ruhig >= kQuietMs)
                break;
            if (uhr.elapsed() > kLongestMs)
                fail(QStringLiteral("the program did not come to rest"));
            poll(&pfd, 1, 10);
        }
        if (anzahl)
            *anzahl = n;
        return letzte;
    }

    // Keysyms used here.
    static constexpr quint32 Escape = 0xff1b;
    static constexpr quint32 Return = 0xff0d;
    static constexpr quint32 BackSpace = 0xff08;
    static constexpr quint32 Control = 0xffe3;

    // The screen's pixels (a screen of 24 or 32 bits a pixel).
    QImage bildschirm()
    {
        xcb_get_image_reply_t* r = xcb_get_image_reply(
            m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, 0, 0, m_breite, m_hoehe, ~0u), nullptr);
        const qsizetype zeile = qsizetype(m_breite) * 4;
        if (!r || r->depth < 24 || xcb_get_image_data_length(r) < zeile * m_hoehe) {
            free(r);
            fail(QStringLiteral("the screen could not be read"));
        }
        QImage bild(m_breite, m_hoehe, QImage::Format_RGB32);
        const quint8* daten = xcb_get_image_data(r);
        for (int y = 0; y < m_hoehe; ++y)
            std::memcpy(bild.scanLine(y), daten + y * zeile, std::size_t(zeile));
        free(r);
        return bild;
    }

private:
    // A DamageNotify: the changed area (x, y, width, height) at byte 16.
    static void aenderungMelden(double ms, const xcb_generic_event_t* e)
    {
        const auto* b = reinterpret_cast<const quint8*>(e);
        qint16 x = 0, y = 0;
        quint16 w = 0, h = 0;
        std::memcpy(&x, b + 16, 2);
        std::memcpy(&y, b + 18, 2);
        std::memcpy(&w, b + 20, 2);
        std::memcpy(&h, b + 22, 2);
        std::fprintf(stderr, "xtime:   %8.3f ms  %dx%d at %d,%d\n", ms, w, h, x, y);
    }

    void erweiterung(const char* name, quint8* ersterEreignis)
    {
        xcb_query_extension_reply_t* r =
            xcb_query_extension_reply(m_c, xcb_query_extension(m_c, quint16(strlen(name)), name), nullptr);
        if (!r || !r->present) {
            free(r);
            fail(QStringLiteral("the X server lacks the extension %1").arg(QString::fromLatin1(name)));
        }
        if (ersterEreignis)
            *ersterEreignis = r->first_event;
        free(r);
    }

    // One request of an extension; the header's opcodes and length are
    // filled in by libxcb. Returns its sequence number.
    unsigned senden(xcb_extension_t* ext, quint8 opcode, void* inhalt, size_t laenge, bool ohneAntwort)
    {
        iovec teile[4];
        xcb_protocol_request_t req{2, ext, opcode, quint8(ohneAntwort ? 1 : 0)};
        teile[2].iov_base = inhalt;
        teile[2].iov_len = laenge;
        teile[3].iov_base = nullptr;
        teile[3].iov_len = (-laenge) & 3;
        return xcb_send_request(m_c, ohneAntwort ? 0 : XCB_REQUEST_CHECKED, teile + 2, &req);
    }

    // XTEST FakeInput: type 2/3 key press/release, 4/5 button, 6 motion.
    void eingabe(quint8 typ, quint8 detail, QPoint p)
    {
        quint8 req[36] = {};
        req[4] = typ;
        req[5] = detail;
        if (typ == 6) {
            std::memcpy(req + 12, &m_root, 4);
            const qint16 x = qint16(p.x()), y = qint16(p.y());
            std::memcpy(req + 24, &x, 2);
            std::memcpy(req + 26, &y, 2);
        }
        senden(&xtestExtension, 2, req, sizeof req, true);
    }

    void tastenLesen()
    {
        const xcb_setup_t* s = xcb_get_setup(m_c);
        const int anzahl = s->max_keycode - s->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, s->min_keycode, quint8(anzahl)), nullptr);
        if (!r)
            fail(QStringLiteral("no keyboard mapping"));
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        for (int k = 0; k < anzahl; ++k)
            for (int j = 0; j < r->keysyms_per_keycode; ++j) {
                const xcb_keysym_t sym = syms[k * r->keysyms_per_keycode + j];
                // Only the unshifted column: lower-case letters, Escape.
                if (sym && j == 0 && !m_tasten.contains(sym))
                    m_tasten.insert(sym, quint8(s->min_keycode + k));
            }
        free(r);
    }

    // User and system time of the process in clock ticks, with its state
    // ('R' running or 'D' in the disk counted as busy).
    static quint64 prozessorzeit(qint64 pid)
    {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray s = f.readAll();
        const QList<QByteArray> teile = s.mid(s.lastIndexOf(')') + 2).split(' ');
        if (teile.size() < 13)
            return 0;
        static quint64 lauf = 0;
        if (teile[0] == "R" || teile[0] == "D")
            return ++lauf << 40;  // busy: a value that changes
        return teile[11].toULongLong() + teile[12].toULongLong();
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    quint16 m_breite = 0, m_hoehe = 0;
    quint8 m_damageEreignis = 0;
    QHash<quint32, quint8> m_tasten;
};

// ---- the program's side: where its controls are ----------------------------

struct Fenster {
    QString klasse, name, titel, meldung;
    QRect rahmen;
    QMultiHash<QString, QRect> elemente;
};

struct Karte {
    int seq = 0;
    QList<Fenster> fenster;
    QList<std::pair<qint32, QPoint>> zellen;  // reservation id, cell centre
    QHash<QString, QPoint> filterzellen;      // the list's filter cells by caption

    const Fenster* fensterDerKlasse(const QString& klasse) const
    {
        for (const Fenster& f : fenster)
            if (f.klasse == klasse)
                return &f;
        return nullptr;
    }
};

Karte karteLesen(const QString& datei)
{
    Karte k;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return k;
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        const QList<QByteArray> t = zeile.split(' ');
        if (t.value(0) == "seq") {
            k.seq = t.value(1).toInt();
        } else if (t.value(0) == "window" && t.size() >= 7) {
            Fenster w;
            w.klasse = QString::fromUtf8(t[1]);
            w.name = QString::fromUtf8(t[2]);
            w.rahmen = QRect(t[3].toInt(), t[4].toInt(), t[5].toInt(), t[6].toInt());
            w.titel = QString::fromUtf8(t.mid(7).join(' '));
            k.fenster << w;
        } else if (t.value(0) == "widget" && t.size() >= 7 && !k.fenster.isEmpty()) {
            k.fenster.last().elemente.insert(QString::fromUtf8(t[1]),
                                             QRect(t[3].toInt(), t[4].toInt(), t[5].toInt(), t[6].toInt()));
        } else if (t.value(0) == "message" && !k.fenster.isEmpty()) {
            k.fenster.last().meldung = QString::fromUtf8(zeile.mid(8));
        } else if (t.value(0) == "cell" && t.size() >= 4) {
            k.zellen.append({qint32(t[1].toLongLong()), QPoint(t[2].toInt(), t[3].toInt())});
        } else if (t.value(0) == "filtercell" && t.size() >= 4) {
            k.filterzellen.insert(QString::fromUtf8(t.mid(3).join(' ')), QPoint(t[1].toInt(), t[2].toInt()));
        }
    }
    return k;
}

// One start of the real program on a set, driven through the X display.
class Programm {
public:
    Programm(XSeite& x, const QString& set) : m_x(x), m_set(set)
    {
        m_karte = m_ordner.filePath(QStringLiteral("karte"));
        // The settings of instance 0 point at the set (the settings folder
        // of the set's benchmark runs, see useOwnSettings).
        pointSettingsAtSet(set);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("KALVORA_HOME"), set);
        env.insert(QStringLiteral("KALVORA_XTIME"), m_karte);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_ordner.path());
        env.remove(QStringLiteral("KALVORA_BENCH_ONLY"));
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer uhr;
        uhr.start();
        // KALVORA_XTIME_PROGRAM: another build of the program, to compare.
        QString programm = qEnvironmentVariable("KALVORA_XTIME_PROGRAM");
        if (programm.isEmpty())
            programm = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Kalvora"));
        m_p.start(programm, {});
        if (!m_p.waitForStarted(10000))
            fail(QStringLiteral("Kalvora did not start"));
        // To the main window with its plan; the start's questions (offers
        // that begin before tomorrow) answered with Escape ("Nein").
        for (;;) {
            const Karte k = karte();
            if (const Fenster* box = k.fensterDerKlasse(QStringLiteral("QMessageBox"))) {
                m_x.bewegen(box->rahmen.center());
                m_x.senden();
                ruhe();
                tippen(XSeite::Escape);
                ruhe();
                continue;
            }
            if (const Fenster* w = k.fensterDerKlasse(QStringLiteral("kv::frmMain"));
                w && w->elemente.contains(QStringLiteral("cmdNextMonth")) && !k.zellen.isEmpty()) {
                m_x.fokussieren(w->rahmen.center());
                break;
            }
            if (uhr.elapsed() > kLongestMs)
                fail(QStringLiteral("no main window with a plan"));
            if (m_p.waitForFinished(20))
                fail(QStringLiteral("Kalvora ended during its start"));
        }
        ruhe();
    }
    ~Programm()
    {
        m_p.terminate();
        if (!m_p.waitForFinished(10000)) {
            m_p.kill();
            m_p.waitForFinished(5000);
        }
    }

    Karte karte() const { return karteLesen(m_karte); }

    // A new map after the last change of a window.
    Karte neueKarte(int ueber, const std::function<bool(const Karte&)>& passt = {})
    {
        QElapsedTimer uhr;
        uhr.start();
        for (;;) {
            const Karte k = karte();
            if (k.seq > ueber && (!passt || passt(k)))
                return k;
            if (const Fenster* box = k.fensterDerKlasse(QStringLiteral("QMessageBox")); box && k.seq > ueber)
                fail(QStringLiteral("a message came up: %1: %2").arg(box->titel, box->meldung));
            if (uhr.elapsed() > kLongestMs) {
                QStringList fenster;
                for (const Fenster& f : k.fenster)
                    fenster << f.klasse + QStringLiteral(" \"") + f.titel + u'"';
                fail(QStringLiteral("the program's windows did not become what was waited for: %1")
                         .arg(fenster.join(QStringLiteral(", "))));
            }
            QThread::msleep(10);
        }
    }

    QRect element(const QString& fensterklasse, const QString& name) const
    {
        const Karte k = karte();
        const Fenster* f = k.fensterDerKlasse(fensterklasse);
        if (!f || !f->elemente.contains(name))
            fail(QStringLiteral("no control %1 in %2").arg(name, fensterklasse));
        return f->elemente.value(name);
    }

    // The screen and the program quiet.
    void ruhe()
    {
        QElapsedTimer uhr;
        uhr.start();
        m_x.letzteAenderung(uhr, m_p.processId());
    }

    void zeigen(QPoint p)
    {
        m_x.bewegen(p);
        m_x.senden();
        ruhe();
    }

    // A click (press and release sent together) on p, the pointer there
    // beforehand; the time to the last change of the screen.
    double klicken(QPoint p, int knopf = 1)
    {
        zeigen(p);
        return eingeben([&] {
            m_x.knopf(knopf, true);
            m_x.knopf(knopf, false);
        });
    }

    double tippen(quint32 keysym)
    {
        return eingeben([&] {
            m_x.taste(keysym, true);
            m_x.taste(keysym, false);
        });
    }

    // A key with Control held.
    double mitStrg(quint32 keysym)
    {
        return eingeben([&] {
            m_x.taste(XSeite::Control, true);
            m_x.taste(keysym, true);
            m_x.taste(keysym, false);
            m_x.taste(XSeite::Control, false);
        });
    }

    // The time from the last input to the first change of the screen it
    // caused (-1: none).
    double ersteAenderung() const { return m_erste; }

    // One input (press and release), sent together after a pause; the time
    // from sending it to the last change of the screen.
    template <typename Eingabe>
    double eingeben(Eingabe druecken)
    {
        pause();
        m_x.verwerfen();
        QElapsedTimer uhr;
        uhr.start();
        druecken();
        m_x.senden();
        const bool verfolgen = qEnvironmentVariableIsSet("KALVORA_XTIME_TRACE");
        if (verfolgen)
            std::fputs("xtime: input\n", stderr);
        const double ms = m_x.letzteAenderung(uhr, m_p.processId(), nullptr, verfolgen, &m_erste);
        if (const QString ordner = qEnvironmentVariable("KALVORA_XTIME_SHOTS"); !ordner.isEmpty()) {
            static int nummer = 0;
            m_x.bildschirm().save(QDir(ordner).filePath(QStringLiteral("%1.png").arg(++nummer, 4, 10, QLatin1Char('0'))));
        }
        return ms;
    }

    qint64 pid() const { return m_p.processId(); }

    // Fails when a message box is up (an input that should have shown none).
    void keineMeldung() const
    {
        if (const Fenster* box = karte().fensterDerKlasse(QStringLiteral("QMessageBox")))
            fail(QStringLiteral("a message came up: %1: %2").arg(box->titel, box->meldung));
    }

private:
    // For a profiler attached to the program: with KALVORA_XTIME_PAUSE (ms)
    // the program's id and a pause before every timed input.
    void pause() const
    {
        if (const int ms = qEnvironmentVariableIntValue("KALVORA_XTIME_PAUSE"); ms > 0) {
            std::fprintf(stderr, "xtime: pid %lld, input in %d ms\n", static_cast<long long>(m_p.processId()), ms);
            QThread::msleep(ms);
        }
    }

    XSeite& m_x;
    QString m_set;
    QTemporaryDir m_ordner;
    QString m_karte;
    QProcess m_p;
    double m_erste = -1;
};

// The second workstation: a process of kalvora-bench that moves a stay's
// departure by a day in its own transaction on the set's central file.
class Arbeitsstation {
public:
    explicit Arbeitsstation(const QString& set)
    {
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("workstation"), set});
        if (!m_p.waitForStarted(10000))
            fail(QStringLiteral("the second workstation did not start"));
    }
    ~Arbeitsstation()
    {
        m_p.write("0\n");
        m_p.closeWriteChannel();
        m_p.waitForFinished(10000);
    }
    void verschieben(qint32 id)
    {
        m_p.write(QByteArray::number(id) + '\n');
        while (!m_p.canReadLine())
            if (!m_p.waitForReadyRead(30000))
                fail(QStringLiteral("the second workstation did not commit"));
        m_p.readLine();
    }

private:
    QProcess m_p;
};

void fortschritt(const char* was, const QString& zusatz)
{
    std::fprintf(stderr, "xtime: %s%s\n", was, qPrintable(zusatz));
}

void ausgeben(const QString& name, const QList<double>& ms)
{
    if (ms.isEmpty())
        return;
    std::printf("%s\n", qPrintable(formatFigure(Figure{name, ms})));
    std::fflush(stdout);
}

const QString kHaupt = QStringLiteral("kv::frmMain");
const QString kReservierung = QStringLiteral("kv::frmReservierung");
const QString kRechnung = QStringLiteral("kv::frmRechnungPo");
const QString kSuche = QStringLiteral("kv::frmAdrSuchen");

// The reservation editor on the stay of the cell, as the user opens it:
// a right click, then "&Reservierung öffnen" from the cell's menu with the
// key r (or the right click alone where the settings open the stay with
// it); the time from the last input to the editor's last paint. The editor
// is left open.
double reservierungOeffnen(Programm& p, QPoint zelle)
{
    const int seq = p.karte().seq;
    double ms = p.klicken(zelle, 3);
    Karte k = p.neueKarte(seq, [](const Karte& k) {
        return k.fensterDerKlasse(kReservierung) || k.fensterDerKlasse(QStringLiteral("QMenu"));
    });
    if (!k.fensterDerKlasse(kReservierung)) {
        ms = p.tippen('r');
        p.neueKarte(k.seq, [](const Karte& k) { return k.fensterDerKlasse(kReservierung) != nullptr; });
    }
    return ms;
}

// A change the user makes before saving: a letter typed at the end of the
// stay's remark, so each save writes the stay (untimed).
void reservierungAendern(Programm& p)
{
    const QRect info = p.element(kReservierung, QStringLiteral("fldInfo"));
    p.klicken(QPoint(info.right() - 4, info.bottom() - 4));
    p.tippen('x');
}

// The open editor closed with "OK"; the time to the plan painted again.
double reservierungOk(Programm& p)
{
    const int seq = p.karte().seq;
    const double ms = p.klicken(p.element(kReservierung, QStringLiteral("cmdZu")).center());
    p.neueKarte(seq, [](const Karte& k) { return k.fensterDerKlasse(kReservierung) == nullptr; });
    return ms;
}

// The invoice editor on the stay of the cell: from the cell's menu
// ("R&echnungen", the key e), or, where the right click opens the stay,
// with the reservation editor's "Rechnung"; the time from that input to
// the invoice editor's last paint. Closed again with its "Schließen" (and
// the reservation editor with "OK"), untimed. With mehr: the program's
// resident memory (VmRSS) with the editor shown less that before the
// input.
double rechnungOeffnen(Programm& p, QPoint zelle, double* mehr = nullptr)
{
    const double vorher = mehr ? residentMB(p.pid()) : 0;
    int seq = p.karte().seq;
    p.klicken(zelle, 3);
    const Karte k = p.neueKarte(seq, [](const Karte& k) {
        return k.fensterDerKlasse(kReservierung) || k.fensterDerKlasse(QStringLiteral("QMenu"));
    });
    const bool ueberReservierung = k.fensterDerKlasse(kReservierung) != nullptr;
    seq = k.seq;
    const double ms = ueberReservierung ? p.klicken(p.element(kReservierung, QStringLiteral("cmdRechnung")).center())
                                        : p.tippen('e');
    p.neueKarte(seq, [](const Karte& k) { return k.fensterDerKlasse(kRechnung) != nullptr; });
    if (mehr)
        *mehr = residentMB(p.pid()) - vorher;
    seq = p.karte().seq;
    p.klicken(p.element(kRechnung, QStringLiteral("cmdSchliessen")).center());
    p.neueKarte(seq, [](const Karte& k) { return k.fensterDerKlasse(kRechnung) == nullptr; });
    if (ueberReservierung)
        reservierungOk(p);
    return ms;
}

// A quick search of two letters typed into the plan: the first opens the
// search window, the second searches; the times of both keys. The window
// closed again with Escape.
std::pair<double, double> schnellsuche(Programm& p, const QString& wort)
{
    const QRect plan = p.element(kHaupt, QStringLiteral("cmdNextMonth"));
    p.zeigen(plan.center());
    const int seq = p.karte().seq;
    const double erste = p.tippen(wort.at(0).unicode());
    const Karte k = p.neueKarte(seq, [](const Karte& k) { return k.fensterDerKlasse(kSuche) != nullptr; });
    p.zeigen(k.fensterDerKlasse(kSuche)->rahmen.center());
    const double zweite = p.tippen(wort.at(1).unicode());
    const int seq2 = p.karte().seq;
    p.tippen(XSeite::Escape);
    p.neueKarte(seq2, [](const Karte& k) { return k.fensterDerKlasse(kSuche) == nullptr; });
    return {erste, zweite};
}

// Two-letter beginnings of the set's last names, lower case (the search
// compares without case).
QStringList suchwoerter(const QString& set, int anzahl)
{
    DatabasePtr link = Workspace::instance().openLinkDatabase(QDir(set).filePath(QStringLiteral("Lokal.mdb")),
                                                              databasePassword());
    QStringList woerter;
    Recordset rs = link->openRecordset(QStringLiteral(
        "SELECT DISTINCT lower(substr(LastName, 1, 2)) FROM Address WHERE LastName GLOB '[A-Za-z][a-z]*'"));
    QStringList alle;
    for (; !rs.eof(); rs.moveNext())
        alle << rs.field(0).toString();
    for (int i = 0; i < anzahl && !alle.isEmpty(); ++i)
        woerter << alle.at((qsizetype(i) * 7919) % alle.size());
    link.reset();
    Workspace::instance().closeAll();
    return woerter;
}

// A cell whose stay has items to invoice, else the first cell.
std::pair<qint32, QPoint> rechnungszelle(const QString& set, const Karte& k)
{
    DatabasePtr link = Workspace::instance().openLinkDatabase(QDir(set).filePath(QStringLiteral("Lokal.mdb")),
                                                              databasePassword());
    std::pair<qint32, QPoint> gewaehlt = k.zellen.first();
    for (const auto& z : k.zellen)
        if (link->scalar(QStringLiteral("SELECT COUNT(*) FROM tbRePosten WHERE IDBelegung = ?"), {z.first}).toInt() > 0) {
            gewaehlt = z;
            break;
        }
    link.reset();
    Workspace::instance().closeAll();
    return gewaehlt;
}

// The parts named in KALVORA_XTIME_ONLY (comma-separated: first,
// firstsearch, commit, editor, invoice, search, month, allrooms, list), all
// without it.
bool teil(const char* name)
{
    const QStringList nur = qEnvironmentVariable("KALVORA_XTIME_ONLY").split(u',', Qt::SkipEmptyParts);
    return nur.isEmpty() || nur.contains(QString::fromLatin1(name));
}

// The cells whose stay can be saved as it is: not settled or checked out
// (the editor shows those read-only), its guest with a country (the editor
// asks for one before it saves), and no offer that began before today (the
// editor refuses to save those).
QList<std::pair<qint32, QPoint>> speicherbareZellen(const QString& set, const Karte& k)
{
    DatabasePtr link = Workspace::instance().openLinkDatabase(QDir(set).filePath(QStringLiteral("Lokal.mdb")),
                                                              databasePassword());
    QList<std::pair<qint32, QPoint>> zellen;
    for (const auto& z : k.zellen)
        if (link->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung INNER JOIN Address ON Address.ID = "
                                        "tblBelegung.GastID WHERE tblBelegung.ID = ? AND IFNULL(Address.Country, '') <> '' "
                                        "AND IFNULL(tblBelegung.Abgerechnet, 0) = 0 AND IFNULL(tblBelegung.Checked, 0) = 0 "
                                        "AND NOT (tblBelegung.Von < ? AND tblBelegung.Belegungsart IN "
                                        "(SELECT BelegungsID FROM tbBelegArten WHERE BelegungsArt = 'Angebot'))"),
                         {z.first, QDate::currentDate()})
                .toInt()
            > 0)
            zellen << z;
    link.reset();
    Workspace::instance().closeAll();
    if (zellen.isEmpty())
        fail(QStringLiteral("no stay in the window that can be saved as it is"));
    return zellen;
}

// The stays of the window that show a night more when they depart a day
// later: the cell right of the stay's last one in its row lies within the
// cells shown and is free. The plan paints only what changed, so a stay
// whose new night is hidden (beyond the window, under the next guest's
// arrival) would time nothing but the button.
QList<qint32> laengerSichtbar(const Karte& k)
{
    QHash<std::pair<int, int>, qint32> belegt;
    int rechts = 0;
    int schritt = 0;
    for (const auto& [id, mitte] : k.zellen) {
        belegt.insert({mitte.x(), mitte.y()}, id);
        rechts = std::max(rechts, mitte.x());
    }
    for (const auto& [id, mitte] : k.zellen)
        for (const auto& [anderes, daneben] : k.zellen)
            if (daneben.y() == mitte.y() && daneben.x() > mitte.x()
                && (schritt == 0 || daneben.x() - mitte.x() < schritt))
                schritt = daneben.x() - mitte.x();
    QList<qint32> ids;
    if (schritt <= 0)
        return ids;
    for (const auto& [id, mitte] : k.zellen) {
        const std::pair<int, int> naechste{mitte.x() + schritt, mitte.y()};
        if (naechste.first <= rechts && !belegt.contains(naechste) && !ids.contains(id))
            ids << id;
    }
    return ids;
}

void setMessen(XSeite& x, const QString& set, const QString& zusatz, int laeufe, int ersteStarts)
{
    // First opens: each in a start of its own, nothing opened before.
    QList<double> ersteRes, ersteRech, ersteSuche, speicher;
    const QStringList woerter = suchwoerter(set, laeufe + ersteStarts);
    for (int i = 0; i < ersteStarts && (teil("first") || teil("firstsearch")); ++i) {
        if (teil("first")) {
            Programm p(x, set);
            ersteRes << reservierungOeffnen(p, p.karte().zellen.at(p.karte().zellen.size() / 2).second);
        }
        if (teil("first")) {
            Programm p(x, set);
            double mehr = 0;
            ersteRech << rechnungOeffnen(p, rechnungszelle(set, p.karte()).second, &mehr);
            speicher << mehr;
        }
        {
            Programm p(x, set);
            ersteSuche << schnellsuche(p, woerter.at(laeufe + i)).second;
        }
    }

    fortschritt("first opens done, the plan's parts", zusatz);
    Programm p(x, set);
    const Karte start = p.karte();

    // Another workstation's commit to a stay in the window, then
    // "Aktualisieren"; the stay moved back after each run.
    QList<double> nachCommit;
    if (teil("commit")) {
        const QList<qint32> ids = laengerSichtbar(start);
        if (ids.isEmpty())
            fail(QStringLiteral("no stay in the window that shows a night more"));
        Arbeitsstation zweite(set);
        const QPoint aktualisieren = p.element(kHaupt, QStringLiteral("cmdAktualisieren")).center();
        p.zeigen(aktualisieren);
        for (int i = 0; i < laeufe; ++i) {
            const qint32 id = ids.at(i % ids.size());
            zweite.verschieben(id);
            nachCommit << p.klicken(aktualisieren);
            zweite.verschieben(id);
        }
        p.klicken(aktualisieren);
    }

    // The reservation editor on stays of the window: opened, its remark
    // changed and "Speichern", changed again and "OK" back to the plan.
    fortschritt("the reservation editor", zusatz);
    QList<double> oeffnen, speichern, ok;
    const QList<std::pair<qint32, QPoint>> speicherbar =
        teil("editor") ? speicherbareZellen(set, start) : QList<std::pair<qint32, QPoint>>{};
    for (int i = 0; i < laeufe && teil("editor"); ++i) {
        const QPoint zelle = speicherbar.at((i * 7) % speicherbar.size()).second;
        oeffnen << reservierungOeffnen(p, zelle);
        reservierungAendern(p);
        speichern << p.klicken(p.element(kReservierung, QStringLiteral("cmdReservieren")).center());
        p.keineMeldung();
        reservierungAendern(p);
        ok << reservierungOk(p);
    }
    QList<double> rechnung;
    const QPoint rechnungsZelle = rechnungszelle(set, start).second;
    for (int i = 0; i < laeufe && teil("invoice"); ++i)
        rechnung << rechnungOeffnen(p, rechnungsZelle);

    fortschritt("the invoice editor done, the quick search", zusatz);
    QList<double> suche;
    for (int i = 0; i < laeufe && teil("search"); ++i)
        suche << schnellsuche(p, woerter.at(i)).second;

    // "+1 Monat", each click a new month.
    QList<double> monat;
    const QPoint plusMonat = p.element(kHaupt, QStringLiteral("cmdNextMonth")).center();
    for (int i = 0; i < laeufe && teil("month"); ++i)
        monat << p.klicken(plusMonat);

    ausgeben(QStringLiteral("xtime \"+1 Monat\" to the last paint") + zusatz, monat);
    ausgeben(QStringLiteral("xtime plan after another workstation's commit (\"Aktualisieren\")") + zusatz, nachCommit);
    ausgeben(QStringLiteral("xtime quick search, 2 letters, second key to the grid painted") + zusatz, suche);
    ausgeben(QStringLiteral("xtime quick search, first since start") + zusatz, ersteSuche);
    ausgeben(QStringLiteral("xtime reservation editor open") + zusatz, oeffnen);
    ausgeben(QStringLiteral("xtime reservation editor open, first since start") + zusatz, ersteRes);
    ausgeben(QStringLiteral("xtime invoice editor open") + zusatz, rechnung);
    ausgeben(QStringLiteral("xtime invoice editor open, first since start") + zusatz, ersteRech);
    if (!speicher.isEmpty())
        std::printf("%s\n", qPrintable(formatFigure(Figure{QStringLiteral("xtime invoice editor memory, first since start")
                                                                    + zusatz,
                                                                speicher, QStringLiteral("MB")})));
    ausgeben(QStringLiteral("xtime \"Speichern\" in the reservation editor") + zusatz, speichern);
    ausgeben(QStringLiteral("xtime \"OK\" to the plan painted again") + zusatz, ok);
}

// "+1 Monat" with every room shown: the workstation's row count set to all
// rooms for one start, then set back.
void alleRaeumeMessen(XSeite& x, const QString& set, const QString& zusatz, int laeufe)
{
    QList<double> monat;
    withAllRoomsShown(set, [&] {
        Programm p(x, set);
        const QPoint plusMonat = p.element(kHaupt, QStringLiteral("cmdNextMonth")).center();
        for (int i = 0; i < laeufe; ++i)
            monat << p.klicken(plusMonat);
    });
    ausgeben(QStringLiteral("xtime \"+1 Monat\", all rooms shown") + zusatz, monat);
}

const QString kListe = QStringLiteral("kv::frmSuchen");

// The reservation list as its user filters it: opened from the plan with
// Ctrl+S, "klein" typed into the "Nachname" filter cell and Return, the
// cell emptied with Backspace and Return, the list closed with Escape.
// Each of the three inputs is timed to the first and to the last change of
// the screen (the last one includes the count in the list's corner).
void listeMessen(XSeite& x, const QString& set, const QString& zusatz, int laeufe)
{
    fortschritt("the reservation list", zusatz);
    const QString wort = QStringLiteral("klein");
    QList<double> oeffnenErste, oeffnen, filterErste, filter, entferntErste, entfernt;
    Programm p(x, set);
    const QPoint plan = p.element(kHaupt, QStringLiteral("cmdNextMonth")).center();
    for (int i = 0; i < laeufe; ++i) {
        p.zeigen(plan);
        int seq = p.karte().seq;
        oeffnen << p.mitStrg('s');
        oeffnenErste << p.ersteAenderung();
        const Karte k = p.neueKarte(seq, [](const Karte& k) {
            return k.fensterDerKlasse(kListe) && k.filterzellen.contains(QStringLiteral("Nachname"));
        });
        x.fokussieren(k.fensterDerKlasse(kListe)->rahmen.center());
        p.klicken(k.filterzellen.value(QStringLiteral("Nachname")));
        for (const QChar c : wort)
            p.tippen(c.unicode());
        filter << p.tippen(XSeite::Return);
        filterErste << p.ersteAenderung();
        p.keineMeldung();
        for (qsizetype n = 0; n < wort.size(); ++n)
            p.tippen(XSeite::BackSpace);
        entfernt << p.tippen(XSeite::Return);
        entferntErste << p.ersteAenderung();
        p.keineMeldung();
        seq = p.karte().seq;
        p.tippen(XSeite::Escape);
        p.neueKarte(seq, [](const Karte& k) { return k.fensterDerKlasse(kListe) == nullptr; });
        x.fokussieren(plan);
    }
    ausgeben(QStringLiteral("xtime reservation list open (Ctrl+S), first paint") + zusatz, oeffnenErste);
    ausgeben(QStringLiteral("xtime reservation list open (Ctrl+S), last paint") + zusatz, oeffnen);
    ausgeben(QStringLiteral("xtime list filter \"Nachname\" klein + Return, first paint") + zusatz, filterErste);
    ausgeben(QStringLiteral("xtime list filter \"Nachname\" klein + Return, last paint") + zusatz, filter);
    ausgeben(QStringLiteral("xtime list filter removed (emptied + Return), first paint") + zusatz, entferntErste);
    ausgeben(QStringLiteral("xtime list filter removed (emptied + Return), last paint") + zusatz, entfernt);
}

} // namespace

int xtime(const QString& dir)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("kalvora-bench xtime: no DISPLAY; run it under xvfb-run -a -s \"-screen 0 1920x1080x24\"\n", stderr);
        return 2;
    }
    const int laeufe = qEnvironmentVariableIsSet("KALVORA_XTIME_RUNS") ? qEnvironmentVariableIntValue("KALVORA_XTIME_RUNS") : 15;
    const int ersteStarts = qEnvironmentVariableIsSet("KALVORA_XTIME_STARTS") ? qEnvironmentVariableIntValue("KALVORA_XTIME_STARTS") : 3;
    rowsShownRestored(dir);
    XSeite x;
    const QString lang = QDir(dir).filePath(QString::fromLatin1(kLongSetFolder));
    QList<std::pair<QString, QString>> sets{{dir, QString()}};
    if (QFile::exists(QDir(lang).filePath(QStringLiteral("Lokal.mdb"))))
        sets.append({lang, QStringLiteral(", %1 years").arg(kLongYears)});
    for (const auto& [set, zusatz] : sets) {
        if (qEnvironmentVariableIsSet("KALVORA_XTIME_YEARS")
            && qEnvironmentVariableIntValue("KALVORA_XTIME_YEARS") != (zusatz.isEmpty() ? kYears : kLongYears))
            continue;
        setMessen(x, set, zusatz, laeufe, ersteStarts);
        if (teil("list"))
            listeMessen(x, set, zusatz, laeufe);
        if (teil("allrooms"))
            alleRaeumeMessen(x, set, zusatz, laeufe);
    }
    return 0;
}

#endif

} // namespace kv::bench
