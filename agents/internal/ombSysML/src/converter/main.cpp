// ombSysML: converts SysML v2 text files into system documents.
//
//   ombSysML --in FILE [--in FILE ...] [--out FILE] [--verbose] [--version] [--help]
//
// Each input that converts appends its document to the output file; exit
// status 0 when any input converted, 255 when none did, 1 for usage errors
// and an output that cannot be written.
//
// The output is written to a temporary file beside it and renamed into place
// at the end, so a run that fails or is stopped never leaves a half-written
// document: after a failed write the output holds the whole documents of the
// inputs converted before it.  Ctrl-C or SIGTERM ends the run at once: the
// temporary file goes, and the program ends by that signal.
#include <fcntl.h>
#include <getopt.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame.h"
#include "ombsysml.h"
#include "ruvidevi.h"

namespace {

constexpr size_t kPathBytes = 4096;

// The temporary file of the run, for the signal handler: its name is complete
// whenever `temporaryNamed` is set.
char temporaryName[kPathBytes + 64];
volatile sig_atomic_t temporaryNamed = 0;

// SIGINT and SIGTERM: the temporary file goes, then the signal ends the
// process as it would have without a handler (the handler is reset on entry,
// and the signal raised again is delivered when it returns).
extern "C" void stopOnSignal(int signal) {
  if (temporaryNamed != 0) ::unlink(temporaryName);
  ::raise(signal);
}

void installStopHandlers() {
  struct sigaction action {};
  action.sa_handler = &stopOnSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Holds SIGINT and SIGTERM back for its lifetime (on this thread), so that
// the temporary file and the handler's note of it come and go together.
class StopSignalsHeld {
 public:
  StopSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, &before_);
  }
  ~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

void printUsage() {
  std::printf("Usage example: ombSysML\n");
  std::printf(
      "--in : path to the SysML file to be converted to Ruvidevi (may be used several times to parse "
      "multiple files)\n");
  std::printf("--out : path to the generated Ruvidevi file\n");
  std::printf("--verbose : enable verbose mode in the application\n");
  std::printf("--version : display application version\n");
}

// The output: documents go to a temporary file in the output's folder, which
// replaces the output once the run is over.
class Output {
 public:
  explicit Output(std::string path) : path_(std::move(path)) {}
  ~Output() { abandon(); }

  // Makes the temporary file (and the output's missing folders) unless it is
  // made already; false when that fails.
  bool open() {
    if (fd_ >= 0) return true;
    // A folder at the path cannot be opened for writing (nor replaced).
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return false;
    }
    std::error_code ec;
    const std::filesystem::path target(path_);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, ec);
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    if (pattern.size() >= sizeof temporaryName) {
      errno = ENAMETOOLONG;
      return false;
    }
    StopSignalsHeld held;
    std::memcpy(temporaryName, pattern.c_str(), pattern.size() + 1);
    fd_ = ::mkostemp(temporaryName, O_CLOEXEC);
    if (fd_ < 0) return false;
    temporary_ = temporaryName;
    temporaryNamed = 1;
    // The permissions a newly created output would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    return true;
  }

  // Appends one document to the opened file; false when it cannot be
  // written (errno tells why); the documents written before stay whole.
  bool append(const char* text) {
    if (fd_ < 0) return false;
    const size_t length = std::strlen(text);
    size_t done = 0;
    while (done < length) {
      const ssize_t n = ::write(fd_, text + done, length - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const int saved = errno != 0 ? errno : EIO;
        if (::ftruncate(fd_, off_t(committed_)) != 0) {
          // The partial document cannot be cut off: nothing is kept.
          abandon();
        }
        errno = saved;
        return false;
      }
      done += size_t(n);
    }
    committed_ += length;
    return true;
  }

  // Puts what was written in place of the output (nothing when nothing was
  // written).  False when that fails (errno tells why).
  bool commit() {
    if (fd_ < 0) return true;
    bool ok = ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    StopSignalsHeld held;
    if (ok && std::rename(temporary_.c_str(), path_.c_str()) != 0) ok = false;
    if (!ok) {
      const int saved = errno;
      ::unlink(temporary_.c_str());
      errno = saved;
    }
    temporaryNamed = 0;
    temporary_.clear();
    return ok;
  }

 private:
  void abandon() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (!temporary_.empty()) {
      StopSignalsHeld held;
      ::unlink(temporary_.c_str());
      temporaryNamed = 0;
      temporary_.clear();
    }
  }

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  size_t committed_ = 0;
};

