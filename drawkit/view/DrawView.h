#pragma once

#include <QGraphicsView>

class QtCornerBox;
class QtRuleBar;

// The view of a drawing scene, with rulers along its top and left edges; the
// mouse wheel zooms.
class DrawView : public QGraphicsView {
    Q_OBJECT
public:
    explicit DrawView(QGraphicsScene* scene);

    // Recomputes the rulers' ranges from the scroll position and zoom.
    void refreshRulers();
    void stepZoomIn();
    void stepZoomOut();
    void setModified(bool modified) { m_modified = modified; }
    bool isModified() const { return m_modified; }
    void setCurrentFile(const QString& path);
    QString currentFile() const { return m_currentFile; }
    bool isUntitled() const { return m_untitled; }

    QtRuleBar* horizontalRuler() const { return m_horizontalRuler; }
    QtRuleBar* verticalRuler() const { return m_verticalRuler; }
    QtCornerBox* cornerBox() const { return m_cornerBox; }

signals:
    // The pointer's scene position, truncated.
    void positionChanged(int x, int y);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QtRuleBar* m_horizontalRuler;
    QtRuleBar* m_verticalRuler;
    QtCornerBox* m_cornerBox;
    QString m_currentFile;
    bool m_untitled = true;
    bool m_modified = false;
};
