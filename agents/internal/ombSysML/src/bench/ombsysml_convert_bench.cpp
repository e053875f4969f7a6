// ombsysml_convert_bench: time of a whole conversion against the time of
// the parse it starts with, and its growth with the size of the model.
//
//   ombsysml_convert_bench [--sizes 1,2,4,8] [--repeat N] [--trace FILE] [FIXTURE...]
//
// The model is made of numbered copies of the converter's test fixtures
// (tests/fixtures/*.sysml, or the files given), each copy in a package of
// its own, up to each size in MB.  For every size, in processes of their
// own (so that one measurement's memory does not slow the next): the parse
// that the conversion does (the same options, the tree kept), then the
// whole conversion of the text (parse, walk with its trace, post-processing,
// the document's text), the best of N runs (3 by default) of each, by CPU
// time and by wall-clock time.  The walk's trace goes where standard output
// goes; --trace sends it to a file instead (default: /dev/null).
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CustomVisitor.h"
#include "JsonText.h"
#include "SysMLDocument.h"
#include "ombsysml.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream b;
  b << in.rdbuf();
  return b.str();
}

std::string makeModel(const std::vector<std::string>& units, size_t bytes) {
  std::string out;
  out.reserve(bytes + 65536);
  for (size_t n = 0; out.size() < bytes; ++n) {
    out += "package Copy_" + std::to_string(n) + " {\n";
    out += units[n % units.size()];
    out += "\n}\n";
  }
  return out;
}

double cpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Result {
  double seconds = 0;
  double cpuSeconds = 0;
  size_t outputBytes = 0;
  bool ok = false;
  // Where a conversion's time goes (CPU seconds, measured apart).
  double parse = 0, walk = 0, text = 0, release = 0;
};

// The steps of the conversion one by one, as the pipeline runs them.
void phases(const std::string& input, Result& r) {
  double c = cpuNow();
  auto lap = [&c] {
    const double now = cpuNow();
    const double d = now - c;
    c = now;
    return d;
  };
  auto doc = std::make_unique<ombsysml::Document>(input, ombsysml::ParseOptions{});
  r.parse = lap();
  auto visitor = std::make_unique<CustomVisitor>(doc->parser().getRuleNames());
  visitor->verbose = true;
  visitor->visitRuleRootNamespace(doc->root());
  r.walk = lap();
  SysMLUtils::JsonText json(input.size() * 40 + 4096);
  json.node(visitor->classesRoot);
  json.node(visitor->reqsRoot);
  json.node(visitor->typesRoot);
  json.node(visitor->systemView);
  std::free(json.release());
  r.text = lap();
  visitor.reset();
  doc.reset();
  r.release = lap();
}

Result runOnce(const std::string& text, int kind) {
  Result r;
  const bool convert = kind == 1;
  if (kind == 2) {
    phases(text, r);
    r.ok = true;
    return r;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = cpuNow();
  if (convert) {
    bool converted = false;
    char* document = ombsysml_convert_content_to_arbelo_json(text.c_str(), &converted, false);
    std::cout.flush();
    r.ok = converted && document != nullptr;
    r.outputBytes = document != nullptr ? std::strlen(document) : 0;
    std::free(document);
  } else {
    ombsysml::ParseOptions options;
    ombsysml::Document doc(text, options);
    r.ok = doc.syntaxErrors() == 0;
  }
  r.cpuSeconds = cpuNow() - c0;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

// One measurement in a process of its own, its standard output (the walk's
// trace) sent to `trace`.
bool measureInChild(const std::string& text, int kind, const std::string& trace, Result& r) {
  std::cout.flush();
  std::fflush(stdout);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(pipeFds[0]);
    const int out = open(trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      close(out);
    }
    Result child = runOnce(text, kind);
    const ssize_t n = write(pipeFds[1], &child, sizeof child);
    _exit(n == ssize_t(sizeof child) ? 0 : 1);
  }
  close(pipeFds[1]);
  const ssize_t n = read(pipeFds[0], &r, sizeof r);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return n == ssize_t(sizeof r) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<double> parseSizes(const std::string& text) {
  std::vector<double> sizes;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) sizes.push_back(std::atof(item.c_str()));
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<double> sizes{1, 2, 4, 8};
  int repeat = 3;
  std::string trace = "/dev/null";
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sizes" && i + 1 < argc) {
      sizes = parseSizes(argv[++i]);
    } else if (arg == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--trace" && i + 1 < argc) {
      trace = argv[++i];
    } else if (arg == "--help") {
      std::cout << "ombsysml_convert_bench [--sizes 1,2,4,8] [--repeat N] [--trace FILE] "
                   "[FIXTURE...]\n";
      return 0;
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.empty()) {
    for (const auto& entry : fs::directory_iterator(OMBSYSML_FIXTURES_DIR)) {
      if (entry.path().extension() == ".sysml") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
  }
  std::vector<std::string> units;
  for (const fs::path& file : files)
    units.push_back(readFile(file));
  if (units.empty()) {
    std::cerr << "no fixtures\n";
    return 1;
  }

  std::printf("%8s %10s %10s %10s %10s %8s %10s %12s   %s\n", "MB", "parse cpu", "conv cpu",
              "parse s", "conv s", "ratio", "conv s/MB", "document MB",
              "steps cpu: parse walk+post text free");
  for (double size : sizes) {
    const std::string text = makeModel(units, size_t(size * 1024 * 1024));
    const double mb = double(text.size()) / (1024.0 * 1024.0);
    Result best[3];
    bool ok = true;
    for (int kind = 0; kind < 3; ++kind) {
      for (int run = 0; run < repeat; ++run) {
        Result r;
        if (!measureInChild(text, kind, trace, r) || !r.ok) {
          ok = false;
          break;
        }
        const double total = r.cpuSeconds + r.parse + r.walk + r.text + r.release;
        const double bestTotal = best[kind].cpuSeconds + best[kind].parse + best[kind].walk +
                                 best[kind].text + best[kind].release;
        if (run == 0 || total < bestTotal) best[kind] = r;
      }
    }
    if (!ok) {
      std::printf("%8.2f  failed\n", mb);
      continue;
    }
    std::printf("%8.2f %10.3f %10.3f %10.3f %10.3f %8.2f %10.3f %12.1f   %.3f %.3f %.3f %.3f\n",
                mb, best[0].cpuSeconds, best[1].cpuSeconds, best[0].seconds, best[1].seconds,
                best[1].cpuSeconds / best[0].cpuSeconds, best[1].cpuSeconds / mb,
                double(best[1].outputBytes) / (1024.0 * 1024.0), best[2].parse, best[2].walk,
                best[2].text, best[2].release);
    std::fflush(stdout);
  }
  return 0;
}
