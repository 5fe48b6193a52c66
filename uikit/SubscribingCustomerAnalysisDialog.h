#pragma once

#include <QDialog>

class QWebChannel;
class QWebEngineView;

// The platform's page on which the user orders the customer-flow analysis.
// The page reaches the dialog as the web channel object "PCClient" and closes
// it when the order is done; closing by hand tells nobody. The view stays on
// the platform's pages, keeps the signed-in account's web data, shows no menu
// of the engine, and "PCClient" answers only a page of the platform. GUI
// thread only.
class SubscribingCustomerAnalysisDialog : public QDialog {
    Q_OBJECT
public:
    explicit SubscribingCustomerAnalysisDialog(QWidget* parent = nullptr);
    ~SubscribingCustomerAnalysisDialog() override;

    // Starts loading; the dialog does not watch how it ends.
    void loadUrl(const QString& url);

public: // for tests
    QWebEngineView* webView() const { return m_webEngineView; }

signals:
    // The page finished the order; emitted before the dialog closes.
    void signalCloseDialog();

public slots:
    void QtBridge_CloseInfo4SubscribingCustomerAnalysis();

private:
    QWebChannel* m_channel;
    QWebEngineView* m_webEngineView;
};
