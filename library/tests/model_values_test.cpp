// IO values: the conversion of every value type into every other, readers with their implicit
// conversions, data sizes, queries, clearing and the text helpers.
#include "omb_test_support.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Copies the object representation in host byte order, which is how the library running in the
// same process stores a number, so expected and stored values compare byte for byte. T has to be
// trivially copyable: a std::string passed here would give the bytes of its handle, not its text.
template <typename T> std::string bytes_of(T value)
{
    return std::string(reinterpret_cast<const char *>(&value), sizeof(T));
}
// The + 1 keeps the terminating NUL, because a string IO is stored with it: "42" becomes three
// bytes.
std::string text_bytes(const char *text) { return std::string(text, strlen(text) + 1); }

// Labels for failure traces. The table is indexed by the numeric value of the type, so its order
// must follow the enum; a number outside 0 to 6 gives "?" instead of reading past the table.
const char *type_name(int type)
{
    static const char *const names[] = {"unknown", "int", "double", "string", "bool", "impulsion",
                                        "data"};
    return type >= 0 && type <= 6 ? names[type] : "?";
}

class Values : public FreshContext {
protected:
    // The base prepares the context before the agent is created, and TearDown undoes this in
    // reverse, so the agent lives entirely inside the context of one test.
    void SetUp() override
    {
        FreshContext::SetUp();
        agent = ombagent_new("values", false);
    }
    void TearDown() override
    {
        // DestroyedAgentGivesEmptyResultsSilently has already destroyed the agent through this
        // same member, so here the call may meet whatever that first destruction left in it.
        ombagent_destroy(&agent);
        FreshContext::TearDown();
    }
    // The stored bytes of an input, as the data reader gives them.
    std::string stored(const char *name)
    {
        void *data = nullptr;
        size_t size = 0;
        EXPECT_EQ(ombagent_input_data(agent, name, &data, &size), OMB_SUCCESS);
        // Built from pointer and size so that embedded and trailing NULs survive. A null pointer
        // becomes an empty string, and the check below makes sure that null data and a zero size
        // come together.
        std::string bytes = data ? std::string(static_cast<char *>(data), size) : std::string();
        EXPECT_EQ(data == nullptr, size == 0);
        // The reader hands over an allocated buffer that belongs to the caller.
        free(data);
        return bytes;
    }
    ombagent_t *agent = nullptr;
};

// Writes a value given as raw bytes through the public setter of its type.
omb_result_t write_input(ombagent_t *agent, const char *name, int type, const std::string &bytes)
{
    // The bytes must hold at least the size of the chosen number; the numeric branches copy that
    // many without checking the length.
    switch (type) {
    case OMB_INTEGER_T: {
        int v;
        // memcpy avoids reading an int through a char buffer, which would break the aliasing rules
        // and assume an alignment.
        memcpy(&v, bytes.data(), sizeof v);
        return ombagent_input_set_int(agent, name, v);
    }
    case OMB_DOUBLE_T: {
        double v;
        memcpy(&v, bytes.data(), sizeof v);
        return ombagent_input_set_double(agent, name, v);
    }
    case OMB_STRING_T:
        // c_str() ends at the first NUL, so a text case can't carry embedded zeros; such bytes
        // have to go in as OMB_DATA_T.
        return ombagent_input_set_string(agent, name, bytes.c_str());
    case OMB_BOOL_T:
        return ombagent_input_set_bool(agent, name, bytes[0] != 0);
    case OMB_IMPULSION_T:
        return ombagent_input_set_impulsion(agent, name);
    default:
        // The setter takes a non-const pointer, hence the cast. The explicit size lets zero bytes
        // through, as in the "\0\xff" case.
        return ombagent_input_set_data(agent, name, const_cast<char *>(bytes.data()),
                                       bytes.size());
    }
}

