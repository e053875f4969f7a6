/*
 * Declares the recorder's reply services, checks what comes in and hands it to the right module.
 * One table drives both the declaration, made when the first module attaches, and the checks in
 * parseReply. A callback goes through _onReply to the replyReceived signal, whose queued
 * connection runs route in the relay's own thread; progress values skip the table and join at the
 * same signal. The callbacks touch neither _modules nor _instances, so these need no lock while
 * the other methods stay on the GUI thread.
 */
#include "recorderreplies.h"

#include <QDebug>

#include "recordercore.h"
#include "recorderinstance.h"
#include "recordermodule.h"

using namespace RecorderConstants;

namespace {
// arguments and typeWords run in parallel: entry i of one describes entry i of the other, so both
// need the same length.
struct ReplyDeclaration {
    const char* name;
    omb_service_fn* callback;
    QList<QPair<const char*, omb_io_value_type_t>> arguments;
    QStringList typeWords; // how the warnings name each expected type
};

const QList<ReplyDeclaration>& declarations()
{
    // Built once, on first use, which C++ makes safe even when two threads arrive together. The
    // order of the arguments is the order in which parseReply expects them, and their position is
    // also their index in RecorderReply::values.
    static const QList<ReplyDeclaration> list{
        {"context", &RecorderReplyRelay::ombReply_context,
         {{"replayId", OMB_STRING_T},
          {"replayStartDateTime", OMB_STRING_T},
          {"replayDuration", OMB_DOUBLE_T},
          {"replayProgress", OMB_DOUBLE_T},
          {"replaySpeed", OMB_DOUBLE_T},
          {"replayIsRunning", OMB_BOOL_T},
          {"replayAllAgents", OMB_STRING_T},
          {"replayAgentsFilter", OMB_STRING_T},
          {"recordId", OMB_STRING_T}},
         {"string", "string", "double", "double", "double", "boolean", "string", "string", "string"}},
        {"records", &RecorderReplyRelay::ombReply_records, {{"records_list", OMB_STRING_T}}, {"string"}},
        {"record_uuid", &RecorderReplyRelay::ombReply_recordUuid, {{"uuid", OMB_STRING_T}}, {"string"}},
        {"recording_stopped", &RecorderReplyRelay::ombReply_recordingStopped, {}, {}},
        {"record_filters", &RecorderReplyRelay::ombReply_recordFilters, {{"loaded_from_file", OMB_BOOL_T}, {"filters", OMB_STRING_T}}, {"bool", "string"}},
        {"unloaded", &RecorderReplyRelay::ombReply_unloaded, {}, {}},
        {"loading", &RecorderReplyRelay::ombReply_loading, {{"loading_progress", OMB_DOUBLE_T}}, {"double"}},
        {"loaded", &RecorderReplyRelay::ombReply_loaded,
         {{"record_uuid", OMB_STRING_T}, {"start_date", OMB_STRING_T}, {"duration", OMB_DOUBLE_T},
          {"agents_list", OMB_STRING_T}},
         {"string", "string", "double", "string"}},
        {"loading_failed", &RecorderReplyRelay::ombReply_loading_failed, {{"record_uuid", OMB_STRING_T}, {"error_reason", OMB_STRING_T}}, {"string", "string"}},
        {"filter_applied", &RecorderReplyRelay::ombReply_filterApplied, {}, {}},
        {"paused", &RecorderReplyRelay::ombReply_paused, {}, {}},
        {"moved_to", &RecorderReplyRelay::ombReply_movedTo, {{"duration", OMB_DOUBLE_T}}, {"double"}},
        {"receive_export", &RecorderReplyRelay::ombReply_receiveExport,
         {{"record_uuid", OMB_STRING_T}, {"next_bucket_id", OMB_INTEGER_T}, {"next_uuid", OMB_STRING_T},
          {"content", OMB_STRING_T}},
         {"string", "integer", "string", "string"}},
        {"replay_ended", &RecorderReplyRelay::ombReply_replayEnded, {}, {}},
    };
    return list;
}

const ReplyDeclaration* declarationOf(const QString& service)
{
    // Names match exactly, case included. The pointer returned stays valid, as the list is never
    // changed after it is built.
    for (const ReplyDeclaration& declaration : declarations()) {
        if (service == QLatin1String(declaration.name))
            return &declaration;
    }
    return nullptr;
}

QString ordinal(int index)
{
    static const char* words[] = {"first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "nineth"};
    // The index counts from 0: 0 gives "first", 8 the last word of the table, and 9 falls through
    // to "10". The bound has to follow the number of words.
    return index < 9 ? QString::fromLatin1(words[index]) : QString::number(index + 1);
}

QDateTime parseDate(const QString& text)
{
    if (text.isEmpty())
        return QDateTime();
    // Trimmed first, so that only the inner space turns into the ISO separator: " 2026-01-02
    // 03:04:05" becomes "2026-01-02T03:04:05". Text that neither format accepts comes back as an
    // invalid date, without a warning.
    QString iso = text.trimmed();
    iso.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime date = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(iso, Qt::ISODate);
    return date;
}
} // namespace

RecorderReplyRelay::RecorderReplyRelay(QObject* parent)
    : QObject(parent)
{
    // A queued connection copies its arguments into an event, which needs the type registered.
    qRegisterMetaType<RecorderReply>();
    // The slot runs in the thread the relay was created in, so the first call of instance() has to
    // come from the GUI thread.
    connect(this, &RecorderReplyRelay::replyReceived, this, &RecorderReplyRelay::route, Qt::QueuedConnection);
}

RecorderReplyRelay* RecorderReplyRelay::instance()
{
    // Never deleted: the library may call back until the process ends.
    static RecorderReplyRelay* relay = new RecorderReplyRelay();
    return relay;
}

const QStringList& RecorderReplyRelay::replyServices()
{
    static const QStringList names = [] {
        QStringList list;
        for (const ReplyDeclaration& declaration : declarations())
            list.append(QString::fromLatin1(declaration.name));
        return list;
    }();
    return names;
}

void RecorderReplyRelay::attach(RecorderModule* module)
{
    // A deleted module leaves a null pointer behind. Dropping those first makes the emptiness test
    // below count living modules only, so the services are declared for the first one and not
    // again for a second window.
    _modules.removeAll(nullptr);
    if (_modules.isEmpty())
        _initialiseServices();
    if (!_modules.contains(module))
        _modules.append(module);
}

void RecorderReplyRelay::detach(RecorderModule* module)
{
    // Only the module list is touched here: the instances a module registered are taken out by
    // unregisterInstance, and an entry left behind reads as null once its module is deleted.
    _modules.removeAll(module);
    _modules.removeAll(nullptr);
    if (_modules.isEmpty())
        _removeServices();
}

void RecorderReplyRelay::registerInstance(const QString& uuid, RecorderModule* module)
{
    // Registering a uuid again replaces its former module.
    _instances.insert(uuid, module);
}

void RecorderReplyRelay::unregisterInstance(const QString& uuid)
{
    _instances.remove(uuid);
}

void RecorderReplyRelay::_initialiseServices()
{
    for (const ReplyDeclaration& declaration : declarations()) {
        // The relay goes along as user data, which _onReply casts back. The service is declared
        // before its arguments, which are added to it by name.
        omb_service_init(declaration.name, declaration.callback, this);
        for (const auto& argument : declaration.arguments)
            omb_service_arg_add(declaration.name, argument.first, argument.second);
    }
}

void RecorderReplyRelay::_removeServices()
{
    for (const ReplyDeclaration& declaration : declarations())
        omb_service_remove(declaration.name);
}

// Checks the name, then the number of arguments, then each type in order, and stops at the first
// mismatch. Values are appended, so reply must come in with none: the date conversion at the end
// relies on index 1 being the second argument. After a false return, reply may be partly filled
// and should be dropped.
bool RecorderReplyRelay::parseReply(const QString& service, omb_service_arg_t* arguments, size_t count,
                                    RecorderReply& reply)
{
    const ReplyDeclaration* declaration = declarationOf(service);
    if (!declaration) {
        qWarning().noquote() << QStringLiteral("'%1' is not a reply of the recorder").arg(service);
        return false;
    }
    reply.service = service;
    // Every reply names itself in quotes in its warnings, but "loading_failed".
    const QString named = service == QLatin1String("loading_failed") ? service : QStringLiteral("'%1'").arg(service);
    if (count != size_t(declaration->arguments.size())) {
        qWarning().noquote() << QStringLiteral("%1 reply: invalid number of arguments").arg(named);
        return false;
    }
    omb_service_arg_t* argument = arguments;
    // The step to argument->next runs only after a full pass of the body, which returns on a null
    // argument, so a list shorter than its count is refused rather than followed.
    for (int i = 0; i < declaration->arguments.size(); ++i, argument = argument->next) {
        const omb_io_value_type_t expected = declaration->arguments.at(i).second;
        if (!argument || argument->type != expected) {
            qWarning().noquote() << QStringLiteral("%1 reply: %2 argument is not a %3")
                                        .arg(named, ordinal(i), declaration->typeWords.at(i));
            return false;
        }
        switch (expected) {
        case OMB_STRING_T:
            // A null string is accepted and becomes a null QString; it is not a type error.
            reply.values.append(argument->as_string ? QString::fromUtf8(argument->as_string) : QString());
            break;
        case OMB_DOUBLE_T:
            reply.values.append(argument->as_double);
            break;
        case OMB_BOOL_T:
            reply.values.append(argument->as_bool);
            break;
        case OMB_INTEGER_T:
            reply.values.append(argument->as_int);
            break;
        default:
            return false;
        }
    }
    // Dates become date-times here, once.
    if (service == QLatin1String("context"))
        reply.values[1] = parseDate(reply.values.at(1).toString());
    else if (service == QLatin1String("loaded"))
        reply.values[1] = parseDate(reply.values.at(1).toString());
    return true;
}

bool RecorderReplyRelay::splitRecordUuidToken(const QString& token, RecorderReply& reply)
{
    if (!token.contains(RecorderInstance::TOKEN_SEPARATOR)) {
        qWarning() << "'record_uuid' reply: No action sent";
        return false;
    }
    const QStringList parts = token.split(RecorderInstance::TOKEN_SEPARATOR);
    // "abc##record" gives two parts, the instance and the action; "abc##import##x" gives three and
    // is refused. The action is compared with its case, so "Record" is refused too.
    if (parts.size() != 2) {
        qWarning().noquote() << "'record_uuid' reply: Wrong composition of token :" << token;
        return false;
    }
    if (parts.at(1) != QLatin1String("record") && parts.at(1) != QLatin1String("import")) {
        qWarning().noquote() << "'record_uuid' reply: Action sent is not correct :" << parts.at(1);
        return false;
    }
    // _onReply passes reply.token itself as token, so this assignment changes token as well; from
    // here on only parts, which holds its own strings, may be read.
    reply.token = parts.at(0);
    reply.action = parts.at(1);
    return true;
}

void RecorderReplyRelay::_onReply(const char* service, const char* callerName, const char* callerUuid,
                                  omb_service_arg_t* arguments, size_t count, const char* token, void* data)
{
    // Runs on the network library's thread, so everything below works on local data until the
    // signal hands it over.
    auto* relay = static_cast<RecorderReplyRelay*>(data);
    if (!relay)
        return;
    RecorderReply reply;
    reply.callerName = QString::fromUtf8(callerName ? callerName : "");
    reply.callerUuid = QString::fromUtf8(callerUuid ? callerUuid : "");
    reply.token = QString::fromUtf8(token ? token : "");
    const QString name = QString::fromLatin1(service);
    if (!parseReply(name, arguments, count, reply))
        return;
    // Only "record_uuid" carries an action behind the instance uuid; for the other replies the
    // token is used as it came.
    if (name == QLatin1String("record_uuid") && !splitRecordUuidToken(reply.token, reply))
        return;
    // Queued, so the reply is copied and no longer depends on the argument list once this returns.
    Q_EMIT relay->replyReceived(reply);
}

// Each callback answers for its own service, whatever name the call carries.
#define RECORDER_REPLY_CALLBACK(callback, service)                                                                  \
    void RecorderReplyRelay::callback(const char* callerName, const char* callerUuid, const char*,                  \
                                      omb_service_arg_t* arguments, size_t count, const char* token, void* data)    \
    {                                                                                                               \
        _onReply(service, callerName, callerUuid, arguments, count, token, data);                                   \
    }
// Each literal has to be a name of the table, since parseReply looks it up there. "unloaded" is
// written by hand below because it passes nothing on.
RECORDER_REPLY_CALLBACK(ombReply_context, "context")
RECORDER_REPLY_CALLBACK(ombReply_records, "records")
RECORDER_REPLY_CALLBACK(ombReply_recordUuid, "record_uuid")
RECORDER_REPLY_CALLBACK(ombReply_recordingStopped, "recording_stopped")
RECORDER_REPLY_CALLBACK(ombReply_recordFilters, "record_filters")
RECORDER_REPLY_CALLBACK(ombReply_loading, "loading")
RECORDER_REPLY_CALLBACK(ombReply_loaded, "loaded")
RECORDER_REPLY_CALLBACK(ombReply_loading_failed, "loading_failed")
RECORDER_REPLY_CALLBACK(ombReply_filterApplied, "filter_applied")
RECORDER_REPLY_CALLBACK(ombReply_paused, "paused")
RECORDER_REPLY_CALLBACK(ombReply_movedTo, "moved_to")
RECORDER_REPLY_CALLBACK(ombReply_receiveExport, "receive_export")
RECORDER_REPLY_CALLBACK(ombReply_replayEnded, "replay_ended")
#undef RECORDER_REPLY_CALLBACK

void RecorderReplyRelay::ombReply_unloaded(const char*, const char*, const char*, omb_service_arg_t*, size_t,
                                           const char*, void*)
{
}

void RecorderReplyRelay::_onProgress(const QString& output, const char* name, omb_io_value_type_t valueType,
                                     void* value, size_t size, void* data)
{
    auto* relay = static_cast<RecorderReplyRelay*>(data);
    if (!relay || !name)
        return;
    double seconds = 0.0;
    // Both the type and the size have to fit before the value is read: an int 3 becomes 3.0, and
    // any other type or size is dropped without a word.
    if (valueType == OMB_DOUBLE_T && value && size == sizeof(double))
        seconds = *static_cast<const double*>(value);
    else if (valueType == OMB_INTEGER_T && value && size == sizeof(int))
        seconds = *static_cast<const int*>(value);
    else
        return;
    // The id is what precedes the first separator (the whole name without one).
    RecorderReply reply;
    reply.token = QString::fromUtf8(name).section(INPUT_SEPARATOR, 0, 0);
    // The output's name stands in for a service name. It never goes through parseReply, so the
    // table needs no entry for it.
    reply.service = output;
    reply.values.append(seconds);
    Q_EMIT relay->replyReceived(reply);
}

void RecorderReplyRelay::ombInput_recordProgress(omb_io_type_t, const char* name, omb_io_value_type_t valueType,
                                                 void* value, size_t size, void* data)
{
    // The callback, not the name of the input, decides which kind of progress this is.
    _onProgress(RECORD_PROGRESS_OUTPUT, name, valueType, value, size, data);
}

void RecorderReplyRelay::ombInput_replayProgress(omb_io_type_t, const char* name, omb_io_value_type_t valueType,
                                                 void* value, size_t size, void* data)
{
    _onProgress(REPLAY_PROGRESS_OUTPUT, name, valueType, value, size, data);
}

void RecorderReplyRelay::route(const RecorderReply& reply)
{
    if (reply.service == QLatin1String("replay_ended")) {
        // The end of a replay is not looked up by its token: every living module gets it.
        for (const QPointer<RecorderModule>& module : _modules) {
            if (module)
                module->route(reply);
        }
        return;
    }
    // Null both for an id that was never registered and for one whose module has been deleted
    // since the reply was queued; the two are treated alike.
    QPointer<RecorderModule> module = _instances.value(reply.token);
    if (!module) {
        // An id no module holds: the slot of the first module for that reply logs it as unknown.
        // Without a module the services are gone, and so is anyone to tell.
        _modules.removeAll(nullptr);
        if (_modules.isEmpty())
            return;
        // Living for certain, as the null entries were just removed.
        module = _modules.first();
    }
    module->route(reply);
}
