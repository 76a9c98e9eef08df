// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/caldavsubscription.h"
#include "mainwin/lookmemory.h"
#include "mainwin/windowmemory.h"
#include "platform/httpclient.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QComboBox;

namespace solnea {

class ChosenPicture;
class Clock;
class EarlyThumbnails;
class MemoryRelease;
class MessageSink;
class PictureDecoder;
class PictureListModel;
class PreviewWindow;
class PreviewWindowSlot;
class PrintChoice;
class PrinterFactory;
class ProgramFolder;
class SaveDialog;
class ScreenSource;
class Settings;
class ThumbnailCache;
class ThumbnailGrid;
class TwelveMonthWindow;
class UnsavedQuestion;
class SubscriptionUpdates;
class VolumeSource;
class FaceFinder;
class WallpaperCommand;
struct CalendarRequest;
struct MainWindowControls;

struct MainWindowServices {
    const Clock &clock;
    const ProgramFolder &programFolder;
    const PictureDecoder &decoder;
    const VolumeSource &volumes;
    const ScreenSource &screen;
    PrinterFactory &printers;
    MessageSink &messages;
    PreviewWindowSlot &preview;
    ThumbnailCache &thumbnailCache;
    MemoryRelease &memory;
    Settings *settings = nullptr; // keeps the folder and layout between runs; none: nothing kept
    SaveDialog *saveDialog = nullptr; // where PDFに保存 asks for the file; none: no PDFs
    WallpaperCommand *wallpaper = nullptr; // what 壁紙に設定 in the preview runs; none: nothing
    EarlyThumbnails *early = nullptr; // the first folder's thumbnails, begun before the window
    UnsavedQuestion *unsavedQuestion = nullptr; // before unsaved changes go; none: a message box
    PrintChoice *printChoice = nullptr; // before a twelve-month print; none: Qt's print dialog
    // Where the subscriptions older than a day are fetched from at the start; none: not fetched.
    const HttpClientMaker *http = nullptr;
    // The CalDAV client and the keyring for the CalDAV ones; none: those are not fetched.
    const CalDavServices *caldav = nullptr;
    const FaceFinder *faces = nullptr; // the faces crops keep; none: the photos' detail alone
};

// The main window: picture browser, year and month, layout, and the commands. Its controls are
// found by their names (objectName) where a test or an accessibility tool needs them.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    enum class ClickOrigin { User, Program };

    explicit MainWindow(const MainWindowServices &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Before the window first appears.
    void loadStartState();
    // The window's frame, decorations included, in the middle of the screen's free area.
    void centreOnScreen();
    // The picture's folder listed and the picture chosen, as if clicked (for "solnea PICTURE");
    // a twelve-month calendar's document opens in its window. False, after telling the user, when
    // it names no picture in a folder that can be listed; one missing from the listing is told
    // once the folder is listed.
    bool openPicture(const QString &path);

    void chooseYearLayout();
    void chooseMonthLayout();
    void onPreviewClicked();
    void onPrintClicked();
    void onSavePdfClicked();
    void onDriveChosen();
    void chooseThumbnail(int row, ClickOrigin origin = ClickOrigin::Program);
    // Lists the folder and reads its thumbnails in the background; the grid fills as they arrive.
    void rebuildThumbnails();
    bool thumbnailsLoading() const;
    // The chosen picture is being decoded; waitForChosenPicture() takes it in at once.
    bool chosenPictureLoading() const;
    void waitForChosenPicture();
    // The twelve-month calendar's window, made on first use.
    TwelveMonthWindow &twelveMonthWindow();
    const PictureListModel &pictures() const;

    std::int32_t year() const { return m_year; }
    std::int32_t month() const { return m_month; }
    std::int32_t lastThumbnail() const;
    QString chosenPath() const;
    QString folder() const;

signals:
    void pictureChosen(const QString &path); // by a click of the user on a thumbnail

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void connectControls();
    bool openCalendar(const QString &path);
    void takeNumber(QComboBox *box, std::int32_t &value, bool onlyWhenDifferent);
    // The calendar the controls ask for over the chosen picture; none after telling the user why.
    std::optional<CalendarRequest> shownRequest();
    bool calendarCanBeBuilt(bool year);
    QString startFolder() const;
    void tellSettingsProblem(const QString &problem);
    void takeListing();
    void takeChosenPicture();
    // After a preview: the picture chosen before, decoded again only if its file changed.
    void restoreChosenPicture();
    QSize screenPixels() const;
    void showMonthBadges();
    void showStatus(const QString &text);
    void fitStatus();
    void takeSubscriptionUpdates(bool newDates, const QStringList &problems);
    // The grid's cells for its width, read again when they change.
    void sizeCells();
    void restoreGeometry();

    MainWindowServices m_services;
    SubscriptionUpdates *m_updates = nullptr;
    std::unique_ptr<MainWindowControls> m_ui;
    ChosenPicture *m_chosen = nullptr;
    ThumbnailGrid *m_grid = nullptr;
    std::int32_t m_year = 0;
    std::int32_t m_month = 0;
    ClickOrigin m_pendingOrigin = ClickOrigin::Program;
    QString m_opening; // the picture to choose once its folder is listed
    WindowMemory m_memory;
    LookMemory m_lookMemory;
    TwelveMonthWindow *m_twelveMonthWindow = nullptr;
    bool m_centring = false; // the first placement waits for the window manager's frame
    bool m_placed = false; // back where it was left: not centred
    QString m_chosenText; // the chosen file named, the status line's text while it has no other
    QString m_statusText; // what the status line says, before it is cut to its width
    bool m_printing = false; // a press of 印刷 is waiting for the print server
};

} // namespace solnea
