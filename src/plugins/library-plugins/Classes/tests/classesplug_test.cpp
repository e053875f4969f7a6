// The classes library's controller against a real document and undo stack: its rows, their order,
// the selection, the edits with their free names and refusals (each one undo step that gives the
// document back exactly), the drag payloads and drop tests, and the page model.
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

#include "classdocument.h"
#include "classes.h"
#include "classeslistitem.h"
#include "document/system/class.h"
#include "document/system/documentsection.h"
#include "document/system/io.h"
#include "document/system/library.h"
#include "document/system/service.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "documentedits_test_support.h"
#include "dragndrop/classesdragndropitem.h"
#include "dragndrop/dragndroputils.h"
#include "undoredo/undoredo.h"

// gtest looks PrintTo up through the namespace of the argument type. QString lives in the global
// namespace, so this function has to stay outside the anonymous one below, or failure messages
// fall back to a hardly readable dump of the characters.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using DocumentEditsTest::documentJson;

// An open document with user packages and classes, and a controller with its list.
class ClassesFixture : public ::testing::Test
{
protected:
    // The handler and the undo stack are singletons shared by the tests of this program, so a test
    // has to start from a fresh document and an empty stack, whatever ran before it.
    void SetUp() override
    {
        handler->clearCurrentDocument();
        document = handler->createEmptySystemDocument();
        handler->setdocument(document);
        library = document->library();
        // Some tests compare the stack's count with fixed numbers such as 0 or 1, which needs a
        // start at zero.
        stack->clear();
    }

    // Takes things down in the reverse order of their use: the controller shows the document's
    // elements, so it goes before the document is cleared.
    void TearDown() override
    {
        controller.reset();
        stack->clear();
        handler->clearCurrentDocument();
        // No event loop runs between tests, so objects released with deleteLater() would stay
        // alive into the next test. A null receiver delivers the pending deletions of every object
        // in this thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Makes the package at a full path such as "a::b". Tests rely on missing parents being made
    // too: after package("a::b") alone, the list has a row for "a" as well.
    Package* package(const QString& path)
    {
        const auto [parent, name] = PackageOrElement::getPackageAndName(path);
        Package* made = handler->createPackage(QString(), name, parent, SystemDocumentColor::GREY,
                                               SystemDocumentIcon::ICON_PACKAGE);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
        // On failure the caller gets null.
        EXPECT_TRUE(made) << path.toStdString();
        return made;
    }
    // Makes a class through the handler instead of the controller, so nothing here depends on the
    // list, the selection or the free-name search under test.
    Class* systemClass(const QString& fullyQualifiedName)
    {
        // Splits off the last name: "a::c::N" gives the parent "a::c" and the name "N". A plain
        // "Z" goes to the root.
        const auto [parent, name] = PackageOrElement::getPackageAndName(fullyQualifiedName);
        Class* made = handler->createClass(QString(), name, parent, SystemDocumentColor::GREY,
                                           SystemDocumentIcon::ICON_CLASS);
        EXPECT_TRUE(made) << fullyQualifiedName.toStdString();
        return made;
    }
    // Call this after preparing the document. It replaces an earlier controller, and without the
    // left panel the new one has an empty list.
    Classes* make(bool primary = true, bool leftPanel = true)
    {
        // Drops whatever the preparation may have pushed, so step counts in the test concern the
        // controller's edits.
        stack->clear();
        controller = std::make_unique<Classes>(primary, leftPanel);
        return controller.get();
    }
    // The rows as shown: "<depth>:<fully qualified name>" ("<root>" for the root package).
    // The document's own reserved content (ruvidevi::data and the like) is left out unless kept.
    QStringList shown(const QStringList& keep = {}) const
    {
        QStringList rows;
        // Follows the list's own order, so comparing the result checks the sorting along with the
        // content.
        for (qsizetype i = 0; i < controller->currentList()->count(); ++i) {
            auto* row = qobject_cast<ClassesListItem*>(controller->currentList()->get(i));
            PackageOrClass* element = row->packageOrClass();
            // The test is for "ruvidevi::" with its colons, so the reserved top package itself
            // stays and expected lists begin with "0:ruvidevi". Names in keep have to match in
            // full.
            if (element->fullyQualifiedName().startsWith("ruvidevi::") && !keep.contains(element->fullyQualifiedName()))
                continue;
            rows.append(QStringLiteral("%1:%2").arg(row->depth()).arg(
                row->isRootPackage() ? QStringLiteral("<root>") : element->fullyQualifiedName()));
        }
        return rows;
    }
    // The names come back sorted, so the order of clicks does not matter. Expected lists have to
    // be written in sorted order too.
    QStringList selected() const
    {
        QStringList names;
        for (ClassesListItem* row : controller->selectedClassesListItems())
            names.append(row->packageOrClass()->fullyQualifiedName());
        names.sort();
        return names;
    }
    // Finds the row now shown for an element, or null when there is none, for instance below a
    // collapsed package. Rows come and go with expanding and collapsing, so tests look them up
    // again instead of keeping pointers. The root package is skipped; its row comes from
    // getRootClassesListItem().
    ClassesListItem* row(const QString& fullyQualifiedName) const
    {
        for (qsizetype i = 0; i < controller->currentList()->count(); ++i) {
            auto* candidate = qobject_cast<ClassesListItem*>(controller->currentList()->get(i));
            if (!candidate->isRootPackage() && candidate->packageOrClass()->fullyQualifiedName() == fullyQualifiedName)
                return candidate;
        }
        return nullptr;
    }
    // Looks for a package first, then for a class, and gives null when neither exists. Where a
    // package and a class share one path, the package is returned.
    PackageOrClass* element(const QString& fullyQualifiedName) const
    {
        if (Package* found = library->getPackageWithPath(fullyQualifiedName))
            return found;
        const auto [parent, name] = PackageOrElement::getPackageAndName(fullyQualifiedName);
        return library->getClassWithPackageAndName(parent, name);
    }
    // A snapshot of the whole document. Two equal snapshots are the tests' proof that an edit was
    // refused or undone without a trace.
    QJsonObject json() const { return documentJson(document); }

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo* stack = UndoRedo::instance();
    // Set by SetUp(). A test that switches to another document has to reassign this and library,
    // since json() and element() read them.
    SystemDocument* document = nullptr;
    Library* library = nullptr;
    // The one object the fixture owns; the raw pointers above are not deleted here.
    std::unique_ptr<Classes> controller;
};

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* name : list)
        out.append(QString::fromUtf8(name));
    return out;
}

} // namespace

