#pragma once

#include <QDateTime>
#include <QFlags>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include "base/ZkEnumListModel.h"
#include "document/jsondocumenterror.h"
#include "global/arbeloenums.h"
#include "global/ioenums.h"

class Class;
class IO;
class Library;
class Package;
class PackageOrClass;
class Reply;
class Script;
class ScriptPackage;
class Service;
class ServiceArgument;
class SystemDocument;
class SystemViewLink;

// Reasons why a class, a package, a script or a script package cannot be deleted.
enum class CanDeleteClassFlag {
    CLASS_IS_IMMUTABLE = 2,
    CLASS_INSTANCE_HAS_RUNNING_AGENTS = 4,
    CLASS_INSTANCE_CONTAINS_RUNNING_AGENTS = 8,
};
Q_DECLARE_FLAGS(CanDeleteClassFlags, CanDeleteClassFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CanDeleteClassFlags)

enum class CanDeletePackageFlag {
    PACKAGE_IS_ROOT = 2,
    PACKAGE_HAS_IMMUTABLE_CLASS = 4,
    PACKAGE_HAS_CLASS_INSTANCE_WITH_RUNNING_AGENTS = 8,
    PACKAGE_HAS_CLASS_INSTANCE_CONTAINING_RUNNING_AGENTS = 16,
};
Q_DECLARE_FLAGS(CanDeletePackageFlags, CanDeletePackageFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CanDeletePackageFlags)

enum class CanDeleteScriptFlag {
    SCRIPT_IS_RUNNING = 2,
    SCRIPT_IS_LINKED_TO_REQUIREMENT = 4,
};
Q_DECLARE_FLAGS(CanDeleteScriptFlags, CanDeleteScriptFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CanDeleteScriptFlags)

enum class CanDeleteScriptPackageFlag {
    SCRIPT_PACKAGE_IS_ROOT = 2,
    SCRIPT_PACKAGE_HAS_RUNNING_SCRIPT = 4,
    SCRIPT_PACKAGE_HAS_SCRIPT_USED_BY_REQUIREMENT = 8,
};
Q_DECLARE_FLAGS(CanDeleteScriptPackageFlags, CanDeleteScriptPackageFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CanDeleteScriptPackageFlags)

// The process-wide handler of the open document: the one place that performs edits (through undo
// commands), keeps the count of unsaved changes and answers whether elements may be deleted.
// This holds the operations the library model needs; the document's opening, saving and network
// side join it with their own modules.
class SystemDocumentHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkEnumListModel* defaultColorPalette READ defaultColorPalette CONSTANT)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY hasChangesChanged)
    Q_PROPERTY(bool hasNonUndoableChanges READ hasNonUndoableChanges NOTIFY hasNonUndoableChangesChanged)

