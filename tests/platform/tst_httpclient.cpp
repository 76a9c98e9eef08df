// SPDX-License-Identifier: GPL-3.0-or-later
// The libcurl client against a real web server on 127.0.0.1: what it follows, what it refuses and
// how it ends an answer that is too slow, too large or broken, over plain HTTP and over TLS.
#include "platform/curlhttpclient.h"
#include "tests/support/httptestserver.h"

#include <QFile>
#include <QTest>

#include <thread>

using namespace solnea;

// Lets HttpError be a column of a test table. The macro has to stand outside any namespace, hence
// the qualified name.
Q_DECLARE_METATYPE(solnea::HttpError)

class TestHttpClient : public QObject
{
    Q_OBJECT

private:
    HttpTestServer m_plain;
    HttpTestServer m_tls {true};
    // The bytes both servers hand out as family.ics, kept to compare with the bodies that come
    // back. Filled once in initTestCase and only read after that.
    QByteArray m_calendar;

    // Each call makes a client of its own, so no connection or credentials pass from one request
    // to the next. The defaults, 60 seconds and 32 MiB, are wide enough that a test which names no
    // limit is not ended by one.
    static HttpResponse get(const QString &url, int timeoutMs = 60000, std::size_t maxBytes = 32u << 20)
    {
        CurlHttpClient client;
        HttpRequest request;
        request.url = url.toStdString();
        request.totalTimeout = std::chrono::milliseconds(timeoutMs);
        request.maxBytes = maxBytes;
        return client.send(request);
    }

private slots:
    void initTestCase()
    {
        QFile file(QStringLiteral(SOLNEA_ICS_CORPUS "/rie-google-weekly-lisbon.ics"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_calendar = file.readAll();
        // Both servers get the same file before they start. A failure here ends the run, because
        // QtTest calls no test after a failed initTestCase.
        for (HttpTestServer *server : {&m_plain, &m_tls}) {
            QVERIFY(server->addFile(QStringLiteral("family.ics"), m_calendar));
            const QString problem = server->start();
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

    void answers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<HttpError>("error");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("wholeFile");
        const int big = 32 << 20;
        QTest::newRow("file") << "/files/family.ics" << 60000 << big << HttpError::None << 200 << true;
        // The number in the path is one less than the redirects the row is named for. This row and
        // the next mark the limit from both sides: five are followed, the sixth ends the exchange.
        QTest::newRow("five redirects")
            << "/redirect/4/files/family.ics" << 60000 << big << HttpError::None << 200 << true;
        QTest::newRow("six redirects")
            << "/redirect/5/files/family.ics" << 60000 << big << HttpError::TooManyRedirects << 0 << false;
        QTest::newRow("redirect loop")
            << "/loop" << 60000 << big << HttpError::TooManyRedirects << 0 << false;
        QTest::newRow("gzip, decoded")
            << "/gzip/family.ics" << 60000 << big << HttpError::None << 200 << true;
        // An answer with an error status is still a complete exchange: error stays None and the
        // caller has to look at the status.
        QTest::newRow("not found") << "/status/404" << 60000 << big << HttpError::None << 404 << false;
        QTest::newRow("slow past the limit")
            << "/slow/5/files/family.ics" << 700 << big << HttpError::TimedOut << 0 << false;
        // The cap here is 1 << 20, or 1048576 bytes. The time limit stays at 60 seconds, so it is
        // the size that must end the exchange.
        QTest::newRow("endless past the cap")
            << "/endless" << 60000 << (1 << 20) << HttpError::TooLarge << 200 << false;
        QTest::newRow("cut short") << "/truncated/family.ics" << 60000 << big << HttpError::Broken << 200
                                   << false;
        QTest::newRow("no password") << "/auth/anna/kagi/files/family.ics" << 60000 << big << HttpError::None
                                     << 401 << false;
    }

    void answers()
    {
        QFETCH(QString, path);
        QFETCH(int, timeoutMs);
        QFETCH(int, maxBytes);
        QFETCH(HttpError, error);
        QFETCH(int, status);
        QFETCH(bool, wholeFile);
        const HttpResponse r = get(m_plain.url(path), timeoutMs, std::size_t(maxBytes));
        QCOMPARE(int(r.error), int(error));
        // The status is compared only where the exchange succeeded. A failed one must bring a
        // message instead, whatever status the row lists.
        if (error == HttpError::None)
            QCOMPARE(r.status, status);
        else
            QVERIFY(!r.message.empty());
        // A failed exchange hands over no body, so half a calendar cannot be taken for a whole
        // one. For 404 and 401 the body is left open, as the server may send a page with them.
        if (wholeFile)
            QCOMPARE(QByteArray::fromStdString(r.body), m_calendar);
        else if (error != HttpError::None)
            QVERIFY(r.body.empty());
    }

    void aMissingServerIsNoConnection()
    {
        // The server is started to get a real address and stopped again before the request, so
        // nothing listens there any more.
        HttpTestServer gone;
        QVERIFY(gone.start().isEmpty());
        const QString url = gone.url(QStringLiteral("/files/family.ics"));
        gone.stop();
        const HttpResponse r = get(url);
        QCOMPARE(int(r.error), int(HttpError::NoConnection));
        // The message must not repeat the address that was asked for.
        QVERIFY(r.message.find("127.0.0.1") == std::string::npos);
    }

    void anotherThreadEndsAnExchangeUnderWay()
    {
        std::atomic<bool> cancelled {false};
        CurlHttpClient client;
        HttpRequest request;
        request.url = m_plain.url(QStringLiteral("/slow/30/files/family.ics")).toStdString();
        // The limit of 20 seconds lies far beyond the 200 ms after which the flag is set, so the
        // result can be told apart from TimedOut.
        request.totalTimeout = std::chrono::milliseconds(20000);
        request.cancelled = &cancelled;
        std::thread stop([&cancelled] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            cancelled = true;
        });
        const HttpResponse r = client.send(request);
        // Joined before the comparison: a failing QCOMPARE returns from the function, and
        // destroying a thread that is still joinable ends the program. The join also keeps the
        // flag alive for as long as the thread may write to it.
        stop.join();
        QCOMPARE(int(r.error), int(HttpError::Cancelled));
    }

    void conditionalRequestIsAnsweredBy304()
    {
        const HttpResponse first = get(m_plain.url(QStringLiteral("/files/family.ics")));
        QCOMPARE(first.status, 200);
        // Both headers must be there first, or the requests below would carry empty conditions.
        QVERIFY(!first.header("etag").empty());
        QVERIFY(!first.header("last-modified").empty());
        // Each condition is sent in a request of its own, so that one that works cannot hide one
        // that does not.
        for (const auto &[name, value] : {std::pair {std::string("If-None-Match"), first.header("etag")},
                 std::pair {std::string("If-Modified-Since"), first.header("last-modified")}}) {
            CurlHttpClient client;
            HttpRequest request;
            request.url = m_plain.url(QStringLiteral("/files/family.ics")).toStdString();
            request.headers.push_back({name, value});
            const HttpResponse again = client.send(request);
            QCOMPARE(int(again.error), int(HttpError::None));
            // 304 is no error and brings no body: the caller goes on using the copy it has.
            QCOMPARE(again.status, 304);
            QVERIFY(again.body.empty());
        }
    }

    void otherMethodsCarryTheirBodyAndCredentials()
    {
        CurlHttpClient client;
        HttpRequest request;
        request.method = "PROPFIND";
        request.url = m_plain.url(QStringLiteral("/auth/anna/kagi/files/family.ics")).toStdString();
        request.headers.push_back({"Depth", "0"});
        request.headers.push_back({"Content-Type", "application/xml; charset=utf-8"});
        request.body
            = "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><resourcetype/></prop></propfind>";
        // The name and password match those in the path. Without them the same path gives 401, as
        // the row "no password" in answers_data shows.
        request.user = "anna";
        request.password = "kagi";
        const HttpResponse r = client.send(request);
        QCOMPARE(int(r.error), int(HttpError::None));
        QCOMPARE(r.status, 200);
        // The server's log proves that the method went out as PROPFIND, which the status alone
        // would not show.
        QVERIFY(m_plain.log().contains(QStringLiteral("PROPFIND /auth/anna/kagi/files/family.ics 200")));
        // The same handle asked again without credentials sends none.
        HttpRequest plain;
        plain.url = request.url;
        QCOMPARE(client.send(plain).status, 401);
    }

    void tlsIsTrustedOnlyWithTheCertificateGiven()
    {
        const QString url = m_tls.url(QStringLiteral("/files/family.ics"));
        // Cleared first, so that a value from the surroundings of the test run cannot make the
        // certificate pass.
        qunsetenv("SSL_CERT_FILE");
        const HttpResponse untrusted = get(url);
        QCOMPARE(int(untrusted.error), int(HttpError::Certificate));
        qputenv("SSL_CERT_FILE", m_tls.certificateFile().toLocal8Bit());
        const HttpResponse trusted = get(url);
        QCOMPARE(int(trusted.error), int(HttpError::None));
        QCOMPARE(trusted.status, 200);
        QCOMPARE(QByteArray::fromStdString(trusted.body), m_calendar);
        // From https:// to http:// is refused before anything is sent in the clear.
        const HttpResponse down = get(m_tls.url(QStringLiteral("/to-http/files/family.ics")));
        // Asked while the certificate is still accepted, so the first step over TLS succeeds and
        // the error comes from the redirect itself. The variable is removed only after this.
        QCOMPARE(int(down.error), int(HttpError::InsecureRedirect));
        qunsetenv("SSL_CERT_FILE");
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
