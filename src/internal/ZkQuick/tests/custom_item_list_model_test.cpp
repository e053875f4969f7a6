/*
 * Checks a list model of QObject items that turns their properties into roles and their change
 * signals into dataChanged. The tests edit the list through its typed, QObject and QML entry
 * points, then compare the order of the items, the emitted signals and the logged messages. An
 * item may stand in several rows, may be destroyed by other code and may outlive the model, so
 * much of the code is about which rows follow which object. Several tests run with a short and a
 * long list because the model finds rows differently in the two. Near the end, random edits are
 * compared step by step with a plain QList.
 */
#include <functional>
#include <memory>
#include <vector>

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include "ZkQuickTestSupport.h"
#include "base/ZkCustomItemListModel.h"
#include "test_items.h"

namespace {

using Model = ZkCustomItemListModel<ZkTestItem>;

class CustomItemListModelTest : public ::testing::Test
{
protected:
    // The item is a child of `owner`, so it survives removal from the model and is freed at the
    // end of the test at the latest.
    ZkTestItem* make(const QString& name, int a = 0) { return new ZkTestItem(a, name, &owner); }
    void fill(const QString& letters)
    {
        for (QChar c : letters)
            model.appendRow(make(QString(c)));
    }

    // A member function and not a test of its own, so that one test can run it with two size
    // limits.
    void rowsFollowedThroughEveryChange(int maxRows);

    // Declared before the model and so destroyed after it: items that remain die when the model no
    // longer exists.
    QObject owner;
    Model model;
};

TEST_F(CustomItemListModelTest, RoleTableFollowsPropertyIndexes)
{
    // Roles 256 and 257 stand for the object itself. Property roles are the property index plus
    // 258: objectName has index 0 and gets 258, `a` has index 1 and gets 259.
    const QHash<int, QByteArray> expected = {{256, "QtObject"}, {257, "qtObject"}, {258, "objectName"},
                                             {259, "a"},        {260, "b"},        {261, "fixed"}};
    EXPECT_EQ(model.roleNames(), expected);
    EXPECT_EQ(model.roleForName("b"), 260);
    EXPECT_EQ(model.roleForName("unknown"), -1);
    // Code that holds a plain QAbstractItemModel pointer must reach the same interface pointer
    // through either cast.
    QAbstractItemModel* plain = &model;
    EXPECT_EQ(qobject_cast<ZkItemModelInterface*>(plain), static_cast<ZkItemModelInterface*>(&model));
    EXPECT_EQ(dynamic_cast<ZkItemModelInterface*>(plain), static_cast<ZkItemModelInterface*>(&model));
}

TEST(CustomItemListModelRoles, ReservedNameRefusedDiscouragedNameKept)
{
    ZkLogCapture log;
    ZkCustomItemListModel<ZkReservedNamesTestItem> model;
    const QHash<int, QByteArray> roles = model.roleNames();
    // The refused property leaves a gap at 259. Later roles do not move up, so "model" stays at
    // 260 and "c" at 261.
    EXPECT_FALSE(roles.contains(259)) << "display must get no role";
    EXPECT_EQ(roles.value(260), "model");
    EXPECT_EQ(roles.value(261), "c") << "numbers keep their distance from the property index";
    ASSERT_EQ(log.count({"ZkCustomItemListModel error: class ", "must not have a property named", "\"display\"",
                         "reserved keyword"},
                        "zkquick.general"),
              1);
    EXPECT_EQ(log.count({"should not have a property named", "\"model\""}, "zkquick.general"), 1);
    // The counts above do not look at severity. A refused name must be critical, while a name that
    // is kept gives just a warning.
    for (const auto& entry : log.entries()) {
        if (entry.text.contains("display")) {
            EXPECT_EQ(entry.type, QtCriticalMsg);
        }
        if (entry.text.contains("\"model\"")) {
            EXPECT_EQ(entry.type, QtWarningMsg);
        }
    }
}

TEST(CustomItemListModelRoles, SharedNotifySignalReportsLaterProperty)
{
    ZkCustomItemListModel<ZkSharedNotifyTestItem> model;
    ZkSharedNotifyTestItem item;
    model.appendRow(&item);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    item.bump();
    ASSERT_EQ(changed.size(), 1);
    // One signal serves two properties, yet a single role is reported: 260, the property with
    // index 2 (260 - 258).
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{260});
    // `item` is destroyed before the model, as it was declared later. Clearing first means that
    // its destruction finds no row left.
    model.clear();
}

