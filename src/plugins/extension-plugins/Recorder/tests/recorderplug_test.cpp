// The record-and-replay plug-in: its file and saved data, the reply checks, records and replay
// state, options written into command lines, the CSV blocks of imports, and the real recorder agent
// started through a recorder instance on the loopback device of the test's own network namespace,
// with probe agents beside it; the window, under a private X server, driven by mouse and keyboard.
#include <signal.h>
#include <sys/types.h>

#include <QRegularExpression>
#include <QBuffer>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPluginLoader>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QMimeData>
#include <QDropEvent>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <thread>

#include "ZkQuickTestSupport.h"
#include "arbeloframework_test_support.h"
#include "cql_peer_process.h"
#include "document/system/class.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/library.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/agentsecrets.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "network_test_support.h"
#include "plugins/abstractarbelomoduleplugin.h"
#include "plugins/arbelomoduleplugin.h"
#include "plugins/arbelomodulewindows.h"
#include "window/ui_window_test_support.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "recorder.h"
#include "recordercore.h"
#include "recorderinstance.h"
#include "recordermodule.h"
#include "recorderrecord.h"
#include "recorderreplies.h"
#include "recorder_test_support.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/undoredo.h"

using ArbeloFrameworkTest::waitUntil;

namespace {

QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

QStringList messages(const QList<JsonDocumentError>& errors)
{
    QStringList list;
    for (const JsonDocumentError& error : errors)
        list << error.message();
    return list;
}

} // namespace

TEST(RecorderPlugin, FileMetadataAndSavedDataFollowTheDocument)
{
    QPluginLoader loader(QStringLiteral(RECORDERPLUG_FILE));
    const QJsonObject metaData = loader.metaData();
    EXPECT_EQ(metaData.value("IID").toString(), QStringLiteral("io.tessmark.ArbeloModulePluginInterface/1.0"));
    EXPECT_EQ(metaData.value("className").toString(), QStringLiteral("RecorderPlugin"));
    const QJsonObject own = metaData.value("MetaData").toObject();
    EXPECT_EQ(own.value("name").toString(), QStringLiteral("Recorder"));
    EXPECT_EQ(own.value("version").toString(), QStringLiteral("0.0.0"));
    EXPECT_EQ(own.value("description").toString(), QStringLiteral("Record and replay agents' data flow"));

    auto* plugin = qobject_cast<AbstractArbeloModulePlugin*>(loader.instance());
    ASSERT_TRUE(plugin) << loader.errorString().toStdString();
    EXPECT_EQ(plugin->uuid(), ReservedExtensions::RECORD_AND_REPLAY);
    EXPECT_EQ(plugin->jsonTag(), QStringLiteral("recordAndReplay"));
    EXPECT_EQ(plugin->name(), QStringLiteral("Record & Replay"));
    EXPECT_EQ(plugin->modulesMenuLabel(), QStringLiteral("Record & Replay"));
    EXPECT_EQ(plugin->property("qmlItemUrl").toUrl(), QUrl("qrc:/qml/RecordAndReplay/main.qml"));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/qml/RecordAndReplay/main.qml")));

    // Saved sections, read as the document reads them.
    const struct {
        const char* section;
        QStringList errors;
        const char* exported; // after loading into an empty store
    } cases[] = {
        {"{}", {}, "{}"},
        {R"({"filters": "text", "file_path": {"u1": "/a.csv"}})",
         {"Failed to load recorders filters. The value of field filters must be an object"},
         R"({"file_path": {"u1": "/a.csv"}})"},
        {R"({"filters": {"": "x", "u2": 3, "u3": "", "u4": "keep"}})",
         {"Failed to load recorder filters. A key is empty",
          "Failed to load filters for recorder instance u2. The value is not a string"},
         R"({"filters": {"u4": "keep"}})"},
        {R"({"file_path": [1], "filters": {"u5": true}})",
         {"Failed to load filters for recorder instance u5. The value is not a string",
          "Failed to load recorders file path. The value of field file_path must be an object"},
         "{}"},
    };
    for (const auto& c : cases) {
        plugin->onSystemDocumentCleared();
        QList<JsonDocumentError> errors;
        plugin->loadFromJson(json(c.section), errors);
        EXPECT_EQ(messages(errors), c.errors) << c.section;
        EXPECT_EQ(plugin->exportToJson(), json(c.exported)) << c.section;
    }
    // Two documents loaded one after the other add up; clearing the document forgets them.
    QList<JsonDocumentError> errors;
    plugin->onSystemDocumentCleared();
    plugin->loadFromJson(json(R"({"filters": {"a": "f1"}})"), errors);
    plugin->loadFromJson(json(R"({"file_path": {"b": "/b.csv"}})"), errors);
    EXPECT_EQ(plugin->exportToJson(), json(R"({"filters": {"a": "f1"}, "file_path": {"b": "/b.csv"}})"));
    plugin->onSystemDocumentCleared();
    EXPECT_TRUE(plugin->exportToJson().isEmpty());
    EXPECT_TRUE(errors.isEmpty());

    RecorderModuleData* data = RecorderModuleData::instance();
    data->clear();
    data->updateFilters(QStringLiteral("k"), QStringLiteral("rules"));
    EXPECT_EQ(data->getFilters(QStringLiteral("k")), QStringLiteral("rules"));
    data->updateFilters(QStringLiteral("k"), QString());
    data->updateFilters(QString(), QStringLiteral("refused"));
    EXPECT_TRUE(data->exportToJson().isEmpty());
    EXPECT_TRUE(data->getFilePath(QString()).isEmpty());
}

TEST(RecorderPlugin, TimesAndFileNames)
{
    RecorderUtils* utils = RecorderUtils::instance();
    const struct {
        double duration;
        RecorderTimeFormat::Value format;
        const char* text;
    } times[] = {
        {3723.25, RecorderTimeFormat::HH_MM_SS_ZZZ, "01:02:03.250"},
        {3723.25, RecorderTimeFormat::HH_MM_SS_WITH_SPACES, "01 : 02 : 03"},
        {86399.9994, RecorderTimeFormat::HH_MM_SS_WITH_SPACES, "23 : 59 : 59"},
        {86400, RecorderTimeFormat::HH_MM_SS_WITH_SPACES, "24 : 00 : 00"},
        {90061.5, RecorderTimeFormat::HH_MM_SS_ZZZ, "25:01:01.500"},
        {-2, RecorderTimeFormat::HH_MM_SS_ZZZ, "00:00:00.000"},
        {5, static_cast<RecorderTimeFormat::Value>(7), ""},
    };
    for (const auto& t : times)
        EXPECT_EQ(utils->prettyPrintTime(t.duration, t.format), QString::fromUtf8(t.text)) << t.duration;
    const struct {
        const char* name;
        const char* file;
    } names[] = {
        {"  rec 12/05/26 - 10:11:12 ", "rec 12_05_26 - 10_11_12"},
        {"a\\b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"plain", "plain"},
        {"  a/b:c?  ", "a_b_c_"},
    };
    for (const auto& n : names)
        EXPECT_EQ(utils->validFileName(QString::fromUtf8(n.name)), QString::fromUtf8(n.file)) << n.name;
    // Exports go to the documents folder until one is saved elsewhere.
    EXPECT_EQ(utils->downloadFilePath(QStringLiteral("my record")),
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath("my record"));
    QTemporaryDir folder;
    QSignalSpy moved(utils, &RecorderUtils::downloadDirectoryChanged);
    utils->updateDownloadDirectoryFromFilePath(folder.filePath("x.csv"));
    utils->updateDownloadDirectoryFromFilePath(folder.filePath("y.csv"));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(utils->downloadFilePath("a:b"), QDir(folder.path()).filePath("a_b"));
    EXPECT_EQ(RecorderTimeFormat::allValues(),
              QList<RecorderTimeFormat::Value>({RecorderTimeFormat::HH_MM_SS_WITH_SPACES, RecorderTimeFormat::HH_MM_SS_ZZZ}));
}

// The plug-in's QML module as its window meets it: the two singletons (kept by the plug-in, not by
// an engine), the records' sorted list made by QML, and the classes QML may only be handed.
TEST(RecorderPlugin, TheQmlModuleMakesOnlyTheSortedRecordsAndKeepsItsSingletons)
{
    QPluginLoader loader(QStringLiteral(RECORDERPLUG_FILE));
    ASSERT_TRUE(loader.instance()) << loader.errorString().toStdString();
    QPointer<QObject> utils;
    QPointer<QObject> formats;
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(import QtQml
import RecordAndReplay 1.0
QtObject {
    property var records: SortFilterRecords {}
    property var utils: RecorderUtils
    property var formats: RecorderTimeFormat
    property string zzz: RecorderUtils.prettyPrintTime(3723.25, RecorderTimeFormat.HH_MM_SS_ZZZ)
    property string spaced: RecorderUtils.prettyPrintTime(3723.25, RecorderTimeFormat.HH_MM_SS_WITH_SPACES)
    property string unknown: RecorderUtils.prettyPrintTime(5, 7)
    property var values: RecorderTimeFormat.allValues()
})", QUrl(QStringLiteral("qrc:/surface.qml")));
        std::unique_ptr<QObject> object(component.create());
        ASSERT_TRUE(object) << component.errorString().toStdString();
        EXPECT_TRUE(object->property("records").value<QObject*>());
        EXPECT_EQ(object->property("zzz").toString(), QStringLiteral("01:02:03.250"));
        EXPECT_EQ(object->property("spaced").toString(), QStringLiteral("01 : 02 : 03"));
        EXPECT_EQ(object->property("unknown").toString(), QString());
        EXPECT_EQ(object->property("values").toList(), QVariantList({0, 1}));
        utils = object->property("utils").value<QObject*>();
        formats = object->property("formats").value<QObject*>();
        ASSERT_TRUE(utils && formats);

        for (const char* type : {"RecorderModule", "Recorder", "RecorderInstance", "RecorderRecord", "RecordAgentFilter"}) {
            QQmlComponent refused(&engine);
            refused.setData(QByteArray("import RecordAndReplay 1.0\n") + type + " {}\n",
                            QUrl(QStringLiteral("qrc:/refused.qml")));
            EXPECT_TRUE(refused.isError()) << type;
            EXPECT_TRUE(refused.errorString().contains(QStringLiteral("Internal class"))) << type << ": "
                << refused.errorString().toStdString();
        }
    }
    // The engine gone, both singletons stay.
    EXPECT_FALSE(utils.isNull());
    EXPECT_FALSE(formats.isNull());

    // What QML may call of an instance: the download asks for its file; exporting into a given
    // file is for the program only.
    const QMetaObject& instance = RecorderInstance::staticMetaObject;
    EXPECT_GE(instance.indexOfMethod("downloadRecord(RecorderRecord*)"), 0);
    EXPECT_EQ(instance.indexOfMethod(QMetaObject::normalizedSignature("downloadRecordTo(RecorderRecord*,QString)")), -1);
}

TEST(RecorderPlugin, RecordsKeepTheirReplayState)
{
    RecorderRecord record("u", "r", QDateTime(), QDateTime(), 2500000);
    EXPECT_DOUBLE_EQ(record.durationInSeconds(), 2.5);
    EXPECT_EQ(record.agentsFilterRecap(), QStringLiteral("No agent on record"));
    QSignalSpy anything(&record, &RecorderRecord::isLoadedChanged);
    record.unload();
    EXPECT_EQ(anything.count(), 0);

    record.load({"beta", "Alpha", "gamma"});
    QStringList names;
    for (RecordAgentFilter* filter : record.filterList())
        names << filter->name();
    EXPECT_EQ(names, QStringList({"Alpha", "beta", "gamma"}));
    EXPECT_EQ(record.agentsFilterState(), Qt::Checked);
    EXPECT_EQ(record.agentsFilterRecap(), QStringLiteral("All agents"));
    ASSERT_TRUE(record.speed());
    EXPECT_DOUBLE_EQ(record.speed()->value(), 1.0);
    EXPECT_FALSE(record.updateSpeed(record.speed()));

    const struct {
        QList<bool> checked;
        Qt::CheckState state;
        const char* recap;
    } filters[] = {
        {{true, false, true}, Qt::PartiallyChecked, "2 agents"},
        {{false, false, true}, Qt::PartiallyChecked, "gamma"},
        {{false, false, false}, Qt::Unchecked, "No agent selected"},
        {{true, true, true}, Qt::Checked, "All agents"},
    };
    for (const auto& f : filters) {
        for (int i = 0; i < 3; ++i)
            record.filterList().at(i)->setchecked(f.checked.at(i));
        EXPECT_EQ(record.agentsFilterState(), f.state);
        EXPECT_EQ(record.agentsFilterRecap(), QString::fromUtf8(f.recap));
    }
    EXPECT_EQ(RecorderInstance::agentsFilterArgument({"a", "b\"c"}), QStringLiteral("[\"a\",\"b\\\"c\"]"));

    // A context: an unknown speed is added and chosen, a nearly equal one is the existing one.
    record.updateReplayContext(-3, 1.5, true, {"a", "b", "c"}, {"a"});
    EXPECT_EQ(record.speedList().size(), 6);
    EXPECT_DOUBLE_EQ(record.speed()->value(), 1.5);
    EXPECT_EQ(record.agentsFilterRecap(), QStringLiteral("a"));
    EXPECT_TRUE(record.replayIsAtStart());
    record.updateReplayContext(12, 2.0 * (1 + 1e-13), false, {"a", "b"}, {});
    EXPECT_EQ(record.speedList().size(), 5);
    EXPECT_DOUBLE_EQ(record.speed()->value(), 2.0);
    EXPECT_EQ(record.agentsFilterState(), Qt::Checked);
    EXPECT_FALSE(record.replayIsAtStart());
    record.setreplayProgressInSecond(1e-13);
    EXPECT_TRUE(record.replayIsAtStart());
    record.unload();
    EXPECT_FALSE(record.isLoaded());
    EXPECT_TRUE(record.filterList().isEmpty());
    EXPECT_FALSE(record.speed());
}

TEST(RecorderPlugin, RepliesAreCheckedBeforeTheyGoAnywhere)
{
    struct Arg {
        char kind; // s string, d double, b bool, i integer, n absent string
        const char* text;
        double number;
    };
    auto build = [](const QList<Arg>& args) {
        omb_service_arg_t* list = nullptr;
        for (const Arg& a : args) {
            switch (a.kind) {
            case 's': omb_service_args_add_string(&list, a.text); break;
            case 'n': omb_service_args_add_string(&list, nullptr); break;
            case 'd': omb_service_args_add_double(&list, a.number); break;
            case 'b': omb_service_args_add_bool(&list, a.number != 0); break;
            case 'i': omb_service_args_add_int(&list, int(a.number)); break;
            }
        }
        return list;
    };
    const struct {
        const char* service;
        QList<Arg> args;
        bool ok;
        QVariantList values;
        const char* warning; // the one warning of a refused reply
    } cases[] = {
        {"records", {{'s', "[]", 0}}, true, {QStringLiteral("[]")}, nullptr},
        {"records", {{'n', nullptr, 0}}, true, {QString()}, nullptr},
        {"records", {{'d', nullptr, 1}}, false, {}, "'records' reply: first argument is not a string"},
        {"records", {}, false, {}, "'records' reply: invalid number of arguments"},
        {"loading", {{'d', nullptr, 0.5}}, true, {0.5}, nullptr},
        {"record_filters", {{'s', "x", 0}, {'s', "y", 0}}, false, {}, "'record_filters' reply: first argument is not a bool"},
        {"receive_export", {{'s', "u", 0}, {'i', nullptr, 7}, {'s', "", 0}, {'s', "a;b", 0}}, true,
         {QStringLiteral("u"), 7, QString(), QStringLiteral("a;b")}, nullptr},
        {"receive_export", {{'s', "u", 0}, {'d', nullptr, 7}, {'s', "", 0}, {'s', "a;b", 0}}, false, {},
         "'receive_export' reply: second argument is not a integer"},
        {"context",
         {{'s', "", 0}, {'s', "2026-01-02 03:04:05", 0}, {'d', nullptr, 1}, {'d', nullptr, 0}, {'d', nullptr, 1},
          {'b', nullptr, 0}, {'s', "[]", 0}, {'s', "[]", 0}, {'s', "", 0}},
         true,
         {QString(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), 1.0, 0.0, 1.0, false, QStringLiteral("[]"),
          QStringLiteral("[]"), QString()},
         nullptr},
        {"context", {{'s', "", 0}}, false, {}, "'context' reply: invalid number of arguments"},
        {"loading_failed", {{'s', "/a.csv", 0}, {'s', "gone", 0}}, true, {QStringLiteral("/a.csv"), QStringLiteral("gone")},
         nullptr},
        {"loading_failed", {{'s', "/a.csv", 0}}, false, {}, "loading_failed reply: invalid number of arguments"},
        {"loading_failed", {{'s', "/a.csv", 0}, {'d', nullptr, 1}}, false, {},
         "loading_failed reply: second argument is not a string"},
        {"unknown", {}, false, {}, "'unknown' is not a reply of the recorder"},
    };
    for (const auto& c : cases) {
        omb_service_arg_t* list = build(c.args);
        RecorderReply reply;
        ZkLogCapture log;
        EXPECT_EQ(RecorderReplyRelay::parseReply(c.service, list, size_t(c.args.size()), reply), c.ok) << c.service;
        if (c.ok) {
            EXPECT_EQ(reply.values, c.values) << c.service;
            EXPECT_TRUE(log.entries().isEmpty()) << c.service;
        } else {
            ASSERT_EQ(log.entries().size(), 1) << c.service;
            EXPECT_EQ(log.entries().first().text, QString::fromLatin1(c.warning)) << c.service;
        }
        omb_service_args_destroy(&list);
    }
    const struct {
        const char* token;
        bool ok;
        const char* id;
        const char* action;
    } tokens[] = {
        {"abc##record", true, "abc", "record"},
        {"abc##import", true, "abc", "import"},
        {"abc", false, "", ""},
        {"abc##import##x", false, "", ""},
        {"abc##Record", false, "", ""},
    };
    for (const auto& t : tokens) {
        RecorderReply reply;
        EXPECT_EQ(RecorderReplyRelay::splitRecordUuidToken(t.token, reply), t.ok) << t.token;
        if (t.ok) {
            EXPECT_EQ(reply.token, QString::fromUtf8(t.id));
            EXPECT_EQ(reply.action, QString::fromUtf8(t.action));
        }
    }
}

// Each line goes with the end that ended it and one line feed more: a record ended by a line feed
// reaches the recorder followed by an empty line, one ended by a carriage return and a line feed
// keeps that pair, a lone carriage return gets a line feed after it.
TEST(RecorderPlugin, ImportBlocksSendEachLineWithItsEndAndALineFeed)
{
    const struct {
        QByteArray file;
        int maxLines;
        QList<QByteArray> blocks;
    } cases[] = {
        {"a;1\nb;2\n", 10, {"a;1\n\nb;2\n\n"}},
        {"a;1\r\nb;2\r\n", 10, {"a;1\r\nb;2\r\n"}},
        {"a;1\nb;2", 10, {"a;1\n\nb;2\n"}},
        {"a;\"x\ny\";1\nb\n", 1, {"a;\"x\ny\";1\n\n", "b\n\n"}},
        {"a;\"x\"\"\ny\"\nb\n", 1, {"a;\"x\"\"\ny\"\n\n", "b\n\n"}},
        {"a\rb\n\nc\n", 2, {"a\r\nb\n\n", "\n\nc\n\n"}},
    };
    for (const auto& c : cases) {
        QBuffer buffer;
        buffer.setData(c.file);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        QList<QByteArray> blocks;
        while (!buffer.atEnd())
            blocks << RecorderInstance::readCsvLines(buffer, c.maxLines);
        if (c.maxLines == 10)
            blocks = {blocks.join()};
        EXPECT_EQ(blocks, c.blocks) << c.file.toStdString();
    }
}

