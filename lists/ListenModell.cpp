#include "lists/ListenModell.h"

#include "common/Werkzeuge.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace kv {

namespace {
// Pages and blocks kept at once; more are read again when the view returns
// to them.
constexpr int kSeitenHoechstens = 64;
constexpr int kBloeckeHoechstens = 16;
// The record source's own order, which the index on arrival and departure
// serves.
const QString kIndexordnung = Listenabfrage().Ordnung;

// IDs in blocks of Blockgroesse (block 0 also when there are none).
QHash<int, QList<qint32>> inBloecken(const QList<qint32>& ids)
{
    QHash<int, QList<qint32>> bloecke;
    for (int b = 0; b == 0 || b * ListenModell::Blockgroesse < ids.size(); ++b)
        bloecke.insert(b, ids.mid(b * ListenModell::Blockgroesse, ListenModell::Blockgroesse));
    return bloecke;
}
} // namespace

ListenModell::ListenModell(QObject* parent) : QAbstractTableModel(parent)
{
    m_zaehler.setSingleShot(true);
    m_zaehler.setInterval(0);
    connect(&m_zaehler, &QTimer::timeout, this, &ListenModell::Zaehlschritt);
}

bool ListenModell::Lesen(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage, const QString& Ordnung,
                         bool Seitenweise, bool LeerAblehnen)
{
    // Paged, only the first page is read now: in arrival order the engine
    // reads the first rows through an index and stops; in another order it
    // still tests every row, but keeps only the first ones while sorting.
    // Further blocks are read as the view reaches them, each sorting anew,
    // which is why a sort of the whole list reads every ID at once.
    QList<qint32> ids = ListenIDsLesen(*Datenbank, Abfrage, Ordnung, 0, Seitenweise ? Seitengroesse : -1);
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
    m_anzahl = gezaehlt ? int(ids.size()) : -1;
    m_zeilen = int(ids.size());
    m_ersteSeite = !gezaehlt;
    m_alleGelesen = !Seitenweise;
    m_bloecke = std::move(bloecke);
    m_seiten.clear();
    m_fehlerGemeldet = false;
    m_zaehlAb = QVariant();
    m_zaehlSumme = 0;
    m_zaehlStand.clear();
    endResetModel();
    if (gezaehlt)
        emit AnzahlBekannt(m_anzahl);
    return true;
}

void ListenModell::ZaehlenAnstossen()
{
    if (!Gezaehlt() && m_db && !m_zaehler.isActive())
        m_zaehler.start();
}

