// ombsysml_bench: speed and memory of the SysML parse.
//
//   ombsysml_bench [--size MB] [--repeat N] [--only WORD] [FILE...]
//
// Parses a model of about MB megabytes (default 4) made of numbered copies of
// one vehicle model (bench/model_unit.h), or the given files joined, in each
// way the project parses: a syntax check (no tree, as ombsysml_check) and a
// parse that keeps the tree (as the converter), each with the fast prediction
// first (SLL, then full LL only when it fails) and with the full prediction
// alone.  Every measurement runs in a process of its own: "cold" is the first
// parse of the process (it builds the prediction caches shared by all later
// parses), "warm" a parse after one of a 256 KB piece of the same input.
// Memory is the growth of the peak resident set during the parse, per
// megabyte of input.  Speeds are given by CPU time (which other jobs on the
// machine disturb least) and by wall-clock time, the best of N runs (3 by
// default) of each measurement.  --only runs the measurements whose name holds WORD.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "SysMLDocument.h"
#include "model_unit.h"

namespace {

std::string makeModel(size_t bytes) {
  const std::string unit = ombsysml::bench::kModelUnit;
  std::string out;
  out.reserve(bytes + unit.size());
  for (size_t n = 0; out.size() < bytes; ++n) {
    std::string copy = unit;
    const std::string number = "_" + std::to_string(n);
    for (size_t at = copy.find("_N"); at != std::string::npos;
         at = copy.find("_N", at + number.size())) {
      copy.replace(at, 2, number);
    }
    out += copy;
  }
  return out;
}

// Kilobytes of the process's "Vm..." line in /proc/self/status.
long statusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(key);
  while (std::getline(status, line)) {
    if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
      return std::atol(line.c_str() + n + 1);
  }
  return -1;
}

// CPU seconds of the process: the figure that other jobs on the machine
// disturb least.
double cpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Result {
  double seconds = 0;
  double cpuSeconds = 0;
  long peakGrowthKb = 0;
  size_t errors = 0;
  bool fullPrediction = false;
  size_t contexts = 0;
  size_t tokens = 0;
};

struct Mode {
  const char* name;
  bool tree;
  bool fastFirst;
  bool warm;
};

Result measure(const std::string& text, const Mode& mode) {
  ombsysml::ParseOptions options;
  options.buildTree = mode.tree;
  options.fastPredictionFirst = mode.fastFirst;
  options.maxTokens = 0;
  options.maxRuleContexts = 0;
  if (mode.warm) {
    size_t cut = std::min(text.size(), size_t(256) << 10);
    ombsysml::Document warmUp(std::string_view(text).substr(0, cut), options);
  }
  // Start the peak resident set afresh (Linux: clear_refs 5).
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const long before = statusKb("VmRSS");
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = cpuNow();
  Result r;
  {
    ombsysml::Document doc(text, options);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpuSeconds = cpuNow() - c0;
    r.peakGrowthKb = statusKb("VmHWM") - before;
    r.errors = doc.syntaxErrors();
    r.fullPrediction = doc.fullPrediction();
    r.contexts = doc.ruleContexts();
    r.tokens = doc.tokens().size();
  }
  return r;
}

// Runs one measurement in a process of its own.
bool measureInChild(const std::string& text, const Mode& mode, Result& r) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    Result mine = measure(text, mode);
    if (write(fds[1], &mine, sizeof mine) != sizeof mine) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  const bool got = read(fds[0], &r, sizeof r) == sizeof r;
  close(fds[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  return got;
}

}  // namespace

int main(int argc, char** argv) {
  double megabytes = 4;
  std::vector<std::string> files;
  std::string only;
  int repeat = 3;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      megabytes = std::atof(argv[++i]);
    } else if (arg == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::cout << "usage: ombsysml_bench [--size MB] [--repeat N] [--only WORD] [FILE...]\n";
      return 0;
    } else {
      files.push_back(arg);
    }
  }
  std::string text;
  if (files.empty()) {
    text = makeModel(static_cast<size_t>(megabytes * 1024 * 1024));
  } else {
    for (const std::string& f : files) {
      std::ifstream in(f, std::ios::binary);
      if (!in) {
        std::cerr << "ombsysml_bench: cannot read '" << f << "'\n";
        return 2;
      }
      std::ostringstream b;
      b << in.rdbuf();
      text += b.str();
      text += "\n";
    }
  }
  const double mb = double(text.size()) / (1024 * 1024);
  std::printf("input: %.2f MB (%s)\n\n", mb,
              files.empty() ? "generated vehicle model" : "files joined");
  std::printf("%-34s %8s %8s %10s %7s %10s\n", "parse", "MB/s cpu", "MB/s", "MB per MB", "errors",
              "prediction");

  const Mode modes[] = {
      {"check (no tree), SLL then LL", false, true, false},
      {"check (no tree), SLL then LL", false, true, true},
      {"check (no tree), LL only", false, false, true},
      {"tree, SLL then LL", true, true, false},
      {"tree, SLL then LL", true, true, true},
      {"tree, LL only", true, false, true},
  };
  int status = 0;
  for (const Mode& mode : modes) {
    const std::string name = std::string(mode.name) + (mode.warm ? ", warm" : ", cold");
    if (name.find(only) == std::string::npos) continue;
    Result best;
    bool any = false;
    for (int run = 0; run < repeat; ++run) {
      Result r;
      if (!measureInChild(text, mode, r)) continue;
      if (!any || r.cpuSeconds < best.cpuSeconds) best.cpuSeconds = r.cpuSeconds;
      if (!any || r.seconds < best.seconds) best.seconds = r.seconds;
      if (!any || r.peakGrowthKb < best.peakGrowthKb) best.peakGrowthKb = r.peakGrowthKb;
      best.errors = std::max(best.errors, r.errors);
      best.fullPrediction = r.fullPrediction;
      any = true;
    }
    if (!any) {
      std::printf("%-34s failed\n", name.c_str());
      status = 1;
      continue;
    }
    const Result& r = best;
    std::printf("%-34s %8.2f %8.2f %10.1f %7zu %10s\n", name.c_str(), mb / r.cpuSeconds,
                mb / r.seconds, double(r.peakGrowthKb) / 1024 / mb, r.errors,
                r.fullPrediction ? "LL" : "SLL");
    if (r.errors != 0) status = 1;
  }
  return status;
}
