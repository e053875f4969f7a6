// Search filters: tokens, phrases, accents, escaping, and when the filter runs again.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "base/ZkCustomItemListModel.h"
#include "global/basesearchsortfilterproxymodel.h"

namespace {
class Named : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ objectName CONSTANT)
public:
    explicit Named(const QString& name) { setObjectName(name); }
};

// A filter that searches the item's name, as the editor's filters do.
class NameFilter : public BaseSearchSortFilterProxyModel
{
public:
    int filterRuns = 0;

protected:
    bool filterAccepts(QObject* item, int) const override
    {
        ++const_cast<NameFilter*>(this)->filterRuns;
        return !hasSearchPattern() || _matchSearchPattern(item->objectName(), true);
    }
};
} // namespace

TEST(SearchFilter, TokensPhrasesAccentsAndEscapes)
{
    NameFilter filter;
    const std::tuple<QString, bool, QString, bool> cases[] = {
        {"engine temp", true, "TemperatureEngine", true},
        {"engine temp", true, "Engine", false},
        {"engine temp", false, "TemperatureEngine", false},
        {"engine temp", false, "the engine temp sensor", true},
        {"ete", true, "Été", true},
        {"été", true, "ETE", true},
        {"a.b", true, "a.b", true},
        {"a.b", true, "axb", false},
        // The text is searched as typed: no character has a pattern meaning.
        {"a*b", true, "aaab", false},
        {"a*b", true, "xA*By", true},
        {"a|b", true, "a", false},
        {"f(x)?", true, "f(x)?", true},
        {"[abc", true, "[abc", true},
        {"[abc", true, "abc", false},
        {"^a$ \\d+", true, "x^A$ \\d+", true},
        {"^a$ \\d+", true, "a 12", false},
        {"   ", true, "anything", true},
    };
    for (const auto& [pattern, tokens, text, match] : cases) {
        filter.setsplitInTokens(tokens);
        filter.setsearchPattern(pattern);
        EXPECT_EQ(filter._matchSearchPattern(text, true), match) << pattern.toStdString() << " ~ " << text.toStdString();
    }
    filter.setsearchPattern("   ");
    EXPECT_FALSE(filter.hasSearchPattern());
}

TEST(SearchFilter, FilterRunsAgainOnlyWhenTheRulesChange)
{
    ZkCustomItemListModel<Named> model;
    Named a("alpha"), b("beta");
    model.appendObject(&a);
    model.appendObject(&b);
    NameFilter filter;
    filter.setSourceModel(&model);
    EXPECT_EQ(filter.rowCount(), 2);

    QSignalSpy changed(&filter, &BaseSearchSortFilterProxyModel::searchPatternChanged);
    filter.setsearchPattern("alp");
    EXPECT_EQ(filter.rowCount(), 1);
    filter.setsearchPattern("alp");
    EXPECT_EQ(changed.count(), 1);
    const int runs = filter.filterRuns;
    filter.setsearchPattern("alp ");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(filter.filterRuns, runs);
    filter.setsearchPattern("");
    EXPECT_EQ(filter.rowCount(), 2);
}

#include "search_proxy_test.moc"
