// The tests' own script runner, started by Script::launch as "<app dir>/../agents/omb/omb". It does
// what the editor relies on: reads the script file named by --script and writes its report into
// the file named by --report. The report tells what the runner received, so that the tests can
// check the command line:
//   args: <arguments joined by "|">
//   script: <code, line feeds as "\n">
//   report folder mode: <permissions of the folder of the report file, octal>
// followed by the verdict lines. Lines of the script steer it: "noreport" writes no report,
// "sleep" writes a first line and waits to be killed, "fail" ends with a failing verdict and the
// exit code 3. It also writes to its standard output and error, which the editor drops.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString scriptPath = arguments.value(arguments.indexOf("--script") + 1);
    const qsizetype reportIndex = arguments.indexOf("--report");
    const QString reportPath = reportIndex >= 0 ? arguments.value(reportIndex + 1) : QString();
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly))
        return 2;
    const QString code = QString::fromUtf8(script.readAll());
    std::printf("runner output\n");
    std::fprintf(stderr, "runner error output\n");
    std::fflush(stdout);
    if (code.contains("noreport") || reportPath.isEmpty())
        return 0;

    QFile report(reportPath);
    if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 4;
    struct stat folder {};
    ::stat(QFile::encodeName(QFileInfo(reportPath).absolutePath()).constData(), &folder);
    report.write("args: " + arguments.join('|').toUtf8() + "\n");
    report.write("script: " + QString(code).replace("\n", "\\n").toUtf8() + "\n");
    report.write("report folder mode: " + QByteArray::number(folder.st_mode & 0777, 8) + "\n");
    report.flush();
    if (code.contains("sleep")) {
        report.write("sleeping\n");
        report.flush();
        QThread::sleep(60);
    }
    if (code.contains("fail")) {
        report.write("Script FAILED\nend\n");
        return 3;
    }
    report.write("Script OK\nend\n");
    return 0;
}
