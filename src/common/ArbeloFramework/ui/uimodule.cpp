#include "ui/uimodule.h"

#include <QQmlEngine>
#include <QUrl>
#include <QtQml>

#include "ui/misc/arbeloapplicationwindow.h"
#include "ui/misc/arbeloquickview.h"
#include "library/qmlsearchsortfilterproxymodel.h"
#include "ui/misc/applicationfonts.h"
#include "ui/misc/iconfontprovider.h"
#include "ui/misc/filedialogsystem.h"
#include "ui/misc/fontstyleslistmodel.h"
#include "ui/misc/qmlsortfiltermodels.h"
#include "ui/misc/uisettings.h"
#include "ui/quickitems/borders.h"
#include "ui/quickitems/frames.h"
#include "ui/quickitems/linkcurve.h"
#include "ui/quickitems/collapsiblecolumn.h"
#include "ui/quickitems/richtextdocumenthandler.h"
#include "ui/quickitems/sharedrichtexttoolbar.h"
#include "ui/quickitems/smallqmltypes.h"
#include "ui/quickitems/trackers.h"
#include "ui/sketch/arbelouisketchqml.h"

namespace {

const char* const RUVIDEVI_UI_URI = "RuvideviArbelo.UI";
const char* const ARBELO_UI_URI = "Arbelo.UI";
const char* const SKETCH_IMPL_URI = "Arbelo.UI.Sketch.impl";
const char* const RUVIDEVI_UI_FOLDER = "RuvideviArbelo/UI/";
const char* const ARBELO_UI_FOLDER = "Arbelo/UI/";
const char* const SKETCH_IMPL_FOLDER = "Arbelo/UI/Sketch/impl/";
const QString INTERNAL_CLASS = QStringLiteral("Internal class");

// The kit's controls of each module, in registration order.
const std::initializer_list<const char*> RUVIDEVI_UI_CONTROLS = {"ShadowedCircle", "ShadowedRectangle", "DragNDropFeedback", "DragCorner", "DragSide",
                      "DraggableListItem", "DraggableList", "TextField", "TextFieldErrorHandler", "Expander",
                      "CheckBox", "TabButton", "SunkenSwitch", "OnOffButton", "BaseDialog", "BaseComboBox",
                      "DarkComboBox", "DarkStringComboBox", "DarkObjectComboBox", "DarkTextField",
                      "DarkPseudoTooltip", "DarkTextFieldErrorHandler", "TooltipWithMaxWidth", "LightComboBox",
                      "LightObjectComboBox", "LightBooleanComboBox", "LightEnumComboBox", "LightTextField",
                      "IScrollableTextArea", "ITooltip", "IText"};
const std::initializer_list<const char*> ARBELO_UI_CONTROLS = {"PopupDetailedMessage_Ok", "PopupInformativeMessage_Ok", "PopupInformativeMessage_Ok_Cancel",
                      "PopupMessage_Ok", "RichTextToolbar", "CertificateInput", "ArbeloBusyIndicator", "CopyFeedback",
                      "DarkCertificateInput", "FileDialogInput", "FileDialogInputDark", "GhostDragCounter",
                      "ListViewAutoScrollOnDrag", "ToggleExpander", "ScrollNDragList", "ScrollNDragListItem", "Slider",
                      "SpeedItem"};
const std::initializer_list<const char*> SKETCH_IMPL_CONTROLS = {"BigRoundButtonToolItem", "ButtonColoriconPicker", "ColorsIconsPopup", "ColorsToolbar", "ComboboxIo",
                      "ComboboxJetSmallDark", "ComboboxJetSmallDarkSearch", "ComboboxMiniEnum",
                      "ComboboxSearchMiniWithError", "ComboboxSearchWithError", "ComboboxSmallDark",
                      "ComboboxSmallDarkBoolean", "ComboboxSmallDarkEnum", "ComboboxSmallDarkUntypedData",
                      "ComboboxToolText", "ComboboxToolTextFontFamilies", "ComboboxToolTextFontSizes",
                      "ComboboxToolTextFontStyles", "ImageResizeOverlay", "ImageResizeOverlayCornerHandle", "Scrollbar",
                      "SliderDark", "TextareaJetDark", "TextareaRichtextNoscroll", "ToggleColoriconPicker",
                      "ToggleColorPicker1", "ToggleColorPicker2", "TogglePopupColor", "TogglePopupColorDark", "Toolbox",
                      "UIConflictsColorIcon"};

// A QML file of the kit registered as a type (or a singleton) of its module (a missing file is
// reported at start).
void registerKitQmlFile(const char* uri, const char* folder, const char* name, bool singleton = false)
{
    AbstractModule::registerQmlFile(UIModule::qmlFileUrl(folder, name), uri, name, singleton);
}

void registerQmlFiles(const char* uri, const char* folder, const std::initializer_list<const char*>& names)
{
    for (const char* name : names)
        registerKitQmlFile(uri, folder, name);
}

} // namespace