// A line longer than the bound (a quote never closed) stops the reading before it, whatever the
// number of lines asked for; a line of the bound's length is read.
TEST(RecorderPlugin, ImportLinesAreBounded)
{
    const struct {
        QByteArray file;
        int maxLines;
        QByteArray read;
        bool tooLong;
    } cases[] = {
        {"a;1\nb;\"never closed\nc;3\nd;4\n", 10, "a;1\n\n", true},
        {"a;1\nb;\"never closed\nc;3\nd;4\n", 1000000, "a;1\n\n", true},
        {"a;1\n0123456789ABCDE\nc\n", 10, "a;1\n\n0123456789ABCDE\n\nc\n\n", false},
        {"a;1\n0123456789ABCDEF\nc\n", 10, "a;1\n\n", true},
        {"\"x\"\"y\";\"z\"\n", 10, "\"x\"\"y\";\"z\"\n\n", false},
    };
    for (const auto& c : cases) {
        QBuffer buffer;
        buffer.setData(c.file);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        bool tooLong = !c.tooLong;
        EXPECT_EQ(RecorderInstance::readCsvLines(buffer, c.maxLines, 16, &tooLong), c.read) << c.file.toStdString();
        EXPECT_EQ(tooLong, c.tooLong) << c.file.toStdString();
    }
}

// --- A document with recorder class instances ---------------------------------------------------

namespace {

// The command lines a recorder class instance records, on every host.
QStringList commandLinesOf(SystemViewClassInstance* instance)
{
    QStringList list;
    for (EncounteredAgentsOnHost* record : instance->getAllEncounteredAgentsOnHost())
        for (EncounteredAgentInfo* agent : record->agents())
            list << agent->commandLine();
    return list;
}

QString programFolder()
{
    return QFileInfo(QStringLiteral(OMBRECORDER_PATH)).absolutePath();
}

class RecorderDocument : public NetworkTest::LoopbackEditorTest
{
protected:
    void SetUp() override
    {
        LoopbackEditorTest::SetUp();
        ASSERT_TRUE(RecorderTest::recorderClassPlugin());
        handler = SystemDocumentHandler::instance();
        handler->clearCurrentDocument();
        UndoRedo::instance()->clear();
        handler->setdocument(handler->createEmptySystemDocument());
        view = handler->currentSystemView();
        ASSERT_TRUE(view);
        // The recorder program's folder is the trusted agents folder of these tests.
        SystemViewInternalAgentController::setTrustedAgentsFolder(QFileInfo(programFolder()).absolutePath());
        module = std::make_unique<RecorderModule>(QStringLiteral(OMBRECORDER_PATH));
    }

    void TearDown() override
    {
        for (RecorderInstance* instance : allInstances())
            instance->disconnectAgent();
        waitUntil([&] {
            for (RecorderInstance* instance : allInstances()) {
                if (instance->isOn())
                    return false;
            }
            return true;
        }, 10000);
        module.reset();
        probes.clear();
        LoopbackEditorTest::TearDown();
        handler->clearCurrentDocument();
        UndoRedo::instance()->clear();
        SystemViewInternalAgentController::setTrustedAgentsFolder(QString());
    }

    QList<RecorderInstance*> allInstances() const
    {
        QList<RecorderInstance*> list;
        if (module) {
            for (Recorder* recorder : module->recorderList())
                list += recorder->instanceList();
        }
        return list;
    }

    RecorderInstance* place(const QString& name, const QString& arguments)
    {
        return RecorderTest::place(view, module.get(), name, QStringLiteral(OMBRECORDER_PATH " ") + arguments);
    }

    QString commandLineOf(RecorderInstance* instance) const
    {
        return instance->encounteredAgentInfo()->commandLine();
    }

    SystemDocumentHandler* handler = nullptr;
    SystemView* view = nullptr;
    std::unique_ptr<RecorderModule> module;
    std::vector<std::unique_ptr<NetworkTest::PeerProgram>> probes;
    QTemporaryDir folder;
};

} // namespace

// A recorder made while the view shows an area (as opening the window makes one) lies at the view's
// random initial position, within 25 units of the centre of that area, whatever lies there: the
// ones made after it lie over it.
TEST_F(RecorderDocument, NewRecordersLandAtTheRandomInitialPosition)
{
    SystemViewManager* manager = SystemViewManager::instance();
    const QRectF previous = manager->sceneViewport();
    const QRectF viewport(40, 30, 320, 170);
    manager->setsceneViewport(viewport);
    for (int made = 1; made <= 3; ++made) {
        module->createRecorder();
        ASSERT_EQ(view->getAllClassInstances().size(), made);
    }
    const QList<SystemViewClassInstance*> recorders = view->getAllClassInstances();
    for (int i = 0; i < recorders.size(); ++i) {
        const QPointF at = recorders.at(i)->geometry().topLeft();
        EXPECT_LE(std::abs(at.x() - viewport.center().x()), 25.0) << i << " at " << at.x() << ", " << at.y();
        EXPECT_LE(std::abs(at.y() - viewport.center().y()), 25.0) << i << " at " << at.x() << ", " << at.y();
        if (i > 0)
            EXPECT_TRUE(recorders.at(i)->geometry().intersects(recorders.at(0)->geometry())) << i;
    }
    // Undone and redone, the last one comes back where it was.
    const QRectF last = recorders.back()->geometry();
    UndoRedo::instance()->undo();
    UndoRedo::instance()->redo();
    ASSERT_EQ(view->getAllClassInstances().size(), 3);
    EXPECT_EQ(view->getAllClassInstances().back()->geometry(), last);
    for (int made = 0; made < 3; ++made)
        UndoRedo::instance()->undo();
    ASSERT_TRUE(view->getAllClassInstances().isEmpty());
    manager->setsceneViewport(previous);
}

TEST_F(RecorderDocument, OptionsAreReadFromAndWrittenIntoTheCommandLine)
{
    RecorderInstance* instance = place("rec", "--name rec --cassandra localhost -v --cassandra_username bob "
                                              "--cassandra_password secret");
    ASSERT_TRUE(instance);
    EXPECT_FALSE(instance->uuid().isEmpty());
    EXPECT_FALSE(instance->uuid().startsWith('{'));
    EXPECT_FALSE(instance->isOn());
    EXPECT_TRUE(instance->isRunnable());
    EXPECT_EQ(instance->cassandraEndpoint(), QStringLiteral("localhost:9042"));
    EXPECT_EQ(instance->cassandraEndpointUrl(), QUrl("tcp://localhost:9042"));
    EXPECT_FALSE(instance->offlineMode());
    EXPECT_TRUE(instance->isVerbose());
    EXPECT_FALSE(instance->useAuthentication());
    EXPECT_TRUE(instance->username().isEmpty());

    // Endpoints as typed: host and port (9042 by default), an empty host kept as such; each change
    // tells the three properties, offline mode too.
    {
        QSignalSpy offline(instance, &RecorderInstance::offlineModeChanged);
        const struct {
            const char* typed;
            const char* endpoint;
        } endpoints[] = {{" db ", "db:9042"},     {"tcp://db:7000/x?y", "db:7000"}, {":5000", ":5000"},
                         {"tcp://:7000", ":7000"}, {"tcp://", ":9042"},             {"", ""},
                         {"localhost", "localhost:9042"}};
        int changes = 0;
        for (const auto& e : endpoints) {
            const bool changed = instance->cassandraEndpoint() != QLatin1String(e.endpoint);
            instance->setcassandraEndpoint(QString::fromLatin1(e.typed));
            EXPECT_EQ(instance->cassandraEndpoint(), QString::fromLatin1(e.endpoint)) << e.typed;
            changes += changed ? 1 : 0;
            EXPECT_EQ(offline.count(), changes) << e.typed;
        }
    }

    const QString program = QStringLiteral(OMBRECORDER_PATH);
    const struct {
        const char* slot;
        QVariant value;
        const char* arguments; // the command line after the program
    } edits[] = {
        {"updateCassandraEndpoint", "tcp://db:7000", "--name rec --cassandra db:7000 -v --cassandra_username bob "
                                                     "--cassandra_password secret"},
        {"updateIsVerbose", false, "--name rec --cassandra db:7000 --cassandra_username bob --cassandra_password secret"},
        {"updateCassandraEndpoint", "", "--name rec --cassandra_username bob --cassandra_password secret"},
        {"updateCustomKeyspace", "  my-key space! ", "--name rec --cassandra_username bob --cassandra_password secret"},
        {"updateUseCustomKeyspace", true,
         "--name rec --cassandra_username bob --cassandra_password secret --keyspace mykeyspace"},
        {"updateUsername", "ann", "--name rec --cassandra_username bob --cassandra_password secret --keyspace mykeyspace"},
        {"updatePassword", "new one", "--name rec --cassandra_username bob --cassandra_password secret --keyspace mykeyspace"},
        {"updateUseAuthentication", true,
         "--name rec --cassandra_username ann --cassandra_password \"new one\" --keyspace mykeyspace"},
        {"updatePrivateAgentCertificateFilePath", " /c/p.cert ",
         "--name rec --cassandra_username ann --cassandra_password \"new one\" --keyspace mykeyspace"},
        {"updatePublicCertificatesDirectoryPath", "/c/pub",
         "--name rec --cassandra_username ann --cassandra_password \"new one\" --keyspace mykeyspace"},
        {"updateIsRuvideviSecurityActivate", true,
         "--name rec --cassandra_username ann --cassandra_password \"new one\" --keyspace mykeyspace --publicCerts "
         "/c/pub --ombCert /c/p.cert"},
        {"updateIsRuvideviSecurityActivate", false,
         "--name rec --cassandra_username ann --cassandra_password \"new one\" --keyspace mykeyspace"},
        {"updateTimestampedReplayMode", true,
         "--name rec --cassandra_username ann --cassandra_password \"new one\" --keyspace mykeyspace "
         "--timestamped_replay"},
        // The store typed in the window: a folder for the embedded store, or an address; one at a time.
        {"updateRecordStore", " /srv/rec/../records ",
         "--name rec --cassandra_username ann --cassandra_password \"new one\" --keyspace mykeyspace "
         "--timestamped_replay --database /srv/records"},
        {"updateRecordStore", "tcp://db:7000",
         "--name rec --cassandra_username ann --cassandra_password \"new one\" --keyspace mykeyspace "
         "--timestamped_replay --cassandra db:7000"},
        {"updateRecordStore", "file:///srv/my records",
         "--name rec --cassandra_username ann --cassandra_password \"new one\" --keyspace mykeyspace "
         "--timestamped_replay --database \"/srv/my records\""},
        {"updateRecordStore", "",
         "--name rec --cassandra_username ann --cassandra_password \"new one\" --keyspace mykeyspace "
         "--timestamped_replay"},
    };
    for (const auto& e : edits) {
        const bool called = e.value.typeId() == QMetaType::Bool
                                ? QMetaObject::invokeMethod(instance, e.slot, Q_ARG(bool, e.value.toBool()))
                                : QMetaObject::invokeMethod(instance, e.slot, Q_ARG(QString, e.value.toString()));
        ASSERT_TRUE(called) << e.slot;
        EXPECT_EQ(commandLineOf(instance).toStdString(), (program + " " + e.arguments).toStdString()) << e.slot;
    }
    EXPECT_EQ(instance->privateAgentCertificateFilePath(), QStringLiteral("/c/p.cert"));
    EXPECT_TRUE(instance->offlineMode());
    // The password stays in the stored line; what is shown or logged masks it.
    EXPECT_FALSE(recorderMaskedCommandLine(commandLineOf(instance)).contains("new one"));
    EXPECT_TRUE(recorderMaskedCommandLine(commandLineOf(instance)).contains("--cassandra_password ****"));

    // Names: the own name is free, another agent's is taken.
    place("other", "--name other");
    EXPECT_FALSE(instance->isRecorderNameAlreadyUsed("rec"));
    EXPECT_TRUE(instance->isRecorderNameAlreadyUsed("other"));
    EXPECT_FALSE(instance->isRecorderNameAlreadyUsed("free"));
    // Renamed to a name another agent holds (the window refuses it first), it takes a free one, in
    // one undoable edit.
    instance->updateName(QStringLiteral("other\n"));
    EXPECT_EQ(instance->name(), QStringLiteral("other_1"));
    UndoRedo::instance()->undo();
    EXPECT_EQ(instance->name(), QStringLiteral("rec"));

    // Calls while off send nothing; the flags of a stop are still cleared.
    instance->stopRecording();
    EXPECT_FALSE(instance->isRecording());
    instance->downloadRecordTo(nullptr, folder.filePath("x.csv"));
    EXPECT_FALSE(instance->isDownloadingRecord());
    // An instance that is off may be deleted: its class instance goes in one undoable edit.
    module->deleteRecorder(instance);
    EXPECT_FALSE(view->getAgentByName("rec"));
    UndoRedo::instance()->undo();
    EXPECT_TRUE(waitUntil([&] { return module->_getRecorderByName("rec") != nullptr; }));
}

TEST_F(RecorderDocument, RecordsListsContextsAndTheRecordingStateMerge)
{
    RecorderInstance* instance = place("rec", "--name rec --database " + folder.filePath("db"));
    ASSERT_TRUE(instance);
    const QString a = QStringLiteral("0d5e2c2a-0000-1000-8000-000000000001");
    const QString b = QStringLiteral("0d5e2c2a-0000-1000-8000-000000000002");
    auto names = [&] {
        QStringList list;
        for (RecorderRecord* record : instance->recordList())
            list << record->name();
        return list;
    };

    // A context naming a record before any list is kept, then applied by the next list.
    instance->updateContext(a, QDateTime(), 10, 4, 2, false, "[\"x\",\"y\"]", "[\"y\"]", QString());
    EXPECT_FALSE(instance->currentRecord());
    const QString list = QStringLiteral(
        R"([{"uuid": "%1", "name": "one", "start_date": "2026-01-02 03:04:05.000", "end_date": null, "duration_us": 2500000},
            {"uuid": "", "name": "nameless"}, 7,
            {"uuid": "%1", "name": "One", "end_date": " ", "duration_us": 3000000},
            {"uuid": "%2", "name": "A", "end_date": "2026-01-02 03:05:00.000", "duration_us": 1}])")
                             .arg(a, b);
    instance->updateRecords(list);
    EXPECT_EQ(names(), QStringList({"One", "A"}));
    RecorderRecord* first = instance->recordList().first();
    EXPECT_DOUBLE_EQ(first->durationInSeconds(), 3.0);
    EXPECT_FALSE(first->endDateTime().isValid());
    EXPECT_TRUE(instance->recordList().at(1)->endDateTime().isValid());
    EXPECT_EQ(instance->currentRecord(), first);
    EXPECT_TRUE(first->isLoaded());
    EXPECT_DOUBLE_EQ(first->replayProgressInSecond(), 4.0);
    EXPECT_EQ(first->agentsFilterRecap(), QStringLiteral("y"));
    EXPECT_FALSE(instance->isRecordNameAlreadyUsed("a"));
    EXPECT_TRUE(instance->isRecordNameAlreadyUsed("A"));

    // A list without the current record drops it; unreadable lists empty the list.
    instance->updateRecords(QStringLiteral(R"([{"uuid": "%1", "name": "A"}])").arg(b));
    EXPECT_EQ(names(), QStringList({"A"}));
    EXPECT_FALSE(instance->currentRecord());
    for (const char* bad : {"{", "{}", ""}) {
        instance->updateRecords(QStringLiteral(R"([{"uuid": "%1", "name": "A"}])").arg(b));
        instance->updateRecords(QString::fromLatin1(bad));
        EXPECT_TRUE(instance->recordList().isEmpty()) << bad;
    }

    // A context kept while no record is known is dropped by a merge that leaves the list empty: a
    // list that names its record later loads nothing.
    instance->updateContext(a, QDateTime(), 10, 4, 2, false, "[\"x\"]", "[]", QString());
    instance->updateRecords(QStringLiteral("[]"));
    EXPECT_FALSE(instance->currentRecord());
    instance->updateRecords(QStringLiteral(R"([{"uuid": "%1", "name": "late"}])").arg(a));
    ASSERT_EQ(names(), QStringList({"late"}));
    EXPECT_FALSE(instance->currentRecord());
    EXPECT_FALSE(instance->recordList().first()->isLoaded());
    // A context naming a record the list does not hold: the warning names it and the list.
    {
        ZkLogCapture log;
        instance->updateContext(b, QDateTime(), 10, 4, 2, false, "[]", "[]", QString());
        ASSERT_EQ(log.entries().size(), 1);
        EXPECT_EQ(log.entries().first().type, QtWarningMsg);
        EXPECT_EQ(log.entries().first().text,
                  QStringLiteral("void RecorderInstance::updateContext(const QString &, const QDateTime &, double, double, "
                                 "double, bool, const QString &, const QString &, const QString &) unknown record id \"%1\" "
                                 "QList(\"%2\")")
                      .arg(b, a));
        EXPECT_FALSE(instance->currentRecord());
    }
    // Recordings and replays starting and ending are not logged.
    {
        ZkLogCapture log;
        instance->recordingStarted(QStringLiteral("r"));
        instance->recordingStopped();
        instance->recordLoaded(QStringLiteral("/data/told.csv"), QDateTime(), 1, QStringLiteral("[]"));
        instance->replayEnded();
        for (const ZkLogCapture::Entry& entry : log.entries())
            EXPECT_NE(entry.type, QtInfoMsg) << entry.text.toStdString();
        instance->unloadRecord(instance->recordFromFile());
    }
    instance->updateRecords(QString());
    EXPECT_TRUE(instance->recordList().isEmpty());

    // A context naming a file makes the record of that file, replacing the former one.
    instance->updateContext("/data/a.csv", QDateTime(QDate(2026, 1, 1), QTime(0, 0)), 2.5, 0, 1, false, "[]", "[]",
                            QString());
    ASSERT_TRUE(instance->recordFromFile());
    EXPECT_EQ(instance->recordFromFile()->name(), QStringLiteral("/data/a.csv"));
    EXPECT_EQ(instance->currentRecord(), instance->recordFromFile());
    // The new file's record takes the current one's place in one change.
    QSignalSpy currentChanges(instance, &RecorderInstance::currentRecordChanged);
    instance->updateContext("/data/b.csv", QDateTime(), 1, 0, 1, false, "[]", "[]", QString());
    EXPECT_EQ(instance->recordFromFile()->name(), QStringLiteral("/data/b.csv"));
    EXPECT_EQ(currentChanges.count(), 1);
    EXPECT_EQ(instance->currentRecord(), instance->recordFromFile());
    // An empty replay with a recording in progress shows the recording.
    instance->updateContext(QString(), QDateTime(), 0, 0, 1, false, "[]", "[]", a);
    EXPECT_TRUE(instance->isRecording());

    // Progress values: a repeated value is a pause, a repeated zero is not; silence ends it.
    const struct {
        double seconds;
        bool recording;
        bool paused;
    } steps[] = {{0, true, false}, {0, true, false}, {1, true, false}, {2, true, false}, {2, true, true}, {3, true, false}};
    for (const auto& step : steps) {
        instance->setrecordingProgressInSeconds(step.seconds);
        EXPECT_EQ(instance->isRecording(), step.recording) << step.seconds;
        EXPECT_EQ(instance->isRecordingPaused(), step.paused) << step.seconds;
    }
    EXPECT_TRUE(waitUntil([&] { return !instance->isRecording(); }, 2000));
    // Asked while off: nothing is sent, the state stays.
    instance->pauseRecording();
    EXPECT_FALSE(instance->isRecordingPaused());
}