TEST_F(ClassesFixture, RowDepthAndTreeOrder)
{
    // The worked order: packages b and a, classes Z and Y at the root; a holds M and c; c holds N.
    package("b");
    package("a");
    package("a::c");
    // The elements are made out of order on purpose, b before a and Z before Y, so a sorted list
    // can't be mere creation order.
    systemClass("Z");
    systemClass("Y");
    systemClass("a::M");
    systemClass("a::c::N");
    Package* reserved = library->getPackageWithPath("ruvidevi");
    ASSERT_TRUE(reserved && reserved->isRuvideviRootPackage());
    ASSERT_TRUE(element("ruvidevi::data"));
    make();
    // The reserved package and the root package both stand at depth 0, the reserved one first.
    // Packages start collapsed, so the content of a is not shown yet.
    EXPECT_EQ(shown(), names({"0:ruvidevi", "0:<root>", "1:a", "1:b", "1:Y", "1:Z"}));
    // The outer package goes first: row("a::c") is null until a is expanded.
    controller->expandClassesListItem(row("a"));
    controller->expandClassesListItem(row("a::c"));
    controller->expandClassesListItem(row("ruvidevi"));
    // N follows its package c directly and so comes before M, although N sorts after M by name
    // alone.
    EXPECT_EQ(shown({"ruvidevi::data"}), names({"0:ruvidevi", "1:ruvidevi::data", "0:<root>", "1:a", "2:a::c", "3:a::c::N", "2:a::M",
                              "1:b", "1:Y", "1:Z"}));

    // Both directions are given because a sort comparison needs them to agree: less is left before
    // right, greater is right before left, and both false means equal.
    struct Order {
        const char* left;
        const char* right;
        bool less;
        bool greater;
    };
    // Added after the lists above were compared, so they need no entry for it.
    systemClass("y");
    // Paths are compared from the outside in: "a::c::N" against "a::M" is decided by c against M,
    // not by N against M. Case is ignored, so b comes before Y, while plain character codes would
    // put the capital first.
    const Order orders[] = {
        {"Y", "y", false, false}, // names differing in case only are equal
        {"ruvidevi::data", "a", true, false},
        {"a::c", "a::M", true, false},
        {"a::c::N", "a::M", true, false},
        {"b", "Y", true, false},
    };
    for (const Order& order : orders) {
        // The source rows 0 and 1 swap along with their elements. For Y and y the answer is false
        // both ways, so the row number does not break a tie between two real elements.
        EXPECT_EQ(SortFilterAlphaPackageOrClass::isLessThan(element(order.left), 0, element(order.right), 1), order.less)
            << order.left << " < " << order.right;
        EXPECT_EQ(SortFilterAlphaPackageOrClass::isLessThan(element(order.right), 1, element(order.left), 0),
                  order.greater)
            << order.right << " < " << order.left;
    }
    // The reserved package wins over the root even from the later source row, 5 against 0.
    EXPECT_TRUE(SortFilterAlphaPackageOrClass::isLessThan(reserved, 5, library->rootPackage(), 0));
    // With a missing element there is no name to compare, so the source rows decide: 1 is before
    // 2, and 3 is not.
    EXPECT_TRUE(SortFilterAlphaPackageOrClass::isLessThan(nullptr, 1, element("a"), 2)) << "by source row";
    EXPECT_FALSE(SortFilterAlphaPackageOrClass::isLessThan(nullptr, 3, element("a"), 2));

    struct Depth {
        const char* element;
        qsizetype depth;
    };
    // Below the root the depth is the number of names in the path, 3 for "a::c::N". Reserved paths
    // count one less, because their top package stands beside the root and not under it.
    for (const Depth& depth : {Depth{"ruvidevi", 0}, Depth{"ruvidevi::data", 1}, Depth{"a", 1}, Depth{"a::M", 2},
                               Depth{"a::c::N", 3}})
        EXPECT_EQ(ClassesListItem::depthOf(element(depth.element)), depth.depth) << depth.element;
    EXPECT_EQ(ClassesListItem::depthOf(library->rootPackage()), 0);
}

TEST_F(ClassesFixture, ExpandCollapseFollowTheLibrary)
{
    package("a::b");
    systemClass("a::b::C");
    // Gives the reserved package a known child, so the lists below can show whether its rows
    // survive what happens to the user's packages.
    systemClass("ruvidevi::R");
    make();
    controller->expandClassesListItem(row("ruvidevi"));
    QSignalSpy scroll(controller.get(), &Classes::ensureCurrentListIndexVisibilityAndFocus);

    // Opening a class whose packages are collapsed expands them, selects its row and scrolls there.
    controller->open(element("a::b::C"), {});
    EXPECT_EQ(shown({"ruvidevi::R"}), names({"0:ruvidevi", "1:ruvidevi::R", "0:<root>", "1:a", "2:a::b", "3:a::b::C"}));
    EXPECT_EQ(selected(), names({"a::b::C"}));
    EXPECT_EQ(controller->selectionStart(), row("a::b::C"));
    // Checks that the signal came at all and then its last index, so repeated emissions while
    // packages expand do no harm. ASSERT guards the last() call that follows.
    ASSERT_FALSE(scroll.isEmpty());
    EXPECT_EQ(scroll.last().at(0).toLongLong(), controller->currentList()->indexOf(row("a::b::C")));

    // Collapsing a package holding the current class: no selection, nothing current.
    controller->collapseClassesListItem(row("a"));
    // The whole subtree goes, including the row of a::b, which was itself expanded.
    EXPECT_EQ(shown({"ruvidevi::R"}), names({"0:ruvidevi", "1:ruvidevi::R", "0:<root>", "1:a"}));
    EXPECT_EQ(controller->currentPackageOrClass(), nullptr);
    EXPECT_TRUE(selected().isEmpty());

    // A class added below a collapsed package gets no row until its packages are expanded.
    systemClass("a::b::D");
    // No crash and no stray row: the list has to cope with an element whose parent has no visible
    // children at that moment.
    EXPECT_FALSE(row("a::b::D"));
    controller->expandPackageAndParentPackages("a::b");
    EXPECT_TRUE(row("a::b::D"));

    // Collapsing the root keeps the reserved rows; expanding it again duplicates nothing.
    controller->collapseClassesListItem(controller->getRootClassesListItem());
    // Collapsing the root removes a and what was shown below it, but not the root's own row.
    EXPECT_EQ(shown({"ruvidevi::R"}), names({"0:ruvidevi", "1:ruvidevi::R", "0:<root>"}));
    // Unlike the collapsed packages earlier, a collapsed root is not opened by this call: the
    // class becomes current, yet it has no row and so no selection.
    controller->open(element("a::b::C"), {});
    EXPECT_EQ(controller->currentPackageOrClass(), element("a::b::C"));
    EXPECT_TRUE(selected().isEmpty()) << "no row while the root is collapsed";
    controller->expandClassesListItem(controller->getRootClassesListItem());
    // The second call finds the root already expanded and must add no second row for a. The
    // package a itself comes back collapsed, though it was expanded before the root was closed.
    controller->expandClassesListItem(controller->getRootClassesListItem());
    EXPECT_EQ(shown({"ruvidevi::R"}), names({"0:ruvidevi", "1:ruvidevi::R", "0:<root>", "1:a"}));

    // A removed class loses its row; a renamed package re-sorts with its content.
    controller->expandPackageAndParentPackages("a::b");
    // The change goes through the handler, behind the controller's back, so the list has to follow
    // the document's own notifications.
    handler->deleteClass(qobject_cast<Class*>(element("a::b::D")));
    EXPECT_FALSE(row("a::b::D"));
    // Renaming a changes the path of what it holds too: a::b::C is now z::b::C, and the rows stay
    // expanded.
    handler->updatePackageName(qobject_cast<Package*>(element("a")), "z");
    EXPECT_EQ(shown({"ruvidevi::R"}), names({"0:ruvidevi", "1:ruvidevi::R", "0:<root>", "1:z", "2:z::b", "3:z::b::C"}));

    // Another document: the list is built again for it; the current element went with the old one.
    controller->open(element("z::b::C"), {});
    // The controller outlives the document here, so it must let go of the current element and of
    // its rows at once.
    handler->clearCurrentDocument();
    EXPECT_EQ(controller->currentPackageOrClass(), nullptr);
    EXPECT_EQ(controller->currentList()->count(), 0);
    SystemDocument* other = handler->createEmptySystemDocument();
    // No new make(): the same controller has to pick up the new document, including packages added
    // to it later.
    handler->setdocument(other);
    // The fixture's helpers have to see the new document as well; the old pointers no longer hold.
    document = other;
    library = other->library();
    package("n");
    EXPECT_EQ(shown(), names({"0:ruvidevi", "0:<root>", "1:n"}));
}

