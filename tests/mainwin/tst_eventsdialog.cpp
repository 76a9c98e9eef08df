// SPDX-License-Identifier: GPL-3.0-or-later
// 予定…: the user's dates listed, added, edited, removed and imported through the events file,
// the groups shown kept in the settings, and a broken file or import changing nothing.
#include "drawing/calendartext.h"
#include "events/eventscommand.h"
#include "mainwin/eventdraftdialog.h"
#include "mainwin/eventsdialog.h"
#include "mainwin/eventtexts.h"
#include "platform/settings.h"
#include "tests/support/recordingmessagesink.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

using namespace solnea;

// Drives the events dialog and its entry form by clicking their real buttons, then compares three
// results: the table's rows, the bytes of the events file and the messages recorded by the sink.
// Where a person would be asked for something, a test hands the dialog a callback first,
// setImportChooser() for the file and setDraftEditor() for the entry, and the click then runs it.
// The callbacks capture locals by reference, so they rely on the click returning only after the
// callback is done. The tests share one temporary home, and init() removes the events file so that
// they start without one.
class TestEventsDialog : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so what a test writes beside the events file (broken.ics,
    // google.ics, settings.ini) stays there for the tests that follow. A new test needs file names
    // of its own.
    QTemporaryDir m_home;
    // The folders below the home are not made here. A test that saves through the dialog therefore
    // also needs the saving code to make them.
    QString eventsPath() const { return m_home.filePath(QStringLiteral("data/solnea/events.ics")); }
    // A file that is missing or cannot be opened reads as empty: a check that some text is present
    // then fails, but a check that it is absent passes. Read without text mode, so the CRLF line
    // ends stay visible to the rule checks.
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Takes column 1, the name, in row order, so comparing with a list checks the sorting as well.
    // A row without an item in that column would be a null dereference.
    static QStringList names(const QTableWidget *table)
    {
        QStringList list;
        for (int row = 0; row < table->rowCount(); ++row)
            list << table->item(row, 1)->text();
        return list;
    }

private slots:
    // Runs before each test function and again before each row of a data-driven one, so no row
    // sees the events an earlier row saved.
    void init()
    {
        QVERIFY(m_home.isValid());
        // Whatever is looked up through HOME lands in the temporary folder instead of the real
        // user's files.
        qputenv("HOME", m_home.path().toUtf8());
        // Pins the local time zone, so that nothing read or written here follows the machine's own
        // setting.
        qputenv("TZ", "Asia/Tokyo");
        // The result is ignored on purpose: on the first run there is no file to remove, and that
        // is no failure.
        QFile::remove(eventsPath());
    }

    // Imports the same file twice. The first pass must count seven new events, the second seven
    // unchanged ones, with the events file the same byte for byte.
    void importsAnExportedCalendarOnce()
    {
        RecordingMessageSink messages;
        EventsDialog dialog(eventsPath(), nullptr, messages, nullptr);
        // Answers at once with the fixture's path. SOLNEA_EVENTS_FIXTURES has to be defined as a
        // string literal, because it is joined to the file name by literal concatenation.
        dialog.setImportChooser(
            [](QWidget *) { return QStringLiteral(SOLNEA_EVENTS_FIXTURES "/family.ics"); });
        QTest::mouseClick(dialog.importButton, Qt::LeftButton);
        QCOMPARE(dialog.table->rowCount(), 7);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages[0].text.startsWith(QStringLiteral("新しい予定 7件")),
            qPrintable(messages.messages[0].text));
        // Sorted by the first day: the oldest birthday first.
        QCOMPARE(dialog.table->item(0, 1)->text(), QStringLiteral("母の誕生日"));
        // The first day keeps its own year, 1980, although the event repeats; the repetition has
        // its own column.
        QCOMPARE(dialog.table->item(0, 0)->text(), QStringLiteral("1980年3月14日（金）"));
        QCOMPARE(dialog.table->item(0, 2)->text(), QStringLiteral("毎年 3月14日"));
        // A lesson at a time of day, weekly until a day.
        QCOMPARE(dialog.table->item(2, 0)->text(), QStringLiteral("2026年1月7日（水） 17:00 Asia/Tokyo"));
        QCOMPARE(dialog.table->item(2, 2)->text(), QStringLiteral("毎週水曜日、2026年3月31日（火）まで"));
        // Kept from the first import to be compared after the second.
        const QByteArray written = contents(eventsPath());
        QVERIFY(written.contains("UID:trip-kyoto@example.com"));
        QTest::mouseClick(dialog.importButton, Qt::LeftButton);
        // The sink gathers messages over both imports, so the second report is the last one.
        QVERIFY(messages.messages.last().text.startsWith(
            QStringLiteral("新しい予定 0件、更新 0件、変更なし 7件")));
        QCOMPARE(contents(eventsPath()), written);
    }

    // Takes one event through its whole life in one dialog, reading the file after each step so
    // that a change shown only in the table would be noticed.
    void addsEditsAndRemoves()
    {
        RecordingMessageSink messages;
        EventsDialog dialog(eventsPath(), nullptr, messages, nullptr);
        EventDraft next {{2027, 3, 14}, {2027, 3, 14}, "母の誕生日", Repeat::Yearly};
        // Holds next by reference: assigning to next later changes what the following click
        // enters. Returning true stands for accepting the form, and the draft is replaced whole,
        // so nothing of the old event is left in it.
        dialog.setDraftEditor([&](QWidget *, EventDraft &draft) {
            draft = next;
            return true;
        });
        QTest::mouseClick(dialog.addButton, Qt::LeftButton);
        QCOMPARE(names(dialog.table), QStringList {QStringLiteral("母の誕生日")});
        QVERIFY(contents(eventsPath()).contains("RRULE:FREQ=YEARLY"));

        // The edit works on the selected row. The button is checked first, because a click on a
        // disabled button does nothing and the failure would only show up further on.
        dialog.table->selectRow(0);
        QVERIFY(dialog.editButton->isEnabled());
        // Three days with both ends named, 10 to 12 August, and no repeat: the list must show the
        // range, and the yearly rule must be gone from the file.
        next = {{2027, 8, 10}, {2027, 8, 12}, "旅行", Repeat::None};
        QTest::mouseClick(dialog.editButton, Qt::LeftButton);
        QCOMPARE(names(dialog.table), QStringList {QStringLiteral("旅行")});
        QCOMPARE(
            dialog.table->item(0, 0)->text(), QStringLiteral("2027年8月10日（火）〜2027年8月12日（木）"));
        QVERIFY(!contents(eventsPath()).contains("RRULE"));

        // Selected afresh, so the test does not depend on the selection outliving the edit.
        dialog.table->selectRow(0);
        QTest::mouseClick(dialog.removeButton, Qt::LeftButton);
        QCOMPARE(dialog.table->rowCount(), 0);
        QVERIFY(!contents(eventsPath()).contains("VEVENT"));
        // Nothing went through the sink in any of the three steps, neither a question before
        // removing nor an error.
        QVERIFY(messages.messages.isEmpty());
    }

    // The dialog is opened on an empty list and the file then changes behind it. Adding must build
    // on what the file holds at that moment; saving the list read at opening would lose the other
    // event.
    void aChangeMadeMeanwhileIsKept()
    {
        RecordingMessageSink messages;
        EventsDialog dialog(eventsPath(), nullptr, messages, nullptr);
        // While the dialog is open, the command line adds an event of its own.
        std::ostringstream out, err;
        // Called in the same process on the same path. 0 is success, and the two streams only keep
        // its output off the console.
        QCOMPARE(runEventsCommand({"add", "2026-06-01", "記念日"}, out, err, eventsPath().toStdString()), 0);
        dialog.setDraftEditor([](QWidget *, EventDraft &draft) {
            draft = {{2026, 7, 1}, {2026, 7, 1}, "旅行", Repeat::None};
            return true;
        });
        QTest::mouseClick(dialog.addButton, Qt::LeftButton);
        // 1 June sorts before 1 July, so the event added from outside comes first in the table
        // too. The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(names(dialog.table), (QStringList {QStringLiteral("記念日"), QStringLiteral("旅行")}));
        const QByteArray written = contents(eventsPath());
        QVERIFY(written.contains("記念日") && written.contains("旅行"));
    }

    void brokenImportChangesNothing()
    {
        RecordingMessageSink messages;
        EventsDialog dialog(eventsPath(), nullptr, messages, nullptr);
        const QString broken = m_home.filePath(QStringLiteral("broken.ics"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:2026013\nEND:"
                "VEVENT\nEND:VCALENDAR\n");
        // Closed before the import, so that the buffered text is on disk when the dialog opens the
        // file for itself.
        f.close();
        dialog.setImportChooser([&](QWidget *) { return broken; });
        QTest::mouseClick(dialog.importButton, Qt::LeftButton);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon, MessageIcon::Stop);
        QVERIFY2(messages.messages[0].text.contains(QStringLiteral("5行目")),
            qPrintable(messages.messages[0].text));
        // init() removed the file, so a refused import must not even leave an empty one behind.
        QVERIFY(!QFile::exists(eventsPath()));
    }

    // An export with an event that cannot be used: the rest imported, what was left out said.
    void importSaysWhatItLeftOut()
    {
        RecordingMessageSink messages;
        EventsDialog dialog(eventsPath(), nullptr, messages, nullptr);
        const QString file = m_home.filePath(QStringLiteral("google.ics"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\n"
                "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20260105\r\nDESCRIPTION:\r\nSUMMARY:使える\r\n"
                "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:b\r\nSUMMARY:開始なし\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        f.close();
        dialog.setImportChooser([&](QWidget *) { return file; });
        QTest::mouseClick(dialog.importButton, Qt::LeftButton);
        QCOMPARE(dialog.table->rowCount(), 1);
        // One import gives one message: the count and both remarks are looked for in the same
        // text.
        QCOMPARE(messages.messages.size(), 1);
        const QString said = messages.messages[0].text;
        QVERIFY2(said.startsWith(QStringLiteral("新しい予定 1件")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("10行目: この行から始まる予定（開始なし）")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("値が空の項目")), qPrintable(said));
    }

    void anUnreadableFileIsShownAndLeftAlone()
    {
        // Needed when this test runs on its own, since init() does not make the folder and QFile
        // does not create missing folders.
        QVERIFY(QDir().mkpath(QFileInfo(eventsPath()).path()));
        QFile f(eventsPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Ends inside an event, without either END line.
        f.write("BEGIN:VCALENDAR\nBEGIN:VEVENT\n");
        f.close();
        RecordingMessageSink messages;
        EventsDialog dialog(eventsPath(), nullptr, messages, nullptr);
        // Comes from the constructor: nothing has been clicked yet.
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.messages[0].text.contains(QStringLiteral("途中で終わっています")));
        // With adding and importing switched off, these two ways cannot write over a file that was
        // not understood.
        QVERIFY(!dialog.addButton->isEnabled());
        QVERIFY(!dialog.importButton->isEnabled());
        QCOMPARE(contents(eventsPath()), QByteArray("BEGIN:VCALENDAR\nBEGIN:VEVENT\n"));
    }

    // The stored text has to tell three states apart: nothing stored yet means all groups, a list
    // means those groups, and the word none means no group at all.
    void groupsAreKeptInTheSettings()
    {
        const QString path = m_home.filePath(QStringLiteral("settings.ini"));
        {
            // The inner scope ends the first dialog and its settings before the file is opened
            // again, so the second half reads what was really stored.
            Settings settings(path);
            QCOMPARE(EventsDialog::noteGroups(&settings), NoteGroups::all());
            RecordingMessageSink messages;
            EventsDialog dialog(eventsPath(), &settings, messages, nullptr);
            QVERIFY(dialog.zassetsuBox->isChecked() && dialog.gyojiBox->isChecked()
                && dialog.eventsBox->isChecked());
            dialog.gyojiBox->click();
        }
        Settings again(path);
        QCOMPARE(again.notes(), QStringLiteral("zassetsu,events"));
        // The fields stand for zassetsu, gyoji and events in that order; the middle one was
        // clicked off above.
        QCOMPARE(EventsDialog::noteGroups(&again), (NoteGroups {true, false, true}));
        RecordingMessageSink messages;
        EventsDialog dialog(eventsPath(), &again, messages, nullptr);
        QVERIFY(!dialog.gyojiBox->isChecked());
        dialog.zassetsuBox->click();
        dialog.eventsBox->click();
        // Clicking off the last two boxes must store a word of its own, or the next start would
        // take the setting for a missing one and show every group.
        QCOMPARE(again.notes(), QStringLiteral("none"));
        QCOMPARE(EventsDialog::noteGroups(&again), NoteGroups {});
    }

    // Every date the dialogs show: the engine's weekday, which agrees with Qt's proleptic calendar.
    void datesAreWrittenInJapanese_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("a Monday") << QDate(2027, 3, 15) << "2027年3月15日（月）";
        QTest::newRow("leap day") << QDate(2000, 2, 29) << "2000年2月29日（火）";
        QTest::newRow("year's end") << QDate(2026, 12, 31) << "2026年12月31日（木）";
        QTest::newRow("the first day") << QDate(1, 1, 1) << "1年1月1日（月）";
    }

    // Qt counts Monday as 1 to Sunday as 7, the engine's column Sunday as 1 to Saturday as 7. The
    // remainder by 7 plus 1 turns one into the other: Monday 1 gives 2, Sunday 7 gives 0 and then
    // 1. The long loop does not use the row's date, so it repeats with each row.
    void datesAreWrittenInJapanese()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(dateText(date.year(), date.month(), date.day()), text);
        // The weekday of every day of two centuries, against Qt's.
        for (QDate d(1900, 1, 1); d.year() < 2100; d = d.addDays(1))
            QCOMPARE(weekdayColumn(d.year(), d.month(), d.day()), d.dayOfWeek() % 7 + 1);
        // The form's date fields write them the same way, whatever the locale.
        EventDraft draft;
        draft.start = draft.end = {date.year(), date.month(), date.day()};
        EventDraftDialog dialog(draft);
        if (date.year() >= 1000) // the field writes four figures
            QCOMPARE(dialog.startEdit->text(), text);
    }

    // The repeat names its day, and where it ends is a choice of its own, written into the file
    // and read back for editing as it was chosen.
    void repeatSaysItsDayAndEnd_data()
    {
        // The number serves twice, as the Repeat value and as the index in the form's repeat box.
        // The box's entries must therefore keep the order of the enum, with None at 0.
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QString>("end"); // forever, count, until
        QTest::addColumn<QString>("shown"); // the repeat's entry in the form
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QString>("listed"); // the list's repetition column
        // The line end belongs to the expected bytes: it shows that no COUNT or UNTIL follows the
        // frequency.
        QTest::newRow("weekly, for ever")
            << int(Repeat::Weekly) << "forever"
            << "毎週月曜日" << QByteArray("RRULE:FREQ=WEEKLY\r\n") << "毎週月曜日";
        QTest::newRow("weekly, five times")
            << int(Repeat::Weekly) << "count"
            << "毎週月曜日" << QByteArray("RRULE:FREQ=WEEKLY;COUNT=5") << "毎週月曜日、5回";
        QTest::newRow("monthly, until a day")
            << int(Repeat::Monthly) << "until"
            << "毎月 15日" << QByteArray("RRULE:FREQ=MONTHLY;UNTIL=20270930")
            << "毎月 15日、2027年9月30日（木）まで";
        QTest::newRow("yearly") << int(Repeat::Yearly) << "forever"
                                << "毎年 3月15日" << QByteArray("RRULE:FREQ=YEARLY\r\n") << "毎年 3月15日";
        // Asks for a count all the same. Without a repeat that option is disabled, so clicking it
        // has no effect and no rule may be written.
        QTest::newRow("none: the end is not asked") << int(Repeat::None) << "count"
                                                    << "なし" << QByteArray() << "";
    }

    // Adds the event through a real form that is filled in but not shown, checks file and list,
    // then opens the event for editing and builds a second form from the draft received. The start
    // is 15 March 2027, a Monday, which is where the weekday and the day in the expected texts
    // come from.
    void repeatSaysItsDayAndEnd()
    {
        QFETCH(int, repeat);
        QFETCH(QString, end);
        QFETCH(QString, shown);
        QFETCH(QByteArray, rule);
        QFETCH(QString, listed);
        RecordingMessageSink messages;
        EventsDialog list(eventsPath(), nullptr, messages, nullptr);
        EventDraft made;
        list.setDraftEditor([&](QWidget *, EventDraft &draft) {
            EventDraftDialog form(draft);
            form.nameEdit->setText(QStringLiteral("水泳"));
            form.startEdit->setDate(QDate(2027, 3, 15));
            form.repeatBox->setCurrentIndex(repeat);
            // The checking macros return without a value and cannot be used in a callback that
            // returns bool. Returning false cancels the entry instead, and the row count after the
            // click reports the failure.
            if (form.repeatBox->currentText() != shown || form.countOption->isEnabled() != (repeat != 0))
                return false;
            (end == "count"          ? form.countOption
                    : end == "until" ? form.untilOption
                                     : form.foreverOption)
                ->click();
            // Count and last day are both set whatever option was clicked, so a draft that took a
            // value from an option not chosen would show in the rule.
            form.countBox->setValue(5);
            form.untilEdit->setDate(QDate(2027, 9, 30));
            // Kept outside the callback for comparison with what comes back from the file.
            draft = made = form.draft();
            return true;
        });
        QTest::mouseClick(list.addButton, Qt::LeftButton);
        QCOMPARE(list.table->rowCount(), 1);
        const QByteArray written = contents(eventsPath());
        if (rule.isEmpty())
            QVERIFY(!written.contains("RRULE"));
        else
            QVERIFY2(written.contains(rule), written.constData());
        QCOMPARE(list.table->item(0, 2)->text(), listed);
        // Opened again for editing, the form says what was chosen.
        EventDraft edited;
        // Only looks: it copies the draft the dialog made from the stored event and returns false,
        // so the event is not saved again.
        list.setDraftEditor([&](QWidget *, EventDraft &draft) {
            edited = draft;
            return false;
        });
        list.table->selectRow(0);
        QTest::mouseClick(list.editButton, Qt::LeftButton);
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(edited.repeat, made.repeat);
        QCOMPARE(edited.count, made.count);
        QCOMPARE(edited.until, made.until);
        EventDraftDialog again(edited);
        QCOMPARE(again.repeatBox->currentText(), shown);
        // The draft has no field for the kind of end: a count above 0 means so many times, a year
        // above 0 means until that day, and neither means for ever.
        QCOMPARE(again.countOption->isChecked(), made.count > 0);
        QCOMPARE(again.untilOption->isChecked(), made.until.year > 0);
    }

    // A birthday comes every year and, with the year it was born in, shows its age in the list;
    // opened again it is still a birthday.
    void birthdayCountsItsYears()
    {
        RecordingMessageSink messages;
        EventsDialog list(eventsPath(), nullptr, messages, nullptr);
        list.setDraftEditor([&](QWidget *, EventDraft &draft) {
            EventDraftDialog form(draft);
            form.nameEdit->setText(QStringLiteral("母の誕生日"));
            form.startEdit->setDate(QDate(1980, 3, 14));
            // Weekly with a count is chosen first on purpose, so that the birthday box has
            // something to override.
            form.repeatBox->setCurrentIndex(int(Repeat::Weekly));
            form.countOption->click();
            form.birthdayBox->click();
            if (form.repeatBox->isEnabled() || form.countOption->isEnabled())
                return false; // a birthday repeats every year, for ever
            draft = form.draft();
            return true;
        });
        QTest::mouseClick(list.addButton, Qt::LeftButton);
        QCOMPARE(list.table->rowCount(), 1);
        const QByteArray written = contents(eventsPath());
        // The line end after YEARLY shows that the count clicked before has not reached the file.
        QVERIFY2(written.contains("CATEGORIES:BIRTHDAY") && written.contains("RRULE:FREQ=YEARLY\r\n"),
            written.constData());
        // The difference of the years alone, whether or not 14 March has passed: in 2030 the list
        // shows 50 from 1 January on.
        const int age = QDate::currentDate().year() - 1980;
        QCOMPARE(list.table->item(0, 1)->text(), QStringLiteral("母の誕生日（%1歳）").arg(age));
        QCOMPARE(list.table->item(0, 0)->text(), QStringLiteral("1980年3月14日（金）"));
        EventDraft edited;
        list.setDraftEditor([&](QWidget *, EventDraft &draft) {
            edited = draft;
            return false;
        });
        list.table->selectRow(0);
        QTest::mouseClick(list.editButton, Qt::LeftButton);
        QVERIFY(edited.birthday);
        EventDraftDialog again(edited);
        QVERIFY(again.birthdayBox->isChecked());
        // The weekly choice made before the birthday box was ticked must not come back.
        QCOMPARE(again.repeatBox->currentText(), QStringLiteral("毎年 3月14日"));
        QVERIFY(messages.messages.isEmpty());
    }

    // Every control of both dialogs has its key (a label's for a field), and Enter presses the
    // dialog's default button wherever the focus is, a check box or an option button included.
    // Also run under the GNOME platform theme, whose buttons take Return for a press.
    void enterPressesTheDefaultButton_data()
    {
        // A name starting with events puts the focus in the list dialog itself. The others name a
        // control of the form, which is opened by pressing Return in the list's first check box.
        QTest::addColumn<QString>("focus");
        QTest::newRow("events: the first check box") << "events-box";
        QTest::newRow("events: the list") << "events-table";
        QTest::newRow("form: the name") << "name";
        QTest::newRow("form: the date") << "start";
        QTest::newRow("form: an option") << "forever";
    }

    void enterPressesTheDefaultButton()
    {
        QFETCH(QString, focus);
        if (qEnvironmentVariableIsSet("SOLNEA_BUTTONS_TAKE_RETURN")) {
            // The fault this guards against is there: a plain dialog's check box takes Return.
            QDialog plain;
            auto *box = new QCheckBox(QStringLiteral("x"), &plain);
            plain.show();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(box->isChecked());
        }
        RecordingMessageSink messages;
        EventsDialog list(eventsPath(), nullptr, messages, nullptr);
        int asked = 0;
        bool accepted = false;
        // Runs inside the key press sent to the list below, so asked and accepted are settled when
        // that call returns.
        list.setDraftEditor([&](QWidget *parent, EventDraft &draft) {
            ++asked;
            if (!focus.startsWith(QLatin1String("events"))) {
                // The form, opened as 追加… opens it.
                draft.summary = "散歩";
                EventDraftDialog form(draft, parent);
                // With no repeat the end of it cannot be chosen, and a disabled option would not
                // take the focus.
                form.repeatBox->setCurrentIndex(int(Repeat::Weekly));
                // Shown without a loop of its own, so the callback goes on, sends the key itself
                // and reads the result afterwards.
                form.show();
                QWidget *at = focus == "name" ? static_cast<QWidget *>(form.nameEdit)
                    : focus == "start"        ? static_cast<QWidget *>(form.startEdit)
                                              : static_cast<QWidget *>(form.foreverOption);
                // Focus only takes effect in the active window, so the form must be active before
                // setFocus().
                form.activateWindow();
                if (!QTest::qWaitForWindowActive(&form))
                    return false;
                at->setFocus();
                // Return must accept the form without also being taken as a click on the option.
                const bool wasChecked = form.foreverOption->isChecked();
                QTest::keyClick(at, Qt::Key_Return);
                accepted
                    = form.result() == QDialog::Accepted && form.foreverOption->isChecked() == wasChecked;
                checkKeys(form);
            }
            // Cancels in every row, so nothing is saved even where the form itself was accepted.
            return false;
        });
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        checkKeys(list);
        const bool checked = list.zassetsuBox->isChecked();
        QWidget *at = focus.endsWith(QLatin1String("table")) ? static_cast<QWidget *>(list.table)
                                                             : static_cast<QWidget *>(list.zassetsuBox);
        at->setFocus();
        QTest::keyClick(at, Qt::Key_Return);
        QCOMPARE(asked, 1); // 追加…, once
        QCOMPARE(list.zassetsuBox->isChecked(), checked); // the box kept its state
        QVERIFY(list.isVisible());
        // Only the rows that open the form set accepted; for the others it stays false and means
        // nothing.
        if (!focus.startsWith(QLatin1String("events")))
            QVERIFY(accepted);
    }

