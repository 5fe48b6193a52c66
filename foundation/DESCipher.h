#pragma once

#include <QObject>
#include <QString>

#include <string>

// Single DES in ECB mode under an 8-character key, cipher bytes as Base64.
// A tail shorter than 8 bytes is padded with bytes of value 8 - tail length;
// a text whose length is a multiple of 8 gets no padding block.
class DESCipher : public QObject {
    Q_OBJECT
public:
    explicit DESCipher(QObject* parent = nullptr);

    // Always true; an empty text leaves out unchanged.
    static bool Encrypt(const QString& text, const QString& key, QString* out);
    // The reverse of Encrypt: 0 with the plain text in out (an empty text
    // leaves out unchanged); -1 for a text that is no Base64 of whole blocks.
    static int Decrypt(const QString& text, const QString& key, QString* out);
};

// Standard Base64 with "=" padding and no line breaks.
std::string Base64Encode(const unsigned char* bytes, size_t length);
