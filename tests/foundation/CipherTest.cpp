/*
 * Checks the DES helpers against fixed vectors and against their own round trip. Encrypt turns
 * text and a key into base64 cipher text, Decrypt reverses it, and Base64Encode is tested on its
 * own. The tests pin the block rules: ECB mode, keys cut or zero-filled to eight bytes, a short
 * last block padded with its missing length, and no extra block when the text already fills whole
 * blocks. Failures show in the return value and leave the output string as it was.
 */
#include "foundation/DESCipher.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// A failed Encrypt counts as a test failure, but this still returns whatever the output holds, so
// the caller's comparisons still run.
QString encrypt(const QString& text, const QString& key)
{
    QString out;
    EXPECT_TRUE(DESCipher::Encrypt(text, key, &out));
    return out;
}

// Raw cipher bytes, so tests can compare blocks and lengths instead of base64 text.
QByteArray cipherBytes(const QString& text, const QString& key)
{
    return QByteArray::fromBase64(encrypt(text, key).toLatin1());
}

} // namespace

TEST(DESCipher, MatchesPublishedSingleBlockVector)
{
    // FIPS test vector: key 0123456789ABCDEF, "Now is t" -> 3FA40E8A984D4815.
    const QString key = QString::fromLatin1(QByteArray::fromHex("0123456789ABCDEF"));
    EXPECT_EQ(cipherBytes("Now is t", key).toHex(), QByteArray("3fa40e8a984d4815"));
    EXPECT_EQ(encrypt("Now is t", key), "P6QOiphNSBU=");
}

TEST(DESCipher, ShortTailIsPaddedWithItsMissingLength)
{
    // Checked with an independent DES implementation.
    EXPECT_EQ(encrypt("13800000000", "k3y!Pass"), "fIWPka8K390kntbVuL7BfQ==");
    // The second block is the last three characters followed by five bytes of value 5.
    const QString padded = QString::fromLatin1("13800000000\x05\x05\x05\x05\x05");
    // The padded text is 16 characters, two whole blocks. By the block-length rule, whole blocks
    // get no further block, so equal output shows the 11-character text was padded with exactly
    // these five bytes.
    EXPECT_EQ(encrypt("13800000000", "k3y!Pass"), encrypt(padded, "k3y!Pass"));
}

TEST(DESCipher, LengthsOfCipherText)
{
    struct Case {
        const char* text;
        int cipherBytes;
        int base64Chars;
        const char* base64Tail;
    };
    // Each row traces a length through padding and base64. 1 byte pads to 8, and 8 bytes give 12
    // characters ending in one "=". 11 bytes pad to 16, giving 24 characters with "==". 17 bytes
    // pad to 24, a multiple of 3, so there is no "=".
    const Case cases[] = {
        { "a", 8, 12, "=" },
        { "12345678", 8, 12, "=" },
        { "12345678901", 16, 24, "==" },
        { "1234567890123456", 16, 24, "==" },
        { "12345678901234567", 24, 32, "" },
    };
    for (const Case& c : cases) {
        const QString out = encrypt(c.text, "key12345");
        EXPECT_EQ(QByteArray::fromBase64(out.toLatin1()).size(), c.cipherBytes) << c.text;
        EXPECT_EQ(out.size(), c.base64Chars) << c.text;
        EXPECT_TRUE(out.endsWith(c.base64Tail)) << c.text;
        // Rules out one "=" too many, which endsWith alone would accept.
        EXPECT_FALSE(out.endsWith(QString(c.base64Tail) + "=")) << c.text;
    }
}

TEST(DESCipher, BlockLengthTextGetsNoPaddingBlock)
{
    const QByteArray two = cipherBytes("1234567812345678", "key12345");
    ASSERT_EQ(two.size(), 16);
    // ECB: equal plain blocks give equal cipher blocks.
    EXPECT_EQ(two.left(8), two.mid(8));
    EXPECT_EQ(two.left(8), cipherBytes("12345678", "key12345"));
}

TEST(DESCipher, KeyIsCutOrZeroFilledToEightBytes)
{
    EXPECT_EQ(encrypt("user-id-1", "abcd"), encrypt("user-id-1", QString::fromLatin1("abcd\0\0\0\0", 8)));
    EXPECT_EQ(encrypt("user-id-1", "abcdefghij"), encrypt("user-id-1", "abcdefgh"));
    EXPECT_NE(encrypt("user-id-1", "abcdefgh"), encrypt("user-id-1", "abcdefgX"));
}

TEST(DESCipher, EmptyTextLeavesOutputUnchanged)
{
    QString out = "previous";
    EXPECT_TRUE(DESCipher::Encrypt(QString(), "key12345", &out));
    EXPECT_EQ(out, "previous");
}

TEST(Base64Encode, FollowsTheStandardAlphabetAndPadding)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    // RFC 4648 test vectors.
    const Case cases[] = { { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" }, { "foob", "Zm9vYg==" },
        { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" }, { "\xfb\xff", "+/8=" } };
    for (const Case& c : cases) {
        const std::string input(c.input);
        EXPECT_EQ(Base64Encode(reinterpret_cast<const unsigned char*>(input.data()), input.size()), c.expected);
    }
}

TEST(DESCipher, DecryptReversesEncrypt)
{
    const char* const texts[] = { "a", "13800000000", "12345678", "1234567890123456", "user@example.com" };
    // The 3-character key is zero-filled and the 17-character one is cut, so the round trip covers
    // both key rules.
    for (const char* key : { "k3y!Pass", "abc", "a much longer key" }) {
        for (const char* text : texts) {
            QString plain = "old";
            EXPECT_EQ(DESCipher::Decrypt(encrypt(text, key), key, &plain), 0) << text;
            EXPECT_EQ(plain, QString(text)) << text << " under " << key;
        }
    }
    QString other;
    // A wrong key is not reported: Decrypt still returns 0 and only the text differs.
    ASSERT_EQ(DESCipher::Decrypt(encrypt("13800000000", "k3y!Pass"), "k3y!Pasz", &other), 0);
    EXPECT_NE(other, "13800000000") << "another key gives another text";
}

TEST(DESCipher, DecryptRefusesWhatEncryptCannotHaveMade)
{
    // An invalid character, four characters that decode to three bytes, and the vector's cipher
    // text with a ninth byte: none of them fits the 8-byte blocks.
    const char* const bad[] = { "not base64!", "QUJD", "P6QOiphNSBUA" };
    for (const char* text : bad) {
        QString out = "kept";
        EXPECT_EQ(DESCipher::Decrypt(text, "key12345", &out), -1) << text;
        EXPECT_EQ(out, "kept") << text;
    }
    QString out = "kept";
    // Empty input counts as success with nothing to decrypt, unlike the malformed inputs above.
    EXPECT_EQ(DESCipher::Decrypt("", "key12345", &out), 0);
    EXPECT_EQ(out, "kept");
}
