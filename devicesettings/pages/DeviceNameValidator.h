#pragma once

#include <QValidator>

// Device names: none of \ / : * ? " < > | ( ) %. A name over the length limit
// stays in the field as it is (Intermediate), so that a long name from the
// cloud can be shortened there; the page refuses to save it.
class DeviceNameValidator : public QValidator {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 32;

    explicit DeviceNameValidator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    // A name of nothing but blanks and characters that show nothing (zero-width
    // spaces, joiners, fillers) names no device.
    static bool isBlank(const QString& name);
};
