#pragma once
// One track of a timeline row, bound to the node it writes: its keyframe
// curve (or ramp) and where the value goes.
//
//   a float node itself         ("ido")             the node's value
//   a float slot                ("quibo" Instances)  the node behind the slot
//   one component of a vec3 or vec4 slot ("kamera" Orientation.x, Tint.w)
//       reads the vector from whatever feeds the slot (a value node, a
//       "Floats To Vec3" ...), replaces the component and stores the result
//   a whole vec3 or vec4 slot ("Tint"), or a vec3 or vec4 node itself, from
//       a track whose keys hold 3 or 4 numbers
//
// A write goes to the value node behind the slot when that node holds its
// value; when a computing node feeds the slot (a Time or "Floats To Vec3"
// node), it goes to the slot's own default value node, which the slot falls
// back to when that connection is removed.
//
// What this does NOT do: follow connections changed after binding (it keeps
// writing to the nodes it found), or write anything but floats, vec3 and
// vec4 values or their components.

#include "nodes/ValueNode.h"
#include "player/TrackCurve.h"

#include <memory>
#include <string>

class Document;
struct TimelineTrack;

class TrackWriter {
public:
    // Finds the track's node and value in the document. Null, with `missing`
    // saying what is absent ("no node \"kamera\" in data/quibo.vyn"), when it
    // cannot be written. documentName names the document in messages.
    static std::unique_ptr<TrackWriter> Bind(const TimelineTrack& track, Document& document,
                                             const std::string& documentName, std::string& missing);

    // The track's value (or its component `which`) at a local time; a ramp
    // spans windowLength seconds.
    float Evaluate(float localTime, float windowLength, int which = 0);
    // Evaluates and writes, with a change notification from the written node.
    void Write(float localTime, float windowLength);

    // New keys for the same track (same node, value and width).
    void Rebuild(const TimelineTrack& track) { curve.Rebuild(track); }
    int Width() const { return curve.Width(); }

private:
    explicit TrackWriter(const TimelineTrack& track) : curve(track) {}

    TrackCurve curve;

    StaticValueNode<NodeTypes::Float>* floatTarget = nullptr;
    ValueNode<NodeTypes::Vec3>* vec3Source = nullptr;
    StaticValueNode<NodeTypes::Vec3>* vec3Target = nullptr;
    ValueNode<NodeTypes::Vec4>* vec4Source = nullptr;
    StaticValueNode<NodeTypes::Vec4>* vec4Target = nullptr;
    int component = -1;  // of the vector: 0 x, 1 y, 2 z, 3 w; -1 the whole vector
};