TEST_F(Values, ConversionMatrix)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Stands for an IO without bytes, which is what the data reader gives for an impulsion, a null
    // string or data that was reset.
    const std::string nothing;
    // One row is one write into a fresh input. Doubles lose their fraction towards zero (3.99
    // gives 3, -3.99 gives -3), and 1e20 and NaN, which fit no int, are expected as INT_MIN. Text
    // going into data is decoded when it is valid hexadecimal, so "0A1b" gives two bytes, while
    // "abc" has an odd length and is kept raw with its NUL, four bytes in all.
    struct Case {
        int source;
        std::string value;
        int target;
        bool accepted;
        std::string expected; // stored bytes, or the kept value when refused
        // A fragment that the log must contain; null means the log isn't checked for this row.
        const char *log;
    } cases[] = {
        // integer source
        {OMB_INTEGER_T, bytes_of(42), OMB_INTEGER_T, true, bytes_of(42), "set input x to int 42"},
        {OMB_INTEGER_T, bytes_of(-7), OMB_DOUBLE_T, true, bytes_of(-7.0), nullptr},
        {OMB_INTEGER_T, bytes_of(42), OMB_STRING_T, true, text_bytes("42"), nullptr},
        {OMB_INTEGER_T, bytes_of(42), OMB_BOOL_T, true, std::string(1, '\1'), nullptr},
        {OMB_INTEGER_T, bytes_of(0), OMB_BOOL_T, true, std::string(1, '\0'), nullptr},
        {OMB_INTEGER_T, bytes_of(42), OMB_IMPULSION_T, true, nothing, nullptr},
        {OMB_INTEGER_T, bytes_of(42), OMB_DATA_T, true, bytes_of(42), nullptr},
        // double source
        {OMB_DOUBLE_T, bytes_of(3.99), OMB_INTEGER_T, true, bytes_of(3), nullptr},
        {OMB_DOUBLE_T, bytes_of(-3.99), OMB_INTEGER_T, true, bytes_of(-3), nullptr},
        {OMB_DOUBLE_T, bytes_of(1e20), OMB_INTEGER_T, true, bytes_of(INT_MIN), nullptr},
        {OMB_DOUBLE_T, bytes_of(nan), OMB_INTEGER_T, true, bytes_of(INT_MIN), nullptr},
        {OMB_DOUBLE_T, bytes_of(2.25), OMB_DOUBLE_T, true, bytes_of(2.25), nullptr},
        {OMB_DOUBLE_T, bytes_of(1.5), OMB_STRING_T, true, text_bytes("1.500000"), nullptr},
        // 1e300 has over 300 digits: the text is cut to 255 characters (checked below)
        {OMB_DOUBLE_T, bytes_of(1e300), OMB_STRING_T, true, nothing, nullptr},
        {OMB_DOUBLE_T, bytes_of(0.0), OMB_BOOL_T, true, std::string(1, '\0'), nullptr},
        {OMB_DOUBLE_T, bytes_of(nan), OMB_BOOL_T, true, std::string(1, '\1'), nullptr},
        {OMB_DOUBLE_T, bytes_of(2.5), OMB_IMPULSION_T, true, nothing, nullptr},
        {OMB_DOUBLE_T, bytes_of(2.5), OMB_DATA_T, true, bytes_of(2.5), nullptr},
        // string source
        {OMB_STRING_T, "12abc", OMB_INTEGER_T, true, bytes_of(12), nullptr},
        {OMB_STRING_T, "2.5x", OMB_DOUBLE_T, true, bytes_of(2.5), nullptr},
        {OMB_STRING_T, "hello", OMB_STRING_T, true, text_bytes("hello"), "to string hello"},
        {OMB_STRING_T, "TRUE", OMB_BOOL_T, true, std::string(1, '\1'), nullptr},
        {OMB_STRING_T, "False", OMB_BOOL_T, true, std::string(1, '\0'), nullptr},
        {OMB_STRING_T, "yes", OMB_BOOL_T, true, std::string(1, '\0'), nullptr},
        {OMB_STRING_T, "2", OMB_BOOL_T, true, std::string(1, '\1'), nullptr},
        {OMB_STRING_T, "x", OMB_IMPULSION_T, true, nothing, nullptr},
        {OMB_STRING_T, "0A1b", OMB_DATA_T, true, std::string("\x0A\x1B", 2), nullptr},
        {OMB_STRING_T, "abc", OMB_DATA_T, true, text_bytes("abc"),
         "string abc is not a valid hexadecimal-encoded string and will be encoded as raw data"},
        // bool source
        {OMB_BOOL_T, "\1", OMB_INTEGER_T, true, bytes_of(1), nullptr},
        {OMB_BOOL_T, "\1", OMB_DOUBLE_T, true, bytes_of(1.0), nullptr},
        {OMB_BOOL_T, "\1", OMB_STRING_T, true, text_bytes("1"), nullptr},
        {OMB_BOOL_T, std::string(1, '\0'), OMB_STRING_T, true, text_bytes("0"), nullptr},
        {OMB_BOOL_T, "\1", OMB_BOOL_T, true, std::string(1, '\1'), "set input x to bool 1"},
        {OMB_BOOL_T, "\1", OMB_IMPULSION_T, true, nothing, nullptr},
        {OMB_BOOL_T, "\1", OMB_DATA_T, true, std::string(1, '\1'), nullptr},
        // data source: numbers need their exact size
        {OMB_DATA_T, bytes_of(7), OMB_INTEGER_T, true, bytes_of(7), nullptr},
        {OMB_DATA_T, "abc", OMB_INTEGER_T, false, bytes_of(99),
         "Raw data does not have proper size for integer IOP x (3 bytes vs 4 bytes expected)"},
        {OMB_DATA_T, bytes_of(int64_t(7)), OMB_INTEGER_T, false, bytes_of(99),
         "(8 bytes vs 4 bytes expected)"},
        {OMB_DATA_T, bytes_of(6.5), OMB_DOUBLE_T, true, bytes_of(6.5), nullptr},
        {OMB_DATA_T, bytes_of(7), OMB_DOUBLE_T, false, bytes_of(9.5),
         "Raw data does not have proper size for double IOP x (4 bytes vs 8 bytes expected)"},
        {OMB_DATA_T, std::string("hi\0", 3), OMB_STRING_T, true, std::string("hi\0", 3), nullptr},
        {OMB_DATA_T, "hi", OMB_STRING_T, false, text_bytes("keep"),
         "Non NULL-terminated data is not allowed into string IOP x"},
        {OMB_DATA_T, "\x07", OMB_BOOL_T, true, "\x07", nullptr},
        {OMB_DATA_T, "ab", OMB_BOOL_T, false, std::string(1, '\1'),
         "Raw data does not have proper size for bool IOP x (2 bytes vs 1 bytes expected)"},
        {OMB_DATA_T, "ab", OMB_IMPULSION_T, true, nothing, nullptr},
        {OMB_DATA_T, std::string("\0\xff", 2), OMB_DATA_T, true, std::string("\0\xff", 2), nullptr},
        // impulsion source: every IO is reset
        {OMB_IMPULSION_T, nothing, OMB_INTEGER_T, true, bytes_of(0), nullptr},
        {OMB_IMPULSION_T, nothing, OMB_DOUBLE_T, true, bytes_of(0.0), nullptr},
        {OMB_IMPULSION_T, nothing, OMB_STRING_T, true, nothing, "set input x to null string"},
        {OMB_IMPULSION_T, nothing, OMB_BOOL_T, true, std::string(1, '\0'), nullptr},
        {OMB_IMPULSION_T, nothing, OMB_IMPULSION_T, true, nothing, "impulsion (no value)"},
        {OMB_IMPULSION_T, nothing, OMB_DATA_T, true, nothing, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(type_name(c.source)) + " -> " + type_name(c.target) + " " +
                     (c.accepted ? "accepted" : "refused"));
        // Each row gets its own agent, so no value or log state passes from one conversion to the
        // next. The agent of the fixture isn't used here.
        ombagent_t *a = ombagent_new("conv", false);
        ASSERT_EQ(ombagent_input_create(a, "x", (omb_io_value_type_t)c.target, nullptr, 0),
                  OMB_SUCCESS);
        // These values reappear as the expected bytes of the refused rows: 99 for int, 9.5 for
        // double, "keep" for string and 1 for bool. Change one and the matching rows must change
        // too.
        int i = 99;
        double d = 9.5;
        unsigned char b = 1;
        unsigned char byte = 0xAA;
        switch (c.target) { // a known value that refused writes keep
        case OMB_INTEGER_T: ombagent_input_set_data(a, "x", &i, sizeof i); break;
        case OMB_DOUBLE_T: ombagent_input_set_data(a, "x", &d, sizeof d); break;
        case OMB_STRING_T: ombagent_input_set_string(a, "x", "keep"); break;
        case OMB_BOOL_T: ombagent_input_set_data(a, "x", &b, 1); break;
        case OMB_DATA_T: ombagent_input_set_data(a, "x", &byte, 1); break;
        default: break;
        }
        // Opened only after the known value is in place, so the log holds the lines of the tested
        // write and not those of the preparation.
        ConsoleCapture capture(OMB_LOG_TRACE);
        omb_result_t result = write_input(a, "x", c.source, c.value);
        // Taken before the value is read back, which keeps anything the reader might log out of
        // the comparison.
        std::string log = capture.all();
        EXPECT_EQ(result, c.accepted ? OMB_SUCCESS : OMB_FAILURE);
        void *data = nullptr;
        size_t size = 0;
        ombagent_input_data(a, "x", &data, &size);
        std::string now = data ? std::string(static_cast<char *>(data), size) : std::string();
        free(data);
        // Only the 1e300 row gets here: its full text would be 301 digits, a full stop and six
        // decimals, 308 characters. It is cut to 255, and the NUL makes 256 stored bytes. The
        // row's own expected value is empty, so a short text would fall to the other branch and
        // fail there.
        if (c.source == OMB_DOUBLE_T && c.target == OMB_STRING_T && now.size() > 200) {
            EXPECT_EQ(now.size(), 256u) << "numbers in texts are cut to 255 characters";
        } else {
            // For a refused row this compares with the value set beforehand, which proves that the
            // failed write changed nothing.
            EXPECT_EQ(now, c.expected);
        }
        if (c.log) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        }
        ombagent_destroy(&a);
    }
}

