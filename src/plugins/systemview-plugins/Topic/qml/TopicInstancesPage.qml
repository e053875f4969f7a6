// The hosts of a topic store's instance, each with its command lines.
import QtQuick
import Arbelo.SystemView.Palette

CommonInstancesPage {
    hostItem: Component { TopicConfigItem {} }
}
