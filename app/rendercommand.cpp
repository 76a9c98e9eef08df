#include "rendercommand.h"

#include "arguments.h"
#include "form2.h"
#include "picturedecoder.h"
#include "previewcommand.h"
#include "previewwindowslot.h"
#include "programstate.h"
#include "screenmetrics.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>
#include <optional>
#include <ostream>
#include <unistd.h>

namespace solnea {

namespace {

int fail(std::ostream &err, const std::string &message)
{
    err << "solnea: " << message << '\n';
    return 2;
}

std::optional<QSize> parseScreen(const std::string &text)
{
    const auto x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    const auto w = parseInt32(std::string_view(text).substr(0, x));
    const auto h = parseInt32(std::string_view(text).substr(x + 1));
    // Above 80 pixels of height the year layout has room; the frame's twips must fit 32 bits.
    if (!w || !h || *w < 100 || *h < 200 || *w > 20000 || *h > 20000)
        return std::nullopt;
    return QSize(*w, *h);
}

struct RenderArguments {
    CalendarKind kind = CalendarKind::Year;
    bool kindGiven = false;
    std::optional<std::int32_t> year;
    std::optional<std::int32_t> month;
    QSize screen{1024, 768};
    std::vector<std::string> files;
};

} // namespace

int runRenderCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    RenderArguments a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &word = args[i];
        const bool takesValue = word == "--layout" || word == "--year" || word == "--month" || word == "--screen";
        if (!takesValue) {
            if (word.size() > 1 && word[0] == '-')
                return fail(err, "不明なオプションです: " + word);
            a.files.push_back(word);
            continue;
        }
        if (i + 1 >= args.size())
            return fail(err, word + " の後に値を指定してください");
        const std::string &value = args[++i];
        if (word == "--layout") {
            if (value != "month" && value != "year")
                return fail(err, "--layout は month か year です: " + value);
            a.kind = value == "month" ? CalendarKind::Month : CalendarKind::Year;
            a.kindGiven = true;
        } else if (word == "--year") {
            a.year = parseInt32(value);
            if (!a.year)
                return fail(err, "年は32ビットの整数で指定してください: " + value);
        } else if (word == "--month") {
            a.month = parseInt32(value);
            if (!a.month || *a.month < 1 || *a.month > 12)
                return fail(err, "月は1から12で指定してください: " + value);
        } else {
            const auto size = parseScreen(value);
            if (!size)
                return fail(err, "--screen は 幅x高さ（例 1024x768、100x200 から 20000x20000）です: " + value);
            a.screen = *size;
        }
    }
    if (!a.kindGiven || !a.year)
        return fail(err, "--layout と --year を指定してください（solnea --help で使い方を表示）");
    if (a.kind == CalendarKind::Month && !a.month)
        return fail(err, "--layout month には --month を指定してください");
    if (a.files.size() != 2)
        return fail(err, "画像ファイルと書き出す PNG ファイルを指定してください");

    // No display is needed: the window is laid out and drawn off screen.
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            // Qt wants a private runtime folder even off screen; without one it warns on every run.
            const QString runtime = QDir::tempPath() + QStringLiteral("/solnea-runtime-%1").arg(getuid());
            QDir().mkpath(runtime);
            QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        }
        static int argc = 1;
        static char name[] = "solnea";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }

    const QString picturePath = QString::fromStdString(a.files[0]);
    const QString outPath = QString::fromStdString(a.files[1]);
    const QtPictureDecoder decoder;
    // The picture is only shown at screen size here, so it need not be decoded any larger.
    QSize ownSize;
    const QImage picture = decoder.covering(picturePath, a.screen, &ownSize);
    if (picture.isNull())
        return fail(err, "画像を読み込めません: " + a.files[0]);

    PreviewWindowSlot preview;
    preview.form2().Image1().setPicture(picture, ownSize);
    const FixedScreen screen(ScreenMetrics::ofPixels(a.screen.width(), a.screen.height()));
    ProgramState state;
    MonthTable table;
    PreviewCommand command(preview, screen, state, table);
    if (!command.prepare(a.kind, *a.year, a.month.value_or(1)))
        return fail(err, "5879610年7月以降のカレンダーは作れません（日数が32ビットの範囲を超えます）");
    const QImage shown = preview.form2().renderInnerArea();
    // Light compression: the default level costs more time than the whole layout and drawing.
    if (!shown.save(outPath, "PNG", 85))
        return fail(err, "書き込めません: " + a.files[1]);
    out << a.files[1] << ": " << shown.width() << "x" << shown.height() << '\n';
    return 0;
}

} // namespace solnea
