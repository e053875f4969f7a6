// Constraints: the constraint language, its enforcement on writes, descriptions and detailed
// types, and how they reach the definition JSON.
#include "omb_test_support.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <regex>
#include <string>

namespace {

// Takes constraint texts through parsing, enforcement on writes and export. The language tests
// call model_parse_constraint directly and need no agent; the fixture's tests use its agent,
// mainly by attaching a constraint to an IO, writing values and reading back the result, the
// captured log or the JSON. A constraint can be attached at any time, but a write is held against
// it once ombagent_constraints_enforce is on, so that call comes before the writes expected to
// fail. One test instead hands an IO built by hand to the matcher and compares its answers with
// std::regex.
class Constraints : public OneAgent {
protected:
    Constraints() : OneAgent("constrained") {}
    std::string json() { return definition_json(); }
};

// Runs one table through the parser. A refused text must give a null constraint and an exact
// message, an accepted one a constraint and no message, so a row checks both outputs whichever way
// it goes.
TEST(ConstraintLanguage, ParsesOrRefuses)
{
    struct Case {
        omb_io_value_type_t type;
        const char *text;
        int kind; // -1: refused
        // A min or a max keeps its single bound in low: "max -3" expects low to be -3. The high
        // column is compared for ranges and is just filler in the other rows.
        double low, high;
        // Compared in full on refused rows. Accepted rows leave it null and it is not read for
        // them.
        const char *error;
    } cases[] = {
        {OMB_INTEGER_T, "min 5", OMB_CONSTRAINT_MIN, 5, 0, nullptr},
        {OMB_INTEGER_T, "max -3", OMB_CONSTRAINT_MAX, -3, 0, nullptr},
        {OMB_INTEGER_T, "[1, 3]", OMB_CONSTRAINT_RANGE, 1, 3, nullptr},
        {OMB_INTEGER_T, "[10,300]", OMB_CONSTRAINT_RANGE, 10, 300, nullptr},
        {OMB_INTEGER_T, "min 2.9", OMB_CONSTRAINT_MIN, 2, 0, nullptr},
        {OMB_INTEGER_T, "xyz min 3 abc", OMB_CONSTRAINT_MIN, 3, 0, nullptr},
        {OMB_INTEGER_T, "[3, 1]", -1, 0, 0, "range min is superior to range max in [3, 1]"},
        {OMB_DOUBLE_T, "min -.5", OMB_CONSTRAINT_MIN, -0.5, 0, nullptr},
        {OMB_DOUBLE_T, "[1,3.25]", OMB_CONSTRAINT_RANGE, 1, 3.25, nullptr},
        {OMB_DOUBLE_T, "[3.5, 1]", OMB_CONSTRAINT_RANGE, 3.5, 1, nullptr},
        {OMB_DOUBLE_T, "max +7.5", OMB_CONSTRAINT_MAX, 7.5, 0, nullptr},
        {OMB_STRING_T, "~ ^[a-z]+$", OMB_CONSTRAINT_REGEXP, 0, 0, nullptr},
        {OMB_STRING_T, "~ min 3", -1, 0, 0, "min constraint is allowed on integer and double IOPs only"},
        {OMB_STRING_T, "max 3", -1, 0, 0, "max constraint is allowed on integer and double IOPs only"},
        {OMB_BOOL_T, "[1, 2]", -1, 0, 0, "range constraint is allowed on integer and double IOPs only"},
        {OMB_INTEGER_T, "~ abc", -1, 0, 0, "regexp constraint is allowed on string IOPs only"},
        {OMB_STRING_T, "~ [", -1, 0, 0, "regular expression '[' is invalid"},
        {OMB_STRING_T, "~ a)", -1, 0, 0, "regular expression 'a)' is invalid"},
        {OMB_STRING_T, "~ (a))$", -1, 0, 0, "regular expression '(a))$' is invalid"},
        {OMB_STRING_T, "~ (", -1, 0, 0, "regular expression '(' is invalid"},
        {OMB_STRING_T, "~ ab\\", -1, 0, 0, "regular expression 'ab\\' is invalid"},
        // nothing to repeat
        {OMB_STRING_T, "~ +a", -1, 0, 0, "regular expression '+a' is invalid"},
        {OMB_STRING_T, "~ a|*", -1, 0, 0, "regular expression 'a|*' is invalid"},
        {OMB_STRING_T, "~ (*a)", -1, 0, 0, "regular expression '(*a)' is invalid"},
        // repeated parts that match nothing are fine
        {OMB_STRING_T, "~ (a*)*", OMB_CONSTRAINT_REGEXP, 0, 0, nullptr},
        {OMB_STRING_T, "~ x**", OMB_CONSTRAINT_REGEXP, 0, 0, nullptr},
        {OMB_STRING_T, "~ ^*", OMB_CONSTRAINT_REGEXP, 0, 0, nullptr},
        {OMB_STRING_T, "~ (a+)+b*?c?", OMB_CONSTRAINT_REGEXP, 0, 0, nullptr},
        {OMB_STRING_T, "~ [ab\\", -1, 0, 0, "regular expression '[ab\\' is invalid"},
        {OMB_STRING_T, "between 1 and 3", -1, 0, 0,
         "expression 'between 1 and 3' did not match the allowed syntax"},
        {OMB_INTEGER_T, "", -1, 0, 0, "expression '' did not match the allowed syntax"},
        {OMB_DATA_T, "~", -1, 0, 0, "expression '~' did not match the allowed syntax"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at null for each row, because the accepted branch checks that the parser left it
        // so.
        char *error = nullptr;
        omb_constraint_t *constraint = model_parse_constraint(c.type, c.text, &error);
        // IO type and text decide together: "[1, 2]" is refused on a bool and "~ abc" on an
        // integer, although both are well formed. Inverted bounds are refused for integers but
        // kept as written for doubles, so "[3.5, 1]" expects low 3.5 and high 1.
        if (c.kind < 0) {
            EXPECT_EQ(constraint, nullptr);
            EXPECT_STREQ(error, c.error);
        } else {
            // Has to be an ASSERT, since the lines below dereference the constraint. The parser's
            // message is printed to show why the row was refused.
            ASSERT_NE(constraint, nullptr) << error;
            EXPECT_EQ(error, nullptr);
            EXPECT_EQ(constraint->type, c.kind);
            if (c.type == OMB_INTEGER_T) {
                // Integer bounds lose their fraction while parsing: "min 2.9" is stored as 2. The
                // cast only brings the table's double back to int for the comparison.
                EXPECT_EQ(constraint->low, (int)c.low);
                if (c.kind == OMB_CONSTRAINT_RANGE) {
                    EXPECT_EQ(constraint->high, (int)c.high);
                }
            } else if (c.type == OMB_DOUBLE_T) {
                EXPECT_DOUBLE_EQ(constraint->low, c.low);
                if (c.kind == OMB_CONSTRAINT_RANGE) {
                    EXPECT_DOUBLE_EQ(constraint->high, c.high);
                }
            } else {
                // The stored pattern leaves out the two characters "~ ", so "~ ^[a-z]+$" must be
                // kept as "^[a-z]+$". Accepted rows that are neither integer nor double are all
                // string rows, which is why this branch can assume a pattern.
                EXPECT_STREQ(constraint->pattern, c.text + 2);
            }
        }
        // The message belongs to the caller and is released per row; on accepted rows this frees
        // null, which does nothing.
        free(error);
        // Also reached on refused rows, where the constraint is null.
        definition_free_constraint(&constraint);
    }
}

// Shows that the limit applies to the compiled form and not to the length of the text: the
// accepted pattern has 202 characters, the refused one 120.
TEST(ConstraintLanguage, SizeLimitOfCompiledExpressions)
{
    // A long run of plain characters compiles to little; many quantified parts do not fit the
    // compiled form and are refused rather than overrunning it.
    const std::string plain = "~ ^" + std::string(200, 'p') + "$";
    // Sixty optional parts of two characters each. Every one is valid by itself, so the refusal
    // can come only from their number.
    std::string quantified = "~ ";
    for (int i = 0; i < 60; ++i)
        quantified += "a?";
    char *error = nullptr;
    omb_constraint_t *constraint = model_parse_constraint(OMB_STRING_T, plain.c_str(), &error);
    EXPECT_NE(constraint, nullptr) << error;
    definition_free_constraint(&constraint);
    free(error);
    constraint = model_parse_constraint(OMB_STRING_T, quantified.c_str(), &error);
    EXPECT_EQ(constraint, nullptr);
    // The message quotes the pattern without its "~ " prefix, hence substr(2). A null error is
    // turned into an empty text first, because building a std::string from null is undefined
    // behaviour.
    EXPECT_EQ(std::string(error ? error : ""),
              "regular expression '" + quantified.substr(2) + "' is invalid");
    free(error);
}

// Each row creates input x, attaches the constraint, writes one value and removes x again. The
// value is converted to the type of the input before it is compared: text "7" counts as 7 against
// "max 5", and an int 7 is formatted as text before it meets "^[0-9]+$".
TEST_F(Constraints, EnforcedOnWrites)
{
    // Ordered comparisons with NaN are false, so it is neither above nor below a bound, and the
    // table expects it to pass "max 5".
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Written as raw data: its 4 bytes are the right size for an integer input, where 7 is too
    // high, and the wrong size for a double input.
    int seven = 7;
    // Used as raw data for a double input and as a double for a string input. In the second case
    // %f turns it into "7.000000", and the dot fails "^[0-9]+$".
    double seven_d = 7.0;
    struct Case {
        omb_io_value_type_t type;
        const char *constraint;
        const char *label;
        omb_io_value_type_t source;
        // Points to the bytes of the source type. "\4\0\0\0" is the int 4 with the low byte first,
        // so these rows assume a little-endian machine. Null with size 0 is passed on as null;
        // null with another size selects the double chosen in the loop.
        const void *value;
        // Text sizes count the terminator: "abc" has size 4. The same holds for data going into a
        // string input, where "ab" with size 3 is accepted as text and with size 2 is refused
        // because the terminator is left out.
        size_t size;
        bool accepted;
        // Searched for as a part of the log, so a row may give just the ending. For "[3.5, 1]" the
        // value 2 breaks both bounds and must be reported as too high, while 0 is under the low
        // bound alone and is too low.
        const char *error;
    } cases[] = {
        {OMB_INTEGER_T, "min 5", "4", OMB_INTEGER_T, "\4\0\0\0", 4, false, "constraint error for x (too low)"},
        {OMB_INTEGER_T, "min 5", "5", OMB_INTEGER_T, "\5\0\0\0", 4, true, nullptr},
        {OMB_INTEGER_T, "max 5", "6", OMB_INTEGER_T, "\6\0\0\0", 4, false, "constraint error for x (too high)"},
        {OMB_INTEGER_T, "[1, 3]", "1", OMB_INTEGER_T, "\1\0\0\0", 4, true, nullptr},
        {OMB_INTEGER_T, "[1, 3]", "3", OMB_INTEGER_T, "\3\0\0\0", 4, true, nullptr},
        {OMB_INTEGER_T, "[1, 3]", "0", OMB_INTEGER_T, "\0\0\0\0", 4, false, "(too low)"},
        {OMB_INTEGER_T, "[1, 3]", "4", OMB_INTEGER_T, "\4\0\0\0", 4, false, "(too high)"},
        {OMB_INTEGER_T, "[1, 3]", "impulsion counts as 0", OMB_IMPULSION_T, nullptr, 0, false, "(too low)"},
        {OMB_INTEGER_T, "max 5", "text 7", OMB_STRING_T, "7", 2, false, "(too high)"},
        {OMB_INTEGER_T, "max 5", "4 bytes of 7", OMB_DATA_T, &seven, 4, false, "(too high)"},
        {OMB_INTEGER_T, "max 5", "3 bytes", OMB_DATA_T, "abc", 3, false,
         "constraint type error for x: value is data with wrong size (3 bytes)"},
        {OMB_INTEGER_T, "max 5", "double 5.9 truncated", OMB_DOUBLE_T, nullptr, 8, true, nullptr},
        {OMB_INTEGER_T, "min 1", "bool true", OMB_BOOL_T, "\1", 1, true, nullptr},
        {OMB_DOUBLE_T, "[3.5, 1]", "2", OMB_DOUBLE_T, nullptr, 8, false, "(too high)"},
        {OMB_DOUBLE_T, "[3.5, 1]", "int 0", OMB_INTEGER_T, "\0\0\0\0", 4, false, "(too low)"},
        {OMB_DOUBLE_T, "max 5", "NaN passes", OMB_DOUBLE_T, &nan, 8, true, nullptr},
        {OMB_DOUBLE_T, "max 5", "8 bytes of 7.0", OMB_DATA_T, &seven_d, 8, false, "(too high)"},
        {OMB_DOUBLE_T, "max 5", "4 bytes", OMB_DATA_T, &seven, 4, false,
         "constraint type error for x: value is data with wrong size (4 bytes)"},
        {OMB_STRING_T, "~ ^[a-z]+$", "abc", OMB_STRING_T, "abc", 4, true, nullptr},
        {OMB_STRING_T, "~ ^[a-z]+$", "abc1", OMB_STRING_T, "abc1", 5, false,
         "constraint error for x (not matching regexp)"},
        {OMB_STRING_T, "~ [0-9]", "search, not anchored", OMB_STRING_T, "ab3c", 5, true, nullptr},
        {OMB_STRING_T, "~ ^[a-z]+$", "impulsion", OMB_IMPULSION_T, nullptr, 0, false,
         "constraint error for x (value is NULL)"},
        {OMB_STRING_T, "~ ^[a-z]+$", "no text", OMB_STRING_T, nullptr, 0, false, "(value is NULL)"},
        {OMB_STRING_T, "~ ^[0-9]+$", "int formatted", OMB_INTEGER_T, "\7\0\0\0", 4, true, nullptr},
        // bracket classes with ranges, negations and escapes; the dialect's own classes
        {OMB_STRING_T, "~ ^[A-Za-z_][A-Za-z0-9_]*$", "Abc_1", OMB_STRING_T, "Abc_1", 6, true, nullptr},
        {OMB_STRING_T, "~ ^[A-Za-z_][A-Za-z0-9_]*$", "1abc", OMB_STRING_T, "1abc", 5, false,
         "(not matching regexp)"},
        {OMB_STRING_T, "~ ^[a-c]+$", "abd", OMB_STRING_T, "abd", 4, false, "(not matching regexp)"},
        {OMB_STRING_T, "~ ^[a-c]+$", "a dash is no member", OMB_STRING_T, "a-c", 4, false,
         "(not matching regexp)"},
        {OMB_STRING_T, "~ [^0-9]", "only digits", OMB_STRING_T, "5", 2, false, "(not matching regexp)"},
        {OMB_STRING_T, "~ ^[Z-a]$", "range over escaped characters", OMB_STRING_T, "]", 2, true, nullptr},
        {OMB_STRING_T, "~ ^[x\\-]$", "escaped dash", OMB_STRING_T, "-", 2, true, nullptr},
        {OMB_STRING_T, "~ ^[)]\\)$", "parentheses in a class or escaped", OMB_STRING_T, "))", 3, true, nullptr},
        {OMB_STRING_T, "~ (a*)*b$", "empty loops end", OMB_STRING_T, "aaab", 5, true, nullptr},
        {OMB_STRING_T, "~ (a|)+b", "empty branch repeated", OMB_STRING_T, "aaa", 4, false,
         "(not matching regexp)"},
        {OMB_STRING_T, "~ ^(ab|a)(bc|c)$", "alternatives tried together", OMB_STRING_T, "abc", 4, true,
         nullptr},
        {OMB_STRING_T, "~ ^a*?b+?$", "lazy forms", OMB_STRING_T, "aabb", 5, true, nullptr},
        {OMB_STRING_T, "~ ^\\d+\\s\\w$", "\\d \\s \\w", OMB_STRING_T, "12 a", 5, true, nullptr},
        {OMB_STRING_T, "~ ^[0-9]+$", "double formatted %f", OMB_DOUBLE_T, &seven_d, 8, false,
         "(not matching regexp)"},
        {OMB_STRING_T, "~ ^ab$", "terminated data", OMB_DATA_T, "ab", 3, true, nullptr},
        {OMB_STRING_T, "~ ^ab$", "unterminated data", OMB_DATA_T, "ab", 2, false,
         "constraint type error for x (value is data and IOP is string)"},
    };
    ombagent_constraints_enforce(agent, true);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.constraint) + " with " + c.label);
        ASSERT_EQ(ombagent_input_create(agent, "x", c.type, nullptr, 0), OMB_SUCCESS);
        ASSERT_EQ(ombagent_input_add_constraint(agent, "x", c.constraint), OMB_SUCCESS);
        // Supplies the double rows that have no bytes in the table. For the integer input 5.9 is
        // truncated to 5 and passes "max 5"; for the double input 2.0 meets the inverted range.
        double number = c.type == OMB_INTEGER_T ? 5.9 : 2.0;
        // The size tells the two null cases apart: 8 means the double above, 0 means a real null,
        // as for impulsions and the row without text.
        const void *value = c.value ? c.value : (c.size ? &number : nullptr);
        void *before = nullptr, *after = nullptr;
        size_t before_size = 0, after_size = 0;
        // Read before the write and kept, so that a refused write can be compared with what was
        // stored earlier. The buffers are freed at the end of the row.
        ombagent_input_data(agent, "x", &before, &before_size);
        ConsoleCapture capture;
        // model_write is called directly here, which allows any mix of source type and size,
        // including data of the wrong length. The caller therefore takes the model lock around it.
        model_read_write_lock(__func__, __LINE__);
        // A non-null result means that the value was stored. The cast is there because the table
        // holds const pointers and the parameter is not const.
        bool written = model_write(agent, "x", OMB_INPUT_T, c.source, const_cast<void *>(value),
                                   c.size) != nullptr;
        model_read_write_unlock(__func__, __LINE__);
        std::string log = capture.all();
        EXPECT_EQ(written, c.accepted) << log;
        if (c.error) {
            EXPECT_NE(log.find(c.error), std::string::npos) << log;
        }
        if (!c.accepted) {
            ombagent_input_data(agent, "x", &after, &after_size);
            EXPECT_EQ(after_size, before_size) << "a refused write keeps the stored value";
            // The size test keeps memcmp away from empty values, whose pointers may be null, and
            // from reading past the shorter buffer when the sizes differ.
            if (after_size == before_size && after_size) {
                EXPECT_EQ(memcmp(before, after, after_size), 0);
            }
        }
        free(before);
        free(after);
        // Removing x takes its constraint along and lets the next row create an input of the same
        // name.
        ombagent_input_remove(agent, "x");
    }
}

