// The UI kit's web page windows, with pages of a demo cloud.
#include "Gallery.h"

#include "provider/jsbridge/VnJsBridge.h"
#include "tests/support/DemoCloudFixture.h"
#include "uikit/SubscribingCustomerAnalysisDialog.h"
#include "uikit/WgtMiniBlinkPlus.h"
#include "uikit/WkeApiTable.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebEngineView>

namespace {

// Each page widget is built with this wait, and the timer that closes a stuck error box counts
// from it: 20000 ms plus 2000 ms gives 22 s.
constexpr int kPageWaitMs = 20000;

// Joins the demo cloud's root, "h5/" and the page with no separator added. With no cloud it
// returns an empty string, and every scene below takes that as "no picture".
QString pageUrl(const GalleryContext& context, const QString& page)
{
    vntest::DemoCloudFixture* cloud = context.cloud();
    return cloud ? cloud->root() + QStringLiteral("h5/") + page : QString();
}

// The customer-analysis page with the device the user picked in the list.
Shot analysisPage(const GalleryContext& context)
{
    const QString url = pageUrl(context, QStringLiteral("bmsdp/analysis"));
    if (url.isEmpty() || !initWebEngine())
        return {};
    // The widget gets the same wait that the modal-closing timer below is based on.
    auto widget = std::make_unique<WgtMiniBlinkPlus>(nullptr, kPageWaitMs);
    widget->setGeometry(40, 40, 1000, 620);
    widget->show();
    // A page that never comes would leave its error box waiting for a user.
    QTimer::singleShot(kPageWaitMs + 2000, widget.get(), [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    widget->loadUrl(url, 1);

    // The first device in the fixture's "devices" list stands in for the user's pick. Its macId
    // fills both deviceId and serialNumber.
    const QJsonObject device = context.fixture().value(QStringLiteral("devices")).toArray().first().toObject();
    const QJsonObject picked { { QStringLiteral("deviceId"), device.value(QStringLiteral("macId")).toString() },
        { QStringLiteral("serialNumber"), device.value(QStringLiteral("macId")).toString() },
        { QStringLiteral("serviceStatus"), QStringLiteral("1") },
        { QStringLiteral("deviceFaceCheck"), QStringLiteral("1") } };
    // The bridge writes into script the JavaScript that tells the page about the picked device.
    // The widget then runs that text unchanged, after the load has been started.
    std::string script;
    Base::CSingleton<VnJsBridge>::Instance().QtBridge_ChangeDevice(
        QJsonDocument(picked).toJson().toStdString(), script);
    widget->runJS(script);
    letPagePaint(widget.get());
    return Shot::of(std::move(widget));
}

// The page area when the web engine cannot run pages at all.
Shot engineTrouble(const GalleryContext& context)
{
    const QString url = pageUrl(context, QStringLiteral("bmsdp/analysis"));
    if (url.isEmpty())
        return {};
    auto widget = std::make_unique<WgtMiniBlinkPlus>(nullptr, kPageWaitMs);
    widget->setGeometry(40, 40, 1000, 620);
    widget->show();
    // The engine's function table is emptied only for the loadUrl call, so the widget meets an
    // engine that can run nothing. The saved copy is put back at once so later scenes keep a
    // working engine. initWebEngine is not needed because no page is meant to run.
    WkeApiTable& table = WkeApiTable::table();
    const WkeApiTable engine = table;
    table = WkeApiTable();
    widget->loadUrl(url, 1);
    table = engine;
    return Shot::of(std::move(widget));
}

// The page area when the server answered the page with an error: why, and the button that loads it again.
Shot loadFailed(const GalleryContext& context)
{
    const QString url = pageUrl(context, QStringLiteral("bmsdp/member"));
    if (url.isEmpty() || !initWebEngine())
        return {};
    // The demo cloud answers the next request for the member page once with HTTP 500, so the
    // widget shows its load-failed state. A reload through its button gets the page as usual.
    context.cloud()->queueReply({ { QStringLiteral("path"), QStringLiteral("/h5/bmsdp/member") },
        { QStringLiteral("httpStatus"), 500 }, { QStringLiteral("times"), 1 } });
    auto widget = std::make_unique<WgtMiniBlinkPlus>(nullptr, kPageWaitMs);
    widget->setGeometry(40, 40, 1000, 620);
    widget->show();
    widget->loadUrl(url, 0);
    return Shot::of(std::move(widget));
}

Shot subscriptionDialog(const GalleryContext& context)
{
    const QString url = pageUrl(context, QStringLiteral("bmsdp/subscribe"));
    if (url.isEmpty() || !initWebEngine())
        return {};
    auto dialog = std::make_unique<SubscribingCustomerAnalysisDialog>();
    dialog->move(40, 0);
    dialog->show();
    // A local loop waits until the dialog's web view finishes loading or kPageWaitMs runs out,
    // whichever comes first. A page that never loads still ends the wait and yields a picture.
    QEventLoop loaded;
    QObject::connect(dialog->webView(), &QWebEngineView::loadFinished, &loaded, &QEventLoop::quit);
    QTimer::singleShot(kPageWaitMs, &loaded, &QEventLoop::quit);
    dialog->loadUrl(url);
    loaded.exec();
    letPagePaint(dialog.get());
    return Shot::of(std::move(dialog));
}

} // namespace

// Registers the four scenes under the "uikit" folder. A FILTER matches them as "uikit/<name>".
void addUikitWebScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("uikit");
    gallery.add(folder, QStringLiteral("WgtMiniBlinkPlus"), analysisPage);
    gallery.add(folder, QStringLiteral("WgtMiniBlinkPlus-engine-failed"), engineTrouble);
    gallery.add(folder, QStringLiteral("WgtMiniBlinkPlus-load-failed"), loadFailed);
    gallery.add(folder, QStringLiteral("SubscribingCustomerAnalysisDialog"), subscriptionDialog);
}