QUrl UIModule::qmlFileUrl(const char* folder, const char* name)
{
    return QUrl(QStringLiteral("qrc:/qml/") + QLatin1String(folder) + QLatin1String(name) + QStringLiteral(".qml"));
}

const QList<UIModule::QmlControl>& UIModule::qmlControls()
{
    static const QList<QmlControl> controls = [] {
        QList<QmlControl> list{{RUVIDEVI_UI_URI, "ArbeloDropArea"}};
        for (const auto& [uri, names] : {std::pair{RUVIDEVI_UI_URI, RUVIDEVI_UI_CONTROLS},
                                         std::pair{ARBELO_UI_URI, ARBELO_UI_CONTROLS},
                                         std::pair{SKETCH_IMPL_URI, SKETCH_IMPL_CONTROLS}})
            for (const char* name : names)
                list.append(QmlControl{uri, name});
        return list;
    }();
    return controls;
}

void UIModule::extendQmlEngine(QQmlEngine* engine)
{
    if (engine == nullptr)
        return;
    // The kit's fonts, known before the engine makes any text.
    ApplicationFonts::registerAll();
    engine->addImageProvider(QStringLiteral("ombarbelofont"),
                             new IconFontProvider(QStringLiteral(":/resources/fonts/vorezidur-ariza/config.json"), 16));
    engine->addImageProvider(QStringLiteral("ombtoolsfont"),
                             new IconFontProvider(QStringLiteral(":/resources/fonts/ombtools-icons/config.json"), 16));
}