// Each signal of a row's object reaches dataChanged with the role of its property, on every row
// of the object, in a short list (searched) and a long one (with tables of rows) alike; signals of
// no property of the model's class give nothing.
TEST(CustomItemListModelSignals, EachPropertySignalReportsItsRole)
{
    struct Case
    {
        const char* name;
        std::function<void(ZkDerivedTestItem&)> change;
        QList<int> roles; // empty: no dataChanged
    };
    // `x` is of a subclass, while the model is typed for the base class. The subclass's own
    // property therefore has no role, and its signal must stay silent like pinged().
    const Case cases[] = {
        {"objectName", [](ZkDerivedTestItem& x) { x.setObjectName("renamed"); }, {258}},
        {"a", [](ZkDerivedTestItem& x) { x.setA(x.a() + 1); }, {259}},
        {"b", [](ZkDerivedTestItem& x) { x.setB(x.b() + "+"); }, {260}},
        {"signal of no property", [](ZkDerivedTestItem& x) { Q_EMIT x.pinged(); }, {}},
        {"property of a subclass", [](ZkDerivedTestItem& x) { x.bumpC(); }, {}},
    };
    // Gives lists of 4 and 42 rows, to reach both ways of finding an object's rows.
    for (const qsizetype others : {qsizetype(2), qsizetype(40)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << others << " other rows");
            ZkCustomItemListModel<ZkTestItem> model;
            std::vector<std::unique_ptr<ZkTestItem>> fillers;
            ZkDerivedTestItem x(0, "x");
            model.appendRow(&x);
            for (qsizetype i = 0; i < others; ++i) {
                fillers.push_back(std::make_unique<ZkTestItem>());
                model.appendRow(fillers.back().get());
            }
            // Puts the same object in a second row: it now stands in row 0 and in row `others` +
            // 1, which is 3 or 41.
            model.appendRow(&x);
            QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
            c.change(x);
            // A followed property gives one dataChanged per row of the object, hence two and not
            // one signal covering a range.
            ASSERT_EQ(changed.size(), c.roles.isEmpty() ? 0 : 2);
            for (qsizetype i = 0; i < changed.size(); ++i) {
                EXPECT_EQ(changed.at(i).at(0).toModelIndex().row(), i == 0 ? 0 : others + 1);
                EXPECT_EQ(changed.at(i).at(2).value<QList<int>>(), c.roles);
            }
            model.clear();
        }
    }
}

// A signal connected by hand to the model's slot _onListItemChanged() changes the rows of its
// sender: in the role of its property, or in every role for a signal of no property of the class.
TEST(CustomItemListModelSignals, SignalConnectedByHandReportsItsSendersRows)
{
    ZkCustomItemListModel<ZkTestItem> model;
    ZkDerivedTestItem x(0, "x");
    ZkDerivedTestItem y(0, "y");
    model.appendRow(&x);
    model.appendRow(&y);
    model.appendRow(&x);
    // String-based connections are resolved at run time, so a misspelt signal or slot would show
    // up as a false result here.
    for (const char* signal : {SIGNAL(pinged()), SIGNAL(cChanged())})
        ASSERT_TRUE(QObject::connect(&x, signal, &model, SLOT(_onListItemChanged())));
    ASSERT_TRUE(QObject::connect(&y, SIGNAL(bChanged()), &model, SLOT(_onListItemChanged())));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Returns the row and roles of each recorded change and empties the spy, so that the next
    // expectation sees its own step alone.
    const auto rowsAndRoles = [&changed]() {
        QList<std::pair<int, QList<int>>> seen;
        for (const QList<QVariant>& change : std::as_const(changed))
            seen.append({change.at(0).toModelIndex().row(), change.at(2).value<QList<int>>()});
        changed.clear();
        return seen;
    };
    using Seen = QList<std::pair<int, QList<int>>>;
    Q_EMIT x.pinged();
    // An empty role list in dataChanged tells views that every role may have changed. Both rows of
    // `x` are reported.
    EXPECT_EQ(rowsAndRoles(), (Seen{{0, {}}, {2, {}}}));
    x.bumpC();
    EXPECT_EQ(rowsAndRoles(), (Seen{{0, {}}, {2, {}}}));
    y.setB("changed"); // followed already, and connected by hand: told twice
    EXPECT_EQ(rowsAndRoles(), (Seen{{1, {260}}, {1, {260}}}));
    model.clear();
}

// A change made in another thread reaches the model's thread as a change of the whole row.
TEST(CustomItemListModelSignals, ChangeFromAnotherThreadReportsTheRow)
{
    ZkCustomItemListModel<ZkTestItem> model;
    ZkTestItem a, b;
    model.appendRows({&a, &b});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The object lives in this thread; just the setter runs in the other one, so its signal is
    // emitted there.
    std::unique_ptr<QThread> thread(QThread::create([&b] { b.setA(5); }));
    thread->start();
    // Waiting does not run this thread's event loop, so the change is still queued at the check
    // below.
    thread->wait();
    EXPECT_EQ(changed.size(), 0) << "reported in the model's thread only";
    // Delivers the queued call to the model by hand, as no event loop runs in the test.
    QCoreApplication::sendPostedEvents(&model);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    // The role is not known any more when the queued call arrives, so the whole row is reported
    // with an empty role list.
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>());
}

