// Groups with implicit IOs on their borders, tool and group-tool instances with their controllers,
// their JSON and the corrections of loaded sizes and scales.
#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "arbeloframework_test_support.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewclassinstancecontroller.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocumenthandler.h"

namespace {
// A group whose minimum height follows its implicit IO rows (it may shrink again).
class BorderGroup : public SystemViewBaseResizableGroupWithImplicitIOsInstance
{
public:
    using SystemViewBaseResizableGroupWithImplicitIOsInstance::SystemViewBaseResizableGroupWithImplicitIOsInstance;
    // Called here because this class's override of the minimum height can still be reached; once
    // the base destructors run, virtual calls no longer come to it.
    ~BorderGroup() override { _unsubscribeFromChildren(); }

protected:
    // Depends on the present row counts alone and not on the earlier minimum, so removed rows
    // lower it again.
    double _computeMinimumHeight() const override
    {
        return computeMinHeightFromIoCount(implicitInputs().size(), implicitOutputs().size());
    }
};

// A tool controller that records what its instance tells it.
class RecordingToolController : public SystemViewToolInstanceController
{
public:
    explicit RecordingToolController(SystemViewToolInstance* instance)
        : SystemViewToolInstanceController(instance)
    {
    }
    // The flags are logged as 1 or 0: expanded(1,0) is an expansion outside of setting up,
    // expanded(0,1) a collapse during it.
    void updateFromIsExpanded(bool isExpanded, bool settingUp) override
    {
        calls << QStringLiteral("expanded(%1,%2)").arg(isExpanded).arg(settingUp);
    }
    // Logs just the number under v; a missing v is logged as 0.
    void updateFromData(const QJsonObject& data, bool settingUp) override
    {
        calls << QStringLiteral("data(%1,%2)").arg(data.value("v").toInt()).arg(settingUp);
    }
    // No test stores 99 in an instance, so a 99 in exported data can only have come from the
    // controller.
    QJsonObject exportData() const override { return {{"v", 99}}; }
    bool canAssumeMissingIsExpandedFlagMeansTrue() const override { return assumeExpanded; }
    // Raises both sides to validWidth and cuts the scale at 2. While validWidth is 0, the sizes
    // pass unchanged.
    std::tuple<double, double, double> getValidSizeAndContentScale(double width, double height, double scale) const override
    {
        return {std::max(width, validWidth), std::max(height, validWidth), std::min(scale, 2.0)};
    }
    // Answers to one name and gives null for others, so tests can tell a refused fallback from a
    // missing one.
    SystemViewIO* fallbackMissingInput(const QString& name) override
    {
        return name == "fallback" ? &fallback : nullptr;
    }
    // Any output it is asked for.
    SystemViewIO* fallbackMissingOutput(const QString&) override { return &fallbackOutput; }
    // Lets a test append an input it has made itself, without going through createInput.
    void addInput(SystemViewIO* io) { _appendInput(io); }
    QStringList calls;
    bool assumeExpanded = true;
    double validWidth = 0;
    // Both fallbacks are members, so tests can compare a returned pointer with their addresses.
    // These addresses are valid just as long as the controller lives.
    SystemViewIO fallback{IOType::INPUT, "fallback", IOValueType::DOUBLE, false};
    SystemViewIO fallbackOutput{IOType::OUTPUT, "fallback", IOValueType::DOUBLE, false};
};

class GroupToolController : public SystemViewGroupToolInstanceController
{
public:
    explicit GroupToolController(SystemViewGroupToolInstance* instance, bool definesHeight)
        : SystemViewGroupToolInstanceController(instance)
        , defines(definesHeight)
    {
    }
    // Chosen per test: with true, the controller's own minimum height counts for the group.
    bool definesMinimumHeight() const override { return defines; }
    bool defines;
};

// The IO belongs to the given parent, which deletes it; its name follows from the direction.
SystemViewIO* standaloneIO(IOType::Value type, IOValueType::Value valueType, QObject* parent)
{
    return new SystemViewIO(type, type == IOType::INPUT ? "in" : "out", valueType, false, parent);
}
} // namespace

