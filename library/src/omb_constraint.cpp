// Constraints of IOs (language and enforcement), descriptions, detailed types, observer
// registration and output mute.
#include "omb_private.h"

#include <bitset>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// ---- constraints -----------------------------------------------------------------------------

namespace {

char *s_error(const char *format, const char *arg)
{
    char buffer[4096];
    snprintf(buffer, sizeof(buffer), format, arg);
    return s_strdup(buffer);
}

char *s_error(const char *text) { return s_strdup(text); }

// ---- matching of regular-expression constraints -------------------------------------------
//
// A constraint expression is compiled by czmq (zrex) to decide whether it is valid, and the
// compiled form is kept in the constraint. czmq's engine is not used for matching: it reads a
// bracket class as a plain set ([a-z] holds 'a', '-' and 'z'), loops forever on a repeated part
// that can match nothing (as in (a*)* or x**), stops the process on internal assertions for some
// expressions, and its compiler never returns from a closing parenthesis without an opening one
// or reads past the text after a final backslash or an open parenthesis. Expressions are
// therefore read here in the same dialect (^ $ . [] [^] with ranges, groups, |, * + ? and their
// lazy forms, \d \D \s \S \w \W \n \r \t \f \v, any other escaped character taken as itself) and
// matched by a simulation of all alternatives at once: time proportional to the text length
// times the expression size, no recursion on the text. Malformed expressions are refused before
// czmq sees them.
class ConstraintRegex {
public:
    // False when the expression is malformed.
    bool compile(const char *pattern)
    {
        p_ = pattern;
        depth_ = 0;
        czmq_code_ = 5;
        literal_run_ = false;
        nodes_.clear();
        program_.clear();
        classes_.clear();
        int root = alternation();
        if (root < 0 || *p_ != '\0')
            return false;
        generate(root);
        emit({Op::match});
        return true;
    }

    // Whether czmq can compile the expression without overrunning its fixed program buffer:
    // its compiler checks every byte it appends but not the room it makes for a quantifier, so
    // an expression near the 256-byte limit would make it write past its record. The count below
    // is an upper bound of the bytes it emits.
    bool fits_czmq() const { return czmq_code_ <= s_czmq_code_limit; }

    // Whether the expression matches somewhere in the text.
    bool search(const char *text, size_t length) const
    {
        std::vector<int> current, next, stack;
        std::vector<size_t> seen(program_.size(), 0);
        for (size_t at = 0;; ++at) {
            // A new attempt starts at every position: the search is not anchored.
            if (add(current, seen, stack, 0, at, length))
                return true;
            if (at == length)
                return false;
            const unsigned char c = static_cast<unsigned char>(text[at]);
            next.clear();
            for (int pc : current) {
                const Inst &inst = program_[pc];
                const bool step = inst.op == Op::any || (inst.op == Op::byte && inst.c == c) ||
                                  (inst.op == Op::set && classes_[inst.x].test(c));
                if (step && add(next, seen, stack, pc + 1, at + 1, length))
                    return true;
            }
            current.swap(next);
        }
    }

private:
    using Set = std::bitset<256>;
    static constexpr int s_max_depth = 64;
    static constexpr size_t s_czmq_code_limit = 240;

    // Bytes czmq emits: a run of plain characters 3, a quantifier up to 5 (it may split the run),
    // a branch 3, a group 4, any other atom at most 3.
    void count(size_t bytes, bool literal = false)
    {
        if (!literal || !literal_run_)
            czmq_code_ += bytes;
        literal_run_ = literal;
    }

    enum class Kind { byte, any, set, bol, eol, cat, alt, star, plus, quest };
    struct Node {
        Kind kind;
        unsigned char c = 0;
        int set = 0;
        std::vector<int> kids;
    };

    enum class Op { byte, any, set, bol, eol, split, jump, match };
    struct Inst {
        Op op;
        unsigned char c = 0;
        int x = 0, y = 0;
    };

    int node(Kind kind, unsigned char c = 0, int set = 0)
    {
        nodes_.push_back({kind, c, set, {}});
        return static_cast<int>(nodes_.size()) - 1;
    }

    int alternation()
    {
        int first = branch();
        if (first < 0 || *p_ != '|')
            return first;
        int alt = node(Kind::alt);
        nodes_[alt].kids.push_back(first);
        while (*p_ == '|') {
            ++p_;
            count(3);
            int next = branch();
            if (next < 0)
                return -1;
            nodes_[alt].kids.push_back(next);
        }
        return alt;
    }

