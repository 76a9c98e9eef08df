// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lookmemory.h"
#include "monthtable.h"
#include "windowmemory.h"

#include <QDateTime>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

template<typename T> class QFutureWatcher;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace solnea {

class Clock;
class DriveList;
class LookPanel;
class SaveDialog;
class TwelveMonthWindow;
class FileListTrigger;
class FolderList;
class PreviewWindow;
class MessageSink;
class PictureDecoder;
class PictureHolder;
class PreviewWindowSlot;
class PrinterFactory;
class ProgramFolder;
class ScreenSource;
class MemoryRelease;
class ThumbnailCache;
class ThumbnailLoader;
class ThumbnailMaker;
class Settings;
class ThumbnailPanel;
class VolumeSource;
struct ProgramState;

struct MainWindowServices {
    const Clock &clock;
    const ProgramFolder &programFolder;
    const PictureDecoder &decoder;
    const VolumeSource &volumes;
    const ScreenSource &screen;
    PrinterFactory &printers;
    MessageSink &messages;
    PreviewWindowSlot &preview;
    ProgramState &state;
    ThumbnailCache &thumbnailCache;
    MemoryRelease &memory;
    Settings *settings = nullptr; // keeps the folder and layout between runs; none: nothing kept
    SaveDialog *saveDialog = nullptr; // where PDFに保存 asks for the file; none: no PDFs
};

// The main window: picture browser, year and month, layout, and the three commands.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    enum class ClickOrigin { User, Program };

    explicit MainWindow(const MainWindowServices &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Before the window first appears.
    void loadStartState();
    void centreOnScreen();
    // The picture's folder listed and the picture chosen, as if clicked (for "solnea PICTURE").
    // False, after telling the user, when it is not among the folder's pictures.
    bool openPicture(const QString &path);

    void onYearEdited();
    void onYearPicked();
    void onMonthEdited();
    void onMonthPicked();
    void chooseYearLayout();
    void chooseMonthLayout();
    void onCloseClicked();
    void onPreviewClicked();
    void onPrintClicked();
    void onDriveChosen();
    void onFolderChanged();
    void onFileListPathChanged();
    void onThumbnailsScrolled();
    void chooseThumbnail(int index, ClickOrigin origin = ClickOrigin::Program);
    // Starts reading the folder's thumbnails in the background; the grid fills as they arrive.
    void rebuildThumbnails();
    bool thumbnailsLoading() const;
    // The chosen picture is being decoded; waitForChosenPicture() takes it in at once.
    bool chosenPictureLoading() const { return m_chosenPending; }
    void waitForChosenPicture();
    void onSavePdfClicked();
    // The twelve-month calendar's window, made on first use.
    TwelveMonthWindow &twelveMonthWindow();

    std::int32_t year() const { return m_year; }
    std::int32_t month() const { return m_month; }
    std::int32_t lastThumbnail() const { return m_lastThumbnail; }
    const QString &chosenPath() const { return m_chosenPath; }
    MonthTable &monthTable() { return m_monthTable; }

    // The controls, by their names.
    DriveList *driveList = nullptr;
    FolderList *folderList = nullptr;
    FileListTrigger *fileList = nullptr;
    QPushButton *printButton = nullptr;
    QPushButton *closeButton = nullptr;
    QComboBox *yearBox = nullptr;
    QComboBox *monthBox = nullptr;
    QLabel *yearLabel = nullptr;
    QLabel *monthLabel = nullptr;
    QPushButton *previewButton = nullptr;
    QLabel *stepOneLabel = nullptr;
    QLabel *stepTwoLabel = nullptr;
    QFrame *pictureArea = nullptr;
    ThumbnailPanel *thumbnailPanel = nullptr;
    QScrollBar *thumbnailScrollBar = nullptr;
    QLabel *thumbnailProgress = nullptr; // "読み込み中 n / m" under the grid while thumbnails are read
    QRadioButton *yearLayoutOption = nullptr;
    QRadioButton *monthLayoutOption = nullptr;
    QGroupBox *optionsGroup = nullptr;
    LookPanel *lookPanel = nullptr;

signals:
    void pictureChosen(const QString &path); // by a click of the user on a thumbnail

signals:
    void thumbnailsFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void takeNumber(QComboBox *box, std::int32_t &value, bool onlyWhenDifferent);
    // The chosen picture, or null after telling the user there is none.
    PreviewWindow *formWithPicture();
    bool calendarCanBeBuilt(bool year);
    QString startFolder() const;
    void tellSettingsProblem(const QString &problem);

    // The chosen picture decoded off this thread, with what identifies the file's version.
    struct ChosenPicture {
        QString path;
        QImage picture;
        QSize ownSize;
        QDateTime modified;
        qint64 bytes = -1;
    };
    void applyThumbnailLayout();
    void takeThumbnails();
    void finishThumbnails();
    void preferVisibleThumbnails();
    std::pair<int, int> visibleCells() const;
    void dropFarThumbnails();
    void refillVisibleThumbnails();
    void showProgress();
    int cellOfFile(const QString &path) const;
    void markChosen(int index);
    // The months each picture has in the open twelve-month window, on its thumbnail.
    void showMonthBadges();
    void loadChosenPicture(const QString &path, int index, ClickOrigin origin = ClickOrigin::Program);
    void takeChosenPicture();
    // After a preview: the picture chosen before, decoded again only if its file changed.
    void restoreChosenPicture();
    // The holder for printing, at the sheet's resolution where the picture has it.
    void printResolutionPicture(PictureHolder &holder);
    QSize screenPixels() const;

    MainWindowServices m_services;
    std::int32_t m_year = 0;
    std::int32_t m_month = 0;
    std::int32_t m_todayYear = 0;
    std::int32_t m_todayMonth = 0;
    std::int32_t m_lastThumbnail = 0;
    QString m_chosenPath;
    ChosenPicture m_chosen;
    bool m_chosenPending = false;
    int m_pendingIndex = -1;
    ClickOrigin m_pendingOrigin = ClickOrigin::Program;
    QFutureWatcher<ChosenPicture> *m_chosenWatcher = nullptr;
    std::vector<int> m_cellFiles; // for each grid cell, its file's index in the listing
    std::vector<bool> m_fileRead; // by listing index: its thumbnail was made (and may be dropped since)
    std::vector<int> m_refillFiles; // listing indices of the files a refill reads again
    bool m_refilling = false;
    std::unique_ptr<ThumbnailMaker> m_thumbnailMaker;
    std::unique_ptr<ThumbnailLoader> m_thumbnailLoader; // after the maker: it ends first
    MonthTable m_monthTable;
    WindowMemory m_memory;
    LookMemory m_lookMemory;
    TwelveMonthWindow *m_twelveMonthWindow = nullptr;
    bool m_printing = false; // a press of 印刷 is waiting for the print server
};

} // namespace solnea
