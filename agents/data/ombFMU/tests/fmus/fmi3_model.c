/* Test co-simulation units for FMI 3.0, one source for several models chosen at build time:
     MODEL_FIRST_ORDER: y' = (u - y) / tau, and a step counter;
     MODEL_FEEDTHROUGH: each output (odd value reference + 1) takes its input's value at every
     step, for every type;
     MODEL_EVENTS: the bouncing ball and staircase of events_model.h; when the importer allows
     it, the step returns early at every event before its end (as units that handle events
     inside the step commonly do), and counts those early returns;
   and faults: FAIL_INIT (initialization fails); TERMINATE_AT=<t>: the step that passes time t
   stops there and the unit asks to end the simulation; FAIL_STEP_FROM=<t>: every step from
   time t on fails with FAIL_STATUS (fmi3Error unless given); WARN_STEPS: the steps that succeed
   give fmi3Warning; CRAWL_FROM=<t> CRAWL_BY=<d>: with early return allowed, every step from
   time t on returns early after d (0: without moving); INTERNAL_STEP=<h>: the first-order model
   moves in whole internal steps of h, so that a step ending between two of them leaves the
   outputs and lastSuccessfulTime at the last internal step, without returning early (as units
   with a fixed internal step do). After an error the units take only fmi3FreeInstance, after a fatal error
   nothing, as the standard allows: any other call stops the process, so that a test sees it. */
#include "fmi_types.h"
#ifdef MODEL_EVENTS
#include "events_model.h"
#endif

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Implements the FMI 3.0 co-simulation functions over a Model with one array per type, indexed by
   value reference. Setters store inputs, fmi3DoStep turns them into outputs and getters return
   them; the time kept in Model ties one step to the next. The build's fault options act mostly
   inside fmi3DoStep, where they may refuse the step, shorten it or change what it reports. The
   failed status is shared by all calls: alive() stops the process on any error, while
   fmi3FreeInstance does so on a fatal one alone. */
#define EXPORT __attribute__((visibility("default")))
/* Bound for the references in the accessors; the highest one a model uses is 26. */
#define SLOTS 64

/* One instance. The strings and binaries are owned by it; the environment and the log callback
   belong to the importer. */
typedef struct {
    fmi3InstanceEnvironment environment;
    fmi3LogMessageCallback log;
    /* End of the last step as the importer sees it, and the point the next step must start from. */
    double time;
    long internalSteps; /* INTERNAL_STEP: the internal steps made since the start */
    /* Origin of the grid of internal steps, which lie at startTime + n * INTERNAL_STEP. */
    double startTime;
    /* The importer's consent, given at instantiation; without it neither events nor CRAWL_FROM end
       a step early. */
    fmi3Boolean earlyReturnAllowed;
    fmi3Status failed; /* fmi3OK, or the error or fatal error given */
#ifdef MODEL_EVENTS
    EventsState events; /* Float64 1 h, 2 v; Int32 3 bounces, 4 counter, 5 early returns. */
#endif
    fmi3Float32 f32[SLOTS];
    /* Slot 0 shows the time after a step. First order uses 1 for u, 2 for y and 3 for tau. */
    fmi3Float64 f64[SLOTS];
    fmi3Int8 i8[SLOTS];
    fmi3UInt8 u8[SLOTS];
    fmi3Int16 i16[SLOTS];
    fmi3UInt16 u16[SLOTS];
    /* First order counts its steps in slot 4, a slot the event model uses for its counter. */
    fmi3Int32 i32[SLOTS];
    fmi3UInt32 u32[SLOTS];
    fmi3Int64 i64[SLOTS];
    fmi3UInt64 u64[SLOTS];
    fmi3Boolean b[SLOTS];
    char *s[SLOTS];
    /* Null with size 0 until a value is set or a step copies one. */
    fmi3Byte *bin[SLOTS];
    size_t binSize[SLOTS];
} Model;

/* The log callback is optional. It takes the finished message, with no format string. */
static void logError(Model *m, const char *message)
{
    if (m->log)
        m->log(m->environment, fmi3Error, "logStatusError", message);
}

