#include "rendercommand.h"

#include "layoutarguments.h"
#include "picturedecoder.h"
#include "previewcommand.h"
#include "previewwindow.h"
#include "previewwindowslot.h"
#include "programstate.h"
#include "screenmetrics.h"

#include <QImage>

#include <ostream>

namespace solnea {

int runRenderCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const LayoutArguments a = parseLayoutArguments(args, LayoutOption::Screen, 2);
    if (!a.error.empty()) {
        err << "solnea: " << a.error << '\n';
        return 2;
    }
    const OffscreenApplication app;

    // The picture is only shown at screen size here, so it need not be decoded any larger.
    const QtPictureDecoder decoder;
    QSize ownSize;
    const QImage picture = decoder.covering(QString::fromStdString(a.files[0]), a.screen, &ownSize);
    if (picture.isNull()) {
        err << "solnea: 画像を読み込めません: " << a.files[0] << '\n';
        return 2;
    }

    PreviewWindowSlot preview;
    preview.window().pictureHolder().setPicture(picture, ownSize);
    const FixedScreen screen(ScreenMetrics::ofPixels(a.screen.width(), a.screen.height()));
    ProgramState state;
    MonthTable table;
    PreviewCommand(preview, screen, state, table).prepare(a.kind, a.year, a.month);
    const QImage shown = preview.window().renderInnerArea();
    // Light compression: the default level costs more time than the whole layout and drawing.
    if (!shown.save(QString::fromStdString(a.files[1]), "PNG", 85)) {
        err << "solnea: 書き込めません: " << a.files[1] << '\n';
        return 2;
    }
    out << a.files[1] << ": " << shown.width() << "x" << shown.height() << '\n';
    return 0;
}

} // namespace solnea
