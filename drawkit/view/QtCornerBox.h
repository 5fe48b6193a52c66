#pragma once

#include <QWidget>

// The box where the two rulers of a drawing view meet.
class QtCornerBox : public QWidget {
    Q_OBJECT
public:
    explicit QtCornerBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
