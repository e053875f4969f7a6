#!/usr/bin/env python3
"""Writes the QML files of the design-generated components (qml/*.qml) from the design's tables.

The generated files are committed; run this again after changing a table below (needs
python3-numpy, through make_images.py, which names the images):

    python3 generate_components.py

The theme (ArbeloUISketchTheme.qml) and font-loader (ArbeloUISketchFontLoaders.qml) singletons are
kept by hand. The image file names come from make_images.py.
"""

import os

import make_images

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGE_FOLDER = "qrc:/resources/Arbelo/UI/Sketch/images/"

IMPORTS = """import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
"""
IMPL_IMPORT = "import ZkSketchQuick.Controls.impl 1.0\n"
TEMPLATES_IMPORT = "import QtQuick.Templates as T\n"

# --- values ---------------------------------------------------------------------------------


def colour(value):
    """A theme token or a literal colour ("#..." or "transparent")."""
    if value.startswith("#") or value == "transparent":
        return '"%s"' % value
    return "ArbeloUISketchTheme." + value


def image_url(layer, digits):
    return '"%s%s.png"' % (IMAGE_FOLDER, make_images.file_name(layer, digits))


def number(value):
    return ("%g" % value) if isinstance(value, float) else str(value)


WEIGHTS = {
    None: ("Font.Normal", None, False), "bold": ("Font.Bold", "Bold", False),
    "medium": ("Font.Medium", "Medium", False), "semibold": ("Font.DemiBold", "SemiBold", False),
    "italic": ("Font.Normal", "Italic", True), "medium italic": ("Font.Medium", "Medium Italic", True),
}


def font_lines(font):
    """font: (family, pixel size, weight or None[, "capitals"])."""
    family, size, weight = font[:3]
    weight_value, style_name, italic = WEIGHTS[weight]
    lines = ['font.family: "%s"' % family, "font.pixelSize: %s" % number(size), "font.weight: %s" % weight_value]
    if style_name:
        lines.append('font.styleName: "%s"' % style_name)
    lines.append("font.italic: %s" % ("true" if italic else "false"))
    if "capitals" in font[3:]:
        lines.append("font.capitalization: Font.AllUppercase")
    return lines


H_ALIGN = {"left": "Text.AlignLeft", "centre": "Text.AlignHCenter", "right": "Text.AlignRight"}
V_ALIGN = {"top": "Text.AlignTop", "middle": "Text.AlignVCenter", "bottom": "Text.AlignBottom"}


def text_data(text=None, font=None, color=None, style=None, padding=(0, 0, 0, 0), align=("left", "middle"),
              line_height=None, auto_height=False, opacity=None, glyph=None, **_):
    """The lines of a TextData object."""
    lines = []
    if style:
        lines.append("textStyle: ArbeloUISketchTheme." + style)
    if color:
        lines.append("color: " + colour(color))
    if font:
        lines += font_lines(font)
    if glyph is not None:
        lines.append('text: "\\u%04X"' % glyph)
    elif text is not None:
        lines.append('text: qsTr("%s")' % text)
    for side, value in zip(("left", "top", "right", "bottom"), padding):
        if value:
            lines.append("%sPadding: %s" % (side, number(value)))
    lines.append("horizontalAlignment: " + H_ALIGN[align[0]])
    lines.append("verticalAlignment: " + V_ALIGN["middle" if auto_height else align[1]])
    lines.append("textBehaviour: SketchTextBehaviour.%s" % ("AutoHeight" if auto_height else "FixedSize"))
    if line_height:
        lines += ["lineHeightMode: Text.FixedHeight", "lineHeight: %s" % number(line_height)]
    if opacity is not None:
        lines.append("opacity: %s" % number(opacity))
    return lines


def rect_data(fill="transparent", opacity=None, radius=None, border=None, padding=None, corners=None):
    """The lines of a RectangleData object. border: (colour, width, "inside"|"center"|"outside")."""
    lines = ["fillColor: " + colour(fill)]
    if border:
        lines += ["borderColor: " + colour(border[0]), "borderWidth: %s" % number(border[1]),
                  "borderPosition: SketchBorderPosition.%s" % {"inside": "Inside", "center": "Center",
                                                               "outside": "Outside"}[border[2]]]
    else:
        lines.append("borderWidth: 0")
    if opacity is not None:
        lines.append("opacity: %s" % number(opacity))
    if radius is not None:
        lines.append("radius: %s" % number(radius))
    if corners:
        for name, value in zip(("topLeftRadius", "topRightRadius", "bottomRightRadius", "bottomLeftRadius"), corners):
            lines.append("%s: %s" % (name, number(value)))
    if padding:
        for side, value in zip(("left", "top", "right", "bottom"), padding):
            if value:
                lines.append("%sPadding: %s" % (side, number(value)))
    return lines


def image_data(layer, digits, insets=(0, 0, 0, 0), padding=None, opacity=None):
    lines = ["source: " + image_url(layer, digits)]
    for side, value in zip(("left", "top", "right", "bottom"), insets):
        if value:
            lines.append("%sInset: %s" % (side, number(value)))
    if padding:
        for side, value in zip(("left", "top", "right", "bottom"), padding):
            if value:
                lines.append("%sPadding: %s" % (side, number(value)))
    if opacity is not None:
        lines.append("opacity: %s" % number(opacity))
    return lines


class Writer:
    def __init__(self):
        self.lines = []
        self.depth = 0

    def line(self, text=""):
        self.lines.append(("    " * self.depth + text) if text else "")

    def open(self, text):
        self.line(text + " {")
        self.depth += 1

    def close(self, suffix=""):
        self.depth -= 1
        self.line("}" + suffix)

    def block(self, head, body):
        self.open(head)
        for text in body:
            self.line(text)
        self.close()

    def text(self):
        return "\n".join(self.lines) + "\n"


def write_file(name, header_comment, imports, writer):
    with open(os.path.join(HERE, "qml", name + ".qml"), "w", encoding="utf-8") as f:
        f.write("// %s\n" % header_comment)
        f.write(imports)
        f.write("\n")
        f.write(writer.text())


# --- static symbols ---------------------------------------------------------------------------
# A layer: (kind, name, geometry, properties, exposed). Geometry: "fill", ("less", l, t, r, b),
# (x, y, w, h) or ("right", margin, y, w, h). Unexposed layers are named after their kind.

def R(name, geometry, fill, opacity=None, radius=None, border=None, exposed=True):
    return ("rect", name, geometry, dict(fill=fill, opacity=opacity, radius=radius, border=border), exposed)


def O(name, geometry, fill, exposed=True):
    return ("oval", name, geometry, dict(fill=fill), exposed)


def TX(name, geometry, color, font, glyph, exposed=True, opacity=None):
    return ("text", name, geometry, dict(color=color, font=font, glyph=glyph, opacity=opacity), exposed)


def IM(name, geometry, digits, insets=(0, 0, 0, 0), exposed=True):
    return ("image", name, geometry, dict(digits=digits, insets=insets), exposed)


def BI(name, geometry, digits, insets=(0, 0, 0, 0), exposed=True):
    return ("borderImage", name, geometry, dict(digits=digits, insets=insets), exposed)


def GR(name, geometry, children, extra=(), exposed=True):
    return ("group", name, geometry, dict(children=children, extra=list(extra)), exposed)


VZ = "vorezidur-ariza"


def geometry_lines(geometry):
    if geometry == "fill":
        return ["anchors.fill: parent"]
    if geometry[0] == "less":
        return ["anchors.fill: parent"] + ["anchors.%sMargin: %s" % (side, number(v)) for side, v in
                                           zip(("left", "top", "right", "bottom"), geometry[1:]) if v]
    if geometry[0] == "right":
        _, margin, y, w, h = geometry
        return ["anchors.right: parent.right", "anchors.rightMargin: %s" % number(margin), "y: %s" % number(y),
                "width: %s" % number(w), "height: %s" % number(h)]
    if geometry[0] == "sides":  # along the left and right edges, at the top, of a height
        return ["anchors.left: parent.left", "anchors.right: parent.right", "anchors.top: parent.top",
                "height: %s" % number(geometry[1])]
    x, y, w, h = geometry
    return ["x: %s" % number(x), "y: %s" % number(y), "width: %s" % number(w), "height: %s" % number(h)]


def layer_image_name(digits):
    for layer, d, _, _ in make_images.IMAGES:
        if d == digits:
            return layer
    raise KeyError(digits)


def write_layer(w, layer, used):
    kind, name, geometry, props, exposed = layer
    if name is None:
        name = kind
        n = 2
        while name in used:
            name = "%s%d" % (kind, n)
            n += 1
    used.add(name)
    head = {"rect": "SketchRectangle", "oval": "SketchOval", "text": "SketchText", "image": "SketchSimpleImage",
            "borderImage": "SketchBorderImage", "group": "Item"}[kind]
    w.open(head)
    w.line("id: " + name)
    w.line('objectName: "%s"' % name)
    for text in geometry_lines(geometry):
        w.line(text)
    if kind in ("rect", "oval"):
        body = rect_data(props["fill"], props.get("opacity"), props.get("radius"), props.get("border"))
        if kind == "oval":
            body = [b for b in body if not b.startswith("radius")]
        for text in body:
            w.line(text)
    elif kind == "text":
        w.line("textBehaviour: SketchTextBehaviour.FixedSize")
        w.line("color: " + colour(props["color"]))
        for text in font_lines(props["font"]):
            w.line(text)
        w.line("horizontalAlignment: Text.AlignHCenter")
        w.line("verticalAlignment: Text.AlignVCenter")
        w.line('text: "\\u%04X"' % props["glyph"])
        if props.get("opacity") is not None:
            w.line("opacity: %s" % number(props["opacity"]))
    elif kind in ("image", "borderImage"):
        digits = props["digits"]
        w.line("source: " + image_url(layer_image_name(digits), digits))
        for side, value in zip(("left", "top", "right", "bottom"), props["insets"]):
            if value:
                w.line("%sInset: %s" % (side, number(value)))
        if props.get("opacity") is not None:
            w.line("opacity: %s" % number(props["opacity"]))
    elif kind == "group":
        for text in props["extra"]:
            w.line(text)
        for child in props["children"]:
            write_layer(w, child, used)
    w.close()
    return [name] if exposed else []


def collect_exposed(layers):
    names = []
    for kind, name, _, props, exposed in layers:
        if exposed and name:
            names.append(name)
        if kind == "group":
            names += collect_exposed(props["children"])
    return names


def static_symbol(name, size, layers, comment, extra=()):
    w = Writer()
    w.open("Item")
    w.line("id: root")
    w.line()
    for alias in collect_exposed(layers):
        w.line("property alias %s: %s" % (alias, alias))
    w.line()
    w.line("implicitWidth: %s" % number(size[0]))
    w.line("implicitHeight: %s" % number(size[1]))
    for text in extra:
        w.line(text)
    w.line()
    used = set()
    for layer in layers:
        write_layer(w, layer, used)
    w.close()
    write_file(name, comment, IMPORTS, w)


def checkbox_icon(fill_layers, feedback=None):
    layers = list(fill_layers)
    if feedback:
        layers.append(R(feedback[0], (0, 0, 16, 16), feedback[1], feedback[2], 1))
    return layers


EMPTY = [R(None, (0, 0, 16, 16), "transparent", None, 1.33, ("ombGreyGrey4", 1.33, "inside"), exposed=False)]
CHECKED = lambda digits: [R(None, (0, 0, 16, 16), "ombColorWhite", None, 1.33, exposed=False),
                          IM("defaultIndicator", (1, 3, 14, 11), digits)]
PARTIAL = [R(None, (0, 0, 16, 16), "ombColorWhite", None, 1.33, exposed=False),
           R("defaultIndicator", (3, 7, 10, 2), "ombGreyGrey9", None, 1)]
HOVER = ("hoverFeedback", "ombGreyGrey3InspectorHover", 0.25)
PRESS = ("pressFeedback", "ombGreyGrey4", 0.5)


def switch(group_x, knob, track, mirrored, disabled=None):
    """A switch: a track with a knob at the group's right edge; "off" mirrors the group."""
    knob_digits, knob_insets = knob
    extra = ["SketchFlipTransform.horizontally: true"] if mirrored else []
    track_layer = IM("track", (0, 2, 24, 10), track)
    if disabled == "group":
        extra.append("opacity: 0.4")
    group = GR("group", (group_x, 1, 26, 14), [track_layer, IM("knob", ("right", 0, 0, 14, 14), knob_digits,
                                                                     knob_insets)], extra)
    return [group]


