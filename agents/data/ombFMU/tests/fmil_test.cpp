// The FMU loader: model descriptions of both versions, descriptions it must refuse with a clear
// error, and shared libraries opened and called through the resolved functions.
#include "fmil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace fmil;
namespace fs = std::filesystem;

namespace {

// Drives parse_xml and Dll::create_dllfmu against prebuilt units below kUnits and against small
// units written to temporary directories. The usual path is parse first, then load: parse_xml
// fills a ModelDescription, whose identifier and version then steer create_dllfmu, and both report
// trouble through a false or null result plus the shared error string. Tests often reuse one model
// and one error string for several units, so later expectations also depend on a new parse
// replacing what the former one left. The calling test runs units through their life cycle, where
// the order of the calls matters.
const std::string kUnits = OMBFMU_TEST_UNITS_DIR;

// A unit directory that lives as long as the object: the constructor creates it, the destructor
// deletes it with everything inside. Declare it as a local of the test so that paths taken from
// dir are used before the scope ends.
struct ScratchUnit {
    ScratchUnit()
    {
        // mkdtemp writes the final name over the six X characters, so the pattern has to be a
        // modifiable string and afterwards holds the path itself.
        std::string pattern = (fs::temp_directory_path() / "ombfmu-XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~ScratchUnit() { fs::remove_all(dir); }
    // The stream is a temporary, closed at the end of the statement, so the whole text is in the
    // file before parse_xml opens it.
    void xml(const std::string &text) const { std::ofstream(dir + "/modelDescription.xml") << text; }
    std::string dir;
};

// Returns the first variable of that name, or nullptr. The pointer leads into model.variables, so
// use it before the model is parsed into again.
const Variable *find(const ModelDescription &model, const std::string &name)
{
    for (const Variable &v : model.variables)
        if (v.name == name)
            return &v;
    return nullptr;
}

// One model takes three descriptions in turn. The exact comparisons of kinds therefore also show
// that bits of the previous unit do not linger: after a co-simulation unit, a model exchange unit
// must give kFmi2KindMe alone.
TEST(ModelDescriptions, Fmi2)
{
    ModelDescription model;
    std::string error;
    ASSERT_TRUE(parse_xml(kUnits + "/fmi2Feedthrough", model, error)) << error;
    EXPECT_EQ(model.version, Version::Fmi2);
    EXPECT_EQ(model.modelName, "fmi2Feedthrough");
    EXPECT_EQ(model.token, "ombfmu-test-fmi2Feedthrough");
    EXPECT_EQ(model.kinds, kFmi2KindCs);
    EXPECT_EQ(model.modelIdentifier, "fmi2Feedthrough");
    // The table below looks up 11 of these 14 by name; the other three are covered by this count
    // alone.
    ASSERT_EQ(model.variables.size(), 14u);
    // Value references repeat between types here: rIn, iIn, bIn and sIn all have 1. A reference
    // identifies a variable only together with its type.
    struct Case {
        const char *name;
        BaseType type;
        Causality causality;
        uint32_t vr;
        // An empty text is not the same as nullptr: sIn must report hasStart with the start "",
        // while loc must report no start at all.
        const char *start; // nullptr: none
    } cases[] = {
        {"rIn", BaseType::Real, Causality::Input, 1, "0"},
        {"in with space", BaseType::Real, Causality::Input, 2, "0"},
        {"iIn", BaseType::Integer, Causality::Input, 1, "0"},
        {"bIn", BaseType::Boolean, Causality::Input, 1, "false"},
        {"sIn", BaseType::String, Causality::Input, 1, ""},
        {"eIn", BaseType::Enumeration, Causality::Input, 5, "1"},
        {"rOut", BaseType::Real, Causality::Output, 11, "1.5"},
        {"iOut", BaseType::Integer, Causality::Output, 11, "7"},
        {"loc", BaseType::Real, Causality::Local, 20, nullptr},
        {"cp", BaseType::Real, Causality::CalculatedParameter, 21, nullptr},
        {"odd", BaseType::Real, Causality::Unknown, 22, nullptr}, // causality="sideways"
    };
    for (const Case &c : cases) {
        const Variable *v = find(model, c.name);
        // Must be an ASSERT, since the lines after it dereference v.
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->type, c.type) << c.name;
        EXPECT_EQ(v->causality, c.causality) << c.name;
        EXPECT_EQ(v->valueReference, c.vr) << c.name;
        EXPECT_EQ(v->hasStart, c.start != nullptr) << c.name;
        // Without this test a null pointer would be compared with a string.
        if (c.start) {
            EXPECT_EQ(v->start, c.start) << c.name;
        }
    }
    EXPECT_EQ(find(model, "rOut")->description, "the Real");

    ASSERT_TRUE(parse_xml(kUnits + "/fmi2ModelExchange", model, error)) << error;
    EXPECT_EQ(model.kinds, kFmi2KindMe);
    // both kinds, under different identifiers: the library is the co-simulation one
    ASSERT_TRUE(parse_xml(kUnits + "/fmi2BothKinds", model, error)) << error;
    // The kinds are bit flags, so a unit offering both has both bits set and no other.
    EXPECT_EQ(model.kinds, kFmi2KindMe | kFmi2KindCs);
    EXPECT_EQ(model.modelIdentifier, "fmi2BothKinds");
}

// Same approach as the FMI 2.0 test, with the types by bit width. In this table no value reference
// occurs twice, and the numbers are the ones the feedthrough unit uses as array slots.
TEST(ModelDescriptions, Fmi3)
{
    ModelDescription model;
    std::string error;
    ASSERT_TRUE(parse_xml(kUnits + "/fmi3Feedthrough", model, error)) << error;
    EXPECT_EQ(model.version, Version::Fmi3);
    EXPECT_EQ(model.token, "ombfmu-test-fmi3Feedthrough");
    EXPECT_EQ(model.kinds, kFmi3KindCs);
    // Has no column for start values; the three checks after the loop cover a start attribute, a
    // start child and a missing start.
    struct Case {
        const char *name;
        BaseType type;
        Causality causality;
        uint32_t vr;
    } cases[] = {
        {"f64In", BaseType::Float64, Causality::Input, 1},   {"f32Out", BaseType::Float32, Causality::Output, 4},
        {"i8In", BaseType::Int8, Causality::Input, 5},       {"u8Out", BaseType::UInt8, Causality::Output, 8},
        {"i16In", BaseType::Int16, Causality::Input, 9},     {"u16Out", BaseType::UInt16, Causality::Output, 12},
        {"i32In", BaseType::Int32, Causality::Input, 13},    {"u32Out", BaseType::UInt32, Causality::Output, 16},
        {"i64In", BaseType::Int64, Causality::Input, 17},    {"u64Out", BaseType::UInt64, Causality::Output, 20},
        {"bIn", BaseType::Boolean, Causality::Input, 21},    {"sOut", BaseType::String, Causality::Output, 24},
        {"binIn", BaseType::Binary, Causality::Input, 25},   {"eIn", BaseType::Enumeration, Causality::Input, 27},
        {"tick", BaseType::Clock, Causality::Input, 29},     {"loc", BaseType::Float64, Causality::Local, 30},
    };
    for (const Case &c : cases) {
        const Variable *v = find(model, c.name);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->type, c.type) << c.name;
        EXPECT_EQ(v->causality, c.causality) << c.name;
        EXPECT_EQ(v->valueReference, c.vr) << c.name;
    }
    // The start stays text as written in the description; it is not converted to the variable's
    // type.
    EXPECT_EQ(find(model, "u16Out")->start, "7");
    EXPECT_TRUE(find(model, "sIn")->hasStart); // from its Start child
    EXPECT_FALSE(find(model, "f32Out")->hasStart);

