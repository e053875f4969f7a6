#pragma once

#include <QAtomicInteger>
#include <QHash>
#include <QJSValue>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QQmlEngine>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "enums/ZkAbstractQmlEnumClass.h"
#include "global/ioenums.h"

class QTimer;
class SystemViewBaseIO;
class SystemViewToolInstance;
class CustomJSEngine;

// The kinds of output of a snippet: console lines by level, and problems of the code itself.
class SnippetEngineLogType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        CONSOLE_LOG = 0,
        CONSOLE_DEBUG = 1,
        CONSOLE_INFO = 2,
        CONSOLE_WARN = 3,
        CONSOLE_ERROR = 4,
        CONSOLE_ASSERT = 5,
        JAVASCRIPT = 6,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(SnippetEngineLogType)

public Q_SLOTS:
    // "LOG", "DEBUG", "INFO", "WARNING", "ERROR", "ASSERT", "CODE"; empty for any other value.
    QString enumToString(int value) override;
    static QList<SnippetEngineLogType::Value> allValues() { return zkQmlEnumAllValues<SnippetEngineLogType>(); }
};

// What a snippet knows about where it runs: its tool instance ("Context.instance").
class CustomJSEngineContext : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("document/system/systemviewtoolinstance.h")
    Q_PROPERTY(QObject* rootObject READ rootObject NOTIFY rootObjectChanged)
    Q_PROPERTY(SystemViewToolInstance* instance READ instance NOTIFY instanceChanged)
    // Old name of instance; reading it reports that it is deprecated.
    Q_PROPERTY(SystemViewToolInstance* agent READ agent NOTIFY instanceChanged)

public:
    explicit CustomJSEngineContext(QObject* parent = nullptr);

    QObject* rootObject() const { return _rootObject; }
    SystemViewToolInstance* instance() const { return _instance; }
    void setinstance(SystemViewToolInstance* instance);
    SystemViewToolInstance* agent() const;

Q_SIGNALS:
    void rootObjectChanged();
    void instanceChanged();

private Q_SLOTS:
    void _onrootObjectDestroyed(QObject*);
    void _oninstanceDestroyed(QObject*);

private:
    QObject* _rootObject = nullptr;
    SystemViewToolInstance* _instance = nullptr;
};

// Base of the objects a snippet reaches (Console, Utils, Omb): every problem is reported through
// the engine's signals, and the script carries on.
class CustomJSEngineExtension : public QObject
{
    Q_OBJECT

public:
    // The engine is required; the object is its child.
    explicit CustomJSEngineExtension(CustomJSEngine* engine);

    CustomJSEngine* engine() const { return _engine; }
    CustomJSEngineContext* context() const;

    void consoleOutput(int line, SnippetEngineLogType::Value logType, const QString& message);
    // Reports an error value with its context and readable stack; nothing for other values.
    void javascriptOutput(const QJSValue& value);
    void javascriptOutput(int line, QJSValue::ErrorType errorType, const QString& message,
                          const QStringList& stackTrace);
    // At the line where the script runs now.
    void javascriptOutput(const QString& message);
    void javascriptOutput(int line, const QString& message);
    void throwJavascriptError(const QString& message);
    void throwJavascriptError(QJSValue::ErrorType errorType, const QString& message);
    void notifyJavascriptIssue(int line, const QString& message);
    void notifyJavascriptIssue(int line, QJSValue::ErrorType errorType, const QString& message);
    // Text of a value for the console: arrays as [a,b] (nested ones nested, one that holds itself
    // as [...]), anything else by its string conversion.
    QString jsValueToText(const QJSValue& value) const;

private:
    CustomJSEngine* _engine;
};

// "Console": the lines a snippet prints; the predefined script's log, warn... call these.
class CustomJSEngineConsole : public CustomJSEngineExtension
{
    Q_OBJECT

public:
    using CustomJSEngineExtension::CustomJSEngineExtension;

    Q_INVOKABLE void _debug(const QJSValueList& args, int lineNumber = -1);
    Q_INVOKABLE void _log(const QJSValueList& args, int lineNumber = -1);
    Q_INVOKABLE void _info(const QJSValueList& args, int lineNumber = -1);
    Q_INVOKABLE void _warn(const QJSValueList& args, int lineNumber = -1);
    Q_INVOKABLE void _error(const QJSValueList& args, int lineNumber = -1);
    Q_INVOKABLE void _assert(bool condition, const QJSValueList& args, int lineNumber = -1);

private:
    void _output(SnippetEngineLogType::Value type, const QJSValueList& args, int lineNumber);
};

