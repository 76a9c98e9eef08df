// SPDX-License-Identifier: GPL-3.0-or-later
// At a scale factor of 2 (this test runs with QT_SCALE_FACTOR=2) the wallpaper has the screen's
// device pixels: a 1280-wide preview on a 2560-pixel screen gives a 2560-pixel wallpaper, as sharp
// as the picture behind it.
#include "mainwin/wallpaperflow.h"
#include "platform/desktopicons.h"
#include "platform/desktopwallpaper.h"
#include "platform/messagesink.h"
#include "platform/programfolder.h"
#include "platform/screenmetrics.h"
#include "platform/settings.h"
#include "preview/previewcommand.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "tests/support/fixedfolder.h"
#include "tests/support/recordingmessagesink.h"
#include "wallpaper/wallpapercommand.h"
#include "wallpaper/wallpaperfilelocation.h"
#include "wallpaper/wallpapersettings.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace solnea;

namespace {

class AcceptingDesktop final : public DesktopWallpaper
{
public:
    Outcome apply(const QString &, WallpaperFit) override { return {true, QStringLiteral("Test")}; }
};

// Columns one device pixel wide, black and white in turn: any stretching blurs them to grey.
QImage deviceStripes(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return img;
}

// One monitor of 1280 x 720 at scale 2: 2560 x 1440 device pixels.
class ScaledScreen final : public ScreenSource
{
public:
    ScreenMetrics metrics() const override { return ScreenMetrics::ofPixels(1280, 720); }
    std::vector<ScreenArea> areas() const override
    {
        return {{QStringLiteral("eDP-1"), QRect(0, 0, 2560, 1440), QRect(0, 0, 2560, 1440), 2, true}};
    }
};

} // namespace

class TstWallpaperScale : public QObject
{
    Q_OBJECT

private slots:
    void wallpaperHasDevicePixels_data()
    {
        QTest::addColumn<bool>("year");
        QTest::newRow("year") << true;
        QTest::newRow("month") << false;
    }

    void wallpaperHasDevicePixels()
    {
        QFETCH(bool, year);
        QTemporaryDir dir;
        FixedFolder folder(dir.path());
        WallpaperFileLocation location(folder, dir.filePath("data"));
        Settings settingsFile(dir.filePath("config/settings"));
        AcceptingDesktop desktop;
        WallpaperSettings settings(settingsFile, desktop);
        RecordingMessageSink messages;
        WallpaperCommand command(location, settings, messages);
        ScaledScreen screen;
        command.drawForScreen(screen, &settingsFile, [] { return ScreenCorner::None; });
        PreviewWindowSlot preview;
        WallpaperFlow flow(command, preview);

        PreviewWindow &form = preview.window();
        QCOMPARE(form.devicePixelRatioF(), 2.0);
        MonthTable table;
        QVERIFY(PreviewCommand(preview, screen, table)
                    .prepare({QString(), deviceStripes(QSize(2560, 1440)), QSize(),
                        year ? CalendarKind::Year : CalendarKind::Month, 2026, 5, {}}));
        QVERIFY(flow.set(form));
        QVERIFY(messages.messages.isEmpty());

        const QImage wallpaper(dir.filePath("temp.bmp"));
        QCOMPARE(wallpaper.size(), QSize(2560, 1440));
        // The stripes survive, one pixel each, at the top left where no calendar text is.
        const int y = 4;
        int sharp = 0;
        for (int x = 0; x < 200; x += 2)
            sharp += qGray(wallpaper.pixel(x, y)) < 64 && qGray(wallpaper.pixel(x + 1, y)) > 192;
        QCOMPARE(sharp, 100);
    }
};

QTEST_MAIN(TstWallpaperScale)
#include "tst_wallpaperscale.moc"
