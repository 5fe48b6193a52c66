#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QWidget;
class VnTip;

// Says at the top of the main window that pushed alarms cannot arrive once the
// push link has been down for longer than kGraceMs (a companion restart takes
// well under a second), and takes it back as soon as the push stream is open
// again. GUI thread only.
class PushLinkDownNotice : public QObject {
    Q_OBJECT
public:
    static constexpr int kGraceMs = 10 * 1000;

    explicit PushLinkDownNotice(QWidget* window);
    ~PushLinkDownNotice() override;

    // The link is down: the notice shows if it stays so past the grace.
    void down();
    // The push stream is open, or nobody is logged in: no notice.
    void up();
    bool isShown() const;

    static QString text();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    void place();

    QWidget* const m_window;
    QTimer m_grace;
    std::unique_ptr<VnTip> m_tip;
};
