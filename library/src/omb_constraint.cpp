// Constraints of IOs: the constraint language (min, max, range, regular expression) and the check
// of a value against a constraint on each write while constraints are enforced.
#include "omb_private.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// ---- the constraint language -----------------------------------------------------------------

namespace {

// Returns a heap string that passes to the caller through *error. A text longer than the buffer is
// cut at 4095 characters, so a very long expression cannot overflow it.
char *s_error(const char *format, const char *arg)
{
    char buffer[4096];
    snprintf(buffer, sizeof(buffer), format, arg);
    return s_strdup(buffer);
}

char *s_error(const char *text) { return s_strdup(text); }

} // namespace

// Tries min, max, range and regular expression in this order; the first syntax that matches
// decides, and the later ones are not tried. The result is either a new constraint with *error
// null, or null with *error set to a heap string. A known syntax on the wrong IO type is an error
// of its own, not a syntax error.
omb_constraint_t *model_parse_constraint(omb_io_value_type_t type, const char *expression,
                                         char **error)
{
    omb_REQUIRE(expression);
    omb_REQUIRE(error);
    *error = nullptr;
    static const char *const min_pattern = "min ([+-]?(\\d*[.])?\\d+)";
    static const char *const max_pattern = "max ([+-]?(\\d*[.])?\\d+)";
    // Each number holds an inner group for its digits before the point, so the two bounds are
    // groups 1 and 3, not 1 and 2. For "[0, 10.5]", group 1 is "0", group 3 is "10.5" and group 4
    // is "10.".
    static const char *const range_pattern =
        "\\[([+-]?(\\d*[.])?\\d+)\\s*,\\s*([+-]?(\\d*[.])?\\d+)\\]";
    static const char *const regexp_pattern = "~ ([^\n]+)";

    omb_constraint_t *constraint = nullptr;
    auto make = [&](omb_constraint_type_t kind) {
        // calloc leaves the regexp and the pattern null, so a numeric constraint carries neither.
        constraint = static_cast<omb_constraint_t *>(calloc(1, sizeof(omb_constraint_t)));
        omb_ASSERT_ALLOC(constraint);
        constraint->type = kind;
    };
    zrex_t *rex = nullptr;
    const omb_constraint_type_t kinds[2] = {OMB_CONSTRAINT_MIN, OMB_CONSTRAINT_MAX};
    const char *const patterns[2] = {min_pattern, max_pattern};
    const char *const not_allowed[2] = {"min constraint is allowed on integer and double IOPs only",
                                        "max constraint is allowed on integer and double IOPs only"};
    for (int k = 0; k < 2; ++k) {
        rex = zrex_new(patterns[k]);
        if (zrex_matches(rex, expression)) {
            if (type == OMB_INTEGER_T) {
                make(kinds[k]);
                // The bound goes into `low` for max as well as for min, and s_check_bounds reads
                // it from there. On an integer IO, atoi stops at the point: "min 2.7" gives a
                // bound of 2.
                constraint->low = atoi(zrex_hit(rex, 1));
            } else if (type == OMB_DOUBLE_T) {
                make(kinds[k]);
                constraint->low = omb_text_to_double(zrex_hit(rex, 1));
            } else
                *error = s_error(not_allowed[k]);
            zrex_destroy(&rex);
            return constraint;
        }
        zrex_destroy(&rex);
    }
    rex = zrex_new(range_pattern);
    if (zrex_matches(rex, expression)) {
        if (type == OMB_INTEGER_T) {
            int low = atoi(zrex_hit(rex, 1)), high = atoi(zrex_hit(rex, 3));
            // Equal bounds are accepted: "[5, 5]" allows 5 alone, while "[10, 2]" is refused here.
            if (high < low)
                *error = s_error("range min is superior to range max in %s", expression);
            else {
                make(OMB_CONSTRAINT_RANGE);
                constraint->low = low;
                constraint->high = high;
            }
        } else if (type == OMB_DOUBLE_T) {
            make(OMB_CONSTRAINT_RANGE);
            constraint->low = omb_text_to_double(zrex_hit(rex, 1));
            constraint->high = omb_text_to_double(zrex_hit(rex, 3));
        } else
            *error = s_error("range constraint is allowed on integer and double IOPs only");
        zrex_destroy(&rex);
        return constraint;
    }
    zrex_destroy(&rex);
    rex = zrex_new(regexp_pattern);
    if (zrex_matches(rex, expression)) {
        if (type == OMB_STRING_T) {
            // The text belongs to `rex`, so it must be copied or used up before `rex` is destroyed
            // below.
            const char *pattern = zrex_hit(rex, 1);
            // The pattern is compiled only after model_regex_is_valid accepts it; otherwise
            // `compiled` stays null, which the test below and zrex_destroy both cope with.
            zrex_t *compiled = model_regex_is_valid(pattern) ? zrex_new(pattern) : nullptr;
            if (!compiled || !zrex_valid(compiled)) {
                *error = s_error("regular expression '%s' is invalid", pattern);
                zrex_destroy(&compiled);
            } else {
                make(OMB_CONSTRAINT_REGEXP);
                constraint->regexp = compiled;
                // The text is kept beside the compiled form because model_check_constraint
                // searches with the text.
                constraint->pattern = s_strdup(pattern);
            }
        } else
            *error = s_error("regexp constraint is allowed on string IOPs only");
        zrex_destroy(&rex);
        return constraint;
    }
    zrex_destroy(&rex);
    *error = s_error("expression '%s' did not match the allowed syntax", expression);
    return nullptr;
}

