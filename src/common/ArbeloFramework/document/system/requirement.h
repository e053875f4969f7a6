#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "base/ZkCustomItemListModel.h"
#include "document/documentproperties.h"
#include "document/jsondocumenterror.h"
#include "document/system/packageorelement.h"

class RequirementPackage;
class Script;
class ScriptReport;

// What requirement packages and requirements share: plug-in type, import identifier, description,
// position in the parent package, the identifiers of the matching item on the requirements server.
class PackageOrRequirement : public PackageOrElement
{
    Q_OBJECT
    Q_PROPERTY(QString plugin READ plugin NOTIFY pluginChanged)
    Q_PROPERTY(qsizetype indexInParentPackage READ indexInParentPackage NOTIFY indexInParentPackageChanged)
    Q_PROPERTY(QString description READ description NOTIFY descriptionChanged)
    Q_PROPERTY(int visureId READ visureId NOTIFY visureIdChanged)
    Q_PROPERTY(int visureTestAttrId READ visureTestAttrId NOTIFY visureTestAttrIdChanged)
    ZK_CPP_PROPERTY(QString, plugin)
    ZK_CPP_PROPERTY(QString, importUUID)
    ZK_CPP_PROPERTY(qsizetype, indexInParentPackage)
    ZK_CPP_PROPERTY(QString, description)
    ZK_CPP_PROPERTY(int, visureId)
    ZK_CPP_PROPERTY(int, visureTestAttrId)

public:
    static const QString JSON_KEY_UUID;
    static const QString JSON_KEY_PLUGIN;
    static const QString JSON_KEY_IMPORT_UUID;
    static const QString JSON_KEY_NAME;
    static const QString JSON_KEY_PACKAGE;
    static const QString JSON_KEY_DESCRIPTION;
    static const QString JSON_KEY_DETAILED_DESCRIPTION;

    PackageOrRequirement(const QString& plugin, const QString& uuid, bool isPackage, QObject* parent);

    RequirementPackage* parentPackage() const;
    void setParentPackage(RequirementPackage* package);

    virtual QJsonObject exportToJsonObject() const;
    void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path);
    static QPair<QString, QString> getPackageAndNameFromJsonObject(const QJsonObject& json);

Q_SIGNALS:
    void parentPackageChanged();
    void forceDescriptionTextAreaVisible();

protected Q_SLOTS:
    void _onParentFullyQualifiedNameChanged();
    void _updateFullyQualifiedName();

protected:
    virtual QJsonObject _detailedDescriptionExportToJson() const;
    virtual void _initDetailedDescriptionFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors,
                                                        const QString& path);
};

// Requirement packages and requirements in their display order; each child's
// indexInParentPackage follows its position.
class RequirementPackage : public PackageOrRequirement
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* packagesAndRequirements READ packagesAndRequirements CONSTANT)

public:
    static const QString FALLBACK_NAME;
    static const QString JSON_KEY_IS_PACKAGE;

    RequirementPackage(const QString& plugin, const QString& uuid, QObject* parent);
    ~RequirementPackage() override;

    AbstractZkCustomItemListModel* packagesAndRequirements() { return &_packagesAndRequirements; }
    const ZkCustomItemListModel<PackageOrRequirement>& children() const { return _packagesAndRequirements; }

    void addPackageOrRequirement(PackageOrRequirement* child);
    // index in 0..count-1 (appending is addPackageOrRequirement).
    void insertPackageOrRequirement(PackageOrRequirement* child, qsizetype index);
    void movePackageOrRequirement(PackageOrRequirement* child, qsizetype index);
    bool removePackageOrRequirement(PackageOrRequirement* child, bool deleteIt);
    void clear();
    bool isEmpty() const { return _packagesAndRequirements.isEmpty(); }

    RequirementPackage* getPackageWithName(const QString& name) const;
    class Requirement* getRequirementWithName(const QString& name) const;

    QJsonObject exportToJsonObject() const override;
    // The subtree, flat, depth first in pre-order.
    QJsonArray exportChilrenToJsonArray() const;

Q_SIGNALS:
    void packageOrRequirementAdded(PackageOrRequirement* packageOrRequirement);
    void packageOrRequirementRemoved(PackageOrRequirement* packageOrRequirement);
    void packageOrRequirementMoved();

private:
    void _reindex(qsizetype from, qsizetype to);

    ZkCustomItemListModel<PackageOrRequirement> _packagesAndRequirements;
};

// A requirement: derivation links in both directions, linked scripts, and the push of the verdicts
// of its scripts' reports to the requirements server.
class Requirement : public PackageOrRequirement
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* derivedFrom READ derivedFrom CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* derivedInto READ derivedInto CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* scripts READ scripts CONSTANT)

public:
    static const QString FALLBACK_NAME;
    static const QString JSON_KEY_DERIVED_FROM;
    static const QString JSON_KEY_SCRIPTS;

    Requirement(const QString& plugin, const QString& uuid, QObject* parent);
    ~Requirement() override;

    AbstractZkCustomItemListModel* derivedFrom() { return &_derivedFrom; }
    AbstractZkCustomItemListModel* derivedInto() { return &_derivedInto; }
    AbstractZkCustomItemListModel* scripts() { return &_scripts; }
    QList<Requirement*> derivedFromList() const { return _derivedFrom.toList(); }
    QList<Requirement*> derivedIntoList() const { return _derivedInto.toList(); }
    QList<Script*> scriptsList() const { return _scripts.toList(); }

    void addDerivedFrom(Requirement* requirement);
    void removeDerivedFrom(Requirement* requirement);
    // Transitive; each requirement is visited once, so cycles end.
    bool isDerivedFrom(Requirement* requirement) const;
    bool isDerivedInto(Requirement* requirement) const;
    QStringList getAllDerivedInto() const;

    void addScript(Script* script);
    void removeScript(Script* script);
    bool hasScript(Script* script) const;

    QJsonObject exportToJsonObject() const override;

public Q_SLOTS:
    // A report of a linked script: each of its verdict lines about this requirement is pushed to the
    // requirements server. Public so that the requirements import can connect it too.
    void _onScriptReportAdded(ScriptReport* report);

private:
    ZkCustomItemListModel<Requirement> _derivedFrom;
    ZkCustomItemListModel<Requirement> _derivedInto;
    ZkCustomItemListModel<Script> _scripts;
};