void ListenModell::Zaehlschritt()
{
    if (Gezaehlt() || !m_db)
        return;
    try {
        // A change between two steps may have moved a reservation from one
        // step's range into another's: the count starts again.
        std::vector<qint64> stand = ListenStand(*m_db);
        if (stand != m_zaehlStand) {
            m_zaehlStand = std::move(stand);
            m_zaehlAb = QVariant();
            m_zaehlSumme = 0;
        }
        const kv::Zaehlschritt s = ListenAnzahlSchritt(*m_db, m_abfrage, m_zaehlAb, m_zaehlschritt);
        m_zaehlSumme += s.Anzahl;
        m_zaehlAb = s.Weiter;
        if (m_zaehlAb.isValid()) {
            m_zaehler.start();
            return;
        }
        // The last step: the sum holds when nothing changed during it either.
        if (ListenStand(*m_db) != m_zaehlStand) {
            m_zaehlStand.clear();
            m_zaehler.start();
            return;
        }
    } catch (const std::exception& e) {
        // The rows stay at the first page; Anzahl() tries again.
        FehlerEinmalMelden(e);
        return;
    }
    AnzahlSetzen(m_zaehlSumme);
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

int ListenModell::Anzahl()
{
    if (!Gezaehlt() && m_db) {
        try {
            AnzahlSetzen(ListenAnzahl(*m_db, m_abfrage));
        } catch (const std::exception& e) {
            FehlerEinmalMelden(e);
            return m_zeilen;
        }
    }
    return m_zeilen;
}

void ListenModell::Fuellen(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage)
{
    Lesen(Datenbank, Abfrage, Abfrage.Ordnung, true);
}

bool ListenModell::FuellenWennGefunden(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage)
{
    return Lesen(Datenbank, Abfrage, Abfrage.Ordnung, true, true);
}

void ListenModell::Erneuern()
{
    if (!m_db)
        return;
    const Listenabfrage abfrage = m_abfrage;
    Lesen(m_db, abfrage, abfrage.Ordnung, true);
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
    if (it != m_bloecke.end() && block == 0 && m_ersteSeite && Bis >= it->size()) {
        m_bloecke.remove(0);
        it = m_bloecke.end();
    }
    if (it == m_bloecke.end()) {
        if (!m_db || m_alleGelesen)
            return nullptr;
        QList<qint32> ids;
        try {
            ids = ListenIDsLesen(*m_db, m_abfrage, m_ordnung, block * Blockgroesse, Blockgroesse);
        } catch (const std::exception& e) {
            FehlerEinmalMelden(e);
            return nullptr;
        }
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
        it = m_bloecke.insert(block, std::move(ids));
    }
    return &*it;
}

QList<qint32> ListenModell::IDs() const
{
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
    return ListenIDsLesen(*m_db, m_abfrage, m_ordnung);
}

qint32 ListenModell::ID(int Zeile_) const
{
    if (Zeile_ < 0 || Zeile_ >= m_zeilen)
        return 0;
    const QList<qint32>* b = Block(Zeile_ / Blockgroesse, Zeile_ % Blockgroesse);
    return b ? b->value(Zeile_ % Blockgroesse) : 0;
}

int ListenModell::ZeileVon(qint32 ID_)
{
    if (ID_ == 0 || !m_db)
        return -1;
    for (auto it = m_bloecke.cbegin(); it != m_bloecke.cend(); ++it) {
        const qsizetype i = it->indexOf(ID_);
        if (i >= 0)
            return it.key() * Blockgroesse + int(i);
    }
    if (m_alleGelesen || (Gezaehlt() && !m_ersteSeite && m_bloecke.value(0).size() >= m_anzahl))
        return -1;
    try {
        // In an order no index serves, the place of a row past the first
        // page costs a sort of the whole result, and so would every block
        // the view then reads there: every ID is read now, in one sort.
        if (m_ordnung != kIndexordnung) {
            if (!ListenEnthaelt(*m_db, m_abfrage, ID_))
                return -1;
            const QList<qint32> ids = ListenIDsLesen(*m_db, m_abfrage, m_ordnung);
            m_bloecke = inBloecken(ids);
            m_seiten.clear();
            m_ersteSeite = false;
            m_alleGelesen = true;
            AnzahlSetzen(int(ids.size()));
            return int(ids.indexOf(ID_));
        }
        const int zeile = ListenZeileSuchen(*m_db, m_abfrage, m_ordnung, ID_);
        // A row past the first page: the view gets every row now.
        return zeile >= 0 && zeile < Anzahl() ? zeile : -1;
    } catch (const std::exception& e) {
        FehlerEinmalMelden(e);
        return -1;
    }
}

const QStringList* ListenModell::Zeile(int zeile) const
{
    if (zeile < 0 || zeile >= m_zeilen || !m_db)
        return nullptr;
    const int seite = zeile / Seitengroesse;
    auto it = m_seiten.find(seite);
    if (it == m_seiten.end()) {
        const int von = seite * Seitengroesse;
        const int bis = std::min(von + Seitengroesse, m_zeilen) - 1;
        const QList<qint32>* block = Block(von / Blockgroesse, bis % Blockgroesse);
        if (!block)
            return nullptr;
        const QList<qint32> ids = block->mid(von % Blockgroesse, Seitengroesse);
        QList<Listenzeile> gelesen;
        try {
            gelesen = ListenZeilenLesen(*m_db, ids);
        } catch (const std::exception& e) {
            FehlerEinmalMelden(e);
            return nullptr;
        }
        // A reservation changed meanwhile by another workstation so that it
        // no longer meets the joins shows an empty row until the next fill.
        QHash<qint32, QStringList> nachID;
        for (Listenzeile& z : gelesen)
            nachID.insert(z.ID, std::move(z.Texte));
        QList<QStringList> texte;
        texte.reserve(ids.size());
        for (qint32 id : ids)
            texte << nachID.value(id);
        if (m_seiten.size() >= kSeitenHoechstens)
            m_seiten.clear();
        it = m_seiten.insert(seite, std::move(texte));
    }
    const QList<QStringList>& s = *it;
    const int i = zeile % Seitengroesse;
    return i < s.size() ? &s.at(i) : nullptr;
}

QString ListenModell::Text(int Zeile_, int Spalte) const
{
    if (Spalte == SpalteID) {
        const qint32 id = ID(Zeile_);
        return id != 0 ? QString::number(id) : QString();
    }
    const QStringList* z = Zeile(Zeile_);
    return z ? z->value(Spalte - 1) : QString();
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
    return Text(index.row(), spalte);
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
