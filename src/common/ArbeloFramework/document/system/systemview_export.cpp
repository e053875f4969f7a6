// Painting and export of a whole view.
#include "document/system/systemview.h"
#include "document/system/systemviewexport.h"

// Draws the view's tree of items with a given palette, on a painter the caller supplies or into a
// PDF or SVG file, by handing the root instance, and for files also the view's name, to the code
// that does the drawing.
void SystemView::renderToPainter(QPainter& painter, const SystemViewThemePalette& palette) const
{
    // A view without instances leaves the painter untouched.
    if (_rootInstance.hasInstances())
        _rootInstance.renderToPainter(painter, palette);
}

bool SystemView::exportAsPDF(const QString& filePath, const SystemViewThemePalette& palette) const
{
    return SystemViewExport::exportAsPDF(_rootInstance, _name, filePath, palette);
}

bool SystemView::exportAsSVG(const QString& filePath, const SystemViewThemePalette& palette) const
{
    return SystemViewExport::exportAsSVG(_rootInstance, _name, filePath, palette);
}

QFuture<bool> SystemView::exportAsPDFInBackground(const QString& filePath, const SystemViewThemePalette& palette) const
{
    return SystemViewExport::exportAsPDFInBackground(_rootInstance, _name, filePath, palette);
}

QFuture<bool> SystemView::exportAsSVGInBackground(const QString& filePath, const SystemViewThemePalette& palette) const
{
    return SystemViewExport::exportAsSVGInBackground(_rootInstance, _name, filePath, palette);
}
