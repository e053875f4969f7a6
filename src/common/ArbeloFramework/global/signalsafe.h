#pragma once

// What the crash handlers may call inside a signal handler: no allocation, no lock, no library
// call but write(2).
#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace SignalSafe {

// Writes all of `data`; false on an error (an interrupted write is retried).
inline bool writeAll(int fd, const char* data, size_t size) noexcept
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

struct CivilTime
{
    long long year;
    int month; // 1-12
    int day;   // 1-31
    int hour;
    int minute;
    int second;
};

// The civil calendar's date and time of a count of seconds since 1970-01-01 00:00.
inline CivilTime civilTime(long long seconds) noexcept
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    CivilTime time;
    time.day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    time.month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    time.year = yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0);
    time.hour = int(rest / 3600);
    time.minute = int(rest / 60 % 60);
    time.second = int(rest % 60);
    return time;
}

} // namespace SignalSafe
