// The HTTP side of temiros-server, on cpp-httplib: the routes, the log, the listening socket,
// and the orderly stop on SIGTERM and SIGINT.
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "server/bounded_http_server.h"
#include "server/id_journal.h"
#include "server/record_intake.h"
#include "server/record_journal.h"
#include "server/request_log.h"
#include "server/results_intake.h"
#include "server/server_options.h"
#include "server/server_program.h"
#include "server/web_files.h"

namespace temiros::server {
namespace {

constexpr const char* kPlainText = "text/plain; charset=utf-8";
// How long a connection may wait before its request begins, and how long a request may take to
// arrive: a browser sends its request at once, so neither needs to be long.
constexpr time_t kKeepAliveSeconds = 2;
constexpr time_t kReadSeconds = 5;
constexpr time_t kWriteSeconds = 5;

// What a request's handler leaves for its log line, which the library writes on the same
// thread after the answer.
struct RequestNotes {
  std::string fileName;
  std::string failure;
  std::string gameEvents;
  size_t bytesIn = 0;
};
thread_local RequestNotes notes;

// One write per line, so lines of several threads never mix.
void WriteToStderr(const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(STDERR_FILENO, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<size_t>(n);
  }
}

void Say(const std::string& text) { WriteToStderr("temiros-server: " + text + "\n"); }

std::optional<unsigned long long> ContentLength(const httplib::Request& req) {
  if (!req.has_header("Content-Length") || req.get_header_value_count("Content-Length") != 1) {
    return std::nullopt;
  }
  const std::string text = req.get_header_value("Content-Length");
  unsigned long long length = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return length;
}

// The subject's address: the connection's other end, or what the proxy in front says it is.
std::string AddressOf(const httplib::Request& req, const std::string& addressHeader) {
  if (!addressHeader.empty() && req.has_header(addressHeader.c_str())) {
    return req.get_header_value(addressHeader.c_str());
  }
  return req.remote_addr;
}

ResultPost PostOf(const httplib::Request& req, const std::string& addressHeader) {
  ResultPost post;
  post.address = AddressOf(req, addressHeader);
  post.length = ContentLength(req);
  post.chunked = req.has_header("Transfer-Encoding");
  post.contentType = req.get_header_value("Content-Type");
  if (req.has_header("X-Study-Key")) post.studyKey = req.get_header_value("X-Study-Key");
  post.gameId = req.get_header_value("Idempotency-Key");
  return post;
}

void Reply(httplib::Response& res, const Answer& a) {
  res.status = a.status;
  res.set_content(a.text + "\n", kPlainText);
  res.set_header("Cache-Control", "no-store");
  if (a.retryAfter > 0) res.set_header("Retry-After", std::to_string(a.retryAfter));
  if (a.recordSize >= 0) res.set_header("X-Record-Size", std::to_string(a.recordSize));
  notes.fileName = a.fileName;
  notes.failure = a.failure;
}

// A refusal before the body was read: the connection is closed after it, so the body that may
// follow is never read. (The answer says "Connection: close" as every answer does, one request
// per connection.)
void RefuseUnread(httplib::Response& res, const Answer& a) {
  Reply(res, a);
  BoundedHttpServer::CloseAfterAnswer();
}

// The listening socket's descriptor, caught when the library makes it.
std::atomic<int> listeningSocket{-1};

// Only SO_REUSEADDR, for a quick restart: never SO_REUSEPORT, which would let a second server
// on the same port take part of the connections without a word.
void ListeningSocketOptions(int sock) {
  const int on = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // An answer goes out in two writes (head, body): without this the second waits for the
  // client's delayed acknowledgement, some 40 ms.
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  listeningSocket = sock;
}

// Ends the server when SIGTERM or SIGINT arrives, from a thread of its own that waits for them
// (they are blocked in every other thread).
class StopOnSignal {
 public:
  StopOnSignal(const sigset_t& signals, httplib::Server& server)
      : thread_([this, signals, &server] { Wait(signals, server); }) {}

  ~StopOnSignal() {
    {
      std::lock_guard lock(mutex_);
      over_ = true;
    }
    changed_.notify_all();
    if (!signalled_) pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
  }

