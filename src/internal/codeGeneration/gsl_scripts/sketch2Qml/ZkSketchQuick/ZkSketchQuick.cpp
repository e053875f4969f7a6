/*
 * Publishes the Sketch runtime to the QML type system: one function registers the C++ classes when
 * asked to, then walks a static table and registers one QML file per type name. Native types go
 * into the module named by URI, while the table spreads the files over that module and its
 * Controls and Controls.impl modules. Among the native registrations, a template helper enters Qt
 * Quick base classes without a QML name, so that their newer members become visible on the derived
 * Sketch types. The results live in the process-wide QML type registry, so registration has to run
 * before an engine loads QML that imports these modules.
 */
#include "ZkSketchQuick.h"

#include "controls/SketchQuickButtons.h"
#include "controls/SketchQuickComboBox.h"
#include "controls/SketchTextInputs.h"
#include "misc/SketchFlipTransform.h"
#include "misc/SketchUtils.h"
#include "primitives/SketchPrimitives.h"
#include "primitives/SketchShadowRectanglePrimitive.h"
#include "styles/SketchLayerStyle.h"
#include "styles/SketchTextStyle.h"
#include "tooltip/SketchSharedTooltip.h"

#include <QUrl>
#include <QtQml/qqml.h>
#include <initializer_list>

