// Ports of system-view instances (IOs, wildcards, triggers), the conversion of the values written
// into them, and the services of class instances with their sorted, searchable list.
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

#include "base/ZkCustomItemListModel.h"
#include "document/system/class.h"
#include "document/system/io.h"
#include "document/system/service.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewservice.h"

namespace {
// The marker that a write without a timestamp leaves in currentTimestamp. It differs from 0, which
// a new IO reports while hasOmbTimestamp is still true.
constexpr qint64 NO_TIMESTAMP = SystemViewBaseIO::NO_TIMESTAMP;

// Taking unsigned char lets callers write bytes such as 0xff in braces; where char is signed, a
// list of char would reject them as a narrowing conversion.
QByteArray bytes(std::initializer_list<unsigned char> values)
{
    QByteArray array;
    for (unsigned char value : values)
        array.append(char(value));
    return array;
}

// Counts every change signal of an IO.
struct IOSpies
{
    // Counting starts at construction, so a test sets up its IO first and creates the spies last.
    // Anything emitted earlier is not in the counts.
    explicit IOSpies(SystemViewBaseIO* io)
        : value(io, &SystemViewBaseIO::currentValueChanged)
        , timestamp(io, &SystemViewBaseIO::currentTimestampChanged)
        , hasTimestamp(io, &SystemViewBaseIO::hasOmbTimestampChanged)
        , written(io, &SystemViewBaseIO::written)
        , hasLinks(io, &SystemViewBaseIO::hasLinksChanged)
    {
    }
    QSignalSpy value;
    QSignalSpy timestamp;
    QSignalSpy hasTimestamp;
    QSignalSpy written;
    QSignalSpy hasLinks;
};
} // namespace

// --- Value conversion ---------------------------------------------------------------------------

