#pragma once

#include <QString>
#include <QStringList>

namespace vntest {

class ClientSession;

enum class SignInWith { Password, SmsCode };

// Signs the demo account in through the login dialog as a user would: the
// account number and password, or the phone number and the SMS code the demo
// cloud wrote to its output; agrees, presses the login button and waits until
// the main window shows with the device lists of both platforms filled.
// False, with what went wrong, otherwise. Most flows start with it.
bool signIn(ClientSession& session, QString* error, SignInWith with = SignInWith::Password);

// Waits until the main window is gone and the login dialog shows, as after a log-out.
bool backAtTheLoginDialog(ClientSession& session);

// The names in the client's store tree, depth first, as the data core holds them.
QStringList storeTree(ClientSession& session);

} // namespace vntest
