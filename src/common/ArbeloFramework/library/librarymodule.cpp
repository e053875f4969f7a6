/*
 * Fills the QML import Arbelo.Library with two kinds of types: components loaded from QML files in
 * the program's resources, and a search proxy written in C++. The import resolves only in engines
 * that load QML after registerQmlTypes has run.
 */
#include "library/librarymodule.h"

#include <QUrl>
#include <QtQml>

#include "library/qmlsearchsortfilterproxymodel.h"

namespace {
const char* const LIBRARY_QML_URI = "Arbelo.Library";
}

void LibraryModule::registerQmlTypes()
{
    // The components of the library views, registered from their resources.
    const std::pair<const char*, const char*> components[] = {
        {"PackageOrElementActionsOverlay", "qrc:/qml/Arbelo/Library/Overlay/PackageOrElementActionsOverlay.qml"},
        {"CanNotMovePackageOrElementPopup", "qrc:/qml/Arbelo/Library/Popups/CanNotMovePackageOrElementPopup.qml"},
        {"CreateElementOrPackagePopup", "qrc:/qml/Arbelo/Library/Popups/CreateElementOrPackagePopup.qml"},
        {"MoveToPackagePopup", "qrc:/qml/Arbelo/Library/Popups/MoveToPackagePopup.qml"},
        {"ConstraintItem", "qrc:/qml/Arbelo/Library/ConstraintItem.qml"},
        {"RadioExpanderLeftPanel", "qrc:/qml/Arbelo/Library/RadioExpanderLeftPanel.qml"},
        {"DescriptionItem", "qrc:/qml/Arbelo/Library/DescriptionItem.qml"},
    };
    // The first string is the type name QML uses, the second the resource it loads, so a moved QML
    // file needs its URL changed here.
    for (const auto& [name, url] : components)
        registerQmlFile(QUrl(QString::fromLatin1(url)), LIBRARY_QML_URI, name);
    // The QML name drops the class's leading "Qml".
    qmlRegisterType<QmlSortFilterPackageOrScriptByFullyQualifiedName>(LIBRARY_QML_URI, 1, 0,
                                                                      "SortFilterPackageOrScriptByFullyQualifiedName");
}
