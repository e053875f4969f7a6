// The model mutex, IO lookup, the write path with its conversions, readers and the observer
// call-out.
#include "omb_private.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <climits>
#include <cmath>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {
// A plain std::mutex, so a thread that holds it must not lock it again. This is why the observers
// and the functions they may call run with it released.
std::mutex s_model_read_write_mutex;
// One flag per thread, raised after the lock is taken and lowered before it is given back, so it
// is never true in a thread that does not own the mutex.
thread_local bool s_model_lock_held = false;
} // namespace

// Must be paired with model_read_write_unlock on every return path, since no guard object does it.
// The two arguments are accepted but not used.
void model_read_write_lock(const char *function, int line)
{
    (void)function;
    (void)line;
    s_model_read_write_mutex.lock();
    s_model_lock_held = true;
}

void model_read_write_unlock(const char *function, int line)
{
    (void)function;
    (void)line;
    // Lowered while the mutex is still owned. After the unlock another thread may already own it,
    // and this thread must no longer claim it.
    s_model_lock_held = false;
    s_model_read_write_mutex.unlock();
}

// Answers for the calling thread only; it does not tell whether some other thread holds the mutex.
bool model_lock_held_by_this_thread(void) { return s_model_lock_held; }

// ---- shared value buffers --------------------------------------------------------------------

// A buffer of our own has its bytes right after the record, in the same block; an adopted one
// keeps the received message whose bytes it holds.
struct omb_value_buffer {
    // Starts at 1: whoever creates the buffer owns that first reference and either hands it to an
    // IO or releases it.
    std::atomic<size_t> references{1};
    // Points into the same malloc block for a buffer of our own, or into `message` for an adopted
    // one. It is never freed by itself.
    char *bytes = nullptr;
    bool adopted = false;
    // Initialized only in an adopted buffer. In a buffer of our own it holds garbage, so `adopted`
    // must be tested before it is touched.
    zmq_msg_t message;
};

