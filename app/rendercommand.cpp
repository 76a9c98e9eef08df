// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rendercommand.h"

#include "app/commandwords.h"
#include "app/exitstatus.h"
#include "app/facepartloader.h"
#include "app/layoutarguments.h"
#include "drawing/calendarstyle.h"
#include "drawing/previewpage.h"
#include "events/eventfilelocation.h"
#include "events/eventnotes.h"
#include "platform/atomicfile.h"
#include "platform/facefinder.h"
#include "platform/facepart.h"
#include "platform/filename.h"
#include "platform/picturedecoder.h"
#include "platform/pngencoder.h"
#include "platform/screenmetrics.h"
#include "print/wallpage.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cerrno>
#include <future>
#include <memory>
#include <ostream>

namespace solnea {

namespace {

struct OutputFormat {
    const char *format; // for QImageWriter
    int quality;
};

// The output's name ending says the format; "-" is PNG on standard output.
std::optional<OutputFormat> formatOfOutput(const std::string &name)
{
    // Light compression: the default level costs more time than the whole layout and drawing.
    if (name == "-")
        return OutputFormat {"png", 85};
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return std::nullopt;
    std::string ending = name.substr(dot + 1);
    for (char &c : ending)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ending == "png")
        return OutputFormat {"png", 85};
    if (ending == "jpg" || ending == "jpeg")
        return OutputFormat {"jpeg", 92};
    if (ending == "webp")
        return OutputFormat {"webp", 90};
    return std::nullopt;
}

} // namespace

int runRenderCommand(const CommandWords &words, std::ostream &out, std::ostream &err)
{
    const auto fail = [&err](const std::string &message, int status) {
        err << "solnea: " << message << '\n';
        return status;
    };
    LayoutArguments a = parseLayoutArguments(words, 2);
    if (!a.error.empty())
        return refuseUsage(err, words.command, a.error);
    const std::string &outputName = a.files[1];
    const auto format = formatOfOutput(outputName);
    if (!format)
        return refuseUsage(err, words.command,
            "出力の名前は .png、.jpg、.jpeg、.webp のどれかで終えてください（- なら標準出力に PNG）: "
                + outputName);
    const OffscreenApplication app;
    if (!QImageWriter::supportedImageFormats().contains(format->format))
        return fail(
            std::string("この形式を書き出す Qt のプラグインがありません: ") + format->format, ExitFailure);
    if (std::string problem; !loadImprintLogo(a.look, a.imprintLogo, problem))
        return fail(problem, ExitFailure);

    // The picture is only shown at screen size here, so it need not be decoded any larger.
    const QtPictureDecoder decoder;
    const QString path = decodeFileName(QByteArray::fromStdString(a.files[0]));
    const std::string unreadable = "画像を読み込めません: " + a.files[0];
    QSize ownSize;
    const auto read = [&decoder, &path, &a, &ownSize] { return decoder.covering(path, a.screen, &ownSize); };
    // A photo takes longer to decode than all the rest. The legible look needs only its size to set
    // the window and the layout up, and a JPEG's header tells that size: the decoding goes on meanwhile.
    std::future<QImage> reading = std::async(std::launch::async, read);
    const QSize shownSize
        = a.look.style == CalendarStyle::Legible ? QtPictureDecoder::shownJpegSize(path) : QSize();
    QImage picture;
    if (!shownSize.isValid()) {
        picture = reading.get();
        if (picture.isNull())
            return fail(unreadable, ExitFailure);
    }

    Orientation orientation = Orientation::None;
    // --notes with events: the user's dates read once for the month drawn.
    MonthNotes notes;
    const bool withEvents = a.kind == CalendarKind::Month && a.look.notes.events;
    if (withEvents)
        notes = notesOfMonthWithEvents(a.year, a.month, a.look.notes, eventsFilePath());
    // The wall look lays its page straight onto the image.
    const std::unique_ptr<FacePart> facePart = loadFacePart(err);
    const FaceFinder faces(facePart.get());
    const QImage shown = a.look.style == CalendarStyle::Wall
        ? renderWallPage(a.kind, a.screen, a.look, a.year, a.month, picture, &faces)
        : drawPreviewPicture(
            a.kind, a.year, a.month, a.look, ScreenMetrics::ofPixels(a.screen.width(), a.screen.height()),
            reading.valid() ? shownSize : ownSize,
            [&picture, &reading] {
                if (reading.valid())
                    picture = reading.get();
                return picture;
            },
            &orientation, withEvents ? &notes : nullptr, &faces);
    if (picture.isNull())
        return fail(unreadable, ExitFailure);

    QByteArray bytes;
    if (qstrcmp(format->format, "png") == 0) {
        bytes = encodePng(shown);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format->format);
        writer.setQuality(format->quality);
        writer.write(shown);
    }
    if (bytes.isEmpty())
        return fail("画像に変換できません: " + outputName, ExitFailure);

    if (outputName == "-") {
        errno = 0;
        out.write(bytes.constData(), bytes.size());
        return ExitSuccess; // the caller checks that standard output took it
    }
    AtomicFile file(decodeFileName(QByteArray::fromStdString(outputName)));
    if (!file.write(bytes))
        return fail(file.problem().toStdString(), ExitFailure);
    out << outputName << ": " << shown.width() << "x" << shown.height() << '\n';
    return ExitSuccess;
}

} // namespace solnea
