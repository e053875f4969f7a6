// The QML search, sort and filter proxies of the kit.
#include <QSignalSpy>
#include <QStringListModel>
#include <gtest/gtest.h>

#include "ZkQuickTestSupport.h"
#include "base/ZkCustomItemListModel.h"
#include "library/qmlsearchsortfilterproxymodel.h"
#include "ui/misc/qmlsortfiltermodels.h"

namespace {

// Compares the visible rows of searching, sorting and filtering proxies with expected lists, so
// that content and order are checked together. This helper reads a proxy from top to bottom: the
// display text, or a named property of the object behind the row, with "(null)" where there is no
// object. The pattern tables reuse a proxy from row to row, and therefore set both the token
// option and the pattern each time. Proxies over objects are expected to sort; those over strings
// keep the source order.
QStringList rows(const QAbstractItemModel& proxy, const char* property = nullptr)
{
    QStringList result;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        const QModelIndex index = proxy.index(row, 0);
        if (property == nullptr) {
            result.append(index.data(Qt::DisplayRole).toString());
        } else {
            QObject* item = index.data(AbstractZkCustomItemListModel::QtObjectRole()).value<QObject*>();
            result.append(item ? item->property(property).toString() : QStringLiteral("(null)"));
        }
    }
    return result;
}

// Owns its objects: they have no parent, and the destructor deletes them through the list. Declare
// it before the proxy that reads it, so that the proxy is destroyed first.
struct NamedItems
{
    explicit NamedItems(const QStringList& names)
    {
        for (const QString& name : names) {
            auto* item = new QObject;
            // QObject declares no "name", so this makes a dynamic property, which the proxy has to
            // look up by its name at run time.
            item->setProperty("name", name);
            list.appendRow(item);
        }
    }
    ~NamedItems() { list.deleteAllItems(); }
    ZkCustomItemListModel<QObject> list;
};

} // namespace

