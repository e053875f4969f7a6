// The program ombSysML as the editor and users run it: options, inputs,
// the output file and the exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "converter_support.h"
#include "ombsysml.h"

namespace ombsysml::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out, err;
};

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ombsysml-cli-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    writeFile(dir_ / "good.sysml", "package P { part def A; }\n");
    writeFile(dir_ / "other.sysml", "package Q { attribute def T; }\n");
    writeFile(dir_ / "bad.sysml", "package P { part def A;\n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the program in dir_ with the arguments; `home` sets HOME (unset
  // when null); `fileLimit` caps the size of the files it writes; with
  // `oneStream` standard error goes where standard output goes (as with
  // 2>&1), and all of it is in `out`.
  Outcome run(const std::vector<std::string>& args, const char* home = "/nonexistent-home",
              rlim_t fileLimit = RLIM_INFINITY, bool oneStream = false) {
    const fs::path outPath = dir_ / ".stdout", errPath = dir_ / ".stderr";
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(120);
      if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr))
        _exit(121);
      if (oneStream && dup2(fileno(stdout), fileno(stderr)) < 0) _exit(121);
      if (home != nullptr) {
        setenv("HOME", home, 1);
      } else {
        unsetenv("HOME");
      }
      if (fileLimit != RLIM_INFINITY) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{fileLimit, fileLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::vector<char*> argv{const_cast<char*>(OMBSYSML_PATH)};
      for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(OMBSYSML_PATH, argv.data());
      _exit(122);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return r;
  }

  // The documents of a run, normalised.
  std::string documentOf(const std::string& name) { return normaliseUuids(readFile(dir_ / name)); }

  fs::path dir_;
};

TEST_F(Cli, UsageVersionAndHelp) {
  const std::string usage =
      "Usage example: ombSysML\n"
      "--in : path to the SysML file to be converted to Ruvidevi (may be used several times to parse multiple "
      "files)\n"
      "--out : path to the generated Ruvidevi file\n"
      "--verbose : enable verbose mode in the application\n"
      "--version : display application version\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
  } rows[] = {
      {{"--help"}, 0, usage},
      {{"--version"}, 0, "0.5.0\n"},
      {{"--in", "good.sysml", "--version", "--out", "x.json"}, 0, "0.5.0\n"},
      {{"--vers"}, 0, "0.5.0\n"},  // an unambiguous abbreviation
      {{"-h"}, 1, usage},          // no short options
      {{"--bogus"}, 1, usage},
      {{"--in"}, 1, usage},   // a missing argument
      {{"--ver"}, 1, usage},  // ambiguous: --verbose or --version
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.args));
    Outcome r = run(row.args);
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.out, row.out);
  }
  EXPECT_FALSE(fs::exists(dir_ / "x.json"));

  Outcome none = run({"--out", "x.json", "loose-argument"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("ombSysML;ERROR;main;no SysML file provided, aborting."),
            std::string::npos)
      << none.err;
}

