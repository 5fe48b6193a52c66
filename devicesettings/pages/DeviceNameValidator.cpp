#include "DeviceNameValidator.h"

namespace {

const QString kRefused = QStringLiteral("\\/:*?\"<>|()%");

} // namespace

DeviceNameValidator::DeviceNameValidator(QObject* parent)
    : QValidator(parent)
{
}

QValidator::State DeviceNameValidator::validate(QString& input, int&) const
{
    for (const QChar ch : input) {
        if (kRefused.contains(ch))
            return Invalid;
    }
    return input.size() > kMaxLength ? Intermediate : Acceptable;
}
