#pragma once

#include <QUrl>

#include "global/analytics.h"

// Points the trackers made from now on at a collector of the test (a recorder on loopback) in
// place of the build's address; an empty address gives the build's back.
struct AnalyticsTestAccess
{
    static void setTrackingUrl(const QUrl& url) { Analytics::_testTrackingUrl() = url; }
};
