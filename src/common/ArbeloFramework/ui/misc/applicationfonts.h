#pragma once

#include <QStringList>

// The fonts of the resources (every font file under ":/resources/fonts": the UI kit's text and
// icon fonts, the system view's drawing's), made known to the font database once per process,
// before any text is drawn with them.
namespace ApplicationFonts {

// Adds them the first time (any thread; later calls add nothing) and gives the families added.
// Each file is handed over where the resources hold it, so that the font engines read it there
// rather than from copies; a file that cannot be added is told in the log.
QStringList registerAll();

} // namespace ApplicationFonts