// ---- enforcement -----------------------------------------------------------------------------

namespace {

// Cuts towards zero: 3.9 gives 3 and -3.9 gives -3. The cast is undefined for NaN and for values
// that do not fit an int, so these become INT32_MIN. The lower limit is one below the smallest
// int, because -2147483648.5 still cuts to a value that fits.
int s_truncate(double d)
{
    if (std::isnan(d) || d >= 2147483648.0 || d <= -2147483649.0)
        return INT32_MIN;
    return static_cast<int>(d);
}

// Reads up to the first zero byte or `size` bytes, whichever comes first, so the source need not
// end with a zero.
std::string s_bounded_text(const void *value, size_t size)
{
    const char *text = static_cast<const char *>(value);
    return std::string(text, strnlen(text, size));
}

// Checks a number against min, max or range bounds of the same type.
template <typename T>
bool s_check_bounds(ombagent_t *agent, const omb_io_t *io, omb_constraint_type_t kind, T value,
                    T low, T high)
{
    auto refuse = [&](const char *what) {
        admin_log(agent, OMB_LOG_ERROR, "model_write", "constraint error for %s (%s)", io->name,
                  what);
        return false;
    };
    // Bounds are inclusive: with the range [0, 10], 10 passes, 11 is too high and -1 is too low.
    // For max, the limit is in `low`, as the parser stored it; `high` is used by range alone.
    switch (kind) {
    case OMB_CONSTRAINT_MIN:
        if (value < low)
            return refuse("too low");
        break;
    case OMB_CONSTRAINT_MAX:
        if (value > low)
            return refuse("too high");
        break;
    case OMB_CONSTRAINT_RANGE:
        if (value > high)
            return refuse("too high");
        if (value < low)
            return refuse("too low");
        break;
    default:
        break;
    }
    return true;
}

} // namespace

