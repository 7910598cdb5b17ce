#pragma once
// The fragment text that the shader builder writes for the two-stub example
// graph (a "wave" stub feeding a "tint" stub with a texture), byte for byte.

extern const char* const WorkedExampleFragmentText;