TEST_F(Values, UnknownTypesAndSizes)
{
    // An input of unknown type can be created, but writing to it fails just as writing to a
    // missing input does. The two cases differ only in their log line.
    ASSERT_EQ(ombagent_input_create(agent, "u", OMB_UNKNOWN_T, nullptr, 0), OMB_SUCCESS);
    ASSERT_EQ(ombagent_input_create(agent, "i", OMB_INTEGER_T, nullptr, 0), OMB_SUCCESS);
    ConsoleCapture capture;
    EXPECT_EQ(ombagent_input_set_int(agent, "u", 1), OMB_FAILURE);
    EXPECT_EQ(ombagent_input_set_int(agent, "missing", 1), OMB_FAILURE);
    // Internal writers (the network layer) pass sizes of their own: a number shorter than its
    // type is refused rather than read past its end, a source type beyond data stores nothing.
    model_read_write_lock(__func__, __LINE__);
    // Everything up to the unlock uses EXPECT and not ASSERT: an ASSERT would return from the test
    // with the lock still held.
    char two[2] = {1, 2};
    EXPECT_EQ(model_write(agent, "i", OMB_INPUT_T, OMB_INTEGER_T, two, 2), nullptr);
    // The size is checked against the source type, not the target: the input is an int, yet the
    // log reports 2 bytes against the 8 of a double.
    EXPECT_EQ(model_write(agent, "i", OMB_INPUT_T, OMB_DOUBLE_T, two, 2), nullptr);
    int seven = 7;
    EXPECT_NE(model_write(agent, "i", OMB_INPUT_T, OMB_INTEGER_T, &seven, 4), nullptr);
    // The unknown source type 9 still returns the input, so the result alone doesn't show that
    // nothing was stored. The read of 7 further down does.
    EXPECT_NE(model_write(agent, "i", OMB_INPUT_T, (omb_io_value_type_t)9, two, 2), nullptr);
    // The value and its size are valid here; the call fails because 4 is no known kind of IO.
    EXPECT_EQ(model_write(agent, "i", (omb_io_type_t)4, OMB_INTEGER_T, &seven, 4), nullptr);
    model_read_write_unlock(__func__, __LINE__);
    std::string log = capture.all();
    EXPECT_EQ(ombagent_input_int(agent, "i"), 7);
    EXPECT_NE(log.find("u has an invalid value type 0"), std::string::npos) << log;
    EXPECT_NE(log.find("missing not found for writing"), std::string::npos);
    EXPECT_NE(log.find("(2 bytes vs 4 bytes expected)"), std::string::npos);
    EXPECT_NE(log.find("(2 bytes vs 8 bytes expected)"), std::string::npos);
    EXPECT_NE(log.find("Unknown IOP type 4"), std::string::npos);
}

