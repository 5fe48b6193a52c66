#pragma once

#include <QObject>

#include <optional>

// Whether the window system blends translucent top-level windows with what
// lies below them. Without a compositor (an X11 session of a light window
// manager, or one with compositing switched off) their transparent pixels show
// black, so the kit's frameless windows then paint themselves opaque. The
// answer is taken at the first question and again when the screens change.
// GUI thread only.
class WindowCompositing : public QObject {
    Q_OBJECT
public:
    static WindowCompositing& instance();

    // The current answer.
    static bool blended();

    // Fixes the answer: for a program that composes the windows itself (the
    // gallery) or a test. Without a value the window system is asked again.
    static void force(std::optional<bool> blended);

signals:
    void blendingChanged(bool blended);

private:
    WindowCompositing();
    void decide();

    bool m_blended = true;
    std::optional<bool> m_forced;
};
