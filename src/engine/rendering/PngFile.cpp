#include "engine/rendering/PngFile.h"

#include <unistd.h>

#include <system_error>

#include <stb_image_write.h>

namespace engine {
namespace fs = std::filesystem;

bool PngFile::CheckWritable(const fs::path& path, std::string& error) {
  if (path.empty()) {
    error = "the screenshot path is empty; give a file name such as shot.png";
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    // Not starting with a one-character literal: g++ 12 -O3 warns falsely (-Wrestrict) on "'" + text.
    error = "the path '" + path.string() + "' is a folder; give a file name such as " +
            (path / "shot.png").string();
    return false;
  }
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) {
    error = "the folder '" + folder.string() + "' of '" + path.string() + "' does not exist; create it first";
    return false;
  }
  if (::access(folder.c_str(), W_OK) != 0 || (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0)) {
    error = "the file '" + path.string() + "' cannot be written (no permission); choose another place";
    return false;
  }
  return true;
}

bool PngFile::Write(const fs::path& path, const PixelImage& image, std::string& error) {
  if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    error = "no picture to write to '" + path.string() + "' (the image is empty)";
    return false;
  }
  if (!CheckWritable(path, error)) return false;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "could not write '" + path.string() + "' (is the disk full?)";
    return false;
  }
  return true;
}

}  // namespace engine