TEST_F(ClassesFixture, SelectionByClickControlShiftAndArrows)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        systemClass(name);
    make();
    // Rows: ruvidevi absent, so 0:<root>, then A..E at rows 1..5.
    using Step = std::function<void()>;
    // The closures keep the name and look up the row when the step runs, not when the table is
    // built.
    auto click = [&](const char* n) { return Step([=, this] { controller->selectClassesListItem(row(n)); }); };
    auto ctrl = [&](const char* n) { return Step([=, this] { controller->multipleControlSelectClassesListItem(row(n)); }); };
    auto shift = [&](const char* n) { return Step([=, this] { controller->multipleShiftSelectClassesListItem(row(n)); }); };
    // The row given is the one the arrow key leaves from, and s tells whether shift is held.
    auto up = [&](const char* n, bool s) { return Step([=, this] { controller->selectPreviousClassesListItem(row(n), s); }); };
    auto down = [&](const char* n, bool s) { return Step([=, this] { controller->selectNextClassesListItem(row(n), s); }); };
    // Current (the element opened) and anchor (where a shift range starts) are checked apart,
    // because clicks move them differently: a plain click sets both, control moves the anchor, and
    // shift after a click leaves both where they were.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QStringList selection;
        const char* current;
        const char* anchor;
    };
    // Traces of two cases: click B and shift E select B to E, then shift C selects B to C, since
    // the range is counted anew from anchor B. Click A and control C give current A and anchor C;
    // control A then deselects A, so current passes to C while the anchor moves to A, which is no
    // longer selected.
    const std::vector<Case> cases = {
        {"plain click", {click("C")}, names({"C"}), "C", "C"},
        {"first shift-click selects every row above", {shift("C")}, names({"A", "B", "C"}), "C", "C"},
        {"shift extends down from the anchor", {click("B"), shift("D")}, names({"B", "C", "D"}), "B", "B"},
        {"shift shrinks back", {click("B"), shift("E"), shift("C")}, names({"B", "C"}), "B", "B"},
        {"shift extends up", {click("D"), shift("B")}, names({"B", "C", "D"}), "D", "D"},
        {"shift on the anchor drops the neighbours", {click("C"), shift("E"), shift("C")}, names({"C"}), "C", "C"},
        {"control adds and moves the anchor", {click("A"), ctrl("C")}, names({"A", "C"}), "A", "C"},
        {"control on the current row hands current to the anchor",
         {click("A"), ctrl("C"), ctrl("A")},
         names({"C"}),
         "C",
         "A"},
        {"control without anchor is a plain click", {ctrl("D")}, names({"D"}), "D", "D"},
        {"arrow down", {click("B"), down("B", false)}, names({"C"}), "C", "C"},
        {"arrow down with shift", {click("B"), down("B", true), down("C", true)}, names({"B", "C", "D"}), "B", "B"},
        {"arrow up at the first row does nothing", {click("A"), up("A", false)}, names({"A"}), "A", "A"},
        {"arrow down at the last row does nothing", {click("E"), down("E", false)}, names({"E"}), "E", "E"},
    };
    for (const Case& c : cases) {
        // Forgets selection, current element and anchor. The cases that begin with shift or
        // control need a controller without an anchor, whatever the case before left behind.
        controller->clear();
        for (const Step& step : c.steps)
            step();
        EXPECT_EQ(selected(), c.selection) << c.name;
        // ASSERT, because the next line follows the pointer; the same holds for the anchor below.
        ASSERT_TRUE(controller->currentPackageOrClass()) << c.name;
        EXPECT_EQ(controller->currentPackageOrClass()->name(), QString::fromUtf8(c.current)) << c.name;
        ASSERT_TRUE(controller->selectionStart()) << c.name;
        EXPECT_EQ(controller->selectionStart()->packageOrClass()->name(), QString::fromUtf8(c.anchor)) << c.name;
        EXPECT_EQ(controller->nbClassesListItemDragged(), c.selection.size()) << c.name;
    }
    EXPECT_FALSE(controller->doesPackageOrClassBelongToSelectedClassesListItem(library->rootPackage()));
    package("p::q");
    // The package exists in the document but sits below a collapsed parent, so the answer has to
    // be false without a row to ask.
    EXPECT_FALSE(controller->doesPackageOrClassBelongToSelectedClassesListItem(element("p::q"))) << "no row";
}

