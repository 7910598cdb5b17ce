/*
 * Parses the address text, resolves it once, and then drives a non-blocking socket through
 * Waiting, Connecting, Greeting and Greeted from Poll, called once a frame. Poll connects when a
 * retry is due, checks the connect's result, sends the demo greeting, and then calls Receive,
 * which checks the editor's greeting and hands whole messages to the listener. Flush drains the
 * queue that Send fills. Any failure goes through Close, which logs nothing itself, empties both
 * buffers and sets the next attempt a second later.
 */
#include "tools/live/SyncConnection.h"

#include "base/Utf8.h"
#include "tools/live/LiveMessages.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

// Send drops whatever would take the queue past this, so the capacity reserved in Create is never
// outgrown and the queue never allocates again.
constexpr std::size_t MaxQueued = 1 << 16;  // bytes waiting for the editor

}  // namespace

std::unique_ptr<SyncConnection> SyncConnection::Create(const std::string& text) {
    std::string host = "127.0.0.1";
    std::string port = std::to_string(Sync::DefaultPort);
    const std::size_t colon = text.rfind(':');
    // "9000" is all digits, so it is a port on 127.0.0.1. "host:1338" has exactly one colon and is
    // split there, and ":1338" keeps the default host. "::1" has more than one colon, so all of it
    // is the host and the port is the default.
    const bool allDigits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (allDigits) {
        port = text;
    } else if (colon != std::string::npos && text.find(':') == colon) {
        if (colon > 0)
            host = text.substr(0, colon);
        port = text.substr(colon + 1);
    } else if (!text.empty()) {
        host = text;  // a name, or an IPv6 address without a port
    }
    unsigned number = 0;
    const auto parsed = std::from_chars(port.data(), port.data() + port.size(), number);
    // The whole port must parse, so "12x", "" (from "host:") and "0" are all refused before any
    // lookup.
    if (port.empty() || parsed.ec != std::errc() || parsed.ptr != port.data() + port.size() || number == 0 ||
        number > 65535) {
        Log(LiveMessages::SyncNoAddress, Printable(text).c_str(), "the port must be a number from 1 to 65535");
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (error != 0 || found == nullptr) {
        Log(LiveMessages::SyncNoAddress, Printable(text).c_str(), gai_strerror(error));
        return nullptr;
    }
    std::unique_ptr<SyncConnection> connection(new SyncConnection());
    connection->address = std::make_unique<sockaddr_storage>();
    // Only the first address found is kept, and every later attempt reconnects to it without
    // resolving the host again.
    std::memcpy(connection->address.get(), found->ai_addr, found->ai_addrlen);
    connection->addressLength = static_cast<unsigned>(found->ai_addrlen);
    freeaddrinfo(found);
    connection->shown = Printable(host) + ":" + port;
    connection->out.reserve(MaxQueued + 4096);
    return connection;
}

SyncConnection::~SyncConnection() {
    if (fd >= 0)
        close(fd);
}

void SyncConnection::Send(const std::string& bytes) {
    // The check is on the total, so a message that does not fit is dropped whole rather than
    // queued in part.
    if (state != State::Greeted || out.size() + bytes.size() > MaxQueued)
        return;
    out += bytes;
}

void SyncConnection::Close(double now) {
    if (fd >= 0)
        close(fd);
    fd = -1;
    state = State::Waiting;
    nextAttempt = now + RetrySeconds;
    // Dropping the half-read and unsent bytes keeps the next connection from starting in the
    // middle of the old stream.
    inSize = 0;
    out.clear();
}

void SyncConnection::Connect(double now) {
    fd = socket(address->ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        nextAttempt = now + RetrySeconds;
        return;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const int result = connect(fd, reinterpret_cast<const sockaddr*>(address.get()), addressLength);
    // A non-blocking connect usually gives EINPROGRESS, and Poll learns the outcome later. On
    // loopback it may finish at once with 0.
    if (result == 0 || errno == EINPROGRESS) {
        state = State::Connecting;
        return;
    }
    // The absence is logged only once while the editor stays away, until a greeting resets
    // saidAbsent, so retries each second do not fill the log.
    if (!saidAbsent)
        Log(LiveMessages::SyncAbsent, shown.c_str(), std::strerror(errno));
    saidAbsent = true;
    Close(now);
}

void SyncConnection::Flush(double now) {
    while (!out.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error here instead of a signal that
        // would end the process.
        const ssize_t sent = send(fd, out.data(), out.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            out.erase(0, static_cast<std::size_t>(sent));  // moves the rest down; never allocates
            continue;
        }
        // A full socket buffer leaves the rest queued for the next frame. A send of 0 bytes, or
        // any other error, means the editor is gone.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        Log(LiveMessages::SyncGone, shown.c_str());
        Close(now);
        return;
    }
}

void SyncConnection::Receive(double now, Listener& listener) {
    // Reads until the socket has nothing left, so a frame handles everything that arrived since
    // the last one.
    for (;;) {
        const ssize_t got = recv(fd, in.data() + inSize, in.size() - inSize, 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (got <= 0) {
            // The editor went away: within a message, what it sent was cut.
            if (state == State::Greeted && inSize > 0)
                Log(LiveMessages::SyncMalformed, shown.c_str(),
                    ("a message cut short (" + std::to_string(inSize) + " bytes of command " +
                     std::to_string(in[0]) + ")")
                        .c_str());
            else if (state == State::Greeting && inSize > 0)
                Log(LiveMessages::SyncNotAnEditor, shown.c_str());
            else
                Log(LiveMessages::SyncGone, shown.c_str());
            Close(now);
            return;
        }
        inSize += static_cast<std::size_t>(got);

        if (state == State::Greeting) {
            const std::size_t length = Sync::EditorGreeting.size();
            const std::size_t have = std::min(inSize, length);
            // Only the bytes received so far are compared, so a peer that is not an editor is
            // refused on its first wrong byte, without waiting for a whole greeting.
            if (std::memcmp(in.data(), Sync::EditorGreeting.data(), have) != 0) {
                Log(LiveMessages::SyncNotAnEditor, shown.c_str());
                Close(now);
                return;
            }
            if (inSize < length)
                continue;
            // Bytes after the greeting are kept and parsed below in the same pass.
            std::memmove(in.data(), in.data() + length, inSize - length);
            inSize -= length;
            state = State::Greeted;
            saidAbsent = false;
            listener.OnGreeted();
            // The listener queues its track requests in OnGreeted, and this sends them at once.
            // Flush may close the connection, hence the check after it.
            Flush(now);
            if (state != State::Greeted)
                return;
        }

        std::size_t at = 0;
        while (at < inSize) {
            Sync::Message message;
            // Messages are parsed in place from offset `at`. A tail that is not yet a whole
            // message stays and is moved to the front for the next read.
            const Sync::Read read = Sync::ReadMessage(in.data() + at, inSize - at, listener.TracksAsked(), message);
            if (read.outcome == Sync::Read::Incomplete)
                break;
            if (read.outcome == Sync::Read::Malformed) {
                Log(LiveMessages::SyncMalformed, shown.c_str(), Sync::Describe(read.problem, read.detail).c_str());
                Close(now);
                return;
            }
            at += read.consumed;
            listener.OnMessage(message);
            // Parsing stops once the connection is no longer greeted, since Close has already
            // emptied the buffer.
            if (state != State::Greeted)
                return;
        }
        std::memmove(in.data(), in.data() + at, inSize - at);
        inSize -= at;
    }
}

void SyncConnection::Poll(double now, Listener& listener) {
    if (state == State::Waiting) {
        if (now < nextAttempt)
            return;
        Connect(now);
        if (state != State::Connecting)
            return;
    }
    if (state == State::Connecting) {
        pollfd p{fd, POLLOUT, 0};
        // A zero timeout only asks whether the socket is writable yet, meaning the connect has
        // finished, and never waits.
        if (poll(&p, 1, 0) <= 0)
            return;
        int error = 0;
        socklen_t length = sizeof error;
        // SO_ERROR holds the result of the non-blocking connect, for example ECONNREFUSED when no
        // editor listens.
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) {
            if (!saidAbsent)
                Log(LiveMessages::SyncAbsent, shown.c_str(), std::strerror(error));
            saidAbsent = true;
            Close(now);
            return;
        }
        state = State::Greeting;
        // 19 bytes into an empty socket buffer: sent whole.
        if (send(fd, Sync::DemoGreeting.data(), Sync::DemoGreeting.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(Sync::DemoGreeting.size())) {
            Log(LiveMessages::SyncGone, shown.c_str());
            Close(now);
            return;
        }
    }
    // Receive runs in the same frame the greeting is sent. It usually finds nothing until the
    // editor answers.
    Receive(now, listener);
    if (state == State::Greeted)
        Flush(now);
}
