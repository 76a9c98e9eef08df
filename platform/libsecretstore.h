// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/secretstore.h"

namespace solnea {

// The Secret Service of the session bus (GNOME Keyring, KWallet, KeePassXC) through libsecret,
// in the keyring's default collection.
class LibsecretStore final : public SecretStore
{
public:
    Outcome store(const SecretKey &key, const std::string &label, const std::string &password,
        std::string &error) override;
    Outcome lookup(const SecretKey &key, std::string &password, std::string &error) override;
    Outcome remove(const SecretKey &key, std::string &error) override;
};

} // namespace solnea