TEST_F(ClassesFixture, WindowTitleOpenAndUrls)
{
    Class* motor = systemClass("p::motor");
    // A controller for a view of its own: it shows an element and a window title but keeps no
    // list.
    make(false, false);
    EXPECT_EQ(controller->currentList()->count(), 0) << "no list without the left panel";
    QSignalSpy title(controller.get(), &BaseArbeloLibraryController::setwindowTitle);
    QSignalSpy close(controller.get(), &BaseArbeloLibraryController::closeWindow);
    controller->open(motor, {});
    ASSERT_FALSE(title.isEmpty());
    EXPECT_EQ(title.last().at(0).toString(), QStringLiteral("Class motor"));
    // The title follows a rename made elsewhere, without opening the class again.
    handler->updateClassName(motor, "engine");
    EXPECT_EQ(title.last().at(0).toString(), QStringLiteral("Class engine"));
    // The built-in class type gives its own pages, blocks and entries for IOs and services.
    EXPECT_EQ(controller->getPackageOrClassViewUrl(motor), QUrl("qrc:/qml/OmbClass/ClassViewItem.qml"));
    EXPECT_EQ(controller->getPackageOrClassViewUrl(element("p")), QUrl("qrc:/qml/OmbClass/PackageViewItem.qml"));
    // Null gives an empty URL, which is not the same as the fallback used further down for a block
    // whose class is gone.
    EXPECT_EQ(controller->getSectionBlockUrl(nullptr), QUrl());
    handler->createIO(motor, IOType::INPUT, QStringLiteral("speed"), IOValueType::DOUBLE, 0);
    // value(0) gives null on an empty list, where first() would be undefined, so the ASSERT below
    // can report a failed creation.
    IO* input = motor->getInputs().value(0);
    ASSERT_TRUE(input);
    EXPECT_EQ(controller->getSectionBlockUrl(input), QUrl("qrc:/qml/OmbClass/Blocks/IOABlock.qml"));
    EXPECT_EQ(controller->getSectionBlockTableOfContentsEntryUrl(input),
              QUrl("qrc:/qml/OmbClass/BlockEntries/IOABlockEntry.qml"));
    // Deleting the shown class leaves nothing to show, so the controller asks for its window to be
    // closed, exactly once. From here on motor and input must not be used.
    handler->deleteClass(motor);
    EXPECT_EQ(controller->currentPackageOrClass(), nullptr);
    EXPECT_EQ(close.count(), 1);
    DocumentSectionEmptyBlock block;
    EXPECT_EQ(controller->getSectionBlockUrl(&block), CLASSES_BLOCK_FALLBACK_URL) << "no current element";
    EXPECT_EQ(controller->getSectionBlockTableOfContentsEntryUrl(&block),
              CLASSES_BLOCK_TABLE_OF_CONTENTS_ENTRY_FALLBACK_URL);
    // canOpen() is static and needs no controller. An instance can be opened through its class, so
    // one without a class is refused like null.
    EXPECT_FALSE(Classes::canOpen(nullptr, {}));
    EXPECT_TRUE(Classes::canOpen(element("p"), {}));
    SystemViewClassInstance classless(QStringLiteral("i"), nullptr);
    EXPECT_FALSE(Classes::canOpen(&classless, {}));
}

TEST_F(ClassesFixture, CreationAndRenamingFindFreeNames)
{
    // With sensor and sensor_1 taken, the first case has to reach sensor_2.
    systemClass("p::sensor");
    systemClass("p::sensor_1");
    package("p::probe");
    systemClass("p::motor");
    make();
    // The cases run in order on one document and build on each other, so moving or removing one
    // can change the names the later ones expect.
    struct Case {
        const char* name;
        std::function<void()> edit;
        const char* expected; // fully qualified name that must now exist
    };
    // Duplicating motor gives motor_1, then motor_2. Renaming motor_2 to engine frees that name,
    // so renaming engine to motor finds motor and motor_1 taken and ends at motor_2. Duplicating
    // sensor_1 counts on from the base name sensor: sensor_1 exists and sensor_2 was made by the
    // first case, which leaves sensor_3. Duplicating package p copies its content, hence
    // p_1::motor.
    const std::vector<Case> cases = {
        {"next free suffix", [&] { controller->createClass("", "p", "sensor", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS); }, "p::sensor_2"},
        {"a package name does not take a class name", [&] { controller->createClass("", "p", "probe", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS); }, "p::probe"},
        {"missing packages are made", [&] { controller->createClass("", "a::b", "c", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS); }, "a::b::c"},
        {"package free name", [&] { controller->createPackage("", "p", "probe", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_PACKAGE); }, "p::probe_1"},
        {"duplicate class", [&] { controller->duplicatePackageOrClass(element("p::motor")); }, "p::motor_1"},
        {"duplicate class again", [&] { controller->duplicatePackageOrClass(element("p::motor")); }, "p::motor_2"},
        {"duplicate a suffixed class", [&] { controller->duplicatePackageOrClass(element("p::sensor_1")); }, "p::sensor_3"},
        {"duplicate package", [&] { controller->duplicatePackageOrClass(element("p")); }, "p_1::motor"},
        {"rename keeps a free name", [&] { controller->updatePackageOrClassName(element("p::motor_2"), "engine"); }, "p::engine"},
        {"rename to a taken name", [&] { controller->updatePackageOrClassName(element("p::engine"), "motor"); }, "p::motor_2"},
        {"colour", [&] { controller->updatePackageOrClassColor(element("p::motor"), SystemDocumentColor::Value(3)); }, "p::motor"},
        {"icon", [&] { controller->updatePackageOrClassIcon(element("p"), SystemDocumentIcon::ICON_CLASS); }, "p"},
        {"description", [&] { controller->updatePackageOrClassDescription(element("p::motor"), "<b>drives</b>"); }, "p::motor"},
        {"version", [&] { controller->updatePackageOrClassVersion(element("p::motor"), "1.0"); }, "p::motor"},
    };
    for (const Case& c : cases) {
        const QJsonObject before = json();
        const int steps = stack->count();
        c.edit();
        EXPECT_TRUE(element(QString::fromUtf8(c.expected))) << c.name;
        // The check below undoes a single step. With none or two pushed it would compare the wrong
        // states, so the test stops here instead.
        ASSERT_EQ(stack->count(), steps + 1) << c.name << ": one undo step";
        DocumentEditsTest::expectLastStepUndoesExactly(stack, before, [&] { return json(); });
        // The check leaves the step undone; redoing it gives the next case the document it
        // expects.
        stack->redo();
    }
    // A creation selects what it made.
    controller->createClass("", "p", "fresh", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS);
    // The new class also has to be selected, which needs a visible row in p.
    EXPECT_EQ(controller->currentPackageOrClass(), element("p::fresh"));
    EXPECT_EQ(selected(), names({"p::fresh"}));
    // Renaming to the current name (after cleaning) does nothing; duplicating the root neither.
    const int steps = stack->count();
    // The element's own name must not count as taken, or this would end in a new suffix and a
    // needless undo step.
    controller->updatePackageOrClassName(element("p::motor_2"), "motor_2");
    controller->duplicatePackageOrClass(library->rootPackage());
    EXPECT_EQ(stack->count(), steps);
}

