/*
 * Binds a loopback socket on a port the kernel picks, then lets one accept thread hand each
 * connection to a worker thread. A worker parses a request out of its buffer, records it under the
 * mutex, calls the current handler and writes the reply. The request log, handler and worker list
 * are shared through that mutex, while the waiting loops poll an atomic stop flag. Stopping joins
 * the acceptor before the workers, so no worker can be added once the list is taken.
 */
#pragma once
// A small scripted HTTP/1.1 server on 127.0.0.1 for tests: it records every request (raw
// bytes, parsed parts, arrival time) and answers from a handler the test gives. Keep-alive
// connections are served, each on its own thread; stop() (or the destructor) ends them all.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

struct StubRequest {
  std::string method, target;
  std::vector<std::pair<std::string, std::string>> headers;  // as sent, in order
  std::string body;
  std::string raw;  // request line, headers and body exactly as received
  std::chrono::steady_clock::time_point arrived;
  int index = 0;  // 0-based, over the server's life

  // Compares names without regard to case, so "content-length" finds "Content-Length". The first
  // match wins when a name was sent twice, and an absent header looks the same as one with an
  // empty value.
  std::string header(const std::string& name) const {
    for (const auto& [n, v] : headers) {
      if (n.size() != name.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < n.size() && same; ++i)
        same = std::tolower(static_cast<unsigned char>(n[i])) ==
               std::tolower(static_cast<unsigned char>(name[i]));
      if (same) return v;
    }
    return {};
  }
};

struct StubReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int delayMs = 0;              // wait before answering (timeouts)
  bool closeWithout = false;    // drop the connection instead of answering
  bool closeDelimited = false;  // no Content-Length: the body ends when the connection does
};

class HttpStub {
 public:
  using Handler = std::function<StubReply(const StubRequest&)>;

  explicit HttpStub(Handler handler = {}) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listenFd_, 64);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started in the body because the thread uses members declared after handler_, and only once
    // the socket listens and port_ is set.
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~HttpStub() { stop(); }
  HttpStub(const HttpStub&) = delete;
  HttpStub& operator=(const HttpStub&) = delete;

  // Applies from the next request recorded; a call already under way keeps the copy it took.
  void setHandler(Handler h) {
    std::lock_guard lock(mu_);
    handler_ = std::move(h);
  }

  void stop() {
    // A second call returns at once, so the destructor after an explicit stop() neither joins nor
    // closes again.
    if (stopping_.exchange(true)) return;
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> workers;
    {
      std::lock_guard lock(mu_);
      // Moved out under the lock but joined without it, since a worker may still need mu_ to
      // record its request before it can end.
      workers.swap(workers_);
    }
    for (auto& w : workers) w.join();
    ::close(listenFd_);
  }

  int port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string hostHeader() const { return "127.0.0.1:" + std::to_string(port_); }

  std::vector<StubRequest> requests() const {
    std::lock_guard lock(mu_);
    return requests_;
  }
  std::size_t requestCount() const {
    std::lock_guard lock(mu_);
    return requests_.size();
  }

 private:
  void acceptLoop() {
    while (!stopping_) {
      pollfd p{listenFd_, POLLIN, 0};
      // The timeout bounds how long stop() waits for this thread; a blocking accept would not
      // notice the flag.
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(mu_);
      workers_.emplace_back([this, fd] { serve(fd); });
    }
  }

  // Reads until `buf` holds at least `want` bytes, or the peer closes, or we stop.
  bool fill(int fd, std::string& buf, std::size_t want) {
    char chunk[16384];
    // May read past `want`. The surplus stays in buf as the start of the next request, which is
    // why serve() erases just the bytes it used.
    while (buf.size() < want) {
      pollfd p{fd, POLLIN, 0};
      if (stopping_) return false;
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      buf.append(chunk, std::size_t(n));
    }
    return true;
  }

  bool readHead(int fd, std::string& buf, std::size_t& headEnd) {
    // Asking for one byte more than is held means "wait for new data". The search then restarts
    // from the front, so a blank line split across two reads is still found.
    while ((headEnd = buf.find("\r\n\r\n")) == std::string::npos)
      if (!fill(fd, buf, buf.size() + 1)) return false;
    // Moves past the blank line: for "GET / HTTP/1.1\r\n\r\n" find gives 14 and headEnd becomes
    // 18.
    headEnd += 4;
    return true;
  }

  void serve(int fd) {
    std::string buf;
    while (!stopping_) {
      std::size_t headEnd = 0;
      if (!readHead(fd, buf, headEnd)) break;
      StubRequest req;
      req.arrived = std::chrono::steady_clock::now();
      const std::string head = buf.substr(0, headEnd);
      std::size_t pos = head.find("\r\n");
      const std::string first = head.substr(0, pos);
      // "GET /a HTTP/1.1" has its first and last space at 3 and 6, so the target is the 2
      // characters from index 4.
      const auto sp1 = first.find(' '), sp2 = first.rfind(' ');
      req.method = first.substr(0, sp1);
      req.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
      pos += 2;
      // The closing empty line starts at headEnd - 2. With no headers pos is already there and the
      // loop is skipped.
      while (pos < headEnd - 2) {
        const auto eol = head.find("\r\n", pos);
        const std::string line = head.substr(pos, eol - pos);
        const auto colon = line.find(':');
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        req.headers.emplace_back(line.substr(0, colon), value);
        pos = eol + 2;
      }
      const std::string lenText = req.header("Content-Length");
      const std::size_t bodyLen = lenText.empty() ? 0 : std::stoul(lenText);
      if (!fill(fd, buf, headEnd + bodyLen)) break;
      req.body = buf.substr(headEnd, bodyLen);
      req.raw = buf.substr(0, headEnd + bodyLen);
      buf.erase(0, headEnd + bodyLen);

      Handler handler;
      {
        std::lock_guard lock(mu_);
        // Taken under the same lock as the push, so index matches the place in requests() even
        // with several connections.
        req.index = int(requests_.size());
        requests_.push_back(req);
        // Copied so it can run unlocked: a slow handler holds up no other connection, and it may
        // call requests() or setHandler() itself.
        handler = handler_;
      }
      StubReply reply = handler ? handler(req) : StubReply{};
      // Sleeps in 5 ms slices so that stop() need not sit out a long delay.
      for (int waited = 0; waited < reply.delayMs && !stopping_; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (reply.closeWithout || stopping_) break;
      std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Stub\r\n";
      for (const auto& [n, v] : reply.headers) out += n + ": " + v + "\r\n";
      if (reply.closeDelimited)
        out += "Connection: close\r\n\r\n" + reply.body;
      else
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
      // MSG_NOSIGNAL makes a write to a closed connection an error instead of a SIGPIPE, which
      // would end the test process.
      if (::send(fd, out.data(), out.size(), MSG_NOSIGNAL) < 0 || reply.closeDelimited) break;
    }
    ::close(fd);
  }

  Handler handler_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  // Guards handler_, workers_ and requests_; mutable so the const getters can lock it.
  mutable std::mutex mu_;
  std::vector<std::thread> workers_;
  std::vector<StubRequest> requests_;
};

}  // namespace testing_support