TEST_F(Cli, InputsAndExitStatus) {
  // One valid input.
  Outcome one = run({"--in", "good.sysml", "--out", "one.json"});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_NE(one.out.find("ombSysML;INFO;ombsysml_convert_file_to_arbelo_json;parsing good.sysml"),
            std::string::npos);
  EXPECT_NE(one.out.find("ombSysML;INFO;main;writing JSON result to one.json"), std::string::npos);
  const std::string document = documentOf("one.json");
  Owned tree(json(readFile(dir_ / "one.json")));
  ASSERT_NE(tree.node, nullptr);

  // The same input twice: the same document twice, back to back.
  Outcome twice = run({"--in", "good.sysml", "--in", "good.sysml", "--out", "twice.json"});
  EXPECT_EQ(twice.status, 0);
  const std::string both = readFile(dir_ / "twice.json");
  const std::string first = readFile(dir_ / "one.json");
  ASSERT_EQ(both.size(), 2 * first.size());
  EXPECT_EQ(normaliseUuids(both.substr(0, first.size())), document);
  EXPECT_EQ(normaliseUuids(both.substr(first.size())), normaliseUuids(first));

  // Missing and bad inputs are skipped; a valid one still converts.
  Outcome mixed = run(
      {"--in", "missing.sysml", "--in", "bad.sysml", "--in", "good.sysml", "--out", "mixed.json"});
  EXPECT_EQ(mixed.status, 0);
  EXPECT_NE(mixed.err.find("ombSysML;ERROR;main;file 'missing.sysml' does not exist, ignoring."),
            std::string::npos);
  EXPECT_NE(mixed.err.find("file 'bad.sysml' contains 1 errors, ignoring."), std::string::npos)
      << mixed.err;
  EXPECT_NE(mixed.err.find("line 2:0"), std::string::npos) << mixed.err;
  EXPECT_EQ(documentOf("mixed.json"), document);

  // Each error is printed whole, however long (line ends shown as \n, as the parser writes them).
  const std::string longText(300, 'x');
  writeFile(dir_ / "long.sysml", "package P { attribute a = \"" + longText + "\n}\n");
  Outcome longError = run({"--in", "long.sysml"});
  EXPECT_EQ(longError.status, 255);
  EXPECT_NE(longError.err.find("line 1:26 token recognition error at: '\"" + longText + "\\n}\\n'\n"),
            std::string::npos)
      << longError.err;

  // Only bad inputs: 255, and no output file, not even an earlier one.
  writeFile(dir_ / "stale.json", "earlier run");
  Outcome bad = run({"--in", "bad.sysml", "--in", "missing.sysml", "--out", "stale.json"});
  EXPECT_EQ(bad.status, 255);
  EXPECT_FALSE(fs::exists(dir_ / "stale.json"));

  // No --out: converted, nothing written, nothing said of it.
  Outcome noOut = run({"--in", "good.sysml"});
  EXPECT_EQ(noOut.status, 0);
  EXPECT_NE(noOut.out.find("Début du parsing du projet"), std::string::npos);
  EXPECT_EQ(noOut.out.find("writing JSON result"), std::string::npos);
  EXPECT_EQ(noOut.err, "");

  // --verbose changes nothing.
  Outcome verbose = run({"--in", "good.sysml", "--out", "verbose.json", "--verbose"});
  EXPECT_EQ(verbose.status, 0);
  EXPECT_EQ(documentOf("verbose.json"), document);
  EXPECT_EQ(
      normaliseUuids(verbose.out),
      normaliseUuids(one.out).replace(normaliseUuids(one.out).find("one.json"), 8, "verbose.json"));

  // The output's folder is made when missing; the last --out counts.
  Outcome nested =
      run({"--in", "good.sysml", "--out", "ignored.json", "--out", "new/deeper/out.json"});
  EXPECT_EQ(nested.status, 0);
  EXPECT_EQ(documentOf("new/deeper/out.json"), document);
  EXPECT_FALSE(fs::exists(dir_ / "ignored.json"));
  // No temporary file is left beside the output.
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir_ / "new/deeper"))
    files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);
}

TEST_F(Cli, HomeExpansion) {
  fs::create_directories(dir_ / "home/models");
  writeFile(dir_ / "home/models/m.sysml", "part def M;");
  Outcome r = run({"--in", "~/models/m.sysml", "--out", "~/m.json"}, (dir_ / "home").c_str());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "home/m.json"));

  // Without HOME, or with an empty one, "~" stays as it is, said, and the
  // input is reported missing.
  for (const char* home : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(home == nullptr ? "unset" : "empty");
    Outcome unset = run({"--in", "~/models/m.sysml", "--out", "m.json"}, home);
    EXPECT_EQ(unset.status, 255);
    EXPECT_EQ(unset.err,
              "ombSysML;ERROR;resolveUserPathIn;could not find path for home directory\n"
              "ombSysML;ERROR;main;file '~/models/m.sysml' does not exist, ignoring.\n");
  }
}

