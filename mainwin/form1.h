/*
 * Declares the main window as a QWidget whose handlers and control pointers are public, so that
 * other code can call a handler directly or reach a control by its name. Its collaborators arrive
 * together in Form1Services, and the window keeps its own copy of that bundle; as the bundle holds
 * references, the objects behind it must outlive the window. Year, month, thumbnail maximum and
 * picture path are private state read through const accessors, while the month table is handed out
 * for changing.
 */
#pragma once

#include "monthtable.h"

#include <QWidget>

#include <cstdint>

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
class FileListTrigger;
class FolderList;
class Form2;
class MessageSink;
class PictureDecoder;
class PreviewWindowSlot;
class PrinterFactory;
class ProgramFolder;
class ScreenSource;
class ThumbnailPanel;
class VolumeSource;
struct ProgramState;

// With references for members, the struct has to be filled completely when it is created and
// cannot be assigned to afterwards. The const members can be read but not changed through it;
// printers, messages, preview and state can be changed.
struct Form1Services {
    const Clock &clock;
    const ProgramFolder &programFolder;
    const PictureDecoder &decoder;
    const VolumeSource &volumes;
    const ScreenSource &screen;
    PrinterFactory &printers;
    MessageSink &messages;
    PreviewWindowSlot &preview;
    ProgramState &state;
};

// The main window: picture browser, year and month, layout, and the three commands.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // Image1_Click defaults to Program, so a call made for a real press has to pass User
    // explicitly.
    enum class ClickOrigin { User, Program };

    explicit Form1(const Form1Services &services, QWidget *parent = nullptr);
    ~Form1() override;

    // Before the window first appears.
    void Form1_Load();
    void centreOnScreen();

    void cmbnen_Change();
    void cmbnen_Click();
    void cmbtuki_Change();
    void cmbtuki_Click();
    void Option1_Click();
    void Option2_Click();
    void cmdcan_Click();
    void cmdpre_Click();
    void cmdprint_Click();
    void Drive1_Change();
    void Dir1_Change();
    void File1_PathChange();
    void VScroll1_Change();
    void Image1_Click(std::int16_t index, ClickOrigin origin = ClickOrigin::Program);
    void rebuildThumbnails();

    std::int32_t nen() const { return m_nen; }
    std::int32_t tuki() const { return m_tuki; }
    std::int32_t thumbMax() const { return m_thumbMax; }
    const QString &picPath() const { return m_picPath; }
    // Gives out the member itself, not a copy: what the caller changes is this window's table, and
    // the reference ends with the window.
    MonthTable &monthTable() { return m_monthTable; }

    // The controls, by their names.
    DriveList *Drive1 = nullptr;
    FolderList *Dir1 = nullptr;
    FileListTrigger *File1 = nullptr;
    QPushButton *cmdprint = nullptr;
    QPushButton *cmdcan = nullptr;
    QComboBox *cmbnen = nullptr;
    QComboBox *cmbtuki = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *cmdpre = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QFrame *pic2 = nullptr;
    ThumbnailPanel *pic1 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QGroupBox *Frame1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void takeNumber(QComboBox *box, std::int32_t &value, bool onlyWhenDifferent);
    // The chosen picture, or null after telling the user there is none.
    Form2 *formWithPicture();
    bool calendarCanBeBuilt(bool year);

    Form1Services m_services;
    std::int32_t m_nen = 0;
    std::int32_t m_tuki = 0;
    std::int32_t m_curYear = 0;
    std::int32_t m_curMonth = 0;
    std::int32_t m_thumbMax = 0;
    QString m_picPath;
    MonthTable m_monthTable;
};

} // namespace solnea
