/*
 * The reader holds the whole byte array and a position that each field call moves past one field
 * and its separator. text and int64 each consume exactly one field, and the narrower number
 * readers go through int64. The writer appends fields to a buffer with a comma before every field
 * but the first, and line adds CR LF.
 */
#include "database/QuotedFieldLine.h"
#include "database/Cp1252.h"

#include <limits>

namespace lv {
namespace {
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}
}

QuotedFieldReader::QuotedFieldReader(QByteArray bytes) : bytes_(std::move(bytes))
{}

bool QuotedFieldReader::atEnd() const
{
    for (qsizetype i = pos_; i < bytes_.size(); ++i)
        if (!isBlank(bytes_[i]) && !isLineEnd(bytes_[i]))
            return false;
    return true;
}

QByteArray QuotedFieldReader::field()
{
    const qsizetype n = bytes_.size();
    // Pass over blanks, and over empty lines before a field that starts a line.
    bool lineStart = pos_ == 0 || isLineEnd(bytes_[pos_ - 1]);
    for (;;) {
        while (pos_ < n && isBlank(bytes_[pos_]))
            ++pos_;
        if (lineStart && pos_ < n && isLineEnd(bytes_[pos_])) {
            ++pos_;
            continue;
        }
        break;
    }
    QByteArray value;
    if (pos_ < n && bytes_[pos_] == '"') {
        const qsizetype close = bytes_.indexOf('"', pos_ + 1);
        // Without a closing quote the field runs to the end of the bytes.
        const qsizetype end = close < 0 ? n : close;
        value = bytes_.mid(pos_ + 1, end - pos_ - 1);
        pos_ = close < 0 ? n : close + 1;
        // Anything between the closing quote and the separator is dropped.
        while (pos_ < n && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_]))
            ++pos_;
    } else {
        const qsizetype start = pos_;
        while (pos_ < n && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_]))
            ++pos_;
        value = bytes_.mid(start, pos_ - start);
        qsizetype b = 0, e = value.size();
        while (b < e && isBlank(value[b]))
            ++b;
        while (e > b && isBlank(value[e - 1]))
            --e;
        value = value.mid(b, e - b);
    }
    // Consume the separator: a comma, or one line end (CR LF counts as one).
    if (pos_ < n) {
        if (bytes_[pos_] == '\r' && pos_ + 1 < n && bytes_[pos_ + 1] == '\n')
            pos_ += 2;
        else
            ++pos_;
    }
    return value;
}

QString QuotedFieldReader::text()
{
    return fromCp1252(field());
}

qint64 QuotedFieldReader::int64()
{
    const QByteArray f = field();
    qsizetype i = 0;
    bool negative = false;
    if (i < f.size() && (f[i] == '-' || f[i] == '+'))
        negative = f[i++] == '-';
    // A bare sign or an empty field reads as 0.
    if (i == f.size())
        return 0;
    quint64 v = 0;
    for (; i < f.size(); ++i) {
        if (f[i] < '0' || f[i] > '9')
            return 0;
        v = v * 10 + static_cast<quint64>(f[i] - '0');
        // The limit is the positive maximum, so "-9223372036854775808" also reads as 0.
        if (v > quint64(std::numeric_limits<qint64>::max()))
            return 0;
    }
    return negative ? -qint64(v) : qint64(v);
}

qint32 QuotedFieldReader::int32()
{
    const qint64 v = int64();
    // Out-of-range values become 0 rather than being truncated: 40000 reads as 0 through int16 but
    // as 40000 through int32.
    return (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) ? 0 : qint32(v);
}

qint16 QuotedFieldReader::int16()
{
    const qint64 v = int64();
    return (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max()) ? 0 : qint16(v);
}

QString quotedFieldText(const QString &value)
{
    QString t = value;
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return t;
}

QuotedFieldWriter &QuotedFieldWriter::text(const QString &value)
{
    if (!first_)
        fields_ += ',';
    first_ = false;
    fields_ += '"';
    fields_ += toCp1252(quotedFieldText(value));
    fields_ += '"';
    return *this;
}

QuotedFieldWriter &QuotedFieldWriter::number(qint64 value)
{
    if (!first_)
        fields_ += ',';
    first_ = false;
    fields_ += QByteArray::number(value);
    return *this;
}

QByteArray QuotedFieldWriter::line() const
{
    // line leaves the buffer as it is, so calling it again gives the same line.
    return fields_ + "\r\n";
}
} // namespace lv
