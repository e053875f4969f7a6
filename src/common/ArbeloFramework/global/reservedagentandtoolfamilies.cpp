/*
 * Holds the reserved identifiers of tools, agents, classes and extensions, and translates between
 * their older and current forms. The conversion functions look a family up among these constants,
 * and the predicates compare an instance, a class name or a JSON definition with them.
 * ReservedExtensions hands the extension identifiers to QML through one shared object. The values
 * are matched as text, so changing one breaks the match with whatever already carries it.
 */
#include "global/reservedagentandtoolfamilies.h"

#include <QHash>
#include <QJSEngine>
#include <QVariant>

#include "document/system/systemviewtoolinstance.h"

// The parts of the composed class names are literals, so that a composed name never depends on
// the order in which the sources of the library are initialised.
#define RESERVED_NETWORK_PACKAGE "ruvidevi::network"
#define RESERVED_DATA_PACKAGE "ruvidevi::data"
#define RESERVED_SUB_PACKAGE_SEPARATOR "::"
#define RESERVED_OMB_CLASS_NAME "Omb"
#define RESERVED_OMBSCRIPT_CLASS_NAME "OmbScript"
#define RESERVED_RECORDER_CLASS_NAME "Recorder"

using R = ReservedAgentAndToolFamilies;

const QString R::RUVIDEVI_PACKAGE = QStringLiteral("ruvidevi");
const QString R::RUVIDEVI_DATA_PACKAGE = QStringLiteral(RESERVED_DATA_PACKAGE);
const QString R::RUVIDEVI_NETWORK_PACKAGE = QStringLiteral(RESERVED_NETWORK_PACKAGE);

// Current tool families, written in lower case. The tool predicates compare with them, and
// convertLegacyToolFamily returns them.
const QString R::CONTAINER = QStringLiteral("com.ruvidevi.arbelo.tool.container");
const QString R::OBSERVER = QStringLiteral("com.ruvidevi.arbelo.tool.observer");
const QString R::WRITER = QStringLiteral("com.ruvidevi.arbelo.tool.writer");
const QString R::OMBSCRIPT = QStringLiteral("com.ruvidevi.arbelo.tool.ombscript");
const QString R::SERVICECALLER = QStringLiteral("com.ruvidevi.arbelo.tool.servicecaller");
const QString R::SERVICEOBSERVER = QStringLiteral("com.ruvidevi.arbelo.tool.serviceobserver");
const QString R::MOTION = QStringLiteral("com.ruvidevi.arbelo.tool.motion");
const QString R::SPLITTER = QStringLiteral("com.ruvidevi.arbelo.tool.splitter");
const QString R::TEXT = QStringLiteral("com.ruvidevi.arbelo.tool.text");
const QString R::IMAGE = QStringLiteral("com.ruvidevi.arbelo.tool.image");
const QString R::VIDEO = QStringLiteral("com.ruvidevi.arbelo.tool.video");
const QString R::BRANCH = QStringLiteral("com.ruvidevi.arbelo.tool.branch");
const QString R::COUNTER = QStringLiteral("com.ruvidevi.arbelo.tool.counter");
const QString R::SYNCHRO = QStringLiteral("com.ruvidevi.arbelo.tool.synchro");
const QString R::TIMER = QStringLiteral("com.ruvidevi.arbelo.tool.timer");
const QString R::START_SIMU = QStringLiteral("com.ruvidevi.arbelo.tool.startsimu");
const QString R::END_SIMU = QStringLiteral("com.ruvidevi.arbelo.tool.endsimu");
const QString R::EVENT = QStringLiteral("com.ruvidevi.arbelo.tool.event");
const QString R::SNIPPET = QStringLiteral("com.ruvidevi.arbelo.tool.snippet");
// Former family of SPEAKER, kept so that retroCompatibility can recognise it.
const QString R::LISTEN_OLD = QStringLiteral("com.ruvidevi.arbelo.tool.listen");
const QString R::SPEAKER = QStringLiteral("com.ruvidevi.arbelo.tool.speaker");
// Former family of MICROPHONE, handled in the same way.
const QString R::TALK_OLD = QStringLiteral("com.ruvidevi.arbelo.tool.talk");
const QString R::MICROPHONE = QStringLiteral("com.ruvidevi.arbelo.tool.microphone");