TEST(SystemViewIOConversion, WritesOfEachValueType)
{
    // One row per conversion: what is written, to which value type, and what the IO must hold
    // afterwards.
    struct Case
    {
        // Printed by SCOPED_TRACE when a row fails, since all rows share the same assertions.
        const char* what;
        IOValueType::Value type;
        QVariant value;
        // Compared by value and by metatype, so the literal matters: 0 stands for an int and 0.0
        // for a double.
        QVariant expected; // invalid: an invalid value is stored
        bool accepted;
        // A fragment of the expected warning, or null when the row expects none.
        const char* warning;
    };
    // Text is read as a leading number: "42.9" gives 42, "  -3x" gives -3, and a number too large
    // for an int is capped at its maximum. A double goes through QVariant instead, which rounds,
    // so 3.7 becomes 4. Byte arrays are taken as memory images: {1, 0, 0, 0} is 1 and the eight
    // bytes of 0.5 end in e03f, both in little-endian order. For strings the last byte must be
    // zero, and the text then ends at the first zero, so "a\0b\0" becomes "a".
    const Case cases[] = {
        {"decimal text to integer", IOValueType::INTEGER, "42.9", 42, true, nullptr},
        {"blank-led text to integer", IOValueType::INTEGER, "  -3x", -3, true, nullptr},
        {"empty text to integer", IOValueType::INTEGER, "", 0, true, nullptr},
        {"huge text to integer", IOValueType::INTEGER, "99999999999", std::numeric_limits<int>::max(), true, nullptr},
        {"double to integer", IOValueType::INTEGER, 3.7, QVariant(3.7).toInt(), true, nullptr},
        {"bool to integer", IOValueType::INTEGER, true, 1, true, nullptr},
        {"4 bytes to integer", IOValueType::INTEGER, bytes({1, 0, 0, 0}), 1, true, nullptr},
        {"2 bytes to integer", IOValueType::INTEGER, bytes({1, 0}), QVariant(), false, "2 bytes vs  4 bytes expected"},
        {"4 bytes to double", IOValueType::DOUBLE, bytes({1, 0, 0, 0}), QVariant(), false, "proper size for double"},
        {"no bytes to double", IOValueType::DOUBLE, QByteArray(), 0.0, true, nullptr},
        {"exponent text to double", IOValueType::DOUBLE, "-1.5e2abc", -150.0, true, nullptr},
        {"terminated bytes to string", IOValueType::STRING, bytes({0x61, 0x62, 0}), QString("ab"), true, nullptr},
        {"unterminated bytes to string", IOValueType::STRING, bytes({0x61, 0x62}), QVariant(), false,
         "Non NULL-terminated data is not allowed into string"},
        {"inner zero to string", IOValueType::STRING, bytes({0x61, 0, 0x62, 0}), QString("a"), true, nullptr},
        {"TRUE to bool", IOValueType::BOOL, "TRUE", true, true, nullptr},
        {"tRue to bool", IOValueType::BOOL, "tRue", false, true, nullptr},
        {"2 to bool", IOValueType::BOOL, "2", true, true, nullptr},
        {"zero byte to bool", IOValueType::BOOL, bytes({0}), false, true, nullptr},
        {"hexadecimal text to data", IOValueType::DATA, "0aFF", bytes({0x0a, 0xff}), true, nullptr},
        {"odd text to data", IOValueType::DATA, "abc", bytes({0x61, 0x62, 0x63, 0}), true,
         "is not a valid hexadecimal-encoded string and will be encoded as raw data"},
        {"empty text to data", IOValueType::DATA, "", bytes({0}), true, "is not a valid hexadecimal-encoded string"},
        // Decoding stops at the first zero character, as the agent network's decoder does.
        {"hexadecimal text with a zero to data", IOValueType::DATA, QString::fromUtf8("ab\0cd", 5), bytes({0xab}), true, nullptr},
        {"text with a zero to data", IOValueType::DATA, QString::fromUtf8("xy\0cd", 5), bytes({0x78, 0x79, 0}), true,
         "is not a valid hexadecimal-encoded string"},
        {"double to data", IOValueType::DATA, 0.5, QByteArray::fromHex("000000000000e03f"), true, nullptr},
        {"anything to impulsion", IOValueType::IMPULSION, "x", QVariant(), true, nullptr},
        {"anything to trigger", IOValueType::TRIGGER, 5, QVariant(), true, nullptr},
        {"anything to unknown", IOValueType::UNKNOWN, 5, QVariant(), false, "Can not convert QVariant(int, 5) to \"UNKNOWN\""},
        // What Qt cannot read as a number is stored as 0, not refused.
        {"list to integer", IOValueType::INTEGER, QVariantList{1, 2}, 0, true, "Failed to convert"},
        {"map to double", IOValueType::DOUBLE, QVariantMap{{"a", 1}}, 0.0, true, "to double"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new IO for each row keeps values, timestamps and signal counts of one conversion out
        // of the next.
        SystemViewIO io(IOType::INPUT, "in", c.type, false);
        // setcurrentValue stores the text as it is, without conversion, even in an INTEGER IO.
        // This gives refused rows a value to preserve and shows that impulsions and triggers
        // really replace it with an invalid one.
        io.setcurrentValue(QStringLiteral("previous"));
        IOSpies spies(&io);
        // Has to be registered before the write that logs the message. The text is escaped because
        // it contains characters such as the parentheses of "QVariant(int, 5)", which a regular
        // expression would otherwise interpret.
        if (c.warning)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(c.warning)));
        io.write(c.value, 7);
        if (!c.accepted) {
            // Refused: nothing changes, nothing is announced.
            EXPECT_EQ(io.currentValue(), QVariant(QStringLiteral("previous")));
            // The timestamp 7 passed with the refused value is dropped too, which leaves the
            // initial 0.
            EXPECT_EQ(io.currentTimestamp(), 0);
            EXPECT_EQ(spies.written.count(), 0);
            EXPECT_EQ(spies.timestamp.count(), 0);
            // Refused rows carry an invalid expected value, so the checks below would wrongly
            // demand that the previous value had been cleared.
            continue;
        }
        EXPECT_EQ(spies.written.count(), 1);
        EXPECT_EQ(io.currentTimestamp(), 7);
        if (c.expected.isValid()) {
            EXPECT_EQ(io.currentValue(), c.expected);
            // QVariant equality converts between numeric types, so QVariant(1) equals
            // QVariant(1.0). Only the type id shows that the value was stored in the IO's own
            // type.
            EXPECT_EQ(io.currentValue().typeId(), c.expected.typeId());
        } else {
            // The write was accepted, so "previous" must be gone and not merely left in place.
            EXPECT_FALSE(io.currentValue().isValid());
        }
    }
}

TEST(SystemViewIOConversion, WildcardsKeepTheValueAndStaticFormIsThreadFree)
{
    SystemViewWildcardIO wildcard(IOType::OUTPUT, "any", IOValueType::WILDCARD);
    // Sets only the resolved type. The value type stays WILDCARD, and that is the one the write
    // goes by.
    wildcard.setresolvedValueType(IOValueType::INTEGER);
    wildcard.write(QStringLiteral("text"));
    EXPECT_EQ(wildcard.currentValue(), QVariant(QStringLiteral("text"))); // not converted to the resolved type

    // The conversion keeps no state: the same table from another thread gives the same results.
    QVariant fromThread;
    // Starts as false so that a true result can only come from the conversion itself.
    bool okFromThread = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        fromThread = IOValueType::convertQVariantToType(QStringLiteral("17"), IOValueType::INTEGER, &okFromThread);
    }));
    thread->start();
    // The lambda writes to locals by reference. Waiting here makes them complete before they are
    // read, and ensures the QThread is finished before its unique_ptr deletes it, since destroying
    // a running QThread aborts the program.
    thread->wait();
    EXPECT_TRUE(okFromThread);
    EXPECT_EQ(fromThread, QVariant(17));
}

