#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "base/ZkCustomItemListModel.h"
#include "document/documentproperties.h"
#include "document/jsondocumenterror.h"
#include "global/arbeloenums.h"

class DocumentSection;
class DocumentSectionBlock;
class Package;

// Anything with a uuid, a name and a place in a tree of packages (classes, requirements, scripts
// and their packages). Names and package paths are stored cleaned; the fully qualified name is the
// package path and the name joined by "::" (the name alone at root level).
class PackageOrElement : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString uuid READ uuid NOTIFY uuidChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString package READ package NOTIFY packageChanged)
    Q_PROPERTY(QString fullyQualifiedName READ fullyQualifiedName NOTIFY fullyQualifiedNameChanged)
    Q_PROPERTY(bool isPackage READ isPackage CONSTANT)

public:
    static const QString SUB_PACKAGE_SEPARATOR;

    PackageOrElement(const QString& uuid, bool isPackage, QObject* parent);

    QString uuid() const { return _uuid; }
    QString name() const { return _name; }
    QString package() const { return _package; }
    QString fullyQualifiedName() const { return _fullyQualifiedName; }
    bool isPackage() const { return _isPackage; }

    // Store the cleaned value; emit only on change.
    void setname(const QString& name);
    void setpackage(const QString& package);
    // A new uuid for an element not yet in the library (a reader resolving a clash).
    void setuuid(const QString& uuid);

    // Number of "::" in the fully qualified name.
    int depth() const;

    static QString cleanName(const QString& name);
    // Drops empty pieces of the path and cleans the others (a piece that cleaning empties stays).
    static QString cleanPackage(const QString& package);
    static QString buildFullyQualifiedName(const QString& package, const QString& name);
    // Joins already clean parts; name must not be empty.
    static QString _buildFullyQualifiedName(const QString& package, const QString& name);
    // Both need a non-empty argument.
    static QStringList getParts(const QString& fullyQualifiedName);
    static QPair<QString, QString> getPackageAndName(const QString& fullyQualifiedName);

Q_SIGNALS:
    void uuidChanged();
    void nameChanged();
    void packageChanged();
    void fullyQualifiedNameChanged();

protected:
    // The cleaning rule of this kind of name (package-or-class names by default).
    virtual QString _cleanName(const QString& name) const;
    void _setfullyQualifiedName(const QString& fullyQualifiedName);
    // The uuid read from a file, without notification.
    void _setuuidSilently(const QString& uuid) { _uuid = uuid; }

private:
    QString _uuid;
    QString _name;
    QString _package;
    QString _fullyQualifiedName;
    const bool _isPackage;
};

// Common base of class packages and classes.
class PackageOrClass : public PackageOrElement
{
    Q_OBJECT
    Q_PROPERTY(QString plugin READ plugin NOTIFY pluginChanged)
    Q_PROPERTY(bool isRuvideviRootPackage READ isRuvideviRootPackage NOTIFY isRuvideviRootPackageChanged)
    ARBELO_QML_READONLY_PROPERTY(QString, description)
    ARBELO_QML_READONLY_PROPERTY(QString, version)
    ZK_QML_PROPERTY(SystemDocumentColor::Value, color)
    ZK_QML_PROPERTY(SystemDocumentIcon::Value, icon)
    ARBELO_QML_READONLY_PROPERTY(bool, immutable)
    ZK_QML_READONLY_PROPERTY(bool, hasRunningClassInstances)

public:
    static const SystemDocumentColor::Value DEFAULT_COLOR = SystemDocumentColor::GREY;
    static const QString JSON_KEY_UUID;
    static const QString JSON_KEY_PLUGIN;
    static const QString JSON_KEY_CLASSNAME;
    static const QString JSON_KEY_PACKAGE;
    static const QString JSON_KEY_DESCRIPTION;
    static const QString JSON_KEY_VERSION;
    static const QString JSON_KEY_COLOR;
    static const QString JSON_KEY_ICON;
    static const QString JSON_KEY_IS_PACKAGE;
    static const QString JSON_KEY_DEFINITION;
    static const QString JSON_KEY_DEFINITION_CLASS;
    static const QString JSON_KEY_DEFINITION_PACKAGE;
    static const QString JSON_KEY_DEFINITION_NAME;

    static const QUrl CLASS_EMPTY_BLOCK_URL;
    static const QUrl CLASS_DESCRIPTION_BLOCK_URL;
    static const QUrl CLASS_RICH_TEXT_AREA_BLOCK_URL;
    static const QUrl CLASS_EMPTY_BLOCK_ENTRY_URL;
    static const QUrl CLASS_DESCRIPTION_BLOCK_ENTRY_URL;

    PackageOrClass(const QString& plugin, const QString& uuid, bool isPackage, SystemDocumentIcon::Value icon,
                   QObject* parent);

    QString plugin() const { return _plugin; }

    Package* parentPackage() const;
    void setParentPackage(Package* package);

    bool isRuvideviRootPackage() const;
    bool isRuvideviPackageOrClass() const;

    void incrementRunningClassInstances();
    void decrementRunningClassInstances();
    int runningClassInstancesCount() const { return _runningClassInstancesCounter; }

    virtual QList<DocumentSection*> getSections();
    virtual QUrl getSectionBlockUrl(DocumentSectionBlock* block) const;
    virtual QUrl getSectionBlockTableOfContentsEntryUrl(DocumentSectionBlock* block) const;
    virtual QJsonObject exportToJsonObject() const;
    virtual void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path);

Q_SIGNALS:
    void pluginChanged();
    void isRuvideviRootPackageChanged();
    void parentPackageChanged();
    void willBeDestroyed();

protected Q_SLOTS:
    void _onParentFullyQualifiedNameChanged();
    void _updateFullyQualifiedName();

private:
    void _updateRunningFlag();

    const QString _plugin;
    int _runningClassInstancesCounter = 0;
};

// A class package: its sub-packages and classes in one list, in the order they were added.
class Package : public PackageOrClass
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* packagesAndClasses READ packagesAndClasses CONSTANT)

public:
    static const QString FALLBACK_NAME;
    static const SystemDocumentIcon::Value DEFAULT_ICON = SystemDocumentIcon::ICON_PACKAGE;

    Package(const QString& plugin, const QString& uuid, QObject* parent);
    Package(const QString& plugin, const QString& uuid, const QString& name, QObject* parent);
    ~Package() override;

    AbstractZkCustomItemListModel* packagesAndClasses() { return &_packagesAndClasses; }
    const ZkCustomItemListModel<PackageOrClass>& children() const { return _packagesAndClasses; }

    void addPackageOrClass(PackageOrClass* packageOrClass);
    bool removePackageOrClass(PackageOrClass* packageOrClass, bool deleteIt);
    void clear();
    bool isEmpty() const { return _packagesAndClasses.isEmpty(); }
    bool needsToBeSaved() const;

    bool isClassNameAlreadyUsed(const QString& name) const;
    bool isPackageNameAlreadyUsed(const QString& name) const;
    class Class* getClassWithName(const QString& name) const;
    Package* getPackageWithName(const QString& name) const;
    QString _fullPackagePath() const;

    QJsonObject exportToJsonObject() const override;
    void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path) override;

Q_SIGNALS:
    void packageOrClassAdded(PackageOrClass* packageOrClass);
    void packageOrClassRemoved(PackageOrClass* packageOrClass);

private:
    ZkCustomItemListModel<PackageOrClass> _packagesAndClasses;
};
