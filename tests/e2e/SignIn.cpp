/*
 * Drives the client's login dialog for the end-to-end tests through ClientSession's request, click
 * and type calls, always as the demo fixture's first account. signIn waits for the dialog, puts it
 * in password or phone-code mode with an empty account field, fills both fields, taking the SMS
 * code from the demo cloud's output in phone mode, ticks the agreement and clicks login. It then
 * waits until the main window has replaced the dialog and the store tree holds the first device of
 * each platform. storeTree reads the rows of the "store" model, and backAtTheLoginDialog waits for
 * the reverse window change. Each failure returns false and puts the client's output into the
 * error text.
 */
#include "SignIn.h"

#include "ClientSession.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace vntest {

namespace {

// How long signIn waits for the main window and for the device lists after the login click.
constexpr int kLoginWaitMs = 20000;

// Every helper here uses the fixture's first account.
QJsonObject demoAccount(ClientSession& session)
{
    return session.cloud().fixtureData().value(QStringLiteral("accounts")).toArray().first().toObject();
}

// Paths are relative to WgtLogin; the properties named in the list come back under the reply's
// "properties" object.
QJsonObject widget(ClientSession& session, const QString& name, const QStringList& properties = {})
{
    return session.request(QStringLiteral("widget"),
        { { QStringLiteral("path"), QStringLiteral("WgtLogin/") + name },
            { QStringLiteral("properties"), QJsonArray::fromStringList(properties) } });
}

bool visible(ClientSession& session, const QString& name)
{
    return widget(session, name).value(QStringLiteral("visible")).toBool();
}

// The newest code the demo cloud says it sent, or empty.
QString lastSmsCode(ClientSession& session)
{
    // Static, so the pattern is built once; it captures the six digits after the phrase.
    static const QRegularExpression sent(QStringLiteral("verification code (\\d{6})"));
    QString code;
    // Scans the whole output and keeps the last match, so the newest code wins; it stays empty
    // when there is none.
    auto matches = sent.globalMatch(session.cloud().output());
    while (matches.hasNext())
        code = matches.next().captured(1);
    return code;
}

// The name of the account's first device on each platform.
QStringList firstDevices(ClientSession& session, const QString& phone)
{
    // At most one name per list because of the breaks, so the result holds zero to two names.
    const QJsonObject fixture = session.cloud().fixtureData();
    QStringList names;
    for (const QJsonValue& device : fixture.value(QStringLiteral("devices")).toArray()) {
        if (device.toObject().value(QStringLiteral("owner")).toString() == phone) {
            names << device.toObject().value(QStringLiteral("name")).toString();
            break;
        }
    }
    // SDK devices without an owner belong to the demo account.
    for (const QJsonValue& device :
        fixture.value(QStringLiteral("sdk")).toObject().value(QStringLiteral("devices")).toArray()) {
        if (device.toObject().value(QStringLiteral("owner")).toString(phone) == phone) {
            names << device.toObject().value(QStringLiteral("name")).toString();
            break;
        }
    }
    return names;
}

// Appends the client's output to the reason and returns false, so callers can write return
// fail(...); error must not be null.
bool fail(QString* error, ClientSession& session, const QString& why)
{
    *error = why + QStringLiteral("\nclient output:\n") + session.output();
    return false;
}

} // namespace

// Each row of the "store" model gives its text; no rows give an empty list.
QStringList storeTree(ClientSession& session)
{
    QStringList names;
    const QJsonArray rows
        = session.request(QStringLiteral("model"), { { QStringLiteral("name"), QStringLiteral("store") } })
              .value(QStringLiteral("rows"))
              .toArray();
    for (const QJsonValue& row : rows)
        names << row.toObject().value(QStringLiteral("text")).toString();
    return names;
}