STATIC_SYMBOLS = [
    ("IconV4RescaleHandleDark", (16, 16), [TX("icon", "fill", "ombColorWhite", (VZ, 16, None), 0xE819)]),
    ("PopupToolboxColor", (26, 26), [BI(None, "fill", "C924", (-2, -2, -2, -4), exposed=False)]),
    ("ToolboxColor", (26, 26), [BI(None, "fill", "028C", (-2, -2, -2, -4), exposed=False)]),
    ("ToolboxOthers", (28, 28), [BI(None, "fill", "AA2A", (-2, -2, -2, -2), exposed=False),
                                 TX("icon", (6, 6, 16, 16), "ombGreyGrey6", (VZ, 16, None), 0xE813)]),
    ("UIConflictsColorIcon", (16, 16), [O("colorOval", (2, 2, 12, 12), "ombColorOrangeOmb"),
                                        R("colorBorder", (1, 1, 14, 14), "transparent", None, 7,
                                          ("ombColorWhite", 1, "inside"))]),
    ("UIElementsBackgroundDefaultBackground", (24, 24), [R(None, "fill", "ombColorWhite", None, 3, exposed=False)]),
    ("UIElementsBackgroundDefaultBackgroundDark", (24, 24),
     [R(None, "fill", "ombGreyGrey7bisDark1Bkg2", None, 3, exposed=False)]),
    ("UIElementsBackgroundDefaultBackgroundI2", (185, 24),
     [R("defaultBackground", "fill", "ombGreyGrey1TextfieldBkg", None, 3),
      TX("icon", (2, 4, 16, 16), "ombGreyGrey4", (VZ, 16, None), 0xE800)]),
    ("UIElementsBackgroundDisabledBackground", (185, 24),
     [R(None, "fill", "ombGreyGrey2InspectorBkg", None, 3, exposed=False)]),
    ("UIElementsBackgroundDisabledBackgroundDark", (24, 24),
     [R(None, "fill", "ombGreyGrey7", 0.4, 3, exposed=False)]),
    ("UIElementsBackgroundErrorBackground", (24, 24),
     [R(None, "fill", "ombColorWhite", None, 3, ("ombColorErrorOmb", 1, "inside"), exposed=False)]),
    ("UIElementsBackgroundErrorBackgroundDark", (24, 24),
     [R(None, "fill", "ombGreyGrey8DarkBkgOver", None, 3, ("ombColorErrorOmb", 1, "inside"), exposed=False)]),
    ("UIElementsBackgroundFocusedBackground", (24, 24), [BI("focusedBackground", "fill", "B129", (-3, -3, -3, -3))]),
    ("UIElementsBackgroundFocusedBackgroundDark", (24, 24),
     [R(None, "fill", "ombGreyGrey8DarkBkgOver", None, 3, ("ombColorOrangeOmb", 1, "inside"), exposed=False)]),
    ("UIElementsBackgroundFocusedBackgroundDarkSquare", (24, 24),
     [R(None, "fill", "ombGreyGrey8DarkBkgOver", None, 0, exposed=False)]),
    ("UIElementsBackgroundHoveredBackground", (24, 24),
     [R("defaultBackground", "fill", "missingSwatchC7C7C8", 0.25, 3),
      IM("iconSearch", ("right", 5, 5, 14, 14), "BFDF")]),
    ("UIElementsBackgroundHoveredBackgroundDark", (24, 24),
     [R("defaultBackground", "fill", "missingSwatch1C1D26", 0.25, 3),
      IM("iconSearch", ("right", 5, 5, 14, 14), "7CFC")]),
    ("UIElementsBackgroundLibraryButton", (104, 38),
     [BI("defaultBackground", "fill", "3D15", (-6, -6, -6, -6)), IM("combinedShape", (14, 11, 17, 16), "7466")]),
    ("UIElementsBackgroundMenuBackground", (68, 28), [BI("focusFeedback", "fill", "EB6C", (-2, -2, -2, -2))]),
    ("UIElementsBackgroundMiniDefaultBackground", (185, 18),
     [R("defaultBackground", "fill", "ombGreyGrey1TextfieldBkg", None, 3),
      TX("icon", (3, 3, 12, 12), "ombGreyGrey4", (VZ, 12, None), 0xE800)]),
    ("UIElementsBackgroundMiniDisabledBackground", (185, 18),
     [R(None, "fill", "ombGreyGrey2InspectorBkg", None, 3, exposed=False)]),
    ("UIElementsBackgroundOpenedBackground", (24, 24), [BI("openedBackground", "fill", "DBA7", (-4, -4, -4, -4))]),
    ("UIElementsBackgroundOpenedBackgroundDark", (24, 24),
     [BI("openedBackground", "fill", "7C31", (-4, -4, -4, -4))]),
    ("UIElementsBackgroundOpenedBackgroundShadow", (24, 24),
     [BI("focusedBackground", "fill", "F627", (-3, -3, -3, -3))]),
    ("UIElementsBackgroundPopupBackground", (24, 24), [BI("focusedBackground", "fill", "4FE1", (-4, -4, -4, -4))]),
    ("UIElementsBackgroundPopupBackgroundDark", (24, 24),
     [BI("focusedBackground", "fill", "EC4A", (-4, -4, -4, -4))]),
    ("UIElementsBackgroundRectangularColorButton", (24, 24),
     [BI("defaultBackground", "fill", "C5C8", (-2, -2, -2, -2))]),
    ("UIElementsBackgroundReplyDefaultBackground", (24, 24),
     [R(None, "fill", "ombGreyGrey0LightPopupBackground", None, 3, ("ombGreyGrey2", 1, "inside"), exposed=False)]),
    ("UIElementsBackgroundSliderDefaultBackground", (130, 2), [BI("defaultBackground", "fill", "8952")]),
    ("UIElementsBackgroundSliderDefaultProgress", (130, 2), [BI("defaultProgress", "fill", "0F4C")]),
    ("UIElementsBackgroundSliderDisabledBackground", (130, 2), [BI("disabledBackground", "fill", "729E")]),
    ("UIElementsBackgroundSliderDisabledProgress", (130, 2), [BI("disabledProgress", "fill", "7955")]),
    ("UIElementsBackgroundTogglePopupDefaultBackground", (40, 20),
     [TX("defaultndicator", ("right", 2, 2, 16, 16), "ombGreyGrey6", (VZ, 12, None), 0xE800)]),
    ("UIElementsBackgroundTogglePopupCheckedDefaultBackground", (40, 20),
     [R("checkedDefaultBackground", "fill", "ombGreyGrey1TextfieldBkg", None, 3),
      TX("defaultndicator", ("right", 2, 2, 16, 16), "ombGreyGrey6", (VZ, 12, None), 0xE800)]),
    ("UIElementsBackgroundTogglePopupDisabledBackground", (40, 20),
     [TX("disabledndicator", ("right", 2, 2, 16, 16), "ombGreyGrey6", (VZ, 12, None), 0xE800, opacity=0.4)]),
    ("UIElementsBackgroundTogglePopupDarkDefaultBackground", (40, 20),
     [TX("defaultndicator", ("right", 2, 2, 16, 16), "ombGreyGrey4", (VZ, 12, None), 0xE800)]),
    ("UIElementsBackgroundTogglePopupDarkCheckedDefaultBackground", (40, 20),
     [R("checkedDefaultBackground", "fill", "ombGreyGrey7bisDark1Bkg2", None, 3),
      TX("defaultndicator", ("right", 2, 2, 16, 16), "ombColorWhite", (VZ, 12, None), 0xE800)]),
    ("UIElementsBackgroundTogglePopupDarkDisabledBackground", (40, 20),
     [TX("disabledndicator", ("right", 2, 2, 16, 16), "ombGreyGrey4", (VZ, 12, None), 0xE800, opacity=0.4)]),
    ("UIElementsCheckboxIconEmpty", (16, 16), checkbox_icon(EMPTY)),
    ("UIElementsCheckboxIconEmptyHover", (16, 16), checkbox_icon(EMPTY, HOVER)),
    ("UIElementsCheckboxIconEmptyPressed", (16, 16), checkbox_icon(EMPTY, PRESS)),
    ("UIElementsCheckboxIconChecked", (16, 16), checkbox_icon(CHECKED("776A"))),
    ("UIElementsCheckboxIconCheckedHover", (16, 16), checkbox_icon(CHECKED("42B9"), HOVER)),
    ("UIElementsCheckboxIconCheckedPressed", (16, 16), checkbox_icon(CHECKED("7D93"), PRESS)),
    ("UIElementsCheckboxIconPartiallyChecked", (16, 16), checkbox_icon(PARTIAL)),
    ("UIElementsCheckboxIconPartiallyCheckedHover", (16, 16), checkbox_icon(PARTIAL, HOVER)),
    ("UIElementsCheckboxIconPartiallyCheckedPressed", (16, 16), checkbox_icon(PARTIAL, PRESS)),
    ("UIElementsIconArrowDown", (16, 16), [TX("icon", "fill", "ombGreyGrey6", (VZ, 16, None), 0xE800)]),
    ("UIElementsIconArrowDownWhite", (16, 16), [TX("icon", "fill", "ombColorWhite", (VZ, 16, None), 0xE800)]),
    ("UIElementsIconInvalid", (20, 20),
     [O(None, "fill", "ombColorErrorOmb", exposed=False),
      TX("defaultText", (3, 3, 14, 14), "ombColorWhite", (VZ, 14, None), 0xE809)]),
    ("UIElementsIconMenu", (16, 16), [TX("icon", "fill", "ombGreyGrey6", (VZ, 16, None), 0xE813)]),
    ("UIElementsIconMenuWhite", (16, 16), [TX("icon", "fill", "ombColorWhite", (VZ, 16, None), 0xE813)]),
    ("UIElementsIconValid", (20, 20),
     [O(None, "fill", "ombColorValidOmb", exposed=False),
      TX("defaultText", (3, 3, 14, 14), "ombColorWhite", (VZ, 14, None), 0xE820)]),
    ("UIElementsIconWarning", (16, 16), [IM("shape", (1, 2, 14, 12), "EDCE")]),
    ("UIElementsLoaderMedium", (22, 22), [IM("loaderMedium", "fill", "83E9")]),
    ("UIElementsToggleOff", (28, 16), switch(0, ("19D4", (-1, -1, -1, -2)), "E3B6", True)),
    ("UIElementsToggleOffDisabled", (28, 16),
     [GR("group", (0, 1, 26, 14),
         [("image", "track", (0, 2, 24, 10), dict(digits="6F95", insets=(0, 0, 0, 0), opacity=0.4), True),
          IM("knob", ("right", 0, 0, 14, 14), "A870", (-1, -1, -1, -2))],
         ["SketchFlipTransform.horizontally: true"])]),
    ("UIElementsToggleOffDark", (28, 16), switch(0, ("3B62", (-1, -1, -2, -3)), "C04D", True)),
    ("UIElementsToggleOffDarkDisabled", (28, 16), switch(0, ("7E21", (-1, -1, -2, -3)), "D98A", True, "group")),
    ("UIElementsToggleOn", (28, 16), switch(2, ("932B", (-1, -1, -3, -3)), "82B0", False)),
    ("UIElementsToggleOnDisabled", (28, 16), switch(2, ("5C1E", (-1, -1, -3, -3)), "4A07", False, "group")),
    ("UIIHMStructureElementsLogoOMBOrange", (24, 24),
     [TX("logo", "fill", "ombColorOrangeOmb", (VZ, 24, None), 0xE824)]),
    ("WidgetPopupPalette", (56, 104),
     [BI("body", ("less", 0, 48, 0, 0), "ABF9", (-3, -3, -3, -3)),
      BI("header", ("sides", 48), "E5F8", (-3, -3, -3, -3))]),
    ("WidgetPopupPaletteColor", (56, 104),
     [BI("body", ("less", 0, 48, 0, 0), "ABF9", (-3, -3, -3, -3)),
      BI("header", ("sides", 48), "7EA2", (-3, -3, -3, -3))]),
]


def generate_static_symbols():
    for name, size, layers in STATIC_SYMBOLS:
        static_symbol(name, size, layers, "Design symbol %s: a static drawing of %s×%s." % (name, size[0], size[1]))
    return [name for name, _, _ in STATIC_SYMBOLS]


# The registration order of the module's components.
REGISTRATION_ORDER = """ToggleTextDark TextfieldSearchSmallForCombo SliderDark UIElementsBackgroundSliderDisabledBackground
UIElementsBackgroundSliderDisabledProgress UIElementsBackgroundSliderDefaultProgress
UIElementsBackgroundSliderDefaultBackground TextfieldCondensedLargeHeader ButtonApplyToLibrary ButtonUpdateArbelo
PopupDetailedMessage PopupInformativeMessage PopupBase PopupMessage PopupToolboxColor ButtonSystemviewIcon
ButtonGroupTextDark ButtonGroupTextMedium ButtonGroupText UIConflictsColorIcon ButtonColoriconPicker ButtonIcon
ButtonHeaderSmall ButtonHeader ButtonIconDark2 ButtonIconDark ButtonLibrary ButtonText ButtonTextIo ButtonJetGrey
ButtonTextRed ButtonTextDark ButtonTextGrey ButtonTextIconOrange ButtonTextIcon ButtonTextOrange Checkbox3statesDark
CheckboxDark CheckboxDarkMini ComboboxLibrary ComboboxSearchMiniWithError ComboboxSearchWithError ComboboxJetMiniDark
ComboboxJetSmallDark ComboboxToolText ComboboxSmallDark ComboboxMini ComboboxSmall ComboboxItemJetMiniDark
ComboboxItemJetSmallDark ComboboxItemListTool ComboboxItemListDark ComboboxItemListMini ComboboxItemList
ComboboxItemLibraryList MenuMenu MenuButtonLeftDarkPopup MenuButtonLeft MenuButtonLeftDark MenuButtonRightDarkPopup
MenuButtonRight MenuButtonRightDark MenuDark UIElementsMenuItemMenuItem UIElementsMenuItemMenuItemDark TabBarPalette
TabButtonPalette TextareaDarkScroll TextareaDark TextareaRichtextTool TextareaRichtextNoscroll TextfieldLibrary
TextfieldCondensedLarge TextfieldCondensedLargeDark TextfieldCondensedMedium TextfieldCondensedMediumDark
TextfieldJetSmallDarkWithError TextfieldJetSmallDark TextfieldJetDark TextfieldJet TextfieldJetCenteredDark
TextfieldSearch TextfieldSearchDark TextfieldJetSmallDarkForCombo TextfieldJetMiniDarkForCombo
TextfieldToolTextForCombo TextfieldSmallDarkForCombo TextfieldSmallBoldForCombo TextfieldSearchMiniForCombo
TextfieldMiniForCombo TextfieldSmallForCombo TextfieldMini TextfieldSmall TextfieldSmallDark ToggleBreadscrum
ToggleColorPicker1 ToggleColoriconPicker TogglePopupColorDark TogglePopupColor TogglePopupDark TogglePopup ToggleIcon
ToggleFilterDark ToggleToolboxDark ToggleIconDark ToggleTextGrey ToggleTextIcon ToggleTextIconDark
ToggleButtonGroupDark ToggleButtonGroupMedium ToggleButtonGroup Toolbox ToolboxOthers ToolboxColor
UIElementsBackgroundMiniDefaultBackground UIElementsBackgroundDefaultBackgroundI2
UIElementsBackgroundTogglePopupDarkDisabledBackground UIElementsBackgroundTogglePopupDisabledBackground
UIElementsBackgroundTogglePopupDarkCheckedDefaultBackground UIElementsBackgroundTogglePopupCheckedDefaultBackground
UIElementsBackgroundTogglePopupDarkDefaultBackground UIElementsBackgroundTogglePopupDefaultBackground
UIElementsBackgroundReplyDefaultBackground UIElementsBackgroundDefaultBackground
UIElementsBackgroundDefaultBackgroundDark UIElementsBackgroundMiniDisabledBackground
UIElementsBackgroundDisabledBackground UIElementsBackgroundDisabledBackgroundDark UIElementsBackgroundErrorBackground
UIElementsBackgroundErrorBackgroundDark UIElementsBackgroundFocusedBackground
UIElementsBackgroundFocusedBackgroundDarkSquare UIElementsBackgroundFocusedBackgroundDark
UIElementsBackgroundHoveredBackground UIElementsBackgroundHoveredBackgroundDark UIElementsBackgroundLibraryButton
UIElementsBackgroundMenuBackground UIElementsBackgroundOpenedBackgroundDark UIElementsBackgroundOpenedBackground
UIElementsBackgroundOpenedBackgroundShadow UIElementsBackgroundPopupBackgroundDark UIElementsBackgroundPopupBackground
UIElementsBackgroundRectangularColorButton UIElementsCheckboxIconPartiallyChecked UIElementsCheckboxIconChecked
UIElementsCheckboxIconPartiallyCheckedHover UIElementsCheckboxIconCheckedHover
UIElementsCheckboxIconPartiallyCheckedPressed UIElementsCheckboxIconCheckedPressed UIElementsCheckboxIconEmpty
UIElementsCheckboxIconEmptyHover UIElementsCheckboxIconEmptyPressed UIElementsErrorRight UIElementsError
UIElementsIconArrowDown UIElementsIconArrowDownWhite UIElementsIconMenu UIElementsIconMenuWhite UIElementsIconWarning
Scrollbar UIElementsToggleOffDisabled UIElementsToggleOff UIElementsToggleOffDarkDisabled UIElementsToggleOffDark
UIElementsToggleOnDisabled UIElementsToggleOn ButtonExtension ToggleColorPicker2 WidgetPopupPaletteColor
WidgetPopupPalette TextareaJetDarkSmallScrollNoBackground TextareaJetDarkSmallScrollWithError
TextareaJetDarkSmallScroll TextareaJetDarkSmall TextareaPopupDark TextareaPopupJet TextareaJetDarkScroll
TextareaJetDarkWithError TextareaHistory TextareaJetDark TextfieldJetRightDark IconV4RescaleHandleDark
ButtonCreateLine ButtonTool UIElementsIconValid UIElementsIconInvalid UIElementsLoaderMedium
UIIHMStructureElementsLogoOMBOrange""".split()


def write_type_list(generated):
    """The generated components in registration order, for ArbeloUISketchQml::registerTypes."""
    unknown = set(generated) - set(REGISTRATION_ORDER)
    if unknown:
        raise SystemExit("not in the registration order: %s" % sorted(unknown))
    names = [name for name in REGISTRATION_ORDER if name in set(generated)]
    with open(os.path.join(HERE, "arbelouisketchqml_types.h"), "w", encoding="utf-8") as f:
        f.write("// The components of \"Arbelo.UI.Sketch\" in registration order; written by generate_components.py.\n")
        f.write("#pragma once\n\n#include <initializer_list>\n\nnamespace ArbeloUISketchQml {\n\n")
        f.write("inline constexpr std::initializer_list<const char*> COMPONENTS = {\n")
        for name in names:
            f.write('    "%s",\n' % name)
        f.write("};\n\n} // namespace ArbeloUISketchQml\n")


def main():
    generated = generate_static_symbols()
    generated += generate_family(BUTTONS, "button", "Design symbol %s: a push button.")
    generated += generate_family(TOGGLES, "toggle", "Design symbol %s: a toggle button.")
    generated += generate_family(MENU_BUTTONS, "toggle", "Design symbol %s: a toggle button opening its menu.")
    generated += generate_family(CHECK_BOXES, "checkbox", "Design symbol %s: a check box.")
    generated += generate_menus()
    generated += generate_tabs_slider_scrollbar()
    generated += generate_groups_and_toolbox()
    generated += generate_text_inputs()
    generated += generate_popups_and_combos()
    write_type_list(generated)
    print(len(generated), "files")



# --- controls: buttons, toggles, check boxes ------------------------------------------------------

FAMILIES = {
    # root type, part prefix, states
    "button": ("SketchButton", "SketchButton", ["default", "hovered", "pressed", "disabled"]),
    "toggle": ("SketchToggleButton", "SketchToggleButton",
               ["default", "hovered", "pressed", "disabled", "checkedDefault", "checkedHovered", "checkedPressed",
                "checkedDisabled"]),
    "checkbox": ("SketchCheckBox", "SketchCheckBox",
                 ["default", "hovered", "pressed", "disabled", "checkedDefault", "checkedHovered", "checkedPressed",
                  "checkedDisabled", "partiallyCheckedDefault", "partiallyCheckedHovered",
                  "partiallyCheckedPressed", "partiallyCheckedDisabled"]),
}
STANDARD_FOCUS = dict(fill="transparent", border=("ombColorOrangeOmb", 1, "center"), radius=3)


def merged(base, changes):
    result = dict(base)
    result.update(changes)
    return result


def text_states(default, family, changes=None, disabled_opacity=0.4):
    """Per-state text data: the default, the listed changes, and a disabled form fading the default
    (and the checked default, for checkable controls) unless listed."""
    changes = dict(changes or {})
    states = {"default": default}
    for state, change in changes.items():
        base = default
        if state.startswith("checked") and state != "checkedDefault" and "checkedDefault" in changes:
            base = merged(default, changes["checkedDefault"])
        states[state] = merged(base, change)
    if "disabled" not in states:
        states["disabled"] = merged(default, dict(opacity=disabled_opacity))
    if family != "button" and "checkedDefault" in states and "checkedDisabled" not in states:
        states["checkedDisabled"] = merged(states["checkedDefault"], dict(opacity=disabled_opacity))
    return states


def write_data(w, prop, kind, kwargs):
    body = {"text": text_data, "rect": rect_data, "image": lambda **k: image_data(**k)}[kind](**kwargs)
    w.block("%s: %s" % (prop, {"text": "TextData", "rect": "RectangleData", "image": "ImageData"}[kind]), body)


def write_symbol_slot(w, slot, symbol, size):
    name, opacity = symbol if isinstance(symbol, tuple) else (symbol, None)
    w.open("%s: %s" % (slot, name))
    if size:
        w.line("implicitWidth: %s" % number(size[0]))
        w.line("implicitHeight: %s" % number(size[1]))
    if opacity is not None:
        w.line("opacity: %s" % number(opacity))
    w.close()


