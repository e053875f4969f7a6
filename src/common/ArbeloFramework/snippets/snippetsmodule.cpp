/*
 * Makes the snippet types known to QML under one URI: the log kinds as a singleton, log lines as
 * readable but not creatable, the sorted list as an ordinary element.
 */
#include "snippets/snippetsmodule.h"

#include <QtQml>

#include "snippets/snippetengine.h"

void SnippetsModule::registerQmlTypes()
{
    const char* const uri = "RuvideviArbelo";
    qmlRegisterSingletonType<SnippetEngineLogType>(uri, 1, 0, "SnippetEngineLogType",
                                                   &SnippetEngineLogType::qmlSingleton);
    qmlRegisterUncreatableType<SnippetEngineLog>(uri, 1, 0, "SnippetEngineLog", QStringLiteral("Internal class"));
    qmlRegisterType<QmlSortFilterSnippets>(uri, 1, 0, "SortFilterSnippets");
}