// Copies an option value into a buffer of kPathBytes (longer values are cut)
// and expands a leading "~" with $HOME.
std::string optionPath(const char* value) {
  char buffer[kPathBytes];
  ombagents::copyCut(buffer, value);
  ombagents::resolveUserPathIn(buffer, sizeof buffer);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  // Before the first call of the agent library, whose socket layer would
  // otherwise install a handler that only notes the signal (the run would go
  // on and write its output): the library keeps a handler installed before.
  installStopHandlers();
  // Logging first: expanding the paths of the options may report.
  omb_log_set_console(true);
  omb_log_set_console_level(OMB_LOG_INFO);
  omb_agent_set_name("ombSysML");

  static const option kOptions[] = {
      {"in", required_argument, nullptr, 'i'}, {"out", required_argument, nullptr, 'o'},
      {"verbose", no_argument, nullptr, 'v'},  {"version", no_argument, nullptr, 'V'},
      {"help", no_argument, nullptr, 'h'},     {nullptr, 0, nullptr, 0},
  };
  std::vector<std::string> inputs;
  std::string out;
  int c;
  while ((c = getopt_long(argc, argv, "", kOptions, nullptr)) != -1) {
    switch (c) {
      case 'i':
        inputs.push_back(optionPath(optarg));
        break;
      case 'o':
        out = optionPath(optarg);
        break;
      case 'v':
        break;
      case 'V':
        std::printf("0.5.0\n");
        return 0;
      case 'h':
        printUsage();
        return 0;
      default:
        printUsage();
        return 1;
    }
  }

  if (inputs.empty()) {
    omb_log(OMB_LOG_ERROR, "main", "no SysML file provided, aborting.");
    return 1;
  }
  // The output of an earlier run goes first: after this run the output holds
  // this run's documents, or does not exist when none converted.
  if (!out.empty()) {
    struct stat st {};
    if (::lstat(out.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(out.c_str());
  }

  Output output(out);
  bool anyConverted = false;
  for (const std::string& input : inputs) {
    struct stat st {};
    if (::stat(input.c_str(), &st) != 0) {
      omb_log(OMB_LOG_ERROR, "main", "file '%s' does not exist, ignoring.", input.c_str());
      continue;
    }
    bool converted = false;
    char* text = ombsysml_convert_file_to_arbelo_json(input.c_str(), &converted, true);
    if (!converted) {
      std::free(text);
      continue;
    }
    anyConverted = true;
    if (out.empty()) {
      std::free(text);
      continue;
    }
    if (!output.open()) {
      omb_log(OMB_LOG_ERROR, "main",
              "target file '%s' could not be created or opened for writing, aborting.",
              out.c_str());
      std::free(text);
      return 1;
    }
    omb_log(OMB_LOG_INFO, "main", "writing JSON result to %s", out.c_str());
    const bool written = output.append(text);
    std::free(text);
    if (!written) {
      const int saved = errno;
      omb_log(OMB_LOG_ERROR, "main", "writing '%s' failed: %s, aborting.", out.c_str(),
              std::strerror(saved));
      output.commit();
      return 1;
    }
  }
  if (!output.commit()) {
    const int saved = errno;
    omb_log(OMB_LOG_ERROR, "main", "writing '%s' failed: %s, aborting.", out.c_str(),
            std::strerror(saved));
    return 1;
  }
  return anyConverted ? 0 : -1;
}
