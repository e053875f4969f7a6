// The recorders' answers: the reply services and progress inputs declared on the editor's agent,
// their callbacks (on the network library's thread) and the relay that hands each checked answer
// to the module of the instance it names, on the GUI thread.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include "ruvidevi.h"

class RecorderModule;

// One answer of a recorder, checked and converted.
struct RecorderReply {
    QString service;     // the reply service, or the progress output's name
    QString token;       // the instance uuid (the action removed for "record_uuid")
    QString action;      // "record" or "import" for "record_uuid"
    QString callerName;  // the calling agent (empty for progress values)
    QString callerUuid;
    QVariantList values; // in argument order
};
Q_DECLARE_METATYPE(RecorderReply)

// Lives until the process ends, so that a callback running while a module goes never reaches a
// deleted object: modules register the instances they own, and answers for anyone else are dropped.
class RecorderReplyRelay : public QObject
{
    Q_OBJECT

public:
    static RecorderReplyRelay* instance();
    static const QStringList& replyServices();

    // The reply services are declared while at least one module uses them.
    void attach(RecorderModule* module);
    void detach(RecorderModule* module);
    void registerInstance(const QString& uuid, RecorderModule* module);
    void unregisterInstance(const QString& uuid);

    // Checks and converts the arguments of a reply; false with a warning when they are wrong.
    static bool parseReply(const QString& service, omb_service_arg_t* arguments, size_t count, RecorderReply& reply);
    static bool splitRecordUuidToken(const QString& token, RecorderReply& reply);

    // The callbacks of the reply services and of the two progress inputs (network thread; user
    // data: the relay). Each checks the answer of its own service and hands it on, queued;
    // "unloaded" is accepted and ignored.
    static omb_service_fn ombReply_context, ombReply_records, ombReply_recordUuid, ombReply_recordingStopped,
        ombReply_recordFilters, ombReply_unloaded, ombReply_loading, ombReply_loaded, ombReply_loading_failed,
        ombReply_filterApplied, ombReply_paused, ombReply_movedTo, ombReply_receiveExport, ombReply_replayEnded;
    static omb_io_fn ombInput_recordProgress, ombInput_replayProgress;

Q_SIGNALS:
    void replyReceived(const RecorderReply& reply);

public Q_SLOTS:
    // GUI thread: to the module of the instance (an unknown id to the first module, whose slot logs it).
    void route(const RecorderReply& reply);

private:
    explicit RecorderReplyRelay(QObject* parent = nullptr);
    void _initialiseServices();
    void _removeServices();

    static void _onReply(const char* service, const char* callerName, const char* callerUuid,
                         omb_service_arg_t* arguments, size_t count, const char* token, void* data);
    static void _onProgress(const QString& output, const char* name, omb_io_value_type_t valueType, void* value,
                            size_t size, void* data);

    QList<QPointer<RecorderModule>> _modules;
    QHash<QString, QPointer<RecorderModule>> _instances;
};
