#pragma once

#include <QString>

class QSvgRenderer;
class QUrl;

// Lenient element lookup shared by the raster classes: the id itself, then the id followed by
// Adobe Illustrator's duplicate suffix "_1_" ... "_5_", then (when `tryIllustratorForm`) the
// same two steps with the id in the escaped form Illustrator writes (a tilde tried as "_x7F_",
// then as "_x7E_"). Returns the name under which the element exists, or an empty string;
// `viaIllustratorForm` tells whether the escaped form was needed.
QString zkFindSvgRendererElement(QSvgRenderer* renderer, const QString& id, bool tryIllustratorForm,
                                 bool* viaIllustratorForm = nullptr);

// Where a raster class reads the file of an SVG URL from: "qrc:" URLs (any letter case) as
// resources, file URLs as local paths, anything else as the URL's text.
QString zkSvgUrlToPath(const QUrl& url);
