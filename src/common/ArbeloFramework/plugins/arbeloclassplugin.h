#pragma once

#include <QObject>
#include <QString>
#include <QtPlugin>

class Class;
class Package;
class PackageOrRequirement;
class Requirement;
class RequirementPackage;

// A class type: creates the packages and classes of its type (its uuid) for the library.
class ArbeloClassPluginInterface
{
public:
    virtual ~ArbeloClassPluginInterface() = default;
    virtual QString uuid() const = 0;
    virtual QString name() const = 0;
    // A new package (resp. class) of this type with that uuid and no parent; the caller owns it.
    virtual Package* createPackage(const QString& uuid) = 0;
    virtual Class* createClass(const QString& uuid) = 0;
};
Q_DECLARE_INTERFACE(ArbeloClassPluginInterface, "com.ruvidevi.ArbeloClassPluginInterface/1.0")

class ArbeloClassPlugin : public QObject, public ArbeloClassPluginInterface
{
    Q_OBJECT
    Q_INTERFACES(ArbeloClassPluginInterface)

public:
    using QObject::QObject;
};

// A requirement type: creates the requirement packages and requirements of its type.
class ArbeloRequirementPluginInterface
{
public:
    virtual ~ArbeloRequirementPluginInterface() = default;
    virtual QString uuid() const = 0;
    virtual QString name() const = 0;
    virtual RequirementPackage* createPackage(const QString& uuid) = 0;
    virtual Requirement* createRequirement(const QString& uuid) = 0;
};
Q_DECLARE_INTERFACE(ArbeloRequirementPluginInterface, "com.ruvidevi.ArbeloRequirementPluginInterface/1.0")

class ArbeloRequirementPlugin : public QObject, public ArbeloRequirementPluginInterface
{
    Q_OBJECT
    Q_INTERFACES(ArbeloRequirementPluginInterface)

public:
    using QObject::QObject;
};
