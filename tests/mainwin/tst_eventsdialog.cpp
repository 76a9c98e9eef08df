// SPDX-License-Identifier: GPL-3.0-or-later
// 予定…: the user's dates listed, added, edited, removed and imported through the events file,
// the groups shown kept in the settings, and a broken file or import changing nothing.
#include "events/eventscommand.h"
#include "mainwin/eventsdialog.h"
#include "platform/settings.h"
#include "tests/support/recordingmessagesink.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

using namespace solnea;

class TestEventsDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QString eventsPath() const { return m_home.filePath(QStringLiteral("data/solnea/events.ics")); }
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList names(const QTableWidget *table)
    {
        QStringList list;
        for (int row = 0; row < table->rowCount(); ++row)
            list << table->item(row, 1)->text();
        return list;
    }

private slots:
    void init()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("TZ", "Asia/Tokyo");
        QFile::remove(eventsPath());
    }

    void importsAnExportedCalendarOnce()
    {
        RecordingMessageSink messages;
        EventsDialog dialog(eventsPath(), nullptr, messages, nullptr);
        dialog.setImportChooser(
            [](QWidget *) { return QStringLiteral(SOLNEA_EVENTS_FIXTURES "/family.ics"); });
        QTest::mouseClick(dialog.importButton, Qt::LeftButton);
        QCOMPARE(dialog.table->rowCount(), 7);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages[0].text.startsWith(QStringLiteral("新しい予定 7件")),
            qPrintable(messages.messages[0].text));
        // Sorted by the first day: the oldest birthday first.
        QCOMPARE(dialog.table->item(0, 1)->text(), QStringLiteral("母の誕生日"));
        QCOMPARE(dialog.table->item(0, 2)->text(), QStringLiteral("毎年"));
        QCOMPARE(dialog.table->item(2, 2)->text(), QStringLiteral("毎週（2026-03-31まで）"));
        const QByteArray written = contents(eventsPath());
        QVERIFY(written.contains("UID:trip-kyoto@example.com"));
        QTest::mouseClick(dialog.importButton, Qt::LeftButton);
        QVERIFY(messages.messages.last().text.startsWith(
            QStringLiteral("新しい予定 0件、更新 0件、変更なし 7件")));
        QCOMPARE(contents(eventsPath()), written);
    }

    void addsEditsAndRemoves()
    {
        RecordingMessageSink messages;
        EventsDialog dialog(eventsPath(), nullptr, messages, nullptr);
        EventDraft next {{2027, 3, 14}, {2027, 3, 14}, "母の誕生日", Repeat::Yearly};
        dialog.setDraftEditor([&](QWidget *, EventDraft &draft) {
            draft = next;
            return true;
        });
        QTest::mouseClick(dialog.addButton, Qt::LeftButton);
        QCOMPARE(names(dialog.table), QStringList {QStringLiteral("母の誕生日")});
        QVERIFY(contents(eventsPath()).contains("RRULE:FREQ=YEARLY"));

        dialog.table->selectRow(0);
        QVERIFY(dialog.editButton->isEnabled());
        next = {{2027, 8, 10}, {2027, 8, 12}, "旅行", Repeat::None};
        QTest::mouseClick(dialog.editButton, Qt::LeftButton);
        QCOMPARE(names(dialog.table), QStringList {QStringLiteral("旅行")});
        QCOMPARE(dialog.table->item(0, 0)->text(), QStringLiteral("2027-08-10〜2027-08-12"));
        QVERIFY(!contents(eventsPath()).contains("RRULE"));

        dialog.table->selectRow(0);
        QTest::mouseClick(dialog.removeButton, Qt::LeftButton);
        QCOMPARE(dialog.table->rowCount(), 0);
        QVERIFY(!contents(eventsPath()).contains("VEVENT"));
        QVERIFY(messages.messages.isEmpty());
    }

    void aChangeMadeMeanwhileIsKept()
    {
        RecordingMessageSink messages;
        EventsDialog dialog(eventsPath(), nullptr, messages, nullptr);
        // While the dialog is open, the command line adds an event of its own.
        std::ostringstream out, err;
        QCOMPARE(runEventsCommand({"add", "2026-06-01", "記念日"}, out, err, eventsPath().toStdString()), 0);
        dialog.setDraftEditor([](QWidget *, EventDraft &draft) {
            draft = {{2026, 7, 1}, {2026, 7, 1}, "旅行", Repeat::None};
            return true;
        });
        QTest::mouseClick(dialog.addButton, Qt::LeftButton);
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
        f.close();
        dialog.setImportChooser([&](QWidget *) { return broken; });
        QTest::mouseClick(dialog.importButton, Qt::LeftButton);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon, MessageIcon::Stop);
        QVERIFY2(messages.messages[0].text.contains(QStringLiteral("5行目")),
            qPrintable(messages.messages[0].text));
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
        QCOMPARE(messages.messages.size(), 1);
        const QString said = messages.messages[0].text;
        QVERIFY2(said.startsWith(QStringLiteral("新しい予定 1件")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("10行目: この行から始まる予定（開始なし）")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("値が空の項目")), qPrintable(said));
    }

    void anUnreadableFileIsShownAndLeftAlone()
    {
        QVERIFY(QDir().mkpath(QFileInfo(eventsPath()).path()));
        QFile f(eventsPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCALENDAR\nBEGIN:VEVENT\n");
        f.close();
        RecordingMessageSink messages;
        EventsDialog dialog(eventsPath(), nullptr, messages, nullptr);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.messages[0].text.contains(QStringLiteral("途中で終わっています")));
        QVERIFY(!dialog.addButton->isEnabled());
        QVERIFY(!dialog.importButton->isEnabled());
        QCOMPARE(contents(eventsPath()), QByteArray("BEGIN:VCALENDAR\nBEGIN:VEVENT\n"));
    }

    void groupsAreKeptInTheSettings()
    {
        const QString path = m_home.filePath(QStringLiteral("settings.ini"));
        {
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
        QCOMPARE(EventsDialog::noteGroups(&again), (NoteGroups {true, false, true}));
        RecordingMessageSink messages;
        EventsDialog dialog(eventsPath(), &again, messages, nullptr);
        QVERIFY(!dialog.gyojiBox->isChecked());
        dialog.zassetsuBox->click();
        dialog.eventsBox->click();
        QCOMPARE(again.notes(), QStringLiteral("none"));
        QCOMPARE(EventsDialog::noteGroups(&again), NoteGroups {});
    }
};

QTEST_MAIN(TestEventsDialog)
#include "tst_eventsdialog.moc"