TEST_F(ClassesFixture, DeletionRefusalsListTheirReasons)
{
    Class* plugged = systemClass("p::plugged");
    systemClass("p::free");
    systemClass("q::other");
    // Set before the controller exists; it marks the class as one that can't be deleted.
    plugged->setimmutable(true);
    make();
    // Three signals for three kinds of refusal. For a class or a package the reason is argument 1,
    // while a refused selection carries it as argument 0.
    QSignalSpy classRefused(controller.get(), &Classes::canNotDeleteClass);
    QSignalSpy packageRefused(controller.get(), &Classes::canNotDeletePackage);
    QSignalSpy selectionRefused(controller.get(), &Classes::canNotDeleteSelection);
    const QJsonObject before = json();

    controller->deletePackageOrClass(plugged);
    ASSERT_EQ(classRefused.count(), 1);
    EXPECT_EQ(classRefused.last().at(1).toString(), QStringLiteral("It is a non-deletable class provided by a plugin"));
    controller->deletePackageOrClass(library->rootPackage());
    ASSERT_EQ(packageRefused.count(), 1);
    EXPECT_EQ(packageRefused.last().at(1).toString(), QStringLiteral("The root package can not be deleted"));
    // One non-deletable class inside is enough to refuse the whole package, p::free included.
    controller->deletePackageOrClass(element("p"));
    EXPECT_EQ(packageRefused.last().at(1).toString(),
              QStringLiteral("It contains non-deletable classes provided by plugins"));

    // A selection: one top-most row speaks as a single deletion; two list each reason once.
    controller->expandPackageAndParentPackages("p");
    // Selecting needs rows, so both packages are expanded first.
    controller->expandPackageAndParentPackages("q");
    controller->selectClassesListItem(row("p::plugged"));
    controller->deleteSelectedClassesListItem();
    EXPECT_EQ(classRefused.count(), 2);
    // The selection now mixes a class that can't go with q::other, which could. The refusal covers
    // both, so a selection is never deleted in part.
    controller->multipleControlSelectClassesListItem(row("q::other"));
    controller->deleteSelectedClassesListItem();
    ASSERT_EQ(selectionRefused.count(), 1);
    EXPECT_EQ(selectionRefused.last().at(0).toString(),
              QStringLiteral("It contains non-deletable classes provided by plugins"));
    EXPECT_EQ(json(), before) << "nothing deleted";
    EXPECT_EQ(stack->count(), 0);

    // An allowed selection goes in one step; its undo brings everything back.
    controller->selectClassesListItem(row("p::free"));
    controller->multipleControlSelectClassesListItem(row("q"));
    // q::other would already go with q. It must not be deleted a second time, nor add a step of
    // its own.
    controller->multipleControlSelectClassesListItem(row("q::other")); // inside a selected package
    controller->deleteSelectedClassesListItem();
    EXPECT_FALSE(element("p::free"));
    EXPECT_FALSE(element("q"));
    // Absolute count: none of the refusals above pushed anything.
    ASSERT_EQ(stack->count(), 1);
    DocumentEditsTest::expectLastStepUndoesExactly(stack, before, [&] { return json(); });
}

TEST_F(ClassesFixture, MovesRefuseClashesAndRunningItemsAndNeverHalfMove)
{
    systemClass("a::x");
    systemClass("b::x");
    // b holds both x and x_1, so an x moved there with a new name has to become x_2.
    systemClass("b::x_1");
    systemClass("a::y");
    systemClass("c::z");
    package("d");
    make();
    QSignalSpy existing(controller.get(), &Classes::canNotMovePackageOrClassBecauseExisting);
    QSignalSpy existingMany(controller.get(), &Classes::canNotMovePackagesOrClassesBecauseExisting);
    QSignalSpy running(controller.get(), &Classes::canNotMovePackageOrClassBecauseRunning);
    const QJsonObject before = json();

    // Single moves.
    controller->movePackageOrClassToPackage(element("a::x"), "a");
    EXPECT_EQ(existing.count() + running.count() + stack->count(), 0) << "already there";
    controller->movePackageOrClassToPackage(element("a::x"), "b");
    ASSERT_EQ(existing.count(), 1);
    // The refusal carries the target's path.
    EXPECT_EQ(existing.last().at(0).toString(), QStringLiteral("b"));
    controller->movePackageOrClassToPackageAndRenameNew(element("a::x"), "b");
    EXPECT_TRUE(element("b::x_2"));
    ASSERT_EQ(stack->count(), 1) << "move and rename is one step";
    // Undoing has to revert the move and the new name together; a::x is back in place for the
    // cases that follow.
    DocumentEditsTest::expectLastStepUndoesExactly(stack, before, [&] { return json(); });
    stack->clear();

    // Running instances refuse a move, whatever the target holds.
    element("c")->incrementRunningClassInstances();
    element("c::z")->incrementRunningClassInstances();
    // The target d is empty, so no name clash can be behind this refusal.
    controller->movePackageOrClassToPackage(element("c"), "d");
    EXPECT_EQ(running.count(), 1);
    EXPECT_EQ(json(), before);

    // A selection move: two items of one name, or an item now running, move nothing.
    controller->expandPackageAndParentPackages("a");
    controller->expandPackageAndParentPackages("b");
    controller->expandPackageAndParentPackages("c");
    // Neither name is taken in d, but a::x and b::x would both become d::x. The clash lies within
    // the selection itself and has to be found before the first element moves.
    controller->selectClassesListItem(row("a::x"));
    controller->multipleControlSelectClassesListItem(row("b::x"));
    controller->moveSelectedClassesListItem("d");
    EXPECT_EQ(existingMany.count(), 1);
    EXPECT_EQ(json(), before) << "nothing half-moved";
    // a::y could move and c::z is running. Since the whole selection is checked first, a::y stays
    // as well.
    controller->selectClassesListItem(row("a::y"));
    controller->multipleControlSelectClassesListItem(row("c::z"));
    controller->moveSelectedClassesListItem("d");
    EXPECT_EQ(running.count(), 2);
    EXPECT_EQ(json(), before);
    // A name taken in the target names the clashing item.
    controller->selectClassesListItem(row("a::x"));
    // a::x clashes with b::x while a::y would fit, so the signal has to name a::x as the cause.
    controller->multipleControlSelectClassesListItem(row("a::y"));
    controller->moveSelectedClassesListItem("b");
    ASSERT_EQ(existingMany.count(), 2);
    EXPECT_EQ(existingMany.last().at(0).value<PackageOrClass*>(), element("a::x"));
    EXPECT_EQ(json(), before);
    EXPECT_EQ(stack->count(), 0);

    // An accepted selection moves in one step, stays selected and is shown.
    QSignalSpy scroll(controller.get(), &Classes::ensureCurrentListIndexVisibilityAndFocus);
    // Different names and an empty target, although the elements come from two packages: d::x and
    // d::x_1 fit side by side.
    controller->selectClassesListItem(row("a::x"));
    controller->multipleControlSelectClassesListItem(row("b::x_1"));
    controller->moveSelectedClassesListItem("d");
    EXPECT_TRUE(element("d::x") && element("d::x_1"));
    // The paths changed with the move, so the selection has to be carried over to the rows at the
    // new place.
    EXPECT_EQ(selected(), names({"d::x", "d::x_1"}));
    EXPECT_EQ(scroll.last().at(0).toLongLong(), controller->currentList()->indexOf(row("d::x")));
    ASSERT_EQ(stack->count(), 1);
    DocumentEditsTest::expectLastStepUndoesExactly(stack, before, [&] { return json(); });

    // A package never goes below itself.
    stack->clear();
    // This move is allowed and gives the single step counted below; the next one, d::a into
    // itself, must add nothing.
    controller->movePackageOrClassToPackage(element("a"), "d");
    controller->movePackageOrClassToPackage(element("d::a"), "d::a");
    EXPECT_EQ(stack->count(), 1);
}