namespace {

// Publishes the revisioned members of a Qt Quick base class, up to `revision` (Qt 6 style: major
// and minor, e.g. 2.5), under the runtime's module. qmlRegisterRevision takes a minor number
// only (Qt 5 style), which would keep the 2.x members hidden.
template <typename T>
void registerSketchBaseRevision(const char* uri, QTypeRevision revision)
{
    // The fields are filled by position, so their order must follow the RegisterType struct of the
    // Qt headers in use; a field added or moved there shifts the meaning of the values after it.
    // The null after version 1.0 is the element name: without a name the base class can't be
    // created from QML through this entry, which is there to carry the revision.
    QQmlPrivate::RegisterType type = {
        1,
        QQmlPrivate::QmlMetaType<T>::self(),
        QQmlPrivate::QmlMetaType<T>::list(),
        sizeof(T), QQmlPrivate::Constructors<T>::createInto, nullptr,
        QString(),
        QQmlPrivate::ValueType<T, void>::create,
        uri, QTypeRevision::fromVersion(1, 0), nullptr,
        QQmlPrivate::StaticMetaObject<T>::staticMetaObject(),
        QQmlPrivate::attachedPropertiesFunc<T>(),
        QQmlPrivate::attachedPropertiesMetaObject<T>(),
        QQmlPrivate::StaticCastSelector<T, QQmlParserStatus>::cast(),
        QQmlPrivate::StaticCastSelector<T, QQmlPropertyValueSource>::cast(),
        QQmlPrivate::StaticCastSelector<T, QQmlPropertyValueInterceptor>::cast(),
        nullptr, nullptr,
        nullptr,
        revision,
        QQmlPrivate::StaticCastSelector<T, QQmlFinalizerHook>::cast()};
    // With T = QQuickItem and revision 2.11, a document that imports the module at 1.0 sees the
    // item's members up to 2.11, although the import version itself stays 1.0.
    QQmlPrivate::qmlregister(QQmlPrivate::TypeRegistration, &type);
}

// The runtime's QML files, in registration order: resource directory (under
// "qrc:/qml/ZkSketchQuick/"), module, and the type names (file name = type name + ".qml").
struct SketchQmlDirectory
{
    // Placed unchanged between the fixed prefix and the type name, so it has to end with a slash
    // unless it is empty. Empty means that the files sit directly in the runtime's root directory.
    const char* directory;
    // Independent of the directory: files under Controls/retrocompatibility/ go to
    // ZkSketchQuick.Controls or to ZkSketchQuick.Controls.impl, depending on the entry.
    const char* uri;
    // An initializer_list refers to an array that it doesn't own. Here the arrays last as long as
    // the static table below; a list assigned from a temporary would be left pointing at storage
    // that is gone.
    std::initializer_list<const char*> types;
};

// A name without a matching resource isn't noticed at registration, which just records the URL;
// the error appears when QML first uses the type. The retrocompatibility directory takes more than
// one entry because an entry holds a single module, and its popup backgrounds belong to another
// module than its buttons.
const SketchQmlDirectory kQmlFiles[] = {
    {"", "ZkSketchQuick",
     {"QueuedStateGroup", "SketchBorderImage", "SketchImage", "SketchLine", "SketchOval", "SketchRectangle",
      "SketchSimpleImage", "SketchSymbolInstance", "SketchText"}},
    {"Controls/", "ZkSketchQuick.Controls",
     {"ImageData", "RectangleData", "TextData", "BaseSketchAbstractButton", "SketchButton", "SketchCheckBox",
      "BaseSketchComboBox", "SketchComboBox", "BaseSketchComboBoxItem", "SketchImageComboBoxItem",
      "SketchMaterialComboBoxItem", "SketchSymbolComboBoxItem", "SketchMenu", "SketchMenuItem", "SketchPopup",
      "SketchRadioButton", "SketchSlider", "BaseSketchScrollBar", "SketchImageScrollBar", "SketchMaterialScrollBar",
      "SketchSymbolScrollBar", "SketchScrollView", "BaseSketchTextArea", "BaseSketchTextAreaScrollView",
      "BaseSketchScrollableTextArea", "SketchImageTextArea", "SketchImageScrollableTextArea", "SketchMaterialTextArea",
      "SketchMaterialScrollableTextArea", "SketchSymbolTextArea", "SketchSymbolScrollableTextArea", "SketchTabBar", "SketchTabButton", "BaseSketchTextField",
      "SketchImageTextField", "SketchMaterialTextField", "SketchSymbolTextField", "SketchToggleButton"}},
    {"Controls/impl/", "ZkSketchQuick.Controls.impl",
     {"SketchControlImagePart", "SketchControlMaterialPart", "SketchControlSymbolPart", "SketchControlTextPart",
      "SketchButtonImageBackground", "SketchButtonMaterialBackground", "SketchButtonSymbolBackground",
      "SketchButtonImageFeedbackBackground", "SketchButtonMaterialFeedbackBackground",
      "SketchButtonSymbolFeedbackBackground", "SketchButtonText", "SketchButtonIcon", "SketchButtonVectorIcon",
      "SketchCheckBoxImageBackground", "SketchCheckBoxMaterialBackground", "SketchCheckBoxSymbolBackground",
      "SketchCheckBoxImageFeedbackBackground", "SketchCheckBoxMaterialFeedbackBackground",
      "SketchCheckBoxSymbolFeedbackBackground", "SketchCheckBoxText", "SketchCheckBoxImageIndicator",
      "SketchCheckBoxVectorIndicator", "SketchComboBoxImageBackground", "SketchComboBoxMaterialBackground",
      "SketchComboBoxSymbolBackground", "SketchComboBoxImageFeedbackBackground",
      "SketchComboBoxMaterialFeedbackBackground", "SketchComboBoxSymbolFeedbackBackground",
      "SketchComboBoxImageIndicator", "SketchComboBoxSymbolIndicator", "SketchComboBoxItemImageFeedbackBackground",
      "SketchComboBoxItemMaterialFeedbackBackground", "SketchComboBoxItemSymbolFeedbackBackground",
      "SketchMenuItemImageBackground", "SketchMenuItemMaterialBackground", "SketchMenuItemSymbolBackground",
      "SketchMenuItemImageFeedbackBackground", "SketchMenuItemMaterialFeedbackBackground",
      "SketchMenuItemSymbolFeedbackBackground", "SketchRadioButtonImageBackground",
      "SketchRadioButtonMaterialBackground", "SketchRadioButtonSymbolBackground",
      "SketchRadioButtonImageFeedbackBackground", "SketchRadioButtonMaterialFeedbackBackground",
      "SketchRadioButtonSymbolFeedbackBackground", "SketchRadioButtonImageIndicator", "SketchRadioButtonText",
      "SketchRadioButtonVectorIndicator", "SketchSliderSymbolBackground", "SketchSliderSymbolProgress",
      "SketchSliderMaterialHandle", "SketchTabButtonImageBackground", "SketchTabButtonMaterialBackground",
      "SketchTabButtonSymbolBackground", "SketchTabButtonImageFeedbackBackground",
      "SketchTabButtonMaterialFeedbackBackground", "SketchTabButtonSymbolFeedbackBackground", "SketchTabButtonText",
      "SketchTabButtonIcon", "SketchTabButtonVectorIcon", "SketchToggleButtonImageBackground",
      "SketchToggleButtonMaterialBackground", "SketchToggleButtonSymbolBackground",
      "SketchToggleButtonImageFeedbackBackground", "SketchToggleButtonMaterialFeedbackBackground",
      "SketchToggleButtonSymbolFeedbackBackground", "SketchToggleButtonText", "SketchToggleButtonIcon",
      "SketchToggleButtonVectorIcon", "SketchTextFieldMaterialFeedbackBackground",
      "SketchTextFieldImageFeedbackBackground", "SketchTextFieldSymbolFeedbackBackground",
      "SketchTextAreaMaterialFeedbackBackground", "SketchTextAreaImageFeedbackBackground",
      "SketchTextAreaSymbolFeedbackBackground"}},
    // Older generated code: the all-in-one buttons and toggle buttons, and the popup backgrounds.
    {"Controls/retrocompatibility/", "ZkSketchQuick.Controls",
     {"BaseSketchButton", "BaseSketchImageButton", "SketchImageButton", "SketchImageIconButton",
      "SketchImageVectorIconButton", "BaseSketchMaterialButton", "SketchMaterialButton", "SketchMaterialIconButton",
      "SketchMaterialVectorIconButton", "BaseSketchSymbolButton", "SketchSymbolButton", "SketchSymbolIconButton",
      "SketchSymbolVectorIconButton"}},
    {"Controls/retrocompatibility/", "ZkSketchQuick.Controls.impl",
     {"SketchComboBoxImagePopupBackground", "SketchComboBoxMaterialPopupBackground",
      "SketchComboBoxSymbolPopupBackground"}},
    {"Controls/retrocompatibility/", "ZkSketchQuick.Controls",
     {"BaseSketchToggleButton", "BaseSketchImageToggleButton", "SketchImageToggleButton",
      "SketchImageIconToggleButton", "SketchImageVectorIconToggleButton", "BaseSketchMaterialToggleButton",
      "SketchMaterialToggleButton", "SketchMaterialIconToggleButton", "SketchMaterialVectorIconToggleButton",
      "BaseSketchSymbolToggleButton", "SketchSymbolToggleButton", "SketchSymbolIconToggleButton",
      "SketchSymbolVectorIconToggleButton"}},
};

} // namespace