// Converts the written value to the type of the IO and then tests the result, so the constraint
// applies to the converted value and not to the source. Returns true when the value may be
// written; each refusal is logged. An IO without a constraint, or whose type and constraint do not
// go together, passes.
bool model_check_constraint(ombagent_t *agent, omb_io_t *io, omb_io_value_type_t value_type,
                            const void *value, size_t size)
{
    const omb_constraint_t *c = io->constraint;
    if (!c)
        return true;
    // An impulsion, a null value or a size of zero counts as no value. Numeric IOs then test 0, so
    // "min 1" refuses an impulsion, and a regular expression refuses it outright.
    const bool has_value = value && size > 0 && value_type != OMB_IMPULSION_T;
    auto wrong_data_size = [&]() {
        admin_log(agent, OMB_LOG_ERROR, "model_write",
                  "constraint type error for %s: value is data with wrong size (%zu bytes)",
                  io->name, size);
        return false;
    };
    // Number and bool sources have their exact size (checked by model_write).
    if (io->value_type == OMB_INTEGER_T && c->type != OMB_CONSTRAINT_REGEXP) {
        int candidate = 0;
        if (has_value) {
            switch (value_type) {
            case OMB_INTEGER_T: memcpy(&candidate, value, sizeof(int)); break;
            case OMB_DOUBLE_T: {
                double d;
                // memcpy is used because the value is a plain byte pointer that may not be aligned
                // for a double.
                memcpy(&d, value, sizeof(double));
                candidate = s_truncate(d);
                break;
            }
            case OMB_STRING_T: candidate = atoi(s_bounded_text(value, size).c_str()); break;
            case OMB_BOOL_T: candidate = *static_cast<const unsigned char *>(value); break;
            case OMB_DATA_T:
                // Raw data has no type of its own, so it is read as a number only if its size is
                // exact; a size that differs would read too much or only part of it.
                if (size != sizeof(int))
                    return wrong_data_size();
                memcpy(&candidate, value, sizeof(int));
                break;
            default: break;
            }
        }
        // Compared as int after conversion: a double 3.9 written to an integer IO with "max 3"
        // becomes 3 and passes.
        return s_check_bounds<int>(agent, io, c->type, candidate, (int)c->low,
                                  (int)c->high);
    }
    if (io->value_type == OMB_DOUBLE_T && c->type != OMB_CONSTRAINT_REGEXP) {
        double candidate = 0;
        if (has_value) {
            switch (value_type) {
            case OMB_INTEGER_T: {
                int i;
                memcpy(&i, value, sizeof(int));
                candidate = i;
                break;
            }
            case OMB_DOUBLE_T: memcpy(&candidate, value, sizeof(double)); break;
            case OMB_STRING_T: candidate = omb_text_to_double(s_bounded_text(value, size).c_str()); break;
            case OMB_BOOL_T: candidate = *static_cast<const unsigned char *>(value); break;
            case OMB_DATA_T:
                if (size != sizeof(double))
                    return wrong_data_size();
                memcpy(&candidate, value, sizeof(double));
                break;
            default: break;
            }
        }
        return s_check_bounds<double>(agent, io, c->type, candidate, c->low, c->high);
    }
    // Any value is turned into text before the search, so a pattern on a string IO also covers
    // numbers written to it.
    if (io->value_type == OMB_STRING_T && c->type == OMB_CONSTRAINT_REGEXP && c->regexp) {
        if (!has_value) {
            admin_log(agent, OMB_LOG_ERROR, "model_write", "constraint error for %s (value is NULL)",
                      io->name);
            return false;
        }
        char number[256];
        std::string candidate;
        switch (value_type) {
        case OMB_INTEGER_T: {
            int i;
            memcpy(&i, value, sizeof(int));
            snprintf(number, sizeof(number), "%d", i);
            candidate = number;
            break;
        }
        case OMB_BOOL_T:
            snprintf(number, sizeof(number), "%d", *static_cast<const unsigned char *>(value));
            candidate = number;
            break;
        case OMB_DOUBLE_T: {
            double d;
            memcpy(&d, value, sizeof(double));
            // "%f" gives six decimals: 1.5 is searched as "1.500000", and a pattern must allow for
            // that.
            omb_c_snprintf(number, sizeof(number), "%f", d);
            candidate = number;
            break;
        }
        case OMB_STRING_T:
            candidate = s_bounded_text(value, size);
            break;
        case OMB_DATA_T:
            // Data counts as a string only if its last byte is zero. The index is valid because
            // has_value needs a size above 0.
            if (static_cast<const char *>(value)[size - 1] != '\0') {
                admin_log(agent, OMB_LOG_ERROR, "model_write",
                          "constraint type error for %s (value is data and IOP is string)",
                          io->name);
                return false;
            }
            candidate = s_bounded_text(value, size);
            break;
        default:
            break;
        }
        if (!c->pattern || !model_regex_search(c->pattern, candidate.data(), candidate.size())) {
            admin_log(agent, OMB_LOG_ERROR, "model_write",
                      "constraint error for %s (not matching regexp)", io->name);
            return false;
        }
    }
    return true;
}

void ombagent_constraints_enforce(ombagent_t *agent, bool enforce)
{
    omb_REQUIRE(agent);
    // A destroyed agent has a null uuid; the call is then ignored.
    if (agent->uuid)
        agent->enforce_constraints = enforce;
}
