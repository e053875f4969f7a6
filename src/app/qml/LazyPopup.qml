import QtQml

// A popup made the first time it is wanted rather than with the window: the start makes none of
// the window's rarely shown popups. `popup()` makes it once (in `visualParent`) and gives it;
// `made` tells whether it exists yet (a popup never made is not open).
QtObject {
    id: root

    // What the popup is (its declaration, written inside this object) and the item it lies over.
    default property Component component: null
    property QtObject visualParent: null

    property QtObject _popup: null
    readonly property bool made: _popup !== null

    function popup() {
        if (_popup === null) {
            _popup = component.createObject(visualParent)
            if (_popup === null)
                console.warn("A popup could not be made:", component.errorString())
        }
        return _popup
    }
}
