#include "lists/ListenModell.h"

#include "common/Werkzeuge.h"

#include <exception>

namespace kv {

namespace {
// Pages and blocks kept at once; more are read again when the view returns
// to them.
constexpr int kSeitenHoechstens = 64;
constexpr int kBloeckeHoechstens = 16;
// The record source's own order, which the index on arrival and departure
// serves.
const QString kIndexordnung = Listenabfrage().Ordnung;
} // namespace

ListenModell::ListenModell(QObject* parent) : QAbstractTableModel(parent) {}

void ListenModell::Lesen(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage, const QString& Ordnung)
{
    // In arrival order the engine reads the first rows through an index and
    // stops; any other order sorts the whole result for every read, so that
    // is read once, whole.
    const bool nachIndex = Ordnung == kIndexordnung;
    QList<qint32> ids = ListenIDsLesen(*Datenbank, Abfrage, Ordnung, 0, nachIndex ? Blockgroesse : -1);
    // A result that fits into the first block is counted by it.
    const int anzahl =
        !nachIndex || ids.size() < Blockgroesse ? int(ids.size()) : ListenAnzahl(*Datenbank, Abfrage);
    QHash<int, QList<qint32>> bloecke;
    for (int b = 0; b == 0 || b * Blockgroesse < ids.size(); ++b)
        bloecke.insert(b, ids.mid(b * Blockgroesse, Blockgroesse));
    beginResetModel();
    m_db = Datenbank;
    m_abfrage = Abfrage;
    m_ordnung = Ordnung;
    m_anzahl = anzahl;
    m_alleGelesen = !nachIndex;
    m_bloecke = std::move(bloecke);
    m_seiten.clear();
    m_fehlerGemeldet = false;
    endResetModel();
}

void ListenModell::Fuellen(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage)
{
    Lesen(Datenbank, Abfrage, Abfrage.Ordnung);
}

void ListenModell::Erneuern()
{
    if (!m_db)
        return;
    const Listenabfrage abfrage = m_abfrage;
    Lesen(m_db, abfrage, abfrage.Ordnung);
}

void ListenModell::Sortieren(int Spalte, bool Absteigend)
{
    const QString ordnung = SortierOrdnung(Spalte, Absteigend);
    if (!m_db || ordnung.isEmpty())
        return;
    const Listenabfrage abfrage = m_abfrage;
    Lesen(m_db, abfrage, ordnung);
}

void ListenModell::FehlerEinmalMelden(const std::exception& e) const
{
    if (!m_fehlerGemeldet) {
        m_fehlerGemeldet = true;
        FehlerMelden(e);
    }
}

const QList<qint32>* ListenModell::Block(int block) const
{
    auto it = m_bloecke.find(block);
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
        // The first block stays: the view comes back to it most.
        if (m_bloecke.size() >= kBloeckeHoechstens) {
            QList<qint32> erster = m_bloecke.take(0);
            m_bloecke.clear();
            m_bloecke.insert(0, std::move(erster));
        }
        it = m_bloecke.insert(block, std::move(ids));
    }
    return &*it;
}

QList<qint32> ListenModell::IDs() const
{
    if (m_alleGelesen) {
        QList<qint32> ids;
        ids.reserve(m_anzahl);
        for (int b = 0; m_bloecke.contains(b); ++b)
            ids += m_bloecke.value(b);
        return ids;
    }
    const QList<qint32> erster = m_bloecke.value(0);
    if (!m_db || erster.size() >= m_anzahl)
        return erster;
    return ListenIDsLesen(*m_db, m_abfrage, m_ordnung);
}

qint32 ListenModell::ID(int Zeile_) const
{
    if (Zeile_ < 0 || Zeile_ >= m_anzahl)
        return 0;
    const QList<qint32>* b = Block(Zeile_ / Blockgroesse);
    return b ? b->value(Zeile_ % Blockgroesse) : 0;
}

int ListenModell::ZeileVon(qint32 ID_) const
{
    if (ID_ == 0 || !m_db)
        return -1;
    for (auto it = m_bloecke.cbegin(); it != m_bloecke.cend(); ++it) {
        const qsizetype i = it->indexOf(ID_);
        if (i >= 0)
            return it.key() * Blockgroesse + int(i);
    }
    if (m_alleGelesen || m_bloecke.value(0).size() >= m_anzahl)
        return -1;
    try {
        const int zeile = ListenZeileSuchen(*m_db, m_abfrage, m_ordnung, ID_);
        return zeile < m_anzahl ? zeile : -1;
    } catch (const std::exception& e) {
        FehlerEinmalMelden(e);
        return -1;
    }
}

const QStringList* ListenModell::Zeile(int zeile) const
{
    if (zeile < 0 || zeile >= m_anzahl || !m_db)
        return nullptr;
    const int seite = zeile / Seitengroesse;
    auto it = m_seiten.find(seite);
    if (it == m_seiten.end()) {
        const int von = seite * Seitengroesse;
        const QList<qint32>* block = Block(von / Blockgroesse);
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
    return parent.isValid() ? 0 : m_anzahl;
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
