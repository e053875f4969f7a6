#pragma once

// The built-in tools' export tests: a view exported as PDF (the light theme's white page), rendered back to an
// image by pdftoppm (kept under $ARBELO_KEEP_TEST_IMAGES for a person to look at).
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/system/systemview.h"
#include "document/system/systemviewexport.h"
#include "document/system/systemviewthemepalette.h"
#include "themed_palette_test_support.h"

namespace ExportTest {

// The page (null on a failure, which is reported), painted with a palette of the theme: the light
// one unless given, as the editor's light export is.
inline QImage exportedPage(SystemView* view, const QString& name, const SystemViewThemePalette& palette = ThemedPalette(false))
{
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString base = dir.filePath(name);
    if (!SystemViewExport::exportAsPDF(*view->rootInstance(), "view", base, palette)) {
        ADD_FAILURE() << "the export failed";
        return {};
    }
    QProcess render;
    render.start("pdftoppm", {"-png", "-r", "72", "-singlefile", base + ".pdf", base});
    EXPECT_TRUE(render.waitForFinished(30000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage page(base + ".png");
    EXPECT_FALSE(page.isNull());
    if (!page.isNull() && !qEnvironmentVariableIsEmpty("ARBELO_KEEP_TEST_IMAGES"))
        page.save(QDir(qEnvironmentVariable("ARBELO_KEEP_TEST_IMAGES")).filePath(name + ".png"));
    return page;
}

} // namespace ExportTest