TEST(SystemViewIOConversion, RawNetworkValues)
{
    const qint32 integer = -5;
    const double number = 2.25;
    // sizeof counts the terminating zero, and é takes two bytes in UTF-8, so seven bytes are
    // passed for five characters.
    const char text[] = "héllo";
    // Neither 0 nor 1, to check that a nonzero byte is normalised to true and does not survive as
    // a number.
    const unsigned char truth = 2;
    const unsigned char data[] = {0, 1, 2};
    EXPECT_EQ(SystemViewBaseIO::ioValueToQVariant(OMB_INTEGER_T, &integer, sizeof integer), QVariant(-5));
    EXPECT_EQ(SystemViewBaseIO::ioValueToQVariant(OMB_DOUBLE_T, &number, sizeof number), QVariant(2.25));
    EXPECT_EQ(SystemViewBaseIO::ioValueToQVariant(OMB_STRING_T, text, sizeof text), QVariant(QString::fromUtf8("héllo")));
    // A missing text buffer gives an empty QString and not an invalid QVariant, unlike the missing
    // integer buffer at the end of this test.
    const QVariant nullText = SystemViewBaseIO::ioValueToQVariant(OMB_STRING_T, nullptr, 0);
    EXPECT_EQ(nullText.typeId(), QMetaType::QString);
    EXPECT_TRUE(nullText.toString().isEmpty());
    EXPECT_EQ(SystemViewBaseIO::ioValueToQVariant(OMB_BOOL_T, &truth, 1), QVariant(true));
    EXPECT_EQ(SystemViewBaseIO::ioValueToQVariant(OMB_DATA_T, data, 3), QVariant(bytes({0, 1, 2})));
    // The buffer pointer is valid here, so the invalid result comes from the type code and not
    // from missing data.
    EXPECT_FALSE(SystemViewBaseIO::ioValueToQVariant(OMB_IMPULSION_T, &integer, 0).isValid());
    EXPECT_FALSE(SystemViewBaseIO::ioValueToQVariant(OMB_UNKNOWN_T, &integer, 4).isValid());
    // The timestamped wire code of an integer is not a value type of an IO.
    EXPECT_FALSE(SystemViewBaseIO::ioValueToQVariant(static_cast<omb_io_value_type_t>(7), &integer, 4).isValid());
    // Null buffers of fixed-size types give no value instead of a crash.
    EXPECT_FALSE(SystemViewBaseIO::ioValueToQVariant(OMB_INTEGER_T, nullptr, 0).isValid());
}

// --- Writing, timestamps and links --------------------------------------------------------------

TEST(SystemViewIO, WritesValuesTimestampsAndWrittenSignal)
{
    SystemViewIO io(IOType::OUTPUT, "out", IOValueType::INTEGER, false);
    // Before any write the timestamp is 0, which counts as a timestamp. Only NO_TIMESTAMP turns
    // hasOmbTimestamp off.
    EXPECT_EQ(io.currentTimestamp(), 0);
    EXPECT_TRUE(io.hasOmbTimestamp());
    IOSpies spies(&io);

    io.write(5); // no timestamp
    EXPECT_EQ(io.currentTimestamp(), NO_TIMESTAMP);
    EXPECT_FALSE(io.hasOmbTimestamp());
    // hasOmbTimestamp goes from true to false, which is the first change.
    EXPECT_EQ(spies.hasTimestamp.count(), 1);
    // Same value and again no timestamp: neither property changes, yet written is emitted, because
    // it reports the act of writing and not a difference.
    io.write(5);
    EXPECT_EQ(spies.value.count(), 1);
    EXPECT_EQ(spies.timestamp.count(), 1);
    EXPECT_EQ(spies.written.count(), 2);
    // 5.0 is converted to the integer 5 before the comparison, so the value signal stays at 1. The
    // timestamp moves from NO_TIMESTAMP to 12, which also turns hasOmbTimestamp back on.
    io.write(QVariant(5.0), 12); // same number, other metatype before conversion: unchanged
    EXPECT_EQ(spies.value.count(), 1);
    EXPECT_EQ(spies.timestamp.count(), 2);
    EXPECT_EQ(spies.hasTimestamp.count(), 2);

    // Blocked: the value is stored silently, and emitWrittenSignal stays silent too.
    io.blockWrittenSignal(true);
    io.write(6, 13);
    io.emitWrittenSignal();
    EXPECT_EQ(io.currentValue(), QVariant(6));
    EXPECT_EQ(io.currentTimestamp(), 13);
    // Still the three writes made before blocking: 5, 5 and 5.0.
    EXPECT_EQ(spies.written.count(), 3);
    io.blockWrittenSignal(false);
    // Announces the current value again without a new write, which brings the count to 4.
    io.emitWrittenSignal();
    EXPECT_EQ(spies.written.count(), 4);

    // An impulsion carries no value: every write is announced only through written.
    SystemViewIO impulsion(IOType::INPUT, "bang", IOValueType::IMPULSION, false);
    IOSpies impulsionSpies(&impulsion);
    impulsion.write();
    impulsion.write(QStringLiteral("ignored"));
    // Both writes count, with or without an argument, and the ignored text never reaches
    // currentValue.
    EXPECT_EQ(impulsionSpies.written.count(), 2);
    EXPECT_EQ(impulsionSpies.value.count(), 0);
    EXPECT_FALSE(impulsion.currentValue().isValid());

    // setcurrentValue compares metatype and value.
    SystemViewIO wildcardLike(IOType::INPUT, "w", IOValueType::WILDCARD, false);
    QSignalSpy changed(&wildcardLike, &SystemViewBaseIO::currentValueChanged);
    // The int 1 is the first change. The double 1.0 is the second, although the numbers are equal,
    // because the metatype differs. The repeated 1.0 changes nothing.
    wildcardLike.setcurrentValue(1);
    wildcardLike.setcurrentValue(1.0);
    wildcardLike.setcurrentValue(1.0);
    EXPECT_EQ(changed.count(), 2);
}

