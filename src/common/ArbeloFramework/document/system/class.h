#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include "document/system/boundviews.h"
#include "document/system/io.h"
#include "document/system/packageorelement.h"
#include "document/system/service.h"

class SystemViewClassInstance;

class Conflict;

// An agent class of the library: a leaf of the package tree describing what agents of that class
// look like. Class keeps no IOs and no services itself: its IO and service operations are virtual
// and empty, and the class types of class plug-ins implement them.
class Class : public PackageOrClass
{
    Q_OBJECT
    ARBELO_QML_READONLY_PROPERTY(QString, defaultInstanceName)
    ARBELO_QML_READONLY_PROPERTY(bool, instanceCanHaveChildren)
    ARBELO_QML_READONLY_PROPERTY(bool, instanceIsAgentByDefault)
    ARBELO_QML_READONLY_PROPERTY(bool, instanceCanChangeIsAgent)
    ARBELO_QML_READONLY_PROPERTY(bool, instanceHasTriggers)

public:
    static const QString FALLBACK_NAME;
    static const SystemDocumentIcon::Value DEFAULT_ICON = SystemDocumentIcon::ICON_CLASS;

    Class(const QString& plugin, const QString& uuid, QObject* parent = nullptr);
    ~Class() override;

    bool instanceIsPureAgent() const { return instanceIsAgentByDefault() && !instanceCanChangeIsAgent(); }

    // Free names: cleaned, not used by another IO of the kind (resp. another service); previousName
    // (the current name of the element being renamed) may be kept. A wish that is empty or cleans to
    // nothing starts from the kind's default name.
    QString generateValidIOName(IOType::Value type, const QString& wishedName) const;
    QString generateValidIONameFromPreviousName(IOType::Value type, const QString& previousName,
                                                const QString& wishedName) const;
    QString generateValidServiceName(const QString& wishedName) const;
    QString generateValidServiceNameFromPreviousName(const QString& previousName, const QString& wishedName) const;

    QJsonObject exportToJsonObject() const override;
    void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path) override;

    // Fills the class from the "definition" object of an agent's definition JSON.
    void initFromRuvideviDefinition(const QJsonObject& definition, bool flag, QList<JsonDocumentError>* errors,
                                    const QString& path);
    static QPair<QString, QString> getPackageAndClassFromRuvideviDefinition(const QJsonObject& definition);
    static QPair<QString, QString> getPackageAndClassFromJsonObject(const QJsonObject& json);

    // The differences between this class and a class built from a running agent's definition:
    // version, description, custom class conflicts, inputs, outputs, attributes, services. The caller
    // owns the list and the conflicts.
    QList<Conflict*> computeConflictsWith(Class* otherClass) const;

    // IOs and services of the class type (empty here).
    virtual QList<IO*> getInputs() const;
    virtual QList<IO*> getOutputs() const;
    virtual QList<IO*> getAttributes() const;
    virtual QList<Service*> getServices() const;
    virtual IO* getIO(IOType::Value type, const QString& name) const;
    virtual qlonglong getIOIndex(IO* io);
    virtual void removeIO(IOType::Value type, const QString& name);
    virtual IO* createIO(IOType::Value type, const QString& name, IOValueType::Value valueType, qlonglong index);
    virtual void loadIOFromJson(IOType::Value type, const QJsonObject& json, qlonglong index,
                                QList<JsonDocumentError>* errors, const QString& path);
    virtual void moveIO(IOType::Value type, qlonglong from, qlonglong to);
    virtual void updateIOName(IOType::Value type, const QString& oldName, const QString& newName);
    virtual void applyUndoRedoCommandsBeforeUpdatingIOValueType(IO* io, IOValueType::Value valueType);
    virtual void applyUndoRedoCommandsAfterUpdatingIOValueType(IO* io, IOValueType::Value valueType);
    virtual bool hasUndoRedoCommandsWhenUpdatingIOValueType() const;
    virtual Service* getService(const QString& name) const;
    virtual qlonglong getServiceIndex(Service* service);
    virtual void deleteService(Service* service);
    virtual Service* createService(const QString& name, const QJsonArray& arguments, qlonglong index,
                                   QList<JsonDocumentError>* errors, const QString& path);
    virtual void loadServiceFromJson(const QJsonObject& json, qlonglong index, QList<JsonDocumentError>* errors,
                                     const QString& path);
    virtual void moveService(qlonglong from, qlonglong to);
    virtual void updateServiceName(const QString& oldName, const QString& newName);

    // The IOs of one kind through the three getters.
    QList<IO*> getIOs(IOType::Value type) const;

    // The class's instances in system views (SystemViewClassInstance::setclassObject): told of its
    // colour, icon and conflict recomputations and of its end (see BoundViews).
    void _bindInstance(SystemViewClassInstance* instance);
    void _unbindInstance(SystemViewClassInstance* instance);

Q_SIGNALS:
    void recomputeConflicts();

protected:
    virtual QJsonObject _customExportToJson() const;
    virtual void _customInitFromJson(const QJsonObject& definition, QList<JsonDocumentError>* errors,
                                     const QString& path);
    virtual void _customInitFromRuvideviDefinition(const QJsonObject& definition, bool flag,
                                                   QList<JsonDocumentError>* errors, const QString& path);

    // Conflict hooks of class types; each returns nothing here. They receive the other class's own
    // elements: a conflict that keeps one must copy it.
    virtual QList<Conflict*> _computeCustomClassConflicts(Class* otherClass) const;
    virtual QList<Conflict*> _computeCustomIOAConflicts(IO* thisIO, IO* otherIO) const;
    virtual QList<Conflict*> _computeCustomServiceConflicts(Service* thisClassService, Service* otherClassService) const;
    virtual QList<Conflict*> _computeCustomReplyConflicts(Service* parentService, Reply* thisClassReply,
                                                          Reply* otherClassReply) const;
    virtual QList<Conflict*> _computeCustomServiceArgumentsConflicts(Service* thisClassService,
                                                                     ServiceArgument* thisArgument,
                                                                     Service* otherClassService,
                                                                     ServiceArgument* otherArgument) const;
    virtual QList<Conflict*> _computeCustomReplyArgumentsConflicts(Service* parentService, Reply* thisClassReply,
                                                                   ServiceArgument* thisArgument,
                                                                   Reply* otherClassReply,
                                                                   ServiceArgument* otherArgument) const;

    QList<Conflict*> _computeBaseClassConflicts(Class* otherClass) const;
    QList<Conflict*> _computeIOAConflicts(IOType::Value type, Class* otherClass) const;
    QList<Conflict*> _computeServicesConflicts(Class* otherClass) const;
    QList<Conflict*> _computeServiceArgsConflicts(Service* thisClassService, Service* otherClassService) const;
    QList<Conflict*> _computeReplyArgsConflicts(Service* parentService, Reply* thisClassReply,
                                                Reply* otherClassReply) const;

    // Name, package, description (as given) and version from an agent definition.
    void _parseGenericInfoFromOmbDefinition(const QJsonObject& definition);

private:
    BoundViews<SystemViewClassInstance> _instances;
};