TEST(SystemViewImplicitIOs, TagsAndLookups)
{
    QObject owner;
    SystemViewIO* output = standaloneIO(IOType::OUTPUT, IOValueType::STRING, &owner);
    SystemViewIO* otherOutput = standaloneIO(IOType::OUTPUT, IOValueType::DOUBLE, &owner);
    SystemViewIO* input = standaloneIO(IOType::INPUT, IOValueType::STRING, &owner);

    // Tag operations.
    SystemViewIO tagged(IOType::INPUT, "", IOValueType::STRING, true);
    // Without tags no IO is the main one, and asking for null gives false.
    EXPECT_FALSE(tagged.isMainImplicitTag(input));
    EXPECT_FALSE(tagged.hasImplicitTag(nullptr));
    // Adding the same IO twice and adding null change nothing, so these three calls leave one tag.
    // The first tag added is the main one.
    tagged.addImplicitTag(input);
    tagged.addImplicitTag(input);
    tagged.addImplicitTag(nullptr);
    EXPECT_EQ(tagged.numberOfImplicitTags(), 1);
    EXPECT_TRUE(tagged.isMainImplicitTag(input));
    EXPECT_TRUE(tagged.implicitTags().first().startsWith("0x"));
    // A tag is text of a fixed length, 0x and 16 more characters.
    EXPECT_EQ(tagged.implicitTags().first().size(), 18);
    tagged.removeImplicitTag(output); // not there
    EXPECT_EQ(tagged.numberOfImplicitTags(), 1);
    tagged.clearImplicitTags();
    EXPECT_EQ(tagged.numberOfImplicitTags(), 0);

    BorderGroup group("g");
    // Output first: an implicit output of the output's value type, the output's tag the main one.
    SystemViewIO* implicit = group.addImplicitIO(output, input);
    ASSERT_TRUE(implicit);
    EXPECT_EQ(group.implicitOutputs(), QList<SystemViewIO*>({implicit}));
    EXPECT_TRUE(group.implicitInputs().isEmpty());
    EXPECT_TRUE(implicit->isImplicit());
    EXPECT_EQ(implicit->type(), IOType::OUTPUT);
    EXPECT_EQ(implicit->valueType(), IOValueType::STRING);
    EXPECT_TRUE(implicit->name().isEmpty());
    EXPECT_EQ(implicit->parent(), &group);
    // Both ends of the link become tags of the one border IO. The first argument's tag goes in
    // first, which makes it the main one.
    EXPECT_EQ(implicit->numberOfImplicitTags(), 2);
    EXPECT_TRUE(implicit->isMainImplicitTag(output));
    EXPECT_FALSE(implicit->isMainImplicitTag(input));

    // Found from either IO on the side of the first one's direction.
    EXPECT_EQ(group.getImplicitIO(output, input), implicit);
    // otherOutput has no tag here, but as an output it selects the list of implicit outputs, where
    // input's tag matches. The next call finds the same IO through its second argument.
    EXPECT_EQ(group.getImplicitIO(otherOutput, input), implicit);
    EXPECT_EQ(group.getImplicitIO(otherOutput, output), implicit);
    EXPECT_EQ(group.getImplicitIO(input, output), nullptr); // the input side is empty
    // The output side is searched, but neither argument is a tag of the IO there.
    EXPECT_EQ(group.getImplicitIO(otherOutput, otherOutput), nullptr);
}

TEST(SystemViewImplicitIOs, LastLinkGoneRemovesTheIOLater)
{
    QObject owner;
    SystemViewIO* output = standaloneIO(IOType::OUTPUT, IOValueType::INTEGER, &owner);
    SystemViewIO* input = standaloneIO(IOType::INPUT, IOValueType::INTEGER, &owner);
    BorderGroup group("g");
    // The QPointer turns null when the IO is deleted, which lets the test see when that happens.
    QPointer<SystemViewIO> implicit = group.addImplicitIO(input, output);
    // The first argument is an input this time, so the IO joins the implicit inputs. It stays
    // there although it has no links yet; what removes it is a count dropping back to zero.
    ASSERT_EQ(group.implicitInputs().size(), 1);
    // One link on each side: both counts have to be back at 0 before the IO goes.
    implicit->incrementLinksCountAsSource();
    implicit->incrementLinksCountAsDestination();
    // Created after the IO was added, so it counts just the removal.
    QSignalSpy count(group.implicitInputsModel(), &AbstractZkCustomItemListModel::countChanged);
    implicit->decrementLinksCountAsSource();
    EXPECT_EQ(group.implicitInputs().size(), 1); // still linked
    implicit->decrementLinksCountAsDestination();
    EXPECT_TRUE(group.implicitInputs().isEmpty());
    EXPECT_EQ(count.count(), 1);
    // The removal starts inside the IO's own decrement call. Deleting the IO at once would leave
    // that call running on a destroyed object.
    ASSERT_FALSE(implicit.isNull()); // deleted after the current event
    // Without a parent the IO no longer depends on the group's lifetime while it waits for its
    // deletion.
    EXPECT_EQ(implicit->parent(), nullptr);
    // No event loop runs in this test, so the deferred delete has to be delivered by hand, and it
    // has to be asked for by its type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(implicit.isNull());

    // An IO that is not (or no longer) in the group: nothing happens.
    SystemViewIO stranger(IOType::INPUT, "", IOValueType::INTEGER, true);
    group.removeImplicitIO(&stranger);
}