namespace {

// The bytes of a buffer of our own start here: aligned as malloc would align them.
constexpr size_t kValueBufferHeader =
    (sizeof(omb_value_buffer) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
    alignof(std::max_align_t);

} // namespace

// Returns a buffer with one reference and uninitialized bytes, which the caller fills before
// sharing it.
omb_value_buffer *model_value_buffer_new(size_t size)
{
    // At least one byte is asked for, so that even a value of size 0 has a byte pointer that lies
    // inside the block.
    void *block = malloc(kValueBufferHeader + (size ? size : 1));
    omb_ASSERT_ALLOC(block);
    // Placement new starts the life of the atomic counter in raw memory;
    // model_value_buffer_release ends it with an explicit destructor call before free.
    auto *buffer = new (block) omb_value_buffer;
    // The header is the record size rounded up to the strictest alignment. With an alignment of
    // 16, a record of 100 bytes would give (100 + 15) / 16 * 16 = 112, so the bytes start at
    // offset 112.
    buffer->bytes = static_cast<char *>(block) + kValueBufferHeader;
    return buffer;
}

// Takes over a received message without copying its bytes. The caller's message is left empty but
// still valid, and the bytes live until the last reference to the returned buffer is released.
omb_value_buffer *model_value_buffer_adopt(zmq_msg_t *message)
{
    omb_REQUIRE(message);
    void *block = malloc(sizeof(omb_value_buffer));
    omb_ASSERT_ALLOC(block);
    auto *buffer = new (block) omb_value_buffer;
    buffer->adopted = true;
    // The destination must be a valid message first, because zmq_msg_move releases whatever it
    // held before.
    zmq_msg_init(&buffer->message);
    zmq_msg_move(&buffer->message, message);
    // Asked of the message at its final address, after the move: libzmq may keep the bytes of a
    // small message inside the zmq_msg_t itself. For the same reason the record must not be
    // relocated later.
    buffer->bytes = static_cast<char *>(zmq_msg_data(&buffer->message));
    return buffer;
}

char *model_value_buffer_bytes(omb_value_buffer *buffer) { return buffer ? buffer->bytes : nullptr; }

// Relaxed order is enough here, since the caller already owns or protects a reference and the
// count cannot drop to zero meanwhile. Null is ignored.
void model_value_buffer_retain(omb_value_buffer *buffer)
{
    if (buffer)
        buffer->references.fetch_add(1, std::memory_order_relaxed);
}

void model_value_buffer_release(omb_value_buffer *buffer)
{
    // fetch_sub returns the count before the subtraction: with two references the first release
    // sees 2 and stops, the second sees 1 and goes on to free. The acquire-release order makes
    // other threads' last uses of the bytes happen before that free.
    if (!buffer || buffer->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Closing the message gives its bytes back to libzmq; this has to come before the memory that
    // holds the message is freed.
    if (buffer->adopted)
        zmq_msg_close(&buffer->message);
    buffer->~omb_value_buffer();
    // Bytes of our own are in this same block, so a single free covers both them and the record.
    free(buffer);
}

// ---- IOs -------------------------------------------------------------------------------------

namespace {

// Called by s_write after an output has been stored. While it is null, writes stay local.
omb_publish_output_fn *s_publish_output = nullptr;

constexpr size_t s_number_text_size = 256; // numbers written into text IOs are cut to 255 chars
constexpr size_t s_log_value_max = OMB_MAX_LOG_LINE_LENGTH; // log lines are cut there anyway

// A range test on the enum: a new value type has to be numbered between these two, or
// model_write_io refuses IOs of that type and the observer loop skips them.
bool s_is_value_type(int type) { return type >= OMB_INTEGER_T && type <= OMB_DATA_T; }

unsigned char s_bool_byte(const omb_io_t *io) { return model_bool_byte(&io->value); }

void s_set_bool_byte(omb_io_t *io, unsigned char byte)
{
    // The whole value is cleared before the byte is put in, so nothing of an earlier value remains
    // in the bytes beside it. The byte is kept as given: raw data holding 2 stays 2, and
    // s_read_as_bool sees it as true by testing against zero.
    memset(&io->value, 0, sizeof(io->value));
    memcpy(&io->value, &byte, 1);
    io->value_size = 1;
}

// Truncation toward zero; out-of-range values and NaN give the smallest int.
int s_double_to_int(double d)
{
    // Tested before the cast, because converting an out-of-range double to int is undefined in
    // C++. The lower bound is one further out than INT_MIN since the fraction is dropped:
    // -2147483648.9 still becomes -2147483648, while -2147483649.0 does not fit.
    if (std::isnan(d) || d >= 2147483648.0 || d <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(d);
}

std::string s_format_number(const char *format, ...) OMB_PRINTF(1, 2);
std::string s_format_number(const char *format, ...)
{
    char buffer[s_number_text_size];
    va_list args;
    va_start(args, format);
    // The bounded write is what cuts long results: 1e300 printed with %lf has 301 digits before
    // the point and does not fit into the buffer.
    omb_c_vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

// A source value decoded once; the caller has checked the sizes of numbers and bools.
struct Source {
    // Says which of the members below carries the value; the others keep their zero defaults. The
    // struct owns nothing and points into the caller's memory, so it must not outlive the write it
    // was made for.
    omb_io_value_type_t type;
    int i = 0;
    double d = 0;
    unsigned char b = 0;
    std::string_view text;      // string sources: the bytes up to the first NUL or `size`
    const unsigned char *bytes; // data sources
    size_t size;
    omb_value_buffer *shared;   // holds exactly `bytes` when given

    // The text as a C string (it may lack its NUL in the source).
    std::string c_text() const { return std::string(text); }
    // A new reference to the source's bytes when they are exactly the `size` bytes wanted.
    omb_value_buffer *share(size_t wanted) const
    {
        // Sharing a buffer of another length would give the IO bytes that are not part of its
        // value, so a mismatch yields null and the caller copies instead.
        if (!shared || wanted != size)
            return nullptr;
        // The reference is taken here on behalf of the receiver; s_store_bytes passes it to
        // s_store_buffer, which keeps it in the IO.
        model_value_buffer_retain(shared);
        return shared;
    }
};

Source s_decode(omb_io_value_type_t type, const void *value, size_t size, omb_value_buffer *shared)
{
    Source s{type, 0, 0, 0, {}, static_cast<const unsigned char *>(value), size, shared};
    switch (type) {
    case OMB_INTEGER_T:
        // Copied byte by byte rather than through an int pointer, because the source may be any
        // position in a message and need not be aligned for an int. The same goes for the double
        // below.
        memcpy(&s.i, value, sizeof(int));
        break;
    case OMB_DOUBLE_T:
        memcpy(&s.d, value, sizeof(double));
        break;
    case OMB_BOOL_T:
        s.b = *static_cast<const unsigned char *>(value);
        break;
    case OMB_STRING_T:
        // The search for the NUL is bounded by `size`, so text without a terminator is not read
        // past its end. The six bytes "ab", NUL, "cd", NUL give the text "ab".
        s.text = std::string_view(static_cast<const char *>(value),
                                  strnlen(static_cast<const char *>(value), size));
        break;
    default:
        break;
    }
    return s;
}

// The block comes from malloc and is handed out to users of the read functions, who free it. This
// is the private copy, as opposed to the counted buffers that s_new_value makes.
char *s_copy_bytes(const void *bytes, size_t size)
{
    char *copy = static_cast<char *>(malloc(size ? size : 1));
    omb_ASSERT_ALLOC(copy);
    if (size)
        memcpy(copy, bytes, size);
    return copy;
}

// A new shared value buffer holding a copy of the bytes.
omb_value_buffer *s_new_value(const void *bytes, size_t size)
{
    omb_value_buffer *buffer = model_value_buffer_new(size);
    if (size)
        memcpy(model_value_buffer_bytes(buffer), bytes, size);
    return buffer;
}

// Text and data buffers are replaced by new ones; the old one is released after the copy, so a
// value that points into the IO's own buffer is safe. The IO takes over the reference to
// `buffer`, a shared value buffer of at least `size` bytes.
void s_store_buffer(omb_io_t *io, omb_value_buffer *buffer, size_t size)
{
    // Kept aside until the end: the IO is switched to the new buffer first and the old reference
    // dropped last. An observer that still shares the old buffer keeps it alive past this point.
    omb_value_buffer *old = io->value_buffer;
    char *bytes = model_value_buffer_bytes(buffer);
    // The pointer in `value` is only a view of the bytes; the ownership sits in value_buffer. Both
    // must change together, or the value would point into released memory.
    if (io->value_type == OMB_STRING_T)
        io->value.s = bytes;
    else
        io->value.data = bytes;
    io->value_buffer = buffer;
    // A null buffer leaves a null pointer with size 0, the state that the readers treat as no
    // value.
    io->value_size = buffer ? size : 0;
    model_value_buffer_release(old);
}

// The text and its NUL.
void s_store_text(omb_io_t *io, std::string_view text)
{
    // The NUL counts in value_size: "abc" is stored with size 4 and an empty text with size 1,
    // which keeps an empty text distinct from no text.
    omb_value_buffer *buffer = model_value_buffer_new(text.size() + 1);
    char *bytes = model_value_buffer_bytes(buffer);
    memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    s_store_buffer(io, buffer, text.size() + 1);
}

// The source's bytes, shared when it has them in a buffer, otherwise copied.
void s_store_bytes(omb_io_t *io, const Source &src)
{
    // Either branch yields exactly one reference, a retained one or the first one of a new buffer,
    // and s_store_buffer takes it over.
    omb_value_buffer *shared = src.share(src.size);
    s_store_buffer(io, shared ? shared : s_new_value(src.bytes, src.size), src.size);
}

// The value a write without value leaves in the IO.
void s_reset(omb_io_t *io)
{
    // Numbers and bools become zero with their full size, so they still read as a value. Text and
    // data instead lose their buffer and read as NULL.
    switch (io->value_type) {
    case OMB_INTEGER_T:
        io->value.i = 0;
        io->value_size = sizeof(int);
        break;
    case OMB_DOUBLE_T:
        io->value.d = 0.0;
        io->value_size = sizeof(double);
        break;
    case OMB_BOOL_T:
        s_set_bool_byte(io, 0);
        break;
    case OMB_STRING_T:
    case OMB_DATA_T:
        s_store_buffer(io, nullptr, 0);
        break;
    default:
        io->value_size = 0;
        break;
    }
}

// The listed spellings are matched exactly; anything else counts as a number. "2" is true, "0" is
// false, and "yes" is false because atoi finds no digits and gives 0.
bool s_text_to_bool(const std::string &text)
{
    if (text == "false" || text == "False" || text == "FALSE")
        return false;
    if (text == "true" || text == "True" || text == "TRUE")
        return true;
    return atoi(text.c_str()) != 0;
}

// Converts the source into the IO's value type and stores it; false (logged) when refused.
bool s_convert_and_store(ombagent_t *agent, omb_io_t *io, const Source &src)
{
    // The outer switch picks the type of the IO, the inner ones the type of the source. Each
    // refusal returns before anything is stored, so a refused write leaves the former value and
    // size in place.
    const char *name = io->name;
    // Logs and returns false, so that a case can refuse with a single return statement.
    auto wrong_size = [&](const char *kind, size_t expected) {
        admin_log(agent, OMB_LOG_ERROR, "model_write",
                  "Raw data does not have proper size for %s IOP %s (%zu bytes vs %zu bytes expected)",
                  kind, name, src.size, expected);
        return false;
    };
    switch (io->value_type) {
    case OMB_INTEGER_T:
        switch (src.type) {
        case OMB_INTEGER_T: io->value.i = src.i; break;
        // The fraction is dropped on writing, whereas s_read_as_int rounds: 2.7 written into an
        // integer IO is stored as 2, but a double IO holding 2.7 reads as the integer 3.
        case OMB_DOUBLE_T: io->value.i = s_double_to_int(src.d); break;
        case OMB_STRING_T: io->value.i = atoi(src.c_text().c_str()); break;
        case OMB_BOOL_T: io->value.i = src.b; break;
        case OMB_DATA_T:
            // Raw bytes are taken as the host's own representation of the number, so only the
            // exact size makes sense.
            if (src.size != sizeof(int))
                return wrong_size("integer", sizeof(int));
            memcpy(&io->value.i, src.bytes, sizeof(int));
            break;
        default: break;
        }
        io->value_size = sizeof(int);
        return true;
    case OMB_DOUBLE_T:
        switch (src.type) {
        case OMB_INTEGER_T: io->value.d = src.i; break;
        case OMB_DOUBLE_T: io->value.d = src.d; break;
        case OMB_STRING_T: io->value.d = omb_text_to_double(src.c_text().c_str()); break;
        // Any nonzero byte becomes 1.0 here, while an integer IO receives the byte itself.
        case OMB_BOOL_T: io->value.d = src.b ? 1.0 : 0.0; break;
        case OMB_DATA_T:
            if (src.size != sizeof(double))
                return wrong_size("double", sizeof(double));
            memcpy(&io->value.d, src.bytes, sizeof(double));
            break;
        default: break;
        }
        io->value_size = sizeof(double);
        return true;
    case OMB_STRING_T:
        switch (src.type) {
        case OMB_INTEGER_T: s_store_text(io, s_format_number("%d", src.i)); break;
        // %lf prints six decimals, so 0.5 is stored as "0.500000".
        case OMB_DOUBLE_T: s_store_text(io, s_format_number("%lf", src.d)); break;
        // For example "abc" with its NUL has text size 3 and size 4, so a given buffer is shared.
        // With bytes behind the first NUL the sizes differ, and only the text before it is copied.
        case OMB_STRING_T:
            // Bytes that are exactly the text and its NUL are shared as they are.
            if (src.shared && src.text.size() + 1 == src.size)
                s_store_bytes(io, src);
            else
                s_store_text(io, src.text);
            break;
        case OMB_BOOL_T: s_store_text(io, s_format_number("%d", src.b)); break;
        case OMB_DATA_T:
            // The index is valid because model_write_io treats a size of 0 as a write without
            // value and never brings it here. The last byte must be NUL since readers use the
            // stored pointer as a C string.
            if (src.bytes[src.size - 1] != '\0') {
                admin_log(agent, OMB_LOG_ERROR, "model_write",
                          "Non NULL-terminated data is not allowed into string IOP %s", name);
                return false;
            }
            s_store_bytes(io, src);
            break;
        default: break;
        }
        return true;
    case OMB_BOOL_T:
        switch (src.type) {
        // Numbers are reduced to 0 or 1 by the comparison; NaN differs from 0.0 and so becomes
        // true.
        case OMB_INTEGER_T: s_set_bool_byte(io, src.i != 0); break;
        case OMB_DOUBLE_T: s_set_bool_byte(io, src.d != 0.0); break;
        case OMB_STRING_T: s_set_bool_byte(io, s_text_to_bool(src.c_text())); break;
        case OMB_BOOL_T: s_set_bool_byte(io, src.b); break;
        case OMB_DATA_T:
            if (src.size != 1)
                return wrong_size("bool", 1);
            s_set_bool_byte(io, src.bytes[0]);
            break;
        default: break;
        }
        return true;
    // An impulsion accepts a source of whatever type and keeps none of it; only the fact of the
    // write matters to its observers.
    case OMB_IMPULSION_T:
        io->value_size = 0;
        return true;
    case OMB_DATA_T:
        switch (src.type) {
        // The number is stored as its bytes in memory, in the byte order of the host.
        case OMB_INTEGER_T: s_store_buffer(io, s_new_value(&src.i, sizeof(int)), sizeof(int)); break;
        case OMB_DOUBLE_T:
            s_store_buffer(io, s_new_value(&src.d, sizeof(double)), sizeof(double));
            break;
        case OMB_STRING_T: {
            const std::string text = src.c_text();
            // Text for a data IO is first tried as hexadecimal, two characters for one byte:
            // "0A1B" has 4 characters and is stored as 2 bytes. The decoded block is copied into a
            // counted buffer and then freed here.
            char *bytes = model_string_to_bytes(text.c_str());
            if (bytes) {
                s_store_buffer(io, s_new_value(bytes, text.size() / 2), text.size() / 2);
                free(bytes);
            } else {
                omb_log(OMB_LOG_WARN, "model_write",
                        "string %s is not a valid hexadecimal-encoded string and will be encoded as raw data",
                        text.c_str());
                // The raw form keeps the terminating NUL, so a text of 3 characters gives data of
                // 4 bytes.
                s_store_text(io, src.text);
            }
            break;
        }
        case OMB_BOOL_T: s_store_buffer(io, s_new_value(&src.b, 1), 1); break;
        case OMB_DATA_T: s_store_bytes(io, src); break;
        default: break;
        }
        return true;
    default:
        return false;
    }
}

std::string s_hex(const void *bytes, size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    const auto *p = static_cast<const unsigned char *>(bytes);
    // Each byte takes two characters, so half the limit in bytes is enough to fill a log line, and
    // large data is not converted in full.
    size = std::min(size, s_log_value_max / 2);
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // High half first: 0xA7 gives index 10, 'A', and then index 7, '7'.
        text.push_back(digits[p[i] >> 4]);
        text.push_back(digits[p[i] & 0x0F]);
    }
    return text;
}

// The stored value as the write log shows it.
std::string s_value_for_log(const omb_io_t *io)
{
    switch (io->value_type) {
    case OMB_INTEGER_T:
        return s_format_number("int %d", io->value.i);
    case OMB_DOUBLE_T:
        return s_format_number("double %f", io->value.d);
    case OMB_STRING_T:
        if (!io->value.s)
            return "null string";
        // The length is bounded before the string is built, so a very long text is not copied
        // whole just for the log.
        return "string " + std::string(io->value.s, strnlen(io->value.s, s_log_value_max));
    case OMB_BOOL_T:
        return s_format_number("bool %d", s_bool_byte(io));
    case OMB_IMPULSION_T:
        return "impulsion (no value)";
    case OMB_DATA_T:
        // The content of data IOs is logged only when the context asks for it; otherwise the line
        // shows just the size.
        if (!core_context || !core_context->log_include_data)
            return s_format_number("data | size: %zu bytes", io->value_size);
        if (!io->value.data || io->value_size == 0)
            return "data 00";
        return "data " + s_hex(io->value.data, io->value_size);
    default:
        return "";
    }
}

} // namespace

// Passing null turns publishing off again, because s_write tests the pointer before each call.
void core_set_output_publish_hook(omb_publish_output_fn *hook) { s_publish_output = hook; }

// Takes no lock itself. The record belongs to the agent's definition and can go away once the
// mutex is released, so callers hold the mutex for as long as they use the result.
omb_io_t *model_find_io_by_name(ombagent_t *agent, const char *name, omb_io_type_t type)
{
    if (!agent || !agent->definition || !name)
        return nullptr;
    // Checked before the kind is used to choose a table, so definition_io_table gets a kind within
    // the known range.
    if (type < OMB_INPUT_T || type > OMB_ATTRIBUTE_T) {
        admin_log(agent, OMB_LOG_ERROR, "model_find_io_by_name", "Unknown IOP type %d", (int)type);
        return nullptr;
    }
    // An unknown name gives null without a log line; it is up to each caller to decide whether
    // that is an error.
    return static_cast<omb_io_t *>(zhash_lookup(definition_io_table(agent->definition, type), name));
}

// The byte is copied out instead of being read as a bool, since reading a bool whose byte is
// neither 0 nor 1 is undefined.
unsigned char model_bool_byte(const void *value)
{
    unsigned char byte;
    memcpy(&byte, value, 1);
    return byte;
}

// Zero means that the type has no fixed size, as with text and data; model_write_io then skips its
// size check.
size_t model_value_size(omb_io_value_type_t type)
{
    switch (type) {
    case OMB_INTEGER_T:
        return sizeof(int);
    case OMB_DOUBLE_T:
        return sizeof(double);
    case OMB_BOOL_T:
        return 1;
    default:
        return 0;
    }
}

// Finds the IO by name and passes it to model_write_io; null means either not found or refused. It
// does not lock, so the mutex has to be held around the call, as s_write does.
omb_io_t *model_write(ombagent_t *agent, const char *name, omb_io_type_t type,
                      omb_io_value_type_t value_type, void *value, size_t size)
{
    omb_io_t *io = model_find_io_by_name(agent, name, type);
    if (!io) {
        admin_log(agent, OMB_LOG_ERROR, "model_write", "%s not found for writing", name);
        return nullptr;
    }
    return model_write_io(agent, io, type, value_type, value, size);
}

// Every check comes before the first change to the IO, so null means that its value is as it was.
// The mutex must be held by the caller; publishing and calling observers are left to the caller
// too.
omb_io_t *model_write_io(ombagent_t *agent, omb_io_t *io, omb_io_type_t type,
                         omb_io_value_type_t value_type, void *value, size_t size,
                         omb_value_buffer *shared)
{
    // Null, size 0 and impulsions all count as a write without value, which resets the IO instead
    // of failing. Writing an impulsion to an integer IO thus sets it to 0.
    const bool has_value = value && size > 0 && value_type != OMB_IMPULSION_T;
    // Numbers and bools are read with their own size: a shorter buffer is never read past its end.
    const size_t expected = model_value_size(value_type);
    // `expected` is 0 for text and data, which pass with whatever size they have.
    if (has_value && expected && size != expected) {
        admin_log(agent, OMB_LOG_ERROR, "model_write",
                  "Value for %s has a wrong size for its type (%zu bytes vs %zu bytes expected)",
                  io->name, size, expected);
        return nullptr;
    }
    // The constraint sees the value as it was given, with the source's type and before any
    // conversion, and it is also consulted for a write without value.
    if (io->constraint && agent->enforce_constraints &&
        !model_check_constraint(agent, io, value_type, value, size))
        return nullptr;
    if (!s_is_value_type(io->value_type)) {
        admin_log(agent, OMB_LOG_ERROR, "model_write", "%s has an invalid value type %d", io->name,
                  (int)io->value_type);
        return nullptr;
    }
    // Decoding happens only with a value present; s_decode reads through the pointer and relies on
    // the size check above.
    if (!has_value)
        s_reset(io);
    else if (s_is_value_type(value_type) &&
             !s_convert_and_store(agent, io, s_decode(value_type, value, size, shared)))
        return nullptr;
    // Asked first so that the value is not turned into text, which may be long, when debug lines
    // are not wanted.
    if (admin_log_is_wanted(OMB_LOG_DEBUG))
        admin_log(agent, OMB_LOG_DEBUG, "model_write", "set %s %s to %s",
                  definition_io_type_word(type), io->name, s_value_for_log(io).c_str());
    return io;
}

// Builds a string that the caller must free, without logging the conversion. Unlike
// s_read_as_string it also accepts data, as the bytes cut at value_size. It takes no lock, so the
// IO must be kept stable by the caller.
char *s_model_get_io_value_as_string(omb_io_t *io)
{
    if (!io)
        return nullptr;
    switch (io->value_type) {
    case OMB_INTEGER_T:
        return s_strdup(s_format_number("%i", io->value.i).c_str());
    case OMB_DOUBLE_T:
        return s_strdup(s_format_number("%lf", io->value.d).c_str());
    case OMB_STRING_T:
        return s_strdup(io->value.s);
    case OMB_BOOL_T:
        return s_strdup(s_bool_byte(io) ? "true" : "false");
    case OMB_DATA_T:
        return io->value.data ? s_strndup(static_cast<const char *>(io->value.data), io->value_size)
                              : nullptr;
    default:
        return nullptr;
    }
}

// ---- observers -------------------------------------------------------------------------------

namespace {

// An IO value taken under the mutex, stable while an observer runs: numbers are copied, text
// and data buffers shared (a later write stores a new buffer and leaves this one as it is).
struct ValueCopy {
    // Gives the copied number an address with the right alignment, whichever of the types it is;
    // `pointer` leads here for numbers and bools.
    union {
        int i;
        double d;
        unsigned char b;
    } number{};
    omb_value_buffer *shared = nullptr;
    void *pointer = nullptr;
    size_t size = 0;

    explicit ValueCopy(const omb_io_t *io)
    {
        switch (io->value_type) {
        case OMB_INTEGER_T:
        case OMB_DOUBLE_T:
        case OMB_BOOL_T:
            // Copies the full width of the union whatever the type, since a bool or an int leaves
            // the rest of it unused.
            memcpy(&number, &io->value, sizeof(number));
            pointer = &number;
            size = io->value_size;
            break;
        case OMB_STRING_T:
        case OMB_DATA_T:
            // An IO without a stored text or data keeps the null pointer and size 0 set above, and
            // so does an impulsion; the observer receives them as they are.
            if (io->value_buffer && io->value_size > 0) {
                shared = io->value_buffer;
                // This extra reference is what keeps the bytes alive if another thread writes the
                // IO while the callback reads them.
                model_value_buffer_retain(shared);
                pointer = model_value_buffer_bytes(shared);
                size = io->value_size;
            }
            break;
        default:
            break;
        }
    }
    // Runs at the end of each turn of the observer loop, once the callback has returned. For
    // numbers `shared` is null and the release does nothing.
    ~ValueCopy() { model_value_buffer_release(shared); }
    // A copy would release the same reference twice, and its pointer could still lead to the
    // number inside the original.
    ValueCopy(const ValueCopy &) = delete;
    ValueCopy &operator=(const ValueCopy &) = delete;
};

// Calls the observers of `io`, the agent's IO `name` of kind `type`, found or written while the
// caller held the mutex; releases it around each callback and returns with it held. False when
// the agent was destroyed meanwhile.
bool s_call_observers(ombagent_t *agent, const char *uuid, omb_io_type_t type, const char *name,
                      omb_io_t *io, bool &released)
{
    // Nothing to call: the mutex was never released, and `released` stays as the caller set it.
    if (!io->callbacks || zlist_size(io->callbacks) == 0)
        return true;
    // Observers added during the call-out are called from the next write on. Most IOs have one
    // or two: they are copied without allocating.
    omb_io_callback_t few[4];
    std::vector<omb_io_callback_t> many;
    // The list is copied before the first callback because a callback may change it, or remove the
    // IO that holds it, while the mutex is free.
    const size_t count = zlist_size(io->callbacks);
    omb_io_callback_t *observers = few;
    if (count > sizeof few / sizeof few[0]) {
        many.resize(count);
        observers = many.data();
    }
    size_t copied = 0;
    for (auto *c = static_cast<omb_io_callback_t *>(zlist_first(io->callbacks)); c && copied < count;
         c = static_cast<omb_io_callback_t *>(zlist_next(io->callbacks)))
        observers[copied++] = *c;
    for (size_t i = 0; i < copied; ++i) {
        const omb_io_callback_t &observer = observers[i];
        if (!observer.callback)
            break;
        // The IO may have been removed or replaced by an earlier observer.
        if (released) {
            // Once the mutex has been free, the old pointer may no longer be valid, so the IO is
            // looked up again by name. A later observer thus receives the value current at that
            // moment, including one written by an earlier observer.
            io = model_find_io_by_name(agent, name, type);
            if (!io)
                break;
        }
        if (!s_is_value_type(io->value_type))
            continue;
        // Type and value are taken together under the mutex, so that the callback gets a matching
        // pair even if the IO changes during the call.
        const omb_io_value_type_t value_type = io->value_type;
        ValueCopy value(io);
        // Set before the unlock, so that both the next turn of the loop and the caller know that
        // pointers found earlier can no longer be relied on.
        released = true;
        // The callback may read or write IOs itself, and those functions take the same mutex;
        // holding it here would deadlock.
        model_read_write_unlock(__func__, __LINE__);
        observer.callback(agent, type, name, value_type, value.pointer, value.size,
                          observer.user_data);
        model_read_write_lock(__func__, __LINE__);
        // The agent is looked for by its uuid and not through `agent`, because the callback may
        // have destroyed it. The mutex is held again at this point, as the caller expects on both
        // results.
        if (!core_agent_is_created(uuid))
            return false;
    }
    return true;
}

// Calls the observers of the IO named `name`; the mutex is not held by the caller.
void s_handle_io_callbacks(ombagent_t *agent, const std::string &uuid, omb_io_type_t type,
                           const std::string &name)
{
    model_read_write_lock(__func__, __LINE__);
    // The caller released the mutex before coming here, so the agent may be gone by now. The uuid
    // and the name are the caller's own copies and can be used without touching the agent.
    if (!core_agent_is_created(uuid.c_str())) {
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    omb_io_t *io = model_find_io_by_name(agent, name.c_str(), type);
    bool released = false;
    if (io)
        s_call_observers(agent, uuid.c_str(), type, name.c_str(), io, released);
    // s_call_observers returns with the mutex held whatever its result, so one unlock fits all
    // ways through it, and its result needs no handling.
    model_read_write_unlock(__func__, __LINE__);
}

} // namespace

// Calls the observers of an IO known only by its pointer. It takes the mutex itself, so the caller
// must not hold it.
void model_LOCKED_handle_io_callbacks(ombagent_t *agent, omb_io_t *io)
{
    if (!agent || !io)
        return;
    model_read_write_lock(__func__, __LINE__);
    if (!agent->uuid || !agent->definition) {
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    // The record is only used once it is known to belong to the agent.
    std::string name;
    omb_io_type_t type = OMB_INPUT_T;
    for (omb_io_type_t kind : {OMB_INPUT_T, OMB_OUTPUT_T, OMB_ATTRIBUTE_T}) {
        // Only pointers are compared while the three tables are walked; `io` is read after a
        // match, so a record that has already been removed is not dereferenced. No match leaves
        // the name empty, and nothing is called.
        zhash_t *table = definition_io_table(agent->definition, kind);
        for (void *p = zhash_first(table); p && name.empty(); p = zhash_next(table))
            if (p == io) {
                name = io->name;
                type = kind;
            }
    }
    // Copied while the mutex is held, because s_handle_io_callbacks checks the agent by this
    // string after the mutex has been free.
    std::string uuid = agent->uuid;
    model_read_write_unlock(__func__, __LINE__);
    if (!name.empty())
        s_handle_io_callbacks(agent, uuid, type, name);
}

// The variant for callers that already hold the mutex and hold it again on return. `uuid` and
// `name` must outlive the callbacks, so they should not point into the agent or the IO. False
// means that the agent must not be used any more.
bool model_call_io_observers(ombagent_t *agent, const char *uuid, omb_io_type_t type,
                             const char *name, omb_io_t *io, bool *released)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(uuid);
    omb_REQUIRE(name);
    omb_REQUIRE(io);
    bool any = false;
    const bool alive = s_call_observers(agent, uuid, type, name, io, any);
    // The flag is only ever raised, so a caller can pass the same variable through several calls
    // and learn whether the mutex was free during one of them.
    if (released)
        *released = *released || any;
    return alive;
}

// ---- writers ---------------------------------------------------------------------------------

namespace {

// Common path of the setters: store under the mutex, publish if it is an output, then call the
// observers with the mutex released. OMB_FAILURE comes from a missing agent uuid, an unknown name
// or a refused value, and in these cases nothing is published or called.
omb_result_t s_write(ombagent_t *agent, const char *name, omb_io_type_t type,
                     omb_io_value_type_t value_type, void *value, size_t size)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    // The uuid is tested a second time because the agent may have been destroyed while this thread
    // waited for the mutex.
    omb_io_t *io = agent->uuid ? model_write(agent, name, type, value_type, value, size) : nullptr;
    if (!io) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    // Publishing comes before the local observers. In synchronous mode the output is stored and
    // observed, but not published from here.
    if (type == OMB_OUTPUT_T && !agent->rt_synchronous_mode && s_publish_output) {
        s_publish_output(agent, io);
        // The splits release the mutex while they whisper: the output or its agent may be gone.
        io = agent->uuid ? model_find_io_by_name(agent, name, type) : nullptr;
    }
    const bool observed = io && io->callbacks && zlist_size(io->callbacks) > 0;
    // Copies are made only when there is somebody to call; they stay valid after the unlock, when
    // the IO and the agent may disappear.
    std::string uuid = observed ? agent->uuid : "";
    std::string io_name = observed ? io->name : "";
    model_read_write_unlock(__func__, __LINE__);
    if (observed)
        s_handle_io_callbacks(agent, uuid, type, io_name);
    // Reached once the value has been stored, even if the IO or the agent vanished afterwards.
    return OMB_SUCCESS;
}

omb_result_t s_write_bool(ombagent_t *agent, const char *name, omb_io_type_t type, bool value)
{
    // Turned into one explicit byte, which matches the size that model_value_size expects whatever
    // the size of a bool is.
    unsigned char byte = value ? 1 : 0;
    return s_write(agent, name, type, OMB_BOOL_T, &byte, 1);
}

omb_result_t s_write_string(ombagent_t *agent, const char *name, omb_io_type_t type,
                            const char *value)
{
    // The size includes the NUL, so "" has size 1 and is stored as an empty text. Null has size 0
    // and resets the IO, after which its text reads as NULL.
    return s_write(agent, name, type, OMB_STRING_T, const_cast<char *>(value),
                   value ? strlen(value) + 1 : 0);
}

} // namespace

omb_result_t ombagent_input_set_bool(ombagent_t *agent, const char *name, bool value)
{
    return s_write_bool(agent, name, OMB_INPUT_T, value);
}
omb_result_t ombagent_input_set_int(ombagent_t *agent, const char *name, int value)
{
    return s_write(agent, name, OMB_INPUT_T, OMB_INTEGER_T, &value, sizeof(int));
}
omb_result_t ombagent_input_set_double(ombagent_t *agent, const char *name, double value)
{
    return s_write(agent, name, OMB_INPUT_T, OMB_DOUBLE_T, &value, sizeof(double));
}
omb_result_t ombagent_input_set_string(ombagent_t *agent, const char *name, const char *value)
{
    return s_write_string(agent, name, OMB_INPUT_T, value);
}
omb_result_t ombagent_input_set_impulsion(ombagent_t *agent, const char *name)
{
    // Writes without a value, so an IO of another type is reset to its empty state while its
    // observers are still called.
    return s_write(agent, name, OMB_INPUT_T, OMB_IMPULSION_T, nullptr, 0);
}
omb_result_t ombagent_input_set_data(ombagent_t *agent, const char *name, void *data, size_t size)
{
    // The bytes are copied into the IO and the caller keeps its own buffer. A null pointer or size
    // 0 clears the value.
    return s_write(agent, name, OMB_INPUT_T, OMB_DATA_T, data, size);
}
omb_result_t ombagent_output_set_bool(ombagent_t *agent, const char *name, bool value)
{
    return s_write_bool(agent, name, OMB_OUTPUT_T, value);
}
omb_result_t ombagent_output_set_int(ombagent_t *agent, const char *name, int value)
{
    return s_write(agent, name, OMB_OUTPUT_T, OMB_INTEGER_T, &value, sizeof(int));
}
omb_result_t ombagent_output_set_double(ombagent_t *agent, const char *name, double value)
{
    return s_write(agent, name, OMB_OUTPUT_T, OMB_DOUBLE_T, &value, sizeof(double));
}
omb_result_t ombagent_output_set_string(ombagent_t *agent, const char *name, const char *value)
{
    return s_write_string(agent, name, OMB_OUTPUT_T, value);
}
omb_result_t ombagent_output_set_impulsion(ombagent_t *agent, const char *name)
{
    return s_write(agent, name, OMB_OUTPUT_T, OMB_IMPULSION_T, nullptr, 0);
}
omb_result_t ombagent_output_set_data(ombagent_t *agent, const char *name, void *data, size_t size)
{
    return s_write(agent, name, OMB_OUTPUT_T, OMB_DATA_T, data, size);
}
// Stores a multipart message as data in czmq's encoding, which ombagent_input_zmsg can turn back
// into a message. The message stays the caller's.
omb_result_t ombagent_output_set_zmsg(ombagent_t *agent, const char *name, zmsg_t *msg)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    omb_REQUIRE(msg);
    zframe_t *frame = zmsg_encode(msg);
    omb_ASSERT_ALLOC(frame);
    omb_result_t result =
        s_write(agent, name, OMB_OUTPUT_T, OMB_DATA_T, zframe_data(frame), zframe_size(frame));
    // The write has copied the bytes by now, so the frame can go whether the write succeeded or
    // not.
    zframe_destroy(&frame);
    return result;
}
omb_result_t ombagent_attribute_set_bool(ombagent_t *agent, const char *name, bool value)
{
    return s_write_bool(agent, name, OMB_ATTRIBUTE_T, value);
}
omb_result_t ombagent_attribute_set_int(ombagent_t *agent, const char *name, int value)
{
    return s_write(agent, name, OMB_ATTRIBUTE_T, OMB_INTEGER_T, &value, sizeof(int));
}
omb_result_t ombagent_attribute_set_double(ombagent_t *agent, const char *name, double value)
{
    return s_write(agent, name, OMB_ATTRIBUTE_T, OMB_DOUBLE_T, &value, sizeof(double));
}
omb_result_t ombagent_attribute_set_string(ombagent_t *agent, const char *name, const char *value)
{
    return s_write_string(agent, name, OMB_ATTRIBUTE_T, value);
}
omb_result_t ombagent_attribute_set_data(ombagent_t *agent, const char *name, void *data,
                                         size_t size)
{
    return s_write(agent, name, OMB_ATTRIBUTE_T, OMB_DATA_T, data, size);
}

// ---- readers ---------------------------------------------------------------------------------

namespace {

#define s_READ_LOG(level, function, ...) admin_log(agent, (level), (function), __VA_ARGS__)

bool s_read_as_bool(ombagent_t *agent, omb_io_t *io)
{
    const char *f = "s_model_read_io_as_bool";
    switch (io->value_type) {
    case OMB_INTEGER_T:
        s_READ_LOG(OMB_LOG_WARN, f, "Implicit conversion from int to bool for %s", io->name);
        return io->value.i != 0;
    case OMB_DOUBLE_T:
        s_READ_LOG(OMB_LOG_WARN, f, "Implicit conversion from double to bool for %s", io->name);
        return io->value.d != 0.0;
    case OMB_STRING_T:
        if (!io->value.s) {
            s_READ_LOG(OMB_LOG_WARN, f,
                       "Implicit conversion from NULL string to bool for %s (false was returned)",
                       io->name);
            return false;
        }
        // Only the exact words "true" and "false" are understood when reading. "1" or "TRUE" in a
        // string IO reads as false, although the same text written into a bool IO is stored as
        // true.
        if (strcmp(io->value.s, "true") == 0 || strcmp(io->value.s, "false") == 0) {
            s_READ_LOG(OMB_LOG_WARN, f, "Implicit conversion from string to bool for %s", io->name);
            return io->value.s[0] == 't';
        }
        s_READ_LOG(OMB_LOG_WARN, f,
                   "Implicit conversion from string to bool for %s (string value is %s and false was returned)",
                   io->name, io->value.s);
        return false;
    case OMB_BOOL_T:
        return s_bool_byte(io) != 0;
    default:
        s_READ_LOG(OMB_LOG_ERROR, f, "No implicit conversion possible for %s (false was returned)",
                   io->name);
        return false;
    }
}

int s_read_as_int(ombagent_t *agent, omb_io_t *io)
{
    const char *f = "s_model_read_io_as_int";
    switch (io->value_type) {
    case OMB_INTEGER_T:
        return io->value.i;
    case OMB_DOUBLE_T:
        s_READ_LOG(OMB_LOG_WARN, f, "Implicit conversion from double to int for %s", io->name);
        // Rounds half away from zero by adding half a unit before the truncation: 2.5 becomes 3.0
        // and gives 3, -2.5 becomes -3.0 and gives -3. Results outside the int range give INT_MIN.
        return s_double_to_int(io->value.d >= 0 ? io->value.d + 0.5 : io->value.d - 0.5);
    case OMB_STRING_T:
        if (!io->value.s) {
            s_READ_LOG(OMB_LOG_WARN, f,
                       "Implicit conversion from NULL string to int for %s (false was returned)",
                       io->name);
            return 0;
        }
        s_READ_LOG(OMB_LOG_WARN, f, "Implicit conversion from string %s to int for %s", io->value.s,
                   io->name);
        // Reads only the leading integer: "3.9" gives 3, without the rounding applied to a double,
        // and text without digits gives 0.
        return atoi(io->value.s);
    case OMB_BOOL_T:
        s_READ_LOG(OMB_LOG_WARN, f, "Implicit conversion from bool to int for %s", io->name);
        return s_bool_byte(io);
    default:
        s_READ_LOG(OMB_LOG_ERROR, f, "No implicit conversion possible for %s (0 was returned)",
                   io->name);
        return 0;
    }
}

double s_read_as_double(ombagent_t *agent, omb_io_t *io)
{
    const char *f = "s_model_read_io_as_double";
    switch (io->value_type) {
    case OMB_INTEGER_T:
        s_READ_LOG(OMB_LOG_WARN, f, "Implicit conversion from int to double for %s", io->name);
        return io->value.i;
    case OMB_DOUBLE_T:
        return io->value.d;
    case OMB_STRING_T:
        if (!io->value.s) {
            s_READ_LOG(OMB_LOG_WARN, f,
                       "Implicit conversion from NULL string to double for %s (0 was returned)",
                       io->name);
            return 0.0;
        }
        s_READ_LOG(OMB_LOG_WARN, f, "Implicit conversion from string %s to double for %s",
                   io->value.s, io->name);
        return omb_text_to_double(io->value.s);
    case OMB_BOOL_T:
        s_READ_LOG(OMB_LOG_WARN, f, "Implicit conversion from bool to double for %s", io->name);
        return static_cast<signed char>(s_bool_byte(io));
    default:
        s_READ_LOG(OMB_LOG_ERROR, f, "No implicit conversion possible for %s (0 was returned)",
                   io->name);
        return 0.0;
    }
}

// The string is a copy that the caller frees. Data and impulsions are refused with an error line
// and a null result.
char *s_read_as_string(ombagent_t *agent, omb_io_t *io)
{
    const char *f = "s_model_read_io_as_string";
    switch (io->value_type) {
    case OMB_INTEGER_T:
        s_READ_LOG(OMB_LOG_WARN, f, "Implicit conversion from int to string for %s", io->name);
        return s_strdup(s_format_number("%d", io->value.i).c_str());
    case OMB_DOUBLE_T:
        s_READ_LOG(OMB_LOG_WARN, f, "Implicit conversion from double to string for %s", io->name);
        return s_strdup(s_format_number("%lf", io->value.d).c_str());
    case OMB_STRING_T:
        return s_strdup(io->value.s);
    case OMB_BOOL_T:
        s_READ_LOG(OMB_LOG_WARN, f, "Implicit conversion from bool to string for %s", io->name);
        return s_strdup(s_bool_byte(io) ? "true" : "false");
    default:
        s_READ_LOG(OMB_LOG_ERROR, f, "No implicit conversion possible for %s (NULL was returned)",
                   io->name);
        return nullptr;
    }
}

// Finds the IO under the mutex (held by the caller); logs "%s not found" for an unknown name.
omb_io_t *s_find_for_read(ombagent_t *agent, const char *name, omb_io_type_t type,
                          const char *function)
{
    omb_io_t *io = model_find_io_by_name(agent, name, type);
    if (!io)
        admin_log(agent, OMB_LOG_ERROR, function, "%s not found", name);
    return io;
}

// Runs `reader` on the IO while the mutex is held. What it returns must not point into the IO,
// since the mutex is released before the caller sees it; the readers above return plain numbers or
// a copied string.
template <typename T, typename Reader>
T s_read(ombagent_t *agent, const char *name, omb_io_type_t type, const char *function, T failure,
         Reader reader)
{
    // A missing uuid is answered with `failure` before the name is examined, so the name is only
    // required for a live agent.
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return failure;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = s_find_for_read(agent, name, type, function);
    T result = io ? reader(agent, io) : failure;
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

// Copy of the stored bytes: NULL with size 0 when there are none.
void s_copy_value_bytes(const omb_io_t *io, void **data, size_t *size)
{
    const void *bytes = nullptr;
    size_t n = 0;
    // Numbers and bools are stored in the value itself, so its own address is the source; text and
    // data are reached through their pointer. For text the size includes the NUL: "abc" gives 4
    // bytes.
    switch (io->value_type) {
    case OMB_INTEGER_T:
    case OMB_DOUBLE_T:
    case OMB_BOOL_T:
        bytes = &io->value;
        // Bounded by the size of the value, so the copy stays inside it whatever value_size says.
        n = std::min(io->value_size, sizeof(io->value));
        break;
    case OMB_STRING_T:
        bytes = io->value.s;
        n = io->value.s ? io->value_size : 0;
        break;
    case OMB_DATA_T:
        bytes = io->value.data;
        n = io->value.data ? io->value_size : 0;
        break;
    default:
        break;
    }
    *data = n ? s_copy_bytes(bytes, n) : nullptr;
    *size = n;
}

// On success the caller owns the copied bytes and frees them; an IO without a value also succeeds,
// with NULL and size 0. On failure the data variant clears both outputs, while the buffer variant
// leaves them untouched.
omb_result_t s_read_data(ombagent_t *agent, const char *name, omb_io_type_t type, void **data,
                         size_t *size, bool as_buffer)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(data);
    omb_REQUIRE(size);
    if (!agent->uuid) {
        if (!as_buffer) {
            *data = nullptr;
            *size = 0;
        }
        return OMB_FAILURE;
    }
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = s_find_for_read(agent, name, type,
                                   as_buffer ? "s_read_io" : "s_model_read_io_as_data");
    if (!io) {
        model_read_write_unlock(__func__, __LINE__);
        if (!as_buffer) {
            *data = nullptr;
            *size = 0;
        }
        return OMB_FAILURE;
    }
    if (as_buffer && io->value_type == OMB_UNKNOWN_T)
        admin_log(agent, OMB_LOG_ERROR, "s_model_get_value_for", "Unknown value type for %s",
                  io->name);
    s_copy_value_bytes(io, data, size);
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

} // namespace

// Defines the six read functions of one IO kind by pasting its name into theirs: `input` gives
// ombagent_input_bool, ombagent_input_int and so on. The quoted names are the function names that
// appear in the log, so they are the same for every kind.
#define OMB_DEFINE_READERS(kind, KIND)                                                           \
    bool ombagent_##kind##_bool(ombagent_t *agent, const char *name)                            \
    {                                                                                            \
        return s_read<bool>(agent, name, KIND, "s_model_read_io_as_bool", false, s_read_as_bool); \
    }                                                                                            \
    int ombagent_##kind##_int(ombagent_t *agent, const char *name)                              \
    {                                                                                            \
        return s_read<int>(agent, name, KIND, "s_model_read_io_as_int", 0, s_read_as_int);       \
    }                                                                                            \
    double ombagent_##kind##_double(ombagent_t *agent, const char *name)                        \
    {                                                                                            \
        return s_read<double>(agent, name, KIND, "s_model_read_io_as_double", 0.0,               \
                              s_read_as_double);                                                 \
    }                                                                                            \
    char *ombagent_##kind##_string(ombagent_t *agent, const char *name)                         \
    {                                                                                            \
        return s_read<char *>(agent, name, KIND, "s_model_read_io_as_string", nullptr,           \
                              s_read_as_string);                                                 \
    }                                                                                            \
    omb_result_t ombagent_##kind##_data(ombagent_t *agent, const char *name, void **data,       \
                                        size_t *size)                                            \
    {                                                                                            \
        return s_read_data(agent, name, KIND, data, size, false);                                \
    }                                                                                            \
    omb_result_t ombagent_##kind##_buffer(ombagent_t *agent, const char *name, void **data,     \
                                          size_t *size)                                          \
    {                                                                                            \
        return s_read_data(agent, name, KIND, data, size, true);                                 \
    }

OMB_DEFINE_READERS(input, OMB_INPUT_T)
OMB_DEFINE_READERS(output, OMB_OUTPUT_T)
OMB_DEFINE_READERS(attribute, OMB_ATTRIBUTE_T)

namespace {

// Decodes czmq's encoding of a multipart message (each frame: one size byte, or 0xFF and four
// big-endian size bytes, then the bytes). Every size is checked against what is left, so bytes
// that come from a peer never make the decoder read past their end; NULL when they do not decode.
zmsg_t *s_decode_message(const unsigned char *bytes, size_t size)
{
    zmsg_t *msg = zmsg_new();
    omb_ASSERT_ALLOC(msg);
    size_t at = 0;
    // `at` never exceeds `size`, which keeps the subtractions below from wrapping around. Input
    // without bytes gives a message without frames.
    while (at < size) {
        // Sizes up to 254 fit into this byte: 03 61 62 63 is one frame with the three bytes "abc".
        // The value 0xFF is taken as a marker and not as a size.
        size_t frame_size = bytes[at++];
        if (frame_size == 0xFF) {
            if (size - at < 4) {
                zmsg_destroy(&msg);
                return nullptr;
            }
            // Each byte is widened before the shift, so a high byte of 0x80 or more does not
            // overflow an int. The bytes FF 00 00 01 2C give 1 * 256 + 44 = 300.
            frame_size = (size_t(bytes[at]) << 24) | (size_t(bytes[at + 1]) << 16) |
                         (size_t(bytes[at + 2]) << 8) | size_t(bytes[at + 3]);
            at += 4;
        }
        // Compares with what is left instead of adding the size to `at`, a sum that could overflow
        // with a huge size.
        if (size - at < frame_size) {
            zmsg_destroy(&msg);
            return nullptr;
        }
        // zmsg_addmem copies the bytes, so the caller may free the input as soon as the message is
        // returned.
        zmsg_addmem(msg, bytes + at, frame_size);
        at += frame_size;
    }
    return msg;
}

} // namespace

// Decodes the stored bytes into a new message that the caller destroys. The result reports only
// the reading: an empty input or bytes that do not decode give OMB_SUCCESS with a NULL message, so
// both must be looked at.
omb_result_t ombagent_input_zmsg(ombagent_t *agent, const char *name, zmsg_t **msg)
{
    omb_REQUIRE(msg);
    *msg = nullptr;
    void *data = nullptr;
    size_t size = 0;
    omb_result_t result = ombagent_input_data(agent, name, &data, &size);
    if (data) {
        *msg = s_decode_message(static_cast<const unsigned char *>(data), size);
        free(data);
    }
    return result;
}

// ---- queries ---------------------------------------------------------------------------------

namespace {

omb_io_value_type_t s_type(ombagent_t *agent, const char *name, omb_io_type_t type)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_UNKNOWN_T;
    omb_REQUIRE(name); // an empty name is simply not found
    // Indexed by the IO kind, so the order has to follow the numbering of omb_io_type_t; the empty
    // first entry only fills index 0.
    static const char *const not_found[] = {"", "Input %s cannot be found",
                                            "Output %s cannot be found",
                                            "Parameter %s cannot be found"};
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = model_find_io_by_name(agent, name, type);
    omb_io_value_type_t value_type = io ? io->value_type : OMB_UNKNOWN_T;
    if (!io)
        admin_log(agent, OMB_LOG_ERROR, "s_model_get_type_for_io", not_found[type], name);
    model_read_write_unlock(__func__, __LINE__);
    return value_type;
}

size_t s_count(ombagent_t *agent, omb_io_type_t type)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return 0;
    if (!agent->definition) {
        omb_LOG_WARN(agent, "definition is NULL");
        return 0;
    }
    model_read_write_lock(__func__, __LINE__);
    // The definition is tested again under the mutex, because it may have been dropped since the
    // test above, which is there to log the case.
    size_t count = agent->definition ? zlist_size(definition_io_names(agent->definition, type)) : 0;
    model_read_write_unlock(__func__, __LINE__);
    return count;
}

