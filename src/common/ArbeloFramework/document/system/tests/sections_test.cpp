// Sections and blocks of a package's or class's page.
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "base/ZkConcatenateListsProxyModel.h"
#include "document/system/documentsection.h"
#include "document/system/io.h"
#include "librarymodel_test_support.h"

namespace {
// Blocks that the page shows, as the class names of their objects.
QStringList sectionsPageBlocks(DocumentSection* section)
{
    // The section adds its own block models to this proxy, which joins them into one list of rows
    // as the page would show them.
    ZkConcatenateListsProxyModel page;
    section->addBlocksToList(&page);
    QStringList blocks;
    for (int row = 0; row < page.rowCount(); ++row) {
        QObject* item = page.index(row, 0).data(AbstractZkCustomItemListModel::QtObjectRole()).value<QObject*>();
        // A row without an object becomes "null", so it shows up in a comparison instead of being
        // skipped.
        blocks.append(item ? QString::fromLatin1(item->metaObject()->className()) : QStringLiteral("null"));
    }
    return blocks;
}

// A CONSTANT property has no notify signal, which is the case PropertyWithoutNotifySignal needs.
// Being a QObject declared in a source file, the class needs the moc include at the end.
class NoNotify : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)

public:
    QString text() const { return QStringLiteral("fixed"); }
};
} // namespace

TEST(DocumentSections, DescriptionFollowsItsProperty)
{
    LibraryModelTest::ListClass owner;
    const QList<DocumentSection*> sections = owner.getSections();
    ASSERT_EQ(sections.size(), 1);
    auto* section = qobject_cast<DocumentSingleTextSection*>(sections.first());
    ASSERT_TRUE(section);
    EXPECT_EQ(section->name(), "description");
    EXPECT_EQ(section->title(), "Description");
    EXPECT_EQ(section->packageOrClass(), &owner);
    EXPECT_FALSE(section->displayCount());
    EXPECT_EQ(section->count(), 0);
    // The empty block is a row of the page even when there is text; in the checks below it stays
    // first and the text block comes after it.
    EXPECT_EQ(sectionsPageBlocks(section), QStringList({"DocumentSectionEmptyBlock"}));

    // Both handlers append to one list, so the test sees the order of the signals and not just
    // their number: isEmpty changes first, then count.
    QStringList order;
    QObject::connect(section, &DocumentSection::isEmptyChanged, [&] { order.append("isEmpty"); });
    QObject::connect(section, &DocumentSection::countChanged, [&] { order.append("count"); });
    owner.setdescription("<html>text</html>");
    EXPECT_EQ(section->count(), 1);
    EXPECT_EQ(order, QStringList({"isEmpty", "count"}));
    EXPECT_EQ(sectionsPageBlocks(section), QStringList({"DocumentSectionEmptyBlock", "DocumentSectionTextBlock"}));
    // Replacing one text by another changes neither the emptiness nor the count, so the list stays
    // at two entries.
    owner.setdescription("<html>other</html>");
    EXPECT_EQ(order.size(), 2);

    owner.setdescription("");
    EXPECT_EQ(section->count(), 0);
    EXPECT_TRUE(section->isEmpty());
    EXPECT_EQ(sectionsPageBlocks(section), QStringList({"DocumentSectionEmptyBlock"}));
    // The sections from getSections() are deleted by the caller.
    qDeleteAll(sections);
    // No event loop runs in the test, so objects waiting in deleteLater() are freed by hand here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DocumentSections, ForcedTextBlock)
{
    LibraryModelTest::ListClass owner;
    // The owner is passed twice: as the class the section belongs to and as the object whose
    // "description" property it follows.
    DocumentSingleTextSection section("description", &owner, &owner, "description");
    EXPECT_TRUE(section.forceBlockOnClick());
    // Shows the text block while the description is still empty, so the count goes from 0 to 1
    // without any text.
    section.forceBlock();
    EXPECT_EQ(section.count(), 1);
    // Created after the first forceBlock(), so that its signal is not counted.
    QSignalSpy counts(&section, &DocumentSection::countChanged);
    section.forceBlock(); // already shown
    EXPECT_EQ(counts.count(), 0);
    owner.setdescription("kept"); // non-empty text keeps the block, without a signal
    EXPECT_EQ(counts.count(), 0);
    // Emptying the text removes the block even though it was first shown by force.
    owner.setdescription("");
    EXPECT_EQ(section.count(), 0);
    section.forceBlock();
    owner.setversion("1"); // another property: nothing
    EXPECT_EQ(section.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DocumentSections, PropertyWithoutNotifySignal)
{
    LibraryModelTest::ListClass owner;
    NoNotify object;
    // Must exist before the section, because the warning is logged while the section is
    // constructed.
    LibraryModelTest::LogLines warnings(QtWarningMsg);
    DocumentSingleTextSection section("fixed", &owner, &object, "text");
    // The text "fixed" is not empty, so the block is there from the start.
    EXPECT_EQ(section.count(), 1); // the construction-time state stays
    ASSERT_EQ(warnings.lines().size(), 1);
    EXPECT_TRUE(warnings.lines().first().startsWith("Property \"text\" of object"));
    EXPECT_TRUE(warnings.lines().first().endsWith("does not have a notify signal: section will no be updated"));
}

TEST(DocumentSections, ListFollowsItsModel)
{
    LibraryModelTest::ListClass owner;
    // On the heap, so that the test can delete the model while the section still refers to it.
    auto* list = new ZkCustomItemListModel<IO>();
    QList<IO*> ios;
    for (const char* name : {"a", "b", "c"}) {
        ios.append(new IO(IOType::INPUT, name, IOValueType::INTEGER));
        list->appendRow(ios.last());
    }
    DocumentListSection section("inputs", &owner, list);
    EXPECT_EQ(section.count(), 3);
    EXPECT_TRUE(section.displayCount());
    // This section has no separate title and shows its name, whereas "description" above gave
    // "Description".
    EXPECT_EQ(section.title(), "inputs");
    EXPECT_EQ(sectionsPageBlocks(&section), QStringList({"DocumentSectionEmptyBlock", "IO", "IO", "IO"}));
    ios.append(new IO(IOType::INPUT, "d", IOValueType::BOOL));
    list->appendRow(ios.last());
    EXPECT_EQ(section.count(), 4);
    // The section must notice that its model is gone and drop to no rows, leaving just the empty
    // block on the page.
    delete list;
    EXPECT_EQ(section.count(), 0);
    EXPECT_TRUE(section.isEmpty());
    EXPECT_EQ(sectionsPageBlocks(&section), QStringList({"DocumentSectionEmptyBlock"}));
    // The test keeps its own pointers to the items and deletes them after the model, which does
    // not do so.
    qDeleteAll(ios);
}

TEST(DocumentSections, OwnerDestroyed)
{
    auto* owner = new LibraryModelTest::ListClass();
    DocumentSingleTextSection section("description", owner, owner, "description");
    QSignalSpy spy(&section, &DocumentSection::packageOrClassChanged);
    // The owner is both the class and the followed object. Its destruction clears both pointers
    // but signals packageOrClassChanged once.
    delete owner;
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(section.packageOrClass(), nullptr);
    EXPECT_EQ(section.object(), nullptr);
}

#include "sections_test.moc"
