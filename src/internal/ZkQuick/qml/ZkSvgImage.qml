import QtQuick
import ZkQuick 1.0

// One element of an SVG file (or the whole file) as an image of the "zksvg" provider; the file
// comes from svgFileCache when one is set. The item takes the element's size (requiredSvgWidth
// and requiredSvgHeight, when set, give the size before sourceScale).
Image {
    id: root

    property ZkSvgFileCache svgFileCache: null
    property url svgFile: svgFileCache ? svgFileCache.svgFile : ""
    property string svgElementId: ""
    property bool displayWholeSvgFile: false
    property real sourceScale: 1
    property bool useReplacementColor: false
    property color replacementColor: "black"
    property color overlayColor: "transparent"
    property int requiredSvgWidth: -1
    property int requiredSvgHeight: -1

    readonly property real svgX: 0
    readonly property real svgY: 0
    // No address, or a file or element the provider cannot size (-1): nothing shown, size 0 x 0.
    readonly property real svgWidth: Math.max(0, _svgSize.width)
    readonly property real svgHeight: Math.max(0, _svgSize.height)
    readonly property real implicitSourceWidth: svgWidth
    readonly property real implicitSourceHeight: svgHeight

    // The provider's URL without the colour options.
    readonly property string _sizeSource: {
        let file = (svgFileCache ? svgFileCache.svgFile : svgFile).toString();
        if (/^qrc:\/{1,2}/.test(file))
            file = file.replace(/^qrc:\/{1,2}/, "image://Zksvg/");
        else if (/^file:\/{1,3}/.test(file))
            file = file.replace(/^file:\/{1,3}/, "image://Zksvg/~file/");
        let result = "";
        if (svgElementId !== "")
            result = file + "#" + svgElementId;
        else if (displayWholeSvgFile)
            result = file;
        if (result !== "")
            result += "?width=" + requiredSvgWidth + "&height=" + requiredSvgHeight;
        return result;
    }
    readonly property size _svgSize: _sizeSource === "" ? Qt.size(0, 0) : ZkSvgImageProviderHelper.requestImageSize(_sizeSource)

    width: svgWidth
    height: svgHeight
    fillMode: Image.Stretch
    sourceSize: Qt.size(Math.max(1, sourceScale * svgWidth), Math.max(1, sourceScale * svgHeight))
    source: {
        if (_sizeSource === "")
            return "";
        let result = _sizeSource;
        if (useReplacementColor)
            result += "&replacementcolor=" + replacementColor;
        if (overlayColor.a !== 0)
            result += "&overlaycolor=" + overlayColor;
        return result;
    }
}
