/* The types and co-simulation function signatures of the FMI 2.0 and FMI 3.0 standards, as
   their published headers give them, for the loader (C++) and the test units (C). */
#ifndef OMBFMU_FMI_TYPES_H
#define OMBFMU_FMI_TYPES_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- FMI 2.0 ------------------------------------------------------------------------------ */

typedef void *fmi2Component;
typedef void *fmi2ComponentEnvironment;
typedef void *fmi2FMUstate;
/* A reference is just a number that picks a variable inside the unit, so the same number can name
   different variables for different types: the bench reads real 2 and integer 1 while it sets real
   1. */
typedef unsigned int fmi2ValueReference;
typedef double fmi2Real;
typedef int fmi2Integer;
/* As this is the same C type as fmi2Integer, the compiler does not notice a boolean array handed
   to an integer accessor. */
typedef int fmi2Boolean; /* 4 bytes: fmi2True 1, fmi2False 0 */
typedef char fmi2Char;
typedef const fmi2Char *fmi2String;
typedef char fmi2Byte;

#define fmi2True 1
#define fmi2False 0

/* The numbers cross a binary boundary, so the order is fixed: fmi2OK is 0 and fmi2Pending is 5.
   Inserting or moving a name would make the loader and an already built unit read different
   results. */
typedef enum { fmi2OK, fmi2Warning, fmi2Discard, fmi2Error, fmi2Fatal, fmi2Pending } fmi2Status;
typedef enum { fmi2ModelExchange, fmi2CoSimulation } fmi2Type;
typedef enum { fmi2DoStepStatus, fmi2PendingStatus, fmi2LastSuccessfulTime, fmi2Terminated } fmi2StatusKind;

/* The message is a printf-style format and the trailing arguments fill it in, so a logger has to
   format it before it shows it. The FMI 3.0 callback below has no such arguments. */
typedef void (*fmi2CallbackLogger)(fmi2ComponentEnvironment, fmi2String instanceName, fmi2Status status,
                                   fmi2String category, fmi2String message, ...);
/* The arguments are those of calloc, a number of objects and the size of one, not a single byte
   count. */
typedef void *(*fmi2CallbackAllocateMemory)(size_t nobj, size_t size);
typedef void (*fmi2CallbackFreeMemory)(void *obj);
typedef void (*fmi2StepFinished)(fmi2ComponentEnvironment, fmi2Status);

/* A unit reads this struct through a pointer, by offset, so the order of the fields is part of the
   binary interface. The bench zeroes it whole, which leaves each callback and the environment
   null. */
typedef struct {
    fmi2CallbackLogger logger;
    fmi2CallbackAllocateMemory allocateMemory;
    fmi2CallbackFreeMemory freeMemory;
    fmi2StepFinished stepFinished;
    fmi2ComponentEnvironment componentEnvironment;
} fmi2CallbackFunctions;

/* This and the other names ending in TYPE are function types, not pointers. A variable that holds
   a loaded symbol needs a "*", as in "fmi2DoStepTYPE *step". */
typedef const char *fmi2GetVersionTYPE(void);
typedef const char *fmi2GetTypesPlatformTYPE(void);
typedef fmi2Component fmi2InstantiateTYPE(fmi2String instanceName, fmi2Type fmuType, fmi2String fmuGUID,
                                          fmi2String fmuResourceLocation, const fmi2CallbackFunctions *functions,
                                          fmi2Boolean visible, fmi2Boolean loggingOn);
typedef void fmi2FreeInstanceTYPE(fmi2Component);
/* Each flag says whether the value after it counts: with toleranceDefined 0 the tolerance is
   ignored, and likewise the stop time. The bench calls this before it enters initialization mode. */
typedef fmi2Status fmi2SetupExperimentTYPE(fmi2Component, fmi2Boolean toleranceDefined, fmi2Real tolerance,
                                           fmi2Real startTime, fmi2Boolean stopTimeDefined, fmi2Real stopTime);
typedef fmi2Status fmi2EnterInitializationModeTYPE(fmi2Component);
typedef fmi2Status fmi2ExitInitializationModeTYPE(fmi2Component);
typedef fmi2Status fmi2TerminateTYPE(fmi2Component);
typedef fmi2Status fmi2ResetTYPE(fmi2Component);
/* The two arrays run in parallel and nvr is the length of both: value[i] belongs to vr[i]. FMI 2.0
   variables are scalars, so one count is enough. */
