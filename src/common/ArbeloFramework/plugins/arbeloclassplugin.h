#pragma once

#include <QJSEngine>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtPlugin>

class Class;
class Package;
class Requirement;
class RequirementPackage;

// A class type: creates the packages and classes of its type (its uuid) for the library and names
// the items that show them in the classes view.
// The interface has no virtual destructor: its operations come first in the table plug-ins are
// built against, and a plug-in is only ever deleted as the QObject it is.
class ArbeloClassPluginInterface
{
public:
    virtual QString uuid() const = 0;
    virtual QString name() const = 0;
    virtual QUrl getPackageViewItemUrl() const = 0;
    virtual QUrl getClassViewItemUrl() const = 0;
    // A new class (resp. package) of this type with that uuid and no parent; the caller owns it.
    virtual Class* createClass(const QString& uuid) const = 0;
    virtual Package* createPackage(const QString& uuid) const = 0;

protected:
    ~ArbeloClassPluginInterface() = default;
};
Q_DECLARE_INTERFACE(ArbeloClassPluginInterface, "com.ruvidevi.ArbeloClassPluginInterface/1.0")

class ArbeloClassPlugin : public QObject, public ArbeloClassPluginInterface
{
    Q_OBJECT
    Q_INTERFACES(ArbeloClassPluginInterface)
    Q_PROPERTY(QString uuid READ uuid CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    explicit ArbeloClassPlugin(QObject* parent = nullptr)
        : QObject(parent)
    {
        QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    }
};

// A requirement type: creates the requirements and requirement packages of its type (no virtual
// destructor either).
class ArbeloRequirementPluginInterface
{
public:
    virtual QString uuid() const = 0;
    virtual QString name() const = 0;
    virtual Requirement* createRequirement(const QString& uuid) const = 0;
    virtual RequirementPackage* createPackage(const QString& uuid) const = 0;

protected:
    ~ArbeloRequirementPluginInterface() = default;
};
Q_DECLARE_INTERFACE(ArbeloRequirementPluginInterface, "com.ruvidevi.ArbeloRequirementPluginInterface/1.0")

class ArbeloRequirementPlugin : public QObject, public ArbeloRequirementPluginInterface
{
    Q_OBJECT
    Q_INTERFACES(ArbeloRequirementPluginInterface)
    Q_PROPERTY(QString uuid READ uuid CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    explicit ArbeloRequirementPlugin(QObject* parent = nullptr)
        : QObject(parent)
    {
        QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    }
};
