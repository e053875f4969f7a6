#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include "base/ZkCustomItemListModel.h"
#include "document/system/boundviews.h"
#include "document/documentproperties.h"
#include "document/jsondocumenterror.h"
#include "document/system/documentsection.h"
#include "global/ioenums.h"

// One typed argument of a service or a reply.
class SystemViewService;

class ServiceArgument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(IOValueType::Value valueType READ valueType NOTIFY valueTypeChanged)
    // setname stores the cleaned name; emits only on change.
    ZK_CPP_CUSTOM_PROPERTY(QString, name)
    ZK_CPP_PROPERTY(IOValueType::Value, valueType)

public:
    static const QString JSON_KEY_NAME;
    static const QString JSON_KEY_TYPE;
    static const QString DEFAULT_NAME;

    ServiceArgument(const QString& name, IOValueType::Value valueType, QObject* parent = nullptr);

    static QString cleanName(const QString& name);

    QJsonObject exportToJsonObject() const;
    QHash<QString, QString> exportToCodeGen() const;

    // Reads the keys of a derived argument (none here).
    virtual void customLoadFromJson(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path);

Q_SIGNALS:
    void recomputeConflicts();

protected:
    virtual void _customExportToJsonObject(QJsonObject& json) const;
    virtual void _customExportToCodeGen(QHash<QString, QString>& dict) const;
};

// What services and replies share: a name, ordered arguments (owned) and an HTML description.
class ServiceCommon : public DocumentSectionBlock
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* arguments READ arguments CONSTANT)
    Q_PROPERTY(QString description READ description NOTIFY descriptionChanged)
    // setname stores the cleaned name; emits only on change.
    ZK_CPP_CUSTOM_PROPERTY(QString, name)
    ZK_CPP_PROPERTY(QString, description)

public:
    static const QString JSON_KEY_NAME;
    static const QString JSON_KEY_ARGUMENTS;
    static const QString JSON_KEY_DESCRIPTION;

    ServiceCommon(const QString& name, bool isReply, QObject* parent = nullptr);
    ~ServiceCommon() override;

    static QString cleanName(const QString& name);

    bool isReply() const { return _isReply; }

    AbstractZkCustomItemListModel* arguments() { return &_arguments; }
    QList<ServiceArgument*> argumentsList() const { return _arguments.toList(); }
    qsizetype argumentsCount() const { return _arguments.count(); }

    // A cleaned name that no argument uses (previousName, the current name of the argument being
    // renamed, may be kept). An empty wish, or one that cleans to nothing, starts from the default.
    QString generateValidArgumentName(const QString& wishedName) const;
    QString generateValidArgumentNameFromPreviousName(const QString& previousName, const QString& wishedName) const;

    ServiceArgument* getArgument(const QString& name) const;
    qsizetype getArgumentIndex(ServiceArgument* argument) const;

    // Null when the cleaned name is taken or empty, or for a value type an argument cannot have.
    ServiceArgument* createArgument(IOValueType::Value valueType, const QString& name, qsizetype index);
    void loadArgumentFromJson(const QJsonObject& json, qsizetype index, QList<JsonDocumentError>* errors,
                              const QString& path);
    void loadArgumentsFromJson(const QJsonArray& array, QList<JsonDocumentError>* errors, const QString& path);
    void removeArgument(ServiceArgument* argument);
    void moveArgument(qsizetype fromIndex, qsizetype toIndex);

    QJsonArray exportArgumentsToJson() const;
    virtual QJsonObject exportToJsonObject() const;
    QHash<QString, QString> exportToCodeGen() const;

Q_SIGNALS:
    void recomputeConflicts();

protected:
    virtual ServiceArgument* _createCustomArgument(const QString& name, IOValueType::Value valueType);
    // A cleaned name free in the list (see generateValidArgumentName).
    static QString _generateFreeName(const QStringList& takenNames, const QString& previousName,
                                     const QString& cleanedWish, const QString& cleanedDefault);

private:
    const bool _isReply;
    ZkCustomItemListModel<ServiceArgument> _arguments;
};

// A message that a service sends back, with its own arguments.
class Reply : public ServiceCommon
{
    Q_OBJECT

public:
    static const QString DEFAULT_NAME;

    explicit Reply(const QString& name, QObject* parent = nullptr);
};

// An operation an agent offers on the network, with its arguments and replies (owned).
class Service : public ServiceCommon
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* replies READ replies CONSTANT)

public:
    static const QString JSON_KEY_REPLIES;
    static const QString DEFAULT_NAME;

    explicit Service(const QString& name, QObject* parent = nullptr);
    ~Service() override;

    AbstractZkCustomItemListModel* replies() { return &_replies; }
    QList<Reply*> repliesList() const { return _replies.toList(); }

    QString generateValidReplyName(const QString& wishedName) const;
    QString generateValidReplyNameFromPreviousName(const QString& previousName, const QString& wishedName) const;

    Reply* getReply(const QString& name) const;
    qsizetype getReplyIndex(Reply* reply) const;

    // Null when the name cleans to nothing.
    Reply* createReply(const QString& name, const QJsonArray& arguments, qsizetype index,
                       QList<JsonDocumentError>* errors, const QString& path);
    Reply* loadReplyFromJson(const QJsonObject& json, qsizetype index, QList<JsonDocumentError>* errors,
                             const QString& path);
    void loadRepliesFromJson(const QJsonArray& array, QList<JsonDocumentError>* errors, const QString& path);
    void updateReplyName(const QString& previousName, const QString& newName);
    void deleteReply(Reply* replyToDelete);
    void moveReply(qsizetype fromIndex, qsizetype toIndex);

    QJsonObject exportToJsonObject() const override;

    // The instances' services bound to this service (SystemViewService): told of its renames,
    // of its argument count changes and of its end (see BoundViews).
    void _bindView(SystemViewService* view);
    void _unbindView(SystemViewService* view);

protected:
    virtual Reply* _createCustomReply(const QString& name);

private:
    ZkCustomItemListModel<Reply> _replies;
    BoundViews<SystemViewService> _views;
};

// Reads a name under "name" with the given cleaning rule: reports forbidden characters and a
// value that is not a string; empty when absent. Shared by the readers of services, replies,
// arguments and IOs.
QString s_readCleanedName(const QJsonObject& json, const QString& key, QString (*clean)(const QString&),
                          QList<JsonDocumentError>* errors, const QString& namePath);
