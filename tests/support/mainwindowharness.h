// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwin/chosenpicture.h"
#include "mainwin/mainwindow.h"
#include "mainwin/picturelistmodel.h"
#include "platform/clock.h"
#include "platform/memoryrelease.h"
#include "platform/messagesink.h"
#include "platform/picturedecoder.h"
#include "platform/primaryscreen.h"
#include "platform/programfolder.h"
#include "platform/qtprinter.h"
#include "platform/savedialog.h"
#include "platform/screenmetrics.h"
#include "platform/volumes.h"
#include "preview/previewwindowslot.h"
#include "tests/support/countingmemoryrelease.h"
#include "tests/support/fixedclock.h"
#include "tests/support/fixedfolder.h"
#include "tests/support/fixedvolumes.h"
#include "tests/support/memorythumbnailcache.h"
#include "tests/support/recordingmessagesink.h"
#include "tests/support/scriptedprintchoice.h"
#include "tests/support/scriptedsavedialog.h"
#include "tests/support/scriptedunsavedquestion.h"

#include <QDate>
#include <QListView>
#include <QScrollBar>
#include <QSize>
#include <QWidget>

namespace solnea::testing {

struct HarnessOptions {
    QDate today = QDate(2026, 5, 10);
    QSize screen = QSize(1024, 768);
    bool primaryScreen = false; // the real screen instead of a fixed one
    PrinterFactory *printers = nullptr; // the system's printers when null
    Settings *settings = nullptr; // nothing remembered, start in the program folder, when null
    bool settle = true; // wait for the start's thumbnails
    ThumbnailCache *thumbnailCache = nullptr; // one in memory when null
    MemoryRelease *memory = nullptr; // one that only counts when null
    const PictureDecoder *decoder = nullptr; // Qt's own when null
    WallpaperCommand *wallpaper = nullptr; // 壁紙に設定 does nothing when null
    EarlyThumbnails *early = nullptr; // thumbnails begun before the window, as the program does
    PrintChoice *printChoice = nullptr; // the scripted one when null
    const HttpClientMaker *http = nullptr; // subscriptions are not fetched at the start when null
};

// A window's control by its name; the test fails (null) when there is none of that type.
template<class W = QWidget> W *control(const QWidget &window, const char *name)
{
    return window.findChild<W *>(QLatin1String(name));
}

// The main window's grid, and whether its row is the chosen picture.
inline QListView *grid(const MainWindow &window)
{
    return control<QListView>(window, "thumbnails");
}
// The scroll bar beside it.
inline QScrollBar *gridScrollBar(const MainWindow &window)
{
    return control<QScrollBar>(window, "thumbnailScrollBar");
}
// The picture the window chose, which makes its calendar requests.
inline const ChosenPicture &chosenPicture(const MainWindow &window)
{
    return *window.findChild<const ChosenPicture *>();
}

inline bool isChosen(const MainWindow &window, int row)
{
    return window.pictures().index(row).data(PictureListModel::ChosenRole).toBool();
}

// A main window with every service it needs, over a program folder, loaded as at start-up.
// The drive list offers the root and a volume that is not there.
class MainWindowHarness
{
public:
    explicit MainWindowHarness(const QString &folder, const HarnessOptions &options = {});
    // Waits until the thumbnails and the chosen picture are read.
    void settle();
    template<class W = QWidget> W *control(const char *name) const { return testing::control<W>(form, name); }
    const PictureListModel &pictures() const { return form.pictures(); }
    // The thumbnail of the grid's row, null while not in memory.
    QImage thumbnail(int row) const { return form.pictures().thumbnail(row); }

    FixedClock clock;
    FixedFolder programFolder;
    QtPictureDecoder decoder;
    FixedVolumes volumes;
    FixedScreen fixedScreen;
    PrimaryScreen primaryScreen;
    SystemPrinters systemPrinters;
    RecordingMessageSink messages;
    ScriptedSaveDialog saveDialog; // cancels until given answers
    ScriptedUnsavedQuestion unsavedQuestion; // キャンセル until given answers
    ScriptedPrintChoice printChoice; // cancels until given answers
    PreviewWindowSlot preview;
    MemoryThumbnailCache thumbnailCache;
    CountingMemoryRelease memory;
    MainWindow form;
};

} // namespace solnea::testing
