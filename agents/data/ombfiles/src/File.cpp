/*
 * Runs one file of a root as a network agent: services and inputs arrive as library callbacks,
 * which get the File back through the data pointer registered with them. Handlers that use the
 * File first take a Call, which counts them in or turns them away once destruction has been asked,
 * and those that change IOs or write then take the work lock. Writing happens on the calling
 * thread, while a read is just queued for the read actor, which publishes the outputs on its own
 * thread. File_new builds everything before it activates the agent, and s_finish ends the actor
 * before the agent.
 */
#include "File.h"

#include "Files.h"
#include "fileio.h"
#include "paths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ombfiles {

namespace {

using namespace std::chrono_literals;

// The inputs and outputs of each mode, in the order they are removed.
const char *const kWriteInputs[] = {"append", "overwrite", "appendData", "overwriteData"};
// "written" and "read" are in neither list, so s_remove_IOs handles them by name; an IO added to a
// mode must be added to the removal too, or it outlives a change of mode.
const char *const kReadOutputs[] = {"allAtOnce", "perLine", "name", "allAtOnceData"};

void s_finish(File *file);

// A callback on a sub-agent: does nothing once the sub-agent is destroyed or being destroyed,
// and finishes a destruction asked meanwhile when it is the last one to return.
class Call {
public:
    // A null File leaves entered_ false, so handlers can pass on what s_file_of returned and test
    // just the Call.
    explicit Call(File *file) : file_(file)
    {
        if (!file)
            return;
        std::lock_guard<std::mutex> guard(file->lifeLock);
        // The flags are read and the count raised under the same lock that File_destroy takes.
        // Either the destruction sees this call in activeCalls and leaves the ending to it, or
        // this call sees destroyAsked and does not start.
        if (file->destroyAsked || file->destroyed)
            return;
        ++file->activeCalls;
        entered_ = true;
    }
    ~Call()
    {
        if (!entered_)
            return;
        // The decision is made under lifeLock but carried out after its release, because s_finish
        // joins the read actor and may have to wait for it.
        bool finish;
        {
            std::lock_guard<std::mutex> guard(file_->lifeLock);
            --file_->activeCalls;
            // With two calls running when destruction is asked, the first to return brings the
            // count from 2 to 1 and leaves; the second brings it to 0, sets destroyed and runs
            // s_finish. Setting destroyed under the lock makes the ending happen once.
            finish = file_->activeCalls == 0 && file_->destroyAsked && !file_->destroyed;
            if (finish)
                file_->destroyed = true;
        }
        if (finish)
            s_finish(file_);
    }
    // A copy would lower activeCalls a second time for a single entry, and the agent could end
    // under a running callback.
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;
    explicit operator bool() const { return entered_; }

private:
    File *file_;
    bool entered_ = false;
};

// ---- inputs and outputs ---------------------------------------------------------------------

void File_appendInputCallback(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t,
                              void *);
void File_overwriteInputCallback(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t,
                                 void *);
void File_appendDataInputCallback(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t,
                                  void *);
void File_overwriteDataInputCallback(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *,
                                     size_t, void *);
void File_readInputCallback(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t,
                            void *);

// Removes every IO of both modes that exists (work lock held).
void s_remove_IOs(ombagent_t *agent, File *)
{
    // Existence is tested each time because this runs from either mode, and also after a deletion
    // has already taken the IOs away.
    for (const char *input : kWriteInputs)
        if (ombagent_input_exists(agent, input))
            ombagent_input_remove(agent, input);
    if (ombagent_output_exists(agent, "written"))
        ombagent_output_remove(agent, "written");
    if (ombagent_input_exists(agent, "read"))
        ombagent_input_remove(agent, "read");
    for (const char *output : kReadOutputs)
        if (ombagent_output_exists(agent, output))
            ombagent_output_remove(agent, output);
}

// An input that exists already keeps its observer and does not get a second one. The File is
// handed over as the observer's data, which is what the input callbacks cast back.
void s_input(ombagent_t *agent, File *file, const char *name, omb_io_value_type_t type, ombagent_io_fn *observer)
{
    if (!ombagent_input_exists(agent, name)) {
        ombagent_input_create(agent, name, type, nullptr, 0);
        ombagent_observe_input(agent, name, observer, file);
    }
}

void s_output(ombagent_t *agent, const char *name, omb_io_value_type_t type)
{
    if (!ombagent_output_exists(agent, name))
        ombagent_output_create(agent, name, type, nullptr, 0);
}

// Old IOs go first, so the two modes are not mixed. The mode is stored for notifyEditedCallback,
// which rebuilds the IOs from it after s_remove_IOs, a function that leaves the mode as it was.
void s_set_write_mode(ombagent_t *agent, File *file)
{
    s_remove_IOs(agent, file);
    s_input(agent, file, "append", OMB_STRING_T, File_appendInputCallback);
    s_input(agent, file, "overwrite", OMB_STRING_T, File_overwriteInputCallback);
    s_input(agent, file, "appendData", OMB_DATA_T, File_appendDataInputCallback);
    s_input(agent, file, "overwriteData", OMB_DATA_T, File_overwriteDataInputCallback);
    s_output(agent, "written", OMB_IMPULSION_T);
    file->mode = kWriteMode;
}

void s_set_read_mode(ombagent_t *agent, File *file)
{
    s_remove_IOs(agent, file);
    s_input(agent, file, "read", OMB_IMPULSION_T, File_readInputCallback);
    s_output(agent, "allAtOnce", OMB_STRING_T);
    s_output(agent, "perLine", OMB_STRING_T);
    s_output(agent, "name", OMB_STRING_T);
    s_output(agent, "allAtOnceData", OMB_DATA_T);
    file->mode = kReadMode;
}

// Callers hold a Call, which keeps file->agent alive, and have released work by the time they get
// here.
void s_set_written(File *file)
{
    ombagent_output_set_impulsion(file->agent, "written");
}

// What the text inputs share: the checks and the log line.
bool s_text_input(const char *function, ombagent_t *agent, const char *name, void *value, void *data)
{
    if (!agent || !data) {
        omb_log(OMB_LOG_ERROR, function, "Error : null agent in IO callback");
        return false;
    }
    // Just a null value is refused; an empty text is not null and goes on as a write of 0 bytes.
    if (!value) {
        omb_log(OMB_LOG_ERROR, function, "Error in IO");
        return false;
    }
    omb_log(OMB_LOG_INFO, function, "%s changed to %s", name, static_cast<const char *>(value));
    return true;
}

// Same checks as for texts, but the value is not logged: data is counted by its size and need not
// end with a zero byte, which "%s" would rely on.
bool s_data_input(const char *function, ombagent_t *agent, void *value, void *data)
{
    if (!agent || !data) {
        omb_log(OMB_LOG_ERROR, function, "Error : null agent in IO callback");
        return false;
    }
    if (!value) {
        omb_log(OMB_LOG_ERROR, function, "Error in IO");
        return false;
    }
    return true;
}

// The size from the library is ignored here: File_setAppendI measures the text with strlen, so a
// text ends at its first zero byte. The data variants pass the size through and keep such bytes.
void File_appendInputCallback(ombagent_t *agent, omb_io_type_t, const char *name, omb_io_value_type_t,
                              void *value, size_t, void *data)
{
    if (s_text_input(__func__, agent, name, value, data))
        File_setAppendI(static_cast<File *>(data), static_cast<const char *>(value));
}

void File_overwriteInputCallback(ombagent_t *agent, omb_io_type_t, const char *name, omb_io_value_type_t,
                                 void *value, size_t, void *data)
{
    if (s_text_input(__func__, agent, name, value, data))
        File_setOverwriteI(static_cast<File *>(data), static_cast<const char *>(value));
}

void File_appendDataInputCallback(ombagent_t *agent, omb_io_type_t, const char *, omb_io_value_type_t, void *value,
                                  size_t size, void *data)
{
    if (s_data_input(__func__, agent, value, data))
        File_setAppendDataI(static_cast<File *>(data), value, size);
}

void File_overwriteDataInputCallback(ombagent_t *agent, omb_io_type_t, const char *, omb_io_value_type_t,
                                     void *value, size_t size, void *data)
{
    if (s_data_input(__func__, agent, value, data))
        File_setOverwriteDataI(static_cast<File *>(data), value, size);
}

// The value is not checked as in the other inputs, since an impulsion carries none. The work is
// just queued, so the calling thread does not wait for the publication.
void File_readInputCallback(ombagent_t *agent, omb_io_type_t, const char *name, omb_io_value_type_t, void *,
                            size_t, void *data)
{
    if (!agent || !data) {
        omb_log(OMB_LOG_ERROR, __func__, "Error : null agent in IO callback");
        return;
    }
    omb_log(OMB_LOG_INFO, __func__, "%s changed (impulsion)", name);
    File_setReadI(static_cast<File *>(data));
}

// ---- read actor -----------------------------------------------------------------------------

// Waits `delay` unless the sub-agent is being destroyed; false then.
bool s_pause(File *file, std::chrono::milliseconds delay)
{
    std::unique_lock<std::mutex> guard(file->actorLock);
    // wait_for returns the predicate's value: true as soon as stop is set, false when the delay
    // has passed, hence the negation. A READ queued meanwhile also wakes the actor, but stop is
    // still false and the wait goes on for the rest of the delay.
    return !file->actorWake.wait_for(guard, delay, [file] { return file->stop.load(); });
}

void s_publish_content(File *file)
{
    // The place is looked up again for each read, without asking for parent folders to be made: a
    // read should not create anything.
    Target target = File_place(file, false);
    if (!target.refusal.empty()) {
        omb_log(OMB_LOG_ERROR, "read_actor_fn", "%s leads out of the root directory: not read", file->name.c_str());
        return;
    }
    std::vector<char> bytes;
    if (!target.found() || readRange(target.place, 0, -1, bytes) != ReadStatus::Read)
        return;
    ombagent_output_set_string(file->agent, "name", file->name.c_str());
    ombagent_output_set_data(file->agent, "allAtOnceData", bytes.data(), bytes.size());
    // The zero byte is added after allAtOnceData has been set, so the data output gets the exact
    // bytes and the string output a terminated text. A content "ab" gives 2 bytes of data, then
    // 'a', 'b', '\0' for the string; a content holding a zero byte reads as a shorter string.
    bytes.push_back('\0');
    ombagent_output_set_string(file->agent, "allAtOnce", bytes.data());
    // Swapping with an empty vector gives the memory back now, which clear() would not promise;
    // the loop below can last long on a large file.
    std::vector<char>().swap(bytes);

    // The lines come from a second opening of the file, so a change made since the first reading
    // can show in perLine and not in allAtOnce.
    Fd descriptor = openForReading(target.place);
    FILE *stream = descriptor.ok() ? fdopen(descriptor.get(), "rb") : nullptr;
    if (!stream)
        return;
    // Released after the null check because a failed fdopen does not take the descriptor over:
    // until then it stays with its Fd.
    descriptor.release(); // the stream owns it now
    char *line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    // stop is looked at before each line, so a destruction does not wait for the end of a long
    // file.
    for (long number = 0; !file->stop; ++number) {
        if (number % 1000 == 0) {
            // the first line and every thousandth after it wait: the network keeps pace
            if (!s_pause(file, 500ms))
                break;
        }
        // getline allocates the buffer and enlarges it when needed, reusing it from line to line;
        // every way out of the loop passes by the single free and fclose below. A negative length
        // means the end of the file or an error.
        if ((length = getline(&line, &capacity, stream)) < 0)
            break;
        std::string text(line, (size_t)length);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        // Carriage returns go wherever they stand in the line: "a\r\n" is published as "a", and so
        // is a last line "a" without a newline. An empty line is published as an empty string.
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        ombagent_output_set_string(file->agent, "perLine", text.c_str());
    }
    free(line);
    fclose(stream);
}

// Takes commands one by one in the order they were queued, so two READs give two full
// publications, one after the other. The lock covers just the taking of a command, which lets
// s_send_actor queue more during a publication.
void read_actor_fn(File *file)
{
    omb_log(OMB_LOG_DEBUG, __func__, "Export actor started");
    for (;;) {
        std::string command;
        {
            std::unique_lock<std::mutex> guard(file->actorLock);
            file->actorWake.wait(guard, [file] { return !file->actorCommands.empty(); });
            command = std::move(file->actorCommands.front());
            file->actorCommands.pop_front();
        }
        if (command == "$TERM")
            break;
        // s_finish puts "$TERM" behind what is already queued. With READ, READ, "$TERM" and stop
        // set, both READs are dropped here and the loop ends at once.
        if (command == "READ" && !file->stop)
            s_publish_content(file);
    }
    omb_log(OMB_LOG_DEBUG, __func__, "Export actor stopped");
}

void s_send_actor(File *file, const char *command)
{
    {
        std::lock_guard<std::mutex> guard(file->actorLock);
        file->actorCommands.emplace_back(command);
    }
    file->actorWake.notify_all();
}

// The end of a destroyed sub-agent: its read actor, then its agent.
void s_finish(File *file)
{
    {
        // stop and "$TERM" are both needed: stop cuts short a running publication, "$TERM" ends an
        // actor waiting for commands. Setting stop under actorLock keeps s_pause from missing it
        // between its test and its sleep.
        std::lock_guard<std::mutex> guard(file->actorLock);
        file->stop = true;
        file->actorCommands.emplace_back("$TERM");
    }
    file->actorWake.notify_all();
    if (file->readActor.joinable()) {
        // A thread cannot join itself: join would throw. Should the last Call end on the read
        // actor, it is detached and leaves by the "$TERM" already queued.
        if (file->readActor.get_id() == std::this_thread::get_id())
            file->readActor.detach();
        else
            file->readActor.join();
    }
    // Comes after the join because the actor sets outputs on this agent until it stops.
    ombagent_destroy(&file->agent);
}

// ---- services -------------------------------------------------------------------------------

File *s_file_of(const char *function, void *data)
{
    // Logs a null pointer but still returns it; the Call built from it then refuses to enter.
    if (!data)
        omb_log(OMB_LOG_ERROR, function, "Error : null File in parameter callback");
    return static_cast<File *>(data);
}

// What the services that change the IOs share: a live sub-agent, one change at a time.
template <typename Change> void s_change_IOs(const char *function, void *data, Change change)
{
    File *file = s_file_of(function, data);
    Call call(file);
    if (!call)
        return;
    // Declared after the Call, so destroyed before it: work is free again when the Call's
    // destructor may run s_finish. Swapping the two would end the sub-agent with work still held.
    std::lock_guard<std::recursive_mutex> guard(file->work);
    change(file);
}

void readModeCallback(ombagent_t *agent, const char *, const char *, const char *, omb_service_arg_t *, size_t,
                      const char *, void *data)
{
    s_change_IOs(__func__, data, [agent](File *file) { s_set_read_mode(agent, file); });
}

void writeModeCallback(ombagent_t *agent, const char *, const char *, const char *, omb_service_arg_t *, size_t,
                       const char *, void *data)
{
    s_change_IOs(__func__, data, [agent](File *file) { s_set_write_mode(agent, file); });
}

// Three cases: with "written" present (write mode) it sends the impulsion; with "allAtOnce"
// present (read mode) it changes nothing; with neither, the IOs had been removed and are rebuilt.
// In this last case written stays false, so the return of the file sends no impulsion.
void notifyEditedCallback(ombagent_t *agent, const char *, const char *, const char *, omb_service_arg_t *, size_t,
                          const char *, void *data)
{
    File *file = s_file_of(__func__, data);
    Call call(file);
    if (!call)
        return;
    bool written = false;
    {
        std::lock_guard<std::recursive_mutex> guard(file->work);
        written = ombagent_output_exists(agent, "written");
        if (!written && !ombagent_output_exists(agent, "allAtOnce")) {
            // the file is back after a deletion: the IOs of the stored mode again
            if (file->mode == kWriteMode)
                s_set_write_mode(agent, file);
            else
                s_set_read_mode(agent, file);
        }
    }
    if (written)
        s_set_written(file);
}

void notifyDeletedCallback(ombagent_t *agent, const char *, const char *, const char *, omb_service_arg_t *,
                           size_t, const char *, void *data)
{
    s_change_IOs(__func__, data, [agent](File *file) { s_remove_IOs(agent, file); });
}

// Does not transfer anything itself: it asks the file server, under parentUuid, to send this file
// to the path given, and passes the caller's token along.
void downloadCallback(ombagent_t *agent, const char *, const char *, const char *, omb_service_arg_t *args,
                      size_t, const char *token, void *data)
{
    File *file = s_file_of(__func__, data);
    Call call(file);
    if (!call)
        return;
    if (!args || !args->as_string) {
        omb_log(OMB_LOG_ERROR, __func__, "Error in service parameters");
        return;
    }
    omb_service_arg_t *list = nullptr;
    omb_service_args_add_string(&list, file->name.c_str());
    omb_service_args_add_string(&list, args->as_string);
    ombagent_service_call(agent, file->parentUuid.c_str(), "downloadFile", &list, token);
}

// The answer is a call of the caller's own "getPath" service with the same token. onlyFile is sent
// as an empty string when the sub-agent was not made for a single file.
void pathCallback(ombagent_t *agent, const char *, const char *callerUuid, const char *, omb_service_arg_t *,
                  size_t, const char *token, void *data)
{
    File *file = s_file_of(__func__, data);
    Call call(file);
    if (!call)
        return;
    omb_service_arg_t *list = nullptr;
    omb_service_args_add_string(&list, file->name.c_str());
    omb_service_args_add_string(&list, file->onlyFile.c_str());
    ombagent_service_call(agent, callerUuid, "getPath", &list, token);
}

void deleteFileCallback(ombagent_t *, const char *, const char *callerUuid, const char *, omb_service_arg_t *,
                        size_t, const char *token, void *data)
{
    File *file = s_file_of(__func__, data);
    Call call(file);
    if (!call)
        return;
    // Both are copied before the sub-agent leaves the network, so the reply does not depend on
    // strings lent to this callback. A null token is still sent as null, not as the empty copy.
    const std::string caller = callerUuid ? callerUuid : "";
    const std::string tokenCopy = token ? token : "";
    Files_forgetFile(file->parent, file);
    File *self = file;
    // This callback's own Call is counted, so File_destroy just marks the File and deactivates the
    // agent; s_finish runs when the last Call ends. A local pointer is passed because File_destroy
    // clears the one it is given.
    File_destroy(&self); // ends when this callback returns
    // the sub-agent has left the network: the file server answers for it
    omb_service_call(caller.c_str(), "deleted", nullptr, token ? tokenCopy.c_str() : nullptr);
}

// Receives the replies declared in File_new: first an integer status, then a details text. A reply
// without details is logged as malformed, and a status other than -1 is accepted silently.
void handleErrorCallback(ombagent_t *, const char *, const char *, const char *service, omb_service_arg_t *args,
                         size_t, const char *, void *)
{
    const omb_service_arg_t *details = args ? args->next : nullptr;
    if (!details || !details->as_string) {
        omb_log(OMB_LOG_ERROR, __func__, "Error in service parameters");
        return;
    }
    if (args->as_int == -1)
        omb_log(OMB_LOG_ERROR, __func__, "Error while calling Files services: %s", details->as_string);
    (void)service;
}

} // namespace

