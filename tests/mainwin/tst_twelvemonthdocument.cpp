// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/lookpanel.h"
#include "mainwin/monthbutton.h"
#include "mainwin/twelvemonthwindow.h"
#include "mainwin/unsavedquestion.h"
#include "mainwin/wallpagepreview.h"
#include "platform/settings.h"
#include "print/calendardocument.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/picturefolder.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

using namespace solnea;
using testing::MainWindowHarness;

namespace {

enum class Edit { Picture, Crop, Sheet, Clear, CoverTitle };

QString fileOf(const TwelveMonthWindow &w, int page)
{
    return QFileInfo(w.assignment().pictureOf(page)).fileName();
}

// The name of the page's picture in the saved calendar.
QString savedFileOf(const QString &document, int page)
{
    QString problem;
    const auto doc = CalendarDocument::read(document, &problem);
    return doc ? QFileInfo(doc->pictures[static_cast<std::size_t>(page)]).fileName() : problem;
}

} // namespace

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(solnea::UnsavedAnswer)

// The twelve-month window as a document: its name and unsaved mark, the question before work
// is lost, undo and redo, opening it by name, and picks past the twelfth month.
class TstTwelveMonthDocument : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // A window with January's picture given and saved under name.
    static void saveFirst(MainWindowHarness &h, const QString &file)
    {
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.show();
        w.assignPicture(QDir(h.form.folder()).filePath("a.jpg"));
        h.saveDialog.answers << file;
        QVERIFY(w.saveDocument());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        testing::writePictures(m_dir.path(), {"a.jpg", "b.jpg", "c.jpg"}, 64, 48);
    }

    // The title names the file and marks changes not saved; saving clears the mark and says so;
    // a second 保存 writes to the same file without asking.
    void titleNamesTheFileAndMarksChanges()
    {
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.show();
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("無題[*]")));
        QVERIFY(!w.isWindowModified());
        w.assignPicture(path("a.jpg"));
        QVERIFY(w.isWindowModified());
        const QString file = path("title.solnea-calendar");
        h.saveDialog.answers << file;
        w.saveButton->click();
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("title.solnea-calendar[*]")));
        QVERIFY(!w.isWindowModified());
        QVERIFY(w.statusText().contains(QStringLiteral("title.solnea-calendar に保存しました")));
        w.assignPicture(path("b.jpg"));
        QVERIFY(w.isWindowModified());
        w.saveButton->click(); // no answer left: a question would get none
        QCOMPARE(h.saveDialog.suggested.size(), 1);
        QVERIFY(!w.isWindowModified());
        QCOMPARE(savedFileOf(file, 1), QStringLiteral("b.jpg"));
        // Undone back to the saved state, the mark goes; 名前を付けて保存 always asks.
        w.undo();
        QVERIFY(w.isWindowModified());
        w.redo();
        QVERIFY(!w.isWindowModified());
        h.saveDialog.answers << path("other.solnea-calendar");
        w.findChild<QAction *>("saveAsAction")->trigger();
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("other.solnea-calendar")));
    }

    // Every kind of change is one step back and forth, by the keys, and leaves the rest alone.
    void undoAndRedo_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("picture") << Edit::Picture;
        QTest::newRow("crop") << Edit::Crop;
        QTest::newRow("sheet") << Edit::Sheet;
        QTest::newRow("month cleared") << Edit::Clear;
        QTest::newRow("cover title") << Edit::CoverTitle;
    }
    void undoAndRedo()
    {
        QFETCH(Edit, edit);
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.assignPicture(path("a.jpg"));
        w.assignPicture(path("b.jpg"));
        w.monthButtons[1]->click();
        const auto state = [&w] {
            return QStringList {fileOf(w, 0), fileOf(w, 1),
                QString::number(w.cropOf(1).value_or(QPointF(-1, -1)).x()), w.paperBox->currentText(),
                w.titleEdit->text()};
        };
        const QStringList before = state();
        switch (edit) {
        case Edit::Picture:
            w.assignPicture(path("c.jpg"));
            break;
        case Edit::Crop:
            emit w.pagePreview->cropMoved(QPointF(0.2, 0.5));
            emit w.pagePreview->cropMoved(QPointF(0.1, 0.5)); // one drag: one step
            break;
        case Edit::Sheet:
            w.paperBox->setCurrentIndex(w.paperBox->findText(QStringLiteral("B4")));
            break;
        case Edit::Clear:
            w.monthButtons[1]->findChild<QAction *>("clearMonthAction1")->trigger();
            break;
        case Edit::CoverTitle:
            w.titleEdit->setText(QStringLiteral("家族のカレンダー"));
            break;
        }
        const QStringList after = state();
        QVERIFY(after != before);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(state(), before);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(state(), after);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fileOf(w, 1), QString()); // b.jpg's pick, the step before
        QCOMPARE(fileOf(w, 0), QStringLiteral("a.jpg"));
    }

    // Closing the window with changes asks; キャンセル keeps it open as it was, 破棄 goes back
    // to the saved calendar, 保存 writes it first.
    void closingWithChangesAsks_data()
    {
        QTest::addColumn<UnsavedAnswer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("shownAfter"); // February's picture in the window afterwards
        QTest::addColumn<QString>("saved"); // and in the file
        QTest::newRow("キャンセル") << UnsavedAnswer::Cancel << false << "b.jpg"
                                    << "";
        QTest::newRow("破棄") << UnsavedAnswer::Discard << true << ""
                              << "";
        QTest::newRow("保存") << UnsavedAnswer::Save << true << "b.jpg"
                              << "b.jpg";
    }
    void closingWithChangesAsks()
    {
        QFETCH(UnsavedAnswer, answer);
        QFETCH(bool, closed);
        QFETCH(QString, shownAfter);
        QFETCH(QString, saved);
        MainWindowHarness h(m_dir.path());
        const QString file = path("close.solnea-calendar");
        saveFirst(h, file);
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.close(); // nothing to lose: no question
        QVERIFY(h.unsavedQuestion.asked.isEmpty());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.assignPicture(path("b.jpg"));
        h.unsavedQuestion.answers << answer;
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(h.unsavedQuestion.asked, QStringList {QStringLiteral("close.solnea-calendar")});
        QCOMPARE(w.isVisible(), !closed);
        QCOMPARE(fileOf(w, 1), shownAfter);
        QCOMPARE(fileOf(w, 0), QStringLiteral("a.jpg"));
        QCOMPARE(savedFileOf(file, 1), saved);
    }

    // Quitting the program, from the main window or by Ctrl+Q in the twelve-month window, asks
    // too; キャンセル keeps both windows, an unanswered 保存 dialog as well.
    void quittingWithChangesAsks_data()
    {
        QTest::addColumn<bool>("fromTwelveMonths");
        QTest::addColumn<QList<UnsavedAnswer>>("answers");
        QTest::addColumn<QStringList>("files"); // the save dialog's answers
        QTest::addColumn<bool>("quit");
        QTest::newRow("閉じる, キャンセル")
            << false << QList {UnsavedAnswer::Cancel} << QStringList() << false;
        QTest::newRow("閉じる, 保存 cancelled")
            << false << QList {UnsavedAnswer::Save} << QStringList() << false;
        QTest::newRow("閉じる, 保存") << false << QList {UnsavedAnswer::Save}
                                      << QStringList {m_dir.filePath("quit.solnea-calendar")} << true;
        QTest::newRow("Ctrl+Q, 破棄") << true << QList {UnsavedAnswer::Discard} << QStringList() << true;
    }
    void quittingWithChangesAsks()
    {
        QFETCH(bool, fromTwelveMonths);
        QFETCH(QList<UnsavedAnswer>, answers);
        QFETCH(QStringList, files);
        QFETCH(bool, quit);
        QFile::remove(path("quit.solnea-calendar"));
        MainWindowHarness h(m_dir.path());
        h.form.show();
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.show();
        w.assignPicture(path("c.jpg"));
        h.unsavedQuestion.answers = answers;
        h.saveDialog.answers = files;
        if (fromTwelveMonths) {
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        } else {
            h.control<QPushButton>("closeButton")->click();
        }
        QCOMPARE(h.unsavedQuestion.asked.size(), 1);
        QCOMPARE(h.form.isVisible(), !quit);
        QCOMPARE(w.isWindowModified(), !quit); // let go when quitting: not asked again
        if (!files.isEmpty())
            QCOMPARE(savedFileOf(files[0], 0), QStringLiteral("c.jpg"));
    }

    // A calendar's file given to the program, as the command line and a file manager give it,
    // opens in the twelve-month window; 新規 asks first and starts an empty one.
    void calendarFileOpensInItsWindow()
    {
        const QString file = path("given.solnea-calendar");
        {
            MainWindowHarness h(m_dir.path());
            saveFirst(h, file);
        }
        MainWindowHarness h(m_dir.path());
        h.form.show();
        QVERIFY(h.form.openPicture(file));
        QVERIFY(h.messages.messages.isEmpty());
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        QVERIFY(w.isVisible());
        QCOMPARE(fileOf(w, 0), QStringLiteral("a.jpg"));
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("given.solnea-calendar")));

        w.assignPicture(path("b.jpg"));
        w.findChild<QAction *>("newAction")->trigger(); // キャンセル
        QCOMPARE(fileOf(w, 1), QStringLiteral("b.jpg"));
        h.unsavedQuestion.answers << UnsavedAnswer::Discard;
        w.findChild<QAction *>("newAction")->trigger();
        QCOMPARE(h.unsavedQuestion.asked.size(), 2);
        QCOMPARE(fileOf(w, 0), QString());
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("無題")));
        QVERIFY(!w.isWindowModified());
    }

    // Each failure says what failed, why and what to do next; only a picture that cannot be
    // shown keeps the program's one message as its first line.
    void failuresSayWhyAndWhatNext_data()
    {
        QTest::addColumn<QString>("given"); // to the program, or * for a picture broken in the grid
        QTest::addColumn<QByteArray>("bytes"); // its content; null: no such file
        QTest::addColumn<QString>("text"); // the message starts so
        QTest::addColumn<QString>("reason"); // its second part says so
        QTest::newRow("missing picture") << "gone.jpg" << QByteArray() << "画像が見つかりません。"
                                         << "移動したか、削除された";
        QTest::newRow("missing file") << "gone.txt" << QByteArray() << "画像が見つかりません。"
                                      << "名前と場所を確かめて";
        QTest::newRow("missing folder") << "gone/a.jpg" << QByteArray() << "画像が見つかりません。"
                                        << "そのフォルダーがありません";
        QTest::newRow("not a picture") << "notes.txt" << QByteArray("notes") << "表示不可能なピクチャです。"
                                       << "画像のファイルではありません";
        QTest::newRow("picture broken since its thumbnail")
            << "*" << QByteArray(4096, 'x') << "表示不可能なピクチャです。"
            << "壊れているか";
        QTest::newRow("broken calendar")
            << "bad.solnea-calendar" << QByteArray("{\"format\":") << "ソルネアのカレンダーではありません"
            << "別のカレンダー";
        QTest::newRow("missing calendar")
            << "gone.solnea-calendar" << QByteArray() << "カレンダーのファイルを開けません"
            << "別のカレンダー";
    }
    void failuresSayWhyAndWhatNext()
    {
        QFETCH(QString, given);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        testing::writePictures(dir.path(), {"a.jpg"}, 64, 48);
        MainWindowHarness h(dir.path());
        const QString file = dir.filePath(given == QLatin1String("*") ? QStringLiteral("a.jpg") : given);
        if (!bytes.isNull()) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size());
        }
        if (given == QLatin1String("*")) {
            h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
            h.settle();
        } else {
            h.form.openPicture(file); // a picture's name: told once its folder is listed
            h.settle();
        }
        QCOMPARE(h.messages.messages.size(), 1);
        const auto &said = h.messages.messages[0];
        QVERIFY2(said.text.startsWith(text), qPrintable(said.text));
        QVERIFY2(said.reason.contains(reason), qPrintable(said.reason));
        QVERIFY(said.text.contains(file) || said.reason.contains(file));
        QVERIFY(!h.form.twelveMonthWindow().isVisible());
    }

    // Opened beside the main window, the window fits the screen with every command in sight
    // (the rest scrolls), and opens again where and as large as it was left.
    void fitsTheScreenAndKeepsItsPlace()
    {
        Settings settings(m_dir.filePath("geometry.ini"));
        testing::HarnessOptions options;
        options.settings = &settings;
        options.primaryScreen = true;
        QRect left;
        {
            MainWindowHarness h(m_dir.path(), options);
            h.form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&h.form));
            h.control<LookPanel>("lookPanel")->twelveMonthButton->click();
            TwelveMonthWindow &w = h.form.twelveMonthWindow();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            const QRect free = w.screen()->availableGeometry();
            const auto spelled = [](const QRect &r) {
                return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
            };
            QVERIFY2(free.contains(w.frameGeometry()),
                qPrintable(spelled(w.frameGeometry()) + QStringLiteral(" in ") + spelled(free)));
            for (QWidget *b : std::initializer_list<QWidget *> {w.undoButton, w.allButton, w.openButton,
                     w.saveButton, w.previewButton, w.printButton, w.pdfButton}) {
                const QRect at(b->mapTo(&w, QPoint()), b->size());
                QVERIFY2(w.rect().contains(at), qPrintable(b->objectName()));
            }
            // Nothing squeezed below its smallest size: what has no room scrolls.
            const QWidget &page = *w.scrollArea->widget();
            QVERIFY(page.width() >= page.minimumSizeHint().width());
            QVERIFY(page.height() >= page.minimumSizeHint().height());
            if (const QByteArray shots = qgetenv("SOLNEA_SCREENSHOTS"); !shots.isEmpty()) {
                QVERIFY(w.grab().save(QDir(QString::fromLocal8Bit(shots))
                                          .filePath(QStringLiteral("twelve-months-%1x%2-scale%3.png")
                                                        .arg(free.width())
                                                        .arg(free.height())
                                                        .arg(w.devicePixelRatioF()))));
            }
            w.setGeometry(
                QRect(free.topLeft() + QPoint(20, 30), w.minimumSizeHint().expandedTo(QSize(300, 200))));
            left = w.geometry();
            w.close();
        }
        QCOMPARE(Settings(settings.path()).twelveMonthGeometry().isEmpty(), false);
        MainWindowHarness h(m_dir.path(), options);
        h.form.show();
        h.control<LookPanel>("lookPanel")->twelveMonthButton->click();
        QCOMPARE(h.form.twelveMonthWindow().geometry(), left);
    }

    // Picks fill the months still empty; once all twelve have one, a pick replaces the month
    // shown as chosen and says which, never January unseen.
    void picksPastTheTwelfthMonth()
    {
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.show();
        const QStringList names {"a.jpg", "b.jpg", "c.jpg"};
        for (int i = 0; i < 12; ++i)
            w.assignPicture(path(qPrintable(names[i % 3])));
        QVERIFY(w.assignment().complete());
        QVERIFY(w.statusText().contains(QStringLiteral("12月と置き換わります")));
        QCOMPARE(w.assignment().cursor(), 11);
        w.assignPicture(path("a.jpg")); // the 13th
        QCOMPARE(fileOf(w, 0), QStringLiteral("a.jpg"));
        QCOMPARE(fileOf(w, 11), QStringLiteral("a.jpg"));
        QVERIFY2(w.statusText().contains(QStringLiteral("12月の画像 c.jpg を a.jpg に置き換えました")),
            qPrintable(w.statusText()));

        // A month taken off by its menu is the next one a pick fills.
        w.monthButtons[4]->findChild<QAction *>("clearMonthAction4")->trigger();
        QCOMPARE(fileOf(w, 4), QString());
        w.monthButtons[2]->click();
        w.assignPicture(path("a.jpg"));
        QVERIFY(w.statusText().contains(QStringLiteral("3月の画像 c.jpg を a.jpg に置き換えました")));
        QCOMPARE(w.assignment().cursor(), 4);
        w.assignPicture(path("b.jpg"));
        QCOMPARE(fileOf(w, 4), QStringLiteral("b.jpg"));
        QVERIFY(w.monthButtons[4]->findChild<QAction *>("clearMonthAction4")->isEnabled());

        if (const QByteArray shots = qgetenv("SOLNEA_SCREENSHOTS"); !shots.isEmpty()) {
            w.resize(w.sizeHint());
            QVERIFY(w.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("twelve-months.png")));
        }
    }
};

QTEST_MAIN(TstTwelveMonthDocument)
#include "tst_twelvemonthdocument.moc"