TEST(SystemViewIO, ValuesFromAnotherThreadAreWrittenOnTheIOsThread)
{
    SystemViewIO io(IOType::OUTPUT, "out", IOValueType::STRING, false);
    Qt::HANDLE writingThread = nullptr;
    // With the IO as context object the lambda runs in the IO's thread, and the id it records
    // shows where the write took place.
    QObject::connect(&io, &SystemViewBaseIO::written, &io, [&] { writingThread = QThread::currentThreadId(); });
    // A signal: others (QML among them) hear the values the network thread hands over.
    QSignalSpy announced(&io, &SystemViewBaseIO::writeInUIThread);
    ASSERT_TRUE(announced.isValid());
    // Emitting the signal is all the other thread does; the write it triggers is queued to the
    // thread the IO lives in. The length 3 includes the zero terminator, without which the
    // conversion to STRING would refuse the bytes.
    std::unique_ptr<QThread> network(QThread::create([&] { Q_EMIT io.writeInUIThread(QByteArray("hi\0", 3), 99); }));
    network->start();
    // Blocks without running an event loop, so the queued write is still pending when the next
    // check looks at the value.
    network->wait();
    EXPECT_FALSE(io.currentValue().isValid()); // queued, not yet run
    // The spy records in the emitting thread, so the announcement is already counted although the
    // value has not been written yet.
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(1).toLongLong(), 99);
    // Delivers the queued write here. The conversion drops the terminator, so the three bytes
    // become "hi".
    QCoreApplication::processEvents();
    EXPECT_EQ(io.currentValue(), QVariant(QStringLiteral("hi")));
    EXPECT_EQ(io.currentTimestamp(), 99);
    EXPECT_EQ(writingThread, QThread::currentThreadId());
}

TEST(SystemViewIO, LinkCountersAnnounceFirstAndLastLink)
{
    SystemViewIO io(IOType::OUTPUT, "out", IOValueType::INTEGER, false);
    IOSpies spies(&io);
    // Source and destination links are counted apart, but hasLinksChanged follows their sum. Going
    // from 0 to 1 emits, and going from 1 to 2 does not.
    io.incrementLinksCountAsSource();
    io.incrementLinksCountAsDestination();
    EXPECT_EQ(spies.hasLinks.count(), 1);
    EXPECT_EQ(io.linksCount(), 2);
    EXPECT_TRUE(io.hasLinksAsSource() && io.hasLinksAsDestination());
    // The sum drops from 2 to 1, so links remain and nothing is emitted. Only the step to 0 below
    // emits again.
    io.decrementLinksCountAsSource();
    EXPECT_EQ(spies.hasLinks.count(), 1);
    EXPECT_TRUE(io.hasLinks());
    io.decrementLinksCountAsDestination();
    EXPECT_EQ(spies.hasLinks.count(), 2);
    EXPECT_FALSE(io.hasLinks());

    SystemViewTriggerIO trigger(true);
    // The counter runs 0, 1, 2, 1, 0, and only leaving and reaching 0 changes the property, hence
    // two signals.
    QSignalSpy descendant(&trigger, &SystemViewTriggerIO::isLinkedToDescendantChanged);
    trigger.incrementLinksToDescendantCount();
    trigger.incrementLinksToDescendantCount();
    trigger.decrementLinksToDescendantCount();
    EXPECT_TRUE(trigger.isLinkedToDescendant());
    trigger.decrementLinksToDescendantCount();
    EXPECT_FALSE(trigger.isLinkedToDescendant());
    EXPECT_EQ(descendant.count(), 2);
}

// --- Shapes: triggers, stand-alone and bound IOs, wildcards -------------------------------------

