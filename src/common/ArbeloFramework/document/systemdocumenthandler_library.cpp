// The document handler's deletion checks and script reports.
#include <QtDebug>

#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"

// Answers whether classes, scripts and their packages may be deleted, and records script reports
// in the library. The deletion checks only ask and change nothing: each returns its answer and,
// when the caller passes a flags pointer, the reasons. A package check refuses the root, which it
// knows by its empty qualified name, then walks the subpackages depth first and puts the
// single-item check to what it gathered, so a package and its items follow the same rules. Script
// reports bypass the undo stack, so creating one marks the document changed by hand.
void s_systemdocumenthandler_getClassesFromPackage(Package* package, QList<Class*>& classes)
{
    for (PackageOrClass* child : package->children().toList()) {
        if (auto* subPackage = qobject_cast<Package*>(child))
            s_systemdocumenthandler_getClassesFromPackage(subPackage, classes);
        else if (auto* systemClass = qobject_cast<Class*>(child))
            classes.append(systemClass);
    }
}

// A script package may also hold reports: both casts fail on them and they are left out, so a
// report never counts against the deletion of its package.
void s_systemdocumenthandler_getScriptsFromPackage(ScriptPackage* package, QList<Script*>& scripts)
{
    for (PackageOrScriptOrReport* child : package->children().toList()) {
        if (auto* subPackage = qobject_cast<ScriptPackage*>(child))
            s_systemdocumenthandler_getScriptsFromPackage(subPackage, scripts);
        else if (auto* script = qobject_cast<Script*>(child))
            scripts.append(script);
    }
}

// The answer and the reasons are built side by side, without stopping at the first refusal, so a
// caller can show every reason at once. An immutable class is refused even when no view has an
// instance of it.
bool SystemDocumentHandler::canDeleteClass(Class* systemClass, CanDeleteClassFlags* flags) const
{
    Q_ASSERT(systemClass);
    bool answer = !systemClass->immutable();
    CanDeleteClassFlags reasons;
    if (systemClass->immutable())
        reasons |= CanDeleteClassFlag::ClassIsImmutable;
    // The instances of every view of the document count. Without a document (a library being
    // loaded) there are none.
    for (SystemView* view : _document ? _document->systemViews() : QList<SystemView*>()) {
        if (!view)
            continue;
        const QList<SystemViewClassInstance*> instances = view->getAllInstancesOfClass(systemClass);
        SystemView::CanDeleteSystemViewInstanceFlags viewReasons;
        // The view is asked only when it has instances of the class, so a view without any cannot
        // refuse.
        if (!instances.isEmpty() && !view->canDeleteClassInstances(instances, &viewReasons)) {
            answer = false;
            if (viewReasons.testFlag(SystemView::CannotDeleteRunningAgent))
                reasons |= CanDeleteClassFlag::ClassInstanceHasRunningAgents;
            if (viewReasons.testFlag(SystemView::CannotDeleteContainsRunningAgents))
                reasons |= CanDeleteClassFlag::ClassInstanceContainsRunningAgents;
        }
    }
    // The reasons are added to what the caller's variable already holds, so it has to start empty
    // to speak of this class alone. canDeletePackage declares a new one for each class for that
    // reason.
    if (flags)
        *flags |= reasons;
    return answer;
}

bool SystemDocumentHandler::canDeletePackage(Package* package, CanDeletePackageFlags* flags) const
{
    Q_ASSERT(package);
    if (package->fullyQualifiedName().isEmpty()) {
        if (flags)
            *flags = CanDeletePackageFlag::PackageIsRoot;
        return false;
    }
    QList<Class*> classes;
    s_systemdocumenthandler_getClassesFromPackage(package, classes);
    bool answer = true;
    int collected = 0;
    for (Class* systemClass : std::as_const(classes)) {
        CanDeleteClassFlags classReasons;
        if (!canDeleteClass(systemClass, &classReasons)) {
            answer = false;
            // Class reasons become package reasons by moving one bit up: 2 becomes 4, 4 becomes 8
            // and 8 becomes 16, and the mask drops anything else. The values of the two enums have
            // to keep this distance, or a package reports the wrong reason.
            collected |= (int(classReasons) << 1) & (4 | 8 | 16);
        }
    }
    if (flags)
        *flags |= CanDeletePackageFlags::fromInt(collected);
    return answer;
}