// Returns a new array of copied names in list order, to be freed with omb_free_io_list and the
// count given here. Without IOs or on failure the result is null and the count 0.
char **s_list(ombagent_t *agent, omb_io_type_t type, size_t *nb_of_elements)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(nb_of_elements);
    *nb_of_elements = 0;
    if (!agent->uuid)
        return nullptr;
    model_read_write_lock(__func__, __LINE__);
    if (!agent->definition) {
        // The mutex is released before logging, as nothing of the agent's definition is needed any
        // more.
        model_read_write_unlock(__func__, __LINE__);
        omb_LOG_WARN(agent, "Definition is NULL");
        return nullptr;
    }
    zlist_t *names = definition_io_names(agent->definition, type);
    size_t n = zlist_size(names);
    char **list = nullptr;
    if (n > 0) {
        list = static_cast<char **>(calloc(n, sizeof(char *)));
        omb_ASSERT_ALLOC(list);
        size_t i = 0;
        // Stops at the end of the list or of the array, whichever comes first; the count reported
        // is the number of names really copied.
        for (auto *name = static_cast<const char *>(zlist_first(names)); name && i < n;
             name = static_cast<const char *>(zlist_next(names)))
            list[i++] = s_strdup(name);
        *nb_of_elements = i;
    }
    model_read_write_unlock(__func__, __LINE__);
    return list;
}

