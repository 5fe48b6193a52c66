#include "DESCipher.h"

// The single-block DES calls are the documented low-level interface; the EVP
// route needs OpenSSL 3's legacy provider loaded, which a client cannot rely on.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <QByteArray>

#include <cstring>

DESCipher::DESCipher(QObject* parent)
    : QObject(parent)
{
}

bool DESCipher::Encrypt(const QString& text, const QString& key, QString* out)
{
    if (text.isEmpty() || !out)
        return true;

    DES_cblock keyBlock {};
    const QByteArray keyBytes = key.toLatin1();
    std::memcpy(keyBlock, keyBytes.constData(), size_t(qMin(keyBytes.size(), 8)));
    DES_key_schedule schedule;
    DES_set_key_unchecked(&keyBlock, &schedule);

    const QByteArray plain = text.toLatin1();
    const int n = plain.size();
    std::string cipher;
    cipher.reserve(size_t(n + 8));
    auto encipher = [&](const unsigned char* block) {
        DES_cblock input;
        DES_cblock output;
        std::memcpy(input, block, 8);
        DES_ecb_encrypt(&input, &output, &schedule, DES_ENCRYPT);
        cipher.append(reinterpret_cast<const char*>(output), 8);
    };

    const auto* bytes = reinterpret_cast<const unsigned char*>(plain.constData());
    for (int i = 0; i + 8 <= n; i += 8)
        encipher(bytes + i);
    const int tail = n % 8;
    if (tail != 0) {
        unsigned char last[8];
        std::memset(last, 8 - tail, sizeof(last));
        std::memcpy(last, bytes + n - tail, size_t(tail));
        encipher(last);
    }

    *out = QString::fromLatin1(
        Base64Encode(reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()).c_str());
    return true;
}

std::string Base64Encode(const unsigned char* bytes, size_t length)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string result;
    result.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned value = unsigned(bytes[i]) << 16 | unsigned(bytes[i + 1]) << 8 | bytes[i + 2];
        result += kAlphabet[value >> 18 & 63];
        result += kAlphabet[value >> 12 & 63];
        result += kAlphabet[value >> 6 & 63];
        result += kAlphabet[value & 63];
    }
    const size_t rest = length - i;
    if (rest > 0) {
        const unsigned value = unsigned(bytes[i]) << 16 | (rest == 2 ? unsigned(bytes[i + 1]) << 8 : 0u);
        result += kAlphabet[value >> 18 & 63];
        result += kAlphabet[value >> 12 & 63];
        result += rest == 2 ? kAlphabet[value >> 6 & 63] : '=';
        result += '=';
    }
    return result;
}
