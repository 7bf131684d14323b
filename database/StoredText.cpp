/*
 * Finds the first character of a text that the Windows-1252 store cannot hold and turns it into a
 * message naming the field. firstTextFault walks the text once and reports the character and its
 * index. storedTextRefusal formats that result with the character's code from codeOf. Its list
 * form stops at the first field whose stored part is refused. damagedFieldRefusal gives a fixed
 * message for a field that the damage rule rejects.
 */
#include "database/StoredText.h"
#include "database/Cp1252.h"

namespace lv {

TextFault firstTextFault(const QString &text, bool controlsAllowed)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u < 0x20) {
            // NUL, tab, CR and LF always pass; any other code below 0x20 is refused only when
            // controlsAllowed is false.
            if (controlsAllowed || u == 0 || u == '\t' || u == '\r' || u == '\n')
                continue;
            return {TextFault::ControlCharacter, QString(c), i};
        }
        // '?' is the only character stored as '?'; any other that comes out
        // as '?' has no Windows-1252 byte.
        if (u == '?' || toCp1252Char(c) != '?')
            continue;
        // A high surrogate followed by a low one is returned as both units, so the message shows
        // the whole letter; position stays at the first unit.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        return {TextFault::NoWindows1252Byte, text.mid(i, pair ? 2 : 1), i};
    }
    return {};
}

namespace {
QString codeOf(const QString &character)
{
    // A pair is joined into one code point; for example, U+0001 prints as "U+0001" because
    // rightJustified pads to four hex digits, while longer codes keep all their digits.
    const char32_t u =
        character.size() == 2 ? QChar::surrogateToUcs4(character.at(0), character.at(1)) : character.at(0).unicode();
    return QStringLiteral("U+") +
           QString::number(static_cast<uint>(u), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}
}

QString storedTextRefusal(const QString &fieldName, const QString &text, bool controlsAllowed)
{
    const TextFault fault = firstTextFault(text, controlsAllowed);
    switch (fault.kind) {
    case TextFault::None: return QString();
    case TextFault::NoWindows1252Byte:
        return QStringLiteral("%1: the letter \"%2\" (%3) cannot be stored; the database holds only the letters "
                              "of the Windows-1252 character set, and it would become \"?\". Please replace it.")
            .arg(fieldName, fault.character, codeOf(fault.character));
    case TextFault::ControlCharacter:
        return QStringLiteral("%1: the text holds a control character (%2), which cannot be stored. Please "
                              "remove it.")
            .arg(fieldName, codeOf(fault.character));
    }
    // Reached only when kind holds a value outside the three listed.
    return QString();
}

QString storedTextRefusal(const QList<NamedText> &fields)
{
    for (const NamedText &f : fields) {
        // Only the first width characters are checked, since only they are stored: with width 40,
        // a bad letter at index 45 passes. The default controlsAllowed false applies to every
        // field.
        const QString refusal = storedTextRefusal(f.label, f.width > 0 ? f.text.left(f.width) : f.text);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

QString damagedFieldRefusal(const QString &fieldName)
{
    return QStringLiteral("%1: the value cannot be stored; the entries file would be judged damaged. Nothing was "
                          "saved.")
        .arg(fieldName);
}

} // namespace lv