// Agent families, written as 32 hexadecimal digits in upper case without dashes.
// isMockAgentDefinition compares them exactly, convertInternalAgentFamily without regard to case.
const QString R::FILE = QStringLiteral("3B9737621A4311EEBE560242AC120002");
const QString R::FILES = QStringLiteral("A51C194A174211EEBE560242AC120002");
const QString R::FMU = QStringLiteral("E77885C3F1C34E99B87B675EFCD68F92");
const QString R::OMB = QStringLiteral("27D9171748894A4C90D3573FD8289CF1");
const QString R::KAFKA = QStringLiteral("D09737E3E86E43479E776F3E95053DF6");
const QString R::MQTT = QStringLiteral("F0C59DD9F2BA441AAD5FEF57B3F433F3");
const QString R::PROXY = QStringLiteral("CA2FFA9FAABE4781A21E590FABEABC67");
const QString R::PROXY_MOCK_AGENT = QStringLiteral("582E79F9B5B44C8EADBDEE6E613CC5AC");
const QString R::RECORDER = QStringLiteral("406089B492A3467DBB36C2A68D59F95A");
const QString R::RECORDER_MOCK_AGENT = QStringLiteral("7E549E580E1D4D77802CD2831845C568");
const QString R::TOPIC = QStringLiteral("26C89D1194D74597B24863688E7C2FFE");
const QString R::ZENOH = QStringLiteral("8AF36CBBBBE2449194063ECC0E663ABC");

// Identifiers of the classes that stand for agent families; convertInternalAgentFamily leads from
// a family to its class.
const QString R::FMU_CLASS_UUID = QStringLiteral("C8215E58D8634D74A6C7DCCFFA962277");
// The same value as the family OMB, so converting that family gives back the same digits. The
// other families converted there have a class identifier of their own.
const QString R::OMB_CLASS_UUID = QStringLiteral("27D9171748894A4C90D3573FD8289CF1");
const QString R::KAFKA_CLASS_UUID = QStringLiteral("535A36B9A4F34B7DAD5794516889EB7A");
const QString R::MQTT_CLASS_UUID = QStringLiteral("D42A966E11324A978755ED8E9BD26B9F");
const QString R::PROXY_CLASS_UUID = QStringLiteral("48879EBE0FBC48D8B429F11510954D9B");
const QString R::RECORDER_CLASS_UUID = QStringLiteral("55190A8257C647DEB74CBAD744F8DDA6");
const QString R::TOPIC_CLASS_UUID = QStringLiteral("B951FAA1B387484F8D72BE2AE8762F13");
const QString R::ZENOH_CLASS_UUID = QStringLiteral("6A73ECC974ED4C738B7902706F278035");

const QString R::OMB_CLASS_NAME = QStringLiteral(RESERVED_OMB_CLASS_NAME);
// Adjacent literals are joined by the compiler, which gives "ruvidevi::network::Omb" here.
const QString R::OMB_FQN =
    QStringLiteral(RESERVED_NETWORK_PACKAGE RESERVED_SUB_PACKAGE_SEPARATOR RESERVED_OMB_CLASS_NAME);
const QString R::OMBSCRIPT_CLASS_NAME = QStringLiteral(RESERVED_OMBSCRIPT_CLASS_NAME);
const QString R::OMBSCRIPT_FQN =
    QStringLiteral(RESERVED_NETWORK_PACKAGE RESERVED_SUB_PACKAGE_SEPARATOR RESERVED_OMBSCRIPT_CLASS_NAME);
