import QtQuick
import Arbelo.SystemView

// The default view of a class instance (without an item of its plug-in): the base look; its
// connection points and children come from the instance's frame.
BasicClassInstanceViewItem {
}