TEST_F(RecorderDocument, AnswersReachOnlyTheModuleOfTheirInstanceAndNeverAGoneOne)
{
    RecorderInstance* first = place("rec", "--name rec --database " + folder.filePath("db"));
    ASSERT_TRUE(first);
    // A second window: its own module, its own instances of the same view.
    auto second = std::make_unique<RecorderModule>(QStringLiteral(OMBRECORDER_PATH));
    ASSERT_EQ(second->recorderList().size(), 1);
    RecorderInstance* other = second->recorderList().first()->instanceList().first();
    ASSERT_NE(first->uuid(), other->uuid());
    QSignalSpy toFirst(module.get(), &RecorderModule::recordingProgressReceived);
    QSignalSpy toSecond(second.get(), &RecorderModule::recordingProgressReceived);

    // Progress values as the library delivers them, from a thread of its own.
    auto deliver = [](const QString& input, double value) {
        std::thread network([&] {
            const QByteArray name = input.toUtf8();
            RecorderReplyRelay::ombInput_recordProgress(OMB_INPUT_T, name.constData(), OMB_DOUBLE_T, &value,
                                                        sizeof(value), RecorderReplyRelay::instance());
        });
        network.join();
    };
    deliver(first->recordProgressInput(), 1.5);
    deliver(other->recordProgressInput(), 2.5);
    ASSERT_TRUE(waitUntil([&] { return toFirst.count() == 1 && toSecond.count() == 1; }));
    EXPECT_DOUBLE_EQ(first->recordingProgressInSeconds(), 1.5);
    EXPECT_DOUBLE_EQ(other->recordingProgressInSeconds(), 2.5);

    // The second window goes while a value for its instance is on its way: it is dropped.
    // The window left knows no such id: its slot says so, and its own instance keeps its value.
    const QString gone = other->recordProgressInput();
    const QByteArray goneId = other->uuid().toUtf8();
    ZkLogCapture log;
    deliver(gone, 3.5);
    second.reset();
    deliver(gone, 4.5);
    QTest::qWait(100);
    EXPECT_EQ(log.count({"void RecorderModule::_onRecordingProgressReceived(const QString &, double)",
                         "unknown recorder id", goneId.constData()}),
              2);
    EXPECT_DOUBLE_EQ(first->recordingProgressInSeconds(), 1.5);
}

// Each answer signal of the module acts on its instance through its own slot; each callback
// answers for its own service or input, whatever the call says.
TEST_F(RecorderDocument, EveryAnswerReachesItsInstanceThroughItsCallbackAndSlot)
{
    RecorderInstance* instance = place("rec", "--name rec --database " + folder.filePath("db"));
    ASSERT_TRUE(instance);
    const QString id = instance->uuid();

    // Shares as a peer may send them: beyond 0-1, or no number at all, they stay a percent.
    const struct {
        double share;
        int percent;
    } loads[] = {{0.5, 50}, {0.999, 99}, {0.0, 0}, {1e300, 100}, {-1e300, 0}, {1.5, 100},
                 {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 100}};
    for (const auto& l : loads) {
        Q_EMIT module->loadingProgess(id, l.share);
        EXPECT_EQ(instance->loadingProgress(), l.percent) << l.share;
    }
    // Durations of a file's record likewise: within 9e12 seconds, and 0 for no number.
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
    const struct {
        double seconds;
        double kept;
    } durations[] = {{2.5, 2.5}, {1e300, 9e12}, {-1e300, -9e12}, {std::numeric_limits<double>::quiet_NaN(), 0.0}};
    for (const auto& d : durations) {
        Q_EMIT module->recordLoaded(id, QStringLiteral("/data/loaded.csv"), start, d.seconds, QStringLiteral("[]"));
        ASSERT_TRUE(instance->recordFromFile()) << d.seconds;
        EXPECT_DOUBLE_EQ(instance->recordFromFile()->durationInSeconds(), d.kept) << d.seconds;
        EXPECT_EQ(instance->recordFromFile()->endDateTime(), start.addMSecs(qint64(d.kept * 1000))) << d.seconds;
        Q_EMIT module->contextReceived(id, QStringLiteral("/data/context.csv"), start, d.seconds, 0, 1, false,
                                       QStringLiteral("[]"), QStringLiteral("[]"), QString());
        ASSERT_TRUE(instance->recordFromFile()) << d.seconds;
        EXPECT_DOUBLE_EQ(instance->recordFromFile()->durationInSeconds(), d.kept) << d.seconds;
    }
    instance->unloadRecord(instance->recordFromFile());
    Q_EMIT module->recordingIsStarted(id, QStringLiteral("r"));
    EXPECT_TRUE(instance->isRecording());
    Q_EMIT module->recordingStoppedReceived(id);
    EXPECT_FALSE(instance->isRecording());
    Q_EMIT module->recordFiltersReceived(id, true, QStringLiteral("-from_file"));
    EXPECT_EQ(instance->recordFilters(), QStringLiteral("-from_file"));
    Q_EMIT module->recordLoadingFailed(id, QStringLiteral("/a.csv"), QStringLiteral("gone"));
    EXPECT_EQ(instance->loadingFailReason(), QStringLiteral("gone"));
    Q_EMIT module->recordsReceived(id, QStringLiteral(R"([{"uuid": "0d5e2c2a-0000-1000-8000-000000000001", "name": "one"}])"));
    ASSERT_EQ(instance->recordList().size(), 1);
    EXPECT_EQ(instance->recordList().first()->name(), QStringLiteral("one"));
    {
        ZkLogCapture log;
        Q_EMIT module->recordsReceived(QStringLiteral("nobody"), QStringLiteral("[]"));
        Q_EMIT module->recordPaused(QStringLiteral("nobody"));
        EXPECT_EQ(log.count({"_onRecordsReceived", "Unknown recorder id", "nobody"}), 1);
        EXPECT_EQ(log.count({"_onRecordPaused", "unknown recorder id", "nobody"}), 1);
        EXPECT_EQ(instance->recordList().size(), 1);
    }

    // Progress: the callback names the output; the id is the input's name up to its first "#".
    QSignalSpy recording(module.get(), &RecorderModule::recordingProgressReceived);
    QSignalSpy replaying(module.get(), &RecorderModule::replayProgressReceived);
    const double seconds = 2.5;
    RecorderReplyRelay::ombInput_replayProgress(OMB_INPUT_T, instance->replayProgressInput().toUtf8().constData(),
                                                OMB_DOUBLE_T, const_cast<double*>(&seconds), sizeof(seconds),
                                                RecorderReplyRelay::instance());
    ASSERT_TRUE(waitUntil([&] { return replaying.count() == 1; }));
    EXPECT_EQ(replaying.first().at(0).toString(), id);
    RecorderReplyRelay::ombInput_recordProgress(OMB_INPUT_T, id.toUtf8().constData(), OMB_DOUBLE_T,
                                                const_cast<double*>(&seconds), sizeof(seconds),
                                                RecorderReplyRelay::instance());
    ASSERT_TRUE(waitUntil([&] { return recording.count() == 1; }));
    EXPECT_EQ(recording.first().at(0).toString(), id);
    EXPECT_DOUBLE_EQ(instance->recordingProgressInSeconds(), seconds);
    EXPECT_EQ(replaying.count(), 1);

    // A reply callback checks the arguments of its own service; "unloaded" hands nothing on.
    QSignalSpy relayed(RecorderReplyRelay::instance(), &RecorderReplyRelay::replyReceived);
    RecorderReplyRelay::ombReply_unloaded("rec", "u", "unloaded", nullptr, 0, "nobody", RecorderReplyRelay::instance());
    EXPECT_EQ(relayed.count(), 0);
    omb_service_arg_t* list = nullptr;
    omb_service_args_add_string(&list, "[]");
    ZkLogCapture log;
    RecorderReplyRelay::ombReply_records("rec", "u", "unloaded", list, 1, "nobody", RecorderReplyRelay::instance());
    omb_service_args_destroy(&list);
    ASSERT_EQ(relayed.count(), 1);
    EXPECT_EQ(relayed.first().at(0).value<RecorderReply>().service, QStringLiteral("records"));
    // An id that no instance has, from the network: the slot of the reply tells it.
    EXPECT_TRUE(waitUntil([&] {
        return log.count({"void RecorderModule::_onRecordsReceived(const QString &, const QString &)",
                          "Unknown recorder id", "nobody"}) == 1;
    }));
    EXPECT_EQ(instance->recordList().size(), 1);
}

TEST_F(RecorderDocument, SortedListsFollowNamesAndDates)
{
    RecorderInstance* b = place("b", "--name b");
    RecorderInstance* a = place("a", "--name a --database " + folder.filePath("db"));
    ASSERT_TRUE(a && b);
    auto recorderNames = [&] {
        QStringList names;
        for (QObject* item : module->sortedRecorders()->toList())
            names << qobject_cast<Recorder*>(item)->classInstance()->name();
        return names;
    };
    EXPECT_EQ(recorderNames(), QStringList({"a", "b"}));
    SystemDocumentHandler::instance()->updateInstanceName(a->instance(), QStringLiteral("c"));
    EXPECT_EQ(recorderNames(), QStringList({"b", "c"}));
    // Names are compared case-sensitively: capitals first.
    SystemDocumentHandler::instance()->updateInstanceName(a->instance(), QStringLiteral("a"));
    SystemDocumentHandler::instance()->updateInstanceName(b->instance(), QStringLiteral("B"));
    EXPECT_EQ(recorderNames(), QStringList({"B", "a"}));

    // Records, latest first.
    a->updateRecords(QStringLiteral(R"([
        {"uuid": "0d5e2c2a-0000-1000-8000-000000000001", "name": "old", "start_date": "2026-01-01 10:00:00.000"},
        {"uuid": "0d5e2c2a-0000-1000-8000-000000000002", "name": "new", "start_date": "2026-03-01 10:00:00.000"},
        {"uuid": "0d5e2c2a-0000-1000-8000-000000000003", "name": "mid", "start_date": "2026-02-01 10:00:00.000"}])"));
    QmlSortFilterRecords records;
    records.setSourceModel(a->records());
    QStringList recordNames;
    for (QObject* item : records.toList())
        recordNames << qobject_cast<RecorderRecord*>(item)->name();
    EXPECT_EQ(recordNames, QStringList({"new", "mid", "old"}));

    // A record without a valid start date keeps its place in the recorder's list beside another.
    for (const bool undatedFirst : {true, false}) {
        const QString undated = QStringLiteral(R"({"uuid": "0d5e2c2a-0000-1000-8000-00000000000%1", "name": "undated", "start_date": "soon"})")
                                    .arg(undatedFirst ? 4 : 6);
        const QString dated = QStringLiteral(R"({"uuid": "0d5e2c2a-0000-1000-8000-00000000000%1", "name": "dated", "start_date": "2026-01-01 10:00:00.000"})")
                                  .arg(undatedFirst ? 5 : 7);
        a->updateRecords(QStringLiteral("[%1, %2]").arg(undatedFirst ? undated : dated, undatedFirst ? dated : undated));
        QStringList pair;
        for (QObject* item : records.toList())
            pair << qobject_cast<RecorderRecord*>(item)->name();
        EXPECT_EQ(pair, undatedFirst ? QStringList({"undated", "dated"}) : QStringList({"dated", "undated"}));
    }
}

