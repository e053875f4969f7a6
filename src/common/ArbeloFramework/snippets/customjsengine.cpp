/*
 * Runs JavaScript snippets inside a QML engine and gives them a small set of host objects:
 * console, timers, input and output creation, service calls and manager commands. The constructor
 * publishes these on the global object, builds the values that shadow blocked names, starts a
 * watchdog thread and then evaluates a shared helper script. A snippet goes through
 * evaluateSnippet, which checks its syntax, wraps it in a function and calls it under the
 * watchdog. Timer callbacks take the same guarded call later. Problems reach the host through the
 * engine's javascriptOutput signal, and console text through consoleOutput.
 */
#include "snippets/customjsengine.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QQmlAbstractUrlInterceptor>
#include <QRegularExpression>
#include <QTimer>
#include <QtDebug>

#include <chrono>
#include <limits>

#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/networkconfiguration.h"
#include "global/outsideresources.h"
#include "global/reservedagentandtoolfamilies.h"
#include "systemview/systemviewmanager.h"
#include "ruvidevi.h"

const QString CustomJSEngine::PREDEFINED_FUNCTIONS_SCRIPT = QStringLiteral(":/resources/javascript/customjsengine.js");
// The function name that stack lines carry for code outside a function; contextAndPrettyPrintStack
// prints it as <anonymous>.
const QString CustomJSEngine::JS_STACK_GLOBAL = QStringLiteral("%entry");
const QString CustomJSEngine::JS_REGEX_STACK_LINE = QStringLiteral("^(.*)@(.*):([-]?\\d+)$");

namespace {

// Script text shared by the engines of the process. It is filled on first use without a lock, so
// engines have to be created on one thread.
QString s_predefinedScript;
// Counts successful reads of the script resource. It stays at 1 however many engines are created,
// as long as the script is not empty.
int s_predefinedScriptReads = 0;

// The watchdog measures with the steady clock, so a change of the system time neither cuts a run
// early nor extends it. The value is cut to whole milliseconds, which the deadline test in
// _watchdogLoop allows for.
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const QRegularExpression& stackLineExpression()
{
    // Compiled on first use and then shared, since a pattern is costly to build for each stack
    // that is printed.
    static const QRegularExpression expression(CustomJSEngine::JS_REGEX_STACK_LINE);
    return expression;
}

// What a snippet must not reach: the network (XMLHttpRequest and the like), opening URLs outside
// the editor and building QML from text or URLs. The global object of a QML engine can not be
// changed, so the snippet's code runs in a function whose parameters of these names shadow the
// globals (SANDBOXED_NAMES, in order); this script makes their values: `refuse` is the utils
// object, whose _refuse reports at the caller's line, `originalQt` the engine's Qt object.
const char* const SANDBOX_SCRIPT = R"JS(
(function (refuse, originalQt) {
    "use strict";
    function callerLine() {
        try {
            var frames = new Error().stack.split("\n");
            var fields = frames[2].split(":");
            return parseInt(fields[fields.length - 1]);
        } catch (e) {
            return -1;
        }
    }
    function refused(what) {
        return function () { refuse._refuse(what, callerLine()); return null; };
    }
    var blockedQt = {
        openUrlExternally: refused("Qt.openUrlExternally"),
        createQmlObject: refused("Qt.createQmlObject"),
        createComponent: refused("Qt.createComponent"),
        include: refused("Qt.include")
    };
    var safeQt = new Proxy(originalQt, {
        get: function (target, property) {
            if (Object.prototype.hasOwnProperty.call(blockedQt, property))
                return blockedQt[property];
            var value = target[property];
            return typeof value === "function" ? value.bind(target) : value;
        },
        set: function () { return true; }
    });
    return [refused("XMLHttpRequest"), refused("WebSocket"), refused("Worker"), refused("fetch"), safeQt];
})
)JS";
// These become the wrapper function's parameters and are bound by position: the fourth name,
// fetch, receives the fourth element of the array that SANDBOX_SCRIPT returns. A name added here
// needs a value at the same place in that array, or the names after it get the wrong one.
const char* const SANDBOXED_NAMES = "XMLHttpRequest, WebSocket, Worker, fetch, Qt";

// Every URL a snippet's engine would load (QML types, imports, scripts) is refused: it is sent to
// a resource that does not exist, and the engine reports it. The decision takes nothing of the
// engine: intercept() may run on the type loader's thread while the engine goes away, so it only
// posts the report to the interceptor itself, a child of the engine on the GUI thread, which is
// destroyed after the engine's loader has stopped; the engine is touched on the GUI thread only.
class RefusingUrlInterceptor : public QObject, public QQmlAbstractUrlInterceptor
{
public:
    explicit RefusingUrlInterceptor(CustomJSEngine* engine)
        : QObject(engine)
        , _engine(engine)
    {
    }

    QUrl intercept(const QUrl& url, DataType type) override
    {
        Q_UNUSED(type)
        const QString text = url.toString();
        // The text is captured by value because `url` is only a reference for the length of this
        // call. If the interceptor is destroyed before the event loop gets here, Qt drops the
        // queued call, so `_engine` is not used too late. No script line is known at this point,
        // hence -1.
        QMetaObject::invokeMethod(
            this, [this, text] { _engine->_refuse(QStringLiteral("Loading '%1'").arg(text), -1); }, Qt::QueuedConnection);
        return QUrl(QStringLiteral("qrc:/snippet-refused-url"));
    }

private:
    // Read on the GUI thread only, while this child of the engine exists.
    CustomJSEngine* const _engine;
};

} // namespace

// --- SnippetEngineLogType -----------------------------------------------------------------------

