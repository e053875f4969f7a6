import QtQuick
import "../Misc"

ElementBlock { original: conflict ? conflict.originalIO : null; divergent: conflict ? conflict.divergentIO : null }
