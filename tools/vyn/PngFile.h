#pragma once
// PNG output: stb_image_write encodes in memory, OutputFile writes with
// every write and the close checked.

#include <string>
#include <vector>

// rgb: the colour of rgba's pixels, 3 bytes each (resized to fit).
void DropAlpha(const std::vector<unsigned char>& rgba, std::vector<unsigned char>& rgb);

// rgb: width * height pixels of R, G, B bytes, top row first. False, after
// one error line naming the file, when it cannot be encoded or written in full.
bool WritePngRGB(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);