TEST(SystemViewImplicitIOs, IORowsRaiseAndLowerTheMinimumHeight)
{
    BorderGroup group("g");
    // The longer side decides: max(3, 5) = 5 rows give 5 x 22 + 33 = 143. One row gives 55 and no
    // rows give 33, both raised to the floor of 80.
    EXPECT_EQ(group.computeMinHeightFromIoCount(3, 5), 143);
    EXPECT_EQ(group.computeMinHeightFromIoCount(0, 0), 80);
    EXPECT_EQ(group.computeMinHeightFromIoCount(1, 0), 80);

    QObject owner;
    SystemViewIO* outside = standaloneIO(IOType::OUTPUT, IOValueType::INTEGER, &owner);
    QList<SystemViewIO*> added;
    QSignalSpy started(&group, &SystemViewBaseInstance::geometryChangesStarted);
    // The same output is used for the five links. addImplicitIO makes a new IO for each call and
    // does not look for one that already has the output's tag.
    for (int i = 0; i < 5; ++i)
        added << group.addImplicitIO(outside, standaloneIO(IOType::INPUT, IOValueType::INTEGER, &owner));
    EXPECT_EQ(group.implicitOutputs().size(), 5);
    // 5 rows: 5 x 22 + 5 + 20 + 3 + 5 = 143 > 100, so the group grew and said so.
    EXPECT_EQ(group.minimumHeight(), 143);
    EXPECT_EQ(group.height(), 143);
    // The number of brackets is left open; what counts is that the growth was announced.
    EXPECT_GE(started.count(), 1);

    // Fewer rows lower the minimum without shrinking the group.
    for (SystemViewIO* io : added.mid(2))
        group.removeImplicitIO(io);
    // mid(2) takes the last three, so two rows remain: 2 x 22 + 33 = 77, raised to 80. The height
    // of 143 still satisfies the lower minimum and therefore stays.
    EXPECT_EQ(group.minimumHeight(), 80);
    EXPECT_EQ(group.height(), 143);

    // IO margins are never negative and count in the rows' minimum.
    QSignalSpy margin(&group, &SystemViewBaseResizableGroupWithImplicitIOsInstance::iosTopMarginChanged);
    group.setiosTopMargin(-5);
    EXPECT_EQ(group.iosTopMargin(), 0);
    group.setiosTopMargin(0);
    // The -5 became 0, one change from 20; setting 0 again is none.
    EXPECT_EQ(margin.count(), 1);
    group.setcontentTopMargin(100);
    // The content margin of 100 takes the place of the 5 in the sum above, and the IO margin of 0
    // that of the 20: 44 + 100 + 0 + 3 + 5 = 152. A changed content margin thus reaches the
    // minimum of the rows too.
    EXPECT_EQ(group.minimumHeight(), 2 * 22 + 100 + 0 + 3 + 5);
}

TEST(SystemViewTools, NewToolControllerBindingAndData)
{
    SystemViewToolInstance tool("t", "com.example.tool", "Tool");
    EXPECT_EQ(tool.size(), QSizeF(100, 100));
    EXPECT_EQ(tool.minimumSize(), QSizeF(30, 30));
    EXPECT_TRUE(tool.isExpanded());
    EXPECT_TRUE(tool.data().isEmpty());
    EXPECT_TRUE(tool.isTool());
    EXPECT_EQ(tool.getIO(SystemViewIOSubType::INPUT, "x", true), nullptr); // no controller

    tool.initdata({{"v", 1}});
    tool.setisExpanded(false, true); // without a controller: stored only
    auto* controller = new RecordingToolController(&tool);
    QSignalSpy changed(&tool, &SystemViewToolInstance::controllerChanged);
    tool.setcontroller(controller);
    // On binding, the controller is told the stored state, data first and then the expanded flag,
    // both marked as setting up. What was set before the controller existed is therefore not lost.
    EXPECT_EQ(controller->calls, QStringList({"data(1,1)", "expanded(0,1)"}));
    EXPECT_EQ(changed.count(), 1);
    controller->calls.clear();

    QSignalSpy expanded(controller, &SystemViewToolInstanceController::isExpandedChanged);
    tool.setisExpanded(true, true);
    // The value is already true, so this gives neither a call nor a signal.
    tool.setisExpanded(true, true);
    tool.initisExpanded(false);
    tool.setdata({{"v", 2}}, false); // stored without telling the controller
    tool.setdata({{"v", 3}}, true);
    tool._setdata({{"v", 4}}, true, true);
    // The repeated true and the data stored with false leave no trace. initisExpanded and the
    // _setdata call with a final true arrive as setting up and end in 1, the ordinary setters in
    // 0.
    EXPECT_EQ(controller->calls, QStringList({"expanded(1,0)", "expanded(0,1)", "data(3,0)", "data(4,1)"}));
    // One signal for the change to true and one for the init back to false. The controller sends
    // it, although the value was set on the instance.
    EXPECT_EQ(expanded.count(), 2);
    EXPECT_EQ(tool.data(), QJsonObject({{"v", 4}}));
    // The instance holds 4, but while there is a controller the export asks it and gets 99.
    EXPECT_EQ(tool.exportData(), QJsonObject({{"v", 99}})); // the controller's

    // Expanding from the controller outside the undo history goes through the instance.
    controller->saveIsExpanded(true, SavePropertyMode::NOT_UNDOABLE_NOTIFY);
    EXPECT_TRUE(tool.isExpanded());

    // The controller destroyed by someone else: no controller, the instance's own data.
    delete controller;
    // The instance has to clear its pointer when the controller dies, or the export below would
    // call a deleted object. Losing the controller counts as a change, hence the second signal.
    EXPECT_EQ(tool.controller(), nullptr);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(tool.exportData(), QJsonObject({{"v", 4}}));
}

