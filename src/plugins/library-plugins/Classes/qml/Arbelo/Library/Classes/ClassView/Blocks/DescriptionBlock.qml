import QtQuick

// The description of a package or class.
RichTextAreaBlock {
    id: root

    objectName: "descriptionBlock"
    noHeader: true
    text: packageOrClass ? packageOrClass.description : ""
    isReadOnly: packageOrClass ? packageOrClass.immutable : true

    onTextChanged: if (text.length > 0) expand()
    onFocusOnAdd: {
        expand();
        giveFocusToTextArea();
    }
    onEditingFinished: (text) => {
        if (!controller || !packageOrClass)
            return;
        if (text !== packageOrClass.description)
            controller.updatePackageOrClassDescription(packageOrClass, text);
        else if (text.length === 0)
            packageOrClass.descriptionChanged();
    }
    Component.onCompleted: if (text.length > 0) expand()
}
