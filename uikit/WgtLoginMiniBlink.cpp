/*
 * Passes both of the bridge's login results on as signalLoginResult. This happens whether or not
 * the widget is visible.
 */
#include "WgtLoginMiniBlink.h"

#include "provider/jsbridge/VnJsBridge.h"

WgtLoginMiniBlink::WgtLoginMiniBlink(QWidget* parent, int loadTimeoutMs)
    : WgtMiniBlink(parent, loadTimeoutMs)
{
    setObjectName(QStringLiteral("WgtLoginMiniBlink"));
    // The platform's two login pages answer alike.
    auto& bridge = Base::CSingleton<VnJsBridge>::Instance();
    connect(&bridge, &VnJsBridge::signalLoginResult, this, &WgtLoginMiniBlink::signalLoginResult);
    connect(&bridge, &VnJsBridge::signalBmsLoginResult, this, &WgtLoginMiniBlink::signalLoginResult);
}