TEST(SystemViewIO, TriggersAreFixed)
{
    // The constructor argument selects the input trigger when true and the output trigger when
    // false; name and subtype follow from it.
    SystemViewTriggerIO in(true);
    SystemViewTriggerIO out(false);
    EXPECT_EQ(in.name(), "TRIGGER_IN");
    EXPECT_EQ(out.name(), "TRIGGER_OUT");
    EXPECT_EQ(in.subType(), SystemViewIOSubType::TRIGGER_IN);
    EXPECT_EQ(out.subType(), SystemViewIOSubType::TRIGGER_OUT);
    EXPECT_TRUE(in.isInput() && in.isTrigger() && !in.isImplicit());
    EXPECT_FALSE(out.isInput());
    EXPECT_EQ(in.valueType(), IOValueType::TRIGGER);
    QSignalSpy name(&in, &SystemViewBaseIO::nameChanged);
    // This form of ignoreMessage compares the whole text, so the expected string has to match the
    // warning exactly, including the rejected value.
    QTest::ignoreMessage(QtWarningMsg, "Can not set the name of a SystemViewTriggerIO (value=x)");
    in.setname("x");
    QTest::ignoreMessage(QtWarningMsg, "Can not set value type of a SystemViewTriggerIO - value=INTEGER");
    in.setvalueType(IOValueType::INTEGER);
    EXPECT_EQ(in.name(), "TRIGGER_IN");
    EXPECT_EQ(name.count(), 0);
    // The order of keys does not matter when QJsonObjects are compared, so this checks content
    // only.
    EXPECT_EQ(in.exportToJson(), QJsonObject({{"name", "TRIGGER_IN"}, {"type", "TRIGGER"}}));
    // A trigger accepts anything and keeps no value.
    QSignalSpy written(&in, &SystemViewBaseIO::written);
    in.write(3);
    EXPECT_EQ(written.count(), 1);
    EXPECT_FALSE(in.currentValue().isValid());
}

TEST(SystemViewIO, StandAloneIOsHoldTheirOwnFields)
{
    // The tab and the newline are removed from the name on construction, giving "abc". An
    // ATTRIBUTE has no port subtype and reports UNKNOWN.
    SystemViewIO io(IOType::ATTRIBUTE, "a\tb\nc", IOValueType::DOUBLE, true);
    EXPECT_EQ(io.name(), "abc");
    EXPECT_EQ(io.subType(), SystemViewIOSubType::UNKNOWN);
    EXPECT_TRUE(io.isImplicit());
    EXPECT_FALSE(io.isMuted());
    EXPECT_FALSE(io.io());
    QSignalSpy name(&io, &SystemViewBaseIO::nameChanged);
    QSignalSpy valueType(&io, &SystemViewBaseIO::valueTypeChanged);
    QSignalSpy resolved(&io, &SystemViewBaseIO::resolvedValueTypeChanged);
    // Cleaning happens before the comparison: without the carriage return and the vertical tab
    // this is "abc" again, so no change is announced.
    io.setname("a\r\vbc");
    EXPECT_EQ(name.count(), 0); // cleans to the same name
    io.setname("d");
    EXPECT_EQ(name.count(), 1);
    // This changes the value type and the resolved type, one signal each; the repeat does nothing.
    // The call with false then changes both to BOOL but leaves out the resolved signal, hence
    // counts of 2 and 1 although resolvedValueType already returns BOOL.
    io.setvalueType(IOValueType::STRING);
    io.setvalueType(IOValueType::STRING);
    io._setvalueType(IOValueType::BOOL, false);
    EXPECT_EQ(valueType.count(), 2);
    EXPECT_EQ(resolved.count(), 1);
    EXPECT_EQ(io.resolvedValueType(), IOValueType::BOOL);
    EXPECT_EQ(io.exportToJson(), QJsonObject({{"name", "d"}, {"type", "BOOL"}}));

    const QList<std::pair<IOType::Value, SystemViewIOSubType::Value>> kinds = {
        {IOType::INPUT, SystemViewIOSubType::INPUT}, {IOType::OUTPUT, SystemViewIOSubType::OUTPUT}};
    for (const auto& [type, subType] : kinds) {
        SystemViewIO port(type, "p", IOValueType::INTEGER, false);
        EXPECT_EQ(port.subType(), subType);
        EXPECT_EQ(port.isInput(), type == IOType::INPUT);
    }
    QSignalSpy running(&io, &SystemViewIO::isInRunningInstanceChanged);
    io.setisInRunningInstance(true);
    io.setisInRunningInstance(true);
    EXPECT_EQ(running.count(), 1);
}

