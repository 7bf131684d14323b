/*
 * Writes a 44-byte RIFF/WAVE header, then a 440 Hz sine tone as 16-bit mono little-endian samples,
 * creating the file's folder first.
 */
#include "WavFile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace lvtest {

bool writeToneWav(const QString &path, int milliseconds, int sampleRate)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The product is formed in qint64 so it cannot overflow int; for example, 22050 Hz for 500 ms
    // gives 11025 samples and 22050 data bytes.
    const quint32 samples = quint32(qint64(sampleRate) * milliseconds / 1000);
    const quint32 dataBytes = samples * 2;
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk holds: 16 bytes long, PCM (1), one channel, the rate, a byte rate of two bytes
    // per sample, block align 2, 16 bits.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(sampleRate) << quint32(sampleRate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(dataBytes);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(std::lround(3000.0 * std::sin(2 * M_PI * 440.0 * i / sampleRate)));
    return out.status() == QDataStream::Ok;
}

} // namespace lvtest
