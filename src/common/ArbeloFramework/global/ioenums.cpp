/*
 * Names the value types of inputs, outputs, attributes and service arguments, lists which types
 * fit which use, and converts variants between them. Enum values become text through Qt's
 * meta-object, while text becomes an enum value through a fixed table. The string lists are
 * derived from the integer lists and cached in function-local statics. convertQVariantToType picks
 * a rule by target type, then by source type, and relies on the helpers at the top for lenient
 * number parsing and for raw bytes.
 */
#include "global/ioenums.h"

#include <QByteArray>
#include <QMetaEnum>
#include <QtDebug>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <locale.h>
#include <stdlib.h>

#include "ruvidevi_internal.h"

namespace {

// Reads an optional sign and digits after leading white space and ignores the rest: "12abc" gives
// 12, "abc" and an empty text give 0, and "3000000000" gives 2147483647.
int leadingInteger(const QString& text)
{
    // What atoi gives, without its undefined behaviour on overflow: out-of-range values are
    // clamped to the range of int.
    const long long value = std::strtoll(text.toUtf8().constData(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double leadingDouble(const QString& text)
{
    // What atof gives in the C locale: a full stop before the decimals whatever the user's locale,
    // which the application object puts in force (under a decimal-comma locale atof reads "1.5"
    // as 1). Only a process out of memory has no C locale object.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray utf8 = text.toUtf8();
    // The fallback follows the locale in force, so there the decimal separator may differ.
    return cLocale ? strtod_l(utf8.constData(), nullptr, cLocale) : std::strtod(utf8.constData(), nullptr);
}

// The bytes are in the machine's own order: the 32-bit integer 1 becomes 01 00 00 00 on a
// little-endian machine. QByteArray copies them, so pointing at the by-value parameter is fine.
template <typename T>
QByteArray rawBytes(T value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The caller must have checked that there are at least sizeof(T) bytes. Copying, rather than
// casting the pointer, avoids any demand on the alignment of the array's data.
template <typename T>
T fromRawBytes(const QByteArray& bytes)
{
    T value{};
    std::memcpy(&value, bytes.constData(), sizeof(T));
    return value;
}

const QList<int>& attributeValues()
{
    static const QList<int> values = {IOValueType::BOOL, IOValueType::INTEGER, IOValueType::DOUBLE, IOValueType::STRING,
                                      IOValueType::DATA};
    return values;
}

const QList<int>& inputOrOutputValues()
{
    static const QList<int> values = {IOValueType::IMPULSION, IOValueType::BOOL,   IOValueType::INTEGER,
                                      IOValueType::DOUBLE,    IOValueType::STRING, IOValueType::DATA};
    return values;
}

const QList<int>& argumentValues()
{
    static const QList<int> values = {IOValueType::BOOL, IOValueType::INTEGER, IOValueType::DOUBLE, IOValueType::STRING,
                                      IOValueType::DATA};
    return values;
}

// Keeps the order of the values, so an index in the string list designates the same type in the
// integer list.
QStringList asStrings(const QList<int>& values)
{
    QStringList strings;
    strings.reserve(values.size());
    for (int value : values)
        strings.append(IOValueType::instance()->enumToString(value));
    return strings;
}

} // namespace

QString IOValueType::keyOf(int value)
{
    // valueToKey gives null for a number the enum does not declare, hence the test before the text
    // is built.
    const char* key = staticMetaObject.enumerator(staticMetaObject.indexOfEnumerator("Value")).valueToKey(value);
    return key ? QString::fromLatin1(key) : QStringLiteral("UNKNOWN");
}

QString IOValueType::enumToString(int value)
{
    return keyOf(value);
}

QString IOValueType::tooltipLabel(int value) const
{
    switch (value) {
    case TRIGGER:
        return QStringLiteral("trigger");
    case INTEGER:
        return QStringLiteral("integer");
    case DOUBLE:
        return QStringLiteral("double");
    case STRING:
        return QStringLiteral("string");
    case BOOL:
        return QStringLiteral("bool");
    case IMPULSION:
        return QStringLiteral("impulsion");
    case DATA:
        return QStringLiteral("data");
    // Both wildcard types end up here too.
    default:
        return QStringLiteral("unknown");
    }
}

// The comparison is exact and case-sensitive: "INTEGER" is found, "integer" gives UNKNOWN. The
// labels of tooltipLabel can therefore not be read back here, and a caller cannot tell an
// unrecognised text from the text "UNKNOWN".
IOValueType::Value IOValueType::enumFromString(const QString& text)
{
    static const std::pair<const char*, Value> names[] = {
        {"INTEGER", INTEGER},   {"DOUBLE", DOUBLE}, {"STRING", STRING},   {"BOOL", BOOL},
        {"IMPULSION", IMPULSION}, {"DATA", DATA},   {"UNKNOWN", UNKNOWN}, {"WILDCARD_SINGLE_MAPPING", WILDCARD_SINGLE_MAPPING},
        {"WILDCARD", WILDCARD}, {"TRIGGER", TRIGGER},
    };
    for (const auto& [name, value] : names) {
        if (text == QLatin1String(name))
            return value;
    }
    return UNKNOWN;
}

omb_io_value_type_t IOValueType::toC_enum(IOValueType::Value value)
{
    if (value < 0)
        return OMB_UNKNOWN_T;
    // The plain cast relies on both enums giving the same numbers to the non-negative types, so a
    // change in one must be matched in the other.
    return static_cast<omb_io_value_type_t>(value);
}

omb_io_value_type_t IOValueType::c_enumFromString(const QString& text)
{
    return toC_enum(enumFromString(text));
}

QList<int> IOValueType::typesForClassIO(IOType::Value ioType)
{
    // Any kind other than ATTRIBUTE gets the longer list, the one with IMPULSION.
    return ioType == IOType::ATTRIBUTE ? attributeValues() : inputOrOutputValues();
}

QList<int> IOValueType::typesForClassServiceArgument()
{
    return argumentValues();
}

QStringList IOValueType::typesForClassIOAsStrings(IOType::Value ioType)
{
    // Filled once, on the GUI thread.
    static QStringList attributeValuesAsString;
    static QStringList inputOrOutputValuesAsStrings;
    // A reference, so that filling the list below fills the static cache itself and not a copy.
    QStringList& strings = ioType == IOType::ATTRIBUTE ? attributeValuesAsString : inputOrOutputValuesAsStrings;
    if (strings.isEmpty())
        strings = asStrings(typesForClassIO(ioType));
    return strings;
}

QStringList IOValueType::typesForClassServiceArgumentAsStrings()
{
    static QStringList argumentValuesAsStrings;
    if (argumentValuesAsStrings.isEmpty())
        argumentValuesAsStrings = asStrings(argumentValues());
    return argumentValuesAsStrings;
}

// Failure is told through ok, which may be null, and not through the result: an invalid variant
// also comes with success, for instance for a null source converted to STRING or DATA. Conversely,
// a number that cannot be read counts as 0 and still succeeds.
QVariant IOValueType::convertQVariantToType(const QVariant& value, IOValueType::Value type, bool* ok)
{
    QVariant result;
    bool success = true;
    const int sourceType = value.isValid() ? value.typeId() : QMetaType::UnknownType;
    // A null source holds no value at all: a variant that holds a value of some type, even an empty
    // or null one (a text variant made from its type alone, which Qt counts as null), follows the
    // rule of that type.
    const bool isNull = !value.isValid();

    switch (type) {
    case INTEGER:
    case DOUBLE: {
        const bool isInteger = type == INTEGER;
        const int numberType = isInteger ? QMetaType::Int : QMetaType::Double;
        const qsizetype expectedSize = isInteger ? 4 : 8;
        if (isNull) {
            result = isInteger ? QVariant(0) : QVariant(0.0);
        } else if (sourceType == numberType) {
            result = value;
        } else if (sourceType == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            // Raw data must have exactly the size of the number: 4 bytes are read as an integer, 3
            // bytes fail, and an empty array counts as 0.
            if (bytes.size() == expectedSize)
                result = isInteger ? QVariant(fromRawBytes<qint32>(bytes)) : QVariant(fromRawBytes<double>(bytes));
            else if (bytes.isEmpty())
                result = isInteger ? QVariant(0) : QVariant(0.0);
            else {
                qWarning() << "Raw data" << value
                           << (isInteger ? "does not have proper size for integer (" : "does not have proper size for double (")
                           << bytes.size() << "bytes vs " << expectedSize << "bytes expected)";
                success = false;
            }
        } else if (sourceType == QMetaType::QString) {
            // Text goes through the lenient helpers because QVariant's own conversion refuses
            // trailing characters: "12abc" gives 12 here, where toInt would report a failure.
            result = isInteger ? QVariant(leadingInteger(value.toString())) : QVariant(leadingDouble(value.toString()));
        } else {
            bool converted = false;
            result = isInteger ? QVariant(value.toInt(&converted)) : QVariant(value.toDouble(&converted));
            // Not refused: the value counts as 0, as an unreadable text does.
            if (!converted) {
                result = isInteger ? QVariant(0) : QVariant(0.0);
                qWarning() << "Failed to convert" << value << (isInteger ? "to integer" : "to double");
            }
        }
        break;
    }
    case STRING:
        if (isNull) {
            // invalid result
        } else if (sourceType == QMetaType::QString) {
            result = value;
        } else if (sourceType == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            // Empty data leaves the result invalid, yet the conversion succeeds.
            if (!bytes.isEmpty()) {
                // The terminator is required because the text is read below as a C string: the
                // final zero guarantees that reading stops inside the array. An earlier zero stops
                // it sooner, so the bytes of "ab", a zero, "c" and a zero give "ab".
                if (bytes.back() != '\0') {
                    qWarning() << "Non NULL-terminated data is not allowed into string";
                    success = false;
                } else {
                    result = QString::fromUtf8(bytes.constData());
                }
            }
        } else {
            result = value.toString();
        }
        break;
    case BOOL:
        if (isNull) {
            result = false;
        } else if (sourceType == QMetaType::Bool) {
            result = value;
        } else if (sourceType == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            // Any non-zero byte counts as true, not just 1.
            if (bytes.size() == 1)
                result = bytes.at(0) != 0;
            else if (bytes.isEmpty())
                result = false;
            else {
                qWarning() << "Raw data" << value << "does not have proper size for bool (" << bytes.size() << "bytes vs " << 1
                           << "bytes)";
                success = false;
            }
        } else if (sourceType == QMetaType::QString) {
            const QString text = value.toString();
            // Three spellings of each word are recognised. Other text is read as an integer, so
            // "2" is true, while "tRUE" and "0.5" are false, since both give 0.
            if (text == QLatin1String("true") || text == QLatin1String("True") || text == QLatin1String("TRUE"))
                result = true;
            else if (text == QLatin1String("false") || text == QLatin1String("False") || text == QLatin1String("FALSE"))
                result = false;
            else
                result = leadingInteger(text) != 0;
        } else {
            result = value.toBool();
        }
        break;
    case DATA:
        if (isNull) {
            // invalid result
        } else if (sourceType == QMetaType::Bool) {
            // One byte, the size that the BOOL case accepts when converting back.
            result = QByteArray(1, value.toBool() ? 1 : 0);
        } else if (sourceType == QMetaType::Int) {
            // The fixed-width type keeps this at 4 bytes, which the INTEGER case expects; a double
            // likewise gives the 8 bytes that the DOUBLE case expects.
            result = rawBytes<qint32>(value.toInt());
        } else if (sourceType == QMetaType::Double) {
            result = rawBytes<double>(value.toDouble());
        } else if (sourceType == QMetaType::QString) {
            const QString text = value.toString();
            const QByteArray utf8 = text.toUtf8();
            // The library reads the text up to its first zero character: the decoded length
            // follows from that, not from the whole text.
            const qsizetype textLength = qsizetype(std::strlen(utf8.constData()));
            char* decoded = model_string_to_bytes(utf8.constData());
            if (decoded != nullptr) {
                // Two hexadecimal digits make one byte, so the 10 characters "48656c6c6f" give 5
                // bytes. The length is passed explicitly because decoded data may contain zeros.
                // QByteArray takes its own copy, so the library's buffer can be freed right after.
                result = QByteArray(decoded, textLength / 2);
                std::free(decoded);
            } else {
                qWarning() << "String" << text << "is not a valid hexadecimal-encoded string and will be encoded as raw data";
                // The text up to its first zero character, with one terminating zero byte.
                QByteArray raw(utf8.constData(), textLength);
                // With this zero, the STRING case accepts the data again: "hello", once refused as
                // hexadecimal, becomes 6 bytes and converts back to "hello".
                raw.append('\0');
                result = raw;
            }
        } else if (sourceType == QMetaType::QByteArray) {
            result = value;
        } else {
            result = value.toByteArray();
        }
        break;
    case WILDCARD:
    case WILDCARD_SINGLE_MAPPING:
        // The value keeps its own type, and a null source stays null.
        result = value;
        break;
    case IMPULSION:
    case TRIGGER:
        // These types carry no value: whatever the source, the result is invalid and the
        // conversion succeeds.
        break;
    default:
        qWarning() << "Can not convert" << value << "to" << keyOf(type);
        success = false;
        break;
    }

    // No case returns early, so ok is set on failure as well as on success.
    if (ok != nullptr)
        *ok = success;
    return result;
}
