#pragma once

#include <QHash>

#include "base/ZkCustomItemListModel.h"
#include "document/system/class.h"

// The IO of the built-in class type, with an HTML description.
class OmbClassIO : public IO
{
    Q_OBJECT
    ARBELO_QML_READONLY_PROPERTY(QString, description)

public:
    static const QString JSON_KEY_DESCRIPTION;
    static const QString JSON_KEY_DETAILEDTYPE;

    OmbClassIO(IOType::Value kind, const QString& name, IOValueType::Value valueType, QObject* parent = nullptr);

protected:
    void _customExportToJsonObject(QJsonObject& json) const override;
    void _customExportToCodeGen(QHash<QString, QString>& dict) const override;
};

// An argument of a service or reply of the built-in class type, with an HTML description.
class OmbClassServiceArgument : public ServiceArgument
{
    Q_OBJECT
    ARBELO_QML_READONLY_PROPERTY(QString, description)

public:
    static const QString JSON_KEY_DESCRIPTION;

    OmbClassServiceArgument(const QString& name, IOValueType::Value valueType, const QString& description,
                            QObject* parent = nullptr);

    void customLoadFromJson(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path) override;

protected:
    void _customExportToJsonObject(QJsonObject& json) const override;
    void _customExportToCodeGen(QHash<QString, QString>& dict) const override;
};

class OmbClassReply : public Reply
{
    Q_OBJECT

public:
    explicit OmbClassReply(const QString& name, QObject* parent = nullptr);

protected:
    ServiceArgument* _createCustomArgument(const QString& name, IOValueType::Value valueType) override;
};

class OmbClassService : public Service
{
    Q_OBJECT

public:
    explicit OmbClassService(const QString& name, QObject* parent = nullptr);

protected:
    ServiceArgument* _createCustomArgument(const QString& name, IOValueType::Value valueType) override;
    Reply* _createCustomReply(const QString& name) override;
};

// The class of the built-in class type: its inputs, outputs, attributes and services in list
// models (display order) with an index by name per kind; it owns them.
class OmbClass : public Class
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* inputs READ inputs CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* outputs READ outputs CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* attributes READ attributes CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* services READ services CONSTANT)

public:
    static const QString JSON_KEY_INPUTS;
    static const QString JSON_KEY_OUTPUTS;
    static const QString JSON_KEY_ATTRIBUTES;
    static const QString JSON_KEY_SERVICES;
    static const QString JSON_AGENT_KEY_PARAMETERS;
    static const QString JSON_AGENT_KEY_DETAILED_TYPE;
    static const QString JSON_AGENT_KEY_SPECIFICATION;

    explicit OmbClass(const QString& uuid, QObject* parent = nullptr);
    ~OmbClass() override;

    AbstractZkCustomItemListModel* inputs() { return &_inputs; }
    AbstractZkCustomItemListModel* outputs() { return &_outputs; }
    AbstractZkCustomItemListModel* attributes() { return &_attributes; }
    AbstractZkCustomItemListModel* services() { return &_services; }

    QList<DocumentSection*> getSections() override;

    QList<IO*> getInputs() const override { return _inputs.toList(); }
    QList<IO*> getOutputs() const override { return _outputs.toList(); }
    QList<IO*> getAttributes() const override { return _attributes.toList(); }
    QList<Service*> getServices() const override { return _services.toList(); }
    IO* getIO(IOType::Value kind, const QString& name) const override;
    qlonglong getIOIndex(IO* io) override;
    void removeIO(IOType::Value kind, const QString& name) override;
    IO* createIO(IOType::Value kind, const QString& name, IOValueType::Value valueType, qlonglong index) override;
    void loadIOFromJson(IOType::Value kind, const QJsonObject& json, qlonglong index, QList<JsonDocumentError>* errors,
                        const QString& path) override;
    void moveIO(IOType::Value kind, qlonglong from, qlonglong to) override;
    void updateIOName(IOType::Value kind, const QString& oldName, const QString& newName) override;
    Service* getService(const QString& name) const override;
    qlonglong getServiceIndex(Service* service) override;
    void deleteService(Service* service) override;
    Service* createService(const QString& name, const QJsonArray& arguments, qlonglong index,
                           QList<JsonDocumentError>* errors, const QString& path) override;
    void loadServiceFromJson(const QJsonObject& json, qlonglong index, QList<JsonDocumentError>* errors,
                             const QString& path) override;
    void moveService(qlonglong from, qlonglong to) override;
    void updateServiceName(const QString& oldName, const QString& newName) override;

protected:
    QJsonObject _customExportToJson() const override;
    void _customInitFromJson(const QJsonObject& definition, QList<JsonDocumentError>* errors,
                             const QString& path) override;
    void _customInitFromRuvideviDefinition(const QJsonObject& definition, bool addToLibrary,
                                           QList<JsonDocumentError>* errors, const QString& path) override;

private:
    ZkCustomItemListModel<IO>* _list(IOType::Value kind);
    QHash<QString, OmbClassIO*>* _index(IOType::Value kind);
    void _clear();
    void _loadIOsFromJson(const QJsonObject& json, const QString& key, IOType::Value kind,
                          QList<JsonDocumentError>* errors, const QString& path);
    void _loadDetailedTypesFromOmbDefinition(const QJsonObject& definition, const QString& key, IOType::Value kind,
                                             bool addToLibrary);

    ZkCustomItemListModel<IO> _inputs;
    ZkCustomItemListModel<IO> _outputs;
    ZkCustomItemListModel<IO> _attributes;
    ZkCustomItemListModel<Service> _services;
    QHash<QString, OmbClassIO*> _inputsByName;
    QHash<QString, OmbClassIO*> _outputsByName;
    QHash<QString, OmbClassIO*> _attributesByName;
    QHash<QString, OmbClassService*> _servicesByName;
};