    int branch()
    {
        int cat = node(Kind::cat);
        while (*p_ && *p_ != '|' && *p_ != ')') {
            if (*p_ == '*' || *p_ == '+')
                return -1; // nothing to repeat
            int piece = atom();
            if (piece < 0)
                return -1;
            // Stacked quantifiers fold into one: two '+' give '+', two '?' give '?', any other
            // pair '*'. A '?' right after '*' or '+' makes it lazy, which matches the same texts.
            char q = 0;
            while (*p_ == '*' || *p_ == '+' || *p_ == '?') {
                const char next = *p_++;
                count(5);
                if ((next == '*' || next == '+') && *p_ == '?') {
                    ++p_;
                    count(5);
                }
                q = !q ? next : (q == next && q != '*') ? q : '*';
            }
            if (q) {
                int wrapped = node(q == '*' ? Kind::star : q == '+' ? Kind::plus : Kind::quest);
                nodes_[wrapped].kids.push_back(piece);
                piece = wrapped;
            }
            nodes_[cat].kids.push_back(piece);
        }
        return cat;
    }

    static void add_escape_class(Set &set, char e)
    {
        for (int c = 0; c < 256; ++c) {
            bool in = false;
            switch (e) {
            case 'd': case 'D': in = isdigit(c); break;
            case 's': case 'S': in = isspace(c); break;
            default: in = isalnum(c) || c == '_'; break;
            }
            if (isupper(static_cast<unsigned char>(e)))
                in = !in;
            if (in)
                set.set(c);
        }
    }

    static bool is_class_escape(char e) { return e && strchr("dDsSwW", e) != nullptr; }

    static unsigned char escaped_char(char e)
    {
        switch (e) {
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'f': return '\f';
        case 'v': return '\v';
        default: return static_cast<unsigned char>(e);
        }
    }

    int set_node(const Set &set)
    {
        classes_.push_back(set);
        return node(Kind::set, 0, static_cast<int>(classes_.size()) - 1);
    }

    int atom()
    {
        const char c = *p_++;
        switch (c) {
        case '^':
            count(3);
            return node(Kind::bol);
        case '$':
            count(3);
            return node(Kind::eol);
        case '.':
            count(3);
            return node(Kind::any);
        case '\\': {
            const char e = *p_;
            if (!e)
                return -1;
            ++p_;
            count(3);
            if (is_class_escape(e)) {
                Set set;
                add_escape_class(set, e);
                return set_node(set);
            }
            return node(Kind::byte, escaped_char(e));
        }
        case '[':
            count(3);
            return bracket();
        case '(': {
            if (++depth_ > s_max_depth)
                return -1;
            count(4);
            int inner = alternation();
            if (inner < 0 || *p_ != ')')
                return -1;
            ++p_;
            --depth_;
            literal_run_ = false;
            return inner;
        }
        default:
            count(3, true);
            return node(Kind::byte, static_cast<unsigned char>(c));
        }
    }

    int bracket()
    {
        Set set;
        bool negate = false;
        if (*p_ == '^') {
            negate = true;
            ++p_;
        }
        while (*p_ && *p_ != ']') {
            if (*p_ == '\\') {
                const char e = p_[1];
                if (!e)
                    return -1;
                p_ += 2;
                if (is_class_escape(e))
                    add_escape_class(set, e);
                else
                    set.set(escaped_char(e));
                continue;
            }
            const unsigned char first = static_cast<unsigned char>(*p_);
            const unsigned char last = static_cast<unsigned char>(p_[1] == '-' ? p_[2] : 0);
            if (last && last != ']' && last != '\\' && last >= first) {
                for (unsigned int x = first; x <= last; ++x)
                    set.set(x);
                p_ += 3;
                continue;
            }
            set.set(first);
            ++p_;
        }
        if (*p_ != ']')
            return -1;
        ++p_;
        if (negate)
            set.flip();
        return set_node(set);
    }

    int emit(Inst inst)
    {
        program_.push_back(inst);
        return static_cast<int>(program_.size()) - 1;
    }
    int here() const { return static_cast<int>(program_.size()); }