/* Used at the start of the calls that are forbidden after any error. A warning returned by a step
   is not stored in failed and so does not trip it. */
static Model *alive(fmi3Instance instance, const char *function)
{
    Model *m = instance;
    if (m->failed != fmi3OK) {
        fprintf(stderr, "%s called after the unit failed\n", function);
        abort();
    }
    return m;
}


EXPORT const char *fmi3GetVersion(void) { return "3.0"; }

/* Gives null on a missing name, a token other than the built-in one, or a request for event mode,
   for which this source has no functions. */
EXPORT fmi3Instance fmi3InstantiateCoSimulation(
    fmi3String instanceName, fmi3String instantiationToken, fmi3String resourcePath, fmi3Boolean visible,
    fmi3Boolean loggingOn, fmi3Boolean eventModeUsed, fmi3Boolean earlyReturnAllowed,
    const fmi3ValueReference requiredIntermediateVariables[], size_t nRequiredIntermediateVariables,
    fmi3InstanceEnvironment instanceEnvironment, fmi3LogMessageCallback logMessage,
    fmi3IntermediateUpdateCallback intermediateUpdate)
{
    (void)resourcePath, (void)visible, (void)loggingOn, (void)requiredIntermediateVariables,
        (void)nRequiredIntermediateVariables, (void)intermediateUpdate;
    if (!instanceName || !*instanceName || !instantiationToken || strcmp(instantiationToken, TOKEN) != 0 ||
        eventModeUsed)
        return NULL;
    /* Zeroed memory also means failed is fmi3OK, whose value is 0, and that the binaries are null,
       which free accepts. */
    Model *m = calloc(1, sizeof(Model));
    m->environment = instanceEnvironment;
    m->log = logMessage;
    m->earlyReturnAllowed = earlyReturnAllowed;
    /* Lets fmi3GetString return a real string for slots that were never set. */
    for (int i = 0; i < SLOTS; ++i)
        m->s[i] = strdup("");
#ifdef MODEL_FIRST_ORDER
    m->f64[3] = 0.5; /* tau */
#elif defined(MODEL_FEEDTHROUGH)
    /* Readable until the first step replaces them with the inputs; the 7 is also the start value
       the loader test expects in the description. */
    m->u16[12] = 7;    /* start value of the UInt16 output */
    m->f64[2] = 1.5;   /* start value of the Float64 output */
#endif
    return m;
}

EXPORT void fmi3FreeInstance(fmi3Instance instance)
{
    Model *m = instance;
    if (!m)
        return;
    /* Stricter than for an ordinary error, after which the instance may still be freed: a fatal
       one forbids this call too. */
    if (m->failed == fmi3Fatal) {
        fprintf(stderr, "%s called after a fatal error\n", __func__);
        abort();
    }
    for (int i = 0; i < SLOTS; ++i) {
        free(m->s[i]);
        free(m->bin[i]);
    }
    free(m);
}

/* The start time arrives here, so this call sets up all that depends on it: the first
   communication point, the grid of internal steps and the event model. */
EXPORT fmi3Status fmi3EnterInitializationMode(fmi3Instance instance, fmi3Boolean toleranceDefined,
                                              fmi3Float64 tolerance, fmi3Float64 startTime,
                                              fmi3Boolean stopTimeDefined, fmi3Float64 stopTime)
{
    (void)toleranceDefined, (void)tolerance, (void)stopTimeDefined, (void)stopTime;
    Model *m = alive(instance, __func__);
    m->time = m->startTime = startTime;
    /* The count is relative to startTime and has to be set back together with it. */
    m->internalSteps = 0;
#ifdef MODEL_EVENTS
    events_start(&m->events, startTime);
    /* Makes the start state readable during initialization, before any step has run. */
    events_show(&m->events, &m->f64[1], &m->f64[2], &m->i32[3], &m->i32[4]);
#endif
    return fmi3OK;
}

