// Logging: one sink writing to the console, the log file, the log stream and syslog.
#include "omb_private.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex s_log_mutex;

const char *const s_level_words[] = {"TRACE", "DEBUG", "INFO", "WARNING", "ERROR", "FATAL"};
const char *const s_level_colors[] = {"\x1b[94m", "\x1b[36m", "\x1b[32m",
                                      "\x1b[33m", "\x1b[31m", "\x1b[35m"};
const int s_syslog_priorities[] = {LOG_DEBUG, LOG_INFO, LOG_NOTICE, LOG_WARNING, LOG_ERR, LOG_CRIT};
const char *const s_color_reset = "\x1b[0m";

bool s_valid_level(omb_log_level_t level) { return (unsigned)level <= OMB_LOG_FATAL; }

// Creates a folder and its missing parents with mode 0755.
bool s_make_dirs(const std::string &path)
{
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty())
            continue;
        struct stat st;
        if (stat(partial.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return false;
            continue;
        }
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

std::string s_dirname(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return slash == 0 ? "/" : "";
    return path.substr(0, slash);
}

bool s_file_exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

// Shouts one value for every activated agent, outside the log mutex.
void s_shout_for_activated_agents(const char *title, const char *value)
{
    if (!core_context || !core_context->agents)
        return;
    std::vector<std::string> uuids;
    // Lines are written with or without the model mutex held by the writer.
    const bool already_held = model_lock_held_by_this_thread();
    if (!already_held)
        model_read_write_lock(__func__, __LINE__);
    if (core_context && core_context->agents)
        for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents))
            uuids.emplace_back(zhash_cursor(core_context->agents));
    if (!already_held)
        model_read_write_unlock(__func__, __LINE__);
    for (const auto &uuid : uuids)
        core_shout_private(title, value, uuid.c_str());
}

void s_format_time(char *buffer, size_t size)
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    struct tm tm_now;
    time_t seconds = tv.tv_sec;
    localtime_r(&seconds, &tm_now);
    snprintf(buffer, size, "%02d/%02d/%d;%02d:%02d:%02d.%06d", tm_now.tm_mday, tm_now.tm_mon + 1,
             tm_now.tm_year + 1900, tm_now.tm_hour, tm_now.tm_min, tm_now.tm_sec, (int)tv.tv_usec);
}

// Lines written while this thread handles what a peer sent (see AdminPeerTextScope).
thread_local int s_peer_text_depth = 0;

// `text` with its control characters written as escapes ("\r", "\x1b", the C1 controls of UTF-8
// as "\xc2\x9b"...), so that no logged text moves a terminal's cursor, colours it or rewrites
// its line. Tabs stay; line feeds become "\n" when `line_feeds`, else they stay.
std::string s_escaped(const char *text, bool line_feeds)
{
    std::string out;
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    size_t n = strlen(text);
    out.reserve(n);
    auto hex = [&out](unsigned char c) {
        char code[8];
        snprintf(code, sizeof(code), "\\x%02x", c);
        out += code;
    };
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = p[i];
        if (c == '\n' && line_feeds)
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f)
            hex(c);
        else if (c == 0xc2 && i + 1 < n && p[i + 1] >= 0x80 && p[i + 1] <= 0x9f) {
            hex(c);
            hex(p[++i]);
        } else
            out += static_cast<char>(c);
    }
    return out;
}

// Work that has to happen once the log mutex is released.
struct PendingShout {
    bool needed = false;
    std::string path;
};

