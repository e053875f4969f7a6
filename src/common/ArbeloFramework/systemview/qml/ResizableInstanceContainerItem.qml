import QtQuick
import Arbelo.SystemView

// The resizable container of an instance in the content of its group (a
// GroupInstanceViewContentItem): what the instance's frame makes of it while it can show
// (ResizableContainerItem). The frame, which the content makes for each of its instances, gives an
// instance without z the content's next one when it appears, tells the content of every z it sees,
// and raises the instance over the siblings that cover it on a press, above all of them on a drag
// or a resize unless it lies above them already (not a locked one). Its view comes from the
// instance's plug-in (a file that fails shows the QML-errors fallback,
// SystemViewItemFallback_QmlErrors).
ResizableContainerItem {
}