TEST_F(RecorderDocument, ProgramsOutsideTheAgentsFolderAreNotStarted)
{
    QFile fake(folder.filePath("ombRecorder"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\ntouch \"$0.ran\"\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RecorderInstance* instance = place("rec", "--name rec");
    ASSERT_TRUE(instance);
    instance->encounteredAgentsOnHost()->updateEncounteredAgentInfoCommandLine(
        instance->encounteredAgentInfo(), fake.fileName() + " --name rec");
    ZkLogCapture log;
    instance->connectAgent();
    EXPECT_EQ(log.count({"Recorder: refusing to start", fake.fileName().toUtf8().constData(),
                         "locally: it is not an agent of the folder"}),
              1);
    instance->encounteredAgentsOnHost()->updateEncounteredAgentInfoCommandLine(
        instance->encounteredAgentInfo(), folder.filePath("missing") + " --name rec");
    instance->connectAgent();
    EXPECT_EQ(log.count({folder.filePath("missing").toUtf8().constData(), "not found."}), 1);
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(fake.fileName() + ".ran"));
    EXPECT_FALSE(instance->isOn());
}

// --- The real recorder --------------------------------------------------------------------------

namespace {

// A probe agent (ombprobe) on the loopback device: commands on its input, one line per event seen.
std::unique_ptr<NetworkTest::PeerProgram> startProbe(const std::string& name, unsigned port)
{
    return std::make_unique<NetworkTest::PeerProgram>(
        OMBPROBE_PATH, std::vector<std::string>{"--device", "lo", "--port", std::to_string(port), "--name", name});
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The database password is in no document (the saved file and the recovery copy are the same
// JSON) and not in the arguments of the recorder the editor starts (any user of the machine reads
// them), yet it reaches the recorder: the CQL peer checks the login it gets. A document of an older
// version, which holds it in clear, opens and starts the recorder with it and is written masked;
// a password masked and known nowhere (a recorder met on the network) stops the start, saying why.
TEST_F(RecorderDocument, TheDatabasePasswordStaysOutOfDocumentsAndOfTheRecordersArguments)
{
    connectEditor();
    CqlPeer peer("recorder_login");
    const QString port = QString::number(s_port);
    RecorderInstance* placed = place("keeper", "--name keeper --device lo --port " + port + " --cassandra 127.0.0.1:"
                                                   + QString::number(peer.port()));
    ASSERT_TRUE(placed);
    placed->updateUsername(QStringLiteral("writer"));
    placed->updatePassword(QStringLiteral("s3cret pass"));
    placed->updateUseAuthentication(true);
    ASSERT_TRUE(commandLineOf(placed).contains(QStringLiteral("--cassandra_password \"s3cret pass\"")));
    QByteArray saved = handler->toJsonDocument().toJson(QJsonDocument::Compact);
    EXPECT_FALSE(saved.contains("s3cret")) << saved.constData();
    ASSERT_TRUE(saved.contains("--cassandra_password ****")) << saved.constData();

    // An older document, read in a new session (nothing known): the password is in the file.
    saved.replace("--cassandra_password ****", "--cassandra_password \\\"s3cret pass\\\"");
    handler->clearCurrentDocument();
    UndoRedo::instance()->clear();
    AgentSecrets::instance()->clearForTests();
    QList<JsonDocumentError> errors;
    SystemDocument* opened = handler->loadDocumentFromSystemJson(QJsonDocument::fromJson(saved), errors, QString());
    ASSERT_TRUE(opened && errors.isEmpty());
    handler->setdocument(opened);
    EXPECT_TRUE(handler->hasNonUndoableChanges());
    ASSERT_TRUE(waitUntil([&] { return module->_getRecorderByName("keeper") != nullptr; }));
    RecorderInstance* recorder = module->_getRecorderByName("keeper")->instanceList().value(0);
    ASSERT_TRUE(recorder);
    // The editor's own copy names the program of the application's layout: the test's own here.
    recorder->encounteredAgentsOnHost()->updateEncounteredAgentInfoCommandLine(
        recorder->encounteredAgentInfo(), ArbeloUtils::updateCommandLineExe(commandLineOf(recorder), OMBRECORDER_PATH));
    recorder->connectAgent();
    ASSERT_TRUE(waitUntil([&] { return recorder->isOn(); }, 30000));
    QFile arguments(QStringLiteral("/proc/%1/cmdline").arg(recorder->startedProcessId()));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    const QByteArray started = arguments.readAll();
    EXPECT_TRUE(started.contains("--cassandra_username")) << started.constData();
    EXPECT_FALSE(started.contains("s3cret")) << started.constData();
    EXPECT_FALSE(started.contains("--cassandra_password")) << started.constData();
    EXPECT_FALSE(handler->toJsonDocument().toJson().contains("s3cret"));
    recorder->disconnectAgent();
    EXPECT_TRUE(waitUntil([&] { return !recorder->isOn(); }, 10000));
    EXPECT_TRUE(peer.succeeded());

    view = opened->currentSystemView();
    RecorderInstance* met = place("met", "--name met --device lo --port " + port
                                             + " --cassandra 127.0.0.1:1 --cassandra_username u --cassandra_password ****");
    ASSERT_TRUE(met);
    {
        ZkLogCapture log;
        met->connectAgent();
        EXPECT_EQ(log.count({"Recorder: the database password of", "is not known"}), 1);
    }
    EXPECT_EQ(met->startedProcessId(), 0);
}

// The recording filters are asked for and sent whenever the recorder runs, with a store or without
// one: only an instance that is off sends nothing. (A probe agent stands for the running recorder.)
TEST_F(RecorderDocument, FiltersAreAskedForAndSentWhileTheRecorderRunsStoreOrNot)
{
    connectEditor();
    probes.push_back(startProbe("bare", s_port));
    NetworkTest::PeerProgram& bare = *probes.back();
    const QString uuid = bare.waitReady();
    ASSERT_FALSE(uuid.isEmpty());
    for (const char* service : {"serve get_record_filters", "serve set_record_filters filters:string", "serve get_context"})
        bare.writeLine(service);
    RecorderInstance* instance = place("bare", "--name bare");
    ASSERT_TRUE(instance);
    ASSERT_TRUE(instance->offlineMode());
    instance->updateRecordFilters(QStringLiteral("-while_off"));
    QTest::qWait(1000); // the probe's services known to the editor
    RunningAgentInfo running(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"), commandLineOf(instance),
                             QStringLiteral("bare"), nullptr);
    running.setagentUuid(uuid);
    instance->updateFromRunningAgentInfo(&running);
    const auto stopping = qScopeGuard([&] { instance->updateFromRunningAgentInfo(nullptr); });
    ASSERT_TRUE(instance->isOn());
    EXPECT_FALSE(bare.findLine("^CALLED get_record_filters ").empty()) << bare.dump();
    instance->updateRecordFilters(QStringLiteral("-noise"));
    EXPECT_FALSE(bare.findLine("^CALLED set_record_filters .*filters=-noise").empty()) << bare.dump();
    EXPECT_EQ(bare.count("filters=-while_off"), 0u) << bare.dump();
}

TEST_F(RecorderDocument, TheRealRecorderRecordsListsExportsImportsReplaysAndDeletes)
{
    connectEditor();
    QDir(folder.path()).mkpath("db");
    QDir(folder.path()).mkpath("csv");
    const QString port = QString::number(s_port);
    RecorderInstance* recorder =
        place("recorder", "--name recorder --device lo --port " + port + " --database " + folder.filePath("db")
                              + " --csv_folder " + folder.filePath("csv"));
    ASSERT_TRUE(recorder);
    EXPECT_FALSE(recorder->offlineMode());
    EXPECT_TRUE(recorder->isRunnable());

    // Started by the plug-in from the agents folder, followed on the network.
    recorder->connectAgent();
    ASSERT_TRUE(waitUntil([&] { return recorder->isOn(); }, 20000));
    ASSERT_FALSE(recorder->agentInstanceUuid().isEmpty());
    EXPECT_TRUE(recorder->recordList().isEmpty());

    // A recording of a probe's values, paused and resumed.
    probes.push_back(startProbe("sensor", s_port));
    NetworkTest::PeerProgram& sensor = *probes.back();
    ASSERT_FALSE(sensor.waitReady().isEmpty());
    sensor.writeLine("output value int");
    // A second agent in the record, so that a replay can leave the sensor out.
    probes.push_back(startProbe("bystander", s_port));
    ASSERT_FALSE(probes.back()->waitReady().isEmpty());
    probes.back()->writeLine("output idle int");
    QTest::qWait(3000); // the recorder maps the new agents' outputs
    recorder->startRecording();
    ASSERT_TRUE(waitUntil([&] { return recorder->isRecording(); }, 10000));
    for (int i = 1; i <= 6; ++i) {
        sensor.writeLine("write value " + std::to_string(i));
        QTest::qWait(150);
    }
    recorder->pauseRecording();
    EXPECT_TRUE(waitUntil([&] { return recorder->isRecordingPaused(); }, 5000));
    const double pausedAt = recorder->recordingProgressInSeconds();
    // The recorder repeats its progress while paused: the recording goes on, paused.
    QTest::qWait(1000);
    EXPECT_TRUE(recorder->isRecording());
    EXPECT_TRUE(recorder->isRecordingPaused());
    EXPECT_EQ(recorder->recordingProgressInSeconds(), pausedAt);
    recorder->resumeRecording();
    EXPECT_TRUE(waitUntil([&] { return !recorder->isRecordingPaused(); }, 5000));
    // Going on once the recorder publishes its progress again.
    EXPECT_TRUE(waitUntil([&] { return recorder->recordingProgressInSeconds() > pausedAt; }, 5000));
    for (int i = 7; i <= 8; ++i) {
        sensor.writeLine("write value " + std::to_string(i));
        QTest::qWait(150);
    }
    recorder->stopRecording();
    ASSERT_TRUE(waitUntil([&] { return recorder->recordList().size() == 1; }, 10000));
    RecorderRecord* record = recorder->recordList().first();
    // The list asked for again half a second later carries the final duration.
    EXPECT_TRUE(waitUntil([&] { return record->durationInSeconds() > 0.5; }, 5000)) << record->durationInSeconds();
    EXPECT_TRUE(waitUntil([&] { return !recorder->isRecording(); }, 5000));

    // Renamed on the recorder: a new list keeps the object and the name.
    QSignalSpy lists(module.get(), &RecorderModule::recordsReceived);
    recorder->updateRecordName(record, QStringLiteral("first take"));
    recorder->getRecords(QString());
    // Lists asked for before the rename may still come; the one asked for after it holds the name.
    ASSERT_TRUE(waitUntil([&] { return !lists.isEmpty() && lists.last().at(1).toString().contains("first take"); }));
    ASSERT_EQ(recorder->recordList().size(), 1);
    EXPECT_EQ(recorder->recordList().first(), record);
    EXPECT_EQ(record->name(), QStringLiteral("first take"));
    EXPECT_TRUE(recorder->isRecordNameAlreadyUsed("first take"));

    // A forged answer naming this instance but sent by another agent is dropped.
    probes.push_back(startProbe("forger", s_port));
    NetworkTest::PeerProgram& forger = *probes.back();
    ASSERT_FALSE(forger.waitReady().isEmpty());
    char* editorName = omb_agent_name();
    const std::string editor = editorName;
    free(editorName);
    QTest::qWait(1000);
    const int before = lists.count();
    forger.writeLine("callargs " + editor + " records " + recorder->uuid().toStdString() + " string:[]");
    QTest::qWait(1000);
    EXPECT_EQ(lists.count(), before);
    EXPECT_EQ(recorder->recordList().size(), 1);

    // A file of 25,000 lines is imported in three blocks, and exported again in three chunks.
    const QByteArray content = RecorderTest::csvFile(24997);
    const QString source = folder.filePath("big.csv");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QSignalSpy imports(module.get(), &RecorderModule::importReceived);
    recorder->importRecord(QUrl::fromLocalFile(source));
    EXPECT_TRUE(recorder->isImportingRecord());
    ASSERT_TRUE(waitUntil([&] { return !recorder->isImportingRecord(); }, 60000));
    EXPECT_EQ(imports.count(), 3);
    ASSERT_TRUE(waitUntil([&] { return recorder->recordList().size() == 2; }, 10000));
    RecorderRecord* big = nullptr;
    for (RecorderRecord* candidate : recorder->recordList())
        big = candidate->name() == QStringLiteral("big") ? candidate : big;
    ASSERT_TRUE(big);

    // A quote never closed: at the line bound the file is reported malformed, and nothing of it
    // is imported (not even its good lines before).
    const QString unclosed = folder.filePath("unclosed.csv");
    {
        QFile file(unclosed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(RecorderTest::csvFile(3));
        file.write("name;\"never closed ");
        file.write(QByteArray(RecorderConstants::IMPORT_MAX_LINE_BYTES, 'x'));
        file.write("\nlast;line\n");
    }
    QSignalSpy failures(recorder, &RecorderInstance::importFailed);
    const int importsBefore = int(imports.count());
    recorder->importRecord(QUrl::fromLocalFile(unclosed));
    ASSERT_TRUE(waitUntil([&] { return !recorder->isImportingRecord(); }, 30000));
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.first().at(0).toString(), unclosed);
    EXPECT_TRUE(failures.first().at(1).toString().contains(QLatin1String("longer than"))) << failures.first().at(1).toString().toStdString();
    QTest::qWait(500);
    EXPECT_EQ(imports.count(), importsBefore);
    EXPECT_EQ(recorder->recordList().size(), 2);

    const QString exported = folder.filePath("out/export.csv");
    QDir(folder.path()).mkpath("out");
    QSignalSpy chunks(module.get(), &RecorderModule::exportReceived);
    ASSERT_TRUE(recorder->downloadRecordTo(big, exported));
    ASSERT_TRUE(waitUntil([&] { return !recorder->isDownloadingRecord(); }, 60000));
    EXPECT_EQ(chunks.count(), 3);
    EXPECT_EQ(recorder->exportingProgress(), 100);
    // The file's lines, then the recorder's line of the record's end (its duration).
    QList<QByteArray> exportedLines = RecorderTest::csvLines(content);
    const QList<QByteArray> written = RecorderTest::csvLines(readAll(exported));
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(written.last().endsWith(";" + QByteArray::number(1000 + 24996 * 40) + ";RECORD;RECORD_END;18;;"))
        << written.last().toStdString();
    exportedLines << written.last();
    EXPECT_EQ(written, exportedLines);

    // A chunk without record uuid (forged) ends the export with its warning, the file kept.
    {
        ASSERT_TRUE(recorder->downloadRecordTo(big, exported));
        ZkLogCapture log;
        recorder->receiveExport(QString(), 0, QString(), QStringLiteral("x;1;2"));
        EXPECT_FALSE(recorder->isDownloadingRecord());
        QStringList warnings;
        for (const auto& entry : log.entries())
            warnings << entry.text;
        EXPECT_TRUE(warnings.contains(QStringLiteral("void RecorderInstance::receiveExport(const QString &, int, const QString &, "
                                                     "const QString &) recordUuid is empty, closing file")))
            << warnings.join(QLatin1Char('|')).toStdString();
        QTest::qWait(500); // the recorder's own first chunk comes and is dropped
        EXPECT_EQ(RecorderTest::csvLines(readAll(exported)), exportedLines);
    }

    // A cancelled export keeps the file that was there, and leaves no partial one beside it.
    recorder->downloadRecordTo(big, exported);
    recorder->stopExport();
    ASSERT_TRUE(waitUntil([&] { return !recorder->isDownloadingRecord(); }, 60000));
    EXPECT_EQ(RecorderTest::csvLines(readAll(exported)), exportedLines);
    EXPECT_EQ(QDir(folder.filePath("out")).entryList(QDir::Files), QStringList({"export.csv"}));

    // Replay of the first record at speeds 1 and 4 to a listener, values in order, faster at 4.
    sensor.writeLine("exit");
    sensor.waitExit();
    probes.push_back(startProbe("listener", s_port));
    NetworkTest::PeerProgram& listener = *probes.back();
    ASSERT_FALSE(listener.waitReady().isEmpty());
    listener.writeLine("input in int");
    qint64 spans[2] = {0, 0};
    const double speeds[] = {1.0, 4.0};
    for (int run = 0; run < 2; ++run) {
        recorder->loadRecord(record);
        ASSERT_TRUE(waitUntil([&] { return !recorder->isLoadingRecord(); }, 20000));
        ASSERT_TRUE(record->isLoaded()) << recorder->loadingFailReason().toStdString();
        EXPECT_EQ(recorder->currentRecord(), record);
        if (run == 0) {
            listener.writeLine("map in sensor value");
            QTest::qWait(1500);
        }
        for (Speed* speed : record->speedList()) {
            if (qFuzzyCompare(speed->value(), speeds[run]))
                recorder->updateRecordSpeed(record, speed);
        }
        const size_t from = listener.lineCount();
        QElapsedTimer timer;
        timer.start();
        recorder->playRecord(record);
        ASSERT_TRUE(waitUntil([&] { return listener.count("^INPUT in 8") > size_t(run); }, 20000));
        spans[run] = timer.elapsed();
        QStringList values;
        for (const std::string& line : listener.linesFrom(from)) {
            if (line.rfind("INPUT in ", 0) == 0)
                values << QString::fromStdString(line.substr(9));
        }
        EXPECT_EQ(values, QStringList({"1", "2", "3", "4", "5", "6", "7", "8"})) << "speed " << speeds[run];
        // The end of the replay brings it back to its start.
        ASSERT_TRUE(waitUntil([&] { return !recorder->isReplaying() && !recorder->isStoppingRecord(); }, 10000));
        EXPECT_TRUE(record->replayIsAtStart());
        recorder->unloadRecord(record);
    }
    EXPECT_LT(spans[1] * 2, spans[0]);

    // Filtered: the sensor left out of the replay, the listener hears nothing.
    recorder->loadRecord(record);
    ASSERT_TRUE(waitUntil([&] { return !recorder->isLoadingRecord() && record->isLoaded(); }, 20000));
    QStringList agents;
    for (RecordAgentFilter* filter : record->filterList()) {
        agents << filter->name();
        filter->setchecked(filter->name() != QStringLiteral("sensor"));
    }
    ASSERT_TRUE(agents.contains("sensor")) << agents.join(',').toStdString();
    ASSERT_GE(agents.size(), 2) << agents.join(',').toStdString();
    EXPECT_EQ(record->agentsFilterState(), Qt::PartiallyChecked);
    recorder->beforeUpdateRecordAgentsFilter(record);
    EXPECT_TRUE(recorder->isFilteringRecord());
    ASSERT_TRUE(waitUntil([&] { return !recorder->isFilteringRecord(); }, 10000));
    const size_t heardBefore = listener.count("^INPUT in ");
    recorder->playRecord(record);
    ASSERT_TRUE(waitUntil([&] { return !recorder->isReplaying() && !recorder->isStoppingRecord(); }, 20000));
    EXPECT_EQ(listener.count("^INPUT in "), heardBefore);
    recorder->unloadRecord(record);

    // Deleted: gone from the list, here and on the recorder.
    recorder->deleteRecord(big);
    EXPECT_EQ(recorder->recordList().size(), 1);
    recorder->getRecords(QString());
    const int listsBefore = lists.count();
    ASSERT_TRUE(waitUntil([&] { return lists.count() > listsBefore; }));
    EXPECT_EQ(recorder->recordList().size(), 1);

    // Stopped through the network: the instance follows, and an instance just on is not deleted.
    module->deleteRecorder(recorder);
    EXPECT_TRUE(view->getAgentByName("recorder"));
    recorder->disconnectAgent();
    ASSERT_TRUE(waitUntil([&] { return !recorder->isOn(); }, 20000));
    EXPECT_TRUE(recorder->recordList().isEmpty());
}

// --- The window ---------------------------------------------------------------------------------

namespace {

// By object name, through the items shown (delegates of views have no object parent).
QQuickItem* findItemIn(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItemIn(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem* findItem(QQuickWindow* window, const char* name)
{
    return findItemIn(window->contentItem(), QString::fromLatin1(name));
}

// The rows of the recorders list that show, in the order of the window's items.
QList<QQuickItem*> recorderRows(QQuickWindow* window)
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> items{window->contentItem()};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        if (item->objectName().startsWith(QStringLiteral("recorderRow_")) && item->isVisible())
            found << item;
        items += item->childItems();
    }
    return found;
}

// The text of a row's line ("recorderState": its state, what it does, its number of records).
QString recorderRowText(QQuickItem* row, const char* name)
{
    QQuickItem* item = findItemIn(row, QString::fromLatin1(name));
    return item ? item->property("text").toString() : QString();
}

// Where the instance of a row keeps its records (the list does not show it): its folder, its
// database address, or "no store".
QString storeOfRow(QQuickItem* row)
{
    QObject* instance = row ? row->property("instance").value<QObject*>() : nullptr;
    if (!instance)
        return QString();
    const QString folder = instance->property("databaseFolder").toString();
    const QString endpoint = instance->property("cassandraEndpoint").toString();
    return !folder.isEmpty() ? folder : !endpoint.isEmpty() ? endpoint : QStringLiteral("no store");
}

void clickItem(QQuickWindow* window, QQuickItem* item)
{
    ASSERT_TRUE(item);
    const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, center.toPoint());
}

// An item clicked once no veil covers the window: the veil of an operation still under way (a stop
// of the replay, a load) takes the clicks, as it takes a person's, who waits for it to go.
void clickUnveiled(QQuickWindow* window, const char* name)
{
    ASSERT_TRUE(waitUntil([&] {
        for (const char* veil : {"busyOverlay", "progressOverlay"}) {
            QQuickItem* item = findItem(window, veil);
            if (item && item->isVisible())
                return false;
        }
        return true;
    }, 20000)) << "a veil still covers the window";
    clickItem(window, findItem(window, name));
}

void clickBack(QQuickWindow* window)
{
    clickUnveiled(window, "backButton");
}

// Distinct colours of an image, on a coarse grid: a blank window has one or two.
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Opens the plug-in on the current view and gives its one window (null, with the failure
// reported, when it has none).
QPointer<ArbeloModuleQuickWindow> openWindow(ArbeloModulePlugin* plugin)
{
    plugin->open();
    if (plugin->instances().size() != 1) {
        ADD_FAILURE() << "the plug-in opened " << plugin->instances().size() << " windows";
        return nullptr;
    }
    auto* viewInstance = qobject_cast<ArbeloModuleQuickViewInstance*>(plugin->instances().first());
    if (!viewInstance) {
        ADD_FAILURE() << "the plug-in's instance is not a window";
        return nullptr;
    }
    return viewInstance->window();
}

// Types a text, one key per character.
void typeText(QQuickWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Clicks a field, selects what it holds and types a text over it, confirmed with Return.
void typeInto(QQuickWindow* window, QQuickItem* field, const QString& text)
{
    ASSERT_TRUE(field);
    clickItem(window, field);
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }, 2000));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Delete);
    typeText(window, text);
    QTest::keyClick(window, Qt::Key_Return);
}

// Answers the next file dialog as a person does: the path typed into its file name field, then
// Return (the dialog blocks the caller; this runs from its event loop). While the dialog stays
// open (a Return it was not ready for, or taken by its completion list, is lost), Return is
// pressed again, the path typed again where it is no longer there; done once the dialog has
// gone. After a minute the dialog is closed unanswered: the test then fails instead of waiting.
void answerFileDialog(const QString& path)
{
    auto* timer = new QTimer;
    auto* elapsed = new QElapsedTimer;
    auto* answeredAt = new qint64(-1);
    elapsed->start();
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, answeredAt, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        const bool shown = dialog && dialog->isVisible();
        auto* name = shown ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        const bool answered = *answeredAt >= 0;
        if ((answered && !shown) || elapsed->elapsed() > 60000) {
            if (shown)
                dialog->reject();
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            delete answeredAt;
            return;
        }
        if (!name || (answered && elapsed->elapsed() - *answeredAt < 1000))
            return;
        *answeredAt = elapsed->elapsed();
        name->setFocus();
        if (name->text() != path) {
            name->clear();
            QTest::keyClicks(name, path);
        }
        // The completion list, open over the field, would take the Return for itself.
        if (QCompleter* completer = name->completer(); completer && completer->popup()->isVisible())
            completer->popup()->hide();
        QTest::keyClick(name, Qt::Key_Return);
    });
    timer->start();
}

// The module of the window (the root item's `arbeloModule`). The plug-in file holds its own copy
// of the classes: its objects are read through their properties.
QObject* windowModule(QQuickWindow* window)
{
    QQuickItem* scene = window->contentItem();
    while (scene->parentItem())
        scene = scene->parentItem();
    QList<QQuickItem*> items{scene};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        if (QObject* module = item->property("arbeloModule").value<QObject*>())
            return module;
        items += item->childItems();
    }
    return nullptr;
}

QObject* currentRecorderOf(QObject* module)
{
    return module ? module->property("currentRecorder").value<QObject*>() : nullptr;
}

bool flag(QObject* object, const char* name)
{
    return object && object->property(name).toBool();
}

// The process of this machine whose command line holds all these words (0 when none).
pid_t processWith(const QList<QByteArray>& words)
{
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isNumber = false;
        const int pid = entry.toInt(&isNumber);
        if (!isNumber)
            continue;
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = file.readAll();
        bool all = !line.isEmpty();
        for (const QByteArray& word : words)
            all = all && line.contains(word);
        if (all)
            return pid_t(pid);
    }
    return 0;
}

// Which page the window shows: the recorders list or a configuration.
bool showsRecordersPage(QQuickWindow* window)
{
    QQuickItem* back = findItem(window, "backButton");
    QQuickItem* create = findItem(window, "createRecorderButton");
    return create && create->isVisible() && (!back || !back->isVisible());
}

// Messages of the process while it lives (the password must never be among them).
struct MessageLog {
    static inline QStringList lines;
    static inline QtMessageHandler previous = nullptr;
    MessageLog() { lines.clear(); previous = qInstallMessageHandler(&MessageLog::handle); }
    ~MessageLog() { qInstallMessageHandler(previous); }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        lines << message;
        if (previous)
            previous(type, context, message);
    }
};

// The plug-in file loaded as the editor loads it, its window open on the current view and active;
// the window goes with it. `window` and `recorders` (the window's module) are null, with the
// failure reported, when it does not show.
struct ShownWindow {
    QPluginLoader loader;
    ArbeloModulePlugin* plugin = nullptr;
    QPointer<ArbeloModuleQuickWindow> window;
    QObject* recorders = nullptr;
    ShownWindow()
    {
        UiTest::registeredEngine();
        loader.setFileName(QStringLiteral(RECORDERPLUG_FILE));
        plugin = qobject_cast<ArbeloModulePlugin*>(loader.instance());
        if (!plugin) {
            ADD_FAILURE() << "the plug-in file does not load: " << loader.errorString().toStdString();
            return;
        }
        window = openWindow(plugin);
        if (!window || !QTest::qWaitForWindowExposed(window)) {
            ADD_FAILURE() << "the window does not show";
            window = nullptr;
            return;
        }
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        recorders = windowModule(window);
    }
    ~ShownWindow()
    {
        if (plugin)
            plugin->onApplicationAboutToQuit();
    }
};

// A notice drawn in a grabbed image as the window draws its notices: white words on red-brown.
void expectNoticeDrawn(const QImage& image, QQuickItem* notice)
{
    const QRect area = notice->mapRectToScene(QRectF(0, 0, notice->width(), notice->height())).toAlignedRect();
    int red = 0, white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            red += pixel.red() > 70 && pixel.red() < 110 && pixel.green() < 50;
            white += pixel.lightness() > 200;
        }
    EXPECT_GT(red, area.width() * area.height() / 3);
    EXPECT_GT(white, 50);
}

