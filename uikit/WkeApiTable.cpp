/*
 * Starts the web engine once and copies into the process-wide table the address of each engine
 * function the managers call.
 */
#include "WkeApiTable.h"

WkeApiTable& WkeApiTable::table()
{
    static WkeApiTable api;
    return api;
}

int initWebEngine()
{
    WkeApiTable& api = WkeApiTable::table();
    // The table is already filled, so 1 is returned without starting the engine again.
    if (api.loaded())
        return 1;
    // On failure the table stays empty and loaded() stays false, so a later call tries again.
    if (!wkeInitializeEx())
        return 0;
    api.wkeCreateWebWindow = &::wkeCreateWebWindow;
    api.wkeDestroyWebWindow = &::wkeDestroyWebWindow;
    api.wkeSetLocalStorageFullPath = &::wkeSetLocalStorageFullPath;
    api.wkeOnDocumentReady = &::wkeOnDocumentReady;
    api.wkeOnRenderGone = &::wkeOnRenderGone;
    api.wkeOnLoadFailed = &::wkeOnLoadFailed;
    api.wkeSetNavigationScope = &::wkeSetNavigationScope;
    api.wkeSetTransparent = &::wkeSetTransparent;
    api.wkeGetUserAgent = &::wkeGetUserAgent;
    api.wkeSetUserAgent = &::wkeSetUserAgent;
    api.wkeJsBindObject = &::wkeJsBindObject;
    api.wkeLoadURL = &::wkeLoadURL;
    api.wkeGetURL = &::wkeGetURL;
    api.wkeRunJS = &::wkeRunJS;
    api.wkeShowWindow = &::wkeShowWindow;
    api.wkeShowDevTools = &::wkeShowDevTools;
    api.wkeMoveWindow = &::wkeMoveWindow;
    api.wkeResizeWindow = &::wkeResizeWindow;
    return 1;
}
