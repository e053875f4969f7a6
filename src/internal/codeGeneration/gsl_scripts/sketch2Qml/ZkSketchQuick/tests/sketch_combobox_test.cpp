// The combo box keeps its selection across model changes (plain and sort/filter models), its
// keys (confirming typed text, Escape as userCancel, forced highlight), and the popup
// positioner's placement table (flips, moves, margins, resizes). Headless windows.
#include "controls/SketchQuickComboBox.h"
#include "sketch_test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QtQuick/private/qquicktextinput_p.h>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Rows are named after their first position, e0 to e(count - 1), so a text tells where an entry
// came from.
std::unique_ptr<QStringListModel> entries(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("e%1").arg(i);
    return std::make_unique<QStringListModel>(list);
}

// A window holding one combo box (popup: the runtime's popup with a list of the entries).
class ComboScene
{
public:
    // Builds the scene from QML and looks the combo box up by name. A constructor cannot use
    // ASSERT, so on failure combo stays null and each test has to check it before use.
    explicit ComboScene(bool editable = false)
    {
        registerSketchOnce();
        QQmlComponent component(&engine);
        // The editable flag is spliced into the source as text. The "elsewhere" item gives the
        // focus somewhere to go outside the combo box.
        component.setData(QByteArray(R"(import QtQuick
import QtQuick.Window
import ZkSketchQuick
Window {
    width: 300; height: 300; visible: true
    Item { objectName: "elsewhere"; y: 200; width: 10; height: 10 }
    SketchQuickComboBox {
        objectName: "combo"; x: 10; y: 10; width: 120; height: 30
        textRole: "display"; valueRole: "display"; editable: )") + (editable ? "true" : "false") + R"(
        contentItem: TextInput { text: parent.editText }
        delegate: Item { width: 120; height: 20 }
        popup: SketchQuickComboBoxPopup {
            y: 30; width: 120; implicitHeight: 100
            contentItem: Item {}
        }
    }
})",
                          QUrl(QStringLiteral("file:///combo_scene.qml")));
        // The cast gives null both when creation fails and when the root is no window; the message
        // then carries the component's errors.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (window) {
            combo = window->findChild<SketchQuickComboBox*>(QStringLiteral("combo"));
            // Key events and focus need a window that is shown, so wait for it here once for all
            // tests.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
    }

    // Hands the model over as a QObject pointer in a QVariant; the test keeps ownership. Needs a
    // non-null combo.
    void setModel(QAbstractItemModel* model) { combo->setModel(QVariant::fromValue<QObject*>(model)); }

    // Must stay declared before window: members are destroyed in reverse order, so the QML objects
    // go before their engine.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    SketchQuickComboBox* combo = nullptr;
};

} // namespace

// Each case starts with ten rows and row 5, "e5", selected, then changes the model. The expected
// index is where "e5" ends up, or -1 when it is gone.
TEST(SketchQuickComboBox, SelectionFollowsRowChanges)
{
    const struct
    {
        const char* name;
        std::function<void(QStringListModel&)> change;
        // Two rows inserted before the selection move it from 5 to 7; an insertion at 6 lies
        // behind it and changes nothing. Removing 4 to 6 takes the selected row itself, hence -1.
        // In moveRows the last argument is the row to insert before, so 10 means past the end and
        // gives 9. Sorted descending, "e5" stands at 9 - 5 = 4.
        int expected;
    } cases[] = {
        {"insert 2..3", [](QStringListModel& m) { m.insertRows(2, 2); }, 7},
        {"insert at 6", [](QStringListModel& m) { m.insertRows(6, 1); }, 5},
        {"remove 2..3", [](QStringListModel& m) { m.removeRows(2, 2); }, 3},
        {"remove 4..6", [](QStringListModel& m) { m.removeRows(4, 3); }, -1},
        {"remove 6..9", [](QStringListModel& m) { m.removeRows(6, 4); }, 5},
        {"move 5 to the end", [](QStringListModel& m) { m.moveRows(QModelIndex(), 5, 1, QModelIndex(), 10); }, 9},
        {"move 0 past 5", [](QStringListModel& m) { m.moveRows(QModelIndex(), 0, 1, QModelIndex(), 7); }, 4},
        {"sort descending", [](QStringListModel& m) { m.sort(0, Qt::DescendingOrder); }, 4},
        {"reset without the entry",
         [](QStringListModel& m) {
             m.setStringList({QStringLiteral("other")});
         },
         -1},
    };
    for (const auto& c : cases) {
        // A new scene and model per case, so no selection or row order carries over.
        ComboScene scene;
        ASSERT_NE(scene.combo, nullptr);
        auto model = entries(10);
        scene.setModel(model.get());
        scene.combo->setCurrentIndex(5);
        c.change(*model);
        EXPECT_EQ(scene.combo->currentIndex(), c.expected) << c.name;
    }
}

