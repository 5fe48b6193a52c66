#pragma once

#include <QString>

// Addresses of the platform's web pages that the main window shows: the web
// host, the page's path and a query with the login data. Every value is
// percent-encoded, so no value can add or change a parameter.
namespace WebPageAddress {

// The page ids the web page widget keeps; no page has id 3.
enum PageId {
    MemberPage = 0,
    AnalysisPage = 1,
    AssistantPage = 2,
    ManualPage = 4,
    InspectionPage = 5,
    InspectionAlarmPage = 6,
    PackageOrderPage = 7,
};

struct Values {
    QString host; // ends with "/"
    QString token;
    QString phone;
    QString machineId;
    // Of the video-inspection page only.
    QString cameraId;
    int factoryType = -1;

    // The web host, the login data and this computer's id; no camera.
    static Values current();
};

// The page's address; empty for an id that is no page.
QString build(int pageId, const Values& values);

// Where a page's request to reload with a fresh token leads: the address of
// the page with that id (never the host or path the page names) and the
// query of reloadUrl with each token parameter carrying values.token. Empty
// when reloadUrl has no query or the id is no page.
QString reload(int pageId, const QString& reloadUrl, const Values& values);

} // namespace WebPageAddress
