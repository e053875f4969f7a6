// An extension that keeps a note per instance uuid in its own document section. When an instance
// with a note goes away, it pushes the command that takes the note away and gives it back on undo.
#include <QJsonObject>
#include <QStringList>
#include <QUndoCommand>

#include "document/system/systemviewbaseinstance.h"
#include "plugins/abstractarbelomoduleplugin.h"

// Notes live in one JSON object keyed by instance uuid, which the document section, the property
// and the undo command all read and write. On an instance's deletion the plugin copies its note
// into a command and pushes it; the push itself runs redo(), which takes the note out. The command
// reaches the notes through the plugin's getter and setter, so its bodies stand after the plugin
// class.
class TestNotesPlugin;

class RemoveTestNoteCommand : public QUndoCommand
{
public:
    RemoveTestNoteCommand(TestNotesPlugin* plugin, const QString& uuid, const QJsonValue& note)
        : QUndoCommand(QStringLiteral("Remove note")), _plugin(plugin), _uuid(uuid), _note(note)
    {
    }
    void redo() override;
    void undo() override;

private:
    // Not owned: the plugin must outlive each command the stack still holds.
    TestNotesPlugin* _plugin;
    QString _uuid;
    QJsonValue _note;
};

class TestNotesPlugin : public AbstractArbeloModulePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.tessmark.ArbeloModulePluginInterface/1.0" FILE "arbelotest_notes.json")
    Q_INTERFACES(ArbeloModulePluginInterface)
    Q_PROPERTY(QJsonObject notes READ notes WRITE setnotes)
    // "ready" and "cleared", one per announcement of the document's life, in order.
    Q_PROPERTY(QStringList documentLife READ documentLife WRITE setdocumentLife)

public:
    TestNotesPlugin() { setname(QStringLiteral("Test notes")); }
    QString uuid() const override { return QStringLiteral("test-notes"); }
    QString jsonTag() const override { return QStringLiteral("testNotes"); }
    QJsonObject exportToJson() const override
    {
        // Without notes the result is an empty object, not one with an empty "notes" key.
        return _notes.isEmpty() ? QJsonObject() : QJsonObject{{QStringLiteral("notes"), _notes}};
    }
    void loadFromJson(const QJsonObject& json, QList<JsonDocumentError>&) override
    {
        // Replaces the notes held so far; a missing or non-object "notes" value leaves none.
        _notes = json.value(QStringLiteral("notes")).toObject();
    }
    bool canAddUndoRedoOnInstanceDeletion() const override { return true; }
    void addUndoRedoOnInstanceDeletion(QUndoStack* undoStack, SystemView*, SystemViewBaseInstance* instance) override
    {
        // With {"u1": "x"}, deleting u1 leaves {} once push returns, and undo restores {"u1":
        // "x"}. A null instance or one without a note adds no command.
        if (instance && _notes.contains(instance->uuid()))
            undoStack->push(new RemoveTestNoteCommand(this, instance->uuid(), _notes.value(instance->uuid())));
    }

    void onSystemDocumentReady() override { _documentLife.append(QStringLiteral("ready")); }
    void onSystemDocumentCleared() override { _documentLife.append(QStringLiteral("cleared")); }

    QJsonObject notes() const { return _notes; }
    void setnotes(const QJsonObject& notes) { _notes = notes; }
    QStringList documentLife() const { return _documentLife; }
    void setdocumentLife(const QStringList& life) { _documentLife = life; }

protected:
    AbstractArbeloModuleViewInstance* _createViewInstance(bool) override { return nullptr; }

private:
    QJsonObject _notes;
    QStringList _documentLife;
};

void RemoveTestNoteCommand::redo()
{
    // This is a copy, so the removal counts only once setnotes() stores it.
    QJsonObject notes = _plugin->notes();
    notes.remove(_uuid);
    _plugin->setnotes(notes);
}

void RemoveTestNoteCommand::undo()
{
    QJsonObject notes = _plugin->notes();
    // Overwrites a note set for this uuid in the meantime; other notes stay.
    notes.insert(_uuid, _note);
    _plugin->setnotes(notes);
}

#include "testnotes.moc"