// A box drawn in a grabbed image: much of its area in its colour, and light words on it.
void expectBoxDrawn(const QImage& image, QQuickItem* box, const QColor& colour)
{
    const QRect area = box->mapRectToScene(QRectF(0, 0, box->width(), box->height())).toAlignedRect();
    int own = 0, light = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            own += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                       + std::abs(pixel.blue() - colour.blue()) < 24;
            light += pixel.lightness() > 200;
        }
    EXPECT_GT(own, area.width() * area.height() / 4) << box->objectName().toStdString();
    EXPECT_GT(light, 50) << box->objectName().toStdString();
}

} // namespace

TEST_F(RecorderDocument, TheWindowMakesARecorderRenamesItAndDeletesItWithTheMouseAndKeyboard)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    UiTest::registeredEngine();
    QPluginLoader loader(QStringLiteral(RECORDERPLUG_FILE));
    auto* plugin = qobject_cast<ArbeloModulePlugin*>(loader.instance());
    ASSERT_TRUE(plugin);

    // Opened on a view without recorder: a recorder is made, its configuration shown, name focused.
    QPointer<ArbeloModuleQuickWindow> window = openWindow(plugin);
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->title(), QStringLiteral("Record & Replay"));
    EXPECT_EQ(window->size(), QSize(420, 726));
    // Not on the network: the header says so.
    QQuickItem* warning = findItem(window, "connectionWarning");
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->property("text").toString(), QStringLiteral("Please connect your platform"));
    ASSERT_TRUE(waitUntil([&] { return view->getAllClassInstances().size() == 1; }));
    SystemViewClassInstance* created = view->getAllClassInstances().first();
    EXPECT_EQ(created->classObject()->uuid(), ReservedAgentAndToolFamilies::RECORDER_CLASS_UUID);
    QQuickItem* nameField = findItem(window, "nameField");
    ASSERT_TRUE(nameField);
    ASSERT_TRUE(waitUntil([&] { return nameField->hasActiveFocus(); }));

    // A new name typed and confirmed renames the class instance, one undoable edit.
    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window.data(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : QStringLiteral("studio"))
        QTest::keyClick(window.data(), c.toLatin1());
    QTest::keyClick(window.data(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return created->name() == QStringLiteral("studio"); }));
    QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-configuration"));
    EXPECT_GT(colourCount(image), 8);
    // The selected tab's label stands out from its tab: light text on a dark tab.
    QQuickItem* configTab = findItem(window, "configTabButton");
    ASSERT_TRUE(configTab && configTab->property("checked").toBool());
    const QRect tabArea = configTab->mapRectToScene(QRectF(0, 0, configTab->width(), configTab->height() - 3))
                              .toAlignedRect()
                              .intersected(image.rect());
    int lightest = 0;
    for (int y = tabArea.top(); y <= tabArea.bottom(); ++y)
        for (int x = tabArea.left(); x <= tabArea.right(); ++x)
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
    const int tabGrey = qGray(image.pixel(tabArea.left() + 2, tabArea.top() + 2));
    EXPECT_GT(lightest - tabGrey, 120) << "label " << lightest << " on tab " << tabGrey;
    // An off recorder's configuration shows no banner or button of its own to start it (the list's
    // switch does), and its records tab no words on what a recorder without a store can do.
    EXPECT_FALSE(findItem(window, "startHint"));
    EXPECT_FALSE(findItem(window, "startRecorderButton"));
    EXPECT_FALSE(findItem(window, "offlineHint"));

    // Back to the list: the recorder is there, off, with its delete button.
    clickBack(window);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = findItem(window, "recorderRow_studio")) && row->isVisible(); }));
    QTest::qWait(100);
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-recorders"));
    EXPECT_GT(colourCount(image), 8);
    // Its row: name, state and records; not where it keeps them.
    EXPECT_EQ(recorderRowText(row, "recorderState"), QStringLiteral("Off \u00b7 0 records"));
    EXPECT_FALSE(findItemIn(row, QStringLiteral("recorderStore")));

    // Deleted after the confirmation: the class instance leaves the view. The question is
    // answered with the keys as with the mouse: Escape keeps the recorder, Enter takes the
    // highlighted OK (Tab moves to CANCEL, which Enter then takes), and OK clicked deletes it.
    QObject* dialog = window->contentItem()->findChild<QObject*>(QStringLiteral("confirmRecorderDeletion"));
    ASSERT_TRUE(dialog);
    QQuickItem* scene = window->contentItem();
    while (scene->parentItem())
        scene = scene->parentItem();
    const struct {
        const char* name;
        std::function<void()> answer;
        bool deletes;
    } answers[] = {
        {"Escape", [&] { QTest::keyClick(window.data(), Qt::Key_Escape); }, false},
        {"Tab then Enter", [&] { QTest::keyClick(window.data(), Qt::Key_Tab); QTest::keyClick(window.data(), Qt::Key_Enter); }, false},
        {"Return", [&] { QTest::keyClick(window.data(), Qt::Key_Return); }, true},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(waitUntil([&] { return (row = findItem(window, "recorderRow_studio")) && row->isVisible(); }));
        clickItem(window, findItemIn(row, QStringLiteral("deleteRecorderButton")));
        ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
        EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Do you want to delete recorder 'studio' ?"));
        QQuickItem* ok = findItemIn(scene, QStringLiteral("confirmDeletionOk"));
        ASSERT_TRUE(ok);
        EXPECT_TRUE(ok->property("highlighted").toBool());
        EXPECT_TRUE(waitUntil([&] { return ok->hasActiveFocus(); }));
        if (a.deletes) {
            image = window->grabWindow();
            UiTest::saveScreenshot(image, QStringLiteral("recorder-window-confirm-deletion"));
        }
        a.answer();
        EXPECT_TRUE(waitUntil([&] { return !dialog->property("visible").toBool(); }));
        if (a.deletes) {
            EXPECT_TRUE(waitUntil([&] { return view->getAllClassInstances().isEmpty(); }));
        } else {
            QTest::qWait(300);
            EXPECT_EQ(view->getAllClassInstances().size(), 1);
        }
    }

    // The list's button makes a new one (reported to the usage analytics on the way) and opens its
    // configuration with the name focused, as for the first one: on an empty view, then beside a
    // recorder already listed (the new one opens, not the one before). Back on the list, both are.
    QObject* windowRecorders = windowModule(window);
    ASSERT_TRUE(windowRecorders);
    const QString names[] = {QStringLiteral("first"), QStringLiteral("second")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(waitUntil([&] { return showsRecordersPage(window); }));
        const qsizetype before = view->getAllClassInstances().size();
        clickItem(window, findItem(window, "createRecorderButton"));
        ASSERT_TRUE(waitUntil([&] { return view->getAllClassInstances().size() == before + 1; }));
        SystemViewClassInstance* made = view->getAllClassInstances().last();
        QObject* shown = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (shown = currentRecorderOf(windowRecorders)) != nullptr; }));
        EXPECT_EQ(shown->property("name").toString(), made->name());
        EXPECT_FALSE(showsRecordersPage(window));
        EXPECT_TRUE(configTab->property("checked").toBool());
        ASSERT_TRUE(waitUntil([&] { return nameField->hasActiveFocus(); }));
        // Named with the keyboard at once, where the focus is.
        QTest::keyClick(window.data(), Qt::Key_A, Qt::ControlModifier);
        typeText(window, name);
        QTest::keyClick(window.data(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return made->name() == name; }));
        image = window->grabWindow();
        UiTest::saveScreenshot(image, QStringLiteral("recorder-window-new-recorder-") + name);
        EXPECT_GT(colourCount(image), 8);
        clickBack(window);
    }
    ASSERT_TRUE(waitUntil([&] { return showsRecordersPage(window); }));
    for (const QString& name : names) {
        QQuickItem* listed = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            return (listed = findItem(window, qPrintable(QStringLiteral("recorderRow_") + name))) && listed->isVisible();
        })) << name.toStdString();
    }
    EXPECT_EQ(view->getAllClassInstances().size(), 2);

    // A name that another agent of the view holds is refused: the field shows the recorder's own
    // name again, and still follows the recorder opened next.
    clickItem(window, findItem(window, "recorderRow_first"));
    ASSERT_TRUE(waitUntil([&] { return nameField->hasActiveFocus(); }));
    EXPECT_EQ(nameField->property("text").toString(), QStringLiteral("first"));
    QTest::keyClick(window.data(), Qt::Key_A, Qt::ControlModifier);
    typeText(window, QStringLiteral("second"));
    QTest::keyClick(window.data(), Qt::Key_Return);
    EXPECT_EQ(nameField->property("text").toString(), QStringLiteral("first"));
    clickBack(window);
    ASSERT_TRUE(waitUntil([&] { return showsRecordersPage(window); }));
    clickItem(window, findItem(window, "recorderRow_second"));
    ASSERT_TRUE(waitUntil([&] {
        QObject* opened = currentRecorderOf(windowRecorders);
        return opened && opened->property("name").toString() == QStringLiteral("second");
    }));
    EXPECT_EQ(nameField->property("text").toString(), QStringLiteral("second"));
    QStringList viewNames;
    for (SystemViewClassInstance* instance : view->getAllClassInstances())
        viewNames << instance->name();
    EXPECT_EQ(viewNames, QStringList({QStringLiteral("first"), QStringLiteral("second")}));

    // Another view chosen while the configuration is open, a name half typed: the recorder goes
    // with its view and the window shows the list of the new one, without a fault in its QML; the
    // list's button then makes that view's first recorder and opens it.
    {
        MessageLog log;
        ASSERT_TRUE(waitUntil([&] { return nameField->hasActiveFocus(); }));
        typeText(window, QStringLiteral("thi"));
        const QString uuid = handler->createSystemView();
        SystemView* sensors = nullptr;
        for (SystemView* each : handler->document()->systemViews())
            if (each->uuid() == uuid)
                sensors = each;
        ASSERT_TRUE(sensors);
        handler->updateSystemViewName(sensors, QStringLiteral("Sensors"));
        handler->selectSystemView(sensors);
        ASSERT_EQ(handler->currentSystemView(), sensors);
        ASSERT_TRUE(waitUntil([&] { return showsRecordersPage(window); }));
        EXPECT_FALSE(currentRecorderOf(windowRecorders));
        QTest::qWait(200);
        image = window->grabWindow();
        UiTest::saveScreenshot(image, QStringLiteral("recorder-window-view-switched"));
        EXPECT_GT(colourCount(image), 8);
        clickItem(window, findItem(window, "createRecorderButton"));
        ASSERT_TRUE(waitUntil([&] { return sensors->getAllClassInstances().size() == 1; }));
        ASSERT_TRUE(waitUntil([&] { return currentRecorderOf(windowRecorders) != nullptr; }));
        EXPECT_TRUE(waitUntil([&] { return nameField->hasActiveFocus(); }));
        EXPECT_EQ(nameField->property("text").toString(), sensors->getAllClassInstances().first()->name());
        EXPECT_EQ(view->getAllClassInstances().size(), 2); // the former view keeps its recorders
        QStringList faults;
        for (const QString& line : MessageLog::lines)
            if (line.contains(QStringLiteral("qrc:/qml/")) || line.contains(QStringLiteral("TypeError")))
                faults << line;
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
    plugin->onApplicationAboutToQuit();
    EXPECT_TRUE(waitUntil([&] { return window.isNull(); }));
}

