#include "lists/ListenModell.h"

#include "common/Werkzeuge.h"

#include <exception>

namespace kv {

namespace {
// Pages kept at once; more are read again when the view returns to them.
constexpr int kSeitenHoechstens = 64;
}

ListenModell::ListenModell(QObject* parent) : QAbstractTableModel(parent) {}

void ListenModell::Fuellen(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage)
{
    QList<qint32> ids = ListenIDsLesen(*Datenbank, Abfrage);
    m_db = Datenbank;
    m_abfrage = Abfrage;
    IDsSetzen(std::move(ids));
}

void ListenModell::Erneuern()
{
    if (!m_db)
        return;
    IDsSetzen(ListenIDsLesen(*m_db, m_abfrage));
}

void ListenModell::Sortieren(int Spalte, bool Absteigend)
{
    const QString ordnung = SortierOrdnung(Spalte, Absteigend);
    if (!m_db || ordnung.isEmpty())
        return;
    IDsSetzen(ListenIDsLesen(*m_db, m_abfrage, ordnung));
}

void ListenModell::IDsSetzen(QList<qint32> ids)
{
    beginResetModel();
    m_ids = std::move(ids);
    m_zeilen.clear();
    m_seiten.clear();
    m_fehlerGemeldet = false;
    endResetModel();
}

qint32 ListenModell::ID(int Zeile) const
{
    return Zeile >= 0 && Zeile < m_ids.size() ? m_ids.at(Zeile) : 0;
}

int ListenModell::ZeileVon(qint32 ID) const
{
    if (m_zeilen.isEmpty() && !m_ids.isEmpty()) {
        m_zeilen.reserve(m_ids.size());
        for (int i = int(m_ids.size()) - 1; i >= 0; --i)
            m_zeilen.insert(m_ids.at(i), i);
    }
    return m_zeilen.value(ID, -1);
}

const QStringList* ListenModell::Zeile(int zeile) const
{
    if (zeile < 0 || zeile >= m_ids.size() || !m_db)
        return nullptr;
    const int seite = zeile / Seitengroesse;
    auto it = m_seiten.find(seite);
    if (it == m_seiten.end()) {
        const int von = seite * Seitengroesse;
        const QList<qint32> ids = m_ids.mid(von, Seitengroesse);
        QList<Listenzeile> gelesen;
        try {
            gelesen = ListenZeilenLesen(*m_db, ids);
        } catch (const std::exception& e) {
            if (!m_fehlerGemeldet) {
                m_fehlerGemeldet = true;
                FehlerMelden(e);
            }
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
    if (Spalte == SpalteID)
        return Zeile_ >= 0 && Zeile_ < m_ids.size() ? QString::number(m_ids.at(Zeile_)) : QString();
    const QStringList* z = Zeile(Zeile_);
    return z ? z->value(Spalte - 1) : QString();
}

int ListenModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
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
