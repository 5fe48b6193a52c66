#pragma once

// The device lists' pointer over a row: a pointing hand while it is over an
// area that acts on a click, the ordinary pointer elsewhere. Sets or restores
// the application's override cursor only when that changes it.
void applyHoverCursor(bool overActiveArea);
