/*
 * Exercises drag and drop from both ends without running a real drag: the JSON payloads that
 * DragNDropUtils writes, the signals DragNDropManager emits when such payloads are dropped, and
 * how the drag items follow the objects and pictures given to them. Most tests are tables of cases
 * walked by one loop, with the case's label or bytes streamed into the failure text.
 * DragNDropUtils and SystemDocumentHandler are process-wide instances, so what one test leaves in
 * them is seen by the next. Where a warning is expected, its pattern is registered just before the
 * call that triggers it.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QMimeData>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "document/system/class.h"
#include "document/system/library.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "dragndrop/dragndropitems.h"
#include "dragndrop/dragndropmanager.h"
#include "dragndrop/dragndroputils.h"

namespace {

// QMimeData gives an empty array for a format it does not hold, so a payload written under another
// type fails the comparison.
QByteArray payload(const QMimeData* mimeData, const QString& type)
{
    return mimeData->data(type);
}

// Stores the bytes unchecked, so broken JSON and unusual spellings of the type reach the manager,
// which the payload writers would not produce. The returned pointer owns the payload; a temporary
// one lives until the end of the full expression, long enough for a direct call.
std::unique_ptr<QMimeData> rawPayload(const QString& type, const QByteArray& bytes)
{
    auto mimeData = std::make_unique<QMimeData>();
    mimeData->setData(type, bytes);
    return mimeData;
}

} // namespace

// Runs each writer with alsoAsText set, then checks the default without text and the refusals.
TEST(DragNDropPayloads, WritersProduceCompactJsonUnderTheirTypes)
{
    using U = DragNDropUtils;
    struct Case
    {
        const char* what;
        // A function rather than a ready payload: each payload is made inside the loop and owned
        // there, since the writers hand ownership to the caller.
        std::function<QMimeData*()> make;
        QString type;
        QByteArray json;
    };
    // QJsonObject keeps its keys sorted, so "data" comes before "tool" whatever order the writer
    // inserts them in. Lists keep the caller's order: a, c, b stays a, c, b. An empty name or
    // empty data leaves its key out altogether.
    const QList<Case> cases = {
        {"class without name", [] { return U::mimeDataForSystemViewClassInstance("c1", QString(), true); },
         U::SYSTEMVIEW_INSTANCE_MIMETYPE, R"({"class":"c1"})"},
        {"class with name", [] { return U::mimeDataForSystemViewClassInstance("c1", "my name", true); },
         U::SYSTEMVIEW_INSTANCE_MIMETYPE, R"({"class":"c1","name":"my name"})"},
        {"three classes", [] { return U::mimeDataForSystemViewClassInstances({"a", "c", "b"}, true); },
         U::SYSTEMVIEW_INSTANCES_MIMETYPE, R"([{"class":"a"},{"class":"c"},{"class":"b"}])"},
        {"tool without data", [] { return U::mimeDataForSystemViewToolInstance("t", QJsonObject(), true); },
         U::SYSTEMVIEW_INSTANCE_MIMETYPE, R"({"tool":"t"})"},
        {"tool with data", [] { return U::mimeDataForSystemViewToolInstance("t", QJsonObject{{"k", 1}}, true); },
         U::SYSTEMVIEW_INSTANCE_MIMETYPE, R"({"data":{"k":1},"tool":"t"})"},
        {"tools", [] {
             // One tool without data and one with it: the first entry becomes {"tool":"t1"}, the
             // second also carries its "data" object.
             return U::mimeDataForSystemViewToolInstances({{"t1", QJsonObject()}, {"t2", QJsonObject{{"k", "v"}}}}, true);
         },
         U::SYSTEMVIEW_INSTANCES_MIMETYPE, R"([{"tool":"t1"},{"data":{"k":"v"},"tool":"t2"}])"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMimeData> mimeData(c.make());
        // Stops the test here, as the next checks dereference the payload.
        ASSERT_NE(mimeData, nullptr) << c.what;
        EXPECT_EQ(payload(mimeData.get(), c.type), c.json) << c.what;
        EXPECT_EQ(mimeData->text().toUtf8(), c.json) << c.what; // byte for byte the same text
        // The two formats are the payload's own type and the plain text; a further format added by
        // a writer fails here.
        EXPECT_EQ(mimeData->formats().size(), 2) << c.what;
    }
    std::unique_ptr<QMimeData> withoutText(U::mimeDataForSystemViewClassInstance("c1"));
    EXPECT_FALSE(withoutText->hasText());

    // Broken arguments are refused with a warning, not asserted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not write a class instance payload"));
    EXPECT_EQ(U::mimeDataForSystemViewClassInstance(QString()), nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not write a tool instances payload"));
    EXPECT_EQ(U::mimeDataForSystemViewToolInstances({}), nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not write a class instances payload"));
    // The "add" form returns nothing, so a null payload shows here only by the call coming back
    // without a crash.
    U::addMimeDataForSystemViewClassInstances(nullptr, {"a"});
}

// Each signal of the manager is turned into one line of text, so a case can state both which
// signal is expected and its arguments.
TEST(DragNDropPayloads, DropsBecomeRequestsOrMessages)
{
    using U = DragNDropUtils;
    const QString one = U::SYSTEMVIEW_INSTANCE_MIMETYPE;
    const QString many = U::SYSTEMVIEW_INSTANCES_MIMETYPE;
    struct Case
    {
        const char* what;
        QString type;
        QByteArray bytes;
        QString expected; // "class|uuid|name", "tool|uuid|data", "instances|n", "error|text", "" for nothing
    };
    // A class uuid is only tested for being blank and is passed on with its spaces (" c " stays "
    // c "), while a tool uuid is trimmed (" t " becomes "t"). When both keys are present, the
    // class is taken.
    const QList<Case> cases = {
        {"plain text only", "text/plain", "x", "error|Unsupported formats: text/plain"},
        {"not JSON", one, "{", "error|JSON parsing failed: "},
        {"array as single", one, "[]", "error|JSON root must be an object"},
        {"class number", one, R"({"class":3})", R"(error|Invalid JSON to create a systemview class instance: {"class":3})"},
        {"class spaces", one, R"({"class":"  "})", "error|Can not create a systemview class instance: 'class' is empty"},
        {"class with name", one, R"({"class":"c","name":"n"})", "class|c|n"},
        {"class as written", one, R"({"class":" c "})", "class| c |"},
        {"class and tool", one, R"({"class":"c","tool":"t"})", "class|c|"},
        {"tool trimmed", one, R"({"tool":" t ","data":{"a":1}})", R"(tool|t|{"a":1})"},
        {"tool number", one, R"({"tool":1})", R"(error|Invalid JSON to create a systemview tool instance: {"tool":1})"},
        {"tool empty", one, R"({"tool":""})", "error|Can not create a systemview tool instance: 'tool' is empty"},
        {"neither", one, R"({"x":1})", R"(error|Unsupported JSON to create a systemview instance: {"x":1})"},
        {"object as several", many, R"({"class":"c"})", "error|JSON root must be an array"},
        {"empty array", many, "[]", ""},
        {"array", many, R"([{"class":"a"},{"tool":"t"}])", "instances|2"},
        // another letter case passes the format check, is read under neither type, and is refused
        {"upper case type", one.toUpper(), R"({"class":"c"})",
         "error|Unsupported formats: APPLICATION/VND.RUVIDEVI.ARBELO.SYSTEMVIEW.INSTANCE"},
        {"mixed case several", "Application/Vnd.Ruvidevi.Arbelo.Systemview.Instances", R"([{"class":"a"}])",
         "error|Unsupported formats: Application/Vnd.Ruvidevi.Arbelo.Systemview.Instances"},
    };
    for (const Case& c : cases) {
        // A new manager for each case, so its connections end with the case and no result lands in
        // the list of another.
        DragNDropManager manager;
        QStringList results;
        QObject::connect(&manager, &DragNDropManager::mimeDataNotHandled,
                         [&](const QString& message) { results << "error|" + message; });
        QObject::connect(&manager, &DragNDropManager::createClassInstance,
                         [&](double x, double y, const QString& uuid, const QString& name) {
                             // The drop position must arrive unchanged. Both values are exact in
                             // binary, so a plain equality is enough.
                             EXPECT_EQ(x, 1.5);
                             EXPECT_EQ(y, -2);
                             results << "class|" + uuid + "|" + name;
                         });
        QObject::connect(&manager, &DragNDropManager::createToolInstance,
                         [&](double, double, const QString& uuid, const QJsonObject& data) {
                             results << "tool|" + uuid + "|"
                                            + (data.isEmpty() ? QString()
                                                              : QString::fromUtf8(QJsonDocument(data).toJson(
                                                                  QJsonDocument::Compact)));
                         });
        QObject::connect(&manager, &DragNDropManager::createInstances,
                         [&](double, double, const QJsonArray& array) {
                             results << "instances|" + QString::number(array.size());
                         });
        const auto mimeData = rawPayload(c.type, c.bytes);
        // This check looks at the formats only: broken JSON under a known type still counts as
        // acceptable here, and is reported only by handleMimeData().
        EXPECT_EQ(manager.canHandleMimeData(mimeData.get()), c.type != "text/plain") << c.what;
        manager.handleMimeData(mimeData.get(), 1.5, -2);
        // An empty array is neither a request nor an error, so nothing at all may have been
        // emitted.
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(results.isEmpty()) << c.what;
            continue;
        }
        // Exactly one signal per drop; this also protects the first() below from an empty list.
        ASSERT_EQ(results.size(), 1) << c.what << ": " << results.join(" ; ").toStdString();
        // Compared as a prefix, because the text after "JSON parsing failed: " comes from the JSON
        // parser.
        EXPECT_TRUE(results.first().startsWith(c.expected))
            << c.what << ": " << results.first().toStdString();
    }

    // This one manager serves the rest of the test, so the counts of the spies below add up from
    // one drop to the next.
    DragNDropManager manager;
    EXPECT_FALSE(manager.canHandleMimeData(nullptr));
    manager.handleMimeData(nullptr, 0, 0); // nothing

    // Wrong "name" or "data": a warning, and the request still goes out with an empty value.
    QSignalSpy classes(&manager, &DragNDropManager::createClassInstance);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("'name' must be a a string"));
    manager.handleMimeData(rawPayload(one, R"({"class":"c","name":5})").get(), 0, 0);
    ASSERT_EQ(classes.count(), 1);
    // The signal's arguments are x, y, uuid, name: index 3 is the name and index 2 the uuid.
    EXPECT_EQ(classes.at(0).at(3).toString(), QString());
    QSignalSpy tools(&manager, &DragNDropManager::createToolInstance);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("'data' must be an object"));
    manager.handleMimeData(rawPayload(one, R"({"tool":"t","data":[1]})").get(), 0, 0);
    ASSERT_EQ(tools.count(), 1);
    EXPECT_TRUE(tools.at(0).at(3).toJsonObject().isEmpty());

    // Both formats: the single instance wins.
    QMimeData both;
    // The array is stored first, and yet the request is for "b": the choice does not follow the
    // order in which the formats were set.
    both.setData(many, R"([{"class":"a"}])");
    both.setData(one, R"({"class":"b"})");
    manager.handleMimeData(&both, 0, 0);
    // The first request came from the drop with the wrong name, so this drop is the second, at
    // index 1.
    ASSERT_EQ(classes.count(), 2);
    EXPECT_EQ(classes.at(1).at(2).toString(), "b");
}

// Pins names and order alike: a new slot or invokable method in the manager, or signals declared
// in another order, fails here.
TEST(DragNDropPayloads, TheManagersQmlInterfaceIsItsFourSignals)
{
    const QMetaObject& meta = DragNDropManager::staticMetaObject;
    QStringList methods;
    // Starting at methodOffset() leaves out what is inherited from QObject.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        methods << QString::fromLatin1(meta.method(i).name());
    EXPECT_EQ(methods, QStringList({"mimeDataNotHandled", "createClassInstance", "createToolInstance",
                                    "createInstances"}));
}

// The filter depends on the open document: a class uuid is looked up in its library, and the
// class's agent flag decides.
TEST(DragNDropPayloads, ParentGroupFilterFollowsAgentClasses)
{
    using U = DragNDropUtils;
    DragNDropManager manager;
    // The same uuid is an agent class further down; here it gives the default, as there is no
    // library to look it up in.
    const auto agentDrop = std::unique_ptr<QMimeData>(U::mimeDataForSystemViewClassInstance("agent"));
    EXPECT_EQ(manager.parentGroupFilterForMimeData(agentDrop.get()), SystemViewParentGroupFilter::DEFAULT)
        << "no document open";

    SystemDocument document;
    // The handler is given the address of a local document, which is why it is reset to null at
    // the end, before the document is destroyed.
    SystemDocumentHandler::instance()->setdocument(&document);
    Library& library = *document.library();
    // The second argument is the uuid that payloads refer to; the name set below ("A") plays no
    // part in the lookup.
    Class* agent = new Class("ruvidevi_class", "agent");
    agent->setname("A");
    agent->setinstanceIsAgentByDefault(true);
    library.addClass(agent);
    Class* plain = new Class("ruvidevi_class", "plain");
    plain->setname("P");
    library.addClass(plain);
    // Makes sure the lookup works, so that a default filter in the table can't come merely from a
    // class that was not registered.
    ASSERT_EQ(library.getClassWithUUID("agent"), agent);

    struct Case
    {
        QString type;
        QByteArray bytes;
        SystemViewParentGroupFilter::Value filter;
    };
    const auto ADD = SystemViewParentGroupFilter::ADD_AGENT_INSTANCE;
    const auto DEF = SystemViewParentGroupFilter::DEFAULT;
    // The uuid is trimmed for this lookup, so " agent " matches. In an array one agent class is
    // enough, and the entry 5, which is no object, is skipped. A tool whose uuid equals the
    // agent's does not count, and broken JSON, a wrong root or another letter case of the type
    // gives the default.
    const QList<Case> cases = {
        {U::SYSTEMVIEW_INSTANCE_MIMETYPE, R"({"class":"agent"})", ADD},
        {U::SYSTEMVIEW_INSTANCE_MIMETYPE, R"({"class":" agent "})", ADD},
        {U::SYSTEMVIEW_INSTANCE_MIMETYPE, R"({"class":"plain"})", DEF},
        {U::SYSTEMVIEW_INSTANCE_MIMETYPE, R"({"class":"unknown"})", DEF},
        {U::SYSTEMVIEW_INSTANCE_MIMETYPE, R"({"tool":"agent"})", DEF},
        {U::SYSTEMVIEW_INSTANCE_MIMETYPE, "{", DEF},
        {U::SYSTEMVIEW_INSTANCES_MIMETYPE, R"([{"class":"plain"},5,{"class":"agent"}])", ADD},
        {U::SYSTEMVIEW_INSTANCES_MIMETYPE, R"([{"tool":"agent"},{"tool":"t"}])", DEF},
        {U::SYSTEMVIEW_INSTANCES_MIMETYPE, R"({"class":"agent"})", DEF},
        {"text/plain", R"({"class":"agent"})", DEF},
        {U::SYSTEMVIEW_INSTANCE_MIMETYPE.toUpper(), R"({"class":"agent"})", DEF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.parentGroupFilterForMimeData(rawPayload(c.type, c.bytes).get()), c.filter) << c.bytes.data();
    // Also brings back the state without a document that the first check of this test starts from.
    SystemDocumentHandler::instance()->setdocument(nullptr);
}

TEST(DragNDropPayloads, ADragWithoutPayloadDoesNotStart)
{
    DragNDropUtils* utils = DragNDropUtils::instance();
    EXPECT_FALSE(utils->dragInProgress());
    QSignalSpy started(utils, &DragNDropUtils::dragStarted);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("without mime data"));
    // The null payload is refused before anything is announced: no dragStarted, and the progress
    // flag stays false. The QPixmap argument selects the overload that returns the action.
    EXPECT_EQ(utils->startDrag(QPixmap(), nullptr, nullptr, {}, Qt::CopyAction, Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(utils->dragInProgress());
}

// The item does not own these objects, so each one may be deleted while the item still refers to
// it.
TEST(DragNDropItems, ReferencedObjectsThatGoBecomeNull)
{
    DragNDropItem item;
    QSignalSpy sourceChanged(&item, &BaseDragNDropItem::sourceChanged);
    QSignalSpy imageChanged(&item, &BaseDragNDropItem::imageFromItemChanged);
    QSignalSpy mimeChanged(&item, &DragNDropItem::mimeDataChanged);
    auto* source = new QObject;
    auto* image = new QQuickItem;
    auto* mimeData = new QMimeData;
    item.setsource(source);
    item.setimageFromItem(image);
    item.setmimeData(mimeData);
    // Sets the same object again, to show that only a real change is notified.
    item.setsource(source);
    EXPECT_EQ(sourceChanged.count(), 1) << "an unchanged value emits nothing";
    delete source;
    delete image;
    delete mimeData;
    EXPECT_EQ(item.source(), nullptr);
    EXPECT_EQ(item.imageFromItem(), nullptr);
    EXPECT_EQ(item.mimeData(), nullptr);
    // One notification from setting the object and one from its deletion; the repeated set added
    // none.
    EXPECT_EQ(sourceChanged.count(), 2);
    EXPECT_EQ(imageChanged.count(), 2);
    EXPECT_EQ(mimeChanged.count(), 2);
    // Defaults: copy offered and proposed.
    EXPECT_EQ(item.supportedActions(), Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(item.proposedAction(), Qt::CopyAction);
}

// Each property's object followed through its own private slot, in the order of the properties;
// the object properties' slots clear them (above).
TEST(DragNDropItems, EachPropertyHasItsDestroyedSlot)
{
    // Slots are looked up by their signature text, so renaming a property or changing the slot's
    // parameter shows up here and not at compile time.
    const struct
    {
        const QMetaObject* meta;
        QList<QByteArray> names;
    } named[] = {
        {&BaseDragNDropItem::staticMetaObject,
         {"_onsourceDestroyed(QObject*)", "_onsupportedActionsDestroyed(QObject*)",
          "_onproposedActionDestroyed(QObject*)", "_onhotspotDestroyed(QObject*)",
          "_onimageFromItemDestroyed(QObject*)"}},
        {&DragNDropItem::staticMetaObject, {"_onmimeDataDestroyed(QObject*)"}},
        {&CreateClassInstanceDragNDropItem::staticMetaObject,
         {"_onclassUuidDestroyed(QObject*)", "_oninstanceNameDestroyed(QObject*)"}},
    };
    for (const auto& row : named) {
        // Restarts for each class, since the order is compared only among the slots of one class.
        int previous = -1;
        for (const QByteArray& slot : row.names) {
            const int index = row.meta->indexOfSlot(slot.constData());
            // indexOfSlot() gives -1 for an unknown slot and also finds inherited ones; requiring
            // at least methodOffset() rejects both, so the slot must be declared by this very
            // class.
            ASSERT_GE(index, row.meta->methodOffset()) << row.meta->className() << "::" << slot.constData();
            EXPECT_EQ(row.meta->method(index).access(), QMetaMethod::Private) << slot.constData();
            EXPECT_GT(index, previous) << slot.constData() << " out of order";
            previous = index;
        }
    }
}

// The two items fail for different reasons: the generic one was given no payload, the other has no
// class uuid to build one from.
TEST(DragNDropItems, ItemsWithoutPayloadStartNoDrag)
{
    DragNDropUtils* utils = DragNDropUtils::instance();
    QSignalSpy started(utils, &DragNDropUtils::dragStarted);
    DragNDropItem generic;
    CreateClassInstanceDragNDropItem classItem;
    struct Case
    {
        BaseDragNDropItem* item;
        const char* warning;
    };
    for (const Case& c : {Case{&generic, "MimeData is not defined"},
                          Case{&classItem, "Can not create mime data without a class UUID"}}) {
        // Becoming active twice asks for one drag (started from the event loop); false does nothing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(c.warning));
        c.item->setactive(true);
        c.item->setactive(true);
        // Runs the start that activation queued; this is where the missing payload is noticed.
        QCoreApplication::processEvents();
        c.item->setactive(false);
        QCoreApplication::processEvents();
        EXPECT_FALSE(c.item->active());
    }
    // Counted over both items: neither attempt got as far as an actual drag.
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(utils->dragInProgress());
}

namespace {

// A picture of the test's own image provider.
class RedPictures : public QQuickImageProvider
{
public:
    // The Image type makes the engine call requestImage(), which may run outside the GUI thread; a
    // QImage can be built there.
    RedPictures()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }
    // Ignores the id and the requested size: every request gets the same red picture of 12 by 8
    // pixels.
    QImage requestImage(const QString&, QSize* size, const QSize&) override
    {
        QImage image(12, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // The caller may pass no size to fill in.
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

// The picture of imageFromSource comes through the image cache of the item's QML engine: an image
// provider of the engine serves it; an item without an engine loads nothing, and says nothing.
TEST(DragNDropItems, ImageFromSourceComesThroughTheEnginesImageCache)
{
    // Declared before the item, so that it is destroyed after it.
    QQmlEngine engine;
    // The engine takes ownership of the provider.
    engine.addImageProvider(QStringLiteral("dragtest"), new RedPictures);
    DragNDropItem item;
    // An item created in C++ has no QML context of its own; this ties it to the engine, and is
    // done before the source is set.
    QQmlEngine::setContextForObject(&item, engine.rootContext());
    item.setimageFromSource(QUrl(QStringLiteral("image://dragtest/red")));
    // The picture may arrive later, so the event loop runs until it is loaded, for at most 5
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item.imageFromSourceIsLoaded(); }, 5000));
    DragNDropItem alone;
    alone.setimageFromSource(QUrl(QStringLiteral("image://dragtest/red")));
    // Gives any queued loading a chance to run before checking that nothing was loaded.
    QCoreApplication::processEvents();
    EXPECT_FALSE(alone.imageFromSourceIsLoaded());
    // An empty URL drops the loaded picture at once, with no turn of the event loop.
    item.setimageFromSource(QUrl());
    EXPECT_FALSE(item.imageFromSourceIsLoaded());
}