TEST_F(Values, ImplicitConversionsOnRead)
{
    ombagent_input_create(agent, "i", OMB_INTEGER_T, nullptr, 0);
    ombagent_input_create(agent, "d", OMB_DOUBLE_T, nullptr, 0);
    ombagent_input_create(agent, "dn", OMB_DOUBLE_T, nullptr, 0);
    ombagent_input_create(agent, "s", OMB_STRING_T, nullptr, 0);
    ombagent_input_create(agent, "t", OMB_STRING_T, nullptr, 0);
    ombagent_input_create(agent, "m", OMB_STRING_T, nullptr, 0);
    // No value is ever set for n, so its string stays null and the rows for n cover reading a null
    // string as each type.
    ombagent_input_create(agent, "n", OMB_STRING_T, nullptr, 0);
    ombagent_input_create(agent, "b", OMB_BOOL_T, nullptr, 0);
    ombagent_input_create(agent, "w", OMB_BOOL_T, nullptr, 0);
    ombagent_input_create(agent, "p", OMB_IMPULSION_T, nullptr, 0);
    ombagent_input_create(agent, "data", OMB_DATA_T, nullptr, 0);
    ombagent_input_set_int(agent, "i", 3);
    ombagent_input_set_double(agent, "d", 2.5);
    // Readers round halves away from zero, so 2.5 reads as 3 and -2.5 as -3. Writing a double into
    // an int input truncates instead, as ConversionMatrix shows.
    ombagent_input_set_double(agent, "dn", -2.5);
    ombagent_input_set_string(agent, "s", "12abc");
    ombagent_input_set_string(agent, "t", "true");
    ombagent_input_set_string(agent, "m", "maybe");
    ombagent_input_set_bool(agent, "b", true);
    unsigned char ff = 0xFF;
    ombagent_input_set_data(agent, "w", &ff, 1); // a byte other than 0 and 1 is kept

    // For 'b', 'i' and 'd' the expected result is in number, for 's' in text, where null means
    // that the reader returns null. Reading a bool as text gives "true", although writing a bool
    // into a string input stores "1". The byte 0xFF in w reads as true, as 255 through the int
    // reader and as -1 through the double reader.
    struct Case {
        const char *name;
        char as; // b, i, d, s
        double number;
        const char *text;
        // Null is stricter here than in ConversionMatrix: the reader must then log nothing at all.
        const char *log;
    } cases[] = {
        {"i", 'b', 1, nullptr, "Implicit conversion from int to bool for i"},
        {"i", 'd', 3, nullptr, "Implicit conversion from int to double for i"},
        {"i", 's', 0, "3", "Implicit conversion from int to string for i"},
        {"d", 'i', 3, nullptr, "Implicit conversion from double to int for d"},
        {"dn", 'i', -3, nullptr, "Implicit conversion from double to int for dn"},
        {"d", 'b', 1, nullptr, "Implicit conversion from double to bool for d"},
        {"d", 's', 0, "2.500000", "Implicit conversion from double to string for d"},
        {"s", 'i', 12, nullptr, "Implicit conversion from string 12abc to int for s"},
        {"s", 'd', 12, nullptr, "Implicit conversion from string 12abc to double for s"},
        {"t", 'b', 1, nullptr, "Implicit conversion from string to bool for t"},
        {"m", 'b', 0, nullptr,
         "Implicit conversion from string to bool for m (string value is maybe and false was returned)"},
        {"n", 'b', 0, nullptr, "Implicit conversion from NULL string to bool for n (false was returned)"},
        {"n", 'i', 0, nullptr, "Implicit conversion from NULL string to int for n (false was returned)"},
        {"n", 'd', 0, nullptr, "Implicit conversion from NULL string to double for n (0 was returned)"},
        {"n", 's', 0, nullptr, nullptr},
        {"b", 'i', 1, nullptr, "Implicit conversion from bool to int for b"},
        {"b", 's', 0, "true", "Implicit conversion from bool to string for b"},
        {"w", 'b', 1, nullptr, nullptr},
        {"w", 'i', 255, nullptr, "Implicit conversion from bool to int for w"},
        {"w", 'd', -1, nullptr, "Implicit conversion from bool to double for w"},
        {"p", 'b', 0, nullptr, "No implicit conversion possible for p (false was returned)"},
        {"data", 'i', 0, nullptr, "No implicit conversion possible for data (0 was returned)"},
        {"data", 'd', 0, nullptr, "No implicit conversion possible for data (0 was returned)"},
        {"p", 's', 0, nullptr, "No implicit conversion possible for p (NULL was returned)"},
        {"nope", 'i', 0, nullptr, "nope not found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " as " + c.as);
        ConsoleCapture capture;
        switch (c.as) {
        case 'b': EXPECT_EQ(ombagent_input_bool(agent, c.name), c.number != 0); break;
        case 'i': EXPECT_EQ(ombagent_input_int(agent, c.name), (int)c.number); break;
        case 'd': EXPECT_DOUBLE_EQ(ombagent_input_double(agent, c.name), c.number); break;
        default: {
            // The returned text is an allocated copy for the caller to free. Rows that expect null
            // work as well, since EXPECT_STREQ accepts two nulls and free ignores one.
            char *text = ombagent_input_string(agent, c.name);
            EXPECT_STREQ(text, c.text);
            free(text);
        }
        }
        std::string log = capture.all();
        if (c.log) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        } else {
            EXPECT_EQ(log, "");
        }
    }
}

