#pragma once
// PngFile: writes a PixelImage as a PNG file.
//
//   std::string error;
//   if (!PngFile::Write("shots/frame.png", image, error)) Log::Error(error);
//
// Expected failures (missing folder, no permission, full disk, empty image) return false with
// one line that names the path and says what to do, or what the system said when a write
// failed. Threading: any thread.

#include <filesystem>
#include <string>

#include "engine/rendering/PixelImage.h"

namespace engine {

class PngFile {
 public:
  static bool Write(const std::filesystem::path& path, const PixelImage& image, std::string& error);
  // Whether a PNG could be written at path, without writing one: the folder exists and is
  // writable, and path is not a folder. For checking command-line options before a long run.
  static bool CheckWritable(const std::filesystem::path& path, std::string& error);
};

}  // namespace engine
