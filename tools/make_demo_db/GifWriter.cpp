#include "tools/make_demo_db/GifWriter.h"

#include "database/SafeReplace.h"

namespace demo {
namespace {
void put16(QByteArray &out, int v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Packs codes of a fixed width, least significant bit first.
class BitPacker {
public:
    explicit BitPacker(int width) : width_(width) {}
    void code(int c)
    {
        acc_ |= static_cast<quint32>(c) << bits_;
        bits_ += width_;
        while (bits_ >= 8) {
            data_ += static_cast<char>(acc_ & 0xFF);
            acc_ >>= 8;
            bits_ -= 8;
        }
    }
    QByteArray finish()
    {
        if (bits_ > 0)
            data_ += static_cast<char>(acc_ & 0xFF);
        return data_;
    }

private:
    int width_;
    quint32 acc_ = 0;
    int bits_ = 0;
    QByteArray data_;
};
}

QByteArray encodeGif(const QImage &picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QList<QRgb> colours = img.colorTable();
    const int w = img.width(), h = img.height();

    QByteArray out("GIF89a");
    put16(out, w);
    put16(out, h);
    out += static_cast<char>(0xF7); // global colour table of 256 entries
    out += '\0';                    // background colour
    out += '\0';                    // aspect ratio
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        out += static_cast<char>(qRed(c));
        out += static_cast<char>(qGreen(c));
        out += static_cast<char>(qBlue(c));
    }
    out += ',';
    put16(out, 0);
    put16(out, 0);
    put16(out, w);
    put16(out, h);
    out += '\0';

    // Minimum code size 8: clear = 256, end = 257, codes 9 bits wide. Each
    // literal after the first one of a run adds a table entry in the reader;
    // a clear code every 250 pixels keeps the table below 512 entries.
    constexpr int Clear = 256, End = 257, Run = 250;
    out += static_cast<char>(8);
    BitPacker bits(9);
    int sinceClear = Run;
    for (int y = 0; y < h; ++y) {
        const uchar *line = img.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (sinceClear == Run) {
                bits.code(Clear);
                sinceClear = 0;
            }
            bits.code(line[x]);
            ++sinceClear;
        }
    }
    bits.code(End);
    const QByteArray data = bits.finish();
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - i);
        out += static_cast<char>(n);
        out += data.mid(i, n);
    }
    out += '\0'; // end of the image data
    out += ';';  // end of the file
    return out;
}

bool saveGif(const QImage &picture, const QString &path)
{
    return lv::replaceFile(path, encodeGif(picture)).ok;
}
}