typedef fmi2Status fmi2GetRealTYPE(fmi2Component, const fmi2ValueReference vr[], size_t nvr, fmi2Real value[]);
typedef fmi2Status fmi2GetIntegerTYPE(fmi2Component, const fmi2ValueReference vr[], size_t nvr,
                                      fmi2Integer value[]);
typedef fmi2Status fmi2GetBooleanTYPE(fmi2Component, const fmi2ValueReference vr[], size_t nvr,
                                      fmi2Boolean value[]);
/* The call fills the array with pointers, not characters. The text stays the unit's memory, so a
   caller copies what it wants to keep past its next call into the unit. */
typedef fmi2Status fmi2GetStringTYPE(fmi2Component, const fmi2ValueReference vr[], size_t nvr, fmi2String value[]);
typedef fmi2Status fmi2SetRealTYPE(fmi2Component, const fmi2ValueReference vr[], size_t nvr,
                                   const fmi2Real value[]);
typedef fmi2Status fmi2SetIntegerTYPE(fmi2Component, const fmi2ValueReference vr[], size_t nvr,
                                      const fmi2Integer value[]);
typedef fmi2Status fmi2SetBooleanTYPE(fmi2Component, const fmi2ValueReference vr[], size_t nvr,
                                      const fmi2Boolean value[]);
typedef fmi2Status fmi2SetStringTYPE(fmi2Component, const fmi2ValueReference vr[], size_t nvr,
                                     const fmi2String value[]);
/* The step goes from the current point to that point plus the step size: the bench's step i = 3
   starts at 0.003 with size 0.001 and ends at 0.004. */
typedef fmi2Status fmi2DoStepTYPE(fmi2Component, fmi2Real currentCommunicationPoint,
                                  fmi2Real communicationStepSize, fmi2Boolean noSetFMUStatePriorToCurrentPoint);

/* ---- FMI 3.0 ------------------------------------------------------------------------------ */

typedef void *fmi3Instance;
typedef void *fmi3InstanceEnvironment;
typedef void *fmi3FMUState;
typedef uint32_t fmi3ValueReference;
typedef float fmi3Float32;
typedef double fmi3Float64;
typedef int8_t fmi3Int8;
typedef uint8_t fmi3UInt8;
typedef int16_t fmi3Int16;
typedef uint16_t fmi3UInt16;
typedef int32_t fmi3Int32;
typedef uint32_t fmi3UInt32;
typedef int64_t fmi3Int64;
typedef uint64_t fmi3UInt64;
/* An array of these is not laid out like one of fmi2Boolean, so boolean buffers cannot be shared
   between the two versions without converting each element. */
typedef bool fmi3Boolean; /* 1 byte */
typedef char fmi3Char;
typedef const fmi3Char *fmi3String;
typedef uint8_t fmi3Byte;
/* The pointer carries no length and the bytes may contain zeros, which is why the binary accessors
   take an array of sizes. */
typedef const fmi3Byte *fmi3Binary;
typedef bool fmi3Clock;

/* There is no pending value here, unlike fmi2Status. The first five numbers agree, but the two
   enums remain separate types. */
typedef enum { fmi3OK, fmi3Warning, fmi3Discard, fmi3Error, fmi3Fatal } fmi3Status;

typedef void (*fmi3LogMessageCallback)(fmi3InstanceEnvironment, fmi3Status status, fmi3String category,
                                       fmi3String message);
/* The last two parameters are pointers through which the callback answers: whether it wants an
   early return, and at what time. */
typedef void (*fmi3IntermediateUpdateCallback)(fmi3InstanceEnvironment, fmi3Float64 intermediateUpdateTime,
                                               fmi3Boolean intermediateVariableSetRequested,
                                               fmi3Boolean intermediateVariableGetAllowed,
                                               fmi3Boolean intermediateStepFinished, fmi3Boolean canReturnEarly,
                                               fmi3Boolean *earlyReturnRequested, fmi3Float64 *earlyReturnTime);

typedef const char *fmi3GetVersionTYPE(void);
/* The callbacks come as separate arguments, not in a struct, and the kind of simulation is in the
   function's name, not in a parameter. The bench passes null for both callbacks. */
