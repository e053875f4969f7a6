#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <cmath>

// Readers and writers shared by the timeline's JSON. The readers never fail: a missing key or a
// wrong type gives the stated default.
namespace TimelineJson {

// An integral JSON number as a signed 64-bit integer; `fallback` for anything else.
inline qint64 integer(const QJsonValue& value, qint64 fallback)
{
    if (!value.isDouble()) {
        return fallback;
    }
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2e18 || d > 9.2e18) {
        return fallback;
    }
    return qint64(d);
}

// The key's integer: `absent` when the key is missing, `wrongType` when it is no integral number.
inline qint64 integer(const QJsonObject& json, const QString& key, qint64 absent, qint64 wrongType)
{
    const auto it = json.constFind(key);
    return it == json.constEnd() ? absent : integer(*it, wrongType);
}

// A stored value read back from JSON: a string is text (Base64 decoded into lower-case
// hexadecimal text for a DATA value), a boolean a boolean, a number a double; anything else none.
inline QVariant storedValue(const QJsonValue& value, const QString& valueTypeName)
{
    if (value.isString()) {
        if (valueTypeName == QLatin1String("DATA")) {
            return QString::fromLatin1(QByteArray::fromBase64(value.toString().toLatin1()).toHex());
        }
        return value.toString();
    }
    if (value.isBool()) {
        return value.toBool();
    }
    if (value.isDouble()) {
        return value.toDouble();
    }
    return {};
}

// Bytes of hexadecimal text; characters that are no hexadecimal digit (line breaks) are skipped
// and an odd count of digits gives no bytes.
inline QByteArray bytesOfHexText(const QString& text)
{
    QByteArray digits;
    digits.reserve(text.size());
    for (QChar c : text) {
        if (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))) {
            digits.append(char(c.toLatin1()));
        }
    }
    if (digits.size() % 2 != 0) {
        return {};
    }
    return QByteArray::fromHex(digits);
}

// A value written by the type named (an `IOValueType` key): INTEGER an integer, DOUBLE a double,
// STRING text, BOOL a boolean, DATA the Base64 text of the hexadecimal value's bytes; other
// types null.
QJsonValue typedValue(const QVariant& value, const QString& valueTypeName);

// The stored value of an effect or condition whose IO is unbound: written by the stored type
// name when there is one, else as the JSON kind of the value itself, so that saving keeps it.
QJsonValue storedValueToJson(const QVariant& value, const QString& valueTypeName);

// The text of a stored value (the frames and arguments sent to agents carry text).
inline QString valueText(const QVariant& value)
{
    return value.toString();
}

} // namespace TimelineJson
