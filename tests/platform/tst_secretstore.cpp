// SPDX-License-Identifier: GPL-3.0-or-later
// The real keyring: gnome-keyring-daemon on a session bus of the test's own, and what the program
// is told when there is no bus, or a bus without a Secret Service.
#include "platform/libsecretstore.h"
#include "tests/support/keyringsession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using solnea::LibsecretStore;
using solnea::SecretKey;
using solnea::SecretStore;

Q_DECLARE_METATYPE(SecretStore::Outcome)

class TestSecretStore : public QObject
{
    Q_OBJECT

private slots:
    // Before any keyring runs: libsecret keeps the connection it makes, so these come first.
    void withoutAKeyringNothingIsKept()
    {
        if (!solnea::testing::KeyringSession::installed())
            QSKIP("dbus-daemon or gnome-keyring-daemon is not installed");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        LibsecretStore store;
        std::string error, password;
        QCOMPARE(store.store({"https://dav.example", "alice"}, "x", "pw", error),
            SecretStore::Outcome::Unavailable);
        QVERIFY2(QString::fromStdString(error).contains(QStringLiteral("Secret Service")), error.c_str());
        QCOMPARE(store.lookup({"https://dav.example", "alice"}, password, error),
            SecretStore::Outcome::Unavailable);
        QVERIFY(password.empty());
    }

    void keptInTheKeyringOnly()
    {
        if (!solnea::testing::KeyringSession::installed())
            QSKIP("dbus-daemon or gnome-keyring-daemon is not installed");
        QTemporaryDir home;
        solnea::testing::KeyringSession keyring;
        QVERIFY(keyring.start(home.path()));
        qputenv("DBUS_SESSION_BUS_ADDRESS", keyring.busAddress().toUtf8());
        LibsecretStore store;
        std::string error;
        const std::string secret = "kagi-4f8e2a-ひみつ";
        const SecretKey alice {"http://127.0.0.1:5232", "alice"};
        QCOMPARE(store.store(alice, "solnea: alice", secret, error), SecretStore::Outcome::Done);
        // Stored again: one entry, the new password.
        QCOMPARE(store.store(alice, "solnea: alice", secret + "2", error), SecretStore::Outcome::Done);

        struct Case {
            SecretKey key;
            SecretStore::Outcome outcome;
            std::string password;
        };
        const Case cases[] = {
            {alice, SecretStore::Outcome::Done, secret + "2"},
            {{"http://127.0.0.1:5232", "bob"}, SecretStore::Outcome::NotFound, ""},
            {{"http://127.0.0.1:5233", "alice"}, SecretStore::Outcome::NotFound, ""},
        };
        for (const Case &c : cases) {
            std::string password;
            QCOMPARE(store.lookup(c.key, password, error), c.outcome);
            QCOMPARE(password, c.password);
        }
        // The keyring's own files are under the home; none holds the password as text.
        QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int seen = 0;
        while (files.hasNext()) {
            QFile f(files.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains("kagi-4f8e2a"), qPrintable(f.fileName()));
            ++seen;
        }
        QVERIFY(seen > 0);
        QCOMPARE(store.remove(alice, error), SecretStore::Outcome::Done);
        std::string password;
        QCOMPARE(store.lookup(alice, password, error), SecretStore::Outcome::NotFound);
        QCOMPARE(store.remove(alice, error), SecretStore::Outcome::NotFound);
    }
};

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secretstore.moc"
