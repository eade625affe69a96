#pragma once
// The reservations of the list window's grid as a table model: grid column k
// (1 to 31) is model column k - 1. A fill reads the ordered IDs of the whole
// result (so the count, the search for a reservation and the sort cover all
// of it); the shown texts are read a page at a time as the view asks for
// them, by ID through the primary key.
#include "lists/Reservierungsliste.h"

#include <QAbstractTableModel>
#include <QHash>

namespace kv {

class ListenModell : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows read at a time.
    static constexpr int Seitengroesse = 100;

    explicit ListenModell(QObject* parent = nullptr);

    // Runs the query (the record source of later refreshes) in its own
    // order; throws db::DbError and leaves the model as it was.
    void Fuellen(const db::DatabasePtr& Datenbank, const Listenabfrage& Abfrage);
    // Runs the record source again.
    void Erneuern();
    // Orders the rows by grid column Spalte (1 to 31); other columns keep
    // the order. The record source stays.
    void Sortieren(int Spalte, bool Absteigend);

    const Listenabfrage& Abfrage() const { return m_abfrage; }
    int Anzahl() const { return int(m_ids.size()); }
    const QList<qint32>& IDs() const { return m_ids; }
    // The reservation of a row (0-based), 0 outside the rows.
    qint32 ID(int Zeile) const;
    // The row of a reservation, -1 when it is not listed.
    int ZeileVon(qint32 ID) const;
    // The shown text of grid column Spalte (1 to 31) in a row.
    QString Text(int Zeile, int Spalte) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void IDsSetzen(QList<qint32> ids);
    const QStringList* Zeile(int zeile) const;

    db::DatabasePtr m_db;
    Listenabfrage m_abfrage;
    QList<qint32> m_ids;
    mutable QHash<qint32, int> m_zeilen;   // ID -> row, built on first use
    mutable QHash<int, QList<QStringList>> m_seiten;
    mutable bool m_fehlerGemeldet = false;
};

} // namespace kv
