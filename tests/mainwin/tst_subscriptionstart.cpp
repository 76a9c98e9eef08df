// SPDX-License-Identifier: GPL-3.0-or-later
// The window's start with a subscription never fetched, on a server of the test's own that is slow
// to answer: the window and its preview come up at once, and the preview is drawn again with the
// subscription's events when the fetch ends.
#include "events/eventfilelocation.h"
#include "events/subscriptionchanges.h"
#include "events/subscriptionlist.h"
#include "mainwin/lookpanel.h"
#include "mainwin/monthbutton.h"
#include "mainwin/twelvemonthcontrols.h"
#include "mainwin/twelvemonthwindow.h"
#include "mainwin/wallpagepreview.h"
#include "platform/curlhttpclient.h"
#include "preview/previewwindow.h"
#include "tests/support/httptestserver.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/picturefolder.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace solnea;
using solnea::testing::MainWindowHarness;

// Plays three starts of the program against one data folder and one server, both shared by the
// tests. Each test writes its subscription straight into the list on disk, then builds a
// MainWindowHarness with an HTTP client, and the fetch begins with the window. How far the fetch
// has come is read back from the same list through first() and lastGood(). These look at the front
// entry alone, so the list has to be empty when a test begins: the first two tests remove their
// entry at the end, and the last has no test after it.
class TestSubscriptionStart : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    HttpTestServer m_server;

    std::string folder() const
    {
        return subscriptionFolder(m_dir.filePath(QStringLiteral("data/solnea/events.ics")).toStdString());
    }
    // Loads the list from disk anew at each call, so what a running fetch has written is seen. A
    // list that is empty or cannot be loaded gives a default Subscription, which lastGood() tells
    // by its empty id.
    Subscription first() const
    {
        SubscriptionList list(folder());
        std::string error;
        return list.load(error) && !list.items().empty() ? list.items().front() : Subscription {};
    }
    // -1 stands for no subscription to read, so that it cannot pass for the 0 of one not fetched
    // yet; a successful fetch makes it greater than 0.
    std::int64_t lastGood() const { return first().id.empty() ? -1 : first().lastGood; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before any window is built, and matched to folder(): the tests and the program must
        // work on the same list under data/solnea.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("TZ", "Asia/Tokyo");
        testing::writePictures(m_dir.path(), {QStringLiteral("b.jpg")}, 48, 36);
        QVERIFY(m_server.copyFile(
            QStringLiteral("family.ics"), QStringLiteral(SOLNEA_ICS_CORPUS "/rie-google-weekly-lisbon.ics")));
        QVERIFY(m_server.start().isEmpty());
    }

    void aWindowClosedMeanwhileStopsTheFetchAndRecordsNothing()
    {
        std::string error;
        QVERIFY(
            addSubscription(folder(), m_server.url(QStringLiteral("/slow/30/files/family.ics")).toStdString(),
                std::string("遅い"), std::nullopt, error));
        const HttpClientMaker http = [](std::ostream &) { return std::make_unique<CurlHttpClient>(); };
        // Closed while the server is still asked: the window does not wait for its answer.
        {
            // Destroyed at the end of this block, long before the slow answer is due; http stands
            // outside the block because the harness is given only its address.
            MainWindowHarness h(m_dir.path(), {.today = QDate(2020, 9, 10), .http = &http});
        }
        const Subscription s = first();
        // The name shows that the entry was really read; without it, a default Subscription from a
        // failed load could pass the two checks below.
        QCOMPARE(s.name, std::string("遅い"));
        QCOMPARE(s.lastTry, std::int64_t(0));
        QVERIFY(s.problem.empty());
        QVERIFY(removeSubscription(folder(), "遅い", error));
    }

    void theTwelveMonthPageIsBuiltAgainWhenTheFetchEnds()
    {
        // Its calendar is put on the server while the server waits, once the page's month is known.
        std::string error;
        QVERIFY(
            addSubscription(folder(), m_server.url(QStringLiteral("/slow/3/files/club.ics")).toStdString(),
                std::string("部活"), std::nullopt, error));
        const HttpClientMaker http = [](std::ostream &) { return std::make_unique<CurlHttpClient>(); };
        MainWindowHarness h(m_dir.path(), {.today = QDate(2020, 9, 10), .http = &http});
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Year and month padded to four and two digits, because a DATE value needs eight in all: a
        // plan starting in January 2021 gives 202101, and with the 05 added below, 20210105.
        // Within this test the name hides the helper first(), which lastGood() still calls.
        const QByteArray first = QStringLiteral("%1%2")
                                     .arg(w.plan().year, 4, 10, QLatin1Char('0'))
                                     .arg(w.plan().startMonth, 2, 10, QLatin1Char('0'))
                                     .toLatin1();
        QVERIFY(m_server.addFile(QStringLiteral("club.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:club\r\n"
            "DTSTAMP:20200101T000000Z\r\nDTSTART;VALUE=DATE:"
                + first + "05\r\nSUMMARY:部活の合宿\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        // Reads the page the preview holds at the moment of the call, so the same lambda serves
        // the check before the fetch ends and the repeated one after it.
        const auto events = [&w] {
            QStringList out;
            for (const TextRun &t : w.pagePreview->page().texts) {
                if (t.role == TextRole::Event)
                    out << t.text;
            }
            return out;
        };
        // Going to another month and back shows the page once more while the server still waits.
        // The 0 from lastGood() proves that the fetch has not ended, so the missing event is
        // missing for that reason.
        w.monthButtons[1]->click();
        w.monthButtons[0]->click();
        QCOMPARE(lastGood(), std::int64_t(0));
        QVERIFY(!events().contains(QStringLiteral("部活の合宿")));
        // Nothing clicked: the page is built again when the start's fetch ends.
        QTRY_VERIFY_WITH_TIMEOUT(events().contains(QStringLiteral("部活の合宿")), 20000);
        QVERIFY(removeSubscription(folder(), "部活", error));
    }

    void thePreviewIsDrawnAgainWhenTheFetchEnds()
    {
        std::string error;
        QVERIFY(
            addSubscription(folder(), m_server.url(QStringLiteral("/slow/2/files/family.ics")).toStdString(),
                std::string("家族"), std::nullopt, error));
        const HttpClientMaker http = [](std::ostream &) { return std::make_unique<CurlHttpClient>(); };
        // The day puts the preview in September 2020, a month in which family.ics has an event; in
        // a month without one the page would look the same after the fetch.
        MainWindowHarness h(m_dir.path(), {.today = QDate(2020, 9, 10), .http = &http});
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        testing::control<QRadioButton>(h.form, "monthLayoutOption")->click();
        testing::control<LookPanel>(h.form, "lookPanel")->setLook({CalendarStyle::Legible, false, false});
        QImage before, after;
        std::int64_t fetchedBefore = -1;
        // Queued before the click because the click returns only when the preview is closed: the
        // lambda runs in the preview's own event loop, and its close() lets the test go on to the
        // checks below.
        QTimer::singleShot(0, [&] {
            PreviewWindow *w = h.preview.existing();
            // Read before the first picture is taken, to show below that the preview was already
            // up with nothing fetched. The -1 it starts from would remain if the lambda had not
            // run.
            fetchedBefore = lastGood();
            before = w->renderInnerArea();
            // The fetch ends meanwhile; the page shown takes its events.
            QTRY_VERIFY_WITH_TIMEOUT(lastGood() > 0, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(w->renderInnerArea() != before, 5000);
            after = w->renderInnerArea();
            w->close();
        });
        testing::control<QPushButton>(h.form, "previewButton")->click();
        QCOMPARE(fetchedBefore, 0);
        QVERIFY(!after.isNull());
        QVERIFY(after != before);
        QVERIFY(h.messages.messages.isEmpty());
    }
};

QTEST_MAIN(TestSubscriptionStart)
#include "tst_subscriptionstart.moc"