File *File_new(Files *parent, const std::string &parentUuid, const RootDir &root, const std::string &name, const std::string &uid, const std::string &modeText,
               const std::string &onlyFile)
{
    if (!parent) {
        omb_log(OMB_LOG_ERROR, __func__, "a sub-agent needs its file server");
        return nullptr;
    }
    auto *file = new File;
    file->parent = parent;
    file->parentUuid = parentUuid;
    file->root = root;
    file->name = name;
    file->uid = uid;
    file->onlyFile = onlyFile;
    file->singleFile = !onlyFile.empty();

    // Done before the agent and the thread exist, so a failure has just the record to delete. It
    // needs root and name, which must be set above.
    Target target = File_place(file, true);
    if (!target.found() || !makeFileIfMissing(target.place)) {
        omb_log(OMB_LOG_ERROR, __func__, "could not create %s/%s: no sub-agent is made for it", root.given.c_str(),
                name.c_str());
        delete file;
        return nullptr;
    }

    ombagent_t *agent = ombagent_new(uid.c_str(), false);
    file->agent = agent;
    char *uuid = ombagent_uuid(agent);
    file->agentUuid = uuid ? uuid : "";
    // The uuid string belongs to the caller of ombagent_uuid, hence the copy and the free.
    free(uuid);
    ombagent_set_family(agent, kFileFamily);
    ombagent_definition_set_package(agent, "ruvidevi::data");
    ombagent_definition_set_class(agent, "File");

    ombagent_service_init(agent, "readMode", readModeCallback, file);
    ombagent_service_init(agent, "writeMode", writeModeCallback, file);
    ombagent_service_init(agent, "notifyEdited", notifyEditedCallback, file);
    ombagent_service_init(agent, "notifyDeleted", notifyDeletedCallback, file);
    ombagent_service_init(agent, "download", downloadCallback, file);
    ombagent_service_arg_add(agent, "download", "path", OMB_STRING_T);
    ombagent_service_init(agent, "path", pathCallback, file);
    ombagent_service_init(agent, "delete", deleteFileCallback, file);

    // Started after file->agent is set, because the actor publishes through it.
    file->readActor = std::thread(read_actor_fn, file);

    // These are services that take replies; "written" here is distinct from the output of that
    // name in write mode.
    for (const char *reply : {"written", "deleted", "created"}) {
        ombagent_service_init(agent, reply, handleErrorCallback, file);
        ombagent_service_arg_add(agent, reply, "status", OMB_INTEGER_T);
        ombagent_service_arg_add(agent, reply, "details", OMB_STRING_T);
    }
    // Any text but "write", an empty one included, gives read mode. The work lock is not taken, as
    // the agent is not active yet.
    if (modeText == "write")
        s_set_write_mode(agent, file);
    else
        s_set_read_mode(agent, file);
    // Last, so that peers meet the agent with its services and IOs complete.
    ombagent_activate(agent);
    return file;
}