// Covers a proxy model, where the selection is put right only once events are processed. The
// second round picks a row in between, and that pick must win over the pending restoration.
TEST(SketchQuickComboBox, SortFilterModelRestoresAfterTheQueuedAnswer)
{
    for (bool userPicks : {false, true}) {
        ComboScene scene;
        ASSERT_NE(scene.combo, nullptr);
        auto source = entries(10);
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(source.get());
        scene.setModel(&proxy);
        scene.combo->setCurrentIndex(5);
        // The order is now e9 to e0, so "e5" is at row 4 and row 1 holds "e8".
        proxy.sort(0, Qt::DescendingOrder);
        if (userPicks)
            scene.combo->setCurrentIndex(1);
        // Runs the queued work; the index is not checked before it.
        QCoreApplication::processEvents();
        EXPECT_EQ(scene.combo->currentIndex(), userPicks ? 1 : 4) << userPicks;
        // Index and text are both checked, so an index that is right for the old order cannot
        // pass.
        EXPECT_EQ(scene.combo->currentText(), userPicks ? QStringLiteral("e8") : QStringLiteral("e5"));
    }
}

TEST(SketchQuickComboBox, DestroyedModelLeavesNoModel)
{
    ComboScene scene;
    ASSERT_NE(scene.combo, nullptr);
    auto model = entries(3);
    scene.setModel(model.get());
    scene.combo->setCurrentIndex(1);
    // Deletes the model while the combo box still refers to it. The box must then report an
    // invalid model and no rows, and not keep the old count.
    model.reset();
    EXPECT_FALSE(scene.combo->model().isValid());
    EXPECT_EQ(scene.combo->count(), 0);
}

// The steps build on each other in one scene: the selection and focus set here are used by the
// later keys, so their order matters.
TEST(SketchQuickComboBox, KeysConfirmCancelAndForceTheHighlight)
{
    ComboScene scene(true);
    ASSERT_NE(scene.combo, nullptr);
    auto model = entries(6);
    scene.setModel(model.get());
    scene.combo->setacceptUnknownValue(false);
    scene.combo->setCurrentIndex(2);
    scene.combo->forceActiveFocus();
    QSignalSpy activated(scene.combo, &QQuickComboBox::activated);
    QSignalSpy cancel(scene.combo, &SketchQuickComboBox::userCancel);

    // Known text: confirmed on Return (the replayed Escape is no cancellation).
    scene.combo->setEditText(QStringLiteral("e2"));
    // A release without a press is enough, since confirming happens on the release.
    QTest::keyRelease(scene.window.get(), Qt::Key_Return);
    // More than one activated signal is allowed; what counts is that the last one names row 2, the
    // row of "e2".
    ASSERT_GE(activated.count(), 1);
    EXPECT_EQ(activated.last().at(0).toInt(), 2);
    EXPECT_EQ(cancel.count(), 0);

    QTest::keyRelease(scene.window.get(), Qt::Key_Escape);
    // A real Escape counts as one cancellation, so the zero above is not due to a signal that
    // never comes.
    EXPECT_EQ(cancel.count(), 1);

    // Forced highlight: nothing while the popup is closed, Up three times when it is open.
    scene.combo->forceHighlightedIndex(0);
    EXPECT_EQ(scene.combo->highlightedIndex(), -1);
    scene.combo->popup()->open();
    // Opening may take some time, and a forced highlight has no effect until the popup is open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.combo->popup()->isOpened(); }));
    scene.combo->forceHighlightedIndex(4);
    EXPECT_EQ(scene.combo->highlightedIndex(), 4);
    // Going from 4 to 1 checks the upward direction; the call before it went down.
    scene.combo->forceHighlightedIndex(1);
    EXPECT_EQ(scene.combo->highlightedIndex(), 1);

    // Down in the open popup shows the highlighted entry's text in the input.
    QTest::keyClick(scene.window.get(), Qt::Key_Down);
    EXPECT_EQ(scene.combo->highlightedIndex(), 2);
    auto* input = qobject_cast<QQuickTextInput*>(scene.combo->contentItem());
    ASSERT_NE(input, nullptr);
    // The highlight moved from 1 to 2 and the input shows that row's text, although nothing has
    // been confirmed yet.
    EXPECT_EQ(input->text(), QStringLiteral("e2"));
}

