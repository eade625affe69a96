/*
 * Gives the update tool its process-wide helpers: it parses the command line, resolves the four
 * database paths, collects the progress log, turns exceptions into a text with a number, and
 * prints. The shared state sits in function-local statics built at their first use, so no order of
 * static initialisation matters. The hooks for events, program end and printer are handed out by
 * reference and can be replaced at run time. Ending the program travels as the exception
 * ProgrammEnde, which Zwischendurch raises between steps and which callers must let through.
 */
#include "tabwandel/Tabwandel.h"

#include "common/Startumgebung.h"

#include "platform/Fonts.h"
#include "platform/GermanFormat.h"
#include "platform/Instance.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <limits>
#include <new>

namespace kv::tabwandel {

Befehlszeile BefehlszeileLesen(const QString& zeile)
{
    Befehlszeile b;
    if (zeile == QLatin1String("Install")) {
        b.art = Befehlszeile::Art::Install;
        return b;
    }
    if (zeile == QLatin1String("KeinWord")) {
        b.art = Befehlszeile::Art::KeinWord;
        return b;
    }
    // The default rounding mode rounds halves to the even neighbour.
    const double gerundet = std::nearbyint(Val(zeile));
    // Rounding has already happened, so 2.5 became 2 and passes, while 2.6 became 3 and is
    // refused. The negated range test also refuses NaN, for which both comparisons are false.
    // Negative numbers down to -32768 pass.
    if (!(gerundet >= std::numeric_limits<qint16>::min() && gerundet <= std::numeric_limits<qint16>::max())
        || gerundet > 2) {
        b.art = Befehlszeile::Art::Unzulaessig;
        return b;
    }
    b.instanz = int(gerundet);
    return b;
}

Befehlszeile BefehlszeileLesen(const QStringList& argumente)
{
    return BefehlszeileLesen(argumente.join(u' '));
}

Zustand& Tw()
{
    static Zustand z;
    return z;
}

void PfadeLesen(int instanz)
{
    const InstanceNames n = InstanceNames::forInstance(instanz);
    Zustand& z = Tw();
    // The fields first hold the value names, because each lookup below takes its key from the
    // field it then overwrites with the path. A repeated call therefore has to start again from
    // InstanceNames.
    z.PfadZentral = n.SchluesselZentral;
    z.PfadHaupt = n.SchluesselPfad;
    z.PfadBeispiel = n.SchluesselBeispielPfad;
    z.PfadLokal = n.SchluesselLokalDB;
    const QString app = QString::fromLatin1(kSettingsApp);
    const QString sektion = QString::fromLatin1(kStartupSection);
    // Without a stored sample path (a fresh install, a restore) the sample
    // database of the program folder, as Kalvora finds it.
    z.PfadBeispiel = BeispielDBPfadAus(z.PfadBeispiel, n.DBNameBeispiel);
    z.PfadZentral = GetSetting(app, sektion, z.PfadZentral);
    z.PfadLokal = GetSetting(app, sektion, z.PfadLokal);
    z.PfadHaupt = GetSetting(app, sektion, z.PfadHaupt);
}

QString Kennwort()
{
    return databasePassword();
}

void Protokoll::zeile(const QString& text)
{
    m_text += QStringLiteral("\r\n") + text;
    // The callback may be unset. It receives the whole log, not just the new line.
    if (geaendert)
        geaendert(m_text);
}

void Protokoll::leeren()
{
    m_text.clear();
    if (geaendert)
        geaendert(m_text);
}

Protokoll& Fortschritt()
{
    static Protokoll p;
    return p;
}

Fehler FehlerAus(std::exception_ptr e)
{
    // Rethrowing lets the order of the handlers choose the number. std::bad_alloc and
    // DruckerFehler both derive from std::exception, so they stand before the general handler;
    // behind it they would come out as 5.
    try {
        std::rethrow_exception(e);
    } catch (const db::DbError& f) {
        return {f.description(), f.jetNumber()};
    } catch (const std::bad_alloc&) {
        return {QStringLiteral("Nicht genügend Speicher."), kSpeicherFehler};
    } catch (const DruckerFehler& f) {
        return {QString::fromUtf8(f.what()), kDruckerFehlerNummer};
    } catch (const std::exception& f) {
        return {QString::fromUtf8(f.what()), 5};
    } catch (...) {
        return {QStringLiteral("Unbekannter Fehler."), 5};
    }
}

Fehler AktuellerFehler()
{
    // Call this only while an exception is being handled: elsewhere std::current_exception is
    // null, and rethrowing a null pointer is undefined.
    const Fehler f = FehlerAus(std::current_exception());
    if (f.speicher())
        Tw().SpeicherFehler = kSpeicherFehler;
    return f;
}

QString FehlerText(const Fehler& f)
{
    return f.beschreibung + QStringLiteral(", ") + QString::number(f.nummer);
}

void FehlerMelden(const Fehler& f, const Caption& caption)
{
    // Needed for a Fehler that came straight from FehlerAus, which does not touch the state.
    if (f.speicher())
        Tw().SpeicherFehler = kSpeicherFehler;
    MsgBox(FehlerText(f), MsgButtons::OK, caption);
}

QString Programmname()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

std::function<bool()>& Ereignisverarbeitung()
{
    static std::function<bool()> f;
    return f;
}

void Zwischendurch()
{
    if (Ereignisverarbeitung() && Ereignisverarbeitung()())
        ProgrammBeenden();
}

std::function<void()>& TabwandelBeenden()
{
    static std::function<void()> f = [] { QCoreApplication::exit(0); };
    return f;
}

void ProgrammBeenden()
{
    if (TabwandelBeenden())
        TabwandelBeenden()();
    // QCoreApplication::exit only tells the event loop to stop and then returns, so this throw is
    // what leaves the running steps. A catch (...) on the way would swallow it, hence the separate
    // ProgrammEnde handlers that rethrow.
    throw ProgrammEnde{};
}

std::function<std::unique_ptr<QPrinter>()>& Standarddrucker()
{
    static std::function<std::unique_ptr<QPrinter>()> f = []() -> std::unique_ptr<QPrinter> {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    };
    return f;
}

QList<Druckzeile> Drucklayout(const QString& text, int seitenhoeheTwips, int zeilenhoeheTwips)
{
    constexpr int kRand = 1000;
    QString t = text;
    // The pair is replaced first; the other way round, one line end would become two and leave a
    // blank line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    const QStringList zeilen = t.split(u'\n');
    const int hoehe = std::max(zeilenhoeheTwips, 1);
    QList<Druckzeile> out;
    // Example: a page of 16838 twips with lines of 240 has its limit at 15838. The 61st line runs
    // from 15400 to 15640; the next would end at 15880, so it opens the second page at 1000.
    int seite = 0, oben = kRand;
    for (const QString& z : zeilen) {
        // At least one line a page, also on a tiny page.
        if (oben + hoehe > seitenhoeheTwips - kRand && oben > kRand) {
            ++seite;
            oben = kRand;
        }
        out.append({seite, kRand, oben, z});
        oben += hoehe;
    }
    return out;
}

void TextDrucken(const QString& text)
{
    std::unique_ptr<QPrinter> drucker = Standarddrucker() ? Standarddrucker()() : nullptr;
    if (!drucker)
        throw DruckerFehler("Es ist kein Standarddrucker eingerichtet.");
    // Full page mode puts the origin at the paper's corner, from which Drucklayout measures.
    drucker->setFullPage(true);
    drucker->setDocName(QStringLiteral("Tabwandel"));
    // Declared after the printer, so that a throw destroys the painter first, while its device
    // still exists.
    QPainter p;
    if (!p.begin(drucker.get()))
        throw DruckerFehler("Der Drucker kann nicht angesprochen werden.");
    const double dpi = drucker->resolution();
    // An inch has 1440 twips: at 600 dpi, 1000 twips are about 416.7 device pixels.
    const auto twips = [dpi](int t) { return t * dpi / 1440.0; };
    QFont schrift = windowsFont(QStringLiteral("MS Sans Serif"), 10);
    p.setFont(schrift);
    // Measured for the printer, as screen metrics would give a line height that does not fit its
    // resolution.
    const QFontMetricsF fm(schrift, drucker.get());
    const int zeilenhoehe = int(std::ceil(fm.lineSpacing() * 1440.0 / dpi));
    const int seitenhoehe = int(drucker->paperRect(QPrinter::DevicePixel).height() * 1440.0 / dpi);
    int seite = 0;
    for (const Druckzeile& z : Drucklayout(text, seitenhoehe, zeilenhoehe)) {
        while (seite < z.seite) {
            if (!drucker->newPage())
                throw DruckerFehler("Der Drucker hat die nächste Seite nicht angenommen.");
            ++seite;
        }
        // Drucklayout gives the top of a line, drawText expects the baseline; the ascent bridges
        // the two.
        p.drawText(QPointF(twips(z.links), twips(z.oben) + fm.ascent()), z.text);
    }
    if (!p.end())
        throw DruckerFehler("Der Druckauftrag konnte nicht beendet werden.");
}

} // namespace kv::tabwandel