def feedback_parts(w, family, feedback, geometry):
    if feedback is None:
        return []
    if isinstance(feedback, str):
        feedback = dict(hover=dict(fill=feedback, opacity=0.25, radius=3), press=dict(fill=feedback, opacity=0.5,
                                                                                      radius=3))
    states = FAMILIES[family][2]
    names = []
    for part, kwargs in (("hover", feedback["hover"]), ("press", feedback["press"])):
        word = "Hovered" if part == "hover" else "Pressed"
        flags = ["root.%sState" % word.lower()] + ["root.%s%sState" % (prefix, word) for prefix in
                                                   ("checked", "partiallyChecked") if prefix + word in states]
        w.open("SketchControlMaterialPart")
        w.line("id: %sFeedbackItem" % part)
        w.line('objectName: "%sFeedbackItem"' % part)
        for text in geometry or ["anchors.fill: parent"]:
            w.line(text)
        w.line("visible: " + " || ".join(flags))
        write_data(w, "partData", "rect", kwargs)
        w.close()
        names.append(part + "Feedback")
    return names


def control(name, family, size=None, background=None, feedback=None, focus="standard", content=None,
            extras=(), feedback_geometry=None, focus_geometry=None, comment=None, aliases=(), body=(),
            root_type=None, imports_extra="", indicator=None, exposed_states=None, children=None):
    """A generated button, toggle or check box.

    background: None (a plain item), ("M" | "MF" | "S" | "I" | "IF", {state: data}) where M/S/I are
    material/symbol/image feedback backgrounds (default and disabled states, checked forms for
    toggles), MF ... see below.
    content: ("text", states) | ("glyph+text", glyph states, glyph geometry, text states)
    | ("image", states) | ("vector", {state: symbol}, paddings[, geometry]) | None.
    """
    root, prefix, states = FAMILIES[family]
    if exposed_states:
        states = [state for state in states if state in exposed_states]
    w = Writer()
    w.open(root_type or root)
    w.line("id: root")
    w.line()
    alias_lines = []
    exposed = []

    # Which parts exist.
    has_text = content is not None and content[0] in ("text", "glyph+text", "vector+text")
    text_id = "textItem"
    if has_text:
        alias_lines.append("property alias textItem: textItem")
        text_state_names = [s for s in states]
        for state in text_state_names:
            alias_lines.append("property alias %sText: textItem.%sText" % (state, state))
        for prop in ("wrapMode", "elide", "maximumLineCount", "horizontalAlignment", "verticalAlignment"):
            alias_lines.append("property alias %s: textItem.%s" % (prop, prop))
    if background is not None:
        kind = background[0]
        if kind in ("S",):
            for state in background[1]:
                alias_lines.append("property alias %sBackground: backgroundItem.override_%sBackground" % (state, state))
        elif kind in ("M", "I", "MA", "IA"):
            for state in background[1]:
                alias_lines.append("property alias %sBackground: backgroundItem.%sBackground" % (state, state))
    if family == "toggle":
        alias_lines.append("property alias backgroundItem: backgroundItem")
    if feedback is not None:
        alias_lines += ["property alias hoverFeedback: hoverFeedbackItem.partData",
                        "property alias pressFeedback: pressFeedbackItem.partData"]
    if focus is not None:
        alias_lines.append("property alias focusFeedback: focusFeedbackItem.partData")
    if content is not None and content[0] == "glyph+text":
        alias_lines.append("property alias iconItem: iconItem")
        for state in ("default", "hovered", "pressed", "disabled"):
            alias_lines.append("property alias %sIcon: iconItem.%sText" % (state, state))
    if content is not None and content[0] == "image":
        alias_lines.append("property alias iconItem: iconItem")
        for state in content[1]:
            alias_lines.append("property alias %sIcon: iconItem.%sIcon" % (state, state))
    if content is not None and content[0] in ("vector", "vector+text"):
        alias_lines.append("property alias iconItem: iconItem")
        for state in states:
            alias_lines.append("property alias override_%sIcon: iconItem.override_%sIcon" % (state, state))
    if indicator is not None:
        alias_lines.append("property alias indicatorItem: indicatorItem")
        for state in states:
            alias_lines.append("property alias override_%sIndicator: indicatorItem.override_%sIndicator"
                               % (state, state))
    alias_lines += list(aliases)
    for text in alias_lines:
        w.line(text)
    w.line()

    # Bindings to the current text data.
    if content is not None and content[0] == "text" or (content is None and indicator is not None):
        for side in ("left", "right", "top", "bottom"):
            w.line("%sPadding: textItem.textData ? textItem.textData.%sPadding : 0" % (side, side))
    elif content is not None:
        w.line("padding: 0")
    if has_text:
        w.line('text: textItem.textData ? textItem.textData.text : ""')
        w.line("font: textItem.textData ? textItem.textData.font : Qt.application.font")
    for text in extras:
        w.line(text)
    for text in body:
        w.line(text)
    w.line()

    # Background.
    if background is None:
        w.open("background: Item")
        w.line("id: backgroundItem")
        w.line('objectName: "backgroundItem"')
        if size:
            w.line("implicitWidth: %s" % number(size[0]))
            w.line("implicitHeight: %s" % number(size[1]))
    else:
        kind, data = background
        part = {"M": "MaterialFeedbackBackground", "S": "SymbolFeedbackBackground", "I": "ImageFeedbackBackground",
                "MA": "MaterialBackground", "IA": "ImageBackground"}[kind]
        w.open("background: %s%s" % (prefix, part))
        w.line("id: backgroundItem")
        w.line('objectName: "backgroundItem"')
        w.line("control: root")
        if size:
            w.line("implicitWidth: %s" % number(size[0]))
            w.line("implicitHeight: %s" % number(size[1]))
        for state, value in data.items():
            if kind == "S":
                write_symbol_slot(w, "override_%sBackground" % state, value, size)
            elif kind in ("M", "MA"):
                write_data(w, "%sBackground" % state, "rect", value)
            else:
                write_data(w, "%sBackground" % state, "image", value)
    feedback_parts(w, family, feedback, feedback_geometry)
    w.close()
    w.line()

    # Content.
    if content is not None:
        kind = content[0]
        if kind == "text":
            write_text_part(w, prefix, "contentItem: ", content[1], family, show_control=True)
        elif kind == "vector+text":
            _, symbols, geometry, text_states_ = content
            w.open("contentItem: Item")
            w.line("id: content")
            w.line('objectName: "content"')
            w.line("implicitWidth: textItem.implicitWidth + textItem.anchors.leftMargin + textItem.anchors.rightMargin")
            w.line("implicitHeight: textItem.implicitHeight + textItem.anchors.topMargin + textItem.anchors.bottomMargin")
            write_vector_part(w, prefix + "VectorIcon", "iconItem", symbols, None, geometry, "Icon")
            write_text_part(w, prefix, "", text_states_, family, show_control=True, fill_with_padding=True)
            w.close()
        elif kind == "glyph+text":
            _, glyph_states, geometry, text_states_ = content
            w.open("contentItem: Item")
            w.line("id: content")
            w.line('objectName: "content"')
            w.line("implicitWidth: textItem.implicitWidth + textItem.anchors.leftMargin + textItem.anchors.rightMargin")
            w.line("implicitHeight: textItem.implicitHeight + textItem.anchors.topMargin + textItem.anchors.bottomMargin")
            write_text_part(w, prefix, "", glyph_states, family, ident="iconItem", geometry=geometry)
            write_text_part(w, prefix, "", text_states_, family, show_control=True, fill_with_padding=True)
            w.close()
        elif kind == "image":
            w.open("contentItem: %sIcon" % prefix)
            w.line("id: iconItem")
            w.line('objectName: "iconItem"')
            w.line("control: root")
            for state, value in content[1].items():
                write_data(w, "%sIcon" % state, "image", value)
            w.close()
        elif kind == "vector":
            symbols, paddings = content[1], content[2]
            geometry = content[3] if len(content) > 3 else None
            write_vector_part(w, "contentItem: " + prefix + "VectorIcon", "iconItem", symbols, paddings, geometry, "Icon")
        w.line()
    if indicator is not None:
        symbols, geometry = indicator
        write_vector_part(w, "indicator: " + prefix + "VectorIndicator", "indicatorItem", symbols, None, geometry,
                          "Indicator")
        w.line()
    for text in children or []:
        w.line(text)

    # Focus frame.
    if focus is not None:
        w.open("SketchControlMaterialPart")
        w.line("id: focusFeedbackItem")
        w.line('objectName: "focusFeedbackItem"')
        for text in focus_geometry or ["anchors.fill: parent"]:
            w.line(text)
        w.line("z: 2")
        w.line("visible: root.visualFocus")
        write_data(w, "partData", "rect", STANDARD_FOCUS if focus == "standard" else focus)
        w.close()
    w.close()
    return w


def write_text_part(w, prefix, head, states, family, ident="textItem", show_control=False, geometry=None,
                    fill_with_padding=False):
    w.open("%s%sText" % (head, prefix))
    w.line("id: " + ident)
    w.line('objectName: "%s"' % ident)
    w.line("control: root")
    if geometry:
        for text in geometry:
            w.line(text)
    if fill_with_padding:
        w.line("anchors.fill: parent")
        for side in ("left", "right", "top", "bottom"):
            w.line("anchors.%sMargin: textData ? textData.%sPadding : 0" % (side, side))
    if show_control:
        w.line("text: root.text")
        w.line("font: root.font")
    for state, value in states.items():
        write_data(w, "%sText" % state, "text", value)
    w.close()


def write_vector_part(w, head, ident, symbols, paddings, geometry, word):
    w.open(head)
    w.line("id: " + ident)
    w.line('objectName: "%s"' % ident)
    w.line("control: root")
    for text in geometry or []:
        w.line(text)
    for state, symbol in symbols.items():
        if symbol is None:
            continue
        write_symbol_slot(w, "override_%s%s" % (state, word), symbol, None)
        if paddings:
            for side, value in zip(("left", "top", "right", "bottom"), paddings):
                if value:
                    w.line("%s%s_%sPadding: %s" % (state, word, side, number(value)))
    w.close()


A, AC, JB, SYS = "Asap", "Asap Condensed", "JetBrains Mono", "ombsystem-icons"
C, M = ("centre", "middle"), ("left", "middle")


def T(**kwargs):
    return kwargs


def feedback_rect(colour, radius=3, corners=None):
    return dict(hover=dict(fill=colour, opacity=0.25, radius=radius, corners=corners),
                press=dict(fill=colour, opacity=0.5, radius=radius, corners=corners))


ALONG_TOP_30 = ["anchors.left: parent.left", "anchors.right: parent.right", "anchors.top: parent.top", "height: 30"]


def beyond(margin, height=None):
    lines = ["anchors.left: parent.left", "anchors.right: parent.right", "anchors.top: parent.top",
             "anchors.leftMargin: -%s" % margin, "anchors.rightMargin: -%s" % margin, "anchors.topMargin: -%s" % margin]
    if height is None:
        lines += ["anchors.bottom: parent.bottom", "anchors.bottomMargin: -%s" % margin]
    else:
        lines.append("height: %s" % height)
    return lines


def glyph_at(x, y, size):
    return ["x: %s" % number(x), "y: %s" % number(y), "width: %s" % size, "height: %s" % size]


BUTTONS = [
    dict(name="ButtonApplyToLibrary", size=(175, 30),
         background=("M", {"default": dict(fill="ombColorOrangeOmb", radius=3),
                           "disabled": dict(fill="ombGreyGrey4", radius=3)}),
         feedback="ombGreyGrey9Dark2Bkg",
         focus=dict(fill="transparent", border=("ombColorOrangeOmb", 0.8, "inside"), radius=4),
         feedback_geometry=ALONG_TOP_30, focus_geometry=beyond(2, 34),
         content=("glyph+text", {"default": T(font=(VZ, 24, None), glyph=0xE820, color="ombColorWhite", align=C)},
                  glyph_at(140, 3, 24),
                  text_states(T(font=(A, 16, "bold"), text="Apply to Library", color="ombColorWhite",
                                padding=(16, 5, 46, 7), align=C), "button"))),
    dict(name="ButtonColoriconPicker", size=(24, 24),
         background=("S", {"default": "UIElementsBackgroundRectangularColorButton",
                           "disabled": ("UIElementsBackgroundRectangularColorButton", 0)}),
         feedback="missingSwatchC7C7C8", focus=dict(fill="missingSwatchC7C7C8", opacity=0.5, radius=3),
         content=("text", text_states(T(font=(SYS, 16, None), glyph=0xE82D, color="ombGreyGrey7Dark1Bkg",
                                        padding=(4, 4, 4, 4), align=M), "button"))),
    dict(name="ButtonCreateLine", size=None,
         background=("IA", {"default": dict(layer="defaultBackground", digits="64A5", padding=(3, 3, 3, 3)),
                            "hovered": dict(layer="hoveredBackground", digits="33FF", padding=(1, 1, -4, 1)),
                            "pressed": dict(layer="pressedBackground", digits="DA34", padding=(1, 1, -4, 1))}),
         feedback=None, focus=None,
         content=("text", text_states(T(font=(VZ, 12, None), glyph=0xE806, color="ombGreyGrey0LightPopupBackgroundI1",
                                        align=C), "button",
                                      {"hovered": T(font=(VZ, 16, None)), "pressed": T(font=(VZ, 16, None))})),
         extras=["activeFocusOnTab: false",
                 'flat: !backgroundItem.defaultBackground || backgroundItem.defaultBackground.source == ""']),
    dict(name="ButtonExtension", size=(38, 38),
         background=("M", {"default": dict(fill="ombGreyGrey7", corners=(0, 0, 0, 3))}),
         feedback=feedback_rect("missingSwatch1C1D26", None, (0, 0, 0, 3)),
         focus=dict(fill="transparent", border=("ombColorOrangeOmb", 1, "center"), corners=(0, 0, 0, 3)),
         content=("image", {"default": dict(layer="defaultIcon", digits="77DC"),
                            "disabled": dict(layer="disabledIcon", digits="FC40")})),
    dict(name="ButtonHeader", size=(185, 24),
         background=("S", {"default": "UIElementsBackgroundDefaultBackgroundI2",
                           "disabled": "UIElementsBackgroundDisabledBackground"}),
         feedback="missingSwatchC7C7C8", focus=dict(fill="missingSwatchC7C7C8", opacity=0.5, radius=3),
         content=("text", text_states(T(style="sectionTitlePlaceholder", text="Section", padding=(20, 0, 21, 0),
                                        align=M), "button",
                                      {"disabled": T(style="sectionTitleReleased", text="section",
                                                     padding=(0, 0, 52, 0))}))),
    dict(name="ButtonHeaderSmall", size=(185, 18),
         background=("S", {"default": "UIElementsBackgroundMiniDefaultBackground",
                           "disabled": "UIElementsBackgroundMiniDisabledBackground"}),
         feedback="missingSwatchC7C7C8", focus=dict(fill="missingSwatchC7C7C8", opacity=0.5, radius=3),
         content=("text", text_states(T(style="sectionTitlePlaceholder", font=(A, 12, "bold", "capitals"),
                                        text="Section", padding=(20, 0, 21, 0), align=M), "button",
                                      {"disabled": T(style="sectionTitleReleased", text="section",
                                                     padding=(0, 0, 52, 0))}))),
    dict(name="ButtonIcon", size=(24, 24), feedback="ombGreyGrey3InspectorHover",
         content=("text", text_states(T(font=(VZ, 16, None), glyph=0xE813, color="ombGreyGrey6", align=C), "button"))),
    dict(name="ButtonIconDark", size=(24, 24), feedback="missingSwatch1C1D26",
         content=("text", text_states(T(font=(VZ, 16, None), glyph=0xE807, color="ombColorWhite", align=C),
                                      "button"))),
    dict(name="ButtonIconDark2", size=(24, 20),
         background=("M", {"default": dict(fill="ombGreyGrey7Dark1Bkg", radius=3)}), feedback="missingSwatch1C1D26",
         content=("text", text_states(T(font=(VZ, 16, None), glyph=0xE80A, color="ombColorWhite",
                                        padding=(0, 0, 0, 2), align=C), "button"))),
    dict(name="ButtonJetGrey", size=(38, 20), background=("M", {"default": dict(fill="ombGreyGrey7", radius=3)}),
         feedback="missingSwatch1C1D26",
         content=("text", text_states(T(font=(JB, 10, "bold"), text="Text", color="#FFFFFF", padding=(4, 4, 4, 4),
                                        align=C, line_height=12), "button"))),
    dict(name="ButtonLibrary", size=(104, 38), background=("S", {"default": "UIElementsBackgroundLibraryButton"}),
         feedback=feedback_rect("missingSwatch1C1D26", None, (0, 0, 3, 0)),
         focus=dict(fill="transparent", border=("ombColorOrangeOmb", 1, "center"), corners=(0, 0, 3, 0)),
         content=("text", text_states(T(font=(AC, 16, "semibold", "capitals"), text="Library", color="#FFFFFF",
                                        padding=(37, 10, 15, 10), align=("left", "top")), "button"))),
    dict(name="ButtonSystemviewIcon", size=(None, 20), feedback=None, focus=None,
         content=("text", text_states(T(font=(VZ, 18, None), glyph=0xE809, color="ombColorWhite",
                                        padding=(3, 1, 3, 1), align=("centre", "top")), "button",
                                      {"hovered": T(color="ombGreyGrey4"), "pressed": T(color="ombGreyGrey6")})),
         extras=["activeFocusOnTab: false"]),
    dict(name="ButtonText", size=(34, 20), feedback="missingSwatchC7C7C8",
         content=("text", text_states(T(style="iopcNameInactive", font=(A, 13, None), text="Text",
                                        padding=(4, 2, 4, 2), align=("centre", "top")), "button"))),
    dict(name="ButtonTextDark", size=(38, 24),
         background=("M", {"default": dict(fill="ombGreyGrey7bisDark1Bkg2", radius=3)}), feedback="missingSwatch1C1D26",
         content=("text", text_states(T(font=(A, 14, "bold"), text="Text", color="#FFFFFF", padding=(5, 0, 5, 0),
                                        align=M, line_height=12), "button"))),
    dict(name="ButtonTextGrey", size=(38, 20),
         background=("M", {"default": dict(fill="ombGreyGrey6Disconnected", radius=3)}), feedback="missingSwatch1C1D26",
         content=("text", text_states(T(font=(A, 13, "bold", "capitals"), text="TEXT", color="#FFFFFF",
                                        padding=(4, 4, 4, 4), auto_height=True, align=C, line_height=12), "button"))),
    dict(name="ButtonTextIcon", size=(48, 24),
         background=("M", {"default": dict(fill="ombGreyGrey3InspectorHover", opacity=0.25, radius=3)}),
         feedback="ombGreyGrey3InspectorHover",
         content=("glyph+text",
                  text_states(T(font=(VZ, 16, None), glyph=0xE806, color="ombGreyGrey4", align=("centre", "top")),
                              "button", {"hovered": T(color="ombGreyGrey6"), "pressed": T(color="ombGreyGrey6")}),
                  glyph_at(2, 4, 16),
                  text_states(T(font=(A, 11, "bold"), text="Text", color="ombGreyGrey4InspectorPressed",
                                padding=(20, 4, 6, 4), align=M, line_height=7.2), "button",
                              {"hovered": T(color="ombGreyGrey6"), "pressed": T(color="ombGreyGrey6")}))),
    dict(name="ButtonTextIconOrange", size=(48, 24),
         background=("M", {"default": dict(fill="ombColorOrangeOmb", radius=3),
                           "disabled": dict(fill="ombColorOrangeOmb", opacity=0.5, radius=3)}),
         feedback="missingSwatch1C1D26",
         focus=dict(fill="transparent", border=("ombColorOrangeOmb", 1, "inside"), radius=3), focus_geometry=beyond(2),
         content=("glyph+text",
                  text_states(T(font=(VZ, 16, None), glyph=0xE806, color="ombColorWhite", align=("centre", "top")),
                              "button", disabled_opacity=0.5),
                  glyph_at(2, 4, 16),
                  text_states(T(font=(A, 11, "bold"), text="Text", color="ombColorWhite", padding=(20, 4, 6, 4),
                                align=M, line_height=7.2), "button", disabled_opacity=0.5))),
    dict(name="ButtonTextIo", size=(38, 18),
         background=("M", {"default": dict(fill="ombGreyGrey6Disconnected", radius=3)}), feedback="missingSwatch1C1D26",
         content=("text", text_states(T(font=(AC, 14, None), text="Text", color="#FFFFFF", padding=(4, 2, 4, 2),
                                        align=C, line_height=12), "button"))),
    dict(name="ButtonTextOrange", size=(40, 26),
         background=("M", {"default": dict(fill="ombColorOrangeOmb", radius=3),
                           "disabled": dict(fill="ombColorOrangeOmb", opacity=0.5, radius=3)}),
         feedback="missingSwatch1C1D26",
         focus=dict(fill="transparent", border=("ombColorOrangeOmb", 0.8, "inside"), radius=4),
         content=("text", text_states(T(font=(A, 16, "bold"), text="Text", color="ombColorWhite",
                                        padding=(4, 0, 4, 0), align=C, line_height=7.2), "button",
                                      disabled_opacity=0.5))),
    dict(name="ButtonTextRed", size=(38, 20),
         background=("M", {"default": dict(fill="ombColorErrorOmb", radius=3)}), feedback="missingSwatch1C1D26",
         content=("text", text_states(T(font=(A, 13, "bold", "capitals"), text="TEXT", color="#FFFFFF",
                                        padding=(4, 4, 4, 4), auto_height=True, align=C, line_height=12), "button"))),
    dict(name="ButtonTool", size=(32, 24),
         background=("M", {"default": dict(fill="ombColorWhite", radius=3),
                           "disabled": dict(fill="ombColorWhite", opacity=0.4, radius=3)}),
         feedback=dict(hover=dict(fill="ombGreyGrey3InspectorHover", opacity=0.25, radius=3),
                       press=dict(fill="ombGreyGrey4", opacity=0.5, radius=3)),
         focus=dict(fill="transparent", border=("ombColorOrangeOmb", 1, "inside"), radius=3),
         content=("text", text_states(T(font=(VZ, 16, None), glyph=0xE81B, color="ombGreyGrey9", align=C),
                                      "button"))),
    dict(name="ButtonUpdateArbelo", size=None,
         background=("I", {"default": dict(layer="defaultBackground", digits="3D50", insets=(-2, -1, -2, -3))}),
         feedback=dict(hover=dict(fill="missingSwatch1C1D26", opacity=0.25, radius=15),
                       press=dict(fill="ombGreyGrey9Dark2Bkg", opacity=0.5, radius=15)),
         focus=dict(fill="transparent", border=("ombColorOrangeOmb", 0.8, "outside"), radius=17),
         feedback_geometry=ALONG_TOP_30, focus_geometry=ALONG_TOP_30,
         content=("glyph+text", {"default": T(font=(VZ, 22, None), glyph=0xE824, color="#F39200", align=C)},
                  glyph_at(113.5, 3.5, 22),
                  text_states(T(font=(A, 12, "medium"), text="Update available", color="ombColorWhite",
                                padding=(14, 8, 35, 8), align=C), "button"))),
]