TEST_F(Cli, InputsThatAreNoModels) {
  writeFile(dir_ / "empty.sysml", "");
  fs::create_directories(dir_ / "folder.sysml");
  {
    // A file beyond the input limit is refused without being read.
    std::ofstream huge(dir_ / "huge.sysml");
    huge.close();
    fs::resize_file(dir_ / "huge.sysml", kOmbsysmlMaxInputBytes + 1);
  }
  Outcome r = run({"--in", "folder.sysml", "--in", "huge.sysml", "--out", "o.json"});
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("file 'folder.sysml' is a directory, ignoring."), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("file 'huge.sysml' is too large"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "o.json"));

  // A NUL character is refused where it would cut a text of the document (a
  // string, a quoted name, a comment), with its line; elsewhere the lexer
  // reports it and drops it, like any character that begins no token.
  const std::string nul(1, '\0');
  const struct {
    std::string text;
    size_t line;  // 0: converts
  } rows[] = {
      {"part def A;" + nul + "\x01\x02\npart def B;\n", 0},
      {"part def A {\n  attribute s : String = \"ab" + nul + "cd\";\n}\n", 2},
      {"part def 'a" + nul + "b';\n", 1},
      {"part def A {\n  doc /* a\n" + nul + " b */\n}\n", 2},
      {"part def A; // a note" + nul + " is dropped\n", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.text));
    writeFile(dir_ / "nul.sysml", row.text);
    Outcome nulRun = run({"--in", "nul.sysml", "--out", "nul.json"});
    if (row.line == 0) {
      EXPECT_EQ(nulRun.status, 0) << nulRun.err;
      EXPECT_EQ(nulRun.err.find("ERROR"), std::string::npos) << nulRun.err;
      EXPECT_TRUE(fs::exists(dir_ / "nul.json"));
    } else {
      EXPECT_EQ(nulRun.status, 255);
      EXPECT_EQ(nulRun.err, "ombSysML;ERROR;_ombsysml_convert_to_arbelo_json;file 'nul.sysml' has a NUL "
                            "character in a string, a quoted name or a comment at line " +
                                std::to_string(row.line) + ", which would cut its text, ignoring.\n");
      EXPECT_FALSE(fs::exists(dir_ / "nul.json"));
    }
  }

  // An empty file is an empty model, converted without a word.
  Outcome empty = run({"--in", "empty.sysml", "--out", "e.json"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.err, "");
  Owned tree(json(readFile(dir_ / "e.json")));
  ASSERT_NE(tree.node, nullptr);
  EXPECT_EQ(compact(SysMLUtils::memberAt(tree.node, {"library", "classes"})), "[]");
}

