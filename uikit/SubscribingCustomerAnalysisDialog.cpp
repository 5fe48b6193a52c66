#include "SubscribingCustomerAnalysisDialog.h"

#include "cloud/LogMask.h"
#include "foundation/AppFolders.h"
#include "provider/logbase/LogBase.h"
#include "provider/webengine/WebEnginePage.h"
#include "provider/webengine/WebEngineProfiles.h"

#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineView>

namespace {

constexpr const char* kTag = "Dud";

// What the page sees as "PCClient": the close call and the close signal, and
// nothing else of the dialog (no geometry, no window calls).
class SubscribingPageClient : public QObject {
    Q_OBJECT
public:
    explicit SubscribingPageClient(SubscribingCustomerAnalysisDialog* dialog)
        : QObject(dialog)
        , m_dialog(dialog)
    {
        connect(dialog, &SubscribingCustomerAnalysisDialog::signalCloseDialog, this,
            &SubscribingPageClient::signalCloseDialog);
    }

signals:
    void signalCloseDialog();

public slots:
    void QtBridge_CloseInfo4SubscribingCustomerAnalysis()
    {
        m_dialog->QtBridge_CloseInfo4SubscribingCustomerAnalysis();
    }

private:
    SubscribingCustomerAnalysisDialog* m_dialog;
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
    // The program's profile in the data folder, and its certificate trust.
    auto* page = new WebEnginePage(webengine::profileFor(QString::fromStdString(GetAppDataDir())), m_webEngineView);
    m_webEngineView->setPage(page);
    page->setUrl(QUrl(QStringLiteral("about:blank")));
    layout->addWidget(m_webEngineView);

    page->setBackgroundColor(Qt::transparent);
    setWindowTitle(QStringLiteral("客流分析业务定购"));
    m_channel->registerObject(QStringLiteral("PCClient"), new SubscribingPageClient(this));
    page->setWebChannel(m_channel);
}

SubscribingCustomerAnalysisDialog::~SubscribingCustomerAnalysisDialog()
{
    VN_LOG_INFO(kTag, "SubscribingCustomerAnalysisDialog destructor");
}

void SubscribingCustomerAnalysisDialog::loadUrl(const QString& url)
{
    VN_LOG_INFO(kTag, "loadUrl,url={}", LogMask::maskedText(url));
    m_webEngineView->load(QUrl(url));
}

void SubscribingCustomerAnalysisDialog::QtBridge_CloseInfo4SubscribingCustomerAnalysis()
{
    VN_LOG_INFO(kTag, "#QtBridge_CloseInfo4SubscribingCustomerAnalysis#");
    emit signalCloseDialog();
    close();
}

#include "SubscribingCustomerAnalysisDialog.moc"
