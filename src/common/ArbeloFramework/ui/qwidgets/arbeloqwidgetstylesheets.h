#pragma once

#include <QString>

// Style sheets of the editor's push buttons: a filled orange primary button and a flat one. The
// sizes are pixels: the font size, the minimum width and height, and the horizontal padding.
namespace ArbeloQWidgetStyleSheets {

// The same text for both values of darkTheme (there is no dark variant).
QString primaryButtonStyleSheet(bool darkTheme, int fontSize, int minimumWidth, int minimumHeight, int padding);
// Only the light variant exists: darkTheme must be false.
QString flatButtonStyleSheet(bool darkTheme, int fontSize, int minimumWidth, int minimumHeight, int padding);

} // namespace ArbeloQWidgetStyleSheets
