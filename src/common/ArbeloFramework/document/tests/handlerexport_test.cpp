// The document handler's pictures of the current view: a PDF (".pdf" added to the path) and an SVG,
// both of the view that is current, read back with pdfinfo and the SVG renderer.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/system/systemview.h"
#include "document/system/systemviewbaseleafinstance.h"
#include "document/system/systemviewrootinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "themed_palette_test_support.h"

TEST(DocumentHandlerExport, CurrentViewAsPdfAndSvg)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    handler->setdocument(handler->createEmptySystemDocument());
    SystemDocument* document = handler->document();
    ASSERT_TRUE(document);
    // Two views; the second, current, holds a box taller than wide (a portrait page, a tall SVG).
    SystemView* other = document->createAndAddSystemView("Other view", false);
    auto* wide = new SystemViewBaseLeafInstance("wide");
    wide->setsize(300, 20);
    other->rootInstance()->addInstance(wide);
    SystemView* shown = document->createAndAddSystemView("Shown view", true);
    auto* leaf = new SystemViewBaseLeafInstance("leaf");
    leaf->setsize(50, 80);
    shown->rootInstance()->addInstance(leaf);
    ThemedPalette palette;

    EXPECT_FALSE(handler->exportCurrentSystemViewAsPDF(QString(), &palette));
    EXPECT_FALSE(handler->exportCurrentSystemViewAsSVG(QString(), &palette));

    ASSERT_TRUE(handler->exportCurrentSystemViewAsPDF(dir.filePath("picture"), &palette));
    ASSERT_TRUE(QFile::exists(dir.filePath("picture.pdf")));
    QProcess info;
    info.start("pdfinfo", {dir.filePath("picture.pdf")});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression("Title:\\s+Shown view\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Page size:\\s+595 x 842 pts"))) << text.toStdString();

    ASSERT_TRUE(handler->exportCurrentSystemViewAsSVG(dir.filePath("picture.svg"), &palette));
    QSvgRenderer renderer(dir.filePath("picture.svg"));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 70, 100));

    // A folder that does not exist: false.
    EXPECT_FALSE(handler->exportCurrentSystemViewAsPDF(dir.filePath("missing/picture"), &palette));
    handler->clearCurrentDocument();
}
