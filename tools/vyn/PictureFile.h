#pragma once
// A picture written where a command is told to (`vyn render --out`, `vyn
// timeline --plot`, `vyn live --snapshot`), in the format its name asks for:
// .png is PNG, .jpg and .jpeg are JPEG (quality 95), in any case; "-" is PNG
// on standard output. Any other name is refused on the command line, as
// `vyn capture` refuses an --out it cannot write, rather than writing one
// format under another's name.

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

enum class PictureFormat { Png, Jpeg, Refused };

PictureFormat PictureFormatOf(const std::string& path);

// A check for an option that names a picture to write.
CLI::Validator PictureName();

// rgb: width * height pixels of R, G, B bytes, top row first. False, after
// one error line naming the file, when it cannot be encoded or written in
// full.
bool WritePicture(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);