TEST_F(ClassesFixture, ClassContentEditsNameAndRememberTypes)
{
    Class* c = systemClass("p::C");
    make();
    // Hides the file's own names() in this test. It gives "name:type number", where 2 is what
    // DOUBLE prints as, so the table can check order, name and type in one comparison.
    auto names = [](const QList<IO*>& ios) {
        QStringList out;
        for (IO* io : ios)
            out.append(QStringLiteral("%1:%2").arg(io->name(), QString::number(int(io->valueType()))));
        return out;
    };
    // Edits and checks fetch inputs and services from c when they run. Undo and redo come between
    // the cases, so the table keeps no pointers to content made earlier.
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::function<bool()> check;
    };
    // The inputs over the cases: new_input; then new_input_1, new_input; renaming the last to a
    // taken name gives new_input_1, new_input_2; emptying the first gives new_input, new_input_2.
    // The move clamps 10 and -3 into the list and brings new_input_2 to the front, and its
    // duplicate becomes new_input_3. Names have to be free among IOs of one kind, so an output may
    // be called new_input too.
    const std::vector<Case> cases = {
        {"first input", [&] { controller->createIO(c, IOType::INPUT); }, [&] { return names(c->getInputs()) == QStringList{"new_input:5"}; }},
        {"second input at -1 goes first", [&] { controller->createIO(c, IOType::INPUT, -1); }, [&] { return names(c->getInputs()).first() == "new_input_1:5"; }},
        {"attribute type remembered", [&] { controller->createIO(c, IOType::ATTRIBUTE); controller->updateIOValueType(c, c->getAttributes().first(), IOValueType::DOUBLE); }, [&] { return names(c->getAttributes()) == QStringList{"new_attribute:2"}; }},
        {"next attribute takes it", [&] { controller->createIO(c, IOType::ATTRIBUTE, 1); }, [&] { return names(c->getAttributes()).last() == "new_attribute_1:2"; }},
        {"an output keeps its own type", [&] { controller->createIO(c, IOType::OUTPUT); }, [&] { return names(c->getOutputs()) == QStringList{"new_output:5"}; }},
        {"an output may share an input's name", [&] { controller->updateIOName(c, c->getOutputs().first(), "new_input"); }, [&] { return c->getOutputs().first()->name() == "new_input"; }},
        {"two inputs may not", [&] { controller->updateIOName(c, c->getInputs().last(), "new_input_1"); }, [&] { return names(c->getInputs()) == QStringList{"new_input_1:5", "new_input_2:5"}; }},
        {"empty name becomes the default made free", [&] { controller->updateIOName(c, c->getInputs().first(), ""); }, [&] { return c->getInputs().first()->name() == "new_input"; }},
        {"move clamps its indexes", [&] { controller->moveIO(c, c->getInputs().last(), 10, -3); }, [&] { return c->getInputs().first()->name() == "new_input_2"; }},
        {"duplicate takes the next suffix", [&] { controller->duplicateIO(c, c->getInputs().first()); }, [&] { return c->getIO(IOType::INPUT, "new_input_3") != nullptr; }},
        {"delete", [&] { controller->deleteIO(c, c->getInputs().last()); }, [&] { return c->getInputs().size() == 2; }},
        {"service", [&] { controller->createService(c); }, [&] { return c->getService("new_service"); }},
        {"service duplicate", [&] { controller->duplicateService(c, c->getService("new_service")); }, [&] { return c->getService("new_service_1"); }},
        {"service rename", [&] { controller->updateServiceName(c, c->getService("new_service_1"), "ping"); }, [&] { return c->getService("ping"); }},
        {"reply", [&] { controller->createReply(c, c->getService("ping")); }, [&] { return c->getService("ping")->getReply("new_reply"); }},
        {"argument type remembered", [&] { controller->createServiceArgument(c, c->getService("ping")); controller->updateServiceArgumentValueType(c, c->getService("ping"), c->getService("ping")->argumentsList().first(), IOValueType::INTEGER); }, [&] { return c->getService("ping")->getArgument("new_service_argument")->valueType() == IOValueType::INTEGER; }},
        {"reply argument takes it", [&] { controller->createReplyArgument(c, c->getService("ping"), c->getService("ping")->getReply("new_reply")); }, [&] { return c->getService("ping")->getReply("new_reply")->getArgument("new_reply_argument")->valueType() == IOValueType::INTEGER; }},
        {"reply argument type is not remembered", [&] { Reply* r = c->getService("ping")->getReply("new_reply"); controller->updateReplyArgumentValueType(c, c->getService("ping"), r, r->argumentsList().first(), IOValueType::STRING); controller->createServiceArgument(c, c->getService("ping"), 1); }, [&] { return c->getService("ping")->getArgument("new_service_argument_1")->valueType() == IOValueType::INTEGER; }},
        {"service move", [&] { controller->moveService(c, 1, 0); }, [&] { return c->getServices().first()->name() == "ping"; }},
        {"delete service", [&] { controller->deleteService(c, c->getService("new_service")); }, [&] { return c->getServices().size() == 1; }},
    };
    // The types carry over between cases as well: an attribute set to DOUBLE shapes the next
    // attribute but not an output. A service argument set to INTEGER shapes later service and
    // reply arguments, while a reply argument set to STRING changes nothing for the next service
    // argument.
    for (const Case& edit : cases) {
        const QJsonObject before = json();
        edit.edit();
        EXPECT_TRUE(edit.check()) << edit.name;
        // Every edit of the table is undone exactly by as many steps as it made.
        QJsonObject after = json();
        int steps = 0;
        // Counts the steps by undoing until the snapshot matches; canUndo() ends the loop if it
        // never does.
        while (stack->canUndo() && json() != before) {
            stack->undo();
            ++steps;
        }
        EXPECT_EQ(json(), before) << edit.name;
        // Two is the limit because some cases make an item and then change its type, which are two
        // edits.
        EXPECT_LE(steps, 2) << edit.name;
        // Brings the edit back for the cases that build on it, and checks redo on the way.
        for (int i = 0; i < steps; ++i)
            stack->redo();
        EXPECT_EQ(json(), after) << edit.name;
        // Keeps the next case's undo loop from running on into the steps of this one.
        stack->clear();
    }
    // Edits that change nothing push nothing.
    controller->moveService(c, 0, 0);
    controller->updateIOName(c, c->getInputs().first(), c->getInputs().first()->name());
    controller->updateIOValueType(c, c->getInputs().first(), c->getInputs().first()->valueType());
    // The class has a single output, so target index 1 is clamped back to 0 and the move changes
    // nothing.
    controller->moveIO(c, c->getOutputs().first(), 0, 1);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(controller->generateValidServiceName(c, "ping"), QStringLiteral("ping_1"));
    // The third argument is the name the service has now; it does not count as taken, so a service
    // can keep its own name.
    EXPECT_EQ(controller->generateValidServiceName(c, "ping", "ping"), QStringLiteral("ping"));
    // True thanks to the case above that gave the output this name.
    EXPECT_TRUE(controller->isIONameAlreadyUsed(c, IOType::OUTPUT, "new_input"));
}

