#pragma once

#include <QApplication>

// The editor's application object: files handed over by the platform (open-file events) leave as
// openFileRequest; a quit asks every top-level Quick window to close first, so that a window's own
// close handling (the save-changes question) can keep the application alive.
class ArbeloApplication : public QApplication
{
    Q_OBJECT

public:
    ArbeloApplication(int& argc, char** argv);

    static ArbeloApplication* instance();

Q_SIGNALS:
    void openFileRequest(const QString& filePath);

protected:
    bool event(QEvent* event) override;
};