TEST(SystemViewIO, BoundIOsFollowTheLibraryIO)
{
    // Allocated with new because the test deletes it while the view is still bound. The view does
    // not own it.
    auto* libraryIO = new IO(IOType::OUTPUT, "speed", IOValueType::DOUBLE);
    SystemViewIO io(libraryIO);
    EXPECT_EQ(io.name(), "speed");
    EXPECT_EQ(io.type(), IOType::OUTPUT);
    EXPECT_EQ(io.valueType(), IOValueType::DOUBLE);
    EXPECT_EQ(io.io(), libraryIO);

    QStringList log;
    // The signals take no arguments, so their pointers fit one common type. The trailing
    // underscore keeps the name apart from Qt's signals macro.
    const QList<std::pair<const char*, void (SystemViewIO::*)()>> signals_ = {
        {"name", &SystemViewIO::nameChanged},          {"type", &SystemViewIO::typeChanged},
        {"valueType", &SystemViewIO::valueTypeChanged}, {"resolved", &SystemViewIO::resolvedValueTypeChanged},
        {"muted", &SystemViewIO::isMutedChanged},
    };
    // label is copied through an initialiser because a C++17 lambda cannot capture a structured
    // binding by name.
    for (const auto& [label, signal] : signals_)
        QObject::connect(&io, signal, &io, [&log, label = label] { log.append(label); });

    libraryIO->setname("velocity");
    libraryIO->setvalueType(IOValueType::INTEGER);
    libraryIO->setisMuted(true);
    // Three setters give four entries: a new value type on the library IO also moves the resolved
    // type. The kind did not change, so "type" is absent.
    EXPECT_EQ(log, QStringList({"name", "valueType", "resolved", "muted"}));
    EXPECT_EQ(io.name(), "velocity");
    EXPECT_TRUE(io.isMuted());
    log.clear();

    // While bound, the name belongs to the library IO, so setting it on the view only logs a
    // warning.
    QTest::ignoreMessage(QtWarningMsg, "Can not set the name of a SystemViewIO attached to an IO");
    io.setname("other");
    EXPECT_EQ(io.name(), "velocity");
    io.write(QStringLiteral("8"));
    EXPECT_EQ(io.currentValue(), QVariant(8)); // converted to the library IO's value type

    // The library IO goes: the IO keeps its kind, with an empty name and no value type.
    delete libraryIO;
    // Losing the library IO announces all five properties in this order, "type" included, although
    // the kind keeps its value OUTPUT.
    EXPECT_EQ(log, QStringList({"name", "type", "valueType", "resolved", "muted"}));
    EXPECT_FALSE(io.io());
    EXPECT_EQ(io.name(), "");
    EXPECT_EQ(io.valueType(), IOValueType::UNKNOWN);
    EXPECT_EQ(io.type(), IOType::OUTPUT);
    EXPECT_FALSE(io.isMuted());

    // Re-binding and unbinding.
    IO input(IOType::INPUT, "in", IOValueType::BOOL);
    // Binding to another library IO takes over its kind, so an output becomes an input, and the
    // subtype follows.
    io.setio(&input);
    EXPECT_EQ(io.type(), IOType::INPUT);
    EXPECT_EQ(io.subType(), SystemViewIOSubType::INPUT);
    log.clear();
    // Binding the same IO again must not emit anything, or listeners would refresh for no reason.
    io.setio(&input);
    EXPECT_TRUE(log.isEmpty());
    io.setio(nullptr);
    EXPECT_EQ(log.size(), 5);
    // Once unbound, the IO holds its own name and accepts a new one. That single signal is added
    // to the five from unbinding, which makes 6.
    io.setname("kept");
    EXPECT_EQ(io.name(), "kept");
    EXPECT_EQ(io.type(), IOType::INPUT);
    EXPECT_EQ(log.size(), 6);
    // Checks that unbinding also cut the connection: a rename of the former library IO must not
    // reach the view.
    input.setname("no longer followed");
    EXPECT_EQ(log.size(), 6);
}

// Every instance of a class binds the same library IO: views go while it tells them of a change,
// and before or after the IO itself.
TEST(SystemViewIO, ViewsOfOneLibraryIOGoBeforeIt)
{
    auto* libraryIO = new IO(IOType::INPUT, "level", IOValueType::DOUBLE);
    auto* first = new SystemViewIO(libraryIO);
    auto* second = new SystemViewIO(libraryIO);
    auto* kept = new SystemViewIO(libraryIO);
    // Whichever of the two is told first deletes the other, which is then not told.
    int told = 0;
    // Each handler deletes the other view while the library IO is still notifying its views, so
    // the notification must cope with views vanishing midway. exchange clears the shared pointer
    // before the deletion, which keeps the later deletes from freeing the same view twice.
    QObject::connect(first, &SystemViewIO::nameChanged, first, [&] {
        ++told;
        delete std::exchange(second, nullptr);
    });
    QObject::connect(second, &SystemViewIO::nameChanged, second, [&] {
        ++told;
        delete std::exchange(first, nullptr);
    });
    QSignalSpy keptRenamed(kept, &SystemViewIO::nameChanged);
    libraryIO->setname("height");
    // One handler ran and the other view was gone before its turn. The third view must still have
    // been told, wherever it stands in the order.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(keptRenamed.count(), 1);
    EXPECT_EQ(kept->name(), "height");

    // One of the two pointers is already null, and deleting null does nothing.
    delete first;
    delete second;
    // Notifying again after two views have gone must reach only the one that is left.
    libraryIO->setisMuted(true);
    EXPECT_TRUE(kept->isMuted());
    delete libraryIO;
    EXPECT_FALSE(kept->io());
    EXPECT_EQ(kept->name(), "");
    delete kept;
}

