/*
 * Turns a libcurl result into a sentence for the user. HTTP errors are told apart by the reply
 * status. Connection, timeout, truncation, certificate, redirect and size codes share one text per
 * group. A failed write is worded from its errno and path through the global error texts, and any
 * other code gets a generic line.
 */
#include "DownloadFailureText.h"

#include "GlobalObj.h"

#include "media/PlayAppCode.h"
#include "media/WriteFailureCode.h"

#include <curl/curl.h>

QString DownloadFailureText::cause(int result, long httpStatus, int writeError, const QString& path)
{
    switch (result) {
    case CURLE_HTTP_RETURNED_ERROR:
        // Example: 404 or 410 say the file is missing; 503 gives the server-error text with "HTTP
        // 503"; a status of 0 falls through to the last line.
        if (httpStatus == 404 || httpStatus == 410)
            return tr("The file is not on the server.");
        if (httpStatus > 0)
            return tr("The server answered with an error (HTTP %1).").arg(httpStatus);
        return tr("The file was not found on the server, or the server failed.");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return tr("The server could not be reached. Please check the network connection.");
    case CURLE_OPERATION_TIMEDOUT:
        return tr("No data came for a long time; the transfer was stopped.");
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
        return tr("The transfer was cut short; the file did not come whole.");
    case CURLE_GOT_NOTHING:
        return tr("The server sent nothing.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return tr("The server's certificate is not trusted.");
    case CURLE_TOO_MANY_REDIRECTS:
        return tr("The server redirected too many times.");
    case CURLE_FILESIZE_EXCEEDED:
        return tr("The file is larger than allowed; the download was stopped.");
    case CURLE_WRITE_ERROR: {
        const int code = WriteFailureCode::forError(writeError, path, PLAY_APP_CODE_WRITE_FAILED);
        return GlobalObj::instance().GetErrorText(code);
    }
    default:
        return tr("The transfer failed.");
    }
}
