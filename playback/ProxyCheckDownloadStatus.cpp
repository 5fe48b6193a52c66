/*
 * Implements the live-video gate; it lets every play through.
 */
#include "ProxyCheckDownloadStatus.h"

VnBoolean ProxyCheckDownloadStatus::Check()
{
    return 1;
}