TEST(SystemViewTools, IOLookupsThroughTheController)
{
    SystemViewToolInstance tool("t", "com.example.tool", "Tool");
    auto* controller = new RecordingToolController(&tool);
    tool.setcontroller(controller);
    // Without inputs: the fallback only when allowed.
    EXPECT_EQ(tool.getIO(SystemViewIOSubType::INPUT, "fallback", false), nullptr);
    EXPECT_EQ(tool.getIO(SystemViewIOSubType::INPUT, "fallback", true), &controller->fallback);
    // The controller owns the input as its parent; addInput then puts the same object in the list
    // that lookups search.
    auto* input = new SystemViewIO(IOType::INPUT, "in", IOValueType::INTEGER, false, controller);
    controller->addInput(input);
    EXPECT_EQ(tool.getInput("in", false), input);
    EXPECT_EQ(tool.getIO(SystemViewIOSubType::INPUT, "", true), nullptr);
    EXPECT_EQ(tool.getIO(SystemViewIOSubType::INPUT, "other", false), nullptr);
    // Having a real input does not switch the fallback off for names that are not in the list.
    EXPECT_EQ(tool.getIO(SystemViewIOSubType::INPUT, "fallback", true), &controller->fallback);
    // An output the tool lacks comes from the fallback when allowed; an empty name names none.
    EXPECT_EQ(tool.getIO(SystemViewIOSubType::OUTPUT, "out", true), &controller->fallbackOutput);
    EXPECT_EQ(tool.getIO(SystemViewIOSubType::OUTPUT, "out", false), nullptr);
    // The output fallback answers to any name, so a null here shows that an empty name is refused
    // before the fallback is asked.
    EXPECT_EQ(controller->getOutput("", true), nullptr);
    EXPECT_EQ(tool.getIO(SystemViewIOSubType::OUTPUT, "", true), nullptr);
    EXPECT_EQ(tool.getIO(SystemViewIOSubType::TRIGGER_IN, "", false), nullptr);
    // An input called in exists, but an unknown subtype selects no list to search, and allowing
    // the fallback makes no difference.
    EXPECT_EQ(tool.getIO(SystemViewIOSubType::UNKNOWN, "in", true), nullptr);
    // An input created without a name is in the list, yet no lookup finds it by the empty name.
    SystemViewIO* unnamed = controller->createInput("", IOValueType::INTEGER);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_TRUE(controller->inputs().contains(unnamed));
    EXPECT_EQ(controller->getInput(""), nullptr);
    EXPECT_EQ(controller->getInput("", true), nullptr);
}

// The base controller's own painting draws nothing (the instance paints tools that do not paint
// themselves).
TEST(SystemViewTools, BaseControllerPaintsNothing)
{
    SystemViewToolInstance tool("t", "com.example.tool", "Tool");
    tool.setwidth(120);
    tool.setheight(80);
    auto* controller = new SystemViewToolInstanceController(&tool);
    tool.setcontroller(controller);
    // Larger than the 120 x 80 tool, so that drawing beyond its bounds would show as well.
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill the comparison below would depend on
    // chance.
    image.fill(Qt::transparent);
    const SystemViewThemePalette palette;
    {
        // The inner block ends the painter before the image is compared.
        QPainter painter(&image);
        controller->paintInstance(painter, palette);
    }
    // Made with the same size and format, since images that differ in either do not compare equal.
    QImage blank(image.size(), image.format());
    blank.fill(Qt::transparent);
    EXPECT_EQ(image, blank);

    // The same for a group tool's background.
    SystemViewGroupToolInstance group("g", "com.example.group", "Group");
    group.setwidth(120);
    group.setheight(80);
    auto* groupController = new SystemViewGroupToolInstanceController(&group);
    group.setcontroller(groupController);
    {
        // The image was just found blank and is used again, so a drawn pixel would come from the
        // group's background.
        QPainter painter(&image);
        groupController->paintInstanceBackground(painter, palette);
    }
    EXPECT_EQ(image, blank);
}

