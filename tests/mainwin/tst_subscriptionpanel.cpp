// SPDX-License-Identifier: GPL-3.0-or-later
// 予定…'s subscriptions against a web server of the test's own on 127.0.0.1: one added and fetched
// without the window waiting, switched off and on, given a colour, its last problem shown with the
// time of the copy still in use when the server is gone, and its events in the calendars' one
// source as soon as the fetch ends.
#include "engine/daynotes.h"
#include "events/eventfilelocation.h"
#include "events/eventsource.h"
#include "events/subscriptionlist.h"
#include "mainwin/eventsdialog.h"
#include "mainwin/subscriptionpanel.h"
#include "platform/curlhttpclient.h"
#include "tests/support/httptestserver.h"
#include "tests/support/recordingmessagesink.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace solnea;

class TestSubscriptionPanel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    HttpTestServer m_server;
    const HttpClientMaker m_http = [](std::ostream &) { return std::make_unique<CurlHttpClient>(); };

    std::string eventsPath() const
    {
        return m_home.filePath(QStringLiteral("data/solnea/events.ics")).toStdString();
    }
    Subscription kept(const std::string &name) const
    {
        SubscriptionList list(subscriptionFolder(eventsPath()));
        std::string error;
        const Subscription *s = list.load(error) ? list.find(name) : nullptr;
        return s ? *s : Subscription {};
    }
    static std::vector<std::string> eventsOf(EventSource &source, std::vector<EventOrigin> *origins = nullptr)
    {
        std::vector<MonthNotes> months {notesOfMonth(2020, 9, {false, false, true})};
        source.addNotes(months);
        if (origins)
            *origins = months[0].days[21].eventOrigins;
        return months[0].days[21].events;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("TZ", "Asia/Tokyo");
        QVERIFY(m_server.copyFile(
            QStringLiteral("family.ics"), QStringLiteral(SOLNEA_ICS_CORPUS "/rie-google-weekly-lisbon.ics")));
        QVERIFY(m_server.start().isEmpty());
    }

    void aSubscriptionIsAddedFetchedSwitchedAndKeptWhenTheServerIsGone()
    {
        RecordingMessageSink messages;
        EventsDialog dialog(QString::fromStdString(eventsPath()), nullptr, messages, nullptr);
        SubscriptionPanel &panel = *dialog.subscriptions;
        panel.setHttp(&m_http);
        EventSource source(eventsPath());
        QVERIFY(eventsOf(source).empty());

        const QString address = m_server.url(QStringLiteral("/files/family.ics?key=himitsu"));
        panel.setAddressAsker([&](QWidget *) { return address; });
        panel.addButton->click();
        // Listed at once, fetched meanwhile: the dialog answers while the server is asked.
        QCOMPARE(panel.table->rowCount(), 1);
        QTRY_VERIFY(!panel.refreshing());
        QCOMPARE(panel.table->item(0, 1)->text(), QStringLiteral("Horario sem-5"));
        QVERIFY(panel.table->item(0, 3)->text() != QStringLiteral("なし"));
        QVERIFY(panel.table->item(0, 4)->text().isEmpty());
        QVERIFY(!panel.table->item(0, 2)->toolTip().contains(QStringLiteral("himitsu")));
        std::vector<EventOrigin> origins;
        QCOMPARE(eventsOf(source, &origins), std::vector<std::string> {"MDS-t"});
        QCOMPARE(origins.at(0).calendar, std::string("Horario sem-5"));

        // Off and on again, as `events subscription` does it.
        panel.table->item(0, 0)->setCheckState(Qt::Unchecked);
        QCOMPARE(kept("Horario sem-5").enabled, false);
        QVERIFY(eventsOf(source).empty());
        panel.table->item(0, 0)->setCheckState(Qt::Checked);
        QCOMPARE(kept("Horario sem-5").enabled, true);

        panel.table->selectRow(0);
        panel.setColourChooser([](QWidget *, const QColor &) { return QColor(0x12, 0x34, 0x56); });
        panel.colourButton->click();
        QCOMPARE(kept("Horario sem-5").colour, std::string("#123456"));
        eventsOf(source, &origins);
        QCOMPARE(origins.at(0).colour, 0xff123456u);

        // The server gone: the problem shown, the copy and its time kept.
        const QString lastGood = panel.table->item(0, 3)->text();
        m_server.stop();
        panel.refreshButton->click();
        QTRY_VERIFY(!panel.refreshing());
        QCOMPARE(panel.table->item(0, 4)->text(), QStringLiteral("サーバーにつながりません"));
        QCOMPARE(panel.table->item(0, 3)->text(), lastGood);
        QCOMPARE(eventsOf(source), std::vector<std::string> {"MDS-t"});
        QVERIFY(messages.messages.isEmpty());

        panel.table->selectRow(0);
        panel.setRemoveQuestion([](QWidget *, const QString &) { return true; });
        panel.removeButton->click();
        QCOMPARE(panel.table->rowCount(), 0);
        QVERIFY(eventsOf(source).empty());
    }
};

QTEST_MAIN(TestSubscriptionPanel)
#include "tst_subscriptionpanel.moc"
