// The version offer and its installer. How the offer stands (no update,
// prompted or forced) and what the installer route serves (the file the
// offer vouches for, a changed file, a missing one, a slow stream) are set
// through the control interface; the installer is a small script that leaves
// a mark beside itself when it runs.
#include "DemoCloud.h"
#include "GatewayService.h"
#include "RouteGroups.h"
#include "VersionOffer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QVersionNumber>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace democloud {

namespace {

// The slow installer is 4 MiB sent in 8 KiB chunks with a 100 ms pause before each: 512 chunks, so
// at least about 51 seconds.
constexpr size_t kSlowBytes = 4 * 1024 * 1024;
constexpr size_t kSlowChunkBytes = 8 * 1024;
constexpr auto kSlowPause = std::chrono::milliseconds(100);

// The one script served; the offer's sha256 is computed from it.
const std::string kInstaller = "#!/bin/sh\n"
                               "# vornVms demo installer: it only leaves a mark beside itself.\n"
                               "touch \"$0.ran\"\n";

// An empty mode means the fixture's default mode, which currentOffer fills in.
struct OfferState {
    std::string mode; // "none", "prompt" or "force"
    std::string installer = "good"; // "good", "tampered", "absent" or "slow"
    bool withHash = true;
};

// Request threads read g_offer and the control route writes it, so each access holds g_offerMutex;
// g_defaultMode is set in registerUpdateRoutes.
std::mutex g_offerMutex;
OfferState g_offer;
std::string g_defaultMode = "none";

OfferState currentOffer()
{
    std::lock_guard<std::mutex> lock(g_offerMutex);
    // A copy is returned so callers work on one consistent state after the lock is released.
    OfferState state = g_offer;
    if (state.mode.empty())
        state.mode = g_defaultMode;
    return state;
}

QString installerSha256()
{
    // Always the hash of the unchanged script, so a tampered download no longer matches the
    // advertised sha256.
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(kInstaller), QCryptographicHash::Sha256).toHex());
}

void serveInstaller(const OfferState& state, httplib::Response& response)
{
    if (state.installer == "absent") {
        response.status = 404;
        response.set_content("<html><body><h1>404 Not Found</h1></body></html>", "text/html");
        return;
    }
    if (state.installer == "slow") {
        // Long enough for a user to stop it; ends early when the client goes away.
        response.set_content_provider(
            kSlowBytes, "application/octet-stream", [](size_t offset, size_t length, httplib::DataSink& sink) {
                std::this_thread::sleep_for(kSlowPause);
                // Each chunk is bounded by what the sink asked for and by what remains, so the
                // total is exactly kSlowBytes.
                const std::string chunk(std::min({ length, kSlowChunkBytes, kSlowBytes - offset }), '#');
                return sink.write(chunk.data(), chunk.size());
            });
        return;
    }
    std::string bytes = kInstaller;
    if (state.installer == "tampered")
        bytes += "echo \"changed on the way\"\n";
    response.set_content(bytes, "application/octet-stream");
}

bool validChoice(const QString& value, std::initializer_list<const char*> choices)
{
    for (const char* choice : choices)
        if (value == QLatin1String(choice))
            return true;
    return false;
}

void setOffer(const httplib::Request& request, httplib::Response& response)
{
    // A body that is not a JSON object yields an empty object, so all defaults apply: mode none,
    // good installer, hash included. An explicit none differs from the reset state, which follows
    // the fixture's mode.
    const QJsonObject wanted = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    const QString mode = wanted.value(QStringLiteral("mode")).toString(QStringLiteral("none"));
    const QString installer = wanted.value(QStringLiteral("installer")).toString(QStringLiteral("good"));
    // An unknown choice leaves the stored offer unchanged and replies 400.
    if (!validChoice(mode, { "none", "prompt", "force" })
        || !validChoice(installer, { "good", "tampered", "absent", "slow" })) {
        DemoCloud::replyJson(
            response, QJsonObject { { QStringLiteral("error"), QStringLiteral("unknown mode or installer") } }, 400);
        return;
    }
    std::lock_guard<std::mutex> lock(g_offerMutex);
    g_offer.mode = mode.toStdString();
    g_offer.installer = installer.toStdString();
    g_offer.withHash = wanted.value(QStringLiteral("withHash")).toBool(true);
    DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("set"), true } });
}

} // namespace

QJsonObject versionOfferFor(const DemoCloud& cloud, const QVersionNumber& current)
{
    const OfferState state = currentOffer();
    QJsonObject offer = cloud.fixture().value(QStringLiteral("versionOffer")).toObject();
    // The fixture's mode only seeds g_defaultMode and is not sent to the client.
    offer.remove(QStringLiteral("mode"));
    const QVersionNumber latest = QVersionNumber::fromString(offer.value(QStringLiteral("latestVersion")).toString());
    // An update is offered only when latestVersion is strictly newer than the client's, e.g. 2.1.0
    // against 2.0.5, and the mode is not none; prompt or force then sets its own flag.
    const bool newer = QVersionNumber::compare(latest, current) > 0 && state.mode != "none";
    // The service's flags are whole numbers, as the client reads them.
    offer.insert(QStringLiteral("canUpdate"), newer ? 1 : 0);
    offer.insert(QStringLiteral("isPrompt"), newer && state.mode == "prompt" ? 1 : 0);
    offer.insert(QStringLiteral("isForce"), newer && state.mode == "force" ? 1 : 0);
    offer.insert(QStringLiteral("appUrl"), withRoot(cloud, offer.value(QStringLiteral("appUrl")).toString()));
    // With withHash false the sha256 field is left out altogether.
    if (state.withHash)
        offer.insert(QStringLiteral("sha256"), installerSha256());
    return offer;
}

void resetVersionOffer()
{
    std::lock_guard<std::mutex> lock(g_offerMutex);
    // A default-constructed state has an empty mode, so the fixture's mode applies again.
    g_offer = OfferState();
}

void registerUpdateRoutes(DemoCloud& cloud)
{
    g_defaultMode = cloud.fixture()
                        .value(QStringLiteral("versionOffer"))
                        .toObject()
                        .value(QStringLiteral("mode"))
                        .toString(QStringLiteral("none"))
                        .toStdString();
    // Any single path segment under /download/ serves the installer, chosen by the offer state at
    // request time.
    cloud.server().Get(R"(/download/[^/]+)", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        serveInstaller(currentOffer(), response);
    });
    // The control route exists only when the cloud's control interface is enabled.
    if (cloud.controlEnabled())
        cloud.server().Post("/control/versionOffer", setOffer);
}

} // namespace democloud
