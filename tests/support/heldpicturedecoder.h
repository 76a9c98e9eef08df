// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/picturedecoder.h"

#include <QMutex>
#include <QWaitCondition>

namespace solnea::testing {

// Decodes with another decoder, but every call waits until release(): a test sees the window
// while its pictures are being read, however fast the machine or however loaded.
class HeldPictureDecoder final : public PictureDecoder
{
public:
    explicit HeldPictureDecoder(const PictureDecoder &decoder);

    void release();
    int calls() const; // of every kind, since it was made

    QImage thumbnail(const QString &path, const QSize &size, PictureFacts *facts = nullptr,
        const std::atomic<bool> *cancelled = nullptr) const override;
    QImage full(const QString &path) const override;
    QImage covering(const QString &path, const QSize &minimum, QSize *ownSize) const override;
    QImage embeddedThumbnail(const QString &path, PictureFacts *facts = nullptr) const override;

private:
    void waitForRelease() const;

    const PictureDecoder &m_decoder;
    mutable QMutex m_mutex;
    mutable QWaitCondition m_released;
    bool m_held = true;
    mutable int m_calls = 0;
};

} // namespace solnea::testing
