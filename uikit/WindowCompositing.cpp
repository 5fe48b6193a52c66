#include "WindowCompositing.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QX11Info>

namespace {

bool windowSystemBlends()
{
    // Wayland and the other platforms always compose their windows.
    if (!QX11Info::isPlatformX11())
        return true;
    return QX11Info::isCompositingManagerRunning();
}

} // namespace

WindowCompositing& WindowCompositing::instance()
{
    // The application owns it; a test's next application gets a new one.
    static QPointer<WindowCompositing> one;
    if (!one)
        one = new WindowCompositing;
    return *one;
}

WindowCompositing::WindowCompositing()
    : QObject(qGuiApp)
{
    m_blended = windowSystemBlends();
    // Another screen may be served by another compositor, or by none.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &WindowCompositing::decide);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &WindowCompositing::decide);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &WindowCompositing::decide);
}

bool WindowCompositing::blended()
{
    return instance().m_blended;
}

void WindowCompositing::force(std::optional<bool> blended)
{
    instance().m_forced = blended;
    instance().decide();
}

void WindowCompositing::decide()
{
    const bool blended = m_forced.value_or(windowSystemBlends());
    if (blended == m_blended)
        return;
    m_blended = blended;
    emit blendingChanged(blended);
}
