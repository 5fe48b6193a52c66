#pragma once

#include <QSlider>

// A slider with a styled groove, white dots on the steps still ahead of its
// value, and a press anywhere on the groove jumping to the value under the
// pointer. GUI thread only.
class SensitivitySlider : public QSlider {
    Q_OBJECT
public:
    explicit SensitivitySlider(QWidget* parent = nullptr);

    void setDotSize(int size) { m_dotSize = size; }
    // Left edges of the dots drawn for the current value; none without steps.
    QList<int> dotPositions() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_dotSize = 10;
};
