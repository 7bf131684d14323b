#pragma once
// Test data of a given size made by repeating a piece (a lyrics file of one
// endless line, of one word, of many short lines).
#include <QByteArray>

namespace lvtest {
inline QByteArray repeated(const QByteArray &piece, qint64 size)
{
    QByteArray out;
    out.reserve(size + piece.size());
    while (out.size() < size)
        out += piece;
    out.truncate(size);
    return out;
}
} // namespace lvtest