const QString R::RECORDER_CLASS_NAME = QStringLiteral(RESERVED_RECORDER_CLASS_NAME);
const QString R::RECORDER_FQN =
    QStringLiteral(RESERVED_DATA_PACKAGE RESERVED_SUB_PACKAGE_SEPARATOR RESERVED_RECORDER_CLASS_NAME);
// Full names that filterAcceptsAgent turns away. The recorder's name is not among them, so it is
// accepted.
const QStringList R::AGENTS_TO_FILTER = {
    QStringLiteral(RESERVED_NETWORK_PACKAGE RESERVED_SUB_PACKAGE_SEPARATOR RESERVED_OMB_CLASS_NAME),
    QStringLiteral(RESERVED_NETWORK_PACKAGE RESERVED_SUB_PACKAGE_SEPARATOR RESERVED_OMBSCRIPT_CLASS_NAME),
};

// Tool families of the older platform, in mixed notations: dashed, plain hexadecimal and dotted.
// They serve as keys in convertLegacyToolFamily.
const QString R::OMBPLATFORM_OBSERVER = QStringLiteral("7fc274c8-b06e-429b-9d09-d14878381016");
const QString R::OMBPLATFORM_WRITER = QStringLiteral("fbba66d6-8d60-4694-b5fa-63b6f3f51e63");
const QString R::OMBPLATFORM_SERVICECALLER = QStringLiteral("7fc274c8-b06e-548p-9d09-d14878381016");
const QString R::OMBPLATFORM_SERVICEOBSERVER = QStringLiteral("7fc274c8-b06e-548p-9d09-d147878381016");
const QString R::OMBPLATFORM_MOTION = QStringLiteral("b8478876516341d7b3ea9ba82553ef8a");
const QString R::OMBPLATFORM_SPLITTER = QStringLiteral("6669ba8f25d94aec8ec6b8760c2da8d4");
// Equal to the current IMAGE, so the conversion returns this family unchanged; the same goes for
// the video family below.
const QString R::OMBPLATFORM_IMAGE = QStringLiteral("com.ruvidevi.arbelo.tool.image");
const QString R::OMBPLATFORM_BRANCH = QStringLiteral("io.ruvidevi.tool.branch");
const QString R::OMBPLATFORM_COUNTER = QStringLiteral("io.ruvidevi.tool.counter");
const QString R::OMBPLATFORM_SYNCHRO = QStringLiteral("io.ruvidevi.tool.synchro");
const QString R::OMBPLATFORM_TASK = QStringLiteral("com.ruvidevi.arbelo.tool.task");
const QString R::OMBPLATFORM_TIMER = QStringLiteral("io.ruvidevi.tool.timer");
const QString R::OMBPLATFORM_EVENT = QStringLiteral("57643f91d7b74856a2307691e9901a95");
const QString R::OMBPLATFORM_SNIPPET = QStringLiteral("03e9fdca855542faac2ffbf418ce2aa6");
const QString R::OMBPLATFORM_EAR = QStringLiteral("com.ruvidevi.arbelo.tool.ear");
// Equal to LISTEN_OLD, as the next one equals TALK_OLD, so both conversion functions lead them to
// SPEAKER and MICROPHONE.
const QString R::OMBPLATFORM_LISTEN = QStringLiteral("com.ruvidevi.arbelo.tool.listen");
const QString R::OMBPLATFORM_TALK = QStringLiteral("com.ruvidevi.arbelo.tool.talk");
const QString R::OMBPLATFORM_VIDEO = QStringLiteral("com.ruvidevi.arbelo.tool.video");

const QString ReservedClassType::OMB_CLASS = QStringLiteral("ruvidevi_class");
const QString ReservedClassType::SAMPLE_CLASS = QStringLiteral("sample_class");
const QString ReservedRequirementType::OMB_REQUIREMENT = QStringLiteral("ruvidevi_requirement");

