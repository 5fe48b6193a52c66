#pragma once

#include "provider/webengine/WkeEngine.h"

// The web engine's functions the page managers call. Filled once by
// initWebEngine; while it is empty no manager makes a web window, and a load
// says at once that the page cannot be shown.
struct WkeApiTable {
    decltype(&::wkeCreateWebWindow) wkeCreateWebWindow = nullptr;
    decltype(&::wkeDestroyWebWindow) wkeDestroyWebWindow = nullptr;
    decltype(&::wkeSetLocalStorageFullPath) wkeSetLocalStorageFullPath = nullptr;
    decltype(&::wkeOnDocumentReady) wkeOnDocumentReady = nullptr;
    decltype(&::wkeOnRenderGone) wkeOnRenderGone = nullptr;
    decltype(&::wkeOnLoadFailed) wkeOnLoadFailed = nullptr;
    decltype(&::wkeSetNavigationScope) wkeSetNavigationScope = nullptr;
    decltype(&::wkeSetTransparent) wkeSetTransparent = nullptr;
    decltype(&::wkeGetUserAgent) wkeGetUserAgent = nullptr;
    decltype(&::wkeSetUserAgent) wkeSetUserAgent = nullptr;
    decltype(&::wkeJsBindObject) wkeJsBindObject = nullptr;
    decltype(&::wkeLoadURL) wkeLoadURL = nullptr;
    decltype(&::wkeGetURL) wkeGetURL = nullptr;
    decltype(&::wkeRunJS) wkeRunJS = nullptr;
    decltype(&::wkeShowWindow) wkeShowWindow = nullptr;
    decltype(&::wkeShowDevTools) wkeShowDevTools = nullptr;
    decltype(&::wkeMoveWindow) wkeMoveWindow = nullptr;
    decltype(&::wkeResizeWindow) wkeResizeWindow = nullptr;

    bool loaded() const { return wkeCreateWebWindow != nullptr; }

    // The process-wide table.
    static WkeApiTable& table();
};

// Makes the web engine ready and fills the table, once per process: 1 when
// web pages can be shown, 0 when not. GUI thread, after the application object.
int initWebEngine();