QString SnippetEngineLogType::enumToString(int value)
{
    switch (value) {
    case CONSOLE_LOG: return tr("LOG");
    case CONSOLE_DEBUG: return tr("DEBUG");
    case CONSOLE_INFO: return tr("INFO");
    case CONSOLE_WARN: return tr("WARNING");
    case CONSOLE_ERROR: return tr("ERROR");
    case CONSOLE_ASSERT: return tr("ASSERT");
    case JAVASCRIPT: return tr("CODE");
    // A value outside the enumeration gives a null string and no error.
    default: return QString();
    }
}

// --- CustomJSEngineContext ----------------------------------------------------------------------

CustomJSEngineContext::CustomJSEngineContext(QObject* parent)
    : QObject(parent)
{
    // Keeps the JavaScript garbage collector from deleting the object once no script refers to it;
    // its lifetime stays with the C++ parent.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    _rootObject = this;
    connect(this, &QObject::destroyed, this, &CustomJSEngineContext::_onrootObjectDestroyed);
    Q_EMIT rootObjectChanged();
}

// The context does not own the instance. It follows the instance's destroyed signal to drop the
// pointer in time, and the old connection has to go first: otherwise the end of a former instance
// would clear the pointer to the current one.
void CustomJSEngineContext::setinstance(SystemViewToolInstance* instance)
{
    if (instance == _instance)
        return;
    if (_instance)
        disconnect(_instance, &QObject::destroyed, this, &CustomJSEngineContext::_oninstanceDestroyed);
    _instance = instance;
    if (_instance)
        connect(_instance, &QObject::destroyed, this, &CustomJSEngineContext::_oninstanceDestroyed);
    Q_EMIT instanceChanged();
}

// Still answers with the instance, but reports the deprecated use at the script's current line.
// The report needs a CustomJSEngine as parent; with another parent the value is returned silently.
SystemViewToolInstance* CustomJSEngineContext::agent() const
{
    if (auto* engine = qobject_cast<CustomJSEngine*>(parent()))
        engine->throwJavascript(tr("Context.agent is deprecated. Please use Context.instance instead"));
    return _instance;
}

void CustomJSEngineContext::_onrootObjectDestroyed(QObject*)
{
    _rootObject = nullptr;
}

// After this, scripts and late timers see a null instance, which _createIO tests for, and not a
// dangling pointer.
void CustomJSEngineContext::_oninstanceDestroyed(QObject*)
{
    _instance = nullptr;
    Q_EMIT instanceChanged();
}

// --- CustomJSEngineExtension --------------------------------------------------------------------