TEST(SketchQuickComboBox, FocusLeavingWithUnknownTextClearsTheSelection)
{
    ComboScene scene(true);
    ASSERT_NE(scene.combo, nullptr);
    auto model = entries(4);
    scene.setModel(model.get());
    scene.combo->setCurrentIndex(1);
    // Focus goes to the inner input, as when a user types; the combo box then counts as having
    // active focus too.
    scene.combo->contentItem()->forceActiveFocus();
    ASSERT_TRUE(scene.combo->hasActiveFocus());
    // This text matches none of e0 to e3. Row 1 is selected beforehand, so the -1 below must come
    // from leaving the field.
    scene.combo->setEditText(QStringLiteral("nothing like it"));
    QSignalSpy activated(scene.combo, &QQuickComboBox::activated);
    // Moving the focus away is the trigger. The spy is created just before, so it records only
    // what this step causes.
    scene.window->findChild<QQuickItem*>(QStringLiteral("elsewhere"))->forceActiveFocus();
    EXPECT_FALSE(scene.combo->hasActiveFocus());
    EXPECT_EQ(scene.combo->currentIndex(), -1);
    ASSERT_GE(activated.count(), 1);
    // The cleared selection is also announced, with index -1 as argument.
    EXPECT_EQ(activated.last().at(0).toInt(), -1);
}

// Each row opens a popup in a 200 by 200 window and compares where it really lands. The cases
// cover flipping to the other side of the parent, moving into the bounds, cutting at the edge and
// shrinking.
TEST(SketchQuickComboBoxPopupPositioner, PlacementTable)
{
    registerSketchOnce();
    const struct
    {
        const char* name;
        QRectF parent;      // the item the popup opens in (scene)
        QPointF requested;  // popup x, y in the parent item
        QSizeF size;        // implicit size
        bool flipV, flipH;
        double margins;     // -1: none
        QRectF expected;    // popup item in the scene
    } cases[] = {
        {"fits", {20, 20, 40, 20}, {10, 10}, {50, 50}, true, true, -1, {30, 30, 50, 50}},
        {"flipped above", {0, 150, 60, 20}, {0, 20}, {60, 100}, true, false, -1, {0, 50, 60, 100}},
        {"flipped, then moved in", {0, 120, 60, 20}, {0, 20}, {60, 150}, true, false, -1, {0, 0, 60, 150}},
        {"no flip, no margins: cut at the bottom", {0, 120, 60, 20}, {0, 20}, {60, 150}, false, false, -1, {0, 140, 60, 60}},
        {"no flip, margins: moved up", {0, 120, 60, 20}, {0, 20}, {60, 150}, false, false, 0, {0, 50, 60, 150}},
        {"flipped left", {150, 0, 40, 20}, {40, 0}, {100, 30}, false, true, -1, {50, 0, 100, 30}},
        {"margins", {150, 150, 20, 20}, {0, 0}, {80, 80}, false, false, 10, {110, 110, 80, 80}},
        {"resized to the bounds", {0, 0, 20, 20}, {0, 0}, {100, 400}, false, false, 10, {10, 10, 100, 180}},
    };
    for (const auto& c : cases) {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
import QtQuick.Window
import ZkSketchQuick
Window {
    width: 200; height: 200; visible: true
    Item {
        objectName: "anchor"
        SketchQuickComboBoxPopup { objectName: "popup"; contentItem: Item {} }
    }
})",
                          QUrl(QStringLiteral("file:///positioner.qml")));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        auto* anchor = window->findChild<QQuickItem*>(QStringLiteral("anchor"));
        auto* popup = window->findChild<SketchQuickComboBoxPopup*>(QStringLiteral("popup"));
        ASSERT_TRUE(anchor && popup);
        anchor->setPosition(c.parent.topLeft());
        anchor->setSize(c.parent.size());
        // The flip flags are set through Qt's private popup class. They must be in place before
        // open(), as must the margins and sizes.
        QQuickPopupPrivate* d = QQuickPopupPrivate::get(popup);
        d->allowVerticalFlip = c.flipV;
        d->allowHorizontalFlip = c.flipH;
        popup->setMargins(c.margins);
        popup->setImplicitWidth(c.size.width());
        popup->setImplicitHeight(c.size.height());
        popup->setX(c.requested.x());
        popup->setY(c.requested.y());
        popup->open();
        // Lets pending layout and positioning work finish before the geometry is read.
        QCoreApplication::processEvents();
        QQuickItem* item = popup->popupItem();
        // Measures the item that is really drawn, mapped to the scene, and not the x and y that
        // were asked for.
        const QRectF placed(item->mapToScene(QPointF(0, 0)), QSizeF(item->width(), item->height()));
        EXPECT_NEAR(placed.x(), c.expected.x(), 0.01) << c.name;
        EXPECT_NEAR(placed.y(), c.expected.y(), 0.01) << c.name;
        EXPECT_NEAR(placed.width(), c.expected.width(), 0.01) << c.name;
        EXPECT_NEAR(placed.height(), c.expected.height(), 0.01) << c.name;
        // The popup reports the placed position in its parent item's coordinates.
        EXPECT_NEAR(popup->x(), placed.x() - c.parent.x(), 0.01) << c.name;
        // In "flipped above" this is 50 - 150 = -100, although 20 was requested.
        EXPECT_NEAR(popup->y(), placed.y() - c.parent.y(), 0.01) << c.name;
    }
}
