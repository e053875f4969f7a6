// Text helpers of the library: bounded copies, the name check and cleaning, hexadecimal text
// to bytes.
#include "omb_private.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Converts and prints numbers in the C locale whatever locale the program has set, and supplies
// string copies, control-character filtering and hex decoding. The locale object is created once,
// on first use, and shared by the parsing and printing functions. The copying functions pass null
// through as null and otherwise return malloc memory that the caller must free.
locale_t omb_c_locale(void)
{
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    omb_ASSERT_ALLOC(c_locale); // fails only when memory is exhausted
    return c_locale;
}

double omb_text_to_double(const char *text) { return strtod_l(text, nullptr, omb_c_locale()); }

int omb_c_vsnprintf(char *buffer, size_t size, const char *format, va_list args)
{
    // uselocale affects the calling thread alone, and the previous locale must be put back before
    // returning. Under a locale with a decimal comma, 1.5 would otherwise print as 1,5.
    const locale_t previous = uselocale(omb_c_locale());
    const int written = vsnprintf(buffer, size, format, args);
    uselocale(previous);
    return written;
}

int omb_c_snprintf(char *buffer, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = omb_c_vsnprintf(buffer, size, format, args);
    va_end(args);
    return written;
}

char *s_strndup(const char *text, size_t n)
{
    if (!text)
        return nullptr;
    // strnlen reads at most n bytes, so text needs no terminator within them. With n = 3, "abcdef"
    // is copied as "abc".
    size_t len = strnlen(text, n);
    char *copy = static_cast<char *>(malloc(len + 1));
    omb_ASSERT_ALLOC(copy);
    memcpy(copy, text, len);
    copy[len] = '\0';
    return copy;
}

char *s_strdup(const char *text)
{
    if (!text)
        return nullptr;
    char *copy = strdup(text);
    omb_ASSERT_ALLOC(copy);
    return copy;
}

void s_free_string(char **text)
{
    if (text && *text) {
        free(*text);
        *text = nullptr;
    }
}

static bool s_is_forbidden(char c) { return c >= 9 && c <= 13; }

bool model_check_string(const char *text, int64_t max)
{
    if (!text)
        return false;
    for (const char *p = text; *p; ++p)
        if (s_is_forbidden(*p)) {
            omb_log(OMB_LOG_ERROR, __func__, "string '%s' contains invalid characters", text);
            return false;
        }
    // A max of zero or less means no limit; a length of exactly max passes.
    if (max > 0 && strlen(text) > (size_t)max)
        return false;
    return true;
}

size_t model_clean_string(char *string, int64_t max)
{
    if (!string)
        return 0;
    size_t removed = 0;
    size_t r = 0, w = 0;
    while (true) {
        while (s_is_forbidden(string[r])) {
            ++r;
            ++removed;
        }
        // Compacts in place: w never gets ahead of r, so no unread character is overwritten.
        string[w] = string[r];
        if (string[r] == '\0')
            return removed;
        ++r;
        ++w;
        if (max > 0 && w == (size_t)max) {
            string[w] = '\0';
            return removed + 1;
        }
    }
}

static int s_hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The result has no terminator and its length is not returned: it is half the length of text. "4f"
// gives hi 4 and lo 15, hence the single byte 0x4f.
char *model_string_to_bytes(const char *text)
{
    if (!text)
        return nullptr;
    size_t len = strlen(text);
    if (len < 2 || len % 2 != 0)
        return nullptr;
    char *bytes = static_cast<char *>(malloc(len / 2));
    omb_ASSERT_ALLOC(bytes);
    for (size_t i = 0; i < len; i += 2) {
        int hi = s_hex_value(text[i]), lo = s_hex_value(text[i + 1]);
        if (hi < 0 || lo < 0) {
            free(bytes);
            return nullptr;
        }
        bytes[i / 2] = (char)((hi << 4) | lo);
    }
    return bytes;
}
