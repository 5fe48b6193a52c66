/*
 * Hosts a platform web page in a dialog and gives that page one bridge object, "PCClient", through
 * a web channel. The page is built on the account's web profile, given the platform-page check as
 * its scope, and starts blank until loadUrl is called. A close call from the page goes to the
 * bridge, which checks the view's current URL and only then hands it to the dialog. The dialog
 * emits signalCloseDialog and closes itself. The bridge re-emits that signal so the page can hear
 * it too.
 */
#include "SubscribingCustomerAnalysisDialog.h"

#include "AccountWebStorage.h"

#include "cloud/LogMask.h"
#include "provider/jsbridge/VnJsBridge.h"
#include "provider/logbase/LogBase.h"
#include "provider/webengine/WebEnginePage.h"
#include "provider/webengine/WebEngineProfiles.h"

#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineView>

namespace {

constexpr const char* kTag = "Dud";

// What the page sees as "PCClient": the close call and the close signal, and
// nothing else of the dialog (no geometry, no window calls). Only a page of
// the platform is answered.
class SubscribingPageClient : public QObject {
    Q_OBJECT
public:
    // The bridge is parented to the dialog, so the dialog deletes it; m_view is only read, never
    // owned.
    SubscribingPageClient(SubscribingCustomerAnalysisDialog* dialog, const QWebEngineView* view)
        : QObject(dialog)
        , m_dialog(dialog)
        , m_view(view)
    {
        // Relays the dialog's signal through the bridge, because the bridge is the only object the
        // page can listen to.
        connect(dialog, &SubscribingCustomerAnalysisDialog::signalCloseDialog, this,
            &SubscribingPageClient::signalCloseDialog);
    }

signals:
    void signalCloseDialog();

public slots:
    void QtBridge_CloseInfo4SubscribingCustomerAnalysis()
    {
        // The URL is read when the call arrives, so the check applies to whatever page the view
        // shows at that moment.
        const QUrl page = m_view->url();
        if (!VnJsBridge::isPlatformPageUrl(page)) {
            // Query, fragment and user info are stripped so that parameters carried in the URL
            // stay out of the log.
            VN_LOG_WARN(kTag, "QtBridge_CloseInfo4SubscribingCustomerAnalysis refused: the page {} is not the platform's",
                page.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo));
            return;
        }
        m_dialog->QtBridge_CloseInfo4SubscribingCustomerAnalysis();
    }

private:
    SubscribingCustomerAnalysisDialog* m_dialog;
    const QWebEngineView* m_view;
};

} // namespace

SubscribingCustomerAnalysisDialog::SubscribingCustomerAnalysisDialog(QWidget* parent)
    : QDialog(parent)
    , m_channel(new QWebChannel(this))
{
    VN_LOG_INFO(kTag, "SubscribingCustomerAnalysisDialog constructor");
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    setObjectName(QStringLiteral("SubscribingCustomerAnalysisDialog"));
    resize(1280, 886);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    m_webEngineView = new QWebEngineView(this);
    m_webEngineView->setObjectName(QStringLiteral("webEngineView"));
    // The account's own profile in the data folder, and the program's certificate trust.
    auto* page = new WebEnginePage(webengine::profileFor(AccountWebStorage::folder()), m_webEngineView);
    // The page is given the same check that the bridge applies to close calls.
    page->setScope(&VnJsBridge::isPlatformPageUrl);
    m_webEngineView->setPage(page);
    // The engine's menu (back, reload, save page, view source) is not the client's.
    m_webEngineView->setContextMenuPolicy(Qt::NoContextMenu);
    // The view shows a blank page until loadUrl is called.
    page->setUrl(QUrl(QStringLiteral("about:blank")));
    layout->addWidget(m_webEngineView);

    page->setBackgroundColor(Qt::transparent);
    setWindowTitle(QStringLiteral("客流分析业务定购"));
    // The bridge must be registered before the channel is attached to the page on the next line.
    m_channel->registerObject(QStringLiteral("PCClient"), new SubscribingPageClient(this, m_webEngineView));
    page->setWebChannel(m_channel);
}

SubscribingCustomerAnalysisDialog::~SubscribingCustomerAnalysisDialog()
{
    VN_LOG_INFO(kTag, "SubscribingCustomerAnalysisDialog destructor");
}

void SubscribingCustomerAnalysisDialog::loadUrl(const QString& url)
{
    // The URL goes to the log only in masked form.
    VN_LOG_INFO(kTag, "loadUrl,url={}", LogMask::maskedText(url));
    m_webEngineView->load(QUrl(url));
}

void SubscribingCustomerAnalysisDialog::QtBridge_CloseInfo4SubscribingCustomerAnalysis()
{
    VN_LOG_INFO(kTag, "#QtBridge_CloseInfo4SubscribingCustomerAnalysis#");
    // The signal comes first, so its receivers run while the dialog is still open.
    emit signalCloseDialog();
    close();
}

#include "SubscribingCustomerAnalysisDialog.moc"
