/*
 * Declares a family of conflict objects that QML can display and C++ can apply. Conflict carries
 * the texts and the virtual applyConflict; one branch each covers IOs, services and replies, and
 * the argument conflicts derive from the service or reply conflict that holds their parent
 * element. The leaf classes for a differing name or value type take both sides and override the
 * edit with an update. A caller builds a conflict, sets its texts where needed, then calls
 * applyConflict with the class to change.
 */
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include "document/system/io.h"
#include "document/system/service.h"
#include "properties/ZkPropertyHelpers.h"

// A forward declaration is enough, as the class is used here through pointers alone.
class Class;

// One difference between a library class and the definition of a running agent of that class,
// with what the conflicts window shows and the edit that makes the class agree with the agent
// (applyConflict, through the document handler, so that it can be undone). Originals are elements
// of the library class (followed, never owned); divergents are copies of the agent's elements,
// owned by the conflict.
class Conflict : public QObject
{
    Q_OBJECT
    ZK_QML_PROPERTY_WITH_SIGNAL_VALUE(bool, toBeApplied)
    ZK_QML_READONLY_PROPERTY(QString, section)
    ZK_QML_READONLY_PROPERTY(QString, explanation)
    ZK_QML_READONLY_PROPERTY(QString, textFromClass)
    ZK_QML_READONLY_PROPERTY(QString, textFromAgent)
    ZK_QML_READONLY_PROPERTY(QString, parameter)

public:
    // Shared by the conflicts that set the parameter property, those on one name or value type of
    // an element present on both sides.
    static const QUrl PARAMETER_BLOCK_URL;

    explicit Conflict(QObject* parent = nullptr);

    // Gives the stored explanation, which was translated at construction and does not follow a
    // later change of language.
    virtual QString toString() const { return explanation(); }
    // No implementation looks at toBeApplied, so the caller has to filter on it. The class must
    // not be null in the overrides, which assert it.
    virtual void applyConflict(Class* systemClass);
    // An empty URL means that the conflict names no block of its own.
    Q_INVOKABLE virtual QUrl getBlockUrl() const { return {}; }

    // Set by the conflict computation.
    void settexts(const QString& fromClass, const QString& fromAgent);

protected:
    // The word and plural of an IO kind ("Input", "Inputs"...), empty for another kind.
    static QString ioKindWord(IO* io, bool plural);
    static QString valueTypeName(IOValueType::Value valueType);
};

// Its edit writes textFromAgent, so it depends on settexts having been called.
class VersionConflict : public Conflict
{
    Q_OBJECT

public:
    explicit VersionConflict(QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
};

class DescriptionConflict : public Conflict
{
    Q_OBJECT

public:
    explicit DescriptionConflict(QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
};

// An IO present on one side. Pass null for the side that lacks it: an original alone leads to a
// deletion, a divergent alone to a creation.
class IOAConflict : public Conflict
{
    Q_OBJECT
    ZK_QML_READONLY_PROPERTY(IO*, originalIO)
    ZK_QML_READONLY_PROPERTY(IO*, divergentIO)
    ZK_CPP_READONLY_PROPERTY(QJsonObject, divergentJson)

public:
    // Takes ownership of divergentIO, which must not be deleted elsewhere or given to another
    // conflict.
    IOAConflict(IO* originalIO, IO* divergentIO, const QJsonObject& divergentJson, QObject* parent = nullptr);
    ~IOAConflict() override;
    void applyConflict(Class* systemClass) override;
};

// An IO found on both sides with different value types; the class's IO takes the agent's type.
class IOAValueTypeConflict : public IOAConflict
{
    Q_OBJECT

public:
    IOAValueTypeConflict(IO* originalIO, IO* divergentIO, QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
    QUrl getBlockUrl() const override { return PARAMETER_BLOCK_URL; }
};

// A service present on one side, and the base of the argument conflicts, for which both services
// may be set.
class ServiceConflict : public Conflict
{
    Q_OBJECT
    ZK_QML_READONLY_PROPERTY(Service*, originalService)
    ZK_QML_READONLY_PROPERTY(Service*, divergentService)
    ZK_CPP_READONLY_PROPERTY(QJsonObject, divergentJson)

public:
    ServiceConflict(Service* originalService, Service* divergentService, const QJsonObject& divergentJson,
                    QObject* parent = nullptr);
    ~ServiceConflict() override;

