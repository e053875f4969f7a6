// The observer on a real network: the clock agent's "randomCoordinates" output (a protobuf "gps"
// message with its detailed type) reaches the editor's agent on the loopback device of a private
// network namespace, through the agent's instance in the view and a link to an observer, which
// decodes it from the linked detailed type.
#include <QRegularExpression>

#include <cstring>
#include <map>
#include <optional>

#include "Observer/observer_plugin.h"
#include "Observer/observercontroller.h"
#include "document/system/detailedtype.h"
#include "document/system/systemviewclassinstance.h"
#include "network_test_support.h"
#include "toolplugins_support.h"

#ifdef OMBTIME_PATH

using ArbeloFrameworkTest::waitUntil;

namespace {

// A "gps" message read field by field from the wire format (tag 1, 2, 3: 64-bit doubles); no
// value for any other content.
std::optional<std::map<QString, double>> readGps(const QByteArray& bytes)
{
    static const char* const names[] = {"latitude", "longitude", "altitude"};
    std::map<QString, double> fields;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int tag = static_cast<unsigned char>(bytes.at(at++));
        const int field = tag >> 3;
        if ((tag & 7) != 1 || field < 1 || field > 3 || bytes.size() - at < 8)
            return std::nullopt;
        quint64 bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | static_cast<unsigned char>(bytes.at(at + i));
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        fields[QString::fromLatin1(names[field - 1])] = value;
        at += 8;
    }
    return fields;
}

// The "name: number" lines of a decoded message.
std::map<QString, double> decodedFields(const QString& text)
{
    std::map<QString, double> fields;
    static const QRegularExpression line(QStringLiteral("^(\\w+): ([-+0-9.eE]+)$"), QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        fields[found.captured(1)] = found.captured(2).toDouble();
    }
    return fields;
}

// The editor's agent and the clock agent in a network namespace of this suite, left at its end
// (the other suites of the program keep the machine's network).
class ObserverOnNetwork : public NetworkTest::OwnNetworkEditorTest
{
protected:
    void SetUp() override
    {
        LoopbackEditorTest::SetUp();
        handler = SystemDocumentHandler::instance();
        handler->clearCurrentDocument();
        document = handler->createEmptySystemDocument();
        handler->setdocument(document);
        view = document->currentSystemView();
        connectEditor();
    }
    void TearDown() override
    {
        clock.stop();
        LoopbackEditorTest::TearDown();
        handler->clearCurrentDocument();
    }

    SystemDocumentHandler* handler = nullptr;
    SystemDocument* document = nullptr;
    SystemView* view = nullptr;
    ruvidevi_test::ChildProcess clock;
};

} // namespace

TEST_F(ObserverOnNetwork, DecodesTheClockAgentsGpsMessages)
{
    clock.start(OMBTIME_PATH, {"--name", "clock", "--device", "lo", "--port", std::to_string(s_port)});

    // The editor shows the running agent with its output, of its detailed type.
    SystemViewClassInstance* agent = nullptr;
    SystemViewBaseIO* output = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        agent = view->getAgentByName(QStringLiteral("clock"));
        output = agent ? agent->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("randomCoordinates"), false) : nullptr;
        return output != nullptr;
    }, 15000)) << "the clock agent was not seen";
    EXPECT_EQ(output->valueType(), IOValueType::DATA);

    ObserverPlugin* plugin = nullptr;
    for (QObject* object : QPluginLoader::staticInstances())
        if (auto* found = qobject_cast<ObserverPlugin*>(object))
            plugin = found;
    ASSERT_TRUE(plugin);
    auto* instance = qobject_cast<SystemViewToolInstance*>(view->createInstanceFromToolPlugin(plugin, QString(), true, {}));
    ASSERT_TRUE(instance);
    view->addInstance(instance);
    auto* observer = qobject_cast<ObserverController*>(instance->controller());
    ASSERT_TRUE(observer);

    // Each value: the bytes that came and the text the observer shows for them.
    struct Received
    {
        QByteArray bytes;
        QString text;
    };
    QList<Received> received;
    QObject::connect(observer, &ObserverController::valueReceived, observer, [&] {
        received.append({observer->input()->currentValue().toByteArray(), observer->currentValue()->value().toString()});
    });
    ASSERT_TRUE(view->createLink(agent, output, instance, observer->input()));

    // The decoder comes from the linked output's detailed type.
    EXPECT_EQ(observer->valueType(), IOValueType::DATA);
    ASSERT_NE(observer->observedIo(), nullptr);
    ASSERT_NE(observer->observedIo()->detailedType(), nullptr);
    EXPECT_EQ(observer->observedIo()->detailedType()->category(), DetailedTypeCategory::PROTOBUF);
    EXPECT_EQ(observer->currentValue()->selectedDataDecoderType(), DataDecoderType::PROTOBUF);
    EXPECT_EQ(observer->selectedProtobufMessageType(), QStringLiteral("gps"));

    // The clock writes one message a second: three of them, each decoded field equal to what the
    // bytes hold (the clock draws latitude and longitude in [0, 360), altitude in [0, 10000)).
    ASSERT_TRUE(waitUntil([&] { return received.size() >= 3; }, 15000)) << received.size() << " values";
    for (const Received& value : std::as_const(received)) {
        SCOPED_TRACE(value.text.toStdString());
        const std::optional<std::map<QString, double>> sent = readGps(value.bytes);
        ASSERT_TRUE(sent) << value.bytes.toHex().toStdString();
        EXPECT_EQ(sent->size(), 3u);
        EXPECT_LE(value.bytes.size(), 27);
        EXPECT_FALSE(value.text.contains(QStringLiteral("failed"))) << value.text.toStdString();
        EXPECT_EQ(decodedFields(value.text), *sent);
        for (const auto& [name, number] : *sent) {
            EXPECT_GE(number, 0.0) << name.toStdString();
            EXPECT_LT(number, name == QStringLiteral("altitude") ? 10000.0 : 360.0) << name.toStdString();
        }
    }
    EXPECT_EQ(observer->history().size(), received.size());
    EXPECT_EQ(observer->currentValue()->tooltipPrefix(), QStringLiteral("%1 bytes").arg(received.last().bytes.size()));

    // The agent gone, the observer keeps the last value.
    clock.stop();
    const QString last = observer->currentValue()->value().toString();
    ASSERT_TRUE(waitUntil([&] { return !agent->agentIsRunning(); }, 15000));
    EXPECT_EQ(observer->currentValue()->value().toString(), last);
}

#endif