CustomJSEngineExtension::CustomJSEngineExtension(CustomJSEngine* engine)
    : QObject(engine)
    , _engine(engine)
{
    Q_ASSERT(engine);
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

CustomJSEngineContext* CustomJSEngineExtension::context() const
{
    return _engine->context();
}

void CustomJSEngineExtension::consoleOutput(int line, SnippetEngineLogType::Value logType, const QString& message)
{
    Q_EMIT _engine->consoleOutput(line, logType, message);
}

// Values that are not errors are ignored, so the result of a call can be passed in unchecked. The
// innermost frame is joined to the message and the remaining frames go out as the stack: "Error:
// x" raised in foo becomes "Error: x - at 'foo'".
void CustomJSEngineExtension::javascriptOutput(const QJSValue& value)
{
    if (!value.isError())
        return;
    const QString message = value.toString();
    const auto [contextText, stack] = _engine->contextAndPrettyPrintStack(value);
    const int line = value.property(QStringLiteral("lineNumber")).toInt();
    const QString text = contextText.isEmpty() ? message : QStringLiteral("%1 %2").arg(message, contextText);
    Q_EMIT _engine->javascriptOutput(line, value.errorType(), text, stack);
}

void CustomJSEngineExtension::javascriptOutput(int line, QJSValue::ErrorType errorType, const QString& message,
                                               const QStringList& stackTrace)
{
    Q_EMIT _engine->javascriptOutput(line, errorType, message, stackTrace);
}

// Reports at the line the engine is executing now. It only emits a signal, so the script carries
// on.
void CustomJSEngineExtension::javascriptOutput(const QString& message)
{
    _engine->throwJavascript(message);
}

void CustomJSEngineExtension::javascriptOutput(int line, const QString& message)
{
    Q_EMIT _engine->javascriptOutput(line, QJSValue::GenericError, message, QStringList());
}

// Raises a real JavaScript exception in the running script, unlike the javascriptOutput overloads.
// It takes effect when the C++ method returns to the script, so callers should return straight
// after it.
void CustomJSEngineExtension::throwJavascriptError(const QString& message)
{
    _engine->throwError(QJSValue::GenericError, message);
}

void CustomJSEngineExtension::throwJavascriptError(QJSValue::ErrorType errorType, const QString& message)
{
    _engine->throwError(errorType, message);
}

// Chooses between two behaviours. With a known line (above 0) the issue is only reported, and the
// script goes on with the method's failure value. With 0 or -1 a report could not point anywhere,
// so an exception is thrown and the engine supplies the position.
void CustomJSEngineExtension::notifyJavascriptIssue(int line, const QString& message)
{
    if (line > 0)
        javascriptOutput(line, message);
    else
        throwJavascriptError(message);
}

void CustomJSEngineExtension::notifyJavascriptIssue(int line, QJSValue::ErrorType errorType, const QString& message)
{
    if (line > 0)
        javascriptOutput(line, errorType, message, QStringList());
    else
        throwJavascriptError(errorType, message);
}

namespace {

// Renders nested arrays in brackets and leaves other values to their own toString. `path` holds
// only the arrays that enclose the current value, not those already printed. An array that
// contains itself after a 1 therefore gives "[1,[...]]", while the same array [1] placed twice
// side by side is printed in full both times, as "[[1],[1]]".
QString valueToText(const QJSValue& value, QList<QJSValue>& path)
{
    if (!value.isArray())
        return value.toString();
    for (const QJSValue& outer : std::as_const(path)) {
        if (outer.strictlyEquals(value))
            return QStringLiteral("[...]");
    }
    const int length = value.property(QStringLiteral("length")).toInt();
    if (length < 1)
        return QStringLiteral("[]");
    // The array is on the path only while its elements are rendered. Leaving it there would make a
    // later sibling that is the same array look like a cycle.
    path.append(value);
    QStringList texts;
    texts.reserve(length);
    for (int i = 0; i < length; ++i)
        texts.append(valueToText(value.property(quint32(i)), path));
    path.removeLast();
    return QStringLiteral("[%1]").arg(texts.join(QLatin1Char(',')));
}

} // namespace

QString CustomJSEngineExtension::jsValueToText(const QJSValue& value) const
{
    QList<QJSValue> path;
    return valueToText(value, path);
}

// --- CustomJSEngineConsole ----------------------------------------------------------------------

void CustomJSEngineConsole::_output(SnippetEngineLogType::Value type, const QJSValueList& args, int lineNumber)
{
    QStringList texts;
    texts.reserve(args.size());
    for (const QJSValue& arg : args)
        texts.append(jsValueToText(arg));
    consoleOutput(lineNumber, type, texts.join(QLatin1Char(' ')));
}

void CustomJSEngineConsole::_debug(const QJSValueList& args, int lineNumber)
{
    _output(SnippetEngineLogType::CONSOLE_DEBUG, args, lineNumber);
}

void CustomJSEngineConsole::_log(const QJSValueList& args, int lineNumber)
{
    _output(SnippetEngineLogType::CONSOLE_LOG, args, lineNumber);
}

void CustomJSEngineConsole::_info(const QJSValueList& args, int lineNumber)
{
    _output(SnippetEngineLogType::CONSOLE_INFO, args, lineNumber);
}

void CustomJSEngineConsole::_warn(const QJSValueList& args, int lineNumber)
{
    _output(SnippetEngineLogType::CONSOLE_WARN, args, lineNumber);
}

void CustomJSEngineConsole::_error(const QJSValueList& args, int lineNumber)
{
    _output(SnippetEngineLogType::CONSOLE_ERROR, args, lineNumber);
}

// Silent when the condition holds. On failure the arguments form the message, and a fixed text is
// used only when there are none.
void CustomJSEngineConsole::_assert(bool condition, const QJSValueList& args, int lineNumber)
{
    if (condition)
        return;
    if (args.isEmpty())
        consoleOutput(lineNumber, SnippetEngineLogType::CONSOLE_ASSERT, tr("Assertion failed"));
    else
        _output(SnippetEngineLogType::CONSOLE_ASSERT, args, lineNumber);
}

// --- CustomJSEngineUtils ------------------------------------------------------------------------

CustomJSEngineUtils::~CustomJSEngineUtils()
{
    // The timers are children and would go with the QObject base anyway, but by then this class's
    // members are gone, and the timeout handler uses them. Stopping and deleting them here ends
    // them while `_timers` still exists.
    const QList<QTimer*> timers = _timers.values();
    _timers.clear();
    for (QTimer* timer : timers)
        timer->stop();
    qDeleteAll(timers);
}

// Encodes the UTF-8 bytes of the text, so characters beyond Latin-1 are accepted. The result
// differs from a browser's btoa for non-ASCII text: "é" is the bytes C3 A9 and gives "w6k=".
QString CustomJSEngineUtils::btoa(const QString& textToConvert) const
{
    return QString::fromLatin1(textToConvert.toUtf8().toBase64());
}

// The reverse of btoa: the decoded bytes are read as UTF-8. Characters outside the Base64 alphabet
// are skipped by Qt's default decoding, so malformed input raises no error.
QString CustomJSEngineUtils::atob(const QString& base64) const
{
    return QString::fromUtf8(QByteArray::fromBase64(base64.toUtf8()));
}

int CustomJSEngineUtils::_setTimeout(const QJSValue& callback, int delay, const QJSValueList& args, int lineNumber)
{
    return _setTimer(callback, delay, args, lineNumber, true);
}

int CustomJSEngineUtils::_setInterval(const QJSValue& callback, int interval, const QJSValueList& args,
                                      int lineNumber)
{
    return _setTimer(callback, interval, args, lineNumber, false);
}

void CustomJSEngineUtils::clearTimeout(int timerId)
{
    _clearTimer(timerId, QStringLiteral("clearTimeout"));
}

void CustomJSEngineUtils::clearInterval(int timerId)
{
    _clearTimer(timerId, QStringLiteral("clearInterval"));
}

// Shared by setTimeout and setInterval, which differ only in `singleShot`. The return value is a
// positive id for the clear functions, or -1 when the callback can not be called; no timer is
// created then.
int CustomJSEngineUtils::_setTimer(const QJSValue& callback, int delay, const QJSValueList& args, int lineNumber,
                                   bool singleShot)
{
    if (!callback.isCallable()) {
        notifyJavascriptIssue(lineNumber, tr("Argument 'callback' is not callable in call to '%1'")
                                              .arg(singleShot ? QStringLiteral("setTimeout")
                                                              : QStringLiteral("setInterval")));
        return -1;
    }
    auto* timer = new QTimer(this);
    // A negative delay counts as 0, which fires on a following pass of the event loop and not
    // inside this call.
    timer->setInterval(qMax(0, delay));
    timer->setSingleShot(singleShot);
    // Takes the smallest free positive id. With 1, 2 and 3 in use, clearing 2 makes the next timer
    // 2 again, so an id identifies a timer only while that timer is in the map.
    int id = 1;
    while (_timers.contains(id))
        ++id;
    _timers.insert(id, timer);
    // The handler receives the timer's pointer as well as its id, because the id alone may have
    // passed to another timer by the time the callback returns.
    connect(timer, &QTimer::timeout, this,
            [this, id, timer, callback, args] { _onTimeout(id, timer, callback, args); });
    timer->start();
    return id;
}

// Runs the callback under the watchdog, so an endless callback is cut like an endless snippet.
// `timer` stays valid after the call even if the callback cleared it, since _clearTimer defers the
// deletion to the event loop.
void CustomJSEngineUtils::_onTimeout(int timerId, QTimer* timer, QJSValue callback, const QJSValueList& args)
{
    const QJSValue result = engine()->guardedCall(callback, args);
    if (result.isError())
        javascriptOutput(result);
    // A one-shot timer clears itself, and only itself: the callback may have cleared it already,
    // and its id may since belong to a newer timer.
    if (timer->isSingleShot() && _timers.value(timerId) == timer) {
        _timers.remove(timerId);
        timer->stop();
        timer->deleteLater();
    }
}

void CustomJSEngineUtils::_refuse(const QString& what, int lineNumber)
{
    engine()->_refuse(what, lineNumber);
}

// Timeouts and intervals share one map, so either clear function ends either kind; `functionName`
// only serves the message. An id that is 0, negative or no longer in use is reported, and the
// script continues.
void CustomJSEngineUtils::_clearTimer(int timerId, const QString& functionName)
{
    if (timerId > 0 && _timers.contains(timerId)) {
        // The id becomes free at once, but the timer object must outlive this call: a callback may
        // clear its own timer, and then this runs inside that timer's timeout signal. Deleting it
        // directly would destroy the sender while it is emitting.
        QTimer* timer = _timers.take(timerId);
        timer->stop();
        timer->deleteLater();
        return;
    }
    javascriptOutput(tr("Invalid timer ID '%1' in call to '%2'").arg(timerId).arg(functionName));
}

// --- CustomJSEngineRuvidevi ---------------------------------------------------------------------

void CustomJSEngineRuvidevi::setstrictMode(bool value)
{
    if (value == _strictMode)
        return;
    _strictMode = value;
    Q_EMIT strictModeChanged();
}

SystemViewBaseIO* CustomJSEngineRuvidevi::createInput(const QString& name, int valueType, const QVariant& value)
{
    return _createIO(IOType::INPUT, name, valueType, value);
}

// A script may name an instance, but only its own one is accepted. If both are null the test
// passes, and _createIO then reports the missing instance.
SystemViewBaseIO* CustomJSEngineRuvidevi::createInput(SystemViewToolInstance* instance, const QString& name,
                                                      int valueType, const QVariant& value)
{
    if (!context() || instance != context()->instance()) {
        javascriptOutput(tr("Can not create input in another instance"));
        return nullptr;
    }
    return _createIO(IOType::INPUT, name, valueType, value);
}

SystemViewBaseIO* CustomJSEngineRuvidevi::createOutput(const QString& name, int valueType, const QVariant& value)
{
    return _createIO(IOType::OUTPUT, name, valueType, value);
}

SystemViewBaseIO* CustomJSEngineRuvidevi::createOutput(SystemViewToolInstance* instance, const QString& name,
                                                       int valueType, const QVariant& value)
{
    if (!context() || instance != context()->instance()) {
        javascriptOutput(tr("Can not create output in another instance"));
        return nullptr;
    }
    return _createIO(IOType::OUTPUT, name, valueType, value);
}

// Claims an input or output by name for the current run. An unclaimed one of that name is reused
// and moved, otherwise a new one is created; claimed ones stay at the front in the order of the
// calls. The result is null for a failed check, a type conflict or a failed creation.
SystemViewBaseIO* CustomJSEngineRuvidevi::_createIO(IOType::Value type, const QString& name, int valueType,
                                                    const QVariant& value)
{
    if (type != IOType::INPUT && type != IOType::OUTPUT) {
        javascriptOutput(tr("Can only add an input or an output to a snippet"));
        return nullptr;
    }
    const bool isInput = type == IOType::INPUT;
    SystemViewToolInstance* instance = context() ? context()->instance() : nullptr;
    SystemViewToolInstanceController* controller = instance ? instance->controller() : nullptr;
    if (!instance || !controller) {
        // A timer that fires after its instance went, or a tool without controller.
        javascriptOutput(tr("Can not create an %1: the snippet has no tool instance")
                             .arg(isInput ? tr("input") : tr("output")));
        return nullptr;
    }
    // Other tools have inputs and outputs of their own, which a script must not extend.
    if (instance->toolUuid() != ReservedAgentAndToolFamilies::SNIPPET) {
        javascriptOutput(tr("Can only add an %1 to a snippet").arg(isInput ? tr("input") : tr("output")));
        return nullptr;
    }
    if (name.isEmpty()) {
        javascriptOutput(tr("Argument 'name' is empty"));
        return nullptr;
    }
    // The type arrives from the script as a plain integer. A number without a key is rejected
    // before it is cast to the enumeration.
    if (IOValueType::instance()->enumToKey(valueType).isEmpty()) {
        javascriptOutput(tr("Invalid IOValueType '%1'").arg(valueType));
        return nullptr;
    }
    const auto requested = IOValueType::Value(valueType);
    const QList<SystemViewIO*> list = isInput ? controller->inputs() : controller->outputs();
    // Counts the claimed entries, which is also the index right after them because they sit at the
    // front. A null entry counts as unclaimed.
    qsizetype claimed = 0;
    for (SystemViewIO* io : list) {
        if (io && io->isInRunningInstance())
            ++claimed;
    }
    // The slot after the claimed entries, or -1 when there is no unclaimed entry to go before,
    // which includes an empty list. With claimed a and b followed by unclaimed c and d, the
    // position is 2.
    const qsizetype position = claimed == list.size() ? -1 : claimed;
    SystemViewBaseIO* found =
        isInput ? (list.isEmpty() ? nullptr : controller->getInput(name)) : controller->getOutput(name, false);
    auto* existing = qobject_cast<SystemViewIO*>(found);
    const QString kindText = isInput ? tr("Input") : tr("Output");
    // A second claim in the same run changes nothing. With the same type the existing object is
    // returned and the `value` argument is ignored: creating "speed" with 5 and again with 7
    // leaves 5. With another type the result is null. Strict mode adds a report in both cases.
    if (existing && existing->isInRunningInstance()) {
        if (existing->valueType() != requested) {
            if (_strictMode)
                javascriptOutput(tr("%1 '%2' already exists with a different type ('%3') and cannot be overwritten")
                                     .arg(kindText, name, IOValueType::instance()->enumToString(requested)));
            return nullptr;
        }
        if (_strictMode)
            javascriptOutput(tr("%1 '%2' with type '%3' already exists with same type")
                                 .arg(kindText, name, IOValueType::instance()->enumToString(requested)));
        return existing;
    }
    AbstractZkCustomItemListModel* model = isInput ? controller->inputsModel() : controller->outputsModel();
    SystemViewIO* io = existing;
    // An entry left unclaimed takes on the requested type and value but remains the same object,
    // so pointers to it stay valid.
    if (io) {
        io->setvalueType(requested);
        io->setcurrentValue(value);
        io->setisInRunningInstance(true);
        // Moves the reused entry behind the claimed ones. In the list a, b, c, d with a and b
        // claimed, claiming d moves it from 3 to 2 and gives a, b, d, c. `list` was fetched before
        // the change, so its indexes are those from before the move.
        const qsizetype from = list.indexOf(io);
        const qsizetype to = position < 0 ? list.size() - 1 : position;
        if (from >= 0 && from != to)
            model->move(from, to, 1);
    } else {
        io = controller->createIO(type, name, requested, position);
        if (!io)
            return nullptr;
        io->setcurrentValue(value);
        io->setisInRunningInstance(true);
    }
    // An object without a parent that is returned to a script would otherwise belong to the
    // JavaScript engine and could be garbage collected while the controller still uses it.
    QQmlEngine::setObjectOwnership(io, QQmlEngine::CppOwnership);
    Q_EMIT ioClaimed(io);
    return io;
}

// Converts the script's arguments to the network library's argument list and sends the call. The
// result is true only when the library reports success; each rejected precondition or argument
// gives false after a report. Argument numbers in the messages count from 0, so "Argument 1" is
// the second one.
bool CustomJSEngineRuvidevi::_callService(const QString& agentNameOrUuid, const QString& serviceName,
                                          const QVariantList& args, int lineNumber)
{
    if (!NetworkConfiguration::instance()->isConnected()) {
        notifyJavascriptIssue(lineNumber, tr("Can not call service because Arbelo is not connected"));
        return false;
    }
    if (agentNameOrUuid.isEmpty()) {
        notifyJavascriptIssue(lineNumber, tr("Argument 'agentNameOrUuid' is empty"));
        return false;
    }
    if (serviceName.isEmpty()) {
        notifyJavascriptIssue(lineNumber, tr("Argument 'serviceName' is empty"));
        return false;
    }
    omb_service_arg_t* list = nullptr;
    // Captures the list by reference, because the add functions change the pointer after this
    // lambda is made. It frees what was collected so far, and there is nothing to free when the
    // first argument is the one refused.
    const auto fail = [&list] {
        if (list)
            omb_service_args_destroy(&list);
        return false;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QVariant& arg = args.at(i);
        switch (arg.typeId()) {
        case QMetaType::Bool:
            omb_service_args_add_bool(&list, arg.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            // The network's integers have 32 bits: a value that would be cut is refused.
            bool fits = false;
            // Unsigned 64-bit values need their own test. The largest one, 18446744073709551615,
            // turns into -1 as a signed number and would pass the range check below. Other integer
            // types fit in the signed value: an unsigned 3000000000 stays positive, exceeds
            // 2147483647 and is refused.
            const qlonglong signedValue = arg.toLongLong(&fits);
            if (arg.typeId() == QMetaType::ULongLong)
                fits = arg.toULongLong() <= quint64(std::numeric_limits<int>::max());
            else
                fits = fits && signedValue >= std::numeric_limits<int>::min()
                       && signedValue <= std::numeric_limits<int>::max();
            if (!fits) {
                notifyJavascriptIssue(lineNumber, QJSValue::RangeError,
                                      tr("Argument %1 does not fit in a 32-bit integer").arg(i));
                return fail();
            }
            omb_service_args_add_int(&list, int(signedValue));
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            omb_service_args_add_double(&list, arg.toDouble());
            break;
        case QMetaType::QString:
            omb_service_args_add_string(&list, arg.toString().toUtf8().constData());
            break;
        case QMetaType::QByteArray: {
            QByteArray bytes = arg.toByteArray();
            if (bytes.isEmpty()) {
                notifyJavascriptIssue(lineNumber, tr("Argument %1 of type data is null or empty").arg(i));
                return fail();
            }
            omb_service_args_add_data(&list, bytes.data(), size_t(bytes.size()));
            break;
        }
        default:
            // Reported through the signal only, so an unsupported type does not throw even when
            // the line is unknown.
            javascriptOutput(lineNumber, QJSValue::TypeError,
                             tr("Argument %1 has an unsupported type '%2")
                                 .arg(i)
                                 .arg(QString::fromLatin1(arg.metaType().name())),
                             QStringList());
            return fail();
        }
    }
    // Held in named variables so that the pointers handed to the library stay valid until the call
    // has returned.
    const QByteArray agent = agentNameOrUuid.toUtf8();
    const QByteArray service = serviceName.toUtf8();
    return omb_service_call(agent.constData(), service.constData(), list ? &list : nullptr, nullptr) == OMB_SUCCESS;
}

// --- CustomJSEngineSystemViewManager ------------------------------------------------------------

bool CustomJSEngineSystemViewManager::isConnected() const
{
    // Like the methods after it, this forwards to the shared manager and keeps no state, so
    // scripts of different engines act on the same view.
    return SystemViewManager::instance()->isConnected();
}

QRectF CustomJSEngineSystemViewManager::sceneViewport() const
{
    return SystemViewManager::instance()->sceneViewport();
}

void CustomJSEngineSystemViewManager::startAllAgents()
{
    SystemViewManager::instance()->startAllAgents();
}

void CustomJSEngineSystemViewManager::stopAllAgents()
{
    SystemViewManager::instance()->stopAllAgents();
}

void CustomJSEngineSystemViewManager::ensureInstanceIsVisible(const QString& uuid)
{
    SystemViewManager::instance()->ensureInstanceIsVisible(uuid);
}

// --- CustomJSEngine -----------------------------------------------------------------------------

CustomJSEngine::CustomJSEngine(QObject* parent)
    : QQmlEngine(parent)
{
    // The helper objects are made before anything is published, since the global properties set
    // further down wrap these pointers.
    _console = new CustomJSEngineConsole(this);
    _utils = new CustomJSEngineUtils(this);
    _omb = new CustomJSEngineRuvidevi(this);
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);

    _context = new CustomJSEngineContext(this);
    connect(_context, &QObject::destroyed, this, &CustomJSEngine::_oncontextDestroyed);
    Q_EMIT contextChanged();

    // Qt.quit() and Qt.exit() only make the engine emit these signals. They are answered with a
    // message to the script's user, and the application keeps running.
    connect(this, &QQmlEngine::quit, this,
            [this] { throwJavascript(tr("Qt.quit() has no effect when called in a script")); });
    connect(this, &QQmlEngine::exit, this,
            [this](int) { throwJavascript(tr("Qt.exit() has no effect when called in a script")); });

    // Nothing a snippet evaluates may load a URL, and none of it may reach the network.
    LocalOnlyNetworkAccessManagerFactory::install(this);
    addUrlInterceptor(new RefusingUrlInterceptor(this));

    QJSValue global = globalObject();
    global.setProperty(QStringLiteral("IOType"), newQMetaObject(&IOType::staticMetaObject));
    // One wrapper is published under two names, so scripts may use either IOValueType or
    // IOPValueType.
    const QJSValue valueTypes = newQMetaObject(&IOValueType::staticMetaObject);
    global.setProperty(QStringLiteral("IOValueType"), valueTypes);
    global.setProperty(QStringLiteral("IOPValueType"), valueTypes);
    global.setProperty(QStringLiteral("IOPConstraintType"), newQMetaObject(&IOConstraintType::staticMetaObject));
    global.setProperty(QStringLiteral("Context"), newQObject(_context));
    global.setProperty(QStringLiteral("Console"), newQObject(_console));
    const QJSValue utils = newQObject(_utils);
    global.setProperty(QStringLiteral("Utils"), utils);
    // Lifts these functions from Utils to the global level, so that btoa(x) works without a
    // prefix. setTimeout and setInterval are not in the list because their C++ forms also expect
    // an argument array and a line number.
    for (const QString& name : {QStringLiteral("btoa"), QStringLiteral("atob"), QStringLiteral("clearInterval"),
                                QStringLiteral("clearTimeout")})
        global.setProperty(name, utils.property(name));
    // The setter on `_omb` is otherwise called only when the engine's own value changes, so the
    // starting value has to be copied once.
    _omb->setstrictMode(_strictMode);
    global.setProperty(QStringLiteral("Omb"), newQObject(_omb));
    _systemViewManager = new CustomJSEngineSystemViewManager(this);
    QQmlEngine::setObjectOwnership(_systemViewManager, QQmlEngine::CppOwnership);
    global.setProperty(QStringLiteral("SystemViewManager"), newQObject(_systemViewManager));

    // Evaluating the script yields a function; calling it with the utils object and the engine's
    // Qt yields the array of shadowing values. If the first step fails, its error is carried into
    // `bindings` for the warning. On either failure `_sandboxBindings` stays empty, and
    // evaluateSnippet then runs no snippet.
    const QJSValue sandbox = evaluate(QString::fromLatin1(SANDBOX_SCRIPT));
    const QJSValue bindings = sandbox.isCallable() ? sandbox.call({utils, global.property(QStringLiteral("Qt"))}) : sandbox;
    if (bindings.isArray()) {
        const int count = bindings.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < count; ++i)
            _sandboxBindings.append(bindings.property(quint32(i)));
    } else {
        qWarning() << "CustomJSEngine: could not build the snippet sandbox:" << bindings.toString();
    }

    _watchdog = std::thread([this] { _watchdogLoop(); });

    // The helper script is evaluated after the host objects are on the global object. It runs
    // through plain evaluate and is not armed, so the time limit does not apply to it. A failure
    // is logged and the engine remains usable without the helpers.
    const QJSValue result = evaluate(_predefinedJavascriptFunctions(), QString(), 1);
    if (result.isError())
        qWarning() << "CustomJSEngine: Uncaught exception in" << PREDEFINED_FUNCTIONS_SCRIPT << "at line"
                   << result.property(QStringLiteral("lineNumber")).toInt() << ":" << result.toString()
                   << ", stack=" << result.property(QStringLiteral("stack")).toString();
}

