// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/libsecretstore.h"

#include <libsecret/secret.h>

namespace solnea {

namespace {

const SecretSchema *schema()
{
    static const SecretSchema s = {"io.github.solnea.Solnea.CalendarServer", SECRET_SCHEMA_NONE,
        {
            {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

// No bus, no service on it, or one that cannot be started: nothing to keep a password in.
bool unavailable(const GError *e)
{
    return e->domain == G_IO_ERROR || e->domain == G_DBUS_ERROR
        || g_error_matches(e, G_SPAWN_ERROR, G_SPAWN_ERROR_NOENT);
}

SecretStore::Outcome failed(GError *e, std::string &error)
{
    const bool none = unavailable(e);
    error = none ? "デスクトップの鍵の保管庫（Secret Service）が動いていません"
                 : std::string("鍵の保管庫がパスワードを扱えませんでした: ") + e->message;
    g_error_free(e);
    return none ? SecretStore::Outcome::Unavailable : SecretStore::Outcome::Failed;
}

} // namespace

SecretStore::Outcome LibsecretStore::store(
    const SecretKey &key, const std::string &label, const std::string &password, std::string &error)
{
    GError *e = nullptr;
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
        password.c_str(), nullptr, &e, "server", key.server.c_str(), "user", key.user.c_str(), nullptr);
    if (!ok || e)
        return e ? failed(e, error)
                 : (error = "鍵の保管庫がパスワードを受け取りませんでした", Outcome::Failed);
    return Outcome::Done;
}

SecretStore::Outcome LibsecretStore::lookup(const SecretKey &key, std::string &password, std::string &error)
{
    GError *e = nullptr;
    gchar *found = secret_password_lookup_sync(
        schema(), nullptr, &e, "server", key.server.c_str(), "user", key.user.c_str(), nullptr);
    if (e)
        return failed(e, error);
    if (!found) {
        error = "鍵の保管庫にこのサーバーとユーザーのパスワードがありません";
        return Outcome::NotFound;
    }
    password = found;
    secret_password_free(found);
    return Outcome::Done;
}

SecretStore::Outcome LibsecretStore::remove(const SecretKey &key, std::string &error)
{
    GError *e = nullptr;
    const gboolean removed = secret_password_clear_sync(
        schema(), nullptr, &e, "server", key.server.c_str(), "user", key.user.c_str(), nullptr);
    if (e)
        return failed(e, error);
    return removed ? Outcome::Done : Outcome::NotFound;
}

} // namespace solnea
