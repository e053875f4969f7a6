/*
 * Performs blocking HTTP requests through libcurl and offers them to other agents as services. A
 * service call is copied into a Job and queued; the client's request thread takes jobs in order,
 * runs each through the same public functions a direct caller uses, and answers with a "reply"
 * call. These functions meet in s_perform, which sets up the client's single curl handle, runs the
 * transfer, calls the handler and puts the handle back to a plain GET. Destruction stops and joins
 * the request thread before it frees the handle that thread uses.
 */
#include "ombREST.h"

#include "util.h"

#include <ruvidevi.h>

#include <curl/curl.h>

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ombsocket {

namespace {

// rest_Mutex: the requests of every client, one at a time; also guards libcurl's global state
// and the settings of the clients.
std::mutex rest_Mutex;
// How many clients hold libcurl's global state (libcurl counts its own initialisations too).
int curlClient_globalInits = 0;

// A request queued by a service for the request thread.
struct Job {
    int kind = OMBREST_GET;
    std::string url;
    // Raw bytes, possibly with zero bytes inside; stays empty for GET and DELETE, and for a call
    // without a second argument.
    std::string body;
    std::string callerUuid;
    // Unset when the call had no token or an empty one; the reply then goes out with a null token.
    std::optional<std::string> token;
};

} // namespace

// One HTTP client. The curl handle, timeout, userAgent and headers are used under rest_Mutex, the
// queue under jobsMutex; keeping the two apart lets services queue jobs while a request is
// running.
struct ombREST_t {
    CURL *curl = nullptr;
    // Seconds allowed for a whole request; 0 is libcurl's value for no limit.
    int64_t timeout = 0;
    std::optional<std::string> userAgent;
    // Owned list, null when there are no extra headers; it must stay alive while a request uses
    // it.
    curl_slist *headers = nullptr;
    // the request thread and its queue
    std::thread worker;
    std::mutex jobsMutex;
    std::condition_variable jobsReady;
    std::deque<Job> jobs;
    // Atomic because the progress callback reads it in mid-transfer without holding jobsMutex.
    std::atomic<bool> stopping{false};
};

namespace {

// Collects one response; any tells whether the write callback ran at all, so that a response
// without a body reaches the handler as null.
struct ResponseBuffer {
    std::string bytes;
    bool any = false;
};

// Read position in a body being uploaded. It does not own the bytes, which must outlive the
// transfer.
struct UploadSource {
    const char *position;
    size_t left;
};

// Called by libcurl once for each piece of the body, so pieces are appended. Returning anything
// but the full size would make libcurl abort the transfer.
size_t _curl_write_cb(char *data, size_t size, size_t count, void *userp)
{
    auto *response = static_cast<ResponseBuffer *>(userp);
    size_t total = size * count;
    response->bytes.append(data, total);
    response->any = true;
    return total;
}

// Hands out the next piece of an upload, limited by curl's buffer and by what is left. With 100000
// bytes and a buffer of 65536, it gives 65536, then 34464, then 0, which means the end of the
// data.
size_t _curl_read_cb(char *buffer, size_t size, size_t count, void *userp)
{
    auto *source = static_cast<UploadSource *>(userp);
    size_t copied = std::min(size * count, source->left);
    memcpy(buffer, source->position, copied);
    source->position += copied;
    source->left -= copied;
    return copied;
}

// Lets ombREST_destroy cut short a running transfer instead of waiting for its end or its
// time-out.
int _curl_progress_cb(void *clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<ombREST_t *>(clientp)->stopping ? 1 : 0; // non-zero aborts the request
}

// One request: the kind's own settings are made by `setKind` and undone afterwards.
void s_perform(ombREST_t *self, int kind, const char *url, const std::function<void(CURL *)> &setKind,
               ombREST_handler *handler, void *user)
{
    // Held until the handle is reset, the handler's run included. The mutex is not recursive, so a
    // handler must not call back into functions that lock it, such as ombREST_get or
    // ombREST_addHeader.
    std::lock_guard<std::mutex> guard(rest_Mutex);
    CURL *curl = self->curl;
    ResponseBuffer response;
    curl_easy_setopt(curl, CURLOPT_URL, url);
    // an HTTP client: a url of any other scheme (file://, ...) is refused, redirections too
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // The server's certificate chain and its host name must both check out; a stapled OCSP status
    // is not asked for.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYSTATUS, 0L);
    setKind(curl);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, (long)self->timeout);
    if (self->userAgent)
        curl_easy_setopt(curl, CURLOPT_USERAGENT, self->userAgent->c_str());
    // Set again for each request: libcurl keeps only the pointer, and the list may have been
    // extended or freed since the last one.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, self->headers);

    // Only a failed transfer counts as an error here. An HTTP status such as 404 still gives
    // CURLE_OK, so the handler receives that page's body and is not told the status; after a
    // failure the handler is not called at all.
    CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK)
        omb_error("http query failed (%s): %s\n", url, curl_easy_strerror(rc));
    else if (handler)
        handler(url, kind, response.any ? response.bytes.c_str() : nullptr, response.bytes.size(), user);

    // back to a plain handle: no body, no upload, no custom method, no form
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)-1);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, (curl_off_t)-1);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, nullptr);
    // Comes after the body options because setting those can itself change the request method.
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // The response buffer is a local variable, so the handle must not keep its address after the
    // return.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
}