TEST_F(Values, DataAndBufferReaders)
{
    ombagent_input_create(agent, "p", OMB_IMPULSION_T, nullptr, 0);
    ombagent_input_create(agent, "s", OMB_STRING_T, nullptr, 0);
    ombagent_input_create(agent, "u", OMB_UNKNOWN_T, nullptr, 0);
    ombagent_input_create(agent, "d", OMB_DOUBLE_T, nullptr, 0);
    ombagent_input_set_double(agent, "d", 1.25);
    // The outputs start at a local address and 77, so a reader that forgets to fill them is
    // caught. A null or zero starting value would hide that.
    char sentinel = 0;
    void *data = &sentinel;
    size_t size = 77;
    // Three ways to have no value: an impulsion carries none, the string was never set, and the
    // unknown type can't be written. All of them count as success with empty outputs.
    for (const char *name : {"p", "s", "u"}) {
        data = &sentinel;
        size = 77;
        EXPECT_EQ(ombagent_input_data(agent, name, &data, &size), OMB_SUCCESS) << name;
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
    }
    EXPECT_EQ(stored("d"), bytes_of(1.25));
    {
        ConsoleCapture capture;
        data = &sentinel;
        size = 77;
        // For an unknown name this reader fails but still clears both outputs, unlike the buffer
        // reader checked next. A caller of the buffer reader must therefore look at the result
        // before using or freeing the pointer.
        EXPECT_EQ(ombagent_input_data(agent, "nope", &data, &size), OMB_FAILURE);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
        data = &sentinel;
        size = 77;
        EXPECT_EQ(ombagent_input_buffer(agent, "nope", &data, &size), OMB_FAILURE);
        EXPECT_EQ(data, &sentinel) << "an unknown IO leaves the buffer untouched";
        EXPECT_EQ(size, 77u);
        // An unknown type is not a failure for the buffer reader: it returns success with null
        // data and reports the type only in the log.
        EXPECT_EQ(ombagent_input_buffer(agent, "u", &data, &size), OMB_SUCCESS);
        EXPECT_EQ(data, nullptr);
        EXPECT_NE(capture.all().find("Unknown value type for u"), std::string::npos);
    }
    EXPECT_EQ(ombagent_input_buffer(agent, "d", &data, &size), OMB_SUCCESS);
    // ASSERT, because the next line reads size bytes from data and would run on a wrong length
    // otherwise.
    ASSERT_EQ(size, sizeof(double));
    EXPECT_EQ(std::string(static_cast<char *>(data), size), bytes_of(1.25));
    free(data);
}