FOCUS_GREY = dict(fill="missingSwatchC7C7C8", opacity=0.5, radius=3)
GROUP_TEXT_CHANGES = {"hovered": T(color="ombGreyGrey7"), "pressed": T(color="ombGreyGrey10"),
                      "checkedDefault": T(color="ombGreyGrey10DarkEditedPressed"),
                      "checkedHovered": T(color="ombGreyGrey7"), "checkedPressed": T(color="ombGreyGrey6")}
DARK_TEXT_CHANGES = {"hovered": T(color="ombGreyGrey2"), "pressed": T(color="ombColorWhite"),
                     "checkedDefault": T(color="ombColorWhite"), "checkedHovered": T(color="ombGreyGrey2")}


def toggle_popup(name, dark, glyph, colour_bar=None):
    suffix = "Dark" if dark else ""
    spec = dict(name=name, size=(40, 20),
                background=("S", {"default": "UIElementsBackgroundTogglePopup%sDefaultBackground" % suffix,
                                  "disabled": "UIElementsBackgroundTogglePopup%sDisabledBackground" % suffix,
                                  "checkedDefault": "UIElementsBackgroundTogglePopup%sCheckedDefaultBackground"
                                                    % suffix}),
                feedback="missingSwatch1C1D26" if dark else dict(
                    hover=dict(fill="ombGreyGrey3InspectorHover", opacity=0.5, radius=3),
                    press=dict(fill="ombGreyGrey3InspectorHover", opacity=0.5, radius=3)))
    if dark and glyph == 0xE831:
        text = T(font=(VZ, 14, None), glyph=glyph, color="ombGreyGrey4InspectorPressed", padding=(5, 3, 21, 3),
                 align=C)
    else:
        text = T(font=(VZ, 16, None), glyph=glyph, color="ombGreyGrey4InspectorPressed" if dark else "ombGreyGrey6",
                 padding=(4, 2, 20, 2), align=C)
    spec["content"] = ("text", text_states(text, "toggle",
                                           {"checkedDefault": T(color="ombColorWhite")} if dark else None))
    if colour_bar:
        spec["aliases"] = ["property alias color: color"]
        spec["children"] = ["SketchRectangle {", "    id: color", '    objectName: "color"', "    x: 4", "    y: 16",
                            "    width: 16", "    height: 2", "    z: 1", "    fillColor: " + colour(colour_bar),
                            "    borderWidth: 0", "}"]
    return spec


def text_icon_toggle(name, off, off_disabled, changes):
    return dict(name=name, size=(None, 16), feedback=None,
                focus=dict(fill="missingSwatchC7C7C8", opacity=0.5, radius=8.4),
                focus_geometry=["anchors.right: parent.right", "anchors.rightMargin: -1", "y: 0", "width: 30",
                                "height: 16"],
                content=("vector+text", {"default": off, "disabled": off_disabled, "checkedDefault": "UIElementsToggleOn",
                                         "checkedDisabled": "UIElementsToggleOnDisabled"},
                         ["anchors.right: parent.right", "anchors.verticalCenter: parent.verticalCenter",
                          "width: 28", "height: 16"],
                         text_states(T(font=(A, 14, "italic"), text="text", color="ombGreyGrey4InspectorPressed",
                                       padding=(0, 0, 33, 0), auto_height=True, align=("right", "middle")), "toggle",
                                     changes)))


BOLD14 = (A, 14, "bold")

TOGGLES = [
    dict(name="ToggleBreadscrum", size=(40, 16),
         background=("M", {"default": dict(fill="ombColorWhite", radius=8),
                           "checkedDefault": dict(fill="ombGreyGrey1TextfieldBkg", radius=8)}),
         feedback=feedback_rect("ombGreyGrey3InspectorHover", 8),
         focus=dict(fill="transparent", border=("ombColorOrangeOmb", 1, "center"), radius=8),
         content=("text", text_states(T(font=(A, 12, "semibold"), text="Text", color="ombGreyGrey7Dark1Bkg",
                                        padding=(5, 1, 5, 1), auto_height=True, align=C), "toggle"))),
    dict(name="ToggleButtonGroup", size=(60, 22),
         background=("M", {"default": dict(fill="ombGreyGrey2InspectorBkg", radius=3),
                           "checkedDefault": dict(fill="ombColorWhite", radius=3)}),
         feedback="ombGreyGrey3InspectorHover", focus=FOCUS_GREY,
         content=("text", text_states(T(font=(A, 12, "bold"), text="Text", color="ombGreyGrey6Disconnected",
                                        padding=(2, 3, 2, 3), auto_height=True, align=C, line_height=16), "toggle",
                                      GROUP_TEXT_CHANGES))),
    dict(name="ToggleButtonGroupDark", size=(60, 22),
         background=("M", {"default": dict(fill="ombGreyGrey7", radius=3),
                           "checkedDefault": dict(fill="ombGreyGrey6", radius=3)}),
         feedback="missingSwatch1C1D26", focus=FOCUS_GREY,
         content=("text", text_states(T(font=(A, 12, "bold"), text="Text", color="ombGreyGrey4",
                                        padding=(2, 3, 2, 3), auto_height=True, align=C, line_height=16), "toggle",
                                      DARK_TEXT_CHANGES))),
    dict(name="ToggleButtonGroupMedium", size=(60, 30),
         background=("M", {"default": dict(fill="ombGreyGrey2InspectorBkg", radius=15),
                           "checkedDefault": dict(fill="ombColorWhite", radius=15)}),
         feedback=feedback_rect("ombGreyGrey3InspectorHover", 15),
         focus=dict(fill="missingSwatchC7C7C8", opacity=0.5, radius=15),
         content=("text", text_states(T(font=(A, 18, "bold"), text="Text", color="ombGreyGrey6Disconnected",
                                        padding=(2, 7, 2, 7), auto_height=True, align=C, line_height=16), "toggle",
                                      GROUP_TEXT_CHANGES))),
    dict(name="ToggleColorPicker1", size=(14, 14),
         background=("MA", {
             "default": dict(fill="ombGreyGrey10DarkEditedPressed", radius=7),
             "hovered": dict(fill="ombGreyGrey10DarkEditedPressed", radius=9, padding=(-2, -2, -2, -2)),
             "pressed": dict(fill="ombGreyGrey10DarkEditedPressed", border=("ombGreyGrey3InspectorHover", 2, "outside"),
                             radius=9, padding=(-2, -2, -2, -2)),
             "checkedDefault": dict(fill="ombGreyGrey10DarkEditedPressed", border=("ombGreyGrey6", 2, "outside"),
                                    radius=7),
             "checkedHovered": dict(fill="ombGreyGrey10DarkEditedPressed", border=("ombGreyGrey6", 2, "outside"),
                                    radius=9, padding=(-2, -2, -2, -2)),
             "checkedPressed": dict(fill="ombGreyGrey10DarkEditedPressed",
                                    border=("ombGreyGrey3InspectorHover", 3, "outside"), radius=9,
                                    padding=(-2, -2, -2, -2))}),
         feedback=None, focus=None, content=None,
         extras=["activeFocusOnTab: false", "flat: backgroundItem.defaultBackground === null"],
         aliases=["readonly property real backgroundRadius: backgroundItem.partData ? backgroundItem.partData.radius : 0"]
         + ["readonly property real background%sRadius: backgroundItem.partData ? backgroundItem.partData.%sRadius : 0"
            % (corner[0].upper() + corner[1:], corner)
            for corner in ("topLeft", "topRight", "bottomRight", "bottomLeft")]),
    dict(name="ToggleColorPicker2", size=(16, 16),
         background=("M", {"default": dict(fill="ombGreyGrey1TextfieldBkg", radius=3),
                           "checkedDefault": dict(fill="ombGreyGrey1TextfieldBkg", border=("#FFFFFF", 3, "center"),
                                                  radius=3)}),
         feedback="missingSwatchC7C7C8", focus=FOCUS_GREY, content=None),
    dict(name="ToggleColoriconPicker", size=(24, 24),
         background=("S", {"checkedDefault": "UIElementsBackgroundRectangularColorButton"}),
         feedback="missingSwatchC7C7C8", focus=FOCUS_GREY,
         content=("text", text_states(T(font=(SYS, 16, None), glyph=0xE82D, color="ombGreyGrey7Dark1Bkg",
                                        padding=(4, 4, 4, 4), align=M), "toggle"))),
    dict(name="ToggleFilterDark", size=(20, 20),
         background=("M", {"checkedDefault": dict(fill="ombGreyGrey7bisDark1Bkg2", radius=3)}),
         feedback="ombGreyGrey9Dark2Bkg",
         content=("text", text_states(T(font=(VZ, 16, None), glyph=0xE813, color="ombColorWhite", align=C), "toggle",
                                      {"disabled": T(color="ombGreyGrey4InspectorPressed", opacity=0.4)}))),
    dict(name="ToggleIcon", size=(20, 20),
         background=("M", {"checkedDefault": dict(fill="ombGreyGrey1TextfieldBkg", radius=3)}),
         feedback=dict(hover=dict(fill="ombGreyGrey3InspectorHover", opacity=0.5, radius=3),
                       press=dict(fill="ombGreyGrey3InspectorHover", opacity=0.5, radius=3)),
         content=("text", text_states(T(font=(VZ, 16, None), glyph=0xE802, color="ombGreyGrey6", align=C),
                                      "toggle"))),
    dict(name="ToggleIconDark", size=(24, 24),
         background=("M", {"checkedDefault": dict(fill="ombGreyGrey7bisDark1Bkg2", radius=3),
                           "checkedDisabled": dict(fill="ombGreyGrey7bisDark1Bkg2", opacity=0.4, radius=3)}),
         feedback="ombGreyGrey9Dark2Bkg",
         content=("text", text_states(T(font=(VZ, 16, None), glyph=0xE813, color="ombColorWhite", align=C), "toggle",
                                      {"hovered": T(color="ombGreyGrey4"), "pressed": T(color="ombGreyGrey4"),
                                       "checkedDisabled": T(opacity=0.4)}))),
    toggle_popup("TogglePopup", False, 0xE82D),
    toggle_popup("TogglePopupColor", False, 0xE831, "missingSwatch4E5156I1"),
    toggle_popup("TogglePopupColorDark", True, 0xE831, "#FFFFFF"),
    toggle_popup("TogglePopupDark", True, 0xE82D),
    dict(name="ToggleTextDark", size=(40, 20),
         background=("M", {"checkedDefault": dict(fill="ombGreyGrey6", radius=3)}),
         feedback="missingSwatch1C1D26", focus=FOCUS_GREY,
         content=("text", text_states(T(font=(A, 12, "bold"), text="Text", color="ombGreyGrey4", padding=(2, 2, 2, 2),
                                        align=C, line_height=16), "toggle", DARK_TEXT_CHANGES))),
    dict(name="ToggleTextGrey", size=(40, 20),
         background=("M", {"default": dict(fill="ombGreyGrey7Dark1Bkg", radius=3),
                           "checkedDefault": dict(fill="ombColorWhite", radius=3)}),
         feedback="ombGreyGrey9Dark2Bkg",
         content=("text", text_states(T(font=(JB, 10, "bold"), text="Text", color="#FFFFFF", padding=(6, 4, 6, 4),
                                        auto_height=True, align=C, line_height=12), "toggle",
                                      {"checkedDefault": T(color="ombGreyGrey7Dark1Bkg")}))),
    text_icon_toggle("ToggleTextIcon", "UIElementsToggleOff", "UIElementsToggleOffDisabled",
                     {"hovered": T(color="ombGreyGrey6"), "pressed": T(color="ombGreyGrey9"),
                      "checkedDefault": T(color="ombGreyGrey9", font=BOLD14),
                      "checkedHovered": T(color="ombGreyGrey6", font=BOLD14),
                      "checkedPressed": T(color="ombGreyGrey4", font=BOLD14),
                      "checkedDisabled": T(color="ombGreyGrey9", font=BOLD14)}),
    text_icon_toggle("ToggleTextIconDark", "UIElementsToggleOffDark", "UIElementsToggleOffDarkDisabled",
                     {"hovered": T(color="ombGreyGrey2"), "pressed": T(color="ombColorWhite"),
                      "checkedDefault": T(color="ombColorWhite", font=BOLD14),
                      "checkedHovered": T(color="ombGreyGrey2", font=BOLD14),
                      "checkedPressed": T(color="ombGreyGrey4", font=BOLD14),
                      "checkedDisabled": T(color="ombColorWhite", font=BOLD14)}),
    dict(name="ToggleToolboxDark", size=(20, 20),
         background=("M", {"checkedDefault": dict(fill="ombGreyGrey7bisDark1Bkg2", radius=3)}),
         feedback="ombGreyGrey9Dark2Bkg",
         content=("text", text_states(T(font=(VZ, 16, None), glyph=0xE813, color="ombGreyGrey4InspectorPressed",
                                        align=C), "toggle", {"checkedDefault": T(color="ombColorWhite")}))),
]