// The window on a real recorder: options typed while it is off reach its command line (the
// password never shows, in the field or the log); then a recording paused and resumed, the record
// renamed in its row, filters applied while it records, and the network lost while a
// configuration is open.
TEST_F(RecorderDocument, TheWindowSetsOptionsRecordsPausesRenamesAndFiltersOnTheRealRecorder)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    MessageLog log;
    connectEditor();
    QDir(folder.path()).mkpath("db");
    const QString port = QString::number(s_port);
    // No store yet: it is typed into the window below.
    RecorderInstance* placed = place("rec", "--name rec --device lo --port " + port);
    ASSERT_TRUE(placed);
    // Beside it, one whose program is not there: its start is refused.
    RecorderInstance* ghost = place("ghost", "--name ghost");
    ASSERT_TRUE(ghost);
    const QString missingProgram = folder.filePath("gone/ombRecorder");
    ghost->encounteredAgentsOnHost()->updateEncounteredAgentInfoCommandLine(ghost->encounteredAgentInfo(),
                                                                            missingProgram + " --name ghost");
    // Only the window's module from here on: the plug-in file holds its own copy of the classes,
    // and the answers of the recorder reach the module that declared the reply services.
    const QPointer<EncounteredAgentInfo> info = placed->encounteredAgentInfo();
    const auto commandLine = [&] { return info ? info->commandLine() : QString(); };
    module.reset();
    // The window goes whatever happens below.
    const ShownWindow shown;
    QPointer<ArbeloModuleQuickWindow> window = shown.window;
    QObject* windowRecorders = shown.recorders;
    ASSERT_TRUE(window && windowRecorders);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = findItem(window, "recorderRow_rec")) && row->isVisible(); }));
    EXPECT_FALSE(currentRecorderOf(windowRecorders));

    // A start that is refused leaves the recorder off and says why in the log, not in the window.
    QQuickItem* ghostRow = findItem(window, "recorderRow_ghost");
    ASSERT_TRUE(ghostRow);
    QQuickItem* failure = findItem(window, "failureNotice");
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isVisible());
    clickItem(window, findItemIn(ghostRow, QStringLiteral("onOffButton")));
    EXPECT_TRUE(waitUntil([&] { return log.lines.contains(QStringLiteral("\"%1\" not found.").arg(missingProgram)); }, 5000))
        << log.lines.join('\n').toStdString();
    QTest::qWait(300);
    EXPECT_FALSE(failure->isVisible());
    EXPECT_TRUE(recorderRowText(ghostRow, "recorderState").startsWith(QStringLiteral("Off")));
    UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("recorder-window-start-refused"));

    // The configuration of the recorder, off: keyspace, authentication and security typed in.
    clickItem(window, row);
    QObject* instance = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (instance = currentRecorderOf(windowRecorders)) != nullptr; }));
    // The store's folder typed and left with Tab reaches the command line, and the field shows it.
    EXPECT_TRUE(flag(instance, "offlineMode"));
    QQuickItem* endpoint = findItem(window, "endpointField");
    ASSERT_TRUE(endpoint);
    clickItem(window, endpoint);
    ASSERT_TRUE(waitUntil([&] { return endpoint->hasActiveFocus(); }, 2000));
    typeText(window, folder.filePath("db"));
    QTest::keyClick(window.data(), Qt::Key_Tab);
    EXPECT_TRUE(commandLine().endsWith(" --database " + folder.filePath("db"))) << commandLine().toStdString();
    EXPECT_FALSE(flag(instance, "offlineMode"));
    EXPECT_EQ(endpoint->property("text").toString(), folder.filePath("db"));
    clickItem(window, findItem(window, "customKeyspaceBox"));
    EXPECT_TRUE(flag(instance, "useCustomKeyspace"));
    // Only letters, digits and underscores are kept, and the field shows what was kept.
    typeInto(window, findItem(window, "keyspaceField"), QStringLiteral("take-2 ws!"));
    EXPECT_EQ(instance->property("customKeyspace").toString(), QStringLiteral("take2ws"));
    EXPECT_EQ(findItem(window, "keyspaceField")->property("text").toString(), QStringLiteral("take2ws"));
    clickItem(window, findItem(window, "authenticationBox"));
    EXPECT_TRUE(flag(instance, "useAuthentication"));
    typeInto(window, findItem(window, "usernameField"), QStringLiteral("  ops "));
    typeInto(window, findItem(window, "passwordField"), QStringLiteral("s3cret pw"));
    EXPECT_EQ(instance->property("username").toString(), QStringLiteral("ops"));
    EXPECT_EQ(instance->property("password").toString(), QStringLiteral("s3cret pw"));
    // The password shows hidden.
    QQuickItem* password = findItem(window, "passwordField");
    EXPECT_FALSE(password->property("displayText").toString().contains(QStringLiteral("s3cret")));
    EXPECT_EQ(password->property("displayText").toString().size(), 9);
    // The security box is a check box of the page's kind: unchecked, its box looks as the other
    // unchecked ones do.
    {
        const QImage page = window->grabWindow();
        UiTest::saveScreenshot(page, QStringLiteral("recorder-window-check-boxes"));
        const auto boxOf = [&](const char* name) {
            QQuickItem* control = findItem(window, name);
            auto* indicator = control ? control->property("indicator").value<QQuickItem*>() : nullptr;
            if (!indicator || !indicator->isVisible())
                return QImage();
            const QRectF shown = indicator->mapRectToScene(QRectF(0, 0, indicator->width(), indicator->height()));
            const double scale = page.devicePixelRatio();
            return page.copy(QRectF(shown.topLeft() * scale, shown.size() * scale).toAlignedRect());
        };
        const QImage plain = boxOf("timestampedReplayBox");
        ASSERT_FALSE(plain.isNull());
        EXPECT_EQ(boxOf("securityBox"), plain);
    }
    // Security on: the certificate fields show; off again before the start.
    clickItem(window, findItem(window, "securityBox"));
    EXPECT_TRUE(flag(instance, "isRuvideviSecurityActivate"));
    QQuickItem* certificates = findItem(window, "certificates");
    ASSERT_TRUE(certificates);
    EXPECT_TRUE(waitUntil([&] { return certificates->isVisible(); }, 2000));
    QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-options"));
    EXPECT_GT(colourCount(image), 8);
    const QString line = commandLine();
    EXPECT_TRUE(line.contains(QStringLiteral("--keyspace take2ws"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("--cassandra_username ops --cassandra_password \"s3cret pw\"")))
        << line.toStdString();
    clickItem(window, findItem(window, "securityBox"));
    EXPECT_FALSE(flag(instance, "isRuvideviSecurityActivate"));
    // Switched off, the keyspace and the credentials leave the command line (the recorder below
    // records into its folder, where they have no use).
    clickItem(window, findItem(window, "customKeyspaceBox"));
    clickItem(window, findItem(window, "authenticationBox"));
    EXPECT_FALSE(flag(instance, "useCustomKeyspace"));
    EXPECT_FALSE(flag(instance, "useAuthentication"));
    EXPECT_EQ(commandLine(), QStringLiteral(OMBRECORDER_PATH " --name rec --device lo --port ") + port
                                         + " --database " + folder.filePath("db"));
    EXPECT_EQ(instance->property("customKeyspace").toString(), QStringLiteral("take2ws"));
    for (const QString& message : MessageLog::lines)
        EXPECT_FALSE(message.contains(QStringLiteral("s3cret"))) << message.toStdString();

    // Started from the list.
    clickBack(window);
    ASSERT_TRUE(waitUntil([&] { return showsRecordersPage(window) && !currentRecorderOf(windowRecorders); }));
    ASSERT_TRUE(waitUntil([&] { return (row = findItem(window, "recorderRow_rec")) && row->isVisible(); }));
    clickItem(window, findItemIn(row, QStringLiteral("onOffButton")));
    ASSERT_TRUE(waitUntil([&] { return flag(instance, "isOn"); }, 20000));
    const pid_t pid = processWith({QByteArray("ombRecorder"), folder.filePath("db").toUtf8()});
    // The recorder goes whatever happens below (a recorder left running kept the program alive).
    const std::shared_ptr<void> stopping(nullptr, [pid](void*) {
        if (pid > 0 && ::kill(pid, 0) == 0)
            ::kill(pid, SIGTERM);
    });

    // A recording, paused and resumed from the records tab; the list shows "paused".
    probes.push_back(startProbe("sensor", s_port));
    NetworkTest::PeerProgram& sensor = *probes.back();
    ASSERT_FALSE(sensor.waitReady().isEmpty());
    sensor.writeLine("output value int");
    sensor.writeLine("serve record_filters loaded_frome_file:bool filters:string");
    sensor.writeLine("serve records records_list:string");
    QTest::qWait(2000);
    clickItem(window, row);
    ASSERT_TRUE(waitUntil([&] { return currentRecorderOf(windowRecorders) == instance; }));
    QQuickItem* recordingButton = findItem(window, "recordingButton");
    ASSERT_TRUE(recordingButton);
    ASSERT_TRUE(waitUntil([&] { return recordingButton->isVisible(); }));
    EXPECT_EQ(recordingButton->property("text").toString(), QStringLiteral("START RECORDING"));
    QTest::qWait(300); // the tab laid out
    clickItem(window, recordingButton);
    ASSERT_TRUE(waitUntil([&] { return flag(instance, "isRecording"); }, 10000));
    EXPECT_EQ(recordingButton->property("text").toString(), QStringLiteral("STOP RECORDING"));
    for (int i = 1; i <= 4; ++i) {
        sensor.writeLine("write value " + std::to_string(i));
        QTest::qWait(150);
    }
    QTest::qWait(2000); // a record long enough to be seen replaying below
    QQuickItem* pause = findItem(window, "pauseRecordingButton");
    ASSERT_TRUE(pause && pause->isVisible());
    EXPECT_EQ(pause->property("text").toString(), QStringLiteral("PAUSE"));
    clickItem(window, pause);
    ASSERT_TRUE(waitUntil([&] { return flag(instance, "isRecordingPaused"); }, 5000));
    EXPECT_EQ(pause->property("text").toString(), QStringLiteral("RESUME"));
    QQuickItem* state = findItem(window, "recordingState");
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->property("text").toString().endsWith(QStringLiteral(" paused")));
    // Still paused a second later: the recorder's silence does not end the recording.
    QTest::qWait(1000);
    EXPECT_TRUE(flag(instance, "isRecording"));
    EXPECT_TRUE(flag(instance, "isRecordingPaused"));
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-recording-paused"));
    EXPECT_GT(colourCount(image), 8);

    clickBack(window);
    ASSERT_TRUE(waitUntil([&] { return showsRecordersPage(window); }));
    QQuickItem* rowState = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        rowState = nullptr;
        for (QQuickItem* child : findItem(window, "recorderRow_rec")->findChildren<QQuickItem*>()) {
            if (child->property("text").toString().startsWith(QStringLiteral("On \u00b7 REC ")))
                rowState = child;
        }
        return rowState != nullptr;
    }));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(" paused \u00b7 \\d+ records?$")).match(rowState->property("text").toString()).hasMatch())
        << rowState->property("text").toString().toStdString();
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-list-paused"));
    EXPECT_GT(colourCount(image), 8);

    // The filters' APPLY reaches the recorder while it records; the other options stay locked.
    clickItem(window, findItem(window, "recorderRow_rec"));
    ASSERT_TRUE(waitUntil([&] { return currentRecorderOf(windowRecorders) == instance; }));
    QQuickItem* filters = findItem(window, "filtersArea");
    ASSERT_TRUE(filters);
    EXPECT_FALSE(filters->isVisible());
    clickItem(window, findItem(window, "configTabButton"));
    ASSERT_TRUE(waitUntil([&] { return filters->isVisible(); }));
    EXPECT_TRUE(filters->isEnabled());
    EXPECT_FALSE(findItem(window, "commandLineOptions")->isEnabled());
    clickItem(window, filters);
    ASSERT_TRUE(waitUntil([&] { return filters->hasActiveFocus(); }, 2000));
    QTest::keyClick(window.data(), Qt::Key_A, Qt::ControlModifier);
    typeText(window, QStringLiteral("-sensor"));
    clickItem(window, findItem(window, "applyFiltersButton"));
    EXPECT_EQ(instance->property("recordFilters").toString(), QStringLiteral("-sensor"));
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-filters-while-recording"));
    EXPECT_GT(colourCount(image), 8);
    // Asked for its filters, the recorder answers with those applied.
    sensor.writeLine("call rec get_record_filters");
    EXPECT_FALSE(sensor.findLine("^CALLED record_filters .*filters=-sensor").empty());

    // Resumed, stopped: one record in the records tab, renamed in its row.
    clickItem(window, findItem(window, "recordsTabButton"));
    ASSERT_TRUE(waitUntil([&] { return pause->isVisible(); }));
    clickItem(window, pause);
    EXPECT_TRUE(waitUntil([&] { return !flag(instance, "isRecordingPaused"); }, 5000));
    EXPECT_EQ(pause->property("text").toString(), QStringLiteral("PAUSE"));
    clickItem(window, recordingButton);
    ASSERT_TRUE(waitUntil([&] { return !flag(instance, "isRecording"); }, 10000));
    QQuickItem* recordName = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QList<QQuickItem*> items{window->contentItem()};
        while (!items.isEmpty() && !recordName) {
            QQuickItem* item = items.takeFirst();
            if (item->objectName().startsWith(QStringLiteral("recordName_")) && item->isVisible())
                recordName = item;
            items += item->childItems();
        }
        return recordName != nullptr;
    }, 10000));
    typeInto(window, recordName, QStringLiteral("  morning take "));
    EXPECT_TRUE(waitUntil([&] { return findItem(window, "recordName_morning take") != nullptr; }));
    // Renamed on the recorder: the list it sends holds the new name (the rename and the probe's
    // question come from two peers, so a list asked for at once may still have the former name).
    const auto recorderList = [&] {
        const size_t before = sensor.count("^CALLED records ");
        sensor.writeLine("callargs rec get_records probe string:");
        if (!waitUntil([&] { return sensor.count("^CALLED records ") > before; }))
            return std::string();
        const std::vector<std::string> lines = sensor.linesFrom(0);
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (line->rfind("CALLED records ", 0) == 0)
                return *line;
        }
        return std::string();
    };
    EXPECT_TRUE(waitUntil([&] { return recorderList().find("morning take") != std::string::npos; }, 10000));
    // An empty name brings the former one back and sends nothing.
    QQuickItem* renamed = findItem(window, "recordName_morning take");
    ASSERT_TRUE(renamed);
    typeInto(window, renamed, QStringLiteral("   "));
    EXPECT_EQ(renamed->property("text").toString(), QStringLiteral("morning take"));
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-record-renamed"));
    EXPECT_GT(colourCount(image), 8);
    QTest::qWait(300);
    EXPECT_NE(recorderList().find("morning take"), std::string::npos);

    // Replayed from its row: loaded, played, stopped.
    QQuickItem* load = findItem(window, "loadRecordButton");
    ASSERT_TRUE(load && load->isVisible());
    clickItem(window, load);
    const auto current = [&] { return instance->property("currentRecord").value<QObject*>(); };
    ASSERT_TRUE(waitUntil([&] { return current() && current()->property("isLoaded").toBool(); }, 20000));
    QQuickItem* play = findItem(window, "playRecordButton");
    ASSERT_TRUE(play);
    ASSERT_TRUE(waitUntil([&] { return play->isVisible(); }));
    EXPECT_EQ(play->property("text").toString(), QStringLiteral("PLAY"));
    QTest::qWait(300); // the row laid out
    clickItem(window, play);
    ASSERT_TRUE(waitUntil([&] {
        return flag(instance, "isReplaying") && current()->property("replayProgressInSecond").toDouble() > 0
               && play->property("text").toString() == QStringLiteral("PAUSE");
    }, 10000));
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-replaying"));
    EXPECT_GT(colourCount(image), 8);
    // A narrower window: the loaded record's texts and buttons stay inside its row (the buttons
    // go on to a second line).
    window->resize(300, window->height());
    ASSERT_TRUE(waitUntil([&] { return window->contentItem()->width() == 300; }, 5000));
    QTest::qWait(300);
    {
        QQuickItem* row = findItem(window, "recordRow");
        ASSERT_TRUE(row);
        const QRectF inside = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        EXPECT_LE(inside.right(), 300);
        for (const char* name : {"recordDuration", "replayTimeField", "playRecordButton", "stopRecordButton",
                                 "downloadRecordButton", "deleteRecordButton"}) {
            QQuickItem* item = findItem(window, name);
            ASSERT_TRUE(item && item->isVisible()) << name;
            const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            EXPECT_TRUE(inside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown)) << name << " lies outside its record's row";
        }
        UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("recorder-window-replaying-narrow"));
    }
    window->resize(420, window->height());
    ASSERT_TRUE(waitUntil([&] { return window->contentItem()->width() == 420; }, 5000));
    QTest::qWait(300);
    clickItem(window, findItem(window, "stopRecordButton"));
    EXPECT_TRUE(waitUntil([&] { return !flag(instance, "isReplaying"); }, 10000));
    EXPECT_EQ(play->property("text").toString(), QStringLiteral("PLAY"));

    // A record file that cannot be loaded: the recorder's reason shows until the next load.
    clickUnveiled(window, "fileTabButton");
    QQuickItem* pathField = findItem(window, "recordFilePathField");
    ASSERT_TRUE(pathField);
    ASSERT_TRUE(waitUntil([&] { return pathField->isVisible(); }));
    const QString missingFile = folder.filePath("no such record.csv");
    typeInto(window, pathField, missingFile);
    clickItem(window, findItem(window, "loadRecordFileButton"));
    QQuickItem* loadFailure = findItem(window, "loadingFailure");
    ASSERT_TRUE(loadFailure);
    ASSERT_TRUE(waitUntil([&] { return loadFailure->isVisible(); }, 20000));
    const QString reason = findItem(window, "loadingFailureText")->property("text").toString();
    EXPECT_TRUE(reason.startsWith(QStringLiteral("The record could not be loaded: Unable to load file ")))
        << reason.toStdString();
    EXPECT_TRUE(reason.contains(missingFile)) << reason.toStdString();
    EXPECT_EQ(reason, QStringLiteral("The record could not be loaded: ") + instance->property("loadingFailReason").toString());
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-load-failed"));
    EXPECT_GT(colourCount(image), 8);
    // It stays on the records tab, and goes with the next load.
    clickItem(window, findItem(window, "recordsTabButton"));
    EXPECT_TRUE(loadFailure->isVisible());
    clickItem(window, findItem(window, "loadRecordButton"));
    EXPECT_TRUE(waitUntil([&] { return !loadFailure->isVisible(); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return current() && current()->property("isLoaded").toBool(); }, 20000));

    // An import the recorder refuses (no line of the file is a record): told in the window.
    const QString notARecord = folder.filePath("notes.csv");
    {
        QFile file(notARecord);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("these are notes\nnot a record\n");
    }
    answerFileDialog(notARecord);
    clickItem(window, findItem(window, "importButton"));
    ASSERT_TRUE(waitUntil([&] { return failure->isVisible(); }, 30000));
    const QString stopped = findItem(window, "failureText")->property("text").toString();
    EXPECT_EQ(stopped, QStringLiteral("The import of %1 into 'rec' stopped: the recorder refused it (its log tells why)")
                           .arg(notARecord));
    EXPECT_FALSE(flag(instance, "isImportingRecord"));
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-import-refused"));
    EXPECT_GT(colourCount(image), 8);
    clickItem(window, findItem(window, "failureOkButton"));
    EXPECT_TRUE(waitUntil([&] { return !failure->isVisible(); }, 2000));

    // Switched off from the list: the process ends, the same row shows ON, and the store's folder
    // stays in its configuration. The row counts its records, on and off alike.
    clickBack(window);
    ASSERT_TRUE(waitUntil([&] { return showsRecordersPage(window); }));
    ASSERT_TRUE(waitUntil([&] { return (row = findItem(window, "recorderRow_rec")) && row->isVisible(); }));
    QQuickItem* onOff = findItemIn(row, QStringLiteral("onOffButton"));
    EXPECT_EQ(onOff->property("text").toString(), QStringLiteral("SWITCH OFF"));
    QQuickItem* rowText = findItemIn(row, QStringLiteral("recorderState"));
    ASSERT_TRUE(rowText);
    EXPECT_TRUE(waitUntil([&] { return rowText->property("text").toString() == QStringLiteral("On \u00b7 1 record"); }))
        << rowText->property("text").toString().toStdString();
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-list-one-record"));
    clickItem(window, onOff);
    ASSERT_TRUE(waitUntil([&] { return !flag(instance, "isOn"); }, 20000));
    EXPECT_TRUE(waitUntil([&] { return ::kill(pid, 0) != 0; }, 10000)) << "the recorder process still runs";
    EXPECT_EQ(onOff->property("text").toString(), QStringLiteral("SWITCH ON"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Off \u00b7 \\d+ records?$")).match(rowText->property("text").toString()).hasMatch())
        << rowText->property("text").toString().toStdString();
    clickItem(window, row);
    ASSERT_TRUE(waitUntil([&] { return currentRecorderOf(windowRecorders) == instance; }));
    ASSERT_TRUE(waitUntil([&] { return endpoint->isVisible(); }));
    EXPECT_EQ(endpoint->property("text").toString(), folder.filePath("db"));
    EXPECT_TRUE(findItem(window, "commandLineOptions")->isEnabled());
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-off-keeps-store"));
    EXPECT_GT(colourCount(image), 8);

    // Off the network with a configuration open: back to the list, no current recorder.
    EXPECT_FALSE(showsRecordersPage(window));
    configuration->disconnectFromRuvidevi();
    EXPECT_TRUE(waitUntil([&] { return showsRecordersPage(window); }));
    EXPECT_FALSE(currentRecorderOf(windowRecorders));
    EXPECT_TRUE(findItem(window, "connectionWarning")->isVisible());
    // Off the network the recorder cannot be switched on.
    ASSERT_TRUE(waitUntil([&] { return (row = findItem(window, "recorderRow_rec")) && row->isVisible(); }));
    EXPECT_FALSE(findItemIn(row, QStringLiteral("onOffButton"))->isEnabled());
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-network-lost"));
    EXPECT_GT(colourCount(image), 8);
}

// Recorders named in their configuration before their first start, as a new user does: the one
// the window places on a view without recorder, then one of "+ NEW RECORDER". Each started from
// its page records with a running clock, and its replay moves the time and the slider of its record.
TEST_F(RecorderDocument, RecordersRenamedBeforeTheirFirstStartCountTheirRecordingAndTheirReplay)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    connectEditor();
    module.reset();
    UiTest::registeredEngine();
    QPluginLoader loader(QStringLiteral(RECORDERPLUG_FILE));
    auto* plugin = qobject_cast<ArbeloModulePlugin*>(loader.instance());
    ASSERT_TRUE(plugin);
    QPointer<ArbeloModuleQuickWindow> window = openWindow(plugin);
    const std::unique_ptr<ArbeloModulePlugin, void (*)(ArbeloModulePlugin*)> closing(
        plugin, [](ArbeloModulePlugin* open) { open->onApplicationAboutToQuit(); });
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QObject* windowRecorders = windowModule(window);
    ASSERT_TRUE(windowRecorders);
    std::vector<pid_t> started;
    const std::shared_ptr<void> stopping(nullptr, [&started](void*) {
        for (const pid_t pid : started)
            if (pid > 0 && ::kill(pid, 0) == 0)
                ::kill(pid, SIGTERM);
    });

    const struct {
        QString name;
        bool fromButton;
    } cases[] = {{QStringLiteral("Rec1"), false}, {QStringLiteral("Rec2"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The window places the first one by itself as it opens.
        const qsizetype before = c.fromButton ? view->getAllClassInstances().size() : 0;
        if (c.fromButton) {
            ASSERT_TRUE(waitUntil([&] { return showsRecordersPage(window); }));
            clickItem(window, findItem(window, "createRecorderButton"));
        }
        ASSERT_TRUE(waitUntil([&] { return view->getAllClassInstances().size() == before + 1; }));
        SystemViewClassInstance* placed = view->getAllClassInstances().last();
        // Installed as the editor's agents are: the recorder's program starts its command line.
        EncounteredAgentsOnHost* host = placed->getExistingEncounteredAgentsOnHostAttachedToArbelo();
        ASSERT_TRUE(host && !host->agents().isEmpty());
        EncounteredAgentInfo* info = host->agents().first();
        host->updateEncounteredAgentInfoCommandLine(
            info, QStringLiteral(OMBRECORDER_PATH " ") + ArbeloUtils::removeCommandLineExe(info->commandLine()));
        // Its configuration opens by itself, from the button too.
        QObject* instance = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (instance = currentRecorderOf(windowRecorders)) != nullptr; }));
        EXPECT_EQ(instance->property("name").toString(), placed->name());
        // Named, given a folder for its records, started from the list.
        typeInto(window, findItem(window, "nameField"), c.name);
        ASSERT_TRUE(waitUntil([&] { return placed->name() == c.name; }));
        const QString store = folder.filePath(c.name);
        QDir().mkpath(store);
        typeInto(window, findItem(window, "endpointField"), store);
        ASSERT_TRUE(waitUntil([&] { return !flag(instance, "offlineMode"); }));
        clickItem(window, findItem(window, "applyFiltersButton"));
        clickBack(window);
        QQuickItem* row = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (row = findItemIn(window->contentItem(), QStringLiteral("recorderRow_") + c.name)) && row->isVisible(); }));
        QTest::qWait(100);
        clickItem(window, findItemIn(row, QStringLiteral("onOffButton")));
        ASSERT_TRUE(waitUntil([&] { return flag(instance, "isOn"); }, 20000)) << qPrintable(info->commandLine());
        started.push_back(processWith({QByteArray("ombRecorder"), store.toUtf8()}));
        clickItem(window, row);
        ASSERT_TRUE(waitUntil([&] { return currentRecorderOf(windowRecorders) == instance; }));

        // Recording: the clock of its page runs.
        clickItem(window, findItem(window, "recordsTabButton"));
        QQuickItem* recordingButton = findItem(window, "recordingButton");
        ASSERT_TRUE(recordingButton);
        ASSERT_TRUE(waitUntil([&] { return recordingButton->isVisible() && recordingButton->isEnabled(); }, 10000));
        QTest::qWait(300);
        clickItem(window, recordingButton);
        ASSERT_TRUE(waitUntil([&] { return flag(instance, "isRecording"); }, 10000));
        QQuickItem* clock = findItem(window, "recordingState");
        ASSERT_TRUE(clock);
        EXPECT_TRUE(waitUntil([&] {
            return clock->property("text").toString().startsWith(QStringLiteral("REC 00 : 00 : 0"))
                   && clock->property("text").toString().mid(14, 2).toInt() >= 2;
        }, 10000)) << clock->property("text").toString().toStdString();
        EXPECT_GE(instance->property("recordingProgressInSeconds").toDouble(), 1.5);
        UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("recorder-window-renamed-recording-") + c.name);
        QTest::qWait(1000);
        clickItem(window, recordingButton);
        ASSERT_TRUE(waitUntil([&] { return !flag(instance, "isRecording"); }, 10000));

        // Replayed: the replay's time and the slider move on.
        QQuickItem* load = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (load = findItem(window, "loadRecordButton")) && load->isVisible(); }, 15000));
        QTest::qWait(300);
        clickItem(window, load);
        const auto current = [&] { return instance->property("currentRecord").value<QObject*>(); };
        ASSERT_TRUE(waitUntil([&] { return current() && current()->property("isLoaded").toBool(); }, 20000));
        QQuickItem* play = findItem(window, "playRecordButton");
        ASSERT_TRUE(play);
        ASSERT_TRUE(waitUntil([&] { return play->isVisible(); }));
        QTest::qWait(300);
        clickItem(window, play);
        QQuickItem* time = findItem(window, "replayTimeField");
        QQuickItem* slider = findItem(window, "recordSlider");
        ASSERT_TRUE(time && slider);
        EXPECT_TRUE(waitUntil([&] {
            return slider->property("value").toDouble() > 0.5
                   && time->property("text").toString() != QStringLiteral("00:00:00.000");
        }, 10000)) << time->property("text").toString().toStdString() << " "
                   << slider->property("value").toDouble();
        UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("recorder-window-renamed-replaying-") + c.name);
        clickItem(window, findItem(window, "stopRecordButton"));
        EXPECT_TRUE(waitUntil([&] { return !flag(instance, "isReplaying"); }, 10000));
        if (c.fromButton) {
            // Deleted from its row: the confirmation names the record; CANCEL keeps it, OK deletes
            // it on the recorder.
            QObject* records = instance->property("records").value<QObject*>();
            ASSERT_TRUE(records);
            ASSERT_EQ(records->property("count").toInt(), 1);
            QObject* record = instance->property("currentRecord").value<QObject*>();
            ASSERT_TRUE(record);
            const QString recordName = record->property("name").toString();
            QObject* dialog = window->contentItem()->findChild<QObject*>(QStringLiteral("confirmRecordDeletion"));
            ASSERT_TRUE(dialog);
            QQuickItem* scene = window->contentItem();
            while (scene->parentItem())
                scene = scene->parentItem();
            // Answered by a click on CANCEL, by Escape (kept), then by Enter on the highlighted OK.
            const struct {
                const char* name;
                std::function<void()> answer;
                bool deletes;
            } answers[] = {
                {"CANCEL", [&] { clickItem(window, findItemIn(scene, QStringLiteral("confirmRecordDeletionCancel"))); }, false},
                {"Escape", [&] { QTest::keyClick(window.data(), Qt::Key_Escape); }, false},
                {"Enter", [&] { QTest::keyClick(window.data(), Qt::Key_Enter); }, true},
            };
            for (const auto& a : answers) {
                SCOPED_TRACE(a.name);
                clickUnveiled(window, "deleteRecordButton");
                ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
                EXPECT_EQ(dialog->property("title").toString(),
                          QStringLiteral("Do you want to delete record '%1' ?").arg(recordName));
                QQuickItem* ok = findItemIn(scene, QStringLiteral("confirmRecordDeletionOk"));
                ASSERT_TRUE(ok);
                EXPECT_TRUE(ok->property("highlighted").toBool());
                EXPECT_TRUE(waitUntil([&] { return ok->hasActiveFocus(); }));
                if (a.deletes)
                    UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("recorder-window-confirm-record-deletion"));
                a.answer();
                ASSERT_TRUE(waitUntil([&] { return !dialog->property("visible").toBool(); }));
                if (!a.deletes) {
                    QTest::qWait(500);
                    EXPECT_EQ(records->property("count").toInt(), 1);
                }
            }
            EXPECT_TRUE(waitUntil([&] { return records->property("count").toInt() == 0; }, 10000));
            EXPECT_FALSE(findItem(window, "deleteRecordButton"));
        }
        clickBack(window);
        // One row for it in the list, on.
        QTest::qWait(300);
        int rows = 0;
        QList<QQuickItem*> items{window->contentItem()};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeFirst();
            rows += item->objectName() == "recorderRow_" + c.name && item->isVisible();
            items += item->childItems();
        }
        EXPECT_EQ(rows, 1);
    }
}