// What plug-ins build against: the lookups and fallbacks give tool IOs, the virtual operations
// come in their published order (plug-ins built apart call them by their place), and QML and
// meta-calls find the properties and slots of both controllers.
namespace {
using PluginToolController = SystemViewToolInstanceController;
// The whole member pointer type is compared, so a changed return type, parameter or const, or a
// declaration moved to a base class, stops the build here.
static_assert(std::is_same_v<decltype(&PluginToolController::fallbackMissingInput), SystemViewIO* (PluginToolController::*)(const QString&)>);
static_assert(std::is_same_v<decltype(&PluginToolController::fallbackMissingOutput), SystemViewIO* (PluginToolController::*)(const QString&)>);
// The cast picks the form with the bool by its type, as the bare name cannot choose among
// overloads. If no such form exists, the cast itself does not compile.
static_assert(std::is_same_v<decltype(static_cast<SystemViewIO* (PluginToolController::*)(const QString&, bool)>(&PluginToolController::getInput)),
                             SystemViewIO* (PluginToolController::*)(const QString&, bool)>);
static_assert(std::is_same_v<decltype(&PluginToolController::getOutput), SystemViewIO* (PluginToolController::*)(const QString&, bool)>);
// The valid size and scale come back as the result: width, height, content scale.
static_assert(std::is_same_v<decltype(&PluginToolController::getValidSizeAndContentScale),
                             std::tuple<double, double, double> (PluginToolController::*)(double, double, double) const>);
// The painting operations, as plug-ins override them (not const).
static_assert(std::is_same_v<decltype(&PluginToolController::paintInstance),
                             void (PluginToolController::*)(QPainter&, const SystemViewThemePalette&)>);
static_assert(std::is_same_v<decltype(&SystemViewGroupToolInstanceController::paintInstanceBackground),
                             void (SystemViewGroupToolInstanceController::*)(QPainter&, const SystemViewThemePalette&)>);
#if defined(__GNUC__)
using ArbeloFrameworkTest::firstSlotAfterQObject;
using ArbeloFrameworkTest::virtualSlot;
#endif
} // namespace

TEST(SystemViewTools, ControllersPluginInterface)
{
#if defined(__GNUC__)
    using T = SystemViewToolInstanceController;
    // The order of this list is the contract. A virtual added, removed or moved among these shifts
    // the ones behind it, and the loop below fails from that place on.
    const std::vector<std::ptrdiff_t> toolSlots = {
        virtualSlot(&T::getValidSizeAndContentScale),
        virtualSlot(&T::canSetNonUndoableChangesOnInvalidSizeAndContentScale),
        virtualSlot(&T::canAssumeMissingIsExpandedFlagMeansTrue),
        virtualSlot(&T::updateFromIsExpanded),
        virtualSlot(&T::expandOrCollapse),
        virtualSlot(&T::updateFromData),
        virtualSlot(&T::exportData),
        virtualSlot(&T::fallbackMissingInput),
        virtualSlot(&T::fallbackMissingOutput),
        virtualSlot(&T::onAllInstancesReady),
        virtualSlot(&T::onAllLinksReady),
        virtualSlot(&T::openUrls),
        virtualSlot(&T::hasCustomPaint),
        virtualSlot(&T::getPaintPositionOfTriggerOrIO),
        virtualSlot(&T::isPaintedIOCollapsed),
        virtualSlot(&T::paintInstance),
    };
    using G = SystemViewGroupToolInstanceController;
    // The group tool controller has a table of its own, held to the same first slot. So no class
    // with new virtuals may come between QObject and this one.
    const std::vector<std::ptrdiff_t> groupSlots = {
        virtualSlot(&G::definesMinimumHeight), virtualSlot(&G::updateFromData),  virtualSlot(&G::exportData),
        virtualSlot(&G::onAllInstancesReady),  virtualSlot(&G::onAllLinksReady), virtualSlot(&G::paintInstanceBackground),
    };
    // Right after QObject's own, one after the other.
    const std::ptrdiff_t first = firstSlotAfterQObject();
    // Going through pointers avoids copying the tables; the index in the message tells which entry
    // has moved.
    for (const auto* table : {&toolSlots, &groupSlots}) {
        for (size_t i = 0; i < table->size(); ++i)
            EXPECT_EQ(table->at(i), first + std::ptrdiff_t(i)) << "operation " << i;
    }
#endif

    const QMetaObject& tool = SystemViewToolInstanceController::staticMetaObject;
    QStringList properties;
    // Starting at propertyOffset leaves out inherited properties, such as QObject's objectName.
    // The order of the names is compared as well.
    for (int i = tool.propertyOffset(); i < tool.propertyCount(); ++i)
        properties << tool.property(i).name();
    EXPECT_EQ(properties, QStringList({"isExpanded", "inputs", "outputs", "triggerIn", "triggerOut"}));
    // indexOfSlot gives -1 for an unknown signature and an index below methodOffset for an
    // inherited slot, so the check asks that the class itself declares the slot. The signatures
    // must be in Qt's normalized form, without parameter names.
    for (const auto& [meta, slot] : {std::pair{&tool, "_onwarningWhenIOExistsDestroyed(QObject*)"},
                                     std::pair{&tool, "_ontriggerInDestroyed(QObject*)"},
                                     std::pair{&tool, "_ontriggerOutDestroyed(QObject*)"},
                                     std::pair{&tool, "_onInstanceDestroyed()"},
                                     std::pair{&SystemViewGroupToolInstanceController::staticMetaObject,
                                               "_onminimumHeightDestroyed(QObject*)"},
                                     std::pair{&SystemViewGroupToolInstanceController::staticMetaObject,
                                               "_onInstanceDestroyed()"}})
        EXPECT_GE(meta->indexOfSlot(slot), meta->methodOffset()) << slot;
}