def menu_button(name, menu, left, dark_background, white_icon):
    light_feedback = dict(hover=dict(fill="ombGreyGrey3InspectorHover", opacity=0.5, radius=3),
                          press=dict(fill="ombGreyGrey3InspectorHover", opacity=0.5, radius=3))
    above_bottom = ["anchors.left: parent.left", "anchors.right: parent.right", "anchors.top: parent.top",
                    "anchors.bottom: parent.bottom", "anchors.bottomMargin: 5"]
    return dict(name=name, size=(24, 29),
                background=("M", {"checkedDefault": dict(fill="ombGreyGrey9", opacity=0.5, radius=3)
                                  if dark_background else dict(fill="ombGreyGrey1TextfieldBkg", radius=3)}),
                feedback="ombGreyGrey9Dark2Bkg" if dark_background else light_feedback,
                feedback_geometry=above_bottom, focus_geometry=above_bottom,
                content=("vector", {"default": "UIElementsIconMenuWhite" if white_icon else "UIElementsIconMenu",
                                    "disabled": ("UIElementsIconMenu", 0.4)}, (4, 4, 4, 9)),
                aliases=["property alias menu: menu"],
                body=["// The button's checked state mirrors its menu's visibility.",
                      "onToggled: menu.visible ? menu.close() : menu.open()",
                      "onVisibleChanged: if (!visible) menu.close()"],
                children=["%s {" % menu, "    id: menu", '    objectName: "menu"', "    y: 28",
                          "    x: %s" % ("root.width - width" if left else "0"),
                          "    onClosed: root.checked = false", "}"])


MENU_BUTTONS = [
    menu_button("MenuButtonLeft", "MenuMenu", True, False, False),
    menu_button("MenuButtonLeftDark", "MenuDark", True, True, True),
    menu_button("MenuButtonLeftDarkPopup", "MenuDark", True, False, False),
    menu_button("MenuButtonRight", "MenuMenu", False, False, False),
    menu_button("MenuButtonRightDark", "MenuDark", False, True, True),
    menu_button("MenuButtonRightDarkPopup", "MenuDark", False, False, False),
]

CHECK_INDICATORS = {"default": "UIElementsCheckboxIconEmpty", "hovered": "UIElementsCheckboxIconEmptyHover",
                    "pressed": "UIElementsCheckboxIconEmptyPressed", "checkedDefault": "UIElementsCheckboxIconChecked",
                    "checkedHovered": "UIElementsCheckboxIconCheckedHover",
                    "checkedPressed": "UIElementsCheckboxIconCheckedPressed"}
PARTIAL_INDICATORS = {"partiallyCheckedDefault": "UIElementsCheckboxIconPartiallyChecked",
                      "partiallyCheckedHovered": "UIElementsCheckboxIconPartiallyCheckedHover",
                      "partiallyCheckedPressed": "UIElementsCheckboxIconPartiallyCheckedPressed"}
TWO_STATES = FAMILIES["toggle"][2]


def check_box(name, size, at, font_size, padding, auto_height, align, tristate):
    bold = (A, font_size, "bold")
    return dict(name=name, size=size, feedback="ombGreyGrey9Dark2Bkg",
                focus=dict(fill="transparent", border=("ombColorOrangeOmb", 0.8, "center"), radius=3),
                indicator=(dict(CHECK_INDICATORS, **(PARTIAL_INDICATORS if tristate else {})),
                           ["x: %d" % at, "y: %d" % at, "width: 16", "height: 16"]),
                content=("text", text_states(T(font=(A, font_size, "medium"), text="Text",
                                               color="ombGreyGrey4InspectorPressed", padding=padding,
                                               auto_height=auto_height, align=align), "checkbox",
                                             {"hovered": T(color="ombGreyGrey2"), "pressed": T(color="ombColorWhite"),
                                              "checkedDefault": T(color="ombColorWhite", font=bold),
                                              "checkedHovered": T(color="ombGreyGrey2", font=bold),
                                              "checkedPressed": T(color="ombGreyGrey4", font=bold)})),
                extras=["tristate: true"] if tristate else [],
                exposed_states=None if tristate else TWO_STATES)


CHECK_BOXES = [
    check_box("Checkbox3statesDark", (67, 28), 6, 14, (30, 6, 10, 6), False, ("left", "top"), True),
    check_box("CheckboxDark", (67, 28), 6, 14, (30, 6, 10, 6), False, ("left", "top"), False),
    check_box("CheckboxDarkMini", (50, 24), 4, 10, (24, 6, 6, 7), True, M, False),
]


def rect_block(prop, **kwargs):
    return ["%s: RectangleData {" % prop] + ["    " + line for line in rect_data(**kwargs)] + ["}"]


def text_block(prop, **kwargs):
    return ["%s: TextData {" % prop] + ["    " + line for line in text_data(**kwargs)] + ["}"]


def indent(lines, depth=1):
    return ["    " * depth + line if line else "" for line in lines]


def write_raw(name, comment, imports, lines):
    w = Writer()
    w.lines = lines
    write_file(name, comment, imports, w)


def menu_item(name, feedback, colour_token):
    text = T(font=(A, 14, "medium"), text="Text", color=colour_token, padding=(8, 0, 32, 0), align=M)
    lines = ["SketchMenuItem {", "    id: root", "",
             "    property alias activeFeedback: activeFeedbackItem.partData",
             "    property alias pressFeedback: pressFeedbackItem.partData", "",
             "    // Inside a menu the item shows its action's text.",
             '    text: action ? action.text : (_textData ? _textData.text : "")',
             "    implicitWidth: Math.max(68, implicitContentWidth + leftPadding + rightPadding)",
             "    implicitHeight: 28", ""]
    lines += indent(text_block("defaultText", **text))
    lines += indent(text_block("disabledText", **merged(text, dict(opacity=0.4))))
    lines += ["", "    background: Item {", "        id: backgroundItem", '        objectName: "backgroundItem"',
              "        implicitWidth: 68", "        implicitHeight: 28"]
    for ident, opacity, flag in (("activeFeedbackItem", 0.25, "root.activeState"),
                                 ("pressFeedbackItem", 0.5, "root.pressedState")):
        lines += ["        SketchControlMaterialPart {", "            id: " + ident,
                  '            objectName: "%s"' % ident, "            anchors.fill: parent",
                  "            visible: " + flag]
        lines += indent(rect_block("partData", fill=feedback, opacity=opacity, radius=3), 3)
        lines += ["        }"]
    lines += ["    }", "}"]
    write_raw(name, "Design symbol %s: a menu item." % name, IMPORTS + IMPL_IMPORT, lines)


def menu(name, background_lines, item, background_alias):
    lines = ["SketchMenu {", "    id: root", "",
             "    property alias %s" % background_alias, "",
             "    // A design preview; every user assigns the menu's content.",
             "    contentData: [", '        Action { text: qsTr("Action 1") },', '        Action { text: qsTr("Action 2") }',
             "    ]", "", "    delegate: %s {" % item,
             "        // The menu's width follows its widest item.",
             "        onImplicitWidthChanged: root.adjustWidth()", "    }", ""]
    lines += background_lines + ["}"]
    write_raw(name, "Design symbol %s: a menu of actions." % name, IMPORTS + IMPL_IMPORT, lines)


def generate_menus():
    menu_item("UIElementsMenuItemMenuItem", "missingSwatchC7C7C8", "ombGreyGrey7Dark1Bkg")
    menu_item("UIElementsMenuItemMenuItemDark", "missingSwatch1C1D26", "ombGreyGrey3InspectorHover")
    menu("MenuMenu", ["    background: Item {", "        id: backgroundItem", '        objectName: "backgroundItem"',
                      "        implicitWidth: 68", "        implicitHeight: 28", "        SketchSymbolInstance {",
                      "            id: defaultBackgroundInstance", "            anchors.fill: parent",
                      "            contentItem: UIElementsBackgroundMenuBackground {}", "        }", "    }"],
         "UIElementsMenuItemMenuItem", "override_defaultBackground: defaultBackgroundInstance.contentItem")
    menu("MenuDark", ["    background: SketchControlImagePart {", "        id: backgroundItem",
                      '        objectName: "backgroundItem"', "        implicitWidth: 68", "        implicitHeight: 28"]
         + indent(["partData: ImageData {"] + indent(image_data("defaultBackground", "9600", (-4, -4, -4, -4)))
                  + ["}"], 2) + ["    }"],
         "UIElementsMenuItemMenuItemDark", "defaultBackground: backgroundItem.partData")
    return ["UIElementsMenuItemMenuItem", "UIElementsMenuItemMenuItemDark", "MenuMenu", "MenuDark"]


def generate_tabs_slider_scrollbar():
    states = ["default", "hovered", "pressed", "disabled", "checkedDefault", "checkedHovered", "checkedPressed",
              "checkedDisabled"]
    text = T(font=(A, 12, "bold", "capitals"), text="a", color="ombGreyGrey4InspectorPressed", padding=(1, 0, 0, 4),
             auto_height=True, align=C)
    texts = text_states(text, "toggle", {"hovered": T(color="ombGreyGrey2InspectorBkg"),
                                         "pressed": T(color="ombColorWhite"),
                                         "checkedDefault": T(color="ombColorWhite"),
                                         "checkedHovered": T(color="ombGreyGrey2"),
                                         "checkedPressed": T(color="ombGreyGrey4")})
    lines = ["SketchTabButton {", "    id: root", "", "    property alias textItem: textItem"]
    lines += ["    property alias %sText: textItem.%sText" % (st, st) for st in states]
    lines += ["    property alias %sBackground: backgroundItem.%sBackground" % (st, st) for st in states]
    lines += ["    property alias focusFeedback: focusFeedbackItem.partData",
              "    readonly property real backgroundRadius: backgroundItem.partData ? backgroundItem.partData.radius : 0"]
    lines += ["    readonly property real background%sRadius: backgroundItem.partData ? backgroundItem.partData.%sRadius : 0"
              % (c[0].upper() + c[1:], c) for c in ("topLeft", "topRight", "bottomRight", "bottomLeft")]
    lines += ["", "    leftPadding: textItem.textData ? textItem.textData.leftPadding : 0",
              "    rightPadding: textItem.textData ? textItem.textData.rightPadding : 0",
              "    topPadding: textItem.textData ? textItem.textData.topPadding : 0",
              "    bottomPadding: textItem.textData ? textItem.textData.bottomPadding : 0",
              '    text: textItem.textData ? textItem.textData.text : ""',
              "    font: textItem.textData ? textItem.textData.font : Qt.application.font", "",
              "    background: SketchTabButtonMaterialBackground {", "        id: backgroundItem",
              '        objectName: "backgroundItem"', "        control: root", "        implicitWidth: 9",
              "        implicitHeight: 18"]
    lines += indent(rect_block("checkedDefaultBackground", fill="#FFFFFF", padding=(0, 16, 0, 0)), 2)
    lines += ["    }", "", "    contentItem: SketchTabButtonText {", "        id: textItem", '        objectName: "textItem"',
              "        control: root", "        text: root.text", "        font: root.font"]
    for st, value in texts.items():
        lines += indent(text_block("%sText" % st, **value), 2)
    lines += ["    }", "", "    SketchControlMaterialPart {", "        id: focusFeedbackItem",
              '        objectName: "focusFeedbackItem"', "        anchors.fill: parent", "        anchors.bottomMargin: 4",
              "        z: 2", "        visible: root.visualFocus"]
    lines += indent(rect_block("partData", **merged(STANDARD_FOCUS, dict(radius=2))), 2)
    lines += ["    }", "}"]
    write_raw("TabButtonPalette", "Design symbol TabButtonPalette: a tab of the palette, underlined when checked.",
              IMPORTS + IMPL_IMPORT, lines)

    lines = ["SketchTabBar {", "    id: root", "", "    property alias tabButtonInfoNotselected: tabButtonInfoNotselected",
             "    property alias tabButtonInfoNotselectedCopy: tabButtonInfoNotselectedCopy", "",
             "    spacing: 16", ""]
    for ident in ("tabButtonInfoNotselected", "tabButtonInfoNotselectedCopy"):
        lines += ["    TabButtonPalette {", "        id: " + ident, '        objectName: "%s"' % ident,
                  "        width: 9", "        height: 18", "    }"]
    lines += ["}"]
    write_raw("TabBarPalette", "Design symbol TabBarPalette: the palette's tab bar with two tabs.", IMPORTS, lines)

    handle = [("defaultHandle", dict(fill="ombGreyGrey4", radius=3.5, padding=(0, 1.5, 0, 1.5))),
              ("hoveredHandle", dict(fill="ombGreyGrey4", radius=5)),
              ("focusedHandle", dict(fill="ombGreyGrey4", radius=5, border=("ombColorOrangeOmb", 2, "outside"))),
              ("pressedHandle", dict(fill="ombGreyGrey4", radius=5, border=("ombColorWhite", 2, "outside"))),
              ("disabledHandle", dict(fill="ombGreyGrey6Disconnected", radius=3.5, padding=(0, 1.5, 0, 1.5)))]
    lines = ["SketchSlider {", "    id: root", ""]
    lines += ["    property alias %s: handleItem.%s" % (n, n) for n, _ in handle]
    lines += ["    property alias override_defaultBackground: backgroundItem.override_defaultBackground",
              "    property alias override_disabledBackground: backgroundItem.override_disabledBackground",
              "    property alias override_defaultProgress: progressItem.override_defaultProgress",
              "    property alias override_disabledProgress: progressItem.override_disabledProgress", "",
              "    background: SketchSliderSymbolBackground {", "        id: backgroundItem",
              '        objectName: "backgroundItem"', "        control: root",
              "        x: root.leftPadding", "        y: root.topPadding + (root.availableHeight - height) / 2",
              "        width: root.availableWidth", "        height: 10",
              "        implicitWidth: 130", "        implicitHeight: 10",
              "        defaultBackground_topPadding: 4", "        defaultBackground_bottomPadding: 4",
              "        disabledBackground_topPadding: 4", "        disabledBackground_bottomPadding: 4",
              "        override_defaultBackground: UIElementsBackgroundSliderDefaultBackground {}",
              "        override_disabledBackground: UIElementsBackgroundSliderDisabledBackground {}",
              "        SketchSliderSymbolProgress {", "            id: progressItem", '            objectName: "progressItem"',
              "            control: root", "            width: root.visualPosition * parent.width",
              "            height: parent.height",
              "            defaultProgress_topPadding: 4", "            defaultProgress_bottomPadding: 4",
              "            disabledProgress_topPadding: 4", "            disabledProgress_bottomPadding: 4",
              "            override_defaultProgress: UIElementsBackgroundSliderDefaultProgress {}",
              "            override_disabledProgress: UIElementsBackgroundSliderDisabledProgress {}", "        }", "    }",
              "",
              "    // A zero-size anchor on the value's position; the handle is centred on it.",
              "    handle: Item {", "        id: handleAnchor", '        objectName: "handleAnchor"',
              "        x: root.leftPadding + (root.horizontal ? root.visualPosition * (root.availableWidth - width)",
              "                                               : (root.availableWidth - width) / 2)",
              "        y: root.topPadding + (root.horizontal ? (root.availableHeight - height) / 2",
              "                                              : root.visualPosition * (root.availableHeight - height))",
              "        SketchSliderMaterialHandle {", "            id: handleItem", '            objectName: "handleItem"',
              "            control: root", "            width: root.pressed || root.hovered ? 10 : 7",
              "            height: 10", "            x: -width / 2", "            anchors.verticalCenter: parent.verticalCenter"]
    for n, kwargs in handle:
        lines += indent(rect_block(n, **kwargs), 3)
    lines += ["        }", "    }", "}"]
    write_raw("SliderDark", "Design symbol SliderDark: a slider on a thin track with a small handle.",
              IMPORTS + IMPL_IMPORT, lines)

    lines = ["SketchMaterialScrollBar {", "    id: root", "", "    implicitWidth: 10", "    implicitHeight: 10"]
    lines += indent(rect_block("defaultHandle", fill="ombGreyGrey5Tool", opacity=0.6, radius=4, padding=(1, 1, 1, 1)))
    lines += indent(rect_block("activeHandle", fill="ombGreyGrey5", opacity=0.4, radius=4, padding=(1, 1, 1, 1)))
    lines += ["}"]
    write_raw("Scrollbar", "Design symbol Scrollbar: a thin scroll bar, its handle only.", IMPORTS, lines)
    return ["TabButtonPalette", "TabBarPalette", "SliderDark", "Scrollbar"]