typedef fmi3Instance fmi3InstantiateCoSimulationTYPE(
    fmi3String instanceName, fmi3String instantiationToken, fmi3String resourcePath, fmi3Boolean visible,
    fmi3Boolean loggingOn, fmi3Boolean eventModeUsed, fmi3Boolean earlyReturnAllowed,
    const fmi3ValueReference requiredIntermediateVariables[], size_t nRequiredIntermediateVariables,
    fmi3InstanceEnvironment instanceEnvironment, fmi3LogMessageCallback logMessage,
    fmi3IntermediateUpdateCallback intermediateUpdate);
typedef void fmi3FreeInstanceTYPE(fmi3Instance);
/* Tolerance, start time and stop time arrive here, so FMI 3.0 has no counterpart of
   fmi2SetupExperimentTYPE. */
typedef fmi3Status fmi3EnterInitializationModeTYPE(fmi3Instance, fmi3Boolean toleranceDefined, fmi3Float64 tolerance,
                                                   fmi3Float64 startTime, fmi3Boolean stopTimeDefined,
                                                   fmi3Float64 stopTime);
typedef fmi3Status fmi3ExitInitializationModeTYPE(fmi3Instance);
typedef fmi3Status fmi3TerminateTYPE(fmi3Instance);
/* The four pointers are results that come beside the status, so a caller supplies storage for
   each, as the bench does with a, b, e and last. */
typedef fmi3Status fmi3DoStepTYPE(fmi3Instance, fmi3Float64 currentCommunicationPoint,
                                  fmi3Float64 communicationStepSize, fmi3Boolean noSetFMUStatePriorToCurrentPoint,
                                  fmi3Boolean *eventHandlingNeeded, fmi3Boolean *terminateSimulation,
                                  fmi3Boolean *earlyReturn, fmi3Float64 *lastSuccessfulTime);

/* T is pasted into both the function names and the value type, so it must match an fmi3 typedef
   above: Float64 gives fmi3GetFloat64TYPE and fmi3SetFloat64TYPE over fmi3Float64. The two counts
   differ when a variable is an array: one reference to an array of 3 has nValueReferences 1 and
   nValues 3. */
#define OMBFMU_FMI3_ACCESSORS(T)                                                                                     \
    typedef fmi3Status fmi3Get##T##TYPE(fmi3Instance, const fmi3ValueReference valueReferences[],                     \
                                        size_t nValueReferences, fmi3##T values[], size_t nValues);                  \
    typedef fmi3Status fmi3Set##T##TYPE(fmi3Instance, const fmi3ValueReference valueReferences[],                     \
                                        size_t nValueReferences, const fmi3##T values[], size_t nValues);
/* The macro ends with its own semicolon, so these lines carry none. Binary is written out by hand
   below because of its additional sizes parameter. */
OMBFMU_FMI3_ACCESSORS(Float32)
OMBFMU_FMI3_ACCESSORS(Float64)
OMBFMU_FMI3_ACCESSORS(Int8)
OMBFMU_FMI3_ACCESSORS(UInt8)
OMBFMU_FMI3_ACCESSORS(Int16)
OMBFMU_FMI3_ACCESSORS(UInt16)
OMBFMU_FMI3_ACCESSORS(Int32)
OMBFMU_FMI3_ACCESSORS(UInt32)
OMBFMU_FMI3_ACCESSORS(Int64)
OMBFMU_FMI3_ACCESSORS(UInt64)
OMBFMU_FMI3_ACCESSORS(Boolean)
OMBFMU_FMI3_ACCESSORS(String)
#undef OMBFMU_FMI3_ACCESSORS

typedef fmi3Status fmi3GetBinaryTYPE(fmi3Instance, const fmi3ValueReference valueReferences[],
                                     size_t nValueReferences, size_t valueSizes[], fmi3Binary values[],
                                     size_t nValues);
/* Here the sizes are input, so they are const; in the getter above the unit writes them. */
typedef fmi3Status fmi3SetBinaryTYPE(fmi3Instance, const fmi3ValueReference valueReferences[],
                                     size_t nValueReferences, const size_t valueSizes[], const fmi3Binary values[],
                                     size_t nValues);

#ifdef __cplusplus
}
#endif

#endif