// The controllers of class instances, as class plug-ins build against them: the virtual
// operations in their published order, the fallbacks not const (a plug-in may make the IO a link
// asks for), and the signals in their order.
TEST(SystemViewClassControllers, PluginInterface)
{
    using C = SystemViewClassInstanceController;
    // const is part of the signature: a function declared const in a plug-in would not override
    // these.
    static_assert(std::is_same_v<decltype(&C::fallbackMissingInput), SystemViewBaseIO* (C::*)(const QString&)>);
    static_assert(std::is_same_v<decltype(&C::fallbackMissingOutput), SystemViewBaseIO* (C::*)(const QString&)>);
#if defined(__GNUC__)
    // turnOn has two virtual forms with a slot each, so a cast has to name the one that is meant;
    // the form without an argument comes first.
    const std::vector<std::ptrdiff_t> classSlots = {
        virtualSlot(&C::updateFromData),
        virtualSlot(&C::exportData),
        virtualSlot(&C::canBeLaunched),
        virtualSlot(static_cast<void (C::*)()>(&C::turnOn)),
        virtualSlot(static_cast<void (C::*)(EncounteredAgentInfo*)>(&C::turnOn)),
        virtualSlot(&C::definesMinimumHeight),
        virtualSlot(&C::fallbackMissingInput),
        virtualSlot(&C::fallbackMissingOutput),
        virtualSlot(&C::acceptsLinksOn),
        virtualSlot(&C::onAllLinksReady),
        virtualSlot(&C::openUrls),
    };
    const std::ptrdiff_t first = firstSlotAfterQObject();
    for (size_t i = 0; i < classSlots.size(); ++i)
        EXPECT_EQ(classSlots.at(i), first + std::ptrdiff_t(i)) << "operation " << i;
#endif
    const QMetaObject& meta = C::staticMetaObject;
    QStringList signalNames;
    // Starting at methodOffset leaves out QObject's own signals. The filter is needed because the
    // slots and invokable methods of a class stand in the same list as its signals.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            signalNames << QString::fromLatin1(meta.method(i).methodSignature());
    }
    EXPECT_EQ(signalNames, QStringList({"minimumHeightChanged()", "instanceChanged()", "documentChanged()",
                                        "canBeLaunchedChanged()"}));
}

