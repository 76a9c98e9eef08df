// SPDX-License-Identifier: GPL-3.0-or-later
// Print servers that refuse or never answer: the outcome the user is told, from the window and
// from the command line, and that nothing waits without end.
#include "drawing/calendarrequest.h"
#include "mainwin/mainwindow.h"
#include "platform/joboutcomemessage.h"
#include "platform/messagesink.h"
#include "platform/qtprinter.h"
#include "print/pagejob.h"
#include "print/printtarget.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/picturefolder.h"
#include "tests/support/scopedenvironment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace solnea;

namespace {

// A name of this run's own: test runs side by side must not remove each other's queue.
const QString kRefusingQueue = QStringLiteral("solnea-refuses-%1").arg(QCoreApplication::applicationPid());
const QString kNoPrinter = QStringLiteral("プリンターが設定されていません");
const QString kRefused = QStringLiteral("プリンターが印刷を受け付けませんでした");
const QString kNotAnswering = QStringLiteral("印刷サーバーが応答しません");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

// A server that takes every connection and never says a word.
class SilentServer
{
public:
    SilentServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                m_open.push_back(s); // kept open, never read, never answered
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    int connections() const { return int(m_open.size()); }

private:
    QTcpServer m_server;
    std::vector<QTcpSocket *> m_open;
};

struct CommandResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program's print command in its own process; the server keeps answering (or not) meanwhile.
CommandResult runPrint(const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SOLNEA_EXECUTABLE), QStringList {"print"} + arguments);
    if (!p.waitForStarted())
        return {};
    // Events go on meanwhile: the silent server of this process takes the connections.
    if (!QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QProcessEnvironment environment(const QString &name, const QString &value)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(name, value);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

} // namespace

class TstPrintServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        testing::writePictures(m_dir.path(), {"a.jpg"}, 90, 60);
        m_picture = m_dir.filePath("a.jpg");
    }

    // A queue set to reject jobs (cupsreject) on the running CUPS: the job is refused, and the
    // user hears so instead of a success.
    void refusedJobIsReported()
    {
        if (QProcess::execute("lpadmin", {"-p", kRefusingQueue, "-E", "-v", "cups-pdf:/", "-P", kPpd}) != 0
            || QProcess::execute("cupsreject", {kRefusingQueue}) != 0)
            QSKIP("no CUPS to add a queue to (run tools/cups-test-printer.sh start as root)");
        const auto removeQueue = qScopeGuard([] { QProcess::execute("lpadmin", {"-x", kRefusingQueue}); });
        const QList<RecordingMessageSink::Message> told = printInWindow(kRefusingQueue);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].text.contains(kRefused), qPrintable(told[0].text));

        const CommandResult r = runPrint({"--layout", "month", "--year", "2026", "--month", "8", m_picture},
            environment("PRINTER", kRefusingQueue));
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.out.contains(QStringLiteral("印刷しました")));
        QVERIFY2(r.err.contains(kRefused), qPrintable(r.err));
    }

    void heldJobsAreNoSuccess_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("reason"); // a word of the queue's own reasons
        // Said in the user's words, never the queue's raw keyword.
        QTest::newRow("a paused queue") << "cups-pdf:/solnea-pdf" << true << "一時停止";
        QTest::newRow("its device is missing") << "ipp://127.0.0.1:1/ipp/print" << false << "";
    }

    // The job is taken but the queue keeps it: the command says it was sent and waits, with the
    // queue's reason, and does not end in success.
    void heldJobsAreNoSuccess()
    {
        QFETCH(QString, device);
        QFETCH(bool, paused);
        QFETCH(QString, reason);
        const QString queue = QStringLiteral("solnea-held-%1").arg(QCoreApplication::applicationPid());
        if (QProcess::execute("lpadmin", {"-p", queue, "-E", "-v", device, "-P", kPpd}) != 0)
            QSKIP("no CUPS to add a queue to (run tools/cups-test-printer.sh start as root)");
        const auto removeQueue = qScopeGuard([&queue] {
            QProcess::execute("cancel", {"-a", queue});
            QProcess::execute("lpadmin", {"-x", queue});
        });
        if (paused)
            QCOMPARE(QProcess::execute("cupsdisable", {queue}), 0);

        const CommandResult r = runPrint({"--layout", "month", "--year", "2026", "--month", "8", m_picture},
            environment("PRINTER", queue));
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.out.contains(QStringLiteral("印刷しました")));
        QVERIFY2(
            r.err.contains(QStringLiteral("送りましたが")) && r.err.contains(QStringLiteral("待っています")),
            qPrintable(r.err));
        QVERIFY2(!r.err.contains(kRefused), qPrintable(r.err));
        QVERIFY2(r.err.contains(reason), qPrintable(r.err));
        QVERIFY2(r.err.contains(queue), qPrintable(r.err)); // the printer is named
        QVERIFY2(!r.err.contains(QStringLiteral("paused")), qPrintable(r.err));

        // The same words in the window.
        const QList<RecordingMessageSink::Message> told = printInWindow(queue);
        QCOMPARE(told.size(), 1);
        const QString said = told[0].text;
        QVERIFY2(said.contains(QStringLiteral("送りましたが")) && !said.contains(kRefused), qPrintable(said));
    }

    // What a job came to is a value of the one call the window and the command line make: the
    // state, the job and the queue's own reason, and what the user is told made from them.
    void jobOutcomeIsAValue_data()
    {
        QTest::addColumn<QString>("setUp"); // done to the queue before the job
        QTest::addColumn<int>("state");
        QTest::newRow("printing") << "" << int(JobOutcome::State::Printing);
        QTest::newRow("held: the queue is paused") << "cupsdisable" << int(JobOutcome::State::Waiting);
        QTest::newRow("refused: the queue takes no jobs") << "cupsreject" << int(JobOutcome::State::Refused);
    }

    void jobOutcomeIsAValue()
    {
        QFETCH(QString, setUp);
        QFETCH(int, state);
        const QString queue = QStringLiteral("solnea-outcome-%1").arg(QCoreApplication::applicationPid());
        if (QProcess::execute("lpadmin", {"-p", queue, "-E", "-v", "cups-pdf:/solnea-pdf", "-P", kPpd}) != 0)
            QSKIP("no CUPS to add a queue to (run tools/cups-test-printer.sh start as root)");
        const auto removeQueue = qScopeGuard([&queue] {
            QProcess::execute("cancel", {"-a", queue});
            QProcess::execute("lpadmin", {"-x", queue});
        });
        if (!setUp.isEmpty())
            QCOMPARE(QProcess::execute(setUp, {queue}), 0);
        const testing::ScopedEnvironment restore("PRINTER", queue.toUtf8());

        QImage picture(90, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        SystemPrinters printers;
        PrintTarget target(printers);
        const JobResult result
            = printPage({m_picture, picture, QSize(), CalendarKind::Month, 2026, 8, {}}, target);
        const JobOutcome &outcome = result.outcome;
        QCOMPARE(int(outcome.state), state);
        const bool printing = state == int(JobOutcome::State::Printing);
        QCOMPARE(outcome.accepted, printing);
        QCOMPARE(result.ok(), printing);
        if (state != int(JobOutcome::State::Refused))
            QVERIFY(outcome.jobId > 0); // taken by the queue, printing or held
        if (!printing) {
            QVERIFY(!outcome.reason.isEmpty());
            QCOMPARE(result.problem, jobOutcomeMessage(outcome));
            QCOMPARE(outcome.printer, queue);
            if (state == int(JobOutcome::State::Refused))
                QVERIFY2(result.problem.contains(outcome.reason), qPrintable(result.problem));
            else // held: the job waits, and the user is told not to print it again
                QVERIFY2(result.problem.contains(QStringLiteral("もう一度印刷しないで")),
                    qPrintable(result.problem));
        } else {
            QCOMPARE(jobOutcomeMessage(outcome),
                QStringLiteral("プリンター %1 に 1 ページを送りました（ジョブ %2）")
                    .arg(queue)
                    .arg(outcome.jobId));
        }
    }

    // Printed from the command line, the program says where the pages went, as the windows do.
    void commandLineSaysWhatItSent()
    {
        const CommandResult r = runPrint({"--layout", "month", "--year", "2026", "--month", "8", m_picture},
            QProcessEnvironment::systemEnvironment());
        if (r.err.contains(QStringLiteral("動いていません"))
            || r.err.contains(QStringLiteral("設定されていません")))
            QSKIP("no CUPS with a default printer (run tools/cups-test-printer.sh start as root)");
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(QRegularExpression(
                     QStringLiteral("^プリンター \\S+ に 1 ページを送りました（ジョブ \\d+）\n$"))),
            qPrintable(r.out));
    }

    // 印刷 in the main window says in its status line what became of the page: sent, with the
    // printer, the pages and the job; held by a paused queue, named, staying queued until it
    // resumes (never the raw keyword); or a server that is not running, which no printer set up
    // would help. Only what went wrong also comes as a message.
    void windowSaysWhatBecameOfThePage_data()
    {
        QTest::addColumn<QString>("setUp"); // done to the queue first; "stopped": no server there
        QTest::addColumn<QStringList>("said"); // in the status line, %1 the queue
        QTest::addColumn<bool>("message");
        QTest::newRow("sent") << "" << QStringList {"プリンター %1 に 1 ページを送りました（ジョブ "}
                              << false;
        QTest::newRow("a paused queue")
            << "cupsdisable" << QStringList {"プリンター %1 にジョブ ", "一時停止", "再開すると印刷されます"}
            << true;
        QTest::newRow("a stopped server") << "stopped" << QStringList {"CUPS", "動いていません"} << true;
    }

    void windowSaysWhatBecameOfThePage()
    {
        QFETCH(QString, setUp);
        QFETCH(QStringList, said);
        QFETCH(bool, message);
        const QString queue = QStringLiteral("solnea-window-%1").arg(QCoreApplication::applicationPid());
        if (QProcess::execute("lpadmin", {"-p", queue, "-E", "-v", "cups-pdf:/solnea-pdf", "-P", kPpd}) != 0)
            QSKIP("no CUPS to add a queue to (run tools/cups-test-printer.sh start as root)");
        const auto removeQueue = qScopeGuard([&queue] {
            QProcess::execute("cancel", {"-a", queue});
            QProcess::execute("lpadmin", {"-x", queue});
        });
        if (setUp == "cupsdisable")
            QCOMPARE(QProcess::execute(setUp, {queue}), 0);
        QTemporaryDir nowhere;
        const QByteArray server = qgetenv("CUPS_SERVER");
        if (setUp == "stopped") // where its socket was: nothing listens
            qputenv("CUPS_SERVER", QFile::encodeName(nowhere.filePath("cups.sock")));
        qputenv("PRINTER", queue.toUtf8());
        const auto restore = qScopeGuard([&server] {
            qunsetenv("PRINTER");
            qputenv("CUPS_SERVER", server);
        });
        SystemPrinters printers;
        testing::MainWindowHarness w(m_dir.path(), {.printers = &printers});
        w.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        w.settle();
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        w.form.onPrintClicked();
        QLabel *status = w.control<QLabel>("status");
        QVERIFY(status->isVisibleTo(&w.form));
        // The line as said, cut to the line's width where it is longer, whole in its tooltip.
        const auto whole
            = [status] { return status->toolTip().isEmpty() ? status->text() : status->toolTip(); };
        const QString line = whole();
        for (const QString &words : said)
            QVERIFY2(line.contains(words.contains(u'%') ? words.arg(queue) : words), qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral("paused")), qPrintable(line));
        QVERIFY2(!line.contains(kNoPrinter), qPrintable(line));
        QCOMPARE(w.messages.messages.size(), message ? 1 : 0);
        if (message)
            QCOMPARE(w.messages.messages[0].text, line);
        QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <= status->width());
        // Enlarged, more of it shows.
        w.form.resize(1900, 600);
        QTRY_COMPARE(whole(), line);
        QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <= status->width());
        QVERIFY(status->text().size() > 40 || status->text() == line);
    }

    // A queue the server does not have is named, not told as a printer never set up.
    void missingQueueIsNamed()
    {
        const QString missing = QStringLiteral("solnea-missing-%1").arg(QCoreApplication::applicationPid());
        SystemPrinters printers({}, missing);
        QString problem;
        QVERIFY(!printers.open(&problem));
        if (problem.contains(QStringLiteral("動いていません")))
            QSKIP("no CUPS to ask (run tools/cups-test-printer.sh start as root)");
        QVERIFY2(problem.contains(missing) && problem.contains(QStringLiteral("見つかりません")),
            qPrintable(problem));
    }

    // A server that never answers: 印刷 in the window says so (not that no printer is set up),
    // and the window goes on handling its events while the look-up waits.
    void silentServerInTheWindow()
    {
        SilentServer server;
        const testing::ScopedEnvironment restore("CUPS_SERVER", server.address().toUtf8());

        SystemPrinters printers;
        testing::MainWindowHarness w(m_dir.path(), {.printers = &printers});
        w.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        w.settle();
        int ticks = 0;
        bool buttonOffMeanwhile = false;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] {
            ++ticks;
            buttonOffMeanwhile |= !testing::control<QPushButton>(w.form, "printButton")->isEnabled();
        });
        ticker.start(50);
        // A second press while the first waits is no second job and no second message.
        QTimer::singleShot(200, [&] { w.form.onPrintClicked(); });
        w.form.onPrintClicked();
        QVERIFY(server.connections() > 0); // it did ask the silent server
        QVERIFY2(ticks > 2, "the window's events stood still while the server was asked");
        QVERIFY(buttonOffMeanwhile);
        QVERIFY(
            testing::control<QPushButton>(w.form, "printButton")->isEnabled()); // ready for the next press
        QCOMPARE(w.messages.messages.size(), 1);
        QVERIFY2(
            w.messages.messages[0].text.contains(kNotAnswering), qPrintable(w.messages.messages[0].text));
    }

    // The server answers the look-up, then falls silent before the job: the job gives up at its
    // limit, said as a server that does not answer, not as a refusal.
    void serverSilentDuringTheJob()
    {
        SystemPrinters printers({.lookUp = std::chrono::seconds(3), .job = std::chrono::seconds(2)});
        QString problem;
        const std::unique_ptr<PrinterSurface> page = printers.open(&problem);
        if (!page)
            QSKIP("no default printer (run tools/cups-test-printer.sh start as root)");
        page->painter().drawText(QPointF(100, 100), QStringLiteral("2026年8月"));

        SilentServer server;
        const testing::ScopedEnvironment restore("CUPS_SERVER", server.address().toUtf8());
        const JobOutcome outcome = page->endDocument();
        QVERIFY2(!outcome.accepted, "a silent server counted as printed");
        QCOMPARE(int(outcome.state), int(JobOutcome::State::NotAnswering));
        QVERIFY2(jobOutcomeMessage(outcome).contains(kNotAnswering), qPrintable(jobOutcomeMessage(outcome)));
        QVERIFY(server.connections() > 0);
    }

    // From the command line: printing gives up saying the server does not answer; a PDF never
    // asks the server at all.
    void silentServerFromTheCommandLine_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("printer") << false;
        QTest::newRow("pdf") << true;
    }

    void silentServerFromTheCommandLine()
    {
        QFETCH(bool, pdf);
        SilentServer server;
        const QString out = m_dir.filePath("out.pdf");
        QFile::remove(out);
        QStringList args {"--layout", "year", "--year", "2026", m_picture};
        if (pdf)
            args << "--pdf" << out;
        const CommandResult r = runPrint(args, environment("CUPS_SERVER", server.address()));
        if (pdf) {
            QCOMPARE(r.exitCode, 0);
            QVERIFY(QFileInfo(out).size() > 0);
            QCOMPARE(server.connections(), 0);
        } else {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(kNotAnswering), qPrintable(r.err));
            QVERIFY(server.connections() > 0);
        }
    }

private:
    // 印刷 in the window, on the queue PRINTER names: what the user was told.
    QList<RecordingMessageSink::Message> printInWindow(const QString &queue)
    {
        const testing::ScopedEnvironment restore("PRINTER", queue.toUtf8());
        SystemPrinters printers;
        testing::MainWindowHarness w(m_dir.path(), {.printers = &printers});
        w.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        w.settle();
        w.form.onPrintClicked();
        return w.messages.messages;
    }

    QTemporaryDir m_dir;
    QString m_picture;
};

QTEST_MAIN(TstPrintServer)
#include "tst_printserver.moc"
