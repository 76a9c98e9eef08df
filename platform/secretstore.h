// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace solnea {

// Which password: a server (scheme, host and port, no user or path) and the user on it.
struct SecretKey {
    std::string server;
    std::string user;
};

// Where a calendar server's password is kept: the desktop's keyring, never a file of ours.
class SecretStore
{
public:
    enum class Outcome {
        Done,
        NotFound,
        // No keyring to ask (no session bus, no Secret Service on it): the caller says so.
        Unavailable,
        Failed,
    };

    virtual ~SecretStore() = default;
    // label is what the keyring shows the user beside the entry.
    virtual Outcome store(
        const SecretKey &key, const std::string &label, const std::string &password, std::string &error)
        = 0;
    virtual Outcome lookup(const SecretKey &key, std::string &password, std::string &error) = 0;
    virtual Outcome remove(const SecretKey &key, std::string &error) = 0;
};

// Gives the keyring's store, loading what it needs on first use; nullptr after a message on err
// when it cannot be had.
using SecretStoreMaker = std::function<std::unique_ptr<SecretStore>(std::ostream &err)>;

// Writes over a password's bytes before its memory is given back (explicit_bzero: writes the
// compiler may not leave out as dead).
inline void forgetSecret(std::string &secret)
{
    ::explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

} // namespace solnea
