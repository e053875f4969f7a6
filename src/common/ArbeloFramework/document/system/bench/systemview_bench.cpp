// Benchmark of a system view's links: building a view of 1,000 instances (100 groups with border
// IOs holding 900 leaves) joined by 2,000 links, half of them crossing group borders; the link
// lookups the editor runs per instance, as plain loops (what the view does) and as parallel filters
// on Qt's global thread pool (what the view could do instead); deleting everything.
//
// Usage: arbeloframework_systemview_bench [repetitions]   (prints one line per measure, in ms)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentFilter>
#include <cstdio>

#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "global/arbeloutils.h"

namespace {
// A leaf with the two IOs the links need: each link goes from the output of one leaf to the input
// of another.
class BenchLeaf : public SystemViewBaseInstance
{
public:
    explicit BenchLeaf(const QString& uuid)
        : SystemViewBaseInstance(uuid)
        , input(new SystemViewIO(IOType::INPUT, "in", IOValueType::INTEGER, false, this))
        , output(new SystemViewIO(IOType::OUTPUT, "out", IOValueType::INTEGER, false, this))
    {
    }
    SystemViewBaseIO* getIO(SystemViewIOSubType::Value subType, const QString&, bool) const override
    {
        // The name is ignored because there is one IO per direction; other subtypes give null.
        return subType == SystemViewIOSubType::INPUT ? input : subType == SystemViewIOSubType::OUTPUT ? output : nullptr;
    }
    SystemViewIO* input;
    SystemViewIO* output;

protected:
    void _startResize(QQuickItem::TransformOrigin) override {}
    void _resize(QQuickItem::TransformOrigin, double, double, double, double) override {}
    void _finishResize(QQuickItem::TransformOrigin) override {}
    bool _fitToContent() override { return false; }
};

// A group with border IOs made on demand for each pair of IOs.
class BenchGroup : public SystemViewBaseGroupInstance
{
public:
    explicit BenchGroup(const QString& uuid)
        : SystemViewBaseGroupInstance(uuid)
    {
    }
    // Called here, while the object is still a BenchGroup, so that virtual calls made on the way
    // reach the overrides of this class; from the base destructor they no longer would.
    ~BenchGroup() override { _unsubscribeFromChildren(); }
    bool isRoot() const override { return false; }
    bool hasImplicitIOs() const override { return true; }
    // One shared address is enough, given the same direction as first: a border IO made for the
    // pair (x, y) is also returned for (x, z). The oldest match wins.
    SystemViewIO* getImplicitIO(SystemViewBaseIO* first, SystemViewBaseIO* second) const override
    {
        const QString a = ArbeloUtils::qobjectAddressToString(first);
        const QString b = ArbeloUtils::qobjectAddressToString(second);
        for (SystemViewIO* io : implicit) {
            if (io->isInput() == first->isInput() && (io->implicitTags().contains(a) || io->implicitTags().contains(b)))
                return io;
        }
        return nullptr;
    }
    // Makes a new IO on each call without looking for one that fits, so getImplicitIO has to be
    // asked first. Direction and value type come from first, which must not be null; the two tags
    // are what getImplicitIO searches.
    SystemViewIO* addImplicitIO(SystemViewBaseIO* first, SystemViewBaseIO* second) override
    {
        auto* io = new SystemViewIO(first->isInput() ? IOType::INPUT : IOType::OUTPUT, QString(),
                                    first->resolvedValueType(), true, this);
        io->setimplicitTags({ArbeloUtils::qobjectAddressToString(first), ArbeloUtils::qobjectAddressToString(second)});
        implicit.append(io);
        return io;
    }
    QList<SystemViewIO*> implicit;

protected:
    void _startResize(QQuickItem::TransformOrigin) override {}
    void _resize(QQuickItem::TransformOrigin, double, double, double, double) override {}
    void _finishResize(QQuickItem::TransformOrigin) override {}
    bool _fitToContent() override { return false; }
};

double elapsedMs(const QElapsedTimer& timer)
{
    // Dividing nanoseconds keeps the fractions of a millisecond that elapsed() would drop.
    return double(timer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // atoi gives 0 for text that is not a number, so "abc", 0 and -5 all run one round; no
    // argument runs three.
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    for (int round = 0; round < repetitions; ++round) {
        SystemView view(QStringLiteral("bench"), QStringLiteral("bench"));
        QList<BenchLeaf*> leaves;
        QElapsedTimer timer;
        timer.start();
        for (int g = 0; g < 100; ++g) {
            auto* group = new BenchGroup(QStringLiteral("g%1").arg(g));
            view.addInstance(group);
            for (int l = 0; l < 9; ++l) {
                auto* leaf = new BenchLeaf(QStringLiteral("l%1-%2").arg(g).arg(l));
                view.addInstance(leaf, group);
                // Appending group by group puts each leaf at index 9 * g + l, so i / 9 gives its
                // group in the loops below: leaf l3-4 is at 31, and 31 / 9 is 3.
                leaves.append(leaf);
            }
        }
        const double buildInstances = elapsedMs(timer);
        timer.restart();
        int created = 0;
        // 1,000 links inside groups (leaf i to leaf i+1 of the same group, and i to i+2), then
        // 1,000 links crossing two group borders (leaf of group g to leaf of group g+1).
        for (int i = 0; i < leaves.size() && created < 1000; ++i) {
            const int group = i / 9;
            // A group offers 8 links of step 1 and 7 of step 2. If all are accepted, 66 groups
            // give 990 and the next one supplies the last 10. Leaf 8 starts none, since 9 / 9 is
            // already group 1.
            for (int step : {1, 2}) {
                const int j = i + step;
                if (j < leaves.size() && j / 9 == group && created < 1000
                    && view.createLink(leaves[i], leaves[i]->output, leaves[j], leaves[j]->input))
                    ++created;
            }
        }
        for (int i = 0; i < leaves.size() && created < 2000; ++i) {
            // The cap is on the total, so links refused above can be made up here. Leaf 0 goes to
            // leaves 9 and 10; the modulo matters from leaf 890 on, where 890 + 10 becomes 0.
            for (int k : {9, 10}) {
                const int j = (i + k) % leaves.size();
                if (j / 9 != i / 9 && created < 2000
                    && view.createLink(leaves[i], leaves[i]->output, leaves[j], leaves[j]->input))
                    ++created;
            }
        }
        const double buildLinks = elapsedMs(timer);

        timer.restart();
        // Both sums are printed side by side, so the two ways can be compared by result as well as
        // by time.
        qsizetype found = 0;
        for (BenchLeaf* leaf : leaves)
            found += view.getLinksForInstance(leaf).size();
        const double lookupsLoop = elapsedMs(timer);

        timer.restart();
        qsizetype foundParallel = 0;
        const QList<SystemViewLink*> links = view.links();
        for (BenchLeaf* leaf : leaves) {
            // blockingFiltered waits for its result, so lookups still run one after another and
            // only the tests within one are spread over threads. The lambda can run on several
            // threads at once, so it must only read.
            foundParallel += QtConcurrent::blockingFiltered(links, [leaf](SystemViewLink* link) {
                                 return link->source() == leaf || link->destination() == leaf;
                             }).size();
        }
        const double lookupsParallel = elapsedMs(timer);

        timer.restart();
        // From here on, leaves and links hold pointers to deleted objects; only the counts and
        // times already taken may be used.
        view.rootInstance()->clear();
        const double clear = elapsedMs(timer);
        std::printf("round %d: %d links; instances %.1f ms, links %.1f ms; 900 lookups: loop %.1f ms, "
                    "thread pool %.1f ms (%lld/%lld found); clearing %.1f ms\n",
                    round + 1, created, buildInstances, buildLinks, lookupsLoop, lookupsParallel,
                    static_cast<long long>(found), static_cast<long long>(foundParallel), clear);
    }
    return 0;
}