// The log file path when none was set: <home>/Documents/Ruvidevi/logs/<agent name>.log, its
// folder made; a "/" of the name becomes "_", so that a name (which a peer's definition may give)
// never puts the file outside that folder. With no home folder known the path stays empty (no
// file, never a folder named "~" in the working directory) and an error says so once. Log mutex
// held.
void s_choose_default_log_file(omb_core_context *ctx, const char *agent_name,
                               PendingShout &pending)
{
    static bool no_home_reported = false;
    const std::string home = admin_home_folder();
    if (home.empty()) {
        if (!no_home_reported)
            fprintf(stderr, "error: no home folder (HOME is unset): no log file is written until a "
                            "log file path is set\n");
        no_home_reported = true;
        return;
    }
    char dir[OMB_MAX_PATH_LENGTH] = "";
    snprintf(dir, sizeof(dir), "%s%s", home.c_str(), &OMB_DEFAULT_LOG_DIR[1]);
    struct stat st;
    if (stat(dir, &st) != 0) {
        printf("creating log dir %s\n", dir);
        if (!s_make_dirs(dir))
            printf("error while creating log dir %s\n", dir);
    }
    std::string file_name = agent_name;
    std::replace(file_name.begin(), file_name.end(), '/', '_');
    snprintf(ctx->log_file_path, sizeof(ctx->log_file_path), "%s%s.log", dir, file_name.c_str());
    printf("using log file %s\n", ctx->log_file_path);
    if (ctx->node) {
        pending.needed = true;
        pending.path = ctx->log_file_path;
    }
}

void s_sink(const char *agent_name, omb_log_level_t level, const char *function,
            const char *format, va_list args, PendingShout &pending)
{
    omb_core_context *ctx = core_context;
    if (!ctx)
        return;
    const char *word = admin_log_level_word(level);
    // Agent names may come from definitions that peers load.
    const std::string name = s_escaped(agent_name, true);
    agent_name = name.c_str();

    va_list copy;
    // Read once: the network thread clears the field when it closes the socket, and closes it
    // only after passing through the log mutex that this line holds.
    zsock_t *logger = __atomic_load_n(&ctx->logger, __ATOMIC_ACQUIRE);
    const bool stream_on = ctx->log_in_stream && logger;
    const bool file_on = ctx->log_in_file && level >= ctx->log_file_level;
    if (file_on || stream_on) {
        // The text cut to the longest line allowed: the buffer holds what the text needs, so that
        // any setting (SIZE_MAX too) works and costs no more than the line itself.
        va_copy(copy, args);
        const int needed = omb_c_vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        const size_t max_len = std::min(ctx->log_file_max_line_length, needed > 0 ? static_cast<size_t>(needed) : 0);
        std::vector<char> raw(max_len + 1, '\0');
        va_copy(copy, args);
        omb_c_vsnprintf(raw.data(), max_len + 1, format, copy);
        va_end(copy);
        // One line each in the file and on the stream, whoever wrote the text.
        const std::string escaped = s_escaped(raw.data(), true);

        if (stream_on) {
            char *line = zsys_sprintf("%s;%s;%s;%s\n", agent_name, word, function, escaped.data());
            if (line) {
                zstr_send(logger, line);
                zstr_free(&line);
            }
        }

        if (file_on) {
            if (!ctx->log_file && ctx->log_file_path[0] == '\0')
                s_choose_default_log_file(ctx, agent_name, pending);
            if (ctx->log_file && !s_file_exists(ctx->log_file_path)) {
                fclose(ctx->log_file);
                ctx->log_file = nullptr;
            }
            if (!ctx->log_file && ctx->log_file_path[0] != '\0') {
                ctx->log_file = network_open_file(ctx->log_file_path, "a");
                if (!ctx->log_file)
                    printf("error while trying to create/open log file: %s\n", ctx->log_file_path);
            }
            if (ctx->log_file) {
                char time_text[64];
                s_format_time(time_text, sizeof(time_text));
                if (fprintf(ctx->log_file, "%s;%s;%s;%s;%s\n", agent_name, time_text, word,
                            function, escaped.data()) <= 0)
                    printf("error while writing logs in %s\n", ctx->log_file_path);
                else {
                    fflush(ctx->log_file);
                    ctx->log_nb_of_entries = 0;
                }
            }
        }
    }

    const bool console_on = ctx->log_in_console && level >= ctx->log_level;
    if (ctx->use_syslog || console_on) {
        char raw[OMB_MAX_LOG_LINE_LENGTH];
        va_copy(copy, args);
        omb_c_vsnprintf(raw, sizeof(raw), format, copy);
        va_end(copy);
        // Line feeds stay, but not those of a peer's text: it could forge whole lines.
        const std::string escaped = s_escaped(raw, s_peer_text_depth > 0);
        const char *text = escaped.c_str();
        if (console_on) {
            FILE *out = level >= OMB_LOG_WARN ? stderr : stdout;
            if (ctx->use_color_in_console)
                fprintf(out, "%s;%s%s%s;%s;%s\n", agent_name, s_level_colors[level], word,
                        s_color_reset, function, text);
            else
                fprintf(out, "%s;%s;%s;%s\n", agent_name, word, function, text);
            fflush(out);
        }
        if (ctx->use_syslog)
            syslog(s_syslog_priorities[level], "%s;%s;%s;%s", agent_name, word, function, text);
    }
}