TEST_F(Constraints, LongTextsAgainstLoopingExpressions)
{
    // Every expression here makes a backtracking engine loop or take exponential time.
    ombagent_constraints_enforce(agent, true);
    // About a million characters (1,048,576), all of them a. Work that grows faster than the
    // length of the text would show up here as a test that does not end.
    const std::string text(1 << 20, 'a');
    for (const char *constraint : {"~ (a*)*b", "~ (a|aa)+$", "~ ^(a+)+b", "~ x**y"}) {
        SCOPED_TRACE(constraint);
        ombagent_input_create(agent, "x", OMB_STRING_T, nullptr, 0);
        ASSERT_EQ(ombagent_input_add_constraint(agent, "x", constraint), OMB_SUCCESS);
        // Only this pattern can match a text made of a alone. The other three need a b or a y, so
        // the matcher has to rule out every start position before the write is refused.
        const bool accepted = std::string(constraint) == "~ (a|aa)+$";
        EXPECT_EQ(ombagent_input_set_string(agent, "x", text.c_str()),
                  accepted ? OMB_SUCCESS : OMB_FAILURE);
        ombagent_input_remove(agent, "x");
    }
}

// The matcher agrees with the standard library's ECMAScript engine on the part of the dialect
// both read alike, over random expressions and texts.
TEST_F(Constraints, MatcherAgreesWithStandardExpressions)
{
    // Weighted towards operators, so that short patterns often combine repetition, groups, classes
    // and anchors. The backslash is left out, so escapes are not compared here.
    const char alphabet[] = "ab-.|*+?()[]^$";
    const char *texts[] = {"", "a", "b", "ab", "ba", "aab", "a-b", "bbb", "-", "abab"};
    // A fixed seed gives the same patterns on each run, which makes a reported mismatch
    // repeatable.
    std::mt19937 random(12345);
    // Built by hand and not registered with the agent. The name, type and constraint are filled
    // in, and everything else stays zero.
    omb_io_t io{};
    io.name = const_cast<char *>("x");
    io.value_type = OMB_STRING_T;
    int compared = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string pattern;
        // Gives 1 to 8 characters, because the remainder runs from 0 to 7.
        const int length = 1 + random() % 8;
        for (int i = 0; i < length; ++i)
            pattern += alphabet[random() % (sizeof(alphabet) - 1)];
        std::regex standard;
        try {
            // Many random strings are no valid expressions. Those the standard library refuses are
            // skipped, since there is no reference answer for them.
            standard = std::regex(pattern, std::regex::ECMAScript);
        } catch (const std::regex_error &) {
            continue;
        }
        char *error = nullptr;
        io.constraint = model_parse_constraint(OMB_STRING_T, ("~ " + pattern).c_str(), &error);
        free(error);
        // Patterns that our parser refuses are skipped too, so this test compares matching and
        // says nothing about which patterns are accepted.
        if (!io.constraint)
            continue;
        for (const char *text : texts) {
            // regex_search finds a match anywhere in the text, as the constraint does; regex_match
            // would demand the whole text and disagree on unanchored patterns.
            const bool expected = std::regex_search(text, standard);
            // The size includes the terminator, as for a text that is written to a string IO.
            const bool got = model_check_constraint(agent, &io, OMB_STRING_T, text, strlen(text) + 1);
            EXPECT_EQ(got, expected) << "'" << pattern << "' on '" << text << "'";
            ++compared;
        }
        // Must happen in each round, as the next one overwrites the pointer.
        definition_free_constraint(&io.constraint);
    }
    // Keeps the test from passing because nearly everything was skipped. Each usable pattern adds
    // ten comparisons, one per text, so at least 501 of the 3000 rounds have to count.
    EXPECT_GT(compared, 5000);
}