TEST_F(ClassesFixture, DragPayloadsAndDropTests)
{
    Class* x = systemClass("a::x");
    Class* y = systemClass("a::y");
    Class* plugged = systemClass("a::plugged");
    plugged->setimmutable(true);
    package("a::sub::deep");
    package("b");
    library->getPackageWithPath("ruvidevi")->setimmutable(true);
    make();
    // Expands a and a::sub, so the rows of a::x, a::sub and a::sub::deep exist for the selections
    // and drops below.
    controller->expandPackageAndParentPackages("a::sub");
    ClassesDragNDropItem drag;
    drag.setcontroller(controller.get());
    // Turns a drag into sorted "format=data" strings. With selected true the drag stands for the
    // whole selection, otherwise for the source alone.
    auto payload = [&](QObject* source, bool selected) {
        drag.setsource(source);
        drag.setdraggedSourceSelected(selected);
        // The caller owns the returned data. It may be null when there is nothing to drag, which
        // gives an empty list here.
        std::unique_ptr<QMimeData> mime(drag._getDragMimeData());
        QStringList out;
        if (!mime)
            return out;
        for (const QString& format : mime->formats())
            out.append(format + "=" + QString::fromUtf8(mime->data(format)));
        out.sort();
        return out;
    };
    // From here on library means this MIME type and hides the fixture's member, so use of the
    // document's library has to come before this line.
    const QString library = DragNDropUtils::LIBRARY_CLASS_MIMETYPE;
    const QString one = DragNDropUtils::SYSTEMVIEW_INSTANCE_MIMETYPE;
    const QString many = DragNDropUtils::SYSTEMVIEW_INSTANCES_MIMETYPE;
    // A class offers two formats: one for moving it within the library, one for placing an
    // instance of it. Comparing literal JSON works because QJsonObject writes its keys in sorted
    // order.
    EXPECT_EQ(payload(x, false),
              QStringList({library + "=[{\"isPackage\":false,\"uuid\":\"" + x->uuid() + "\"}]",
                           one + "={\"class\":\"" + x->uuid() + "\"}"}));
    // A package has no instance, so the library format stands alone.
    EXPECT_EQ(payload(element("b"), false),
              QStringList({library + "=[{\"isPackage\":true,\"uuid\":\"" + element("b")->uuid() + "\"}]"}));
    controller->selectClassesListItem(row("a::x"));
    controller->multipleControlSelectClassesListItem(row("a::y"));
    const QStringList two = payload(x, true);
    // ASSERT, because the following lines read index 1, where the sorted list holds the instances
    // format.
    ASSERT_EQ(two.size(), 2);
    EXPECT_TRUE(two.at(1).startsWith(many + "=[{\"class\":")) << two.at(1).toStdString();
    EXPECT_TRUE(two.at(1).contains(x->uuid()) && two.at(1).contains(y->uuid()));
    // The selection is now x, y and the package a::sub. One package in it is enough to drop the
    // instances format for the whole drag.
    controller->multipleControlSelectClassesListItem(row("a::sub"));
    EXPECT_EQ(payload(x, true).size(), 1) << "a package drags no instance";
    controller->selectClassesListItem(row("a::sub"));
    controller->multipleControlSelectClassesListItem(row("a::sub::deep"));
    // a::sub::deep travels inside a::sub, so listing it too would move it twice.
    EXPECT_EQ(payload(element("a::sub"), true).first().count("uuid"), 1) << "the selected ancestor alone";
    ClassesDragNDropItem bare;
    // Without controller and source there is nothing to describe.
    EXPECT_EQ(bare._getDragMimeData(), nullptr);

    // Drop tests.
    EXPECT_FALSE(controller->canHandleDragNDropFormats({}));
    EXPECT_FALSE(controller->canHandleDragNDropFormats({one, QStringLiteral("text/plain")}));
    EXPECT_TRUE(controller->canHandleDragNDropFormats({one, library}));
    controller->expandPackageAndParentPackages("ruvidevi");
    struct Drop {
        const char* target;
        const char* dragged;
        bool accepted;
    };
    // A class as target stands for its package, so a::x on a::y means a, where a::x already is. A
    // package goes neither into itself nor below itself, which rules out a on a::sub and on
    // a::sub::deep. Moving further down is fine: a::x on a::sub::deep is accepted.
    const Drop drops[] = {
        {"a", "a::x", false},           {"a::y", "a::x", false},      {"b", "a::x", true},
        {"a::sub", "a", false},         {"a::sub::deep", "a", false}, {"a::sub", "a::sub::deep", false},
        {"ruvidevi", "a::x", false},    {"b", "a::plugged", false},   {"a::sub::deep", "a::x", true},
    };
    for (const Drop& d : drops)
        EXPECT_EQ(controller->canHandleDragNDropPackageOrClass(row(d.target), element(d.dragged)), d.accepted)
            << d.dragged << " on " << d.target;
    // The root takes a::sub, which would leave a, but not a, which is already at the top.
    EXPECT_TRUE(controller->canHandleDragNDropPackageOrClass(controller->getRootClassesListItem(), element("a::sub")));
    EXPECT_FALSE(controller->canHandleDragNDropPackageOrClass(controller->getRootClassesListItem(), element("a")));
    // A drop on a class highlights its package.
    controller->updateClassesListItemHighlightForDrag(row("a::y"), true);
    EXPECT_TRUE(row("a")->highlightForDrag());
    controller->updateClassesListItemHighlightForDrag(row("a::y"), false);
    EXPECT_FALSE(row("a")->highlightForDrag());
}

TEST_F(ClassesFixture, DocumentModelOfAPage)
{
    Class* c = systemClass("p::C");
    handler->createIO(c, IOType::INPUT, "in", IOValueType::INTEGER, 0);
    ClassDocument page;
    // One shared list for the three signals, since separate spies could count them but not tell
    // their order across signals.
    QStringList emitted;
    QObject::connect(&page, &ClassDocument::aboutToLoad, [&] { emitted.append("aboutToLoad"); });
    QObject::connect(&page, &ClassDocument::isReadyChanged, [&] { emitted.append("isReadyChanged"); });
    QObject::connect(&page, &ClassDocument::packageOrClassChanged, [&] { emitted.append("packageOrClassChanged"); });
    page.setpackageOrClass(c);
    // Views can rely on this order: a warning before the change, and packageOrClassChanged last.
    EXPECT_EQ(emitted, names({"aboutToLoad", "isReadyChanged", "packageOrClassChanged"}));
    emitted.clear();
    page.setpackageOrClass(c);
    EXPECT_TRUE(emitted.isEmpty()) << "the same element emits nothing";
    ASSERT_FALSE(page.sections().isEmpty());
    EXPECT_EQ(page.getSection(QString()), nullptr);
    EXPECT_EQ(page.getSection(QStringLiteral("DESCRIPTION")), nullptr);
    // Section names are matched by exact case, so the upper-case form above finds nothing.
    DocumentSection* description = page.getSection(QStringLiteral("description"));
    ASSERT_TRUE(description);
    QSignalSpy scroll(&page, &ClassDocument::autoScrollToIndex);
    page.autoScrollToSection(description);
    ASSERT_EQ(scroll.count(), 1);
    // The description has no blocks, so there is none to scroll to, and index 0 is its header at
    // the top of the page.
    EXPECT_EQ(scroll.last().at(0).toLongLong(), 0) << "an empty section scrolls to its header";
    // Deleting the shown class leaves the page empty.
    handler->deleteClass(c);
    EXPECT_EQ(page.packageOrClass(), nullptr);
    EXPECT_TRUE(page.sectionsBlocks()->sourceModels().isEmpty());
    EXPECT_TRUE(page.sections().isEmpty());
}

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include "quickitems/classcontaineritems.h"

