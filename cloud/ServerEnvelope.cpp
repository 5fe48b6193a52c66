/*
 * Reads a reply's result code as a whole int: text is trimmed and read in base 10, so " 3006 "
 * gives 3006, while a number must be integral and in range, so 3006.0 gives 3006 and 1.5 gives
 * none.
 */
#include "ServerEnvelope.h"

#include <cmath>
#include <limits>

std::optional<int> ServerEnvelope::resultCode(const QJsonObject& object)
{
    const QJsonValue value = object.value(QStringLiteral("code"));
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok, 10);
        return ok ? std::optional<int>(number) : std::nullopt;
    }
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()
        || std::floor(number) != number)
        return std::nullopt;
    return int(number);
}
