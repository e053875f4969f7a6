/*
 * Builds the style sheets for filled and flat push buttons from two text templates. Each public
 * function picks a template and passes its measurements to fill(), which puts them in place of the
 * numbered markers and returns the finished text.
 */
#include "ui/qwidgets/arbeloqwidgetstylesheets.h"

namespace {

// The hover rule excludes pressed buttons because it comes later and would otherwise override the
// pressed colour.
const char* const PRIMARY_BUTTON = R"(
QPushButton {
    background-color: #F39200;
    border-color: none;
    border-width: 0px;
    border-style: solid;
    border-radius: 3px;
    font-family: "Asap";
    font-weight: bold;
    font-size: %1px;
    min-width: %2px;
    min-height: %3px;
    padding-left: %4px;
    padding-right: %4px;
    color: "#FFFFFF";
}

QPushButton:pressed {
    background-color: #B46B00;
}

QPushButton:hover:!pressed {
    background-color: #DA8200;
}

QPushButton:disabled {
    background-color: #875713;
    color: #8D8E92;
}
)";

// In the pressed colour the leading 80 is the alpha value, about half opaque, so the background
// shows through.
const char* const FLAT_BUTTON = R"(
QPushButton {
    background-color: none;
    font-family: "Asap";
    font-weight: normal;
    font-size: %1px;
    min-width: %2px;
    min-height: %3px;
    padding-left: %4px;
    padding-right: %4px;
    color: #4E5156;
}

QPushButton:pressed {
    background-color: #809F9F9F;
    border-color: none;
    border-width: 0px;
    border-style: solid;
    border-radius: 3px;
    color: #1C1D26;
}

QPushButton:hover:!pressed {
    color: #212431;
}
)";

QString fill(const char* text, int fontSize, int minimumWidth, int minimumHeight, int padding)
{
    // Each arg() replaces the lowest marker left, so the order must follow the numbering. Values
    // 14, 60, 26 and 20 give a 14px font, a minimum of 60px by 26px and, as %4 occurs twice, 20px
    // of padding on both sides.
    return QString::fromLatin1(text).arg(fontSize).arg(minimumWidth).arg(minimumHeight).arg(padding);
}

} // namespace

// The theme flag is unnamed because it has no influence on the filled button.
QString ArbeloQWidgetStyleSheets::primaryButtonStyleSheet(bool, int fontSize, int minimumWidth, int minimumHeight,
                                                          int padding)
{
    return fill(PRIMARY_BUTTON, fontSize, minimumWidth, minimumHeight, padding);
}

QString ArbeloQWidgetStyleSheets::flatButtonStyleSheet(bool darkTheme, int fontSize, int minimumWidth,
                                                       int minimumHeight, int padding)
{
    Q_ASSERT(!darkTheme); // only a light variant exists; every caller passes false
    Q_UNUSED(darkTheme)
    return fill(FLAT_BUTTON, fontSize, minimumWidth, minimumHeight, padding);
}
