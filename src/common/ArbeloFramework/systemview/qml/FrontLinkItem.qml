import QtQuick
import Arbelo.SystemView

// A link drawn in front of the instances (a link that leaves or enters a group's content).
LinkItem {
    front: true
}
