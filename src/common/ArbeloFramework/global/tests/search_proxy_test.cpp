// Search filters: tokens, phrases, accents, patterns, and when the filter runs again.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "base/ZkCustomItemListModel.h"
#include "global/basesearchsortfilterproxymodel.h"

namespace {
// At namespace scope because a Qt message handler is a plain function pointer and can capture no
// local list.
QStringList g_messages;
void keepMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}

// CONSTANT promises that the name never changes, so it is set in the constructor and not
// afterwards.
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
    // Counts tested rows, not passes: a full pass over two items adds two.
    int filterRuns = 0;

protected:
    bool filterAccepts(QObject* item, int) const override
    {
        // The override is const, so the counter is reached through const_cast. This is valid
        // because the tests create their filters as non-const objects.
        ++const_cast<NameFilter*>(this)->filterRuns;
        return !hasSearchPattern() || _matchSearchPattern(item->objectName(), true);
    }
};
} // namespace

TEST(SearchFilter, TokensPhrasesAccentsAndPatterns)
{
    NameFilter filter;
    // Each case holds the pattern, whether it is split in tokens, the text and the expected
    // result. Split, "engine temp" needs both words in any order, so "Engine" alone fails.
    // Unsplit, it needs the whole phrase, which "TemperatureEngine" lacks.
    const std::tuple<QString, bool, QString, bool> cases[] = {
        {"engine temp", true, "TemperatureEngine", true},
        {"engine temp", true, "Engine", false},
        {"engine temp", false, "TemperatureEngine", false},
        {"engine temp", false, "the engine temp sensor", true},
        {"ete", true, "Été", true},
        {"été", true, "ETE", true},
        // ".", "?", "(" and ")" are taken as typed.
        {"a.b", true, "a.b", true},
        {"a.b", true, "axb", false},
        {"f(x)?", true, "f(x)?", true},
        {"f(x)?", true, "fx", false},
        // Every other character keeps its meaning in a regular expression.
        {"a*b", true, "xb", true},
        {"a+b", true, "a+b", false},
        {"a|b", true, "b", true},
        {"[a-c]z", true, "Bz", true},
        {"[a-c]z", true, "dz", false},
        {"^a \\d+", true, "a 12", true},
        {"^a \\d+", true, "xa 12", false},
        // A pattern that is no valid expression matches nothing, itself included.
        {"[abc", true, "[abc", false},
        {"   ", true, "anything", true},
    };
    // The patterns include the invalid "[abc", and setting or matching it must not make Qt log
    // anything. The list starts empty so that the check after the loop sees only messages from
    // these cases.
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessages);
    for (const auto& [pattern, tokens, text, match] : cases) {
        // One filter serves all cases, so both settings are assigned each time and nothing carries
        // over from the case before.
        filter.setsplitInTokens(tokens);
        filter.setsearchPattern(pattern);
        EXPECT_EQ(filter._matchSearchPattern(text, true), match) << pattern.toStdString() << " ~ " << text.toStdString();
    }
    // The EXPECT checks in the loop do not leave the test when they fail, so the earlier handler
    // is put back in that case too.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
    // A pattern of spaces holds no token and counts as no pattern, which is why it accepts any
    // text above.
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
    // The trailing space changes the stored string, so the signal is emitted a second time. The
    // tokens stay the same, so no row is tested again and filterRuns keeps its value.
    filter.setsearchPattern("alp ");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(filter.filterRuns, runs);
    filter.setsearchPattern("");
    EXPECT_EQ(filter.rowCount(), 2);
}

#include "search_proxy_test.moc"
