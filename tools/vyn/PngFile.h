#pragma once
// PNG output: libspng encodes in memory, OutputFile writes with every write
// and the close checked. Tuned for a capture's stream of frames: zlib's
// fastest level and no filter: on the show's frames a sixth of the cost of zlib's
// default level with every filter tried, for files about a sixth larger;
// at that level no filter is also faster than any one filter, for 3 to 5 %
// more bytes. Any thread may write; each keeps its
// own encoding buffer, so a thread that writes frame after frame allocates
// nothing once its buffer has grown.

#include "tools/vyn/OutputFile.h"

#include <string>
#include <vector>

// rgb: width * height pixels of R, G, B bytes, top row first. False, after
// one error line naming the file, when it cannot be encoded or written in
// full. A file at path is replaced as `existing` says (OutputFile).
bool WritePngRGB(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb,
                 OutputFile::Existing existing = OutputFile::Existing::ReplacePicture);
