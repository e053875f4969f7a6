/*
 * Translates log levels to and from their words, and builds the log records that QML reads. A Log
 * stores its level as an enum value and asks the shared LogTWrapper for the word each time
 * typeAsString is called.
 */
#include "logs/logstream/log.h"

#include <QJSEngine>

QString LogTWrapper::enumToString(int value)
{
    switch (value) {
    case LogTWrapper_OMB_LOG_TRACE: return QStringLiteral("TRACE");
    case LogTWrapper_OMB_LOG_DEBUG: return QStringLiteral("DEBUG");
    case LogTWrapper_OMB_LOG_INFO: return QStringLiteral("INFO");
    // The word is longer than the enumerator's WARN; enumFromString expects this same spelling.
    case LogTWrapper_OMB_LOG_WARN: return QStringLiteral("WARNING");
    case LogTWrapper_OMB_LOG_ERROR: return QStringLiteral("ERROR");
    case LogTWrapper_OMB_LOG_FATAL: return QStringLiteral("FATAL");
    default: return QString();
    }
}

LogTWrapper::Value LogTWrapper::enumFromString(const QString& word)
{
    if (word == QLatin1String("TRACE"))
        return LogTWrapper_OMB_LOG_TRACE;
    if (word == QLatin1String("DEBUG"))
        return LogTWrapper_OMB_LOG_DEBUG;
    if (word == QLatin1String("WARNING"))
        return LogTWrapper_OMB_LOG_WARN;
    if (word == QLatin1String("ERROR"))
        return LogTWrapper_OMB_LOG_ERROR;
    if (word == QLatin1String("FATAL"))
        return LogTWrapper_OMB_LOG_FATAL;
    // INFO has no test of its own, so "INFO", "warning", "WARN" and an empty word all end here.
    return LogTWrapper_OMB_LOG_INFO;
}

AbstractLog::AbstractLog(QObject* parent)
    : QObject(parent)
{
    // Without this, the QML engine could claim a record that has no parent and garbage-collect it
    // while C++ still uses it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

AbstractLog::AbstractLog(const QDateTime& dateTime, const QString& content, QObject* parent)
    : QObject(parent)
    , _dateTime(dateTime)
    , _content(content)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

Log::Log(const QDateTime& dateTime, LogTWrapper::Value type, const QString& content, QObject* parent)
    : AbstractLog(dateTime, content, parent)
    , _type(type)
{
    // The number and the word both derive from the level, so its signal is passed on to refresh
    // bindings to either.
    connect(this, &Log::typeChanged, this, &AbstractLog::typeAsIntChanged);
    connect(this, &Log::typeChanged, this, &AbstractLog::typeAsStringChanged);
}

QString Log::typeAsString() const
{
    // enumToString is not static, so it needs the shared instance; while there is none, the word
    // is empty.
    LogTWrapper* wrapper = LogTWrapper::instance();
    return wrapper ? wrapper->enumToString(_type) : QString();
}
