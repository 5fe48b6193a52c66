#include "ZRHttpData.h"

#include "foundation/ZRTools.h"

QString ZRHttpData::read(const QString& field) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return field;
}

void ZRHttpData::write(QString& field, const QString& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    field = value;
}

QString ZRHttpData::account() const
{
    return read(m_account);
}
void ZRHttpData::setAccount(const QString& account)
{
    write(m_account, account);
}
QString ZRHttpData::phone() const
{
    return read(m_phone);
}
void ZRHttpData::setPhone(const QString& phone)
{
    write(m_phone, phone);
}
QString ZRHttpData::token() const
{
    return read(m_token);
}
void ZRHttpData::setToken(const QString& token)
{
    write(m_token, token);
}
QString ZRHttpData::sdkToken() const
{
    return read(m_sdkToken);
}
void ZRHttpData::setSdkToken(const QString& sdkToken)
{
    write(m_sdkToken, sdkToken);
}

void ZRHttpData::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_phone.clear();
    m_token.clear();
    m_sdkToken.clear();
}

QString ZRHttpData::getDeviceId() const
{
    static const QString id = ZRTools::GetComputerId();
    return id;
}