// Extension identifiers. The constructor of ReservedExtensions reads some of them, so they must be
// initialised before instance() is first called.
const QString ReservedExtensions::ASSESSMENT = QStringLiteral("com.ruvidevi.arbelo.extension.assessment");
const QString ReservedExtensions::CHANNELS = QStringLiteral("com.ruvidevi.arbelo.extension.channels");
const QString ReservedExtensions::CODE_GENERATION = QStringLiteral("com.ruvidevi.arbelo.extension.codegeneration");
const QString ReservedExtensions::EVENTS_AND_TIMELINE = QStringLiteral("com.ruvidevi.arbelo.extension.eventstimeline");
const QString ReservedExtensions::CONFLICTS = QStringLiteral("com.ruvidevi.arbelo.extension.conflicts");
const QString ReservedExtensions::RECORD_AND_REPLAY = QStringLiteral("com.ruvidevi.arbelo.extension.recorder");
const QString ReservedExtensions::LIBRARY = QStringLiteral("com.ruvidevi.arbelo.extension.library");
const QString ReservedExtensions::LIBRARY_CLASSES = QStringLiteral("com.ruvidevi.arbelo.library.classes");
const QString ReservedExtensions::LIBRARY_REQUIREMENTS = QStringLiteral("com.ruvidevi.arbelo.library.requirements");
const QString ReservedExtensions::LIBRARY_SCRIPTS = QStringLiteral("com.ruvidevi.arbelo.library.scripts");
const QString ReservedExtensions::LIBRARY_SNIPPETS = QStringLiteral("com.ruvidevi.arbelo.library.snippets");

// Renames the two former families and returns anything else as it came, the empty string included.
// The comparison is exact. Contrast convertLegacyToolFamily, which ignores case and answers an
// unknown family with an empty string.
QString R::retroCompatibility(const QString& family)
{
    if (family == TALK_OLD)
        return MICROPHONE;
    if (family == LISTEN_OLD)
        return SPEAKER;
    return family;
}

// The cast gives null both for a null instance and for one that is not a tool, so either answers
// false. The tool's identifier must equal the family exactly, including case.
bool R::_isToolInstanceOf(const SystemViewBaseInstance* instance, const QString& toolUuid)
{
    const auto* tool = qobject_cast<const SystemViewToolInstance*>(instance);
    return tool != nullptr && tool->toolUuid() == toolUuid;
}

// Like the two predicates after it, may be called with null or with an instance of any kind.
bool R::isBranch(const SystemViewBaseInstance* instance)
{
    return _isToolInstanceOf(instance, BRANCH);
}

bool R::isSynchro(const SystemViewBaseInstance* instance)
{
    return _isToolInstanceOf(instance, SYNCHRO);
}

bool R::isSplitter(const SystemViewBaseInstance* instance)
{
    return _isToolInstanceOf(instance, SPLITTER);
}

// Package "ruvidevi::network" with class "Omb" is refused, and so is an empty package with class
// "ruvidevi::network::Omb". An empty package with class "Omb" is accepted, as the short name is
// not in the list.
bool R::filterAcceptsAgent(const QString& packageValue, const QString& classValue)
{
    // Without a package the separator is left out too; otherwise a full name given as the class
    // would start with "::" and match nothing.
    const QString fullyQualifiedName =
        packageValue.isEmpty() ? classValue : packageValue + QStringLiteral(RESERVED_SUB_PACKAGE_SEPARATOR) + classValue;
    return !AGENTS_TO_FILTER.contains(fullyQualifiedName);
}

bool R::isMockAgentDefinition(const QJsonObject& definition)
{
    if (definition.isEmpty())
        return false;
    // A missing or non-text "family" gives an empty string, which equals neither mock family.
    const QString family = definition.value(QStringLiteral("family")).toString();
    return family == RECORDER_MOCK_AGENT || family == PROXY_MOCK_AGENT;
}