// ---- services --------------------------------------------------------------------------------

// The reply context: who called, with which token.
struct ReplyContext {
    std::string callerUuid;
    std::optional<std::string> token;
};

// Sends the "reply" call with the url and the body. It runs only for completed transfers, so a
// service caller gets no reply when the request fails.
void _rest_cb(const char *url, int, const char *body, size_t, void *user)
{
    auto *context = static_cast<ReplyContext *>(user);
    omb_service_arg_t *args = nullptr;
    omb_service_args_add_string(&args, url);
    // the body as a text: up to its first zero byte; an empty body is no text
    omb_service_args_add_string(&args, body && body[0] ? body : nullptr);
    omb_service_call(context->callerUuid.c_str(), "reply", &args, context->token ? context->token->c_str() : nullptr);
}

// Runs one job to its end on the request thread. The context can live on the stack because the
// request functions return only after the handler has run.
void s_run_job(ombREST_t *self, const Job &job)
{
    ReplyContext context{job.callerUuid, job.token};
    const char *url = job.url.c_str();
    switch (job.kind) {
    case OMBREST_GET: ombREST_get(self, url, _rest_cb, &context); break;
    case OMBREST_POST: ombREST_post(self, url, job.body.data(), job.body.size(), _rest_cb, &context); break;
    case OMBREST_PUT: ombREST_put(self, url, job.body.data(), job.body.size(), _rest_cb, &context); break;
    case OMBREST_DELETE: ombREST_delete(self, url, _rest_cb, &context); break;
    default: break;
    }
}

// Body of the request thread: waits for a job or for the stop, which wins over jobs still queued.
void s_worker(ombREST_t *self)
{
    for (;;) {
        Job job;
        {
            // The lock covers only the removal of the job, so that services are not blocked during
            // the transfer.
            std::unique_lock<std::mutex> lock(self->jobsMutex);
            self->jobsReady.wait(lock, [self] { return self->stopping || !self->jobs.empty(); });
            if (self->stopping)
                return;
            job = std::move(self->jobs.front());
            self->jobs.pop_front();
        }
        s_run_job(self, job);
    }
}

// Queues the request of a service call; a call without url sends nothing and gets no reply.
void s_queue(void *my_data, int kind, const char *sender_uuid, omb_service_arg_t *first, bool withBody,
             const char *token)
{
    auto *self = static_cast<ombREST_t *>(my_data);
    const char *url = argText(first);
    if (!url || !sender_uuid)
        return;
    // Everything is copied into the job, since the request runs later on another thread, when the
    // call's arguments may be gone.
    Job job;
    job.kind = kind;
    job.url = url;
    if (withBody && first->next) {
        // the byte count the library gives: a text's counts its terminating zero, sent as well
        const void *bytes = argBytes(first->next);
        if (bytes)
            job.body.assign(static_cast<const char *>(bytes), argSize(first->next));
    }
    job.callerUuid = sender_uuid;
    if (token && *token) // a call without token reaches us from the network with an empty one
        job.token = token;
    {
        std::lock_guard<std::mutex> guard(self->jobsMutex);
        self->jobs.push_back(std::move(job));
    }
    self->jobsReady.notify_one();
}