// "Utils": Base64 and timers. Timers are children of this object and die with the engine.
class CustomJSEngineUtils : public CustomJSEngineExtension
{
    Q_OBJECT

public:
    using CustomJSEngineExtension::CustomJSEngineExtension;
    ~CustomJSEngineUtils() override;

    Q_INVOKABLE QString btoa(const QString& textToConvert) const;
    Q_INVOKABLE QString atob(const QString& base64) const;
    Q_INVOKABLE int _setTimeout(const QJSValue& callback, int delay, const QJSValueList& args, int lineNumber = -1);
    Q_INVOKABLE int _setInterval(const QJSValue& callback, int interval, const QJSValueList& args,
                                 int lineNumber = -1);
    Q_INVOKABLE void clearTimeout(int timerId);
    Q_INVOKABLE void clearInterval(int timerId);
    // What the sandbox's replacements of refused functions call.
    Q_INVOKABLE void _refuse(const QString& what, int lineNumber = -1);

    int timersCount() const { return int(_timers.size()); }

private:
    int _setTimer(const QJSValue& callback, int delay, const QJSValueList& args, int lineNumber, bool singleShot);
    void _clearTimer(int timerId, const QString& functionName);
    void _onTimeout(int timerId, QTimer* timer, QJSValue callback, const QJSValueList& args);

    QHash<int, QTimer*> _timers;
};

// "Omb": the IOs of the snippet's own tool instance, and service calls to agents.
class CustomJSEngineRuvidevi : public CustomJSEngineExtension
{
    Q_OBJECT
    Q_MOC_INCLUDE("document/system/systemviewbaseio.h")
    Q_MOC_INCLUDE("document/system/systemviewtoolinstance.h")

public:
    using CustomJSEngineExtension::CustomJSEngineExtension;

    bool strictMode() const { return _strictMode; }
    void setstrictMode(bool value);

    Q_INVOKABLE SystemViewBaseIO* createInput(const QString& name, int valueType, const QVariant& value = QVariant());
    Q_INVOKABLE SystemViewBaseIO* createInput(SystemViewToolInstance* instance, const QString& name, int valueType,
                                              const QVariant& value = QVariant());
    Q_INVOKABLE SystemViewBaseIO* createOutput(const QString& name, int valueType, const QVariant& value = QVariant());
    Q_INVOKABLE SystemViewBaseIO* createOutput(SystemViewToolInstance* instance, const QString& name, int valueType,
                                               const QVariant& value = QVariant());
    Q_INVOKABLE bool _callService(const QString& agentNameOrUuid, const QString& serviceName, const QVariantList& args,
                                  int lineNumber = -1);

    SystemViewBaseIO* _createIO(IOType::Value type, const QString& name, int valueType, const QVariant& value);

Q_SIGNALS:
    void strictModeChanged();
    // An IO this engine created or claimed (the runner watches it).
    void ioClaimed(SystemViewBaseIO* io);

private:
    bool _strictMode = true;
};

// What a snippet may do with the system view workspace ("SystemViewManager"): whether the editor
// is on the network, start and stop the agents of the current view, and what the workspace shows.
class CustomJSEngineSystemViewManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected CONSTANT)
    Q_PROPERTY(QRectF sceneViewport READ sceneViewport CONSTANT)

public:
    using QObject::QObject;

    bool isConnected() const;
    QRectF sceneViewport() const;
    Q_INVOKABLE void startAllAgents();
    Q_INVOKABLE void stopAllAgents();
    Q_INVOKABLE void ensureInstanceIsVisible(const QString& uuid);
};

// The engine of one evaluation of one snippet: a QML engine with Context, Console, Utils, Omb,
// the enum objects, a restricted SystemViewManager and the predefined script. Everything the script
// prints or causes leaves through consoleOutput and javascriptOutput. Network access, opening URLs
// and loading QML from URLs are refused; a run of script that lasts more than the watchdog's limit
// (2 s) is interrupted and reported. GUI thread only.
class CustomJSEngine : public QQmlEngine
{
    Q_OBJECT

public:
    static const QString PREDEFINED_FUNCTIONS_SCRIPT;
    static const QString JS_STACK_GLOBAL;
    static const QString JS_REGEX_STACK_LINE;
    static constexpr int DEFAULT_RUN_LIMIT_MS = 2000;