// Ignores the case of its input: "03E9FDCA855542FAAC2FFBF418CE2AA6" is lowered, found as the
// snippet key and gives "com.ruvidevi.arbelo.tool.snippet". Several old families may lead to one
// new one, as ear and listen both do to SPEAKER.
QString R::convertLegacyToolFamily(const QString& legacyFamily)
{
    if (legacyFamily.isEmpty())
        return {};
    // Built at the first call and then kept. It copies the constants above, so that call must not
    // come from the static initialisation of another source, where they may still be empty. Keys
    // are lowered here because the lookup lowers its input; a key added without toLower() would be
    // missed if it held capitals.
    static const QHash<QString, QString> conversions = {
        {OMBPLATFORM_OBSERVER.toLower(), OBSERVER},
        {OMBPLATFORM_WRITER.toLower(), WRITER},
        {OMBPLATFORM_SERVICECALLER.toLower(), SERVICECALLER},
        {OMBPLATFORM_SERVICEOBSERVER.toLower(), SERVICEOBSERVER},
        {OMBPLATFORM_MOTION.toLower(), MOTION},
        {OMBPLATFORM_IMAGE.toLower(), IMAGE},
        {OMBPLATFORM_BRANCH.toLower(), BRANCH},
        {OMBPLATFORM_COUNTER.toLower(), COUNTER},
        {OMBPLATFORM_SYNCHRO.toLower(), SYNCHRO},
        {OMBPLATFORM_TIMER.toLower(), TIMER},
        {OMBPLATFORM_EVENT.toLower(), EVENT},
        {OMBPLATFORM_SNIPPET.toLower(), SNIPPET},
        {OMBPLATFORM_EAR.toLower(), SPEAKER},
        {OMBPLATFORM_LISTEN.toLower(), SPEAKER},
        {OMBPLATFORM_TALK.toLower(), MICROPHONE},
        {OMBPLATFORM_VIDEO.toLower(), VIDEO},
    };
    // A family that is not in the table gives an empty string, so the caller can tell it from a
    // converted one.
    return conversions.value(legacyFamily.toLower()).toLower();
}

// Gives the class identifier of a reserved agent family, in upper case as declared, whatever the
// case of the input. An empty result means that the family is not in the table.
QString R::convertInternalAgentFamily(const QString& family)
{
    if (family.isEmpty())
        return {};
    // The table holds pointers, so making it at each call copies no strings and reads the
    // constants as they are at that moment.
    const std::pair<const QString*, const QString*> conversions[] = {
        {&OMB, &OMB_CLASS_UUID},     {&KAFKA, &KAFKA_CLASS_UUID}, {&MQTT, &MQTT_CLASS_UUID},
        {&PROXY, &PROXY_CLASS_UUID}, {&RECORDER, &RECORDER_CLASS_UUID}, {&TOPIC, &TOPIC_CLASS_UUID},
    };
    for (const auto& [reservedFamily, classUuid] : conversions) {
        if (family.compare(*reservedFamily, Qt::CaseInsensitive) == 0)
            return *classUuid;
    }
    return {};
}

// Takes its values from the constants above, which is why the object is made on demand by
// instance() and not as another global.
ReservedExtensions::ReservedExtensions(QObject* parent)
    : QObject(parent)
    , _channels(CHANNELS)
    , _codeGeneration(CODE_GENERATION)
    , _library(LIBRARY)
    , _eventsTimeline(EVENTS_AND_TIMELINE)
    , _conflicts(CONFLICTS)
{
    // The object is a static without a parent. Left to the default, a QML engine could take
    // ownership and delete it, although it was never allocated with new and other engines may
    // still use it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ReservedExtensions* ReservedExtensions::instance()
{
    // Made at the first call, by one thread only even if several ask together, and destroyed at
    // program exit.
    static ReservedExtensions s_instance;
    return &s_instance;
}

// Each engine gets the same object, so the arguments are not needed. QML expects a singleton to
// live on its engine's thread, so the first call to instance() should come from there.
ReservedExtensions* ReservedExtensions::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}