// The service handlers only queue, so the thread that delivers the call never waits for the
// network. For get and delete, arguments after the url are ignored.
void rest_get_cb(const char *, const char *sender_uuid, const char *, omb_service_arg_t *first, size_t,
                 const char *token, void *my_data)
{
    s_queue(my_data, OMBREST_GET, sender_uuid, first, false, token);
}
void rest_post_cb(const char *, const char *sender_uuid, const char *, omb_service_arg_t *first, size_t,
                  const char *token, void *my_data)
{
    s_queue(my_data, OMBREST_POST, sender_uuid, first, true, token);
}
// Same path as post; the two services differ in the declared type of the body. A text "abc" is
// sent as 4 bytes, its terminating zero included.
void rest_posts_cb(const char *, const char *sender_uuid, const char *, omb_service_arg_t *first, size_t,
                   const char *token, void *my_data)
{
    s_queue(my_data, OMBREST_POST, sender_uuid, first, true, token);
}
void rest_put_cb(const char *, const char *sender_uuid, const char *, omb_service_arg_t *first, size_t,
                 const char *token, void *my_data)
{
    s_queue(my_data, OMBREST_PUT, sender_uuid, first, true, token);
}
void rest_puts_cb(const char *, const char *sender_uuid, const char *, omb_service_arg_t *first, size_t,
                  const char *token, void *my_data)
{
    s_queue(my_data, OMBREST_PUT, sender_uuid, first, true, token);
}
void rest_delete_cb(const char *, const char *sender_uuid, const char *, omb_service_arg_t *first, size_t,
                    const char *token, void *my_data)
{
    s_queue(my_data, OMBREST_DELETE, sender_uuid, first, false, token);
}

} // namespace

// Creates a client and starts its request thread, or returns null when libcurl gives no handle;
// the global initialisation is then undone, to keep the count balanced.
ombREST_t *ombREST_new()
{
    auto *self = new ombREST_t();
    {
        std::lock_guard<std::mutex> guard(rest_Mutex);
        curl_global_init(CURL_GLOBAL_ALL);
        ++curlClient_globalInits;
        self->curl = curl_easy_init();
        if (!self->curl) {
            omb_error("impossible to init CURL handle");
            curl_global_cleanup();
            --curlClient_globalInits;
            delete self;
            return nullptr;
        }
    }
    self->userAgent = "ombREST/1.0";
    curl_easy_setopt(self->curl, CURLOPT_USERAGENT, "ombREST/1.0");
    curl_easy_setopt(self->curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(self->curl, CURLOPT_WRITEFUNCTION, _curl_write_cb);
    // requests run on several threads: no signals for time-outs
    curl_easy_setopt(self->curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(self->curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(self->curl, CURLOPT_XFERINFOFUNCTION, _curl_progress_cb);
    curl_easy_setopt(self->curl, CURLOPT_XFERINFODATA, self);
    // Started last, once the handle is fully configured.
    self->worker = std::thread(s_worker, self);
    return self;
}

// Ends the client and nulls the caller's pointer. Queued jobs are dropped and counted, while a job
// already taken is aborted through the progress callback. Not to be called from a handler, because
// it joins the request thread and takes rest_Mutex.
void ombREST_destroy(ombREST_t **self_p)
{
    assert(self_p && *self_p);
    ombREST_t *self = *self_p;
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> guard(self->jobsMutex);
        // Set under jobsMutex, so that the request thread cannot miss the wake-up between testing
        // its condition and going to sleep.
        self->stopping = true;
        dropped = self->jobs.size();
        self->jobs.clear();
    }
    self->jobsReady.notify_all();
    // The handle and headers may be freed only after this join, since a last request can still be
    // using them.
    self->worker.join();
    if (dropped > 0)
        omb_warn("%zu http requests were not sent: the client is closing", dropped);
    {
        std::lock_guard<std::mutex> guard(rest_Mutex);
        curl_slist_free_all(self->headers);
        curl_easy_cleanup(self->curl);
        curl_global_cleanup();
        --curlClient_globalInits;
    }
    delete self;
    *self_p = nullptr;
}

// Takes effect from the next request on; like the other setters, it waits for a running request to
// finish.
void ombREST_setTimeout(ombREST_t *self, int64_t seconds)
{
    assert(self && seconds >= 0);
    std::lock_guard<std::mutex> guard(rest_Mutex);
    self->timeout = seconds;
}

void ombREST_setUserAgent(ombREST_t *self, const char *userAgent)
{
    assert(self);
    std::lock_guard<std::mutex> guard(rest_Mutex);
    if (userAgent)
        self->userAgent = userAgent;
    else
        self->userAgent.reset();
}

void ombREST_addHeader(ombREST_t *self, const char *header)
{
    assert(self && header);
    std::lock_guard<std::mutex> guard(rest_Mutex);
    // libcurl copies the header text, so the caller keeps ownership of its string.
    self->headers = curl_slist_append(self->headers, header);
}

void ombREST_clearHeaders(ombREST_t *self)
{
    assert(self);
    std::lock_guard<std::mutex> guard(rest_Mutex);
    curl_slist_free_all(self->headers);
    // Without this, the next request would use the freed list and the next clear would free it
    // twice.
    self->headers = nullptr;
}

void ombREST_get(ombREST_t *self, const char *url, ombREST_handler *handler, void *user)
{
    assert(self && url);
    s_perform(self, OMBREST_GET, url, [](CURL *curl) { curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); }, handler,
              user);
}

// Sends count bytes as the body. libcurl does not copy them, which is fine because the call
// returns only when the transfer is over.
void ombREST_post(ombREST_t *self, const char *url, const void *bytes, size_t count, ombREST_handler *handler,
                  void *user)
{
    assert(self && url && bytes);
    s_perform(
        self, OMBREST_POST, url,
        [bytes, count](CURL *curl) {
            // The explicit size lets zero bytes through and makes an empty body possible;
            // otherwise libcurl would measure the body as a C string.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)count);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, bytes);
        },
        handler, user);
}

// Uploads the bytes through _curl_read_cb, with a source on the stack that lasts until s_perform
// returns.
void ombREST_put(ombREST_t *self, const char *url, const void *bytes, size_t count, ombREST_handler *handler,
                 void *user)
{
    assert(self && url && bytes);
    UploadSource source{static_cast<const char *>(bytes), count};
    s_perform(
        self, OMBREST_PUT, url,
        [&source, count](CURL *curl) {
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, _curl_read_cb);
            curl_easy_setopt(curl, CURLOPT_READDATA, &source);
            // Announces the length in advance, so that libcurl need not send the body in chunks.
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, (curl_off_t)count);
        },
        handler, user);
}

