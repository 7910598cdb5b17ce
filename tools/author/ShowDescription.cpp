/*
 * Describes the show as data and renders it as the timeline JSON. Small helpers build Track and
 * Part values, the part functions fill windows and keyed tracks, and Parts lists the parts.
 * TimelineJson writes the header, the sections and each part through PartJson and TrackJson.
 * StubTimes turns the same constants into GLSL float strings, building them once on first use.
 */
#include "tools/author/ShowDescription.h"

#include <charconv>

namespace author::show {

namespace {

Track Keys(std::string node, std::string value, std::vector<Key> keys) {
    Track track;
    track.node = std::move(node);
    track.value = std::move(value);
    track.keys = std::move(keys);
    return track;
}

// The document name is always the part name plus ".vyn", so renaming a part also changes the
// document it loads.
Part Window(std::string name, float start, float end) {
    Part part;
    part.name = name;
    part.document = name + ".vyn";
    part.start = start;
    part.end = end;
    return part;
}

// Each logo falls in on its proxy ("Move" y), turns on its logo drawable
// ("Rotate" z) and is revealed by its stub's "Time" running to 1.8.
struct LogoKeys {
    const char* proxy;
    const char* logo;
    const char* stub;
    Key move[2], rotate[2], reveal[2];
};
// Keys are {time, value, linear} in Vodod's local time, and that window starts at -3 s, so the
// first logo's drop at 46 lands at show time 43. Each proxy falls from y 50 to -300, and only the
// reveal keys are linear.
const LogoKeys kLogos[3] = {
    {"vodod-proxy",
     "doravu",
     "vodod-stub",
     {{46, 50}, {70, -300}},
     {{46, 0}, {60, 0}},
     {{47.5f, 0, true}, {57, 1.8f, true}}},
    {"rarazururi-proxy",
     "rarazururi",
     "rarazururi-stub",
     {{49, 50}, {73, -300}},
     {{49, 1.2f}, {60, 0}},
     {{51.5f, 0, true}, {60, 1.8f, true}}},
    {"brenvik-proxy",
     "brenvik",
     "brenvik-stub",
     {{53, 50}, {76, -300}},
     {{54, -1}, {63, 0}},
     {{53.5f, 0, true}, {65, 1.8f, true}}},
};

Part Quibo() {
    // The window starts at 0, so these key times are also show seconds.
    Part part = Window("quibo", 0.0f, kFractal);
    // Instances ramps linearly from 0 at 13.0 s to 1.5 at the drop (13.1 s), holds until 47.1 s
    // and falls to 0 by 47.2 s.
    part.tracks = {
        // The camera tilts down from the sky.
        Keys("kamera", "Orientation.x", {{0, 4.59f}, {8, 3.4f}, {36, 3.4f}, {45, 3.04f}}),
        // Cube, sphere, spiky blob; the triangles burst apart and come back.
        Keys("quibostub", "Ratio", {{28, 4.5f}, {40, -0.5f}}),
        Keys("quibostub", "Dist", {{13, 0}, {16, 3.15f}, {45, 3.15f}, {48, 0}}),
        // The sun rises.
        Keys("napstub", "Ratio", {{36, 0}, {45, 1}}),
        Keys("quibo", "Instances",
             {{float(kQuiboAppears), 0, true},
              {float(kDrop), 1.5f, true},
              {float(kQuiboLeaves), 1.5f, true},
              {47.2f, 0, true}}),
    };
    return part;
}

Part Vodod() {
    // Starts before the show, so the credits' clock is 3 s ahead of it.
    Part part = Window("vodod", -3.0f, kFractal);
    part.clearDepth = true;
    for (const LogoKeys& logo : kLogos) {
        part.tracks.push_back(Keys(logo.proxy, "Move.y", {logo.move[0], logo.move[1]}));
        part.tracks.push_back(Keys(logo.logo, "Rotate.z", {logo.rotate[0], logo.rotate[1]}));
        part.tracks.push_back(Keys(logo.stub, "Time", {logo.reveal[0], logo.reveal[1]}));
    }
    return part;
}

Part Greetings() {
    // Start and end stay 0 because sharesWindowOf makes PartJson write the other part's name as
    // the window, so these numbers are never written.
    Part part = Window("greetings2", 0.0f, 0.0f);
    part.sharesWindowOf = "greetings-hatter";
    part.clearDepth = true;
    // "ido" counts the sixteen greetings across the window.
    Track ido;
    ido.node = "ido";
    // A ramp track carries no keys, so TrackJson writes only [rampFrom, rampTo], here 0 to 16.
    ido.ramp = true;
    ido.rampFrom = 0.0f;
    ido.rampTo = 16.0f;
    part.tracks.push_back(ido);
    return part;
}

// --- the file ---------------------------------------------------------------

std::string Number(float value) {
    char text[32];
    // to_chars writes the shortest text that reads back as the same float, so 16.0f becomes "16"
    // and 3.15f becomes "3.15". The result is not NUL-terminated, so the end pointer bounds the
    // string.
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

// Adds the quotes only; the text goes in as it is.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string TrackJson(const Track& track) {
    std::string out = "        {\"node\": " + Quoted(track.node);
    if (!track.value.empty())
        out += ", \"value\": " + Quoted(track.value);
    // A ramp returns early, so any keys on a ramp track are not written.
    if (track.ramp)
        return out + ", \"ramp\": [" + Number(track.rampFrom) + ", " + Number(track.rampTo) + "]}";
    out += ", \"keys\": [\n";
    for (std::size_t i = 0; i < track.keys.size(); ++i) {
        const Key& key = track.keys[i];
        out += "          {\"time\": " + Number(key.time) + ", \"value\": " + Number(key.value);
        if (key.linear)
            out += ", \"linear\": true";
        // Commas go only between elements, because JSON allows no trailing comma.
        out += i + 1 < track.keys.size() ? "},\n" : "}\n";
    }
    return out + "        ]}";
}

std::string PartJson(const Part& part) {
    std::string out = "    {\n      \"name\": " + Quoted(part.name) + ",\n      \"document\": " + Quoted(part.document);
    // A shared window is written as the other part's name in place of the [start, end] pair.
    if (!part.sharesWindowOf.empty())
        out += ",\n      \"window\": " + Quoted(part.sharesWindowOf);
    else
        out += ",\n      \"window\": [" + Number(part.start) + ", " + Number(part.end) + "]";
    if (part.clearDepth)
        out += ",\n      \"clear\": \"depth\"";
    // Parts without tracks, such as the plain windows from Window, get no "tracks" key at all.
    if (!part.tracks.empty()) {
        out += ",\n      \"tracks\": [\n";
        for (std::size_t i = 0; i < part.tracks.size(); ++i)
            out += TrackJson(part.tracks[i]) + (i + 1 < part.tracks.size() ? ",\n" : "\n");
        out += "      ]";
    }
    return out + "\n    }";
}

}  // namespace

std::vector<Part> Parts() {
    return {
        Quibo(),
        Vodod(),
        Window("greetings-hatter", kGreetings, kClosing),
        Greetings(),
        // Past the show's length, so the last frame (at the length) still draws it.
        Window("szavazz", kClosing, 200.0f),
        Window("julia", kFractal, kSpheres),
        Window("gomb", kSpheres, kGreetings),
    };
}

std::string TimelineJson() {
    std::string out = "{\n  \"version\": 1,\n  \"soundtrack\": " + Quoted(kSoundtrackFile) +
                      ",\n  \"length\": " + Number(float(kLength)) + ",\n  \"sections\": [\n";
    const std::size_t sections = std::size(kSections);
    for (std::size_t i = 0; i < sections; ++i)
        out += "    {\"name\": " + Quoted(kSections[i].name) + ", \"start\": " + Number(float(kSections[i].start)) +
               (i + 1 < sections ? "},\n" : "}\n");
    out += "  ],\n  \"parts\": [\n";
    const std::vector<Part> parts = Parts();
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += PartJson(parts[i]) + (i + 1 < parts.size() ? ",\n" : "\n");
    return out + "  ]\n}\n";
}

const StubValues& StubTimes() {
    // The lambda runs once, on the first call, and later calls return the same map. Sections go in
    // under their names, so "drop" holds GlslFloat(13.1).
    static const StubValues values = [] {
        StubValues v;
        for (const Section& section : kSections)
            v[section.name] = GlslFloat(section.start);
        v["beat"] = GlslFloat(kBeat);
        v["bar"] = GlslFloat(kBar);
        v["fadeStart"] = GlslFloat(kPictureFadeStart);
        v["fadeEnd"] = GlslFloat(kPictureFadeEnd);
        v["quiboAppears"] = GlslFloat(kQuiboAppears);
        v["quiboLeaves"] = GlslFloat(kQuiboLeaves);
        return v;
    }();
    return values;
}

}  // namespace author::show
