#include "windowgraphics.h"

#include <QByteArray>
#include <QSurfaceFormat>
#include <QtGlobal>

namespace WindowGraphics {

void setUp(int samples)
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(samples > 1 ? samples : 0);
    QSurfaceFormat::setDefaultFormat(format);

    struct Variable
    {
        const char* name;
        QByteArray value;
    };
    const Variable variables[] = {
        // Nothing the windows draw needs a depth or a stencil buffer. Qt Quick clips by the scissor
        // unless a clip is turned by other than quarter turns or is not a rectangle: the windows
        // turn only items that clip nothing (arrows, spinners, crosses), use no Qt Quick shapes,
        // layers or shader effects, and their own nodes are plain geometry. The renderer reads
        // the same variables: without a depth buffer it draws opaque items in their order with
        // the others instead of front to back with the depth test. The software GL driver gives 4 samples for 2x multisampling, so at
        // 1600 x 1000 the depth and stencil samples alone took 25.6 MB.
        {"QSG_NO_DEPTH_BUFFER", QByteArrayLiteral("1")},
        {"QSG_NO_STENCIL_BUFFER", QByteArrayLiteral("1")},
        // The scene graph packs small images (icons, the loading screen's dot cell) into one
        // texture whose size it takes from the window's (2048 x 1024 for a window of 1600 x 1000,
        // 8 MB in the graphics driver): 512 x 512 holds what the editor shows, and images that
        // find no room get textures of their own.
        {"QSG_ATLAS_WIDTH", QByteArrayLiteral("512")},
        {"QSG_ATLAS_HEIGHT", QByteArrayLiteral("512")},
    };
    for (const Variable& variable : variables) {
        if (!qEnvironmentVariableIsSet(variable.name))
            qputenv(variable.name, variable.value);
    }
}

} // namespace WindowGraphics
