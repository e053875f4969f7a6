// A tool under the microphone's id, which opens text files and has one input.
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "plugins/basearbelosystemviewplugin.h"

namespace {
class TestToolController : public SystemViewToolInstanceController
{
public:
    using SystemViewToolInstanceController::SystemViewToolInstanceController;
    void openUrls(const QList<QUrl>& urls) override { openedUrls += urls; }
    QList<QUrl> openedUrls;
};
} // namespace

class TestToolPlugin : public ArbeloSystemViewToolPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0" FILE "arbelotest_tool.json")

public:
    TestToolPlugin()
    {
        setname(QStringLiteral("Test microphone"));
        setcanBeLocked(true);
        setdata(QJsonObject{{QStringLiteral("gain"), 1}});
    }
    QString uuid() const override { return QStringLiteral("com.ruvidevi.arbelo.tool.microphone"); }
    bool canOpenUrl(const QUrl& url) const override { return url.path().endsWith(QStringLiteral(".txt")); }

protected:
    SystemViewToolInstanceController* _createController(SystemViewToolInstance* instance) override
    {
        return new TestToolController(instance);
    }
};

#include "testtool.moc"