CustomJSEngine::~CustomJSEngine()
{
    {
        // The flag is set under the mutex so that the watchdog can not test it, miss the
        // notification and then wait forever. The thread has to be joined before the base class is
        // destroyed, because its loop calls setInterrupted on this object.
        std::lock_guard lock(_watchMutex);
        _watchStop = true;
    }
    _watchCondition.notify_all();
    if (_watchdog.joinable())
        _watchdog.join();
    // Timers first: none may fire into a half-destroyed engine.
    delete _utils;
    _utils = nullptr;
}

void CustomJSEngine::setstrictMode(bool value)
{
    if (value == _strictMode)
        return;
    _strictMode = value;
    _omb->setstrictMode(value);
    Q_EMIT strictModeChanged();
}

// Creates an error object without throwing it. The engine stamps it with the position being
// executed, which gives the line of the script that called into C++.
int CustomJSEngine::_currentLine()
{
    const QJSValue error = newErrorObject(QJSValue::GenericError, QString());
    return error.property(QStringLiteral("lineNumber")).toInt();
}

// Despite the name no exception is raised: the message goes out as a signal, and the calling
// script continues.
void CustomJSEngine::throwJavascript(const QString& message)
{
    Q_EMIT javascriptOutput(_currentLine(), QJSValue::GenericError, message, QStringList());
}

