#pragma once

#include <QListView>
#include <QPixmap>

// A list view that paints a picture and a line of text over its empty area
// while its model has at most a given number of rows. GUI thread only.
class EmptyList : public QListView {
    Q_OBJECT
public:
    explicit EmptyList(QWidget* parent = nullptr);
    ~EmptyList() override;

    // The new values show at the next paint.
    void setEmptyInfo(const QString& text, const QPixmap& picture, int maxRows);
    void setPlaceholderEnabled(bool enabled) { m_placeholderEnabled = enabled; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_placeholderEnabled = true;
    QString m_emptyText;
    QPixmap m_emptyPixmap;
    int m_maxRows = 0;
};