void UIModule::registerQmlTypes()
{
    // "RuvideviArbelo.UI"
    for (const char* name : {"ArbeloFont", "OmbarbeloFont", "OmbsystemFont", "OmbtoolsFont"})
        registerKitQmlFile(RUVIDEVI_UI_URI, RUVIDEVI_UI_FOLDER, name, true);
    qmlRegisterType<DynamicApplicationWindow>(RUVIDEVI_UI_URI, 1, 0, "DynamicApplicationWindow");
    qmlRegisterType<ArbeloApplicationWindow>(RUVIDEVI_UI_URI, 1, 0, "ArbeloApplicationWindow");
    qmlRegisterRevision<QQuickApplicationWindow, 3>(RUVIDEVI_UI_URI, 1, 0);
    qmlRegisterUncreatableType<ArbeloQuickView>(RUVIDEVI_UI_URI, 1, 0, "ArbeloQuickView", INTERNAL_CLASS);
    qmlRegisterSingletonType<UISettings>(RUVIDEVI_UI_URI, 1, 0, "UISettings", &UISettings::qmlSingleton);
    qmlRegisterType<CollapsibleColumn>(RUVIDEVI_UI_URI, 1, 0, "CollapsibleColumn");
    qmlRegisterType<Border>(RUVIDEVI_UI_URI, 1, 0, "Border");
    qmlRegisterType<Bracket>(RUVIDEVI_UI_URI, 1, 0, "Bracket");
    qmlRegisterType<BracketFrame>(RUVIDEVI_UI_URI, 1, 0, "BracketFrame");
    qmlRegisterType<Corner>(RUVIDEVI_UI_URI, 1, 0, "Corner");
    qmlRegisterType<CurlyBracketFrame>(RUVIDEVI_UI_URI, 1, 0, "CurlyBracketFrame");
    qmlRegisterType<DetectInnerPressArea>(RUVIDEVI_UI_URI, 1, 0, "DetectInnerPressArea");
    qmlRegisterType<HexagonalFrame>(RUVIDEVI_UI_URI, 1, 0, "HexagonalFrame");
    qmlRegisterType<KeyboardTracker>(RUVIDEVI_UI_URI, 1, 0, "KeyboardTracker");
    qmlRegisterType<Lozenge>(RUVIDEVI_UI_URI, 1, 0, "Lozenge");
    qmlRegisterType<MouseTracker>(RUVIDEVI_UI_URI, 1, 0, "MouseTracker");
    qmlRegisterType<PressArea>(RUVIDEVI_UI_URI, 1, 0, "PressArea");
    qmlRegisterType<RichTextDocumentHandler>(RUVIDEVI_UI_URI, 1, 0, "RichTextDocumentHandler");
    qmlRegisterSingletonType<SharedRichTextToolbarController>(RUVIDEVI_UI_URI, 1, 0, "SharedRichTextToolbarController",
                                                              &SharedRichTextToolbarController::qmlSingleton);
    qmlRegisterUncreatableType<SharedRichTextToolbarAttachedProperty>(RUVIDEVI_UI_URI, 1, 0, "SharedRichTextToolbar",
                                                                      QStringLiteral("Inernal class"));
    qmlRegisterType<Throttle>(RUVIDEVI_UI_URI, 1, 0, "Throttle");
    qmlRegisterType<TwoStrokesCubicBezierCurve>(RUVIDEVI_UI_URI, 1, 0, "TwoStrokesCubicBezierCurve");
    qmlRegisterType<CustomFocusScope>(RUVIDEVI_UI_URI, 1, 0, "CustomFocusScope");
    qmlRegisterType<CustomDoubleValidator>(RUVIDEVI_UI_URI, 1, 0, "CustomDoubleValidator");
    qmlRegisterType<QmlFontStylesListModel>(RUVIDEVI_UI_URI, 1, 0, "FontStylesListModel");
    qmlRegisterType<QmlSortFilter>(RUVIDEVI_UI_URI, 1, 0, "SortFilter");
    qmlRegisterType<QmlSortFilterPackageOrClassByFullyQualifiedName>(RUVIDEVI_UI_URI, 1, 0,
                                                                     "SortFilterPackageOrClassByFullyQualifiedName");
    qmlRegisterType<QmlSortFilterIntListModel>(RUVIDEVI_UI_URI, 1, 0, "SortFilterIntListModel");
    qmlRegisterType<QmlSortFilterQStringListModel>(RUVIDEVI_UI_URI, 1, 0, "SortFilterQStringListModel");
    registerKitQmlFile(RUVIDEVI_UI_URI, RUVIDEVI_UI_FOLDER, "ArbeloDropArea");
    registerKitQmlFile(RUVIDEVI_UI_URI, RUVIDEVI_UI_FOLDER, "ArbeloTheme", true);
    registerKitQmlFile(RUVIDEVI_UI_URI, RUVIDEVI_UI_FOLDER, "ArbeloMessages", true);
    registerQmlFiles(RUVIDEVI_UI_URI, RUVIDEVI_UI_FOLDER, RUVIDEVI_UI_CONTROLS);

    // "Arbelo.UI"
    registerKitQmlFile(ARBELO_UI_URI, ARBELO_UI_FOLDER, "ArbeloValidators", true);
    qmlRegisterType<FileDialogSystem>(ARBELO_UI_URI, 1, 0, "FileDialogSystem");
    qmlRegisterType<QmlSortFilterSpeeds>(ARBELO_UI_URI, 1, 0, "SortFilterSpeeds");
    qmlRegisterUncreatableType<Speed>(ARBELO_UI_URI, 1, 0, "Speed", INTERNAL_CLASS);
    registerQmlFiles(ARBELO_UI_URI, ARBELO_UI_FOLDER, ARBELO_UI_CONTROLS);

    // "Arbelo.UI.Sketch": the design-generated components, registered by their own code.
    ArbeloUISketchQml::registerTypes();

    // "Arbelo.UI.Sketch.impl"
    registerQmlFiles(SKETCH_IMPL_URI, SKETCH_IMPL_FOLDER, SKETCH_IMPL_CONTROLS);
}