// An object that leaves its last row, however it leaves, is no longer followed by the model; one
// keeping a row still is.
TEST(CustomItemListModelSignals, ObjectLeavingItsLastRowIsNoLongerFollowed)
{
    using M = ZkCustomItemListModel<ZkTestItem>;
    struct Case
    {
        const char* name;
        std::function<void(M&, ZkTestItem*)> removeFirstRow; // x stands in rows 0 and 2
        bool stillHeld;
    };
    // With `x` in rows 0 and 2, removing one row must leave it followed, and removing both must
    // not. remove(item) takes out one row per call, so it is called twice. The replacement items
    // are children of the model and die with it.
    const Case cases[] = {
        {"removeRow", [](M& m, ZkTestItem*) { m.removeRow(0); }, true},
        {"takeRow", [](M& m, ZkTestItem*) { m.takeRow(0); }, true},
        {"remove(item) twice", [](M& m, ZkTestItem* x) { m.remove(x), m.remove(x); }, false},
        {"removeRows over both", [](M& m, ZkTestItem*) { m.removeRows(0, 3); }, false},
        {"replace both", [](M& m, ZkTestItem*) { m.replace(0, new ZkTestItem(0, "r", &m)), m.replace(2, new ZkTestItem(0, "s", &m)); }, false},
        {"clear", [](M& m, ZkTestItem*) { m.clear(); }, false},
    };
    for (const qsizetype others : {qsizetype(1), qsizetype(40)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << others << " other rows");
            M model;
            ZkTestItem x(0, "x");
            std::vector<std::unique_ptr<ZkTestItem>> fillers;
            QList<ZkTestItem*> rows{&x};
            for (qsizetype i = 0; i < others; ++i) {
                fillers.push_back(std::make_unique<ZkTestItem>());
                rows.append(fillers.back().get());
            }
            // Places `x` in row 2 after the fillers were listed, so the short list reads x,
            // filler, x.
            rows.insert(2, &x);
            model.appendRows(rows);
            QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
            ASSERT_TRUE(x.aFollowed());
            c.removeFirstRow(model, &x);
            EXPECT_EQ(model.contains(&x), c.stillHeld);
            // Asked of the object itself, because a connection left behind need not show up as a
            // dataChanged signal.
            EXPECT_EQ(x.aFollowed(), c.stillHeld);
            x.setA(x.a() + 1);
            // An object that is still held has one row left, hence exactly one signal.
            EXPECT_EQ(changed.size(), c.stillHeld ? 1 : 0);
            model.clear();
            EXPECT_FALSE(x.aFollowed());
        }
    }
}

// The count watcher is told of every count change, each time just before countChanged(), and of
// nothing while the model's signals are blocked or once it is removed.
TEST_F(CustomItemListModelTest, CountWatcherToldJustBeforeCountChanged)
{
    // Static because the watcher function below captures nothing and could not reach a local
    // variable. It keeps its content if the test runs again in the same process, so it is emptied
    // first.
    static QStringList events;
    events.clear();
    QObject::connect(&model, &AbstractZkCustomItemListModel::countChanged,
                     [this] { events << QStringLiteral("signal %1").arg(model.count()); });
    model.setCountWatcher(&owner, [](QObject* watcherOwner, AbstractZkCustomItemListModel* list) {
        events << QStringLiteral("watcher %1 %2").arg(list->count()).arg(watcherOwner->objectName());
    });
    // Set after the watcher was installed: the name is read when the watcher runs, which shows
    // that the right owner object is passed.
    owner.setObjectName("owner");
    fill("ab");
    model.appendRows({make("c"), make("d")});
    model.removeRow(0);
    model.forceRefresh();
    model.clear();
    // Two single appends give counts 1 and 2, appendRows with two items gives one pair at 4, and
    // removeRow gives 3. The refresh repeats 3 although the count is unchanged, and clear ends at
    // 0.
    EXPECT_EQ(events, QStringList({"watcher 1 owner", "signal 1", "watcher 2 owner", "signal 2", "watcher 4 owner",
                                   "signal 4", "watcher 3 owner", "signal 3", "watcher 3 owner", "signal 3",
                                   "watcher 0 owner", "signal 0"}));
    events.clear();
    // The append of "x" brings the count to 1 unannounced. After unblocking, the watcher is
    // removed, so the append of "y" leaves just the signal with 2.
    model.blockSignals(true);
    fill("x");
    model.blockSignals(false);
    model.setCountWatcher(nullptr, nullptr);
    fill("y");
    EXPECT_EQ(events, QStringList({"signal 2"}));
}

TEST_F(CustomItemListModelTest, DataByRole)
{
    ZkTestItem* item = make("x", 3);
    model.appendRow(item);
    const QModelIndex idx = model.index(0, 0);
    EXPECT_EQ(model.data(idx, 256).value<QObject*>(), item);
    EXPECT_EQ(model.data(idx, 257).value<QObject*>(), item);
    // The display role is no property of the item and gives an invalid value instead of some
    // default text. It is asked before the log capture starts.
    EXPECT_FALSE(model.data(idx, Qt::DisplayRole).isValid());
    EXPECT_EQ(model.data(idx, 259).toInt(), 3);
    EXPECT_EQ(model.data(idx, 260).toString(), "x");

    ZkLogCapture log;
    EXPECT_FALSE(model.data(idx, 999).isValid());
    // Row 5 does not exist in a list of one row, so this takes the invalid index path and not the
    // invalid role path.
    EXPECT_FALSE(model.data(model.index(5, 0), 259).isValid());
    EXPECT_EQ(log.count({"ZkCustomItemListModel<", "ZkTestItem", "warning in data(): invalid role", "999"},
                        "zkquick.general"),
              1);
    EXPECT_EQ(log.count("warning in data(): invalid index"), 1);
}

