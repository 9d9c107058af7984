#include "platform/OutsideValue.h"

namespace brivantor {

namespace {

bool isAsciiDigit(QChar character) {
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

bool isAsciiLetter(QChar character) {
    return (character >= QLatin1Char('a') && character <= QLatin1Char('z')) ||
           (character >= QLatin1Char('A') && character <= QLatin1Char('Z'));
}

} // namespace

bool TOutsideValue::IsSafeToken(const QString& value) {
    if (value.isEmpty() || value.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar character : value) {
        // isSpace covers the tab, the line breaks and the Unicode blanks; Other_Control every
        // C0 and C1 control; a lone surrogate would not survive the trip to UTF-8 argv.
        if (character.isSpace() || character.category() == QChar::Other_Control ||
            character.isSurrogate() || character == QLatin1Char('"'))
            return false;
    }
    return true;
}

bool TOutsideValue::IsSafeId(const QString& value) {
    if (value.isEmpty() || value.size() > 9)
        return false;
    for (const QChar character : value) {
        if (!isAsciiDigit(character))
            return false;
    }
    return true;
}

bool TOutsideValue::IsSafeExtension(const QString& value) {
    if (value.isEmpty() || value.size() > 16)
        return false;
    for (const QChar character : value) {
        if (!isAsciiLetter(character) && !isAsciiDigit(character))
            return false;
    }
    return true;
}

} // namespace brivantor
