// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/libsecretstore.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace solnea {

namespace {

// Keeps passwords in the desktop keyring through libsecret's blocking calls, filed by server and
// user. Store, lookup and remove take the same path: a TimeLimit on the stack lends the call its
// cancellable, and a GError that comes back goes to failed(), which frees it and turns it into an
// Outcome and a message. The attribute names in the calls must match those in schema().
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

// A locked keyring may ask the user to unlock it, and libsecret then waits as long as the prompt
// stands; the daily run has nobody to answer it, so every call gives up after a minute.
class TimeLimit
{
public:
    TimeLimit()
        : m_cancellable(g_cancellable_new())
        , m_watch([this] {
            std::unique_lock lock(m_mutex);
            // A spurious wakeup goes on waiting, and a call that finished before the thread got
            // here returns at once; only a full minute with m_finished still false cancels.
            if (!m_done.wait_for(lock, std::chrono::seconds(60), [this] { return m_finished; }))
                g_cancellable_cancel(m_cancellable);
        })
    { }
    ~TimeLimit()
    {
        {
            // Set under the mutex, so the change cannot fall between the watcher's check and its
            // sleep; the notify would be lost and the join would last out the minute.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        // The watcher may still be using the cancellable, so it must end before the reference is
        // dropped.
        m_watch.join();
        g_object_unref(m_cancellable);
    }
    GCancellable *cancellable() const { return m_cancellable; }

private:
    // Members are initialised in this order: m_watch stays last, so its thread starts only when
    // everything it uses exists.
    GCancellable *m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watch;
};

// No bus, no service on it, or one that cannot be started: nothing to keep a password in.
bool unavailable(const GError *e)
{
    return e->domain == G_IO_ERROR || e->domain == G_DBUS_ERROR
        || g_error_matches(e, G_SPAWN_ERROR, G_SPAWN_ERROR_NOENT);
}

SecretStore::Outcome failed(GError *e, std::string &error)
{
    // Tested first, because unavailable() takes every G_IO_ERROR, a cancellation too, for a
    // missing service.
    if (g_error_matches(e, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        g_error_free(e);
        error = "鍵の保管庫が1分たっても答えませんでした（保管庫がロックされていれば、ログインし直すか"
                "保管庫を開いてからもう一度）";
        return SecretStore::Outcome::Failed;
    }
    const bool none = unavailable(e);
    error = none ? "デスクトップの鍵の保管庫（Secret Service）が動いていません"
                 : std::string("鍵の保管庫がパスワードを扱えませんでした: ") + e->message;
    // Freed only after its message has been copied into error.
    g_error_free(e);
    return none ? SecretStore::Outcome::Unavailable : SecretStore::Outcome::Failed;
}

} // namespace

SecretStore::Outcome LibsecretStore::store(
    const SecretKey &key, const std::string &label, const std::string &password, std::string &error)
{
    GError *e = nullptr;
    const TimeLimit limit;
    const gboolean ok
        = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(),
            limit.cancellable(), &e, "server", key.server.c_str(), "user", key.user.c_str(), nullptr);
    // failed() reads through e, so a refusal without a GError gets its own message here.
    if (!ok || e)
        return e ? failed(e, error)
                 : (error = "鍵の保管庫がパスワードを受け取りませんでした", Outcome::Failed);
    return Outcome::Done;
}

SecretStore::Outcome LibsecretStore::lookup(const SecretKey &key, std::string &password, std::string &error)
{
    GError *e = nullptr;
    const TimeLimit limit;
    gchar *found = secret_password_lookup_sync(
        schema(), limit.cancellable(), &e, "server", key.server.c_str(), "user", key.user.c_str(), nullptr);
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
    const TimeLimit limit;
    const gboolean removed = secret_password_clear_sync(
        schema(), limit.cancellable(), &e, "server", key.server.c_str(), "user", key.user.c_str(), nullptr);
    if (e)
        return failed(e, error);
    // FALSE without an error means that nothing matched.
    return removed ? Outcome::Done : Outcome::NotFound;
}

} // namespace solnea
