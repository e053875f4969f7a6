// Entry point of the Sketch style runtime: registers its QML modules "ZkSketchQuick",
// "ZkSketchQuick.Controls" and "ZkSketchQuick.Controls.impl" (version 1.0).
#pragma once

namespace ZkSketchQuick {

inline constexpr const char* URI = "ZkSketchQuick";

// Registers the native types when `withNativeTypes` is true, then the runtime's QML files.
void registerTypes(bool withNativeTypes);

} // namespace ZkSketchQuick