void s_vlog_named(const char *agent_name, omb_log_level_t level, const char *function,
                  const char *format, va_list args)
{
    if (!s_valid_level(level))
        return;
    PendingShout pending;
    {
        std::lock_guard<std::mutex> guard(s_log_mutex);
        s_sink(agent_name, level, function, format, args, pending);
    }
    if (pending.needed)
        s_shout_for_activated_agents("LOG_FILE_PATH", pending.path.c_str());
}

thread_local bool s_inside_default_agent_creation = false;

// Whether a line of this level goes anywhere: when it does not, nothing is formatted.
bool s_line_is_wanted(omb_log_level_t level)
{
    std::lock_guard<std::mutex> guard(s_log_mutex);
    omb_core_context *ctx = core_context;
    return ctx && s_valid_level(level) &&
           ((ctx->log_in_file && level >= ctx->log_file_level) || (ctx->log_in_stream && ctx->logger) ||
            ctx->use_syslog ||
            (ctx->log_in_console && level >= ctx->log_level));
}

} // namespace

bool admin_log_is_wanted(omb_log_level_t level) { return s_line_is_wanted(level); }

void admin_wait_for_log_lines(void) { std::lock_guard<std::mutex> guard(s_log_mutex); }

void admin_set_log_stream_hwm(int hwm_value)
{
    std::lock_guard<std::mutex> guard(s_log_mutex);
    if (zsock_t *logger = core_context ? __atomic_load_n(&core_context->logger, __ATOMIC_ACQUIRE)
                                       : nullptr)
        zsock_set_sndhwm(logger, hwm_value);
}

AdminPeerTextScope::AdminPeerTextScope() { ++s_peer_text_depth; }
AdminPeerTextScope::~AdminPeerTextScope() { --s_peer_text_depth; }

const char *admin_log_level_word(omb_log_level_t level)
{
    return s_valid_level(level) ? s_level_words[level] : "";
}

void admin_vlog(ombagent_t *agent, omb_log_level_t level, const char *function,
                const char *format, va_list args)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(function);
    omb_REQUIRE(format);
    if (!s_line_is_wanted(level))
        return;
    std::string name;
    if (!core_agent_name_for_log(agent, name))
        return; // destroyed
    s_vlog_named(name.c_str(), level, function, format, args);
}

void admin_log(ombagent_t *agent, omb_log_level_t level, const char *function, const char *format,
               ...)
{
    va_list args;
    va_start(args, format);
    admin_vlog(agent, level, function, format, args);
    va_end(args);
}

void omb_log(omb_log_level_t level, const char *function, const char *format, ...)
{
    omb_REQUIRE(function);
    omb_REQUIRE(format);
    // The default agent is created on first use; while it is being created (or while the model
    // mutex is held by this thread and it does not exist yet) lines go out under its future name.
    if (!__atomic_load_n(&core_agent, __ATOMIC_ACQUIRE) && !s_inside_default_agent_creation && !model_lock_held_by_this_thread()) {
        s_inside_default_agent_creation = true;
        core_init_agent();
        s_inside_default_agent_creation = false;
    }
    if (!s_line_is_wanted(level))
        return;
    char message[OMB_MAX_LOG_LINE_LENGTH];
    va_list args;
    va_start(args, format);
    omb_c_vsnprintf(message, OMB_MAX_LOG_LINE_LENGTH - 1, format, args);
    va_end(args);
    ombagent_t *agent = __atomic_load_n(&core_agent, __ATOMIC_ACQUIRE);
    if (agent)
        admin_log(agent, level, function, "%s", message);
    else if (core_context) {
        admin_log_named(OMB_DEFAULT_AGENT_NAME, level, function, "%s", message);
    }
}

