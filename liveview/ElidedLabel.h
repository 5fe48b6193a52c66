#pragma once

#include <QLabel>

// A one-line plain-text label that shows its text elided in the middle while
// it is narrower than the text, and whole again once it grows. Its size hint
// is the whole text's (or the width given as preferred), so a layout that had
// to squeeze it gives the room back when the window widens. GUI thread only.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_fullText; }
    // The width the label asks for whatever its text; 0 asks for the text's own.
    void setPreferredWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_fullText;
    int m_preferredWidth = 0;
};