// A plain GET whose method word is replaced; s_perform removes the replacement, or the next
// requests would be sent as DELETE too.
void ombREST_delete(ombREST_t *self, const char *url, ombREST_handler *handler, void *user)
{
    assert(self && url);
    s_perform(self, OMBREST_DELETE, url, [](CURL *curl) { curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE"); },
              handler, user);
}

// Sends a multipart form. An item of kind 0 names a file whose content is uploaded, and the value
// of other kinds is sent as zero-terminated text; items may be null when count is 0.
void ombREST_form(ombREST_t *self, const char *url, const ombREST_formItem *items, size_t count,
                  ombREST_handler *handler, void *user)
{
    assert(self && url && (items || count == 0));
    curl_mime *form = curl_mime_init(self->curl);
    for (size_t i = 0; i < count; ++i) {
        curl_mimepart *part = curl_mime_addpart(form);
        curl_mime_name(part, items[i].name);
        if (items[i].kind == 0)
            curl_mime_filedata(part, items[i].value);
        else
            curl_mime_data(part, items[i].value, CURL_ZERO_TERMINATED);
    }
    s_perform(self, OMBREST_DELETE, url, [form](CURL *curl) { curl_easy_setopt(curl, CURLOPT_MIMEPOST, form); },
              handler, user);
    // Freed only now: the transfer reads the form, and s_perform has already detached it from the
    // handle.
    curl_mime_free(form);
}

// Declares the six services with their arguments and their reply. Each handler gets self back as
// my_data, so the client must outlive the delivery of service calls.
void ombREST_registerInRuvidevi(ombREST_t *self)
{
    assert(self);
    struct Service {
        const char *name;
        omb_service_fn *handler;
        const char *bodyName;
        omb_io_value_type_t bodyType;
    };
    const Service services[] = {
        {"get", rest_get_cb, nullptr, OMB_UNKNOWN_T},           {"post", rest_post_cb, "data", OMB_DATA_T},
        {"posts", rest_posts_cb, "string", OMB_STRING_T},       {"put", rest_put_cb, "data", OMB_DATA_T},
        {"puts", rest_puts_cb, "string", OMB_STRING_T},         {"delete", rest_delete_cb, nullptr, OMB_UNKNOWN_T},
    };
    for (const Service &service : services) {
        omb_service_init(service.name, service.handler, self);
        omb_service_arg_add(service.name, "url", OMB_STRING_T);
        if (service.bodyName)
            omb_service_arg_add(service.name, service.bodyName, service.bodyType);
        omb_service_reply_add(service.name, "reply");
        omb_service_reply_arg_add(service.name, "reply", "url", OMB_STRING_T);
        omb_service_reply_arg_add(service.name, "reply", "body", OMB_STRING_T);
    }
}

} // namespace ombsocket
