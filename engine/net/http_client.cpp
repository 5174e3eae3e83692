/*
 * Runs HTTP requests through a single libcurl multi handle without blocking the frame. Send
 * configures an Exchange and puts it in the active list; Poll, hooked into the input phase of the
 * frame, advances the transfers, moves completed ones to the finished list and then runs their
 * callbacks. Settle can wait for progress but leaves delivery to Poll. All of this shares one
 * State without a lock, so the calls belong on one thread.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace engine {
namespace {

// Everything one request needs until its callback has run. libcurl keeps raw pointers to this
// object and its error buffer, so it lives behind a unique_ptr and its address stays fixed while
// the lists shift.
struct Exchange {
  HttpClient::RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpClient::Callback callback;
  HttpResponse response;
  std::string caFile;
  std::string caPath;
  char errorText[CURL_ERROR_SIZE] = {};
  CURLcode failedToStart = CURLE_OK;  // set when the exchange never reached the wire

  ~Exchange() {
    // The easy handle goes first because it still refers to the header list. It must already be
    // out of the multi handle by now.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

// An exchange is in active or in finished, not both. A non-empty finished list also tells Poll
// that callbacks are being run.
struct State {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Exchange>> active;
  // Finished in this poll, callbacks not yet run (Cancel may still silence them).
  std::vector<std::unique_ptr<Exchange>> finished;
  HttpClient::RequestId next = 1;
  int hook = 0;
  std::string systemCaPath;
  bool systemCaPathKnown = false;
};

State& S() {
  static State s;
  return s;
}

// Called repeatedly as pieces arrive, so it appends. Returning any number other than the bytes
// offered would make libcurl abort the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  ex->response.body.append(data, size * count);
  return size * count;
}

// libcurl passes one complete header line per call. "Content-Type: text/html" is stored as that
// name and "text/html"; the blank closing line has no colon and is skipped. Repeated names stay as
// separate entries in order of arrival.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    ex->response.headers.clear();  // a new answer (after 100 Continue or the like)
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    ex->response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  return size * count;
}

// The folder of system certificates, so a configured CA file is trusted beside them and not
// instead of them.
const std::string& SystemCaPath() {
  State& s = S();
  // The flag, not the string, marks the lookup as done, so an empty outcome is remembered too.
  if (!s.systemCaPathKnown) {
    s.systemCaPathKnown = true;
    if (CURL* probe = curl_easy_init()) {
      char* path = nullptr;
      if (curl_easy_getinfo(probe, CURLINFO_CAPATH, &path) == CURLE_OK && path)
        s.systemCaPath = path;
      curl_easy_cleanup(probe);
    }
    // The error_code overload reports failure as false instead of throwing.
    std::error_code ec;
    if (s.systemCaPath.empty() && std::filesystem::is_directory("/etc/ssl/certs", ec))
      s.systemCaPath = "/etc/ssl/certs";
  }
  return s.systemCaPath;
}

CURLM* Multi() {
  State& s = S();
  if (!s.multi) {
    // Being a function-local static, this runs once per process; a failure is remembered and later
    // calls return null as well.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return nullptr;
    s.multi = curl_multi_init();
  }
  if (s.hook == 0) s.hook = Application::AddHook(FramePhase::Input, [] { HttpClient::Poll(); });
  return s.multi;
}

CURLcode Configure(Exchange& ex, const HttpRequest& req, const HttpSettings& settings) {
  CURL* e = ex.easy;
  CURLcode rc = CURLE_OK;
  // Keeps the first error and skips the options after it, so one check of rc at the end covers
  // them all.
  auto set = [&](CURLoption opt, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(e, opt, value);
  };
  set(CURLOPT_URL, req.url.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(&ex));
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
  set(CURLOPT_TIMEOUT_MS, settings.timeoutMs);
  set(CURLOPT_ERRORBUFFER, ex.errorText);
  set(CURLOPT_WRITEFUNCTION, &OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&ex));
  set(CURLOPT_HEADERFUNCTION, &OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(&ex));
  if (!settings.caFile.empty()) {
    ex.caFile = settings.caFile;
    set(CURLOPT_CAINFO, ex.caFile.c_str());
    ex.caPath = SystemCaPath();
    if (!ex.caPath.empty()) set(CURLOPT_CAPATH, ex.caPath.c_str());
  }
  if (req.method == "GET") {
    set(CURLOPT_HTTPGET, 1L);
  } else {
    // Other methods reuse the POST path to carry a body, with only the method name replaced. The
    // size is set before the body is copied, since libcurl would otherwise stop at the first zero
    // byte. The copy is needed because the request is gone once Send returns.
    if (req.method != "POST") set(CURLOPT_CUSTOMREQUEST, req.method.c_str());
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
    set(CURLOPT_COPYPOSTFIELDS, req.body.c_str());
  }
  for (const auto& [name, value] : req.headers) {
    // "Name;" is libcurl's way of sending a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    // libcurl copies the text, so the local string may go. The list itself must outlive the
    // transfer and is freed with the Exchange.
    ex.headers = curl_slist_append(ex.headers, line.c_str());
  }
  // Bodies go out at once instead of after a one-second wait for "100 Continue".
  ex.headers = curl_slist_append(ex.headers, "Expect:");
  set(CURLOPT_HTTPHEADER, ex.headers);
  return rc;
}

long SettingMs(const char* key, long fallback) {
  std::string text = Settings::Get(key, "");
  if (text.empty()) return fallback;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // Refuses text without digits, trailing characters and negatives: "2500" is accepted, "500ms"
  // falls back. Zero passes, and as a total timeout libcurl takes it as no limit.
  if (end == text.c_str() || *end != '\0' || v < 0) {
    Log::Warning("Setting {} = \"{}\" is not a number of milliseconds; using {}", key, text,
                 fallback);
    return fallback;
  }
  return v;
}

}  // namespace

// Send calls this for each request, so a changed setting applies from the next one on. Missing or
// malformed timeouts keep the struct's defaults.
HttpSettings HttpSettings::FromSettings() {
  HttpSettings s;
  s.connectTimeoutMs = SettingMs("http_connect_timeout_ms", s.connectTimeoutMs);
  s.timeoutMs = SettingMs("http_timeout_ms", s.timeoutMs);
  s.caFile = Settings::Get("http_ca_file", "");
  return s;
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback callback) {
  State& s = S();
  auto ex = std::make_unique<Exchange>();
  ex->id = s.next++;
  ex->callback = std::move(callback);
  // Copied now because ex is moved into the active list before the return.
  RequestId id = ex->id;
  CURLM* multi = Multi();
  ex->easy = multi ? curl_easy_init() : nullptr;
  if (!ex->easy) {
    ex->failedToStart = CURLE_FAILED_INIT;
  } else if (CURLcode rc = Configure(*ex, request, HttpSettings::FromSettings()); rc != CURLE_OK) {
    ex->failedToStart = rc;
  } else if (curl_multi_add_handle(multi, ex->easy) != CURLM_OK) {
    ex->failedToStart = CURLE_FAILED_INIT;
  }
  // A request that could not start still answers from the next poll, never from here.
  s.active.push_back(std::move(ex));
  return id;
}

// Unknown ids are ignored. A finished exchange only loses its callback and stays in the list,
// because Poll may be walking it at this moment.
void HttpClient::Cancel(RequestId id) {
  State& s = S();
  for (auto& ex : s.finished)
    if (ex->id == id) ex->callback = nullptr;
  auto it =
      std::find_if(s.active.begin(), s.active.end(), [id](const auto& e) { return e->id == id; });
  if (it == s.active.end()) return;
  // The handle must leave the multi before the erase destroys it; an exchange that failed to start
  // was never added.
  if (s.multi && (*it)->failedToStart == CURLE_OK) curl_multi_remove_handle(s.multi, (*it)->easy);
  s.active.erase(it);
}

void HttpClient::CancelAll() {
  State& s = S();
  for (auto& ex : s.finished) ex->callback = nullptr;
  for (auto& ex : s.active)
    if (s.multi && ex->failedToStart == CURLE_OK) curl_multi_remove_handle(s.multi, ex->easy);
  s.active.clear();
}

// Counts requests that failed to start but are not yet reported, and leaves out those whose
// callbacks are being run.
int HttpClient::InFlight() {
  return static_cast<int>(S().active.size());
}

// Waits up to maxMs for at least one request to finish and answers how many have, without running
// callbacks; a Poll must follow to deliver them. With three active and two still running it
// returns 1. Even maxMs 0 advances the transfers once.
int HttpClient::Settle(int maxMs) {
  State& s = S();
  if (s.active.empty() || !s.multi) return 0;
  int started = 0;
  for (const auto& ex : s.active) {
    if (ex->failedToStart != CURLE_OK) return 1;  // finishes at the next poll
    ++started;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  for (;;) {
    int running = 0;
    curl_multi_perform(s.multi, &running);
    if (running < started) return started - running;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return 0;
    // Sleeps until there is socket activity, for 50 ms or the time left at most, then checks
    // again.
    curl_multi_poll(s.multi, nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 50)), nullptr);
  }
}

void HttpClient::Poll() {
  State& s = S();
  if (s.active.empty() || !s.finished.empty()) return;  // idle, or called from a callback
  // Exchanges that never started finish now.
  for (auto it = s.active.begin(); it != s.active.end();) {
    if ((*it)->failedToStart != CURLE_OK) {
      Exchange& ex = **it;
      ex.response.error = curl_easy_strerror(ex.failedToStart);
      s.finished.push_back(std::move(*it));
      it = s.active.erase(it);
    } else {
      ++it;
    }
  }
  if (s.multi && !s.active.empty()) {
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Both values are taken out first, because removing the handle below invalidates msg.
      CURL* easy = msg->easy_handle;
      CURLcode result = msg->data.result;
      auto it = std::find_if(s.active.begin(), s.active.end(),
                             [easy](const auto& e) { return e->easy == easy; });
      if (it == s.active.end()) continue;
      Exchange& ex = **it;
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      ex.response.status = static_cast<int>(status);
      // Any complete answer counts as received, a 404 included. A transfer that breaks off after a
      // 200 status line does not, and its status is reset to 0.
      ex.response.received = result == CURLE_OK && status > 0;
      if (!ex.response.received) {
        // The buffer holds the more specific message when libcurl wrote one; otherwise the generic
        // text for the code is used.
        ex.response.error = ex.errorText[0] ? ex.errorText : curl_easy_strerror(result);
        ex.response.status = 0;
      }
      curl_multi_remove_handle(s.multi, easy);
      s.finished.push_back(std::move(*it));
      s.active.erase(it);
    }
  }
  // Callbacks last: they may send, cancel or poll again.
  for (size_t i = 0; i < s.finished.size(); ++i) {
    // Moved to a local so that a Cancel from inside the callback cannot destroy the function while
    // it runs.
    Callback cb = std::move(s.finished[i]->callback);
    s.finished[i]->callback = nullptr;
    if (cb) cb(s.finished[i]->response);
  }
  // Clearing reopens the guard at the top, so Poll does new work only after the callbacks have
  // returned.
  s.finished.clear();
}

}  // namespace engine
