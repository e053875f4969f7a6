/*
 * Changes of the instance, the snippet or its code all lead to _evaluate(), which discards the old
 * engine and log, builds a new engine and runs the code in it. The engine's signals, its QML
 * warnings and the error value of a failed run end up in _addLog(), which keeps the list bounded.
 * Deleting an engine while its script is on the call stack would crash, so _evaluate() first asks
 * _codeOnTheStack() and postpones itself if needed. The sort proxy at the end is independent of
 * the runner.
 */
#include "snippets/snippetengine.h"

#include <QQmlEngine>

#include "document/system/snippet.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewtoolinstance.h"

// --- SnippetEngineLog ---------------------------------------------------------------------------

SnippetEngineLog::SnippetEngineLog(const QDateTime& dateTime, SnippetEngineLogType::Value type,
                                   const QString& message, int lineNumber, const QStringList& stackTrace,
                                   QObject* parent)
    : AbstractLog(dateTime, contentOf(type, message, lineNumber, stackTrace), parent)
    , _type(type)
    , _lineNumber(lineNumber)
{
    // Log lines are made without a parent, and the QML engine could otherwise take such an object
    // for its own and garbage-collect it while the model still lists it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

QString SnippetEngineLog::typeAsString() const
{
    SnippetEngineLogType* types = SnippetEngineLogType::instance();
    return types ? types->enumToString(_type) : QString();
}

QString SnippetEngineLog::contentOf(SnippetEngineLogType::Value, const QString& message, int lineNumber,
                                    const QStringList& stackTrace)
{
    const QString stack = stackTrace.join(QLatin1Char('\n'));
    if (lineNumber <= 0)
        return stackTrace.isEmpty() ? message : tr("%1\n%2").arg(message, stack);
    // The number is filled in first and the free text last, so a "%1" inside a message or stack
    // line is not taken for a placeholder.
    return stackTrace.isEmpty() ? tr("[line %1] %2").arg(lineNumber).arg(message)
                                : tr("[line %1] %2\n%3").arg(lineNumber).arg(message, stack);
}

// --- SnippetEngine ------------------------------------------------------------------------------

SnippetEngine::SnippetEngine(QObject* parent)
    : QObject(parent)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

SnippetEngine::~SnippetEngine()
{
    // The engine is a child of this object, so QObject's destructor would delete it only after
    // _logs is gone; it has to go here, while the members still exist.
    _clear();
}

void SnippetEngine::setinstance(SystemViewToolInstance* instance)
{
    if (instance == _instance)
        return;
    if (_instance)
        disconnect(_instance, &QObject::destroyed, this, &SnippetEngine::_oninstanceDestroyed);
    _instance = instance;
    if (_instance)
        connect(_instance, &QObject::destroyed, this, &SnippetEngine::_oninstanceDestroyed);
    Q_EMIT instanceChanged();
    _evaluate();
}

void SnippetEngine::setsnippet(Snippet* snippet)
{
    if (snippet == _snippet)
        return;
    if (_snippet) {
        disconnect(_snippet, &QObject::destroyed, this, &SnippetEngine::_onsnippetDestroyed);
        disconnect(_snippet, &Snippet::codeChanged, this, &SnippetEngine::_evaluate);
    }
    _snippet = snippet;
    if (_snippet) {
        connect(_snippet, &QObject::destroyed, this, &SnippetEngine::_onsnippetDestroyed);
        connect(_snippet, &Snippet::codeChanged, this, &SnippetEngine::_evaluate);
    }
    Q_EMIT snippetChanged();
    _evaluate();
}

void SnippetEngine::_oninstanceDestroyed(QObject*)
{
    // Only the pointer is dropped: the object is already being destroyed and must not be used. No
    // evaluation starts, so the current engine and log stay until the next one.
    _instance = nullptr;
    Q_EMIT instanceChanged();
}

void SnippetEngine::_onsnippetDestroyed(QObject*)
{
    _snippet = nullptr;
    Q_EMIT snippetChanged();
}

void SnippetEngine::clearLogs()
{
    _logs.deleteAllItems();
    Q_EMIT logsUpdated();
}

void SnippetEngine::_clear()
{
    if (_engine) {
        // Disconnected first, so that nothing emitted during the engine's destruction adds a log
        // line.
        disconnect(_engine, nullptr, this, nullptr);
        delete _engine;
        _engine = nullptr;
    }
    _logs.deleteAllItems();
}

void SnippetEngine::_releaseInstanceIOs()
{
    SystemViewToolInstanceController* controller = _instance ? _instance->controller() : nullptr;
    if (!controller)
        return;
    for (SystemViewIO* io : controller->inputs() + controller->outputs()) {
        if (io)
            io->setisInRunningInstance(false);
    }
}

bool SnippetEngine::_codeOnTheStack() const
{
    if (!_engine)
        return false;
    if (_engine->isCallingScript())
        return true;
    // A handler of the code runs inside the written signal of an IO of the instance. Once it has
    // returned the engine may go at once (a code change saved right after a value arrived).
    SystemViewToolInstanceController* controller = _instance ? _instance->controller() : nullptr;
    // Without a controller there are no IOs to ask, so the broader test is used, which also stays
    // true until the event loop has control after a signal's run.
    if (!controller)
        return _engine->isRunningScript();
    for (SystemViewIO* io : controller->inputs() + controller->outputs()) {
        if (io && io->isEmittingWritten())
            return true;
    }
    return false;
}

void SnippetEngine::_evaluate()
{
    if (_running > 0 || _codeOnTheStack()) {
        // The code itself changed what this runner runs (its snippet's code, say): the engine that
        // runs now may not be deleted under it.
        if (!_evaluationDeferred) {
            // The flag merges requests: three code changes during one run queue a single
            // evaluation, which uses the newest code.
            _evaluationDeferred = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Reset before the call, because _evaluate() may find code on the stack again
                    // and must be able to queue another attempt.
                    _evaluationDeferred = false;
                    _evaluate();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    // Comes before the null check, so setting the instance or snippet to null stops the old engine
    // and empties the log without evaluationStarted being emitted.
    _clear();
    if (!_instance || !_snippet)
        return;
    Q_EMIT evaluationStarted();
    ++_running;
    _engine = new CustomJSEngine(this);
    connect(_engine, &CustomJSEngine::consoleOutput, this, &SnippetEngine::_onConsoleOutput);
    connect(_engine, &CustomJSEngine::javascriptOutput, this, &SnippetEngine::_onJavascriptOutput);
    connect(_engine, &QQmlEngine::warnings, this, &SnippetEngine::_onEngineWarnings);
    // The lambdas need this particular engine, as the member changes with the next evaluation. It
    // is also their context object, so the connections to IOs that outlive it end with it.
    CustomJSEngine* engine = _engine;
    // A script run by an IO's write is watched until the event loop has control again.
    connect(_engine->omb(), &CustomJSEngineRuvidevi::ioClaimed, _engine, [engine](SystemViewBaseIO* io) {
        QObject::connect(io, &SystemViewBaseIO::written, engine, [engine] { engine->armUntilIdle(); });
    });
    Q_ASSERT(_engine->context());
    _engine->context()->setinstance(_instance);
    _releaseInstanceIOs();
    const QJSValue result = _engine->evaluateSnippet(_snippet->code(), QStringLiteral("snippet(%1)").arg(_snippet->name()));
    --_running;
    const bool failed = result.isError();
    if (failed && _engine == engine) {
        const auto [contextText, stack] = _engine->contextAndPrettyPrintStack(result);
        // An error without this property gives 0, hence a log line without a prefix.
        const int line = result.property(QStringLiteral("lineNumber")).toInt();
        const QString message = result.toString();
        _onJavascriptOutput(line, result.errorType(),
                            contextText.isEmpty() ? message : QStringLiteral("%1 %2").arg(message, contextText), stack);
    }
    // _running has already been lowered, so a listener that asks for another evaluation is not
    // postponed because of this one.
    Q_EMIT evaluationFinished(!failed);
}

void SnippetEngine::_addLog(SnippetEngineLog* log)
{
    Q_ASSERT(log);
    if (!log)
        return;
    // At 250 lines the oldest row goes before the new one is added, so the count never passes
    // MAX_LOGS. The removed line is deleted later, from the event loop, so code still handling it
    // in this call keeps a valid object.
    if (_logs.count() >= MAX_LOGS) {
        SnippetEngineLog* first = _logs.toList().constFirst();
        _logs.remove(qsizetype(0));
        first->deleteLater();
    }
    _logs.appendRow(log);
    Q_EMIT logsUpdated();
}

void SnippetEngine::_onConsoleOutput(int lineNumber, SnippetEngineLogType::Value logType, QString message)
{
    _addLog(new SnippetEngineLog(QDateTime::currentDateTime(), logType, message, lineNumber, QStringList()));
}

void SnippetEngine::_onJavascriptOutput(int lineNumber, QJSValue::ErrorType, QString message,
                                        QStringList stackTrace)
{
    _addLog(new SnippetEngineLog(QDateTime::currentDateTime(), SnippetEngineLogType::JAVASCRIPT, message, lineNumber,
                                 stackTrace));
}

void SnippetEngine::_onEngineWarnings(const QList<QQmlError>& warnings)
{
    for (const QQmlError& warning : warnings)
        _onJavascriptOutput(warning.line(), QJSValue::GenericError, warning.description(), QStringList());
}

// --- QmlSortFilterSnippets ----------------------------------------------------------------------

bool QmlSortFilterSnippets::filterAccepts(QObject* item, int) const
{
    return qobject_cast<Snippet*>(item) != nullptr;
}

bool QmlSortFilterSnippets::isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const
{
    auto* left = qobject_cast<Snippet*>(item1);
    auto* right = qobject_cast<Snippet*>(item2);
    if (!left || !right)
        return sourceRow1 < sourceRow2;
    // A built-in "zeta" comes before a user's "Alpha"; names are compared only within the same
    // group.
    if (left->isPredefined() != right->isPredefined())
        return left->isPredefined();
    return left->name().compare(right->name(), Qt::CaseInsensitive) < 0;
}