    // Recursion follows the nesting of groups and quantifiers only (at most 2 * 64 + 2 deep).
    void generate(int index)
    {
        const Node n = nodes_[index];
        switch (n.kind) {
        case Kind::byte: emit({Op::byte, n.c}); break;
        case Kind::any: emit({Op::any}); break;
        case Kind::set: emit({Op::set, 0, n.set}); break;
        case Kind::bol: emit({Op::bol}); break;
        case Kind::eol: emit({Op::eol}); break;
        case Kind::cat:
            for (int kid : n.kids)
                generate(kid);
            break;
        case Kind::alt: {
            std::vector<int> jumps;
            for (size_t i = 0; i < n.kids.size(); ++i) {
                if (i + 1 < n.kids.size()) {
                    int split = emit({Op::split});
                    program_[split].x = here();
                    generate(n.kids[i]);
                    jumps.push_back(emit({Op::jump}));
                    program_[split].y = here();
                } else
                    generate(n.kids[i]);
            }
            for (int j : jumps)
                program_[j].x = here();
            break;
        }
        case Kind::star: {
            int split = emit({Op::split});
            program_[split].x = here();
            generate(n.kids[0]);
            emit({Op::jump, 0, split});
            program_[split].y = here();
            break;
        }
        case Kind::plus: {
            int start = here();
            generate(n.kids[0]);
            int split = emit({Op::split, 0, start});
            program_[split].y = here();
            break;
        }
        case Kind::quest: {
            int split = emit({Op::split});
            program_[split].x = here();
            generate(n.kids[0]);
            program_[split].y = here();
            break;
        }
        }
    }

    // Adds the thread at pc and every instruction it reaches without reading, for position `at`
    // (`seen` holds the position + 1 at which an instruction was last added). True on a match.
    bool add(std::vector<int> &list, std::vector<size_t> &seen, std::vector<int> &stack, int pc,
             size_t at, size_t length) const
    {
        stack.clear();
        stack.push_back(pc);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            if (seen[i] == at + 1)
                continue;
            seen[i] = at + 1;
            const Inst &inst = program_[i];
            switch (inst.op) {
            case Op::match:
                return true;
            case Op::jump:
                stack.push_back(inst.x);
                break;
            case Op::split:
                stack.push_back(inst.y);
                stack.push_back(inst.x);
                break;
            case Op::bol:
                if (at == 0)
                    stack.push_back(i + 1);
                break;
            case Op::eol:
                if (at == length)
                    stack.push_back(i + 1);
                break;
            default:
                list.push_back(i);
                break;
            }
        }
        return false;
    }

    const char *p_ = nullptr;
    int depth_ = 0;
    size_t czmq_code_ = 0;
    bool literal_run_ = false;
    std::vector<Node> nodes_;
    std::vector<Inst> program_;
    std::vector<Set> classes_;
};

} // namespace

omb_constraint_t *model_parse_constraint(omb_io_value_type_t type, const char *expression,
                                         char **error)
{
    omb_REQUIRE(expression);
    omb_REQUIRE(error);
    *error = nullptr;
    static const char *const min_pattern = "min ([+-]?(\\d*[.])?\\d+)";
    static const char *const max_pattern = "max ([+-]?(\\d*[.])?\\d+)";
    static const char *const range_pattern =
        "\\[([+-]?(\\d*[.])?\\d+)\\s*,\\s*([+-]?(\\d*[.])?\\d+)\\]";
    static const char *const regexp_pattern = "~ ([^\n]+)";

    omb_constraint_t *constraint = nullptr;
    auto make = [&](omb_constraint_type_t kind) {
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
                constraint->low = atoi(zrex_hit(rex, 1));
            } else if (type == OMB_DOUBLE_T) {
                make(kinds[k]);
                constraint->low = atof(zrex_hit(rex, 1));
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
            if (high < low)
                *error = s_error("range min is superior to range max in %s", expression);
            else {
                make(OMB_CONSTRAINT_RANGE);
                constraint->low = low;
                constraint->high = high;
            }
        } else if (type == OMB_DOUBLE_T) {
            make(OMB_CONSTRAINT_RANGE);
            constraint->low = atof(zrex_hit(rex, 1));
            constraint->high = atof(zrex_hit(rex, 3));
        } else
            *error = s_error("range constraint is allowed on integer and double IOPs only");
        zrex_destroy(&rex);
        return constraint;
    }
    zrex_destroy(&rex);
    rex = zrex_new(regexp_pattern);
    if (zrex_matches(rex, expression)) {
        if (type == OMB_STRING_T) {
            const char *pattern = zrex_hit(rex, 1);
            ConstraintRegex regex;
            zrex_t *compiled =
                regex.compile(pattern) && regex.fits_czmq() ? zrex_new(pattern) : nullptr;
            if (!compiled || !zrex_valid(compiled)) {
                *error = s_error("regular expression '%s' is invalid", pattern);
                zrex_destroy(&compiled);
            } else {
                make(OMB_CONSTRAINT_REGEXP);
                constraint->regexp = compiled;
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

int s_truncate(double d)
{
    if (std::isnan(d) || d >= 2147483648.0 || d <= -2147483649.0)
        return INT32_MIN;
    return static_cast<int>(d);
}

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

bool model_check_constraint(ombagent_t *agent, omb_io_t *io, omb_io_value_type_t value_type,
                            const void *value, size_t size)
{
    const omb_constraint_t *c = io->constraint;
    if (!c)
        return true;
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
                memcpy(&d, value, sizeof(double));
                candidate = s_truncate(d);
                break;
            }
            case OMB_STRING_T: candidate = atoi(s_bounded_text(value, size).c_str()); break;
            case OMB_BOOL_T: candidate = *static_cast<const unsigned char *>(value); break;
            case OMB_DATA_T:
                if (size != sizeof(int))
                    return wrong_data_size();
                memcpy(&candidate, value, sizeof(int));
                break;
            default: break;
            }
        }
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
            case OMB_STRING_T: candidate = atof(s_bounded_text(value, size).c_str()); break;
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
            snprintf(number, sizeof(number), "%f", d);
            candidate = number;
            break;
        }
        case OMB_STRING_T:
            candidate = s_bounded_text(value, size);
            break;
        case OMB_DATA_T:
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
        ConstraintRegex regex;
        if (!c->pattern || !regex.compile(c->pattern) ||
            !regex.search(candidate.data(), candidate.size())) {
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
    if (agent->uuid)
        agent->enforce_constraints = enforce;
}

