#pragma once
// PNG output through stb_image_write.

#include <string>
#include <vector>

// rgb: the colour of rgba's pixels, 3 bytes each (resized to fit).
void DropAlpha(const std::vector<unsigned char>& rgba, std::vector<unsigned char>& rgb);

// rgb: width * height pixels of R, G, B bytes, top row first. False, after
// one error line, when the file cannot be written.
bool WritePngRGB(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);
