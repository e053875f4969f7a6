// Benchmark of the classes list with 5,000 classes in 200 packages: building the list, expanding
// every package, and a shift-click from the first class to the last one (goal: 100 ms each),
// beside the least the order alone costs (one sort of the same elements with the same rule).
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "arbeloframework_test_support.h"
#include "classes.h"
#include "classeslistitem.h"
#include "document/system/class.h"
#include "document/system/library.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "plugins/pluginmanager.h"
#include "undoredo/undoredo.h"

namespace {

constexpr int PACKAGES = 200;
constexpr int CLASSES_PER_PACKAGE = 25;
constexpr int RUNS = 5;

// Takes its own copy of the samples, so sorting leaves the caller's order alone. With 5 runs it
// returns index 2, the third smallest, which one slow run cannot shift much. An even count gives
// the upper of the two middle values, and an empty vector makes at() throw.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Has to come before the QApplication below, which reads its environment when constructed. The
    // directory is declared first, so it is destroyed last, after the application.
    if (!ArbeloFrameworkTest::prepareHeadless(home))
        return 1;
    QApplication app(argc, argv);
    // The built-in plug-ins, as the editor loads them (the library's types come from them).
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    ArbeloFrameworkTest::nameApplication();

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    for (int p = 0; p < PACKAGES; ++p) {
        // Names run backwards, from package_200 for p = 0 down to package_001, so the list does
        // not receive its packages already in order. The padding to three digits makes text order
        // match number order.
        const QString package = QStringLiteral("package_%1").arg(PACKAGES - p, 3, 10, QLatin1Char('0'));
        // 7 and 25 share no factor, so (c * 7) % 25 gives 0, 7, 14, 21, 3 and so on, reaching each
        // number from 0 to 24 once: unique names within a package, in shuffled order.
        for (int c = 0; c < CLASSES_PER_PACKAGE; ++c)
            handler->createClass(QString(), QStringLiteral("Class_%1").arg((c * 7) % CLASSES_PER_PACKAGE), package,
                                 SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS, true);
    }
    UndoRedo::instance()->clear();
    std::printf("library: %lld classes in %lld packages\n", qlonglong(document->library()->classesList().size()),
                qlonglong(document->library()->packagesList().size()));

    std::vector<double> build, expand, shift, sortOnly;
    qsizetype rows = 0;
    for (int run = 0; run < RUNS; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The second argument must be true, as the constructor builds no list without the left
        // panel. The controller dies at the end of each run, outside the timed parts, so the next
        // run starts from nothing.
        auto controller = std::make_unique<Classes>(true, true);
        build.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        // Only packages directly under the root are expanded; their rows exist already, because
        // building the list expands the root.
        for (Package* package : document->library()->packagesList())
            if (package->parentPackage() == document->library()->rootPackage() && !package->isRuvideviPackageOrClass())
                if (ClassesListItem* row = controller->_getClassesListItem(package))
                    controller->expandClassesListItem(row);
        expand.push_back(timer.nsecsElapsed() / 1e6);
        rows = controller->currentList()->count();

        SortFilterAlphaPackageOrClass* list = controller->currentList();
        ClassesListItem* first = nullptr;
        ClassesListItem* last = qobject_cast<ClassesListItem*>(list->get(list->count() - 1));
        for (qsizetype i = 0; i < list->count() && !first; ++i) {
            auto* row = qobject_cast<ClassesListItem*>(list->get(i));
            if (row->depth() > 1)
                first = row;
        }
        // Done before the timer restarts: it sets the anchor, so the timed call takes the range
        // path instead of the one for a missing anchor.
        controller->selectClassesListItem(first);
        timer.restart();
        controller->multipleShiftSelectClassesListItem(last);
        shift.push_back(timer.nsecsElapsed() / 1e6);
        // The threshold is 200 * 25 / 2 = 2,500 rows. A selection that did next to nothing would
        // otherwise be reported as a very fast one.
        if (controller->nbClassesListItemDragged() < PACKAGES * CLASSES_PER_PACKAGE / 2) {
            std::printf("shift-select selected only %lld rows\n", qlonglong(controller->nbClassesListItemDragged()));
            return 1;
        }

        // The order alone: the same elements sorted once with the same rule.
        QList<PackageOrClass*> elements;
        for (Package* package : document->library()->packagesList())
            elements.append(package);
        for (Class* systemClass : document->library()->classesList())
            elements.append(systemClass);
        // Restarted once the elements are gathered, so that only the sort is counted.
        timer.restart();
        std::sort(elements.begin(), elements.end(), [](PackageOrClass* a, PackageOrClass* b) {
            return SortFilterAlphaPackageOrClass::isLessThan(a, 0, b, 1);
        });
        sortOnly.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("rows shown once expanded: %lld\n", qlonglong(rows));
    std::printf("%-40s %10s %10s\n", "operation (median of 5 runs)", "ms", "goal ms");
    // The goals are printed for comparison only; a slower median does not change the exit code.
    std::printf("%-40s %10.1f %10d\n", "list build (packages collapsed)", median(build), 100);
    std::printf("%-40s %10.1f %10d\n", "expand all 200 packages", median(expand), 100);
    std::printf("%-40s %10.1f %10d\n", "shift-select first to last class", median(shift), 100);
    std::printf("%-40s %10.1f %10s\n", "beside: one sort of the same elements", median(sortOnly), "-");
    handler->clearCurrentDocument();
    return 0;
}
