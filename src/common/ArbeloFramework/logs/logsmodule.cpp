/*
 * Registers the types that QML needs to show logs, and closes the log streams when the application
 * quits. Singletons come from provider functions, the log lists' filter and stream item can be
 * created in QML, and the classes whose instances C++ makes are registered by name only.
 */
#include "logs/logsmodule.h"

#include <QtQml>

#include "logs/logstreamwindow.h"

namespace {
const char* const LOGS_QML_URI = "RuvideviArbelo";
// QML reports this text as the error when a document tries to create one of the uncreatable types.
const QString LOGS_INTERNAL_CLASS = QStringLiteral("Internal class");
} // namespace

void LogsModule::registerQmlTypes()
{
    qmlRegisterSingletonType<LogStreamManager>(LOGS_QML_URI, 1, 0, "LogStreamManager", &LogStreamManager::qmlSingleton);
    qmlRegisterSingletonType<LogTWrapper>(LOGS_QML_URI, 1, 0, "LogTWrapper",
                                          [](QQmlEngine* engine, QJSEngine* scriptEngine) -> QObject* {
                                              // An engine takes ownership of the object a
                                              // singleton provider returns and would delete it
                                              // along with itself. C++ ownership keeps the wrapper
                                              // alive after the engine is gone.
                                              LogTWrapper* wrapper = LogTWrapper::qmlSingleton(engine, scriptEngine);
                                              if (wrapper)
                                                  QJSEngine::setObjectOwnership(wrapper, QJSEngine::CppOwnership);
                                              return wrapper;
                                          });
    // Registered so that QML can name the type and read its properties; being abstract, it could
    // not be created anyway.
    qmlRegisterUncreatableType<AbstractLog>(LOGS_QML_URI, 1, 0, "AbstractLog", LOGS_INTERNAL_CLASS);
    qmlRegisterUncreatableType<Log>(LOGS_QML_URI, 1, 0, "Log", LOGS_INTERNAL_CLASS);
    qmlRegisterType<QmlSortFilterLogs>(LOGS_QML_URI, 1, 0, "SortFilterLogs");
    qmlRegisterUncreatableType<LogStream>(LOGS_QML_URI, 1, 0, "LogStream", LOGS_INTERNAL_CLASS);
    qmlRegisterType<ArbeloLogStreamItem>(LOGS_QML_URI, 1, 0, "ArbeloLogStreamItem");
    qmlRegisterUncreatableType<ArbeloLogStreamQuickView>(LOGS_QML_URI, 1, 0, "ArbeloLogStreamQuickView",
                                                         LOGS_INTERNAL_CLASS);
    qmlRegisterType(QUrl(QStringLiteral("qrc:/qml/RuvideviArbelo/LogsView.qml")), LOGS_QML_URI, 1, 0, "LogsView");
}

void LogsModule::onApplicationAboutToQuit()
{
    // Without a manager there are no streams to close, so quitting goes on.
    if (LogStreamManager* manager = LogStreamManager::instance())
        manager->closeAllLogStreams();
}
