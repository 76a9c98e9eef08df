// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/caldavclient.h"

namespace solnea {

// CalDAV over the HTTP client, its answers read with Qt's XML reader by namespace.
class DavCalDavClient final : public CalDavClient
{
public:
    // The client keeps a reference to http, so that object has to outlive it.
    DavCalDavClient(HttpClient &http, std::string user, std::string password, int thisYear);
    ~DavCalDavClient() override;
    DavCalDavClient(const DavCalDavClient &) = delete;
    DavCalDavClient &operator=(const DavCalDavClient &) = delete;

    // Only the pointer is kept: the flag must stay alive until another pointer, or null, takes its
    // place. Setting the flag afterwards needs no second call here, since both sides look at the
    // same atomic.
    void setCancelled(const std::atomic<bool> *cancelled) override { m_cancelled = cancelled; }
    Outcome discover(const std::string &url, std::vector<CalDavCalendar> &found, std::string &error) override;
    Outcome fetch(const std::string &calendarUrl, CalDavCopy &copy, std::string &error) override;
    Outcome update(const std::string &calendarUrl, CalDavCopy &copy, std::string &error) override;

private:
    // Declared but not defined here, which is enough for send() to take it by reference.
    struct Exchange;
    Outcome send(Exchange &e, std::string &error);
    Outcome multiget(const std::string &calendarUrl, const std::vector<std::string> &hrefs,
        std::vector<CalDavResource> &got, std::string &error);
    Outcome collectionTag(const std::string &calendarUrl, CalDavCopy &tags, std::string &error);
    Outcome syncCollection(const std::string &calendarUrl, CalDavCopy &copy, std::string &error);
    Outcome compareEtags(const std::string &calendarUrl, CalDavCopy &copy, std::string &error);

    HttpClient &m_http;
    std::string m_user;
    std::string m_password;
    int m_thisYear;
    // Null until setCancelled() is called, and null again if that is passed null, so test it
    // before reading the flag.
    const std::atomic<bool> *m_cancelled = nullptr;
};

} // namespace solnea