// A plain question: an unknown name gives false without the error line that s_type and the readers
// write.
bool s_exists(ombagent_t *agent, const char *name, omb_io_type_t type)
{
    omb_REQUIRE(agent);
    if (!agent->uuid || !agent->definition)
        return false;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    bool exists = model_find_io_by_name(agent, name, type) != nullptr;
    model_read_write_unlock(__func__, __LINE__);
    return exists;
}

// Empties the value in place. Unlike a write without value through s_write, it checks no
// constraint, publishes nothing and calls no observer.
void s_clear(ombagent_t *agent, const char *name, omb_io_type_t type)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = model_find_io_by_name(agent, name, type);
    if (io) {
        switch (io->value_type) {
        case OMB_INTEGER_T:
            io->value.i = 0;
            break;
        case OMB_DOUBLE_T:
            io->value.d = 0.0;
            break;
        case OMB_BOOL_T: {
            // s_set_bool_byte sets the size to 1, so the former size is put back; clearing a
            // number does not touch its size either.
            size_t size = io->value_size;
            s_set_bool_byte(io, 0);
            io->value_size = size;
            break;
        }
        case OMB_STRING_T:
        case OMB_DATA_T:
            // Drops only the IO's own reference; an observer that is reading the old bytes keeps
            // them through its own.
            s_store_buffer(io, nullptr, 0);
            break;
        case OMB_IMPULSION_T:
            break;
        default:
            admin_log(agent, OMB_LOG_ERROR, "s_model_clear_io", "%s cannot be reset (unknown type)",
                      io->name);
            break;
        }
    }
    model_read_write_unlock(__func__, __LINE__);
}

} // namespace

