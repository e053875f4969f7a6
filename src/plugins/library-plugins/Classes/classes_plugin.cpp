/*
 * Describes the library plug-in to its host, creates its controller and makes its C++ and QML
 * types known to the QML engine. Construction sets the name, the list position and the two page
 * URLs, then registers the types, so registration is done before createController can be called on
 * the object. Questions about what can be opened go to the controller class, which answers without
 * an instance.
 */
#include "classes_plugin.h"

#include <QQmlEngine>

#include "classdocument.h"
#include "classes.h"
#include "classeslistitem.h"
#include "dragndrop/classesdragndropitem.h"
#include "global/reservedagentandtoolfamilies.h"
#include "quickitems/classcontaineritems.h"

ClassesPlugin::ClassesPlugin(QObject* parent)
    : ArbeloLibraryQMLPlugin(parent)
{
    setname(QStringLiteral("Classes"));
    setindexInList(ReservedExtensions::LIBRARY_CLASSES_INDEX);
    setleftSideItemUrl(QUrl(QStringLiteral("qrc:/qml/Arbelo/Library/Classes/LeftSideItem.qml")));
    setcenterItemUrl(QUrl(QStringLiteral("qrc:/qml/Arbelo/Library/Classes/CenterItem.qml")));
    // Called from the constructor because the pages set above may use these types; QML cannot
    // resolve a type name that has not been registered when a page is loaded.
    _registerQmlTypes();
}

QString ClassesPlugin::uuid() const
{
    return ReservedExtensions::LIBRARY_CLASSES;
}

bool ClassesPlugin::canOpen(QObject* object, const QVariantList& arguments) const
{
    return Classes::canOpen(object, arguments);
}

BaseArbeloLibraryController* ClassesPlugin::createController(bool isPrimaryWindow, bool leftPanelVisible)
{
    return new Classes(isPrimaryWindow, leftPanelVisible);
}

// The static flag is shared by all instances, so constructing a second plug-in object skips the
// whole list instead of registering each type again.
void ClassesPlugin::_registerQmlTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const char* classesUri = "Arbelo.Library.Classes";
    // Uncreatable means QML can refer to the type by name but gets the given message when it tries
    // to instantiate it. The controller is made in createController.
    qmlRegisterUncreatableType<Classes>(classesUri, 1, 0, "Classes", QStringLiteral("Internal controller"));
    qmlRegisterType<PackageOrClassViewContainer>(classesUri, 1, 0, "PackageOrClassViewContainer");
    qmlRegisterType<ClassViewRootItem>(classesUri, 1, 0, "ClassViewRootItem");
    qmlRegisterType<PackageViewRootItem>(classesUri, 1, 0, "PackageViewRootItem");
    qmlRegisterType<ClassDocument>(classesUri, 1, 0, "ClassDocument");
    qmlRegisterType<ClassBlockContainer>(classesUri, 1, 0, "ClassBlockContainer");
    qmlRegisterType<ClassBlockRootItem>(classesUri, 1, 0, "ClassBlockRootItem");
    qmlRegisterType<ClassBlockEntryContainer>(classesUri, 1, 0, "ClassBlockEntryContainer");
    qmlRegisterType<ClassBlockEntryRootItem>(classesUri, 1, 0, "ClassBlockEntryRootItem");
    // Anonymous types have no QML name to instantiate. Registering them still lets the engine work
    // with properties and base classes of these types.
    qmlRegisterAnonymousType<BasePackageOrClassRootItem>(classesUri, 1);
    qmlRegisterAnonymousType<BasePackageOrClassViewRootItem>(classesUri, 1);
    qmlRegisterAnonymousType<BasePackageOrClassContainer>(classesUri, 1);
    // This type and the sort model below go into the module "Library" instead of classesUri. QML
    // files that use them need that import, so changing the string would break those files.
    qmlRegisterUncreatableType<ClassesListItem>("Library", 1, 0, "ClassesListItem",
                                                QStringLiteral("Internal class"));
    qmlRegisterType<SortFilterAlphaPackageOrClass>("Library", 1, 0, "SortFilterAlphaPackageOrClass");
    qmlRegisterType<ClassesDragNDropItem>(classesUri, 1, 0, "ClassesDragNDropItem");

    struct File {
        const char* type;
        const char* module;
        const char* path;
    };
    // Each row gives the QML name, the module and a path relative to the root below. The module is
    // spelled out per row because subfolders have modules of their own; a new QML file needs a row
    // here to be available under its name.
    const File files[] = {
        {"DefaultPackageViewItem", "Arbelo.Library.Classes", "DefaultPackageViewItem.qml"},
        {"FallbackPackageViewItem", "Arbelo.Library.Classes", "FallbackPackageViewItem.qml"},
        {"DefaultClassViewItem", "Arbelo.Library.Classes", "DefaultClassViewItem.qml"},
        {"FallbackClassViewItem", "Arbelo.Library.Classes", "FallbackClassViewItem.qml"},
        {"Breadcrumb", "Arbelo.Library.Classes.ClassView", "ClassView/Breadcrumb.qml"},
        {"ClassesDocumentView", "Arbelo.Library.Classes.ClassView", "ClassView/ClassesDocumentView.qml"},
        {"ClassesDocumentViewHeader", "Arbelo.Library.Classes.ClassView", "ClassView/ClassesDocumentViewHeader.qml"},
        {"ClassesSectionHeader", "Arbelo.Library.Classes.ClassView", "ClassView/Misc/ClassesSectionHeader.qml"},
        {"TableOfContents", "Arbelo.Library.Classes.ClassView", "ClassView/TableOfContents.qml"},
        {"TableOfContentsSectionHeader", "Arbelo.Library.Classes.ClassView",
         "ClassView/TableOfContentsSectionHeader.qml"},
        {"BaseBlock", "Arbelo.Library.Classes.ClassView.Blocks", "ClassView/Blocks/BaseBlock.qml"},
        {"EmptyBlock", "Arbelo.Library.Classes.ClassView.Blocks", "ClassView/Blocks/EmptyBlock.qml"},
        {"FallbackBlock", "Arbelo.Library.Classes.ClassView.Blocks", "ClassView/Blocks/FallbackBlock.qml"},
        {"RichTextAreaBlock", "Arbelo.Library.Classes.ClassView.Blocks", "ClassView/Blocks/RichTextAreaBlock.qml"},
        {"BaseBlockEntry", "Arbelo.Library.Classes.ClassView.BlockEntries",
         "ClassView/BlockEntries/BaseBlockEntry.qml"},
        {"CommonAddDragOverlay", "Arbelo.Library.Classes.ClassView.Overlays",
         "ClassView/Overlays/CommonAddDragOverlay.qml"},
    };
    const QString root = QStringLiteral("qrc:/qml/Arbelo/Library/Classes/");
    // The row for Breadcrumb, for example, joins the root with "ClassView/Breadcrumb.qml" and
    // registers the result as version 1.0 of its module. A wrong path is not noticed here, only
    // when the type is used.
    for (const File& file : files)
        qmlRegisterType(QUrl(root + QString::fromLatin1(file.path)), file.module, 1, 0, file.type);
}