// With no callback running, the ending happens here, on the caller's thread. Otherwise
// destroyAsked turns new callbacks away and the last running Call does the ending. A second
// request through another pointer finds the flags set and returns, having cleared that pointer.
void File_destroy(File **handle)
{
    if (!handle || !*handle)
        return;
    File *file = *handle;
    *handle = nullptr;
    bool finishNow;
    ombagent_t *agent;
    {
        std::lock_guard<std::mutex> guard(file->lifeLock);
        if (file->destroyAsked || file->destroyed)
            return;
        file->destroyAsked = true;
        finishNow = file->activeCalls == 0;
        if (finishNow)
            file->destroyed = true;
        agent = file->agent;
    }
    if (finishNow) {
        s_finish(file);
        return;
    }
    // callbacks still run on it: it leaves the network now, the last of them ends it
    if (agent)
        ombagent_deactivate(agent);
}

// A reference into the record, so valid as long as the record is.
const std::string &File_getName(File *file) { return file->name; }
ombagent_t *File_getAgent(File *file) { return file->agent; }
int File_getMode(File *file) { return file->mode; }
const std::string &File_getUid(File *file) { return file->uid; }

// Returns a copy made under work, since a handler may replace the text at any moment. It is the
// last text given, as appended data leaves it alone.
std::string File_getAppendI(File *file)
{
    std::lock_guard<std::recursive_mutex> guard(file->work);
    return file->appendI;
}

