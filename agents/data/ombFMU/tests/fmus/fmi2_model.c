/* Test co-simulation units for FMI 2.0, one source for several models chosen at build time:
     MODEL_FIRST_ORDER: y' = (u - y) / tau, and a step counter;
     MODEL_FEEDTHROUGH: each output takes its input's value at every step (every type);
     MODEL_EVENTS: the bouncing ball and staircase of events_model.h, events handled inside
     the step;
   and faults: FAIL_INIT (initialization fails), OMIT_DOSTEP (no fmi2DoStep exported),
   FAIL_STEP_FROM=<t> (every step from time t on fails with an error). After an error the units
   take only fmi2FreeInstance and fmi2Reset, as the standard allows: any other call stops the
   process, so that a test sees it. */
#include "fmi_types.h"
#ifdef MODEL_EVENTS
#include "events_model.h"
#endif

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Implements the FMI 2.0 functions over a Model whose value references are plain indexes into one
   array per type. The importer instantiates, sets up the start time, passes through initialization
   and then steps; setters fill input slots, fmi2DoStep computes output slots from them, and
   getters read them back. The time in Model links the steps, as each must begin where the last one
   ended. A failure sets a flag that alive() tests at the start of most calls. EXPORT keeps a
   function visible in the shared library whatever the default visibility of the build. */
#define EXPORT __attribute__((visibility("default")))
/* Size of each array and the bound the accessors check; it has to stay above the highest reference
   a model uses, which is 12. */
#define SLOTS 32

/* One instance. Each type has its own array, so reference 1 can mean a Real, an Integer, a Boolean
   and a String at once. */
typedef struct {
    /* A longer instance name is cut to 63 characters. */
    char name[64];
    fmi2CallbackFunctions callbacks;
    /* The communication point reached; the next step has to start here. */
    double time;
    /* Slot 0 shows the time after a step. First order uses 1 for u, 2 for y and 3 for tau;
       feedthrough copies 1 to 11 and 2 to 12. */
    double real[SLOTS];
    /* First order counts its steps in slot 1; feedthrough copies 1 to 11. */
    int integer[SLOTS];
    int boolean[SLOTS];
    /* Heap copies owned by the instance, filled with empty strings at instantiation and freed with
       it. */
    char *string[SLOTS];
    /* Set when initialization or a step fails, and cleared by fmi2Reset alone. */
    int failed;
#ifdef MODEL_EVENTS
    EventsState events; /* Reals 1 h, 2 v; Integers 1 bounces, 2 counter. */
#endif
} Model;


/* The importer may leave the logger out. The message goes in as an argument of "%s", so a percent
   sign in it is not taken as a format. */
static void logError(Model *m, const char *message)
{
    if (m->callbacks.logger)
        m->callbacks.logger(m->callbacks.componentEnvironment, m->name, fmi2Error, "logStatusError", "%s", message);
}

/* Turns the handle into a Model and enforces the rule on calls after an error. Pass __func__, so
   that the output names the offending call before the process aborts. */
static Model *alive(fmi2Component c, const char *function)
{
    Model *m = c;
    if (m->failed) {
        fprintf(stderr, "%s called after the unit failed\n", function);
        abort();
    }
    return m;
}

/* Replaces an owned string with a copy; null counts as empty. The text must not be the string
   already in this slot, since that is freed first. */
static void setString(Model *m, int vr, const char *text)
{
    free(m->string[vr]);
    m->string[vr] = strdup(text ? text : "");
}

EXPORT const char *fmi2GetVersion(void) { return "2.0"; }
EXPORT const char *fmi2GetTypesPlatform(void) { return "default"; }

