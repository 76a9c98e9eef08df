// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/bmpwriter.h"

#include "platform/atomicfile.h"

#include <QIODevice>
#include <QImage>
#include <QImageWriter>

namespace solnea {

namespace {

// Qt's BMP writer turns a row at a time into the file's 24 bits: through this device each row
// goes straight into the atomic file, and no whole file is ever held in memory.
class AtomicFileDevice final : public QIODevice
{
public:
    explicit AtomicFileDevice(AtomicFile &file)
        : m_file(file)
    { }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        return m_file.append(data, qsizetype(size)) ? size : -1;
    }

private:
    AtomicFile &m_file;
};

} // namespace

bool writeBmp(AtomicFile &file, const QImage &picture)
{
    if (picture.isNull() || !file.open())
        return false;
    AtomicFileDevice device(file);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, "BMP");
    return writer.write(picture) && file.commit();
}

} // namespace solnea
