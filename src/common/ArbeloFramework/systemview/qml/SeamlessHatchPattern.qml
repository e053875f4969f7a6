import QtQuick
import Arbelo.SystemView

// Stripes at 45 degrees that slide sideways without a seam, made of one of the two hatch tiles:
// dark ones (darkTiles, for an agent that is on) or light ones. They slide while running.
Item {
    id: root
    property bool darkTiles: false
    property bool running: visible
    // Pixels per second.
    property real speed: 24
    readonly property int tileSize: 24
    clip: true

    // Made while the stripes are shown (every class instance holds the pattern).
    Loader {
        active: root.visible
        sourceComponent: tilesComponent
    }
    Component {
        id: tilesComponent
        Image {
            id: tiles
            objectName: "hatchTiles"
            y: 0
            width: root.width + root.tileSize
            height: root.height
            fillMode: Image.Tile
            horizontalAlignment: Image.AlignLeft
            verticalAlignment: Image.AlignTop
            sourceSize: Qt.size(root.tileSize, root.tileSize)
            source: root.darkTiles ? "qrc:/resources/svg/dark-hatch-pattern.svg"
                                   : "qrc:/resources/svg/light-hatch-pattern.svg"
            smooth: false
            // One tile's width per loop: the picture at the end of a loop is the one at its start.
            NumberAnimation on x {
                from: -root.tileSize
                to: 0
                duration: Math.max(1, 1000 * root.tileSize / Math.max(1, root.speed))
                loops: Animation.Infinite
                running: root.running
            }
        }
    }
}