TEST_F(CustomItemListModelTest, NullEntriesFromAppendRows)
{
    ZkTestItem* item = make("x");
    // appendRows keeps a null entry as a row of its own, unlike appendObject, which refuses null.
    model.appendRows({item, nullptr});
    ASSERT_EQ(model.count(), 2);
    ZkLogCapture log;
    EXPECT_FALSE(model.data(model.index(1, 0), 259).isValid());
    EXPECT_EQ(log.count({"warning in data(): item at index ", "is undefined"}), 1);
    // The object list skips the null row while the variant list keeps it. Positions in the object
    // list may therefore differ from model rows.
    EXPECT_EQ(model.toQObjectList(), QList<QObject*>{item});
    EXPECT_EQ(model.toVariantList().size(), 2);
}

TEST_F(CustomItemListModelTest, SetDataWritesOnceAndReportsFailure)
{
    ZkTestItem* item = make("x");
    model.appendRow(item);
    const QModelIndex idx = model.index(0, 0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The write makes the item emit its own change signal, which the model also follows. The model
    // must report the two as one change.
    EXPECT_TRUE(model.setData(idx, 5, 259));
    EXPECT_EQ(item->a(), 5);
    ASSERT_EQ(changed.size(), 1) << "the item's own NOTIFY must not give a second dataChanged";
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{259});

    EXPECT_FALSE(model.setData(idx, 9, 261)) << "read-only property";
    EXPECT_EQ(changed.size(), 2) << "dataChanged is emitted even when the write fails";

    // The display role and the two object roles cannot be written. They fail without a
    // dataChanged, unlike the read-only property above.
    for (int role : {0, 256, 257})
        EXPECT_FALSE(model.setData(idx, 1, role));
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(CustomItemListModelTest, InsertionsEmitOneRowAndCount)
{
    struct Case
    {
        const char* name;
        std::function<void(Model&, ZkTestItem*)> insert;
        int expectedRow;
        const char* expectedOrder;
    };
    // The typed functions and their QObject counterparts must land in the same row and give the
    // same signals.
    const Case cases[] = {
        {"appendRow", [](Model& m, ZkTestItem* x) { m.appendRow(x); }, 2, "abx"},
        {"prependRow", [](Model& m, ZkTestItem* x) { m.prependRow(x); }, 0, "xab"},
        {"insertRow", [](Model& m, ZkTestItem* x) { m.insertRow(1, x); }, 1, "axb"},
        {"appendObject", [](Model& m, ZkTestItem* x) { m.appendObject(x); }, 2, "abx"},
        {"prependObject", [](Model& m, ZkTestItem* x) { m.prependObject(x); }, 0, "xab"},
        {"insertObject", [](Model& m, ZkTestItem* x) { m.insertObject(1, x); }, 1, "axb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Uses a model of its own, so that rows and spies start empty for each case.
        Model m;
        ZkTestItem a(0, "a"), b(0, "b"), x(0, "x");
        m.appendRow(&a);
        m.appendRow(&b);
        QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
        QSignalSpy counted(&m, &AbstractZkCustomItemListModel::countChanged);
        c.insert(m, &x);
        ASSERT_EQ(inserted.size(), 1);
        // Arguments 1 and 2 of rowsInserted are the first and last new row; they are equal when
        // one row is added.
        EXPECT_EQ(inserted.at(0).at(1).toInt(), c.expectedRow);
        EXPECT_EQ(inserted.at(0).at(2).toInt(), c.expectedRow);
        EXPECT_EQ(counted.size(), 1);
        EXPECT_EQ(names(m), c.expectedOrder);
        // The items are local objects that die before `m`, so they are taken out while they still
        // exist.
        m.clear();
    }
}

TEST_F(CustomItemListModelTest, InvalidObjectsAreRefused)
{
    // Not of the model's item class. The QObject functions accept its pointer at compile time, so
    // the type has to be checked at run time.
    ZkOtherTestItem other;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    ZkLogCapture log;
    model.appendObject(nullptr);
    model.appendObject(&other);
    model.prependObject(&other);
    model.insertObject(0, &other);
    model.removeObject(&other);
    // A refused replacement returns null, since no item was taken out.
    EXPECT_EQ(model.replaceObject(0, &other), nullptr);
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(log.count("because it has an invalid type"), 4);
    EXPECT_EQ(log.count("does not match the type of our list"), 1);
    EXPECT_FALSE(model.contains(&other));
    EXPECT_EQ(model.indexOf(&other), -1);
}

TEST_F(CustomItemListModelTest, DuplicatesAllowedFollowEveryRow)
{
    ZkTestItem* x = make("x");
    model.appendRow(x);
    model.appendRow(x);
    ASSERT_EQ(model.count(), 2);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    x->setA(1);
    // One setter call, two rows, two signals in row order.
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.at(1).at(0).toModelIndex().row(), 1);

    model.removeRow(0);
    changed.clear();
    x->setA(2);
    EXPECT_EQ(changed.size(), 1) << "the remaining row keeps the item connected";
    // Brings the item back to two rows, as the deletion below depends on it standing in more than
    // one.
    model.appendRow(x);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy counted(&model, &AbstractZkCustomItemListModel::countChanged);
    ZkLogCapture log;
    // An item in several rows leaves them together: the model resets once instead of sending
    // rowsRemoved, and countChanged comes once. Compare the next test, where a single row is lost.
    delete x;
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(counted.size(), 1);
    EXPECT_EQ(log.count({"> warning: removing", "2", "occurrences of a deleted item"}, "zkquick.general"), 1);
}

TEST_F(CustomItemListModelTest, ExternalDeletionOfOneRow)
{
    fill("abc");
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy counted(&model, &AbstractZkCustomItemListModel::countChanged);
    // The model does not do this deletion itself; it has to notice it and remove row 1 with the
    // usual signals.
    delete model.get(1);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(counted.size(), 1);
    EXPECT_EQ(names(model), "ac");
}

TEST_F(CustomItemListModelTest, DuplicatesRefused)
{
    ZkTestItem* x = make("x");
    ZkTestItem* y = make("y");
    model.appendRow(x);
    model.appendRow(x);
    QSignalSpy flag(&model, &AbstractZkCustomItemListModel::allowDuplicateItemsChanged);
    // The second call with the same value must not emit again.
    model.setallowDuplicateItems(false);
    model.setallowDuplicateItems(false);
    EXPECT_EQ(flag.size(), 1);
    EXPECT_EQ(model.count(), 2) << "existing duplicates stay";

    ZkLogCapture log;
    model.appendRow(x);
    model.prependRow(x);
    model.insertRow(1, x);
    // The items are judged one at a time: the first `y` goes in, then the second `y` and `x` are
    // refused. With the appendRow above that makes three append warnings, and five refusals in
    // total.
    model.appendRows({y, y, x});
    EXPECT_EQ(names(model), "xxy");
    EXPECT_EQ(log.count("can not append item "), 3);
    EXPECT_EQ(log.count("can not prepend item "), 1);
    EXPECT_EQ(log.count("can not insert item "), 1);
    EXPECT_EQ(log.count("because our list does not allow duplicate items"), 5);
}

TEST_F(CustomItemListModelTest, RefreshBracketing)
{
    ZkTestItem* x = make("x");
    model.appendRow(x);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy counted(&model, &AbstractZkCustomItemListModel::countChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ZkLogCapture log;

    model.startRefresh();
    // Refreshes do not nest. The second start just warns, and the single endRefresh() below closes
    // the refresh.
    model.startRefresh();
    // Changes made during a refresh are not reported one by one, as the reset at its end makes
    // views read everything again.
    x->setA(4);
    model.endRefresh();
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(counted.size(), 1) << "each completed refresh emits countChanged once";
    EXPECT_EQ(log.count("startRefresh() called while a refresh is already in progress"), 1);
    model.endRefresh();
    EXPECT_EQ(log.count("endRefresh() called while no refresh is in progress"), 1);
    EXPECT_EQ(log.count("Refresh", "zkquick.general"), 0) << "refresh misuse goes to the default category";

    // Runs a whole refresh in one call, hence one more countChanged. Afterwards changes are
    // reported again.
    model.forceRefresh();
    EXPECT_EQ(counted.size(), 2);
    x->setA(5);
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(CustomItemListModelTest, MoveRowsAsListMoves)
{
    // `to` is a final position, as in QList::move, and not the "insert before" row of Qt's own
    // moveRows.
    struct Case
    {
        int from, n, to;
        bool ok;
        const char* order;
        qsizetype warnings;
    };
    // Moving down, `to` is where the last moved row ends: rows 0 and 1 of abcd moved to 3 give
    // cdab. Moving up, it is where the first one lands: rows 1 and 2 moved to 0 give bcad. A
    // target inside the moved block (0, 3, 1) is refused with a warning. A target past the end, a
    // move onto itself, a block reaching past the end and an empty block are refused silently.
    const Case cases[] = {
        {0, 1, 2, true, "bcad", 0},  {2, 1, 0, true, "cabd", 0},  {0, 2, 3, true, "cdab", 0},
        {1, 2, 0, true, "bcad", 0},  {0, 3, 1, false, "abcd", 1}, {0, 1, 4, false, "abcd", 0},
        {0, 1, 0, false, "abcd", 0}, {3, 2, 0, false, "abcd", 0}, {0, 0, 2, false, "abcd", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "," << c.n << "->" << c.to);
        model.clear();
        fill("abcd");
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy counted(&model, &AbstractZkCustomItemListModel::countChanged);
        ZkLogCapture log;
        EXPECT_EQ(model.moveRows(QModelIndex(), c.from, c.n, QModelIndex(), c.to), c.ok);
        EXPECT_EQ(names(model), c.order);
        EXPECT_EQ(moved.size(), c.ok ? 1 : 0);
        // A move changes the order but not the number of rows, so the count must not be announced.
        EXPECT_EQ(counted.size(), 0);
        EXPECT_EQ(log.count("unhandle case"), c.warnings);
    }
    // Rows keep following their items after a move.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The last case was refused, so the order is still abcd; the move gives bcda and puts "a" in
    // row 3.
    model.move(0, 3);
    qobject_cast<ZkTestItem*>(model.get(3))->setA(9);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 3);
}

TEST_F(CustomItemListModelTest, ReplaceAndTake)
{
    fill("abcd");
    ZkTestItem* x = make("x");
    model.setallowDuplicateItems(false);
    // Gives abcx, so `x` is already in the list when the next replace asks for it again.
    model.replace(3, x);
    QSignalSpy counted(&model, &AbstractZkCustomItemListModel::countChanged);
    ZkLogCapture log;
    // The old item is taken out before the new one is judged. As `x` is a duplicate, the list
    // shrinks from four rows to three, and the caller still gets "b" back.
    QObject* old = model.replace(1, x);
    EXPECT_EQ(qobject_cast<ZkTestItem*>(old)->b(), "b");
    EXPECT_EQ(names(model), "acx") << "row removed, duplicate not inserted";
    EXPECT_EQ(log.count("can not insert item "), 1);
    EXPECT_EQ(counted.size(), 1);

    EXPECT_EQ(model.replace(7, x), nullptr);
    EXPECT_EQ(model.replaceObject(0, nullptr), nullptr);
    EXPECT_EQ(log.count("index out of range"), 1);
    EXPECT_EQ(log.count("can not replace an item by nullptr"), 1);

    QObject* first = model.get(0);
    // Replaced items are handed back and not destroyed, so "b" can be put in again, and "a" comes
    // out in exchange.
    EXPECT_EQ(model.replaceObject(0, old), first);
    EXPECT_EQ(names(model), "bcx");
    EXPECT_EQ(model.takeRow(9), nullptr);
    EXPECT_EQ(model.takeLast(), x);
    EXPECT_EQ(names(model), "bc");
    EXPECT_EQ(model.get(-1), nullptr);
    EXPECT_EQ(model.get(model.count()), nullptr);
}

TEST_F(CustomItemListModelTest, RemoveByIndexAndCount)
{
    fill("abcde");
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.remove(qsizetype(1));
    EXPECT_EQ(names(model), "acde");
    model.remove(1, 0);
    EXPECT_EQ(names(model), "acde");
    // Three rows remain from row 1 on in acde, so a count of 5 removes those three.
    model.remove(1, 5);
    EXPECT_EQ(names(model), "a") << "the count is clamped to the list";
    // The call with count 0 emitted nothing, which leaves two signals for three calls.
    EXPECT_EQ(removed.size(), 2);
    EXPECT_FALSE(model.removeRow(4));
}

TEST_F(CustomItemListModelTest, ClearKeepsItemsDeleteDestroysThem)
{
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.clear();
    EXPECT_EQ(removed.size(), 0) << "clearing an empty model emits nothing";

    fill("ab");
    // Guarded pointers turn null when the object dies, so they can tell kept items from destroyed
    // ones.
    QPointer<QObject> a = model.get(0);
    model.clear();
    EXPECT_EQ(removed.size(), 1);
    EXPECT_FALSE(a.isNull());
    a->setProperty("a", 3); // no longer connected: no crash, no signal
    EXPECT_EQ(model.count(), 0);

    ZkTestItem* shared = make("s");
    ZkTestItem* child = make("c");
    child->setParent(shared);
    // `shared` stands in rows 0 and 2, and its destruction also destroys `child` in row 1.
    // deleteAllItems() must not touch either object a second time.
    model.appendRows({shared, child, shared});
    QPointer<QObject> guardShared = shared, guardChild = child;
    model.deleteAllItems();
    EXPECT_TRUE(guardShared.isNull());
    EXPECT_TRUE(guardChild.isNull());

    fill("xy");
    QPointer<QObject> x = model.get(0), y = model.get(1);
    model.deleteNItems(0, model.count());
    EXPECT_EQ(model.count(), 0);
    EXPECT_FALSE(x.isNull()) << "deletion is deferred";
    // The rows left the model at once, but the objects wait for their deferred deletion, which is
    // delivered here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(x.isNull());
    EXPECT_TRUE(y.isNull());
}

// Emptying a list with its objects, short (searched) and long (with tables of rows): an object
// destroyed by another one's destruction, and one standing in several rows, are destroyed once;
// the objects a list forgets stay, reach it no more, and may outlive it or die before it.
TEST_F(CustomItemListModelTest, DeleteAndForgetShortAndLongLists)
{
    // With the repeated first object the model holds 5 or 41 rows.
    for (const int count : {4, 40}) {
        SCOPED_TRACE(testing::Message() << count << " objects");
        QList<ZkTestItem*> items;
        for (int i = 0; i < count; ++i)
            items.append(make(QString::number(i)));
        // Each odd object belongs to the one before it, and the first stands in two rows.
        for (int i = 1; i < count; i += 2)
            items.at(i)->setParent(items.at(i - 1));
        // Taken before the deletion, because the raw pointers in `items` cannot be used to ask
        // whether an object still exists.
        QList<QPointer<QObject>> guards(items.cbegin(), items.cend());
        model.appendRows(items);
        model.appendRow(items.first());
        model.deleteAllItems();
        EXPECT_EQ(model.count(), 0);
        for (const QPointer<QObject>& guard : std::as_const(guards))
            EXPECT_TRUE(guard.isNull());

        // Held by pointer so that the model can die in the middle of the test, with some objects
        // deleted before it and the rest after it.
        auto forgetting = std::make_unique<Model>();
        QSignalSpy changed(forgetting.get(), &QAbstractItemModel::dataChanged);
        QList<ZkTestItem*> kept;
        for (int i = 0; i < count; ++i)
            kept.append(make(QString::number(i)));
        forgetting->appendRows(kept);
        // Empties the list without destroying its objects. A later change to one of them must give
        // no dataChanged.
        forgetting->forgetAllItems();
        EXPECT_EQ(forgetting->count(), 0);
        kept.first()->setA(7);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(forgetting->indexOf(kept.first()), -1);
        // Some die before the list, the others after it.
        for (int i = 0; i < count / 2; ++i)
            delete kept.at(i);
        EXPECT_EQ(forgetting->count(), 0);
        // A forgotten object can be added again like a new one. The last one is used because it
        // belongs to the half that is still alive.
        forgetting->appendRow(kept.last());
        EXPECT_EQ(forgetting->count(), 1);
        // The model dies while it holds a row, so the change and the deletions below must not
        // reach it.
        forgetting.reset();
        kept.last()->setA(8);
        for (int i = count / 2; i < count; ++i)
            delete kept.at(i);
    }
}

TEST(CustomItemListModelLifetime, DestructionRemovesRowsBeforeWillBeDestroyed)
{
    ZkTestItem a, b;
    auto model = std::make_unique<ZkCustomItemListModel<ZkTestItem>>();
    model->appendRow(&a);
    model->appendRow(&b);
    QStringList events;
    // The three handlers write to one list, which gives the order between different signals;
    // separate spies would not show it.
    QObject::connect(model.get(), &QAbstractItemModel::rowsRemoved, [&] { events << "removed"; });
    QObject::connect(model.get(), &AbstractZkCustomItemListModel::countChanged, [&] { events << "count"; });
    QObject::connect(model.get(), &AbstractZkCustomItemListModel::willBeDestroyed, [&] { events << "willBeDestroyed"; });
    model.reset();
    // Listeners hear of the lost rows and the new count before willBeDestroyed, so by then the
    // model has already been announced as empty.
    EXPECT_EQ(events, QStringList({"removed", "count", "willBeDestroyed"}));
    a.setA(1); // the model is gone and must no longer be connected
}

// Rows are found again through every kind of change: after each random edit, the row of every
// object, containment and the row a property change reports agree with a plain list kept beside
// the model. Objects may stand in several rows. Both in a list kept short (searched) and in one
// growing long (with tables of rows).
TEST_F(CustomItemListModelTest, RowsFollowedThroughEveryChange)
{
    // With 600 steps and at most one new row per step, the limit of 1000 is never reached, so the
    // second run grows freely.
    for (const int maxRows : {12, 1000})
        rowsFollowedThroughEveryChange(maxRows);
}

// Applies the same random edit to the model and to a plain QList, then compares order, lookups and
// change signals after each step. The QList defines the right answer, so a new operation must be
// added to both sides.
void CustomItemListModelTest::rowsFollowedThroughEveryChange(int maxRows)
{
    SCOPED_TRACE(testing::Message() << "at most " << maxRows << " rows");
    model.clear();
    QList<ZkTestItem*> expected;
    QList<ZkTestItem*> pool;
    for (int i = 0; i < 12; ++i)
        pool.append(make(QString::number(i)));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The fixed seed repeats the same edits in each run, so a failing step number can be reached
    // again.
    QRandomGenerator random(45);
    for (int step = 0; step < 600; ++step) {
        // Drawing from twelve objects over hundreds of steps makes the same object land in several
        // rows.
        ZkTestItem* item = pool.at(random.bounded(int(pool.size())));
        const int size = int(expected.size());
        const int operation = random.bounded(7);
        // At the limit the three adding operations become a removal: with 12 rows and a limit of
        // 12, operation 1 runs as case 3.
        switch (size >= maxRows && operation <= 2 ? 3 : operation) {
        case 0:
        case 1:
            model.appendRow(item);
            expected.append(item);
            break;
        case 2: {
            // The range is 0 to `size` inclusive, so inserting behind the last row is covered as
            // well.
            const int row = random.bounded(size + 1);
            model.insertRow(row, item);
            expected.insert(row, item);
            break;
        }
        case 3:
            if (size > 0) {
                const int row = random.bounded(size);
                model.removeRow(row);
                expected.removeAt(row);
            }
            break;
        case 4:
            if (size > 1) {
                const int from = random.bounded(size);
                const int to = random.bounded(size);
                model.move(from, to);
                expected.move(from, to);
            }
            break;
        case 5:
            // The item may be absent or stand in several rows. Like removeOne(), the model must
            // then do nothing or take out its first row.
            model.remove(item);
            expected.removeOne(item);
            break;
        default:
            if (size > 0 && random.bounded(10) == 0) {
                // An object destroyed elsewhere: a fresh one takes its place in the pool.
                ZkTestItem* gone = expected.at(random.bounded(size));
                // Limited to an object in a single row, which the model removes by itself without
                // a reset.
                if (expected.count(gone) == 1) {
                    expected.removeAll(gone);
                    // The pool entry is exchanged before the deletion, since the checks below use
                    // each pointer in the pool.
                    pool.replace(pool.indexOf(gone), make("new"));
                    delete gone;
                }
            }
            break;
        }
        ASSERT_EQ(model.toList(), expected) << "step " << step;
        for (ZkTestItem* probe : std::as_const(pool)) {
            // Also asks for objects that are in no row, where both sides must answer -1.
            ASSERT_EQ(model.indexOf(probe), expected.indexOf(probe)) << "step " << step;
            ASSERT_EQ(model.contains(probe), expected.contains(probe)) << "step " << step;
        }
        // A change reports every row of the object, in order.
        changed.clear();
        // Drawn anew, so the changed object is often not the one just edited. If it is in no row,
        // the expected list is empty.
        item = pool.at(random.bounded(int(pool.size())));
        item->setA(item->a() + 1);
        QList<int> rows;
        for (const QList<QVariant>& signal : std::as_const(changed))
            rows.append(signal.at(0).toModelIndex().row());
        QList<int> expectedRows;
        for (int row = 0; row < expected.size(); ++row)
            if (expected.at(row) == item)
                expectedRows.append(row);
        ASSERT_EQ(rows, expectedRows) << "step " << step;
    }
    // Without anyone listening, a change is not looked up, and nothing breaks.
    changed.clear();
    QObject::disconnect(&model, &QAbstractItemModel::dataChanged, nullptr, nullptr);
    pool.first()->setA(-1);
    model.clear();
    EXPECT_EQ(model.count(), 0);
    // After clear() the lookups must be empty too, not just the row count.
    for (ZkTestItem* probe : std::as_const(pool))
        EXPECT_EQ(model.indexOf(probe), -1);
}

TEST_F(CustomItemListModelTest, QmlSeesRolesAndApi)
{
    fill("ab");
    qobject_cast<ZkTestItem*>(model.get(1))->setA(41);
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("listModel", &model);
    QQmlComponent component(&engine);
    // The delegate reads the roles `a` and `qtObject` by name. The functions give the test a way
    // to look at the result from the QML side.
    component.setData(R"(
        import QtQuick
        Item {
            Repeater { id: rep; model: listModel; delegate: Item { property int value: a; property var item: qtObject } }
            function rows() { return rep.count }
            function valueAt(i) { return rep.itemAt(i).value }
            function itemAt(i) { return rep.itemAt(i).item }
            function lastName() { return listModel.get(listModel.count - 1).b }
            function removeFirst() { listModel.remove(0) }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    // Passes the argument just when there is one, because a call whose arguments do not fit the
    // QML function's signature would not find it.
    auto call = [&](const char* function, QVariant arg = QVariant()) {
        QVariant result;
        if (arg.isValid())
            QMetaObject::invokeMethod(root.get(), function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, arg));
        else
            QMetaObject::invokeMethod(root.get(), function, Q_RETURN_ARG(QVariant, result));
        return result;
    };
    ASSERT_EQ(call("rows").toInt(), 2);
    EXPECT_EQ(call("valueAt", 1).toInt(), 41);
    EXPECT_EQ(call("itemAt", 1).value<QObject*>(), model.get(1));
    // Goes through the item and not the model: its signal must become a dataChanged that updates
    // the binding in the existing delegate.
    qobject_cast<ZkTestItem*>(model.get(1))->setA(42);
    EXPECT_EQ(call("valueAt", 1).toInt(), 42) << "the NOTIFY signal reaches the delegate";

    EXPECT_EQ(call("lastName").toString(), "b");
    call("removeFirst");
    EXPECT_EQ(names(model), "b") << "remove(index) from QML removes exactly one row";
    // The model is a member of the fixture, so the QML engine must not come to own it after these
    // calls.
    EXPECT_EQ(QQmlEngine::objectOwnership(&model), QQmlEngine::CppOwnership);
}

} // namespace
