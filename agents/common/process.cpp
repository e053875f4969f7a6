/*
 * Turns SIGINT and SIGTERM into a descriptor that a main loop can poll, and runs command-line
 * options through a table of actions on top of getopt_long(). The descriptor is shared by the
 * whole process: stopSignalDescriptor() creates it, and takeStopSignal() finds nothing until that
 * has happened. The option makers return actions bound to the caller's variables, which
 * parseOptions() applies until one gives a status.
 */
#include "process.h"

#include "ruvidevi_home.h"

#include <getopt.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace ombagents {

// ---- stop signals ---------------------------------------------------------------------------

namespace {
// Stays -1 for good if signalfd() fails, since call_once does not run the set-up again.
int s_signal_fd = -1;
std::once_flag s_signal_once;
} // namespace

int stopSignalDescriptor()
{
    std::call_once(s_signal_once, [] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        // An unblocked signal would take its default action and end the process instead of waiting
        // in the descriptor.
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        // Non-blocking, so that takeStopSignal() returns at once when nothing is pending.
        s_signal_fd = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
        if (s_signal_fd < 0)
            fprintf(stderr, "could not watch the stop signals (%s)\n", strerror(errno));
    });
    return s_signal_fd;
}

int prepareProgram()
{
    int descriptor = stopSignalDescriptor();
    // setvbuf() has to come before the first output on the stream.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    return descriptor;
}

int takeStopSignal()
{
    if (s_signal_fd < 0)
        return 0;
    signalfd_siginfo info;
    ssize_t n = read(s_signal_fd, &info, sizeof(info));
    return n == (ssize_t)sizeof(info) ? (int)info.ssi_signo : 0;
}

// ---- paths and fixed-capacity texts ---------------------------------------------------------

HomeExpansion expandHome(char *path, size_t capacity)
{
    if (!path || path[0] != '~' || capacity == 0)
        return HomeExpansion::Unchanged;
    const std::string home = admin_home_folder();
    if (home.empty())
        return HomeExpansion::NoHome;
    // With the home folder "/home/u", "~/a.log" becomes "/home/u/a.log". It is built apart because
    // `path` is both source and target.
    std::string expanded = home + (path + 1);
    copyCut(path, capacity, expanded.c_str());
    return HomeExpansion::Expanded;
}

void copyCut(char *target, size_t capacity, const char *source)
{
    if (!target || capacity == 0)
        return;
    // snprintf() ends the text with a zero even when it cuts; the two buffers must not overlap.
    snprintf(target, capacity, "%s", source ? source : "");
}

std::vector<std::string> splitWords(const std::string &text)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        // Two spaces in a row give end == start, which adds no word. Tabs do not separate words.
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// ---- command-line options -------------------------------------------------------------------

std::string programName(const char *argv0)
{
    if (!argv0)
        return "agent";
    const char *slash = strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

// This action and those of the three makers below write into the caller's variable, which must
// outlive the option.
Option flagOption(const char *name, bool &target)
{
    return {name, false, [&target](const char *) -> ExitStatus {
                target = true;
                return std::nullopt;
            }};
}

Option textOption(const char *name, std::string &target)
{
    return {name, true, [&target](const char *value) -> ExitStatus {
                target = value;
                return std::nullopt;
            }};
}

Option pathOption(const char *name, char *target, size_t capacity)
{
    return {name, true, [target, capacity](const char *value) -> ExitStatus {
                copyCut(target, capacity, value);
                return std::nullopt;
            }};
}

Option homePathOption(const char *name, std::string &target)
{
    return {name, true, [name, &target](const char *value) -> ExitStatus {
                if (!*value) {
                    fprintf(stderr, "option '--%s' needs a path\n", name);
                    return 1;
                }
                // The extra 4096 bytes leave room for a home folder of up to 4096 characters
                // without a cut.
                std::vector<char> path(strlen(value) + 4096);
                snprintf(path.data(), path.size(), "%s", value);
                if (expandHome(path.data(), path.size()) == HomeExpansion::NoHome) {
                    fprintf(stderr, "option '--%s': no home folder is known for '~' in '%s'\n",
                            name, value);
                    return 1;
                }
                target = path.data();
                return std::nullopt;
            }};
}

ExitStatus parseOptions(int argc, char **argv, const std::vector<Option> &options,
                        const std::function<void()> &printUsage, const OptionRules &rules)
{
    const std::string program = programName(argc > 0 ? argv[0] : nullptr);
    std::vector<struct option> table;
    // Each code is 1000 plus the option's index, clear of the characters and the 1 that
    // getopt_long() also returns: code 1002 leads back to options[2].
    for (size_t i = 0; i < options.size(); ++i)
        table.push_back({options[i].name, options[i].hasValue ? required_argument : no_argument,
                         nullptr, (int)(1000 + i)});
    table.push_back({nullptr, 0, nullptr, 0});

    // An empty result lets parsing go on; only Stop returns the status of the rules.
    auto bad = [&](const std::string &message) -> ExitStatus {
        if (rules.badOption == BadOption::Ignore)
            return std::nullopt;
        if (rules.badOption == BadOption::Stop && rules.sayWhy) {
            fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
            fflush(stderr);
        }
        printUsage();
        fflush(stdout);
        if (rules.badOption == BadOption::UsageAndGoOn)
            return std::nullopt;
        return rules.status;
    };

    // "-" first: words that are no option come back in order (code 1) instead of being moved;
    // ":" next: a missing value is told apart from an unknown option, and getopt stays quiet.
    optind = 0;
    opterr = 0;
    for (;;) {
        // The index of the word about to be read, kept because optind has moved on by the time a
        // bad option is named. Before the first call optind is 0, and that word is argv[1].
        int previous = optind == 0 ? 1 : optind;
        int code = getopt_long(argc, argv, "-:", table.data(), nullptr);
        if (code == -1)
            break;
        ExitStatus status;
        if (code >= 1000) {
            const Option &option = options[(size_t)(code - 1000)];
            status = option.apply(option.hasValue ? optarg : nullptr);
        } else if (code == 1) {
            if (rules.strayWordsAreBad)
                status = bad("unexpected argument '" + std::string(optarg) + "'");
        } else if (code == ':') {
            std::string word = previous < argc ? argv[previous] : "";
            // "--name=value" is named without its value.
            word = word.substr(0, word.find('='));
            status = bad("option '" + word + "' needs a value");
        } else {
            std::string word = previous < argc ? argv[previous] : "";
            // For a single-letter option the letter comes from optopt, since one word such as
            // "-xy" can hold several.
            if (optopt > 0 && word.rfind("--", 0) != 0)
                word = std::string("-") + (char)optopt;
            else
                word = word.substr(0, word.find('='));
            status = bad("unknown option '" + word + "'");
        }
        if (status)
            return status;
    }
    return std::nullopt;
}

std::optional<unsigned> parsePort(const char *text)
{
    if (!text || !*text)
        return std::nullopt;
    // strtoul() alone would accept leading spaces and a sign, as in "+80".
    for (const char *p = text; *p; ++p)
        if (*p < '0' || *p > '9')
            return std::nullopt;
    // Five digits cannot overflow strtoul(). "00080" is read as 80, "000080" is refused here, and
    // "65536" is refused by the range test.
    if (strlen(text) > 5)
        return std::nullopt;
    unsigned long value = strtoul(text, nullptr, 10);
    if (value == 0 || value > 65535)
        return std::nullopt;
    return (unsigned)value;
}

} // namespace ombagents