EXPORT fmi3Status fmi3ExitInitializationMode(fmi3Instance instance)
{
    Model *m = alive(instance, __func__);
#ifdef FAIL_INIT
    /* The reason is logged first; from the next line on, freeing the instance is the one call that
       does not abort. */
    logError(m, "this unit never initializes");
    m->failed = fmi3Error;
    return fmi3Error;
#else
    (void)m;
    return fmi3OK;
#endif
}

EXPORT fmi3Status fmi3Terminate(fmi3Instance instance)
{
    alive(instance, __func__);
    return fmi3OK;
}

/* Generates getter and setter for a type that can be assigned directly. nValues has to equal nvr
   because every variable is a scalar with exactly one value. On an unknown reference the call
   stops, with the earlier values already transferred, and the unit stays usable. */
#define ACCESSORS(T, field)                                                                                          \
    EXPORT fmi3Status fmi3Get##T(fmi3Instance instance, const fmi3ValueReference vr[], size_t nvr, fmi3##T values[], \
                                 size_t nValues)                                                                     \
    {                                                                                                                \
        Model *m = alive(instance, __func__);                                                                        \
        if (nValues != nvr)                                                                                          \
            return fmi3Error;                                                                                        \
        for (size_t i = 0; i < nvr; ++i) {                                                                           \
            if (vr[i] >= SLOTS)                                                                                      \
                return fmi3Error;                                                                                    \
            values[i] = m->field[vr[i]];                                                                             \
        }                                                                                                            \
        return fmi3OK;                                                                                               \
    }                                                                                                                \
    EXPORT fmi3Status fmi3Set##T(fmi3Instance instance, const fmi3ValueReference vr[], size_t nvr,                   \
                                 const fmi3##T values[], size_t nValues)                                             \
    {                                                                                                                \
        Model *m = alive(instance, __func__);                                                                        \
        if (nValues != nvr)                                                                                          \
            return fmi3Error;                                                                                        \
        for (size_t i = 0; i < nvr; ++i) {                                                                           \
            if (vr[i] >= SLOTS)                                                                                      \
                return fmi3Error;                                                                                    \
            m->field[vr[i]] = values[i];                                                                             \
        }                                                                                                            \
        return fmi3OK;                                                                                               \
    }
/* The first argument forms both the function name and the value type. String and Binary are
   written out below because their setters must copy memory. */
ACCESSORS(Float32, f32)
ACCESSORS(Float64, f64)
ACCESSORS(Int8, i8)
ACCESSORS(UInt8, u8)
ACCESSORS(Int16, i16)
ACCESSORS(UInt16, u16)
ACCESSORS(Int32, i32)
ACCESSORS(UInt32, u32)
ACCESSORS(Int64, i64)
ACCESSORS(UInt64, u64)
ACCESSORS(Boolean, b)

EXPORT fmi3Status fmi3GetString(fmi3Instance instance, const fmi3ValueReference vr[], size_t nvr,
                                fmi3String values[], size_t nValues)
{
    Model *m = alive(instance, __func__);
    if (nValues != nvr)
        return fmi3Error;
    for (size_t i = 0; i < nvr; ++i) {
        if (vr[i] >= SLOTS)
            return fmi3Error;
        /* Points into the unit; valid until that slot is set again, a step replaces it or the
           instance is freed. */
        values[i] = m->s[vr[i]];
    }
    return fmi3OK;
}

EXPORT fmi3Status fmi3SetString(fmi3Instance instance, const fmi3ValueReference vr[], size_t nvr,
                                const fmi3String values[], size_t nValues)
{
    Model *m = alive(instance, __func__);
    if (nValues != nvr)
        return fmi3Error;
    for (size_t i = 0; i < nvr; ++i) {
        if (vr[i] >= SLOTS)
            return fmi3Error;
        free(m->s[vr[i]]);
        /* Keeps a copy, with null stored as an empty string, so no slot becomes null this way. */
        m->s[vr[i]] = strdup(values[i] ? values[i] : "");
    }
    return fmi3OK;
}

/* Replaces an owned buffer with a copy of the bytes. They must not be the buffer of the same slot,
   as it is freed before the copy. */
