// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

template<typename T> class QFutureWatcher;

namespace solnea {

class PictureDecoder;
struct CalendarRequest;

// The picture the user chose, which the main window, the preview and the twelve-month window
// observe. Decoded off the window's thread, as large as the screen needs; printing asks for more
// detail when it runs.
class ChosenPicture : public QObject
{
    Q_OBJECT

public:
    ChosenPicture(const PictureDecoder &decoder, QObject *parent = nullptr);
    ~ChosenPicture() override;

    // Starts decoding path to cover need (device pixels); changed() or failed() follows.
    void choose(const QString &path, const QSize &need);
    bool loading() const { return m_pending; }
    // A decode in progress ends now, its signal sent.
    void wait();

    // The last picture decoded; empty before any.
    const QString &path() const { return m_current.path; }
    const QImage &picture() const { return m_current.picture; }
    QSize ownSize() const { return m_current.ownSize; }
    bool isEmpty() const { return m_current.picture.isNull(); }
    // The file is no longer the one decoded (written or replaced since).
    bool fileChanged() const;
    // The calendar over this picture, as a value the preview, the print and the wallpaper take.
    CalendarRequest request(
        CalendarKind kind, std::int32_t year, std::int32_t month, const CalendarLook &look) const;
    // The request made ready for paper: its picture at an A4 sheet's print detail where the file
    // has it (decoded again when the one it holds is smaller), and no today: the window's today is
    // for the screen, a calendar on the wall hangs all year.
    void detailForPrint(CalendarRequest &request) const;

signals:
    void changed();
    void failed(const QString &path);

private:
    struct Decoded {
        QString path;
        QImage picture;
        QSize ownSize;
        QDateTime modified;
        qint64 bytes = -1;
    };
    void take();

    const PictureDecoder &m_decoder;
    QFutureWatcher<Decoded> *m_watcher;
    Decoded m_current;
    bool m_pending = false;
};

} // namespace solnea
