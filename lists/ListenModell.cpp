#include "lists/ListenModell.h"

#include "lists/Statuspflege.h"

#include "common/Werkzeuge.h"

#include <QElapsedTimer>
#include <algorithm>
#include <exception>
#include <optional>

namespace kv {

namespace {
// Pages and blocks kept at once; more are read again when the view returns
// to them.
constexpr int kSeitenHoechstens = 64;
constexpr int kBloeckeHoechstens = 16;
// How often a step's time limit may double (75 ms to 4.8 s) before a step
// of one guest's reservations runs without one.
constexpr int kGrenzeMalHoechstens = 64;
// The record source's own order, which the index on arrival and departure
// serves.
const QString kIndexordnung = Listenabfrage().Ordnung;

// Whether the query's own order is one no index serves: read neither in
// parts nor by arrival. The engine then sorts the whole result for its first
// page as for all of it, and the row of a reservation past that page
// (ZeileVon) costs the sort once more: a fill that selects a reservation
// right after reads every ID at once instead, its row and the count then
// known.
bool ohneIndex(const Listenabfrage& Abfrage)
{
    return Abfrage.Teile.empty() && Abfrage.Ordnung != kIndexordnung;
}

// IDs in blocks of Blockgroesse (block 0 also when there are none).
QHash<int, QList<qint32>> inBloecken(const QList<qint32>& ids)
{
    QHash<int, QList<qint32>> bloecke;
    for (int b = 0; b == 0 || b * ListenModell::Blockgroesse < ids.size(); ++b)
        bloecke.insert(b, ids.mid(b * ListenModell::Blockgroesse, ListenModell::Blockgroesse));
    return bloecke;
}
} // namespace

ListenModell::ListenModell(QObject* parent) : QAbstractTableModel(parent), m_leser(Listenleser::Nehmen())
{
    m_zaehler.setSingleShot(true);
    m_zaehler.setInterval(0);
    connect(&m_zaehler, &QTimer::timeout, this, &ListenModell::Zaehlschritt);
    // What came due while a read of the model's own waited for the reader
    // (a step of the count, a read anew, pages the grid asked for) is taken
    // up when it is done.
    m_leser->setNachDemLesen(this, [this] {
        const int a = std::exchange(m_aufgeschoben, 0);
        if (a & AufgeschobenZaehlen)
            ZaehlenAnstossen();
        if (a & AufgeschobenNachlesen)
            NachlesenFaellig();
        if (a & AufgeschobenLaden)
            SeitenLaden();
    });
}

ListenModell::~ListenModell()
{
    Listenleser::Zuruecklegen(std::move(m_leser));
}

bool ListenModell::Lesen(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage, const QString& Ordnung,
                         bool Seitenweise, bool LeerAblehnen)
{
    // Paged, only the first page is read now: in arrival order the engine
    // reads the first rows through an index and stops; in another order it
    // still tests every row, but keeps only the first ones while sorting.
    // Further blocks are read as the view reaches them, each sorting anew,
    // which is why a sort of the whole list reads every ID at once.
    // The state of the files is read first: the read is one read
    // transaction, and that look holds every file's shared lock to its end,
    // so the IDs are of that state. The texts of the first page come with
    // them, so that the first screen is one read of the reader's thread.
    struct Gelesen {
        std::vector<qint64> stand;
        QList<qint32> ids;
        QList<Listenzeile> zeilen;
    };
    const Gelesen g = m_leser->Lesen(Datenbank, [Abfrage, Ordnung, Seitenweise](db::Database& d) {
        Gelesen g;
        g.stand = ListenStand(d);
        g.ids = ListenIDsLesen(d, Abfrage, Ordnung, 0, Seitenweise ? Seitengroesse : -1);
        if (!g.ids.isEmpty())
            g.zeilen = ListenZeilenLesen(d, g.ids.mid(0, Seitengroesse));
        return g;
    });
    std::vector<qint64> stand = g.stand;
    const QList<qint32>& ids = g.ids;
    if (ids.isEmpty() && LeerAblehnen)
        return false;
    // A result that fits into the first page is counted by it.
    const bool gezaehlt = !Seitenweise || ids.size() < Seitengroesse;
    QHash<int, QList<qint32>> bloecke = inBloecken(ids);
    m_zaehler.stop();
    beginResetModel();
    m_db = Datenbank;
    m_abfrage = Abfrage;
    m_ordnung = Ordnung;
    m_stand = std::move(stand);
    m_anzahl = gezaehlt ? int(ids.size()) : -1;
    m_zeilen = int(ids.size());
    m_ersteSeite = !gezaehlt;
    m_alleGelesen = !Seitenweise;
    m_bloecke = std::move(bloecke);
    m_fenster.clear();
    m_fensterAnfang = 0;
    m_fensterStelle = 0;
    m_fensterAmEnde = false;
    m_vorherOffen = false;
    SeitenVerwerfen();
    m_fehlerGemeldet = false;
    m_zaehlAb = QVariant();
    m_zaehlFertig = false;
    m_zaehlSumme = 0;
    if (!g.zeilen.isEmpty())
        SeiteNehmen(0, ids.mid(0, Seitengroesse), g.zeilen);
    endResetModel();
    if (gezaehlt)
        emit AnzahlBekannt(m_anzahl);
    return true;
}

bool ListenModell::standGleich() const
{
    return !m_stand.empty() && lesen([](db::Database& d) { return ListenStand(d); }) == m_stand;
}

void ListenModell::NachlesenVormerken() const
{
    // Posted, since the view may be painting or asking for a row's data.
    if (m_nachlesenVorgemerkt)
        return;
    m_nachlesenVorgemerkt = true;
    QMetaObject::invokeMethod(const_cast<ListenModell*>(this), &ListenModell::NachlesenFaellig, Qt::QueuedConnection);
}

void ListenModell::NachlesenFaellig()
{
    // Not in the middle of a read of the model's own (its caller waits).
    if (m_leser->Liest()) {
        m_aufgeschoben |= AufgeschobenNachlesen;
        return;
    }
    Auffrischen();
}

void ListenModell::Auffrischen()
{
    m_nachlesenVorgemerkt = false;
    if (!m_db || m_frischt)
        return;
    try {
        if (standGleich())
            return;
    } catch (const std::exception& e) {
        FehlerEinmalMelden(e);
        return;
    }
    emit NachlesenBeginnt();
    m_frischt = true;
    try {
        const Listenabfrage abfrage = m_abfrage;
        const QString ordnung = m_ordnung;
        Lesen(m_db, abfrage, ordnung, !m_alleGelesen);
        // The grid was drawn before: its count starts again at once.
        ZaehlenAnstossen();
    } catch (const std::exception& e) {
        // The rows held stay; the next read tries again.
        FehlerEinmalMelden(e);
    }
    m_frischt = false;
    emit Nachgelesen();
}

void ListenModell::ZaehlenAnstossen()
{
    if (m_db && (m_markenFaellig || !Gezaehlt()) && !m_zaehler.isActive())
        m_zaehler.start();
}

void ListenModell::Zaehlschritt()
{
    if (!m_db || (!m_markenFaellig && Gezaehlt()))
        return;
    // Not in the middle of a read of the model's own (its caller waits).
    if (m_leser->Liest()) {
        m_aufgeschoben |= AufgeschobenZaehlen;
        return;
    }
    // The marks first: the count then counts what they leave.
    if (m_markenFaellig) {
        MarkenpruefungAusfuehren();
        return;
    }
    // The step runs on the reader's thread; what it needs of the model goes
    // with it, what it found comes back.
    struct Schritt {
        bool gezaehlt = false;        // a step ran (else only the check)
        kv::Zaehlschritt s;
        qint64 dauer = 0;              // ns
        bool gestoppt = false;
        db::ErrorKind grund = db::ErrorKind::Other;
        std::vector<qint64> stand;     // after the last step
    };
    const bool fest = m_schrittFest;
    // A step of one guest's reservations stopped while reading cannot get
    // smaller: it is taken up again with twice the time, and past a few
    // seconds without a limit, so that the count goes on.
    const qint64 grenze = m_grenzeMal > kGrenzeMalHoechstens ? -1 : qint64(Zaehlschrittgrenze) * 1000000 * m_grenzeMal;
    const bool fertig = m_zaehlFertig;
    const int groesse = m_zaehlschritt;
    const Listenabfrage abfrage = Zaehlabfrage();
    const QVariant ab = m_zaehlAb;
    const std::function<qint64()> uhr = m_zaehluhr;
    const int fuellung = m_fuellung;
    Schritt e;
    try {
        e = lesen([=](db::Database& d) {
            Schritt e;
            QElapsedTimer echt;
            echt.start();
            const auto jetzt = [&] { return uhr ? uhr() : echt.nsecsElapsed(); };
            const qint64 beginn = jetzt();
            // A step of a set size runs to its end. The limit also ends a
            // wait for a lock another workstation holds (its commit, a
            // backup): the step is taken up again after what else waits.
            std::optional<db::StatementDeadline> frist;
            if (!fest && grenze >= 0)
                frist.emplace(d, [&] { return jetzt() - beginn >= grenze; });
            try {
                if (!fertig) {
                    e.s = ListenAnzahlSchritt(d, abfrage, ab, groesse);
                    e.gezaehlt = true;
                    e.dauer = jetzt() - beginn;
                }
                // The sum holds when the files are still in the fill's
                // state: the data versions only grow, so one check after
                // the last step covers every step (each check reads every
                // file once, which a slow shared folder makes dear).
                if (!e.s.Weiter.isValid())
                    e.stand = ListenStand(d);
            } catch (const db::DbError& f) {
                if (!frist || !frist->stopped())
                    throw;
                e.gestoppt = true;
                e.grund = f.kind();
            }
            return e;
        });
    } catch (const std::exception& f) {
        // The rows stay at the first page; Anzahl() tries again.
        FehlerEinmalMelden(f);
        return;
    }
    // A fill meanwhile (an event while the step waited) has a count of its
    // own: this step's is dropped.
    if (fuellung != m_fuellung)
        return;
    if (e.gestoppt) {
        // Taken up again from the same place; a step stopped while reading,
        // smaller (what it read stays in the connection's cache), one
        // stopped while waiting for a lock, as it was.
        ++m_gestoppt;
        if (e.grund != db::ErrorKind::Locked) {
            if (m_zaehlschritt == 1)
                m_grenzeMal *= 2;
            m_zaehlschritt = std::max(1, m_zaehlschritt / 4);
        }
        m_zaehler.start();
        return;
    }
    m_grenzeMal = 1;
    if (e.gezaehlt) {
        m_zaehlSumme += e.s.Anzahl;
        m_zaehlAb = e.s.Weiter;
        if (!m_schrittFest) {
            // The next step at this one's pace, kept within the aimed time.
            const double faktor = double(Zaehlschrittdauer) * 1e6 / double(std::max<qint64>(e.dauer, 1));
            m_zaehlschritt = int(std::clamp(m_zaehlschritt * std::clamp(faktor, 0.125, 2.0), 1.0, 1e8));
        }
        if (m_zaehlAb.isValid()) {
            m_zaehler.start();
            return;
        }
        m_zaehlFertig = true;
    }
    // A change since the fill may have moved a reservation from one step's
    // range into another's, and the rows shown are of the fill's state: the
    // list is read anew, which counts again.
    if (m_stand.empty() || e.stand != m_stand) {
        NachlesenVormerken();
        return;
    }
    SummeSetzen(m_zaehlSumme);
}

void ListenModell::SummeSetzen(int Summe)
{
    if (m_vorherOffen)
        VorherSetzen(Summe);
    else
        AnzahlSetzen(Summe);
}

void ListenModell::VorherSetzen(int Anzahl_)
{
    m_zaehler.stop();
    m_vorherOffen = false;
    // The count of the whole list starts anew.
    m_zaehlAb = QVariant();
    m_zaehlFertig = false;
    m_zaehlSumme = 0;
    const int davor = std::max(0, Anzahl_ - m_fensterStelle);
    if (davor > 0) {
        // Pages were numbered from the first row read around the
        // reservation: they are read again where they now stand.
        beginInsertRows(QModelIndex(), 0, davor - 1);
        m_fensterAnfang = davor;
        m_zeilen += davor;
        SeitenVerwerfen();
        endInsertRows();
    }
    if (m_fensterAmEnde)
        AnzahlSetzen(m_zeilen);
    else
        ZaehlenAnstossen();
}

void ListenModell::AnzahlSetzen(int Anzahl_)
{
    m_zaehler.stop();
    m_anzahl = Anzahl_;
    if (m_anzahl > m_zeilen) {
        beginInsertRows(QModelIndex(), m_zeilen, m_anzahl - 1);
        m_zeilen = m_anzahl;
        endInsertRows();
    } else if (m_anzahl < m_zeilen) {
        // Reservations gone since the first page was read.
        beginRemoveRows(QModelIndex(), m_anzahl, m_zeilen - 1);
        m_zeilen = m_anzahl;
        endRemoveRows();
    }
    emit AnzahlBekannt(m_anzahl);
}

bool ListenModell::Angleichen()
{
    if (standGleich())
        return true;
    if (m_frischt) {
        NachlesenVormerken();
        return false;
    }
    Auffrischen();
    return standGleich();
}

void ListenModell::MarkenNachDemZeigenPruefen(const db::DatabasePtr& Datenbank)
{
    m_markenFaellig = Datenbank;
}

void ListenModell::MarkenpruefungAbsagen()
{
    m_markenFaellig.reset();
    ++m_markenAbsagen;
}

void ListenModell::MarkenpruefungAusfuehren()
{
    const db::DatabasePtr d = std::exchange(m_markenFaellig, nullptr);
    const int absagen = m_markenAbsagen;
    qint64 geaendert = 0;
    try {
        geaendert = MarkenAktualisieren(d);
    } catch (const std::exception& e) {
        // The rows shown stay (the check wrote nothing); the count goes on.
        FehlerEinmalMelden(e);
        ZaehlenAnstossen();
        return;
    }
    // Called off meanwhile (the window closed): nothing more is read.
    if (absagen != m_markenAbsagen)
        return;
    // Marks written: the rows shown are of the state before (their "Abg."
    // texts, and any count under way): the list is read anew, which keeps
    // the user's place and counts again.
    if (geaendert > 0)
        Auffrischen();
    ZaehlenAnstossen();
}

qint64 ListenModell::MarkenAktualisieren(const db::DatabasePtr& Datenbank)
{
    // A check after the paint that is still due is this one.
    m_markenFaellig.reset();
    if (!Datenbank)
        return 0;
    struct Geprueft {
        qint64 geaendert = 0;
        quint64 verbindung = 0;
        std::vector<qint64> stand;   // empty: the marks were written
    };
    const Listenleser* leser = m_leser.get();
    const quint64 verbindung = m_markenVerbindung;
    const std::vector<qint64> stand = m_markenStand;
    const Geprueft g = m_leser->LesenUndSchreiben(Datenbank, [leser, verbindung, stand](db::Database& d) {
        Geprueft g;
        g.verbindung = leser->Verbindung();
        // Taken before the look, so that a commit during it is seen next
        // time.
        std::vector<qint64> vorher = ListenStand(d);
        if (!stand.empty() && g.verbindung == verbindung && vorher == stand) {
            g.stand = std::move(vorher);
            return g;
        }
        g.geaendert = AbgTempAktualisieren(d);
        if (g.geaendert == 0)
            g.stand = std::move(vorher);
        return g;
    });
    m_markenVerbindung = g.verbindung;
    m_markenStand = g.stand;
    return g.geaendert;
}

int ListenModell::Anzahl()
{
    // The count of the state the files are in now: a list counted before
    // another workstation's change is read anew first, and counted again.
    if (Gezaehlt() && m_db && !m_frischt) {
        try {
            Angleichen();
        } catch (const std::exception& e) {
            FehlerEinmalMelden(e);
        }
    }
    // Up to three tries, and one more for the rows before a reservation
    // read around it.
    for (int versuch = 0; versuch < (m_vorherOffen ? 4 : 3) && !Gezaehlt() && m_db; ++versuch) {
        try {
            if (!Angleichen()) {
                if (m_frischt)
                    break;
                continue;
            }
            if (Gezaehlt())
                break;
            const Listenabfrage abfrage = Zaehlabfrage();
            if (const std::optional<int> n = imStandLesen([abfrage](db::Database& d) { return ListenAnzahl(d, abfrage); }))
                SummeSetzen(*n);
        } catch (const std::exception& e) {
            FehlerEinmalMelden(e);
            break;
        }
    }
    return m_zeilen;
}

void ListenModell::Fuellen(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage)
{
    Lesen(Datenbank, Abfrage, Abfrage.Ordnung, true);
}

bool ListenModell::FuellenWennGefunden(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage, qint32 Bei)
{
    if (Bei != 0 && UmgebungFuellen(Datenbank, Abfrage, Bei))
        return true;
    return Lesen(Datenbank, Abfrage, Abfrage.Ordnung, Bei == 0 || !ohneIndex(Abfrage), true);
}

bool ListenModell::UmgebungFuellen(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage, qint32 ID_)
{
    if (!ListenUmgebungLesbar(Abfrage))
        return false;
    // Read between two equal states of the files, as the first page is.
    // The texts of the page the reservation is on come with them, so that
    // the first screen is one read of the reader's thread.
    struct Gelesen {
        std::vector<qint64> stand;
        std::optional<Listenumgebung> u;
        QList<Listenzeile> zeilen;
    };
    Gelesen g = m_leser->Lesen(Datenbank, [Abfrage, ID_](db::Database& d) {
        Gelesen g;
        g.stand = ListenStand(d);
        g.u = ListenUmgebungLesen(d, Abfrage, ID_, UmgebungDavor, UmgebungDanach);
        if (g.u && g.u->Stelle >= 0) {
            const int von = g.u->Stelle / Seitengroesse * Seitengroesse;
            g.zeilen = ListenZeilenLesen(d, g.u->IDs.mid(von, Seitengroesse));
        }
        return g;
    });
    std::optional<Listenumgebung>& u = g.u;
    const std::vector<qint64>& stand = g.stand;
    if (!u || u->Stelle < 0)
        return false;
    const int seite = u->Stelle / Seitengroesse;
    const QList<qint32> seitenIDs = u->IDs.mid(seite * Seitengroesse, Seitengroesse);
    // FensterSetzen resets the model: nothing shows between these and it.
    m_zaehler.stop();
    m_db = Datenbank;
    m_abfrage = Abfrage;
    m_ordnung = Abfrage.Ordnung;
    m_stand = stand;
    m_alleGelesen = false;
    m_fehlerGemeldet = false;
    FensterSetzen(std::move(*u));
    SeiteNehmen(seite, seitenIDs, g.zeilen);
    return true;
}

void ListenModell::Erneuern()
{
    if (!m_db)
        return;
    const Listenabfrage abfrage = m_abfrage;
    // The window selects its reservation again right after.
    Lesen(m_db, abfrage, abfrage.Ordnung, !ohneIndex(abfrage));
}

void ListenModell::Sortieren(int Spalte, bool Absteigend)
{
    const QString ordnung = SortierOrdnung(Spalte, Absteigend);
    if (!m_db || ordnung.isEmpty())
        return;
    const Listenabfrage abfrage = m_abfrage;
    Lesen(m_db, abfrage, ordnung, ordnung == kIndexordnung);
}

void ListenModell::FehlerEinmalMelden(const std::exception& e) const
{
    if (!m_fehlerGemeldet) {
        m_fehlerGemeldet = true;
        FehlerMelden(e);
    }
}

const QList<qint32>* ListenModell::Block(int block, int Bis) const
{
    auto it = m_bloecke.find(block);
    // Block 0 read for the first page only: the rest of it is read now.
    const bool ergaenzen = it != m_bloecke.end() && block == 0 && m_ersteSeite && Bis >= it->size();
    if (it != m_bloecke.end() && !ergaenzen)
        return &*it;
    // Rows numbered from those read around a reservation have no place yet.
    if (!m_db || m_alleGelesen || m_vorherOffen)
        return nullptr;
    // Only a read of the fill's state joins what is held.
    std::optional<QList<qint32>> gelesen;
    try {
        gelesen = imStandLesen([abfrage = m_abfrage, ordnung = m_ordnung, block](db::Database& d) {
            return ListenIDsLesen(d, abfrage, ordnung, block * Blockgroesse, Blockgroesse);
        });
    } catch (const std::exception& e) {
        FehlerEinmalMelden(e);
        return nullptr;
    }
    if (!gelesen)
        return nullptr;
    QList<qint32> ids = std::move(*gelesen);
    if (block == 0)
        m_ersteSeite = false;
    // The first block stays: the view comes back to it most.
    if (m_bloecke.size() >= kBloeckeHoechstens) {
        std::optional<QList<qint32>> erster;
        if (m_bloecke.contains(0))
            erster = m_bloecke.take(0);
        m_bloecke.clear();
        if (erster)
            m_bloecke.insert(0, std::move(*erster));
    }
    return &*m_bloecke.insert(block, std::move(ids));
}

QList<qint32> ListenModell::IDs()
{
    for (int versuch = 0; versuch < 3; ++versuch) {
        // The rows shown and the export agree: the list is read anew first
        // when the files moved.
        if (m_db && !m_frischt && !standGleich())
            Auffrischen();
        if (m_alleGelesen) {
            QList<qint32> ids;
            ids.reserve(m_zeilen);
            for (int b = 0; m_bloecke.contains(b); ++b)
                ids += m_bloecke.value(b);
            return ids;
        }
        const QList<qint32> erster = m_bloecke.value(0);
        if (!m_db || (Gezaehlt() && !m_ersteSeite && erster.size() >= m_anzahl))
            return erster;
        const auto [ids, stand] = lesen([abfrage = m_abfrage, ordnung = m_ordnung](db::Database& d) {
            QList<qint32> ids = ListenIDsLesen(d, abfrage, ordnung);
            return std::pair(ids, ListenStand(d));
        });
        if (m_frischt || (!m_stand.empty() && stand == m_stand))
            return ids;
    }
    throw db::DbError(db::ErrorKind::Other,
                      QStringLiteral("Die Liste wurde während des Lesens an einem anderen Arbeitsplatz "
                                     "mehrmals geändert. Bitte versuchen Sie es noch einmal."));
}

qint32 ListenModell::GehalteneID(int Zeile_) const
{
    if (Zeile_ < 0 || Zeile_ >= m_zeilen)
        return 0;
    auto s = m_seiten.constFind(Zeile_ / Seitengroesse);
    if (s != m_seiten.cend())
        return s->IDs.value(Zeile_ % Seitengroesse);
    if (Zeile_ >= m_fensterAnfang && Zeile_ < m_fensterAnfang + m_fenster.size())
        return m_fenster.at(Zeile_ - m_fensterAnfang);
    auto b = m_bloecke.constFind(Zeile_ / Blockgroesse);
    return b != m_bloecke.cend() ? b->value(Zeile_ % Blockgroesse) : 0;
}

qint32 ListenModell::ID(int Zeile_)
{
    if (Zeile_ < 0 || Zeile_ >= m_zeilen)
        return 0;
    // The ID the row's texts were read for, when its page is held.
    auto s = m_seiten.constFind(Zeile_ / Seitengroesse);
    if (s != m_seiten.cend())
        return s->IDs.value(Zeile_ % Seitengroesse);
    QList<qint32> id;
    return ZeilenIDs(Zeile_, Zeile_, id) ? id.value(0) : 0;
}

bool ListenModell::FensterErweitern(int Zeile_) const
{
    const int ende = m_fensterAnfang + int(m_fenster.size());
    const bool davor = Zeile_ < m_fensterAnfang;
    const int fehlen = davor ? m_fensterAnfang - Zeile_ : Zeile_ - ende + 1;
    if (m_fenster.isEmpty() || m_vorherOffen || !m_db || (Zeile_ >= m_fensterAnfang && Zeile_ < ende)
        || fehlen > Blockgroesse || m_bloecke.contains(Zeile_ / Blockgroesse))
        return false;
    // At least a page, so that scrolling on reads by key a page at a time.
    const int anzahl = std::max(fehlen, int(Seitengroesse));
    std::optional<Listenumgebung> u;
    try {
        const qint32 bei = davor ? m_fenster.first() : m_fenster.last();
        u = imStandLesen([abfrage = m_abfrage, bei, davor, anzahl](db::Database& d) {
            return ListenUmgebungLesen(d, abfrage, bei, davor ? anzahl : 0, davor ? 0 : anzahl);
        }).value_or(std::nullopt);
    } catch (const std::exception& e) {
        FehlerEinmalMelden(e);
        return false;
    }
    if (!u || u->Stelle < 0)
        return false;
    if (davor) {
        const QList<qint32> neu = u->IDs.mid(0, u->Stelle);
        // More rows than the count put before them: not of one state.
        if (neu.size() > m_fensterAnfang || (u->AmAnfang && neu.size() != m_fensterAnfang)) {
            NachlesenVormerken();
            return false;
        }
        m_fenster = neu + m_fenster;
        m_fensterAnfang -= int(neu.size());
    } else {
        m_fenster += u->IDs.mid(u->Stelle + 1);
    }
    return true;
}

bool ListenModell::ZeilenIDs(int Von, int Bis, QList<qint32>& IDs_) const
{
    // A row near those read around a reservation is read by key too: the
    // block holding it would be read by its place, which in an order read
    // in parts walks every row before it.
    for (int z : {Von, Bis})
        FensterErweitern(z);
    const int fensterEnde = m_fensterAnfang + int(m_fenster.size());
    for (int z = Von; z <= Bis;) {
        if (z >= m_fensterAnfang && z < fensterEnde) {
            const int bis = std::min(Bis, fensterEnde - 1);
            IDs_ += m_fenster.mid(z - m_fensterAnfang, bis - z + 1);
            z = bis + 1;
            continue;
        }
        // Up to the end of the block or the rows read around a reservation.
        int bis = std::min(Bis, (z / Blockgroesse + 1) * Blockgroesse - 1);
        if (z < m_fensterAnfang)
            bis = std::min(bis, m_fensterAnfang - 1);
        const QList<qint32>* b = Block(z / Blockgroesse, bis % Blockgroesse);
        if (!b)
            return false;
        const QList<qint32> teil = b->mid(z % Blockgroesse, bis - z + 1);
        IDs_ += teil;
        if (teil.size() < bis - z + 1)
            break;
        z = bis + 1;
    }
    return true;
}

int ListenModell::GehalteneZeile(qint32 ID_) const
{
    if (ID_ == 0)
        return -1;
    if (const qsizetype i = m_fenster.indexOf(ID_); i >= 0)
        return m_fensterAnfang + int(i);
    for (auto it = m_bloecke.cbegin(); it != m_bloecke.cend(); ++it)
        if (const qsizetype i = it->indexOf(ID_); i >= 0)
            return it.key() * Blockgroesse + int(i);
    return -1;
}

int ListenModell::ZeileVon(qint32 ID_)
{
    if (ID_ == 0 || !m_db)
        return -1;
    try {
        if (!Angleichen())
            return -1;
    } catch (const std::exception& e) {
        FehlerEinmalMelden(e);
        return -1;
    }
    if (const int zeile = GehalteneZeile(ID_); zeile >= 0)
        return zeile;
    if (m_alleGelesen || (Gezaehlt() && !m_ersteSeite && m_bloecke.value(0).size() >= m_anzahl))
        return -1;
    try {
        // A query read in parts (or by its guests' keys), in its own order,
        // not counted yet: the rows around the reservation are read by its
        // key along the parts' indexes (or its guest's neighbours); its row
        // follows from the count of the rows before it (FensterSetzen).
        if (!Gezaehlt() && m_ordnung == m_abfrage.Ordnung && ListenUmgebungLesbar(m_abfrage)) {
            // Read within the state the rows show (else a read anew is due).
            std::optional<std::optional<Listenumgebung>> gelesen =
                imStandLesen([abfrage = m_abfrage, ID_](db::Database& d) {
                    return ListenUmgebungLesen(d, abfrage, ID_, UmgebungDavor, UmgebungDanach);
                });
            if (!gelesen)
                return -1;
            if (std::optional<Listenumgebung>& u = *gelesen) {
                if (u->Stelle < 0)
                    return -1;
                const int stelle = u->Stelle;
                FensterSetzen(std::move(*u));
                return m_fensterAnfang + stelle;
            }
        }
        // In an order no index serves, the place of a row past the first
        // page costs a sort of the whole result, and so would every block
        // the view then reads there: every ID is read now, in one sort.
        if (m_ordnung != kIndexordnung) {
            // Kept only when read in the state the rows show.
            const std::optional<QList<qint32>> gelesen =
                imStandLesen([abfrage = m_abfrage, ordnung = m_ordnung, ID_](db::Database& d) {
                    return ListenEnthaelt(d, abfrage, ID_) ? ListenIDsLesen(d, abfrage, ordnung) : QList<qint32>();
                });
            if (!gelesen || gelesen->isEmpty())
                return -1;
            const QList<qint32>& ids = *gelesen;
            m_bloecke = inBloecken(ids);
            SeitenVerwerfen();
            m_ersteSeite = false;
            m_alleGelesen = true;
            AnzahlSetzen(int(ids.size()));
            return int(ids.indexOf(ID_));
        }
        const std::optional<int> gesucht =
            imStandLesen([abfrage = m_abfrage, ordnung = m_ordnung, ID_](db::Database& d) {
                return ListenZeileSuchen(d, abfrage, ordnung, ID_);
            });
        if (!gesucht)
            return -1;
        const int zeile = *gesucht;
        // A row past the first page: the view gets every row now.
        return zeile >= 0 && zeile < Anzahl() ? zeile : -1;
    } catch (const std::exception& e) {
        FehlerEinmalMelden(e);
        return -1;
    }
}

void ListenModell::FensterSetzen(Listenumgebung Umgebung)
{
    // The rows read so far are numbered from the list's first row; these
    // replace them. When they reach the first row their place is known at
    // once, and with the last row the count too. A count under way starts
    // again (the grid was drawn), else the grid starts it when it draws.
    const bool zaehlte = m_zaehler.isActive();
    m_zaehler.stop();
    beginResetModel();
    m_fenster = std::move(Umgebung.IDs);
    m_fensterStelle = Umgebung.Stelle;
    m_fensterAmEnde = Umgebung.AmEnde;
    m_fensterAnfang = 0;
    m_vorherOffen = !Umgebung.AmAnfang;
    m_vorher = std::move(Umgebung.Vorher);
    // The rows before it are counted by a query of their own, whose pace
    // the steps so far do not tell (testing each row against the key costs
    // more): its steps start small again.
    if (m_vorherOffen && !m_schrittFest)
        m_zaehlschritt = Zaehlschrittgroesse;
    m_bloecke.clear();
    SeitenVerwerfen();
    m_ersteSeite = false;
    m_zeilen = int(m_fenster.size());
    const bool gezaehlt = Umgebung.AmAnfang && Umgebung.AmEnde;
    m_anzahl = gezaehlt ? m_zeilen : -1;
    m_zaehlAb = QVariant();
    m_zaehlFertig = false;
    m_zaehlSumme = 0;
    endResetModel();
    if (gezaehlt)
        emit AnzahlBekannt(m_anzahl);
    else if (zaehlte)
        ZaehlenAnstossen();
}

const ListenModell::Seite* ListenModell::SeiteVon(int zeile) const
{
    if (zeile < 0 || zeile >= m_zeilen || !m_db)
        return nullptr;
    const int seite = zeile / Seitengroesse;
    auto it = m_seiten.find(seite);
    if (it == m_seiten.end()) {
        const int von = seite * Seitengroesse;
        const int bis = std::min(von + Seitengroesse, m_zeilen) - 1;
        QList<qint32> ids;
        if (!ZeilenIDs(von, bis, ids))
            return nullptr;
        std::optional<QList<Listenzeile>> gelesen;
        try {
            gelesen = imStandLesen([ids](db::Database& d) { return ListenZeilenLesen(d, ids); });
        } catch (const std::exception& e) {
            FehlerEinmalMelden(e);
            return nullptr;
        }
        if (!gelesen)
            return nullptr;
        SeiteNehmen(seite, ids, *gelesen);
        it = m_seiten.find(seite);
    }
    return &*it;
}

void ListenModell::SeitenVerwerfen()
{
    m_seiten.clear();
    m_offeneSeiten.clear();
    ++m_fuellung;
}

void ListenModell::SeiteNehmen(int seite, const QList<qint32>& IDs_, const QList<Listenzeile>& Zeilen) const
{
    // A reservation that no longer meets the joins cannot be among the IDs
    // of the same state; an empty row would show it.
    QHash<qint32, QStringList> nachID;
    for (const Listenzeile& z : Zeilen)
        nachID.insert(z.ID, z.Texte);
    Seite neu;
    neu.IDs = IDs_;
    neu.Texte.reserve(IDs_.size());
    for (qint32 id : IDs_)
        neu.Texte << nachID.value(id);
    if (m_seiten.size() >= kSeitenHoechstens)
        m_seiten.clear();
    m_seiten.insert(seite, std::move(neu));
    m_offeneSeiten.remove(seite);
}

QString ListenModell::Text(int Zeile_, int Spalte)
{
    // Everything held is of the fill's state: the ID of a row whose page
    // is not held comes from its block.
    if (Spalte == SpalteID) {
        const qint32 id = ID(Zeile_);
        return id != 0 ? QString::number(id) : QString();
    }
    const Seite* s = SeiteVon(Zeile_);
    const int i = Zeile_ % Seitengroesse;
    return s && i < s->Texte.size() ? s->Texte.at(i).value(Spalte - 1) : QString();
}

QString ListenModell::GehaltenerText(int Zeile_, int Spalte) const
{
    if (Zeile_ < 0 || Zeile_ >= m_zeilen)
        return QString();
    const int seite = Zeile_ / Seitengroesse;
    auto s = m_seiten.constFind(seite);
    if (s == m_seiten.cend()) {
        // Read after the paint, on the reader's thread; the grid shows the
        // row when it comes.
        if (!m_offeneSeiten.contains(seite)) {
            m_offeneSeiten.insert(seite);
            if (!m_ladenVorgemerkt) {
                m_ladenVorgemerkt = true;
                QMetaObject::invokeMethod(const_cast<ListenModell*>(this), &ListenModell::SeitenLaden,
                                          Qt::QueuedConnection);
            }
        }
        if (Spalte == SpalteID) {
            const qint32 id = GehalteneID(Zeile_);
            return id != 0 ? QString::number(id) : QString();
        }
        return QString();
    }
    const int i = Zeile_ % Seitengroesse;
    if (Spalte == SpalteID)
        return QString::number(s->IDs.value(i));
    return i < s->Texte.size() ? s->Texte.at(i).value(Spalte - 1) : QString();
}

void ListenModell::SeitenLaden()
{
    // Not in the middle of a read of the model's own (its caller waits).
    if (m_leser->Liest()) {
        m_aufgeschoben |= AufgeschobenLaden;
        return;
    }
    m_ladenVorgemerkt = false;
    // The pages the grid asked for, nearest first; one that left the rows
    // meanwhile (a new fill) is dropped.
    QList<int> seiten(m_offeneSeiten.cbegin(), m_offeneSeiten.cend());
    std::sort(seiten.begin(), seiten.end());
    const int fuellung = m_fuellung;
    for (int seite : std::as_const(seiten)) {
        if (fuellung != m_fuellung)
            return;
        m_offeneSeiten.remove(seite);
        const int von = seite * Seitengroesse;
        if (von >= m_zeilen || m_seiten.contains(seite))
            continue;
        if (!SeiteVon(von))
            continue;
        if (fuellung != m_fuellung)
            return;
        const int bis = std::min(von + Seitengroesse, m_zeilen) - 1;
        emit dataChanged(index(von, 0), index(bis, ListenSpalten - 1), {Qt::DisplayRole});
    }
}

int ListenModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_zeilen;
}

int ListenModell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ListenSpalten;
}

QVariant ListenModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int spalte = index.column() + 1;
    if (role == Qt::TextAlignmentRole)
        return spalte == 25 || spalte == 26 ? int(Qt::AlignRight | Qt::AlignVCenter)
                                            : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return GehaltenerText(index.row(), spalte);
}

QVariant ListenModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    Q_UNUSED(section);
    Q_UNUSED(orientation);
    if (role == Qt::DisplayRole)
        return QString();
    return {};
}

} // namespace kv
