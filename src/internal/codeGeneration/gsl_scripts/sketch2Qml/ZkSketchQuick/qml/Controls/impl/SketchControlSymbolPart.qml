// Part primitive of the Symbol kind: one design symbol instance, shown while it has a symbol.
import QtQuick 2.15
import ZkSketchQuick 1.0

SketchSymbolInstance {
    visible: contentItem !== null
}