// Defines the query functions of one IO kind as thin calls to the helpers above, with the kind as
// a fixed argument. The clearing function puts the kind last, as in ombagent_clear_input.
#define OMB_DEFINE_QUERIES(kind, KIND)                                                           \
    omb_io_value_type_t ombagent_##kind##_type(ombagent_t *agent, const char *name)             \
    {                                                                                            \
        return s_type(agent, name, KIND);                                                        \
    }                                                                                            \
    size_t ombagent_##kind##_count(ombagent_t *agent) { return s_count(agent, KIND); }          \
    char **ombagent_##kind##_list(ombagent_t *agent, size_t *nb_of_elements)                    \
    {                                                                                            \
        return s_list(agent, KIND, nb_of_elements);                                              \
    }                                                                                            \
    bool ombagent_##kind##_exists(ombagent_t *agent, const char *name)                          \
    {                                                                                            \
        return s_exists(agent, name, KIND);                                                      \
    }                                                                                            \
    void ombagent_clear_##kind(ombagent_t *agent, const char *name) { s_clear(agent, name, KIND); }

OMB_DEFINE_QUERIES(input, OMB_INPUT_T)
OMB_DEFINE_QUERIES(output, OMB_OUTPUT_T)
OMB_DEFINE_QUERIES(attribute, OMB_ATTRIBUTE_T)

void omb_free_io_list(char **list, size_t nb_of_elements)
{
    // Accepts the null that the list functions return when there are no IOs.
    if (!list)
        return;
    // The count must be the one returned with the list, since the array has no end marker.
    for (size_t i = 0; i < nb_of_elements; ++i)
        free(list[i]);
    free(list);
}
