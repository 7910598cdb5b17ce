#pragma once
// The show time of a live session: it runs from a start time, stops while
// paused, jumps on a seek, and stays in step with the music that is heard.
// Without music (audio failed, or no stream) it runs on the wall clock alone.
//
// Between transport operations the time comes from a monotonic wall clock,
// so it is smooth from frame to frame. While the music plays, each reading
// compares it with what the speaker plays now: the mixer's position (which
// moves a buffer at a time) carried on by the wall clock since it last
// moved, less the output buffer. A difference beyond Tolerance, as after a
// stall of the mixer, puts the clock back onto the music.
//
// What this does NOT do: loop by itself (the transport seeks back), or stop
// at the show's end.

#include <functional>

class Music;

class ShowClock {
public:
    // Seconds; a gap larger than this between clock and music is corrected.
    static constexpr double Tolerance = 0.1;

    // Monotonic seconds since some fixed moment.
    using WallClock = std::function<double()>;
    static double MonotonicSeconds();

    // music may be null; it must outlive the clock.
    explicit ShowClock(Music* music = nullptr, WallClock wall = MonotonicSeconds);

    // Starts the clock (and the music) at the show time, running.
    void Start(double showTime);
    // The show time now, in seconds.
    double Time();

    void Pause();
    void Resume();
    bool Paused() const { return paused; }
    // Moves the clock (and the music) to the show time; paused stays paused.
    void Seek(double showTime);

    // Music position (as heard) minus clock time at the last reading that
    // could compare them, in seconds; 0 before any.
    double LastDrift() const { return lastDrift; }
    // How often the clock has been put back onto the music.
    int Corrections() const { return corrections; }

private:
    double WallNow() const { return wall(); }
    bool MusicAudible() const;

    Music* music;
    WallClock wall;
    double anchorShow = 0.0;  // show time at anchorWall
    double anchorWall = 0.0;  // wall seconds
    bool paused = false;
    double stepPosition = -1.0;  // the music position last read, seconds
    double stepWall = 0.0;       // wall seconds when it was first read
    double lastDrift = 0.0;
    int corrections = 0;
};
