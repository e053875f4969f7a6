import QtQuick
import QtQuick.Controls

// The bar of a long operation's progress, in percent (a negative value shows an empty bar).
ProgressBar {
    property int progress: 0
    objectName: "progressBar"
    width: 300
    from: 0; to: 100; value: Math.max(0, progress)
}