public:
    explicit SystemDocumentHandler(QObject* parent = nullptr);
    ~SystemDocumentHandler() override;

    static SystemDocumentHandler* instance();

    AbstractZkEnumListModel* defaultColorPalette() { return &_defaultColorPalette; }

    // Changes: hasChanges is true while undoable changes are counted or non-undoable ones exist.
    bool hasChanges() const { return _hasChanges; }
    bool hasNonUndoableChanges() const { return _hasNonUndoableChanges; }
    void sethasNonUndoableChanges(bool value);
    qint64 changesCount() const { return _changesCount; }
    void increaseChangesCount();
    void decreaseChangesCount();
    void resetChangesCount();

    // The creation index of the next system-view instance (the first after a reset is 1). Clearing
    // the document or creating an empty one resets the counter.
    quint64 getNewSystemViewInstanceIndex() { return ++_systemViewInstanceIndex; }
    void _resetSystemViewInstanceIndex() { _systemViewInstanceIndex = 0; }

    // The open document (owned by whoever opened it) and its library; both null while none is open.
    SystemDocument* document() const { return _document; }
    void setdocument(SystemDocument* document);
    Library* library() const { return _library; }
    void _setlibrary(Library* library);

    // The open document as ".ombsystem" JSON, and a new document (the caller's) read from such
    // JSON, or null when its root is not an object (document/format/systemdocumentfile.cpp).
    QJsonDocument toJsonDocument() const;
    SystemDocument* loadDocumentFromSystemJson(const QJsonDocument& json, QList<JsonDocumentError>& errors,
                                               const QString& currentSystemViewName);

    // Deletion checks (reasons are added to classFlags and packageFlags, assigned to scriptFlags
    // and scriptPackageFlags).
    bool canDeleteClass(Class* systemClass, CanDeleteClassFlags* flags = nullptr) const;
    bool canDeletePackage(Package* package, CanDeletePackageFlags* flags = nullptr) const;
    bool canDeleteScript(Script* script, CanDeleteScriptFlags* flags = nullptr) const;
    bool canDeleteScriptPackage(ScriptPackage* package, CanDeleteScriptPackageFlags* flags = nullptr) const;

    // Script runs: the report of a finished run (its uuid, or empty when nothing was created), and
    // text appended to a report.
    QString createScriptReport(Script* script, const QDateTime& dateTime, const QString& report);
    void addDataToScriptReport(const QString& uuid, const QString& data);

    // Class edits, each through undo commands.
    void updatePackageOrClassVersion(PackageOrClass* packageOrClass, const QString& version);
    void updatePackageOrClassDescription(PackageOrClass* packageOrClass, const QString& description);
    void deleteIO(Class* systemClass, IO* io, bool macroAlreadyOpen);
    void createIOFromJson(Class* systemClass, IOType::Value type, const QJsonObject& json);
    void updateIOValueType(Class* systemClass, IO* io, IOValueType::Value valueType);
    void deleteService(Class* systemClass, Service* service);
    void createServiceFromJson(Class* systemClass, const QJsonObject& json);
    void deleteServiceArgument(Class* systemClass, Service* service, ServiceArgument* argument);
    void createServiceArgumentFromJson(Class* systemClass, Service* service, const QJsonObject& json);
    void updateServiceArgumentName(Class* systemClass, Service* service, ServiceArgument* argument, const QString& name);
    void updateServiceArgumentValueType(Class* systemClass, Service* service, ServiceArgument* argument,
                                        IOValueType::Value valueType);
    void deleteReply(Class* systemClass, Service* service, Reply* reply);
    void createReplyFromJson(Class* systemClass, Service* service, const QJsonObject& json);
    void deleteReplyArgument(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument);
    void createReplyArgumentFromJson(Class* systemClass, Service* service, Reply* reply, const QJsonObject& json);
    void updateReplyArgumentName(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                 const QString& name);
    void updateReplyArgumentValueType(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                      IOValueType::Value valueType);

    // Removes one link of a view through undo commands (no macro of its own).
    void _deleteLink(SystemViewLink* link);

Q_SIGNALS:
    void hasChangesChanged();
    void hasNonUndoableChangesChanged();
    void documentChanged();

private Q_SLOTS:
    void _onlibraryDestroyed(QObject*);
    void _ondocumentDestroyed(QObject*);

private:
    void _updateHasChanges();

    ZkEnumListModel<SystemDocumentColor> _defaultColorPalette;
    bool _hasChanges = false;
    bool _hasNonUndoableChanges = false;
    qint64 _changesCount = 0;
    quint64 _systemViewInstanceIndex = 0;
    SystemDocument* _document = nullptr;
    Library* _library = nullptr;
};

// Every class of the package and its sub-packages, depth first in child order.
void s_systemdocumenthandler_getClassesFromPackage(Package* package, QList<Class*>& classes);
// Every script of the script package and its sub-packages, depth first in child order.
void s_systemdocumenthandler_getScriptsFromPackage(ScriptPackage* package, QList<Script*>& scripts);