void admin_log_named(const char *agent_name, omb_log_level_t level, const char *function,
                     const char *format, ...)
{
    va_list args;
    va_start(args, format);
    s_vlog_named(agent_name, level, function, format, args);
    va_end(args);
}

void ombagent_log(omb_log_level_t level, const char *function, ombagent_t *agent,
                  const char *format, ...)
{
    omb_REQUIRE(function);
    omb_REQUIRE(agent);
    omb_REQUIRE(format);
    char message[OMB_MAX_LOG_LINE_LENGTH];
    va_list args;
    va_start(args, format);
    omb_c_vsnprintf(message, OMB_MAX_LOG_LINE_LENGTH - 1, format, args);
    va_end(args);
    admin_log(agent, level, function, "%s", message);
}

// ---- settings --------------------------------------------------------------------------------

void omb_log_set_console(bool verbose)
{
    core_init_agent();
    core_context->log_in_console = verbose;
}
bool omb_log_console(void)
{
    core_init_agent();
    return core_context->log_in_console;
}
void omb_log_set_console_level(omb_log_level_t level)
{
    core_init_agent();
    core_context->log_level = level;
}
omb_log_level_t omb_log_console_level(void)
{
    core_init_agent();
    return core_context->log_level;
}
void omb_log_set_console_color(bool use_color)
{
    core_init_agent();
    core_context->use_color_in_console = use_color;
}
bool omb_log_console_color(void)
{
    core_init_agent();
    return core_context->use_color_in_console;
}
void omb_log_set_file_level(omb_log_level_t level)
{
    core_init_agent();
    core_context->log_file_level = level;
}
void omb_log_set_file_max_line_length(size_t size)
{
    core_init_agent();
    core_context->log_file_max_line_length = size;
}
void omb_log_include_data(bool enable)
{
    core_init_agent();
    core_context->log_include_data = enable;
}
void omb_log_include_services(bool enable)
{
    core_init_agent();
    core_context->log_include_services = enable;
}
void omb_log_no_warning_if_undefined_service(bool enable)
{
    core_init_agent();
    core_context->log_no_warning_if_undefined_service = enable;
}
bool omb_log_syslog(void)
{
    core_init_agent();
    return core_context->use_syslog;
}
bool omb_log_stream(void)
{
    core_init_agent();
    return core_context->log_in_stream;
}
bool omb_log_file(void)
{
    core_init_agent();
    return core_context->log_in_file;
}

void omb_log_set_syslog(bool use_syslog)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    core_context->use_syslog = use_syslog;
    openlog("ruvidevi", LOG_PID, LOG_USER);
    model_read_write_unlock(__func__, __LINE__);
}

void omb_log_set_stream(bool stream)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    bool changed = core_context->log_in_stream != stream;
    core_context->log_in_stream = stream;
    bool started = core_network_started();
    model_read_write_unlock(__func__, __LINE__);
    if (changed && started)
        s_shout_for_activated_agents("LOG_IN_STREAM", stream ? "1" : "0");
}

