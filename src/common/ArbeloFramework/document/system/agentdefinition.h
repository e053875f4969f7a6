#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include "document/system/io.h"
#include "document/system/service.h"

// The editor's reading of the definition an agent announces on the network: its family, and its
// inputs, outputs, attributes and services (with replies), each kind in definition order and indexed
// by cleaned name. The reader is lenient and silent: what it cannot use is skipped. The definition
// owns its IOs and services; clear(), a new loadFrom() and the destructor delete them.
class AgentDefinition : public QObject
{
    Q_OBJECT

public:
    static const QString JSON_KEY_FAMILY;
    static const QString JSON_KEY_INPUTS;
    static const QString JSON_KEY_OUTPUTS;
    static const QString JSON_KEY_ATTRIBUTES;
    static const QString JSON_KEY_SERVICES;

    explicit AgentDefinition(QObject* parent = nullptr);
    ~AgentDefinition() override;

    void loadFrom(const QJsonObject& definition);
    void clear();

    QString family() const { return _family; }
    QList<IO*> inputs() const { return _inputs; }
    QList<IO*> outputs() const { return _outputs; }
    QList<IO*> attributes() const { return _attributes; }
    QList<Service*> services() const { return _services; }

    IO* getIO(IOType::Value kind, const QString& name) const;
    IO* getInput(const QString& name) const { return getIO(IOType::INPUT, name); }
    IO* getOutput(const QString& name) const { return getIO(IOType::OUTPUT, name); }
    IO* getAttribute(const QString& name) const { return getIO(IOType::ATTRIBUTE, name); }
    Service* getService(const QString& name) const;
    Reply* getReply(const QString& name) const;

private:
    void _setfamily(const QString& family);
    void _loadIOsFromJson(IOType::Value kind, const QJsonArray& array);
    IO* _createIO(IOType::Value kind, const QString& name, IOValueType::Value valueType);
    Service* _createService(const QString& name, const QJsonArray& arguments, const QString& description);

    QString _family;
    QList<IO*> _inputs;
    QList<IO*> _outputs;
    QList<IO*> _attributes;
    QHash<QString, IO*> _inputsByName;
    QHash<QString, IO*> _outputsByName;
    QHash<QString, IO*> _attributesByName;
    QList<Service*> _services;
    QHash<QString, Service*> _servicesByName;
};

Q_DECLARE_METATYPE(AgentDefinition*)
