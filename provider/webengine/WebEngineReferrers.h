#pragma once

// Pages tell other origins at most their own origin as referrer, in the
// Referer header and in document.referrer: the engine's default referrer
// policy becomes "strict-origin-when-cross-origin" (a page of the same origin
// still gets the whole address). Takes effect when called before the engine
// starts (the first profile or page). GUI thread.
namespace webengine {

void limitReferrersToOrigin();

} // namespace webengine