    bool ownsDivergentService() const { return _ownsDivergentService; }
    // Pass false when something else deletes the divergent service. If several argument conflicts
    // are built on one service copy, at most one of them may keep the ownership.
    void setownsDivergentService(bool value) { _ownsDivergentService = value; }
    void applyConflict(Class* systemClass) override;

private:
    // True by default, so a conflict frees its divergent service unless told otherwise.
    bool _ownsDivergentService = true;
};

// An argument present on one side of a service. It inherits the service references and their
// ownership, and adds a divergent argument that it deletes itself.
class ServiceArgumentConflict : public ServiceConflict
{
    Q_OBJECT
    ZK_QML_READONLY_PROPERTY(ServiceArgument*, originalArgument)
    ZK_QML_READONLY_PROPERTY(ServiceArgument*, divergentArgument)

public:
    ServiceArgumentConflict(Service* originalService, ServiceArgument* originalArgument, Service* divergentService,
                            ServiceArgument* divergentArgument, const QJsonObject& divergentJson,
                            QObject* parent = nullptr);
    ~ServiceArgumentConflict() override;
    void applyConflict(Class* systemClass) override;
};

// A pair of arguments whose names differ; applying it renames the class's argument.
class ServiceArgumentNameConflict : public ServiceArgumentConflict
{
    Q_OBJECT

public:
    ServiceArgumentNameConflict(Service* originalService, ServiceArgument* originalArgument, Service* divergentService,
                                ServiceArgument* divergentArgument, QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
    QUrl getBlockUrl() const override { return PARAMETER_BLOCK_URL; }
};

// A pair of arguments whose value types differ. The name is not touched by this edit, so an
// argument differing in both needs two conflicts.
class ServiceArgumentValueTypeConflict : public ServiceArgumentConflict
{
    Q_OBJECT

public:
    ServiceArgumentValueTypeConflict(Service* originalService, ServiceArgument* originalArgument,
                                     Service* divergentService, ServiceArgument* divergentArgument,
                                     QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
    QUrl getBlockUrl() const override { return PARAMETER_BLOCK_URL; }
};

// A reply present on one side. originalParentService is the class's service in both cases, since
// it is where the reply is deleted or created.
class ReplyConflict : public Conflict
{
    Q_OBJECT
    ZK_QML_READONLY_PROPERTY(Service*, originalParentService)
    ZK_QML_READONLY_PROPERTY(Reply*, originalReply)
    ZK_QML_READONLY_PROPERTY(Reply*, divergentReply)
    ZK_CPP_READONLY_PROPERTY(QJsonObject, divergentJson)

public:
    ReplyConflict(Service* originalParentService, Reply* originalReply, Reply* divergentReply,
                  const QJsonObject& divergentJson, QObject* parent = nullptr);
    ~ReplyConflict() override;
    void applyConflict(Class* systemClass) override;
};

// An argument present on one side of a reply. The original reply must exist even when the argument
// is to be created, as it receives it.
class ReplyArgumentConflict : public ReplyConflict
{
    Q_OBJECT
    ZK_QML_READONLY_PROPERTY(ServiceArgument*, originalArgument)
    ZK_QML_READONLY_PROPERTY(ServiceArgument*, divergentArgument)

public:
    ReplyArgumentConflict(Service* originalParentService, Reply* originalReply, ServiceArgument* originalArgument,
                          Reply* divergentReply, ServiceArgument* divergentArgument, const QJsonObject& divergentJson,
                          QObject* parent = nullptr);
    ~ReplyArgumentConflict() override;
    void applyConflict(Class* systemClass) override;
};

// The reply counterpart of ServiceArgumentNameConflict, reaching its target through service and
// reply.
class ReplyArgumentNameConflict : public ReplyArgumentConflict
{
    Q_OBJECT

public:
    ReplyArgumentNameConflict(Service* originalParentService, Reply* originalReply, ServiceArgument* originalArgument,
                              Reply* divergentReply, ServiceArgument* divergentArgument, QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
    QUrl getBlockUrl() const override { return PARAMETER_BLOCK_URL; }
};

// Gives the class's reply argument the value type of the divergent one, which must therefore live
// until applyConflict.
class ReplyArgumentValueTypeConflict : public ReplyArgumentConflict
{
    Q_OBJECT

public:
    ReplyArgumentValueTypeConflict(Service* originalParentService, Reply* originalReply,
                                   ServiceArgument* originalArgument, Reply* divergentReply,
                                   ServiceArgument* divergentArgument, QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
    QUrl getBlockUrl() const override { return PARAMETER_BLOCK_URL; }
};