// A recorder started by hand under the name of a placed one, already running when the window
// opens (the editor started again on its document): it is a row of its own, on, telling where it
// keeps its records, beside the placed recorder's row, off, which keeps the line the editor made up
// for it, in the document too. Stopped with all agents, both rows say off.
TEST_F(RecorderDocument, ARunningCopyMetWhenTheWindowOpensIsARowBesideThePlacedLine)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    connectEditor();
    module->createRecorder(); // as the window does on a view without a recorder
    ASSERT_EQ(allInstances().size(), 1);
    SystemViewClassInstance* placed = allInstances().first()->instance();
    ASSERT_TRUE(placed);
    const QString made = commandLineOf(allInstances().first());
    module.reset(); // its window closed
    QDir(folder.path()).mkpath("db");
    QProcess byHand;
    byHand.start(QStringLiteral(OMBRECORDER_PATH),
                 {"--device", "lo", "--port", QString::number(s_port), "--database", folder.filePath("db")});
    ASSERT_TRUE(byHand.waitForStarted());
    const auto stopByHand = qScopeGuard([&] {
        byHand.terminate();
        byHand.waitForFinished(5000);
    });
    ASSERT_TRUE(waitUntil([&] { return placed->numberOfRunningInstances() == 1; }, 20000));

    UiTest::registeredEngine();
    QPluginLoader loader(QStringLiteral(RECORDERPLUG_FILE));
    auto* plugin = qobject_cast<ArbeloModulePlugin*>(loader.instance());
    ASSERT_TRUE(plugin);
    QPointer<ArbeloModuleQuickWindow> window = openWindow(plugin);
    const std::unique_ptr<ArbeloModulePlugin, void (*)(ArbeloModulePlugin*)> closing(
        plugin, [](ArbeloModulePlugin* open) { open->onApplicationAboutToQuit(); });
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    const auto rows = [&] { return recorderRows(window); };
    const auto shownRows = [&] {
        QStringList texts;
        for (QQuickItem* row : rows())
            texts << recorderRowText(row, "recorderState").section(QLatin1Char(' '), 0, 0) + " " + storeOfRow(row);
        texts.sort();
        return texts;
    };
    const QStringList running{"Off no store", "On " + folder.filePath("db")};
    ASSERT_TRUE(waitUntil([&] { return shownRows() == running; }, 20000)) << qPrintable(shownRows().join('\n'));
    QTest::qWait(500); // anything removed or made up afterwards would show by now
    EXPECT_EQ(shownRows(), running);
    for (QQuickItem* row : rows())
        EXPECT_EQ(row->objectName(), QStringLiteral("recorderRow_Recorder"));
    const QStringList lines = commandLinesOf(placed);
    ASSERT_EQ(lines.size(), 2) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains(made)) << qPrintable(lines.join('\n'));
    QTest::qWait(100);
    UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("recorder-window-running-copy-row"));

    SystemViewManager::instance()->stopAllAgents();
    const QStringList stopped{"Off " + folder.filePath("db"), "Off no store"};
    ASSERT_TRUE(waitUntil([&] { return shownRows() == stopped; }, 20000)) << qPrintable(shownRows().join('\n'));
    QTest::qWait(300);
    EXPECT_EQ(shownRows(), stopped);
    UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("recorder-window-running-copy-stopped"));
}

// The CSV FILE tab of a running recorder without a store, as a new user meets it: LOAD waits for
// a path, and every file the recorder cannot replay (nothing in it, a header alone, a broken line,
// bytes that are no text) is told in the window with the recorder's reason, one after the other;
// then a file it replays is shown there, kept over the other tabs, and played.
TEST_F(RecorderDocument, TheFileTabShowsTheLoadedFileOrTellsWhyItCannotBeLoaded)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    connectEditor();
    const QString csv = folder.filePath("csv");
    QDir().mkpath(csv);
    const QByteArray header = "uuid;relative_time_us;agent;source;type;omb_timestamp;value\n";
    const char noise[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x02\x80\x08\x06\xf4\x78\xd4\xfa\n\xa7\x13";
    const struct {
        const char* name;
        QByteArray content;
        QString reason;   // after the path
    } files[] = {
        {"empty.csv", QByteArray(), QStringLiteral("Fail reading file %1. It is empty")},
        {"header.csv", header, QStringLiteral("Nothing has been loaded from file %1. Is the record empty ?")},
        {"bad.csv", "time;agent\n0;sensor\n",
         QStringLiteral("Nothing has been loaded from file %1. Wrong CSV format at position 11")},
        {"noise.csv", QByteArray(noise, sizeof noise - 1),
         QStringLiteral("Nothing has been loaded from file %1. Wrong CSV format at position 6")},
    };
    for (const auto& file : files) {
        QFile out(QDir(csv).filePath(QString::fromLatin1(file.name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.content);
    }
    RecorderInstance* placed = place("files", "--name files --device lo --port " + QString::number(s_port)
                                                  + " --csv_folder " + csv);
    ASSERT_TRUE(placed);
    module.reset();
    const ShownWindow shown;
    QPointer<ArbeloModuleQuickWindow> window = shown.window;
    QObject* windowRecorders = shown.recorders;
    ASSERT_TRUE(window && windowRecorders);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = findItem(window, "recorderRow_files")) && row->isVisible(); }));
    clickItem(window, row);
    QObject* instance = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (instance = currentRecorderOf(windowRecorders)) != nullptr; }));
    // Switched on from the list, then opened again.
    clickBack(window);
    ASSERT_TRUE(waitUntil([&] { return row->isVisible(); }));
    QTest::qWait(100);
    clickItem(window, findItemIn(row, QStringLiteral("onOffButton")));
    ASSERT_TRUE(waitUntil([&] { return flag(instance, "isOn"); }, 20000));
    clickItem(window, row);
    ASSERT_TRUE(waitUntil([&] { return currentRecorderOf(windowRecorders) == instance; }));
    const pid_t pid = processWith({QByteArray("ombRecorder"), csv.toUtf8()});
    const std::shared_ptr<void> stopping(nullptr, [pid](void*) {
        if (pid > 0 && ::kill(pid, 0) == 0)
            ::kill(pid, SIGTERM);
    });
    clickItem(window, findItem(window, "fileTabButton"));
    QQuickItem* pathField = findItem(window, "recordFilePathField");
    QQuickItem* load = findItem(window, "loadRecordFileButton");
    QQuickItem* failure = findItem(window, "loadingFailure");
    ASSERT_TRUE(pathField && load && failure);
    ASSERT_TRUE(waitUntil([&] { return pathField->isVisible(); }));
    QTest::qWait(300); // the tab laid out

    // No path yet: the field asks for one and LOAD cannot be pressed; a click sends nothing.
    EXPECT_EQ(pathField->property("text").toString(), QString());
    EXPECT_FALSE(pathField->property("placeholderText").toString().isEmpty());
    EXPECT_FALSE(load->isEnabled());
    clickItem(window, load);
    QTest::qWait(300);
    EXPECT_FALSE(flag(instance, "isLoadingRecord"));
    EXPECT_FALSE(failure->isVisible());
    QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-file-tab-no-path"));
    EXPECT_GT(colourCount(image), 8);
    // Blanks alone are no path either.
    typeInto(window, pathField, QStringLiteral("   "));
    EXPECT_FALSE(load->isEnabled());

    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const QString path = QDir(csv).filePath(QString::fromLatin1(file.name));
        typeInto(window, pathField, path);
        ASSERT_TRUE(waitUntil([&] { return load->isEnabled(); }, 2000));
        clickItem(window, load);
        const QString told = QStringLiteral("The record could not be loaded: ") + file.reason.arg(path);
        QQuickItem* text = findItem(window, "loadingFailureText");
        ASSERT_TRUE(text);
        // The reason of the previous file goes as this load starts; this one's comes in its place.
        EXPECT_TRUE(waitUntil([&] { return failure->isVisible() && text->property("text").toString() == told; }, 20000))
            << text->property("text").toString().toStdString();
        EXPECT_FALSE(flag(instance, "isLoadingRecord"));
        EXPECT_FALSE(instance->property("currentRecord").value<QObject*>());
        image = window->grabWindow();
        UiTest::saveScreenshot(image, QStringLiteral("recorder-window-file-refused-") + QString::fromLatin1(file.name));
        expectNoticeDrawn(image, failure);
    }

    // A file it replays (two agents, a count each half second for 4 s), chosen with BROWSE: once
    // loaded, the tab shows the file (its name and folder, its length, its agents) with the replay's
    // controls, and the former reason goes. It keeps it over the other tabs and the recorders list
    // (the recorder opens on this tab again), and plays it.
    const QString good = QDir(csv).filePath("mill.csv");
    {
        QByteArray content = header;
        int line = 0;
        const auto add = [&](int timeUs, const char* agent, const char* source, int kind, const QByteArray& value) {
            content += QByteArray::number(0x10000000 + line++, 16) + "-7a3b-11ef-8000-0242ac120002;"
                       + QByteArray::number(timeUs) + ";" + agent + ";" + source + ";" + QByteArray::number(kind)
                       + ";;" + value + "\n";
        };
        add(0, "SNAPSHOT", "SNAPSHOT_BEGIN", 0, {});
        for (const char* agent : {"mill", "press"})
            add(0, agent, "DEFINITION", 17, R"("{""definition"": {""name"": "")" + QByteArray(agent)
                                                + R"("", ""outputs"": [{""name"": ""count"", ""type"": ""INTEGER""}]}}")");
        add(0, "SNAPSHOT", "SNAPSHOT_END", 0, {});
        for (int i = 1; i <= 8; ++i) {
            add(i * 500000, "mill", "count", 1, QByteArray::number(i));
            add(i * 500000, "press", "count", 1, QByteArray::number(10 * i));
        }
        QFile out(good);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    answerFileDialog(good);
    clickItem(window, findItem(window, "browseRecordFileButton"));
    ASSERT_TRUE(waitUntil([&] { return pathField->property("text").toString() == good; }, 30000));
    QQuickItem* fileRecord = findItem(window, "fileRecord");
    ASSERT_TRUE(fileRecord);
    EXPECT_FALSE(fileRecord->isVisible()); // chosen, not loaded yet
    clickItem(window, load);
    ASSERT_TRUE(waitUntil([&] { return fileRecord->isVisible(); }, 20000));
    EXPECT_FALSE(failure->isVisible());
    // Right after the load, the card's length stands whole at its top right, inside the window:
    // given all the room its text needs, and drawn up to its last digit.
    QTest::qWait(300); // laid out and drawn
    {
        QQuickItem* length = findItemIn(fileRecord, QStringLiteral("recordDuration"));
        ASSERT_TRUE(length);
        EXPECT_EQ(length->property("text").toString(), QStringLiteral("00:00:04.000"));
        const QRectF card = fileRecord->mapRectToScene(QRectF(0, 0, fileRecord->width(), fileRecord->height()));
        const QRectF area = length->mapRectToScene(QRectF(0, 0, length->width(), length->height()));
        EXPECT_GE(length->width(), length->implicitWidth());
        EXPECT_TRUE(card.contains(area)) << "length at " << area.x() << "+" << area.width() << ", card at " << card.x()
                                         << "+" << card.width();
        EXPECT_LE(card.right(), window->width());
        image = window->grabWindow();
        UiTest::saveScreenshot(image, QStringLiteral("recorder-window-file-just-loaded"));
        // Light digits in the last quarter of the length's room (its last digits), within the image.
        const QRect end = QRectF(area.right() - area.width() / 4, area.top(), area.width() / 4, area.height())
                              .toAlignedRect()
                              .intersected(image.rect());
        int light = 0;
        for (int y = end.top(); y <= end.bottom(); ++y)
            for (int x = end.left(); x <= end.right(); ++x)
                light += image.pixelColor(x, y).lightness() > 200;
        EXPECT_GT(light, 10) << "the length's end is not drawn";
    }
    QObject* record = instance->property("recordFromFile").value<QObject*>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->property("name").toString(), good);
    EXPECT_TRUE(record->property("isLoaded").toBool());
    EXPECT_EQ(instance->property("currentRecord").value<QObject*>(), record);
    const auto shownText = [&](const char* name) {
        QQuickItem* item = findItemIn(fileRecord, QString::fromLatin1(name));
        return item && item->isVisible() ? item->property("text").toString() : QStringLiteral("(not shown)");
    };
    const auto expectFileShown = [&] {
        EXPECT_TRUE(fileRecord->isVisible());
        EXPECT_EQ(shownText("fileRecordName"), QStringLiteral("mill.csv"));
        EXPECT_EQ(shownText("fileRecordFolder"), csv);
        EXPECT_EQ(shownText("recordDuration"), QStringLiteral("00:00:04.000"));
        EXPECT_EQ(shownText("filePlayButton"), QStringLiteral("PLAY"));
        EXPECT_EQ(shownText("fileStopButton"), QStringLiteral("STOP"));
        QStringList agents;
        QList<QQuickItem*> items{fileRecord};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeFirst();
            if (item->objectName() == QStringLiteral("agentFilterBox") && item->isVisible())
                agents << item->property("text").toString();
            items += item->childItems();
        }
        EXPECT_EQ(agents, QStringList({"mill", "press"}));
    };
    expectFileShown();
    for (const char* tab : {"recordsTabButton", "configTabButton", "fileTabButton"}) {
        clickItem(window, findItem(window, tab));
        QTest::qWait(200);
    }
    expectFileShown();
    clickBack(window);
    ASSERT_TRUE(waitUntil([&] { return showsRecordersPage(window); }));
    ASSERT_TRUE(waitUntil([&] { return (row = findItem(window, "recorderRow_files")) && row->isVisible(); }));
    clickItem(window, row);
    ASSERT_TRUE(waitUntil([&] { return findItem(window, "fileTabButton")->property("checked").toBool(); }));
    ASSERT_TRUE(waitUntil([&] { return fileRecord->isVisible(); }));
    QTest::qWait(300); // the tab laid out
    expectFileShown();
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-file-loaded"));
    expectBoxDrawn(image, fileRecord, QColor("#3d4f63"));

    // Played from the tab: the slider and the time of the file move on, then the end of the file
    // brings the replay back to its start.
    QQuickItem* play = findItemIn(fileRecord, QStringLiteral("filePlayButton"));
    QQuickItem* slider = findItemIn(fileRecord, QStringLiteral("recordSlider"));
    QQuickItem* time = findItemIn(fileRecord, QStringLiteral("replayTimeField"));
    ASSERT_TRUE(play && slider && time);
    clickItem(window, play);
    EXPECT_TRUE(waitUntil([&] { return slider->property("value").toDouble() > 1.0; }, 10000))
        << slider->property("value").toDouble();
    EXPECT_EQ(play->property("text").toString(), QStringLiteral("PAUSE"));
    EXPECT_NE(time->property("text").toString(), QStringLiteral("00:00:00.000"));
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-file-replaying"));
    expectBoxDrawn(image, fileRecord, QColor("#3d4f63"));
    EXPECT_TRUE(waitUntil([&] { return !flag(instance, "isReplaying") && slider->property("value").toDouble() == 0.0; }, 20000));
    EXPECT_EQ(play->property("text").toString(), QStringLiteral("PLAY"));
    EXPECT_EQ(instance->property("recordFromFile").value<QObject*>(), record);
}

namespace {
// One of the window's QML widgets on its own, in a view of a test file that imports them (from the
// plug-in's resources), shown on the X server; null (with the failure reported) otherwise.
std::unique_ptr<QQuickView> showWidgetTest(QPluginLoader& loader, UiTest::QmlFiles& files, const QByteArray& qml)
{
    UiTest::registeredEngine();
    EXPECT_TRUE(loader.instance()); // its resources hold the widgets
    auto view = std::make_unique<QQuickView>();
    view->setSource(files.write("WidgetTest.qml", "import QtQuick\nimport \"qrc:/qml/RecordAndReplay/pages/widgets\"\n"
                                                    "import \"qrc:/qml/RecordAndReplay/pages/configuration\"\n"
                                                    "import \"qrc:/qml/RecordAndReplay/overlays\"\n" + qml));
    EXPECT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
    if (view->status() != QQuickView::Ready)
        return nullptr;
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    return view;
}
} // namespace

