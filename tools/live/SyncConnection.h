#pragma once
// The connection of a live session to a sync editor, as a demo client of the
// sync-tracker protocol (SyncProtocol.h): a non-blocking TCP socket polled
// once a frame. It connects, greets, and hands each message the editor sends
// to its listener; it sends what the session queues. When the editor goes
// away, or sends what is not a message of the protocol (one line says
// which), the connection is closed and tried again every second.
//
// A frame when nothing arrives costs a read that finds nothing, and
// allocates nothing: the buffers are made once.
//
// What this does NOT do: know tracks or keys (SyncSession does), or block:
// the editor's host is resolved once, when the connection is made.

#include "tools/live/SyncProtocol.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct sockaddr_storage;

class SyncConnection {
public:
    class Listener {
    public:
        // Greeted: the session asks for its tracks now.
        virtual void OnGreeted() = 0;
        virtual void OnMessage(const Sync::Message& message) = 0;
        // The tracks asked for so far; a key of another is malformed.
        virtual std::uint32_t TracksAsked() const = 0;

    protected:
        ~Listener() = default;
    };

    static constexpr double RetrySeconds = 1.0;

    // "HOST:PORT", "PORT" or "HOST" (127.0.0.1 and 1338 when left out). Null,
    // after an error line, when it names no address.
    static std::unique_ptr<SyncConnection> Create(const std::string& address);
    ~SyncConnection();
    SyncConnection(const SyncConnection&) = delete;
    SyncConnection& operator=(const SyncConnection&) = delete;

    // Once a frame, `now` in monotonic seconds.
    void Poll(double now, Listener& listener);

    // Queued for the editor; dropped when not greeted, or when the editor
    // has not read what was queued before.
    void Send(const std::string& bytes);
    bool Greeted() const { return state == State::Greeted; }
    const std::string& Address() const { return shown; }

private:
    enum class State { Waiting, Connecting, Greeting, Greeted };

    SyncConnection() = default;
    void Connect(double now);
    // Closes; the next attempt is a second after now. The line said why.
    void Close(double now);
    void Flush(double now);
    void Receive(double now, Listener& listener);

    std::unique_ptr<sockaddr_storage> address;
    unsigned addressLength = 0;
    std::string shown;  // "127.0.0.1:1338"
    int fd = -1;
    State state = State::Waiting;
    double nextAttempt = 0.0;
    bool saidAbsent = false;  // "not there" is said once until a connection is made
    std::array<std::uint8_t, 4096> in{};
    std::size_t inSize = 0;
    std::string out;  // queued, capacity reserved once
};
