#pragma once

// The GIF writer's module: libgd turns the bytes of a BMP into the bytes of a
// GIF with a palette of at most 256 colours. Plain C types only, so that the
// module needs nothing of the program.

inline constexpr char kGifModule[] = "r3817-gif.so";
inline constexpr char kGifEntry[] = "r3817_bmp_to_gif";
inline constexpr char kGifFreeEntry[] = "r3817_free_gif";

enum GifEncoding { GifWritten = 0, NotABmp = 1, NoMemory = 2 };

// Answers a GifEncoding; on GifWritten `*gif` holds `*gifSize` bytes that
// r3817_free_gif releases.
using BmpToGifFunction = int (*)(const char* bmp, int bmpSize, void** gif, int* gifSize);
using FreeGifFunction = void (*)(void* gif);
