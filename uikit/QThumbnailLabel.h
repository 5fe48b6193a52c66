#pragma once

#include <QLabel>
#include <QPixmap>

// The event thumbnail of one alarm-video row: a rounded panel with a default
// picture until the owner sets the real one, and a dark veil with a play mark
// while the mouse is over it. GUI thread only.
class QThumbnailLabel : public QLabel {
    Q_OBJECT
public:
    explicit QThumbnailLabel(QWidget* parent = nullptr);
    ~QThumbnailLabel() override;

    // Does not repaint: the owner sets the label's pixmap next, which does.
    void setPictureLoaded(bool loaded) { m_pictureLoaded = loaded; }
    QSize sizeHint() const override { return QSize(280, 152); }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hovered = false;
    bool m_pictureLoaded = false;
    QPixmap m_defaultPicture;
};
