// Speed of a large system view: building 1,000 tool instances (a tenth of them inside 20
// containers), linking them with 2,000 links (some crossing container borders), the drawing's
// extent, painting it into an image, and drawing the PDF and SVG exports in memory. Prints one
// line per measurement: the median of several runs after a warm-up.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "document/system/systemview.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewexport.h"
#include "document/system/systemviewthemepalette.h"
#include "themed_palette_test_support.h"
#include "document/system/systemviewtoolinstance.h"

namespace {
using Clock = std::chrono::steady_clock;

// Takes the upper middle value of the sorted times: the third of five runs, the second of three.
// `runs` must be at least 1, since the index reads an element even when no run was timed.
double medianMs(int runs, const std::function<void()>& work)
{
    // The first call only warms up and is not timed, so five runs call `work` six times. With
    // `runs` 1 there is no warm-up, which lets work that may happen only once be measured too.
    if (runs > 1)
        work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A controller with two inputs and two outputs, the same 2 that `addLinks` counts with `k`: with
// fewer of either, its `at(k)` would run out of range.
class BenchController : public SystemViewToolInstanceController
{
public:
    explicit BenchController(SystemViewToolInstance* instance)
        : SystemViewToolInstanceController(instance)
    {
        for (int i = 0; i < 2; ++i) {
            _appendInput(new SystemViewIO(IOType::INPUT, QStringLiteral("in%1").arg(i), IOValueType::DOUBLE, false, this));
            _appendOutput(new SystemViewIO(IOType::OUTPUT, QStringLiteral("out%1").arg(i), IOValueType::DOUBLE, false, this));
        }
    }
};

constexpr int INSTANCES = 1000;
constexpr int CONTAINERS = 20;
// Used only in the printed text. The number of links made is twice INSTANCES, from the loops of
// `addLinks`, so a change of INSTANCES needs one here as well.
constexpr int LINKS = 2000;

struct BigView
{
    std::unique_ptr<SystemView> view;
    std::vector<SystemViewToolInstance*> tools;
    // Same index as `tools`: `controllers[i]` is the controller of `tools[i]`.
    std::vector<BenchController*> controllers;
};

BigView buildInstances()
{
    BigView big;
    big.view = std::make_unique<SystemView>(QStringLiteral("bench"), QStringLiteral("Bench"));
    std::vector<SystemViewGroupToolInstance*> containers;
    for (int c = 0; c < CONTAINERS; ++c) {
        auto* container = new SystemViewGroupToolInstance(QStringLiteral("c%1").arg(c), QStringLiteral("bench.container"),
                                                          QStringLiteral("Container"));
        // A grid of five columns and four rows, right of the loose tools, whose last column is at
        // x = 29 * 130 = 3770. Container 7 lands at (5200, 600).
        container->setposition(4000 + (c % 5) * 600, (c / 5) * 600);
        big.view->addInstance(container);
        containers.push_back(container);
    }
    for (int i = 0; i < INSTANCES; ++i) {
        auto* tool = new SystemViewToolInstance(QStringLiteral("t%1").arg(i), QStringLiteral("bench.tool"),
                                                QStringLiteral("Tool"));
        auto* controller = new BenchController(tool);
        tool->setcontroller(controller);
        // Tools 0, 10, 20 and so on go into the containers in turn, five to each. Tool 230 is the
        // 23rd of them counted from 0, so it joins container 23 % 20 = 3, at (450, 600).
        if (i % 10 == 0) {
            tool->setposition((i / 10 % 5) * 150, (i / 50) * 150);
            big.view->addInstance(tool, containers[size_t(i / 10 % CONTAINERS)]);
        } else {
            // Rows of 30 by the tool's own number, so the places of the tools put in containers
            // stay empty.
            tool->setposition((i % 30) * 130, (i / 30) * 130);
            big.view->addInstance(tool);
        }
        big.tools.push_back(tool);
        big.controllers.push_back(controller);
    }
    return big;
}

// Every input takes one link: output k of tool i goes to input k of a tool further on.
void addLinks(BigView& big)
{
    for (int i = 0; i < INSTANCES; ++i) {
        for (int k = 0; k < 2; ++k) {
            const size_t from = size_t(i);
            // The target is the next tool for output 0 and the 37th further on for output 1,
            // wrapping at the end: tool 999 links to tools 0 and 36. A fixed shift never gives two
            // sources the same target, so no input gets a second link.
            const size_t to = size_t((i + (k == 0 ? 1 : 37)) % INSTANCES);
            big.view->createLink(big.tools[from], big.controllers[from]->outputs().at(k), big.tools[to],
                                 big.controllers[to]->inputs().at(k));
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    // Must come before the QGuiApplication, which chooses its platform plug-in while being built.
    // A platform already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    const int runs = 5;

    // The view returned is dropped inside the timed call, so the time covers destroying it as well
    // as building it.
    std::printf("build %d instances: %.1f ms\n", INSTANCES, medianMs(runs, [] { buildInstances(); }));
    BigView big = buildInstances();
    // One run without warm-up, because a second call would link inputs that already have their
    // link.
    std::printf("create %d links: %.1f ms\n", LINKS, medianMs(1, [&big] { addLinks(big); }));
    // Counts what the view holds rather than what was asked for, so links it did not take would
    // show here.
    std::printf("links in the view: %lld\n", qlonglong(big.view->links().size()));
    QRectF extent;
    std::printf("extent with link curves: %.2f ms\n",
                medianMs(runs, [&] { extent = big.view->instancesAndLinksBoundingBox(); }));

    ThemedPalette palette;
    // The longer side of the extent fills the 2000 pixels: an extent of 8000 by 5000 gives a scale
    // of 0.25. It uses the value left by the last timed run above.
    const double scale = 2000.0 / std::max(extent.width(), extent.height());
    QImage image(QSize(2000, 2000), QImage::Format_ARGB32_Premultiplied);
    std::printf("paint into a 2000 x 2000 image: %.1f ms\n", medianMs(runs, [&] {
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    painter.scale(scale, scale);
                    big.view->renderToPainter(painter, palette);
                }));
    const SystemViewRootInstance& root = *big.view->rootInstance();
    std::printf("PDF drawn in memory: %.1f ms\n",
                medianMs(3, [&] { SystemViewExport::renderPDF(root, "Bench", palette, "bench.pdf"); }));
    std::printf("SVG drawn in memory: %.1f ms\n",
                medianMs(3, [&] { SystemViewExport::renderSVG(root, "Bench", palette, "bench.svg"); }));
    // One more export, not timed, whose bytes serve the size and the font measurement.
    QByteArray svg = SystemViewExport::renderSVG(root, "Bench", palette, "bench.svg");
    std::printf("SVG size: %.1f MB; font embedding: %.1f ms\n", svg.size() / 1e6, medianMs(3, [&] {
                    // Each run starts from the same export. The copy shares its bytes with `svg`
                    // until written to, so a deep copy then counts in the time.
                    QByteArray copy = svg;
                    SystemViewExport::embedFonts(copy, "bench.svg");
                }));
    return 0;
}
