/*
 * Checks how an item is registered as showing a QObject and how that item is found again. An
 * attached object on each item feeds one shared registry, and the tests read it back in three
 * ways: direct lookup, declarative queries and C++ watchers. Registration order decides which item
 * wins when several show the same object, so the order of statements in the tests matters. Much of
 * the checking is about endings: items, attached objects and models are destroyed one at a time,
 * and no lookup may return something that has gone.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include <memory>

#include "ZkQuickTestSupport.h"
#include "graphics/misc/ZkObjectAssociation.h"

namespace {

using Attached = ZkObjectAssociationAttachedProperty;

// One item showing `object` under `tag`; the attached object is a child of the item.
struct Shown {
    // Declared before the attached pointer because members are initialised in declaration order
    // and the next initialiser needs a live item.
    std::unique_ptr<QQuickItem> item = std::make_unique<QQuickItem>();
    Attached* attached = Attached::qmlAttachedProperties(item.get());
    Shown(QObject* object, const QString& tag)
    {
        // The tag goes in first, so the association already carries it when the object arrives.
        attached->settag(tag);
        attached->setassociatedObject(object);
    }
};

// Sets up a query in the order the QML engine uses: classBegin, the properties, then
// componentComplete. The query resolves only at completion, so the returned object has its result
// already.
std::unique_ptr<ZkObjectAssociationQuery> makeQuery(QObject* object, const QString& tag, bool tagIsRequired = true)
{
    auto query = std::make_unique<ZkObjectAssociationQuery>();
    query->classBegin();
    query->setrequiredObject(object);
    query->settag(tag);
    query->settagIsRequired(tagIsRequired);
    query->componentComplete();
    return query;
}

// The instance is shared by all tests in the process. Each test therefore uses its own local model
// objects as keys, and entries have to vanish with their items.
ZkObjectAssociation* registry()
{
    return ZkObjectAssociation::instance();
}

} // namespace

// The body item registers first without a tag, the label item second with one, so the label is the
// most recent registration for the model.
TEST(ObjectAssociation, ResolutionByTag)
{
    QObject model;
    Shown body(&model, QString());
    Shown label(&model, "label");

    struct Case {
        QString tag;
        bool tagIsRequired;
        QQuickItem* expected;
    };
    // A tag that matches nothing gives null when it is required. When it isn't, the query falls
    // back to the most recent item: "other" with false yields the label.
    const Case cases[] = {
        {"label", true, label.item.get()},
        {"", true, label.item.get()}, // any tag: the most recent registration
        {"other", true, nullptr},
        {"other", false, label.item.get()},
    };
    for (const Case& c : cases) {
        auto query = makeQuery(&model, c.tag, c.tagIsRequired);
        EXPECT_EQ(query->item(), c.expected) << c.tag.toStdString() << c.tagIsRequired;
        // The direct lookup has no fallback switch, so the last case expects null here although
        // the query finds the label.
        EXPECT_EQ(registry()->quickitemForObject(&model, c.tag), c.tagIsRequired ? c.expected : nullptr) << c.tag.toStdString();
    }

    // A tag change keeps the place in the registration order; disable/enable moves to the end.
    auto any = makeQuery(&model, QString());
    body.attached->settag("body");
    EXPECT_EQ(any->item(), label.item.get());
    body.attached->setenabled(false);
    EXPECT_EQ(any->item(), label.item.get());
    body.attached->setenabled(true);
    EXPECT_EQ(any->item(), body.item.get());
    EXPECT_EQ(registry()->quickitemForObject(&model, "body"), body.item.get());
}

TEST(ObjectAssociation, FollowsDestruction)
{
    auto model = std::make_unique<QObject>();
    auto first = std::make_unique<Shown>(model.get(), QString());
    auto second = std::make_unique<Shown>(model.get(), QString());
    auto query = makeQuery(model.get(), QString());
    ASSERT_EQ(query->item(), second->item.get());

    // Item destroyed: item becomes null, then the query falls back to the other item.
    QList<QQuickItem*> seen;
    QObject::connect(query.get(), &ZkObjectAssociationQuery::itemChanged, [&seen](QQuickItem* item) { seen.append(item); });
    // Kept as a raw address because the expected list below needs it after the other item has
    // gone.
    QQuickItem* firstItem = first->item.get();
    // Destroys the item, and its attached child with it. Two signals are expected, null and then
    // the remaining item, so a listener never keeps a pointer to the dying one.
    second.reset();
    EXPECT_EQ(seen, (QList<QQuickItem*>{nullptr, firstItem}));
    EXPECT_EQ(query->item(), firstItem);

    // Attached object destroyed with the item still alive (e.g. another owner deletes it).
    delete first->attached;
    EXPECT_EQ(query->item(), nullptr);
    EXPECT_EQ(registry()->quickitemForObject(model.get()), nullptr);

    // Model destroyed: the association and the query let go of it.
    Shown third(model.get(), QString());
    // The existing query picks up the new registration by itself; nothing on it was set again.
    EXPECT_EQ(query->item(), third.item.get());
    QSignalSpy requiredSpy(query.get(), &ZkObjectAssociationQuery::requiredObjectChanged);
    QSignalSpy associatedSpy(third.attached, &Attached::associatedObjectChanged);
    model.reset();
    EXPECT_EQ(query->requiredObject(), nullptr);
    EXPECT_EQ(query->item(), nullptr);
    EXPECT_EQ(third.attached->associatedObject(), nullptr);
    EXPECT_EQ(requiredSpy.count(), 1);
    EXPECT_EQ(associatedSpy.count(), 1);

    // A new object at a reused address must not find the old item.
    auto fresh = std::make_unique<QObject>();
    // The third item is still alive here, so an entry left under the old address would show up as
    // a non-null result.
    EXPECT_EQ(registry()->quickitemForObject(fresh.get()), nullptr);
}

// A C++ watcher is told each change of the item showing its object (any tag, the most recent
// registration) until it unwatches, also from its own call.
TEST(ObjectAssociation, WatchersAreToldOfEachItemChange)
{
    struct Recorder : ZkObjectAssociationWatcher {
        QList<QQuickItem*> seen;
        QObject* unwatchOnCall = nullptr;
        void associatedItemChanged(QObject*, QQuickItem* item) override
        {
            // Recorded before unwatching, so the call that ends the watch still counts as one
            // entry.
            seen << item;
            if (unwatchOnCall)
                registry()->unwatch(unwatchOnCall, this);
        }
    };
    QObject model, other;
    Recorder recorder, second;
    auto first = std::make_unique<Shown>(&model, QString());
    // The current item comes back as the return value and not through a callback, which is why the
    // recorded lists below start with the label item.
    EXPECT_EQ(registry()->watch(&model, &recorder), first->item.get()) << "the item showing it now";
    EXPECT_EQ(registry()->watch(&model, &second), first->item.get());
    EXPECT_EQ(registry()->watch(&other, &recorder), nullptr);

    auto label = std::make_unique<Shown>(&model, "label");
    QQuickItem* firstItem = first->item.get();
    QQuickItem* labelItem = label->item.get();
    // Watchers go straight from the label to the first item with no null between them, unlike the
    // query's signal in the destruction test.
    label.reset();
    Shown unrelated(&other, QString());
    first->attached->setassociatedObject(nullptr);
    // The recorder watches both objects and gets four entries; the second watcher watches only the
    // model, so it misses the unrelated item and has three.
    EXPECT_EQ(recorder.seen, (QList<QQuickItem*>{labelItem, firstItem, unrelated.item.get(), nullptr}));
    EXPECT_EQ(second.seen, (QList<QQuickItem*>{labelItem, firstItem, nullptr}));

    // Unwatched (the second from its own call): told nothing more.
    registry()->unwatch(&other, &recorder);
    second.unwatchOnCall = &model;
    // Brings the second watcher from three entries to four, and it unwatches inside that very
    // call. The destruction that follows reaches the recorder alone, which ends with six.
    first->attached->setassociatedObject(&model);
    EXPECT_EQ(second.seen.size(), 4);
    first.reset();
    EXPECT_EQ(second.seen.size(), 4);
    EXPECT_EQ(recorder.seen.mid(4), (QList<QQuickItem*>{firstItem, nullptr}));
    registry()->unwatch(&model, &recorder);
    Shown again(&model, QString());
    EXPECT_EQ(recorder.seen.size(), 6);
}

TEST(ObjectAssociation, QueryLifecycle)
{
    QObject model;
    Shown shown(&model, "tag");

    // Nothing resolves before completion.
    ZkObjectAssociationQuery query;
    QSignalSpy itemSpy(&query, &ZkObjectAssociationQuery::itemChanged);
    query.classBegin();
    query.setrequiredObject(&model);
    query.settag("tag");
    EXPECT_EQ(query.item(), nullptr);
    query.componentComplete();
    EXPECT_EQ(query.item(), shown.item.get());
    // One signal covers the whole setup, as the setters before completion emitted none.
    EXPECT_EQ(itemSpy.count(), 1);

    query.setenabled(false);
    EXPECT_EQ(query.item(), nullptr);
    query.setenabled(true);
    EXPECT_EQ(query.item(), shown.item.get());

    query.settag("missing");
    EXPECT_EQ(query.item(), nullptr);
    // Dropping the requirement is enough to resolve again: no item has the tag "missing", so the
    // fallback finds the shown one.
    query.settagIsRequired(false);
    EXPECT_EQ(query.item(), shown.item.get());
    const auto emitted = itemSpy.count();
    query.settagIsRequired(false); // unchanged: nothing
    EXPECT_EQ(itemSpy.count(), emitted);

    query.setrequiredObject(nullptr);
    EXPECT_EQ(query.item(), nullptr);

    // Disabled at completion, then enabled later: resolves at once.
    ZkObjectAssociationQuery late;
    late.classBegin();
    late.setenabled(false);
    late.setrequiredObject(&model);
    late.componentComplete();
    EXPECT_EQ(late.item(), nullptr);
    late.setenabled(true);
    EXPECT_EQ(late.item(), shown.item.get());
}

TEST(ObjectAssociation, AttachedToANonItemIsNeverFound)
{
    QObject model;
    QObject notAnItem;
    // The capture has to exist before the attach call, since the warning is logged during it.
    ZkLogCapture log;
    Attached* attached = Attached::qmlAttachedProperties(&notAnItem);
    EXPECT_EQ(log.count("warning: ZkObjectAssociation must be attached to an Item"), 1);
    ASSERT_NE(attached, nullptr);
    attached->setassociatedObject(&model);
    EXPECT_EQ(registry()->quickitemForObject(&model), nullptr);
    // Empty tag and no requirement is the widest search there is, so a null result can only come
    // from the missing item.
    auto query = makeQuery(&model, QString(), false);
    EXPECT_EQ(query->item(), nullptr);
}

TEST(ObjectAssociation, DeclaredInQml)
{
    qmlRegisterType<QQuickItem>("ObjectAssociationTest", 1, 0, "Item");
    qmlRegisterUncreatableType<Attached>("ObjectAssociationTest", 1, 0, "ZkObjectAssociation", "Internal class");
    qmlRegisterType<ZkObjectAssociationQuery>("ObjectAssociationTest", 1, 0, "ZkObjectAssociationQuery");

    QObject model;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("model", &model);
    QQmlComponent component(&engine);
    component.setData(R"(
        import ObjectAssociationTest
        Item {
            property bool showLabel: true
            property alias query: q
            Item { objectName: "body"; ZkObjectAssociation.associatedObject: model }
            Item { objectName: "label"; ZkObjectAssociation.associatedObject: model; ZkObjectAssociation.tag: "label"; ZkObjectAssociation.enabled: showLabel }
            ZkObjectAssociationQuery { id: q; requiredObject: model; tag: "label"; tagIsRequired: false }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    // Ids inside a component can't be reached from C++, so the root exposes the query through an
    // alias property.
    auto* query = root->property("query").value<ZkObjectAssociationQuery*>();
    ASSERT_NE(query, nullptr);
    ASSERT_NE(query->item(), nullptr);
    EXPECT_EQ(query->item()->objectName(), "label");
    // The binding disables the label's association. The query asks for "label" without requiring
    // it, and so falls back to the body item.
    root->setProperty("showLabel", false);
    ASSERT_NE(query->item(), nullptr);
    EXPECT_EQ(query->item()->objectName(), "body");
    // Deletes both items while the model lives on, so the registry must have dropped them by
    // itself.
    root.reset();
    EXPECT_EQ(ZkObjectAssociation::instance()->quickitemForObject(&model), nullptr);
}