TEST_F(Values, MultipartMessagesAsData)
{
    ombagent_output_create(agent, "out", OMB_DATA_T, nullptr, 0);
    ombagent_input_create(agent, "in", OMB_DATA_T, nullptr, 0);
    zmsg_t *msg = zmsg_new();
    zmsg_addstr(msg, "first");
    // Added with a length because the frame begins with a zero byte, which would end a string at
    // once.
    zmsg_addmem(msg, "\0\1\2", 3);
    const std::string large(300, 'L'); // sizes above 254 take five bytes
    zmsg_addmem(msg, large.data(), large.size());
    EXPECT_EQ(ombagent_output_set_zmsg(agent, "out", msg), OMB_SUCCESS);
    EXPECT_EQ(zmsg_size(msg), 3u) << "the message stays the caller's";
    zmsg_destroy(&msg);

    void *data = nullptr;
    size_t size = 0;
    ASSERT_EQ(ombagent_output_data(agent, "out", &data, &size), OMB_SUCCESS);
    ASSERT_EQ(ombagent_input_set_data(agent, "in", data, size), OMB_SUCCESS);
    // Freed before the message is decoded, so the decoding below works only if the input holds its
    // own copy of the bytes.
    free(data);
    zmsg_t *decoded = nullptr;
    ASSERT_EQ(ombagent_input_zmsg(agent, "in", &decoded), OMB_SUCCESS);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(zmsg_size(decoded), 3u);
    char *first = zmsg_popstr(decoded);
    EXPECT_STREQ(first, "first");
    free(first);
    zframe_t *second = zmsg_pop(decoded);
    EXPECT_EQ(std::string((char *)zframe_data(second), zframe_size(second)), std::string("\0\1\2", 3));
    zframe_destroy(&second);
    char *third = zmsg_popstr(decoded);
    // One side is a std::string, so this compares the characters and not the pointers.
    EXPECT_EQ(third, large);
    free(third);
    zmsg_destroy(&decoded);

    // Bytes that are no encoded message give none, whatever they hold.
    const std::string garbage[] = {std::string("\xff\xff\xff\xff\xff", 5), std::string("\x05" "ab", 3),
                                   std::string("\xff\x00\x00\x00\x10", 5)};
    // Each sample announces more content than follows: 0xff introduces a four-byte length, huge in
    // the first and 16 with nothing behind it in the third, and the second promises 5 bytes but
    // has 2.
    for (const std::string &g : garbage) {
        ombagent_input_set_data(agent, "in", const_cast<char *>(g.data()), g.size());
        // A non-null pointer that is only compared, never followed. It makes the null check below
        // prove that the reader wrote the output. The call itself still reports success.
        decoded = reinterpret_cast<zmsg_t *>(&size);
        EXPECT_EQ(ombagent_input_zmsg(agent, "in", &decoded), OMB_SUCCESS);
        EXPECT_EQ(decoded, nullptr);
    }
}

