#pragma once

#include <QDialog>

class MgrMiniBlink;

// A frameless dialog with the platform's page for applying for the permission
// to view video. It closes when its own page asks to, and then tells the type
// of the page it showed.
class WgtRequestAuth : public QDialog {
    Q_OBJECT
public:
    explicit WgtRequestAuth(QWidget* parent = nullptr);

    MgrMiniBlink* browser() const { return m_browser; }

signals:
    void signalFinish(int nType);

public slots:
    // Returns once the page is ready or its wait has ended.
    void LoadUrl(const char* url, int nType);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    MgrMiniBlink* m_browser;
    int m_type = -1; // no page loaded yet
};
