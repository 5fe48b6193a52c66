// The platform's web pages under /h5/, as the client opens them: small pages
// of ours that load the web channel script and talk to the client (see
// web/page.js). Each page is told whether the login token in its query is
// current, never the token itself. A test makes a page hang or fail with a
// canned reply for its path, and makes it close itself or call the bridge by
// its query.
#include "DemoCloud.h"
#include "RouteGroups.h"

#include <QFile>
#include <QString>

#include <map>
#include <string>

namespace democloud {

namespace {

// Same-origin scripts and styles only: pages of the client keep their CSP.
constexpr const char* kPagePolicy = "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
                                    "frame-ancestors 'none'";

const std::map<std::string, std::string>& pageTitles()
{
    static const std::map<std::string, std::string> titles {
        { "bmsdp/member", "会员管理" },
        { "bmsdp/analysis", "客流分析" },
        { "bmsdp/assistant", "店铺助手" },
        { "bmsdp/subscribe", "客流分析业务定购" },
        { "rumo/people", "用户手册" },
        { "pcvideoinspect", "视频巡检" },
        { "pcvideoinspect/alarm", "巡检告警" },
        { "pcvideoinspect/packageOrder", "套餐订购" },
    };
    return titles;
}

std::string resource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void serveStatic(httplib::Response& response, const std::string& body, const char* type)
{
    if (body.empty()) {
        response.status = 404;
        return;
    }
    response.set_header("Cache-Control", "no-store");
    response.set_content(body, type);
}

// "current", "expired" (an older token of the account), "unknown" or "none".
const char* tokenState(DemoCloud& cloud, const httplib::Request& request)
{
    for (const char* name : { "rivuzuToken", "AuthorizationToken" }) {
        if (!request.has_param(name))
            continue;
        std::string phone;
        switch (cloud.accounts().tokenState(request.get_param_value(name), &phone)) {
        case DemoAccounts::TokenState::Current:
            return "current";
        case DemoAccounts::TokenState::Expired:
            return "expired";
        case DemoAccounts::TokenState::Unknown:
            return "unknown";
        }
    }
    return "none";
}

void servePage(DemoCloud& cloud, const httplib::Request& request, httplib::Response& response)
{
    cloud.record(request);
    if (cloud.answerQueued(request.path, response))
        return;
    std::string page = request.matches[1];
    if (!page.empty() && page.back() == '/')
        page.pop_back();
    const auto title = pageTitles().find(page);
    response.set_header("Content-Security-Policy", kPagePolicy);
    response.set_header("Cache-Control", "no-store");
    if (title == pageTitles().end()) {
        response.status = 404;
        response.set_content("<!DOCTYPE html><html><body><h1>404</h1></body></html>", "text/html;charset=utf-8");
        return;
    }
    static const std::string pageTemplate = resource(QStringLiteral(":/democloud/web/page.html"));
    std::string html = pageTemplate;
    replaceAll(html, "@TITLE@", title->second);
    replaceAll(html, "@PAGE@", page);
    replaceAll(html, "@TOKEN@", tokenState(cloud, request));
    response.set_content(html, "text/html;charset=utf-8");
}

} // namespace

void registerWebPageRoutes(DemoCloud& cloud)
{
    auto& server = cloud.server();
    // Qt's own client of the web channel, from the WebChannel library.
    static const std::string channelScript = resource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    static const std::string pageScript = resource(QStringLiteral(":/democloud/web/page.js"));
    static const std::string pageStyle = resource(QStringLiteral(":/democloud/web/page.css"));
    server.Get("/h5/static/qwebchannel.js", [](const httplib::Request&, httplib::Response& response) {
        serveStatic(response, channelScript, "application/javascript;charset=utf-8");
    });
    server.Get("/h5/static/page.js", [](const httplib::Request&, httplib::Response& response) {
        serveStatic(response, pageScript, "application/javascript;charset=utf-8");
    });
    server.Get("/h5/static/page.css", [](const httplib::Request&, httplib::Response& response) {
        serveStatic(response, pageStyle, "text/css;charset=utf-8");
    });
    // The privacy policy the login dialog links to, a plain page without the bridge.
    static const std::string privacyPage = resource(QStringLiteral(":/democloud/web/privacy.html"));
    server.Get("/h5/rumo/privacy.html", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Content-Security-Policy", kPagePolicy);
        serveStatic(response, privacyPage, "text/html;charset=utf-8");
    });
    server.Get(R"(/h5/(.*))", [&cloud](const httplib::Request& request, httplib::Response& response) {
        servePage(cloud, request, response);
    });
}

} // namespace democloud
