/*
 * Runs one co-simulation unit behind the inputs and outputs of an agent. FMU_new reads the model,
 * creates an IO for each supported variable and loads the library; from then on the observers
 * drive everything through the shared FMU object. A write to step_to sets the unit up if needed,
 * advances it and publishes the outputs, while a write to a model input goes to the running unit
 * or waits for the next set-up. Failed calls into the unit may free or drop the instance, so code
 * that follows such a call must look at fmu->instance again. FMU_destroy ends the instance before
 * the library is closed.
 */
#include "fmu.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ombfmu {

namespace {

using fmil::BaseType;
using fmil::Causality;
using fmil::Version;

// Relative tolerance handed to the unit at set-up, for both standards.
constexpr double kTolerance = 0.0001;
constexpr const char *kInstanceName = "Model instance";

// Indexed by the status number, whose first five values are the same in FMI 2 and FMI 3. Anything
// else, such as FMI 2's pending status 5, gives an empty word rather than a read past the table.
const char *statusWord(int status)
{
    static const char *const words[] = {"OK", "WARNING", "DISCARD", "ERROR", "FATAL"};
    return status >= 0 && status < 5 ? words[status] : "";
}

// FMI 2 passes a printf format with its arguments, so the text is built here; vsnprintf cuts it at
// 4095 characters. A null message logs an empty text, and a missing category is replaced by the
// instance name.
void _fmi2_logger(fmi2ComponentEnvironment, fmi2String instanceName, fmi2Status status, fmi2String category,
                  fmi2String message, ...)
{
    char text[4096] = "";
    va_list args;
    va_start(args, message);
    if (message)
        vsnprintf(text, sizeof(text), message, args);
    va_end(args);
    omb_log(OMB_LOG_INFO, "_fmi_logger", "%s - %s - %s", statusWord(status), category ? category : (instanceName ? instanceName : ""),
            text);
}

// Unlike in FMI 2, the message arrives fully formatted and is printed as data through "%s", so
// percent signs in it stay as they are.
void _fmi3_log_messageCB(fmi3InstanceEnvironment, fmi3Status status, fmi3String category, fmi3String message)
{
    omb_log(OMB_LOG_INFO, "_fmi3_log_messageCB", "%s - %s - %s", statusWord(status), category ? category : "",
            message ? message : "");
}

void _publish_state(FMU *fmu)
{
    // With times 0 and 10 the state reads "simulation - start 0.000 - stop 10.000". snprintf cuts
    // the text if very large times do not fit.
    char state[128];
    snprintf(state, sizeof(state), "simulation - start %.3f - stop %.3f", fmu->startTime, fmu->stopTime);
    omb_agent_set_state(state);
}

// Ends and frees the instance (without Terminate after a failure, as the standards ask).
void s_free_instance(FMU *fmu, bool terminate)
{
    // Makes a repeated call harmless, so callers need not know whether an earlier failure already
    // took the instance.
    if (!fmu->instance)
        return;
    if (fmu->model.version == Version::Fmi2) {
        if (terminate)
            fmu->dll->fmi2().terminate(fmu->instance);
        fmu->dll->fmi2().freeInstance(fmu->instance);
    } else {
        if (terminate)
            fmu->dll->fmi3().terminate(fmu->instance);
        fmu->dll->fmi3().freeInstance(fmu->instance);
    }
    // Both fields are cleared together: instance guards the calls into the unit, and instantiated
    // tells the step and input observers whether a set-up is due.
    fmu->instance = nullptr;
    fmu->instantiated = false;
}

// The status values both standards share.
constexpr int kOk = 0, kWarning = 1, kDiscard = 2, kError = 3;

bool s_succeeded(int status)
{
    return status == kOk || status == kWarning;
}

// Leaves the instance as the standards allow after a call that failed with `status` (logged
// under `function`): a discarded call changed nothing, but after a discarded FMI 2 step only
// Terminate is allowed; after an error the instance may only be freed; after a fatal error (or a
// status neither standard has) the unit must never be called again. False when the instance is
// gone.
bool s_after_failure(FMU *fmu, int status, const char *function, bool step = false)
{
    // Covers a value discarded in either standard and a discarded FMI 3 step. The instance lives
    // on, and the caller can continue with it.
    if (status == kDiscard && !(step && fmu->model.version == Version::Fmi2))
        return true;
    // What is left here is a discarded FMI 2 step, which is terminated and then freed, or an
    // error, which is freed without Terminate.
    if (status == kDiscard || status == kError) {
        s_free_instance(fmu, status == kDiscard);
        omb_log(OMB_LOG_INFO, function, "simulation stopped at %f by the failure of the unit", fmu->currentTime);
        return false;
    }
    omb_log(OMB_LOG_ERROR, function, "the unit reported a fatal error (status %d): it is not called again", status);
    // The pointer is dropped without a free, because freeInstance would be one more call into the
    // unit. The unusable flag then makes _init_simu refuse every later set-up.
    fmu->instance = nullptr;
    fmu->instantiated = false;
    fmu->unusable = true;
    return false;
}

// ---- values between the IOs and the unit -----------------------------------------------------

template <typename T> void s_bytes_of(const T &value, std::vector<uint8_t> &bytes)
{
    // Copies the value in the byte order of the machine, the same layout in which
    // _publish_simu_outputs later sends such types.
    bytes.resize(sizeof(T));
    memcpy(bytes.data(), &value, sizeof(T));
}

bool s_set_done(FMU *fmu, const FmuVariable &v, int status)
{
    // A warning still counts as taken. On a refusal the result of s_after_failure is not passed
    // on, so callers that continue have to test fmu->instance.
    if (s_succeeded(status))
        return true;
    omb_log(OMB_LOG_ERROR, "_simu_input_CB", "the unit refused the value of %s (status %d)", v.name.c_str(), status);
    s_after_failure(fmu, status, "_simu_input_CB");
    return false;
}

// Gives the value of an input to the unit; false (logged) when it is refused.
bool s_set_value(FMU *fmu, const FmuVariable &v, omb_io_value_type_t type, const void *value, size_t size)
{
    const fmi3ValueReference vr = v.valueReference;
    // FMI 2 is chosen by the IO type, which maps one to one to its four setters. FMI 3 below goes
    // by the variable's own type, since several of its types share one IO type.
    if (fmu->model.version == Version::Fmi2) {
        const fmil::Fmi2Functions &f = fmu->dll->fmi2();
        fmi2Status status;
        switch (type) {
        case OMB_INTEGER_T: {
            fmi2Integer x = *static_cast<const int *>(value);
            status = f.setInteger(fmu->instance, &vr, 1, &x);
            break;
        }
        case OMB_DOUBLE_T: {
            fmi2Real x = *static_cast<const double *>(value);
            status = f.setReal(fmu->instance, &vr, 1, &x);
            break;
        }
        case OMB_STRING_T: {
            fmi2String x = static_cast<const char *>(value);
            status = f.setString(fmu->instance, &vr, 1, &x);
            break;
        }
        case OMB_BOOL_T: {
            fmi2Boolean x = *static_cast<const bool *>(value) ? fmi2True : fmi2False;
            status = f.setBoolean(fmu->instance, &vr, 1, &x);
            break;
        }
        default:
            omb_log(OMB_LOG_WARN, "_simu_input_CB", "unsupported type %d for input", (int)type);
            return false;
        }
        return s_set_done(fmu, v, status);
    }

    const fmil::Fmi3Functions &f = fmu->dll->fmi3();
    const size_t width = FMU_dataWidth(v.type);
    // The cases below copy a fixed number of bytes, so a shorter buffer must not reach them.
    // Longer ones pass, and the bytes after the width are ignored. Width 0 means that no fixed
    // width applies, as for Binary, where any length goes to the unit.
    if (width > 0 && size < width) {
        omb_log(OMB_LOG_ERROR, "_simu_input_CB", "%s takes %zu bytes and was given %zu: value refused",
                v.name.c_str(), width, size);
        return false;
    }
    fmi3Status status = fmi3OK;
    auto as_int = [value] { return *static_cast<const int *>(value); };
    switch (v.type) {
    case BaseType::Float64: {
        fmi3Float64 x = *static_cast<const double *>(value);
        status = f.setFloat64(fmu->instance, &vr, 1, &x, 1);
        break;
    }
    case BaseType::Float32: {
        fmi3Float32 x = (float)*static_cast<const double *>(value);
        status = f.setFloat32(fmu->instance, &vr, 1, &x, 1);
        break;
    }
    case BaseType::Int32: {
        fmi3Int32 x = as_int();
        status = f.setInt32(fmu->instance, &vr, 1, &x, 1);
        break;
    }
    // The narrow signed types arrive as a full int and keep its low bits: 70000 reaches an Int16
    // as 4464.
    case BaseType::Int16: {
        fmi3Int16 x = (fmi3Int16)as_int();
        status = f.setInt16(fmu->instance, &vr, 1, &x, 1);
        break;
    }
    case BaseType::Int8: {
        fmi3Int8 x = (fmi3Int8)as_int();
        status = f.setInt8(fmu->instance, &vr, 1, &x, 1);
        break;
    }
// memcpy is used because a byte buffer need not be aligned for the wider types. The width test
// above has already made sure of sizeof x bytes.
#define OMBFMU_FROM_BYTES(T)                                                                                         \
    case BaseType::T: {                                                                                              \
        fmi3##T x;                                                                                                   \
        memcpy(&x, value, sizeof x);                                                                                 \
        status = f.set##T(fmu->instance, &vr, 1, &x, 1);                                                             \
        break;                                                                                                       \
    }
        OMBFMU_FROM_BYTES(Int64)
        OMBFMU_FROM_BYTES(UInt64)
        OMBFMU_FROM_BYTES(UInt32)
        OMBFMU_FROM_BYTES(UInt16)
        OMBFMU_FROM_BYTES(UInt8)
#undef OMBFMU_FROM_BYTES
    case BaseType::Enumeration: {
        // FMI 3 has no functions for enumerations of their own; their values travel as Int64.
        fmi3Int64 x;
        memcpy(&x, value, sizeof x);
        status = f.setInt64(fmu->instance, &vr, 1, &x, 1);
        break;
    }
    case BaseType::Boolean: {
        fmi3Boolean x = *static_cast<const bool *>(value);
        status = f.setBoolean(fmu->instance, &vr, 1, &x, 1);
        break;
    }
    case BaseType::String: {
        fmi3String x = static_cast<const char *>(value);
        status = f.setString(fmu->instance, &vr, 1, &x, 1);
        break;
    }
    case BaseType::Binary: {
        // The unit gets the address and the length separately, so zero bytes inside the data are
        // kept.
        fmi3Binary x = static_cast<const fmi3Byte *>(value);
        status = f.setBinary(fmu->instance, &vr, 1, &size, &x, 1);
        break;
    }
    default: return false;
    }
    return s_set_done(fmu, v, status);
}

void _publish_simu_outputs(FMU *fmu)
{
    for (const FmuVariable &v : fmu->variables) {
        // Tested for each variable, because a failed read of the one before may have freed or
        // dropped the instance.
        if (!fmu->instance)
            return;
        if (!v.output)
            continue;
        const fmi3ValueReference vr = v.valueReference;
        const char *name = v.name.c_str();
        // Wraps the status of each getter. When it gives false the output is not written and keeps
        // its previous value, and the instance may be gone.
        auto got = [fmu, name](int status) {
            if (s_succeeded(status))
                return true;
            omb_log(OMB_LOG_ERROR, "_publish_simu_outputs", "the unit gave no value for %s (status %d)", name, status);
            s_after_failure(fmu, status, "_publish_simu_outputs");
            return false;
        };
        if (fmu->model.version == Version::Fmi2) {
            const fmil::Fmi2Functions &f = fmu->dll->fmi2();
            switch (v.ioType) {
            case OMB_INTEGER_T: {
                fmi2Integer x = 0;
                if (got(f.getInteger(fmu->instance, &vr, 1, &x)))
                    omb_output_set_int(name, x);
                break;
            }
            case OMB_DOUBLE_T: {
                fmi2Real x = 0;
                if (got(f.getReal(fmu->instance, &vr, 1, &x)))
                    omb_output_set_double(name, x);
                break;
            }
            case OMB_STRING_T: {
                // The standard lets a unit reuse the memory of a returned string at its next call,
                // so the text goes to the output before anything else is asked. Null becomes an
                // empty string.
                fmi2String x = nullptr;
                if (got(f.getString(fmu->instance, &vr, 1, &x)))
                    omb_output_set_string(name, x ? x : "");
                break;
            }
            case OMB_BOOL_T: {
                fmi2Boolean x = 0;
                if (got(f.getBoolean(fmu->instance, &vr, 1, &x)))
                    omb_output_set_bool(name, x != 0);
                break;
            }
            default: break;
            }
            continue;
        }
        const fmil::Fmi3Functions &f = fmu->dll->fmi3();
        switch (v.type) {
        case BaseType::Float64: {
            fmi3Float64 x = 0;
            if (got(f.getFloat64(fmu->instance, &vr, 1, &x, 1)))
                omb_output_set_double(name, x);
            break;
        }
        case BaseType::Float32: {
            fmi3Float32 x = 0;
            if (got(f.getFloat32(fmu->instance, &vr, 1, &x, 1)))
                omb_output_set_double(name, x);
            break;
        }
// Signed types of up to 32 bits fit an int and go out as integer outputs. The types in the next
// macro go out as raw bytes, and its second argument names the getter, which for Enumeration is
// that of Int64.
#define OMBFMU_TO_INT(T)                                                                                             \
    case BaseType::T: {                                                                                              \
        fmi3##T x = 0;                                                                                               \
        if (got(f.get##T(fmu->instance, &vr, 1, &x, 1)))                                                             \
            omb_output_set_int(name, (int)x);                                                                        \
        break;                                                                                                       \
    }
            OMBFMU_TO_INT(Int32)
            OMBFMU_TO_INT(Int16)
            OMBFMU_TO_INT(Int8)
#undef OMBFMU_TO_INT
#define OMBFMU_TO_BYTES(T, getter)                                                                                   \
    case BaseType::T: {                                                                                              \
        fmi3##getter x = 0;                                                                                          \
        if (got(f.get##getter(fmu->instance, &vr, 1, &x, 1)))                                                        \
            omb_output_set_data(name, &x, sizeof x);                                                                 \
        break;                                                                                                       \
    }
            OMBFMU_TO_BYTES(Int64, Int64)
            OMBFMU_TO_BYTES(UInt64, UInt64)
            OMBFMU_TO_BYTES(UInt32, UInt32)
            OMBFMU_TO_BYTES(UInt16, UInt16)
            OMBFMU_TO_BYTES(UInt8, UInt8)
            OMBFMU_TO_BYTES(Enumeration, Int64)
#undef OMBFMU_TO_BYTES
        case BaseType::Boolean: {
            fmi3Boolean x = false;
            if (got(f.getBoolean(fmu->instance, &vr, 1, &x, 1)))
                omb_output_set_bool(name, x);
            break;
        }
        case BaseType::String: {
            fmi3String x = nullptr;
            if (got(f.getString(fmu->instance, &vr, 1, &x, 1)))
                omb_output_set_string(name, x ? x : "");
            break;
        }
        case BaseType::Binary: {
            fmi3Binary x = nullptr;
            size_t size = 0;
            // A null pointer is sent with size 0, whatever length the unit reported.
            if (got(f.getBinary(fmu->instance, &vr, 1, &size, &x, 1)))
                omb_output_set_data(name, const_cast<fmi3Byte *>(x), x ? size : 0);
            break;
        }
        default: break;
        }
    }
}

// ---- set-up and steps -----------------------------------------------------------------------

// Sets the unit up from the start time; false (logged, no instance left) when it fails.
bool _init_simu(FMU *fmu)
{
    const char *function = "_init_simu";
    // A reset of a running simulation comes through here too, so the old instance is terminated
    // and freed before a new one is made.
    s_free_instance(fmu, true);
    if (fmu->unusable) {
        omb_log(OMB_LOG_ERROR, function, "the unit reported a fatal error earlier: it is not set up again");
        return false;
    }
    // Common exit of the set-up steps, always false. A discard is treated like an error here,
    // because a half set-up instance is of no use: s_after_failure would keep it. It is freed
    // without Terminate, as it never left initialization. Other statuses count as fatal.
    auto failed = [&](const char *message, int status) {
        omb_log(OMB_LOG_ERROR, function, "%s", message);
        if (status == kDiscard || status == kError)
            s_free_instance(fmu, false);
        else
            s_after_failure(fmu, status, function);
        if (!fmu->unusable)
            omb_log(OMB_LOG_ERROR, function,
                    "the unit could not be set up: no simulation runs until a reset or a step succeeds");
        return false;
    };
    if (fmu->model.version == Version::Fmi2) {
        const fmil::Fmi2Functions &f = fmu->dll->fmi2();
        // The token must be the one from the model description, since a unit compares it with its
        // own and may refuse to instantiate. No resource location is given, and debug logging is
        // off.
        fmu->instance = f.instantiate(kInstanceName, fmi2CoSimulation, fmu->model.token.c_str(), nullptr,
                                      &fmu->callbacks2, fmi2True, fmi2False);
        if (!fmu->instance)
            return failed("fmi2_import_instantiate failed\n", kError);
        fmu->instantiated = true;
        fmu->currentTime = fmu->startTime;
        // The stop time is passed but marked as undefined, so an FMI 2 unit does not plan with it;
        // the limit is kept by s_step_to.
        int status = f.setupExperiment(fmu->instance, fmi2True, kTolerance, fmu->startTime, fmi2False, fmu->stopTime);
        if (!s_succeeded(status))
            return failed("fmi2_import_setup_experiment failed\n", status);
        if (!s_succeeded(status = f.enterInitializationMode(fmu->instance)))
            return failed("fmi2_import_enter_initialization_mode failed\n", status);
    } else {
        const fmil::Fmi3Functions &f = fmu->dll->fmi3();
        // early return allowed: the steps go on from where the unit returned (s_step_to)
        fmu->instance = f.instantiateCoSimulation(kInstanceName, fmu->model.token.c_str(), nullptr, true, true, false,
                                                  true, nullptr, 0, &fmu->environment, _fmi3_log_messageCB, nullptr);
        if (!fmu->instance)
            return failed("fmi3_import_instantiate failed\n", kError);
        fmu->instantiated = true;
        fmu->currentTime = fmu->startTime;
        // Here the stop time is marked as defined. It holds for this instance, so a stop_time
        // written later reaches the unit at the next set-up.
        int status = f.enterInitializationMode(fmu->instance, true, kTolerance, fmu->startTime, true, fmu->stopTime);
        if (!s_succeeded(status))
            return failed("fmi3_import_enter_initialization_mode failed\n", status);
    }
    // the inputs written while there was no instance hold from the start; once given, the unit
    // keeps them (a later set-up starts from the model's own values)
    for (FmuVariable &v : fmu->variables)
        if (!v.output && v.hasPending && fmu->instance) {
            // Cleared before the call, so a refused value is not tried again. If the refusal costs
            // the instance, the loop condition leaves the values not yet given pending for the
            // next set-up. Giving them inside initialization mode lets the first outputs depend on
            // them.
            v.hasPending = false;
            s_set_value(fmu, v, v.pendingType, v.pending.data(), v.pending.size());
        }
    // A discarded value leaves the instance in place and the set-up goes on; this exit is for a
    // value whose refusal ended it.
    if (!fmu->instance) {
        if (!fmu->unusable)
            omb_log(OMB_LOG_ERROR, function,
                    "the unit could not be set up: no simulation runs until a reset or a step succeeds");
        return false;
    }
    if (fmu->model.version == Version::Fmi2) {
        int status = fmu->dll->fmi2().exitInitializationMode(fmu->instance);
        if (!s_succeeded(status))
            return failed("fmi2_import_exit_initialization_mode failed\n", status);
    } else {
        int status = fmu->dll->fmi3().exitInitializationMode(fmu->instance);
        if (!s_succeeded(status))
            return failed("fmi3_import_exit_initialization_mode failed\n", status);
    }
    _publish_state(fmu);
    // The time is published ahead of the values that belong to it, in the same order as after a
    // step.
    omb_output_set_double("current_time", fmu->startTime);
    _publish_simu_outputs(fmu);
    return true;
}

// Times equal but for the rounding of a sum (a unit's t + h beside the t asked for).
bool s_same_time(double a, double b)
{
    // The margin is absolute up to 1 and relative beyond it: 1e-12 for times near 0.5, but 1e-9
    // for times near 1000, where doubles lie further apart.
    return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// Bound on the early returns of one step (a unit whose events pile up must not hold the agent).
constexpr int kMostEarlyReturns = 100000;

// Moves the unit from the current time to t, stepping on from wherever it returns early, and
// gives the time it reached; `terminate` tells whether it asked to end the simulation. The
// instance is gone (freed or abandoned) after a failed step.
double s_advance(FMU *fmu, double t, bool &terminate)
{
    const char *function = "_step_toCB";
    double reached = fmu->currentTime;
    // Going from 0 to 1 with an early return at 0.4, the first round asks for a step of 1 from 0,
    // and the second for a step of 0.6 from 0.4.
    for (int earlyReturns = 0;; ++earlyReturns) {
        const double from = reached;
        double last = t;
        bool early = false;
        int status;
        if (fmu->model.version == Version::Fmi2) {
            // FMI 2 has no early return here: early and terminate stay false, so a successful step
            // ends the loop in its first round.
            status = fmu->dll->fmi2().doStep(fmu->instance, from, t - from, fmi2True);
        } else {
            fmi3Boolean eventNeeded = false, terminateAsked = false, earlyReturn = false;
            // Preset to t, so a unit that leaves this untouched counts as having arrived.
            fmi3Float64 lastSuccessful = t;
            status = fmu->dll->fmi3().doStep(fmu->instance, from, t - from, true, &eventNeeded, &terminateAsked,
                                             &earlyReturn, &lastSuccessful);
            terminate = s_succeeded(status) && terminateAsked;
            early = earlyReturn;
            last = lastSuccessful;
        }
        if (!s_succeeded(status)) {
            omb_log(OMB_LOG_ERROR, function, "could not do step %f", t);
            s_after_failure(fmu, status, function, true);
            // from is the time reached by the rounds before. After a discarded FMI 3 step the
            // instance is still there, and the caller publishes that time if it moved.
            return from;
        }
        // A step that did not return early has reached its end, whatever internal time the unit
        // gives (one with a fixed internal step stays at its last one, holding its values).
        if (!early && !terminate)
            return t;
        // Returns t itself and not the unit's rounded time, so the next step starts exactly there
        // and s_step_to can compare with stopTime by ==. NaN is tested by name because comparisons
        // with it do not hold.
        if (std::isnan(last) || last > t || s_same_time(last, t))
            return t;
        // Keeps time from running backwards if the unit names a moment before this round began.
        if (terminate)
            return std::max(last, from);
        // An early return without progress would repeat the same step, so the loop ends here.
        if (!(last > from)) {
            omb_log(OMB_LOG_ERROR, function, "the unit stopped at %f without reaching %f", from, t);
            return from;
        }
        reached = last;
        // Returns the progress made so far and keeps the instance, so a further step_to can carry
        // on from there.
        if (earlyReturns + 1 == kMostEarlyReturns) {
            omb_log(OMB_LOG_ERROR, function, "the unit returned early %d times on its way to %f: stopped at %f",
                    kMostEarlyReturns, t, reached);
            return reached;
        }
    }
}

void s_step_to(FMU *fmu, double t)
{
    const char *function = "_step_toCB";
    // no comparison holds for "nan": without this, such a step (or a time set so) would be passed
    // over without a word
    if (!std::isfinite(t)) {
        omb_log(OMB_LOG_ERROR, function, "cannot go to %f: a time must be a finite number, ignoring.", t);
        return;
    }
    // Comes before the range test, which a step to the start would fail. It resets even when the
    // simulation already stands at the start.
    if (t == fmu->startTime) {
        omb_log(OMB_LOG_INFO, function, "reset simulation to beginning");
        _init_simu(fmu);
        return;
    }
    if (t > fmu->startTime && t > fmu->currentTime && t <= fmu->stopTime) {
        // A set-up puts the time back to the start. After a failure at 5 with start 0, a step to 6
        // therefore makes a new instance and runs it from 0 to 6, not from 5.
        if (!fmu->instantiated && !_init_simu(fmu))
            return;
        bool terminate = false;
        const double reached = s_advance(fmu, t, terminate);
        // The step failed and took the instance with it; current_time and the outputs keep what
        // was last published.
        if (!fmu->instance)
            return;
        // No progress means no new values, so nothing is published twice for the same time.
        if (reached != fmu->currentTime) {
            omb_output_set_double("current_time", reached);
            _publish_simu_outputs(fmu);
            fmu->currentTime = reached;
        }
        // The instance is tested again because reading the outputs may have ended it. currentTime
        // stays at the end, so going on needs a reset or a later stop_time, and the latter starts
        // over with a new instance.
        if (fmu->instance && (terminate || reached == fmu->stopTime)) {
            s_free_instance(fmu, true);
            omb_log(OMB_LOG_INFO, function, "end of simulation reached (%f)", reached);
        }
        return;
    }
    // These tests are independent, so more than one reason may be logged: with start 5 and current
    // time 8, a step to 3 is both before the start and in the past.
    if (t < fmu->startTime)
        omb_log(OMB_LOG_ERROR, function, "cannot go before simulation start (start is %f and next is %f)",
                fmu->startTime, t);
    if (t < fmu->currentTime)
        omb_log(OMB_LOG_ERROR, function, "cannot go in the past (current is %f and next is %f)", fmu->currentTime, t);
    if (t == fmu->currentTime)
        omb_log(OMB_LOG_WARN, function, "next step is same as previous (%f), ignoring.", fmu->currentTime);
    if (t > fmu->stopTime)
        omb_log(OMB_LOG_ERROR, function, "cannot go beyond simulation end (end is %f and next is %f)", fmu->stopTime,
                t);
}

// ---- observers ------------------------------------------------------------------------------

void _reset_simuCB(omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t, void *data)
{
    // The impulse carries no value; its arrival alone is the request.
    _init_simu(static_cast<FMU *>(data));
}

// A start or stop time written: kept when it is a finite number (a "nan" stop time would refuse
// every later step without a word).
void s_set_time(FMU *fmu, double &time, double value, const char *function, const char *name)
{
    if (!std::isfinite(value)) {
        omb_log(OMB_LOG_ERROR, function, "%s %f refused: a time must be a finite number, it stays %f", name, value,
                time);
        return;
    }
    // Changes the field of the FMU behind the reference. s_step_to compares with it from now on,
    // but a running instance keeps the times it was set up with.
    time = value;
    _publish_state(fmu);
}

void _start_timeCB(omb_io_type_t, const char *, omb_io_value_type_t, void *value, size_t, void *data)
{
    auto *fmu = static_cast<FMU *>(data);
    // The cast relies on start_time being created as a double input in FMU_new; the same holds for
    // stop_time and step_to.
    s_set_time(fmu, fmu->startTime, *static_cast<double *>(value), "_start_timeCB", "start_time");
}

void _stop_timeCB(omb_io_type_t, const char *, omb_io_value_type_t, void *value, size_t, void *data)
{
    auto *fmu = static_cast<FMU *>(data);
    s_set_time(fmu, fmu->stopTime, *static_cast<double *>(value), "_stop_timeCB", "stop_time");
}

void _step_toCB(omb_io_type_t, const char *, omb_io_value_type_t, void *value, size_t, void *data)
{
    s_step_to(static_cast<FMU *>(data), *static_cast<double *>(value));
}

void _simu_input_CB(omb_io_type_t, const char *name, omb_io_value_type_t type, void *value, size_t size, void *data)
{
    auto *fmu = static_cast<FMU *>(data);
    // One observer serves all model inputs and finds its variable by name. The names compared are
    // the IO names, with spaces already replaced.
    for (FmuVariable &v : fmu->variables) {
        if (v.output || v.name != name)
            continue;
        const size_t given = value ? size : 0, width = FMU_dataWidth(v.type);
        // Refused before pending is touched, so a short write does not destroy a value already
        // waiting. A UInt32 given 3 bytes ends here, and a null value counts as 0 bytes.
        if (fmu->model.version == Version::Fmi3 && width > given) {
            omb_log(OMB_LOG_ERROR, "_simu_input_CB", "%s takes %zu bytes and was given %zu: value refused", name,
                    width, given);
            return;
        }
        // given to the unit at once while it runs; kept for the next set-up while it does not
        const uint8_t *bytes = static_cast<const uint8_t *>(value);
        v.pending.assign(bytes, bytes + given);
        // An empty vector may have a null data pointer; one zero byte makes it a valid empty C
        // string for the unit.
        if (type == OMB_STRING_T && v.pending.empty())
            v.pending.push_back(0);
        v.pendingType = type;
        // A value given to the running unit is not kept for later. Several writes without an
        // instance leave the last one waiting.
        v.hasPending = !fmu->instantiated;
        if (fmu->instantiated)
            s_set_value(fmu, v, type, v.pending.data(), v.pending.size());
        return;
    }
}

// ---- loading --------------------------------------------------------------------------------

// The start value of an output written on it before the first step.
void s_write_start(FMU *fmu, const fmil::Variable &variable, const FmuVariable &v)
{
    // Without a start text the output is left as it was created, with no value.
    if (!variable.hasStart)
        return;
    const char *text = variable.start.c_str();
    const char *name = v.name.c_str();
    auto asBool = [&] { return variable.start == "true" || variable.start == "1"; };
    if (fmu->model.version == Version::Fmi2) {
        switch (v.ioType) {
        // strtod and strtol stop at the first character that does not belong to the number: "1 2
        // 3" writes 1, and text without a number writes 0.
        case OMB_DOUBLE_T: omb_output_set_double(name, strtod(text, nullptr)); break;
        case OMB_INTEGER_T: omb_output_set_int(name, (int)strtol(text, nullptr, 10)); break;
        case OMB_BOOL_T: omb_output_set_bool(name, asBool()); break;
        case OMB_STRING_T: omb_output_set_string(name, text); break;
        default: break;
        }
        return;
    }
    std::vector<uint8_t> bytes;
    switch (variable.type) {
    case BaseType::Float64:
    case BaseType::Float32: omb_output_set_double(name, strtod(text, nullptr)); return;
    case BaseType::Int32:
    case BaseType::Int16:
    case BaseType::Int8: omb_output_set_int(name, (int)strtol(text, nullptr, 10)); return;
    case BaseType::Boolean: omb_output_set_bool(name, asBool()); return;
    case BaseType::String: omb_output_set_string(name, text); return;
    // These types are sent as bytes, so they break out to the common omb_output_set_data at the
    // end, while the cases above return.
    case BaseType::Int64: s_bytes_of((int64_t)strtoll(text, nullptr, 10), bytes); break;
    case BaseType::UInt64: s_bytes_of((uint64_t)strtoull(text, nullptr, 10), bytes); break;
    case BaseType::UInt32: s_bytes_of((uint32_t)strtoul(text, nullptr, 10), bytes); break;
    case BaseType::UInt16: s_bytes_of((uint16_t)strtoul(text, nullptr, 10), bytes); break;
    case BaseType::UInt8: s_bytes_of((uint8_t)strtoul(text, nullptr, 10), bytes); break;
    default: return; // Binary, Clock, Enumeration: none
    }
    omb_output_set_data(name, bytes.data(), bytes.size());
}

void s_make_io(FMU *fmu, fmil::Variable &variable)
{
    // Changed in the model itself, so the IO, the listed variable and the messages all use the
    // same name: "tank level" becomes "tank_level".
    for (char &c : variable.name)
        if (c == ' ')
            c = '_';
    const char *name = variable.name.c_str();
    std::string description = variable.description.substr(0, 4095);
    omb_io_value_type_t ioType = FMU_ioType(fmu->model.version, variable.type);
    // Hits FMI 2 enumerations, clocks and types the parser did not know. The model still loads,
    // just without an IO for them.
    if (ioType == OMB_UNKNOWN_T) {
        omb_log(OMB_LOG_WARN, "FMU_new", "ignored %s with unsupported type", name);
        return;
    }
    const char *kind = nullptr;
    switch (variable.causality) {
    case Causality::Input:
    case Causality::Output: {
        const bool output = variable.causality == Causality::Output;
        FmuVariable listed;
        listed.name = variable.name;
        listed.valueReference = variable.valueReference;
        listed.type = variable.type;
        listed.output = output;
        listed.ioType = ioType;
        // Inputs and outputs alone are listed, since those are what the input observer and the
        // publishing loop go through. The other causalities become attributes below, which get a
        // description but no value.
        fmu->variables.push_back(std::move(listed));
        if (output) {
            omb_output_create(name, ioType, nullptr, 0);
            if (!description.empty())
                omb_output_set_description(name, description.c_str());
            // The detailed type tells readers of a data output how to interpret its bytes; an
            // empty one is not set.
            if (fmu->model.version == Version::Fmi3 && *FMU_detailedType(variable.type))
                omb_output_set_detailed_type(name, FMU_detailedType(variable.type), "");
            s_write_start(fmu, variable, fmu->variables.back());
        } else {
            omb_input_create(name, ioType, nullptr, 0);
            if (!description.empty())
                omb_input_set_description(name, description.c_str());
            // The observer receives the FMU as a raw pointer, which it casts back on each write.
            omb_observe_input(name, _simu_input_CB, fmu);
        }
        return;
    }
    case Causality::Parameter: kind = "\nparameter variable\n"; break;
    case Causality::CalculatedParameter: kind = "\ncalculated parameter variable\n"; break;
    case Causality::Local: kind = "\nlocal variable\n"; break;
    case Causality::Independent: kind = "\nindependent variable\n"; break;
    case Causality::Unknown: kind = "\nunknown type variable\n"; break;
    case Causality::StructuralParameter:
        omb_log(OMB_LOG_ERROR, "FMU_new", "unhandled causality type %d", (int)variable.causality);
        return;
    }
    omb_attribute_create(name, ioType, nullptr, 0);
    omb_attribute_set_description(name, (description + kind).c_str());
}

} // namespace

// Decides how a value travels. Int64 and UInt32 can exceed an int, so they go as data, and the
// smaller unsigned types follow them. The setters, the getters, FMU_detailedType and FMU_dataWidth
// rely on this split, so a type moved here must be moved there too.
omb_io_value_type_t FMU_ioType(Version version, BaseType type)
{
    switch (type) {
    case BaseType::Real:
    case BaseType::Float64:
    case BaseType::Float32: return OMB_DOUBLE_T;
    case BaseType::Integer:
    case BaseType::Int32:
    case BaseType::Int16:
    case BaseType::Int8: return OMB_INTEGER_T;
    case BaseType::Boolean: return OMB_BOOL_T;
    case BaseType::String: return OMB_STRING_T;
    case BaseType::Enumeration: return version == Version::Fmi3 ? OMB_DATA_T : OMB_UNKNOWN_T;
    case BaseType::Int64:
    case BaseType::UInt64:
    case BaseType::UInt32:
    case BaseType::UInt16:
    case BaseType::UInt8:
    case BaseType::Binary: return OMB_DATA_T;
    default: return OMB_UNKNOWN_T;
    }
}

// Gives an empty string and not null for types without a detailed type, because s_make_io looks at
// the first character.
const char *FMU_detailedType(BaseType type)
{
    switch (type) {
    case BaseType::Int64: return "int64";
    case BaseType::UInt64:
    case BaseType::Enumeration: return "uint64";
    case BaseType::UInt32: return "uint32";
    case BaseType::UInt16: return "uint16";
    case BaseType::UInt8: return "uint8";
    default: return "";
    }
}

// Bytes that an input of this type must at least receive. 0 means that there is no fixed width to
// check, either because the value is no data or because, like Binary, it may have any length.
size_t FMU_dataWidth(BaseType type)
{
    switch (type) {
    case BaseType::Int64:
    case BaseType::UInt64:
    case BaseType::Enumeration: return 8;
    case BaseType::UInt32: return 4;
    case BaseType::UInt16: return 2;
    case BaseType::UInt8: return 1;
    default: return 0;
    }
}

// Builds the agent's side from the directory of an unpacked unit. The unit itself is not
// instantiated here; that waits for the first step or reset. The result is null, with a log entry,
// when the description, the kinds or the library do not fit.
FMU *FMU_new(const char *path)
{
    const char *function = "FMU_new";
    auto fmu = std::make_unique<FMU>();
    fmu->directory = path;
    _publish_state(fmu.get());
    std::string error;
    if (!fmil::parse_xml(path, fmu->model, error)) {
        omb_log(OMB_LOG_ERROR, function, "Error parsing XML, rejecting.");
        return nullptr;
    }
    // co-simulation alone: a unit that also offers another kind is refused
    if (fmu->model.version == Version::Fmi3 && fmu->model.kinds != fmil::kFmi3KindCs) {
        omb_log(OMB_LOG_ERROR, function, "Only CS (co-simulation) is supported for FMI 3, rejecting this FMU.");
        return nullptr;
    }
    if (fmu->model.version == Version::Fmi2 && fmu->model.kinds != fmil::kFmi2KindCs) {
        omb_log(OMB_LOG_ERROR, function, "Only CS (co-simulation) is supported for FMI 2, rejecting this FMU.");
        return nullptr;
    }
    omb_agent_set_name(fmu->model.modelName.c_str());
    if (!fmu->model.description.empty())
        omb_definition_set_description(fmu->model.description.c_str());

    omb_input_create("reset_simu", OMB_IMPULSION_T, nullptr, 0);
    omb_input_create("start_time", OMB_DOUBLE_T, nullptr, 0);
    omb_input_create("stop_time", OMB_DOUBLE_T, nullptr, 0);
    omb_input_create("step_to", OMB_DOUBLE_T, nullptr, 0);
    omb_observe_input("reset_simu", _reset_simuCB, fmu.get());
    omb_observe_input("start_time", _start_timeCB, fmu.get());
    omb_observe_input("stop_time", _stop_timeCB, fmu.get());
    omb_observe_input("step_to", _step_toCB, fmu.get());
    omb_output_create("current_time", OMB_DOUBLE_T, nullptr, 0);

    // By reference, since s_make_io rewrites the names in the model.
    for (fmil::Variable &variable : fmu->model.variables)
        s_make_io(fmu.get(), variable);

    fmu->dll = fmil::Dll::create_dllfmu(path, fmu->model, error);
    if (!fmu->dll) {
        omb_log(OMB_LOG_ERROR, function, "Could not create the DLL loading mechanism (C-API) (error: %s).\n",
                error.c_str());
        return nullptr;
    }
    // Kept in the FMU because a unit may hold on to this struct as long as its instance lives. The
    // null entry is the callback for steps that finish later, which are not used.
    fmu->callbacks2 = {_fmi2_logger, calloc, free, nullptr, fmu.get()};
    // Ownership passes to the caller, who gives it back through FMU_destroy.
    return fmu.release();
}

// Takes the address of the caller's pointer and clears it, so a second call finds null and does
// nothing.
void FMU_destroy(FMU **handle)
{
    if (!handle || !*handle)
        return;
    FMU *fmu = *handle;
    *handle = nullptr;
    // The instance has to go first: deleting the FMU also closes the library that holds the code
    // of terminate and freeInstance.
    if (fmu->dll)
        s_free_instance(fmu, true);
    delete fmu;
}

} // namespace ombfmu