// ---- constraints, descriptions and detailed types --------------------------------------------

namespace {

const char *const s_not_found_with_attribute[] = {"", "Input %s cannot be found",
                                                  "Output %s cannot be found",
                                                  "Attribute %s cannot be found"};
const char *const s_not_found_with_parameter[] = {"", "Input %s cannot be found",
                                                  "Output %s cannot be found",
                                                  "Parameter %s cannot be found"};

// Finds an IO for one of the operations below (mutex held); logs when it is absent.
omb_io_t *s_find(ombagent_t *agent, const char *name, omb_io_type_t type, const char *function,
                 const char *const *messages)
{
    if (type < OMB_INPUT_T || type > OMB_ATTRIBUTE_T) {
        admin_log(agent, OMB_LOG_ERROR, function, "Unknown IOP type %d", (int)type);
        return nullptr;
    }
    omb_io_t *io = model_find_io_by_name(agent, name, type);
    if (!io)
        admin_log(agent, OMB_LOG_ERROR, function, messages[type], name);
    return io;
}

void s_definition_changed(ombagent_t *agent)
{
    if (agent->definition)
        definition_update_json(agent->definition);
    agent->network_need_to_send_definition_update = true;
}

omb_result_t s_model_add_constraint(ombagent_t *agent, omb_io_type_t type, const char *name,
                                    const char *constraint)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    omb_REQUIRE(constraint);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = s_find(agent, name, type, __func__, s_not_found_with_attribute);
    if (!io) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    if (io->constraint) {
        admin_log(agent, OMB_LOG_WARN, __func__, "%s already has a constraint that will be removed",
                  io->name);
        definition_free_constraint(&io->constraint);
    }
    char *error = nullptr;
    io->constraint = model_parse_constraint(io->value_type, constraint, &error);
    omb_result_t result = OMB_SUCCESS;
    if (!io->constraint) {
        admin_log(agent, OMB_LOG_ERROR, __func__, "%s", error ? error : "invalid constraint");
        result = OMB_FAILURE;
    }
    free(error);
    // The previous constraint is gone either way: the definition changed.
    s_definition_changed(agent);
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

omb_result_t s_model_set_description(ombagent_t *agent, omb_io_type_t type, const char *name,
                                     const char *description)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    omb_REQUIRE(description);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = s_find(agent, name, type, __func__, s_not_found_with_parameter);
    if (!io) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    char *copy = s_strndup(description, OMB_MAX_DESCRIPTION_LENGTH);
    s_free_string(&io->description);
    io->description = copy;
    s_definition_changed(agent);
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

char *s_model_get_description(ombagent_t *agent, omb_io_type_t type, const char *name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return nullptr;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = s_find(agent, name, type, __func__, s_not_found_with_parameter);
    char *copy = io ? s_strdup(io->description) : nullptr;
    model_read_write_unlock(__func__, __LINE__);
    return copy;
}

omb_result_t s_model_set_detailed_type(ombagent_t *agent, omb_io_type_t type, const char *name,
                                       const char *type_name, const char *specification)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    omb_REQUIRE(type_name);
    omb_REQUIRE(specification);
    if (!model_check_string(type_name, OMB_MAX_DETAILED_TYPE_LENGTH))
        return OMB_FAILURE;
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = s_find(agent, name, type, __func__, s_not_found_with_parameter);
    if (!io) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    char *detailed_type = s_strndup(type_name, OMB_MAX_DETAILED_TYPE_LENGTH);
    char *spec = s_strndup(specification, OMB_MAX_DESCRIPTION_LENGTH);
    s_free_string(&io->detailed_type);
    s_free_string(&io->specification);
    io->detailed_type = detailed_type;
    io->specification = spec;
    s_definition_changed(agent);
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

void s_model_observe(ombagent_t *agent, omb_io_type_t type, const char *name, ombagent_io_fn cb,
                     void *my_data)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(cb);
    if (!agent->uuid)
        return;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = type >= OMB_INPUT_T && type <= OMB_ATTRIBUTE_T
                       ? model_find_io_by_name(agent, name, type)
                       : nullptr;
    if (type < OMB_INPUT_T || type > OMB_ATTRIBUTE_T)
        admin_log(agent, OMB_LOG_ERROR, __func__, "Unknown IOP type %d", (int)type);
    else if (!io)
        admin_log(agent, OMB_LOG_ERROR, __func__, "Cannot find %s %s",
                  definition_io_type_word(type), name);
    else {
        if (!io->callbacks)
            io->callbacks = zlist_new();
        auto *record = static_cast<omb_io_callback_t *>(calloc(1, sizeof(omb_io_callback_t)));
        omb_ASSERT_ALLOC(record);
        record->callback = cb;
        record->user_data = my_data;
        zlist_append(io->callbacks, record);
    }
    model_read_write_unlock(__func__, __LINE__);
}

} // namespace