TEST_F(Cli, OutputFailures) {
  // The output cannot be made: status 1, one error, nothing written (nor said to be).
  writeFile(dir_ / "file", "x");
  Outcome blocked = run({"--in", "good.sysml", "--out", "file/out.json"});
  EXPECT_EQ(blocked.status, 1);
  EXPECT_EQ(blocked.err,
            "ombSysML;ERROR;main;target file 'file/out.json' could not be created or opened for "
            "writing, aborting.\n");
  EXPECT_EQ(blocked.out.find("writing JSON result"), std::string::npos);
  EXPECT_NE(blocked.out.find("Post-processing finished"), std::string::npos);

  // A folder at the output's path: the same, at the first converted input;
  // the folder stays, and nothing is left beside it.
  fs::create_directories(dir_ / "folder.json");
  Outcome folder = run({"--in", "missing.sysml", "--in", "good.sysml", "--out", "folder.json"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err,
            "ombSysML;ERROR;main;file 'missing.sysml' does not exist, ignoring.\n"
            "ombSysML;ERROR;main;target file 'folder.json' could not be created or opened for "
            "writing, aborting.\n");
  EXPECT_NE(folder.out.find("parsing good.sysml"), std::string::npos);
  EXPECT_EQ(folder.out.find("writing JSON result"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.json"));
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_NE(entry.path().filename().string().rfind(".folder.json.", 0), 0u) << entry.path();

  // A write that fails half-way: the output holds the whole documents
  // written before it, and no part of the failed one.
  Outcome alone = run({"--in", "good.sysml", "--out", "alone.json"});
  ASSERT_EQ(alone.status, 0);
  const size_t one = fs::file_size(dir_ / "alone.json");
  Outcome cut = run({"--in", "good.sysml", "--in", "good.sysml", "--out", "cut.json"},
                    "/nonexistent-home", rlim_t(one + one / 2));
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.err.find("ombSysML;ERROR;main;writing 'cut.json' failed: File too large, aborting."),
            std::string::npos)
      << cut.err;
  ASSERT_TRUE(fs::exists(dir_ / "cut.json"));
  EXPECT_EQ(fs::file_size(dir_ / "cut.json"), one);
  EXPECT_EQ(documentOf("cut.json"), documentOf("alone.json"));
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_NE(entry.path().filename().string().rfind(".cut.json.", 0), 0u) << entry.path();
  }
}

// Ctrl-C or SIGTERM during a conversion stops the run there: no output, no
// temporary file beside it, and the program ends by that signal.
TEST_F(Cli, StoppedBySignal) {
  std::string model = "port def Q { in y : Real; }\npackage Big {\n";
  for (int i = 0; model.size() < (size_t(3) << 19); ++i) {
    const std::string n = std::to_string(i);
    model += "  part def D" + n + " { port p" + n + " : Q; attribute a" + n + " : Real; }\n";
  }
  model += "}\n";
  writeFile(dir_ / "big.sysml", model);
  for (int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir_.c_str()) != 0 || !freopen("/dev/null", "w", stdout) ||
          !freopen("/dev/null", "w", stderr))
        _exit(121);
      execl(OMBSYSML_PATH, OMBSYSML_PATH, "--in", "good.sysml", "--in", "big.sysml", "--out",
            "out.json", static_cast<char*>(nullptr));
      _exit(122);
    }
    // The first document is written (to the temporary file) once the first
    // input has converted; the second takes long.
    auto temporary = [&] {
      for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().rfind(".out.json.", 0) == 0) return true;
      return false;
    };
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 2000 && !temporary(); ++i) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
      usleep(10000);
    }
    ASSERT_FALSE(ended) << "ended before the signal, status " << status;
    ASSERT_TRUE(temporary());
    kill(pid, signalNumber);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "status " << status;
    EXPECT_FALSE(fs::exists(dir_ / "out.json"));
    EXPECT_FALSE(temporary());
  }
}

// With both streams in one place (as the editor and `2>&1` read them), each
// warning stands among the trace lines where it arose, not before them all.
TEST_F(Cli, WarningsAmongTheTrace) {
  writeFile(dir_ / "ghost.sysml", "part def A;\npart s { part a : A; connect a.p to ghost.q; }\n");
  Outcome r = run({"--in", "ghost.sysml"}, "/nonexistent-home", RLIM_INFINITY, true);
  ASSERT_EQ(r.status, 0) << r.out;
  const size_t start = r.out.find("Starting post-processing...");
  const size_t warning = r.out.find(
      "ombSysML;WARNING;_postProcessing_SystemView_Links;line 2: connection: no instance named "
      "'ghost' in its container; no link is made for it\n");
  const size_t finished = r.out.find("Post-processing finished");
  ASSERT_NE(warning, std::string::npos) << r.out;
  EXPECT_LT(r.out.find("Fin du parsing du projet"), start);
  EXPECT_LT(start, warning);
  EXPECT_LT(warning, finished);
  // The trace line of the same record comes just before it.
  EXPECT_LT(r.out.find("sysmlDefinition.connections: unknwown destinationinstance 'ghost'"), warning);
  EXPECT_LT(r.out.find("--visitRuleRootNamespace END"), std::string::npos);
  EXPECT_GT(r.out.find("--visitRuleRootNamespace END"), finished);
}