    ASSERT_TRUE(parse_xml(kUnits + "/fmi3BothKinds", model, error)) << error;
    EXPECT_EQ(model.kinds, kFmi3KindMe | kFmi3KindCs);
    EXPECT_EQ(model.modelIdentifier, "fmi3BothKinds");
    // A unit with scheduled execution alone still parses; it is up to the caller to look at kinds
    // and decide whether it can be used.
    ASSERT_TRUE(parse_xml(kUnits + "/fmi3ScheduledOnly", model, error)) << error;
    EXPECT_EQ(model.kinds, kFmi3KindSe);
}

// Each case is a complete text for modelDescription.xml with a piece of the message it must cause.
// The bad value references cover what a lenient number conversion would let through: "1a" has
// trailing text, "-1" would wrap to a large unsigned value, and 4294967296 is 2^32, one above the
// largest 32-bit number.
TEST(ModelDescriptions, RefusedWithAClearError)
{
    const std::string head = "<?xml version=\"1.0\"?>\n";
    // Leaves ModelVariables and the root element open, so a case that is meant to be well-formed
    // XML has to close both itself.
    const std::string good2 = "<fmiModelDescription fmiVersion=\"2.0\" modelName=\"m\" guid=\"g\">"
                              "<CoSimulation modelIdentifier=\"m\"/><ModelVariables>";
    struct Case {
        const char *what;
        std::string text;
        // A part of the expected message, searched for with find, so the wording around it may
        // change.
        const char *error;
    } cases[] = {
        {"not XML", "this is no XML", "line 1: syntax error"},
        {"cut short", head + good2 + "<ScalarVariable name=\"x\"", "line 2: unclosed token"},
        {"empty", "", "no element found"},
        {"other root", head + "<model/>", "the root element is not fmiModelDescription"},
        {"old version", head + "<fmiModelDescription fmiVersion=\"1.0\" modelName=\"m\"/>",
         "unsupported FMI version '1.0'"},
        {"no version", head + "<fmiModelDescription modelName=\"m\"/>", "unsupported FMI version ''"},
        {"no model name", head + "<fmiModelDescription fmiVersion=\"2.0\"/>", "the model has no name"},
        {"variable without name",
         head + good2 + "<ScalarVariable valueReference=\"1\"><Real/></ScalarVariable></ModelVariables></fmiModelDescription>",
         "a variable has no name"},
        {"no value reference",
         head + good2 + "<ScalarVariable name=\"x\"><Real/></ScalarVariable></ModelVariables></fmiModelDescription>",
         "variable x has no value reference"},
        {"value reference not a number",
         head + good2 +
             "<ScalarVariable name=\"x\" valueReference=\"1a\"><Real/></ScalarVariable></ModelVariables></fmiModelDescription>",
         "variable x has the value reference '1a', which is no unsigned 32-bit number"},
        {"negative value reference",
         head + good2 +
             "<ScalarVariable name=\"x\" valueReference=\"-1\"><Real/></ScalarVariable></ModelVariables></fmiModelDescription>",
         "which is no unsigned 32-bit number"},
        {"value reference too large",
         head + good2 +
             "<ScalarVariable name=\"x\" valueReference=\"4294967296\"><Real/></ScalarVariable></ModelVariables></fmiModelDescription>",
         "which is no unsigned 32-bit number"},
    };
    for (const Case &c : cases) {
        // Made anew in each round, so no description of an earlier case is left for the next one.
        ScratchUnit unit;
        unit.xml(c.text);
        ModelDescription model;
        std::string error;
        EXPECT_FALSE(parse_xml(unit.dir, model, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        // A refused description must not leave a usable version behind, even where the fault comes
        // after a valid fmiVersion, as in the cases with bad variables.
        EXPECT_EQ(model.version, Version::Unknown) << c.what;
    }
    // A directory that exists but holds no description, which is a different error from the empty
    // file above. Here the message is compared in full.
    ScratchUnit empty;
    ModelDescription model;
    std::string error;
    EXPECT_FALSE(parse_xml(empty.dir, model, error));
    EXPECT_EQ(error, "no modelDescription.xml in " + empty.dir);

    // a variable of a type the loader does not know is kept, typed Unknown, for the agent to skip
    ScratchUnit odd;
    odd.xml(head + good2 + "<ScalarVariable name=\"x\" valueReference=\"1\"><Complex/></ScalarVariable>"
                           "</ModelVariables></fmiModelDescription>");
    ASSERT_TRUE(parse_xml(odd.dir, model, error)) << error;
    // at() throws if the variable was dropped, so the test fails cleanly instead of reading past
    // the end of the vector.
    EXPECT_EQ(model.variables.at(0).type, BaseType::Unknown);
}

// Takes one unit of each version through instantiate, initialize, step, read and free, calling
// through the resolved function tables. A value that arrives right shows that the signatures and
// argument order agree with the library.
TEST(SharedLibraries, LoadedAndCalled)
{
    ModelDescription model;
    std::string error;
    ASSERT_TRUE(parse_xml(kUnits + "/fmi2FirstOrder", model, error)) << error;
    // Gives null and fills error on failure, so the pointer is tested before the function table is
    // taken from it.
    std::unique_ptr<Dll> dll = Dll::create_dllfmu(kUnits + "/fmi2FirstOrder", model, error);
    ASSERT_TRUE(dll) << error;
    const Fmi2Functions &f = dll->fmi2();
    EXPECT_STREQ(f.getVersion(), "2.0");
    // All callbacks are null, including the logger, which the unit's logError tests before
    // calling.
    fmi2CallbackFunctions callbacks{};
    fmi2Component c = f.instantiate("i", fmi2CoSimulation, model.token.c_str(), nullptr, &callbacks, 0, 0);
    ASSERT_NE(c, nullptr);
    // The unit itself compares the token and answers with a null instance, so nothing has to be
    // freed here.
    EXPECT_EQ(f.instantiate("i", fmi2CoSimulation, "wrong token", nullptr, &callbacks, 0, 0), nullptr);
    ASSERT_EQ(f.setupExperiment(c, 0, 0, 0.0, 0, 0), fmi2OK);
    ASSERT_EQ(f.enterInitializationMode(c), fmi2OK);
    // u and steps are both 1 but belong to different types: one is a Real, the other an Integer.
    fmi2ValueReference u = 1, y = 2, steps = 1;
    fmi2Real one = 1.0, out = 0;
    // Set before the step because the unit holds the input constant over it.
    ASSERT_EQ(f.setReal(c, &u, 1, &one), fmi2OK);
    ASSERT_EQ(f.exitInitializationMode(c), fmi2OK);
    ASSERT_EQ(f.doStep(c, 0.0, 0.5, 1), fmi2OK);
    ASSERT_EQ(f.getReal(c, &y, 1, &out), fmi2OK);
    // With y = 0, u = 1, tau = 0.5 and a step of 0.5 the exact solution is 1 + (0 - 1) * exp(-0.5
    // / 0.5), about 0.632.
    EXPECT_NEAR(out, 1 - std::exp(-1.0), 1e-12);
    fmi2Integer count = 0;
    ASSERT_EQ(f.getInteger(c, &steps, 1, &count), fmi2OK);
    EXPECT_EQ(count, 1);
    f.terminate(c);
    // Frees the instance while its library is still held by dll.
    f.freeInstance(c);

    ASSERT_TRUE(parse_xml(kUnits + "/fmi3Feedthrough", model, error)) << error;
    // The assignment destroys the FMI 2.0 Dll, so f must not be used from here on.
    dll = Dll::create_dllfmu(kUnits + "/fmi3Feedthrough", model, error);
    ASSERT_TRUE(dll) << error;
    const Fmi3Functions &g = dll->fmi3();
    EXPECT_STREQ(g.getVersion(), "3.0");
    // The four flags are visible, loggingOn, eventModeUsed and earlyReturnAllowed. The unit
    // refuses an importer that wants event mode, so the third has to be false.
    fmi3Instance i = g.instantiateCoSimulation("i", model.token.c_str(), nullptr, false, false, false, false, nullptr,
                                               0, nullptr, nullptr, nullptr);
    ASSERT_NE(i, nullptr);
    ASSERT_EQ(g.enterInitializationMode(i, false, 0, 0.0, false, 0), fmi3OK);
    ASSERT_EQ(g.exitInitializationMode(i), fmi3OK);
    // The feedthrough unit pairs an input with the reference one above it: 11 feeds 12 and 25
    // feeds 26.
    fmi3ValueReference in = 11, outRef = 12, binIn = 25, binOut = 26;
    // 65535 is the largest 16-bit value, so a narrower or signed conversion on the way would show.
    fmi3UInt16 v = 65535, got = 0;
    ASSERT_EQ(g.setUInt16(i, &in, 1, &v, 1), fmi3OK);
    const fmi3Byte bytes[] = {1, 2, 3};
    size_t size = 3;
    fmi3Binary binary = bytes;
    ASSERT_EQ(g.setBinary(i, &binIn, 1, &size, &binary, 1), fmi3OK);
    // Left unset on purpose of the call: the step writes all four before they are read.
    fmi3Boolean eh, term, early;
    fmi3Float64 last;
    ASSERT_EQ(g.doStep(i, 0.0, 0.1, true, &eh, &term, &early, &last), fmi3OK);
    EXPECT_DOUBLE_EQ(last, 0.1);
    ASSERT_EQ(g.getUInt16(i, &outRef, 1, &got, 1), fmi3OK);
    EXPECT_EQ(got, 65535);
    // Overwrites size and binary with the length and a pointer into the unit's own memory, so the
    // bytes have to be compared before freeInstance.
    ASSERT_EQ(g.getBinary(i, &binOut, 1, &size, &binary, 1), fmi3OK);
    EXPECT_EQ(std::string((const char *)binary, size), std::string("\1\2\3", 3));
    g.terminate(i);
    g.freeInstance(i);
}

// Covers three stages at which loading can stop: the identifier is checked, the library file is
// looked for, and then it is opened and its functions resolved. Each stage has its own message.
TEST(SharedLibraries, RefusedWithAClearError)
{
    ModelDescription model;
    std::string error;
    // The description is fine; the fault lies in the library, and it must show on loading rather
    // than at the first step.
    ASSERT_TRUE(parse_xml(kUnits + "/fmi2NoStep", model, error));
    EXPECT_FALSE(Dll::create_dllfmu(kUnits + "/fmi2NoStep", model, error));
    EXPECT_NE(error.find("fmi2NoStep.so has no function fmi2DoStep"), std::string::npos) << error;

    ASSERT_TRUE(parse_xml(kUnits + "/fmi2ModelExchange", model, error));
    // A valid identifier is needed to get as far as the search for the file, as an empty one is
    // refused earlier.
    model.modelIdentifier = "fmi2ModelExchange";
    EXPECT_FALSE(Dll::create_dllfmu(kUnits + "/fmi2ModelExchange", model, error));
    // The message names the x86_64-linux folder, though a library in linux64 is found too, as the
    // broken.so case below shows.
    EXPECT_NE(error.find("no shared library " + kUnits + "/fmi2ModelExchange/binaries/x86_64-linux/fmi2ModelExchange.so"),
              std::string::npos)
        << error;

    // The identifier becomes part of a file path, so anything but a C name is refused: path
    // separators, the empty text and a leading digit. The directory is that of a unit that does
    // load, which leaves the identifier as the reason.
    for (const char *identifier : {"../../evil", "", "a/b", "1abc"}) {
        model.modelIdentifier = identifier;
        EXPECT_FALSE(Dll::create_dllfmu(kUnits + "/fmi2FirstOrder", model, error)) << identifier;
        EXPECT_NE(error.find("is no C identifier"), std::string::npos) << error;
    }

    // a file that is no shared library
    ScratchUnit unit;
    fs::create_directories(unit.dir + "/binaries/linux64");
    std::ofstream(unit.dir + "/binaries/linux64/broken.so") << "not an ELF file";
    // Replaces the last refused identifier from the loop, which would otherwise stop the call
    // before the file is opened.
    model.modelIdentifier = "broken";
    model.version = Version::Fmi2;
    EXPECT_FALSE(Dll::create_dllfmu(unit.dir, model, error));
    // The file exists, so the message must be about loading it and not about a missing library.
    EXPECT_NE(error.find("could not load " + unit.dir + "/binaries/linux64/broken.so"), std::string::npos) << error;
}

} // namespace
