#pragma once

#include "uikit/WgtModalBase.h"

#include <functional>
#include <memory>

// One modal window of the main window: its frame is made on the first request
// with the window as parent, stays alive when the user closes it, and serves
// every later request. Released with the window. GUI thread only.
template <typename T> class ModalFrameSlot {
public:
    // The frame, made now on the first request; `made` runs once, right after.
    WgtModalBase<T>& get(QWidget* window, const std::function<void(T&)>& made = {})
    {
        if (!m_frame) {
            m_frame = std::make_shared<WgtModalBase<T>>(window);
            if (made)
                made(*m_frame->content());
        }
        return *m_frame;
    }
    bool exists() const { return bool(m_frame); }

private:
    std::shared_ptr<WgtModalBase<T>> m_frame;
};