// Models as users write them, converted by the program in one run: one
// document per input in input order, each the fixture's expected document;
// what cannot be resolved is said on standard error with its line, and the
// rest of the model still converts.
TEST_F(Cli, ModelFilesEndToEnd) {
  const fs::path fixtures(OMBSYSML_FIXTURES_DIR);
  const std::vector<std::string> inputs = {"vehicle", "ports", "connections", "requirements"};
  std::vector<std::string> args;
  for (const std::string& name : inputs) {
    args.push_back("--in");
    args.push_back((fixtures / (name + ".sysml")).string());
  }
  args.push_back("--out");
  args.push_back("models.json");
  Outcome r = run(args);
  ASSERT_EQ(r.status, 0) << r.err;

  // The documents follow one another with nothing between them; each one
  // ends with the only line that is a lone closing brace.
  const std::string all = readFile(dir_ / "models.json");
  std::vector<std::string> documents;
  size_t start = 0;
  for (size_t end; (end = all.find("\n}\n", start)) != std::string::npos; start = end + 3)
    documents.push_back(all.substr(start, end + 3 - start));
  EXPECT_EQ(start, all.size());
  ASSERT_EQ(documents.size(), inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(inputs[i]);
    EXPECT_EQ(normaliseUuids(documents[i], true),
              readFile(fixtures / (inputs[i] + ".json")));
  }

  // A name the vehicle model does not resolve is a line of the trace; a connection or flow that
  // gives no link a warning, each with its line.
  EXPECT_NE(r.out.find("line 35: exhibited state 'engineStates' is typed by 'EngineStates', which "
                       "no definition before it declares"),
            std::string::npos);
  EXPECT_EQ(r.err.find("engineStates"), std::string::npos) << r.err;
  for (const char* warning : {
           "ombSysML;WARNING;_postProcessing_SystemView_Links;line 53: flow: no instance named "
           "'fuelOut' in its container; no link is made for it",
           "ombSysML;WARNING;_postProcessing_SystemView_Links;line 112: connection: instance "
           "'pump' has no input or output named 'nothing' (it has: shaft); no link is made for it",
       }) {
    EXPECT_NE(r.err.find(warning), std::string::npos) << warning << "\n" << r.err;
  }
  EXPECT_EQ(r.err.find(";ERROR;"), std::string::npos) << r.err;

  // The vehicle's links: the connection of fuel inside the definition
  // Vehicle (its ends name the ports, each of one directed feature), and
  // those between the instances of car (the connection and the flow of fuel,
  // the drive shaft), from output to input as the ports' directions say.
  Owned vehicle(json(documents[0]));
  ASSERT_NE(vehicle.node, nullptr);
  const omb_json_node_t* view =
      SysMLUtils::jsonArrayNode_first(SysMLUtils::member(vehicle.node, "systemViews"));
  std::map<std::string, std::string> names;  // instance uuid -> name
  std::function<void(const omb_json_node_t*)> collect = [&](const omb_json_node_t* node) {
    names[SysMLUtils::stringMember(node, "uuid")] = SysMLUtils::stringMember(node, "name");
    const omb_json_node_t* children = SysMLUtils::member(node, "children");
    for (size_t i = 0; children != nullptr && i < SysMLUtils::jsonArrayNode_count(children); ++i)
      collect(children->u.array.values[i]);
  };
  collect(view);
  std::vector<std::string> links;
  const omb_json_node_t* others = SysMLUtils::memberAt(view, {"links", "others"});
  ASSERT_NE(others, nullptr);
  for (size_t i = 0; i < SysMLUtils::jsonArrayNode_count(others); ++i) {
    const omb_json_node_t* link = others->u.array.values[i];
    auto end = [&](const char* instance, const char* io) {
      const omb_json_node_t* ioNode = SysMLUtils::member(link, io);
      return names[SysMLUtils::stringMember(link, instance)] + "." +
             SysMLUtils::stringMember(ioNode, "name") + "(" +
             SysMLUtils::stringMember(ioNode, "type") + ")";
    };
    links.push_back(end("source", "sourceIO") + " -> " + end("destination", "destinationIO"));
  }
  // The connection and the flow between the same IOs give one link.
  EXPECT_EQ(links, (std::vector<std::string>{
                       "tank.fuelOut_fuel(OUTPUT) -> engine.fuel_fuel(INPUT)",
                       "tank.fuelOut_fuel(OUTPUT) -> engine.fuel_fuel(INPUT)",
                       "engine.drive(OUTPUT) -> pump.shaft(INPUT)",
                   }));
}

}  // namespace
}  // namespace ombsysml::test