// The records tab's time slider under a real mouse: it follows the replay, and a click asks to
// move the replay to the time clicked.
TEST(RecorderWindow, TheTimeSliderFollowsTheReplayAndAsksToMoveWhereItIsReleased)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    QPluginLoader loader(QStringLiteral(RECORDERPLUG_FILE));
    UiTest::QmlFiles files;
    std::unique_ptr<QQuickView> view = showWidgetTest(loader, files, R"(Rectangle {
    width: 400; height: 60; color: "#26272b"
    property real moved: -1
    property alias record: fakeRecord
    QtObject { id: fakeRecord; property real durationInSeconds: 10; property real replayProgressInSecond: 2 }
    RecordSlider { objectName: "slider"; x: 0; y: 10; width: 400; record: fakeRecord
                   onMoveRequested: (seconds) => parent.moved = seconds }
})");
    ASSERT_TRUE(view);
    QObject* root = view->rootObject();
    auto* slider = root->findChild<QQuickItem*>("slider");
    ASSERT_TRUE(slider);
    EXPECT_DOUBLE_EQ(slider->property("to").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 2.0);
    QObject* record = root->property("record").value<QObject*>();
    record->setProperty("replayProgressInSecond", 4.0);
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 4.0);

    // A click at three quarters of the groove: one request near 7.5 s, none while pressed.
    const QPoint at = slider->mapToScene(QPointF(slider->width() * 0.75, slider->height() / 2)).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_DOUBLE_EQ(root->property("moved").toDouble(), -1.0);
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_NEAR(root->property("moved").toDouble(), 7.5, 0.5);
    UiTest::saveScreenshot(view->grabWindow(), QStringLiteral("recorder-time-slider"));
    // Released, it follows the replay again.
    record->setProperty("replayProgressInSecond", 1.0);
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 1.0);
}

// The replay time typed beside the slider: a time within the record asks the replay to move there;
// anything else is refused in red and asks nothing, and the field shows the replay time again.
TEST(RecorderWindow, TheTypedReplayTimeMovesTheReplayWithinTheRecord)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    QPluginLoader loader(QStringLiteral(RECORDERPLUG_FILE));
    UiTest::QmlFiles files;
    std::unique_ptr<QQuickView> view = showWidgetTest(loader, files, R"(Rectangle {
    width: 300; height: 60; color: "#26272b"
    property real moved: -1
    property alias record: fakeRecord
    QtObject { id: fakeRecord; property real durationInSeconds: 90; property real replayProgressInSecond: 2 }
    RecordItem.ReplayTimeField { objectName: "field"; x: 10; y: 10; width: 160; record: fakeRecord
                                 onMoveRequested: (seconds) => parent.moved = seconds }
    Rectangle { objectName: "elsewhere"; x: 200; y: 10; width: 40; height: 40; TapHandler { onTapped: parent.forceActiveFocus() } }
})");
    ASSERT_TRUE(view);
    QObject* root = view->rootObject();
    auto* field = root->findChild<QQuickItem*>("field");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("00:00:02.000"));
    const struct
    {
        const char* typed;
        double moved; // -1: refused
    } cases[] = {{"00:01:05.250", 65.25}, {"1:30", 90}, {"12.5", 12.5}, {"1:31", -1}, {"ten", -1}, {"1::2", -1}, {"-3", -1}};
    for (const auto& c : cases) {
        root->setProperty("moved", -1);
        clickItem(view.get(), field);
        ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
        QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
        for (const char key : std::string(c.typed))
            QTest::keyClick(view.get(), key);
        QTest::keyClick(view.get(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(root->property("moved").toDouble(), c.moved) << c.typed;
        EXPECT_EQ(field->property("refused").toBool(), c.moved < 0) << c.typed;
        if (c.moved < 0 && std::string(c.typed) == "ten")
            UiTest::saveScreenshot(view->grabWindow(), QStringLiteral("recorder-replay-time-refused"));
        clickItem(view.get(), root->findChild<QQuickItem*>("elsewhere"));
        EXPECT_TRUE(waitUntil([&] { return !field->hasActiveFocus(); }));
        EXPECT_EQ(field->property("text").toString(), QStringLiteral("00:00:02.000")) << c.typed;
    }
    // Unfocused, it follows the replay.
    root->property("record").value<QObject*>()->setProperty("replayProgressInSecond", 61.5);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("00:01:01.500"));
    UiTest::saveScreenshot(view->grabWindow(), QStringLiteral("recorder-replay-time"));
}

// The operations without progress show a spinning indicator under what is done; loading,
// downloading and importing show their progress instead, and a cancel under way is a busy wait.
TEST(RecorderWindow, BusyAndProgressFeedbacksOfTheOperations)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    QPluginLoader loader(QStringLiteral(RECORDERPLUG_FILE));
    UiTest::QmlFiles files;
    std::unique_ptr<QQuickView> view = showWidgetTest(loader, files, R"(Rectangle {
    width: 420; height: 300; color: "#26272b"
    property alias instance: fake
    QtObject {
        id: fake
        property bool isLoadingRecord: false; property bool isDownloadingRecord: false; property bool isImportingRecord: false
        property bool isCancelingExport: false; property bool isCancelingImport: false
        property bool isFilteringRecord: false; property bool isStoppingRecord: false; property bool isMovingRecord: false
        property int loadingProgress: 40; property int exportingProgress: 10; property int importingProgress: 0
    }
    ProgressFeedback { objectName: "progress"; anchors.fill: parent; instance: fake }
    BusyFeedback { objectName: "busy"; anchors.fill: parent; instance: fake }
})");
    ASSERT_TRUE(view);
    QObject* root = view->rootObject();
    QObject* instance = root->property("instance").value<QObject*>();
    auto* progress = root->findChild<QQuickItem*>("progress");
    auto* busy = root->findChild<QQuickItem*>("busy");
    auto* indicator = root->findChild<QQuickItem*>("busyIndicator");
    ASSERT_TRUE(progress && busy && indicator);
    EXPECT_FALSE(progress->isVisible() || busy->isVisible());
    const struct
    {
        std::vector<const char*> flags;
        const char* busyText; // empty: no busy feedback
        const char* progressText;
    } cases[] = {
        {{"isFilteringRecord"}, "Filtering record, please wait...", ""},
        {{"isStoppingRecord"}, "Stopping replay, please wait...", ""},
        {{"isMovingRecord"}, "Moving replay to desired time, please wait...", ""},
        {{"isLoadingRecord"}, "", "Loading record, please wait..."},
        {{"isDownloadingRecord"}, "", "Downloading record, please wait..."},
        {{"isDownloadingRecord", "isCancelingExport"}, "Canceling...", ""},
        {{"isImportingRecord", "isCancelingImport"}, "Canceling...", ""},
    };
    for (const auto& c : cases) {
        for (const char* flag : c.flags)
            instance->setProperty(flag, true);
        EXPECT_EQ(busy->isVisible(), *c.busyText != 0) << c.flags.back();
        EXPECT_EQ(progress->isVisible(), *c.progressText != 0) << c.flags.back();
        if (*c.busyText) {
            EXPECT_EQ(busy->property("text").toString(), QString::fromLatin1(c.busyText));
            EXPECT_TRUE(indicator->isVisible() && indicator->property("running").toBool());
            if (std::string(c.flags.back()) == "isMovingRecord") {
                QTest::qWait(200);
                const QImage image = view->grabWindow();
                UiTest::saveScreenshot(image, QStringLiteral("recorder-busy-moving"));
                EXPECT_GT(colourCount(image.copy(indicator->mapRectToScene(QRectF(0, 0, indicator->width(), indicator->height())).toAlignedRect())), 4)
                    << "the indicator is drawn";
            }
        } else {
            EXPECT_EQ(progress->property("text").toString(), QString::fromLatin1(c.progressText));
        }
        for (const char* flag : c.flags)
            instance->setProperty(flag, false);
    }
}

// The record file's drop area: a veil while one file is dragged over it, the file handed on when
// dropped; several files are refused.
TEST(RecorderWindow, TheDropAreaTakesOneDroppedFile)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    QPluginLoader loader(QStringLiteral(RECORDERPLUG_FILE));
    UiTest::QmlFiles files;
    std::unique_ptr<QQuickView> view = showWidgetTest(loader, files, R"(Rectangle {
    width: 300; height: 200; color: "#26272b"
    property url dropped: ""
    DropAreaWithOverlay { objectName: "area"; anchors.fill: parent; onFileDropped: (fileUrl) => parent.dropped = fileUrl }
})");
    ASSERT_TRUE(view);
    QObject* root = view->rootObject();
    auto* overlay = root->findChild<QQuickItem*>("dropOverlay");
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->isVisible());

    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/record.csv"));
    const auto drag = [&](const QList<QUrl>& urls) {
        auto* mime = new QMimeData;
        mime->setUrls(urls);
        QDragEnterEvent enter(QPoint(150, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &enter);
        return std::unique_ptr<QMimeData>(mime);
    };
    // Two files: refused, no veil.
    std::unique_ptr<QMimeData> two = drag({file, QUrl::fromLocalFile(QStringLiteral("/tmp/other.csv"))});
    EXPECT_FALSE(overlay->isVisible());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(view.get(), &leave);
    // One file: the veil, then the drop.
    std::unique_ptr<QMimeData> one = drag({file});
    EXPECT_TRUE(overlay->isVisible());
    UiTest::saveScreenshot(view->grabWindow(), QStringLiteral("recorder-drop-area"));
    QDropEvent drop(QPointF(150, 100), Qt::CopyAction, one.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &drop);
    EXPECT_EQ(root->property("dropped").toUrl(), file);
    EXPECT_FALSE(overlay->isVisible());
}

// A recorder started by hand on the network, named like the recorder the window placed, is bound
// to that recorder as an instance of its own, with its line and store, while the line the editor
// made up for the placed one stays, off, in its row and in the document. "Start all agents" starts
// nothing beside the running copy; once it stopped, it starts each line the recorder holds. A
// recorder placed next gets a name of its own.
TEST_F(RecorderDocument, ARecorderStartedByHandIsAnInstanceBesideThePlacedLine)
{
    connectEditor();
    module->createRecorder(); // as the window does on a view without a recorder
    ASSERT_EQ(allInstances().size(), 1);
    RecorderInstance* own = allInstances().first();
    SystemViewClassInstance* placed = own->instance();
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->name(), QStringLiteral("Recorder"));
    const QString made = commandLineOf(own);
    const auto lines = [&] { return commandLinesOf(placed); };

    QDir(folder.path()).mkpath("db");
    QProcess byHand;
    byHand.start(QStringLiteral(OMBRECORDER_PATH),
                 {"--device", "lo", "--port", QString::number(s_port), "--database", folder.filePath("db")});
    ASSERT_TRUE(byHand.waitForStarted());
    const auto stopByHand = qScopeGuard([&] {
        byHand.terminate();
        byHand.waitForFinished(5000);
    });
    ASSERT_TRUE(waitUntil([&] { return placed->numberOfRunningInstances() == 1 && allInstances().size() == 2; }, 20000))
        << allInstances().size() << " rows";
    QTest::qWait(300);
    ASSERT_EQ(allInstances().size(), 2);
    EXPECT_EQ(allInstances().first(), own);
    RecorderInstance* row = allInstances().at(1);
    EXPECT_EQ(row->name(), QStringLiteral("Recorder"));
    EXPECT_TRUE(row->isOn());
    EXPECT_FALSE(row->offlineMode()) << qPrintable(commandLineOf(row));
    EXPECT_TRUE(commandLineOf(row).contains("--database")) << qPrintable(commandLineOf(row));
    EXPECT_FALSE(own->isOn());
    EXPECT_EQ(commandLineOf(own), made);
    ASSERT_EQ(lines().size(), 2) << qPrintable(lines().join('\n'));
    EXPECT_TRUE(lines().contains(made)) << qPrintable(lines().join('\n'));

    // While it runs, starting all agents starts no other copy.
    SystemViewManager::instance()->startAllAgents();
    QTest::qWait(3000);
    EXPECT_EQ(placed->numberOfRunningInstances(), 1);

    // Once it stopped, each line starts: the one it ran with, store included, and the made-up one,
    // whose program (the editor's default one) this build tree lacks.
    byHand.terminate();
    ASSERT_TRUE(byHand.waitForFinished(10000));
    ASSERT_TRUE(waitUntil([&] { return !row->isOn(); }, 20000));
    EXPECT_EQ(allInstances().size(), 2);
    QSignalSpy refused(placed->controller(), SIGNAL(agentStartFailed(QString,QString)));
    ASSERT_TRUE(refused.isValid());
    SystemViewManager::instance()->startAllAgents();
    ASSERT_TRUE(waitUntil([&] { return row->isOn(); }, 20000));
    QTest::qWait(1000);
    EXPECT_EQ(placed->numberOfRunningInstances(), 1);
    EXPECT_EQ(allInstances().size(), 2);
    ASSERT_TRUE(row->runningAgentInfo());
    EXPECT_TRUE(row->runningAgentInfo()->commandLine().contains("--database"))
        << qPrintable(row->runningAgentInfo()->commandLine());
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().first().toString(), QProcess::splitCommand(made).value(0));

    // Another recorder placed is told apart by its name.
    module->createRecorder();
    ASSERT_EQ(allInstances().size(), 3);
    EXPECT_NE(allInstances().at(2)->name(), row->name());
    EXPECT_FALSE(allInstances().at(2)->name().isEmpty());
}

// Two views of one document each place their first recorder, under the same name (a view names its
// own agents). The second view's one, started with a store, runs on when the first view is shown
// again and connected, which takes running agents by their names: the first view's recorder shows
// it as a row of its own, running with its store, and keeps its own line, never started, without
// a store, in its own row and in the document, with its own options on its CONFIG tab.
TEST_F(RecorderDocument, AnotherViewsRecorderOfTheSameNameLeavesThisViewsRecorderItsOwnLine)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    SystemView* main = view;
    module->createRecorder(); // as the window does on a view without a recorder
    ASSERT_EQ(allInstances().size(), 1);
    QPointer<SystemViewClassInstance> placed = allInstances().first()->instance();
    ASSERT_TRUE(placed);
    const QString ownLine = commandLineOf(allInstances().first());
    ASSERT_TRUE(allInstances().first()->offlineMode()) << qPrintable(ownLine);

    SystemView* sensors = handler->document()->getSystemViewForUUID(handler->createSystemView());
    ASSERT_TRUE(sensors);
    handler->selectSystemView(sensors);
    ASSERT_EQ(handler->currentSystemView(), sensors);
    ASSERT_TRUE(allInstances().isEmpty());
    module->createRecorder();
    ASSERT_EQ(allInstances().size(), 1);
    RecorderInstance* other = allInstances().first();
    EXPECT_EQ(other->name(), placed->name());
    // Installed as the editor's agents are: the recorder's program starts its command line.
    other->encounteredAgentsOnHost()->updateEncounteredAgentInfoCommandLine(
        other->encounteredAgentInfo(),
        QStringLiteral(OMBRECORDER_PATH " ") + ArbeloUtils::removeCommandLineExe(commandLineOf(other)));
    QDir(folder.path()).mkpath("db");
    other->updateRecordStore(folder.filePath("db")); // as its CONFIG tab does
    ASSERT_EQ(other->databaseFolder(), folder.filePath("db"));
    QPointer<SystemViewClassInstance> otherPlaced = other->instance();
    const QString otherLine = commandLineOf(other);
    connectEditor();
    other->connectAgent();
    ASSERT_TRUE(waitUntil([&] { return other->isOn(); }, 20000)) << qPrintable(otherLine);
    const pid_t started = processWith({QByteArray("ombRecorder"), folder.filePath("db").toUtf8()});
    const auto stopRecorder = qScopeGuard([started] {
        if (started > 0 && ::kill(started, 0) == 0)
            ::kill(started, SIGTERM);
    });

    // Shown again, the first view meets the other view's recorder under its recorder's name.
    handler->selectSystemView(main);
    ASSERT_EQ(handler->currentSystemView(), main);
    ASSERT_FALSE(configuration->isConnected());
    ASSERT_EQ(allInstances().size(), 1);
    connectEditor();
    ASSERT_TRUE(waitUntil([&] { return placed->numberOfRunningInstances() == 1; }, 20000));
    QTest::qWait(500); // anything removed or made up afterwards would show by now
    RecorderInstance* own = nullptr;
    RecorderInstance* running = nullptr;
    for (RecorderInstance* row : allInstances())
        (row->isOn() ? running : own) = row;
    ASSERT_EQ(allInstances().size(), 2);
    ASSERT_TRUE(own && running);
    EXPECT_EQ(commandLineOf(own), ownLine);
    EXPECT_TRUE(own->offlineMode());
    EXPECT_TRUE(own->databaseFolder().isEmpty()) << qPrintable(own->databaseFolder());
    EXPECT_TRUE(ArbeloUtils::commandLinesEqual(commandLineOf(running), otherLine)) << qPrintable(commandLineOf(running));
    EXPECT_EQ(running->databaseFolder(), folder.filePath("db"));
    EXPECT_TRUE(commandLinesOf(placed).contains(ownLine)) << qPrintable(commandLinesOf(placed).join('\n'));
    ASSERT_TRUE(otherPlaced);
    for (const QString& line : commandLinesOf(otherPlaced))
        EXPECT_TRUE(ArbeloUtils::commandLinesEqual(line, otherLine)) << qPrintable(line);

    // The window shows both rows, told apart by their stores.
    module.reset();
    ShownWindow shown;
    ASSERT_TRUE(shown.window);
    const auto rows = [&] { return recorderRows(shown.window); };
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 2; }, 10000)) << rows().size() << " rows";
    QStringList shownRows;
    for (QQuickItem* row : rows())
        shownRows << recorderRowText(row, "recorderState").section(QLatin1Char(' '), 0, 0) + " " + storeOfRow(row);
    shownRows.sort();
    EXPECT_EQ(shownRows, (QStringList{"Off no store", "On " + folder.filePath("db")})) << qPrintable(shownRows.join('\n'));
    QTest::qWait(100);
    QImage image = shown.window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("recorder-window-other-views-namesake"));
    EXPECT_GT(colourCount(image), 8);

    // Each row opens on its own options: the database endpoint of the one never started is empty,
    // that of the running one is its store.
    for (const bool on : {false, true}) {
        QQuickItem* row = nullptr;
        for (QQuickItem* candidate : rows())
            if (recorderRowText(candidate, "recorderState").startsWith(on ? "On" : "Off"))
                row = candidate;
        ASSERT_TRUE(row);
        const QPointF name = row->mapToScene(QPointF(40, row->height() / 2));
        QTest::mouseClick(shown.window, Qt::LeftButton, Qt::NoModifier, name.toPoint());
        ASSERT_TRUE(waitUntil([&] { return findItem(shown.window, "configTabButton")
                                           && findItem(shown.window, "configTabButton")->isVisible(); }));
        // (A running one opens on its records.)
        clickItem(shown.window, findItem(shown.window, "configTabButton"));
        QQuickItem* endpoint = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (endpoint = findItem(shown.window, "endpointField")) && endpoint->isVisible(); }));
        EXPECT_EQ(endpoint->property("text").toString(), on ? folder.filePath("db") : QString());
        QTest::qWait(100);
        UiTest::saveScreenshot(shown.window->grabWindow(), on ? QStringLiteral("recorder-window-other-views-namesake-running")
                                                              : QStringLiteral("recorder-window-other-views-namesake-own"));
        clickBack(shown.window);
        ASSERT_TRUE(waitUntil([&] { return rows().size() == 2; }));
    }
}
