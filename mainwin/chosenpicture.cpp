// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/chosenpicture.h"

#include "drawing/calendarrequest.h"
#include "platform/picturedecoder.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace solnea {

namespace {

// What printing at 300 dots per inch needs of an A4 sheet, in pixels along and across.
constexpr QSize kPrintPixels(3508, 2480);

} // namespace

// Decodes a picture on the thread pool and keeps the last good result for others to read. choose()
// starts the work, and the watcher's finished signal leads to take(), which replaces m_current and
// announces it; wait() gets there without the signal. m_pending makes sure that a decode is taken
// a single time. detailForPrint() changes the request it is given and leaves m_current as it is.
ChosenPicture::ChosenPicture(const PictureDecoder &decoder, QObject *parent)
    : QObject(parent)
    , m_decoder(decoder)
    , m_watcher(new QFutureWatcher<Decoded>(this))
{
    connect(m_watcher, &QFutureWatcher<Decoded>::finished, this, &ChosenPicture::take);
}

ChosenPicture::~ChosenPicture()
{
    m_watcher->waitForFinished(); // it decodes through the decoder, which may go after this
}

void ChosenPicture::choose(const QString &path, const QSize &need)
{
    m_pending = true;
    const PictureDecoder &decoder = m_decoder;
    m_watcher->setFuture(QtConcurrent::run([&decoder, path, need] {
        Decoded d;
        d.path = path;
        // The time and size are read before decoding, so a write during the decode shows up in
        // fileChanged().
        const QFileInfo file(path);
        d.modified = file.lastModified();
        d.bytes = file.size();
        d.picture = decoder.covering(path, need, &d.ownSize);
        return d;
    }));
}

void ChosenPicture::wait()
{
    if (!m_pending)
        return;
    m_watcher->waitForFinished();
    // The watcher's own finished signal can still arrive later; take() then finds m_pending false
    // and returns.
    take();
}

void ChosenPicture::take()
{
    if (!m_pending)
        return;
    m_pending = false;
    Decoded d = m_watcher->result();
    // A failed decode leaves the earlier picture in m_current.
    if (d.picture.isNull()) {
        emit failed(d.path);
        return;
    }
    m_current = std::move(d);
    emit changed();
}

bool ChosenPicture::fileChanged() const
{
    const QFileInfo file(m_current.path);
    return file.lastModified() != m_current.modified || file.size() != m_current.bytes;
}

CalendarRequest ChosenPicture::request(
    CalendarKind kind, std::int32_t year, std::int32_t month, const CalendarLook &look) const
{
    return {m_current.path, m_current.picture, m_current.ownSize, kind, year, month, look};
}

void ChosenPicture::detailForPrint(CalendarRequest &request) const
{
    request.look.today.reset();
    const QSize own = request.ownSize();
    const QSize need = own.width() >= own.height() ? kPrintPixels : kPrintPixels.transposed();
    const QSize have = request.picture.size();
    // A 1600x1200 picture held in full is enough, as the file has no more to give; 1920x1440 of a
    // 4000x3000 picture is below 3508 across and is decoded again.
    if (have.width() >= qMin(need.width(), own.width()) && have.height() >= qMin(need.height(), own.height()))
        return;
    const PictureDecoder &decoder = m_decoder;
    const QString path = m_current.path;
    QSize ownSize;
    const QImage fine = QtConcurrent::run([&decoder, path, need, &ownSize] {
        return decoder.covering(path, need, &ownSize);
    }).result();
    // Another own size means the file was replaced meanwhile, so the request keeps the picture it
    // was made with.
    if (!fine.isNull() && ownSize == own)
        request.picture = fine;
}

} // namespace solnea
