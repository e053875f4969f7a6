#pragma once

#include "graphics/misc/ZkQuickView.h"

// The editor's secondary Quick view: the toolkit's view without hot reload, whose engine also
// gets every framework module's engine extensions.
class ArbeloQuickView : public ZkQuickView
{
    Q_OBJECT

public:
    explicit ArbeloQuickView(QWindow* parent = nullptr);
    ArbeloQuickView(QQmlEngine* engine, QWindow* parent);
    ~ArbeloQuickView() override;

private Q_SLOTS:
    void _onSystemWake();

private:
    void _init();
};
