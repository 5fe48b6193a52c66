#pragma once

#include "DemoCloud.h"
#include "SdkDirectory.h"

#include <QJsonDocument>

namespace democloud {

// One POST with a JSON body under the SDK's envelope: recorded, answered with a
// queued reply when a test queued one, else with the handler's code and data.
// handler(request, body, &data) returns the code.
template <typename Handler> void postJsonRoute(DemoCloud& cloud, const char* path, Handler handler)
{
    cloud.server().Post(path, [&cloud, handler](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        if (cloud.answerQueued(request.path, response))
            return;
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        QJsonObject data;
        const int code = handler(request, body, &data);
        DemoCloud::replyJson(response, SdkDirectory::envelope(code, data));
    });
}

} // namespace democloud