bool SystemDocumentHandler::canDeleteScript(Script* script, CanDeleteScriptFlags* flags) const
{
    Q_ASSERT(script);
    CanDeleteScriptFlags reasons;
    if (script->isRunning())
        reasons |= CanDeleteScriptFlag::SCRIPT_IS_RUNNING;
    // A link to a requirement is a reason to tell the user, not a refusal: only a running script
    // makes the answer false. Without a document the links cannot be looked up and just the
    // running state counts.
    if (!_document)
        qWarning() << "No current document";
    else if (!_document->library()->getRequirementsWithScript(script).isEmpty())
        reasons |= CanDeleteScriptFlag::SCRIPT_IS_LINKED_TO_REQUIREMENT;
    if (flags)
        *flags = reasons;
    return !script->isRunning();
}

bool SystemDocumentHandler::canDeleteScriptPackage(ScriptPackage* package, CanDeleteScriptPackageFlags* flags) const
{
    Q_ASSERT(package);
    if (package->fullyQualifiedName().isEmpty()) {
        if (flags)
            *flags = CanDeleteScriptPackageFlag::PACKAGE_IS_ROOT;
        return false;
    }
    QList<Script*> scripts;
    s_systemdocumenthandler_getScriptsFromPackage(package, scripts);
    bool answer = true;
    CanDeleteScriptPackageFlags reasons;
    for (Script* script : std::as_const(scripts)) {
        CanDeleteScriptFlags scriptReasons;
        if (!canDeleteScript(script, &scriptReasons)) {
            answer = false;
            if (scriptReasons.testFlag(CanDeleteScriptFlag::SCRIPT_IS_RUNNING))
                reasons |= CanDeleteScriptPackageFlag::PACKAGE_HAS_RUNNING_SCRIPT;
        } else if (scriptReasons.testFlag(CanDeleteScriptFlag::SCRIPT_IS_LINKED_TO_REQUIREMENT)) {
            // Reached for scripts that may be deleted, so a script that is both running and linked
            // adds the running reason alone. The package can thus be deletable and still carry
            // this flag as a notice.
            reasons |= CanDeleteScriptPackageFlag::PACKAGE_HAS_SCRIPT_LINKED_TO_REQUIREMENT;
        }
    }
    if (flags)
        *flags = reasons;
    return answer;
}

bool SystemDocumentHandler::canDeleteRequirementPackage(RequirementPackage* package,
                                                        CanDeleteRequirementPackageFlags* flags) const
{
    Q_ASSERT(package);
    // Only the root is refused. The requirements inside are not looked at, unlike the contents of
    // class and script packages.
    if (package && package->fullyQualifiedName().isEmpty()) {
        if (flags)
            *flags = CanDeleteRequirementPackageFlag::PACKAGE_IS_ROOT;
        return false;
    }
    return true;
}

QString SystemDocumentHandler::createScriptReport(Script* script, const QDateTime& dateTime, const QString& report)
{
    Q_ASSERT(script);
    // An empty report creates nothing and gives an empty uuid, which callers have to tell from a
    // real one before they pass it to addDataToScriptReport.
    if (!script || report.isEmpty())
        return {};
    if (!_document) {
        qWarning() << "No current document";
        return {};
    }
    Library* library = _document->library();
    ScriptReport* scriptReport = library->createScriptReport(QString(), script, dateTime, report);
    library->_registerScriptReport(scriptReport);
    library->scriptReports()->appendObject(scriptReport);
    // A new report is a change that no undo takes back: the document stays modified until saved.
    sethasNonUndoableChanges(true);
    return scriptReport->uuid();
}

void SystemDocumentHandler::addDataToScriptReport(const QString& uuid, const QString& data)
{
    Q_ASSERT(!uuid.isEmpty() && !data.isEmpty() && _document);
    if (!_document)
        return;
    _document->library()->addDataToScriptReport(uuid, data);
}
