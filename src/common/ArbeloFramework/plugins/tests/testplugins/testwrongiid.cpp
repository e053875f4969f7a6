// A Qt plug-in meant for another program: its interface id is not one of the editor's.
#include <QObject>
#include <QtPlugin>

class TestWrongIidPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.example.NotAnEditorPlugin/1.0" FILE "arbelotest_wrongiid.json")
};

#include "testwrongiid.moc"
