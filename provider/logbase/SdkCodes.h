#pragma once

namespace pel {

// Results of the provider's libraries (VnStatus values) and the envelope codes
// of the SDK services behind them, which share one numbering; 0 is success.
// The demo cloud answers with the same constants.
enum SdkCode {
    SDK_CODE_OK = 0,
    SDK_CODE_TOKEN_NOT_EXIST = 36025,
    SDK_CODE_PARAM_ERROR = 36051,
    SDK_CODE_TOKEN_EXPIRED = 36054,
    SDK_CODE_BAD_TOKEN = 40100,
    SDK_CODE_REFUSED = 40300,
    SDK_CODE_NO_DEVICE = 40400,
    SDK_CODE_NO_RECORDING = 40410,
    SDK_CODE_DEVICE_OFFLINE = 40900,
};

} // namespace pel
