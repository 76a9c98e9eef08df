// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/curlhttpclient.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <curl/curl.h>
#include <mutex>

namespace solnea {

namespace {

// Runs one HTTP request at a time on a libcurl handle kept for the life of the client, and reports
// the result as an HttpResponse with an error kind and a Japanese message. send sets the options
// afresh, then curl_easy_perform calls takeHeader, takeBody and, when the caller can cancel,
// checkCancelled; these share the Transfer on send's stack. Afterwards errorOf sorts libcurl's
// code into an HttpError and messageOf words it. Calls to send on one object must not overlap,
// since they use the same handle.
struct Transfer {
    HttpResponse *response;
    std::size_t maxBytes;
    const std::atomic<bool> *cancelled;
    // Tells the size cap apart from other write errors: libcurl reports both as CURLE_WRITE_ERROR.
    bool tooLarge = false;
};

// A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which errorOf turns into
// Cancelled. The flag is atomic, so another thread may set it during the transfer.
int checkCancelled(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto &t = *static_cast<Transfer *>(user);
    return t.cancelled && t.cancelled->load() ? 1 : 0;
}

// libcurl hands the body over decoded, so the cap counts bytes after decompression. With maxBytes
// 1000 and 900 held, a piece of 100 still fits, while one of 101 is refused whole.
std::size_t takeBody(char *data, std::size_t size, std::size_t count, void *user)
{
    auto &t = *static_cast<Transfer *>(user);
    const std::size_t n = size * count;
    if (t.response->body.size() + n > t.maxBytes) {
        t.tooLarge = true;
        return 0; // ends the transfer
    }
    t.response->body.append(data, n);
    return n;
}

// Also drops the line break that libcurl leaves at the end of a header line. isspace needs the
// cast, since a negative char is undefined there.
std::string trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

// The headers of each answer in turn: a redirect's are dropped when the next status line comes.
std::size_t takeHeader(char *data, std::size_t size, std::size_t count, void *user)
{
    auto &t = *static_cast<Transfer *>(user);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        t.response->headers.clear();
        return n;
    }
    // The blank line that ends the headers has no colon and is passed over, yet n must be
    // returned: a smaller count would end the transfer as a write error.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return n;
    // HTTP ignores the case of header names, so they are kept in lower case: "Location: /cal/" is
    // stored as "location" with "/cal/".
    std::string name(line.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    t.response->headers.emplace_back(std::move(name), trimmed(line.substr(colon + 1)));
    return n;
}

HttpError errorOf(CURLcode code, bool tooLarge, bool wasSecure)
{
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpError::Cancelled;
    case CURLE_OK:
        return HttpError::None;
    case CURLE_URL_MALFORMAT:
        return HttpError::BadAddress;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Only a redirect gets here, the first address was checked before: from https:// only
        // https:// is allowed.
        return wasSecure ? HttpError::InsecureRedirect : HttpError::BadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
        return HttpError::NoConnection;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::TimedOut;
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpError::TooManyRedirects;
    // Comes when the announced length is already over the cap; a length that was not announced is
    // caught by takeBody and arrives as CURLE_WRITE_ERROR.
    case CURLE_FILESIZE_EXCEEDED:
        return HttpError::TooLarge;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return HttpError::Certificate;
    case CURLE_WRITE_ERROR:
        return tooLarge ? HttpError::TooLarge : HttpError::Broken;
    default:
        return HttpError::Broken;
    }
}

std::string messageOf(HttpError error, CURLcode code, std::size_t maxBytes)
{
    switch (error) {
    case HttpError::None:
        return {};
    case HttpError::BadAddress:
        return "アドレスが http:// でも https:// でもないか、読めません";
    case HttpError::NoConnection:
        if (code == CURLE_SSL_CONNECT_ERROR)
            return "サーバーと暗号化した接続（TLS）を始められません";
        return code == CURLE_COULDNT_RESOLVE_HOST
            ? "サーバーの名前が見つかりません（ネットワークにつながっていますか）"
            : "サーバーにつながりません";
    case HttpError::TimedOut:
        return "サーバーの応答が時間内に終わりませんでした";
    case HttpError::TooManyRedirects:
        return "転送（リダイレクト）が多すぎます";
    case HttpError::InsecureRedirect:
        return "https:// から暗号化のない http:// などへの転送は受け付けません";
    case HttpError::TooLarge:
        return "応答が大きすぎます（" + std::to_string(maxBytes >> 20) + " MiB まで）";
    case HttpError::Certificate:
        return "サーバーの証明書を信頼できません";
    case HttpError::Broken:
        return std::string("応答が途中で切れたか、読めません（") + curl_easy_strerror(code) + "）";
    case HttpError::Cancelled:
        return "取得をやめました";
    }
    return {};
}

} // namespace

CurlHttpClient::CurlHttpClient()
{
    static std::once_flag once;
    // The first client does the process-wide setup, even when several are built on different
    // threads at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_handle = curl_easy_init();
}

CurlHttpClient::~CurlHttpClient()
{
    if (m_handle)
        curl_easy_cleanup(static_cast<CURL *>(m_handle));
}

HttpResponse CurlHttpClient::send(const HttpRequest &request)
{
    HttpResponse response;
    const bool secure = request.url.starts_with("https://");
    if (!secure && !request.url.starts_with("http://")) {
        response.error = HttpError::BadAddress;
        response.message = messageOf(response.error, CURLE_OK, request.maxBytes);
        return response;
    }
    CURL *curl = static_cast<CURL *>(m_handle);
    if (!curl) {
        response.error = HttpError::Broken;
        response.message = "ネットワークの部分を用意できません";
        return response;
    }
    // Clears the options of the previous request but keeps its open connections for reuse.
    curl_easy_reset(curl);
    Transfer transfer {&response, request.maxBytes, request.cancelled};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    // With maxRedirects 0 the 3xx answer itself comes back with its location header and no error;
    // DavCalDavClient counts on this.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "solnea");
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, takeHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // Progress calls are off by default: without NOPROGRESS at 0, checkCancelled would not run.
    if (request.cancelled) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancelled);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    }
    if (const char *certificates = std::getenv("SSL_CERT_FILE"); certificates && *certificates)
        curl_easy_setopt(curl, CURLOPT_CAINFO, certificates);
    // HEAD needs NOBODY: named through CUSTOMREQUEST, it would leave libcurl waiting for a body
    // that does not come.
    if (request.method == "HEAD")
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (request.method != "GET")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!request.body.empty()) {
        // libcurl keeps this pointer without copying, so the request's body must stay unchanged
        // until the transfer ends. POSTFIELDS selects POST and CUSTOMREQUEST replaces just the
        // method word, so a PROPFIND goes out with its body.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    if (!request.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(curl, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str());
    }
    curl_slist *headers = nullptr;
    for (const auto &[name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // A body of ours is sent at once, without waiting for a 100 Continue.
    headers = curl_slist_append(headers, "Expect:");
    // The handle refers to this list without copying it, so it is freed only after
    // curl_easy_perform.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    char *last = nullptr;
    // The string belongs to the handle, so it is copied before the reset below.
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &last) == CURLE_OK && last)
        response.finalUrl = last;
    response.error = errorOf(code, transfer.tooLarge, secure);
    response.message = messageOf(response.error, code, request.maxBytes);
    // A body cut short is not passed on; the status, headers and final address stay for the
    // caller.
    if (response.error != HttpError::None)
        response.body.clear();
    // The password is the caller's: nothing of it stays in the handle kept for the next request.
    curl_easy_reset(curl);
    return response;
}

} // namespace solnea
