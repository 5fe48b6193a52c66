#pragma once

#include <QDialog>

class QTimer;

// A dark rounded tip with a success or failure icon and one line of text; it
// closes itself a given time after it shows (with 0, only when it is hidden)
// or at a click, centred on its parent if it has one. GUI thread only.
class VnTip : public QDialog {
    Q_OBJECT
public:
    enum TipType { Success = 0, Failure = 1 };

    VnTip(int type, const QString& text, int durationMs, QWidget* parent = nullptr);

    // The width a tip takes for the text.
    static int widthFor(const QString& text);
    // How long it shows; 0 until it is hidden.
    int durationMs() const;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QTimer* m_timer;
};
