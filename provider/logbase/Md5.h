#pragma once

#include <string>

namespace Base {

// MD5 digest of a byte string, handed out as 32 lower-case hex digits.
class MD5 {
public:
    explicit MD5(const std::string& data);
    const std::string& toString() const { return m_hex; }

private:
    std::string m_hex;
};

} // namespace Base