// With "max 5" attached, 9 is stored while enforcement is off and survives switching it on. After
// that 8 is refused and leaves the 9 in place, and 4 goes through.
TEST_F(Constraints, OnlyCheckedWhileEnforced)
{
    ombagent_input_create(agent, "x", OMB_INTEGER_T, nullptr, 0);
    ombagent_input_add_constraint(agent, "x", "max 5");
    EXPECT_EQ(ombagent_input_set_int(agent, "x", 9), OMB_SUCCESS);
    ombagent_constraints_enforce(agent, true);
    EXPECT_EQ(ombagent_input_int(agent, "x"), 9) << "the stored value is not checked afterwards";
    EXPECT_EQ(ombagent_input_set_int(agent, "x", 8), OMB_FAILURE);
    EXPECT_EQ(ombagent_input_int(agent, "x"), 9);
    EXPECT_EQ(ombagent_input_set_int(agent, "x", 4), OMB_SUCCESS);
    EXPECT_EQ(ombagent_input_int(agent, "x"), 4);
}

TEST_F(Constraints, ReplacingAndRefusing)
{
    ombagent_input_create(agent, "x", OMB_INTEGER_T, nullptr, 0);
    ombagent_output_create(agent, "y", OMB_DOUBLE_T, nullptr, 0);
    ombagent_attribute_create(agent, "z", OMB_STRING_T, nullptr, 0);
    ASSERT_EQ(ombagent_input_add_constraint(agent, "x", "min 1"), OMB_SUCCESS);
    ASSERT_EQ(ombagent_output_add_constraint(agent, "y", "[0.5, 1.5]"), OMB_SUCCESS);
    ASSERT_EQ(ombagent_attribute_add_constraint(agent, "z", "~ ^a.*"), OMB_SUCCESS);
    std::string exported = json();
    EXPECT_NE(exported.find("\"constraint\": \"min 1\""), std::string::npos) << exported;
    // The export is written from the parsed bounds and not from the original text, so 0.5 appears
    // with six decimals.
    EXPECT_NE(exported.find("\"constraint\": \"[0.500000, 1.500000]\""), std::string::npos);
    EXPECT_NE(exported.find("\"constraint\": \"~ ^a.*\""), std::string::npos);
    // Cleared so that the check below proves that the replacement itself asks for a new definition
    // to be sent.
    agent->network_need_to_send_definition_update = false;
    {
        // The block ends this capture before the next one begins, so each log holds the output of
        // its own call.
        ConsoleCapture capture;
        EXPECT_EQ(ombagent_input_add_constraint(agent, "x", "max 4"), OMB_SUCCESS);
        EXPECT_NE(capture.all().find("x already has a constraint that will be removed"),
                  std::string::npos);
    }
    EXPECT_TRUE(agent->network_need_to_send_definition_update);
    EXPECT_NE(json().find("\"constraint\": \"max 4\""), std::string::npos);
    {
        ConsoleCapture capture;
        // The old constraint is dropped even though the new text is refused. Callers that want to
        // keep "max 4" must not count on a failed call leaving it there.
        EXPECT_EQ(ombagent_input_add_constraint(agent, "x", "nonsense"), OMB_FAILURE);
        std::string log = capture.all();
        EXPECT_NE(log.find("expression 'nonsense' did not match the allowed syntax"), std::string::npos);
    }
    EXPECT_EQ(json().find("max 4"), std::string::npos) << "a refused text leaves no constraint";
    ombagent_constraints_enforce(agent, true);
    // Confirms the removal by behaviour: with enforcement on, 1000 would fail "max 4" if it were
    // still attached.
    EXPECT_EQ(ombagent_input_set_int(agent, "x", 1000), OMB_SUCCESS);

    ConsoleCapture capture;
    // The constraint text is valid in these three calls, so the failure comes from the unknown
    // name, and each kind of IO names itself in the log.
    EXPECT_EQ(ombagent_input_add_constraint(agent, "nope", "min 1"), OMB_FAILURE);
    EXPECT_EQ(ombagent_output_add_constraint(agent, "nope", "min 1"), OMB_FAILURE);
    EXPECT_EQ(ombagent_attribute_add_constraint(agent, "nope", "min 1"), OMB_FAILURE);
    std::string log = capture.all();
    EXPECT_NE(log.find("Input nope cannot be found"), std::string::npos);
    EXPECT_NE(log.find("Output nope cannot be found"), std::string::npos);
    EXPECT_NE(log.find("Attribute nope cannot be found"), std::string::npos);
}