TEST_F(Values, QueriesListsAndClearing)
{
    // Created as b, a, c, p, u so that the list shows creation order: sorted by name, a would come
    // first.
    ombagent_input_create(agent, "b", OMB_INTEGER_T, nullptr, 0);
    ombagent_input_create(agent, "a", OMB_STRING_T, nullptr, 0);
    ombagent_input_create(agent, "c", OMB_BOOL_T, nullptr, 0);
    ombagent_input_create(agent, "p", OMB_IMPULSION_T, nullptr, 0);
    ombagent_input_create(agent, "u", OMB_UNKNOWN_T, nullptr, 0);
    // Shares its name with the input "a". Inputs, outputs and attributes are looked up separately,
    // so this adds nothing to the input count and keeps its own type.
    ombagent_attribute_create(agent, "a", OMB_DOUBLE_T, nullptr, 0);
    EXPECT_EQ(ombagent_input_count(agent), 5u);
    EXPECT_EQ(ombagent_output_count(agent), 0u);
    size_t n = 99;
    // With no outputs the list is null and the count is overwritten with 0, so there is nothing to
    // free.
    EXPECT_EQ(ombagent_output_list(agent, &n), nullptr);
    EXPECT_EQ(n, 0u);
    char **list = ombagent_input_list(agent, &n);
    // Guards the fixed indexes below, which would run past a shorter list.
    ASSERT_EQ(n, 5u);
    EXPECT_STREQ(list[0], "b");
    EXPECT_STREQ(list[1], "a");
    EXPECT_STREQ(list[4], "u");
    omb_free_io_list(list, n);
    EXPECT_TRUE(ombagent_attribute_exists(agent, "a"));
    EXPECT_FALSE(ombagent_output_exists(agent, "a"));
    EXPECT_EQ(ombagent_attribute_type(agent, "a"), OMB_DOUBLE_T);
    {
        ConsoleCapture capture;
        // OMB_UNKNOWN_T is returned for a missing IO, but it is also the real type of "u". Only
        // the log or an exists call tells the two apart.
        EXPECT_EQ(ombagent_output_type(agent, "zz"), OMB_UNKNOWN_T);
        EXPECT_EQ(ombagent_attribute_type(agent, "zz"), OMB_UNKNOWN_T);
        std::string log = capture.all();
        EXPECT_NE(log.find("Output zz cannot be found"), std::string::npos);
        EXPECT_NE(log.find("Parameter zz cannot be found"), std::string::npos);
    }

    // Clearing resets values, keeps sizes of numbers, calls no observer.
    static int calls = 0;
    // The counter is static because a lambda passed as a C function pointer can't capture locals.
    // It is reset here since a static keeps its value when the test is repeated in one process.
    calls = 0;
    ombagent_observe_input(agent, "b", [](ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t,
                                          void *, size_t, void *) { ++calls; }, nullptr);
    ombagent_input_set_int(agent, "b", 5);
    ombagent_input_set_string(agent, "a", "text");
    ombagent_input_set_bool(agent, "c", true);
    // Only the write to b is counted; a and c have no observer.
    EXPECT_EQ(calls, 1);
    ombagent_clear_input(agent, "b");
    ombagent_clear_input(agent, "a");
    ombagent_clear_input(agent, "c");
    ombagent_clear_input(agent, "p");
    // Clearing a name that doesn't exist must be harmless.
    ombagent_clear_input(agent, "nothing here");
    EXPECT_EQ(calls, 1);
    // A cleared number still has its bytes, here sizeof(int) zeros, whereas the cleared string
    // below has none left.
    EXPECT_EQ(stored("b"), bytes_of(0));
    EXPECT_EQ(stored("a"), "");
    EXPECT_EQ(stored("c"), std::string(1, '\0'));
    ConsoleCapture capture;
    ombagent_clear_input(agent, "u");
    EXPECT_NE(capture.all().find("u cannot be reset (unknown type)"), std::string::npos);
}

TEST_F(Values, DestroyedAgentGivesEmptyResultsSilently)
{
    ombagent_input_create(agent, "x", OMB_STRING_T, nullptr, 0);
    // Keeps the old address, since ombagent_destroy works on the member itself through its
    // address. The calls below pass this pointer to a destroyed agent and must return their empty
    // results without a log line.
    ombagent_t *stale = agent;
    ombagent_destroy(&agent);
    ConsoleCapture capture;
    EXPECT_EQ(ombagent_input_set_string(stale, "x", "v"), OMB_FAILURE);
    EXPECT_EQ(ombagent_input_string(stale, "x"), nullptr);
    EXPECT_EQ(ombagent_input_int(stale, "x"), 0);
    EXPECT_EQ(ombagent_input_count(stale), 0u);
    EXPECT_FALSE(ombagent_input_exists(stale, "x"));
    EXPECT_EQ(ombagent_input_add_constraint(stale, "x", "~ a"), OMB_FAILURE);
    void *data = nullptr;
    // Starts at 1 so that the later check proves the failing reader set it to 0.
    size_t size = 1;
    EXPECT_EQ(ombagent_input_data(stale, "x", &data, &size), OMB_FAILURE);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(capture.all(), "");
}

TEST_F(Values, WriteLogShowsDataAsHexadecimalOnDemand)
{
    ombagent_input_create(agent, "d", OMB_DATA_T, nullptr, 0);
    unsigned char bytes[] = {0x0A, 0x1B};
    {
        ConsoleCapture capture(OMB_LOG_TRACE);
        ombagent_input_set_data(agent, "d", bytes, 2);
        EXPECT_NE(capture.all().find("set input d to data | size: 2 bytes"), std::string::npos);
    }
    // The switch takes no agent: it is a setting of the library as a whole. Before it, the log
    // gave only the size of the data.
    omb_log_include_data(true);
    ConsoleCapture capture(OMB_LOG_TRACE);
    ombagent_input_set_data(agent, "d", bytes, 2);
    // An impulsion leaves the data input without bytes, yet the log writes this as 00.
    ombagent_input_set_impulsion(agent, "d");
    std::string log = capture.all();
    EXPECT_NE(log.find("set input d to data 0A1B"), std::string::npos) << log;
    EXPECT_NE(log.find("set input d to data 00"), std::string::npos) << log;
}