void omb_log_set_file(bool use_log_file, const char *path)
{
    core_init_agent();
    bool shout_in_file = false;
    std::string shout_path;
    model_read_write_lock(__func__, __LINE__);
    omb_core_context *ctx = core_context;
    if (use_log_file != ctx->log_in_file) {
        ctx->log_in_file = use_log_file;
        shout_in_file = core_network_started();
    }
    if (path && path[0] != '\0') {
        char expanded[OMB_MAX_PATH_LENGTH] = "";
        admin_make_file_path(path, expanded, sizeof(expanded) - 1);

        if (expanded[0] != '\0' && !s_file_exists(expanded)) {
            std::string dir = s_dirname(expanded);
            if (!dir.empty())
                s_make_dirs(dir);
            FILE *created = network_open_file(expanded, "a");
            if (created)
                fclose(created);
        }
        // No home folder for a path under "~" (admin_make_file_path said so): the empty path is
        // not writable either.
        if (access(expanded, W_OK) != 0) {
            omb_LOG_ERROR(core_agent, "'%s' is not writable and will not be used", expanded);
        } else {
            // The sink may pick the default path meanwhile: compare and switch under its mutex.
            bool same = false, opened = false;
            {
                std::lock_guard<std::mutex> guard(s_log_mutex);
                same = strcmp(expanded, ctx->log_file_path) == 0;
                if (!same) {
                    snprintf(ctx->log_file_path, sizeof(ctx->log_file_path), "%s", expanded);
                    if (ctx->log_file) {
                        fflush(ctx->log_file);
                        fclose(ctx->log_file);
                        ctx->log_file = nullptr;
                    }
                    ctx->log_file = network_open_file(ctx->log_file_path, "a");
                    opened = ctx->log_file != nullptr;
                }
            }
            if (same)
                omb_LOG_INFO(core_agent, "'%s' is already the log path", expanded);
            else if (opened) {
                omb_LOG_INFO(core_agent, "switching to new log file: %s", expanded);
                if (ctx->node)
                    shout_path = expanded;
            } else
                omb_LOG_ERROR(core_agent, "could NOT create log file at path %s", expanded);
        }
    } else {
        std::lock_guard<std::mutex> guard(s_log_mutex);
        if (ctx->log_file) {
            fclose(ctx->log_file);
            ctx->log_file = nullptr;
        }
        ctx->log_file_path[0] = '\0';
    }
    model_read_write_unlock(__func__, __LINE__);
    if (shout_in_file)
        s_shout_for_activated_agents("LOG_IN_FILE", use_log_file ? "1" : "0");
    if (!shout_path.empty())
        s_shout_for_activated_agents("LOG_FILE_PATH", shout_path.c_str());
}

void omb_log_set_file_path(const char *path)
{
    core_init_agent();
    omb_log_set_file(core_context->log_in_file, path);
}

char *omb_log_file_path(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    char *result;
    {
        std::lock_guard<std::mutex> guard(s_log_mutex);
        result = core_context->log_file_path[0] ? s_strdup(core_context->log_file_path) : nullptr;
    }
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

void admin_close_log_file(void)
{
    std::lock_guard<std::mutex> guard(s_log_mutex);
    if (core_context && core_context->log_file) {
        fflush(core_context->log_file);
        fclose(core_context->log_file);
        core_context->log_file = nullptr;
    }
    if (core_context)
        core_context->log_file_path[0] = '\0';
}

void admin_make_file_path(const char *source, char *destination, size_t length)
{
    omb_REQUIRE(source);
    omb_REQUIRE(destination);
    if (source[0] == '~') {
        const std::string home = admin_home_folder();
        if (home.empty()) {
            omb_log(OMB_LOG_ERROR, "admin_make_file_path", "could not find path for home directory");
            return;
        }
        // Bounded to `length` characters in all, whatever the lengths of the home and the source.
        snprintf(destination, length + 1, "%s%s", home.c_str(), source + 1);
    } else
        snprintf(destination, length + 1, "%s", source);
}

std::string admin_expanded_path(const char *source)
{
    std::vector<char> out(OMB_MAX_PATH_LENGTH + 1, '\0');
    admin_make_file_path(source, out.data(), OMB_MAX_PATH_LENGTH);
    return out.data();
}

int omb_version(void) { return OMB_VERSION_NUMBER; }
int omb_protocol(void) { return OMB_PROTOCOL_NUMBER; }