std::string File_getOverwriteI(File *file)
{
    std::lock_guard<std::recursive_mutex> guard(file->work);
    return file->overwriteI;
}

Target File_place(File *file, bool makeParents)
{
    return locateArgument(file->root, file->name, {true, makeParents});
}

// The Call covers just the queueing. The publication runs later without one, and s_finish waits
// for it by joining the actor.
void File_setReadI(File *file)
{
    Call call(file);
    if (call)
        s_send_actor(file, "READ");
}

namespace {

// Serves texts and data alike: text is null for data, and appendI then keeps its former value. It
// writes to the file directly, whereas s_overwrite goes through the file server.
void s_append(File *file, const void *bytes, size_t size, const char *text)
{
    Call call(file);
    if (!call)
        return;
    {
        std::lock_guard<std::recursive_mutex> guard(file->work);
        if (text)
            file->appendI = text;
        // Looked up at each write, this time asking for missing parent folders to be made.
        Target target = File_place(file, true);
        if (!target.refusal.empty())
            omb_log(OMB_LOG_ERROR, "File_setAppendI", "%s leads out of the root directory: not written",
                    file->name.c_str());
        else if (!target.found() || appendTo(target.place, bytes, size) != WriteStatus::Written)
            omb_log(OMB_LOG_ERROR, "File_setAppendI", "could not append to %s", file->name.c_str());
    }
    s_set_written(file);
}

void s_overwrite(File *file, const void *bytes, size_t size, const char *text)
{
    Call call(file);
    if (!call)
        return;
    {
        std::lock_guard<std::recursive_mutex> guard(file->work);
        if (text)
            file->overwriteI = text;
        // The parent replaces the whole content; the sub-agent's own uuid goes with the request,
        // and no token.
        Files_replace(file->parent, file->name.c_str(), bytes, size, file->agentUuid.c_str(), nullptr);
    }
    s_set_written(file);
}

} // namespace

// The text must not be null, because strlen reads it; s_text_input has refused null for the
// inputs. It is passed twice, as the bytes to write and as the copy to keep: "abc" writes 3 bytes,
// without the terminator.
void File_setAppendI(File *file, const char *text) { s_append(file, text, strlen(text), text); }
void File_setOverwriteI(File *file, const char *text) { s_overwrite(file, text, strlen(text), text); }
void File_setAppendDataI(File *file, const void *bytes, size_t size) { s_append(file, bytes, size, nullptr); }
void File_setOverwriteDataI(File *file, const void *bytes, size_t size) { s_overwrite(file, bytes, size, nullptr); }

} // namespace ombfiles
