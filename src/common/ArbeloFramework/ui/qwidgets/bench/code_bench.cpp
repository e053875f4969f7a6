// Benchmark of the code editor and the snippet engine (not a test). Run it in a window system,
// e.g. under src/internal/ZkQuick/tests/render/run_with_xvfb.sh:
//   - a 10,000-line script to the end of the editor's first paint in an event loop (goal: under
//     500 ms), against a plain QPlainTextEdit; the argument "first-frame" (or "plain-first-frame")
//     measures only the first editor of a fresh process, "keystroke" only the keystrokes;
//   - a keystroke to the repaint of the editor, in that script (goal: under 16 ms), against a
//     plain QPlainTextEdit;
//   - one evaluation of the built-in snippet "Add" by a runner: a fresh engine, the code, its IOs
//     (goal: under 50 ms), against a bare QJSEngine evaluating the same code.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QJSEngine>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "document/system/snippet.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "snippets/snippetengine.h"
#include "ui/qwidgets/syntax/syntaxhighlighting.h"
#include "ui/qwidgets/textedit.h"

namespace {

QString script(int lines)
{
    QStringList text;
    for (int i = 0; i < lines / 5; ++i) {
        text << QStringLiteral("// step %1: TODO keep the sum").arg(i)
             << QStringLiteral("function step%1(value) {").arg(i)
             << QStringLiteral("    if (value > %1) { log(\"big\", [value, 0x%2]); }").arg(i).arg(i, 0, 16)
             << QStringLiteral("    return value * 2.5 + `t ${value}`.length;") << QStringLiteral("}");
    }
    return text.join(QLatin1Char('\n'));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The editor's first paint of its text, as the event loop of a program brings it: from the
// construction of the editor to the end of its first paint.
template <typename Editor>
class FirstFrame : public Editor
{
public:
    double paintedMs = -1;
    QElapsedTimer clock;
    QEventLoop loop;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        Editor::paintEvent(event);
        if (paintedMs < 0) {
            paintedMs = clock.nsecsElapsed() / 1e6;
            loop.quit();
        }
    }
};

// The code editor highlights script code as JavaScript (the snippet code's own definition comes
// with the snippets plug-in, which this program does not load).
void highlightAsScript(QPlainTextEdit&) {}
void highlightAsScript(TextEdit& editor)
{
    editor.setsyntaxDefinition(QStringLiteral("JavaScript"));
}

template <typename Editor>
double firstFrameMs(const QString& text)
{
    QElapsedTimer clock;
    clock.start();
    FirstFrame<Editor> editor;
    editor.clock = clock;
    highlightAsScript(editor);
    editor.resize(900, 700);
    editor.setPlainText(text);
    editor.show();
    QTimer::singleShot(10000, &editor.loop, &QEventLoop::quit);
    if (editor.paintedMs < 0)
        editor.loop.exec();
    return editor.paintedMs;
}

template <typename Editor>
double keystrokeMs(const QString& text)
{
    Editor editor;
    highlightAsScript(editor);
    editor.resize(900, 700);
    editor.setPlainText(text);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor))
        return -1;
    QTextCursor cursor(editor.document()->findBlockByNumber(5000));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    editor.centerCursor();
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(editor.viewport(), i % 2 ? Qt::Key_Backspace : Qt::Key_X);
        editor.viewport()->repaint();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    const QString text = script(10000);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only == QStringLiteral("first-frame")) {
        std::printf("first frame %.1f ms\n", firstFrameMs<TextEdit>(text));
        return 0;
    }
    if (only == QStringLiteral("plain-first-frame")) {
        std::printf("first frame %.1f ms\n", firstFrameMs<QPlainTextEdit>(text));
        return 0;
    }
    if (only == QStringLiteral("keystroke")) {
        std::printf("keystroke %.2f ms\n", keystrokeMs<TextEdit>(text));
        return 0;
    }
    // What a process pays once: the syntax definitions and themes read from the resources, and a
    // first editor (fonts, styles); the rounds below then measure an editor opening a script.
    QElapsedTimer once;
    once.start();
    SyntaxHighlighting::Repository::instance();
    const double repositoryMs = once.nsecsElapsed() / 1e6;
    std::printf("once per process: syntax definitions and themes loaded in %.1f ms\n", repositoryMs);
    // Alternating rounds, so that both meet the same load of the machine; the first round of each
    // also pays for the fonts and the highlighting definitions.
    std::vector<double> editorFrames;
    std::vector<double> plainFrames;
    for (int round = 0; round < 5; ++round) {
        editorFrames.push_back(firstFrameMs<TextEdit>(text));
        plainFrames.push_back(firstFrameMs<QPlainTextEdit>(text));
    }
    std::printf("10,000-line script to first frame (median of 5): TextEdit %.1f ms, QPlainTextEdit %.1f ms "
                "(goal < 500 ms); first rounds %.1f ms and %.1f ms\n",
                median(editorFrames), median(plainFrames), editorFrames.front(), plainFrames.front());
    std::printf("keystroke to repaint (median of 200): TextEdit %.2f ms, QPlainTextEdit %.2f ms (goal < 16 ms)\n",
                keystrokeMs<TextEdit>(text), keystrokeMs<QPlainTextEdit>(text));

    QStringList errors;
    Snippet* add = Snippet::fromXml(QStringLiteral(":/com.ruvidevi.arbelo.snippets/add.xml"), &errors, true, QString());
    SystemViewToolInstance instance(QStringLiteral("tool"), ReservedAgentAndToolFamilies::SNIPPET, QStringLiteral("Snippet"));
    instance.setcontroller(new SystemViewToolInstanceController(&instance));
    SnippetEngine runner;
    runner.setinstance(&instance);
    runner.setsnippet(add);
    std::vector<double> runs;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer clock;
        clock.start();
        runner.evaluate();
        runs.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::vector<double> bare;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer clock;
        clock.start();
        QJSEngine engine;
        engine.evaluate(QStringLiteral("function update(a, b) { return a + b; } update(1, 2);"));
        bare.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("snippet evaluation (median of 50): SnippetEngine %.2f ms, bare QJSEngine %.2f ms (goal < 50 ms)\n",
                median(runs), median(bare));
    delete add;
    return 0;
}
