#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// An on/off switch whose knob slides to the other side, 5 ms a step, when it
// is pressed. The state changes, and is told, at the press. GUI thread only.
class SwitchButton : public QWidget {
    Q_OBJECT
public:
    enum ButtonStyle { RoundRectStyle = 0, PillStyle = 1, OverhangStyle = 2, ImageStyle = 3 };
    Q_ENUM(ButtonStyle)

    explicit SwitchButton(QWidget* parent = nullptr);

    bool isChecked() const { return m_checked; }
    // Where the knob stands now, from its resting place on the left.
    int knobOffset() const { return m_startX; }
    int stepSize() const { return m_step; }

signals:
    void checkedChanged(bool checked);

private slots:
    void updateValue();

public slots:
    void setChecked(bool checked);
    void setButtonStyle(SwitchButton::ButtonStyle buttonStyle);
    void setBgColor(const QColor& bgColorOff, const QColor& bgColorOn);
    void setSliderColor(const QColor& sliderColorOff, const QColor& sliderColorOn);
    void setTextColor(const QColor& textColorOff, const QColor& textColorOn);
    void setText(const QString& textOff, const QString& textOn);
    void setImage(const QString& imageOff, const QString& imageOn);
    void setSpace(int space);
    void setRectRadius(int rectRadius);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The knob's offset at rest in a state; the image look has none.
    int restingOffset(bool checked) const;
    void updateStep();
    void paintTrack(QPainter& painter);
    void paintKnob(QPainter& painter);
    void paintText(QPainter& painter);

    bool m_checked = false;
    ButtonStyle m_buttonStyle = PillStyle;
    QColor m_bgColorOff { 225, 225, 225 };
    QColor m_bgColorOn { 250, 250, 250 };
    QColor m_sliderColorOff { 100, 100, 100 };
    QColor m_sliderColorOn { 100, 184, 255 };
    QColor m_textColorOff { 255, 255, 255 };
    QColor m_textColorOn { 10, 10, 10 };
    QString m_textOff;
    QString m_textOn;
    QString m_imageOff = QStringLiteral(":/image/btncheckoff1.png");
    QString m_imageOn = QStringLiteral(":/image/btncheckon1.png");
    int m_space = 2;
    int m_rectRadius = 5;
    int m_step = 2;
    int m_startX = 0;
    int m_endX = 0;
    QTimer* m_timer;
};
