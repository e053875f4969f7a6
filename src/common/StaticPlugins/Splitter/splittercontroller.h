#pragma once

#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewbaseio.h"

// The controller of a splitter: its input "input" (a wildcard taking the type of what is linked
// to it) and its output "output" (always of that type), its fixed square size, and its painting.
class SplitterController : public SystemViewToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(SystemViewWildcardIO* input READ input WRITE setinput NOTIFY inputChanged)
    Q_PROPERTY(SystemViewIO* output READ output WRITE setoutput NOTIFY outputChanged)

public:
    static constexpr double SIZE = 60.0;

    explicit SplitterController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    ~SplitterController() override;

    SystemViewWildcardIO* input() const { return _input; }
    void setinput(SystemViewWildcardIO* value);
    SystemViewIO* output() const { return _output; }
    void setoutput(SystemViewIO* value);

    std::tuple<double, double, double> getValidSizeAndContentScale(double width, double height,
                                                                   double contentScale) const override;
    bool hasCustomPaint() const override { return true; }
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override;

Q_SIGNALS:
    void inputChanged();
    void outputChanged();

private Q_SLOTS:
    void _oninputDestroyed(QObject*);
    void _onoutputDestroyed(QObject*);
    void _updateOutputValueType();

private:
    IOValueType::Value _outputValueType() const;

    SystemViewWildcardIO* _input = nullptr;
    SystemViewIO* _output = nullptr;
};
