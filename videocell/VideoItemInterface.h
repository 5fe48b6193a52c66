#pragma once

#include <QColor>
#include <QWidget>

// The idle page of a video cell: a translucent dark rectangle with the logo
// in its middle.
class VideoItemInterface : public QWidget {
    Q_OBJECT
public:
    explicit VideoItemInterface(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill { 62, 62, 62, 200 };
};
