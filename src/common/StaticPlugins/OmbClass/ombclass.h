#pragma once

#include <QHash>
#include <QVariant>

#include "base/ZkCustomItemListModel.h"
#include "base/ZkEnumListModel.h"
#include "document/system/class.h"

// The constraint of a class IO in its document text ("min 5", "max 0.5", "[1,10]", "~ pattern"):
// reading checks the text against the IO's value type, writing gives back a text that reads to
// the very same value (doubles in their shortest exact form).
namespace OmbConstraint {
// The constraint of `text` for an IO of `valueType`: kind and value (NONE for an empty text), or
// false with the document error naming `path` and the part of the text at fault in `error`.
bool parse(const QString& text, IOValueType::Value valueType, IOConstraintType::Value* kind, QVariant* value,
           const QString& path, QString* error);
// A 32-bit decimal integer, or a finite decimal number (with an optional exponent); nothing else.
bool parseInteger(const QString& text, int* value);
bool parseDouble(const QString& text, double* value);
QString formatDouble(double value);
// The text of a constraint; empty for NONE, an invalid value, or a value that does not fit.
QString format(IOConstraintType::Value kind, const QVariant& value, IOValueType::Value valueType, bool forCodeGen);
// Whether a value fits the kind and the value type (MIN/MAX: int or double, RANGE: a point with
// low <= high, REGEXP: a pattern that compiles).
bool isValueValid(IOConstraintType::Value kind, const QVariant& value, IOValueType::Value valueType);
// The constraint kinds that an IO of this value type can carry.
QList<IOConstraintType::Value> possibleKinds(IOValueType::Value valueType);
} // namespace OmbConstraint

// The IO of the built-in class type, with an HTML description and a value constraint.
class OmbClassIO : public IO
{
    Q_OBJECT
    ARBELO_QML_READONLY_PROPERTY(QString, description)
    Q_PROPERTY(IOConstraintType::Value constraintType READ constraintType NOTIFY constraintTypeChanged)
    Q_PROPERTY(QVariant constraintValue READ constraintValue NOTIFY constraintValueChanged)
    Q_PROPERTY(AbstractZkEnumListModel* possibleConstraints READ possibleConstraints CONSTANT)

public:
    static const QString JSON_KEY_DESCRIPTION;
    static const QString JSON_KEY_CONSTRAINT;
    static const QString JSON_KEY_DETAILEDTYPE;

    OmbClassIO(IOType::Value kind, const QString& name, IOValueType::Value valueType, QObject* parent = nullptr);

    IOConstraintType::Value constraintType() const { return _constraintType; }
    // Switching among MIN, MAX and RANGE keeps the value; any other switch clears it.
    void setconstraintType(IOConstraintType::Value type);
    QVariant constraintValue() const { return _constraintValue; }
    // Assigns the value as it stands (signal only on a change).
    void setconstraintValue(const QVariant& value);
    AbstractZkEnumListModel* possibleConstraints() { return &_possibleConstraints; }

    // The constraint's text: the document form, or the code-generation form (ranges prefixed with
    // "range "); empty without a constraint.
    QString formatConstraint(bool forCodeGen) const;
    // The constraint as compared with an agent's: NONE while there is no value.
    IOConstraintType::Value effectiveConstraintType() const;

Q_SIGNALS:
    void constraintTypeChanged();
    void constraintValueChanged();
    // Requests to the IO's block on the class page.
    void forceDescriptionTextAreaVisible();
    void forceConstraintTextfieldVisible();
    void forceDetailedTypeEditionItemVisible();
    void forceDetailedTypeSpecificationTextAreaVisible();
    void hideIODetailedTypeEditionItem();

protected:
    void _customExportToJsonObject(QJsonObject& json) const override;
    void _customExportToCodeGen(QHash<QString, QString>& dict) const override;

private:
    // Whether `type` is the current kind, or both are among MIN, MAX and RANGE (the value carries over).
    bool _sameCategoryOfConstraintType(IOConstraintType::Value type) const;
    void _updatePossibleConstraints();

    IOConstraintType::Value _constraintType = IOConstraintType::NONE;
    QVariant _constraintValue;
    ZkEnumListModel<IOConstraintType> _possibleConstraints;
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

Q_SIGNALS:
    void forceDescriptionTextAreaVisible();

protected:
    void _customExportToJsonObject(QJsonObject& json) const override;
    void _customExportToCodeGen(QHash<QString, QString>& dict) const override;
};

class OmbClassReply : public Reply
{
    Q_OBJECT

public:
    explicit OmbClassReply(const QString& name, QObject* parent = nullptr);

Q_SIGNALS:
    void forceDescriptionTextAreaVisible();

protected:
    ServiceArgument* _createCustomArgument(const QString& name, IOValueType::Value valueType) override;
};

class OmbClassService : public Service
{
    Q_OBJECT

public:
    explicit OmbClassService(const QString& name, QObject* parent = nullptr);

Q_SIGNALS:
    void forceDescriptionTextAreaVisible();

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
    // The class page's blocks and table-of-contents entries of IOs and services.
    static const QUrl CLASS_IOA_BLOCK_URL;
    static const QUrl CLASS_SERVICE_BLOCK_URL;
    static const QUrl CLASS_IOA_BLOCK_ENTRY_URL;
    static const QUrl CLASS_SERVICE_BLOCK_ENTRY_URL;

    explicit OmbClass(const QString& uuid, QObject* parent = nullptr);
    ~OmbClass() override;

    AbstractZkCustomItemListModel* inputs() { return &_inputs; }
    AbstractZkCustomItemListModel* outputs() { return &_outputs; }
    AbstractZkCustomItemListModel* attributes() { return &_attributes; }
    AbstractZkCustomItemListModel* services() { return &_services; }

    QList<DocumentSection*> getSections() override;
    // IOs and services get this type's blocks and table-of-contents entries; other blocks those
    // of every package or class.
    QUrl getSectionBlockUrl(DocumentSectionBlock* block) const override;
    QUrl getSectionBlockTableOfContentsEntryUrl(DocumentSectionBlock* block) const override;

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
    Service* createService(const QString& name, const QJsonArray& argumentsJson, qlonglong index,
                           QList<JsonDocumentError>* errors, const QString& path) override;
    void loadServiceFromJson(const QJsonObject& json, qlonglong index, QList<JsonDocumentError>* errors,
                             const QString& path) override;
    void moveService(qlonglong from, qlonglong to) override;
    void updateServiceName(const QString& oldName, const QString& newName) override;
    // A change of an IO's value type also removes its constraint, as an undoable step.
    void applyUndoRedoCommandsAfterUpdatingIOValueType(IO* io, IOValueType::Value valueType) override;
    bool hasUndoRedoCommandsWhenUpdatingIOValueType() const override { return true; }

protected:
    QList<Conflict*> _computeCustomIOAConflicts(IO* classIO, IO* agentIO) const override;
    QList<Conflict*> _computeCustomServiceConflicts(Service* classService, Service* agentService) const override;
    QList<Conflict*> _computeCustomReplyConflicts(Service* service, Reply* classReply, Reply* agentReply) const override;
    QList<Conflict*> _computeCustomServiceArgumentsConflicts(Service* classService, ServiceArgument* classArgument,
                                                             Service* agentService,
                                                             ServiceArgument* agentArgument) const override;
    QList<Conflict*> _computeCustomReplyArgumentsConflicts(Service* service, Reply* classReply,
                                                           ServiceArgument* classArgument, Reply* agentReply,
                                                           ServiceArgument* agentArgument) const override;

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
