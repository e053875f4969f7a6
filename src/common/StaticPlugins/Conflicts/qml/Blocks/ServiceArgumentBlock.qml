import QtQuick
import "../Misc"

ElementBlock { original: conflict ? conflict.originalArgument : null; divergent: conflict ? conflict.divergentArgument : null }
