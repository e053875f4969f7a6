// The FMU wrapper's record: one unpacked FMI 2 or FMI 3 co-simulation unit as the process's
// agent. Every model variable of a supported type becomes an input, an output or an attribute;
// the simulation moves only when a peer writes a time on "step_to".
//
// Threads: the main thread makes and destroys the record (after the library has stopped); the
// library's network thread runs every input observer, so every call into the unit, one at a
// time.
#pragma once

#include "fmil.h"

#include <ruvidevi.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ombfmu {

inline constexpr const char *kFmuFamily = "E77885C3F1C34E99B87B675EFCD68F92";

struct FmuVariable {
    std::string name;       // the IO name (spaces made "_")
    uint32_t valueReference;
    fmil::BaseType type;
    bool output;            // else an input
    omb_io_value_type_t ioType;
    bool hasPending = false; // the last value written on the input, for the next set-up
    omb_io_value_type_t pendingType = OMB_UNKNOWN_T;
    std::vector<uint8_t> pending;
};

struct FMU {
    std::string directory;
    fmil::ModelDescription model;
    std::unique_ptr<fmil::Dll> dll;
    void *instance = nullptr; // fmi2Component or fmi3Instance, while instantiated
    uint64_t environment = 0; // the FMI 3 instance environment: 8 bytes of zeros
    fmi2CallbackFunctions callbacks2{};
    std::vector<FmuVariable> variables;
    bool instantiated = false;
    bool unusable = false;    // the unit reported a fatal error: it is never called again
    double startTime = 0.0;
    double stopTime = 1.0;
    double currentTime = 0.0;
};

// Loads the unit in `path` and makes every IO; none (logged) when it cannot be used.
FMU *FMU_new(const char *path);
// Ends and frees the instance when there is one, unloads the unit, clears the caller's pointer.
void FMU_destroy(FMU **fmu);

// The IO type of an FMI base type, and the detailed type of an FMI 3 output carried as data
// ("" for none); OMB_UNKNOWN_T for a type the wrapper does not carry.
omb_io_value_type_t FMU_ioType(fmil::Version version, fmil::BaseType type);
const char *FMU_detailedType(fmil::BaseType type);
// Bytes of the FMI 3 integer types carried as data (0 for the others).
size_t FMU_dataWidth(fmil::BaseType type);

} // namespace ombfmu