EXPORT fmi2Component fmi2Instantiate(fmi2String instanceName, fmi2Type fmuType, fmi2String fmuGUID,
                                     fmi2String fmuResourceLocation, const fmi2CallbackFunctions *functions,
                                     fmi2Boolean visible, fmi2Boolean loggingOn)
{
    (void)fmuResourceLocation, (void)visible, (void)loggingOn;
    /* Only co-simulation is offered, and the token must equal the GUID the unit was built with;
       otherwise the importer gets no instance. */
    if (!instanceName || !*instanceName || fmuType != fmi2CoSimulation || !fmuGUID || strcmp(fmuGUID, GUID) != 0)
        return NULL;
    /* Zeroed memory gives the start value 0 to the numeric variables not set below, and a clear
       failed flag. */
    Model *m = calloc(1, sizeof(Model));
    snprintf(m->name, sizeof(m->name), "%s", instanceName);
    if (functions)
        m->callbacks = *functions;
    /* Gives fmi2GetString a real string for slots that were never set. */
    for (int i = 0; i < SLOTS; ++i)
        m->string[i] = strdup("");
#ifdef MODEL_FIRST_ORDER
    m->real[3] = 0.5; /* tau */
#elif defined(MODEL_FEEDTHROUGH)
    /* These hold until the first step, which overwrites both with the inputs. */
    m->real[11] = 1.5;  /* start value of the Real output */
    m->integer[11] = 7; /* start value of the Integer output */
#endif
    return m;
}

/* Does not go through alive(), because a failed unit must still be freed; null is accepted. */
EXPORT void fmi2FreeInstance(fmi2Component c)
{
    Model *m = c;
    if (!m)
        return;
    for (int i = 0; i < SLOTS; ++i)
        free(m->string[i]);
    free(m);
}

/* Fixes the time at which the first step has to begin. */
EXPORT fmi2Status fmi2SetupExperiment(fmi2Component c, fmi2Boolean toleranceDefined, fmi2Real tolerance,
                                      fmi2Real startTime, fmi2Boolean stopTimeDefined, fmi2Real stopTime)
{
    (void)toleranceDefined, (void)tolerance, (void)stopTimeDefined, (void)stopTime;
    Model *m = alive(c, __func__);
    m->time = startTime;
#ifdef MODEL_EVENTS
    /* Publishing the start state at once makes h = 1.25, v = 0, 0 bounces and counter 1 readable
       before any step. */
    events_start(&m->events, startTime);
    events_show(&m->events, &m->real[1], &m->real[2], &m->integer[1], &m->integer[2]);
#endif
    return fmi2OK;
}

EXPORT fmi2Status fmi2EnterInitializationMode(fmi2Component c)
{
    alive(c, __func__);
    return fmi2OK;
}

EXPORT fmi2Status fmi2ExitInitializationMode(fmi2Component c)
{
    Model *m = alive(c, __func__);
#ifdef FAIL_INIT
    logError(m, "this unit never initializes");
    m->failed = 1;
    return fmi2Error;
#else
    (void)m;
    return fmi2OK;
#endif
}

EXPORT fmi2Status fmi2Terminate(fmi2Component c)
{
    alive(c, __func__);
    return fmi2OK;
}

/* Leaves out alive(), which would abort on the failed unit this call is for. Clearing the flag
   lets the other calls through again. */
EXPORT fmi2Status fmi2Reset(fmi2Component c)
{
    ((Model *)c)->failed = 0;
    return fmi2OK;
}

/* Generates a getter and setter pair for a type whose values can be assigned directly. References
   are handled in order, so those before an unknown one have already been transferred when the
   error is returned. An unknown reference does not set failed. */
#define ACCESSORS(Name, field, type)                                                                                 \
    EXPORT fmi2Status fmi2Get##Name(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, type value[])        \
    {                                                                                                                \
        Model *m = alive(c, __func__);                                                                               \
        for (size_t i = 0; i < nvr; ++i) {                                                                           \
            if (vr[i] >= SLOTS) {                                                                                    \
                logError(m, "unknown value reference");                                                              \
                return fmi2Error;                                                                                    \
            }                                                                                                        \
            value[i] = m->field[vr[i]];                                                                              \
        }                                                                                                            \
        return fmi2OK;                                                                                               \
    }                                                                                                                \
    EXPORT fmi2Status fmi2Set##Name(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, const type value[])  \
    {                                                                                                                \
        Model *m = alive(c, __func__);                                                                               \
        for (size_t i = 0; i < nvr; ++i) {                                                                           \
            if (vr[i] >= SLOTS) {                                                                                    \
                logError(m, "unknown value reference");                                                              \
                return fmi2Error;                                                                                    \
            }                                                                                                        \
            m->field[vr[i]] = value[i];                                                                              \
        }                                                                                                            \
        return fmi2OK;                                                                                               \
    }
