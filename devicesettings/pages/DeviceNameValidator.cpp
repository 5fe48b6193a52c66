/*
 * Checks device names one character at a time. validate refuses any character from the refused set
 * and marks text over the length limit as Intermediate. isBlank calls a name empty when each of
 * its characters is a blank, a format character or a filler.
 */
#include "DeviceNameValidator.h"

namespace {

const QString kRefused = QStringLiteral("\\/:*?\"<>|()%");

// Letters and marks that draw nothing although they are neither blanks nor format characters.
bool isFiller(QChar ch)
{
    const ushort code = ch.unicode();
    return code == 0x034F || code == 0x115F || code == 0x1160 || code == 0x3164 || code == 0xFFA0
        || (code >= 0x180B && code <= 0x180F) || (code >= 0xFE00 && code <= 0xFE0F);
}

} // namespace

DeviceNameValidator::DeviceNameValidator(QObject* parent)
    : QValidator(parent)
{
}

QValidator::State DeviceNameValidator::validate(QString& input, int&) const
{
    // Invalid makes the field drop the edit, so a refused character never enters it, whether typed
    // or pasted.
    for (const QChar ch : input) {
        if (kRefused.contains(ch))
            return Invalid;
    }
    return input.size() > kMaxLength ? Intermediate : Acceptable;
}

bool DeviceNameValidator::isBlank(const QString& name)
{
    for (const QChar ch : name) {
        if (!ch.isSpace() && ch.category() != QChar::Other_Format && !isFiller(ch))
            return false;
    }
    // An empty name counts as blank, since the loop never runs.
    return true;
}
