#pragma once

#include <QUrl>
#include <QWidget>

class QStackedWidget;

// The overlay of a video area for an account without the permission to view
// video: a button to apply for it (page 0), or the notice that the preview
// has ended with a link to apply (page 1).
class WgtAuthority : public QWidget {
    Q_OBJECT
public:
    explicit WgtAuthority(QWidget* parent = nullptr);

signals:
    // 0 from the button, 1 from the notice's link.
    void signalLoadAuth(int type);

public slots:
    void setCurrentIndex(int index);
    void on_pushButton_clicked();
    void on_textBrowser_anchorClicked(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStackedWidget* m_pages;
};
