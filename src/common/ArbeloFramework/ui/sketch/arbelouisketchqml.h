// Registration of the design-generated components: the QML module "Arbelo.UI.Sketch" 1.0.
#pragma once

#include <QStringList>

namespace ArbeloUISketchQml {

// The module's URI and the resource folder of its QML files ("qrc:/qml/Arbelo/UI/Sketch/").
inline constexpr const char* URI = "Arbelo.UI.Sketch";
inline constexpr const char* QML_FOLDER = "qrc:/qml/Arbelo/UI/Sketch/";

// Registers the module's two singletons, then its components, by the URLs of their files in the
// process-wide type registry; needs no engine and reads no file. Called once, by the UI module's
// QML registration, before any engine loads QML that imports the module.
void registerTypes();

// The registered names in registration order: the two singletons first, then the components.
QStringList typeNames();

} // namespace ArbeloUISketchQml