static void setBinary(Model *m, unsigned vr, const fmi3Byte *bytes, size_t size)
{
    free(m->bin[vr]);
    /* At least one byte is requested because malloc(0) may return null; a value set to empty thus
       still has a buffer. */
    m->bin[vr] = malloc(size ? size : 1);
    /* With size 0 the source may be null, as when the step copies an input that was never set, and
       memcpy must not be given that. */
    if (size)
        memcpy(m->bin[vr], bytes, size);
    m->binSize[vr] = size;
}

EXPORT fmi3Status fmi3GetBinary(fmi3Instance instance, const fmi3ValueReference vr[], size_t nvr, size_t sizes[],
                                fmi3Binary values[], size_t nValues)
{
    Model *m = alive(instance, __func__);
    if (nValues != nvr)
        return fmi3Error;
    for (size_t i = 0; i < nvr; ++i) {
        if (vr[i] >= SLOTS)
            return fmi3Error;
        /* Lends the unit's buffer without copying. For a slot that was never set this is null, and
           the size beside it is 0. */
        values[i] = m->bin[vr[i]];
        sizes[i] = m->binSize[vr[i]];
    }
    return fmi3OK;
}

EXPORT fmi3Status fmi3SetBinary(fmi3Instance instance, const fmi3ValueReference vr[], size_t nvr,
                                const size_t sizes[], const fmi3Binary values[], size_t nValues)
{
    Model *m = alive(instance, __func__);
    if (nValues != nvr)
        return fmi3Error;
    for (size_t i = 0; i < nvr; ++i) {
        if (vr[i] >= SLOTS)
            return fmi3Error;
        /* The importer's buffer is free for other use once the call returns. */
        setBinary(m, vr[i], values[i], sizes[i]);
    }
    return fmi3OK;
}

/* Runs in a fixed order: check the start point, refuse the step if it is to fail, crawl if asked,
   cut the end for termination, compute the model, then store and report the time. The model code
   relies on tEnd being final or, for events, corrects it afterwards. */