namespace {

// The containers of this program (not those of the plug-in file) under a module of the test's own.
void registerContainerTypes()
{
    // Type registration lasts for the whole process, so a repeated run of the test must not do it
    // twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The QML texts in the test import this module by name and version 1.0, so both have to be
    // changed together.
    const char* uri = "ClassesContainersTest";
    qmlRegisterType<PackageOrClassViewContainer>(uri, 1, 0, "PackageOrClassViewContainer");
    qmlRegisterType<ClassBlockContainer>(uri, 1, 0, "ClassBlockContainer");
    qmlRegisterType<ClassBlockRootItem>(uri, 1, 0, "ClassBlockRootItem");
    qmlRegisterType<ClassViewRootItem>(uri, 1, 0, "ClassViewRootItem");
}

} // namespace

TEST(ClassContainers, ItemsFromUrlsWithTheirContext)
{
    // Has to come before the first component is loaded, or the import in the QML text fails.
    registerContainerTypes();
    // Declared before the engine and the objects, so the directory is removed after they are
    // destroyed.
    QTemporaryDir dir;
    // The file is closed, and so fully written, when the lambda returns; the URL can be loaded
    // right away.
    auto write = [&](const char* name, const QByteArray& qml) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(qml);
        return QUrl::fromLocalFile(file.fileName());
    };
    const QUrl block = write("Block.qml", "import QtQuick\nimport ClassesContainersTest 1.0\nClassBlockRootItem { implicitWidth: 40; implicitHeight: 30 }\n");
    const QUrl plain = write("Plain.qml", "import QtQuick\nItem { implicitHeight: 12 }\n");
    // Valid QML whose root is not a visual item, in contrast to the next file, which does not
    // parse at all.
    const QUrl notItem = write("NotItem.qml", "import QtQuick\nQtObject {}\n");
    const QUrl broken = write("Broken.qml", "import QtQuick\nItem { width: }\n");
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The URL only gives the component a base address; no main.qml is written. visibleY starts at
    // -5 to show that values set from QML are limited too.
    component.setData("import QtQuick\nimport ClassesContainersTest 1.0\nClassBlockContainer { source: \"" + block.toString().toUtf8()
                          + "\"; visibleY: -5 }\n",
                      QUrl::fromLocalFile(dir.filePath("main.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* container = qobject_cast<ClassBlockContainer*>(object.get());
    ASSERT_TRUE(container);
    // Created at completion, sized from the item, context pushed.
    auto* root = qobject_cast<ClassBlockRootItem*>(container->item());
    ASSERT_TRUE(root);
    // Taken over from the item's implicitHeight of 30.
    EXPECT_EQ(container->implicitHeight(), 30);
    EXPECT_EQ(container->visibleY(), 0.0) << "never below 0";
    QSignalSpy visible(container, &ClassBlockContainer::visibleYChanged);
    container->setvisibleY(100);
    // Differs from 100 by about one part in 10^15, which counts as unchanged, so rounding noise
    // while scrolling causes no further signal.
    container->setvisibleY(100.0000000000001);
    EXPECT_EQ(visible.count(), 1);
    EXPECT_EQ(root->visibleY(), 100.0);
    {
        DocumentSectionEmptyBlock shown;
        container->setblock(&shown);
        EXPECT_EQ(root->block(), &shown);
    }
    EXPECT_EQ(container->block(), nullptr) << "a deleted block reads null";
    EXPECT_EQ(root->block(), nullptr);
    QSignalSpy expanded(root, &ClassBlockRootItem::isExpandedChanged);
    // The request starts at the item, the container changes its state, and the new state comes
    // back to the item: one signal and no loop.
    Q_EMIT root->expand();
    EXPECT_TRUE(container->isExpanded());
    EXPECT_EQ(expanded.count(), 1);
    QSignalSpy focus(root, &ClassBlockRootItem::focusOnAdd);
    container->focusBlockOnAdd();
    EXPECT_EQ(focus.count(), 1);

    // The same URL again does nothing; another one replaces the item.
    QSignalSpy source(container, &BasePackageOrClassContainer::sourceChanged);
    QSignalSpy item(container, &BasePackageOrClassContainer::itemChanged);
    // Neither signal may come, since reloading would throw away the item and its state.
    container->setsource(block);
    EXPECT_EQ(source.count() + item.count(), 0);
    // An empty warning means that none is checked, not that none may appear.
    struct Case {
        const char* name;
        QUrl url;
        bool hasItem;
        QString warning;
    };
    // (The warnings name the file unquoted, one blank between the words.)
    const Case cases[] = {
        {"a plain item shows without context", plain, true,
         "the root QML item of " + plain.toString() + " is not a ClassBlockRootItem"},
        {"a root that is no item leaves it empty", notItem, false, {}},
        {"a syntax error leaves it empty", broken, false, "warning: errors in QML file " + broken.toString()},
        {"an empty URL leaves it empty", QUrl(), false, {}},
    };
    for (const Case& c : cases) {
        // The message handler is a plain function pointer, so its lambda can't capture; a static
        // list can be used without that. Being static it keeps its content, hence the clear().
        static QStringList warnings;
        warnings.clear();
        QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings.append(message); });
        container->setsource(c.url);
        // Put back before the checks, so the catching handler covers the load alone.
        qInstallMessageHandler(previous);
        EXPECT_EQ(container->item() != nullptr, c.hasItem) << c.name;
        if (!c.warning.isEmpty()) {
            EXPECT_TRUE(warnings.join('\n').contains(c.warning)) << c.name << ": " << warnings.join('\n').toStdString();
        }
        if (!c.hasItem) {
            // The height of the previous item must not linger, or an empty container would still
            // take up space.
            EXPECT_EQ(container->implicitHeight(), 0) << c.name;
        }
    }
    // The last case left the container empty, so the call has no item to reach and has to do
    // nothing.
    container->focusBlockOnAdd(); // without item: nothing

    // A page container given a plain item says so in the same words.
    QQmlComponent page(&engine);
    page.setData("import QtQuick\nimport ClassesContainersTest 1.0\nPackageOrClassViewContainer { }\n",
                 QUrl::fromLocalFile(dir.filePath("page.qml")));
    std::unique_ptr<QObject> pageObject(page.create());
    auto* pageContainer = qobject_cast<PackageOrClassViewContainer*>(pageObject.get());
    // qobject_cast passes null through, so this one check covers a failed creation and a wrong
    // type.
    ASSERT_TRUE(pageContainer) << page.errorString().toStdString();
    static QStringList pageWarnings;
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { pageWarnings.append(message); });
    // The message names the base type a page's root has to derive from, where the block container
    // above names ClassBlockRootItem.
    pageContainer->setsource(plain);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(pageWarnings.join('\n').contains("the root QML item of " + plain.toString()
                                                 + " is not a BasePackageOrClassViewRootItem"))
        << pageWarnings.join('\n').toStdString();
    // Runs deletions still pending, such as those of replaced items, while the engine and the
    // containers are alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