ACCESSORS(Real, real, fmi2Real)
ACCESSORS(Integer, integer, fmi2Integer)
ACCESSORS(Boolean, boolean, fmi2Boolean)

EXPORT fmi2Status fmi2GetString(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, fmi2String value[])
{
    Model *m = alive(c, __func__);
    for (size_t i = 0; i < nvr; ++i) {
        if (vr[i] >= SLOTS)
            return fmi2Error;
        /* Hands out the unit's own string, which stays valid until the slot is set again, a step
           replaces it or the instance is freed. */
        value[i] = m->string[vr[i]];
    }
    return fmi2OK;
}

EXPORT fmi2Status fmi2SetString(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, const fmi2String value[])
{
    Model *m = alive(c, __func__);
    for (size_t i = 0; i < nvr; ++i) {
        if (vr[i] >= SLOTS)
            return fmi2Error;
        /* Stores a copy, so the importer may release its text after the call. */
        setString(m, (int)vr[i], value[i]);
    }
    return fmi2OK;
}

#ifndef OMIT_DOSTEP
/* Checks the start point, applies a built-in fault if there is one, computes the outputs for the
   end of the step and last moves the time on. A failed step returns before any output changes. */
EXPORT fmi2Status fmi2DoStep(fmi2Component c, fmi2Real currentCommunicationPoint, fmi2Real communicationStepSize,
                             fmi2Boolean noSetFMUStatePriorToCurrentPoint)
{
    (void)noSetFMUStatePriorToCurrentPoint;
    Model *m = alive(c, __func__);
    /* The tolerance absorbs rounding in an importer that adds up its steps: ten times 0.1 gives
       0.9999999999999999, which must still match a time of 1. */
    if (communicationStepSize <= 0 || fabs(currentCommunicationPoint - m->time) > 1e-9) {
        logError(m, "step from a time the unit is not at");
        m->failed = 1;
        return fmi2Error;
    }
#ifdef FAIL_STEP_FROM
    /* The margin makes a point that falls short of the chosen time by rounding count as having
       reached it. */
    if (currentCommunicationPoint >= FAIL_STEP_FROM - 1e-12) {
        logError(m, "this unit cannot step any further");
        m->failed = 1;
        return fmi2Error;
    }
#endif
#if defined(MODEL_EVENTS)
    /* The 0 means no stop at events. A step from 0 to 1 handles the landing at 0.5 and the tick at
       1 and ends with h = 0.625, v = -1.25, 1 bounce and counter 2. */
    events_advance(&m->events, currentCommunicationPoint + communicationStepSize, 0);
    events_show(&m->events, &m->real[1], &m->real[2], &m->integer[1], &m->integer[2]);
#elif defined(MODEL_FIRST_ORDER)
    /* exact step of the first-order system with the input held */
    m->real[2] = m->real[1] + (m->real[2] - m->real[1]) * exp(-communicationStepSize / m->real[3]);
    m->integer[1] += 1;
#else
    /* Outputs follow inputs on a step alone; setting an input does not change its output until
       then. */
    m->real[11] = m->real[1];
    m->real[12] = m->real[2];
    m->integer[11] = m->integer[1];
    m->boolean[11] = m->boolean[1];
    setString(m, 11, m->string[1]);
#endif
    /* Taken from the importer's values rather than added to the old time, so small differences
       accepted above do not pile up. */
    m->time = currentCommunicationPoint + communicationStepSize;
    m->real[0] = m->time;
    return fmi2OK;
}
#endif