TEST(QmlSortFilter, SearchesTheNamedPropertyAsTyped)
{
    NamedItems items({"Material Tokens", "Élan", "ÉLÉGANT", "a.b", "axb", "(x", "zeta", "a|b", "[x]", "alpha"});
    QmlSortFilter proxy;
    proxy.setSourceModel(&items.list);
    EXPECT_EQ(proxy.count(), 0); // no property, no row
    QSignalSpy propertyChanged(&proxy, &QmlSortFilter::propertyChanged);
    proxy.setproperty(" name ");
    proxy.setproperty("name");
    EXPECT_EQ(proxy.property(), "name");
    // " name " is trimmed on the way in, so setting "name" afterwards is no change and emits
    // nothing.
    EXPECT_EQ(propertyChanged.size(), 1);
    // The order ignores case and follows character codes: "|" comes after "x", so "a|b" follows
    // "axb", "Material Tokens" stands before "zeta", and É comes after z.
    EXPECT_EQ(rows(proxy, "name"), QStringList({"(x", "[x]", "a.b", "alpha", "axb", "a|b", "Material Tokens", "zeta", "Élan", "ÉLÉGANT"}));

    const struct
    {
        // Matching ignores case and accents: "e" finds "ÉLÉGANT", which has no plain E. As an
        // expression "a|b" means a or b and leaves out only "(x" and "[x]", "a*" also matches the
        // empty text and keeps all ten, and "[" is no valid expression and finds nothing.
        const char* pattern;
        // With true, the pattern is cut at blanks and each piece must occur, in whatever order:
        // "to" and "ma" are both in "Material Tokens". With false, the words are looked for as one
        // text, and no name contains that.
        bool splitInTokens;
        QStringList expected;
    } cases[] = {
        {"e", false, {"Material Tokens", "zeta", "Élan", "ÉLÉGANT"}},
        {"  to   ma ", true, {"Material Tokens"}},
        {"  to   ma ", false, {}},
        {"tokens material", true, {"Material Tokens"}},
        // ".", "?", "(" and ")" as typed, every other character as in a regular expression.
        {"a.b", false, {"a.b"}},
        {"(x", false, {"(x"}},
        {"a|b", false, {"a.b", "alpha", "axb", "a|b", "Material Tokens", "zeta", "Élan", "ÉLÉGANT"}},
        {"[", false, {}},
        {"x]", false, {"[x]"}},
        {"a*", false, {"(x", "[x]", "a.b", "alpha", "axb", "a|b", "Material Tokens", "zeta", "Élan", "ÉLÉGANT"}},
        {"", false, {"(x", "[x]", "a.b", "alpha", "axb", "a|b", "Material Tokens", "zeta", "Élan", "ÉLÉGANT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        proxy.setsplitInTokens(c.splitInTokens);
        proxy.setsearchPattern(c.pattern);
        EXPECT_EQ(rows(proxy, "name"), c.expected);
        EXPECT_EQ(proxy.count(), c.expected.size());
    }

    // reset() clears a pattern; one without rules stays and only filters again (no new order).
    proxy.setsearchPattern("zeta");
    proxy.reset();
    EXPECT_EQ(proxy.searchPattern(), "");
    proxy.setsearchPattern("   ");
    // Created after the blank pattern is set, so only the reset() below can count.
    QSignalSpy layoutChanged(&proxy, &QAbstractItemModel::layoutChanged);
    proxy.reset();
    EXPECT_EQ(proxy.searchPattern(), "   ");
    EXPECT_EQ(proxy.count(), 10);
    EXPECT_EQ(layoutChanged.size(), 0);
}

TEST(QmlSortFilterQStringListModel, FiltersDisplayTextsInSourceOrder)
{
    QStringListModel strings({"Material Tokens", "Élan", "a.b", "axb", "a|b", "[x", "(x", "ÉLÉGANT"});
    QStringListModel numbers({"12", "3", "112", "21"});
    QmlSortFilterQStringListModel proxy;
    QmlSortFilterIntListModel intProxy;
    QSignalSpy countChanged(&proxy, &QmlSortFilterQStringListModel::countChanged);
    proxy.setSourceModel(&strings);
    // At least one, as the number of signals for a new source is left open; setting the same
    // source again must emit none.
    EXPECT_GE(countChanged.size(), 1);
    countChanged.clear();
    proxy.setSourceModel(&strings);
    EXPECT_EQ(countChanged.size(), 0);
    intProxy.setSourceModel(&numbers);

    const struct
    {
        // A pointer to the string proxy, so the table can also hold the integer one. That one
        // matches digits as text: "12" finds 12 and 112, and "1 2" also finds 21, which has both
        // digits, but not 3.
        QmlSortFilterQStringListModel* proxy;
        // "\\[" reaches the proxy as \[ and stands for a plain bracket. In "x [" the second piece
        // is no valid expression, and that empties the whole result although "x" alone would
        // match.
        const char* pattern;
        bool splitInTokens;
        QStringList expected;
    } cases[] = {
        {&proxy, "e", true, {"Material Tokens", "Élan", "ÉLÉGANT"}},
        {&proxy, "  to   ma ", true, {"Material Tokens"}},
        {&proxy, "  to   ma ", false, {}},
        // ".", "?", "(" and ")" stand for themselves, the other characters keep their meaning in a
        // regular expression, and a pattern that is no valid expression matches nothing.
        {&proxy, "a.b", true, {"a.b"}},
        {&proxy, "(x", true, {"(x"}},
        {&proxy, "a?", true, {}},
        {&proxy, "a|b", true, {"Material Tokens", "Élan", "a.b", "axb", "a|b", "ÉLÉGANT"}},
        {&proxy, "^a", true, {"a.b", "axb", "a|b"}},
        {&proxy, "\\[", true, {"[x"}},
        {&proxy, "[", true, {}},
        {&proxy, "x [", true, {}},
        {&proxy, "", true, {"Material Tokens", "Élan", "a.b", "axb", "a|b", "[x", "(x", "ÉLÉGANT"}},
        {&intProxy, "12", true, {"12", "112"}},
        {&intProxy, "1 2", true, {"12", "112", "21"}},
    };
    ZkLogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        c.proxy->setsplitInTokens(c.splitInTokens);
        c.proxy->setsearchPattern(c.pattern);
        EXPECT_EQ(rows(*c.proxy), c.expected);
        EXPECT_EQ(c.proxy->count(), c.expected.size());
    }
    // Qt logs this text when an invalid expression is used for matching. The rows "[" and "x ["
    // must be sorted out before that point.
    EXPECT_EQ(log.count("invalid QRegularExpression"), 0);

    // An edit that leaves the processed pattern as it was does not filter again.
    proxy.setsearchPattern("ab");
    QSignalSpy patternChanged(&proxy, &QmlSortFilterQStringListModel::searchPatternChanged);
    QSignalSpy layout(&proxy, &QAbstractItemModel::rowsRemoved);
    countChanged.clear();
    // The text differs by a blank, so the pattern signal fires, but its only token is still "ab"
    // and the count signal stays quiet.
    proxy.setsearchPattern("ab ");
    EXPECT_EQ(patternChanged.size(), 1);
    EXPECT_EQ(countChanged.size(), 0);
    EXPECT_TRUE(proxy.hasSearchPattern());

    // The source's rows are followed.
    proxy.setsearchPattern("");
    countChanged.clear();
    strings.insertRows(0, 1);
    EXPECT_EQ(countChanged.size(), 1);
    // Eight strings plus the inserted row, whose empty text passes an empty pattern.
    EXPECT_EQ(proxy.count(), 9);
}

TEST(QmlSortFilterSpeeds, SpeedsOnlySlowestFirst)
{
    ZkCustomItemListModel<QObject> list;
    QObject parent;
    QObject other;
    // The type is spelled out because the list mixes Speed* and QObject* and could not be deduced.
    for (QObject* item : std::initializer_list<QObject*>{new Speed(2.0, &parent), &other, new Speed(0.5, &parent),
                                                         new Speed(1.0, &parent)})
        list.appendRow(item);
    QmlSortFilterSpeeds proxy;
    proxy.setSourceModel(&list);
    // The plain QObject is dropped, and the speeds come in rising order although they were added
    // as 2, 0.5, 1.
    EXPECT_EQ(rows(proxy, "label"), QStringList({"x0.5", "x1.0", "x2.0"}));
    EXPECT_EQ(Speed(10).label(), "x10.0");
    // The objects belong to `parent` and to the stack, not to the list. Locals are destroyed in
    // reverse order, so both would be gone before `list`; emptying it here leaves it no dangling
    // pointers.
    list.clear();
}
