import QtQuick
import QtQuick.Controls
import RuvideviArbelo.UI 1.0 as UI
import Arbelo.UI.Sketch 1.0 as S

// Shown over the window until its content is ready: the turning logo above the two wordmarks,
// the version, the powered-by line, and the update button when an update waits.
Rectangle {
    id: root
    objectName: "loadingScreen"
    color: "#2e3037"

    // Shown at full opacity while it covers the window, then faded out in 200 ms; it stays visible
    // while any of it shows.
    property bool covering: true
    opacity: covering ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

    property bool hasUpdates: false
    signal updateRequested()

    // The version's major and minor numbers.
    readonly property string shortVersion: {
        const parts = Qt.application.version.split(".")
        return parts.length >= 2 ? parts[0] + "." + parts[1] : Qt.application.version
    }

    // A seamless dot pattern, 2 x 2 pixel dots every 24 pixels; its first row sits one spacing
    // above the header's bottom (46), cut in half by its top. Tiled from one 24 x 24 cell (dot
    // halves at the cell's top and bottom rows), so that it costs a tiny texture whatever the
    // window's size.
    Image {
        id: pattern
        x: 0
        y: 46 - 24
        width: parent.width
        height: Math.max(0, parent.height - y)
        source: "qrc:/resources/images/loading-dots.png"
        fillMode: Image.Tile
        horizontalAlignment: Image.AlignLeft
        verticalAlignment: Image.AlignTop
    }

    // The product logo: a ring broken in three, around a node, turning once every 2200 ms.
    Item {
        id: logo
        objectName: "loadingLogo"
        width: 108
        height: 108
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: wordmarks.top
        anchors.bottomMargin: 36
        RotationAnimation on rotation {
            running: root.visible
            from: 0
            to: 360
            duration: 2200
            loops: Animation.Infinite
        }
        Canvas {
            anchors.fill: parent
            antialiasing: true
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.lineWidth = 10
                ctx.lineCap = "round"
                const arcs = [["#f39200", -80], ["#e4e4e4", 40], ["#787d86", 160]]
                for (const arc of arcs) {
                    ctx.strokeStyle = arc[0]
                    ctx.beginPath()
                    ctx.arc(54, 54, 44, arc[1] * Math.PI / 180, (arc[1] + 100) * Math.PI / 180, false)
                    ctx.stroke()
                }
                ctx.fillStyle = "#f39200"
                ctx.beginPath()
                ctx.arc(54, 54, 14, 0, 2 * Math.PI, false)
                ctx.fill()
            }
        }
    }

    // The two wordmarks, centred on the window's middle line.
    Row {
        id: wordmarks
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.verticalCenter
        spacing: 26
        Item {
            width: 358
            height: 54
            Text {
                anchors.fill: parent
                text: "ARBELO"
                color: "white"
                font.family: "Asap Condensed"
                font.pixelSize: 54
                font.weight: Font.Bold
                font.letterSpacing: 12
                fontSizeMode: Text.Fit
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
        Item {
            width: 238
            height: 54
            Text {
                anchors.fill: parent
                text: "editor"
                color: "#f39200"
                font.family: "Asap Condensed"
                font.pixelSize: 54
                font.weight: Font.Light
                font.letterSpacing: 4
                fontSizeMode: Text.Fit
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Text {
        objectName: "loadingVersion"
        anchors.top: wordmarks.bottom
        anchors.topMargin: 8
        anchors.right: wordmarks.right
        text: qsTr("Version %1").arg(root.shortVersion)
        color: UI.ArbeloTheme.grey3
        font.family: "Asap Condensed"
        font.pixelSize: 20
        font.weight: Font.DemiBold
    }

    // The powered-by line, 69 pixels above the bottom.
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 69
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "powered by"
            color: UI.ArbeloTheme.grey4
            font.family: "Asap"
            font.pixelSize: 14
            font.italic: true
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "RUVIDEVI"
            color: UI.ArbeloTheme.grey3
            font.family: "Asap Condensed"
            font.pixelSize: 20
            font.weight: Font.Bold
            font.letterSpacing: 3
        }
    }

    S.ButtonUpdateArbelo {
        objectName: "loadingUpdateButton"
        visible: root.hasUpdates
        enabled: root.hasUpdates
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 8
        onClicked: root.updateRequested()
    }

    // It takes the clicks meant for what is below it while it covers the window, not while it
    // fades out (a fade advances only with the frames drawn, and a still window may draw none
    // for a while).
    MouseArea {
        anchors.fill: parent
        z: -1
        enabled: root.covering
        hoverEnabled: true
        onWheel: function (wheel) { wheel.accepted = true }
    }
}
