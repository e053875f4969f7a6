#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "enums/ZkAbstractQmlEnumClass.h"

// The six levels of the agent-network library's logs, for QML.
class LogTWrapper : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        LogTWrapper_OMB_LOG_TRACE = 0,
        LogTWrapper_OMB_LOG_DEBUG = 1,
        LogTWrapper_OMB_LOG_INFO = 2,
        LogTWrapper_OMB_LOG_WARN = 3,
        LogTWrapper_OMB_LOG_ERROR = 4,
        LogTWrapper_OMB_LOG_FATAL = 5,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(LogTWrapper)

public:
    // "TRACE", "DEBUG", "INFO", "WARNING", "ERROR", "FATAL"; empty for any other value.
    QString enumToString(int value) override;
    // The level of a word of a log line: exact, case-sensitive; any other word is INFO.
    static Value enumFromString(const QString& word);

public Q_SLOTS:
    static QList<LogTWrapper::Value> allValues() { return zkQmlEnumAllValues<LogTWrapper>(); }
};

// One log record shown by QML (owned by the program, never by QML).
class AbstractLog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime dateTime READ dateTime NOTIFY dateTimeChanged)
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    Q_PROPERTY(int typeAsInt READ typeAsInt NOTIFY typeAsIntChanged)
    Q_PROPERTY(QString typeAsString READ typeAsString NOTIFY typeAsStringChanged)

public:
    explicit AbstractLog(QObject* parent = nullptr);
    AbstractLog(const QDateTime& dateTime, const QString& content, QObject* parent = nullptr);

    QDateTime dateTime() const { return _dateTime; }
    QString content() const { return _content; }

public Q_SLOTS:
    virtual int typeAsInt() const = 0;
    virtual QString typeAsString() const = 0;

Q_SIGNALS:
    void dateTimeChanged();
    void contentChanged();
    void typeAsIntChanged();
    void typeAsStringChanged();

private:
    QDateTime _dateTime;
    QString _content;
};

// A log line of an agent: its level besides date and text.
class Log : public AbstractLog
{
    Q_OBJECT
    Q_PROPERTY(LogTWrapper::Value type READ type NOTIFY typeChanged)

public:
    Log(const QDateTime& dateTime, LogTWrapper::Value type, const QString& content, QObject* parent = nullptr);

    LogTWrapper::Value type() const { return _type; }
    int typeAsInt() const override { return _type; }
    QString typeAsString() const override;

Q_SIGNALS:
    void typeChanged();

private:
    LogTWrapper::Value _type;
};