EXPORT fmi3Status fmi3DoStep(fmi3Instance instance, fmi3Float64 currentCommunicationPoint,
                             fmi3Float64 communicationStepSize, fmi3Boolean noSetFMUStatePriorToCurrentPoint,
                             fmi3Boolean *eventHandlingNeeded, fmi3Boolean *terminateSimulation,
                             fmi3Boolean *earlyReturn, fmi3Float64 *lastSuccessfulTime)
{
    (void)noSetFMUStatePriorToCurrentPoint;
    Model *m = alive(instance, __func__);
    /* The tolerance allows for rounding when the importer sums its steps. A step that misses the
       current time counts as an error after which the unit can only be freed. */
    if (communicationStepSize <= 0 || fabs(currentCommunicationPoint - m->time) > 1e-9) {
        logError(m, "step from a time the unit is not at");
        m->failed = fmi3Error;
        return fmi3Error;
    }
#ifdef FAIL_STEP_FROM
#ifndef FAIL_STATUS
#define FAIL_STATUS fmi3Error
#endif
    if (currentCommunicationPoint >= FAIL_STEP_FROM - 1e-12) {
        logError(m, "this unit cannot step any further");
        /* With fmi3Fatal here, even fmi3FreeInstance aborts afterwards. */
        m->failed = FAIL_STATUS;
        return FAIL_STATUS;
    }
#endif
    /* Where the step is planned to end; termination or an event may still bring it forward. */
    double tEnd = currentCommunicationPoint + communicationStepSize;
    *terminateSimulation = false;
#ifdef CRAWL_FROM
    /* Crawls only if the shortened step ends before the requested one. With CRAWL_BY 0.02 a step
       of 0.1 from time 1 returns at 1.02, while a step of 0.01 runs normally. */
    if (m->earlyReturnAllowed && currentCommunicationPoint >= CRAWL_FROM - 1e-12 &&
        currentCommunicationPoint + CRAWL_BY < tEnd) {
        /* Moves the time alone: the model is not computed, so its outputs keep their values. With
           CRAWL_BY 0 the importer is told that it is still where it began. */
        m->time = currentCommunicationPoint + CRAWL_BY;
        m->f64[0] = m->time;
        *eventHandlingNeeded = false;
        *earlyReturn = true;
        *lastSuccessfulTime = m->time;
        return fmi3OK;
    }
#endif
#ifdef TERMINATE_AT
    /* A step from 0.9 to 1.1 with TERMINATE_AT 1 ends at 1 and still returns success; the request
       to end travels in its own flag. */
    if (tEnd >= TERMINATE_AT - 1e-12) {
        tEnd = TERMINATE_AT;
        *terminateSimulation = true;
    }
#endif
    *earlyReturn = false;
#if defined(MODEL_EVENTS)
    *earlyReturn = events_advance(&m->events, tEnd, m->earlyReturnAllowed);
    /* Takes the time actually reached. With early return allowed, a step from 0 to 1 stops at the
       landing at 0.5; otherwise this is the planned end. */
    tEnd = m->events.time;
    events_show(&m->events, &m->f64[1], &m->f64[2], &m->i32[3], &m->i32[4]);
    /* Adds 1 for an early return and 0 for a full step. */
    m->i32[5] += *earlyReturn;
#elif defined(MODEL_FIRST_ORDER) && defined(INTERNAL_STEP)
    /* Makes the internal steps that fit. With h = 0.2 from start 0, a step to 0.5 reaches 0.4, and
       the next one to 0.7 makes the step to 0.6. Grid points are computed by multiplication so
       that rounding does not add up, and the margin includes a point that coincides with tEnd. */
    while (m->startTime + (m->internalSteps + 1) * INTERNAL_STEP <= tEnd + 1e-9) {
        m->f64[2] = m->f64[1] + (m->f64[2] - m->f64[1]) * exp(-INTERNAL_STEP / m->f64[3]);
        ++m->internalSteps;
    }
    /* Counts calls of this function, including those in which no internal step fitted. */
    m->i32[4] += 1;
#elif defined(MODEL_FIRST_ORDER)
    /* Uses the distance really covered, which is shorter than the requested step after a cut by
       TERMINATE_AT. It needs the old m->time, so that is updated further down. */
    m->f64[2] = m->f64[1] + (m->f64[2] - m->f64[1]) * exp(-(tEnd - m->time) / m->f64[3]);
    m->i32[4] += 1;
#else
    /* Feeds each odd slot into the even one after it, one pair per type. */
    m->f64[2] = m->f64[1];
    m->f32[4] = m->f32[3];
    m->i8[6] = m->i8[5];
    m->u8[8] = m->u8[7];
    m->i16[10] = m->i16[9];
    m->u16[12] = m->u16[11];
    m->i32[14] = m->i32[13];
    m->u32[16] = m->u32[15];
    m->i64[18] = m->i64[17];
    m->u64[20] = m->u64[19];
    m->b[22] = m->b[21];
    /* Output and input need separate copies, because each slot frees its own string. */
    free(m->s[24]);
    m->s[24] = strdup(m->s[23]);
    setBinary(m, 26, m->bin[25], m->binSize[25]);
#endif
    /* With INTERNAL_STEP this is still the end of the whole step, though lastSuccessfulTime
       reports the last grid point: 0.4 for a step to 0.5 with h = 0.2. The next step has to start
       at 0.5. */
    m->time = tEnd;
    m->f64[0] = m->time;
    *eventHandlingNeeded = false;
    *lastSuccessfulTime = m->time;
#ifdef INTERNAL_STEP
    *lastSuccessfulTime = m->startTime + m->internalSteps * INTERNAL_STEP;
#endif
#ifdef WARN_STEPS
    /* The step is complete at this point, with outputs and time stored, and failed stays fmi3OK,
       so the importer can carry on. A crawling step returns earlier, without a warning. */
    if (m->log)
        m->log(m->environment, fmi3Warning, "logStatusWarning", "a step with a warning");
    return fmi3Warning;
#else
    return fmi3OK;
#endif
}