    explicit CustomJSEngine(QObject* parent = nullptr);
    ~CustomJSEngine() override;

    CustomJSEngineContext* context() const { return _context; }
    bool strictMode() const { return _strictMode; }
    void setstrictMode(bool value);

    CustomJSEngineConsole* console() const { return _console; }
    CustomJSEngineUtils* utils() const { return _utils; }
    CustomJSEngineRuvidevi* omb() const { return _omb; }

    void throwJavascript(const QString& message);
    void throwJavascript(int line, const QString& message);
    void throwJavascript(int line, QJSValue::ErrorType errorType, const QString& message, const QStringList& stackTrace);

    QString errorMessage(const QJSValue& value) const;
    QPair<QString, QStringList> contextAndPrettyPrintStack(const QJSValue& value) const;

    // Evaluates code under the watchdog; a run cut by it gives an error value and a report.
    QJSValue guardedEvaluate(const QString& program, const QString& fileName = QString(), int lineNumber = 1);
    // Evaluates a snippet's code in the sandbox (the refused globals shadowed), under the watchdog:
    // the result of the code, or its error.
    QJSValue evaluateSnippet(const QString& code, const QString& fileName);
    // The syntax error of a snippet's code as `evaluateSnippet` meets it (an error value with its
    // "lineNumber"), or an undefined value when the code is sound; nothing of the code runs.
    static QJSValue syntaxErrorOf(QJSEngine& engine, const QString& code, const QString& fileName);
    // Calls a script function under the watchdog.
    QJSValue guardedCall(QJSValue function, const QJSValueList& args);
    // Arms the watchdog until control returns to the event loop (script run by a signal).
    void armUntilIdle();
    // Whether script of this engine may be running now (the watchdog is armed).
    bool isRunningScript() const { return _armDepth > 0; }
    // Whether this engine is inside an evaluation or a call of script now (not counting the runs
    // that signals start, armed until the event loop has control again).
    bool isCallingScript() const { return _armDepth - _idleArms > 0; }
    // How long one run of script may last (milliseconds).
    int runLimitMs() const { return _runLimitMs; }
    void setrunLimitMs(int value) { _runLimitMs = value; }
    // The predefined script's text, read once per process.
    static QString _predefinedJavascriptFunctions();
    // How many times the predefined script's file was read in this process.
    static int predefinedScriptReadCount();
    // The text of a refusal ("... is not available in a snippet").
    static QString notAvailableText(const QString& what);
    // Reports a refused feature ("... is not available in a snippet").
    void _refuse(const QString& what, int lineNumber = -1);

Q_SIGNALS:
    void contextChanged();
    void strictModeChanged();
    void consoleOutput(int line, SnippetEngineLogType::Value logType, QString message);
    void javascriptOutput(int line, QJSValue::ErrorType errorType, QString message, QStringList stackTrace);

private Q_SLOTS:
    void _oncontextDestroyed(QObject*);

private:
    void _arm();
    void _disarm();
    void _watchdogLoop();
    int _currentLine();

    CustomJSEngineContext* _context = nullptr;
    bool _strictMode = true;
    CustomJSEngineConsole* _console = nullptr;
    CustomJSEngineUtils* _utils = nullptr;
    CustomJSEngineRuvidevi* _omb = nullptr;
    CustomJSEngineSystemViewManager* _systemViewManager = nullptr;
    QJSValueList _sandboxBindings;

    // Watchdog: a thread that interrupts the engine when a run lasts too long.
    int _runLimitMs = DEFAULT_RUN_LIMIT_MS;
    int _armDepth = 0;
    bool _idleDisarmPending = false;
    std::mutex _watchMutex;
    std::condition_variable _watchCondition;
    bool _watchStop = false;
    qint64 _armedAt = -1; // steady clock, ms; -1 while no script runs
    int _idleArms = 0;    // the arms of armUntilIdle still waiting for the event loop
    bool _interruptedByWatchdog = false;
    std::thread _watchdog;
};