def generate_groups_and_toolbox():
    for name, fill, toggle, medium, dark in (("ButtonGroupText", "ombGreyGrey2InspectorBkg", "ToggleButtonGroup", False,
                                             False),
                                            ("ButtonGroupTextDark", "ombGreyGrey7bisDark1Bkg2", "ToggleButtonGroupDark",
                                             False, True),
                                            ("ButtonGroupTextMedium", "ombGreyGrey2InspectorBkg",
                                             "ToggleButtonGroupMedium", True, False)):
        lines = ["Item {", "    id: root", "", "    property alias buttonGroup: buttonGroup",
                 "    property alias leftToggle: leftToggle", "    property alias rightToggle: rightToggle", ""]
        if medium:
            lines += ["    implicitWidth: 2 * Math.max(leftToggle.implicitWidth, rightToggle.implicitWidth) + 2 * 3 + 1",
                      "    implicitHeight: 36"]
        else:
            lines += ["    implicitWidth: 125", "    implicitHeight: 26"]
        lines += ["", "    SketchRectangle {", "        id: background", '        objectName: "background"',
                  "        anchors.fill: parent", "        fillColor: " + colour(fill), "        borderWidth: 0",
                  "        radius: %d" % (18 if medium else 4), "    }", "",
                  "    // Exactly one of the segments is checked.",
                  "    ButtonGroup {", "        id: buttonGroup",
                  "        buttons: Array.prototype.filter.call(root.children,",
                  "                                             child => typeof child.toggle === \"function\"",
                  "                                                      && child.checkable !== undefined)", "    }", ""]
        if medium:
            geometry = {"leftToggle": ["x: 3", "y: 3", "width: (root.width - 2 * 3 - 1) / 2", "height: 30"],
                        "rightToggle": ["x: leftToggle.x + leftToggle.width + 1", "y: 3",
                                        "width: (root.width - 2 * 3 - 1) / 2", "height: 30"]}
        else:
            geometry = {"leftToggle": ["x: 2", "y: 2", "width: 60", "height: 22"],
                        "rightToggle": (["anchors.right: parent.right", "anchors.rightMargin: 2"] if dark else
                                        ["x: 63"]) + ["y: 2", "width: 60", "height: 22"]}
        for ident in ("leftToggle", "rightToggle"):
            lines += ["    %s {" % toggle, "        id: " + ident, '        objectName: "%s"' % ident]
            lines += ["        " + g for g in geometry[ident]]
            if ident == "leftToggle":
                lines.append("        checked: true")
            lines += ["    }"]
        lines += ["}"]
        write_raw(name, "Design symbol %s: two exclusive segments." % name, IMPORTS, lines)

    glyphs = [("boldButton", None), ("italicButton", 0xE810), ("underlinedButton", 0xE81C), ("dashedButton", 0xE808),
              ("bulletButton", 0xE803), ("linkButton", 0xE833), ("imageButton", 0xE834)]
    lines = ["Item {", "    id: root", "", "    property alias background: background"]
    lines += ["    property alias separator%d: separator%d" % (i, i) for i in range(1, 9)]
    lines += ["    property alias %s: %s" % (ident, ident) for ident, _ in glyphs]
    lines += ["    property alias alignToggle: alignToggle", "    property alias colorToggle: colorToggle", "",
              "    implicitWidth: 299", "    implicitHeight: 28", "",
              "    SketchBorderImage {", "        id: background", '        objectName: "background"',
              "        anchors.fill: parent", "        source: " + image_url("defaultBackground", "EEC1"),
              "        leftInset: -2", "        topInset: -2", "        rightInset: -2", "        bottomInset: -2", "    }"]
    for i, x in enumerate((27, 56, 85, 114, 143, 172, 201, 250), 1):
        lines += ["    SketchRectangle {", "        id: separator%d" % i, '        objectName: "separator%d"' % i,
                  "        x: %d" % x, "        y: 4", "        width: 1", "        height: 20",
                  "        fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg", "        borderWidth: 0", "    }"]
    for (ident, glyph), x in zip(glyphs, (3, 32, 61, 90, 119, 148, 177)):
        lines += ["    ToggleIcon {", "        id: " + ident, '        objectName: "%s"' % ident, "        x: %d" % x,
                  "        y: 4", "        width: 20", "        height: 20"]
        if glyph is not None:
            lines += ['        defaultText.text: "\\u%04X"' % glyph, '        disabledText.text: "\\u%04X"' % glyph]
        lines += ["    }"]
    for ident, kind, x in (("alignToggle", "TogglePopup", 206), ("colorToggle", "TogglePopupColor", 255)):
        lines += ["    %s {" % kind, "        id: " + ident, '        objectName: "%s"' % ident, "        x: %d" % x,
                  "        y: 4", "        width: 40", "        height: 20", "    }"]
    lines += ["}"]
    write_raw("Toolbox", "Design symbol Toolbox: the rich-text toolbar.", IMPORTS, lines)
    return ["ButtonGroupText", "ButtonGroupTextDark", "ButtonGroupTextMedium", "Toolbox"]


# --- text fields and text areas -----------------------------------------------------------------

ERROR_FEEDBACK = dict(fill="transparent", border=("ombColorErrorOmb", 1, "inside"), radius=3)
SELECTION = dict(fill="ombColorOrangeOmbLight", opacity=0.4)
PH = "currentTextDarkPlaceholder"


def hover(colour, radius=3):
    return dict(fill=colour, opacity=0.25, radius=radius)


LIGHT_S = {"default": "UIElementsBackgroundDefaultBackground", "focused": "UIElementsBackgroundFocusedBackground"}
DARK_S = {"default": "UIElementsBackgroundDefaultBackgroundDark", "disabled": "UIElementsBackgroundDisabledBackgroundDark",
          "focused": "UIElementsBackgroundFocusedBackgroundDark"}


def error_message_lines(kind, control):
    """The error tooltip of a field or area and the four reactions that open and close it."""
    if kind == "right":
        head, place = "UIElementsErrorRight", ["x: root.width", "y: 7"]
    else:
        head, place = "UIElementsError", ["y: root.height - height + 23"]
    lines = ["", "// The error tooltip: open exactly while the component is visible, in a window, in error",
             "// and not suppressed (only with active focus when onlyOpenErrorPopupInActiveFocus is set).",
             "// (Read at each event rather than bound: a binding may be updated after the handler runs.)",
             "function _updateErrorMessage() {",
             "    const suppressed = !%s.errorState || (onlyOpenErrorPopupInActiveFocus && !%s.activeFocus);"
             % (control, control),
             "    if (suppressed || !visible || Window.window === null)",
             "        errorMessage.close();",
             "    else",
             "        errorMessage.open();",
             "}",
             "onActiveFocusChanged: _updateErrorMessage()",
             "onVisibleChanged: _updateErrorMessage()",
             "// The tooltip learns of the new window after the component: it is told one turn later.",
             "Window.onWindowChanged: Qt.callLater(_updateErrorMessage)",
             "Connections {",
             "    target: %s" % control,
             "    function onErrorStateChanged() { root._updateErrorMessage(); }",
             "    function onActiveFocusChanged() { root._updateErrorMessage(); }",
             "}", "",
             "%s {" % head, "    id: errorMessage", '    objectName: "errorMessage"'] + ["    " + p for p in place] + ["}"]
    return lines


def text_input(name, root, size=None, background=None, hover_feedback=None, error_feedback=None, text=None,
               text_changes=None, placeholder=None, error=None, scroll=None, extras=()):
    """root: field | symbol field | area | material area | scrollable area | material scrollable area.
    background: ("S", {state: symbol}) | ("root", {state: symbol or rect data}) | ("M", {state: rect}) |
    ("I", {state: image}) | None."""
    scrollable = "scrollable" in root
    is_field = "field" in root
    control = "root.textArea" if scrollable else "root"
    root_type = {"field": "BaseSketchTextField", "symbol field": "SketchSymbolTextField", "area": "BaseSketchTextArea",
                 "material area": "SketchMaterialTextArea", "scrollable area": "BaseSketchScrollableTextArea",
                 "material scrollable area": "SketchMaterialScrollableTextArea"}[root]
    lines = ["%s {" % root_type, "    id: root", ""]
    body = []
    aliases = []
    if hover_feedback:
        aliases.append("property alias hoverFeedback: hoverFeedbackItem.partData")
    if error_feedback:
        aliases.append("property alias errorFeedback: errorFeedbackItem.partData")
    if error:
        aliases.append("property alias errorMessage: errorMessage")
        aliases.append("property bool onlyOpenErrorPopupInActiveFocus: false")
    if scrollable:
        aliases.append("property alias verticalScrollbar: root.override_verticalScrollbar")
    if background and background[0] == "S":
        for state in background[1]:
            aliases.append("property alias %sBackground: backgroundItem.override_%sBackground" % (state, state))
    body += aliases
    if size:
        body += ["", "implicitWidth: %s" % number(size[0]), "implicitHeight: %s" % number(size[1])]
    if scrollable:
        body.append("wrapMode: TextEdit.Wrap")
    body += list(extras)
    body.append("")
    texts = text_states(text, "button", text_changes) if text else {}
    for state, value in texts.items():
        if state in ("hovered", "pressed"):
            continue
        body += text_block("%sText" % state, **value)
    if placeholder:
        body += text_block("placeholder", **placeholder)
    body += rect_block("selection", **SELECTION)

    # Background and feedback.
    feedback_lines = []
    for ident, kwargs, flag in (("hoverFeedbackItem", hover_feedback, "%s.hoveredState" % control),
                                ("errorFeedbackItem", error_feedback, "%s.errorState" % control)):
        if kwargs:
            feedback_lines += ["SketchControlMaterialPart {", "    id: " + ident, '    objectName: "%s"' % ident,
                               "    anchors.fill: parent", "    visible: " + flag]
            feedback_lines += indent(rect_block("partData", **kwargs)) + ["}"]
    part = "SketchTextArea" if not is_field else "SketchTextField"
    if background is None or background[0] == "root":
        if background:
            for state, value in background[1].items():
                if root == "symbol field":
                    body += ["override_%sBackground: %s {" % (state, value), "    implicitWidth: %s" % number(size[0]),
                             "    implicitHeight: %s" % number(size[1]), "}"]
                else:
                    body += rect_block("%sBackground" % state, **value)
        if feedback_lines:
            if root in ("symbol field", "material area", "material scrollable area") and background:
                # The root's own background draws the states; the feedback lies above it.
                body += ["", "Item {", "    id: feedbackItem", '    objectName: "feedbackItem"',
                         "    anchors.fill: parent", "    z: -0.5"] + indent(feedback_lines) + ["}"]
            else:
                head = "background: Item {"
                body += ["", head, "    id: backgroundItem", '    objectName: "backgroundItem"']
                if size:
                    body += ["    implicitWidth: %s" % number(size[0]), "    implicitHeight: %s" % number(size[1])]
                body += indent(feedback_lines) + ["}"]
        elif root in ("field", "area", "scrollable area"):
            body += ["", "background: Item {", "    id: backgroundItem", '    objectName: "backgroundItem"']
            if size:
                body += ["    implicitWidth: %s" % number(size[0]), "    implicitHeight: %s" % number(size[1])]
            body += ["}"]
    else:
        kind, data = background
        suffix = {"S": "SymbolFeedbackBackground", "M": "MaterialFeedbackBackground", "I": "ImageFeedbackBackground"}[kind]
        body += ["", "background: %s%s {" % (part, suffix), "    id: backgroundItem", '    objectName: "backgroundItem"',
                 "    control: %s" % control]
        if size and kind != "I":  # an image's implicit size is its own
            body += ["    implicitWidth: %s" % number(size[0]), "    implicitHeight: %s" % number(size[1])]
        for state, value in data.items():
            if kind == "S":
                body += indent(["override_%sBackground: %s {" % (state, value), "    implicitWidth: %s" % number(size[0]),
                                "    implicitHeight: %s" % number(size[1]), "}"])
            elif kind == "M":
                body += indent(rect_block("%sBackground" % state, **value))
            else:
                body += indent(["%sBackground: ImageData {" % state] + indent(image_data(**value)) + ["}"])
        body += indent(feedback_lines) + ["}"]

    if scrollable:
        right = scroll.get("right", 0)
        body += ["", "// The vertical scroll bar, shown while the text is taller than the area.",
                 "property T.ScrollBar override_verticalScrollbar: Scrollbar {",
                 "    parent: root",
                 "    x: root.width - width - (%s)" % number(right),
                 "    y: root.topPadding",
                 "    width: 10",
                 "    height: root.availableHeight",
                 "    minimumSize: height > 0 ? Math.min(1, ArbeloUISketchTheme.scrollbarMinimumHandleLength / height) : 0",
                 "    policy: root.flickable.contentHeight > root.flickable.height ? T.ScrollBar.AlwaysOn"
                 " : T.ScrollBar.AlwaysOff",
                 "}",
                 "T.ScrollBar.vertical: override_verticalScrollbar"]
    if error:
        body += error_message_lines(error, control)
    lines += indent(body) + ["}"]
    write_raw(name, "Design symbol %s: a %s." % (name, "text field" if is_field else "text area"),
              IMPORTS + IMPL_IMPORT + (TEMPLATES_IMPORT if scrollable else ""), lines)
    return name