void CustomJSEngine::throwJavascript(int line, const QString& message)
{
    Q_EMIT javascriptOutput(line, QJSValue::GenericError, message, QStringList());
}

void CustomJSEngine::throwJavascript(int line, QJSValue::ErrorType errorType, const QString& message,
                                     const QStringList& stackTrace)
{
    Q_EMIT javascriptOutput(line, errorType, message, stackTrace);
}

QString CustomJSEngine::errorMessage(const QJSValue& value) const
{
    return value.isError() ? value.toString() : QString();
}

QPair<QString, QStringList> CustomJSEngine::contextAndPrettyPrintStack(const QJSValue& value) const
{
    if (!value.isError())
        return {QString(), QStringList()};
    QStringList lines = value.property(QStringLiteral("stack")).toString().split(QLatin1Char('\n'));
    if (lines.isEmpty())
        return {QString(), QStringList()};
    const QRegularExpression& expression = stackLineExpression();
    QString contextText;
    const QRegularExpressionMatch first = expression.match(lines.takeFirst());
    if (first.hasMatch()) {
        const QString name = first.captured(1);
        contextText = (name.isEmpty() || name == JS_STACK_GLOBAL) ? tr("- at <anonymous>")
                                                                   : tr("- at '%1'").arg(name);
    }
    QStringList stack;
    for (const QString& line : std::as_const(lines)) {
        // Lines that do not have the expected form are left out of the list.
        const QRegularExpressionMatch match = expression.match(line);
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(1);
        const bool anonymous = name.isEmpty() || name == JS_STACK_GLOBAL;
        bool ok = false;
        const int number = match.captured(3).toInt(&ok, 10);
        // A frame whose number is 0, negative or too large for an int is still listed, only
        // without a line.
        if (ok && number > 0)
            stack.append(anonymous ? tr("- at <anonymous> (line %1)").arg(number)
                                   : tr("- at '%1' (line %2)").arg(name).arg(number));
        else
            stack.append(anonymous ? tr("- at <anonymous>") : tr("- at '%1'").arg(name));
    }
    return {contextText, stack};
}

