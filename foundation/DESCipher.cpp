/*
 * Encrypts text with single DES in ECB mode plus Base64, and reverses it. Both directions build
 * the key schedule the same way and treat the text as Latin-1 bytes. Each 8-byte block is handled
 * on its own, so equal plaintext blocks give equal cipher blocks. Encrypt pads only a short final
 * block, filling it with copies of the shortfall, and Decrypt strips that padding when the last
 * bytes match it. Base64Encode is the encoder Encrypt uses; Decrypt decodes with Qt.
 */
#include "DESCipher.h"

// The single-block DES calls are the documented low-level interface; the EVP
// route needs OpenSSL 3's legacy provider loaded, which a client cannot rely on.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <QByteArray>

#include <cstring>

namespace {

// The key text's first 8 Latin-1 bytes, zero-filled; parity bits are left as they are.
DES_key_schedule keySchedule(const QString& key)
{
    // Zero-initialised, so a 5-byte key leaves the block's last 3 bytes at 0, and a longer key
    // contributes only its first 8 bytes.
    DES_cblock keyBlock {};
    const QByteArray keyBytes = key.toLatin1();
    std::memcpy(keyBlock, keyBytes.constData(), size_t(qMin(keyBytes.size(), 8)));
    DES_key_schedule schedule;
    // The unchecked call takes the 8 bytes as they are, without the parity check that
    // DES_set_key_checked applies.
    DES_set_key_unchecked(&keyBlock, &schedule);
    return schedule;
}

} // namespace

DESCipher::DESCipher(QObject* parent)
    : QObject(parent)
{
}

bool DESCipher::Encrypt(const QString& text, const QString& key, QString* out)
{
    if (text.isEmpty() || !out)
        return true;

    DES_key_schedule schedule = keySchedule(key);

    const QByteArray plain = text.toLatin1();
    const int n = plain.size();
    std::string cipher;
    // Room for all whole blocks plus one padded block.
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
    // Example: 11 bytes give one full block and a tail of 3. The last block is those 3 bytes
    // followed by five bytes of value 5, so 16 cipher bytes and 24 Base64 characters come out.
    const int tail = n % 8;
    if (tail != 0) {
        unsigned char last[8];
        // The block is filled with the pad value first, then the tail is copied over its front.
        std::memset(last, 8 - tail, sizeof(last));
        std::memcpy(last, bytes + n - tail, size_t(tail));
        encipher(last);
    }

    *out = QString::fromLatin1(
        Base64Encode(reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()).c_str());
    return true;
}

int DESCipher::Decrypt(const QString& text, const QString& key, QString* out)
{
    if (text.isEmpty() || !out)
        return 0;
    // In abort mode a character outside the Base64 alphabet is a decoding error instead of being
    // skipped.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& cipher = decoded.decoded;
    // ECB decryption needs whole 8-byte blocks, and an empty decode is refused as well.
    if (!decoded || cipher.isEmpty() || cipher.size() % 8 != 0)
        return -1;
    DES_key_schedule schedule = keySchedule(key);
    QByteArray plain;
    plain.reserve(cipher.size());
    for (int i = 0; i < cipher.size(); i += 8) {
        DES_cblock input;
        DES_cblock output;
        std::memcpy(input, cipher.constData() + i, 8);
        DES_ecb_encrypt(&input, &output, &schedule, DES_DECRYPT);
        plain.append(reinterpret_cast<const char*>(output), 8);
    }
    // A short last block was filled with bytes of its shortfall (1 to 7).
    const int pad = static_cast<unsigned char>(plain.back());
    // Padding is removed only when every pad byte agrees: a last block ending in five bytes of 05
    // loses those five. A last byte of 0 or above 7 leaves the text whole.
    if (pad >= 1 && pad <= 7 && plain.endsWith(QByteArray(pad, char(pad))))
        plain.chop(pad);
    *out = QString::fromLatin1(plain);
    return 0;
}

std::string Base64Encode(const unsigned char* bytes, size_t length)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string result;
    // Every 3 input bytes become 4 characters and a partial group rounds up, so 16 bytes reserve
    // 24.
    result.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    // Each full group packs three bytes into 24 bits and emits four 6-bit indexes, high bits
    // first.
    for (; i + 3 <= length; i += 3) {
        const unsigned value = unsigned(bytes[i]) << 16 | unsigned(bytes[i + 1]) << 8 | bytes[i + 2];
        result += kAlphabet[value >> 18 & 63];
        result += kAlphabet[value >> 12 & 63];
        result += kAlphabet[value >> 6 & 63];
        result += kAlphabet[value & 63];
    }
    const size_t rest = length - i;
    if (rest > 0) {
        // A tail of 1 or 2 bytes is zero-extended. For example, the bytes 0x4D 0x61 give the
        // indexes 19, 22 and 4 and then one '=', which is "TWE=".
        const unsigned value = unsigned(bytes[i]) << 16 | (rest == 2 ? unsigned(bytes[i + 1]) << 8 : 0u);
        result += kAlphabet[value >> 18 & 63];
        result += kAlphabet[value >> 12 & 63];
        result += rest == 2 ? kAlphabet[value >> 6 & 63] : '=';
        result += '=';
    }
    return result;
}
