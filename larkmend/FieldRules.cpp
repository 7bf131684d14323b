/*
 * Checks the named fields in order: each is cut to its stored width, converted by toCp1252, and
 * tested for control characters. The first field that fails yields a message with its label and a
 * character code, and an empty string means every field passed.
 */
#include "larkmend/FieldRules.h"

#include "database/Cp1252.h"
#include "database/Records.h"

namespace lv {

QString damagedFieldMessage(const QList<NamedText> &fields)
{
    for (const NamedText &f : fields) {
        // A width of 0 or less checks the whole text. With width 40, a 50-character title has its
        // last 10 characters ignored.
        const QString kept = f.width > 0 ? f.text.left(f.width) : f.text;
        const QByteArray bytes = toCp1252(kept);
        if (!detail::holdsControlCharacters(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                            static_cast<int>(bytes.size())))
            continue;
        // the code of the character as typed
        int code = 0;
        // The code is the Unicode value of the first character that maps to a byte below 0x20
        // other than tab, CR or LF. It stays 0 if no character qualifies this way.
        for (const QChar c : kept) {
            const auto b = static_cast<unsigned char>(toCp1252Char(c));
            if (b != 0 && b < 0x20 && b != '\t' && b != '\r' && b != '\n') {
                code = c.unicode();
                break;
            }
        }
        return QStringLiteral("The %1 holds a control character (code %2), which Larkvale would take for a "
                              "damaged record.")
            .arg(f.label)
            .arg(code);
    }
    return {};
}

} // namespace lv
