#pragma once

#include "OpaqueFrame.h"

#include <QVBoxLayout>
#include <QWidget>

// A frameless popup window around one content widget T with a soft shadow in
// its margin (a one-pixel border where no compositor blends it). Being a popup
// it closes on a click outside it; T closes it by closing its parent widget.
// T needs a constructor T(QWidget* parent).
template <typename T> class WgtPopup : public QWidget {
public:
    WgtPopup(QWidget* parent, int shadowWidth)
        : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
        , m_shadowWidth(shadowWidth)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        auto* layout = new QVBoxLayout(this);
        layout->setSpacing(0);
        layout->setContentsMargins(shadowWidth, shadowWidth, shadowWidth, shadowWidth);
        m_content = new T(this);
        layout->addWidget(m_content);
        resizeToContent();

        OpaqueFrame::shadowAround(this, m_content, shadowWidth);
    }

    T* content() const { return m_content; }

    // After the content changed its size.
    void resizeToContent() { resize(m_content->width() + 2 * m_shadowWidth, m_content->height() + 2 * m_shadowWidth); }

private:
    int m_shadowWidth;
    T* m_content;
};