 private:
  void Wait(sigset_t signals, httplib::Server& server) {
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    std::unique_lock lock(mutex_);
    if (over_) return;
    signalled_ = true;
    Say(std::string("stopping on ") + strsignal(signal) +
        ": answering the requests taken, taking no more");
    // The server may not have begun listening yet: asked again until it has stopped.
    while (!over_) {
      server.stop();
      changed_.wait_for(lock, std::chrono::milliseconds(20));
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool over_ = false;
  std::atomic<bool> signalled_{false};
  std::thread thread_;
};

// Whether the folder inner is the folder outer or lies in it (both as the links lead).
bool IsWithin(const std::string& inner, const std::string& outer) {
  std::error_code e1;
  std::error_code e2;
  const std::filesystem::path in = std::filesystem::canonical(inner, e1);
  const std::filesystem::path out = std::filesystem::canonical(outer, e2);
  if (e1 || e2) return false;
  for (std::filesystem::path p = in;; p = p.parent_path()) {
    if (p == out) return true;
    if (p == p.parent_path()) return false;
  }
}

}  // namespace

int RunServer(const std::vector<std::string>& args) {
  const ParsedOptions parsed = ParseServerOptions(args);
  switch (parsed.outcome) {
    case OptionsOutcome::kHelp:
      std::cout << ServerUsage();
      return 0;
    case OptionsOutcome::kVersion:
      std::cout << "temiros-server " << TEMIROS_VERSION << "\n";
      return 0;
    case OptionsOutcome::kUsageError:
      std::cerr << "temiros-server: " << parsed.error << "\n" << ServerUsage();
      return 2;
    case OptionsOutcome::kRun:
      break;
  }
  ServerOptions o = parsed.options;
  if (!o.keyFile.empty()) {
    std::string error;
    o.key = ReadKeyFile(o.keyFile, error);
    if (o.key.empty()) {
      Say(error);
      return 1;
    }
  }

  // Blocked here, before any thread starts, so that every thread inherits the mask and only
  // the stopping thread takes them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A client gone before its answer is written is a failed write, not the end of the server.
  signal(SIGPIPE, SIG_IGN);

  const int webRoot = open(o.webDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (webRoot < 0) {
    Say("cannot open the web folder " + o.webDir + ": " + std::strerror(errno));
    return 1;
  }
  // Results in the web folder would be served to anyone who asks for them.
  if (IsWithin(o.resultsDir, o.webDir)) {
    Say("the results folder " + o.resultsDir + " lies in the web folder " + o.webDir +
        ", where anyone could fetch the results: keep them apart");
    return 1;
  }
  // The results store and the journal work in the current directory.
  if (chdir(o.resultsDir.c_str()) != 0) {
    Say("cannot enter the results folder " + o.resultsDir + ": " + std::strerror(errno));
    return 1;
  }
  IdJournal journal;
  if (const std::error_code e = journal.Open()) {
    Say(std::string("cannot open the journal ") + IdJournal::kFileName + " in " + o.resultsDir +
        ": " + e.message());
    return 1;
  }
  ResultsIntake intake(o.key, o.postsPerMinute, journal);
  RecordJournal recordJournal;
  if (const std::error_code e = recordJournal.Open()) {
    Say(std::string("cannot open the journal ") + RecordJournal::kFileName + " in " + o.resultsDir +
        ": " + e.message());
    return 1;
  }
  RecordIntake records(o.key, recordJournal);

  BoundedHttpServer server;
  server.set_socket_options(ListeningSocketOptions);
  server.set_keep_alive_timeout(kKeepAliveSeconds);
  // One request per connection: a subject's browser posts once per game, and with 500 clients
  // on kept-alive connections the later ones waited behind the earlier ones' next requests
  // (p99 2.2 s against 1.0 s, bench/server.sh).
  server.set_keep_alive_max_count(1);
  server.set_read_timeout(kReadSeconds);
  server.set_write_timeout(kWriteSeconds);
  // The library holds every body to this length, those our routes read too.
  static_assert(kLargestBody <= kLargestRequestBody && kLargestRecordChunk <= kLargestRequestBody);
  server.set_payload_max_length(kLargestRequestBody);
  server.set_default_headers(
      {{"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "no-referrer"}});

  // A client that waits for leave to send its body is told at once that it is too long.
  server.set_expect_100_continue_handler([&](const httplib::Request& req, httplib::Response& res) {
    const ResultPost post = PostOf(req, o.addressHeader);
    const Answer a =
        req.path == "/records" ? RecordIntake::CheckLength(post) : ResultsIntake::CheckLength(post);
    if (a.status == 0) return 100;
    RefuseUnread(res, a);
    return a.status;
  });

  // Reads a post's body of at most limit bytes, whose headers were checked; false, with the
  // refusal answered, when it ended before its Content-Length.
  const auto readBody = [&](const httplib::ContentReader& read, size_t limit,
                            const ResultPost& post, httplib::Response& res, std::string& body) {
    const bool whole = read([&](const char* data, size_t length) {
      if (body.size() + length > limit) return false;
      body.append(data, length);
      return true;
    });
    notes.bytesIn = body.size();
    if (whole && body.size() == *post.length) return true;
    Answer cut;
    cut.status = 400;
    cut.text = "the body ended before its Content-Length";
    RefuseUnread(res, cut);
    return false;
  };

  server.Post("/results", [&](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& read) {
    const ResultPost post = PostOf(req, o.addressHeader);
    notes.gameEvents = req.get_header_value("X-Game-Events");
    const Answer checked = intake.CheckHeaders(post, RateLimit::Clock::now());
    if (checked.status != 0) return RefuseUnread(res, checked);
    std::string body;
    if (!readBody(read, kLargestBody, post, res, body)) return;
    Reply(res, intake.Take(post, body));
  });

  // The chunks of web games' records, each stored once, in order.
  server.Post("/records", [&](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& read) {
    const ResultPost post = PostOf(req, o.addressHeader);
    const std::optional<long long> offset = RecordOffsetOf(req.get_header_value("X-Record-Offset"));
    const Answer checked = records.CheckHeaders(post, offset, RateLimit::Clock::now());
    if (checked.status != 0) return RefuseUnread(res, checked);
    std::string body;
    if (!readBody(read, kLargestRecordChunk, post, res, body)) return;
    Reply(res, records.Take(post, *offset, body));
  });

  server.Get("/health", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("ok\n", kPlainText);
    res.set_header("Cache-Control", "no-store");
  });
  server.Get(R"(/.*)", [webRoot](const httplib::Request& req, httplib::Response& res) {
    WebFile file = ReadWebFile(webRoot, req.path);
    res.status = file.status;
    if (file.status != 200) {
      res.set_content("not found\n", kPlainText);
      return;
    }
    // Looked at again on every visit: a study's page may change while the study runs.
    res.set_header("Cache-Control", "no-cache");
    res.set_content(std::move(file.body), file.contentType);
  });

  // Bodies to anything else are never read.
  const auto unread = [](int status, const char* text) {
    return [status, text](const httplib::Request&, httplib::Response& res,
                          const httplib::ContentReader&) {
      Answer a;
      a.status = status;
      a.text = text;
      RefuseUnread(res, a);
    };
  };
  server.Post(R"(.*)", unread(404, "not found"));
  server.Put(R"(.*)", unread(405, "not allowed"));
  server.Patch(R"(.*)", unread(405, "not allowed"));
  server.Delete(R"(.*)", unread(405, "not allowed"));

  server.set_logger([&o](const httplib::Request& req, const httplib::Response& res) {
    LoggedRequest r;
    r.time = std::chrono::system_clock::now();
    const std::string address = AddressOf(req, o.addressHeader);
    r.address = address;
    r.method = req.method;
    r.path = req.path;
    r.status = res.status;
    r.fileName = notes.fileName;
    r.failure = notes.failure;
    r.bytesIn = notes.bytesIn;
    r.gameEvents = notes.gameEvents;
    r.bytesOut = res.body.size();
    WriteToStderr(LogLine(r));
    notes = {};
  });

  server.onUnreadRequest = [](const std::string& address, size_t bytes) {
    LoggedRequest r;
    r.time = std::chrono::system_clock::now();
    r.address = address;
    r.method = "-";
    r.path = "-";
    r.bytesIn = bytes;
    r.failure = "closed unanswered: no request could be read (too long, broken or cut off)";
    WriteToStderr(LogLine(r));
  };

  int port = o.port;
  if (port == 0) {
    port = server.bind_to_any_port(o.bind);
  } else if (!server.bind_to_port(o.bind, port)) {
    port = -1;
  }
  if (port < 0) {
    Say("cannot listen on " + o.bind + " port " + std::to_string(o.port));
    return 1;
  }
  // The library's backlog of 5 would turn a crowd of subjects finishing at once away at the
  // door; listening again on the same socket sets the system's largest.
  if (listeningSocket >= 0) listen(listeningSocket, SOMAXCONN);

  Say("listening on " + o.bind + " port " + std::to_string(port) + "; results in " + o.resultsDir +
      "; " + std::to_string(journal.Stored()) + " games stored before, " +
      std::to_string(recordJournal.Games()) + " games' records");
  bool listened = false;
  {
    StopOnSignal stopper(stopSignals, server);
    listened = server.listen_after_bind();
  }
  close(webRoot);
  Say(listened ? "stopped" : "stopped: the listening socket failed");
  return listened ? 0 : 1;
}

}  // namespace temiros::server
