#include "document/documentmodule.h"

#include <QtQml>

#include "OmbClass/ombclass.h"
#include "document/system/agentdefinition.h"
#include "document/system/conflict.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemviewclassinstancecontroller.h"
#include "document/system/systemviewinternalagentconfig.h"
#include "document/system/library.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "undoredo/undoredo.h"

namespace {
const char* const DOCUMENT_QML_URI = "RuvideviArbelo";
const QString DOCUMENT_INTERNAL_CLASS = QStringLiteral("Internal class");

template <typename T>
void registerInternal(const char* name)
{
    qmlRegisterUncreatableType<T>(DOCUMENT_QML_URI, 1, 0, name, DOCUMENT_INTERNAL_CLASS);
}
} // namespace

void DocumentModule::registerQmlTypes()
{
    // The classes of the library model and the document: QML reads them, never creates them.
    registerInternal<Library>("Library");
    registerInternal<PackageOrElement>("PackageOrElement");
    registerInternal<PackageOrClass>("PackageOrClass");
    registerInternal<Package>("Package");
    registerInternal<Class>("Class");
    registerInternal<IO>("IO");
    registerInternal<ServiceCommon>("ServiceCommon");
    registerInternal<Service>("Service");
    registerInternal<Reply>("Reply");
    registerInternal<ServiceArgument>("ServiceArgument");
    registerInternal<DetailedType>("DetailedType");
    registerInternal<DocumentSection>("DocumentSection");
    registerInternal<DocumentSectionBlock>("DocumentSectionBlock");
    registerInternal<Conflict>("Conflict");
    registerInternal<AgentDefinition>("AgentDefinition");
    registerInternal<RunningAgentInfo>("RunningAgentInfo");
    registerInternal<ConflictingRunningAgentInfo>("ConflictingRunningAgentInfo");
    registerInternal<EncounteredAgentsOnHost>("EncounteredAgentsOnHost");
    registerInternal<EncounteredAgentInfo>("EncounteredAgentInfo");
    registerInternal<SystemViewClassInstanceController>("SystemViewClassInstanceController");
    registerInternal<SystemViewInternalAgentConfig>("SystemViewInternalAgentConfig");
    registerInternal<Snippet>("Snippet");
    registerInternal<PackageOrScriptOrReport>("PackageOrScriptOrReport");
    registerInternal<ScriptPackage>("ScriptPackage");
    registerInternal<Script>("Script");
    registerInternal<ScriptReport>("ScriptReport");
    registerInternal<PackageOrRequirement>("PackageOrRequirement");
    registerInternal<RequirementPackage>("RequirementPackage");
    registerInternal<Requirement>("Requirement");
    registerInternal<Host>("Host");
    registerInternal<Peer>("Peer");
    registerInternal<SystemDocument>("SystemDocument");
    // The one document handler and the one undo stack.
    qmlRegisterSingletonType<SystemDocumentHandler>(DOCUMENT_QML_URI, 1, 0, "SystemDocumentHandler",
                                                    &SystemDocumentHandler::qmlSingleton);
    qmlRegisterSingletonType<UndoRedo>(DOCUMENT_QML_URI, 1, 0, "UndoRedo", &UndoRedo::qmlSingleton);
    qmlRegisterSingletonType<PackageScriptType>(DOCUMENT_QML_URI, 1, 0, "PackageScriptType",
                                                &PackageScriptType::qmlSingleton);
    qmlRegisterSingletonType<DetailedTypeCategory>(DOCUMENT_QML_URI, 1, 0, "DetailedTypeCategory",
                                                   &DetailedTypeCategory::qmlSingleton);
}
