/*
 * Lists each message the vyn tool logs, once, as an X-macro: VYN_VYN_MESSAGES takes a macro M and
 * applies it to every entry, so the one list can be expanded several times with different
 * meanings. Each entry gives an identifier, a log level, a function name, a number and a
 * printf-style text. Callers pass the identifier to Log with arguments that match the text's
 * conversions, in their order.
 */
#pragma once
// Every message that tools/vyn/ logs: one entry each, M(id, level, function, line,
// text[, WideFormat]), expanded into constants here and into the table that
// `vyn messages` prints. See base/Message.h.

#include "base/Message.h"

// clang-format off
#define VYN_VYN_MESSAGES(M) \
    M(BakeNotJson, LogError, "BakeDocument()", 60, "%s is not valid JSON: %s") \
    M(BakeNoNodes, LogError, "BakeDocument()", 60, "%s has no \"nodes\" array") \
    M(BakeReferenceRefused, LogError, "BakeDocument()", 60, "%s: node %d: \"%s\" %s; nothing is written") \
    M(BakeOutOfMemory, LogError, "BakeDocument()", 60, "%s: out of memory while baking") \
    M(BakeOverSource, LogError, "RunBake()", 70, "bake: %s is the source itself; write the baked form elsewhere") \
    M(BakeNameOutside, LogError, "RunBake()", 70, "bake: the timeline names \"%s\", which %s") \
    M(BakeCannotCopy, LogError, "RunBake()", 70, "bake: cannot copy %s to %s: %s") \
    M(CaptureStoppedKept, LogWarning, "RunCapture()", 24, "Stopped by %s after %d of %d frames; %s keeps them") \
    M(CaptureStopped, LogWarning, "RunCapture()", 27, "Stopped by %s after %d of %d frames") \
    M(CaptureRangeInvalid, LogError, "RunCapture()", 48, "capture: needs 0 <= --from < --to <= %g, the show's length") \
    M(OutputNamesInput, LogError, "RunCapture()", 60, "%s %s is %s, which this capture reads: name another file") \
    M(CaptureRangeEmpty, LogError, "RunCapture()", 55, "capture: no frame at %d fps falls between --from and --to") \
    M(VerifyStopped, LogWarning, "RunVerify()", 95, "Stopped by %s after %d of %d frames") \
    M(DocumentHasNoGraph, LogWarning, "FirstGraphOf()", 58, "Document has no graph") \
    M(CannotReadManifest, LogError, "ReadManifest()", 70, "Cannot read the manifest %s: %s") \
    M(NotAManifest, LogError, "ReadManifest()", 70, "%s is not a vyn frame manifest: its first line is not \"%s %d size WxH msaa N fps N\"") \
    M(ManifestSettingsRefused, LogError, "ReadManifest()", 70, "%s asks for what no capture makes: %s") \
    M(ManifestLineInvalid, LogError, "ReadManifest()", 70, "%s, line %d: %s") \
    M(ManifestEmpty, LogError, "ReadManifest()", 70, "%s lists no frame") \
    M(FolderHoldsFrames, LogError, "FrameSink::Open()", 30, "%s already holds %d frame-*.png files of an earlier capture; give --force to remove them first, or name another folder") \
    M(CannotRemoveFrame, LogError, "FrameSink::Open()", 30, "Cannot remove %s: %s") \
    M(CannotMakeFolder, LogError, "FrameSink::Open()", 30, "Cannot make the folder %s") \
    M(NoSoundtrackForVideo, LogWarning, "FrameSink::Open()", 75, "No soundtrack at %s (%s): the video is silent") \
    M(RemovedUnfinishedVideo, LogWarning, "FrameSink::RemoveVideo()", 113, "Removed the unfinished %s") \
    M(CannotCreateOutput, LogError, "OutputFile::Create()", 14, "Cannot write %s: %s") \
    M(OutputExists, LogError, "OutputFile::Create()", 21, "%s exists: give --force to replace it, or name another file") \
    M(OutputNotAPicture, LogError, "OutputFile::Create()", 25, "%s exists and is not a PNG or JPEG picture: it is not replaced") \
    M(CannotWriteOutput, LogError, "OutputFile::Write()", 33, "Cannot write %s: %s") \
    M(CannotFinishOutput, LogError, "OutputFile::Close()", 50, "Cannot finish writing %s: %s") \
    M(CannotEncodePng, LogError, "WritePngRGB()", 52, "Cannot encode the PNG picture for %s: %s") \
    M(CannotEncodeJpeg, LogError, "WriteJpeg()", 34, "Cannot encode the JPEG picture for %s") \
    M(CannotReadStream, LogError, "ReadStreamInput()", 27, "Cannot read %s: %s") \
    M(StreamTooLarge, LogError, "ReadStreamInput()", 45, "%s holds more than %d MiB: too much to read") \
    M(TimelinePartUnusable, LogError, "TimelinePartOf()", 39, "Part \"%s\" of the timeline cannot be used: %s; rendering the document alone") \
    M(FlatPicture, LogWarning, "RunRender()", 56, "The picture is one flat colour, #%02x%02x%02x: nothing was drawn over the clear colour at %g s") \
    M(NoSceneNode, LogError, "RunRender()", 77, "No \"Scene\" node named \"scene\" in the first graph") \
    M(OutsidePartWindow, LogWarning, "RunRender()", 91, "%g s is outside part \"%s\"'s window [%g, %g): the show does not draw it then") \
    M(PlotCut, LogWarning, "PlotTimeline()", 120, "The plot shows %d of the %d parts, the last perhaps without all its tracks: it stops at %d pixels high") \
    M(CannotMakePipe, LogError, "VideoPipe::Open()", 37, "Cannot make a pipe to ffmpeg: %s") \
    M(FfmpegNotFound, LogError, "VideoPipe::Open()", 37, "ffmpeg was not found on PATH: install it (Debian package \"ffmpeg\") to write %s, or capture PNG frames into a directory") \
    M(CannotStartFfmpeg, LogError, "VideoPipe::Open()", 37, "Cannot start ffmpeg: %s") \
    M(FfmpegStoppedReading, LogError, "VideoPipe::WriteFrame()", 91, "ffmpeg stopped reading the frames of %s: %s") \
    M(FfmpegCouldNotFinish, LogError, "VideoPipe::Finish()", 109, "ffmpeg could not finish %s (status %d)") \
    M(NoNodeClassNamed, LogError, "RunClasses()", 171, "No node class is named \"%s\"") \
    M(NoNodeClassNamedNear, LogError, "RunClasses()", 171, "No node class is named \"%s\"; did you mean \"%s\"?")
// clang-format on

namespace VynMessages {
// Each entry is expanded with VYN_MESSAGE_CONSTANT inside this namespace, giving the names callers
// use, such as VynMessages::PlotCut. That entry's text has three %d conversions, and PlotTimeline
// passes three ints to match. A new entry in the list gets both its constant and its row in All,
// and the rows follow the list's order.
VYN_VYN_MESSAGES(VYN_MESSAGE_CONSTANT)

// Every entry, in the order of the list.
inline constexpr NamedMessage All[] = {VYN_VYN_MESSAGES(VYN_MESSAGE_ROW)};
}  // namespace VynMessages