// Reads the resource once and keeps the text for later engines. If it can not be opened the text
// stays empty, so the next engine tries again, and evaluating the empty text defines no helpers.
QString CustomJSEngine::_predefinedJavascriptFunctions()
{
    if (s_predefinedScript.isEmpty()) {
        QFile file(PREDEFINED_FUNCTIONS_SCRIPT);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            s_predefinedScript = QString::fromUtf8(file.readAll());
            ++s_predefinedScriptReads;
        }
    }
    return s_predefinedScript;
}

int CustomJSEngine::predefinedScriptReadCount()
{
    return s_predefinedScriptReads;
}

QString CustomJSEngine::notAvailableText(const QString& what)
{
    return tr("%1 is not available in a snippet").arg(what);
}

// Reports the refusal as a ReferenceError through the signal. Nothing is thrown: the blocked
// function in the script returns null and the snippet runs on.
void CustomJSEngine::_refuse(const QString& what, int lineNumber)
{
    Q_EMIT javascriptOutput(lineNumber, QJSValue::ReferenceError, notAvailableText(what), QStringList());
}

// Called when the context goes before the engine. CustomJSEngineRuvidevi tests for a null context,
// so later calls end in a report.
void CustomJSEngine::_oncontextDestroyed(QObject*)
{
    _context = nullptr;
    Q_EMIT contextChanged();
}

