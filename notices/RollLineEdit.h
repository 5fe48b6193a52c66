#pragma once

#include <QLineEdit>

class QTimer;

// A read-only line edit that scrolls its text like a marquee, one character
// per repaint, while the text is wider than the field less 60 pixels; a text
// that fits is painted as usual. A timer asks for a repaint every 200 ms.
class RollLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit RollLineEdit(QWidget* parent = nullptr);

    // The index of the first character painted in marquee mode.
    int scrollOffset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_offset = 0;
    QTimer* m_timer;
};
