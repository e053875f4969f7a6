#pragma once

#include "misc/ZkOSUtils.h"

// Linux side of the operating-system utilities: sleep, wake, session lock and unlock from
// systemd-logind on the system D-Bus (PrepareForSleep of the manager, Lock and Unlock of this
// process's session). Without logind these events never come. The machine facts keep the base
// values ("Unknown", 0 bytes; the core count of the base). Nothing throttles a Linux application,
// so there is no energy-saving prevention and the title colours are left to the window manager.
class ZkLinuxUtils : public ZkOSUtils
{
    Q_OBJECT

public:
    explicit ZkLinuxUtils(QObject* parent = nullptr);

    static ZkLinuxUtils* instance();

private Q_SLOTS:
    void _onPrepareForSleep(bool start);
    void _onSessionLock();
    void _onSessionUnlock();

private:
    void _subscribeToLogind();
};
