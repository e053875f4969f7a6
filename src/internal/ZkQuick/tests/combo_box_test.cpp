// The combo box keeps its current item (by value) through inserts, removals, moves, resets and
// re-sorting of its item model.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <gtest/gtest.h>

#include <memory>

#include "ZkQuickTestSupport.h"
#include "graphics/widgets/ZkQuickComboBox.h"

namespace {

// Builds a real combo box from QML around the given C++ model, so each test starts from a fresh
// engine and box. It does not own the model; one test destroys the model while the box lives on.
struct Combo
{
    explicit Combo(QAbstractItemModel* model)
    {
        // Has to come before the component is created, because its QML imports ZkQuick.
        zkRegisterToolkitOnce();
        QQmlComponent component(&engine);
        // The template has no delegate of its own; without one the box counts no rows.
        component.setData("import QtQuick\nimport ZkQuick\nZkQuickComboBox { textRole: \"display\"; valueRole: \"display\"; delegate: Item {} }",
                          QUrl());
        box.reset(qobject_cast<ZkQuickComboBox*>(component.create()));
        EXPECT_TRUE(box) << component.errorString().toStdString();
        box->setModel(QVariant::fromValue(static_cast<QObject*>(model)));
    }
    // Gives an empty string when no row is current, which is why the cases that lose their item
    // expect index -1 together with "".
    QString current() const { return box->currentIndex() < 0 ? QString() : box->currentText(); }

    QQmlEngine engine;
    // Declared after the engine so that it is destroyed before it.
    std::unique_ptr<ZkQuickComboBox> box;
};

const QStringList kLetters{"a", "b", "c", "d", "e", "f"};

} // namespace

TEST(ComboBox, KeepsTheCurrentItemThroughRowChanges)
{
    struct Case {
        const char* name;
        std::function<void(QStringListModel&)> change;
        int index;
        const char* text;
    };
    // All cases start from "d" at row 3 of a to f. Moving row 0 to before row 5 gives b c d e a f,
    // so "d" ends at 2; descending order gives f e d c b a, again 2. Removing rows 2 to 4 takes
    // "d" itself away, and no neighbour may take its place.
    const Case cases[] = {
        {"two rows inserted before", [](QStringListModel& m) { m.insertRows(1, 2); }, 5, "d"},
        {"rows inserted after", [](QStringListModel& m) { m.insertRows(4, 2); }, 3, "d"},
        {"rows removed before", [](QStringListModel& m) { m.removeRows(1, 2); }, 1, "d"},
        {"current row removed", [](QStringListModel& m) { m.removeRows(2, 3); }, -1, ""},
        {"current row moved up", [](QStringListModel& m) { m.moveRows({}, 3, 1, {}, 0); }, 0, "d"},
        {"row moved across", [](QStringListModel& m) { m.moveRows({}, 0, 1, {}, 5); }, 2, "d"},
        {"reset, other order", [](QStringListModel& m) { m.setStringList({"f", "d", "e"}); }, 1, "d"},
        {"reset without it", [](QStringListModel& m) { m.setStringList({"x", "y"}); }, -1, ""},
        {"sorted", [](QStringListModel& m) { m.sort(0, Qt::DescendingOrder); }, 2, "d"},
    };
    for (const Case& c : cases) {
        QStringListModel model(kLetters);
        Combo combo(&model);
        combo.box->setCurrentIndex(3);
        ASSERT_EQ(combo.current(), QStringLiteral("d")) << c.name;
        c.change(model);
        EXPECT_EQ(combo.box->currentIndex(), c.index) << c.name;
        EXPECT_EQ(combo.current(), QString::fromLatin1(c.text)) << c.name;
    }
}

TEST(ComboBox, FollowsASortFilterProxyAfterTheEventLoop)
{
    QStringListModel source(kLetters);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    Combo combo(&proxy);
    combo.box->setCurrentIndex(3);
    proxy.sort(0, Qt::DescendingOrder);
    QCoreApplication::processEvents(); // the restore is queued after the proxy's layout change
    EXPECT_EQ(combo.box->currentIndex(), 2);
    EXPECT_EQ(combo.current(), QStringLiteral("d"));

    proxy.setFilterFixedString(QStringLiteral("e")); // hides the current item
    QCoreApplication::processEvents();
    EXPECT_EQ(combo.box->currentIndex(), -1);

    // an item chosen between the layout change and the queued restore is kept
    proxy.setFilterFixedString(QString());
    QCoreApplication::processEvents();
    combo.box->setCurrentIndex(0);
    // The rows stand as f e d c b a here, so index 0 was "f". Ascending order puts "f" at row 5;
    // the choice of row 4 ("e") that follows must not be overwritten by the queued restore.
    proxy.sort(0, Qt::AscendingOrder);
    combo.box->setCurrentIndex(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(combo.box->currentIndex(), 4);
}

TEST(ComboBox, ModelDestroyedAndClosedPopup)
{
    auto model = std::make_unique<QStringListModel>(kLetters);
    Combo combo(model.get());
    combo.box->setCurrentIndex(2);
    combo.box->forceHighlightedIndex(4); // no popup shown: nothing
    EXPECT_EQ(combo.box->highlightedIndex(), -1);
    // Destroys the model while the box still uses it. The box must drop it and count no rows.
    model.reset();
    EXPECT_FALSE(combo.box->model().isValid());
    EXPECT_EQ(combo.box->count(), 0);
}