def generate_text_inputs():
    light_hover, dark_hover, dark2_hover = hover("ombGreyGrey3InspectorHover"), hover("ombGreyGrey9Dark2Bkg"), \
        hover("missingSwatch1C1D26")
    ph = lambda padding, **k: T(style=PH, text="Placeholder", padding=padding, align=M, **k)
    ph12 = lambda padding: ph(padding, font=(A, 12, "medium italic"))
    names = []
    F = text_input
    names.append(F("TextfieldCondensedLarge", "field", (200, 32), ("S", LIGHT_S), light_hover, ERROR_FEEDBACK,
                   T(font=(AC, 24, "bold"), color="ombGreyGrey10DarkEditedPressed", text="Text", padding=(4, 0, 4, 0),
                     align=M), None, ph((4, 0, 4, 0)), "below"))
    names.append(F("TextfieldCondensedLargeDark", "field", (200, 33), ("S", DARK_S), dark_hover, ERROR_FEEDBACK,
                   T(font=(AC, 24, "bold"), color="ombColorWhite", text="Text", padding=(4, 0, 4, 0), align=M), None,
                   ph((4, 0, 4, 0)), "below"))
    names.append(F("TextfieldCondensedLargeHeader", "field", (200, 32), ("S", LIGHT_S), light_hover, ERROR_FEEDBACK,
                   T(font=(AC, 24, "bold"), color="ombGreyGrey10DarkEditedPressed", text="Text", padding=(4, 0, 4, 0),
                     align=M), None, None, "right"))
    names.append(F("TextfieldCondensedMedium", "field", (200, 28), ("S", LIGHT_S), light_hover, ERROR_FEEDBACK,
                   T(font=(AC, 20, "bold"), color="ombGreyGrey10DarkEditedPressed", text="Text", padding=(4, 0, 4, 0),
                     align=M), None, ph((4, 0, 4, 0)), "below"))
    names.append(F("TextfieldCondensedMediumDark", "field", (200, 28), ("S", DARK_S), dark_hover,
                   dict(ERROR_FEEDBACK, fill="ombGreyGrey8DarkBkgOver"),
                   T(font=(AC, 20, "bold"), color="ombColorWhite", text="Text", padding=(4, 0, 4, 0), align=M), None,
                   ph((4, 0, 4, 0)), "below"))
    names.append(F("TextfieldJet", "field", (200, 20), ("S", LIGHT_S), light_hover, ERROR_FEEDBACK,
                   T(font=(JB, 12, "bold"), color="missingSwatch2A2A2A", text="new_argument", padding=(5, 0, 5, 0),
                     align=M), None, ph12((4, 0, 4, 0)), "below"))
    centred_border = ("#99373940", 1, "center")
    names.append(F("TextfieldJetCenteredDark", "field", (100, 20),
                   ("M", {"default": dict(fill="ombGreyGrey9", border=centred_border, radius=2.1),
                          "disabled": dict(fill="ombGreyGrey1TextfieldBkg", border=centred_border, radius=2.1),
                          "focused": dict(fill="ombGreyGrey1TextfieldBkg", border=centred_border, radius=2.1)}),
                   hover("missingSwatchC7C7C8", 2.1), None,
                   T(style="countDefaultRight", font=(JB, 12, "bold"), text="text", padding=(5, 0, 5, 0), align=C),
                   {"disabled": T(style=None, color="ombGreyGrey7"), "focused": T(style=None, color="ombGreyGrey7")},
                   None, None))
    names.append(F("TextfieldJetDark", "field", (200, 24), ("S", DARK_S), dark2_hover, ERROR_FEEDBACK,
                   T(font=(JB, 12, "bold"), color="ombColorWhite", text="new_argument", padding=(5, 0, 5, 0), align=M),
                   None, ph12((4, 0, 4, 0)), "below"))
    names.append(F("TextfieldJetMiniDarkForCombo", "field", (200, 20),
                   ("S", {"focused": "UIElementsBackgroundDefaultBackgroundDark"}), dark2_hover, None,
                   T(style="currentTextLightFilled", font=(JB, 12, "bold"), color="ombColorWhite", text="Text",
                     padding=(4, 0, 24, 0), align=M), None, ph12((4, 0, 24, 0)), None))
    names.append(F("TextfieldJetRightDark", "field", (100, 24),
                   ("M", {"default": dict(fill="ombGreyGrey7bisDark1Bkg2", radius=3),
                          "disabled": dict(fill="ombGreyGrey7", radius=3),
                          "focused": dict(fill="ombGreyGrey8DarkBkgOver", radius=3)}), dark_hover, None,
                   T(style="textToolRempli", font=(JB, 18, "bold"), color="ombColorWhite", text="Text",
                     padding=(5, 0, 5, 0), align=("right", "middle")), None, None, "below"))
    names.append(F("TextfieldJetSmallDark", "symbol field", (200, 20),
                   ("root", {"default": "UIElementsBackgroundDefaultBackgroundDark"}), None, None,
                   T(font=(JB, 12, "bold"), color="ombColorWhite", text="new_argument", padding=(5, 0, 5, 0), align=M),
                   None, ph12((5, 0, 3, 0)), None))
    names.append(F("TextfieldJetSmallDarkForCombo", "field", (200, 24),
                   ("S", {"focused": "UIElementsBackgroundDefaultBackgroundDark"}), dark2_hover, None,
                   T(style="currentTextLightFilled", font=(JB, 14, "bold"), color="ombColorWhite", text="Text",
                     padding=(4, 0, 24, 0), align=M), None, ph((4, 0, 24, 0)), None))
    names.append(F("TextfieldJetSmallDarkWithError", "field", (200, 20),
                   ("S", {"default": "UIElementsBackgroundDefaultBackgroundDark"}), None, ERROR_FEEDBACK,
                   T(font=(JB, 12, "bold"), color="ombColorWhite", text="new_argument", padding=(5, 0, 5, 0), align=M),
                   None, ph12((5, 0, 3, 0)), "below"))
    names.append(F("TextfieldLibrary", "symbol field", None, None, None, None,
                   T(font=(AC, 24, "bold"), color="#FFFFFF", text="Classes", padding=(16, 0, 14, 0), align=M), None,
                   None, None))
    names.append(F("TextfieldMini", "field", (200, 20), ("S", LIGHT_S), light_hover, ERROR_FEEDBACK,
                   T(style="currentTextLightFilled", font=(A, 12, "bold"), text="Text", padding=(4, 0, 4, 0), align=M),
                   None, ph12((4, 0, 4, 0)), "below"))
    names.append(F("TextfieldMiniForCombo", "field", (200, 20),
                   ("S", {"focused": "UIElementsBackgroundDefaultBackground"}), light_hover, None,
                   T(style="currentTextLightFilled", font=(A, 12, None), text="Text", padding=(4, 0, 24, 0), align=M),
                   None, ph12((4, 0, 24, 0)), None))
    names.append(F("TextfieldSearch", "symbol field", (200, 24),
                   ("root", {"hovered": "UIElementsBackgroundHoveredBackground",
                             "focused": "UIElementsBackgroundFocusedBackground"}), None, None,
                   T(style="currentTextLightFilled", text="Text", padding=(4, 0, 4, 0), align=M), None,
                   ph((4, 0, 4, 0)), None))
    names.append(F("TextfieldSearchDark", "symbol field", (200, 24),
                   ("root", {"hovered": "UIElementsBackgroundHoveredBackgroundDark",
                             "focused": "UIElementsBackgroundFocusedBackgroundDark"}), None, None,
                   T(style="currentTextDarkFilled", font=(A, 14, "bold"), text="Text", padding=(4, 0, 6, 0), align=M),
                   None, ph((4, 0, 4, 0)), None))
    names.append(F("TextfieldSearchMiniForCombo", "field", (200, 20),
                   ("S", {"focused": "UIElementsBackgroundDefaultBackground"}), light_hover, ERROR_FEEDBACK,
                   T(style="currentTextLightFilled", font=(A, 12, "bold"), text="Text", padding=(4, 0, 24, 0), align=M),
                   None, ph12((4, 0, 24, 0)), "below"))
    names.append(F("TextfieldSearchSmallForCombo", "field", (200, 24),
                   ("S", {"focused": "UIElementsBackgroundDefaultBackground"}), light_hover, ERROR_FEEDBACK,
                   T(style="currentTextLightFilled", text="Text", padding=(4, 0, 24, 0), align=M), None,
                   ph((4, 0, 24, 0)), "below"))
    names.append(F("TextfieldSmall", "field", (200, 24), ("S", LIGHT_S), light_hover, ERROR_FEEDBACK,
                   T(style="currentTextLightFilled", text="Text", padding=(4, 0, 4, 0), align=M), None,
                   ph((4, 0, 4, 0)), "below"))
    names.append(F("TextfieldSmallBoldForCombo", "field", (200, 24),
                   ("S", {"focused": "UIElementsBackgroundDefaultBackground"}), light_hover, None,
                   T(style="currentTextLightFilled", text="Text", padding=(4, 0, 24, 0), align=M), None,
                   ph((4, 0, 24, 0)), None))
    names.append(F("TextfieldSmallDark", "field", (200, 24), ("S", DARK_S), dark_hover,
                   dict(ERROR_FEEDBACK, fill="ombGreyGrey8DarkBkgOver"),
                   T(style="currentTextDarkFilled", font=(A, 14, "bold"), text="Text", padding=(4, 0, 6, 0), align=M),
                   None, ph((4, 0, 6, 0)), "below"))
    names.append(F("TextfieldSmallDarkForCombo", "field", (200, 24),
                   ("S", {"focused": "UIElementsBackgroundDefaultBackgroundDark"}), dark2_hover, None,
                   T(style="currentTextLightFilled", color="ombColorWhite", text="Text", padding=(4, 0, 24, 0), align=M),
                   None, ph((4, 0, 24, 0)), None))
    names.append(F("TextfieldSmallForCombo", "field", (200, 24), None, light_hover, None,
                   T(style="currentTextLightFilled", text="Text", padding=(4, 0, 24, 0), align=M), None,
                   ph((4, 0, 24, 0)), None))
    names.append(F("TextfieldToolTextForCombo", "field", (200, 24),
                   ("S", {"focused": "UIElementsBackgroundDefaultBackgroundDark"}), dark2_hover, None,
                   T(style="currentTextLightFilled", color="ombColorWhite", text="Text", padding=(4, 0, 24, 0), align=M),
                   None, ph((4, 0, 24, 0)), None))

    TOP = ("left", "top")
    simple = lambda size, colour=None, pad=(4, 4, 10, 4): T(style="currentTextLightSimpleText", font=(A, size, None),
                                                            color=colour, text="Text", padding=pad, align=TOP)
    simple_ph = lambda size, pad: T(style="currentTextLightSimpleText", font=(A, size, "medium italic"),
                                    color="ombGreyGrey4InspectorPressed", text="Placeholder", padding=pad, align=TOP)
    jet = lambda size, pad, lh, colour=None: T(style="currentTextDarkFilled", font=(JB, size, "bold"), color=colour,
                                                text="Text", padding=pad, align=TOP, line_height=lh)
    jet_ph = lambda size, pad, lh=None: T(style="currentTextDarkFilled", font=(A, size, "medium italic"),
                                          color="ombGreyGrey4InspectorPressed", text="Placeholder", padding=pad,
                                          align=TOP, line_height=lh)
    dark_focus = ("S", {"focused": "UIElementsBackgroundFocusedBackgroundDark"})
    grey7bis = dict(fill="ombGreyGrey7bisDark1Bkg2", radius=3)
    grey8 = dict(fill="ombGreyGrey8DarkBkgOver", radius=3)
    disabled_grey3 = {"disabled": T(color="ombGreyGrey3InspectorHover", opacity=None)}
    names.append(F("TextareaDark", "area", (200, 24), dark_focus, dark_hover, None, simple(13, "ombColorWhite"), None,
                   simple_ph(13, (4, 4, 10, 4)), None))
    names.append(F("TextareaDarkScroll", "scrollable area", (200, 24), dark_focus, dark_hover, None,
                   simple(13, "ombColorWhite"), None, simple_ph(13, (4, 4, 10, 4)), None, scroll={}))
    names.append(F("TextareaHistory", "area", None, None, None, None, jet(12, (0, 0, 0, 0), 14), None, None, None))
    names.append(F("TextareaJetDark", "material area", (200, 24), ("root", {"default": grey7bis}), None, None,
                   jet(12, (4, 4, 4, 4), 14), None, jet_ph(13, (4, 4, 4, 4)), None))
    names.append(F("TextareaJetDarkScroll", "scrollable area", (200, 24), ("M", {"default": grey7bis}), None,
                   ERROR_FEEDBACK, jet(12, (4, 4, 12, 4), 14), None, jet_ph(13, (4, 3, 12, 5)), "below", scroll={}))
    names.append(F("TextareaJetDarkSmall", "area", (200, 20), ("M", {"focused": grey8}), dark_hover, None,
                   jet(10, (4, 4, 4, 4), 13, "ombGreyGrey3InspectorHover"), None, jet_ph(10, (4, 4, 4, 4), 13), None))
    names.append(F("TextareaJetDarkSmallScroll", "material scrollable area", (200, 20), ("root", {"default": grey7bis}),
                   None, None, jet(12, (4, 4, 12, 4), 13), disabled_grey3, jet_ph(12, (4, 4, 12, 4), 13), None,
                   scroll={}))
    names.append(F("TextareaJetDarkSmallScrollNoBackground", "scrollable area", (200, 20), ("M", {"focused": grey8}),
                   dark_hover, None, jet(10, (4, 4, 12, 4), 13, "ombGreyGrey3InspectorHover"), None,
                   jet_ph(10, (4, 4, 12, 4), 13), None, scroll={}))
    names.append(F("TextareaJetDarkSmallScrollWithError", "scrollable area", (200, 20), ("M", {"default": grey7bis}),
                   None, ERROR_FEEDBACK, jet(12, (4, 4, 12, 4), 13), disabled_grey3, jet_ph(12, (4, 4, 12, 4), 13),
                   "below", scroll={}))
    names.append(F("TextareaJetDarkWithError", "area", (200, 24), ("M", {"default": grey7bis}), None, ERROR_FEEDBACK,
                   jet(12, (4, 4, 4, 4), 14), None, jet_ph(13, (4, 4, 4, 4)), "below"))
    names.append(F("TextareaPopupDark", "scrollable area", (208, 32),
                   ("I", {"default": dict(layer="defaultBackground", digits="0A15"),
                          "focused": dict(layer="focusedBackground", digits="5F21", insets=(-3, -3, -3, -3))}),
                   dark2_hover, None,
                   T(style="currentTextDarkFilled", font=(A, 13, None), text="Text", padding=(8, 7, 16, 9), align=TOP,
                     line_height=14), None, jet_ph(12, (8, 8, 16, 8)), None, scroll={"right": 4}))
    names.append(F("TextareaPopupJet", "scrollable area", (208, 32),
                   ("I", {"default": dict(layer="defaultBackground", digits="8754"),
                          "focused": dict(layer="focusedBackground", digits="47DA", insets=(-3, -3, -3, -3))}),
                   hover("missingSwatchC7C7C8"), None, jet(12, (8, 8, 16, 8), 14, "ombGreyGrey10"), None,
                   jet_ph(12, (8, 8, 16, 8)), None, scroll={"right": 4}))
    names.append(F("TextareaRichtextNoscroll", "area", (200, 20),
                   ("S", {"focused": "UIElementsBackgroundFocusedBackground"}), light_hover, None,
                   simple(12, None, (4, 4, 4, 4)), None, simple_ph(12, (4, 4, 4, 4)), None))
    names.append(F("TextareaRichtextTool", "scrollable area", (200, 20), None, None, None,
                   simple(12, None, (4, 4, 4, 4)), None, simple_ph(12, (4, 4, 4, 4)), None, scroll={"right": -10}))
    return names


# --- error tooltips, message popups, combo boxes and their items ------------------------------------

def error_tooltip(name, digits, padding, icon):
    text = T(style="textfieldInfoError", text="Error message", padding=padding, align=M)
    lines = ["T.ToolTip {", "    id: root", "",
             "    property alias defaultBackground: backgroundItem.partData",
             "    property alias defaultText: textItem.textData", "    property alias textItem: textItem"]
    lines += ["    property alias %s: textItem.%s" % (p, p) for p in ("wrapMode", "elide", "maximumLineCount",
                                                                       "horizontalAlignment", "verticalAlignment")]
    if icon:
        lines.append("    property alias errorIcon: errorIcon")
    lines += ["", "    // Opened and closed by its field only.", "    closePolicy: T.Popup.NoAutoClose", "    margins: 6",
              "    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,",
              "                            implicitContentWidth + leftPadding + rightPadding)",
              "    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,",
              "                             implicitContentHeight + topPadding + bottomPadding)",
              "    leftPadding: textItem.textData ? textItem.textData.leftPadding : 0",
              "    rightPadding: textItem.textData ? textItem.textData.rightPadding : 0",
              "    topPadding: textItem.textData ? textItem.textData.topPadding : 0",
              "    bottomPadding: textItem.textData ? textItem.textData.bottomPadding : 0",
              '    text: textItem.textData ? textItem.textData.text : ""',
              "    font: textItem.textData ? textItem.textData.font : Qt.application.font", "",
              "    background: SketchControlImagePart {", "        id: backgroundItem", '        objectName: "backgroundItem"']
    lines += indent(["partData: ImageData {"] + indent(image_data("defaultBackground", digits, (-4, -4, -4, -4)))
                    + ["}"], 2)
    if icon:
        lines += ["        UIElementsIconWarning {", "            id: errorIcon", '            objectName: "errorIcon"',
                  "            x: 7", "            y: 2", "            width: 16", "            height: 16", "        }"]
    lines += ["    }", "", "    contentItem: SketchControlTextPart {", "        id: textItem", '        objectName: "textItem"',
              "        text: root.text", "        font: root.font"]
    lines += indent(text_block("textData", **text), 2)
    lines += ["    }", "}"]
    write_raw(name, "Design symbol %s: the error tooltip of a field." % name, IMPORTS + IMPL_IMPORT + TEMPLATES_IMPORT,
              lines)
    return name


def message_popup(name, digits, kind):
    lines = ["SketchPopup {", "    id: root", "", "    default property alias footerData: footer.data",
             "    property alias footer: footer", "    property alias defaultBackground: backgroundItem.partData",
             "    property alias modalOverlay: modalOverlayData"]
    if kind in ("message", "informative", "detailed"):
        lines += ["    property alias message: message", "    property alias text: message.text"]
    if kind == "informative":
        lines += ["    property alias information: information", "    property alias informativeText: information.text"]
    if kind == "detailed":
        lines += ["    property alias details: details", '    property string detailedText: ""']
    lines += ["", "    modal: true", "    padding: 0"]
    if kind == "base":
        lines += ["    implicitWidth: 400", "    implicitHeight: 200"]
    elif kind == "message":
        lines += ["    implicitWidth: Math.max(400, message.implicitWidth + 96)",
                  "    implicitHeight: 48 + Math.max(message.implicitHeight, 94) + 58"]
    elif kind == "informative":
        lines += ["    implicitWidth: Math.max(400, message.implicitWidth + 96, information.implicitWidth + 96)",
                  "    implicitHeight: message.y + message.height + 16 + Math.max(information.implicitHeight, 57) + 58"]
    else:
        lines += ["    implicitWidth: Math.max(400, message.implicitWidth + 96)",
                  "    implicitHeight: message.y + message.height + 37",
                  "                    + Math.min(400, Math.max(136, details.textArea.implicitHeight)) + 58"]
    lines += ["", "    RectangleData {", "        id: modalOverlayData", "        fillColor: ArbeloUISketchTheme.ombGreyGrey9",
              "        borderWidth: 0", "        opacity: 0.4", "    }",
              "    // The window's overlay ignores opacity: the overlay's colour carries it.",
              "    T.Overlay.modal: Rectangle {",
              "        color: SketchUtils.multiplyAlpha(modalOverlayData.fillColor, modalOverlayData.opacity)", "    }", "",
              "    background: SketchControlImagePart {", "        id: backgroundItem", '        objectName: "backgroundItem"']
    lines += indent(["partData: ImageData {"] + indent(image_data("defaultBackground", digits, (-6, -4, -6, -8)))
                    + ["}"], 2)
    lines += ["    }", "", "    contentItem: Item {", "        id: content", '        objectName: "content"']
    if kind == "message":
        lines += ["        SketchText {", "            id: message", '            objectName: "message"',
                  "            anchors.fill: parent", "            anchors.leftMargin: 48", "            anchors.topMargin: 48",
                  "            anchors.rightMargin: 48", "            anchors.bottomMargin: 58",
                  "            textStyle: ArbeloUISketchTheme.messagePopup",
                  "            textBehaviour: SketchTextBehaviour.FixedSize", '            text: qsTr("Message…")', "        }"]
    elif kind in ("informative", "detailed"):
        lines += ["        SketchText {", "            id: message", '            objectName: "message"',
                  "            x: 48", "            y: 48", "            width: parent.width - 96",
                  "            height: Math.max(implicitHeight, 21)",
                  "            textStyle: ArbeloUISketchTheme.messagePopup",
                  "            textBehaviour: SketchTextBehaviour.AutoHeight"]
        if kind == "informative":
            lines += ['            text: qsTr("Message…")']
        lines += ["        }"]
    if kind == "informative":
        lines += ["        SketchText {", "            id: information", '            objectName: "information"',
                  "            anchors.left: parent.left", "            anchors.right: parent.right",
                  "            anchors.top: message.bottom", "            anchors.bottom: parent.bottom",
                  "            anchors.leftMargin: 48", "            anchors.rightMargin: 48",
                  "            anchors.topMargin: 16", "            anchors.bottomMargin: 58",
                  "            textStyle: ArbeloUISketchTheme.messagePopup",
                  '            font: Qt.font({ family: "Asap", pixelSize: 15, weight: Font.Bold, styleName: "Bold" })',
                  "            textBehaviour: SketchTextBehaviour.FixedSize",
                  '            text: qsTr("Information/explication")', "        }"]
    if kind == "detailed":
        lines += ["        TextareaPopupJet {", "            id: details", '            objectName: "details"',
                  "            anchors.left: parent.left", "            anchors.right: parent.right",
                  "            anchors.top: message.bottom", "            anchors.bottom: parent.bottom",
                  "            anchors.leftMargin: 16", "            anchors.rightMargin: 16",
                  "            anchors.topMargin: 37", "            anchors.bottomMargin: 58",
                  "            readOnly: true", '            text: ""', "        }"]
    lines += ["        Rectangle {", "            id: footer", '            objectName: "footer"',
              "            anchors.left: parent.left", "            anchors.right: parent.right",
              "            anchors.bottom: parent.bottom", "            anchors.leftMargin: 16",
              "            anchors.rightMargin: 16", "            anchors.bottomMargin: 16", "            height: 26",
              "            color: %s" % ("ArbeloUISketchTheme.bGhelp" if kind == "base" else '"transparent"'),
              "        }", "    }"]
    if kind == "detailed":
        lines += ["", "    // The details area renders correctly inside a popup only when it is reset and refilled.",
                  "    function _resetDetails() {", "        var area = details.textArea;", "        area.cursorPosition = 0;",
                  "        area.deselect();", '        area.text = "";', "        area.text = root.detailedText;",
                  "        area.update();", "    }", "    onDetailedTextChanged: _resetDetails()",
                  "    onOpened: _resetDetails()"]
    lines += ["}"]
    write_raw(name, "Design symbol %s: a modal message popup." % name,
              IMPORTS + IMPL_IMPORT + TEMPLATES_IMPORT, lines)
    return name


