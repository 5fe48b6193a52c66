/*
 * Masks secrets in log text by key in three ways. masked walks JSON bodies recursively, and
 * maskedMatches rewrites "key=value" pairs and quoted JSON members in free text. Every path ends
 * in maskedValue, which masks one value by its key. isSecretKey decides case-insensitively by key
 * name, and keyAlternatives gives the regexes a pattern for the same kinds of key. The signed
 * "content" string is parsed and masked as JSON when it is JSON, and as free text otherwise.
 */
#include "LogMask.h"

#include "provider/logbase/LogBase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace LogMask {

namespace {

// The text of the signed JSON body in a request signature.
const QString kSignedContent = QStringLiteral("content");

QJsonValue masked(const QJsonValue& value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QJsonValue member = it.value();
            // A string under a secret key is masked whole, and a number is first printed with no
            // decimals: {"phone":12345} masks the text "12345". An object under a secret key is
            // not masked but descended into by the last branch.
            if (isSecretKey(it.key()) && member.isString())
                it.value() = maskedValue(it.key(), member.toString());
            // Numbers under a secret key are phone numbers or ids; a numeric "code" is a result code.
            else if (isSecretKey(it.key()) && member.isDouble() && it.key() != QLatin1String("code"))
                it.value() = maskedValue(it.key(), QString::number(member.toDouble(), 'f', 0));
            else if (it.key() == kSignedContent && member.isString())
                it.value() = maskedValue(it.key(), member.toString());
            else
                it.value() = masked(member);
        }
        return object;
    }
    // Array elements have no key, so each is only recursed into: a bare string in an array is
    // never masked.
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = masked(*it);
        return array;
    }
    return value;
}

QString keyAlternatives()
{
    static const QString pattern = [] {
        QStringList words { QStringLiteral("[A-Za-z_]*[Tt]oken"), QStringLiteral("[A-Za-z_]*[Ss]ecret"),
            QStringLiteral("[A-Za-z_]*[Pp]assword"), QStringLiteral("phone"), QStringLiteral("phoneNumber"),
            QStringLiteral("mobile"), QStringLiteral("userId"), QStringLiteral("user_id"), QStringLiteral("userid"),
            QStringLiteral("account"), QStringLiteral("viNumber"), QStringLiteral("code"), QStringLiteral("verifyCode"),
            QStringLiteral("smsCode") };
        return words.join(QLatin1Char('|'));
    }();
    return pattern;
}

// Each match's third group (a value) masked by its second (the key).
QString maskedMatches(const QString& text, const QRegularExpression& pattern)
{
    // Text between matches, including the prefix in group 1, is copied unchanged and only the
    // value span is replaced. For example, "x=1&phone=12345" keeps "x=1&phone=" and puts
    // maskedValue("phone", "12345") in place of "12345".
    QString result;
    int last = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += text.mid(last, m.capturedStart(3) - last) + maskedValue(m.captured(2), m.captured(3));
        last = m.capturedEnd(3);
    }
    return result + text.mid(last);
}

} // namespace

// The key is lower-cased, so "PhoneNumber" hits the exact set, and "refreshToken" counts by its
// "token" ending while "tokenType" does not.
bool isSecretKey(const QString& key)
{
    static const QSet<QString> exact { QStringLiteral("phone"), QStringLiteral("phonenumber"), QStringLiteral("mobile"),
        QStringLiteral("userid"), QStringLiteral("user_id"), QStringLiteral("account"), QStringLiteral("vinumber"),
        QStringLiteral("code"), QStringLiteral("verifycode"), QStringLiteral("smscode"), QStringLiteral("pwd") };
    const QString lower = key.toLower();
    return exact.contains(lower) || lower.endsWith(QLatin1String("token")) || lower.contains(QLatin1String("secret"))
        || lower.contains(QLatin1String("password"));
}

QString maskedValue(const QString& key, const QString& value)
{
    if (key == kSignedContent) {
        const QJsonDocument doc = QJsonDocument::fromJson(value.toUtf8());
        if (doc.isObject() || doc.isArray())
            return maskedReply(value.toUtf8());
        return maskedText(value);
    }
    if (!isSecretKey(key))
        return value;
    // A user id may be the encrypted phone number; no part of it is shown.
    const QString lower = key.toLower();
    // Compared lower-cased, so "UserId" also gets the fixed "***", which hides even the length; an
    // empty id stays empty.
    if (lower == QLatin1String("userid") || lower == QLatin1String("user_id"))
        return value.isEmpty() ? value : QStringLiteral("***");
    return Base::MaskSecret(value);
}

QString maskedParams(const QMap<QString, QVariant>& params)
{
    QStringList pairs;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        pairs << it.key() + QLatin1Char('=') + maskedValue(it.key(), it.value().toString());
    return pairs.join(QLatin1Char('&'));
}

QString maskedReply(const QByteArray& body)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Only the size is shown, so unparsed text never reaches the log.
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("<%1 bytes, not JSON>").arg(body.size());
    const QJsonValue value = masked(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
    const QJsonDocument out = value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
    return QString::fromUtf8(out.toJson(QJsonDocument::Compact));
}

QString maskedUrl(const QString& url)
{
    const int query = url.indexOf(QLatin1Char('?'));
    return query < 0 ? url : url.left(query) + QStringLiteral("?***");
}

QString maskedText(const QString& text)
{
    // Group 1 needs the key at the start or after '?', '&', ';' or whitespace, so "myphone=1" is
    // not taken for "phone". The value runs to the next '&', '#' or whitespace.
    static const QRegularExpression pair(QStringLiteral("(^|[?&;\\s])(%1)=([^&#\\s]*)").arg(keyAlternatives()),
        QRegularExpression::CaseInsensitiveOption);
    // The empty first group keeps key and value in groups 2 and 3 as in the pair pattern, so
    // maskedMatches serves both. The value allows backslash escapes, so an escaped quote does not
    // end it.
    static const QRegularExpression member(
        QStringLiteral("()\"(%1)\"\\s*:\\s*\"((?:[^\"\\\\]|\\\\.)*)\"").arg(keyAlternatives()),
        QRegularExpression::CaseInsensitiveOption);
    return maskedMatches(maskedMatches(text, pair), member);
}

} // namespace LogMask
