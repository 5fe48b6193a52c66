#pragma once

#include "FramelessWindow.h"
#include "OpaqueFrame.h"

#include <QVBoxLayout>

// Frames one content widget T in a translucent margin with a soft shadow (a
// one-pixel border where no compositor blends the margin). T's title widget
// moves the dialog, and T's signalClose() accepts it. T needs a constructor
// T(QWidget* parent), titleWidget() and a signal signalClose().
template <typename T> class VnFramelessDialog : public FramelessWindow {
public:
    static constexpr int kShadowMargin = 20;

    explicit VnFramelessDialog(QWidget* parent = nullptr)
        : FramelessWindow(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setSpacing(0);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        layout->setContentsMargins(kShadowMargin, kShadowMargin, kShadowMargin, kShadowMargin);
        m_content = new T(this);
        layout->addWidget(m_content);
        resize(m_content->width() + 2 * kShadowMargin, m_content->height() + 2 * kShadowMargin);

        OpaqueFrame::shadowAround(this, m_content, kShadowMargin);

        setTitleBar(m_content->titleWidget());
        // Maximised, the shadow has no room and the content fills the window.
        QObject::connect(this, &FramelessWindow::signalMax, this, [layout](bool maximised) {
            const int margin = maximised ? 0 : kShadowMargin;
            layout->setContentsMargins(margin, margin, margin, margin);
        });
        QObject::connect(m_content, &T::signalClose, this, &QDialog::accept);
    }

    T* content() const { return m_content; }

private:
    T* m_content;
};
