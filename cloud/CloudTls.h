#pragma once

#include <QSslConfiguration>

// TLS settings of every cloud request: the peer is always verified, against
// the system's authorities plus the PEM file named by the "caCertificate"
// setting (the demo cloud's own authority).
QSslConfiguration cloudSslConfiguration();
