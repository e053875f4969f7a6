#include "ZkSketchQuick.h"

#include "misc/SketchFlipTransform.h"
#include "misc/SketchUtils.h"
#include "styles/SketchLayerStyle.h"
#include "styles/SketchTextStyle.h"

#include <QtQml/qqml.h>

void ZkSketchQuick::registerTypes(bool withNativeTypes)
{
    if (withNativeTypes) {
        qmlRegisterSingletonType<SketchUtils>(URI, 1, 0, "SketchUtils", &SketchUtils::qmlSingleton);
        qmlRegisterUncreatableType<SketchBorderPosition>(URI, 1, 0, "SketchBorderPosition", QStringLiteral("Enum"));
        qmlRegisterUncreatableType<SketchTextBehaviour>(URI, 1, 0, "SketchTextBehaviour", QStringLiteral("Enum"));
        qmlRegisterUncreatableType<SketchFlipTransform>(URI, 1, 0, "SketchFlipTransform",
                                                        QStringLiteral("Attached property"));
        qmlRegisterType<SketchLayerStyle>(URI, 1, 0, "SketchLayerStyle");
        qmlRegisterType<SketchTextStyle>(URI, 1, 0, "SketchTextStyle");
        qmlRegisterType<SketchTextMetrics>(URI, 1, 0, "SketchTextMetrics");
    }
}
