/*
 * Both constructors hand the view's engine to the framework as soon as the base class has it, so
 * its extensions are in place before a source is loaded.
 */
#include "ui/misc/arbeloquickview.h"

#include <QtDebug>

#include "arbeloframework.h"

ArbeloQuickView::ArbeloQuickView(QWindow* parent)
    : ZkQuickView(parent, false)
{
    _init();
}

ArbeloQuickView::ArbeloQuickView(QQmlEngine* engine, QWindow* parent)
    : ZkQuickView(engine, parent, false)
{
    _init();
}

ArbeloQuickView::~ArbeloQuickView()
{
    qDebug() << "arbelo view destroyed";
}

void ArbeloQuickView::_init()
{
    if (QQmlEngine* qmlEngine = engine())
        ArbeloFramework::instance()->extendQmlEngine(qmlEngine);
}

void ArbeloQuickView::_onSystemWake()
{
}