bool signIn(ClientSession& session, QString* error, SignInWith with)
{
    if (!session.waitFor([&] { return !session.window(QStringLiteral("WgtLogin")).isEmpty(); }))
        return fail(error, session, QStringLiteral("no login dialog"));
    const QJsonObject account = demoAccount(session);
    const bool byPassword = with == SignInWith::Password;
    // Password mode signs in with the account number, phone mode with the phone number.
    const QString first = account.value(byPassword ? QStringLiteral("viNumber") : QStringLiteral("phone")).toString();
    const bool phoneMode = visible(session, QStringLiteral("pBtn_VerCode"));
    const QString shown = widget(session, QStringLiteral("lineEdit_Tel")).value(QStringLiteral("text")).toString();
    // A switch of the mode empties both fields: once into the other mode, twice to stay.
    const int switches = phoneMode == byPassword ? 1 : (shown.isEmpty() ? 0 : 2);
    // Click results are ignored here; the wait below checks the outcome.
    for (int i = 0; i < switches; ++i)
        session.click(QStringLiteral("WgtLogin/m_pBtnLoginMode"));
    if (!session.waitFor([&] {
            return visible(session, QStringLiteral("pBtn_VerCode")) != byPassword
                && widget(session, QStringLiteral("lineEdit_Tel")).value(QStringLiteral("text")).toString().isEmpty();
        }))
        return fail(error, session, QStringLiteral("the dialog did not switch its mode"));
    session.type(QStringLiteral("WgtLogin/lineEdit_Tel"), first);

    QString second = account.value(QStringLiteral("password")).toString();
    if (!byPassword) {
        // The code seen before the request, so an older code is never taken for the new one.
        const QString before = lastSmsCode(session);
        // The code request needs the typed number, so it waits until the field holds it.
        if (!session.waitFor([&] {
                return widget(session, QStringLiteral("lineEdit_Tel")).value(QStringLiteral("text")).toString()
                    == first;
            }))
            return fail(error, session, QStringLiteral("the phone number was not typed"));
        session.click(QStringLiteral("WgtLogin/pBtn_VerCode"));
        if (!session.waitFor([&] { return lastSmsCode(session) != before && !lastSmsCode(session).isEmpty(); }))
            return fail(error, session,
                QStringLiteral("the demo cloud sent no SMS code; message line: ")
                    + widget(session, QStringLiteral("m_ErrorMess")).value(QStringLiteral("text")).toString());
        second = lastSmsCode(session);
    }
    // The code box takes no typing while the code request is still out.
    if (!session.waitFor(
            [&] { return widget(session, QStringLiteral("lineEdit_VerCode")).value(QStringLiteral("enabled")).toBool(); }))
        return fail(error, session, QStringLiteral("the code box stayed disabled"));
    session.type(QStringLiteral("WgtLogin/lineEdit_VerCode"), second);
    // Clicked only when unchecked, since a click toggles the box.
    if (!widget(session, QStringLiteral("pBtn_Agree"), { QStringLiteral("checked") })
             .value(QStringLiteral("properties"))
             .toObject()
             .value(QStringLiteral("checked"))
             .toBool())
        session.click(QStringLiteral("WgtLogin/pBtn_Agree"));
    if (!session.waitFor(
            [&] { return widget(session, QStringLiteral("m_pBtnLogin")).value(QStringLiteral("enabled")).toBool(); }))
        return fail(error, session, QStringLiteral("the login button stayed disabled"));
    session.click(QStringLiteral("WgtLogin/m_pBtnLogin"));

    if (!session.waitFor(
            [&] {
                // Signed in once the main window exists and the login window has gone.
                return !session.window(QStringLiteral("OravinClass")).isEmpty()
                    && session.window(QStringLiteral("WgtLogin")).isEmpty();
            },
            kLoginWaitMs))
        return fail(error, session,
            QStringLiteral("no main window; message line: ")
                + widget(session, QStringLiteral("m_ErrorMess")).value(QStringLiteral("text")).toString());
    // One device of each platform: both lists have arrived.
    const QStringList expected = firstDevices(session, account.value(QStringLiteral("phone")).toString());
    if (!session.waitFor(
            [&] {
                const QStringList tree = storeTree(session);
                // all_of is true on an empty list, so a fixture with no matching devices passes
                // straight away.
                return std::all_of(
                    expected.begin(), expected.end(), [&](const QString& name) { return tree.contains(name); });
            },
            kLoginWaitMs))
        return fail(error, session,
            QStringLiteral("the device lists were not filled: ") + storeTree(session).join(QStringLiteral(", ")));
    return true;
}

// Returns the wait's result: true once the main window has gone and the login window has come back
// within 30 seconds.
bool backAtTheLoginDialog(ClientSession& session)
{
    // A log-out tells the cloud and ends every player first, which a loaded machine takes a while for.
    return session.waitFor(
        [&] {
            return session.window(QStringLiteral("OravinClass")).isEmpty()
                && !session.window(QStringLiteral("WgtLogin")).isEmpty();
        },
        30000);
}

} // namespace vntest