def combo_item(name, size, active, press, default_text, selected_text):
    lines = ["BaseSketchComboBoxItem {", "    id: root", "", "    property alias activeFeedback: activeFeedbackItem.partData",
             "    property alias pressFeedback: pressFeedbackItem.partData", ""]
    lines += indent(text_block("defaultText", **default_text))
    if selected_text:
        lines += indent(text_block("selectedDefaultText", **selected_text))
    lines += ['    text: textData ? textData.text : ""', "", "    background: Item {", "        id: backgroundItem",
              '        objectName: "backgroundItem"', "        implicitWidth: %d" % size[0],
              "        implicitHeight: %d" % size[1]]
    for ident, kwargs, flag in (("activeFeedbackItem", active, "root.activeState"),
                                ("pressFeedbackItem", press, "root.pressedState")):
        lines += ["        SketchControlMaterialPart {", "            id: " + ident, '            objectName: "%s"' % ident,
                  "            anchors.fill: parent", "            visible: " + flag]
        lines += indent(rect_block("partData", **kwargs), 3) + ["        }"]
    lines += ["    }", "}"]
    write_raw(name, "Design symbol %s: a row of a combo box's list." % name, IMPORTS + IMPL_IMPORT, lines)
    return name


def combo_box(name, size, background, feedback, focus_colour, indicator, field, popup_background, item, item_height,
              extras=(), hover_only_indicator=False):
    lines = ["SketchComboBox {", "    id: root", "", "    property alias textfield: textfield",
             "    property alias override_popupBackground: popupBackgroundInstance.contentItem"]
    if indicator:
        lines += ["    property alias override_defaultIndicator: indicatorItem.override_defaultIndicator",
                  "    property alias override_disabledIndicator: indicatorItem.override_disabledIndicator"]
    if feedback is None and background[0] == "S":
        lines += ["    property alias override_%sBackground: backgroundItem.override_%sBackground" % (st, st)
                  for st in ("default", "hovered", "pressed", "disabled", "opened")]
    if feedback:
        lines += ["    property alias hoverFeedback: hoverFeedbackItem.partData",
                  "    property alias pressFeedback: pressFeedbackItem.partData"]
    lines += ["    property alias focusFeedback: focusFeedbackItem.partData", "",
              "    implicitWidth: %d" % size[0], "    implicitHeight: %d" % size[1],
              "    // A design preview; every user sets the model.",
              '    model: ["Apple", "Banana", "Kiwi", "Lemon", "Orange", "Papaya", "Peach"]',
              "    placeholderText: textfield.placeholder ? textfield.placeholder.text : qsTr(\"Select\")",
              "    itemHeight: %d" % item_height]
    lines += ["    " + e for e in extras]
    lines.append("")
    # Background.
    kind, data = background
    if kind == "S":
        part = "SketchComboBoxSymbolFeedbackBackground" if feedback else "SketchComboBoxSymbolBackground"
        lines += ["    background: %s {" % part, "        id: backgroundItem", '        objectName: "backgroundItem"',
                  "        control: root", "        implicitWidth: %d" % size[0], "        implicitHeight: %d" % size[1]]
        for st, symbol in data.items():
            lines += ["        override_%sBackground: %s {" % (st, symbol), "            implicitWidth: %d" % size[0],
                      "            implicitHeight: %d" % size[1], "        }"]
    else:
        lines += ["    background: SketchComboBoxMaterialFeedbackBackground {", "        id: backgroundItem",
                  '        objectName: "backgroundItem"', "        control: root", "        implicitWidth: %d" % size[0],
                  "        implicitHeight: %d" % size[1]]
        for st, kwargs in data.items():
            lines += indent(rect_block("%sBackground" % st, **kwargs), 2)
    if feedback:
        fill, radius = feedback
        for ident, opacity, flag in (("hoverFeedbackItem", 0.25, "root.hoveredState"),
                                     ("pressFeedbackItem", 0.5, "root.pressedState")):
            lines += ["        SketchControlMaterialPart {", "            id: " + ident,
                      '            objectName: "%s"' % ident, "            anchors.fill: parent",
                      "            visible: " + flag]
            lines += indent(rect_block("partData", fill=fill, opacity=opacity, radius=radius), 3) + ["        }"]
    lines += ["    }", ""]
    # Indicator.
    if indicator:
        symbols, top, right = indicator
        lines += ["    indicator: SketchComboBoxSymbolIndicator {", "        id: indicatorItem",
                  '        objectName: "indicatorItem"', "        control: root",
                  "        x: root.width - width - %d" % right, "        y: %d" % top, "        width: 16",
                  "        height: 16", "        rotation: root.openedState ? -180 : 0",
                  "        Behavior on rotation {",
                  "            NumberAnimation { duration: root.indicatorAnimationDurationInMilliseconds }", "        }"]
        if hover_only_indicator:
            lines += ["        opacity: root.hovered ? 1 : 0", "        visible: opacity > 0", "        Behavior on opacity {",
                      "            NumberAnimation { duration: root.indicatorAnimationDurationInMilliseconds }",
                      "        }"]
        for st, symbol in symbols.items():
            symbol_name, opacity = symbol if isinstance(symbol, tuple) else (symbol, None)
            lines += ["        override_%sIndicator: %s {" % (st, symbol_name)]
            if opacity is not None:
                lines.append("            opacity: %s" % number(opacity))
            lines += ["        }"]
        lines += ["    }", ""]
    # Content field.
    lines += ["    contentItem: %s {" % field, "        id: textfield", '        objectName: "textfield"',
              "        enabled: root.editable", "        autoScroll: root.editable", "        readOnly: !root.editable",
              "        validator: root.validator", "        selectByMouse: root.selectTextByMouse",
              "        canUseDisabledState: !root.enabled",
              "        text: root.editable ? root.editText : root.displayText"]
    if indicator:
        lines += ["        // The indicator's area belongs to the box (a press there opens or closes the list), also",
                  "        // while the field is editable.",
                  "        containmentMask: QtObject {",
                  "            function contains(point: point): bool {",
                  "                return point.x >= 0 && point.y >= 0 && point.y < textfield.height",
                  "                        && point.x < Math.min(textfield.width, root.indicator.x - textfield.x);",
                  "            }", "        }"]
    lines += ["    }", ""]
    # Popup.
    lines += ["    comboboxPopup.background: SketchSymbolInstance {", "        id: popupBackgroundInstance",
              '        objectName: "popupBackground"', "        contentItem: %s {}" % popup_background, "    }", "",
              "    override_popupScrollbar: Scrollbar {", "        id: popupScrollbar", '        objectName: "popupScrollbar"',
              "        width: 10", "        minimumSize: height > 0 ? Math.min(1, root.itemHeight / height) : 0",
              "        policy: root.comboboxPopup.contentItem && root.comboboxPopup.contentItem.contentHeight",
              "                > root.comboboxPopup.contentItem.height ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff",
              "    }", "",
              "    delegate: %s {" % item, "        required property int index",
              "        // A row of a list or array gives its element as modelData; a row of a model with several",
              "        // roles has none (Qt 6.4), so the row is read through the model object only.",
              "        required property var model",
              "        readonly property var rowData: model.modelData !== undefined ? model.modelData : model.display",
              "        width: ListView.view ? ListView.view.width : implicitWidth",
              "        isFirst: index === 0", "        isLast: index === root.count - 1",
              "        highlighted: root.highlightedIndex === index", "        elide: root.itemElide",
              "        wrapMode: root.itemWrapMode", "        maximumLineCount: root.itemMaximumLineCount",
              "        selected: root.isCurrentIndex(index, root.valueRole",
              "                                          ? (Array.isArray(root.model) ? rowData[root.valueRole]",
              "                                                                         : model[root.valueRole])",
              "                                          : rowData)",
              "        text: root.prettyPrint(root.textRole",
              "                               ? (Array.isArray(root.model) ? rowData[root.textRole] : model[root.textRole])",
              "                               : rowData)", "    }", "",
              "    SketchControlMaterialPart {", "        id: focusFeedbackItem", '        objectName: "focusFeedbackItem"',
              "        anchors.fill: parent", "        z: 2", "        visible: root.visualFocus"]
    lines += indent(rect_block("partData", fill="transparent", border=(focus_colour, 1, "inside"), radius=3), 2)
    lines += ["    }", "}"]
    write_raw(name, "Design symbol %s: a combo box." % name, IMPORTS + IMPL_IMPORT + TEMPLATES_IMPORT, lines)
    return name


def generate_popups_and_combos():
    names = [error_tooltip("UIElementsError", "1DC2", (23, 6, 4, 2), False),
             error_tooltip("UIElementsErrorRight", "23A6", (27, 2, 4, 2), True),
             message_popup("PopupBase", "7788", "base"), message_popup("PopupMessage", "4285", "message"),
             message_popup("PopupInformativeMessage", "2B2E", "informative"),
             message_popup("PopupDetailedMessage", "6E2B", "detailed")]
    dark = dict(active=dict(fill="missingSwatch1C1D26", opacity=0.25, radius=3),
                press=dict(fill="missingSwatch1C1D26", opacity=0.5, radius=3))
    light = dict(active=dict(fill="ombGreyGrey3InspectorHover", opacity=0.25, radius=3),
                 press=dict(fill="ombGreyGrey3InspectorHover", opacity=0.5, radius=3))
    row = lambda font, colour, pad=(8, 0, 8, 0): T(font=font, color=colour, text="Text", padding=pad, align=M)
    for name, size, fb, family, px, colour, pad, selected in (
            ("ComboboxItemJetMiniDark", (54, 20), dark, JB, 12, "ombColorWhite", (8, 0, 8, 0), True),
            ("ComboboxItemJetSmallDark", (54, 24), dark, JB, 14, "ombColorWhite", (8, 0, 8, 0), True),
            ("ComboboxItemLibraryList", (60, 28),
             dict(active=dict(fill="ombGreyGrey3InspectorHover", opacity=0.25),
                  press=dict(fill="ombGreyGrey3InspectorHover", opacity=0.5)), AC, 18, "ombGreyGrey2InspectorBkg",
             (14, 6, 6, 6), True),
            ("ComboboxItemList", (44, 24), light, A, 14, "ombGreyGrey10DarkEditedPressed", (8, 0, 8, 0), True),
            ("ComboboxItemListDark", (44, 24), dark, A, 14, "ombColorWhite", (8, 0, 8, 0), True),
            ("ComboboxItemListMini", (44, 20), light, A, 12, "ombGreyGrey10DarkEditedPressed", (8, 0, 8, 0), True),
            ("ComboboxItemListTool", (44, 24), dark, A, 14, "ombColorWhite", (8, 0, 8, 0), False)):
        regular = (family, px, None if family == JB or family == AC else "medium")
        selected_colour = "ombColorWhite" if name == "ComboboxItemLibraryList" else colour
        names.append(combo_item(name, size, fb["active"], fb["press"], row(regular, colour, pad),
                                row((family, px, "bold"), selected_colour, pad) if selected else None))
    arrow_white = lambda top, right: ({"default": "UIElementsIconArrowDownWhite"}, top, right)
    dark_bg = ("S", {"default": "UIElementsBackgroundDefaultBackgroundDark",
                     "opened": "UIElementsBackgroundOpenedBackgroundDark"})
    light_bg = ("S", {"default": "UIElementsBackgroundDefaultBackground",
                      "opened": "UIElementsBackgroundOpenedBackground"})
    search_bg = ("S", {"default": "UIElementsBackgroundDefaultBackground",
                       "opened": "UIElementsBackgroundOpenedBackgroundShadow"})
    dark_fb, light_fb = ("missingSwatch1C1D26", 3), ("missingSwatchC7C7C8", 3)
    O = "ombColorOrangeOmb"
    names.append(combo_box("ComboboxJetMiniDark", (200, 20), dark_bg, dark_fb, O, arrow_white(2, 4),
                           "TextfieldJetMiniDarkForCombo", "UIElementsBackgroundPopupBackgroundDark",
                           "ComboboxItemJetMiniDark", 20))
    names.append(combo_box("ComboboxJetSmallDark", (200, 24), dark_bg, dark_fb, O, arrow_white(4, 4),
                           "TextfieldJetSmallDarkForCombo", "UIElementsBackgroundPopupBackgroundDark",
                           "ComboboxItemJetSmallDark", 24))
    names.append(combo_box("ComboboxLibrary", (200, 40), ("M", {"default": dict(fill="ombGreyGrey8DarkBkgOver")}),
                           ("missingSwatch1C1D26", 0), O, arrow_white(12, 12), "TextfieldLibrary",
                           "UIElementsBackgroundFocusedBackgroundDarkSquare", "ComboboxItemLibraryList", 40,
                           ["rightPadding: 30"]))
    names.append(combo_box("ComboboxMini", (200, 20), light_bg, light_fb, O,
                           ({"default": "UIElementsIconArrowDown"}, 2, 4), "TextfieldMiniForCombo",
                           "UIElementsBackgroundPopupBackground", "ComboboxItemListMini", 20))
    names.append(combo_box("ComboboxSearchMiniWithError", (200, 20), search_bg, None, "#F39200", None,
                           "TextfieldSearchMiniForCombo", "UIElementsBackgroundPopupBackground", "ComboboxItemListMini",
                           20))
    names.append(combo_box("ComboboxSearchWithError", (200, 24), search_bg, None, "#F39200", None,
                           "TextfieldSearchSmallForCombo", "UIElementsBackgroundPopupBackground", "ComboboxItemList", 24,
                           ["itemElide: Text.ElideMiddle"]))
    names.append(combo_box("ComboboxSmall", (200, 24), light_bg, light_fb, O,
                           ({"default": "UIElementsIconArrowDown"}, 4, 4), "TextfieldSmallForCombo",
                           "UIElementsBackgroundPopupBackground", "ComboboxItemList", 24, hover_only_indicator=True))
    names.append(combo_box("ComboboxSmallDark", (200, 24), dark_bg, dark_fb, O, arrow_white(4, 4),
                           "TextfieldSmallDarkForCombo", "UIElementsBackgroundPopupBackgroundDark",
                           "ComboboxItemListDark", 24))
    names.append(combo_box("ComboboxToolText", (200, 24), dark_bg, dark_fb, O,
                           ({"default": "UIElementsIconArrowDownWhite", "disabled": ("UIElementsIconArrowDownWhite", 0.4)},
                            4, 4), "TextfieldToolTextForCombo", "UIElementsBackgroundPopupBackgroundDark",
                           "ComboboxItemListTool", 24))
    return names

def generate_family(table, family, comment):
    names = []
    for spec in table:
        spec = dict(spec)
        name = spec.pop("name")
        size = spec.pop("size", None)
        if size and size[0] is None:
            spec.setdefault("extras", [])
            spec["extras"] = list(spec["extras"]) + ["implicitHeight: %s" % number(size[1])]
            size = None
        w = control(name, family, size=size, **spec)
        write_file(name, comment % name, IMPORTS + IMPL_IMPORT, w)
        names.append(name)
    return names


if __name__ == "__main__":
    main()