TEST(SystemViewIO, WildcardsResolveThroughTheirLinks)
{
    // Until something resolves it, a wildcard reports its own value type as the resolved type.
    SystemViewWildcardIO io(IOType::INPUT, "any", IOValueType::WILDCARD_SINGLE_MAPPING);
    EXPECT_EQ(io.resolvedValueType(), IOValueType::WILDCARD_SINGLE_MAPPING);
    QSignalSpy resolved(&io, &SystemViewBaseIO::resolvedValueTypeChanged);
    QSignalSpy valueType(&io, &SystemViewBaseIO::valueTypeChanged);
    QSignalSpy resolve(&io, &SystemViewWildcardIO::resolveWildcard);

    io.setresolvedValueType(IOValueType::STRING);
    io.setresolvedValueType(IOValueType::STRING);
    EXPECT_EQ(resolved.count(), 1);
    // An already resolved wildcard keeps its STRING when its own value type changes, so only
    // valueTypeChanged is emitted.
    io.setvalueType(IOValueType::WILDCARD);
    EXPECT_EQ(valueType.count(), 1);
    EXPECT_EQ(resolved.count(), 1);
    EXPECT_EQ(io.resolvedValueType(), IOValueType::STRING);

    io.incrementLinksCountAsDestination();
    // With a link present, the reset only asks for a new resolution by emitting resolveWildcard;
    // the old type stays in the meantime.
    io.resetResolvedValueType();
    EXPECT_EQ(resolve.count(), 1);
    EXPECT_EQ(io.resolvedValueType(), IOValueType::STRING); // until the link answers
    io.decrementLinksCountAsDestination();
    // Without links nobody could answer, so no request is emitted and the type falls back at once
    // to the IO's own value type. This is the second resolved change after STRING.
    io.resetResolvedValueType();
    EXPECT_EQ(resolve.count(), 1);
    EXPECT_EQ(io.resolvedValueType(), IOValueType::WILDCARD);
    EXPECT_EQ(resolved.count(), 2);
}

// --- Services -----------------------------------------------------------------------------------

namespace {
// A class instance named name, of a class with no IOs.
struct ServiceFixture
{
    // systemClass has to be declared before instance, because members are initialised in
    // declaration order and the instance receives its address. Destruction runs in reverse, so the
    // class outlives the instance.
    ServiceFixture()
        : systemClass("plugin", "class-uuid")
        , instance(std::make_unique<SystemViewClassInstance>("instance-uuid", &systemClass))
    {
        instance->setname("Sensor");
    }
    Class systemClass;
    // Held by pointer so that a test can destroy the instance early, while the services that refer
    // to it are still alive.
    std::unique_ptr<SystemViewClassInstance> instance;
};
} // namespace

TEST(SystemViewService, InstanceServiceNameFollowsBothNames)
{
    ServiceFixture fixture;
    Service service("reset");
    // The last argument false means that the view service does not own the service, which lives on
    // the stack here.
    SystemViewService viewService(fixture.instance.get(), &service, false);
    EXPECT_EQ(viewService.instanceServiceName(), "Sensor.reset");
    EXPECT_EQ(viewService.name(), "reset");
    EXPECT_FALSE(viewService.isAgentService());
    EXPECT_EQ(viewService.toJson(), service.exportToJsonObject());

    QSignalSpy instanceName(&viewService, &SystemViewService::instanceServiceNameChanged);
    QSignalSpy name(&viewService, &SystemViewService::nameChanged);
    // Renaming the instance emits nameChanged as well as instanceServiceNameChanged, although
    // name() still returns "reset".
    fixture.instance->setname("Sensor_2");
    EXPECT_EQ(viewService.instanceServiceName(), "Sensor_2.reset");
    EXPECT_EQ(instanceName.count(), 1);
    EXPECT_EQ(name.count(), 1);

    service.setname("restart");
    EXPECT_EQ(viewService.instanceServiceName(), "Sensor_2.restart");
    EXPECT_EQ(name.count(), 2);

    QSignalSpy arguments(&viewService, &SystemViewService::argumentsCountChanged);
    // The argument is added to the library service, and the view service passes the new count on.
    ASSERT_TRUE(service.createArgument(IOValueType::INTEGER, "count", -1));
    EXPECT_EQ(viewService.argumentsCount(), 1);
    EXPECT_EQ(arguments.count(), 1);

    // The instance goes: the service keeps its last name.
    QSignalSpy instanceChanged(&viewService, &SystemViewService::classInstanceChanged);
    fixture.instance.reset();
    EXPECT_FALSE(viewService.classInstance());
    EXPECT_EQ(instanceChanged.count(), 1);
    EXPECT_EQ(viewService.instanceServiceName(), "Sensor_2.restart");
    // With the instance gone the combined name is frozen, so renaming the service no longer
    // changes it.
    service.setname("again");
    EXPECT_EQ(viewService.instanceServiceName(), "Sensor_2.restart");
}

