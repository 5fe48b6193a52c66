#pragma once

// Result codes ("code" of a reply envelope) of the device platform, the signed
// gateway and the store service, which share one numbering. The demo cloud
// answers with the same constants.
namespace cloudcode {

constexpr int kOk = 0;
constexpr int kSignError = 26;
constexpr int kServerError = 500;
constexpr int kWrongAccountOrCode = 1001;
constexpr int kBadParameter = 1002;
constexpr int kCodeTooFrequent = 1004;
constexpr int kWrongCode = 1006;
constexpr int kBadSignature = 1008;
constexpr int kTokenExpired = 1009;
constexpr int kLoginLost = 1011;
constexpr int kLoginLostElsewhere = 1014;
constexpr int kTooManyFailures = 1017;
constexpr int kSmsCodeUsed = 1018;
constexpr int kSmsCodeStillValid = 1039;
constexpr int kNoSuchDevice = 3001;
constexpr int kNoSuchMember = 3002;
constexpr int kDeviceOfflineToo = 3006;
constexpr int kAddressExpired = 3007;
constexpr int kDeviceClosed = 3010;
constexpr int kWrongPassword = 9001;
constexpr int kWrongPasswordToo = 9004;
constexpr int kNoBoundPhone = 9011;
constexpr int kBadPhone = 34001;
constexpr int kCodeNotYetExpired = 34018;
constexpr int kSmsCodeInvalid = 34019;
constexpr int kUseTestCode = 34022;
constexpr int kCodeErrorsOverLimit = 34030;
constexpr int kNoSuchUser = 34111;
constexpr int kClockSkew = 110012;
constexpr int kDeviceOffline = 5100002;
constexpr int kNoDataService = 5100006;
constexpr int kJwtokenExpired = 5200003;
constexpr int kJwtokenInvalid = 5200004;

} // namespace cloudcode