TEST(SystemViewTools, ToolJson)
{
    SystemViewToolInstance tool("t", "com.example.tool", "Tool");
    tool.setposition(1, 2);
    tool.initdata({{"v", 1}});
    QJsonObject json = tool.exportToJsonObject(true);
    EXPECT_EQ(json.value("tool").toString(), "com.example.tool");
    // The scale is left out while it is at the new tool's 1 and written once it is 1.5. isExpanded
    // is written even with the value a new tool has.
    EXPECT_FALSE(json.contains("contentScale"));
    EXPECT_EQ(json.value("isExpanded"), QJsonValue(true));
    EXPECT_EQ(json.value("data").toObject(), QJsonObject({{"v", 1}}));
    tool.setcontentScale(1.5);
    EXPECT_EQ(tool.exportToJsonObject(true).value("contentScale").toDouble(), 1.5);

    // Round trip without corrections: the document is not marked.
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
    SystemViewToolInstance read("r", "com.example.tool", "Tool");
    // Collapsed beforehand, as a new tool is expanded already and the check after the read would
    // then prove nothing.
    read.setisExpanded(false, false);
    QList<JsonDocumentError> errors;
    read.initFromJsonObject(tool.exportToJsonObject(true), &errors, "views[0].instances[2]");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(read.isExpanded());
    EXPECT_EQ(read.contentScale(), 1.5);
    EXPECT_EQ(read.data(), QJsonObject({{"v", 1}}));
    EXPECT_EQ(read.geometry(), QRectF(1, 2, 100, 100));
    // The handler is one object shared by the whole process, so the flag had to be cleared before
    // the read for this check to mean anything.
    EXPECT_FALSE(SystemDocumentHandler::instance()->hasNonUndoableChanges());

    // Wrong types are reported with their path; the values stay.
    read.initFromJsonObject(QJsonObject({{"data", "text"}, {"isExpanded", "yes"}}), &errors, "p");
    // ASSERT, because the at() calls below need two entries. Reading goes on after the first error
    // and reports data before isExpanded.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.at(0).message(), "p.data must be an object");
    EXPECT_EQ(errors.at(1).message(), "p.isExpanded must be a boolean");
    EXPECT_TRUE(read.isExpanded());
    EXPECT_EQ(read.data(), QJsonObject({{"v", 1}}));
}

TEST(SystemViewTools, MissingExpandedFlagAndCorrectedSizes)
{
    // A missing flag expands a collapsed tool unless its controller says otherwise.
    for (const bool assume : {true, false}) {
        SystemViewToolInstance tool("t", "com.example.tool", "Tool");
        auto* controller = new RecordingToolController(&tool);
        controller->assumeExpanded = assume;
        tool.setcontroller(controller);
        // A new tool starts expanded, which would hide the effect of the missing flag.
        tool.setisExpanded(false, false);
        // The object has no isExpanded: with assume true the tool expands, with false it stays
        // collapsed. A null error list is accepted.
        tool.initFromJsonObject(QJsonObject({{"width", 100}, {"height", 100}}), nullptr, "p");
        EXPECT_EQ(tool.isExpanded(), assume);
    }

    // An object to load and the state expected afterwards. marked tells whether the load had to
    // correct something, which sets the document's flag for changes outside the undo history.
    struct Case
    {
        QJsonObject json;
        QSizeF size;
        double scale;
        bool marked;
    };
    // A width of 10 rises to the minimum of 30 while the height stays. A text as scale ends at 1
    // and marks the document; 1.25 is valid and leaves it unmarked. For a scale of 3 the
    // controller answers with 60 x 60 and min(3, 2) = 2.
    const QList<Case> cases = {
        {{{"width", 10}, {"height", 50}}, {30, 50}, 1, true}, // below the minimum width
        // Raised to 0.01, then to the leaf's minimum content scale (1).
        {{{"width", 50}, {"height", 50}, {"contentScale", 0}}, {50, 50}, 1, true},
        {{{"width", 50}, {"height", 50}, {"contentScale", "big"}}, {50, 50}, 1, true},
        {{{"width", 50}, {"height", 50}, {"contentScale", 1.25}}, {50, 50}, 1.25, false},
        {{{"width", 50}, {"height", 50}, {"contentScale", 3}}, {60, 60}, 2, true}, // the controller's valid values
    };
    for (const Case& c : cases) {
        // The flag is in the shared handler and would otherwise carry over from the case before.
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
        SystemViewToolInstance tool("t", "com.example.tool", "Tool");
        auto* controller = new RecordingToolController(&tool);
        controller->validWidth = c.json.value("contentScale").toDouble() > 2 ? 60 : 0;
        // Bound before the read, because the controller is asked for the valid size and scale
        // during it.
        tool.setcontroller(controller);
        tool.initFromJsonObject(c.json, nullptr, "p");
        EXPECT_EQ(tool.size(), c.size) << QJsonDocument(c.json).toJson().toStdString();
        EXPECT_DOUBLE_EQ(tool.contentScale(), c.scale);
        EXPECT_EQ(SystemDocumentHandler::instance()->hasNonUndoableChanges(), c.marked)
            << QJsonDocument(c.json).toJson().toStdString();
    }
    // Leaves the shared flag clear for tests that run later in the same process.
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
}

