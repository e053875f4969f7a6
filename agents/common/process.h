// Process-level helpers of the command-line agents that do not need the agent-network library:
// the stop signals, "~" in paths, texts of fixed capacity and the command-line options.
// The broker uses these alone; the agent frame (frame.h) builds on them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ombagents {

// ---- stop signals ---------------------------------------------------------------------------

// Blocks SIGINT and SIGTERM in the calling thread, and so in every thread started after it, and
// returns a descriptor that becomes readable when one of them is sent to the process. Call it
// first in main(), before any library starts a thread: a stop signal then never interrupts a
// library thread, and the main loop polls the descriptor to stop in order.
int stopSignalDescriptor();
// The first call of main(): the stop signals as above, and standard output line-buffered so
// that each line reaches a pipe when it is printed. Returns stopSignalDescriptor().
int prepareProgram();
// Takes the pending stop signal after a poll said the descriptor is readable; its number, or 0.
int takeStopSignal();

// ---- paths and fixed-capacity texts ---------------------------------------------------------

enum class HomeExpansion {
    Unchanged, // no leading "~" (or no text)
    Expanded,  // "~" replaced by the home folder, cut to the capacity
    NoHome,    // leading "~" but no home folder is known: the text is left as it is
};
// The home folder is the library's: HOME (NoHome when it is unset or empty).
HomeExpansion expandHome(char *path, size_t capacity);

// Copies `source` into `target` of `capacity` bytes, cut to capacity - 1 characters.
void copyCut(char *target, size_t capacity, const char *source);
template <size_t N> void copyCut(char (&target)[N], const char *source) { copyCut(target, N, source); }

// Words of `text` split at spaces; runs of spaces give no empty word.
std::vector<std::string> splitWords(const std::string &text);

// ---- command-line options -------------------------------------------------------------------

// Reported by an option's action or by the parser: end the program with this status.
using ExitStatus = std::optional<int>;

struct Option {
    const char *name;  // long name without the dashes
    bool hasValue;     // the value is the next word, or follows an equals sign
    // Applies the option (value is null for a flag); a status ends the program.
    std::function<ExitStatus(const char *value)> apply;
};

// Options that only store what they are given: a flag set to true, a text, a path cut to the
// capacity of its buffer.
Option flagOption(const char *name, bool &target);
Option textOption(const char *name, std::string &target);
Option pathOption(const char *name, char *target, size_t capacity);
template <size_t N> Option pathOption(const char *name, char (&target)[N])
{
    return pathOption(name, target, N);
}
// A folder or file given by its path: not empty, a leading "~" expanded (expandHome). An empty
// value, or a "~" without a known home folder, ends the program with status 1 and says why.
Option homePathOption(const char *name, std::string &target);

// What a program does with a bad option: one its table does not hold (a single-letter one
// included) or one given without its value, and with a word that is no option.
enum class BadOption {
    Stop,         // the usage text (after a line naming it, with `sayWhy`) and `status`
    UsageAndGoOn, // the usage text, then the next option
    Ignore,       // nothing: parsing goes on
};
struct OptionRules {
    BadOption badOption = BadOption::Stop;
    bool strayWordsAreBad = true; // false: a word that is no option is passed over
    bool sayWhy = true;           // with Stop: "<program>: <what is wrong>" on standard error first
    int status = 1;               // with Stop
};
// The rules of the agents whose bad options stop them: a line naming the fault, the usage text,
// status 1; words that are no option stop them too.
inline constexpr OptionRules kStopOnBadOptions{};
// Bad options and stray words passed over without a word.
inline constexpr OptionRules kIgnoreBadOptions{BadOption::Ignore, false, false, 1};
// The usage text for each bad option, and parsing goes on; stray words passed over.
inline constexpr OptionRules kUsageOnBadOptions{BadOption::UsageAndGoOn, false, false, 1};
// The usage text alone (on standard output), then `status`; stray words passed over.
constexpr OptionRules usageAndStopOnBadOptions(int status)
{
    return {BadOption::Stop, false, false, status};
}

// Reads the options in command-line order and applies them; a status ends the program (from an
// action, or from a bad option as `rules` say). Long options only: the value is the next word or
// follows an equals sign, and an unambiguous abbreviation of a name is taken for it.
ExitStatus parseOptions(int argc, char **argv, const std::vector<Option> &options,
                        const std::function<void()> &printUsage, const OptionRules &rules = kStopOnBadOptions);

// A discovery port: a decimal number from 1 to 65535.
std::optional<unsigned> parsePort(const char *text);

// The program's file name, for messages ("ombTime").
std::string programName(const char *argv0);

} // namespace ombagents
