// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/portalwallpaper.h"

#include "platform/filename.h"
#include "platform/readonlyfile.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

#include <optional>

namespace solnea {

namespace {

// Hands a picture to the desktop portal as an open file descriptor and blocks until the portal
// answers or time runs out. The method call returns only a request path; the decision itself
// arrives later as a D-Bus signal, which a small local receiver object stores. The order matters:
// subscribe first, then call, then wait in a nested event loop. D-Bus errors and answer codes are
// both folded into the one Result the caller sees.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// Receives the portal's answer; QtDBus delivers signals to slots named by their signature only.
class PortalAnswer : public QObject
{
    Q_OBJECT

public:
    // Empty until the signal comes, which keeps "no answer yet" apart from code 0.
    std::optional<uint> response;

public slots:
    void onResponse(uint code, const QVariantMap &)
    {
        response = code;
        emit answered();
    }

signals:
    void answered();
};

} // namespace

PortalWallpaper::PortalWallpaper(QDBusConnection bus, int answerTimeoutMs)
    : m_bus(std::move(bus))
    , m_answerTimeoutMs(answerTimeoutMs)
{ }

PortalWallpaper::Result PortalWallpaper::set(const QString &picturePath)
{
    if (!m_bus.isConnected())
        return Result::NoPortal;
    const ReadOnlyFile picture = ReadOnlyFile::open(encodeFileName(picturePath).toStdString(), {});
    if (!picture.isOpen())
        return Result::Failed;
    const QDBusUnixFileDescriptor file(picture.descriptor()); // keeps its own copy

    // The request's path is known before the call, so its answer cannot come before we listen.
    const QString token = QStringLiteral("solnea%1").arg(QRandomGenerator::global()->generate());
    // A unique bus name such as ":1.42" becomes "1_42", the form the portal uses in its request
    // paths.
    const QString sender = m_bus.baseService().mid(1).replace(u'.', u'_');
    const QString requestPath
        = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    PortalAnswer answer;
    m_bus.connect(kService, requestPath, kRequest, QStringLiteral("Response"), &answer,
        SLOT(onResponse(uint, QVariantMap)));

    QDBusMessage call
        = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Wallpaper"), QStringLiteral("SetWallpaperFile"));
    call << QString() << QVariant::fromValue(file)
         << QVariantMap {{QStringLiteral("handle_token"), token}, {QStringLiteral("show-preview"), false},
                {QStringLiteral("set-on"), QStringLiteral("background")}};
    // The ten seconds cover only the reply that carries the request path; the wait for the answer
    // has its own limit, m_answerTimeoutMs.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        m_bus.disconnect(kService, requestPath, kRequest, QStringLiteral("Response"), &answer,
            SLOT(onResponse(uint, QVariantMap)));
        const QString name = reply.errorName();
        // These three names mean that the service, or its wallpaper call, does not exist here.
        // Every other error, a call that times out included, counts as Failed.
        return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
                || name == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")
                || name == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface")
            ? Result::NoPortal
            : Result::Failed;
    }
    // Older portals choose the path themselves.
    const QString givenPath = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!givenPath.isEmpty() && givenPath != requestPath)
        m_bus.connect(kService, givenPath, kRequest, QStringLiteral("Response"), &answer,
            SLOT(onResponse(uint, QVariantMap)));

    // An answer already stored skips the loop: its answered signal went out before anything was
    // connected to quit, so the loop would sit through the whole timeout.
    if (!answer.response) {
        QEventLoop loop;
        QTimer::singleShot(m_answerTimeoutMs, &loop, &QEventLoop::quit);
        QObject::connect(&answer, &PortalAnswer::answered, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Still empty after the loop means that the timer ended it.
    if (!answer.response)
        return Result::Failed;
    // Code 0 is Set and 1 is Refused; a 2 or anything higher is Failed.
    return *answer.response == 0 ? Result::Set : *answer.response == 1 ? Result::Refused : Result::Failed;
}

} // namespace solnea

#include "portalwallpaper.moc"