#define OMB_DEFINE_IO_ATTRIBUTES(kind, KIND)                                                     \
    omb_result_t ombagent_##kind##_add_constraint(ombagent_t *agent, const char *name,          \
                                                  const char *constraint)                       \
    {                                                                                            \
        return s_model_add_constraint(agent, KIND, name, constraint);                            \
    }                                                                                            \
    omb_result_t ombagent_##kind##_set_description(ombagent_t *agent, const char *name,         \
                                                   const char *description)                     \
    {                                                                                            \
        return s_model_set_description(agent, KIND, name, description);                          \
    }                                                                                            \
    char *ombagent_##kind##_description(ombagent_t *agent, const char *name)                    \
    {                                                                                            \
        return s_model_get_description(agent, KIND, name);                                       \
    }                                                                                            \
    omb_result_t ombagent_##kind##_set_detailed_type(ombagent_t *agent, const char *name,       \
                                                     const char *type_name,                     \
                                                     const char *specification)                 \
    {                                                                                            \
        return s_model_set_detailed_type(agent, KIND, name, type_name, specification);           \
    }                                                                                            \
    void ombagent_observe_##kind(ombagent_t *agent, const char *name, ombagent_io_fn cb,        \
                                 void *my_data)                                                  \
    {                                                                                            \
        s_model_observe(agent, KIND, name, cb, my_data);                                         \
    }

OMB_DEFINE_IO_ATTRIBUTES(input, OMB_INPUT_T)
OMB_DEFINE_IO_ATTRIBUTES(output, OMB_OUTPUT_T)
OMB_DEFINE_IO_ATTRIBUTES(attribute, OMB_ATTRIBUTE_T)

// ---- output mute -----------------------------------------------------------------------------

static void s_set_output_mute(ombagent_t *agent, const char *name, bool muted,
                              const char *function)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = model_find_io_by_name(agent, name, OMB_OUTPUT_T);
    if (!io) {
        admin_log(agent, OMB_LOG_ERROR, function, "Output '%s' not found", name);
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    io->muted = muted;
    // Peers are told on every call, also when the flag did not change.
    if (core_context && core_context->node)
        core_shout_private(muted ? "OUTPUT_MUTED" : "OUTPUT_UNMUTED", io->name, agent->uuid);
    model_read_write_unlock(__func__, __LINE__);
}

void ombagent_output_mute(ombagent_t *agent, const char *name)
{
    s_set_output_mute(agent, name, true, __func__);
}

void ombagent_output_unmute(ombagent_t *agent, const char *name)
{
    s_set_output_mute(agent, name, false, __func__);
}

bool ombagent_output_is_muted(ombagent_t *agent, const char *name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return false;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = model_find_io_by_name(agent, name, OMB_OUTPUT_T);
    bool muted = io && io->muted;
    if (!io)
        admin_log(agent, OMB_LOG_WARN, __func__, "Output '%s' not found", name);
    model_read_write_unlock(__func__, __LINE__);
    return muted;
}
