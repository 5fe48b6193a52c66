#pragma once

namespace democloud {

// Result codes of the device platform that several route groups answer with.
constexpr int kCodeOk = 0;
constexpr int kCodeBadParameter = 1002;
constexpr int kCodeBadSignature = 1008;
constexpr int kCodeTokenExpired = 1009;
constexpr int kCodeNotLoggedIn = 1011;
constexpr int kCodeNoSuchDevice = 3001;
constexpr int kCodeClockSkew = 110012;

} // namespace democloud
