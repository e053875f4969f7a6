#pragma once

// Helpers shared by the library model's tests.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>
#include <QtGlobal>
#include <gtest/gtest.h>

#include "document/jsondocumenterror.h"
#include "document/system/class.h"
#include "document/system/systemview.h"

namespace LibraryModelTest {

// A new instance of the class placed on the view.
inline SystemViewClassInstance* addClassInstance(SystemView* view, Class* systemClass)
{
    SystemViewClassInstance* instance = view->createInstanceFromClass(nullptr, systemClass, false, QString(), false, QString());
    view->addInstance(instance);
    return instance;
}

inline QJsonObject object(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.object();
}

inline QJsonArray array(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

inline QStringList messages(const QList<JsonDocumentError>& errors)
{
    QStringList list;
    for (const JsonDocumentError& error : errors)
        list.append(error.message());
    return list;
}

inline std::string text(const QJsonObject& json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString();
}

inline std::string text(const QStringList& list)
{
    return list.join(QStringLiteral(" | ")).toStdString();
}

// A class type of the tests' own that keeps IOs and services in plain lists (the editor's class
// types keep them in list models; the base class only needs the lookups).
class ListClass : public Class
{
    Q_OBJECT

public:
    explicit ListClass(const QString& uuid = QStringLiteral("c0ffee00-0000-4000-8000-000000000001"))
        : Class(QStringLiteral("test_class"), uuid)
    {
    }
    ~ListClass() override
    {
        for (auto& list : _ios)
            qDeleteAll(list);
        qDeleteAll(_services);
    }

    QList<IO*> getInputs() const override { return _ios[0]; }
    QList<IO*> getOutputs() const override { return _ios[1]; }
    QList<IO*> getAttributes() const override { return _ios[2]; }
    QList<Service*> getServices() const override { return _services; }
    IO* getIO(IOType::Value type, const QString& name) const override
    {
        if (name.isEmpty() || type < IOType::INPUT || type > IOType::ATTRIBUTE)
            return nullptr;
        for (IO* io : _ios[type - 1])
            if (io->name() == name)
                return io;
        return nullptr;
    }
    Service* getService(const QString& name) const override
    {
        for (Service* service : _services)
            if (!name.isEmpty() && service->name() == name)
                return service;
        return nullptr;
    }
    IO* addIO(IOType::Value type, const QString& name, IOValueType::Value valueType)
    {
        auto* io = new IO(type, name, valueType);
        _ios[type - 1].append(io);
        return io;
    }
    Service* addService(const QString& name)
    {
        auto* service = new Service(name);
        _services.append(service);
        return service;
    }

private:
    QList<IO*> _ios[3];
    QList<Service*> _services;
};

// The log lines of one level written while it lives (on the GUI thread).
class LogLines
{
public:
    explicit LogLines(QtMsgType level)
    {
        s_level() = level;
        s_lines().clear();
        _previous = qInstallMessageHandler(&LogLines::_handler);
    }
    ~LogLines() { qInstallMessageHandler(_previous); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    QStringList lines() const { return s_lines(); }

private:
    static void _handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == s_level())
            s_lines().append(message);
    }
    static QtMsgType& s_level()
    {
        static QtMsgType level = QtWarningMsg;
        return level;
    }
    static QStringList& s_lines()
    {
        static QStringList lines;
        return lines;
    }
    QtMessageHandler _previous = nullptr;
};

} // namespace LibraryModelTest