TEST_F(Constraints, DescriptionsAndDetailedTypes)
{
    ombagent_input_create(agent, "x", OMB_INTEGER_T, nullptr, 0);
    ombagent_attribute_create(agent, "a", OMB_STRING_T, nullptr, 0);
    EXPECT_EQ(ombagent_input_description(agent, "x"), nullptr);
    // Cleared first, so the flag seen afterwards comes from setting the description.
    agent->network_need_to_send_definition_update = false;
    ASSERT_EQ(ombagent_input_set_description(agent, "x", "an input\twith a tab"), OMB_SUCCESS);
    EXPECT_TRUE(agent->network_need_to_send_definition_update);
    // The getter hands out a copy that the caller frees. Before a description is set it returns
    // null, as checked above.
    char *description = ombagent_input_description(agent, "x");
    EXPECT_STREQ(description, "an input\twith a tab");
    free(description);
    ASSERT_EQ(ombagent_attribute_set_detailed_type(agent, "a", "color", "#RRGGBB"), OMB_SUCCESS);
    std::string exported = json();
    EXPECT_NE(exported.find("\"detailed_type\": \"color\""), std::string::npos) << exported;
    EXPECT_NE(exported.find("\"specification\": \"#RRGGBB\""), std::string::npos);
    // The stored tab is a single character, but JSON needs it escaped: the export holds a
    // backslash followed by t.
    EXPECT_NE(exported.find("\"description\": \"an input\\twith a tab\""), std::string::npos);

    // Exactly the maximum length, which is still accepted. One character more is refused below, so
    // the pair fixes both sides of the limit.
    const std::string longest(OMB_MAX_DETAILED_TYPE_LENGTH, 't');
    EXPECT_EQ(ombagent_attribute_set_detailed_type(agent, "a", longest.c_str(), ""), OMB_SUCCESS);
    ConsoleCapture capture;
    EXPECT_EQ(ombagent_attribute_set_detailed_type(agent, "a", (longest + "t").c_str(), ""),
              OMB_FAILURE);
    // A line break is refused in a detailed type, and the log quotes the text with the break in
    // it.
    EXPECT_EQ(ombagent_attribute_set_detailed_type(agent, "a", "two\nlines", ""), OMB_FAILURE);
    EXPECT_EQ(ombagent_output_set_description(agent, "nope", "d"), OMB_FAILURE);
    EXPECT_EQ(ombagent_attribute_description(agent, "nope"), nullptr);
    EXPECT_EQ(ombagent_input_set_detailed_type(agent, "nope", "t", "s"), OMB_FAILURE);
    std::string log = capture.all();
    EXPECT_NE(log.find("string 'two\nlines' contains invalid characters"), std::string::npos);
    EXPECT_NE(log.find("Output nope cannot be found"), std::string::npos);
    EXPECT_NE(log.find("Parameter nope cannot be found"), std::string::npos);
    EXPECT_NE(log.find("Input nope cannot be found"), std::string::npos);
    // The closing quote right after the text shows that the refused longer type and the one with
    // the line break did not replace the accepted one.
    EXPECT_NE(json().find("\"detailed_type\": \"" + longest + "\""), std::string::npos);
}

} // namespace
