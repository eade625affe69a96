/*
 * Holds the hits of one address search in memory and hands them to a view cell by cell. Suchen
 * keeps the word and the ticked fields beside the first page, and fetchMore repeats that query
 * with the number of rows already held as its offset, so m_treffer must hold exactly the rows read
 * so far. m_mehr carries the paging state between the calls, and canFetchMore answers from it
 * without a query.
 */
#include "addresses/AdressTrefferModell.h"

#include "common/Werkzeuge.h"

#include <exception>

namespace kv {

AdressTrefferModell::AdressTrefferModell(QObject* parent) : QAbstractTableModel(parent) {}

void AdressTrefferModell::Suchen(const QString& Wort, const Suchoptionen& Felder)
{
    beginResetModel();
    m_wort = Wort;
    m_felder = Felder;
    m_treffer.clear();
    m_mehr = false;
    try {
        m_treffer = AdressenSuchen(Wort, Felder, 0, Seitengroesse);
    } catch (...) {
        // The reset must be closed on this way out too, or the views would stay in the middle of
        // it.
        endResetModel();
        throw;
    }
    // A full page only suggests more: with exactly 120 hits the third read comes back empty and
    // ends the paging.
    m_mehr = m_treffer.size() == Seitengroesse;
    endResetModel();
}

void AdressTrefferModell::Leeren()
{
    beginResetModel();
    m_wort.clear();
    m_treffer.clear();
    m_mehr = false;
    endResetModel();
}

qint32 AdressTrefferModell::AdressID(int Zeile) const
{
    return Zeile >= 0 && Zeile < m_treffer.size() ? m_treffer.at(Zeile).ID : 0;
}

int AdressTrefferModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_treffer.size());
}

int AdressTrefferModell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant AdressTrefferModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_treffer.size() || role != Qt::DisplayRole)
        return {};
    const AdressTreffer& t = m_treffer.at(index.row());
    switch (index.column()) {
    case 0: return QString::number(t.ID);
    case 1: return t.Nachname;
    case 2: return t.Vorname;
    case 3: return t.Strasse;
    case 4: return t.Ort;
    default: return {};
    }
}

QVariant AdressTrefferModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const char* const kopf[] = {"", "Nachname", "Vorname", "Straße", "Ort"};
    return section >= 0 && section < 5 ? QString::fromUtf8(kopf[section]) : QVariant();
}

bool AdressTrefferModell::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_mehr;
}

void AdressTrefferModell::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_mehr)
        return;
    QList<AdressTreffer> seite;
    try {
        seite = AdressenSuchen(m_wort, m_felder, int(m_treffer.size()), Seitengroesse);
    } catch (const std::exception& fehler) {
        // Cleared before the report, so that the view does not ask for the failing page again.
        m_mehr = false;
        FehlerMelden(fehler);
        return;
    }
    m_mehr = seite.size() == Seitengroesse;
    // An insertion needs at least one row: with none, the last row would lie before the first.
    if (seite.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(m_treffer.size()), int(m_treffer.size() + seite.size() - 1));
    m_treffer += seite;
    endInsertRows();
}

} // namespace kv