private:
    // Buttons carry their key; a field's label carries one and names it as its buddy.
    static void checkKeys(const QWidget &dialog)
    {
        // Matches a key written after the text in brackets, such as (&A): one capital letter.
        static const QRegularExpression key(QStringLiteral("\\(&[A-Z]\\)"));
        // Filled from the labels first, because the second loop accepts a field only if some label
        // named it as its buddy.
        QList<const QWidget *> labelled;
        for (const QLabel *l : dialog.findChildren<QLabel *>()) {
            if (l->buddy()) {
                QVERIFY2(key.match(l->text()).hasMatch(), qPrintable(l->text()));
                labelled << l->buddy();
            }
        }
        for (const QWidget *w : dialog.findChildren<QWidget *>()) {
            // Leaves out what needs no key of its own: widgets in another window, hidden ones,
            // those Tab does not reach, the table, and those with an accessible name. The line
            // edit inside a spin box or date field is left out too, since the label's buddy is the
            // field around it.
            if (w->window() != &dialog || !w->isVisibleTo(&dialog) || !(w->focusPolicy() & Qt::TabFocus)
                || qobject_cast<const QTableWidget *>(w) || !w->accessibleName().isEmpty()
                || (w->parentWidget() && qobject_cast<const QAbstractSpinBox *>(w->parentWidget())))
                continue;
            if (const auto *b = qobject_cast<const QAbstractButton *>(w))
                QVERIFY2(key.match(b->text()).hasMatch(), qPrintable(b->text()));
            else if (!qobject_cast<const QComboBox *>(w->parentWidget()))
                QVERIFY2(labelled.contains(w), w->metaObject()->className());
        }
    }
};

QTEST_MAIN(TestEventsDialog)
#include "tst_eventsdialog.moc"