// A program in a decimal-comma locale (the editor sets the user's): texts read as doubles, doubles
// written as texts, constraints and the log lines take a full stop, as documents and peers do.
TEST_F(Values, NumbersIgnoreTheProgramLocale)
{
    // Has to stay alive for the whole test, as the checks below depend on the locale it sets.
    DecimalCommaLocale comma;
    if (!comma.active)
        GTEST_SKIP() << "no German locale available";
    // With a decimal comma, strtod stops at the full stop and gives 2. ASSERT, because without
    // that effect the rest of the test would pass and prove nothing.
    ASSERT_EQ(strtod("2.25", nullptr), 2.0); // the locale is in force
    ombagent_input_create(agent, "d", OMB_DOUBLE_T, nullptr, 0);
    ombagent_input_create(agent, "s", OMB_STRING_T, nullptr, 0);
    ConsoleCapture capture(OMB_LOG_DEBUG);
    ombagent_input_set_string(agent, "d", "1.5");
    EXPECT_EQ(ombagent_input_double(agent, "d"), 1.5);
    ombagent_input_set_double(agent, "s", 2.25);
    char *text = ombagent_input_string(agent, "s");
    EXPECT_STREQ(text, "2.250000");
    free(text);
    // Goes back from the stored text to a number: parsing with the program locale would give 2
    // here.
    EXPECT_EQ(ombagent_input_double(agent, "s"), 2.25);
    EXPECT_NE(capture.all().find("set input d to double 1.500000"), std::string::npos) << capture.all();
    ASSERT_EQ(ombagent_input_add_constraint(agent, "d", "min 0.5"), OMB_SUCCESS);
    // Lies above the minimum of 0.5, so it must arrive unchanged; parsed with the program locale
    // it would be 0.
    ombagent_input_set_string(agent, "d", "0.75");
    EXPECT_EQ(ombagent_input_double(agent, "d"), 0.75);
}

// Runs without the fixture, so it clears the context itself before the logged checks and again at
// the end.
TEST(TextHelpers, HexadecimalAndNames)
{
    // The decoded bytes come without a length, so each row carries its own: "fF00" ends in a zero
    // byte that strlen would miss. Refused are an empty text, an odd number of digits and any
    // other character; "12 4" has an even length and fails only because of its space.
    struct Hex {
        const char *text;
        const char *bytes; // none: refused
        size_t size;
    } hex[] = {{"fF00", "\xff\x00", 2}, {"0A1b", "\x0a\x1b", 2}, {"", nullptr, 0},
               {"7", nullptr, 0},       {"abc", nullptr, 0},      {"0g", nullptr, 0},
               {"12 4", nullptr, 0}};
    for (const Hex &h : hex) {
        char *bytes = model_string_to_bytes(h.text);
        if (h.bytes) {
            ASSERT_NE(bytes, nullptr) << h.text;
            EXPECT_EQ(std::string(bytes, h.size), std::string(h.bytes, h.size));
        } else {
            EXPECT_EQ(bytes, nullptr) << h.text;
        }
        free(bytes);
    }
    omb_clear_context();
    {
        ConsoleCapture capture;
        // The limit is inclusive, so four characters pass a limit of 4 and five don't, while 0
        // means no limit. A text that is too long is refused silently, unlike one with a control
        // character, which is logged.
        EXPECT_TRUE(model_check_string("abcd", 4));
        EXPECT_FALSE(model_check_string("abcde", 4));
        EXPECT_TRUE(model_check_string("abcde", 0));
        EXPECT_EQ(capture.all(), "");
    }
    {
        ConsoleCapture capture;
        EXPECT_FALSE(model_check_string("a\tb", 10));
        EXPECT_NE(capture.all().find("string 'a\tb' contains invalid characters"), std::string::npos);
    }
    // An array and not a pointer to a literal, because the text is cleaned in place.
    char cleaned[] = "a\tb\nc";
    EXPECT_EQ(model_clean_string(cleaned, 100), 2u);
    EXPECT_STREQ(cleaned, "abc");
    char exact[] = "abcd";
    // Text of exactly the maximum length stays whole. The result is 1 although nothing was
    // removed, so it must not be read as the number of removed characters.
    EXPECT_EQ(model_clean_string(exact, 4), 1u);
    EXPECT_STREQ(exact, "abcd");
    omb_clear_context();
}

} // namespace