TEST(SystemViewTools, GroupToolsRatioMinimumHeightAndJson)
{
    SystemViewGroupToolInstance container("c", "com.example.container", "Container");
    EXPECT_TRUE(container.isTool());
    EXPECT_EQ(container.size(), QSizeF(250, 100));
    EXPECT_FALSE(container.cornerResizingPreservesAspectRatio());
    auto* controller = new GroupToolController(&container, true);
    QSignalSpy ratio(&container, &SystemViewBaseInstance::cornerResizingPreservesAspectRatioChanged);
    container.setcontroller(controller);
    // Binding a controller is announced as a change of this rule, since the controller has a say
    // in it from now on.
    EXPECT_EQ(ratio.count(), 1);
    // With this flag the controller keeps the proportions even of a group without content. The
    // instance passes the change on as its own signal.
    controller->setforceCornerResizingPreservesAspectRatio(true);
    EXPECT_EQ(ratio.count(), 2);
    EXPECT_TRUE(container.cornerResizingPreservesAspectRatio());
    controller->setforceCornerResizingPreservesAspectRatio(false);
    EXPECT_FALSE(container.cornerResizingPreservesAspectRatio());
    // With content, the proportions are always kept.
    auto* child = new SystemViewToolInstance("t", "com.example.tool", "Tool");
    // The child needs 100 x 0.5 + 10 = 60 each way, less than the floor of 80, so the height
    // checks below depend on the controller's values.
    child->setposition(0, 0);
    container.addInstance(child);
    EXPECT_TRUE(container.cornerResizingPreservesAspectRatio());
    // For the other resizes content makes no difference; here the controller's flag decides.
    EXPECT_FALSE(container.otherResizingPreservesAspectRatio());
    controller->setotherResizingPreservesAspectRatio(true);
    EXPECT_TRUE(container.otherResizingPreservesAspectRatio());
    controller->setotherResizingPreservesAspectRatio(false);

    // The controller's minimum height raises the group minimum; a lower one keeps it.
    controller->setminimumHeight(150);
    // The setter takes effect at once: the height of 100 is below the new minimum and is pulled up
    // with it.
    EXPECT_EQ(container.groupMinimumHeight(), 150);
    EXPECT_EQ(container.height(), 150);
    controller->setminimumHeight(90);
    EXPECT_EQ(container.groupMinimumHeight(), 150);

    // Readiness goes to the children first, then to the controller.
    auto* childController = new RecordingToolController(child);
    child->setcontroller(childController);
    // Binding has just logged the child's data and flag; they are cleared so that just what
    // readiness causes is left.
    childController->calls.clear();
    container.onAllLinksReady();
    // The child's controller gets its expanded flag once more, still marked as setting up, now
    // that the links are in place. The data is not sent again.
    EXPECT_EQ(childController->calls, QStringList({"expanded(1,1)"}));

    container.initdata({{"v", 7}});
    const QJsonObject json = container.exportToJsonObject(true);
    EXPECT_EQ(json.value("tool").toString(), "com.example.container");
    EXPECT_EQ(json.value("data").toObject(), QJsonObject({{"v", 7}}));
    EXPECT_EQ(json.value("children").toArray().size(), 1);
    // Written because the container has a child; an empty group leaves this key out.
    EXPECT_TRUE(json.contains("childrenViewport"));
    SystemViewGroupToolInstance read("r", "com.example.container", "Container");
    QList<JsonDocumentError> errors;
    read.initFromJsonObject(json, &errors, "p");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(read.data(), QJsonObject({{"v", 7}}));
    read.initFromJsonObject(QJsonObject({{"data", 3}}), &errors, "p");
    // The list was still empty after the read before, so the one error belongs to this read.
    // ASSERT guards first(), which needs an entry.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().message(), "p.data must be an object");

    // Without a controller the implicit IO rows decide, and the minimum never goes down.
    SystemViewGroupToolInstance bare("b", "com.example.container", "Container");
    QObject owner;
    SystemViewIO* outside = standaloneIO(IOType::OUTPUT, IOValueType::INTEGER, &owner);
    QList<SystemViewIO*> rows;
    // The output is the first argument, so the four IOs go to the output side and make four rows.
    for (int i = 0; i < 4; ++i)
        rows << bare.addImplicitIO(outside, standaloneIO(IOType::INPUT, IOValueType::INTEGER, &owner));
    // 33 is the fixed part of the sum, 5 + 20 + 3 + 5, which makes 88 + 33 = 121.
    EXPECT_EQ(bare.groupMinimumHeight(), 4 * 22 + 33);
    for (SystemViewIO* io : rows)
        bare.removeImplicitIO(io);
    // Without rows 80 would be enough, yet the 121 stays. BorderGroup works its minimum out afresh
    // and goes down when rows are removed.
    EXPECT_EQ(bare.groupMinimumHeight(), 4 * 22 + 33);
}
