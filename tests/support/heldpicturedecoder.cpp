// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/heldpicturedecoder.h"

#include <QMutexLocker>

namespace solnea::testing {

// Puts a gate in front of another decoder: each decoding call is counted, blocks until release(),
// then passes its arguments on unchanged. The mutex guards the flag and the count. The wrapped
// decoder is held by reference and must outlive this object.
HeldPictureDecoder::HeldPictureDecoder(const PictureDecoder &decoder)
    : m_decoder(decoder)
{ }

void HeldPictureDecoder::release()
{
    const QMutexLocker lock(&m_mutex);
    // Nothing sets this back to true, so later calls pass straight through.
    m_held = false;
    m_released.wakeAll();
}

int HeldPictureDecoder::calls() const
{
    const QMutexLocker lock(&m_mutex);
    return m_calls;
}

void HeldPictureDecoder::waitForRelease() const
{
    QMutexLocker lock(&m_mutex);
    // Counted before the wait, so calls() includes those still blocked.
    ++m_calls;
    // A wait can wake without release(), hence the loop. The lock ends with this method, so the
    // decoding itself runs outside it.
    while (m_held)
        m_released.wait(&m_mutex);
}

QImage HeldPictureDecoder::thumbnail(
    const QString &path, const QSize &size, PictureFacts *facts, const std::atomic<bool> *cancelled) const
{
    waitForRelease();
    return m_decoder.thumbnail(path, size, facts, cancelled);
}

QImage HeldPictureDecoder::full(const QString &path) const
{
    waitForRelease();
    return m_decoder.full(path);
}

QImage HeldPictureDecoder::covering(const QString &path, const QSize &minimum, QSize *ownSize) const
{
    waitForRelease();
    return m_decoder.covering(path, minimum, ownSize);
}

QImage HeldPictureDecoder::embeddedThumbnail(const QString &path, PictureFacts *facts) const
{
    waitForRelease();
    return m_decoder.embeddedThumbnail(path, facts);
}

} // namespace solnea::testing
