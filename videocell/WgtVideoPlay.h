#pragma once

#include <QWidget>

class WgtVideoBuffering;
class ZRRollingText;

// A video surface of a cell: the widget a player paints its pictures into.
// It draws nothing of its own; it owns the two captions and the buffering
// page that float over the video as windows of their own, and keeps them in
// place when it is resized or the main window moves. GUI thread only.
class WgtVideoPlay : public QWidget {
    Q_OBJECT
public:
    explicit WgtVideoPlay(QWidget* parent = nullptr);

    // Sets the name caption's text without placing or showing it; an empty
    // text hides it.
    void setNameText(const QString& text);
    // Does nothing for an empty text.
    void showNameCaption(const QString& text);
    // Sets the info caption's text and shows it; an empty text hides it.
    void showInfoCaption(const QString& text);
    void hideNameCaption();
    void hideInfoCaption();
    // The cell shows, hides, sizes and fills it.
    WgtVideoBuffering* buffering() const { return m_pBuffering; }
    ZRRollingText* nameCaption() const { return m_pNameCaption; }
    ZRRollingText* infoCaption() const { return m_pInfoCaption; }

public slots:
    void relayoutCaptions();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum CaptionSlot { BottomLeft = 1, BottomRight = 2 };
    void placeCaption(ZRRollingText* caption, CaptionSlot slot);

    ZRRollingText* m_pNameCaption;
    ZRRollingText* m_pInfoCaption;
    WgtVideoBuffering* m_pBuffering;
};