// With false the native block is skipped as a whole, base class revisions included, so a caller
// has to provide the native names some other way if its QML documents use them.
void ZkSketchQuick::registerTypes(bool withNativeTypes)
{
    if (withNativeTypes) {
        // The factory is handed over, not called here: QML invokes it when an engine first needs
        // the singleton, once per engine.
        qmlRegisterSingletonType<SketchUtils>(URI, 1, 0, "SketchUtils", &SketchUtils::qmlSingleton);
        // An uncreatable type can still be named in QML, for example to read enum values or to
        // reach attached properties. Trying to instantiate it fails with the given text as the
        // error message.
        qmlRegisterUncreatableType<SketchBorderPosition>(URI, 1, 0, "SketchBorderPosition", QStringLiteral("Enum"));
        qmlRegisterUncreatableType<SketchTextBehaviour>(URI, 1, 0, "SketchTextBehaviour", QStringLiteral("Enum"));
        qmlRegisterUncreatableType<SketchFlipTransform>(URI, 1, 0, "SketchFlipTransform",
                                                        QStringLiteral("Attached property"));
        qmlRegisterType<SketchLayerStyle>(URI, 1, 0, "SketchLayerStyle");
        qmlRegisterType<SketchTextStyle>(URI, 1, 0, "SketchTextStyle");
        qmlRegisterType<SketchLinePrimitive>(URI, 1, 0, "SketchLinePrimitive");
        qmlRegisterType<SketchOvalPrimitive>(URI, 1, 0, "SketchOvalPrimitive");
        qmlRegisterType<SketchRectanglePrimitive>(URI, 1, 0, "SketchRectanglePrimitive");
        qmlRegisterType<SketchShadowRectanglePrimitive>(URI, 1, 0, "SketchShadowRectanglePrimitive");
        qmlRegisterType<SketchTextMetrics>(URI, 1, 0, "SketchTextMetrics");
        qmlRegisterType<SketchQuickButton>(URI, 1, 0, "SketchQuickButton");
        // QML checks revisions class by class along the inheritance chain, so registering the
        // button alone would leave the revisioned members of its bases hidden. Abstract button,
        // control and item therefore have a call each. The check box, radio button and tab button
        // below share these bases, so the calls aren't repeated for them.
        registerSketchBaseRevision<QQuickAbstractButton>(URI, QTypeRevision::fromVersion(2, 5));
        registerSketchBaseRevision<QQuickControl>(URI, QTypeRevision::fromVersion(2, 5));
        registerSketchBaseRevision<QQuickItem>(URI, QTypeRevision::fromVersion(2, 11));
        qmlRegisterType<SketchQuickCheckBox>(URI, 1, 0, "SketchQuickCheckBox");
        // QQuickCheckBox isn't part of the push button's chain, so its own revisioned members need
        // this extra entry.
        registerSketchBaseRevision<QQuickCheckBox>(URI, QTypeRevision::fromVersion(2, 4));
        qmlRegisterType<SketchQuickComboBoxPopup>(URI, 1, 0, "SketchQuickComboBoxPopup");
        // QQuickPopup isn't a QQuickItem, so none of the item and control entries above reach the
        // popup type.
        registerSketchBaseRevision<QQuickPopup>(URI, QTypeRevision::fromVersion(2, 8));
        qmlRegisterType<SketchQuickComboBox>(URI, 1, 0, "SketchQuickComboBox");
        registerSketchBaseRevision<QQuickComboBox>(URI, QTypeRevision::fromVersion(2, 15));
        qmlRegisterType<SketchQuickRadioButton>(URI, 1, 0, "SketchQuickRadioButton");
        qmlRegisterType<SketchQuickTabButton>(URI, 1, 0, "SketchQuickTabButton");
        qmlRegisterType<SketchTextArea>(URI, 1, 0, "SketchTextArea");
        // QQuickTextArea derives from QQuickTextEdit and not from QQuickControl, so the control
        // entry doesn't cover it and both text classes are entered with their own revision.
        registerSketchBaseRevision<QQuickTextArea>(URI, QTypeRevision::fromVersion(2, 5));
        registerSketchBaseRevision<QQuickTextEdit>(URI, QTypeRevision::fromVersion(2, 10));
        qmlRegisterType<SketchTextField>(URI, 1, 0, "SketchTextField");
        // The same holds for the single-line field, where QQuickTextField derives from
        // QQuickTextInput. The order of the two calls doesn't matter, since an entry concerns one
        // class.
        registerSketchBaseRevision<QQuickTextInput>(URI, QTypeRevision::fromVersion(2, 9));
        registerSketchBaseRevision<QQuickTextField>(URI, QTypeRevision::fromVersion(2, 5));
        qmlRegisterSingletonType<SketchSharedTooltipStyle>(URI, 1, 0, "SketchSharedTooltipStyle",
                                                           &SketchSharedTooltipStyle::qmlSingleton);
        qmlRegisterUncreatableType<SketchSharedTooltipAttachedProperty>(URI, 1, 0, "SketchSharedTooltip",
                                                                        QStringLiteral("Internal class"));
    }
    for (const SketchQmlDirectory& directory : kQmlFiles) {
        for (const char* type : directory.types) {
            // Directory "Controls/" and type "SketchButton" give
            // qrc:/qml/ZkSketchQuick/Controls/SketchButton.qml. Both values go into a single arg
            // call, which substitutes them in one pass, so a percent sign in the first can't be
            // taken for a placeholder of the second.
            const QUrl url(QStringLiteral("qrc:/qml/ZkSketchQuick/%1%2.qml")
                               .arg(QLatin1String(directory.directory), QLatin1String(type)),
                           QUrl::TolerantMode);
            // The overload with a URL registers a composite type: the document is loaded when the
            // type is used and not here, so a file may refer to types that the loop registers
            // later.
            qmlRegisterType(url, directory.uri, 1, 0, type);
        }
    }
}
