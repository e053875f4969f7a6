// Font loaders of the design-generated components, on the UI kit's font files. Nothing needs
// them to draw (the kit's own font singletons load the same families); `load()` creates the
// singleton, which loads the thirteen files.
pragma Singleton
import QtQuick

QtObject {
    readonly property FontLoader fontLoaderAsapBold: FontLoader { source: "qrc:/resources/fonts/asap/Asap-Bold.ttf" }
    readonly property FontLoader fontLoaderAsapItalic: FontLoader { source: "qrc:/resources/fonts/asap/Asap-Italic.ttf" }
    readonly property FontLoader fontLoaderAsapMedium: FontLoader { source: "qrc:/resources/fonts/asap/Asap-Medium.ttf" }
    readonly property FontLoader fontLoaderAsapMediumItalic: FontLoader { source: "qrc:/resources/fonts/asap/Asap-MediumItalic.ttf" }
    readonly property FontLoader fontLoaderAsapRegular: FontLoader { source: "qrc:/resources/fonts/asap/Asap-Regular.ttf" }
    readonly property FontLoader fontLoaderAsapSemiBold: FontLoader { source: "qrc:/resources/fonts/asap/Asap-SemiBold.ttf" }
    readonly property FontLoader fontLoaderAsapCondensedBold: FontLoader { source: "qrc:/resources/fonts/asapcondensed/AsapCondensed-Bold.ttf" }
    readonly property FontLoader fontLoaderAsapCondensedRegular: FontLoader { source: "qrc:/resources/fonts/asapcondensed/AsapCondensed-Regular.ttf" }
    readonly property FontLoader fontLoaderAsapCondensedSemiBold: FontLoader { source: "qrc:/resources/fonts/asapcondensed/AsapCondensed-SemiBold.ttf" }
    readonly property FontLoader fontLoaderJetBrainsMonoBold: FontLoader { source: "qrc:/resources/fonts/jetbrainsmono/JetBrainsMono-Bold.ttf" }
    readonly property FontLoader fontLoaderJetBrainsMonoRegular: FontLoader { source: "qrc:/resources/fonts/jetbrainsmono/JetBrainsMono-Regular.ttf" }
    readonly property FontLoader fontLoaderombarbeloIcons: FontLoader { source: "qrc:/resources/fonts/vorezidur-ariza/font/vorezidur-ariza.ttf" }
    readonly property FontLoader fontLoaderombsystemIcons: FontLoader { source: "qrc:/resources/fonts/ombsystem-icons/font/ombsystem-icons.ttf" }

    function load() {
    }
}