// --- Watchdog -----------------------------------------------------------------------------------

void CustomJSEngine::_arm()
{
    if (_armDepth++ > 0)
        return;
    std::lock_guard lock(_watchMutex);
    if (_interruptedByWatchdog) {
        // Left over from a run that a signal started: that run was cut already.
        _interruptedByWatchdog = false;
        // An engine left interrupted would abort whatever script it is given next.
        setInterrupted(false);
    }
    _armedAt = steadyMs();
    // Wakes the watchdog from its wait without a timeout, so that it can work out the new
    // deadline.
    _watchCondition.notify_all();
}

// Ends one level of arming; only the outermost one stops the clock. A call without a matching _arm
// is ignored, so the depth can not become negative.
void CustomJSEngine::_disarm()
{
    if (_armDepth <= 0 || --_armDepth > 0)
        return;
    bool interrupted = false;
    {
        std::lock_guard lock(_watchMutex);
        // -1 means that no run is timed. It is set in the same locked section that reads and
        // clears the interrupt flag, so the watchdog can not interrupt between the two and cut a
        // later run.
        _armedAt = -1;
        interrupted = _interruptedByWatchdog;
        _interruptedByWatchdog = false;
        if (interrupted)
            setInterrupted(false);
    }
    // Emitted after the mutex is released, because a connected slot may start another script, and
    // _arm takes the same mutex.
    if (interrupted)
        Q_EMIT javascriptOutput(-1, QJSValue::RangeError,
                                tr("The script ran for more than %1 ms and was interrupted").arg(_runLimitMs),
                                QStringList());
}

