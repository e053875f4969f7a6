// A small loader of unpacked FMI 2.0 and FMI 3.0 co-simulation units: the model description
// read with expat, the shared library of this platform opened with its own symbols, and the
// co-simulation functions resolved by name. Its calls follow the FMI Library's names (with
// fmi2_/fmi3_ prefixes) so that the agent could move to a packaged library with few changes.
#pragma once

#include "fmi_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fmil {

enum class Version { Unknown, Fmi2, Fmi3 };

// Kinds an FMU declares, as the FMI Library numbers them.
inline constexpr int kFmi2KindMe = 1, kFmi2KindCs = 2;
inline constexpr int kFmi3KindMe = 2, kFmi3KindCs = 4, kFmi3KindSe = 8;

// Unknown: a causality neither standard names (or FMI 3's structural parameter in an FMI 2 unit).
enum class Causality { Parameter, CalculatedParameter, Input, Output, Local, Independent, StructuralParameter, Unknown };

enum class BaseType {
    // FMI 2
    Real, Integer, Boolean, String, Enumeration,
    // FMI 3 (Boolean, String and Enumeration shared)
    Float64, Float32, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Binary, Clock,
    Unknown,
};
const char *baseTypeName(BaseType type);

struct Variable {
    std::string name;
    std::string description;
    uint32_t valueReference = 0;
    BaseType type = BaseType::Unknown;
    std::string typeElement; // the element the type came from (for messages)
    Causality causality = Causality::Local;
    bool hasStart = false;
    std::string start; // the start text: the attribute, or the first Start child's value
};

struct ModelDescription {
    Version version = Version::Unknown;
    std::string fmiVersion;
    std::string modelName;
    std::string description;
    std::string token; // FMI 2 guid, FMI 3 instantiationToken
    int kinds = 0;
    std::string modelIdentifier; // of the co-simulation interface
    std::vector<Variable> variables; // in model order
};

// Reads "<directory>/modelDescription.xml". False with `error` set when the file is missing,
// is no well-formed XML, is not an FMI 2.0 or 3.x description, or breaks the rules the agent
// relies on (a variable without name or value reference, a value reference that is no number).
bool parse_xml(const std::string &directory, ModelDescription &model, std::string &error);
// The same for the text of a model description.
bool parse_xml_text(const std::string &text, ModelDescription &model, std::string &error);

// The FMI 2 co-simulation functions the agent calls.
struct Fmi2Functions {
    fmi2GetVersionTYPE *getVersion;
    fmi2InstantiateTYPE *instantiate;
    fmi2FreeInstanceTYPE *freeInstance;
    fmi2SetupExperimentTYPE *setupExperiment;
    fmi2EnterInitializationModeTYPE *enterInitializationMode;
    fmi2ExitInitializationModeTYPE *exitInitializationMode;
    fmi2TerminateTYPE *terminate;
    fmi2DoStepTYPE *doStep;
    fmi2GetRealTYPE *getReal;
    fmi2GetIntegerTYPE *getInteger;
    fmi2GetBooleanTYPE *getBoolean;
    fmi2GetStringTYPE *getString;
    fmi2SetRealTYPE *setReal;
    fmi2SetIntegerTYPE *setInteger;
    fmi2SetBooleanTYPE *setBoolean;
    fmi2SetStringTYPE *setString;
};

// The FMI 3 co-simulation functions the agent calls.
struct Fmi3Functions {
    fmi3GetVersionTYPE *getVersion;
    fmi3InstantiateCoSimulationTYPE *instantiateCoSimulation;
    fmi3FreeInstanceTYPE *freeInstance;
    fmi3EnterInitializationModeTYPE *enterInitializationMode;
    fmi3ExitInitializationModeTYPE *exitInitializationMode;
    fmi3TerminateTYPE *terminate;
    fmi3DoStepTYPE *doStep;
    fmi3GetFloat32TYPE *getFloat32;
    fmi3GetFloat64TYPE *getFloat64;
    fmi3GetInt8TYPE *getInt8;
    fmi3GetUInt8TYPE *getUInt8;
    fmi3GetInt16TYPE *getInt16;
    fmi3GetUInt16TYPE *getUInt16;
    fmi3GetInt32TYPE *getInt32;
    fmi3GetUInt32TYPE *getUInt32;
    fmi3GetInt64TYPE *getInt64;
    fmi3GetUInt64TYPE *getUInt64;
    fmi3GetBooleanTYPE *getBoolean;
    fmi3GetStringTYPE *getString;
    fmi3GetBinaryTYPE *getBinary;
    fmi3SetFloat32TYPE *setFloat32;
    fmi3SetFloat64TYPE *setFloat64;
    fmi3SetInt8TYPE *setInt8;
    fmi3SetUInt8TYPE *setUInt8;
    fmi3SetInt16TYPE *setInt16;
    fmi3SetUInt16TYPE *setUInt16;
    fmi3SetInt32TYPE *setInt32;
    fmi3SetUInt32TYPE *setUInt32;
    fmi3SetInt64TYPE *setInt64;
    fmi3SetUInt64TYPE *setUInt64;
    fmi3SetBooleanTYPE *setBoolean;
    fmi3SetStringTYPE *setString;
    fmi3SetBinaryTYPE *setBinary;
};

// One FMU's shared library, opened with local symbols and closed with the object.
class Dll {
public:
    ~Dll();
    // The library of this platform under "<directory>/binaries/", for the model's version.
    static std::string libraryPath(const std::string &directory, const ModelDescription &model);
    // Opens the library and resolves every function of the model's version; none with `error`
    // naming the file or the first function missing.
    static std::unique_ptr<Dll> create_dllfmu(const std::string &directory, const ModelDescription &model,
                                              std::string &error);
    Version version() const { return version_; }
    const Fmi2Functions &fmi2() const { return fmi2_; }
    const Fmi3Functions &fmi3() const { return fmi3_; }

private:
    Dll() = default;
    void *handle_ = nullptr;
    Version version_ = Version::Unknown;
    Fmi2Functions fmi2_{};
    Fmi3Functions fmi3_{};
};

} // namespace fmil
