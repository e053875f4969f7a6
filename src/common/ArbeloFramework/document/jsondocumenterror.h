#pragma once

#include <QList>
#include <QString>

// One problem met while reading a document: the whole message, which starts with the JSON path of
// the value concerned ("library.classes[3].className must be a string"). Readers append one per
// problem to the list their caller passes down, and go on with a fallback value.
class JsonDocumentError
{
public:
    JsonDocumentError() = default;
    explicit JsonDocumentError(const QString& message)
        : _message(message)
    {
    }

    QString message() const { return _message; }
    bool operator==(const JsonDocumentError& other) const { return _message == other._message; }

private:
    QString _message;
};

// JSON paths: "path.key" for a member of an object, "path[index]" for an element of an array.
namespace JsonPath {
inline QString key(const QString& path, const QString& key)
{
    return QStringLiteral("%1.%2").arg(path, key);
}

inline QString index(const QString& path, qsizetype index)
{
    return QStringLiteral("%1[%2]").arg(path).arg(index);
}

// Appends one error when the list exists. Callers build the message only when errors is not null.
inline void report(QList<JsonDocumentError>* errors, const QString& message)
{
    if (errors)
        errors->append(JsonDocumentError(message));
}
} // namespace JsonPath

// The messages shared by several readers (%1 is the path of the value).
namespace JsonMessages {
inline constexpr const char* MUST_BE_AN_OBJECT = "%1 must be an object";
inline constexpr const char* MUST_BE_AN_ARRAY = "%1 must be an array";
inline constexpr const char* MUST_BE_A_STRING = "%1 must be a string";
inline constexpr const char* CAN_NOT_BE_EMPTY = "%1 can not be empty";
inline constexpr const char* FORBIDDEN_CHARACTERS = "%1 contains forbidden characters. Value '%2' is replaced by '%3'";
inline constexpr const char* NO_NAME = "%1 does not have a name. Its name is set to '%2'";
inline constexpr const char* ILLFORMED = "%1 is illformed. Value '%2' is replaced by '%3'";
inline constexpr const char* EMPTY_OBJECT = "%1 must not be an empty object";
} // namespace JsonMessages