// Covers script code that the caller starts by other means than the guarded methods. The limit
// runs until the event loop delivers the queued call, which undoes this one arm. Guarded runs that
// happen before then nest inside it and do not restart the clock.
void CustomJSEngine::armUntilIdle()
{
    _arm();
    ++_idleArms;
    QMetaObject::invokeMethod(
        this,
        [this] {
            --_idleArms;
            _disarm();
        },
        Qt::QueuedConnection);
}

// Script exceptions come back as the returned value and not as C++ exceptions, so _disarm is
// reached for each _arm.
QJSValue CustomJSEngine::guardedEvaluate(const QString& program, const QString& fileName, int lineNumber)
{
    _arm();
    const QJSValue result = evaluate(program, fileName, lineNumber);
    _disarm();
    return result;
}

// Gives an undefined value when the code can be compiled and an error object when it can not.
// Neither path runs the code: the Function constructor only compiles it.
QJSValue CustomJSEngine::syntaxErrorOf(QJSEngine& engine, const QString& code, const QString& fileName)
{
    // The code must be a whole function body on its own, so that it can not close the function
    // that sandboxes it. When it is not, it is evaluated behind a statement that throws before any
    // of it could run, which gives its syntax error with the right line.
    const QJSValue check = engine.globalObject().property(QStringLiteral("Function")).callAsConstructor({QJSValue(code)});
    if (!check.isError())
        return QJSValue();
    // The prefix stays on the code's first line so that line numbers are unchanged. If the text
    // does parse here, the evaluation ends with the thrown 0, which is not an error object, and
    // the constructor's message is used in a new SyntaxError.
    const QJSValue syntax = engine.evaluate(QStringLiteral("throw 0;") + code, fileName, 1);
    return syntax.isError() ? syntax : engine.newErrorObject(QJSValue::SyntaxError, check.toString());
}

// The snippet is a function body: "1+1" yields undefined, "return 1+1" yields 2, and its var
// declarations do not reach the global object. The line break before the closing brace matters,
// because code ending in a // comment would otherwise swallow the brace.
QJSValue CustomJSEngine::evaluateSnippet(const QString& code, const QString& fileName)
{
    const QJSValue syntax = syntaxErrorOf(*this, code, fileName);
    if (syntax.isError())
        return syntax;
    // Without its sandbox the code is not run.
    if (_sandboxBindings.isEmpty())
        return newErrorObject(QJSValue::GenericError, tr("The snippet's sandbox could not be built"));
    // The code stays on its lines: the function's head is on the first line.
    const QJSValue function = evaluate(
        QStringLiteral("(function (%1) {").arg(QString::fromLatin1(SANDBOXED_NAMES)) + code + QStringLiteral("\n})"),
        fileName, 1);
    // Evaluating the wrapper has only created the function so far; the snippet's own code first
    // runs in the guarded call below.
    if (!function.isCallable())
        return function.isError() ? function : newErrorObject(QJSValue::SyntaxError, function.toString());
    return guardedCall(function, _sandboxBindings);
}

// An exception in the function comes back as an error value, which the caller has to check with
// isError.
QJSValue CustomJSEngine::guardedCall(QJSValue function, const QJSValueList& args)
{
    _arm();
    const QJSValue result = function.call(args);
    _disarm();
    return result;
}

// Runs on its own thread and holds the mutex except while it waits, so the shared fields are read
// consistently. It sleeps without a timeout when nothing is armed or when the current run has been
// interrupted already, and until just past the deadline otherwise. _disarm does not wake it: at
// worst it wakes once at the old deadline, finds nothing armed and sleeps again.
void CustomJSEngine::_watchdogLoop()
{
    std::unique_lock lock(_watchMutex);
    while (!_watchStop) {
        // Without the second condition the loop would spin after an interrupt, since the deadline
        // stays in the past until _disarm resets `_armedAt`.
        if (_armedAt < 0 || _interruptedByWatchdog) {
            _watchCondition.wait(lock);
            continue;
        }
        // Whole milliseconds: the run was armed up to a millisecond after `_armedAt`, so the
        // limit is over only once the clock has gone past the deadline.
        const qint64 deadline = _armedAt + _runLimitMs;
        const qint64 now = steadyMs();
        if (now > deadline) {
            // The flag tells _disarm that the run was cut here, so that it clears the engine's
            // interrupt and reports the overrun.
            _interruptedByWatchdog = true;
            setInterrupted(true);
            continue;
        }
        // The extra millisecond carries the clock past the deadline. Armed at 1000 with a limit of
        // 100, the deadline is 1100; at 1040 the wait is 61 ms and ends at 1101, where `now >
        // deadline` holds. An early wake-up does no harm, because the loop computes the times
        // again.
        _watchCondition.wait_for(lock, std::chrono::milliseconds(deadline - now + 1));
    }
}
