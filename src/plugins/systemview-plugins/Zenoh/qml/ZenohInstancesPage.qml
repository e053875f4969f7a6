// The hosts of a Zenoh gateway's instance, each with its command lines.
import QtQuick
import Arbelo.SystemView.Palette

CommonInstancesPage {
    hostItem: Component { ZenohConfigItem {} }
}