TEST(SystemViewService, OwnershipOfAgentServices)
{
    ServiceFixture fixture;
    // QPointer turns null when its object is deleted, which makes the ownership visible without
    // touching freed memory.
    QPointer<Service> agentOnly = new Service("agentOnly");
    auto* viewService = new SystemViewService(fixture.instance.get(), agentOnly, true);
    EXPECT_TRUE(viewService->isAgentService());

    // Replacing an owned service deletes it at once.
    Service classService("classService");
    QSignalSpy agent(viewService, &SystemViewService::isAgentServiceChanged);
    // The second argument states the ownership of the new service, independently of the old one:
    // the owned service is deleted, and the stack-allocated one is taken over without ownership.
    viewService->changeService(&classService, false);
    EXPECT_TRUE(agentOnly.isNull());
    EXPECT_FALSE(viewService->isAgentService());
    EXPECT_EQ(agent.count(), 1);
    EXPECT_EQ(viewService->instanceServiceName(), "Sensor.classService");

    // A service that is not owned is left alone when replaced, and when the view service dies.
    QPointer<Service> other = new Service("other");
    viewService->changeService(other, true);
    // Reads the replaced service to show that it still exists. Deleting an object on the stack
    // would be undefined behaviour.
    EXPECT_EQ(classService.name(), "classService");
    delete viewService;
    EXPECT_TRUE(other.isNull()); // owned: deleted with the view service

    // A destroyed service leaves an empty view service behind.
    auto* shared = new Service("shared");
    SystemViewService survivor(fixture.instance.get(), shared, false);
    QSignalSpy serviceChanged(&survivor, &SystemViewService::serviceChanged);
    delete shared;
    EXPECT_FALSE(survivor.service());
    EXPECT_EQ(serviceChanged.count(), 1);
    EXPECT_EQ(survivor.name(), "");
    EXPECT_EQ(survivor.argumentsCount(), 0);
    EXPECT_TRUE(survivor.toJson().isEmpty());
    // name() is empty by now, but the combined name keeps the last service name, just as it does
    // when the instance goes.
    EXPECT_EQ(survivor.instanceServiceName(), "Sensor.shared");
}

TEST(SystemViewService, SortedAndSearched)
{
    // Locals are destroyed in reverse order, so the sorted model goes before the list, the list
    // before the services and instances, and the class last.
    Class systemClass("plugin", "class-uuid");
    std::vector<std::unique_ptr<SystemViewClassInstance>> instances;
    std::vector<std::unique_ptr<Service>> services;
    ZkCustomItemListModel<SystemViewService> list;
    for (const auto& [instanceName, serviceName] :
         QList<std::pair<QString, QString>>{{"b", "x"}, {"A", "y"}, {"a", "z"}, {"Café", "open"}}) {
        instances.push_back(std::make_unique<SystemViewClassInstance>(instanceName, &systemClass));
        instances.back()->setname(instanceName);
        services.push_back(std::make_unique<Service>(serviceName));
        list.appendRow(new SystemViewService(instances.back().get(), services.back().get(), false, &list));
    }
    SortFilterService sorted;
    sorted.setSourceModel(&list);
    // Reads the rows through the proxy model, so the result reflects both its order and its
    // filter.
    auto names = [&sorted] {
        QStringList result;
        for (int row = 0; row < sorted.rowCount(); ++row) {
            auto* service = qobject_cast<SystemViewService*>(sorted.get(row));
            result.append(service ? service->instanceServiceName() : QStringLiteral("?"));
        }
        return result;
    };
    QStringList all = names();
    ASSERT_EQ(all.size(), 4);
    // "Café" coming after "b" shows that case is ignored: by character code, uppercase C would
    // come before lowercase b.
    EXPECT_EQ(all.at(3), "Café.open");
    EXPECT_EQ(all.at(2), "b.x");
    // "A" and "a" differ only in case, so the test accepts either order for these two.
    EXPECT_TRUE((all.mid(0, 2) == QStringList{"A.y", "a.z"}) || (all.mid(0, 2) == QStringList{"a.z", "A.y"}));

    // A search matches the instance service name with accents removed, every token.
    sorted.setsearchPattern("cafe op");
    EXPECT_EQ(names(), QStringList({"Café.open"}));
    // Matches "A.y" and "a.z" regardless of case. "Cafe.open" has an e before its dot and drops
    // out.
    sorted.setsearchPattern("a.");
    EXPECT_EQ(names().size(), 2);

    // The hooks directly: rows that are not services pass only without a pattern, and sort by row.
    QObject notAService;
    EXPECT_FALSE(sorted.filterAccepts(&notAService, 0));
    // Neither side can be compared by name when one is not a service, so the row numbers decide: 0
    // is less than 1 here, and the swapped call below gives false.
    EXPECT_TRUE(sorted.isLessThan(&notAService, 0, list.toList().first(), 1));
    EXPECT_FALSE(sorted.isLessThan(list.toList().first(), 1, &notAService, 0));
    sorted.setsearchPattern("");
    EXPECT_TRUE(sorted.filterAccepts(&notAService, 0));

    // After the instance goes, the service still sorts by its last name.
    instances.front().reset();
    // Forces filtering and sorting to run again, now with a service whose instance "b" is gone.
    // The empty pattern lets all four rows through.
    sorted.invalidate();
    EXPECT_EQ(names().size(), 4);
}
