// Values read from rows, row sets, money in cents and the canonical date text.
#include "platform/db/DbInternal.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace kv::db {

// ---- Field -----------------------------------------------------------------

QString Field::toString() const
{
    if (isNull()) return {};
    // Fifteen significant digits hide the binary error of a double: 0.1 + 0.2 reads as "0.3". From
    // 1e15 on, this format switches to exponent notation.
    if (m_value.typeId() == QMetaType::Double) return QString::number(m_value.toDouble(), 'g', 15);
    return m_value.toString();
}

// Text is tried as an integer first, so that long numbers keep all their digits, and only then as
// a double: "2.5" gives 2, while "2,5" and other unreadable text give 0.
qint64 Field::toLongLong() const
{
    if (isNull()) return 0;
    switch (m_value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool: return m_value.toLongLong();
    case QMetaType::Double: return std::llrint(m_value.toDouble());  // halves to even, like CLng
    default: break;
    }
    bool ok = false;
    const QString s = m_value.toString().trimmed();
    const qint64 v = s.toLongLong(&ok);
    if (ok) return v;
    const double d = s.toDouble(&ok);
    return ok ? std::llrint(d) : 0;
}

double Field::toDouble() const
{
    if (isNull()) return 0.0;
    bool ok = false;
    const double d = m_value.toDouble(&ok);
    return ok ? d : 0.0;
}

bool Field::toBool() const
{
    if (isNull()) return false;
    return toDouble() != 0.0;  // 1 (stored), -1 (Jet's True) and any other non-zero
}

QDate Field::toDate() const
{
    if (isNull()) return {};
    if (m_value.typeId() == QMetaType::QDate) return m_value.toDate();
    if (m_value.typeId() == QMetaType::QDateTime) return m_value.toDateTime().date();
    // Cutting to ten characters drops a time of day, which the date format would otherwise reject.
    return QDate::fromString(m_value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime Field::toDateTime() const
{
    if (isNull()) return {};
    if (m_value.typeId() == QMetaType::QDateTime) return m_value.toDateTime();
    const QDate d = toDate();
    if (!d.isValid()) return {};
    const QString s = m_value.toString();
    QTime t(0, 0);
    // 19 is the length of "YYYY-MM-DD HH:MM:SS". Shorter text or an unreadable time leaves
    // midnight, so a valid date is never lost because of its time.
    if (s.size() >= 19) {
        const QTime parsed = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (parsed.isValid()) t = parsed;
    }
    return QDateTime(d, t);
}

// ---- Recordset -------------------------------------------------------------

int Recordset::columnIndex(const QString& name) const
{
    // The last dot splits table from column; a dot in first position does not count as a
    // separator.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString table = dot > 0 ? name.left(dot) : QString();
    const QString column = dot > 0 ? name.mid(dot + 1) : name;
    int firstByName = -1;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;  // alias "a.b"
        if (m_columns[i].compare(column, Qt::CaseInsensitive) != 0) continue;
        if (table.isEmpty()) return i;
        if (m_tables.value(i).compare(table, Qt::CaseInsensitive) == 0) return i;
        // A column of the right name but another table is kept as a fallback: "K.Name" still finds
        // Name when no column matches better.
        if (firstByName < 0) firstByName = i;
    }
    return firstByName;
}

bool Recordset::hasField(const QString& name) const
{
    return columnIndex(name) >= 0;
}

// The name is resolved before the row is checked, so an unknown field gives FieldMissing even on
// an empty set.
Field Recordset::field(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(ErrorKind::FieldMissing, QStringLiteral("Das Feld '%1' wurde nicht gefunden.").arg(name));
    return field(i);
}

Field Recordset::field(int index) const
{
    // This must come before the row access below, which needs a valid m_pos.
    if (eof())
        throw DbError(ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."), 0, 3021);
    if (index < 0 || index >= m_columns.size())
        throw DbError(ErrorKind::FieldMissing,
                      QStringLiteral("Das Feld Nummer %1 ist nicht vorhanden.").arg(index));
    return Field(m_rows.at(m_pos).at(index));
}

// ---- money -----------------------------------------------------------------

namespace money {

namespace {

// An amount whose cents no longer fit a 64-bit count (a typed
// "3006865892596237817172", infinity, NaN) is not counted in cents: such
// amounts are compared as they are and kept unrounded (a double holds no
// cents that large anyway).
bool inCents(double amount)
{
    // The limit stays below 2^63 (about 9.22e18), so that std::llround in cents() cannot overflow.
    return std::fabs(amount * 100.0) < 9.0e18;  // false for NaN and infinity
}

} // namespace

qint64 cents(double amount)
{
    if (!inCents(amount))
        return std::isnan(amount) ? 0 : (amount > 0 ? std::numeric_limits<qint64>::max()
                                                    : std::numeric_limits<qint64>::min());
    // amount * 100 carries the binary representation error of the amount
    // (0.285 * 100 = 28.4999999...). Rounding to 1/10000 cent first removes
    // it; then halves go away from zero (std::llround).
    const double c = std::round(amount * 100.0 * 10000.0) / 10000.0;
    // For 0.285, c is 28.5 and the result 29; -0.285 gives -29.
    return std::llround(c);
}

double round2(double amount)
{
    return inCents(amount) ? double(cents(amount)) / 100.0 : amount;
}

// Counted in cents, 0.1 + 0.2 equals 0.3 (30 each). If either amount is too large, both are
// compared as doubles, and NaN equals nothing.
bool equal(double a, double b)
{
    return inCents(a) && inCents(b) ? cents(a) == cents(b) : a == b;
}

// Uses the same cents as equal(), so the result is 0 whenever equal() is true.
int compare(double a, double b)
{
    if (!inCents(a) || !inCents(b))
        return a < b ? -1 : (a > b ? 1 : 0);
    const qint64 ca = cents(a), cb = cents(b);
    return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

} // namespace money

// ---- dates, paths, roles ---------------------------------------------------

QString toDbText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString toDbText(const QDateTime& dt)
{
    if (!dt.isValid()) return {};
    const QTime t = dt.time();
    // Midnight is written as the date alone, which Field::toDateTime reads back as midnight.
    // Milliseconds are not looked at.
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return toDbText(dt.date());
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString canonicalKey(const QString& path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    // canonicalFilePath resolves symbolic links but is empty for a file that does not exist. The
    // key of a path through a link can therefore change once the file is created, which is why
    // Workspace::createDatabase computes it afterwards.
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

QString linkRoleName(LinkRole role)
{
    switch (role) {
    case LinkRole::Central: return QStringLiteral("central");
    case LinkRole::Main: return QStringLiteral("main");
    case LinkRole::Central0: return QStringLiteral("central0");
    }
    return {};
}

// The counterpart of linkRoleName: both lists must change together. The match is case-sensitive,
// so "Main" gives nullopt.
std::optional<LinkRole> linkRoleFromName(const QString& name)
{
    if (name == QLatin1String("central")) return LinkRole::Central;
    if (name == QLatin1String("main")) return LinkRole::Main;
    if (name == QLatin1String("central0")) return LinkRole::Central0;
    return std::nullopt;
}

} // namespace kv::db
