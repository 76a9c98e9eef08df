// SPDX-License-Identifier: GPL-3.0-or-later
// Before any Qt header: GLib names struct members "signals", which Qt defines as a keyword.
#include <gio/gio.h>
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>

#include "platform/giosettingskeys.h"

#include <QByteArray>

#include <memory>
#include <optional>

namespace solnea {

namespace {

struct Unref {
    void operator()(GSettingsSchema *schema) const { g_settings_schema_unref(schema); }
    void operator()(GSettingsSchemaKey *key) const { g_settings_schema_key_unref(key); }
    void operator()(GSettings *settings) const { g_object_unref(settings); }
    void operator()(GSettingsBackend *backend) const { g_object_unref(backend); }
    void operator()(GVariant *value) const { g_variant_unref(value); }
};
template<typename T> using Owned = std::unique_ptr<T, Unref>;

// One string key of an installed schema with a fixed path. g_settings_new on a schema that is not
// installed would end the program, so the schema is looked up first.
struct Key {
    QByteArray name;
    Owned<GSettingsSchemaKey> key;
    Owned<GSettings> settings;
};

std::optional<Key> open(const QString &schemaId, const QString &keyName, bool stringOnly = true)
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt; // no schema at all on this system
    const Owned<GSettingsSchema> schema(
        g_settings_schema_source_lookup(source, schemaId.toUtf8().constData(), TRUE));
    Key k {keyName.toUtf8(), nullptr, nullptr};
    if (!schema || !g_settings_schema_get_path(schema.get())
        || !g_settings_schema_has_key(schema.get(), k.name.constData()))
        return std::nullopt;
    k.key.reset(g_settings_schema_get_key(schema.get(), k.name.constData()));
    if (stringOnly
        && !g_variant_type_equal(g_settings_schema_key_get_value_type(k.key.get()), G_VARIANT_TYPE_STRING))
        return std::nullopt;
    k.settings.reset(g_settings_new_full(schema.get(), nullptr, nullptr));
    return k;
}

} // namespace

bool GioSettingsKeys::has(const QString &schema, const QString &key) const
{
    return open(schema, key).has_value();
}

bool GioSettingsKeys::holds(const QString &schema, const QString &key, const QString &value) const
{
    const std::optional<Key> k = open(schema, key);
    if (!k)
        return false;
    const Owned<GVariant> current(g_settings_get_value(k->settings.get(), k->name.constData()));
    return QString::fromUtf8(g_variant_get_string(current.get(), nullptr)) == value;
}

std::optional<QString> GioSettingsKeys::printed(const QString &schema, const QString &key) const
{
    const std::optional<Key> k = open(schema, key, false);
    if (!k)
        return std::nullopt;
    const Owned<GVariant> current(g_settings_get_value(k->settings.get(), k->name.constData()));
    // With its type where the text alone would not tell it (an empty list is "@as []").
    const std::unique_ptr<gchar, decltype(&g_free)> text(g_variant_print(current.get(), TRUE), &g_free);
    return QString::fromUtf8(text.get());
}

bool GioSettingsKeys::reset(const QString &schema, const QString &key)
{
    const std::optional<Key> k = open(schema, key);
    if (!k)
        return false;
    g_settings_reset(k->settings.get(), k->name.constData());
    g_settings_sync();
    return true;
}

bool GioSettingsKeys::set(const QString &schema, const QString &key, const QString &value)
{
    m_problem.clear();
    const std::optional<Key> k = open(schema, key);
    if (!k)
        return false;
    // Checked here: GIO would report a value outside an enum's nicks on the terminal.
    const Owned<GVariant> v(g_variant_ref_sink(g_variant_new_string(value.toUtf8().constData())));
    if (!g_settings_schema_key_range_check(k->key.get(), v.get()))
        return false;
    // Without dconf's backend GIO keeps values in this process only: taken, and gone at the exit.
    const Owned<GSettingsBackend> backend(g_settings_backend_get_default());
    const QByteArray kind = G_OBJECT_TYPE_NAME(backend.get());
    if (kind == "GMemorySettingsBackend" || kind == "GNullSettingsBackend") {
        m_problem = QStringLiteral("GSettings の値を保存する先がありません（dconf-gsettings-backend "
                                   "が入っていないか、GSETTINGS_BACKEND=memory です）。");
        return false;
    }
    if (!g_settings_set_value(k->settings.get(), k->name.constData(), v.get())) {
        m_problem = QStringLiteral("GSettings の %1 %2 は書き込めません。").arg(schema, key);
        return false;
    }
    // The backend takes a write before it is stored: dconf without a session bus, or with a
    // database it cannot write, drops it again once the sync has waited for the answer.
    g_settings_sync();
    const std::optional<Key> fresh = open(schema, key);
    const Owned<GVariant> stored(
        fresh ? g_settings_get_value(fresh->settings.get(), k->name.constData()) : nullptr);
    if (!stored || !g_variant_equal(stored.get(), v.get())) {
        m_problem = QStringLiteral("GSettings の %1 %2 が保存されませんでした（dconf "
                                   "にセッションバスで届かないか、書き込めません）。")
                        .arg(schema, key);
        return false;
    }
    return true;
}

QString GioSettingsKeys::problem() const
{
    return m_problem;
}

} // namespace solnea
