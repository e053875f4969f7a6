/*
 * Makes the document model visible to QML by entering its C++ classes in Qt's global type registry
 * under one module URI. The handler goes in as a singleton that QML reaches by name, and the model
 * classes go through a small template as types that QML can name but not instantiate. No object is
 * built here: the calls only record types, so they have to run before QML that imports the module
 * is loaded.
 */
#include "document/documentmodule.h"

#include <QtQml>

#include "document/system/agentdefinition.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemviewclassinstancecontroller.h"
#include "document/system/library.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewservice.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"

namespace {
// QML files spell this text in their import statement, so changing it breaks those imports at load
// time, not at compile time.
const char* const DOCUMENT_QML_URI = "RuvideviArbelo";
// The reason the QML engine reports when a file tries to instantiate one of the registered
// classes.
const QString DOCUMENT_INTERNAL_CLASS = QStringLiteral("Internal class");

// T must be a complete QObject class, because registration reads its static meta-object; a forward
// declaration does not compile. The name is what QML sees and is not checked against T, so
// renaming a C++ class leaves its QML name as it was.
template <typename T>
void registerInternal(const char* name)
{
    // With T = Library and name "Library", "property Library lib" resolves after importing version
    // 1.0, while "Library {}" fails with "Internal class". Enums declared to the meta-object
    // system stay reachable through the type name.
    qmlRegisterUncreatableType<T>(DOCUMENT_QML_URI, 1, 0, name, DOCUMENT_INTERNAL_CLASS);
}
} // namespace

// Passes qmlSingleton as a callback, which the engine calls when QML first uses the handler, not
// during registration.
void DocumentModule::registerQmlTypes()
{
    // The one document handler.
    qmlRegisterSingletonType<SystemDocumentHandler>(DOCUMENT_QML_URI, 1, 0, "SystemDocumentHandler",
                                                    &SystemDocumentHandler::qmlSingleton);
    // The classes of the document model: QML reads them and names them as property types, never
    // creates them.
    registerInternal<SystemDocument>("SystemDocument");
    registerInternal<Library>("Library");
    registerInternal<Class>("Class");
    registerInternal<DocumentSection>("DocumentSection");
    registerInternal<DocumentSectionBlock>("DocumentSectionBlock");
    registerInternal<AgentDefinition>("AgentDefinition");
    registerInternal<IO>("IO");
    registerInternal<Package>("Package");
    registerInternal<PackageOrClass>("PackageOrClass");
    registerInternal<Service>("Service");
    registerInternal<ServiceArgument>("ServiceArgument");
    registerInternal<ServiceCommon>("ServiceCommon");
    registerInternal<Reply>("Reply");
    registerInternal<DetailedType>("DetailedType");
    registerInternal<PackageOrRequirement>("PackageOrRequirement");
    registerInternal<Requirement>("Requirement");
    registerInternal<RequirementPackage>("RequirementPackage");
    registerInternal<Snippet>("Snippet");
    registerInternal<ScriptPackage>("ScriptPackage");
    registerInternal<PackageOrScriptOrReport>("PackageOrScriptOrReport");
    registerInternal<Script>("Script");
    registerInternal<ScriptReport>("ScriptReport");
    registerInternal<SystemView>("SystemView");
    // No call uses the result of another, so a new class needs just its header above and one more
    // such line.
    registerInternal<SystemViewBaseInstance>("SystemViewBaseInstance");
    registerInternal<SystemViewBaseGroupInstance>("SystemViewBaseGroupInstance");
    registerInternal<SystemViewRootInstance>("SystemViewRootInstance");
    registerInternal<SystemViewClassInstance>("SystemViewClassInstance");
    registerInternal<SystemViewToolInstance>("SystemViewToolInstance");
    registerInternal<SystemViewGroupToolInstance>("SystemViewGroupToolInstance");
    registerInternal<SystemViewClassInstanceController>("SystemViewClassInstanceController");
    registerInternal<SystemViewToolInstanceController>("SystemViewToolInstanceController");
    registerInternal<SystemViewGroupToolInstanceController>("SystemViewGroupToolInstanceController");
    registerInternal<RunningAgentInfo>("RunningAgentInfo");
    registerInternal<ConflictingRunningAgentInfo>("ConflictingRunningAgentInfo");
    registerInternal<EncounteredAgentsOnHost>("EncounteredAgentsOnHost");
    registerInternal<EncounteredAgentInfo>("EncounteredAgentInfo");
    registerInternal<SystemViewBaseIO>("SystemViewBaseIO");
    registerInternal<SystemViewIO>("SystemViewIO");
    registerInternal<SystemViewTriggerIO>("SystemViewTriggerIO");
    registerInternal<SystemViewWildcardIO>("SystemViewWildcardIO");
    registerInternal<SystemViewService>("SystemViewService");
    registerInternal<SystemViewBaseLink>("SystemViewBaseLink");
}
